// Sample pieces of the zone's look and sound: the actors' shadow, the damage digits, the PvP rank's font, the
// time attack's banner, the water frames, the items' pictures, the loading picture, the innkeeper's portrait
// and the hit sounds.
#include "Canvas.h"
#include "LoginArt.h"
#include "SampleData.h"
#include "SpriteWriter.h"
#include "platform/Jpeg.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace sw = spritewriter;

namespace {

// A JPEG of 0xRRGGBB pixels, top row first.
std::string Jpeg(int w, int h, const std::vector<uint32_t>& rgb) {
  std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < rgb.size() && i * 3 + 2 < bgr.size(); ++i) {
    bgr[i * 3] = static_cast<uint8_t>(rgb[i] & 255);
    bgr[i * 3 + 1] = static_cast<uint8_t>((rgb[i] >> 8) & 255);
    bgr[i * 3 + 2] = static_cast<uint8_t>((rgb[i] >> 16) & 255);
  }
  std::vector<uint8_t> out;
  if (!plat::EncodeJpeg(w, h, bgr.data(), w * 3, &out, 90)) return {};
  return std::string(out.begin(), out.end());
}

void WriteSprite(const fs::path& stem, const sw::Sprite& spr, const sw::Act& act) {
  WriteFile(stem.string() + ".spr", sw::WriteSpr(spr));
  WriteFile(stem.string() + ".act", sw::WriteAct(act));
}

// The shadow under every actor: a dark ellipse the drawing makes half see-through.
void WriteShadow(const fs::path& sprite) {
  sw::Sprite spr;
  spr.palette = sw::SamplePalette();
  spr.palette[1] = 0x000000;
  sw::PalCanvas oval(24, 10);
  oval.Ellipse(0, 0, 24, 10, 1);
  spr.palImages = {oval.image};
  sw::Act act;
  act.actions.resize(1);
  act.actions[0].motions = {sw::ImageMotion(0, oval.image, 0)};
  act.actions[0].motions[0].clips[0].color[3] = 128;
  WriteSprite(sprite / "shadow", spr, act);
}

// The digits that rise over a hit actor: frame n of action 0 shows the digit n, white with a dark rim so
// that the drawing can tint them.
void WriteDigits(const fs::path& sprite) {
  sw::Sprite spr;
  spr.palette = sw::SamplePalette();
  spr.palette[1] = 0xFFFFFF;
  spr.palette[2] = 0x202020;
  sw::Act act;
  act.actions.resize(1);
  act.actions[0].delay = 4.0f;
  for (char d = '0'; d <= '9'; ++d) {
    // The 3 x 5 caption letter at twice its size, with a one-pixel rim.
    sw::PalCanvas c(10, 14);
    const uint8_t* rows = loginart::Glyph(d);
    for (int pass = 0; pass < 2; ++pass)
      for (int r = 0; r < 5; ++r)
        for (int b = 0; b < 3; ++b)
          if (rows && rows[r] & (4 >> b)) {
            if (pass == 0)
              c.Fill(b * 2 + 1 - 1, r * 2 + 2 - 1, 4, 4, 2);
            else
              c.Fill(b * 2 + 1, r * 2 + 2, 2, 2, 1);
          }
    act.actions[0].motions.push_back(sw::ImageMotion(static_cast<int>(d - '0'), c.image, 0));
    spr.palImages.push_back(c.image);
  }
  WriteSprite(sprite / "이팩트" / "숫자", spr, act);
}

// The on-screen clock's font: action n shows the digit n (0 to 9), action 10 the separator, in yellow.
void WriteTimeFont(const fs::path& sprite) {
  sw::Sprite spr;
  spr.palette = sw::SamplePalette();
  spr.palette[1] = 0xFFE040;
  sw::Act act;
  act.actions.resize(11);
  for (int n = 0; n <= 10; ++n) {
    sw::PalCanvas c(18, 30);
    if (n == 10) {
      c.Fill(7, 8, 4, 4, 1);
      c.Fill(7, 18, 4, 4, 1);
    } else if (const uint8_t* rows = loginart::Glyph(static_cast<char>('0' + n))) {
      for (int r = 0; r < 5; ++r)
        for (int b = 0; b < 3; ++b)
          if (rows[r] & (4 >> b)) c.Fill(b * 5 + 2, r * 5 + 2, 5, 5, 1);
    }
    act.actions[static_cast<size_t>(n)].motions = {sw::ImageMotion(n, c.image, 0)};
    spr.palImages.push_back(c.image);
  }
  WriteSprite(sprite / "이팩트" / "TimeFont", spr, act);
}

// A caption letter (3 x 5) at a scale into the canvas, its top left at (x, y).
void DrawGlyph(sw::PalCanvas& c, char ch, int x, int y, int scale, uint8_t index) {
  const uint8_t* rows = loginart::Glyph(ch);
  if (!rows) return;
  for (int r = 0; r < 5; ++r)
    for (int b = 0; b < 3; ++b)
      if (rows[r] & (4 >> b)) c.Fill(x + b * scale, y + r * scale, scale, scale, index);
}

// The PvP rank's font: action n shows the digit n (0 to 9), action 10 the slash between the player's rank and
// the number of players; white on a dark red plate, 20 x 26, so that the rank reads over any ground.
void WriteRankFont(const fs::path& sprite) {
  sw::Sprite spr;
  spr.palette = sw::SamplePalette();
  spr.palette[1] = 0xFFFFFF;
  spr.palette[2] = 0x801818;
  sw::Act act;
  act.actions.resize(11);
  for (int n = 0; n <= 10; ++n) {
    sw::PalCanvas c(20, 26);
    c.Fill(0, 0, 20, 26, 2);
    DrawGlyph(c, n == 10 ? '/' : static_cast<char>('0' + n), 4, 3, 4, 1);
    act.actions[static_cast<size_t>(n)].motions = {sw::ImageMotion(n, c.image, 0)};
    spr.palImages.push_back(c.image);
  }
  WriteSprite(sprite / "이팩트" / "RankFont", spr, act);
}

// The time attack's banner, shown when the player becomes first: "TIME ATTACK" on a dark band, its letters
// flashing gold and white over the eight frames of action 0. The drawing places the banner's centre half its
// width left of the screen's middle, so each clip sits half the width to the right.
void WriteTimeAttack(const fs::path& sprite) {
  constexpr const char* kText = "TIME ATTACK";
  constexpr int kScale = 4, kPad = 8, kFrames = 8;
  const int textWidth = static_cast<int>(std::char_traits<char>::length(kText)) * 4 * kScale - kScale;
  const int w = textWidth + 2 * kPad, h = 5 * kScale + 2 * kPad;
  sw::Sprite spr;
  spr.palette = sw::SamplePalette();
  spr.palette[1] = 0x202040;
  spr.palette[2] = 0xFFC830;
  spr.palette[3] = 0xFFFFFF;
  sw::Act act;
  act.actions.resize(1);
  act.actions[0].delay = 1.0f;
  for (int f = 0; f < kFrames; ++f) {
    sw::PalCanvas c(w, h);
    c.Fill(0, 0, w, h, 1);
    const uint8_t letters = static_cast<uint8_t>(f % 2 == 0 ? 2 : 3);
    for (int i = 0; kText[i]; ++i) DrawGlyph(c, kText[i], kPad + i * 4 * kScale, kPad, kScale, letters);
    sw::Motion m = sw::ImageMotion(f, c.image, 0);
    m.clips[0].x = w / 2;
    act.actions[0].motions.push_back(m);
    spr.palImages.push_back(c.image);
  }
  WriteSprite(sprite / "이팩트" / "TimeAttack", spr, act);
}

// The five cart looks: a wooden box on two wheels, its colour by look, one action per direction so that a
// cart behind its owner turns with him; the look choice shows action 0.
void WriteCarts(const fs::path& sprite) {
  const uint32_t woods[5] = {0x8B5A2B, 0xA0522D, 0x6B8E23, 0x4682B4, 0x8B008B};
  for (int look = 0; look < 5; ++look) {
    sw::Sprite spr;
    spr.palette = sw::SamplePalette();
    spr.palette[1] = woods[look];
    spr.palette[2] = 0x303030;
    sw::PalCanvas cart(32, 24);
    cart.Fill(0, 2, 32, 14, 1);
    cart.Ellipse(4, 14, 10, 10, 2);
    cart.Ellipse(18, 14, 10, 10, 2);
    spr.palImages = {cart.image};
    sw::Act act;
    act.actions.resize(8);
    for (auto& action : act.actions) action.motions = {sw::ImageMotion(0, cart.image, 0)};
    WriteSprite(sprite / "이팩트" / (look == 0 ? std::string("손수레") : "손수레" + std::to_string(look)),
                spr, act);
  }
}

// The capture slot machine: a cabinet with three windows; action 0 waits on one picture, action 1 spins
// through eight, the fourth (frame 3, missed) showing three red windows and the eighth (frame 7, caught)
// three green ones.
void WriteSlotMachine(const fs::path& sprite) {
  sw::Sprite spr;
  spr.palette = sw::SamplePalette();
  spr.palette[1] = 0xB08040;  // cabinet
  spr.palette[2] = 0xF0F0E0;  // a window between pictures
  spr.palette[3] = 0xD03030;  // missed
  spr.palette[4] = 0x30C040;  // caught
  spr.palette[5] = 0x4060D0;  // spinning
  auto frame = [](uint8_t a, uint8_t b, uint8_t c) {
    sw::PalCanvas cabinet(120, 90);
    cabinet.Fill(0, 0, 120, 90, 1);
    const uint8_t windows[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) cabinet.Fill(10 + 36 * i, 25, 28, 40, windows[i]);
    return cabinet.image;
  };
  spr.palImages.push_back(frame(2, 2, 2));
  for (int f = 0; f < 8; ++f) {
    if (f == 3)
      spr.palImages.push_back(frame(3, 3, 3));
    else if (f == 7)
      spr.palImages.push_back(frame(4, 4, 4));
    else
      spr.palImages.push_back(
          frame(static_cast<uint8_t>(f % 2 ? 5 : 2), 5, static_cast<uint8_t>(f % 2 ? 2 : 5)));
  }
  sw::Act act;
  act.actions.resize(2);
  act.actions[0].motions = {sw::ImageMotion(0, spr.palImages[0])};
  for (int f = 0; f < 8; ++f)
    act.actions[1].motions.push_back(sw::ImageMotion(1 + f, spr.palImages[1 + size_t(f)]));
  WriteSprite(sprite / "SlotMachine", spr, act);
}

// The 32 frames of water type 0 that the town's pool shows: ripples that travel across 64 x 64 tiles.
void WriteWater(const fs::path& texture) {
  const int n = 64;
  for (int frame = 0; frame < 32; ++frame) {
    std::vector<uint32_t> rgb(static_cast<size_t>(n) * n);
    const double phase = frame * 2.0 * 3.14159265358979 / 32.0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const double wave = std::sin(x * 0.196 + phase) + std::sin((x + y) * 0.098 - phase * 2.0) +
                            0.5 * std::sin(y * 0.294 + phase);
        const int v = static_cast<int>(wave * 14.0);
        const int r = 40 + v / 2, g = 110 + v, b = 200 + v;
        auto clamp = [](int c) { return static_cast<uint32_t>(c < 0 ? 0 : c > 255 ? 255 : c); };
        rgb[static_cast<size_t>(y) * n + x] = clamp(r) << 16 | clamp(g) << 8 | clamp(b);
      }
    char name[32];
    std::snprintf(name, sizeof name, "water0%02d.jpg", frame);
    WriteFile(texture / "워터" / name, Jpeg(n, n, rgb));
  }
}

// The sample items as they lie on the ground and as pictures in the item windows, for both their
// identified and unidentified names: a small bag tied with a coloured band.
void WriteItemArt(const fs::path& dir, const std::vector<std::string>& resNames) {
  const fs::path sprite = dir / "data" / "sprite" / "아이템";
  const fs::path pictures = dir / "data" / "texture" / "유저인터페이스" / "item";
  for (size_t i = 0; i < resNames.size(); ++i) {
    const uint32_t band = 0x3060C0 + static_cast<uint32_t>(i % 6) * 0x201800;
    sw::Sprite spr;
    spr.palette = sw::SamplePalette();
    spr.palette[1] = 0xC09050, spr.palette[2] = 0x402010, spr.palette[3] = band;
    sw::PalCanvas bag(14, 14);
    bag.Ellipse(1, 3, 12, 11, 1, 2);
    bag.Fill(4, 0, 6, 4, 1), bag.Fill(3, 3, 8, 2, 3);
    spr.palImages = {bag.image};
    sw::Act act;
    act.actions.resize(1);
    act.actions[0].motions = {sw::ImageMotion(0, bag.image, 0)};
    WriteSprite(sprite / resNames[i], spr, act);

    loginart::Canvas icon("", 24, 24, loginart::kKey);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x)
        if ((x - 11.5) * (x - 11.5) / 100.0 + (y - 14.0) * (y - 14.0) / 81.0 <= 1.0) icon.Set(x, y, 0xC09050);
    icon.Fill(8, 1, 8, 5, 0xC09050), icon.Fill(6, 5, 12, 3, band);
    WriteFile(pictures / (resNames[i] + ".bmp"), loginart::Encode(icon));
  }
}

// Pellowen, the innkeeper, as the zone shows him beside his talk: a bust on a see-through ground, with
// brown hair, a green tunic and the white apron of his figure on the map.
void WriteInnkeeperPortrait(const fs::path& dir) {
  const int w = 120, h = 160;
  loginart::Canvas c("", w, h, loginart::kKey);
  auto ellipse = [&c](double cx, double cy, double rx, double ry, uint32_t colour) {
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        if ((x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1.0) c.Set(x, y, colour);
  };
  ellipse(60, 160, 58, 56, 0x2F6B3A);                              // shoulders in the tunic
  c.Fill(38, 112, 44, 48, 0xF4F1E8);                               // the apron
  c.Fill(38, 112, 44, 3, 0xD8D2C2);                                // its band
  c.Fill(50, 88, 20, 22, 0xE8B48C);                                // the neck
  ellipse(60, 62, 30, 36, 0xE8B48C);                               // the face
  ellipse(60, 34, 33, 16, 0x6B4226);                               // the hair
  c.Fill(44, 58, 8, 5, 0x2A2A2A), c.Fill(68, 58, 8, 5, 0x2A2A2A);  // the eyes
  c.Fill(52, 82, 16, 3, 0xA0523C);                                 // the smile
  WriteFile(
      dir / "data" / "texture" / "유저인터페이스" / "illust" / (std::string(kInnkeeperPortrait) + ".bmp"),
      loginart::Encode(c));
}

// The loading window's picture behind every window while a map loads.
void WriteLoadingPicture(const fs::path& dir) {
  const int w = 640, h = 480;
  std::vector<uint32_t> rgb(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int band = (x + y) / 40 % 2;
      rgb[static_cast<size_t>(y) * w + x] = band ? 0x283C5A : 0x304868;
    }
  for (int y = 200; y < 280; ++y)
    for (int x = 0; x < w; ++x) rgb[static_cast<size_t>(y) * w + x] = 0xE8C040;
  WriteFile(dir / "data" / "texture" / "유저인터페이스" / "loading00.jpg", Jpeg(w, h, rgb));
}

// Hit sounds: bare hands, the monsters' normal hits (numbered variants are chosen at random), every
// weapon kind's hit and the sound of a player struck in each kind of armour.
void WriteHitSounds(const fs::path& dir) {
  const fs::path wav = dir / "data" / "wav";
  for (int i = 1; i <= 4; ++i) {
    WriteFile(wav / ("_enemy_hit_normal" + std::to_string(i) + ".wav"),
              ToneWav(1, 22050, 0.12, 180 + 40 * i));
    WriteFile(wav / ("_hit_fist" + std::to_string(i) + ".wav"), ToneWav(1, 22050, 0.1, 260 + 30 * i));
  }
  const char* const weapons[] = {"sword", "spear", "axe", "rod", "arrow", "mace", "권총", "라이플"};
  double pitch = 300;
  for (const char* weapon : weapons) {
    WriteFile(wav / ("_hit_" + std::string(weapon) + ".wav"), ToneWav(1, 22050, 0.1, pitch));
    pitch += 45;
  }
  for (const char* armour : {"player_clothes.wav", "player_metal.wav", "player_wooden_male.wav"}) {
    WriteFile(wav / armour, ToneWav(1, 22050, 0.12, pitch));
    pitch += 60;
  }
}

}  // namespace

void WriteSampleZoneArt(const fs::path& dir, const std::vector<std::string>& itemResNames) {
  const fs::path sprite = dir / "data" / "sprite";
  WriteShadow(sprite);
  WriteDigits(sprite);
  WriteTimeFont(sprite);
  WriteRankFont(sprite);
  WriteTimeAttack(sprite);
  WriteCarts(sprite);
  WriteSlotMachine(sprite);
  WriteWater(dir / "data" / "texture");
  WriteItemArt(dir, itemResNames);
  WriteLoadingPicture(dir);
  WriteInnkeeperPortrait(dir);
  WriteHitSounds(dir);
}
