// The cart looks: as many as the base level allows, and a click sends the chosen look.
#include "../DialogWndFixture.h"
#include "session/Session.h"
#include "ui/windows/social/UICartListWnd.h"

namespace {

using UICartListWndTest = DialogWndTest;

TEST_F(UICartListWndTest, TheBaseLevelGivesTheLooksAndAClickChoosesOne) {
  struct Case {
    int level, looks;
  } cases[] = {{1, 1}, {40, 1}, {41, 2}, {65, 2}, {66, 3}, {81, 4}, {90, 4}, {91, 5}, {99, 5}};
  // The pairs 40 and 41, 65 and 66, 90 and 91 pin both sides of a step, so moving one of those
  // limits by a single level fails here.
  for (const Case& c : cases) EXPECT_EQ(UICartListWnd::LooksForLevel(c.level), c.looks) << c.level;
  g_session.m_baseLevel = 70;
  auto* w = Open<UICartListWnd>(WID_CART_LIST);
  // Level 70 lies between the tested 66 and 81, so three looks are due; children with ids below
  // kFirstLookId add nothing.
  int looks = 0;
  for (UIWindow* child : w->GetChildren()) looks += child->GetId() >= UICartListWnd::kFirstLookId;
  EXPECT_EQ(looks, 3);
  const Sent sent = InMode([&](RecordingMode&) { ClickAt(w, 11 + 140 + 35, 28 + 35); });
  EXPECT_EQ(Of(sent, MM_REQ_CHANGE_CART), (Sent{{MM_REQ_CHANGE_CART, 3, 0, 0}}));
  EXPECT_EQ(g_windowMgr.FindWindow(WID_CART_LIST), nullptr);
  // The session is global, so the level is put back for later tests.
  g_session.m_baseLevel = 0;
}

}  // namespace
