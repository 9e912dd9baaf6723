// Sprite actions: every version's layout, offset conversion, accessors' defaults and bad files.
#include "SpriteFixture.h"
#include "SpriteWriter.h"
#include "app/ErrorMsg.h"
#include "platform/MessageBox.h"
#include "res/ActRes.h"
#include "res/SprRes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace {

namespace sw = spritewriter;

using ActFixture = SpriteFixture<CActRes>;

// Two actions: the first with three motions, the second with none.
sw::Act Sample(uint16_t version) {
  sw::Act act;
  act.version = version;
  sw::Motion m;
  for (int i = 0; i < 8; ++i) m.rects[i] = i - 3;
  sw::Clip c;
  c.x = 4;
  c.y = -6;
  c.index = -1;  // no conversion
  c.mirror = 1;
  c.color[0] = 10;
  c.color[3] = 200;
  c.zoomX = 1.5f;
  c.zoomY = 0.5f;
  c.angle = 90;
  c.kind = 1;
  m.clips = {c, c};
  m.eventId = 2;
  m.attachPoints = {{7, 8, 9}};
  sw::Action a;
  a.motions = {m, m, m};
  a.delay = 6.5f;
  sw::Action none;
  none.delay = 2.0f;
  act.actions = {a, none};
  act.events = {"atk", std::string(39, 'e')};
  return act;
}

TEST_F(ActFixture, ReadsEveryVersionsLayout) {
  for (uint16_t v : {0x100, 0x101, 0x200, 0x201, 0x202, 0x203, 0x204, 0x205}) {
    SCOPED_TRACE(v);
    const std::string name = "v" + std::to_string(v) + ".act";
    Put(name, sw::WriteAct(Sample(v)));
    CActRes* act = Get(name);
    ASSERT_NE(act, nullptr);
    ASSERT_EQ(act->GetActionCount(), 2);
    EXPECT_EQ(act->GetMotionCount(0), 3);
    EXPECT_EQ(act->m_maxClipCount, 2);
    const CMotion& m = act->GetMotion(0, 2);
    EXPECT_EQ(m.rects[7], 4);
    ASSERT_EQ(m.clips.size(), 2u);
    const CSprClip& c = m.GetClip(1);
    EXPECT_EQ(c.x, 4);
    EXPECT_EQ(c.y, -6);
    EXPECT_EQ(c.mirror, 1);
    if (v < 0x200) {
      EXPECT_EQ(c.color[0], 255);
      EXPECT_EQ(c.zoomX, 1.0f);
      EXPECT_EQ(c.angle, 0);
      EXPECT_EQ(c.sprKind, 0);
    } else {
      EXPECT_EQ(c.color[0], 10);
      EXPECT_EQ(c.color[3], 200);
      EXPECT_EQ(c.zoomX, 1.5f);
      EXPECT_EQ(c.zoomY, v >= 0x204 ? 0.5f : 1.5f);
      EXPECT_EQ(c.angle, 90);
      EXPECT_EQ(c.sprKind, 1);
    }
    EXPECT_EQ(m.eventId, v >= 0x201 ? 2 : -1);
    EXPECT_EQ(m.attachPoints.size(), v >= 0x203 ? 1u : 0u);
    if (v >= 0x203) {
      EXPECT_EQ(m.attachPoints[0].x, 7);
      EXPECT_EQ(m.attachPoints[0].attr, 9);
    }
    EXPECT_STREQ(act->GetEventName(0), v >= 0x201 ? "atk" : "");
    EXPECT_EQ(std::string(act->GetEventName(1)).size(), v >= 0x201 ? 39u : 0u);
    EXPECT_EQ(act->GetDelay(0), v >= 0x202 ? 6.5f : 4.0f);
    EXPECT_EQ(act->GetDelay(1), v >= 0x202 ? 2.0f : 4.0f);
  }
}

TEST_F(ActFixture, AccessorsGiveSharedDefaultsOutOfRange) {
  Put("d.act", sw::WriteAct(Sample(0x205)));
  CActRes* act = Get("d.act");
  ASSERT_NE(act, nullptr);
  EXPECT_EQ(act->GetMotionCount(1), 1);  // no motions
  EXPECT_EQ(act->GetMotionCount(9), 1);
  EXPECT_EQ(act->GetMotionCount(-1), 1);
  const CMotion& empty = act->GetMotion(0, 5);
  EXPECT_EQ(&empty, &act->GetMotion(7, 0));
  EXPECT_TRUE(empty.clips.empty());
  EXPECT_EQ(empty.eventId, 0);
  const CSprClip& clip = empty.GetClip(0);
  EXPECT_EQ(clip.sprIndex, 0);
  EXPECT_EQ(clip.color[2], 255);
  EXPECT_EQ(clip.zoomY, 1.0f);
  EXPECT_EQ(&clip, &act->GetMotion(0, 0).GetClip(-1));
  EXPECT_STREQ(act->GetEventName(2), "");
  EXPECT_EQ(act->GetDelay(2), 4.0f);
}

TEST_F(ActFixture, ConvertsCentreOffsetsToEdges) {
  // The sprite beside the action: palette image 0 is 5 x 4, RGBA image 0 is 3 x 7.
  sw::Sprite spr;
  spr.version = 0x201;
  spr.palImages = {sw::PalImage{5, 4, std::vector<uint8_t>(20, 1)}};
  spr.rgbaImages = {sw::RgbaImage{3, 7, std::vector<uint32_t>(21, 0xFF000000)}};
  Put("hero.spr", sw::WriteSpr(spr));

  struct Case {
    uint16_t version;
    int32_t x, y, index, kind, w, h;
    float zoom;
    int32_t wantX, wantY;
  } cases[] = {
      {0x205, 10, 0, 0, 0, 5, 4, 2.0f, 2, -2},    // (10 - 3 * 2) / 2
      {0x204, 10, 10, 0, 0, 0, 0, 1.0f, 7, 8},    // sprite's 5 x 4
      {0x203, 10, 10, 0, 1, 0, 0, 1.0f, 8, 6},    // RGBA image 3 x 7
      {0x200, -3, 0, 0, 0, 0, 0, 2.0f, -4, -2},   // (-3 - 6) / 2 truncated toward zero
      {0x204, 10, 10, 5, 0, 0, 0, 1.0f, 10, 10},  // no such image: kept
      {0x204, 10, 10, -1, 0, 0, 0, 1.0f, 10, 10},
      {0x205, 10, 10, 0, 0, 5, 4, 0.0f, 10, 10},  // zero zoom: kept
      {0x101, 10, 10, 0, 0, 0, 0, 1.0f, 10, 10},  // already edge offsets
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    sw::Act act;
    act.version = c.version;
    sw::Clip clip;
    clip.x = c.x;
    clip.y = c.y;
    clip.index = c.index;
    clip.kind = c.kind;
    clip.zoomX = clip.zoomY = c.zoom;
    clip.width = c.w;
    clip.height = c.h;
    sw::Motion m;
    m.clips = {clip};
    act.actions = {sw::Action{{m}, 4.0f}};
    // Named after the sprite so the reader finds "hero.spr".
    m_dir.Write("data/sprite/hero.act", sw::WriteAct(act));
    CActRes* res = Get("hero.act");
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->GetMotion(0, 0).GetClip(0).x, c.wantX);
    EXPECT_EQ(res->GetMotion(0, 0).GetClip(0).y, c.wantY);
    CResMgr::GetInstance().Release(res);
    ++n;
  }

  // In a half-size mode the sprite's recorded sizes are doubled back.
  CResMgr::GetInstance().UnloadAll();
  SetSpriteSizeMode(0);
  sw::Act act;
  act.version = 0x204;
  sw::Clip clip;
  clip.x = clip.y = 10;
  sw::Motion m;
  m.clips = {clip};
  act.actions = {sw::Action{{m}, 4.0f}};
  m_dir.Write("data/sprite/hero.act", sw::WriteAct(act));
  CActRes* res = Get("hero.act");
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->GetMotion(0, 0).GetClip(0).x, 8);  // width 5 kept as 2, doubled to 4: 10 - half(4)
}

// A clip's scale and angle become screen sizes and whole degrees where the sprite is drawn: the reader holds
// the scale to a hundred times either way (NaN and the infinities as 1) and keeps only the part of the angle
// past whole turns, so that the sprite's own turn added to it never overflows.
TEST_F(ActFixture, HoldsClipScalesAndAnglesAsItReads) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float zoomX, zoomY;
    int32_t angle;
    float heldX, heldY;
    int32_t heldAngle;
  } cases[] = {
      {1.5f, 0.5f, 90, 1.5f, 0.5f, 90},
      {0.0f, -2.0f, -30, 0.0f, -2.0f, -30},
      {nan, inf, 725, 1.0f, 1.0f, 5},
      {1.0e30f, -1.0e30f, INT32_MAX, 100.0f, -100.0f, 127},
      {-inf, 1.0e-30f, INT32_MIN, 1.0f, 1.0e-30f, -128},
  };
  sw::Act act;
  act.version = 0x204;
  for (const auto& c : cases) {
    sw::Clip clip;
    clip.index = -1;
    clip.zoomX = c.zoomX, clip.zoomY = c.zoomY;
    clip.angle = c.angle;
    sw::Motion m;
    m.clips = {clip};
    act.actions.push_back(sw::Action{{m}, 4.0f});
  }
  Put("turns.act", sw::WriteAct(act));
  CActRes* res = Get("turns.act");
  ASSERT_NE(res, nullptr);
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(k);
    const CSprClip& clip = res->GetMotion(static_cast<int>(k), 0).GetClip(0);
    EXPECT_FLOAT_EQ(clip.zoomX, cases[k].heldX);
    EXPECT_FLOAT_EQ(clip.zoomY, cases[k].heldY);
    EXPECT_EQ(clip.angle, cases[k].heldAngle);
  }
}

TEST_F(ActFixture, KeepsAThousandClipsAndReadsOnPastTheRest) {
  sw::Act act;
  act.version = 0x205;
  sw::Motion big, next;
  big.clips.resize(1003);
  for (auto& c : big.clips) c.index = -1;
  next.eventId = 42;
  act.actions = {sw::Action{{big, next}, 3.0f}};
  act.events = {"hit"};
  Put("big.act", sw::WriteAct(act));
  CActRes* res = Get("big.act");
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->GetMotion(0, 0).clips.size(), 1000u);
  EXPECT_EQ(res->m_maxClipCount, 1003);
  EXPECT_EQ(res->GetMotion(0, 1).eventId, 42);
  EXPECT_STREQ(res->GetEventName(0), "hit");
  EXPECT_EQ(res->GetDelay(0), 3.0f);
}

TEST_F(ActFixture, MalformedFilesFailWithTheResourceErrorReport) {
  const std::string good = sw::WriteAct(Sample(0x205));
  std::string newer = sw::WriteAct(Sample(0x205));
  newer[2] = 0x06;  // 0x206
  std::string magic = good;
  magic[1] = 'X';
  // A motion count of four billion in a file of a few hundred bytes.
  std::string motions = good;
  motions[16] = motions[17] = motions[18] = motions[19] = '\xFF';
  // An event name with no zero byte is cut at its field; not an error.
  sw::Act noZero = Sample(0x201);
  noZero.events = {std::string(40, 'n')};
  Put("nozero.act", sw::WriteAct(noZero));
  ASSERT_NE(Get("nozero.act"), nullptr);
  EXPECT_EQ(std::string(Get("nozero.act")->GetEventName(0)), std::string(40, 'n'));

  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"newer.act", newer, "Unsupported Version. Content may be corrupted"},
      {"magic.act", magic, "Illegal file format"},
      {"motions.act", motions, nullptr},
      {"header.act", good.substr(0, 10), nullptr},
      {"clips.act", good.substr(0, 70), nullptr},
      {"events.act", good.substr(0, good.size() - 20), nullptr},
      {"delays.act", good.substr(0, good.size() - 2), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_boxes.shown.clear();
    StartErrorMsgSession();  // each file in a stay of its own: a stay shows only a few sprite files' boxes
    Put(c.name, c.bytes);
    EXPECT_EQ(Get(c.name), nullptr);
    EXPECT_TRUE(Shown("ResourceError : Can't find file " + std::string(c.name)));
    if (c.message) {
      EXPECT_TRUE(Shown(c.message));
    }
  }
  StartErrorMsgSession();
  EXPECT_EQ(Get("gone.act"), nullptr);
  EXPECT_TRUE(Shown("Cannot find File : sprite\\gone.act"));
}

}  // namespace
