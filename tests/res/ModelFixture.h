// A data folder as the working folder and headless boxes, for the model readers' tests.
#pragma once

#include "gfx/ImageWriters.h"
#include "gfx/Texture.h"
#include "platform/MessageBox.h"
#include "res/Res.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

class ModelFixture : public ::testing::Test {
 protected:
  ModelFixture() : m_chdir(m_dir.Path()) {
    m_boxes.quiet = true;
    plat::SetMessageBoxBackend(&m_boxes);
    // The textures the sample models name, so no missing image is reported.
    for (const char* name : {"a.bmp", "b.bmp", "wall.bmp", "roof.bmp"})
      Put(std::string("texture/") + name, imgtest::Bmp24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}));
  }
  ~ModelFixture() override {
    CResMgr::GetInstance().UnloadAll();
    g_textureMgr.ReleaseAll();
    plat::SetMessageBoxBackend(nullptr);
  }
  // Writes a file below "data/" (relative name with slashes).
  void Put(const std::string& name, const std::string& bytes) { m_dir.Write("data/" + name, bytes); }
  template <class Res>
  Res* Get(const std::string& name) {
    return dynamic_cast<Res*>(CResMgr::GetInstance().Get(name.c_str()));
  }
  bool Shown(const std::string& text) const {
    for (const auto& b : m_boxes.shown)
      if (b.text.find(text) != std::string::npos) return true;
    return false;
  }
  size_t BoxCount() const { return m_boxes.shown.size(); }

  TempDir m_dir;
  ScopedChdir m_chdir;
  plat::ScriptedMessageBoxes m_boxes;
};
