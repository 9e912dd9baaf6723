// Test fixture of controls with pictures and a running mode: interface pictures written as BMP files into a
// scratch data folder, and test bodies run inside a mode that records what it is sent.
#pragma once

#include "UITestFixture.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "gfx/ImageWriters.h"
#include "platform/CodePage.h"
#include "res/BitmapRes.h"
#include "res/Res.h"
#include "support/TempDir.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A mode that runs one test body in its first frame and records its mode messages.
class RecordingMode : public CMode {
 public:
  int Run() override { return RunFrameLoop(false); }
  void OnInit(const char*) override {}
  void OnExit() override {}
  void OnUpdate() override {
    if (s_body) s_body(*this);
    s_body = nullptr;
    EndLoop();
    g_modeMgr.StopRunning();
  }
  intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t c) override {
    sent.push_back({message, a, b, c});
    if (s_watch) s_watch(sent.back());
    return 0;
  }
  std::vector<std::array<intptr_t, 4>> sent;
  static inline std::function<void(RecordingMode&)> s_body;
  // Sees each message while its values still point at live data (texts the sender owns).
  static inline std::function<void(const std::array<intptr_t, 4>&)> s_watch;
};

class UIArtTest : public UITest {
 public:
  void SetUp() override {
    UITest::SetUp();
    g_serviceType = 0;
    g_codePage = 949;
    plat::SetCodePage(949);
    // Other tests of this binary may have put a stand-in picture kind in place.
    CResMgr::GetInstance().RegisterType("bmp", "texture\\", new CBitmapRes());
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
  }
  void TearDown() override {
    CResMgr::GetInstance().UnloadAll();
    m_chdir.reset();
    plat::SetCodePage(0);
    g_codePage = 0;
    UITest::TearDown();
  }
  // A one-colour interface picture (0xRRGGBB); the name is UTF-8 below "texture\".
  void Picture(const std::string& name, int w, int h, uint32_t rgb) {
    m_dir.Write("data/texture/" + name, imgtest::Bmp24(w, h, std::vector<uint32_t>(size_t(w) * h, rgb)));
  }
  // A one-colour guild emblem in the emblem cache beside the data folder.
  void EmblemFile(const std::string& name, uint32_t rgb) {
    m_dir.Write("data/readme.txt", "the data folder beside the emblem cache");
    m_dir.Write("_tmpEmblem/" + name,
                imgtest::Zlib(imgtest::Bmp24(24, 24, std::vector<uint32_t>(24 * 24, rgb))));
  }
  // Runs the body inside a mode's frame; the mode is gone afterwards.
  std::vector<std::array<intptr_t, 4>> InMode(std::function<void(RecordingMode&)> body) {
    std::vector<std::array<intptr_t, 4>> sent;
    RecordingMode::s_body = [&](RecordingMode& mode) {
      body(mode);
      sent = mode.sent;
    };
    g_modeMgr.SetModeFactory([](int) -> std::unique_ptr<CMode> { return std::make_unique<RecordingMode>(); });
    g_modeMgr.Run(1, "test.rsw");
    g_modeMgr.SetModeFactory(nullptr);
    g_modeMgr.Reset();
    return sent;
  }
  static uint32_t Ref(uint32_t rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }
  // Draws the window and its controls into its surface.
  static void Draw(UIWindow* w) {
    w->Invalidate();
    w->DoDraw(1);
  }
  // Pixels of a colour (0xRRGGBB) in a rectangle of the window's surface.
  static int Count(const UIWindow* w, uint32_t rgb, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += w->GetPixelRef(x, y) == Ref(rgb);
    return n;
  }
  // The mode messages of one id among those a body sent.
  static std::vector<std::array<intptr_t, 4>> Of(const std::vector<std::array<intptr_t, 4>>& sent,
                                                 int message) {
    std::vector<std::array<intptr_t, 4>> out;
    for (const auto& m : sent)
      if (m[0] == message) out.push_back(m);
    return out;
  }

  TempDir m_dir;
  std::unique_ptr<ScopedChdir> m_chdir;
};
