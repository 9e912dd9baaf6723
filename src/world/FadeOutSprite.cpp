// The last frame an actor leaves where it died, fading out over about six seconds.
#include "world/FadeOutSprite.h"

#include "platform/Clock.h"
#include "res/ActRes.h"

#include <algorithm>

CFadeOutSprite::CFadeOutSprite() {
  m_isVisible = 1;
  m_isLying = 1;
  m_motionStartTime = plat::TimeMs();
}

bool CFadeOutSprite::OnProcess() {
  // Units of 24 ms since the start.
  const float t = static_cast<float>(plat::TimeMs() - m_motionStartTime) * 0.041666668f;
  m_curAction = GetDirection(m_roty) + m_baseAction;
  if (m_act) m_curMotion = std::max(0, m_act->GetMotionCount(m_curAction) - 1);
  if (t >= 255.0f) return false;
  SetArgb(255 - static_cast<int>(t), -1, -1, -1);
  return true;
}
