// Test seam: the one watcher of drawn and cut texts and line breaks, and the rooms the drawing names.
#include "ui/TextWatch.h"

#include "ui/UIWindow.h"

namespace {

UITextWatch* g_textWatch = nullptr;
const UITextRoom* g_room = nullptr;  // the innermost room in force

}  // namespace

void SetUITextWatch(UITextWatch* watch) { g_textWatch = watch; }

UITextWatch* GetUITextWatch() { return g_textWatch; }

UITextRoom::UITextRoom(const UIWindow& window, int x, int y, int width, int height)
    : m_window(&window), m_room{x, y, width, height}, m_outer(g_room) {
  g_room = this;
}

UITextRoom::~UITextRoom() { g_room = m_outer; }

void NoteDrawnTextBox(const UIWindow& window, const UITextBox& box, const UITextInk& ink, const char* text,
                      size_t length) {
  if (!g_textWatch) return;
  UITextBox room{0, 0, window.GetWidth(), window.GetHeight()};
  for (const UITextRoom* r = g_room; r; r = r->m_outer)
    if (r->m_window == &window) {
      room = r->m_room;
      break;
    }
  g_textWatch->OnDrawnText(window, box, room, ink, text, length);
}

void NoteFittedText(const UIWindow& window, const std::string& full, const std::string& shown) {
  if (g_textWatch && shown != full) g_textWatch->OnFittedText(window, full, shown);
}
