// The modal message boxes: text with OK, yes/no or cancel buttons, optionally closing after a countdown.
#include "ui/UIMsgBoxWnd.h"

#include "app/MsgStr.h"
#include "platform/Clock.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kWidth = 280;
constexpr int kLineHeight = 16;
constexpr int kButtonW = 60, kButtonH = 20;

}  // namespace

void UIMsgBoxWnd::Setup(const char* text, int type, int enterChoice, uint32_t countdownMs) {
  m_text = text ? text : "";
  m_type = type;
  m_countdownMs = countdownMs;
  m_startMs = plat::TimeMs();
  if (type == 2)
    SetDefaultCommands(enterChoice ? ID_YES : ID_NO, ID_NO);
  else if (type == 4)
    SetDefaultCommands(ID_CANCEL, ID_CANCEL);
  else
    SetDefaultCommands(ID_OK, ID_OK);
  Layout();
}

void UIMsgBoxWnd::Layout() {
  // Measure on a small surface first; the real one follows the line count.
  if (!m_surface) UIWindow::Create(kWidth, 60);
  m_lines.clear();
  WrapText(m_text.c_str(), &m_lines, kWidth - 24);
  const int lines = std::max<int>(1, static_cast<int>(m_lines.size()));
  const int height = 30 + lines * kLineHeight + (m_countdownMs ? 20 : 0) + kButtonH + 12;
  for (UIWindow* c : m_children) g_windowMgr.ForgetWindow(c);
  DeleteChildren();
  UIWindow::Create(kWidth, height);
  const int by = height - kButtonH - 8;
  auto add = [&](int id, int x, const char* caption) {
    auto* b = new UITextButton();
    b->SetCaption(caption);
    b->Create(kButtonW, kButtonH);
    b->Move(x, by);
    b->SetId(id);
    AddChild(b);
  };
  if (m_type == 2) {
    add(ID_YES, kWidth / 2 - kButtonW - 6, "Yes");
    add(ID_NO, kWidth / 2 + 6, "No");
  } else if (m_type == 4) {
    add(ID_CANCEL, (kWidth - kButtonW) / 2, "Cancel");
  } else {
    add(ID_OK, (kWidth - kButtonW) / 2, "OK");
  }
  const int W = g_windowMgr.GetRendererWidth(), H = g_windowMgr.GetRendererHeight();
  UIWindow::Move((W - kWidth) / 2, (H - height) / 2);
}

void UIEmailInputWnd::Setup() {
  UIMsgBoxWnd::Setup("", 2, 1, 0);
  m_lines.clear();
  constexpr int kHeight = 48;
  Resize(kWidth, kHeight);
  for (UIWindow* b : m_children) b->Move(b->GetX(), kHeight - kButtonH - 6);
}

void UIMsgBoxWnd::OnDraw() {
  ClearSurface(0x00F0ECE8);
  DrawBox(0, 0, m_w, m_h, 0x00705848);
  FillRect(1, 1, m_w - 2, 17, 0x00B89070);
  int y = 26;
  for (const std::string& line : m_lines) {
    uint32_t color = 0;
    DrawTextTagged(12, y, line.c_str(), 0, &color, 0, 12);
    y += kLineHeight;
  }
  if (m_countdownMs) {
    const uint32_t elapsed = std::min(plat::TimeMs() - m_startMs, m_countdownMs);
    const int full = 240 * static_cast<int>(m_countdownMs - elapsed) / static_cast<int>(m_countdownMs);
    FillRect(20, y + 2, 240, 15, 0x00404040);
    FillRect(20, y + 2, full, 15, 0x00D08040);
  }
  for (UIWindow* b : m_children) {
    DrawBox(b->GetX() - 1, b->GetY() - 1, b->GetWidth() + 2, b->GetHeight() + 2, 0x00705848);
    FillRect(b->GetX(), b->GetY(), b->GetWidth(), b->GetHeight(),
             b->GetState() == 2 ? 0x00C0B0A0 : 0x00E0D4C8);
  }
}

void UIMsgBoxWnd::OnProcess() {
  if (!m_countdownMs) return;
  const uint32_t elapsed = plat::TimeMs() - m_startMs;
  if (elapsed >= m_countdownMs) {
    if (g_windowMgr.GetModalBox() == this && g_windowMgr.GetModalResult() == 0)
      g_windowMgr.SetModalResult(ID_YES);
    return;
  }
  const int second = static_cast<int>(elapsed / 100);
  if (second != m_lastShownSecond) {
    m_lastShownSecond = second;
    Invalidate();
  }
}

intptr_t UIMsgBoxWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                              intptr_t val4) {
  if (message == UM_COMMAND) {
    const int id = static_cast<int>(val1);
    if ((id == ID_OK || id == ID_CANCEL || id == ID_YES || id == ID_NO) && g_windowMgr.GetModalBox() == this)
      g_windowMgr.SetModalResult(id);
    if (id == ID_CLOSE && g_windowMgr.GetModalBox() == this) g_windowMgr.SetModalResult(ID_CANCEL);
    return 0;
  }
  if (message == UM_MSGBOX_SETTEXT) {
    m_text = val1 ? reinterpret_cast<const char*>(val1) : "";
    Layout();
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
}
