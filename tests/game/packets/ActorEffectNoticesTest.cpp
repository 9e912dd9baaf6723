// Effect, orb, look and sound notices through the real loop: effects by kind and id with their numbers, the
// orbs of visible and hidden actors, links, the effect switch, job, manner and guild changes, sounds and the
// capture result.
#include "SpriteWriter.h"
#include "ZonePacketFixture.h"
#include "ZoneSkills.h"
#include "app/ErrorMsg.h"
#include "app/MsgIds.h"
#include "app/Sound.h"
#include "effect/primitives/EffectPrimitive.h"
#include "res/Res.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/UISlotMachineWnd.h"
#include "world/AttachedSprite.h"
#include "world/EffectHolder.h"
#include "world/Npc.h"
#include "world/Pc.h"

namespace {

using namespace zonetest;
namespace reply = testserver::reply;
using testserver::ZoneActor;

constexpr uint32_t kMonster = 110001, kOther = 2000150;

class ActorEffectNoticesTest : public ZonePacketTest {
 protected:
  // The digits of the numbers come from the mode's actor factory, as in a running game.
  void SetUp() override {
    ZonePacketTest::SetUp();
    CGameMode::InstallActorFactory(true);
  }
  void TearDown() override {
    CGameMode::InstallActorFactory(false);
    ZonePacketTest::TearDown();
  }
  void EnterPc(uint32_t aid, int16_t option = 0) {
    ZoneActor a;
    a.aid = aid;
    a.job = 1;
    a.option = option;
    a.x = kCellX + 1, a.y = kCellY;
    Play(reply::ActorStandEntry(a));
  }
  // The red marks over an actor that tell its chat is prohibited (its manner value below 0).
  static int MannerMarks(const CGameActor* actor) {
    int marks = 0;
    for (const CGameObject* attached : actor->m_attached)
      if (const auto* sprite = dynamic_cast<const CAttachedSprite*>(attached);
          sprite && sprite->m_kind == CGameMode::kEmotionSpriteType && sprite->m_color == 0xffff0000u)
        ++marks;
    return marks;
  }
  // The effect notice for the actor count times, in batches as a busy stream brings them.
  void LaunchMany(uint32_t aid, int32_t id, size_t count) {
    std::vector<std::vector<uint8_t>> batch;
    for (size_t i = 0; i < count; ++i) {
      batch.push_back(reply::ActorEffect(aid, id));
      if (batch.size() == 200 || i + 1 == count) {
        Play(batch);
        batch.clear();
      }
    }
  }
  // The vector an effect of the id got last, or nothing when none.
  static const CEffect* Last(const CGameActor* actor, int id) {
    const CEffect* found = nullptr;
    for (const CEffect* e : actor->m_effectList)
      if (e && e->GetEffectId() == id) found = e;
    return found;
  }
};

TEST_F(ActorEffectNoticesTest, EffectsByKindAndIdAndTheNumberedOnesRaiseTheOwnHpAndSp) {
  EnterMonster(kMonster, 1002);
  Play({reply::ActorEffectKind(kMonster, 0), reply::ActorEffectKind(kMonster, 4),
        reply::ActorEffectKind(kMonster, 9), reply::ActorEffectKind(kMonster, 10),
        reply::ActorEffectKind(kPlayer, 0)});
  EXPECT_EQ(CountEffects(Actor(kMonster), 371), 1);
  EXPECT_EQ(CountEffects(Actor(kMonster), 582), 1);
  EXPECT_EQ(CountEffects(Player(), 371), 0) << "the kind notice looks among the other actors only";
  Play({reply::ActorEffect(kPlayer, 90), reply::ActorEffect(kMonster, 91), reply::ActorEffect(55, 92)});
  EXPECT_EQ(CountEffects(Player(), 90), 1);
  EXPECT_EQ(CountEffects(Actor(kMonster), 91), 1);
  g_session.m_hp = 100, g_session.m_sp = 20;
  Play({reply::ActorEffectNumber(kPlayer, 331, 150), reply::ActorEffectNumber(kPlayer, 332, -5),
        reply::ActorEffectNumber(kMonster, 331, 70), reply::ActorEffectNumber(kMonster, 700, 3)});
  EXPECT_EQ(g_session.m_hp, 250);
  EXPECT_EQ(g_session.m_sp, 15);
  EXPECT_EQ(CountEffects(Player(), 331), 1);
  EXPECT_EQ(CountEffects(Actor(kMonster), 331), 1);
  EXPECT_EQ(CountEffects(Actor(kMonster), 700), 1);
  g_session.m_hp = INT32_MAX, g_session.m_sp = 3;
  Play({reply::ActorEffectNumber(kPlayer, 331, 5), reply::ActorEffectNumber(kPlayer, 332, -5)});
  EXPECT_EQ(g_session.m_hp, INT32_MAX) << "held at the top";
  EXPECT_EQ(g_session.m_sp, 0) << "held at nothing";
  // The numbers float over the actors in the effect's colour.
  EXPECT_FALSE(Player()->m_numberKinds.empty());
  EXPECT_FALSE(Actor(kMonster)->m_numberKinds.empty());
}

TEST_F(ActorEffectNoticesTest, AnInvalidEffectIdSentInALoopShowsItsBoxOnce) {
  EnterMonster(kMonster, 1002);
  StartErrorMsgSession();  // the monster's missing sprite has had its few boxes of this stay
  for (int i = 0; i < 1000; ++i) {
    Play(reply::ActorEffect(i % 2 ? kPlayer : kMonster, 19));
    g_frameTicks = 1;  // one logic tick of the world: the effect takes its first step
    World()->Process();
    g_frameTicks = 0;
  }
  EXPECT_EQ(CountEffects(Player(), 19), 0) << "each ends in its first step";
  // The monster's own sprite may be missing in this fixture: only the effect's boxes count here.
  std::vector<std::string> shown;
  for (const auto& box : boxes.shown)
    if (box.text.rfind("Invalid Effect Id", 0) == 0) shown.push_back(box.text);
  EXPECT_EQ(shown, std::vector<std::string>{"Invalid Effect Id 19"});
}

// A server may launch any id on any actor as often as it likes, effects that last until stopped too: a holder
// keeps at most its cap, a flood of one id takes the places of its own copies before anything else the
// holder shows, and the world keeps its own cap, the oldest lasting effects on the monsters going first.
TEST_F(ActorEffectNoticesTest, AFloodOfLastingEffectsStaysWithinTheHoldersAndTheWorldsCaps) {
  constexpr int32_t kAura = 200, kLasting = 357, kShort = 90;
  constexpr size_t kCap = CEffectHolder::kMaxEffects;
  EnterMonster(kMonster, 1002);
  Play(reply::ActorEffect(kMonster, kAura));
  LaunchMany(kMonster, kLasting, kCap + 100);
  CGameActor* monster = Actor(kMonster);
  EXPECT_EQ(monster->GetEffectCount(), kCap);
  EXPECT_EQ(CountEffects(monster, kAura), 1) << "the flood took the places of its own copies";
  EXPECT_EQ(monster->m_effectList.back()->GetEffectId(), kLasting) << "the newest is shown";
  // Another id on the full holder takes the place of the oldest, here the aura.
  Play(reply::ActorEffect(kMonster, kShort));
  EXPECT_EQ(monster->GetEffectCount(), kCap);
  EXPECT_EQ(CountEffects(monster, kAura), 0);
  EXPECT_EQ(CountEffects(monster, kShort), 1);

  // Full holders past the world's cap: the oldest lasting effects make room, the newest holder is full.
  constexpr size_t kHolders = CEffectHolder::kMaxWorldEffects / kCap + 1;
  for (uint32_t i = 0; i < kHolders; ++i) {
    EnterMonster(kMonster + 1 + i, 1002, kCellX + 2 + static_cast<int>(i % 8),
                 kCellY + 1 + static_cast<int>(i / 8));
    LaunchMany(kMonster + 1 + i, kLasting, kCap);
  }
  EXPECT_EQ(CEffect::GetHeldCount(), CEffectHolder::kMaxWorldEffects);
  size_t listed = 0;
  for (const CGameActor* actor : World()->GetActors()) listed += actor->GetEffectCount();
  EXPECT_EQ(listed, CEffectHolder::kMaxWorldEffects) << "each held effect on its holder's list";
  EXPECT_EQ(monster->GetEffectCount(), 0u) << "the first flooded holder's went first";
  EXPECT_EQ(Actor(kMonster + kHolders)->GetEffectCount(), kCap);
  // The stopped ones leave the world in its next step.
  World()->Process();
  size_t inWorld = 0;
  for (const auto& object : World()->GetObjects())
    inWorld += dynamic_cast<const CEffect*>(object.get()) != nullptr;
  EXPECT_EQ(inWorld, CEffectHolder::kMaxWorldEffects);
}

// The status icon column draws the player's statuses, whoever holds it: it is the player's alone. Launched
// on the player again and again it is built once; named on a crowd of monsters it costs nothing more.
TEST_F(ActorEffectNoticesTest, TheStatusIconColumnIsThePlayersAloneAndBuiltOnce) {
  constexpr int32_t kColumn = 164;
  constexpr uint32_t kCrowd = 300;
  Play({reply::StatusChange(0, kPlayer, 1), reply::StatusChange(1, kPlayer, 1),
        reply::StatusChange(2, kPlayer, 1)});
  LaunchMany(kPlayer, kColumn, 50);
  EXPECT_EQ(CountEffects(Player(), kColumn), 1);
  std::vector<std::vector<uint8_t>> named;
  for (uint32_t i = 0; i < kCrowd; ++i) {
    EnterMonster(kMonster + 1 + i, 1002, kCellX + 2 + static_cast<int>(i % 16),
                 kCellY + 1 + static_cast<int>(i / 16));
    named.push_back(reply::ActorEffect(kMonster + 1 + i, kColumn));
  }
  Play(named);
  for (uint32_t i = 0; i < kCrowd; ++i) ASSERT_EQ(CountEffects(Actor(kMonster + 1 + i), kColumn), 0) << i;
  g_frameTicks = 1;
  World()->Process();
  g_frameTicks = 0;
  size_t icons = 0, columns = 0;
  for (const auto& object : World()->GetObjects()) {
    if (const auto* p = dynamic_cast<const CEffectPrimitive*>(object.get()))
      icons += p->m_ownerEffect && p->m_ownerEffect->GetEffectId() == kColumn;
    if (const auto* e = dynamic_cast<const CEffect*>(object.get())) columns += e->GetEffectId() == kColumn;
  }
  EXPECT_EQ(columns, 1u);
  EXPECT_EQ(icons, 3u) << "one picture a status, in one column";
  EXPECT_EQ(CountEffects(Player(), kColumn), 1) << "the player's column stays";
  g_windowMgr.m_statusIcons.clear();
}

// A crowded world at its effect cap drops what ends soonest: the player's weather and status column and the
// monsters' auras stay while the short sparks make room for each other; a world full of what lasts drops the
// oldest on the monsters and keeps the player's own.
TEST_F(ActorEffectNoticesTest, AFullWorldDropsWhatEndsSoonestAndKeepsThePlayersWeatherAndColumn) {
  constexpr int32_t kSnow = 162, kColumn = 164, kAura = 200, kSecondAura = 201, kSpark = 95;  // spark: 150
  const auto monsters = static_cast<uint32_t>(CWorld::kMaxActors);
  auto monster = [](uint32_t i) { return kMonster + 1 + i; };
  auto toAll = [&](int32_t id) {
    std::vector<std::vector<uint8_t>> batch;
    for (uint32_t i = 0; i < monsters; ++i) {
      batch.push_back(reply::ActorEffect(monster(i), id));
      if (batch.size() == 256 || i + 1 == monsters) {
        Play(batch);
        batch.clear();
      }
    }
  };
  Play({reply::ActorEffect(kPlayer, kSnow), reply::ActorEffect(kPlayer, kColumn)});
  std::vector<std::vector<uint8_t>> entries;
  for (uint32_t i = 0; i < monsters; ++i) {
    testserver::ZoneActor a;
    a.aid = monster(i), a.job = 1002;
    a.x = static_cast<int16_t>(kCellX - 32 + static_cast<int>(i % 64));
    a.y = static_cast<int16_t>(kCellY - 32 + static_cast<int>(i / 64));
    entries.push_back(reply::ActorStandEntry(a));
  }
  for (size_t at = 0; at < entries.size(); at += 256)
    Play(std::vector<std::vector<uint8_t>>(
        entries.begin() + static_cast<std::ptrdiff_t>(at),
        entries.begin() + static_cast<std::ptrdiff_t>(std::min(at + 256, entries.size()))));
  ASSERT_EQ(World()->GetActors().size(), monsters);
  toAll(kAura);
  toAll(kSpark);
  toAll(kSpark);
  EXPECT_EQ(CEffect::GetHeldCount(), CEffectHolder::kMaxWorldEffects);
  EXPECT_EQ(CountEffects(Player(), kSnow), 1);
  EXPECT_EQ(CountEffects(Player(), kColumn), 1);
  size_t auras = 0, sparks = 0;
  for (uint32_t i = 0; i < monsters; ++i) {
    auras += static_cast<size_t>(CountEffects(Actor(monster(i)), kAura));
    sparks += static_cast<size_t>(CountEffects(Actor(monster(i)), kSpark));
  }
  EXPECT_EQ(auras, monsters) << "every aura stays";
  EXPECT_EQ(sparks + auras + 2, CEffectHolder::kMaxWorldEffects) << "the sparks fill the rest";
  // Sparks of one life: the oldest went, the newest (the second round's) are shown.
  EXPECT_EQ(CountEffects(Actor(monster(0)), kSpark), 0);
  EXPECT_EQ(CountEffects(Actor(monster(monsters - 1)), kSpark), 1);

  // Every place taken by what lasts: the monsters' oldest go, the player's weather and column stay.
  toAll(kSecondAura);
  toAll(kSecondAura + 1);
  EXPECT_EQ(CEffect::GetHeldCount(), CEffectHolder::kMaxWorldEffects);
  EXPECT_EQ(CountEffects(Player(), kSnow), 1);
  EXPECT_EQ(CountEffects(Player(), kColumn), 1);
  EXPECT_EQ(CountEffects(Actor(monster(0)), kAura), 0) << "the oldest lasting effect on a monster went";
  EXPECT_EQ(CountEffects(Actor(monster(monsters - 1)), kSecondAura + 1), 1) << "the newest stays";
  // A spark on a world full of what lasts is the one to drop: it is refused and nothing goes for it.
  Play(reply::ActorEffect(monster(monsters - 1), kSpark));
  EXPECT_EQ(CountEffects(Actor(monster(monsters - 1)), kSpark), 0);
  EXPECT_EQ(CEffect::GetHeldCount(), CEffectHolder::kMaxWorldEffects);
  g_windowMgr.m_statusIcons.clear();
}

// An effect source's period is its entry's size in seconds: a size of 0 launches once a second, not at
// every frame.
TEST_F(ActorEffectNoticesTest, AnEffectSourceOfSizeZeroLaunchesOnceASecond) {
  constexpr uint32_t kSource = 110077;
  ZoneActor a;
  a.aid = kSource;
  a.job = CNpc::kEffectJob;
  a.speed = 300;  // the effect id
  a.xSize = 0;
  a.x = kCellX + 2, a.y = kCellY;
  Play(reply::ActorEntry(0x0078, a));
  ASSERT_NE(Actor(kSource), nullptr);
  for (int ms = 0; ms < 3000; ms += 16) {
    clock.Advance(16);
    World()->Process();
  }
  EXPECT_EQ(CountEffects(Actor(kSource), 300), 2);
}

TEST_F(ActorEffectNoticesTest, OrbsFollowTheCountHideWithTheActorAndStayWithTheKeepingLayout) {
  EnterPc(kOther);
  Play(reply::ActorOrbCount(0x01d0, kOther, 3));
  ASSERT_NE(Last(Actor(kOther), 228), nullptr);
  EXPECT_EQ(Last(Actor(kOther), 228)->m_launchOffset.x, 3.0f);
  Play(reply::ActorOrbCount(0x01e1, kOther, 5));
  EXPECT_EQ(CountEffects(Actor(kOther), 228), 1) << "kept while shown";
  EXPECT_EQ(Last(Actor(kOther), 228)->m_launchOffset.x, 3.0f);
  Play(reply::ActorOrbCount(0x01d0, kOther, 5));
  EXPECT_EQ(CountEffects(Actor(kOther), 228), 1);
  EXPECT_EQ(Last(Actor(kOther), 228)->m_launchOffset.x, 5.0f) << "replaced";
  // Hidden: removed, none launched; visible again, shown again.
  Actor(kOther)->m_option = 0x02;
  Play(reply::ActorOrbCount(0x01d0, kOther, 2));
  EXPECT_EQ(CountEffects(Actor(kOther), 228), 0);
  Actor(kOther)->m_option = 0;
  Play(reply::ActorOrbCountFlag(kOther, 4, 1));
  EXPECT_EQ(CountEffects(Actor(kOther), 228), 1);
  // The notice removes the shown one first, so a flag finds none and launches anew.
  Play(reply::ActorOrbCountFlag(kOther, 6, 1));
  EXPECT_EQ(CountEffects(Actor(kOther), 228), 1);
  EXPECT_EQ(Last(Actor(kOther), 228)->m_launchOffset.x, 6.0f);
  Play(reply::ActorOrbCountFlag(kOther, 7, 0));
  EXPECT_EQ(Last(Actor(kOther), 228)->m_launchOffset.x, 7.0f);
  // A monk of job 24 circles its own orbs.
  Actor(kOther)->m_job = 24;
  Play(reply::ActorOrbCount(0x01d0, kOther, 1));
  EXPECT_EQ(CountEffects(Actor(kOther), 629), 1);
}

TEST_F(ActorEffectNoticesTest, WithTheEffectsOffOrbsLinksAndWhiteChangeNothing) {
  EnterPc(kOther);
  Play(reply::ActorOrbCount(0x01d0, kOther, 3));
  g_session.m_isEffectOn = 0;
  Play({reply::ActorOrbCount(0x01d0, kOther, 0), reply::ActorLinks(kOther, {7}),
        reply::ActorWhiteEffect(kOther)});
  EXPECT_EQ(CountEffects(Actor(kOther), 228), 1) << "not even removed";
  g_session.m_isEffectOn = 1;
  Play({reply::ActorLinks(kOther, {7, 0, 9, 0, 0}), reply::ActorWhiteEffect(kOther)});
  EXPECT_EQ(CountEffects(Actor(kOther), 232), 2);
  EXPECT_EQ(CountEffects(Actor(kOther), 347), 1);
  const CEffect* link = Last(Actor(kOther), 232);
  EXPECT_EQ(link->m_launchOffset.x, static_cast<float>(kOther));
  EXPECT_EQ(link->m_launchOffset.y, 9.0f);
  Play(reply::ActorLinks(kOther, {}));
  EXPECT_EQ(CountEffects(Actor(kOther), 232), 0) << "five removals take every link";
}

TEST_F(ActorEffectNoticesTest, JobMannerAndGuildChangesGoOnlyToTheActorsThatTakeThem) {
  EnterMonster(kMonster, 1002);
  EnterPc(kOther);
  Play({reply::ActorChangeJob(kMonster, 1031), reply::ActorChangeJob(kOther, 1031),
        reply::ActorChangeJob(kPlayer, 1031)});
  EXPECT_EQ(Actor(kMonster)->m_job, 1031);
  EXPECT_EQ(Actor(kOther)->m_job, 1) << "a player character ignores it";
  EXPECT_NE(Player()->m_job, 1031);
  Play({reply::ActorValueChange(kOther, 4, -30), reply::ActorValueChange(kMonster, 4, -30),
        reply::ActorValueChange(kOther, 3, 5), reply::ActorValueChange(kOther, 4, -1)});
  EXPECT_EQ(MannerMarks(Actor(kOther)), 1) << "one mark, however often the value falls below 0";
  EXPECT_EQ(MannerMarks(Actor(kMonster)), 0) << "a monster ignores it";
  Play(reply::ActorValueChange(kOther, 4, 0));
  EXPECT_EQ(MannerMarks(Actor(kOther)), 0);
  Play(reply::ActorGuildChange(kOther, 77, 2));
  EXPECT_EQ(Actor(kOther)->GetGuildId(), 77);
}

TEST_F(ActorEffectNoticesTest, RepeatingSoundsAreKeptByNameAndAStopEndsTheFirst) {
  Play({reply::Sound("bell.wav", 1, 700, 0), reply::Sound("bell.wav", 1, 900, kMonster),
        reply::Sound("wind.wav", 0, 0, 0)});
  ASSERT_EQ(mode->GetLoopingSounds().size(), 2u);
  EXPECT_EQ(mode->GetLoopingSounds()[0].periodMs, 700u);
  EXPECT_EQ(mode->GetLoopingSounds()[1].aid, kMonster);
  Play(reply::Sound("bell.wav", 2, 0, 0));
  ASSERT_EQ(mode->GetLoopingSounds().size(), 1u);
  EXPECT_EQ(mode->GetLoopingSounds()[0].periodMs, 900u);
  // A name that would leave the sound folder is no sound.
  Play({reply::Sound("..\\..\\secret.wav", 1, 500, 0), reply::Sound("c:\\x.wav", 1, 500, 0)});
  EXPECT_EQ(mode->GetLoopingSounds().size(), 1u);
}

// A server that names a new sound in every notice: each missing file is said once, by the wave reader alone,
// a session of play shows only a few such boxes, and the names kept stay bounded.
TEST_F(ActorEffectNoticesTest, SoundsOfMissingFilesShowAFewBoxesAndKeepABoundedList) {
  SoundConfig config;
  config.soundMode = 1;
  config.loopbackOutput = true;
  ASSERT_TRUE(InitSoundWith(config));
  boxes.shown.clear();
  StartErrorMsgSession();  // as the session begins: whatever the fixture's set-up showed counts no more
  Play(reply::Sound("nowhere0.wav", 0, 0, 0));
  ASSERT_EQ(boxes.shown.size(), 1u) << "one missing file, one box";
  EXPECT_EQ(boxes.shown[0].text, "Wave :: Cannot find File : wav\\nowhere0.wav");
  clock.Advance(2000);  // the disk is searched again: the name is still missing, and said no more
  Play(reply::Sound("nowhere0.wav", 0, 0, 0));
  EXPECT_EQ(boxes.shown.size(), 1u);

  const size_t before = CResMgr::GetInstance().GetMissingReported().size();
  for (size_t n = 1; n <= CResMgr::kMaxMissingKept + 50; ++n)
    Play(reply::Sound("nowhere" + std::to_string(n) + ".wav", 0, 0, 0));
  EXPECT_EQ(boxes.shown.size(), static_cast<size_t>(kFewBoxesPerSession));
  for (const auto& box : boxes.shown)
    EXPECT_EQ(box.text.rfind("Wave :: Cannot find File : ", 0), 0u) << box.text;
  EXPECT_GT(CResMgr::GetInstance().GetMissingReported().size(), before);
  EXPECT_LE(CResMgr::GetInstance().GetMissingReported().size(), CResMgr::kMaxMissingKept);

  // A new session of play may show a few boxes again.
  StartErrorMsgSession();
  Play(reply::Sound("elsewhere.wav", 0, 0, 0));
  EXPECT_EQ(boxes.shown.size(), static_cast<size_t>(kFewBoxesPerSession) + 1);
  ShutdownSound();
}

// Repeating sounds: a bounded list, and neither interval 0 nor the longest interval plays at every frame.
TEST_F(ActorEffectNoticesTest, RepeatingSoundsAreBoundedAndNeverPlayAtEveryFrame) {
  for (size_t n = 0; n < kMaxLoopingSounds + 10; ++n)
    Play(reply::Sound("loop" + std::to_string(n) + ".wav", 1, 1000, 0));
  ASSERT_EQ(mode->GetLoopingSounds().size(), kMaxLoopingSounds);
  EXPECT_EQ(mode->GetLoopingSounds().back().name, "loop" + std::to_string(kMaxLoopingSounds - 1) + ".wav");
  Play(reply::Sound("loop0.wav", 2, 0, 0));
  Play(reply::Sound("late.wav", 1, 1000, 0));
  EXPECT_EQ(mode->GetLoopingSounds().back().name, "late.wav") << "a stop makes room";
  mode->ClearLoopingSounds();

  Play({reply::Sound("fast.wav", 1, 0, 0), reply::Sound("slow.wav", 1, 0xFFFFFFFF, 0)});
  ASSERT_EQ(mode->GetLoopingSounds().size(), 2u);
  int fastPlays = 0, slowPlays = 0;
  uint32_t fastNext = mode->GetLoopingSounds()[0].nextMs, slowNext = mode->GetLoopingSounds()[1].nextMs;
  for (int frame = 0; frame < 60; ++frame) {  // a second of frames
    clock.Advance(16);
    mode->PlayLoopingSounds();
    const std::vector<LoopingSound>& sounds = mode->GetLoopingSounds();
    if (sounds[0].nextMs != fastNext) ++fastPlays, fastNext = sounds[0].nextMs;
    if (sounds[1].nextMs != slowNext) ++slowPlays, slowNext = sounds[1].nextMs;
  }
  EXPECT_GE(fastPlays, 1);
  EXPECT_LE(fastPlays, static_cast<int>(1000 / kMinLoopingIntervalMs));
  EXPECT_EQ(slowPlays, 0);
}

TEST_F(ActorEffectNoticesTest, TheCaptureResultStopsTheSlotMachineOnItsAction) {
  class Slots : public UIWindow {
   public:
    intptr_t SendMsg(UIWindow*, int message, intptr_t v1, intptr_t v2, intptr_t, intptr_t) override {
      if (message == 80) stops.push_back({v1, v2});
      return 0;
    }
    std::vector<std::pair<intptr_t, intptr_t>> stops;
  };
  Play(reply::CaptureResult(1));  // no machine: nothing
  auto* slots = new Slots;
  slots->Create(10, 10);
  g_windowMgr.AdoptWindow(WID_SLOT_MACHINE, slots);
  Play({reply::CaptureResult(1), reply::CaptureResult(0)});
  EXPECT_EQ(slots->stops, (std::vector<std::pair<intptr_t, intptr_t>>{{1, 7}, {1, 3}}));
}

// The capture skill's machine with a picture of a waiting frame and a spin of eight: a missed capture's
// answer stops it and it closes itself, also when the server has first answered a catch and the spin has
// gone past the missed picture (slower than an answer lets it stop, it would otherwise spin for ever).
TEST_F(ActorEffectNoticesTest, AMissedCaptureEndsTheSlotMachineWhereverItsAnswerFalls) {
  namespace sw = spritewriter;
  sw::Sprite spr;
  spr.palette = sw::SamplePalette();
  sw::PalCanvas canvas(8, 8);
  canvas.Fill(0, 0, 8, 8, 1);
  spr.palImages.push_back(canvas.image);
  sw::Act act;
  act.actions.resize(2);
  act.actions[0].motions = {sw::ImageMotion(0, spr.palImages[0])};
  act.actions[1].motions.assign(8, sw::ImageMotion(0, spr.palImages[0]));
  m_dir.Write("data/sprite/SlotMachine.spr", sw::WriteSpr(spr));
  m_dir.Write("data/sprite/SlotMachine.act", sw::WriteAct(act));
  EnterMonster(kMonster, 1002);
  for (bool caughtFirst : {false, true}) {
    SCOPED_TRACE(caughtFirst ? "a catch answered first" : "one answer");
    mode->SendMsg(MM_REQ_USE_SKILL, 10000, kMonster, 0);
    auto* slots = dynamic_cast<UISlotMachineWnd*>(g_windowMgr.FindWindow(WID_SLOT_MACHINE));
    ASSERT_NE(slots, nullptr);
    auto frame = [&] {
      slots->OnDraw();
      slots->OnProcess();
      clock.Advance(16);
    };
    slots->OnLBtnDown(98, 128);
    if (caughtFirst) {
      Play(reply::CaptureResult(1));
      for (int i = 0; i < 200 && slots->GetFrame() != 7; ++i) frame();
      ASSERT_TRUE(slots->IsAtRest()) << "on the catch's picture";
    }
    Play(reply::CaptureResult(0));
    int frames = 0;
    while (g_windowMgr.FindWindow(WID_SLOT_MACHINE) && frames < 2000) {
      frame();
      ++frames;
    }
    EXPECT_LT(frames, 2000) << "still spinning";
    EXPECT_EQ(g_windowMgr.FindWindow(WID_SLOT_MACHINE), nullptr);
    g_windowMgr.ProcessInput();
  }
}

}  // namespace
