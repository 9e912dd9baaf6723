// Effect object: launch binding, the per-frame step with its dispatch by id, the messages, spawning, and
// the owner and primitives told when it goes.
#include "effect/Effect.h"

#include "app/ErrorMsg.h"
#include "effect/EffectDuration.h"
#include "effect/RecycledBlocks.h"
#include "effect/catalogue/EffectSetups.h"
#include "effect/primitives/EffectPrimitive.h"
#include "platform/Rand.h"
#include "res/Res.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"
#include "world/EffectHolder.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <memory>

extern int g_frameTicks;
int32_t& g_isReducedEffect = g_session.m_isReducedEffect;

namespace {

// Effects that advance in every world step, also in one without a whole logic tick.
constexpr int kTickFreeIds[] = {25,  37,  49,  51,  52,  53,  147, 152, 200, 201, 202, 203, 228, 254, 312,
                                313, 320, 325, 328, 362, 397, 398, 418, 436, 437, 438, 441, 454, 467, 468,
                                469, 470, 471, 472, 473, 488, 489, 490, 503, 504, 506, 523, 524, 525, 526,
                                527, 528, 529, 530, 531, 532, 533, 534, 535, 536, 590, 603, 629, 678, 679,
                                680, 755, 757, 788, 789, 790, 826, 832, 833, 837, 850, 861};

// Ids that no case of the dispatch knows: their step shows the error box.
constexpr int kInvalidIds[] = {19, 243};

// The colours that AM_EFFECT_PARAM with 0xffff writes into m_pos, by value2.
struct ParamColor {
  int value;
  float red, green, blue;
};
constexpr ParamColor kParamColors[] = {{128, 250, 150, 150}, {130, 200, 200, 0},   {250, 200, 200, 0},
                                       {169, 180, 180, 250}, {243, 250, 250, 250}, {792, 250, 250, 250},
                                       {824, 250, 250, 250}};
constexpr intptr_t kParamColorPreset = 0xffff;
constexpr intptr_t kParamMarkPreset = 0xfffe;
// The preset that also sets the effect's life to value3.
constexpr int kParamColorWithLife = 243;

// The effects that have a holder, as a heap in the order the launcher's world-wide cap drops them (see
// CEffect::DropsBefore), with the world steps counted and the launches numbered for that order. A launch, an
// end and a change of life cost a few swaps, never a look at every held effect. Main thread only, like the
// effects.
// (Never freed: an effect that ends as the program ends still leaves it.)
std::vector<CEffect*>& g_held = *new std::vector<CEffect*>;
int64_t g_worldStep = 0;
uint64_t g_launchCount = 0;

enum DropRank : uint8_t { kPassing, kLastingElsewhere, kLastingOnPlayer };

uint8_t DropRankOf(int32_t duration, const CEffectHolder* holder) {
  if (duration < CEffect::kUntilStopped) return kPassing;
  const CWorld* world = GetSceneWorld();
  const CEffectHolder* player = world ? world->GetPlayer() : nullptr;
  return holder && holder == player ? kLastingOnPlayer : kLastingElsewhere;
}

// Rank, then end (passing effects), then launch: the smaller drops first.
bool KeyBefore(uint8_t rankA, int64_t endA, uint64_t serialA, uint8_t rankB, int64_t endB, uint64_t serialB) {
  if (rankA != rankB) return rankA < rankB;
  if (endA != endB) return endA < endB;
  return serialA < serialB;
}

bool AdvancesWithoutTicks(int id) {
  static const std::bitset<CEffect::kLastEffectId + 1> set = [] {
    std::bitset<CEffect::kLastEffectId + 1> s;
    for (int i : kTickFreeIds) s.set(static_cast<size_t>(i));
    return s;
  }();
  return id >= 0 && id <= CEffect::kLastEffectId && set[static_cast<size_t>(id)];
}

// True the first time an id is asked for, so that each case is traced once.
bool FirstTime(int id) {
  static std::bitset<CEffectHolder::kMaxEffectId + 1> seen;
  if (id < 0 || id > CEffectHolder::kMaxEffectId || seen[static_cast<size_t>(id)]) return false;
  seen.set(static_cast<size_t>(id));
  return true;
}

// The layer arrays come in three sizes: most clips have a few layers.
constexpr int kLayerClasses[] = {8, 32, CEffect::kMaxAniLayers};
constexpr size_t kLayerEntryBytes = sizeof(StrKey) + sizeof(int32_t) + sizeof(uint8_t);
static_assert(alignof(StrKey) >= alignof(int32_t) && sizeof(StrKey) % alignof(int32_t) == 0);

int LayerClass(int capacity) {
  int c = 0;
  while (kLayerClasses[c] < capacity) ++c;
  return c;
}

// Never destroyed: effects may end while static objects are torn down at exit.
RecycledBlocks& LayerBlocks(int layerClass) {
  static RecycledBlocks* const pools[] = {new RecycledBlocks(kLayerClasses[0] * kLayerEntryBytes),
                                          new RecycledBlocks(kLayerClasses[1] * kLayerEntryBytes),
                                          new RecycledBlocks(kLayerClasses[2] * kLayerEntryBytes)};
  return *pools[layerClass];
}

RecycledBlocks& EffectBlocks() {
  static RecycledBlocks* const pool = new RecycledBlocks(sizeof(CEffect));
  return *pool;
}

// The primitive lists' room: blocks of 16 bytes to 32 KB, each class twice the one before.
constexpr size_t kPrimListClasses = 12;
constexpr size_t kSmallestPrimListRoom = 16;

RecycledBlocks& PrimListBlocks(size_t roomClass) {
  static RecycledBlocks* const pools[kPrimListClasses] = {
      new RecycledBlocks(kSmallestPrimListRoom << 0),  new RecycledBlocks(kSmallestPrimListRoom << 1),
      new RecycledBlocks(kSmallestPrimListRoom << 2),  new RecycledBlocks(kSmallestPrimListRoom << 3),
      new RecycledBlocks(kSmallestPrimListRoom << 4),  new RecycledBlocks(kSmallestPrimListRoom << 5),
      new RecycledBlocks(kSmallestPrimListRoom << 6),  new RecycledBlocks(kSmallestPrimListRoom << 7),
      new RecycledBlocks(kSmallestPrimListRoom << 8),  new RecycledBlocks(kSmallestPrimListRoom << 9),
      new RecycledBlocks(kSmallestPrimListRoom << 10), new RecycledBlocks(kSmallestPrimListRoom << 11)};
  return *pools[roomClass];
}

// The class whose blocks hold bytes; kPrimListClasses when none does.
size_t PrimListClass(size_t bytes) {
  size_t c = 0;
  while (c < kPrimListClasses && (kSmallestPrimListRoom << c) < bytes) ++c;
  return c;
}

}  // namespace

void* TakePrimListRoom(size_t bytes) {
  const size_t c = PrimListClass(bytes);
  return c < kPrimListClasses ? PrimListBlocks(c).Take() : ::operator new(bytes);
}

void GivePrimListRoom(void* room, size_t bytes) noexcept {
  const size_t c = PrimListClass(bytes);
  if (c < kPrimListClasses)
    PrimListBlocks(c).Give(room);
  else
    ::operator delete(room);
}

void* CEffect::operator new(size_t size) {
  return size == sizeof(CEffect) ? EffectBlocks().Take() : ::operator new(size);
}

void CEffect::operator delete(void* block, size_t size) noexcept {
  if (size == sizeof(CEffect))
    EffectBlocks().Give(block);
  else
    ::operator delete(block);
}

void ReleaseSpareEffectBlocks() {
  EffectBlocks().Release();
  for (int c = 0; c < static_cast<int>(std::size(kLayerClasses)); ++c) LayerBlocks(c).Release();
  for (size_t c = 0; c < kPrimListClasses; ++c) PrimListBlocks(c).Release();
  CEffectPrimitive::ReleaseSpareBlocks();
}

void CEffect::ReserveAniLayers(int count) {
  count = std::min(count, kMaxAniLayers);
  if (count <= m_aniLayerCapacity) return;
  const int cls = LayerClass(count);
  const int capacity = kLayerClasses[cls];
  void* block = LayerBlocks(cls).Take();
  auto* state = static_cast<StrKey*>(block);
  auto* keyIndex = reinterpret_cast<int32_t*>(state + capacity);
  auto* shown = reinterpret_cast<uint8_t*>(keyIndex + capacity);
  std::uninitialized_value_construct_n(state, capacity);
  std::uninitialized_value_construct_n(keyIndex, capacity);
  std::uninitialized_value_construct_n(shown, capacity);
  if (m_aniLayerCapacity > 0) {
    std::copy_n(m_aniLayerState, m_aniLayerCapacity, state);
    std::copy_n(m_aniKeyIndex, m_aniLayerCapacity, keyIndex);
    std::copy_n(m_aniLayerShown, m_aniLayerCapacity, shown);
  }
  FreeAniLayers();
  m_aniLayerState = state;
  m_aniKeyIndex = keyIndex;
  m_aniLayerShown = shown;
  m_aniLayerCapacity = capacity;
}

void CEffect::FreeAniLayers() {
  if (m_aniLayerCapacity > 0) LayerBlocks(LayerClass(m_aniLayerCapacity)).Give(m_aniLayerState);
  m_aniLayerState = nullptr;
  m_aniKeyIndex = nullptr;
  m_aniLayerShown = nullptr;
  m_aniLayerCapacity = 0;
}

CEffect::~CEffect() {
  PrimList prims;
  prims.swap(m_primList);
  for (CEffectPrimitive* p : prims) p->SendMsg(nullptr, AM_EFFECT_STOP, 0, 0, 0);
  if (CEffectHolder* owner = m_owner) {
    DropOwner();
    owner->SendMsg(this, AM_EFFECT_DONE, 0, 0, 0);
  }
  ReleaseAniClip();
  FreeAniLayers();
}

size_t CEffect::GetHeldCount() { return g_held.size(); }

CEffect* CEffect::GetFirstToDrop() { return g_held.empty() ? nullptr : g_held.front(); }

bool CEffect::DropsBefore(const CEffect& a, const CEffect& b) {
  return KeyBefore(a.m_dropRank, a.m_dropEnd, a.m_launchSerial, b.m_dropRank, b.m_dropEnd, b.m_launchSerial);
}

bool CEffect::WouldDropFirst(int id, const CEffectHolder* holder) {
  if (g_held.empty()) return false;
  const int32_t duration = static_cast<int32_t>(GetEffectDuration(id));
  const uint8_t rank = DropRankOf(duration, holder);
  const CEffect& first = *g_held.front();
  return KeyBefore(rank, rank == kPassing ? g_worldStep + duration : 0, g_launchCount + 1, first.m_dropRank,
                   first.m_dropEnd, first.m_launchSerial);
}

void CEffect::CountWorldStep() {
  if (g_frameTicks > 0) ++g_worldStep;
}

void CEffect::SiftUp(size_t slot) {
  CEffect* e = g_held[slot];
  while (slot > 0) {
    const size_t parent = (slot - 1) / 2;
    if (!DropsBefore(*e, *g_held[parent])) break;
    g_held[slot] = g_held[parent];
    g_held[slot]->m_dropSlot = static_cast<int32_t>(slot);
    slot = parent;
  }
  g_held[slot] = e;
  e->m_dropSlot = static_cast<int32_t>(slot);
}

void CEffect::SiftDown(size_t slot) {
  CEffect* e = g_held[slot];
  const size_t n = g_held.size();
  for (;;) {
    size_t child = 2 * slot + 1;
    if (child >= n) break;
    if (child + 1 < n && DropsBefore(*g_held[child + 1], *g_held[child])) ++child;
    if (!DropsBefore(*g_held[child], *e)) break;
    g_held[slot] = g_held[child];
    g_held[slot]->m_dropSlot = static_cast<int32_t>(slot);
    slot = child;
  }
  g_held[slot] = e;
  e->m_dropSlot = static_cast<int32_t>(slot);
}

void CEffect::SetDropKey() {
  m_keyedDuration = m_duration;
  m_dropRank = DropRankOf(m_duration, m_owner);
  m_dropEnd = m_dropRank == kPassing ? g_worldStep + std::max(0, m_duration - m_frame) : 0;
}

void CEffect::JoinHeld() {
  if (m_dropSlot >= 0) return;  // held already
  m_launchSerial = ++g_launchCount;
  SetDropKey();
  g_held.push_back(this);
  SiftUp(g_held.size() - 1);
}

void CEffect::RekeyHeld() {
  if (m_dropSlot < 0) return;
  SetDropKey();
  const auto slot = static_cast<size_t>(m_dropSlot);
  SiftUp(slot);
  SiftDown(static_cast<size_t>(m_dropSlot));
}

void CEffect::DropOwner() {
  m_owner = nullptr;
  if (m_dropSlot < 0) return;  // not held
  const auto slot = static_cast<size_t>(m_dropSlot);
  m_dropSlot = -1;
  CEffect* last = g_held.back();
  g_held.pop_back();
  if (last == this) return;
  g_held[slot] = last;
  last->m_dropSlot = static_cast<int32_t>(slot);
  SiftUp(slot);
  SiftDown(static_cast<size_t>(last->m_dropSlot));
}

void CEffect::Init(CEffectHolder* owner, int id, float x, float y, float z) {
  m_effectId = id;
  m_duration = id >= 0 && id <= kLastEffectId ? g_effectDuration[id] : 0;
  if (owner) {
    m_owner = owner;
    if (m_dropSlot >= 0)
      RekeyHeld();  // bound before: it takes its place for the new id
    else
      JoinHeld();
    m_pos = owner->m_pos;
    m_angle = owner->m_roty;
  } else {
    DropOwner();
  }
  m_launchOffset = {x, y, z};
  if (const EffectSetup* setup = FindEffectSetup(id); setup && setup->warm) setup->warm(*this);
  int variants = 0;
  const char* name = GetEffectStrName(id, g_isReducedEffect != 0, &variants);
  if (!*name) return;
  char numbered[96];
  if (variants > 0) {
    // The table's names hold one "%d" where the variant number goes.
    const char* mark = std::strstr(name, "%d");
    if (!mark) return;
    std::snprintf(numbered, sizeof numbered, "%.*s%d%s", static_cast<int>(mark - name), name,
                  1 + plat::Rand() % variants, mark + 2);
    name = numbered;
  }
  SetAniClip(name);
}

int32_t CEffect::LayersToFinish() const {
  if (!m_aniRes) return 0;
  const int32_t layers = std::min<int32_t>(m_aniRes->GetClipHeader().layerCount, kMaxAniLayers);
  const StrLayer* first = m_aniRes->GetLayer(0);
  // A layer without keys never finishes.
  return first && first->keyCount <= 0 ? layers - 1 : layers;
}

void CEffect::SetAniClip(const char* name) {
  SetAniClip(dynamic_cast<CStrRes*>(CResMgr::GetInstance().Get(name)));
}

void CEffect::ReleaseAniClip() {
  if (m_aniRes) m_aniRes->Unlock();
  m_aniRes = nullptr;
  m_aniLayerCount = 0;
}

bool CEffect::OnProcess() {
  if (!m_owner) return false;
  if (g_frameTicks == 0 && !AdvancesWithoutTicks(m_effectId)) return true;
  // The owner's draw modifiers last until it has been drawn once after a
  // step with ticks; setup code sets them again in this step to keep them.
  if (g_frameTicks > 0 && m_owner->m_isDrawn) {
    m_owner->m_effectState = 0;
    m_owner->m_isDrawn = 0;
  }
  if (std::find(std::begin(kInvalidIds), std::end(kInvalidIds), m_effectId) != std::end(kInvalidIds)) {
    char text[64];
    std::snprintf(text, sizeof text, "Invalid Effect Id %d", m_effectId);
    ErrorMsgFew(text, text);  // a server picks the id, and may send it (or others) again and again
    return false;
  }
  if (m_effectId < 0 || m_effectId > kLastEffectId) {
    // Accepted by the launcher, but no id above the table has a life.
    if (FirstTime(m_effectId)) DebugTrace("effect %d has no life: it ends in its first step\n", m_effectId);
    return false;
  }
  if (m_effectId >= 300 && m_effectId <= 373) {
    ProcessRange300();
  } else if (m_effectId >= 491) {
    ProcessRange491();
  } else {
    bool endNow = false;
    RunSetup(true, &endNow);
    if (endNow) return false;
  }
  ++m_frame;
  // Setup code and stops change a life (a weather that fades, a routine that makes its effect last): the
  // effect takes its place for the new one.
  if (m_duration != m_keyedDuration) RekeyHeld();
  return m_frame < m_duration;
}

void CEffect::RunSetup(bool useResult, bool* endNow) {
  const EffectSetup* setup = FindEffectSetup(m_effectId);
  if (!setup) {
    if (FirstTime(m_effectId))
      DebugTrace("effect %d: no setup code yet; it only lives its life\n", m_effectId);
    return;
  }
  const bool alive = setup->run(*this);
  if (useResult && setup->endsOnFalse && !alive) *endNow = true;
}

bool CEffect::ProcessRange300() {
  bool ignored = false;
  RunSetup(false, &ignored);
  return true;
}

bool CEffect::ProcessRange491() {
  bool ignored = false;
  RunSetup(false, &ignored);
  return true;
}

int CEffect::SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) {
  switch (msg) {
    case AM_EFFECT_SETVECTORS:
      if (const auto* v = reinterpret_cast<const float*>(p1)) m_launchOffset = {v[0], v[1], v[2]};
      if (const auto* v = reinterpret_cast<const float*>(p2)) m_vec2 = {v[0], v[1], v[2]};
      break;
    case AM_EFFECT_STOP:
      DropOwner();
      break;
    case AM_EFFECT_DETACHPRIM:
      if (p1) {
        PrimList prims;
        prims.swap(m_primList);
        for (CEffectPrimitive* p : prims) p->SendMsg(nullptr, AM_EFFECT_STOP, 0, 0, 0);
      } else if (sender) {
        auto it = std::find_if(m_primList.begin(), m_primList.end(),
                               [sender](const CEffectPrimitive* p) { return p == sender; });
        if (it != m_primList.end()) m_primList.erase(it);
      }
      break;
    case AM_EFFECT_PARAM:
      if (p1 == kParamColorPreset) {
        for (const ParamColor& c : kParamColors) {
          if (c.value != p2) continue;
          m_pos = {c.red, c.green, c.blue};
          if (c.value == kParamColorWithLife) m_duration = static_cast<int32_t>(p3);
          break;
        }
      } else if (p1 == kParamMarkPreset) {
        if (p2 == 128) m_pos = {-1, -1, -1};
        if (p2 == 130) m_pos = {-2, -2, -2};
      } else {
        m_level = static_cast<int32_t>(std::min<intptr_t>(p1, kMaxCount));
      }
      break;
    case AM_EFFECT_EXTPARAM:
      // Four raw 32-bit words; map sources hand floats through them.
      if (p1) std::memcpy(m_extParam, reinterpret_cast<const void*>(p1), sizeof m_extParam);
      break;
    case AM_EFFECT_SETDURATION:
      m_duration = static_cast<int32_t>(p1);
      break;
    default:
      break;
  }
  if (m_duration != m_keyedDuration) RekeyHeld();
  return 0;
}

namespace {
PrimitiveSpawnProbe g_spawnProbe = nullptr;
}  // namespace

void SetPrimitiveSpawnProbe(PrimitiveSpawnProbe probe) { g_spawnProbe = probe; }

CEffectPrimitive* CEffect::SpawnPrimitive(int primId, float x, float y, float z) {
  CWorld* world = GetSceneWorld();
  if (!world) return nullptr;
  auto* prim = new CEffectPrimitive;
  prim->Init(this, primId, x, y, z);
  m_primList.push_back(prim);
  world->AddObject(prim);
  g_newEffectPrim = prim;
  if (g_spawnProbe) g_spawnProbe(*this, *prim);
  return prim;
}

void CEffect::Render(const C3dMatrix& view) {
  if (!m_aniRes) return;
  // Layer 0 is the clip's frame of reference and never drawn.
  for (int i = 1; i < m_aniLayerCount; ++i)
    if (m_aniLayerShown[i]) RenderAniClipLayer(i, m_aniLayerState[i], view);
}
