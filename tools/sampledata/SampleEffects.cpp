// Sample effect data: every ".str" animation the effects load, the cast circles' ring textures, the status
// icons, the snow and torch flame sprites, the effect sounds, and flames over the town's torch.
#include "MapWriter.h"
#include "SampleData.h"
#include "SampleEffectArt.h"
#include "SpriteWriter.h"
#include "effect/Effect.h"
#include "platform/CodePage.h"
#include "session/StatusIcons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace mw = mapwriter;
namespace sw = spritewriter;

namespace {

// Side in pixels of the animation shapes and effect textures. The centre 31.5 and radius 32 in
// WriteShapes and WriteEffectTexture are written out for this value and must change with it.
constexpr int kSize = 64;

}  // namespace

namespace effectart {

// A 32-bit TGA of 0xAARRGGBB pixels, top row first.
std::string Tga32(int w, int h, const std::vector<uint32_t>& argb) {
  // The header is 18 bytes; those left at zero mean no image id, no colour map and origin 0. Type
  // 2 is uncompressed true colour. argb must hold at least w * h pixels, which is not checked
  // here.
  std::string s(18, '\0');
  s[2] = 2;
  s[12] = static_cast<char>(w & 255), s[13] = static_cast<char>(w >> 8);
  s[14] = static_cast<char>(h & 255), s[15] = static_cast<char>(h >> 8);
  s[16] = 32;
  s[17] = 8;  // alpha bits; rows stored bottom up
  // Bit 5 of the descriptor byte is clear, so the format expects the bottom row first, and y runs
  // downwards to turn the input round. Taking the low byte first stores each pixel as blue, green,
  // red, alpha.
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = argb[static_cast<size_t>(y * w + x)];
      for (int b = 0; b < 4; ++b) s += static_cast<char>((p >> (8 * b)) & 255);
    }
  return s;
}

// A colour of the hue wheel (0 to 359), bright.
uint32_t Hue(int hue) {
  // hue must not be negative. For 90, h is 1.5 and x is 0.5, so case 1 gives r 0.5, g 1 and b 0,
  // which the last step turns into 0xA7FF50: no channel falls below 80.
  const double h = (hue % 360) / 60.0;
  const double x = 1 - std::fabs(std::fmod(h, 2.0) - 1);
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0:
      r = 1, g = x;
      break;
    case 1:
      r = x, g = 1;
      break;
    case 2:
      g = 1, b = x;
      break;
    case 3:
      g = x, b = 1;
      break;
    case 4:
      r = x, b = 1;
      break;
    default:
      r = 1, b = x;
      break;
  }
  auto c = [](double v) { return static_cast<uint32_t>(80 + 175 * v); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

// Multiplies each channel by k, rounds, and caps at 255 so that a k above 1 cannot spill into the
// next channel. The top byte is dropped, hence callers add alpha themselves. k must not be
// negative. 0xFF8020 at 0.5 gives 0x804010.
uint32_t Scaled(uint32_t rgb, double k) {
  auto c = [k](uint32_t v) { return static_cast<uint32_t>(std::lround(std::fmin(255.0, v * k))); };
  return c(rgb >> 16 & 255) << 16 | c(rgb >> 8 & 255) << 8 | c(rgb & 255);
}

// 32-bit FNV-1a over the bytes of the name, wrapping modulo 2^32. The bytes are read unsigned so
// that non-ASCII names hash alike whether char is signed or not. Colours, shapes and pitches
// derive from this value, so a change here alters sample files throughout.
uint32_t NameHash(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace effectart

namespace {

using namespace effectart;

// Three white shapes on black for the animations (drawn additively, tinted by their keys).
void WriteShapes(const fs::path& effect) {
  std::vector<uint32_t> glow(kSize * kSize), ring(kSize * kSize), star(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double dx = (x - 31.5) / 32.0, dy = (y - 31.5) / 32.0, d = std::hypot(dx, dy);
      const size_t i = static_cast<size_t>(y * kSize + x);
      glow[i] = Scaled(0xFFFFFF, d >= 1 ? 0 : (1 - d) * (1 - d));
      ring[i] = Scaled(0xFFFFFF, std::fmax(0.0, 1 - std::fabs(d - 0.75) * 8));
      // A small arm means bright. On an axis only the 0.3 term counts, so a ray lasts to about
      // 0.56 from the centre; on a diagonal the minimum counts in full and the light ends at 1/6
      // in x and y. That makes the four points.
      const double arm =
          std::fmin(std::fabs(dx), std::fabs(dy)) + std::fabs(std::fabs(dx) - std::fabs(dy)) * 0.3;
      star[i] = Scaled(0xFFFFFF, d >= 1 ? 0 : std::fmax(0.0, 1 - arm * 6) * (1 - d));
    }
  WriteFile(effect / "str" / "glow.bmp", MakeBmp24(kSize, kSize, glow));
  WriteFile(effect / "str" / "ring.bmp", MakeBmp24(kSize, kSize, ring));
  WriteFile(effect / "str" / "star.bmp", MakeBmp24(kSize, kSize, star));
}

// A full key: a square reaching half to each side of its centre, corners in order round the
// square, colour as floats from 0 to 255, alpha full. Fields not set here keep the defaults of
// StrKey.
mw::StrKey Key(int frame, uint32_t rgb, float half) {
  mw::StrKey k;
  k.frame = frame;
  k.color[0] = static_cast<float>(rgb >> 16 & 255);
  k.color[1] = static_cast<float>(rgb >> 8 & 255);
  k.color[2] = static_cast<float>(rgb & 255);
  k.color[3] = 255;
  const float xs[4] = {-half, half, half, -half}, ys[4] = {-half, -half, half, half};
  for (int c = 0; c < 4; ++c) k.cornerX[c] = xs[c], k.cornerY[c] = ys[c];
  return k;
}

// A key that adds per frame: growth, spin and fading.
mw::StrKey Drift(int frame, float grow, float spin, float fade) {
  mw::StrKey k;
  k.frame = frame;
  k.kind = 1;
  // The values of this key are added on each frame, so fields that should hold still are set to 0
  // instead of keeping their defaults.
  k.x = k.y = 0;
  k.texWidth = k.texHeight = 0;
  const float xs[4] = {-grow, grow, grow, -grow}, ys[4] = {-grow, -grow, grow, grow};
  for (int c = 0; c < 4; ++c) k.cornerX[c] = xs[c], k.cornerY[c] = ys[c];
  for (float& c : k.color) c = 0;
  k.color[3] = -fade;
  k.angle = spin;
  return k;
}

// One layer: a shape that appears at start, grows, spins and fades until end.
mw::StrLayer Burst(const char* shape, uint32_t rgb, int start, int end, float half, float grow, float spin) {
  mw::StrLayer layer;
  layer.textures = {std::string("str\\") + shape};
  const float fade = 255.0f / static_cast<float>(end - start + 1);
  // The end key repeats the size the drift leads to, so the square does not jump: from 24, growing
  // 0.6 over 40 frames, it ends at 48. end must lie beyond start + 1 to keep the three keys in
  // order.
  mw::StrKey last = Key(end, rgb, half + grow * static_cast<float>(end - start));
  last.color[3] = 0;
  layer.keys = {Key(start, rgb, half), Drift(start + 1, grow, spin, fade), last};
  return layer;
}

// The look of a name: its colour and shapes from a hash, so each file is
// recognisable and the same on every run.
mw::Str AnimationFor(const std::string& name) {
  static const char* const kShapes[3] = {"glow", "ring", "star"};
  const uint32_t h = NameHash(name);
  const uint32_t rgb = Hue(static_cast<int>(h % 360));
  mw::Str str;
  str.word4 = 40;
  // h % 3 and h / 3 % 3 choose the two shapes separately, so a hash of 7 gives ring and then star.
  // The second burst starts 6 frames later, smaller, dimmer and turning the other way, and grows
  // from 8 to 50.
  str.layers = {mw::StrLayer{},  // the frame of reference, never drawn
                Burst(kShapes[h % 3], rgb, 0, 40, 24, 0.6f, 6),
                Burst(kShapes[(h / 3) % 3], Scaled(rgb, 0.8), 6, 36, 8, 1.4f, -10)};
  return str;
}

// Flames rising from a torch: the town's torch shows them over and over.
mw::Str FlameAnimation() {
  mw::Str str;
  str.word4 = 40;
  mw::StrLayer flame;
  flame.textures = {"torch\\flame01", "torch\\flame02"};
  mw::StrKey start = Key(0, 0xFFC040, 18);
  start.y = 250;
  // Over its 39 frames the flame climbs about 31 units from y 250, and its alpha falls to about 99
  // before the end key cuts it to 0.
  mw::StrKey rise = Drift(1, 0.1f, 0, 4);
  rise.y = -0.8f;
  rise.textureIndexMode = 3;  // flickers through both pictures
  rise.textureIndexStep = 0.25f;
  mw::StrKey end = start;
  end.frame = 39;
  end.color[3] = 0;
  flame.keys = {start, rise, end};
  mw::StrLayer glow = Burst("glow", 0xFF8020, 0, 39, 26, 0.2f, 0);
  str.layers = {mw::StrLayer{}, glow, flame};
  return str;
}

void WriteAnimations(const fs::path& effect) {
  struct Context {
    fs::path folder;
  } context{effect};
  ForEachEffectStrName(
      [](const char* cp949, void* data) {
        const auto& folder = static_cast<Context*>(data)->folder;
        // Names arrive in code page 949; the UTF-8 form serves both the path and the hash. The
        // rfind from position 0 is a prefix test, so names starting with Firewall get the flames.
        const std::string name = plat::ToUtf8(cp949, 949);
        const bool flames = name.rfind("Firewall", 0) == 0;
        WriteFile(folder / name, mw::WriteStr(flames ? FlameAnimation() : AnimationFor(name)));
      },
      &context);
}

// A band texture: 21 columns across, bright at the base (v 1), fading to nothing at the top.
std::string BandTexture(uint32_t rgb) {
  const int w = 64, h = 64;
  std::vector<uint32_t> px(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // up is near 1 in the first row and near 0 in the last. Where stripe is 1, alpha therefore
      // goes from 1 at the top to 253 at the base; stripe itself swings between 0.5 and 1.
      const double up = 1.0 - (y + 0.5) / h;  // file row 0 is the top of the picture
      const double stripe = 0.75 + 0.25 * std::cos(x * 0.6);
      const auto alpha = static_cast<uint32_t>(255 * (1 - up) * stripe);
      px[static_cast<size_t>(y * w + x)] = alpha << 24 | Scaled(rgb, 0.6 + 0.4 * (1 - up));
    }
  return Tga32(w, h, px);
}

void WriteRingTextures(const fs::path& effect) {
  const struct {
    const char* name;
    uint32_t rgb;
  } rings[] = {{"ring_blue", 0x4080FF},   {"ring_yellow", 0xFFE040}, {"ring_black", 0x303040},
               {"ring_red", 0xFF4030},    {"ring_jadu", 0xC060FF},   {"ring_brown", 0xA06030},
               {"ring_white", 0xFFFFFF},  {"ring_purple", 0x9040E0}, {"Magic_Green", 0x40FF60},
               {"Magic_Violet", 0xC040FF}};
  for (const auto& r : rings) WriteFile(effect / (std::string(r.name) + ".tga"), BandTexture(r.rgb));
  WriteFile(effect / "white02.bmp", MakeBmp24(8, 8, std::vector<uint32_t>(64, 0xFFFFFF)));
}

// A status icon: a rounded tile of the status's colour with a light rim.
std::string IconTexture(const std::string& stem) {
  const int n = 32;
  const uint32_t rgb = Hue(static_cast<int>(NameHash(stem) % 360));
  std::vector<uint32_t> px(static_cast<size_t>(n * n));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double dx = std::fabs(x - 15.5) - 11, dy = std::fabs(y - 15.5) - 11;
      // Distance from a core square reaching 11 from the centre; inside it both terms clamp to 0.
      // Along a side, x 0 gives 4.5 and stays see-through, x 1 gives 3.5 and is rim, x 2 gives 2.5
      // and is already fill.
      const double d = std::hypot(std::fmax(dx, 0.0), std::fmax(dy, 0.0));
      uint32_t c = 0;
      if (d <= 4) c = 0xFF000000u | (d > 2.5 ? 0xF0F0F0 : Scaled(rgb, 0.7 + 0.3 * (y < 16)));
      px[static_cast<size_t>(y * n + x)] = c;
    }
  return Tga32(n, n, px);
}

void WriteStatusIcons(const fs::path& effect) {
  for (size_t i = 0; i < kStatusIconCount; ++i) {
    const std::string stem = kStatusIcons[i].stem;
    WriteFile(effect / (stem + ".tga"), IconTexture(stem));
  }
  for (const char* stem : {"i_p_FIRE", "i_p_WATER", "i_p_WIND", "i_p_EARTH", "i_p_SAINT"})
    WriteFile(effect / (std::string(stem) + ".tga"), IconTexture(stem));
}

// One sprite of a few motions, each a round blob of the palette's colour 1
// that grows by a pixel a motion; true-colour clips when tinted.
void WriteBlobSprite(const fs::path& stem, uint32_t rgb, int size, int motions) {
  sw::Sprite spr;
  spr.palette = sw::SamplePalette();
  spr.palette[1] = rgb;
  spr.palette[2] = Scaled(rgb, 0.6);
  for (int m = 0; m < motions; ++m) {
    const int w = size + m, h = size + 2 * m;
    sw::PalImage img{static_cast<int16_t>(w), static_cast<int16_t>(h),
                     std::vector<uint8_t>(static_cast<size_t>(w * h), 0)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double dx = (x - (w - 1) / 2.0) / (w / 2.0), dy = (y - (h - 1) / 2.0) / (h / 2.0);
        const double d = dx * dx + dy * dy;
        // d is the squared distance, so the darker index 2 begins at about 0.71 of the radius.
        // Pixels outside the ellipse keep index 0.
        if (d <= 1) img.pixels[static_cast<size_t>(y * w + x)] = d > 0.5 ? 2 : 1;
      }
    spr.palImages.push_back(img);
  }
  WriteFile(stem.string() + ".spr", sw::WriteSpr(spr));
  WriteFile(stem.string() + ".act", sw::WriteAct(sw::FlipBookAct(spr.palImages, 3.0f)));
}

void WriteEffectSounds(const fs::path& dir) {
  const fs::path wav = dir / "data" / "wav" / "effect";
  WriteFile(wav / "EF_BeginSpell.wav", ToneWav(1, 22050, 0.6, 660));
  WriteFile(wav / "EF_FireWall.wav", ToneWav(1, 22050, 0.8, 180));
  for (int i = 1; i <= 3; ++i)
    WriteFile(wav / ("EF_Coin" + std::to_string(i) + ".wav"), ToneWav(1, 22050, 0.2, 1200.0 + 150 * i));
}

}  // namespace

void WriteSampleEffects(const fs::path& dir) {
  const fs::path effect = dir / "data" / "texture" / "effect";
  WriteShapes(effect);
  WriteAnimations(effect);
  WriteRingTextures(effect);
  WriteStatusIcons(effect);
  const fs::path sprites = dir / "data" / "sprite" / "이팩트";
  WriteBlobSprite(sprites / "ef_snow", 0xF0F8FF, 5, 1);
  WriteBlobSprite(sprites / "torch_01", 0xFFA030, 6, 4);
  WriteEffectSounds(dir);
  WriteSampleSpecialKindEffects(dir);
  WriteSampleInlineEffects(dir);
  WriteSampleCastEffects(dir);
  WriteSampleParticleEffects(dir);
  WriteSampleSlashEffects(dir);
  WriteSampleNewKindEffects(dir);
  WriteSampleGroundPictureEffects(dir);
  WriteSampleCrossFamilyEffects(dir);
}

namespace effectart {

std::string RingBandTexture(uint32_t rgb) { return BandTexture(rgb); }

void WriteRoundSprite(const fs::path& stem, uint32_t rgb, int size, int motions) {
  WriteBlobSprite(stem, rgb, size, motions);
}

// Names come as the effects ask for them ("effect\name.tga"), with '\' between folders.
fs::path UnderData(const fs::path& dir, const char* folder, std::string_view name) {
  // Splitting at '\' makes real folders on systems where it is no separator: effect\coin_a.bmp
  // with the folder texture becomes data/texture/effect/coin_a.bmp.
  fs::path path = dir / "data" / folder;
  size_t from = 0;
  while (from <= name.size()) {
    // Without a further separator find gives npos, which min turns into the end of the name; from
    // then becomes size + 1 and ends the loop. Empty pieces from leading or doubled separators are
    // skipped.
    const size_t to = std::min(name.find('\\', from), name.size());
    if (to > from) path /= std::string(name.substr(from, to - from));
    from = to + 1;
  }
  return path;
}

void WriteEffectTexture(const fs::path& dir, std::string_view name) {
  const std::string key(name);
  const uint32_t rgb = Hue(static_cast<int>(NameHash(key) % 360));
  const fs::path path = UnderData(dir, "texture", name);
  std::vector<uint32_t> px(static_cast<size_t>(kSize * kSize));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double d = std::hypot((x - 31.5) / 32.0, (y - 31.5) / 32.0);
      const double k = d >= 1 ? 0 : (1 - d) * (1 - d);
      px[static_cast<size_t>(y * kSize + x)] =
          static_cast<uint32_t>(255 * k) << 24 | Scaled(rgb, 0.4 + 0.6 * k);
    }
  const std::string ext = path.extension().string();
  if (ext == ".bmp" || ext == ".BMP") {
    // Additive pictures: no alpha, the glow's brightness is its strength.
    std::vector<uint32_t> rgbPx(px.size());
    // A pixel of alpha 64 keeps about a quarter of its colour, and the corners with alpha 0 turn
    // black, which adds nothing when drawn additively.
    for (size_t i = 0; i < px.size(); ++i) rgbPx[i] = Scaled(px[i] & 0xFFFFFF, (px[i] >> 24) / 255.0);
    WriteFile(path, MakeBmp24(kSize, kSize, rgbPx));
  } else {
    WriteFile(path, Tga32(kSize, kSize, px));
  }
}

void WriteEffectSound(const fs::path& dir, std::string_view name) {
  // Pitches run from 220 to 1119, fixed by the name, so a sound is the same on each run.
  const double pitch = 220.0 + NameHash(std::string(name)) % 900;
  WriteFile(UnderData(dir, "wav", name), ToneWav(1, 22050, 0.3, pitch));
}

// name must come without an extension, since WriteBlobSprite appends its own two; the hashed
// colour becomes palette entry 1 and, darkened, entry 2.
void WriteEffectSprite(const fs::path& dir, std::string_view name, int motions) {
  const std::string key(name);
  WriteBlobSprite(UnderData(dir, "sprite", name), Hue(static_cast<int>(NameHash(key) % 360)), 8, motions);
}

}  // namespace effectart
