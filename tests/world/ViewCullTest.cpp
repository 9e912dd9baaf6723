// The view's culling: the frame it draws equals drawing every cell and model, and what lies well outside
// the view is not drawn.
#include "WorldFixture.h"
#include "app/RegistrySettings.h"
#include "effect/WeatherMgr.h"
#include "support/RealTimeWait.h"
#include "world/3dModelInstance.h"
#include "world/GameObject.h"
#include "world/Ground.h"
#include "world/View.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

class ViewCullTest : public WorldFixture {
 protected:
  static constexpr int kScreenW = 320;
  static constexpr int kScreenH = 240;
  static constexpr int kModels = 81;

  void SetUp() override {
    WorldFixture::SetUp();
    // A larger screen than the other world tests, so that a frame shows many cells.
    Close();
    Open(kScreenW, kScreenH);
    g_isLightMap = 1;
    for (float& f : g_weatherMgr.m_lightFactor) f = 1.0f;
    // A checkered ground and a model texture, so that a missing or moved
    // cell or model changes pixels.
    std::vector<uint32_t> checks(16);
    for (int i = 0; i < 16; ++i) checks[static_cast<size_t>(i)] = (i + i / 4) % 2 ? 0xC08040 : 0x4080C0;
    m_dir.Write("data/texture/flat/ground.bmp", imgtest::Bmp24(4, 4, checks));
    m_dir.Write("data/texture/flat/model.bmp", imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0x00FF00)));
    m_dir.Write("data/model/flat/box.rsm", QuadModel(6.0f, "flat\\model.bmp"));
    // A 40 x 40-cell map (400 units) with rolling heights and a grid of 81 models.
    mw::MapSet map = FlatMap("flat", 40, 200, 0x202020);
    for (int j = 0; j < 40; ++j)
      for (int i = 0; i < 40; ++i) {
        auto height = [](int x, int z) { return 12.0f * std::sin(x * 0.4f) * std::cos(z * 0.3f); };
        mw::GndCell& c = map.gnd.cells[static_cast<size_t>(j) * 40 + i];
        c.h[0] = height(i, j), c.h[1] = height(i + 1, j), c.h[2] = height(i, j + 1),
        c.h[3] = height(i + 1, j + 1);
      }
    for (int k = 0; k < kModels; ++k)
      map.rsw.objects.push_back(PlacedModel("m" + std::to_string(k), "flat\\box.rsm",
                                            static_cast<float>(k % 9 - 4) * 40.0f, -30.0f,
                                            static_cast<float>(k / 9 - 4) * 40.0f));
    WriteMap("flat", map);
    m_world = std::make_unique<CWorld>();
    ASSERT_TRUE(m_world->LoadMap("flat.rsw", {0, 0, 0}));
    qeltest::StepUntil([&] { m_world->Process(); },
                       [&] { return m_world->GetModelCount() >= static_cast<size_t>(kModels); },
                       std::chrono::microseconds(200));
    m_world->Process();
    ASSERT_EQ(m_world->GetModelCount(), static_cast<size_t>(kModels));
  }
  void TearDown() override {
    if (m_world) m_world->ReleaseMap();
    m_world.reset();
    WorldFixture::TearDown();
  }

  std::vector<uint32_t> Frame() {
    EXPECT_TRUE(g_renderer->DrawScene());
    const uint32_t* f = g_3dDevice.LockBackBuffer();
    std::vector<uint32_t> pixels(f, f + static_cast<size_t>(kScreenW) * kScreenH);
    g_3dDevice.UnlockBackBuffer(false);
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
  }

  std::unique_ptr<CWorld> m_world;
};

// With the "ISVOODOO" adapter setting a clipped model draw leaves out the faces that reach past the screen's
// edges and keeps the rest as they were.
TEST_F(ViewCullTest, TheVoodooSettingLeavesOutTheModelFacesThatReachPastTheScreen) {
  CView view(m_world.get());
  view.ResetCamera();
  view.SetLookAt({0, 0, 0});
  view.SetFollowPosition({0, 0, 0});
  view.UpdateView();
  auto models = [&](uint32_t voodoo, bool draw) {
    g_registry.isVoodoo = voodoo;
    ++g_renderer->m_frameCounter;
    g_renderer->ClearEx(true);
    for (size_t i = 0; draw && i < m_world->GetModelCount(); ++i)
      m_world->GetModel(i)->Draw(view.m_viewMatrix, true);
    return Frame();
  };
  const std::vector<uint32_t> none = models(0, false), all = models(0, true), inside = models(1, true);
  g_registry.isVoodoo = 0;
  size_t shownAll = 0, shownInside = 0, changed = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    shownAll += all[i] != none[i];
    shownInside += inside[i] != none[i];
    changed += inside[i] != none[i] && inside[i] != all[i];
  }
  EXPECT_GT(shownInside, 0u) << "the models wholly on the screen are drawn";
  EXPECT_LT(shownInside, shownAll) << "the ones across an edge lose faces";
  EXPECT_EQ(changed, 0u) << "what is drawn is drawn as without the setting";
}

TEST_F(ViewCullTest, TheCulledFrameEqualsDrawingEverythingAndSkipsWhatIsOutOfView) {
  struct Camera {
    float angle, latitude, distance, x, z;
  };
  const Camera cameras[] = {{0, -45, 300, 0, 0},     {40, -45, 300, 60, -30},   {95, -60, 250, -80, 40},
                            {180, -30, 350, 0, 120}, {260, -75, 200, 100, 100}, {333, -45, 300, -150, -150}};
  CView view(m_world.get());
  for (const Camera& cam : cameras) {
    SCOPED_TRACE(cam.angle);
    view.ResetCamera();
    view.m_angle = view.m_targetAngle = cam.angle;
    view.m_latitude = view.m_targetLatitude = cam.latitude;
    view.m_distance = view.m_targetDistance = cam.distance;
    view.SetLookAt({cam.x, 0, cam.z});
    view.SetFollowPosition({cam.x, 0, cam.z});
    view.UpdateView();

    ++g_renderer->m_frameCounter;
    g_renderer->ClearEx(true);
    view.Render();
    const int drawn = view.m_modelsDrawn;
    const std::vector<uint32_t> culled = Frame();

    // The same frame with every cell and model queued and clipped on screen only.
    ++g_renderer->m_frameCounter;
    g_renderer->ClearEx(true);
    CGround* ground = m_world->GetGround();
    ground->DrawCells(view.m_viewMatrix, 0, 0, ground->GetWidth() - 1, ground->GetHeight() - 1, true);
    for (size_t i = 0; i < m_world->GetModelCount(); ++i) m_world->GetModel(i)->Draw(view.m_viewMatrix, true);
    m_world->RenderObjects(view.m_viewMatrix);
    const std::vector<uint32_t> everything = Frame();

    size_t differing = 0;
    for (size_t i = 0; i < culled.size(); ++i) differing += culled[i] != everything[i];
    EXPECT_EQ(differing, 0u);

    // The view is about 20 degrees wide: models more than 30 degrees off its
    // direction on the ground plane are never drawn.
    const vector3d dir = view.GetViewDirection();
    const float dirLen = std::hypot(dir.x, dir.z);
    int inCone = 0;
    for (size_t i = 0; i < m_world->GetModelCount(); ++i) {
      const C3dModelInstance& m = *m_world->GetModel(i);
      const float dx = m.m_pos.x - view.m_eye.x, dz = m.m_pos.z - view.m_eye.z;
      const float cosine = (dx * dir.x + dz * dir.z) / (std::hypot(dx, dz) * dirLen);
      inCone += cosine > std::cos(30.0f * 3.14159265f / 180.0f);
    }
    EXPECT_LE(drawn, inCone);
    EXPECT_GT(drawn, 0);
  }
}

}  // namespace
