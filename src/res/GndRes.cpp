// Ground "gnd": terrain cells, textured surfaces, texture names and 8 x 8 light maps, read in place.
#include "res/GndRes.h"

#include "app/ErrorMsg.h"
#include "res/ByteReader.h"
#include "res/MapLimits.h"

#include <cstring>

namespace {

// Checks a ground file once, then answers queries straight from its bytes. Load opens the file
// into m_file, and Parse walks the image from front to back, measuring each table against the
// bytes left and keeping pointers into the image instead of copies. The getters check their index
// and decode one record per call. Pointers and texture names live only as long as the image, so
// they must be dropped before another file is opened. Light maps are stored in two forms, which
// GetLightmapBlock turns into one layout.
constexpr char kMagic[4] = {'V', 'X', 'G', 'N'};
constexpr size_t kChannelBlockSize = 40;
constexpr size_t kChannelIndexSize = 16;

// 64 five-bit values read as one bit stream from the top bit of the first
// byte on, each widened to a byte (31 becomes 248).
void DecodeChannel(const uint8_t* block, uint8_t (&out)[64]) {
  for (int k = 0; k < 64; ++k) {
    // A value may straddle two bytes, so both are joined into 16 bits and shifted down. For k = 1
    // the bit is 5 and the shift 6, which takes the low three bits of byte 0 and the top two of
    // byte 1. For k = 63 the bit is 315, the low five bits of byte 39, and a zero stands in for
    // the byte after the block.
    const int bit = 5 * k;
    const unsigned pair =
        static_cast<unsigned>(block[bit / 8]) << 8 | (bit / 8 + 1 < 40 ? block[bit / 8 + 1] : 0);
    const unsigned value = (pair >> (11 - bit % 8)) & 31;
    out[k] = static_cast<uint8_t>(value << 3);
  }
}

bool Refuse(const char* name, const char* why) {
  DebugTrace("%s: %s\n", name, why);
  return false;
}

}  // namespace

bool CGndRes::Load(const char* path) {
  Reset();  // nothing may point into the image the open below releases
  if (!m_file.Open(path, 0)) return false;
  return Parse(path, m_file.GetBuffer(), m_file.GetLength());
}

bool CGndRes::Parse(const char* name, const uint8_t* data, size_t size) {
  Reset();
  // Reset leaves this flag alone, so it is cleared here before the magic is checked.
  m_valid = 0;
  ByteReader r(data, size);
  uint8_t magic[4];
  if (!r.Bytes(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) return false;
  m_valid = 1;
  if (!r.U8(m_majorVersion) || !r.U8(m_minorVersion) || m_majorVersion != 1 || m_minorVersion < 7)
    return false;
  int32_t width, height, textureCount, nameLength;
  float cellSize;
  if (!r.I32(width) || !r.I32(height) || !r.F32(cellSize) || !r.I32(textureCount) || !r.I32(nameLength))
    return Refuse(name, "header cut short");
  // The world divides by the cell size to turn positions into cells, and multiplies it by the columns and
  // rows to place them.
  if (!(cellSize >= kMinGroundCellSize && cellSize <= kMaxGroundCellSize))
    return Refuse(name, "cell size out of range");
  // A NaN fails both comparisons above, so the negated test refuses it along with values outside
  // the limits.
  m_cellSize = cellSize;
  // Tested while still signed: cast to an unsigned type, a negative count would turn into a huge
  // one.
  if (textureCount < 0 || nameLength < 0) return Refuse(name, "negative texture count or name length");
  // Records of zero bytes fit any count, so without this test a tiny file could claim two billion
  // names and have the reserve below try to hold them.
  if (textureCount > 0 && nameLength == 0) return Refuse(name, "texture names without room for a name");
  // Every table is checked against the bytes that are left before anything
  // points into it, so no later read can pass the end of the image.
  const uint8_t* names = r.TakeRecords(static_cast<uint64_t>(textureCount), static_cast<size_t>(nameLength));
  // An empty table still gives a non-null pointer, so null here means that the bytes are not
  // there. The same holds for the tables that follow.
  if (!names) return Refuse(name, "texture names run past the end");
  m_textureNames.reserve(static_cast<size_t>(textureCount));
  for (int32_t i = 0; i < textureCount; ++i) {
    const char* text =
        reinterpret_cast<const char*>(names) + static_cast<size_t>(i) * static_cast<size_t>(nameLength);
    // A name that fills its field has no closing zero, so the length is capped at the field's
    // width.
    m_textureNames.emplace_back(text, strnlen(text, static_cast<size_t>(nameLength)));
  }
  int32_t lightmapCount;
  if (!r.I32(lightmapCount) || !r.Skip(12)) return Refuse(name, "light-map header cut short");
  if (lightmapCount < 0) return Refuse(name, "negative light-map count");
  if (m_minorVersion == 7) {
    // Exactly one of the two forms gets its pointers set, and GetLightmapBlock tells them apart by
    // whether m_lightmaps is null.
    m_lightmaps = r.TakeRecords(static_cast<uint64_t>(lightmapCount), kLightmapBlockSize);
    if (!m_lightmaps) return Refuse(name, "light maps run past the end");
  } else {
    m_channelIndices = r.TakeRecords(static_cast<uint64_t>(lightmapCount), kChannelIndexSize);
    int32_t blockCount;
    if (!m_channelIndices || !r.I32(blockCount)) return Refuse(name, "light-map channels run past the end");
    // A negative count is turned into null, so it is refused together with a table that runs past
    // the end.
    m_channelBlocks =
        blockCount < 0 ? nullptr : r.TakeRecords(static_cast<uint64_t>(blockCount), kChannelBlockSize);
    if (!m_channelBlocks) return Refuse(name, "channel blocks run past the end");
    // Checks the four block indices of each light map now, because GetLightmapBlock follows them
    // without a test of its own.
    for (size_t k = 0; k < static_cast<size_t>(lightmapCount) * 4; ++k) {
      const uint32_t block = ByteReader::Le32(m_channelIndices + 4 * k);
      if (block >= static_cast<uint32_t>(blockCount))
        return Refuse(name, "light map names a missing channel block");
    }
  }
  int32_t surfaceCount;
  if (!r.I32(surfaceCount) || surfaceCount < 0) return Refuse(name, "surface count missing or negative");
  m_surfaces = r.TakeRecords(static_cast<uint64_t>(surfaceCount), kSurfaceSize);
  if (!m_surfaces) return Refuse(name, "surfaces run past the end");
  if (width < 0 || height < 0) return Refuse(name, "negative size");
  // Both sides are known not to be negative and are below 2^31, so the 64-bit product cannot
  // overflow.
  m_cells = r.TakeRecords(static_cast<uint64_t>(width) * static_cast<uint64_t>(height), kCellSize);
  if (!m_cells) return Refuse(name, "cells run past the end");
  // Sizes and counts are stored last: a file refused earlier leaves them at 0, and the cell,
  // surface and light-map getters then return false without touching a pointer.
  m_width = width;
  m_height = height;
  m_lightmapCount = lightmapCount;
  m_surfaceCount = surfaceCount;
  return true;
}

// Leaves m_file open, since Parse calls this while the image it is about to read may belong to it.
void CGndRes::Reset() {
  m_textureNames.clear();
  m_lightmaps = m_channelIndices = m_channelBlocks = m_surfaces = m_cells = nullptr;
  m_width = m_height = 0;
  m_surfaceCount = m_lightmapCount = 0;
}

bool CGndRes::GetLightmapBlock(int32_t index, uint8_t (&out)[kLightmapBlockSize]) const {
  if (index < 0 || index >= m_lightmapCount) return false;
  if (m_lightmaps) {
    std::memcpy(out, m_lightmaps + static_cast<size_t>(index) * kLightmapBlockSize, kLightmapBlockSize);
    return true;
  }
  uint8_t channels[4][64];
  const uint8_t* record = m_channelIndices + static_cast<size_t>(index) * kChannelIndexSize;
  for (int c = 0; c < 4; ++c)
    DecodeChannel(m_channelBlocks + static_cast<size_t>(ByteReader::Le32(record + 4 * c)) * kChannelBlockSize,
                  channels[c]);
  // The stored values run down the columns; the block runs along the rows.
  for (int k = 0; k < 64; ++k) {
    // k = 1 is the second value down the first column and goes to p = 8, while k = 8 starts the
    // second column and goes to p = 1. Colours follow the 64 intensities, three bytes per texel,
    // so p = 63 ends at byte 255.
    const int p = k / 8 + (k % 8) * 8;
    out[p] = channels[0][k];
    out[64 + 3 * p] = channels[1][k];
    out[65 + 3 * p] = channels[2][k];
    out[66 + 3 * p] = channels[3][k];
  }
  return true;
}

std::string_view CGndRes::GetTextureName(int32_t index) const {
  // An empty view is also what a blank name in the table gives, so the result alone does not tell
  // the two apart.
  if (index < 0 || static_cast<size_t>(index) >= m_textureNames.size()) return {};
  return m_textureNames[static_cast<size_t>(index)];
}

bool CGndRes::GetSurface(int32_t index, GndSurface* out) const {
  if (index < 0 || index >= m_surfaceCount) return false;
  const uint8_t* p = m_surfaces + static_cast<size_t>(index) * kSurfaceSize;
  for (int k = 0; k < 4; ++k) {
    out->u[k] = ByteReader::LeF32(p + 4 * k);
    out->v[k] = ByteReader::LeF32(p + 16 + 4 * k);
  }
  // The texture index is signed and the light-map index is not: stored bytes FF FF read as -1 in
  // the first and as 65535 in the second.
  out->textureIndex = static_cast<int16_t>(p[32] | p[33] << 8);
  out->lightmapIndex = static_cast<uint16_t>(p[34] | p[35] << 8);
  out->color = ByteReader::Le32(p + 36);
  return true;
}

bool CGndRes::GetCell(int32_t column, int32_t row, GndCell* out) const {
  if (column < 0 || row < 0 || column >= m_width || row >= m_height) return false;
  // Cells lie row by row: on a map 100 wide, column 3 of row 2 is cell 203 and starts at byte
  // 5684.
  const uint8_t* p =
      m_cells +
      (static_cast<size_t>(column) + static_cast<size_t>(m_width) * static_cast<size_t>(row)) * kCellSize;
  // The heights are read here, from the image: each is held on the map as it is handed out.
  for (int k = 0; k < 4; ++k) out->h[k] = HoldMapCoordinate(ByteReader::LeF32(p + 4 * k));
  // Passed on as stored, with no check against the surface count; GetSurface is what turns down an
  // index that means none.
  out->topSurface = static_cast<int32_t>(ByteReader::Le32(p + 16));
  out->frontSurface = static_cast<int32_t>(ByteReader::Le32(p + 20));
  out->rightSurface = static_cast<int32_t>(ByteReader::Le32(p + 24));
  return true;
}

bool CGndRes::GetCellColor(int32_t column, int32_t row, uint32_t* color) const {
  // Either lookup can fail, and the caller's colour is then left as it was.
  GndCell cell;
  GndSurface surface;
  if (!GetCell(column, row, &cell) || !GetSurface(cell.topSurface, &surface)) return false;
  *color = surface.color;
  return true;
}
