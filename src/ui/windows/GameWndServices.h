// What the game windows share: mode messages to the game mode, the help balloon, chat lines, the title-bar
// system buttons and the one-line collapse.
#pragma once

#include <cstdint>
#include <functional>

class UIScrollBar;
class UIWindow;
class UIBitmapButton;
struct DragRecord;
struct UIWndInfo;

// A mode message to the game mode while it runs; 0 otherwise.
intptr_t SendGameMsg(int message, intptr_t val1 = 0, intptr_t val2 = 0, intptr_t val3 = 0);
// A mode message to the current mode, whichever runs; 0 without one.
intptr_t SendCurModeMsg(int message, intptr_t val1 = 0, intptr_t val2 = 0, intptr_t val3 = 0);
// The game mode's drag record while the game mode runs; null otherwise.
DragRecord* GetGameDragRecord();
// The name text of the dragged item (an item id text), or null when nothing named is dragged.
const char* GetGameDraggedItemName();
// The death menu of a dead player while the game mode runs: the one with the revive button when the
// special item may be used on this map, else the plain one; 0 while the player lives.
int GameDeathMenuId();
// The current mode's help balloon at a screen point, colour 0x00RRGGBB (0xFFFFFFFF the default).
void ShowWindowBalloon(const char* text, int screenX, int screenY, uint32_t rgb = 0xFFFFFFFFu);
// A line for the chat window: colour 0x00BBGGRR (0 white), the line kind the chat filter sorts it by (0
// plain) and the sender's name (none when null).
void AddChatLine(const char* text, uint32_t color, int kind = 0, const char* name = nullptr);
// The same for the battle-message list.
void AddBattleLine(const char* text, uint32_t color, int kind = 0, const char* name = nullptr);
// A chat line after making sure the chat window is shown.
void ShowChatNotice(const char* text, uint32_t color, int kind = 0);
// A title-bar button "basic_interface\sys_<name>_off.bmp" (normal) and "_on.bmp" (hover and pressed) at
// (x, y) with its id and hover text (none when null), added to the parent.
UIBitmapButton* AddSysButton(UIWindow* parent, const char* name, int x, int y, int id, const char* toolTip);
// The same for "basic_interface\<name>_off.bmp" and "_on.bmp".
UIBitmapButton* AddOffOnButton(UIWindow* parent, const char* name, int x, int y, int id, const char* toolTip);
// Keeps the window's place and size in its saved record (none when null).
void StoreWindowRect(const UIWindow& window, UIWndInfo* record);
// The one-line switch of a collapsible window: back to its full height from 17, else down to its title strip
// (the full height kept); then it snaps, comes to the front, and the windows snapped below it follow.
void ToggleCollapsed(UIWindow* window, int32_t* fullHeight);

// A popup menu of count entries (text(i) each) owned by owner under ownerId, at the mouse and kept on the
// screen; null when it cannot be made.
UIWindow* OpenPopupMenuAtMouse(UIWindow* owner, int ownerId, int count,
                               const std::function<const char*(int)>& text);
// A list's scroll bar for entries rows of which visibleRows show: its range, and scrollPos kept within it
// (0 when everything shows). True when the list can scroll.
bool FitListScrollBar(UIScrollBar& bar, int entries, int visibleRows, int& scrollPos);
// The rows a list's scroll message moves it: the bar's own step, or a page up or down (one row less than the
// rows shown). False for any other message.
bool ListScrollRows(int message, intptr_t value, int visibleRows, int& rows);
// The rows a wheel turn scrolls a list: up to three, and fewer than the rows shown; a forward turn scrolls
// up.
int WheelScrollRows(int delta, int visibleRows);
