// The companions' windows: the pet (window 88), the homunculus (113) and the mercenary (132), each showing
// the session's record of its companion and giving its commands.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIEditCtrl;
class UIBitmapButton;
struct UIWndInfo;

// What the three share: the saved place, the close button and the rename of a companion that may be renamed
// once.
class UICompanionInfoWnd : public UIFrameWnd {
 public:
  enum : int { kClose = 135, kRename = 118 };

  explicit UICompanionInfoWnd(int windowId, int recordId) : m_windowId(windowId), m_recordId(recordId) {}
  void StoreInfo() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIEditCtrl* GetNameEdit() const { return m_nameEdit; }
  UIBitmapButton* GetRenameButton() const { return m_renameButton; }

 protected:
  virtual void OnCommand(int id) = 0;
  // The rename controls at (x, y) and (buttonX, buttonY), shown until the name has been changed.
  void AddRenameControls(int x, int y, int buttonX, int buttonY);
  void PlaceRenameControls(bool shown);
  // Enter from the name box while it is shown asks the rename question, as the rename button does; false
  // for an Enter from elsewhere.
  bool RenameOnEnter(const UIWindow* sender);
  // Asks the name of the edit control: too long (tooLongMsg) or not confirmed (askMsg) gives false.
  bool ConfirmNewName(int tooLongMsg, int askMsg, std::string& name) const;
  void DrawChangedName(const char* name);

  int m_windowId, m_recordId;
  UIWndInfo* m_record = nullptr;     // the window manager's
  UIEditCtrl* m_nameEdit = nullptr;  // children
  UIBitmapButton* m_renameButton = nullptr;
  int m_nameX = 0, m_nameY = 0, m_renameX = 0, m_renameY = 0;
  bool m_renameShown = false;  // the name may still be changed: its box and button are in the window
};

class UIPetInfoWnd : public UICompanionInfoWnd {
 public:
  enum : int { kCommand = 202 };
  // The command list's rows: feed, performance, take off the accessory, back into the egg.
  enum : int { kFeed = 0, kPerform = 1, kUnequip = 2, kToEgg = 3 };
  UIPetInfoWnd();
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  // The word of a fullness (0 to 100) and of an intimacy (0 to 1000) as the pet window shows them.
  static const char* FullnessWord(int32_t fullness);
  static const char* IntimacyWord(int32_t intimacy);
  void RunCommand(int row);

 protected:
  void OnCommand(int id) override;
};

class UIHomunInfoWnd : public UICompanionInfoWnd {
 public:
  enum : int { kSkills = 223, kFeed = 224, kDelete = 225 };
  UIHomunInfoWnd();
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  static const char* IntimacyWord(int32_t intimacy);

 protected:
  void OnCommand(int id) override;

 private:
  // Draws the intimacy word from x on the feed button's line, the button moved right of it.
  void DrawIntimacy(int x, const char* word);

  UIBitmapButton* m_feedButton = nullptr;
};

class UIMercenaryInfoWnd : public UICompanionInfoWnd {
 public:
  enum : int { kSkills = 283, kDismiss = 284 };
  UIMercenaryInfoWnd();
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  static int TitleMsg(int32_t job);

 protected:
  void OnCommand(int id) override;
};
