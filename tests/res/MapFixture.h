// Shared set-up of the map and effect resource tests: scripted boxes and file images as bytes.
#pragma once

#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class BoxesFixture : public ::testing::Test {
 protected:
  BoxesFixture() {
    m_boxes.quiet = true;
    plat::SetMessageBoxBackend(&m_boxes);
  }
  ~BoxesFixture() override { plat::SetMessageBoxBackend(nullptr); }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& b : m_boxes.shown) texts.push_back(b.text);
    m_boxes.shown.clear();
    return texts;
  }

  plat::ScriptedMessageBoxes m_boxes;
};

inline const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
