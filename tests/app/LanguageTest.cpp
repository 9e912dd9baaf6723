// The language object: typing, editing keys, selection, clipboard, composition and localisation lookups.
#include "app/ClientInfo.h"
#include "app/Language.h"
#include "platform/CodePage.h"
#include "platform/TextInput.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// "한" and "글" in code page 949.
const std::string kHan = "\xC7\xD1";
const std::string kGeul = "\xB1\xDB";

// Pins the configuration, the clipboard, the modifier keys and the host's
// language; restores them afterwards.
class LanguageFixture : public ::testing::Test {
 protected:
  // The configuration and language ids are in place before the object is built, because it starts
  // from them: later tests find code page 949 and keyboard language 0x0412 without sending a
  // message. The clipboard and modifiers are registered by address, so a test changes what the
  // object sees just by writing to the fixture's members.
  LanguageFixture() {
    g_serviceType = 1;
    g_codePage = 949;
    g_languageFlag = 0;
    plat::SetClipboardBackend(&m_clipboard);
    plat::SetModifierOverride(&m_mods);
    plat::SetLanguageIdOverride(0x0409, 0x0412);
    plat::Ime().SetContext(true);
    m_lang = std::make_unique<CLanguage>();
  }
  // The settings are shared by the whole process and would leak into the next test. The two
  // pointers are cleared here, while the members they point to still exist, since members are
  // destroyed only after this body has run.
  ~LanguageFixture() override {
    plat::Ime().Cancel();
    plat::Ime().SetContext(false);
    plat::SetClipboardBackend(nullptr);
    plat::SetModifierOverride(nullptr);
    plat::ClearLanguageIdOverride();
    g_serviceType = 0;
    g_codePage = 0;
    g_languageFlag = 0;
  }
  // The cast keeps a byte above 0x7F from being sign-extended where char is signed: 0xC7 has to
  // arrive as 0xC7, not 0xFFFFFFC7.
  void Type(const std::string& bytes) {
    for (char c : bytes) m_lang->OnChar(static_cast<uint8_t>(c), 0);
  }
  // The modifiers hold for this one key and are then released, so a plain key after a shifted one
  // needs no reset in the test.
  void Key(int vk, bool shift = false, bool ctrl = false) {
    m_mods = {shift, ctrl};
    m_lang->OnKeyDown(vk, 0);
    m_mods = {};
  }
  // Starting at -1 tells a message that never set the flag from one that was refused (0) or taken
  // (1).
  int Send(const plat::WindowMessage& m) {
    int handled = -1;
    m_lang->OnWindowMessage(nullptr, m.message, m.wParam, m.lParam, &handled);
    return handled;
  }
  // Sorts the input method's output as a message loop would: characters go to OnChar, and
  // everything else must be claimed by OnWindowMessage.
  void Feed(const std::vector<plat::WindowMessage>& messages) {
    for (const auto& m : messages) {
      if (m.message == plat::kWmChar)
        m_lang->OnChar(static_cast<uint32_t>(m.wParam), m.lParam);
      else
        EXPECT_EQ(Send(m), 1);
    }
  }
  // The cursor is given in characters of the UTF-8 text, while the language object reports it in
  // bytes of the code page: 1 after one Hangul syllable becomes 2.
  void Editing(const std::string& utf8, int cursor) {
    std::vector<plat::WindowMessage> out;
    plat::Ime().OnTextEditing(utf8, cursor, out);
    Feed(out);
  }
  void Input(const std::string& utf8) {
    std::vector<plat::WindowMessage> out;
    plat::Ime().OnTextInput(utf8, 949, out);
    Feed(out);
  }
  // The anchor comes first and the caret second, so a selection made leftwards has the larger
  // number in front.
  std::pair<int, int> Sel() const {
    int a, c;
    m_lang->GetSelection(&a, &c);
    return {a, c};
  }

  plat::ScriptedClipboard m_clipboard;
  plat::Modifiers m_mods;
  std::unique_ptr<CLanguage> m_lang;
};

TEST_F(LanguageFixture, TypingAndBackspace) {
  m_lang->OnChar(8, 0);  // empty buffer: nothing
  EXPECT_EQ(m_lang->GetText(), "");
  Type("abc");
  for (uint32_t control : {9u, 10u, 13u, 27u}) m_lang->OnChar(control, 0);
  // 0xD1C7 is stored as C7 then D1, the bytes of kHan, which takes the caret from 3 to 5.
  m_lang->OnChar(0xD1C7, 0);  // a double-byte character, low byte first
  EXPECT_EQ(m_lang->GetText(), "abc" + kHan);
  EXPECT_EQ(m_lang->GetCaret(), 5);
  m_lang->OnChar(8, 0);  // removes the whole character
  EXPECT_EQ(m_lang->GetText(), "abc");
  // With the caret at 0 there is nothing before it, so the backspace must leave the text alone
  // although it isn't empty.
  Key(plat::kVkHome);
  m_lang->OnChar(8, 0);
  EXPECT_EQ(m_lang->GetText(), "abc");
  Key(plat::kVkRight);
  Type("X");
  EXPECT_EQ(m_lang->GetText(), "aXbc");
  EXPECT_EQ(Sel(), std::make_pair(2, 2));
}

TEST_F(LanguageFixture, ASelectionIsRemovedFirst) {
  struct Case {
    const char* what;
    int vk;  // a key, or 0 to type ch
    uint32_t ch;
    const char* text;
  } cases[] = {
      {"backspace", 0, 8, "ag"},
      {"delete", plat::kVkDelete, 0, "ag"},
      {"typed", 0, 'Z', "aZg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cancelling also clears the typed text and the selection, so each case starts from an empty
    // buffer.
    m_lang->CancelComposition();
    Type("abcdefg");
    // The anchor lies behind the caret on purpose: the range must be put in order before removal.
    // Bytes 1 to 5, "bcdef", go and "a" and "g" stay; a typed character lands between them.
    m_lang->SetSelection(6, 1);
    if (c.vk)
      Key(c.vk);
    else
      m_lang->OnChar(c.ch, 0);
    EXPECT_EQ(m_lang->GetText(), c.text);
  }
}

TEST_F(LanguageFixture, EditingKeysMoveCaretAndAnchor) {
  Type("hello");
  Key(plat::kVkLeft, true);
  Key(plat::kVkLeft, true);
  EXPECT_EQ(Sel(), std::make_pair(5, 3));
  Key(plat::kVkHome, true);  // keeps the anchor
  EXPECT_EQ(Sel(), std::make_pair(5, 0));
  Key(plat::kVkLeft);  // at 0 the selection collapses there
  EXPECT_EQ(Sel(), std::make_pair(0, 0));
  Key(plat::kVkEnd, true);
  EXPECT_EQ(Sel(), std::make_pair(0, 5));
  // The caret can't move further, but the unshifted key still drops the selection by bringing the
  // anchor from 0 to 5.
  Key(plat::kVkRight);  // already at the end
  EXPECT_EQ(Sel(), std::make_pair(5, 5));
  Key(plat::kVkHome);
  Key(plat::kVkDelete);  // no selection: the character after the caret
  EXPECT_EQ(m_lang->GetText(), "ello");
  Key(plat::kVkEnd);
  Key(plat::kVkDelete);  // at the end: nothing
  EXPECT_EQ(m_lang->GetText(), "ello");
  Key('A', false, true);  // unhandled Ctrl key
  EXPECT_EQ(m_lang->GetText(), "ello");
}

TEST_F(LanguageFixture, DoubleByteCharactersAreSteppedWhole) {
  // "a", a lead byte whose trail byte is 'A' (valid in 949), "한", "b".
  m_lang->InsertText(("a\x81"
                      "A" +
                      kHan + "b")
                         .c_str());
  ASSERT_EQ(m_lang->GetTextLength(), 6);
  // The characters start at bytes 0, 1, 3 and 5. Stepping back a single byte from 3 would stop at
  // 2, on a trail byte that looks like the letter A; the last 0 shows that the start holds.
  const int lefts[] = {5, 3, 1, 0, 0};
  for (int want : lefts) {
    Key(plat::kVkLeft);
    EXPECT_EQ(m_lang->GetCaret(), want);
  }
  Key(plat::kVkRight);
  Key(plat::kVkRight);
  EXPECT_EQ(m_lang->GetCaret(), 3);
  Key(plat::kVkDelete);  // removes "한"
  // The literal is split because a hex escape takes in every hex digit after it, and both "A" and
  // "b" are hex digits.
  EXPECT_EQ(m_lang->GetText(),
            "a\x81"
            "Ab");
  m_lang->OnChar(8, 0);  // removes the two-byte "\x81A"
  EXPECT_EQ(m_lang->GetText(), "ab");
}

TEST_F(LanguageFixture, ClipboardCopyCutAndPaste) {
  m_lang->InsertText(("ab" + kHan).c_str());
  Key('C', false, true);  // empty selection: nothing copied
  EXPECT_FALSE(m_clipboard.hasText);
  // Bytes 1 to 3 are "b" and the two bytes of "한", so the cut below leaves only "a". Ctrl+V and
  // Shift+Insert then each paste the same three bytes at the caret.
  m_lang->SetSelection(1, 4);
  Key('C', false, true);
  EXPECT_EQ(m_clipboard.text, "b\xED\x95\x9C");  // UTF-8 on the clipboard
  Key('X', false, true);
  EXPECT_EQ(m_lang->GetText(), "a");
  Key('V', false, true);
  Key(plat::kVkInsert, true);
  EXPECT_EQ(m_lang->GetText(), "ab" + kHan + "b" + kHan);

  m_lang->SetSelection(0, 1);
  Key(plat::kVkDelete, true);  // Shift+Delete cuts
  EXPECT_EQ(m_clipboard.text, "a");
  EXPECT_EQ(m_lang->GetText(), "b" + kHan + "b" + kHan);

  m_lang->SetPasswordMode(true);
  // The mask has one star per byte, not per character: "b" and "한" are two characters but give
  // three stars. The selection stays after the copy, so the failed cuts below do have something
  // they could wrongly remove.
  m_lang->SetSelection(0, 3);
  Key('C', false, true);
  EXPECT_EQ(m_clipboard.text, "***");

  // An unavailable clipboard changes nothing: a cut that cannot copy keeps
  // its text.
  m_clipboard.available = false;
  Key('V', false, true);
  Key('X', false, true);
  Key(plat::kVkDelete, true);
  EXPECT_EQ(m_clipboard.text, "***");
  EXPECT_EQ(m_lang->GetText(), "b" + kHan + "b" + kHan);
}

TEST_F(LanguageFixture, SelectionAndCaretMovesStayInsideTheText) {
  m_lang->InsertText("0123456789");
  // SetSelection clamps both ends to the text, here to 0 and 10.
  m_lang->SetSelection(-5, 1000);
  EXPECT_EQ(Sel(), std::make_pair(0, 10));
  m_lang->SetSelection(2, 2);
  // Unlike SetSelection, a caret move that would leave the text is refused whole: 3 to the left
  // from 2 stays at 2, while exactly 2 reaches 0. In the same way 11 to the right is refused in a
  // text of 10.
  m_lang->MoveCaretLeft(3);
  EXPECT_EQ(m_lang->GetCaret(), 2);
  m_lang->MoveCaretLeft(2);
  EXPECT_EQ(Sel(), std::make_pair(0, 0));
  m_lang->MoveCaretRight(11);
  EXPECT_EQ(m_lang->GetCaret(), 0);
  // The move reads the modifier state itself, so with Shift down the anchor stays at 0 while the
  // caret goes to 4.
  m_mods.shift = true;
  m_lang->MoveCaretRight(4);
  EXPECT_EQ(Sel(), std::make_pair(0, 4));
}

TEST_F(LanguageFixture, CompositionFromTheInputMethod) {
  m_lang->InsertText("xy");
  m_lang->SetSelection(0, 1);
  Editing("\xE3\x85\x8E", 1);  // "ㅎ": starts, replacing the selection
  EXPECT_EQ(m_lang->GetText(), "y");
  EXPECT_EQ(m_lang->GetComposition(), "\xA4\xBE");
  EXPECT_EQ(m_lang->GetCompositionCursor(), 2);
  Editing("\xED\x95\x9C", 1);  // "한"
  std::string shown;
  // The unfinished composition is merged in at the caret for display only; the stored text is
  // still "y" until the commit below.
  m_lang->GetTextWithComposition(shown);
  EXPECT_EQ(shown, kHan + "y");
  Input("\xED\x95\x9C");  // committed
  EXPECT_EQ(m_lang->GetText(), kHan + "y");
  EXPECT_EQ(m_lang->GetCaret(), 2);
  EXPECT_EQ(m_lang->GetCompositionLength(), 0);

  Editing("\xEA\xB8\x80", 1);  // "글", then cancelled by the input method
  // An empty editing text ends the composition without committing it.
  Editing("", 0);
  EXPECT_EQ(m_lang->GetText(), kHan + "y");
  EXPECT_EQ(m_lang->GetCompositionLength(), 0);

  Input("ok");  // plain typing arrives as characters
  EXPECT_EQ(m_lang->GetText(), kHan + "oky");

  // The notification is claimed, yet the candidate list stays empty, and asking for an entry gives
  // an empty string instead of null.
  EXPECT_EQ(Send({plat::kWmImeNotify, plat::kImnOpenCandidate, 0}), 1);
  EXPECT_EQ(m_lang->GetCandidateCount(), 0);
  EXPECT_STREQ(m_lang->GetCandidateText(0), "");
  EXPECT_EQ(Send({plat::kWmKeyDown, 'A', 0}), 0);

  Editing("\xEA\xB8\x80", 1);
  // Cancelling goes further than the composition: it empties the text, resets the selection and
  // ends the composition on the input method's side too.
  m_lang->CancelComposition();
  EXPECT_EQ(m_lang->GetText(), "");
  EXPECT_EQ(Sel(), std::make_pair(0, 0));
  EXPECT_FALSE(plat::Ime().IsComposing());
}

TEST_F(LanguageFixture, InputMethodStringsAreCutToTheirBuffers) {
  std::string utf8;
  for (int i = 0; i < 200; ++i) utf8 += "\xED\x95\x9C";  // 400 bytes in 949
  Editing(utf8, 0);
  // The composition holds 256 bytes, 128 whole characters. The text holds at most 255, so 127
  // characters or 254 bytes fit, and its last two bytes must still form a complete character.
  EXPECT_EQ(m_lang->GetCompositionLength(), 256);
  Input(utf8);
  EXPECT_EQ(m_lang->GetTextLength(), 254);  // 255 would cut a character
  EXPECT_EQ(m_lang->GetText().substr(252), kHan);

  plat::Ime().SetContext(false);  // without an input context results are dropped
  Editing("\xEA\xB8\x80", 1);
  EXPECT_EQ(m_lang->GetCompositionLength(), 0);
  Input("\xEA\xB8\x80");
  EXPECT_EQ(m_lang->GetTextLength(), 254);
}

TEST_F(LanguageFixture, KeyboardLanguageSetsTheCodePage) {
  EXPECT_EQ(m_lang->GetCodePage(), 949);
  EXPECT_EQ(m_lang->GetKeyboardLangId(), 0x0412);
  // With the flag set the keyboard language decides the code page; the new language id travels in
  // the message's last parameter.
  g_languageFlag = 1;
  struct Case {
    uint16_t langId;
    uint8_t charset;
    int codePage;
  } cases[] = {{0x0404, 136, 950},  {0x0804, 134, 936}, {0x0C04, 136, 950}, {0x0419, 204, 1251},
               {0x041F, 162, 1254}, {0x0412, 129, 949}, {0x0409, 0, 1252}};
  for (const Case& c : cases) {
    EXPECT_EQ(CharsetFromLangId(c.langId), c.charset);
    EXPECT_EQ(Send({plat::kWmInputLangChange, 0, c.langId}), 1);
    EXPECT_EQ(m_lang->GetCodePage(), c.codePage);
  }
  g_languageFlag = 0;
  // The loop left 1252 behind and this message names a Chinese keyboard, so 949 shows that with
  // the flag clear the keyboard no longer decides.
  Send({plat::kWmInputLangChange, 0, 0x0404});
  EXPECT_EQ(m_lang->GetCodePage(), 949);

  g_serviceType = 15;
  // A new object is needed here: service 15 gives it 1258 although the keyboard override is still
  // Korean.
  EXPECT_EQ(CLanguage().GetCodePage(), 1258);
}

TEST_F(LanguageFixture, CharsetTagsAndLanguageFolders) {
  EXPECT_STREQ(m_lang->GetCharsetTag(true), "");
  g_languageFlag = 1;
  // The tag is a bar and the charset in two lowercase hex digits: 129 gives "|81" and 162 gives
  // "|a2". True asks for the user's language, false for the keyboard's.
  EXPECT_STREQ(m_lang->GetCharsetTag(true), "|00");
  EXPECT_STREQ(m_lang->GetCharsetTag(false), "|81");  // Korean keyboard
  struct Case {
    uint16_t user;
    const char* folder;
    const char* tag;
  } cases[] = {{0x041F, "turkish\\", "|a2"},
               {0x0407, "german\\", "|00"},
               {0x0410, "italian\\", "|00"},
               {0x0416, "portuguese\\", "|00"},
               {0x0411, "english\\", "|00"}};
  // Each case builds its object after the override is set. 0x0411 has no folder of its own and
  // falls back to the English one.
  for (const Case& c : cases) {
    plat::SetLanguageIdOverride(c.user, 0x0409);
    CLanguage lang;
    EXPECT_EQ(lang.GetLanguageFolder(), c.folder);
    EXPECT_STREQ(lang.GetCharsetTag(true), c.tag);
  }
}

TEST_F(LanguageFixture, LocalizedPathPrefersTheLanguageFolder) {
  TempDir dir;
  ScopedChdir cd(dir.Path());
  plat::SetLanguageIdOverride(0x0407, 0x0407);
  CLanguage german;
  // The file doesn't exist yet, so the name comes back unchanged. The same object finds it once it
  // is written, so the lookup isn't remembered; the result leaves out the "data" folder.
  EXPECT_STREQ(german.GetLocalizedPath("msgStringTable.txt"), "msgStringTable.txt");
  dir.Write("data/german/msgStringTable.txt", "x#");
  EXPECT_STREQ(german.GetLocalizedPath("msgStringTable.txt"), "german\\msgStringTable.txt");
  g_serviceType = 0;  // the Korean service never translates
  EXPECT_STREQ(german.GetLocalizedPath("msgStringTable.txt"), "msgStringTable.txt");
}

}  // namespace

namespace {

// The Thai and Arabic objects edit their own single-byte code pages with the base rules.
TEST(LanguageVariantTest, ThaiAndArabicTextIsEditedByteByByte) {
  plat::SetLanguageIdOverride(0x0409, 0x0409);
  struct Case {
    int service, codePage;
    std::unique_ptr<CLanguage> lang;
    std::string word;  // three characters of the code page
  } cases[] = {{5, 874, std::make_unique<CLanguageThai>(), "\xA1\xD2\xC3"},  // "การ"
               {19, 1256, std::make_unique<CLanguageArabic>(), "\xD3\xE1\xC7"}};
  for (Case& c : cases) {
    g_serviceType = c.service;
    g_codePage = c.codePage;
    g_languageFlag = 0;
    // The objects were built before their service and code page were set, so the keyboard language
    // is applied again to make them take up 874 or 1256.
    c.lang->ApplyKeyboardLanguage(0x0409);
    EXPECT_EQ(c.lang->GetCodePage(), c.codePage);
    for (char ch : c.word) c.lang->OnChar(static_cast<uint8_t>(ch), 0);
    EXPECT_EQ(c.lang->GetText(), c.word);
    c.lang->OnKeyDown(plat::kVkLeft, 0);
    // Three one-byte characters put the caret at 3, and Left moves it to 2. The backspace then
    // removes the middle byte, leaving the first and third.
    EXPECT_EQ(c.lang->GetCaret(), 2);
    c.lang->OnChar(8, 0);
    EXPECT_EQ(c.lang->GetText(), c.word.substr(0, 1) + c.word.substr(2));
    const char* text = c.word.c_str();
    // 0xA1 would be a lead byte in code page 949; here CharNext must advance by one byte only.
    EXPECT_EQ(c.lang->CharNext(text, 0), text + 1);
  }
  // There is no fixture to clean up after this test, so it puts the shared settings back itself.
  plat::ClearLanguageIdOverride();
  g_serviceType = 0;
  g_codePage = 0;
}

}  // namespace
