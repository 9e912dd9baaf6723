// The chat, whisper and broadcast packets shown in the real chat and whisper windows: colours, kinds and
// tabs, balloons over actors, the away reply and whisper results at the test server, broadcasts and their
// banner, refusal answers, emotions, and packets cut short or longer than the texts they may keep.
#include "../ZoneRequestFixture.h"
#include "ZoneChat.h"
#include "ZoneCompanions.h"
#include "ZoneGround.h"
#include "ZoneMail.h"
#include "ZoneSkills.h"
#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "session/ItemInfo.h"
#include "session/Session.h"
#include "support/MessageFile.h"
#include "support/TempDir.h"
#include "ui/UIButtons.h"
#include "ui/UITextList.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/UIChatWnd.h"
#include "ui/windows/social/UIWhisperWnd.h"
#include "world/ActorMsgIds.h"
#include "world/LocalPlayer.h"
#include "world/Pc.h"
#include "world/World.h"

#include <cstring>
#include <memory>

namespace {

namespace reply = testserver::reply;
using testserver::Wire;

constexpr uint32_t kOther = 2000077, kYellow = 2000001;

// An actor that keeps the emotions it is shown.
class EmotingPc : public CPc {
 public:
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override {
    if (msg == AM_EMOTION) emotions.push_back(static_cast<int>(p1));
    return CPc::SendMsg(sender, msg, p1, p2, p3);
  }
  std::vector<int> emotions;
};

class ChatPacketsTest : public ZoneRequestTest {
 protected:
  void SetUp() override {
    ZoneRequestTest::SetUp();
    ResetClientInfo();
    ApplyBuiltInConnection();  // 2000001 is a yellow account
    g_session.m_accountId = 2000050;
    std::memset(g_session.m_chatFilters, 1, sizeof g_session.m_chatFilters);
    g_session.ClearExNames();
    g_session.ClearExAids();
    g_session.ClearFriendList();
    g_session.m_isAutoReply = 0;
    g_session.m_greetingCount = 0;
    g_session.m_isNoTalkMsg = g_session.m_isNoTalkMsg2 = 0;
    // The real chat window in place of the recorder.
    g_windowMgr.DeleteWindow(WID_CHAT);
    g_windowMgr.ProcessInput();
    g_windowMgr.m_chatStickOn = 1;
    chatWnd = dynamic_cast<UIChatWnd*>(g_windowMgr.MakeWindow(WID_CHAT));
    ASSERT_NE(chatWnd, nullptr);
    auto world = std::make_unique<CWorld>();
    world->CreatePlayer();
    world->GetPlayer()->m_aid = g_session.m_accountId;
    other = new EmotingPc();
    other->m_aid = kOther;
    world->AddActor(other);
    player = world->GetPlayer();
    mode.SetWorld(std::move(world));
  }
  void TearDown() override {
    mode.ExpireNoticeBalloon(true);
    mode.SetWorld(nullptr);
    g_session.m_isAutoReply = 0;
    g_session.m_greetingCount = 0;
    ResetClientInfo();
    ZoneRequestTest::TearDown();
  }
  // Hands a packet to the zone loop's dispatch: its length is checked before the handler of its id runs.
  void Feed(const std::vector<uint8_t>& p) { mode.DispatchPacket(p.data(), p.size()); }
  const UITextList& Normal() const { return *chatWnd->GetList(0); }
  const UITextList& Battle() const { return *chatWnd->GetList(1); }
  std::string Last() const { return Normal().m_rows.empty() ? "" : Normal().m_rows.back(); }
  uint32_t LastColor() const { return Normal().m_colors.empty() ? 0 : Normal().m_colors.back(); }

  CGameMode mode;
  UIChatWnd* chatWnd = nullptr;  // owned by the window manager
  EmotingPc* other = nullptr;    // owned by the world
  CGameActor* player = nullptr;  // owned by the world
};

TEST_F(ChatPacketsTest, ActorsLinesTakeTheirColourAndBalloonUnlessIgnoredOrHidden) {
  Feed(reply::ActorChat(kOther, "Bob : hello"));
  EXPECT_EQ(Last(), "Bob : hello");
  EXPECT_EQ(LastColor(), 0xFFFFFFu);
  EXPECT_EQ(Battle().m_rows.size(), 1u);  // public chat also goes to the battle tab
  EXPECT_EQ(Normal().m_extras.back(), "Bob");
  ASSERT_NE(other->m_chatBalloon, nullptr);
  other->m_chatBalloon = nullptr;  // the window manager keeps the balloon; the next one is new
  // A yellow account's line; the chat-hiding switch drops a plain line but keeps the balloon.
  Feed(reply::ActorChat(kYellow, "Gm : notice"));
  EXPECT_EQ(LastColor(), 0xFFFFu);
  g_session.m_isNoTalkMsg = 1;
  Feed(reply::ActorChat(kOther, "Bob : hidden"));
  EXPECT_EQ(Last(), "Gm : notice");
  EXPECT_NE(other->m_chatBalloon, nullptr);
  g_session.m_isNoTalkMsg = 0;
  // An ignored actor says nothing at all.
  g_session.AddExAid(kOther);
  Feed(reply::ActorChat(kOther, "Bob : ignored"));
  EXPECT_EQ(Last(), "Gm : notice");
}

TEST_F(ChatPacketsTest, TheOwnLineIsGreenOverThePlayer) {
  Feed(reply::OwnChat("Hero : my line"));
  EXPECT_EQ(Last(), "Hero : my line");
  EXPECT_EQ(LastColor(), 0xFF00u);
  EXPECT_EQ(Normal().m_extras.back(), "");  // the player's own name names no partner
  EXPECT_NE(player->m_chatBalloon, nullptr);
}

TEST_F(ChatPacketsTest, TextsWithoutTerminatorAndLongerThanTheirLimitAreCut) {
  // No terminating zero, 300 bytes: 255 are kept.
  Wire w;
  w.U16(0x008d).U16(0).U32(kOther).Text(std::string(300, 'x'), 300).PatchLength();
  Feed(w.Bytes());
  size_t shown = 0;
  for (const std::string& row : Normal().m_rows) shown += row.size();
  EXPECT_EQ(shown, 255u);
  // A broadcast keeps 1023 bytes; one cut short of its fields shows nothing.
  Wire b;
  b.U16(0x009a).U16(0).Text(std::string(1500, 'y'), 1500).PatchLength();
  Feed(b.Bytes());
  ASSERT_NE(mode.GetNoticeBalloon(), nullptr);
  size_t banner = 0;
  for (const std::string& line : mode.GetNoticeBalloon()->GetLines()) banner += line.size();
  EXPECT_EQ(banner, 1023u);
  const size_t rows = Normal().m_rows.size();
  Feed(Wire().U16(0x00c0).U32(kOther).Bytes());             // the emotion number is missing
  Feed(Wire().U16(0x0097).U16(10).Text("Ann", 6).Bytes());  // the name field is cut
  Feed(Wire().U16(0x008d).U16(6).U16(0).Bytes());           // the actor id is cut
  EXPECT_EQ(Normal().m_rows.size(), rows);
  EXPECT_TRUE(other->emotions.empty());
}

TEST_F(ChatPacketsTest, WhispersAreNamedByWhoTheSenderIsAndAnsweredWhileAway) {
  PartyMemberInfo ann;
  ann.m_characterName = "Ann";
  g_session.UpdateFriend(ann);
  Feed(reply::Whisper("Ann", "hi friend"));
  EXPECT_EQ(Last(), "[ Friend Ann ] : hi friend");
  EXPECT_EQ(LastColor(), 0xFFFFu);
  EXPECT_EQ(g_windowMgr.GetWhisperTargets(), std::vector<std::string>{"Ann"});
  // A name like a friend's is warned about first.
  Feed(reply::Whisper("Anm", "trust me"));
  const std::vector<std::string>& rows = Normal().m_rows;
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2], MsgStr(917));
  EXPECT_EQ(Last(), "( From Anm ) : trust me");
  // Refused senders and the player's own name add nothing.
  g_session.AddExName("Bad");
  Feed(reply::Whisper("Bad", "spam"));
  Feed(reply::Whisper("Hero", "to myself"));
  EXPECT_EQ(Last(), "( From Anm ) : trust me");
  // A whisper window of the sender takes the line instead of the chat.
  g_windowMgr.SendMsg(UIWM_WHISPER_OPEN, reinterpret_cast<intptr_t>("Cid"), 0, 0, 0);
  Feed(reply::Whisper("Cid", "in the window"));
  auto* cid = dynamic_cast<UIWhisperWnd*>(g_windowMgr.GetWhisperWindow("Cid"));
  ASSERT_NE(cid, nullptr);
  EXPECT_EQ(cid->GetList()->m_rows.back(), "Cid : in the window");
  EXPECT_EQ(Last(), "( From Anm ) : trust me");
  // A window being closed takes no more of its partner's whispers: they come to the chat.
  g_windowMgr.PostDelete(cid);
  Feed(reply::Whisper("Cid", "after the close"));
  EXPECT_EQ(cid->GetList()->m_rows.back(), "Cid : in the window");
  EXPECT_EQ(Last(), "( From Cid ) : after the close");
  g_windowMgr.ProcessInput();
  // A whisper without a sender's name is dropped: no window without a partner, no line.
  g_session.m_isShowWhisperWnd = 1;
  Feed(reply::Whisper("", "nameless"));
  g_session.m_isShowWhisperWnd = 0;
  EXPECT_EQ(g_windowMgr.GetWhisperWindow(""), nullptr);
  EXPECT_EQ(Last(), "( From Cid ) : after the close");
  // Away: every whisper but an away reply is answered with the prefix and the away text.
  Drain();
  g_session.m_isAutoReply = 1;
  g_session.m_autoReplyText = "back later";
  Feed(reply::Whisper("Dan", "are you there?"));
  Fields f = One();
  EXPECT_EQ(f["id"], "0096");
  EXPECT_EQ(f["name"], "Dan");
  EXPECT_EQ(f["text"], std::string(MsgStr(941)) + "back later");
  Feed(reply::Whisper("Dan", std::string(MsgStr(941)) + "gone too"));
  EXPECT_EQ(Drain().size(), 0u);
}

// Whispers from ever new names: at most a set number of whisper windows open, later partners' lines come to
// the chat, and the name history keeps the last names only.
TEST_F(ChatPacketsTest, WhispersFromEverNewNamesKeepTheWindowsAndTheNamesWithinTheirCaps) {
  g_session.m_isShowWhisperWnd = 1;
  auto name = [](int i) { return "stranger" + std::to_string(i); };
  for (int i = 0; i < 100; ++i) Feed(reply::Whisper(name(i), "hello"));
  size_t windows = 0;
  for (int i = 0; i < 100; ++i) windows += g_windowMgr.GetWhisperWindow(name(i).c_str()) != nullptr;
  EXPECT_EQ(windows, UIWindowMgr::kMaxWhisperWindows);
  EXPECT_NE(g_windowMgr.GetWhisperWindow(name(0).c_str()), nullptr) << "the first partners keep theirs";
  EXPECT_EQ(Last(), "( From stranger99 ) : hello");
  EXPECT_EQ(g_windowMgr.GetWhisperTargets().size(), UIWindowMgr::kMaxWhisperTargets);
  EXPECT_EQ(g_windowMgr.GetWhisperTargets().back(), name(99));
  g_session.m_isShowWhisperWnd = 0;
}

TEST_F(ChatPacketsTest, WhisperResultsNameTheRecipientAndGreetingsStayQuiet) {
  Say(mode, "hello Bob", MM_SEND_WHISPER, reinterpret_cast<intptr_t>("Bob"));
  Feed(reply::WhisperResult(0));
  EXPECT_EQ(Last(), "( To Bob ) : hello Bob");
  EXPECT_EQ(Normal().m_extras.back(), "Bob");
  struct Case {
    uint8_t result;
    int msg;
  } cases[] = {{1, 148}, {2, 149}, {3, 150}, {9, 148}};
  for (const Case& c : cases) {
    Feed(reply::WhisperResult(c.result));
    EXPECT_EQ(Last(), std::string("(Bob)") + MsgStr(c.msg)) << int(c.result);
  }
  // Three greetings to friends in flight: their three results print nothing.
  const size_t rows = Normal().m_rows.size();
  g_session.m_greetingCount = 3;
  for (int i = 0; i < 3; ++i) Feed(reply::WhisperResult(i == 1 ? 1 : 0));
  EXPECT_EQ(Normal().m_rows.size(), rows);
  EXPECT_EQ(g_session.m_greetingCount, 0);
  Feed(reply::WhisperResult(0));
  EXPECT_EQ(Normal().m_rows.size(), rows + 1);
}

TEST_F(ChatPacketsTest, BroadcastsChooseTheirColourAndMessageByPrefix) {
  struct Case {
    const char* text;
    const char* shown;
    uint32_t color;
    bool battle;
  } cases[] = {
      {"toolFF0000red alert", "red alert", 0x0000FF, true},
      {"BLUEin blue", "in blue", 0xFFFF00, true},
      {"hey", "hey", 0xFFFF, true},
      {"Anna#x: hello all", "Anna: hello all", 0xFFFF, true},
      {"#lead: text", "#lead: text", 0xFFFF, true},
      {"toolXYZ123bad colour", "bad colour", 0xFFFF, true},
  };
  for (const Case& c : cases) {
    const size_t battle = Battle().m_rows.size();
    Feed(reply::Broadcast(c.text));
    EXPECT_EQ(Last(), c.shown) << c.text;
    EXPECT_EQ(LastColor(), c.color) << c.text;
    EXPECT_EQ(Battle().m_rows.size(), battle + (c.battle ? 1 : 0)) << c.text;
    ASSERT_NE(mode.GetNoticeBalloon(), nullptr);
    EXPECT_EQ(mode.GetNoticeBalloon()->GetLines().front(), c.shown);
    EXPECT_EQ(mode.GetNoticeBalloon()->GetTextColor(), c.color);
    EXPECT_EQ(mode.GetNoticeBalloon()->GetY(), 51);
  }
  // A sender and a colour of its own; the banner-only line stays out of the battle tab.
  std::string micc = "micc" + std::string("Anna") + std::string(20, '\0') + "00FF00" + "from Anna";
  Feed(reply::Broadcast(micc));
  EXPECT_EQ(Last(), "from Anna");
  EXPECT_EQ(LastColor(), 0x00FF00u);
  EXPECT_EQ(Normal().m_extras.back(), "Anna");
  g_session.m_chatFilters[12] = 0;
  const size_t battle = Battle().m_rows.size();
  Feed(reply::Broadcast("sssssiege news"));
  EXPECT_EQ(Last(), "siege news");
  EXPECT_EQ(Battle().m_rows.size(), battle);
  // The banner goes 20 seconds after the last broadcast.
  clock.Advance(20001);
  mode.ExpireNoticeBalloon(false);
  EXPECT_EQ(mode.GetNoticeBalloon(), nullptr);
}

TEST_F(ChatPacketsTest, AColouredBroadcastTurnsItsColourAndKeepsItsFontHeightWithinReason) {
  Feed(reply::ColorBroadcast(0x123456, 20, "News#x: coloured"));
  EXPECT_EQ(Last(), "News: coloured");
  EXPECT_EQ(LastColor(), 0x563412u);
  ASSERT_NE(mode.GetNoticeBalloon(), nullptr);
  EXPECT_EQ(mode.GetNoticeBalloon()->GetTextColor(), 0x563412u);
  const int height = mode.GetNoticeBalloon()->GetHeight();
  // A plain broadcast keeps the banner's height.
  Feed(reply::Broadcast("plain news"));
  EXPECT_EQ(mode.GetNoticeBalloon()->GetHeight(), height);
  Feed(reply::ColorBroadcast(0xFF123456, 30000, "huge"));  // a colour past 24 bits, a height past reason
  EXPECT_EQ(LastColor(), 0x563412u);
  EXPECT_LT(mode.GetNoticeBalloon()->GetHeight(), 2 * height);
}

TEST_F(ChatPacketsTest, RefusalAnswersAndTheListArePrinted) {
  mode.m_lastBlockName = "Bad";
  Feed(reply::WhisperRefuseAck(0, 0));
  EXPECT_EQ(Last(), std::string("Bad") + MsgStr(193));
  Feed(reply::WhisperRefuseAck(1, 2));
  EXPECT_EQ(Last(), std::string("Bad") + MsgStr(198));
  const size_t rows = Normal().m_rows.size();
  Feed(reply::WhisperRefuseAck(2, 0));  // no such answer: no line
  EXPECT_EQ(Normal().m_rows.size(), rows);
  Feed(reply::WhisperRefuseAllAck(1, 1));
  EXPECT_EQ(Last(), MsgStr(61));
  Feed(reply::WhisperRefuseList({}));
  EXPECT_EQ(Last(), MsgStr(62));
  Feed(reply::WhisperRefuseList({"Bad", "Worse"}));
  const std::vector<std::string>& all = Normal().m_rows;
  EXPECT_EQ(std::vector<std::string>(all.end() - 3, all.end()),
            (std::vector<std::string>{MsgStr(63), "Bad", "Worse"}));
  EXPECT_EQ(LastColor(), 0xFFFF00u);
}

TEST_F(ChatPacketsTest, NoticesForBothTabsReachTheBattleTabWithTheirTextAndColour) {
  // Texts of a message file: the built-in table has none for these notices, and a line without a text
  // is not shown at all.
  TempDir dir;
  ScopedChdir cd(dir.Path());
  const ScopedMessageFile messages(dir, {{214, "Too little skill to keep this place"},
                                         {216, "No skill to keep a place"},
                                         {217, "This place is kept"},
                                         {500, "No teleporting here"},
                                         {591, "No %s to feed"},
                                         {1334, "Not usable here"}});
  ItemInfo food;
  food.SetItemId(537);
  struct Case {
    const char* what;
    std::vector<uint8_t> packet;
    std::string text;
    uint32_t color;
  } cases[] = {
      {"memo saved", reply::MemoResult(0), "This place is kept", 0xFFFF00},
      {"memo refused", reply::MemoResult(1), "Too little skill to keep this place", 0x0000FF},
      {"no memo skill", reply::MemoResult(2), "No skill to keep a place", 0x0000FF},
      {"not allowed here", reply::OneShort(0x0189, 0), "No teleporting here", 0x0000FF},
      {"item not usable here", reply::OneShort(0x0189, 2), "Not usable here", 0xFFFF00},
      {"pet food missing", reply::FeedResult(0x01a3, 0, 537), "No " + food.GetDisplayName() + " to feed",
       0x1E1EF5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t normal = Normal().m_rows.size(), battle = Battle().m_rows.size();
    Feed(c.packet);
    ASSERT_EQ(Normal().m_rows.size(), normal + 1);
    ASSERT_EQ(Battle().m_rows.size(), battle + 1);
    EXPECT_EQ(Normal().m_rows.back(), c.text);
    EXPECT_EQ(Battle().m_rows.back(), c.text);
    EXPECT_EQ(Battle().m_colors.back(), c.color);
  }
  // An answer the notices do not know shows nothing.
  const size_t normal = Normal().m_rows.size(), battle = Battle().m_rows.size();
  Feed(reply::MemoResult(3));
  EXPECT_EQ(Normal().m_rows.size(), normal);
  EXPECT_EQ(Battle().m_rows.size(), battle);
}

TEST_F(ChatPacketsTest, EmotionsShowOverTheirActorUnlessIgnored) {
  Feed(reply::Emotion(kOther, 3));
  EXPECT_EQ(other->emotions, std::vector<int>{3});
  Feed(reply::Emotion(424242, 3));  // nobody of that id
  g_session.AddExAid(kOther);
  Feed(reply::Emotion(kOther, 4));
  EXPECT_EQ(other->emotions, std::vector<int>{3});
}

}  // namespace
