// Writers of sprite images "spr", palettes "pal" and sprite actions "act" for tests and sample data.
#include "SpriteWriter.h"

#include "LeBytes.h"

#include <algorithm>
#include <cstring>

namespace spritewriter {

using lebytes::Put16;
using lebytes::Put32;
using lebytes::PutF32;
using lebytes::PutI32;

// Turns sprites, palettes and actions held in memory into the bytes of their files, and makes
// simple ones to write. The writers append field after field to a string, and the version decides
// which fields are present, so the order of the calls and the version checks together make up the
// format. WriteSpr codes its pixels with EncodeZeroRun and ends with WritePal. PalCanvas draws an
// image, which ImageMotion and FlipBookAct wrap into motions for WriteAct. Sizes are not checked:
// an image needs width x height pixels.
std::string EncodeZeroRun(const std::vector<uint8_t>& pixels) {
  std::string out;
  size_t run = 0;
  for (uint8_t p : pixels) {
    if (p == 0) {
      // The length has to fit one byte, so a full run is written before the next zero is counted:
      // 300 zeros become 0, 255, 0, 45.
      if (run == 255) {
        out += '\0';
        out += static_cast<char>(255);
        run = 0;
      }
      ++run;
      continue;
    }
    // A waiting run goes out before the colour that ends it: 0, 0, 0, 7 becomes 0, 3, 7.
    if (run) {
      out += '\0';
      out += static_cast<char>(run);
      run = 0;
    }
    out += static_cast<char>(p);
  }
  // Zeros at the end of the image have no colour after them to write them out.
  if (run) {
    out += '\0';
    out += static_cast<char>(run);
  }
  return out;
}

std::string WriteSpr(const Sprite& s) {
  std::string out = "SP";
  Put16(out, s.version);
  Put16(out, static_cast<uint16_t>(s.palImages.size()));
  if (s.version >= 0x200) Put16(out, static_cast<uint16_t>(s.rgbaImages.size()));
  for (const PalImage& img : s.palImages) {
    Put16(out, static_cast<uint16_t>(img.width));
    Put16(out, static_cast<uint16_t>(img.height));
    // Coded pixels need their byte count in front, since width and height no longer give it. It
    // has 16 bits, and a lone zero takes two bytes, so the code can be longer than the pixels.
    if (s.version >= 0x201) {
      std::string code = EncodeZeroRun(img.pixels);
      Put16(out, static_cast<uint16_t>(code.size()));
      out += code;
    } else {
      out.append(reinterpret_cast<const char*>(img.pixels.data()), img.pixels.size());
    }
  }
  if (s.version >= 0x200) {
    for (const RgbaImage& img : s.rgbaImages) {
      Put16(out, static_cast<uint16_t>(img.width));
      Put16(out, static_cast<uint16_t>(img.height));
      // Stored bottom row first; bytes alpha, blue, green, red.
      for (int row = img.height - 1; row >= 0; --row) {
        for (int col = 0; col < img.width; ++col) {
          uint32_t c = img.pixels[static_cast<size_t>(row) * static_cast<size_t>(img.width) +
                                  static_cast<size_t>(col)];
          // 0x80112233 is stored as 80, 33, 22, 11.
          out += static_cast<char>(c >> 24);
          out += static_cast<char>(c & 0xFF);
          out += static_cast<char>((c >> 8) & 0xFF);
          out += static_cast<char>((c >> 16) & 0xFF);
        }
      }
    }
  }
  if (s.version >= 0x101) out += WritePal(s.palette);
  return out;
}

std::string WritePal(const Palette& palette) {
  std::string out;
  for (uint32_t c : palette) {
    // Red comes first here, unlike in the RGBA images, and a zero byte fills each entry to four:
    // 1024 bytes in all.
    out += static_cast<char>((c >> 16) & 0xFF);
    out += static_cast<char>((c >> 8) & 0xFF);
    out += static_cast<char>(c & 0xFF);
    out += '\0';
  }
  return out;
}

std::string WriteAct(const Act& act) {
  const uint16_t v = act.version;
  std::string out = "AC";
  Put16(out, v);
  Put16(out, static_cast<uint16_t>(act.actions.size()));
  // Ten zero bytes fill the header up to 16 bytes.
  out.append(10, '\0');
  for (const Action& a : act.actions) {
    Put32(out, static_cast<uint32_t>(a.motions.size()));
    for (const Motion& m : a.motions) {
      for (int32_t r : m.rects) PutI32(out, r);
      PutI32(out, static_cast<int32_t>(m.clips.size()));
      for (const Clip& c : m.clips) {
        PutI32(out, c.x);
        PutI32(out, c.y);
        PutI32(out, c.index);
        PutI32(out, c.mirror);
        // Before 0x200 a clip ends here with 16 bytes; at 0x205 it has 44.
        if (v < 0x200) continue;
        out.append(reinterpret_cast<const char*>(c.color), 4);
        PutF32(out, c.zoomX);
        if (v >= 0x204) PutF32(out, c.zoomY);
        PutI32(out, c.angle);
        PutI32(out, c.kind);
        if (v >= 0x205) {
          PutI32(out, c.width);
          PutI32(out, c.height);
        }
      }
      if (v >= 0x200) PutI32(out, m.eventId);
      if (v >= 0x203) {
        PutI32(out, static_cast<int32_t>(m.attachPoints.size()));
        for (const AttachPoint& p : m.attachPoints) {
          // A leading zero that AttachPoint has no field for.
          PutI32(out, 0);
          PutI32(out, p.x);
          PutI32(out, p.y);
          PutI32(out, p.attr);
        }
      }
    }
  }
  if (v >= 0x201) {
    PutI32(out, static_cast<int32_t>(act.events.size()));
    for (const std::string& e : act.events) {
      // Longer names are cut and shorter ones filled with zeros; a name of 40 bytes has no zero at
      // its end.
      std::string field = e.substr(0, 40);
      field.resize(40, '\0');
      out += field;
    }
  }
  // The delays have no count of their own: they follow the order and number of the actions above.
  if (v >= 0x202)
    for (const Action& a : act.actions) PutF32(out, a.delay);
  return out;
}

Motion ImageMotion(int index, const PalImage& image, int y) {
  Motion m;
  Clip c;
  c.index = index;
  c.y = y;
  c.width = image.width;
  c.height = image.height;
  m.clips = {c};
  return m;
}

Palette SamplePalette() {
  Palette p{};
  p[0] = 0xFF00FF;
  // Odd factors give 256 different values modulo 256, so no two entries are equal, and green is 0
  // only at index 0. Entry 2 is 0x4AB62E.
  for (uint32_t i = 1; i < 256; ++i)
    p[i] = ((i * 37) & 0xFF) << 16 | ((i * 91) & 0xFF) << 8 | ((i * 151) & 0xFF);
  return p;
}

PalCanvas::PalCanvas(int w, int h)
    : image{static_cast<int16_t>(w), static_cast<int16_t>(h),
            std::vector<uint8_t>(static_cast<size_t>(w) * h, 0)} {}

// The bounds are checked here, so Fill and Ellipse may reach over the edge.
void PalCanvas::Set(int x, int y, uint8_t index) {
  if (x >= 0 && y >= 0 && x < image.width && y < image.height)
    image.pixels[static_cast<size_t>(y) * image.width + x] = index;
}

void PalCanvas::Fill(int x, int y, int w, int h, uint8_t index) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, index);
}

void PalCanvas::Ellipse(int x, int y, int w, int h, uint8_t fill, uint8_t rim) {
  // The centre lies between pixels for even sizes: a width of 4 from x = 0 gives 1.5.
  const double cx = x + (w - 1) / 2.0, cy = y + (h - 1) / 2.0, rx = w / 2.0, ry = h / 2.0;
  // The rim is about one pixel wide whatever the size.
  const double inner = (1.0 - 1.2 / std::min(rx, ry)) * (1.0 - 1.2 / std::min(rx, ry));
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      // d is a squared distance, 1 at the edge, so inner is squared too: a 12 x 12 box gives 0.64,
      // and pixels above that take the rim.
      const double d = (i - cx) * (i - cx) / (rx * rx) + (j - cy) * (j - cy) / (ry * ry);
      if (d <= 1.0) Set(i, j, rim && d > inner ? rim : fill);
    }
}

Act FlipBookAct(const std::vector<PalImage>& images, float delay) {
  Action action;
  action.delay = delay;
  for (size_t i = 0; i < images.size(); ++i) {
    Clip clip;
    // The index is the image's position, so the sprite must hold the images in the same order.
    clip.index = static_cast<int32_t>(i);
    clip.width = images[i].width;
    clip.height = images[i].height;
    Motion motion;
    motion.clips = {clip};
    action.motions.push_back(motion);
  }
  Act act;
  act.actions = {action};
  return act;
}

}  // namespace spritewriter
