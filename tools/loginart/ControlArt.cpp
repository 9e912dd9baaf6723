// Pictures of the interface's common controls for the sample data: scroll bars, gauges, list corners,
// radio buttons, the edit frame and the title balloons.
#include "Canvas.h"
#include "LoginArt.h"

namespace loginart {

namespace {

constexpr uint32_t kTrack = 0xE3DED3;
constexpr uint32_t kLight = 0xFFFFFF;
constexpr uint32_t kShade = 0xB8B2A4;

// A square arrow button of the scroll bars: the mark on a framed button.
Canvas ArrowButton(const std::string& name, int w, int h, const char* mark) {
  Canvas c(name, w, h, kButton);
  c.Box(0, 0, w, h, kEdge);
  c.Fill(1, 1, w - 2, 1, kLight);
  c.Caption(mark, kEdge);
  return c;
}

// A piece of the scroll track, `along` pixels long on a bar `thick` pixels thick.
Canvas Track(const std::string& name, bool vertical, int along, int thick) {
  Canvas c(name, vertical ? thick : along, vertical ? along : thick, kTrack);
  if (vertical)
    c.Fill(0, 0, 1, along, kShade), c.Fill(thick - 1, 0, 1, along, kShade);
  else
    c.Fill(0, 0, along, 1, kShade), c.Fill(0, thick - 1, along, 1, kShade);
  return c;
}

// A piece of the thumb: its first end, its middle or its second end.
Canvas Thumb(const std::string& name, bool vertical, int piece, int thick) {
  const int along = 4;
  Canvas c(name, vertical ? thick : along, vertical ? along : thick, kButton);
  auto line = [&](int at, uint32_t colour) {
    if (vertical)
      c.Fill(1, at, thick - 2, 1, colour);
    else
      c.Fill(at, 1, 1, thick - 2, colour);
  };
  if (vertical)
    c.Fill(1, 0, 1, along, kLight), c.Fill(0, 0, 1, along, kEdge), c.Fill(thick - 1, 0, 1, along, kEdge);
  else
    c.Fill(0, 1, along, 1, kLight), c.Fill(0, 0, along, 1, kEdge), c.Fill(0, thick - 1, along, 1, kEdge);
  if (piece == 0) line(0, kEdge), line(1, kLight);
  if (piece == 1) line(1, kShade);
  if (piece == 2) line(along - 1, kEdge), line(along - 2, kShade);
  return c;
}

void ScrollBars(std::vector<Picture>& out) {
  const int t = 13;
  out.push_back(Track("scroll0mid.bmp", true, t, t));
  out.push_back(ArrowButton("scroll0down.bmp", t, t, "v"));
  out.push_back(Thumb("scroll0bar_up.bmp", true, 0, t));
  out.push_back(Thumb("scroll0bar_mid.bmp", true, 1, t));
  out.push_back(Thumb("scroll0bar_down.bmp", true, 2, t));
  out.push_back(Track("scroll1mid.bmp", false, t, t));
  out.push_back(Thumb("scroll1bar_left.bmp", false, 0, t));
  out.push_back(Thumb("scroll1bar_mid.bmp", false, 1, t));
  out.push_back(Thumb("scroll1bar_right.bmp", false, 2, t));
  // The arrows of the dialogue scroll bars (10 x 11) and of the small ones (9 x 9).
  const std::string basic = "basic_interface\\";
  out.push_back(ArrowButton(basic + "dialscr_up.bmp", 10, 11, "^"));
  out.push_back(ArrowButton(basic + "dialscr_down.bmp", 10, 11, "v"));
  out.push_back(ArrowButton(basic + "dialscr_up1.bmp", 9, 9, "^"));
  out.push_back(ArrowButton(basic + "dialscr_down1.bmp", 9, 9, "v"));
}

// The companions' gauges: a 60 x 9 track and the bar's ends (4 pixels) and middle (1 pixel) in blue, or in
// red when little is left.
void Gauges(std::vector<Picture>& out) {
  const std::string basic = "basic_interface\\";
  Canvas back(basic + "gze_bg.bmp", 60, 9, 0x303840);
  back.Box(0, 0, 60, 9, 0x101418);
  out.push_back(back);
  const struct {
    const char* name;
    uint32_t fill, shine;
  } kBars[] = {{"gzeblue", 0x3070E0, 0x90C0FF}, {"gzered", 0xD03030, 0xFF9090}};
  for (const auto& bar : kBars) {
    const std::string stem = basic + bar.name;
    for (int piece = 0; piece < 3; ++piece) {
      const char* suffix[3] = {"_left.bmp", "_mid.bmp", "_right.bmp"};
      const int w = piece == 1 ? 1 : 4;
      Canvas c(stem + suffix[piece], w, 9, kKey);
      c.Fill(0, 2, w, 5, bar.fill);
      c.Fill(0, 2, w, 1, bar.shine);
      if (piece == 0) c.Fill(0, 2, 2, 5, kKey), c.Fill(2, 2, 1, 5, bar.shine);
      if (piece == 2) c.Fill(2, 2, 2, 5, kKey);
      out.push_back(c);
    }
  }
}

// The corners of drop-down lists, the radio buttons, the framed edit field and the balloon icons.
void SmallPieces(std::vector<Picture>& out) {
  const std::string basic = "basic_interface\\";
  const char* corners[4] = {"sysboxs_lu.bmp", "sysboxs_ld.bmp", "sysboxs_ru.bmp", "sysboxs_rd.bmp"};
  for (int i = 0; i < 4; ++i) {
    Canvas c(basic + corners[i], 3, 3, kBody);
    c.Set(i < 2 ? 0 : 2, i % 2 == 0 ? 0 : 2, kEdge);
    out.push_back(c);
  }
  const char* radios[3] = {"radiobtn_off.bmp", "radiobtn_on.bmp", "radiobtn_on1.bmp"};
  for (int i = 0; i < 3; ++i) {
    Canvas c(radios[i], 11, 11, kKey);
    c.Fill(2, 1, 7, 9, kLight), c.Fill(1, 2, 9, 7, kLight);
    c.Box(2, 0, 7, 1, kEdge), c.Box(2, 10, 7, 1, kEdge), c.Box(0, 2, 1, 7, kEdge), c.Box(10, 2, 1, 7, kEdge);
    c.Set(1, 1, kEdge), c.Set(9, 1, kEdge), c.Set(1, 9, kEdge), c.Set(9, 9, kEdge);
    if (i > 0) c.Fill(3, 3, 5, 5, i == 1 ? kEdge : 0x3070E0);
    out.push_back(c);
  }
  // The edit field's frame: a 10-pixel left end, 24-pixel middles and a right end, 20 pixels high.
  const struct {
    const char* name;
    int w;
    bool left, right;
  } kField[] = {{"type_dialog_l.bmp", 10, true, false},
                {"type_dialog_m.bmp", 24, false, false},
                {"type_dialog_r.bmp", 10, false, true}};
  for (const auto& f : kField) {
    Canvas c(f.name, f.w, 20, kLight);
    c.Fill(0, 0, f.w, 1, kEdge), c.Fill(0, 19, f.w, 1, kEdge);
    if (f.left) c.Fill(0, 0, 1, 20, kEdge);
    if (f.right) c.Fill(f.w - 1, 0, 1, 20, kEdge);
    out.push_back(c);
  }
  // The title balloons' icons and pointer, and the battleground's enemy mark.
  const struct {
    const char* name;
    uint32_t colour;
    const char* mark;
  } kIcons[] = {{"chat_open.bmp", 0x40A060, "+"},
                {"chat_close.bmp", 0xA04040, "-"},
                {"shop.bmp", 0xD0A030, "S"},
                {"전장적표시.bmp", 0xD02020, "!"}};
  for (const auto& icon : kIcons) {
    Canvas c(icon.name, 13, 13, kKey);
    c.Fill(1, 1, 11, 11, icon.colour);
    c.Box(1, 1, 11, 11, kEdge);
    c.Caption(icon.mark, kLight);
    out.push_back(c);
  }
  Canvas arrow("sysbox_arr_l.bmp", 12, 7, kKey);
  for (int y = 0; y < 7; ++y) arrow.Fill(y, y, 12 - 2 * y, 1, y == 0 ? kEdge : kBody);
  out.push_back(arrow);
}

}  // namespace

std::vector<Picture> ControlPictures() {
  std::vector<Picture> out;
  ScrollBars(out);
  Gauges(out);
  SmallPieces(out);
  return out;
}

}  // namespace loginart
