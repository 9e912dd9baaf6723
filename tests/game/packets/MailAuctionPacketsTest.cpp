// The mail, auction, item-service, notice-balloon, billing, battlefield and memorial dungeon
// packets through the real packet loop: every id of these families has its handler, and each handler's
// session effects, lines, windows and requests, with lists beyond their packets and values at their limits.
#include "ZoneMail.h"
#include "ZonePacketFixture.h"
#include "platform/CodePage.h"
#include "session/MailAuction.h"
#include "ui/MailAuctionMsgs.h"
#include "ui/UIButtons.h"
#include "ui/UILinkText.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UIMemorialDunWnd.h"
#include "ui/windows/mail/UIMailWriteWnd.h"

#include <climits>

namespace {

using namespace zonetest;
namespace reply = testserver::reply;
using testserver::SampleAuction;
using testserver::SampleMail;

// Stands for a window of an id: every message it is given goes to the test's log (the window manager may
// delete it, the log stays).
struct WindowMsg {
  int window, message;
  intptr_t v1, v2;
  bool operator==(const WindowMsg&) const = default;
};
class WindowLog : public UIWindow {
 public:
  WindowLog(int id, std::vector<WindowMsg>* log) : m_id(id), m_log(log) {}
  intptr_t SendMsg(UIWindow*, int message, intptr_t v1, intptr_t v2, intptr_t, intptr_t) override {
    m_log->push_back({m_id, message, v1, v2});
    return 0;
  }

 private:
  int m_id;
  std::vector<WindowMsg>* m_log;
};

// Letters from one sender, numbered from 100 and titled by their number.
std::vector<SampleMail> Letters(size_t count) {
  std::vector<SampleMail> mails(count);
  for (size_t i = 0; i < count; ++i) {
    mails[i].mailId = 100 + static_cast<uint32_t>(i);
    mails[i].title = "Letter " + std::to_string(i);
    mails[i].sender = "Orlin";
    mails[i].sentTime = 1700000000;
  }
  return mails;
}

class MailAuctionPacketsTest : public ZonePacketTest {
 protected:
  void SetUp() override {
    ZonePacketTest::SetUp();
    g_session.ClearInventory();
    g_mailAuction = MailAuctionState{};
    g_session.m_money = 0;
  }
  void TearDown() override {
    g_session.ClearInventory();
    g_mailAuction = MailAuctionState{};
    g_session.m_dungeonName.clear();
    g_session.m_dungeonState = g_session.m_dungeonWndState = g_session.m_dungeonValues[kDungeonQueueRank] = 0;
    g_session.m_dungeonValues[kDungeonMissionEnd] = g_session.m_dungeonValues[kDungeonEnterEnd] = 0;
    g_session.m_skillDelays.clear();
    g_session.m_battleSide = 0;
    g_session.m_scoreA = g_session.m_scoreB = -1;
    g_session.m_money = g_session.m_mailAttachedAmount = 0;
    ZonePacketTest::TearDown();
  }
  // A recording window in the place of the window of the id.
  void Open(int id) {
    auto* w = new WindowLog(id, &windowLog);
    w->Create(10, 10);
    g_windowMgr.AdoptWindow(id, w);
  }
  static void Carry(int32_t index, int32_t itemId, int32_t count, int32_t type = 4) {
    ItemInfo item;
    item.SetItemId(itemId);
    item.m_itemIndex = index, item.m_num = count, item.m_itemType = type, item.m_isIdentified = 1;
    g_session.UpdateInventoryItem(item);
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const auto& l : chat->lines) out.push_back(l.text);
    chat->lines.clear();
    return out;
  }
  // The notice balloon's text, its lines joined.
  std::string Balloon() const {
    std::string text;
    if (const UIBalloonText* balloon = mode->GetNoticeBalloon())
      for (const std::string& line : balloon->GetLines()) text += line;
    return text;
  }
  // Whether the balloon shows its one line as the balloon draws it in the font kind: shadowed, 6 and 4 pixels
  // in, at the size of the balloon faces.
  static bool DrawnIn(const UIBalloonText& balloon, int fontKind) {
    UIWindow reference;
    reference.Create(balloon.GetWidth(), balloon.GetHeight());
    reference.ClearSurface(kUIColorKey);
    reference.DrawTextShadow(6, 4, balloon.GetLines().at(0).c_str(), 0, balloon.GetTextColor(), 0, fontKind,
                             12);
    for (int y = 0; y < balloon.GetHeight(); ++y)
      for (int x = 0; x < balloon.GetWidth(); ++x)
        if (balloon.GetPixelRef(x, y) != reference.GetPixelRef(x, y)) return false;
    return true;
  }
  std::vector<WindowMsg> windowLog;
};

TEST_F(MailAuctionPacketsTest, EveryIdOfTheseFamiliesHasItsHandler) {
  for (uint16_t id :
       {0x0177, 0x0179, 0x017b, 0x017d, 0x0188, 0x018d, 0x018f, 0x01fc, 0x01fe, 0x0221, 0x0223,
        0x0240, 0x0242, 0x0245, 0x0249, 0x024a, 0x0250, 0x0252, 0x0255, 0x0256, 0x0257, 0x025d,
        0x025f, 0x0260, 0x0274, 0x0189, 0x018b, 0x0191, 0x01c1, 0x01c2, 0x020e, 0x027b, 0x0285,
        0x02c1, 0x02c2, 0x0192, 0x0199, 0x01d6, 0x0283, 0x02cb, 0x02cc, 0x02cd, 0x02ce, 0x02d5,
        0x02dc, 0x02dd, 0x02de, 0x02df, 0x02e0, 0x02e7, 0x02ef, 0x02f0, 0x02f2, 0x043d, 0x043e}) {
    EXPECT_TRUE(HasZoneHandler(id)) << std::hex << id;
  }
}

// ---- Mail.

TEST_F(MailAuctionPacketsTest, TheMailboxIsReplacedByEachListAndTheOpenWindowShowsItsFirstPage) {
  std::vector<SampleMail> mails = Letters(3);
  mails[1].isRead = 1;
  // With the mail window closed a list with mails is not kept.
  Play(reply::MailList(mails));
  EXPECT_TRUE(g_mailAuction.mails.empty());
  Open(WID_MAIL_WRITE);
  Play(reply::MailList(mails));
  ASSERT_EQ(g_mailAuction.mails.size(), 3u);
  EXPECT_EQ(g_mailAuction.mails[2].title, "Letter 2");
  EXPECT_EQ(g_mailAuction.mails[1].isRead, 1);
  EXPECT_EQ(g_mailAuction.mails[0].sentTime, 1700000000u);
  EXPECT_EQ(windowLog, (std::vector<WindowMsg>{{WID_MAIL_WRITE, UM_MAIL_SHOW_LIST, 0, 0}}));
  // A count beyond the entries carried takes the whole entries only; a negative count takes none.
  auto cut = reply::MailList(mails, 50);
  cut.resize(cut.size() - 10);
  cut[2] = static_cast<uint8_t>(cut.size()), cut[3] = static_cast<uint8_t>(cut.size() >> 8);
  Play(cut);
  EXPECT_EQ(g_mailAuction.mails.size(), 2u);
  auto negative = reply::MailList(mails);
  negative[4] = 0xFB, negative[5] = negative[6] = negative[7] = 0xFF;  // a count of -5
  Play(negative);
  EXPECT_TRUE(g_mailAuction.mails.empty());
  // An empty list empties the mailbox.
  Play(reply::MailList(mails));
  Play(reply::MailList({}));
  EXPECT_TRUE(g_mailAuction.mails.empty());
}

// A row whose mail came without a sender or a title shows none: not what that row showed for the list
// before.
TEST_F(MailAuctionPacketsTest, ARowOfAMailWithoutSenderOrTitleShowsNoneOfTheLastListsTexts) {
  auto* w = dynamic_cast<UIMailWriteWnd*>(g_windowMgr.MakeWindow(WID_MAIL_WRITE));
  ASSERT_NE(w, nullptr);
  std::vector<SampleMail> mails = Letters(2);
  const auto shown = [&](int row) {
    w->DoDraw(1);
    return std::make_pair(w->GetSenderLabel(row)->GetShownText(), w->GetTitleLabel(row)->GetShownText());
  };
  Play(reply::MailList(mails));
  EXPECT_EQ(shown(0), std::make_pair(std::string("Orlin"), std::string("Letter 0")));
  mails[0].sender.clear();
  mails[1].title.clear();
  Play(reply::MailList(mails));
  EXPECT_EQ(shown(0), std::make_pair(std::string(), std::string("Letter 0")));
  EXPECT_EQ(shown(1), std::make_pair(std::string("Orlin"), std::string()));
  g_windowMgr.DeleteWindow(WID_MAIL_WRITE);
}

TEST_F(MailAuctionPacketsTest, AnOpenedMailFillsItsHeaderMarksItReadAndGivesTheReaderItsBody) {
  Open(WID_MAIL_WRITE);
  SampleMail mail;
  mail.mailId = 7, mail.sender = "Orlin", mail.money = 5000, mail.itemCount = 2, mail.itemId = 545;
  mail.refine = 3, mail.cards[2] = 4001;
  Play(reply::MailList({mail}));
  Open(WID_MAIL_READ);
  windowLog.clear();
  mail.body = std::string(1, 5) + "hello";
  Play(reply::MailContent(mail));
  const OpenMail& open = g_mailAuction.openMail;
  EXPECT_EQ(open.mailId, 7u);
  EXPECT_EQ(open.title, "     ");  // an empty title shows as five blanks
  EXPECT_EQ(open.sender, "Orlin");
  EXPECT_EQ(open.money, 5000u);
  EXPECT_EQ(open.itemCount, 2u);
  EXPECT_EQ(open.itemId, 545);
  EXPECT_EQ(open.refiningLevel, 3);
  EXPECT_EQ(open.cards[2], 4001);
  EXPECT_EQ(open.body, mail.body);
  EXPECT_EQ(g_mailAuction.mails[0].isRead, 1);
  ASSERT_EQ(windowLog.size(), 2u);
  EXPECT_EQ(windowLog[0].window, WID_MAIL_READ);
  EXPECT_EQ(windowLog[0].message, UM_REFRESH);
  EXPECT_EQ(windowLog[0].v1, 6);
  EXPECT_EQ(windowLog[1], (WindowMsg{WID_MAIL_WRITE, UM_MAIL_SHOW_LIST, 0, 0}));
  // A body beyond the reader's buffer is cut to 599 bytes.
  mail.body = std::string(2000, 'x');
  Play(reply::MailContent(mail));
  EXPECT_EQ(g_mailAuction.openMail.body.size(), 599u);
}

TEST_F(MailAuctionPacketsTest, TheMailAnswersPrintTheirLinesAndReachTheirWindows) {
  struct Case {
    std::vector<uint8_t> packet;
    const char* line;  // nullptr: none
    uint32_t color;
    std::vector<WindowMsg> messages;
  };
  const Case cases[] = {
      {reply::ByteResult(0x0245, 0), "m1029", 0xFFFFFF, {{WID_MAIL_READ, UM_REFRESHITEM, 0, 0}}},
      {reply::ByteResult(0x0245, 1), "m1030", 0x0000FF, {}},
      {reply::ByteResult(0x0245, 2),
       "m1127",
       0x0000FF,
       {{WID_MAIL_READ, UM_COMMAND, UM_MAIL_TAKE_REFUSED, 0}}},
      {reply::ByteResult(0x0245, 9), nullptr, 0, {}},
      {reply::ByteResult(0x0249, 1), "m1032", 0x0000FF, {{WID_MAIL_WRITE, UM_MAIL_RESET_FORM, 0, 0}}},
      {reply::ByteResult(0x0249, 7), nullptr, 0, {}},
      {reply::MailIdResult(0x0257, 3, 1), "m1039", 0x0000FF, {}},
      {reply::MailIdResult(0x0274, 3, 1), "m1177", 0x0000FF, {}},
      {reply::MailAttachResult(4, 1), "m1126", 0x0000FF, {{WID_MAIL_WRITE, UM_MAIL_DETACH, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.packet[0] | c.packet[1] << 8) + " " + std::to_string(c.packet[2]));
    Open(WID_MAIL_WRITE);
    Open(WID_MAIL_READ);
    windowLog.clear();
    chat->lines.clear();
    Play(c.packet);
    if (c.line) {
      ASSERT_EQ(chat->lines.size(), 1u);
      EXPECT_EQ(chat->lines[0], (ChatLines::Line{c.line, static_cast<intptr_t>(c.color), 0}));
    } else {
      EXPECT_TRUE(chat->lines.empty());
    }
    EXPECT_EQ(windowLog, c.messages);
  }
}

TEST_F(MailAuctionPacketsTest, ASentMailClosesTheReaderADeletedOneLeavesTheMailboxAndAReturnedOneReloadsIt) {
  Open(WID_MAIL_WRITE);
  std::vector<SampleMail> mails(3);
  for (uint32_t i = 0; i < 3; ++i) mails[i].mailId = 10 + i;
  Play(reply::MailList(mails));
  g_mailAuction.isMailSendPending = g_mailAuction.isAuctionRequestPending = 1;
  Open(WID_MAIL_READ);
  Play(reply::ByteResult(0x0249, 0));
  EXPECT_EQ(g_mailAuction.isMailSendPending, 0);
  EXPECT_EQ(g_mailAuction.isAuctionRequestPending, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MAIL_READ), nullptr);
  EXPECT_EQ(Lines(), std::vector<std::string>{"m1031"});
  // Deleting keeps the order of the others; an id not in the mailbox changes nothing but still succeeds.
  Play(reply::MailIdResult(0x0257, 11, 0));
  ASSERT_EQ(g_mailAuction.mails.size(), 2u);
  EXPECT_EQ(g_mailAuction.mails[0].mailId, 10u);
  EXPECT_EQ(g_mailAuction.mails[1].mailId, 12u);
  Play(reply::MailIdResult(0x0257, 99, 0));
  EXPECT_EQ(g_mailAuction.mails.size(), 2u);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"m1038", "m1038"}));
  SentIds();
  Play(reply::MailIdResult(0x0274, 10, 0));
  EXPECT_EQ(Lines(), std::vector<std::string>{"m1176"});
  EXPECT_EQ(SentIds(), std::vector<uint16_t>{0x023f});
  // A new mail asks for the list; a mail id of 0 is no mail.
  Play(reply::MailArrived(0, "x", "y"));
  EXPECT_TRUE(SentIds().empty());
  Play(reply::MailArrived(55, "Greetings", "Orlin"));
  EXPECT_EQ(g_mailAuction.newMail.mailId, 55u);
  EXPECT_EQ(g_mailAuction.newMail.title, "Greetings");
  EXPECT_EQ(chat->lines.back(), (ChatLines::Line{"m1101", 0x4FC6FE, 0}));
  EXPECT_EQ(SentIds(), std::vector<uint16_t>{0x023f});
}

TEST_F(MailAuctionPacketsTest, AttachedMoneyAndItemsLeaveTheirOwnerWithinTheirLimits) {
  // Money at the 32-bit limits: never below 0, and an amount of its own below 0 takes nothing.
  struct Case {
    int32_t money, amount, left;
  };
  for (const Case& c : {Case{10000, 2500, 7500}, Case{INT_MAX, INT_MAX, 0}, Case{100, INT_MAX, 0},
                        Case{100, INT_MIN, 100}, Case{0, 1, 0}}) {
    g_session.m_money = c.money;
    g_session.m_mailAttachedAmount = c.amount;
    Play(reply::MailAttachResult(0, 0));
    EXPECT_EQ(g_session.m_money, c.left) << c.money << " - " << c.amount;
  }
  Carry(6, 545, 10, 0);
  g_session.m_mailAttachedAmount = 4;
  Play(reply::MailAttachResult(6, 0));
  EXPECT_EQ(g_session.GetInventoryItem(6).m_num, 6);
  // An index the inventory does not hold is dropped.
  Play(reply::MailAttachResult(77, 0));
  EXPECT_EQ(g_session.GetInventoryItemCount(), 1);
}

TEST_F(MailAuctionPacketsTest, TheServerOpensAndClosesTheMailAndAuctionWindows) {
  SentIds();
  Play(reply::WindowOrder(0x0260, 0));
  EXPECT_NE(g_windowMgr.FindWindow(WID_MAIL_WRITE), nullptr);
  EXPECT_EQ(SentIds(), std::vector<uint16_t>{0x023f});
  Play(reply::WindowOrder(0x0260, 7));
  EXPECT_NE(g_windowMgr.FindWindow(WID_MAIL_WRITE), nullptr);
  Play(reply::WindowOrder(0x0260, 1));
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MAIL_WRITE), nullptr);
  Play(reply::WindowOrder(0x025f, 0));
  EXPECT_NE(g_windowMgr.FindWindow(WID_AUCTION), nullptr);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].size(), 34u);
  EXPECT_EQ(requests[0][0] | requests[0][1] << 8, 0x0251);
  EXPECT_EQ(requests[0][32], 1);  // page 1
  SentIds();
  Play(reply::WindowOrder(0x025f, 1));
  EXPECT_EQ(g_windowMgr.FindWindow(WID_AUCTION), nullptr);
}

// ---- Auction.

TEST_F(MailAuctionPacketsTest, TheAuctionListReplacesTheRowsAndPassesItsValueToTheWindow) {
  Open(WID_AUCTION);
  std::vector<SampleAuction> rows(2);
  rows[0].auctionId = 31, rows[0].seller = "Maelis", rows[0].itemId = 1101, rows[0].itemType = 4;
  rows[0].price = 0xFFFFFFFFu, rows[0].buyNowPrice = 2000000000u, rows[0].endTime = 1700003600;
  rows[0].cards[3] = 4010, rows[0].refine = 7;
  rows[1].auctionId = 32, rows[1].buyer = "Tovan";
  Play(reply::AuctionList(rows, 4));
  const auto& got = g_mailAuction.auctions;
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].seller, "Maelis");
  EXPECT_EQ(got[0].itemId, 1101);
  EXPECT_EQ(got[0].price, 0xFFFFFFFFu);
  EXPECT_EQ(got[0].buyNowPrice, 2000000000u);
  EXPECT_EQ(got[0].cards[3], 4010);
  EXPECT_EQ(got[0].refiningLevel, 7);
  EXPECT_EQ(got[0].endTime, 1700003600u);
  EXPECT_EQ(got[1].buyer, "Tovan");
  EXPECT_EQ(windowLog, (std::vector<WindowMsg>{{WID_AUCTION, UM_REFRESH, 1, 4}}));
  // A count beyond the rows carried takes the whole rows only.
  auto cut = reply::AuctionList(rows, 4, 100);
  cut.resize(cut.size() - 1);
  cut[2] = static_cast<uint8_t>(cut.size()), cut[3] = static_cast<uint8_t>(cut.size() >> 8);
  Play(cut);
  EXPECT_EQ(g_mailAuction.auctions.size(), 1u);
}

TEST_F(MailAuctionPacketsTest, EveryAuctionResultPrintsItsLineAndASuccessfulBidRepeatsTheSearch) {
  struct Case {
    uint8_t result;
    const char* line;
    uint32_t color;
  };
  const Case cases[] = {{0, "m1034", 0x0000FF}, {1, "m1035", 0xFFFFFF}, {2, "m1036", 0x0000FF},
                        {3, "m1037", 0x0000FF}, {4, "m1103", 0x0000FF}, {5, "m1111", 0x0000FF},
                        {6, "m1088", 0xFFFFFF}, {7, "m1089", 0x0000FF}, {8, "m1090", 0x0000FF},
                        {9, "m1104", 0x0000FF}, {10, nullptr, 0}};
  // The last search was by item name.
  mode->SendMsg(MM_REQ_AUCTION_0251, 4, reinterpret_cast<intptr_t>("Sword"), 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    Open(WID_AUCTION);
    windowLog.clear();
    chat->lines.clear();
    requests.clear();
    g_mailAuction.isAuctionRequestPending = 1;
    Play(reply::ByteResult(0x0250, c.result));
    EXPECT_EQ(g_mailAuction.isAuctionRequestPending, 0);
    if (c.line) {
      ASSERT_EQ(chat->lines.size(), 1u);
      EXPECT_EQ(chat->lines[0], (ChatLines::Line{c.line, static_cast<intptr_t>(c.color), 0}));
    } else {
      EXPECT_TRUE(chat->lines.empty());
    }
    EXPECT_EQ(windowLog, (std::vector<WindowMsg>{{WID_AUCTION, UM_REFRESH, 0, 0}}));
    if (c.result == 6) {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0][2], 4);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&requests[0][8])), "Sword");
      EXPECT_EQ(requests[0][32], 1);
    } else {
      EXPECT_TRUE(requests.empty());
    }
  }
}

TEST_F(MailAuctionPacketsTest, ThePlacedAuctionItemLeavesTheInventoryOrTheWindow) {
  Carry(8, 1101, 1);
  Play(reply::AuctionItemSetResult(8, 0));
  EXPECT_FALSE(g_session.HasInventoryItem(8));
  Play(reply::AuctionItemSetResult(40, 0));  // not in the inventory: dropped
  Open(WID_AUCTION);
  Play(reply::AuctionItemSetResult(8, 1));
  EXPECT_EQ(windowLog, (std::vector<WindowMsg>{{WID_AUCTION, UM_AUCTION_CLEAR_ITEM, 0, 0},
                                               {WID_AUCTION, UM_REFRESH, 0, 0}}));
  for (const auto& [result, line] :
       {std::pair<int16_t, const char*>{0, "m1096"}, {1, "m1097"}, {2, "m1098"}}) {
    Play(reply::AuctionCloseResult(result));
    EXPECT_EQ(Lines(), std::vector<std::string>{line});
  }
  Play(reply::AuctionCloseResult(3));
  EXPECT_TRUE(Lines().empty());
}

// ---- Item services.

TEST_F(MailAuctionPacketsTest, CandidateListsOpenTheirWindowsWithTheirRowsOrSayNothingCanBeMade) {
  Play(reply::MakableItemList({}));
  EXPECT_EQ(boxTexts, std::vector<std::string>{"m424"});
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MAKE_ITEM_LIST), nullptr);
  Open(WID_REFINE_ITEM_LIST);
  Play(reply::ServiceItemList(0x0221, {{3, 1101}, {5, 2305}}));
  EXPECT_EQ(windowLog, (std::vector<WindowMsg>{{WID_REFINE_ITEM_LIST, UM_MENU_ADDITEM, 1101, 3},
                                               {WID_REFINE_ITEM_LIST, UM_MENU_ADDITEM, 2305, 5}}));
  // Identify and composition lists: rows only for the indexes the inventory holds, between a clear and a
  // redraw; the composition list first names the chosen card.
  Carry(3, 1101, 1);
  Open(WID_ITEM_COMPOSITION);
  mode->m_kept017aValue = 12;
  windowLog.clear();
  Play(reply::IndexList(0x017b, {3, 9}));
  ASSERT_EQ(windowLog.size(), 4u);
  EXPECT_EQ(windowLog[0].message, 75);
  EXPECT_EQ(windowLog[1], (WindowMsg{WID_ITEM_COMPOSITION, 77, 12, 0}));
  EXPECT_EQ(windowLog[2].message, UM_MENU_ADDITEM);
  EXPECT_EQ(windowLog[2].v2, 3);
  EXPECT_EQ(windowLog[3].message, UM_REFRESH);
}

// Empty candidate lists, one after the other as a server may send them: the box once in the stay, then the
// same words as chat lines, whichever of the three lists comes.
TEST_F(MailAuctionPacketsTest, EmptyCandidateListsShowTheirBoxOnceAStayAndChatLinesAfter) {
  for (int i = 0; i < 9; ++i) Play(reply::MakableItemList({}));
  Play(reply::ServiceItemList(0x01fc, {}));
  Play(reply::ServiceItemList(0x0221, {}));
  EXPECT_EQ(boxTexts, std::vector<std::string>{"m424"});
  ASSERT_EQ(chat->lines.size(), 10u);
  for (const ChatLines::Line& line : chat->lines) EXPECT_EQ(line, (ChatLines::Line{"m424", 0x0000FF, 0}));
  for (int id : {WID_MAKE_ITEM_LIST, WID_REPAIR_ITEM_LIST, WID_REFINE_ITEM_LIST})
    EXPECT_EQ(g_windowMgr.FindWindow(id), nullptr);
  // A list with rows still opens its window.
  Play(reply::MakableItemList({1101}));
  EXPECT_NE(g_windowMgr.FindWindow(WID_MAKE_ITEM_LIST), nullptr);
}

TEST_F(MailAuctionPacketsTest, RefineAndMakingResultsPlayTheirEffectsAndSetTheRefineLevel) {
  struct Case {
    int16_t result;
    const char* line;
    int effect;  // -1: none
  };
  for (const Case& c :
       {Case{0, "m498", 154}, Case{1, "m499", 155}, Case{2, "m1537", 155}, Case{5, nullptr, -1}}) {
    SCOPED_TRACE(c.result);
    Carry(4, 1101, 1);
    chat->lines.clear();
    const int before154 = CountEffects(Player(), 154), before155 = CountEffects(Player(), 155);
    Play(reply::RefineResult(c.result, 4, 6));
    EXPECT_EQ(Lines(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    EXPECT_EQ(CountEffects(Player(), 154) - before154, c.effect == 154);
    EXPECT_EQ(CountEffects(Player(), 155) - before155, c.effect == 155);
    EXPECT_EQ(g_session.GetInventoryItem(4).m_refiningLevel, 6);
  }
  // The two further making results end a running effect of their id first.
  Play(reply::MakeItemResult(2, 1101));
  Play(reply::MakeItemResult(2, 1101));
  EXPECT_EQ(CountEffects(Player(), 305), 1);
  Play(reply::MakeItemResult(9, 1101));
  EXPECT_EQ(CountEffects(Player(), 306), 1);
}

TEST_F(MailAuctionPacketsTest, IdentifyCompositionRepairAndWeaponRefineResultsChangeTheirItems) {
  Carry(2, 1101, 1);
  ItemInfo blade = g_session.GetInventoryItem(2);
  blade.m_isIdentified = 0;
  blade.m_slot[0] = 4001;
  g_session.UpdateInventoryItem(blade);
  Carry(3, 4010, 2, 6);
  Play(reply::IdentifyResult(2, 0));
  EXPECT_EQ(g_session.GetInventoryItem(2).m_isIdentified, 1);
  Play(reply::IdentifyResult(50, 0));  // not held: the line still shows
  Play(reply::IdentifyResult(2, 1));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"m491", "m491", "m492"}));
  // The card goes into the first free card word and one card is used up.
  Play(reply::CompositionResult(2, 3, 0));
  EXPECT_EQ(g_session.GetInventoryItem(2).m_slot[0], 4001u);
  EXPECT_EQ(g_session.GetInventoryItem(2).m_slot[1], 4010u);
  EXPECT_EQ(g_session.GetInventoryItem(3).m_num, 1);
  Play(reply::CompositionResult(2, 3, 1));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"m493", "m494"}));
  Play(reply::RepairResult(2, 0));
  Play(reply::RepairResult(2, 1));
  Play(reply::RepairResult(2, 2));
  EXPECT_EQ(chat->lines, (std::vector<ChatLines::Line>{{"m813", 0xFFFF00, 0}, {"m814", 0x0000FF, 0}}));
  chat->lines.clear();
  for (uint32_t result : {0u, 1u, 2u, 3u, 4u}) Play(reply::WeaponRefineResult(result, 1101));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"m911", "m912", "m913", "m914"}));
}

// ---- Notices.

TEST_F(MailAuctionPacketsTest, TheNoticeBalloonShowsTargetsQuizzesAndPremiumNotices) {
  Play(reply::TargetNotice("", 1500, 0, 40));
  ASSERT_NE(mode->GetNoticeBalloon(), nullptr);
  EXPECT_EQ(mode->GetNoticeBalloon()->GetTextColor(), 0xFFC8C8u);
  EXPECT_EQ(Balloon(), "Target HP : 1500");
  EXPECT_EQ(CountEffects(Player(), 543), 0);
  Play(reply::TargetNotice("Fenrow", 0, 1, 1));
  EXPECT_EQ(Balloon(), "m841");
  EXPECT_EQ(CountEffects(Player(), 543), 1);
  Play(reply::TargetNotice("Fenrow", 0, 7, 0));  // an index beyond the three formats no text
  EXPECT_EQ(Balloon().find("m83"), std::string::npos);
  Play(reply::TwoShorts(0x0285, 4, 9));
  EXPECT_EQ(Balloon(), "m1195");
  Play(reply::TwoShorts(0x0285, 5, 40));  // outside the ten questions
  EXPECT_EQ(Balloon(), "???");
  Play(reply::TwoShorts(0x0285, 100, 0));  // leaves the balloon alone
  EXPECT_EQ(Balloon(), "???");
  Play(reply::ThreeInts(0x027b, 10, 20, 30));
  EXPECT_EQ(Balloon(), "m1271");
  EXPECT_EQ(Lines(), std::vector<std::string>{"m1271"});
}

TEST_F(MailAuctionPacketsTest, ThePremiumNoticeShowsEachPercentageWithOneSign) {
  InitMsgStringTable();  // the built-in texts
  struct Case {
    int32_t exp, death, drop;
    const char* shown;
  } cases[] = {{10, 20, 30, "경험치 +10%, 사망 패널티 -20%, 아이템 획득 +30%"},
               {-50, -50, 0, "경험치 -50%, 사망 패널티 -50%, 아이템 획득 +0%"}};
  for (const Case& c : cases) {
    Play(reply::ThreeInts(0x027b, c.exp, c.death, c.drop));
    EXPECT_EQ(Lines(),
              std::vector<std::string>{std::string(plat::Cp949("프리미엄 서비스: ")) + plat::Cp949(c.shown)})
        << c.exp;
  }
}

TEST_F(MailAuctionPacketsTest, BillingAndPlayTimeLinesFollowTheServiceAndTheFlagWord) {
  InitMsgStringTable();  // the built-in texts
  const auto line = [&] {
    const std::vector<std::string> lines = Lines();
    return lines.size() == 1 ? lines[0] : "<" + std::to_string(lines.size()) + " lines>";
  };
  Play(reply::ThreeInts(0x01c1, 0x8000 | 0x10 | 0x01 | 0x02, 0, 0));
  EXPECT_EQ(line(), plat::Cp949("프리미엄 정액 요금제") + std::string(" + Advanced Package"));
  Play(reply::ThreeInts(0x01c1, 0x8000 | 0x40, 0, 0));
  EXPECT_EQ(line(), plat::Cp949("(PC방-골드) "));
  Play(reply::ThreeInts(0x01c1, 0x8000 | 0x01 | 0x04, 0, 3725));
  EXPECT_EQ(line(), plat::Cp949("프리미엄 정액 요금제") + std::string(" + Item UP") +
                        plat::Cp949(" (남은시간 : 1 시간 2 분 5 초)"));
  Play(reply::ThreeInts(0x01c1, 100, 0, 0));
  EXPECT_EQ(line(), plat::Cp949("귀하는 무료요금제 사용자 입니다."));
  Play(reply::ThreeInts(0x01c1, 100, 0, -5));
  EXPECT_EQ(line(), "");  // the empty line still goes
  Play(reply::ThreeInts(0x01c1, 7, 0, 0));
  EXPECT_EQ(line(), plat::Cp949("과금정보 요청에 실패 했습니다."));
  Play(reply::TwoInts(0x01c2, 100, 125));
  EXPECT_EQ(line(), plat::Cp949("개인 정액제 시간이 2분 5초 남았습니다."));
  Play(reply::TwoInts(0x01c2, 300, 125));
  EXPECT_EQ(line(), "<0 lines>");
  g_serviceType = 6;
  Play(reply::TwoInts(0x01c2, 0, 600));
  EXPECT_EQ(line(), "Sisa waktu voucher kamu adalah 10 menit.");
}

TEST_F(MailAuctionPacketsTest, MessagesByNumberTakeTheirArgumentsInOrderAndRefuseWhatTheTableLacks) {
  m_dir.Write("data/msgStringTable.txt", [] {
    std::string table;
    for (int i = 0; i < kMsgStrCount; ++i) {
      if (i == 20)
        table += "%s meets %s#\n";
      else if (i == 21)
        table += "%s%s%s%s#\n";
      else
        table += "m" + std::to_string(i) + "#\n";
    }
    return table;
  }());
  g_serviceType = 1;
  InitMsgStringTable();
  g_serviceType = 0;
  Play(reply::MessageByIdArgs(20, {"Alda", "Brun"}));
  Play(reply::MessageByIdArgs(20, {"Alda"}));  // a missing argument is empty
  Play(reply::MessageByIdArgs(21, {"a", "b", "c", "d"}));
  Play(reply::MessageByIdArgs(static_cast<uint16_t>(kMsgStrCount), {}));
  Play(reply::MessageByIdArgs(0xFFFF, {}));
  Play(reply::MessageByIdArgs(22, {std::string(400, 'z')}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Alda meets Brun", "Alda meets ", "m22"}));
}

TEST_F(MailAuctionPacketsTest, ColouredChatPlaceRefusalsAndTheQuitAnswer) {
  Play(reply::ActorColorChat(5, 0x00FF00, "hello there"));
  EXPECT_EQ(chat->lines, (std::vector<ChatLines::Line>{{"hello there", 0x00FF00, 0}}));
  chat->lines.clear();
  Play(reply::ActorColorChat(5, 0x00FF00, std::string(600, 'q')));
  ASSERT_EQ(chat->lines.size(), 1u);
  EXPECT_EQ(chat->lines[0].text.size(), 259u);
  chat->lines.clear();
  mode->m_itemUsePending = 1;
  for (int16_t reason : {0, 1, 2, 3, 4, -1}) Play(reply::OneShort(0x0189, reason));
  EXPECT_EQ(
      chat->lines,
      (std::vector<ChatLines::Line>{
          {"m500", 0x0000FF, 0}, {"m501", 0xFFFF00, 0}, {"m1334", 0xFFFF00, 0}, {"m1335", 0xFFFF00, 0}}));
  EXPECT_EQ(mode->m_itemUsePending, 0);
  chat->lines.clear();
  Play(reply::OneShort(0x018b, 1));
  EXPECT_EQ(Lines(), std::vector<std::string>{"m502"});
}

// ---- Battlefield, delays and the memorial dungeon.

TEST_F(MailAuctionPacketsTest, BattlefieldTeamsScoresFontsAndDelays) {
  Play(reply::BattlefieldTeam(kPlayer, 2));
  EXPECT_EQ(g_session.m_battleSide, 2);
  EnterMonster(3001, 1002);
  EnterMonster(3002, 1002);
  Play(reply::BattlefieldTeam(3001, 1));
  Play(reply::BattlefieldTeam(3002, 2));
  // The other team carries the battlefield mark; the player's own team does not.
  EXPECT_NE(Actor(3001)->m_markerBalloon, nullptr);
  EXPECT_EQ(Actor(3002)->m_markerBalloon, nullptr);
  Play(reply::TwoShorts(0x02de, 7, -1));
  EXPECT_EQ(g_session.m_scoreA, 7);
  EXPECT_EQ(g_session.m_scoreB, -1);
  // The player's own balloons draw in the face the server chose: the fourth balloon face (font kind 22).
  Play({reply::BalloonFont(kPlayer, 0x0103), reply::OwnChat("Hero : charge")});
  auto* said = dynamic_cast<UIBalloonText*>(Player()->m_chatBalloon);
  ASSERT_NE(said, nullptr);
  said->OnDraw();
  EXPECT_TRUE(DrawnIn(*said, 22));
  EXPECT_FALSE(DrawnIn(*said, 0)) << "the plain face draws another picture";
  Play(reply::BalloonFont(3001, 0x0103));
  EXPECT_EQ(Actor(3001)->m_balloonStyle, 0x0103);
  Play(reply::BattlefieldChat(3001, "Fenrow", "charge"));
  EXPECT_EQ(chat->lines.back(), (ChatLines::Line{"charge", 0x9B00FF, 1}));
  g_session.m_skillDelays.clear();
  Play(reply::SkillDelay(28, 1500));
  Play(reply::SkillDelayList({{5, 100}, {6, 200}}));
  ASSERT_EQ(g_session.m_skillDelays.size(), 3u);
  EXPECT_TRUE(g_session.m_skillDelays.contains(28));
  EXPECT_TRUE(g_session.m_skillDelays.contains(6));
  // A length field beyond the bytes handed over reads only the records carried.
  auto lying = reply::SkillDelayList({{9, 100}});
  lying[2] = 100;
  mode->DispatchPacket(lying.data(), lying.size());
  EXPECT_EQ(g_session.m_skillDelays.size(), 4u);
  Play(reply::CellType(-1, 5, 1));  // no map: ignored
}

TEST_F(MailAuctionPacketsTest, TheMemorialDungeonWindowFollowsQueueInfoAndState) {
  Play(reply::MemorialQueue("Sunken Vault", 3));
  EXPECT_EQ(g_session.m_dungeonName, "Sunken Vault");
  EXPECT_EQ(g_session.m_dungeonValues[kDungeonQueueRank], 3);
  EXPECT_NE(g_windowMgr.FindWindow(WID_MEMORIAL_DUN), nullptr);
  Play(reply::MemorialInfo("Sunken Vault", 1700007200, 1700000600));
  EXPECT_EQ(g_session.m_dungeonState, 1);
  EXPECT_EQ(g_session.m_dungeonValues[kDungeonMissionEnd], 1700007200);
  Play(reply::MemorialState(0, 0));
  EXPECT_EQ(g_session.m_dungeonState, 2);
  Play(reply::MemorialState(4, 0));  // deletes the window and prints nothing
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MEMORIAL_DUN), nullptr);
  EXPECT_TRUE(Lines().empty());
  // The whole reservation went with the window: a later window has nothing old to show.
  EXPECT_TRUE(g_session.m_dungeonName.empty());
  EXPECT_EQ(g_session.m_dungeonState, 0);
  EXPECT_EQ(g_session.m_dungeonWndState, 0);
  for (int32_t value : g_session.m_dungeonValues) EXPECT_EQ(value, 0);
  Play(reply::MemorialQueue("Sunken Vault", 1));
  Play(reply::MemorialState(2, 0));
  EXPECT_EQ(Lines(), std::vector<std::string>{"m1347"});
  Play(reply::MemorialQueue("Sunken Vault", 1));
  Play(reply::OneShort(0x02cc, -1));
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MEMORIAL_DUN), nullptr);
  EXPECT_EQ(chat->lines.back(), (ChatLines::Line{"m1345", 0x64FFFF, 0}));
  // An error while the window is closed is ignored.
  Play(reply::IdOnly(0x02d5, 2));
  EXPECT_TRUE(boxTexts.empty());
}

// The memorial error cuts the connection and asks the player whether to stay: a server that sent the window
// and its error again and again in what had already arrived gets the question once.
TEST_F(MailAuctionPacketsTest, ARepeatedMemorialErrorAsksOnce) {
  for (int i = 0; i < 6; ++i) {
    Play(reply::MemorialQueue("Sunken Vault", 1));
    Play(reply::IdOnly(0x02d5, 2));
    EXPECT_EQ(g_windowMgr.FindWindow(WID_MEMORIAL_DUN), nullptr);
  }
  EXPECT_EQ(boxTexts, std::vector<std::string>{"m1349"});
}

TEST_F(MailAuctionPacketsTest, TheMemorialDungeonWindowDrawsItsStateAndItsButtonOnlyHidesIt) {
  g_session.m_dungeonWndX = g_session.m_dungeonWndY = -1;
  Play(reply::MemorialQueue("Sunken Vault", 4));
  auto* window = dynamic_cast<UIMemorialDunWnd*>(g_windowMgr.FindWindow(WID_MEMORIAL_DUN));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetX(), 0);
  EXPECT_EQ(g_session.m_dungeonWndState, 1);
  window->OnDraw();
  // The grey border with its cut corner, the white body, and text drawn in its middle rows.
  EXPECT_EQ(window->GetPixelRef(5, 0), 0x8E8E8Eu);
  EXPECT_EQ(window->GetPixelRef(5, 140), 0xFFFFFFu);
  int dark = 0;
  for (int y = 25; y < 90; ++y)
    for (int x = 10; x < 190; ++x) dark += (window->GetPixelRef(x, y) & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_GT(dark, 20);
  // Moving it keeps its place for the next time.
  window->Move(30, 40);
  EXPECT_EQ(g_session.m_dungeonWndX, 30);
  EXPECT_EQ(g_session.m_dungeonWndY, 40);
  // The close button hides it; in a running dungeon it also stays away.
  Play(reply::MemorialInfo("Sunken Vault", 1700007200, 0));
  EXPECT_EQ(g_session.m_dungeonState, 2);
  window->SendMsg(nullptr, UM_COMMAND, ID_CLOSE, 0, 0, 0);
  EXPECT_EQ(window->GetShow(), 0);
  EXPECT_EQ(g_session.m_dungeonWndState, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MEMORIAL_DUN), window);
  g_session.m_dungeonWndX = g_session.m_dungeonWndY = -1;
}

}  // namespace
