// The slot machine through the window manager: the target it is told, the one request of the first click,
// the picture of each frame drawn from its sprite, rest on frame 7 without an answer, the answer's slower
// loops that end on its frame, and the close two seconds after the first rest.
#include "../../UIRenderFixture.h"
#include "../DialogWndFixture.h"
#include "SpriteWriter.h"
#include "res/Res.h"
#include "ui/windows/social/UISlotMachineWnd.h"

#include <filesystem>
#include <string>

namespace sw = spritewriter;

namespace {

using S = UISlotMachineWnd;

class UISlotMachineWndTest : public DialogWndTest {
 public:
  void SetUp() override {
    DialogWndTest::SetUp();
    frame.Open(640, 480);
    // Action 0: one waiting picture; action 1: eight frames, each in its own colour.
    spr.palette = sw::SamplePalette();
    for (int i = 0; i < 9; ++i) {
      spr.palette[size_t(1 + i)] = Colour(i);
      sw::PalCanvas c(40, 30);
      c.Fill(0, 0, 40, 30, static_cast<uint8_t>(1 + i));
      spr.palImages.push_back(c.image);
    }
    m_dir.Write("data/sprite/SlotMachine.spr", sw::WriteSpr(spr));
    WriteAct(8);
  }
  // The waiting picture and a spin of the frames given.
  void WriteAct(int spinFrames) {
    sw::Act act;
    act.actions.resize(2);
    act.actions[0].motions = {sw::ImageMotion(0, spr.palImages[0])};
    for (int f = 0; f < spinFrames; ++f)
      act.actions[1].motions.push_back(sw::ImageMotion(1 + f, spr.palImages[size_t(1 + f)]));
    m_dir.Write("data/sprite/SlotMachine.act", sw::WriteAct(act));
  }
  void TearDown() override {
    g_windowMgr.Reset();
    frame.Close();
    DialogWndTest::TearDown();
  }
  // Picture i (0 waiting, 1 + f frame f of the spin) in a colour that survives 5 bits a channel.
  static uint32_t Colour(int i) { return 0x200000u * static_cast<uint32_t>(i + 1) | 0x0040F0u >> (i % 3); }
  // The picture shown at the window's centre, as the picture number.
  static int Shown(const S* w) {
    const uint32_t ref = w->GetPixelRef(98, 128);
    const uint32_t rgb = (((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF)) & 0xF8F8F8;
    for (int i = 0; i < 9; ++i)
      if ((Colour(i) & 0xF8F8F8) == rgb) return i;
    return -1;
  }
  S* Machine() {
    auto* w = dynamic_cast<S*>(g_windowMgr.MakeWindow(WID_SLOT_MACHINE));
    EXPECT_NE(w, nullptr);
    return w;
  }
  // Draws and processes until the machine rests or the draws run out; the draws made.
  int SpinToRest(S* w, int most = 2000) {
    int draws = 0;
    while (!w->IsAtRest() && draws < most) {
      Draw(w);
      ++draws;
    }
    return draws;
  }
  HeadlessFrame frame;
  sw::Sprite spr;
};

TEST_F(UISlotMachineWndTest, TheFirstClickSendsTheTargetOnceAndStartsTheSpin) {
  const Sent sent = InMode([&](RecordingMode&) {
    S* w = Machine();
    EXPECT_EQ(w->GetX(), 320 - 98);
    EXPECT_EQ(w->GetY(), 240 - 128);
    w->SendMsg(nullptr, S::UM_SLOTMACHINE, 0, 4321, 0, 0);
    Draw(w);
    EXPECT_EQ(Shown(w), 0);
    ClickAt(w, 98, 128);
    ClickAt(w, 98, 128);  // a second click sends nothing
    EXPECT_EQ(w->GetAction(), 1);
    EXPECT_EQ(w->GetResultFrame(), 7);
    Draw(w);
    EXPECT_EQ(Shown(w), 1) << "frame 0 of the spin";
    Draw(w);
    EXPECT_EQ(Shown(w), 2);
  });
  const auto requests = Of(sent, MM_REQ_019F);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0][1], 4321);
}

TEST_F(UISlotMachineWndTest, WithoutAnAnswerItRestsOnFrame7AndClosesTwoSecondsLater) {
  S* w = Machine();
  ClickAt(w, 98, 128);
  SpinToRest(w);
  ASSERT_TRUE(w->IsAtRest());
  Draw(w);
  Draw(w);
  EXPECT_EQ(Shown(w), 1 + 7);
  w->OnProcess();  // the rest begins
  clock.Advance(1999);
  w->OnProcess();
  EXPECT_EQ(g_windowMgr.FindWindow(WID_SLOT_MACHINE), w);
  clock.Advance(1);
  w->OnProcess();
  EXPECT_EQ(g_windowMgr.FindWindow(WID_SLOT_MACHINE), nullptr);
}

TEST_F(UISlotMachineWndTest, TheAnswerSlowsEachLoopUntilItsFrameComesUp) {
  S* w = Machine();
  ClickAt(w, 98, 128);
  Draw(w);
  w->SendMsg(nullptr, S::UM_SLOTMACHINE, 1, 3, 0, 0);
  EXPECT_EQ(w->GetSpeedDivisor(), 7);
  // Seven draws a frame: frames 0 to 2, then it stops on 3.
  EXPECT_EQ(SpinToRest(w), 3 * 7 - 1);
  Draw(w);
  EXPECT_EQ(Shown(w), 1 + 3);
  EXPECT_EQ(w->GetFrame(), 3);
  // A frame the loop has passed would come up only in the next loop, which turns one draw a frame slower:
  // slower than the answer allows a stop, so the spin counts as played out and rests on the answer's frame.
  w->SendMsg(nullptr, S::UM_SLOTMACHINE, 1, 0, 0, 0);
  for (int i = 0; i < 8 * 7 - 3 * 7 - 1; ++i) Draw(w);
  EXPECT_FALSE(w->IsAtRest());
  Draw(w);
  EXPECT_TRUE(w->IsAtRest());
  EXPECT_EQ(w->GetFrame(), 0);
  Draw(w);
  EXPECT_EQ(Shown(w), 1 + 0);
  // Other messages are not the machine's.
  EXPECT_EQ(w->SendMsg(nullptr, UM_COMMAND, ID_CLOSE, 0, 0, 0), 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_SLOT_MACHINE), w);
}

TEST_F(UISlotMachineWndTest, AnAnswerAfterTheRestMovesItOnButKeepsTheFirstRestTime) {
  S* w = Machine();
  ClickAt(w, 98, 128);
  SpinToRest(w);
  w->OnProcess();  // at rest on 7 from now
  clock.Advance(1500);
  w->SendMsg(nullptr, S::UM_SLOTMACHINE, 1, 3, 0, 0);
  EXPECT_FALSE(w->IsAtRest());
  w->OnProcess();
  clock.Advance(600);
  SpinToRest(w);
  ASSERT_TRUE(w->IsAtRest());
  w->OnProcess();  // more than two seconds since the first rest: closed at once
  EXPECT_EQ(g_windowMgr.FindWindow(WID_SLOT_MACHINE), nullptr);
}

TEST_F(UISlotMachineWndTest, AResultThatCannotComeUpEndsAsIfItHadSpun) {
  constexpr int kNoAnswer = -1000;
  struct Case {
    int spinFrames;  // 0: the picture is missing
    int answer;
  };
  // A negative answer is no frame of the spin.
  for (Case c : {Case{8, -1}, Case{8, -7}, Case{3, kNoAnswer}, Case{0, kNoAnswer}, Case{0, 3}}) {
    SCOPED_TRACE("spin of " + std::to_string(c.spinFrames) + ", answer " + std::to_string(c.answer));
    if (c.spinFrames == 0)
      std::filesystem::remove(m_dir.Path() + "/data/sprite/SlotMachine.spr");
    else
      WriteAct(c.spinFrames);
    CResMgr::GetInstance().UnloadAll();
    S* w = Machine();
    ClickAt(w, 98, 128);
    if (c.answer != kNoAnswer) w->SendMsg(nullptr, S::UM_SLOTMACHINE, 1, c.answer, 0, 0);
    EXPECT_EQ(SpinToRest(w), 1);
    ASSERT_TRUE(w->IsAtRest());
    w->OnProcess();  // the rest begins
    clock.Advance(S::kRestMs);
    w->OnProcess();
    EXPECT_EQ(g_windowMgr.FindWindow(WID_SLOT_MACHINE), nullptr);
    g_windowMgr.ProcessInput();
  }
}

}  // namespace
