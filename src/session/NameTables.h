// Name data of the job and look tables built in code, and the CP949 text cache they use.
#pragma once

#include <cstddef>

// One named entry of a table: the id it is stored under and its UTF-8 text.
struct NameEntry {
  int id;
  const char* text;
};

// A run of consecutive ids with one UTF-8 text each.
struct NameRun {
  int firstId;
  int lastId;
  const char* const* texts;
};

extern const NameEntry kJobSpriteNames[];
extern const size_t kJobSpriteNamesCount;
extern const NameEntry kImfNames[];
extern const size_t kImfNamesCount;
extern const NameEntry kBodyPaletteNamesKorea[];
extern const size_t kBodyPaletteNamesKoreaCount;
extern const NameEntry kBodyPaletteNamesOther[];
extern const size_t kBodyPaletteNamesOtherCount;
extern const NameEntry kAccessoryNames[];
extern const size_t kAccessoryNamesCount;
extern const NameRun kJobDisplayNameRuns[];
extern const size_t kJobDisplayNameRunCount;

// The CP949 bytes of a UTF-8 program text, converted once and kept for the
// life of the program (the pointer stays valid).
const char* Cp949Text(const char* utf8);
