// Title balloons over characters: the chat room a character opened and the vending shop it runs.
#pragma once

#include "ui/UIWindow.h"

#include <cstdint>
#include <string>

class UIStaticText;

// What a chat-room balloon is set up with (UM_SETWNDINFO, value 1).
struct ChatRoomTitleInfo {
  std::string title;
  std::string password;
  int32_t type = 0;  // 0 private, 3 cannot be entered from the balloon, others public
  int32_t memberCount = 0;
  int32_t memberLimit = 0;
  int32_t roomId = 0;
};

// The frame, pointer and icon shared by both balloons, and their one-line label.
class UITitleBalloon : public UIWindow {
 public:
  void OnCreate(int width, int height) override;
  void OnMouseShape(int x, int y) override;

  // The text the label shows (cut with "..." to its width).
  const std::string& GetLabelText() const;
  int GetLabelFontKind() const { return m_labelFontKind; }
  // Font kind of a font choice: the embedded fonts for 1 to 9, else 0.
  static int FontKindOf(int16_t choice);

 protected:
  void DrawFrame(const char* iconName);
  void SetLabel(const std::string& text, int16_t fontChoice);

  UIStaticText* m_label = nullptr;  // owned as a child
  int m_labelFontKind = 0;
};

class UIChatRoomTitleBalloon : public UITitleBalloon {
 public:
  void OnDraw() override;
  const ChatRoomTitleInfo& GetRoom() const { return m_room; }
  void OnLBtnDblClk(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

 private:
  ChatRoomTitleInfo m_room;
  int16_t m_fontChoice = 0;
};

class UIShopTitleBalloon : public UITitleBalloon {
 public:
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  uint32_t GetOwnerId() const { return m_ownerId; }

 private:
  uint32_t m_ownerId = 0;
  int16_t m_fontChoice = 0;
};
