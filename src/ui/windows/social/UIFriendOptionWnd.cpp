// The friend options (window 68): three switches for whispers that arrive, kept in the session's user
// options.
#include "ui/windows/social/UIFriendOptionWnd.h"

#include "app/MsgStr.h"
#include "session/Session.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/ChatWndParts.h"

#include <algorithm>

namespace {

constexpr int kTitleMsg = 355;
constexpr int kSwitchMsgs[UIFriendOptionWnd::kSwitchCount] = {361, 359, 362};
constexpr int kSwitchY[UIFriendOptionWnd::kSwitchCount] = {21, 37, 53};

// The index ties each switch to its entry in kSwitchMsgs and kSwitchY, so the three must keep one
// order. Any index other than 0 and 1 yields the third option. OnCreate reads through the pointer
// and SendMsg writes through it.
int32_t* SwitchOption(int i) {
  switch (i) {
    case 0:
      return &g_session.m_isShowWhisperWnd;
    case 1:
      return &g_session.m_isShowWhisperWnd_Friend;
    default:
      return &g_session.m_isPlayWhisperOpenSound;
  }
}

}  // namespace

void UIFriendOptionWnd::OnCreate(int width, int height) {
  // The window widens to hold its longest switch whole in the service's font.
  int widest = 0;
  // Each switch needs 12 pixels beyond its text. With a longest text of 188, widest is 200 and any
  // window narrower than 215 grows to 215.
  for (int msg : kSwitchMsgs) widest = std::max(widest, GetTextWidth(MsgStr(msg), 0, 0, 12, 0) + 12);
  // The new width is assigned to the parameter as well, because the boxes and the close button
  // below are placed by it.
  if (widest + 15 > width) Resize(width = widest + 15, height);
  const std::string on = UIPicture("checkbox_1.bmp"), off = UIPicture("checkbox_0.bmp");
  for (int i = 0; i < kSwitchCount; ++i) {
    auto* box = new UICheckBox();
    const char* text = MsgStr(kSwitchMsgs[i]);
    box->Create(std::min(GetTextWidth(text, 0, 0, 12, 0) + 12, width - 15), 12);
    box->Move(6, kSwitchY[i]);
    box->SetBitmapsAndCaption(on.c_str(), off.c_str(), text);
    AddChild(box);
    m_boxes[i] = box;
    box->SetCheck(*SwitchOption(i) ? 1 : 0);
  }
  AddTitleButton(this, "close", width - 14, 3, ID_CLOSE, "Alt+I");
}

void UIFriendOptionWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const int top = DrawTitleBar(0, MsgStr(kTitleMsg));
  DrawBgBitmap(top, "");
  const int bar = DrawButtonBar(0);
  FillRect(0, m_h - bar, m_w, 1, 0xC0C0C0);
}

// Without a UM_SETWNDINFO there is no record to write to.
void UIFriendOptionWnd::StoreInfo() {
  if (!m_record) return;
  m_record->x = m_x, m_record->y = m_y, m_record->w = m_w, m_record->h = m_h;
}

intptr_t UIFriendOptionWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                    intptr_t v4) {
  if (message == UM_COMMAND && v1 == ID_CLOSE) {
    g_windowMgr.DeleteWindow(WID_FRIEND_OPTION);
    return 0;
  }
  if (message == UM_COMMAND && v1 == 147) {
    // The sender's address tells which switch changed, and v2 holds its new state. The option
    // changes at once; there is no confirming step.
    for (int i = 0; i < kSwitchCount; ++i)
      if (sender == m_boxes[i]) *SwitchOption(i) = v2 ? 1 : 0;
    return 0;
  }
  if (message == UM_SETWNDINFO) {
    // The pointer is kept, not a copy, since StoreInfo writes the final place and size back
    // through it. The record must therefore stay valid as long as this window may use it.
    m_record = reinterpret_cast<UIWndInfo*>(v1);
    if (!m_record) return 0;
    ApplyWndInfo(WI_FRIENDOPTION, m_record, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
    Move(m_record->x, m_record->y);
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
}
