// The input script of the smoke test: a file of lines that drive the running program through the
// system's input queue, wait on its state and check its frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One line per step; blank lines and lines starting with "#" are skipped. Every wait ends in failure
// after its SECONDS (default 60) of real time. Cells and screen points are whole numbers; a cell
// written with a sign ("+3", "-2", "+0") counts from the local player's cell when the line runs.
//   wait window NAME open|closed [SECONDS]   NAME: a window id's name (LOGIN, NOTICE, ESC_MENU, ...),
//                                            MODAL: the message box that waits for an answer, or
//                                            WHISPER: the newest whisper window
//   wait mode login|game [SECONDS]           game: the map loaded and the local player placed
//   wait player idle [SECONDS]               standing, no walk, attack or pick-up under way
//   wait player arrived [SECONDS]            idle on the cell the last "click cell" aimed at
//   wait object ID shown|gone [SECONDS]      an actor or a ground item of that id in the world
//   wait dialog ready [SECONDS]              the NPC dialogue takes a click: its guard against a
//                                            double click, since the last answer taken, is over
//   wait ms N                                N milliseconds pass
//   wait error-box TEXT                      the program's error box (the system's dialog) waits for
//                                            its answer and shows TEXT (60 s); the lines that follow
//                                            act while it waits, as a player's hands do, and it is no
//                                            error box of the run's count
//   wait error-box closed [SECONDS]          no error box waits
//   wait chat TEXT                           a line of the chat window's normal tab or of a whisper
//                                            window holds the rest of the line (60 s)
//   wait tip TEXT                            the tip where the pointer rests holds the rest of the line
//                                            (60 s)
//   wait emotion ID [SECONDS]                an emotion shows over the actor of that id
//   wait clock shown|hidden [SECONDS]        the server's clock at the top of the screen is drawn or not
//   wait box MSG [SECONDS]                   the message box waiting for an answer shows the text of
//                                            message MSG of the message table (a count-down's seconds
//                                            aside; the e-mail box of a character delete: its prompt)
//   key NAME [down|up]                       SDL's key name ("Return", "Escape", "Tab", "Left_Ctrl": "_"
//                                            for a blank); without down/up: pressed and released
//   type TEXT                                the rest of the line typed as text
//   move X Y                                 the mouse to a point of the window
//   click [right] [down|up] X Y              a click at a point of the window; down or up: only the
//                                            press or the release there (a drag between two lines)
//   click [right] window NAME DX DY          at a point of an open window
//   click [right] control NAME ID            at the middle of the window's control of that id
//   click [right] cell X Y                   at the middle of a map cell, wherever the camera is
//   click [right] object ID                  at an actor or a ground item, wherever it stands
//   press [right] TARGET, release [right] TARGET
//                                            the same as click [right] down|up TARGET
//   check chat-input [TEXT]                  the main chat window's input line holds the rest of the
//                                            line now (nothing when left out)
//   check player-body RRGGBB [TOL] [COUNT]   a frame within 15 s shows at least COUNT (default 20)
//                                            pixels within TOL (default 48) per channel of the colour
//                                            in the body's box above the local player's feet
//   server COMMAND...                        printed as "smoke: server COMMAND..." for the smoke
//                                            driver, which hands it to the test server
// A failed wait or check prints one line "smoke: FAILED line N: ..." and ends the program; at its end
// the program prints the counts of missing files and error boxes (see ReportInputScriptEnd).

enum class ScriptOp : uint8_t {
  WaitWindow,
  WaitMode,
  WaitPlayerIdle,
  WaitPlayerArrived,
  WaitObject,
  WaitDialogReady,
  WaitMs,
  WaitChat,
  WaitTip,
  WaitEmotion,
  WaitClock,
  WaitBox,
  WaitErrorBox,
  Key,
  Type,
  Move,
  Point,
  Click,
  CheckBody,
  CheckChatInput,
  Server,
};

// Where a click lands.
enum class ClickTarget : uint8_t { Point, Window, Control, Cell, Object };
// What a click does at its target: a press and a release, only one of them (the ends of a drag), or two
// quick clicks (a double click).
enum class ClickKind : uint8_t { Single, Down, Up, Double };

struct ScriptCoord {
  int value = 0;
  bool relative = false;  // from the local player's cell
};

struct ScriptStep {
  int line = 0;        // in the file, from 1
  std::string source;  // the line as written
  ScriptOp op = ScriptOp::WaitMs;
  ClickTarget target = ClickTarget::Point;
  ClickKind click = ClickKind::Single;
  int windowId = -1;
  bool flag = false;  // open / game / shown / key down / right button
  bool keyBoth = true;
  ScriptCoord x, y;
  uint32_t id = 0;   // control, object or colour
  int a = 0, b = 0;  // tolerance and count of a check
  std::string text;  // key name, typed text, server command
  uint32_t timeoutMs = 60000;
};

// Parses the whole script; on a bad line returns false with "line N: why" in error.
bool ParseInputScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);
// The window id of a name from the window table ("LOGIN", "ESC_MENU") or a number, kModalWindow for
// "MODAL", kWhisperWindow for "WHISPER" (the newest whisper window: those carry no id); -1 when unknown.
constexpr int kModalWindow = -2;
constexpr int kWhisperWindow = -3;
int WindowIdByName(const std::string& name);

// What the script asks of the running program. The game's probe answers from the current mode.
class ScriptProbe {
 public:
  virtual ~ScriptProbe() = default;
  virtual bool IsWindowOpen(int windowId) const = 0;
  // The screen rectangle of an open window, or of its control (controlId >= 0).
  virtual bool GetWindowRect(int windowId, int controlId, int& x, int& y, int& w, int& h) const = 0;
  // 0 login, 1 game; -1 none.
  virtual int GetModeType() const = 0;
  virtual bool IsMapReady() const = 0;
  virtual bool GetPlayerCell(int& x, int& y) const = 0;
  virtual bool IsPlayerIdle() const = 0;
  virtual bool HasObject(uint32_t id) const = 0;
  // Whether the NPC dialogue's buttons and menu take a click now (not within the guard time of the last
  // answer they took).
  virtual bool IsDialogReady() const = 0;
  // A line of the main chat window's normal tab or of a whisper window holds the text.
  virtual bool ChatShows(const std::string& text) const = 0;
  // The tip (the help balloon) shown where the pointer rests holds the text.
  virtual bool TipShows(const std::string& text) const = 0;
  // An emotion shows over the actor of the id, or one began over it at or after `since` (an emotion lasts
  // less than a second: on a loaded machine it can come and go within the frames a script's keys take).
  virtual bool ShowsEmotion(uint32_t id, uint32_t since) const = 0;
  // The server's clock (a count-down, a count-up or a shown time) is drawn at the top of the screen.
  virtual bool IsClockShown() const = 0;
  // The text of the message box that waits for an answer; empty without one.
  virtual std::string ModalText() const = 0;
  // What the main chat window's input line holds (in the code page); empty without the window.
  virtual std::string ChatInputText() const = 0;
  // The id of the window that would take a press at the screen point when it is not the window of the id
  // (its own controls count as it), -1 when that window or nothing lies on top there.
  virtual int WindowOver(int windowId, int x, int y) const = 0;
  // Screen points of the last frame: a cell's middle (on the ground), an object's and the player's feet.
  virtual bool CellToScreen(int x, int y, int& sx, int& sy) const = 0;
  virtual bool ObjectToScreen(uint32_t id, int& sx, int& sy) const = 0;
  virtual bool PlayerToScreen(int& sx, int& sy) const = 0;
  virtual void GetMouse(int& x, int& y) const = 0;
  virtual int GetScreenWidth() const = 0;
  virtual int GetScreenHeight() const = 0;
  // Pixels of the last frame in the rectangle within tolerance per channel of 0xRRGGBB.
  virtual int CountPixels(int x, int y, int w, int h, uint32_t rgb, int tolerance) const = 0;
  // The most frequent colours of the rectangle in the last frame in words ("RRGGBB x count", ...).
  virtual std::string DescribePixels(int x, int y, int w, int h) const = 0;
  // The mode, the open windows and the player's cell in words, for a failure's line.
  virtual std::string DescribeState() const = 0;
};

// The probe of the running program, answered from the current mode (game/GameScriptProbe.cpp).
std::unique_ptr<ScriptProbe> MakeGameScriptProbe();

// Runs the steps, a little on every pump of the program's messages.
class InputScriptRunner {
 public:
  InputScriptRunner(std::vector<ScriptStep> steps, std::unique_ptr<ScriptProbe> probe);
  ~InputScriptRunner();
  // Runs lines until one has to wait; now is the real-time clock in ms.
  void Tick(uint32_t now);
  bool IsFinished() const { return m_next >= m_steps.size(); }
  bool HasFailed() const { return m_failed; }
  // While the program's error box of the number (the count of boxes shown so far) waits: runs lines when
  // the script waits for that box (its line "wait error-box TEXT" stands next when the box comes), and
  // answers whether it does.
  bool DriveBox(uint32_t now, int box);
  // The error boxes the script acted on.
  int BoxesDriven() const { return m_boxesDriven; }
  // The line the script stands at (from 1), for the end report.
  int CurrentLine() const;

 private:
  // A double click's second press follows its first click's release (Between) as a hand's does.
  enum class Phase : uint8_t { Start, Moving, Hovering, Pressed, Between, PressedAgain };
  // True when the step is done; false while it waits.
  bool Run(const ScriptStep& s, uint32_t now);
  bool RunClick(const ScriptStep& s, uint32_t now);
  bool RunKey(const ScriptStep& s);
  bool Wait(const ScriptStep& s, bool done, uint32_t now, const char* what);
  bool ClickPoint(const ScriptStep& s, int& x, int& y);
  bool ResolveCell(const ScriptStep& s, int& x, int& y) const;
  bool CheckBody(const ScriptStep& s, uint32_t now);
  void Fail(const ScriptStep& s, const std::string& why);

  std::vector<ScriptStep> m_steps;
  std::unique_ptr<ScriptProbe> m_probe;
  size_t m_next = 0;
  bool m_failed = false;
  bool m_stepStarted = false;
  uint32_t m_stepStart = 0;
  // When the line before the current one began: what that line's input set off counts for a wait.
  uint32_t m_lastStepStart = 0;
  Phase m_phase = Phase::Start;
  int m_ticksInPhase = 0;
  uint32_t m_phaseStart = 0;
  // When the last press went in (any button, any target).
  uint32_t m_lastPress = 0;
  bool m_pressedOnce = false;
  int m_aimX = 0, m_aimY = 0;
  int m_targetCellX = -1, m_targetCellY = -1;
  // The last error box asked about (its number), whether the script acts on it, and how many it did.
  int m_box = 0;
  bool m_drivesBox = false;
  int m_boxesDriven = 0;
};

// Loads the script file and runs it from the message pump; false (after a log line) when the file
// cannot be read or parsed.
bool StartInputScript(const std::string& path);
// Whether a script runs in this process.
bool HasInputScript();
// Runs the script's next lines; the message pump calls it before it reads the queue.
void TickInputScript();
// At the program's end: prints the counts of missing files and error boxes (those the script waited for
// and answered aside), and returns the program's exit code: 0 when the script ran to its end, else 1.
int ReportInputScriptEnd();
