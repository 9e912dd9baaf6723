// Frame capture to BMP and JPEG with the stamp, screenshot names and numbering, and the HUD distortion.
#include "GfxFixture.h"
#include "app/ClientInfo.h"
#include "app/ScreenShot.h"
#include "gfx/3dMatrix.h"
#include "platform/Jpeg.h"
#include "platform/Rand.h"
#include "res/BitmapRes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

namespace {

// Checks what the renderer leaves in the back buffer and what it writes out from it: saved image
// files, their names and stamp text, the row distortion and a fading hourly mark. Most tests clear
// or paint a known frame, call one renderer entry point, then compare file bytes, locked pixels or
// counters with expected values. The distortion has a reference model here, and both sides must be
// seeded alike to agree. The effect settings are globals shared by the tests, so tests that switch
// the effect on also detach its option pointer before they end.
class Capture : public GfxTest {
 protected:
  // A width of 802 makes a 24-bit row 2406 bytes, which is not a multiple of 4, so the BMP rows
  // need two padding bytes.
  void SetUp() override { Open(802, 600); }
};

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST_F(Capture, BmpRowsArePaddedAndStampCoversTheCorner) {
  TempDir dir;
  g_renderer->m_clearColor = 0xFF102030;
  g_renderer->Clear();
  CBitmapRes stamp;
  stamp.Create(120, 40);
  stamp.GetPixels()[0] = 0xFFFF00FF;  // its top-left shows the frame
  stamp.GetPixels()[1] = 0xFF405060;
  const std::string path = dir.Path() + "/shot.bmp";
  ASSERT_EQ(g_renderer->SaveScreenShotBmp(path.c_str(), &stamp), 1);
  const std::string bytes = ReadAll(path);
  // 54 header bytes, then 600 rows of 2408 bytes each.
  ASSERT_EQ(bytes.size(), 54u + 2408u * 600u);
  auto pixelAt = [&](int x, int y) {
    // BMP rows run bottom up, so y = 599 comes first in the file; each pixel is stored blue,
    // green, red.
    size_t at = 54 + static_cast<size_t>(599 - y) * 2408 + x * 3;
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 | static_cast<uint8_t>(bytes[at]);
  };
  EXPECT_EQ(pixelAt(0, 0), 0x102030u);
  // The 120 x 40 stamp sits flush with the bottom right, so its top left lands at (682, 560).
  // Magenta there is treated as transparent, while its neighbour at 683 is copied.
  EXPECT_EQ(pixelAt(802 - 120, 600 - 40), 0x102030u);
  EXPECT_EQ(pixelAt(802 - 119, 600 - 40), 0x405060u);
  EXPECT_EQ(pixelAt(801, 599), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(801 - 120, 599), 0x102030u);
  // A file that cannot be created must give 0; the null stamp is legal, as the JPEG test shows.
  EXPECT_EQ(g_renderer->SaveScreenShotBmp((dir.Path() + "/no/such/dir/x.bmp").c_str(), nullptr), 0);
}

TEST_F(Capture, JpegDecodesToTheFrame) {
  TempDir dir;
  g_renderer->m_clearColor = 0xFF2080C0;
  g_renderer->Clear();
  const std::string path = dir.Path() + "/shot.jpg";
  ASSERT_EQ(g_renderer->SaveScreenShotJpg(path.c_str(), nullptr), 1);
  const std::string bytes = ReadAll(path);
  int w = 0, h = 0;
  std::vector<uint8_t> bgr;
  ASSERT_TRUE(plat::DecodeJpeg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &w, &h, &bgr));
  EXPECT_EQ(w, 802);
  EXPECT_EQ(h, 600);
  // JPEG is lossy, hence the tolerance of 4. Blue is at index 0 and red at index 2.
  EXPECT_NEAR(bgr[0], 0xC0, 4);
  EXPECT_NEAR(bgr[2], 0x20, 4);
}

TEST_F(Capture, NamesSkipTakenNumbersAndCleanServerName) {
  TempDir dir;
  dir.Write("ScreenShot/screenA_B000.jpg", "x");
  dir.Write("ScreenShot/screenA_B001.jpg", "x");
  dir.Write("ScreenShot/screenA_B002.jpg", "x");
  CScreenShot shots;
  std::string name;
  ASSERT_TRUE(shots.Save(dir.Path(), "A:B", 1, false, &name));
  EXPECT_EQ(name, dir.Path() + "\\ScreenShot\\screenA_B003.jpg");
  // Numbering is shared by both formats: 003 was just taken by a .jpg, so the .bmp gets 004.
  ASSERT_TRUE(shots.Save(dir.Path(), "A:B", 1, true, &name));
  EXPECT_EQ(name, dir.Path() + "\\ScreenShot\\screenA_B004.bmp");
  CScreenShot fresh;
  // With 15 as the third argument the server name is left out, so the taken screenA_B numbers do
  // not count and numbering starts at 000.
  ASSERT_TRUE(fresh.Save(dir.Path(), "A:B", 15, false, &name));
  EXPECT_EQ(name, dir.Path() + "\\ScreenShot\\screen000.jpg");
  // Each of the nine characters becomes its own underscore; runs are not merged.
  EXPECT_EQ(ScreenShotNamePart("a\"*/:<>?\\|b"), "a_________b");
}

TEST(ScreenShotStamp, DateWeekdayAndCharacterLetters) {
  plat::LocalTime t{2026, 12, 14, 9, 5, 7};
  EXPECT_EQ(FormatScreenShotStamp(t, 1, 1234), "2026/12/14/Monday  09: 05: 07");
  EXPECT_EQ(FormatScreenShotStamp(t, 0, 0), "2026/12/14/Monday  09: 05: 07");
  // The letters appear only when the second argument is 0 and the third is nonzero. Each digit
  // maps to one letter: 1050 gives W, Q, Y, Q.
  EXPECT_EQ(FormatScreenShotStamp(t, 0, 1050), "2026/12/14/Monday  09: 05: 07     WQYQ");
}

TEST_F(Capture, DistortionKindOneRunsEightFramesThenStops) {
  int32_t effectOn = 1;
  g_screenEffectOption = &effectOn;
  g_screenEffectKind = 1;
  g_screenEffectCount = 1;
  g_screenEffectPhase = 0;
  int frames = 0;
  // The limit of 100 ends the loop even if the count never drops.
  while (g_screenEffectCount > 0 && frames < 100) {
    g_renderer->DrawHudOverlays();
    ++frames;
  }
  EXPECT_EQ(frames, 8);
  EXPECT_EQ(g_screenEffectPhase, 2);
  // The global points at a local variable, so it must be cleared before that variable goes out of
  // scope.
  g_screenEffectOption = nullptr;
}

// A pattern in which rows and columns differ.
void DrawRowPattern(int w, int h) {
  uint32_t* f = g_3dDevice.LockBackBuffer();
  ASSERT_NE(f, nullptr);
  // The unsigned product wraps, and the shift brings its high bits into the colour. One step in y
  // or x therefore changes the pixel, so a misplaced row or column shows up.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      f[static_cast<size_t>(y) * w + x] =
          0xFF000000u | ((static_cast<uint32_t>(y) * 2654435761u + static_cast<uint32_t>(x) * 40503u) >> 8);
  g_3dDevice.UnlockBackBuffer(true);
}

// The distortion as the row copies through one buffer define it.
std::vector<uint32_t> DistortedRows(const std::vector<uint32_t>& in, int w, int h, int kind, int phase,
                                    uint32_t seed) {
  std::vector<uint32_t> f = in, row(static_cast<size_t>(w));
  auto line = [&](int y) { return f.data() + static_cast<size_t>(y) * w; };
  // The random draws must match the renderer's in number and order, so the sequence restarts from
  // the caller's seed.
  plat::SRand(seed);
  if (kind == 2) {
    int angle = phase;
    for (int y = h - 1; y >= 0; --y) {
      // The shift is at most 1% of the width: at width 802 a sine of 1 gives 8.02, cut to 8
      // pixels.
      const int shift = static_cast<int>(w * GetSin(angle) * 0.01f);
      // The top row moves only to the right; a negative shift leaves it alone. The angle still
      // advances for rows that stay put.
      if (shift != 0 && (y != 0 || shift > 0)) {
        std::copy(line(y), line(y) + w, row.begin());
        for (int x = 0; x < w; ++x) {
          const int from = x - shift;
          // Pixels whose source falls outside the row keep their old value: with a shift of 8, x =
          // 0 to 7 stay.
          if (from >= 0 && from < w) line(y)[x] = row[static_cast<size_t>(from)];
        }
      }
      angle = (angle + 2) % 360;
    }
    return f;
  }
  // The period rises to 10 and falls again, so phase 14 gives 6. The phase must lie strictly
  // between 0 and 20, because the period is used as a divisor.
  const int period = phase <= 10 ? phase : 20 - phase;
  // The bottom row is the source until the first multiple of the period is met: with h = 600 and
  // period 6, rows 599 to 595 use row 599, then row 594 takes over.
  std::copy(line(h - 1), line(h - 1) + w, row.begin());
  for (int y = h - 1; y >= 0; --y) {
    if (y % period == 0) {
      std::copy(line(y), line(y) + w, row.begin());
    } else if (kind == 0) {
      std::copy(row.begin(), row.end(), line(y));
    } else {
      // One draw for each row between multiples, giving an offset of 0, 4, up to 28. The first px
      // pixels of the row keep their own content.
      const int px = plat::Rand() % 8 * 4;
      for (int x = px; x < w; ++x) line(y)[x] = row[static_cast<size_t>(x - px)];
    }
  }
  return f;
}

TEST_F(Capture, DistortionMovesRowsOnlyWhileTheEffectOptionIsOn) {
  const int w = static_cast<int>(g_3dDevice.m_width), h = static_cast<int>(g_3dDevice.m_height);
  int32_t effectOn = 0;
  g_screenEffectOption = &effectOn;
  struct Case {
    int kind, phase, nextPhase;
  } cases[] = {{0, 4, 6}, {1, 6, 8}, {1, 14, 16}, {2, 80, 87}, {2, 250, 257}};
  for (const Case& c : cases) {
    for (int on : {0, 1}) {
      effectOn = on;
      g_screenEffectKind = static_cast<uint8_t>(c.kind);
      g_screenEffectCount = 3;
      g_screenEffectPhase = static_cast<int16_t>(c.phase);
      DrawRowPattern(w, h);
      std::vector<uint32_t> before(static_cast<size_t>(w) * h);
      // The starting frame is read back from the device, so the model works on exactly what the
      // renderer will see.
      const uint32_t* f = g_3dDevice.LockBackBuffer();
      std::copy(f, f + before.size(), before.begin());
      g_3dDevice.UnlockBackBuffer(false);
      // Same seed as the model. It is set right before the draw so that nothing else uses up
      // random numbers in between.
      plat::SRand(77);
      g_renderer->DrawHudOverlays();
      // Kind 2 moves the phase first and starts its angles there.
      const std::vector<uint32_t> want =
          on ? DistortedRows(before, w, h, c.kind, c.kind == 2 ? c.nextPhase : c.phase, 77) : before;
      // With the option off the phase must stand still too, not just the pixels.
      EXPECT_EQ(g_screenEffectPhase, on ? c.nextPhase : c.phase) << c.kind;
      f = g_3dDevice.LockBackBuffer();
      int wrong = 0;
      // Alpha is masked out, and mismatches are counted so that a bad frame gives one failure
      // instead of thousands.
      for (size_t i = 0; i < want.size(); ++i) wrong += (f[i] & 0xFFFFFF) != (want[i] & 0xFFFFFF);
      g_3dDevice.UnlockBackBuffer(false);
      EXPECT_EQ(wrong, 0) << "kind " << c.kind << " phase " << c.phase << " on " << on;
    }
  }
  g_screenEffectCount = 0;
  g_screenEffectOption = nullptr;
}

TEST_F(Capture, LocksReadAndWriteOnlyTheirRectangle) {
  g_renderer->m_clearColor = 0xFF102030;
  g_renderer->Clear();
  plat::GpuDevice& gpu = g_3dDevice.Gpu();
  gpu.ResetStats();
  const int w = static_cast<int>(g_3dDevice.m_width);
  uint32_t* f = g_3dDevice.LockBackBuffer(100, 50, 4, 3);
  ASSERT_NE(f, nullptr);
  // The pointer is indexed in whole-frame coordinates even for a partial lock; (101, 51) lies
  // inside the 4 x 3 rectangle at (100, 50).
  EXPECT_EQ(f[51 * w + 101] & 0xFFFFFF, 0x102030u);
  f[51 * w + 101] = 0xFFFF0000u;
  g_3dDevice.UnlockBackBuffer(true);
  // 4 x 3 = 12 pixels each way: the whole rectangle is written back although only one pixel
  // changed.
  EXPECT_EQ(gpu.Stats().framePixelsRead, 12u);
  EXPECT_EQ(gpu.Stats().framePixelsWritten, 12u);
  EXPECT_EQ(Pixel(101, 51), 0xFF0000u);
  EXPECT_EQ(Pixel(102, 51), 0x102030u);

  // A distortion frame reads nothing back.
  int32_t effectOn = 1;
  g_screenEffectOption = &effectOn;
  g_screenEffectKind = 2;
  g_screenEffectCount = 1;
  g_renderer->Clear();
  gpu.ResetStats();
  g_renderer->DrawHudOverlays();
  gpu.Finish();
  EXPECT_EQ(gpu.Stats().framePixelsRead, 0u);
  EXPECT_EQ(gpu.Stats().framePixelsWritten, 0u);
  g_screenEffectCount = 0;
  g_screenEffectOption = nullptr;
}

}  // namespace

namespace {

// Seconds at which the local clock shows minute 0, second 0.
std::time_t TopOfAnHour() {
  // Two hours of seconds are sure to include a full local hour, also in zones with a half-hour
  // offset. The caller treats 0 as not found.
  for (std::time_t s = 1700000000; s < 1700000000 + 7200; ++s) {
    std::tm tm{};
    localtime_r(&s, &tm);
    if (tm.tm_min == 0 && tm.tm_sec == 0) return s;
  }
  return 0;
}

using AgeMark = GfxTest;

TEST_F(AgeMark, FadesInOnTheHourAndOutAfterTenSeconds) {
  const std::time_t hour = TopOfAnHour();
  ASSERT_NE(hour, 0);
  const int saved = g_serviceType;
  g_serviceType = 0;
  // Returns the next free quad, not an alpha value. With the lists emptied first, getting the
  // pool's first record back means the overlays queued nothing.
  auto drawnAlpha = [&] {
    g_renderer->ClearRenderLists();
    g_renderer->DrawHudOverlays();
    RenderQuad* next = g_renderer->AllocQuad();  // the mark took the record before it, if any
    g_renderer->ClearRenderLists();
    return next;
  };
  clock.SetSeconds(hour + 5);  // past the start second: nothing begins
  RenderQuad* first = drawnAlpha();
  clock.SetSeconds(hour);
  EXPECT_NE(drawnAlpha(), first);  // the mark took the frame's first quad
  for (int i = 0; i < 30; ++i) drawnAlpha();
  // Drawn without the helper, so the mark's quad is still queued when its alpha is read. This is
  // frame 32: one at the start, 30 in the loop and this one.
  g_renderer->ClearRenderLists();
  g_renderer->DrawHudOverlays();
  EXPECT_EQ(first->quad[0].color >> 24, 32u);  // one step a frame
  clock.SetSeconds(hour + 10);
  // The fade moves by frames, not by clock time, so 40 draws are more than the 32 steps down to
  // zero.
  for (int i = 0; i < 40; ++i) drawnAlpha();  // fading out from 32 to idle
  EXPECT_EQ(drawnAlpha(), first);             // idle again: nothing queued
  g_serviceType = saved;
}

}  // namespace
