// Skill units on a scripted clock: their effect rules, hidden traps and trap models, the hits they pass on,
// their pick boxes, and ground text laid out and drawn on the ground.
#include "WorldFixture.h"
#include "effect/Effect.h"
#include "effect/EffectDuration.h"
#include "session/Session.h"
#include "world/3dModelInstance.h"
#include "world/ActorMsgIds.h"
#include "world/Ground.h"
#include "world/LocalPlayer.h"
#include "world/PickTree.h"
#include "world/Scene.h"
#include "world/SkillUnit.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Records the queued hits it is sent.
class HitTarget : public CGameActor {
 public:
  struct Sent {
    HitRecord hit;
    intptr_t total;
  };
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override {
    if (msg == AM_QUEUE_HIT) m_sent.push_back({*reinterpret_cast<const HitRecord*>(p1), p2});
    return CGameActor::SendMsg(sender, msg, p1, p2, p3);
  }
  std::vector<Sent> m_sent;
};

class SkillUnitTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    g_renderer->SetSize(kWidth, kHeight);
    m_dir.Write("data/model/외부소품/트랩02.rsm", QuadModel(2.0f, "flat\\trap.bmp"));
    m_dir.Write("data/texture/flat/trap.bmp", imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0x0000FF)));
    m_oldAccount = g_session.m_accountId;
    g_session.m_accountId = kOwnAid;
    m_effectsWere = g_session.m_isEffectOn;
    g_session.m_isEffectOn = 1;
    SetScene(&m_world, nullptr);
  }
  void TearDown() override {
    SetScene(nullptr, nullptr);
    m_world.ClearAll();
    g_session.m_accountId = m_oldAccount;
    g_session.m_isEffectOn = m_effectsWere;
    WorldFixture::TearDown();
  }
  CSkillUnit* Place(uint32_t id, int kind, uint32_t creator = kOwnAid, uint8_t visible = 1) {
    CSkillUnit* unit = m_world.GetSkillUnitById(id);
    if (!unit) {
      unit = new CSkillUnit;
      m_world.AddSkillUnit(unit);
    }
    SkillUnitEntry entry;
    entry.unitId = id;
    entry.creatorAid = creator;
    entry.kind = kind;
    entry.cellX = 4, entry.cellY = 6;
    entry.visible = visible;
    unit->SendMsg(nullptr, AM_UNIT_ENTRY, reinterpret_cast<intptr_t>(&entry), 0, 0);
    return unit;
  }
  static size_t Count(const CSkillUnit& unit, int effectId) {
    return static_cast<size_t>(
        std::count_if(unit.m_effectList.begin(), unit.m_effectList.end(),
                      [effectId](const CEffect* e) { return e->m_effectId == effectId; }));
  }
  void Tick(CSkillUnit& unit, int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(16);
      unit.OnProcess();
    }
  }

  static constexpr uint32_t kOwnAid = 2000001;
  static constexpr uint32_t kStranger = 2000002;
  CWorld m_world;
  uint32_t m_oldAccount = 0;
  int32_t m_effectsWere = 0;
};

TEST_F(SkillUnitTest, ARepeatingUnitLaunchesAtOnceAndAgainBeforeTheLastEffectEnds) {
  CSkillUnit* wall = Place(1, 127);  // fire wall: effect 25, relaunched 7 ticks before its end
  ASSERT_EQ(GetEffectDuration(25), 40u);
  Tick(*wall);
  EXPECT_EQ(Count(*wall, 25), 1u);
  Tick(*wall, 32);
  EXPECT_EQ(Count(*wall, 25), 1u);
  Tick(*wall);  // 33 ticks after the first
  EXPECT_EQ(Count(*wall, 25), 2u);

  // A portal shows a plainer effect while effects are switched off.
  g_session.m_isEffectOn = 0;
  CSkillUnit* portal = Place(2, 128);
  Tick(*portal);
  EXPECT_EQ(Count(*portal, 36), 1u);
  EXPECT_EQ(Count(*portal, 317), 0u);
}

TEST_F(SkillUnitTest, AKeptEffectIsLaunchedOnceAndLivesAsLongAsTheUnit) {
  CSkillUnit* song = Place(1, 131);
  Tick(*song);
  ASSERT_EQ(Count(*song, 319), 1u);
  ASSERT_NE(song->m_keptEffect, nullptr);
  song->m_keptEffect->m_duration = 100;
  Tick(*song, 3);
  EXPECT_EQ(Count(*song, 319), 1u);
  EXPECT_EQ(song->m_keptEffect->m_duration, static_cast<int32_t>(100 + 3 * CSkillUnit::kKeptGrowth));
  // Kind 148 shows its effect once, however often it is placed.
  CSkillUnit* trap = Place(2, 148);
  Place(2, 148);
  EXPECT_EQ(Count(*trap, 145), 1u);
}

// A unit that puts its trap model on again stops its kept effect and takes it off its list: the list never
// keeps an effect that ends.
TEST_F(SkillUnitTest, AKeptEffectStoppedWithTheTrapModelLeavesTheList) {
  CSkillUnit* unit = Place(1, 203);  // a kept effect and a trap model
  Tick(*unit);
  ASSERT_NE(unit->m_keptEffect, nullptr);
  unit->SendMsg(nullptr, AM_UNIT_KIND, 203, 0, 0);  // the server names the unit's kind again
  EXPECT_EQ(unit->m_keptEffect, nullptr);
  for (const CEffect* e : unit->m_effectList) EXPECT_EQ(e->GetOwner(), unit);
  m_world.Process();
  Tick(*unit);
  EXPECT_EQ(Count(*unit, 142), 1u) << "launched anew";
}

TEST_F(SkillUnitTest, AStrangersHiddenTrapShowsOnlyWhenTriggeredWhileTheOwnersShowsAtOnce) {
  CSkillUnit* own = Place(1, 144, kOwnAid, 0);
  EXPECT_EQ(own->m_isBodyVisible, 1);
  EXPECT_NE(own->m_trapModel, nullptr);
  EXPECT_EQ(own->m_trackScreenBox, 1);

  CSkillUnit* hidden = Place(2, 144, kStranger, 0);
  EXPECT_EQ(hidden->m_isBodyVisible, 0);
  EXPECT_EQ(hidden->m_trapModel, nullptr);
  hidden->SendMsg(nullptr, AM_UNIT_SHOW, 0, 0, 0);
  EXPECT_EQ(hidden->m_isBodyVisible, 1);
  ASSERT_NE(hidden->m_trapModel, nullptr);
  EXPECT_FLOAT_EQ(hidden->m_trapModel->m_pos.x, hidden->m_pos.x);

  // A kind without a model drops the old one; turning into kind 140 shows the pending effect.
  CSkillUnit* changing = Place(3, 149);
  EXPECT_EQ(changing->m_pendingEffect, 139);
  changing->SendMsg(nullptr, AM_UNIT_KIND, 140, 0, 0);
  EXPECT_EQ(changing->m_job, 140);
  EXPECT_EQ(Count(*changing, 139), 1u);
  EXPECT_EQ(changing->m_trapModel, nullptr);
  EXPECT_EQ(changing->m_effectTick, CSkillUnit::kEffectTickStart);
}

// A trap's model takes the ground's light like the map's own models: its tint is its own colour plus the
// light of the cell it stands on, not saturated white.
TEST_F(SkillUnitTest, ATrapModelIsTintedByTheGroundUnderIt) {
  g_isLightMap = 1;
  WriteMap("flat", FlatMap("flat", 8, 255, 0x200000));  // cell light: red 0x40
  CWorld world;
  ASSERT_TRUE(world.LoadMap("flat.rsw", {0, 0, 0}));
  SetScene(&world, nullptr);
  auto* trap = new CSkillUnit;
  world.AddSkillUnit(trap);
  SkillUnitEntry entry;
  entry.unitId = 1, entry.creatorAid = kOwnAid, entry.kind = 144, entry.cellX = 8, entry.cellY = 8;
  entry.visible = 1;
  trap->SendMsg(nullptr, AM_UNIT_ENTRY, reinterpret_cast<intptr_t>(&entry), 0, 0);
  ASSERT_NE(trap->m_trapModel, nullptr);
  const C3dNode& node = *trap->m_trapModel->m_root;
  ASSERT_FALSE(node.m_faces.empty());
  for (size_t f = 0; f < node.m_faces.size(); ++f)
    for (int c = 0; c < 3; ++c) {
      const uint8_t* own = node.m_faces[f].rgb[c];
      EXPECT_EQ(node.m_tint[f * 9 + c * 3 + 0], std::min(255, own[0] + 0x40));
      EXPECT_EQ(node.m_tint[f * 9 + c * 3 + 1], own[1]);
      EXPECT_EQ(node.m_tint[f * 9 + c * 3 + 2], own[2]);
    }
  world.ClearAll();
}

TEST_F(SkillUnitTest, AHitIsPassedOnAsQueuedHitsTwoHundredMillisecondsApart) {
  auto* target = new HitTarget;
  target->m_aid = 77;
  m_world.AddActor(target);
  CSkillUnit* unit = Place(1, 130);
  // skill, damage, -, target, -, level, hits, slide x, slide y, -, hurt
  int32_t record[11] = {18, 300, 0, 77, 0, 5, 3, 10, 11, 0, 576};
  const uint32_t now = clock.NowMs();
  unit->SendMsg(nullptr, AM_SKILL_ACTION, reinterpret_cast<intptr_t>(record), 0, 0);
  ASSERT_EQ(target->m_sent.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const HitTarget::Sent& s = target->m_sent[i];
    EXPECT_EQ(s.hit.damage, 100);
    EXPECT_EQ(s.hit.dueTime, now + 200 * i);
    EXPECT_EQ(s.total, static_cast<intptr_t>(100 * (i + 1)));
    EXPECT_EQ(s.hit.attacker, 1u);
    EXPECT_EQ(s.hit.effect1, 49);  // skill 18's hit effect
    EXPECT_EQ(s.hit.slideX, 10);
    EXPECT_EQ(s.hit.value, 5);
    EXPECT_FLOAT_EQ(s.hit.hurtFactor, 2.0f);
  }
  // No target, or a hit count of 0 (one hit).
  record[3] = 78;
  unit->SendMsg(nullptr, AM_SKILL_ACTION, reinterpret_cast<intptr_t>(record), 0, 0);
  record[3] = 77, record[6] = 0, record[0] = 600;
  unit->SendMsg(nullptr, AM_SKILL_ACTION, reinterpret_cast<intptr_t>(record), 0, 0);
  ASSERT_EQ(target->m_sent.size(), 4u);
  EXPECT_EQ(target->m_sent[3].hit.damage, 300);
  EXPECT_EQ(target->m_sent[3].hit.effect1, -1);
}

TEST_F(SkillUnitTest, APickableUnitRegistersAPickBoxOfItsKind) {
  CSkillUnit* trap = Place(5, 141);
  g_pickTree.Reset(1, 0, 0, kWidth, kHeight);
  C3dMatrix view{};
  view.MakeIdentity();
  view.m41 = -trap->m_pos.x, view.m42 = -trap->m_pos.y, view.m43 = 300.0f - trap->m_pos.z;
  trap->Render(view);
  const PickBox* box =
      g_pickTree.Find(static_cast<float>(trap->m_screenX), static_cast<float>(trap->m_screenY));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->id, 5u);
  EXPECT_EQ(box->kind, 2);
  EXPECT_EQ(box->job, 141);
  // A fire wall is not pickable; a hidden unit only keeps its screen position.
  CSkillUnit* wall = Place(6, 127);
  CSkillUnit* hidden = Place(7, 141, kStranger, 0);
  g_pickTree.Reset(1, 0, 0, kWidth, kHeight);
  wall->Render(view);
  hidden->Render(view);
  EXPECT_EQ(g_pickTree.GetBoxCount(), 0u);
  g_pickTree.Clear();
}

TEST_F(SkillUnitTest, UnitsAtOrBehindTheEyeKeepTheirScreenPositionAndOfferNoPickBox) {
  CSkillUnit* trap = Place(5, 141);
  CSkillUnit* hidden = Place(7, 141, kStranger, 0);
  C3dMatrix view{};
  view.MakeIdentity();
  // The units' depth is the view's alone; they stand 50 to the right of the eye.
  view.m41 = 50.0f - trap->m_pos.x, view.m42 = -trap->m_pos.y, view.m33 = 0.0f;
  const auto renderAt = [&](float depth) {
    view.m43 = depth;
    g_pickTree.Reset(1, 0, 0, kWidth, kHeight);
    trap->Render(view);
    hidden->Render(view);
  };
  const auto screen = [](const CSkillUnit* u) { return std::make_pair(u->m_screenX, u->m_screenY); };
  renderAt(300.0f);
  ASSERT_EQ(g_pickTree.GetBoxCount(), 1u);
  const auto seen = screen(trap), hiddenSeen = screen(hidden);
  for (float depth : {0.0f, -0.0f, -300.0f, std::numeric_limits<float>::quiet_NaN()}) {
    renderAt(depth);
    EXPECT_EQ(g_pickTree.GetBoxCount(), 0u) << depth;
    EXPECT_EQ(screen(trap), seen) << depth;
    EXPECT_EQ(screen(hidden), hiddenSeen) << depth;
  }
  // Just before the eye the point lands past any screen: held far off it to the right.
  renderAt(1e-30f);
  EXPECT_EQ(screen(trap).first, 1 << 24);
  EXPECT_EQ(screen(hidden).first, 1 << 24);
  g_pickTree.Clear();
}

TEST(SkillUnit2LayoutTest, GlyphsAdvanceByTheirWidthsAndLongWordsBreakTheLine) {
  auto places = CSkillUnit2::LayoutText("AB!");
  ASSERT_EQ(places.size(), 3u);
  const int firstLine = ((144 - 3) / 24) * 36;
  const CSkillUnit2::GlyphPlace want[] = {
      {0, 0, firstLine, 32}, {1, 32, firstLine, 32}, {54, 64, firstLine, 16}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(places[i].glyph, want[i].glyph);
    EXPECT_EQ(places[i].x, want[i].x);
    EXPECT_EQ(places[i].y, want[i].y);
    EXPECT_EQ(places[i].width, want[i].width);
  }
  // "zz9?" : lower case and digits are wide, '?' narrow.
  places = CSkillUnit2::LayoutText("z9?");
  EXPECT_EQ(places[0].glyph, 51);
  EXPECT_EQ(places[1].glyph, 63);
  EXPECT_EQ(places[2].glyph, 53);
  // Eight letters, a space, then a word that would reach 352: it starts the next line at x 0.
  places = CSkillUnit2::LayoutText("ABCDEFGH WXYZ");
  const int y0 = ((144 - 13) / 24) * 36;
  EXPECT_EQ(places.back().glyph, 25);
  EXPECT_EQ(places.back().x, 96);
  EXPECT_EQ(places.back().y, y0 + 36);
  // A run of letters breaks before a glyph would reach the line's end.
  places = CSkillUnit2::LayoutText(std::string(11, 'A'));
  EXPECT_EQ(places[9].x, 288);
  EXPECT_EQ(places[10].x, 0);
  EXPECT_EQ(places[10].y, places[9].y + 36);
}

TEST_F(SkillUnitTest, GroundTextIsDrawnOnTheGroundAroundItsCell) {
  g_isLightMap = 0;
  WriteMap("flat", FlatMap("flat", 8, 255, 0));
  CWorld world;
  ASSERT_TRUE(world.LoadMap("flat.rsw", {0, 0, 0}));
  SetScene(&world, nullptr);
  // Every glyph a solid red cell.
  m_dir.Write("data/texture/effect/alpabet.bmp",
              imgtest::Bmp24(256, 256, std::vector<uint32_t>(65536, 0xFF0000)));
  auto* text = new CSkillUnit2;
  world.AddSkillUnit(text);
  text->SendMsg(nullptr, AM_SET_KIND, 9, 0, 0);
  if (world.GetPlayer()) world.GetPlayer()->m_roty = 0;  // the text turns with the player's facing
  // 24 letters: the middle of the texture lies on glyph G of the first line.
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWX";
  text->SendMsg(nullptr, AM_PACKET_117, reinterpret_cast<intptr_t>(letters.c_str()), 8, 8);
  ASSERT_NE(text->GetTexture(), nullptr);
  EXPECT_EQ(world.GetSkillUnitById(9), text);
  auto draw = [&] {
    ++g_renderer->m_frameCounter;
    g_renderer->ClearEx(true);
    CGround* ground = world.GetGround();
    const C3dMatrix view = TopView();
    ground->DrawCells(view, 0, 0, ground->GetWidth() - 1, ground->GetHeight() - 1, true);
    text->Render(view);
    EXPECT_TRUE(g_renderer->DrawScene());
  };
  draw();
  // The text lies west and north of the area's centre (screen up is +z); south of it the ground shows.
  EXPECT_TRUE(ColorNear(Pixel(kWidth / 2 - 2, kHeight / 2 - 2), 0xFF0000, 24))
      << std::hex << Pixel(kWidth / 2 - 2, kHeight / 2 - 2);
  EXPECT_TRUE(ColorNear(Pixel(kWidth / 2 - 2, kHeight / 2 + 12), 0xC08040, 12))
      << std::hex << Pixel(kWidth / 2 - 2, kHeight / 2 + 12);
  SetScene(&m_world, nullptr);
}

}  // namespace
