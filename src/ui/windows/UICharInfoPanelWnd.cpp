// The dark panel beside the pointer on the account-merge window: a character's name, job, level, experience,
// HP, SP and six stats as label and value pairs.
#include "ui/windows/UICharInfoPanelWnd.h"

#include "net/LoginRecords.h"
#include "session/Session.h"

#include <cstring>

namespace {
constexpr uint32_t kWhite = 0x00FFFFFF, kBlack = 0;
constexpr int kFontHeight = 12;
}  // namespace

void UICharInfoPanelWnd::SetRecord(const CharacterInfo& c) {
  const char* job = g_session.GetJobDisplayName(c.job);
  m_texts = {{"Name", std::string(c.name, strnlen(c.name, sizeof c.name))},
             {"Job", job ? job : ""},
             {"Lv. ", std::to_string(c.baseLevel)},
             {"EXP", std::to_string(c.baseExp)},
             {"HP", std::to_string(c.hp)},
             {"SP", std::to_string(c.sp)}};
  static const char* const kStats[6] = {"STR", "AGI", "VIT", "INT", "DEX", "LUK"};
  for (int i = 0; i < 6; ++i) m_texts.emplace_back(kStats[i], std::to_string(c.stats[i]));
  Invalidate();
}

void UICharInfoPanelWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  int y = 6;
  for (const auto& [label, value] : m_texts) {
    DrawTextShadow(6, y, label.c_str(), 0, kWhite, kBlack, 0, kFontHeight);
    DrawTextShadow(50, y, value.c_str(), 0, kWhite, kBlack, 0, kFontHeight);
    y += GetTextHeight(value.c_str(), 0, 0, kFontHeight, 0) + 4;
  }
}
