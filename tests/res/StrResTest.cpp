// Effect animations: layers, texture names and slots, keys, versions and damaged files.
#include "MapFixture.h"
#include "MapWriter.h"
#include "gfx/Texture.h"
#include "res/StrRes.h"

#include <cstring>
#include <string>

namespace {

namespace mw = mapwriter;

// Builds small effect animations in memory, writes them as file bytes and checks what the parser
// makes of them. Clip gives the common sample: layer 0 without content and layer 1 with two
// textures and two keys. The tests change that sample or its bytes, pass it through StrTest::Parse
// and read back layers, keys and textures. Texture locks last until Reset, so the fixture resets
// the resource when a test ends.
mw::Str Clip() {
  mw::Str s;
  s.word4 = 30;
  mw::StrLayer empty;  // no textures, no keys
  mw::StrLayer flame;
  flame.textures = {"fire01", "fire02.tga"};
  mw::StrKey k0;
  mw::StrKey k1;
  k1.frame = 10;
  k1.kind = 1;
  k1.angle = 12.5f;
  k1.srcBlend = 2;
  flame.keys = {k0, k1};
  s.layers = {empty, flame};
  return s;
}

class StrTest : public BoxesFixture {
 protected:
  // Runs before the members and the base fixture go, so textures still locked by a test are
  // released while the rest of the set-up exists.
  ~StrTest() override { m_str.Reset(); }
  bool Parse(const std::string& bytes) {
    m_bytes = bytes;  // the resource points into the image
    return m_str.Parse("t.str", Bytes(m_bytes), m_bytes.size());
  }
  std::string m_bytes;
  CStrRes m_str;
};

TEST_F(StrTest, LayersNamesAndKeys) {
  ASSERT_TRUE(Parse(mw::WriteStr(Clip())));
  EXPECT_EQ(m_str.GetClipHeader().layerCount, 2);
  EXPECT_EQ(m_str.GetClipHeader().word3, 60u);
  EXPECT_EQ(m_str.GetClipHeader().word4, 30u);
  const StrLayer* empty = m_str.GetLayer(0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->textureCount, 0);
  EXPECT_EQ(empty->keyCount, 0);
  EXPECT_EQ(empty->keys, nullptr);
  // Name slots beyond the layer's count hold "1.bmp" instead of an empty text.
  for (const auto& name : empty->textureNames) EXPECT_EQ(name, "1.bmp");
  const StrLayer* flame = m_str.GetLayer(1);
  ASSERT_NE(flame, nullptr);
  EXPECT_EQ(flame->textureNames[1], "fire02.tga");
  EXPECT_EQ(flame->textureNames[2], "1.bmp");
  ASSERT_EQ(flame->keyCount, 2);
  StrKey key;
  ASSERT_TRUE(m_str.GetKey(1, 1, &key));
  EXPECT_EQ(key.frame, 10);
  EXPECT_EQ(key.kind, 1);
  EXPECT_FLOAT_EQ(key.angle, 12.5f);
  EXPECT_EQ(key.srcBlend, 2);
  EXPECT_FLOAT_EQ(key.cornerX[1], 16.0f);
  // Indices run from 0 to count - 1: key 2 of two keys, key 0 of a layer without keys and layer 2
  // of two are refused.
  EXPECT_FALSE(m_str.GetKey(1, 2, &key));
  EXPECT_FALSE(m_str.GetKey(0, 0, &key));
  EXPECT_EQ(m_str.GetLayer(2), nullptr);
}

TEST_F(StrTest, TexturesComeFromTheEffectFolderAndStayLocked) {
  ASSERT_TRUE(Parse(mw::WriteStr(Clip())));
  EXPECT_EQ(m_str.GetTexture(0, 0), &g_defaultTexture);  // not below the count 0
  EXPECT_EQ(m_str.GetTexture(1, 2), &g_defaultTexture);
  EXPECT_EQ(m_str.GetTexture(5, 0), &g_defaultTexture);
  CTexture* fire = m_str.GetTexture(1, 0);
  ASSERT_NE(fire, nullptr);
  // The name in the file has no extension, so ".bmp" is added; "fire02.tga" below keeps its own.
  EXPECT_STREQ(fire->GetName(), "effect\\fire01.bmp");
  EXPECT_EQ(m_str.GetTexture(1, 0), fire);
  EXPECT_EQ(fire->GetLockCount(), 1);
  EXPECT_STREQ(m_str.GetTexture(1, 1)->GetName(), "effect\\fire02.tga");
  m_str.Reset();
  // Reset gives up the lock but does not destroy the texture, which is why the pointer can still
  // be read here.
  EXPECT_EQ(fire->GetLockCount(), 0);
  EXPECT_EQ(m_str.GetLayer(1), nullptr);
}

TEST_F(StrTest, LoadTexturesTakesEveryPictureOfTheLayersFromTheFirstOnceUntilReset) {
  mw::Str clip = Clip();
  mw::StrLayer smoke;
  smoke.textures = {"smoke"};
  clip.layers[0].textures = {"frame"};
  clip.layers.push_back(smoke);
  ASSERT_TRUE(Parse(mw::WriteStr(clip)));
  m_str.LoadTextures(1);
  m_str.LoadTextures(1);
  // Loading began at layer 1, so the picture of layer 0 is still unloaded although its name is
  // known.
  EXPECT_EQ(m_str.GetLayer(0)->textures[0], nullptr);
  const CTexture* fire = m_str.GetLayer(1)->textures[1];
  ASSERT_NE(fire, nullptr);
  EXPECT_STREQ(fire->GetName(), "effect\\fire02.tga");
  EXPECT_EQ(fire->GetLockCount(), 1);  // one lock however often asked
  ASSERT_NE(m_str.GetLayer(2)->textures[0], nullptr);
  m_str.LoadTextures(0);  // from an earlier layer: that one too
  EXPECT_NE(m_str.GetLayer(0)->textures[0], nullptr);
  m_str.Reset();
  EXPECT_EQ(fire->GetLockCount(), 0);
  // Reset must also forget which layers were loaded. Otherwise the same start layer would count as
  // done and the new slots would stay null.
  ASSERT_TRUE(Parse(mw::WriteStr(clip)));
  m_str.LoadTextures(1);
  ASSERT_NE(m_str.GetLayer(1)->textures[0], nullptr);
}

TEST_F(StrTest, VersionAndDamagedFiles) {
  mw::Str s = Clip();
  s.version = 0x93;
  EXPECT_FALSE(Parse(mw::WriteStr(s)));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"LoadAniClip: Version is incorrect"});
  // Shorter than its header: a wrong version too, whose box has been shown (an effect launched again, a map
  // loaded again): it goes to the trace.
  EXPECT_FALSE(Parse(mw::WriteStr(s).substr(0, 12)));
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  mw::Str many;
  // One more than the 60 layers, and below one more than the 110 textures, that the limits case at
  // the end still accepts.
  many.layers.resize(61);
  mw::Str wide;
  wide.layers.resize(1);
  wide.layers[0].textures.resize(111, "x.bmp");
  const std::string good = mw::WriteStr(Clip());
  std::string hugeKeys = good;
  const int32_t huge = 0x7FFFFFFF;
  // The offset is 36 bytes of header, 4 + 4 for the empty layer's two counts, 4 for the flame
  // layer's texture count and 2 * 128 for its names: 304.
  std::memcpy(&hugeKeys[36 + 4 + 4 + 4 + 2 * 128], &huge, 4);  // the flame layer's key count
  std::string negativeLayers = good;
  const int32_t minus = -1;
  std::memcpy(&negativeLayers[16], &minus, 4);
  for (const std::string& bytes : {mw::WriteStr(many), mw::WriteStr(wide), good.substr(0, good.size() - 1),
                                   good.substr(0, 30), hugeKeys, negativeLayers}) {
    EXPECT_FALSE(Parse(bytes)) << bytes.size();
    // Nothing of a refused file may remain, even where, as with the huge key count, layer 0 could
    // be read before the fault was met.
    EXPECT_EQ(m_str.GetLayer(0), nullptr);
    EXPECT_EQ(m_str.GetClipHeader().layerCount, 0);
  }
  EXPECT_TRUE(Boxes().empty());
  mw::Str limits;
  limits.layers.resize(60);
  limits.layers[59].textures.resize(110, "x.bmp");
  EXPECT_TRUE(Parse(mw::WriteStr(limits)));
}

TEST_F(StrTest, KeysThatGoBackInTimeAndUnterminatedNamesAreCut) {
  mw::Str s;
  mw::StrLayer layer;
  mw::StrKey a, b, c, d;
  b.frame = 10;
  c.frame = 10;  // the same frame is still in order
  d.frame = 5;   // back in time: the layer ends before it
  layer.keys = {a, b, c, d};
  layer.textures = {std::string(128, 'n')};
  s.layers = {layer};
  ASSERT_TRUE(Parse(mw::WriteStr(s)));
  // The frames are 0, 10, 10 and 5, so three keys stay and index 3 no longer exists.
  EXPECT_EQ(m_str.GetLayer(0)->keyCount, 3);
  StrKey key;
  EXPECT_FALSE(m_str.GetKey(0, 3, &key));
  // A name that fills its 128 bytes without a terminator ends there.
  EXPECT_EQ(m_str.GetLayer(0)->textureNames[0], std::string(128, 'n'));
}

}  // namespace
