// Sample sprites, actions, palettes and the message-string table for the sample data folder.
#include "SampleText.h"

#include "CharacterArt.h"
#include "SpriteWriter.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;
namespace sw = spritewriter;

namespace {

void Save(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A figure of w x h: an outlined ellipse body (colour body) with two eyes and
// feet that swing with the step (0..3).
sw::PalImage Figure(int w, int h, uint8_t body, uint8_t outline, int step) {
  sw::PalImage img{static_cast<int16_t>(w), static_cast<int16_t>(h),
                   std::vector<uint8_t>(static_cast<size_t>(w * h), 0)};
  const double cx = (w - 1) / 2.0, cy = (h - 5) / 2.0, rx = w / 2.0 - 1, ry = (h - 4) / 2.0 - 1;
  auto at = [&](int x, int y) -> uint8_t& { return img.pixels[static_cast<size_t>(y * w + x)]; };
  for (int y = 0; y < h - 4; ++y)
    for (int x = 0; x < w; ++x) {
      const double d = (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry);
      if (d <= 1.0) at(x, y) = d > 0.7 ? outline : body;
    }
  at(w / 3, h / 3) = outline;
  at(w - 1 - w / 3, h / 3) = outline;
  const int swing = step % 2 == 0 ? 0 : (step == 1 ? 1 : -1);
  for (int y = h - 4; y < h; ++y) {
    at(w / 3 + swing, y) = outline;
    at(w - 1 - w / 3 - swing, y) = outline;
  }
  return img;
}

// A motion drawing one image centred on the anchor (stored with its size).
sw::Motion OneClip(int index, int y, const sw::PalImage& image) {
  sw::Motion m;
  sw::Clip c;
  c.index = index;
  c.y = y;
  c.width = image.width;
  c.height = image.height;
  m.clips = {c};
  return m;
}

}  // namespace

void WriteSampleSprites(const fs::path& dir) {
  // The characters of both sexes: the sample accounts' novices and the swordsmen of the town, dressed.
  for (const loginart::ArtFile& f : loginart::CharacterFiles({0, 1})) {
    std::string path = f.path;
    for (char& c : path)
      if (c == '\\') c = '/';
    Save(dir / "data" / path, f.bytes);
  }

  const fs::path sprite = dir / "data" / "sprite" / "sample";
  sw::Palette palette = sw::SamplePalette();
  palette[1] = 0x3060C0;  // tunic
  palette[2] = 0x202020;  // outline
  palette[3] = 0x40B040;  // slime
  palette[4] = 0x105010;

  // The hero: image 0 stands, images 1-3 walk; action 0 stands, action 1 walks.
  sw::Sprite hero;
  hero.palette = palette;
  for (int step = 0; step < 4; ++step) hero.palImages.push_back(Figure(16, 28, 1, 2, step));
  Save(sprite / "hero.spr", sw::WriteSpr(hero));
  sw::Act heroAct;
  heroAct.actions.resize(2);
  heroAct.actions[0].motions = {OneClip(0, 0, hero.palImages[0])};
  heroAct.actions[0].delay = 8.0f;
  for (int step = 1; step < 4; ++step)
    heroAct.actions[1].motions.push_back(OneClip(step, 0, hero.palImages[step]));
  heroAct.actions[1].motions.push_back(OneClip(2, 0, hero.palImages[2]));
  heroAct.actions[1].motions[0].eventId = 0;
  heroAct.actions[1].delay = 3.0f;
  heroAct.events = {"step"};
  Save(sprite / "hero.act", sw::WriteAct(heroAct));

  // The monster bounces; its last image is an RGBA shadow.
  sw::Sprite slime;
  slime.palette = palette;
  slime.palImages = {Figure(20, 16, 3, 4, 0), Figure(22, 14, 3, 4, 0), Figure(18, 18, 3, 4, 0)};
  sw::RgbaImage shadow{12, 4, std::vector<uint32_t>(48, 0x60000000)};
  slime.rgbaImages = {shadow};
  Save(sprite / "slime.spr", sw::WriteSpr(slime));
  sw::Act slimeAct;
  slimeAct.actions.resize(1);
  for (int i : {0, 1, 0, 2}) {
    sw::Motion m = OneClip(i, i == 2 ? -4 : 0, slime.palImages[static_cast<size_t>(i)]);
    sw::Clip s;
    s.index = 0;
    s.kind = 1;
    s.y = 8;
    s.width = shadow.width;
    s.height = shadow.height;
    m.clips.insert(m.clips.begin(), s);
    slimeAct.actions[0].motions.push_back(m);
  }
  slimeAct.actions[0].delay = 5.0f;
  Save(sprite / "slime.act", sw::WriteAct(slimeAct));

  sw::Palette blue = palette;
  blue[3] = 0x4060E0;
  blue[4] = 0x102060;
  Save(dir / "data" / "palette" / "sample" / "slime_blue.pal", sw::WritePal(blue));
}

void WriteSampleCursor(const fs::path& dir) {
  // An arrow whose tip is the hot spot: each clip is placed so the image's
  // top-left corner sits on the mouse position. Every cursor kind shows it.
  const int w = 12, h = 19;
  sw::PalImage arrow{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h), 0)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool inside = x <= y && x < w && y < 16 - x / 3;
      const bool edge = x == 0 || x == y || y == 15 - x / 3;
      if (inside || edge) arrow.pixels[static_cast<size_t>(y * w + x)] = edge ? 2 : 5;
    }
  sw::Palette palette = sw::SamplePalette();
  palette[2] = 0x101010;
  palette[5] = 0xF0F0F0;
  sw::Sprite cursor;
  cursor.palette = palette;
  cursor.palImages = {arrow};
  Save(dir / "data" / "sprite" / "cursors.spr", sw::WriteSpr(cursor));
  sw::Act act;
  act.actions.resize(10);
  for (sw::Action& a : act.actions) {
    sw::Motion m = OneClip(0, h / 2, arrow);
    m.clips[0].x = w / 2;
    a.motions = {m};
    a.delay = 4.0f;
  }
  Save(dir / "data" / "sprite" / "cursors.act", sw::WriteAct(act));
}

void WriteSampleMessageTable(const fs::path& dir) {
  const std::map<int, const char*> texts = {
      {0, "Do you agree?"},
      {2, "The connection to the server was lost."},
      {13, "Please enter a room title."},
      {14, "A forbidden word was found."},
      {15, "Please enter the password."},
      {17, "Do you want to quit?"},
      {18, "Please enter at least 4 characters. Without an account, press [Register] at the bottom left."},
      {19, "A deleted character cannot be restored. Delete this character?"},
      {21, "Please enter a name (at least 4 letters)."},
      {27, "Sound effects On"},
      {28, "Sound effects Off"},
      {29, "Frame skip On"},
      {30, "Frame skip Off"},
      {31, "Music On"},
      {32, "Music Off"},
      {49, "You cannot send the same line three times in a row."},
      {50, "Sending stopped: a forbidden word was found."},
      {85, "To everyone"},
      {89, "Private : "},
      {90, "Public : "},
      {102, "Friend"},
      {104, "Equipment"},
      {105, "Status"},
      {106, "Items"},
      {121, "Please wait."},
      {125, "Create room"},
      {130, "Chat room"},
      {153, "%s %d obtained"},
      {170, " is now equipped."},
      {171, " was taken off."},
      {174, "Tip of the day"},
      {176, "Show at start"},
      {183, "%s : %d"},
      {202, "Not enough SP."},
      {218, "Cancel"},
      {238, "Basic info"},
      {265, "Options"},
      {269, "Attack"},
      {270, "Defence"},
      {283, "Skills"},
      {284, "Skill points : %d"},
      {296, "^ff0000%d^000000 seconds until the character is deleted. Press Cancel to keep it."},
      {299, "Please enter your e-mail address."},
      {314, "Create account"},
      {407, "Name"},
      {581, "Nameless"},
      {588, "pcs"},
      {598, "Equipped"},
      {600, "Not equipped"},
      {661, "The chat room cannot be opened."},
      {676, "Unknown"},
      {696, "  %d obtained"},
      {699, "This item is damaged."},
      {785, "Battle mode On"},
      {786, "Battle mode Off"},
      {1041, "%s has logged in."},
      {1042, "%s has logged out."},
      {1053, "Prev"},
      {1054, "Next"},
      {1108, "One-click shop On"},
      {1109, "One-click shop Off"},
      {1174, "Close the mail window to open the cart."},
      {1536, "You need %d of [%s]."},
      {1547, "Battleground - [%s]"},
      {52, "You cannot carry that much weight."},
      {53, "You cannot take this item."},
      {54, "The purchase went through."},
      {56, "You are carrying too much."},
      {189, "Close the equipment window to drop items."},
      {220, "You cannot carry more kinds of items."},
      {223, "Remove the cart"},
      {237, "Cart items [Alt+W]"},
      {248, "Strength"},
      {249, "Agility"},
      {250, "Vitality"},
      {251, "Intelligence"},
      {252, "Dexterity"},
      {253, "Luck"},
      {254, "Attack"},
      {255, "Defence"},
      {256, "Hit"},
      {257, "Critical"},
      {258, "Guild"},
      {259, "Points a raise of the parameter costs"},
      {260, "Magic attack"},
      {261, "Magic defence"},
      {262, "Flee"},
      {263, "Attack speed"},
      {279, "You can carry at most 30000 of one item."},
      {306, "Over half your weight: you no longer recover by yourself."},
      {307, "Over 90% of your weight: you cannot attack or use skills."},
      {308, "Under half your weight: you recover by yourself again."},
      {309, "Under 90% of your weight: you can attack and use skills again."},
      {327, "%s Tibi obtained"},
      {372, "You cannot equip this."},
      {441, "Release the falcon"},
      {442, "Dismount"},
      {525, "Close your shop first."},
      {587, "You cannot open a shop and a chat room at once."},
      {657, "Take the ammunition off before you drop it."},
      {663, "You cannot use this while sitting."},
      {664, "Chat, skills and items are forbidden for %d more minutes."},
      {665, "Chat, skills and items are allowed again."},
      {690, "Open the item window to drop items."},
      {858, "Chat, skills and items are now forbidden."},
      {1226, "Open '%s'? An opened item can only be moved to storage; a rented one cannot be moved at all."},
      {1227, "There is no such NPC."},
      {1228, "The shop of paid items does not work now."},
      {1229, "You cannot buy while trading."},
      {1230, "The item information is wrong."},
      {1254, "Not enough cash."},
      {1255, " ^ff0000Expires: %s^000000"},
      {1256, "%s can be used for %d more minutes."},
      {1257, "%s is deleted in one minute."},
      {1258, "%s was deleted from the inventory."},
      {1260, "%m/%d %H:%M"},
      {1270, "%s can be used for %d more seconds."},
      {1294, "Read"},
      {1295, "Read aloud"},
      {1296, "Bookmark"},
      {1297, "Previous page"},
      {1298, "Next page"},
      {1299, "Close"},
      {1300, "%s was damaged."},
      {1301, "%s's %s damaged."},
      {1302, "weapon was"},
      {1303, "armour was"},
      {1328, "%s is now bound to you."},
      {1358, "Your equipment is hidden from others."},
      {1359, "Your equipment is shown to others."},
      {1361, "%s's equipment"},
      {1362, "Show equipment"},
      {1418, "You cannot carry more of this item."},
      {1463, "Dismount the dragon"},
      {1464, "Leave the gear"},
  };
  std::string table = "// Message strings by id, one text per id.\r\n";
  for (int id = 0; id < 1548; ++id) {
    auto it = texts.find(id);
    table += it == texts.end() ? "NO MSG" : it->second;
    table += "#\r\n";
  }
  Save(dir / "data" / "msgStringTable.txt", table);
}
