// Message boxes for fuzz targets: answered at once, printed nowhere, counted per input. A box stops the game
// until the player answers it, so an input that raises more than a handful of them (besides the boxes of the
// target's own set-up) is a stall: the target aborts on it and libFuzzer reports the input.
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
    // The target's own set-up may miss files (an interface picture, the player's sprite) at every input: the
    // boxes of the first input that shows any are the set-up's, and their texts are not counted later.
    if (m_learning) {
      m_shownWhileLearning = true;
      if (m_setUp.size() < kMaxSetUpTexts) m_setUp.emplace(text);
    } else if (m_setUp.find(text) == m_setUp.end() && ++m_count > kMaxPerInput) {
      std::fprintf(stderr, "==FUZZ== the input raised more than %d message boxes; the last: %s: %s\n",
                   kMaxPerInput, std::string(caption).c_str(), std::string(text).c_str());
      std::abort();
    }
    return buttons == plat::BoxButtons::YesNo ? plat::BoxAnswer::Yes : plat::BoxAnswer::Ok;
  }
  void StartInput() {
    m_count = 0;
    if (m_shownWhileLearning) m_learning = false;
  }

 private:
  static constexpr size_t kMaxSetUpTexts = 256;
  int m_count = 0;
  bool m_learning = true, m_shownWhileLearning = false;
  std::set<std::string, std::less<>> m_setUp;
};

// Installs the counting boxes for the next input: its count starts at zero, and no cause of a box shown for
// an earlier input is remembered (each input stands for a run of its own).
inline void UseQuietBoxes() {
  static FuzzBoxes boxes;
  boxes.StartInput();
  ResetErrorMsgs();
  plat::SetMessageBoxBackend(&boxes);
}
