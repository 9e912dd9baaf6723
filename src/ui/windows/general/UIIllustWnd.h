// The illustration window (window 78): one picture over the game screen, a portrait or a card's picture;
// bare it lets clicks through, with a title bar or a close button it is a frame that can be dragged.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIIllustWnd : public UIFrameWnd {
 public:
  // Message 78: value 1 the picture's file name.
  static constexpr int UM_ILLUST_SHOW = 78;

  bool IsHitTestable() const override { return m_showTitle || m_closable; }
  void OnCreate(int, int) override {}
  void OnDestroy() override;
  void OnDraw() override;
  void OnMouseMove(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetShowTitle() const { return m_showTitle; }
  int GetClosable() const { return m_closable; }
  const std::string& GetBitmapName() const { return m_bitmapName; }

 private:
  void Show(const char* name);

  int m_showTitle = 0;
  int m_closable = 0;
  std::string m_bitmapName;
};
