// Effect primitive: one drawable piece of an effect (screen quad, sprite particle or projected geometry)
// with its motion, colour, life, trail and the triangle emitters its kinds draw with.
#pragma once

#include "gfx/3dMatrix.h"
#include "world/RenderObject.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class CEffect;
class CTexture;
struct ScreenVertex;

// The per-kind state of the special kinds: four of them per primitive.
struct PrimElement {
  uint8_t active = 0;
  int16_t alpha = 0;
  int16_t mode = 0;
  int16_t arc = 0;
  float width = 0;
  int32_t frame = 0;
  int16_t angle = 0;
  float value[21] = {};
  uint8_t flag[21] = {};
  int16_t tilt = 0;
  float radius = 0;
  vector3d pos{0, 0, 0};
  vector3d aux[3] = {};
};

// One past state of the primitive, newest first.
struct TrailRecord {
  vector3d pos{0, 0, 0};
  vector3d corner[4] = {};
  float radius = 0;
  float scale = 0;
  float heading = 0;
  C3dMatrix matrix{};
  float alpha = 0;
  uint32_t argb = 0;
};

// Blocks of trail records, recycled like the primitives themselves, in a few capacities: most kinds keep
// one record, some a few or a dozen, the longest fifty. Take raises count to the block's capacity; Give
// takes that capacity back.
void* TakeTrailBlock(int& count);
void GiveTrailBlock(void* block, int count) noexcept;

// Blocks of texture slots for primitives with more slots than they hold in place: a few sizes are
// recycled, so slots asked for again land in a block given back by a primitive that ended. Take raises
// count to the block's capacity; Give takes that capacity back.
// A block holds count pointers.
void* TakeSlotBlock(size_t& count);
void GiveSlotBlock(void* block, size_t count) noexcept;

// A short table of frame keys held in place: the kinds key a few frames each, and a vector made an
// allocation per spawn. A table is set whole from a list, and a list longer than the table does not compile,
// so no key is ever dropped.
template <size_t N>
class KeyTable {
 public:
  using value_type = float;
  using iterator = const float*;
  using const_iterator = const float*;

  template <size_t M>
  KeyTable& operator=(const float (&keys)[M]) {
    static_assert(M <= N, "more keys than the table holds");
    std::copy_n(keys, M, m_keys);
    m_count = M;
    return *this;
  }
  size_t size() const { return m_count; }
  float operator[](size_t i) const { return m_keys[i]; }
  const float* begin() const { return m_keys; }
  const float* end() const { return m_keys + m_count; }
  friend bool operator==(const KeyTable& a, const std::vector<float>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  float m_keys[N] = {};
  size_t m_count = 0;
};

// The records of a trail, made on first use and only as far as they are used: most kinds keep none or one,
// and fifty records in every primitive made each one several kilobytes to clear, page in and free. Records
// not made yet read as fresh ones.
template <int N>
class TrailRecords {
 public:
  TrailRecords() = default;
  ~TrailRecords() { Free(); }
  TrailRecords(const TrailRecords& other) { *this = other; }
  TrailRecords& operator=(const TrailRecords& other) {
    if (this == &other) return *this;
    Free();
    if (!other.m_records) return *this;
    Make(other.m_made);
    std::uninitialized_copy_n(other.m_records, other.m_made, m_records);
    m_made = other.m_made;
    return *this;
  }
  TrailRecord& operator[](int index) {
    Make(index + 1);
    return m_records[static_cast<size_t>(index)];
  }
  const TrailRecord& operator[](int index) const {
    static const TrailRecord kFresh{};
    return index < m_made ? m_records[static_cast<size_t>(index)] : kFresh;
  }
  bool IsMade() const { return m_records != nullptr; }

 private:
  static_assert(std::is_trivially_destructible_v<TrailRecord>);
  // A block of room for count records at least, with the records below count made. A trail that grows
  // past its block moves to a larger one.
  void Make(int count) {
    if (!m_records || count > m_capacity) {
      int capacity = std::clamp(count, 1, N);
      auto* records = static_cast<TrailRecord*>(TakeTrailBlock(capacity));
      if (m_records) {
        std::uninitialized_copy_n(m_records, m_made, records);
        GiveTrailBlock(m_records, m_capacity);
      }
      m_records = records;
      m_capacity = capacity;
    }
    if (count <= m_made) return;
    std::uninitialized_default_construct_n(m_records + m_made, count - m_made);
    m_made = count;
  }
  void Free() {
    if (m_records) GiveTrailBlock(m_records, m_capacity);
    m_records = nullptr;
    m_capacity = m_made = 0;
  }
  TrailRecord* m_records = nullptr;
  int m_capacity = 0;
  int m_made = 0;
};

class CEffectPrimitive : public CRenderObject {
 public:
  // The kinds run from 0 to this id; 83 has no routine.
  static constexpr int kLastPrimId = 157;
  static constexpr int kMaxTrail = 50;
  // Triangle records one primitive may queue in one frame.
  static constexpr int kMaxTriangles = 512;
  // A "next" value that keeps the current one.
  static constexpr float kKeep = 0.0001f;

  CEffectPrimitive();
  ~CEffectPrimitive() override;
  // Primitives are made in recycled blocks: effects spawn and end them every frame.
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size) noexcept;
  // The spare blocks back to the heap.
  static void ReleaseSpareBlocks();

  // Binds the primitive to its effect; only CEffect::SpawnPrimitive calls it.
  void Init(CEffect* effect, int primId, float x, float y, float z);
  bool OnProcess() override;
  // AM_EFFECT_STOP forgets the effect; every other message is ignored.
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;
  void Render(const C3dMatrix& view) override;

  // One frame of alpha (key table, oscillation, fading with the effect) and
  // the colour rebuilt into m_argb.
  void UpdateAlpha();
  // False once a non-looping flip-book or sprite animation has ended.
  bool AdvanceTextureFrame();
  bool AdvanceSpriteFrame();
  void ResetTrail();
  void PushTrail();

  // The texture slots: the spawning code sizes them, then fills them by
  // name; each texture stays locked while the primitive holds it.
  void SetTextureSlots(int count);
  void LoadTexture(int slot, const char* name);
  // The texture of a slot; the default texture for an empty or missing slot.
  CTexture* GetTexture(int slot) const;

  // Triangle emitters: one quad (corners 1 to 4) as two triangles queued on
  // the renderer; count is the render call's record counter (nothing is
  // queued at kMaxTriangles - 2 or more).
  void EmitTriangle(int& count, int16_t alpha, const vector3d& c1, const vector3d& c2, const vector3d& c3,
                    const vector3d& c4, const C3dMatrix& view, int16_t blend, int8_t slot, uint8_t absolute,
                    int32_t red, int32_t green, int32_t blue, float vBottom, float vTop, float uLeft,
                    float uRight, uint8_t onTop);
  void EmitPresetTriangle(int& count, int32_t column, int16_t alpha, const vector3d& c1, const vector3d& c2,
                          const vector3d& c3, const vector3d& c4, const C3dMatrix& view, int8_t slot);
  // The same quad from its corners already projected (relative to the primitive's position): a strip of
  // quads projects each shared corner once.
  void EmitPresetProjected(int& count, int32_t column, int16_t alpha, const ScreenVertex& s1,
                           const ScreenVertex& s2, const ScreenVertex& s3, const ScreenVertex& s4,
                           int8_t slot);
  // A strip of such quads between two rows of projected corners: quad k (1 to points - 1) joins corners
  // k - 1 and k of both rows and reads strip column min(k, columns) - 1, as EmitPresetProjected with
  // s1 = bottom[k - 1], s2 = bottom[k], s3 = top[k] and s4 = top[k - 1].
  void EmitPresetBand(int& count, int16_t alpha, const ScreenVertex* bottom, const ScreenVertex* top,
                      int points, int columns, int8_t slot);
  void EmitRowTriangle(int& count, int32_t row, int16_t alpha, const vector3d& c1, const vector3d& c2,
                       const vector3d& c3, const vector3d& c4, const C3dMatrix& view, uint8_t blend,
                       int32_t red, int32_t green, int32_t blue);
  // Turns the four vectors about X by pitch, then about Y by yaw (whole degrees 0 to 360).
  static void RotateVectors(vector3d (&v)[4], int16_t yaw, int16_t pitch);

  // The packed colour of an alpha (its low byte) and the current components.
  uint32_t PackColor(float alpha) const;

  CEffect* m_ownerEffect = nullptr;  // not owned; cleared by AM_EFFECT_STOP
  int32_t m_isAlphaSpeedKey = 0;     // set by an effect's setup; no effect keys the alpha speed yet
  int32_t m_isAlphaKey = 0;
  int32_t m_isRadiusKey = 0;
  int32_t m_isFadingOut = 0;
  C3dMatrix m_matrix{};
  C3dMatrix m_matrix2{};
  uint32_t m_argb = 0xFFFFFFFFu;
  int32_t m_renderFlag = 1;
  int32_t m_heightFlipInterval = 0;
  int32_t m_primId = 0;
  int32_t m_changeInterval = 0;
  int32_t m_alphaKeyIndex = 0;
  uint32_t m_flags = 0;
  int32_t m_frame = 0;
  int32_t m_duration = 100;
  int32_t m_texFrameInterval = 4;
  int32_t m_moveStartFrame = -1;  // set by an effect's setup; no effect delays its particles' motion yet
  int32_t m_fadeOutFrame = -1;
  int32_t m_numTrail = 1;
  int32_t m_colorHoldCount = 0;
  int32_t m_changeFrame = -1;
  int32_t m_numTexture = 1;
  int32_t m_bounceSound = 0;
  int32_t m_colorHold = 0;
  int32_t m_red = 255, m_green = 255, m_blue = 255;
  int32_t m_redSpeed = 0, m_greenSpeed = 0, m_blueSpeed = 0;  // set by an effect's setup (none moves red yet)
  bool m_isLoop = true;
  // Frame keys of alpha (or of alpha speed or radius speed, by the flags above): the frame, the value and
  // the maximum of each key.
  static constexpr size_t kMaxAlphaKeys = 4;
  KeyTable<kMaxAlphaKeys> m_alphaKeyFrame;
  KeyTable<kMaxAlphaKeys> m_alphaKeyValue;
  KeyTable<kMaxAlphaKeys> m_alphaKeyMax;
  float m_arcAngle = 36.0f;
  vector3d m_rotAxis{0, 0, 0};
  float m_nextSpeed = kKeep, m_nextAccel = kKeep;
  vector3d m_nextVelocity{0, 0, 0}, m_nextAcceleration{0, 0, 0};
  float m_speed = 0, m_accel = 0;
  float m_nextWidthAccel = kKeep, m_nextWidthSpeed = kKeep, m_nextHeightSpeed = kKeep,
        m_nextHeightAccel = kKeep;
  float m_maxAlpha = 254.0f, m_minAlpha = 0;
  float m_texV0 = 0, m_texV1 = 1.0f;
  float m_fallSpeed = 0, m_fallAccel = 0;
  float m_outerRadius = 0, m_innerRadius = 0;
  float m_outerRadiusSpeed = 0, m_innerRadiusSpeed = 0, m_outerRadiusAccel = 0, m_innerRadiusAccel = 0;
  float m_heading = 0, m_pitch = 0, m_rotation = 0;
  float m_scale = 1.0f, m_scaleSpeed = 0, m_scaleAccel = 0;
  float m_alpha = 254.0f, m_alphaSpeed = 0;
  float m_fadeOutFactor = 1.0f;
  float m_headingSpeed = 0, m_pitchSpeed = 0, m_rotationSpeed = 0;
  float m_headingAccel = 0, m_pitchAccel = 0, m_rotationAccel = 0;
  float m_radius = 0, m_radiusSpeed = 0, m_radiusAccel = 0;
  float m_widthSize = 0, m_widthSpeed = 0, m_widthAccel = 0;
  float m_heightSize = 0, m_heightSpeed = 0, m_heightAccel = 0;
  float m_maxHeight = 100.0f;
  vector3d m_velocity{0, 0, 0};
  vector3d m_origin{0, 0, 0};
  vector3d m_offset{0, 0, 0};
  vector3d m_anchorOffset{0, 0, 0};
  vector3d m_wobble{0, 0, 0};
  vector3d m_acceleration{0, 0, 0};
  vector3d m_corner[4] = {};
  PrimElement m_element[4];
  TrailRecords<kMaxTrail> m_trail;

 private:
  // The current state into a trail record (its colour components aside).
  void StoreState(TrailRecord& record) const;
  // Fills one triangle record from three corners and queues it.
  void QueueTriangle(const vector3d& a, const vector3d& b, const vector3d& c, const C3dMatrix& view,
                     uint32_t color, const float (&uv)[6], CTexture* texture, uint32_t destBlend, bool onTop);

  // A few slots are held in place: most kinds take one or two. More take a recycled block, which the
  // primitive keeps until it ends, so a primitive that sizes its slots again allocates nothing.
  class TextureSlots {
   public:
    TextureSlots() = default;
    ~TextureSlots() {
      if (m_more) GiveSlotBlock(m_more, m_capacity);
    }
    TextureSlots(const TextureSlots&) = delete;
    TextureSlots& operator=(const TextureSlots&) = delete;

    size_t size() const { return m_count; }
    CTexture** begin() { return Data(); }
    CTexture** end() { return Data() + m_count; }
    CTexture*& operator[](size_t i) { return Data()[i]; }
    CTexture* operator[](size_t i) const { return m_more ? m_more[i] : m_inline[i]; }
    // Entries below n kept, new ones null.
    void resize(size_t n) {
      if (n > m_capacity) {
        size_t capacity = n;
        auto** more = static_cast<CTexture**>(TakeSlotBlock(capacity));
        std::copy_n(Data(), m_count, more);
        if (m_more) GiveSlotBlock(m_more, m_capacity);
        m_more = more;
        m_capacity = capacity;
      }
      if (n > m_count) std::fill(Data() + m_count, Data() + n, nullptr);
      m_count = n;
    }

   private:
    static constexpr size_t kInline = 4;
    CTexture** Data() { return m_more ? m_more : m_inline; }
    CTexture* m_inline[kInline] = {};
    CTexture** m_more = nullptr;
    size_t m_capacity = kInline;
    size_t m_count = 0;
  };
  TextureSlots m_texture;  // locked entries; null slots draw the default texture
};

// The primitive that setup code has just spawned and is filling in.
extern CEffectPrimitive* g_newEffectPrim;
