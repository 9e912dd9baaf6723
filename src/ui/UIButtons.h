// Clickable buttons (caption, picture and hit-area variants) and the shadowed text balloon.
#pragma once

#include "ui/UIWindow.h"

#include <string>
#include <vector>

class UITextButton : public UIWindow {
 public:
  UITextButton() = default;
  ~UITextButton() override;

  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override { OnLBtnDown(x, y); }
  void OnMouseMove(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnMouseShape(int x, int y) override;
  void OnLBtnUp(int x, int y) override;

  void SetCaption(const char* text) {
    m_caption = text ? text : "";
    Invalidate();
  }
  const std::string& GetCaption() const { return m_caption; }
  void SetToolTip(const char* text) { m_toolTip = text ? text : ""; }
  const std::string& GetToolTip() const { return m_toolTip; }
  void SetDisabled(int flag) { m_disabled = flag; }
  int IsDisabled() const { return m_disabled; }

 protected:
  void ReportClick();

  std::string m_caption;
  std::string m_toolTip;
  int m_disabled = 0;

 private:
  bool* m_aliveDuringReport = nullptr;  // cleared by the destructor while a click is reported
};

class UIBitmapButton : public UITextButton {
 public:
  UIBitmapButton() = default;
  ~UIBitmapButton() override = default;
  void OnDraw() override;
  // Loads the picture for a state (0 up, 1 hover, 2 down); 0 when it cannot be had.
  int SetBitmapName(const char* name, int which);
  // The up picture's size: the windows make their buttons at it.
  int GetUpWidth() const { return m_upW; }
  int GetUpHeight() const { return m_upH; }

 private:
  int m_upW = 0, m_upH = 0;
  std::string m_names[3];
};

// A picture button from base + ".bmp" (normal), "_a.bmp" (hover) and "_b.bmp" (pressed), of the size of its
// normal picture, placed at (x, y) with the id and added to the parent.
UIBitmapButton* AddBitmapButton(UIWindow* parent, const std::string& base, int x, int y, int id);
// The same with the pictures base + "a.bmp" (normal), "b.bmp" (hover) and "c.bmp" (pressed).
UIBitmapButton* AddLetteredButton(UIWindow* parent, const std::string& base, int x, int y, int id);
// The same with one picture for all three states.
UIBitmapButton* AddOnePictureButton(UIWindow* parent, const std::string& name, int x, int y, int id);

class UIHitButton : public UITextButton {
 public:
  void OnDraw() override { ClearSurface(kUIColorKey); }
};

class UIBalloonText : public UIWindow {
 public:
  UIBalloonText() = default;
  ~UIBalloonText() override = default;

  void Resize(int width, int height) override;
  void Move(int x, int y) override;
  bool GetBoxRect(UIBoxRect* box) const override;
  bool IsHitTestable() const override { return false; }
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int, int) override {}

  void SetText(const char* text, int maxLineBytes);
  // Takes the lines as they stand, without wrapping.
  void SetLines(std::vector<std::string> lines);
  void SetFontHeight(int height);
  void SetBoxColor(uint32_t argb) { m_box.color = argb; }
  void SetColors(uint32_t text, uint32_t shadow) { m_textColor = text, m_shadowColor = shadow; }
  uint32_t GetTextColor() const { return m_textColor; }
  void SetStyle(int16_t style) { m_style = style; }
  const std::vector<std::string>& GetLines() const { return m_lines; }

 private:
  int StyleKind() const;
  void Layout();

  int m_fontHeight = 12;
  std::vector<std::string> m_lines;
  uint32_t m_textColor = 0x00FFFFFF;
  uint32_t m_shadowColor = 0;
  int16_t m_style = 0;
  UIBoxRect m_box{0, 0, 0, 0, 0, 0x66000000u, 0};
};

// One line with colour tags on the balloon's box (the list controls' row balloons).
class UITaggedBalloonText : public UIBalloonText {
 public:
  void OnDraw() override;
};
