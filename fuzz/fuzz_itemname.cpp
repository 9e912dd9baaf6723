// Fuzzes item-name drawing: refine levels, card ids and crafter names from the network through the row
// builder and the one-line and folded drawing.
#include "FuzzBoxes.h"
#include "app/ClientInfo.h"
#include "session/ItemInfo.h"
#include "session/ItemTable.h"
#include "session/SessionServices.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Turns the first 24 bytes of the input into an item, global settings and drawing sizes, and the
// rest into a crafter name, then builds and draws the item's name in a real window. The tables are
// fixed and loaded once, so only the item and the settings vary. The row builder's result is
// checked explicitly; the drawing calls are just run.
std::string g_crafter;
std::filesystem::path g_scratch;

void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A small item database in a scratch folder: a weapon with slots and named cards.
bool LoadTables() {
  char pattern[] = "/tmp/qel-fuzz-itemname-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (!dir) return false;
  g_scratch = dir;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(g_scratch, ignored);
  });
  const std::filesystem::path data = g_scratch / "data";
  std::filesystem::create_directories(data);
  Write(data / "item.txt", "1201#Brier_Knife#\r\nA knife.#\r\nUnknown_Blade#\r\nUnidentified.#\r\n");
  Write(data / "itemSlotCountTable.txt", "1201#3#\r\n");
  Write(data / "CardItemNameTable.txt", "4001#4002#4003#\r\n");
  Write(data / "CardPrefixNameTable.txt", "4001#Fiery#\r\n4002#\xC7\xD1\xB1\xDB#\r\n4003#of Doom#\r\n");
  // Only 4003 is listed here, so the three cards cover names both in and out of the postfix table.
  Write(data / "CardPostfixNameTable.txt", "4003#\r\n");
  // The loader finds the tables through the current folder, so this has to come before
  // LoadItemTables.
  std::filesystem::current_path(dir);
  LoadItemTables();
  // Any character id gets the current input's crafter name.
  g_sessionServices.lookupCharName = [](uint32_t) { return g_crafter; };
  return true;
}

// Reads four bytes, lowest first. The top byte is cast before the shift so that it cannot run into
// the sign bit of an int.
uint32_t Word(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  static const bool ready = LoadTables();
  if (!ready || size < 24) return 0;
  static const int kServices[] = {0, 1, 12, 14};
  static const int kCodePages[] = {949, 932, 936, 950, 1252, 874};
  // The bits of data[0] are shared out: 0 and 1 pick the service type, 2 the language flag, 3 and
  // 4 the flags of the calls below. 0x0D gives service type 1, language flag 1 and bit 3 set.
  g_serviceType = kServices[data[0] & 3];
  g_languageFlag = (data[0] >> 2) & 1;
  g_codePage = kCodePages[data[1] % 6];
  ItemInfo item;
  static const int kIds[] = {1201, 4001, 501, 0};
  item.SetItemId(kIds[data[2] & 3]);
  item.m_itemType = data[3] % 22;
  item.m_isIdentified = data[4] & 1;
  item.m_isDamaged = (data[4] >> 1) & 1;
  item.m_refiningLevel = static_cast<int32_t>(Word(data + 5));
  for (int k = 0; k < 4; ++k) {
    // Card words are mostly small ids, sometimes the crafted and forged markers or any value.
    const uint32_t w = Word(data + 9 + 3 * k) & 0xFFFFFF;
    // The top four of the 24 bits choose the kind: 0x000005 becomes card 4001 + 5 % 3 = 4003,
    // 0x100001 becomes 255, and 0x200000 stays as it is.
    item.m_slot[k] = (w >> 20) == 0 ? 4001 + w % 3 : (w >> 20) == 1 ? 254 + (w & 1) : w;
  }
  item.m_num = static_cast<int32_t>(data[21]);
  const int width = 1 + data[22];
  const int lineHeight = data[23] % 40;
  g_crafter.assign(reinterpret_cast<const char*>(data + 24), size - 24);

  static UIFrameWnd* frame = [] {
    auto* w = new UIFrameWnd;
    w->Create(300, 60);
    return w;
  }();
  ItemNameRow row;
  uint32_t color = 0;
  frame->BuildItemNameSegments(item, &color, &row, data[0] & 8, data[0] & 16);
  // The length must stay below the buffer size, since the terminating zero takes one more place.
  if (row.length < 0 || row.length >= ItemNameRow::kBufferSize || row.text[row.length] != 0) __builtin_trap();
  int last = 0;
  for (int end : row.ends) {
    // Segment ends may repeat, as an empty segment does, but may not go back or pass the text: 3
    // followed by 2 traps.
    if (end < last || end > row.length) __builtin_trap();
    last = end;
  }
  frame->DrawItemName(2, 2, item, 0x00FF00, 0, 0, data[0] & 16);
  frame->DrawItemNameFit(0, 30, width, item, 0, 0, lineHeight);
  frame->DrawItemNameWithCount(0, 30, width, item, 0x00FF00, 0, lineHeight);
  return 0;
}
