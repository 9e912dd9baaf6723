// Skeletal models "gr2": meshes, embedded textures, a model instance and the poses that draw one body part.
#include "res/3dGrannyModelRes.h"

#include "app/ErrorMsg.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "res/3dGrannyAnimBank.h"
#include "res/File.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// GetMeshName returns a reference, so an index without a mesh needs a string that outlives the
// call.
const std::string kNoName;

// Copies the first three values of each row of four and drops the fourth column. With i = 3 and j
// = 1, for example, m.m[13] goes to out.m42, part of the translation row.
void ToMatrix4x3(const plat::SkelMatrix& m, C3dMatrix& out) {
  float* rows[4][3] = {{&out.m11, &out.m12, &out.m13},
                       {&out.m21, &out.m22, &out.m23},
                       {&out.m31, &out.m32, &out.m33},
                       {&out.m41, &out.m42, &out.m43}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) *rows[i][j] = m.m[i * 4 + j];
}

// The decimal value of up to four characters after the first "_", stopping
// at a "."; -1 without an underscore.
int ModelKindOf(const char* path) {
  // The search covers the whole path, so an underscore in a folder name counts before one in the
  // file name.
  const char* under = std::strchr(path, '_');
  if (!under) return -1;
  int kind = 0;
  for (int i = 1; i <= 4 && under[i] && under[i] != '.'; ++i) {
    // A character that is no digit ends the number and keeps what was read: "a_12.gr2" gives 12,
    // "a_12345.gr2" gives 1234, and "a_x.gr2" gives 0, which still counts as a valid kind.
    if (under[i] < '0' || under[i] > '9') break;
    kind = kind * 10 + (under[i] - '0');
  }
  return kind;
}

// Whole-number screen coordinate as an unsigned value; negative and
// out-of-range values count as past any screen edge.
uint32_t ScreenUnsigned(float v) {
  // The negated test also catches NaN, which fails every comparison. 4294967296 is 2^32, the first
  // value too large for uint32_t, and converting it or a negative whole number would be undefined.
  if (!(v >= 0.0f) || v >= 4294967296.0f) return UINT32_MAX;
  return static_cast<uint32_t>(v);
}

}  // namespace

C3dGrannyModelRes::C3dGrannyModelRes() = default;
// Defined here, where CTexture is a complete type, because the texture records own their textures
// through unique_ptr.
C3dGrannyModelRes::~C3dGrannyModelRes() = default;

// The holder goes first because its mesh records point into m_textures and m_file. The deform
// target, the animation bank and the model kind are left as they were.
void C3dGrannyModelRes::Reset() {
  m_holder.reset();
  m_textures.clear();
  m_localPose.reset();
  m_file.reset();
  m_maxDeformBytes = 0;
}

bool C3dGrannyModelRes::Load(const char* path) {
  m_animBank = &g_animBank;
  const int kind = ModelKindOf(path);
  // A path without an underscore fails before the file is opened and without a message. Up to the
  // call of LoadFromImage a failure leaves the model loaded earlier in place, since only that call
  // resets it.
  if (kind < 0) return false;
  CFile file;
  if (!file.Open(path, 0)) {
    const std::string text = std::string("Cannot find File : ") + path;
    ErrorMsgFew(text, text);
    return false;
  }
  return LoadFromImage(path, file.GetBuffer(), file.GetLength());
}

bool C3dGrannyModelRes::LoadFromImage(const char* path, const uint8_t* data, size_t size) {
  Reset();
  m_animBank = &g_animBank;
  // A null path becomes "", which has no underscore and gives -1, so the return below comes before
  // name is built from path.
  m_modelKind = ModelKindOf(path ? path : "");
  if (m_modelKind < 0) return false;
  // The monsters a server sends name the models: each fault of a file has its box once in the run (and
  // only a few a stay), however often the file is loaded again and however many textures or meshes have it.
  const std::string name(path);
  auto file = std::make_unique<plat::SkelFile>();
  std::string why;
  if (!plat::LoadSkelFile(data, size, *file, why)) {
    DebugTrace("%s: %s", path, why.c_str());
    ErrorMsgFew("gr2 load: " + name, "Unable to load file .gr2 (C3dGrannyModelRes :: Load)");
    return false;
  }
  m_file = std::move(file);

  for (const plat::SkelTexture& t : m_file->textures) {
    TextureRecord record;
    record.fileName = t.fileName;
    // A texture that cannot be used still gets a record with a null texture, so the indices of
    // m_textures stay those of the file and GetTexture returns null for it.
    if (!t.colorMap || t.imageCount != 1) {
      ErrorMsgFew("gr2 texture: " + name,
                  "This sample only works with single-image : ColorMapTextureType textures");
    } else {
      std::vector<uint32_t> texels(static_cast<size_t>(t.width) * t.height);
      for (size_t i = 0; i < texels.size(); ++i) {
        const uint8_t* p = &t.rgba[i * 4];
        const uint32_t alpha = t.hasAlpha ? p[3] : 255u;
        // Packs the bytes as alpha, red, green, blue from the top: 0x10, 0x20, 0x30 without alpha
        // become 0xFF102030.
        texels[i] = alpha << 24 | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
      }
      record.texture.reset(
          CreateTextureFromPixels(t.width, t.height, texels.data(), t.hasAlpha ? 1 : 0, false));
    }
    m_textures.push_back(std::move(record));
  }

  size_t largestBones = 0;
  // Only the first model of a file is used. A file without models still loads, but m_holder stays
  // null, and the mesh and pose methods then answer with null or 0.
  if (!m_file->models.empty()) {
    m_holder = std::make_unique<Holder>();
    m_holder->instance = std::make_unique<plat::SkelInstance>(*m_file, 0);
    const plat::SkelSkeleton& skeleton = m_holder->instance->GetSkeleton();
    largestBones = skeleton.bones.size();
    m_holder->worldPose = std::make_unique<plat::SkelWorldPose>(largestBones);
    for (int meshIndex : m_file->models[0].meshes) {
      MeshRecord record;
      record.mesh = &m_file->meshes[static_cast<size_t>(meshIndex)];
      record.binding = plat::BindMesh(*record.mesh, skeleton, skeleton);
      record.maxBone = *std::max_element(record.binding.bones.begin(), record.binding.bones.end());
      record.indices.assign(record.mesh->indices.begin(), record.mesh->indices.end());
      if (record.mesh->rigid) {
        for (const plat::SkelVertex& v : record.mesh->vertices) record.rigidVertices.push_back(v.pnt);
      } else {
        // Keeps the size of the largest deformable mesh, so one buffer of that size serves each of
        // them in turn. Rigid meshes never use the buffer.
        m_maxDeformBytes =
            std::max(m_maxDeformBytes, record.mesh->vertices.size() * sizeof(plat::SkelPntVertex));
      }
      for (int material : record.mesh->materials) {
        // The pointers lead into m_textures, which must not grow from here on, as growth would
        // move its records. The first record with the same file name wins. A material without a
        // match still adds a null entry, so that positions in materials stay the mesh's own
        // material numbers.
        const TextureRecord* found = nullptr;
        if (material >= 0) {
          const int tex = m_file->materials[static_cast<size_t>(material)].colorTexture;
          const std::string* name = tex >= 0 ? &m_file->textures[static_cast<size_t>(tex)].fileName : nullptr;
          for (const TextureRecord& t : m_textures)
            if (name && !found && t.fileName == *name) found = &t;
        }
        record.materials.push_back(found);
      }
      m_holder->meshes.push_back(std::move(record));
    }
  }
  m_localPose = std::make_unique<plat::SkelLocalPose>(largestBones);
  if (m_holder) {
    for (const MeshRecord& m : m_holder->meshes)
      if (m.indices.size() / 3 > static_cast<size_t>(kMaxTriangles))
        ErrorMsgFew("gr2 triangles: " + name, "too many vertex granny model!");
  }
  // The bounds are fixed values and are not measured from the meshes. CalcScreenBox works from
  // them.
  m_boundCenter = {0, 0, 0};
  m_boundRadius[0] = m_boundRadius[1] = 10.0f;
  return true;
}

const C3dGrannyModelRes::MeshRecord* C3dGrannyModelRes::Mesh(int meshIndex) const {
  if (!m_holder || meshIndex < 0 || static_cast<size_t>(meshIndex) >= m_holder->meshes.size()) return nullptr;
  return &m_holder->meshes[static_cast<size_t>(meshIndex)];
}

std::unique_ptr<plat::SkelInstance> C3dGrannyModelRes::InstantiateModel() const {
  if (!m_file || m_file->models.empty()) return nullptr;
  return std::make_unique<plat::SkelInstance>(*m_file, 0);
}

const std::string& C3dGrannyModelRes::GetMeshName(int meshIndex) const {
  const MeshRecord* m = Mesh(meshIndex);
  return m ? m->mesh->name : kNoName;
}

CTexture* C3dGrannyModelRes::GetTexture(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_textures.size()) return nullptr;
  return m_textures[static_cast<size_t>(index)].texture.get();
}

// A control that can be reactivated is returned at once, whatever motion and loop count were asked
// for. To change the motion, a caller first ends the old control with StopAnimation and then
// passes 0.
plat::SkelControlId C3dGrannyModelRes::PlayAnimation(int motion, plat::SkelInstance& instance,
                                                     plat::SkelControlId control, int loopCount) {
  // A control the instance has already freed is not touched: a new one starts.
  if (control && instance.SetActive(control, true)) return control;
  const plat::SkelAnimation* animation = m_animBank ? m_animBank->GetAnimation(m_modelKind, motion) : nullptr;
  if (!animation) return 0;
  const plat::SkelControlId id = instance.Play(0.0f, *animation);
  instance.SetLoopCount(id, loopCount);
  return id;
}

// The id is passed by value, so the caller must clear its own copy.
void C3dGrannyModelRes::StopAnimation(plat::SkelInstance& instance, plat::SkelControlId control) {
  if (!control) return;
  instance.SetActive(control, false);
  instance.Free(control);
}

// Poses grow and never shrink. Growing replaces the world pose, so a pointer returned by an
// earlier UpdatePose is then no longer valid.
void C3dGrannyModelRes::GrowPoses(size_t boneCount) {
  // An instance of a larger skeleton than this model's gets poses its size.
  if (m_localPose->bones.size() < boneCount) m_localPose = std::make_unique<plat::SkelLocalPose>(boneCount);
  if (m_holder->worldPose->world.size() < boneCount)
    m_holder->worldPose = std::make_unique<plat::SkelWorldPose>(boneCount);
}

// The clock must be set before sampling, and the local pose sampled before the world pose is built
// from it. Completed controls are freed last, after this sample has been taken. The returned pose
// belongs to the resource and is overwritten by the next call, even for another instance, so
// meshes must be deformed before that.
const plat::SkelWorldPose* C3dGrannyModelRes::UpdatePose(float clock, plat::SkelInstance& instance) {
  if (!m_holder) return nullptr;
  const plat::SkelSkeleton& skeleton = instance.GetSkeleton();
  GrowPoses(skeleton.bones.size());
  instance.SetClock(clock);
  instance.Sample(*m_localPose);
  m_holder->worldPose->Build(skeleton, *m_localPose);
  instance.FreeCompleted();
  return m_holder->worldPose.get();
}

const plat::SkelPntVertex* C3dGrannyModelRes::DeformMesh(int meshIndex, CTexture** texture,
                                                         const uint16_t** indices, int* triangleCount,
                                                         C3dMatrix* matrix, const plat::SkelWorldPose* pose) {
  const MeshRecord* m = Mesh(meshIndex);
  if (!m) return nullptr;
  if (!pose) pose = m_holder->worldPose.get();
  CTexture* found = nullptr;
  // The first group's material gives the texture for the whole mesh.
  if (!m->mesh->groups.empty()) {
    const int material = m->mesh->groups[0].material;
    if (material >= 0 && static_cast<size_t>(material) < m->materials.size() &&
        m->materials[static_cast<size_t>(material)])
      found = m->materials[static_cast<size_t>(material)]->texture.get();
  }
  // The outputs are optional and are filled before the checks on pose and target, so they may be
  // set even when the result is null.
  if (texture) *texture = found;
  if (indices) *indices = m->indices.data();
  if (triangleCount) *triangleCount = static_cast<int>(m->indices.size() / 3);
  if (m->mesh->rigid) {
    // A rigid mesh follows the first bone of its binding in the resource's own world pose,
    // whatever pose was passed, so UpdatePose has to run first. A bone beyond that pose gives the
    // identity matrix.
    const plat::SkelWorldPose& own = *m_holder->worldPose;
    const size_t bone = static_cast<size_t>(m->binding.bones[0]);
    C3dMatrix out;
    if (bone < own.composite.size())
      ToMatrix4x3(own.composite[bone], out);
    else
      out.MakeIdentity();
    if (matrix) *matrix = out;
    return m->rigidVertices.data();
  }
  // The pose must hold every bone the binding names, and the target every
  // vertex of the mesh.
  if (static_cast<size_t>(m->maxBone) >= pose->composite.size() || !m_deformTarget ||
      m->mesh->vertices.size() * sizeof(plat::SkelPntVertex) > m_deformTargetBytes)
    return nullptr;
  // Each call writes from the start of the target, so the vertices must be used before the next
  // deformable mesh is skinned.
  plat::DeformVertices(*m->mesh, m->binding, *pose, m_deformTarget);
  if (matrix) matrix->MakeIdentity();
  return m_deformTarget;
}

const plat::SkelPntVertex* C3dGrannyModelRes::GetRigidMeshData(int meshIndex) const {
  const MeshRecord* m = Mesh(meshIndex);
  return m && m->mesh->rigid ? m->rigidVertices.data() : nullptr;
}

int C3dGrannyModelRes::GetTriangleCount(int meshIndex) const {
  const MeshRecord* m = Mesh(meshIndex);
  return m ? static_cast<int>(m->indices.size() / 3) : 0;
}

// Binds each mesh again, from this skeleton to the other one. The binding then names the other
// model's bones, so maxBone is worked out anew for DeformMesh to check against the pose it gets.
// The next load restores the model's own binding.
void C3dGrannyModelRes::BindToSkeleton(const C3dGrannyModelRes& other) {
  if (!m_holder || !other.m_holder) return;
  const plat::SkelSkeleton& from = m_holder->instance->GetSkeleton();
  const plat::SkelSkeleton& to = other.m_holder->instance->GetSkeleton();
  for (MeshRecord& m : m_holder->meshes) {
    m.binding = plat::BindMesh(*m.mesh, from, to);
    m.maxBone = *std::max_element(m.binding.bones.begin(), m.binding.bones.end());
  }
}

bool C3dGrannyModelRes::CalcScreenBox(float box[5], const C3dMatrix& a, const C3dMatrix& b,
                                      const vector3d& camera) const {
  if (!g_renderer) return false;
  C3dMatrix halfTurn, view;
  halfTurn.MakeZRotation(3.1415927f);
  // The half turn about z changes the signs of x and y: (1, 2, 3) becomes about (-1, -2, 3).
  const vector3d turned = halfTurn.Transform(m_boundCenter);
  C3dMatrix::Multiply(view, b, a);
  const vector3d p = view.Transform(turned);
  const float dx = camera.x - turned.x, dy = camera.y - turned.y, dz = camera.z - turned.z;
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The share of the camera distance that lies along y: 0 when the camera is level with the
  // centre, 1 when straight above or below. A camera exactly at the centre counts as 1, which
  // avoids a division by zero.
  const float s = d > 0 ? std::min(1.0f, std::fabs(dy) / d) : 1.0f;
  const float r1 = m_boundRadius[0], r2 = m_boundRadius[1];
  // Half the side of the square that fits in a circle of radius r1: a radius of 10 gives about
  // 7.07.
  const float h = std::sqrt(r1 * r1 * 0.5f);
  // Blends from r2 in a level view to r1 in a vertical one: with r1 = 10, r2 = 20 and s = 0.25 it
  // is 17.5. Only the height of the box depends on it.
  const float r = r2 - s * (r2 - r1);
  const float v = std::sqrt(r * r * 0.5f);
  const float w = 1.0f / p.z;
  const CRenderer& rd = *g_renderer;
  box[4] = w;
  box[0] = w * (p.x - h) * rd.m_focalX + static_cast<float>(rd.m_centerX);
  box[1] = w * (p.y - v) * rd.m_focalY + static_cast<float>(rd.m_centerY);
  box[2] = w * (p.x + h) * rd.m_focalX + static_cast<float>(rd.m_centerX);
  box[3] = w * (p.y + v) * rd.m_focalY + static_cast<float>(rd.m_centerY);
  const uint32_t width = static_cast<uint32_t>(rd.m_width), height = static_cast<uint32_t>(rd.m_height);
  const bool offX = ScreenUnsigned(box[0]) > width && ScreenUnsigned(box[2]) > width;
  const bool offY = ScreenUnsigned(box[1]) > height && ScreenUnsigned(box[3]) > height;
  return !(offX && offY);
}
