// Message strings: built-in and translated tables, charset tags, UI image paths and the text substitution.
#include "SampleText.h"
#include "app/ClientInfo.h"
#include "app/Language.h"
#include "app/MsgStr.h"
#include "app/MsgStrTexts.h"
#include "platform/CodePage.h"
#include "platform/TextInput.h"
#include "res/Res.h"
#include "support/ResRegistration.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// Interface pictures are "bmp" resources under "texture\"; a stand-in kind
// lets the lookups find files without decoding them.
class FakeBitmap : public CRes {
 public:
  CRes* Clone() const override { return new FakeBitmap; }
  bool Load(const char*) override { return true; }
};
ResRegistration<FakeBitmap> g_fakeBmp("bmp", "texture\\");

class MsgStrFixture : public ::testing::Test {
 protected:
  MsgStrFixture() : m_chdir(m_dir.Path()) {
    // Pictures earlier tests loaded stay in the cache, where they count as present.
    CResMgr::GetInstance().UnloadAll();
  }
  ~MsgStrFixture() override {
    g_serviceType = 0;
    g_languageFlag = 0;
    g_codePage = 0;
    g_language = nullptr;
    plat::ClearLanguageIdOverride();
    plat::SetCodePage(0);
  }
  TempDir m_dir;
  ScopedChdir m_chdir;
};

TEST_F(MsgStrFixture, KoreanServiceUsesTheBuiltInTexts) {
  InitMsgStringTable();
  EXPECT_EQ(std::string(MsgStr(1536)), plat::FromUtf8("[%s]가 %d개 필요합니다.", 949));
  EXPECT_EQ(std::string(MsgStr(1547)), plat::FromUtf8("전장 - [%s]", 949));
  // The ghost element's sign is the compatibility ideograph, which has its own code in the code page.
  EXPECT_EQ(std::string(MsgStr(422)), "\xe6\xf6");
  EXPECT_STREQ(MsgStr(-1), "NO MSG");
  EXPECT_STREQ(MsgStr(kMsgStrCount), "NO MSG");
  EXPECT_STREQ(MsgStrRaw(99999), "NO MSG");
}

TEST_F(MsgStrFixture, OtherServicesReadTheTranslatedTablePreferringTheLanguageFolder) {
  g_serviceType = 1;
  m_dir.Write("data/msgStringTable.txt", "Agree?#\r\n//comment#\r\nsecond#tail\r\n/w: who is on#\r\n");
  InitMsgStringTable();
  EXPECT_STREQ(MsgStr(0), "Agree?");
  EXPECT_STREQ(MsgStr(1), "second");
  EXPECT_STREQ(MsgStr(2), "/w: who is on");
  EXPECT_STREQ(MsgStr(3), "NO MSG");
  EXPECT_STREQ(MsgStr(1547), "NO MSG");

  plat::SetLanguageIdOverride(0x0407, 0x0407);
  CLanguage german;
  g_language = &german;
  m_dir.Write("data/german/msgStringTable.txt", "Zustimmen?#\r\n");
  InitMsgStringTable();
  EXPECT_STREQ(MsgStr(0), "Zustimmen?");
  EXPECT_STREQ(MsgStr(1), "NO MSG");
}

TEST_F(MsgStrFixture, TaggedTextsWhileTheLanguageFlagIsOn) {
  g_serviceType = 13;
  m_dir.Write("data/msgStringTable.txt", "zero#/cmd help#NO MSG#\r\n");
  plat::SetLanguageIdOverride(0x041F, 0x0409);  // Turkish user
  CLanguage turkish;
  g_language = &turkish;
  InitMsgStringTable();
  EXPECT_STREQ(MsgStr(0), "zero");
  g_languageFlag = 1;
  const char* first = MsgStr(0);
  EXPECT_STREQ(first, "|a2zero");
  EXPECT_EQ(MsgStr(0), first);  // built once, then reused
  EXPECT_STREQ(MsgStr(1), "/cmd help");
  EXPECT_STREQ(MsgStr(2), "NO MSG");
  EXPECT_STREQ(MsgStr(3), "NO MSG");
  EXPECT_STREQ(MsgStrRaw(0), "zero");

  // Service 13 leaves one message untagged.
  std::string row;
  for (int i = 0; i < 662; ++i) row += i == 661 ? "room#" : "x#";
  m_dir.Write("data/msgStringTable.txt", row);
  InitMsgStringTable();
  EXPECT_STREQ(MsgStr(661), "room");
  EXPECT_STREQ(MsgStr(660), "|a2x");

  // Service 19 builds the tag at every call; earlier results stay readable.
  g_serviceType = 19;
  plat::SetLanguageIdOverride(0x0409, 0x0409);
  CLanguage english;
  g_language = &english;
  const char* before = MsgStr(660);
  EXPECT_STREQ(before, "|00x");
  g_language = &turkish;
  EXPECT_STREQ(MsgStr(660), "|a2x");
  EXPECT_STREQ(before, "|a2x");
}

TEST_F(MsgStrFixture, LongTaggedTextsAreCut) {
  g_serviceType = 1;
  m_dir.Write("data/msgStringTable.txt", std::string(400, 'L') + "#");
  CLanguage lang;
  g_language = &lang;
  InitMsgStringTable();
  g_languageFlag = 1;
  EXPECT_EQ(std::string(MsgStr(0)).size(), 259u);
}

TEST_F(MsgStrFixture, UIImagePathFallsBackToTranslatedPictures) {
  const std::string prefix = plat::FromUtf8("유저인터페이스\\", 949);
  ASSERT_EQ(prefix.size(), 15u);
  const std::string path = prefix + "btn_ok.bmp";
  EXPECT_EQ(GetUIImagePath(path.c_str()), path.c_str());  // Korean service: unchanged
  EXPECT_STREQ(GetUIImagePath(""), "");

  g_serviceType = 1;
  plat::SetCodePage(949);  // file names on the disk are converted from it
  plat::SetLanguageIdOverride(0x0407, 0x0407);
  CLanguage german;
  g_language = &german;
  EXPECT_STREQ(GetUIImagePath(path.c_str()), path.c_str());
  m_dir.Write("data/texture/UI/btn_ok.bmp", "b");
  EXPECT_STREQ(GetUIImagePath(path.c_str()), "UI\\btn_ok.bmp");
  m_dir.Write("data/texture/german/" + plat::ToUtf8(prefix, 949).substr(0, 21) + "/btn_ok.bmp", "b");
  EXPECT_EQ(std::string(GetUIImagePath(path.c_str())), "german\\" + path);
  // Without a language copy the original is the localised path: when it
  // exists it wins over the "UI\" copy.
  const std::string both = prefix + "btn_no.bmp";
  m_dir.Write("data/texture/UI/btn_no.bmp", "b");
  EXPECT_STREQ(GetUIImagePath(both.c_str()), "UI\\btn_no.bmp");
  m_dir.Write("data/texture/" + plat::ToUtf8(prefix, 949).substr(0, 21) + "/btn_no.bmp", "b");
  EXPECT_EQ(std::string(GetUIImagePath(both.c_str())), both);
  // A path no longer than the folder tries "UI\" alone.
  m_dir.Write("data/texture/UI", "");
  EXPECT_STREQ(GetUIImagePath("short.bmp"), "short.bmp");
}

TEST(ScrambleText, IsItsOwnInverseAndOnlyOnTheKoreanService) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string text = all;
  ScrambleText(text.data());
  EXPECT_NE(text, all);
  for (size_t i = 0; i < all.size(); ++i) {
    const auto before = static_cast<uint8_t>(all[i]), after = static_cast<uint8_t>(text[i]);
    const bool lower = before >= 'a' && before <= 'z', upper = before >= 'A' && before <= 'Z';
    if (lower) {
      EXPECT_TRUE(after >= 'a' && after <= 'z');
    }
    if (upper) {
      EXPECT_TRUE(after >= 'A' && after <= 'Z');
    }
    if (before < 0x80 && !lower && !upper) {
      EXPECT_EQ(after, before);
    }
  }
  ScrambleText(text.data());
  EXPECT_EQ(text, all);
  g_serviceType = 1;
  ScrambleText(text.data());
  g_serviceType = 0;
  EXPECT_EQ(text, all);
}

// The printf conversions of a format in order ("%s", "%d", ...), "%%" left out.
std::string Conversions(const char* format) {
  std::string out;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    const char* q = p + 1;
    while (*q && std::strchr("-+ #0123456789.l", *q)) ++q;
    if (!*q) break;  // a '%' ending the text ("Tax %") converts nothing
    out += *q;
    p = q;
  }
  return out;
}

TEST(ShownTexts, OnlyThoseHoldingTheMissingMessageAreKeptEachOnce) {
  const size_t before = ShownTextsWithoutMessage().size();
  NoteShownText("A plain line");
  NoteShownText(nullptr);
  EXPECT_EQ(ShownTextsWithoutMessage().size(), before);
  NoteShownText("NO MSG - NO MSG : NO MSG (shown-text test)");
  NoteShownText("NO MSG - NO MSG : NO MSG (shown-text test)");
  ASSERT_EQ(ShownTextsWithoutMessage().size(), before + 1);
  EXPECT_EQ(ShownTextsWithoutMessage().back(), "NO MSG - NO MSG : NO MSG (shown-text test)");
}

// A server's lines may be new every time: the texts kept stop at a thousand, and the first ones stay to tell
// the run what is missing.
TEST(ShownTexts, LinesNewEachTimeStopAtAThousand) {
  ForgetShownTexts();
  for (int i = 0; i < 5000; ++i) {
    const std::string line = "NO MSG from the server, line " + std::to_string(i);
    NoteShownText(line.c_str());
    NoteShownText(line.c_str());
  }
  ASSERT_EQ(ShownTextsWithoutMessage().size(), 1000u);
  EXPECT_EQ(ShownTextsWithoutMessage().front(), "NO MSG from the server, line 0");
  EXPECT_EQ(ShownTextsWithoutMessage().back(), "NO MSG from the server, line 999");
  ForgetShownTexts();
  EXPECT_TRUE(ShownTextsWithoutMessage().empty());
}

TEST(SampleMessageTable, HasATextForEveryBuiltInMessageWithTheSameConversions) {
  const std::map<int, const char*>& sample = SampleMessageTexts();
  for (size_t i = 0; i < kBuiltinMsgCount; ++i) {
    const BuiltinMsg& m = kBuiltinMsgs[i];
    const auto it = sample.find(m.id);
    ASSERT_NE(it, sample.end()) << "message " << m.id << " has no sample text";
    // The callers pass the arguments of the built-in text: the sample text must take the same.
    EXPECT_EQ(Conversions(it->second), Conversions(m.text)) << "message " << m.id;
  }
  // The table file ends each text at a '#': one inside a text would shift every later id by one.
  for (const auto& [id, text] : sample) EXPECT_EQ(std::strchr(text, '#'), nullptr) << "message " << id;
}

}  // namespace
