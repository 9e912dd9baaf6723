// The account-merge choice: the grid follows the character count, at most nine are kept, and a record past
// the listed count is neither shown nor offered.
#include "../UIArtFixture.h"
#include "app/LoginMessages.h"
#include "app/MsgStr.h"
#include "ui/UIMsgBoxWnd.h"
#include "ui/UIStaticText.h"
#include "ui/windows/UICharInfoPanelWnd.h"
#include "ui/windows/UISelCharForIntegrationWnd.h"

#include <cstring>

namespace {

// MergeMode hands out pointers into this vector, so it must not grow or be cleared while a window
// made by WithWindow may still use them.
std::vector<CharacterInfo> g_records;
std::vector<std::string> g_boxes;
int g_answer = ID_YES;

// A login mode that knows the merge list's records by slot.
class MergeMode : public RecordingMode {
 public:
  // The lookup goes by the record's slot and not by its place in the vector: with slots 0, 1 and
  // 5, asking for 5 finds the third record. A slot without a record falls through to the recording
  // base, like any other message.
  intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t c) override {
    if (message == MM_GET_CHAR_BY_SLOT)
      for (const CharacterInfo& r : g_records)
        if (r.slot == a) return reinterpret_cast<intptr_t>(&r);
    return RecordingMode::SendMsg(message, a, b, c);
  }
};

// Plays the player at each modal box. The text is noted before the result is set, and a modal
// window of another type is answered too but leaves no text.
void AnswerBox() {
  if (auto* box = dynamic_cast<UIMsgBoxWnd*>(g_windowMgr.GetModalBox())) g_boxes.push_back(box->GetText());
  g_windowMgr.SetModalResult(g_answer);
}

class UISelCharForIntegrationTest : public UIArtTest {
 public:
  void SetUp() override {
    UIArtTest::SetUp();
    g_records.clear();
    g_boxes.clear();
    g_answer = ID_YES;
    g_windowMgr.m_modalFrame = AnswerBox;
  }
  void TearDown() override {
    // The session is global, so a count left here would reach the next test.
    g_session.m_charCount = 0;
    UIArtTest::TearDown();
  }
  // Appends one record per slot. The count is the number of records, not the highest slot plus
  // one: {0, 1, 5} gives 3, which leaves slot 5 past the listed count.
  void Records(std::initializer_list<int> slots) {
    for (int slot : slots) {
      CharacterInfo c;
      c.charId = 1000 + static_cast<uint32_t>(slot);
      c.slot = static_cast<uint8_t>(slot);
      std::snprintf(c.name, sizeof c.name, "Char%d", slot);
      g_records.push_back(c);
    }
    g_session.m_charCount = static_cast<int32_t>(g_records.size());
  }
  // Runs the body with the window made inside a mode that answers the records.
  void WithWindow(const std::function<void(UISelCharForIntegrationWnd*)>& body) {
    // The window has to be made while the mode runs, so that its requests for records reach
    // MergeMode. A failed ASSERT in the body leaves only that lambda, and the clean-up after Run
    // still happens.
    RecordingMode::s_body = [&](RecordingMode&) {
      body(static_cast<UISelCharForIntegrationWnd*>(g_windowMgr.MakeWindow(134)));
    };
    g_modeMgr.SetModeFactory([](int) -> std::unique_ptr<CMode> { return std::make_unique<MergeMode>(); });
    g_modeMgr.Run(0, "");
    g_modeMgr.SetModeFactory(nullptr);
    g_modeMgr.Reset();
  }
};

TEST_F(UISelCharForIntegrationTest, TheGridFollowsTheCountAndSlotsPastItAreNotOffered) {
  Records({0, 1, 5});
  WithWindow([](UISelCharForIntegrationWnd* w) {
    ASSERT_NE(w, nullptr);
    // Six columns of 81 with 27 on either side: 6 * 81 + 54 = 540.
    EXPECT_EQ(w->GetWidth(), 540);
    EXPECT_EQ(w->GetColumns(), 6);
    EXPECT_FALSE(w->IsSlotEmpty(0));
    EXPECT_FALSE(w->IsSlotEmpty(1));
    EXPECT_TRUE(w->IsSlotEmpty(2));
    EXPECT_EQ(w->GetCheckBox(1)->GetX(), 63 + 81);
    EXPECT_LT(w->GetCheckBox(2)->GetX(), 0) << "no character: the box stays off the window";
    // Slot 5 has a record, but the count of 3 ends the list at slot 2, so no box is made from
    // index 3 on.
    EXPECT_EQ(w->GetCheckBox(3), nullptr);
    // The panel follows the pointer over a character and goes elsewhere.
    w->OnMouseMove(27 + 81 + 10, 150);
    // x 118 is 10 pixels into column 1, which begins at 27 + 81 = 108.
    ASSERT_NE(w->GetPanel(), nullptr);
    EXPECT_EQ(w->GetPanel()->GetTexts()[0].second, "Char1");
    EXPECT_EQ(w->GetPanel()->GetTexts().size(), 12u);
    EXPECT_EQ(w->GetPanel()->GetX(), w->GetX() + 27 + 81 + 10 + 20);
    w->OnMouseMove(27 + 2 * 81 + 10, 150);  // slot 2 has no character
    g_windowMgr.ProcessInput();
    EXPECT_EQ(w->GetPanel(), nullptr);
    w->OnMouseMove(27 + 10, 230);  // between the rows
    EXPECT_EQ(w->GetPanel(), nullptr);
  });
}

TEST_F(UISelCharForIntegrationTest, ATenthCheckIsRefusedAndNothingCheckedIsNotSent) {
  Records({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  WithWindow([](UISelCharForIntegrationWnd* w) {
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetWidth(), 783);
    EXPECT_EQ(w->GetColumns(), 9);
    // With nine columns index 10 is row 1, column 1, so the box stands one step of 81 across and
    // one of 149 down, at 144, 226.
    EXPECT_EQ(w->GetCheckBox(10)->GetX(), 63 + 81);  // second row
    EXPECT_EQ(w->GetCheckBox(10)->GetY(), 77 + 149);
    w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
    // One press of OK gives both boxes: the first is answered with yes, and only then does the
    // second report that nothing is checked.
    EXPECT_EQ(g_boxes, (std::vector<std::string>{MsgStr(1211), MsgStr(1217)}));
    EXPECT_TRUE(g_windowMgr.IsInList(w));
    g_boxes.clear();
    for (int i = 0; i < 10; ++i) w->GetCheckBox(i)->SetCheck(1);
    // Nine checks pass without a box. The tenth brings the message and its box goes back to
    // unchecked.
    EXPECT_EQ(g_boxes, std::vector<std::string>{MsgStr(1212)});
    EXPECT_EQ(w->GetCheckedCount(), 9);
    EXPECT_EQ(w->GetCheckBox(9)->GetState(), 0);
    // Unchecking one of the nine makes room, so the box refused before is now accepted and the
    // count is nine again.
    w->GetCheckBox(0)->SetCheck(0);
    w->GetCheckBox(9)->SetCheck(1);
    EXPECT_EQ(w->GetCheckedCount(), 9);
    g_boxes.clear();
    g_answer = ID_NO;  // the question answered no: nothing happens
    w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
    g_windowMgr.ProcessInput();
    EXPECT_TRUE(g_windowMgr.IsInList(w));
    g_answer = ID_YES;
    w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
    g_windowMgr.ProcessInput();
    EXPECT_FALSE(g_windowMgr.IsInList(w));
  });
}

}  // namespace
