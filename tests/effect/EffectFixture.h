// Test fixtures of the effect engine: a world and view on the scene, every step a logic tick, a fixed
// random seed, scripted boxes and clock, a data folder, and the same with a GL frame read back by pixels.
#pragma once

#include "../gfx/GfxFixture.h"
#include "MapWriter.h"
#include "effect/Effect.h"
#include "effect/primitives/EffectPrimitive.h"
#include "platform/Rand.h"
#include "res/Res.h"
#include "support/ObjectWatch.h"
#include "support/TempDir.h"
#include "world/EffectHolder.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/View.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

extern int g_frameTicks;

// An effect id that has a life but no code of its own (it draws nothing), for tests that fill an effect with
// primitives themselves.
constexpr int kPlainEffect = 865;

// An object a test follows across steps (see Watch).
template <typename T>
using Watched = qeltest::ObjectWatcher::Watched<T>;

// The world part, shared by the logic and the drawing fixtures.
class EffectWorld {
 public:
  EffectWorld() : m_view(&m_world) {
    SetScene(&m_world, &m_view);
    g_frameTicks = 1;
    g_isEffectOn = 1;
    g_isReducedEffect = 0;
    plat::SRand(1);
    // The camera at the origin looking down +z, the scene 300 units away.
    m_view.m_viewMatrix.MakeIdentity();
  }
  ~EffectWorld() {
    m_world.ClearAll();
    SetScene(nullptr, nullptr);
    g_frameTicks = 0;
    g_isEffectOn = 0;
  }
  // An actor the world owns, standing at pos.
  CGameActor* AddOwner(const vector3d& pos = {0, 0, 300}) {
    auto* actor = new CGameActor;
    actor->m_pos = pos;
    m_world.AddActor(actor);
    return actor;
  }
  // The world's local player, standing at pos: the holder of what is the player's alone (the status
  // column).
  CLocalPlayer* AddPlayer(const vector3d& pos = {0, 0, 300}) {
    if (!m_world.GetPlayer()) m_world.CreatePlayer();
    m_world.GetPlayer()->m_pos = pos;
    return m_world.GetPlayer();
  }
  // An effect without setup code that lives until stopped, for primitives
  // that must not fade out with it.
  CEffect* LongEffect(const vector3d& pos = {0, 0, 300}) {
    CEffect* effect = AddOwner(pos)->LaunchEffect(kPlainEffect, 0, 0, 0, 0);
    effect->m_duration = CEffect::kUntilStopped;
    return effect;
  }
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) m_world.Process();
  }
  // Follows a living object across steps: Alive tells whether the world still holds that object, never a
  // newcomer that has taken its block.
  template <typename T>
  Watched<T> Watch(T* object) {
    return m_watcher.Watch(object);
  }
  template <typename T>
  bool Alive(const Watched<T>& watched) const {
    return m_watcher.Alive(watched, m_world);
  }

  qeltest::ObjectWatcher m_watcher;  // made before the world: it sees every object the world deletes
  CWorld m_world;
  CView m_view;
};

// Logic only: no GL, message boxes and the clock scripted.
class EffectLogicTest : public ::testing::Test, public EffectWorld {
 protected:
  void SetUp() override {
    m_boxes.quiet = true;
    plat::SetMessageBoxBackend(&m_boxes);
    plat::SetClock(&m_clock);
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
  }
  void TearDown() override {
    m_world.ReleaseMap();
    CResMgr::GetInstance().UnloadAll();
    m_chdir.reset();
    plat::SetClock(nullptr);
    plat::SetMessageBoxBackend(nullptr);
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : m_boxes.shown) texts.push_back(box.text);
    return texts;
  }
  void WriteStr(const std::string& name, const mapwriter::Str& str) {
    m_dir.Write("data/texture/effect/" + name, mapwriter::WriteStr(str));
  }

  plat::ScriptedMessageBoxes m_boxes;
  plat::ScriptedClock m_clock{100000};
  TempDir m_dir;
  std::unique_ptr<ScopedChdir> m_chdir;
};

// Logic and a GL frame of 320 x 240 read back by pixels.
class EffectDrawTest : public GfxTest, public EffectWorld {
 protected:
  static constexpr int kScreenW = 320, kScreenH = 240;
  // Where the test scene stands: straight ahead of the camera.
  static constexpr float kDepth = 300.0f;

  void SetUp() override {
    Open(kScreenW, kScreenH);
    g_renderer->SetSize(kScreenW, kScreenH);
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
  }
  void TearDown() override {
    m_world.ReleaseMap();  // the map's resources go back before the cache empties
    CResMgr::GetInstance().UnloadAll();
    m_chdir.reset();
    Close();
  }
  // One drawn frame of every world object.
  void Draw() {
    g_renderer->ClearEx(true);
    m_world.RenderObjects(m_view.m_viewMatrix);
    ASSERT_TRUE(g_renderer->DrawScene());
  }
  // The screen point of a world point.
  void ScreenOf(const vector3d& p, float* x, float* y) const {
    float oow = 0;
    g_renderer->ProjectVertex(p, m_view.m_viewMatrix, x, y, &oow);
  }

  TempDir m_dir;
  std::unique_ptr<ScopedChdir> m_chdir;
};
