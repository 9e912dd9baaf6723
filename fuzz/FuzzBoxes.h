// Message boxes for fuzz targets: answered at once, printed nowhere, counted per input. A box stops the game
// until the player answers it, so an input that raises more than a handful of them (besides the boxes of the
// target's own set-up) is a stall: the target aborts on it and libFuzzer reports the input. Every target
// installs them at the start of each input (UseQuietBoxes).
#pragma once

#include "app/ErrorMsg.h"
#include "platform/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

class FuzzBoxes final : public plat::MessageBoxBackend {
 public:
  static constexpr int kMaxPerInput = 8;

  plat::BoxAnswer Show(std::string_view text, std::string_view caption, plat::BoxButtons buttons) override {
    if (m_learning) {
      if (m_setUp.size() < kMaxSetUpTexts) m_setUp.emplace(text);
    } else if (m_setUp.find(text) == m_setUp.end()) {
      Count(std::string(caption) + ": " + std::string(text));
    }
    return buttons == plat::BoxButtons::YesNo ? plat::BoxAnswer::Yes : plat::BoxAnswer::Ok;
  }
  // A modal box of the game's own windows: it stops the game as much as a system box does.
  void CountGameBox(std::string_view what) {
    if (!m_learning) Count(std::string(what));
  }
  // The target's own set-up may miss files (an interface picture, the player's sprite) at every input: a
  // target whose set-up shows boxes plays it once before the first input, between this call and that
  // input's start, and the texts of the boxes it shows are not counted later. The boxes an input shows are
  // never learnt: the first input, whatever it is, would otherwise excuse its own flood.
  void BeginSetUp() { m_learning = true; }
  void StartInput() {
    m_count = 0;
    m_learning = false;
  }

 private:
  void Count(const std::string& last) {
    if (++m_count <= kMaxPerInput) return;
    std::fprintf(stderr, "==FUZZ== the input raised more than %d message boxes; the last: %s\n", kMaxPerInput,
                 last.c_str());
    std::abort();
  }

  static constexpr size_t kMaxSetUpTexts = 256;
  int m_count = 0;
  bool m_learning = false;
  std::set<std::string, std::less<>> m_setUp;
};

inline FuzzBoxes& TheFuzzBoxes() {
  static FuzzBoxes boxes;
  return boxes;
}

// Installs the counting boxes for the next input: its count starts at zero, and no cause of a box shown for
// an earlier input is remembered (each input stands for a run of its own).
inline void UseQuietBoxes() {
  TheFuzzBoxes().StartInput();
  ResetErrorMsgs();
  plat::SetMessageBoxBackend(&TheFuzzBoxes());
}

// Installs the counting boxes for a target's set-up, whose boxes are learnt (see FuzzBoxes::BeginSetUp).
inline void UseQuietBoxesForSetUp() {
  UseQuietBoxes();
  TheFuzzBoxes().BeginSetUp();
}

// Counts a modal box of the game's windows for the input.
inline void CountGameBox() { TheFuzzBoxes().CountGameBox("a modal box of the game"); }
