// The shortcut bar through the window manager: drops on its columns, the slots the session and the server
// get, uses by key, battle key, double click and quick spell, presses that start drags, the description on a
// right press, the hover texts, the delay marks and levels drawn, the saved record and F12's pages.
#include "SkillWndFixture.h"
#include "app/MsgIds.h"
#include "game/RequestRecords.h"
#include "platform/Keys.h"
#include "ui/UIMsgBoxWnd.h"
#include "ui/windows/general/UISkillDescribeWnd.h"
#include "ui/windows/items/UIShortCutWnd.h"

namespace {

// Works the shortcut bar from both ends: by drops, presses and keys, and by slots written straight
// into the session. A slot is a record of kind, id and count, kind 0 for an item and 1 for a
// skill, and its place is nine times the page plus the column. The bar takes its slots from the
// session when it opens or is refreshed and hides those that cannot be used now, without changing
// the record. InGame runs a step under a recording mode, and Of picks out of its messages the ones
// a test looks at.
class ShortCutWndTest : public SkillWndTest {
 public:
  // The skills must be known and the potion carried, or the bar would hide their slots. The potion
  // has inventory index 2, the number expected in the use and drag messages.
  void SetUp() override {
    SkillWndTest::SetUp();
    LearnSkills();
    g_session.UpdateInventoryItem(Potion(2, 5));
  }
  // Shows the bar through the manager, so tests write their slots and page before calling it.
  static UIShortCutWnd* Bar() {
    g_windowMgr.ToggleWindow(WID_SHORT_CUT, 1);
    return dynamic_cast<UIShortCutWnd*>(g_windowMgr.FindWindow(WID_SHORT_CUT));
  }
  // The screen point over a column's icon.
  static void ColumnPoint(const UIShortCutWnd* bar, int column, int& x, int& y) {
    x = bar->GetX() + 10 + 29 * column;
    y = bar->GetY() + 12;
  }
  // Sends the drop through the manager at a screen point, so finding the window and the column is
  // tested too. The level matters for skills and stays 0 for items.
  static void Drop(const UIShortCutWnd* bar, int column, int32_t source, int32_t index, int32_t level = 0) {
    DragRecord drag;
    drag.m_dragSource = source;
    drag.m_dragIndex = index;
    drag.m_dragSkillLevel = level;
    int x, y;
    ColumnPoint(bar, column, x, y);
    g_windowMgr.DropItemAt(x, y, &drag);
  }
  // Goes past the bar and the server, so a bar already open does not know of the change until it
  // is refreshed.
  static void Slot(int index, uint8_t kind, int32_t id, int16_t count) {
    g_session.m_shortcutRecords[index] = ShortcutRecord{kind, id, count};
  }
  // Lists the slot numbers sent to the server in the order they went out.
  static std::vector<intptr_t> Slots(const std::vector<std::array<intptr_t, 4>>& sent) {
    std::vector<intptr_t> out;
    for (const auto& m : Of(sent, MM_REQ_02BA)) out.push_back(m[1]);
    return out;
  }
};

TEST_F(ShortCutWndTest, ColumnsTakeTwentySevenOfTwentyNinePixelsAndOnlyTheTopRows) {
  struct Case {
    int x, y, column;
  };
  // Column c starts at 4 + 29 * c: column 1 at 33 and column 8 at 236. Column 0 ends at 30, and
  // the two pixels before the next column belong to none. The last column ends at 261, and rows 0
  // to 23 count.
  for (Case c :
       {Case{4, 0, 0}, Case{30, 23, 0}, Case{31, 10, -1}, Case{32, 10, -1}, Case{33, 10, 1}, Case{3, 10, -1},
        Case{4, 24, -1}, Case{236, 5, 8}, Case{261, 5, 8}, Case{262, 5, -1}, Case{100, -1, -1}})
    EXPECT_EQ(UIShortCutWnd::ColumnAt(c.x, c.y), c.column) << c.x << "," << c.y;
}

TEST_F(ShortCutWndTest, DropsFillSlotsMoveThemWithinAPageAndEveryDropEndsTheDrag) {
  const auto sent = InGame([&](RecordingMode&) {
    UIShortCutWnd* bar = Bar();
    ASSERT_NE(bar, nullptr);
    Drop(bar, 7, DRAG_INVENTORY, 2);
    Drop(bar, 3, DRAG_INVENTORY, 2);  // the same potion moves from 7 to 3
    // The page decides the slot: column 3 on page 1 is 9 + 3 = 12.
    g_session.m_shortcutPage = 1;
    Drop(bar, 3, DRAG_SHORTCUT, 2);  // another page keeps both
    g_session.m_shortcutPage = 0;
    Drop(bar, 5, DRAG_SKILL, 5, 2);
    Drop(bar, 6, DRAG_HOMUN_SKILL, 8001, 1);
    Drop(bar, 8, DRAG_MERC_SKILL, 8201, 1);
    Drop(bar, 0, DRAG_SKILL, 2, 4);    // passive: no SP cost, refused
    Drop(bar, 1, DRAG_EQUIPMENT, 2);   // not a source the bar takes
    Drop(bar, 2, DRAG_INVENTORY, 99);  // an item not carried
  });
  EXPECT_EQ(g_session.m_shortcutRecords[7].m_id, 0);
  EXPECT_EQ(g_session.m_shortcutRecords[3].m_id, 501);
  EXPECT_EQ(g_session.m_shortcutRecords[3].m_kind, 0);
  EXPECT_EQ(g_session.m_shortcutRecords[12].m_id, 501);
  EXPECT_EQ(g_session.m_shortcutRecords[5].m_kind, 1);
  EXPECT_EQ(g_session.m_shortcutRecords[5].m_id, 5);
  EXPECT_EQ(g_session.m_shortcutRecords[5].m_count, 2);
  EXPECT_EQ(g_session.m_shortcutRecords[6].m_id, 8001);
  EXPECT_EQ(g_session.m_shortcutRecords[8].m_id, 8201);
  for (int i : {0, 1, 2}) EXPECT_EQ(g_session.m_shortcutRecords[i].m_id, 0) << i;
  // The emptied slot goes to the server before the filled one.
  EXPECT_EQ(Slots(sent), (std::vector<intptr_t>{7, 7, 3, 12, 5, 6, 8}));
  // Nine drops were made, so the three refused ones ended their drags as well.
  EXPECT_EQ(Of(sent, MM_CANCEL_DRAG).size(), 9u);
}

TEST_F(ShortCutWndTest, ASlotShowsOnlyWhatCanBeUsedNowAndTheSessionKeepsTheRest) {
  Slot(0, 1, 5, 2);
  Slot(1, 1, 2, 0);     // passive: no SP cost
  Slot(2, 0, 501, 0);   // carried
  Slot(3, 0, 502, 0);   // not carried
  Slot(4, 1, 1234, 1);  // not learned
  UIShortCutWnd* bar = Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetSlot(0).m_id, 5);
  // For a skill the record's count holds the level to use.
  EXPECT_EQ(bar->GetSlot(0).m_count, 2);
  EXPECT_EQ(bar->GetSlot(1).m_id, 0);
  EXPECT_EQ(bar->GetSlot(2).m_id, 501);
  EXPECT_EQ(bar->GetSlot(3).m_id, 0);
  EXPECT_EQ(bar->GetSlot(4).m_id, 0);
  EXPECT_EQ(g_session.m_shortcutRecords[3].m_id, 502) << "the session keeps the hidden slot";
  // The potion used up: the slot hides at the next refresh and shows again when the potion is back.
  g_session.ClearInventory();
  bar->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_EQ(bar->GetSlot(2).m_id, 0);
  // The potion comes back under another inventory index, 7 instead of 2. The slot stores the
  // item's id, so it finds the potion all the same.
  g_session.UpdateInventoryItem(Potion(7, 1));
  bar->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_EQ(bar->GetSlot(2).m_id, 501);
}

// Every case runs the same four slots under its own battle flag and page, and names the one
// message it expects, or 0 when nothing may be used.
TEST_F(ShortCutWndTest, KeysClicksAndBattleKeysUseTheSlotOfTheirPage) {
  Slot(0, 1, 5, 2);     // page 0, F1
  Slot(9, 0, 501, 0);   // page 1, F1
  // 19 is 2 * 9 + 1, the second column of page 2.
  Slot(19, 1, 29, 0);   // page 2, F2
  Slot(1, 1, 8001, 1);  // page 0, F2
  struct Case {
    const char* what;
    int battle, page;
    std::function<void(UIShortCutWnd*)> act;
    int message;
    intptr_t value;  // skill id or item index
    intptr_t level;
  };
  const uint32_t kF1 = plat::VK_F1;
  // Outside battle mode F1 follows the shown page; in battle mode it stays on page 0, and the
  // letter rows reach fixed pages: Q the first slot of page 1, S the second of page 2, X the
  // second of page 0. The high half of a hot key value is the keyboard scan code, and the low half
  // is 1 for a first press and 2 for a held key. OnKeyDown's last argument is 0 for a repeat.
  const std::vector<Case> cases = {
      {"F1, page 0", 0, 0, [&](UIShortCutWnd*) { g_windowMgr.OnKeyDown(kF1, 0, 1); }, MM_SKILL_FROM_SLOT, 5,
       2},
      {"F1, page 1 shown", 0, 1, [&](UIShortCutWnd*) { g_windowMgr.OnKeyDown(kF1, 0, 1); }, MM_REQ_USE_ITEM,
       2, 0},
      {"F1 in battle mode uses page 0", 1, 1, [&](UIShortCutWnd*) { g_windowMgr.OnKeyDown(kF1, 0, 1); },
       MM_SKILL_FROM_SLOT, 5, 2},
      {"F1 repeated", 0, 0, [&](UIShortCutWnd*) { g_windowMgr.OnKeyDown(kF1, 0, 0); }, 0, 0, 0},
      {"Q in battle mode", 1, 0, [&](UIShortCutWnd*) { g_windowMgr.OnHotKey((0x10 << 16) | 1); },
       MM_REQ_USE_ITEM, 2, 0},
      {"S in battle mode", 1, 0, [&](UIShortCutWnd*) { g_windowMgr.OnHotKey((0x1F << 16) | 1); },
       MM_SKILL_FROM_SLOT, 29, 0},
      {"X in battle mode", 1, 2, [&](UIShortCutWnd*) { g_windowMgr.OnHotKey((0x2D << 16) | 1); },
       MM_SKILL_FROM_SLOT, 8001, 1},
      {"held S repeats nothing", 1, 0, [&](UIShortCutWnd*) { g_windowMgr.OnHotKey((0x1F << 16) | 2); }, 0, 0,
       0},
      {"S outside battle mode", 0, 0, [&](UIShortCutWnd*) { g_windowMgr.OnHotKey((0x1F << 16) | 1); }, 0, 0,
       0},
      {"double click on column 1, page 2", 0, 2,
       [&](UIShortCutWnd* bar) {
         int x, y;
         ColumnPoint(bar, 1, x, y);
         // The handler takes window coordinates, so the bar's own position is taken off the screen
         // point again.
         bar->OnLBtnDblClk(x - bar->GetX(), y - bar->GetY());
       },
       MM_SKILL_FROM_SLOT, 29, 0},
  };
  for (const Case& c : cases) {
    const auto sent = InGame([&](RecordingMode&) {
      g_session.m_isBattleMode = c.battle;
      // Battle flag and page are set before the bar is shown and the key pressed, since they
      // choose the slot.
      g_session.m_shortcutPage = static_cast<uint8_t>(c.page);
      c.act(Bar());
    });
    const auto used = Of(sent, MM_SKILL_FROM_SLOT);
    const auto items = Of(sent, MM_REQ_USE_ITEM);
    if (c.message == 0) {
      // Neither a skill nor an item may go out, so both lists are checked.
      EXPECT_TRUE(used.empty() && items.empty()) << c.what;
    } else if (c.message == MM_SKILL_FROM_SLOT) {
      ASSERT_EQ(used.size(), 1u) << c.what;
      ASSERT_EQ(skills.size(), 1u) << c.what;
      // The skill's id is read from the list the fixture keeps, its level from the message itself.
      EXPECT_EQ(skills[0].m_skillId, c.value) << c.what;
      EXPECT_EQ(used[0][2], c.level) << c.what;
    } else {
      ASSERT_EQ(items.size(), 1u) << c.what;
      EXPECT_EQ(items[0][1], c.value) << c.what;
    }
  }
}

// A bar the player closed (or a fresh install's) is made hidden at map entry and stays recorded hidden; its
// keys work without it being shown.
TEST_F(ShortCutWndTest, AHiddenBarIsMadeAtMapEntryAndItsKeysWork) {
  Slot(0, 1, 5, 2);
  g_windowMgr.GetWndInfo(WI_SHORTCUT)->show = 0;
  const auto sent = InGame([&](RecordingMode&) {
    // Making the basic info window is what brings the bar into being here; the test never asks for
    // the bar itself.
    g_windowMgr.MakeWindow(WID_BASIC_INFO);
    UIWindow* bar = g_windowMgr.FindWindow(WID_SHORT_CUT);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetShow(), 0);
    // Making the bar must not mark it as shown, or it would appear at the next entry.
    EXPECT_EQ(g_windowMgr.GetWndInfo(WI_SHORTCUT)->show, 0);
    g_windowMgr.OnKeyDown(plat::VK_F1, 0, 1);
  });
  ASSERT_EQ(Of(sent, MM_SKILL_FROM_SLOT).size(), 1u);
  EXPECT_EQ(skills[0].m_skillId, 5);
}

TEST_F(ShortCutWndTest, EquipmentIsWornAmmunitionPutInPlaceAndSealedBoxesAskFirst) {
  // The three items differ in type and in the place they are worn, and these decide which request
  // a key press leads to.
  ItemInfo knife;
  knife.SetItemId(1201), knife.m_itemIndex = 3, knife.m_num = 1, knife.m_itemType = 4;
  knife.m_wearableLocation = 2, knife.m_isIdentified = 1;
  ItemInfo arrows;
  arrows.SetItemId(1750), arrows.m_itemIndex = 4, arrows.m_num = 99, arrows.m_itemType = 10;
  arrows.m_wearableLocation = 0x8000, arrows.m_isIdentified = 1;
  ItemInfo box;
  box.SetItemId(12000), box.m_itemIndex = 5, box.m_num = 1, box.m_itemType = 18, box.m_isIdentified = 1;
  for (const ItemInfo& item : {knife, arrows, box}) g_session.UpdateInventoryItem(item);
  Slot(0, 0, 1201, 0), Slot(1, 0, 1750, 0), Slot(2, 0, 12000, 0);
  // Static, because the lambda given to the manager captures nothing and can still reach these
  // two.
  static int s_answer = ID_YES;
  static int s_boxes = 0;
  // Runs in place of a frame of the modal box and sets its answer at once, so the question returns
  // without any input. The count tells how many frames were run, one for each box.
  g_windowMgr.m_modalFrame = [] {
    ++s_boxes;
    g_windowMgr.SetModalResult(s_answer);
  };
  auto press = [&](int column) {
    return InGame([&](RecordingMode&) {
      Bar();
      // The function keys have consecutive codes, so column 2 is F3.
      g_windowMgr.OnKeyDown(plat::VK_F1 + column, 0, 1);
    });
  };
  auto sent = press(0);
  ASSERT_EQ(Of(sent, MM_REQ_EQUIP_ITEM).size(), 1u);
  EXPECT_EQ(Of(sent, MM_REQ_EQUIP_ITEM)[0][1], 3);
  // The request carries the item's index and the place it can be worn, 2 for the knife.
  EXPECT_EQ(Of(sent, MM_REQ_EQUIP_ITEM)[0][2], 2);
  sent = press(1);
  ASSERT_EQ(Of(sent, MM_WEAR_EQUIP_ARROW).size(), 1u);
  EXPECT_EQ(Of(sent, MM_WEAR_EQUIP_ARROW)[0][1], 4);
  // An item whose location is set is being worn. The update has the same index, so it stands for
  // the arrows already carried.
  arrows.m_location = 0x8000;  // worn already: nothing to do
  g_session.UpdateInventoryItem(arrows);
  EXPECT_TRUE(Of(press(1), MM_WEAR_EQUIP_ARROW).empty());
  knife.m_location = 2;  // worn already
  g_session.UpdateInventoryItem(knife);
  EXPECT_TRUE(Of(press(0), MM_REQ_EQUIP_ITEM).empty());
  s_answer = ID_NO;
  EXPECT_TRUE(Of(press(2), MM_REQ_USE_ITEM).empty());
  s_answer = ID_YES;
  sent = press(2);
  ASSERT_EQ(Of(sent, MM_REQ_USE_ITEM).size(), 1u);
  EXPECT_EQ(Of(sent, MM_REQ_USE_ITEM)[0][1], 5);
  // One box was answered with No and one with Yes.
  EXPECT_EQ(s_boxes, 2);
  g_session.m_mannerValue = -10;  // chat, skills and items prohibited: not even asked
  EXPECT_TRUE(Of(press(2), MM_REQ_USE_ITEM).empty());
  // Still two: the prohibition is checked before the question.
  EXPECT_EQ(s_boxes, 2);
  // The manager outlives the test, and the hook would go on answering the boxes of later ones.
  g_windowMgr.m_modalFrame = nullptr;
}

TEST_F(ShortCutWndTest, PressesStartDragsByOwnerAndOnlyInsideTheSlotRow) {
  // The slots hold the player's skill 5, 8001, 8201 and the potion, one for each drag message the
  // bar can send.
  Slot(0, 1, 5, 3), Slot(1, 1, 8001, 1), Slot(2, 1, 8201, 0), Slot(3, 0, 501, 0);
  const auto sent = InGame([&](RecordingMode&) {
    UIShortCutWnd* bar = Bar();
    for (int column = 0; column < 4; ++column) bar->OnLBtnDown(10 + 29 * column, 12);
    // ColumnAt counts these rows as part of column 0, so the press handler has to set them apart;
    // the single MM_DRAG_SKILL below proves it does.
    bar->OnLBtnDown(10, 2);   // the top rows drag the window
    bar->OnLBtnDown(10, 28);  // below the slots: nothing
    // Lets go of the window drag that the press at the same point started.
    bar->OnLBtnUp(10, 2);
  });
  ASSERT_EQ(Of(sent, MM_DRAG_SKILL).size(), 1u);
  EXPECT_EQ(Of(sent, MM_DRAG_SKILL)[0][1], 5);
  EXPECT_EQ(Of(sent, MM_DRAG_SKILL)[0][3], 3);
  ASSERT_EQ(Of(sent, MM_DRAG_SKILL2).size(), 1u);
  EXPECT_EQ(Of(sent, MM_DRAG_SKILL2)[0][1], 8001);
  ASSERT_EQ(Of(sent, MM_DRAG_SKILL3).size(), 1u);
  // A skill stored without a level is dragged with level 0.
  EXPECT_EQ(Of(sent, MM_DRAG_SKILL3)[0][3], 0);
  // The skills' names come in the order of the presses. The potion adds none.
  EXPECT_EQ(names, (std::vector<std::string>{GetSkillIdName(5), GetSkillIdName(8001), GetSkillIdName(8201)}));
  ASSERT_EQ(Of(sent, MM_DRAG_SHORTCUT_ITEM).size(), 1u);
  // The slot stores an item id, but the drag carries the inventory index, 2.
  EXPECT_EQ(Of(sent, MM_DRAG_SHORTCUT_ITEM)[0][1], 2);
}

TEST_F(ShortCutWndTest, ARightPressOnASkillOpensItsDescriptionBesideTheClick) {
  Slot(0, 1, 5, 1);
  UIShortCutWnd* bar = Bar();
  bar->OnRBtnDown(10, 12);
  auto* describe = dynamic_cast<UISkillDescribeWnd*>(g_windowMgr.FindWindow(WID_SKILL_DESCRIBE));
  ASSERT_NE(describe, nullptr);
  EXPECT_EQ(describe->GetSkillName(), "Skill 5");
  // 34 is the click's x of 10 plus 24; the top of the description is level with the click.
  EXPECT_EQ(describe->GetX(), bar->GetX() + 34);
  EXPECT_EQ(describe->GetY(), bar->GetY() + 12);
}

TEST_F(ShortCutWndTest, HoverTextsNameTheKeyTheSkillItsLevelAndSpOrTheItemAndItsCount) {
  Slot(0, 1, 5, 2);  // SP of level 2 from the table
  // The 12 comes from the skill itself, while level 2 above takes 10 from its table.
  Slot(1, 1, 5, 0);  // no level stored: the skill's SP cost
  Slot(2, 1, 5, 9);  // a level beyond the table: 0
  Slot(3, 0, 501, 0);
  UIShortCutWnd* bar = Bar();
  EXPECT_EQ(bar->HoverText(0), "F1 Skill 5 Use Lv 2 (Sp : 10)");
  EXPECT_EQ(bar->HoverText(1), "F2 Skill 5 (Sp : 12)");
  EXPECT_EQ(bar->HoverText(2), "F3 Skill 5 Use Lv 9 (Sp : 0)");
  char item[128];
  // The count shown is the 5 carried in the inventory; the slot's own count is 0.
  std::snprintf(item, sizeof item, "%s %s : %d %s", "F4", Potion(2, 5).GetDisplayName().c_str(), 5,
                plat::Cp949("개"));
  EXPECT_EQ(bar->HoverText(3), item);
  // An empty slot still names its key.
  EXPECT_EQ(bar->HoverText(8), "F9");
}

TEST_F(ShortCutWndTest, DrawsIconsLevelsThePageAndGreysSkillsWhileADelayRuns) {
  // The skill on slot 9 belongs to page 1 and serves to show that the bar draws page 0 alone.
  Slot(0, 1, 5, 2), Slot(1, 1, 29, 0), Slot(2, 0, 501, 0), Slot(9, 1, 28, 1);
  UIShortCutWnd* bar = Bar();
  Draw(bar);
  EXPECT_GT(Count(bar, skillart::kBarBg, 0, 0, 280, 34), 2000);
  // Icons are 24 pixels square and 29 apart, from x 5, 34 and 63. The level covers part of the
  // first one, so its limit is lower than that of the second, which has none.
  EXPECT_GT(Count(bar, skillart::kBolt, 5, 4, 29, 28), 300);
  EXPECT_GT(Count(bar, skillart::kBuff, 34, 4, 58, 28), 400) << "no level drawn over a slot without one";
  EXPECT_GT(Count(bar, skillart::kPotion, 63, 4, 87, 28), 300);
  EXPECT_EQ(Count(bar, skillart::kHeal, 0, 0, 280, 34), 0) << "page 1 is not shown";
  // The level in black over a white outline.
  EXPECT_GT(Count(bar, 0xFFFFFF, 17, 18, 29, 32), 0);
  // A delay of id 577 holds every skill: grey icons under the delay mark; the item stays.
  g_session.SetSkillDelay(577, plat::TimeMs(), 1000);
  Draw(bar);
  EXPECT_EQ(Count(bar, skillart::kBolt, 5, 4, 29, 28), 0);
  EXPECT_GT(Count(bar, skillart::kDelay, 5, 4, 29, 28), 300);
  EXPECT_GT(Count(bar, skillart::kPotion, 63, 4, 87, 28), 300);
  // One millisecond past the delay's 1000, so it has just run out.
  clock.Advance(1001);
  Draw(bar);
  EXPECT_GT(Count(bar, skillart::kBolt, 5, 4, 29, 28), 300);
  // Looked at after the draw, with the clock already past the delay's end.
  EXPECT_TRUE(g_session.m_skillDelays.empty()) << "the expired entry leaves the session's list";
  // The hover mark under the hovered column.
  mouse->Push(bar->GetX() + 40 - g_mouse.GetX(), bar->GetY() + 12 - g_mouse.GetY(), false, false, 0);
  g_mouse.Update();
  bar->OnProcess();
  EXPECT_EQ(bar->GetHoverColumn(), 1);
  // The slot is emptied so that no icon covers the hover mark.
  g_session.m_shortcutRecords[1] = ShortcutRecord();
  bar->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  Draw(bar);
  EXPECT_GT(Count(bar, 0xB4FFB4, 34, 5, 58, 29), 400);
}

TEST_F(ShortCutWndTest, AWrongRecordGivesTheDefaultsAndF12StepsThroughThreePages) {
  UIWndInfo* record = g_windowMgr.GetWndInfo(WI_SHORTCUT);
  *record = UIWndInfo{10, 10, 300, 34};
  record->show = 1;
  UIShortCutWnd* bar = Bar();
  EXPECT_EQ(bar->GetX(), 185);
  EXPECT_EQ(bar->GetY(), 300);
  EXPECT_EQ(bar->GetWidth(), 280);
  // F12 needs the basic info window.
  auto* basic = new LogWindow();
  basic->Create(10, 10);
  g_windowMgr.AdoptWindow(WID_BASIC_INFO, basic);
  EXPECT_EQ(record->show, 1) << "the defaults keep the shown flag";
  // The page wraps from 2 to 0. Each press also has to keep the bar shown and bring it to the end
  // of the manager's list, which is the top.
  for (int expected : {1, 2, 0}) {
    g_windowMgr.OnKeyDown(plat::VK_F12, 0, 1);
    EXPECT_EQ(g_session.m_shortcutPage, expected);
    EXPECT_EQ(bar->GetShow(), 1);
    EXPECT_EQ(g_windowMgr.GetWindows().back(), bar) << "shown on top";
  }
  // The close button hides the bar but keeps it for the function keys.
  bar->SendMsg(nullptr, UM_COMMAND, ID_CLOSE, 0, 0, 0);
  EXPECT_EQ(bar->GetShow(), 0);
  EXPECT_EQ(record->show, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_SHORT_CUT), bar);
}

}  // namespace
