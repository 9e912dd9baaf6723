// A strip of text tabs side by side or one under the other; a click on another tab reports it.
#pragma once

#include "ui/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class UITextTabCtrl : public UIWindow {
 public:
  UITextTabCtrl() = default;
  ~UITextTabCtrl() override = default;

  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;

  // Styles 1 and 3 lay tabs side by side, 0 and 2 one under the other; 0 and 1 draw the bottom (or right)
  // edge line, 2 and 3 the top (or left).
  void Init(int style, int tabLength, int thickness, uint32_t selectedColor, uint32_t color,
            uint32_t fillColor, UIWindow* owner);
  void AddTab(const char* text);

  int GetSelected() const { return m_selected; }
  // Marks a tab as chosen without reporting it (an owner putting the strip back); ignored out of range.
  void SetSelected(int tab);
  int GetCount() const { return m_count; }
  int GetTabLength() const { return m_tabLength; }
  const std::vector<std::string>& GetLabels() const { return m_labels; }

 private:
  bool Horizontal() const { return m_style == 1 || m_style == 3; }
  // A rectangle given along and across the strip.
  void Fill(int along, int across, int length, int thickness, uint32_t color);

  int m_selected = -1;
  int m_count = 0;
  int m_thickness = 0;
  int m_tabLength = 0;
  int m_style = 0;
  uint32_t m_selectedColor = 0;
  uint32_t m_color = 0;
  uint32_t m_fillColor = 0;
  std::vector<std::string> m_labels;
};
