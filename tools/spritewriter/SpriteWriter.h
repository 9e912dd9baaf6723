// Writers of sprite images "spr", palettes "pal" and sprite actions "act" for tests and sample data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace spritewriter {

// One palette image: width x height palette indexes, top row first.
struct PalImage {
  int16_t width = 0;
  int16_t height = 0;
  std::vector<uint8_t> pixels;
};

// One RGBA image: width x height colours 0xAARRGGBB, top row first.
struct RgbaImage {
  int16_t width = 0;
  int16_t height = 0;
  std::vector<uint32_t> pixels;
};

// Palette entries as 0x00RRGGBB.
using Palette = std::array<uint32_t, 256>;

struct Sprite {
  uint16_t version = 0x201;  // 0x100, 0x101, 0x200 or 0x201
  std::vector<PalImage> palImages;
  std::vector<RgbaImage> rgbaImages;  // written from version 0x200
  Palette palette{};                  // written from version 0x101
};

// The zero-run code of palette pixels: runs of zeros as 0, n (n <= 255).
std::string EncodeZeroRun(const std::vector<uint8_t>& pixels);
std::string WriteSpr(const Sprite& sprite);
std::string WritePal(const Palette& palette);

struct Clip {
  int32_t x = 0, y = 0;  // stored as given (centre offsets from 0x200 on)
  int32_t index = 0;
  int32_t mirror = 0;
  uint8_t color[4] = {255, 255, 255, 255};
  float zoomX = 1.0f, zoomY = 1.0f;  // version 0x200..0x203 store zoomX only
  int32_t angle = 0;
  int32_t kind = 0;
  int32_t width = 0, height = 0;  // stored by version 0x205
};

struct AttachPoint {
  int32_t x = 0, y = 0, attr = 0;
};

struct Motion {
  int32_t rects[8] = {};
  std::vector<Clip> clips;
  int32_t eventId = -1;                   // stored from 0x200
  std::vector<AttachPoint> attachPoints;  // stored from 0x203
};

struct Action {
  std::vector<Motion> motions;
  float delay = 4.0f;  // stored from 0x202
};

struct Act {
  uint16_t version = 0x205;  // 0x100..0x205
  std::vector<Action> actions;
  std::vector<std::string> events;  // stored from 0x201, 40 bytes each
};

std::string WriteAct(const Act& act);

// A motion of one clip that draws palette image `index` centred on the anchor, moved y pixels, stored with
// the image's size.
Motion ImageMotion(int index, const PalImage& image, int y = 0);

// A small palette of distinct colours; index 0 is magenta (transparent).
Palette SamplePalette();

// A palette image to draw on; pixels outside it are ignored and index 0 is see-through.
struct PalCanvas {
  PalImage image;
  PalCanvas(int w, int h);
  void Set(int x, int y, uint8_t index);
  void Fill(int x, int y, int w, int h, uint8_t index);
  // A filled ellipse inside the box; with a rim index, its outer band is drawn in that.
  void Ellipse(int x, int y, int w, int h, uint8_t fill, uint8_t rim = 0);
};

// One action whose motions show the images in order, one centred clip each.
Act FlipBookAct(const std::vector<PalImage>& images, float delay);

}  // namespace spritewriter
