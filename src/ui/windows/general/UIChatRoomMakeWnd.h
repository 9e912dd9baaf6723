// The forms that make a chat room (window 27) and change the current one (window 30): title, member limit,
// public or closed by a password.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIEditCtrl;
class UIRadioButton;
class UIStaticText;

class UIChatRoomMakeWnd : public UIFrameWnd {
 public:
  // The change form's fill message (34: a room record by pointer).
  enum : int { UM_CHATROOM_FILL = 34 };
  static constexpr int kTitleBytes = 36, kPasswordBytes = 8, kMinPassword = 4;
  static constexpr int kLimitRows = 6;
  static constexpr int kLimits[kLimitRows] = {2, 3, 5, 10, 15, 20};

  void OnCreate(int width, int height) override;
  void OnProcess() override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetLimit() const { return m_limit; }
  int GetAccess() const { return m_access; }
  int GetOpenList() const { return m_openList; }
  UIEditCtrl* GetTitleEdit() const { return m_titleEdit; }
  UIEditCtrl* GetPasswordEdit() const { return m_passwordEdit; }
  UIStaticText* GetLimitText() const { return m_limitText; }

 protected:
  // The form's window id and its request (make or change).
  virtual int OwnId() const;
  virtual int RequestMessage() const;
  virtual const char* FormTitle() const;
  void SetAccess(int access);
  void Submit();
  void OpenList(int which);
  void ListChosen(int row);
  static std::string LimitRow(int row);

  UIEditCtrl* m_titleEdit = nullptr;  // children
  UIEditCtrl* m_passwordEdit = nullptr;
  UIStaticText* m_limitText = nullptr;
  UIStaticText* m_typeText = nullptr;
  UIRadioButton* m_public = nullptr;
  UIRadioButton* m_closed = nullptr;
  int m_limit = 20;
  int m_access = 0;  // 0 public, 1 closed
  int m_openList = 0;
  bool m_refused = false;
};

class UIChatRoomChangeWnd : public UIChatRoomMakeWnd {
 public:
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

 protected:
  int OwnId() const override;
  int RequestMessage() const override;
  const char* FormTitle() const override;
};
