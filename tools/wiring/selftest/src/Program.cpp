// What the scan must see as written only, read only, or both.
#include "Reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <sstream>
#include <string>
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

// Values a library call only fills: each is never read.
struct Parsed {
  int scanned = 0;    // sscanf
  int converted = 0;  // std::from_chars
  int streamed = 0;   // >>
  std::string line;   // std::getline
  int pointed = 0;    // a pointer out-parameter of the program's own
  int counted = 0;    // read only to guard its own increment
  int held = 0;       // swapped with a local that is never read again
  int kept = 0;       // swapped with a local that is read: read
  int front = 0;      // swapped with a field that is read: read
  int back = 0;
  int limit = 0;   // read in a condition that guards more than its own update: read
  int scaled = 0;  // read to guard a call that computes its next value: read
};

void Fill(int* out) { *out = 5; }
int Twice(int v) { return v * 2; }

int Parse(const char* text, std::istream& in, Parsed& p) {
  std::sscanf(text, "%d", &p.scanned);
  std::from_chars(text, text + 2, p.converted);
  in >> p.streamed;
  std::getline(in, p.line);
  Fill(&p.pointed);
  if (p.counted < 10) ++p.counted;
  int spare = 1, taken = 2;
  std::swap(p.held, spare);
  std::swap(p.kept, taken);
  std::swap(p.front, p.back);
  int steps = 0;
  p.limit = text[0];
  if (p.limit > 3) ++steps;
  if (!p.scaled) p.scaled = Twice(text[1]);
  return taken + p.back + steps;
}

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
  std::istringstream in("1 2");
  Parsed parsed;
  return Run(bytes, window, panel) + Parse("12", in, parsed);
}
