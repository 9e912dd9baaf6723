// Language object: input-method state and typed text, as the window procedure uses it.
// (Stand-in with neutral answers; the language object replaces it.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class Window;
}

class CLanguage {
 public:
  virtual ~CLanguage() = default;
  // Sees every window message first; sets handled when it used it up and
  // returns the window procedure's result then.
  intptr_t OnWindowMessage(plat::Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam, bool* handled);
  void OnKeyDown(uintptr_t wParam, intptr_t lParam);
  void OnChar(uintptr_t wParam, intptr_t lParam);
  int GetCandidateCount() const { return static_cast<int>(candidates.size()); }
  int GetCandidateSelection() const { return candidateSelection; }
  const char* GetCandidateText(int index) const;
  bool IsComposing() const { return composing; }

  // Stand-in state: what the answers are and which calls arrived.
  bool handlesMessages = false;
  intptr_t messageResult = 0;
  std::vector<std::string> candidates;
  int candidateSelection = 0;
  bool composing = false;
  std::vector<std::string> calls;
};
