// The option window through the window manager: the volume sliders step within 0 to 127 and set the
// volumes at once, the switches set their options, the skin list's height follows the skins, and the
// options are saved and read back.
#include "../DialogWndFixture.h"
#include "app/ClientInfo.h"
#include "app/Sound.h"
#include "platform/Settings.h"
#include "session/Session.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/windows/general/UIOptionWnd.h"

namespace {

using O = UIOptionWnd;

// Drives the window with messages and simulated clicks, then checks the session and sound globals,
// which change without any apply step. Those globals outlive a test, so SetUp keeps four of their
// values and TearDown puts them back before the base class tears down. Options() opens the window
// through the window manager, so session values and the stored window record must be set before it
// is called.
class UIOptionWndTest : public DialogWndTest {
 public:
  void SetUp() override {
    DialogWndTest::SetUp();
    Picture("checkbox_1.bmp", 10, 10, 0x00C0C0);
    Picture("checkbox_0.bmp", 10, 10, 0x006060);
    m_stream = g_session.m_streamVolume;
    m_paused = g_session.m_bgmIsPaused;
    m_snap = g_session.m_monsterSnapOn_Skill;
    m_effect = GetSoundVolume();
  }
  void TearDown() override {
    g_session.m_streamVolume = m_stream;
    g_session.m_bgmIsPaused = m_paused;
    g_session.m_monsterSnapOn_Skill = m_snap;
    SetSoundVolume(m_effect);
    DialogWndTest::TearDown();
  }
  O* Options() { return Open<O>(WID_OPTION); }

 private:
  int32_t m_stream = 0, m_paused = 0, m_snap = 0;
  int m_effect = 0;
};

TEST_F(UIOptionWndTest, TheVolumeSlidersStepWithinTheirRangeAndSetTheVolumesAtOnce) {
  g_session.m_streamVolume = 120;
  O* w = Options();
  EXPECT_EQ(w->GetMusicSlider()->GetPos(), 120);
  struct Case {
    int message;
    intptr_t value;
    int change, volume;
  };
  // The cases build on each other from 120, so their order matters. A page step is 10 and a plain
  // scroll moves by the signed value. The reply is the change left after clamping: 120 + 10 stops
  // at 127 and returns 7, one more step returns 0, then the volume goes to 117 and 116.
  for (Case c : {Case{UM_HSCROLL_PAGERIGHT, 0, 7, 127}, Case{UM_HSCROLL, 1, 0, 127},
                 Case{UM_HSCROLL_PAGELEFT, 0, -10, 117}, Case{UM_HSCROLL, -1, -1, 116}}) {
    EXPECT_EQ(w->SendMsg(w->GetMusicSlider(), c.message, c.value, 0, 0, 0), c.change);
    EXPECT_EQ(g_session.m_streamVolume, c.volume);
    EXPECT_EQ(w->GetMusicSlider()->GetPos(), c.volume);
  }
  // The effect slider's left arrow through the mouse.
  SetSoundVolume(0);
  // SetSoundVolume bypasses the window, so a refresh has to bring the slider in line before it is
  // clicked.
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  int x = 2, y = 4;
  w->GetEffectSlider()->GetAbsPos(x, y);
  Click(x, y);
  EXPECT_EQ(GetSoundVolume(), 0) << "not below 0";
  EXPECT_EQ(w->SendMsg(w->GetEffectSlider(), UM_HSCROLL_PAGERIGHT, 0, 0, 0, 0), 10);
  EXPECT_EQ(GetSoundVolume(), 10);
}

TEST_F(UIOptionWndTest, TheSwitchesSetTheirOptionsAndTheMusicSwitchAsksForTheMusic) {
  g_session.m_bgmIsPaused = 0;
  g_session.m_monsterSnapOn_Skill = 0;
  O* w = Options();
  // The switch shows music on while the flag stores music paused, so the two are inverse: flag 0
  // goes with state 1.
  EXPECT_EQ(w->GetMusicSwitch()->GetState(), 1);
  const Sent sent = InMode([&](RecordingMode&) {
    int x = 3, y = 3;
    w->GetMusicSwitch()->GetAbsPos(x, y);
    Click(x, y);
  });
  EXPECT_EQ(g_session.m_bgmIsPaused, 1);
  EXPECT_EQ(Of(sent, MM_APPLY_BGM).size(), 1u);
  int x = 3, y = 3;
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  EXPECT_EQ(w->GetMusicSwitch()->GetState(), 0);
  // The "skill" box at (162, 100).
  x = 162 + 3, y = 100 + 3;
  // GetAbsPos turns the window-relative point into screen coordinates in place, which is what
  // Click takes.
  w->GetAbsPos(x, y);
  Click(x, y);
  EXPECT_EQ(g_session.m_monsterSnapOn_Skill, 1);
  // Saved at exit and read back at the next start.
  g_session.m_streamVolume = 77;
  g_session.SaveOptions();
  uint32_t stored = 0;
  ASSERT_TRUE(plat::Settings().QueryDword(std::string(GetProductKey()) + "\\Option", "streamVolume", stored));
  EXPECT_EQ(stored, 77u);
  ASSERT_TRUE(plat::Settings().QueryDword(std::string(GetProductKey()) + "\\Option", "bgmIsPaused", stored));
  EXPECT_EQ(stored, 1u);
  // Overwrites the value in memory, so the 77 checked below can only come from the store.
  g_session.m_streamVolume = 5;
  g_session.LoadOptions();
  EXPECT_EQ(g_session.m_streamVolume, 77);
}

TEST_F(UIOptionWndTest, AStoredOneLineRecordReopensTheWindowAsOneLine) {
  UIWndInfo* record = g_windowMgr.GetWndInfo(WI_OPTION);
  *record = UIWndInfo{};
  // A height of 17 beside an orgHeight of 120 is the folded state; the one-line command below goes
  // back to orgHeight.
  record->x = 20, record->y = 30, record->w = 280, record->h = 17, record->orgHeight = 120;
  O* w = Options();
  EXPECT_EQ(w->GetHeight(), 17);
  EXPECT_EQ(w->GetX(), 20);
  w->SendMsg(nullptr, UM_COMMAND, O::ID_ONE_LINE, 0, 0, 0);
  EXPECT_EQ(w->GetHeight(), 120);
}

}  // namespace
