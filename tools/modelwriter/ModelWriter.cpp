// Writers of models "rsm" and "rsx" and model descriptions "rma" for tests, fuzz seeds and sample data.
#include "ModelWriter.h"

#include <cstdio>
#include <cstring>

namespace modelwriter {

namespace {

// Byte buffer behind the binary writers below. Numbers are split by shifting, lowest byte first,
// so the output is the same on a host of either byte order: U16(0x1234) appends 34 12.
class Out {
 public:
  void U8(uint8_t v) { m_bytes.push_back(static_cast<char>(v)); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float f) {
    uint32_t u;
    // Copies the bit pattern; a cast would convert the value instead, turning 1.5 into 1.
    std::memcpy(&u, &f, 4);
    U32(u);
  }
  void Vec(const Vec3& v) {
    for (float f : v) F32(f);
  }
  // Fixed field of 40 bytes: at most 39 bytes of text, then zeros, so a terminating zero is
  // present even after a cut. The cut counts bytes and may split a multi-byte character.
  void Name(const std::string& text) {
    std::string field = text.substr(0, 39);
    field.resize(40, '\0');
    m_bytes += field;
  }
  void Raw(const void* data, size_t n) { m_bytes.append(static_cast<const char*>(data), n); }
  // Moves the bytes out, so it is called once, as the last step of a writer.
  std::string Take() { return std::move(m_bytes); }

 private:
  std::string m_bytes;
};

// A face takes 24 bytes, or 20 without the smoothing group.
void WriteFace(Out& out, const Face& f, bool withGroup) {
  for (uint16_t v : f.vertex) out.U16(v);
  for (uint16_t v : f.texVertex) out.U16(v);
  out.U16(f.texture);
  // Fills the 16-bit fields up to 16 bytes (6 + 6 + 2 + 2), so the 32-bit values after them start
  // at a multiple of four.
  out.U16(0);
  out.I32(f.unused);
  if (withGroup) out.I32(f.smoothGroup);
}

void WritePosKeys(Out& out, const std::vector<PosKey>& keys) {
  out.I32(static_cast<int32_t>(keys.size()));
  for (const PosKey& k : keys) {
    out.I32(k.frame);
    out.F32(k.x);
    out.F32(k.y);
    out.F32(k.z);
  }
}

void WriteTexVertex(Out& out, const TexVertex& tv, bool withColor) {
  if (withColor) out.U32(tv.color);
  out.F32(tv.u);
  out.F32(tv.v);
}

}  // namespace

// Fields go out in a fixed order with no offsets or tags, so each version condition shifts
// everything after it. The conditions test the minor version alone; the major one is only written.
std::string WriteRsm(const Rsm& model) {
  Out out;
  out.Raw("VXSM", 4);
  out.U8(model.major);
  out.U8(model.minor);
  out.I32(model.animLength);
  out.I32(model.shadeType);
  if (model.minor >= 4) out.U8(model.alpha);
  out.Raw(std::string(16, '\0').data(), 16);
  out.I32(static_cast<int32_t>(model.textures.size()));
  for (const std::string& t : model.textures) out.Name(t);
  out.Name(model.mainNode);
  out.I32(static_cast<int32_t>(model.nodes.size()));
  // Version 1.1 has shorter records: 8 bytes per texture vertex instead of 12, and 20 per face
  // instead of 24.
  const bool v11 = model.minor == 1;
  for (const RsmNode& n : model.nodes) {
    out.Name(n.name);
    out.Name(n.parent);
    out.I32(static_cast<int32_t>(n.textures.size()));
    for (int32_t t : n.textures) out.I32(t);
    for (float f : n.offset) out.F32(f);
    out.Vec(n.position);
    out.F32(n.rotAngle);
    out.Vec(n.rotAxis);
    out.Vec(n.scale);
    out.I32(static_cast<int32_t>(n.vertices.size()));
    for (const Vec3& v : n.vertices) out.Vec(v);
    out.I32(static_cast<int32_t>(n.texVertices.size()));
    for (const TexVertex& tv : n.texVertices) WriteTexVertex(out, tv, !v11);
    out.I32(static_cast<int32_t>(n.faces.size()));
    for (const Face& f : n.faces) WriteFace(out, f, !v11);
    // Position keys sit between the faces and the rotation keys here. Below minor 5 a node's own
    // keys are dropped and the model's single list follows the last node; from 5 on that list is
    // dropped instead.
    if (model.minor >= 5) WritePosKeys(out, n.posKeys);
    out.I32(static_cast<int32_t>(n.rotKeys.size()));
    for (const RotKey& k : n.rotKeys) {
      out.I32(k.frame);
      out.F32(k.x);
      out.F32(k.y);
      out.F32(k.z);
      out.F32(k.w);
    }
  }
  if (model.minor < 5) WritePosKeys(out, model.mainPosKeys);
  out.I32(static_cast<int32_t>(model.boxes.size()));
  if (model.minor >= 2) {
    for (const VolumeBox& b : model.boxes) {
      out.Vec(b.halfSize);
      out.Vec(b.position);
      out.Vec(b.rotation);
      if (model.minor >= 3) out.I32(b.flag);
    }
  }
  return out.Take();
}

// The corners lie at plus and minus size, so the square's side is twice the size. Texture vertex i
// belongs to corner i, and both faces share the diagonal from corner 0 to corner 2.
RsmNode MakeQuadNode(const std::string& name, const std::string& parent, float size, int32_t texture) {
  RsmNode n;
  n.name = name;
  n.parent = parent;
  n.textures = {texture};
  n.vertices = {{-size, 0, -size}, {size, 0, -size}, {size, 0, size}, {-size, 0, size}};
  n.texVertices = {{0xFFFFFFFF, 0, 0}, {0xFFFFFFFF, 1, 0}, {0xFFFFFFFF, 1, 1}, {0xFFFFFFFF, 0, 1}};
  Face a, b;
  a.vertex[0] = a.texVertex[0] = 0;
  a.vertex[1] = a.texVertex[1] = 1;
  a.vertex[2] = a.texVertex[2] = 2;
  b.vertex[0] = b.texVertex[0] = 0;
  b.vertex[1] = b.texVertex[1] = 2;
  b.vertex[2] = b.texVertex[2] = 3;
  n.faces = {a, b};
  return n;
}

Rsm MakeBoxModel(float half, float height, const std::string& texture) {
  Rsm model;
  model.textures = {texture};
  // Must equal the name of the node below, as the main node is given by name.
  model.mainNode = "box";
  RsmNode n;
  n.name = "box";
  n.textures = {0};
  // y grows downward: the roof lies at -height.
  const float h = -height;
  // Corners 0 to 3 run round the base, and corner i + 4 lies straight above corner i.
  n.vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half},
                {-half, h, -half}, {half, h, -half}, {half, h, half}, {-half, h, half}};
  n.texVertices = {{0xFFFFFFFF, 0, 0}, {0xFFFFFFFF, 1, 0}, {0xFFFFFFFF, 1, 1}, {0xFFFFFFFF, 0, 1}};
  // Four walls, then the roof; the base gets no faces.
  const uint16_t quads[5][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {4, 5, 6, 7}};
  for (const auto& q : quads) {
    for (int t = 0; t < 2; ++t) {
      Face f;
      // Splits a quad into corners 0, 1, 2 and 0, 2, 3: the wall {0, 1, 5, 4} gives the faces 0,
      // 1, 5 and 0, 5, 4. Texture vertices go by place in the quad, not by box corner, so four of
      // them serve all five quads and each shows the whole picture.
      const int idx[3] = {0, t == 0 ? 1 : 2, t == 0 ? 2 : 3};
      for (int k = 0; k < 3; ++k) {
        f.vertex[k] = q[idx[k]];
        f.texVertex[k] = static_cast<uint16_t>(idx[k]);
      }
      n.faces.push_back(f);
    }
  }
  model.nodes = {n};
  return model;
}

std::string SolidBmp24(int size, uint32_t rgb) {
  Out out;
  // BMP rows are padded to a multiple of four bytes: size 5 gives 15 bytes, padded to 16; size 16
  // gives 48 and needs none.
  const uint32_t row = static_cast<uint32_t>((size * 3 + 3) & ~3);
  const uint32_t image = row * static_cast<uint32_t>(size);
  out.Raw("BM", 2);
  // The pixels start after the 14-byte file header and the 40-byte info header. Size 16 makes 54 +
  // 768 = 822 bytes.
  out.U32(54 + image);
  out.U32(0);
  out.U32(54);
  out.U32(40);
  out.I32(size);
  out.I32(size);
  out.U16(1);
  out.U16(24);
  out.U32(0);
  out.U32(image);
  for (int i = 0; i < 4; ++i) out.U32(0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // BMP stores blue, green, red, so the low byte goes first. Rows run bottom up for a positive
      // height, which makes no difference with one colour.
      out.U8(static_cast<uint8_t>(rgb));
      out.U8(static_cast<uint8_t>(rgb >> 8));
      out.U8(static_cast<uint8_t>(rgb >> 16));
    }
    for (uint32_t pad = static_cast<uint32_t>(size * 3); pad < row; ++pad) out.U8(0);
  }
  return out.Take();
}

std::vector<std::pair<std::string, std::string>> GeneratedModelFiles(int n) {
  std::vector<std::pair<std::string, std::string>> files;
  constexpr int kTextures = 10;
  // With n below 10 only n textures are made; that is enough, since model k uses texture k % 10,
  // which is then k itself.
  for (int t = 0; t < kTextures && t < n; ++t) {
    char name[64];
    std::snprintf(name, sizeof name, "texture/generated/wall%02d.bmp", t);
    // No channel carries into the next: the last colour, at t = 9, is 0xDAB6A4.
    files.emplace_back(name, SolidBmp24(16, 0x808080u + static_cast<uint32_t>(t) * 0x0A0604u));
  }
  for (int k = 0; k < n; ++k) {
    char model[64], texture[64];
    std::snprintf(model, sizeof model, "model/generated/model%02d.rsm", k);
    // Names inside a model are relative to the texture folder and use a backslash, unlike the file
    // paths above.
    std::snprintf(texture, sizeof texture, "generated\\wall%02d.bmp", k % kTextures);
    // Model 12 gets half size 11, height 14 and wall02. The cycles of 7, 5 and 10 first coincide
    // after 70 models.
    files.emplace_back(model, WriteRsm(MakeBoxModel(6.0f + static_cast<float>(k % 7),
                                                    8.0f + static_cast<float>(k % 5) * 3.0f, texture)));
  }
  return files;
}

// Magic, markers and the vertex counts are written as given, not derived from the vectors, so the
// caller keeps them in step.
std::string WriteRsx(const Rsx& model) {
  Out out;
  out.Raw(model.magic, 4);
  out.U8(model.major);
  out.U8(model.minor);
  if (model.major == 1 && model.minor >= 2) {
    out.F32(model.headerFloat);
    out.Vec(model.headerVector);
  }
  if (model.major == 1 && model.minor == 3) out.I32(model.headerInt);
  out.I32(model.headerBefore);
  out.I32(model.frameCount);
  out.I32(model.headerAfter);
  out.Raw(std::string(16, '\0').data(), 16);
  out.I32(static_cast<int32_t>(model.textures.size()));
  for (const std::string& t : model.textures) out.Name(t);
  out.Name(model.mainNode);
  out.I32(static_cast<int32_t>(model.nodes.size()));
  for (const RsxNode& n : model.nodes) {
    out.U32(n.startMarker);
    out.Name(n.name);
    out.Name(n.parent);
    out.I32(static_cast<int32_t>(n.textures.size()));
    for (int32_t t : n.textures) out.I32(t);
    // Vertices per frame, while the list holds all frames: 2 frames of 4 vertices write the count
    // 4 and then 8 positions.
    out.I32(n.vertexCount);
    for (const Vec3& v : n.vertices) out.Vec(v);
    out.I32(n.texVertexCount);
    out.I32(n.shared);
    for (const TexVertex& tv : n.texVertices) WriteTexVertex(out, tv, true);
    out.I32(static_cast<int32_t>(n.faces.size()));
    for (const Face& f : n.faces) WriteFace(out, f, true);
    out.U32(n.endMarker);
  }
  return out.Take();
}

std::string WriteRma(const Rma& d) {
  std::string text;
  char line[256];
  for (size_t m = 0; m < d.models.size(); ++m) {
    text += "#rsxname " + d.models[m] + "\r\n";
    for (const RmaAction& a : d.actions) {
      // Groups actions under their model whatever their order in the list; one whose index matches
      // no model is left out.
      if (a.model != static_cast<int>(m)) continue;
      std::snprintf(line, sizeof line, "#action %d %d %d %d", a.number, a.third, a.first, a.second);
      text += line;
      // Frames are appended to the string, as their number has no limit and the line buffer does.
      // Number 2, third 4, first 0, second 7 and frames 1, 2 give "#action 2 4 0 7 1 2".
      for (int32_t f : a.frames) text += " " + std::to_string(f);
      text += "\r\n";
    }
  }
  // %g drops trailing zeros, so a zoom of 1.0 is written as 1.
  std::snprintf(line, sizeof line, "#interiorzoom %g\r\n#interioroffsetx %d\r\n#interioroffsety %d\r\n",
                static_cast<double>(d.interiorZoom), d.interiorOffsetX, d.interiorOffsetY);
  text += line;
  std::snprintf(line, sizeof line, "#interiorframes %d %d\r\n#shadowzoom %g\r\n", d.interiorFrames[0],
                d.interiorFrames[1], static_cast<double>(d.shadowZoom));
  text += line;
  return text;
}

}  // namespace modelwriter
