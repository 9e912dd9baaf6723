// Effect, orb, look and sound notices on actors: effects by kind or id with a floating number, circling
// orbs, cloud links, job, chat-prohibition and guild changes, sounds at actors and the capture result.
#include "app/ErrorMsg.h"
#include "app/Sound.h"
#include "effect/Effect.h"
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Pc.h"
#include "world/World.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// Turns server notices into effects, floating numbers, look changes and sounds on actors. The
// handlers read their fields first and test the reader once with Ok(), so a packet that is too
// short changes nothing. The actor is then looked up by id and given an effect, a message or a
// direct call. The three orb handlers share one reader and a few helpers, and differ in when they
// stop a running orb effect and when they leave it. Looping sounds are the state kept here between
// packets: one sound action adds to that list and another removes from it.
constexpr int kSoundRange = 250, kSoundFull = 40;
constexpr int kLinkEffect = 232, kWhiteEffect = 347, kOrbEffect = 228;
constexpr int kNumberStyle = 114;
constexpr int kLinkSlots = 5;
constexpr int kChatProhibitType = 4;
constexpr int UM_SLOTMACHINE_STOP = 80;
constexpr int kCaught = 7, kMissed = 3;

// The effect of a kind of the kind notice; -1 for none.
int EffectOfKind(uint32_t kind) {
  // The index is unsigned, so one comparison covers both ends. Kind 3 gives 154; kind 4 is a hole
  // in the table and gives -1, as does kind 10, the first past the end.
  static constexpr int kEffects[] = {371, 158, 155, 154, -1, 305, 306, 338, 337, 582};
  return kind < std::size(kEffects) ? kEffects[kind] : -1;
}

// The circling orbs an actor shows by its look.
int OrbEffectOf(const CGameActor& actor) {
  // The same id must serve to stop, find and launch the orbs, so callers work it out once and pass
  // it on. Job 4038 gives 504, job 24 gives 629, other jobs 228.
  const int job = actor.GetEffectiveJob();
  return job == 4038 ? 504 : job == 24 ? 629 : kOrbEffect;
}

// Either of the two bits is enough: option 0x42 counts as hidden, 0x40 alone does not.
bool IsHiddenActor(const CGameActor& actor) { return (actor.m_option & 0x06) != 0; }

// A hidden actor shows no orbs: its orb effect goes (once more) and true tells the caller to stop.
bool HideOrbs(CGameActor& actor, int orb) {
  if (!IsHiddenActor(actor)) return false;
  actor.SendMsg(nullptr, AM_EFFECT_STOP_ID, orb, 0, 0);
  return true;
}

// Launches an effect and gives it its launch offset; false when none was launched.
bool LaunchWithOffset(CGameActor& actor, int effect, float x, float y, float z) {
  CEffect* launched = actor.LaunchEffect(effect, 0, 0, 0, 0);
  if (!launched) return false;
  // The message carries a pointer to this array packed into an integer, and the array lives only
  // until the function returns.
  const float offset[3] = {x, y, z};
  launched->SendMsg(&actor, AM_SET_VECTOR, reinterpret_cast<intptr_t>(offset), 0, 0);
  return true;
}

// A sound name from the network names a file under the sound folder, never a way out of it.
bool IsPlainSoundName(const std::string& name) {
  // Separators inside the name are allowed, so a subfolder can be named. Two dots in a row are
  // refused wherever they stand, even in "a..b.wav", and so are a colon and a leading slash or
  // backslash.
  return !name.empty() && name.find("..") == std::string::npos && name.find(':') == std::string::npos &&
         name[0] != '\\' && name[0] != '/';
}

}  // namespace

void CGameMode::Zc_ActorEffectKind(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2), kind = in.U32(6);
  if (!in.Ok() || !m_world) return;
  CGameActor* actor = m_world->GetActorByAid(aid);
  const int effect = EffectOfKind(kind);
  if (actor && effect >= 0) actor->LaunchEffect(effect, 0, 0, 0, 0);
}

void CGameMode::Zc_ActorEffect(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int32_t effect = in.I32(6);
  if (!in.Ok()) return;
  // FindActor answers the own account id with the player object when there is one; the kind notice
  // above asks the world's id lookup alone.
  if (CGameActor* actor = FindActor(aid)) actor->LaunchEffect(effect, 0, 0, 0, 0);
}

void CGameMode::Zc_ActorEffectNumber(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int32_t effect = in.I32(6), number = in.I32(10);
  if (!in.Ok()) return;
  CGameActor* actor = FindActor(aid);
  if (!actor) return;
  // This 0 is never sent: the cases below set a colour, and the default case returns before the
  // number is shown.
  uint32_t color = 0;
  switch (effect) {
    case 331:
    case 332: {
      // The own HP or SP rise before the number shows.
      if (aid == g_session.m_accountId) {
        int32_t& value = effect == 331 ? g_session.m_hp : g_session.m_sp;
        const int32_t before = value;
        // The sum is made in 64 bits because two 32-bit values can overflow: 2000000000 +
        // 500000000 is past the 32-bit limit of 2147483647.
        value = CSession::HoldAmount(static_cast<int64_t>(value) + number);
        // The display is refreshed only when the stored value really changed, not when the result
        // equals the old one.
        if (value != before) g_session.RefreshBasicInfo();
      }
      color = effect == 331 ? 0xff00ff00u : 0xff0000ffu;
      break;
    }
    case 657:
      color = 0xff00ff00u;
      break;
    case 658:
      color = 0xff0000ffu;
      break;
    case 659:
      color = 0xffff0000u;
      break;
    case 660:
      color = 0xffff00ffu;
      break;
    case 661:
      color = 0xff000000u;
      break;
    case 662:
      color = 0xffffffffu;
      break;
    case 663:
      color = 0xffffff00u;
      break;
    case 664:
      color = 0xffff55b1u;
      break;
    default:
      // Effects outside the list are launched without a number, and the number in the packet is
      // ignored.
      actor->LaunchEffect(effect, 0, 0, 0, 0);
      return;
  }
  actor->SendMsg(nullptr, AM_NUMBER, number, static_cast<intptr_t>(color), kNumberStyle);
  actor->LaunchEffect(effect, 0, 0, 0, 0);
}

void CGameMode::Zc_ActorOrbCount(const uint8_t* packet, size_t length) {
  OrbNotice orbs;
  CGameActor* actor = ReadOrbNotice(packet, length, orbs);
  if (!actor) return;
  const int orb = OrbEffectOf(*actor);
  // Stopping first makes the new count replace the old one. It also comes before the test for id
  // 0, so such a notice only clears the orbs.
  actor->SendMsg(nullptr, AM_EFFECT_STOP_ID, orb, 0, 0);
  if (orbs.aid == 0 || HideOrbs(*actor, orb)) return;
  // The orb count travels as the x of the launch offset: 5 orbs give (5, 0, 0).
  LaunchWithOffset(*actor, orb, static_cast<float>(orbs.count), 0, 0);
}

void CGameMode::Zc_ActorOrbCountKeep(const uint8_t* packet, size_t length) {
  OrbNotice orbs;
  CGameActor* actor = ReadOrbNotice(packet, length, orbs);
  if (!actor) return;
  const int orb = OrbEffectOf(*actor);
  // The hidden test must come first, as it also removes the orbs; with HasEffect ahead of it, a
  // hidden actor would keep them. An actor already showing orbs keeps the running effect, whatever
  // the new count.
  if (HideOrbs(*actor, orb) || actor->HasEffect(orb) || orbs.aid == 0) return;
  LaunchWithOffset(*actor, orb, static_cast<float>(orbs.count), 0, 0);
}

void CGameMode::Zc_ActorOrbCountFlag(const uint8_t* packet, size_t length) {
  OrbNotice orbs;
  CGameActor* actor = ReadOrbNotice(packet, length, orbs);
  if (!actor) return;
  // This notice works with the fixed orb effect and not the one chosen by job, so for job 4038 it
  // stops and launches 228, not 504.
  actor->SendMsg(nullptr, AM_EFFECT_STOP_ID, kOrbEffect, 0, 0);
  if (orbs.aid == 0 || HideOrbs(*actor, kOrbEffect)) return;
  if (orbs.flag != 0 && actor->HasEffect(kOrbEffect)) return;
  LaunchWithOffset(*actor, kOrbEffect, static_cast<float>(orbs.count), 0, 0);
}

CGameActor* CGameMode::ReadOrbNotice(const uint8_t* packet, size_t length, OrbNotice& out) {
  PacketReader in(packet, length);
  out.aid = in.U32(2);
  out.count = static_cast<int16_t>(in.U16(6));
  // The flag is read only when its two bytes are there. Reading it from an 8-byte notice would go
  // past the end and spoil the Ok() test below, though id and count were complete.
  if (length >= 10) out.flag = in.U16(8);
  // With effects switched off the callers get null and return before their stop message, so orbs
  // already shown are not touched.
  if (!in.Ok() || !g_session.m_isEffectOn) return nullptr;
  return FindActor(out.aid);
}

void CGameMode::Zc_ActorLinks(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  uint32_t linked[kLinkSlots];
  // The ids lie at offsets 6, 10, 14, 18 and 22, so a complete packet has at least 26 bytes.
  for (int i = 0; i < kLinkSlots; ++i) linked[i] = in.U32(6 + 4 * static_cast<size_t>(i));
  if (!in.Ok() || !g_session.m_isEffectOn) return;
  CGameActor* actor = FindActor(aid);
  if (!actor) return;
  // One stop for each slot, to match the up to five link effects that the loop below can launch.
  for (int i = 0; i < kLinkSlots; ++i) actor->SendMsg(nullptr, AM_EFFECT_STOP_ID, kLinkEffect, 0, 0);
  // A slot of 0 is empty and skipped, so a packet with five zeros only removes the links.
  for (uint32_t other : linked) {
    // The link effect reads the two ends from its offset.
    if (other != 0)
      LaunchWithOffset(*actor, kLinkEffect, static_cast<float>(aid), static_cast<float>(other), 0);
  }
}

void CGameMode::Zc_ActorWhiteEffect(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  if (!in.Ok() || !g_session.m_isEffectOn) return;
  CGameActor* actor = FindActor(aid);
  if (actor && aid != 0) actor->LaunchEffect(kWhiteEffect, 0, 0, 0, 0);
}

void CGameMode::Zc_ActorChangeJob(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  // The job starts at offset 7; byte 6 is not read.
  const int32_t job = in.I32(7);
  if (!in.Ok() || !m_world) return;
  if (CGameActor* actor = m_world->GetActorByAid(aid)) actor->ChangeJob(job, 0);
}

void CGameMode::Zc_ActorValueChange(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const uint16_t type = in.U16(6);
  const int32_t value = in.I32(8);
  if (!in.Ok() || !m_world || type != kChatProhibitType) return;
  // Only player characters carry the chat-prohibition mark.
  if (auto* pc = dynamic_cast<CPc*>(m_world->GetActorByAid(aid))) pc->SetMannerValue(value);
}

void CGameMode::Zc_ActorGuildChange(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int32_t guildId = in.I32(6);
  const int version = static_cast<int16_t>(in.U16(10));
  if (!in.Ok() || !m_world) return;
  if (CGameActor* actor = m_world->GetActorByAid(aid)) actor->SetGuild(guildId, version);
}

void CGameMode::Zc_CaptureResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t result = in.U8(2);
  if (!in.Ok()) return;
  // Without an open window the result is dropped. Otherwise any nonzero result is passed on as 7
  // and zero as 3.
  if (UIWindow* slots = g_windowMgr.FindWindow(WID_SLOT_MACHINE))
    slots->SendMsg(nullptr, UM_SLOTMACHINE_STOP, 1, result != 0 ? kCaught : kMissed, 0, 0);
}

void CGameMode::Zc_Sound(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string name = in.Text(2, 24);
  const uint8_t action = in.U8(26);
  const uint32_t interval = in.U32(27), aid = in.U32(31);
  if (!in.Ok()) return;
  // The test stands before the switch, so it holds for playing, looping and stopping alike.
  if (!IsPlainSoundName(name)) {
    DebugTrace("sound notice dropped: \"%s\" is no plain sound name", name.c_str());
    return;
  }
  switch (action) {
    case 0: {
      // Only action 0 places the sound: it passes the player's position minus the actor's in x and
      // z. If either is missing, the offset is zero.
      const CGameActor* actor = m_world ? m_world->GetActorByAid(aid) : nullptr;
      const CLocalPlayer* player = m_world ? m_world->GetPlayer() : nullptr;
      if (actor && player)
        PlayWave(name.c_str(), player->m_pos.x - actor->m_pos.x, 0, player->m_pos.z - actor->m_pos.z,
                 kSoundRange, kSoundFull, 1.0f);
      else
        PlayWave(name.c_str(), 0, 0, 0, kSoundRange, kSoundFull, 1.0f);
      break;
    }
    case 1: {
      // The server's interval is forced into the allowed range, so an interval of 0 becomes the
      // shortest period.
      const uint32_t period = std::clamp(interval, kMinLoopingIntervalMs, kMaxLoopingIntervalMs);
      // The first repeat is due one full period from now, because the sound is also played at once
      // below.
      AddLoopingSound({name, aid, period, plat::TimeMs() + period});
      PlayWave(name.c_str(), 0, 0, 0, kSoundRange, kSoundFull, 1.0f);
      break;
    }
    case 2: {
      // Stopping goes by name alone: the first entry with that name is removed, whichever actor id
      // it was added with.
      auto it = std::find_if(m_loopingSounds.begin(), m_loopingSounds.end(),
                             [&](const LoopingSound& s) { return s.name == name; });
      if (it != m_loopingSounds.end()) m_loopingSounds.erase(it);
      break;
    }
    default:
      break;
  }
}
