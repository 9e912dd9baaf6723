// Copies of a player character that effects leave behind: the fading after-image and the effect image.
#include "world/PcImage.h"

#include "app/ClientInfo.h"
#include "app/Globals.h"
#include "app/Utilities.h"
#include "platform/Clock.h"
#include "session/Session.h"

namespace {

constexpr uint32_t kAlphaUnit = 0x1000000u;
// Option bits of a character that is hidden from others.
constexpr int32_t kHiddenOptions = 0x2 | 0x4 | 0x40;

}  // namespace

CPcAfterImage::CPcAfterImage(const CPc& source) {
  m_isVisible = 1;
  m_isShadowOn = 0;
  m_motionStartTime = plat::TimeMs();
  m_pos = source.m_pos;
  m_pixelRatio = source.m_pixelRatio;
  m_xOffset = source.m_xOffset;
  m_zoom = source.m_zoom;
  m_baseAction = source.m_baseAction;
  m_curAction = source.m_curAction;
  m_curMotion = source.m_curMotion;
  m_sprAngle = source.m_sprAngle;
  m_zBias = source.m_zBias;
  m_isOverlay = source.m_isOverlay;
  m_isLying = source.m_isLying;
  m_isFlashing = source.m_isFlashing;
  SetAct(source.GetActName());
  // The copy shows the sprite's own body colours.
  m_usePalName = 0;
  m_headPalette = source.m_headPalette;
  m_option = source.m_option;
  m_headPalName = source.m_headPalName;
  CopyLayerActs(source.GetLayerActNames());
  CopyLayerSprs(source.GetLayerSprNames());
  m_imfName = source.m_imfName;
  m_imfKey.valid = false;  // the name is the source's now, not one built here
  m_imfKnown = false;
  m_guildId = source.GetGuildId();
  SetAid(source.m_aid);
  m_sex = source.m_sex;
  SetJob(source.GetEffectiveJob());
}

bool CPcAfterImage::CopyMsg(int msg, intptr_t p1, intptr_t p2, intptr_t p3) {
  switch (msg) {
    case 0:
      m_color = (180u << 24) | ((static_cast<uint32_t>(p1) & 0xff) << 16) |
                ((static_cast<uint32_t>(p2) & 0xff) << 8) | (static_cast<uint32_t>(p3) & 0xff);
      m_fadeStep = 8 * kAlphaUnit;
      return true;
    case 1: {
      const uint32_t alpha = (m_color >> 24) & static_cast<uint32_t>(p1) & 0xff;
      m_color = (m_color & 0x00ffffffu) | (alpha << 24);
      m_fadeStep = static_cast<uint32_t>(p2) * kAlphaUnit;
      return true;
    }
    case 2:  // a value nothing asks for later
      return true;
    case 3:
      m_isMotionFrozen = 1;
      return true;
    default:
      return false;
  }
}

int CPcAfterImage::SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) {
  if (CopyMsg(msg, p1, p2, p3)) return 0;
  return CPc::SendMsg(sender, msg, p1, p2, p3);
}

bool CPcAfterImage::OnProcess() {
  if (Faded()) return false;
  m_color -= m_fadeStep;
  return true;
}

bool CPcEffectImage::OnProcess() {
  const int k = m_frameCount++;
  if (Faded()) return false;
  if (k == kEffectFrame) LaunchEffect(kEffectId, 0, 0, 0, 0);
  if (m_frameCount > kFadeFrom && m_frameCount % 4 == 0) m_color -= m_fadeStep;
  return true;
}

void CPcAfterImage::Render(const C3dMatrix& view) { RenderCopy(view); }

void CPcAfterImage::RenderCopy(const C3dMatrix& view) {
  if (m_option & kHiddenOptions) return;
  // One service shows a game master's copies only to that game master.
  if (g_serviceType == 4 && IsAdminId(m_aid) && m_aid != g_session.m_accountId) return;
  if (!m_isVisible) return;
  if (m_stateId != kSit && m_stateId != kDead) RenderShadow(view, m_zoom);
  if (!m_isBodyVisible) return;
  if (IsSpecialActorId(m_aid))
    DrawBodyOnly(view, 1);
  else
    DrawLayers(view, 1);
}
