// Chat-room and trade packets from the test server: rooms made, entered and left with their members and
// lines, the trade request and start, offers on both sides, their answers and the end of a trade.
#include "DealFixture.h"
#include "ZoneGround.h"
#include "ZonePackets.h"
#include "app/MsgStr.h"
#include "game/RequestRecords.h"
#include "platform/CodePage.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UITextList.h"
#include "ui/UITitleBalloon.h"
#include "ui/windows/general/UIChatRoomWnd.h"
#include "ui/windows/general/UIExchangeAcceptWnd.h"
#include "ui/windows/items/UIExchangeWnd.h"

#include <cstring>
#include <string>

namespace {

using namespace dealtest;
namespace reply = testserver::reply;

// Neighbouring numbers are used as well: kRoom + 1 stands for a different room, and the font test
// takes kOwner + 1 and kOwner + 2 as further characters, each with a room id built from its own
// aid.
constexpr uint32_t kOwner = 2000050, kRoom = 4001;

// Each test plays server replies in and then checks three things: the requests that went out, the
// notices printed, and the windows and session values left behind. Request() gives one sent
// request as decoded fields, while Drain() gives the raw ones, so a size of 0 there proves
// silence.
class ChatRoomTradePacketsTest : public DealTest {
 protected:
  // The name matters beyond display: the made room lists the player under it, and a leave packet
  // carrying this same name is what closes the room window.
  void SetUp() override {
    DealTest::SetUp();
    std::strcpy(g_session.m_charName, "Hero");
  }
  // Gives null when no room window is open, which the tests use as the sign of a closed room.
  UIChatRoomWnd* Room() const { return dynamic_cast<UIChatRoomWnd*>(g_windowMgr.FindWindow(WID_CHAT_ROOM)); }
  // Writes each member as "name:role", role 0 being the owner and 1 an ordinary member. Room() is
  // used unchecked, so a test must first be sure the window exists. The order is that of the
  // room's own container, not of the packet: Owner, Hero, Amy come back as Amy, Hero, Owner.
  std::vector<std::string> Members() const {
    std::vector<std::string> names;
    for (const auto& [name, role] : Room()->GetMembers()) names.push_back(name + ":" + std::to_string(role));
    return names;
  }
  // Another player with a room over his head.
  void OwnerWithRoom(const std::string& title = "Inn talk") {
    // The actor has to be in the world before the room packet, because the balloon hangs on the
    // actor.
    EnterActor(kOwner, 0);
    Play(reply::ChatroomEntry(kOwner, kRoom, 20, 2, 1, title));
  }
  // The index is the inventory place that trade requests name, while the id is the kind of item;
  // the two must not be swapped.
  static ItemInfo Held(int index, int id, int count) {
    ItemInfo item;
    item.SetItemId(id);
    item.m_itemIndex = index;
    item.m_num = count;
    item.m_isIdentified = 1;
    return item;
  }
};

TEST_F(ChatRoomTradePacketsTest, AMadeRoomOpensWithThePlayerAsItsOwner) {
  Stay([&] {
    ChatRoomInfo room;
    room.title = "Inn talk";
    room.password = "pw12";
    room.publicFlag = 0;
    room.memberLimit = 10;
    room.roomId = -1;
    // The message carries the address of the local record, so the record has to outlive the call.
    mode->SendMsg(MM_REQ_CREATE_CHATROOM, reinterpret_cast<intptr_t>(&room), 0, 0);
    EXPECT_EQ(
        Request(),
        (Fields{
            {"id", "00d5"}, {"limit", "10"}, {"public", "0"}, {"password", "pw12"}, {"title", "Inn talk"}}));
    // The acknowledgement holds just a result code. The title and the limit of 10 seen in the new
    // window therefore come from the record sent with the request.
    Play(reply::AckCreateChatroom(0));
    ASSERT_NE(Room(), nullptr);
    EXPECT_EQ(Members(), std::vector<std::string>{"Hero:0"});
    EXPECT_EQ(Room()->GetTitleText(), std::string(MsgStr(89)) + "Inn talk (1/10)");
    EXPECT_EQ(notices, std::vector<std::string>{MsgStr(64)});
    // Result 0 printed message 64, and the refusals follow on from it: 1 gives 65 and 2 gives 66,
    // while 3 prints nothing.
    for (uint8_t result : {1, 2, 3}) {
      notices.clear();
      Play(reply::AckCreateChatroom(result));
      EXPECT_EQ(notices,
                result == 3 ? std::vector<std::string>{} : std::vector<std::string>{MsgStr(64 + result)});
    }
  });
}

TEST_F(ChatRoomTradePacketsTest, EnteringARoomHidesItsBalloonAndListsItsMembers) {
  Stay([&] {
    OwnerWithRoom();
    CGameActor* owner = mode->GetWorld()->GetActorByAid(kOwner);
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(owner->m_roomBalloon, nullptr);
    // Asking to enter raises the pending flag; the member list that answers lowers it again, as
    // does a refusal.
    mode->SendMsg(MM_REQ_ENTER_CHATROOM, kRoom, reinterpret_cast<intptr_t>("pw"), 0);
    EXPECT_EQ(Request(), (Fields{{"id", "00d9"}, {"room", std::to_string(kRoom)}, {"password", "pw"}}));
    EXPECT_EQ(mode->m_chatRoomEnterPending, 1);
    Play(reply::ChatroomMemberList(kRoom, {{0, "Owner"}, {1, "Hero"}, {1, "Amy"}}));
    EXPECT_EQ(mode->m_chatRoomEnterPending, 0);
    EXPECT_EQ(owner->m_roomBalloon, nullptr) << "members do not see the balloon";
    ASSERT_NE(Room(), nullptr);
    EXPECT_EQ(Members(), (std::vector<std::string>{"Amy:1", "Hero:1", "Owner:0"}));
    // The 3 counts the names in the list just received, although the room's entry packet had said
    // 2. Title and limit still come from that entry packet, since the list carries neither.
    EXPECT_EQ(Room()->GetTitleText(), std::string(MsgStr(90)) + "Inn talk (3/20)");
    EXPECT_EQ(mode->m_curChatRoom.roomId, static_cast<int32_t>(kRoom));
    // Others come and go; the title line counts them and the room tells who.
    Play(reply::ChatroomMemberEnter(4, "Bob"));
    // The first number is the count after the departure: Bob's arrival made it 4, then it falls to
    // 3, 2 and 1. The last number differs in each packet (0, 1 and 7), yet the member goes from
    // the list every time.
    Play(reply::ChatroomMemberLeave(3, "Amy", 0));
    Play(reply::ChatroomMemberLeave(2, "Bob", 1));
    Play(reply::ChatroomMemberLeave(1, "Owner", 7));
    EXPECT_EQ(Members(), (std::vector<std::string>{"Hero:1"}));
    EXPECT_EQ(Room()->GetTitleText(), std::string(MsgStr(90)) + "Inn talk (1/20)");
    // Three notices, each beginning with the bracketed name (a notice wider than the log goes on in a
    // row of its own).
    UIPlainTextList* lines = Room()->GetLines();
    std::vector<uint32_t> noticeColors;
    // Rows and colours are parallel lists, so one index serves both. Continuation rows do not
    // start with a bracket and are skipped, which keeps the result independent of how the text
    // wraps.
    for (size_t i = 0; i < lines->m_rows.size(); ++i)
      if (lines->m_rows[i].rfind("(", 0) == 0) noticeColors.push_back(lines->m_colors[i]);
    // Four member packets came in, but three bracketed notices are expected. The first is Bob's in
    // 0x808000, as the next check on row 0 confirms.
    EXPECT_EQ(noticeColors, (std::vector<uint32_t>{0x808000, 0x000080, 0x000080}));
    EXPECT_EQ(lines->m_rows[0].rfind("(Bob)", 0), 0u);
    EXPECT_EQ(lines->m_extras[0], "Bob");
    // The role change rewrites the role of a member already listed and adds no second entry for
    // him.
    Play(reply::ChatroomRoleChange(0, "Hero"));
    EXPECT_EQ(Members(), (std::vector<std::string>{"Hero:0"}));
    // The player leaving closes the room without a line.
    g_windowMgr.MakeWindow(WID_CHAT_ROOM_CHANGE);
    // This packet names the player himself, so the room window goes, and the room settings window
    // opened just before goes with it.
    Play(reply::ChatroomMemberLeave(0, "Hero", 0));
    EXPECT_EQ(Room(), nullptr);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_CHAT_ROOM_CHANGE), nullptr);
  });
}

// The window is built from a room already shown over a character. Without such a room, or with
// another id, a list has no title or limit to use and opens nothing, but the wait for an answer
// must still end.
TEST_F(ChatRoomTradePacketsTest, AMemberListForARoomOutOfSightOrAnotherRoomChangesOnlyThePendingFlag) {
  Stay([&] {
    mode->m_chatRoomEnterPending = 1;
    Play(reply::ChatroomMemberList(kRoom, {{0, "Owner"}}));
    EXPECT_EQ(mode->m_chatRoomEnterPending, 0);
    EXPECT_EQ(Room(), nullptr);
    OwnerWithRoom();
    Play(reply::ChatroomMemberList(kRoom + 1, {{0, "Owner"}}));
    EXPECT_EQ(Room(), nullptr);
  });
}

TEST_F(ChatRoomTradePacketsTest, TitlesAreCutAndChangesReachTheRoomWindowAndItsEndClosesIt) {
  Stay([&] {
    OwnerWithRoom();
    Play(reply::ChatroomMemberList(kRoom, {{0, "Owner"}, {1, "Hero"}}));
    const std::string longTitle(70, 't');
    Play(reply::ChatroomChange(kOwner, kRoom, 5, 2, 0, longTitle));
    ASSERT_NE(Room(), nullptr);
    // The limit is 60 bytes, so ten of the seventy letters are dropped.
    EXPECT_EQ(Room()->GetRoom().title, std::string(60, 't'));
    // A two-byte character across the cut is left out whole.
    const int savedCodePage = plat::GetCodePage();
    // Where a character begins and ends depends on the code page, so the test sets 949 for this
    // packet and puts the old one back before checking, to leave later tests unaffected.
    plat::SetCodePage(949);
    // The pair fills bytes 60 and 61 of the title. A plain cut at 60 would keep its first half, so
    // 59 bytes remain instead. The letters after the escapes must not be hex digits, or the
    // compiler would read them as part of the last escape.
    Play(reply::ChatroomChange(kOwner, kRoom, 5, 2, 0, std::string(59, 't') + "\xB0\xA1tt"));
    plat::SetCodePage(savedCodePage);
    EXPECT_EQ(Room()->GetRoom().title, std::string(59, 't'));
    EXPECT_EQ(Room()->GetRoom().memberLimit, 5);
    // Destroying is matched by room id, so the end of a neighbouring room leaves the open window
    // alone.
    Play(reply::ChatroomDestroy(kRoom + 1));
    EXPECT_NE(Room(), nullptr) << "another room's end";
    Play(reply::ChatroomDestroy(kRoom));
    EXPECT_EQ(Room(), nullptr);
  });
}

// A chat room's and a vending shop's titles over a character are written in the font it chose for its words
// (the last entry layout carries it); a character whose entry names none writes them in the plain font.
TEST_F(ChatRoomTradePacketsTest, TitlesOverACharacterTakeItsFontChoice) {
  Stay([&] {
    struct Case {
      uint32_t aid;
      uint16_t entry;
      int16_t font;
    };
    // The three cases are a layout with font 3, the same layout with font 0, and a layout without
    // the field although the test record asks for 3.
    for (const Case& c :
         {Case{kOwner, 0x02ee, 3}, Case{kOwner + 1, 0x02ee, 0}, Case{kOwner + 2, 0x022a, 3}}) {
      SCOPED_TRACE(c.aid);
      testserver::ZoneActor a;
      a.aid = c.aid;
      a.job = 0;
      a.x = 42, a.y = 40;
      a.font = c.font;
      Play(reply::ActorEntry(c.entry, a));
      Play(reply::ChatroomEntry(c.aid, kRoom + c.aid, 20, 2, 1, "Inn talk"));
      Play(reply::VendingSignShow(c.aid, "Cheap herbs"));
      CGameActor* actor = mode->GetWorld()->GetActorByAid(c.aid);
      ASSERT_NE(actor, nullptr);
      // The second layout carries no font: its character keeps the plain one.
      const int expected = UITitleBalloon::FontKindOf(c.entry == 0x02ee ? c.font : 0);
      for (UIWindow* balloon : {actor->m_roomBalloon, actor->m_shopBalloon}) {
        auto* title = dynamic_cast<UITitleBalloon*>(balloon);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetLabelFontKind(), expected);
      }
    }
    // Keeps the loop meaningful: if both fonts mapped to one kind, the checks above would pass
    // even with the choice ignored.
    EXPECT_NE(UITitleBalloon::FontKindOf(3), UITitleBalloon::FontKindOf(0));
  });
}

TEST_F(ChatRoomTradePacketsTest, RefusedEntriesTellWhy) {
  Stay([&] {
    // Indexed by the refusal reason and holding message numbers, with 0 for a reason that prints
    // nothing. Reasons 3 and 8 are silent, yet they clear the pending flag like the rest.
    const int expected[] = {67, 7, 68, 0, 55, 432, 433, 434, 0};
    for (uint8_t reason = 0; reason < 9; ++reason) {
      notices.clear();
      mode->m_chatRoomEnterPending = 1;
      Play(reply::ChatroomEnterFail(reason));
      EXPECT_EQ(mode->m_chatRoomEnterPending, 0);
      const int id = expected[reason];
      EXPECT_EQ(notices, id ? std::vector<std::string>{MsgStr(id)} : std::vector<std::string>{})
          << int(reason);
    }
  });
}

TEST_F(ChatRoomTradePacketsTest, ATradeRequestAsksThePlayerUnlessHeRefusesTradesAltogether) {
  Stay([&] {
    Play(reply::ExchangeRequest2("Bob", 123, 45));
    auto* box = dynamic_cast<UIExchangeAcceptWnd*>(g_windowMgr.FindWindow(WID_EXCHANGE_ACCEPT));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(mode->m_exchangePartnerName, "Bob");
    // OK answers 3, whereas the automatic refusal below answers 4 without opening a window.
    Command(WID_EXCHANGE_ACCEPT, ID_OK);
    EXPECT_EQ(Request(), (Fields{{"id", "00e6"}, {"answer", "3"}}));
    // Refused unseen: the NPC dialogue the player talks in stays open.
    g_session.m_isNoTrade = 1;
    ASSERT_NE(g_windowMgr.MakeWindow(WID_SAY_DIALOG), nullptr);
    Play(reply::ExchangeRequest("Eve"));
    EXPECT_EQ(Request(), (Fields{{"id", "00e6"}, {"answer", "4"}}));
    EXPECT_NE(g_windowMgr.FindWindow(WID_SAY_DIALOG), nullptr);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_EXCHANGE_ACCEPT), nullptr);
    // A request refused automatically must not overwrite the partner's name from the earlier
    // request.
    EXPECT_EQ(mode->m_exchangePartnerName, "Bob");
  });
}

TEST_F(ChatRoomTradePacketsTest, TheStartOfATradeOpensTheTradeWindowOrTellsWhyNot) {
  Stay([&] {
    // Indexed by result. Result 3 is the successful start and is tested separately, so its 0 is a
    // filler. Result 5 lies past the end of the table, and the condition below keeps it from being
    // looked up.
    const int expected[] = {70, 71, 72, 0, 69};
    for (uint8_t result : {0, 1, 2, 4, 5}) {
      notices.clear();
      Play(reply::ExchangeStartResult(result));
      EXPECT_EQ(notices,
                result < 5 ? std::vector<std::string>{MsgStr(expected[result])} : std::vector<std::string>{});
      EXPECT_EQ(mode->m_isExchanging, 0);
    }
    // A leftover from an earlier trade is planted here, so that the start has something to clear.
    g_session.SetPartnerTradeMoney(500);
    mode->m_exchangePartnerName = "Bob";
    Play(reply::ExchangeStartResult2(3, 150001, 20));
    EXPECT_EQ(mode->m_isExchanging, 1);
    EXPECT_NE(g_windowMgr.FindWindow(WID_EXCHANGE), nullptr);
    EXPECT_EQ(g_session.m_partnerTradeMoney, 0) << "a new trade starts empty";
  });
}

TEST_F(ChatRoomTradePacketsTest, EveryOfferWaitsForItsAnswerAndTheAnswerLetsTheNextGo) {
  Stay([&] {
    g_session.UpdateInventoryItem(Held(5, 501, 10));
    g_session.UpdateInventoryItem(Held(6, 502, 3));
    g_session.m_money = 5000;
    Play(reply::ExchangeStartResult(3));
    mode->SendMsg(MM_REQ_EXCHANGE_ADD_ITEM, 5, 4, 0);
    EXPECT_EQ(Request(), (Fields{{"id", "00e8"}, {"index", "5"}, {"count", "4"}}));
    mode->SendMsg(MM_REQ_EXCHANGE_ADD_ITEM, 6, 1, 0);
    EXPECT_EQ(Drain().size(), 0u) << "one offer at a time";
    Play(reply::ExchangeAddItemResult(5, 0));
    EXPECT_EQ(g_session.GetTradeItemAt(0).m_num, 4);
    // The inventory drops from 10 to 6 when the server accepts the offer, and the 4 move to the
    // first trade slot.
    EXPECT_EQ(g_session.GetInventoryItem(5).m_num, 6);
    mode->SendMsg(MM_REQ_EXCHANGE_ADD_ITEM, 6, 1, 0);
    EXPECT_EQ(Request(), (Fields{{"id", "00e8"}, {"index", "6"}, {"count", "1"}})) << "the answer let it go";
    // A nonzero result refuses the offer: a notice is printed and the second slot stays empty.
    Play(reply::ExchangeAddItemResult(6, 1));
    EXPECT_EQ(notices.back(), MsgStr(73));
    EXPECT_EQ(g_session.GetTradeItemAt(1).m_num, 0);
    // Tibi: the money goes at once and adds to what was offered before.
    mode->SendMsg(MM_REQ_EXCHANGE_ADD_ITEM, 0, 1200, 0);
    EXPECT_EQ(Request(), (Fields{{"id", "00e8"}, {"index", "0"}, {"count", "1200"}}));
    // Set between the request and its answer to show the sum: 300 + 1200 makes 1500 offered, while
    // 5000 - 1200 leaves 3800 in hand.
    g_session.m_tradeMoney = 300;
    Play(reply::ExchangeAddItemResult(0, 0));
    EXPECT_EQ(g_session.m_money, 3800);
    EXPECT_EQ(g_session.m_tradeMoney, 1500);
    // More than the player holds takes what there is, no less than nothing.
    mode->SendMsg(MM_REQ_EXCHANGE_ADD_ITEM, 0, 9000, 0);
    Drain();
    Play(reply::ExchangeAddItemResult(0, 0));
    // 9000 was asked for with 3800 in hand, so the purse ends at 0 and not at -5200.
    EXPECT_EQ(g_session.m_money, 0);
  });
}

// OK pressed while an item offer waits for its answer: the typed money and the OK wait for it too.
TEST_F(ChatRoomTradePacketsTest, TypedMoneyAndTheOkWaitForAnOfferStillUnanswered) {
  Stay([&] {
    g_session.UpdateInventoryItem(Held(5, 501, 10));
    g_session.m_money = 5000;
    Play(reply::ExchangeStartResult(3));
    auto* trade = dynamic_cast<UIExchangeWnd*>(g_windowMgr.FindWindow(WID_EXCHANGE));
    ASSERT_NE(trade, nullptr);
    ASSERT_NE(trade->GetMoneyEdit(), nullptr);
    mode->SendMsg(MM_REQ_EXCHANGE_ADD_ITEM, 5, 1, 0);
    EXPECT_EQ(Request(), (Fields{{"id", "00e8"}, {"index", "5"}, {"count", "1"}}));
    trade->GetMoneyEdit()->SetText("700");
    Command(WID_EXCHANGE, ID_OK);
    // The window's regular processing sends what OK left waiting, so it is run here to show that
    // it holds back while the item is unanswered.
    trade->OnProcess();
    EXPECT_EQ(Drain().size(), 0u) << "nothing goes before the answer";
    Play(reply::ExchangeAddItemResult(5, 0));
    trade->OnProcess();
    const auto sent = Drain();
    // Once the answer is in, a single pass sends both, the money offer first and the lock request
    // after it. The order matters, as the money has to be part of the offer being locked.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(testserver::DecodeZoneRequest(sent[0]).at("count"), "700");
    EXPECT_EQ(sent[1].id, 0x00eb);
    trade->OnProcess();
    EXPECT_EQ(Drain().size(), 0u) << "sent once";
  });
}

TEST_F(ChatRoomTradePacketsTest, ThePartnersOffersFillHisSlotsAndANegativeOneCancels) {
  Stay([&] {
    // The same packet that fills a slot during a trade is ignored before one has started.
    Play(reply::ExchangePartnerItem(3, testserver::ListedItem{}));
    EXPECT_EQ(g_session.GetPartnerTradeItemAt(0).m_num, 0) << "no trade is open";
    Play(reply::ExchangeStartResult(3));
    testserver::ListedItem knife;
    knife.itemId = 1201;
    knife.refine = 4;
    knife.cards[0] = 4001;
    Play(reply::ExchangePartnerItem(1, knife));
    const ItemInfo got = g_session.GetPartnerTradeItemAt(0);
    EXPECT_EQ(got.m_itemName, "1201");
    // The partner's item has no place in the player's inventory, hence -1 as its index.
    EXPECT_EQ(got.m_itemIndex, -1);
    EXPECT_EQ(got.m_refiningLevel, 4);
    EXPECT_EQ(got.m_slot[0], 4001u);
    // Item id 0 marks money and the count is then the amount. Unlike the player's own money, which
    // adds up, 700 followed by 250 leaves 250.
    Play(reply::ExchangePartnerItem(700, testserver::ListedItem{0}));
    Play(reply::ExchangePartnerItem(250, testserver::ListedItem{0}));
    EXPECT_EQ(g_session.m_partnerTradeMoney, 250) << "a new amount replaces the old";
    Play(reply::ExchangePartnerItem(-1, testserver::ListedItem{0}));
    EXPECT_EQ(Request(), (Fields{{"id", "00ed"}}));
  });
}

TEST_F(ChatRoomTradePacketsTest, CancelledFailedDoneAndEndedTradesCloseAndForget) {
  Stay([&] {
    struct Case {
      std::vector<uint8_t> packet;
      std::vector<std::string> lines;
      int exchanging;
    } cases[] = {{reply::ExchangeCancelled(), {MsgStr(74)}, 0},
                 {reply::ExchangeResult(1), {MsgStr(76)}, 0},
                 {reply::ExchangeResult(0), {MsgStr(75)}, 1},
                 {reply::ExchangeResult(2), {}, 1},
                 {reply::ExchangeEnd(), {}, 0}};
    for (const Case& c : cases) {
      // Each case starts a fresh trade and plants money and an unanswered offer, so that the
      // packet under test has something to forget.
      Play(reply::ExchangeStartResult(3));
      g_session.SetTradeMoney(100);
      mode->m_exchangeAddPending = 1;
      notices.clear();
      Play(c.packet);
      EXPECT_EQ(notices, c.lines);
      EXPECT_EQ(mode->m_isExchanging, c.exchanging);
      EXPECT_EQ(mode->m_exchangeAddPending, 0) << "an unanswered offer does not hold back the next trade";
      // The first byte is the low half of the packet id. For the one packet starting with 0xf1,
      // the test makes no claim about the window.
      if (c.packet[0] != 0xf1) {
        EXPECT_EQ(g_windowMgr.FindWindow(WID_EXCHANGE), nullptr);
      }
      if (c.exchanging == 0) {
        EXPECT_EQ(g_session.m_tradeMoney, 0);
      }
      g_windowMgr.ProcessInput();
    }
  });
}

TEST_F(ChatRoomTradePacketsTest, ATradeRunsItsStepsWithEitherSideLockingFirst) {
  // The two passes differ in when the partner's lock arrives: after the player's own lock in the
  // first, before the player presses OK in the second.
  for (bool ownFirst : {true, false}) {
    Stay([&] {
      // Both passes share one session, and the first gives a potion away, so the inventory is
      // rebuilt to give them the same start.
      g_session.ClearInventory();
      g_session.UpdateInventoryItem(Held(5, 501, 10));
      Play(reply::ExchangeRequest2("Bob", 123, 45));
      Command(WID_EXCHANGE_ACCEPT, ID_OK);
      EXPECT_EQ(Request(), (Fields{{"id", "00e6"}, {"answer", "3"}}));
      Play(reply::ExchangeStartResult2(3, 123, 45));
      auto* trade = dynamic_cast<UIExchangeWnd*>(g_windowMgr.FindWindow(WID_EXCHANGE));
      ASSERT_NE(trade, nullptr);
      // The name was remembered from the request, as the start packet carries none; the level 45
      // comes in with the packets.
      EXPECT_EQ(trade->PartnerLine(), "Bob  Lv45 (DFH)");
      // One potion dragged from the inventory and dropped on the trade.
      mode->SendMsg(MM_DRAG_INVENTORY_ITEM, 5, 1, 0);
      trade->OnDropItem(20, 40, &mode->GetDragRecord());
      EXPECT_EQ(Request(), (Fields{{"id", "00e8"}, {"index", "5"}, {"count", "1"}}));
      EXPECT_EQ(mode->GetDragRecord().m_dragSource, DRAG_NONE) << "the drag ends";
      Play(reply::ExchangeAddItemResult(5, 0));
      ASSERT_EQ(trade->GetOwnItems().size(), 1u);
      testserver::ListedItem knife;
      knife.itemId = 1201;
      Play(reply::ExchangePartnerItem(1, knife));
      ASSERT_EQ(trade->GetPartnerItems().size(), 1u);
      if (!ownFirst) Play(reply::ExchangeConfirm(1));
      Command(WID_EXCHANGE, ID_OK);
      const auto sent = Drain();
      // OK sends two requests even with the money box empty: an offer of 0, then the lock.
      ASSERT_EQ(sent.size(), 2u);
      EXPECT_EQ(testserver::DecodeZoneRequest(sent[0]).at("count"), "0") << "no money typed";
      EXPECT_EQ(sent[1].id, 0x00eb);
      // The offer of 0 is answered like any other before the lock is confirmed. In the
      // confirmation, 0 means the player's side and 1 the partner's.
      Play(reply::ExchangeAddItemResult(0, 0));
      Play(reply::ExchangeConfirm(0));
      EXPECT_EQ(trade->IsOwnLocked(), 1);
      if (ownFirst) {
        // Until both sides have locked, the button is placed below the window's lower edge, so its
        // position tells whether it can be pressed.
        EXPECT_GT(trade->GetButton(UIExchangeWnd::ID_EXCHANGE)->GetY(), trade->GetHeight()) << "out of reach";
        Play(reply::ExchangeConfirm(1));
      }
      EXPECT_EQ(trade->IsPartnerLocked(), 1);
      Command(WID_EXCHANGE, UIExchangeWnd::ID_EXCHANGE);
      EXPECT_EQ(Request(), (Fields{{"id", "00ef"}}));
      // The result closes the window and prints the success line, but the trade counts as running
      // until the end packet that follows.
      Play(reply::ExchangeResult(0));
      EXPECT_EQ(g_windowMgr.FindWindow(WID_EXCHANGE), nullptr);
      EXPECT_EQ(notices.back(), MsgStr(75));
      Play(reply::ExchangeEnd());
      EXPECT_EQ(mode->m_isExchanging, 0);
      g_windowMgr.ProcessInput();
    });
  }
}

}  // namespace
