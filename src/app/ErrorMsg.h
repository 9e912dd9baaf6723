// The program's error box and its diagnostic trace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Shows the text in a box titled "Error" over the main window and waits for
// OK. Returns the box's answer. Only the main thread shows boxes: called on
// another thread (the world's model loader), the box waits for the main
// thread's next frame and the answer is OK at once.
int ErrorMsg(const char* text);
// Run before every error box: makes the frame visible, so that the box
// never opens behind the game (the main window sets it; null: nothing).
void SetErrorMsgPrepare(void (*prepare)());
// The box of a failure that may come again and again (a file that cannot be
// found or read, a bad id from the server, a script that fails at every
// start): shown the first time its cause comes in the run; later the text
// only goes to the debug trace, so that the same cause does not stop the
// game with a box each time. The last kMaxCausesKept causes shown are
// remembered; once an older one has been forgotten to make room, every box
// of a cause not remembered counts against the session's few boxes (below), so
// that a forgotten cause coming back shows at most among those. The first
// form takes the text as its cause (it names what failed); the second names
// the cause apart from the text and may give the box another caption. True
// when the box was shown (or queued for the main thread).
inline constexpr size_t kMaxCausesKept = 1024;
bool ErrorMsgOnce(const char* text);
bool ErrorMsgOnce(std::string_view cause, std::string_view text, std::string_view caption = "Error");
// As ErrorMsgOnce, for failures whose cause a server or a data file picks
// anew each time (a sound name of the server's choice, line after line of a
// faulty file): besides, at most kFewBoxesPerSession of these boxes show from
// one start of a session of play (StartErrorMsgSession: a character enters the
// game) to the next; the others go to the debug trace. A map change starts
// no new count: a server may move the player between maps as often as it
// likes.
inline constexpr int kFewBoxesPerSession = 4;
bool ErrorMsgFew(std::string_view cause, std::string_view text, std::string_view caption = "Error");
void StartErrorMsgSession();
// For the notices a server's packets may bring again and again (a refusal,
// an empty list): true the first time the text comes from one start of a
// session of play to the next, for at most kMaxNoticeBoxTexts texts; the
// caller shows its box then and a plain line otherwise.
inline constexpr size_t kMaxNoticeBoxTexts = 8;
bool FirstNoticeOfSession(std::string_view text);
// Shows the boxes other threads raised since the last call; the main thread
// calls it once a frame. Does nothing on another thread.
void ShowQueuedErrorMsgs();
// Forgets the causes shown and drops the boxes not shown yet: the next run
// starts afresh (every test case is one, and every fuzz input).
void ResetErrorMsgs();
// The same box with a number formatted by "%d\n".
int ErrorMsgInt(int number);
// Diagnostic texts: the log's debug level, printed only when asked for
// (QEL_LOG=debug).
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
