// The dialogue window: an NPC's text page by page with a next or close button; the login mode shows its
// terms in it with agree and disagree buttons.
#pragma once

#include "app/LoginMessages.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class UITextViewer;
class UIBitmapButton;
struct UIWndInfo;

class UISayDialogWnd : public UIFrameWnd {
 public:
  void Resize(int width, int height) override;
  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  const UITextViewer* GetViewer() const { return m_textViewer; }
  const std::vector<UIBitmapButton*>& GetButtons() const { return m_buttons; }
  int GetReplyMessage() const { return m_replyMessage; }

 private:
  void AddRowButton(int id, const char* baseName);
  void RemoveRowButton(int id);

  UITextViewer* m_textViewer = nullptr;  // children, owned by the window tree
  std::vector<UIBitmapButton*> m_buttons;
  std::vector<std::string> m_buttonNames;  // each shown button's picture, by the index in m_buttons
  // The buttons taken off the row (out of sight, still children) with their pictures: a button shown again
  // is one of these, so that a server repeating its packets adds no button.
  std::vector<std::pair<UIBitmapButton*, std::string>> m_putAway;
  int m_replyMessage = 0;
  int32_t m_npcId = 0;
  UIWndInfo* m_wndInfo = nullptr;  // borrowed from the window manager
  bool m_clearOnText = false;
};
