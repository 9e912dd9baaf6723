// The sample character's dozen items: ids, names, pictures and descriptions, shared by the table writer, the
// picture writers and the test server's inventory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SampleItem {
  int id;
  const char* name;  // as the item table writes it: blanks as "_"
  const char* res;   // the picture and sprite name
  int type, wearMask, slots, attack, defence;
  uint32_t color;  // 0xRRGGBB of its pictures
  const char* description;
};

const std::vector<SampleItem>& SampleItems();
// The card among them, its art's name and the book's text.
constexpr int kSampleCardId = 4010;
constexpr const char* kSampleCardArt = "mossling_card_art";
constexpr int kSampleBookId = 7001;

// Appends the items to the item tables WriteSessionTables wrote in dataDir; false when a file cannot be
// written.
bool AppendSampleItemTables(const std::filesystem::path& dataDir);
// The items' ground sprites, the unknown item's, the book's text and the book reader's button sprites.
void WriteSampleItemSprites(const std::filesystem::path& dir);
// The items' icons, detail pictures and the card's art; the pictures of the item, equipment, status and
// basic info windows.
void WriteSampleItemPictures(const std::filesystem::path& dir);
void WriteSampleGameWindows(const std::filesystem::path& dir);
// The mail, auction and option windows' backgrounds, buttons and row menu.
void WriteSampleServiceWindows(const std::filesystem::path& dir);
