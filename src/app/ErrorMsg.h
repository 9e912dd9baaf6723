// The program's error box and its diagnostic trace.
#pragma once

// Shows the text in a box titled "Error" over the main window and waits for
// OK. Returns the box's answer.
int ErrorMsg(const char* text);
// Run before every error box: makes the frame visible, so that the box
// never opens behind the game (the main window sets it; null: nothing).
void SetErrorMsgPrepare(void (*prepare)());
// The box for a file that cannot be found or read: shown the first time the
// text comes in the run; later the same text only goes to the debug trace, so
// a missing sound or picture asked for again does not stop the game with a
// box each time. True when the box was shown.
bool ErrorMsgOnce(const char* text);
// Forgets every text ErrorMsgOnce has shown, as at the start of the run (for fuzz targets, whose inputs each
// stand for a run of their own).
void ForgetShownOnce();
// The same box with a number formatted by "%d\n".
int ErrorMsgInt(int number);
// Diagnostic texts: the log's debug level, printed only when asked for
// (QEL_LOG=debug).
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
