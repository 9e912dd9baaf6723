// Actor names: the caches, the throttled requests the server reads, the answers, colours and name windows.
#include "RequestFixture.h"
#include "app/ClientInfo.h"
#include "game/ChatCommand.h"
#include "platform/Settings.h"
#include "ui/UINameBalloon.h"
#include "world/GameActor.h"
#include "world/GroundItem.h"
#include "world/LocalPlayer.h"
#include "world/Pc.h"
#include "world/World.h"

#include <memory>

namespace {

constexpr uint32_t kMonster = 110001, kNpc = 110002, kPlayer = 2000077, kGuildMember = 150123;

class NamesTest : public RequestTest {
 protected:
  void SetUp() override {
    RequestTest::SetUp();
    ResetClientInfo();
    ApplyBuiltInConnection();  // the built-in admin ids 2000001 and 2000002
    clock.Advance(100000);
    auto world = std::make_unique<CWorld>();
    world->CreatePlayer();
    world->GetPlayer()->m_aid = g_session.m_accountId;
    monster = AddActor(world.get(), kMonster, 1002, false);
    npc = AddActor(world.get(), kNpc, 100, false);
    player = AddActor(world.get(), kPlayer, 4001, true);
    mode.SetWorld(std::move(world));
  }
  void TearDown() override {
    ResetClientInfo();
    RequestTest::TearDown();
  }
  static CGameActor* AddActor(CWorld* world, uint32_t aid, int job, bool pc) {
    CGameActor* actor = pc ? new CPc() : new CGameActor();
    actor->m_aid = aid;
    actor->SetJob(job);
    world->AddActor(actor);
    return actor;
  }
  // Hands the packet the server's encoder made to the mode's dispatcher.
  void Answer(const std::vector<uint8_t>& bytes) { mode.DispatchPacket(bytes.data(), bytes.size()); }
  // The name requests sent since the last call, as the server decodes them.
  std::vector<Fields> NameRequests() {
    std::vector<Fields> out;
    for (const auto& p : Drain()) {
      Fields f = testserver::DecodeZoneRequest(p);
      f["id"] = std::to_string(p.id);
      out.push_back(f);
    }
    return out;
  }

  CGameActor *monster = nullptr, *npc = nullptr, *player = nullptr;
};

TEST_F(NamesTest, AccountNamesAreAskedOnceAndTheAnswerFillsTheCache) {
  EXPECT_EQ(mode.LookupName(kPlayer).name, "");
  const auto sent = Drain();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(testserver::DecodeZoneRequest(sent[0]),
            (Fields{{"filler", "ok"}, {"aid", std::to_string(kPlayer)}}));
  server.Names().SetActor(kPlayer, {"Alice"});
  const auto answer = testserver::AnswerNameRequest(sent[0], server.Names());
  ASSERT_TRUE(answer.has_value());

  // The empty entry answers later lookups without asking again, also after the throttle time.
  clock.Advance(5000);
  mode.LookupName(kPlayer);
  EXPECT_TRUE(NameRequests().empty());
  // Nothing for account id 0.
  EXPECT_EQ(mode.LookupName(0).name, "");
  EXPECT_TRUE(NameRequests().empty());

  Answer(*answer);
  EXPECT_EQ(mode.LookupName(kPlayer).name, "Alice");
  // A 24-byte name without its terminator stays 24 bytes long.
  Answer(testserver::reply::ActorName(kMonster, std::string(30, 'x')));
  EXPECT_EQ(mode.LookupName(kMonster).name, std::string(24, 'x'));

  // A direct request empties a cached name until the answer; within 2500 ms it sends nothing more.
  mode.RequestName(kPlayer);
  EXPECT_EQ(mode.LookupName(kPlayer).name, "");
  clock.Advance(2499);
  mode.RequestName(kPlayer);
  EXPECT_EQ(NameRequests().size(), 1u);
  clock.Advance(1);
  mode.RequestName(kPlayer);
  EXPECT_EQ(NameRequests().size(), 1u);

  // The full answer fills all four texts and lets the next request go at once.
  Answer(testserver::reply::ActorNameFull(kPlayer, {"Alice", "Crew", "Guild", "Chief"}));
  const ActorNameRecord& full = mode.LookupName(kPlayer);
  EXPECT_EQ(std::vector<std::string>({full.name, full.second, full.third, full.fourth}),
            (std::vector<std::string>{"Alice", "Crew", "Guild", "Chief"}));
  mode.RequestName(kPlayer);
  EXPECT_EQ(NameRequests().size(), 1u);

  // A vanish forgets the name, so the actor's next nameplate asks again.
  Answer(testserver::reply::ActorName(kPlayer, "Alice"));
  Answer(Wire().U16(0x0080).U32(kPlayer).U8(0).Bytes());
  mode.LookupName(kPlayer);
  EXPECT_EQ(NameRequests().size(), 1u);
}

TEST_F(NamesTest, CharacterNamesAreThrottledAndReleaseWaitingGuildNotices) {
  for (int step : {0, 1000, 1499}) {
    clock.Advance(step);
    EXPECT_EQ(mode.LookupNameThrottled(kGuildMember).name, "");
  }
  auto sent = NameRequests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (Fields{{"id", "162"}, {"filler", "ok"}, {"gid", std::to_string(kGuildMember)}}));
  clock.Advance(1);
  mode.LookupNameThrottled(kGuildMember);
  EXPECT_EQ(NameRequests().size(), 1u);
  mode.LookupNameThrottled(0);
  EXPECT_TRUE(NameRequests().empty());

  // The log-in notice waits for the name, shows once, then is dropped.
  g_session.m_isShowLogInOut = 1;
  mode.QueueGuildNotice(kGuildMember, 1);
  notices.clear();
  Answer(testserver::reply::CharName(kGuildMember, "Bob"));
  EXPECT_EQ(mode.LookupNameThrottled(kGuildMember).name, "Bob");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("Bob"), std::string::npos);
  Answer(testserver::reply::CharName(kGuildMember, "Bob"));
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_TRUE(NameRequests().empty());
  g_session.m_isShowLogInOut = 0;
}

TEST_F(NamesTest, NameplateColoursTellTheKindOfActor) {
  plat::Settings().SetString(kBuiltInSettingsKey, "StaffIds", "2000300");
  struct Case {
    const char* what;
    int service;
    uint32_t aid;
    int job;
    bool hover;
    uint32_t text, outline;
  } cases[] = {
      {"monster", 0, kMonster, 1002, false, 0x00C3C3FF, 0},
      {"npc", 0, kNpc, 100, false, 0x00F7B895, 0},
      {"player", 0, kPlayer, 4001, false, 0x00FFFFFF, 0},
      {"admin", 0, 2000001, 4001, false, 0x0000FFFF, 0},
      {"staff", 12, 2000300, 4001, false, 0x000000FF, 0x00646464},
      {"staff under the cursor", 12, 2000300, 4001, true, 0x00FFFFFF, 0},
      {"staff on another service", 0, 2000300, 4001, false, 0x00FFFFFF, 0},
  };
  for (const Case& c : cases) {
    ResetClientInfo();
    ApplyBuiltInConnection();
    g_serviceType = c.service;
    const auto colors = mode.NameColors(c.aid, c.job, c.hover);
    EXPECT_EQ(colors.first, c.text) << c.what;
    EXPECT_EQ(colors.second, c.outline) << c.what;
  }
  g_serviceType = 0;
  // The marked-id packet adds and removes the fixed colour; a request for the name drops it too.
  Answer(testserver::reply::MarkedId(kMonster, 1));
  Answer(testserver::reply::MarkedId(kMonster, 1));
  EXPECT_EQ(mode.m_markedIds.size(), 1u);
  EXPECT_TRUE(mode.m_markedIds.contains(kMonster));
  EXPECT_EQ(mode.NameColors(kMonster, 1002, false).first, 0x006A6DEEu);
  Answer(testserver::reply::MarkedId(kMonster, 0));
  EXPECT_EQ(mode.NameColors(kMonster, 1002, false).first, 0x00C3C3FFu);
  Answer(testserver::reply::MarkedId(kNpc, 7));
  mode.RequestName(kNpc);
  EXPECT_TRUE(mode.m_markedIds.empty());
}

TEST_F(NamesTest, NameWindowsSitByTheStyleAndStayOnScreen) {
  const int W = g_windowWidth, H = g_windowHeight;
  struct Case {
    const char* what;
    CGameActor* actor;
    int style;
    int sx, sy;
    bool above;  // above its object, else below
  } cases[] = {
      {"monster, style 0", monster, 0, 300, 200, false},   {"monster, style 1", monster, 1, 300, 200, false},
      {"monster, style 2", monster, 2, 300, 200, false},   {"monster, style 3", monster, 3, 300, 200, false},
      {"player, style 0", player, 0, 300, 200, false},     {"player, style 1", player, 1, 300, 200, true},
      {"player, left edge", player, 2, 0, 200, true},      {"player, right edge", player, 3, W, 200, true},
      {"monster, bottom edge", monster, 0, 300, H, false}, {"player, top edge", player, 1, 300, 0, true},
  };
  for (const Case& c : cases) {
    mode.m_nameplateStyle = c.style;
    c.actor->m_screenX = c.sx;
    c.actor->m_screenY = c.sy;
    mode.SelectActor(c.actor->m_aid);
    UINameBalloon* window = mode.m_primaryNameWnd;
    ASSERT_NE(window, nullptr) << c.what;
    const int x = window->GetX(), y = window->GetY(), w = window->GetWidth(), h = window->GetHeight();
    EXPECT_GE(x, -3) << c.what;
    EXPECT_GE(y, -3) << c.what;
    EXPECT_LE(x + w, W + 3) << c.what;
    EXPECT_LE(y + h, H + 3) << c.what;
    if (c.sy > 0 && c.sy < H) {
      if (c.above) {
        EXPECT_LT(y, c.sy) << c.what;
      } else {
        EXPECT_EQ(y, c.sy + 20 * H / 480) << c.what;
      }
    }
    if (c.sx > w && c.sx < W - w && c.style < 2) {
      EXPECT_EQ(x, c.sx - w / 2) << c.what;
    }
    // The style picks the class: vertical columns for the side styles of players.
    const bool vertical = dynamic_cast<UIVerticalNameBalloon*>(window) != nullptr;
    EXPECT_EQ(vertical, c.style >= 2) << c.what;
    // A new style takes effect with the next window.
    mode.UpdateNameWindows();
    mode.UpdateNameWindows();
    EXPECT_EQ(mode.m_primaryNameWnd, nullptr) << c.what;
  }
}

TEST_F(NamesTest, SelectingShowsNamesOfActorsItemsAndThePlayerButNotPortals) {
  Answer(testserver::reply::ActorName(kMonster, "Blob"));
  mode.SelectActor(kMonster);
  ASSERT_NE(mode.m_primaryNameWnd, nullptr);
  EXPECT_EQ(mode.m_primaryNameWnd->GetLines(), std::vector<std::string>{"Blob"});
  EXPECT_EQ(mode.m_primaryNameWnd->m_textColor, 0x00C3C3FFu);

  // A window refreshed every frame stays; one frame without a refresh removes it.
  for (int frame = 0; frame < 3; ++frame) {
    mode.UpdateNameWindows();
    mode.SelectActor(kMonster);
  }
  mode.UpdateNameWindows();
  EXPECT_NE(mode.m_primaryNameWnd, nullptr);
  mode.UpdateNameWindows();
  EXPECT_EQ(mode.m_primaryNameWnd, nullptr);

  // A ground item shows its label in the item colour.
  auto* item = new CGroundItem();
  item->m_itemAid = 900;
  std::snprintf(item->m_label, sizeof item->m_label, "%s", "Sunberry : 3");
  mode.GetWorld()->AddGroundItem(item);
  mode.SelectActor(900);
  ASSERT_NE(mode.m_primaryNameWnd, nullptr);
  EXPECT_EQ(mode.m_primaryNameWnd->GetLines(), std::vector<std::string>{"Sunberry : 3"});
  EXPECT_EQ(mode.m_primaryNameWnd->m_textColor, 0x0095EFFFu);
  mode.UpdateNameWindows();
  mode.UpdateNameWindows();

  // The player's own name comes through the cache like everyone else's.
  Answer(testserver::reply::ActorName(g_session.m_accountId, "Hero"));
  mode.SelectActor(g_session.m_accountId);
  ASSERT_NE(mode.m_primaryNameWnd, nullptr);
  EXPECT_EQ(mode.m_primaryNameWnd->GetLines(), std::vector<std::string>{"Hero"});
  mode.UpdateNameWindows();
  mode.UpdateNameWindows();

  // A warp portal gets no nameplate; an unknown id changes nothing.
  npc->SetJob(45);
  mode.SelectActor(kNpc);
  mode.SelectActor(424242);
  EXPECT_EQ(mode.m_primaryNameWnd, nullptr);
  Drain();
}

TEST_F(NamesTest, TheCopyNameCommandTurnsTheAdminsPickUpOfAPlayersNameOnAndOff) {
  InitChatCommandTable();
  g_session.m_accountId = 2000001;  // in the built-in admin list
  constexpr uint32_t kOther = 2000078;
  AddActor(mode.GetWorld(), kOther, 4001, true);
  Answer(testserver::reply::ActorName(kPlayer, "Carol"));
  Answer(testserver::reply::ActorName(kMonster, "Blob"));
  Answer(testserver::reply::ActorName(kOther, "Dana"));
  auto type = [&](const char* line) {
    mode.SendMsg(MM_RUN_CHAT_COMMAND, -1, reinterpret_cast<intptr_t>(line), 0);
  };
  mode.SelectActor(kPlayer);
  EXPECT_TRUE(g_windowMgr.GetWhisperTargets().empty());
  type("/cn");
  mode.SelectActor(kMonster);
  mode.SelectActor(kPlayer);
  EXPECT_EQ(g_windowMgr.GetWhisperTargets(), std::vector<std::string>{"Carol"});
  type("/cn");
  mode.SelectActor(kOther);
  EXPECT_EQ(g_windowMgr.GetWhisperTargets(), std::vector<std::string>{"Carol"}) << "off again";
}

TEST_F(NamesTest, TheProhibitionListAsksForMissingAccountNamesEverySecond) {
  g_session.m_pendingAccountNameRequests = {{kPlayer, 0}};
  g_session.m_prohibitionRecords.assign(1, {});
  g_session.m_prohibitionRecords[0].m_actorId = kPlayer;
  g_session.m_accountNames.clear();
  const uint32_t start = plat::TimeMs();
  g_session.m_pendingAccountNameRequests[0].second = start;
  clock.Advance(1000);
  mode.UpdateProhibitNames();
  EXPECT_TRUE(Drain().empty());
  clock.Advance(1);
  mode.UpdateProhibitNames();
  mode.UpdateProhibitNames();
  const auto sent = Drain();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, 0x01df);
  EXPECT_EQ(sent[0].U32(2), kPlayer);

  // The answer names the record.
  Answer(Wire().U16(0x01e0).U32(kPlayer).Text("carol_acc", 24).Bytes());
  mode.UpdateProhibitNames();
  EXPECT_STREQ(g_session.m_prohibitionRecords[0].m_accountName, "carol_acc");
  EXPECT_TRUE(g_session.m_pendingAccountNameRequests.empty());
  g_session.m_prohibitionRecords.clear();
  g_session.m_accountNames.clear();
}

}  // namespace
