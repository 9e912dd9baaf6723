// The input-method windows through the window manager: the candidate page's width and arrows by language
// type, the selection marks, the text box's rounded width, and the phonetic composition that the window
// procedure shows while the language object composes.
#include "../DialogWndFixture.h"
#include "app/ClientInfo.h"
#include "platform/TextInput.h"
#include "ui/windows/social/ImeWindows.h"

#include <array>
#include <cstring>

namespace {

using Candidates = UIImeCandidateWnd;
constexpr uint32_t kArrowOn = 0x709FFF, kArrowOff = 0xD2D2D2, kRed = 0xFF0000;

// A language object that is composing two phonetic symbols while told so.
class ComposingLanguage : public CLanguage {
 public:
  const char* GetCompositionText() override { return composing ? "\xA3\xB8\xA3\xBD" : ""; }
  int IsComposing() override { return composing ? 4 : 0; }
  int OnWindowMessage(void*, uint32_t, uintptr_t, intptr_t, int* handled) override {
    *handled = 1;
    return 0;
  }
  bool composing = false;
};

class ImeWindowsTest : public DialogWndTest {
 public:
  void TearDown() override {
    g_languageType = 0;
    DialogWndTest::TearDown();
  }
  // A page through the window manager's message, as the language object's owner sends it.
  Candidates* Page(std::vector<const char*> texts, Candidates::Record record) {
    record.count = static_cast<int32_t>(texts.size());
    g_windowMgr.SendMsg(UIWM_IME_CANDIDATES_OPEN, reinterpret_cast<intptr_t>(texts.data()),
                        reinterpret_cast<intptr_t>(&record), 0, 0);
    return dynamic_cast<Candidates*>(g_windowMgr.FindWindow(WID_IME_CANDIDATE));
  }
  int Label(UIWindow* w, int i, const char* text) {
    const std::string label = std::to_string(i) + " " + text;
    return w->GetTextWidth(label.c_str(), 0, 0, 12, 0);
  }
};

TEST_F(ImeWindowsTest, ARowOfCandidatesIsAsWideAsItsTextsAndItsArrowsShowTheOtherPages) {
  const std::vector<const char*> nine = {"ka", "ki", "ku", "ke", "ko", "sa", "si", "su", "se"};
  struct Case {
    int32_t page, lastPage;
    bool left, right;
  } cases[] = {{0, 2, false, true}, {1, 2, true, true}, {2, 2, true, false}, {0, 0, false, false}};
  for (const Case& c : cases) {
    Candidates* w = Page(nine, {0, c.page, c.lastPage, 0});
    ASSERT_NE(w, nullptr);
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += Label(w, i + 1, nine[size_t(i)]) + 8;
    EXPECT_EQ(w->GetWidth(), 22 + sum);
    EXPECT_EQ(w->GetHeight(), 34);
    Draw(w);
    EXPECT_EQ(w->GetPixelRef(12, 18), Ref(c.left ? kArrowOn : kArrowOff)) << c.page;
    EXPECT_EQ(w->GetPixelRef(w->GetWidth() - 12, 18), Ref(c.right ? kArrowOn : kArrowOff)) << c.page;
  }
  // Type 0 draws every text black; types 3 and 4 the selected one red.
  Candidates* w = Page({"ka", "ki"}, {1, 0, 0, 0});
  Draw(w);
  EXPECT_EQ(Count(w, kRed, 14, 10, w->GetWidth() - 14, 26), 0);
  g_languageType = 4;
  Draw(w);
  const int second = 14 + Label(w, 1, "ka") + 8;
  EXPECT_EQ(Count(w, kRed, 14, 10, second, 26), 0);
  EXPECT_GT(Count(w, kRed, second, 10, w->GetWidth() - 14, 26), 0);
  g_windowMgr.SendMsg(UIWM_IME_CANDIDATES_CLOSE, 0, 0, 0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_IME_CANDIDATE), nullptr);
}

TEST_F(ImeWindowsTest, TheTallListMarksTheSelectionAndKeepsItsRowsAndPageTextInside) {
  g_languageType = 2;
  Candidates* w = Page({"a", "bb", "ccc", "d", "e", "f", "g", "h", "i"}, {2, 1, 3, 0});
  ASSERT_NE(w, nullptr);
  // Short candidates keep the width the page text needs.
  EXPECT_EQ(w->GetWidth(), 120);
  Page({"a much longer candidate text than any"}, {0, 0, 0, 0});
  EXPECT_EQ(w->GetWidth(), 22 + Label(w, 1, "a much longer candidate text than any") + 8);
  Page({"a", "bb", "ccc", "d", "e", "f", "g", "h", "i"}, {2, 1, 3, 0});
  EXPECT_GE(w->GetHeight(), 192 + 12);
  Draw(w);
  // The chip behind the third row, and only there.
  EXPECT_EQ(w->GetPixelRef(9, 12 + 40), Ref(dialogart::kChipSelected));
  EXPECT_NE(w->GetPixelRef(9, 12), Ref(dialogart::kChipSelected));
  // "2 / 4" ends at x = 110.
  EXPECT_GT(Count(w, 0x000000, 80, 192, 110, 204), 0);
  EXPECT_EQ(Count(w, 0x000000, 111, 192, w->GetWidth() - 14, 204), 0);
}

TEST_F(ImeWindowsTest, AShortPageReadsOnlyItsOwnTexts) {
  // The window procedure passes as many pointers as the page holds; the rest stay empty.
  std::array<const char*, 2> two = {"x", "y"};
  Candidates::Record record{0, 0, 0, 2};
  g_windowMgr.SendMsg(UIWM_IME_CANDIDATES_OPEN, reinterpret_cast<intptr_t>(two.data()),
                      reinterpret_cast<intptr_t>(&record), 0, 0);
  auto* w = dynamic_cast<Candidates*>(g_windowMgr.FindWindow(WID_IME_CANDIDATE));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetCandidates()[1], "y");
  EXPECT_EQ(w->GetCandidates()[2], "");
  // A count out of range is held to the page.
  record.count = 40;
  std::array<const char*, 9> nine{};
  w->SendMsg(nullptr, Candidates::UM_IME_CANDIDATES, reinterpret_cast<intptr_t>(nine.data()),
             reinterpret_cast<intptr_t>(&record), 0, 0);
  EXPECT_EQ(w->GetRecord().count, 9);
}

TEST_F(ImeWindowsTest, TheTextBoxGrowsInStepsOf28) {
  auto* w = dynamic_cast<UIImeStringWnd*>(g_windowMgr.MakeWindow(WID_IME_STRING));
  ASSERT_NE(w, nullptr);
  w->SendMsg(nullptr, UIImeStringWnd::UM_IME_STRING, reinterpret_cast<intptr_t>(""), 0, 0, 0);
  EXPECT_EQ(w->GetWidth(), 34);
  for (const char* text : {"abc", "a longer text", "WWWWWWWWWWWWWWWW"}) {
    w->SendMsg(nullptr, UIImeStringWnd::UM_IME_STRING, reinterpret_cast<intptr_t>(text), 0, 0, 0);
    const int needed = w->GetTextWidth(text, 0, 0, 12, 0) + 20;
    EXPECT_EQ(w->GetWidth() % 28, 0) << text;
    EXPECT_GE(w->GetWidth(), needed) << text;
    EXPECT_LT(w->GetWidth(), needed + 28) << text;
    EXPECT_EQ(w->GetHeight(), 34);
  }
  w->SendMsg(nullptr, UIImeStringWnd::UM_IME_STRING, 0, 0, 0, 0);
  EXPECT_EQ(w->GetText(), "WWWWWWWWWWWWWWWW") << "a null text is ignored";
  Draw(w);
  EXPECT_GT(Count(w, 0x000000, 10, 12, w->GetWidth() - 10, 26), 0);
}

TEST_F(ImeWindowsTest, ThePhoneticCompositionShowsWhileTheLanguageComposes) {
  ComposingLanguage composing;
  g_language = &composing;
  g_languageType = 4;
  WndProc(&window, plat::kWmImeComposition, 0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_IME_COMPOSITION), nullptr);
  composing.composing = true;
  WndProc(&window, plat::kWmImeComposition, 0, 0);
  UIWindow* w = g_windowMgr.FindWindow(WID_IME_COMPOSITION);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetWidth(), 60);
  EXPECT_EQ(w->GetHeight(), 18);
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(0, 0), Ref(dialogart::kChip));
  EXPECT_EQ(w->GetPixelRef(30, 9), Ref(dialogart::kChip));
  // Two symbols: the first two cells hold text, the last two stay empty.
  EXPECT_GT(Count(w, 0x000000, 2, 1, 16, 17), 0);
  EXPECT_GT(Count(w, 0x000000, 16, 1, 30, 17), 0);
  EXPECT_EQ(Count(w, 0x000000, 30, 1, 59, 17), 0);
  // Another language type shows nothing.
  g_languageType = 0;
  w->ClearSurface(kUIColorKey);
  Draw(w);
  EXPECT_EQ(Count(w, dialogart::kChip, 0, 0, 60, 18), 0);
  composing.composing = false;
  WndProc(&window, plat::kWmImeComposition, 0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_IME_COMPOSITION), nullptr);
  g_language = &language;
}

}  // namespace
