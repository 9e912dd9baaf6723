// The comparison shown beside the NPC purchase basket: attack and defence now and with a candidate item worn.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

struct UIWndInfo;

// Attack and defence of the worn items, of a candidate and of the item it would replace.
struct ParamComparison {
  int32_t attack = 0, attackAfter = 0, defence = 0, defenceAfter = 0;
  int32_t candidateAttack = 0, candidateDefence = 0;
  int32_t replacedAttack = 0, replacedDefence = 0;
};

class UIItemParamChangeDisplayWnd : public UIFrameWnd {
 public:
  static constexpr int kWidth = 280, kHeight = 34;
  // The window's message with a candidate (item id text, identified flag).
  static constexpr int kSetCandidate = 64;

  void OnCreate(int width, int height) override;
  void StoreInfo() override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // The comparison with what is worn in the session for a candidate item id (0: none).
  static ParamComparison Compare(int32_t candidateId);
  const ParamComparison& GetComparison() const { return m_values; }

 private:
  void DrawMark(int x, int32_t before, int32_t after);

  ParamComparison m_values;
  std::string m_candidate;        // item id text
  UIWndInfo* m_record = nullptr;  // the window manager's
};
