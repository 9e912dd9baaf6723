// The crash report dialog: the report in a scrollable read-only view, with Copy and Exit.
#pragma once

#include "ui/UIButtons.h"
#include "ui/UIMultiLineEditCtrl.h"
#include "ui/UIWindow.h"

#include <cstdint>
#include <memory>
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

// The dialog's two commands. Copy puts the report on the clipboard; Exit, Return, Escape and the close
// box close the dialog (the report stays in its file).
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
  void Close() { m_done = true; }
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

namespace plat {
class Window;
}

// The report's own window: the dialog drawn by the program's renderer, the system pointer left as the
// system draws it (the report process draws no pointer of its own) and the keys that close it.
class CrashReportViewer {
 public:
  CrashReportViewer(std::string report, bool korean);
  ~CrashReportViewer();
  CrashReportViewer(const CrashReportViewer&) = delete;
  CrashReportViewer& operator=(const CrashReportViewer&) = delete;

  // Makes the window, the device and the dialog; false when no window or device could be made.
  bool Open();
  // One frame: the waiting messages, the mouse, the drawing. False once the dialog is closed.
  bool Step();
  UICrashReportWnd* GetDialog() const { return m_dialog; }
  plat::Window* GetWindow() const { return m_window.get(); }

 private:
  // Handles a window message; true when it closed the dialog.
  bool OnMessage(uint32_t message, uintptr_t wParam);

  std::string m_report;
  bool m_korean = false;
  std::unique_ptr<plat::Window> m_window;
  bool m_device = false;
  UICrashReportWnd* m_dialog = nullptr;  // owned by the window manager
};

// Shows the report in its own window until it is closed; false when no window or
// device could be made (the caller falls back to the system's box).
bool ShowCrashReportWindow(const std::string& report, bool korean);
