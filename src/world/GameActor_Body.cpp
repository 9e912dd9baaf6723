// What an actor shows for its body state, option bits, health bits, status changes and level aura.
#include "app/Sound.h"
#include "effect/Effect.h"
#include "effect/WeatherMgr.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "world/ActorFactory.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

namespace {

// Turns the numbers that describe an actor's condition into flags, tints, marks, effects and
// sounds. SetBodyState stores the new body state, option bits and health bits, compares the first
// two with the old values and sends the actor messages for what changed. ShowStatus handles one
// numbered status change, looking in a table first and in a switch after that. Both work largely
// through SendMsg and LaunchEffect. The aura has two fields: m_auraMark tells that it is up now,
// m_auraShown that it is to come back once the actor stops hiding.
bool Changed(int before, int after, int bit) { return ((before ^ after) >> bit) & 1; }
bool On(int value, int bit) { return (value >> bit) & 1; }
// Tested as one mask, so that a swap from 8 to 128 counts as a single cart change in SetBodyState.
constexpr int kCartBits = 8 | 128 | 256 | 512 | 1024;
constexpr int kPoisonEffect = 335, kBlindEffect = 334;

// Status changes that replace one effect: remove every copy, show it while on.
struct StatusEffect {
  int status;
  int effect;
  int presetA, presetB;  // presetA 0: no preset
};
// ShowStatus stops at the first matching row and returns, so a status listed here never reaches
// its switch; a case added there for the same number would not run.
constexpr StatusEffect kStatusEffects[] = {
    {2, 166, 65535, 130},   {161, 166, 65535, 130}, {25, 166, 65535, 128}, {188, 166, 65535, 128},
    {31, 166, 65535, 169},  {68, 166, 65535, 250},  {87, 254, 0, 0},       {235, 254, 0, 0},
    {107, 368, 0, 0},       {113, 382, 0, 0},       {122, 396, 0, 0},      {123, 394, 0, 0},
    {153, 419, 0, 0},       {198, 601, 0, 0},       {200, 604, 0, 0},      {201, 604, 0, 0},
    {207, 617, 0, 0},       {263, 586, 0, 0},       {328, 788, 0, 0},      {330, 755, 0, 0},
    {334, 792, 65535, 792}, {351, 789, 0, 0},       {358, 752, 0, 0},      {360, 744, 0, 0},
    {379, 744, 0, 0},       {422, 823, 0, 0},
};

}  // namespace

// The sound is placed by the actor's offset from the local player, who acts as the listener. With
// no world or no player the offset is taken from the map origin.
void CGameActor::PlayHere(const char* wave) const {
  float px = 0, pz = 0;
  if (const CWorld* world = GetSceneWorld())
    if (const CGameActor* player = world->GetPlayer()) px = player->m_pos.x, pz = player->m_pos.z;
  PlayWave(wave, m_pos.x - px, 0, m_pos.z - pz, 250, 40, 1.0f);
}

// Tells whether a copy really went, by comparing the list size before and after the stop message.
// Callers loop on this result.
bool CGameActor::RemoveOneEffect(int id) {
  if (!HasEffect(id)) return false;
  const size_t before = m_effectList.size();
  SendMsg(this, AM_EFFECT_STOP_ID, id, 0, 0);
  return m_effectList.size() != before;  // an effect that will not go ends any loop over it
}

void CGameActor::RemoveAllEffects(int id) {
  while (RemoveOneEffect(id)) {
  }
}

// The array lives on this stack frame, so the pointer in the message is valid only until this
// method returns.
void CGameActor::LaunchWithVector(int id, float x) {
  const float vector[3] = {x, 0, 0};
  if (CEffect* effect = LaunchEffect(id, 0, 0, 0, 0))
    effect->SendMsg(this, AM_SET_VECTOR, reinterpret_cast<intptr_t>(vector), 0, 0);
}

// Takes the aura down but leaves m_auraShown alone, which is how SetBodyState knows to bring it
// back. 362 and 202 are listed twice because ShowAura launches two copies of each.
void CGameActor::RemoveAura() {
  m_auraMark = 0;
  static constexpr int kAura[] = {757, 200, 397, 398, 362, 362, 201, 202, 202};
  for (int id : kAura) SendMsg(this, AM_EFFECT_STOP_ID, id, 0, 0);
}

void CGameActor::ShowAura() {
  // Mark 99 means the aura is already up, so repeated requests do not stack effects. Option bits
  // 1, 2 and 6 hide the actor and keep the aura away.
  if (m_auraMark == 99 || On(m_option, 6) || On(m_option, 1) || On(m_option, 2)) return;
  m_auraMark = 99;
  const int job = m_job;
  const bool full = g_session.m_isAuraOn != 0;
  auto launch = [this](std::initializer_list<int> ids) {
    for (int id : ids) LaunchEffect(id, 0, 0, 0, 0);
  };
  // The order of the tests matters, since the ranges overlap: job 4060 is also above 4000 but must
  // get 757 alone. Jobs in the empty branch get no effects. Job 1650 gets two copies of 362
  // whatever the aura setting is, while job 1700 adds 200 and 201 when it is on.
  if (job >= 4054 && job <= 4095)
    launch({757});
  else if (job > 4000 || job == 23)
    full ? launch({362, 362, 397, 398}) : launch({362, 362});
  else if ((job >= 1324 && job <= 1363) || job == 1732 || (job >= 1938 && job <= 1955))
    ;
  else if (job < 1638)
    full ? launch({202, 202, 200, 201}) : launch({202, 202});
  else if (job <= 1663 || !full)
    launch({362, 362});
  else
    launch({362, 362, 200, 201});
  m_auraShown = 1;
}

// With announce false the state is applied quietly, without the smoke and most of the sounds, as
// for an actor that enters view already in that state. Leaving body state 1 or 2 is heard either
// way.
void CGameActor::SetBodyState(int bodyState, int option, int healthState, bool announce) {
  const int oldBody = m_bodyState, oldOption = m_option;
  // The new values are stored before any message goes out, because the handlers read the members:
  // AM_CART_ON tests m_option and ShowAura refuses while a hiding bit is still set in it.
  m_bodyState = bodyState;
  m_option = option;
  m_healthState = healthState;
  const bool player = IsPlayer();
  const bool cart = (option & kCartBits) != 0;
  auto itemUseOver = [] {
    if (g_actorFactory.itemUseOver) g_actorFactory.itemUseOver();
  };

  // Heard only when bit 0 or bit 13 goes from off to on, not while it stays on.
  if ((!On(oldOption, 0) && On(option, 0)) || (!On(oldOption, 13) && On(option, 13)))
    PlayHere("effect\\EF_Sight.wav");
  // Bits 1 and 2 hide the actor in nearly the same way; bit 2 also clears m_isVisible. The aura
  // comes down on either change, and this resets its mark so that AM_AURA can show it again below.
  for (int bit : {1, 2}) {
    if (!Changed(oldOption, option, bit)) continue;
    RemoveAura();
    if (On(option, bit)) {
      if (bit == 1 && announce) {
        SendMsg(this, AM_SMOKE, 0, 0, 0);
        if (m_job != 25) LaunchEffect(16, 0, 0, 0, 0);
      }
      m_isBodyVisible = 0;
      if (bit == 2) m_isVisible = 0;
      // The local player keeps its shadow while hidden, and so do other actors when the session
      // passes the special account test.
      if (!player && !g_session.IsSpecialAccount(7)) {
        m_isShadowOn = 0;
        if (bit == 2) SendMsg(this, AM_HIDDEN, 0, 0, 0);
        SendMsg(this, AM_EFFECT_STOP_ID, 159, 0, 0);
        if (bit == 1) SendMsg(this, AM_HIDDEN, 0, 0, 0);
      }
      if (cart) SendMsg(this, AM_CART_OFF, 0, 0, 0);
      if (On(option, 4)) SendMsg(this, AM_FALCON_OFF, 0, 0, 0);
      DropGuildBalloons();
    } else {
      if (bit == 1 && announce) {
        SendMsg(this, AM_SMOKE, 0, 0, 0);
        itemUseOver();
      }
      m_isBodyVisible = 1;
      if (bit == 2) m_isVisible = 1;
      if (!player) m_isShadowOn = 1;
      if (cart) SendMsg(this, AM_CART_ON, 0, 0, 0);
      if (On(option, 4)) SendMsg(this, AM_FALCON_ON, 0, 0, 0);
      RestoreEmblemBalloon();
      if (m_auraShown) SendMsg(this, AM_AURA, 0, 0, 0);
    }
  }
  // The old cart is removed first because MarkOn ignores a slot that is already filled. Going from
  // 8 to 128 would otherwise keep the old cart on show.
  if (((oldOption ^ option) & kCartBits) != 0) {
    SendMsg(this, AM_CART_OFF, 0, 0, 0);
    if (cart) SendMsg(this, AM_CART_ON, option, 0, 0);
  }
  if (Changed(oldOption, option, 4)) SendMsg(this, On(option, 4) ? AM_FALCON_ON : AM_FALCON_OFF, 0, 0, 0);
  // This mark sits in the cart's slot, which is why a cart message takes it off.
  if (Changed(oldOption, option, 20)) SendMsg(this, On(option, 20) ? AM_AZUR_ON : AM_CART_OFF2, 0, 0, 0);
  for (int bit : {19, 23, 24, 25, 26, 21, 22, 5, 15})
    if (Changed(oldOption, option, bit)) SendMsg(this, On(option, bit) ? AM_MOUNT_ON : AM_MOUNT_OFF, 0, 0, 0);
  if (Changed(oldOption, option, 6)) {
    RemoveAura();
    if (On(option, 6)) {
      // This kind of account still sees the actor's body and loses only the shadow; for others the
      // body, the actor and the shadow all go.
      if (g_session.IsSpecialAccount(8)) {
        m_isShadowOn = 0;
      } else {
        SendMsg(this, AM_EFFECT_STOP_ID, 159, 0, 0);
        m_isBodyVisible = m_isVisible = m_isShadowOn = 0;
      }
      SendMsg(this, AM_CART_OFF, 0, 0, 0);
      SendMsg(this, AM_FALCON_OFF, 0, 0, 0);
      DropGuildBalloons();
    } else {
      m_isBodyVisible = m_isVisible = m_isShadowOn = 1;
      if (cart) SendMsg(this, AM_CART_ON, 0, 0, 0);
      if (On(option, 4)) SendMsg(this, AM_FALCON_ON, 0, 0, 0);
      RestoreEmblemBalloon();
      if (m_auraShown) SendMsg(this, AM_AURA, 0, 0, 0);
    }
  }

  // The old state is ended before the new one begins. From 2 to 3 the ice breaks and the tint and
  // freeze are cleared, and then the stun mark appears. An unchanged state does nothing here, so
  // its sounds and marks do not restart.
  if (bodyState != oldBody) {
    switch (oldBody) {
      case 1:
        PlayHere("_stone_explosion.wav");
        itemUseOver();
        break;
      case 2:
        SendMsg(this, AM_FREEZE_OFF, 0, 0, 0);
        SendMsg(this, AM_ICE_BREAK, 0, 0, 0);
        PlayHere("_frozen_explosion.wav");
        m_isMotionFrozen = m_isForcedColor = 0;
        m_isMotionFinished = 1;
        SetArgb(-1, 255, 255, 255);
        itemUseOver();
        break;
      case 3:
        SendMsg(this, AM_STUN_OFF, 0, 0, 0);
        itemUseOver();
        break;
      case 4:
        SendMsg(this, AM_SLEEP_OFF, 0, 0, 0);
        itemUseOver();
        break;
      case 7:
        SendMsg(this, AM_BODYSTATE7_OFF, 0, 0, 0);
        break;
      default:
        break;
    }
    switch (bodyState) {
      case 1:
        m_isMotionFrozen = m_isForcedColor = m_isMotionFinished = 1;
        SetArgb(-1, 64, 64, 64);
        break;
      case 2:
        SendMsg(this, AM_FREEZE_ON, 0, 0, 0);
        m_isMotionFrozen = m_isForcedColor = m_isMotionFinished = 1;
        SetArgb(-1, 0, 128, 255);
        if (announce) PlayHere("_deganbafaf.wav");
        break;
      case 3:
        SendMsg(this, AM_STUN_ON, 0, 0, 0);
        if (announce) PlayHere("_stun.wav");
        break;
      case 4:
        SendMsg(this, AM_SLEEP_ON, 0, 0, 0);
        break;
      case 6:
        m_isForcedColor = 1;
        SetArgb(-1, 128, 128, 128);
        break;
      case 7:
        SendMsg(this, AM_BODYSTATE7_ON, 0, 0, 0);
        break;
      default:
        break;
    }
  }
  // The local player also shows its own poison and blindness (effects 335 and 334) and keeps flags of them.
  CLocalPlayer* self = player ? static_cast<CLocalPlayer*>(this) : nullptr;
  // Unlike the body state, the health bits are applied on every call without a comparison. Repeats
  // do no harm to the marks, as MarkOn skips a filled slot and MarkOff an empty one. Bit 0x80
  // gives the deeper tint, with green at 50 instead of 128.
  if (healthState & 0x81) {
    m_isForcedColor = 1;
    SetArgb(-1, 255, (healthState & 0x80) ? 50 : 128, 255);
    if (self) self->m_isPoisoned = 1;
    if (announce) {
      PlayHere("_poison.wav");
      if (self && !HasEffect(kPoisonEffect)) LaunchEffect(kPoisonEffect, 0, 0, 0, 0);
    }
  } else if (self) {
    if (self->m_isPoisoned) SendMsg(this, AM_EFFECT_STOP_ID, kPoisonEffect, 0, 0);
    self->m_isPoisoned = 0;
  }
  // Coming after the poison tint, this one wins: with health bits 0x03 the actor ends up at 200,
  // 50, 50.
  if (healthState & 0x02) {
    SendMsg(this, AM_CURSE_ON, 0, 0, 0);
    m_isForcedColor = 1;
    SetArgb(-1, 200, 50, 50);
    if (announce) PlayHere("_curse.wav");
  } else {
    SendMsg(this, AM_CURSE_OFF, 0, 0, 0);
  }
  if (healthState & 0x04) {
    if (announce) PlayHere("_silence.wav");
    SendMsg(this, AM_SILENCE_ON, 0, 0, 0);
  } else {
    SendMsg(this, AM_SILENCE_OFF, 0, 0, 0);
  }
  SendMsg(this, (healthState & 0x20) ? AM_HEALTH20_ON : AM_HEALTH20_OFF, 0, 0, 0);
  if ((healthState & 0x08) && announce) PlayHere("_confusion.wav");
  if (healthState & 0x10) {
    if (self) self->m_isBlind = 1;
    if (announce) {
      PlayHere("_blind.wav");
      if (self && !HasEffect(kBlindEffect)) LaunchEffect(kBlindEffect, 0, 0, 0, 0);
    }
  } else if (self) {
    if (self->m_isBlind) SendMsg(this, AM_EFFECT_STOP_ID, kBlindEffect, 0, 0);
    self->m_isBlind = 0;
  }
  // The flag is shared: Slide and status 29 set it too, and a call with body state 0 clears it
  // whoever set it.
  if (bodyState == 0) m_isMotionFrozen = 0;
  // The mask 0x83 joins the poison and curse bits, and 1, 2 and 6 are the tinted body states.
  // White returns only when none of them holds, so curing poison while frozen keeps the blue tint.
  if (!(healthState & 0x83) && bodyState != 1 && bodyState != 2 && bodyState != 6) {
    m_isForcedColor = 0;
    SetArgb(-1, 255, 255, 255);
  }
  // The player's state after a map change counts toward showing its status effects again.
  if (player) CountMapEntryStep(GetSceneWorld()->GetPlayer());
}

void CGameActor::ShowStatus(int status, int on, int level) {
  for (const StatusEffect& row : kStatusEffects) {
    if (row.status != status) continue;
    // Old copies go even when the status is being switched on, so a repeated status leaves one
    // copy running instead of a pile.
    RemoveAllEffects(row.effect);
    if (on) {
      CEffect* effect = LaunchEffect(row.effect, 0, 0, 0, 0);
      if (effect && row.presetA) effect->SendMsg(this, AM_EFFECT_PRESET, row.presetA, row.presetB, 0);
    }
    return;
  }
  switch (status) {
    case 29:
      if (on) {
        m_stuck = 1;
        SetAction(64, 0, kMotionOnce);
        m_isMotionFrozen = 1;
      } else {
        m_stuck = 0;
        m_stateId = kStand;
        m_isLying = 0;
        m_trackScreenBox = 1;
        SetState(kStand);
        m_isMotionFrozen = 0;
      }
      break;
    case 86:
      RemoveAllEffects(203);
      if (on) LaunchEffect(203, 0, 0, 0, 0);
      RemoveAllEffects(166);
      if (on)
        if (CEffect* effect = LaunchEffect(166, 0, 0, 0, 0))
          effect->SendMsg(this, AM_EFFECT_PRESET, 65534, 128, 0);
      break;
    case 95:
      RemoveAllEffects(453);
      break;
    case 110:
    case 473:
      RemoveAllEffects(375);
      break;
    case 159:
      if (on) LaunchEffect(546, 0, 0, 0, 0);
      break;
    case 97:
      if (on) {
        // On adds 655 only if it is missing. Off launches one 656 for each copy of 655 that really
        // went, so ending a status that showed nothing plays nothing.
        if (!HasEffect(655)) LaunchEffect(655, 0, 0, 0, 0);
      } else {
        while (RemoveOneEffect(655)) LaunchEffect(656, 0, 0, 0, 0);
      }
      break;
    case 105:
      RemoveOneEffect(369);
      if (on) LaunchEffect(369, 0, 0, 0, 0);
      break;
    case 121:
      RemoveOneEffect(395);
      RemoveAllEffects(396);
      if (on) LaunchEffect(396, 0, 0, 0, 0);
      break;
    case 133:
      // The test has to come before the removal, since 443 plays only when 442 was there to end.
      if (HasEffect(442)) LaunchEffect(443, 0, 0, 0, 0);
      RemoveOneEffect(442);
      break;
    case 134:
      PlayHere(plat::Cp949("effect\\T_벽튕김.wav"));
      LaunchEffect(426, 0, 0, 0, 0);
      RemoveOneEffect(442);
      break;
    case 149:
    case 160:
      if (IsPlayer() && on) g_weatherMgr.BeginDim();
      if (IsPlayer() && !on) g_weatherMgr.EndDim();
      if (status == 149 && !on) RemoveAllEffects(424);
      break;
    case 152:
      if (IsPlayer()) {
        const int skillLevel = g_session.GetSkill(441).m_level;
        // Levels 1 to 10 map to effects 475 to 484, so level 3 shows 477. The range test keeps
        // other levels from launching unrelated ids, and HasEffect stops a repeat from adding
        // copies.
        if (skillLevel >= 1 && skillLevel <= 10 && !HasEffect(474 + skillLevel)) {
          LaunchEffect(474 + skillLevel, 0, 0, 0, 0);
          LaunchEffect(487, 0, 0, 0, 0);
          PlayWave("effect\\_blind.wav", 0, -100, 0, 250, 40, 1.0f);
        }
      }
      break;
    case 350:
      RemoveAllEffects(833);
      if (on) LaunchWithVector(833, 2.0f);
      break;
    case 363:
    case 364:
    case 365:
    case 366:
    case 367:
      if (on == 1) {
        // The double remainder keeps the result in 0 to 3 for negative levels too: level 6 gives
        // 737, and level -1 gives 738.
        const int id = 735 + ((level % 4) + 4) % 4;
        RemoveOneEffect(id);
        LaunchWithVector(id, 1.0f);
      } else {
        // Ending does not look at the level; it removes one copy of the first of the four effects
        // found.
        for (int id = 735; id <= 738; ++id)
          if (RemoveOneEffect(id)) break;
      }
      break;
    case 394:
      while (RemoveOneEffect(809)) RemoveOneEffect(819);
      if (on) LaunchEffect(809, 0, 0, 0, 0);
      break;
    case 433:
    case 435:
      SendMsg(this, on == 1 ? AM_SLEEP_ON : AM_SLEEP_OFF, 0, 0, 0);
      break;
    case 339:
      // A bad level is turned away before the removal, so the effect already showing stays. Ending
      // ignores the level and stops all ten ids, 758 to 767; level 3 shows 760.
      if (on == 1 && (level < 1 || level > 10)) break;
      for (int id = 758; id <= 767; ++id) SendMsg(this, AM_EFFECT_STOP_ID, id, 0, 0);
      if (on == 1) LaunchEffect(757 + level, 0, 0, 0, 0);
      break;
    case 103:
    case 165:
    case 166:
    case 167:
    case 232: {
      const int first = status == 103 ? 367 : 418, second = status == 103 ? 474 : 544;
      RemoveAllEffects(first);
      RemoveAllEffects(second);
      if (on) {
        LaunchEffect(first, 0, 0, 0, 0);
        LaunchEffect(second, 0, 0, 0, 0);
      }
      break;
    }
    default:
      // The range test also guards the array index: 277 gives entry 0 and 281 gives entry 4, the
      // last.
      if (status >= 277 && status <= 281) {
        static const char* const kSay[] = {"FLEE UP!", "ATK UP!", "HP UP!", "SP UP!", "DEX UP!"};
        SendMsg(this, AM_SAY, reinterpret_cast<intptr_t>(kSay[status - 277]), 0, 0);
        LaunchEffect(456, 0, 0, 0, 0);
      }
      break;
  }
}
