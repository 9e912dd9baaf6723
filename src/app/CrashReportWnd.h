// The crash report dialog: the report in a scrollable read-only view, with Copy and Exit.
#pragma once

#include "ui/UIButtons.h"
#include "ui/UIMultiLineEditCtrl.h"
#include "ui/UIWindow.h"

#include <string>

// The report view: a multi-line edit box that never takes the focus, so
// nothing typed reaches it; the wheel and the scroll bar move it.
class UIReadOnlyMultiLineEditCtrl : public UIMultiLineEditCtrl {
 public:
  bool CanGetFocus() const override { return false; }
};

// A plain caption button drawn without skin pictures (the report process
// loads no game data).
class UIPlainButton : public UITextButton {
 public:
  void OnDraw() override;
};

// The dialog's two commands; Escape and the close box copy, as in the
// dialog the report always had.
class UICrashReportWnd : public UIWindow {
 public:
  static constexpr int kCopy = 2;
  static constexpr int kExit = 7;
  // Size of the dialog in pixels.
  static constexpr int kWidth = 322, kHeight = 262;

  UICrashReportWnd(std::string report, bool korean);
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // Puts the report on the clipboard and the focus on Exit.
  void Copy();
  bool IsDone() const { return m_done; }
  UIReadOnlyMultiLineEditCtrl* GetView() const { return m_view; }
  UIPlainButton* GetExitButton() const { return m_exit; }
  UIPlainButton* GetCopyButton() const { return m_copy; }
  const char* GetMessageText() const;

 private:
  std::string m_report;
  bool m_korean = false;
  bool m_done = false;
  UIReadOnlyMultiLineEditCtrl* m_view = nullptr;
  UIPlainButton* m_copy = nullptr;
  UIPlainButton* m_exit = nullptr;
};

// Shows the report in its own window until Exit; false when no window or
// device could be made (the caller falls back to the system's box).
bool ShowCrashReportWindow(const std::string& report, bool korean);
