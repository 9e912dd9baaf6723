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
  heroAct.actions[0].motions = {sw::ImageMotion(0, hero.palImages[0])};
  heroAct.actions[0].delay = 8.0f;
  for (int step = 1; step < 4; ++step)
    heroAct.actions[1].motions.push_back(sw::ImageMotion(step, hero.palImages[step]));
  heroAct.actions[1].motions.push_back(sw::ImageMotion(2, hero.palImages[2]));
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
    sw::Motion m = sw::ImageMotion(i, slime.palImages[static_cast<size_t>(i)], i == 2 ? -4 : 0);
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
    sw::Motion m = sw::ImageMotion(0, arrow, h / 2);
    m.clips[0].x = w / 2;
    a.motions = {m};
    a.delay = 4.0f;
  }
  Save(dir / "data" / "sprite" / "cursors.act", sw::WriteAct(act));
}

void WriteSampleMessageTable(const fs::path& dir) {
  const std::map<int, const char*>& texts = SampleMessageTexts();
  std::string table = "// Message strings by id, one text per id.\r\n";
  for (int id = 0; id < 1548; ++id) {
    auto it = texts.find(id);
    table += it == texts.end() ? "NO MSG" : it->second;
    table += "#\r\n";
  }
  Save(dir / "data" / "msgStringTable.txt", table);
}
