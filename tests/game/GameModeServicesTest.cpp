// The game mode's services for handlers and actors: the chat log file, item-use effects, repeating sounds and
// emblem balloons.
#include "ZoneGround.h"
#include "app/ClientInfo.h"
#include "effect/Effect.h"
#include "game/ChatLog.h"
#include "game/GameMode.h"
#include "game/ItemUseEffects.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "world/GameActor.h"
#include "world/GameObject.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Drives a chat log and a CGameMode without a server and checks what they leave behind: files in a
// temporary folder, effect lists on actors, due times of sounds and window pointers. The fixture
// gives the mode a world with the player and one other actor, each under a fixed account id, and a
// scripted clock that starts at 5000 ms. The session, the window manager, the client info and the
// mode's chat log are global, so whatever a test sets there must be undone by TearDown or by the
// test's own last lines.
TEST(ChatLogTest, PicksTheFirstFreeNameAndAddsLines) {
  TempDir dir;
  CChatLog log;
  EXPECT_FALSE(log.Write("before start"));
  ASSERT_TRUE(log.Start(dir.Path()));
  EXPECT_EQ(dir.Path() + "\\Chat\\Chat.txt", log.GetPath());
  EXPECT_TRUE(log.Write("Hero : hello"));
  // The explicit length of 8 makes the zero byte part of the string; the log writes the text only
  // up to it, hence "cut" in the file.
  EXPECT_TRUE(log.Write(std::string("cut\0here", 8)));
  EXPECT_EQ("Hero : hello\r\ncut\r\n", dir.Read("Chat/Chat.txt"));
  // Chat.txt is left from the first start and Chat001.txt now exists too, so the next start has to
  // pass over both and take 002.
  dir.Write("Chat/Chat001.txt", "old");
  ASSERT_TRUE(log.Start(dir.Path()));
  EXPECT_EQ(dir.Path() + "\\Chat\\Chat002.txt", log.GetPath());
  EXPECT_TRUE(log.Write("second run"));
  EXPECT_EQ("second run\r\n", dir.Read("Chat/Chat002.txt"));
  EXPECT_EQ("old", dir.Read("Chat/Chat001.txt"));
  TempDir blocked;
  blocked.Write("Chat", "a file where the folder should be");
  EXPECT_FALSE(log.Start(blocked.Path()));
  EXPECT_EQ(dir.Path() + "\\Chat\\Chat002.txt", log.GetPath()) << "a failed start keeps the file";
}

class GameModeServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_windowMgr.Reset();
    g_session.m_accountId = kPlayer;
    auto world = std::make_unique<CWorld>();
    world->CreatePlayer();
    world->GetPlayer()->m_aid = kPlayer;
    auto* actor = new CGameActor;
    actor->m_aid = kOther;
    actor->m_pos = {30, 0, 40};
    world->AddActor(actor);
    mode.SetWorld(std::move(world));
    // The local pointer is empty after the move, so the scene takes the world from the mode.
    SetScene(mode.GetWorld(), nullptr);
  }
  void TearDown() override {
    g_windowMgr.Reset();
    g_session.m_accountId = 0;
    g_session.m_inventoryItems.clear();
    g_session.m_isEffectOn = 0;
    // The mode is a fixture member and destroys its world only after TearDown, so the scene has to
    // let go of that world here.
    SetScene(nullptr, nullptr);
  }
  // The ids of the effects an actor holds, in launch order.
  static std::vector<int> Effects(const CGameActor* actor) {
    std::vector<int> ids;
    for (const CEffect* e : actor->m_effectList) ids.push_back(e->GetEffectId());
    return ids;
  }
  static constexpr uint32_t kPlayer = 2000001, kOther = 2000002;

  plat::ScriptedClock clock{5000};
  qeltest::ScopedClock clockGuard{clock};
  CGameMode mode;
};

TEST_F(GameModeServicesTest, ItemUseLaunchesTheItemsEffects) {
  struct Case {
    int32_t item;
    int32_t effect;
    const char* sound;
  };
  // An effect of -1 means none and a null sound means none. Item 522 has just a sound, 12120 has
  // both, and 999 stands for an item with neither.
  const Case cases[] = {{501, 204, nullptr},
                        {12030, 578, nullptr},
                        {14550, 686, nullptr},
                        {522, -1, "_heal_effect.wav"},
                        {12120, 147, "budi_gavav_tafomi_attack.wav"},
                        {12197, 491, "_heal_effect.wav"},
                        {530, 7, nullptr},
                        {999, -1, nullptr}};
  for (const Case& c : cases) {
    const ItemUseEffect use = FindItemUseEffect(c.item);
    EXPECT_EQ(c.effect, use.effect) << c.item;
    EXPECT_STREQ(c.sound ? c.sound : "", use.sound ? use.sound : "") << c.item;
  }
  g_session.m_isEffectOn = 1;
  CGameActor* other = mode.GetWorld()->GetActorByAid(kOther);
  CGameActor* player = mode.GetWorld()->GetPlayer();
  player->m_effectList.clear();  // the player's own placement effect
  mode.ShowItemUseEffect(501, kOther);
  mode.ShowItemUseEffect(12218, kOther);  // two extra effects, nothing stopped
  mode.ShowItemUseEffect(501, kOther);    // the potion's effect replaces its running one
  mode.ShowItemUseEffect(684, 0);         // the player's own use needs its own account id
  mode.ShowItemUseEffect(684, kPlayer);
  mode.ShowItemUseEffect(501, 77);  // not in the world
  // The first 501 adds 204, then 12218 adds 375 and 440. The second 501 takes the running 204 out
  // and appends a new one, so 204 ends up last.
  EXPECT_EQ(Effects(other), (std::vector<int>{375, 440, 204}));
  EXPECT_EQ(Effects(player), (std::vector<int>{261, 220}));
  EXPECT_EQ(1249, ItemUseMessageId(12208));
  EXPECT_EQ(0, ItemUseMessageId(501));
}

TEST_F(GameModeServicesTest, RepeatingSoundsKeepTheirScheduleWhenTheActorLeft) {
  // The fields are the file, the actor's id (0 for no actor), the interval and the next due time.
  // A played sound is rescheduled from the current time: "gone.wav" was due at 4000 and moves to
  // 5000 + 300 = 5300, not to 4300.
  mode.AddLoopingSound({"wind.wav", 0, 1000, 5000});
  mode.AddLoopingSound({"bell.wav", kOther, 700, 5500});
  mode.AddLoopingSound({"gone.wav", 99, 300, 4000});
  mode.PlayLoopingSounds();
  const std::vector<LoopingSound>& sounds = mode.GetLoopingSounds();
  EXPECT_EQ(6000u, sounds[0].nextMs);
  EXPECT_EQ(5500u, sounds[1].nextMs);  // not yet due
  EXPECT_EQ(5300u, sounds[2].nextMs);  // its actor is gone: silent, rescheduled
  // At 5500 the bell is due to the millisecond and moves to 6200; "gone.wav", due at 5300, moves
  // to 5800, and the wind still waits for 6000.
  clock.Advance(500);
  mode.PlayLoopingSounds();
  EXPECT_EQ(6000u, sounds[0].nextMs);
  EXPECT_EQ(6200u, sounds[1].nextMs);
  EXPECT_EQ(5800u, sounds[2].nextMs);
}

TEST_F(GameModeServicesTest, EmblemBalloonsNeedAGuildAndAVisibleActor) {
  UIWindow* slot = nullptr;
  mode.AttachActorBalloon(kOther, 0, &slot, 0, 1);
  EXPECT_EQ(nullptr, slot) << "guild 0 has no emblem";
  mode.AttachActorBalloon(kOther, 0x40, &slot, 5, 1);
  EXPECT_EQ(nullptr, slot) << "a hidden actor shows none to a player who is no admin";
  mode.AttachActorBalloon(kOther, 0, &slot, 5, 1);
  ASSERT_NE(nullptr, slot);
  UIWindow* first = slot;
  // The slot is already filled, so another guild and emblem version change nothing.
  mode.AttachActorBalloon(kOther, 0, &slot, 6, 2);
  EXPECT_EQ(first, slot) << "an actor keeps its first balloon";
  UIWindow* marker = nullptr;
  mode.AttachBattlefieldMarker(kOther, 0x2, &marker);
  EXPECT_EQ(nullptr, marker);
  mode.AttachBattlefieldMarker(kOther, 0, &marker);
  EXPECT_NE(nullptr, marker);
}

TEST_F(GameModeServicesTest, AutoSaveChatStartsTheLogOfAdminsInTheChatFolder) {
  TempDir dir;
  // The command starts the log under a relative path, so the working folder must be the temporary
  // one. Being declared after dir, the guard is destroyed before the folder is.
  ScopedChdir cd(dir.Path());
  dir.Write("Chat/Chat.txt", "older log");
  mode.RunChatCommand(104, nullptr);
  EXPECT_EQ(0, g_session.m_isAutoSaveChat) << "only admins save chats";
  EXPECT_FALSE(GetChatLog().IsStarted());

  ApplyBuiltInConnection();  // our default admin ids hold the player's
  mode.RunChatCommand(104, nullptr);
  EXPECT_EQ(1, g_session.m_isAutoSaveChat);
  EXPECT_EQ("Chat\\Chat001.txt", GetChatLog().GetPath()) << "the first free name";
  // The zone's chat lines go to the log while it is on: the player's own and another's.
  const auto own = testserver::reply::OwnChat("Hero : hi");
  mode.DispatchPacket(own.data(), own.size());
  const auto other = testserver::reply::ActorChat(4321, "Ann : hello");
  mode.DispatchPacket(other.data(), other.size());
  EXPECT_EQ("Hero : hi\r\nAnn : hello\r\n", dir.Read("Chat/Chat001.txt"));
  EXPECT_EQ("older log", dir.Read("Chat/Chat.txt"));
  mode.RunChatCommand(104, nullptr);
  EXPECT_EQ(0, g_session.m_isAutoSaveChat);

  // TearDown resets neither of these, and the next test counts on a player who is no admin.
  ResetClientInfo();
  GetChatLog().Close();
}

TEST_F(GameModeServicesTest, ChatLogNeedsTheAdminFeatureAndSpecialItemItsItem) {
  TempDir dir;
  ASSERT_TRUE(CGameMode::StartChatLog(dir.Path()));
  // Starting the log asks for no admin rights; the check sits in WriteChatLog, so the start
  // succeeds and the text is dropped.
  mode.WriteChatLog("not an admin");
  EXPECT_EQ("", dir.Read("Chat/Chat.txt"));
  GetChatLog().Close();

  EXPECT_FALSE(mode.CanUseSpecialItem());
  EXPECT_FALSE(CGameMode::HasInventoryItem(7621));
  ItemInfo item;
  item.SetItemId(7621);
  item.m_num = 1;
  g_session.m_inventoryItems.push_back(item);
  EXPECT_TRUE(CGameMode::HasInventoryItem(7621));
  EXPECT_TRUE(mode.CanUseSpecialItem());
}

}  // namespace
