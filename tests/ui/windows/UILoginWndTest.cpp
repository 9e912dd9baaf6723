// The login window: what the player types into its fields can be read.
#include "../UIArtFixture.h"
#include "ui/UIEditCtrl.h"
#include "ui/windows/UILoginWnd.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Rough brightness of a COLORREF, 0 to 255.
int Brightness(uint32_t c) {
  return static_cast<int>(((c & 255) * 3 + ((c >> 8) & 255) * 5 + (c >> 16)) / 9);
}

TEST_F(UIArtTest, TheTypedTextOfTheLoginFieldsStandsOutFromTheField) {
  auto* w = new UILoginWnd();
  g_windowMgr.AddWindow(w);
  w->Create(280, 120);
  for (UIEditCtrl* edit : {w->GetAccountEdit(), w->GetPasswordEdit()}) {
    ASSERT_NE(edit, nullptr);
    edit->SetText("WMWM");
    edit->DoDraw(1);
    // The field's own colour at its right end, past the text; the text's pixels differ most from it.
    const int back = Brightness(edit->GetPixelRef(edit->GetWidth() - 2, 1));
    int contrast = 0;
    for (int y = 0; y < edit->GetHeight(); ++y)
      for (int x = 0; x < edit->GetWidth() / 2; ++x)
        contrast = std::max(contrast, std::abs(Brightness(edit->GetPixelRef(x, y)) - back));
    EXPECT_GT(contrast, 120) << "typed text hardly differs from its field";
  }
}

}  // namespace
