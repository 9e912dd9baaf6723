// The rename window of the character select screen: a new name for the chosen character, checked and sent to
// the character server.
#pragma once

#include "net/LoginRecords.h"
#include "ui/UIFrameWnd.h"

class UIEditCtrl;

class UIChangeNameWnd : public UIFrameWnd {
 public:
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIEditCtrl* GetEdit() const { return m_edit; }

 private:
  void Rename();

  const CharacterInfo* m_record = nullptr;  // borrowed from the login mode's list
  CharacterInfo m_copy;
  UIEditCtrl* m_edit = nullptr;  // child, owned by the window tree
};
