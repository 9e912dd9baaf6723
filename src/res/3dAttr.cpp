// Attribute grid "gat": corner heights and a type per ground cell, with height, type and ray queries.
#include "res/3dAttr.h"

#include "app/ErrorMsg.h"
#include "gfx/3dMatrix.h"
#include "res/ByteReader.h"
#include "res/File.h"
#include "res/MapLimits.h"

#include <cstring>
#include <string>

namespace {

constexpr char kMagic[4] = {'V', 'X', 'A', 'T'};
constexpr uint8_t kMaxMinor = 2;

}  // namespace

bool C3dAttr::Load(const char* path) {
  CFile file;
  if (!file.Open(path, 0)) return false;
  return Parse(path, file.GetBuffer(), file.GetLength());
}

bool C3dAttr::Parse(const char* name, const uint8_t* data, size_t size) {
  ByteReader r(data, size);
  uint8_t magic[4];
  // The server's map moves name the file: each file's box once in the run, a few a stay.
  const std::string file = name ? name : "";
  if (!r.Bytes(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) {
    // Code page 949 bytes, as the program's Korean texts are.
    ErrorMsgFew("gat format: " + file,
                "Block Attr \xC0\xCC \xC1\xF6\xBF\xF8\xB5\xC7\xC1\xF6 \xBE\xCA\xB4\xC2 "
                "\xBF\xBE\xB9\xF6\xC1\xAF\xC0\xC7 "
                "GAT \xC6\xC4\xC0\xCF\xC0\xD4\xB4\xCF\xB4\xD9. \xBB\xF5 \xB9\xF6\xC1\xAF\xC0\xC7 MORVASKEN "
                "\xBF\xA1\xBC\xAD \xB1\xB3\xC1\xA4\xC7\xCF\xBC\xBC\xBF\xE4");
    return false;
  }
  uint8_t major = 0, minor = 0;
  if (!r.U8(major) || !r.U8(minor) || major != 1 || minor > kMaxMinor) {
    ErrorMsgFew("gat version: " + file, "C3dAttr::Unsupported Version");
    return false;
  }
  int32_t width = 0, height = 0;
  if (!r.I32(width) || !r.I32(height)) {
    DebugTrace("%s: header cut short\n", name);
    return false;
  }
  // The sizes decide the allocation: they must describe exactly the cells
  // that are there before anything is allocated for them.
  const uint64_t count =
      static_cast<uint64_t>(width < 0 ? 0 : width) * static_cast<uint64_t>(height < 0 ? 0 : height);
  if (width < 0 || height < 0 || !r.Fits(count, sizeof(AttrCell))) {
    DebugTrace("%s: %d x %d cells do not fit the file\n", name, width, height);
    return false;
  }
  Reset();
  m_cells.resize(static_cast<size_t>(count));
  if (count != 0) r.Bytes(m_cells.data(), static_cast<size_t>(count) * sizeof(AttrCell));
  // The heights become the positions of whatever stands on the map: each is held on it.
  for (AttrCell& c : m_cells)
    for (float& h : c.h) h = HoldMapCoordinate(h);
  m_width = width;
  m_height = height;
  UpdateScale();
  return true;
}

void C3dAttr::Reset() {
  m_width = 0;
  m_height = 0;
  UpdateScale();
}

const AttrCell* C3dAttr::GetCell(int32_t column, int32_t row) const {
  if (column < 0 || row < 0 || column >= m_width || row >= m_height) return nullptr;
  return &m_cells[static_cast<size_t>(column) + static_cast<size_t>(m_width) * static_cast<size_t>(row)];
}

void C3dAttr::SetCellSize(int32_t size) {
  m_cellSize = size;
  UpdateScale();
}

void C3dAttr::UpdateScale() {
  m_size = static_cast<float>(m_cellSize);
  m_inverseSize = 1.0f / m_size;
  m_halfWidth = static_cast<float>(m_width) * m_size * 0.5f;
  m_halfHeight = static_cast<float>(m_height) * m_size * 0.5f;
  m_widthCells = static_cast<float>(m_width);
  m_heightCells = static_cast<float>(m_height);
}

int32_t C3dAttr::GetAttr(float x, float z) const {
  const AttrCell* c;
  float wx, wz;
  if (Locate(x, z, &c, &wx, &wz)) return c->type;
  // Positions beyond the int range show as the nearest int.
  auto toInt = [](float f) {
    if (!(f > -2147483648.0f)) return INT32_MIN;
    if (!(f < 2147483648.0f)) return INT32_MAX;
    return static_cast<int32_t>(f);
  };
  ErrorMsgInt(toInt(x));
  ErrorMsgInt(toInt(z));
  return kOutsideType;
}

void C3dAttr::GetHeightRange(const AttrRect& rect, float* minHeight, float* maxHeight) const {
  float lo = kMiss, hi = -kMiss;
  // Only the part of the rectangle inside the grid is walked.
  const int32_t left = rect.left < 0 ? 0 : rect.left;
  const int32_t top = rect.top < 0 ? 0 : rect.top;
  const int32_t right = rect.right >= m_width ? m_width - 1 : rect.right;
  const int32_t bottom = rect.bottom >= m_height ? m_height - 1 : rect.bottom;
  for (int32_t i = left; i <= right; ++i) {
    for (int32_t j = top; j <= bottom; ++j) {
      const AttrCell& c = *GetCell(i, j);
      for (float h : c.h)
        if (h > hi) hi = h;
      for (float h : c.h)
        if (h < lo) lo = h;
    }
  }
  *minHeight = lo;
  *maxHeight = hi;
}

float C3dAttr::RayTestCell(const ray3d& ray, int32_t column, int32_t row) const {
  const AttrCell* c = GetCell(column, row);
  if (!c) return kMiss;
  const float s = m_size;
  const float x0 = static_cast<float>(column - m_width / 2) * s;
  const float z0 = static_cast<float>(row - m_height / 2) * s;
  const float x1 = x0 + s, z1 = z0 + s;
  const vector3d p0{x0, c->h[0], z0}, p1{x1, c->h[1], z0}, p2{x0, c->h[2], z1}, p3{x1, c->h[3], z1};
  float best = kMiss, u, v, t;
  if (IntersectRayTriangle(ray, p0, p1, p2, &u, &v, &t) && t < best) best = t;
  if (IntersectRayTriangle(ray, p1, p3, p2, &u, &v, &t) && t < best) best = t;
  return best;
}
