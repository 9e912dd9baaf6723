// Sample interface pictures: window frames, title and button bars, buttons and the skin colour chip.
#include "LoginArt.h"
#include "SampleData.h"
#include "platform/Jpeg.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One quiet palette for every piece, 0xRRGGBB.
constexpr uint32_t kKey = 0xFF00FF;        // drawn as see-through
constexpr uint32_t kBody = 0xF1EEE6;       // window body
constexpr uint32_t kEdge = 0x56637E;       // outer frame line
constexpr uint32_t kEdgeLight = 0xFFFFFF;  // inner highlight line
constexpr uint32_t kTitle = 0x93A9C9;      // title bar
constexpr uint32_t kTitleHigh = 0xB9CAE1;  // title bar top shine
constexpr uint32_t kBar = 0xD9D4C8;        // button bar
constexpr uint32_t kSlot = 0xE3DED3;       // item cell

struct Pic {
  int w, h;
  std::vector<uint32_t> px;
  Pic(int width, int height, uint32_t fill)
      : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
  }
  void Fill(int x, int y, int fw, int fh, uint32_t c) {
    for (int j = y; j < y + fh; ++j)
      for (int i = x; i < x + fw; ++i) Set(i, j, c);
  }
  void Box(int x, int y, int bw, int bh, uint32_t c) {
    Fill(x, y, bw, 1, c);
    Fill(x, y + bh - 1, bw, 1, c);
    Fill(x, y, 1, bh, c);
    Fill(x + bw - 1, y, 1, bh, c);
  }
};

class Writer {
 public:
  explicit Writer(const fs::path& dir) : m_root(dir / "data" / "texture" / "유저인터페이스") {}
  void Put(const std::string& name, const Pic& p) { WriteFile(m_root / name, MakeBmp24(p.w, p.h, p.px)); }
  void PutBytes(const std::string& name, const std::string& bytes) { WriteFile(m_root / name, bytes); }

 private:
  fs::path m_root;
};

// A 14x14 piece of the message-box frame; the flags say which sides carry the frame line.
Pic SysBox(bool left, bool top, bool right, bool bottom) {
  Pic p(14, 14, kBody);
  if (top) p.Fill(0, 0, 14, 1, kEdge), p.Fill(0, 1, 14, 1, kEdgeLight);
  if (bottom) p.Fill(0, 13, 14, 1, kEdge);
  if (left) p.Fill(0, 0, 1, 14, kEdge), p.Fill(1, top ? 1 : 0, 1, 14, kEdgeLight);
  if (right) p.Fill(13, 0, 1, 14, kEdge);
  return p;
}

// A piece of a horizontal bar of height h: frame on the sides named, shine on top.
Pic Bar(int w, int h, uint32_t fill, uint32_t shine, bool left, bool right, bool frameBottom) {
  Pic p(w, h, fill);
  p.Fill(0, 0, w, 1, kEdge);
  p.Fill(0, 1, w, 1, shine);
  if (frameBottom) p.Fill(0, h - 1, w, 1, kEdge);
  if (left) p.Fill(0, 0, 1, h, kEdge), p.Fill(1, 1, 1, h - 2, shine);
  if (right) p.Fill(w - 1, 0, 1, h, kEdge);
  return p;
}

// The small system button: a framed square on see-through ground.
Pic SysIcon(bool on) {
  Pic p(11, 11, kKey);
  p.Fill(1, 1, 9, 9, on ? 0xFFF6D8 : kBody);
  p.Box(1, 1, 9, 9, kEdge);
  p.Fill(4, 4, 3, 3, on ? 0xD08A30 : kEdge);
  return p;
}

// The close button: a framed square with an "x".
Pic Close(bool on) {
  Pic p(11, 11, on ? 0xFBE3DC : kBody);
  p.Box(0, 0, 11, 11, kEdge);
  const uint32_t ink = on ? 0xB03020 : 0x3A4256;
  for (int i = 3; i <= 7; ++i) {
    p.Set(i, i, ink);
    p.Set(10 - i, i, ink);
  }
  return p;
}

// The text button of message boxes: up, hovered and pressed differ a little.
Pic TextButton(int state) {
  const uint32_t fill[3] = {0xE6E1D6, 0xF3EEE2, 0xCFC9BC};
  Pic p(60, 20, fill[state]);
  p.Box(0, 0, 60, 20, kEdge);
  const uint32_t light = state == 2 ? 0xB8B2A4 : 0xFFFFFF;
  const uint32_t dark = state == 2 ? 0xFFFFFF : 0xB8B2A4;
  p.Fill(1, 1, 58, 1, light), p.Fill(1, 1, 1, 18, light);
  p.Fill(1, 18, 58, 1, dark), p.Fill(58, 1, 1, 18, dark);
  return p;
}

// The skin colour chip: (2, 2) is the window body, (14, 6) the frame line.
Pic ColorChip() {
  Pic p(16, 16, kBody);
  p.Fill(8, 0, 8, 16, kEdge);
  return p;
}

Pic ItemCell() {
  Pic p(32, 32, kBody);
  p.Fill(3, 3, 26, 26, kSlot);
  p.Box(3, 3, 26, 26, 0xB8B2A4);
  p.Fill(4, 28, 25, 1, 0xFFFFFF), p.Fill(28, 4, 1, 25, 0xFFFFFF);
  return p;
}

// The loading picture behind the loading bar: a dusk sky over a dark hill line, 640 x 480.
std::string LoadingPicture() {
  constexpr int kW = 640, kH = 480;
  std::vector<uint8_t> bgr(static_cast<size_t>(kW) * kH * 3);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int hill = 330 + (x % 160 < 80 ? x % 80 : 80 - x % 80) / 2;
      const double t = static_cast<double>(y) / kH;
      const uint8_t r = y > hill ? 30 : static_cast<uint8_t>(40 + 180 * t);
      const uint8_t g = y > hill ? 36 : static_cast<uint8_t>(50 + 90 * t);
      const uint8_t b = y > hill ? 48 : static_cast<uint8_t>(110 - 40 * t);
      uint8_t* px = &bgr[(static_cast<size_t>(y) * kW + x) * 3];
      px[0] = b, px[1] = g, px[2] = r;
    }
  }
  std::vector<uint8_t> jpeg;
  if (!plat::EncodeJpeg(kW, kH, bgr.data(), kW * 3, &jpeg)) return {};
  return std::string(jpeg.begin(), jpeg.end());
}

}  // namespace

void WriteSampleInterface(const fs::path& dir) {
  Writer out(dir);
  std::vector<loginart::Picture> pictures = loginart::LoginPictures();
  for (loginart::Picture& p : loginart::NoticePictures()) pictures.push_back(std::move(p));
  for (const loginart::Picture& p : pictures) {
    std::string path = p.name;
    for (char& c : path)
      if (c == '\\') c = '/';
    out.PutBytes(path, loginart::Encode(p));
  }
  out.Put("colorchip.bmp", ColorChip());

  out.Put("sysbox_lu.bmp", SysBox(true, true, false, false));
  out.Put("sysbox_mu.bmp", SysBox(false, true, false, false));
  out.Put("sysbox_ru.bmp", SysBox(false, true, true, false));
  out.Put("sysbox_lm.bmp", SysBox(true, false, false, false));
  out.Put("sysbox_rm.bmp", SysBox(false, false, true, false));
  out.Put("sysbox_ld.bmp", SysBox(true, false, false, true));
  out.Put("sysbox_md.bmp", SysBox(false, false, false, true));
  out.Put("sysbox_rd.bmp", SysBox(false, false, true, true));

  out.Put("sml_button_up.bmp", TextButton(0));
  out.Put("sml_button_act.bmp", TextButton(1));
  out.Put("sml_button_down.bmp", TextButton(2));

  const std::string basic = "basic_interface/";
  // The title bar is 17 pixels high; the body starts right under it.
  out.Put(basic + "titlebar_left.bmp", Bar(20, 17, kTitle, kTitleHigh, true, false, true));
  out.Put(basic + "titlebar_mid.bmp", Bar(8, 17, kTitle, kTitleHigh, false, false, true));
  out.Put(basic + "titlebar_right.bmp", Bar(20, 17, kTitle, kTitleHigh, false, true, true));
  out.Put(basic + "sys_base_off.bmp", SysIcon(false));
  out.Put(basic + "sys_base_on.bmp", SysIcon(true));
  out.Put(basic + "sys_close_off.bmp", Close(false));
  out.Put(basic + "sys_close_on.bmp", Close(true));

  // The button bar is 21 pixels high; variants differ only in their tint.
  const uint32_t tint[3] = {kBar, 0xD3D9D0, 0xD2D6E0};
  const char* suffix[3] = {"", "1", "2"};
  for (int v = 0; v < 3; ++v) {
    const std::string s = suffix[v];
    out.Put(basic + "btnbar_left" + s + ".bmp", Bar(20, 21, tint[v], 0xFFFFFF, true, false, true));
    out.Put(basic + "btnbar_mid" + s + ".bmp", Bar(8, 21, tint[v], 0xFFFFFF, false, false, true));
    out.Put(basic + "btnbar_right" + s + ".bmp", Bar(20, 21, tint[v], 0xFFFFFF, false, true, true));
  }
  out.Put(basic + "itemwin_mid.bmp", ItemCell());
  // The map loading screen's picture (the configuration names none of its own).
  out.PutBytes("loading00.jpg", LoadingPicture());
}
