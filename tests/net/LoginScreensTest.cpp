// The first login screens (the warning picture's question, the terms, the patch notice over the first login
// window) and the make window's name check, in the real frame loop.
#include "LoginModeFixture.h"
#include "app/BadWordList.h"
#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/Window.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/windows/UILoginYesNoWnd.h"
#include "ui/windows/UIMakeCharWnd.h"
#include "ui/windows/UINoticeWnd.h"
#include "ui/windows/general/UISayDialogWnd.h"
#include "world/LocalPlayer.h"

namespace logintest {
namespace {

// Runs the login mode from a chosen sub-state and watches it through a callback that RunLogin
// calls as frames pass; a callback returning false ends the run. The callbacks act through open
// windows, typed keys and clicked controls, and record what they see in locals that are mostly
// checked after the run. ClickThrough is the shared form of this for tests that need one click and
// its outcome. Actions and their results fall in separate callbacks, so longer tests keep a step
// counter.
class LoginScreensTest : public LoginModeTest {
 public:
  // Runs the login mode from a sub-state, clicks a control of the first window of class T once it is open
  // and reports the sub-state the mode went to and whether the program quit.
  template <class T>
  void ClickThrough(int start, int control, int* reached, bool* quit,
                    const std::function<void(T*)>& check = nullptr) {
    bool clicked = false;
    *reached = -1;
    *quit = true;
    // The outputs start as "quit" and -1, and just a change of sub-state after the click
    // overwrites them. A run that ends in any other way therefore reports a quit.
    RunLogin(
        start,
        [&](int) {
          CLoginMode* mode = Mode();
          if (!mode) return false;
          if (clicked && mode->GetSubMode() != start) {
            *reached = mode->GetSubMode();
            *quit = false;
            return false;
          }
          // The click is retried on later frames until ClickControl succeeds, so the check may run
          // more than once and must not change the window.
          if (T* w = Open<T>(); w && !clicked) {
            if (check) check(w);
            clicked = ClickControl(w, control);
          }
          return true;
        },
        400);
  }
};

TEST_F(LoginScreensTest, TheLoginScreenStartsTheMapEntryCountAgain) {
  StartServers(1);
  g_mapEntryCount = 3;  // left by the last character's stays
  // Stays -1 if the callback never runs, so a run that fails to start can't pass as a count of 0.
  int seen = -1;
  RunLogin(0, [&](int) {
    seen = g_mapEntryCount;
    return false;
  });
  EXPECT_EQ(seen, 0);
}

// The login screens end with the plain fade of every mode: the logo picture, which this data folder lacks,
// is never asked for (it would be reported missing).
TEST_F(LoginScreensTest, LeavingTheLoginScreensFadesWithoutTheLogo) {
  StartServers(1);
  // The fade draws only with a device: the client's, on a hidden window.
  plat::NativeWindow* gl = plat::CreateHiddenGlWindow(640, 480);
  ASSERT_NE(gl, nullptr);
  ASSERT_EQ(g_3dDevice.Create(gl, nullptr, kDeviceBackBuffer), kD3dOk);
  g_renderer = g_3dDevice.CreateRenderer();
  // Names reported missing by earlier tests would otherwise still be in the list searched at the
  // end.
  CResMgr::GetInstance().ForgetReported();
  RunLogin(kLoginServiceList, [&](int frame) { return frame < 5; });
  EXPECT_EQ(g_quit, 1);
  // Resources and textures go first, while the device and its window still exist; the global
  // renderer pointer is cleared so that later tests don't find a destroyed one.
  CResMgr::GetInstance().UnloadAll();
  g_textureMgr.ReleaseAll();
  g_3dDevice.DestroyRenderer(g_renderer);
  g_renderer = nullptr;
  g_3dDevice.Destroy();
  plat::DestroyGlWindow(gl);
  for (const std::string& name : CResMgr::GetInstance().GetMissingReported())
    EXPECT_EQ(name.find("qel_logo"), std::string::npos) << name;
  for (const auto& box : boxes.shown) EXPECT_EQ(box.text.find("qel_logo"), std::string::npos) << box.text;
}

TEST_F(LoginScreensTest, WarningPictureOkLeadsToTheServiceListAndCancelQuits) {
  StartServers(1);
  int reached = 0;
  bool quit = false;
  ClickThrough<UILoginYesNoWnd>(0, ID_OK, &reached, &quit, [](UILoginYesNoWnd* w) {
    // The OK button carries the cancel message, yet from sub-state 0 pressing it leads on to the
    // service list.
    EXPECT_EQ(w->GetOkMessage(), MM_LOGIN_CANCEL);
    EXPECT_EQ(w->GetX(), 185);
    EXPECT_EQ(w->GetY(), 300);
  });
  EXPECT_EQ(reached, kLoginServiceList);
  ClickThrough<UILoginYesNoWnd>(0, ID_CANCEL, &reached, &quit);
  EXPECT_TRUE(quit);
}

TEST_F(LoginScreensTest, TermsShowTheLicenceWithDisagreeRightmostAndAgreeGoesOn) {
  StartServers(1);
  dir.Write("licence.txt", "These are the terms.");
  int reached = 0;
  bool quit = false;
  // Control 152 is the agree button. The position is that of a 400 by 300 window centred on 640 by
  // 480: (640 - 400) / 2 = 120 and (480 - 300) / 2 = 90.
  ClickThrough<UISayDialogWnd>(1, 152, &reached, &quit, [](UISayDialogWnd* w) {
    EXPECT_EQ(w->GetWidth(), 400);
    EXPECT_EQ(w->GetHeight(), 300);
    EXPECT_EQ(w->GetX(), 120);
    EXPECT_EQ(w->GetY(), 90);
    ASSERT_EQ(w->GetButtons().size(), 2u);
    EXPECT_EQ(w->GetButtons()[0]->GetId(), ID_CLOSE);
    EXPECT_GT(w->GetButtons()[0]->GetX(), w->GetButtons()[1]->GetX());
    // The first button in the list ends 4 pixels short of the window's right edge.
    EXPECT_EQ(w->GetButtons()[0]->GetX() + w->GetButtons()[0]->GetWidth(), 400 - 4);
    EXPECT_EQ(w->GetReplyMessage(), MM_LOGIN_CANCEL);
  });
  EXPECT_EQ(reached, kLoginServiceList);
  ClickThrough<UISayDialogWnd>(1, ID_CLOSE, &reached, &quit);
  EXPECT_TRUE(quit);
}

TEST_F(LoginScreensTest, ThePatchNoticeOpensOverTheFirstLoginWindowOnly) {
  StartServers(1);
  dir.Write("notice_patch.txt", "Maintenance tonight.\n");
  int frames = 0;
  bool seen = false;
  RunLogin(
      kLoginWindow,
      [&](int) {
        if (auto* notice = Open<UINoticeWnd>()) {
          seen = true;
          // The label holds the line without the newline that ends it in the file.
          EXPECT_EQ(notice->GetLabel(0)->GetFullText(), "Maintenance tonight.");
        }
        return ++frames < 5;
      },
      400);
  EXPECT_TRUE(seen);
}

TEST_F(LoginScreensTest, AForbiddenWordInANewNameIsRefusedAndTheWindowStays) {
  StartServers(1);
  dir.Write("data/manner.txt", "badword\r\n");
  ASSERT_TRUE(g_badWordList.LoadFile("manner.txt"));
  int step = 0, frames = 0;
  bool stayed = false;
  RunLogin(
      kLoginCharMake,
      [&](int) {
        auto* w = Open<UIMakeCharWnd>();
        if (step == 0 && w) {
          // The listed word is all lower case and stands in the middle of this name, so the
          // refusal depends on a search that ignores case and position.
          Type("myBadWord1");
          step = 1;
        } else if (step == 1) {
          Key(0x0D);  // Enter: the name goes through the checks
          step = 2;
        } else if (step == 2 && g_windowMgr.IsModalOpen()) {
          Key(0x0D);
          // This Enter closes the refusal box; the next step waits until the box is gone before it
          // looks at the make window.
          step = 3;
        } else if (step == 3 && !g_windowMgr.IsModalOpen()) {
          stayed = w != nullptr && Mode()->GetSubMode() == kLoginCharMake;
          return false;
        }
        // Ends the run at the 300th frame if a step never comes about, leaving stayed false.
        return ++frames < 300;
      },
      400);
  // The word list is global, so it is emptied before the assertion below can leave the test early.
  g_badWordList.Clear();
  ASSERT_FALSE(boxTexts.empty());
  EXPECT_EQ(boxTexts.front(), MsgStr(20));
  EXPECT_TRUE(stayed);
}

TEST_F(LoginScreensTest, TheMakeWindowsNameFieldIsDrawnOverItsPicture) {
  StartServers(1);
  UIBitmapEditCtrl* field = nullptr;
  uint32_t inside = 0;
  RunLogin(
      kLoginCharMake,
      [&](int) {
        auto* w = Open<UIMakeCharWnd>();
        if (!w) return true;
        field = dynamic_cast<UIBitmapEditCtrl*>(w->GetNameEdit());
        if (field) {
          field->DoDraw(1);
          // Samples a pixel just inside the bottom right corner, after drawing the field directly.
          inside = field->GetPixelRef(field->GetWidth() - 2, field->GetHeight() - 2);
        }
        return false;
      },
      400);
  ASSERT_NE(field, nullptr);
  // The pixel keeps red in its low byte: red 3A, green 46 and blue 60 read back as 0x60463A.
  EXPECT_EQ(inside, 0x0060463Au) << "the picture's colour, 0x3A4660";
}

TEST(ReservedCharNameTest, TheMakersNameAndAGameMastersTagNearTheStartAreReserved) {
  const char* reserved = "Maker";
  // The name passed in matches anywhere but with exact case, while rows three and four are refused
  // without containing it, in either case. The bracketed tag counts in any case when it starts at
  // index 0, 1 or 2; at index 3, or with a bracket missing, the name is allowed.
  struct Case {
    const char* name;
    bool refused;
  } cases[] = {
      {"xMakerx", true}, {"xmakerx", false}, {"Brisken1", true},  {"abBRISKENcd", true},
      {"[GM]Bob", true}, {"a[gm]Bob", true}, {"ab[Gm]Bob", true}, {"abc[GM]Bob", false},
      {"Bob[gm", false}, {"gm]Bob", false},  {"Plain", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsReservedCharName(c.name, reserved), c.refused) << c.name;
}

TEST_F(LoginScreensTest, AReservedNameIsRefusedWithoutAMessageAndAnOrdinaryOneGoesOn) {
  StartServers(1);
  for (const char* name : {"[GM]Bob", "abc[gm]Bob"}) {
    SCOPED_TRACE(name);
    int step = 0, reached = -1;
    // Boxes from the previous name must not count against this one.
    boxTexts.clear();
    RunLogin(
        kLoginCharMake,
        [&](int) {
          CLoginMode* mode = Mode();
          auto* w = Open<UIMakeCharWnd>();
          if (step == 0 && w) {
            w->GetNameEdit()->SetText(name);
            step = 1;
          } else if (step == 1) {
            ClickControl(w, ID_OK);
            // After the click the counter runs from 2 to 13, which gives the mode eleven more
            // callbacks to react before the result is read.
            step = 2;
          } else if (step >= 2 && ++step > 12) {
            // A sub-state already requested but not yet entered takes precedence over the current
            // one; a negative value means none is pending.
            reached = mode->GetNextSubMode() >= 0 ? mode->GetNextSubMode() : mode->GetSubMode();
            return false;
          }
          return true;
        },
        400);
    // Tells the two names apart: the first has its tag at index 0 and is refused, the second at
    // index 3 and goes on.
    const bool reserved = name[0] == '[';
    EXPECT_EQ(reached, reserved ? kLoginCharMake : kLoginMakeRequest);
    if (reserved) {
      EXPECT_TRUE(boxTexts.empty());
    }
  }
}

}  // namespace
}  // namespace logintest
