// NPC dialogue, shop, mark and illustration packets from the test server: the windows they open and fill,
// the answers those windows send back and the server's reading of them, the shop lists, the results' lines,
// and texts, menus and lists beyond their limits.
#include "DealFixture.h"
#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIListBox.h"
#include "ui/windows/general/UIBuySellSelectWnd.h"
#include "ui/windows/general/UIChooseWnd.h"
#include "ui/windows/general/UINpcInputNumberWnd.h"
#include "ui/windows/general/UISayDialogWnd.h"

#include <string>

namespace {

using namespace dealtest;
namespace reply = testserver::reply;

// Plays encoded server packets into a game mode and checks what the player sees and what goes
// back. Each test runs its body inside Stay, feeds packets with Play, presses a window's button
// with Command, then reads the outgoing request as decoded fields through Request or Drain.
// Windows are looked up by id in the shared g_windowMgr, because packets and clicks open, replace
// and close them during a test. The game mode's m_npcBusy1 is the other shared state: it is 1
// during a talk and must be back to 0 once the talk ends.
class NpcPacketsTest : public DealTest {
 protected:
  // Gives null both when no window has the id and when the window is of another type, so a test
  // asserts the result before using it. Calling it afresh after each packet avoids holding a
  // pointer to a closed dialogue.
  UISayDialogWnd* Say() const {
    return dynamic_cast<UISayDialogWnd*>(g_windowMgr.FindWindow(WID_SAY_DIALOG));
  }
  UIChooseWnd* Menu() const { return dynamic_cast<UIChooseWnd*>(g_windowMgr.FindWindow(WID_CHOOSE)); }
  // Clicks are guarded for 300 ms against the click before.
  void Later() { clock.Advance(1000); }
};

TEST_F(NpcPacketsTest, ATalkRunsPageByPageToItsCloseAndEachAnswerReachesTheServer) {
  Stay([&] {
    Play(reply::NpcSay(kNpc, "Welcome to the inn."));
    Play(reply::NpcSay(kNpc, "Rooms are cheap."));
    ASSERT_NE(Say(), nullptr);
    EXPECT_EQ(Say()->GetViewer()->GetCount(), 2);
    EXPECT_EQ(mode->m_npcBusy1, 1);
    Play(reply::NpcNext(kNpc));
    // The dialogue's one button sends command 152 whether it reads Next or Close. The reply
    // message the dialogue holds decides the request: 0x00b9 here, 0x0146 after the close packet
    // below.
    Command(WID_SAY_DIALOG, 152);
    EXPECT_EQ(Request(), (Fields{{"id", "00b9"}, {"npc", std::to_string(kNpc)}}));
    Play(reply::NpcSay(kNpc, "A new page."));
    // The answered Next ended the page, so the new words replace the two old rows; without that
    // the count would be 3.
    EXPECT_EQ(Say()->GetViewer()->GetCount(), 1);
    Play(reply::NpcClose(kNpc));
    ASSERT_EQ(Say()->GetButtons().size(), 1u) << "the close button in the Next button's place";
    EXPECT_EQ(Say()->GetReplyMessage(), MM_REQ_NPC_CLOSE);
    // The clock stands still between packets, so without this step the second click would fall
    // within the guard time of the first.
    Later();
    Command(WID_SAY_DIALOG, 152);
    EXPECT_EQ(Request(), (Fields{{"id", "0146"}, {"npc", std::to_string(kNpc)}}));
    // No packet is played after the click: the client itself ends the talk and closes the window.
    EXPECT_EQ(mode->m_npcBusy1, 0);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_SAY_DIALOG), nullptr);
  });
}

// A server may open the dialogue with its Next, no words before it: the Next names the NPC, and the answer
// goes to that NPC (never to NPC 0); the words that follow keep it.
TEST_F(NpcPacketsTest, ANextWithoutWordsOpensADialogueThatAnswersItsNpc) {
  Stay([&] {
    Play(reply::NpcNext(kNpc));
    ASSERT_NE(Say(), nullptr);
    EXPECT_EQ(mode->m_npcBusy1, 1);
    Command(WID_SAY_DIALOG, 152);
    EXPECT_EQ(Request(), (Fields{{"id", "00b9"}, {"npc", std::to_string(kNpc)}}));
    Play(reply::NpcSay(kNpc, "Now you hear me."));
    Play(reply::NpcNext(kNpc));
    Later();
    Command(WID_SAY_DIALOG, 152);
    EXPECT_EQ(Request(), (Fields{{"id", "00b9"}, {"npc", std::to_string(kNpc)}}));
  });
}

// A server may repeat its Next and Close packets: the dialogue keeps one button, and its window tree stays
// as large as after the first of them.
TEST_F(NpcPacketsTest, RepeatedNextAndClosePacketsKeepOneButton) {
  Stay([&] {
    Play(reply::NpcSay(kNpc, "Welcome to the inn."));
    Play(reply::NpcNext(kNpc));
    Play(reply::NpcClose(kNpc));
    ASSERT_NE(Say(), nullptr);
    // The baseline is taken after one Next and one Close, when the button has already been
    // exchanged once. Children are counted besides buttons because a replaced button could leave
    // the button list and still hang in the window tree.
    const size_t children = Say()->GetChildren().size();
    for (int n = 0; n < 50; ++n) {
      // Two Nexts in a row cover a repeat of the same button, and the Close after them covers the
      // exchange. One child left behind a round would add 50 to the count.
      Play(reply::NpcNext(kNpc));
      Play(reply::NpcNext(kNpc));
      Play(reply::NpcClose(kNpc));
    }
    ASSERT_EQ(Say()->GetButtons().size(), 1u);
    EXPECT_EQ(Say()->GetReplyMessage(), MM_REQ_NPC_CLOSE);
    EXPECT_EQ(Say()->GetChildren().size(), children);
  });
}

TEST_F(NpcPacketsTest, ACloseWithoutTheDialogueClosesBothWindowsAndEndsTheTalk) {
  Stay([&] {
    Play(reply::NpcMenu(kNpc, "a:b"));
    ASSERT_NE(Menu(), nullptr);
    // With no dialogue to carry a Close button there is nothing for the player to click, so the
    // packet itself has to end the talk.
    Play(reply::NpcClose(kNpc));
    EXPECT_EQ(g_windowMgr.FindWindow(WID_CHOOSE), nullptr);
    EXPECT_EQ(mode->m_npcBusy1, 0);
  });
}

TEST_F(NpcPacketsTest, MenusSkipEmptyPiecesReplaceTheOpenMenuAndTheirChoicesReachTheServer) {
  Stay([&] {
    Play(reply::NpcSay(kNpc, "Choose."));
    Play(reply::NpcNext(kNpc));
    Play(reply::NpcMenu(kNpc, "old:menu:here"));
    // Kept only to compare addresses; the next menu packet may destroy this window, so it must not
    // be dereferenced after that.
    UIChooseWnd* old = Menu();
    Play(reply::NpcMenu(kNpc, "Rest::Shop:"));
    ASSERT_NE(Menu(), nullptr);
    EXPECT_NE(Menu(), old) << "a fresh window";
    EXPECT_EQ(Menu()->GetList()->m_rows, (std::vector<std::string>{"Rest", "Shop"}));
    EXPECT_EQ(Menu()->GetNpcId(), static_cast<int32_t>(kNpc));
    EXPECT_TRUE(Say()->GetButtons().empty()) << "the menu takes the dialogue's button away";
    // Rows count from 0 and choices from 1, so row 1 is sent as choice 2. The number follows the
    // rows left after the empty pieces are dropped: by its place in "Rest::Shop:" the shop would
    // be 3.
    Menu()->GetList()->SendMsg(nullptr, UM_LIST_SELECTROW, 1, 0, 0, 0);
    Later();
    Command(WID_CHOOSE, ID_OK);
    EXPECT_EQ(Request(), (Fields{{"id", "00b8"}, {"npc", std::to_string(kNpc)}, {"choice", "2"}}));
    Play(reply::NpcMenu(kNpc, "One"));
    Later();
    Command(WID_CHOOSE, ID_CANCEL);
    // Drain takes everything sent, so the size check also catches an extra request. Cancel answers
    // 255, a value no row can have, and ends the whole talk, dialogue included.
    const auto sent = Drain();
    ASSERT_EQ(sent.size(), 1u) << "closing the shop windows sends nothing";
    EXPECT_EQ(testserver::DecodeZoneRequest(sent[0]).at("choice"), "255");
    EXPECT_EQ(g_windowMgr.FindWindow(WID_SAY_DIALOG), nullptr);
    EXPECT_EQ(mode->m_npcBusy1, 0);
  });
}

TEST_F(NpcPacketsTest, TextsAreCutAtTheBufferAndNeedNoTerminatorAndMenusAtTheLastChoice) {
  Stay([&] {
    Play(reply::NpcSay(kNpc, "no end", false));
    ASSERT_NE(Say(), nullptr);
    EXPECT_EQ(Say()->GetViewer()->m_rows, std::vector<std::string>{"no end"});
    // The next text needs a new viewer: rows left from "no end" would be added to the letters
    // counted below.
    g_windowMgr.DeleteWindow(WID_SAY_DIALOG);
    g_windowMgr.ProcessInput();
    // 3000 letters in lines of 35: the viewer holds the first 2047 bytes.
    Play(reply::NpcSay(kNpc, std::string(3000, 'x')));
    size_t shown = 0;
    // Summing the row lengths keeps the check free of where lines break: 2047 letters make 58 full
    // rows of 35 and one of 17.
    for (const std::string& row : Say()->GetViewer()->m_rows) shown += row.size();
    EXPECT_EQ(shown, 2047u);
    // A menu answers with one byte: pieces past 254 cannot be chosen and are left out.
    std::string rows;
    for (int i = 0; i < 300; ++i) rows += "r" + std::to_string(i) + ":";
    Play(reply::NpcMenu(kNpc, rows));
    // Rows r0 to r253 remain and answer 1 to 254, which leaves 255 free to mean cancel.
    EXPECT_EQ(Menu()->GetList()->GetCount(), 254);
    // A menu of nothing but empty pieces still opens, with an empty list.
    Play(reply::NpcMenu(kNpc, ":::"));
    EXPECT_EQ(Menu()->GetList()->GetCount(), 0);
    // A short packet is dropped whole.
    const std::vector<uint8_t> shortSay = {0xb4, 0x00, 0x06, 0x00, 0x01, 0x02};
    // Removes the dialogue of the long text, so that a null result below can only mean the short
    // packet opened none.
    g_windowMgr.DeleteWindow(WID_SAY_DIALOG);
    g_windowMgr.ProcessInput();
    Play(shortSay);
    EXPECT_EQ(Say(), nullptr);
  });
}

TEST_F(NpcPacketsTest, OnTheGermanServiceTextsCarryTheTurkishCharacterSetTag) {
  Stay([&] {
    g_serviceType = 10;
    Play(reply::NpcSay(kNpc, "Merhaba"));
    // The service type is global and is put back before the first assertion, since a failed ASSERT
    // returns at once and would leave it set for later tests.
    g_serviceType = 0;
    ASSERT_NE(Say(), nullptr);
    // A search from the end limited to position 0 is a prefix test, so the row may carry more
    // after the text.
    EXPECT_EQ(Say()->GetViewer()->m_rows.front().rfind("|a2Merhaba", 0), 0u);
  });
}

TEST_F(NpcPacketsTest, EntryBoxesOpenOnlyForNpcsInSightAndTheirAnswersReachTheServer) {
  Stay([&] {
    Play(reply::NpcInputNumber(kNpc));
    EXPECT_EQ(g_windowMgr.FindWindow(WID_NPC_INPUT_NUMBER), nullptr) << "the NPC is not in sight";
    EnterActor(kNpc, 80);
    Play(reply::NpcInputNumber(kNpc));
    auto* number = dynamic_cast<UINpcInputNumberWnd*>(g_windowMgr.FindWindow(WID_NPC_INPUT_NUMBER));
    ASSERT_NE(number, nullptr);
    // A negative entry goes out as its 32-bit pattern and the server reads it unsigned: 4294967296
    // - 5 = 4294967291.
    number->GetEdit()->SetText("-5");
    Command(WID_NPC_INPUT_NUMBER, ID_OK);
    EXPECT_EQ(Request(), (Fields{{"id", "0143"}, {"npc", std::to_string(kNpc)}, {"number", "4294967291"}}));
    // A text box for id 0 needs nobody in sight.
    Play(reply::NpcInputText(0));
    auto* text = dynamic_cast<UINpcInputStringWnd*>(g_windowMgr.FindWindow(WID_NPC_INPUT_STRING));
    ASSERT_NE(text, nullptr);
    text->GetEdit()->SetText("Hello inn");
    Command(WID_NPC_INPUT_STRING, ID_OK);
    EXPECT_EQ(Request(), (Fields{{"id", "01d5"}, {"npc", "0"}, {"text", "Hello inn"}}));
  });
}

TEST_F(NpcPacketsTest, TheShopChoiceAsksBuyOrSellAndTheAnswerReachesTheServer) {
  Stay([&] {
    Play(reply::ShopChoice(kNpc));
    auto* choice = dynamic_cast<UIBuySellSelectWnd*>(g_windowMgr.FindWindow(WID_BUY_SELL_SELECT));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetRequesterId(), static_cast<int32_t>(kNpc));
    EXPECT_EQ(mode->m_npcBusy1, 1);
    Command(WID_BUY_SELL_SELECT, 157);
    EXPECT_EQ(Request(), (Fields{{"id", "00c5"}, {"npc", std::to_string(kNpc)}, {"sell", "1"}}));
  });
}

TEST_F(NpcPacketsTest, TheStockAndTheSellListFillTheShopListWithTheirPrices) {
  Stay([&] {
    Play(reply::ShopStock({{100, 80, 0, 501}, {5000, 5000, 4, 1201}, {-1, INT32_MAX, 0, 65535}}));
    ASSERT_EQ(g_session.GetShopItemCount(), 3);
    const ItemInfo potion = g_session.GetShopItemAt(0);
    // Stock is not in the inventory, so its index is -1. The name holds the item id as text, and
    // the item counts as identified although the packet says nothing of it.
    EXPECT_EQ(potion.m_itemIndex, -1);
    EXPECT_EQ(potion.m_price, 100);
    EXPECT_EQ(potion.m_realPrice, 80);
    EXPECT_EQ(potion.m_itemName, "501");
    EXPECT_EQ(potion.m_isIdentified, 1);
    EXPECT_EQ(g_session.GetShopItemAt(1).m_itemType, 4);
    EXPECT_EQ(g_session.GetShopItemAt(2).m_price, -1) << "prices are kept as sent; the windows judge them";
    EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_SHOP), nullptr);
    EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_PURCHASE), nullptr);
    // A sell list names inventory indexes: the ones not held are skipped.
    ItemInfo held;
    // The sell list brings only an index and two prices; the count of 12 checked below can come
    // only from this inventory entry, which must therefore exist before the packet is played.
    held.SetItemId(501);
    held.m_itemIndex = 7;
    held.m_num = 12;
    held.m_isIdentified = 1;
    g_session.UpdateInventoryItem(held);
    Play(reply::ShopSellList({{7, 50, 60}, {9, 10, 10}}));
    // One entry, not four: the sell list replaces the stock, and index 9 is dropped because
    // nothing is held there.
    ASSERT_EQ(g_session.GetShopItemCount(), 1);
    EXPECT_EQ(g_session.GetShopItemAt(0).m_itemIndex, 7);
    EXPECT_EQ(g_session.GetShopItemAt(0).m_num, 12);
    EXPECT_EQ(g_session.GetShopItemAt(0).m_realPrice, 60);
    EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_SELL), nullptr);
  });
}

TEST_F(NpcPacketsTest, ShopResultsPrintTheirLinesAndCloseTheShopWindows) {
  Stay([&] {
    // A result packet, the chat lines it must print and the list window it must close beside the
    // shop. Buy result 4 and sell result 2 have no line, yet they close the windows like the
    // others.
    struct Case {
      std::vector<uint8_t> packet;
      std::vector<std::string> lines;
      int list;
    } cases[] = {
        {reply::ShopBuyResult(0), {MsgStr(54)}, WID_ITEM_PURCHASE},
        {reply::ShopBuyResult(1), {MsgStr(55)}, WID_ITEM_PURCHASE},
        {reply::ShopBuyResult(2), {MsgStr(56)}, WID_ITEM_PURCHASE},
        {reply::ShopBuyResult(3), {MsgStr(221)}, WID_ITEM_PURCHASE},
        {reply::ShopBuyResult(4), {}, WID_ITEM_PURCHASE},
        {reply::ShopSellResult(0), {MsgStr(54)}, WID_ITEM_SELL},
        {reply::ShopSellResult(1), {MsgStr(57)}, WID_ITEM_SELL},
        {reply::ShopSellResult(2), {}, WID_ITEM_SELL},
    };
    for (const Case& c : cases) {
      notices.clear();
      g_windowMgr.MakeWindow(WID_ITEM_SHOP);
      g_windowMgr.MakeWindow(c.list);
      Play(c.packet);
      EXPECT_EQ(notices, c.lines);
      EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_SHOP), nullptr);
      EXPECT_EQ(g_windowMgr.FindWindow(c.list), nullptr);
      // Lets the window manager run a pass before the next case makes windows with the same ids.
      g_windowMgr.ProcessInput();
    }
  });
}

TEST_F(NpcPacketsTest, MarksAreSetUpdatedAndRemovedByTheirIds) {
  Stay([&] {
    Play(reply::Compass(kNpc, 0, 10, 20, 3, 0x00FF8000));
    // Checked with count first, because the map's [] in the next lines would itself create a
    // missing mark.
    ASSERT_EQ(mode->m_compassMarks.count(3), 1u);
    // The packet's colour has an empty top byte; the mark stores it with full alpha, so 0x00FF8000
    // becomes 0xFFFF8000.
    EXPECT_EQ(mode->m_compassMarks[3].color, 0xFFFF8000u);
    EXPECT_FALSE(mode->m_compassMarks[3].permanent);
    // Action 1 on the same id overwrites the mark and makes it permanent, where action 0 left it
    // temporary; action 2 removes by id and ignores the position.
    Play(reply::Compass(kNpc, 1, 11, 21, 3, 0x000000FF));
    EXPECT_EQ(mode->m_compassMarks[3].x, 11);
    EXPECT_TRUE(mode->m_compassMarks[3].permanent);
    Play(reply::Compass(kNpc, 2, 0, 0, 9, 0));
    EXPECT_EQ(mode->m_compassMarks.size(), 1u) << "removing an unknown mark changes nothing";
    Play(reply::Compass(kNpc, 2, 0, 0, 3, 0));
    EXPECT_TRUE(mode->m_compassMarks.empty());
  });
}

TEST_F(NpcPacketsTest, IllustrationsTakeTheirNameAndPositionAnd255Hides) {
  Stay([&] {
    Play(reply::Illustration("innkeeper", 2));
    EXPECT_EQ(mode->m_overlay.illustName, "innkeeper.bmp");
    EXPECT_EQ(mode->m_overlay.illustKind, 2);
    // The 64 letters leave no terminator, so the reader has to stop at the field's end before
    // adding ".bmp". Kind 255 is stored as -1, and the name is taken all the same.
    Play(reply::IllustrationLong(std::string(64, 'n'), 255));
    EXPECT_EQ(mode->m_overlay.illustName, std::string(64, 'n') + ".bmp") << "a name without a terminator";
    EXPECT_EQ(mode->m_overlay.illustKind, -1);
  });
}

}  // namespace
