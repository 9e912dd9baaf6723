// The zone server's reading of the game mode's requests: each request's layout, field by field.
#include "ZoneRequests.h"

#include "TestServer.h"

#include <cctype>
#include <vector>

namespace testserver {
namespace {

enum class Kind { U8, U16, U32, Text, TailText, Filler, Zero, Cell };

struct Field {
  const char* name;
  size_t offset;
  size_t size;  // bytes (a text's width; TailText runs to the end)
  Kind kind;
};

struct Layout {
  uint16_t id;
  int length;  // -1: in bytes 2-3
  std::vector<Field> fields;
};

const std::vector<Layout>& Layouts() {
  static const std::vector<Layout> layouts = {
      // Chat.
      {0x00f3, -1, {{"text", 4, 0, Kind::TailText}}},
      {0x0099, -1, {{"text", 4, 0, Kind::TailText}}},
      {0x019c, -1, {{"text", 4, 0, Kind::TailText}}},
      {0x0108, -1, {{"text", 4, 0, Kind::TailText}}},
      {0x017e, -1, {{"text", 4, 0, Kind::TailText}}},
      {0x02db, -1, {{"text", 4, 0, Kind::TailText}}},
      {0x0096, -1, {{"name", 4, 24, Kind::Text}, {"text", 28, 0, Kind::TailText}}},
      {0x01ed, 2, {}},
      {0x0149, 9, {{"aid", 2, 4, Kind::U32}, {"kind", 6, 1, Kind::U8}, {"minutes", 7, 2, Kind::U16}}},
      // Connection, actions, skills.
      {0x00b2, 3, {{"kind", 2, 1, Kind::U8}}},
      {0x00ba, 2, {}},
      {0x00bb, 5, {{"stat", 2, 2, Kind::U16}, {"amount", 4, 1, Kind::U8}}},
      {0x00bf, 3, {{"emotion", 2, 1, Kind::U8}}},
      {0x00c1, 2, {}},
      {0x00cc, 6, {{"aid", 2, 4, Kind::U32}}},
      {0x00ce, 2, {}},
      {0x0112, 4, {{"skill", 2, 2, Kind::U16}}},
      {0x0438, 10, {{"level", 2, 2, Kind::U16}, {"skill", 4, 2, Kind::U16}, {"target", 6, 4, Kind::U32}}},
      {0x01e5, 6, {{"target", 2, 4, Kind::U32}}},
      {0x01f9, 6, {{"target", 2, 4, Kind::U32}}},
      {0x0113,
       22,
       {{"filler", 2, 3, Kind::Filler},
        {"level", 5, 2, Kind::U16},
        {"filler", 7, 2, Kind::Filler},
        {"skill", 9, 2, Kind::U16},
        {"filler", 11, 1, Kind::Filler},
        {"x", 12, 2, Kind::U16},
        {"zero", 14, 6, Kind::Zero},
        {"y", 20, 2, Kind::U16}}},
      {0x0118, 2, {}},
      {0x011d, 2, {}},
      {0x018a, 4, {{"zero", 2, 2, Kind::Zero}}},
      {0x00f5, 8, {{"filler", 2, 2, Kind::Filler}, {"item", 4, 4, Kind::U32}}},
      {0x0437, 7, {{"target", 2, 4, Kind::U32}, {"action", 6, 1, Kind::U8}}},
      {0x00a7, 8, {{"filler", 2, 3, Kind::Filler}, {"cell", 5, 3, Kind::Cell}}},
      {0x0085,
       11,
       {{"filler", 2, 5, Kind::Filler},
        {"head", 7, 2, Kind::U16},
        {"filler", 9, 1, Kind::Filler},
        {"body", 10, 1, Kind::U8}}},
      {0x01c0, 2, {}},
      {0x0279, 2, {}},
      {0x0292, 2, {}},
      {0x0212, 26, {{"name", 2, 24, Kind::Text}}},
      {0x0213, 26, {{"name", 2, 24, Kind::Text}}},
      {0x0281, 4, {{"sub", 2, 2, Kind::U16}}},
      {0x02d8, 10, {{"zero", 2, 4, Kind::Zero}, {"value", 6, 4, Kind::U32}}},
      // Chat commands.
      {0x00d3, 2, {}},
      {0x00d0, 3, {{"type", 2, 1, Kind::U8}}},
      {0x00cf, 27, {{"name", 2, 24, Kind::Text}, {"type", 26, 1, Kind::U8}}},
      {0x020f, 10, {{"aid", 2, 4, Kind::U32}, {"cid", 6, 4, Kind::U32}}},
      {0x02c8, 3, {{"refuse", 2, 1, Kind::U8}}},
      {0x021d, 6, {{"value", 2, 4, Kind::U32}}},
  };
  return layouts;
}

const Layout* Find(uint16_t id) {
  for (const Layout& l : Layouts())
    if (l.id == id) return &l;
  return nullptr;
}

// Filler: hexadecimal digits closed by a NUL.
bool FillerOk(const ClientPacket& p, size_t o, size_t n) {
  for (size_t i = 0; i + 1 < n; ++i)
    if (!std::isxdigit(static_cast<int>(p.U8(o + i)))) return false;
  return p.U8(o + n - 1) == 0;
}

}  // namespace

int ZoneRequestLength(uint16_t id) {
  const Layout* l = Find(id);
  return l ? l->length : 0;
}

std::map<std::string, std::string> DecodeZoneRequest(const ClientPacket& p) {
  std::map<std::string, std::string> out;
  const Layout* l = Find(p.id);
  if (!l) return {{"error", "no layout"}};
  const size_t size = p.bytes.size();
  if (l->length >= 0 ? size != static_cast<size_t>(l->length) : (size < 4 || p.U16(2) != size))
    return {{"error", "length " + std::to_string(size)}};
  for (const Field& f : l->fields) {
    std::string value;
    switch (f.kind) {
      case Kind::U8:
        value = std::to_string(p.U8(f.offset));
        break;
      case Kind::U16:
        value = std::to_string(p.U16(f.offset));
        break;
      case Kind::U32:
        value = std::to_string(p.U32(f.offset));
        break;
      case Kind::Text:
        value = p.Text(f.offset, f.size);
        break;
      case Kind::TailText:
        // The text runs to the last byte, which must be its NUL.
        if (size <= f.offset || p.U8(size - 1) != 0) return {{"error", "unterminated text"}};
        value = p.Text(f.offset, size - f.offset - 1);
        if (value.size() != size - f.offset - 1) return {{"error", "NUL inside the text"}};
        break;
      case Kind::Filler:
        if (out["filler"] == "bad") continue;
        value = FillerOk(p, f.offset, f.size) ? "ok" : "bad";
        break;
      case Kind::Zero: {
        bool zero = true;
        for (size_t i = 0; i < f.size; ++i) zero = zero && p.U8(f.offset + i) == 0;
        value = zero ? "ok" : "bad";
        break;
      }
      case Kind::Cell: {
        const uint32_t b0 = p.U8(f.offset), b1 = p.U8(f.offset + 1), b2 = p.U8(f.offset + 2);
        const uint32_t x = (b0 << 2) | (b1 >> 6), y = ((b1 & 0x3F) << 4) | (b2 >> 4), dir = b2 & 0x0F;
        value = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(dir);
        break;
      }
    }
    out[f.name] = value;
  }
  return out;
}

}  // namespace testserver
