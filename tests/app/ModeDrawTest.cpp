// Mode drawing services: sprite frames through the cache, the animated cursor, the help balloon and the
// screenshot stamp.
#include "SpriteWriter.h"
#include "app/Globals.h"
#include "app/Mode.h"
#include "app/ModeDraw.h"
#include "app/ModeDraw_TeamScores.h"
#include "app/Mouse.h"
#include "app/MovieHost.h"
#include "app/ScreenShot.h"
#include "gfx/FontMgr.h"
#include "gfx/GfxFixture.h"
#include "gfx/SpriteCache.h"
#include "res/ActRes.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "support/TempDir.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Fixture for the drawing tests: MakeSprite fills a sprite in memory, Frame draws, and the tests
// then read single pixels back with Pixel.
class ModeDrawTest : public GfxTest {
 protected:
  void TearDown() override {
    // The fonts are dropped before the base class takes the graphics down.
    g_fontMgr.Clear();
    GfxTest::TearDown();
  }
  // A 4 x 2 sprite: left half red (index 1), right half green (index 2).
  void MakeSprite(CSprRes* spr, CActRes* act) {
    SprImage img;
    img.width = 4, img.height = 2;
    const uint8_t pixels[8] = {1, 1, 2, 2, 1, 1, 2, 2};
    EncodeZeroRun(pixels, 8, img.data);
    spr->m_sprites[0].push_back(img);
    // In 1555 the top bit is alpha and five bits each follow for red, green and blue: 0xFC00 is 1
    // 11111 00000 00000, 0x83E0 is 1 00000 11111 00000. Without the top bit the colour would have
    // zero alpha.
    spr->m_pal[1] = 0xFC00;  // ARGB 1555 red
    spr->m_pal[2] = 0x83E0;  // green
    // Both motions show the same image and differ only in the mirror flag, so motion 1 must give
    // motion 0 with its halves exchanged.
    CMotion plain, mirrored;
    plain.clips.resize(1);
    mirrored.clips.resize(1);
    mirrored.clips[0].mirror = 1;
    act->m_actions = {{plain, mirrored}};
  }
  // Draw calls made by the callback are queued and reach the frame in DrawScene, so the pixels can
  // be checked only after Frame returns. Each call clears first; nothing of an earlier frame
  // remains.
  uint32_t Frame(const std::function<void()>& queue) {
    g_renderer->Clear();
    queue();
    EXPECT_TRUE(g_renderer->DrawScene());
    return 0;
  }
};

TEST_F(ModeDrawTest, SpriteFrameDrawsInItsPaletteAndMirror) {
  CSprRes spr;
  CActRes act;
  MakeSprite(&spr, &act);
  // Scale 4: the 4 x 2 image covers x 8.5 .. 20.5, y 8.5 .. 12.5.
  Frame([&] { EXPECT_EQ(DrawActFrame(8, 8, &act, &spr, 0, 0, 4.0f, 0.0f, 0xFFFFFFFF), 1); });
  // The middle of the covered span is x 14.5, so x 10 lies in the left half and x 18 in the right.
  EXPECT_TRUE(ColorNear(Pixel(10, 10), 0xFF0000, 8));
  EXPECT_TRUE(ColorNear(Pixel(18, 10), 0x00FF00, 8));
  EXPECT_EQ(Pixel(30, 30), 0u);
  const SprImage* img = spr.GetImage(0, 0);
  CTexture* page = g_renderer->FindSpriteTexture(img, spr.m_pal, nullptr);
  // Stops the test here, because a null page would let the later comparison pass with nothing
  // cached at all.
  ASSERT_NE(page, nullptr);

  Frame([&] { DrawActFrame(8, 8, &act, &spr, 0, 1, 4.0f, 0.0f, 0xFFFFFFFF); });
  EXPECT_TRUE(ColorNear(Pixel(10, 10), 0x00FF00, 8));
  EXPECT_TRUE(ColorNear(Pixel(18, 10), 0xFF0000, 8));
  // The cell was reused, not filled again.
  EXPECT_EQ(g_renderer->FindSpriteTexture(img, spr.m_pal, nullptr), page);
  EXPECT_EQ(g_renderer->GetSpriteCache().GetPages(0).size(), 1u);

  // Turned by 180 degrees about (30, 30): the picture lands up and to the left, mirrored.
  Frame([&] { DrawActFrame(30, 30, &act, &spr, 0, 0, 4.0f, 180.0f, 0xFFFFFFFF); });
  // The red half begins at the pivot, so after half a turn it still lies next to it: x 28 is red,
  // and x 20, farther away, is green.
  EXPECT_TRUE(ColorNear(Pixel(28, 28), 0xFF0000, 8));
  EXPECT_TRUE(ColorNear(Pixel(20, 28), 0x00FF00, 8));
}

TEST_F(ModeDrawTest, ColourSpritesDrawWholeUnderEveryTextureDivisor) {
  // A 16 x 4 colour image, left half red and right half green;
  // one sprite per divisor, so that each gets its own texture.
  std::vector<std::unique_ptr<CSprRes>> sprites;
  CActRes act;
  CMotion plain;
  plain.clips.resize(1);
  // The clip's kind chooses the sprite list that its index refers to; this one points into the
  // 32-bit colour images instead of the palette ones.
  plain.clips[0].sprKind = CSprRes::kRgba;
  act.m_actions = {{plain}};
  for (int divisor : {1, 2, 4}) {
    // Set before the draw, since the image gets its texture while it is being drawn.
    g_textureDetailDivisor = divisor;
    // The earlier sprites stay alive through the loop. Textures are looked up by image address,
    // and a freed image's address could be taken by the next one.
    sprites.push_back(std::make_unique<CSprRes>());
    SprImage img;
    img.width = 16, img.height = 4;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 16; ++x) img.rgba.push_back(x < 8 ? 0xFFFF0000u : 0xFF00FF00u);
    sprites.back()->m_sprites[CSprRes::kRgba].push_back(img);
    Frame(
        [&] { EXPECT_EQ(DrawActFrame(8, 8, &act, sprites.back().get(), 0, 0, 1.0f, 0.0f, 0xFFFFFFFF), 1); });
    EXPECT_TRUE(ColorNear(Pixel(10, 10), 0xFF0000, 8)) << "divisor " << divisor;
    EXPECT_TRUE(ColorNear(Pixel(13, 10), 0xFF0000, 8)) << "divisor " << divisor;
    // These two points pin the drawn width: a picture shrunk by the divisor would leave x 22
    // empty, and one stretched by it would reach x 26.
    EXPECT_TRUE(ColorNear(Pixel(22, 10), 0x00FF00, 8)) << "divisor " << divisor;
    EXPECT_EQ(Pixel(26, 10), 0u) << "divisor " << divisor;
  }
  // The divisor is global and would otherwise stay at 4 for the tests that follow.
  g_textureDetailDivisor = 1;
}

TEST_F(ModeDrawTest, MovieFramesAreScaledOntoTheFrameWithBars) {
  // 4 x 2: left half red, right half blue; on 64 x 48 it becomes 64 x 32 at y 8.
  const uint8_t bgra[] = {0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                          0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  // A white background shows that the bars are really painted black and not just left as the clear
  // made them.
  g_renderer->m_clearColor = 0xFFFFFFFF;
  g_renderer->Clear();
  DeviceMovieSink sink;
  g_3dDevice.Gpu().ResetStats();
  // The last argument is the row pitch in bytes: 4 pixels of 4 bytes. The scale is 64 / 4 = 16, so
  // the height is 2 * 16 = 32 and (48 - 32) / 2 = 8 rows remain above and below.
  ASSERT_TRUE(sink.PresentFrame(bgra, 4, 2, 16));
  // Checked before the Pixel calls, which read the frame themselves.
  EXPECT_EQ(g_3dDevice.Gpu().Stats().framePixelsRead, 0u);  // scaled on the GPU
  EXPECT_EQ(Pixel(5, 20), 0xFF0000u);
  EXPECT_EQ(Pixel(60, 30), 0x0000FFu);
  EXPECT_EQ(Pixel(5, 3), 0u);
  EXPECT_EQ(Pixel(60, 44), 0u);
}

// A delay unit is 24 ms, so kind 9 at 48 ms is on frame 48 / 24 = 2. For a looping kind the frame
// wraps: at 96 ms a frame, 96 * 7 ms is step 7, and 7 % 3 = 1.
TEST(CursorFrameTest, KindsPlayOnceLoopOrRestart) {
  struct Case {
    int kind;
    uint32_t elapsed;
    int count, firstCount;
    bool down;
    int frame;
    bool restart;
  } cases[] = {
      // Kind 1, delay 4 (96 ms a frame), 5 frames: 0 to 4 over 480 ms, then holds 4.
      {1, 0, 5, 5, false, 0, false},
      {1, 95, 5, 5, false, 0, false},
      {1, 96, 5, 5, false, 1, false},
      {1, 479, 5, 5, false, 4, false},
      {1, 5000, 5, 5, false, 4, false},
      // Kind 2 plays once while the button is down and restarts while it is up.
      {2, 200, 3, 5, true, 2, false},
      {2, 9000, 3, 5, true, 2, false},
      {2, 9000, 3, 5, false, 0, true},
      // Kind 9 (delay 1) the same; other kinds loop.
      {9, 48, 4, 5, true, 2, false},
      {0, 96 * 7, 3, 5, false, 1, false},
      {5, 480 * 3, 2, 5, false, 1, false},
      {7, 0, 0, 0, false, 0, false},  // an empty action never divides by zero
  };
  for (const Case& c : cases) {
    // Starts false for each case, so a true value can only come from the call itself.
    bool restart = false;
    EXPECT_EQ(CursorFrame(c.kind, c.elapsed, c.count, c.firstCount, c.down, &restart), c.frame)
        << "kind " << c.kind << " at " << c.elapsed;
    EXPECT_EQ(restart, c.restart) << "kind " << c.kind;
  }
}

TEST_F(ModeDrawTest, CursorIsDrawnAtTheMouseAndAnimates) {
  TempDir dir;
  spritewriter::Sprite s;
  spritewriter::PalImage red{4, 4, std::vector<uint8_t>(16, 1)}, green{4, 4, std::vector<uint8_t>(16, 2)};
  s.palImages = {red, green};
  s.palette[1] = 0xFF0000, s.palette[2] = 0x00FF00;
  spritewriter::Act a;
  a.version = 0x100;
  spritewriter::Motion m0, m1;
  m0.clips.resize(1);
  m1.clips.resize(1);
  m1.clips[0].index = 1;
  // The cursor kind is the index of its action, so kind 3 needs four actions, the first three left
  // empty.
  a.actions.resize(4);
  a.actions[3].motions = {m0, m1};  // kind 3: two frames, 96 ms each
  dir.Write("data/sprite/cursors.spr", spritewriter::WriteSpr(s));
  dir.Write("data/sprite/cursors.act", spritewriter::WriteAct(a));
  ScopedChdir cd(dir.Path());
  // Makes the cursor load from the temporary folder, not from a copy cached earlier; the same call
  // at the end keeps this test's cursor from later ones.
  CResMgr::GetInstance().UnloadAll();

  CMode mode;
  mode.SetCursor(3);
  g_mouse.SetPos(20, 20);
  Frame([&] { mode.DrawCursor(); });
  EXPECT_EQ(mode.GetCursorFrame(), 0);
  const uint32_t first = Pixel(22, 22);
  EXPECT_NE(first, 0u) << "the cursor is drawn at the mouse";
  clock.Advance(96);
  Frame([&] { mode.DrawCursor(); });
  EXPECT_EQ(mode.GetCursorFrame(), 1);
  EXPECT_NE(Pixel(22, 22), first);
  // 192 ms after the first draw is step 2 of a two-frame action, which wraps to frame 0.
  clock.Advance(96);
  Frame([&] { mode.DrawCursor(); });
  EXPECT_EQ(mode.GetCursorFrame(), 0);
  CResMgr::GetInstance().UnloadAll();
}

TEST_F(ModeDrawTest, HelpBalloonTextPlaceAndLife) {
  g_windowMgr.Reset();
  CMode mode;
  mode.ShowHelpBalloon("", 0, 0, 0);
  EXPECT_EQ(mode.GetHelpBalloon(), nullptr);
  mode.ShowHelpBalloon("Go_on", -10, 5, 0x00FF0000);
  // The pointer is used again after the later ShowHelpBalloon calls, which change the text and
  // place of this same window.
  const UIBalloonText* b = mode.GetHelpBalloon();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(g_windowMgr.IsInList(b));  // a balloon window of the window manager
  EXPECT_EQ(b->GetLines(), (std::vector<std::string>{"Go on"}));
  EXPECT_EQ(b->GetTextColor(), 0x000000FFu);  // red and blue exchanged
  UIBoxRect box;
  ASSERT_TRUE(b->GetBoxRect(&box));
  EXPECT_EQ(box.color, 0x88000000u);
  // The balloon may stick out of the screen by 3 pixels at most: -10 is moved to -3 here, and the
  // right and bottom edges below allow the same 3.
  EXPECT_EQ(b->GetX(), -3);
  mode.ShowHelpBalloon("Go_on", 1000, 1000, 0x00FF0000);
  EXPECT_EQ(b->GetX(), kWidth - b->GetWidth() + 3);
  EXPECT_EQ(b->GetY(), kHeight - b->GetHeight() + 3) << b->GetHeight() << " " << g_3dDevice.m_height;
  // Long texts break at blanks within 35 bytes, never inside a word.
  mode.ShowHelpBalloon("Opens_the_window_that_lists_every_skill_of_the_character", 0, 0, 0);
  // The first line is 34 bytes with its trailing blank; "skill" would take it past 35 and so
  // starts the next line.
  EXPECT_EQ(b->GetLines(),
            (std::vector<std::string>{"Opens the window that lists every ", "skill of the character"}));

  clock.Advance(99);
  mode.HideHelpBalloon();
  EXPECT_NE(mode.GetHelpBalloon(), nullptr) << "kept while shown within 100 ms";
  clock.Advance(1);
  mode.HideHelpBalloon();
  EXPECT_EQ(mode.GetHelpBalloon(), nullptr);
  // Hiding makes the mode forget the balloon at once, but the window stays in the manager's list
  // until this call; b must not be used afterwards.
  g_windowMgr.ProcessInput();  // the queued deletion
  EXPECT_TRUE(g_windowMgr.GetWindows().empty());
}

TEST_F(ModeDrawTest, HelpBalloonDrawsTextOverATranslucentBox) {
  g_renderer->m_clearColor = 0xFFFFFFFF;
  g_windowMgr.Reset();
  CMode mode;
  mode.ShowHelpBalloon("Wide_help_text", 2, 2, 0x00FF0000);
  const UIBalloonText* b = mode.GetHelpBalloon();
  ASSERT_NE(b, nullptr);
  Frame([&] { g_windowMgr.Render(); });
  // Alpha 0x88 is 136 of 255, so white behind the black box keeps 255 - 136 = 119, which is 0x77.
  EXPECT_TRUE(ColorNear(Pixel(3, 3), 0x777777, 6)) << "the box darkens what is behind it";
  int red = 0;
  for (int y = 2; y < 2 + b->GetHeight() && y < kHeight; ++y)
    for (int x = 2; x < kWidth; ++x)
      if (ColorNear(Pixel(x, y), 0xFF0000, 8)) ++red;
  // Counts pixels instead of naming positions, so the check does not depend on the exact glyph
  // shapes; blended edge pixels are not counted.
  EXPECT_GT(red, 10);
  EXPECT_EQ(Pixel(40, kHeight - 2), 0xFFFFFFu) << "nothing outside the balloon";
  // The mode lets go of its balloon before the manager's windows are reset.
  mode.CloseHelpBalloon();
  g_windowMgr.Reset();
}

// The main chat window as the screenshot sees it: the lines it gets.
class ChatLines : public UIWindow {
 public:
  // For a chat line v1 is the text pointer and v2 the colour. The text is copied, so the record
  // does not depend on the sender's buffer.
  intptr_t SendMsg(UIWindow*, int message, intptr_t v1, intptr_t v2, intptr_t, intptr_t) override {
    if (message == UM_CHAT_ADDLINE)
      lines.emplace_back(reinterpret_cast<const char*>(v1), static_cast<uint32_t>(v2));
    return 0;
  }
  std::vector<std::pair<std::string, uint32_t>> lines;
};

TEST_F(ModeDrawTest, ScreenShotNamesItsFileInAGreenChatLine) {
  TempDir dir;
  // Strictly less, to leave room for the terminating zero that snprintf writes.
  ASSERT_LT(dir.Path().size(), sizeof g_programFolder);
  std::snprintf(g_programFolder, sizeof g_programFolder, "%s", dir.Path().c_str());
  g_windowMgr.Reset();
  auto* chat = new ChatLines;
  chat->Create(10, 10);
  // The manager owns the window from here on, so chat and the line reference below are valid only
  // until Reset.
  g_windowMgr.AdoptWindow(1, chat);
  CMode mode;
  Frame([] {});
  mode.SendMsg(MM_SCREENSHOT, 0, 0, 0);
  mode.TakeScreenShot();
  ASSERT_EQ(chat->lines.size(), 1u);
  const std::string& line = chat->lines[0].first;
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(line.rfind(dir.Path() + "/ScreenShot/screen", 0), 0u) << line;
  EXPECT_EQ(line.find('\\'), std::string::npos) << "one kind of separator: " << line;
  EXPECT_EQ(line.substr(line.size() - 14), ".jpg is Saved.");
  EXPECT_EQ(chat->lines[0].second, 0x00FF00u);
  g_windowMgr.Reset();
  g_programFolder[0] = 0;
}

TEST_F(ModeDrawTest, ScreenShotStampIsWhiteWithABlackOutline) {
  // Grey differs from both stamp colours, so white and black pixels can only come from the stamp.
  g_renderer->m_clearColor = 0xFF808080;
  Frame([] {});
  DrawScreenShotStamp("2026/12/14", kHeight);
  int white = 0, black = 0, topInk = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t p = Pixel(x, y);
      // The stamp must stay within the bottom 20 rows; any changed pixel above them counts as
      // stray ink.
      if (y < kHeight - 20 && p != 0x808080) ++topInk;
      if (p == 0xFFFFFF) ++white;
      if (p == 0) ++black;
    }
  EXPECT_GT(white, 10);
  // The outline runs around every stroke, so it covers more pixels than the thin white text.
  EXPECT_GT(black, white);
  EXPECT_EQ(topInk, 0);
}

// With two single-digit scores the units stand at 800 - 207. Once either has two digits, both
// scores' units move to 800 - 175 and the tens take 800 - 207: for 7 and 12 the 7 moves too. Only
// the last two digits are shown, so 125 gives 5 and 2.
TEST(TeamScoreTest, DigitsMoveRightOnceEitherScoreHasTwo) {
  struct Case {
    int a, b;
    std::vector<std::tuple<int, int, int>> digits;  // x, y, digit
  } cases[] = {
      {7, 12, {{800 - 175, 50, 7}, {800 - 175, 108, 2}, {800 - 207, 108, 1}}},
      {3, 0, {{800 - 207, 50, 3}, {800 - 207, 108, 0}}},
      {125, 9, {{800 - 175, 50, 5}, {800 - 207, 50, 2}, {800 - 175, 108, 9}}},
  };
  for (const Case& c : cases) {
    std::vector<std::tuple<int, int, int>> got;
    // Turned into tuples so that the vectors compare directly; the order counts, first score
    // before second and units before tens.
    for (const ScoreDigit& d : TeamScoreDigits(800, c.a, c.b)) got.emplace_back(d.x, d.y, d.digit);
    EXPECT_EQ(got, c.digits) << c.a << ":" << c.b;
  }
}

}  // namespace
