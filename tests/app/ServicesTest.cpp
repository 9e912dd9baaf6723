// The hooks through which the session reaches the other subsystems.
#include "app/Services.h"
#include "gfx/Renderer.h"
#include "session/Session.h"

#include <gtest/gtest.h>

namespace {

TEST(Services, ScreenDistortionFollowsTheSessionsEffectOption) {
  ConnectSessionServices();
  ASSERT_EQ(g_screenEffectOption, &g_session.m_isEffectOn);
  const int32_t saved = g_session.m_isEffectOn;
  g_session.m_isEffectOn = 0;
  EXPECT_EQ(*g_screenEffectOption, 0);
  g_session.m_isEffectOn = 1;
  EXPECT_EQ(*g_screenEffectOption, 1);
  g_session.m_isEffectOn = saved;
  g_screenEffectOption = nullptr;
}

}  // namespace
