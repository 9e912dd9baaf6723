// The inventory and the item-grid base: cells, counts and tabs by pixel, the tab filter, the resize steps,
// scrolling, hidden pet eggs, collapse and its saved record, and the requests of presses and double clicks.
#include "../GameWndFixture.h"
#include "game/RequestRecords.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/general/UIItemCollectionWnd.h"
#include "ui/windows/items/UIItemWnd.h"

namespace {

class UIItemWndTest : public GameWndTest {
 public:
  UIItemWnd* Open() {
    auto* w = dynamic_cast<UIItemWnd*>(g_windowMgr.MakeWindow(WID_ITEM));
    EXPECT_NE(w, nullptr);
    return w;
  }
  // The screen point inside cell (column, row) of the window.
  static std::pair<int, int> CellPoint(const UIWindow* w, int column, int row) {
    return {w->GetX() + 50 + 32 * column, w->GetY() + 27 + 32 * row};
  }
};

TEST_F(UIItemWndTest, CellsShowTheItemsOfTheTabWithTheirCountsAndTheChosenTab) {
  Carry(Item(501, 2, 25));
  Carry(Item(1201, 3));
  Carry(Item(12000, 4));
  Carry(Item(2301, 5));
  UIItemWnd* w = Open();
  // The default record's 120 pixels hold two whole rows: the window takes their height.
  EXPECT_EQ(w->GetWidth(), 280);
  EXPECT_EQ(w->GetHeight(), 102);
  EXPECT_EQ(w->GetColumns(), 7);
  EXPECT_EQ(w->GetRows(), 2);
  Draw(w);
  // Tab 0: the potion and the box, in the inventory's order; the cells behind and beside them.
  EXPECT_EQ(w->GetPixelRef(44 + 6, 21 + 6), Ref(wndart::kPotion));
  EXPECT_EQ(w->GetPixelRef(76 + 6, 21 + 6), Ref(wndart::kBox));
  EXPECT_EQ(w->GetPixelRef(108 + 6, 21 + 6), Ref(wndart::kCell));
  EXPECT_EQ(w->GetPixelRef(40, 17 + 32), Ref(wndart::kCell));
  EXPECT_GT(Count(w, 0x000000, 44 + 10, 21 + 12, 44 + 32, 21 + 30), 0) << "the count 25 in black";
  EXPECT_EQ(Count(w, 0x000000, 108 + 10, 21 + 12, 108 + 32, 21 + 30), 0) << "no count in an empty cell";
  EXPECT_EQ(w->GetPixelRef(5, 20), Ref(wndart::kTab + 1));
  // The lower tab strip picks tab 1: the wearable items.
  InMode([&](RecordingMode&) {
    Click(w->GetX() + 5, w->GetY() + 17 + 40);
    Frame(0, 0);
  });
  EXPECT_EQ(w->GetTab(), 1);
  ASSERT_EQ(w->GetItems().size(), 2u);
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(5, 20), Ref(wndart::kTab + 2));
  EXPECT_EQ(w->GetPixelRef(44 + 6, 21 + 6), Ref(wndart::kKnife));
  EXPECT_EQ(w->GetPixelRef(76 + 6, 21 + 6), Ref(wndart::kShirt));
}

TEST_F(UIItemWndTest, EachTypeListsOnOneTabOnly) {
  struct Case {
    int type, tab;
  };
  const Case cases[] = {{0, 0},  {1, 0},  {2, 0},  {18, 0}, {4, 1},   {5, 1},   {8, 1},  {9, 1},
                        {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1},  {3, 2},   {6, 2},  {7, 2},
                        {10, 2}, {16, 2}, {17, 2}, {19, 2}, {20, -1}, {21, -1}, {-1, -1}};
  for (const Case& c : cases)
    for (int tab = 0; tab < 3; ++tab)
      EXPECT_EQ(UIItemWnd::IsListed(tab, tab == 2 ? 4 : 3, c.type), tab == c.tab) << c.type << " on " << tab;
  // The sub-filters the window keeps but never offers.
  EXPECT_TRUE(UIItemWnd::IsListed(0, 0, 0));
  EXPECT_FALSE(UIItemWnd::IsListed(0, 0, 1));
  EXPECT_TRUE(UIItemWnd::IsListed(1, 1, 11));
  EXPECT_FALSE(UIItemWnd::IsListed(2, 3, 3));
}

TEST_F(UIItemWndTest, ResizeRequestsSnapToWholeCells) {
  UIItemWnd* w = Open();
  struct Case {
    int w, h, wantW, wantH, columns, rows;
  };
  const Case cases[] = {{240, 100, 248, 102, 6, 2}, {300, 180, 280, 166, 7, 4}, {400, 400, 312, 230, 8, 6},
                        {250, 110, 280, 102, 7, 2}, {249, 134, 280, 134, 7, 3}, {311, 198, 280, 198, 7, 5}};
  for (const Case& c : cases) {
    w->SendMsg(nullptr, UM_RESIZE, UIResizeGrip::kBottomRight, c.w, c.h, 0);
    EXPECT_EQ(w->GetWidth(), c.wantW) << c.w;
    EXPECT_EQ(w->GetHeight(), c.wantH) << c.h;
    EXPECT_EQ(w->GetColumns(), c.columns);
    EXPECT_EQ(w->GetRows(), c.rows);
    EXPECT_EQ(w->GetFullHeight(), c.wantH);
    EXPECT_EQ(w->GetResizeGrip()->GetX(), c.wantW - 15);
    EXPECT_EQ(w->GetScrollBar()->GetHeight(), c.wantH - 38);
  }
  // Only the corner grip resizes.
  w->SendMsg(nullptr, UM_RESIZE, UIResizeGrip::kBottom, 320, 240, 0);
  EXPECT_EQ(w->GetHeight(), 198);
}

TEST_F(UIItemWndTest, ScrollingWalksWholeRowsAndStopsAtTheEnds) {
  for (int i = 0; i < 14; ++i) Carry(Item(501, 10 + i, 1 + i));
  UIItemWnd* w = Open();
  EXPECT_FALSE(w->IsScrollEnabled()) << "exactly two rows fit";
  Carry(Item(501, 40, 1));
  EXPECT_TRUE(w->IsScrollEnabled());
  EXPECT_EQ(w->GetScrollBar()->GetMax(), 1);
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL, 5, 0, 0, 0), 1) << "clamped to the one extra row";
  EXPECT_EQ(w->GetFirstRow(), 1);
  EXPECT_EQ(w->GetItemAt(45, 20).m_itemIndex, 17) << "the first cell shows the eighth item";
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL_PAGEUP, 0, 0, 0, 0), -1);
  // The wheel moves toward later rows on a negative delta.
  InMode([&](RecordingMode&) {
    auto [x, y] = CellPoint(w, 1, 1);
    Frame(x, y, false, false, -120);
  });
  EXPECT_EQ(w->GetFirstRow(), 1);
  for (int i = 0; i < 6; ++i) g_session.DecItem(10 + i, 100);
  EXPECT_FALSE(w->IsScrollEnabled());
  EXPECT_EQ(w->GetFirstRow(), 0);
}

TEST_F(UIItemWndTest, APetEggWhosePetIsOutTakesNoCellButCountsForTheRows) {
  Carry(Item(501, 2, 3));
  ItemInfo egg = Item(9001, 3);
  egg.m_itemType = 0;  // shown on the first tab here, to sit between the others
  egg.m_isDamaged = 1;
  Carry(egg);
  Carry(Item(12000, 4));
  UIItemWnd* w = Open();
  ASSERT_EQ(w->GetItems().size(), 3u);
  EXPECT_EQ(w->GetItemAt(45, 20).m_itemIndex, 2);
  EXPECT_EQ(w->GetItemAt(77, 20).m_itemIndex, 4) << "the box closes up over the egg";
  EXPECT_EQ(w->GetItemIndexAt(77, 20), 2);
  EXPECT_EQ(w->GetItemAt(109, 20).m_itemIndex, 0);
  Draw(w);
  EXPECT_EQ(Count(w, wndart::kEgg, 40, 17, 280, 81), 0);
  // A point right of the grid takes its row's last cell only in the list-index test.
  EXPECT_EQ(w->GetItemAt(262, 20).m_itemIndex, 0);
  EXPECT_EQ(w->GetItemIndexAt(262, 20), -1);
}

TEST_F(UIItemWndTest, TheSavedRecordRestoresTabAndCollapseOrFallsBackToTheDefault) {
  UIWndInfo* r = g_windowMgr.GetWndInfo(WI_ITEM);
  *r = UIWndInfo{10, 20, 300, 17, 166, 2, 0, 0, 0, 0, 0};
  UIItemWnd* w = Open();
  EXPECT_EQ(w->GetX(), 10);
  EXPECT_EQ(w->GetY(), 20);
  EXPECT_EQ(w->GetWidth(), 280);
  EXPECT_EQ(w->GetHeight(), 17) << "reopened collapsed";
  EXPECT_EQ(w->GetTab(), 2);
  EXPECT_EQ(w->GetFullHeight(), 166);
  w->SendMsg(nullptr, UM_COMMAND, UIItemWnd::kMiniButton, 0, 0, 0);
  EXPECT_EQ(w->GetHeight(), 166);
  w->SendMsg(nullptr, UM_COMMAND, UIItemWnd::kMiniButton, 0, 0, 0);
  w->StoreInfo();
  EXPECT_EQ(r->h, 17);
  EXPECT_EQ(r->orgHeight, 166);
  EXPECT_EQ(r->curTab, 2);
  EXPECT_EQ(r->curRadio1, 3);
  EXPECT_EQ(r->curRadio3, 4);
  g_windowMgr.DeleteWindow(WID_ITEM);
  Frame(0, 0);
  // A record off the screen, or with a sub-filter out of range, is replaced by the defaults as a whole.
  for (UIWndInfo bad : {UIWndInfo{500, 20, 280, 120, 120, 1, 3, 3, 4, 0, 0},
                        UIWndInfo{0, 0, 280, 120, 120, 1, 3, 3, 5, 0, 0}}) {
    *r = bad;
    w = Open();
    EXPECT_EQ(w->GetX(), 0);
    EXPECT_EQ(w->GetY(), 120);
    EXPECT_EQ(w->GetHeight(), 102);
    EXPECT_EQ(w->GetTab(), 0);
    g_windowMgr.DeleteWindow(WID_ITEM);
    Frame(0, 0);
  }
}

// A window that grows after it was made is held on the screen as when it was made: unfolded from its title
// strip at the screen's foot, or pulled down by its grip there.
TEST_F(UIItemWndTest, AWindowThatGrowsAtTheScreensFootStaysOnTheScreen) {
  // The grip and the fold button take their pictures' sizes.
  Picture("유저인터페이스/btn_resize.bmp", 16, 16, wndart::kTitle);
  for (const char* state : {"off", "on"})
    Picture(std::string("유저인터페이스/basic_interface/sys_mini_") + state + ".bmp", 11, 11, wndart::kTitle);
  UIItemWnd* w = Open();
  const auto onScreen = [&] {
    return w->GetX() >= 0 && w->GetY() >= 0 && w->GetX() + w->GetWidth() <= 640 &&
           w->GetY() + w->GetHeight() <= 480;
  };
  const auto press = [&](UIWindow* control) {
    int x = control->GetWidth() / 2, y = control->GetHeight() / 2;
    control->GetAbsPos(x, y);
    Frame(x, y);
    Frame(x, y, true);
    Frame(x, y, false);
  };
  UIWindow* mini = nullptr;
  for (UIWindow* c : w->GetChildren())
    if (c->GetId() == UIItemWnd::kMiniButton) mini = c;
  ASSERT_NE(mini, nullptr);
  const int fullHeight = w->GetHeight();
  // Folded, then dragged by its title strip near the screen's foot (not docked to it).
  press(mini);
  ASSERT_EQ(w->GetHeight(), 17);
  const int grabX = w->GetX() + 60, grabY = w->GetY() + 8, dropY = 420 + 8;
  Frame(grabX, grabY);
  Frame(grabX, grabY, true);
  Frame(grabX, dropY, true);
  Frame(grabX, dropY, false);
  ASSERT_EQ(w->GetY(), 420);
  // Unfolded there: it rises to lie whole on the screen.
  press(mini);
  EXPECT_EQ(w->GetHeight(), fullHeight);
  EXPECT_TRUE(onScreen()) << w->GetX() << "," << w->GetY() << " " << w->GetWidth() << "x" << w->GetHeight();

  // Its foot a little above the screen's, the corner grip pulled down to the screen's foot: a row more,
  // and the window rises by what would have gone past the edge, while it is pulled too.
  w->Move(w->GetX(), 480 - fullHeight - 30);
  UIResizeGrip* grip = w->GetResizeGrip();
  int gx = grip->GetWidth() / 2, gy = grip->GetHeight() / 2;
  grip->GetAbsPos(gx, gy);
  Frame(gx, gy);
  Frame(gx, gy, true);
  Frame(gx, 479, true);
  EXPECT_EQ(w->GetHeight(), fullHeight + 32);
  EXPECT_TRUE(onScreen()) << "while pulled: " << w->GetY() << " " << w->GetHeight();
  Frame(gx, 479, false);
  EXPECT_TRUE(onScreen()) << w->GetX() << "," << w->GetY() << " " << w->GetWidth() << "x" << w->GetHeight();
}

TEST_F(UIItemWndTest, PressesDragDoubleClicksUseOrWearAndRightPressesExamine) {
  Carry(Item(501, 2, 7));
  Carry(Item(12000, 3));
  UIItemWnd* w = Open();
  auto sent = InMode([&](RecordingMode&) {
    auto [x, y] = CellPoint(w, 0, 0);
    Click(x, y);
    Frame(x, y, true);  // the second press: a double click uses the potion
    Frame(x, y);
  });
  const auto drags = Of(sent, MM_DRAG_INVENTORY_ITEM);
  ASSERT_FALSE(drags.empty());
  EXPECT_EQ(drags[0][1], 2);
  EXPECT_EQ(drags[0][2], 7);
  ASSERT_EQ(Of(sent, MM_REQ_USE_ITEM).size(), 1u);
  EXPECT_EQ(Of(sent, MM_REQ_USE_ITEM)[0][1], 2);
  // The title strip collapses on a double click.
  InMode([&](RecordingMode&) {
    Click(w->GetX() + 100, w->GetY() + 8);
    Frame(w->GetX() + 100, w->GetY() + 8, true);
    Frame(w->GetX() + 100, w->GetY() + 8);
  });
  EXPECT_EQ(w->GetHeight(), 17);
  w->SendMsg(nullptr, UM_COMMAND, UIItemWnd::kMiniButton, 0, 0, 0);
  // The right press opens the detail view for that item.
  InMode([&](RecordingMode&) {
    auto [x, y] = CellPoint(w, 1, 0);
    Frame(x, y, false, true);
    Frame(x, y);
  });
  auto* detail = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.FindWindow(WID_ITEM_COLLECTION));
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->GetItem().m_itemIndex, 3);
}

TEST_F(UIItemWndTest, DoubleClicksAskForTheRequestOfTheItemKind) {
  struct Case {
    const char* what;
    ItemInfo item;
    int tab;
    int message;  // 0: nothing
    intptr_t v2;
  };
  ItemInfo unidentified = Item(1201, 2, 1, 0);
  ItemInfo worn = Item(1201, 2);
  worn.m_location = 2;
  ItemInfo wornArrow = Item(1750, 2, 30);
  wornArrow.m_location = 0x8000;
  ItemInfo unknownType = Item(501, 2);
  unknownType.m_itemType = 7;
  const Case cases[] = {
      {"knife", Item(1201, 2), 1, MM_REQ_EQUIP_ITEM, 2},
      {"unidentified knife", unidentified, 1, 0, 0},
      {"worn knife", worn, 1, 0, 0},
      {"arrow", Item(1750, 2, 30), 2, MM_WEAR_EQUIP_ARROW, 0x8000},
      {"arrow already worn", wornArrow, 2, 0, 0},
      {"card", Item(4001, 2), 2, MM_REQ_017A, 0},
      {"book", Item(7001, 2), 2, 0, 0},
      {"type 7", unknownType, 2, 0, 0},
  };
  for (const Case& c : cases) {
    ClearSession();
    Carry(c.item);
    UIItemWnd* w = Open();
    w->SendMsg(nullptr, UM_TAB_SELECTED, c.tab, 0, 0, 0);
    auto sent = InMode([&](RecordingMode&) { w->OnLBtnDblClk(50, 27); });
    if (!c.message) {
      EXPECT_TRUE(sent.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0][0], c.message) << c.what;
    EXPECT_EQ(sent[0][1], 2) << c.what;
    if (c.v2) {
      EXPECT_EQ(sent[0][2], c.v2) << c.what;
    }
  }
}

TEST_F(UIItemWndTest, ABoxedItemIsOpenedOnlyAfterYesAndNeverUnderAProhibition) {
  Carry(Item(12000, 5));
  UIItemWnd* w = Open();
  g_session.m_mannerValue = -5;
  auto sent = InMode([&](RecordingMode&) { w->OnLBtnDblClk(50, 27); });
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(g_windowMgr.IsModalOpen());
  g_session.m_mannerValue = 0;
  static int s_answer;
  for (int answer : {ID_NO, ID_YES}) {
    s_answer = answer;
    g_windowMgr.m_modalFrame = [] { g_windowMgr.SetModalResult(s_answer); };
    sent = InMode([&](RecordingMode&) { w->OnLBtnDblClk(50, 27); });
    g_windowMgr.m_modalFrame = nullptr;
    EXPECT_EQ(Of(sent, MM_REQ_USE_ITEM).size(), answer == ID_YES ? 1u : 0u) << answer;
  }
}

TEST_F(UIItemWndTest, DropsOfTheWindowsOwnItemsAndOfUnknownSourcesEndTheDrag) {
  UIItemWnd* w = Open();
  DragRecord drag;
  for (int source : {DRAG_INVENTORY, DRAG_NPC_SHOP, DRAG_SKILL, DRAG_SHORTCUT}) {
    drag.m_dragSource = source;
    auto sent = InMode([&](RecordingMode&) { w->OnDropItem(50, 30, &drag); });
    ASSERT_EQ(sent.size(), 1u) << source;
    EXPECT_EQ(sent[0][0], MM_CANCEL_DRAG);
  }
  // With the trade window open even a storage item is refused.
  g_windowMgr.MakeWindow(WID_EXCHANGE);
  drag.m_dragSource = DRAG_STORAGE;
  drag.m_dragCount = 1;
  auto sent = InMode([&](RecordingMode&) { w->OnDropItem(50, 30, &drag); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][0], MM_CANCEL_DRAG);
}

}  // namespace
