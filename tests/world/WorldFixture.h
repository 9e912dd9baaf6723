// Shared set-up of the world tests: a hidden GL window with the renderer, and the sample town's files in a
// data folder.
#pragma once

#include "../gfx/GfxFixture.h"
#include "../gfx/ImageWriters.h"
#include "MapWriter.h"
#include "ModelWriter.h"
#include "SampleMaps.h"
#include "SpriteWriter.h"
#include "platform/CodePage.h"
#include "res/Res.h"
#include "session/Session.h"
#include "support/TempDir.h"

#include <algorithm>
#include <string>

namespace mw = mapwriter;

// A box-like model: one flat quad of the given half size, textured with one image.
inline std::string QuadModel(float half, const std::string& texture) {
  modelwriter::Rsm model;
  model.textures = {texture};
  model.mainNode = "quad";
  model.nodes = {modelwriter::MakeQuadNode("quad", "", half, 0)};
  for (auto& face : model.nodes[0].faces) face.unused = 1;  // two-sided, seen from either side
  return modelwriter::WriteRsm(model);
}

class WorldFixture : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
    m_town = mw::MakeTownMap("town");
    WriteMap("town", m_town);
    // Every model the town places, whatever the sample generator puts there.
    for (const auto& object : m_town.rsw.objects) {
      if (object.type != 1) continue;
      std::string file = object.model.fileName;
      std::replace(file.begin(), file.end(), '\\', '/');
      m_dir.Write("data/model/" + file, QuadModel(8.0f, "town\\wall.bmp"));
    }
    m_dir.Write("data/texture/town/wall.bmp", imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0x00FF00)));
    for (const char* name : {"grass", "stone", "sand"})
      m_dir.Write(std::string("data/texture/sample/") + name + ".bmp",
                  imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0xC0C0C0)));
    // The ground texture of FlatMap, which the world tests' maps use too.
    m_dir.Write("data/texture/flat/ground.bmp", imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0xC08040)));
    // The program has its name tables from the start, so the local player each map makes puts on the look
    // the session gives it: its body and head are there.
    g_session.BuildNameTables();
    WritePlayerLook();
  }
  // The local player's body and head sprites, as the session names them now.
  void WritePlayerLook() {
    spritewriter::Act act;
    act.actions.resize(8, {{spritewriter::Motion{}}, 4.0f});
    spritewriter::Sprite spr;
    spr.palImages = {{2, 2, std::vector<uint8_t>(4, 1)}};
    const int32_t job = g_session.GetSpriteJob(), sex = g_session.GetSex();
    int32_t hair = g_session.m_hairStyle;
    char path[CSession::kLookPathSize];
    auto write = [&](const char* name, const std::string& bytes) {
      std::string file = "data/sprite/" + plat::ToUtf8(name, 949);
      std::replace(file.begin(), file.end(), '\\', '/');
      m_dir.Write(file, bytes);
    };
    write(g_session.GetBodyActPath(job, sex, path, sizeof path), spritewriter::WriteAct(act));
    write(g_session.GetBodySprPath(job, sex, path, sizeof path), spritewriter::WriteSpr(spr));
    write(g_session.GetHeadActPath(job, hair, sex, path, sizeof path), spritewriter::WriteAct(act));
    write(g_session.GetHeadSprPath(job, hair, sex, path, sizeof path), spritewriter::WriteSpr(spr));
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

// A flat square map of n x n ground cells at height 0, one texture, every
// top lit by one light map of the given shadow and colour, lit so that the
// vertex colour is the surface colour (ambient and diffuse 1, which the weather light takes over).
inline mw::MapSet FlatMap(const std::string& name, int n, uint8_t shadow, uint32_t rgb) {
  mw::MapSet set;
  set.gnd.width = set.gnd.height = n;
  set.gnd.textures = {"flat\\ground.bmp"};
  mw::Lightmap lm{};
  for (int p = 0; p < 64; ++p) {
    lm[static_cast<size_t>(p)] = shadow;
    lm[static_cast<size_t>(64 + 3 * p)] = static_cast<uint8_t>(rgb >> 16);
    lm[static_cast<size_t>(65 + 3 * p)] = static_cast<uint8_t>(rgb >> 8);
    lm[static_cast<size_t>(66 + 3 * p)] = static_cast<uint8_t>(rgb);
  }
  set.gnd.lightmaps = {lm};
  set.gnd.surfaces = {mw::GndSurface{}};
  set.gnd.cells.resize(static_cast<size_t>(n) * n);
  for (auto& c : set.gnd.cells) c.top = 0;
  set.gat.width = set.gat.height = n * 2;
  set.gat.cells.resize(static_cast<size_t>(n) * n * 4);
  set.rsw.groundName = name + ".gnd";
  set.rsw.attrName = name + ".gat";
  set.rsw.waterLevel = 100.0f;  // below the ground: no water
  set.rsw.waveHeight = 0.0f;
  for (int k = 0; k < 3; ++k) set.rsw.diffuse[k] = 1.0f, set.rsw.ambient[k] = 1.0f;
  set.rsw.extents[0] = set.rsw.extents[2] = -n * 5;
  set.rsw.extents[1] = set.rsw.extents[3] = n * 5;
  set.rsw.major = 2;
  set.rsw.minor = 0;  // no stored tree: the bounds are computed
  return set;
}

inline mw::RswObject PlacedModel(const std::string& name, const std::string& file, float x, float y,
                                 float z) {
  mw::RswObject o;
  o.type = 1;
  o.model.name = name;
  o.model.fileName = file;
  o.model.position[0] = x, o.model.position[1] = y, o.model.position[2] = z;
  return o;
}

// Looks straight down (along +y) from 100 units above the origin; screen
// right is +x, screen up is +z.
inline C3dMatrix TopView(float height = 100.0f) {
  C3dMatrix m{};
  m.m11 = 1.0f;
  m.m32 = -1.0f;
  m.m23 = 1.0f;
  m.m43 = height;
  return m;
}
