// The warp destination choice: the rows a destination shows and what OK and Cancel send back.
#include "../DialogWndFixture.h"
#include "ui/UIListBox.h"
#include "ui/windows/general/UIWarpSelectWnd.h"

namespace {

// Fills the list by messages, the skill first and then one per destination, and checks the answer
// that goes out. Rows may show a translated name, but the answer carries the raw text the entry
// came with. The request's third value is the skill, so it must be set before an answer is sent.
constexpr intptr_t kWarpSkill = 27;

class UIWarpSelectWndTest : public DialogWndTest {
 public:
  UIWarpSelectWnd* Warp(std::initializer_list<const char*> places) {
    auto* w = Open<UIWarpSelectWnd>(WID_WARP_SELECT);
    w->SendMsg(nullptr, UIWarpSelectWnd::UM_WARP_SETSKILL, kWarpSkill, 0, 0, 0);
    for (const char* p : places)
      w->SendMsg(nullptr, UIWarpSelectWnd::UM_WARP_ADDENTRY, reinterpret_cast<intptr_t>(p), 0, 0, 0);
    return w;
  }
};

TEST_F(UIWarpSelectWndTest, RowsShowTheRandomPlaceAndCancelByNameAndAnswerWithTheRawText) {
  UIWarpSelectWnd* w = Warp({"Random", "sample_port.gat", "cancel"});
  ASSERT_EQ(w->GetList()->GetCount(), 3);
  EXPECT_EQ(w->GetList()->m_rows[0], MsgStr(212));
  EXPECT_EQ(w->GetList()->m_rows[2], MsgStr(218));
  EXPECT_EQ(w->GetEntries()[1], "sample_port.gat");
  Sent sent = InMode([&](RecordingMode&) { Press(w, ID_OK); });
  EXPECT_TRUE(Of(sent, MM_REQ_011B).empty()) << "no row chosen";
  EXPECT_NE(g_windowMgr.FindWindow(WID_WARP_SELECT), nullptr);
  WatchText(MM_REQ_011B, 1);
  for (int row : {0, 2}) {
    w = Warp({"Random", "sample_port.gat", "cancel"});
    sent = InMode([&](RecordingMode&) {
      // The first key press selects row 0, so two more reach row 2. Enter then answers as OK does.
      w->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
      if (row == 2) {
        w->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
        w->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
      }
      Key(plat::VK_RETURN);
    });
    ASSERT_EQ(Of(sent, MM_REQ_011B).size(), 1u);
    EXPECT_EQ(Of(sent, MM_REQ_011B)[0][2], kWarpSkill);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_WARP_SELECT), nullptr);
    // Lets the window manager finish with the closed window before the next one opens.
    g_windowMgr.ProcessInput();
  }
  w = Warp({"sample_port.gat"});
  InMode([&](RecordingMode&) { Press(w, ID_CANCEL); });
  // The last "cancel" comes from the Cancel button, although that list had no such entry.
  EXPECT_EQ(texts, (std::vector<std::string>{"Random", "cancel", "cancel"}));
}

}  // namespace
