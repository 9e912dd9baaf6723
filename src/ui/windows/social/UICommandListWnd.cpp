// The command list: switch commands, action commands and window hot keys in three tabs, two to a row; a
// click runs a command or presses a hot key, a resting mouse shows its help.
#include "ui/windows/social/UICommandListWnd.h"

#include "app/ChatArgs.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/MsgStr.h"
#include "session/ChatCommandLists.h"
#include "session/Session.h"
#include "ui/SkinMgr.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/ChatWndParts.h"

#include <string>

namespace {

// Shows one of three entry lists and acts on the entry under the mouse. The tab control's state
// picks the list through Entries(), which row counting, hit testing, help, drawing and clicks all
// use, so an entry index has meaning only for the current tab. Hovering or pressing sets m_marked
// by way of EntryAt(); a press then sends the entry's value to the window manager as a key or to
// the current mode as a command.
constexpr int kBaseButton = 134;
constexpr int kWindowTab = 2;
// The hot key handling takes a key marked this way as pressed with Alt.
constexpr int kSimulatedKey = 10000;
// The greeting command takes an empty argument list; the others none.
constexpr int kGreeting = 150;
constexpr int kCursorHand = 2;

// Help texts of the switch and action commands by command id: the message or 0 for a rule of its own.
struct HelpRow {
  int id, msg;
};
// The rows with message 0 are answered by HelpText() before it searches here; a command id found
// in neither place gets no balloon.
constexpr HelpRow kHelp[] = {
    {6, 34},    {7, 35},    {8, 37},     {9, 38},     {11, 36},   {14, 33},   {15, 349},  {16, 58},
    {17, 60},   {21, 133},  {22, 132},   {23, 134},   {24, 135},  {27, 138},  {42, 177},  {43, 217},
    {51, 313},  {53, 0},    {60, 736},   {105, 700},  {106, 710}, {107, 0},   {108, 716}, {109, 724},
    {110, 727}, {111, 728}, {112, 729},  {113, 732},  {114, 735}, {119, 767}, {120, 770}, {121, 771},
    {134, 787}, {135, 804}, {137, 0},    {140, 849},  {141, 852}, {145, 923}, {146, 924}, {147, 907},
    {150, 918}, {160, 952}, {164, 1043}, {166, 1107},
};

}  // namespace

void UICommandListWnd::OnCreate(int width, int) {
  m_tabs = new UITabCtrl();
  m_tabs->m_pictureSet = UITabCtrl::kCommandTabs;
  m_tabs->Create(20, 132);
  m_tabs->Move(0, 17);
  AddChild(m_tabs);
  AddScrollBar();
  AddTitleButton(this, "base", 3, 3, kBaseButton, nullptr);
  AddTitleButton(this, "close", width - 14, 3, ID_CLOSE, "Alt+Y");
}

// Until the tab control exists the first tab counts as selected, so callers need no null check of
// their own.
int UICommandListWnd::GetTab() const { return m_tabs ? m_tabs->GetState() : 0; }

const ChatListEntry* UICommandListWnd::Entries(size_t& count) const {
  switch (GetTab()) {
    case 0:
      return GetOptionCommandList(count);
    case 1:
      return GetCommonCommandList(count);
    default:
      return GetWindowNameList(count);
  }
}

// Rounds up so that a half-filled last row still counts: with two columns, 7 entries need (7 + 1)
// / 2 = 4 rows.
int UICommandListWnd::RowCount() const {
  size_t count = 0;
  Entries(count);
  return static_cast<int>((count + kColumns - 1) / kColumns);
}

// Maps a point to an index in the current list, or -1 off the rows or past the last entry. With
// two columns, m_first at 3, view row 2 and the right column give 3 * 2 + 2 * 2 + 1 = 11.
int UICommandListWnd::EntryAt(int x, int y) const {
  const int row = ViewRowAt(x, y);
  if (row < 0) return -1;
  // With an odd width the inner division drops a pixel, so the rightmost one can yield a column
  // too many; the test at the end rejects it.
  const int column = x / (m_w / kColumns);
  const int entry = m_first * kColumns + row * kColumns + column;
  size_t count = 0;
  Entries(count);
  return column < kColumns && entry < static_cast<int>(count) ? entry : -1;
}

const char* UICommandListWnd::HelpText(int entry) const {
  size_t count = 0;
  const ChatListEntry* list = Entries(count);
  if (entry < 0 || entry >= static_cast<int>(count)) return nullptr;
  // Window help is matched to the entries by position, not by value, and it is a separate list, so
  // its own length is checked too.
  if (GetTab() == kWindowTab) {
    size_t names = 0;
    const char* const* help = GetShortcutNameList(names);
    return static_cast<size_t>(entry) < names ? help[entry] : nullptr;
  }
  const int id = list[entry].value;
  // The text for these switches depends on their present setting, so it is chosen anew at each
  // call.
  if (id == 53) return MsgStr(g_session.m_bMakeMissEffect ? 318 : 317);
  if (id == 107) return MsgStr(g_session.m_isShowName ? 722 : 723);
  if (id == 137) return g_serviceType == 1 ? "/set2 : /set1 + /q3" : MsgStr(735);
  for (const HelpRow& row : kHelp)
    if (row.id == id && row.msg != 0) return MsgStr(row.msg);
  return nullptr;
}

void UICommandListWnd::Mark(int entry) {
  if (entry == m_marked) return;
  m_marked = entry;
  Invalidate();
}

void UICommandListWnd::OnLBtnDown(int x, int y) {
  if (y < 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  // EntryAt() checks the index against the current list, so once the mark is not negative the
  // lookup below stays in range.
  Mark(EntryAt(x, y));
  if (m_marked < 0) return;
  size_t count = 0;
  const ChatListEntry& entry = Entries(count)[m_marked];
  if (GetTab() == kWindowTab) {
    g_windowMgr.OnKeyDown(static_cast<uint32_t>(entry.value), 0, kSimulatedKey);
  } else if (CMode* mode = g_modeMgr.GetCurMode()) {
    // Static, so that the address handed over stays valid after this call returns.
    static const ChatArgs kEmpty;
    mode->SendMsg(MM_RUN_CHAT_COMMAND, entry.value,
                  entry.value == kGreeting ? reinterpret_cast<intptr_t>(&kEmpty) : 0, 0);
  }
  // Mark() repaints only when the mark moves; a second press on the same switch still has to
  // refresh its on or off picture.
  Invalidate();
}

// Rows ignore the double click, so its second press does not run the command again, which would
// flip a switch back.
void UICommandListWnd::OnLBtnDblClk(int x, int y) {
  if (y < 16) UIFrameWnd::OnLBtnDown(x, y);
}

void UICommandListWnd::OnMouseHover(int x, int y) {
  Mark(EntryAt(x, y));
  if (m_marked < 0) return;
  CMode* mode = g_modeMgr.GetCurMode();
  if (!mode) return;
  mode->SetCursor(kCursorHand);
  if (const char* help = HelpText(m_marked))
    mode->ShowHelpBalloon(help, g_mouse.GetX() + 16, g_mouse.GetY(), 0xFFFFFF);
}

void UICommandListWnd::OnDraw() {
  DrawFrame("");
  DrawTitleText(17, 2, g_serviceType == 12 ? "Lista de Comandos" : "Command List", kTitleStripHeight, m_w,
                0xFFFFFF, 0);
  size_t count = 0;
  const ChatListEntry* list = Entries(count);
  const int tab = GetTab();
  const int width = (m_w - 40) / kColumns;
  const std::string on = BasicUIPicture("grp_online.bmp"), off = BasicUIPicture("grp_offline.bmp");
  const int first = m_first * kColumns;
  // Walks the visible cells left to right, then down, and stops at the end of the list, so the
  // last row may be half empty.
  for (int k = 0; k < GetVisibleRows() * kColumns && first + k < static_cast<int>(count); ++k) {
    const int entry = first + k, column = k % kColumns, row = k / kColumns;
    const int x = column * width, y = row * kRowHeight;
    if (entry == m_marked) {
      FillRect(x + 25, y + 19, width, kRowHeight, SkinColorRef(6, 2));
      // Filling one pixel further in on each side leaves the first fill showing as an outline.
      FillRect(x + 26, y + 20, width - 2, kRowHeight - 2, 0xFFFFFF);
    }
    DrawText(x + (tab == 0 ? 50 : 40), y + 22, list[entry].text, 0, 0, 12, 0);
    // Values on this tab are key codes, which must not be matched against option ids.
    if (tab == kWindowTab) continue;
    for (const OptionState& state : g_session.m_optionStates) {
      if (state.m_id != list[entry].value) continue;
      DrawBitmap(x + 27, y + 22, LoadUIBitmap((state.m_state ? on : off).c_str()), true);
      break;
    }
  }
}

intptr_t UICommandListWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                   intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      if (val1 == ID_CLOSE) g_windowMgr.DeleteWindow(WID_COMMAND_LIST);
      return 0;
    case UM_TAB_SELECTED:
      // The mark is an index into the list just left, so it is dropped; the new list's length also
      // needs a new scroll range.
      m_marked = -1;
      UpdateScrollRange();
      Invalidate();
      return 0;
    default:
      return UIScrollRowsWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
