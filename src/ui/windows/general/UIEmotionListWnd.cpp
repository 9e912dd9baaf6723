// The emotion list: the emotion icons in a grid; a click puts the emotion's chat command into the chat line,
// or into the focused line of the macro window.
#include "ui/windows/general/UIEmotionListWnd.h"

#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "ui/SkinMgr.h"
#include "ui/UIEditCtrl.h"
#include "ui/UISpriteButton.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UIChatMacroWnd.h"
#include "ui/windows/social/ChatWndParts.h"
#include "ui/windows/social/UIChatWnd.h"

#include <cstdio>

namespace {

// Lays 49 animated icons out in rows and keeps the cell under the pointer in m_cell. OnMouseMove
// sets that cell through CellAt, OnDraw frames it and OnLBtnDown looks up its command, so a click
// acts on the cell of the last move and not on its own coordinates. OnCreate, CellAt and OnDraw
// share the same left, top and pitch constants and must stay in step.
constexpr int kMsgTitle = 542;

}  // namespace

// The messages lie in three separate runs: emotions 0 to 29 give 544 to 573, 30 to 41 give 772 to
// 783, and 42 to 48 give 945 to 951.
int UIEmotionListWnd::CommandMsg(int emotion) {
  if (emotion < 30) return 544 + emotion;
  if (emotion < 42) return 772 + (emotion - 30);
  return 945 + (emotion - 42);
}

void UIEmotionListWnd::OnCreate(int width, int) {
  AddTitleButton(this, "close", width - 14, 3, ID_CLOSE, "Alt+L");
  // Must agree with Columns(), which uses m_w. A width of 280 gives (280 - 11) / 47 = 5 columns;
  // below 58 there would be none, and the remainder below needs at least one.
  const int columns = (width - kLeft) / kPitch;
  for (int i = 0; i < kEmotionCount; ++i) {
    // The "%s" keeps percent signs in a message from being read as a format, and text beyond 31
    // characters is cut.
    std::snprintf(m_commands[static_cast<size_t>(i)].data(), m_commands[0].size(), "%s",
                  MsgStr(CommandMsg(i)));
    auto* icon = new UISpriteButton();
    icon->SetSpriteName(plat::Cp949("이팩트\\emotion.spr"));
    icon->SetActionName(plat::Cp949("이팩트\\emotion_index3.act"));
    icon->m_action = i;
    icon->Create(kIconSize, kIconSize);
    // Icons fill row by row: with 5 columns, emotion 7 lands in row 1, column 2, at (105, 75).
    icon->Move(kLeft + kPitch * (i % columns), kTop + kPitch * (i / columns));
    icon->SetId(kIconId);
    AddChild(icon);
  }
}

void UIEmotionListWnd::OnProcess() {
  // The cast passes over children that are not icons, such as the close button.
  for (UIWindow* child : m_children)
    if (auto* icon = dynamic_cast<UISpriteButton*>(child); icon && icon->m_animate) icon->Invalidate();
}

int UIEmotionListWnd::CellAt(int x, int y) const {
  // Both divisions round toward zero: a point left of or above the first icon counts as the first.
  return (y - kTop) / kPitch * Columns() + (x - kLeft) / kPitch;
}

void UIEmotionListWnd::OnMouseMove(int x, int y) {
  UIFrameWnd::OnMouseMove(x, y);
  const int cell = CellAt(x, y);
  if (cell == m_cell) return;
  m_cell = cell;
  Invalidate();
}

void UIEmotionListWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  // The cell is -1 before the first move and can pass 48 below the last icon; GetCommand indexes
  // without a check, so both stop here.
  if (m_cell < 0 || m_cell >= kEmotionCount) return;
  const char* command = GetCommand(m_cell);
  // An open macro window takes the command, and the chat line is then left alone.
  if (auto* macros = dynamic_cast<UIChatMacroWnd*>(g_windowMgr.FindWindow(WID_CHAT_MACRO))) {
    macros->SetLineText(command, -1);
    return;
  }
  if (auto* chat = dynamic_cast<UIChatWnd*>(g_windowMgr.FindWindow(WID_CHAT))) {
    chat->GetInput()->SetText(command);
    chat->GetInput()->Invalidate();
    // A focused line hands its new text to the language object.
    if (g_windowMgr.GetFocus() == chat->GetInput()) chat->GetInput()->OnSetFocus();
  }
}

void UIEmotionListWnd::OnDraw() {
  const int top = DrawTitleBar(0, MsgStr(kMsgTitle));
  DrawBgBitmap(top, "");
  if (m_cell < 0 || m_cell >= kEmotionCount) return;
  const int columns = Columns();
  DrawBox(kLeft + kPitch * (m_cell % columns), kTop + kPitch * (m_cell / columns), kIconSize, kIconSize,
          SkinColorRef(14, 6));
}

void UIEmotionListWnd::StoreInfo() { StoreWindowRect(m_record, *this); }

intptr_t UIEmotionListWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                   intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      if (val1 == ID_CLOSE) g_windowMgr.DeleteWindow(WID_EMOTION_LIST);
      return 0;
    case UM_SETWNDINFO:
      m_record = reinterpret_cast<UIWndInfo*>(val1);
      if (!m_record) return 0;
      ApplyWndInfo(WI_EMOTIONLIST, m_record, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
      Move(m_record->x, m_record->y);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
