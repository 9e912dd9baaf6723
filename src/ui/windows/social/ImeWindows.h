// The input-method windows: the candidate page (51), a short text box (52) and the Traditional Chinese
// phonetic composition (85).
#pragma once

#include "ui/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>

class UIImeCandidateWnd : public UIFrameWnd {
 public:
  static constexpr int UM_IME_CANDIDATES = 65;
  static constexpr int kPageSize = 9;
  // The record the sender fills after the page's texts.
  struct Record {
    int32_t selected = 0;  // within the page
    int32_t page = 0;
    int32_t lastPage = 0;
    int32_t count = 0;  // texts on this page
  };

  ~UIImeCandidateWnd() override = default;
  void OnCreate(int width, int height) override {}
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  const std::array<std::string, kPageSize>& GetCandidates() const { return m_candidates; }
  const Record& GetRecord() const { return m_record; }

 private:
  // "%d %s" of candidate i (from 0).
  std::string Label(int i) const;
  void Fit();
  void DrawArrows();

  std::array<std::string, kPageSize> m_candidates;
  Record m_record;
};

class UIImeStringWnd : public UIFrameWnd {
 public:
  static constexpr int UM_IME_STRING = 66;

  ~UIImeStringWnd() override = default;
  void OnCreate(int width, int height) override {}
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  const std::string& GetText() const { return m_text; }

 private:
  std::string m_text;
};

class UIImeCompositionWnd : public UIFrameWnd {
 public:
  static constexpr int kCellWidth = 14;
  static constexpr int kCells = 4;

  ~UIImeCompositionWnd() override = default;
  void OnCreate(int width, int height) override {}
  // Reads the language object's composition on each drawing; the window procedure invalidates it.
  void OnDraw() override;
};
