// The NPC's entry boxes: a number (window 56) or a text (window 100) the NPC asked for, answered on OK.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>

class UIEditCtrl;

class UINpcInputNumberWnd : public UIFrameWnd {
 public:
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIEditCtrl* GetEdit() const { return m_edit; }
  int32_t GetNpcId() const { return m_npcId; }
  // A typed number: leading blanks and a sign, then digits up to the first other character; no digits
  // read as 0, and a number past the 32-bit range stops at its end.
  static int32_t ReadNumber(const char* text);

 protected:
  // The box's edit: at most maxBytes, starting with the text, focused with its text selected.
  void MakeEdit(int maxBytes, const char* text);

  UIEditCtrl* m_edit = nullptr;  // a child
  int32_t m_npcId = -1;
};

class UINpcInputStringWnd : public UINpcInputNumberWnd {
 public:
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
};
