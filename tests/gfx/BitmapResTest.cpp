// Image decoding (BMP, tagged BMP, TGA, JPEG), emblems and damaged files.
#include "ImageWriters.h"
#include "app/ErrorMsg.h"
#include "platform/MessageBox.h"
#include "res/BitmapRes.h"
#include "res/EmblemRes.h"
#include "res/Res.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace imgtest;

// Feeds image bytes built in memory to the decoders and checks the pixels, the alpha flag and the
// reported errors. Decode passes a name with the bytes, and the name's extension selects the
// format. Colours read back as alpha, red, green, blue from the top byte down. SetUp routes
// message boxes to a recorder, so tests can read the text of a refusal, and TearDown detaches it
// before the fixture goes away. The last tests reach the same decoding through the emblem class
// and the resource manager.
class Images : public ::testing::Test {
 protected:
  void SetUp() override {
    boxes.quiet = true;
    plat::SetMessageBoxBackend(&boxes);
  }
  void TearDown() override { plat::SetMessageBoxBackend(nullptr); }
  bool Decode(const char* name, const std::string& bytes) {
    return bmp.LoadFromBuffer(name, reinterpret_cast<const uint8_t*>(bytes.data()),
                              static_cast<uint32_t>(bytes.size()));
  }
  plat::ScriptedMessageBoxes boxes;
  CBitmapRes bmp;
};

TEST_F(Images, Bmp24ReadsPaddedRowsBottomUp) {
  std::vector<uint32_t> px(5 * 2);
  // Pixel i is 0x010203 times i + 1, up to 0x0A141E for the last, so each pixel and each channel
  // differs and a swapped row, column or channel would show.
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0x010203u * static_cast<uint32_t>(i + 1);
  std::string file = Bmp24(5, 2, px);
  // Five pixels take 15 bytes, padded to 16 because BMP rows end on a 4-byte boundary; 54 is the
  // 14-byte file header plus the 40-byte info header.
  ASSERT_EQ(file.size(), 54u + 16 * 2);  // rows of 16 bytes
  ASSERT_TRUE(Decode("a.BMP", file));
  EXPECT_EQ(bmp.GetWidth(), 5);
  EXPECT_FALSE(bmp.HasAlpha());
  EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF000000u | px[0]);
  EXPECT_EQ(bmp.GetPixel(4, 1), 0xFF000000u | px[9]);
  // Columns just outside either edge read as one fixed value with alpha 0.
  EXPECT_EQ(bmp.GetPixel(-1, 0), 0x00FF0000u);
  EXPECT_EQ(bmp.GetPixel(5, 0), 0x00FF0000u);
}

TEST_F(Images, Bmp8PaletteCountZeroMeansAll) {
  std::vector<uint32_t> pal(256, 0);
  // The coloured entry sits high in the table, so treating the stored count of 0 as an empty
  // palette would give black instead of this colour.
  pal[200] = 0x00336699;
  ASSERT_TRUE(Decode("p.bmp", Bmp8(2, 1, pal, 0, {200, 0})));
  EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF336699u);
  // An index past a short palette reads the palette's empty (black) entries,
  // as other programs show such a picture.
  ASSERT_TRUE(Decode("p.bmp", Bmp8(3, 1, {0x112233, 0x445566}, 2, {1, 7, 255})));
  EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF445566u);
  EXPECT_EQ(bmp.GetPixel(1, 0), 0xFF000000u);
  EXPECT_EQ(bmp.GetPixel(2, 0), 0xFF000000u);
}

TEST_F(Images, TaggedBmpLayoutsDecode) {
  // 24-bit: 2 x 1, planes (blue, green) per pixel then red per pixel.
  std::string t(reinterpret_cast<const char*>(kTaggedBmpTag), 12);
  t.resize(17, '\0');
  // The size word holds the width in its high half and the height in its low half, XORed with the
  // mask.
  Put32(t, 12, (2u << 16 | 1u) ^ kTaggedBmpSizeMask);
  t[16] = 0;
  // Pixel 0 takes blue 0x10 and green 0x20 from the first plane and red 0x50 from the second,
  // giving 0xFF502010.
  t += std::string("\x10\x20\x30\x40", 4) + std::string("\x50\x60", 2);
  ASSERT_TRUE(Decode("t.bmp", t));
  EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF502010u);
  EXPECT_EQ(bmp.GetPixel(1, 0), 0xFF604030u);
  // 8-bit with two palette entries; index 9 reads an empty entry.
  std::string p(reinterpret_cast<const char*>(kTaggedBmpTag), 12);
  // The palette form has one more header byte than the 24-bit form: byte 16 selects the layout and
  // byte 17 gives the number of palette entries.
  p.resize(18, '\0');
  Put32(p, 12, (2u << 16 | 1u) ^ kTaggedBmpSizeMask);
  p[16] = 1;
  p[17] = 2;
  // Blue and green pairs come first, then the reds, each followed by a zero byte, then the
  // indices. Index 1 therefore picks blue 0x30, green 0x40 and red 0x60.
  p += std::string("\x10\x20\x30\x40", 4) + std::string("\x50\x00\x60\x00", 4) +
       std::string("\x01\x09\x00\x00", 4);
  ASSERT_TRUE(Decode("t.bmp", p));
  EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF604030u);
  EXPECT_EQ(bmp.GetPixel(1, 0), 0xFF000000u);
  t[16] = 5;
  EXPECT_FALSE(Decode("t.bmp", t));
  EXPECT_EQ(boxes.shown.back().text, "Only 16M or 8bit color format supported");
}

TEST_F(Images, TgaKeepsAlphaAndExpandsRuns) {
  ASSERT_TRUE(Decode("a.tga", Tga(1, 2, 32, {0x80112233, 0x40445566})));
  EXPECT_TRUE(bmp.HasAlpha());
  EXPECT_EQ(bmp.GetPixel(0, 0), 0x80112233u);
  EXPECT_EQ(bmp.GetPixel(0, 1), 0x40445566u);
  ASSERT_TRUE(Decode("a.tga", Tga(1, 1, 24, {0x00112233})));
  EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF112233u);
  // 0x83: one pixel repeated four times; a raw packet of one more.
  ASSERT_TRUE(Decode("r.tga", TgaRle(5, 1, 24, std::string("\x83\x01\x02\x03\x00\x04\x05\x06", 8))));
  // The run covers x = 0 to 3, so this is its last pixel and the next one comes from the raw
  // packet. The stored byte order is blue, green, red.
  EXPECT_EQ(bmp.GetPixel(3, 0), 0xFF030201u);
  EXPECT_EQ(bmp.GetPixel(4, 0), 0xFF060504u);
}

TEST_F(Images, JpegMagentaBecomesTransparentKey) {
  ASSERT_TRUE(Decode("k.jpg", Jpeg(8, 8, 0xFF00FF)));
  // Pure magenta becomes a dark gray with alpha 0, so the key colour itself does not remain in the
  // picture.
  EXPECT_EQ(bmp.GetPixel(3, 3), 0x000A0A0Au);
  ASSERT_TRUE(Decode("k.jpg", Jpeg(8, 8, 0x2080C0)));
  EXPECT_EQ(bmp.GetPixel(3, 3) >> 24, 0xFFu);
  // JPEG is lossy, so the green channel is only compared to within 3.
  EXPECT_NEAR(static_cast<int>((bmp.GetPixel(3, 3) >> 8) & 255), 0x80, 3);
}

// Pictures are named by the server's item ids: a picture of a depth not read has its box once in the run
// however often it is loaded, and a session of play shows only a few such boxes however many pictures have
// it.
TEST_F(Images, PicturesOfADepthNotReadShowAFewBoxesASession) {
  std::string sixteen = Bmp24(2, 2, std::vector<uint32_t>(4, 0x123456));
  // Offset 28 of a BMP is its bit count; the rest of the file stays a valid 24-bit picture.
  sixteen[28] = 16;
  StartErrorMsgSession();
  for (int load = 0; load < 10; ++load) EXPECT_FALSE(Decode("item_1.bmp", sixteen));
  EXPECT_EQ(boxes.shown.size(), 1u);
  for (int id = 2; id < 200; ++id)
    EXPECT_FALSE(Decode(("item_" + std::to_string(id) + ".bmp").c_str(), sixteen));
  // The total includes the box already shown for item_1, so the 198 further names share what is
  // left of the session's limit.
  EXPECT_EQ(boxes.shown.size(), static_cast<size_t>(kFewBoxesPerSession));
  StartErrorMsgSession();
  for (int id = 2; id < 200; ++id) Decode(("item_" + std::to_string(id) + ".bmp").c_str(), sixteen);
  EXPECT_EQ(boxes.shown.size(), static_cast<size_t>(2 * kFewBoxesPerSession))
      << "a few more in the next session";
}

TEST_F(Images, UnsupportedExtensionIsReported) {
  EXPECT_FALSE(Decode("x.png", "abc"));
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.shown.back().text, "Unsupport fileformat!");
}

TEST_F(Images, DamagedFilesAreRefused) {
  std::string bmp24 = Bmp24(4, 4, std::vector<uint32_t>(16, 0x123456));
  std::string huge = bmp24;
  // Offsets 18 and 22 hold width and height. Each is 2^30 here, so their product would wrap to 0
  // in 32 bits and pass for a small picture.
  Put32(huge, 18, 0x40000000u);
  Put32(huge, 22, 0x40000000u);
  std::string negative = bmp24;
  // A negative height marks a BMP stored top row first, a form this decoder refuses.
  Put32(negative, 22, static_cast<uint32_t>(-4));
  std::string compressed = bmp24;
  Put32(compressed, 30, 1);
  std::string farOffset = bmp24;
  // The pixel data offset is so large that adding the 48 bytes of rows to it in 32 bits would wrap
  // round to 0x20, which lies inside the file.
  Put32(farOffset, 10, 0xFFFFFFF0u);
  std::string tgaShort = Tga(4, 4, 32, std::vector<uint32_t>(16, 1));
  tgaShort.resize(tgaShort.size() - 1);
  std::string tgaHuge = TgaRle(65535, 65535, 24, std::string("\xFF\x01\x02\x03", 4));
  // The picture needs 16 pixels, but 0x87 is a single run of 8 and no packet follows.
  std::string tgaRunShort = TgaRle(8, 2, 24, std::string("\x87\x01\x02\x03", 4));
  std::string tgaMap = Tga(1, 1, 24, {0});
  tgaMap[1] = 1;
  std::string jpg = Jpeg(16, 16, 0x808080);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"trunc.bmp", bmp24.substr(0, 60)},
      {"huge.bmp", huge},
      {"neg.bmp", negative},
      {"rle.bmp", compressed},
      {"off.bmp", farOffset},
      {"empty.bmp", ""},
      {"short.tga", tgaShort},
      {"huge.tga", tgaHuge},
      {"run.tga", tgaRunShort},
      {"map.tga", tgaMap},
      {"cut.jpg", jpg.substr(0, jpg.size() / 2)},
      {"junk.jpg", "\xFF\xD8\xFF\xE0 not a jpeg at all"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Decode(c.name, c.bytes)) << c.name;
    // A refused file must leave an empty bitmap, not one with a size but missing pixels.
    EXPECT_EQ(bmp.GetWidth(), 0) << c.name;
  }
}

TEST_F(Images, GrayCopyKeepsKeyAndClamps) {
  bmp.Create(3, 1);
  bmp.GetPixels()[0] = 0xFFFF00FF;
  bmp.GetPixels()[1] = 0x80101010;
  bmp.GetPixels()[2] = 0xFFF0F0F0;
  ASSERT_TRUE(bmp.BuildGrayCopy(100, 200));
  // The gray copy is built once: a second call returns false, and the values checked next are
  // still in place. The key pixel is copied as it is, and the others keep their alpha.
  EXPECT_FALSE(bmp.BuildGrayCopy(100, 200));
  EXPECT_EQ(bmp.GetGrayPixels()[0], 0xFFFF00FFu);
  EXPECT_EQ(bmp.GetGrayPixels()[1], 0x80646464u);
  EXPECT_EQ(bmp.GetGrayPixels()[2], 0xFFFFFFFFu);
}

TEST_F(Images, EmblemsAreCutOrBecomeWhite) {
  CEmblemRes e;
  std::string big = Bmp24(32, 32, std::vector<uint32_t>(32 * 32, 0x102030));
  std::string packed = Zlib(big);
  e.LoadFromFileImage(reinterpret_cast<const uint8_t*>(packed.data()), static_cast<uint32_t>(packed.size()));
  EXPECT_EQ(e.GetBitmap().GetWidth(), 24);
  EXPECT_EQ(e.GetBitmap().GetHeight(), 24);
  EXPECT_EQ(e.GetBitmap().GetPixel(23, 23), 0xFF102030u);
  const std::string junk = "definitely not zlib";
  e.LoadFromFileImage(reinterpret_cast<const uint8_t*>(junk.data()), static_cast<uint32_t>(junk.size()));
  // Data that cannot be unpacked still yields a full 24 x 24 emblem, all white, so the caller has
  // a bitmap to draw.
  EXPECT_EQ(e.GetBitmap().GetWidth(), 24);
  EXPECT_EQ(e.GetBitmap().GetPixel(0, 0), 0xFFFFFFFFu);
  // Inflating to the whole buffer or beyond is refused.
  std::string tooBig = Zlib(std::string(9000, 'B'));
  e.LoadFromFileImage(reinterpret_cast<const uint8_t*>(tooBig.data()), static_cast<uint32_t>(tooBig.size()));
  EXPECT_EQ(e.GetBitmap().GetPixel(5, 5), 0xFFFFFFFFu);
}

TEST_F(Images, ResourceManagerReportsDamagedImage) {
  TempDir dir;
  dir.Write("data/texture/bad.bmp", "BM broken");
  dir.Write("data/texture/good.tga", Tga(1, 1, 32, {0x7F010203}));
  // The files are asked for by bare name and found under data/texture relative to the current
  // directory, so the change of directory must come before the first Get.
  ScopedChdir cd(dir.Path());
  CBitmapRes* good = dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get("good.tga"));
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->GetPixel(0, 0), 0x7F010203u);
  // The manager is a singleton that outlives this test, so the picture obtained from it is given
  // back.
  CResMgr::GetInstance().Release(good);
  EXPECT_EQ(CResMgr::GetInstance().Get("bad.bmp"), nullptr);
  ASSERT_FALSE(boxes.shown.empty());
  // A file that exists but cannot be decoded is reported with the same text as a file that is not
  // there.
  EXPECT_EQ(boxes.shown.back().text, "ResourceError : Can't find file bad.bmp\n");
}

}  // namespace
