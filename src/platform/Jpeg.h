// JPEG reading and writing on libjpeg: 24-bit blue-green-red rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Largest picture either way that the reader accepts.
constexpr int kJpegMaxSide = 8192;

// Decodes a JPEG image in memory into rows of width x 3 bytes (blue, green,
// red), top row first, no padding. False on any fault of the data.
bool DecodeJpeg(const uint8_t* data, size_t size, int* width, int* height, std::vector<uint8_t>* bgr);

// Encodes rows of blue-green-red pixels (pitch bytes apart, top row first)
// at the library's usual default quality.
bool EncodeJpeg(int width, int height, const uint8_t* bgr, int pitch, std::vector<uint8_t>* out,
                int quality = 75);
bool WriteJpegFile(const std::string& hostPath, int width, int height, const uint8_t* bgr, int pitch);

}  // namespace plat
