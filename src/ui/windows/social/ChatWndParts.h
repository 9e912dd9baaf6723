// Pieces the chat windows share: interface picture names, their buttons, the tab width, chat notices, the
// road of a typed line to the running mode and the saving of a line list to a log file.
#pragma once

#include "app/ChatArgs.h"

#include <cstdint>
#include <string>

class UIBitmapButton;
class UIListBox;
class UITextList;
class UIWindow;
struct UIWndInfo;

// Chat line colours the chat windows print in (0x00BBGGRR).
constexpr uint32_t kChatRefusalColor = 0x0000FF;
constexpr uint32_t kChatSavedColor = 0x00FF00;

// "유저인터페이스\" + name, in the data's code page (name is UTF-8 here).
std::string UIPicture(const char* name);
// "유저인터페이스\basic_interface\" + name.
std::string BasicUIPicture(const char* name);

// A title-bar button from "basic_interface\sys_<name>_off.bmp" (normal) and "_on.bmp" (hover and pressed),
// with the help text its balloon shows.
UIBitmapButton* AddTitleButton(UIWindow* parent, const char* name, int x, int y, int id, const char* help);
// A button of three pictures given by their full names.
UIBitmapButton* AddPictureButton(UIWindow* parent, const std::string& normal, const std::string& hover,
                                 const std::string& pressed, int x, int y, int id);

// A window's rectangle written into its saved record (nothing without one).
void StoreWindowRect(UIWndInfo* record, const UIWindow& window);
// Page Up (UM_PAGEUP) or Page Down scrolls a list one page when it shows a scroll bar.
void PageList(UIListBox* list, int message);

// The chat windows' tab captions, and where a caption starts in its tab.
constexpr int kMsgNormalTab = 1291, kMsgBattleTab = 1292;
constexpr int kTabCaptionX = 8;
// The width of a chat window's tab for the service, or wider to hold the longer caption whole.
int ChatTabWidth(const UIWindow& window);
// A tab's caption at x: white over its black shadow, kept to the tab of that place and size (moved up
// where the service's font has a taller cell than the layout's).
void DrawTabCaption(UIWindow& window, int tabX, int tabWidth, int tabHeight, int x, const char* caption);

// Whether a line may be sent on this service: the America service takes ASCII only and says so in red.
bool ChatTextAllowed(const std::string& text);
// A mode message to the game mode; nothing and 0 outside it.
intptr_t SendGameModeMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3);

// A typed line classified by the running mode's chat-line parser: the command id, and the pending chat text
// of the window manager set to the line's chat part when it has one.
struct TypedLine {
  int kind = 3;
  ChatArgs args;
};
TypedLine ClassifyTypedLine(const std::string& text);
// Hands a classified line to the game mode as a chat command (MM_RUN_CHAT_COMMAND).
void RunTypedLine(const TypedLine& line);

// Writes a line list to the first free "<folder>\<stem>[NNN]<tail>.txt" under the working folder, plain or
// with the key line; on success the chat says "<path> is Saved." in green. False when the folder or the file
// could not be made (nothing is said then).
bool SaveChatLog(const UITextList& list, const char* folder, const std::string& stem, const char* tail,
                 bool withKey);
