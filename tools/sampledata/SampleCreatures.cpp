// The sample zone's creatures: an NPC, a monster and a homunculus, each a round figure with every action.
#include "SampleText.h"
#include "SpriteWriter.h"

#include <fstream>

namespace fs = std::filesystem;
namespace sw = spritewriter;

namespace {

// A filled ellipse of the colour index with a dark rim, its bottom on the last row.
sw::PalImage Blob(int w, int h, uint8_t body) {
  sw::PalImage img{static_cast<int16_t>(w), static_cast<int16_t>(h),
                   std::vector<uint8_t>(static_cast<size_t>(w * h), 0)};
  const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, rx = w / 2.0, ry = h / 2.0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double d = (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry);
      if (d <= 1.0) img.pixels[static_cast<size_t>(y * w + x)] = d > 0.75 ? 2 : body;
    }
  return img;
}

sw::Motion Clip(int index, int height) {
  sw::Motion m;
  sw::Clip c;
  c.index = index;
  c.y = -height / 2;
  m.clips.push_back(c);
  return m;
}

// Images: 0 standing, 1 squashed (walking, hurt), 2 stretched (attacking), 3 lying.
// Actions in groups of eight directions: 0 stand, 8 walk, 16 attack (the hit on its
// second frame), 24 hurt, 32 dead, then 40 to 64 as standing poses.
void WriteCreature(const fs::path& stem, int w, int h, uint32_t rgb) {
  sw::Sprite spr;
  spr.palette = sw::SamplePalette();
  spr.palette[1] = rgb;
  spr.palette[2] = 0x202020;
  spr.palImages = {Blob(w, h, 1), Blob(w + 4, h - 4, 1), Blob(w - 2, h + 6, 1), Blob(h, w / 2 + 2, 1)};
  const int heights[4] = {h, h - 4, h + 6, w / 2 + 2};
  sw::Act act;
  act.events = {"atk"};
  const int frames[9][3] = {{0, 0, -1},  {0, 1, -1},  {0, 2, 0},   {1, -1, -1}, {1, 3, -1},
                            {0, -1, -1}, {0, -1, -1}, {0, -1, -1}, {0, -1, -1}};
  for (int group = 0; group < 9; ++group) {
    sw::Action action;
    action.delay = group == 1 ? 3.0f : 4.0f;
    for (int f = 0; f < 3 && frames[group][f] >= 0; ++f) {
      sw::Motion m = Clip(frames[group][f], heights[frames[group][f]]);
      if (group == 2 && f == 1) m.eventId = 0;
      action.motions.push_back(m);
    }
    for (int dir = 0; dir < 8; ++dir) act.actions.push_back(action);
  }
  fs::create_directories(stem.parent_path());
  std::ofstream(stem.string() + ".spr", std::ios::binary) << sw::WriteSpr(spr);
  std::ofstream(stem.string() + ".act", std::ios::binary) << sw::WriteAct(act);
}

}  // namespace

void WriteSampleCreatures(const fs::path& dir) {
  const fs::path sprite = dir / "data" / "sprite";
  WriteCreature(sprite / "NPC" / "1_M_INNKEEPER", 16, 30, 0xC08030);  // job 53
  WriteCreature(sprite / "몬스터" / "Bigasa", 22, 18, 0xD04070);      // job 1002
  WriteCreature(sprite / "homun" / "BUP", 14, 16, 0x40A0E0);          // job 6001
  WriteCreature(sprite / "NPC" / "1_ETC_01", 10, 10, 0x60C0FF);       // job 45, the warp portals
}
