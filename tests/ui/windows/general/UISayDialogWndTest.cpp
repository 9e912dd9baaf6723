// The NPC dialogue: pages of text, the next and close buttons with their click guard, and Enter.
#include "../DialogWndFixture.h"
#include "ui/UIListBox.h"
#include "ui/windows/general/UISayDialogWnd.h"

namespace {

constexpr intptr_t kNpc = 110000007;

class UISayDialogWndTest : public DialogWndTest {
 public:
  UISayDialogWnd* Say(const char* text) {
    auto* w = Open<UISayDialogWnd>(WID_SAY_DIALOG);
    w->SendMsg(nullptr, UM_SAY_ADD_TEXT, reinterpret_cast<intptr_t>(text), kNpc, 0, 0);
    return w;
  }
};

TEST_F(UISayDialogWndTest, TextPilesUpUntilTheNextClickThenStartsAFreshPage) {
  const Sent sent = InMode([&](RecordingMode&) {
    UISayDialogWnd* w = Say("Welcome to the inn.");
    Say("Rooms are cheap.");
    EXPECT_EQ(w->GetViewer()->GetCount(), 2);
    w->SendMsg(nullptr, UM_SAY_SHOW_NEXT, 0, 0, 0, 0);
    Draw(w);
    // The next button fills the row from the right: x 280 - 4 - 42, y 180 - 24.
    EXPECT_EQ(w->GetPixelRef(234 + 20, 156 + 10), Ref(dialogart::kNext));
    EXPECT_GT(Count(w, dialogart::kSysBox, 0, 0, 14, 14), 150) << "the system-box frame";
    Press(w, 152);
    EXPECT_TRUE(w->GetButtons().empty()) << "the click takes the button away";
    Say("Second page.");
    EXPECT_EQ(w->GetViewer()->GetCount(), 1);
  });
  ASSERT_EQ(Of(sent, MM_REQ_NPC_NEXT).size(), 1u);
  EXPECT_EQ(Of(sent, MM_REQ_NPC_NEXT)[0], (std::array<intptr_t, 4>{MM_REQ_NPC_NEXT, kNpc, 152, 0}));
}

TEST_F(UISayDialogWndTest, NextClicksWithin300MsOfTheLastAreIgnored) {
  const Sent sent = InMode([&](RecordingMode&) {
    UISayDialogWnd* w = Say("Talk.");
    for (int wait : {0, 200, 100}) {
      clock.Advance(static_cast<uint32_t>(wait));
      w->SendMsg(nullptr, UM_SAY_SHOW_NEXT, 0, 0, 0, 0);
      w->SendMsg(nullptr, UM_COMMAND, 152, 0, 0, 0);
    }
  });
  // The first and the third (300 ms after the first) go out.
  EXPECT_EQ(Of(sent, MM_REQ_NPC_NEXT).size(), 2u);
}

TEST_F(UISayDialogWndTest, EnterAsksForTheNextPageOrClosesAndDoesNothingWithoutAButton) {
  const Sent sent = InMode([&](RecordingMode&) {
    UISayDialogWnd* w = Say("Talk.");
    Key(plat::VK_RETURN);
    w->SendMsg(nullptr, UM_SAY_SHOW_NEXT, 0, 0, 0, 0);
    Key(plat::VK_RETURN);
    w->SendMsg(nullptr, UM_SAY_SHOW_CLOSE, 0, 0, 0, 0);
    Key(plat::VK_RETURN);
    Key(plat::VK_RETURN);
  });
  EXPECT_EQ(Of(sent, MM_REQ_NPC_NEXT).size(), 1u);
  // The close answer has no click guard: both Enters send it, with the key's command id.
  ASSERT_EQ(Of(sent, MM_REQ_NPC_CLOSE).size(), 2u);
  EXPECT_EQ(Of(sent, MM_REQ_NPC_CLOSE)[0], (std::array<intptr_t, 4>{MM_REQ_NPC_CLOSE, kNpc, 135, 0}));
}

}  // namespace
