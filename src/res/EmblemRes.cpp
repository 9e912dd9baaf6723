// Guild emblems "ebm": a zlib-packed BMP of at most 24 x 24 pixels.
#include "res/EmblemRes.h"

#include "platform/Inflate.h"
#include "res/File.h"

#include <vector>

bool CEmblemRes::Load(const char* path) {
  CFile file;
  if (!file.Open(path, 0)) return false;
  LoadFromFileImage(file.GetBuffer(), file.GetLength());
  file.Close();
  return true;
}

void CEmblemRes::LoadFromFileImage(const uint8_t* data, uint32_t size) {
  std::vector<uint8_t> bmp(kMaxFileSize);
  size_t outSize = 0;
  // An image that fills the whole buffer may have been cut: it is refused.
  bool ok = data && size > 0 && size <= kMaxFileSize &&
            plat::InflateUpTo(data, size, bmp.data(), bmp.size(), &outSize) && outSize < kMaxFileSize &&
            m_bitmap.LoadFromBuffer("_emblem.bmp", bmp.data(), static_cast<uint32_t>(outSize));
  if (ok)
    m_bitmap.Crop(kSide, kSide);
  else
    m_bitmap.Create(kSide, kSide);
}
