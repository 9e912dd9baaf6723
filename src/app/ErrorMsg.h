// The program's error box and its silent diagnostic trace.
#pragma once

// Shows the text in a box titled "Error" over the main window and waits for
// OK. Returns the box's answer.
int ErrorMsg(const char* text);
// The same box with a number formatted by "%d\n".
int ErrorMsgInt(int number);
// Diagnostic texts: printed nowhere.
void DebugTrace(const char* format, ...);
