// Skeletal-model actors: their motions seen in pixels, the action-to-motion table, turning, the attack clock
// and the fading model a dead one leaves.
#include "../gfx/GfxFixture.h"
#include "GlbWriter.h"
#include "effect/WeatherMgr.h"
#include "gfx/ImageWriters.h"
#include "gfx/Renderer.h"
#include "platform/MessageBox.h"
#include "res/3dGrannyAnimBank.h"
#include "res/Res.h"
#include "session/Session.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"
#include "world/3dActor.h"
#include "world/3dModelObject.h"
#include "world/ActorFactory.h"
#include "world/ActorMsgIds.h"
#include "world/Scene.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace mw = modelwriter;

namespace {

constexpr int kKind = 7;
const char* const kModel = "beast_7.gr2";
constexpr float kShift = 20.0f;

// One bone carrying a red quad 24 wide and 24 high standing on the origin.
mw::Glb Body() {
  mw::Glb g = mw::MakeBoneChain(1, "root");
  mw::GlbMesh& mesh = g.meshes[0];
  mesh.vertices.clear();
  for (int c = 0; c < 4; ++c) {
    mw::GlbVertex v;
    v.position = {c & 1 ? 12.0f : -12.0f, c & 2 ? 24.0f : 0.0f, 0};
    v.normal = {0, 0, -1};
    v.uv = {c & 1 ? 1.0f : 0.0f, c & 2 ? 1.0f : 0.0f};
    mesh.vertices.push_back(v);
  }
  mesh.groups[0].indices = {0, 1, 2, 2, 1, 3};
  mesh.groups[0].material = 0;
  mw::GlbTexture red;
  red.name = "red.bmp";
  red.width = red.height = 2;
  red.pixels.assign(4, 0xFFFF0000u);
  g.textures = {red};
  g.materials = {{"skin", 0, -1}};
  return g;
}

// A motion file: the bone held at a model-space offset for the duration.
std::string Motion(const char* name, float x, float y, float seconds) {
  mw::Glb g = mw::MakeBoneChain(1, "root");
  g.meshes.clear();
  mw::GlbChannel ch;
  ch.bone = 0;
  ch.path = mw::GlbChannel::Translation;
  ch.times = {0, seconds};
  ch.values = {x, y, 0, x, y, 0};
  g.animations = {{name, {ch}}};
  return mw::WriteGlb(g);
}

CWorld* g_testWorld = nullptr;
void LeaveModel(const vector3d& pos, float facing, const char* name) {
  auto* object = new C3dModelObject(name);
  object->m_pos = pos;
  object->m_modelFacing = facing;
  g_testWorld->AddObject(object);
}

class C3dActorTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
    m_dir.Write(std::string("data/model/3dmob/") + kModel, mw::WriteGlb(Body()));
    // Stand in place, walk to the left, attack to the right, fall down, flinch up.
    const struct {
      const char* name;
      float x, y, seconds;
    } motions[] = {{"stand", 0, 0, 2.0f},
                   {"move", -kShift, 0, 2.0f},
                   {"attack", kShift, 0, 1.0f},
                   {"dead", 0, -kShift, 1.0f},
                   {"damage", 0, kShift, 0.5f}};
    for (int m = 0; m < 5; ++m) {
      const std::string path = "model/3dmob_bone/" + std::to_string(kKind) + "_" + motions[m].name + ".gr2";
      m_dir.Write("data/" + path, Motion(motions[m].name, motions[m].x, motions[m].y, motions[m].seconds));
      std::string key = path;
      for (char& c : key)
        if (c == '/') c = '\\';
      ASSERT_TRUE(g_animBank.LoadFile(key.c_str(), kKind, m));
    }
    SetScene(&m_world, nullptr);
    g_testWorld = &m_world;
    g_actorFactory.modelObject = LeaveModel;
    m_view.MakeIdentity();
    m_view.m42 = 12.0f;  // the body's middle on the screen's middle
    m_view.m43 = 200.0f;
  }
  void TearDown() override {
    m_world.ClearAll();
    g_actorFactory = {};
    g_testWorld = nullptr;
    SetScene(nullptr, nullptr);
    g_animBank.Clear();
    CResMgr::GetInstance().UnloadAll();
    m_chdir.reset();
    GfxTest::TearDown();
  }

  // A skeletal monster of the job standing at the origin (the model is drawn 2 units off its position).
  C3dActor* Spawn(uint32_t aid, int job = 1500) {
    auto* actor = new C3dActor(kModel);
    m_world.AddActor(actor);
    int32_t record[28] = {static_cast<int32_t>(aid), job, 0, 0, 0, 4, 150};
    actor->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(record), 0, 0);
    actor->m_pos = {2, 0, 2};
    actor->m_roty = 0;
    return actor;
  }
  void Draw(CGameObject& object) {
    ++g_renderer->m_frameCounter;
    g_renderer->ClearEx(true);
    object.Render(m_view);
    ASSERT_TRUE(g_renderer->DrawScene());
  }
  // Whether the screen point of a world point shows the red body.
  bool RedAt(float x, float y) {
    float sx, sy, oow;
    g_renderer->ProjectVertex({x, y, 0}, m_view, &sx, &sy, &oow);
    const int px = static_cast<int>(sx), py = static_cast<int>(sy);
    EXPECT_TRUE(px >= 0 && py >= 0 && px < kWidth && py < kHeight)
        << x << "," << y << " at " << sx << "," << sy;
    if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) return false;
    const uint32_t p = Pixel(px, py);
    return (p >> 16) > 100 && ((p >> 8) & 255) < 40 && (p & 255) < 40;
  }
  // Where the body stands: -1 left, 0 in place, 1 right, 2 lower, 3 higher (world y grows downward).
  int Where() {
    const bool centre = RedAt(0, -12), left = RedAt(-kShift, -12), right = RedAt(kShift, -12);
    const bool low = RedAt(0, -12 + kShift), high = RedAt(0, -12 - kShift);
    if (centre + left + right + low + high != 1) return -9;
    return centre ? 0 : left ? -1 : right ? 1 : low ? 2 : 3;
  }

  TempDir m_dir;
  std::unique_ptr<ScopedChdir> m_chdir;
  CWorld m_world;
  C3dMatrix m_view{};
};

TEST_F(C3dActorTest, EachMotionPosesTheModelAndAnAttackReturnsToStanding) {
  C3dActor* actor = Spawn(7001);
  ASSERT_TRUE(actor->GetBody().HasModel());
  actor->OnProcess();  // the first step faces the model the actor's way
  Draw(*actor);
  EXPECT_EQ(Where(), 0);
  actor->SetState(CGameActor::kWalk);
  clock.Advance(100);
  Draw(*actor);
  EXPECT_EQ(Where(), -1);
  actor->SetState(CGameActor::kAttack);
  EXPECT_EQ(actor->GetPlayingMotion(), 2);
  clock.Advance(100);
  Draw(*actor);
  EXPECT_EQ(Where(), 1);
  // The attack plays once: one model second, half a second of real time.
  clock.Advance(500);
  Draw(*actor);  // this pose still ends the attack; the stand takes over from the next
  EXPECT_EQ(actor->GetPlayingMotion(), 0);
  clock.Advance(16);
  Draw(*actor);
  EXPECT_EQ(Where(), 0);
  EXPECT_EQ(actor->m_stateId, CGameActor::kAttack);  // the state stays until the next one
  actor->SetState(CGameActor::kHurt);
  clock.Advance(50);
  Draw(*actor);
  EXPECT_EQ(Where(), 3);
}

// A damaged motion file is read and reported once in the run: the actions of the kind's monsters that ask
// for the motion again find it missing, without reading the file or showing its box again.
TEST_F(C3dActorTest, ADamagedMotionFileIsReadAndReportedOnce) {
  plat::ScriptedMessageBoxes boxes;
  boxes.quiet = true;
  qeltest::ScopedMessageBoxes useBoxes(boxes);
  m_dir.Write("data/model/3dmob/hound_8.gr2", mw::WriteGlb(Body()));
  m_dir.Write("data/model/3dmob_bone/8_attack.gr2", "no skeletal file at all");
  for (uint32_t aid = 7100; aid < 7110; ++aid) {
    auto* actor = new C3dActor("hound_8.gr2");
    m_world.AddActor(actor);
    int32_t record[28] = {static_cast<int32_t>(aid), 1500, 0, 0, 0, 4, 150};
    actor->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(record), 0, 0);
    for (int action = 0; action < 100; ++action) {
      actor->SetState(CGameActor::kAttack);
      EXPECT_EQ(actor->GetControl(2), 0u);
      actor->SetState(CGameActor::kStand);
    }
  }
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Unable to access file data .gr2");
  // The kind's other motions are still read when asked for.
  m_dir.Write("data/model/3dmob_bone/8_move.gr2", Motion("move", -kShift, 0, 2.0f));
  EXPECT_NE(g_animBank.GetAnimation(8, 1), nullptr);
}

TEST_F(C3dActorTest, ActionsPlayTheirMotions) {
  C3dActor* actor = Spawn(7002);
  const std::pair<int, int> table[] = {{0, 0},  {8, 1},  {16, 0}, {24, 5}, {32, 11}, {40, 12},
                                       {48, 4}, {56, 0}, {64, 3}, {80, 2}, {88, 2}};
  for (const auto& [action, motion] : table) {
    actor->SetAction(action, 0, 1);
    EXPECT_EQ(actor->GetPlayingMotion(), motion) << action;
    EXPECT_EQ(C3dActor::MotionOfAction(action), motion) << action;
    // Exactly one control runs: the one of the motion, when the model has it.
    for (int m = 0; m < CSkelBody::kMotions; ++m)
      if (m != motion) {
        EXPECT_EQ(actor->GetControl(m), 0u) << action << " " << m;
      }
    EXPECT_EQ(actor->GetControl(motion) != 0, motion <= 4) << action;
  }
}

TEST_F(C3dActorTest, TheModelTurnsSixDegreesATickTowardTheActorsFacing) {
  C3dActor* actor = Spawn(7003);
  actor->m_roty = -170;
  actor->OnProcess();
  ASSERT_FLOAT_EQ(actor->GetModelFacing(), 350);  // set outright on the first step
  // Target angle 0: 350 is 350 above it, so the model turns up through 360 to 2 and stops.
  actor->m_roty = 180;
  const float expected[] = {356, 362, 2, 2};
  for (float want : expected) {
    actor->OnProcess();
    EXPECT_FLOAT_EQ(actor->GetModelFacing(), want);
  }
  // 10 above the target: no turn; 100 above: down by 6.
  for (const auto& [above, step] : {std::pair{10.0f, 0.0f}, std::pair{100.0f, -6.0f}}) {
    actor->m_roty = 180.0f - (actor->GetModelFacing() - above);
    const float before = actor->GetModelFacing();
    actor->OnProcess();
    EXPECT_FLOAT_EQ(actor->GetModelFacing(), before + step) << above;
  }
}

TEST_F(C3dActorTest, AQuickAttackRunsItsModelClockFasterInTheProcessStep) {
  C3dActor* actor = Spawn(7004);
  actor->SetState(CGameActor::kAttack);
  actor->m_attackSpeedFactor = 0.5f;
  clock.Advance(100);
  actor->ProcessMotion();  // 2 / 0.5 times real time
  EXPECT_NEAR(actor->GetBody().GetModelSeconds(), 0.4f, 1e-4f);
  clock.Advance(100);
  Draw(*actor);  // twice real time
  EXPECT_NEAR(actor->GetBody().GetModelSeconds(), 0.6f, 1e-4f);
  EXPECT_EQ(actor->m_isMotionFinished, 0);  // attacking
}

TEST_F(C3dActorTest, ADeadActorLeavesAModelThatPlaysItsDeathAndFades) {
  C3dActor* actor = Spawn(7005);
  actor->OnProcess();
  actor->m_roty = 90;
  actor->SetState(CGameActor::kDead);
  m_world.Process();  // the actor leaves; its model stays behind
  EXPECT_EQ(m_world.GetActorByAid(7005), nullptr);
  C3dModelObject* model = nullptr;
  for (const auto& object : m_world.GetObjects())
    if (auto* m = dynamic_cast<C3dModelObject*>(object.get())) model = m;
  ASSERT_NE(model, nullptr);
  EXPECT_FLOAT_EQ(model->m_modelFacing, 180);  // as the model last faced
  model->m_pos = {0, 0, 0};
  model->m_modelFacing = 180;
  clock.Advance(100);
  Draw(*model);
  EXPECT_EQ(Where(), 2);
  // Fully shown for 356 steps, then fading; gone on its 602nd step.
  while (model->m_age < 356) m_world.Process();
  EXPECT_EQ(model->m_alpha, 255);
  m_world.Process();
  EXPECT_EQ(model->m_alpha, 244);
  while (model->m_age < 601) m_world.Process();
  EXPECT_EQ(model->m_alpha, 0);
  ASSERT_EQ(m_world.GetObjects().size(), 1u);
  m_world.Process();
  EXPECT_TRUE(m_world.GetObjects().empty());
}

TEST_F(C3dActorTest, TheModelIsShadedByTheWeathersLightDirectionNotTheMaps) {
  C3dActor* actor = Spawn(7007);
  actor->OnProcess();
  auto centre = [&] {
    Draw(*actor);
    float sx, sy, oow;
    g_renderer->ProjectVertex({0, -12, 0}, m_view, &sx, &sy, &oow);
    return Pixel(static_cast<int>(sx), static_cast<int>(sy)) & 0xFFFFFF;
  };
  m_world.m_sceneLight.dir = g_weatherMgr.GetLightDir();
  const uint32_t weather = centre();
  EXPECT_GT(weather >> 16, 100u) << std::hex << weather;
  // A map light from the front or from behind changes nothing.
  for (float z : {-1000.0f, 1000.0f}) {
    m_world.m_sceneLight.dir = {0, 0, z};
    EXPECT_EQ(centre(), weather) << z;
  }
}

// A guild flag (job 722) of the guild its entry names: its second mesh shows the guild's emblem in place of
// its own picture, also when the emblem comes after the flag was first drawn, and both are lit by the
// camera's view direction carried by the view matrix (as a point), J = trunc(100 I + 155), whatever the
// weather's light.
TEST_F(C3dActorTest, AGuildFlagShowsItsGuildsEmblemLitFromTheCamera) {
  const std::array<float, 3> normal{0, 0.6f, 0.8f};
  mw::Glb g = Body();
  g.meshes[0].vertices[0].normal = normal;
  for (mw::GlbVertex& v : g.meshes[0].vertices) v.normal = normal;
  mw::GlbMesh face = g.meshes[0];  // the same quad beside the pole, with a green picture of its own
  for (mw::GlbVertex& v : face.vertices) v.position[0] += 24;
  face.groups[0].material = 1;
  g.meshes.push_back(face);
  mw::GlbTexture green;
  green.name = "green.bmp";
  green.width = green.height = 2;
  green.pixels.assign(4, 0xFF00FF00u);
  g.textures.push_back(green);
  g.materials.push_back({"face", 1, -1});
  m_dir.Write("data/model/3dmob/flag_7.gr2", mw::WriteGlb(g));
  constexpr int kGuild = 77, kVersion = 2;
  auto* flag = new C3dActor("flag_7.gr2");
  m_world.AddActor(flag);
  // The entry record's emblem version and the guild id's two halves.
  int32_t record[28] = {7008, 722, 0, 0, 0, 4, 150};
  record[17] = kVersion, record[18] = 0, record[19] = kGuild;
  flag->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(record), 0, 0);
  ASSERT_EQ(flag->GetGuildId(), kGuild);
  flag->m_pos = {0, 0, 0};
  flag->OnProcess();
  // The view direction (no scene view here: straight ahead) carried by the view as a point.
  const float lx = 0, ly = m_view.m42, lz = 1 + m_view.m43;
  const float length = std::sqrt(lx * lx + ly * ly + lz * lz);
  const float lit = (normal[1] * ly + normal[2] * lz) / length;
  const int expected = static_cast<int>(100 * std::clamp(lit, 0.0f, 1.0f) + 155);
  int red = 0, emblemPixels = 0, greenPixels = 0, emblemBlue = 0;
  const auto look = [&] {
    red = emblemPixels = greenPixels = emblemBlue = 0;
    Draw(*flag);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t p = Pixel(x, y);
        const int r = static_cast<int>(p >> 16 & 255), gr = static_cast<int>(p >> 8 & 255),
                  b = static_cast<int>(p & 255);
        if (r > 100 && gr < 40 && b < 40) red = std::max(red, r);
        if (gr > 100 && r < 40 && b < 40) ++greenPixels;
        if (b > 100 && b > 2 * r && b > gr) ++emblemPixels, emblemBlue = std::max(emblemBlue, b);
      }
  };
  // Drawn before the emblem has come (the zone is asked for it): a clear face; then the emblem arrives, and
  // the face shows it a moment later.
  look();
  EXPECT_EQ(emblemPixels, 0);
  EXPECT_EQ(greenPixels, 0) << "the face's own picture shows";
  char emblem[128];
  g_session.GetEmblemFileName(emblem, sizeof emblem, kGuild, kVersion);
  m_dir.Write(std::string("_tmpEmblem/") + emblem,
              imgtest::Zlib(imgtest::Bmp24(24, 24, std::vector<uint32_t>(24 * 24, 0x3060C0))));
  look();
  EXPECT_EQ(emblemPixels, 0) << "looked for again at once";
  clock.Advance(1100);
  for (float z : {-1000.0f, 1000.0f}) {
    m_world.m_sceneLight.dir = {0, 0, z};
    look();
    EXPECT_NEAR(red, expected, 3) << "the pole's shade under a map light from " << z;
    EXPECT_GT(emblemPixels, 100) << "the emblem on the flag's face";
    EXPECT_NEAR(emblemBlue, 0xC0 * expected / 255, 8) << "the emblem's blue, in the face texture's 5 bits";
    EXPECT_EQ(greenPixels, 0) << "the face's own picture shows";
  }
}

TEST_F(C3dActorTest, ModelsWithNinetyInTheNameStandUpByAQuarterTurn) {
  const vector3d up{0, 1, 0};
  const vector3d flat = SkelModelMatrix("wall90_1.gr2", 180, {0, 0, 0}).Transform(up);
  const vector3d turned = SkelModelMatrix("wall_1.gr2", 180, {0, 0, 0}).Transform(up);
  EXPECT_NEAR(std::fabs(flat.z), 1.0f, 1e-5f);
  EXPECT_NEAR(flat.y, 0.0f, 1e-5f);
  EXPECT_NEAR(turned.y, -1.0f, 1e-5f);
}

TEST_F(C3dActorTest, AMissingModelLeavesTheActorUndrawn) {
  auto* actor = new C3dActor("nothing_7.gr2");
  m_world.AddActor(actor);
  int32_t record[28] = {7006, 1500, 0, 0, 0, 0, 150};
  actor->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(record), 0, 0);
  EXPECT_FALSE(actor->GetBody().HasModel());
  actor->SetState(CGameActor::kAttack);
  actor->OnProcess();
  Draw(*actor);
  EXPECT_EQ(Where(), -9);
}

}  // namespace
