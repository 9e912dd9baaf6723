// A data folder as the working folder, headless boxes and full-size sprites, for the sprite readers' tests.
#pragma once

#include "platform/MessageBox.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

// Runs each sprite test in a temporary working folder, with message boxes recorded and the shared
// resource manager emptied afterwards. A test writes a file with Put and loads it by name with
// Get, which yields null for another resource type. Shown then searches the recorded box texts.
template <class Res>
class SpriteFixture : public ::testing::Test {
 protected:
  SpriteFixture() : m_chdir(m_dir.Path()) {
    m_boxes.quiet = true;
    plat::SetMessageBoxBackend(&m_boxes);
  }
  ~SpriteFixture() override {
    plat::SetMessageBoxBackend(nullptr);
    SetSpriteSizeMode(2);
    CResMgr::GetInstance().UnloadAll();
  }
  void Put(const std::string& name, const std::string& bytes) { m_dir.Write("data/sprite/" + name, bytes); }
  Res* Get(const std::string& name) { return dynamic_cast<Res*>(CResMgr::GetInstance().Get(name.c_str())); }
  bool Shown(const std::string& text) const {
    for (const auto& b : m_boxes.shown)
      if (b.text.find(text) != std::string::npos) return true;
    return false;
  }

  // Declared before m_chdir, whose constructor needs its path, and so destroyed after it.
  TempDir m_dir;
  ScopedChdir m_chdir;
  plat::ScriptedMessageBoxes m_boxes;
};
