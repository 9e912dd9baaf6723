// Sample character sprites for the login windows: a body and a head in eight directions, hair palettes and
// a frame layout, for the sample data and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loginart {

// Colours the sprites are drawn in, 0xRRGGBB; a test finds them in the drawn slots.
constexpr uint32_t kTunicColor = 0x3060C0;
constexpr uint32_t kSkinColor = 0xF0C8A0;
constexpr uint32_t kHairColor = 0x603010;
// The hair colour of palette number n (1 to 8).
uint32_t HairPaletteColor(int number);

// The body: a 20 x 44 figure standing on its anchor, the neck attach point 40 pixels above it.
std::string BodySpr();
std::string BodyAct();
// The head of a hair style (its hair band has a few pixels per style, so styles differ): 18 x 18, hung by
// its chin from the body's neck. Its motions keep the head in clip 1, as the login windows read it.
std::string HeadSpr(int hairStyle);
std::string HeadAct();
// The head's palette with the hair colour of palette number n.
std::string HairPalette(int number);
// A frame layout that moves the body by (bodyX, bodyY) and the head by (headX, headY) in every action.
std::string FrameLayout(int bodyX, int bodyY, int headX, int headY);

struct ArtFile {
  std::string path;  // below the data folder, backslashes, UTF-8
  std::string bytes;
};
// Every file that draws the characters of the jobs given, both sexes, hair styles 0 to 27 and hair palettes
// 1 to 8, at the names the client's sprite path rules give them.
std::vector<ArtFile> CharacterFiles(const std::vector<int>& jobs);

}  // namespace loginart
