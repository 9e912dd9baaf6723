// Sample pictures of the chat windows (their buttons, strips, grips, switches and tabs) and the emotion
// sprite with its two action files.
#include "LoginArt.h"
#include "SampleData.h"
#include "SpriteWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace sw = spritewriter;

namespace {

constexpr uint32_t kKey = 0xFF00FF;  // drawn as see-through
constexpr uint32_t kBody = 0xF1EEE6;
constexpr uint32_t kEdge = 0x56637E;
constexpr uint32_t kLight = 0xFFFFFF;
constexpr uint32_t kHover = 0xFFF6D8;
constexpr uint32_t kDown = 0xCFC9BC;
constexpr uint32_t kStrip = 0x3A4660;   // the typing strip under the chat lines
constexpr uint32_t kBattle = 0x7A2E2E;  // the strip while the battle-mode keys are live

struct Pic : loginart::Picture {
  Pic(const std::string& n, int width, int height, uint32_t fill) {
    name = n, w = width, h = height;
    rgb.assign(static_cast<size_t>(w) * h, fill);
  }
  void Fill(int x, int y, int fw, int fh, uint32_t c) {
    for (int j = y; j < y + fh; ++j)
      for (int i = x; i < x + fw; ++i)
        if (i >= 0 && j >= 0 && i < w && j < h) rgb[static_cast<size_t>(j) * w + i] = c;
  }
  void Frame(uint32_t c) {
    Fill(0, 0, w, 1, c), Fill(0, h - 1, w, 1, c), Fill(0, 0, 1, h, c), Fill(w - 1, 0, 1, h, c);
  }
};

// A small square button in its three looks; mark draws its sign.
template <typename Mark>
void Button(std::vector<loginart::Picture>& out, const std::string& normal, const std::string& hover,
            const std::string& pressed, int size, Mark mark) {
  const std::string names[3] = {normal, hover, pressed};
  const uint32_t fills[3] = {kBody, kHover, kDown};
  for (int i = 0; i < 3; ++i) {
    if (names[i].empty()) continue;
    Pic p(names[i], size, size, fills[i]);
    p.Frame(kEdge);
    mark(p);
    out.push_back(p);
  }
}

std::vector<loginart::Picture> ChatPictures() {
  std::vector<loginart::Picture> out;
  const std::string b = "basic_interface\\";
  // The whisper-name list button: a small down arrow.
  Button(out, b + "dialog_btn0.bmp", b + "dialog_btn1.bmp", b + "dialog_btn2.bmp", 12,
         [](Pic& p) { p.Fill(3, 4, 6, 1, kEdge), p.Fill(4, 5, 4, 1, kEdge), p.Fill(5, 6, 2, 1, kEdge); });
  // Stick off (collapse), stick on (expand), battle options and minimise: normal "_a", hover and pressed
  // "_b".
  auto pair = [&](const char* base, auto mark) {
    Button(out, b + base + "_a.bmp", b + base + "_b.bmp", "", 11, mark);
  };
  pair("stickoff", [](Pic& p) { p.Fill(3, 5, 5, 1, kEdge); });
  pair("stickon", [](Pic& p) { p.Fill(3, 5, 5, 1, kEdge), p.Fill(5, 3, 1, 5, kEdge); });
  pair("battle_option", [](Pic& p) { p.Fill(3, 3, 5, 5, 0xC04040); });
  pair("wnd_mini", [](Pic& p) { p.Fill(3, 7, 5, 1, kEdge); });
  // The typing strip of the chat window (one for the battle-mode keys), its corner grip and the
  // sub windows' resize grip.
  Pic strip(b + "dialog_bg.bmp", 600, 24, kStrip);
  strip.Fill(0, 0, 600, 1, kEdge);
  out.push_back(strip);
  Pic battle(b + "dialog_bg2.bmp", 600, 24, kBattle);
  battle.Fill(0, 0, 600, 1, kEdge);
  out.push_back(battle);
  Pic corner(b + "dialog_mid.bmp", 3, 24, kStrip);
  out.push_back(corner);
  Pic grip("btn_resize.bmp", 14, 14, kKey);
  for (int i = 0; i < 14; i += 4)
    grip.Fill(13 - i, 13, i + 1, 1, kEdge), grip.Fill(13, 13 - i, 1, i + 1, kEdge);
  out.push_back(grip);
  // The sub-chat switches: a lit and a dark cell for the normal (green) and the battle (red) window.
  const struct {
    const char* name;
    uint32_t color;
  } cells[] = {
      {"st_a.tga", 0x40C060}, {"st_b.tga", 0x305040}, {"bt_a.tga", 0xE05050}, {"bt_b.tga", 0x503030}};
  for (const auto& c : cells) {
    Pic cell(b + c.name, 32, 32, kKey);
    cell.Fill(4, 4, 24, 24, c.color);
    cell.Fill(4, 4, 24, 1, kLight);
    out.push_back(cell);
  }
  // The on and off marks of switches and commands.
  Pic online(b + "grp_online.bmp", 16, 16, kKey);
  online.Fill(4, 4, 8, 8, 0x30B040);
  out.push_back(online);
  Pic offline(b + "grp_offline.bmp", 16, 16, kKey);
  offline.Fill(4, 4, 8, 8, 0x9A9A9A);
  out.push_back(offline);
  // The command list's three tabs (the chosen one lit). (The prohibition list's action button is the small
  // drop-down arrow of every list box, written with the interface's buttons.)
  for (int chosen = 1; chosen <= 3; ++chosen) {
    Pic tabs(b + "tab_cmd_0" + std::to_string(chosen) + ".bmp", 20, 132, kBody);
    for (int t = 0; t < 3; ++t) {
      const int y = 44 * t;
      tabs.Fill(0, y, 20, 44, t + 1 == chosen ? kLight : 0xD9D4C8);
      tabs.Fill(0, y + 43, 20, 1, kEdge);
    }
    out.push_back(tabs);
  }
  // The corners of the prohibition list's window.
  for (const char* name : {"sysboxs_ld.bmp", "sysboxs_rd.bmp"}) {
    Pic c(name, 6, 6, kBody);
    c.Fill(0, 5, 6, 1, kEdge);
    c.Fill(name[8] == 'l' ? 0 : 5, 0, 1, 6, kEdge);
    out.push_back(c);
  }
  // The party and friends window: its five command buttons (note, chat, information, settings, remove),
  // the strip under them and the leader's mark.
  const uint32_t marks[5] = {0x3070C0, 0x30A050, 0x909090, 0xC0A030, 0xC04040};
  for (int i = 0; i < 5; ++i) {
    const std::string stem = b + "mesbtn_0" + std::to_string(i + 1);
    const uint32_t mark = marks[i];
    Button(out, stem + ".bmp", stem + "_a.bmp", stem + "_b.bmp", 24,
           [mark](Pic& p) { p.Fill(7, 7, 10, 10, mark); });
  }
  for (const char* part : {"left", "mid", "right"}) {
    Pic strip(b + "mesbtn_" + part + ".bmp", 7, 24, kBody);
    strip.Fill(0, 0, 7, 1, kEdge);
    out.push_back(strip);
  }
  Pic leader(b + "grp_leader.bmp", 16, 16, kKey);
  leader.Fill(4, 4, 8, 8, 0xE0B020);
  out.push_back(leader);
  // The guild pages' emblem edit and notice send buttons.
  for (const char* stem : {"btn_edit", "btn_send"}) {
    const std::string names[3] = {std::string(stem) + ".bmp", std::string(stem) + "_a.bmp",
                                  std::string(stem) + "_b.bmp"};
    const uint32_t fills[3] = {kBody, kHover, kDown};
    for (int i = 0; i < 3; ++i) {
      Pic p(names[i], 40, 18, fills[i]);
      p.Frame(kEdge);
      out.push_back(p);
    }
  }
  // The macro window's button that opens the emotion list.
  Button(out, "btn_view.bmp", "btn_view_a.bmp", "btn_view_b.bmp", 20,
         [](Pic& p) { p.Fill(6, 6, 8, 8, 0xF0C030), p.Fill(8, 9, 1, 1, kEdge), p.Fill(11, 9, 1, 1, kEdge); });
  return out;
}

// Emotion n: a round face with a mark of its own colour and place, so that every emotion looks different.
sw::PalImage Face(int n) {
  constexpr int kSize = 24;
  sw::PalImage img{kSize, kSize, std::vector<uint8_t>(kSize * kSize, 0)};
  const uint8_t fill = static_cast<uint8_t>(16 + n % 8), ink = 2;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int dx = 2 * x - (kSize - 1), dy = 2 * y - (kSize - 1);
      const int d = dx * dx + dy * dy;
      if (d <= 22 * 22) img.pixels[static_cast<size_t>(y * kSize + x)] = d > 18 * 18 ? ink : fill;
    }
  const int mx = 6 + (n / 8) % 6 * 2, my = 14 + n % 3;
  for (int i = 0; i < 3; ++i) img.pixels[static_cast<size_t>(my * kSize + mx + i)] = ink;
  img.pixels[static_cast<size_t>(8 * kSize + 8)] = img.pixels[static_cast<size_t>(8 * kSize + 15)] = ink;
  return img;
}

void WriteEmotionSprites(const fs::path& dir) {
  constexpr int kEmotions = 81;  // the emotion actions the actors use; the list shows the first 49
  sw::Sprite sprite;
  sprite.palette = sw::SamplePalette();
  const uint32_t colours[8] = {0xF0D040, 0xF09040, 0xE06080, 0x70C0F0,
                               0x90E070, 0xC090F0, 0xF0F0F0, 0xF07060};
  for (int i = 0; i < 8; ++i) sprite.palette[16 + static_cast<size_t>(i)] = colours[i];
  sprite.palette[2] = 0x202020;
  for (int n = 0; n < kEmotions; ++n) sprite.palImages.push_back(Face(n));
  const fs::path folder = dir / "data" / "sprite" / "이팩트";
  WriteFile(folder / "emotion.spr", sw::WriteSpr(sprite));
  // Over an actor each emotion bobs up and down; in the list it stands still.
  sw::Act over, list;
  for (int n = 0; n < kEmotions; ++n) {
    sw::Action bob;
    for (int y : {0, -2, -4, -2}) {
      sw::Motion m;
      sw::Clip c;
      c.index = n;
      c.y = y;
      c.width = c.height = 24;
      m.clips = {c};
      bob.motions.push_back(m);
    }
    bob.delay = 4.0f;
    over.actions.push_back(bob);
    sw::Action still;
    still.motions = {bob.motions[0]};
    list.actions.push_back(still);
  }
  WriteFile(folder / "emotion.act", sw::WriteAct(over));
  WriteFile(folder / "emotion_index3.act", sw::WriteAct(list));
}

}  // namespace

void WriteSampleChatArt(const fs::path& dir) {
  const fs::path root = dir / "data" / "texture" / "유저인터페이스";
  for (const loginart::Picture& p : ChatPictures()) {
    std::string path = p.name;
    for (char& c : path)
      if (c == '\\') c = '/';
    WriteFile(root / path, loginart::Encode(p));
  }
  WriteEmotionSprites(dir);
}
