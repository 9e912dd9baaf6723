// The option window (window 13): music and effect volumes with their switches, the snapping switches, the
// "NoCtrl" switch and the interface skin; every change applies at once.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>

// Holds the option window's controls and the two volumes they show, while the options themselves
// are stored elsewhere. The control pointers are null until OnCreate, and SetControls uses them
// unchecked, so UM_REFRESH may come only after it.
class UICheckBox;
class UIScrollBar;
class UITextButton;
struct UIWndInfo;

class UIOptionWnd : public UIFrameWnd {
 public:
  enum Control : int { ID_BASE = 134, ID_ONE_LINE = 136, ID_CHECK = 147, ID_SKIN = 202 };
  static constexpr int kMaxVolume = 127;

  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIScrollBar* GetMusicSlider() const { return m_musicSlider; }
  UIScrollBar* GetEffectSlider() const { return m_effectSlider; }
  UICheckBox* GetMusicSwitch() const { return m_musicSwitch; }
  UICheckBox* GetSoundSwitch() const { return m_soundSwitch; }
  int GetMusicVolume() const { return m_musicVolume; }
  int GetEffectVolume() const { return m_effectVolume; }

 private:
  void SetControls();
  int StepVolume(UIScrollBar* slider, int delta);
  void OpenSkinList();
  UICheckBox* AddSwitch(const char* caption, int x, int y, int width);

  // The unfolded height; OnCreate replaces this start value.
  int32_t m_fullHeight = 120;
  // Borrowed through UM_SETWNDINFO; while it is null, StoreInfo saves nothing.
  UIWndInfo* m_record = nullptr;
  UIScrollBar *m_musicSlider = nullptr, *m_effectSlider = nullptr;
  // Both stay within 0 to kMaxVolume, as every write goes through Clamp.
  int m_effectVolume = 0, m_musicVolume = 0;
  UICheckBox *m_soundSwitch = nullptr, *m_musicSwitch = nullptr;
  UICheckBox *m_attack = nullptr, *m_skill = nullptr, *m_item = nullptr, *m_noCtrl = nullptr;
  // Lies over the skin name, and is moved out of reach when the window's state is not 0.
  UITextButton* m_skinButton = nullptr;
};
