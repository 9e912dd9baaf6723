// Embedded fonts: EOT files unpacked into memory faces under their file names; bad files refused.
#include "EotWriter.h"
#include "TextTestSupport.h"
#include "gfx/EmbeddedFontLoader.h"
#include "gfx/TextDC.h"
#include "platform/EmbeddedFont.h"
#include "platform/Font.h"
#include "platform/MessageBox.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

namespace {

// Wraps a system font in EOT files built in memory, varies or damages them, and checks what
// unpacking, loading and drawing make of them. UnpackEot hands back the font bytes, while
// LoadEmbeddedFont also compares the file's root strings with a site address and makes the font
// available under a name. Memory fonts and the helper path outlive a single test, so SetUp sets
// the path and TearDown clears the fonts.
class EmbeddedFontTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    // Set again for each test, because one test points the path at a program that does not exist.
    plat::SetEotHelperPath(QEL_EOT_HELPER);
    ttf = ReadSystemTestFont();
    ASSERT_FALSE(ttf.empty()) << "DejaVu Sans is needed";
  }
  void TearDown() override {
    plat::ClearMemoryFonts();
    TextTest::TearDown();
  }
  std::vector<uint8_t> ttf;
};

TEST_F(EmbeddedFontTest, EachVersionAndTheXorFormUnpackToTheFont) {
  struct Case {
    uint32_t version;
    bool xorData;
  } cases[] = {{0x00010000, false}, {0x00020001, false}, {0x00020002, false}, {0x00020001, true}};
  for (const Case& c : cases) {
    EotOptions o;
    o.version = c.version, o.xorData = c.xorData, o.familyName = u"Squirrel";
    const std::vector<uint8_t> eot = WriteEot(ttf, o);
    std::vector<uint8_t> font;
    plat::EotInfo info;
    std::string error;
    ASSERT_TRUE(plat::UnpackEot(eot.data(), eot.size(), &font, &info, &error))
        << std::hex << c.version << " " << error;
    // The unpacked bytes must equal the source font exactly, which for the XOR form also proves
    // that the masking was undone.
    EXPECT_TRUE(font == ttf) << std::hex << c.version;
    EXPECT_EQ(info.familyName, u"Squirrel");
  }
}

TEST_F(EmbeddedFontTest, BadFilesAreRefusedWithAReason) {
  const std::vector<uint8_t> good = WriteEot(ttf, {});
  std::vector<std::vector<uint8_t>> bad = {
      {},
      std::vector<uint8_t>(good.begin(), good.begin() + 10),  // inside the fixed header
      std::vector<uint8_t>(good.begin(), good.begin() + 90),  // inside the names
      std::vector<uint8_t>(good.begin(), good.end() - 1),     // font data cut short
  };
  std::vector<uint8_t> magic = good;
  magic[34] ^= 0xFF;  // the magic number
  bad.push_back(magic);
  std::vector<uint8_t> fontSize = good;
  // Byte 7 is the top byte of the little-endian size at offset 4, so 0x7F claims about 2 GB of
  // font data.
  fontSize[7] = 0x7F;  // font data size far past the end
  bad.push_back(fontSize);
  std::vector<uint8_t> nameSize = good;
  nameSize[82] = 0xFF, nameSize[83] = 0xFF;  // family name size past the end
  bad.push_back(nameSize);
  for (size_t i = 0; i < bad.size(); ++i) {
    std::vector<uint8_t> font;
    std::string error;
    // The info pointer may be null when the caller does not need the names; the error text must
    // still be filled in.
    EXPECT_FALSE(plat::UnpackEot(bad[i].data(), bad[i].size(), &font, nullptr, &error)) << i;
    EXPECT_FALSE(error.empty()) << i;
  }
  // Well-formed EOT files whose data is not a font, plain or "compressed".
  std::vector<uint8_t> junk(300, 0x41);
  std::string error;
  const std::vector<uint8_t> notFont = WriteEot(junk, {});
  EXPECT_FALSE(plat::LoadEmbeddedFont("junk.eot", notFont.data(), notFont.size(), "", &error));
  EXPECT_EQ(error, "the unpacked data is not a font");
  std::vector<uint8_t> compressed = notFont;
  // Offset 12 starts the flags, and bit 0x4 marks the font data as compressed. The data itself
  // stays plain, so decompression has nothing valid to work on.
  compressed[12] |= 0x4;
  EXPECT_FALSE(plat::LoadEmbeddedFont("junk.eot", compressed.data(), compressed.size(), "", &error));
  EXPECT_FALSE(plat::HasMemoryFont("junk.eot"));
  // Registering a font directly refuses bytes that are no font as well, without going through EOT.
  EXPECT_FALSE(plat::RegisterMemoryFont("plain.ttf", junk));
}

TEST_F(EmbeddedFontTest, CompressedDataThatBreaksTheDecoderIsRefusedAndTheProgramGoesOn) {
  // Font data whose compressed stream sends the decoder outside its buffers.
  std::vector<uint8_t> data(9, 0x00);
  data.insert(data.end(), 69, 0xA7);
  data.push_back(0x0A), data.push_back(0x2F);
  std::vector<uint8_t> eot = WriteEot(data, {});
  eot[12] |= 0x4;  // compressed
  std::vector<uint8_t> font;
  std::string error;
  // Unpacking depends on the helper program set in SetUp, so a failure in the decoder comes back
  // as an ordinary error with no font bytes, and this process carries on.
  EXPECT_FALSE(plat::UnpackEot(eot.data(), eot.size(), &font, nullptr, &error));
  EXPECT_EQ(error, "the font unpacker failed on this file");
  EXPECT_TRUE(font.empty());
  // A missing unpacker program refuses every file alike.
  plat::SetEotHelperPath("/nonexistent/quelmora-eot");
  const std::vector<uint8_t> good = WriteEot(ttf, {});
  EXPECT_FALSE(plat::UnpackEot(good.data(), good.size(), &font, nullptr, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(EmbeddedFontTest, RootStringsBindTheFontToItsSite) {
  EotOptions o;
  o.rootStrings = {u"http://fonts.example.com/", u"http://other.example.org"};
  const std::vector<uint8_t> eot = WriteEot(ttf, o);
  std::string error;
  // Matching ignores letter case and accepts a path below a root string. One matching root out of
  // several is enough, as the next call shows with the second one.
  EXPECT_TRUE(
      plat::LoadEmbeddedFont("a.eot", eot.data(), eot.size(), "HTTP://Fonts.Example.com/game/", &error));
  EXPECT_TRUE(plat::LoadEmbeddedFont("b.eot", eot.data(), eot.size(), "http://other.example.org", &error));
  EXPECT_FALSE(plat::LoadEmbeddedFont("c.eot", eot.data(), eot.size(), "http://elsewhere.net/", &error));
  // A file bound to sites is refused when no site is given, whereas a file without root strings
  // loads for the address used below.
  EXPECT_FALSE(plat::LoadEmbeddedFont("d.eot", eot.data(), eot.size(), "", &error));
  const std::vector<uint8_t> unbound = WriteEot(ttf, {});
  EXPECT_TRUE(plat::LoadEmbeddedFont("e.eot", unbound.data(), unbound.size(), "http://anything/", &error));
}

// Starts at -1 so that the exit code 0 expected later proves the hook ran. It is a global because
// the hook's lambda captures nothing.
int g_exitCode = -1;

TEST_F(EmbeddedFontTest, LoadedFileDrawsByItsFileNameAndAMissingFileEndsTheProgram) {
  TempDir dir;
  EotOptions o;
  o.xorData = true;
  const std::vector<uint8_t> eot = WriteEot(ttf, o);
  dir.Write("data/RixDiary_10.eot", std::string(eot.begin(), eot.end()));
  ScopedChdir cd(dir.Path());
  plat::ScriptedMessageBoxes boxes;
  boxes.quiet = true;
  plat::SetMessageBoxBackend(&boxes);
  // Takes the place of ending the process, so the missing file further down can be tested and the
  // call returns.
  SetEmbeddedFontExitHook([](int code) { g_exitCode = code; });

  CreateEmbeddedFontLoader();
  SetEmbeddedFontRoot("");
  uint32_t ref = 0;
  EXPECT_TRUE(LoadEmbeddedFontFile(&ref, "RixDiary_10.eot"));
  EXPECT_NE(ref, 0u);
  // Kind 23 resolves to the face loaded above under its file name, so the load must come before
  // this request.
  plat::Font* f = g_fontMgr.GetFont(23, 12, 129, false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetFamily(), "RixDiary_10.eot");
  CDibSurface s(60, 20);
  s.Fill(nullptr, 0);
  {
    // The inner block destroys the drawing context before the surface's pixels are counted.
    CTextDC dc(&s);
    dc.SetFont(23, 12, false);
    dc.SetTextColor(0xFFFFFF);
    dc.TextOutTagged(1, 1, "Abc", 3);
  }
  bool onlyInk = false;
  EXPECT_GT(CountInk(s, 0, 0xFFFFFFFF, &onlyInk), 10);

  EXPECT_FALSE(LoadEmbeddedFontFile(&ref, "RixKid_10.eot"));
  EXPECT_EQ(g_exitCode, 0);
  // Exactly one box in total also shows that the successful load reported nothing.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find("RixKid_10.eot \xC6\xC4\xC0\xCF \xBE\xF8\xC0\xBD!"), std::string::npos);
  SetEmbeddedFontExitHook(nullptr);
  // The recorder is a local of this test, so it must be detached before it goes out of scope.
  plat::SetMessageBoxBackend(nullptr);
}

}  // namespace
