// Skill-use notices: skills that hit with damage, skills aimed at a cell and skills without damage, passed
// to the actors with the monsters' own actions, the shouts over players and each skill's sounds and effects.
#include "app/MsgIds.h"
#include "app/Sound.h"
#include "effect/Effect.h"
#include "game/GameMode.h"
#include "game/packets/SkillNoticeSteps.h"
#include "gfx/3dMatrix.h"
#include "net/PacketReader.h"
#include "platform/CodePage.h"
#include "platform/Rand.h"
#include "res/3dAttr.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/SkillUnit.h"
#include "world/World.h"

#include <algorithm>

namespace {

// Turns skill-use notices into what the player sees and hears. Three damage handlers read
// differently laid out packets into one eleven-slot record and hand it to PassSkillDamage, which
// messages the source, then shows a shout or plays a monster's action. The ground and no-damage
// handlers message or pose the source themselves, turn it where needed and then add sounds and
// effects, the latter through the step table that PlaySkillNoticeSteps walks. Packets are checked
// once after the reads, so a short one changes nothing. Actors are looked up by id and may be null
// at nearly every stage.
constexpr int kSoundRange = 250, kSoundFull = 40;
constexpr int kNoSkillStep = 2304;  // its row has no step of its own
constexpr int kRingEffects = 10, kRingRadius = 80;

// Sound names are written here as UTF-8 and converted to code page 949 before the wave is looked
// up. The coordinates are offsets from the listener: callers pass zeros for a sound at the player
// or a difference of two positions for one further off.
void PlayAt(const char* utf8, float x, float y, float z) {
  PlayWave(plat::Cp949(utf8), x, y, z, kSoundRange, kSoundFull, 1.0f);
}

// Launches an effect and gives it a vector; null when none was launched.
CEffect* LaunchAimed(CGameActor& on, int id, const float vector[3]) {
  // The launch can yield no effect, so the vector goes out only when there is one to receive it. A
  // null vector leaves the effect as launched.
  CEffect* effect = on.LaunchEffect(id, 0, 0, 0, 0);
  if (effect && vector) effect->SendMsg(&on, AM_SET_VECTOR, reinterpret_cast<intptr_t>(vector), 0, 0);
  return effect;
}

// The sound a ground skill plays where it lands; null for none.
const char* GroundSkillSound(int skill) {
  // Skill numbers are matched exactly, and a skill missing from the table yields null, which the
  // caller takes as silence.
  static constexpr struct {
    int skill;
    const char* sound;
  } kSounds[] = {{362, "effect\\바실리카.wav"},
                 {369, "effect\\가스펠.wav"},
                 {2301, "effect\\dafiriladu.wav"},
                 {2302, "effect\\maelstrom.wav"},
                 {2303, "effect\\atugepibud.wav"}};
  for (const auto& row : kSounds)
    if (row.skill == skill) return row.sound;
  return nullptr;
}

// For these skills the no-damage notice carries a map cell in the field that otherwise holds an
// actor id. A skill missing here would have its cell looked up as an actor, and the user would not
// turn to it.
bool IsPackedCellSkill(int skill) {
  switch (skill) {
    case 12:
    case 18:
    case 21:
    case 70:
    case 79:
    case 83:
    case 85:
    case 89:
    case 110:
    case 478:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The plain layout has no cell, so slots 7 and 8 are -1. Slot 1 is a sign-extended 16-bit value
// here, while the wide layout carries it in 32 bits. The slot order must stay the same in the
// three handlers, because PassSkillDamage and the actors receive the record as a bare pointer.
void CGameMode::Zc_SkillDamage(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t record[11] = {in.U16(2),
                              static_cast<int16_t>(in.U16(24)),
                              in.U8(30),
                              static_cast<int32_t>(in.U32(8)),
                              static_cast<int32_t>(in.U32(12)),
                              in.U16(26),
                              static_cast<int16_t>(in.U16(28)),
                              -1,
                              -1,
                              in.I32(16),
                              in.I32(20)};
  const uint32_t source = in.U32(4);
  if (!in.Ok()) return;
  PassSkillDamage(record, source, SkillDamageLayout::kPlain);
}

// Same record as the plain layout, but the cell's x and y sit at 24 and 26 and push the later
// fields four bytes on: slot 1 comes from 28 instead of 24, and the level from 30 instead of 26.
void CGameMode::Zc_SkillDamagePos(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t record[11] = {in.U16(2),
                              static_cast<int16_t>(in.U16(28)),
                              in.U8(34),
                              static_cast<int32_t>(in.U32(8)),
                              static_cast<int32_t>(in.U32(12)),
                              in.U16(30),
                              static_cast<int16_t>(in.U16(32)),
                              static_cast<int16_t>(in.U16(24)),
                              static_cast<int16_t>(in.U16(26)),
                              in.I32(16),
                              in.I32(20)};
  const uint32_t source = in.U32(4);
  if (!in.Ok()) return;
  PassSkillDamage(record, source, SkillDamageLayout::kCell);
}

// The level is read as signed here, so 0xffff becomes -1, a value WideSkillDamageExtras tests for.
// The plain and cell layouts read it unsigned and would give 65535.
void CGameMode::Zc_SkillDamageWide(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t record[11] = {in.U16(2),
                              in.I32(24),
                              in.U8(32),
                              static_cast<int32_t>(in.U32(8)),
                              static_cast<int32_t>(in.U32(12)),
                              static_cast<int16_t>(in.U16(28)),
                              static_cast<int16_t>(in.U16(30)),
                              -1,
                              -1,
                              in.I32(16),
                              in.I32(20)};
  const uint32_t source = in.U32(4);
  if (!in.Ok()) return;
  // The server's echo of a skill the own character aimed at itself is not shown.
  if (record[0] == 2242 && static_cast<uint32_t>(record[3]) == g_session.m_accountId) return;
  PassSkillDamage(record, source, SkillDamageLayout::kWide);
}

// Passes the record to the source first, then adds the wide layout's extras, and last either shows
// the shout or plays the monster's table action. Of the record it reads slot 0 (skill), slot 3
// (target id) and slot 5 (level) itself; the rest is for the receiver.
void CGameMode::PassSkillDamage(const int32_t* record, uint32_t sourceId, SkillDamageLayout layout) {
  const int skill = record[0];
  const int level = record[5];
  const uint32_t targetId = static_cast<uint32_t>(record[3]);
  CGameActor* source = FindActor(sourceId);
  // The record lives on the calling handler's stack, so this address is good only until that
  // handler returns.
  const intptr_t value = reinterpret_cast<intptr_t>(record);
  if (source) {
    // An id that belongs to no actor may be that of a unit on the ground, which then receives the
    // same message.
    source->SendMsg(nullptr, AM_SKILL_ACTION, value, 0, 0);
  } else if (CSkillUnit* unit = m_world ? m_world->GetSkillUnitById(sourceId) : nullptr) {
    unit->SendMsg(nullptr, AM_SKILL_ACTION, value, 0, 0);
  }
  CGameActor* target = FindActor(targetId);
  if (layout == SkillDamageLayout::kWide) WideSkillDamageExtras(skill, level, source, target);
  // A null source has to count as no monster here, since the monster path below dereferences it.
  // The shout message then goes out with a null actor.
  if (!CSession::IsMonsterActor(source)) {
    SendMsg(MM_SHOW_SKILL_SHOUT, skill, reinterpret_cast<intptr_t>(source), level);
    return;
  }
  // The monster's table action: played for the plain layout when it is not the own character, for the wide
  // one; the cell layout only looks it up.
  if (layout == SkillDamageLayout::kCell) return;
  if (layout == SkillDamageLayout::kPlain && sourceId == g_session.m_accountId) return;
  PlayMonsterSkillAction(*source, skill);
}

// Runs after the source got its skill action, so a state set here comes later than that message.
// The extras of 2238 need no source; everything after them does, even where the effect appears on
// the target.
void CGameMode::WideSkillDamageExtras(int skill, int level, CGameActor* source, CGameActor* target) {
  const char* const kStrike = "effect\\셩애퓨.wav";
  if (skill == 2238) {
    PlayAt("effect\\erenka_biredupestrap.wav", 0, 0, 0);
    if (target) target->LaunchEffect(146, 0, 0, 0, 0);
  }
  if (!source) return;
  if (target) {
    switch (skill) {
      case 141:
        // Level -1 comes from a signed read of 0xffff; other levels of this skill launch nothing
        // here.
        if (level == -1) target->LaunchEffect(129, 0, 0, 0, 0);
        break;
      case 662:
        // A user who is also the target gets no effect from this skill.
        if (target != source) target->LaunchEffect(372, 0, 0, 0, 0);
        break;
      case 2003:
        source->SetState(2);
        target->LaunchEffect(183, 0, 0, 0, 0);
        break;
      case 2304:
        target->LaunchEffect(183, 0, 0, 0, 0);
        break;
      case 2259:
        target->LaunchEffect(583, 0, 0, 0, 0);
        target->LaunchEffect(49, 0, 0, 0, 0);
        PlayAt(kStrike, 0, 0, 0);
        break;
      case 2261:
        target->LaunchEffect(585, 0, 0, 0, 0);
        PlayAt(kStrike, 0, 0, 0);
        break;
      case 2008:
        target->LaunchEffect(587, 0, 0, 0, 0);
        PlayAt(kStrike, 0, 0, 0);
        break;
      case 2213:
        target->LaunchEffect(92, 0, 0, 0, 0);
        break;
      case 2239:
        target->LaunchEffect(585, 0, 0, 0, 0);
        PlayAt("effect\\erenka_landmine.wav", 0, 0, 0);
        break;
      case 2253:
        target->LaunchEffect(583, 0, 0, 0, 0);
        PlayAt(kStrike, 0, 0, 0);
        break;
      case 2254:
        target->LaunchEffect(135, 0, 0, 0, 0);
        PlayAt("effect\\ef_fifozamesa.wav", 0, 0, 0);
        break;
      default:
        break;
    }
  }
  // The test keeps repeated hits from stacking the effect on the source while it is still there.
  // This and the state change below need no target.
  if (skill == 2203 && !source->HasEffect(726)) source->LaunchEffect(726, 0, 0, 0, 0);
  if (skill == 2203 || skill == 2213) source->SetState(7);
}

// Sends the source its record, shows the shout and then plays what belongs to the cell. For a
// monster it stops after the record, so neither shout nor cell effects follow.
void CGameMode::Zc_GroundSkill(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t skill = in.U16(2);
  const uint32_t sourceId = in.U32(4);
  const int32_t level = in.U16(8);
  const int32_t x = static_cast<int16_t>(in.U16(10)), y = static_cast<int16_t>(in.U16(12));
  const int32_t start = in.I32(14);
  if (!in.Ok()) return;
  // This record has five slots in its own order, with the start value second and the level last;
  // it cannot be swapped with the eleven-slot damage record.
  const int32_t record[5] = {skill, start, x, y, level};
  CGameActor* source = FindActor(sourceId);
  if (source) source->SendMsg(nullptr, AM_GROUND_SKILL, reinterpret_cast<intptr_t>(record), 0, 0);
  if (CSession::IsMonsterActor(source)) return;
  SendMsg(MM_SHOW_SKILL_SHOUT, skill, reinterpret_cast<intptr_t>(source), level);
  // The cell's world point at the ground's height.
  auto cellPoint = [this](int cx, int cy) {
    float wx = 0, wz = 0;
    CellToWorld(cx, cy, &wx, &wz);
    // Without a world or its ground data the height falls back to 0, so the point is still usable.
    const C3dAttr* attr = m_world ? m_world->GetAttr() : nullptr;
    return vector3d{wx, attr ? attr->GetHeight(wx, wz) : 0.0f, wz};
  };
  switch (skill) {
    case 47: {
      if (!source) break;
      const vector3d from = source->m_pos;
      SpawnProjectileAtPoint(&from, &from, 18.0f);
      // Offsets of the eight neighbours of the packet's cell. For cell 100,50 the projectiles end
      // at the cells from 99 to 101 by 49 to 51, leaving out 100,50 itself.
      static constexpr int kAround[8][2] = {{1, 0},  {1, 1},   {1, -1}, {-1, 0},
                                            {-1, 1}, {-1, -1}, {0, 1},  {0, -1}};
      for (const auto& d : kAround) {
        const vector3d to = cellPoint(x + d[0], y + d[1]);
        SpawnProjectileAtPoint(&from, &to, 18.0f);
      }
      break;
    }
    case 2417:
    case 2422:
      if (source) {
        const vector3d at = cellPoint(x, y);
        const float point[3] = {at.x, at.y, at.z};
        LaunchAimed(*source, skill == 2417 ? 863 : 858, point);
        // Sent whether or not the effect could be launched; 2422 leaves the view effect as it is.
        if (skill == 2417) SendMsg(MM_VIEW_EFFECT_ENABLE, 0, 0, 0);
      }
      break;
    default:
      if (const char* sound = GroundSkillSound(skill)) PlayAt(sound, 0, 0, 0);
      break;
  }
}

// Works in stages: shout and pose of the source, turning it towards the target, the windows of
// skill 244, and last the effects. The success flag gates only the last stage, so a failed skill
// still shouts, poses and turns.
void CGameMode::Zc_SkillNoDamage(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t skill = in.U16(2);
  int32_t amount = static_cast<int16_t>(in.U16(4));
  const uint32_t targetField = in.U32(6), sourceId = in.U32(10);
  const uint8_t success = in.U8(14);
  if (!in.Ok()) return;
  CGameActor* source = FindActor(sourceId);
  bool played = false;
  if (source) {
    if (skill == 249 || skill == 8220) source->SetState(2);
    const bool monster = CSession::IsMonsterActor(source);
    // The shout gets the amount as sent, before the limits below are applied. Skills 334 and 335
    // pass the target's id in its place.
    if (!monster && skill != 9)
      SendMsg(MM_SHOW_SKILL_SHOUT, skill, reinterpret_cast<intptr_t>(source),
              skill == 334 || skill == 335 ? static_cast<intptr_t>(targetField) : amount);
    // PlayMonsterSkillAction returns false for an actor that is no monster and for a skill without
    // a usable table action; the state below is then the fallback.
    if (monster || skill == 9) played = PlayMonsterSkillAction(*source, skill);
    if (!played && skill != 263 && skill != 272 && skill != 273 && skill != 371) {
      // The state starts at 0 in case the lookup leaves it alone. A looked-up state 1 is replaced
      // by 7.
      int32_t effect = -1, state = 0;
      CSession::GetSkillUseInfo(skill, effect, state);
      if (state == 1) state = 7;
      source->SetState(state);
    }
  }
  CGameActor* target = nullptr;
  if (IsPackedCellSkill(skill)) {
    if (source) {
      float wx = 0, wz = 0;
      // The cell is packed with x in the high 16 bits and y in the low ones: 0x00640032 is cell
      // 100,50.
      CellToWorld(static_cast<int>(targetField >> 16), static_cast<int>(targetField & 0xffff), &wx, &wz);
      source->FaceTo(wx, wz);
    }
  } else if (skill == 124 || skill == 131) {
    // For these two skills the field is the id of a unit on the ground. The target actor stays
    // null, so steps aimed at it are passed over later.
    const CSkillUnit* unit = m_world ? m_world->GetSkillUnitById(targetField) : nullptr;
    if (source && unit) source->FaceTo(unit->m_pos.x, unit->m_pos.z);
  } else {
    target = FindActor(targetField);
    // An actor aiming at itself keeps its direction, as there is none from a point to itself.
    if (source && target && target != source) source->FaceTo(target->m_pos.x, target->m_pos.z);
  }
  // This stands before the success test, so the windows close whatever the flag says, but only for
  // the own character's skill.
  if (skill == 244 && sourceId == g_session.m_accountId) {
    // The homunculus goes back to rest: its windows close.
    g_windowMgr.DeleteWindow(WID_HOMUN_INFO);
    g_windowMgr.DeleteWindow(WID_HOMUN_SKILL_LIST);
    g_session.m_homunActive = 0;
  }
  if (success == 0) return;
  // Brings the amount into 1 to 10, because element effects add it to an effect number. So -3
  // becomes 1 and 25 becomes 10, while skill 9 keeps its 25.
  amount = std::max(amount, 1);
  if (skill != 9) amount = std::min(amount, 10);
  PlaySkillNoticeSteps(skill, amount, sourceId, targetField, source, target);
}

// Plays the skill's steps in table order. A step whose actor is missing is passed over and the
// next one still runs, so one absent actor does not silence the rest.
void CGameMode::PlaySkillNoticeSteps(int skill, int amount, uint32_t sourceId, uint32_t targetId,
                                     CGameActor* source, CGameActor* target) {
  size_t count = 0;
  const SkillNoticeStep* steps = FindSkillNoticeSteps(skill, count);
  if (count == 0) {
    // A row without steps of its own shows the skill's hit effect on its target (or its user).
    if (!HasSkillNoticeRow(skill) || skill == kNoSkillStep) return;
    CGameActor* on = target ? target : source;
    const int effect = g_session.GetSkillHitEffect(skill);
    if (on && effect > 0) on->LaunchEffect(effect, 0, 0, 0, 0);
    return;
  }
  const CLocalPlayer* player = m_world ? m_world->GetPlayer() : nullptr;
  for (size_t i = 0; i < count; ++i) {
    const SkillNoticeStep& step = steps[i];
    // A step names the side it plays on; the opposite side is kept for aiming.
    CGameActor* actor = step.who == SkillNoticeStep::kSource ? source : target;
    CGameActor* other = step.who == SkillNoticeStep::kSource ? target : source;
    switch (step.kind) {
      case SkillNoticeStep::kSound:
        PlayAt(step.sound, 0, step.soundY, 0);
        break;
      case SkillNoticeStep::kSoundAtTarget:
        // The position is taken relative to the player: a target at x 120 with the player at x 100
        // sounds from 20.
        if (target && player)
          PlayAt(step.sound, target->m_pos.x - player->m_pos.x, 0, target->m_pos.z - player->m_pos.z);
        break;
      case SkillNoticeStep::kViewOff:
        SendMsg(MM_VIEW_EFFECT_ENABLE, 0, 0, 0);
        break;
      case SkillNoticeStep::kPose:
        if (actor)
          actor->SetForceAnimation(step.id, step.first, step.last, step.id, step.last, 1, step.poseMs,
                                   step.loop);
        break;
      case SkillNoticeStep::kEmotion:
        if (actor) actor->SendMsg(nullptr, AM_EMOTION, step.id, 0, 0);
        break;
      case SkillNoticeStep::kActorMsg:
        if (actor) actor->SendMsg(nullptr, step.id, 0, 0, 0);
        break;
      case SkillNoticeStep::kRing:
        if (!actor) break;
        for (int k = 0; k < kRingEffects; ++k) {
          // Each effect falls at a random angle inside its own 36-degree slice: k = 0 gives 0 to
          // 35 and k = 9 gives 324 to 359. The ring is thus uneven but has no empty side.
          const int angle = plat::Rand() % 36 + 36 * k;
          const float offset[3] = {kRingRadius * GetSin(angle), 0, kRingRadius * GetCos(angle)};
          LaunchAimed(*actor, step.id, offset);
        }
        break;
      case SkillNoticeStep::kEffect:
      case SkillNoticeStep::kElementEffect: {
        if (!actor) break;
        // An element step names a base number: with amount 3 it launches step.id + 3. The presence
        // test and the removals below use this final number, not the base.
        const int id = step.kind == SkillNoticeStep::kElementEffect ? step.id + amount : step.id;
        if (step.flags & SkillNoticeStep::kUnlessPresent && actor->HasEffect(id)) break;
        // Sends the stop until no such effect is left, so it relies on the message removing one
        // each time. Removal comes before the launch, or the new effect would go too.
        if (step.flags & SkillNoticeStep::kRemoveAll)
          while (actor->HasEffect(id)) actor->SendMsg(nullptr, AM_EFFECT_STOP_ID, id, 0, 0);
        if (step.flags & SkillNoticeStep::kRemoveFirst) actor->SendMsg(nullptr, AM_EFFECT_STOP_ID, id, 0, 0);
        float vector[3] = {0, 0, 0};
        const float* aim = nullptr;
        // The first flag that applies decides the vector. Aiming at the other side falls through
        // to the later flags when that side is missing, and with none matching the effect is
        // launched without a vector.
        if ((step.flags & SkillNoticeStep::kAimAtOther) && other) {
          vector[0] = other->m_pos.x, vector[1] = other->m_pos.y, vector[2] = other->m_pos.z;
          aim = vector;
        } else if (step.flags & SkillNoticeStep::kAimAtOwn) {
          vector[0] = actor->m_pos.x, vector[1] = actor->m_pos.y, vector[2] = actor->m_pos.z;
          aim = vector;
        } else if (step.flags & SkillNoticeStep::kCarryOtherId) {
          // Here the vector's x carries an actor id, not a coordinate: the id of the side the
          // effect is not on.
          vector[0] = static_cast<float>(actor == source ? targetId : sourceId);
          aim = vector;
        } else if (step.flags & SkillNoticeStep::kCarryBothIds) {
          // With either id zero this leaves the step altogether, so nothing is launched.
          if (sourceId == 0 || targetId == 0) break;
          vector[0] = static_cast<float>(sourceId), vector[1] = static_cast<float>(targetId);
          aim = vector;
        } else if (step.flags & SkillNoticeStep::kVectorTwo) {
          vector[0] = 2.0f;
          aim = vector;
        }
        LaunchAimed(*actor, id, aim);
        break;
      }
    }
  }
}
