// Labels, two-picture check boxes and the picture that stands for one value of a choice.
#pragma once

#include "ui/UIWindow.h"

#include <string>

class UIStaticText : public UIWindow {
 public:
  UIStaticText() = default;
  ~UIStaticText() override = default;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnMouseHover(int x, int y) override;
  // A label never hides the window under it: the mouse goes on to the parent.
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseShape(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
  void OnWheel(int delta) override;

  void SetText(const char* text, int outline);
  // Keeps the whole text and shows it cut with "..." to the control's width.
  void FitText(const char* text);
  void SetTextAutoSize(const char* text);
  void SetTextColor(int red, int green, int blue);
  void SetFont(int fontKind, int fontHeight);

  const std::string& GetShownText() const { return m_shown; }
  const std::string& GetFullText() const { return m_full; }
  int IsCut() const { return m_cut; }

  int m_background = 0;
  int m_backRed = 255, m_backGreen = 255, m_backBlue = 255;
  int m_textRed = 0, m_textGreen = 0, m_textBlue = 0;
  int m_shadow = 0;
  int m_outline = 0;

 private:
  void HoldLine();

  int m_fontHeight = 12;
  int m_fontKind = 0;
  int m_cut = 0;
  std::string m_shown;
  std::string m_full;
};

class UICheckBox : public UIWindow {
 public:
  UICheckBox() { m_id = 147; }
  ~UICheckBox() override = default;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseShape(int x, int y) override;

  // Takes the size from the on-picture.
  void SetBitmaps(const char* onName, const char* offName);
  void SetBitmapsAndCaption(const char* onName, const char* offName, const char* caption);
  void SetCheck(int state);
  void SetDisabled(int flag) { m_disabled = flag, Invalidate(); }
  int IsDisabled() const { return m_disabled; }

 private:
  static constexpr int kCaptionX = 11;
  void HoldCaption();

  int m_disabled = 0;
  std::string m_onName;
  std::string m_offName;
  std::string m_caption;
};

class UIBitmapChoice : public UIWindow {
 public:
  explicit UIBitmapChoice(int value) : m_value(value) {}
  ~UIBitmapChoice() override = default;

  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  void SetBitmap(const char* name);
  int GetValue() const { return m_value; }

 private:
  std::string m_name;
  int m_value;
};

// The width and height of an interface picture as controls measure it when they are given one; false when it
// cannot be loaded.
bool MeasureUIPicture(const char* name, int* width, int* height);
