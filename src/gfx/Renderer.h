// Renderer: render lists, primitive pools, the frame flush, projection and frame capture.
#pragma once

#include "gfx/3dMatrix.h"
#include "platform/GpuDevice.h"
#include "platform/Prefault.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

class CTexture;
class CBitmapRes;
class CSpriteCache;
struct SprImage;
struct SpriteUV;

// A pre-transformed vertex (32 bytes).
struct ScreenVertex {
  float x, y, z;  // pixels, depth 0 near .. 1 far
  float oow;      // 1 / view depth
  uint32_t color;
  uint32_t specular;  // alpha = fog factor (255 none)
  float tu, tv;
};
static_assert(sizeof(ScreenVertex) == 32);

// A ground vertex with light-map coordinates (40 bytes).
struct GroundVertex {
  float x, y, z, oow;
  uint32_t color, specular;
  float tu, tv;
  float tu2, tv2;
};
static_assert(sizeof(GroundVertex) == 40);

struct RenderPrim {
  ScreenVertex* verts = nullptr;
  int numVerts = 0;
  CTexture* texture = nullptr;
  uint16_t* indices = nullptr;
  int numIndices = 0;  // 0: not indexed, which is every primitive the client queues today
  uint32_t srcBlend = plat::kBlendSrcAlpha;
  uint32_t destBlend = plat::kBlendInvSrcAlpha;
  uint32_t blendKind = 0;
  int primType = plat::kPrimTriangleList;

  void SetVertexPos(int index, const ScreenVertex& pos) {
    verts[index].x = pos.x, verts[index].y = pos.y, verts[index].z = pos.z, verts[index].oow = pos.oow;
  }
};

// A quad record: its vertices are its own four, drawn as a strip.
struct RenderQuad : RenderPrim {
  ScreenVertex quad[4];
  RenderQuad();
  RenderQuad(const RenderQuad&) = delete;
  RenderQuad& operator=(const RenderQuad&) = delete;
  // Fills the four corners in strip order with one colour and uv rectangle.
  void SetQuad(float left, float top, float right, float bottom, float z, float oow, uint32_t color, float u0,
               float v0, float u1, float v1);
};

struct GroundPrim {
  GroundVertex* verts = nullptr;
  int numVerts = 4;
  uint16_t* indices = nullptr;
  int numIndices = 0;  // 0: not indexed, which is every ground primitive today
  CTexture* texture = nullptr;
  CTexture* lightmap = nullptr;
  int primType = plat::kPrimTriangleStrip;
  GroundVertex quad[4];
  GroundPrim();
  GroundPrim(const GroundPrim&) = delete;
  GroundPrim& operator=(const GroundPrim&) = delete;
};

// A triangle list that owns its vertices, kept by callers across frames.
class CTriBuffer : public RenderPrim {
 public:
  CTriBuffer() = default;
  ~CTriBuffer() { Free(); }
  CTriBuffer(const CTriBuffer&) = delete;
  CTriBuffer& operator=(const CTriBuffer&) = delete;
  void Alloc(int triangles);
  void Free();

 private:
  std::unique_ptr<ScreenVertex[]> m_storage;
};

// An effect triangle: three vertices, a texture and a blend pair (used
// where the renderer flags ask for the record's own blending).
struct RenderTriangle {
  ScreenVertex v[3];
  CTexture* texture = nullptr;
  uint32_t srcBlend = plat::kBlendSrcAlpha;
  uint32_t destBlend = plat::kBlendInvSrcAlpha;
};

// The corners of one queued triangle. They lie back to back in their pool, so the triangles queued one after
// another with one texture and blending are one vertex array, drawn by one record.
struct TriangleCorners {
  ScreenVertex v[3];
};

// Records of one kind taken in order during a frame and all handed back at once when the lists are cleared.
// They live in chunks that stay for the next frames, so a frame no larger than an earlier one allocates
// nothing, and a record keeps its address while more are taken. A record is made the first time it is
// taken and then reused as the last frame left it. A pool that runs out doubles its chunks, up to
// kMaxGrowth chunks at a time, so a frame that outgrows the ones before allocates a few times rather than
// once per chunk; new chunks are mapped in at once, and the cap keeps a large pool from holding up to twice
// the memory it needs.
template <class T>
class RecordPool {
 public:
  static constexpr size_t kChunk = 1024;
  static constexpr size_t kMaxGrowth = 32;
  static_assert(std::is_trivially_destructible_v<T>);

  RecordPool() = default;
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;

  T* Take() {
    if (m_used == m_made) {
      if (m_made == Capacity()) Grow(std::clamp<size_t>(m_chunks.size(), 1, kMaxGrowth));
      ::new (Slot(m_made)) T();
      ++m_made;
    }
    return Slot(m_used++);
  }
  T& operator[](size_t index) { return *Slot(index); }
  const T& operator[](size_t index) const { return *Slot(index); }
  size_t Used() const { return m_used; }
  size_t Capacity() const { return m_chunks.size() * kChunk; }
  // Takes up to n records that lie one after another (fewer where a chunk ends, never none); *taken tells
  // how many.
  T* TakeRun(size_t n, size_t* taken) {
    n = std::max<size_t>(n, 1);
    const size_t room = std::min(n, kChunk - m_used % kChunk);
    if (m_made - m_used >= room) {  // all made by an earlier frame: no record to make or chunk to add
      T* first = Slot(m_used);
      m_used += room;
      *taken = room;
      return first;
    }
    return TakeRunMaking(n, taken);
  }
  void Clear() { m_used = 0; }
  void Reserve(size_t count) {
    if (Capacity() < count) Grow((count - Capacity() + kChunk - 1) / kChunk);
  }
  // Frees the chunks beyond those holding the records in use or `keep` records.
  void Trim(size_t keep) {
    const size_t chunks = (std::max(keep, m_used) + kChunk - 1) / kChunk;
    if (chunks >= m_chunks.size()) return;
    m_chunks.resize(chunks);
    m_chunks.shrink_to_fit();
    m_made = std::min(m_made, Capacity());
  }

 private:
  struct FreeChunk {
    void operator()(T* chunk) const { ::operator delete (chunk, std::align_val_t{alignof(T)}); }
  };
  T* Slot(size_t index) const { return m_chunks[index / kChunk].get() + index % kChunk; }
  // TakeRun where records are still to be made (n at least 1).
  T* TakeRunMaking(size_t n, size_t* taken) {
    T* first = Take();
    const size_t room = std::min(n, kChunk - (m_used - 1) % kChunk);
    for (size_t i = 1; i < room; ++i) Take();
    *taken = room;
    return first;
  }
  void Grow(size_t chunks) {
    m_chunks.reserve(m_chunks.size() + chunks);
    for (size_t i = 0; i < chunks; ++i) {
      m_chunks.emplace_back(
          static_cast<T*>(::operator new (sizeof(T) * kChunk, std::align_val_t{alignof(T)})));
      plat::PrefaultMemory(m_chunks.back().get(), sizeof(T) * kChunk);
    }
  }

  std::vector<std::unique_ptr<T, FreeChunk>> m_chunks;
  size_t m_used = 0;
  size_t m_made = 0;  // records made so far: those below it hold what their last user left
};

// Flag bits of CRenderer::AddPrimitive.
constexpr uint32_t kPrimBlended = 0x001;
constexpr uint32_t kPrimAdditive = 0x002;
constexpr uint32_t kPrimCustomBlend = 0x004;
constexpr uint32_t kPrimDepthWrite = 0x100;
constexpr uint32_t kPrim2D = 0x200;
constexpr uint32_t kPrimGroundPage = 0x800;
constexpr uint32_t kPrimLightMapPass = 0x1000;

// Projection constants.
constexpr float kNearPlane = 10.0f;
constexpr float kFarPlane = 1500.0f;

extern uint32_t g_fogColor;
extern float g_fogDensity;
extern float g_fogStart;
extern float g_fogEnd;
extern uint32_t g_fogMode;
// How far a standing (tan) or lying (cot) sprite leans back in depth per pixel of its height: 0.16 over the
// height scale when the screen size is set; the view follows its camera with them every update.
extern float g_depthSlopeTan;
extern float g_depthSlopeCot;
extern uint8_t g_isLightMap;
// The screen distortion: cycles left (0 = off), kind (0 row repeat, 1 row jitter, 2 wave) and phase. Actor
// and effect code start it through these; none does yet, so it stays off.
extern int32_t g_screenEffectCount;
extern uint8_t g_screenEffectKind;
extern int16_t g_screenEffectPhase;
// The session's effect option, linked at start-up; the distortion overlay
// runs only while it is set (never while unlinked).
extern const int32_t* g_screenEffectOption;
// The team-score overlay of the head-up overlays (set by the shell; null:
// none). Queues its pictures for the next frame.
extern void (*g_hudTeamScores)(int width);

// The specular word carrying the fog factor of a vertex at 1/z.
uint32_t FogAlpha(float oow);
// The depth-buffer z of a vertex at 1/z.
float RhwToZ(float oow);

struct ImageRect {
  int left, top, right, bottom;
};
// Queues a textured rectangle on the 2D list, turned by whole degrees about
// its centre; uv fractions refer to the image inside the texture.
void QueueImage(const ImageRect& rect, int angle, float oow, uint32_t color, CTexture* texture, float uLeft,
                float vTop, float uRight, float vBottom);

class CRenderer {
 public:
  CRenderer();
  ~CRenderer();
  CRenderer(const CRenderer&) = delete;
  CRenderer& operator=(const CRenderer&) = delete;

  void SetSize(int width, int height);

  RenderPrim* AllocTriList() {
    RenderPrim* p = m_triPool.Take();
    p->numIndices = 0;
    return p;
  }
  RenderQuad* AllocQuad() { return m_quadPool.Take(); }
  // The triangles and quads queued this frame, in order (for tests and measurements).
  size_t GetTriangleCount() const { return m_triangleCorners.Used(); }
  RenderTriangle GetTriangle(size_t index) const;
  size_t GetQuadCount() const { return m_quadPool.Used(); }
  const RenderQuad& GetQuad(size_t index) const { return m_quadPool[index]; }
  GroundPrim* AllocGroundQuad() { return m_groundPool.Take(); }
  ScreenVertex* AllocVertices(int n);
  void AddPrimitive(RenderPrim* prim, uint32_t flags);
  // Queues a copy of the triangle on the list of the flags (those of AddPrimitive).
  void AddTriangle(const RenderTriangle& tri, uint32_t flags);
  // Queues count triangles with one texture, blending and flags on the list of the flags, as AddTriangle
  // queues each, without the copy: fill(i, v) writes the three corners v of triangle i in place. They are
  // taken from the pool in runs that lie one after another, and each run is matched against the current
  // record once.
  template <class Fill>
  void QueueTriangles(int count, CTexture* texture, uint32_t srcBlend, uint32_t destBlend, uint32_t flags,
                      Fill&& fill) {
    for (int i = 0; i < count;) {
      size_t taken = 0;
      TriangleCorners* t = m_triangleCorners.TakeRun(static_cast<size_t>(count - i), &taken);
      for (size_t j = 0; j < taken; ++j) fill(i + static_cast<int>(j), t[j].v);
      if (!JoinPlainRun(t, taken, texture, srcBlend, destBlend, flags))
        QueueTakenRun(t, taken, texture, srcBlend, destBlend, flags);
      i += static_cast<int>(taken);
    }
  }
  void AddGroundPrimitive(GroundPrim* prim, int list);

  void Clear();
  void ClearEx(bool colour);
  bool DrawScene();
  void FlushRenderLists();
  void ClearRenderLists();
  // Gives back what the pools and lists grew beyond their starting sizes and do not hold now (when a map
  // goes); a frame later takes only what it needs again.
  void ReleaseSpareMemory();
  void Flip(bool wait);
  void SetTexture(CTexture* texture);
  void SetTexture2(CTexture* texture);
  void SetBlendKind(uint32_t kind);
  void SetFog(bool on);
  void SetupFog();
  void SetLight(const vector3d& dir, float dr, float dg, float db, float ar, float ag, float ab);
  void SaveBackBuffer();
  void RestoreBackBuffer();

  // Projection and picking.
  void ProjectPoint(const vector3d& p, const C3dMatrix& m, ScreenVertex* out) const {
    Project(p.x, p.y, p.z, m, out->x, out->y, out->z, out->oow);
  }
  // The points (xs[i], ys[i], zs[i]) + at, i below n, each projected as ProjectPoint projects it; the rest of
  // each vertex is left as it is. Given coordinate by coordinate, the points are projected side by side.
  void ProjectPoints(const float* xs, const float* ys, const float* zs, int n, const vector3d& at,
                     const C3dMatrix& m, ScreenVertex* out) const;
  // The four points p[0] to p[3], each projected as ProjectPoint projects it, side by side: the corners of a
  // quad.
  void ProjectFour(const vector3d (&p)[4], const C3dMatrix& m, ScreenVertex (&out)[4]) const;
  void ProjectVertex(const vector3d& p, const C3dMatrix& m, float* x, float* y, float* oow) const;
  float GetScreenScale(float v) const { return v * m_focalX * 0.14285715f; }
  float GetXScale() const { return m_xScale; }
  float GetYScale() const { return m_yScale; }
  void GetPickRay(float sx, float sy, const vector3d& origin, const C3dMatrix& m, ray3d* ray) const;

  // Frame capture: 1 on success, 0 on failure. Paths are program paths.
  int SaveScreenShotBmp(const char* path, const CBitmapRes* stamp);
  int SaveScreenShotJpg(const char* path, const CBitmapRes* stamp);
  void DrawHudOverlays();

  // The sprite-texture cache: the page holding the (image, palette) pair,
  // or null; Add puts it into a cell without looking for it first.
  CTexture* FindSpriteTexture(const SprImage* image, const uint32_t* palette, SpriteUV* uv);
  CTexture* AddSpriteTexture(const SprImage* image, const uint32_t* palette, SpriteUV* uv);
  // Gives back pages idle for 15000 ms; returns that time limit.
  uint32_t PurgeSpriteCache();
  void ClearSpriteCache();
  CSpriteCache& GetSpriteCache() { return *m_spriteCache; }

  // Draw calls and binds of the last flush (for measurements).
  const plat::GpuStats& GetStats() const;

  float m_focalX = 0, m_focalY = 0, m_aspect = 0;
  float m_xScale = 0, m_yScale = 0;
  int m_centerX = 0, m_centerY = 0;
  int m_width = 0, m_height = 0;
  int m_halfWidth = 0, m_halfHeight = 0;
  uint32_t m_frameCounter = 0;
  uint32_t m_fogOn = 0, m_fogDirty = 0, m_vertexFog = 0;
  CTexture* m_curTexture0 = nullptr;
  CTexture* m_curTexture1 = nullptr;
  uint32_t m_clearColor = 0xFF000000u;

 private:
  // A depth-sorted entry; equal depths keep the order they were queued in. An entry of one triangle draws
  // its three corners with the texture of its record; others draw the record's own vertices.
  struct Keyed {
    float key;
    uint32_t order;
    RenderPrim* prim;
    const ScreenVertex* triangle;
  };
  static void Queue(std::vector<Keyed>& list, float key, RenderPrim* prim,
                    const ScreenVertex* triangle = nullptr) {
    list.push_back({key, static_cast<uint32_t>(list.size()), prim, triangle});
  }
  // The record that draws a run of triangles: the first triangle of each run and its record, in order.
  struct TriangleRun {
    size_t first;
    RenderPrim* prim;
  };
  void FogCorners(ScreenVertex* v);
  // The screen position, depth and reciprocal depth of a point: the one projection of ProjectPoint and
  // ProjectPoints.
  void Project(float px, float py, float pz, const C3dMatrix& m, float& x, float& y, float& z,
               float& oow) const {
    const float vx = px * m.m11 + py * m.m21 + pz * m.m31 + m.m41;
    const float vy = px * m.m12 + py * m.m22 + pz * m.m32 + m.m42;
    const float zv = px * m.m13 + py * m.m23 + pz * m.m33 + m.m43;
    const float w = 1.0f / zv;
    oow = w;
    x = vx * w * m_focalX + static_cast<float>(m_halfWidth);
    y = vy * m_focalY * w + static_cast<float>(m_halfHeight);
    z = kFarPlane / (kFarPlane - kNearPlane) * (1.0f / w - kNearPlane) * w;
  }
  // Gives the triangle taken as the index-th of the frame a record of its own at the end of the list of the
  // flags.
  void StartTriangleRun(ScreenVertex* v, size_t index, CTexture* texture, uint32_t srcBlend,
                        uint32_t destBlend, uint32_t flags);
  // The common case of queueing, in line: the n triangles just taken follow the last run's in the pool, have
  // its state and need no fog, and the run is still the last record of its plain list, so they join it.
  // False, with nothing done, otherwise.
  bool JoinPlainRun(const TriangleCorners* t, size_t n, const CTexture* texture, uint32_t srcBlend,
                    uint32_t destBlend, uint32_t flags) {
    RenderPrim* run = m_runPrim;
    if (!run || m_runKeyed || m_vertexFog || m_lastRunFlags != flags || run->texture != texture ||
        run->srcBlend != srcBlend || run->destBlend != destBlend || run->verts + run->numVerts != t[0].v ||
        m_runPlain->empty() || m_runPlain->back() != run)
      return false;
    run->numVerts += static_cast<int>(3 * n);
    return true;
  }
  // Queues the n triangles just taken in one run of the pool.
  void QueueTakenRun(TriangleCorners* t, size_t n, CTexture* texture, uint32_t srcBlend, uint32_t destBlend,
                     uint32_t flags);
  // The depth key of a triangle on the current keyed list.
  float RunKey(const ScreenVertex* v) const {
    return m_runMeanKey ? v[1].oow + (v[0].oow - v[1].oow) * 0.5f : v[0].oow;
  }
  void Draw(const RenderPrim* prim);
  void DrawList(std::vector<RenderPrim*>& list, bool sort);
  void DrawKeyed(std::vector<Keyed>& list);
  void DrawGround(GroundPrim* prim);
  void ApplyAgeMark();
  void ApplyDistortion();

  plat::GpuState m_rs;  // the states the next draw is made with
  std::vector<RenderPrim*> m_opaque, m_groundPage, m_lightMapPass, m_custom, m_alpha2D;
  std::vector<Keyed> m_alphaDepth, m_alpha, m_additiveDepth, m_additive, m_additive2D;
  std::vector<GroundPrim*> m_ground, m_ground2;
  RecordPool<RenderPrim> m_triPool;
  RecordPool<RenderQuad> m_quadPool;
  RecordPool<GroundPrim> m_groundPool;
  RecordPool<TriangleCorners> m_triangleCorners;
  std::vector<TriangleRun> m_triangleRuns;
  uint32_t m_lastRunFlags = 0;  // the flags the last run was queued with
  // The last run's record and the list its flags chose (one of the two), kept so that a triangle joining
  // the run does not decide them again; no record while no run was started since the lists were cleared.
  RenderPrim* m_runPrim = nullptr;
  std::vector<RenderPrim*>* m_runPlain = nullptr;
  std::vector<Keyed>* m_runKeyed = nullptr;
  bool m_runMeanKey = true;
  std::unique_ptr<ScreenVertex[]> m_vertexPool;
  size_t m_vertexCount = 0, m_vertexCapacity = 0;
  std::unique_ptr<CSpriteCache> m_spriteCache;
  uint8_t m_ageState = 0;
  int m_ageAlpha = 0;
};

extern CRenderer* g_renderer;
