// Sample interface pictures: window frames, title and button bars, buttons and the skin colour chip.
#include "Canvas.h"
#include "LoginArt.h"
#include "SampleData.h"
#include "SampleItems.h"
#include "SessionTables.h"
#include "platform/Jpeg.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The pictures' palette (see-through key, window body, frame line, title bar) and a few more, 0xRRGGBB.
using loginart::kBody;
using loginart::kEdge;
using loginart::kKey;
using loginart::kTitle;
constexpr uint32_t kEdgeLight = 0xFFFFFF;  // inner highlight line
constexpr uint32_t kTitleHigh = 0xB9CAE1;  // title bar top shine
constexpr uint32_t kBar = 0xD9D4C8;        // button bar
constexpr uint32_t kSlot = 0xE3DED3;       // item cell

using Pic = loginart::Canvas;

class Writer {
 public:
  explicit Writer(const fs::path& dir) : m_root(dir / "data" / "texture" / "유저인터페이스") {}
  void Put(const std::string& name, const Pic& p) { WriteFile(m_root / name, MakeBmp24(p.w, p.h, p.rgb)); }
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

// The skin colour chip: 4 x 4 blocks of the named colours the windows read at the blocks' centres.
Pic ColorChip() {
  Pic p(32, 8, kBody);
  const struct {
    int x, y;
    uint32_t colour;
  } kChips[] = {
      {0, 0, kBody},      // (2, 2) window and list body
      {4, 0, 0xC9D6EC},   // (6, 2) selected row and text
      {16, 0, 0xFAF8F2},  // (18, 2) text viewer and progress bar ground
      {20, 0, 0x4A78C8},  // (22, 2) progress bar fill
      {24, 0, 0x202830},  // (26, 2) health bar frame
      {28, 0, 0x5A6068},  // (30, 2) health bar ground
      {0, 4, 0x3CB043},   // (2, 6) health bar fill
      {4, 4, kEdge},      // (6, 6) list frame
      {12, 4, kEdge},     // (14, 6) window frame line
  };
  for (const auto& c : kChips) p.Fill(c.x, c.y, 4, 4, c.colour);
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
  for (loginart::Picture& p : loginart::ControlPictures()) pictures.push_back(std::move(p));
  for (loginart::Picture& p : loginart::DealPictures()) pictures.push_back(std::move(p));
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
  out.Put(basic + "titlebar_mid.bmp", Bar(12, 17, kTitle, kTitleHigh, false, false, true));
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

namespace {

// An item's icon: a framed blob of its colour on see-through ground.
Pic ItemIcon(uint32_t color, int size) {
  Pic p(size, size, kKey);
  const float c = (size - 1) / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (x - c) / c, dy = (y - c) / c, d = dx * dx + dy * dy;
      if (d <= 0.9f) p.Set(x, y, d > 0.65f ? 0x303030 : color);
    }
  p.Fill(size / 3, size / 4, 2, 2, 0xFFFFFF);  // a shine
  return p;
}

// A picture framed in the window's edge colour with a lighter inside.
Pic Panel(int w, int h, uint32_t fill) {
  Pic p(w, h, fill);
  p.Box(0, 0, w, h, kEdge);
  return p;
}

// Capitals written on a picture in the frame line's colour, their top left corner at (x, y).
void Write(Pic* p, int x, int y, const char* caption) {
  for (const char* c = caption; *c; ++c, x += 4)
    if (const uint8_t* g = loginart::Glyph(*c))
      for (int r = 0; r < 5; ++r)
        for (int b = 0; b < 3; ++b)
          if (g[r] & (4 >> b)) p->Set(x + b, y + r, kEdge);
}

void PutLabel(Writer& out, const std::string& name, int w, int h, uint32_t fill, const char* caption) {
  const loginart::Picture p = loginart::Label(name, w, h, fill, caption);
  out.PutBytes(name, loginart::Encode(p));
}

}  // namespace

void WriteSampleItemPictures(const fs::path& dir) {
  Writer out(dir);
  for (const SampleItem& s : SampleItems()) {
    out.Put(std::string("item/") + s.res + ".bmp", ItemIcon(s.color, 24));
    Pic detail(75, 100, kBody);
    detail.Box(0, 0, 75, 100, kEdge);
    const Pic big = ItemIcon(s.color, 60);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x)
        if (big.rgb[static_cast<size_t>(y) * 60 + x] != kKey)
          detail.Set(7 + x, 20 + y, big.rgb[static_cast<size_t>(y) * 60 + x]);
    out.Put(std::string("collection/") + s.res + ".bmp", detail);
  }
  // The unknown item stands for every id the tables do not know.
  out.Put("item/사과.bmp", ItemIcon(0xC02020, 24));
  out.Put("collection/사과.bmp", Panel(75, 100, 0xC02020));
  Pic art = Panel(300, 400, 0xF8E0EA);
  for (const SampleItem& s : SampleItems())
    if (s.id == kSampleCardId) {
      const Pic blob = ItemIcon(s.color, 200);
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
          if (blob.rgb[static_cast<size_t>(y) * 200 + x] != kKey)
            art.Set(50 + x, 100 + y, blob.rgb[static_cast<size_t>(y) * 200 + x]);
    }
  out.Put(std::string("cardBmp/") + kSampleCardArt + ".bmp", art);
}

void WriteSampleGameWindows(const fs::path& dir) {
  Writer out(dir);
  const std::string basic = "basic_interface/";
  Pic base = Panel(280, 120, kBody);
  base.Fill(84, 76, 104, 18, 0xE6E1D6);
  out.Put(basic + "basewin_bg.bmp", base);
  out.Put(basic + "basewin_mini.bmp", Panel(280, 34, kBody));
  struct Named {
    const char* name;
    const char* caption;
  };
  for (Named b :
       {Named{"status", "STAT"}, Named{"option", "OPT"}, Named{"items", "ITEM"}, Named{"equip", "EQ"},
        Named{"skill", "SKL"}, Named{"map", "MAP"}, Named{"comm", "CHAT"}, Named{"friend", "FRND"}}) {
    PutLabel(out, basic + "btn_" + b.name + "_off.bmp", 34, 22, 0xE6E1D6, b.caption);
    PutLabel(out, basic + "btn_" + b.name + "_on.bmp", 34, 22, 0xF3EEE2, b.caption);
  }
  PutLabel(out, basic + "sys_mini_off.bmp", 11, 11, kBody, "-");
  PutLabel(out, basic + "sys_mini_on.bmp", 11, 11, 0xFFF6D8, "-");
  out.Put(basic + "titlebar_fix.bmp", Bar(280, 17, kTitle, kTitleHigh, true, true, true));
  Pic equip = Panel(280, 150, kBody);
  for (int i = 0; i < 5; ++i) {
    equip.Box(5, 1 + 26 * i, 26, 26, 0xB8B2A4);
    equip.Box(250, 1 + 26 * i, 26, 26, 0xB8B2A4);
  }
  equip.Fill(100, 10, 80, 110, 0xE6E1D6);
  out.Put(basic + "equipwin_bg2.bmp", equip);
  out.Put(basic + "equipwin_bg.bmp", Panel(280, 130, kBody));
  Pic invert(26, 26, kKey);
  invert.Box(0, 0, 26, 26, 0xE08020);
  invert.Box(1, 1, 24, 24, 0xE08020);
  out.Put(basic + "item_invert.bmp", invert);
  Pic stat = Panel(280, 103, kBody);
  stat.Fill(0, 0, 20, 103, 0xDCD6C8);
  const char* const kStats[6] = {"STR", "AGI", "VIT", "INT", "DEX", "LUK"};
  const char* const kLeft[4] = {"ATK", "MATK", "HIT", "CRIT"};
  const char* const kRight[5] = {"DEF", "MDEF", "FLEE", "ASPD", "PTS"};
  for (int r = 0; r < 6; ++r) {
    Write(&stat, 2, 6 + 16 * r, kStats[r]);
    if (r < 4) Write(&stat, 120, 6 + 16 * r, kLeft[r]);
    if (r < 5) Write(&stat, 198, 6 + 16 * r, kRight[r]);
  }
  out.Put(basic + "statwin0_bg.bmp", stat);
  out.Put(basic + "statwin2_bg.bmp", Panel(280, 103, 0xECE7DC));
  PutLabel(out, basic + "arw_right.bmp", 11, 11, 0xFFF6D8, "+");
  for (int i = 1; i <= 3; ++i) {
    Pic tabs(20, 82, 0xD9D4C8);
    tabs.Box(0, 0, 20, 82, kEdge);
    tabs.Fill(1, 1 + 27 * (i - 1), 18, 26, kBody);
    const char* const kTabs[3] = {"USE", "EQ", "ETC"};
    for (int t = 0; t < 3; ++t) Write(&tabs, t == 1 ? 5 : 3, 12 + 27 * t, kTabs[t]);
    out.Put(basic + "tab_itm_0" + std::to_string(i) + ".bmp", tabs);
  }
  PutLabel(out, basic + "btn_off.bmp", 36, 20, 0xE6E1D6, "OFF");
  // The world map: its title strip, the map itself (land on sea), its two buttons and each map's preview.
  Pic title(256, 17, kTitle);
  Write(&title, 6, 6, "WORLD MAP");
  out.Put("titlebarmap.bmp", title);
  Pic world(256, 256, 0x3060A0);
  world.Fill(8, 8, 130, 130, 0x70A050);
  world.Fill(140, 60, 100, 150, 0x90B060);
  out.Put("worldmap.bmp", world);
  for (const char* state : {"off", "on"}) {
    const uint32_t fill = std::string(state) == "on" ? 0xFFF6D8 : kBody;
    PutLabel(out, basic + "world_view_" + state + ".bmp", 15, 15, fill, "V");
    PutLabel(out, basic + "world_close_" + state + ".bmp", 15, 15, fill, "X");
  }
  for (int i = 0; i < SessionTableSizes().maps; ++i) {
    Pic preview(128, 128, 0x70A050 + 0x101010 * static_cast<uint32_t>(i));
    preview.Box(0, 0, 128, 128, kEdge);
    Write(&preview, 40, 60, ("FIELD " + std::to_string(i)).c_str());
    out.Put("map/sample_" + std::to_string(i) + ".bmp", preview);
  }
  PutLabel(out, basic + "lv_up_off.bmp", 43, 43, 0xFFE080, "UP");
  PutLabel(out, basic + "lv_up_on.bmp", 43, 43, 0xFFC040, "UP");
  Pic collection = Panel(280, 120, kBody);
  collection.Box(9, 10, 77, 102, 0xB8B2A4);
  out.Put(basic + "collection_bg.bmp", collection);
  out.Put(basic + "gze_bg.bmp", Panel(85, 9, 0x404040));
  for (const char* tint : {"blue", "red"}) {
    const uint32_t c = std::string(tint) == "blue" ? 0x3060E0 : 0xE03030;
    out.Put(basic + "gze" + tint + "_left.bmp", Pic(4, 9, c));
    out.Put(basic + "gze" + tint + "_mid.bmp", Pic(1, 9, c));
    out.Put(basic + "gze" + tint + "_right.bmp", Pic(4, 9, c));
  }
  Pic grip(16, 16, kKey);
  for (int i = 0; i < 16; ++i) grip.Set(15 - i, i, kEdge), grip.Set(15 - i / 2, 8 + i / 2, kEdge);
  out.Put("btn_resize.bmp", grip);
  for (const char* suffix : {"", "_a", "_b"})
    PutLabel(out, std::string("btn_view") + suffix + ".bmp", 30, 16, 0xE6E1D6, "VIEW");
  // The OK and cancel buttons of the item list dialogs (appraisal, card composition).
  for (const char* suffix : {"", "_a", "_b"}) {
    PutLabel(out, std::string("btn_ok") + suffix + ".bmp", 42, 20, 0xE6E1D6, "OK");
    PutLabel(out, std::string("btn_cancel") + suffix + ".bmp", 42, 20, 0xE6E1D6, "CANCEL");
    // The guild skill page's close button.
    PutLabel(out, std::string("btn_close") + suffix + ".bmp", 42, 20, 0xE6E1D6, "CLOSE");
  }
  Pic slot = Panel(22, 22, 0xE3DED3);
  out.Put("empty_card_slot.bmp", slot);
  Pic disabled = Panel(22, 22, 0x9A958A);
  for (int i = 2; i < 20; ++i) disabled.Set(i, i, kEdge);
  out.Put("disable_card_slot.bmp", disabled);
  for (const char* sign : {"plus", "minus"}) {
    PutLabel(out, std::string("map/map_") + sign + "0.bmp", 12, 12, 0xE6E1D6,
             std::string(sign) == "plus" ? "+" : "-");
    PutLabel(out, std::string("map/map_") + sign + "1.bmp", 12, 12, 0xF3EEE2,
             std::string(sign) == "plus" ? "+" : "-");
  }
  // The companions' windows: the homunculus and mercenary background with the combat values' labels, and
  // their buttons in the three-picture scheme.
  Pic homun = Panel(280, 180, kBody);
  const char* const kCombat[8] = {"ATK", "MATK", "HIT", "CRIT", "DEF", "MDEF", "FLEE", "ASPD"};
  for (int r = 0; r < 8; ++r) Write(&homun, 6, 28 + 18 * r, kCombat[r]);
  homun.Fill(0, 0, 280, 17, 0xDCD6C8);
  out.Put(basic + "homuninfo_bg.bmp", homun);
  struct Button {
    const char* name;
    const char* caption;
    int w;
  };
  for (Button b :
       {Button{"btn_rewrite", "NAME", 40}, Button{"btn_del", "DEL", 40}, Button{"btn_skill", "SKILL", 40},
        Button{"btn_feed", "FEED", 40}, Button{"btn_fired", "FIRE", 40}}) {
    PutLabel(out, std::string(b.name) + ".bmp", b.w, 16, 0xE6E1D6, b.caption);
    PutLabel(out, std::string(b.name) + "_a.bmp", b.w, 16, 0xF3EEE2, b.caption);
    PutLabel(out, std::string(b.name) + "_b.bmp", b.w, 16, 0xCFC9BC, b.caption);
  }
  // The quest list's tabs (active, inactive, all) and the quest details' page, close and target buttons.
  for (int t = 1; t <= 3; ++t) {
    Pic tabs(20, 94, 0xD9D4C8);
    tabs.Box(0, 0, 20, 94, kEdge);
    tabs.Fill(1, 1 + 31 * (t - 1), 18, 30, kBody);
    const char* const kTabs[3] = {"ON", "OFF", "ALL"};
    for (int k = 0; k < 3; ++k) Write(&tabs, 3, 12 + 31 * k, kTabs[k]);
    out.Put(basic + "tab_que_0" + std::to_string(t) + ".bmp", tabs);
  }
  out.Put(basic + "quest_window.bmp", Panel(350, 375, kBody));
  PutLabel(out, basic + "que_close_off.bmp", 11, 11, 0xE6E1D6, "X");
  PutLabel(out, basic + "que_close_on.bmp", 11, 11, 0xF3EEE2, "X");
  for (const char* letter : {"a", "b", "c"})
    PutLabel(out, basic + "que_btn_" + letter + ".bmp", 40, 16, 0xE6E1D6, "LIST");
}

void WriteSampleServiceWindows(const fs::path& dir) {
  Writer out(dir);
  const std::string basic = "basic_interface/";
  // The mailbox's two pages with their tabs at the left edge, and the reading page with its attachment box.
  for (int page = 1; page <= 3; ++page) {
    Pic bg = Panel(300, 400, kBody);
    bg.Fill(0, 0, 300, 17, kTitle);
    if (page < 3) {
      bg.Fill(1, 17 + 60 * (page - 1), 18, 59, 0xE6E1D6);
      Write(&bg, 4, 40, "LIST");
      Write(&bg, 4, 100, "NEW");
    } else {
      bg.Fill(21, 100, 258, 216, 0xFBF7EE);
    }
    out.Put(basic + "maillist" + std::to_string(page) + "_bg.bmp", bg);
  }
  Pic envelope = Panel(18, 12, 0xFFF6D8);
  for (int i = 1; i < 9; ++i) envelope.Set(i, i / 2 + 1, kEdge), envelope.Set(17 - i, i / 2 + 1, kEdge);
  out.Put(basic + "envelop.bmp", envelope);
  struct Button {
    const char* name;
    const char* caption;
    int w, h;
  };
  for (Button b :
       {Button{"close2", "X", 11, 11}, Button{"close", "X", 11, 11}, Button{"send", "SEND", 44, 18},
        Button{"cancel2", "BACK", 44, 18}, Button{"inputtibi", "PAY", 44, 18},
        Button{"settibi", "SET", 44, 18}, Button{"return", "RET", 44, 18}, Button{"remail", "RE", 44, 18},
        Button{"del", "DEL", 44, 18}, Button{"auction_view", "VIEW", 70, 22},
        Button{"auction_add", "ADD", 70, 22}, Button{"auction_sell", "SELL", 70, 22},
        Button{"auction_buy", "BIDS", 70, 22}, Button{"search", "GO", 30, 22}, Button{"add", "ADD", 54, 22},
        Button{"cancel", "CANCEL", 54, 22}, Button{"finish", "END", 54, 22}, Button{"buy", "BID", 54, 22},
        Button{"ok", "OK", 54, 22}}) {
    PutLabel(out, basic + b.name + ".bmp", b.w, b.h, 0xE6E1D6, b.caption);
    PutLabel(out, basic + b.name + "_a.bmp", b.w, b.h, 0xF3EEE2, b.caption);
  }
  for (int tab = 0; tab < 3; ++tab) {
    Pic bg = Panel(550, 300, kBody);
    bg.Fill(0, 0, 550, 17, kTitle);
    bg.Fill(1, 262, 548, 37, kBar);
    out.Put(basic + "auction_bg_" + std::to_string(tab) + ".bmp", bg);
  }
  Pic box = Panel(236, 161, kBody);
  box.Fill(0, 0, 236, 17, kTitle);
  out.Put(basic + "auction_msg.bmp", box);
  // The row menu: two entries, each lit by its own picture under the mouse.
  Pic menu = Panel(55, 40, 0xE6E1D6);
  Write(&menu, 6, 7, "BID");
  Write(&menu, 6, 27, "BUY");
  out.Put(basic + "auction_menu.bmp", menu);
  PutLabel(out, basic + "auction_menu_0.bmp", 55, 20, 0xF3EEE2, "BID");
  PutLabel(out, basic + "auction_menu_1.bmp", 55, 20, 0xF3EEE2, "BUY");
  // The option window's two backgrounds: with the skin choice's box and without it.
  for (int look = 0; look < 2; ++look) {
    Pic bg = Panel(280, 103, kBody);
    Write(&bg, 6, 8, "BGM");
    Write(&bg, 6, 27, "SOUND");
    // The skin's box (window y 62 to 82) holds its name, written at y 68, and the arrow button at 64.
    if (look == 0) bg.Box(74, 45, 183, 21, kEdge);
    out.Put(basic + "optwin" + std::to_string(look) + "_bg.bmp", bg);
  }
}
