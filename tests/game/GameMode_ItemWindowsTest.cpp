// The item windows with the game mode and the test server: drags between the windows and onto the ground,
// the count dialog's limits in each of its modes, wear, take-off, use and raise requests read field by field
// at the server, the server's answers reaching the windows, a full inventory, and the one-shot requests that
// a lost answer no longer blocks for the rest of the stay.
#include "RequestFixture.h"
#include "ZoneItems.h"
#include "app/MsgFormat.h"
#include "app/Services.h"
#include "platform/Keys.h"
#include "session/SessionServices.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UIEquipWnd.h"
#include "ui/windows/general/UIStatusWnd.h"
#include "ui/windows/items/UIItemDropCntWnd.h"
#include "ui/windows/items/UIItemWnd.h"
#include "ui/windows/items/UIQuestWnd.h"

#include <functional>

namespace {

namespace rp = testserver::reply;

// Stands for a window the count dialog hands its count to: keeps the count the drag record holds then.
class DropRecorder : public UIWindow {
 public:
  // Keeps a pointer to the live drag record, not a copy, so the record must outlive this window.
  explicit DropRecorder(const DragRecord* drag) : m_drag(drag) {}
  // The count is read while the message is being handled. By the time the test looks, the dialog
  // has ended the drag, so the record could no longer tell what was passed. Other messages leave
  // no trace.
  intptr_t SendMsg(UIWindow*, int message, intptr_t, intptr_t, intptr_t, intptr_t) override {
    if (message == UM_DROPITEM) counts.push_back(m_drag->m_dragCount);
    return 0;
  }
  std::vector<int32_t> counts;

 private:
  const DragRecord* m_drag;
};

// Builds an identified item for the session's lists. The mask stays 0 except for the item at index
// 3, the one the wear test puts on.
ItemInfo Carried(int32_t index, int32_t id, int32_t count, int32_t type, int32_t mask = 0) {
  ItemInfo item;
  item.m_itemIndex = index;
  item.SetItemId(id);
  item.m_num = count;
  item.m_itemType = type;
  item.m_wearableLocation = mask;
  item.m_isIdentified = 1;
  return item;
}

class ItemWindowsTest : public ZoneRequestTest {
 protected:
  // The session is global, so its lists are emptied before the two known items go in: a stack of
  // 25 at index 2 and a single wearable item at index 3. The indexes, counts and list sizes the
  // tests expect all rest on these two.
  void SetUp() override {
    ZoneRequestTest::SetUp();
    ConnectWindowRefreshes();
    g_windowMgr.SetDefaultWndInfo();
    g_session.ClearInventory();
    g_session.ClearEquippedItems();
    g_session.ClearStorageItems();
    g_session.m_ammoIndex = 0;
    g_session.UpdateInventoryItem(Carried(2, 545, 25, 0));
    g_session.UpdateInventoryItem(Carried(3, 1101, 1, 4, 2));
    clock.Advance(5000);
  }
  void TearDown() override {
    g_session.ClearInventory();
    g_session.ClearEquippedItems();
    g_session.ClearStorageItems();
    // Assigning a fresh object drops whatever was set in the global services, so nothing carries
    // over to the next test.
    g_sessionServices = SessionServices();
    ZoneRequestTest::TearDown();
  }
  // Runs the body inside a game mode that the mode manager builds and runs itself. The manager
  // calls the factory with a mode number only, so the body travels through a static member. A
  // failed ASSERT in the body returns from the lambda alone, and the cleanup after Run still
  // happens. Clearing s_body matters because the lambdas capture the test's locals by reference.
  void InGame(std::function<void(BodyGameMode&)> body) {
    BodyGameMode::s_body = std::move(body);
    g_modeMgr.SetModeFactory([](int) -> std::unique_ptr<CMode> { return std::make_unique<BodyGameMode>(); });
    g_modeMgr.Run(1, "test.rsw");
    g_modeMgr.SetModeFactory(nullptr);
    g_modeMgr.Reset();
    BodyGameMode::s_body = nullptr;
  }
  // The count dialog after a typed count and OK.
  static void TypeCount(const char* text) {
    // The dialog must already have been opened by a drop or a toggle. A failed ASSERT here leaves
    // only this helper; the calling test goes on to its own checks.
    auto* count = dynamic_cast<UIItemDropCntWnd*>(g_windowMgr.FindWindow(WID_ITEM_DROP_CNT));
    ASSERT_NE(count, nullptr);
    ASSERT_EQ(count->GetShow(), 1);
    // Replaces the offered count as a whole and sends the OK message straight to the dialog,
    // bypassing the keyboard path that the Return and Escape test covers.
    count->GetEdit()->SetText(text);
    count->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
    EXPECT_EQ(count->GetShow(), 0) << "OK hides the dialog";
  }
  // Puts the window at the origin, so the fixed points the tests drop on and click at keep hitting
  // the same places in it.
  UIItemWnd* Inventory() {
    auto* w = dynamic_cast<UIItemWnd*>(g_windowMgr.MakeWindow(WID_ITEM));
    w->Move(0, 0);
    return w;
  }
  // A release at this point takes the ground path: a stack opens the count dialog, and a single
  // item is requested at once.
  static constexpr int kGroundX = 630, kGroundY = 470;
};

TEST_F(ItemWindowsTest, ReturnAndEscapeInTheCountDialogAnswerItAndNotTheNpcDialogueBehindIt) {
  InGame([&](BodyGameMode& mode) {
    Inventory();
    ASSERT_NE(g_windowMgr.MakeWindow(WID_SAY_DIALOG), nullptr);
    auto dropStack = [&] {
      clock.Advance(2100);
      mode.SendMsg(MM_DRAG_INVENTORY_ITEM, 2, 25, 0);
      mode.SendMsg(MM_DROP_DRAGGED_ITEM, kGroundX, kGroundY, 0);
    };
    // A full key press. The release sets the last two flags, as Windows sets the previous-state
    // and transition bits in WM_KEYUP.
    auto key = [&](uint32_t vk, uint32_t scan) {
      Send(plat::WM_KEYDOWN, vk, plat::MakeKeyLParam(scan, false, false, false, false));
      Send(plat::WM_KEYUP, vk, plat::MakeKeyLParam(scan, false, false, true, true));
    };
    // The count typed over the offered stack, and Return: the count goes, the dialogue stays.
    dropStack();
    auto* count = dynamic_cast<UIItemDropCntWnd*>(g_windowMgr.FindWindow(WID_ITEM_DROP_CNT));
    ASSERT_NE(count, nullptr);
    ASSERT_EQ(count->GetShow(), 1);
    EXPECT_EQ(g_windowMgr.GetFocus(), count->GetEdit());
    // One character has to replace the offered 25. If it were added to the text instead, the
    // dialog would read 257 or 725 and the request could not carry 7.
    Send(plat::WM_CHAR, '7');
    key(plat::VK_RETURN, 0x1C);
    EXPECT_EQ(count->GetShow(), 0);
    EXPECT_NE(g_windowMgr.FindWindow(WID_SAY_DIALOG), nullptr) << "the NPC's dialogue stays open";
    auto sent = Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x0116);
    EXPECT_EQ(sent[0].U16(8), 7u) << "count";
    // No server answer is dispatched here, so the pending mark is cleared by hand. Otherwise the
    // next drop would be held back until the wait ran out.
    mode.m_dropPending = 0;
    // Escape puts the dialog away: the drag ends, nothing drops, and no Escape menu opens behind it.
    dropStack();
    // The pointer found after the first drop still serves: OK only hid the dialog, and the second
    // drop shows the same object again.
    ASSERT_EQ(count->GetShow(), 1);
    Send(plat::WM_CHAR, '3');
    key(plat::VK_ESCAPE, 0x01);
    EXPECT_EQ(count->GetShow(), 0);
    EXPECT_EQ(mode.GetDragRecord().m_dragSource, DRAG_NONE);
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(g_windowMgr.FindWindow(WID_ESC_MENU), nullptr);
    EXPECT_NE(g_windowMgr.FindWindow(WID_SAY_DIALOG), nullptr);
    // With the focus elsewhere Escape is the Escape menu's again.
    key(plat::VK_ESCAPE, 0x01);
    EXPECT_NE(g_windowMgr.FindWindow(WID_ESC_MENU), nullptr);
  });
}

TEST_F(ItemWindowsTest, AStackDroppedOnTheGroundAsksItsCountAndDropsOnlyWhatTheStackHolds) {
  InGame([&](BodyGameMode& mode) {
    Inventory();
    struct Case {
      const char* typed;
      int sent;  // 0: nothing
    };
    // On the ground path a count above the stack is refused, not cut down: 30 out of 25 sends
    // nothing, while 25 is the largest that goes. Zero, negative and empty input also send
    // nothing, and 7abc is read up to its first letter, giving 7.
    for (Case c :
         {Case{"30", 0}, Case{"0", 0}, Case{"-3", 0}, Case{"", 0}, Case{"25", 25}, Case{"7abc", 7}}) {
      clock.Advance(2100);
      mode.SendMsg(MM_DRAG_INVENTORY_ITEM, 2, 25, 0);
      mode.SendMsg(MM_DROP_DRAGGED_ITEM, kGroundX, kGroundY, 0);
      auto* count = dynamic_cast<UIItemDropCntWnd*>(g_windowMgr.FindWindow(WID_ITEM_DROP_CNT));
      ASSERT_NE(count, nullptr);
      EXPECT_STREQ(count->GetEdit()->GetText(), "25") << "the whole stack offered";
      EXPECT_EQ(count->GetNameLabel()->GetFullText(), g_session.GetInventoryItem(2).GetDisplayName())
          << "named as the inventory names the stack";
      TypeCount(c.typed);
      EXPECT_EQ(mode.GetDragRecord().m_dragSource, DRAG_NONE) << c.typed;
      const auto sent = Drain();
      // A refused count sends no request and leaves nothing pending, so the round can end here
      // without resetting the mark.
      if (!c.sent) {
        EXPECT_TRUE(sent.empty()) << c.typed;
        continue;
      }
      ASSERT_EQ(sent.size(), 1u) << c.typed;
      EXPECT_EQ(sent[0].id, 0x0116);
      EXPECT_EQ(sent[0].U16(5), 2u) << "index";
      EXPECT_EQ(sent[0].U16(8), static_cast<uint32_t>(c.sent)) << "count";
      mode.m_dropPending = 0;
    }
    // A single item leaves without the dialog.
    clock.Advance(2100);
    // With a count of 1 there is nothing to ask, so the request is expected right after the drop,
    // with no OK in between.
    mode.SendMsg(MM_DRAG_INVENTORY_ITEM, 3, 1, 0);
    mode.SendMsg(MM_DROP_DRAGGED_ITEM, kGroundX, kGroundY, 0);
    const auto sent = Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].U16(5), 3u);
    EXPECT_EQ(sent[0].U16(8), 1u);
  });
}

TEST_F(ItemWindowsTest, TheCountDialogClampsToTheListItsModeReads) {
  InGame([&](BodyGameMode& mode) {
    struct Case {
      int mode;
      int32_t source, stack;
      const char* typed;
      int destination;
      int32_t want;  // -1: nothing passed
    };
    // The stored 7 and the cart's 4 match the stack values of the table rows that drag from those
    // lists, just as 25 matches the inventory stack from SetUp.
    ItemInfo stored = Carried(5, 909, 7, 3);
    g_session.AddStorageItem(stored);
    ItemInfo cart = Carried(6, 713, 4, 3);
    g_session.AddCartItem(cart);
    // Unlike a ground drop, a count that is too high is cut down here: 30 becomes 25 from the
    // inventory, 100 becomes 7 from storage, and both purchase modes stop at 10000. Zero differs
    // by mode: storage mode raises it to 1, while purchase and inventory modes pass nothing. The
    // skill row shows that a drag source the mode does not read passes nothing even for a valid
    // count.
    const Case cases[] = {
        {ICM_PURCHASE, DRAG_NPC_SHOP, 1, "20000", WID_ITEM_PURCHASE, 10000},
        {ICM_PURCHASE, DRAG_NPC_SHOP, 1, "0", WID_ITEM_PURCHASE, -1},
        {ICM_STORAGE, DRAG_INVENTORY, 25, "30", WID_ITEM_STORE, 25},
        {ICM_STORAGE, DRAG_INVENTORY, 25, "0", WID_ITEM_STORE, 1},
        {ICM_STORAGE, DRAG_SKILL, 25, "3", WID_ITEM_STORE, -1},
        {ICM_INVENTORY, DRAG_STORAGE, 7, "9", WID_ITEM, 7},
        {ICM_INVENTORY, DRAG_STORAGE, 7, "0", WID_ITEM, -1},
        {ICM_INVENTORY, DRAG_CART, 4, "2", WID_ITEM, 2},
        {ICM_CART, DRAG_STORAGE, 7, "100", WID_MERCHANT_ITEM, 7},
        {ICM_EXCHANGE, DRAG_INVENTORY, 25, "12", WID_EXCHANGE, 12},
        {ICM_MAIL, DRAG_INVENTORY, 25, "99", WID_MAIL_WRITE, 25},
        {ICM_VENDOR_PURCHASE, DRAG_VENDOR_SHOP, 1, "12345", WID_MERCHANT_ITEM_PURCHASE, 10000},
    };
    for (const Case& c : cases) {
      // Starts each round without windows, so the recorder is the one found under the
      // destination's id and the dialog carries no state from the previous mode.
      g_windowMgr.RemoveAllWindows();
      auto* destination = new DropRecorder(&mode.m_drag);
      destination->Create(10, 10);
      g_windowMgr.AdoptWindow(c.destination, destination);
      // Picks the index under which the dragged item really sits in its source list: 5 in storage,
      // 6 in the cart, and 2 for all other sources.
      const int32_t index = c.source == DRAG_STORAGE ? 5 : c.source == DRAG_CART ? 6 : 2;
      // A reference to the mode's own record, so the dialog reads what is set here and the check
      // at the end of the round sees the change it makes.
      DragRecord& drag = mode.m_drag;
      drag = DragRecord();
      drag.m_dragSource = c.source;
      drag.m_dragIndex = index;
      drag.m_dragCount = c.stack;
      // The dialog has to exist before the next line looks it up and tells it which mode to work
      // in.
      g_windowMgr.ToggleWindow(WID_ITEM_DROP_CNT, 1);
      g_windowMgr.FindWindow(WID_ITEM_DROP_CNT)->SendMsg(nullptr, UM_SETSTATE, c.mode, 0, 0, 0);
      TypeCount(c.typed);
      if (c.want < 0) {
        EXPECT_TRUE(destination->counts.empty()) << c.mode << " " << c.typed;
      } else {
        EXPECT_EQ(destination->counts, std::vector<int32_t>{c.want}) << c.mode << " " << c.typed;
      }
      EXPECT_EQ(drag.m_dragSource, DRAG_NONE) << "every OK ends the drag";
    }
  });
}

TEST_F(ItemWindowsTest, TheCountTheDestinationTakesIsTheClampedOne) {
  InGame([&](BodyGameMode& mode) {
    Inventory();
    g_session.AddStorageItem(Carried(5, 909, 7, 3));
    // Storage to inventory: the count dialog passes at most the stored count to the inventory, which asks.
    mode.SendMsg(MM_DRAG_STORAGE_ITEM, 5, 7, 0);
    // The window is handed a copy, while the mode keeps its own record of the drag for the count
    // dialog to work on.
    DragRecord drag = mode.GetDragRecord();
    g_windowMgr.FindWindow(WID_ITEM)->OnDropItem(50, 30, &drag);
    TypeCount("9");
    const auto sent = Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x00f7);
    EXPECT_EQ(sent[0].U16(14), 5u);
    // The typed 9 is cut to the 7 in storage before the inventory builds its request.
    EXPECT_EQ(sent[0].U32(18), 7u);
    // One stored item moves without the dialog.
    g_session.AddStorageItem(Carried(8, 713, 1, 3));
    mode.SendMsg(MM_DRAG_STORAGE_ITEM, 8, 1, 0);
    drag = mode.GetDragRecord();
    g_windowMgr.FindWindow(WID_ITEM)->OnDropItem(50, 30, &drag);
    const auto single = Drain();
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].U16(14), 8u);
    EXPECT_EQ(single[0].U32(18), 1u);
  });
}

TEST_F(ItemWindowsTest, WearingAndTakingOffGoThroughTheServerBetweenTheWindows) {
  InGame([&](BodyGameMode& mode) {
    UIItemWnd* inventory = Inventory();
    auto* equip = dynamic_cast<UIEquipWnd*>(g_windowMgr.MakeWindow(WID_EQUIP));
    ASSERT_NE(equip, nullptr);
    // The sword dragged from the inventory onto the equipment window.
    mode.SendMsg(MM_DRAG_INVENTORY_ITEM, 3, 1, 0);
    DragRecord drag = mode.GetDragRecord();
    equip->OnDropItem(60, 60, &drag);
    auto sent = Drain();
    ASSERT_EQ(sent.size(), 1u);
    // The decoder reports a malformed request under the key "error", so a count of 0 means the
    // fields could be read.
    EXPECT_EQ(testserver::DecodeZoneRequest(sent[0]).count("error"), 0u);
    EXPECT_EQ(sent[0].id, 0x00a9);
    EXPECT_EQ(sent[0].U16(2), 3u) << "index";
    // The location sent is the wearable mask the item was given in SetUp.
    EXPECT_EQ(sent[0].U16(4), 2u) << "location";
    EXPECT_EQ(mode.GetDragRecord().m_dragSource, DRAG_NONE);
    // Nothing changes before the answer.
    EXPECT_TRUE(g_session.HasInventoryItem(3));
    auto ack = rp::EquipAck(3, 2, 1);
    mode.DispatchPacket(ack.data(), ack.size());
    EXPECT_FALSE(g_session.HasInventoryItem(3));
    // The item worn at location 2 is read back from slot 1, which fits a slot numbered by its bit
    // in the mask: 1 << 1 is 2.
    EXPECT_EQ(g_session.GetEquipSlotItem(1).GetItemId(), 1101);
    EXPECT_EQ(inventory->GetItems().size(), 1u) << "the inventory refreshed without the sword";
    // Dragged back from the equipment window onto the inventory: a take-off.
    mode.SendMsg(MM_DRAG_EQUIP_ITEM, 2, 0, 0);
    drag = mode.GetDragRecord();
    EXPECT_EQ(drag.m_dragSource, DRAG_EQUIPMENT);
    inventory->OnDropItem(60, 30, &drag);
    sent = Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x00ab);
    EXPECT_EQ(sent[0].U16(2), 3u);
    auto off = rp::TakeoffAck(3, 2, 1);
    mode.DispatchPacket(off.data(), off.size());
    EXPECT_TRUE(g_session.HasInventoryItem(3));
    // A double click on the potion asks to use it.
    clock.Advance(100);
    // The point lies on the first item shown, the stack at index 2, as the index in the request
    // confirms.
    inventory->OnLBtnDblClk(50, 27);
    sent = Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x0439);
    EXPECT_EQ(sent[0].U16(2), 2u);
    EXPECT_EQ(sent[0].U32(4), g_session.m_accountId);
  });
}

TEST_F(ItemWindowsTest, RaisingAParameterSendsTheRaiseAndTheAnswerFreesTheNext) {
  InGame([&](BodyGameMode& mode) {
    // Ten points at a cost of 2 pay for several raises, so the second request can't be held back
    // for lack of points, only because the first is unanswered.
    g_session.m_statusPoints = 10;
    for (int k = 0; k < 6; ++k) g_session.m_statCosts[k] = 2;
    auto* status = dynamic_cast<UIStatusWnd*>(g_windowMgr.MakeWindow(WID_STATUS));
    status->SendMsg(nullptr, UM_COMMAND, UIStatusWnd::kFirstRaise + 4, 0, 0, 0);
    status->SendMsg(nullptr, UM_COMMAND, UIStatusWnd::kFirstRaise + 4, 0, 0, 0);
    auto sent = Drain();
    ASSERT_EQ(sent.size(), 1u) << "the second waits for the answer";
    const Fields f = testserver::DecodeZoneRequest(sent[0]);
    // The raise commands run in step with the stat numbers: the first is 13, so the one four
    // further on is 17.
    EXPECT_EQ(f.at("stat"), "17");
    EXPECT_EQ(f.at("amount"), "1");
    auto answer = rp::StatusRaiseResult(17, 1, 6);
    mode.DispatchPacket(answer.data(), answer.size());
    status->SendMsg(nullptr, UM_COMMAND, UIStatusWnd::kFirstRaise, 0, 0, 0);
    sent = Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(testserver::DecodeZoneRequest(sent[0]).at("stat"), "13");
  });
}

TEST_F(ItemWindowsTest, ALostAnswerBlocksTheNextDropUseOrRaiseOnlyForAWhile) {
  InGame([&](BodyGameMode& mode) {
    mode.SendMsg(MM_REQ_DROP_ITEM, 2, 1, 0);
    mode.SendMsg(MM_REQ_STATUS_UP, 13, 1, 0);
    EXPECT_EQ(Drain().size(), 2u);
    // No answer comes: for a while nothing more is sent.
    clock.Advance(3000);
    mode.SendMsg(MM_REQ_DROP_ITEM, 2, 1, 0);
    // No use request has been sent yet, so the silence here shows that an unanswered drop holds
    // back using an item as well.
    mode.SendMsg(MM_REQ_USE_ITEM, 2, 0, 0);
    mode.SendMsg(MM_REQ_STATUS_UP, 13, 1, 0);
    EXPECT_TRUE(Drain().empty());
    // Measured from the first requests, 3000 ms plus the whole waiting time have now passed, so
    // both marks have run out and each request goes again.
    clock.Advance(CGameMode::kPendingAnswerMs);
    mode.SendMsg(MM_REQ_DROP_ITEM, 2, 1, 0);
    mode.SendMsg(MM_REQ_STATUS_UP, 13, 1, 0);
    const auto sent = Drain();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].id, 0x0116);
    EXPECT_EQ(sent[1].id, 0x00bb);
    // The throw answer frees the next drop at once.
    auto thrown = rp::ItemThrowAck(2, 1);
    mode.DispatchPacket(thrown.data(), thrown.size());
    clock.Advance(2100);
    mode.SendMsg(MM_REQ_DROP_ITEM, 2, 1, 0);
    EXPECT_EQ(Drain().size(), 1u);
  });
}

TEST_F(ItemWindowsTest, AFullInventoryScrollsAndRefusesMorePickUps) {
  InGame([&](BodyGameMode& mode) {
    std::vector<ItemInfo> many;
    // The stacks share one item id but have their own indexes, 10 to 109, so they stay separate
    // entries.
    for (int i = 0; i < 100; ++i) many.push_back(Carried(10 + i, 545, 1 + i, 0));
    g_session.UpdateInventoryItems(many);
    UIItemWnd* inventory = Inventory();
    // The 100 new stacks and the stack of 25 from SetUp make 101; the wearable item at index 3 is
    // not among the items shown.
    EXPECT_EQ(inventory->GetItems().size(), 101u);
    EXPECT_TRUE(inventory->IsScrollEnabled());
    // Asks for a row far past the end to reach the limit. 101 items fill 14 rows of 7 with 3 left
    // over, hence 15 rows, and the last valid first row is 13.
    inventory->SendMsg(nullptr, UM_SCROLL, 100, 0, 0, 0);
    EXPECT_EQ(inventory->GetFirstRow(), 15 - 2 + 0) << "101 items in 7 columns are 15 rows, 2 shown";
    testserver::ZoneItem more;
    // Index 300 is not in use, so finding nothing there afterwards proves that the refused item
    // was not added.
    more.index = 300, more.itemId = 512, more.count = 1;
    for (uint8_t result : {4, 2}) {
      auto refused = rp::ItemPickup(0x00a0, more, result);
      mode.DispatchPacket(refused.data(), refused.size());
    }
    EXPECT_FALSE(g_session.HasInventoryItem(300));
    ASSERT_GE(chat->lines.size(), 2u);
    // The lines are counted from the end because the chat may already hold others: result 4 gives
    // the first message and result 2 the last.
    EXPECT_EQ(chat->lines[chat->lines.size() - 2].text, MsgStr(220));
    EXPECT_EQ(chat->lines.back().text, MsgStr(52));
  });
}

// The quest list's right click: the quest id and the flag asked for, read at the server; the record waits
// for the server's answer.
TEST_F(ItemWindowsTest, ARightClickOnAQuestAsksTheServerToSwitchItsFlag) {
  InGame([&](BodyGameMode&) {
    // The fixture's own SetUp and TearDown leave the quests alone, so this test clears them before
    // and after. It also makes back() the one quest under test.
    g_session.m_quests.clear();
    // Both directions are tried: an active quest asks for 0, an inactive one for 1.
    for (uint8_t active : {1, 0}) {
      QuestInfo q;
      q.m_questId = 7101, q.m_isActive = active;
      g_session.UpdateQuest(q);
      auto* list = dynamic_cast<UIQuestWnd*>(g_windowMgr.MakeWindow(WID_QUEST));
      ASSERT_TRUE(list);
      list->SendMsg(nullptr, UM_TAB_SELECTED, 2, 0, 0, 0);  // every quest
      list->OnRBtnDown(150, 25);
      const auto sent = Drain();
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].id, 0x02b6);
      const Fields f = testserver::DecodeZoneRequest(sent[0]);
      EXPECT_EQ(f.count("error"), 0u);
      EXPECT_EQ(f.at("quest"), "7101");
      EXPECT_EQ(f.at("active"), active == 1 ? "0" : "1");
      // The click only asks. The local flag keeps its value, since no answer is dispatched here.
      EXPECT_EQ(g_session.m_quests.back().m_isActive, active);
      // Removing the window makes the next round build its list again from the updated quest.
      g_windowMgr.DeleteWindow(WID_QUEST);
    }
    g_session.m_quests.clear();
  });
}

}  // namespace
