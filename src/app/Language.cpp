// Language object: input-method state and typed text, as the window procedure uses it.
// (Stand-in with neutral answers; the language object replaces it.)
#include "app/Language.h"

intptr_t CLanguage::OnWindowMessage(plat::Window*, uint32_t, uintptr_t, intptr_t, bool* handled) {
  if (handled) *handled = handlesMessages;
  return messageResult;
}

void CLanguage::OnKeyDown(uintptr_t wParam, intptr_t) { calls.push_back("OnKeyDown " + std::to_string(wParam)); }

void CLanguage::OnChar(uintptr_t wParam, intptr_t) { calls.push_back("OnChar " + std::to_string(wParam)); }

const char* CLanguage::GetCandidateText(int index) const {
  if (index < 0 || index >= static_cast<int>(candidates.size())) return "";
  return candidates[static_cast<size_t>(index)].c_str();
}
