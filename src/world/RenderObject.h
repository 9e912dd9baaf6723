// Render object: a world object drawn as an animated sprite, with its motion clock, tint and effect
// modifiers.
#pragma once

#include "gfx/3dMatrix.h"
#include "world/GameObject.h"

#include <cstdint>
#include <string>

class CActRes;
class CSprRes;
struct CSprClip;
struct SpriteAnchor;
struct SpriteQuad;

// The screen rectangle a drawn object covers, for picking.
struct ScreenBox {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  float oow = 0;  // 1/z of the object
  void Reset(float width, float height, float objectOow) {
    minX = width, minY = height, maxX = 0, maxY = 0, oow = objectOow;
  }
  void Extend(const SpriteQuad& quad);
};

// Draw-modifier bits that effects set on their owner (m_effectState).
enum EffectStateBit : uint32_t {
  kEffAdditive = 0x1,
  kEffRedOutline = 0x2,
  kEffGlow = 0x8,
  kEffShrink = 0x10,
  kEffCrouch = 0x20,
  kEffSpin = 0x40,
  kEffHop = 0x80,
  kEffWhiteFlash = 0x100,
  kEffPulseRings = 0x200,
  kEffGrow = 0x400,
  kEffAura = 0x800,
  kEffShiftedCopies = 0x1000,
  kEffJitter = 0x2000,
  kEffBlueLayer = 0x4000,
  kEffFootprints = 0x8000,
  kEffRiseAway = 0x10000,
  kEffDropIn = 0x20000,
  kEffRedLayer = 0x40000,
  kEffGreenOutline = 0x80000,
  kEffTurn60 = 0x100000,
};

// The facing angle in degrees, 0 to 360, from (x1, z1) toward (x2, z2).
float GetAngleDegrees(float x1, float z1, float x2, float z2);

class CRenderObject : public CGameObject {
 public:
  // The flash colour that means "no flash".
  static constexpr uint32_t kNoFlash = 0xffff0000u;
  // Motion modes of SetAction.
  static constexpr int kMotionLoop = 0;
  static constexpr int kMotionOnce = 1;

  CRenderObject();
  ~CRenderObject() override;
  CRenderObject(const CRenderObject&) = delete;
  CRenderObject& operator=(const CRenderObject&) = delete;

  // A bare render object in the world list is deleted at once.
  bool OnProcess() override { return false; }
  // Shadow first (scale m_zoom), then the body, while visible.
  void Render(const C3dMatrix& view) override;

  virtual void UpdatePickBox(const ScreenBox& box, float screenX, float screenY) {}
  virtual void SetScreenPos(float x, float y);
  // Starts an action (action type x 8 as a rule); unused is kept for callers that pass it.
  virtual void SetAction(int action, int unused, int motionType);
  // Once per logic tick, from the owner's OnProcess.
  virtual void ProcessMotion();

  int GetDirectionRounded(float angle, bool rounded) const;
  int GetRelativeAngle(float angle) const;

  void SetSpr(const char* name);
  void SetAct(const char* name);
  CSprRes* GetSpr() const { return m_spr; }
  CActRes* GetAct() const { return m_act; }
  const char* GetSprName() const;
  const char* GetActName() const;
  void SetMotionSpeed(float delay) {
    if (delay > 0) m_motionSpeed = delay;
  }
  void PlayMotionSounds();

  void SetForceAnimation(int action, int firstFrame, int lastFrame, int holdAction, int holdFrame,
                         int animate, uint32_t durationMs, int loop);
  void SetForceSequence(const int actions[5], const int frames[5], int animate, uint32_t durationMs,
                        int loop);
  void SetForceEndTime(uint32_t ms);
  void SetForceStep(int ticks) { m_forceStep = static_cast<uint8_t>(ticks); }

  void FaceTo(float x, float z);
  float GetDistance(float x, float z) const;
  float GetDistance3D(float x, float y, float z) const;
  // Bytes whose argument is -1 stay.
  void SetArgb(int alpha, int red, int green, int blue);
  void AddColor(int alpha, int red, int green, int blue);
  // The position of the actor of aid (the local player for the own id): true;
  // else the point mirrored through this object, false.
  bool GetActorPos(uint32_t aid, vector3d& out) const;
  void UpdateScreenPos(const C3dMatrix& view);
  // Writes the light factors of the cell under the object when light maps are on.
  void GetGroundLight(float& red, float& green, float& blue) const;

  // Drawing (the sprite-drawing file).
  void RenderBody(const C3dMatrix& view, int form);
  void RenderMercenary(const C3dMatrix& view, int job);
  void RenderShadow(const C3dMatrix& view, float scale);
  void ScaleByEffect(float& scale);
  void SquashByEffect(float& top, float& bottom) const;
  float GetSpinAngle(float angle) const;
  void SpinOffset(int kind, int& x, int& y, int* outX, int* outY) const;
  int GetBobOffset();
  void DrawEffectColorLayers(SpriteQuad quad, const uint32_t* palette);

  vector3d m_pos{0, 0, 0};
  std::string m_palName;
  int m_baseAction = 0;
  int m_curAction = 0;
  int m_curMotion = 0;
  int m_oldBaseAction = 0;
  int m_oldMotion = 0;
  int m_usePalName = 0;
  float m_roty = 0;
  float m_zoom = 1.0f;
  float m_shadowZoom = 1.0f;
  float m_motionSpeed = 1.0f;
  float m_pixelRatio = 1.0f;
  float m_finishLoops = 1.0f;
  float m_speedFactor = 1.0f;
  float m_attackSpeedFactor = 1.0f;
  int m_motionType = kMotionLoop;
  int m_stateId = 0;
  int m_xOffset = 0;
  int m_sprAngle = 0;
  int m_zBias = 0;
  uint32_t m_flashColor = kNoFlash;
  uint32_t m_motionStartTime = 0;
  uint32_t m_savedColor = 0;
  uint32_t m_forcedColor = 0;
  uint32_t m_color = 0xffffffffu;  // bytes blue, green, red, alpha from low to high
  uint8_t m_isLying = 0;
  uint8_t m_isMotionFinished = 0;
  uint8_t m_isMotionFrozen = 0;
  uint8_t m_isFlashing = 0;
  uint8_t m_isVisible = 1;
  uint8_t m_isBodyVisible = 1;
  uint8_t m_isOverlay = 0;
  uint8_t m_isForcedColor = 0;
  uint8_t m_isShadowOn = 0;
  uint8_t m_trackScreenBox = 0;
  uint8_t m_isPc = 0;
  int m_screenX = 0;
  int m_screenY = 0;

  // Forced animation: frame mode or five-step sequence mode over the ordinary motion.
  uint8_t m_forceAction = 0, m_forceFrame = 0;
  uint8_t m_seqAction[5] = {}, m_seqFrame[5] = {};
  uint8_t m_forceLast = 0;
  uint8_t m_forceStep = 10;
  uint8_t m_holdAction = 0, m_holdFrame = 0;
  uint8_t m_forceFirst = 0;
  int32_t m_isForceFrame = 0, m_isForceSeq = 0;
  int32_t m_forceLoop = 0;
  int32_t m_forceAnimate = 0;
  int32_t m_isForceHold = 0;
  uint32_t m_forceTick = 0;
  uint32_t m_forceEndTime = 0;

  uint32_t m_effectState = 0;
  uint8_t m_isDrawn = 1;
  uint8_t m_glowPhase = 0;
  uint8_t m_ringPhase = 0;
  uint8_t m_shrinkLevel = 0;
  uint8_t m_growLevel = 0;
  uint8_t m_footprintLevel = 0;  // the second kind of footprints needs it above 7
  uint8_t m_auraAlpha = 0;
  uint16_t m_effectFrame = 0;
  uint8_t m_colorLayerLevel = 0;
  uint16_t m_bobAngle = 0;
  uint8_t m_bobAmplitude = 0;

 protected:
  CSprRes* m_spr = nullptr;  // locked while held
  CActRes* m_act = nullptr;  // locked while held
  // The tint's red, green, blue and alpha factors with the ground light.
  void GetColorFactors(float (&factors)[4]) const;
  // The end of a draw: the pick box when anything was drawn, else only the screen position.
  void EndDraw(bool drawn, const ScreenBox& box, float screenX, float screenY) {
    if (drawn)
      UpdatePickBox(box, screenX, screenY);
    else
      SetScreenPos(screenX, screenY);
    m_isDrawn = 1;
  }

 private:
  // Where and how one clip is placed: anchor, offset in sprite pixels, the
  // x offset in screen pixels, its index, a 1/z lift and whether squash applies.
  struct ClipPlace {
    const SpriteAnchor& anchor;
    float ox, oy, xoff;
    int index;
    float oowLift;
    bool squash;
  };
  // Fills q for one clip; false when its image is missing or it lies off screen.
  bool PlaceClip(const CSprRes& spr, const CSprClip& clip, const ClipPlace& place, const float (&factors)[4],
                 SpriteQuad& q) const;
  const uint32_t* GetDrawPalette(const CSprRes* spr) const;
  void SetClipDepth(SpriteQuad& q, const SpriteAnchor& a, int index) const;
  uint32_t ClipColor(const CSprClip& clip, const float (&factors)[4]) const;
  void DrawGlowCopy(const SpriteQuad& q, const uint32_t* palette, float angle);
  void DrawClipWithEffects(SpriteQuad q, const CSprClip& clip, const uint32_t* palette);
  void StartForced(bool frameMode, int animate, uint32_t durationMs, int loop);
  void ProcessForcedSequence(int direction);
  void ProcessForcedFrame(int direction);
  void EndForcedIfDue();
};
