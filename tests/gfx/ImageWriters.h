// Writers of small image files for tests: BMP, TGA, JPEG and guild emblems.
#pragma once

#include "platform/Jpeg.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace imgtest {

// Low byte first, so 0x1234 at offset 12 becomes 34 12. It overwrites bytes in place: s must
// already reach at + 2, as nothing here grows the string.
inline void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v & 255), s[at + 1] = static_cast<char>(v >> 8);
}
inline void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 255);
}

// pixels: 0xRRGGBB, top row first. 24-bit, rows stored bottom up.
inline std::string Bmp24(int w, int h, const std::vector<uint32_t>& pixels) {
  // BMP rows are padded to a multiple of 4 bytes: w = 2 needs 6 bytes and gets 8, w = 4 needs 12
  // and gets 12. The padding keeps the zeros the string is filled with.
  const int pitch = (w * 3 + 3) & ~3;
  std::string s(54 + static_cast<size_t>(pitch) * h, '\0');
  s[0] = 'B', s[1] = 'M';
  Put32(s, 2, static_cast<uint32_t>(s.size()));
  // Pixels start after the 14-byte file header and the 40-byte info header.
  Put32(s, 10, 54);
  Put32(s, 14, 40);
  Put32(s, 18, static_cast<uint32_t>(w));
  // A positive height tells readers that the bottom row comes first, which the row flip below
  // relies on.
  Put32(s, 22, static_cast<uint32_t>(h));
  Put16(s, 26, 1);
  Put16(s, 28, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * w + x];
      size_t at = 54 + static_cast<size_t>(h - 1 - y) * pitch + x * 3;
      s[at] = static_cast<char>(p & 255), s[at + 1] = static_cast<char>((p >> 8) & 255);
      s[at + 2] = static_cast<char>((p >> 16) & 255);
    }
  return s;
}

// 8-bit with a palette of colours entries (0 = 256 in the header).
inline std::string Bmp8(int w, int h, const std::vector<uint32_t>& palette, uint32_t coloursField,
                        const std::vector<uint8_t>& indices) {
  const int pitch = (w + 3) & ~3;
  const size_t entries = palette.size();
  // The pixel offset follows the real palette size, not coloursField, so a header count that
  // differs from the palette still leaves the pixels where the header says.
  const size_t offset = 54 + entries * 4;
  std::string s(offset + static_cast<size_t>(pitch) * h, '\0');
  s[0] = 'B', s[1] = 'M';
  Put32(s, 10, static_cast<uint32_t>(offset));
  Put32(s, 14, 40);
  Put32(s, 18, static_cast<uint32_t>(w));
  Put32(s, 22, static_cast<uint32_t>(h));
  Put16(s, 28, 8);
  Put32(s, 46, coloursField);
  // Stored low byte first, 0xRRGGBB gives the blue, green, red, zero order of a BMP palette entry.
  for (size_t i = 0; i < entries; ++i) Put32(s, 54 + i * 4, palette[i]);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s[offset + static_cast<size_t>(h - 1 - y) * pitch + x] =
          static_cast<char>(indices[static_cast<size_t>(y) * w + x]);
  return s;
}

// Uncompressed TGA; pixels 0xAARRGGBB, top row first, stored bottom up.
inline std::string Tga(int w, int h, int bits, const std::vector<uint32_t>& pixels) {
  std::string s(18, '\0');
  // Type 2 is uncompressed true colour. Byte 17 stays 0, which puts the origin at the bottom left,
  // hence the loop from the last row up.
  s[2] = 2;
  Put16(s, 12, static_cast<uint16_t>(w));
  Put16(s, 14, static_cast<uint16_t>(h));
  s[16] = static_cast<char>(bits);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * w + x];
      s += static_cast<char>(p & 255);
      s += static_cast<char>((p >> 8) & 255);
      s += static_cast<char>((p >> 16) & 255);
      // Any depth but 32 writes three bytes a pixel, so bits has to be 24 or 32 for the header to
      // match the data.
      if (bits == 32) s += static_cast<char>(p >> 24);
    }
  return s;
}

// A run-length TGA header followed by the given packet bytes.
inline std::string TgaRle(int w, int h, int bits, const std::string& packets) {
  std::string s(18, '\0');
  // Type 10 is run-length true colour. The packets are appended unchecked, so a test can pass ones
  // that cover fewer or more than w * h pixels.
  s[2] = 10;
  Put16(s, 12, static_cast<uint16_t>(w));
  Put16(s, 14, static_cast<uint16_t>(h));
  s[16] = static_cast<char>(bits);
  return s + packets;
}

// JPEG of one flat colour (0xRRGGBB).
inline std::string Jpeg(int w, int h, uint32_t rgb) {
  std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < bgr.size(); i += 3) {
    bgr[i] = rgb & 255, bgr[i + 1] = (rgb >> 8) & 255, bgr[i + 2] = (rgb >> 16) & 255;
  }
  std::vector<uint8_t> out;
  plat::EncodeJpeg(w, h, bgr.data(), w * 3, &out, 100);
  return std::string(out.begin(), out.end());
}

inline std::string Zlib(const std::string& raw) {
  // compress needs room for the worst case, then sets size to the bytes it really wrote; the
  // resize below cuts off the unused tail.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
           static_cast<uLong>(raw.size()));
  out.resize(size);
  return out;
}

}  // namespace imgtest
