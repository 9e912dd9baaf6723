// Pieces the chat windows share: interface picture names, their buttons, the tab width, chat notices, the
// road of a typed line to the running mode and the saving of a line list to a log file.
#include "ui/windows/social/ChatWndParts.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "platform/HostPath.h"
#include "ui/TextWatch.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UITextList.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/GameWndServices.h"

#include <algorithm>

namespace {

// "Only English can be typed." on the America service.
constexpr int kMsgAsciiOnly = 190;

}  // namespace

std::string UIPicture(const char* name) {
  // Prefix and name are converted separately and joined as code-page bytes, so the result must not
  // go through Cp949 again.
  return std::string(plat::Cp949("유저인터페이스\\")) + plat::Cp949(name);
}

std::string BasicUIPicture(const char* name) {
  return std::string(plat::Cp949("유저인터페이스\\basic_interface\\")) + plat::Cp949(name);
}

UIBitmapButton* AddPictureButton(UIWindow* parent, const std::string& normal, const std::string& hover,
                                 const std::string& pressed, int x, int y, int id) {
  // The normal picture is set when the button is made; slots 1 and 2 then take the hover and
  // pressed pictures.
  UIBitmapButton* b = AddOnePictureButton(parent, normal, x, y, id);
  b->SetBitmapName(hover.c_str(), 1);
  b->SetBitmapName(pressed.c_str(), 2);
  return b;
}

UIBitmapButton* AddTitleButton(UIWindow* parent, const char* name, int x, int y, int id, const char* help) {
  // The name is appended after the conversion, so it goes in byte for byte: "close" gives
  // "sys_close", while non-ASCII text would have to be in the code page already.
  const std::string base = BasicUIPicture("sys_") + name;
  UIBitmapButton* b =
      AddPictureButton(parent, base + "_off.bmp", base + "_on.bmp", base + "_on.bmp", x, y, id);
  if (help) b->SetToolTip(help);
  return b;
}

void StoreWindowRect(UIWndInfo* record, const UIWindow& window) {
  if (!record) return;
  record->x = window.GetX();
  record->y = window.GetY();
  record->w = window.GetWidth();
  record->h = window.GetHeight();
}

void PageList(UIListBox* list, int message) {
  // Every message other than UM_PAGEUP scrolls down, so callers must pass only the two page keys.
  if (list && list->m_scrollShown)
    list->SendMsg(nullptr, message == UM_PAGEUP ? UM_SCROLL_PAGEUP : UM_SCROLL_PAGEDOWN, 0, 0, 0, 0);
}

int ChatTabWidth(const UIWindow& window) {
  const int service = (g_serviceType == 1 || g_serviceType == 7 || g_serviceType == 11) ? 110
                      : g_serviceType == 18                                             ? 90
                                                                                        : 71;
  // The tabs hold their captions whole in the service's font, from their left margin.
  int widest = 0;
  for (int msg : {kMsgNormalTab, kMsgBattleTab})
    widest = std::max(widest, window.GetTextWidth(MsgStr(msg), 0, 0, 12, 0));
  // The service width is a minimum. With a widest caption of 70 the text needs 70 + 8 + 4 = 82: a
  // 71 tab grows to 82, a 110 tab stays.
  return std::max(service, widest + kTabCaptionX + 4);
}

void DrawTabCaption(UIWindow& window, int tabX, int tabWidth, int tabHeight, int x, const char* caption) {
  // Keeps y between 0 and 3. In a tab 17 high, a 12-high line gives 4 and is held at 3, a 15-high
  // line gives 1, and an 18-high line gives -2 and starts at 0.
  const int y = std::max(0, std::min(3, tabHeight - window.GetLineHeight(caption, 0, 12) - 1));
  UITextRoom room(window, tabX, 0, tabWidth, tabHeight);
  window.DrawTextShadow(x, y, caption, 0, 0x00FFFFFF, 0, 0, 12);
}

bool ChatTextAllowed(const std::string& text) {
  if (g_serviceType != 1) return true;
  for (char c : text) {
    // Where char is signed, bytes from 128 up are negative and would pass this test without the
    // cast.
    if (static_cast<uint8_t>(c) < 128) continue;
    // Returning at the first such byte shows the notice once per line, however many there are.
    ShowChatNotice(MsgStr(kMsgAsciiOnly), kChatRefusalColor);
    return false;
  }
  return true;
}

intptr_t SendGameModeMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3) {
  CMode* mode = g_modeMgr.GetGameMode();
  return mode ? mode->SendMsg(message, val1, val2, val3) : 0;
}

TypedLine ClassifyTypedLine(const std::string& text) {
  TypedLine line;
  CMode* mode = g_modeMgr.GetCurMode();
  // Without a mode the line keeps its default kind 3 and the pending chat text is left alone.
  if (!mode) return line;
  const int offset = mode->ParseChatLine(text.c_str(), line.kind, line.args);
  // A negative offset leaves the pending text as it was; an offset equal to the length is valid
  // and sets it to an empty string.
  if (offset >= 0 && static_cast<size_t>(offset) <= text.size())
    g_windowMgr.SetOutgoingChat(text.c_str() + offset);
  return line;
}

void RunTypedLine(const TypedLine& line) {
  if (CMode* mode = g_modeMgr.GetCurMode())
    mode->SendMsg(MM_RUN_CHAT_COMMAND, line.kind, reinterpret_cast<intptr_t>(&line.args), 0);
}

bool SaveChatLog(const UITextList& list, const char* folder, const std::string& stem, const char* tail,
                 bool withKey) {
  // Files go below the working folder; the line names the file in full, as the player finds it.
  const std::string name = PickLogFileName(".", folder, stem, tail);
  if (name.empty()) return false;
  if (!(withKey ? list.SaveTextWithKey(name.c_str()) : list.SaveText(name.c_str()))) return false;
  // The file is written under the name as picked; only this displayed copy is made absolute and
  // converted from UTF-8 to the client's code page.
  const std::string shown = plat::FromUtf8(plat::AbsoluteHostPath(name), g_codePage) + " is Saved.";
  ShowChatNotice(shown.c_str(), kChatSavedColor);
  return true;
}
