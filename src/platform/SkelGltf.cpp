// Reading skeletal-model files: glTF binaries checked, parsed by tinygltf and turned into the runtime's own
// records.
#include "platform/Jpeg.h"
#include "platform/SkelModel.h"

#include <png.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <map>

namespace plat {

namespace {

namespace tg = tinygltf;

// Turns the bytes of one glTF binary into a SkelFile with textures, materials, a skeleton, meshes
// and animations. LoadSkelFile checks the container by hand, lets tinygltf parse it with images
// going to LoadImage, and passes the parsed model to Converter. The order in Converter::Run is
// fixed: materials refer to textures, meshes need bones and materials, and animations need bones.
// Node numbers become bone numbers through m_nodeToBone, while meshes and tracks refer to bones by
// name. The first fault in the structure ends the load with a reason and an empty result.
constexpr uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kJsonChunk = 0x4E4F534A;
constexpr int kMaxJsonDepth = 64;
constexpr size_t kMaxNodes = 4096;
// Indices then run from 0 to 65535. The limit holds for a whole mesh, not for each primitive.
constexpr size_t kMaxMeshVertices = 65536;  // drawn with 16-bit indices
constexpr int kMaxImageSide = 4096;

// Puts the number together from single bytes, so it works at any address and on any byte order: 02
// 00 00 00 gives 2. The caller must know that four bytes are there.
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The container, chunk lengths and JSON nesting are checked here, so the
// parser never sees a size that does not fit or nesting that would run its
// recursion deep.
bool CheckContainer(const uint8_t* data, size_t size, std::string& error) {
  if (size > kMaxSkelFileSize) return error = "file too large", false;
  // Twenty bytes are the 12-byte file header plus the 8-byte header of the first chunk, so the
  // fixed fields below can be read once this has passed. The comma form sets the reason and
  // returns false in one statement.
  if (size < 20 || Le32(data) != kGlbMagic) return error = "not a glTF binary", false;
  if (Le32(data + 4) != 2) return error = "glTF version is not 2", false;
  if (Le32(data + 8) != size) return error = "length field does not match the file", false;
  const uint32_t jsonLength = Le32(data + 12);
  if (Le32(data + 16) != kJsonChunk || jsonLength == 0 || jsonLength > size - 20)
    return error = "bad JSON chunk", false;
  size_t at = 20 + static_cast<size_t>(jsonLength);
  if (at != size) {
    // The chunk's own 8-byte header must fit first, or the second subtraction would wrap. In a
    // file of 100 bytes with 60 bytes of JSON, at is 80 and the binary chunk may hold up to 12
    // bytes.
    if (size - at < 8 || Le32(data + at) > size - at - 8) return error = "bad binary chunk", false;
  }
  int depth = 0;
  bool inString = false;
  for (size_t i = 20; i < 20 + jsonLength; ++i) {
    const char c = static_cast<char>(data[i]);
    // Brackets inside a string do not nest. A backslash takes the next character with it, so an
    // escaped quote does not end the string.
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxJsonDepth) return error = "JSON nested too deeply", false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

// File access from inside a model is refused: a model is one file.
bool NoFile(const std::string&, void*) { return false; }
std::string SamePath(const std::string& path, void*) { return path; }
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string&, void*) {
  if (err) *err += "external files are not read\n";
  return false;
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// Reads the header first, so that an oversized picture is refused before memory for its pixels is
// taken.
bool DecodePng(const uint8_t* bytes, size_t size, tg::Image& image, bool& alpha) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes, size)) return false;
  if (png.width == 0 || png.height == 0 || png.width > kMaxImageSide || png.height > kMaxImageSide) {
    png_image_free(&png);
    return false;
  }
  // Has to be taken from the file's format before the next line replaces it; afterwards every
  // picture would seem to have alpha.
  alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  png.format = PNG_FORMAT_RGBA;
  // The size follows from the format just set, four bytes a pixel: 2 by 3 pixels need 24 bytes.
  image.image.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.image.data(), 0, nullptr)) {
    png_image_free(&png);
    image.image.clear();
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  return true;
}

// The decoder delivers blue, green and red; the copy reverses them and adds an opaque alpha. Pixel
// 1 is read from bytes 3 to 5 and written to bytes 4 to 7.
bool DecodeJpegImage(const uint8_t* bytes, size_t size, tg::Image& image) {
  int w = 0, h = 0;
  std::vector<uint8_t> bgr;
  if (!DecodeJpeg(bytes, size, &w, &h, &bgr) || w > kMaxImageSide || h > kMaxImageSide) return false;
  image.image.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    image.image[i * 4] = bgr[i * 3 + 2];
    image.image[i * 4 + 1] = bgr[i * 3 + 1];
    image.image[i * 4 + 2] = bgr[i * 3];
    image.image[i * 4 + 3] = 255;
  }
  image.width = w;
  image.height = h;
  return true;
}

// Images are decoded by our own choice of readers (never the parser's
// built-in one): PNG and JPEG, as 8-bit RGBA. An image that cannot be read
// stays empty; the model still loads and that texture gets no pixels.
bool LoadImage(tg::Image* image, const int index, std::string*, std::string*, int, int,
               const unsigned char* bytes, int size, void* user) {
  // The map that LoadSkelFile registered together with this function, keyed by image number.
  auto* alphaFlags = static_cast<std::map<int, bool>*>(user);
  image->image.clear();
  image->width = image->height = 0;
  if (!bytes || size <= 0) return true;
  bool alpha = false;
  const size_t n = static_cast<size_t>(size);
  // The bytes decide, not the type the file declares: whatever lacks the PNG signature is tried as
  // JPEG.
  const bool ok = (n >= 8 && std::memcmp(bytes, "\x89PNG", 4) == 0) ? DecodePng(bytes, n, *image, alpha)
                                                                    : DecodeJpegImage(bytes, n, *image);
  if (!ok) {
    image->image.clear();
    image->width = image->height = 0;
    return true;
  }
  // Converter::Run takes pixels only from images with four components of 8 bits, so these fields
  // must agree with what the decoders wrote.
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  (*alphaFlags)[index] = alpha;
  return true;
}

// Bytes per component; 0 marks a type that Read then refuses.
int ComponentSize(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

// Covers the shapes the converter asks Read for. A new shape must be added here too, since 0
// components would make Read succeed with no numbers.
int ComponentCount(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR:
      return 1;
    case TINYGLTF_TYPE_VEC2:
      return 2;
    case TINYGLTF_TYPE_VEC3:
      return 3;
    case TINYGLTF_TYPE_VEC4:
      return 4;
    case TINYGLTF_TYPE_MAT4:
      return 16;
    default:
      return 0;
  }
}

// Does a single conversion. It holds references to the model, the alpha flags and the output, so
// these must outlive it, and it appends to the output, so Run is meant for one call on an empty
// SkelFile.
class Converter {
 public:
  Converter(const tg::Model& model, const std::map<int, bool>& alpha, SkelFile& out)
      : m_model(model), m_alpha(alpha), m_out(out) {}
  bool Run(std::string& error);

 private:
  // Reads an accessor of the given element type as floats (floats, or
  // unsigned integers, normalised when the accessor says so) or as whole
  // numbers; every offset is checked against its view and buffer.
  bool Read(int accessor, int type, bool whole, std::vector<float>* floats, std::vector<uint32_t>* ints,
            size_t* count);
  bool ReadFloats(int accessor, int type, std::vector<float>& out, size_t& count) {
    return Read(accessor, type, false, &out, nullptr, &count);
  }
  bool ReadInts(int accessor, int type, std::vector<uint32_t>& out, size_t& count) {
    return Read(accessor, type, true, nullptr, &out, &count);
  }
  bool BuildSkeleton();
  bool AddMesh(int node);
  bool AddPrimitive(const tg::Primitive& p, int nodeIndex, SkelMesh& mesh);
  bool AddAnimation(const tg::Animation& a);
  // Returns false so that a check can set the reason and leave in one statement. A later call
  // replaces the reason: a position accessor that fails inside Read is reported as "no positions".
  bool Fail(const char* why) {
    m_error = why;
    return false;
  }

  const tg::Model& m_model;
  const std::map<int, bool>& m_alpha;
  SkelFile& m_out;
  // Bone number of each node in the file. BuildSkeleton fills it, so it has to run before AddMesh
  // and AddAnimation.
  std::vector<int> m_nodeToBone;
  std::vector<SkelMatrix> m_restWorld;  // per bone
  std::string m_error;
};

bool Converter::Read(int accessor, int type, bool whole, std::vector<float>* floats,
                     std::vector<uint32_t>* ints, size_t* count) {
  if (accessor < 0 || static_cast<size_t>(accessor) >= m_model.accessors.size()) return Fail("bad accessor");
  const tg::Accessor& a = m_model.accessors[static_cast<size_t>(accessor)];
  // Callers step through the result by a fixed width, such as three floats a position, so an
  // accessor of another shape is refused.
  if (a.sparse.isSparse || a.type != type) return Fail("unsupported accessor");
  const int components = ComponentCount(type), size = ComponentSize(a.componentType);
  const bool isFloat = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
  const bool isUnsigned = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                          a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                          a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
  // Whole numbers must come from unsigned types. Floats come from floats or from normalised
  // unsigned integers; signed integers are refused in both cases.
  if (size == 0 || (whole ? !isUnsigned : !(isFloat || (isUnsigned && a.normalized))))
    return Fail("unsupported component type");
  if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m_model.bufferViews.size())
    return Fail("bad buffer view");
  const tg::BufferView& v = m_model.bufferViews[static_cast<size_t>(a.bufferView)];
  if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m_model.buffers.size()) return Fail("bad buffer");
  const std::vector<unsigned char>& buffer = m_model.buffers[static_cast<size_t>(v.buffer)].data;
  const uint64_t element = static_cast<uint64_t>(components) * size;
  // A stride of 0 means the elements are packed. Three floats make an element of 12 bytes; with a
  // stride of 32 the next one starts 32 bytes on, and the bytes between may belong to other
  // attributes.
  const uint64_t stride = v.byteStride ? v.byteStride : element;
  // The offset is tested before it is subtracted, so the difference cannot wrap.
  if (stride < element || v.byteOffset > buffer.size() || v.byteLength > buffer.size() - v.byteOffset)
    return Fail("buffer view outside its buffer");
  if (a.count > 0) {
    // The last element needs its own bytes but no full stride: 10 elements of 12 bytes at stride
    // 32 and offset 0 end at 32 * 9 + 12 = 300.
    const uint64_t end = static_cast<uint64_t>(a.byteOffset) + stride * (a.count - 1) + element;
    // Each element takes at least one byte, so a count above the buffer's size cannot be met.
    // Refusing it also keeps a huge count from wrapping the product and from reaching the resize
    // below.
    if (a.count > buffer.size() || end > v.byteLength) return Fail("accessor outside its view");
  }
  const unsigned char* base = buffer.data() + v.byteOffset + a.byteOffset;
  const size_t n = a.count * static_cast<size_t>(components);
  if (floats) floats->resize(n);
  if (ints) ints->resize(n);
  const float scale = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1.0f / 255
                      : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 1.0f / 65535
                                                                                  : 1.0f / 4294967295.0f;
  for (size_t e = 0; e < a.count; ++e) {
    const unsigned char* p = base + e * stride;
    for (int c = 0; c < components; ++c, p += size) {
      uint32_t u = 0;
      float f = 0;
      if (isFloat) {
        // Copied rather than read through a float pointer, because the address need not be
        // aligned.
        std::memcpy(&f, p, 4);
        if (!std::isfinite(f)) return Fail("number is not finite");
      } else {
        u = size == 1 ? p[0] : size == 2 ? static_cast<uint32_t>(p[0] | p[1] << 8) : Le32(p);
        // Brings the largest value of the type to about 1: a byte of 51 becomes 51 / 255 = 0.2.
        f = static_cast<float>(u) * scale;
      }
      const size_t at = e * static_cast<size_t>(components) + static_cast<size_t>(c);
      if (floats) (*floats)[at] = f;
      if (ints) (*ints)[at] = u;
    }
  }
  *count = a.count;
  return true;
}

bool Converter::BuildSkeleton() {
  const size_t n = m_model.nodes.size();
  if (n == 0) return Fail("no nodes");
  if (n > kMaxNodes) return Fail("too many nodes");
  // -1 marks a root. The loop below refuses a second parent for a node, so one number per node is
  // enough.
  std::vector<int> parent(n, -1);
  for (size_t i = 0; i < n; ++i) {
    for (int c : m_model.nodes[i].children) {
      if (c < 0 || static_cast<size_t>(c) >= n || static_cast<size_t>(c) == i ||
          parent[static_cast<size_t>(c)] != -1)
        return Fail("node hierarchy is not a tree");
      parent[static_cast<size_t>(c)] = static_cast<int>(i);
    }
  }
  // Parents before children: walk down from every root; a node never reached
  // sits on a loop.
  m_nodeToBone.assign(n, -1);
  SkelSkeleton skeleton;
  std::vector<int> order;
  for (size_t root = 0; root < n; ++root) {
    if (parent[root] != -1) continue;
    std::vector<int> stack{static_cast<int>(root)};
    while (!stack.empty()) {
      const int node = stack.back();
      stack.pop_back();
      m_nodeToBone[static_cast<size_t>(node)] = static_cast<int>(order.size());
      order.push_back(node);
      const auto& children = m_model.nodes[static_cast<size_t>(node)].children;
      // Pushed last to first, so that the first child is taken next. A root 0 with the children 2
      // and 1 gives the order 0, 2, 1: node 2 becomes bone 1 and node 1 becomes bone 2.
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
  }
  // Every node on a loop has a parent, so none of them is a root and the walk misses them.
  if (order.size() != n) return Fail("node hierarchy has a loop");
  for (int node : order) {
    const tg::Node& src = m_model.nodes[static_cast<size_t>(node)];
    SkelBone bone;
    // Meshes and tracks refer to bones by name, so an unnamed node gets one from its number, such
    // as node7.
    bone.name = src.name.empty() ? "node" + std::to_string(node) : src.name;
    bone.parent = parent[static_cast<size_t>(node)] < 0
                      ? -1
                      : m_nodeToBone[static_cast<size_t>(parent[static_cast<size_t>(node)])];
    // A full matrix goes before the separate parts. It is split up so that each rest pose is
    // stored as translation, rotation and scale.
    if (src.matrix.size() == 16) {
      SkelMatrix m;
      for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(src.matrix[static_cast<size_t>(i)]);
      bone.rest = DecomposeAffine(m);
    } else {
      if (src.translation.size() == 3)
        for (int i = 0; i < 3; ++i)
          bone.rest.t[i] = static_cast<float>(src.translation[static_cast<size_t>(i)]);
      if (src.rotation.size() == 4)
        for (int i = 0; i < 4; ++i) bone.rest.r[i] = static_cast<float>(src.rotation[static_cast<size_t>(i)]);
      if (src.scale.size() == 3)
        for (int i = 0; i < 3; ++i) bone.rest.s[i] = static_cast<float>(src.scale[static_cast<size_t>(i)]);
    }
    for (float v : bone.rest.t)
      if (!std::isfinite(v)) return Fail("node transform is not finite");
    for (float v : bone.rest.r)
      if (!std::isfinite(v)) return Fail("node transform is not finite");
    for (float v : bone.rest.s)
      if (!std::isfinite(v)) return Fail("node transform is not finite");
    const SkelMatrix local = ComposeTransform(bone.rest);
    // The parent's entry is already there because order lists parents first. The local matrix
    // stands first in the product: a point passes through its own bone's transform, then through
    // the parent's.
    m_restWorld.push_back(bone.parent < 0 ? local
                                          : Multiply(local, m_restWorld[static_cast<size_t>(bone.parent)]));
    // The starting value for all bones, which joints of a skin replace below. It fits rigid
    // meshes, whose vertices AddPrimitive stores in model space at rest: this matrix takes them
    // back to the bone's own space.
    bone.inverseBind = InverseAffine(m_restWorld.back());
    skeleton.bones.push_back(std::move(bone));
  }
  // Joints of a skin take the skin's inverse bind matrices (the identity
  // when it gives none).
  for (const tg::Skin& skin : m_model.skins) {
    std::vector<float> ibm;
    size_t count = 0;
    if (skin.inverseBindMatrices >= 0 &&
        !ReadFloats(skin.inverseBindMatrices, TINYGLTF_TYPE_MAT4, ibm, count))
      return false;
    // Surplus matrices do no harm, but the copy below reads 16 floats for each joint.
    if (skin.inverseBindMatrices >= 0 && count < skin.joints.size())
      return Fail("too few inverse bind matrices");
    for (size_t j = 0; j < skin.joints.size(); ++j) {
      const int joint = skin.joints[j];
      // AddMesh uses joint numbers without a test of its own, relying on this check having covered
      // the joints of every skin.
      if (joint < 0 || static_cast<size_t>(joint) >= n) return Fail("bad joint");
      SkelMatrix m = SkelMatrix::Identity();
      if (!ibm.empty()) std::memcpy(m.m, ibm.data() + j * 16, sizeof m.m);
      skeleton.bones[static_cast<size_t>(m_nodeToBone[static_cast<size_t>(joint)])].inverseBind = m;
    }
  }
  m_out.skeletons.push_back(std::move(skeleton));
  return true;
}

// Appends one primitive to the mesh: vertices first, then its material slot, then its triangles as
// a group. Normals and texture coordinates may be absent, but a skinned mesh must have joints and
// weights. A failure can leave the mesh half filled; AddMesh then drops it.
bool Converter::AddPrimitive(const tg::Primitive& p, int nodeIndex, SkelMesh& mesh) {
  if (p.mode != TINYGLTF_MODE_TRIANGLES) return true;  // points and lines are not drawn
  auto attr = [&](const char* name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
  };
  std::vector<float> pos, nrm, uv, weights;
  std::vector<uint32_t> joints, indices;
  size_t count = 0, n = 0;
  if (attr("POSITION") < 0 || !ReadFloats(attr("POSITION"), TINYGLTF_TYPE_VEC3, pos, count))
    return Fail("no positions");
  if (attr("NORMAL") >= 0 && (!ReadFloats(attr("NORMAL"), TINYGLTF_TYPE_VEC3, nrm, n) || n != count))
    return Fail("bad normals");
  if (attr("TEXCOORD_0") >= 0 && (!ReadFloats(attr("TEXCOORD_0"), TINYGLTF_TYPE_VEC2, uv, n) || n != count))
    return Fail("bad texture coordinates");
  if (!mesh.rigid) {
    if (attr("JOINTS_0") < 0 || !ReadInts(attr("JOINTS_0"), TINYGLTF_TYPE_VEC4, joints, n) || n != count)
      return Fail("bad joints");
    if (attr("WEIGHTS_0") < 0 || !ReadFloats(attr("WEIGHTS_0"), TINYGLTF_TYPE_VEC4, weights, n) || n != count)
      return Fail("bad weights");
  }
  const size_t base = mesh.vertices.size();
  // Vertices of earlier primitives count as well. Each of those passed this test, so base never
  // exceeds the limit and the difference cannot wrap: with 65000 vertices present, 536 more fit.
  if (count > kMaxMeshVertices - base) return Fail("mesh has too many vertices");
  if (p.indices >= 0) {
    if (!ReadInts(p.indices, TINYGLTF_TYPE_SCALAR, indices, n)) return false;
  } else {
    // Without an index accessor the vertices are used in their own order.
    for (uint32_t i = 0; i < count; ++i) indices.push_back(i);
  }
  const SkelMatrix& place = m_restWorld[static_cast<size_t>(m_nodeToBone[static_cast<size_t>(nodeIndex)])];
  for (size_t v = 0; v < count; ++v) {
    SkelVertex out{};
    const float* p3 = &pos[v * 3];
    const float* n3 = nrm.empty() ? nullptr : &nrm[v * 3];
    for (int i = 0; i < 3; ++i) {
      out.pnt.position[i] = p3[i];
      // A mesh without normals gets (0, 0, 1) on each vertex.
      out.pnt.normal[i] = n3 ? n3[i] : (i == 2 ? 1.0f : 0.0f);
    }
    if (mesh.rigid) {
      // Rigid vertices move to model space at rest, so the bone's
      // composite matrix places them like skinned ones.
      float moved[3], turned[3];
      for (int j = 0; j < 3; ++j) {
        // Elements 12 to 14 of the matrix are the translation. The normal below leaves them out,
        // since a direction does not move.
        moved[j] = p3[0] * place.m[j] + p3[1] * place.m[4 + j] + p3[2] * place.m[8 + j] + place.m[12 + j];
        turned[j] = out.pnt.normal[0] * place.m[j] + out.pnt.normal[1] * place.m[4 + j] +
                    out.pnt.normal[2] * place.m[8 + j];
      }
      const float len = std::sqrt(turned[0] * turned[0] + turned[1] * turned[1] + turned[2] * turned[2]);
      for (int j = 0; j < 3; ++j) {
        out.pnt.position[j] = moved[j];
        // A scale can change the normal's length, so it is brought back to 1. One that shrank to
        // nothing cannot be, and the vertex keeps the normal it had before the turn.
        if (len > 0) out.pnt.normal[j] = turned[j] / len;
      }
    } else {
      for (int i = 0; i < 4; ++i) {
        // A place in the skin's joint list, not a node or bone number; boneSlots lists the bone
        // names in that same order.
        const uint32_t slot = joints[v * 4 + static_cast<size_t>(i)];
        if (slot >= mesh.boneSlots.size()) return Fail("joint outside the skin");
        out.bones[i] = static_cast<uint16_t>(slot);
        out.weights[i] = weights[v * 4 + static_cast<size_t>(i)];
      }
    }
    if (!uv.empty()) {
      out.pnt.uv[0] = uv[v * 2];
      out.pnt.uv[1] = uv[v * 2 + 1];
    }
    mesh.vertices.push_back(out);
  }
  // Primitives with the same material share one slot of the mesh.
  int slot = -1;
  for (size_t i = 0; i < mesh.materials.size(); ++i)
    if (mesh.materials[i] == p.material) slot = static_cast<int>(i);
  if (slot < 0) {
    slot = static_cast<int>(mesh.materials.size());
    // A number outside the material list is stored as -1, like a primitive that names no material.
    mesh.materials.push_back(
        p.material >= 0 && static_cast<size_t>(p.material) < m_out.materials.size() ? p.material : -1);
  }
  // The division drops an incomplete last triangle: 8 indices give 2 triangles, and the last two
  // indices are ignored.
  const size_t triangles = indices.size() / 3;
  // Start and length are counted in triangles, not indices: after 36 indices the next group starts
  // at 12.
  SkelTriGroup group{slot, static_cast<int>(mesh.indices.size() / 3), static_cast<int>(triangles)};
  for (size_t i = 0; i < triangles * 3; ++i) {
    if (indices[i] >= count) return Fail("index outside the vertices");
    // The file counts vertices from the start of the primitive, the mesh from its own start: index
    // 2 of a primitive whose vertices begin at 24 becomes 26.
    mesh.indices.push_back(static_cast<uint32_t>(base) + indices[i]);
  }
  if (triangles) mesh.groups.push_back(group);
  return true;
}

// Makes one mesh for each node that carries one, so a mesh used by two nodes is converted twice,
// with each node's own bone. It needs skeletons[0] and models[0], which Run has created by then.
bool Converter::AddMesh(int nodeIndex) {
  const tg::Node& node = m_model.nodes[static_cast<size_t>(nodeIndex)];
  if (node.mesh < 0) return true;
  if (static_cast<size_t>(node.mesh) >= m_model.meshes.size()) return Fail("bad mesh");
  const tg::Mesh& src = m_model.meshes[static_cast<size_t>(node.mesh)];
  SkelMesh mesh;
  mesh.name = src.name;
  const SkelSkeleton& skeleton = m_out.skeletons[0];
  if (node.skin >= 0) {
    if (static_cast<size_t>(node.skin) >= m_model.skins.size()) return Fail("bad skin");
    mesh.rigid = false;
    for (int joint : m_model.skins[static_cast<size_t>(node.skin)].joints)
      mesh.boneSlots.push_back(
          skeleton.bones[static_cast<size_t>(m_nodeToBone[static_cast<size_t>(joint)])].name);
    if (mesh.boneSlots.empty()) return Fail("skin without joints");
  } else {
    // Without a skin the mesh hangs on the bone of its own node, which is its only slot.
    mesh.boneSlots.push_back(
        skeleton.bones[static_cast<size_t>(m_nodeToBone[static_cast<size_t>(nodeIndex)])].name);
  }
  for (const tg::Primitive& p : src.primitives)
    if (!AddPrimitive(p, nodeIndex, mesh)) return false;
  m_out.models[0].meshes.push_back(static_cast<int>(m_out.meshes.size()));
  m_out.meshes.push_back(std::move(mesh));
  return true;
}

// The file has one channel for each animated property, the result one track for each bone.
// Translation, rotation and scale channels of the same node therefore meet in a single track.
bool Converter::AddAnimation(const tg::Animation& a) {
  SkelAnimation anim;
  std::map<int, size_t> trackOfBone;
  for (const tg::AnimationChannel& ch : a.channels) {
    const bool t = ch.target_path == "translation", r = ch.target_path == "rotation",
               s = ch.target_path == "scale";
    if (!t && !r && !s) continue;  // morph weights are not played
    if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= m_model.nodes.size())
      return Fail("bad channel");
    if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= a.samplers.size()) return Fail("bad sampler");
    const tg::AnimationSampler& sampler = a.samplers[static_cast<size_t>(ch.sampler)];
    SkelCurve curve;
    // Any other text is played as linear, which is also glTF's default.
    curve.mode = sampler.interpolation == "STEP"          ? SkelCurve::Mode::Step
                 : sampler.interpolation == "CUBICSPLINE" ? SkelCurve::Mode::CubicSpline
                                                          : SkelCurve::Mode::Linear;
    size_t keys = 0, values = 0;
    if (!ReadFloats(sampler.input, TINYGLTF_TYPE_SCALAR, curve.times, keys)) return false;
    if (!ReadFloats(sampler.output, r ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, curve.values, values))
      return false;
    // A cubic spline stores an incoming tangent, a value and an outgoing tangent for each key, so
    // 5 keys need 15 entries there and 5 in the other modes.
    if (values != keys * (curve.mode == SkelCurve::Mode::CubicSpline ? 3 : 1))
      return Fail("key counts differ");
    // Equal neighbouring times are allowed. The order also makes the last key the latest one,
    // which the duration relies on.
    for (size_t k = 1; k < keys; ++k)
      if (curve.times[k] < curve.times[k - 1]) return Fail("key times go back");
    if (keys && curve.times.back() > anim.duration) anim.duration = curve.times.back();
    const int bone = m_nodeToBone[static_cast<size_t>(ch.target_node)];
    // For a new bone this records the index its track is about to get; for a known one it changes
    // nothing and returns the index stored earlier.
    auto [it, added] = trackOfBone.emplace(bone, anim.tracks.size());
    if (added) {
      anim.tracks.emplace_back();
      anim.tracks.back().bone = m_out.skeletons[0].bones[static_cast<size_t>(bone)].name;
    }
    SkelTrack& track = anim.tracks[it->second];
    (t ? track.translation : r ? track.rotation : track.scale) = std::move(curve);
  }
  m_out.animations.push_back(std::move(anim));
  return true;
}

bool Converter::Run(std::string& error) {
  // Each image yields a texture even when it has no pixels, so image numbers stay valid as texture
  // numbers in the material step.
  for (size_t i = 0; i < m_model.images.size(); ++i) {
    const tg::Image& img = m_model.images[i];
    SkelTexture t;
    t.fileName = img.name.empty() ? img.uri : img.name;
    if (img.width > 0 && img.height > 0 && img.component == 4 && img.bits == 8 &&
        img.image.size() == static_cast<size_t>(img.width) * img.height * 4) {
      t.imageCount = 1;
      t.width = img.width;
      t.height = img.height;
      t.rgba = img.image;
      auto alpha = m_alpha.find(static_cast<int>(i));
      t.hasAlpha = alpha != m_alpha.end() && alpha->second;
    }
    m_out.textures.push_back(std::move(t));
  }
  for (const tg::Material& mat : m_model.materials) {
    SkelMaterial m;
    const int tex = mat.pbrMetallicRoughness.baseColorTexture.index;
    if (tex >= 0 && static_cast<size_t>(tex) < m_model.textures.size()) {
      const int source = m_model.textures[static_cast<size_t>(tex)].source;
      if (source >= 0 && static_cast<size_t>(source) < m_out.textures.size()) {
        m.colorTexture = source;
        m_out.textures[static_cast<size_t>(source)].colorMap = true;
      }
    }
    m_out.materials.push_back(std::move(m));
  }
  bool ok = BuildSkeleton();
  if (ok) {
    // Comes before the mesh loop because AddMesh adds its mesh numbers to this one model.
    m_out.models.emplace_back();
    for (size_t i = 0; ok && i < m_model.nodes.size(); ++i) ok = AddMesh(static_cast<int>(i));
  }
  for (size_t i = 0; ok && i < m_model.animations.size(); ++i) ok = AddAnimation(m_model.animations[i]);
  if (!ok) error = m_error;
  return ok;
}

}  // namespace

bool LoadSkelFile(const uint8_t* data, size_t size, SkelFile& out, std::string& error) {
  out = SkelFile();
  if (!data || !CheckContainer(data, size, error)) return false;
  tg::TinyGLTF parser;
  parser.SetFsCallbacks({&NoFile, &SamePath, &NoRead, &NoWrite, nullptr});
  // LoadImage fills it during the parse and the converter reads it afterwards, so it must live
  // through both.
  std::map<int, bool> alpha;
  parser.SetImageLoader(&LoadImage, &alpha);
  tg::Model model;
  std::string warn;
  error.clear();
  // The cast loses nothing: CheckContainer has found size equal to a 32-bit length field.
  if (!parser.LoadBinaryFromMemory(&model, &error, &warn, data, static_cast<unsigned>(size), "")) {
    if (error.empty()) error = "glTF parse failed";
    return false;
  }
  Converter converter(model, alpha, out);
  if (converter.Run(error)) return true;
  // The converter may have filled part of out before it failed; the caller gets an empty file
  // instead.
  out = SkelFile();
  return false;
}

}  // namespace plat
