// What the scan must see as written only, read only, or both.
#include "Reader.h"

#include <algorithm>
#include <cstdint>
#include <utility>

struct Header {
  uint32_t count = 0;   // read below
  uint32_t unused = 0;  // filled through the reader's out-parameter only: never read
};

class Window {
 public:
  virtual ~Window() = default;
  virtual int Width() const { return m_w; }
  void GetPos(int& x, int& y) const {
    x = m_x;
    y = m_y;
  }
  void Place(int x, int y) { m_x = x, m_y = y; }
  // Nothing calls it: its read does not count.
  int GetWidest() const { return m_widest; }
  void Grow(int w) {
    m_w = w;
    m_widest = std::max(m_widest, w);  // a read inside its own update
    m_total += w;
  }

  int m_screenX = 0, m_screenY = 0;  // filled by GetPos only: never read
  int m_shownX = 0, m_shownY = 0;    // filled by GetPos and read
  int m_w = 0;
  int m_x = 0, m_y = 0;
  int m_widest = 0;  // never read
  int m_total = 0;   // never read
};

class Panel : public Window {
 public:
  // Reached through the base's virtual call: its read counts.
  int Width() const override { return m_inner + 2; }
  int m_inner = 0;
};

int Sum(const int& a, int& b) { return a + b; }  // reads what it is handed

int Run(const uint8_t* bytes, Window& window, Panel& panel) {
  Reader in(bytes);
  Header header;
  in.U32(header.count);
  in.U32(header.unused);
  window.Place(bytes[0], bytes[1]);
  window.GetPos(window.m_screenX, window.m_screenY);
  window.GetPos(window.m_shownX, window.m_shownY);
  window.Grow(bytes[2]);
  panel.m_inner = bytes[3];
  int left = 0, right = 0;
  in.Pair(left, right);
  static int s_runs = 0;  // a function's static, set and never read
  s_runs = 1;
  static int s_calls = 0;
  ++s_calls;
  std::swap(window.m_x, window.m_y);
  const Window& shown = panel;
  return static_cast<int>(header.count) + window.m_shownX + window.m_shownY + shown.Width() + window.Width() +
         Sum(left, right) + s_calls;
}

int main() {
  const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  Window window;
  Panel panel;
  return Run(bytes, window, panel);
}
