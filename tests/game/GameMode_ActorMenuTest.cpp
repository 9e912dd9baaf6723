// The actor context menu: its rows over companions, the pet and other players, and when it opens.
#include "RequestFixture.h"
#include "app/ClientInfo.h"
#include "app/Mouse.h"
#include "platform/MouseDevice.h"
#include "session/GuildInfo.h"
#include "ui/WindowIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Pc.h"
#include "world/PickTree.h"
#include "world/World.h"

#include <memory>

namespace {

constexpr uint32_t kOther = 2000077, kHomun = 300, kMerc = 301, kPet = 302, kNonAdmin = 2000050;

class ActorMenuTest : public RequestTest {
 protected:
  void SetUp() override {
    RequestTest::SetUp();
    ResetClientInfo();
    ApplyBuiltInConnection();  // admins 2000001 and 2000002
    // A menu near an edge of the screen opens the other way.
    g_windowMgr.SetScreenSize(640, 480);
    g_session.m_accountId = kNonAdmin;
    g_session.m_homunId = kHomun;
    g_session.m_mercId = kMerc;
    g_session.m_petId = kPet;
    g_session.m_serverName = "Sample";
    g_session.m_isPartyLeader = 0;
    g_session.ClearPartyList();
    g_session.m_baseLevel = 1;
    g_session.ClearExNames();
    g_guildInfo.Reset();
    auto world = std::make_unique<CWorld>();
    world->CreatePlayer();
    other = new CPc();
    other->m_aid = kOther;
    other->SetJob(4001);
    world->AddActor(other);
    mode.SetWorld(std::move(world));
    mode.m_actorNames[kOther] = {"Bob"};
    auto device = std::make_unique<plat::ScriptedMouse>();
    mouse = device.get();
    g_mouse.Init(std::move(device));
    g_mouse.SetPos(100, 100);
    mode.m_rightPressX = mode.m_rightPressY = 100;
  }
  void TearDown() override {
    g_windowMgr.SetModifiers(0);
    g_guildInfo.Reset();
    g_session.ClearExNames();
    g_session.ClearPartyList();
    g_session.m_isPartyLeader = 0;
    ResetClientInfo();
    RequestTest::TearDown();
  }
  static PickBox Box(uint32_t id, int job, int kind = 0) {
    PickBox b;
    b.id = id;
    b.job = job;
    b.kind = kind;
    return b;
  }
  std::vector<int32_t> Kinds(const PickBox& box) const {
    std::vector<int32_t> kinds;
    for (const auto& row : mode.ActorMenuRows(box)) kinds.push_back(row.kind);
    return kinds;
  }
  // The frame in which the secondary button comes up after a press.
  void Release(int mods = 0) {
    g_windowMgr.SetModifiers(mods);
    mouse->Push(0, 0, false, true);
    g_mouse.Update();
    mouse->Push(0, 0, false, false);
    g_mouse.Update();
  }

  CPc* other = nullptr;
  plat::ScriptedMouse* mouse = nullptr;
};

TEST_F(ActorMenuTest, CompanionsAndThePetHaveTheirOwnRows) {
  EXPECT_EQ(Kinds(Box(kHomun, 6001, 4)), (std::vector<int32_t>{37, 38, 39}));
  EXPECT_EQ(Kinds(Box(kMerc, 6020, 4)), (std::vector<int32_t>{40, 41}));
  EXPECT_EQ(Kinds(Box(kPet, 1002, 3)), (std::vector<int32_t>{33, 29, 30, 32, 31}));
  // Another player's pet, or the pet's id without its mark, offers nothing.
  EXPECT_TRUE(Kinds(Box(kPet + 1, 1002, 3)).empty());
  EXPECT_TRUE(Kinds(Box(kPet, 1002, 0)).empty());
  const auto rows = mode.ActorMenuRows(Box(kHomun, 6001, 4));
  EXPECT_EQ(rows[0].text, MsgStr(1112));
}

TEST_F(ActorMenuTest, APlayersRowsFollowWhatThePlayerMayDo) {
  const PickBox bob = Box(kOther, 4001);
  EXPECT_EQ(Kinds(bob), (std::vector<int32_t>{42, 4, -1, 20, 10, -1, 12}));
  EXPECT_NE(mode.ActorMenuRows(bob)[0].text.find("Bob"), std::string::npos);

  // Busy body state hides trade and equipment; a blocked name offers the unblock.
  mode.GetWorld()->GetPlayer()->m_bodyState = 0x4;
  g_session.AddExName("Bob");
  EXPECT_EQ(Kinds(bob), (std::vector<int32_t>{-1, 20, 10, -1, 13}));
  mode.GetWorld()->GetPlayer()->m_bodyState = 0;
  g_session.ClearExNames();

  // A party leader invites a player outside the party; a high-level member may adopt a young one in it.
  g_session.m_isPartyLeader = 1;
  EXPECT_EQ(Kinds(bob), (std::vector<int32_t>{42, 4, 5, -1, 20, 10, -1, 12}));
  PartyMemberInfo member;
  member.m_isValid = 1;
  member.m_aid = kOther;
  member.m_characterName = "Bob";
  g_session.UpdatePartyMember(member);
  g_session.m_baseLevel = 70;
  other->SetJob(3);
  EXPECT_EQ(Kinds(Box(kOther, 3)), (std::vector<int32_t>{42, 4, 36, -1, 20, 10, -1, 12}));
  EXPECT_EQ(Kinds(Box(kOther, 8)), (std::vector<int32_t>{42, 4, -1, 20, 10, -1, 12}));
  g_session.ClearPartyList();
  g_session.m_isPartyLeader = 0;
  g_session.m_baseLevel = 1;

  // A guild that may invite asks a guildless player in; a master offers alliance to another guild.
  g_guildInfo.m_guildId = 5;
  g_guildInfo.m_canInvite = 1;
  g_guildInfo.m_isMaster = 1;
  EXPECT_EQ(Kinds(bob), (std::vector<int32_t>{42, 4, 22, -1, -1, 20, 10, -1, 12}));
  other->SetGuild(9, 1);
  EXPECT_EQ(Kinds(bob), (std::vector<int32_t>{42, 4, -1, 25, 26, -1, 20, 10, -1, 12}));
  other->SetGuild(5, 1);
  EXPECT_EQ(Kinds(bob), (std::vector<int32_t>{42, 4, -1, -1, 20, 10, -1, 12}));
  g_guildInfo.Reset();

  // No menu while the name is unknown, for a monster, or after the mouse moved since the press.
  mode.m_actorNames.erase(kOther);
  EXPECT_TRUE(Kinds(bob).empty());
  mode.m_actorNames[kOther] = {"Bob"};
  EXPECT_TRUE(Kinds(Box(kOther, 1002)).empty());
  mode.m_rightPressX = 90;
  EXPECT_TRUE(Kinds(bob).empty());
}

TEST_F(ActorMenuTest, AnAdminSeesTheKickTheChatBanRowsAndTheIdLine) {
  g_session.m_accountId = 2000001;
  const auto rows = mode.ActorMenuRows(Box(kOther, 4001));
  std::vector<int32_t> kinds;
  for (const auto& row : rows) kinds.push_back(row.kind);
  EXPECT_EQ(kinds, (std::vector<int32_t>{28, 42, 4, -1, 20, 10, -1, 12, -1, 23, 24, 35, 34}));
  EXPECT_EQ(rows.back().text, "Sample : 2000077 (GID) : Bob");
  // An admin also gets a menu over a monster whose name is not known.
  mode.m_actorNames.clear();
  EXPECT_FALSE(mode.ActorMenuRows(Box(110001, 1002)).empty());
  g_serverType = 3;
  const auto plain = mode.ActorMenuRows(Box(kOther, 4001));
  EXPECT_EQ(plain.back().kind, 34);
  EXPECT_EQ(plain[plain.size() - 2].kind, -1);  // no chat-ban rows, no friend row
  g_serverType = 1;
}

TEST_F(ActorMenuTest, TheMenuOpensOnASecondaryReleaseBesideThePointer) {
  const PickBox bob = Box(kOther, 4001);
  Release();
  mode.OpenActorMenu(&bob, 0);
  UIWindow* menu = g_windowMgr.FindWindow(WID_POPUP_MENU);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetX(), 101);
  EXPECT_EQ(menu->GetY(), 101);
  EXPECT_EQ(mode.m_menuTargetAid, kOther);
  EXPECT_EQ(mode.m_menuKinds, (std::vector<int32_t>{42, 4, 20, 10, 12}));
  g_windowMgr.DeleteWindow(WID_POPUP_MENU);

  // Not with Shift, over a window, without a release, with nothing picked or while trading.
  Release(kModShift);
  mode.OpenActorMenu(&bob, 0);
  Release();
  mode.OpenActorMenu(&bob, 1);
  mouse->Push(0, 0);
  g_mouse.Update();
  mode.OpenActorMenu(&bob, 0);  // the button stays up: no release in this frame
  Release();
  mode.OpenActorMenu(nullptr, 0);
  g_windowMgr.MakeWindow(WID_EXCHANGE);
  Release();
  mode.OpenActorMenu(&bob, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_POPUP_MENU), nullptr);
}

}  // namespace
