// The repair, refine and making dialogs through the window manager: OK with and without a chosen row,
// Cancel's answers, and the making materials that are taken from and given back to the inventory.
#include "../DialogWndFixture.h"
#include "game/RequestRecords.h"
#include "session/Session.h"
#include "ui/UIListBox.h"
#include "ui/windows/items/UIItemServiceWnd.h"

#include <cstring>

namespace {

// Takes the service dialogs from their first rows to the answer they send. The three lists share
// UIItemServiceListWnd: rows arrive by UM_SERVICE_ADDROW, and OK or Cancel ends in a request. In
// the making list OK opens the material window, which takes dropped items out of the session's
// inventory at once and gives them back unless its own OK sends them off. Some requests carry
// pointers, so the tests read those records in RecordingMode::s_watch while the message is
// handled. The inventory is emptied around each test.
class UIItemServiceWndTest : public DialogWndTest {
 public:
  void SetUp() override {
    DialogWndTest::SetUp();
    LoadItems(
        {{1101, "Vale_Sword", "vale_sword", 0xB0B8C8}, {2305, "Wayfarer_Suit", "wayfarer_suit", 0x8A6A3A}});
    g_session.ClearInventory();
  }
  void TearDown() override {
    g_session.ClearInventory();
    DialogWndTest::TearDown();
  }
  template <typename T>
  T* List(int id) {
    T* w = Open<T>(id);
    // A known place, which the making test uses to see that the material window opens where the
    // list stood.
    w->Move(100, 100);
    return w;
  }
  // A click on a row of a list window's list box.
  void ClickRow(UIItemServiceListWnd* w, int row) {
    UIListBox* list = w->GetList();
    // Four pixels below the row's top edge, so the click falls inside the row and not on its
    // border.
    int x = 10, y = row * list->m_rowHeight + 4;
    // Turns the list's own coordinates into screen coordinates, changing x and y in place.
    list->GetAbsPos(x, y);
    Click(x, y);
    Frame(x, y);
  }
  static ItemInfo Material(int index, int id, int count) {
    ItemInfo item;
    item.SetItemId(id);
    item.m_itemIndex = index;
    item.m_num = count;
    item.m_isIdentified = 1;
    return item;
  }
};

TEST_F(UIItemServiceWndTest, RepairAnswersWithTheChosenEntryAsTheServerSentIt) {
  auto* w = List<UIRepairItemListWnd>(WID_REPAIR_ITEM_LIST);
  // Each entry is passed on as 13 raw bytes. The two differ throughout, so the answer shows which
  // row was sent.
  const uint8_t entries[2][13] = {{3, 0, 0x4d, 0x04, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                                  {7, 0, 0x01, 0x09, 0, 0, 0, 0, 0, 0, 0, 0, 0xAB}};
  for (const auto& e : entries)
    w->SendMsg(nullptr, UIItemServiceListWnd::UM_SERVICE_ADDROW, reinterpret_cast<intptr_t>(e), 0, 0, 0);
  ASSERT_EQ(w->GetList()->GetCount(), 2);
  EXPECT_EQ(w->GetList()->m_rows[0], "Vale Sword");
  RepairEntry seen;
  RecordingMode::s_watch = [&](const std::array<intptr_t, 4>& m) {
    // The entry comes as a pointer and is copied here, before the window closes. A value of -1 is
    // the answer for no choice and must not be followed as a pointer.
    if (m[0] == MM_REQ_01FD && m[1] != -1) seen = *reinterpret_cast<const RepairEntry*>(m[1]);
  };
  const Sent sent = InMode([&](RecordingMode&) {
    ClickRow(w, 1);
    Press(w, ID_OK);
  });
  ASSERT_EQ(Of(sent, MM_REQ_01FD).size(), 1u);
  // The entry's first four bytes come back as one number, lowest byte first, and its last byte as
  // value4. The whole record has thus travelled unchanged.
  EXPECT_EQ(seen.value1, 0x09010007u);
  EXPECT_EQ(seen.value4, 0xAB);
  g_windowMgr.ProcessInput();
  EXPECT_EQ(g_windowMgr.FindWindow(WID_REPAIR_ITEM_LIST), nullptr);
}

TEST_F(UIItemServiceWndTest, OkWithoutAChosenRowWaitsAndCancelAnswersNone) {
  struct Case {
    int id;
    int message;
    intptr_t none;
  };
  // The answer for no choice differs: repair and refine send -1, making sends 0.
  for (Case c : {Case{WID_REPAIR_ITEM_LIST, MM_REQ_01FD, -1}, Case{WID_REFINE_ITEM_LIST, MM_REQ_0222, -1},
                 Case{WID_MAKE_ITEM_LIST, MM_REQ_018E, 0}}) {
    SCOPED_TRACE(c.id);
    auto* w = dynamic_cast<UIItemServiceListWnd*>(g_windowMgr.MakeWindow(c.id));
    ASSERT_NE(w, nullptr);
    const uint8_t entry[13] = {3, 0, 0x4d, 0x04};
    // The repair list takes a pointer to a raw entry, the other two take the item's number itself.
    w->SendMsg(nullptr, UIItemServiceListWnd::UM_SERVICE_ADDROW,
               c.id == WID_REPAIR_ITEM_LIST ? reinterpret_cast<intptr_t>(entry) : 1101, 5, 0, 0);
    // The choice is cleared by hand, so that OK finds a row in the list but none chosen.
    w->GetList()->m_selected = -1;
    Sent sent = InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0); });
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(g_windowMgr.FindWindow(c.id), w) << "still open";
    sent = InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_COMMAND, ID_CANCEL, 0, 0, 0); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], c.message);
    EXPECT_EQ(sent[0][1], c.none);
    // The window can no longer be found as soon as Cancel is handled, before ProcessInput has run.
    EXPECT_EQ(g_windowMgr.FindWindow(c.id), nullptr);
    g_windowMgr.ProcessInput();
  }
  // An empty making list closes on OK without a request.
  auto* empty = List<UIMakeItemListWnd>(WID_MAKE_ITEM_LIST);
  // With a row present OK waited for a choice. With no rows there is nothing to wait for, so it
  // closes the window instead.
  const Sent sent = InMode([&](RecordingMode&) { empty->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0); });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MAKE_ITEM_LIST), nullptr);
}

TEST_F(UIItemServiceWndTest, RefineSendsTheChosenRowsValueAndEnterActsAsOk) {
  auto* w = List<UIRefineItemListWnd>(WID_REFINE_ITEM_LIST);
  w->SendMsg(nullptr, UIItemServiceListWnd::UM_SERVICE_ADDROW, 1101, 102, 0, 0);
  w->SendMsg(nullptr, UIItemServiceListWnd::UM_SERVICE_ADDROW, 2305, 104, 0, 0);
  // Moves the choice on to the second row. Enter then sends that row's value, 104, and not its
  // item number, 2305.
  w->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
  const Sent sent = InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0); });
  EXPECT_EQ(sent, (Sent{{MM_REQ_0222, 104, 0, 0}}));
  Draw(w);
  // The OK button starts 91 pixels from the right edge and 24 above the bottom; the sample lies 5
  // pixels inside it.
  EXPECT_EQ(w->GetPixelRef(w->GetWidth() - 91 + 5, w->GetHeight() - 24 + 5), Ref(dialogart::kOk));
}

TEST_F(UIItemServiceWndTest, TheMakingMaterialsTakeOneStoneAndStarCrumbsAndGoBackOnCancel) {
  auto* list = List<UIMakeItemListWnd>(WID_MAKE_ITEM_LIST);
  list->SendMsg(nullptr, UIItemServiceListWnd::UM_SERVICE_ADDROW, 1101, 0, 0, 0);
  InMode([&](RecordingMode&) { Press(list, ID_OK); });
  auto* w = dynamic_cast<UIMakeItemMaterialWnd*>(g_windowMgr.FindWindow(WID_MAKE_ITEM_MATERIAL));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetMakeItemId(), 1101);
  EXPECT_EQ(w->GetX(), 100) << "in the list's place";
  // Two kinds of stone, 994 and 995, then five star crumbs, 1000. The last item, 1101, is no
  // material at all.
  g_session.UpdateInventoryItem(Material(10, 994, 2));
  g_session.UpdateInventoryItem(Material(11, 995, 1));
  g_session.UpdateInventoryItem(Material(12, 1000, 5));
  g_session.UpdateInventoryItem(Material(13, 1101, 1));
  struct Drop {
    int index;
    int filled;  // slots filled afterwards
  };
  // Stone 10 fills the first slot. Another kind of stone, the same stone again and item 13 are all
  // refused, so the count stays at 1. Two crumbs fill the remaining slots, and the third finds no
  // room.
  for (Drop d : {Drop{10, 1}, Drop{11, 1}, Drop{10, 1}, Drop{13, 1}, Drop{12, 2}, Drop{12, 3}, Drop{12, 3}}) {
    SCOPED_TRACE(d.index);
    DragRecord drag;
    drag.m_dragSource = DRAG_INVENTORY;
    drag.m_dragIndex = d.index;
    drag.m_dragCount = 1;
    const Sent sent = InMode([&](RecordingMode&) { w->OnDropItem(20, 120, &drag); });
    // The drag ends the same way whether the item was taken or refused, so only the slots tell the
    // two apart.
    EXPECT_EQ(sent, (Sent{{MM_CANCEL_DRAG, 0, 0, 0}}));
    int filled = 0;
    for (int i = 0; i < UIMakeItemMaterialWnd::kSlots; ++i) filled += w->GetSlot(i).m_num > 0;
    EXPECT_EQ(filled, d.filled);
  }
  // An accepted drop takes one piece out of the inventory: the stones go from 2 to 1 and the
  // crumbs from 5 to 3. Refused drops took nothing.
  EXPECT_EQ(g_session.GetInventoryItem(10).m_num, 1);
  EXPECT_EQ(g_session.GetInventoryItem(12).m_num, 3);
  EXPECT_EQ(w->SlotAt(20, w->GetHeight() - 40), 0);
  // Same height as the line above, but x 100 lies right of the slots, which gives -1.
  EXPECT_EQ(w->SlotAt(100, w->GetHeight() - 40), -1);
  // The second slot's crumb dragged back onto the inventory comes home.
  w->SendMsg(nullptr, UIMakeItemMaterialWnd::UM_MAKE_TAKEBACK, reinterpret_cast<intptr_t>("1000"), 0, 0, 0);
  EXPECT_EQ(w->GetSlot(2).m_num, 0) << "the last slot holding it";
  EXPECT_EQ(g_session.GetInventoryItem(12).m_num, 4);
  const Sent sent = InMode([&](RecordingMode&) { Press(w, ID_CANCEL); });
  ASSERT_EQ(Of(sent, MM_REQ_018E).size(), 1u);
  EXPECT_EQ(Of(sent, MM_REQ_018E)[0][1], 0);
  // Cancel gives back what the slots still hold: the stone makes 2 again, and the last crumb
  // brings 4 up to 5.
  EXPECT_EQ(g_session.GetInventoryItem(10).m_num, 2);
  EXPECT_EQ(g_session.GetInventoryItem(12).m_num, 5);
}

TEST_F(UIItemServiceWndTest, MaterialsHeldWhenTheWindowGoesWithoutOkComeBackToTheInventory) {
  struct Case {
    const char* how;
    bool ok;     // OK hands the materials to the server
    int crumbs;  // crumbs in the inventory afterwards
  };
  // Both cases start from 5 crumbs with one in a slot. Without OK it returns and makes 5; with OK
  // it is spent and 4 remain.
  for (Case c : {Case{"map change", false, 5}, Case{"ok", true, 4}}) {
    SCOPED_TRACE(c.how);
    // Sets the stack back to 5, so the second case does not start from what the first one left.
    g_session.UpdateInventoryItem(Material(12, 1000, 5));
    auto* w = Open<UIMakeItemMaterialWnd>(WID_MAKE_ITEM_MATERIAL);
    w->SendMsg(nullptr, UIMakeItemMaterialWnd::UM_MAKE_SETITEM, 1101, 0, 0, 0);
    DragRecord drag;
    drag.m_dragSource = DRAG_INVENTORY;
    drag.m_dragIndex = 12;
    drag.m_dragCount = 1;
    InMode([&](RecordingMode&) { w->OnDropItem(20, 120, &drag); });
    ASSERT_EQ(g_session.GetInventoryItem(12).m_num, 4);
    if (c.ok) {
      InMode([&](RecordingMode&) { Press(w, ID_OK); });
      g_windowMgr.ProcessInput();
    } else {
      // No button is pressed here, so the crumb can only come back through the closing of the
      // window itself.
      g_windowMgr.DeleteAllWindows();
    }
    EXPECT_EQ(g_windowMgr.FindWindow(WID_MAKE_ITEM_MATERIAL), nullptr);
    EXPECT_EQ(g_session.GetInventoryItem(12).m_num, c.crumbs);
  }
}

TEST_F(UIItemServiceWndTest, MakingAStoneTakesNoMaterialsAndTheResultKeepsItsSuccess) {
  auto* w = Open<UIMakeItemMaterialWnd>(WID_MAKE_ITEM_MATERIAL);
  // 996 is the item to be made here. For this product the window offers no slots, so the drop
  // below is ignored.
  w->SendMsg(nullptr, UIMakeItemMaterialWnd::UM_MAKE_SETITEM, 996, 0, 0, 0);
  g_session.UpdateInventoryItem(Material(12, 1000, 5));
  DragRecord drag;
  drag.m_dragSource = DRAG_INVENTORY;
  drag.m_dragIndex = 12;
  drag.m_dragCount = 1;
  InMode([&](RecordingMode&) { w->OnDropItem(20, 120, &drag); });
  EXPECT_EQ(w->GetSlot(0).m_num, 0);
  // The same spot was slot 0 when a sword was being made; here it belongs to no slot.
  EXPECT_EQ(w->SlotAt(20, w->GetHeight() - 40), -1);
  std::vector<std::string> materials;
  // The request carries the materials as a pointer to a record, so the ids are copied while it is
  // handled. An unused place may be null, which a std::string cannot be built from, so it is noted
  // as an empty text.
  RecordingMode::s_watch = [&](const std::array<intptr_t, 4>& m) {
    if (m[0] != MM_REQ_018E) return;
    for (const char* id : reinterpret_cast<const MakeMaterialRecord*>(m[2])->itemIds)
      materials.push_back(id ? id : "");
  };
  const Sent sent = InMode([&](RecordingMode&) { Press(w, ID_OK); });
  EXPECT_EQ(Of(sent, MM_REQ_018E)[0][1], 996);
  // All three places are still sent, only empty, and the request goes out without any material.
  EXPECT_EQ(materials, (std::vector<std::string>{"", "", ""}));
  auto* result = Open<UIMakeItemResultWnd>(WID_MAKE_ITEM_RESULT);
  result->SendMsg(nullptr, UIMakeItemMaterialWnd::UM_MAKE_SETITEM, 1101, 1, 0, 0);
  // A second message with success 0 must not overturn the first, which reported 1.
  result->SendMsg(nullptr, UIMakeItemMaterialWnd::UM_MAKE_SETITEM, 1101, 0, 0, 0);
  EXPECT_EQ(result->GetSuccess(), 1);
  Press(result, ID_OK);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MAKE_ITEM_RESULT), nullptr);
}

}  // namespace
