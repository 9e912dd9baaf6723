// Fuzzes the item database loader: the input is split into table files, loaded, and names composed.
#include "FuzzBoxes.h"
#include "app/ClientInfo.h"
#include "session/ItemInfo.h"
#include "session/ItemTable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Cuts the input at 0xFF bytes into table files, matched to these names by position, then reloads
// the item tables and composes names for a few ids. Enter has to run first, because the paths are
// relative to the scratch folder it makes current. The folder outlives each input, so every run
// rewrites or deletes each file.
const char* const kFiles[] = {"item.txt",
                              "itemSlotCountTable.txt",
                              "CardItemNameTable.txt",
                              "CardPrefixNameTable.txt",
                              "CardPostfixNameTable.txt",
                              "itemParamTable.txt",
                              "IdNum2ItemDisplayNameTable.txt",
                              "IdNum2itemDescTable.txt",
                              "MetalProcessItemList.txt",
                              "questID2display.txt"};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

// Stands in for an empty input. The separators are literals of their own because a hex escape
// would otherwise swallow the digits after it. Two in a row leave CardPostfixNameTable.txt empty,
// so the last row lands in itemParamTable.txt.
const char kSeed[] =
    "1201#Brier_Knife#\r\nSharp.#\r\nBlade#\r\nUnknown.#\r\n"
    "\xff"
    "1201#3#\r\n"
    "\xff"
    "4001#\r\n"
    "\xff"
    "4001#Fiery#\r\n"
    "\xff"
    "\xff"
    "1201#5#6#\r\n";

std::string g_dir;

void RemoveDir() {
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
}

void Enter() {
  static bool entered = false;
  if (entered) return;
  entered = true;
  char dir[] = "/tmp/fuzz_itemdb_XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
  g_dir = dir;
  std::atexit(RemoveDir);
  if (mkdir("data", 0700) != 0) std::abort();
  UseQuietBoxes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Enter();
  std::string input =
      size ? std::string(reinterpret_cast<const char*>(data), size) : std::string(kSeed, sizeof kSeed - 1);
  // The first byte chooses the service type and whether "item.txt" exists.
  unsigned char control = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  // The control byte is not consumed; it is also the first byte of the first part. A leading '1'
  // (0x31) gives service type 0 and keeps item.txt, while '2' (0x32) gives type 1 and removes it.
  g_serviceType = control & 1 ? 0 : 1;
  bool withItemFile = (control & 2) == 0;
  size_t start = 0;
  for (size_t f = 0; f < kFileCount; ++f) {
    size_t end = input.find('\xff', start);
    // substr throws when start is beyond the size, which is where start stands once the last part
    // is taken; start equal to the size is allowed and gives an empty part.
    std::string part = start <= input.size()
                           ? input.substr(start, end == std::string::npos ? std::string::npos : end - start)
                           : "";
    std::string path = std::string("data/") + kFiles[f];
    // Deleting the file keeps a table of an earlier input from being loaded with this one.
    if (part.empty() || (f == 0 && !withItemFile)) {
      unlink(path.c_str());
    } else {
      std::ofstream(path, std::ios::binary) << part;
    }
    start = end == std::string::npos ? input.size() + 1 : end + 1;
  }
  LoadItemTables();
  UseQuietBoxes();

  ItemInfo item;
  for (int32_t id : {0, -1, 1201, 501, 4001}) {
    item.SetItemId(id);
    item.m_isIdentified = 1;
    item.m_itemType = 5;
    item.m_slot[0] = 4001;
    item.m_slot[1] = 4001;
    item.m_slot[3] = static_cast<uint32_t>(control);
    (void)item.GetDisplayName();
    (void)item.GetNameColor();
    // 255 is one of the two marker values that fuzz_itemname.cpp also puts in card slots, so the
    // name is composed again with it in place of a card.
    item.m_slot[0] = 255;
    (void)item.GetDisplayName();
  }
  return 0;
}
