// The login window: account and password edits, the remembered account name, Connect, Exit and the sign-up
// page.
#pragma once

#include "ui/UIFrameWnd.h"

class UIEditCtrl;
class UIBitmapButton;
class UICheckBox;

class UILoginWnd : public UIFrameWnd {
 public:
  UILoginWnd() = default;
  ~UILoginWnd() override = default;

  void StoreInfo() override { SaveOptions(); }
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // "CHECKSAVE" and "ID" under the product key; the password is never stored.
  void LoadOptions();
  void SaveOptions();

  UIEditCtrl* GetAccountEdit() const { return m_account; }
  UIEditCtrl* GetPasswordEdit() const { return m_password; }
  const UIBitmapButton* GetCancel() const { return m_cancel; }
  int GetSaveFlag() const { return m_save; }

 private:
  void Connect();

  UIEditCtrl* m_account = nullptr;  // children, owned by the window tree
  UIEditCtrl* m_password = nullptr;
  UIBitmapButton* m_cancel = nullptr;
  int m_save = 0;
};
