// The sample character's skills: their table rows and the pictures of the skill windows and packets.
#include "SampleSkills.h"

#include "Canvas.h"
#include "SampleData.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace fs = std::filesystem;

namespace {

using loginart::Canvas;
using loginart::kBody;
using loginart::kEdge;
using loginart::kKey;
using loginart::kTitle;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kDark = 0x303030;

// One skill of the sample: its rows, and its icon's colour and letter.
struct SampleSkill {
  NamedSkill text;
  uint32_t color;
  char letter;
};

std::vector<int> Costs(int first) {
  std::vector<int> costs;
  for (int level = 0; level < 10; ++level) costs.push_back(first + level);
  return costs;
}

const std::vector<SampleSkill>& SampleSkills() {
  static const std::vector<SampleSkill> kSkills = {
      {{"ZJ_GONOR", "Basic_Skill", {"Max Level: 9", "Trade, sit and chat as you learn."}, {}, 0, 9},
       0x9A958A,
       'B'},
      {{"FN_KIREZIBO", "Ember_Dart", {"Max Level: 10", "A dart of fire at one enemy."}, Costs(4), 1, 10},
       0xE05A20,
       'E'},
      {{"FN_KELOGABOSATE",
        "Thunder_Field",
        {"Max Level: 10", "Lightning falls on the cells around a chosen cell."},
        Costs(8),
        2,
        10},
       0x3C6CE0,
       'T'},
      {{"JB_ILADOL", "Swift_Step", {"Max Level: 10", "You move faster for a minute."}, Costs(6), 3, 10},
       0x3CB043,
       'S'},
      {{"JB_LOLE", "Mending_Light", {"Max Level: 10", "Heals a player."}, Costs(10), 7, 10}, 0xF0D040, 'M'},
      {{"HBUP_LOLE",
        "Companion_Balm",
        {"Max Level: 5", "The homunculus heals its master."},
        Costs(10),
        -1,
        5},
       0xD070C0,
       'C'},
      {{"ZY_FARI", "Mercenary_Thrust", {"Max Level: 5", "The mercenary's thrust."}, {}, -1, 5},
       0x8A5A3A,
       'T'},
      // The two skills of the sample guild, on its skill page.
      {{"TJ_SOFEPUNI",
        "Lantern_Watch",
        {"Max Level: 1", "The guild keeps a watch over its hall."},
        {},
        -1,
        1},
       0xE0A030,
       'L'},
      {{"TJ_AZIBOEDORULNE",
        "Harbor_Bond",
        {"Max Level: 1", "The harbor's wardens answer the guild's call."},
        {},
        -1,
        1},
       0x3090A0,
       'H'},
  };
  return kSkills;
}

// A letter of the captions, drawn scale times as large with its top left corner at (x, y).
void BigLetter(Canvas& c, int x, int y, char letter, int scale, uint32_t color) {
  const uint8_t* g = loginart::Glyph(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  if (!g) return;
  for (int r = 0; r < 5; ++r)
    for (int b = 0; b < 3; ++b)
      if (g[r] & (4 >> b)) c.Fill(x + b * scale, y + r * scale, scale, scale, color);
}

// A skill icon: a framed square of the skill's colour with its letter, on see-through ground.
Canvas Icon(uint32_t color, char letter) {
  Canvas c(24, 24, kKey);
  c.Fill(2, 2, 20, 20, color);
  c.Box(2, 2, 20, 20, kDark);
  c.Fill(3, 3, 18, 1, kWhite);
  BigLetter(c, 8, 5, letter, 3, kWhite);
  return c;
}

// A button: a framed picture of one colour with a caption; the pressed one is darker.
Canvas Button(int w, int h, int state, const char* caption) {
  const uint32_t fill[3] = {0xE6E1D6, 0xF3EEE2, 0xCFC9BC};
  Canvas c(w, h, fill[state]);
  c.Box(0, 0, w, h, kEdge);
  c.Caption(caption, kEdge);
  return c;
}

// A piece of a horizontal bar: frame line on top (and bottom), shine under it, frame on the sides named.
Canvas BarPiece(int w, int h, uint32_t fill, bool left, bool right) {
  Canvas c(w, h, fill);
  c.Fill(0, 0, w, 1, kEdge);
  c.Fill(0, h - 1, w, 1, kEdge);
  c.Fill(0, 1, w, 1, kWhite);
  if (left) c.Fill(0, 0, 1, h, kEdge);
  if (right) c.Fill(w - 1, 0, 1, h, kEdge);
  return c;
}

// The shortcut bar: nine sunken slots of 26 pixels every 29 from x 4, and the page number's corner.
Canvas ShortcutBar() {
  Canvas c(280, 34, kBody);
  c.Box(0, 0, 280, 34, kEdge);
  for (int column = 0; column < 9; ++column) {
    const int x = 4 + 29 * column;
    c.Fill(x, 3, 26, 26, 0xE3DED3);
    c.Box(x, 3, 26, 26, 0xB8B2A4);
  }
  c.Box(265, 15, 13, 16, 0xB8B2A4);
  return c;
}

// The ground target circle: two rings and a cross on see-through ground.
Canvas TargetCircle() {
  constexpr int kSize = 64;
  Canvas c("magic_target.tga", kSize, kSize, kKey);
  const float centre = (kSize - 1) / 2.0f;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = x - centre, dy = y - centre, d2 = dx * dx + dy * dy;
      if ((d2 > 26 * 26 && d2 < 30 * 30) || (d2 > 14 * 14 && d2 < 16 * 16)) c.Set(x, y, 0x80C0FF);
      if ((x == kSize / 2 || y == kSize / 2) && d2 < 30 * 30) c.Set(x, y, 0xC0E0FF);
    }
  return c;
}

// The ground text's letters: 64 cells of 32 x 32, eight in a row: capitals, small letters (drawn as
// capitals), '?' at 53 and the digits from 54.
Canvas GroundLetters() {
  Canvas c(256, 256, kKey);
  auto put = [&](int glyph, char letter) {
    BigLetter(c, (glyph % 8) * 32 + 8, (glyph / 8) * 32 + 4, letter, 5, 0xFFF0A0);
  };
  for (int i = 0; i < 26; ++i) {
    put(i, static_cast<char>('A' + i));
    put(26 + i, static_cast<char>('A' + i));
  }
  put(53, '?');
  for (int i = 0; i < 10; ++i) put(54 + i, static_cast<char>('0' + i));
  return c;
}

std::string Lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

}  // namespace

std::vector<NamedSkill> SampleSkillTexts() {
  std::vector<NamedSkill> texts;
  for (const SampleSkill& s : SampleSkills()) texts.push_back(s.text);
  return texts;
}

void WriteSampleSkillPictures(const fs::path& dir) {
  const fs::path ui = dir / "data" / "texture" / "유저인터페이스";
  auto put = [&](const fs::path& path, const Canvas& c) { WriteFile(path, MakeBmp24(c.w, c.h, c.rgb)); };
  for (const SampleSkill& s : SampleSkills())
    put(ui / "item" / (Lower(s.text.idName) + ".bmp"), Icon(s.color, s.letter));
  // The icon of a skill without one, and the mark over a skill that waits out its delay.
  put(ui / "item" / "qj_totutonulasofe.bmp", Icon(0xB8B2A4, '?'));
  Canvas delay(24, 24, kKey);
  for (int y = 2; y < 22; ++y)
    for (int x = 2 + y % 2; x < 22; x += 2) delay.Set(x, y, kDark);
  put(ui / "item" / "앙햐샬귭머리핀.bmp", delay);

  const fs::path basic = ui / "basic_interface";
  put(basic / "shortitem_bg.bmp", ShortcutBar());
  // The skill tree's bars: the title bar on top, 20 high, and the button bar at the bottom, 32 high.
  put(basic / "skill_upbar_left.bmp", BarPiece(12, 20, kTitle, true, false));
  put(basic / "skill_upbar_mid.bmp", BarPiece(5, 20, kTitle, false, false));
  put(basic / "skill_upbar_right.bmp", BarPiece(12, 20, kTitle, false, true));
  put(basic / "skill_botbar_left.bmp", BarPiece(12, 32, 0xD9D4C8, true, false));
  put(basic / "skill_botbar_mid.bmp", BarPiece(5, 32, 0xD9D4C8, false, false));
  put(basic / "skill_botbar_right.bmp", BarPiece(12, 32, 0xD9D4C8, false, true));
  Canvas empty(24, 24, 0xE3DED3);
  empty.Box(0, 0, 24, 24, 0xB8B2A4);
  put(basic / "no_skill.bmp", empty);
  const char* const kStates[3] = {"a", "b", "c"};
  for (int state = 0; state < 3; ++state)
    put(basic / (std::string("skill_up_") + kStates[state] + ".bmp"), Button(26, 13, state, "UP"));
  put(basic / "arw_left.bmp", Button(11, 11, 0, "<"));
  put(basic / "arw_right.bmp", Button(11, 11, 0, ">"));
  put(basic / "sys_mini_off.bmp", Button(11, 11, 0, "-"));
  put(basic / "sys_mini_on.bmp", Button(11, 11, 1, "-"));
  Canvas grip(16, 16, kKey);
  for (int i = 0; i < 16; ++i) grip.Set(15 - i, i, kEdge), grip.Set(15 - i / 2, 8 + i / 2, kEdge);
  put(ui / "btn_resize.bmp", grip);
  // The companion list's title flash (its sides are the item windows').
  put(basic / "titlebar_left2.bmp", BarPiece(20, 17, 0xE0B060, true, false));
  put(basic / "titlebar_mid2.bmp", BarPiece(12, 17, 0xE0B060, false, false));
  put(basic / "titlebar_right2.bmp", BarPiece(20, 17, 0xE0B060, false, true));
  // The buttons: apply and reset of the tree, use of the companion list, each up, hovered and pressed.
  const char* const kSuffix[3] = {"", "_a", "_b"};
  for (int state = 0; state < 3; ++state) {
    put(ui / (std::string("btn_apply") + kSuffix[state] + ".bmp"), Button(46, 20, state, "APPLY"));
    put(ui / (std::string("btn_reset") + kSuffix[state] + ".bmp"), Button(46, 20, state, "RESET"));
    put(ui / (std::string("btn_use") + kSuffix[state] + ".bmp"), Button(44, 20, state, "USE"));
  }

  const fs::path effect = dir / "data" / "texture" / "effect";
  WriteFile(effect / "magic_target.tga", loginart::Encode(TargetCircle()));
  put(effect / "alpabet.bmp", GroundLetters());
  // The bell the sample server's sound notice rings.
  WriteFile(dir / "data" / "wav" / "effect" / "skill_bell.wav", ToneWav(1, 22050, 0.4, 880));
  // The healing chime of the skills and items that heal (the round of skill packets plays one).
  WriteFile(dir / "data" / "wav" / "_heal_effect.wav", ToneWav(1, 22050, 0.5, 990));
}
