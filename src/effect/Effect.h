// Effect object: one visual effect of an id on its owner: its life in logic frames, its messages, the
// primitives it spawns and its ".str" animation.
#pragma once

#include "effect/RecycledBlocks.h"
#include "res/StrRes.h"
#include "world/RenderObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CEffectHolder;
class CEffectPrimitive;
struct ScreenVertex;

// Where a ".str" layer quad goes: pixels per clip unit, the screen anchor,
// its 1/z and the share of the texture surface the image covers.
struct AniQuadPlace {
  float scale = 1.0f;
  float anchorX = 0, anchorY = 0;
  float oow = 1.0f;
  float uScale = 1.0f, vScale = 1.0f;
};
// The four vertices (strip order) of a layer in that state.
void BuildAniClipQuad(const StrKey& state, const AniQuadPlace& place, ScreenVertex* out);

// An effect's primitive list takes its room from recycled blocks of a few sizes (the list doubles as it
// grows): effects spawning primitives frame after frame take no heap block per growth once the pools are
// warm. Main thread only, like the effects.
void* TakePrimListRoom(size_t bytes);
void GivePrimListRoom(void* room, size_t bytes) noexcept;

using PrimList =
    std::vector<CEffectPrimitive*, RoomAllocator<CEffectPrimitive*, TakePrimListRoom, GivePrimListRoom>>;

class CEffect : public CRenderObject {
 public:
  // The life of an effect that ends only when its owner goes or its life is shortened.
  static constexpr int32_t kUntilStopped = 99999999;
  // The frame at which long-lived setup code starts its effect over.
  static constexpr int32_t kRestartFrame = 99999998;
  // Effect ids with a life; the launcher accepts ids up to CEffectHolder::kMaxEffectId.
  static constexpr int kLastEffectId = 865;
  static constexpr int32_t kMaxCount = 50;
  static constexpr int kMaxAniLayers = 128;
  // Frames a stopped weather or an effect stopped from outside still lives to fade.
  static constexpr int32_t kFadeFrames = 300;

  CEffect() = default;
  ~CEffect() override;
  // Effects are made in recycled blocks: launching and ending them in a stream allocates nothing.
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size) noexcept;

  // Binds the effect to its owner; only the launcher calls it, before the
  // effect enters the world.
  void Init(CEffectHolder* owner, int id, float x, float y, float z);
  bool OnProcess() override;
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;
  // Draws the shown ".str" layers; primitives draw themselves.
  void Render(const C3dMatrix& view) override;
  // The steps of ids 300 to 373 and 491 and up; their results are not used.
  virtual bool ProcessRange300();
  virtual bool ProcessRange491();

  // A new primitive of the kind at the effect's position plus the offset,
  // in the effect's list and the world's; null without a world.
  CEffectPrimitive* SpawnPrimitive(int primId, float x, float y, float z);

  // The ".str" player: one logic frame of every layer, the anchor placed
  // over the owner on screen moved by (dx, dy, dz); false without a clip or
  // once it has ended.
  bool UpdateAniClip(float dx, float dy, float dz);
  void RewindAniClip();
  // Loads a ".str" animation in place of the one the id gave (none when the
  // file is missing).
  void SetAniClip(const char* name);
  // Plays a clip the caller keeps alive (locked while the effect holds it).
  void SetAniClip(CStrRes* clip);
  void RenderAniClipLayer(int layer, const StrKey& state, const C3dMatrix& view);

  int GetEffectId() const { return m_effectId; }
  CEffectHolder* GetOwner() const { return m_owner; }
  // The effects that still have a holder, wherever they are: their number and the one a full world drops
  // first (null when none). A stopped or ended effect leaves them at once.
  static size_t GetHeldCount();
  static CEffect* GetFirstToDrop();
  // The order in which a full world or holder drops effects: what ends soonest goes first, then what lasts
  // on other holders, the oldest first, and last what lasts on the local player (its weather, its status
  // column, its auras). An effect lasts when its life is kUntilStopped or longer.
  static bool DropsBefore(const CEffect& a, const CEffect& b);
  // Whether an effect of the id, launched now on the holder, would be the first to drop: a full world then
  // refuses it rather than drop what it shows.
  static bool WouldDropFirst(int id, const CEffectHolder* holder);
  // One world step: the clock by which an effect's end is reckoned (a step without ticks does not count).
  static void CountWorldStep();

  CEffectHolder* m_owner = nullptr;  // not owned; cleared by AM_EFFECT_STOP
  int32_t m_extParam[4] = {};
  float m_angle = 0;  // the owner's facing at launch, degrees
  float m_pitch = 0;
  vector3d m_screenPos{0, 0, 0};  // the ".str" anchor: screen x, y and depth
  int32_t m_effectId = -1;
  // The level or count AM_EFFECT_PARAM gives (at most kMaxCount): bolts thrown, rings, a sight's colour,
  // a strand's width, a rebuild request.
  int32_t m_level = 0;
  int32_t m_state = 0;
  int32_t m_frame = 0;  // logic frames since launch
  int32_t m_duration = 0;
  vector3d m_launchOffset{0, 0, 0};
  vector3d m_vec2{0, 0, 0};
  vector3d m_vec3{0, 0, 0};
  // The primitives spawned and still alive, in spawn order; not owned.
  PrimList m_primList;

  // ".str" playback (the clip is shared; the state is the effect's own). The per-layer arrays hold
  // m_aniLayerCount entries (the clip's layers, at most kMaxAniLayers); they are made when a clip is set,
  // in a recycled block of m_aniLayerCapacity entries, and null while the effect has never had a clip.
  CStrRes* m_aniRes = nullptr;  // locked while held
  StrKey* m_aniLayerState = nullptr;
  int32_t m_aniLayersDone = 0;
  int32_t m_aniLayersToFinish = 0;
  uint8_t* m_aniLayerShown = nullptr;
  int32_t* m_aniKeyIndex = nullptr;
  int32_t m_aniLayerCount = 0;
  int32_t m_aniLayerCapacity = 0;

 private:
  // The effect's place among the held effects in the order they are dropped (-1: not held), and what
  // orders it there: its rank (passing, lasting elsewhere, lasting on the player), the world step at which
  // it ends (passing effects), the launch count, and the life it was placed with.
  int32_t m_dropSlot = -1;
  int32_t m_keyedDuration = 0;
  uint8_t m_dropRank = 0;
  int64_t m_dropEnd = 0;
  uint64_t m_launchSerial = 0;

  // Joins the held effects as the newest (once).
  void JoinHeld();
  // Places the effect again after its life has changed.
  void RekeyHeld();
  void SetDropKey();
  // The held effects are a binary heap, the first to drop at its root: moves the effect in the slot up or
  // down to its place.
  static void SiftUp(size_t slot);
  static void SiftDown(size_t slot);
  // Forgets the owner and leaves the held effects.
  void DropOwner();
  // The id's setup code for this step (none while its code is not built).
  void RunSetup(bool useResult, bool* endNow);
  void ReleaseAniClip();
  int32_t LayersToFinish() const;
  void RewindLayers();
  void StepAniLayer(int layer);
  // Room for the layer arrays of a clip of count layers; the states held so far are kept.
  void ReserveAniLayers(int count);
  void FreeAniLayers();
};

// Called with each primitive an effect spawns, once it is bound and listed: lets a test count the spawns one
// by one (an ended primitive's block may come back at the same address). Null: nobody.
using PrimitiveSpawnProbe = void (*)(const CEffect& effect, CEffectPrimitive& prim);
void SetPrimitiveSpawnProbe(PrimitiveSpawnProbe probe);

// Gives the spare blocks of ended effects and primitives back to the heap (when the world goes).
void ReleaseSpareEffectBlocks();

// The ".str" file of an effect id ("" for none), with "%d" still in it where
// the id picks a variant; reduced: the reduced-effects variant where there is one.
const char* GetEffectStrName(int effectId, bool reduced, int* variants);
// Calls back with every ".str" file name the effects can ask for (variants
// and reduced names spelled out), each once.
void ForEachEffectStrName(void (*callback)(const char* name, void* context), void* context);

// The effects switch's reduced-effects flag (the session's; guild-war maps set it).
extern int32_t& g_isReducedEffect;
