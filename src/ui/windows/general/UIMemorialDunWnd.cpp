// The memorial dungeon window: drawn from the session's reservation each time the zone's packets refresh it.
#include "ui/windows/general/UIMemorialDunWnd.h"

#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "platform/CalendarTime.h"
#include "platform/CodePage.h"
#include "session/MailAuction.h"
#include "session/Session.h"
#include "ui/UIButtons.h"

#include <cstdio>

namespace {

// Shows the state of a dungeon reservation held in g_session and keeps no copy of it, so
// UM_REFRESH needs only to ask for a redraw. OnDraw picks the headline from m_dungeonState and
// then draws the queue rank for 0, the time by which to enter for 1 or the mission's end for 2.
// Move writes the position back to the session, and the close button hides the window instead of
// deleting it.
constexpr int kMsgTitle = 1336, kMsgWaiting = 1337, kMsgMayEnter = 1338, kMsgRunning = 1339;
constexpr int kMsgRank = 1342, kMsgEnterBy = 1343, kMsgTimeLimit = 1344, kMsgDate = 1260;
constexpr int kTitleHeight = 17, kFontHeight = 12, kLinePitch = 17;
constexpr uint32_t kWhite = 0xFFFFFF, kBorder = 0x8E8E8E;

// A time (seconds since 1970) in local time through the date pattern ("%m", "%d", "%H", "%M" fields).
std::string FormatDate(uint32_t seconds) {
  const plat::LocalTime t = plat::LocalTimeOf(static_cast<std::time_t>(seconds));
  std::string out;
  for (const char* p = MsgStr(kMsgDate); *p; ++p) {
    // A percent sign at the very end of the pattern is copied as it is, which keeps the read of
    // the field letter inside the string.
    if (*p != '%' || !p[1]) {
      out += *p;
      continue;
    }
    const char field = *++p;
    const int value = field == 'm'   ? t.month
                      : field == 'd' ? t.day
                      : field == 'H' ? t.hour
                      : field == 'M' ? t.minute
                      : field == 'Y' ? t.year
                                     : -1;
    // An unknown letter is copied without its percent sign, so "%%" gives one "%". Known fields
    // get at least two digits, 7 becoming "07".
    if (value < 0) {
      out += field;
      continue;
    }
    char digits[12];  // any int
    std::snprintf(digits, sizeof digits, "%02d", value);
    out += digits;
  }
  return out;
}

}  // namespace

void UIMemorialDunWnd::Move(int x, int y) {
  UIFrameWnd::Move(x, y);
  // Read back after the base has moved the window, so the session stores the position the window
  // reports rather than the one asked for.
  g_session.m_dungeonWndX = GetX();
  g_session.m_dungeonWndY = GetY();
}

void UIMemorialDunWnd::OnCreate(int width, int height) {
  (void)height;
  AddSysIconButton();
  // The id goes to the newest child, so this has to come before the close button is added.
  if (!GetChildren().empty()) GetChildren().back()->SetId(kBaseButton);
  auto* close = new UIBitmapButton();
  close->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_off.bmp"), 0);
  close->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_on.bmp"), 1);
  close->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_on.bmp"), 2);
  close->Create(close->GetUpWidth(), close->GetUpHeight());
  close->Move(width - 15, 3);
  close->SetId(ID_CLOSE);
  close->SetToolTip("Alt+B");
  AddChild(close);
  // The first default command names no control: Enter does nothing here.
  SetDefaultCommands(117, GetDefaultCommand2());
}

void UIMemorialDunWnd::DrawCentred(int y, const std::string& text) {
  // Measured with the tagged routine because the texts can carry colour codes; a text 100 wide in
  // a window 280 wide starts at 90.
  const int width = GetTaggedTextWidth(text.c_str(), 0, 0, kFontHeight, 0);
  uint32_t color = 0;
  DrawTextTagged((GetWidth() - width) / 2, y, text.c_str(), 0, &color, 0, kFontHeight);
}

void UIMemorialDunWnd::OnDraw() {
  const int w = GetWidth(), h = GetHeight();
  ClearSurface(kUIColorKey);
  DrawTitleBar(0, MsgStr(kMsgTitle));
  if (h <= kTitleHeight) return;
  FillRect(0, kTitleHeight, w, h - 19, kWhite);
  // The main fill ends at row h - 3; the last two rows are drawn one and two pixels narrower at
  // each side to follow the cut corners.
  FillRect(1, h - 2, w - 2, 1, kWhite);
  FillRect(2, h - 1, w - 4, 1, kWhite);
  const CSession& s = g_session;
  const int state = s.m_dungeonState;
  // The name between a blue and a black colour code, in the headline of the state.
  const std::string name = "^4169E1[" + s.m_dungeonName + "]^000000";
  const int headline = state == 0 ? kMsgWaiting : state == 1 ? kMsgMayEnter : kMsgRunning;
  DrawCentred(30, FormatMsg(MsgStr(headline), {name}));
  const uint32_t enterEnd = static_cast<uint32_t>(s.m_dungeonValues[kDungeonEnterEnd]);
  const uint32_t missionEnd = static_cast<uint32_t>(s.m_dungeonValues[kDungeonMissionEnd]);
  if (state == 0) {
    DrawCentred((h - kTitleHeight) / 2, FormatMsg(MsgStr(kMsgRank), {s.m_dungeonValues[kDungeonQueueRank]}));
  } else if (state == 1 && enterEnd != 0) {
    const std::string notice = FormatMsg(MsgStr(kMsgEnterBy), {FormatDate(enterEnd)});
    const size_t n = WrapTextInto(notice.c_str(), &m_lines, 0, w - 20);
    if (n >= 2) {
      uint32_t color = 0;
      // Example: h = 200 and two lines give (200 - 34 - 72) / 2 + 40 = 87, so the lines are drawn
      // at 87 and 104.
      const int top = (h - kLinePitch * static_cast<int>(n) - 72) / 2 + 40;
      for (size_t i = 0; i < n; ++i)
        DrawTextTagged(10, top + kLinePitch * static_cast<int>(i), m_lines[i].c_str(), 0, &color, 0,
                       kFontHeight);
    } else if (n == 1) {
      DrawCentred(55, m_lines[0]);
    }
  } else if (state == 2 && missionEnd != 0) {
    DrawText(10, 55, MsgStr(kMsgTimeLimit), 0, 0, kFontHeight, 0);
    DrawCentred(75, "^ff0000" + FormatDate(missionEnd) + "^ffffff");
  }
  // The grey border with cut corners.
  FillRect(2, 0, w - 4, 1, kBorder);
  FillRect(0, 2, 1, h - 4, kBorder);
  FillRect(w - 1, 2, 1, h - 4, kBorder);
  FillRect(2, h - 1, w - 4, 1, kBorder);
  // The edges stop two pixels short of each corner, and these four pixels, one in from both sides,
  // join them.
  for (const auto& [x, y] :
       {std::pair{1, 1}, std::pair{1, h - 2}, std::pair{w - 2, 1}, std::pair{w - 2, h - 2}})
    FillRect(x, y, 1, 1, kBorder);
}

intptr_t UIMemorialDunWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                   intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      if (val1 != ID_CLOSE) return 0;
      // Closed by its button it only hides; a running dungeon's window stays away until its state changes.
      SetShow(0);
      if (g_session.m_dungeonState == 2) g_session.m_dungeonWndState = 0;
      return 0;
    case UM_REFRESH:
      Invalidate();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
