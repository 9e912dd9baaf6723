// The character select window's drawing on the Korean service: the character count sits in a rounded frame
// that ends ten pixels short of the right edge.
#include "../UIArtFixture.h"
#include "ui/windows/UISelectCharWnd.h"

namespace {

using UISelectCharWndTest = UIArtTest;

TEST_F(UISelectCharWndTest, TheCountOnTheKoreanServiceSitsInARoundedFrameOfThePartsWidth) {
  Picture("유저인터페이스/login_interface/win_select.bmp", 576, 342, 0x404040);
  g_session.m_charCount = 0;
  auto* w = AddAt(0, 0, 576, 342, new UISelectCharWnd);
  w->DoDraw(1);
  const char* caption = plat::Cp949("(캐릭터/총 슬롯)");
  const int tx =
      576 - 10 - w->GetTextWidth(caption, 0, 0, 11, 0) - 10 - w->GetTextWidth("0 / 9", 0, 0, 11, 0);
  const uint32_t box = 0x00E3CFC5;  // (197, 207, 227)
  EXPECT_EQ(w->GetPixelRef(tx - 10 + 2, 195), box) << "the top edge";
  EXPECT_EQ(w->GetPixelRef(tx - 10, 205), box) << "the left edge";
  EXPECT_EQ(w->GetPixelRef(576 - 11, 205), box) << "the right edge: 10 short of the window's";
  EXPECT_NE(w->GetPixelRef(tx - 10, 195), box) << "a rounded corner";
  EXPECT_NE(w->GetPixelRef(tx - 10 + 3, 205), box) << "not filled";
  EXPECT_NE(w->GetPixelRef(576 - 5, 205), box);
}

}  // namespace
