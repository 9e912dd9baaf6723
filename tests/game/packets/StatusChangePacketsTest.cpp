// Status changes through the real loop: the own icons of both layouts with their stacking and end times, the
// skill delay, the lines for the player and connected party members, the statuses with work of their own,
// state bits, option changes and actor delays.
#include "ZonePacketFixture.h"
#include "ZoneSkills.h"
#include "ui/WindowIds.h"
#include "world/ActorMsgIds.h"

namespace {

using namespace zonetest;
namespace reply = testserver::reply;
using testserver::ZoneActor;

constexpr uint32_t kMember = 2000160, kStranger = 2000170;

class StatusChangePacketsTest : public ZonePacketTest {
 protected:
  void SetUp() override {
    ZonePacketTest::SetUp();
    g_session.ClearPartyList();
    g_windowMgr.m_statusIcons.clear();
    g_session.m_skillDelays.clear();
  }
  void TearDown() override {
    g_session.ClearPartyList();
    g_windowMgr.m_statusIcons.clear();
    g_session.m_skillDelays.clear();
    g_session.m_monsterAppearance = 0;
    ZonePacketTest::TearDown();
  }
  // Members are kept by name: each needs its own.
  void AddMember(uint32_t aid, int32_t state, const char* name) {
    PartyMemberInfo m;
    m.m_isValid = 1;
    m.m_aid = aid;
    m.m_characterName = name;
    m.m_state = state;
    g_session.UpdatePartyMember(m);
  }
  static int IconCount(int32_t status) {
    int n = 0;
    for (const StatusIconInfo& icon : g_windowMgr.m_statusIcons) n += icon.statusId == status;
    return n;
  }
  static const StatusIconInfo* Icon(int32_t status) {
    for (const StatusIconInfo& icon : g_windowMgr.m_statusIcons)
      if (icon.statusId == status) return &icon;
    return nullptr;
  }
};

TEST_F(StatusChangePacketsTest, StackingStatusesKeepTwoIconsInTheUntimedLayoutAndOneInTheTimed) {
  Play({reply::StatusChange(40, kPlayer, 1), reply::StatusChange(40, kPlayer, 1)});
  EXPECT_EQ(IconCount(40), 2);
  Play(reply::StatusChange(40, kPlayer, 0));
  EXPECT_EQ(IconCount(40), 0) << "one end takes them all";
  Play(
      {reply::StatusChangeTimed(40, kPlayer, 1, 5000, 0), reply::StatusChangeTimed(40, kPlayer, 1, 5000, 0)});
  EXPECT_EQ(IconCount(40), 1);
  Play({reply::StatusChange(12, kPlayer, 1), reply::StatusChange(12, kPlayer, 1)});
  EXPECT_EQ(IconCount(12), 1) << "a status that does not stack is replaced";
  // The world's view of the player's statuses follows the icons.
  EXPECT_TRUE(PlayerHasStatus(12));
  EXPECT_TRUE(g_session.HasState(40));
}

TEST_F(StatusChangePacketsTest, TimedIconsEndAtTheirTimeOrNeverAndStatus46IsADelayOfEverySkill) {
  const uint32_t now = plat::TimeMs();
  Play({reply::StatusChangeTimed(12, kPlayer, 1, 9999, 0), reply::StatusChangeTimed(2, kPlayer, 1, 60000, 0),
        reply::StatusChangeTimed(365, kPlayer, 1, 1000, 6),
        reply::StatusChangeTimed(339, kPlayer, 1, 1000, 4),
        reply::StatusChangeTimed(46, kPlayer, 1, 3000, 0)});
  ASSERT_NE(Icon(12), nullptr);
  EXPECT_EQ(Icon(12)->endTime, 999999u);
  EXPECT_EQ(Icon(2)->endTime, now + 60000);
  EXPECT_EQ(Icon(365)->value, 2) << "the value's low two bits";
  EXPECT_EQ(Icon(339)->value, 4);
  EXPECT_EQ(Icon(46), nullptr);
  ASSERT_EQ(g_session.m_skillDelays.size(), 1u);
  ASSERT_TRUE(g_session.m_skillDelays.contains(577));
  EXPECT_EQ(g_session.m_skillDelays[577], now + 3000);
  EXPECT_TRUE(chat->lines.empty() || chat->lines.back().text != "m0") << "status 46 prints nothing";
}

TEST_F(StatusChangePacketsTest, LinesGoToThePlayerAndConnectedMembersOnly) {
  AddMember(kMember, 0, "Mira");
  AddMember(kStranger, 1, "Tovi");  // not connected
  struct Case {
    int16_t status;
    uint32_t aid;
    uint8_t state;
    std::vector<ChatLines::Line> lines;
  };
  const std::vector<Case> cases = {
      {2, kPlayer, 1, {{"m463", 0xffff00, 7}}},
      {2, kPlayer, 0, {{"m464", 255, 7}}},
      {32, kPlayer, 0, {}},  // no end text
      {2, kMember, 1, {{"m1275m463", 0xffff00, 9}}},
      {2, kStranger, 1, {}},
      {2, 2000999, 1, {}},  // no member
      {1000, kPlayer, 1, {}},
      {-5, kPlayer, 1, {}},
      {43, kPlayer, 1, {}},  // icon only
  };
  for (const Case& c : cases) {
    chat->lines.clear();
    Play(reply::StatusChange(c.status, c.aid, c.state));
    EXPECT_EQ(chat->lines, c.lines) << c.status << " for " << c.aid;
  }
  EXPECT_EQ(IconCount(1000), 1) << "an id beyond the text table still shows its icon";
  EXPECT_EQ(IconCount(2), 0) << "a member's status is no icon of the player";
}

TEST_F(StatusChangePacketsTest, StatusesWithWorkOfTheirOwn) {
  // 365 timed with value 6 launches 737; the untimed end removes it by the icon's value word.
  Play(reply::StatusChangeTimed(365, kPlayer, 1, 5000, 6));
  EXPECT_EQ(CountEffects(Player(), 737), 1);
  Play(reply::StatusChange(365, kPlayer, 0));
  EXPECT_EQ(CountEffects(Player(), 737), 0);
  // 339 shows one of ten pictures by its value; its end removes them.
  Play(reply::StatusChangeTimed(339, kPlayer, 1, 5000, 3));
  EXPECT_EQ(CountEffects(Player(), 760), 1);
  Play(reply::StatusChangeTimed(339, kPlayer, 1, 5000, 5));
  EXPECT_EQ(CountEffects(Player(), 760), 0);
  EXPECT_EQ(CountEffects(Player(), 762), 1);
  Play(reply::StatusChange(339, kPlayer, 0));
  EXPECT_EQ(CountEffects(Player(), 762), 0);
  // A value past the ten names none of them, nor any other effect.
  const size_t effects = Player()->m_effectList.size();
  for (int32_t value : {11, -500, INT32_MAX, INT32_MIN}) {
    Play(reply::StatusChangeTimed(339, kPlayer, 1, 5000, value));
    EXPECT_EQ(Player()->m_effectList.size(), effects) << value;
    // Nor when the status comes back with the next map entry (its third step shows the kept statuses).
    g_mapEntryCount = 0;
    const int32_t state[4] = {};
    for (int step = 0; step < 3; ++step)
      Player()->SendMsg(nullptr, AM_STATECHANGE, reinterpret_cast<intptr_t>(state), 0, 0);
    EXPECT_EQ(Player()->m_effectList.size(), effects) << value << " after a map entry";
  }
  g_mapEntryCount = 0;
  Play(reply::StatusChange(339, kPlayer, 0));
  // 260 disguises, 253 shows the boss guide.
  Play({reply::StatusChange(260, kPlayer, 1), reply::StatusChange(253, kPlayer, 1)});
  EXPECT_EQ(g_session.m_monsterAppearance, 1);
  EXPECT_TRUE(mode->m_isBossShown);
  Play({reply::StatusChange(260, kPlayer, 0), reply::StatusChange(253, kPlayer, 0)});
  EXPECT_EQ(g_session.m_monsterAppearance, 0);
  EXPECT_FALSE(mode->m_isBossShown);
  // 29 holds the player's pose.
  Play(reply::StatusChange(29, kPlayer, 1));
  EXPECT_EQ(Player()->m_isMotionFrozen, 1);
  Play(reply::StatusChange(29, kPlayer, 0));
  EXPECT_EQ(Player()->m_isMotionFrozen, 0);
}

TEST_F(StatusChangePacketsTest, OtherActorsTakeTheirStatusLookAndTheOptionChangeEmptiesALostCart) {
  EnterMonster(110001, 1002);
  Play(reply::StatusChangeTimed(2, 110001, 1, 1000, 0));
  EXPECT_TRUE(g_windowMgr.m_statusIcons.empty());
  // The actor takes the packet's flag byte, in both layouts.
  CGameActor* monster = Actor(110001);
  ASSERT_NE(monster, nullptr);
  Play(reply::ChangeOptionWide(110001, 0, 0, 0, 1));
  EXPECT_EQ(monster->m_extraValue, 1);
  Play(reply::ChangeOption(110001, 0, 0, 0, 0));
  EXPECT_EQ(monster->m_extraValue, 0);
  Play(reply::ChangeOption(110001, 0, 0, 0, 1));
  EXPECT_EQ(monster->m_extraValue, 1);
  // The option bits of the player: a cart kept with bit 0x8, lost without.
  ItemInfo wheel;
  wheel.SetItemId(501), wheel.m_itemIndex = 5, wheel.m_num = 1;
  g_session.AddCartItem(wheel);
  g_windowMgr.MakeWindow(WID_MERCHANT_ITEM);
  Play(reply::ChangeOptionWide(kPlayer, 0, 0, 0x8, 0));
  EXPECT_EQ(g_session.GetCartItemCount(), 1);
  EXPECT_EQ(g_session.m_effectState, 0x8u);
  Play(reply::ChangeOption(kPlayer, 0, 0, 0));
  EXPECT_EQ(g_session.GetCartItemCount(), 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MERCHANT_ITEM), nullptr);
}

TEST_F(StatusChangePacketsTest, TheRoomForbiddingStatusRefusesTheChatRoomFormWhileItLasts) {
  const auto openForm = [] {
    g_windowMgr.MakeWindow(WID_CHAT_ROOM_MAKE);
    g_windowMgr.OnProcess();
    return g_windowMgr.FindWindow(WID_CHAT_ROOM_MAKE) != nullptr;
  };
  Play(reply::StatusChange(29, kPlayer, 1));
  EXPECT_FALSE(openForm());
  EXPECT_EQ(boxTexts, std::vector<std::string>{"m661"});
  Play(reply::StatusChange(29, kPlayer, 0));
  EXPECT_TRUE(openForm());
  g_windowMgr.DeleteWindow(WID_CHAT_ROOM_MAKE);
}

}  // namespace
