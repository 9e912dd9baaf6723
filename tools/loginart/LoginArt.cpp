// Pictures of the login screens for the sample data and the tests: window backgrounds, buttons, check boxes.
#include "LoginArt.h"

#include "Canvas.h"

namespace loginart {

// Searches the table for an exact character and returns its five rows, top row first, each a value
// from 0 to 7. The pointer leads into static storage, so it stays valid and must not be freed. A
// character with no entry gives null, and that includes the space in captions such as "SIGN UP",
// so a caller has to test the result before reading rows.
const uint8_t* Glyph(char c) {
  static const struct {
    char c;
    uint8_t rows[5];
  } kGlyphs[] = {
      {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
      {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
      {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
      {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
      {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
      {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
      {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
      {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
      {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
      {'<', {1, 2, 4, 2, 1}}, {'>', {4, 2, 1, 2, 4}}, {'^', {2, 5, 0, 0, 0}}, {'v', {0, 0, 5, 5, 2}},
      {'+', {0, 2, 7, 2, 0}}, {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {'!', {2, 2, 2, 0, 2}},
      {'?', {6, 1, 2, 0, 2}}, {':', {0, 2, 0, 2, 0}}, {'/', {1, 1, 2, 4, 4}},
  };
  // The match is case-sensitive: 'v' is the down arrow and 'V' the letter, and no other lower-case
  // letter has an entry, which is why captions are written in capitals.
  for (const auto& g : kGlyphs)
    if (g.c == c) return g.rows;
  return nullptr;
}

namespace {

// The base of the framed windows: a body, a title strip 17 pixels high, then the frame. The frame
// comes last because the strip spans the full width and would otherwise cover its top and sides.
Canvas Window(const std::string& name, int w, int h) {
  Canvas c(name, w, h, kBody);
  c.Fill(0, 0, w, 17, kTitle);
  c.Box(0, 0, w, h, kEdge);
  return c;
}

// Appends three pictures of one button, 20 pixels high, in the order normal, hover, pressed. The
// two naming schemes are offset from each other: "btn_ok" gives btn_ok.bmp, btn_ok_a.bmp and
// btn_ok_b.bmp, while "esc_01" with lettered set gives esc_01a.bmp, esc_01b.bmp and esc_01c.bmp.
// So "_a" is the hover picture but a plain "a" is the normal one.
void Buttons(std::vector<Picture>& out, const std::string& base, int w, const char* caption,
             bool lettered = false) {
  const uint32_t fills[3] = {kButton, kButtonHover, kButtonDown};
  const char* plain[3] = {".bmp", "_a.bmp", "_b.bmp"};
  const char* letters[3] = {"a.bmp", "b.bmp", "c.bmp"};
  const char* const* suffix = lettered ? letters : plain;
  for (int i = 0; i < 3; ++i) {
    // The suffix and the fill share the index i, so the suffix arrays and fills must keep the same
    // order.
    Canvas c(base + suffix[i], w, 20, fills[i]);
    c.Box(0, 0, w, 20, kEdge);
    c.Caption(caption, kEdge);
    out.push_back(c);
  }
}

// A single square button with a one-character mark. Unlike Buttons it adds no suffix, so the name
// has to be the complete file name.
Picture Small(const std::string& name, const char* mark, int size = 13) {
  Canvas c(name, size, size, kButton);
  c.Box(0, 0, size, size, kEdge);
  c.Caption(mark, kEdge);
  return c;
}

}  // namespace

std::vector<Picture> LoginPictures() {
  std::vector<Picture> out;
  // Names with this prefix lie in the login subfolder; names without it, such as win_msgbox.bmp,
  // lie directly in the interface picture folder.
  const std::string login = "login_interface\\";
  Canvas msgbox = Window("win_msgbox.bmp", 280, 120);
  out.push_back(msgbox);

  // The login window draws its picture and nothing else: the words beside its fields are the skin's.
  Canvas loginWnd = Window(login + "win_login.bmp", 280, 120);
  // The fields start at y 28 and 60; their words below start 5 pixels further down, at 33 and 65.
  // Move a field and its word together.
  for (int y : {30, 62}) loginWnd.Fill(90, y - 2, 104, 20, kField);
  loginWnd.TextLeftOf(84, 33, "ACCOUNT", kEdge, 2);
  loginWnd.TextLeftOf(84, 65, "PASSWORD", kEdge, 2);
  loginWnd.Text(248, 37, "SAVE", kEdge);
  out.push_back(loginWnd);

  out.push_back(Window(login + "win_service.bmp", 280, 200));
  out.push_back(Window(login + "win_service_ph.bmp", 280, 200));
  out.push_back(Window(login + "selCharForIntergration.bmp", 540, 400));
  out.push_back(Window(login + "selCharForIntergration2.bmp", 783, 400));
  Canvas checked("checkbox_1.bmp", 10, 10, 0xFFFFFF);
  checked.Box(0, 0, 10, 10, kEdge);
  // The mark leaves 2 pixels free on every side of the 10-pixel box: 2 + 6 + 2.
  checked.Fill(2, 2, 6, 6, kEdge);
  out.push_back(checked);
  Canvas unchecked("checkbox_0.bmp", 10, 10, 0xFFFFFF);
  unchecked.Box(0, 0, 10, 10, kEdge);
  out.push_back(unchecked);
  Canvas rename = Window(login + "change_name.bmp", 184, 105);
  rename.Fill(58, 42, 104, 22, kField);
  out.push_back(rename);
  // The character select window shows a character's values in two columns of six labels (at x 69 and
  // 213, 16 pixels apart from y 206); what each value is stands beside it in the picture.
  Canvas select = Window(login + "win_select.bmp", 576, 342);
  select.Fill(8, 200, 508, 104, 0xE8E4DA);
  static const char* const kSelectWords[2][6] = {{"NAME", "JOB", "LEVEL", "EXP", "HP", "SP"},
                                                 {"STR", "AGI", "VIT", "INT", "DEX", "LUK"}};
  // The words are placed from x 63 and 207, 6 pixels short of the value columns at 69 and 213.
  // Their rows run from y 208 to 288, each 2 pixels below the top of its value.
  for (int column = 0; column < 2; ++column)
    for (int row = 0; row < 6; ++row)
      select.TextLeftOf(column ? 207 : 63, 208 + 16 * row, kSelectWords[column][row], kEdge, 2);
  out.push_back(select);
  // The make window: the preview's hair choices, the name field, the six stat arrows around the chart and
  // the stat values at the right (x 489, 16 pixels apart from y 42).
  Canvas make = Window(login + "win_make.bmp", 576, 342);
  make.Fill(30, 40, 130, 190, 0xE8E4DA);
  make.Text(76, 88, "COLOR", kEdge, 2);
  make.Text(76, 137, "STYLE", kEdge, 2);
  make.TextLeftOf(58, 248, "NAME", kEdge, 2);
  static const char* const kStatWords[6] = {"STR", "AGI", "VIT", "INT", "DEX", "LUK"};
  // The same offsets as in the select window: x 483 is 6 less than 489, and the rows from y 44 to
  // 124 sit 2 pixels below the values.
  for (int i = 0; i < 6; ++i) make.TextLeftOf(483, 44 + 16 * i, kStatWords[i], kEdge, 2);
  make.Text(266, 37, "STR", kEdge, 2);
  make.Text(266, 260, "INT", kEdge, 2);
  make.TextLeftOf(186, 106, "AGI", kEdge, 2);
  make.TextLeftOf(186, 192, "DEX", kEdge, 2);
  make.Text(366, 106, "VIT", kEdge, 2);
  make.Text(366, 192, "LUK", kEdge, 2);
  out.push_back(make);

  // Filled with the see-through colour, so only the two nested one-pixel frames show and whatever
  // lies behind the box stays visible.
  Canvas frame(login + "box_select.bmp", 128, 150, kKey);
  frame.Box(0, 0, 128, 150, 0x7C97CE);
  frame.Box(1, 1, 126, 148, 0x7C97CE);
  out.push_back(frame);

  Canvas nameEdit(login + "name-edit.bmp", 100, 18, kField);
  out.push_back(nameEdit);
  Canvas on(login + "chk_saveon.bmp", 12, 12, 0xFFFFFF);
  on.Box(0, 0, 12, 12, kEdge);
  // A 12-pixel box with a 6-pixel mark leaves 3 pixels on every side.
  on.Fill(3, 3, 6, 6, kEdge);
  out.push_back(on);
  Canvas off(login + "chk_saveoff.bmp", 12, 12, 0xFFFFFF);
  off.Box(0, 0, 12, 12, kEdge);
  out.push_back(off);

  Buttons(out, "btn_ok", 42, "OK");
  Buttons(out, "btn_cancel", 42, "CANCEL");
  Buttons(out, "btn_make", 42, "MAKE");
  Buttons(out, "btn_del", 42, "DELETE");
  Buttons(out, "btn_charge", 42, "PAY");
  Buttons(out, login + "btn_connect", 42, "CONNECT");
  Buttons(out, login + "btn_exit", 42, "EXIT");
  Buttons(out, login + "btn_request", 42, "SIGN UP");
  Buttons(out, login + "btn_change_name", 42, "RENAME");
  // The Escape and death menus.
  Buttons(out, "esc_01", 222, "CHARACTER SELECT", true);
  Buttons(out, "esc_02", 222, "CANCEL", true);
  Buttons(out, "esc_03", 222, "QUIT", true);
  Buttons(out, "esc_04", 222, "RESTART", true);
  Buttons(out, "esc_05", 222, "REVIVE", true);
  out.push_back(Window("win_msgbox1.bmp", 280, 143));

  static const char* kStats[6] = {"str", "agi", "vit", "int", "dex", "luk"};
  for (const char* s : kStats) {
    // The 0 and 1 files of a stat hold the same picture under two names.
    out.push_back(Small(login + "arw-" + s + "0.bmp", "+"));
    out.push_back(Small(login + "arw-" + s + "1.bmp", "+"));
  }
  Buttons(out, "btn_agree", 42, "AGREE");
  Buttons(out, "btn_disagree", 42, "NO");
  Buttons(out, "btn_next", 42, ">");
  Buttons(out, "btn_back", 42, "<");
  Buttons(out, "btn_close", 42, "CLOSE");
  // The warning picture: a dark screen with a yellow band.
  Canvas warning(login + "warning.bmp", 640, 480, 0x20242C);
  // The band covers y 200 to 279, leaving 200 rows of dark screen above and below it.
  warning.Fill(0, 200, 640, 80, 0xE8C040);
  out.push_back(warning);
  // The sides of the item, list and notice windows: 20 pixels each, so that the right one lies under the
  // scroll bar column (w - 15) and the window shows no gap there while a bar has nothing to scroll.
  Canvas left("basic_interface\\itemwin_left.bmp", 20, 8, kBody);
  left.Fill(0, 0, 1, 8, kEdge);
  out.push_back(left);
  Canvas right("basic_interface\\itemwin_right.bmp", 20, 8, kBody);
  // The outer edge is the last column here, x 19, where the left side has it at x 0.
  right.Fill(19, 0, 1, 8, kEdge);
  out.push_back(right);
  // These three arrows complete the scroll bar pieces of ControlPictures, which supplies
  // scroll0down.bmp but not these. Their default size of 13 matches the bar thickness used there.
  out.push_back(Small("scroll1left.bmp", "<"));
  out.push_back(Small("scroll1right.bmp", ">"));
  out.push_back(Small("scroll0up.bmp", "^"));
  return out;
}

std::vector<Picture> DealPictures() {
  std::vector<Picture> out;
  const std::string basic = "basic_interface\\";
  Buttons(out, "btn_buy", 42, "BUY");
  Buttons(out, "btn_sell", 42, "SELL");
  Buttons(out, "btn_exchange", 42, "TRADE");
  // The trade window's buttons while its side is locked.
  for (const char* name : {"btn_ok_dis.bmp", "btn_exchange_dis.bmp"}) {
    // A locked button has one picture, so it is drawn directly in greys rather than through
    // Buttons, at the same 42 x 20 size.
    Canvas off(name, 42, 20, 0xB8B8B8);
    off.Box(0, 0, 42, 20, 0x808080);
    // Both names start with "btn_", so the character at index 4 tells them apart: 'o' for ok, 'e'
    // for exchange. Another name in the list would need its own case here.
    off.Caption(name[4] == 'o' ? "OK" : "TRADE", 0x808080);
    out.push_back(off);
  }
  out.push_back(Small("btn_resize.bmp", "/", 16));
  // The drop-down buttons of the chat-room forms.
  const char* boxes[3] = {"txtbox_btn_a.bmp", "txtbox_btn_b.bmp", "txtbox_btn_c.bmp"};
  for (const char* name : boxes) out.push_back(Small(basic + name, "v"));
  // The chat-room forms (280 x 120) and the trade window (560 x 377): a title strip and a body.
  Canvas formTitle(basic + "titlebar_fix.bmp", 280, 17, kTitle);
  formTitle.Box(0, 0, 280, 17, kEdge);
  out.push_back(formTitle);
  // The body's height is what the title strip leaves of the form: 120 - 17 = 103. The trade
  // window's body is likewise 377 - 17 = 360.
  Canvas form(basic + "chatwin0_bg.bmp", 280, 103, kBody);
  form.Box(0, 0, 280, 103, kEdge);
  out.push_back(form);
  Canvas tradeTitle(basic + "titlebar_fix2.bmp", 560, 17, kTitle);
  tradeTitle.Box(0, 0, 560, 17, kEdge);
  out.push_back(tradeTitle);
  Canvas trade(basic + "exchange_bg2.bmp", 560, 360, kBody);
  trade.Box(0, 0, 560, 360, kEdge);
  // The divider takes columns 279 and 280, leaving 279 columns on each side of the 560.
  trade.Fill(279, 0, 2, 360, kEdge);
  out.push_back(trade);
  // The lower corners of the cart look choice.
  for (const char* name : {"sysboxs_ld.bmp", "sysboxs_rd.bmp"}) {
    Canvas corner(name, 8, 8, kBody);
    corner.Fill(0, 7, 8, 1, kEdge);
    // Index 8 is the character after "sysboxs_": 'l' puts the side edge in column 0, 'r' in column
    // 7. These 8 x 8 corners have no folder prefix, so they don't collide with the 3 x 3 ones of
    // the same file name that ControlPictures puts under basic_interface.
    corner.Fill(name[8] == 'l' ? 0 : 7, 0, 1, 8, kEdge);
    out.push_back(corner);
  }
  return out;
}

std::vector<Picture> NoticePictures() {
  std::vector<Picture> out;
  // Twelve tiles per set; each tile has its own shade so that a misplaced tile shows.
  for (const char* set : {"T_", "T2_"})
    for (int row = 1; row <= 3; ++row)
      for (int column = 1; column <= 4; ++column) {
        // The second character tells the sets apart: '_' in "T_", '2' in "T2_".
        const uint32_t base = set[1] == '_' ? 0x304868 : 0x486830;
        // The row raises red and the column raises blue, in steps of 0x10. Row 1, column 1 of the
        // first set is 0x404878 and row 3, column 4 is 0x6048A8. No channel passes 0xFF, so no
        // step carries into its neighbour.
        const uint32_t shade = base + static_cast<uint32_t>(row * 0x100000 + column * 0x000010);
        Canvas tile(std::string(set) + "배경" + std::to_string(row) + "-" + std::to_string(column) + ".bmp",
                    32, 32, shade);
        out.push_back(tile);
      }
  for (int i = 1; i <= 4; ++i) {
    Canvas tape("T_테입" + std::to_string(i) + ".tga", 32, 8, 0xD8C070);
    // The top row takes the see-through colour, which Encode turns into alpha 0 because the name
    // ends in ".tga".
    tape.Fill(0, 0, 32, 1, kKey);
    out.push_back(tape);
  }
  Canvas badge("T_12세.tga", 32, 32, kKey);
  badge.Fill(8, 8, 16, 16, 0xE05030);
  badge.Caption("+", 0xFFFFFF);
  out.push_back(badge);
  Canvas adult("T_브리성인.tga", 32, 16, kKey);
  adult.Fill(2, 2, 28, 12, 0xF0F0F0);
  out.push_back(adult);
  for (int i = 1; i <= 4; ++i) {
    Canvas rating("T_R" + std::to_string(i) + ".tga", 32, 32, kKey);
    // Only blue changes, from 0x80 for the first rating to 0xE0 for the fourth, which still fits
    // its byte; a fifth step would carry into green.
    rating.Fill(4, 4, 24, 24, 0x40A060 + static_cast<uint32_t>(i * 0x20));
    out.push_back(rating);
  }
  return out;
}

// Chooses the format by the last four characters of the name, in lower case only; any other ending
// gives a BMP. The picture must hold w * h pixels in rgb, since the loops index it without
// checking.
std::string Encode(const Picture& p) {
  const bool tga = p.name.size() >= 4 && p.name.compare(p.name.size() - 4, 4, ".tga") == 0;
  std::string bytes;
  // Writes the low `count` bytes of v, lowest first. It overwrites in place and never grows the
  // string, so bytes must have its final size before the first call.
  auto put = [&bytes](size_t at, uint32_t v, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 255);
  };
  if (tga) {
    // Uncompressed true colour, rows bottom first.
    bytes.assign(18 + static_cast<size_t>(p.w) * p.h * 4, '\0');
    bytes[2] = 2;
    put(12, static_cast<uint32_t>(p.w), 2);
    put(14, static_cast<uint32_t>(p.h), 2);
    bytes[16] = 32;
    // The descriptor byte: eight alpha bits, with the origin bit left clear, which means the
    // bottom row comes first.
    bytes[17] = 8;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        const uint32_t c = p.rgb[static_cast<size_t>(y) * p.w + x];
        // Only an exact match with the key colour becomes see-through; a shade one step away stays
        // opaque.
        const uint32_t alpha = c == kKey ? 0u : 0xFFu;
        // Lowest byte first, the value lands as blue, green, red, alpha, the order TGA expects.
        // Row y goes to row h - 1 - y, so the top row is written last.
        put(18 + (static_cast<size_t>(p.h - 1 - y) * p.w + x) * 4, alpha << 24 | c, 4);
      }
    return bytes;
  }
  // BMP rows are padded to a multiple of four bytes: a 42-pixel row takes 126 bytes and is stored
  // in 128, a 1-pixel row takes 3 and is stored in 4.
  const int pitch = (p.w * 3 + 3) & ~3;
  // 54 is the 14-byte file header plus the 40-byte info header. Filling with zeros also settles
  // the row padding and the header fields not set below, such as compression 0 for plain pixels.
  bytes.assign(54 + static_cast<size_t>(pitch) * p.h, '\0');
  bytes[0] = 'B', bytes[1] = 'M';
  put(2, static_cast<uint32_t>(bytes.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(p.w), 4);
  // A positive height marks the rows as stored bottom first, which the loop below relies on.
  put(22, static_cast<uint32_t>(p.h), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  // There is no alpha here, so the key colour is stored as an ordinary colour and the reader has
  // to recognise it.
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      put(54 + static_cast<size_t>(p.h - 1 - y) * pitch + static_cast<size_t>(x) * 3,
          p.rgb[static_cast<size_t>(y) * p.w + x], 3);
  return bytes;
}

// Makes one picture under exactly the name given, with no state suffixes, so a button with several
// states needs a call for each.
Picture Label(const std::string& name, int w, int h, uint32_t fill, const char* caption) {
  Canvas c(name, w, h, fill);
  c.Box(0, 0, w, h, kEdge);
  c.Caption(caption, kEdge);
  return c;
}

}  // namespace loginart
