// The companion, quest, feeding, pet-talk and server-window packets through the packet loop: what each does
// to the session, and how they treat values and counts beyond their packets.
#include "ZoneCompanions.h"
#include "ZoneItems.h"
#include "ZonePacketFixture.h"
#include "app/Services.h"
#include "game/packets/PetTalkNumber.h"
#include "gfx/ImageWriters.h"
#include "platform/CodePage.h"
#include "session/SessionServices.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIFrameWnd.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UICompanionInfoWnd.h"
#include "ui/windows/general/UIMonsterInfoWnd.h"
#include "ui/windows/items/UIQuestWnd.h"
#include "ui/windows/social/UIBookWnd.h"

#include <ctime>
#include <functional>

namespace {

using namespace zonetest;
namespace reply = testserver::reply;
using testserver::QuestEntry;

class CompanionPacketsTest : public ZonePacketTest {
 protected:
  void SetUp() override {
    ZonePacketTest::SetUp();
    g_session.m_quests.clear();
    g_session.m_homunHungerWarned = 0;
    g_session.m_equipViewSwitch = 0;
  }
  void TearDown() override {
    g_sessionServices = SessionServices();
    g_session.m_homunMotionRequest = 0;
    g_session.m_quests.clear();
    g_session.m_equipViewSwitch = 0;
    ZonePacketTest::TearDown();
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const auto& l : chat->lines) out.push_back(l.text);
    chat->lines.clear();
    return out;
  }
  static const QuestInfo* Quest(int32_t id) {
    for (const QuestInfo& q : g_session.m_quests)
      if (q.m_questId == id) return &q;
    return nullptr;
  }
};

TEST_F(CompanionPacketsTest, EverySamplePacketReachesTheSession) {
  struct Case {
    std::vector<uint8_t> packet;
    std::function<void()> check;
  };
  const auto quests = testserver::SampleQuests();
  const Case cases[] = {
      {reply::QuestList(quests),
       [] {
         ASSERT_EQ(g_session.m_quests.size(), 2u);
         EXPECT_EQ(g_session.m_quests.front().m_questId, testserver::kSampleQuestA);
         EXPECT_EQ(g_session.m_quests.back().m_isActive, 0);
       }},
      {reply::QuestDetails(quests),
       [] {
         const QuestInfo* q = Quest(testserver::kSampleQuestA);
         ASSERT_TRUE(q);
         EXPECT_EQ(q->m_huntCount, 2);
         EXPECT_EQ(q->m_huntIds[1], 1004);
         EXPECT_STREQ(q->m_huntNames[0], "Meadow Blob");
         EXPECT_GE(q->m_year, 2029);
       }},
      {reply::QuestHuntCounts(testserver::kSampleQuestA, 1004, 6),
       [] { EXPECT_EQ(Quest(testserver::kSampleQuestA)->m_huntCounts[1], 6); }},
      {reply::QuestActive(testserver::kSampleQuestB, 1),
       [] { EXPECT_EQ(Quest(testserver::kSampleQuestB)->m_isActive, 1); }},
      {reply::QuestRemove(testserver::kSampleQuestA), [] { EXPECT_FALSE(Quest(testserver::kSampleQuestA)); }},
      {reply::PetInfo("Pip%s", 5, 60, 300, 0, 1002),
       [] {
         EXPECT_STREQ(g_session.m_petName, "Pip%s");
         EXPECT_EQ(g_session.m_petLevel, 5);
         EXPECT_EQ(g_session.m_petHunger, 60);
         EXPECT_EQ(g_session.m_petIntimacy, 300);
         EXPECT_EQ(g_session.m_petJob, 1002);
       }},
      {reply::PetChange(0, testserver::kSamplePet, 0),
       [] { EXPECT_EQ(g_session.m_petId, static_cast<int32_t>(testserver::kSamplePet)); }},
      {reply::PetChange(2, testserver::kSamplePet, 40),
       [] {
         EXPECT_EQ(g_session.m_petHunger, 40);
         EXPECT_EQ(g_session.m_petPrevHunger, 60);
       }},
      // Values beyond the usual ranges are kept: the windows name them as unknown.
      {reply::PetChange(1, testserver::kSamplePet, 5000), [] { EXPECT_EQ(g_session.m_petIntimacy, 5000); }},
      {reply::PetChange(2, testserver::kSamplePet, 101), [] { EXPECT_EQ(g_session.m_petHunger, 101); }},
      {reply::HomunStatus(5, 130), [] { EXPECT_EQ(g_session.m_homunHp, 130); }},
      {reply::HomunStatus(7, 44), [] { EXPECT_EQ(g_session.m_homunSp, 44); }},
      {reply::HomunStatus(1, 900), [] { EXPECT_EQ(g_session.m_homunExp, 900); }},
      {reply::MercStatus(5, 1), [] { EXPECT_EQ(g_session.m_mercHp, 0); }},  // no mercenary yet: ignored
      {reply::MercInfo(testserver::SampleMerc()),
       [] {
         EXPECT_EQ(g_session.m_hasMercenary, 1);
         EXPECT_EQ(g_session.m_mercId, static_cast<int32_t>(testserver::kSampleMerc));
         EXPECT_STREQ(g_session.m_mercName, "Tallis");
         EXPECT_EQ(g_session.m_mercLevel, 12);
         EXPECT_EQ(g_session.m_mercMaxHp, 420);
         EXPECT_EQ(g_session.m_mercValues[1], 120);
         EXPECT_EQ(g_session.m_mercValues[3], 37);
         EXPECT_EQ(g_session.m_mercCombat[7], 17);
       }},
      {reply::MercStatus(5, 280), [] { EXPECT_EQ(g_session.m_mercHp, 280); }},
      {reply::MercStatus(53, 1500), [] { EXPECT_EQ(g_session.m_mercCombat[7], 1500); }},
      {reply::MercStatus(189, 38), [] { EXPECT_EQ(g_session.m_mercValues[3], 38); }},
      {reply::MercStatus(190, 121), [] { EXPECT_EQ(g_session.m_mercValues[1], 121); }},
      {reply::FeedResult(0x022f, 1, 537), [] { EXPECT_EQ(g_session.m_homunMotionRequest, 29); }},
      {reply::EquipOpenSetting2(2), [] { EXPECT_EQ(g_session.m_equipViewSwitch, 2); }},
      {reply::EquipOpenSetting(0), [] { EXPECT_EQ(g_session.m_equipViewSwitch, 0); }},
  };
  g_session.m_mercHp = 0;
  g_session.m_hasMercenary = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "packet 0x" << std::hex << (c.packet[0] | c.packet[1] << 8));
    Play(c.packet);
    c.check();
  }
  // The equipment switch prints which way it went.
  const auto lines = Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "m1359");
  EXPECT_EQ(lines.back(), "m1358");
}

TEST_F(CompanionPacketsTest, TheQuestLogKeepsToItsRules) {
  QuestEntry a;
  a.id = 1, a.end = 0, a.monsters = {{1002, 1, "A"}, {1002, 2, "B"}};
  Play(reply::QuestList({a}));
  // Details for a quest not in the list change nothing; end time 0 keeps no clock.
  QuestEntry other = a;
  other.id = 2;
  Play(reply::QuestDetails({other, a}));
  ASSERT_EQ(g_session.m_quests.size(), 1u);
  EXPECT_EQ(Quest(1)->m_hour, 0);
  EXPECT_EQ(Quest(1)->m_minute, 0);
  // A hunt count for a monster in two slots sets the first only.
  Play(reply::QuestHuntCounts(1, 1002, 9));
  EXPECT_EQ(Quest(1)->m_huntCounts[0], 9);
  EXPECT_EQ(Quest(1)->m_huntCounts[1], 2);
  // Adding a known quest changes nothing.
  QuestEntry again = a;
  again.active = 0;
  Play(reply::QuestAdd(again));
  EXPECT_EQ(Quest(1)->m_isActive, 1);
  // A monster count beyond three keeps three; the low byte is the stored count.
  QuestEntry many;
  many.id = 3, many.monsterCount = 200, many.monsters = {{1, 1, "X"}, {2, 2, "Y"}, {3, 3, "Z"}};
  Play(reply::QuestAdd(many));
  ASSERT_TRUE(Quest(3));
  EXPECT_EQ(Quest(3)->m_huntCount, 200);
  EXPECT_EQ(Quest(3)->m_huntIds[2], 3);
  // A negative count keeps no monster.
  many.id = 4;
  auto negative = reply::QuestAdd(many);
  negative[15] = 0xfb, negative[16] = 0xff;  // -5
  Play(negative);
  EXPECT_EQ(Quest(4)->m_huntIds[0], 0);
  // A list whose length leaves a part entry keeps the whole entries only; an empty list empties the log.
  std::vector<uint8_t> odd = reply::QuestList({a, many});
  odd.resize(odd.size() - 2);
  odd[2] = static_cast<uint8_t>(odd.size());
  Play(odd);
  ASSERT_EQ(g_session.m_quests.size(), 1u);
  Play(reply::QuestList({}));
  EXPECT_TRUE(g_session.m_quests.empty());
}

// The quest details window draws the deadline the quest packets gave, in local time: once opened from the
// list, and again when a refresh of the quest brings a new one.
TEST_F(CompanionPacketsTest, TheQuestDetailsDrawTheDeadlineOfTheQuestPackets) {
  ConnectWindowRefreshes();  // the session's refreshes reach the open windows, as the shell connects them
  m_dir.Write("data/texture/유저인터페이스/basic_interface/quest_window.bmp",
              imgtest::Bmp24(350, 375, std::vector<uint32_t>(350 * 375, 0xD0D8C0)));
  // Deadlines whose minute is not 0 in any time zone (the zones lie whole quarter hours apart).
  const uint32_t first = 1700000000, later = first + 40 * 86400 + 7 * 3600 + 3 * 60;
  const auto shown = [](uint32_t end) {
    const std::time_t t = end;
    std::tm local{};
    localtime_r(&t, &local);
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d %2d:%2d", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min);
    return std::string(text);
  };
  // Whether the time strip of the window shows exactly the text, drawn as the window draws it.
  const auto draws = [](UIWindow* w, const std::string& text) {
    UIWindow expected;
    expected.Create(w->GetWidth(), w->GetHeight());
    expected.DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\quest_window.bmp")),
                        false);
    expected.DrawText(265, 345, text.c_str(), 0, 0, 12, 0x969696);
    expected.DrawText(264, 344, text.c_str(), 0, 0, 12, 0);
    w->Invalidate();
    w->DoDraw(1);
    for (int y = 340; y < 362; ++y)
      for (int x = 255; x < w->GetWidth(); ++x)
        if (w->GetPixelRef(x, y) != expected.GetPixelRef(x, y)) return false;
    return true;
  };
  QuestEntry quest;
  quest.id = 7, quest.end = first, quest.monsters = {{1002, 3, "Sprig"}};
  Play(reply::QuestList({quest}));
  Play(reply::QuestDetails({quest}));
  auto* list = dynamic_cast<UIQuestWnd*>(g_windowMgr.MakeWindow(WID_QUEST));
  ASSERT_NE(list, nullptr);
  list->OnLBtnDown(150, 25);
  list->SendMsg(nullptr, UM_COMMAND, UIQuestWnd::kView, 0, 0, 0);
  UIWindow* details = g_windowMgr.GetWindow(WID_QUEST_INFO);
  ASSERT_NE(details, nullptr);
  EXPECT_TRUE(draws(details, shown(first))) << shown(first);
  // New details refresh no window; the next hunt count does, and brings the new deadline with it.
  quest.end = later;
  Play(reply::QuestDetails({quest}));
  EXPECT_TRUE(draws(details, shown(first)));
  Play(reply::QuestHuntCounts(7, 1002, 4));
  EXPECT_TRUE(draws(details, shown(later))) << shown(later);
  // A quest without a deadline draws no time.
  QuestEntry open;
  open.id = 8;
  Play(reply::QuestAdd(open));
  details->SendMsg(nullptr, UIQuestWnd::kSetQuest, 8, 0, 0, 0);
  EXPECT_TRUE(draws(details, ""));
  g_windowMgr.DeleteWindow(WID_QUEST_INFO);
  g_windowMgr.DeleteWindow(WID_QUEST);
}

TEST_F(CompanionPacketsTest, CompanionValuesAreStoredAsSentAndTheHungerWarnsOnce) {
  // Values outside the usual ranges are kept as they came: the windows call them unknown.
  Play(reply::PetInfo("Pip", 1, 500, -20, 0, 1002));
  EXPECT_EQ(g_session.m_petHunger, 500);
  EXPECT_EQ(g_session.m_petIntimacy, -20);
  // An egg's information (level from 10000 on) leaves the pet alone but for its class.
  Play(reply::PetInfo("Egg", 10005, 10, 10, 0, 1031));
  EXPECT_STREQ(g_session.m_petName, "Pip");
  EXPECT_EQ(g_session.m_petLevel, 1);
  EXPECT_EQ(g_session.m_petJob, 1031);
  g_windowMgr.DeleteWindow(WID_ITEM_COLLECTION);
  // The homunculus warns of hunger 5 once, however often it hears it.
  auto homun = reply::HomunInfo("Bup", 120, 150, 1, 600);
  homun[29] = 5, homun[30] = 0;
  Play(homun);
  Play(homun);
  EXPECT_EQ(Lines(), std::vector<std::string>{"m1018"});
  EXPECT_EQ(g_session.m_homunHunger, 5);
  // Negative HP from the server shows as none.
  homun[51] = 0xff, homun[52] = 0xff;
  Play(homun);
  EXPECT_EQ(g_session.m_homunHp, 0);
  // Kind 2 on an ordinary account changes the hunger without a line.
  Play(reply::HomunChange(2, 1, 77));
  EXPECT_EQ(g_session.m_homunHunger, 77);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(CompanionPacketsTest, ANewPetNameReachesTheOpenPetWindowsNameBox) {
  Play(reply::PetInfo("Pip", 5, 60, 300, 0, 1002));
  auto* pet = dynamic_cast<UIPetInfoWnd*>(g_windowMgr.MakeWindow(WID_PET_INFO));
  ASSERT_NE(pet, nullptr);
  ASSERT_NE(pet->GetNameEdit(), nullptr);
  EXPECT_STREQ(pet->GetNameEdit()->GetText(), "Pip");
  Play(reply::PetInfo("Bramble", 6, 60, 300, 0, 1002));
  EXPECT_STREQ(pet->GetNameEdit()->GetText(), "Bramble");
  g_windowMgr.DeleteWindow(WID_PET_INFO);
}

TEST_F(CompanionPacketsTest, AFailedFeedingNamesTheFoodAndABookOutsideTheFolderIsNeverOpened) {
  Play(reply::FeedResult(0x01a3, 0, 537));
  auto lines = chat->lines;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().color, 0x1e1ef5);
  chat->lines.clear();
  // A book whose file is missing prints the line and opens nothing.
  Play(reply::BookOpen(4242, 1));
  EXPECT_EQ(Lines(), std::vector<std::string>{plat::Cp949("책이 없습니다")});
  EXPECT_FALSE(g_windowMgr.FindWindow(WID_BOOK));
  // Names with path characters never leave the book folder.
  for (const char* name : {"..\\data\\clientinfo", "../x", "a/b", "c:x"})
    EXPECT_EQ(UIBookWnd::BookFileName(name), "") << name;
  EXPECT_EQ(UIBookWnd::BookFileName("12"), "book\\12.txt");
}

TEST_F(CompanionPacketsTest, MonsterInfoOpensItsWindowButForTheClassesWithoutInformation) {
  auto monsterWindows = [] {
    std::vector<UIMonsterInfoWnd*> out;
    for (UIWindow* w : g_windowMgr.GetWindows())
      if (auto* info = dynamic_cast<UIMonsterInfoWnd*>(w)) out.push_back(info);
    return out;
  };
  auto info = testserver::SampleMonsterInfo();
  info.job = 1286;
  Play(reply::MonsterInfo(info));
  EXPECT_TRUE(monsterWindows().empty());
  // Every other report opens a window of its own with its copy.
  info = testserver::SampleMonsterInfo();
  Play(reply::MonsterInfo(info));
  info.job = 1002, info.hp = 70000;
  Play(reply::MonsterInfo(info));
  const auto shown = monsterWindows();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->GetHp(), 55);
  EXPECT_EQ(shown[1]->GetMonsterClass(), 1002);
  EXPECT_EQ(shown[1]->GetHp(), 70000);
  EXPECT_EQ(shown[1]->GetElement(), 21);
  // Reports without end keep a few windows open, the newest among them; the one furthest back makes room.
  for (int16_t level = 10; level < 30; ++level) {
    info.level = level;
    Play(reply::MonsterInfo(info));
  }
  const auto many = monsterWindows();
  ASSERT_EQ(many.size(), 8u);
  EXPECT_EQ(many.front()->GetLevel(), 22);
  EXPECT_EQ(many.back()->GetLevel(), 29);
  for (UIMonsterInfoWnd* w : many) g_windowMgr.PostDelete(w);
  g_windowMgr.ProcessInput();
  // A typed confirmation and a proposal ask their windows; the proposal's ids wait for the answer.
  Play(reply::TypedConfirm(10));
  EXPECT_TRUE(g_windowMgr.FindWindow(WID_TYPED_CONFIRM));
  Play(reply::MarriageProposal(11, 22, "Corwen"));
  EXPECT_TRUE(g_windowMgr.FindWindow(WID_PROPOSAL_ACCEPT));
  g_windowMgr.DeleteWindow(WID_TYPED_CONFIRM);
  g_windowMgr.DeleteWindow(WID_PROPOSAL_ACCEPT);
}

TEST_F(CompanionPacketsTest, AnAccessoryIsKeptForThePetInTheWorldAndTakingItOffShowsItsOwnLook) {
  EnterMonster(testserver::kSamplePet, 1011);
  Play(reply::PetChange(0, testserver::kSamplePet, 0));
  CGameActor* pet = Actor(testserver::kSamplePet);
  ASSERT_TRUE(pet);
  auto act = [pet] { return std::string(pet->GetActName() ? pet->GetActName() : ""); };
  const std::string own = act();
  // The fixture has no sprite files: what is checked is the record and the look that comes back.
  Play(reply::PetChange(3, testserver::kSamplePet, 10013));
  EXPECT_EQ(g_session.m_petAccessory, 10013);
  Play(reply::PetChange(3, testserver::kSamplePet, 0));
  EXPECT_EQ(g_session.m_petAccessory, 0);
  EXPECT_EQ(act(), own);
  // Without the actor in the world the change is not stored.
  Play(reply::PetChange(3, testserver::kSamplePet + 1, 10013));
  EXPECT_EQ(g_session.m_petAccessory, 0);
  // The starving notice gives the actor its starved look; another id touches nothing.
  EXPECT_EQ(pet->m_hungerLook, 0);
  Play(reply::PetChange(5, testserver::kSamplePet + 1, 0));
  EXPECT_EQ(pet->m_hungerLook, 0);
  Play(reply::PetChange(5, testserver::kSamplePet, 0));
  EXPECT_EQ(pet->m_hungerLook, 100);
}

TEST_F(CompanionPacketsTest, APerformingPetPlaysItsActionAndAsksForThatPerformancesLine) {
  EnterMonster(testserver::kSamplePet, 1011);
  CGameActor* pet = Actor(testserver::kSamplePet);
  ASSERT_TRUE(pet);
  pet->m_kindValue = 100;
  g_session.m_petId = static_cast<int32_t>(testserver::kSamplePet);
  g_session.m_petIntimacy = 1000;
  g_session.m_petHunger = 50;  // hunger grade 2
  requests.clear();
  Play(reply::PetChange(4, testserver::kSamplePet, 3));
  EXPECT_EQ(pet->m_baseAction, 56);
  std::vector<int32_t> talks;
  for (const auto& r : requests)
    if ((r[0] | r[1] << 8) == 0x01a9) talks.push_back(r[2] | r[3] << 8 | r[4] << 16 | r[5] << 24);
  ASSERT_EQ(talks.size(), 1u);
  // What the talk-number reader makes of it: pet 1011, the third performance (event 9), hunger grade 2.
  const PetTalkNumber t = PetTalkNumber::Decode(talks[0]);
  EXPECT_EQ(t.job, 1011);
  EXPECT_EQ(t.event, 9);
  EXPECT_EQ(t.hunger, 2);
  g_session.m_petId = 0;
}

// A look change may give an actor any class, and a pet change make it the pet: it talks in the numbers of the
// nearest class the pet's own record could carry.
TEST_F(CompanionPacketsTest, APetOfAnyClassTalksInTheNumbersOfARecordsClass) {
  testserver::ZoneActor a;
  a.aid = testserver::kSamplePet, a.job = 1011, a.head = 100;  // head 100: a pet
  a.x = kCellX + 2, a.y = kCellY;
  Play(reply::ActorStandEntry(a));
  ASSERT_TRUE(Actor(testserver::kSamplePet));
  g_session.m_petHunger = 50, g_session.m_petIntimacy = 1000;  // close enough for every talk
  // The talk requests of a level up and of a performance, the pet being of the class.
  auto talks = [&](uint32_t job) {
    Play(reply::ActorLookChange2(testserver::kSamplePet, 0, job));
    Play(reply::PetChange(0, testserver::kSamplePet, 0));
    requests.clear();
    Play(reply::StatusValue(11, 20));
    Play(reply::PetChange(4, testserver::kSamplePet, 3));
    std::vector<int32_t> numbers;
    for (const auto& r : requests)
      if ((r[0] | r[1] << 8) == 0x01a9) numbers.push_back(r[2] | r[3] << 8 | r[4] << 16 | r[5] << 24);
    return numbers;
  };
  const std::vector<int32_t> highest = talks(INT16_MAX),
                             lowest = talks(static_cast<uint32_t>(int32_t{INT16_MIN}));
  EXPECT_EQ(highest.size(), 3u) << "the level up's line and emotion, the performance's line";
  EXPECT_NE(highest, lowest);
  EXPECT_EQ(talks(INT32_MAX), highest);
  EXPECT_EQ(talks(0x40000000), highest);
  EXPECT_EQ(talks(static_cast<uint32_t>(INT32_MIN)), lowest);
  g_session.m_petId = 0;
}

TEST_F(CompanionPacketsTest, TalkNumbersDecodeIntoPetClassHungerWordAndEvent) {
  struct Case {
    int32_t number;
    bool emotion, addressed;
    int32_t job, hunger, event;
  } cases[] = {
      {49999, true, false, 0, 0, 0},         {-5, true, false, 0, 0, 0},
      {50000, false, false, 1000, 0, 0},     {51234, false, false, 1012, 4, 3},
      {51102, false, false, 1011, 2, 0},     {89999, false, false, 1399, 9, 9},
      {90000, false, true, 1000, 0, 0},      {91123, false, true, 1011, 3, 2},
      {2147483647, false, true, 1936, 7, 4},
  };
  for (const Case& c : cases) {
    const PetTalkNumber t = PetTalkNumber::Decode(c.number);
    EXPECT_EQ(t.isEmotion, c.emotion) << c.number;
    if (c.emotion) continue;
    EXPECT_EQ(t.addressed, c.addressed) << c.number;
    EXPECT_EQ(t.job, c.job) << c.number;
    EXPECT_EQ(t.hunger, c.hunger) << c.number;
    EXPECT_EQ(t.event, c.event) << c.number;
  }
}

}  // namespace
