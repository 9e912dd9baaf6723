// Tests of the tables built in code: chat macros, status icons, pet emotions, hit sounds, attack motions and
// skill effects.
#include "DataFolder.h"
#include "app/ClientInfo.h"
#include "platform/CodePage.h"
#include "platform/Settings.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "session/SkillSounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Converts a literal to code page 949, since the names the session returns are compared byte by
// byte and Korean text differs between the two encodings. ASCII text has the same bytes in both,
// so plain literals are compared without it.
std::string K(const char* utf8) { return plat::FromUtf8(utf8, 949); }

class CodeTablesTest : public ::testing::Test {
 protected:
  // The settings belong to the whole process, so they are emptied and pointed into this test's own
  // folder before the session exists. The four build calls fill the tables the tests read.
  // InitChatMacros is left to the tests, because its result depends on the hook and the stored
  // lines they set up first.
  void SetUp() override {
    plat::Settings().Clear();
    plat::Settings().SetPath(m_data.Path() + "/settings.reg");
    m_session = std::make_unique<CSession>();
    m_session->BuildSkillRecords();
    m_session->BuildPlayerHitSounds();
    m_session->BuildWeaponHitSounds();
    m_session->InitPetEmotionTable();
  }
  // Runs after a failed assertion too, so hooks and stored lines set by one test can't reach the
  // next. Assigning default-constructed service structs drops every hook at once.
  void TearDown() override {
    plat::Settings().Clear();
    plat::Settings().SetPath("");
    g_sessionServices = SessionServices();
    g_skillEffectServices = SkillEffectServices();
  }
  // Declared before the session and so destroyed after it: the folder outlives the object that was
  // set up with it.
  DataFolder m_data;
  std::unique_ptr<CSession> m_session;
};

// Without the message table's hook the session takes its texts from the one built-in table: the macros'
// defaults are the emotion commands, not the missing-text placeholder.
TEST_F(CodeTablesTest, WithoutTheMessageHookTheMacrosAreTheBuiltInCommands) {
  m_session->InitChatMacros();
  EXPECT_EQ(m_session->m_chatMacros[0], "/!");
  EXPECT_EQ(m_session->m_chatMacros[2], K("/기쁨"));
  EXPECT_EQ(m_session->m_chatMacros[9], "/...");
  EXPECT_STREQ(SessionMsgStr(47), "NO MSG");  // no built-in text
  // A negative id gets the same placeholder as an id without text, so callers receive a printable
  // string either way.
  EXPECT_STREQ(SessionMsgStr(-1), "NO MSG");
}

TEST_F(CodeTablesTest, ChatMacrosTakeStoredLinesAndTranslateOldCommands) {
  // Id 546 is the text that shows up as the default of slot 2. The "/x" given for other ids makes
  // a default easy to tell from a stored line.
  g_sessionServices.msgStr = [](int id) -> const char* {
    return id == 546 ? "/joy" : id == 547 ? "/heart" : "/x";
  };
  // Each macro is a value named by its slot number under this key, and the trailing backslash is
  // part of the key.
  std::string key = std::string(GetProductKey()) + "\\ShortCutList\\";
  // With nothing stored yet, the slots take the hook's texts. The second call below runs on the
  // same session and must replace these with the stored lines.
  m_session->InitChatMacros();
  EXPECT_EQ(m_session->m_chatMacros[2], "/joy");
  plat::Settings().SetString(key, "2", K("/기쁨"));
  plat::Settings().SetString(key, "3", K("/기쁨"));
  plat::Settings().SetString(key, "5", "hello");
  plat::Settings().SetString(key, "6", "");                    // emptied by the player: stays empty
  plat::Settings().SetString(key, "7", std::string(50, 'a'));  // the box's whole length: taken
  plat::Settings().SetString(key, "8", std::string(51, 'b'));  // longer than the box: the default stays
  m_session->InitChatMacros();
  EXPECT_EQ(m_session->m_chatMacros[7], std::string(50, 'a'));
  EXPECT_EQ(m_session->m_chatMacros[8], "/x");
  EXPECT_EQ(m_session->m_chatMacros[2], "/joy");  // its own old command text
  // Slot 3 holds the same old text as slot 2 but keeps it: a command is translated only in the
  // slot whose own old default it was.
  EXPECT_EQ(m_session->m_chatMacros[3], K("/기쁨"));
  EXPECT_EQ(m_session->m_chatMacros[5], "hello");
  EXPECT_EQ(m_session->m_chatMacros[6], "");
  EXPECT_EQ(m_session->m_chatMacros[9], "/x");  // absent: the default
  EXPECT_EQ(m_session->m_chatMacros.size(), 10u);
}

TEST_F(CodeTablesTest, StatusIconsByGroup) {
  EXPECT_EQ(std::string(m_session->GetStatusIconTexture(28, 2)), K("effect\\팔콘.tga"));
  // No icon is reported as a null pointer, so the result must be checked before a std::string is
  // built from it.
  EXPECT_EQ(m_session->GetStatusIconTexture(28, 0), nullptr);
  EXPECT_EQ(std::string(m_session->GetStatusIconTexture(401, 0)), K("effect\\민첩성감소.tga"));
  EXPECT_EQ(std::string(m_session->GetStatusIconTexture(230, 1)), K("effect\\혈큘균쿄.tga"));
  EXPECT_EQ(m_session->GetStatusIconTexture(8, 4), nullptr);
  // The job is read at the time of the call: the same status 90 gives another texture as soon as
  // m_job changes, with no table rebuilt.
  m_session->m_job = 4050;
  EXPECT_EQ(std::string(m_session->GetStatusIconTexture(90, 0)), K("effect\\느흐혹마빕.tga"));
  m_session->m_job = 4047;
  EXPECT_STREQ(m_session->GetStatusIconTexture(90, 0), "effect\\i_p_FIRE.tga");
}

TEST_F(CodeTablesTest, PetEmotionsAndHitSounds) {
  EXPECT_EQ(m_session->GetPetEmotion(55, 910, 0), 15);
  EXPECT_EQ(m_session->GetPetEmotion(0, 0, 4), 6);
  // -1 means that no emotion is found for the combination. The first argument is 0 here as in the
  // line above, so the other two decide the result.
  EXPECT_EQ(m_session->GetPetEmotion(0, 500, 2), -1);
  EXPECT_EQ(m_session->GetPetEmotion(0, 0, 9), -1);

  EXPECT_STREQ(m_session->GetPlayerHitSound(0), "player_clothes.wav");
  EXPECT_STREQ(m_session->GetPlayerHitSound(1), "player_metal.wav");
  EXPECT_STREQ(m_session->GetPlayerHitSound(3), "player_wooden_male.wav");
  EXPECT_STREQ(m_session->GetPlayerHitSound(4008), "player_metal.wav");
  EXPECT_STREQ(m_session->GetPlayerHitSound(4001), "player_clothes.wav");
  // An unknown job yields an empty string, not null, which keeps the std::string conversions below
  // valid.
  EXPECT_STREQ(m_session->GetPlayerHitSound(99999), "");
  // rfind with position 0 can match only at the start, so this is a prefix test. The rest of the
  // file name is left open.
  for (int job : {28, 1002, 4000, -1})
    EXPECT_EQ(std::string(m_session->GetPlayerHitSound(job)).rfind("_enemy_hit_normal", 0), 0u) << job;
  EXPECT_EQ(std::string(m_session->GetWeaponHitSound(0)).rfind("_hit_fist", 0), 0u);
  // The job overrides the weapon: with 4046, weapon 0 changes from a fist sound to the mace sound,
  // while 17 still has a sound of its own.
  m_session->m_job = 4046;
  EXPECT_STREQ(m_session->GetWeaponHitSound(0), "_hit_mace.wav");
  EXPECT_STREQ(m_session->GetWeaponHitSound(9), "_hit_mace.wav");
  EXPECT_EQ(std::string(m_session->GetWeaponHitSound(17)), K("_hit_권총.wav"));
  EXPECT_STREQ(m_session->GetWeaponHitSound(31), "");
  // The name may differ from call to call, so the prefix is checked over twenty calls instead of
  // one.
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(std::string(CSession::GetEnemyHitSound(3)).rfind("_enemy_hit_fire", 0), 0u);
}

TEST_F(CodeTablesTest, AttackMotionRules) {
  EXPECT_TRUE(CSession::IsSecondAttackMotion(4001, 1, 2));
  EXPECT_FALSE(CSession::IsSecondAttackMotion(4001, 0, 2));
  EXPECT_TRUE(CSession::IsSecondAttackMotion(4001, 0, 1));
  // Sweeps weapon values 0 to 30. Jobs 4 and 4005 give false throughout, while job 3 gives true
  // except at 11, where k != 11 makes the expected value false.
  for (int k = 0; k <= 30; ++k) {
    EXPECT_FALSE(CSession::IsSecondAttackMotion(4, 1, k));
    EXPECT_FALSE(CSession::IsSecondAttackMotion(4005, 1, k));
    EXPECT_EQ(CSession::IsSecondAttackMotion(3, 1, k), k != 11);
  }
  EXPECT_FLOAT_EQ(CSession::GetAttackMotionFrames(4001, 1, 0, 1), 6.0f);
  EXPECT_FLOAT_EQ(CSession::GetAttackMotionFrames(0, 1, 0, 1), 5.85f);
  // With value 27 the last argument halves the length: 6 frames at 0, 3 frames at 1.
  EXPECT_FLOAT_EQ(CSession::GetAttackMotionFrames(4013, 1, 27, 1), 3.0f);
  EXPECT_FLOAT_EQ(CSession::GetAttackMotionFrames(4013, 1, 27, 0), 6.0f);
  EXPECT_TRUE(CSession::HasWeaponSprite(24, 17));
  EXPECT_FALSE(CSession::HasWeaponSprite(24, 1));
  EXPECT_TRUE(CSession::HasWeaponSprite(0, 1));
  EXPECT_FALSE(CSession::HasWeaponSprite(0, 3));
  // A job number without an entry of its own still has a sprite for weapon 1, as job 0 does.
  EXPECT_TRUE(CSession::HasWeaponSprite(9999, 1));
  EXPECT_TRUE(CSession::HasWeaponSprite(4051, 29));
}

TEST_F(CodeTablesTest, SkillEffectTablesAndRules) {
  // 0 is a real effect id, so "no effect" has to be -1. Ids outside the table, such as -1, give
  // the same answer.
  EXPECT_EQ(m_session->GetSkillHitEffect(0), 0);
  EXPECT_EQ(m_session->GetSkillShotEffect(0), -1);
  EXPECT_EQ(m_session->GetSkillHitEffect(-1), -1);
  EXPECT_EQ(m_session->GetSkillShotEffect(2536), -1);
  EXPECT_EQ(m_session->GetSkillHitEffect(12), -1);
  EXPECT_EQ(m_session->GetSkillHitEffect(13), 1);
  EXPECT_EQ(m_session->GetSkillShotEffect(667), 454);
  // Building a second time over filled tables must leave them usable, so a lookup is made again
  // afterwards.
  m_session->BuildSkillRecords();
  EXPECT_EQ(m_session->GetSkillHitEffect(2304), 183);

  int32_t effect = 0, state = 0;
  // Ids without an entry fall back to effect 16 and state 7, so both outputs are written even
  // then.
  for (int id : {0, 9999}) {
    CSession::GetSkillUseInfo(id, effect, state);
    EXPECT_EQ(effect, 16);
    EXPECT_EQ(state, 7);
  }
  CSession::GetSkillUseInfo(2270, effect, state);
  EXPECT_EQ(effect, 548);
  EXPECT_EQ(state, 44);
  struct Cast {
    int id, element, job, effect, state;
  };
  // Rows are id, element, job, then the expected effect and state. Skill 19 gives 55 for element 3
  // but 12 for 0 and 7; skill 271 gives 510 for job 4016 and 328 for job 0.
  const Cast casts[] = {{71, 3, 0, 16, 8}, {19, 3, 0, 55, 8},      {19, 0, 0, 12, 8},
                        {19, 7, 0, 12, 8}, {271, 3, 4016, 510, 8}, {271, 1, 0, 328, 8}};
  for (const Cast& c : casts) {
    CSession::GetSkillCastInfo(c.id, effect, state, c.element, c.job);
    EXPECT_EQ(effect, c.effect) << c.id;
    EXPECT_EQ(state, c.state) << c.id;
  }
}

// Records the calls made on an effect. Only the y of an aim is kept, because FakeActor puts its
// identity there, and one shared list keeps the order between aims and counts.
struct FakeEffect : SkillEffectRef {
  void AimAt(const float p[3]) override {
    aims.push_back(p[1]);
    order.push_back("aim");
  }
  void SetCount(int32_t c) override {
    counts.push_back(c);
    order.push_back("count");
  }
  std::vector<float> aims;
  std::vector<int32_t> counts;
  std::vector<std::string> order;
};

// The y passed in tells caster from target in the recorded aims. Launches are noted even when
// effectsOn is false, but then return null, as if the effect could not be made. The actor owns its
// single effect and hands out the same one each time, so records pile up over several casts.
struct FakeActor : SkillEffectActor {
  explicit FakeActor(float y, bool effectsOn = true) : m_y(y), m_on(effectsOn) {}
  void GetPos(float out[3]) const override {
    out[0] = 0;
    out[1] = m_y;
    out[2] = 0;
  }
  uint32_t GetAid() const override { return 42; }
  SkillEffectRef* LaunchEffect(int32_t id) override {
    launched.push_back(id);
    return m_on ? &effect : nullptr;
  }
  bool HasEffect(int32_t id) const override { return id == held; }
  float m_y;
  bool m_on;
  int32_t held = 0;
  std::vector<int32_t> launched;
  FakeEffect effect;
};

std::vector<std::string> g_sounds;
int g_shakes = 0;
int g_projectiles = 0;

TEST_F(CodeTablesTest, SkillEffectsDispatch) {
  // These globals outlive a test, so they are reset before the hooks start writing to them.
  g_sounds.clear();
  g_shakes = g_projectiles = 0;
  g_skillEffectServices.playWave = [](const char* name) { g_sounds.emplace_back(name); };
  g_skillEffectServices.shakeScreen = [] { ++g_shakes; };
  g_skillEffectServices.spawnGroundEffect = [](const float*, const float*, float) { ++g_projectiles; };
  // Reports each neighbouring cell as found, so no ground effect is held back for want of a point.
  g_skillEffectServices.neighbourCellPoint = [](float, float, int, int, float out[3]) {
    out[0] = out[1] = out[2] = 0;
    return true;
  };
  FakeActor caster(1), target(2);
  CSession::PlaySkillEffects(59, 1, &caster, &target);
  EXPECT_EQ(caster.launched, (std::vector<int32_t>{80, 151}));
  // The first effect is aimed at the target (y 2), the second at the caster itself (y 1).
  EXPECT_EQ(caster.effect.aims, (std::vector<float>{2, 1}));
  CSession::PlaySkillEffects(14, 5, &caster, &target);
  EXPECT_EQ(target.effect.counts, (std::vector<int32_t>{5}));
  // The count and the aim reach an effect in its row's order.
  for (auto [id, first] :
       {std::pair{267, "aim"}, {540, "aim"}, {2055, "aim"}, {2056, "aim"}, {56, "count"}}) {
    // Fresh actors for each skill, so the list holds this cast's two calls alone. The size is
    // asserted first because front() on an empty list is undefined.
    FakeActor from(1), to(2);
    CSession::PlaySkillEffects(id, 4, &from, &to);
    ASSERT_EQ(from.effect.order.size(), 2u) << id;
    EXPECT_EQ(from.effect.order.front(), first) << id;
  }
  CSession::PlaySkillEffects(654, 1, nullptr, &target);
  EXPECT_TRUE(g_sounds.empty());
  CSession::PlaySkillEffects(8009, 3, &caster, &target);
  EXPECT_EQ(target.launched.back(), 567);
  CSession::PlaySkillEffects(47, 1, &caster, &target);
  // The counter runs from the start of the test, so nine also shows that the casts above spawned
  // none.
  EXPECT_EQ(g_projectiles, 9);
  size_t before = target.launched.size();
  // Caster and target are the same actor here, and the cast must launch nothing.
  CSession::PlaySkillEffects(2233, 1, &target, &target);
  EXPECT_EQ(target.launched.size(), before);
  for (int id : {0, 16, 9999, -1}) CSession::PlaySkillEffects(id, 1, &caster, &target);
  EXPECT_TRUE(g_sounds.empty());

  FakeActor off(1, false), offTarget(2, false);
  CSession::PlaySkillEffects(523, 1, &off, &offTarget);  // no effect made: no sound
  CSession::PlaySkillEffects(2426, 1, &off, &offTarget);
  CSession::PlaySkillEffects(654, 1, &off, &offTarget);
  // Three casts with no effect made leave one sound and no shake. Below, the shake of 2426 appears
  // once its effects can be made.
  EXPECT_EQ(g_sounds, (std::vector<std::string>{"effect\\EF_FireWall.wav"}));
  EXPECT_EQ(g_shakes, 0);
  CSession::PlaySkillEffects(2426, 1, &caster, &target);
  EXPECT_EQ(g_shakes, 1);
}

}  // namespace
