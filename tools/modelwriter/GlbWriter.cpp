// Writer of skeletal-model files (glTF binaries with skeleton, skinned and rigid meshes, PNG textures and
// animations).
#include "GlbWriter.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace modelwriter {

namespace {

// Shifting by value rather than copying memory puts the lowest byte first on every host, which is
// the order the GLB headers need: 2 becomes 02 00 00 00.
void Append32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}

// PNG stores its lengths, sizes and checksums with the highest byte first, so 2 becomes 00 00 00
// 02 here.
void AppendBig32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>(v >> (8 * i)));
}

// Returns the text with its surrounding quotes, so callers append it as a complete JSON value.
// Bytes from 0x80 up pass through unchanged, which keeps UTF-8 names intact.
std::string Escape(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Nine significant digits are enough to read back the same 32-bit float; 0.1f is written as
// 0.100000001. The value must be finite, since JSON has no form for infinity or NaN.
std::string Num(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
  return buf;
}

// Takes any sequence with size() and operator[] whose elements convert to float; an empty one
// gives "[]".
template <class Seq>
std::string Array(const Seq& values) {
  std::string s = "[";
  for (size_t i = 0; i < values.size(); ++i) s += (i ? "," : "") + Num(values[i]);
  return s + "]";
}

// Row-vector affine matrices as 16 floats (glTF's column-major order).
using Mat = std::array<float, 16>;

// Builds scale, then rotation, then translation for a row vector multiplied from the left. The
// quaternion is x, y, z, w and must have unit length, or the matrix would scale as well.
Mat Compose(const GlbBone& b) {
  const float x = b.r[0], y = b.r[1], z = b.r[2], w = b.r[3];
  // Row i is where axis i ends up. A quarter turn about z has z = w = 0.7071, so row 0 becomes (0,
  // 1, 0): x turns to y.
  const float r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                         {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                         {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}};
  Mat m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[static_cast<size_t>(i * 4 + j)] = r[i][j] * b.s[static_cast<size_t>(i)];
  m[12] = b.t[0], m[13] = b.t[1], m[14] = b.t[2], m[15] = 1;
  return m;
}

// With row vectors the product applies a first and b second, so a bone's local matrix goes left
// and its parent's world matrix right.
Mat Mul(const Mat& a, const Mat& b) {
  Mat o{};
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = 0; j < 4; ++j)
      for (size_t k = 0; k < 4; ++k) o[i * 4 + j] += a[i * 4 + k] * b[k * 4 + j];
  return o;
}

// Inverts the upper 3x3 part through its cofactors and the translation separately. This holds only
// for affine matrices whose fourth column is 0, 0, 0, 1, as Compose and Mul produce here.
Mat Inverse(const Mat& a) {
  const float c00 = a[5] * a[10] - a[6] * a[9], c01 = a[6] * a[8] - a[4] * a[10],
              c02 = a[4] * a[9] - a[5] * a[8];
  // The determinant must not be zero, so a bone scaled to zero on an axis has no inverse.
  const float inv = 1 / (a[0] * c00 + a[1] * c01 + a[2] * c02);
  Mat o{};
  o[0] = c00 * inv, o[1] = (a[2] * a[9] - a[1] * a[10]) * inv, o[2] = (a[1] * a[6] - a[2] * a[5]) * inv;
  o[4] = c01 * inv, o[5] = (a[0] * a[10] - a[2] * a[8]) * inv, o[6] = (a[2] * a[4] - a[0] * a[6]) * inv;
  o[8] = c02 * inv, o[9] = (a[1] * a[8] - a[0] * a[9]) * inv, o[10] = (a[0] * a[5] - a[1] * a[4]) * inv;
  // The translation has to be undone in the inverted axes, so it uses the 3x3 part of o finished
  // above. For a plain shift of (0, 1, 0) it gives (0, -1, 0).
  for (size_t j = 0; j < 3; ++j) o[12 + j] = -(a[12] * o[j] + a[13] * o[4 + j] + a[14] * o[8 + j]);
  o[15] = 1;
  return o;
}

// The binary chunk with its views and accessors.
class Buffers {
 public:
  // Appends bytes as a view (4-byte aligned); returns the view index.
  int View(const std::string& bytes) {
    while (m_bin.size() % 4) m_bin.push_back('\0');
    // The offset is read after the padding and before the bytes are appended, so it points at the
    // view's first byte. After 6 bytes of indices the next view starts at 8, and the two padding
    // bytes belong to no view.
    char buf[96];
    std::snprintf(buf, sizeof buf, "{\"buffer\":0,\"byteOffset\":%zu,\"byteLength\":%zu}", m_bin.size(),
                  bytes.size());
    m_views.push_back(buf);
    m_bin += bytes;
    return static_cast<int>(m_views.size() - 1);
  }
  // The count is in elements, not floats: four VEC3 positions are 12 floats and 48 bytes with a
  // count of 4. The bytes are copied in host order, which matches glTF on little-endian machines.
  int Floats(const std::vector<float>& values, const char* type, size_t count) {
    std::string bytes(values.size() * 4, '\0');
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    return Accessor(View(bytes), 5126, count, type, false);
  }
  // Describes how a view is read and returns the index that the JSON refers to. The component type
  // is a glTF code: 5121 for bytes, 5123 and 5125 for 16-bit and 32-bit unsigned integers, 5126
  // for floats.
  int Accessor(int view, int componentType, size_t count, const char* type, bool normalized) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "{\"bufferView\":%d,\"componentType\":%d,\"count\":%zu,\"type\":\"%s\"%s}",
                  view, componentType, count, type, normalized ? ",\"normalized\":true" : "");
    m_accessors.push_back(buf);
    return static_cast<int>(m_accessors.size() - 1);
  }
  // Returns members without the outer braces, for the caller to place in its own object. It
  // describes the state at the time of the call, so it must come after the last view and accessor.
  std::string Json() const {
    std::string s = "\"buffers\":[{\"byteLength\":" + std::to_string(m_bin.size()) + "}],\"bufferViews\":[";
    for (size_t i = 0; i < m_views.size(); ++i) s += (i ? "," : "") + m_views[i];
    s += "],\"accessors\":[";
    for (size_t i = 0; i < m_accessors.size(); ++i) s += (i ? "," : "") + m_accessors[i];
    return s + "]";
  }
  const std::string& Bin() const { return m_bin; }

 private:
  // Only grows, so offsets already written into the views stay valid.
  std::string m_bin;
  // Finished JSON objects; an entry's position is the index handed out for it.
  std::vector<std::string> m_views, m_accessors;
};

// The type must have four characters. The length counts the data alone while the checksum covers
// type and data, so an empty chunk has length 0 but still a checksum over its type.
void PngChunk(std::string& out, const char* type, const std::string& data) {
  AppendBig32(out, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  AppendBig32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                               static_cast<uInt>(body.size()))));
}

}  // namespace

// Pixels are 0xAARRGGBB, row by row from the top, and there must be at least width * height of
// them. Without alpha the top byte is dropped.
std::string WritePng(int width, int height, const std::vector<uint32_t>& pixels, bool alpha) {
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  AppendBig32(header, static_cast<uint32_t>(width));
  AppendBig32(header, static_cast<uint32_t>(height));
  // Eight bits per channel, then colour type 6 (RGBA) or 2 (RGB), then zeros for compression,
  // filter and interlace. The strings are built with explicit lengths because a zero byte would
  // end a literal.
  header += std::string("\x08", 1) + std::string(1, alpha ? 6 : 2) + std::string(3, '\0');
  PngChunk(out, "IHDR", header);
  std::string raw;
  for (int y = 0; y < height; ++y) {
    // Each row starts with its own filter byte, so a row of two RGBA pixels takes 9 bytes.
    raw.push_back('\0');  // no filter
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      // PNG wants red, green, blue, alpha: 0x80FF4020 is written as FF 40 20 80.
      raw.push_back(static_cast<char>(p >> 16));
      raw.push_back(static_cast<char>(p >> 8));
      raw.push_back(static_cast<char>(p));
      if (alpha) raw.push_back(static_cast<char>(p >> 24));
    }
  }
  // The size goes in as the buffer's capacity, the worst case for this input, and comes back as
  // the length used; the resize below cuts off the rest.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 6);
  packed.resize(size);
  PngChunk(out, "IDAT", packed);
  PngChunk(out, "IEND", "");
  return out;
}

// Nodes, meshes, skin, textures and animations all add to one buffer and keep only indices in the
// JSON, so the buffer's own description is appended last.
std::string WriteGlb(const Glb& model) {
  Buffers buffers;
  std::string nodes, meshes, json;
  const size_t bones = model.bones.size();
  // Indexed by node number: bones first, then one node per mesh.
  std::vector<std::vector<int>> children(bones + model.meshes.size());
  std::vector<int> roots;
  for (size_t i = 0; i < bones; ++i) {
    if (model.bones[i].parent >= 0)
      children[static_cast<size_t>(model.bones[i].parent)].push_back(static_cast<int>(i));
    else
      roots.push_back(static_cast<int>(i));
  }
  // Mesh nodes follow the bones: skinned ones at the root, rigid ones under
  // their bone.
  for (size_t m = 0; m < model.meshes.size(); ++m) {
    // With three bones, mesh 1 is node 4. The loops that write the nodes below must keep this
    // order.
    const int node = static_cast<int>(bones + m);
    // The skin already places skinned vertices, so their node needs no parent bone. Without bones
    // there is nothing to hang a rigid mesh on, and its bone index is not used.
    if (model.meshes[m].skinned || bones == 0)
      roots.push_back(node);
    else
      children[static_cast<size_t>(model.meshes[m].bone)].push_back(node);
  }
  auto childList = [&](size_t node) {
    // glTF does not allow an empty children array, so a leaf leaves the member out.
    if (children[node].empty()) return std::string();
    std::string s = ",\"children\":[";
    for (size_t i = 0; i < children[node].size(); ++i)
      s += (i ? "," : "") + std::to_string(children[node][i]);
    return s + "]";
  };
  for (size_t i = 0; i < bones; ++i) {
    const GlbBone& b = model.bones[i];
    nodes += (i ? "," : "") + std::string("{\"name\":") + Escape(b.name) + ",\"translation\":" + Array(b.t) +
             ",\"rotation\":" + Array(b.r) + ",\"scale\":" + Array(b.s) + childList(i) + "}";
  }
  for (size_t m = 0; m < model.meshes.size(); ++m) {
    const GlbMesh& mesh = model.meshes[m];
    std::vector<float> pos, nrm, uv, weights;
    std::string joints;
    for (const GlbVertex& v : mesh.vertices) {
      pos.insert(pos.end(), v.position.begin(), v.position.end());
      nrm.insert(nrm.end(), v.normal.begin(), v.normal.end());
      uv.insert(uv.end(), v.uv.begin(), v.uv.end());
      weights.insert(weights.end(), v.weights.begin(), v.weights.end());
      // Joints are stored as single bytes, which limits a vertex to the first 256 bones.
      for (uint8_t j : v.joints) joints.push_back(static_cast<char>(j));
    }
    const size_t n = mesh.vertices.size();
    // The vertex data is stored once per mesh, and every group's primitive repeats these accessor
    // indices; only the triangle indices are separate.
    std::string attributes = "\"POSITION\":" + std::to_string(buffers.Floats(pos, "VEC3", n)) +
                             ",\"NORMAL\":" + std::to_string(buffers.Floats(nrm, "VEC3", n)) +
                             ",\"TEXCOORD_0\":" + std::to_string(buffers.Floats(uv, "VEC2", n));
    // Joints and weights mean something only with a skin, which is written only when there are
    // bones; the node below uses the same condition.
    if (mesh.skinned && bones) {
      attributes +=
          ",\"JOINTS_0\":" + std::to_string(buffers.Accessor(buffers.View(joints), 5121, n, "VEC4", false));
      attributes += ",\"WEIGHTS_0\":" + std::to_string(buffers.Floats(weights, "VEC4", n));
    }
    std::string primitives;
    for (size_t g = 0; g < mesh.groups.size(); ++g) {
      const GlbGroup& group = mesh.groups[g];
      // Small meshes take 16-bit indices, others 32-bit.
      const bool wide = n > 65535;
      // With 65535 vertices the highest index is 65534, so 16 bits suffice and the reserved value
      // 65535 does not occur. One more vertex switches to 32 bits.
      std::string bytes;
      for (uint32_t i : group.indices) {
        bytes.push_back(static_cast<char>(i));
        bytes.push_back(static_cast<char>(i >> 8));
        if (wide) {
          bytes.push_back(static_cast<char>(i >> 16));
          bytes.push_back(static_cast<char>(i >> 24));
        }
      }
      const int indices =
          buffers.Accessor(buffers.View(bytes), wide ? 5125 : 5123, group.indices.size(), "SCALAR", false);
      // A negative material leaves the member out, and readers then use the default one. Mode 4 is
      // a triangle list, so the indices must come in threes.
      primitives += (g ? "," : "") + std::string("{\"attributes\":{") + attributes +
                    "},\"indices\":" + std::to_string(indices) +
                    (group.material >= 0 ? ",\"material\":" + std::to_string(group.material) : "") +
                    ",\"mode\":4}";
    }
    meshes += (m ? "," : "") + std::string("{\"name\":") + Escape(mesh.name) + ",\"primitives\":[" +
              primitives + "]}";
    nodes += (bones + m ? "," : "") + std::string("{\"name\":") + Escape(mesh.name + "_node") +
             ",\"mesh\":" + std::to_string(m) + (mesh.skinned && bones ? ",\"skin\":0" : "") +
             childList(bones + m) + "}";
  }

  json =
      "{\"asset\":{\"version\":\"2.0\",\"generator\":\"qel "
      "modelwriter\"},\"scene\":0,\"scenes\":[{\"name\":\"model\",\"nodes\":[";
  for (size_t i = 0; i < roots.size(); ++i) json += (i ? "," : "") + std::to_string(roots[i]);
  json += "]}],\"nodes\":[" + nodes + "]";
  if (!model.meshes.empty()) json += ",\"meshes\":[" + meshes + "]";
  if (bones) {
    std::string skin = "{\"joints\":[";
    // Joint number, bone number and node number are all the same, so the vertices' joints need no
    // remapping.
    for (size_t i = 0; i < bones; ++i) skin += (i ? "," : "") + std::to_string(i);
    skin += "]";
    if (model.inverseBindMatrices) {
      // Filled in bone order, so a parent must come before its children; otherwise a child would
      // be multiplied by a matrix still all zero.
      std::vector<Mat> world(bones);
      std::vector<float> ibm;
      for (size_t i = 0; i < bones; ++i) {
        const Mat local = Compose(model.bones[i]);
        world[i] =
            model.bones[i].parent < 0 ? local : Mul(local, world[static_cast<size_t>(model.bones[i].parent)]);
        // Takes a vertex from model space into the bone's own space in the rest pose. A bone
        // resting at height 2 without rotation or scale gets a shift of -2.
        const Mat inv = Inverse(world[i]);
        ibm.insert(ibm.end(), inv.begin(), inv.end());
      }
      skin += ",\"inverseBindMatrices\":" + std::to_string(buffers.Floats(ibm, "MAT4", bones));
    }
    json += ",\"skins\":[" + skin + "}]";
  }
  if (!model.materials.empty()) {
    json += ",\"materials\":[";
    for (size_t i = 0; i < model.materials.size(); ++i) {
      const GlbMaterial& mat = model.materials[i];
      json += (i ? "," : "") + std::string("{\"name\":") + Escape(mat.name) + ",\"pbrMetallicRoughness\":{";
      // A negative index means no texture; the surrounding object is then written empty.
      if (mat.texture >= 0) json += "\"baseColorTexture\":{\"index\":" + std::to_string(mat.texture) + "}";
      json += "}";
      if (mat.normalTexture >= 0)
        json += ",\"normalTexture\":{\"index\":" + std::to_string(mat.normalTexture) + "}";
      json += "}";
    }
    json += "]";
  }
  if (!model.textures.empty()) {
    std::string images, textures;
    for (size_t i = 0; i < model.textures.size(); ++i) {
      const GlbTexture& t = model.textures[i];
      // The PNG goes into the binary chunk as a plain view; images need no accessor.
      const int view = buffers.View(WritePng(t.width, t.height, t.pixels, t.alpha));
      images += (i ? "," : "") + std::string("{\"name\":") + Escape(t.name) +
                ",\"bufferView\":" + std::to_string(view) + ",\"mimeType\":\"image/png\"}";
      // Texture i uses image i, so a material's texture index is the position in model.textures.
      textures += (i ? "," : "") + std::string("{\"source\":") + std::to_string(i) + "}";
    }
    json += ",\"images\":[" + images + "],\"textures\":[" + textures + "]";
  }
  if (!model.animations.empty()) {
    json += ",\"animations\":[";
    for (size_t a = 0; a < model.animations.size(); ++a) {
      const GlbAnimation& anim = model.animations[a];
      std::string channels, samplers;
      for (size_t c = 0; c < anim.channels.size(); ++c) {
        const GlbChannel& ch = anim.channels[c];
        const bool rot = ch.path == GlbChannel::Rotation;
        const int input = buffers.Floats(ch.times, "SCALAR", ch.times.size());
        // The count comes from the values, not the times, so an interpolation with several values
        // per key also gets the right count. Eight rotation floats give two VEC4 elements.
        const int output = buffers.Floats(ch.values, rot ? "VEC4" : "VEC3", ch.values.size() / (rot ? 4 : 3));
        samplers += (c ? "," : "") + std::string("{\"input\":") + std::to_string(input) +
                    ",\"output\":" + std::to_string(output) + ",\"interpolation\":\"" + ch.interpolation +
                    "\"}";
        const char* path = ch.path == GlbChannel::Translation ? "translation" : rot ? "rotation" : "scale";
        // Each channel has its own sampler at the same index. The bone number serves as the node
        // number because bones are the first nodes.
        channels += (c ? "," : "") + std::string("{\"sampler\":") + std::to_string(c) +
                    ",\"target\":{\"node\":" + std::to_string(ch.bone) + ",\"path\":\"" + path + "\"}}";
      }
      json += (a ? "," : "") + std::string("{\"name\":") + Escape(anim.name) + ",\"channels\":[" + channels +
              "],\"samplers\":[" + samplers + "]}";
    }
    json += "]";
  }
  // Both chunks must end on a multiple of four. JSON is filled with spaces, which parsers skip,
  // and the binary part with zeros; the byteLength in the JSON remains the unpadded size.
  json += "," + buffers.Json() + "}";
  while (json.size() % 4) json.push_back(' ');
  std::string bin = buffers.Bin();
  while (bin.size() % 4) bin.push_back('\0');

  std::string out;
  Append32(out, 0x46546C67);
  Append32(out, 2);
  // The total covers the 12-byte file header and an 8-byte header per chunk: 100 bytes of JSON and
  // 40 of binary give 168. The lengths are those after padding.
  Append32(out, static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
  Append32(out, static_cast<uint32_t>(json.size()));
  Append32(out, 0x4E4F534A);
  out += json;
  Append32(out, static_cast<uint32_t>(bin.size()));
  Append32(out, 0x004E4942);
  out += bin;
  return out;
}

// Bone i hangs one unit above bone i - 1, so it rests at height i, where its square is placed too.
Glb MakeBoneChain(int boneCount, const std::string& prefix) {
  Glb g;
  for (int i = 0; i < boneCount; ++i) {
    GlbBone b;
    b.name = prefix + std::to_string(i);
    // Gives -1 for the first bone, which makes it the root, and puts each parent before its child
    // as WriteGlb needs.
    b.parent = i - 1;
    b.t = {0, i == 0 ? 0.0f : 1.0f, 0};
    g.bones.push_back(b);
  }
  GlbMesh mesh;
  mesh.name = prefix + "body";
  GlbGroup group;
  group.material = -1;
  // Per bone a flat square at its height, skinned to that bone.
  for (int i = 0; i < boneCount; ++i) {
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (int c = 0; c < 4; ++c) {
      GlbVertex v;
      // Bit 0 of c picks the side in x and bit 1 the side in z, so corners 0 and 3 lie opposite
      // each other.
      v.position = {c & 1 ? 0.5f : -0.5f, static_cast<float>(i), c & 2 ? 0.5f : -0.5f};
      v.normal = {0, 1, 0};
      v.uv = {c & 1 ? 1.0f : 0.0f, c & 2 ? 1.0f : 0.0f};
      // The cast keeps only the low byte, so the chain may have at most 256 bones.
      v.joints = {static_cast<uint8_t>(i), 0, 0, 0};
      v.weights = {1, 0, 0, 0};
      mesh.vertices.push_back(v);
    }
    // Two triangles share the diagonal from corner 1 to corner 2. For bone 2 the base is 8, giving
    // 8, 9, 10 and 10, 9, 11.
    for (uint32_t k : {0u, 1u, 2u, 2u, 1u, 3u}) group.indices.push_back(base + k);
  }
  mesh.groups = {group};
  g.meshes = {mesh};
  return g;
}

// Turns each bone about z to the angle at half time and back, ending where it began so that it can
// loop. Along a parent chain the turns add up, so bone i ends up turned by (i + 1) * angle.
GlbAnimation MakeSwing(const std::string& name, int boneCount, float seconds, float angle) {
  GlbAnimation a;
  a.name = name;
  for (int i = 0; i < boneCount; ++i) {
    GlbChannel ch;
    ch.bone = i;
    ch.path = GlbChannel::Rotation;
    const float half = angle / 2;
    ch.times = {0, seconds / 2, seconds};
    // Three quaternions, one per time. A quaternion holds half the turn, so an angle of 90 degrees
    // gives (0, 0, 0.7071, 0.7071) in the middle, between two identities.
    ch.values = {0, 0, 0, 1, 0, 0, std::sin(half), std::cos(half), 0, 0, 0, 1};
    a.channels.push_back(ch);
  }
  return a;
}

}  // namespace modelwriter
