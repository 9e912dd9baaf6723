// The Chinese language object: the phonetic key list, the four-symbol reading and the composition's
// trailing full-width space; the selection of the four language objects by service.
#include "app/ClientInfo.h"
#include "app/LanguageChinese.h"
#include "platform/CodePage.h"
#include "platform/TextInput.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// Big5 symbols of the reading.
const std::string kBlank = "\xA1\x40";
const std::string kB = "\xA3\x74";   // initial "b" (key 1)
const std::string kD = "\xA3\x78";   // initial "d" (key 2)
const std::string kA = "\xA3\xAB";   // final "a" (key 8)
const std::string kI = "\xA4\x40";   // medial "i" (key U)
const std::string kT3 = "\xA3\xBE";  // third tone (key 3)

class LanguageChineseTest : public ::testing::Test {
 protected:
  LanguageChineseTest() {
    g_serviceType = 4;
    g_codePage = 950;
    g_languageFlag = 0;
    plat::SetLanguageIdOverride(0x0404, 0x0404);
    plat::Ime().SetContext(true);
    m_lang = std::make_unique<CLanguageChinese>();
    m_lang->ApplyKeyboardLanguage(0x0404);
  }
  ~LanguageChineseTest() override {
    plat::Ime().Cancel();
    plat::Ime().SetContext(false);
    plat::ClearLanguageIdOverride();
    g_serviceType = 0;
    g_codePage = 0;
  }
  void Keys(std::initializer_list<int> keys) {
    for (int vk : keys) m_lang->OnImeProcessKey(vk);
  }
  void Editing(const std::string& utf8) {
    std::vector<plat::WindowMessage> out;
    plat::Ime().OnTextEditing(utf8, 0, out);
    for (const auto& m : out) {
      int handled = 0;
      m_lang->OnWindowMessage(nullptr, m.message, m.wParam, m.lParam, &handled);
      EXPECT_EQ(handled, 1);
    }
  }
  std::string Reading() { return m_lang->GetCompositionText(); }

  std::unique_ptr<CLanguageChinese> m_lang;
};

TEST_F(LanguageChineseTest, KeysFillTheirSyllablePositions) {
  EXPECT_EQ(Reading(), kBlank + kBlank + kBlank + kBlank);
  EXPECT_EQ(m_lang->IsComposing(), 0);
  Keys({'1', '8'});
  EXPECT_EQ(Reading(), kB + kBlank + kA + kBlank);
  EXPECT_EQ(m_lang->IsComposing(), 2);
  Keys({'2'});  // a second initial replaces the first
  EXPECT_EQ(Reading(), kD + kBlank + kA + kBlank);
  EXPECT_EQ(m_lang->GetKeyList(), (std::vector<uint8_t>{'8', '2'}));
  Keys({'U', '3'});
  EXPECT_EQ(Reading(), kD + kI + kA + kT3);
  EXPECT_EQ(m_lang->IsComposing(), 4);

  Keys({8, 8, 8, 8, 8});  // backspace drops the newest key, and nothing once empty
  EXPECT_TRUE(m_lang->GetKeyList().empty());
  EXPECT_EQ(m_lang->IsComposing(), 0);
}

TEST_F(LanguageChineseTest, KeysThatAreNotPhoneticShareOnePlace) {
  Keys({0x0D});  // Enter alone keeps the composition window hidden
  EXPECT_EQ(m_lang->IsComposing(), 0);
  Keys({0x20});  // a second such key replaces the first
  EXPECT_EQ(m_lang->GetKeyList(), (std::vector<uint8_t>{0x20}));
  Keys({'1'});
  EXPECT_EQ(m_lang->IsComposing(), 2);
  EXPECT_EQ(Reading(), kB + kBlank + kBlank + kBlank);
  for (int vk : {0xBD, 0xBA, 0xBC, 0xBE, 0xBF})
    EXPECT_EQ(m_lang->GetKeyPosition(vk), CLanguageChinese::kFinal) << vk;
  EXPECT_EQ(m_lang->GetKeyPosition('J'), CLanguageChinese::kMedial);
  EXPECT_EQ(m_lang->GetKeyPosition(0x0D), CLanguageChinese::kNotPhonetic);
}

TEST_F(LanguageChineseTest, CompositionUpdatesKeepOnlyTheNewestPhoneticKey) {
  Keys({'1', '8'});
  Editing("\xE5\x90\xA7");  // the input method reports a composition ("吧")
  EXPECT_EQ(m_lang->GetKeyList(), (std::vector<uint8_t>{'8'}));
  EXPECT_EQ(m_lang->GetComposition(), "\xA7\x61");
  Keys({0x0D});
  Editing("\xE5\x90\xA7\xE5\x90\xA7");
  EXPECT_TRUE(m_lang->GetKeyList().empty());  // the newest key was not phonetic

  // A trailing full-width space is dropped, unless it is the whole composition.
  Editing("\xE5\x90\xA7\xE3\x80\x80");
  EXPECT_EQ(m_lang->GetComposition(), "\xA7\x61");
  Editing("\xE3\x80\x80");
  EXPECT_EQ(m_lang->GetComposition(), kBlank);

  Keys({'1'});
  Editing("");  // the composition ends: the key list empties
  EXPECT_TRUE(m_lang->GetKeyList().empty());
  EXPECT_EQ(m_lang->GetCompositionLength(), 0);

  Keys({'1'});
  m_lang->CancelComposition();  // leaves the key list; the reading is rebuilt
  EXPECT_EQ(Reading(), kB + kBlank + kBlank + kBlank);
}

TEST_F(LanguageChineseTest, KeysAreTheInputMethodsOnlyWhileItComposes) {
  EXPECT_FALSE(plat::Ime().TakeKeyDown('1'));
  Editing("\xE5\x90\xA7");
  EXPECT_TRUE(plat::Ime().TakeKeyDown('8'));
  EXPECT_EQ(plat::Ime().VirtualKey(), '8');
  plat::Ime().SetContext(false);
  EXPECT_FALSE(plat::Ime().TakeKeyDown('2'));
}

TEST(LanguageSelectionTest, EachServiceGetsItsOwnObject) {
  struct Case {
    int service;
    const std::type_info& type;
    int codePage;
  } cases[] = {{0, typeid(CLanguage), 949},        {3, typeid(CLanguageChinese), 936},
               {4, typeid(CLanguageChinese), 950}, {5, typeid(CLanguageThai), 874},
               {19, typeid(CLanguageArabic), 0},   {1, typeid(CLanguage), 0}};
  for (const Case& c : cases) {
    g_serviceType = c.service;
    g_languageFlag = 0;
    SelectLanguage();
    ASSERT_NE(g_language, nullptr);
    EXPECT_EQ(typeid(*g_language), c.type) << c.service;
    if (c.service != 19) {
      EXPECT_EQ(g_language->GetCodePage(), c.codePage) << c.service;
    }
  }
  g_serviceType = 5;
  SelectLanguage();
  CLanguage* thai = g_language;
  g_serviceType = 0;
  SelectLanguage();
  g_serviceType = 5;
  SelectLanguage();
  EXPECT_EQ(g_language, thai);  // built once, chosen again
  g_serviceType = 0;
  g_codePage = 0;
  g_languageFlag = 0;
  plat::SetCodePage(0);
}

}  // namespace
