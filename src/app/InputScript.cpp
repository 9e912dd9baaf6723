// The input script of the smoke test: a file of lines that drive the running program through the
// system's input queue, wait on its state and check its frames.
#include "app/InputScript.h"

#include "app/Globals.h"
#include "app/MsgStr.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/InputInject.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "res/Res.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

constexpr uint32_t kDefaultTimeoutMs = 60000;
// A click's press is held at least this long and until the pump after the one that took it.
constexpr uint32_t kPressMs = 60;
// More than the game's guard between two walk presses.
constexpr uint32_t kWorldPressGapMs = 300;
// A mouse that does not reach its aim (a clamp, a pump that missed it) is moved again after this.
constexpr uint32_t kMoveRetryMs = 500;
// A target that moves by more than this (the camera easing) is aimed at again before the press; less (an
// animated pick box) still takes the click.
constexpr int kAimSlack = 6;
// A map cell far from the camera is only a dozen pixels across: a drift of half that lands the press on
// its neighbour, so a cell is aimed at again on a smaller drift.
constexpr int kCellAimSlack = 2;
// A check looks at the frames this long for one that passes.
constexpr uint32_t kCheckTimeoutMs = 15000;
// The data's file names are Korean code page bytes, whatever the display's code page.
constexpr int kFileNameCodePage = 949;

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool ToInt(const std::string& word, int& out, int base = 10) {
  const char* first = word.data();
  const char* last = first + word.size();
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, out, base);
  return ec == std::errc() && end == last && first != last;
}

bool ToCoord(const std::string& word, ScriptCoord& out) {
  out.relative = !word.empty() && (word[0] == '+' || word[0] == '-');
  return ToInt(word, out.value);
}

// An optional last word giving the time limit in seconds.
bool TakeTimeout(const std::vector<std::string>& w, size_t at, ScriptStep& s) {
  if (w.size() == at) return true;
  int seconds = 0;
  if (w.size() != at + 1 || !ToInt(w[at], seconds) || seconds <= 0) return false;
  s.timeoutMs = static_cast<uint32_t>(seconds) * 1000u;
  return true;
}

// The words after "click" (and "right"); false on a bad form.
bool ParseClick(const std::vector<std::string>& w, size_t at, ScriptStep& s) {
  const size_t n = w.size() - at;
  const std::string& kind = w[at];
  if (n == 2 && kind != "object") {
    s.target = ClickTarget::Point;
    return ToCoord(w[at], s.x) && ToCoord(w[at + 1], s.y) && !s.x.relative && !s.y.relative;
  }
  if (kind == "window" && n == 4) {
    s.target = ClickTarget::Window;
    s.windowId = WindowIdByName(w[at + 1]);
    return s.windowId != -1 && ToCoord(w[at + 2], s.x) && ToCoord(w[at + 3], s.y);
  }
  int id = 0;
  if (kind == "control" && n == 3) {
    s.target = ClickTarget::Control;
    s.windowId = WindowIdByName(w[at + 1]);
    if (s.windowId == -1 || !ToInt(w[at + 2], id) || id < 0) return false;
    s.id = static_cast<uint32_t>(id);
    return true;
  }
  if (kind == "cell" && n == 3) {
    s.target = ClickTarget::Cell;
    return ToCoord(w[at + 1], s.x) && ToCoord(w[at + 2], s.y);
  }
  if (kind == "object" && n == 2) {
    s.target = ClickTarget::Object;
    if (!ToInt(w[at + 1], id) || id <= 0) return false;
    s.id = static_cast<uint32_t>(id);
    return true;
  }
  return false;
}

bool ParseWait(const std::vector<std::string>& w, ScriptStep& s) {
  if (w.size() < 3) return false;
  const std::string& what = w[1];
  if (what == "window" && w.size() >= 4) {
    s.op = ScriptOp::WaitWindow;
    s.windowId = WindowIdByName(w[2]);
    s.flag = w[3] == "open";
    return s.windowId != -1 && (w[3] == "open" || w[3] == "closed") && TakeTimeout(w, 4, s);
  }
  if (what == "mode") {
    s.op = ScriptOp::WaitMode;
    s.flag = w[2] == "game";
    return (w[2] == "game" || w[2] == "login") && TakeTimeout(w, 3, s);
  }
  if (what == "player" && (w[2] == "idle" || w[2] == "arrived")) {
    s.op = w[2] == "idle" ? ScriptOp::WaitPlayerIdle : ScriptOp::WaitPlayerArrived;
    return TakeTimeout(w, 3, s);
  }
  int id = 0;
  if (what == "object" && w.size() >= 4) {
    s.op = ScriptOp::WaitObject;
    s.flag = w[3] == "shown";
    if (!ToInt(w[2], id) || id <= 0) return false;
    s.id = static_cast<uint32_t>(id);
    return (w[3] == "shown" || w[3] == "gone") && TakeTimeout(w, 4, s);
  }
  if (what == "dialog" && w[2] == "ready") {
    s.op = ScriptOp::WaitDialogReady;
    return TakeTimeout(w, 3, s);
  }
  if (what == "emotion" && w.size() >= 3) {
    s.op = ScriptOp::WaitEmotion;
    if (!ToInt(w[2], id) || id <= 0) return false;
    s.id = static_cast<uint32_t>(id);
    return TakeTimeout(w, 3, s);
  }
  if (what == "clock") {
    s.op = ScriptOp::WaitClock;
    s.flag = w[2] == "shown";
    return (w[2] == "shown" || w[2] == "hidden") && TakeTimeout(w, 3, s);
  }
  if (what == "box") {
    s.op = ScriptOp::WaitBox;
    if (!ToInt(w[2], id) || id < 0) return false;
    s.id = static_cast<uint32_t>(id);
    return TakeTimeout(w, 3, s);
  }
  if (what == "error-box" && w[2] == "closed") {
    s.op = ScriptOp::WaitErrorBox;
    s.flag = false;
    return TakeTimeout(w, 3, s);
  }
  if (what == "ms" && w.size() == 3) {
    s.op = ScriptOp::WaitMs;
    if (!ToInt(w[2], id) || id < 0) return false;
    s.timeoutMs = static_cast<uint32_t>(id);
    return true;
  }
  return false;
}

// The text after the first word and the blanks that follow it.
std::string RestOfLine(const std::string& line, const std::string& first) {
  size_t at = line.find(first) + first.size();
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  size_t end = line.size();
  while (end > at && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r')) --end;
  return line.substr(at, end - at);
}

bool ParseLine(const std::string& line, ScriptStep& s) {
  const std::vector<std::string> w = Words(line);
  const std::string& op = w[0];
  if (op == "wait" && w.size() >= 3 && (w[1] == "chat" || w[1] == "tip")) {
    s.op = w[1] == "chat" ? ScriptOp::WaitChat : ScriptOp::WaitTip;
    s.text = RestOfLine(line, w[1]);
    return true;
  }
  if (op == "wait" && w.size() >= 3 && w[1] == "error-box" && w[2] != "closed") {
    s.op = ScriptOp::WaitErrorBox;
    s.flag = true;
    s.text = RestOfLine(line, w[1]);
    return true;
  }
  if (op == "wait") return ParseWait(w, s);
  if (op == "key" && (w.size() == 2 || w.size() == 3)) {
    s.op = ScriptOp::Key;
    s.text = w[1];
    // SDL's key names may hold a blank ("Left Ctrl"): written with an underscore.
    for (char& c : s.text)
      if (c == '_') c = ' ';
    s.keyBoth = w.size() == 2;
    s.flag = w.size() == 3 && w[2] == "down";
    return w.size() == 2 || w[2] == "down" || w[2] == "up";
  }
  if (op == "type" && w.size() >= 2) {
    s.op = ScriptOp::Type;
    s.text = RestOfLine(line, op);
    return true;
  }
  if (op == "move" && w.size() == 3) {
    s.op = ScriptOp::Move;
    s.target = ClickTarget::Point;
    return ToCoord(w[1], s.x) && ToCoord(w[2], s.y) && !s.x.relative && !s.y.relative;
  }
  if (op == "point" && w.size() == 3) {
    s.op = ScriptOp::Point;
    s.target = ClickTarget::Point;
    return ToCoord(w[1], s.x) && ToCoord(w[2], s.y) && !s.x.relative && !s.y.relative;
  }
  if (op == "click" && w.size() >= 3) {
    s.op = ScriptOp::Click;
    s.flag = w[1] == "right";
    size_t at = s.flag ? 2 : 1;
    static const std::pair<const char*, ClickKind> kKinds[] = {
        {"down", ClickKind::Down}, {"up", ClickKind::Up}, {"double", ClickKind::Double}};
    for (const auto& [word, kind] : kKinds)
      if (w[at] == word) {
        s.click = kind;
        ++at;
        break;
      }
    return at < w.size() && ParseClick(w, at, s);
  }
  if ((op == "press" || op == "release") && w.size() >= 3) {
    s.op = ScriptOp::Click;
    s.click = op == "press" ? ClickKind::Down : ClickKind::Up;
    s.flag = w[1] == "right";
    return ParseClick(w, s.flag ? 2 : 1, s);
  }
  if (op == "check" && w.size() >= 3 && w.size() <= 5 && w[1] == "player-body") {
    s.op = ScriptOp::CheckBody;
    s.timeoutMs = kCheckTimeoutMs;
    int rgb = 0;
    s.a = 48;
    s.b = 20;
    if (w[2].size() != 6 || w[2][0] == '+' || !ToInt(w[2], rgb, 16)) return false;
    s.id = static_cast<uint32_t>(rgb);
    return (w.size() < 4 || (ToInt(w[3], s.a) && s.a >= 0)) &&
           (w.size() < 5 || (ToInt(w[4], s.b) && s.b > 0));
  }
  if (op == "check" && w.size() >= 2 && w[1] == "chat-input") {
    s.op = ScriptOp::CheckChatInput;
    s.text = w.size() > 2 ? RestOfLine(line, w[1]) : std::string();
    return true;
  }
  if (op == "server" && w.size() >= 2) {
    s.op = ScriptOp::Server;
    s.text = RestOfLine(line, op);
    return true;
  }
  return false;
}

// Whether a box's text is the message: a box shows a message with its values filled in (a count-down's
// seconds, a name), so only the part before the first value's place must match then.
bool ShowsMessage(const std::string& shown, const std::string& message) {
  const size_t place = std::min(message.find("%d"), message.find("%s"));
  if (place == std::string::npos) return shown == message;
  return place > 0 && shown.compare(0, place, message, 0, place) == 0;
}

bool IsInput(ScriptOp op) {
  return op == ScriptOp::Key || op == ScriptOp::Type || op == ScriptOp::Move || op == ScriptOp::Point ||
         op == ScriptOp::Click;
}

}  // namespace

int WindowIdByName(const std::string& name) {
  int id = -1;
  if (ToInt(name, id)) return id >= 0 && id < kWindowIdCount ? id : -1;
  if (name == "MODAL") return kModalWindow;
  if (name == "WHISPER") return kWhisperWindow;
#define QEL_WINDOW_ID_NAME(wname, wid, className) \
  if (name == #wname) return wid;
  QEL_WINDOW_IDS(QEL_WINDOW_ID_NAME)
#undef QEL_WINDOW_ID_NAME
  return -1;
}

bool ParseInputScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
  steps.clear();
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    ScriptStep s;
    s.line = number;
    s.source = line.substr(first);
    s.timeoutMs = kDefaultTimeoutMs;
    if (!ParseLine(s.source, s)) {
      error = "line " + std::to_string(number) + ": cannot read \"" + s.source + "\"";
      return false;
    }
    steps.push_back(std::move(s));
  }
  return true;
}

InputScriptRunner::InputScriptRunner(std::vector<ScriptStep> steps, std::unique_ptr<ScriptProbe> probe)
    : m_steps(std::move(steps)), m_probe(std::move(probe)) {}

InputScriptRunner::~InputScriptRunner() = default;

int InputScriptRunner::CurrentLine() const { return m_next < m_steps.size() ? m_steps[m_next].line : 0; }

void InputScriptRunner::Fail(const ScriptStep& s, const std::string& why) {
  plat::LogError("smoke: FAILED line %d (%s): %s; %s", s.line, s.source.c_str(), why.c_str(),
                 m_probe->DescribeState().c_str());
  m_failed = true;
}

void InputScriptRunner::Tick(uint32_t now) {
  while (!m_failed && m_next < m_steps.size()) {
    const ScriptStep& s = m_steps[m_next];
    if (!m_stepStarted) {
      m_stepStarted = true;
      m_lastStepStart = m_next == 0 ? now : m_stepStart;
      m_stepStart = now;
      m_phase = Phase::Start;
      m_ticksInPhase = 0;
    }
    if (!Run(s, now)) {
      ++m_ticksInPhase;
      return;
    }
    if (m_failed) return;
    plat::LogInfo("smoke: line %d done", s.line);
    m_stepStarted = false;
    ++m_next;
    // Injected input is read by the pump and the frame that follow this tick: the next line runs after
    // them, so that a wait never passes on the state from before the input it waits on.
    if (IsInput(s.op)) return;
  }
}

bool InputScriptRunner::Wait(const ScriptStep& s, bool done, uint32_t now, const char* what) {
  if (done) return true;
  if (now - m_stepStart < s.timeoutMs) return false;
  Fail(s, std::string(what) + " not seen within " + std::to_string(s.timeoutMs / 1000) + " s");
  return true;
}

bool InputScriptRunner::Run(const ScriptStep& s, uint32_t now) {
  ScriptProbe& p = *m_probe;
  switch (s.op) {
    case ScriptOp::WaitWindow:
      return Wait(s, p.IsWindowOpen(s.windowId) == s.flag, now,
                  s.flag ? "the window open" : "the window closed");
    case ScriptOp::WaitMode:
      return Wait(s, s.flag ? p.GetModeType() == 1 && p.IsMapReady() : p.GetModeType() == 0, now, "the mode");
    case ScriptOp::WaitPlayerIdle:
      return Wait(s, p.IsPlayerIdle(), now, "the player standing");
    case ScriptOp::WaitPlayerArrived: {
      int x = -1, y = -1;
      const bool there =
          p.IsPlayerIdle() && p.GetPlayerCell(x, y) && x == m_targetCellX && y == m_targetCellY;
      if (!there && now - m_stepStart >= s.timeoutMs) {
        Fail(s, "the player stands at " + std::to_string(x) + "," + std::to_string(y) + ", not at " +
                    std::to_string(m_targetCellX) + "," + std::to_string(m_targetCellY));
        return true;
      }
      return there;
    }
    case ScriptOp::WaitObject:
      return Wait(s, p.HasObject(s.id) == s.flag, now, s.flag ? "the object shown" : "the object gone");
    case ScriptOp::WaitDialogReady:
      return Wait(s, p.IsDialogReady(), now, "the dialogue taking a click");
    case ScriptOp::WaitMs:
      return now - m_stepStart >= s.timeoutMs;
    case ScriptOp::WaitChat:
      return Wait(s, p.ChatShows(s.text), now, "the chat line");
    case ScriptOp::WaitTip:
      return Wait(s, p.TipShows(s.text), now, "the tip");
    case ScriptOp::WaitEmotion:
      return Wait(s, p.ShowsEmotion(s.id, m_lastStepStart), now, "the emotion");
    case ScriptOp::WaitClock:
      return Wait(s, p.IsClockShown() == s.flag, now, s.flag ? "the clock shown" : "the clock hidden");
    case ScriptOp::WaitBox:
      return Wait(s, ShowsMessage(p.ModalText(), MsgStr(static_cast<int>(s.id))), now, "the message box");
    case ScriptOp::WaitErrorBox:
      if (!s.flag) return Wait(s, !plat::IsBoxWaiting(), now, "the error box closed");
      return Wait(s, plat::IsBoxWaiting() && plat::DisplayTextToUtf8(plat::WaitingBoxText()) == s.text, now,
                  "the error box");
    case ScriptOp::CheckChatInput: {
      const std::string typed = plat::DisplayTextToUtf8(p.ChatInputText());
      if (typed != s.text) Fail(s, "the chat line holds \"" + typed + "\"");
      return true;
    }
    case ScriptOp::Key:
      return RunKey(s);
    case ScriptOp::Type: {
      // One text event holds at most 31 bytes; a piece never ends inside a character.
      const std::string_view text = s.text;
      for (size_t at = 0; at < text.size();) {
        size_t n = std::min<size_t>(24, text.size() - at);
        while (at + n < text.size() && n > 1 && (static_cast<uint8_t>(text[at + n]) & 0xC0) == 0x80) --n;
        plat::InjectText(text.substr(at, n));
        at += n;
      }
      return true;
    }
    case ScriptOp::Point: {
      // The system pointer is placed as a tablet or a remote desktop places it: no relative motion.
      if (m_phase == Phase::Start) {
        if (!plat::PlaceSystemPointer(s.x.value, s.y.value)) {
          Fail(s, "the display cannot place the pointer");
          return true;
        }
        m_phase = Phase::Moving;
      }
      int mx = 0, my = 0;
      p.GetMouse(mx, my);
      return Wait(s, mx == s.x.value && my == s.y.value, now, "the mouse at the placed point");
    }
    case ScriptOp::Move:
    case ScriptOp::Click:
      return RunClick(s, now);
    case ScriptOp::CheckBody:
      return CheckBody(s, now);
    case ScriptOp::Server:
      plat::LogWarning("smoke: server %s", s.text.c_str());
      return true;
  }
  return true;
}

bool InputScriptRunner::DriveBox(uint32_t now, int box) {
  if (box != m_box) {
    // A box the script does not stand waiting for is none of its business: it answers as scripted.
    m_box = box;
    m_drivesBox =
        !m_failed && !IsFinished() && m_steps[m_next].op == ScriptOp::WaitErrorBox && m_steps[m_next].flag;
    if (m_drivesBox) ++m_boxesDriven;
  }
  if (!m_drivesBox || m_failed || IsFinished()) return false;
  Tick(now);
  return !m_failed;
}

bool InputScriptRunner::RunKey(const ScriptStep& s) {
  if (!s.keyBoth || m_phase == Phase::Pressed) {
    const bool down = s.keyBoth ? false : s.flag;
    if (!plat::InjectKey(s.text, down)) Fail(s, "no such key");
    return true;
  }
  if (!plat::InjectKey(s.text, true)) {
    Fail(s, "no such key");
    return true;
  }
  // The release goes on the next pump, so that the press is a message of its own.
  m_phase = Phase::Pressed;
  return false;
}

bool InputScriptRunner::ResolveCell(const ScriptStep& s, int& x, int& y) const {
  int px = 0, py = 0;
  if ((s.x.relative || s.y.relative) && !m_probe->GetPlayerCell(px, py)) return false;
  x = s.x.relative ? px + s.x.value : s.x.value;
  y = s.y.relative ? py + s.y.value : s.y.value;
  return true;
}

// The screen point the step aims at now; false while there is none yet (the window, the object or the
// map not there).
bool InputScriptRunner::ClickPoint(const ScriptStep& s, int& x, int& y) {
  ScriptProbe& p = *m_probe;
  int wx = 0, wy = 0, ww = 0, wh = 0;
  switch (s.target) {
    case ClickTarget::Point:
      x = s.x.value, y = s.y.value;
      return true;
    case ClickTarget::Window:
      if (!p.GetWindowRect(s.windowId, -1, wx, wy, ww, wh)) return false;
      x = wx + s.x.value, y = wy + s.y.value;
      return true;
    case ClickTarget::Control:
      if (!p.GetWindowRect(s.windowId, static_cast<int>(s.id), wx, wy, ww, wh)) return false;
      x = wx + ww / 2, y = wy + wh / 2;
      return true;
    case ClickTarget::Cell: {
      int cx = 0, cy = 0;
      if (m_phase == Phase::Start) {
        if (!ResolveCell(s, cx, cy)) return false;
        m_targetCellX = cx, m_targetCellY = cy;
      }
      return p.CellToScreen(m_targetCellX, m_targetCellY, x, y);
    }
    case ClickTarget::Object:
      return p.ObjectToScreen(s.id, x, y);
  }
  return false;
}

bool InputScriptRunner::RunClick(const ScriptStep& s, uint32_t now) {
  ScriptProbe& p = *m_probe;
  const int button = s.flag ? 1 : 0;
  int mx = 0, my = 0;
  p.GetMouse(mx, my);
  if (m_phase == Phase::Pressed) {
    // The button stays as it was set until the program has seen it, then a click releases it. The pump
    // after the press's tick has taken the press (a press counts as down for the next frame even when
    // released), so the release goes at the next tick once a hand's press has lasted: a press held for
    // more ticks would, on a loaded machine whose frames are slow, stay down past the game's wait before
    // a held button walks on, and walk again to whatever cell the following camera then has under the
    // mouse.
    if (m_ticksInPhase < 1 || now - m_phaseStart < kPressMs) return false;
    if (s.click == ClickKind::Single || s.click == ClickKind::Double)
      plat::InjectMouseButton(button, false, mx, my);
    if (s.click != ClickKind::Double) return true;
    m_phase = Phase::Between;
    m_phaseStart = now;
    m_ticksInPhase = 0;
    return false;
  }
  if (m_phase == Phase::Between || m_phase == Phase::PressedAgain) {
    // The second press goes in once the program has seen the release, on the same point, well within the
    // double-click time.
    if (m_ticksInPhase < 1 || now - m_phaseStart < kPressMs) return false;
    const bool press = m_phase == Phase::Between;
    plat::InjectMouseButton(button, press, mx, my);
    if (!press) return true;
    m_lastPress = now;
    m_phase = Phase::PressedAgain;
    m_phaseStart = now;
    m_ticksInPhase = 0;
    return false;
  }
  int x = 0, y = 0;
  if (!ClickPoint(s, x, y)) return Wait(s, false, now, "the click's target");
  // A press on a window's point that another window covers would go to that one: say so at once. (A
  // release may end a drag over any window.)
  if (m_phase == Phase::Start && s.click != ClickKind::Up &&
      (s.target == ClickTarget::Window || s.target == ClickTarget::Control)) {
    const int over = p.WindowOver(s.windowId, x, y);
    if (over != -1) {
      Fail(s, "the point " + std::to_string(x) + "," + std::to_string(y) + " lies under window " +
                  std::to_string(over));
      return true;
    }
  }
  if (x < 0 || y < 0 || x >= p.GetScreenWidth() || y >= p.GetScreenHeight()) {
    Fail(s, "the target " + std::to_string(x) + "," + std::to_string(y) + " lies off the screen");
    return true;
  }
  // The mouse goes to the target; a move is made again only once the last one has been read (the device
  // adds up motion): when the mouse did not get there (a clamp, the window away) or the target moved on
  // (the camera eased) before the press.
  const bool read = !plat::InjectedMotionPending();
  const bool atAim = mx == m_aimX && my == m_aimY;
  const int slack = s.target == ClickTarget::Cell ? kCellAimSlack : kAimSlack;
  const bool movedOn = std::abs(x - m_aimX) > slack || std::abs(y - m_aimY) > slack;
  const bool again = m_phase != Phase::Start && read &&
                     ((!atAim && now - m_phaseStart >= kMoveRetryMs) || (atAim && movedOn));
  if (m_phase == Phase::Start || again) {
    plat::InjectMouseMove(x, y, x - mx, y - my);
    m_phase = Phase::Moving;
    m_phaseStart = now;
    m_aimX = x, m_aimY = y;
    return false;
  }
  if (!atAim) return Wait(s, false, now, "the mouse at its target");
  if (s.op == ScriptOp::Move) return true;
  // A hand rests on the target for a moment before it presses: the frames see the mouse there with the
  // button up first (what it hovers, what it leaves), as they do a user's.
  if (m_phase == Phase::Moving) {
    m_phase = Phase::Hovering;
    m_phaseStart = now;
    m_ticksInPhase = 0;
    return false;
  }
  if (m_ticksInPhase < 2 || now - m_phaseStart < kPressMs) return false;
  // The game takes a walk or an attack only some time after the last press anywhere (a press on a window
  // included), as a hand would leave it.
  const bool world = s.target == ClickTarget::Cell || s.target == ClickTarget::Object;
  if (world && m_pressedOnce && now - m_lastPress < kWorldPressGapMs) return false;
  // A click and the start of a drag press the button here (a drag's start leaves it down for the next
  // line); the end of a drag releases it.
  plat::InjectMouseButton(button, s.click != ClickKind::Up, mx, my);
  if (s.click != ClickKind::Up) m_lastPress = now, m_pressedOnce = true;
  m_phase = Phase::Pressed;
  m_phaseStart = now;
  m_ticksInPhase = 0;
  return false;
}

bool InputScriptRunner::CheckBody(const ScriptStep& s, uint32_t now) {
  ScriptProbe& p = *m_probe;
  int sx = 0, sy = 0;
  // The body stands on the feet: a box as wide as a sprite body and twice as high, scaled with the screen.
  const int h = 70 * p.GetScreenHeight() / 480, w = 40 * p.GetScreenWidth() / 640;
  const bool shown = p.PlayerToScreen(sx, sy);
  const int found = shown ? p.CountPixels(sx - w / 2, sy - h, w, h, s.id, s.a) : 0;
  // Checked on every frame until one shows it: a frame may still be fading in or the camera easing.
  if (found >= s.b || now - m_stepStart < s.timeoutMs) return found >= s.b;
  if (!shown) {
    Fail(s, "no local player on the screen");
    return true;
  }
  char colour[8];
  std::snprintf(colour, sizeof colour, "%06X", s.id);
  Fail(s, std::to_string(found) + " pixels of the body colour " + colour + " above the player's feet at " +
              std::to_string(sx) + "," + std::to_string(sy) + ", wanted " + std::to_string(s.b) +
              " (the box shows " + p.DescribePixels(sx - w / 2, sy - h, w, h) + ")");
  return true;
}

namespace {
std::unique_ptr<InputScriptRunner> g_runner;

// The script's hands while an error box waits.
bool DriveScriptBox() {
  if (!g_runner || g_quit) return false;
  const bool drives = g_runner->DriveBox(plat::TimeMs(), plat::MessageBoxesShown());
  if (g_runner->HasFailed()) g_quit = 1;
  return drives;
}
}  // namespace

bool StartInputScript(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) {
    plat::LogError("smoke: cannot read the input script %s", path.c_str());
    return false;
  }
  std::stringstream content;
  content << file.rdbuf();
  const std::string text = content.str();
  std::vector<ScriptStep> steps;
  std::string error;
  if (!ParseInputScript(text, steps, error)) {
    plat::LogError("smoke: %s: %s", path.c_str(), error.c_str());
    return false;
  }
  g_runner = std::make_unique<InputScriptRunner>(std::move(steps), MakeGameScriptProbe());
  plat::SetBoxWaiter(DriveScriptBox);
  return true;
}

bool HasInputScript() { return g_runner != nullptr; }

void TickInputScript() {
  // Nothing more once the program is ending (its shut-down pumps the queue once more).
  if (!g_runner || g_runner->HasFailed() || g_runner->IsFinished() || g_quit) return;
  g_runner->Tick(plat::TimeMs());
  // A failed step ends the program in its usual order.
  if (g_runner->HasFailed()) g_quit = 1;
}

int ReportInputScriptEnd() {
  if (!g_runner) return 0;
  const std::vector<std::string> missing = CResMgr::GetInstance().GetMissingReported();
  for (const std::string& name : missing)
    plat::LogWarning("smoke: missing file %s", plat::ToUtf8(name, kFileNameCodePage).c_str());
  plat::SetBoxWaiter(nullptr);
  const int driven = g_runner->BoxesDriven();
  plat::LogWarning("smoke: %zu missing files, %d error boxes", missing.size(),
                   plat::MessageBoxesShown() - driven);
  if (driven > 0) plat::LogWarning("smoke: %d error boxes the script waited for", driven);
  const std::vector<std::string>& unnamed = ShownTextsWithoutMessage();
  for (const std::string& text : unnamed)
    plat::LogWarning("smoke: shown without its message: %s", plat::DisplayTextToUtf8(text).c_str());
  plat::LogWarning("smoke: %zu texts without their message", unnamed.size());
  int code = 0;
  if (g_runner->HasFailed()) {
    code = 1;
  } else if (!g_runner->IsFinished()) {
    plat::LogError("smoke: FAILED: the program ended at line %d, before the script's end",
                   g_runner->CurrentLine());
    code = 1;
  } else {
    plat::LogWarning("smoke: the script ran to its end");
  }
  g_runner.reset();
  return code;
}
