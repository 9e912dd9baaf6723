// The modal message boxes: text with OK, yes/no or cancel buttons, optionally closing after a countdown.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UITextViewer;
class UIProgressBar;

class UIMsgBoxWnd : public UIFrameWnd {
 public:
  static constexpr int kWidth = 280, kHeight = 120;

  UIMsgBoxWnd() = default;
  ~UIMsgBoxWnd() override = default;

  // Makes and places a new box: type 0 OK, 2 yes/no (Enter answers yes when yesDefault is set), 4 cancel,
  // any other no button. A limit (ms) counts down: the text may show the seconds left through one "%d",
  // and the box answers yes when the time runs out.
  void Init(const char* text, int type, int yesDefault, uint32_t limitMs);
  void OnDestroy() override {}
  void OnDraw() override;
  void OnProcess() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // The text as shown (the seconds printed into it).
  const std::string& GetText() const { return m_shownText; }
  const UITextViewer* GetViewer() const { return m_textViewer; }
  const UIProgressBar* GetBar() const { return m_progressBar; }
  int GetShownSeconds() const { return m_shownSeconds; }

 protected:
  // Steps 1 to 4 of both boxes: the texts, the time limit, the window at its place.
  void Begin(const char* text, uint32_t limitMs);
  void MakeViewer(int height);
  void ShowText();
  // Shown seconds printed into the format text.
  void PrintSeconds();

  UITextViewer* m_textViewer = nullptr;  // children, owned by the window tree
  UIProgressBar* m_progressBar = nullptr;
  int m_counting = 0;
  uint32_t m_startTime = 0, m_endTime = 0;
  int m_totalSeconds = 0;
  int m_shownSeconds = 0;
  std::string m_formatText;
  std::string m_shownText;
};

class UICountdownMsgBoxWnd : public UIMsgBoxWnd {
 public:
  // A box with a Cancel button and a bar that fills while the limit runs.
  void Init(const char* text, uint32_t limitMs);
  void OnProcess() override;
};
