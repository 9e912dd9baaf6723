// Effect animations "str": layers of textured quads driven by key frames, read in place from the file image.
#pragma once

#include "res/File.h"
#include "res/Res.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class CTexture;

// One key frame (124 bytes in the file), copied whole from the file image, never set field by field.
// Bytes 8 to 123 are the layer state an absolute key (kind 0) sets; other kinds add their values every frame.
struct StrKey {
  int32_t frame;
  int32_t kind;
  float x, y;  // in a 640 x 480 space centred on (320, 240), the anchor
  float texLeft, texTop, texWidth, texHeight;
  float unused[4];
  float cornerX[4];
  float cornerY[4];
  float textureIndex;  // its whole part selects the layer's texture
  int32_t textureIndexMode;
  float textureIndexStep;
  float angle;     // in 1/1024 of a full turn
  float color[4];  // red, green, blue, alpha, 0 to 255
  int32_t srcBlend;
  int32_t destBlend;
  int32_t renderSetting;
};
static_assert(sizeof(StrKey) == 124);

struct StrClipHeader {
  uint32_t word4 = 0;
  uint32_t word3 = 0;
  int32_t layerCount = 0;
};

struct StrLayer {
  static constexpr int kMaxTextures = 110;
  int32_t textureCount = 0;
  CTexture* textures[kMaxTextures] = {};        // loaded on first request, locked
  std::string_view textureNames[kMaxTextures];  // into the image; "1.bmp" past the count
  int32_t keyCount = 0;
  const uint8_t* keys = nullptr;  // keyCount records of 124 bytes in the image

  // The bytes of a key, in place and unaligned, and its frame.
  const uint8_t* Key(int index) const { return keys + static_cast<size_t>(index) * sizeof(StrKey); }
  int32_t KeyFrame(int index) const {
    int32_t frame;
    std::memcpy(&frame, Key(index) + offsetof(StrKey, frame), sizeof frame);
    return frame;
  }
};

class CStrRes : public CRes {
 public:
  static constexpr int kMaxLayers = 60;
  static constexpr uint32_t kVersion = 0x94;
  static constexpr size_t kKeySize = 124;

  CStrRes() = default;
  ~CStrRes() override;
  CRes* Clone() const override { return new CStrRes; }
  bool Load(const char* path) override;
  // Unlocks the textures the layers hold, clears the header and the layers
  // and releases the image.
  void Reset() override;
  // Reads a file image that stays valid, unchanged, as long as the resource
  // holds it (Load keeps the file's image; tests hand their own).
  bool Parse(const char* name, const uint8_t* data, size_t size);

  // The layer's texture of that index, loaded from "effect\" on first use
  // and kept locked; the default texture for an index outside the layer's
  // textures or a layer outside the clip.
  CTexture* GetTexture(int layer, int index);
  // Every texture of the layers from firstLayer on, as GetTexture loads them; once per clip.
  void LoadTextures(int firstLayer);
  // False outside the layer's keys.
  bool GetKey(int layer, int index, StrKey* out) const;
  // Null outside the clip.
  const StrLayer* GetLayer(int layer) const;
  const StrClipHeader& GetClipHeader() const { return m_header; }

 private:
  void ReleaseTextures();

  StrClipHeader m_header;
  StrLayer m_layers[kMaxLayers];
  CFile m_file;
  int m_texturesLoadedFrom = -1;  // the first layer LoadTextures has loaded from; -1 none
};
