// The large picture of a card, opened from the item detail view.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UICardItemIllustWnd : public UIFrameWnd {
 public:
  static constexpr int kWidth = 300, kHeight = 417;
  static constexpr int kClose = 135;
  // The window's own message: the card to show (item id text, identified flag).
  static constexpr int kSetCard = 62;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  const std::string& GetPicturePath() const { return m_picturePath; }
  const std::string& GetCardId() const { return m_cardId; }

 private:
  std::string m_picturePath;
  std::string m_cardId;
  uint8_t m_identified = 0;
};
