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
constexpr int kNeckY = -40;

sw::Palette CharacterPalette(uint32_t hair) {
  sw::Palette p = sw::SamplePalette();
  p[kTunic] = kTunicColor;
  p[kOutline] = 0x202020;
  p[kSkin] = kSkinColor;
  p[kHair] = hair;
  return p;
}

struct Canvas {
  sw::PalImage image;
  Canvas(int w, int h)
      : image{static_cast<int16_t>(w), static_cast<int16_t>(h),
              std::vector<uint8_t>(static_cast<size_t>(w) * h, 0)} {}
  void Fill(int x, int y, int w, int h, uint8_t c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (i >= 0 && j >= 0 && i < image.width && j < image.height)
          image.pixels[static_cast<size_t>(j) * image.width + i] = c;
  }
};

// An act of eight actions of one motion each: the image's clips and one attach point.
std::string EightWays(int clipY, int attachY, bool headClips) {
  sw::Act act;
  act.actions.resize(kDirections);
  for (sw::Action& a : act.actions) {
    sw::Motion m;
    sw::Clip c;
    c.y = clipY;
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

std::string BodySpr() {
  Canvas body(20, 44);
  body.Fill(0, 0, 20, 44, kOutline);
  body.Fill(1, 1, 18, 30, kTunic);
  body.Fill(3, 31, 5, 12, kSkin);
  body.Fill(12, 31, 5, 12, kSkin);
  sw::Sprite s;
  s.palette = CharacterPalette(kHairColor);
  s.palImages = {body.image};
  return sw::WriteSpr(s);
}

// The body's centre sits 22 pixels above the anchor, its top at the neck.
std::string BodyAct() { return EightWays(-22, kNeckY - 4, false); }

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
std::string HeadAct() { return EightWays(0, 9, true); }

std::string HairPalette(int number) { return sw::WritePal(CharacterPalette(HairPaletteColor(number))); }

std::string FrameLayout(int bodyX, int bodyY, int headX, int headY) {
  namespace mw = mapwriter;
  mw::Imf imf;
  const std::vector<mw::ImfFrame> body = {{0, bodyX, bodyY}}, head = {{1, headX, headY}};
  imf.layers = {std::vector<std::vector<mw::ImfFrame>>(kDirections, body),
                std::vector<std::vector<mw::ImfFrame>>(kDirections, head)};
  return mw::WriteImf(imf);
}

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
      add("sprite\\", g_session.GetBodySprPath(job, sex, buf), BodySpr());
      add("imf\\", g_session.GetImfPath(job, 0, sex, buf), FrameLayout(0, 0, 0, 0));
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
