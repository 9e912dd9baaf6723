// The skill windows with the game mode and the test server: skills dragged from the tree onto the shortcut
// bar and the slot changes the server reads, the bar's keys using skills and items, the tree's raises
// applied, and the companion list's raise and use, each request read field by field at the server.
#include "RequestFixture.h"
#include "app/Services.h"
#include "platform/Keys.h"
#include "session/SessionServices.h"
#include "session/SkillIdNames.h"
#include "ui/WindowIds.h"
#include "ui/windows/items/UIHomunSkillListWnd.h"
#include "ui/windows/items/UIShortCutWnd.h"
#include "ui/windows/items/UISkillListWnd.h"
#include "ui/windows/social/UIListSelectWnd.h"

#include <functional>

namespace {

// Runs the skill windows inside a live game mode and reads the requests they cause at the test
// server. The fixture fills the global session with tree skills 19 and 29, companion skill 8001
// and a potion, entries that the window clicks and bar keys below rely on. Each test passes its
// body to InGame, works the windows by mouse, key or message, and then checks the packets that
// arrived, either as raw offsets or as named fields.
SkillInfo Learned(int id, uint32_t target, int level, int sp, int cell) {
  SkillInfo s;
  s.m_isValid = 1;
  s.m_skillId = id;
  s.m_targetKind = target;
  s.m_level = level;
  s.m_spCost = sp;
  s.m_upgradable = 1;
  s.m_maxLevel = 10;
  s.m_treePosition = cell;
  s.m_idName = GetSkillIdName(id);
  return s;
}

// Requests for skill 8001 are expected to name this id as their target, where the player's own
// skill 29 names the account id.
constexpr uint32_t kHomun = 3001;

class SkillWindowsTest : public ZoneRequestTest {
 protected:
  void SetUp() override {
    ZoneRequestTest::SetUp();
    ConnectSessionServices();
    g_windowMgr.SetDefaultWndInfo();
    // Target kind 1 makes skill 19 wait for an aimed target, while kind 4 lets skill 29 go out at
    // once on the player. The last argument is the tree cell, so 19 is pressed in cell 0 and 29 in
    // cell 1.
    g_session.m_skills = {Learned(19, 1, 3, 12, 0), Learned(29, 4, 2, 18, 1)};
    g_session.m_skillTreeSkills[0].assign(g_session.m_skills.begin(), g_session.m_skills.end());
    g_session.m_skillTreePositions[0] = {0, 1};
    g_session.m_homunSkills = {Learned(8001, 4, 2, 15, -1)};
    // A use level an earlier test chose would ride along in the slots the server hears.
    for (int skill : {19, 29}) g_session.SetSkillUseLevel(skill, 0);
    // The raise test clicks three times against these two points, so a change here changes the
    // number of requests it expects.
    g_session.m_skillPoints = 2;
    g_session.m_homunSkillPoints = 1;
    g_session.m_homunId = kHomun;
    g_session.m_isSimpleSkillWnd = 0;
    // The drag test expects an exact list of slot changes, so the bar has to start empty.
    g_session.ClearShortcutRecords();
    g_session.m_shortcutPage = 0;
    ItemInfo potion;
    potion.SetItemId(501);
    potion.m_itemIndex = 2, potion.m_num = 5, potion.m_isIdentified = 1;
    g_session.ClearInventory();
    g_session.UpdateInventoryItem(potion);
    UIHomunSkillListWnd::ResetShared();
    clock.Advance(5000);
  }
  void TearDown() override {
    g_session.m_skills.clear();
    g_session.m_homunSkills.clear();
    for (auto& list : g_session.m_skillTreeSkills) list.clear();
    for (auto& cells : g_session.m_skillTreePositions) cells.clear();
    g_session.m_homunId = 0;
    g_session.ClearShortcutRecords();
    g_session.ClearInventory();
    g_sessionServices = SessionServices();
    // The raise test installs its own modal answer; left in place it would also answer boxes in
    // later tests.
    g_windowMgr.m_modalFrame = nullptr;
    ZoneRequestTest::TearDown();
  }
  // The factory creates the mode itself and gets only an int, so the body travels through the
  // static s_body. Afterwards the factory and the body are both cleared: the body captures locals
  // of the calling test by reference and must not outlive it.
  void InGame(std::function<void(BodyGameMode&)> body) {
    BodyGameMode::s_body = std::move(body);
    g_modeMgr.SetModeFactory([](int) -> std::unique_ptr<CMode> { return std::make_unique<BodyGameMode>(); });
    g_modeMgr.Run(1, "test.rsw");
    g_modeMgr.SetModeFactory(nullptr);
    g_modeMgr.Reset();
    BodyGameMode::s_body = nullptr;
  }
  // DragToBar calls this once per drag, so asking with 1 has to leave a bar that is already open
  // in place.
  static UIShortCutWnd* Bar() {
    g_windowMgr.ToggleWindow(WID_SHORT_CUT, 1);
    return dynamic_cast<UIShortCutWnd*>(g_windowMgr.FindWindow(WID_SHORT_CUT));
  }
  // A press on a skill of the tree, then a release over a column of the bar.
  static void DragToBar(BodyGameMode& mode, int cell, int column) {
    auto* tree = dynamic_cast<UISkillListWnd*>(g_windowMgr.MakeWindow(WID_SKILL_LIST));
    // Cells are 68 pixels apart: cell 0 is pressed at x 88 and cell 1 at x 156.
    tree->OnLBtnDown(72 + 68 * cell + 16, 56);
    // A failed assertion here leaves only this helper; the calling test goes on with its next
    // step.
    ASSERT_EQ(mode.GetDragRecord().m_dragSource, DRAG_SKILL);
    const UIShortCutWnd* bar = Bar();
    // Columns are 29 pixels apart, so column 4 is dropped 10 + 116 = 126 pixels right of the bar's
    // left edge.
    mode.SendMsg(MM_DROP_DRAGGED_ITEM, bar->GetX() + 10 + 29 * column, bar->GetY() + 12, 0);
    EXPECT_EQ(mode.GetDragRecord().m_dragSource, DRAG_NONE) << "every drop ends the drag";
  }
};

TEST_F(SkillWindowsTest, SkillsDraggedFromTheTreeSitOnTheBarAndTheServerHearsEverySlot) {
  InGame([&](BodyGameMode& mode) {
    // The chosen use level 2, not the learned level 3, is what the slot carries as its count.
    // Skill 29 has no chosen level and sends 0.
    g_session.SetSkillUseLevel(19, 2);
    DragToBar(mode, 0, 0);
    DragToBar(mode, 1, 1);
    DragToBar(mode, 0, 4);  // skill 19 at the same level moves from column 0 to 4
  });
  const auto sent = Drain();
  // Three drags give four packets, because moving skill 19 first empties slot 0 and then fills
  // slot 4.
  ASSERT_EQ(sent.size(), 4u);
  struct Slot {
    uint32_t index, kind, id, count;
  };
  const Slot expected[] = {{0, 1, 19, 2}, {1, 1, 29, 0}, {0, 0, 0, 0}, {4, 1, 19, 2}};
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].id, 0x02ba) << i;
    // The 11 bytes are the packet id (2), slot index (2), kind (1), skill id (4) and count (2),
    // which gives the offsets read below.
    ASSERT_EQ(sent[i].bytes.size(), 11u);
    EXPECT_EQ(sent[i].U16(2), expected[i].index) << i;
    EXPECT_EQ(sent[i].U8(4), expected[i].kind) << i;
    EXPECT_EQ(sent[i].U32(5), expected[i].id) << i;
    EXPECT_EQ(sent[i].U16(9), expected[i].count) << i;
  }
}

TEST_F(SkillWindowsTest, TheBarsKeysUseTheSelfSkillAtOnceAimTheOtherAndUseTheItem) {
  // A record holds kind, id and level: kind 1 is a skill and kind 0 an item. Key F1 reads record
  // 0, and the keys after it read the following records.
  g_session.m_shortcutRecords[0] = {1, 29, 2};
  g_session.m_shortcutRecords[1] = {1, 19, 3};
  g_session.m_shortcutRecords[2] = {1, 8001, 1};
  g_session.m_shortcutRecords[3] = {0, 501, 0};
  InGame([&](BodyGameMode& mode) {
    Bar();
    g_windowMgr.OnKeyDown(plat::VK_F1, 0, 1);
    Fields f = One();
    EXPECT_EQ(f["id"], "0438");
    EXPECT_EQ(f["skill"], "29");
    EXPECT_EQ(f["level"], "2");
    EXPECT_EQ(f["target"], std::to_string(g_session.m_accountId));
    g_windowMgr.OnKeyDown(plat::VK_F1 + 1, 0, 1);
    EXPECT_TRUE(Drain().empty()) << "an aimed skill waits for its target";
    EXPECT_EQ(mode.m_skillSelectMode, 2);
    EXPECT_EQ(mode.m_skillSelectId, 19);
    EXPECT_EQ(mode.m_skillSelectLevel, 3);
    // The aimed skill stays selected in the mode until it is cleared, so the aim is ended before
    // the next key is tried.
    mode.SendMsg(MM_CLEAR_SKILL_SELECT, 0, 0, 0);
    g_windowMgr.OnKeyDown(plat::VK_F1 + 2, 0, 1);
    f = One();
    EXPECT_EQ(f["skill"], "8001");
    EXPECT_EQ(f["target"], std::to_string(kHomun)) << "the companion's skill on the companion";
    g_windowMgr.OnKeyDown(plat::VK_F1 + 3, 0, 1);
    f = One();
    EXPECT_EQ(f["id"], "0439");
  });
}

TEST_F(SkillWindowsTest, TheTreesRaisesGoOutAsOneRequestPerPointOnApply) {
  // Answers a modal question with yes, so that applying the raises can finish without a player.
  g_windowMgr.m_modalFrame = [] { g_windowMgr.SetModalResult(ID_YES); };
  InGame([&](BodyGameMode&) {
    auto* tree = dynamic_cast<UISkillListWnd*>(g_windowMgr.MakeWindow(WID_SKILL_LIST));
    for (int i = 0; i < 3; ++i) {
      tree->OnLBtnDown(72 + 16, 56);
      tree->OnLBtnUp(72 + 16, 56);
    }
    EXPECT_EQ(tree->GetPoints(), 0) << "two points for three clicks";
    tree->SendMsg(nullptr, UM_COMMAND, UISkillListWnd::ID_APPLY, 0, 0, 0);
  });
  const auto sent = Drain();
  // The request names only the skill and no amount, so two points on skill 19 need two packets.
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& p : sent) {
    EXPECT_EQ(p.id, 0x0112);
    EXPECT_EQ(p.U16(2), 19u);
  }
}

TEST_F(SkillWindowsTest, TheHomunculusListRaisesAndUsesItsSkillOnTheHomunculus) {
  InGame([&](BodyGameMode&) {
    auto* list = dynamic_cast<UIHomunSkillListWnd*>(g_windowMgr.MakeWindow(WID_HOMUN_SKILL_LIST));
    ASSERT_NE(list, nullptr);
    // The raise is sent at once and spends the one companion point; this list has no apply step as
    // the tree has.
    list->SendMsg(nullptr, UM_COMMAND, UIHomunSkillListWnd::ID_RAISE, 0, 0, 0);
    Fields f = One();
    EXPECT_EQ(f["id"], "0112");
    EXPECT_EQ(f["skill"], "8001");
    list->OnLBtnDown(150, 20);
    list->SendMsg(nullptr, UM_COMMAND, UIHomunSkillListWnd::ID_USE, 0, 0, 0);
    f = One();
    EXPECT_EQ(f["id"], "0438");
    EXPECT_EQ(f["skill"], "8001");
    EXPECT_EQ(f["level"], "2");
    EXPECT_EQ(f["target"], std::to_string(kHomun));
  });
}

TEST_F(SkillWindowsTest, ASpellChosenFromTheServersListReachesItWithItsListKind) {
  InGame([&](BodyGameMode&) {
    auto* spells = dynamic_cast<UISpellListWnd*>(g_windowMgr.MakeWindow(WID_SPELL_LIST));
    ASSERT_NE(spells, nullptr);
    spells->SendMsg(nullptr, UM_MENU_ADDITEM, 19, 0, 0, 0);
    spells->SendMsg(nullptr, 27, 3, 0, 0, 0);  // the list's kind, as the server's list sets it
    // The double click at y 46 picks the one entry added above, and the request carries the kind
    // set before it.
    spells->OnLBtnDblClk(60, 34 + 12);
    Fields f = One();
    EXPECT_EQ(f["id"], "0443");
    EXPECT_EQ(f["skill"], "19");
    EXPECT_EQ(f["kind"], "3");
  });
}

}  // namespace
