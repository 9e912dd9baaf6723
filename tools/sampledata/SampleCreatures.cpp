// The sample zone's creatures: the innkeeper, a pink blob monster and the winged homunculus, each a small
// figure of its own in every pose and direction the actor code asks for.
#include "SampleText.h"
#include "SpriteWriter.h"

#include <fstream>

namespace fs = std::filesystem;
namespace sw = spritewriter;

namespace {

// Palette indexes every creature uses; the colours differ per creature.
constexpr uint8_t kMain = 1, kOutline = 2, kSecond = 3, kEyeWhite = 4, kDark = 5, kSkin = 6, kHair = 7,
                  kAccent = 8;

enum class Pose { Stand, StepA, StepB, Attack, Hurt, Dead };
// Front shows the face, Side the face turned left (mirrored for the right), Back no face.
enum class View { Front, Side, Back };

using Draw = sw::PalCanvas (*)(Pose, View);

// Eyes of a face centred at cx on row y, looking to the side in the side view; closed when hurt.
void Eyes(sw::PalCanvas& c, int cx, int y, int apart, View view, Pose pose, bool big) {
  if (view == View::Back) return;
  const int shift = view == View::Side ? -2 : 0;
  for (int side : {-1, 1}) {
    const int x = cx + side * apart + shift;
    if (pose == Pose::Hurt || pose == Pose::Dead) {
      c.Fill(x - 1, y, 3, 1, kDark);
    } else if (big) {
      c.Fill(x - 1, y - 1, 3, 3, kEyeWhite);
      c.Set(x + (view == View::Side ? -1 : 0), y, kDark);
    } else {
      c.Set(x, y, kDark);
    }
  }
}

// The innkeeper: hair, a face, a tunic with a white apron, arms and legs that step.
sw::PalCanvas Innkeeper(Pose pose, View view) {
  if (pose == Pose::Dead) {
    sw::PalCanvas c(34, 12);
    c.Fill(0, 2, 10, 9, kSkin), c.Fill(0, 2, 3, 9, kHair);
    c.Fill(10, 1, 14, 10, kMain), c.Fill(12, 3, 10, 6, kSecond);
    c.Fill(24, 2, 10, 3, kDark), c.Fill(24, 7, 10, 3, kDark);
    return c;
  }
  sw::PalCanvas c(18, 34);
  const int lift = pose == Pose::Hurt ? 1 : 0;
  c.Ellipse(4, 0 + lift, 10, 11, kSkin, kOutline);
  c.Fill(4, lift, 10, view == View::Back ? 8 : 3, kHair);
  Eyes(c, 9, 5 + lift, 2, view, pose, false);
  if (view == View::Front && pose != Pose::Hurt) c.Fill(8, 8 + lift, 2, 1, kAccent);
  c.Fill(3, 11, 12, 14, kOutline);
  c.Fill(4, 12, 10, 12, kMain);
  if (view != View::Back) c.Fill(6, 13, 6, 11, kSecond);
  const int armUp = pose == Pose::Attack ? 7 : 0;
  c.Fill(1, 12, 2, 9, kMain), c.Fill(1, 20, 2, 2, kSkin);
  c.Fill(15, 12 - armUp, 2, 9, kMain), c.Fill(15, 20 - armUp, 2, 2, kSkin);
  const int swing = pose == Pose::StepA ? 1 : pose == Pose::StepB ? -1 : 0;
  c.Fill(5 + swing, 25, 3, 7, kDark), c.Fill(10 - swing, 25, 3, 7, kDark);
  c.Fill(4 + swing, 32 - (swing > 0), 4, 2, kOutline), c.Fill(10 - swing, 32 - (swing < 0), 4, 2, kOutline);
  return c;
}

// The pink blob: a round body with big eyes, a mouth and two small feet.
sw::PalCanvas Blob(Pose pose, View view) {
  if (pose == Pose::Dead) {
    sw::PalCanvas c(30, 10);
    c.Ellipse(0, 0, 30, 10, kMain, kOutline);
    Eyes(c, 15, 4, 4, View::Front, pose, false);
    return c;
  }
  const int w = pose == Pose::StepA ? 28 : pose == Pose::Attack ? 22 : 24;
  const int h = pose == Pose::StepA ? 18 : pose == Pose::Attack ? 26 : 22;
  sw::PalCanvas c(w, h + 3);
  c.Ellipse(0, 0, w, h, kMain, kOutline);
  c.Ellipse(w / 4, h / 2, w / 2, h / 3, kSecond);
  Eyes(c, w / 2, h / 3, w / 6 + 1, view, pose, true);
  if (view != View::Back) {
    const int mouth = pose == Pose::Attack ? 3 : 1;
    c.Fill(w / 2 - 2 + (view == View::Side ? -2 : 0), h / 2 + 2, 4, mouth, kDark);
  }
  const int swing = pose == Pose::StepB ? 1 : 0;
  c.Fill(w / 4 - swing, h - 1, 4, 3, kOutline), c.Fill(w - w / 4 - 4 + swing, h - 1, 4, 3, kOutline);
  return c;
}

// The homunculus: a small round creature with two wings that beat as it moves.
sw::PalCanvas Winged(Pose pose, View view) {
  if (pose == Pose::Dead) {
    sw::PalCanvas c(24, 10);
    c.Ellipse(4, 1, 16, 9, kMain, kOutline);
    c.Fill(0, 6, 5, 3, kSecond), c.Fill(19, 6, 5, 3, kSecond);
    return c;
  }
  sw::PalCanvas c(24, 22);
  const int lean = pose == Pose::Attack ? 2 : 0;
  const int wingUp = pose == Pose::StepA ? 4 : pose == Pose::StepB ? -2 : 0;
  for (int i = 0; i < 6; ++i) {
    c.Fill(i, 6 - wingUp + i / 2, 1, 8 - i, kSecond);
    c.Fill(23 - i, 6 - wingUp + i / 2, 1, 8 - i, kSecond);
  }
  c.Ellipse(5 + lean, 3, 14, 15, kMain, kOutline);
  c.Fill(10 + lean, 0, 4, 4, kAccent);
  Eyes(c, 12 + lean, 8, 3, view, pose, true);
  c.Fill(8, 18, 3, 3, kOutline), c.Fill(13, 18, 3, 3, kOutline);
  return c;
}

// The warp portal's figure: a ring of light on the ground, the same in every pose.
sw::PalCanvas Portal(Pose, View) {
  sw::PalCanvas c(28, 12);
  c.Ellipse(0, 0, 28, 12, kSecond, kMain);
  c.Ellipse(6, 3, 16, 6, kEyeWhite);
  return c;
}

// The sprite and actions of a creature: images by pose and view, and actions in groups of eight
// directions: 0 stand, 8 walk, 16 attack (the hit on its second frame), 24 hurt, 32 dead, then 40 to 64 as
// standing poses. Directions 3 to 5 show the back, 2 and 6 the side (6 mirrored), the rest the front.
void WriteCreature(const fs::path& stem, Draw draw, const sw::Palette& palette) {
  sw::Sprite spr;
  spr.palette = palette;
  const Pose poses[] = {Pose::Stand, Pose::StepA, Pose::StepB, Pose::Attack, Pose::Hurt, Pose::Dead};
  const View views[] = {View::Front, View::Side, View::Back};
  for (Pose p : poses)
    for (View v : views) spr.palImages.push_back(draw(p, v).image);
  auto clip = [&](Pose pose, int dir) {
    const int view = dir == 2 || dir == 6 ? 1 : dir >= 3 && dir <= 5 ? 2 : 0;
    const int index = static_cast<int>(pose) * 3 + view;
    const sw::PalImage& img = spr.palImages[static_cast<size_t>(index)];
    sw::Motion m = sw::ImageMotion(index, img, -img.height / 2);
    m.clips[0].mirror = dir == 6 ? 1 : 0;
    return m;
  };
  const std::vector<std::vector<Pose>> groups = {{Pose::Stand},
                                                 {Pose::StepA, Pose::Stand, Pose::StepB, Pose::Stand},
                                                 {Pose::Stand, Pose::Attack, Pose::Stand},
                                                 {Pose::Hurt},
                                                 {Pose::Hurt, Pose::Dead},
                                                 {Pose::Stand},
                                                 {Pose::Stand},
                                                 {Pose::Stand},
                                                 {Pose::Stand}};
  sw::Act act;
  act.events = {"atk"};
  for (size_t group = 0; group < groups.size(); ++group)
    for (int dir = 0; dir < 8; ++dir) {
      sw::Action action;
      action.delay = group == 1 ? 3.0f : 4.0f;
      for (size_t f = 0; f < groups[group].size(); ++f) {
        sw::Motion m = clip(groups[group][f], dir);
        if (group == 2 && f == 1) m.eventId = 0;
        action.motions.push_back(m);
      }
      act.actions.push_back(action);
    }
  fs::create_directories(stem.parent_path());
  std::ofstream(stem.string() + ".spr", std::ios::binary) << sw::WriteSpr(spr);
  std::ofstream(stem.string() + ".act", std::ios::binary) << sw::WriteAct(act);
}

sw::Palette CreaturePalette(uint32_t main, uint32_t second, uint32_t accent) {
  sw::Palette p = sw::SamplePalette();
  p[kMain] = main;
  p[kOutline] = 0x202020;
  p[kSecond] = second;
  p[kEyeWhite] = 0xF8F8F8;
  p[kDark] = 0x101010;
  p[kSkin] = 0xF0C8A0;
  p[kHair] = 0x603010;
  p[kAccent] = accent;
  return p;
}

}  // namespace

void WriteSampleCreatures(const fs::path& dir) {
  const fs::path sprite = dir / "data" / "sprite";
  // The names the job tables give jobs 53, 1002 and 6001.
  WriteCreature(sprite / "NPC" / "1_M_INNKEEPER", Innkeeper, CreaturePalette(0xA06030, 0xF0F0E8, 0xC04040));
  WriteCreature(sprite / "몬스터" / "Bigasa", Blob, CreaturePalette(0xE060A0, 0xF8B0D0, 0x802040));
  WriteCreature(sprite / "homun" / "BUP", Winged, CreaturePalette(0x4090E0, 0xB0E0FF, 0xF0D040));
  // Job 45, the warp portals.
  WriteCreature(sprite / "NPC" / "1_ETC_01", Portal, CreaturePalette(0x60C0FF, 0x2060C0, 0xFFFFFF));
}
