// Guild emblems "ebm": a zlib-packed BMP of at most 24 x 24 pixels.
#pragma once

#include "res/BitmapRes.h"
#include "res/Res.h"

class CEmblemRes : public CRes {
 public:
  static constexpr uint32_t kMaxFileSize = 8192;
  static constexpr int kSide = 24;

  CRes* Clone() const override { return new CEmblemRes(); }
  bool Load(const char* path) override;
  // Decodes an emblem file image; a damaged one becomes opaque white.
  void LoadFromFileImage(const uint8_t* data, uint32_t size);
  void Reset() override { m_bitmap.Reset(); }
  bool OnLoadError(const char*) override { return false; }

  const CBitmapRes& GetBitmap() const { return m_bitmap; }
  CBitmapRes& GetBitmap() { return m_bitmap; }

 private:
  CBitmapRes m_bitmap;
};
