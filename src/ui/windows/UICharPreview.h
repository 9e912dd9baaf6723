// The layered sprite picture of a character on the login windows: body, head and headgears from act and spr
// files.
#pragma once

#include <cstdint>
#include <string>

class UIWindow;
struct CharacterInfo;

struct CharSlotView {
  int x = 0, y = 0;            // anchor in the window
  std::string act[5], spr[5];  // 0 body, 1 head, 2 to 4 the headgears
  // A piece a few headgears draw once more after their own layer (3 or 4); empty for none.
  std::string extraAct[5], extraSpr[5];
  std::string imf;
  int headPalette = 0, bodyPalette = 0;
  std::string headPaletteName, bodyPaletteName;
  int action = 0, frame = 0;
  // The part of the window the picture may cover (right and bottom edges excluded); empty for the whole.
  int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;

  // The body and head layers (and the headgears when asked) of a record as the session's path rules name
  // them; the normalised hair style is written back into the record.
  void Fill(CharacterInfo& record, int sex, bool headgears);
  bool Empty() const { return act[0].empty() || spr[0].empty(); }
};

// Draws the layers into the window's surface: the head hangs from the body's attach point, the headgears
// from the head's; elapsed drives headgears that animate faster than the head; raise lifts layer 3. With
// imfOffsets the body and head also move by the view's frame-layout offsets of layers 0 and 1. A layer whose
// action has no such frame, or whose frame no picture, draws nothing.
void DrawCharPreview(UIWindow& window, const CharSlotView& view, uint32_t elapsedMs, int raiseLayer3,
                     bool imfOffsets = false);
