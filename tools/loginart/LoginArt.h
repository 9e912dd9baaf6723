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

}  // namespace loginart
