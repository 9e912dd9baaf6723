// World files: optional fields by version, objects, the quadtree boxes, light, and damaged files.
#include "ArchiveWriter.h"
#include "MapFixture.h"
#include "MapWriter.h"
#include "SampleMaps.h"
#include "app/RegistrySettings.h"
#include "effect/WeatherMgr.h"
#include "res/3dAttr.h"
#include "res/3dWorldRes.h"
#include "res/File.h"
#include "res/GndRes.h"
#include "res/ImfRes.h"
#include "res/StrRes.h"
#include "support/TempDir.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

namespace mw = mapwriter;

// Position and scale are changed on different axes, x and y, so a test that reads them back
// notices if the reader mixes up vectors or components.
mw::RswObject Model(float animSpeed) {
  mw::RswObject o;
  o.type = 1;
  o.model.name = "house";
  o.model.fileName = "town\\house.rsm";
  o.model.nodeName = "roof";
  o.model.animSpeed = animSpeed;
  o.model.position[0] = 12.5f;
  o.model.scale[1] = 2.0f;
  return o;
}

// The range of 150 and the interval of 9 differ from what the reader falls back on: a file without
// an interval gives 4, so 9 can only come from the file.
mw::RswObject Sound() {
  mw::RswObject o;
  o.type = 3;
  o.sound.name = "fountain";
  o.sound.waveName = std::string(85, 'w');  // longer than its field
  o.sound.range = 150.0f;
  o.sound.repeatInterval = 9.0f;
  return o;
}

// The values set here differ from the reader's defaults, for example water level 3.5 against 0,
// longitude 10 against 45 and first extent -300 against -500. This is how the version test tells a
// field that was read from one that was left out. Keep them different when changing either side.
// The effect goes last, so it reads correctly only if the model and sound before it were read at
// their right lengths.
mw::Rsw World(uint8_t major, uint8_t minor) {
  mw::Rsw w;
  w.major = major;
  w.minor = minor;
  w.groundName = "town.gnd";
  w.attrName = "town.gat";
  w.waterLevel = 3.5f;
  w.waterType = 2;
  w.waveHeight = 0.25f;
  w.waterAnimSpeed = 7;
  w.longitude = 10;
  w.latitude = 20;
  w.diffuse[0] = 0.5f;
  w.ambient[0] = 0.8f;
  w.ambient[2] = 0.2f;
  w.extents[0] = -300;
  w.objects = {Model(2.0f), Sound()};
  mw::RswObject effect;
  effect.type = 4;
  effect.effect.effectId = 47;
  effect.effect.params[2] = 1.5f;
  w.objects.push_back(effect);
  return w;
}

class WorldTest : public BoxesFixture {
 protected:
  // The registry settings are global and the light test turns light maps off, so the flag is set
  // both before and after each test. With it at 0 the ambient values expected elsewhere would come
  // out half as large again.
  WorldTest() { g_registry.isLightMap = 1; }
  ~WorldTest() override { g_registry.isLightMap = 1; }
  bool Parse(const mw::Rsw& w) { return Parse(mw::WriteRsw(w)); }
  bool Parse(const std::string& bytes, const std::string& name = "t.rsw") {
    return m_world.Parse(name.c_str(), Bytes(bytes), bytes.size());
  }
  // One object takes all the parses of a test, so each Parse must replace what the one before it
  // left.
  C3dWorldRes m_world;
};

TEST_F(WorldTest, OptionalHeaderFieldsByVersion) {
  // The flags say which fields a file of that version carries: water level from 1.3, attribute
  // name from 1.4, light from 1.5, extents from 1.6, water type and wave height from 1.8, water
  // animation speed from 1.9. A false flag means the default is expected although World() set
  // another value.
  struct Case {
    uint8_t major, minor;
    bool attr, water, waves, animSpeed, light, extents;
  } cases[] = {
      {0, 9, false, false, false, false, false, false}, {1, 2, false, false, false, false, false, false},
      {1, 3, false, true, false, false, false, false},  {1, 4, true, true, false, false, false, false},
      {1, 5, true, true, false, false, true, false},    {1, 6, true, true, false, false, true, true},
      {1, 8, true, true, true, false, true, true},      {1, 9, true, true, true, true, true, true},
      {2, 0, true, true, true, true, true, true},       {2, 1, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.major) << "." << int(c.minor));
    ASSERT_TRUE(Parse(World(c.major, c.minor)));
    EXPECT_EQ(m_world.GetGroundName(), "town.gnd");
    EXPECT_EQ(m_world.GetAttrName(), c.attr ? "town.gat" : "");
    const RswWater& water = m_world.GetWater();
    EXPECT_FLOAT_EQ(water.level, c.water ? 3.5f : 0.0f);
    EXPECT_EQ(water.type, c.waves ? 2 : 0);
    EXPECT_FLOAT_EQ(water.waveHeight, c.waves ? 0.25f : 1.0f);
    // World() sets neither wave speed nor pitch, so the same 2 and 50 are expected whether or not
    // the version stores them.
    EXPECT_FLOAT_EQ(water.waveSpeed, 2.0f);
    EXPECT_FLOAT_EQ(water.wavePitch, 50.0f);
    EXPECT_EQ(water.animSpeed, c.animSpeed ? 7 : 3);
    EXPECT_EQ(m_world.GetLight().longitude, c.light ? 10 : 45);
    EXPECT_FLOAT_EQ(m_world.GetLight().diffuse[0], c.light ? 0.5f : 1.0f);
    EXPECT_FLOAT_EQ(m_world.GetLight().ambient[2], c.light ? 0.2f : 0.3f);
    EXPECT_EQ(m_world.GetGroundExtents()[0], c.extents ? -300 : -500);
    // Only 2.1 brings a tree, even though World() adds no boxes of its own.
    EXPECT_EQ(m_world.GetModelTree() != nullptr, c.major == 2 && c.minor == 1);
    ASSERT_EQ(m_world.GetModels().size(), 1u);
    // The water flag serves here too, because model records gain their name and animation speed at
    // the same version, 1.3. Older records still give the file name, and a speed of 1.
    EXPECT_EQ(m_world.GetModels()[0].name, c.water ? "house" : "");
    EXPECT_EQ(m_world.GetModels()[0].fileName, "town\\house.rsm");
    EXPECT_FLOAT_EQ(m_world.GetModels()[0].animSpeed, c.water ? 2.0f : 1.0f);
    ASSERT_EQ(m_world.GetSounds().size(), 1u);
    ASSERT_EQ(m_world.GetEffects().size(), 1u);
    EXPECT_EQ(m_world.GetEffects()[0].effectId, 47);
    EXPECT_FLOAT_EQ(m_world.GetEffects()[0].params[2], 1.5f);
  }
  EXPECT_TRUE(Boxes().empty());
  for (auto [major, minor] : {std::pair{2, 2}, {3, 0}}) {
    // Each file's box once in the run: each version in a file of its own.
    const std::string name = "v" + std::to_string(major) + std::to_string(minor) + ".rsw";
    const std::string bytes = mw::WriteRsw(World(static_cast<uint8_t>(major), static_cast<uint8_t>(minor)));
    EXPECT_FALSE(Parse(bytes, name));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"C3dWorldRes :: Unsupported Version"});
    EXPECT_FALSE(Parse(bytes, name));
    EXPECT_TRUE(Boxes().empty()) << "the same file again";
  }
  std::string bad = mw::WriteRsw(World(2, 1));
  // This spoils the magic, not the version, and so leads to a different box from the one for
  // unsupported versions.
  bad[0] = 'Q';
  EXPECT_FALSE(Parse(bad));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid Format"});
}

TEST_F(WorldTest, SoundsBeforeVersionTwoHaveNoRepeatInterval) {
  ASSERT_TRUE(Parse(World(1, 9)));
  // This refers into the world's own list, which the next Parse refills, so the checks on it must
  // stay above that call.
  const RswSound& old = m_world.GetSounds()[0];
  EXPECT_EQ(old.name, "fountain");
  // The 85 letters written come back as 79 from a 1.9 file and as 80 from a 2.0 file. The range
  // still reads 150, so the overlong name doesn't spill into it.
  EXPECT_EQ(old.waveName, std::string(79, 'w'));
  EXPECT_FLOAT_EQ(old.range, 150.0f);
  EXPECT_FLOAT_EQ(old.repeatInterval, 4.0f);
  EXPECT_EQ(m_world.GetEffects().size(), 1u);  // read right after the 188 bytes
  ASSERT_TRUE(Parse(World(2, 0)));
  EXPECT_EQ(m_world.GetSounds()[0].waveName, std::string(80, 'w'));
  EXPECT_FLOAT_EQ(m_world.GetSounds()[0].repeatInterval, 9.0f);
}

TEST_F(WorldTest, ModelAnimationSpeedOutsideItsRangeBecomesOne) {
  mw::Rsw w = World(2, 0);
  // With the other objects gone, the index of a model is also the index of its speed in the list
  // below.
  w.objects.clear();
  // Both ends of the range are tried: 0 is outside and becomes 1, while 100 is still inside and
  // stays. NaN compares false with everything, so a test for "too low or too high" alone would let
  // it through.
  for (float speed : {0.0f, -1.0f, 150.0f, 100.0f, 0.5f, std::nanf("")}) w.objects.push_back(Model(speed));
  ASSERT_TRUE(Parse(w));
  const float expected[] = {1.0f, 1.0f, 1.0f, 100.0f, 0.5f, 1.0f};
  ASSERT_EQ(m_world.GetModels().size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(m_world.GetModels()[i].animSpeed, expected[i]) << i;
  EXPECT_EQ(m_world.GetModels()[0].nodeName, "roof");
  EXPECT_FLOAT_EQ(m_world.GetModels()[0].position.x, 12.5f);
  EXPECT_FLOAT_EQ(m_world.GetModels()[0].scale.y, 2.0f);
}

TEST_F(WorldTest, LightDirectionAmbientAndTheWeatherManager) {
  mw::Rsw w = World(2, 0);
  w.latitude = 0;
  w.longitude = 0;
  ASSERT_TRUE(Parse(w));
  EXPECT_NEAR(m_world.GetLight().direction.x, 0.0f, 1e-6f);
  EXPECT_NEAR(m_world.GetLight().direction.y, 1.0f, 1e-6f);
  EXPECT_NEAR(m_world.GetLight().direction.z, 0.0f, 1e-6f);
  // Parsing also writes to the global weather manager: diffuse light goes to both the factor and
  // the target, ambient light to the base colour.
  EXPECT_FLOAT_EQ(g_weatherMgr.m_lightFactor[0], 0.5f);
  EXPECT_FLOAT_EQ(g_weatherMgr.m_lightTarget[0], 0.5f);
  EXPECT_FLOAT_EQ(g_weatherMgr.m_baseColor[0], 0.8f);
  w.latitude = 90;
  ASSERT_TRUE(Parse(w));
  EXPECT_NEAR(m_world.GetLight().direction.y, 0.0f, 1e-3f);
  // Only the size of z is checked, so the test leaves open which way the light leans at latitude
  // 90.
  EXPECT_NEAR(std::fabs(m_world.GetLight().direction.z), 1.0f, 1e-3f);
  // Without light maps the ambient light is raised by half, at most to 1.
  g_registry.isLightMap = 0;
  // The raise happens while parsing, so the file has to be read again after the setting changes.
  // The first channel gives 0.8 * 1.5 = 1.2, held at 1; the second gives 0.3 * 1.5 = 0.45.
  ASSERT_TRUE(Parse(w));
  EXPECT_FLOAT_EQ(m_world.GetLight().ambient[0], 1.0f);
  EXPECT_FLOAT_EQ(m_world.GetLight().ambient[1], 0.45f);
  EXPECT_FLOAT_EQ(g_weatherMgr.m_baseColor[1], 0.45f);
}

TEST_F(WorldTest, LightChannelsOutsideZeroToOneOrNotANumberAreHeldInRange) {
  mw::Rsw w = World(2, 0);
  w.diffuse[0] = std::nanf("");
  w.diffuse[1] = -3.0f;
  w.diffuse[2] = 1e30f;
  w.ambient[0] = -std::numeric_limits<float>::infinity();
  w.ambient[1] = std::nanf("");
  w.ambient[2] = 0.25f;
  ASSERT_TRUE(Parse(w));
  const auto& light = m_world.GetLight();
  // NaN and negative values end at 0 and 1e30 at 1. The ambient 0.25 comes through unchanged
  // because the fixture leaves light maps on; without them it would be 0.375.
  EXPECT_EQ(std::vector<float>(light.diffuse, light.diffuse + 3), (std::vector<float>{0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(std::vector<float>(light.ambient, light.ambient + 3), (std::vector<float>{0.0f, 0.0f, 0.25f}));
  EXPECT_FLOAT_EQ(g_weatherMgr.m_lightFactor[0], 0.0f);
  EXPECT_FLOAT_EQ(g_weatherMgr.m_baseColor[2], 0.25f);
}

TEST_F(WorldTest, UnknownTypesSkipNothingAndLightsAreSkipped) {
  mw::Rsw w = World(2, 0);
  mw::RswObject unknown;
  unknown.type = 9;
  mw::RswObject light;
  light.type = 2;
  // The model comes last on purpose. If the reader skipped bytes after the unknown type, or the
  // wrong number for the light, it would lose its place and not find the model.
  w.objects = {unknown, light, Model(1.0f)};
  ASSERT_TRUE(Parse(w));
  EXPECT_EQ(m_world.GetModels().size(), 1u);
}

TEST_F(WorldTest, QuadtreeBoxesInPreOrder) {
  mw::Rsw w = World(2, 1);
  // A full tree of six levels has 1 + 4 + 16 + 64 + 256 + 1024 = 1365 nodes. All twelve floats of
  // a box hold its number in the file, so any single component of a node tells which box it was
  // given.
  for (size_t n = 0; n < 1365; ++n) {
    std::array<float, 12> box{};
    box.fill(static_cast<float>(n));
    w.treeBoxes.push_back(box);
  }
  ASSERT_TRUE(Parse(w));
  const CModelTree* root = m_world.GetModelTree();
  ASSERT_NE(root, nullptr);
  EXPECT_FLOAT_EQ(root->m_max.x, 0.0f);
  // Pre-order: the first child follows the root, and its first child
  // follows it; the second child of the root comes after the first's
  // whole subtree of 1 + 4 + 16 + 64 + 256 nodes.
  EXPECT_FLOAT_EQ(root->GetChild(0)->m_centre.z, 1.0f);
  EXPECT_FLOAT_EQ(root->GetChild(0)->GetChild(0)->m_min.y, 2.0f);
  // The root is box 0 and its first child's subtree takes 341 boxes, 1 to 341, so the second child
  // gets 342.
  EXPECT_FLOAT_EQ(root->GetChild(1)->m_halfSize.x, 342.0f);
  EXPECT_EQ(root->GetChild(1)->GetParent(), root);
  const CModelTree* leaf = root;
  // Taking the last child five times leads to the last node in pre-order, box 1364, on the lowest
  // level, where nodes have no children.
  for (int d = 0; d < 5; ++d) leaf = leaf->GetChild(3);
  EXPECT_FLOAT_EQ(leaf->m_centre.x, 1364.0f);
  EXPECT_EQ(leaf->GetChild(0), nullptr);
}

TEST_F(WorldTest, DamagedFilesFailAndKeepNoRecords) {
  const std::string good = mw::WriteRsw(World(2, 1));
  // A good file goes first so that there are models, sounds and a tree to lose when the next parse
  // fails.
  ASSERT_TRUE(Parse(good));
  std::string hugeCount = mw::WriteRsw(World(2, 0));
  // The parts ahead of the object count in a 2.0 file add up to 242 bytes. The header's length
  // depends on the version, so this sum doesn't hold for an older one.
  const size_t countAt = 6 + 160 + 4 + 16 + 4 + 8 + 24 + 4 + 16;
  const int32_t huge = 0x7FFFFFFF;
  std::memcpy(&hugeCount[countAt], &huge, 4);
  // The first cut ends inside the header. The next two come after the objects, one byte short and
  // without the whole tree (1365 boxes * 12 floats * 4 bytes = 65520), so records already read
  // must be dropped again. The last file claims 2147483647 objects in a few hundred bytes or so.
  for (const std::string& bytes : {good.substr(0, 100), good.substr(0, good.size() - 1),
                                   good.substr(0, good.size() - 65520), hugeCount}) {
    EXPECT_FALSE(Parse(bytes)) << bytes.size();
    EXPECT_TRUE(m_world.GetModels().empty());
    EXPECT_TRUE(m_world.GetSounds().empty());
    EXPECT_EQ(m_world.GetModelTree(), nullptr);
  }
  // Parse itself stays silent about short files; the box for them comes from the resource manager.
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace

namespace {

// The sample town's files in a data folder, loaded by name through the manager.
class MapThroughManagerTest : public BoxesFixture {
 protected:
  MapThroughManagerTest() : m_chdir(m_dir.Path()) {
    const mw::MapSet town = mw::MakeTownMap("town");
    m_dir.Write("data/town.rsw", mw::WriteRsw(town.rsw));
    m_dir.Write("data/town.gnd", mw::WriteGnd(town.gnd));
    m_dir.Write("data/town.gat", mw::WriteGat(town.gat));
    mw::Imf imf;
    imf.layers = {{{{0, 0, 0}}}};
    m_dir.Write("data/imf/hero.imf", mw::WriteImf(imf));
    mw::Str str;
    str.layers.resize(1);
    m_dir.Write("data/texture/effect/torch.str", mw::WriteStr(str));
  }
  // The manager is a singleton, so its cache would otherwise carry this test's resources into the
  // next one.
  ~MapThroughManagerTest() override { m_mgr.UnloadAll(); }

  // The order of these members matters: the folder must exist before the working directory moves
  // into it, and the move is undone before the folder is destroyed.
  TempDir m_dir;
  ScopedChdir m_chdir;
  CResMgr& m_mgr = CResMgr::GetInstance();
};

TEST_F(MapThroughManagerTest, EveryKindLoadsByNameInItsFixedPlace) {
  // The mixed case is deliberate: the file on disk and the name the resource reports are both in
  // lower case.
  auto* world = dynamic_cast<C3dWorldRes*>(m_mgr.Get("Town.RSW"));
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->GetTypeIndex(), 16);
  EXPECT_STREQ(world->GetName(), "town.rsw");
  auto* ground = dynamic_cast<CGndRes*>(m_mgr.Get(world->GetGroundName().c_str()));
  auto* attr = dynamic_cast<C3dAttr*>(m_mgr.Get(world->GetAttrName().c_str()));
  auto* imf = dynamic_cast<CImfRes*>(m_mgr.Get("hero.imf"));
  auto* str = dynamic_cast<CStrRes*>(m_mgr.Get("torch.str"));
  ASSERT_TRUE(ground && attr && imf && str);
  EXPECT_EQ(attr->GetTypeIndex(), 2);
  EXPECT_EQ(str->GetTypeIndex(), 7);
  EXPECT_EQ(ground->GetTypeIndex(), 8);
  EXPECT_EQ(imf->GetTypeIndex(), 9);
  // A bare name is enough to ask for the file, but the resource's own name includes the fixed
  // folder, with backslashes.
  EXPECT_STREQ(imf->GetName(), "imf\\hero.imf");
  EXPECT_STREQ(str->GetName(), "texture\\effect\\torch.str");
  // One ground cell spans two attribute cells along x.
  EXPECT_EQ(ground->m_width * 2, attr->m_width);
  EXPECT_GT(ground->m_lightmapCount, 0);
  EXPECT_FALSE(world->GetModels().empty());
  EXPECT_EQ(world->GetSounds().size(), 1u);
  EXPECT_EQ(world->GetEffects().size(), 1u);
  EXPECT_GT(world->GetWater().level, 0.0f);
  EXPECT_EQ(m_mgr.Get("town.gnd"), ground);  // cached
  EXPECT_TRUE(Boxes().empty());

  // The game mode's exit: unlocked maps go, a locked ground stays.
  ground->Lock();
  // After this loop the world and attribute pointers must not be used again; only the locked
  // ground is still good.
  for (const char* ext : {"gnd", "rsw", "gat"}) m_mgr.UnloadType(ext);
  EXPECT_TRUE(m_mgr.Exists("town.gnd"));
  EXPECT_EQ(m_mgr.Get("town.gnd"), ground);
  ground->Unlock();
  m_mgr.UnloadType("gnd");
  // Asking by the full name gives the same object as the bare name did above, so both forms reach
  // one cache entry.
  EXPECT_EQ(m_mgr.Get("imf\\hero.imf"), imf);  // other kinds untouched
}

TEST_F(MapThroughManagerTest, MapsLoadFromAnArchive) {
  const mw::MapSet town = mw::MakeTownMap("packed");
  kbf::ArchiveWriter writer;
  // The fixture writes no loose files named "packed", so these can only be found in the archive.
  // The ground and attribute files also use two different scramble modes, which must be undone
  // before parsing.
  writer.Add("data\\packed.rsw", mw::WriteRsw(town.rsw));
  writer.Add("data\\packed.gnd", mw::WriteGnd(town.gnd), true, kbf::Scramble::Mixed);
  writer.Add("data\\packed.gat", mw::WriteGat(town.gat), true, kbf::Scramble::Header);
  ASSERT_TRUE(writer.WriteFile(m_dir.Path() + "/maps.kbf"));
  ASSERT_TRUE(g_fileMgr.AddArchive("maps.kbf"));
  auto* world = dynamic_cast<C3dWorldRes*>(m_mgr.Get("packed.rsw"));
  ASSERT_NE(world, nullptr);
  auto* ground = dynamic_cast<CGndRes*>(m_mgr.Get(world->GetGroundName().c_str()));
  auto* attr = dynamic_cast<C3dAttr*>(m_mgr.Get(world->GetAttrName().c_str()));
  ASSERT_TRUE(ground && attr);
  EXPECT_EQ(ground->m_lightmapCount, static_cast<int32_t>(town.gnd.lightmaps.size()));
  EXPECT_EQ(attr->m_width, town.gat.width);
  // The world's origin is the first corner of the cell half-way along both axes, with index w/2 +
  // w * w/2 = w/2 * (w + 1). For a width of 2 that is cell 3, or (1, 1). This relies on a square
  // grid with an even width.
  EXPECT_FLOAT_EQ(
      attr->GetHeight(0.0f, 0.0f),
      town.gat.cells[static_cast<size_t>(town.gat.width / 2) * static_cast<size_t>(town.gat.width + 1)].h[0]);
  // The file manager is global, so the archive must be taken out before the folder that holds it
  // goes away.
  g_fileMgr.RemoveAllArchives();
}

TEST_F(MapThroughManagerTest, ADamagedFileFailsWithOneReport) {
  const std::string ground = m_dir.Read("data/town.gnd");
  m_dir.Write("data/broken.gnd", ground.substr(0, ground.size() / 2));
  // The magic and version 1.2 are accepted, so the failure comes from the sizes: width and height
  // are both 0x7F7F7F7F, whose product is far beyond 32 bits, and no cells follow.
  m_dir.Write("data/broken.gat", std::string("VXAT\x01\x02", 6) + std::string(8, '\x7F'));
  m_dir.Write("data/texture/effect/broken.str", std::string(40, '\0'));
  EXPECT_EQ(m_mgr.Get("broken.gnd"), nullptr);
  // The manager uses the "Can't find" text for a file that exists but fails to parse as well.
  // Boxes() hands over only what was shown since its last call, so each check covers the one Get
  // above it.
  EXPECT_EQ(Boxes(), std::vector<std::string>{"ResourceError : Can't find file broken.gnd\n"});
  EXPECT_EQ(m_mgr.Get("broken.gat"), nullptr);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"ResourceError : Can't find file broken.gat\n"});
  // The effect reader names its own fault first, as the format asks.
  EXPECT_EQ(m_mgr.Get("broken.str"), nullptr);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"LoadAniClip: Version is incorrect",
                                               "ResourceError : Can't find file broken.str\n"}));
}

}  // namespace
