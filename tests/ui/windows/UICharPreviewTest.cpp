// The layered character picture: the head hangs from the body, and the make window's frame layout moves the
// body and the head by its own offsets.
#include "../UIArtFixture.h"
#include "CharacterArt.h"
#include "SpriteWriter.h"
#include "net/LoginRecords.h"
#include "res/ActRes.h"
#include "res/ImfRes.h"
#include "res/SprRes.h"
#include "ui/windows/UICharPreview.h"

#include <climits>
#include <limits>

namespace {

class UICharPreviewTest : public UIArtTest {
 public:
  void SetUp() override {
    UIArtTest::SetUp();
    CResMgr& mgr = CResMgr::GetInstance();
    mgr.RegisterType("act", "sprite\\", new CActRes());
    mgr.RegisterType("spr", "sprite\\", new CSprRes());
    mgr.RegisterType("imf", "imf\\", new CImfRes());
    m_dir.Write("data/sprite/t/body.act", loginart::BodyAct());
    m_dir.Write("data/sprite/t/body.spr", loginart::BodySpr());
    m_dir.Write("data/sprite/t/head.act", loginart::HeadAct());
    m_dir.Write("data/sprite/t/head.spr", loginart::HeadSpr(1));
    m_dir.Write("data/imf/t.imf", loginart::FrameLayout(6, 0, 0, -3));
    view.x = 100, view.y = 150;
    view.act[0] = "t\\body.act", view.spr[0] = "t\\body.spr";
    view.act[1] = "t\\head.act", view.spr[1] = "t\\head.spr";
    view.imf = "t.imf";
    window.Create(200, 200);
  }
  bool Tunic(int x, int y) { return Near(window.GetPixelRef(x, y), loginart::kTunicColor); }
  bool Hair(int x, int y) { return Near(window.GetPixelRef(x, y), loginart::kHairColor); }
  static bool Near(uint32_t ref, uint32_t rgb) {
    const uint32_t want = Ref(rgb);
    for (int s = 0; s < 24; s += 8)
      if (std::abs(static_cast<int>(ref >> s & 255) - static_cast<int>(want >> s & 255)) > 8) return false;
    return true;
  }
  CharSlotView view;
  UIWindow window;
};

TEST_F(UICharPreviewTest, FrameLayoutOffsetsMoveBodyAndHeadOnlyWhenAsked) {
  window.ClearSurface(kUIColorKey);
  DrawCharPreview(window, view, 0, 0);
  EXPECT_TRUE(Tunic(100, 128));   // body centre 22 above the anchor
  EXPECT_FALSE(Tunic(113, 128));  // past its right edge
  EXPECT_TRUE(Hair(100, 150 - 60));
  EXPECT_FALSE(Hair(100, 150 - 63));  // above the head

  window.ClearSurface(kUIColorKey);
  DrawCharPreview(window, view, 0, 0, true);
  EXPECT_TRUE(Tunic(113, 128));      // the body moved 6 to the right
  EXPECT_TRUE(Hair(100, 150 - 63));  // the head 3 up, by its own offset only
}

TEST_F(UICharPreviewTest, HeadgearsWithAPieceDrawItOverTheirOwnLayer) {
  m_dir.Write("data/sprite/t/mid.act", loginart::HeadgearAct(4));
  m_dir.Write("data/sprite/t/mid.spr", loginart::HeadgearSpr(4));
  m_dir.Write("data/sprite/t/piece.act", loginart::HeadgearAct(4));
  m_dir.Write("data/sprite/t/piece.spr", loginart::HeadgearSpr(2));  // another colour at the same place
  view.act[4] = "t\\mid.act", view.spr[4] = "t\\mid.spr";
  auto count = [&](uint32_t rgb) {
    int n = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) n += Near(window.GetPixelRef(x, y), rgb);
    return n;
  };
  window.ClearSurface(kUIColorKey);
  DrawCharPreview(window, view, 0, 0);
  const int middle = count(loginart::kMiddleHeadgearColor);
  EXPECT_GT(middle, 0);
  EXPECT_EQ(count(loginart::kLowerHeadgearColor), 0);
  view.extraAct[4] = "t\\piece.act", view.extraSpr[4] = "t\\piece.spr";
  window.ClearSurface(kUIColorKey);
  DrawCharPreview(window, view, 0, 0);
  EXPECT_GT(count(loginart::kLowerHeadgearColor), 0);
  EXPECT_LT(count(loginart::kMiddleHeadgearColor), middle) << "the piece lies over the headgear";

  // The pieces a record's headgears name, in the sex folder.
  g_session.BuildNameTables();
  CharacterInfo record;
  record.headgear2 = 290;
  record.headgear3 = 288;
  CharSlotView named;
  named.Fill(record, 1, true);
  EXPECT_EQ(named.extraAct[4], plat::Cp949("악세사리\\남\\남_딥규줍귀.act"));
  EXPECT_EQ(named.extraSpr[3], plat::Cp949("악세사리\\남\\남_헬름.spr"));
  EXPECT_TRUE(named.extraAct[2].empty());
  record.headgear2 = 291;
  record.headgear3 = 293;
  named.Fill(record, 0, true);
  EXPECT_EQ(named.extraSpr[4], plat::Cp949("악세사리\\여\\여_눈가리개.spr"));
  EXPECT_EQ(named.extraAct[3], plat::Cp949("악세사리\\여\\여_헬름.act"));
  record.headgear3 = 289;
  record.headgear2 = 288;  // only the third headgear has the first piece
  named.Fill(record, 0, true);
  EXPECT_EQ(named.extraAct[4], plat::Cp949("악세사리\\여\\여_딥규줍귀.act"));
  EXPECT_TRUE(named.extraAct[3].empty());
}

// The head hangs from the body by their attach points, and each layer's clip moves its picture: an action
// file may give any 32-bit offset. They are held as the file is read, so offsets past any picture place the
// head far off the window and never wrap round onto it (a body point of INT_MIN under a head point of INT_MAX
// would otherwise put the head one pixel below the neck).
TEST_F(UICharPreviewTest, OffsetsPastAnyPictureNeverWrapBackOntoTheWindow) {
  namespace sw = spritewriter;
  const struct {
    int32_t bodyAttachX, bodyAttachY, headAttachY, headClipX;
  } cases[] = {{0, INT32_MIN, INT32_MAX, 0}, {INT32_MAX, 0, 0, INT32_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bodyAttachX << " " << c.bodyAttachY << " " << c.headAttachY);
    auto layer = [](int w, int h, int clipX, int clipY, int attachX, int attachY, bool headClips) {
      sw::Clip clip;
      clip.x = clipX, clip.y = clipY;
      clip.width = w, clip.height = h;
      sw::Motion m;
      sw::Clip none;
      none.index = -1;
      m.clips = headClips ? std::vector<sw::Clip>{none, clip} : std::vector<sw::Clip>{clip};
      m.attachPoints = {{attachX, attachY, 0}};
      sw::Act act;
      act.actions.assign(8, sw::Action{{m}, 4.0f});
      return sw::WriteAct(act);
    };
    CResMgr::GetInstance().UnloadAll();
    m_dir.Write("data/sprite/t/body.act", layer(20, 44, 0, -22, c.bodyAttachX, c.bodyAttachY, false));
    m_dir.Write("data/sprite/t/head.act", layer(18, 18, c.headClipX, -9, 0, c.headAttachY, true));
    window.ClearSurface(kUIColorKey);
    DrawCharPreview(window, view, 0, 0);
    int tunic = 0, hair = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) tunic += Tunic(x, y), hair += Hair(x, y);
    EXPECT_GT(tunic, 0);
    EXPECT_EQ(hair, 0);
  }
}

TEST_F(UICharPreviewTest, FrameLayoutOffsetsPastAnyPictureTakeTheLayersOffTheWindow) {
  const struct {
    int bodyX, bodyY, headX, headY;
  } cases[] = {
      {INT32_MAX, 0, 0, INT32_MIN}, {0, INT32_MIN, INT32_MAX, 0}, {INT32_MIN, INT32_MAX, INT32_MIN, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bodyX << " " << c.bodyY << " " << c.headX << " " << c.headY);
    CResMgr::GetInstance().UnloadAll();
    m_dir.Write("data/imf/t.imf", loginart::FrameLayout(c.bodyX, c.bodyY, c.headX, c.headY));
    window.ClearSurface(kUIColorKey);
    DrawCharPreview(window, view, 0, 0, true);
    int tunic = 0, hair = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) tunic += Tunic(x, y), hair += Hair(x, y);
    EXPECT_EQ(tunic, 0);
    EXPECT_EQ(hair, 0);
  }
}

// A headgear with two frames to each of the head's steps through them by its action's delay. A delay of any
// float is held as the file is read, so the frame it picks is always one of the headgear's own: frame 0 shows
// the red image, frame 1 the green one, and the blue image, which no frame names, never shows.
TEST_F(UICharPreviewTest, AHeadgearFrameDelayOfAnyFloatPicksOneOfItsFrames) {
  namespace sw = spritewriter;
  constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
  sw::Sprite sprite;
  sprite.palette[0] = 0xFF00FF;
  sprite.palette[1] = kBlue, sprite.palette[2] = kRed, sprite.palette[3] = kGreen;
  for (uint8_t index : {1, 2, 3}) sprite.palImages.push_back({6, 6, std::vector<uint8_t>(36, index)});
  m_dir.Write("data/sprite/t/gear.spr", sw::WriteSpr(sprite));
  view.spr[4] = "t\\gear.spr";
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float delay;
    uint32_t shown;  // 100 ms after the start
  } cases[] = {{4.0f, kGreen},  {nan, kGreen},  {-inf, kGreen},    {inf, kGreen},
               {1.0e30f, kRed}, {2.5e9f, kRed}, {-2.5e9f, kGreen}, {1.0e-30f, kGreen}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delay);
    sw::Action action;
    action.delay = c.delay;
    for (int frame = 0; frame < 2; ++frame) {
      sw::Motion m;
      sw::Clip clip;
      clip.index = frame + 1;
      clip.width = clip.height = 6;
      m.clips = {clip};
      action.motions.push_back(m);
    }
    sw::Act act;
    act.actions.assign(8, action);
    CResMgr::GetInstance().UnloadAll();
    m_dir.Write("data/sprite/t/gear.act", sw::WriteAct(act));
    view.act[4] = "t\\gear.act";
    window.ClearSurface(kUIColorKey);
    DrawCharPreview(window, view, 100, 0);
    int red = 0, green = 0, blue = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        const uint32_t p = window.GetPixelRef(x, y);
        red += Near(p, kRed), green += Near(p, kGreen), blue += Near(p, kBlue);
      }
    EXPECT_EQ(red > 0, c.shown == kRed);
    EXPECT_EQ(green > 0, c.shown == kGreen);
    EXPECT_EQ(blue, 0);
  }
}

}  // namespace
