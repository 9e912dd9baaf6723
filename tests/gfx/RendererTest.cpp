// The renderer drawn for real: list routing, sorting, alpha tests, blends, fog, textures, light maps,
// culling, depth.
#include "GfxFixture.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using Renderer = GfxTest;

TEST_F(Renderer, EmptyFrameDrawsNothingAndRewindsPools) {
  g_renderer->m_clearColor = 0xFF203040;
  g_renderer->Clear();
  RenderQuad* first = g_renderer->AllocQuad();
  ASSERT_TRUE(g_renderer->DrawScene());
  EXPECT_EQ(Pixel(10, 10), 0x203040u);
  EXPECT_EQ(g_renderer->AllocQuad(), first);
}

// A frame of effects takes records in the millions: they must keep their addresses and contents while the
// pool grows past its chunks, come back in the same order after the clear, and what a frame took beyond
// the start goes back only when asked and only while unused.
TEST(RendererRecordPool, RecordsStayPutAcrossChunksAndAreReusedInOrder) {
  RecordPool<RenderTriangle> pool;
  constexpr size_t kCount = 3 * RecordPool<RenderTriangle>::kChunk + 7;
  std::vector<RenderTriangle*> taken;
  for (size_t i = 0; i < kCount; ++i) {
    taken.push_back(pool.Take());
    taken.back()->srcBlend = static_cast<uint32_t>(i);
  }
  EXPECT_EQ(std::set<RenderTriangle*>(taken.begin(), taken.end()).size(), kCount);
  for (size_t i = 0; i < kCount; ++i) {
    ASSERT_EQ(&pool[i], taken[i]);
    ASSERT_EQ(taken[i]->srcBlend, i);
  }
  const size_t capacity = pool.Capacity();
  pool.Trim(0);  // all in use: nothing goes
  EXPECT_EQ(pool.Capacity(), capacity);
  pool.Clear();
  EXPECT_EQ(pool.Used(), 0u);
  for (size_t i = 0; i < kCount; ++i) ASSERT_EQ(pool.Take(), taken[i]);
  EXPECT_EQ(pool.Capacity(), capacity);
  pool.Clear();
  pool.Trim(RecordPool<RenderTriangle>::kChunk);
  EXPECT_EQ(pool.Capacity(), RecordPool<RenderTriangle>::kChunk);
  EXPECT_EQ(pool.Take(), taken[0]);
  pool.Clear();
  pool.Trim(0);
  EXPECT_EQ(pool.Capacity(), 0u);
  EXPECT_NE(pool.Take(), nullptr);
}

// A record is made the first time it is taken and then comes back as its last user left it; a pool that
// runs out doubles up to a cap, so a growing frame allocates a few times rather than once per chunk.
TEST(RendererRecordPool, NewRecordsAreMadeFreshAndReusedOnesKeepTheirContents) {
  RecordPool<RenderQuad> pool;
  constexpr size_t kChunk = RecordPool<RenderQuad>::kChunk;
  RenderQuad* first = pool.Take();
  EXPECT_EQ(first->verts, first->quad);  // made by its constructor
  first->numVerts = 3;
  pool.Clear();
  EXPECT_EQ(pool.Take()->numVerts, 3);
  for (size_t i = 1; i < 2 * kChunk + 1; ++i) {
    RenderQuad* q = pool.Take();
    ASSERT_EQ(q->numVerts, 4) << i;
    ASSERT_EQ(q->verts, q->quad) << i;
  }
  EXPECT_GE(pool.Capacity(), 4 * kChunk);
  // A large pool grows by at most kMaxGrowth chunks at a time.
  constexpr size_t kMax = RecordPool<RenderQuad>::kMaxGrowth;
  pool.Reserve(2 * kMax * kChunk);
  pool.Clear();
  while (pool.Used() <= 2 * kMax * kChunk) pool.Take();
  EXPECT_EQ(pool.Capacity(), 3 * kMax * kChunk);  // not four times: doubling stops at the cap
  pool.Clear();
  pool.Trim(0);
  EXPECT_EQ(pool.Capacity(), 0u);
  EXPECT_EQ(pool.Take()->numVerts, 4);  // made again in a new chunk
}

// A run of records lies in one chunk: it stops where its chunk ends, one asked for none still holds one,
// and a run over the end of the records made so far holds reused ones and freshly made ones.
TEST(RendererRecordPool, RunsStopAtTheChunkEndAndMakeWhatWasNeverMade) {
  RecordPool<RenderQuad> pool;
  constexpr size_t kChunk = RecordPool<RenderQuad>::kChunk;
  for (size_t i = 0; i < kChunk + 10; ++i) pool.Take()->numVerts = 7;
  pool.Clear();
  size_t taken = 0;
  RenderQuad* run = pool.TakeRun(kChunk - 3, &taken);
  EXPECT_EQ(taken, kChunk - 3);
  EXPECT_EQ(run, &pool[0]);
  run = pool.TakeRun(10, &taken);
  EXPECT_EQ(taken, 3u);
  EXPECT_EQ(run, &pool[kChunk - 3]);
  run = pool.TakeRun(0, &taken);
  EXPECT_EQ(taken, 1u);
  EXPECT_EQ(run, &pool[kChunk]);
  run = pool.TakeRun(20, &taken);
  ASSERT_EQ(taken, 20u);
  EXPECT_EQ(run, &pool[kChunk + 1]);
  for (size_t i = 0; i < taken; ++i) {
    const bool reused = kChunk + 1 + i < kChunk + 10;
    EXPECT_EQ(run[i].numVerts, reused ? 7 : 4) << i;
    EXPECT_EQ(run[i].verts, run[i].quad) << i;
  }
  EXPECT_EQ(pool.Used(), kChunk + 21);
  run = pool.TakeRun(0, &taken);  // past the records made
  EXPECT_EQ(taken, 1u);
  EXPECT_EQ(run, &pool[kChunk + 21]);
  EXPECT_EQ(run->numVerts, 4);
  EXPECT_EQ(pool.Used(), kChunk + 22);
}

// Triangles queued together, or a few at a time as the effects queue them, must come out as the same
// triangles queued one by one: the same records and states read back and the same picture, on plain and
// depth-sorted lists, across chunks of the pool, with and without vertex fog.
TEST_F(Renderer, TrianglesQueuedTogetherMatchThoseQueuedOneByOne) {
  constexpr int kChunk = static_cast<int>(RecordPool<TriangleCorners>::kChunk);
  constexpr uint32_t kAlpha = plat::kBlendInvSrcAlpha, kAdd = plat::kBlendOne;
  auto corners = [](int i, ScreenVertex* v) {
    const float x = static_cast<float>((i * 7) % 58), y = static_cast<float>((i * 5) % 42);
    const uint32_t color = 0x80000000u | static_cast<uint32_t>((i * 37) & 0xFF) << 16 |
                           static_cast<uint32_t>((i * 91) & 0xFF) << 8 |
                           static_cast<uint32_t>((i * 13) & 0xFF);
    const float oow = 0.1f + 0.8f * static_cast<float>((i * 29) % 97) / 97.0f;
    v[0] = {x, y, 0.5f, oow, color, 0xFF000000u, 0, 0};
    v[1] = {x + 6, y, 0.5f, oow * 0.9f, color, 0xFF000000u, 1, 0};
    v[2] = {x, y + 6, 0.5f, oow * 1.1f, color, 0xFF000000u, 0, 1};
  };
  struct Batch {
    uint32_t flags, dest;
    int first, count;
  };
  // Own blending in queue order, then depth-sorted over the end of the first chunk, then additive in queue
  // order over the end of the second.
  const Batch batches[] = {{0x5, kAlpha, 0, kChunk - 24},
                           {0x1, kAlpha, kChunk - 24, 400},
                           {0x5, kAdd, kChunk + 376, kChunk - 276}};
  struct Frame {
    std::vector<RenderTriangle> triangles;
    std::vector<uint32_t> pixels;
  };
  // One by one, all of a batch in one call, or in calls of 1, 2 and 3 triangles in turn.
  enum class Queueing { kOneByOne, kTogether, kInSmallGroups };
  auto draw = [&](Queueing how, bool fog) {
    Frame f;
    g_renderer->ClearEx(true);
    g_renderer->m_vertexFog = fog ? 1 : 0;
    for (const Batch& b : batches) {
      if (how != Queueing::kOneByOne) {
        for (int at = 0, group = 1; at < b.count; at += group, group = group % 3 + 1) {
          const int n = how == Queueing::kTogether ? b.count : std::min(group, b.count - at);
          g_renderer->QueueTriangles(n, nullptr, plat::kBlendSrcAlpha, b.dest, b.flags,
                                     [&](int i, ScreenVertex* v) { corners(b.first + at + i, v); });
          if (how == Queueing::kTogether) break;
        }
        continue;
      }
      for (int i = 0; i < b.count; ++i) {
        RenderTriangle tri;
        corners(b.first + i, tri.v);
        tri.srcBlend = plat::kBlendSrcAlpha;
        tri.destBlend = b.dest;
        g_renderer->AddTriangle(tri, b.flags);
      }
    }
    for (size_t i = 0; i < g_renderer->GetTriangleCount(); ++i)
      f.triangles.push_back(g_renderer->GetTriangle(i));
    g_renderer->DrawScene();
    g_renderer->m_vertexFog = 0;
    const uint32_t* bits = g_3dDevice.LockBackBuffer();
    if (bits) f.pixels.assign(bits, bits + static_cast<size_t>(kWidth) * kHeight);
    g_3dDevice.UnlockBackBuffer(false);
    return f;
  };
  for (const bool fog : {true, false}) {
    SCOPED_TRACE(fog ? "vertex fog" : "no fog");
    const Frame single = draw(Queueing::kOneByOne, fog);
    ASSERT_EQ(single.triangles.size(), static_cast<size_t>(2 * kChunk + 100));
    ASSERT_EQ(single.pixels.size(), static_cast<size_t>(kWidth) * kHeight);
    EXPECT_GT(std::count_if(single.pixels.begin(), single.pixels.end(),
                            [](uint32_t p) { return (p & 0xFFFFFF) != 0; }),
              kWidth * kHeight / 2);
    for (const Queueing how : {Queueing::kTogether, Queueing::kInSmallGroups}) {
      SCOPED_TRACE(how == Queueing::kTogether ? "together" : "in small groups");
      const Frame other = draw(how, fog);
      ASSERT_EQ(other.triangles.size(), single.triangles.size());
      for (size_t i = 0; i < single.triangles.size(); ++i) {
        const RenderTriangle &a = single.triangles[i], &b = other.triangles[i];
        ASSERT_EQ(std::memcmp(a.v, b.v, sizeof a.v), 0) << i;
        ASSERT_EQ(a.destBlend, b.destBlend) << i;
        ASSERT_EQ(a.srcBlend, b.srcBlend) << i;
      }
      EXPECT_EQ(other.pixels, single.pixels);
    }
  }
}

TEST_F(Renderer, AlphaTestReferencesOfOpaqueAndBlendedLists) {
  g_renderer->ClearEx(true);
  g_renderer->AddPrimitive(Quad(0, 0, 16, 16, 0xCEFF0000), 0);     // 206 < 207: cut
  g_renderer->AddPrimitive(Quad(16, 0, 32, 16, 0xCFFF0000), 0);    // 207 passes
  g_renderer->AddPrimitive(Quad(32, 0, 48, 16, 0x0000FF00), 0x3);  // additive, alpha 0: cut
  g_renderer->AddPrimitive(Quad(48, 0, 64, 16, 0x0100FF00), 0x3);  // alpha 1 passes
  g_renderer->DrawScene();
  EXPECT_EQ(Pixel(8, 8), 0u);
  EXPECT_EQ(Pixel(24, 8), 0xFF0000u);
  EXPECT_EQ(Pixel(40, 8), 0u);
  EXPECT_EQ(Pixel(56, 8), 0x00FF00u);
}

TEST_F(Renderer, BlendPairsOfTheLists) {
  g_renderer->m_clearColor = 0xFF0000FF;  // blue
  g_renderer->Clear();
  g_renderer->AddPrimitive(Quad(0, 0, 16, 16, 0x80FF0000), 0x1);     // alpha over blue
  g_renderer->AddPrimitive(Quad(16, 0, 32, 16, 0x80FF0000), 0x3);    // additive: full red added
  g_renderer->AddPrimitive(Quad(32, 0, 48, 16, 0x80FF0000), 0x201);  // 2D alpha
  RenderQuad* mul = Quad(48, 0, 64, 16, 0xFF808080);
  mul->srcBlend = plat::kBlendZero;
  mul->destBlend = plat::kBlendSrcColor;  // multiply the frame
  mul->blendKind = 0;
  g_renderer->AddPrimitive(mul, 0x5);
  g_renderer->DrawScene();
  EXPECT_TRUE(ColorNear(Pixel(8, 8), 0x80007F));
  EXPECT_EQ(Pixel(24, 8), 0xFF00FFu);
  EXPECT_TRUE(ColorNear(Pixel(40, 8), 0x80007F));
  EXPECT_TRUE(ColorNear(Pixel(56, 8), 0x000080));
}

TEST_F(Renderer, BothSourceAlphaFactorsSetBothSides) {
  // Effect files carry any blend value: 12 and 13 set the destination too.
  g_renderer->m_clearColor = 0xFF0000FF;  // blue
  g_renderer->Clear();
  const struct {
    uint8_t src;
    float left;
  } cases[] = {{plat::kBlendBothSrcAlpha, 0}, {plat::kBlendBothInvSrcAlpha, 16}};
  for (const auto& c : cases) {
    RenderQuad* q = Quad(c.left, 0, c.left + 16, 16, 0x40FF0000);  // red at a quarter
    q->srcBlend = c.src;
    q->destBlend = plat::kBlendOne;  // overridden
    q->blendKind = 0;
    g_renderer->AddPrimitive(q, 0x5);
  }
  g_renderer->DrawScene();
  EXPECT_TRUE(ColorNear(Pixel(8, 8), 0x4000BF));
  EXPECT_TRUE(ColorNear(Pixel(24, 8), 0xBF0040));
}

TEST_F(Renderer, PresentWaitsForTheBlankOnlyWhenAsked) {
  g_renderer->Flip(true);
  const int waiting = g_3dDevice.Gpu().SwapInterval();
  g_renderer->Flip(false);
  EXPECT_EQ(g_3dDevice.Gpu().SwapInterval(), 0);
  if (waiting == 0) GTEST_SKIP() << "the GL driver cannot wait for the vertical blank";
  EXPECT_EQ(waiting, 1);
}

TEST_F(Renderer, DepthSortedListsDrawFarFirstAnd2DInQueueOrder) {
  g_renderer->ClearEx(true);
  // Keys 0.01, 0.002, 0.01: the far (0.002) green one is drawn first.
  g_renderer->AddPrimitive(Quad(0, 0, 32, 16, 0xFFFF0000, 0.1f, 0.01f), 0x101);
  g_renderer->AddPrimitive(Quad(0, 0, 32, 16, 0xFF00FF00, 0.1f, 0.002f), 0x101);
  g_renderer->AddPrimitive(Quad(0, 0, 32, 16, 0xFFFF0000, 0.1f, 0.01f), 0x101);
  // The alpha list sorts too: the near (0.5) blue one ends on top.
  g_renderer->AddPrimitive(Quad(32, 0, 64, 16, 0xFF0000FF, 0.1f, 0.5f), 0x1);
  g_renderer->AddPrimitive(Quad(32, 0, 64, 16, 0xFFFFFF00, 0.1f, 0.1f), 0x1);
  // The 2D alpha list keeps queue order whatever the keys say.
  g_renderer->AddPrimitive(Quad(0, 16, 32, 32, 0xFF0000FF, 0, 0.1f), 0x201);
  g_renderer->AddPrimitive(Quad(0, 16, 32, 32, 0xFFFF0000, 0, 0.9f), 0x201);
  g_renderer->DrawScene();
  EXPECT_EQ(Pixel(16, 8), 0xFF0000u);
  EXPECT_EQ(Pixel(48, 8), 0x0000FFu);
  EXPECT_EQ(Pixel(16, 24), 0xFF0000u);
}

TEST_F(Renderer, FlagRoutingFollowsBitPriority) {
  // 0x103 is an additive depth-written primitive: it lands in the depth
  // buffer, so a later 3D alpha quad behind it is hidden.
  g_renderer->ClearEx(true);
  g_renderer->AddPrimitive(Quad(0, 0, 16, 16, 0xFF400000, 0.2f, 0.5f), 0x103);
  g_renderer->AddPrimitive(Quad(0, 0, 16, 16, 0xFF00FF00, 0.6f, 0.4f), 0x1);
  // 0x301 goes to the depth list (3D, depth tested), not the 2D list: the
  // opaque quad in front hides it.
  g_renderer->AddPrimitive(Quad(16, 0, 32, 16, 0xFF0000FF, 0.1f, 0.5f), 0);
  g_renderer->AddPrimitive(Quad(16, 0, 32, 16, 0xFFFF0000, 0.7f, 0.5f), 0x301);
  // 0x805 is custom blend (bit 0 set), not a ground page.
  RenderQuad* custom = Quad(32, 0, 48, 16, 0xFF00FF00, 0.5f, 0.5f);
  custom->srcBlend = plat::kBlendOne;
  custom->destBlend = plat::kBlendZero;
  g_isLightMap = 0;
  g_renderer->AddPrimitive(custom, 0x805);
  g_renderer->DrawScene();
  EXPECT_EQ(Pixel(8, 8), 0x400000u);
  EXPECT_EQ(Pixel(24, 8), 0x0000FFu);
  EXPECT_EQ(Pixel(40, 8), 0x00FF00u);
}

// Triangles queued in a row with one texture and blending share a record: each must still draw its own
// corners, in its own depth place on a sorted list and in queue order on the others, with its own blend
// pair, and read back as queued.
TEST_F(Renderer, TrianglesSharingARecordDrawAndReadBackAsQueued) {
  g_renderer->ClearEx(true);
  auto tri = [](float x, float y, float size, uint32_t color, float oow, uint32_t dest) {
    RenderTriangle t;
    const float pts[3][2] = {{x, y}, {x + size, y}, {x, y + size}};
    for (int i = 0; i < 3; ++i) t.v[i] = {pts[i][0], pts[i][1], 0.1f, oow, color, 0xFF000000u, 0, 0};
    t.destBlend = dest;
    return t;
  };
  constexpr uint32_t kAlpha = plat::kBlendInvSrcAlpha, kAdd = plat::kBlendOne;
  // Sorted list: the near green one is queued first, the far red one covers more; green ends on top.
  g_renderer->AddTriangle(tri(0, 0, 10, 0xFF00FF00, 0.5f, kAlpha), 0x1);
  g_renderer->AddTriangle(tri(0, 0, 20, 0xFFFF0000, 0.1f, kAlpha), 0x1);
  // Own blending, in queue order: blue, then half red added; a quad between two greens of one state
  // stays between them.
  g_renderer->AddTriangle(tri(24, 0, 16, 0xFF0000FF, 0.5f, kAlpha), 0x5);
  g_renderer->AddTriangle(tri(24, 0, 16, 0x80FF0000, 0.5f, kAdd), 0x5);
  g_renderer->AddTriangle(tri(0, 24, 20, 0xFF00FF00, 0.5f, kAlpha), 0x5);
  RenderQuad* quad = Quad(0, 24, 12, 36, 0xFF0000FF);
  quad->srcBlend = plat::kBlendSrcAlpha;
  quad->destBlend = kAlpha;
  quad->blendKind = 0;
  g_renderer->AddPrimitive(quad, 0x5);
  g_renderer->AddTriangle(tri(0, 24, 6, 0xFF00FF00, 0.5f, kAlpha), 0x5);
  ASSERT_EQ(g_renderer->GetTriangleCount(), 6u);
  const uint32_t colours[6] = {0xFF00FF00, 0xFFFF0000, 0xFF0000FF, 0x80FF0000, 0xFF00FF00, 0xFF00FF00};
  const uint32_t dests[6] = {kAlpha, kAlpha, kAlpha, kAdd, kAlpha, kAlpha};
  for (size_t i = 0; i < 6; ++i) {
    const RenderTriangle t = g_renderer->GetTriangle(i);
    EXPECT_EQ(t.v[2].color, colours[i]) << i;
    EXPECT_EQ(t.destBlend, dests[i]) << i;
    EXPECT_EQ(t.srcBlend, static_cast<uint32_t>(plat::kBlendSrcAlpha)) << i;
  }
  g_renderer->DrawScene();
  EXPECT_EQ(Pixel(2, 2), 0x00FF00u);
  EXPECT_EQ(Pixel(12, 2), 0xFF0000u);
  EXPECT_TRUE(ColorNear(Pixel(26, 2), 0x8000FF));
  EXPECT_EQ(Pixel(2, 26), 0x00FF00u);   // the last green over the quad
  EXPECT_EQ(Pixel(9, 26), 0x0000FFu);   // the quad over the first green
  EXPECT_EQ(Pixel(16, 26), 0x00FF00u);  // the first green alone
}

TEST_F(Renderer, VertexFogMixesTowardsFogColour) {
  g_fogColor = 0xFF00FF00;
  g_fogStart = 0.2f;
  g_fogEnd = 0.6f;
  EXPECT_EQ(FogAlpha(1.0f / 10), 0xFF000000u);
  EXPECT_EQ(FogAlpha(1.0f / 606), 0x7F000000u);
  EXPECT_EQ(FogAlpha(1.0f / 1000), 0x00000000u);
  g_renderer->SetFog(true);
  g_renderer->ClearEx(true);
  g_renderer->AddPrimitive(Quad(0, 0, 32, 16, 0xFFFF0000, 0.5f, 1.0f / 606), 0);
  g_renderer->AddPrimitive(Quad(32, 0, 64, 16, 0xFFFF0000, 0.5f, 1.0f / 10), 0);
  g_renderer->DrawScene();
  EXPECT_TRUE(ColorNear(Pixel(16, 8), 0x7F8000));
  EXPECT_EQ(Pixel(48, 8), 0xFF0000u);
  g_renderer->SetFog(false);
  g_fogStart = g_fogEnd = 0;
}

TEST_F(Renderer, TextureFormatsAndColourKeyOnScreen) {
  const uint32_t px[4] = {0xFFFF00FF, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
  struct Case {
    int format;
    bool key;
    uint32_t atKey;
  } cases[] = {{0, false, 0x0000FF}, {2, false, 0x0000FF}, {4, false, 0xFF00FF}};
  int x = 0;
  std::vector<std::unique_ptr<CTexture>> keep;
  g_renderer->m_clearColor = 0xFF0000FF;
  g_renderer->Clear();
  for (const Case& c : cases) {
    keep.emplace_back(CreateTextureFromPixels(2, 2, px, c.format, c.key));
    RenderQuad* q = Quad(static_cast<float>(x), 0, static_cast<float>(x + 16), 16, 0xFFFFFFFF, 0.5f, 0.5f);
    q->texture = keep.back().get();
    // Nearest texel per half of the quad: u covers texel 0 then texel 1.
    // Every corner samples the centre of texel (0, 0), the magenta one.
    q->SetQuad(static_cast<float>(x), 0, static_cast<float>(x + 16), 16, 0.5f, 0.5f, 0xFFFFFFFF, 0.25f, 0.25f,
               0.25f, 0.25f);
    g_renderer->AddPrimitive(q, 0x201);
    x += 16;
  }
  g_renderer->DrawScene();
  for (size_t i = 0; i < 3; ++i)
    EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(i) * 16 + 8, 8), cases[i].atKey, 8)) << cases[i].format;
}

TEST_F(Renderer, TwoStageLightMapAndItsFallbackAgree) {
  const uint32_t white = 0xFFFFFFFF;
  const uint32_t light = 0x80400000;  // adds dark red, keeps half of the ground
  std::unique_ptr<CTexture> ground(CreateTextureFromPixels(1, 1, &white, 4, false));
  std::unique_ptr<CTexture> lm(CreateTextureFromPixels(1, 1, &light, 4, false));
  for (int twoStage = 1; twoStage >= 0; --twoStage) {
    g_twoStageLightMap = static_cast<uint8_t>(twoStage);
    g_renderer->ClearEx(true);
    if (twoStage) {
      GroundPrim* g = g_renderer->AllocGroundQuad();
      const float xs[4] = {0, 0, 32, 32}, ys[4] = {0, 16, 0, 16};  // counter-clockwise strip
      for (int i = 0; i < 4; ++i) {
        g->quad[i] = GroundVertex{xs[i], ys[i], 0.5f, 0.5f, 0xFFFFFFFF, 0xFF000000, 0.5f, 0.5f, 0.5f, 0.5f};
      }
      g->texture = ground.get();
      g->lightmap = lm.get();
      g_renderer->AddGroundPrimitive(g, 0);
    } else {
      RenderQuad* page = Quad(0, 0, 32, 16, 0xFFFFFFFF);
      page->texture = ground.get();
      std::swap(page->quad[1], page->quad[2]);
      g_renderer->AddPrimitive(page, 0x800);
      RenderQuad* pass = Quad(0, 0, 32, 16, 0xFFFFFFFF);
      pass->texture = lm.get();
      std::swap(pass->quad[1], pass->quad[2]);
      g_renderer->AddPrimitive(pass, 0x1000);
    }
    g_renderer->DrawScene();
    EXPECT_TRUE(ColorNear(Pixel(16, 8), 0xC08080, 4)) << "two-stage " << twoStage;
  }
  g_twoStageLightMap = 1;
}

TEST_F(Renderer, GroundListCullsClockwisePages) {
  g_isLightMap = 0;
  g_renderer->ClearEx(true);
  RenderQuad* cw = Quad(0, 0, 16, 16, 0xFFFF0000);  // strip TL, TR, BL, BR: clockwise on screen
  g_renderer->AddPrimitive(cw, 0x800);
  RenderQuad* ccw = Quad(16, 0, 32, 16, 0xFFFF0000);
  std::swap(ccw->quad[1], ccw->quad[2]);
  g_renderer->AddPrimitive(ccw, 0x800);
  RenderQuad* opaque = Quad(32, 0, 48, 16, 0xFFFF0000);  // other lists do not cull
  g_renderer->AddPrimitive(opaque, 0);
  g_renderer->DrawScene();
  EXPECT_EQ(Pixel(8, 8), 0u);
  EXPECT_EQ(Pixel(24, 8), 0xFF0000u);
  EXPECT_EQ(Pixel(40, 8), 0xFF0000u);
}

TEST_F(Renderer, DepthTestKeepsTheNearerSurface) {
  g_renderer->ClearEx(true);
  g_renderer->AddPrimitive(Quad(0, 0, 32, 16, 0xFFFF0000, 0.2f), 0);
  g_renderer->AddPrimitive(Quad(0, 0, 32, 16, 0xFF0000FF, 0.8f), 0);
  g_renderer->AddPrimitive(Quad(0, 0, 16, 16, 0xFF00FF00, 0.9f), 0x201);  // 2D ignores depth
  g_renderer->DrawScene();
  EXPECT_EQ(Pixel(24, 8), 0xFF0000u);
  EXPECT_EQ(Pixel(8, 8), 0x00FF00u);
}

TEST_F(Renderer, PoolsGrowAndMovedVerticesStillDraw) {
  g_renderer->ClearEx(true);
  RenderPrim* tri = g_renderer->AllocTriList();
  ScreenVertex* v = g_renderer->AllocVertices(3);
  const float pts[3][2] = {{0, 0}, {40, 0}, {0, 40}};
  for (int i = 0; i < 3; ++i) {
    v[i].x = pts[i][0], v[i].y = pts[i][1], v[i].z = 0.5f, v[i].oow = 0.5f;
    v[i].color = 0xFF00FF00;
  }
  tri->verts = v;
  tri->numVerts = 3;
  tri->texture = nullptr;
  tri->primType = plat::kPrimTriangleList;
  g_renderer->AllocVertices(50000);  // moves the pool
  g_renderer->AddPrimitive(tri, 0);
  RenderQuad* first = nullptr;
  for (int i = 0; i < 600; ++i) {  // more than the 512 the pool starts with
    RenderQuad* q = Quad(60, 40, 64, 48, 0xFFFF0000);
    if (!first) first = q;
    g_renderer->AddPrimitive(q, 0x201);
  }
  g_renderer->DrawScene();
  EXPECT_EQ(Pixel(5, 5), 0x00FF00u);
  EXPECT_EQ(Pixel(62, 46), 0xFF0000u);
  EXPECT_EQ(g_renderer->AllocQuad(), first);
}

TEST_F(Renderer, IndexedPrimitivesIgnoreIndicesPastTheVertices) {
  g_renderer->ClearEx(true);
  RenderPrim* p = g_renderer->AllocTriList();
  ScreenVertex* v = g_renderer->AllocVertices(4);
  const float pts[4][2] = {{0, 0}, {20, 0}, {0, 20}, {20, 20}};
  for (int i = 0; i < 4; ++i)
    v[i] = ScreenVertex{pts[i][0], pts[i][1], 0.5f, 0.5f, 0xFF0000FF, 0xFF000000, 0, 0};
  static uint16_t idx[6] = {0, 1, 2, 2, 1, 999};
  p->verts = v;
  p->numVerts = 4;
  p->indices = idx;
  p->numIndices = 6;
  p->primType = plat::kPrimTriangleList;
  g_renderer->AddPrimitive(p, 0);
  g_renderer->DrawScene();
  EXPECT_EQ(Pixel(3, 3), 0x0000FFu);
  EXPECT_EQ(Pixel(17, 17), 0u);
}

TEST_F(Renderer, ProjectionAndPickingRay) {
  CRenderer r;
  r.SetSize(640, 480);
  C3dMatrix id;
  id.MakeIdentity();
  ScreenVertex out{};
  r.ProjectPoint({0, 0, 10}, id, &out);
  EXPECT_FLOAT_EQ(out.x, 320);
  EXPECT_FLOAT_EQ(out.y, 240);
  EXPECT_NEAR(out.z, 0, 1e-6f);
  EXPECT_FLOAT_EQ(out.oow, 0.1f);
  r.ProjectPoint({0, 0, 1500}, id, &out);
  EXPECT_NEAR(out.z, 1.0f, 1e-5f);
  EXPECT_NEAR(out.oow, 0.00066667f, 1e-7f);

  // A camera turned about y: the centre ray is its forward row.
  C3dMatrix cam;
  cam.MakeYRotation(0.4f);
  ray3d ray{};
  r.GetPickRay(320, 240, {1, 2, 3}, cam, &ray);
  EXPECT_NEAR(ray.dir.x, cam.m31, 1e-5f);
  EXPECT_NEAR(ray.dir.z, cam.m33, 1e-5f);
  EXPECT_FLOAT_EQ(ray.origin.y, 2);

  // A triangle's projected centroid picks the triangle itself.
  const vector3d a{-20, -10, 100}, b{30, -10, 120}, c{0, 25, 110};
  const vector3d mid{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
  r.ProjectPoint(mid, id, &out);
  r.GetPickRay(out.x, out.y, {0, 0, 0}, id, &ray);
  float u, v, t;
  ASSERT_EQ(IntersectRayTriangle(ray, a, b, c, &u, &v, &t), 1);
  EXPECT_NEAR(u, 1.0f / 3, 1e-3f);
  EXPECT_NEAR(v, 1.0f / 3, 1e-3f);
}

// The quad and strip projections must give the very bits of the one-point projection, or the shared corners
// of neighbouring quads would no longer meet: ordinary points, points behind the eye and on its plane (an
// infinite or undefined reciprocal), and far ones, under a turned and moved camera on a wide screen.
TEST_F(Renderer, BatchProjectionsMatchTheOnePointProjection) {
  CRenderer r;
  r.SetSize(800, 450);
  C3dMatrix cam;
  cam.MakeYRotation(0.7f);
  cam.m41 = 3.5f, cam.m42 = -12.25f, cam.m43 = 40.0f;
  const vector3d points[] = {{0, 0, 10},        {-20, 5, 100},  {33.3f, -7.1f, 250}, {1e-3f, 2e-3f, 11},
                             {0, 0, -40},       {5, 5, -1e4f},  {1e6f, -1e6f, 3e5f}, {-0.0f, 0, 0},
                             {-57.2f, 0, 0.1f}, {12, 13, 1499}, {7, -9, 31},         {-3, 4, 77}};
  constexpr int kCount = static_cast<int>(std::size(points));
  std::vector<ScreenVertex> one(kCount), four(kCount);
  // One vertex more than the points, all marked: a strip writes the positions of its own points only.
  const ScreenVertex mark{-1, -2, -3, -4, 0xC0FFEE, 0xBEEF, 5, 6};
  std::vector<ScreenVertex> batch(kCount + 1, mark);
  for (int i = 0; i < kCount; ++i) r.ProjectPoint(points[i], cam, &one[static_cast<size_t>(i)]);
  for (int i = 0; i < kCount; i += 4) {
    const vector3d quad[4] = {points[i], points[i + 1], points[i + 2], points[i + 3]};
    ScreenVertex out[4];
    r.ProjectFour(quad, cam, out);
    std::copy(std::begin(out), std::end(out), four.begin() + i);
  }
  // The strip form takes points by coordinate, moved by an offset.
  const vector3d at{0.5f, -1.0f, 2.0f};
  std::vector<float> xs, ys, zs;
  for (const vector3d& p : points)
    xs.push_back(p.x - at.x), ys.push_back(p.y - at.y), zs.push_back(p.z - at.z);
  // In strips that do not fill whole groups of four, one of them shorter than a group.
  constexpr std::pair<int, int> kStrips[] = {{0, 7}, {7, 3}, {10, 2}};  // first point, count
  for (const auto& [first, count] : kStrips) {
    const auto k = static_cast<size_t>(first);
    r.ProjectPoints(xs.data() + k, ys.data() + k, zs.data() + k, count, at, cam, batch.data() + k);
  }
  for (int i = 0; i < kCount; ++i) {
    const auto k = static_cast<size_t>(i);
    EXPECT_EQ(std::memcmp(&four[k], &one[k], 4 * sizeof(float)), 0) << "point " << i;
    ScreenVertex moved;
    r.ProjectPoint({xs[k] + at.x, ys[k] + at.y, zs[k] + at.z}, cam, &moved);
    EXPECT_EQ(std::memcmp(&batch[k], &moved, 4 * sizeof(float)), 0) << "point " << i;
    EXPECT_EQ(batch[k].color, mark.color) << "point " << i;
    EXPECT_EQ(batch[k].tv, mark.tv) << "point " << i;
  }
  EXPECT_EQ(std::memcmp(&batch[kCount], &mark, sizeof mark), 0);
}

TEST_F(Renderer, SizingPublishesScales) {
  CRenderer r;
  r.SetSize(800, 600);
  EXPECT_FLOAT_EQ(r.GetXScale(), 1.25f);
  EXPECT_FLOAT_EQ(r.GetYScale(), 1.25f);
  // The sprite depth slopes the world's sprite drawing reads start from the screen height.
  EXPECT_FLOAT_EQ(g_depthSlopeTan, 0.16f / 1.25f);
  EXPECT_FLOAT_EQ(g_depthSlopeCot, 0.16f / 1.25f);
  EXPECT_NEAR(r.m_focalX, r.m_focalY, 0.01f);
  EXPECT_EQ(r.m_halfWidth, 400);
  g_renderer->SetSize(GfxTest::kWidth, GfxTest::kHeight);
}

// The device makes a program for each set of combiner states it meets (up
// to a limit) and draws the rest with its generic one: both must give the
// same pixels. Eighty states draw once in order and once, on a new device,
// in reverse, so that the first and last sixteen swap programs.
TEST_F(Renderer, CombinerStatesDrawAlikeWithTheirOwnProgramAndTheGenericOne) {
  using namespace plat;
  const uint8_t ops[13] = {kTopSelectArg1,
                           kTopSelectArg2,
                           kTopModulate,
                           kTopModulate2x,
                           kTopAdd,
                           kTopAddSigned,
                           kTopAddSigned2x,
                           kTopSubtract,
                           kTopAddSmooth,
                           kTopBlendDiffuseAlpha,
                           kTopBlendTextureAlpha,
                           kTopBlendCurrentAlpha,
                           kTopModulateAlphaAddColor};
  const uint8_t args[7] = {kTaTexture,
                           kTaDiffuse,
                           kTaCurrent,
                           kTaSpecular,
                           kTaTexture | kTaComplement,
                           kTaDiffuse | kTaAlphaReplicate,
                           kTaTexture | kTaAlphaReplicate};
  constexpr int kStates = 80;
  std::vector<GpuState> states(kStates);
  for (int k = 0; k < kStates; ++k) {
    GpuState& s = states[static_cast<size_t>(k)];
    s.zEnable = s.zWrite = 0;
    s.stage[0] = {ops[k % 13], args[k / 13], kTaDiffuse, ops[(k * 5) % 13], args[(k + 3) % 7], kTaDiffuse, 0};
    if (k % 2)
      s.stage[1] = {k % 4 == 1 ? kTopModulate : kTopAddSigned,
                    kTaTexture,
                    kTaCurrent,
                    kTopSelectArg2,
                    kTaTexture,
                    kTaCurrent,
                    static_cast<uint8_t>(k % 4 == 3 ? 1 : 0)};
    else
      s.stage[1].colorOp = s.stage[1].alphaOp = kTopDisable;
    s.fog = k % 5 == 0;
    s.fogColor = 0xFF3060A0;
    s.alphaTest = k % 3 == 0;
    s.alphaRef = 100;
  }
  const uint32_t texels0[4] = {0xC0FF8040, 0x40204080, 0x80808080, 0xFF10F010};
  const uint32_t texels1[4] = {0x60406080, 0xFFC0C000, 0x20F02040, 0xA0A0A0A0};
  auto drawAll = [&](bool reversed) {
    std::unique_ptr<CTexture> t0(CreateTextureFromPixels(2, 2, texels0, 4, false));
    std::unique_ptr<CTexture> t1(CreateTextureFromPixels(2, 2, texels1, 4, false));
    GpuDevice& gpu = g_3dDevice.Gpu();
    g_renderer->ClearEx(true);
    for (int n = 0; n < kStates; ++n) {
      const int k = reversed ? kStates - 1 - n : n;
      const float x = static_cast<float>(k % 16 * 4), y = static_cast<float>(k / 16 * 4);
      const float xs[4] = {x, x + 4, x, x + 4}, ys[4] = {y, y, y + 4, y + 4};
      GpuVertex quad[4];
      for (int i = 0; i < 4; ++i)
        quad[i] = {xs[i], ys[i], 0.5f, 1.0f, 0x90C06020u, 0x80102030u, 0.3f, 0.6f, 0.7f, 0.2f};
      gpu.SetState(states[static_cast<size_t>(k)]);
      gpu.SetTexture(0, t0->PrepareForDraw());
      gpu.SetTexture(1, t1->PrepareForDraw());
      gpu.Draw(kPrimTriangleStrip, quad, 4, sizeof(GpuVertex), nullptr, 0);
    }
    std::vector<uint32_t> centres;
    for (int k = 0; k < kStates; ++k) centres.push_back(Pixel(k % 16 * 4 + 2, k / 16 * 4 + 2));
    return centres;
  };
  const std::vector<uint32_t> forward = drawAll(false);
  Close();
  Open(kWidth, kHeight);
  const std::vector<uint32_t> backward = drawAll(true);
  EXPECT_EQ(forward, backward);
  // The states do make different pictures.
  EXPECT_GT(std::set<uint32_t>(forward.begin(), forward.end()).size(), 20u);
}

}  // namespace
