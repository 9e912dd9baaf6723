// Copies of a player character that effects leave behind: the fading after-image and the effect image.
#pragma once

#include "world/Pc.h"

#include <cstdint>

// A still copy of a character that fades by its fade step every logic step and is deleted once faded.
class CPcAfterImage : public CPc {
 public:
  // The fade step a copy starts with: the alpha falls by 16 a step.
  static constexpr uint32_t kStartFadeStep = 0x10000000u;

  explicit CPcAfterImage(const CPc& source);

  bool OnProcess() override;
  // 0 (red, green, blue) tints at alpha 180; 1 (alpha, step) masks the alpha and sets the step;
  // 2 stores a value; 3 freezes the frame; others as a player character.
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;
  void Render(const C3dMatrix& view) override;

  uint32_t m_fadeStep = kStartFadeStep;

 protected:
  // The copy messages 0 to 3; false for any other id.
  bool CopyMsg(int msg, intptr_t p1, intptr_t p2, intptr_t p3);
  // Draws the copy as the character would be drawn, unless it is hidden.
  void RenderCopy(const C3dMatrix& view);
  // Whether the colour has faded below one more step.
  bool Faded() const { return m_color < m_fadeStep; }
};

// A copy that keeps its colour for a while, launches an effect on itself and then fades every fourth step.
class CPcEffectImage : public CPcAfterImage {
 public:
  static constexpr int kFadeFrom = 105;
  static constexpr int kEffectFrame = 109;
  static constexpr int kEffectId = 793;

  explicit CPcEffectImage(const CPc& source) : CPcAfterImage(source) {}

  bool OnProcess() override;

  int32_t m_frameCount = 0;
};
