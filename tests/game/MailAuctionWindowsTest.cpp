// The mail and auction windows with the game mode and the test server: the mail sent, opened, attached and
// answered, and the auction's searches, placement and registration, read field by field at the server;
// money at the 32-bit limits and answers naming an index the inventory does not hold; the item-service
// lists' answers.
#include "RequestFixture.h"
#include "ZoneMail.h"
#include "app/Services.h"
#include "session/MailAuction.h"
#include "ui/MailAuctionMsgs.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UILinkText.h"
#include "ui/UIMultiLineEditCtrl.h"
#include "ui/WindowIds.h"
#include "ui/windows/items/UIItemDropCntWnd.h"
#include "ui/windows/mail/UIAuctionWnd.h"
#include "ui/windows/mail/UIMailWriteWnd.h"

#include <climits>
#include <functional>

namespace {

namespace rp = testserver::reply;

// Only the identified flag has a default, since a single test item needs it to be 0. Fields not
// set here keep what ItemInfo starts with.
ItemInfo Carried(int32_t index, int32_t id, int32_t count, int32_t type, uint8_t identified = 1) {
  ItemInfo item;
  item.m_itemIndex = index;
  item.SetItemId(id);
  item.m_num = count;
  item.m_itemType = type;
  item.m_isIdentified = identified;
  return item;
}

// Session, mail and auction state and the window manager are globals, so SetUp puts in known
// values and TearDown clears the inventory, money and mail state again. A test needing other
// values, such as money, sets them inside its own InGame body.
class MailAuctionWindowsTest : public ZoneRequestTest {
 protected:
  void SetUp() override {
    ZoneRequestTest::SetUp();
    ConnectWindowRefreshes();
    g_windowMgr.SetDefaultWndInfo();
    g_session.ClearInventory();
    // The tests pick these three by index: 2 is a stack of 25, used for typed counts; 3 is a
    // single identified item that can be attached or auctioned; 4 differs from it mainly in being
    // unidentified, which the auction refuses.
    g_session.UpdateInventoryItem(Carried(2, 545, 25, 0));
    g_session.UpdateInventoryItem(Carried(3, 1101, 1, 4));
    g_session.UpdateInventoryItem(Carried(4, 1102, 1, 4, 0));
    g_mailAuction = MailAuctionState{};
    g_session.m_money = 0;
    g_session.m_mailAttachedAmount = 0;
  }
  void TearDown() override {
    g_session.ClearInventory();
    g_mailAuction = MailAuctionState{};
    g_session.m_money = g_session.m_mailAttachedAmount = 0;
    ZoneRequestTest::TearDown();
  }
  // Runs a test body inside a game mode. The factory lambda captures nothing and constructs the
  // mode without arguments, so the body reaches it through the static s_body.
  void InGame(std::function<void(BodyGameMode&)> body) {
    BodyGameMode::s_body = std::move(body);
    g_modeMgr.SetModeFactory([](int) -> std::unique_ptr<CMode> { return std::make_unique<BodyGameMode>(); });
    g_modeMgr.Run(1, "test.rsw");
    g_modeMgr.SetModeFactory(nullptr);
    g_modeMgr.Reset();
    // The bodies capture by reference, so the static must not keep one beyond the test that passed
    // it.
    BodyGameMode::s_body = nullptr;
  }
  // An inventory item dragged onto a window: one of it, or the stack with a typed count.
  static void DropOn(BodyGameMode& mode, UIWindow* w, int index, int count, const char* typed = nullptr) {
    // The drag starts through the mode, which fills the drag record that the tests later expect to
    // be back at DRAG_NONE.
    mode.SendMsg(MM_DRAG_INVENTORY_ITEM, index, count, 0);
    // A copy, because handling the drop resets the mode's own record while the window still reads
    // through the pointer it was given.
    const DragRecord drag = mode.GetDragRecord();
    w->OnDropItem(10, 30, &drag);
    if (!typed) return;
    auto* dialog = dynamic_cast<UIItemDropCntWnd*>(g_windowMgr.FindWindow(WID_ITEM_DROP_CNT));
    // A failed ASSERT returns from this helper alone; the calling test carries on.
    ASSERT_NE(dialog, nullptr);
    dialog->GetEdit()->SetText(typed);
    dialog->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  }
  // Hands the packet straight to the mode instead of sending it through the server, so its effects
  // can be checked on the next line.
  static void Play(BodyGameMode& mode, const std::vector<uint8_t>& packet) {
    mode.DispatchPacket(packet.data(), packet.size());
  }
};

TEST_F(MailAuctionWindowsTest, AMailGoesOutFieldByFieldWithItsAttachmentsAndTheListOpensIt) {
  InGame([&](BodyGameMode& mode) {
    auto* w = dynamic_cast<UIMailWriteWnd*>(g_windowMgr.MakeWindow(WID_MAIL_WRITE));
    ASSERT_NE(w, nullptr);
    // Opening a mail from the list.
    MailEntry entry;
    // The id lies above INT_MAX (2147483647). Read as a signed 32-bit number it would come out as
    // -294967296, so the expected text below shows that it stays unsigned from list to request.
    entry.mailId = 4000000000u, entry.title = "Notice", entry.sender = "Orlin";
    g_mailAuction.mails = {entry};
    w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
    w->Invalidate();
    w->DoDraw(1);
    // The click passes on the label's own m_value, so this also checks that the label carries the
    // id of its mail.
    w->SendMsg(w->GetTitleLabel(0), UM_LINK_LCLICK, UIMailWriteWnd::ID_TITLE, w->GetTitleLabel(0)->m_value, 0,
               0);
    EXPECT_EQ(One(), (Fields{{"id", "0241"}, {"mail", "4000000000"}}));
    // A mail to a long name with a stack, then a single item in its place.
    const std::string longName(30, 'n');
    w->SendMsg(nullptr, UM_MAIL_COMPOSE, reinterpret_cast<intptr_t>(longName.c_str()), 0, 0, 0);
    EXPECT_EQ(One(), (Fields{{"id", "0246"}, {"kind", "0"}}));
    DropOn(mode, w, 2, 25, "7");
    EXPECT_EQ(One(), (Fields{{"id", "0247"}, {"index", "2"}, {"count", "7"}}));
    EXPECT_EQ(w->GetAttachedItem().m_num, 7);
    DropOn(mode, w, 3, 1);
    // Two requests are expected here, and their order matters: the 7 attached from the stack are
    // taken back before item 3 is added. The size check guards the indexing that follows.
    auto sent = Drain();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(testserver::DecodeZoneRequest(sent[0]), (Fields{{"kind", "1"}}))
        << "the stack taken back first";
    EXPECT_EQ(testserver::DecodeZoneRequest(sent[1]), (Fields{{"index", "3"}, {"count", "1"}}));
    EXPECT_EQ(mode.GetDragRecord().m_dragSource, DRAG_NONE);
    w->GetTitleEdit()->SetText("A title longer than the forty bytes of the field");
    w->GetBodyEdit()->SetText("Hello");
    w->SendMsg(nullptr, UM_COMMAND, UIMailWriteWnd::ID_SEND, 0, 0, 0);
    const Fields mail = One();
    EXPECT_EQ(mail.at("id"), "0248");
    EXPECT_EQ(mail.at("to"), std::string(23, 'n')) << "cut to the field";
    // 39 characters remain, one fewer than the forty bytes of the field.
    EXPECT_EQ(mail.at("title"), "A title longer than the forty bytes of ");
    // The body travels with a length byte in front and a zero behind; the length is 5 for "Hello"
    // and does not count the zero.
    EXPECT_EQ(mail.at("body"), std::string(1, 5) + "Hello" + std::string(1, 0));
    // The failure resets the page without clearing the title; the send button works again.
    Play(mode, rp::ByteResult(0x0249, 1));
    EXPECT_FALSE(w->GetButton(UIMailWriteWnd::ID_SEND)->IsDisabled());
    // The edit still holds the whole text, so the cut applies to the request and not to what the
    // player typed.
    EXPECT_STREQ(w->GetTitleEdit()->GetText(), "A title longer than the forty bytes of the field");
    EXPECT_EQ(w->GetAttachedItem().m_itemIndex, 0);
  });
}

TEST_F(MailAuctionWindowsTest, AttachedMoneyAtThe32BitLimitAndAnswersForIndicesNotCarried) {
  InGame([&](BodyGameMode& mode) {
    g_session.m_money = INT_MAX;
    auto* w = dynamic_cast<UIMailWriteWnd*>(g_windowMgr.MakeWindow(WID_MAIL_WRITE));
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, UM_MAIL_COMPOSE, 0, 0, 0, 0);
    Drain();
    w->SendMsg(nullptr, UM_COMMAND, UIMailWriteWnd::ID_TIBI_INPUT, 0, 0, 0);
    EXPECT_EQ(One(), (Fields{{"id", "0246"}, {"kind", "2"}}));
    w->GetTibiEdit()->SetText("999999999");
    w->SendMsg(nullptr, UM_COMMAND, UIMailWriteWnd::ID_TIBI_SET, 0, 0, 0);
    EXPECT_EQ(One(), (Fields{{"id", "0247"}, {"index", "0"}, {"count", "999999999"}}));
    // Index 0 stands for the money, and result 0 for success. Of 2147483647, 1147483648 is left.
    Play(mode, rp::MailAttachResult(0, 0));
    EXPECT_EQ(g_session.m_money, INT_MAX - 999999999);
    // An answer for an index the inventory does not hold changes nothing.
    DropOn(mode, w, 2, 25, "5");
    Drain();
    Play(mode, rp::MailAttachResult(9, 0));
    // Still 25 although 5 were already requested: the stack shrinks on the server's answer for its
    // index, not on the drop. The answer for index 2 then leaves 25 - 5 = 20.
    EXPECT_EQ(g_session.GetInventoryItem(2).m_num, 25);
    Play(mode, rp::MailAttachResult(2, 0));
    EXPECT_EQ(g_session.GetInventoryItem(2).m_num, 20);
    // A refused attachment leaves the window without it and takes it back at the server.
    Play(mode, rp::MailAttachResult(2, 1));
    EXPECT_EQ(w->GetAttachedItem().m_itemIndex, 0);
    EXPECT_EQ(One(), (Fields{{"id", "0246"}, {"kind", "1"}}));
  });
}

TEST_F(MailAuctionWindowsTest, TheAuctionPlacesRegistersAndSearchesFieldByField) {
  InGame([&](BodyGameMode& mode) {
    auto* w = dynamic_cast<UIAuctionWnd*>(g_windowMgr.MakeWindow(WID_AUCTION));
    ASSERT_NE(w, nullptr);
    // A drop on the view tab places nothing.
    DropOn(mode, w, 3, 1);
    EXPECT_TRUE(Drain().empty());
    // Even a drop that places nothing ends the drag.
    EXPECT_EQ(mode.GetDragRecord().m_dragSource, DRAG_NONE);
    w->SendMsg(nullptr, UM_COMMAND, UIAuctionWnd::ID_REGISTER_TAB, 0, 0, 0);
    EXPECT_EQ(One(), (Fields{{"id", "024b"}, {"kind", "0"}}));
    DropOn(mode, w, 3, 1);
    EXPECT_EQ(One(), (Fields{{"id", "024c"}, {"index", "3"}, {"count", "1"}}));
    // An unidentified item or a potion replaces it with nothing, after taking it back.
    DropOn(mode, w, 4, 1);
    // Item 3 is given back although its replacement is refused, so the slot ends up empty (index
    // 0).
    EXPECT_EQ(One(), (Fields{{"id", "024b"}, {"kind", "1"}}));
    EXPECT_EQ(chat->lines.back().text, MsgStr(1171));
    EXPECT_EQ(w->GetRegisterItem().m_itemIndex, 0);
    DropOn(mode, w, 2, 25);
    // The slot is already empty, so this refusal has nothing to take back and sends no request.
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(chat->lines.back().text, MsgStr(1172));
    DropOn(mode, w, 3, 1);
    Drain();
    // The separators are for display; the request below carries plain digits.
    w->GetPriceEdit(0)->SetText("999,999,999");
    w->GetPriceEdit(1)->SetText("999,999,999");
    w->GetPriceEdit(2)->SetText("0");
    w->SendMsg(nullptr, UM_COMMAND, UIAuctionWnd::ID_REGISTER, 0, 0, 0);
    EXPECT_TRUE(Drain().empty()) << "no hours";
    EXPECT_EQ(chat->lines.back().text, MsgStr(1072));
    // The focus moves to the field that stopped the registration, the hours.
    EXPECT_EQ(g_windowMgr.GetFocus(), w->GetPriceEdit(2));
    w->GetPriceEdit(2)->SetText("48");
    w->SendMsg(nullptr, UM_COMMAND, UIAuctionWnd::ID_REGISTER, 0, 0, 0);
    EXPECT_EQ(One(),
              (Fields{{"id", "024d"}, {"price", "999999999"}, {"buynow", "999999999"}, {"hours", "48"}}));
    // The first registration is still unanswered, so a second click gives a chat message instead
    // of a request.
    w->SendMsg(nullptr, UM_COMMAND, UIAuctionWnd::ID_REGISTER, 0, 0, 0);
    EXPECT_TRUE(Drain().empty()) << "once until the answer";
    EXPECT_EQ(chat->lines.back().text, MsgStr(1074));
    // Searches: by name and by number.
    w->SendMsg(nullptr, UM_COMMAND, UIAuctionWnd::ID_VIEW, 0, 0, 0);
    EXPECT_EQ(One(), (Fields{{"id", "0251"}, {"type", "0"}, {"number", "0"}, {"name", ""}, {"page", "1"}}));
    w->GetSearchEdit()->SetText("Sword");
    w->SendMsg(nullptr, UM_COMMAND, UIAuctionWnd::ID_SEARCH, 0, 0, 0);
    EXPECT_EQ(One(),
              (Fields{{"id", "0251"}, {"type", "4"}, {"number", "0"}, {"name", "Sword"}, {"page", "1"}}));
    // The answer's page count lets the next page repeat the search.
    Play(mode, rp::AuctionList({}, 2));
    EXPECT_EQ(w->GetPageCount(), 2);
    w->SendMsg(nullptr, UM_LINK_LCLICK, UIAuctionWnd::ID_NEXT_PAGE, 0, 0, 0);
    EXPECT_EQ(One(),
              (Fields{{"id", "0251"}, {"type", "4"}, {"number", "0"}, {"name", "Sword"}, {"page", "2"}}));
  });
}

}  // namespace

namespace {

TEST_F(MailAuctionWindowsTest, TheItemServiceListsAnswerTheServerFieldByField) {
  InGame([&](BodyGameMode& mode) {
    // The pairs are inventory index and item id. Neither 102 nor 104 is in the fixture's
    // inventory, so the window has to work from the server's list.
    Play(mode, rp::ServiceItemList(0x0221, {{102, 1101}, {104, 2305}}));
    UIWindow* refine = g_windowMgr.FindWindow(WID_REFINE_ITEM_LIST);
    ASSERT_NE(refine, nullptr);
    // Moves the selection from the first entry to the second, which is why the answer names 104
    // and not 102.
    refine->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
    refine->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
    EXPECT_EQ(One(), (Fields{{"id", "0222"}, {"index", "104"}}));
    Play(mode, rp::ServiceItemList(0x01fc, {{3, 1101}}));
    UIWindow* repair = g_windowMgr.FindWindow(WID_REPAIR_ITEM_LIST);
    ASSERT_NE(repair, nullptr);
    repair->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
    // Fields are looked up one by one here, so others in the same request do not fail the test.
    const Fields repaired = One();
    EXPECT_EQ(repaired.at("id"), "01fd");
    EXPECT_EQ(repaired.at("index"), "3");
    EXPECT_EQ(repaired.at("item"), "1101");
    Play(mode, rp::MakableItemList({1101, 2305}));
    UIWindow* making = g_windowMgr.FindWindow(WID_MAKE_ITEM_LIST);
    ASSERT_NE(making, nullptr);
    making->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
    EXPECT_TRUE(Drain().empty()) << "the materials are asked first";
    UIWindow* materials = g_windowMgr.FindWindow(WID_MAKE_ITEM_MATERIAL);
    ASSERT_NE(materials, nullptr);
    materials->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
    // No material was put in, so all three places go out as 0. The item is 1101, the first entry,
    // as the selection was not moved.
    EXPECT_EQ(One(), (Fields{{"id", "018e"}, {"item", "1101"}, {"materials", "0,0,0"}}));
  });
}

}  // namespace
