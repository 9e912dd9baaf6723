// Test seam: a watcher told of every text a window draws (the box it takes, the room it is meant to keep
// to and its colours), of every text cut to fit a width, and of every place a wrap breaks a text into lines,
// so that one check can look at the texts of all windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class UIWindow;

struct UITextBox {
  int x = 0, y = 0, width = 0, height = 0;
};

// The colours a text is drawn in (0x00BBGGRR): its own, and the outline around it where it has one.
struct UITextInk {
  uint32_t color = 0;
  uint32_t edge = 0;
  bool edged = false;
};

class UITextWatch {
 public:
  virtual ~UITextWatch() = default;
  // A text drawn on the window's own surface: its box as the text device context measures it, before the
  // surface clips it, and the room of the surface it is meant to keep to (the whole surface unless the
  // drawing named a smaller one).
  virtual void OnDrawnText(const UIWindow& window, const UITextBox& box, const UITextBox& room,
                           const UITextInk& ink, const char* text, size_t length) = 0;
  // The window cut a text to a width: it shows shown (ending in "...") in place of full.
  virtual void OnFittedText(const UIWindow& /*window*/, const std::string& /*full*/,
                            const std::string& /*shown*/) {}
  // A wrap ended a line of the text (length bytes) at breakAt, the line having started at lineStart.
  virtual void OnLineBreak(const char* text, size_t length, size_t lineStart, size_t breakAt) = 0;
};

// The watcher, none by default; the caller keeps it alive while it is set.
void SetUITextWatch(UITextWatch* watch);
UITextWatch* GetUITextWatch();

// While it lives, the texts the window draws are meant to keep to a room of its surface (a title bar, a
// column): the watcher is told that room instead of the whole surface.
class UITextRoom {
 public:
  UITextRoom(const UIWindow& window, int x, int y, int width, int height);
  ~UITextRoom();
  UITextRoom(const UITextRoom&) = delete;
  UITextRoom& operator=(const UITextRoom&) = delete;

 private:
  const UIWindow* m_window;
  UITextBox m_room;
  const UITextRoom* m_outer;
  friend void NoteDrawnTextBox(const UIWindow& window, const UITextBox& box, const UITextInk& ink,
                               const char* text, size_t length);
};

// Tells the watcher, when there is one, of a text the window drew in the box.
void NoteDrawnTextBox(const UIWindow& window, const UITextBox& box, const UITextInk& ink, const char* text,
                      size_t length);
// Tells the watcher, when there is one, that the window shows a text cut to fit (shown in place of full).
void NoteFittedText(const UIWindow& window, const std::string& full, const std::string& shown);
