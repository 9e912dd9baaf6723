// The detail-level window (window 57): sprite resolution, texture resolution and trilinear filtering, kept
// pending until OK applies them.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>

class UICheckBox;
class UIScrollBar;
struct UIWndInfo;

class UIDetailLevelWnd : public UIFrameWnd {
 public:
  enum Control : int { ID_TRILINEAR = 147 };

  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetTextureMode() const { return m_textureMode; }
  int GetSpriteMode() const { return m_spriteMode; }
  int GetTrilinear() const { return m_trilinear; }
  UIScrollBar* GetSpriteSlider() const { return m_spriteSlider; }
  UIScrollBar* GetTextureSlider() const { return m_textureSlider; }
  UICheckBox* GetTrilinearBox() const { return m_trilinearBox; }
  // The texture size divisor of a texture resolution: 4, 2 or 1.
  static int DivisorOf(int textureMode) { return textureMode <= 0 ? 4 : textureMode == 1 ? 2 : 1; }

 private:
  void Apply();
  int Step(UIScrollBar* slider, int* value, int delta);

  int m_textureMode = 2, m_spriteMode = 2, m_trilinear = 0;
  UIScrollBar *m_spriteSlider = nullptr, *m_textureSlider = nullptr;
  UIWndInfo* m_wndInfo = nullptr;
  UICheckBox* m_trilinearBox = nullptr;
};
