// The murvel box: its placement and text reach the mode on OK or Enter, empty or not, and the box goes.
#include "../DialogWndFixture.h"
#include "game/RequestRecords.h"
#include "ui/UIEditCtrl.h"
#include "ui/windows/general/UITalkieBoxWnd.h"

namespace {

using UITalkieBoxWndTest = DialogWndTest;

// Plays the box through twice with Enter, once with a text and once without, then cancels a third
// one. The placement goes in by message before any typing, and the box hands it back together with
// the text in one record. A watcher on the recording mode takes that record apart as it is sent,
// while Cancel must send no request at all.
TEST_F(UITalkieBoxWndTest, OkSendsThePlacementWithTheTextAndTheBoxGoes) {
  std::vector<std::string> sentTexts;
  std::vector<std::array<int32_t, 4>> placements;
  RecordingMode::s_watch = [&](const std::array<intptr_t, 4>& m) {
    if (m[0] != MM_REQ_007E) return;
    const auto* r = reinterpret_cast<const SkillTextRecord*>(m[1]);
    // Text and numbers are copied out here because the message carries only a pointer to the
    // record, which need not outlive the call.
    sentTexts.push_back(r->text);
    placements.push_back({r->skillId, r->x, r->y, r->level});
  };
  const int32_t placement[4] = {125, 40, 41, 3};
  for (const char* text : {"Beware", ""}) {
    UIWindow* w = g_windowMgr.MakeWindow(WID_TALKIE_BOX);
    ASSERT_NE(dynamic_cast<UITalkieBoxWnd*>(w), nullptr);
    w->SendMsg(nullptr, UITalkieBoxWnd::UM_SET_SKILLPOS, reinterpret_cast<intptr_t>(placement), 0, 0, 0);
    InMode([&](RecordingMode&) {
      Type(text);
      Key(plat::VK_RETURN);
    });
    EXPECT_FALSE(g_windowMgr.IsInList(w));
  }
  EXPECT_EQ(sentTexts, (std::vector<std::string>{"Beware", ""}));
  EXPECT_EQ(placements[0], (std::array<int32_t, 4>{125, 40, 41, 3}));
  UIWindow* w = g_windowMgr.MakeWindow(WID_TALKIE_BOX);
  Draw(w);
  EXPECT_GT(Count(w, 0x000000, 16, 2, 150, 16), 10) << "the title";
  const Sent sent = InMode([&](RecordingMode&) { Press(w, ID_CANCEL); });
  EXPECT_TRUE(Of(sent, MM_REQ_007E).empty());
  EXPECT_FALSE(g_windowMgr.IsInList(w));
}

}  // namespace
