// Clickable texts and bitmap buttons that report left and right clicks separately.
#pragma once

#include "ui/UIButtons.h"

#include <cstdint>
#include <string>

// Private messages of these controls to their owners: value 1 the control's id, value 2 its value.
enum : int {
  UM_LINK_LCLICK = 98,
  UM_LINK_RCLICK = 99,
  UM_CLICKBUTTON_LCLICK = 100,
  UM_CLICKBUTTON_RCLICK = 101,
};

class UILinkText : public UITextButton {
 public:
  UILinkText() = default;
  ~UILinkText() override = default;

  void OnDraw() override;
  void OnMouseMove(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnRBtnUp(int x, int y) override;

  void Init(const char* text, uint32_t color, int fontKind, int fontHeight, int outline);
  // Replaces the caption, not the shown text.
  void SetCaption(const char* text) { m_caption = text ? text : ""; }
  // Sizes the link to its caption, cut with "..." to the maximum width when it is wider.
  void FitWidth(int maxWidth, int height);
  const std::string& GetShownText() const { return m_shown; }
  uint32_t GetCurrentColor() const { return m_color; }

  uint32_t m_normalColor = 0;
  uint32_t m_hoverColor = 0;
  static constexpr uint32_t m_outlineColor = 0xFFFFFF;
  uint8_t m_outline = 0;
  int m_value = 0;

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h; }
  void Notify(int message);

  uint32_t m_color = 0;
  int m_fontHeight = 12;
  int m_fontKind = 0;
  std::string m_shown;
};

class UIClickBitmapButton : public UIBitmapButton {
 public:
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void OnLBtnUp(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnRBtnUp(int x, int y) override;

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h; }
  void Release(int x, int y, int message);
};
