// Placed models: one lit, animated copy of an "rsm" model standing in the map, with its node tree.
#include "world/3dModelInstance.h"

#include "app/RegistrySettings.h"
#include "effect/WeatherMgr.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "res/RsmRes.h"
#include "world/Ground.h"
#include "world/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Turns a loaded model into one placed copy that is animated, lit and drawn on its own. Build
// checks the model, copies its node tree and computes pivot and bounds at time 0. AdvanceAnimation
// then sets the node matrices, UpdateLighting bakes colours and texture coordinates into the
// faces, and Draw projects and submits them; the light stays as baked until UpdateLighting runs
// again. A node holds its local matrix, and each walk down the tree multiplies the parent's in.
// Points are row vectors, so the left matrix of a product acts first.
constexpr float kDegToRad = 3.141592f * 0.0055555557f;

// Leaves out the translation, which must not move a direction. Scale in the matrix changes the
// length, hence the division; a zero normal is returned as it is.
vector3d CarryNormal(const vector3d& n, const C3dMatrix& m) {
  vector3d out{n.x * m.m11 + n.y * m.m21 + n.z * m.m31, n.x * m.m12 + n.y * m.m22 + n.z * m.m32,
               n.x * m.m13 + n.y * m.m23 + n.z * m.m33};
  const float len = std::sqrt(out.x * out.x + out.y * out.y + out.z * out.z);
  return len > 0 ? vector3d{out.x / len, out.y / len, out.z / len} : out;
}

// An image may fill only part of its texture: 100 of 128 pixels gives 0.78125, so a model
// coordinate of 1.0 lands on the image's edge.
float UsedRatio(int used, int allocated) {
  return allocated ? static_cast<float>(used) / static_cast<float>(allocated) : 1.0f;
}

}  // namespace

void C3dNode::Build(const CRsmNode& node) {
  m_textures = node.m_textures;
  m_numTextures = static_cast<int32_t>(m_textures.size());
  m_mesh = &node.m_mesh;
  m_faces.assign(static_cast<size_t>(m_mesh->faceCount), Face{});
  m_posTrack = node.m_posKeyTrack;
  // A node without keys gets one at time 0 from its fixed placement, so SetFrame can treat still
  // and moving nodes alike.
  if (m_posTrack.GetKeys().empty())
    m_posTrack.AddKey(0, node.m_position.x, node.m_position.y, node.m_position.z);
  m_rotTrack = node.m_rotKeyTrack;
  if (m_rotTrack.GetKeys().empty())
    m_rotTrack.AddKey(0, node.m_rotAxis.x, node.m_rotAxis.y, node.m_rotAxis.z, node.m_rotAngle);
  m_scaleTrack = CScaleKeyTrack();
  m_scaleTrack.AddKey(0, node.m_scale.x, node.m_scale.y, node.m_scale.z, 1.0f, 0.0f, 0.0f, 0.0f);
  for (const CRsmNode* child : node.m_children) {
    auto built = std::make_unique<C3dNode>();
    // Set before the child's Build, which hands m_owner on to the grandchildren; Draw reads the
    // alpha through it.
    built->m_owner = m_owner;
    built->Build(*child);
    m_children.push_back(std::move(built));
  }
  m_tint.assign(static_cast<size_t>(m_mesh->faceCount) * 9, 0);
}

void C3dNode::SetFrame(int32_t time) {
  C3dMatrix s, r, p, sr;
  m_scaleTrack.GetMatrix(time, s);
  m_rotTrack.GetMatrix(time, r);
  m_posTrack.GetMatrix(time, p);
  // Scale acts first, then rotation, then position; in another order the node's offset would be
  // scaled or turned too.
  C3dMatrix::Multiply(sr, s, r);
  C3dMatrix::Multiply(m_matrix, sr, p);
  for (auto& child : m_children) child->SetFrame(time);
}

void C3dNode::ExtendBounds(vector3d& lo, vector3d& hi, const C3dMatrix& parent) const {
  C3dMatrix m;
  C3dMatrix::Multiply(m, m_matrix, parent);
  for (int i = 0; i < m_mesh->vertexCount; ++i) {
    const vector3d p = m.Transform(m_mesh->vertices[static_cast<size_t>(i)]);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  for (const auto& child : m_children) child->ExtendBounds(lo, hi, m);
}

void C3dNode::Light(const C3dMatrix& parent, const vector3d& dir, const float* diffuse, const float* ambient,
                    int shadeType) {
  C3dMatrix m;
  C3dMatrix::Multiply(m, m_matrix, parent);
  // One scratch per thread: the loading thread lights models while the main thread may too.
  thread_local uint8_t scratch[C3dModelInstance::kMaxMeshItems][3][3];
  const C3dMesh& mesh = *m_mesh;
  for (int f = 0; f < mesh.faceCount; ++f) {
    const RsmFace& face = mesh.faces[static_cast<size_t>(f)];
    for (int c = 0; c < 3; ++c) {
      uint8_t* out = scratch[f][c];
      // Type 1 uses one normal for the whole face and type 2 one per corner; other types stay
      // unlit at full white.
      if (shadeType != 1 && shadeType != 2) {
        out[0] = out[1] = out[2] = 255;
        continue;
      }
      const vector3d n = CarryNormal(shadeType == 1 ? mesh.faceNormals[static_cast<size_t>(f)]
                                                    : mesh.faceVertexNormals[static_cast<size_t>(f)][c],
                                     m);
      const float d = std::max(0.0f, n.x * dir.x + n.y * dir.y + n.z * dir.z);
      const bool half = mesh.texVertices[face.texVertex[c]].color != 0;
      for (int k = 0; k < 3; ++k) {
        const float v = std::min(d * diffuse[k] + ambient[k], 1.0f);
        // With d 1, diffuse 0.5 and ambient 0.25, v is 0.75 and gives 191, or 96 if the texture
        // vertex has a nonzero colour.
        out[k] = static_cast<uint8_t>(v * (half ? 128.0f : 255.0f));
      }
    }
  }
  for (int f = 0; f < mesh.faceCount; ++f) {
    const RsmFace& face = mesh.faces[static_cast<size_t>(f)];
    Face& rec = m_faces[static_cast<size_t>(f)];
    // An index past the list wraps: 5 with three textures picks 2. Draw must pick the same way, as
    // the ratios belong to that texture.
    const CTexture* tex = m_numTextures ? m_textures[face.texture % m_numTextures] : nullptr;
    const float ru = tex ? UsedRatio(tex->GetImageWidth(), tex->GetWidth()) : 1.0f;
    const float rv = tex ? UsedRatio(tex->GetImageHeight(), tex->GetHeight()) : 1.0f;
    for (int c = 0; c < 3; ++c) {
      std::memcpy(rec.rgb[c], scratch[f][c], 3);
      const RsmTexVertex& tv = mesh.texVertices[face.texVertex[c]];
      rec.uv[c][0] = tv.u * ru;
      rec.uv[c][1] = tv.v * rv;
    }
  }
  // Without a ground the added light is 255, so every tint is capped at 255 until a ground pass
  // replaces it.
  TintFromGround(m, nullptr);
  // The children reuse the scratch, so they come after this node's colours are copied out.
  for (auto& child : m_children) child->Light(m, dir, diffuse, ambient, shadeType);
}

void C3dNode::TintFromGround(const C3dMatrix& combined, const CGround* ground) {
  for (size_t f = 0; f < m_faces.size(); ++f) {
    const RsmFace& face = m_mesh->faces[f];
    for (int c = 0; c < 3; ++c) {
      uint8_t light[3] = {255, 255, 255};
      if (ground) {
        const vector3d p = combined.Transform(m_mesh->vertices[face.vertex[c]]);
        ground->GetCellLightColor(p.x, p.z, light);
      }
      // Face 2, corner 1, green is entry 22. The sum is capped: 100 + 90 gives 190, but 200 + 90
      // gives 255.
      for (int k = 0; k < 3; ++k) m_tint[f * 9 + c * 3 + k] = std::min(255, m_faces[f].rgb[c][k] + light[k]);
    }
  }
}

void C3dNode::Draw(const C3dMatrix& parent, bool mirrored, bool clip) {
  C3dMatrix m;
  C3dMatrix::Multiply(m, m_matrix, parent);
  CRenderer& r = *g_renderer;
  static ScreenVertex projected[C3dModelInstance::kMaxMeshItems];  // main thread only
  const C3dMesh& mesh = *m_mesh;
  for (int i = 0; i < mesh.vertexCount; ++i)
    r.ProjectPoint(mesh.vertices[static_cast<size_t>(i)], m, &projected[i]);
  // Room for every face; culled ones write nothing, so the kept corners lie without gaps and used
  // counts them.
  ScreenVertex* pool = r.AllocVertices(3 * mesh.faceCount);
  const float w = static_cast<float>(r.m_width), h = static_cast<float>(r.m_height);
  // A blinded player sees the models in the map's base colour only; else the light-map byte chooses the
  // colours tinted by the ground's light, lit by the light factors mixed with the base colour.
  const bool blind = IsPlayerBlind();
  const bool tinted = !blind && g_weatherMgr.m_isLightMapOn;
  const float* light = blind ? g_weatherMgr.m_baseColor : g_weatherMgr.m_lightColor;
  const uint32_t alpha = m_owner->m_alpha;
  int used = 0;
  size_t f = 0;
  while (f < mesh.faces.size()) {
    const uint16_t texIndex = mesh.faces[f].texture;
    const int runStart = used;
    // Neighbouring faces with one texture index form a run and become one primitive. Faces are not
    // sorted, so indices 0, 0, 1, 0 make three runs.
    for (; f < mesh.faces.size() && mesh.faces[f].texture == texIndex; ++f) {
      const RsmFace& face = mesh.faces[f];
      const ScreenVertex& v0 = projected[face.vertex[0]];
      const ScreenVertex& v1 = projected[face.vertex[1]];
      const ScreenVertex& v2 = projected[face.vertex[2]];
      if (clip) {
        const float minX = std::min({v0.x, v1.x, v2.x}), maxX = std::max({v0.x, v1.x, v2.x});
        const float minY = std::min({v0.y, v1.y, v2.y}), maxY = std::max({v0.y, v1.y, v2.y});
        if (minX >= w || maxX < 0 || minY >= h || maxY < 0) continue;
        // The "ISVOODOO" adapter setting keeps a clipped draw's faces strictly inside the guard rectangle,
        // which is the screen: a face reaching past an edge is left out.
        if (g_registry.isVoodoo && !(minX > 0 && minY > 0 && maxX < w && maxY < h)) continue;
      }
      // The sign tells the winding on screen. Corners (0,0), (0,10), (10,0) give -100, which is
      // kept for an unmirrored model and culled for a mirrored one. A nonzero face.unused skips
      // this culling, so the face shows from both sides.
      const float cross = (v1.x - v0.x) * (v2.y - v0.y) - (v1.y - v0.y) * (v2.x - v0.x);
      if (!((cross < 0 && !mirrored) || (cross >= 0 && mirrored)) && !face.unused) continue;
      const Face& rec = m_faces[f];
      for (int c = 0; c < 3; ++c) {
        ScreenVertex& out = pool[used++];
        out = projected[face.vertex[c]];
        out.specular = 0xFF000000u;
        out.tu = rec.uv[c][0], out.tv = rec.uv[c][1];
        uint32_t rgb[3];
        for (int k = 0; k < 3; ++k) {
          const float base = tinted ? static_cast<float>(m_tint[f * 9 + c * 3 + k]) : rec.rgb[c][k];
          // Capped per channel, so that a light factor above 1 cannot spill into the neighbouring
          // channel of the packed colour.
          rgb[k] = std::min(255u, static_cast<uint32_t>(base * light[k]));
        }
        out.color = alpha << 24 | rgb[0] << 16 | rgb[1] << 8 | rgb[2];
      }
    }
    if (used > runStart) {
      RenderPrim* prim = r.AllocTriList();
      prim->verts = pool + runStart;
      prim->numVerts = used - runStart;
      prim->indices = nullptr;
      prim->numIndices = 0;
      prim->texture = m_numTextures ? m_textures[texIndex % m_numTextures] : nullptr;
      const bool blended = alpha < 255 || (prim->texture && prim->texture->GetFormat() == plat::kTexel4444);
      r.AddPrimitive(prim, blended ? kPrimBlended : 0);
    }
  }
  for (auto& child : m_children) child->Draw(m, mirrored, clip);
}

namespace {

bool MeshFits(const CRsmNode& node, int depth) {
  // The root has depth 0, so 65 levels pass; the limit also ends a tree that loops back on itself.
  if (depth > 64) return false;
  const C3dMesh& mesh = node.m_mesh;
  if (mesh.vertexCount > C3dModelInstance::kMaxMeshItems || mesh.faceCount > C3dModelInstance::kMaxMeshItems)
    return false;
  if (mesh.faceCount > 0 && node.m_textures.empty()) return false;
  // Checked once here, because Light, TintFromGround and Draw use these indices without a check.
  for (const RsmFace& face : mesh.faces)
    for (int c = 0; c < 3; ++c)
      if (face.vertex[c] >= mesh.vertexCount || face.texVertex[c] >= mesh.texVertexCount) return false;
  for (const CRsmNode* child : node.m_children)
    if (!MeshFits(*child, depth + 1)) return false;
  return true;
}

}  // namespace

// Position, rotation and scale must be set before the call: the bounds are computed from them here
// and do not follow later changes.
bool C3dModelInstance::Build(const CRsmRes& model) {
  const CRsmNode* root = nullptr;
  for (const auto& node : model.m_nodes)
    if (!node->m_parent) {
      root = node.get();
      break;
    }
  // Meshes past the scratch sizes, or faces naming missing vertices or
  // textures, would read outside the model: such a model is refused.
  if (!root || !MeshFits(*root, 0)) return false;
  m_root = std::make_unique<C3dNode>();
  m_root->m_owner = this;
  m_root->Build(*root);
  m_shadeType = model.m_shadeType;
  m_animLength = model.m_animLength;
  // The model's opacity, carried by each of its nodes, is the alpha every
  // corner of this copy is drawn with.
  m_alpha = root->m_alpha;
  // ComputeBounds reads the node matrices that this call fills in.
  SetFrame(0);
  ComputeBounds();
  return true;
}

void C3dModelInstance::SetFrame(int32_t time) {
  if (m_root) m_root->SetFrame(time);
  m_matrixDirty = 1;
}

const C3dMatrix& C3dModelInstance::GetMatrix() {
  if (m_matrixDirty) {
    // The pivot shift comes first, so the model scales and turns about that point, and m_pos comes
    // last, untouched by either. Code that changes one of these members must set m_matrixDirty, or
    // the old matrix is returned.
    m_matrix.MakeTranslate(m_pivot.x, m_pivot.y, m_pivot.z);
    m_matrix.AppendScale(m_scale.x, m_scale.y, m_scale.z);
    m_matrix.AppendYRotation(m_rot.y * kDegToRad);
    m_matrix.AppendXRotation(m_rot.x * kDegToRad);
    m_matrix.AppendZRotation(m_rot.z * kDegToRad);
    m_matrix.AppendTranslate(m_pos);
    m_matrixDirty = 0;
  }
  return m_matrix;
}

void C3dModelInstance::ComputeBounds() {
  vector3d lo{100000, 100000, 100000}, hi{-100000, -100000, -100000};
  C3dMatrix identity;
  identity.MakeIdentity();
  m_root->ExtendBounds(lo, hi, identity);
  // Centres the box in x and z and brings its largest y to 0. With x from -2 to 6 the pivot is -2,
  // giving -4 to 4.
  m_pivot = {-(hi.x + lo.x) / 2, -hi.y, -(hi.z + lo.z) / 2};
  m_matrixDirty = 1;
  const C3dMatrix& m = GetMatrix();
  m_boundsMin = {100000, 100000, 100000};
  m_boundsMax = {-100000, -100000, -100000};
  // The bits of k pick a corner: 5 is hi.x, lo.y, hi.z. After a rotation any of the eight may be
  // the outermost.
  for (int k = 0; k < 8; ++k) {
    const vector3d p = m.Transform({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
    m_boundsMin = {std::min(m_boundsMin.x, p.x), std::min(m_boundsMin.y, p.y), std::min(m_boundsMin.z, p.z)};
    m_boundsMax = {std::max(m_boundsMax.x, p.x), std::max(m_boundsMax.y, p.y), std::max(m_boundsMax.z, p.z)};
  }
  const vector3d a = m.Transform(lo), b = m.Transform(hi);
  m_obbCenter = {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
  m_obbHalf[0] = std::fabs((hi.x - lo.x) * m_scale.x) / 2;
  m_obbHalf[1] = std::fabs((hi.y - lo.y) * m_scale.y) / 2;
  m_obbHalf[2] = std::fabs((hi.z - lo.z) * m_scale.z) / 2;
  C3dMatrix axes;
  // Scale and rotations follow GetMatrix's order, so the rows run along the turned box's edges;
  // dividing by their length takes the scale out.
  axes.MakeScale(m_scale.x, m_scale.y, m_scale.z);
  axes.AppendYRotation(m_rot.y * kDegToRad);
  axes.AppendXRotation(m_rot.x * kDegToRad);
  axes.AppendZRotation(m_rot.z * kDegToRad);
  const vector3d rows[3] = {
      {axes.m11, axes.m12, axes.m13}, {axes.m21, axes.m22, axes.m23}, {axes.m31, axes.m32, axes.m33}};
  for (int i = 0; i < 3; ++i) {
    const float len = std::sqrt(rows[i].x * rows[i].x + rows[i].y * rows[i].y + rows[i].z * rows[i].z);
    m_obbAxis[i] = len > 0 ? vector3d{rows[i].x / len, rows[i].y / len, rows[i].z / len} : rows[i];
  }
  m_matrixDirty = 1;
}

void C3dModelInstance::AdvanceAnimation() {
  if (m_animType != 1 && m_animType != 2) return;
  SetFrame(m_animTime);
  // The next time in 64 bits: the model file's length may lie next to the largest int, and a step past it
  // would not fit. Whatever is kept is below the length, so it fits again.
  const int64_t t = static_cast<int64_t>(m_animSpeed * 100.0f) + m_animTime;
  if (m_animType == 1) {
    // Type 1 halts below the length: with speed 1.5 the step is 150, so at 900 of 1000 the next
    // time, 1050, is dropped. Type 2 would go on at 50.
    if (t < m_animLength) m_animTime = static_cast<int32_t>(t);
    return;
  }
  // A length of 0 would make the modulo below divide by zero.
  if (m_animLength == 0) m_animLength = 1;
  m_animTime = static_cast<int32_t>(t >= m_animLength ? t % m_animLength : t);
}

void C3dModelInstance::UpdateLighting(const vector3d& dir, const float* diffuse, const float* ambient,
                                      const CGround* ground) {
  if (!m_root) return;
  const C3dMatrix& m = GetMatrix();
  // Light must run before the ground walk: the tint adds the ground's light to the colours baked
  // here, and Light itself sets the tint back to 255.
  m_root->Light(m, dir, diffuse, ambient, m_shadeType);
  if (ground) {
    struct Walk {
      static void Tint(C3dNode& node, const C3dMatrix& parent, const CGround* g) {
        C3dMatrix c;
        C3dMatrix::Multiply(c, node.m_matrix, parent);
        node.TintFromGround(c, g);
        for (auto& child : node.m_children) Tint(*child, c, g);
      }
    };
    Walk::Tint(*m_root, m, ground);
  }
}

void C3dModelInstance::Draw(const C3dMatrix& view, bool clip) {
  if (!m_root) return;
  // An odd number of negative scales reverses the winding: (-1, 1, 1) is mirrored, (-1, 1, -1) is
  // not. The nodes' culling depends on it.
  const bool mirrored = ((m_scale.x < 0) + (m_scale.y < 0) + (m_scale.z < 0)) % 2 == 1;
  C3dMatrix m;
  C3dMatrix::Multiply(m, GetMatrix(), view);
  m_root->Draw(m, mirrored, clip);
}
