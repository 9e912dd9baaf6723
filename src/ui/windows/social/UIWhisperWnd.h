// A one-to-one conversation with one partner: its own lines, its own typing line, its log and report files
// and a context menu.
#pragma once

#include "ui/UIFrameWnd.h"

#include <string>
#include <vector>

class UIBitmapButton;
class UIChatInputEditCtrl;
class UIPlainTextList;
class UIResizeGrip;
struct UIWndInfo;

class UIWhisperWnd : public UIFrameWnd {
 public:
  // Control ids and the window's own messages.
  enum : int { kSend = 118, kClose = 135, UM_CONTEXTMENU = 49 };
  // The actions of its menu's rows.
  enum : int { kActionSave = 11, kActionAddFriend = 21 };
  static constexpr int kMinWidth = 280, kMinHeight = 120, kMaxWidth = 512, kMaxHeight = 384, kStep = 32;

  ~UIWhisperWnd() override;

  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnRBtnUp(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // The partner and the title: the name, or the name with the extra text in brackets.
  void SetPartner(const std::string& name, const char* extra);
  const std::string& GetPartner() const { return m_partner; }
  const std::string& GetTitle() const { return m_title; }
  UIPlainTextList* GetList() const { return m_list; }
  UIChatInputEditCtrl* GetInput() const { return m_input; }
  // The conversation as the whisper log, or as a report under the player's own name with the key line.
  bool SaveLog(bool report) const;

 private:
  void GripResize(int width, int height);
  void Layout();
  void SendTyped();
  void OpenMenu();

  struct MenuEntry {
    std::string text;
    int action;
  };
  std::string m_partner, m_title;
  std::vector<MenuEntry> m_menu;
  UIPlainTextList* m_list = nullptr;  // children, owned by the window tree
  UIChatInputEditCtrl* m_input = nullptr;
  UIResizeGrip* m_grip = nullptr;
  UIBitmapButton* m_close = nullptr;
  UIWndInfo* m_record = nullptr;  // borrowed: the one record all whisper windows share
};
