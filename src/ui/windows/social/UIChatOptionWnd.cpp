// The chat options: thirteen switches saying which kinds of chat lines the battle tab and the battle sub
// window also show, kept in the session and saved under "\ChatOption".
#include "ui/windows/social/UIChatOptionWnd.h"

#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "platform/Settings.h"
#include "session/Session.h"
#include "ui/SkinMgr.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/ChatWndParts.h"

#include <string>

namespace {

// Lists the chat switches as scrolling rows and flips the one that is clicked. The flags live in
// g_session.m_chatFilters, so a click takes effect there at once, while the settings store is
// written only when the close command arrives. Pointer events go through Hover, which keeps
// m_hover as the row to highlight and to flip. RowAt and OnDraw both add m_first to the row in
// view, so they must stay in step.
constexpr int kTitleMsg = 1289;
// The switches' texts by switch: kinds 1 to 12, then the siege information.
constexpr int kOptionMsgs[UIChatOptionWnd::kOptionCount] = {1277, 1278, 1279, 1280, 1281, 1282, 1283,
                                                            1284, 1285, 1286, 1287, 1288, 1331};
constexpr int kBaseButton = 134;

}  // namespace

void UIChatOptionWnd::SaveChatOptions() {
  const std::string key = std::string(GetProductKey()) + "\\ChatOption";
  plat::Settings().CreateKey(key);
  for (int i = 0; i < kOptionCount; ++i)
    plat::Settings().SetDword(key, std::to_string(i), g_session.m_chatFilters[static_cast<size_t>(i)]);
}

void UIChatOptionWnd::OnCreate(int width, int) {
  AddScrollBar();
  AddTitleButton(this, "base", 3, 3, kBaseButton, nullptr);
  AddTitleButton(this, "close", width - 14, 3, ID_CLOSE, "ESC");
}

// Turns a point into a switch index, scrolling included: with m_first = 3, the third row in view
// is switch 5. The title strip and the space below the last switch give -1.
int UIChatOptionWnd::RowAt(int x, int y) const {
  if (y <= 16) return -1;
  const int view = ViewRowAt(x, y);
  if (view < 0) return -1;
  const int row = m_first + view;
  return row < kOptionCount ? row : -1;
}

void UIChatOptionWnd::Hover(int x, int y) {
  const int row = RowAt(x, y);
  // Pointer moves within one row end here, so the window is redrawn only when the highlight
  // changes.
  if (row == m_hover) return;
  m_hover = row;
  Invalidate();
}

void UIChatOptionWnd::OnMouseHover(int x, int y) { Hover(x, y); }

void UIChatOptionWnd::OnMouseMove(int x, int y) {
  UIFrameWnd::OnMouseMove(x, y);
  Hover(x, y);
}

void UIChatOptionWnd::OnLBtnDown(int x, int y) {
  if (y < 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  // The row is looked up again at the point of the press, so the switch flipped is the one under
  // the pointer even if no move came first.
  Hover(x, y);
  if (m_hover < 0) return;
  uint8_t& option = g_session.m_chatFilters[static_cast<size_t>(m_hover)];
  option = option ? 0 : 1;
  Invalidate();
}

void UIChatOptionWnd::OnLBtnDblClk(int x, int y) {
  // On the title strip a double click acts as a press; on a row it flips nothing.
  if (y < 16) UIFrameWnd::OnLBtnDown(x, y);
}

void UIChatOptionWnd::OnDraw() {
  DrawFrame(MsgStr(kTitleMsg));
  const int visible = GetVisibleRows();
  const std::string on = BasicUIPicture("grp_online.bmp"), off = BasicUIPicture("grp_offline.bmp");
  for (int view = 0; view < visible && m_first + view < kOptionCount; ++view) {
    const int row = m_first + view, y = 22 + kRowHeight * view;
    if (row == m_hover) {
      // Two fills make the highlight: the white one is a pixel smaller on each side and leaves a
      // thin border of the skin colour.
      FillRect(25, y - 3, m_w - 40, kRowHeight, SkinColorRef(6, 2));
      FillRect(26, y - 2, m_w - 42, kRowHeight - 2, 0xFFFFFF);
    }
    DrawBitmap(27, y, LoadUIBitmap((g_session.m_chatFilters[static_cast<size_t>(row)] ? on : off).c_str()),
               true);
    DrawText(50, y, MsgStr(kOptionMsgs[row]), 0, 0, 12, 0);
  }
}

intptr_t UIChatOptionWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                  intptr_t val4) {
  if (message == UM_COMMAND && val1 == ID_CLOSE) {
    // This is the one place in the window that saves, so the switches are written before it is
    // deleted.
    SaveChatOptions();
    g_windowMgr.DeleteWindow(WID_CHAT_OPTION);
    return 0;
  }
  return UIScrollRowsWnd::SendMsg(sender, message, val1, val2, val3, val4);
}
