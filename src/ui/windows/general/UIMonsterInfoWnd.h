// The monster info window (window 77): one monster's report from the zone server, its picture, values and
// what each element does to it. Every report opens a window of its own.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>

class UIMonsterInfoWnd : public UIFrameWnd {
 public:
  static constexpr int UM_SET_MONSTERINFO = 79;
  static constexpr size_t kReportSize = 29;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // The report's fields, read from the copy.
  int16_t GetMonsterClass() const { return I16(2); }
  int16_t GetLevel() const { return I16(4); }
  int16_t GetSize() const { return I16(6); }
  int32_t GetHp() const;
  int16_t GetDefence() const { return I16(12); }
  int16_t GetRace() const { return I16(14); }
  int16_t GetMagicDefence() const { return I16(16); }
  int16_t GetElement() const { return I16(18); }
  uint8_t GetElementValue(int element) const { return m_report[20 + element]; }
  // The texts drawn for a size, a race and an element value; null when none is drawn.
  static const char* SizeText(int16_t size);
  static const char* RaceText(int16_t race);
  static const char* ElementText(int16_t element);

 private:
  int16_t I16(size_t at) const { return static_cast<int16_t>(m_report[at] | m_report[at + 1] << 8); }
  void DrawPicture();

  uint8_t m_report[kReportSize] = {};  // the packet's first bytes as they came; zeros until a report
};
