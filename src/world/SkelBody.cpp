// Skeletal body: one model instance with its motion controls, model clock and per-mesh draw buffers.
#include "world/SkelBody.h"

#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "res/3dGrannyModelRes.h"
#include "res/Res.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Loads a skeletal model through the resource manager, poses it by its own clock and turns it into
// screen triangles for the renderer. Load must succeed before the other calls have an effect;
// after that Play and Stop change the motions, Advance moves the clock and builds the pose, and
// Draw deforms, projects and lights the meshes from that pose. The model resource is shared and
// held by a lock, while the instance and the vertex buffers belong to the body. The free functions
// prepare the model matrix and light vectors that a drawing setup takes.
constexpr float kPi = 3.141592f;
constexpr int kWatchedVertex = 64;

vector3d Normalised(const vector3d& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // Written as a negated test so that a NaN length, like a zero one, falls back to straight up
  // instead of being divided by.
  if (!(length > 0)) return {0, 1, 0};
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

// The turns come before the move, so the model spins about its own origin and not the world's. The
// long factor is 1/180: facing 0 gives a turn of pi.
C3dMatrix SkelModelMatrix(const char* modelName, float facing, const vector3d& pos) {
  C3dMatrix m;
  m.MakeXRotation(std::strstr(modelName, "90") ? kPi * 0.5f : kPi);
  m.AppendYRotation((facing + 180.0f) * kPi * 0.0055555557f);
  m.AppendTranslate(pos);
  return m;
}

vector3d SkelLightVector(const C3dMatrix& view, const vector3d& dir) {
  C3dMatrix inverse;
  C3dMatrix::Inverse(inverse, view);
  return Normalised(inverse.Transform(dir));
}

vector3d SkelFlagLightVector(const C3dMatrix& view, const vector3d& viewDir) {
  return Normalised(view.Transform(viewDir));
}

CSkelBody::CSkelBody() = default;

CSkelBody::~CSkelBody() { Release(); }

// The instance goes while its model is still locked. Calling this on an empty body does nothing,
// so Load and the destructor can call it freely.
void CSkelBody::Release() {
  m_meshes.clear();
  m_instance.reset();
  if (m_res) m_res->Unlock();
  m_res = nullptr;
}

bool CSkelBody::Load(const char* modelName) {
  // The old model goes first, so a failed load leaves the body empty rather than showing the
  // earlier model.
  Release();
  auto* res = dynamic_cast<C3dGrannyModelRes*>(CResMgr::GetInstance().Get(modelName));
  if (!res) return false;
  m_instance = res->InstantiateModel();
  if (!m_instance) return false;
  // Locked only once the instance exists, so the failure returns above have no lock to give back.
  res->Lock();
  m_res = res;
  // Meshes past kMaxMeshes get no buffers and are not drawn.
  const int meshes = std::min(res->GetMeshCount(), kMaxMeshes);
  const size_t deformVerts = res->GetMaxDeformBytes() / sizeof(plat::SkelPntVertex);
  m_meshes.resize(static_cast<size_t>(meshes));
  for (int i = 0; i < meshes; ++i) {
    const int triangles = res->GetTriangleCount(i);
    MeshBuffers& b = m_meshes[static_cast<size_t>(i)];
    b.tris = std::make_unique<CTriBuffer>();
    b.tris->Alloc(triangles);
    // Three deformed vertices per triangle, and never fewer than the
    // largest deformable mesh has.
    b.verts.assign(std::max(static_cast<size_t>(triangles) * 3, deformVerts), plat::SkelPntVertex{});
  }
  ResetClock();
  return true;
}

void CSkelBody::ResetClock() {
  m_clockLast = plat::TimeMs();
  m_modelSeconds = 0;
}

// Adds factor x elapsed milliseconds / 1000, so 50 ms at factor 2 add 0.1 seconds. The last time
// moves on even at factor 0, so a paused body does not jump when it resumes.
void CSkelBody::Advance(float factor) {
  const uint32_t now = plat::TimeMs();
  m_modelSeconds += factor * static_cast<float>(now - m_clockLast) / 1000.0f;
  m_clockLast = now;
  if (m_instance) m_res->UpdatePose(m_modelSeconds, *m_instance);
}

plat::SkelControlId CSkelBody::Play(int motion, plat::SkelControlId control, int loopCount) {
  if (!m_instance) return 0;
  return m_res->PlayAnimation(motion, *m_instance, control, loopCount);
}

void CSkelBody::Stop(plat::SkelControlId control) {
  if (m_instance) m_res->StopAnimation(*m_instance, control);
}

bool CSkelBody::HasCompleted(plat::SkelControlId control) const {
  // The pose update frees a control once its loops have played: a given
  // control the instance no longer knows has run out.
  return control != 0 && m_instance && !m_instance->Has(control);
}

// The renderer is handed a pointer to the buffers this body owns, and each call refills those same
// buffers.
bool CSkelBody::Draw(const C3dMatrix& view, const SkelDrawSetup& s, vector3d* watched) {
  if (!m_instance || !g_renderer) return false;
  CRenderer& r = *g_renderer;
  C3dMatrix modelView;
  C3dMatrix::Multiply(modelView, s.model, view);
  bool drawn = false;
  for (size_t i = 0; i < m_meshes.size(); ++i) {
    MeshBuffers& b = m_meshes[i];
    // Set anew for each mesh before deforming it, so that meshes do not share one target; the size
    // is in bytes, not vertices.
    m_res->SetDeformTarget(b.verts.data(), b.verts.size() * sizeof(plat::SkelPntVertex));
    CTexture* texture = nullptr;
    const uint16_t* indices = nullptr;
    int triangles = 0;
    C3dMatrix meshMatrix;
    meshMatrix.MakeIdentity();
    const plat::SkelPntVertex* v =
        m_res->DeformMesh(static_cast<int>(i), &texture, &indices, &triangles, &meshMatrix, nullptr);
    if (i == 1 && s.mesh1Texture) texture = s.mesh1Texture;
    // A mesh that cannot be drawn is skipped without stopping the others.
    if (!v || !texture || triangles <= 0 || !b.tris->verts) continue;
    C3dMatrix m = modelView;
    if (s.useMeshMatrix) C3dMatrix::Multiply(m, meshMatrix, modelView);
    if (watched && static_cast<int>(i) == s.watchMesh) {
      // Only a vertex the mesh's triangles use is known to exist.
      const uint16_t highest = *std::max_element(indices, indices + triangles * 3);
      // An index of 64 or more proves that the array reaches vertex 64. Otherwise *watched keeps
      // the caller's value.
      if (highest >= kWatchedVertex) {
        const float* p = v[kWatchedVertex].position;
        *watched = {p[0], p[1], p[2]};
      }
    }
    ScreenVertex* out = b.tris->verts;
    const uint32_t alpha = static_cast<uint32_t>(s.alpha) << 24;
    // Indices are expanded into separate vertices, three per triangle, which is why the buffer
    // holds triangles x 3.
    for (int t = 0; t < triangles * 3; ++t) {
      const plat::SkelPntVertex& src = v[indices[t]];
      r.ProjectPoint({src.position[0], src.position[1], src.position[2]}, m, &out[t]);
      out[t].tu = src.uv[0];
      out[t].tv = src.uv[1];
      out[t].specular = 0xFF000000u;
      const float dot = src.normal[0] * s.light.x + src.normal[1] * s.light.y + src.normal[2] * s.light.z;
      // Normals turned away from the light clamp to 0 and get the bias alone: the defaults give
      // 127 there and 128 + 127 = 255 facing the light. Scale plus bias must stay within 0 to 255,
      // or the value spills into the next colour byte.
      const uint32_t j = static_cast<uint32_t>(s.lightScale * std::clamp(dot, 0.0f, 1.0f) + s.lightBias);
      out[t].color = alpha | j << 16 | j << 8 | j;
    }
    b.tris->numVerts = triangles * 3;
    b.tris->texture = texture;
    // A fading body is queued with the blended primitives, where its alpha shows.
    r.AddPrimitive(b.tris.get(), s.alpha < 255 ? kPrimBlended : 0);
    drawn = true;
  }
  return drawn;
}
