// Every window of the sample run, drawn on its 640 x 480 screen with the longest texts its controls take
// (names at their byte limits, the sample's longest item names, long messages): no drawn text leaves the
// rectangle its control clips it to, no wrap breaks a line inside a word where a blank was within reach, no
// text is drawn in a colour too close to the ground under it to read, no text is drawn in another encoding
// than the service's code page, and no name, title or label is cut to fewer than half its characters unless
// the pointer resting on it shows it whole.
#include "SampleScreenFixture.h"
#include "ZoneChat.h"
#include "ZoneCompanions.h"
#include "ZoneDeals.h"
#include "ZoneGround.h"
#include "ZoneItems.h"
#include "ZoneMail.h"
#include "ZoneNpc.h"
#include "ZoneSocial.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "game/RequestRecords.h"
#include "platform/CodePage.h"
#include "platform/Keys.h"
#include "session/ItemInfo.h"
#include "ui/ColorRef.h"
#include "ui/TextWatch.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/UIChatWnd.h"
#include "world/GameActor.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

namespace ts = testserver;
namespace reply = testserver::reply;

// Names at their byte limit (24 with the ending zero), with blanks where a wrap may break them.
constexpr const char* kLongNames[] = {"Maximilian Wolfgang Wuu", "Wandering Moonlit Wardu",
                                      "Mmmmmmmmmmmmmmmmmmmmmmm"};
constexpr const char* kLongMap = "harbour_marshes";  // 15 bytes and its end: a map name at its limit
constexpr const char* kLongText =
    "The ferryman of the northern harbour waits beside the old lighthouse until the tide turns; bring him "
    "three sunberries and some money for the road.";

struct Box {
  int x, y, w, h;
  Box Cut(const Box& o) const {
    const int l = std::max(x, o.x), t = std::max(y, o.y);
    const int r = std::min(x + w, o.x + o.w), b = std::min(y + h, o.y + o.h);
    return {l, t, std::max(r - l, 0), std::max(b - t, 0)};
  }
  bool Holds(const Box& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
};

std::string Shown(const char* text, size_t n) { return plat::ToUtf8(std::string(text, n), g_codePage); }

std::string NameOf(const UIWindow& w) {
  // The class name as the compiler mangles it, without its length prefix.
  std::string name = typeid(w).name();
  const size_t letters = name.find_first_not_of("0123456789");
  if (letters != std::string::npos && letters > 0 && name[0] != 'N') name.erase(0, letters);
  return name + " (id " + std::to_string(w.GetId()) + ")";
}

// The offset of a window in the coordinates of an ancestor (the window itself for none).
void OffsetIn(const UIWindow* w, const UIWindow* ancestor, int* ox, int* oy) {
  *ox = *oy = 0;
  for (const UIWindow* c = w; c && c != ancestor; c = c->GetParent()) *ox += c->GetX(), *oy += c->GetY();
}

// Whether the control draws anything of its own over the box of its parent's coordinates (a transparent
// click area, or a picture's see-through key, does not).
bool DrawsOver(const UIWindow& c, const Box& box) {
  const Box own = Box{c.GetX(), c.GetY(), c.GetWidth(), c.GetHeight()}.Cut(box);
  for (int y = own.y; y < own.y + own.h; ++y)
    for (int x = own.x; x < own.x + own.w; ++x)
      if (c.GetPixelRef(x - c.GetX(), y - c.GetY()) != 0xFF00FF) return true;
  return false;
}

// The relative luminance of a colour (0x00BBGGRR) as the accessibility guidelines for the web define it.
double Luminance(uint32_t c) {
  auto channel = [](uint32_t v) {
    const double s = static_cast<double>(v & 0xFF) / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c) + 0.7152 * channel(c >> 8) + 0.0722 * channel(c >> 16);
}

// Their contrast ratio, 1 (the same) to 21 (black on white).
double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The guidelines ask 4.5:1 of body text and 3:1 of large text. The windows' texts are small, but their
// skins are pictures whose colours other tools choose: 3:1 keeps to the floor the guidelines set for any
// text, which a pale text on a light ground (or a dark one on a dark ground) stays far under.
constexpr double kMinContrast = 3.0;

// The colour shown at a point of a window: its own, or where it lets the ground through (its see-through
// key) the colour of the window under it; the key where no window of its tree draws there.
uint32_t ShownColor(const UIWindow& w, int x, int y) {
  for (const UIWindow* c = &w; c; c = c->GetParent()) {
    if (x >= 0 && y >= 0 && x < c->GetWidth() && y < c->GetHeight()) {
      const uint32_t p = c->GetPixelRef(x, y);
      if (p != 0xFF00FF) return p;
    }
    x += c->GetX(), y += c->GetY();
  }
  return 0xFF00FF;
}

// The characters of a text as the player reads them (the code page's, not its bytes).
size_t Characters(const std::string& text) {
  const std::string utf8 = Shown(text.data(), text.size());
  return static_cast<size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Why the bytes of a text read as mojibake under the service's code page, empty when they do not. Under a
// Western (single-byte) code page, UTF-8's letters of more than one byte, and two Hangul syllables of code
// page 949 side by side, stand as runs of accented capitals and signs that no word of its own holds.
std::string Garbled(const std::string& text) {
  const int codePage = g_codePage == 0 ? 1252 : g_codePage;
  if (codePage < 1250 || codePage > 1258) return std::string();
  auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  auto hangul = [&](size_t i) {
    return byte(i) >= 0xB0 && byte(i) <= 0xC8 && byte(i + 1) >= 0xA1 && byte(i + 1) <= 0xFE;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned lead = byte(i);
    if (lead < 0x80) continue;
    if (hangul(i) && hangul(i + 2)) return "Hangul of code page 949";
    const size_t tail = lead >= 0xC2 && lead <= 0xDF   ? 1
                        : lead >= 0xE0 && lead <= 0xEF ? 2
                        : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                       : 0;
    size_t k = 1;
    while (k <= tail && (byte(i + k) & 0xC0) == 0x80) ++k;
    if (tail > 0 && k == tail + 1) return "UTF-8";
  }
  return std::string();
}

// A text as a balloon shows it, whatever the lines it is broken into.
std::string Joined(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '_' && c != '\r' && c != '\n') out += c;
  return out;
}

// A colour as the findings name it: 0xRRGGBB.
std::string Hex(uint32_t colorRef) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X",
                ColorRef(colorRef >> 16 & 0xFF, colorRef >> 8 & 0xFF, colorRef & 0xFF) & 0xFFFFFF);
  return text;
}

// Collects the findings while windows draw: a text whose box leaves its room (the control's surface, or the
// part of it the drawing names) as the windows it lies in and the screen cut it, or that a control drawn
// later covers; a wrap that breaks a line inside a word while the line holds a blank; a text whose colour
// stands too close to its ground; and a text cut to fewer than half its characters that the pointer resting
// on it (where the point-at callback rests it) does not show whole.
class TextCheck : public UITextWatch {
 public:
  // What the help balloon shows with the pointer resting on a point of the screen over the window (empty:
  // none).
  using PointAt = std::function<std::string(const UIWindow& w, int x, int y)>;

  TextCheck() { SetUITextWatch(this); }
  ~TextCheck() override { SetUITextWatch(nullptr); }
  TextCheck(const TextCheck&) = delete;
  TextCheck& operator=(const TextCheck&) = delete;

  void OnDrawnText(const UIWindow& w, const UITextBox& drawn, const UITextBox& room, const UITextInk& ink,
                   const char* text, size_t n) override {
    if (m_pointing) m_seen.emplace_back(text, n);
    if (m_drawing && drawn.width > 0 && drawn.height > 0 && ++m_texts)
      m_drawn.push_back({&w,
                         {drawn.x, drawn.y, drawn.width, drawn.height},
                         {room.x, room.y, room.width, room.height},
                         std::string(text, n),
                         ink});
  }
  void OnFittedText(const UIWindow& w, const std::string& full, const std::string& shown) override {
    if (m_drawing) m_cuts[{&w, shown}] = full;
  }
  void OnLineBreak(const char* text, size_t n, size_t lineStart, size_t at) override {
    if (at == 0 || at >= n) return;
    ++m_breaks;
    auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
    if (blank(text[at - 1]) || blank(text[at])) return;
    if (std::find(text + lineStart, text + at, ' ') == text + at) return;  // no blank within reach
    Add("a line broken inside a word: \"" + Shown(text + lineStart, at - lineStart) + "|" +
        Shown(text + at, n - at) + "\"");
  }
  void SetPointAt(PointAt pointAt) { m_pointAt = std::move(pointAt); }
  // What it saw: the texts drawn and the breaks made, to tell that the windows reach it.
  size_t GetTexts() const { return m_texts; }
  size_t GetBreaks() const { return m_breaks; }
  // The findings of a window drawn whole (with the breaks of the texts it was given before), emptied.
  std::vector<std::string> Draw(UIWindow* w) {
    m_drawing = true;
    w->InvalidateAll();
    w->DoDraw(1);
    m_drawing = false;
    for (size_t i = 0; i < m_drawn.size(); ++i) Judge(i);
    JudgeOverlaps();
    m_drawn.clear();
    m_cuts.clear();
    JudgeCutShort();  // the pointer's frames may draw the windows anew: the texts drawn are gone by then
    return std::move(m_findings);
  }

 private:
  struct Drawn {
    const UIWindow* window;
    Box box, room;
    std::string text;
    UITextInk ink;
  };
  // A text cut short, to be read where the pointer rests on it.
  struct Pointed {
    const UIWindow* window;
    int x, y;  // on the screen
    std::string full, finding;
  };
  // Whether two texts of one surface are one drawn twice a pixel or two apart (a shadow, an outline, a
  // second colour: the same text or the start of it).
  static bool Copies(const Drawn& a, const Drawn& b) {
    return a.window == b.window && std::abs(a.box.x - b.box.x) <= 2 && std::abs(a.box.y - b.box.y) <= 2 &&
           (a.text.rfind(b.text, 0) == 0 || b.text.rfind(a.text, 0) == 0);
  }
  void Judge(size_t index) {
    const Drawn& d = m_drawn[index];
    const UIWindow& w = *d.window;
    Box clip = d.room.Cut({0, 0, w.GetWidth(), w.GetHeight()});
    int ox = 0, oy = 0;
    for (const UIWindow* c = &w; c->GetParent(); c = c->GetParent()) {
      ox += c->GetX(), oy += c->GetY();
      clip = clip.Cut({-ox, -oy, c->GetParent()->GetWidth(), c->GetParent()->GetHeight()});
    }
    const UIWindow* root = w.GetRoot();
    clip = clip.Cut({-ox - root->GetX(), -oy - root->GetY(), 640, 480});
    Box box = d.box;
    // An edit box shows the part of a long text around its caret: only its height is checked.
    if (dynamic_cast<const UIEditCtrl*>(&w)) box.x = clip.x, box.w = std::min(box.w, clip.w);
    if (clip.w <= 0 || clip.h <= 0) return;  // a control parked off its window shows nothing
    std::ostringstream s;
    s << NameOf(w) << ": \"" << Shown(d.text.data(), d.text.size()) << "\" takes " << box.x << "," << box.y
      << " " << box.w << "x" << box.h;
    if (const std::string garbled = Garbled(d.text); !garbled.empty())
      Add(s.str() + ", its bytes are " + garbled + " shown through code page " + std::to_string(g_codePage));
    if (!clip.Holds(box)) {
      s << ", its room is " << clip.x << "," << clip.y << " " << clip.w << "x" << clip.h;
      Add(s.str());
      return;
    }
    // A control drawn after the window that holds the text, on top of it, must not stand on it.
    for (const UIWindow* c = &w; c->GetParent(); c = c->GetParent()) {
      const UIWindow* parent = c->GetParent();
      int tx = 0, ty = 0;
      OffsetIn(&w, parent, &tx, &ty);
      const Box inParent{box.x + tx, box.y + ty, box.w, box.h};
      const auto& siblings = parent->GetChildren();
      for (auto it = std::find(siblings.begin(), siblings.end(), c) + 1; it < siblings.end(); ++it)
        if ((*it)->GetShow() && DrawsOver(**it, inParent)) {
          s << ", under " << NameOf(**it) << " at " << (*it)->GetX() << "," << (*it)->GetY() << " of "
            << NameOf(*parent);
          Add(s.str());
          return;
        }
    }
    JudgeContrast(index, box, s.str());
    JudgeCut(d, box, s.str());
  }
  // The text's colour against the colour most of its box shows besides it (its ground), or against its
  // outline or shadow where it has one: whichever tells it apart better. A shadow or an outline drawn as a
  // text of its own is judged with the text it edges.
  void JudgeContrast(size_t index, const Box& box, const std::string& what) {
    const Drawn& d = m_drawn[index];
    for (size_t k = index + 1; k < m_drawn.size(); ++k)
      if (Copies(d, m_drawn[k])) return;
    const uint32_t color = d.ink.color & 0xFFFFFF;
    std::map<uint32_t, int> counts;
    for (int y = box.y; y < box.y + box.h; ++y)
      for (int x = box.x; x < box.x + box.w; ++x)
        if (const uint32_t c = ShownColor(*d.window, x, y); c != 0xFF00FF && c != color) ++counts[c];
    if (counts.empty()) return;  // nothing of ours under it: the world shows through
    const uint32_t ground = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                            })->first;
    double best = Contrast(color, ground);
    if (d.ink.edged) best = std::max(best, Contrast(color, d.ink.edge & 0xFFFFFF));
    for (size_t k = 0; k < index; ++k)
      if (Copies(m_drawn[k], d)) best = std::max(best, Contrast(color, m_drawn[k].ink.color & 0xFFFFFF));
    if (best >= kMinContrast) return;
    char ratio[64];
    std::snprintf(ratio, sizeof ratio, "%.2f:1, under %.1f:1", best, kMinContrast);
    Add(what + ", colour " + Hex(color) + " on its ground " + Hex(ground) + ": contrast " + ratio);
  }
  // A text cut to fewer than half its characters is kept, to be pointed at once the window is judged.
  void JudgeCut(const Drawn& d, const Box& box, const std::string& what) {
    const auto cut = m_cuts.find({d.window, d.text});
    if (cut == m_cuts.end()) return;
    const size_t shown = Characters(d.text);
    const size_t kept = shown - std::min<size_t>(shown, 3);  // without the "..."
    const size_t whole = Characters(cut->second);
    if (2 * kept >= whole) return;
    for (const Pointed& p : m_pointed)
      if (p.window == d.window && p.full == cut->second) return;
    int x = box.x + box.w / 2, y = box.y + box.h / 2;
    d.window->GetAbsPos(x, y);
    m_pointed.push_back({d.window, x, y, cut->second,
                         what + ", cut to " + std::to_string(kept) + " of the " + std::to_string(whole) +
                             " characters of \"" + Shown(cut->second.data(), cut->second.size()) + "\""});
  }
  // The pointer rests on each: the tip it brings, or any text a window draws meanwhile (a description box
  // headed by the name), must hold the whole text.
  void JudgeCutShort() {
    std::vector<Pointed> pointed = std::move(m_pointed);
    m_pointed.clear();
    for (const Pointed& p : pointed) {
      m_seen.clear();
      m_pointing = true;
      const std::string tip = m_pointAt ? m_pointAt(*p.window, p.x, p.y) : std::string();
      m_pointing = false;
      m_seen.push_back(tip);
      if (std::any_of(m_seen.begin(), m_seen.end(), [&](const std::string& seen) {
            return Joined(seen).find(Joined(p.full)) != std::string::npos;
          }))
        continue;
      Add(p.finding +
          (tip.empty() ? ", and the pointer resting on it shows no tip"
                       : ", and the pointer resting on it shows \"" + Shown(tip.data(), tip.size()) + "\""));
    }
  }
  // Two texts of one surface must not stand on each other: more than a few columns of one on half the
  // height of the other (lines of a list a row apart, and the pieces of a name side by side, touch with
  // their cells' edges and shadows only). A shadow, an outline or a second colour is the same text (or the
  // start of it) a pixel or two away.
  void JudgeOverlaps() {
    for (size_t i = 0; i < m_drawn.size(); ++i)
      for (size_t k = i + 1; k < m_drawn.size(); ++k) {
        const Drawn& a = m_drawn[i];
        const Drawn& b = m_drawn[k];
        const Box both = a.box.Cut(b.box);
        if (a.window != b.window || both.w < 3 || both.h < std::min(a.box.h, b.box.h) / 2) continue;
        if (Copies(a, b)) continue;
        Add(NameOf(*a.window) + ": \"" + Shown(a.text.data(), a.text.size()) + "\" at " +
            std::to_string(a.box.x) + "," + std::to_string(a.box.y) + " and \"" +
            Shown(b.text.data(), b.text.size()) + "\" at " + std::to_string(b.box.x) + "," +
            std::to_string(b.box.y) + " stand on each other");
      }
  }
  void Add(const std::string& finding) {
    if (std::find(m_findings.begin(), m_findings.end(), finding) == m_findings.end())
      m_findings.push_back(finding);
  }
  std::vector<Drawn> m_drawn;
  std::map<std::pair<const UIWindow*, std::string>, std::string> m_cuts;  // a cut text's whole text
  std::vector<Pointed> m_pointed;
  PointAt m_pointAt;
  bool m_pointing = false;          // the pointer rests on a cut text: the texts drawn meanwhile are kept
  std::vector<std::string> m_seen;  // what was drawn, and the tip, while it rested
  std::vector<std::string> m_findings;
  bool m_drawing = false;  // the texts other windows draw meanwhile (the frames between) are not checked
  size_t m_texts = 0, m_breaks = 0;
};

class SampleTextsTest : public SampleScreenTest {
 protected:
  void SetUp() override {
    SampleScreenTest::SetUp();
    m_check.SetPointAt([this](const UIWindow& w, int x, int y) { return TipAt(w, x, y); });
  }
  // The tip that shows with the pointer resting at a point of the screen over the window: the pointer is
  // moved there and left still for a few frames, its window brought to the top first as a click would.
  std::string TipAt(const UIWindow& w, int x, int y) {
    auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetCurMode());
    if (!mode || x < 0 || y < 0 || x >= 640 || y >= 480) return std::string();
    mode->CloseHelpBalloon();
    g_windowMgr.BringToFront(const_cast<UIWindow*>(w.GetRoot()));
    m_mouse->Push(x - g_mouse.GetX(), y - g_mouse.GetY());
    Frames(*mode, 1);
    m_mouse->Push(0, 0);
    Frames(*mode, 2);
    std::string tip;
    if (UIBalloonText* balloon = mode->GetHelpBalloon())
      for (const std::string& line : balloon->GetLines()) tip += line + " ";
    return tip;
  }
  // The mouse moved to the point, pressed there and let go, a few frames apart.
  void Click(CGameMode& mode, int x, int y) {
    for (int step = 0; step < 4; ++step) {
      m_mouse->Push(x - g_mouse.GetX(), y - g_mouse.GetY(), step == 1 || step == 2);
      Frames(mode, 1);
    }
    Frames(mode, 2);
  }
  // The text typed into the field that holds the keyboard, as the window procedure hands it on.
  void Type(CGameMode& mode, const char* text) {
    for (const char* c = text; *c; ++c) Send(plat::WM_CHAR, static_cast<unsigned char>(*c));
    Frames(mode, 1);
  }
  // Packets through the zone packet loop's dispatch, as the server's arrive, and a frame for the windows.
  void Play(CGameMode& mode, const std::vector<std::vector<uint8_t>>& packets) {
    for (const auto& p : packets) mode.DispatchPacket(p.data(), p.size());
    Frames(mode, 1);
  }
  // The window drawn whole, its findings added to the report under what it shows.
  void Check(const std::string& what, UIWindow* w) {
    if (!w) {
      ADD_FAILURE() << what << ": no window";
      return;
    }
    const std::vector<std::string> found = m_check.Draw(w);
    if (found.empty()) return;
    m_report += what + ", " + NameOf(*w) + ":\n";
    for (const std::string& f : found) m_report += "  " + f + "\n";
  }
  void CheckId(const std::string& what, int id) { Check(what, g_windowMgr.FindWindow(id)); }
  // Every window of the table made by its id (those open drawn as they are), and the findings.
  void CheckEveryWindow(CGameMode& mode) {
#define QEL_WINDOW_ID_ROW(name, id, className) {#name, id},
    static const std::pair<const char*, int> kIds[] = {QEL_WINDOW_IDS(QEL_WINDOW_ID_ROW)};
#undef QEL_WINDOW_ID_ROW
    for (const auto& [name, id] : kIds) {
      const bool open = g_windowMgr.FindWindow(id) != nullptr;
      if (!open && !g_windowMgr.MakeWindow(id)) continue;
      if (UIWindow* w = g_windowMgr.FindWindow(id)) Check(name, w);
      if (!open) g_windowMgr.DeleteWindow(id);
    }
    Frames(mode, 1);
  }
  void ExpectNoFindings() {
    EXPECT_TRUE(m_report.empty()) << m_report;
    // The long texts were drawn and broken into lines where the watcher sees them.
    EXPECT_GT(m_check.GetTexts(), 500u);
    EXPECT_GT(m_check.GetBreaks(), 0u);
  }

  TextCheck m_check;
  std::string m_report;
};

std::string LongMenu() {
  std::string rows;
  for (const char* row : {"Ask the ferryman about the crossing to the northern harbour",
                          "Show him the three sunberries you were given for the road", "Leave"})
    rows += std::string(row) + ":";
  return rows;
}

// The party of three with the longest names and maps, the friends, a whisper, a chat room full of long
// names, and the guild: each window that shows them.
TEST_F(SampleTextsTest, TheSocialWindowsKeepLongNamesWhole) {
  Stay([&](CGameMode& mode) {
    std::snprintf(g_session.m_charName, sizeof g_session.m_charName, "%s", kLongNames[2]);
    std::vector<ts::PartyMember> members;
    members.push_back({ts::kSampleAccountId, g_session.GetCharName(), kLongMap, 0, 0});
    for (uint32_t i = 0; i < 3; ++i) members.push_back({2100000 + i, kLongNames[i], kLongMap, 1, 0});
    std::vector<reply::Friend> friends;
    for (uint32_t i = 0; i < 3; ++i) friends.push_back({2100000 + i, 160000 + i, kLongNames[i]});
    Play(mode, {reply::PartyMemberList("Lanterns of the Far Sea", members), reply::FriendList(friends)});
    g_windowMgr.MakeWindow(WID_MESSENGER_GROUP);
    Frames(mode, 1);
    CheckId("the party", WID_MESSENGER_GROUP);
    g_windowMgr.FindWindow(WID_MESSENGER_GROUP)->SendMsg(nullptr, UM_COMMAND, 149, 1, 0, 0);
    Frames(mode, 1);
    CheckId("the friends", WID_MESSENGER_GROUP);
    g_windowMgr.DeleteWindow(WID_MESSENGER_GROUP);

    ChatRoomInfo room;
    room.title = "The quiet corner of the harbour inn by the sea";
    room.password = "";
    room.publicFlag = 1;
    room.memberLimit = 20;
    room.roomId = -1;
    mode.SendMsg(MM_REQ_CREATE_CHATROOM, reinterpret_cast<intptr_t>(&room), 0, 0);
    Play(mode, {reply::AckCreateChatroom(0)});
    for (uint16_t i = 0; i < 3; ++i)
      Play(mode, {reply::ChatroomMemberEnter(static_cast<uint16_t>(2 + i), kLongNames[i])});
    CheckId("a chat room", WID_CHAT_ROOM);

    g_windowMgr.SendMsg(UIWM_WHISPER_OPEN, reinterpret_cast<intptr_t>(kLongNames[0]),
                        reinterpret_cast<intptr_t>("Friend"), 0, 0);
    Play(mode, {reply::Whisper(kLongNames[0], kLongText)});
    Check("a whisper", g_windowMgr.GetWhisperWindow(kLongNames[0]));
    CheckEveryWindow(mode);
  });
  ExpectNoFindings();
}

// A listed item: a storage, cart, trade or shop row.
ts::ListedItem Listed(int16_t index, uint16_t id, uint8_t type, int32_t count, uint16_t location = 0,
                      uint8_t refine = 0, uint16_t card = 0) {
  ts::ListedItem item;
  item.index = index, item.itemId = id, item.type = type, item.count = count, item.location = location;
  item.refine = refine, item.cards[0] = item.cards[1] = card;
  return item;
}

// The sample's items with the longest names they make: refined, with cards in their slots.
std::vector<ts::ListedItem> LongNamedItems() {
  return {Listed(2, 1101, 4, 1, 2, 10, 4010), Listed(3, 2305, 5, 1, 16, 7, 4010), Listed(4, 713, 3, 30000),
          Listed(5, 2220, 5, 1, 256, 9), Listed(6, 545, 0, 25)};
}

// The character's things with the longest names the sample's items make (refined, with a card), worn, in
// storage, in a trade with a partner of the longest name and in the shop's stock; the NPC's long talk and
// menu; a long mail.
TEST_F(SampleTextsTest, TheItemAndTalkWindowsKeepLongTextsWhole) {
  Stay([&](CGameMode& mode) {
    std::vector<ts::ZoneItem> worn;
    for (const ts::ListedItem& l : LongNamedItems()) {
      if (l.location == 0) continue;
      ts::ZoneItem z;
      z.index = static_cast<uint16_t>(l.index + 100), z.itemId = l.itemId, z.type = l.type;
      z.wearMask = z.worn = l.location, z.refine = l.refine, z.cards[0] = z.cards[1] = l.cards[0];
      worn.push_back(z);
    }
    Play(mode, {reply::EquipmentList(0x00a4, worn), reply::ItemPickup(0x00a0, worn[0], 0)});
    g_windowMgr.MakeWindow(WID_EQUIP);
    Frames(mode, 1);
    CheckId("the worn things", WID_EQUIP);
    CheckId("a thing picked up", WID_ACQUIRE_ITEM);
    g_windowMgr.MakeWindow(WID_ITEM);
    Frames(mode, 1);
    CheckId("the inventory", WID_ITEM);
    // The details of each thing carried, as a right click on it shows them.
    for (int i = 0; i < g_session.GetInventoryItemCount(); ++i) {
      const ItemInfo item = g_session.GetInventoryItemAt(i);
      UIWindow* detail = g_windowMgr.MakeWindow(WID_ITEM_COLLECTION);
      ASSERT_NE(detail, nullptr);
      detail->SendMsg(nullptr, UM_SET_ITEMINFO, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
      Check("the details of " + item.GetDisplayName(), detail);
    }
    g_windowMgr.DeleteWindow(WID_ITEM_COLLECTION);

    Play(mode,
         {reply::StackList(0x01f0, {Listed(2, 713, 3, 30000), Listed(3, 545, 0, 25)}),
          reply::EquipList(0x00a6, {Listed(4, 1101, 4, 1, 2, 10, 4010), Listed(5, 2305, 5, 1, 16, 7, 4010)}),
          reply::StorageCount(4, 300)});
    CheckId("the storage", WID_ITEM_STORE);
    Play(mode, {reply::StorageClosed()});

    Play(mode, {reply::ExchangeRequest2(kLongNames[0], 150777, 99)});
    CheckId("a trade offered", WID_EXCHANGE_ACCEPT);
    Play(mode, {reply::ExchangeStartResult2(3, 150777, 99)});
    for (const ts::ListedItem& item : LongNamedItems())
      Play(mode, {reply::ExchangePartnerItem(item.count, item)});
    CheckId("a trade", WID_EXCHANGE);
    Play(mode, {reply::ExchangeCancelled()});

    Play(mode, {reply::VendingSignShow(ts::kDealVendor, "Swords, suits and the best potions of the harbour"),
                reply::VendorItemList(ts::kDealVendor, LongNamedItems())});
    CheckId("a vending shop", WID_MERCHANT_ITEM_SHOP);
    CheckId("a vending shop's basket", WID_MERCHANT_ITEM_PURCHASE);
    Play(mode, {reply::OpenVendingSetup(5)});
    CheckId("a vending shop made", WID_MERCHANT_SHOP_MAKE);
    Play(mode, {reply::QuestList(ts::SampleQuests()), reply::QuestDetails(ts::SampleQuests())});

    std::vector<ts::StockRow> stock;
    for (const ts::ListedItem& item : LongNamedItems())
      stock.push_back({1000000, 999999, item.type, item.itemId});
    Play(mode, {reply::ShopStock(stock)});
    CheckId("the shop", WID_ITEM_SHOP);
    CheckId("the shop's basket", WID_ITEM_PURCHASE);
    Play(mode, {reply::NpcSay(ts::kDealInnkeeper, kLongText), reply::NpcSay(ts::kDealInnkeeper, kLongText),
                reply::NpcSay(ts::kDealInnkeeper, kLongText), reply::NpcNext(ts::kDealInnkeeper)});
    CheckId("the NPC's talk", WID_SAY_DIALOG);
    Play(mode, {reply::NpcMenu(ts::kDealInnkeeper, LongMenu())});
    CheckId("the NPC's menu", WID_CHOOSE);

    ts::SampleMail mail;
    mail.mailId = 601, mail.title = "Three sunberries for the ferryman's road", mail.sender = kLongNames[1];
    mail.body = std::string(1, static_cast<char>(std::strlen(kLongText))) + kLongText;  // its length first
    g_windowMgr.MakeWindow(WID_MAIL_WRITE);
    Play(mode, {reply::MailList({mail, mail, mail})});
    CheckId("the mails", WID_MAIL_WRITE);
    Play(mode, {reply::MailContent(mail)});
    CheckId("a mail read", WID_MAIL_READ);
    CheckEveryWindow(mode);
  });
  ExpectNoFindings();
}

// The guild of the longest name with members, positions and a notice of the longest texts.
TEST_F(SampleTextsTest, TheGuildWindowsKeepLongTextsWhole) {
  Stay([&](CGameMode& mode) {
    reply::GuildSummary g;
    g.guildId = 77, g.members = 3, g.maxMembers = 56, g.level = 50, g.averageLevel = 99;
    g.name = "Lanterns of the Far Seaa", g.master = kLongNames[0], g.territory = "The Northern Harbour Fo";
    const std::vector<ts::GuildPosition> positions = {{0, 0x11, 0, 50, "Keeper of the Lanterns"},
                                                      {1, 0x01, 1, 5, "Mmmmmmmmmmmmmmmmmmmmmmm"}};
    std::vector<ts::GuildMember> members;
    for (uint32_t i = 0; i < 3; ++i) {
      ts::GuildMember m;
      m.aid = 2100000 + i, m.gid = 160000 + i, m.level = 99, m.job = 4, m.positionId = i % 2;
      m.memo = "Meets the ferryman at dusk", m.name = kLongNames[i];
      members.push_back(m);
    }
    Play(mode, {reply::MyGuildInfo(77, 1, 0x11, 1), reply::GuildInfo(g, true),
                reply::GuildPositionTitles(positions), reply::GuildPositionList(positions),
                reply::GuildMemberList(members),
                reply::GuildNotice("The lanterns are lit at dusk by the harbour wall", kLongText)});
    for (int id : {WID_GUILD_INFO, WID_GUILD_MEMBER, WID_GUILD_POSITION, WID_GUILD_NOTICE}) {
      g_windowMgr.MakeWindow(id);
      Frames(mode, 2);
      CheckId("the guild", id);
      g_windowMgr.DeleteWindow(id);
    }
    CheckEveryWindow(mode);
  });
  ExpectNoFindings();
}

// What the player types where he makes a character and writes a mail, and the chat's send-to list opened
// by its button: each reads on its ground, and no text of the list leaves it.
TEST_F(SampleTextsTest, TheTypedTextsAndTheSendToListRead) {
  Stay([&](CGameMode& mode) {
    UIWindow* chat = g_windowMgr.FindWindow(WID_CHAT);
    ASSERT_NE(chat, nullptr);
    for (UIWindow* c : chat->GetChildren())
      if (c->GetId() == UIChatWnd::kTarget && c->GetShow()) {
        int x = c->GetWidth() / 2, y = c->GetHeight() / 2;
        c->GetAbsPos(x, y);
        Click(mode, x, y);
      }
    CheckId("the chat's send-to list", WID_DROP_DOWN);
    g_windowMgr.DeleteWindow(WID_DROP_DOWN);

    UIWindow* mail = g_windowMgr.MakeWindow(WID_MAIL_WRITE);
    ASSERT_NE(mail, nullptr);
    Frames(mode, 1);
    Click(mode, mail->GetX() + 10, mail->GetY() + 100);   // the writing tab
    Click(mode, mail->GetX() + 100, mail->GetY() + 150);  // into the body
    Type(mode, "Three sunberries for the road");
    CheckId("a mail typed", WID_MAIL_WRITE);
    g_windowMgr.DeleteWindow(WID_MAIL_WRITE);

    UIWindow* make = g_windowMgr.MakeWindow(WID_MAKE_CHAR);  // made anew at each opening, kept by no id
    ASSERT_NE(make, nullptr);
    Frames(mode, 1);
    Type(mode, "Wandering");
    Check("a character made", make);
    g_windowMgr.RemoveWindow(make);
  });
  EXPECT_TRUE(m_report.empty()) << m_report;
}

// The swordsman's line stands over his own shop sign and over a chat-room title made after it, as a
// player reads what is said over the signs around.
TEST_F(SampleTextsTest, TheTownsfolksLinesStandOverTheSigns) {
  Stay([&](CGameMode& mode) {
    Play(mode, {reply::VendingSignShow(ts::kDealVendor, "Swords and Potions of the Square"),
                reply::ActorChat(ts::kDealVendor, "Town Swordsman : Who joins the party?")});
    CGameActor* swordsman = mode.GetWorld()->GetActorByAid(ts::kDealVendor);
    ASSERT_NE(swordsman, nullptr);
    Play(mode, {reply::ChatroomEntry(ts::kDealVendor, 9, 20, 1, 1, "Talk of the town square")});
    ASSERT_NE(swordsman->m_chatBalloon, nullptr);
    ASSERT_NE(swordsman->m_shopBalloon, nullptr);
    ASSERT_NE(swordsman->m_roomBalloon, nullptr);
    const auto& windows = g_windowMgr.GetWindows();
    auto at = [&](const UIWindow* w) {
      return std::find(windows.begin(), windows.end(), w) - windows.begin();
    };
    EXPECT_GT(at(swordsman->m_chatBalloon), at(swordsman->m_shopBalloon));
    EXPECT_GT(at(swordsman->m_chatBalloon), at(swordsman->m_roomBalloon));
    // Still under the player's windows.
    EXPECT_LT(at(swordsman->m_chatBalloon), at(g_windowMgr.FindWindow(WID_CHAT)));
  });
}

// The check's own faults planted in one window over the sample town: a text pale on white, a name cut short
// with nothing to show it whole, a Korean text of code page 949 and one of UTF-8 under the Western code page,
// beside what it must let pass (black on white, white edged in black, a name
// cut short whose label shows it whole where the pointer rests, a name cut by little).
class PlantedTextsWnd : public UIWindow {
 public:
  void OnCreate(int, int) override {
    m_label = new UIStaticText();
    m_label->Create(40, 15);
    m_label->Move(4, 84);
    AddChild(m_label);
    m_label->FitText(kLongNames[0]);
  }
  void OnDraw() override {
    ClearSurface(ColorRef(255, 255, 255));
    DrawText(4, 4, "Typed in pale pink", 0, 0, 12, ColorRef(253, 237, 225));
    DrawText(4, 24, FitText(kLongNames[1], 40, 0, 12, 0).c_str(), 0, 0, 12, 0);
    DrawText(4, 44, "Black on white", 0, 0, 12, 0);
    DrawTextOutline(4, 64, "White edged in black", 0, ColorRef(255, 255, 255), 0, 0, 12, 0);
    DrawText(4, 104, FitText(kLongNames[2], 150, 0, 12, 0).c_str(), 0, 0, 12, 0);
    DrawText(4, 124, plat::Cp949("달빛항구"), 0, 0, 12, 0);
    DrawText(4, 144, "Caf\xC3\xA9 of the harbour", 0, 0, 12, 0);
    DrawText(4, 164, "Caf\xE9 of the harbour", 0, 0, 12, 0);  // the code page's own letter
  }

 private:
  UIStaticText* m_label = nullptr;
};

TEST_F(SampleTextsTest, TheCheckFindsPaleTextsMisEncodedTextsAndNamesCutShortWithoutTip) {
  std::vector<std::string> found;
  Stay([&](CGameMode& mode) {
    auto* planted = new PlantedTextsWnd();
    planted->Create(200, 184);
    planted->Move(220, 120);
    g_windowMgr.AddWindow(planted);
    Frames(mode, 1);
    found = m_check.Draw(planted);
    g_windowMgr.RemoveWindow(planted);
  });
  std::string all;
  for (const std::string& f : found) all += f + "\n";
  ASSERT_EQ(found.size(), 4u) << all;
  EXPECT_NE(found[0].find("\"Typed in pale pink\""), std::string::npos) << all;
  EXPECT_NE(found[0].find("contrast 1.1"), std::string::npos) << all;
  EXPECT_NE(found[1].find("its bytes are Hangul of code page 949"), std::string::npos) << all;
  EXPECT_NE(found[2].find("its bytes are UTF-8"), std::string::npos) << all;
  EXPECT_NE(found[3].find("of \"Wandering Moonlit Wardu\""), std::string::npos) << all;
  EXPECT_NE(found[3].find("shows no tip"), std::string::npos) << all;
}

}  // namespace
