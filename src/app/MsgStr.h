// Message-string table, UI image paths and the Korean service's text substitution.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr int kMsgStrCount = 1548;

// Fills the table: the built-in texts on the Korean service, else the rows
// of "msgStringTable.txt". Called once while the game tables load.
void InitMsgStringTable();
// The text of an id, with the user language's charset tag in front while the
// language flag is on. Stays valid for the whole run. "NO MSG" for ids
// outside 0..1547.
const char* MsgStr(int id);
// The table entry without a tag.
const char* MsgStrRaw(int id);
// Notes a text shown to the player (a chat line, a box, a question): one that holds the missing
// message's placeholder is kept, so that a scripted run can report every id without its text.
void NoteShownText(const char* text);
// The same for a text drawn into a window (a label, a heading, a list row): length bytes of it.
void NoteDrawnText(const char* text, size_t length);
// The distinct shown texts that held the placeholder, in the order first shown (the first kMaxShownTexts).
inline constexpr size_t kMaxShownTexts = 1000;
const std::vector<std::string>& ShownTextsWithoutMessage();
// Forgets the shown texts: the next run starts afresh (a test case).
void ForgetShownTexts();
// The message that tells a count of players by its band: up to 1000, 3000, 6000, 10000, above.
const char* GetLevelBandMessage(int number);

// The path to load an interface picture from: the current skin's copy while
// the game mode runs, else a translated copy, else the path itself. The
// result may be owned here and is overwritten by the next call.
const char* GetUIImagePath(const char* path);
// Tells the path lookup whether the game mode runs (skins apply only then).
void SetGameModeQuery(bool (*isGameModeRunning)());

// On the Korean service, substitutes the letters and a range of high bytes
// of the text in place (the substitution is its own inverse); other services
// leave it. Returns text.
char* ScrambleText(char* text);
