// Sample character sprites for the login windows: a body and a head in eight directions, hair palettes and
// a frame layout, for the sample data and the tests.
#include "CharacterArt.h"

#include "MapWriter.h"
#include "SpriteWriter.h"
#include "platform/CodePage.h"
#include "session/Session.h"

#include <set>

namespace loginart {

namespace sw = spritewriter;

namespace {

constexpr int kDirections = 8;
constexpr uint8_t kTunic = 1, kOutline = 2, kSkin = 5, kHair = 6;
constexpr uint8_t kUpper = 7, kMiddle = 8, kLower = 9, kBlade = 10, kGuard = 11, kGlow = 12, kShield = 13;
constexpr int kNeckY = -40;

sw::Palette CharacterPalette(uint32_t hair, uint32_t tunic = kTunicColor) {
  sw::Palette p = sw::SamplePalette();
  p[kTunic] = tunic;
  p[kOutline] = 0x202020;
  p[kSkin] = kSkinColor;
  p[kHair] = hair;
  p[kUpper] = kUpperHeadgearColor;
  p[kMiddle] = kMiddleHeadgearColor;
  p[kLower] = kLowerHeadgearColor;
  p[kBlade] = kBladeColor;
  p[kGuard] = kGuardColor;
  p[kGlow] = kGlowColor;
  p[kShield] = kShieldColor;
  return p;
}

using Canvas = sw::PalCanvas;

// An act of every action kind in eight directions, one motion each: the image's clip and one attach
// point. A mirrored clip turns to the other side in directions 5 to 7.
// The clip stores the image's size, so its offsets are the image centre's.
std::string EightWays(int w, int h, int clipY, int attachY, bool headClips, int clipX = 0,
                      bool mirrored = false) {
  sw::Act act;
  act.actions.resize(kActionCount);
  for (size_t i = 0; i < act.actions.size(); ++i) {
    sw::Action& a = act.actions[i];
    sw::Motion m;
    sw::Clip c;
    c.x = clipX;
    c.y = clipY;
    c.width = w;
    c.height = h;
    if (mirrored && i % kDirections >= 5) {
      c.x = -clipX;
      c.mirror = 1;
    }
    if (headClips) {
      // The head's picture is clip 1; clip 0 is an empty placeholder.
      sw::Clip none;
      none.index = -1;
      m.clips = {none, c};
    } else {
      m.clips = {c};
    }
    m.attachPoints = {{0, attachY, 0}};
    a.motions = {m};
  }
  return sw::WriteAct(act);
}

}  // namespace

uint32_t HairPaletteColor(int number) {
  static const uint32_t kColors[9] = {kHairColor, 0xE0C040, 0xC03020, 0x8040C0, 0x303030,
                                      0x40A040,   0x4080E0, 0xE0E0E0, 0xE080A0};
  return kColors[number >= 0 && number <= 8 ? number : 0];
}

uint32_t JobTunicColor(int job) {
  if (job == 0) return kTunicColor;
  if (job == 1) return 0x902020;
  return 0x206020 + static_cast<uint32_t>(job % 8) * 0x100010;
}

uint32_t ClothesPaletteColor(int number) {
  static const uint32_t kColors[5] = {kTunicColor, 0x208060, 0x806020, 0x602080, 0x808080};
  return kColors[number >= 0 && number <= 4 ? number : 0];
}

std::string BodySpr(int job, int sex) {
  Canvas body(20, 44);
  body.Fill(0, 0, 20, 44, kOutline);
  body.Fill(1, 1, 18, 30, kTunic);
  body.Fill(3, 31, 5, 12, kSkin);
  body.Fill(12, 31, 5, 12, kSkin);
  if (sex == 0) body.Fill(8, 31, 4, 6, kTunic);
  sw::Sprite s;
  s.palette = CharacterPalette(kHairColor, JobTunicColor(job));
  s.palImages = {body.image};
  return sw::WriteSpr(s);
}

// The body's centre sits 22 pixels above the anchor, its top at the neck.
std::string BodyAct() { return EightWays(20, 44, -22, kNeckY - 4, false); }

std::string HeadSpr(int hairStyle) {
  Canvas head(18, 18);
  head.Fill(0, 0, 18, 18, kOutline);
  head.Fill(1, 1, 16, 16, kSkin);
  head.Fill(1, 1, 16, 5, kHair);
  head.Fill(1, 6, 1 + (hairStyle % 8), 3, kHair);
  sw::Sprite s;
  s.palette = CharacterPalette(kHairColor);
  s.palImages = {head.image};
  return sw::WriteSpr(s);
}

// The head's centre is 9 pixels above its chin, which hangs at the body's neck.
std::string HeadAct() { return EightWays(18, 18, 0, 9, true); }

std::string HairPalette(int number) { return sw::WritePal(CharacterPalette(HairPaletteColor(number))); }

std::string FrameLayout(int bodyX, int bodyY, int headX, int headY) {
  namespace mw = mapwriter;
  mw::Imf imf;
  const std::vector<mw::ImfFrame> body = {{0, bodyX, bodyY}}, head = {{1, headX, headY}};
  imf.layers = {std::vector<std::vector<mw::ImfFrame>>(kActionCount, body),
                std::vector<std::vector<mw::ImfFrame>>(kActionCount, head)};
  return mw::WriteImf(imf);
}

namespace {

std::string SolidSpr(int w, int h, uint8_t index) {
  Canvas c(w, h);
  c.Fill(0, 0, w, h, index);
  sw::Sprite s;
  s.palette = CharacterPalette(kHairColor);
  s.palImages = {c.image};
  return sw::WriteSpr(s);
}

// Headgear of layer 2 (lower), 3 (upper) or 4 (middle): size and centre from the head's centre. The
// middle one overlaps both others, so the drawing order shows where they meet.
struct HeadgearShape {
  int w, h, y;
  uint8_t index;
};
HeadgearShape HeadgearOf(int layer) {
  if (layer == 3) return {14, 6, -6, kUpper};
  if (layer == 4) return {16, 6, -2, kMiddle};
  return {8, 6, 2, kLower};
}

}  // namespace

std::string HeadgearSpr(int layer) {
  const HeadgearShape g = HeadgearOf(layer);
  return SolidSpr(g.w, g.h, g.index);
}

// The head's attach point, so a headgear sits where the head is drawn.
std::string HeadgearAct(int layer) {
  const HeadgearShape g = HeadgearOf(layer);
  return EightWays(g.w, g.h, g.y, 9, false);
}

std::string WeaponSpr() {
  Canvas blade(8, 30);
  blade.Fill(0, 0, 4, 30, kBlade);
  blade.Fill(0, 20, 8, 3, kGuard);
  sw::Sprite s;
  s.palette = CharacterPalette(kHairColor);
  s.palImages = {blade.image};
  return sw::WriteSpr(s);
}

std::string WeaponAct() { return EightWays(8, 30, -20, 0, false, 14, true); }
std::string GlowSpr() { return SolidSpr(2, 20, kGlow); }
std::string GlowAct() { return EightWays(2, 20, -22, 0, false, 19, true); }
std::string ShieldSpr() { return SolidSpr(12, 16, kShield); }
std::string ShieldAct() { return EightWays(12, 16, -24, 0, false, -8, true); }

std::string ClothesPalette(int job, int number) {
  (void)job;
  return sw::WritePal(CharacterPalette(kHairColor, ClothesPaletteColor(number)));
}

namespace {

// The sample equipment of a job and sex at the names the look rules give them.
template <class Add>
void AddEquipment(int job, int sex, Add& add) {
  char buf[160];
  const std::string stem =
      std::string(plat::Cp949("인간족\\")) + g_session.GetWeaponJobPath(job) + g_session.m_sexSuffixes[sex];
  for (int kind : kSampleWeaponKinds) {
    const std::string weapon = stem + g_session.m_weaponNames[static_cast<size_t>(kind)];
    add("sprite\\", (weapon + ".act").c_str(), WeaponAct());
    add("sprite\\", (weapon + ".spr").c_str(), WeaponSpr());
    const std::string glow = weapon + plat::Cp949("_검광");
    add("sprite\\", (glow + ".act").c_str(), GlowAct());
    add("sprite\\", (glow + ".spr").c_str(), GlowSpr());
  }
  add("sprite\\", g_session.GetShieldActPath(job, sex, kSampleShieldKind, buf, sizeof buf), ShieldAct());
  add("sprite\\", g_session.GetShieldSprPath(job, sex, kSampleShieldKind, buf, sizeof buf), ShieldSpr());
  const std::pair<int, int> headgears[] = {
      {2, kSampleLowerHeadgear}, {3, kSampleUpperHeadgear}, {4, kSampleMiddleHeadgear}};
  for (const auto& [layer, id] : headgears) {
    int32_t hair = 0;
    add("sprite\\", g_session.GetAccessoryActPath(job, hair, sex, id, buf, sizeof buf), HeadgearAct(layer));
    add("sprite\\", g_session.GetAccessorySprPath(job, hair, sex, id, buf, sizeof buf), HeadgearSpr(layer));
  }
}

}  // namespace

std::vector<ArtFile> CharacterFiles(const std::vector<int>& jobs) {
  std::vector<ArtFile> files;
  std::set<std::string> written;
  auto add = [&](const char* folder, const char* cp949Path, std::string bytes) {
    std::string path = folder + plat::ToUtf8(cp949Path, 949);
    if (!cp949Path[0] || !written.insert(path).second) return;
    files.push_back({path, std::move(bytes)});
  };
  g_session.BuildNameTables();
  char buf[CSession::kLookPathSize];
  for (int job : jobs)
    for (int sex = 0; sex <= 1; ++sex) {
      add("sprite\\", g_session.GetBodyActPath(job, sex, buf), BodyAct());
      add("sprite\\", g_session.GetBodySprPath(job, sex, buf), BodySpr(job, sex));
      add("imf\\", g_session.GetImfPath(job, 0, sex, buf), FrameLayout(0, 0, 0, 0));
      for (int number = 1; number <= 4; ++number)
        add("palette\\", g_session.GetBodyPalettePath(job, sex, number, buf), ClothesPalette(job, number));
      AddEquipment(job, sex, add);
      for (int hair = 0; hair <= 27; ++hair) {
        int32_t style = hair;
        add("sprite\\", g_session.GetHeadActPath(job, style, sex, buf), HeadAct());
        add("sprite\\", g_session.GetHeadSprPath(job, style, sex, buf), HeadSpr(style));
        for (int number = 1; number <= 8; ++number)
          add("palette\\", g_session.GetHeadPalettePath(style, job, sex, number, buf), HairPalette(number));
      }
    }
  return files;
}

}  // namespace loginart
