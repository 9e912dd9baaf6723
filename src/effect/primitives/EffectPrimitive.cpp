// Effect primitive: binding to its effect, the common per-frame step with its dispatch by kind, alpha,
// flip-book and sprite frames, the trail and the texture slots.
#include "effect/primitives/EffectPrimitive.h"

#include "app/ErrorMsg.h"
#include "effect/Effect.h"
#include "effect/RecycledBlocks.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/PrimitiveKinds.h"
#include "gfx/Texture.h"
#include "res/ActRes.h"
#include "world/ActorMsgIds.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <set>

extern int g_frameTicks;
CEffectPrimitive* g_newEffectPrim = nullptr;

// GetSin and GetCos make their own tables when first asked, so this may run before any other static object.
__attribute__((init_priority(101))) const DegreeTable g_degreeTable;

// The world's walks ask for a whole primitive ahead of its step and drawing.
static_assert(sizeof(CEffectPrimitive) <= kObjectPrefetchBytes);

namespace {

// Kinds that copy their effect's position in every step, also one without ticks.
constexpr int kFollowingKinds[] = {23,  28,  29,  30,  32,  35,  60,  68,  99,  104, 105, 106, 108,
                                   109, 111, 130, 131, 132, 138, 139, 144, 145, 146, 147, 149, 151};
// Kind 0 marked 'b' or above (status icons) and kind 16 marked 'c' run also without ticks.
constexpr int8_t kTickFreeIconMark = 'b';
constexpr int8_t kTickFreeBandMark = 'c';
// Flags of m_flags shared by several kinds.
constexpr uint32_t kAlphaSwings = 0x80;
constexpr uint32_t kHoldLastMotion = 0x800;

// Asked for every primitive in every step: a table by id rather than a search of the list.
constexpr std::array<bool, CEffectPrimitive::kLastPrimId + 1> kFollows = [] {
  std::array<bool, CEffectPrimitive::kLastPrimId + 1> follows{};
  for (int id : kFollowingKinds) follows[static_cast<size_t>(id)] = true;
  return follows;
}();

bool FollowsEffect(int id) {
  return id >= 0 && id <= CEffectPrimitive::kLastPrimId && kFollows[static_cast<size_t>(id)];
}

// True the first time a kind id is asked for; kinds that share a low byte are each reported once.
bool FirstTime(int id) {
  static std::set<int> seen;
  return seen.insert(id).second;
}

// Never destroyed: primitives may end while static objects are torn down at exit.
RecycledBlocks& PrimitiveBlocks() {
  static RecycledBlocks* const pool = new RecycledBlocks(sizeof(CEffectPrimitive));
  return *pool;
}

// Trail blocks of these capacities are recycled; the last is the longest trail.
constexpr int kTrailBlockCounts[] = {1, 4, 16, CEffectPrimitive::kMaxTrail};
constexpr size_t kTrailPools = std::size(kTrailBlockCounts);

RecycledBlocks& TrailBlocks(size_t pool) {
  static RecycledBlocks* const pools[kTrailPools] = {
      new RecycledBlocks(sizeof(TrailRecord) * kTrailBlockCounts[0]),
      new RecycledBlocks(sizeof(TrailRecord) * kTrailBlockCounts[1]),
      new RecycledBlocks(sizeof(TrailRecord) * kTrailBlockCounts[2]),
      new RecycledBlocks(sizeof(TrailRecord) * kTrailBlockCounts[3])};
  return *pools[pool];
}

// Texture slot blocks of these capacities are recycled; a longer list takes a heap block of its own.
constexpr size_t kSlotBlockCounts[] = {16, 128};
constexpr size_t kSlotPools = std::size(kSlotBlockCounts);

RecycledBlocks& SlotBlocks(size_t pool) {
  static RecycledBlocks* const pools[kSlotPools] = {new RecycledBlocks(kSlotBlockCounts[0] * sizeof(void*)),
                                                    new RecycledBlocks(kSlotBlockCounts[1] * sizeof(void*))};
  return *pools[pool];
}

// A block for count items from the first pool whose blocks hold that many, with count raised to their
// capacity; past the largest, a heap block of its own. Give finds the pool again by that capacity.
template <typename Count, size_t N>
void* TakeSizedBlock(const Count (&counts)[N], RecycledBlocks& (*pool)(size_t), Count& count,
                     size_t itemBytes) {
  for (size_t i = 0; i < N; ++i) {
    if (count <= counts[i]) {
      count = counts[i];
      return pool(i).Take();
    }
  }
  return ::operator new(static_cast<size_t>(count) * itemBytes);
}

template <typename Count, size_t N>
void GiveSizedBlock(const Count (&counts)[N], RecycledBlocks& (*pool)(size_t), void* block,
                    Count count) noexcept {
  for (size_t i = 0; i < N; ++i) {
    if (count == counts[i]) {
      pool(i).Give(block);
      return;
    }
  }
  ::operator delete(block);
}

}  // namespace

void* TakeSlotBlock(size_t& count) {
  return TakeSizedBlock(kSlotBlockCounts, SlotBlocks, count, sizeof(void*));
}

void GiveSlotBlock(void* block, size_t count) noexcept {
  GiveSizedBlock(kSlotBlockCounts, SlotBlocks, block, count);
}

void* TakeTrailBlock(int& count) {
  return TakeSizedBlock(kTrailBlockCounts, TrailBlocks, count, sizeof(TrailRecord));
}

void GiveTrailBlock(void* block, int count) noexcept {
  GiveSizedBlock(kTrailBlockCounts, TrailBlocks, block, count);
}

void* CEffectPrimitive::operator new(size_t size) {
  return size == sizeof(CEffectPrimitive) ? PrimitiveBlocks().Take() : ::operator new(size);
}

void CEffectPrimitive::operator delete(void* block, size_t size) noexcept {
  if (size == sizeof(CEffectPrimitive))
    PrimitiveBlocks().Give(block);
  else
    ::operator delete(block);
}

void CEffectPrimitive::ReleaseSpareBlocks() {
  PrimitiveBlocks().Release();
  for (size_t pool = 0; pool < kTrailPools; ++pool) TrailBlocks(pool).Release();
  for (size_t pool = 0; pool < kSlotPools; ++pool) SlotBlocks(pool).Release();
}

CEffectPrimitive::CEffectPrimitive() {
  m_matrix.MakeIdentity();
  m_matrix2.MakeIdentity();
}

CEffectPrimitive::~CEffectPrimitive() {
  SetTextureSlots(0);
  if (g_newEffectPrim == this) g_newEffectPrim = nullptr;
  // The effect is still there: it must not keep this primitive in its list.
  if (CEffect* effect = m_ownerEffect) {
    m_ownerEffect = nullptr;
    effect->SendMsg(this, AM_EFFECT_DETACHPRIM, 0, 0, 0);
  }
}

void CEffectPrimitive::Init(CEffect* effect, int primId, float x, float y, float z) {
  m_ownerEffect = effect;
  m_offset = {m_offset.x + x, m_offset.y + y, m_offset.z + z};
  m_primId = primId;
  if (effect) m_origin = m_pos = effect->m_pos;
}

int CEffectPrimitive::SendMsg(CGameObject*, int msg, intptr_t, intptr_t, intptr_t) {
  if (msg == AM_EFFECT_STOP) m_ownerEffect = nullptr;
  return 0;
}

bool CEffectPrimitive::OnProcess() {
  if (!m_ownerEffect) return false;
  if (FollowsEffect(m_primId)) m_pos = m_ownerEffect->m_pos;
  if (g_frameTicks == 0) {
    const auto mark = static_cast<int8_t>(m_element[0].active);
    const bool runs =
        (m_primId == 0 && mark >= kTickFreeIconMark) || (m_primId == 16 && mark == kTickFreeBandMark);
    if (!runs) return true;
  }
  const PrimKind* kind = FindPrimKind(m_primId);
  if (kind && kind->process) {
    const bool alive = kind->process(*this);
    if (kind->reportsEnd && !alive) return false;
  } else if (!IsLegalPrimKind(m_primId)) {
    // The box once per id (it would otherwise stop the game every frame), and a few a stay: the ids come
    // from the effect files.
    char text[64];
    std::snprintf(text, sizeof text, "Illegal Effect PrimitiveId %d", m_primId);
    ErrorMsgFew(text, text);
  } else if (FirstTime(m_primId)) {
    DebugTrace("effect primitive kind %d: no step yet; it only lives its life\n", m_primId);
  }
  ++m_frame;
  return m_frame <= m_duration;
}

void CEffectPrimitive::Render(const C3dMatrix& view) {
  if (!m_isVisible) return;
  const PrimKind* kind = FindPrimKind(m_primId);
  if (kind && kind->render) kind->render(*this, view);
}

uint32_t CEffectPrimitive::PackColor(float alpha) const {
  return (static_cast<uint32_t>(TruncToInt(alpha)) & 0xFFu) << 24 |
         (static_cast<uint32_t>(m_red) & 0xFFu) << 16 | (static_cast<uint32_t>(m_green) & 0xFFu) << 8 |
         (static_cast<uint32_t>(m_blue) & 0xFFu);
}

void CEffectPrimitive::UpdateAlpha() {
  const int32_t f = m_frame;
  const auto frameF = static_cast<float>(f);
  const size_t keys = std::min(m_alphaKeyFrame.size(), m_alphaKeyValue.size());
  if (m_isAlphaKey) {
    if (m_alphaKeyIndex < 0 || static_cast<size_t>(m_alphaKeyIndex) >= keys) m_alphaKeyIndex = 0;
    const auto i = static_cast<size_t>(m_alphaKeyIndex);
    if (i < keys && m_alphaKeyFrame[i] == frameF) {
      m_alpha = m_alphaKeyValue[i];
      if (i < m_alphaKeyMax.size()) m_maxAlpha = m_alphaKeyMax[i];
      ++m_alphaKeyIndex;
    }
  } else if (m_isAlphaSpeedKey && m_alphaKeyIndex >= 0) {
    const auto i = static_cast<size_t>(m_alphaKeyIndex);
    if (i < keys && m_alphaKeyFrame[i] == frameF) {
      m_alphaSpeed = m_alphaKeyValue[i];
      ++m_alphaKeyIndex;
    }
  }
  if (m_flags & kAlphaSwings) {
    if ((m_alphaSpeed < 0 && m_alpha <= m_minAlpha) || (m_alphaSpeed >= 0 && m_alpha >= m_maxAlpha))
      m_alphaSpeed = -m_alphaSpeed;
  }
  if (const CEffect* e = m_ownerEffect) {
    // A primitive that would outlive its effect fades out with it.
    const int32_t effectLeft = e->m_duration - e->m_frame;
    if (!m_isFadingOut && m_duration - f > effectLeft + 1) {
      m_isFadingOut = 1;
      m_flags &= ~kAlphaSwings;
      m_alphaSpeed = effectLeft > 0 ? -m_alpha / static_cast<float>(effectLeft) : -m_alpha;
    }
  }
  if (f == m_fadeOutFrame) {
    m_flags &= ~kAlphaSwings;
    const int32_t left = m_duration - f;
    m_alphaSpeed = (left > 0 ? -(m_alpha / static_cast<float>(left)) : -m_alpha) * m_fadeOutFactor;
  }
  m_alpha += m_alphaSpeed;
  if (m_alpha < m_minAlpha) m_alpha = m_minAlpha;
  if (m_alpha > m_maxAlpha) m_alpha = m_maxAlpha;
  m_argb = PackColor(m_alpha);
}

bool CEffectPrimitive::AdvanceTextureFrame() {
  if (m_texFrameInterval <= 0 || m_frame % m_texFrameInterval != 0) return true;
  ++m_curMotion;
  if (m_isLoop) {
    if (m_numTexture > 0) m_curMotion %= m_numTexture;
    return true;
  }
  return m_curMotion < m_numTexture;
}

bool CEffectPrimitive::AdvanceSpriteFrame() {
  if (m_texFrameInterval <= 0 || m_frame % m_texFrameInterval != 0) return true;
  const CActRes* act = GetAct();
  const int n = act ? std::max(act->GetMotionCount(m_curAction), 1) : 1;
  ++m_curMotion;
  if (m_isLoop) {
    m_curMotion %= n;
    return true;
  }
  if (m_curMotion < n) return true;
  if (m_flags & kHoldLastMotion) {
    m_curMotion = n - 1;
    return true;
  }
  return false;
}

void CEffectPrimitive::StoreState(TrailRecord& r) const {
  r.pos = m_pos;
  std::copy(std::begin(m_corner), std::end(m_corner), r.corner);
  r.radius = m_radius;
  r.scale = m_scale;
  r.heading = m_heading;
  r.matrix = m_matrix;
  r.alpha = m_alpha;
  r.argb = PackColor(m_alpha);
}

void CEffectPrimitive::ResetTrail() {
  const int n = std::clamp(m_numTrail, 0, kMaxTrail);
  for (int i = 0; i < n; ++i) StoreState(m_trail[i]);
}

void CEffectPrimitive::PushTrail() {
  const int n = std::clamp(m_numTrail, 1, kMaxTrail);
  const float nf = static_cast<float>(n);
  for (int k = n - 1; k >= 1; --k) {
    TrailRecord& r = m_trail[k];
    const TrailRecord& newer = m_trail[k - 1];
    r.pos = newer.pos;
    std::copy(std::begin(newer.corner), std::end(newer.corner), r.corner);
    r.radius = newer.radius;
    r.heading = newer.heading;
    r.matrix = newer.matrix;
    const float kf = static_cast<float>(k);
    r.alpha = m_alpha - kf * (m_alpha / nf);
    r.argb = PackColor(r.alpha);
    r.scale = m_scale - kf * (m_scale / nf) * 0.5f;
  }
  StoreState(m_trail[0]);
}

void CEffectPrimitive::SetTextureSlots(int count) {
  for (CTexture* t : m_texture)
    if (t) t->Unlock();
  m_texture.resize(0);
  m_texture.resize(static_cast<size_t>(std::max(count, 0)));
}

void CEffectPrimitive::LoadTexture(int slot, const char* name) {
  if (slot < 0 || !name) return;
  if (static_cast<size_t>(slot) >= m_texture.size()) m_texture.resize(static_cast<size_t>(slot) + 1);
  CTexture*& entry = m_texture[static_cast<size_t>(slot)];
  CTexture* texture = g_textureMgr.GetTexture(name, false);
  texture->Lock();
  if (entry) entry->Unlock();
  entry = texture;
}

CTexture* CEffectPrimitive::GetTexture(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= m_texture.size() || !m_texture[static_cast<size_t>(slot)])
    return &g_defaultTexture;
  return m_texture[static_cast<size_t>(slot)];
}
