// Player characters: the eight-layer look built from the server's look values, its drawing and its states.
#pragma once

#include "world/GameActor.h"

#include <array>
#include <cstdint>
#include <string>

class CActRes;
class CImfRes;
class CSprRes;
struct CMotion;
struct SpriteQuad;
class UIWindow;

// The drawing layers of a player character.
enum PcLayer : int {
  kPcBody = 0,
  kPcHead = 1,
  kPcHeadgearLow = 2,
  kPcHeadgearTop = 3,
  kPcHeadgearMid = 4,
  kPcWeapon = 5,
  kPcWeaponGlow = 6,
  kPcShield = 7,
  kPcLayerCount = 8
};

// The resource names of all eight layers, an empty name for an empty layer.
using PcLayerNames = std::array<std::string, kPcLayerCount>;

// A player character: body, hair, three headgears, weapon, its glow and shield, each a sprite and an
// action file; the local player and the copies of a character derive from it.
class CPc : public CGameActor {
 public:
  CPc();
  ~CPc() override;

  bool OnProcess() override;
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;
  void Render(const C3dMatrix& view) override;
  bool ProcessState() override;
  void SetState(int state) override;

  // The whole look at once: with a weapon kind, and with a weapon word and the option bits.
  virtual void SetAppearance(int job, int sex, int hair, int weaponKind, int lower, int upper, int middle,
                             int shield, int hairColor, int clothesColor);
  virtual void SetAppearanceEx(int job, int sex, int hair, int weaponWord, int lower, int upper, int middle,
                               int unused, int hairColor, int clothesColor, int option);
  void SetJobAppearance(int effectiveJob) override;
  virtual void SetHead(int hair);
  virtual void SetWeaponKind(int kind);
  virtual void SetWeapon(int word);
  virtual void SetLowerHeadgear(int id);
  virtual void SetUpperHeadgear(int id);
  virtual void SetMiddleHeadgear(int id);
  // A shield kind, or a shield item id (above 2000).
  virtual void SetShield(int shield);
  // Look type 9 of the look-change message; nothing asks for the value later.
  virtual void SetAuxState(int /*value*/) {}
  virtual void UpdateImfName();
  virtual void UpdateHeadPalette();
  virtual void UpdateBodyPalette();
  virtual void SetBodyPalette(int clothesColor);
  virtual void SetHeadPalette(int hairColor);
  int GetWeapon() const override { return m_weapon; }
  void SetAttackMotion(int ms) override;
  virtual void SetMannerValue(int value);
  virtual void SetStatusValues(int first, int second);
  // The base's two-value slot is the status values for a player character.
  void SetExtraValues(int a, int b) override { SetStatusValues(a, b); }
  // One look type of the look-change message (1 to 9; type 0, the job, goes through SetJob).
  void SetLook(int type, int value) override;

  // One layer's sprite or action resource by name; an empty name empties the layer.
  void SetLayerSpr(int layer, const char* name);
  void SetLayerAct(int layer, const char* name);
  static int GetDualWieldKind(int right, int left);
  PcLayerNames GetLayerSprNames() const;
  PcLayerNames GetLayerActNames() const;
  void CopyLayerSprs(const PcLayerNames& names);
  void CopyLayerActs(const PcLayerNames& names);
  CSprRes* GetLayerSpr(int layer) const { return IsLayer(layer) ? m_layerSpr[layer] : nullptr; }
  CActRes* GetLayerAct(int layer) const { return IsLayer(layer) ? m_layerAct[layer] : nullptr; }

  // Drawing: every layer in the image-layout order, or the body alone. copy is set when a copy of a
  // character draws.
  void DrawLayers(const C3dMatrix& view, int copy);
  // The layers in drawing order for a facing (away or toward the viewer) and the layout's answers for
  // stack positions 1 and 0 (-1 without an entry).
  static void GetDrawOrder(bool away, int imf1, int imf0, int (&layers)[kPcLayerCount]);
  void DrawBodyOnly(const C3dMatrix& view, int copy);

  std::string m_imfName;
  int32_t m_headDir = 0;  // 0 straight, 1 and 2 turned
  int32_t m_head = 0;
  int32_t m_headPalette = 0;  // 0: the sprite's own colours
  int32_t m_weapon = 0;       // a weapon kind, or the weapon word (right id low, left id high)
  int32_t m_headgearLow = 0, m_headgearTop = 0, m_headgearMid = 0;
  int32_t m_shield = 0;
  std::string m_headPalName;
  UIWindow* m_hpGauge = nullptr;
  // The PvP rank and the number of players ranked, as the rank packet tells them.
  int32_t m_pvpPlayers = 0, m_pvpRank = 0;
  CSprRes* m_layerSpr[kPcLayerCount] = {};  // locked while held
  CActRes* m_layerAct[kPcLayerCount] = {};  // locked while held
  // What each layer's pair was last built from: a look sent again builds no file names and fetches nothing.
  // Any other change of a layer forgets it.
  struct LayerKey {
    int32_t job = 0, sex = 0, head = 0, id = 0;
    uint32_t aid = 0;
    uint32_t files = 0;  // the file write count then: a file missing then stays missing until it changes
    bool valid = false;
  };
  LayerKey m_layerKey[kPcLayerCount];
  LayerKey m_imfKey;
  // The layout file of m_imfName, kept between frames while the resource manager freed nothing (a missing
  // one until files were written); whoever sets the name clears m_imfKnown.
  const CImfRes* LayoutFile();
  const CImfRes* m_imf = nullptr;
  uint64_t m_imfFrees = 0;
  uint32_t m_imfFiles = 0;
  bool m_imfKnown = false;
  uint8_t m_weaponCopyToggle = 0;  // alternates the extra weapon copy of effect bit 0x4
  // Footprints while walking, once per drawn frame: kind 1 (the footprint option) or 2 (draw mode 0x8000).
  void LeaveFootprints(int kind);
  int32_t m_footStepCount = 0;
  vector3d m_lastFootPos{0, 0, 0};  // where the last footprint was taken

 protected:
  static bool IsLayer(int layer) { return layer >= 0 && layer < kPcLayerCount; }
  // Places the character from an entry record; newEntry also reads the id and speed; ex uses the look with
  // the weapon word and option bits.
  void PcEntry(const int32_t* record, bool newEntry, bool ex, int style);
  void PcMoveEntry(const int32_t* record, bool fromSubCell, bool ex);
  void RefreshLook();
  void ShowHpGauge(int current, int maximum);
  void PlaceHpGauge();
  void PlayPendingSound();
  void SetCastPose();

 private:
  struct LayerPass;
  void DrawLayer(LayerPass& pass, int layer, int position, const CActRes& act, const CSprRes& spr);
  // The action and frame a layer shows; false when the layer has no such frame.
  bool LayerMotion(int layer, const CActRes& act, int& action, int& frame, bool& multiFrame) const;
  void LayerOffset(int layer, int action, int frame, const CMotion& motion, int& ox, int& oy) const;
  uint32_t LayerFlags(int layer, bool multiFrame) const;
  const uint32_t* LayerPalette(int layer, const CSprRes& spr) const;
  void DrawWithEffects(const LayerPass& pass, int layer, SpriteQuad q, const uint32_t* palette,
                       uint32_t flags);
  // The operator look replaces the named resource of some layers; null when the layer keeps its name.
  const char* OperatorName(int layer, bool act) const;
  void SetLayer(int layer, const char* name, bool act);
  void SetWeaponWord(int word);
  void SetWeaponLayers(const char* weaponName, const char* glowName);
  void SetHeadgear(int layer, int id, int32_t& member);
  // True when the layer holds both resources built from these values (the id, sex and hair as they are now).
  bool LayerIsBuiltFrom(int layer, int job, int id) const;
  void NoteLayerBuiltFrom(int layer, int job, int id);
};
