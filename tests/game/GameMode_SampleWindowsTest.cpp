// The sample run's windows on its 640 x 480 screen, opened as the player opens them (hot keys through the
// window procedure, clicks through the mouse device): each drawn whole with its controls inside its frame
// and clear of its texts; the party settings' notice to a member; the guild window's title, skill page and
// a member's information; the keys as the keyboard sends them; the level-up buttons beside the chat; the
// actors' gauges under the windows.
#include "SampleScreenFixture.h"
#include "ZoneResidents.h"
#include "ZoneSocial.h"
#include "app/ClientInfo.h"
#include "app/MainWindow.h"
#include "app/Mouse.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "platform/CodePage.h"
#include "platform/Events.h"
#include "platform/InputInject.h"
#include "platform/Keys.h"
#include "platform/MouseDevice.h"
#include "res/BitmapRes.h"
#include "session/GuildInfo.h"
#include "session/SkillInfo.h"
#include "ui/UIButtons.h"
#include "ui/UIFrameWnd.h"
#include "ui/UIStaticText.h"
#include "ui/UITextList.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/guild/UIGuildSkillWnd.h"
#include "ui/windows/social/UIChatWnd.h"
#include "world/Npc.h"
#include "world/World.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace ts = testserver;

constexpr uint32_t kKey = 0xFF00FF;  // a window surface's see-through colour, as GetPixelRef reads it
constexpr uint32_t kInk = 0;         // the windows' black text

struct Rect {
  int x, y, w, h;
  bool Meets(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

Rect RectOf(const UIWindow* w) { return {w->GetX(), w->GetY(), w->GetWidth(), w->GetHeight()}; }

// Whether a control draws anything of its own (a transparent click area does not).
bool DrawsSomething(const UIWindow* c) {
  for (int y = 0; y < c->GetHeight(); ++y)
    for (int x = 0; x < c->GetWidth(); ++x)
      if (c->GetPixelRef(x, y) != kKey) return true;
  return false;
}

// A window drawn whole: its controls (those not parked off it) lie inside its frame, and none that draws
// something stands on the text the window writes; with `covered`, its frame leaves no see-through pixel.
void ExpectDrawnWhole(UIWindow* w, bool covered) {
  SCOPED_TRACE(testing::Message() << "window at " << w->GetX() << "," << w->GetY());
  const Rect frame{0, 0, w->GetWidth(), w->GetHeight()};
  // The window's own drawing, without the controls that a frame puts onto it.
  w->OnDraw();
  EXPECT_GE(w->GetX(), 0);
  EXPECT_GE(w->GetY(), 0);
  EXPECT_LE(w->GetX() + w->GetWidth(), 640);
  EXPECT_LE(w->GetY() + w->GetHeight(), 480);
  for (const UIWindow* c : w->GetChildren()) {
    const Rect r = RectOf(c);
    if (!c->GetShow() || !r.Meets(frame)) continue;  // hidden, or parked off the window
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= frame.w && r.y + r.h <= frame.h)
        << "control " << c->GetId() << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    if (!DrawsSomething(c)) continue;
    int ink = 0, inkX = 0, inkY = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, frame.h); ++y)
      for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, frame.w); ++x)
        if (w->GetPixelRef(x, y) == kInk) ++ink, inkX = x, inkY = y;
    EXPECT_EQ(ink, 0) << "control " << c->GetId() << " at " << r.x << "," << r.y
                      << " covers the window's text, last at " << inkX << "," << inkY;
  }
  if (!covered) {
    w->Invalidate();
    return;
  }
  int holes = 0;
  for (int y = 0; y < frame.h; ++y)
    for (int x = 0; x < frame.w; ++x) holes += w->GetPixelRef(x, y) == kKey;
  EXPECT_EQ(holes, 0) << "see-through pixels in the frame";
}

// The black ink a window writes in a band of its own drawing (the controls left out).
int InkIn(UIWindow* w, const Rect& band) {
  w->OnDraw();
  w->Invalidate();
  int ink = 0;
  for (int y = band.y; y < band.y + band.h; ++y)
    for (int x = band.x; x < band.x + band.w; ++x) ink += w->GetPixelRef(x, y) == kInk;
  return ink;
}

class SampleWindowsTest : public SampleScreenTest {
 protected:
  // The second player's invitation, answered yes: the zone sends what the party or the guild holds.
  void Join(CGameMode& mode, const char* word, int box, const std::function<bool()>& done) {
    for (auto& p : ts::ZoneSocialDesk::Command(word, ts::kSampleAccountId, g_session.GetCharName()))
      server.Script(p);
    ASSERT_TRUE(RunUntil(mode, [&] { return g_windowMgr.FindWindow(box) != nullptr; })) << word;
    g_windowMgr.FindWindow(box)->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
    ASSERT_TRUE(RunUntil(mode, done)) << word;
    Frames(mode, 5);
  }
  // A letter pressed with Alt, as the window procedure hands it on.
  void AltKey(CGameMode& mode, char letter, uint32_t scanCode) {
    Send(plat::WM_SYSKEYDOWN, static_cast<uintptr_t>(letter),
         plat::MakeKeyLParam(scanCode, false, true, false, false));
    Send(plat::WM_SYSKEYUP, static_cast<uintptr_t>(letter),
         plat::MakeKeyLParam(scanCode, false, true, true, true));
    Frames(mode, 2);
  }
  // The mouse moved to the point, pressed there and let go, a few frames apart.
  void Click(CGameMode& mode, int x, int y, bool right = false) {
    for (int step = 0; step < 4; ++step) {
      const bool down = step == 1 || step == 2;
      m_mouse->Push(x - g_mouse.GetX(), y - g_mouse.GetY(), down && !right, down && right);
      clock.Advance(16);
      mode.OnUpdate();
    }
    Frames(mode, 2);
  }
  void ClickIn(CGameMode& mode, const UIWindow* w, int dx, int dy, bool right = false) {
    Click(mode, w->GetX() + dx, w->GetY() + dy, right);
  }
  // Whether the chat window's normal tab shows a line holding the text.
  static bool ChatShows(const std::string& text) {
    auto* chat = dynamic_cast<UIChatWnd*>(g_windowMgr.FindWindow(WID_CHAT));
    if (!chat || !chat->GetList(0)) return false;
    for (const std::string& row : chat->GetList(0)->m_rows)
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  // Whether the frame shows a window's own pixel there (window surfaces reach the screen in 16-bit texels).
  static void ExpectShown(const UIWindow* w, int x, int y) {
    const uint32_t own = w->GetPixelRef(x - w->GetX(), y - w->GetY()), shown = Pixel(x, y);
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int>(shown >> shift & 0xFF), static_cast<int>(own >> (16 - shift) & 0xFF), 0x10)
          << std::hex << "frame " << shown << ", window (BGR) " << own << " at " << std::dec << x << "," << y;
  }
  // The frame's pixel as 0xRRGGBB.
  static uint32_t Pixel(int x, int y) {
    const uint32_t* f = g_3dDevice.LockBackBuffer();
    const uint32_t p = f ? f[static_cast<size_t>(y) * g_3dDevice.m_width + x] & 0xFFFFFF : 0xDEADBEEF;
    g_3dDevice.UnlockBackBuffer(false);
    return p;
  }
  std::string Boxes() const {
    std::string texts;
    for (const auto& box : boxes.shown) texts += plat::ToUtf8(box.text, 949) + "\n";
    return texts;
  }
};

// Alt+P in the second player's party: the settings drawn whole on the screen, OK and CANCEL on the frame's
// button bar; the member's click on a grey rule says that only the leader changes it, and nothing changes.
TEST_F(SampleWindowsTest, ThePartySettingsAreDrawnWholeAndTellAMemberWhyTheRulesAreGrey) {
  Stay([&](CGameMode& mode) {
    ASSERT_NO_FATAL_FAILURE(Join(mode, "party-invite", WID_JOIN_PARTY_ACCEPT,
                                 [] { return g_session.GetPartyMemberCount() > 1; }));
    ASSERT_EQ(g_session.m_isPartyLeader, 0);
    AltKey(mode, 'P', 0x19);
    UIWindow* settings = g_windowMgr.FindWindow(WID_PARTY_SETTING);
    ASSERT_NE(settings, nullptr);
    Frames(mode, 2);
    ExpectDrawnWhole(settings, true);
    // The frame covers what lies under it: the chat window's typing line does not show through its button
    // bar, beside OK.
    const int bx = 10, by = settings->GetHeight() - 8;
    ASSERT_GE(settings->GetY() + by, 456) << "over the typing line";
    ExpectShown(settings, settings->GetX() + bx, settings->GetY() + by);
    // The experience rule's second radio, grey for a member: a click says why, and no rule changes.
    std::vector<UIWindow*> radios;
    for (UIWindow* c : settings->GetChildren())
      if (c->GetId() == 149) radios.push_back(c);
    ASSERT_EQ(radios.size(), 6u);
    std::vector<int> states;
    for (const UIWindow* r : radios) states.push_back(r->GetState());
    const std::string notice = MsgStr(294);
    ASSERT_FALSE(ChatShows(notice));
    ClickIn(mode, settings, radios[1]->GetX() + 5, radios[1]->GetY() + 5);
    EXPECT_TRUE(ChatShows(notice));
    for (size_t i = 0; i < radios.size(); ++i) EXPECT_EQ(radios[i]->GetState(), states[i]) << i;
    EXPECT_TRUE(boxes.shown.empty()) << Boxes();
  });
}

// The homunculus window (Alt+R): the feed button beside the intimacy's word, not on it; the accessory and
// its value inside the window. The options (Alt+O): the skin's box shows the skin's name, its drop-down
// arrow inside the window.
TEST_F(SampleWindowsTest, TheHomunculusAndTheOptionsWindowsKeepTheirTextsClearAndInside) {
  Stay([&](CGameMode& mode) {
    AltKey(mode, 'R', 0x13);
    UIWindow* homun = g_windowMgr.FindWindow(WID_HOMUN_INFO);
    ASSERT_NE(homun, nullptr);
    Frames(mode, 2);
    ExpectDrawnWhole(homun, false);
    // The intimacy's word was written (the sample homunculus is shy of its owner), and nothing at the right
    // edge: no text runs into it.
    EXPECT_GT(InkIn(homun, {150, 159, 60, 13}), 0);
    EXPECT_EQ(InkIn(homun, {homun->GetWidth() - 3, 17, 3, homun->GetHeight() - 17}), 0);
    AltKey(mode, 'R', 0x13);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_HOMUN_INFO), nullptr);

    AltKey(mode, 'O', 0x18);
    UIWindow* options = g_windowMgr.FindWindow(WID_OPTION);
    ASSERT_NE(options, nullptr);
    Frames(mode, 2);
    ExpectDrawnWhole(options, false);
    // The skin's name is written in its box, and the box's button draws nothing over it.
    EXPECT_GT(InkIn(options, {78, 68, 100, 13}), 0);
    const auto* arrow = dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(
        GetUIImagePath(plat::Cp949("유저인터페이스\\basic_interface\\txtbox_btn_a.bmp"))));
    ASSERT_NE(arrow, nullptr);
    EXPECT_LE(240 + arrow->GetWidth(), options->GetWidth());
    EXPECT_TRUE(boxes.shown.empty()) << Boxes();
  });
}

// The guild window (Alt+G) is titled with the guild's name; its skill page shows the sample guild's skills
// with their icons and names, and a member's "Show information" asks the zone and shows what the list holds.
TEST_F(SampleWindowsTest, TheGuildWindowIsTitledAndItsSkillsAndMembersShow) {
  Stay([&](CGameMode& mode) {
    ASSERT_NO_FATAL_FAILURE(Join(mode, "guild-invite", WID_GUILD_JOIN_ACCEPT, [] {
      return g_guildInfo.m_members.size() >= 2 && !g_guildInfo.m_name.empty();
    }));
    AltKey(mode, 'G', 0x22);
    UIWindow* info = g_windowMgr.FindWindow(WID_GUILD_INFO);
    ASSERT_NE(info, nullptr);
    Frames(mode, 2);
    EXPECT_GT(InkIn(info, {18, 2, 120, 14}), 0) << "the title bar names the guild";

    ClickIn(mode, info, 230, 30);
    auto* skills = dynamic_cast<UIGuildSkillWnd*>(g_windowMgr.FindWindow(WID_GUILD_SKILL));
    ASSERT_NE(skills, nullptr);
    Frames(mode, 3);
    for (int id : {10000, 10001}) {
      EXPECT_STRNE(GetSkillDisplayName(id), "Unknown-Skill") << id;
      char path[256] = {};
      ASSERT_NE(CSession::GetItemBmpPath(GetSkillIdName(id), path, sizeof path), nullptr);
      EXPECT_TRUE(CResMgr::GetInstance().Exists(GetUIImagePath(path))) << path;
    }
    EXPECT_GT(InkIn(skills, {112, 46, 120, 12}), 0) << "the first skill's name";
    // The chosen page's tab keeps its text clear of the next tab's: each label's text ends a few pixels
    // before the next label starts, a text cut to fit showing whole in its tip.
    const auto& strip = skills->GetChildren();
    std::vector<const UIStaticText*> labels;
    for (const UIWindow* c : strip)
      if (const auto* label = dynamic_cast<const UIStaticText*>(c); label && c->GetY() == 22)
        labels.push_back(label);
    ASSERT_EQ(labels.size(), 6u);
    for (size_t i = 0; i + 1 < labels.size(); ++i) {
      const UIStaticText& l = *labels[i];
      const int end = l.GetX() + l.GetTextWidth(l.GetShownText().c_str(), 0, 0, 12, 0);
      EXPECT_LE(end + 4, labels[i + 1]->GetX()) << l.GetShownText();
    }
    const UIStaticText& own = *labels[3];
    EXPECT_NE(own.GetShownText(), own.GetFullText()) << "the layout's width cuts the skill tab's label";
    m_mouse->Push(skills->GetX() + own.GetX() + 20 - g_mouse.GetX(),
                  skills->GetY() + own.GetY() + 7 - g_mouse.GetY());
    Frames(mode, 3);
    std::string tabTip;
    if (UIBalloonText* balloon = mode.GetHelpBalloon())
      for (const std::string& line : balloon->GetLines()) tabTip += line;
    EXPECT_EQ(tabTip, own.GetFullText());
    EXPECT_TRUE(boxes.shown.empty()) << Boxes();

    // The member page; a right click on the second player's row, then the menu's first entry.
    ClickIn(mode, skills, 100, 30);
    UIWindow* members = g_windowMgr.FindWindow(WID_GUILD_MEMBER);
    ASSERT_NE(members, nullptr);
    Frames(mode, 2);
    // The first member's name, cut to its column, shows whole in a tip while the pointer rests on it.
    m_mouse->Push(members->GetX() + 60 - g_mouse.GetX(), members->GetY() + 90 - g_mouse.GetY());
    Frames(mode, 3);
    std::string tip;
    if (UIBalloonText* balloon = mode.GetHelpBalloon())
      for (const std::string& line : balloon->GetLines()) tip += line;
    EXPECT_EQ(tip, ts::ZoneSocialDesk::kMateName);
    ClickIn(mode, members, 60, 90, true);
    UIWindow* menu = g_windowMgr.FindWindow(WID_POPUP_MENU);
    ASSERT_NE(menu, nullptr);
    ClickIn(mode, menu, 20, 7);
    ASSERT_TRUE(RunUntil(mode, [&] { return CountReceived(0x0157) == 1; }));
    EXPECT_TRUE(ChatShows(std::string(MsgStr(407)) + " : " + ts::ZoneSocialDesk::kMateName));
    EXPECT_TRUE(ChatShows(std::string(MsgStr(505)) + " : founder"));
    EXPECT_TRUE(boxes.shown.empty()) << Boxes();
  });
}

// Keys as the keyboard sends them, through the system's event queue and the real translation (which hands on
// the key's character as text also with Ctrl held): with the chat line focused and empty, the emotion
// shortcuts Ctrl+minus, Ctrl+1 and Ctrl+= and the Ctrl+E shortcut send the emotion and type nothing, and a
// word typed after them stands alone. The shortcut bar, hidden, comes with F12 on the page F1 uses (the
// first), and the next F12 turns it. Escape with a member's menu open takes the menu away and opens no
// Escape menu; the next Escape opens it.
TEST_F(SampleWindowsTest, ShortcutsTypeNothingF12ShowsTheFirstPageAndEscapeTakesAMenuFirst) {
  Stay([&](CGameMode& mode) {
    // The keys go through the system's queue; what else waits there (a window of an earlier test going
    // away) is none of this stay's input.
    const auto keys = [&](std::initializer_list<const char*> pressed, const char* held = nullptr) {
      plat::SetEventSource(nullptr);
      plat::Message stale;
      while (plat::PollMessage(stale)) {
      }
      if (held) plat::InjectKey(held, true);
      for (const char* key : pressed) {
        plat::InjectKey(key, true);
        plat::InjectKey(key, false);
      }
      if (held) plat::InjectKey(held, false);
      PumpMessages();
      plat::SetEventSource(&events);
      Frames(mode, 2);
    };
    auto* chat = dynamic_cast<UIChatWnd*>(g_windowMgr.FindWindow(WID_CHAT));
    ASSERT_NE(chat, nullptr);
    UIChatInputEditCtrl* input = chat->GetInput();
    ASSERT_NE(input, nullptr);
    input->SetText("");
    g_windowMgr.SetFocus(input);
    clock.Advance(2600);  // the first emotion of a stay waits that long after the map came
    keys({"-", "1", "=", "E"}, "Left Ctrl");
    EXPECT_STREQ(input->GetText(), "") << "a Ctrl shortcut typed its character";
    ASSERT_TRUE(RunUntil(mode, [&] { return CountReceived(0x00bf) == 1; })) << "Ctrl+minus sent no emotion";
    plat::SetEventSource(nullptr);
    plat::InjectText("hi");
    PumpMessages();
    plat::SetEventSource(&events);
    EXPECT_STREQ(input->GetText(), "hi");
    input->SetText("");

    UIWindow* bar = g_windowMgr.FindWindow(WID_SHORT_CUT);
    ASSERT_TRUE(bar == nullptr || bar->GetShow() == 0) << "the bar is hidden on a fresh install";
    ASSERT_EQ(g_session.m_shortcutPage, 0);
    keys({"F12"});
    bar = g_windowMgr.FindWindow(WID_SHORT_CUT);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetShow(), 1);
    EXPECT_EQ(g_session.m_shortcutPage, 0) << "the first F12 turned the page of a bar not yet shown";
    keys({"F12"});
    EXPECT_EQ(g_session.m_shortcutPage, 1);

    ASSERT_NO_FATAL_FAILURE(Join(mode, "guild-invite", WID_GUILD_JOIN_ACCEPT, [] {
      return g_guildInfo.m_members.size() >= 2 && !g_guildInfo.m_name.empty();
    }));
    keys({"G"}, "Left Alt");
    UIWindow* info = g_windowMgr.FindWindow(WID_GUILD_INFO);
    ASSERT_NE(info, nullptr);
    ClickIn(mode, info, 90, 30);
    UIWindow* members = g_windowMgr.FindWindow(WID_GUILD_MEMBER);
    ASSERT_NE(members, nullptr);
    Frames(mode, 2);
    ClickIn(mode, members, 60, 90, true);
    ASSERT_NE(g_windowMgr.FindWindow(WID_POPUP_MENU), nullptr);
    keys({"Escape"});
    EXPECT_EQ(g_windowMgr.FindWindow(WID_POPUP_MENU), nullptr) << "Escape left the menu up";
    EXPECT_EQ(g_windowMgr.FindWindow(WID_ESC_MENU), nullptr)
        << "Escape opened the Escape menu behind the menu";
    EXPECT_NE(g_windowMgr.FindWindow(WID_GUILD_MEMBER), nullptr);
    keys({"Escape"});
    EXPECT_NE(g_windowMgr.FindWindow(WID_ESC_MENU), nullptr);
    EXPECT_STREQ(input->GetText(), "");
  });
}

// The level-up buttons at the screen's foot stand on the chat window, not on its lines, and follow it as
// it folds down to its typing line.
TEST_F(SampleWindowsTest, TheLevelUpButtonsStandClearOfTheChat) {
  Stay([&](CGameMode& mode) {
    server.LevelUp();
    ASSERT_TRUE(RunUntil(mode, [] {
      return g_windowMgr.FindWindow(WID_STATUS_LEVEL_UP) && g_windowMgr.FindWindow(WID_SKILL_LEVEL_UP);
    }));
    auto* chat = dynamic_cast<UIChatWnd*>(g_windowMgr.FindWindow(WID_CHAT));
    ASSERT_NE(chat, nullptr);
    // At the screen's foot, where the sample's settings keep it.
    chat->Move(0, 480 - chat->GetHeight());
    auto expectClear = [&](const char* when) {
      for (int id : {WID_STATUS_LEVEL_UP, WID_SKILL_LEVEL_UP}) {
        const UIWindow* notice = g_windowMgr.FindWindow(id);
        ASSERT_NE(notice, nullptr);
        // Clear of every chat window, and standing on the top edge of one under it.
        bool standing = false;
        const Rect below{notice->GetX(), notice->GetY() + notice->GetHeight(), notice->GetWidth(), 1};
        for (int other : {WID_CHAT, WID_SUB_CHAT, WID_SUB_CHAT_BATTLE, WID_SUB_CHAT_TOGGLE}) {
          const UIWindow* w = g_windowMgr.FindWindow(other);
          if (!w || !w->GetShow()) continue;
          EXPECT_FALSE(RectOf(notice).Meets(RectOf(w))) << when << ": " << id << " on " << other;
          standing |= below.Meets(RectOf(w)) && below.y == w->GetY();
        }
        EXPECT_TRUE(standing) << when << ": " << id << " at " << notice->GetX() << "," << notice->GetY();
        EXPECT_GE(notice->GetY(), 0);
      }
    };
    Frames(mode, 2);
    expectClear("unfolded");
    // Folded by its button, then unfolded again.
    UIWindow* collapse = nullptr;
    for (UIWindow* c : chat->GetChildren())
      if (c->GetId() == UIChatWnd::kCollapse) collapse = c;
    ASSERT_NE(collapse, nullptr);
    ClickIn(mode, chat, collapse->GetX() + 3, collapse->GetY() + 3);
    ASSERT_EQ(chat->GetLevel(), 0);
    Frames(mode, 2);
    expectClear("folded");
  });
}

// The chat window grown by its step button under the shortcut bar where the sample's settings keep it: the
// bar steps up over it, and the chat's options button takes the click that would have used a slot.
TEST_F(SampleWindowsTest, TheChatGrownUnderTheShortcutBarKeepsItsButtonsClickable) {
  Stay([&](CGameMode& mode) {
    auto* chat = dynamic_cast<UIChatWnd*>(g_windowMgr.FindWindow(WID_CHAT));
    ASSERT_NE(chat, nullptr);
    chat->Move(0, 480 - chat->GetHeight());
    // F12 shows the bar (hidden on a fresh install) at its page, three presses bringing the first back.
    for (int i = 0; i < 3; ++i) {
      Send(plat::WM_KEYDOWN, plat::VK_F12, plat::MakeKeyLParam(0x58, false, false, false, false));
      Send(plat::WM_KEYUP, plat::VK_F12, plat::MakeKeyLParam(0x58, false, false, true, true));
      Frames(mode, 1);
    }
    UIWindow* bar = g_windowMgr.FindWindow(WID_SHORT_CUT);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetShow(), 1);
    auto control = [&](int id) {
      for (UIWindow* c : chat->GetChildren())
        if (c->GetId() == id) return c;
      return static_cast<UIWindow*>(nullptr);
    };
    UIWindow* step = control(UIChatWnd::kStep);
    UIWindow* options = control(UIChatWnd::kOptions);
    ASSERT_NE(step, nullptr);
    ASSERT_NE(options, nullptr);
    const int barBottom = bar->GetY() + bar->GetHeight();
    for (int i = 0; i < 10 && chat->GetY() >= barBottom; ++i)
      ClickIn(mode, chat, step->GetX() + 3, step->GetY() + 3);
    ASSERT_LT(chat->GetY(), barBottom) << "the chat reaches the bar's place";
    EXPECT_LE(bar->GetY() + bar->GetHeight(), chat->GetY()) << "the bar stands over the chat";
    ClickIn(mode, chat, options->GetX() + options->GetWidth() / 2,
            options->GetY() + options->GetHeight() / 2);
    EXPECT_NE(g_windowMgr.FindWindow(WID_CHAT_OPTION), nullptr);
  });
}

// The homunculus's gauge belongs to the scene: made while a window stands over the homunculus (as the tip
// of the day stands in the middle of the screen when the town is entered), it stays under that window.
TEST_F(SampleWindowsTest, AGaugeMadeUnderAWindowStaysUnderIt) {
  UIWindow* options = nullptr;
  auto openFirst = [&](CGameMode& mode) {
    AltKey(mode, 'O', 0x18);
    options = g_windowMgr.FindWindow(WID_OPTION);
    ASSERT_NE(options, nullptr);
    options->Move(320 - 140, 240 - 80);  // the middle of the screen, where the player and his companion stand
  };
  Stay(
      [&](CGameMode& mode) {
        ASSERT_NE(options, nullptr);
        auto* homun = dynamic_cast<CNpc*>(mode.GetWorld()->GetActorByAid(ts::kResidentHomun));
        ASSERT_NE(homun, nullptr);
        ASSERT_TRUE(RunUntil(mode, [&] { return homun->m_companionGauge != nullptr; }));
        Frames(mode, 3);
        const UIWindow* gauge = homun->m_companionGauge;
        const int x = gauge->GetX() + gauge->GetWidth() / 2, y = gauge->GetY() + gauge->GetHeight() / 2;
        ASSERT_TRUE(RectOf(options).Meets({x, y, 1, 1})) << x << "," << y;
        ExpectShown(options, x, y);
      },
      openFirst);
}

// The login screens draw their pictures and the values alone: what each field and value is stands in the
// sample skin's pictures, in its frame colour, beside the place the window writes into.
TEST_F(SampleWindowsTest, TheLoginScreensPicturesNameTheirFieldsAndValues) {
  constexpr uint32_t kWords = 0x7E6356;  // the skin's frame colour 0x56637E, as GetPixelRef reads it
  auto wordsIn = [](UIWindow* w, const Rect& band) {
    w->OnDraw();
    w->Invalidate();
    int n = 0;
    for (int y = band.y; y < band.y + band.h; ++y)
      for (int x = band.x; x < band.x + band.w; ++x) n += w->GetPixelRef(x, y) == kWords;
    return n;
  };
  UIWindow* login = g_windowMgr.MakeWindow(WID_LOGIN);
  ASSERT_NE(login, nullptr);
  for (int y : {30, 62})
    EXPECT_GT(wordsIn(login, {8, y, 80, 16}), 40) << "the word left of the field at " << y;
  g_windowMgr.DeleteWindow(WID_LOGIN);
  // Character select: a word left of each of the twelve values (two columns at x 69 and 213).
  UIWindow* select = g_windowMgr.MakeWindow(WID_SELECT_CHAR);
  ASSERT_NE(select, nullptr);
  for (int i = 0; i < 12; ++i)
    EXPECT_GT(wordsIn(select, {i < 6 ? 8 : 160, 206 + 16 * (i % 6), i < 6 ? 58 : 50, 15}), 30)
        << "value " << i;
  g_windowMgr.DeleteWindow(WID_SELECT_CHAR);
  // Character making: the six stat values at x 489 and the name field at (62, 244).
  UIWindow* make = g_windowMgr.MakeWindow(WID_MAKE_CHAR);
  ASSERT_NE(make, nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_GT(wordsIn(make, {440, 42 + 16 * i, 48, 15}), 30) << "stat " << i;
  EXPECT_GT(wordsIn(make, {8, 244, 52, 16}), 30) << "the name field";
  g_windowMgr.DeleteWindow(WID_MAKE_CHAR);
}

// A scroll bar with nothing to scroll draws nothing: the window under it shows its own frame there, never
// a see-through strip (the notice's second page, a storage of a few items).
TEST_F(SampleWindowsTest, AWindowShowsItsFrameUnderAScrollBarWithNothingToScroll) {
  auto holesInColumn = [](UIWindow* w, int fromX) {
    w->OnDraw();
    w->Invalidate();
    int holes = 0;
    for (int y = 17; y < w->GetHeight() - 21; ++y)
      for (int x = fromX; x < w->GetWidth(); ++x) holes += w->GetPixelRef(x, y) == kKey;
    return holes;
  };
  UIWindow* store = g_windowMgr.MakeWindow(WID_ITEM_STORE);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(holesInColumn(store, store->GetWidth() - 20), 0);
  g_windowMgr.DeleteWindow(WID_ITEM_STORE);
  UIWindow* notice = g_windowMgr.MakeWindow(WID_NOTICE);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(holesInColumn(notice, notice->GetWidth() - 20), 0);
  g_windowMgr.DeleteWindow(WID_NOTICE);
}

}  // namespace
