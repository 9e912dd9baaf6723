// The zone server's reading of the game mode's requests: each request's layout, field by field.
#include "ZoneRequests.h"

#include "TestServer.h"

#include <cctype>
#include <vector>

namespace testserver {
namespace {

// Words16: every 16-bit word to the end, joined by ","; Sales: 8-byte entries (16-bit index, 16-bit count,
// 32-bit price) as "index:count:price" joined by ","; RawTail: the bytes to the end, no terminator.
enum class Kind { U8, U16, U32, Text, TailText, Filler, Zero, Cell, Words16, Sales, RawTail };

// One named piece of a request. The name becomes the key in the decoded map, so two fields of one
// layout may share a name only where a single result for both is wanted, as with "filler".
struct Field {
  const char* name;
  // Counted from the start of the packet, id included. The first field is therefore at 2 in a
  // fixed-length request and at 4 in one that carries its length in bytes 2-3.
  size_t offset;
  // Decoding reads this only for Text, Filler and Zero. The numbers and Cell have the width of
  // their kind, and Words16, Sales and RawTail run to the end of the packet whatever is written
  // here.
  size_t size;  // bytes (a text's width; TailText runs to the end)
  Kind kind;
};

// The shape of one request. A layout with no fields still has its length checked, and a packet
// that passes decodes to an empty map.
struct Layout {
  uint16_t id;
  int length;  // -1: in bytes 2-3
  std::vector<Field> fields;
};

const std::vector<Layout>& Layouts() {
  // Built once, on the first call, and constant afterwards, so the pointers that Find hands out
  // stay valid. An entry reads {id, length, fields}: the walk request 0x00a7 has length 8, made of
  // 2 bytes of id, 3 of filler and 3 of packed cell.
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
      {0x02f1, 2, {}},  // the end of a server progress bar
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
      // Names.
      {0x008c, 11, {{"filler", 2, 5, Kind::Filler}, {"aid", 7, 4, Kind::U32}}},
      {0x00a2, 15, {{"filler", 2, 9, Kind::Filler}, {"gid", 11, 4, Kind::U32}}},
      // Item, NPC, social, mail and menu requests: their lengths (the tests compare these byte by byte).
      // Items, storage and cart.
      {0x0116, 10, {}},
      {0x00a9, 6, {{"index", 2, 2, Kind::U16}, {"location", 4, 2, Kind::U16}}},
      {0x00ab, 4, {}},
      {0x0439, 8, {}},
      {0x0094,
       14,
       {{"filler", 2, 5, Kind::Filler},
        {"index", 7, 2, Kind::U16},
        {"filler", 9, 1, Kind::Filler},
        {"count", 10, 4, Kind::U32}}},
      {0x00f7,
       22,
       {{"filler", 2, 12, Kind::Filler},
        {"index", 14, 2, Kind::U16},
        {"filler", 16, 2, Kind::Filler},
        {"count", 18, 4, Kind::U32}}},
      {0x0193, 2, {}},
      {0x0126, 8, {{"index", 2, 2, Kind::U16}, {"count", 4, 4, Kind::U32}}},
      {0x0127, 8, {{"index", 2, 2, Kind::U16}, {"count", 4, 4, Kind::U32}}},
      {0x0128, 8, {{"index", 2, 2, Kind::U16}, {"count", 4, 4, Kind::U32}}},
      {0x0129, 8, {{"index", 2, 2, Kind::U16}, {"count", 4, 4, Kind::U32}}},
      // NPCs, shops, trade and vending.
      {0x0090, 7, {}},
      {0x00b9, 6, {{"npc", 2, 4, Kind::U32}}},
      {0x00b8, 7, {{"npc", 2, 4, Kind::U32}, {"choice", 6, 1, Kind::U8}}},
      {0x0146, 6, {{"npc", 2, 4, Kind::U32}}},
      {0x0143, 10, {{"npc", 2, 4, Kind::U32}, {"number", 6, 4, Kind::U32}}},
      {0x01d5, -1, {{"npc", 4, 4, Kind::U32}, {"text", 8, 0, Kind::TailText}}},
      {0x00c5, 7, {{"npc", 2, 4, Kind::U32}, {"sell", 6, 1, Kind::U8}}},
      {0x00c8, -1, {{"items", 4, 0, Kind::Words16}}},
      {0x00c9, -1, {{"items", 4, 0, Kind::Words16}}},
      {0x0288, 10, {{"count", 2, 2, Kind::U16}, {"item", 4, 2, Kind::U16}, {"free", 6, 4, Kind::U32}}},
      {0x00e4, 6, {{"aid", 2, 4, Kind::U32}}},
      {0x00e6, 3, {{"answer", 2, 1, Kind::U8}}},
      {0x00e8, 8, {{"index", 2, 2, Kind::U16}, {"count", 4, 4, Kind::U32}}},
      {0x00eb, 2, {}},
      {0x00ed, 2, {}},
      {0x00ef, 2, {}},
      {0x01b2, -1, {{"title", 4, 80, Kind::Text}, {"open", 84, 1, Kind::U8}, {"items", 85, 0, Kind::Sales}}},
      {0x0134, -1, {{"vendor", 4, 4, Kind::U32}, {"items", 8, 0, Kind::Words16}}},
      {0x0130, 6, {{"aid", 2, 4, Kind::U32}}},
      {0x012e, 2, {}},
      {0x011b, 20, {{"skill", 2, 2, Kind::U16}, {"name", 4, 16, Kind::Text}}},
      {0x013f, 26, {}},
      {0x0178, 4, {{"index", 2, 2, Kind::U16}}},
      {0x017c, 6, {{"card", 2, 2, Kind::U16}, {"item", 4, 2, Kind::U16}}},
      {0x018e, 10, {{"item", 2, 2, Kind::U16}, {"materials", 4, 6, Kind::Words16}}},
      {0x007e, 102, {}},
      {0x01af, 4, {{"look", 2, 2, Kind::U16}}},
      {0x01fd, 15, {{"index", 2, 2, Kind::U16}, {"item", 4, 2, Kind::U16}, {"refine", 6, 1, Kind::U8}}},
      {0x0222, 6, {{"index", 2, 4, Kind::U32}}},
      {0x0254, 3, {{"type", 2, 1, Kind::U8}}},
      // Chat rooms, party, guild, friends and family.
      {0x00d5,
       -1,
       {{"limit", 4, 2, Kind::U16},
        {"public", 6, 1, Kind::U8},
        {"password", 7, 8, Kind::Text},
        {"title", 15, 0, Kind::RawTail}}},
      {0x00de,
       -1,
       {{"limit", 4, 2, Kind::U16},
        {"public", 6, 1, Kind::U8},
        {"password", 7, 8, Kind::Text},
        {"title", 15, 0, Kind::RawTail}}},
      {0x00d9, 14, {{"room", 2, 4, Kind::U32}, {"password", 6, 8, Kind::Text}}},
      {0x00e0, 30, {{"role", 2, 4, Kind::U32}, {"name", 6, 24, Kind::Text}}},
      {0x00e2, 26, {{"name", 2, 24, Kind::Text}}},
      {0x00e3, 2, {}},
      {0x02c4, 26, {{"name", 2, 24, Kind::Text}}},
      {0x02c7, 7, {{"party", 2, 4, Kind::U32}, {"answer", 6, 1, Kind::U8}}},
      {0x0100, 2, {}},
      {0x0103, 30, {{"account", 2, 4, Kind::U32}, {"name", 6, 24, Kind::Text}}},
      {0x0102, 6, {}},
      {0x01e8, 28, {{"name", 2, 24, Kind::Text}, {"pickup", 26, 1, Kind::U8}, {"share", 27, 1, Kind::U8}}},
      {0x01e7, 2, {}},
      {0x014d, 2, {}},
      {0x014f, 6, {}},
      {0x0151, 6, {}},
      {0x0153, -1, {}},
      {0x0155, -1, {}},
      {0x0161, -1, {}},
      {0x0157, 6, {}},
      {0x0159,
       54,
       {{"guild", 2, 4, Kind::U32},
        {"account", 6, 4, Kind::U32},
        {"char", 10, 4, Kind::U32},
        {"reason", 14, 40, Kind::Text}}},
      {0x015b,
       54,
       {{"guild", 2, 4, Kind::U32},
        {"account", 6, 4, Kind::U32},
        {"char", 10, 4, Kind::U32},
        {"reason", 14, 40, Kind::Text}}},
      {0x015d, 42, {}},
      {0x0165, 30, {}},
      {0x0168, 14, {}},
      {0x016b, 10, {{"guild", 2, 4, Kind::U32}, {"answer", 6, 4, Kind::U32}}},
      {0x016e, 186, {}},
      {0x0170, 14, {}},
      {0x0172, 10, {{"requester", 2, 4, Kind::U32}, {"answer", 6, 4, Kind::U32}}},
      {0x0183, 10, {{"guild", 2, 4, Kind::U32}, {"kind", 6, 4, Kind::U32}}},
      {0x01df, 6, {}},
      {0x01e3, 14, {{"id1", 2, 4, Kind::U32}, {"id2", 6, 4, Kind::U32}, {"answer", 10, 4, Kind::U32}}},
      {0x01f7, 14, {{"id1", 2, 4, Kind::U32}, {"id2", 6, 4, Kind::U32}, {"answer", 10, 4, Kind::U32}}},
      {0x0208, 14, {{"account", 2, 4, Kind::U32}, {"char", 6, 4, Kind::U32}, {"answer", 10, 4, Kind::U32}}},
      {0x0203, 10, {{"account", 2, 4, Kind::U32}, {"char", 6, 4, Kind::U32}}},
      {0x0202, 26, {{"name", 2, 24, Kind::Text}}},
      // Mail, auction, companions and the rest.
      {0x012a, 2, {}},
      {0x0140, 22, {}},
      {0x017a, 4, {}},
      // The map-properties acknowledgement.
      {0x0447, 2, {}},
      {0x0180, 6, {}},
      {0x0197, 4, {}},
      {0x0198, 8, {}},
      {0x019d, 6, {}},
      {0x01a5, 26, {}},
      {0x01a7, 4, {{"index", 2, 2, Kind::U16}}},
      {0x01a8, 4, {}},
      {0x01a9, 6, {}},
      {0x019f, 6, {}},
      {0x01a1, 3, {}},
      {0x01ae, 4, {{"item", 2, 2, Kind::U16}}},
      {0x01ba, 26, {}},
      {0x01bb, 26, {}},
      {0x01bc, 26, {}},
      {0x01bd, 26, {}},
      {0x01ce, 6, {{"skill", 2, 4, Kind::U32}}},
      {0x0217, 2, {}},
      {0x0218, 2, {}},
      {0x0225, 2, {}},
      {0x0237, 2, {}},
      {0x023f, 2, {}},
      {0x022d, 5, {}},
      {0x02b6, 7, {{"quest", 2, 4, Kind::U32}, {"active", 6, 1, Kind::U8}}},
      // The companions' orders from their AI scripts.
      {0x0232, 9, {{"aid", 2, 4, Kind::U32}, {"cell", 6, 3, Kind::Cell}}},
      {0x0233, 11, {{"aid", 2, 4, Kind::U32}, {"target", 6, 4, Kind::U32}, {"action", 10, 1, Kind::U8}}},
      {0x0234, 6, {{"aid", 2, 4, Kind::U32}}},
      {0x0231, 26, {}},
      {0x029f, 3, {}},
      {0x0248,
       -1,
       {{"to", 4, 24, Kind::Text}, {"title", 28, 40, Kind::Text}, {"body", 68, 0, Kind::RawTail}}},
      {0x0246, 4, {{"kind", 2, 2, Kind::U16}}},
      {0x0241, 6, {{"mail", 2, 4, Kind::U32}}},
      {0x0247, 8, {{"index", 2, 2, Kind::U16}, {"count", 4, 4, Kind::U32}}},
      {0x0243, 6, {{"mail", 2, 4, Kind::U32}}},
      {0x0244, 6, {{"mail", 2, 4, Kind::U32}}},
      {0x0273, 30, {{"mail", 2, 4, Kind::U32}, {"to", 6, 24, Kind::Text}}},
      {0x024b, 4, {{"kind", 2, 2, Kind::U16}}},
      {0x024c, 8, {{"index", 2, 2, Kind::U16}, {"count", 4, 4, Kind::U32}}},
      {0x024d, 12, {{"price", 2, 4, Kind::U32}, {"buynow", 6, 4, Kind::U32}, {"hours", 10, 2, Kind::U16}}},
      {0x024e, 6, {{"auction", 2, 4, Kind::U32}}},
      {0x024f, 10, {{"auction", 2, 4, Kind::U32}, {"amount", 6, 4, Kind::U32}}},
      {0x0251,
       34,
       {{"type", 2, 2, Kind::U16},
        {"number", 4, 4, Kind::U32},
        {"name", 8, 24, Kind::Text},
        {"page", 32, 2, Kind::U16}}},
      {0x025c, 4, {{"kind", 2, 2, Kind::U16}}},
      {0x025d, 6, {{"auction", 2, 4, Kind::U32}}},
      {0x025b, 6, {{"kind", 2, 2, Kind::U16}, {"item", 4, 2, Kind::U16}}},
      {0x0443, 8, {{"kind", 2, 4, Kind::U32}, {"skill", 6, 2, Kind::U16}}},
      {0x02ba, 11, {}},
      {0x02d6, 6, {}},
  };
  return layouts;
}

const Layout* Find(uint16_t id) {
  // A linear search in which the first match wins, so a second entry with the same id would never
  // be used. The reference in the loop matters: the address returned must be that of the table's
  // entry and not of a copy.
  for (const Layout& l : Layouts())
    if (l.id == id) return &l;
  return nullptr;
}

// Filler: hexadecimal digits closed by a NUL.
bool FillerOk(const ClientPacket& p, size_t o, size_t n) {
  // Checks all bytes but the last, which must be the NUL tested below. A filler of 3 bytes is thus
  // two hexadecimal digits and a NUL, and one of 1 byte is the NUL alone. The size must be at
  // least 1, because the closing byte is looked up at o + n - 1.
  for (size_t i = 0; i + 1 < n; ++i)
    if (!std::isxdigit(static_cast<int>(p.U8(o + i)))) return false;
  return p.U8(o + n - 1) == 0;
}

}  // namespace

int ZoneRequestLength(uint16_t id) {
  const Layout* l = Find(id);
  // No layout has length 0, so 0 can only mean an unknown id. Callers have to tell it apart from
  // -1, which stands for a known request of variable length.
  return l ? l->length : 0;
}

std::map<std::string, std::string> DecodeZoneRequest(const ClientPacket& p) {
  // Holds the fields decoded so far. Each error return below builds a fresh map instead, so a
  // caller sees either the fields or a lone "error" entry, never a partly decoded request.
  std::map<std::string, std::string> out;
  const Layout* l = Find(p.id);
  if (!l) return {{"error", "no layout"}};
  const size_t size = p.bytes.size();
  // A fixed layout needs exactly its length. Otherwise the size test comes first, so that bytes
  // 2-3 are read only from a packet that has them. A 0x00f3 request with the text "hi" is 4 + 2 +
  // 1 = 7 bytes long and must carry 7 there. For fixed layouts this is the only length check
  // before their fields are read, so a new entry's fields must end within its length.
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
        // A text in a fixed-width slot: the slot's size limits it, and unlike TailText it isn't
        // required to end in a NUL.
        value = p.Text(f.offset, f.size);
        break;
      case Kind::TailText:
        // The text runs to the last byte, which must be its NUL.
        if (size <= f.offset || p.U8(size - 1) != 0) return {{"error", "unterminated text"}};
        // The closing NUL is left out of the length: in a packet of 7 bytes with the text at 4, 7
        // - 4 - 1 = 2 characters remain.
        value = p.Text(f.offset, size - f.offset - 1);
        // The text read ends at its first NUL, so a result shorter than asked for means that a NUL
        // came early. With three bytes before the closing one and a NUL in the middle, one
        // character comes back instead of three and the request is rejected.
        if (value.size() != size - f.offset - 1) return {{"error", "NUL inside the text"}};
        break;
      case Kind::Filler:
        // A layout may have several fillers but the map has one entry for them, so the first bad
        // one has to stick. The continue goes on to the next field and skips the assignment after
        // the switch, which would otherwise let a later good filler turn "bad" back into "ok". On
        // the first filler this lookup creates an empty entry, which that assignment then fills.
        if (out["filler"] == "bad") continue;
        value = FillerOk(p, f.offset, f.size) ? "ok" : "bad";
        break;
      case Kind::Zero: {
        bool zero = true;
        // Once a byte differs from zero the flag stays false, and the short circuit reads no
        // further bytes.
        for (size_t i = 0; i < f.size; ++i) zero = zero && p.U8(f.offset + i) == 0;
        value = zero ? "ok" : "bad";
        break;
      }
      case Kind::Cell: {
        const uint32_t b0 = p.U8(f.offset), b1 = p.U8(f.offset + 1), b2 = p.U8(f.offset + 2);
        // Undoes reply::PackPos: 10 bits of x, 10 bits of y and 4 bits of direction across three
        // bytes. Bytes 0a c2 84 give x = (10 << 2) | 3 = 43, y = (2 << 4) | 8 = 40 and direction
        // 4, reported as "43,40,4".
        const uint32_t x = (b0 << 2) | (b1 >> 6), y = ((b1 & 0x3F) << 4) | (b2 >> 4), dir = b2 & 0x0F;
        value = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(dir);
        break;
      }
      case Kind::Words16:
        // The words run from the field's offset to the end, so an odd number of bytes means a
        // cut-off word, and the whole request is reported as an error rather than losing its last
        // byte unnoticed.
        if ((size - f.offset) % 2 != 0) return {{"error", "half a word"}};
        // With the field at 4 in a packet of 8 bytes, the words 2 and 501 become "2,501". The
        // comma goes before every word but the first, and an empty list gives an empty string, not
        // an error.
        for (size_t at = f.offset; at + 2 <= size; at += 2)
          value += (at == f.offset ? "" : ",") + std::to_string(p.U16(at));
        break;
      case Kind::Sales:
        // Only whole entries are accepted. In 0x01b2 the list starts at 85, so a packet of 101
        // bytes holds 16 bytes of it, which is two entries.
        if ((size - f.offset) % 8 != 0) return {{"error", "part of an entry"}};
        // Each step reads the index at 0, the count at 2 and the price at 4 within its entry:
        // index 3, count 10 and price 500 become "3:10:500".
        for (size_t at = f.offset; at + 8 <= size; at += 8)
          value += (at == f.offset ? "" : ",") + std::to_string(p.U16(at)) + ":" +
                   std::to_string(p.U16(at + 2)) + ":" + std::to_string(p.U32(at + 4));
        break;
      case Kind::RawTail: {
        // The size is compared before subtracting because both values are unsigned: with a packet
        // shorter than the offset, the difference would wrap to a huge length instead of being
        // zero.
        const std::vector<uint8_t> raw = p.Raw(f.offset, size > f.offset ? size - f.offset : 0);
        // Copies the bytes by range, so a NUL among them stays in the value. A test can therefore
        // see whether a title or mail body was sent with one, which the two text kinds don't show.
        value.assign(raw.begin(), raw.end());
        break;
      }
    }
    // Reached by every field that neither failed nor was skipped. A repeated name overwrites the
    // earlier value, which is why Filler guards its "bad" above.
    out[f.name] = value;
  }
  return out;
}

}  // namespace testserver
