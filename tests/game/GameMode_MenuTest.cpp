// Context-menu rows: each entry kind takes its action on the menu's target or name.
#include "RequestFixture.h"
#include "app/ClientInfo.h"
#include "app/Language.h"
#include "support/TempDir.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/WindowIds.h"
#include "ui/windows/UINumberInputWnd.h"
#include "ui/windows/social/UIWhisperWnd.h"

namespace {

constexpr uint32_t kOther = 2000077;

class MenuRequestTest : public RequestTest {
 protected:
  void SetUp() override {
    RequestTest::SetUp();
    mode.m_menuTargetAid = kOther;
    mode.m_actorNames[kOther] = {"Bob"};
    g_session.m_petId = 5;
    g_session.m_homunId = 6;
    g_session.m_mercId = 7;
    // Companions out: their windows need their classes.
    g_session.m_petJob = 1002;
    g_session.m_homunState = 6001;
    g_session.m_mercJob = 6020;
    g_session.ClearExNames();
    g_session.ClearExAids();
  }
  void Choose(std::vector<int32_t> kinds, int row = 0) {
    mode.m_menuKinds = std::move(kinds);
    Msg(MM_POPUP_MENU_CHOSEN, row);
  }
};

TEST_F(MenuRequestTest, EachActorKindSendsItsRequest) {
  const uint32_t aid = g_session.m_accountId, gid = g_session.m_charId;
  const std::vector<std::pair<int32_t, std::vector<uint8_t>>> rows = {
      {4, Wire().U16(0x00e4).U32(kOther).Bytes()},
      {5, Wire().U16(0x02c4).Text("Bob", 24).Bytes()},
      {10, Wire().U16(0x0202).Text("Bob", 24).Bytes()},
      {22, Wire().U16(0x0168).U32(kOther).U32(aid).U32(gid).Bytes()},
      {25, Wire().U16(0x0170).U32(kOther).U32(aid).U32(gid).Bytes()},
      {26, Wire().U16(0x0180).U32(kOther).Bytes()},
      {30, Wire().U16(0x01a1).U8(2).Bytes()},
      {32, Wire().U16(0x01a1).U8(4).Bytes()},
      {33, Wire().U16(0x01a1).U8(0).Bytes()},
      {36, Wire().U16(0x01f9).U32(kOther).Bytes()},
      {37, Wire().U16(0x022d).U16(0).U8(0).Bytes()},
      {40, Wire().U16(0x029f).U8(1).Bytes()},
      {42, Wire().U16(0x02d6).U32(kOther).Bytes()},
  };
  for (const auto& [kind, expected] : rows) {
    Choose({kind});
    ExpectRequest(Next(), {"kind", 0, 0, 0, 0, expected});
  }
  // The status kinds open their windows (and close them the second time).
  EXPECT_NE(g_windowMgr.FindWindow(WID_PET_INFO), nullptr);
  EXPECT_NE(g_windowMgr.FindWindow(WID_HOMUN_INFO), nullptr);
  EXPECT_NE(g_windowMgr.FindWindow(WID_MERCENARY_INFO), nullptr);
  Choose({33});
  EXPECT_EQ(Next().id, 0x01a1);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_PET_INFO), nullptr);
}

TEST_F(MenuRequestTest, TheFirstRowOfAnOpenWhisperWindowsMenuSavesItsConversation) {
  TempDir dir;
  ScopedChdir in(dir.Path());
  Msg(MM_SET_POPUP_NAME, Ptr("Alice"));
  Msg(MM_POPUP_MENU_CHOSEN, 0);  // no window yet: it opens
  UIWindow* whisper = g_windowMgr.GetWhisperWindow("Alice");
  ASSERT_NE(whisper, nullptr);
  whisper->SendMsg(nullptr, UM_CHAT_ADDLINE, Ptr("Alice : hi"), 0x222222, 0, 0);
  // The window's own menu (save, add as a friend) names the partner to the mode, which gets the choice.
  whisper->SendMsg(nullptr, UIWhisperWnd::UM_CONTEXTMENU, 0, 0, 0, 0);
  Msg(MM_SET_POPUP_NAME, Ptr("Alice"));
  Msg(MM_POPUP_MENU_CHOSEN, 0);
  EXPECT_EQ(dir.Read("Whisper/Alice.txt"), "Alice : hi\r\n");
}

TEST_F(MenuRequestTest, NameMenuRowsAndTheKindsThatDoNothing) {
  // A name menu: whisper, then a friend request by that name.
  Msg(MM_SET_POPUP_NAME, Ptr("Alice"));
  EXPECT_EQ(mode.m_menuKinds, (std::vector<int32_t>{11, 21}));
  Msg(MM_POPUP_MENU_CHOSEN, 1);
  ExpectRequest(Next(), {"friend", 0, 0, 0, 0, Wire().U16(0x0202).Text("Alice", 24).Bytes()});
  Msg(MM_POPUP_MENU_CHOSEN, 0);
  EXPECT_NE(g_windowMgr.GetWhisperWindow("Alice"), nullptr);
  // Kind 27, rows outside the list and a feed question not answered yes do nothing; the menu closes.
  g_windowMgr.MakeWindow(WID_POPUP_MENU);
  Choose({27});
  EXPECT_EQ(g_windowMgr.FindWindow(WID_POPUP_MENU), nullptr);
  Choose({5}, 1);
  Choose({5}, -1);
  Choose({29});
  Choose({38});
  EXPECT_TRUE(SentNothing());
  // With the storage window open a row only closes the menu.
  g_windowMgr.MakeWindow(WID_ITEM_STORE);
  g_windowMgr.MakeWindow(WID_POPUP_MENU);
  Choose({42});
  EXPECT_EQ(g_windowMgr.FindWindow(WID_POPUP_MENU), nullptr);
  EXPECT_TRUE(SentNothing());
}

TEST_F(MenuRequestTest, BlockingWhispersAndReturningThePet) {
  Choose({12});
  EXPECT_EQ(Next().id, 0x00cf);
  EXPECT_TRUE(g_session.IsExName("Bob"));
  EXPECT_TRUE(g_session.IsExAid(kOther));
  Choose({13});
  EXPECT_EQ(Next().id, 0x00cf);
  EXPECT_FALSE(g_session.IsExName("Bob"));
  EXPECT_FALSE(g_session.IsExAid(kOther));
  // Returning the pet to its egg forgets the pet; the egg, no longer in use, shows again and keeps its
  // expiry time.
  ItemInfo egg;
  egg.SetItemId(9001);
  egg.m_itemIndex = 4, egg.m_num = 1, egg.m_isIdentified = 1, egg.m_isDamaged = 1,
  egg.m_extraValue = 1700000000;
  g_session.UpdateInventoryItem(egg);
  g_session.m_petEggIndex = 4;
  Choose({31});
  EXPECT_EQ(Next().U8(2), 3u);
  EXPECT_EQ(g_session.m_petEggIndex, -1);
  EXPECT_EQ(g_session.m_petId, -1);
  EXPECT_EQ(g_session.GetInventoryItem(4).m_isDamaged, 0);
  EXPECT_EQ(g_session.GetInventoryItem(4).m_extraValue, 1700000000u);
  g_session.ClearInventory();
  // A player whose option word is 2 does not trade.
  static WorldActorInfo s_player;
  s_player.option = 2;
  g_sessionServices.findLocalPlayer = [](WorldActorInfo& out) {
    out = s_player;
    return true;
  };
  Choose({4});
  EXPECT_TRUE(SentNothing());
}

// The chat-ban rows open the minutes box only for the accounts the configuration lists; the account row
// puts the own account name and the target into the chat input.
TEST_F(MenuRequestTest, ChatBanRowsAskForMinutesAndTheAccountRowFillsTheChatInput) {
  ApplyBuiltInConnection();  // our defaults: admins 2000001, 2000002; yellow ids those and 2000003
  struct Case {
    uint32_t account;
    int32_t kind;
    int modeMsg;  // 0: no box
    int prompt;
  } cases[] = {
      {2000001, 23, MM_REQ_CHAT_PROHIBIT_0, 389},
      {2000001, 24, MM_REQ_CHAT_PROHIBIT_1, 390},
      {2000003, 23, MM_REQ_CHAT_PROHIBIT_0, 389},
      {2000003, 24, 0, 0},
      {2000077, 23, 0, 0},
  };
  CLanguage language;
  g_language = &language;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.account) + " kind " + std::to_string(c.kind));
    g_session.m_accountId = c.account;
    g_windowMgr.SetFocus(nullptr);
    const size_t before = g_windowMgr.GetWindows().size();
    Choose({c.kind});
    if (c.modeMsg == 0) {
      EXPECT_EQ(g_windowMgr.GetWindows().size(), before);
      continue;
    }
    ASSERT_EQ(g_windowMgr.GetWindows().size(), before + 1);
    auto* box = dynamic_cast<UINumberInputWnd*>(g_windowMgr.GetWindows().back());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetModeMsg(), c.modeMsg);
    EXPECT_EQ(box->GetPrompt()->GetFullText(), MsgStr(c.prompt));
    EXPECT_STREQ(box->GetEdit()->GetText(), "1") << "the minutes start at 1";
    EXPECT_EQ(g_windowMgr.GetFocus(), box->GetEdit());
    EXPECT_EQ(box->GetWidth(), UINumberInputWnd::kWidth);
    EXPECT_EQ(box->GetX(), g_windowMgr.CenterX(200));
    EXPECT_EQ(box->GetY(), g_windowMgr.ScaleY(200));
    box->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);  // OK by Enter; no mode is current here
    g_windowMgr.ProcessInput();                   // carries out the posted delete
    EXPECT_EQ(g_windowMgr.GetWindows().size(), before) << "OK closes the box";
  }
  for (auto [text, number] : std::vector<std::pair<const char*, int>>{
           {"15", 15}, {"007", 7}, {"12ab", 12}, {"ab", 0}, {"", 0}, {"999999", 999999}}) {
    EXPECT_EQ(UINumberInputWnd::ReadNumber(text), number) << text;
  }

  g_session.m_accountName = "tester";
  language.InsertText("old");
  Choose({34});
  EXPECT_EQ(language.GetText(), "tester : 2000077 (GID)");
  g_language = nullptr;
  ResetClientInfo();
  EXPECT_TRUE(SentNothing());
}

}  // namespace
