// The NPC shop's question whether to buy or to sell; the root of the yes/no request boxes, whose look it
// draws.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>

class UITextViewer;

class UIBuySellSelectWnd : public UIFrameWnd {
 public:
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int32_t GetRequesterId() const { return m_requesterId; }
  UITextViewer* GetViewer() const { return m_textViewer; }

 protected:
  // The message box's text viewer at (10, 22) in the skin's colours.
  void MakeViewer(int width, int height);
  // Replaces the text; width is the viewer's line width value (38 bytes, 138 for the outlined lines).
  void ShowText(const char* text, int width);

  int32_t m_requesterId = 0;
  UITextViewer* m_textViewer = nullptr;  // a child
};
