// Effect animations "str": layers of textured quads driven by key frames, read in place from the file image.
#include "res/StrRes.h"

#include "app/ErrorMsg.h"
#include "gfx/Texture.h"
#include "res/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr size_t kNameSize = 128;
constexpr size_t kHeaderReserved = 16;
constexpr std::string_view kDefaultName = "1.bmp";

bool Trace(const char* name, const char* why) {
  DebugTrace("%s: %s\n", name, why);
  return false;
}

// The leading keys whose frames never go back: the player steps through
// keys in frame order, so a layer keeps only those.
int32_t OrderedKeys(const StrLayer& layer, int32_t count) {
  int32_t ordered = 1;
  while (ordered < count && layer.KeyFrame(ordered) >= layer.KeyFrame(ordered - 1)) ++ordered;
  return ordered;
}

}  // namespace

CStrRes::~CStrRes() { ReleaseTextures(); }

bool CStrRes::Load(const char* path) {
  Reset();
  if (!m_file.Open(path, 0)) {
    // Effects name their files by the server's ids: a few boxes a stay, each file's once in the run.
    const std::string text = std::string("Str::Cannot find File : ") + path;
    ErrorMsgFew(text, text);
    return false;
  }
  if (Parse(path, m_file.GetBuffer(), m_file.GetLength())) return true;
  Reset();
  return false;
}

bool CStrRes::Parse(const char* name, const uint8_t* data, size_t size) {
  ReleaseTextures();
  m_header = {};
  for (StrLayer& layer : m_layers) layer = StrLayer{};
  // A refused file leaves no layer pointing into it.
  auto Refuse = [this](const char* name, const char* why) {
    m_header = {};
    for (StrLayer& layer : m_layers) layer = StrLayer{};
    return Trace(name, why);
  };
  ByteReader r(data, size);
  uint32_t magic = 0, version = 0;
  // A file too short to hold the right version has a wrong one, whatever else it lacks.
  if (!r.U32(magic) || !r.U32(version) || version != kVersion) {
    // The box names no file: once in the run, not at each load (every map change, every launch).
    ErrorMsgOnce("LoadAniClip: Version is incorrect");
    m_header = {};
    return false;
  }
  if (!r.U32(m_header.word3) || !r.U32(m_header.word4) || !r.I32(m_header.layerCount) ||
      !r.Skip(kHeaderReserved))
    return Refuse(name, "header cut short");
  if (m_header.layerCount < 0 || m_header.layerCount > kMaxLayers)
    return Refuse(name, "layer count outside 0 to 60");
  for (int i = 0; i < m_header.layerCount; ++i) {
    StrLayer& layer = m_layers[i];
    int32_t textures, keys;
    if (!r.I32(textures) || textures < 0 || textures > StrLayer::kMaxTextures)
      return Refuse(name, "texture count missing or outside 0 to 110");
    const uint8_t* names = r.TakeRecords(static_cast<uint64_t>(textures), kNameSize);
    if (!names) return Refuse(name, "texture names run past the end");
    layer.textureCount = textures;
    for (int t = 0; t < StrLayer::kMaxTextures; ++t) {
      if (t < textures) {
        const char* text = reinterpret_cast<const char*>(names) + static_cast<size_t>(t) * kNameSize;
        layer.textureNames[t] = std::string_view(text, strnlen(text, kNameSize));
      } else {
        layer.textureNames[t] = kDefaultName;
      }
    }
    if (!r.I32(keys)) return Refuse(name, "key count missing");
    if (keys > 0) {
      layer.keys = r.TakeRecords(static_cast<uint64_t>(keys), kKeySize);
      if (!layer.keys) return Refuse(name, "keys run past the end");
      layer.keyCount = OrderedKeys(layer, keys);
      if (layer.keyCount < keys)
        DebugTrace("%s: layer %d: its keys go back in time at key %d\n", name, i, layer.keyCount);
    }
  }
  return true;
}

void CStrRes::ReleaseTextures() {
  m_texturesLoadedFrom = -1;
  for (StrLayer& layer : m_layers) {
    for (CTexture*& t : layer.textures) {
      if (t) t->Unlock();
      t = nullptr;
    }
  }
}

void CStrRes::Reset() {
  // Textures are unlocked here as well as on destruction, so a reset object
  // holds no texture locks.
  ReleaseTextures();
  m_header = {};
  for (StrLayer& layer : m_layers) layer = StrLayer{};
  m_file.Close();
}

const StrLayer* CStrRes::GetLayer(int layer) const {
  if (layer < 0 || layer >= m_header.layerCount) return nullptr;
  return &m_layers[layer];
}

CTexture* CStrRes::GetTexture(int layer, int index) {
  if (layer < 0 || layer >= m_header.layerCount) return &g_defaultTexture;
  StrLayer& l = m_layers[layer];
  if (index < 0 || index >= l.textureCount) return &g_defaultTexture;
  if (!l.textures[index]) {
    std::string name = "effect\\";
    name += l.textureNames[index];
    if (l.textureNames[index].find('.') == std::string_view::npos) name += ".bmp";
    // Keyed: the black ground of an effect picture is no part of it on the blended layers.
    CTexture* texture = g_textureMgr.GetTexture(name.c_str(), true);
    texture->Lock();
    l.textures[index] = texture;
  }
  return l.textures[index];
}

void CStrRes::LoadTextures(int firstLayer) {
  firstLayer = std::max(firstLayer, 0);
  if (m_texturesLoadedFrom >= 0 && m_texturesLoadedFrom <= firstLayer) return;
  for (int layer = firstLayer; const StrLayer* l = GetLayer(layer); ++layer)
    for (int i = 0; i < l->textureCount; ++i) GetTexture(layer, i);
  m_texturesLoadedFrom = firstLayer;
}

bool CStrRes::GetKey(int layer, int index, StrKey* out) const {
  const StrLayer* l = GetLayer(layer);
  if (!l || index < 0 || index >= l->keyCount) return false;
  std::memcpy(out, l->Key(index), kKeySize);
  return true;
}
