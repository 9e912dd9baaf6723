// Helpers of the control tests: pixel counts on a window's surface, an owner window that keeps reports and
// the texts drawn.
#pragma once

#include "UITestFixture.h"
#include "ui/TextWatch.h"

#include <string>
#include <vector>

// Counts the pixels of a colour (COLORREF) in a rectangle of a window's surface.
inline int CountPixels(const UIWindow& w, int x0, int y0, int x1, int y1, uint32_t color) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += w.GetPixelRef(x, y) == color;
  return n;
}

// Red (COLORREF 0x0000FF) pixels in rows y0 to y1 of a window.
inline int CountRed(const UIWindow& w, int y0, int y1) {
  return CountPixels(w, 0, y0, w.GetWidth(), y1, 0x000000FF);
}

// An owner window that keeps what its controls reported: message, values and sender.
class ReportWindow : public LogWindow {
 public:
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                   intptr_t v4) override {
    if (message == UM_COMBOBOX_SELECTED || message == UM_MENU_SELECTED) row = static_cast<int>(v1);
    reports.push_back({message, v1, v2});
    senders.push_back(sender);
    return LogWindow::SendMsg(sender, message, v1, v2, v3, v4);
  }
  struct Report {
    int message;
    intptr_t v1, v2;
    bool operator==(const Report& o) const { return message == o.message && v1 == o.v1 && v2 == o.v2; }
  };
  int row = -2;
  std::vector<Report> reports;
  std::vector<UIWindow*> senders;
};

// A window of the given size opened under a window id, as the manager keeps the game's windows.
template <typename T>
T* OpenAs(int windowId, int w, int h, T* window) {
  window->Create(w, h);
  g_windowMgr.AdoptWindow(windowId, window);
  return window;
}

// The texts windows draw while it lives, with the box each takes and the room it keeps to, and the line
// breaks the wraps make.
class DrawnTexts : public UITextWatch {
 public:
  struct Drawn {
    const UIWindow* window;
    UITextBox box, room;
    std::string text;
  };
  DrawnTexts() { SetUITextWatch(this); }
  ~DrawnTexts() override { SetUITextWatch(nullptr); }
  DrawnTexts(const DrawnTexts&) = delete;
  DrawnTexts& operator=(const DrawnTexts&) = delete;
  void OnDrawnText(const UIWindow& window, const UITextBox& box, const UITextBox& room, const UITextInk&,
                   const char* text, size_t length) override {
    drawn.push_back({&window, box, room, std::string(text, length)});
  }
  void OnLineBreak(const char* text, size_t length, size_t lineStart, size_t breakAt) override {
    breaks.push_back(breakAt);
  }
  std::vector<Drawn> drawn;
  std::vector<size_t> breaks;
};
