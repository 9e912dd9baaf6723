// The main window, its window procedure and the message pump.
#include "app/MainWindow.h"

#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "app/FrameTimer.h"
#include "app/Globals.h"
#include "app/InputScript.h"
#include "app/Language.h"
#include "app/Mouse.h"
#include "app/RegistrySettings.h"
#include "platform/Events.h"
#include "platform/HostPath.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "platform/Priority.h"
#include "platform/Process.h"
#include "platform/Settings.h"
#include "platform/TextInput.h"
#include "platform/Window.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace plat;

// Every pointer in here starts out null, and each use in the window procedure tests it first;
// without a movie, keys and focus changes simply take their normal path.
MovieHooks g_movieHooks;
void (*g_presentLastFrame)() = nullptr;

namespace {

constexpr int kCandidateWindowId = 51;
constexpr int kCompositionWindowId = 85;
constexpr int kCandidateMessage = 65;
constexpr int kFocusKeyTaken = 3;  // a focused window's answer: the key is used up

// Owns the window. g_hwnd holds the same pointer without owning it, so the two must be set and
// cleared together.
std::unique_ptr<Window> g_mainWindow;

std::string OptionKey() { return std::string(GetProductKey()) + "\\Option"; }

bool IsFullScreen() { return g_registry.isFullScreen != 0; }

bool MoviePlaying() { return g_movieHooks.isPlaying && g_movieHooks.isPlaying(); }

// The cast to int16_t keeps the sign, which matters for a pointer left of or above the client
// area: an lParam of 0x0005FFFE gives x = -2 and y = 5, not x = 65534.
int LowWord(intptr_t v) { return static_cast<int16_t>(v & 0xFFFF); }
int HighWord(intptr_t v) { return static_cast<int16_t>((v >> 16) & 0xFFFF); }

// The input method's candidates and composition, after it used a message.
void ShowImeWindows() {
  // WndProc calls this only after testing g_language, so there is no null check here.
  int count = g_language->GetCandidateCount();
  if (count > 0) {
    int sel = g_language->GetSelectedCandidate();
    // The selection is forced into 0..count-1, because ComputeCandidatePage does not check it: a
    // negative one would give a page that starts below zero.
    if (sel < 0) sel = 0;
    if (sel >= count) sel = count - 1;
    CandidatePage page = ComputeCandidatePage(count, sel);
    std::vector<const char*> texts;
    for (int i = 0; i < page.count; ++i) texts.push_back(g_language->GetCandidateText(page.first + i));
    if (UIWindow* w = g_windowMgr.MakeWindow(kCandidateWindowId)) {
      // The text array and the page record are locals of this call, so the receiver may use these
      // two pointers only while it handles the message.
      w->SendMsg(nullptr, kCandidateMessage, reinterpret_cast<intptr_t>(texts.data()),
                 reinterpret_cast<intptr_t>(page.record), 0, 0);
    }
  } else {
    g_windowMgr.DeleteWindow(kCandidateWindowId);
  }
  // Asked again after every message the input method used, so the composition window closes by
  // itself once the language reports no keys. MakeWindow may yield null, hence the test before
  // Invalidate.
  if (g_language->IsComposing()) {
    if (UIWindow* w = g_windowMgr.MakeWindow(kCompositionWindowId)) w->Invalidate();
  } else {
    g_windowMgr.DeleteWindow(kCompositionWindowId);
  }
}

// Offers the key in a fixed order: movie, window manager, hot keys, focused window, language
// object. The movie and the window manager end the chain by taking the key, and then the chat
// clean-up at the end is skipped too.
void OnKeyDownMessage(uintptr_t wParam, intptr_t lParam) {
  if (g_movieHooks.offerKey && g_movieHooks.offerKey(wParam)) return;
  int firstPress = (lParam & kKeyWasDown) ? 0 : 1;
  if (g_windowMgr.OnKeyDown(static_cast<uint32_t>(wParam), lParam, firstPress)) return;
  // The result of OnHotKey is not looked at, so the key still goes on to the focused window and
  // the language object below.
  if (g_windowMgr.IsChatInputFocused() && g_serviceType != 15) g_windowMgr.OnHotKey(lParam);
  if (UIWindow* focus = g_windowMgr.GetFocus()) {
    // The window is asked first and g_language is tested last, so the focused window gets the key
    // even when there is no language object.
    if (focus->SendMsg(nullptr, static_cast<int>(WM_KEYDOWN), static_cast<intptr_t>(wParam), lParam, 0, 0) !=
            kFocusKeyTaken &&
        g_language)
      g_language->OnKeyDown(static_cast<int>(wParam), lParam);
  } else if (g_language) {
    g_language->OnKeyDown(static_cast<int>(wParam), lParam);
  }
  // A key used as a hot key in battle mode leaves no character behind.
  if (g_session.m_isBattleMode && !g_session.m_isBattleChat) g_windowMgr.ClearChatInput();
}

void OnCharMessage(uintptr_t wParam, intptr_t lParam) {
  // Typed while a box holds the keyboard: the character belongs to nothing behind the box.
  if (!g_language || g_windowMgr.KeyboardHeldByBox()) return;
  // Outside battle mode every character is text. In battle mode without battle chat, keys act as
  // hot keys, so characters pass only while the chat input lacks the focus.
  if (!g_session.m_isBattleMode) {
    g_language->OnChar(static_cast<uint32_t>(wParam), lParam);
  } else if (!g_session.m_isBattleChat) {
    // With the chat input focused the character is dropped here, so a hot key does not also type
    // its letter.
    if (!g_windowMgr.IsChatInputFocused()) g_language->OnChar(static_cast<uint32_t>(wParam), lParam);
  } else if (wParam == 0x20 && g_session.m_isBattleChatOnce) {
    // The first space after m_isBattleChatOnce was set is swallowed: it empties the input and
    // clears the flag, so the next space is typed normally.
    g_windowMgr.ClearChatInput();
    g_session.m_isBattleChatOnce = 0;
  } else {
    g_language->OnChar(static_cast<uint32_t>(wParam), lParam);
  }
}

intptr_t OnSysCommand(Window* window, uintptr_t wParam, intptr_t lParam) {
  // The low four bits are not part of the command and must go before the comparison: 0xF012
  // becomes 0xF010.
  uint32_t cmd = static_cast<uint32_t>(wParam) & 0xFFF0;
  switch (cmd) {
    case SC_MOVE:
    case SC_MINIMIZE:
    case SC_MOUSEMENU:
    case SC_RESTORE:
    case SC_MONITORPOWER:
      // In full screen these commands are refused, so the window keeps its place and size; in a
      // window they get the default handling.
      if (IsFullScreen()) return 0;
      return DefWindowProc(window, WM_SYSCOMMAND, wParam, lParam);
    case SC_CLOSE:
      return DefWindowProc(window, WM_SYSCOMMAND, wParam, lParam);
    case SC_KEYMENU:
      // Only Alt+Space, which DefWindowProc reports with 0x20, is passed on. Other menu keys end
      // here, so Alt with a letter opens no menu.
      if (lParam == 0x20) return DefWindowProc(window, WM_SYSCOMMAND, wParam, lParam);
      return 0;
    default:
      return 0;
  }
}

// Activation changes switch the process priority and the mouse device.
// Before an error box: a minimised main window comes back, so that the box,
// which belongs to it, shows over the game instead of alone or behind it.
void ShowFrameForBox() {
  if (g_hwnd && g_hwnd->IsMinimized()) g_hwnd->Restore();
}

// Priority and mouse change together: an inactive program runs at background priority and gives
// the mouse back. Call it after each change of g_isActive.
void SetActiveMouse(bool active) {
  SetBackgroundPriority(!active);
  SetMouseAcquire(active ? 1 : 0);
}

}  // namespace

WindowPos ComputeMainWindowPos(int screenWidth, int screenHeight, int clientWidth, int clientHeight,
                               const SettingsStore& settings) {
  int centredX = (screenWidth - clientWidth) / 2;
  int centredY = (screenHeight - clientHeight) / 2;
  WindowPos pos{centredX, 0};
  std::string key = OptionKey();
  // For a 1024x768 client on a 1920x1080 screen this returns (448, 0).
  if (!settings.KeyExists(key)) return pos;
  uint32_t v = 0;
  // The setting is unsigned, and the cast brings back a negative position: 0xFFFFFFCE is read as
  // -50 and then raised to 0.
  pos.x = settings.QueryDword(key, "window_left", v) ? static_cast<int32_t>(v) : centredX;
  pos.y = settings.QueryDword(key, "window_top", v) ? static_cast<int32_t>(v) : centredY;
  // The far edge is tested before zero because the centred value can itself be negative when the
  // client is larger than the screen. On 1920 with a client of 1024, a left of 1000 exceeds 896
  // and becomes 448.
  if (pos.x > screenWidth - clientWidth) pos.x = centredX;
  if (pos.x < 0) pos.x = 0;
  if (pos.y > screenHeight - clientHeight) pos.y = centredY;
  if (pos.y < 0) pos.y = 0;
  return pos;
}

// Expects a selection in 0..count-1. With 20 candidates and selection 13, first is 9, count is 9
// and the record is {4, 1, 2, 9, 9}; with selection 19 the last page starts at 18 and holds 2. No
// candidates give an all-zero page.
CandidatePage ComputeCandidatePage(int count, int selection) {
  CandidatePage p{};
  if (count <= 0) return p;
  p.first = selection - selection % 9;
  p.count = (p.first + 9 < count ? p.first + 9 : count) - p.first;
  p.record[0] = selection - p.first;
  p.record[1] = selection / 9;
  // Dividing count - 1 keeps a full last page from adding an empty one: 18 candidates give last
  // page 1, not 2.
  p.record[2] = (count - 1) / 9;
  p.record[3] = p.count;
  p.record[4] = p.count;
  return p;
}

int CreateMainWindow() {
  int screenW = 0, screenH = 0;
  std::unique_ptr<Window> window;
  // Without a desktop size the window pointer stays null, so this failure ends in the same error
  // box as a failed creation.
  if (GetDesktopSize(screenW, screenH)) {
    WindowPos pos = ComputeMainWindowPos(screenW, screenH, g_windowWidth, g_windowHeight, Settings());
    WindowDesc desc;
    desc.title = GetProgramName();
    desc.x = pos.x;
    desc.y = pos.y;
    desc.width = g_windowWidth;
    desc.height = g_windowHeight;
    desc.fullScreen = IsFullScreen();
    desc.modeWidth = static_cast<int>(g_registry.width);
    desc.modeHeight = static_cast<int>(g_registry.height);
    desc.modeBits = g_registry.bitPerPixel ? static_cast<int>(g_registry.bitPerPixel) : 32;
    window = CreateSystemWindow(desc);
  }
  if (!window) {
    ShowMessageBox("Window Creation Failed", "ERROR", BoxButtons::Ok);
    return 0;
  }
  g_mainWindow = std::move(window);
  g_hwnd = g_mainWindow.get();
  // WM_CREATE is sent by hand, after g_hwnd is set and before the window shows, so the error box
  // hook is in place from then on.
  WndProc(g_hwnd, WM_CREATE, 0, 0);
  g_hwnd->Show();
  // The program draws its own cursor over the window.
  if (!IsFullScreen()) WndProc(g_hwnd, WM_SETCURSOR, 0, 0);

  // Per-user folders are made below the working folder; a folder too long
  // for the fixed buffer is named relatively instead of cut short.
  std::string folder = CurrentFolder();
  // A length equal to the buffer size is already too long, as the copy below also needs room for
  // the terminating null.
  if (folder.empty() || folder.size() >= sizeof g_programFolder) folder = ".";
  std::memcpy(g_programFolder, folder.c_str(), folder.size() + 1);
  return 1;
}

void DestroyMainWindow() {
  // The message goes out while the window still exists, and g_hwnd is cleared before the object is
  // freed, so it never points to a destroyed window. A second call does nothing harmful.
  if (g_hwnd) WndProc(g_hwnd, WM_DESTROY, 0, 0);
  g_hwnd = nullptr;
  g_mainWindow.reset();
}

// Works together with WndProc by sending it follow-up messages. Alt+F4 runs as WM_SYSKEYDOWN, then
// WM_SYSCOMMAND with SC_CLOSE, then WM_CLOSE; each step sends a different message, which keeps the
// two from calling each other endlessly.
intptr_t DefWindowProc(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case WM_SYSKEYDOWN:
      if (lParam & kKeyAltDown) {
        if (wParam == VK_F4) return WndProc(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (wParam == VK_SPACE) return WndProc(window, WM_SYSCOMMAND, SC_KEYMENU, 0x20);
      }
      return 0;
    case WM_SYSCOMMAND:
      switch (static_cast<uint32_t>(wParam) & 0xFFF0) {
        case SC_CLOSE:
          return WndProc(window, WM_CLOSE, 0, 0);
        case SC_MINIMIZE:
          if (window) window->Minimize();
          return 0;
        case SC_MAXIMIZE:
          if (window) window->Maximize();
          return 0;
        case SC_RESTORE:
          if (window) window->Restore();
          return 0;
        default:
          return 0;  // no system menu here
      }
    default:
      return 0;
  }
}

intptr_t WndProc(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // The language object sees every message first. One it handles never reaches the switch, but may
  // have changed candidates or composition, so the input windows are refreshed before returning.
  if (g_language) {
    int handled = 0;
    intptr_t result = g_language->OnWindowMessage(window, message, wParam, lParam, &handled);
    if (handled) {
      ShowImeWindows();
      return result;
    }
  }

  switch (message) {
    case WM_CREATE:
      SetErrorMsgPrepare(ShowFrameForBox);
      return 0;
    case WM_DESTROY:
      SetErrorMsgPrepare(nullptr);
      return 0;
    case WM_MOVE:
      // While inactive no frame is drawn: show the last one at the new place.
      if (!g_isActive && !IsFullScreen() && g_presentLastFrame) g_presentLastFrame();
      return 0;
    case WM_ACTIVATE:
      // Decides by g_isActive, not by wParam, so it depends on WM_NCACTIVATE having set that flag
      // beforehand.
      if (IsFullScreen()) {
        if (g_isActive == 1) {
          g_needRestore = 1;
          if (window) window->Maximize();
        } else if (window) {
          window->Minimize();
        }
      } else if (g_isActive == 1) {
        g_needRestore = 1;
      }
      return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (MoviePlaying() && g_movieHooks.onFocus) g_movieHooks.onFocus(message == WM_SETFOCUS);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_PAINT:
      return 0;
    case WM_CLOSE:
      // Only raises the flag: the frame loop sees it and ends, and the window itself is removed
      // later by DestroyMainWindow.
      g_quit = 1;
      OpenQuitWebPage();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETCURSOR:
      if (!IsFullScreen()) ShowSystemCursor(false);
      return 0;
    case WM_NCACTIVATE:
      g_isActive = static_cast<int>(wParam & 0xFFFF);
      SetActiveMouse(g_isActive != 0);
      if (wParam != 0) ResetFrameTimer();
      return DefWindowProc(window, message, wParam, lParam);
    case WM_KEYDOWN:
      g_windowMgr.NoteModifierKey(static_cast<uint32_t>(wParam), true);
      OnKeyDownMessage(wParam, lParam);
      return 0;
    case WM_KEYUP:
      g_windowMgr.NoteModifierKey(static_cast<uint32_t>(wParam), false);
      // Windows reports Print Screen only on release, so the release is passed on as a first
      // press.
      if (wParam == VK_SNAPSHOT) g_windowMgr.OnKeyDown(static_cast<uint32_t>(wParam), lParam, 1);
      return 0;
    case WM_CHAR:
      OnCharMessage(wParam, lParam);
      return 0;
    case WM_SYSKEYUP:
      g_windowMgr.NoteModifierKey(static_cast<uint32_t>(wParam), false);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_SYSKEYDOWN: {
      g_windowMgr.NoteModifierKey(static_cast<uint32_t>(wParam), true);
      int firstPress = (lParam & kKeyWasDown) ? 0 : 1;
      // The window manager comes before the system's handling, so a key combination it takes, even
      // Alt+F4, has no further effect.
      if (g_windowMgr.OnKeyDown(static_cast<uint32_t>(wParam), lParam, firstPress)) return 0;
      return DefWindowProc(window, message, wParam, lParam);
    }
    case WM_SYSCOMMAND:
      return OnSysCommand(window, wParam, lParam);
    case WM_MOUSEMOVE:
      // The message position is used only while inactive in a window, when the mouse device has
      // been given back.
      if (!g_isActive && !IsFullScreen()) g_mouse.SetPos(LowWord(lParam), HighWord(lParam));
      return DefWindowProc(window, message, wParam, lParam);
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
      // Dragging the window or opening its menu counts as inactivity, which frees the mouse; the
      // matching exit messages undo it unless the window ended up minimised.
      g_isActive = 0;
      SetActiveMouse(false);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE:
      g_isActive = (window && window->IsMinimized()) ? 0 : 1;
      SetActiveMouse(g_isActive != 0);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_IME_SETCONTEXT:
      // In Win32 lParam says which input-method windows the system shows; zero asks for none, as
      // ShowImeWindows provides them.
      return DefWindowProc(window, message, 1, 0);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

int PumpMessages() {
  TickInputScript();
  Message msg;
  while (PollMessage(msg)) {
    // For a key the input method took, wParam holds only a placeholder, so the real key is fetched
    // from Ime(). This must precede WndProc: the Chinese language object adds the key to the list
    // that IsComposing counts, and ShowImeWindows reads that.
    if (msg.message == WM_KEYDOWN && msg.wParam == static_cast<uintptr_t>(kVkProcessKey) && g_language)
      g_language->OnImeProcessKey(Ime().VirtualKey());
    WndProc(g_hwnd, msg.message, msg.wParam, msg.lParam);
  }
  return 0;
}

void OpenQuitWebPage() {
  // Reached from both WM_CLOSE and MM_QUIT.
  if (g_serviceType != 11) return;
  std::string url;
  if (Settings().QueryString(GetProductKey(), "QUITWEBPAGE", url, 1024) && !url.empty()) OpenUrl(url);
}
