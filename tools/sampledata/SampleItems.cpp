// The sample character's dozen items: their rows in the item tables, their ground sprites, the book's text
// and the book reader's buttons.
#include "SampleItems.h"

#include "SampleData.h"
#include "SpriteWriter.h"

#include <fstream>

namespace fs = std::filesystem;
namespace sw = spritewriter;

// One static table feeds both writers below: AppendSampleItemTables turns its rows into text for
// the item tables, and WriteSampleItemSprites draws a sprite for each row under the same res name.
// The table is built on the first call and handed out by reference, so callers share one copy that
// lasts until the program ends. The table writer appends, so it has to run after the base tables
// are written, and once per fresh set, or its rows appear twice.
const std::vector<SampleItem>& SampleItems() {
  static const std::vector<SampleItem> items = {
      {545, "Ember_Potion", "ember_potion", 0, 0, 0, 0, 0, 0xD03030,
       "A potion brewed from red herbs.|Restores 45 HP."},
      {512, "Sunberry", "sunberry", 0, 0, 0, 0, 0, 0xE04040, "A juicy red berry.|Restores a little HP."},
      {1101, "Vale_Sword", "vale_sword", 4, 2, 3, 25, 0, 0xB0B8C8, "A plain one-handed sword.|Attack 25."},
      {2305, "Wayfarer_Suit", "wayfarer_suit", 5, 16, 1, 0, 3, 0x8A6A3A,
       "Sturdy clothes for travel.|Defence 3."},
      {2101, "Oak_Targe", "oak_targe", 5, 32, 1, 0, 3, 0x7080A0, "A small round shield.|Defence 3."},
      {2220, "Felt_Cap", "felt_cap", 5, 256, 0, 0, 2, 0x3A6A3A, "A felt hat with a short brim.|Defence 2."},
      {4010, "Mossling_Card", "mossling_card", 6, 0, 0, 0, 0, 0xE890B0,
       "A card of the little moss creature.|LUK + 2."},
      {7001, "Sample_Book", "sample_book", 3, 0, 0, 0, 0, 0x6040A0,
       "A short book about the sample town.|Double click its read button."},
      {1750, "Reed_Arrow", "reed_arrow", 10, 0x8000, 0, 25, 0, 0x9A7A4A, "A wooden arrow.|Attack 25."},
      {909, "Shiny_Bead", "shiny_bead", 3, 0, 0, 0, 0, 0x60C0E0, "A small shiny bead."},
      {713, "Dewglass_Bottle", "dewglass_bottle", 3, 0, 0, 0, 0, 0xC0D0D0, "An empty glass bottle."},
      {603, "Old_Box", "old_box", 2, 0, 0, 0, 0, 0xA07040, "An old box; who knows what is inside."},
      {9001, "Pet_Egg", "pet_egg", 7, 0, 0, 0, 0, 0xF0E8D0,
       "A warm speckled egg.|A small pet sleeps inside."},
  };
  return items;
}

namespace {

std::string Rows(const std::string& text) {
  // "|" separates the lines of a description.
  std::string out;
  // Both arms must be std::string because one yields two characters and the other one. "A|B"
  // becomes A, CR LF, B, with no break at the end, so the caller's closing "#" follows the last
  // line directly.
  for (char c : text) out += c == '|' ? std::string("\r\n") : std::string(1, c);
  return out;
}

bool Append(const fs::path& path, const std::string& text) {
  // Binary mode keeps the "\r\n" in the text as written, where text mode on Windows would turn it
  // into "\r\r\n". Append mode creates a missing file but not a missing folder.
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << text;
  return static_cast<bool>(out);
}

// A small picture of one colour with a dark outline: palette 1 the body, 2 the outline.
sw::PalImage Blob(int w, int h) {
  sw::PalImage img{static_cast<int16_t>(w), static_cast<int16_t>(h),
                   std::vector<uint8_t>(static_cast<size_t>(w * h), 0)};
  // The centre lies between pixels for even sizes, 7.5 for 16, which keeps the shape symmetric.
  // Both sizes must be at least 2, since a size of 1 makes the divisor below zero.
  const float cx = (w - 1) / 2.0f, cy = (h - 1) / 2.0f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (x - cx) / cx, dy = (y - cy) / cy, d = dx * dx + dy * dy;
      // d is a squared distance, so the outline starts at about 0.84 of the radius. In row 7 of a
      // 16 x 16 picture, x = 0 gives 1.004 and stays 0, x = 1 gives 0.756 and becomes outline, and
      // x = 2 gives 0.54 and becomes body.
      if (d <= 1.0f) img.pixels[static_cast<size_t>(y * w + x)] = d > 0.7f ? 2 : 1;
    }
  return img;
}

// One action with one motion and one clip; the size must match the Blob it is paired with, and the
// other clip fields keep their defaults.
sw::Act OneImageAct(int w, int h) {
  sw::Act act;
  act.actions.resize(1);
  sw::Motion m;
  sw::Clip c;
  c.width = w;
  c.height = h;
  m.clips = {c};
  act.actions[0].motions = {m};
  return act;
}

void WriteSprite(const fs::path& stem, uint32_t color, int w, int h) {
  sw::Sprite spr;
  spr.palette = sw::SamplePalette();
  // Set after the shared palette is assigned, which would otherwise overwrite them; 1 and 2 are
  // the indices Blob paints with.
  spr.palette[1] = color;
  spr.palette[2] = 0x202020;
  spr.palImages = {Blob(w, h)};
  WriteFile(fs::path(stem.string() + ".spr"), sw::WriteSpr(spr));
  WriteFile(fs::path(stem.string() + ".act"), sw::WriteAct(OneImageAct(w, h)));
}

}  // namespace

bool AppendSampleItemTables(const fs::path& dataDir) {
  std::string item, res, slots, wear, params;
  for (const SampleItem& s : SampleItems()) {
    const std::string id = std::to_string(s.id);
    item += id + "#" + s.name + "#\r\n" + Rows(s.description) + "#\r\nUnknown_" + s.name +
            "#\r\nNot identified yet.#\r\n";
    res += id + "#" + s.res + "#\r\n";
    // Zero values get no row, so the potion adds none to these three tables. The suit, 2305, adds
    // "2305#1#" here, "2305#16#" to wear and "2305#0#3#" to params, where one non-zero value is
    // enough to write both. Masks come out in decimal: the arrow's 0x8000 is written as 32768.
    if (s.slots) slots += id + "#" + std::to_string(s.slots) + "#\r\n";
    if (s.wearMask) wear += id + "#" + std::to_string(s.wearMask) + "#\r\n";
    if (s.attack || s.defence)
      params += id + "#" + std::to_string(s.attack) + "#" + std::to_string(s.defence) + "#\r\n";
  }
  const std::string card = std::to_string(kSampleCardId);
  // The chain stops at the first failed append, and files already extended keep their new rows.
  return Append(dataDir / "item.txt", item) && Append(dataDir / "IdNum2ItemResNameTable.txt", res) &&
         Append(dataDir / "Num2ItemResNameTable.txt", res) &&
         Append(dataDir / "itemSlotCountTable.txt", slots) && Append(dataDir / "itemSlotTable.txt", wear) &&
         Append(dataDir / "itemParamTable.txt", params) &&
         Append(dataDir / "CardItemNameTable.txt", card + "#\r\n") &&
         Append(dataDir / "CardPrefixNameTable.txt", card + "#Lucky#\r\n") &&
         Append(dataDir / "Num2CardIllustNameTable.txt", card + "#" + kSampleCardArt + "#\r\n");
}

void WriteSampleItemSprites(const fs::path& dir) {
  const fs::path items = dir / "data" / "sprite" / "아이템";
  for (const SampleItem& s : SampleItems()) WriteSprite(items / s.res, s.color, 16, 16);
  // The unknown item's picture stands for every id the tables do not know.
  WriteSprite(items / "사과", 0xC02020, 16, 16);
  const fs::path book = dir / "data" / "sprite" / "book";
  WriteSprite(book / "책읽기", 0x6040A0, 22, 22);
  WriteSprite(book / "책갈피", 0xC04040, 18, 18);
  WriteSprite(book / "책왼쪽", 0x406080, 18, 18);
  WriteSprite(book / "책오른쪽", 0x406080, 18, 18);
  WriteSprite(book / "책닫기", 0x804040, 18, 18);
  std::string text = "%f4ecd8\r\nThe Sample Town\r\n\r\n";
  for (int i = 1; i <= 30; ++i)
    text += "Line " + std::to_string(i) + " of the town's short story, read page by page.\r\n";
  text += "^c03030The end.^000000\r\n";
  // The file is named by the book's item id, so kSampleBookId must stay equal to the id of the
  // book's row in SampleItems.
  WriteFile(dir / "data" / "book" / (std::to_string(kSampleBookId) + ".txt"), text);
  // The sound of a base level gained.
  WriteFile(dir / "data" / "wav" / "levelup.wav", ToneWav(1, 22050, 0.5, 990));
}
