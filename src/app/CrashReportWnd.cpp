// The crash report dialog: the report in a scrollable read-only view, with Copy and Exit.
#include "app/CrashReportWnd.h"

#include "app/ClientInfo.h"
#include "app/CrashReport.h"
#include "app/Globals.h"
#include "app/Mouse.h"
#include "app/MsgIds.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "platform/CodePage.h"
#include "platform/CrashHandler.h"
#include "platform/Events.h"
#include "platform/Keys.h"
#include "platform/MouseDevice.h"
#include "platform/TextInput.h"
#include "platform/Window.h"
#include "ui/UIWindowMgr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Shows a crash report in a small window of its own, in English or Korean. RunCrashReportViewer
// reads the report file and passes the text to ShowCrashReportWindow, where a CrashReportViewer
// sets up the window, device and renderer and then runs one frame per Step. Buttons reach the
// dialog through SendMsg and closing keys through OnMessage; both paths merely set the dialog's
// done flag, which Step reads to end the loop. Open must succeed before Step is called, and the
// destructor undoes what Open set up in the shared globals. Without a display or a window, the
// platform's own report box takes over.
struct DialogTexts {
  const char* copy;
  const char* exit;
  const char* message;
};

// The dialog's layout, in pixels of its 8-point font: dialog units times
// 1.5 across and 1.625 down.
struct Place {
  int x, y, w, h;
};
// The factors at work: 50 units across give 50 * 1.5 = 75 pixels, and 14 units down give 14 *
// 1.625 = 22.75, rounded to 23.
constexpr Place kCopyPlace{237, 11, 75, 23};
constexpr Place kExitPlace{237, 41, 75, 23};
constexpr Place kViewPlace{10, 70, 301, 179};
constexpr Place kMessagePlace{10, 11, 214, 52};
constexpr int kFontHeight = 12;
// Counted in bytes, not characters: a Korean letter takes two in code page 949, so about 20 of
// them fill a line.
constexpr int kMessageLineBytes = 40;
constexpr uint32_t kFace = 0x00C8D0D4;  // COLORREF of the dialog face
constexpr uint32_t kEdge = 0x00808080;

const DialogTexts& TextsFor(bool korean) {
  static const DialogTexts kEnglish{"Copy", "Exit", kCrashMessage};
  static const DialogTexts kKorean{
      plat::Cp949("복사"), plat::Cp949("종료"),
      plat::Cp949(
          " 예상치 못한 에러로 프로그램을 종료합니다. 아래 정보를 Quelmora 운영팀에게 보내주시면 빠른 "
          "시일내에 수정하도록 하겠습니다.\r\n(복사 버튼을 누르면 클립보드로 복사됩니다.)")};
  return korean ? kKorean : kEnglish;
}

// The id given here is what the dialog's SendMsg compares with val1 when a command arrives, so it
// must match kCopy or kExit.
UIPlainButton* MakeButton(UIWindow* parent, const Place& p, const char* caption, int id) {
  auto* b = new UIPlainButton();
  b->Create(p.w, p.h);
  b->Move(p.x, p.y);
  b->SetId(id);
  b->SetCaption(caption);
  parent->AddChild(b);
  return b;
}

}  // namespace

void UIPlainButton::OnDraw() {
  ClearSurface(kFace);
  DrawBox(0, 0, m_w, m_h, kEdge);
  const int width = GetTextWidth(m_caption.c_str(), 0, 0, kFontHeight, 0);
  // Centred both ways: a caption 25 pixels wide on a button of 75 by 23 starts at x = 25, y = 5
  // (11 / 2 rounded down).
  DrawText((m_w - width) / 2, (m_h - kFontHeight) / 2, m_caption.c_str(), 0, 0, kFontHeight, 0);
}

UICrashReportWnd::UICrashReportWnd(std::string report, bool korean)
    : m_report(std::move(report)), m_korean(korean) {}

const char* UICrashReportWnd::GetMessageText() const { return TextsFor(m_korean).message; }

void UICrashReportWnd::OnCreate(int, int) {
  const DialogTexts& t = TextsFor(m_korean);
  m_copy = MakeButton(this, kCopyPlace, t.copy, kCopy);
  m_exit = MakeButton(this, kExitPlace, t.exit, kExit);
  m_view = new UIReadOnlyMultiLineEditCtrl();
  m_view->Create(kViewPlace.w, kViewPlace.h);
  m_view->Move(kViewPlace.x, kViewPlace.y);
  // The whole report is shown, however long.
  m_view->m_maxLength = static_cast<int>(m_report.size());
  AddChild(m_view);
  // Comes after the length limit is raised, so the limit already fits the report when the text
  // arrives.
  m_view->SetText(m_report.c_str());
}

void UICrashReportWnd::OnDraw() {
  ClearSurface(kFace);
  // The message: its own line breaks kept, long lines wrapped at spaces.
  std::vector<std::string> lines;
  const std::string message = GetMessageText();
  size_t start = 0;
  // The test includes equality so that an empty message, or one ending in a line break, still
  // passes its last empty piece on. After the last piece start becomes size + 2, which ends the
  // loop.
  while (start <= message.size()) {
    size_t end = message.find("\r\n", start);
    if (end == std::string::npos) end = message.size();
    std::vector<std::string> wrapped;
    SplitTextLines(message.substr(start, end - start).c_str(), &wrapped, kMessageLineBytes);
    lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    start = end + 2;
  }
  int y = kMessagePlace.y;
  for (const std::string& line : lines) {
    // Lines start at y = 11, 24, 37, 50 and 63; a sixth at 76 would pass the limit of 75, so at
    // most five are drawn.
    if (y + kFontHeight > kMessagePlace.y + kMessagePlace.h + kFontHeight) break;
    DrawText(kMessagePlace.x, y, line.c_str(), 0, 0, kFontHeight, 0);
    y += kFontHeight + 1;
  }
}

// The text goes out with g_codePage, which the viewer's Open sets to 949 for the Korean dialog.
void UICrashReportWnd::Copy() {
  // A clipboard that cannot be opened copies nothing.
  plat::SetClipboardText(m_report, g_codePage);
  g_windowMgr.SetFocus(m_exit);
}

intptr_t UICrashReportWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                   intptr_t val4) {
  if (message == UM_COMMAND && val1 == kCopy) {
    Copy();
    return 0;
  }
  if (message == UM_COMMAND && val1 == kExit) {
    // Nothing is destroyed here, since the button that sent the command is still in use; the
    // viewer tears the dialog down after its loop.
    m_done = true;
    return 0;
  }
  return UIWindow::SendMsg(sender, message, val1, val2, val3, val4);
}

CrashReportViewer::CrashReportViewer(std::string report, bool korean)
    : m_report(std::move(report)), m_korean(korean) {}

CrashReportViewer::~CrashReportViewer() {
  // m_device is set once the device exists, so an Open that failed earlier leaves nothing to undo
  // here. The rest goes in reverse order of Open: windows and mouse first, then the renderer, then
  // the device that made it. The system window, a member, outlives this body.
  if (!m_device) return;
  g_windowMgr.Reset();
  g_mouse.Unacquire();
  g_3dDevice.DestroyRenderer(g_renderer);
  g_renderer = nullptr;
  g_3dDevice.Destroy();
}

bool CrashReportViewer::Open() {
  int desktopW = 0, desktopH = 0;
  plat::GetDesktopSize(desktopW, desktopH);
  plat::WindowDesc desc;
  desc.title = kCrashCaption;
  desc.width = UICrashReportWnd::kWidth;
  desc.height = UICrashReportWnd::kHeight;
  // On a desktop 1920 pixels wide this gives 960 - 161 = 799.
  desc.x = desktopW / 2 - desc.width / 2;
  desc.y = desktopH / 2 - desc.height / 2;
  m_window = plat::CreateSystemWindow(desc);
  if (!m_window) return false;
  if (g_3dDevice.Create(m_window->NativeHandle(), nullptr, kDeviceBackBuffer) != kD3dOk) return false;
  m_device = true;
  // Set before the dialog is built, because its Korean texts are held in code page 949.
  if (m_korean) g_codePage = 949;
  g_renderer = g_3dDevice.CreateRenderer();
  g_windowMgr.SetScreenSize(desc.width, desc.height);
  // The dialog draws no pointer: the system's stays in sight, and clicks land where it shows.
  g_mouse.Init(plat::CreateSystemPointer(m_window->NativeHandle()));
  g_mouse.SetScreenSize(desc.width, desc.height);
  g_isActive = 1;
  m_window->Show();
  m_window->Focus();

  m_dialog = new UICrashReportWnd(m_report, m_korean);
  m_dialog->Create(desc.width, desc.height);
  // From here the window manager owns the dialog; m_dialog must not be deleted by the viewer or
  // used after the manager's Reset.
  g_windowMgr.AddWindow(m_dialog);
  return true;
}

bool CrashReportViewer::OnMessage(uint32_t message, uintptr_t wParam) {
  // Return, Escape and the close box end the dialog, as a player expects of a box that says the program
  // ends: the report is in its file whatever the answer, and Copy is a click away.
  const bool closes = message == plat::WM_CLOSE || (message == plat::WM_KEYDOWN &&
                                                    (wParam == plat::VK_ESCAPE || wParam == plat::VK_RETURN));
  if (closes) {
    m_dialog->Close();
    return true;
  }
  // The view never takes the focus, so Page Up and Page Down are passed on from here as five wheel
  // notches of 120, positive for up.
  if (message == plat::WM_KEYDOWN && (wParam == plat::VK_PRIOR || wParam == plat::VK_NEXT))
    m_dialog->GetView()->OnWheel(wParam == plat::VK_PRIOR ? 120 * 5 : -120 * 5);
  return false;
}

bool CrashReportViewer::Step() {
  if (!m_dialog || m_dialog->IsDone()) return false;
  plat::Message m;
  // The message that closes the dialog is the last one taken: what follows stays queued.
  while (plat::PollMessage(m))
    if (OnMessage(m.message, m.wParam)) return false;
  // The mouse is read before ProcessInput so that the windows work with this frame's state, and
  // drawing follows so that the frame shows the result.
  g_mouse.Update();
  g_windowMgr.ProcessInput();
  g_renderer->Clear();
  g_windowMgr.Render();
  g_renderer->DrawScene();
  g_renderer->Flip(true);
  // A click on Exit during ProcessInput sets the flag within this frame, which is still drawn
  // before the loop ends.
  return !m_dialog->IsDone();
}

bool ShowCrashReportWindow(const std::string& report, bool korean) {
  // A local object, so its destructor has released the window and device before the caller falls
  // back to another box.
  CrashReportViewer viewer(report, korean);
  if (!viewer.Open()) return false;
  while (viewer.Step()) {
  }
  return true;
}

int RunCrashReportViewer(int argc, char** argv) {
  // With -1 main carries on with a normal start; the file path in argv[2] is required, the
  // language in argv[3] optional.
  if (argc < 3 || std::strcmp(argv[1], "--crash-report") != 0) return -1;
  const bool korean = argc >= 4 && std::strcmp(argv[3], "--lang=ko") == 0;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as missing; either display is enough.
  const bool headless = (!display || !*display) && (!wayland || !*wayland);
  if (!headless) {
    std::string report;
    // A file that cannot be opened leaves the report empty, and the dialog still appears.
    if (FILE* f = std::fopen(argv[2], "rb")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) report.append(buf, n);
      std::fclose(f);
    }
    if (ShowCrashReportWindow(report, korean)) return 0;
  }
  // Reached when there is no display or the dialog could not open; it takes the file's path, not
  // the text read above.
  return plat::ShowCrashReport(argv[2], kCrashCaption, kCrashMessage, headless);
}
