// Player characters: the files their look values name, the entry messages, poses, the gauge and the look
// refresh.
#include "SpriteWriter.h"
#include "platform/CodePage.h"
#include "res/ActRes.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "session/Session.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "world/ActorFactory.h"
#include "world/ActorMsgIds.h"
#include "world/Pc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sw = spritewriter;

namespace {

// Dresses and drives player characters through appearance setters, messages and state changes,
// then compares the resources and fields they end up with. Put writes tiny action and sprite pairs
// into a temporary data folder, and Spr fetches a sprite by the same stem from the resource
// manager, so equal pointers mean the character chose that very file. Stems are CP949 strings
// built by K and the session's name tables, while the files on disk get UTF-8 paths. The resource
// manager, the session and the actor factory are global, so the fixture saves or empties what a
// test may have changed.
std::string K(const char* utf8) { return plat::Cp949(utf8); }

class PcTest : public ::testing::Test {
 protected:
  // The working directory moves first, since resource paths are relative to it. The factory is
  // saved whole because tests replace its callbacks.
  void SetUp() override {
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
    g_session.BuildNameTables();
    m_savedFactory = g_actorFactory;
  }
  // Unloading keeps a sprite cached from this test's folder from answering the same name in the
  // next test. The working directory is left last, before the temporary folder itself goes.
  void TearDown() override {
    g_actorFactory = m_savedFactory;
    CResMgr::GetInstance().UnloadAll();
    m_chdir.reset();
  }
  // A one-frame action file and sprite under a CP949 stem below "sprite\".
  void Put(const std::string& stem) {
    // The stem is converted before its separators are changed: in UTF-8 each byte of a multi-byte
    // character is 0x80 or above, so the loop can only hit real backslashes.
    std::string path = "data/sprite/" + plat::ToUtf8(stem, 949);
    for (char& c : path)
      if (c == '\\') c = '/';
    sw::Act act;
    // Eight actions of one motion each, with delay 4.
    act.actions.resize(8, {{sw::Motion{}}, 4.0f});
    m_dir.Write(path + ".act", sw::WriteAct(act));
    sw::Sprite spr;
    // One 2 x 2 image whose four pixels all use palette index 1.
    spr.palImages = {{2, 2, std::vector<uint8_t>(4, 1)}};
    m_dir.Write(path + ".spr", sw::WriteSpr(spr));
  }
  // The cast turns a missing resource, or one of another type, into null. Tests rely on the
  // manager handing out one object per name while it stays loaded.
  static CSprRes* Spr(const std::string& stem) {
    return dynamic_cast<CSprRes*>(CResMgr::GetInstance().Get((stem + ".spr").c_str()));
  }
  // The stem carries the male word whatever the job, so tests that compare weapon layers dress the
  // character with sex 1.
  static std::string WeaponStem(int job, const char* rest) {
    return K("인간족\\") + g_session.GetWeaponJobPath(job) + K("_남") + K(rest);
  }
  // Returning a std::string copies the text before buf goes out of scope.
  static std::string BodyStem(int job, int sex) {
    char buf[CSession::kLookPathSize];
    return g_session.GetBodyPathStem(job, sex, buf);
  }

  // Declared before m_chdir, so it is destroyed after it and the folder is no longer the working
  // directory when it is removed.
  TempDir m_dir;
  std::unique_ptr<ScopedChdir> m_chdir;
  ActorFactory m_savedFactory;
};

TEST_F(PcTest, WeaponWordsChooseThePairTheItemOrTheKindAndTheShield) {
  const int job = 12;  // wields two weapons
  // Three weapon looks, each with its glow: the dagger and sword pair, the dagger alone, and item
  // 1202. All lie on disk together, so a wrong choice finds a different sprite instead of none.
  for (const char* rest : {"_단검_검", "_단검_검_검광", "_단검", "_단검_검광", "_1202", "_1202_검광"})
    Put(WeaponStem(job, rest));
  const std::string shield = K("방패\\") + g_session.GetWeaponJobPath(job) + K("_남_가드");
  Put(shield);
  CPc pc;
  // The weapon word packs two item ids: the low 16 bits hold the right hand, here dagger 1201, and
  // the high 16 bits the left hand, here sword 1101.
  pc.SetAppearanceEx(job, 1, 0, (1101 << 16) | 1201, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(pc.GetLayerSpr(kPcWeapon), Spr(WeaponStem(job, "_단검_검"))) << "a dagger and a sword";
  EXPECT_EQ(pc.GetLayerSpr(kPcWeaponGlow), Spr(WeaponStem(job, "_단검_검_검광")));
  EXPECT_EQ(pc.m_shield, 0);

  // A shield in the left hand: the dagger alone, and the shield from the item id.
  pc.SetAppearanceEx(job, 1, 0, (2101 << 16) | 1201, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(pc.GetLayerSpr(kPcWeapon), Spr(WeaponStem(job, "_단검")));
  EXPECT_EQ(pc.GetLayerSpr(kPcWeaponGlow), Spr(WeaponStem(job, "_단검_검광")));
  EXPECT_EQ(pc.m_shield, 1);
  EXPECT_EQ(pc.GetLayerSpr(kPcShield), Spr(shield));

  // An item with sprites of its own is drawn with them; a book id 1599 with none.
  pc.SetWeapon(1202);
  // The item's own pair wins even though the dagger files are also there.
  EXPECT_EQ(pc.GetLayerSpr(kPcWeapon), Spr(WeaponStem(job, "_1202")));
  EXPECT_EQ(pc.GetLayerSpr(kPcWeaponGlow), Spr(WeaponStem(job, "_1202_검광")));
  pc.SetWeapon(1599);
  EXPECT_EQ(pc.GetLayerSpr(kPcWeapon), nullptr);
  EXPECT_EQ(pc.GetLayerSpr(kPcWeaponGlow), nullptr);
  // The value is kept although nothing is drawn for it, so an empty layer does not mean an empty
  // hand.
  EXPECT_EQ(pc.GetWeapon(), 1599);

  // A look-change of the weapon word keeps a shield id of the left hand.
  pc.SetLook(2, (2101 << 16) | 1201);
  EXPECT_EQ(pc.GetLayerSpr(kPcShield), Spr(shield));
  // The list of action names must stay in step with the loaded layers; a look-change that swapped
  // only the resource would show here.
  EXPECT_EQ(pc.GetLayerActNames()[kPcWeapon], pc.GetLayerAct(kPcWeapon)->GetName());
}

TEST_F(PcTest, JobSexHairAndCostumeRulesPickTheBody) {
  // Both sexes are written for each job, so a body picked with the wrong sex is a real but
  // different sprite.
  for (int job : {0, 19, 20, 22, 26, 27})
    for (int sex : {0, 1}) Put(BodyStem(job, sex));
  Put(WeaponStem(4047, "_발광"));
  CPc pc;
  // Job 19 is sent with sex 0 and hair 40; both are corrected before the body is looked up, so the
  // stem is that of sex 1.
  pc.SetAppearance(19, 0, 40, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(pc.m_sex, 1) << "a male job";
  EXPECT_EQ(pc.m_head, 13) << "an unknown hair style";
  EXPECT_EQ(pc.GetLayerSpr(kPcBody), Spr(BodyStem(19, 1)));
  EXPECT_EQ(pc.GetSpr(), pc.GetLayerSpr(kPcBody)) << "the render object shows the body";
  // The opposite case: job 20 turns a sent sex 1 into 0.
  pc.SetAppearance(20, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(pc.m_sex, 0);

  // Option bits and the job whose body they must show on job 0. Bit 0x8000 cancels the costume of
  // 0x10000, and 0x1000 wins over both 0x10000 and 0x40000.
  struct Case {
    int option, bodyJob;
  } costumes[] = {{0x10000 | 0x8000, 0}, {0x10000, 26}, {0x40000, 27}, {0x1000 | 0x10000 | 0x40000, 22}};
  for (const Case& c : costumes) {
    // The option is set before dressing, because the body is chosen from it during SetAppearance.
    pc.m_option = c.option;
    pc.SetAppearance(0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(pc.GetLayerSpr(kPcBody), Spr(BodyStem(c.bodyJob, 1))) << std::hex << c.option;
  }

  // Bare hands of the shining jobs show only their glow.
  pc.m_option = 0;
  pc.SetAppearanceEx(4047, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(pc.GetLayerSpr(kPcWeapon), nullptr);
  EXPECT_EQ(pc.GetLayerSpr(kPcWeaponGlow), Spr(WeaponStem(4047, "_발광")));
  // Clothes colours below 2 become the first-class default of 1.
  pc.SetAppearanceEx(4001, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(pc.m_usePalName, 1);
  // Job 1 ends with 0 even though a 1 is sent, whereas job 4001 above got 1 from a 0.
  pc.SetAppearanceEx(1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0);
  EXPECT_EQ(pc.m_usePalName, 0);
}

TEST_F(PcTest, ALookSentAgainKeepsItsLayersAndSetsBackWhatChangedSince) {
  for (int sex : {0, 1}) Put(BodyStem(0, sex));
  CPc pc;
  pc.SetAppearance(0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  CSprRes* body = pc.GetLayerSpr(kPcBody);
  CActRes* act = pc.GetLayerAct(kPcBody);
  // Without these checks the later comparisons could pass with null on both sides.
  ASSERT_NE(body, nullptr);
  ASSERT_NE(act, nullptr);
  pc.SetAppearance(0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(pc.GetLayerSpr(kPcBody), body);
  EXPECT_EQ(pc.GetSpr(), body);
  // A layer, or the render object's own pair, replaced in between is set back by the same look.
  pc.SetLayerSpr(kPcBody, "");
  // The values are the same as last time, so the character has to look at the layer itself to
  // notice that it was replaced.
  pc.SetAppearance(0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(pc.GetLayerSpr(kPcBody), body);
  pc.SetSpr("");
  pc.SetAct("");
  pc.SetAppearance(0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(pc.GetSpr(), body);
  EXPECT_EQ(pc.GetAct(), act);
  // Another sex is another body, and the first one comes back with its sex.
  pc.SetAppearance(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(pc.GetLayerSpr(kPcBody), Spr(BodyStem(0, 0)));
  // Shows that the two sexes really load different sprites, which the check of the return to sex 1
  // needs.
  EXPECT_NE(pc.GetLayerSpr(kPcBody), body);
  pc.SetAppearance(0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(pc.GetLayerSpr(kPcBody), body);
  EXPECT_EQ(pc.GetSpr(), body);
}

TEST_F(PcTest, EntryRecordsPlaceAndDressTheCharacter) {
  // Static, so the callback reaches it without a capture; it is cleared because it outlives a
  // single run of the test.
  static std::vector<int> emotions;
  emotions.clear();
  g_actorFactory.emotion = [](CGameActor&, int emotion) -> CGameObject* {
    emotions.push_back(emotion);
    return nullptr;
  };
  int32_t r[28] = {};
  // The entry record is a plain array of 32-bit words: r[0] is the actor id, r[3] and r[4] the
  // cell, r[6] the move speed, r[9] the head, r[12] the state word and r[20] the head palette.
  r[0] = 150001, r[1] = 1, r[2] = 1, r[3] = 10, r[4] = 12, r[5] = 2, r[6] = 120;
  r[9] = 5, r[10] = 2, r[11] = 1, r[12] = 2, r[17] = 1, r[18] = 2, r[19] = 3;
  r[20] = 4, r[21] = 3, r[22] = 1, r[25] = -1, r[26] = 7;
  CPc pc;
  // The record travels as an address inside an integer argument, so the array must outlive the
  // call.
  pc.SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(r), 0, 0);
  EXPECT_EQ(pc.m_aid, 150001u);
  EXPECT_EQ(pc.m_moveSpeed, 120);
  EXPECT_EQ(std::vector<int>({pc.m_head, pc.m_weapon, pc.m_headgearLow, pc.m_headgearTop, pc.m_headgearMid,
                              pc.m_shield, pc.m_headPalette, pc.m_usePalName}),
            std::vector<int>({5, 2, 1, 2, 3, 1, 4, 3}));
  EXPECT_EQ(std::make_pair(pc.m_cellX, pc.m_cellY), std::make_pair(10, 12));
  EXPECT_EQ(pc.m_stateId, CGameActor::kSit);
  EXPECT_EQ(pc.m_baseAction, 16);
  EXPECT_EQ(pc.m_curMotion, 1) << "the sitting pose shows the head turned";
  EXPECT_EQ(emotions, std::vector<int>{34}) << "a bad manner shows its mark";

  // Turning the head shows at once while seated, not while walking.
  pc.SendMsg(nullptr, AM_HEADDIR, 2, 0, 0);
  EXPECT_EQ(pc.m_curMotion, 2);
  pc.m_stuck = 0;
  CPc walker;
  walker.SetState(CGameActor::kWalk);
  // Gives the walker a known frame, so any change by the head message would show.
  walker.m_curMotion = 0;
  walker.SendMsg(nullptr, AM_HEADDIR, 2, 0, 0);
  EXPECT_EQ(walker.m_curMotion, 0);

  // State words: 1 lies dead, an unknown one stands with a trace.
  CPc dead, odd;
  r[12] = 1;
  // The same record is reused with only its state word changed.
  dead.SendMsg(nullptr, AM_STANDENTRY, reinterpret_cast<intptr_t>(r), 0, 0);
  EXPECT_EQ(dead.m_stateId, CGameActor::kDead);
  // Capturing starts just before the odd state word is sent, so the line found below comes from
  // that message.
  qeltest::LogCapture log;
  r[12] = 9;
  odd.SendMsg(nullptr, AM_NEWENTRY2, reinterpret_cast<intptr_t>(r), 0, 0);
  EXPECT_EQ(odd.m_stateId, CGameActor::kStand);
  bool traced = false;
  for (const std::string& line : log.lines())
    traced = traced || line.find("UNKNOWN PCSTATE") != std::string::npos;
  EXPECT_TRUE(traced);

  odd.SendMsg(nullptr, AM_PC_114, 4, 9, 0);
  EXPECT_EQ(std::make_pair(odd.m_pvpPlayers, odd.m_pvpRank), std::make_pair(4, 9));
}

TEST_F(PcTest, MountBitsRefreshTheLook) {
  Put(BodyStem(7, 1));
  Put(BodyStem(13, 1));
  CPc pc;
  pc.SetAppearance(7, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(pc.GetLayerSpr(kPcBody), Spr(BodyStem(7, 1)));
  pc.m_option = 0x20;
  // Either message must redraw job 7 as the mounted body of job 13 while option bit 0x20 is set;
  // the plain job is handed in again before each pass.
  for (int msg : {AM_MOUNT_ON, AM_REFRESH_LOOK}) {
    pc.SetJobAppearance(7);
    pc.SendMsg(nullptr, msg, 0, 0, 0);
    EXPECT_EQ(pc.GetLayerSpr(kPcBody), Spr(BodyStem(13, 1))) << msg;
  }
  // The bit is cleared before the message, so the refreshed look is that of job 7 on foot.
  pc.m_option = 0;
  pc.SendMsg(nullptr, AM_MOUNT_OFF, 0, 0, 0);
  EXPECT_EQ(pc.GetLayerSpr(kPcBody), Spr(BodyStem(7, 1)));
}

TEST_F(PcTest, AttacksCastsAndSittingChooseTheirPoses) {
  static std::vector<uint32_t> arrows;
  arrows.clear();
  g_actorFactory.projectile = [](CGameActor&, uint32_t target, float, int) { arrows.push_back(target); };
  static int stood = 0;
  stood = 0;
  g_actorFactory.itemUseOver = [] { ++stood; };

  CPc archer;
  archer.SetAppearance(3, 1, 0, 11, 0, 0, 0, 0, 0, 0);  // a bow
  archer.m_targetAid = 99;
  archer.SetState(CGameActor::kAttack);
  EXPECT_EQ(arrows, std::vector<uint32_t>{99});
  EXPECT_EQ(archer.m_stateId, CGameActor::kAttack);
  // An attack without a projectile has its hit at frame 6, as the gunner below shows; the bow's
  // lies later.
  EXPECT_GT(archer.m_attackFrame, 6.0f) << "the arrow's flight is added";
  // After an attack the character stands ready.
  archer.SetState(CGameActor::kStand);
  EXPECT_EQ(archer.m_baseAction, 32);
  EXPECT_EQ(stood, 1);
  // The ready pose 32 follows an attack only once; standing again gives the plain action 0.
  archer.SetState(CGameActor::kStand);
  EXPECT_EQ(archer.m_baseAction, 0);
  // The second motion fires for weapon values 13 and 14 only.
  archer.SetState(CGameActor::kAttack3);
  EXPECT_EQ(arrows.size(), 1u);
  archer.m_weapon = 13;
  archer.SetState(CGameActor::kAttack3);
  EXPECT_EQ(arrows.size(), 2u);
  // A bow's attack time is not capped.
  archer.m_weapon = 11;
  // A time of 864 gives the bow factor 2.0, while weapon 2 is held at 1.0 for the same time.
  archer.SetAttackMotion(864);
  EXPECT_FLOAT_EQ(archer.m_speedFactor, 2.0f);
  archer.m_weapon = 2;
  archer.SetAttackMotion(864);
  EXPECT_FLOAT_EQ(archer.m_speedFactor, 1.0f);

  CPc gunner;
  gunner.SetAppearance(24, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  gunner.SetState(CGameActor::kAttack2);
  EXPECT_EQ(gunner.m_stateId, CGameActor::kAttack2);
  EXPECT_EQ(gunner.m_baseAction, 32);
  EXPECT_TRUE(gunner.m_isForceFrame) << "the aiming pose";
  EXPECT_FLOAT_EQ(gunner.m_attackFrame, 6.0f);

  CPc seated;
  seated.SetState(CGameActor::kSit);
  EXPECT_TRUE(seated.m_isMotionFinished);
  // The state change is refused as a whole: the character stays in kSit.
  seated.SetState(CGameActor::kAttack2);
  EXPECT_EQ(seated.m_stateId, CGameActor::kSit) << "no cast pose while seated";
}

TEST_F(PcTest, TheGaugeFollowsTheCharacterUntilHidden) {
  CPc pc;
  pc.SendMsg(nullptr, AM_HP_GAUGE, 30, 100, 0);
  UIWindow* gauge = pc.m_hpGauge;
  ASSERT_NE(gauge, nullptr);
  pc.SendMsg(nullptr, AM_HP_GAUGE, 20, 100, 0);
  EXPECT_EQ(pc.m_hpGauge, gauge) << "made once";
  // A ratio of 1 keeps the expected gauge offsets in plain pixels.
  pc.m_pixelRatio = 1.0f;
  pc.SetScreenPos(200, 150);
  pc.OnProcess();
  // The gauge sits 30 left of the character, 200 - 30 = 170, and below it by 12/480 of the screen
  // height, which is 12 pixels on a screen 480 high.
  EXPECT_EQ(gauge->GetX(), 170);
  EXPECT_EQ(gauge->GetY(), 150 + g_windowMgr.GetScreenHeight() * 12 / 480);
  pc.SetScreenPos(260, 150);
  pc.OnProcess();
  EXPECT_EQ(gauge->GetX(), 230);
  // Hiding drops the gauge, so the pointer saved above is not used after this.
  pc.SendMsg(nullptr, AM_HIDDEN, 0, 0, 0);
  EXPECT_EQ(pc.m_hpGauge, nullptr);
}

}  // namespace
