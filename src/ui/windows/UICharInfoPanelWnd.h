// The dark panel beside the pointer on the account-merge window: a character's name, job, level, experience,
// HP, SP and six stats as label and value pairs.
#pragma once

#include "ui/UIButtons.h"

#include <string>
#include <utility>
#include <vector>

struct CharacterInfo;

class UICharInfoPanelWnd : public UIBalloonText {
 public:
  void OnDraw() override;
  // The label and value pairs of a record.
  void SetRecord(const CharacterInfo& record);
  void ClearTexts() { m_texts.clear(), Invalidate(); }
  const std::vector<std::pair<std::string, std::string>>& GetTexts() const { return m_texts; }

 private:
  std::vector<std::pair<std::string, std::string>> m_texts;
};
