// The basic info panel: name, job, levels, HP, SP, experience, money and weight in a full or a one-line
// layout, with the buttons (and the hot keys routed to them) that open the main windows.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>

class UIBitmapButton;
class UIHpGauge;
class UISpGauge;
class UIRatioBar;
class UIStaticText;
struct UIWndInfo;

class UIBasicInfoWnd : public UIFrameWnd {
 public:
  static constexpr int kWidth = 280;
  static constexpr int kMiniHeight = 34, kFullHeight = 120;
  // Commands: the eight buttons, the title-bar buttons and the ids only hot keys send.
  enum : int {
    kStatus = 126,
    kOption = 127,
    kItems = 128,
    kEquip = 129,
    kSkill = 130,
    kFriend = 133,
    kBase = 134,
    kLayout = 136,
    kChatRoom = 148,
    kMap = 153,
    kCloseAll = 156,
    kCart = 181,
    kDetail = 204,
    kQuest = 295,
  };

  UIBasicInfoWnd() = default;
  ~UIBasicInfoWnd() override = default;

  bool RefreshOnDataChange() const override { return true; }
  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // Resizes and places everything for the height (34 mini, 120 full); other heights change nothing.
  void ApplyLayout(int height);
  UIBitmapButton* GetButton(int i) const { return i >= 0 && i < 8 ? m_buttons[i] : nullptr; }
  UIStaticText* GetNameLabel() const { return m_name; }
  UIHpGauge* GetHpGauge() const { return m_hp; }
  UIRatioBar* GetBaseExpGauge() const { return m_baseExp; }
  UIRatioBar* GetJobExpGauge() const { return m_jobExp; }
  // The experience percentage the mini line shows.
  static int ExpPercent(int32_t exp, int32_t needed, int32_t baseLevel);
  // The weight in percent of the maximum, the maximum taken as at least 1.
  static int WeightPercent(int32_t weight, int32_t maxWeight);

 private:
  void DrawFull();
  void DrawMini();
  void Command(int id);
  void ToggleLayout();
  void CycleMinimap();
  void OpenChatRoomForm();

  UIWndInfo* m_record = nullptr;  // the window manager's
  UIBitmapButton* m_buttons[8] = {};
  UIStaticText* m_name = nullptr;
  UIHpGauge* m_hp = nullptr;
  UISpGauge* m_sp = nullptr;
  UIRatioBar* m_baseExp = nullptr;
  UIRatioBar* m_jobExp = nullptr;
};
