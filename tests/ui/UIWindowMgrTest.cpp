// Window manager: z-order and raising, capture, hover, the modal restriction, deferred deletion, drawing over
// the frame.
#include "UIRenderFixture.h"
#include "UITestFixture.h"
#include "gfx/3dDevice.h"
#include "gfx/DrawSurface.h"
#include "gfx/ImageWriters.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/GpuDevice.h"
#include "res/BitmapRes.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

namespace {

class LogFrame : public UIFrameWnd {
 public:
  LogFrame(std::vector<std::string>* log, const char* name) : m_log(log), m_name(name) {}
  void OnLBtnDown(int x, int y) override { m_log->push_back(m_name + " down"); }
  void OnLBtnUp(int x, int y) override { m_log->push_back(m_name + " up"); }
  void OnDraw() override { ClearSurface(fill); }
  bool RefreshOnDataChange() const override { return true; }
  void OnInvalidateAll() override { ++refreshes; }
  uint32_t fill = 0x000000FF;
  int refreshes = 0;

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
};

using UIWindowMgrTest = UITest;

TEST_F(UIWindowMgrTest, ClickRaisesFrameWindowsAndHitsTheTopOne) {
  std::vector<std::string> log;
  auto* a = AddAt(100, 100, 200, 200, new LogFrame(&log, "a"));
  auto* b = AddAt(150, 150, 200, 200, new LogFrame(&log, "b"));
  auto* under = new LogWindow(&log, "under");
  under->Create(640, 480);
  g_windowMgr.AddWindowToBack(under);
  Click(120, 120);  // only a is there
  EXPECT_EQ(g_windowMgr.GetWindows().back(), a);
  Click(200, 200);  // both: a is on top now
  EXPECT_EQ(log, (std::vector<std::string>{"a down", "a up", "a down", "a up"}));
  EXPECT_EQ(g_windowMgr.GetWindows().front(), under);  // added to the back: drawn first, hit last
  Click(320, 320);
  EXPECT_EQ(log.back(), "b up");
  EXPECT_EQ(g_windowMgr.GetWindows().back(), b);
  log.clear();
  Click(5, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"under down 5 5", "under move 5 5", "under up 5 5"}));
}

TEST_F(UIWindowMgrTest, WorldMapKeepsZOrder) {
  std::vector<std::string> log;
  auto* a = AddAt(0, 0, 100, 100, new LogFrame(&log, "a"));
  AddAt(200, 0, 100, 100, new LogFrame(&log, "b"));
  g_windowMgr.AdoptWindow(147, new LogWindow);
  Click(10, 10);
  EXPECT_NE(g_windowMgr.GetWindows().back(), a);
}

TEST_F(UIWindowMgrTest, CaptureGetsTheReleaseButNoRightButton) {
  std::vector<std::string> log;
  auto* a = AddAt(0, 0, 100, 100, new LogWindow(&log, "a"));
  AddAt(200, 200, 100, 100, new LogWindow(&log, "b"));
  Frame(10, 10);
  g_windowMgr.SetCapture(a);
  log.clear();
  EXPECT_EQ(Frame(250, 250, false, true), 1);
  Frame(250, 250, true, false);
  Frame(250, 250, false, false);
  EXPECT_EQ(log, (std::vector<std::string>{"a move 250 250", "a down 250 250", "a up 250 250"}));
}

// A press handler that lets the capture go: the rest of that frame still goes to the captured window.
class ReleasingWindow : public LogWindow {
 public:
  using LogWindow::LogWindow;
  void OnLBtnDown(int x, int y) override {
    LogWindow::OnLBtnDown(x, y);
    g_windowMgr.ReleaseCapture();
  }
};

TEST_F(UIWindowMgrTest, CaptureKeepsTheFrameWhenThePressReleasesIt) {
  std::vector<std::string> log;
  auto* a = AddAt(0, 0, 100, 100, new ReleasingWindow(&log, "a"));
  Frame(10, 10);
  g_windowMgr.SetCapture(a);
  log.clear();
  Frame(20, 20, true);
  EXPECT_EQ(log, (std::vector<std::string>{"a down 20 20", "a move 20 20"}));
  EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
}

TEST_F(UIWindowMgrTest, DeleteAllWindowsKeepsTheChatWindowsQueuedDeletions) {
  auto* chat = new LogWindow;
  chat->Create(10, 10);
  g_windowMgr.AdoptWindow(1, chat);
  auto* sub = new LogWindow;
  sub->Create(10, 10);
  g_windowMgr.AdoptWindow(137, sub);
  AddAt(50, 50, 10, 10, new LogWindow);
  g_windowMgr.PostDelete(sub);
  g_windowMgr.DeleteAllWindows();
  EXPECT_EQ(g_windowMgr.GetWindows().size(), 2u);
  Frame(5, 5);  // the queued deletion of a kept window still happens
  EXPECT_EQ(g_windowMgr.GetWindows(), (std::vector<UIWindow*>{chat}));
}

TEST_F(UIWindowMgrTest, DoubleClickWithoutPressAndHoverLeaving) {
  std::vector<std::string> log;
  AddAt(0, 0, 100, 100, new LogWindow(&log, "a"));
  AddAt(200, 0, 100, 100, new LogWindow(&log, "b"));
  Frame(10, 10);
  Frame(10, 10, true);
  Frame(10, 10);
  log.clear();
  Frame(10, 10, true);  // second press within the time: a double click
  EXPECT_EQ(log.front(), "a dbl 10 10");
  EXPECT_EQ(std::count(log.begin(), log.end(), "a down 10 10"), 0);
  Frame(10, 10);
  log.clear();
  Frame(400, 400);  // empty screen: the hover stays
  EXPECT_TRUE(log.empty());
  Frame(210, 10);  // onto b: a hears once more, from outside
  EXPECT_EQ(log, (std::vector<std::string>{"b move 10 10", "a move 210 10"}));
}

TEST_F(UIWindowMgrTest, ModalBoxBlocksOthersAndDeletionsWait) {
  std::vector<std::string> log;
  auto* a = AddAt(0, 0, 100, 100, new LogWindow(&log, "a"));
  auto* gone = AddAt(300, 300, 10, 10, new LogWindow(&log, "gone"));
  static int frames;
  frames = 0;
  // Drive the box from outside the loop: one frame at a time.
  struct Driver {
    static void Frame() {
      ++frames;
      if (frames == 1) g_windowMgr.PostDelete(g_windowMgr.GetWindows()[1]);
      if (frames == 3) g_windowMgr.SetModalResult(122);
    }
  };
  g_windowMgr.m_modalFrame = Driver::Frame;
  EXPECT_EQ(g_windowMgr.ErrorMsg("hello", 2), 122);
  (void)gone;
  // The answered box is gone at once; the queued window went nowhere while it was open.
  EXPECT_EQ(g_windowMgr.GetWindows().size(), 2u);
  EXPECT_EQ(Frame(50, 50), 1);
  EXPECT_EQ(g_windowMgr.GetWindows().size(), 1u);
  EXPECT_EQ(g_windowMgr.GetWindows()[0], a);
  g_windowMgr.m_modalFrame = nullptr;
}

// A handler that closes a window while a box waits (a new NPC menu over an open box) frees its id at once;
// the old window goes, hidden, when the box does.
TEST_F(UIWindowMgrTest, AWindowDeletedUnderAModalBoxFreesItsIdAtOnce) {
  auto* menu = AddAt(0, 0, 100, 100, new LogWindow);
  ASSERT_TRUE(g_windowMgr.AdoptWindow(WID_CHOOSE, menu));
  static bool deleted;
  deleted = false;
  struct Driver {
    static void Frame() {
      deleted = g_windowMgr.DeleteWindow(WID_CHOOSE);
      g_windowMgr.SetModalResult(ID_OK);
    }
  };
  g_windowMgr.m_modalFrame = Driver::Frame;
  EXPECT_EQ(g_windowMgr.ErrorMsg("hello", 0), ID_OK);
  g_windowMgr.m_modalFrame = nullptr;
  EXPECT_TRUE(deleted);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_CHOOSE), nullptr);
  EXPECT_EQ(menu->GetShow(), 0);
  Frame(50, 50);
  EXPECT_TRUE(g_windowMgr.GetWindows().empty());
}

TEST_F(UIWindowMgrTest, RefreshOncePerFrameAndDeletedPointersCleared) {
  std::vector<std::string> log;
  auto* a = AddAt(0, 0, 100, 100, new LogFrame(&log, "a"));
  g_windowMgr.RefreshDataWindows();
  g_windowMgr.RefreshDataWindows();
  EXPECT_EQ(a->refreshes, 1);
  g_windowMgr.RenderWallpaper();  // a new frame
  g_windowMgr.RefreshDataWindows();
  EXPECT_EQ(a->refreshes, 2);

  auto* child = new LogWindow;
  a->AddChild(child);
  g_windowMgr.SetFocus(child);
  g_windowMgr.SetCapture(child);
  g_windowMgr.AddToInvalidateList(child);
  g_windowMgr.PostDelete(a);
  g_windowMgr.PostDelete(a);  // twice: deleted once
  Frame(10, 10);
  EXPECT_EQ(g_windowMgr.GetFocus(), nullptr);
  EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
  EXPECT_TRUE(g_windowMgr.GetWindows().empty());
  g_windowMgr.InvalidateList();  // the child left the list as it died
  // A control deleted by its own window leaves no pointer behind either.
  auto* panel = AddAt(0, 0, 50, 50, new LogWindow);
  auto* control = new LogWindow;
  panel->AddChild(control);
  g_windowMgr.SetCapture(control);
  g_windowMgr.SetFocus(control);
  panel->DeleteChildren();
  EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
  EXPECT_EQ(g_windowMgr.GetFocus(), nullptr);
  g_windowMgr.RemoveWindow(panel);
  UIWindow stranger;
  g_windowMgr.BringToFront(&stranger);
  g_windowMgr.RemoveWindow(&stranger);
  g_windowMgr.RemoveWindow(nullptr);
  EXPECT_TRUE(g_windowMgr.GetWindows().empty());
}

// Windows that come up for an answer lend the focus: it goes back where it was when they go, along a chain of
// them, and never to a control that went meanwhile or when the player took it elsewhere.
TEST_F(UIWindowMgrTest, AWindowThatLentTheFocusGivesItBackWhenItGoes) {
  std::vector<std::string> log;
  const auto field = [](int y) {
    auto* panel = AddAt(0, y, 100, 20, new LogWindow);
    auto* edit = new LogWindow;
    panel->AddChild(edit);
    return edit;
  };
  const auto goes = [&](UIWindow* w) {
    g_windowMgr.PostDelete(w);
    Frame(300, 300);
  };
  UIWindow* typing = field(0);
  UIWindow* other = field(30);
  g_windowMgr.SetFocus(typing);
  auto* first = AddAt(100, 100, 50, 50, new LogFrame(&log, "first"));
  g_windowMgr.LendFocus(first);
  auto* second = AddAt(200, 100, 50, 50, new LogFrame(&log, "second"));
  g_windowMgr.LendFocus(second);
  goes(first);
  EXPECT_EQ(g_windowMgr.GetFocus(), second) << "the newer window keeps it";
  goes(second);
  EXPECT_EQ(g_windowMgr.GetFocus(), typing) << "back along the chain";

  auto* asked = AddAt(100, 100, 50, 50, new LogFrame(&log, "asked"));
  g_windowMgr.LendFocus(asked);
  g_windowMgr.SetFocus(other);  // the player clicks into another field
  goes(asked);
  EXPECT_EQ(g_windowMgr.GetFocus(), other);

  asked = AddAt(100, 100, 50, 50, new LogFrame(&log, "asked"));
  g_windowMgr.LendFocus(asked);
  goes(other->GetParent());  // the field it came from goes first
  goes(asked);
  EXPECT_EQ(g_windowMgr.GetFocus(), nullptr);
}

// Drawing for real: the windows' surfaces over a cleared frame.
class UIRenderTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    frame.Open(640, 480);
  }
  void TearDown() override {
    g_windowMgr.Reset();
    frame.Close();
    UITest::TearDown();
  }
  uint32_t Pixel(int x, int y) { return frame.Pixel(x, y); }
  void DrawFrame() {
    g_renderer->Clear();
    g_windowMgr.Render();
    g_renderer->DrawScene();
  }
  HeadlessFrame frame;
};

TEST_F(UIRenderTest, APictureDrawnStraightToTheScreenShowsWhenTheFrameIsDrawnAfterTheCall) {
  CBitmapRes picture;
  picture.Create(8, 4);
  for (int i = 0; i < 8 * 4; ++i) picture.GetPixels()[i] = 0xFF20C040u;
  g_renderer->Clear();
  g_windowMgr.DrawBitmapToScreen(100, 50, &picture);
  g_windowMgr.DrawBitmapToScreen(200, 50, &picture);  // the same picture twice in a frame
  g_renderer->DrawScene();
  // The surface keeps colours in fewer bits: near the picture's, far from the cleared frame's.
  for (const uint32_t c : {Pixel(103, 51), Pixel(207, 53)}) {
    EXPECT_NEAR(static_cast<int>((c >> 16) & 0xFF), 0x20, 8) << std::hex << c;
    EXPECT_NEAR(static_cast<int>((c >> 8) & 0xFF), 0xC0, 8) << std::hex << c;
    EXPECT_NEAR(static_cast<int>(c & 0xFF), 0x40, 8) << std::hex << c;
  }
  g_windowMgr.DeleteWallpaper();
}

TEST_F(UIRenderTest, WindowsAppearInZOrderAndIdleOnesAreNotRedrawn) {
  std::vector<std::string> log;
  auto* a = AddAt(10, 10, 100, 100, new LogFrame(&log, "a"));
  auto* b = AddAt(60, 60, 100, 100, new LogFrame(&log, "b"));
  a->fill = 0x000000FF;  // red (COLORREF)
  b->fill = 0x00FF0000;  // blue
  auto* key = new LogWindow;
  key->fill = kUIColorKey;  // fully transparent
  key->Create(50, 50);
  key->Move(0, 0);
  g_windowMgr.AddWindow(key);
  DrawFrame();
  EXPECT_EQ(Pixel(20, 20), 0xFF0000u);
  EXPECT_EQ(Pixel(80, 80), 0x0000FFu);                                // b over a
  EXPECT_EQ(Pixel(200, 200) & 0xFFFFFF, Pixel(300, 300) & 0xFFFFFF);  // background
  EXPECT_EQ(key->draws, 1);
  DrawFrame();
  EXPECT_EQ(key->draws, 1);                    // not dirty: no repaint
  EXPECT_FALSE(key->GetSurface()->IsDirty());  // and no upload waiting
  a->SetShow(0);
  DrawFrame();
  EXPECT_NE(Pixel(20, 20), 0xFF0000u);
}

TEST_F(UIRenderTest, APictureDrawnStraightToTheScreenLastsUntilTheFrameIsDrawn) {
  // The fade-out's logo: drawn, then the scene is drawn a moment later.
  const std::string bmp = imgtest::Bmp24(40, 20, std::vector<uint32_t>(800, 0x20C040));
  CBitmapRes logo;
  ASSERT_TRUE(logo.LoadFromBuffer("logo.bmp", reinterpret_cast<const uint8_t*>(bmp.data()),
                                  static_cast<uint32_t>(bmp.size())));
  g_renderer->Clear();
  g_windowMgr.DrawBitmapToScreen(100, 50, &logo);
  ASSERT_TRUE(g_renderer->DrawScene());
  const uint32_t p = Pixel(110, 60);
  for (int shift : {16, 8, 0})  // a texture of fewer bits a channel rounds it
    EXPECT_NEAR(static_cast<int>((p >> shift) & 255), (0x20C040 >> shift) & 255, 8) << std::hex << p;
}

TEST_F(UIRenderTest, LayoutIsCentredAndScaledOnALargerScreen) {
  g_3dDevice.m_width = 800;
  g_3dDevice.m_height = 600;
  g_renderer->m_width = 800;
  g_renderer->m_height = 600;
  EXPECT_EQ(g_windowMgr.CenterX(185), 265);
  EXPECT_EQ(g_windowMgr.ScaleY(300), 375);
  EXPECT_EQ(g_windowMgr.CenterY(65), 125);
  UIWindow* wait = g_windowMgr.MakeWindow(6);  // L(185, 300)
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(wait->GetX(), 265);
  EXPECT_EQ(wait->GetY(), 375);
  UIWindow* makeChar = g_windowMgr.MakeWindow(4);  // C(33, 65)
  EXPECT_EQ(makeChar->GetX(), 113);
  EXPECT_EQ(makeChar->GetY(), 125);
  g_renderer->m_width = 640;
  g_renderer->m_height = 480;
  g_3dDevice.m_width = 640;
  g_3dDevice.m_height = 480;
}

}  // namespace
