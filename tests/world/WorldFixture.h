// Shared set-up of the world tests: a hidden GL window with the renderer, and the sample town's files in a
// data folder.
#pragma once

#include "../gfx/GfxFixture.h"
#include "../gfx/ImageWriters.h"
#include "MapWriter.h"
#include "ModelWriter.h"
#include "SampleMaps.h"
#include "res/Res.h"
#include "support/TempDir.h"

#include <string>

namespace mw = mapwriter;

// A box-like model: one flat quad of the given half size, textured with one image.
inline std::string QuadModel(float half, const std::string& texture) {
  modelwriter::Rsm model;
  model.textures = {texture};
  model.mainNode = "quad";
  model.nodes = {modelwriter::MakeQuadNode("quad", "", half, 0)};
  return modelwriter::WriteRsm(model);
}

class WorldFixture : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
    m_town = mw::MakeTownMap("town");
    WriteMap("town", m_town);
    for (const char* name : {"house", "tree", "fountain"})
      m_dir.Write(std::string("data/model/town/") + name + ".rsm", QuadModel(8.0f, "town\\wall.bmp"));
    m_dir.Write("data/texture/town/wall.bmp", imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0x00FF00)));
    for (const char* name : {"grass", "stone", "sand"})
      m_dir.Write(std::string("data/texture/sample/") + name + ".bmp",
                  imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0xC0C0C0)));
  }
  void TearDown() override {
    CResMgr::GetInstance().UnloadAll();
    m_chdir.reset();
    GfxTest::TearDown();
  }
  void WriteMap(const std::string& name, const mw::MapSet& map) {
    m_dir.Write("data/" + name + ".rsw", mw::WriteRsw(map.rsw));
    m_dir.Write("data/" + name + ".gnd", mw::WriteGnd(map.gnd));
    m_dir.Write("data/" + name + ".gat", mw::WriteGat(map.gat));
  }

  TempDir m_dir;
  std::unique_ptr<ScopedChdir> m_chdir;
  mw::MapSet m_town;
};
