// Labels cut to their width and pass the mouse on; check boxes toggle and report; text controls hold their
// whole line in the service's font; picture choices report their value and confirm on a double click.
#include "UIControlTestUtil.h"
#include "UITestFixture.h"
#include "app/ClientInfo.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIStaticText.h"

#include <algorithm>

namespace {

using UIStaticTextTest = UITest;

TEST_F(UIStaticTextTest, ALongTextIsCutWithDotsToTheLabelsWidth) {
  UIStaticText label;
  label.Create(60, 14);
  const char* text = "a rather long label text";
  ASSERT_GT(label.GetTextWidth(text, 0, 0, 12, 0), 60);
  label.FitText(text);
  EXPECT_EQ(label.IsCut(), 1);
  EXPECT_EQ(label.GetFullText(), text);
  const std::string& shown = label.GetShownText();
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_EQ(std::string(text).compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0);
  EXPECT_LE(label.GetTextWidth(shown.c_str(), 0, 0, 12, 0), 60);
  label.OnMouseHover(3, 3);  // no mode: no balloon, no harm

  label.FitText("short");
  EXPECT_EQ(label.IsCut(), 0);
  EXPECT_EQ(label.GetShownText(), "short");

  UIStaticText unmade;  // no surface yet: the whole text
  unmade.FitText(text);
  EXPECT_EQ(unmade.IsCut(), 0);
  EXPECT_EQ(unmade.GetShownText(), text);
}

TEST_F(UIStaticTextTest, CuttingNeverSplitsADoubleByteCharacter) {
  const int old = g_codePage;
  g_codePage = 949;
  UIStaticText label;
  label.Create(30, 14);
  // Double-byte characters whose second byte is below 0x80, as the code page allows.
  std::string text;
  for (int i = 0; i < 12; ++i) text += "\x81\x41";
  label.FitText(text.c_str());
  const std::string& shown = label.GetShownText();
  ASSERT_EQ(label.IsCut(), 1);
  EXPECT_EQ((shown.size() - 3) % 2, 0u);
  g_codePage = old;
}

TEST_F(UIStaticTextTest, LabelsPassTheMouseToTheWindowUnderThem) {
  std::vector<std::string> log;
  auto* dialog = AddAt(100, 100, 200, 100, new LogWindow(&log, "dialog"));
  auto* label = new UIStaticText;
  label->Create(80, 14);
  label->Move(20, 30);
  label->SetText("label", 0);
  dialog->AddChild(label);
  Frame(125, 135);
  Click(125, 135);
  EXPECT_NE(std::find(log.begin(), log.end(), "dialog down 25 35"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "dialog up 25 35"), log.end());
}

TEST_F(UIStaticTextTest, LabelDrawsBackgroundShadowOutlineAndText) {
  UIStaticText label;
  label.Create(80, 16);
  label.m_background = 1;
  label.m_backRed = 0, label.m_backGreen = 0, label.m_backBlue = 255;  // COLORREF 0xFF0000
  label.SetTextColor(255, 0, 0);
  label.SetText("Hi", 1);
  label.OnDraw();
  EXPECT_EQ(label.GetPixelRef(79, 15), 0x00FF0000u);
  EXPECT_GT(CountPixels(label, 0, 0, 80, 16, 0x000000FF), 0);
  EXPECT_GT(CountPixels(label, 0, 0, 80, 16, 0x00969696), 0);  // the grey outline
  label.SetTextAutoSize("Hi there");
  EXPECT_EQ(label.GetWidth(), label.GetTextWidth("Hi there", 0, 0, 12, 0) + 2);
}

TEST_F(UIStaticTextTest, CheckBoxTogglesAndReportsUnlessDisabled) {
  auto* dialog = AddAt(0, 0, 200, 100, new ReportWindow);
  auto* box = new UICheckBox;
  box->Create(12, 12);
  box->SetId(150);
  dialog->AddChild(box);
  for (int i = 0; i < 3; ++i) box->OnLBtnDown(2, 2);
  auto* owner = static_cast<ReportWindow*>(dialog);
  using R = ReportWindow::Report;
  EXPECT_EQ(owner->reports,
            (std::vector<R>{{UM_COMMAND, 150, 1}, {UM_COMMAND, 150, 0}, {UM_COMMAND, 150, 1}}));
  box->SetCheck(1);  // the same state is still reported
  EXPECT_EQ(owner->reports.back(), (R{UM_COMMAND, 150, 1}));
  box->SetDisabled(1);
  box->OnLBtnDown(2, 2);
  box->SetCheck(0);
  EXPECT_EQ(owner->reports.size(), 4u);
  EXPECT_EQ(box->GetState(), 1);
  EXPECT_EQ(UICheckBox().GetId(), 147);

  box->SetBitmaps("missing_on.bmp", "missing_off.bmp");  // a missing picture keeps the size
  EXPECT_EQ(box->GetWidth(), 12);
}

// Under a service whose font has a taller cell than the 12 pixels the windows were laid out for (language
// type 1: three pixels more), a label, a check box and a radio button made 12 high keep their whole line:
// the lower edge of "gjpqy" is drawn, and the caption's end too.
TEST_F(UIStaticTextTest, TextControlsHoldTheirWholeLineInTheServicesFont) {
  const int savedLanguage = g_languageType;
  g_languageType = 1;
  const char* text = "gjpqy on 1:1";
  auto lowInk = [](const UIWindow& w) {
    int n = 0;
    for (int y = 12; y < w.GetHeight(); ++y)
      for (int x = 0; x < w.GetWidth(); ++x) n += w.GetPixelRef(x, y) == 0;
    return n;
  };
  UIStaticText label;
  label.Create(200, 12);
  label.SetText(text, 0);
  const int line = label.GetLineHeight(text, 0, 12);
  ASSERT_GT(line, 12) << "the service's font is taller than the layout's";
  EXPECT_EQ(label.GetHeight(), line);
  label.OnDraw();
  EXPECT_GT(lowInk(label), 0);
  UIStaticText shadowed;  // the shadow reaches a pixel lower and further right
  shadowed.Create(60, 12);
  shadowed.m_shadow = 1;
  shadowed.FitText("a rather long label text");
  EXPECT_EQ(shadowed.GetHeight(), line + 1);
  EXPECT_LE(shadowed.GetTextWidth(shadowed.GetShownText().c_str(), 0, 0, 12, 0), 59);

  const int width = label.GetTextWidth(text, 0, 0, 12, 0);
  UICheckBox made;  // the caption given after the box is made
  made.Create(20, 12);
  made.SetBitmapsAndCaption("on.bmp", "off.bmp", text);
  UICheckBox early;  // and before, as the options window gives it
  early.SetBitmapsAndCaption("on.bmp", "off.bmp", text);
  early.Create(20, 12);
  for (UICheckBox* box : {&made, &early}) {
    EXPECT_EQ(box->GetWidth(), 11 + width);
    EXPECT_EQ(box->GetHeight(), line);
  }
  UIRadioButton radio;
  radio.Create(40, 12);
  radio.SetText(text);
  EXPECT_EQ(radio.GetWidth(), 13 + width);
  EXPECT_EQ(radio.GetHeight(), line);
  radio.OnDraw();
  EXPECT_GT(lowInk(radio), 0);
  UICheckBox roomy;  // a box larger than its caption keeps its size
  roomy.Create(400, 30);
  roomy.SetBitmapsAndCaption("on.bmp", "off.bmp", text);
  EXPECT_EQ(std::make_pair(roomy.GetWidth(), roomy.GetHeight()), std::make_pair(400, 30));
  g_languageType = savedLanguage;
}

TEST_F(UIStaticTextTest, PictureChoiceTakesTheValueAndConfirmsOnDoubleClick) {
  auto* dialog = AddAt(0, 0, 200, 100, new ReportWindow);
  auto* choice = new UIBitmapChoice(7);
  choice->Create(40, 40);
  choice->SetId(33);
  dialog->AddChild(choice);
  choice->OnLBtnDown(1, 1);
  choice->OnLBtnDblClk(1, 1);
  auto* owner = static_cast<ReportWindow*>(dialog);
  using R = ReportWindow::Report;
  EXPECT_EQ(owner->reports,
            (std::vector<R>{{UM_SETSTATE, 7, 0}, {UM_COMMAND, 33, 0}, {UM_COMMAND, ID_OK, 0}}));
  EXPECT_EQ(choice->SendMsg(nullptr, UM_SETSTATE, 1, 0, 0, 0), 0);
  EXPECT_EQ(choice->GetState(), 1);
}

}  // namespace
