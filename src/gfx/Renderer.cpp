// Renderer: render lists, primitive pools, the frame flush, projection and frame capture.
#include "gfx/Renderer.h"

#include "app/ErrorMsg.h"
#include "gfx/3dDevice.h"
#include "gfx/SpriteCache.h"
#include "gfx/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// Collects a frame's primitives, draws them in a fixed pass order and projects points to the
// screen. Callers take records from per-frame pools, fill them and queue them with flags; the
// flags choose a list, and for depth-sorted lists a key of 1/z is stored with the entry. DrawScene
// then walks the lists, changing one shared render state between passes, and hands the records
// back to the pools. The lists hold pointers, so a queued record must stay alive until the frame
// is drawn or the lists are cleared. Fog factors are written into vertices as they are queued, so
// SetFog has to run before queueing.
CRenderer* g_renderer = nullptr;
uint32_t g_fogColor = 0;
float g_fogDensity = 0;
float g_fogStart = 0;
float g_fogEnd = 0;
uint32_t g_fogMode = 0;
float g_depthSlopeTan = 0.16f;
float g_depthSlopeCot = 0.16f;
uint8_t g_isLightMap = 1;

namespace {

// Counts of records, which the pools round up to whole chunks of 1024: the 512 quads asked for
// still get 1024, the 4096 ground records exactly four chunks. ReleaseSpareMemory shrinks back to
// the same sizes.
constexpr size_t kTriPoolStart = 1024;
constexpr size_t kQuadPoolStart = 512;
constexpr size_t kGroundPoolStart = 4096;
constexpr size_t kVertexPoolStart = 10240;
constexpr size_t kListReserve = 1000;
// Locked page textures the sprite cache recycles for the renderer's life.
constexpr int kSpriteBasePages = 50;
// Fog factor 255 with black specular colour, the same word FogAlpha gives at the near plane, so a
// vertex nobody fogs draws unfogged.
constexpr uint32_t kNoFog = 0xFF000000u;

void InitVertex(ScreenVertex& v) {
  std::memset(&v, 0, sizeof v);
  v.specular = kNoFog;
}

void SetStage(plat::GpuStage& s, uint8_t colorOp, uint8_t colorArg1, uint8_t colorArg2, uint8_t alphaOp,
              uint8_t alphaArg1, uint8_t alphaArg2) {
  s.colorOp = colorOp, s.colorArg1 = colorArg1, s.colorArg2 = colorArg2;
  s.alphaOp = alphaOp, s.alphaArg1 = alphaArg1, s.alphaArg2 = alphaArg2;
}

// A record without vertices gets key 0, which sorts it as the farthest; the draw then skips it.
float KeyOfFirst(const RenderPrim* p) { return p->verts && p->numVerts > 0 ? p->verts[0].oow : 0.0f; }

// Mean 1/z of vertices 0 and 1, computed as b + (a - b) * 0.5.
float KeyOfMean(const RenderPrim* p) {
  if (!p->verts || p->numVerts <= 0) return 0.0f;
  if (p->numVerts < 2) return p->verts[0].oow;
  float a = p->verts[0].oow, b = p->verts[1].oow;
  // With 1/z of 0.02 and 0.04 this gives 0.04 + (0.02 - 0.04) * 0.5 = 0.03. RunKey in the header
  // uses the same form, so a record and a loose triangle with equal corners get equal keys.
  return b + (a - b) * 0.5f;
}

}  // namespace

// Turns 1/z back into view depth, scales it to 0 at the near plane and 1 at the far plane, then
// stretches it over the fog range. With start and end equal the stretch is skipped to avoid
// dividing by zero, and the fog runs over the whole depth range: depth 755 gives 745 / 1490 = 0.5,
// so (1 - 0.5) * 255 is cut to 127 and the word is 0x7F000000.
uint32_t FogAlpha(float oow) {
  float d = (1.0f / oow - kNearPlane) / (kFarPlane - kNearPlane);
  if (g_fogEnd - g_fogStart != 0) d = (d - g_fogStart) / (g_fogEnd - g_fogStart);
  if (!(d >= 0)) d = 0;  // also catches a division that gave no number
  if (d > 1) d = 1;
  return static_cast<uint32_t>((1 - d) * 255) << 24;
}

// Depth 10 gives 0 and depth 1500 gives 1, while depth 20 already gives about 0.503: most of the
// range is spent close to the viewer. Project computes z by the same formula, so flat sprites
// placed with this compare correctly against projected geometry.
float RhwToZ(float oow) { return kFarPlane / (kFarPlane - kNearPlane) * (1.0f / oow - kNearPlane) * oow; }

// Runs once per pool slot, not once per frame: a reused quad keeps its last contents, so a caller
// must set whatever it relies on. verts points into the object itself, which is why the record
// can't be copied.
RenderQuad::RenderQuad() {
  verts = quad;
  numVerts = 4;
  primType = plat::kPrimTriangleStrip;
  for (auto& v : quad) InitVertex(v);
}

void RenderQuad::SetQuad(float left, float top, float right, float bottom, float z, float oow, uint32_t color,
                         float u0, float v0, float u1, float v1) {
  // Strip order is top left, top right, bottom left, bottom right, so the two triangles share the
  // edge between corners 1 and 2.
  const float xs[4] = {left, right, left, right}, ys[4] = {top, top, bottom, bottom};
  const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    ScreenVertex& v = quad[i];
    v.x = xs[i], v.y = ys[i], v.z = z, v.oow = oow;
    v.color = color;
    v.specular = 0xFFFFFFFFu;
    v.tu = us[i], v.tv = vs[i];
  }
}

GroundPrim::GroundPrim() {
  verts = quad;
  for (auto& v : quad) {
    std::memset(&v, 0, sizeof v);
    v.specular = kNoFog;
  }
}

// Drops the old vertices before making new ones and leaves numVerts at 0, so the buffer draws
// nothing until the caller sets the count. Zero or a negative number of triangles leaves it empty.
void CTriBuffer::Alloc(int triangles) {
  Free();
  if (triangles <= 0) return;
  m_storage.reset(new ScreenVertex[static_cast<size_t>(triangles) * 3]);
  for (int i = 0; i < triangles * 3; ++i) InitVertex(m_storage[i]);
  verts = m_storage.get();
}

// Clearing verts and numVerts makes a buffer that is still queued harmless to draw, since Draw
// skips a record with neither. The buffer object itself must still outlive the queue entry.
void CTriBuffer::Free() {
  m_storage.reset();
  verts = nullptr;
  numVerts = 0;
}

CRenderer::CRenderer() : m_spriteCache(std::make_unique<CSpriteCache>()) {
  m_spriteCache->MakeBasePages(kSpriteBasePages);
  for (auto* l : {&m_opaque, &m_groundPage, &m_lightMapPass, &m_custom, &m_alpha2D}) l->reserve(kListReserve);
  for (auto* l : {&m_alphaDepth, &m_alpha, &m_additiveDepth, &m_additive, &m_additive2D})
    l->reserve(kListReserve);
  m_ground.reserve(kListReserve);
  m_ground2.reserve(kListReserve);
  m_triangleRuns.reserve(kListReserve);
  m_triPool.Reserve(kTriPoolStart);
  m_quadPool.Reserve(kQuadPoolStart);
  m_groundPool.Reserve(kGroundPoolStart);
  m_vertexCapacity = kVertexPoolStart;
  m_vertexPool.reset(new ScreenVertex[m_vertexCapacity]);
  // The fixed states the device starts with.
  SetStage(m_rs.stage[0], plat::kTopModulate, plat::kTaTexture, plat::kTaDiffuse, plat::kTopModulate,
           plat::kTaTexture, plat::kTaDiffuse);
  SetStage(m_rs.stage[1], plat::kTopModulateAlphaAddColor, plat::kTaTexture, plat::kTaCurrent,
           plat::kTopDisable, plat::kTaTexture, plat::kTaCurrent);
  m_rs.stage[1].texCoordIndex = 1;
  m_rs.alphaRef = 240;
  m_rs.zEnable = m_rs.zWrite = 1;
}

// Defined here because the header only forward-declares CSpriteCache, and the unique_ptr needs the
// complete type to delete it.
CRenderer::~CRenderer() = default;

CTexture* CRenderer::FindSpriteTexture(const SprImage* image, const uint32_t* palette, SpriteUV* uv) {
  return m_spriteCache->Find(image, palette, uv);
}
CTexture* CRenderer::AddSpriteTexture(const SprImage* image, const uint32_t* palette, SpriteUV* uv) {
  return m_spriteCache->Add(image, palette, uv);
}
uint32_t CRenderer::PurgeSpriteCache() { return m_spriteCache->Purge(); }
void CRenderer::ClearSpriteCache() { m_spriteCache->Clear(); }

void CRenderer::SetSize(int width, int height) {
  m_width = width;
  m_height = height;
  // Integer halves: an odd width of 801 centres on 400. Projection adds these halves to every
  // point.
  m_halfWidth = m_centerX = width / 2;
  m_halfHeight = m_centerY = height / 2;
  // Height over width, so multiplying it into the horizontal focal length cancels the width; a
  // zero width takes 1 rather than dividing by zero.
  m_aspect = width ? static_cast<float>(height) / static_cast<float>(width) : 1.0f;
  // Tangent of 7.5 degrees, half of a 15 degree vertical field of view. At 800 by 600 both focal
  // lengths come to about 300 / 0.13165 = 2279 pixels, so a unit is as wide as it is high on
  // screen.
  const float t = std::tan(3.141592f * 15 / 360);
  m_focalX = static_cast<float>(width / 2) / t * m_aspect;
  m_focalY = static_cast<float>(height / 2) / t;
  // The factors are 1/640 and 1/480, so a 640 by 480 screen has scale 1 and 800 by 600 has 1.25
  // both ways.
  m_xScale = width * 0.0015625f;
  m_yScale = height * 0.0020833334f;
  // A screen 600 high gives 0.16 / 1.25 = 0.128 per pixel; a zero height gives 0 instead of a
  // division by zero.
  g_depthSlopeTan = g_depthSlopeCot = m_yScale != 0 ? 0.16f / m_yScale : 0.0f;
}

// Hands out n cleared vertices from one contiguous array that is emptied with the render lists.
// When the array is too small it is replaced by a larger one, so a pointer kept from an earlier
// call may go stale; only the verts of triangle records taken this frame are moved along. Store
// the pointer in the record before asking for more.
ScreenVertex* CRenderer::AllocVertices(int n) {
  if (n <= 0) n = 0;
  const size_t need = m_vertexCount + static_cast<size_t>(n);
  if (need > m_vertexCapacity) {
    // Capacity doubles until the request fits: needing 10241 vertices takes 10240 to 20480.
    size_t cap = m_vertexCapacity ? m_vertexCapacity : kVertexPoolStart;
    while (cap < need) cap *= 2;
    std::unique_ptr<ScreenVertex[]> grown(new ScreenVertex[cap]);
    std::memcpy(grown.get(), m_vertexPool.get(), m_vertexCount * sizeof(ScreenVertex));
    // Records taken this frame that point into the old storage follow it.
    const ScreenVertex* oldBegin = m_vertexPool.get();
    const ScreenVertex* oldEnd = oldBegin + m_vertexCapacity;
    // Must run before the move below, which frees the old array the offsets are measured from.
    // Quads, ground records and queued triangle corners keep their vertices elsewhere, and the
    // range test leaves records that point outside this array alone.
    for (size_t i = 0; i < m_triPool.Used(); ++i) {
      RenderPrim& p = m_triPool[i];
      if (p.verts >= oldBegin && p.verts < oldEnd) p.verts = grown.get() + (p.verts - oldBegin);
    }
    m_vertexPool = std::move(grown);
    m_vertexCapacity = cap;
  }
  ScreenVertex* out = m_vertexPool.get() + m_vertexCount;
  for (int i = 0; i < n; ++i) InitVertex(out[i]);
  // Raised only now because the growth above copies exactly the vertices counted before this
  // request.
  m_vertexCount = need;
  return out;
}

// Routes a record to a list by testing flags in a fixed priority: unblended first, then custom
// blending, depth write, 2D and last plain blending. Flags 0x103 (blended, additive, depth write)
// end on m_additiveDepth. Fog and the depth key are taken from the vertices now, so moving
// vertices after queueing changes what is drawn but neither its fog nor its sort position.
// StartTriangleRun repeats this routing and must be changed with it.
void CRenderer::AddPrimitive(RenderPrim* p, uint32_t flags) {
  if (!p) return;
  if (m_vertexFog && p->verts)
    for (int i = 0; i < p->numVerts; ++i) p->verts[i].specular = FogAlpha(p->verts[i].oow);
  if (!(flags & kPrimBlended)) {
    if (flags & kPrimGroundPage)
      m_groundPage.push_back(p);
    else if (flags & kPrimLightMapPass)
      m_lightMapPass.push_back(p);
    else
      m_opaque.push_back(p);
  } else if (flags & kPrimCustomBlend) {
    m_custom.push_back(p);
  } else if (flags & kPrimDepthWrite) {
    Queue(flags & kPrimAdditive ? m_additiveDepth : m_alphaDepth, KeyOfMean(p), p);
  } else if (flags & kPrim2D) {
    if (flags & kPrimAdditive)
      Queue(m_additive2D, KeyOfMean(p), p);
    else
      m_alpha2D.push_back(p);
  } else if (flags & kPrimAdditive) {
    Queue(m_additive, KeyOfMean(p), p);
  } else {
    Queue(m_alpha, KeyOfFirst(p), p);
  }
}

// The list and sort key are those AddPrimitive gives a record of three vertices. A triangle that follows one
// of the same flags, texture and blending shares its record: on a list drawn in order (or by texture) the
// record grows over the corners that lie right after its own; on a depth-sorted list each triangle keeps its
// own entry, sorted by its own key, and draws with the shared record's texture.
void CRenderer::AddTriangle(const RenderTriangle& tri, uint32_t flags) {
  QueueTriangles(1, tri.texture, tri.srcBlend, tri.destBlend, flags,
                 [&tri](int, ScreenVertex* v) { std::copy(std::begin(tri.v), std::end(tri.v), v); });
}

void CRenderer::FogCorners(ScreenVertex* v) {
  for (int i = 0; i < 3; ++i) v[i].specular = FogAlpha(v[i].oow);
}

// Takes the triangles JoinPlainRun declined: a first run, a change of state, a depth-sorted list,
// or any triangles while vertex fog is on, since their corners need the fog word first.
void CRenderer::QueueTakenRun(TriangleCorners* t, size_t n, CTexture* texture, uint32_t srcBlend,
                              uint32_t destBlend, uint32_t flags) {
  if (m_vertexFog)
    for (size_t j = 0; j < n; ++j) FogCorners(t[j].v);
  RenderPrim* run = m_runPrim;
  size_t j = 0;
  const bool same = run && m_lastRunFlags == flags && run->texture == texture && run->srcBlend == srcBlend &&
                    run->destBlend == destBlend;
  // A plain record may grow only if it is still last on its list, or the new triangles would be
  // drawn ahead of records queued in between, and only if its corners end exactly where the new
  // ones begin, which fails where a pool chunk ends. A keyed record has neither limit because each
  // triangle has its own entry.
  if (!same || (!m_runKeyed &&
                (m_runPlain->empty() || m_runPlain->back() != run || run->verts + run->numVerts != t[0].v))) {
    // The corners are already taken, so the first one's index is the used count less n: 10 used
    // after taking 4 gives index 6. The new run holds that first triangle itself, hence j becomes
    // 1.
    StartTriangleRun(t[0].v, m_triangleCorners.Used() - n, texture, srcBlend, destBlend, flags);
    run = m_runPrim;
    j = 1;
  }
  if (m_runKeyed) {
    for (; j < n; ++j) Queue(*m_runKeyed, RunKey(t[j].v), run, t[j].v);
  } else {
    // For four triangles after a fresh start this adds 3 * (4 - 1) = 9 to the 3 already there, 12
    // vertices in one draw.
    run->numVerts += static_cast<int>(3 * (n - j));  // the rest follow in the same run of the pool
  }
}

// Exactly one of plain and keyed is set, by the same order of flag tests as in AddPrimitive. The
// choice is remembered in the m_run fields so that later triangles of the run skip it.
void CRenderer::StartTriangleRun(ScreenVertex* v, size_t index, CTexture* texture, uint32_t srcBlend,
                                 uint32_t destBlend, uint32_t flags) {
  std::vector<RenderPrim*>* plain = nullptr;
  std::vector<Keyed>* keyed = nullptr;
  bool meanKey = true;
  if (!(flags & kPrimBlended)) {
    plain = flags & kPrimGroundPage ? &m_groundPage : flags & kPrimLightMapPass ? &m_lightMapPass : &m_opaque;
  } else if (flags & kPrimCustomBlend) {
    plain = &m_custom;
  } else if (flags & kPrimDepthWrite) {
    keyed = flags & kPrimAdditive ? &m_additiveDepth : &m_alphaDepth;
  } else if (flags & kPrim2D) {
    if (flags & kPrimAdditive)
      keyed = &m_additive2D;
    else
      plain = &m_alpha2D;
  } else if (flags & kPrimAdditive) {
    keyed = &m_additive;
  } else {
    keyed = &m_alpha;
    meanKey = false;
  }
  // A pooled record still holds what an earlier frame left in it, so every field the draw reads is
  // set here; AllocTriList resets the index count.
  RenderPrim* run = AllocTriList();
  run->verts = v;
  run->numVerts = 3;
  run->indices = nullptr;
  run->texture = texture;
  run->srcBlend = srcBlend;
  run->destBlend = destBlend;
  run->blendKind = 0;
  run->primType = plat::kPrimTriangleList;
  // Runs are added as triangles are taken, so the first indices only rise, which GetTriangle's
  // binary search depends on.
  m_triangleRuns.push_back({index, run});
  m_lastRunFlags = flags;
  m_runPrim = run;
  m_runPlain = plain;
  m_runKeyed = keyed;
  // Has to be stored before the Queue call below, because RunKey reads it to choose between the
  // mean and the first corner.
  m_runMeanKey = meanKey;
  if (plain)
    plain->push_back(run);
  else
    Queue(*keyed, RunKey(v), run, v);
}

#if defined(__SSE2__)
namespace {

// What a projection reads of the renderer besides the matrix.
struct Lens {
  // Half sizes are already converted to float, as Project converts them before adding.
  float focalX, focalY, halfWidth, halfHeight;
};

// Lane i is point i, projected with every step of CRenderer::Project in its order, so the results are the
// same bits; the first count vertices of out get their position, depth and reciprocal depth.
void ProjectLanes(__m128 px, __m128 py, __m128 pz, const C3dMatrix& m, const Lens& lens, ScreenVertex* out,
                  int count) {
  auto row = [&](float a, float b, float c, float d) {
    // Adds the products left to right as the scalar expression does; another grouping could round
    // differently in the last bit.
    const __m128 sum = _mm_add_ps(_mm_mul_ps(px, _mm_set1_ps(a)), _mm_mul_ps(py, _mm_set1_ps(b)));
    return _mm_add_ps(_mm_add_ps(sum, _mm_mul_ps(pz, _mm_set1_ps(c))), _mm_set1_ps(d));
  };
  const __m128 vx = row(m.m11, m.m21, m.m31, m.m41);
  const __m128 vy = row(m.m12, m.m22, m.m32, m.m42);
  const __m128 zv = row(m.m13, m.m23, m.m33, m.m43);
  const __m128 one = _mm_set1_ps(1.0f);
  __m128 w = _mm_div_ps(one, zv);
  // The horizontal product multiplies by w before the focal length and the vertical one after it,
  // matching Project, since swapping them may change the rounding.
  __m128 x = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(vx, w), _mm_set1_ps(lens.focalX)), _mm_set1_ps(lens.halfWidth));
  __m128 y =
      _mm_add_ps(_mm_mul_ps(_mm_mul_ps(vy, _mm_set1_ps(lens.focalY)), w), _mm_set1_ps(lens.halfHeight));
  // Divides by w again instead of using zv: 1 / (1 / zv) need not round back to zv, and Project
  // does the same.
  __m128 z = _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(kFarPlane / (kFarPlane - kNearPlane)),
                                   _mm_sub_ps(_mm_div_ps(one, w), _mm_set1_ps(kNearPlane))),
                        w);
  _MM_TRANSPOSE4_PS(x, y, z, w);  // now one vertex's x, y, z and 1/z each
  // Each store below writes four floats starting at x, so oow must be the fourth; colour, specular
  // and texture coordinates are not touched.
  static_assert(offsetof(ScreenVertex, oow) == 3 * sizeof(float));
  const __m128 vertex[4] = {x, y, z, w};
  for (int i = 0; i < count; ++i) _mm_storeu_ps(&out[i].x, vertex[i]);
}

}  // namespace
#endif

void CRenderer::ProjectPoints(const float* xs, const float* ys, const float* zs, int n, const vector3d& at,
                              const C3dMatrix& m, ScreenVertex* out) const {
#if defined(__SSE2__)
  const Lens lens{m_focalX, m_focalY, static_cast<float>(m_halfWidth), static_cast<float>(m_halfHeight)};
  const __m128 ax = _mm_set1_ps(at.x), ay = _mm_set1_ps(at.y), az = _mm_set1_ps(at.z);
  int i = 0;
  // Whole groups of four. With n = 10 this covers points 0 to 7, and the branch below steps back
  // to 6 and projects 6 to 9, writing points 6 and 7 a second time with equal values.
  for (; i + 4 <= n; i += 4)
    ProjectLanes(_mm_add_ps(_mm_loadu_ps(xs + i), ax), _mm_add_ps(_mm_loadu_ps(ys + i), ay),
                 _mm_add_ps(_mm_loadu_ps(zs + i), az), m, lens, out + i, 4);
  if (i < n && n >= 4) {
    // The last one to three points, as the last four projected again (the same bits again). Copied into a
    // group of their own, they cost more: a group of four read just after its floats were written one by
    // one cannot be taken from the pending writes and waits for them.
    i = n - 4;
    ProjectLanes(_mm_add_ps(_mm_loadu_ps(xs + i), ax), _mm_add_ps(_mm_loadu_ps(ys + i), ay),
                 _mm_add_ps(_mm_loadu_ps(zs + i), az), m, lens, out + i, 4);
  } else if (i < n) {  // fewer than four points: the other lanes are left unused
    // Reads an element only if n says it exists, so the arrays are never read past their end. The
    // empty lanes are computed, but only n vertices are stored.
    auto group = [&](const float* a) {
      return _mm_setr_ps(a[0], n > 1 ? a[1] : 0.0f, n > 2 ? a[2] : 0.0f, 0.0f);
    };
    ProjectLanes(_mm_add_ps(group(xs), ax), _mm_add_ps(group(ys), ay), _mm_add_ps(group(zs), az), m, lens,
                 out, n);
  }
#else
  // In batches through arrays of their own, so that the projections do not wait on the vertex stores.
  constexpr int kBatch = 64;
  float sx[kBatch], sy[kBatch], sz[kBatch], so[kBatch];
  for (int first = 0; first < n; first += kBatch) {
    // The last batch is short: 100 points go as 64 and then 36.
    const int count = std::min(kBatch, n - first);
    for (int i = 0; i < count; ++i)
      Project(xs[first + i] + at.x, ys[first + i] + at.y, zs[first + i] + at.z, m, sx[i], sy[i], sz[i],
              so[i]);
    for (int i = 0; i < count; ++i) {
      ScreenVertex& v = out[first + i];
      v.x = sx[i], v.y = sy[i], v.z = sz[i], v.oow = so[i];
    }
  }
#endif
}

void CRenderer::ProjectFour(const vector3d (&p)[4], const C3dMatrix& m, ScreenVertex (&out)[4]) const {
#if defined(__SSE2__)
  const Lens lens{m_focalX, m_focalY, static_cast<float>(m_halfWidth), static_cast<float>(m_halfHeight)};
  ProjectLanes(_mm_setr_ps(p[0].x, p[1].x, p[2].x, p[3].x), _mm_setr_ps(p[0].y, p[1].y, p[2].y, p[3].y),
               _mm_setr_ps(p[0].z, p[1].z, p[2].z, p[3].z), m, lens, out, 4);
#else
  for (int i = 0; i < 4; ++i) ProjectPoint(p[i], m, &out[i]);
#endif
}

// Corners carry no texture or blending, so these come from the run that covers the index.
RenderTriangle CRenderer::GetTriangle(size_t index) const {
  RenderTriangle t;
  const TriangleCorners& c = m_triangleCorners[index];
  std::copy(std::begin(c.v), std::end(c.v), t.v);
  // Finds the first run starting after the index; the one before it is the owner. With runs
  // starting at 0 and 5, index 4 lands on the run at 5 and steps back to the run at 0.
  auto run = std::upper_bound(m_triangleRuns.begin(), m_triangleRuns.end(), index,
                              [](size_t i, const TriangleRun& r) { return i < r.first; });
  if (run != m_triangleRuns.begin()) {
    const RenderPrim* p = std::prev(run)->prim;
    t.texture = p->texture;
    t.srcBlend = p->srcBlend;
    t.destBlend = p->destBlend;
  }
  return t;
}

// Only list numbers 0 and 1 queue the record; with another number the fog is still written but
// nothing is queued.
void CRenderer::AddGroundPrimitive(GroundPrim* p, int list) {
  if (!p) return;
  if (m_vertexFog && p->verts)
    for (int i = 0; i < p->numVerts; ++i) p->verts[i].specular = FogAlpha(p->verts[i].oow);
  if (list == 0)
    m_ground.push_back(p);
  else if (list == 1)
    m_ground2.push_back(p);
}

void CRenderer::Clear() { g_3dDevice.Clear(m_clearColor); }

// The colour clear uses opaque black, not m_clearColor as Clear does.
void CRenderer::ClearEx(bool colour) {
  if (colour)
    g_3dDevice.Clear(0xFF000000u);
  else
    g_3dDevice.ClearZ();
}

// Returns whether the frame was drawn. With the device closed the lists are still emptied, or
// records would pile up frame after frame.
bool CRenderer::DrawScene() {
  if (!g_3dDevice.IsOpen()) {
    ClearRenderLists();
    return false;
  }
  FlushRenderLists();
  // Clearing only resets counts and frees no vertex memory, so vertices handed to the device are
  // still in place when the batch is flushed below.
  ClearRenderLists();
  g_3dDevice.Gpu().FlushBatch();
  return true;
}

// Lists and pools must be emptied together, because the lists point at pool records that the next
// frame will reuse.
void CRenderer::ClearRenderLists() {
  for (auto* l : {&m_opaque, &m_groundPage, &m_lightMapPass, &m_custom, &m_alpha2D}) l->clear();
  for (auto* l : {&m_alphaDepth, &m_alpha, &m_additiveDepth, &m_additive, &m_additive2D}) l->clear();
  m_ground.clear();
  m_ground2.clear();
  m_triPool.Clear();
  m_quadPool.Clear();
  m_groundPool.Clear();
  m_triangleCorners.Clear();
  m_triangleRuns.clear();
  // Without this the next triangle could join a record that has already been handed back.
  m_runPrim = nullptr;
  m_vertexCount = 0;
}

namespace {

template <class T>
void TrimList(std::vector<T>& list) {
  // A list with entries is left alone whatever its size. Clearing a vector keeps its capacity, so
  // the memory is given back by swapping in a fresh one.
  if (!list.empty() || list.capacity() <= kListReserve) return;
  std::vector<T> fresh;
  fresh.reserve(kListReserve);
  list.swap(fresh);
}

}  // namespace

void CRenderer::ReleaseSpareMemory() {
  m_triPool.Trim(kTriPoolStart);
  m_quadPool.Trim(kQuadPoolStart);
  m_groundPool.Trim(kGroundPoolStart);
  // Corners have no starting size, so an unused pool gives up all its chunks.
  m_triangleCorners.Trim(0);
  TrimList(m_triangleRuns);
  for (auto* l : {&m_opaque, &m_groundPage, &m_lightMapPass, &m_custom, &m_alpha2D}) TrimList(*l);
  for (auto* l : {&m_alphaDepth, &m_alpha, &m_additiveDepth, &m_additive, &m_additive2D}) TrimList(*l);
  TrimList(m_ground);
  TrimList(m_ground2);
  // Replaced only while no vertex is in use, since records of the current frame may point into the
  // array.
  if (m_vertexCount == 0 && m_vertexCapacity > kVertexPoolStart) {
    m_vertexPool.reset(new ScreenVertex[kVertexPoolStart]);
    m_vertexCapacity = kVertexPoolStart;
  }
}

// The bind is skipped only if both the texture and the id bound on the device match. The pointer
// alone is not enough: the same texture may return a different id, or something else may have been
// bound to the stage directly.
void CRenderer::SetTexture(CTexture* t) {
  unsigned id = t ? t->PrepareForDraw() : 0;
  if (t == m_curTexture0 && id == g_3dDevice.Gpu().BoundTextureId(0)) return;
  g_3dDevice.Gpu().SetTexture(0, id);
  m_curTexture0 = t;
}

void CRenderer::SetTexture2(CTexture* t) {
  unsigned id = t ? t->PrepareForDraw() : 0;
  if (t == m_curTexture1 && id == g_3dDevice.Gpu().BoundTextureId(1)) return;
  g_3dDevice.Gpu().SetTexture(1, id);
  m_curTexture1 = t;
}

void CRenderer::Draw(const RenderPrim* p) {
  if (p->numVerts <= 0 || !p->verts) return;
  plat::GpuDevice& gpu = g_3dDevice.Gpu();
  // The passes change m_rs without telling the device, so the state is handed over before each
  // draw.
  gpu.SetState(m_rs);
  gpu.Draw(p->primType, p->verts, p->numVerts, sizeof(ScreenVertex), p->numIndices > 0 ? p->indices : nullptr,
           p->numIndices > 0 ? p->numIndices : 0);
}

// Sorting groups equal textures to save binds but gives up queue order, even among records of one
// texture. It suits passes where the depth test settles visibility; 2D overlays pass false because
// later ones must cover earlier ones.
void CRenderer::DrawList(std::vector<RenderPrim*>& list, bool sort) {
  if (sort)
    std::sort(list.begin(), list.end(), [](const RenderPrim* a, const RenderPrim* b) {
      // std::less gives pointers to unrelated objects a total order, which a bare < does not
      // promise.
      return std::less<const CTexture*>()(a->texture, b->texture);
    });
  for (RenderPrim* p : list) {
    SetTexture(p->texture);
    Draw(p);
  }
}

// Smaller 1/z is farther away, so ascending keys draw back to front: depth 500 (0.002) comes
// before depth 50 (0.02). The queue number breaks ties, without which std::sort could swap equal
// depths from frame to frame and make them flicker.
void CRenderer::DrawKeyed(std::vector<Keyed>& list) {
  std::sort(list.begin(), list.end(), [](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.order < b.order;
  });
  plat::GpuDevice& gpu = g_3dDevice.Gpu();
  for (const Keyed& k : list) {
    SetTexture(k.prim->texture);
    // Draws just these three corners, as the shared record's own vertices cover only the first
    // triangle of its run.
    if (k.triangle) {
      gpu.SetState(m_rs);
      gpu.Draw(plat::kPrimTriangleList, k.triangle, 3, sizeof(ScreenVertex), nullptr, 0);
    } else {
      Draw(k.prim);
    }
  }
}

void CRenderer::DrawGround(GroundPrim* p) {
  if (p->numVerts <= 0 || !p->verts) return;
  plat::GpuDevice& gpu = g_3dDevice.Gpu();
  gpu.SetState(m_rs);
  gpu.Draw(p->primType, p->verts, p->numVerts, sizeof(GroundVertex), p->numIndices > 0 ? p->indices : nullptr,
           p->numIndices > 0 ? p->numIndices : 0);
}

// Each pass sets only what differs from the one before it, so moving or removing a pass changes
// the state of those that follow. Solid geometry goes first to fill the depth buffer, then blended
// passes that test against it, then the 2D lists.
void CRenderer::FlushRenderLists() {
  m_rs.mipFilter = 1;  // textures with mip levels read between them
  // Runs before the fog state is copied below because it may switch m_fogOn off.
  SetupFog();
  // Stage operations are set again every frame, since SetBlendKind may have left others behind in
  // the last flush.
  m_rs.stage[0].colorOp = plat::kTopModulate;
  m_rs.stage[0].alphaOp = plat::kTopModulate;
  m_rs.stage[1].colorOp = plat::kTopDisable;
  m_rs.stage[1].alphaOp = plat::kTopDisable;
  m_rs.fog = m_fogOn ? 1 : 0;
  m_rs.fogColor = g_fogColor;
  m_rs.alphaRef = 207;
  m_rs.alphaTest = 1;
  m_rs.blend = 0;
  m_rs.zEnable = 1;
  m_rs.zWrite = 1;
  DrawList(m_opaque, true);
  SetTexture2(nullptr);

  m_rs.cull = plat::kCullCw;
  if (!g_isLightMap) {
    DrawList(m_groundPage, true);
  } else if (g_twoStageLightMap) {
    m_rs.stage[1].colorOp = plat::kTopModulateAlphaAddColor;
    // Sorted by texture and then by light map, so both stages rebind as rarely as possible.
    std::sort(m_ground.begin(), m_ground.end(), [](const GroundPrim* a, const GroundPrim* b) {
      if (a->texture != b->texture) return std::less<const CTexture*>()(a->texture, b->texture);
      return std::less<const CTexture*>()(a->lightmap, b->lightmap);
    });
    for (GroundPrim* p : m_ground) {
      SetTexture(p->texture);
      SetTexture2(p->lightmap);
      DrawGround(p);
    }
    m_rs.stage[1].colorOp = plat::kTopDisable;
  } else {
    DrawList(m_groundPage, true);
    m_rs.stage[0].colorOp = plat::kTopSelectArg1;
    m_rs.stage[0].alphaOp = plat::kTopSelectArg1;
    m_rs.blend = 1;
    m_rs.alphaRef = 1;
    // The screen becomes the light map's colour plus the ground already drawn times the light
    // map's alpha: ground 100 under colour 20 and alpha 128 gives about 20 + 50 = 70. The ground
    // pages must therefore be drawn first.
    m_rs.srcBlend = plat::kBlendOne;
    m_rs.dstBlend = plat::kBlendSrcAlpha;
    DrawList(m_lightMapPass, true);
    m_rs.stage[0].colorOp = plat::kTopModulate;
    m_rs.stage[0].alphaOp = plat::kTopModulate;
    m_rs.blend = 0;
    m_rs.alphaRef = 207;
  }

  m_rs.cull = plat::kCullNone;
  m_rs.alphaRef = 1;
  m_rs.blend = 1;
  m_rs.srcBlend = plat::kBlendSrcAlpha;
  m_rs.dstBlend = plat::kBlendInvSrcAlpha;
  DrawKeyed(m_alphaDepth);

  m_rs.srcBlend = plat::kBlendOne;
  m_rs.dstBlend = plat::kBlendOne;
  DrawKeyed(m_additiveDepth);

  // From here on blended surfaces are still hidden by nearer solid ones but no longer write depth,
  // so they can't cut off what is drawn after them.
  m_rs.zWrite = 0;
  m_rs.srcBlend = plat::kBlendSrcAlpha;
  m_rs.dstBlend = plat::kBlendInvSrcAlpha;
  DrawKeyed(m_alpha);

  // Fog would mix its colour into each layer, and additive blending would add that to the screen
  // every time. It stays off for the remaining passes.
  m_rs.fog = 0;
  m_rs.srcBlend = plat::kBlendOne;
  m_rs.dstBlend = plat::kBlendOne;
  DrawKeyed(m_additive);

  for (RenderPrim* p : m_custom) {
    SetTexture(p->texture);
    // Blend kind and factors are set for each record, in queue order, so neighbours with different
    // blending don't affect each other's factors.
    SetBlendKind(p->blendKind);
    m_rs.srcBlend = static_cast<uint8_t>(p->srcBlend);
    m_rs.dstBlend = static_cast<uint8_t>(p->destBlend);
    Draw(p);
  }

  // The 2D lists ignore depth and cover the scene in the order they are drawn.
  m_rs.zEnable = 0;
  m_rs.srcBlend = plat::kBlendSrcAlpha;
  m_rs.dstBlend = plat::kBlendInvSrcAlpha;
  DrawList(m_alpha2D, false);

  m_rs.srcBlend = plat::kBlendOne;
  m_rs.dstBlend = plat::kBlendOne;
  DrawKeyed(m_additive2D);

  // m_rs outlives the flush, so it ends on ordinary alpha blending without mip filtering; depth
  // testing and fog stay off until the next flush.
  m_rs.srcBlend = plat::kBlendSrcAlpha;
  m_rs.dstBlend = plat::kBlendInvSrcAlpha;
  m_rs.mipFilter = 0;
}

// Translates a blend kind into the operations and arguments of both texture stages; kinds above 15
// leave the state as it is. Kind 5, for example, multiplies the first texture by the vertex colour
// and then by the second texture, and takes its alpha from the second texture. A stage1Op of 0 in
// the table means the second stage is disabled.
void CRenderer::SetBlendKind(uint32_t kind) {
  using namespace plat;
  if (kind > 15) return;
  struct Row {
    uint8_t colorOp, colorArg1, alphaOp, stage1Op, stage1Arg1;
  };
  static const Row kRows[16] = {
      {kTopModulate, kTaTexture, kTopModulate, 0, 0},
      {kTopModulate, kTaTexture, kTopSelectArg1, 0, 0},
      {kTopModulate, kTaTexture, kTopSelectArg1, 0, 0},
      {kTopAdd, kTaTexture, kTopSelectArg2, 0, 0},
      {kTopBlendTextureAlpha, kTaTexture, kTopSelectArg2, 0, 0},
      {kTopModulate, kTaTexture, kTopSelectArg2, kTopModulate, kTaTexture},
      {kTopModulate, kTaTexture | kTaComplement, kTopSelectArg2, kTopModulate, kTaTexture | kTaComplement},
      {kTopSelectArg1, kTaTexture, kTopSelectArg1, kTopModulate, kTaTexture | kTaAlphaReplicate},
      {kTopModulate, kTaTexture, kTopSelectArg1, kTopAdd, kTaTexture},
      {kTopModulate, kTaTexture, kTopSelectArg2, kTopBlendTextureAlpha, kTaTexture},
      {kTopModulate, kTaTexture, kTopSelectArg2, kTopBlendDiffuseAlpha, kTaTexture},
      {kTopModulate, kTaTexture, kTopSelectArg2, kTopAdd, kTaTexture},
      {kTopModulate, kTaTexture, kTopSelectArg2, kTopAdd, kTaTexture | kTaComplement},
      {kTopAdd, kTaTexture, kTopSelectArg1, kTopModulate, kTaTexture},
      {kTopModulate, kTaTexture, kTopSelectArg2, kTopModulate2x, kTaTexture},
      {kTopModulate, kTaTexture, kTopSelectArg2, kTopAddSigned, kTaTexture},
  };
  const Row& r = kRows[kind];
  GpuStage& s0 = m_rs.stage[0];
  s0.texCoordIndex = 0;
  s0.colorArg1 = r.colorArg1;
  s0.colorOp = r.colorOp;
  if (kind != 7) s0.colorArg2 = kTaDiffuse;  // kind 7 leaves the second argument as it was
  s0.alphaOp = r.alphaOp;
  // Only the alpha arguments the operation reads are set: modulate reads both, a select reads one,
  // and the other keeps its earlier value.
  if (r.alphaOp == kTopModulate || r.alphaOp == kTopSelectArg1) s0.alphaArg1 = kTaTexture;
  if (r.alphaOp == kTopModulate || r.alphaOp == kTopSelectArg2) s0.alphaArg2 = kTaDiffuse;
  GpuStage& s1 = m_rs.stage[1];
  if (r.stage1Op == 0) {
    s1.colorOp = kTopDisable;
    s1.alphaOp = kTopDisable;
  } else {
    s1.texCoordIndex = 1;
    s1.colorArg1 = r.stage1Arg1;
    s1.colorOp = r.stage1Op;
    s1.colorArg2 = kTaCurrent;
    s1.alphaArg1 = kTaTexture;
    s1.alphaOp = kTopSelectArg1;
  }
}

void CRenderer::SetFog(bool on) {
  // Follows the device and not the on argument, so fog factors are written into queued vertices
  // even with fog off. Until the first call it is 0 and none are written.
  m_vertexFog = g_3dDevice.HasVertexFog() ? 1 : 0;
  m_fogOn = on ? 1 : 0;
  m_fogDirty = 1;
  g_fogMode = 3;
}

void CRenderer::SetupFog() {
  // The check runs once after each SetFog call, not every frame.
  if (!m_fogDirty) return;
  if (m_fogOn && g_fogMode != 3 && !m_vertexFog)
    ErrorMsg("Your graphic accelerator does not support fog effect.");
  // Fog is always the per-vertex factor the queue wrote; without vertex
  // fog support the frame is drawn without fog.
  if (m_fogOn && !m_vertexFog) m_fogOn = 0;
  m_fogDirty = 0;
}

// Every vertex reaches the device already transformed and shaded (the world lights its own vertices with
// the scene light), so a device light would act on nothing: the call is kept for the map loading that makes
// it.
void CRenderer::SetLight(const vector3d&, float, float, float, float, float, float) {}

void CRenderer::Flip(bool wait) {
  ++m_frameCounter;
  g_3dDevice.Present(wait);
}

void CRenderer::SaveBackBuffer() { g_3dDevice.SaveBackBuffer(); }
void CRenderer::RestoreBackBuffer() { g_3dDevice.RestoreBackBuffer(); }

const plat::GpuStats& CRenderer::GetStats() const { return g_3dDevice.Gpu().Stats(); }
