// The program's error box and its silent diagnostic trace.
#pragma once

// Shows the text in a box titled "Error" over the main window and waits for
// OK. Returns the box's answer.
int ErrorMsg(const char* text);
// Run before every error box: makes the frame visible, so that the box
// never opens behind the game (the main window sets it; null: nothing).
void SetErrorMsgPrepare(void (*prepare)());
// The same box with a number formatted by "%d\n".
int ErrorMsgInt(int number);
// Diagnostic texts: printed nowhere.
void DebugTrace(const char* format, ...);
