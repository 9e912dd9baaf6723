// Attached sprites: their messages and how each kind follows its owner.
#include "world/AttachedSprite.h"

#include "gfx/3dMatrix.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "res/3dAttr.h"
#include "res/ActRes.h"
#include "world/ActorMsgIds.h"
#include "world/Scene.h"
#include "world/World.h"

#include <cmath>

namespace {

// Kinds that go on rising and fading when their owner leaves.
bool OutlivesOwner(int kind) {
  return kind == 6 || (kind >= 13 && kind <= 17) || kind == 21 || kind == 22 || kind == 25;
}

// Height grows toward negative y, so raising a point subtracts.
vector3d Raised(const vector3d& p, float h) { return {p.x, p.y - h, p.z}; }

}  // namespace

// These are the defaults; SetKind replaces them for the kinds drawn in another layer.
CAttachedSprite::CAttachedSprite() {
  m_isOverlay = 1;
  m_zBias = -1;
}

CAttachedSprite::~CAttachedSprite() {
  // Lets the owner forget this sprite. AM_OWNER_GONE clears m_owner first, so an owner that left
  // before the sprite gets no message.
  if (m_owner) m_owner->SendMsg(this, AM_DETACH, 0, 0, 0);
}

float CAttachedSprite::GroundHeight() const {
  const CWorld* world = GetSceneWorld();
  const C3dAttr* attr = world ? world->GetAttr() : nullptr;
  // Without map heights the sprite's present height stands in.
  return attr ? attr->GetHeight(m_pos.x, m_pos.z) : m_pos.y;
}

// The 1 without an act keeps the remainder in FollowCart from dividing by zero.
int CAttachedSprite::MotionCount() const { return m_act ? m_act->GetMotionCount(m_curAction) : 1; }

int CAttachedSprite::SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) {
  switch (msg) {
    case AM_SET_VECTOR:
      Start(reinterpret_cast<const vector3d*>(p1), reinterpret_cast<const SpriteNames*>(p2),
            static_cast<int>(p3));
      return 0;
    case AM_SET_KIND:
      SetKind(static_cast<uint32_t>(p1), static_cast<int>(p2));
      return 0;
    case AM_MARK_GOTO: {
      const auto* target = reinterpret_cast<const vector3d*>(p1);
      // Other kinds, or a missing target, pass the message on to CEffectHolder.
      if ((m_kind != 18 && m_kind != 27) || !target) break;
      // A tenth of the gap becomes the speed: a target 50 units off gives 5, so ten such moves
      // cover it.
      m_velX = (target->x - m_pos.x) * 0.1f;
      m_velY = (target->y - m_pos.y) * 0.1f;
      m_velZ = (target->z - m_pos.z) * 0.1f;
      m_isFlying = 1;
      if (m_kind == 18) m_hasArrived = 0;
      if (m_kind == 27) m_tick = 0;
      return 0;
    }
    case AM_OWNER_GONE:
      m_owner = nullptr;
      // Sprites outside the outliving kinds are only marked as ended here, not deleted.
      if (!OutlivesOwner(m_kind)) m_isEnded = 1;
      return 0;
    case AM_ATTACH_OWNER:
      // The owner is the sender itself; one that is not a render object leaves the sprite without
      // an owner.
      m_owner = dynamic_cast<CRenderObject*>(sender);
      if (!m_owner) return 0;
      if (m_kind == 3 || m_kind == 18 || m_kind == 27) {
        const int facing = static_cast<int>(m_owner->m_roty);
        // Starts five units from the owner, the length FollowCart keeps. At facing 0 that is z +
        // 5.
        m_pos.x = m_owner->m_pos.x - GetSin(facing) * 5.0f;
        m_pos.z = m_owner->m_pos.z + GetCos(facing) * 5.0f;
      } else if (m_kind == 6) {
        m_pos = m_owner->m_pos;
      }
      return 0;
    case AM_REMOVE_SELF:
      m_isEnded = 1;
      return 0;
    case AM_SET_DIGIT:
      ShowDigit(reinterpret_cast<const vector3d*>(p1), static_cast<int>(p2), static_cast<int>(p3));
      return 0;
    default:
      break;
  }
  return CEffectHolder::SendMsg(sender, msg, p1, p2, p3);
}

// The kind picks the starting height, motion and scale, so AM_SET_KIND must come before this
// message. Null names keep the sprite and act already set.
void CAttachedSprite::Start(const vector3d* pos, const SpriteNames* names, int action) {
  m_isVisible = 1;
  m_motionStartTime = plat::TimeMs();
  if (names) {
    SetSpr(names->spr);
    SetAct(names->act);
  }
  if (action == kRedEmotionAction) {
    SetAction(10, 0, kMotionLoop);
    // FollowOwner reads this state and holds the sprite 10 units above the owner instead of 20.
    m_stateId = 10000;
    m_color = 0xffff0000u;
  } else {
    SetAction(action, 0, kMotionOnce);
  }
  // Kinds 3 and 27 ignore the given point and keep the place they got when attached.
  if (!pos || m_kind == 3 || m_kind == 27) return;
  switch (m_kind) {
    case 6:
      m_pos = *pos;
      break;
    case 11:
    case 12:
      m_curMotion = 1;
      // Undoes the visibility set at the top; these two kinds also leave their position and base
      // height alone.
      m_isVisible = 0;
      break;
    case 13:
      m_pos = Raised(*pos, 12);
      m_curMotion = 0;
      m_zoom = m_baseScale = 5.0f;
      m_zBias = -5;
      break;
    case 15:
    case 25:
      m_pos = Raised(*pos, 12);
      m_curMotion = 1;
      // The number shrinks from here.
      m_zoom = m_baseScale = 3.0f;
      m_zBias = -5;
      m_color = 0xffaaaaaau;
      break;
    case 19:
      m_pos = Raised(*pos, 12);
      m_curMotion = 0;
      m_zBias = -5;
      break;
    case 24:
      m_pos = Raised(*pos, 2);
      m_curMotion = 0;
      m_zoom = 1.0f;
      m_zBias = -5;
      break;
    default:
      m_pos = Raised(*pos, 20);
      break;
  }
  // The rising kinds count their height from where they started.
  if (m_kind != 6 && m_kind != 11 && m_kind != 12) m_baseY = m_pos.y;
}

void CAttachedSprite::SetKind(uint32_t /*ownerAid: nothing asks for it later*/, int kind) {
  m_kind = kind;
  switch (kind) {
    case 3:
    case 27:
      m_isShadowOn = 1;
      m_isOverlay = 0;
      m_zBias = 0;
      m_shadowZoom = kind == 3 ? 1.0f : 2.0f;
      break;
    case 4:
      SetArgb(127, 255, 0, 0);
      break;
    case 7:
      SetArgb(127, -1, -1, -1);
      // Kind 7 needs the colour and also the layer settings of kinds 5 and 6.
      [[fallthrough]];
    case 5:
    case 6:
      m_isOverlay = 0;
      m_zBias = 5;
      break;
    case 18:
      m_isOverlay = 0;
      m_zBias = 0;
      break;
    default:
      break;
  }
}

void CAttachedSprite::ShowDigit(const vector3d* pos, int digit, int offset) {
  if (m_kind == 13) return;
  // For kinds not listed the message does nothing.
  if (m_kind != 14 && m_kind != 16 && m_kind != 21 && m_kind != 22 && m_kind != 114) return;
  SetSpr(plat::Cp949("이팩트\\숫자.spr"));
  SetAct(plat::Cp949("이팩트\\숫자.act"));
  m_baseAction = m_curAction = 0;
  if (pos) {
    // Kind 22 starts 15 units higher than the other numbers.
    m_pos = Raised(*pos, m_kind == 22 ? 27.0f : 12.0f);
    // The drift base until the owner is followed; a number whose owner
    // leaves at once still rises where it was shown.
    m_velX = pos->x;
    m_velZ = pos->z;
  }
  // Taken after the position is set; without a position the number counts from its present height.
  m_baseY = m_pos.y;
  m_isVisible = 1;
  // Each digit is the motion of the same number, so 7 shows motion 7; anything outside 0 to 9
  // shows motion 0.
  m_curMotion = digit >= 0 && digit <= 9 ? digit : 0;
  m_zBias = -2;
  m_xOffset = offset;
  m_zoom = m_baseScale = 5.0f;
  m_motionStartTime = plat::TimeMs();
}

// Places the sprite for one step from its owner's position, by kind. Without an owner it does
// nothing, so an outliving sprite keeps its last values.
void CAttachedSprite::FollowOwner() {
  if (!m_owner) return;
  const vector3d& owner = m_owner->m_pos;
  switch (m_kind) {
    case 1:
    case 2:
    case 8:
    case 9:
    case 10:
      m_pos = Raised(owner, m_stateId == 10000 ? 10.0f : 20.0f);
      break;
    case 3:
      FollowCart();
      break;
    case 4:
    case 11:
      m_pos = Raised(owner, 15);
      break;
    case 5:
      m_pos = owner;
      break;
    case 7: {
      m_pos = Raised(owner, 15);
      m_roty = m_owner->m_roty;
      const int direction = GetDirection(m_roty);
      m_curAction = m_baseAction + direction;
      // Directions 0, 1, 6 and 7 get -3 and directions 2 to 5 get 3, so the depth order against
      // the owner flips as it turns.
      m_zBias = (direction <= 1 || direction >= 6) ? -3 : 3;
      break;
    }
    case 12:
    case 26:
      m_pos = Raised(owner, 20);
      break;
    case 18:
      // In flight the velocity from AM_MARK_GOTO applies, and following would pull the sprite
      // back.
      if (!m_isFlying) FollowFalcon();
      break;
    case 27:
      FollowWalker();
      break;
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 21:
    case 22:
    case 24:
    case 25:
      // For these kinds m_velX and m_velZ hold the owner's last place, not a speed. The height is
      // left out because it is counted from m_baseY.
      m_pos.x = m_velX = owner.x;
      m_pos.z = m_velZ = owner.z;
      break;
    case 114:
      m_pos.x = owner.x;
      m_pos.z = owner.z;
      break;
    default:
      break;
  }
}

void CAttachedSprite::FollowCart() {
  const vector3d& owner = m_owner->m_pos;
  const float d = GetDistance(owner.x, owner.z);
  if (d > 5.0f) {
    // Pulls the cart straight in to 5 units from the owner: at distance 8 the offset is scaled by
    // 0.625 and m_walked grows by 3. Closer than that the cart stands still.
    const float keep = 5.0f / d;
    m_pos.x = owner.x + (m_pos.x - owner.x) * keep;
    m_pos.z = owner.z + (m_pos.z - owner.z) * keep;
    m_walked += d - 5.0f;
  }
  // The motion follows the distance pulled, not time, so it stops with the cart. With 10 walked
  // and a motion speed of 4, 9.2 / 4 gives motion 2.
  m_curMotion = static_cast<int>(m_walked * 0.92f / m_motionSpeed) % MotionCount();
  m_curAction = m_baseAction + GetDirectionRounded(m_roty, true);
  FaceTo(owner.x, owner.z);
  m_pos.y = GroundHeight();
}

void CAttachedSprite::FollowFalcon() {
  const vector3d& owner = m_owner->m_pos;
  const float d = GetDistance(owner.x, owner.z);
  m_curAction = m_baseAction + GetDirectionRounded(m_roty, true);
  if (!m_hasArrived) {
    // The approach covers 4% of the gap each step until a step begins within 25 units. After that
    // the flag stays set until AM_MARK_GOTO clears it.
    m_pos.x += (owner.x - m_pos.x) * 0.04f;
    m_pos.z += (owner.z - m_pos.z) * 0.04f;
    m_curMotion = 8;
    if (d <= 25.0f) m_hasArrived = 1;
  } else if (d > 12.0f) {
    // Dividing by d makes this one unit per step at any distance.
    m_pos.x += (owner.x - m_pos.x) / d;
    m_pos.z += (owner.z - m_pos.z) / d;
  } else if (d > 3.0f) {
    // Slows down near the owner: at distance 10 it moves 0.5. Within 3 units it does not move.
    m_pos.x += (owner.x - m_pos.x) * 0.05f;
    m_pos.z += (owner.z - m_pos.z) * 0.05f;
  }
  FaceTo(owner.x, owner.z);
  m_pos.y = GroundHeight() - 25.0f;
}

void CAttachedSprite::FollowWalker() {
  const vector3d& owner = m_owner->m_pos;
  const int direction = GetDirectionRounded(m_roty, true);
  if (m_isFlying) {
    // Turns the picture to the opposite direction within the third group of eight actions:
    // direction 6 becomes 2, giving action 18 above the base.
    m_curAction = m_baseAction + (direction + 4) % 8 + 16;
  } else {
    const float d = GetDistance(owner.x, owner.z);
    const int ownerState = m_owner->m_stateId;
    if (d > 15.0f) {
      m_curAction = m_baseAction + direction + 8;
      float keep = d - 0.7f;
      // One step closes 0.7 units but ends no nearer than 14.9: from 20 it goes to 19.3, from 15.5
      // to 14.9 rather than 14.8.
      if (!(keep > 15.0f)) keep = 14.9f;
      m_pos.x = owner.x + (m_pos.x - owner.x) * keep / d;
      m_pos.z = owner.z + (m_pos.z - owner.z) * keep / d;
      // Close behind an owner in state 0, the first group of actions replaces the second at once.
      if (ownerState == 0 && d < 16.0f) m_curAction = m_baseAction + direction;
    } else if (ownerState == 4) {
      m_curAction = m_baseAction + direction + 24;
    } else if (ownerState == 3) {
      m_curAction = m_baseAction + direction + 32;
    } else if (ownerState == 0 || d <= 14.0f) {
      // Between 14 and 15 units, with the owner in a state not handled here, the last action is
      // kept. A step ending at 14.9 thus does not switch the action back and forth while the owner
      // moves on.
      m_curAction = m_baseAction + direction;
    }
    m_pos.y = GroundHeight();
  }
  FaceTo(owner.x, owner.z);
}
