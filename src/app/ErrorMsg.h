// The program's error box and its diagnostic trace.
#pragma once

// Shows the text in a box titled "Error" over the main window and waits for
// OK. Returns the box's answer. Only the main thread shows boxes: called on
// another thread (the world's model loader), the box waits for the main
// thread's next frame and the answer is OK at once.
int ErrorMsg(const char* text);
// Run before every error box: makes the frame visible, so that the box
// never opens behind the game (the main window sets it; null: nothing).
void SetErrorMsgPrepare(void (*prepare)());
// The box for a file that cannot be found or read: shown the first time the
// text comes in the run; later the same text only goes to the debug trace, so
// a missing sound or picture asked for again does not stop the game with a
// box each time. True when the box was shown (or queued for the main thread).
bool ErrorMsgOnce(const char* text);
// Shows the boxes other threads raised since the last call; the main thread
// calls it once a frame. Does nothing on another thread.
void ShowQueuedErrorMsgs();
// The same box with a number formatted by "%d\n".
int ErrorMsgInt(int number);
// Diagnostic texts: the log's debug level, printed only when asked for
// (QEL_LOG=debug).
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
