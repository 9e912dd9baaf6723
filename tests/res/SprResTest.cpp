// Sprite images and palettes: every version read, pixels decoded, half-size modes, bad files refused.
#include "SpriteFixture.h"
#include "SpriteWriter.h"
#include "app/ErrorMsg.h"
#include "platform/MessageBox.h"
#include "res/PaletteRes.h"
#include "res/SprRes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

namespace sw = spritewriter;

using SprFixture = SpriteFixture<CSprRes>;

// Zeros fall on multiples of 7 and of 251; the other values stay in 1 to 250. In the 300 x 2 image
// pixels 251 and 252 are both zero, so the run code meets a run of two as well as single zeros.
sw::PalImage Pattern(int16_t w, int16_t h) {
  sw::PalImage img{w, h, {}};
  for (int i = 0; i < w * h; ++i) img.pixels.push_back(static_cast<uint8_t>(i % 7 == 0 ? 0 : i % 251));
  return img;
}

// RGBA images are added only from version 0x200. The second palette image is 300 wide, more than
// one byte can hold.
sw::Sprite TwoKinds(uint16_t version) {
  sw::Sprite s;
  s.version = version;
  s.palette = sw::SamplePalette();
  s.palImages = {Pattern(5, 3), Pattern(300, 2)};
  if (version >= 0x200)
    s.rgbaImages = {sw::RgbaImage{2, 2, {0xFF302010, 0x80000000, 0x00FFFFFF, 0x12345678}}};
  return s;
}

TEST_F(SprFixture, ReadsEveryVersionWithDecodedPixels) {
  for (uint16_t version : {0x100, 0x101, 0x200, 0x201}) {
    SCOPED_TRACE(version);
    const std::string name = "v" + std::to_string(version) + ".spr";
    const sw::Sprite src = TwoKinds(version);
    Put(name, sw::WriteSpr(src));
    CSprRes* spr = Get(name);
    ASSERT_NE(spr, nullptr);
    ASSERT_EQ(spr->m_sprites[0].size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      std::vector<uint8_t> pixels;
      // Decoding hides how a version stores its pixels: raw or run-coded, the result must equal
      // the source byte for byte.
      ASSERT_TRUE(spr->DecodePaletteImage(static_cast<int>(i), pixels));
      EXPECT_EQ(pixels, src.palImages[i].pixels);
      EXPECT_EQ(spr->m_sprites[0][i].width, src.palImages[i].width);
      EXPECT_EQ(spr->m_sprites[0][i].halfWidth, 0);
    }
    if (version >= 0x101) {
      EXPECT_EQ(spr->m_pal[0], 0x0421u);  // magenta is transparent
      // The palette holds 0xRRGGBB, while the converter takes bytes in the order R, G, B, 0. Using
      // the converter for the expected value checks that the loader feeds it the right bytes, not
      // the conversion itself.
      uint8_t raw[4] = {static_cast<uint8_t>(src.palette[9] >> 16), static_cast<uint8_t>(src.palette[9] >> 8),
                        static_cast<uint8_t>(src.palette[9]), 0};
      uint32_t expected;
      ConvertPaletteColors(&expected, raw, 1);
      EXPECT_EQ(spr->m_pal[9], expected);
    }
    if (version >= 0x200) {
      ASSERT_EQ(spr->m_sprites[1].size(), 1u);
      EXPECT_EQ(spr->m_sprites[1][0].rgba, src.rgbaImages[0].pixels);
    } else {
      EXPECT_TRUE(spr->m_sprites[1].empty());
    }
  }
}

TEST_F(SprFixture, StoredCodeIsKeptAndRgbaBytesMapToArgbBottomRowFirst) {
  // One palette image with a hand-made code, one RGBA image of 1 x 2 pixels
  // given as raw bytes: the first stored row is the bottom row.
  std::string file = std::string("SP\x01\x02\x01\x00\x01\x00", 8);
  // Decoded, this code would be 0, 0, 9: a zero with its count 2, then a plain 9. The explicit
  // lengths of these literals are needed because the bytes contain zeros, which would end a plain
  // C string.
  file += std::string("\x03\x00\x01\x00\x03\x00\x00\x02\x09", 9);  // 3x1, code 0,2,9
  file += std::string("\x01\x00\x02\x00", 4);
  file += std::string(
      "\xFF\x10\x20\x30"
      "\x01\x02\x03\x04",
      8);
  file += std::string(1024, '\0');
  Put("raw.spr", file);
  CSprRes* spr = Get("raw.spr");
  ASSERT_NE(spr, nullptr);
  EXPECT_EQ(spr->m_sprites[0][0].data, (std::vector<uint8_t>{0, 2, 9}));
  // Stored bytes run A, B, G, R: FF 10 20 30 becomes 0xFF302010. That is the first stored row, so
  // it lands last in rgba.
  EXPECT_EQ(spr->m_sprites[1][0].rgba, (std::vector<uint32_t>{0x01040302, 0xFF302010}));
}

TEST(ZeroRun, DecodesRunsAndRefusesOverruns) {
  struct Case {
    std::vector<uint8_t> code;
    size_t pixels;
    bool ok;
    std::vector<uint8_t> out;
  } cases[] = {
      {{0, 0}, 1, true, {0}},    {{0, 3}, 3, true, {0, 0, 0}}, {{5, 0, 2, 6}, 4, true, {5, 0, 0, 6}},
      {{5}, 3, true, {5, 0, 0}},  // short: the rest stays zero
      {{7, 0}, 2, true, {7, 0}},  // a final 0 without count is one zero
      {{0, 4}, 3, false, {}},     // run past the image
      {{1, 2, 3}, 2, false, {}},
  };
  for (const Case& c : cases) {
    // Guard bytes behind the image show whether the decoder wrote past it, for refused codes as
    // well.
    std::vector<uint8_t> out(c.pixels + 4, 0xEE);
    EXPECT_EQ(DecodeZeroRun(c.code.data(), c.code.size(), out.data(), c.pixels), c.ok);
    EXPECT_EQ(out[c.pixels], 0xEE) << "wrote past the image";
    if (c.ok) {
      EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + static_cast<long>(c.pixels)), c.out);
    }
  }
  std::vector<uint8_t> zeros(300, 0), code;
  EncodeZeroRun(zeros.data(), zeros.size(), code);
  // A run's count is one byte, so 300 zeros split into 255 and 45.
  EXPECT_EQ(code, (std::vector<uint8_t>{0, 255, 0, 45}));
}

TEST_F(SprFixture, HalfSizeModesHalveRecordedSizesAndSampleEverySecondPixel) {
  sw::Sprite s;
  s.version = 0x201;
  s.palImages = {Pattern(33, 20)};
  s.rgbaImages = {sw::RgbaImage{3, 2, {1, 2, 3, 4, 5, 6}}};
  Put("half.spr", sw::WriteSpr(s));
  s.version = 0x100;
  s.rgbaImages.clear();
  Put("halfraw.spr", sw::WriteSpr(s));

  // The mode takes effect while a file is loaded, so it is set before Get. Mode 1 halves only the
  // height: row 1 of the result is row 2 of the source, with the columns unchanged.
  SetSpriteSizeMode(1);
  for (const char* name : {"half.spr", "halfraw.spr"}) {
    CSprRes* spr = Get(name);
    ASSERT_NE(spr, nullptr);
    const SprImage& img = spr->m_sprites[0][0];
    EXPECT_EQ(img.width, 33);
    EXPECT_EQ(img.height, 10);
    EXPECT_EQ(img.halfWidth, 0);
    EXPECT_EQ(img.halfHeight, 1);
    std::vector<uint8_t> px;
    ASSERT_TRUE(spr->DecodePaletteImage(0, px));
    EXPECT_EQ(px[1 * 33 + 4], s.palImages[0].pixels[2 * 33 + 4]);
  }
  // Without unloading, Get could return the half.spr already reduced in mode 1. Mode 0 halves both
  // sides, rounding down: 33 x 20 becomes 16 x 10, and pixel (5, 3) comes from (10, 6).
  CResMgr::GetInstance().UnloadAll();
  SetSpriteSizeMode(0);
  CSprRes* spr = Get("half.spr");
  ASSERT_NE(spr, nullptr);
  const SprImage& img = spr->m_sprites[0][0];
  EXPECT_EQ(img.width, 16);
  EXPECT_EQ(img.height, 10);
  EXPECT_EQ(img.halfWidth, 1);
  EXPECT_EQ(img.halfHeight, 1);
  std::vector<uint8_t> px;
  ASSERT_TRUE(spr->DecodePaletteImage(0, px));
  EXPECT_EQ(px[3 * 16 + 5], s.palImages[0].pixels[6 * 33 + 10]);
  const SprImage& rgba = spr->m_sprites[1][0];
  EXPECT_EQ(rgba.width, 1);
  EXPECT_EQ(rgba.height, 1);
  EXPECT_EQ(rgba.rgba, (std::vector<uint32_t>{1}));
}

TEST_F(SprFixture, MalformedFilesFailWithTheResourceErrorReport) {
  const std::string good = sw::WriteSpr(TwoKinds(0x201));
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string newer = good;
  newer[2] = 0x02;  // 0x202
  // 32767 x 32767 raw pixels claimed by a tiny version 0x100 file.
  const std::string huge = std::string("SP\x00\x01\x01\x00\xFF\x7F\xFF\x7F", 10) + "abc";
  // A run that passes the image's 2 x 2 pixels.
  const std::string overrun =
      std::string("SP\x01\x02\x01\x00\x00\x00\x02\x00\x02\x00\x02\x00\x00\x05", 14) + std::string(1024, '\0');
  // 300 images promised, one there.
  std::string manyImages = good;
  // Bytes 4 and 5 hold the palette image count, low byte first: 0x012C is 300.
  manyImages[4] = 0x2C;
  manyImages[5] = 0x01;
  // A null message means that only the general report is required. cut.spr loses the 1024-byte
  // palette and 6 bytes more, so it ends inside the RGBA pixels; huge.spr claims about 1.07
  // billion pixels and brings three bytes.
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"magic.spr", badMagic, "Illegal File Format"},
      {"newer.spr", newer, "Unsupported Version"},
      {"huge.spr", huge, nullptr},
      {"overrun.spr", overrun, nullptr},
      {"many.spr", manyImages, nullptr},
      {"short.spr", good.substr(0, 5), nullptr},
      {"cut.spr", good.substr(0, good.size() - 1030), nullptr},
      {"nopal.spr", good.substr(0, 900), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_boxes.shown.clear();
    StartErrorMsgSession();  // each file in a stay of its own: a stay shows only a few sprite files' boxes
    Put(c.name, c.bytes);
    EXPECT_EQ(Get(c.name), nullptr);
    EXPECT_TRUE(Shown("ResourceError : Can't find file " + std::string(c.name)));
    if (c.message) {
      EXPECT_TRUE(Shown(c.message));
    }
  }
  StartErrorMsgSession();
  EXPECT_EQ(Get("missing.spr"), nullptr);
  EXPECT_TRUE(Shown("Spr :: Cannot find File : sprite\\missing.spr"));
}

TEST_F(SprFixture, ShortRunsAndNegativeSizesGiveEmptyImages) {
  std::string file = std::string("SP\x01\x02\x02\x00\x00\x00", 8);
  // One code byte for four pixels: DecodeZeroRun alone would leave the rest zero, but the loader
  // makes the image empty. Neither this nor a negative width fails the whole file.
  file += std::string("\x02\x00\x02\x00\x01\x00\x07", 7);  // 2x2 image, code for one pixel
  file += std::string("\xFE\xFF\x03\x00\x00\x00", 6);      // -2 x 3, no code
  file += std::string(1024, '\0');
  Put("empty.spr", file);
  CSprRes* spr = Get("empty.spr");
  ASSERT_NE(spr, nullptr);
  for (const SprImage& img : spr->m_sprites[0]) {
    EXPECT_EQ(img.width * img.height, 0);
    EXPECT_TRUE(img.data.empty());
  }
}

TEST_F(SprFixture, PaletteFilesConvertToDeviceColours) {
  sw::Palette p{};
  p[0] = 0xFF00FF;
  p[1] = 0xFFFFFF;
  // Each channel keeps its top five bits: 0x08 becomes 1, which gives 0x0421, and the top bit of
  // an opaque colour makes it 0x8421. Transparent magenta has the same low bits with the top bit
  // clear.
  p[2] = 0x080808;
  // In five bits per channel this is 31, 0, 31, the same as pure magenta, so it ends up
  // transparent too.
  p[3] = 0xFE03FE;
  m_dir.Write("data/palette/body.pal", sw::WritePal(p));
  // 1000 of the 1024 bytes: a short palette is refused whole, not filled up.
  m_dir.Write("data/palette/short.pal", sw::WritePal(p).substr(0, 1000));
  auto* pal = dynamic_cast<CPaletteRes*>(CResMgr::GetInstance().Get("body.pal"));
  ASSERT_NE(pal, nullptr);
  EXPECT_EQ(pal->m_pal[0], 0x0421u);
  EXPECT_EQ(pal->m_pal[1], 0xFFFFu);
  EXPECT_EQ(pal->m_pal[2], 0x8421u);
  EXPECT_EQ(pal->m_pal[3], 0x0421u);
  EXPECT_EQ(CResMgr::GetInstance().Get("short.pal"), nullptr);
  EXPECT_EQ(CResMgr::GetInstance().Get("none.pal"), nullptr);
  EXPECT_TRUE(Shown("CPaletteRes :: Cannot find File : palette\\none.pal"));
}

}  // namespace
