// The modal message boxes: text with OK, yes/no or cancel buttons, optionally closing after a countdown.
#include "ui/UIMsgBoxWnd.h"

#include "app/LoginMessages.h"
#include "app/MsgStr.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIGauge.h"
#include "ui/UIListBox.h"
#include "ui/UIWindowMgr.h"

#include <cstdio>
#include <string>

namespace {

// Builds a box in steps: Begin stores the text and time limit and places the window, MakeViewer
// adds the text, then Init adds buttons and default commands. The answer leaves through the window
// manager's modal result, set by a button's UM_COMMAND or by OnProcess when time runs out, and in
// both cases only while this box is the modal one. During a countdown the seconds are printed from
// m_formatText into m_shownText, which is what the viewer gets. The second box adds a bar driven
// by the same clock.
constexpr int kWrapWidth = 38;

// Rounds up, so the display reaches 0 no earlier than the limit itself: 1001 ms gives 2, 1000 and
// 1 ms give 1.
int CeilSeconds(uint32_t ms) { return static_cast<int>((ms + 999) / 1000); }

UIBitmapButton* AddBoxButton(UIWindow* box, const char* base, int x, int id) {
  return AddBitmapButton(box, std::string(plat::Cp949("유저인터페이스\\")) + base, x, 96, id);
}

// The text with the seconds for its one "%d"; the caller's text is never used as a format otherwise.
std::string PrintInto(const std::string& format, int seconds) {
  const size_t at = format.find("%d");
  if (at == std::string::npos) return format;
  return format.substr(0, at) + std::to_string(seconds) + format.substr(at + 2);
}

}  // namespace

void UIMsgBoxWnd::Begin(const char* text, uint32_t limitMs) {
  m_formatText = m_shownText = text ? text : "";
  NoteShownText(text);
  m_startTime = plat::TimeMs();
  m_endTime = m_startTime + limitMs;
  m_shownSeconds = CeilSeconds(m_endTime - m_startTime);
  // A limit of 0 means no countdown: the text is shown as passed, a "%d" in it included.
  m_counting = limitMs != 0;
  if (m_counting) PrintSeconds();
  Create(kWidth, kHeight);
  Move(g_windowMgr.CenterX(185), g_windowMgr.CenterY(180));
}

void UIMsgBoxWnd::MakeViewer(int height) {
  m_textViewer = new UITextViewer();
  m_textViewer->Create(260, height);
  m_textViewer->Move(10, 22);
  m_textViewer->m_transparent = 0;
  // The skin's text chip, under the text.
  m_textViewer->SetSkinBackColor(2, 2);
  AddChild(m_textViewer);
  ShowText();
}

void UIMsgBoxWnd::ShowText() {
  if (!m_textViewer) return;
  // UM_SETTEXT adds rows, so without this the old text would stay above the new one.
  m_textViewer->Clear();
  m_textViewer->SendMsg(this, UM_SETTEXT, reinterpret_cast<intptr_t>(m_shownText.c_str()), kWrapWidth, 0, 0);
  Invalidate();
}

void UIMsgBoxWnd::PrintSeconds() { m_shownText = PrintInto(m_formatText, m_shownSeconds); }

void UIMsgBoxWnd::Init(const char* text, int type, int yesDefault, uint32_t limitMs) {
  Begin(text, limitMs);
  MakeViewer(65);
  // These values stand for types without a case below; such a box has no button but still gets a
  // default command.
  int first = type == 2 ? ID_NO : ID_CANCEL, second = 0;
  switch (type) {
    case 0:
      AddBoxButton(this, "btn_ok", 189, ID_OK);
      first = ID_OK;
      break;
    case 2:
      AddBoxButton(this, "btn_ok", 189, ID_YES);
      AddBoxButton(this, "btn_cancel", 234, ID_NO);
      first = yesDefault ? ID_YES : ID_NO;
      second = ID_NO;
      break;
    case 4:
      AddBoxButton(this, "btn_cancel", 234, ID_CANCEL);
      first = ID_CANCEL;
      break;
    default:
      break;
  }
  SetDefaultCommands(first, second);
}

void UICountdownMsgBoxWnd::Init(const char* text, uint32_t limitMs) {
  Begin(text, limitMs);
  // Taken now, while m_shownSeconds still holds the full limit; OnProcess lowers that one later.
  m_totalSeconds = m_shownSeconds;
  MakeViewer(48);
  m_progressBar = new UIProgressBar();
  m_progressBar->Create(240, 15);
  m_progressBar->Move(20, m_h - 50);
  int r = 0, g = 0, b = 0;
  g_skinMgr.GetSkinColor(18, 2, &r, &g, &b);
  m_progressBar->m_backRed = r, m_progressBar->m_backGreen = g, m_progressBar->m_backBlue = b;
  g_skinMgr.GetSkinColor(22, 2, &r, &g, &b);
  m_progressBar->m_barRed = r, m_progressBar->m_barGreen = g, m_progressBar->m_barBlue = b;
  m_progressBar->SetValue(0.0f);
  AddChild(m_progressBar);
  AddBoxButton(this, "btn_cancel", 234, ID_CANCEL);
  SetDefaultCommands(ID_CANCEL, 0);
}

void UIMsgBoxWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\win_msgbox.bmp")), false);
}

void UIMsgBoxWnd::OnProcess() {
  if (!m_counting) return;
  const uint32_t now = plat::TimeMs();
  // The signed difference stays right when the 32-bit millisecond clock wraps: an end 5 ms before
  // the wrap and a now 5 ms after it give 10.
  if (static_cast<int32_t>(now - m_endTime) > 0) {
    if (g_windowMgr.GetModalBox() == this) g_windowMgr.SetModalResult(ID_YES);
    // Stops the counting, so the box answers for the timeout once.
    m_counting = 0;
    return;
  }
  const int seconds = CeilSeconds(m_endTime - now);
  // The text is wrapped anew only when the second changes, not on every pass.
  if (seconds == m_shownSeconds) return;
  m_shownSeconds = seconds;
  PrintSeconds();
  ShowText();
}

void UICountdownMsgBoxWnd::OnProcess() {
  if (!m_counting) return;
  const uint32_t now = plat::TimeMs();
  UIMsgBoxWnd::OnProcess();
  if (!m_progressBar || m_totalSeconds <= 0) return;
  const double total = m_totalSeconds * 1000.0;
  // The start is counted back from the end by the whole seconds. With a limit of 10 seconds, 2500
  // ms after the start gives 2500 * 100 / 10000 = 25.
  const double done =
      static_cast<double>(static_cast<int32_t>(now - (m_endTime - static_cast<uint32_t>(total))));
  m_progressBar->SetValue(static_cast<float>(done * 100.0 / total));
  Invalidate();
}

intptr_t UIMsgBoxWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                              intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      if (g_windowMgr.GetModalBox() == this) g_windowMgr.SetModalResult(static_cast<int>(val1));
      return 0;
    case UM_MSGBOX_SETTEXT:
      // Changes the shown text alone; in a running countdown the next second prints m_formatText
      // over it.
      m_shownText = val1 ? reinterpret_cast<const char*>(val1) : "";
      ShowText();
      return 0;
    case UM_MSGBOX_SETFORMAT:
      // Nothing is drawn here: the new format appears when the countdown next changes its second.
      m_formatText = val1 ? reinterpret_cast<const char*>(val1) : "";
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
