// Pictures of the login screens for the sample data and the tests: window backgrounds, buttons, check boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loginart {

struct Picture {
  std::string name;  // UTF-8, relative to the interface picture folder, backslashes
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, top row first; 0xFF00FF is see-through
};

// Every picture the login windows load.
std::vector<Picture> LoginPictures();
// The notice picture behind the login windows: background tiles of both sets, tape, age badge, adult
// notice and ratings (names in UTF-8 as the client spells them).
std::vector<Picture> NoticePictures();
// The pictures of the NPC, shop, trade and chat-room windows: their buttons, form backgrounds and corners.
std::vector<Picture> DealPictures();
// The pictures of the common controls: scroll bars, gauges, list corners, radio buttons, the edit frame and
// the title balloons' icons.
std::vector<Picture> ControlPictures();
// A framed picture of one colour with a caption in capitals (the buttons of the game windows).
Picture Label(const std::string& name, int w, int h, uint32_t fill, const char* caption);
// The file bytes of a picture: a 32-bit TGA (see-through pixels with alpha 0) for a ".tga" name, else a
// 24-bit BMP.
std::string Encode(const Picture& picture);

}  // namespace loginart
