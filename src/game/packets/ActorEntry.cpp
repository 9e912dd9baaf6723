// The actor entry packets: stand, spawn, faded and move entries in their four layouts, and the effects of
// an actor's permanent states.
#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "effect/Effect.h"
#include "game/GameMode.h"
#include "net/PacketLength.h"
#include "net/PacketReader.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/Pc.h"
#include "world/World.h"

#include <cstring>
#include <iterator>
#include <utility>

namespace {

// Where each field of one entry layout lies; -1 when the layout has none.
// Widths follow the protocol: `wide` fields are 32-bit, the rest 16-bit.
struct EntryLayout {
  uint16_t id;
  bool move;
  int objectType, aid, speed, body, health, option;
  bool optionWide;
  int job, head, weapon;
  bool weaponWide;
  int acc1, time, shield, acc2, acc3, hairColor, clothesColor, headDir, guild, emblem, manner, flags;
  bool flagsWide;
  int action, sex, pos, xSize, ySize, stand, level, font;
  int generation;  // 1 to 4: the layout's place in its family
  int existingMsg, newMsg, style;
};

// One layout per row, in the field order of EntryLayout.
// clang-format off
constexpr EntryLayout kEntries[] = {
    {0x0078, false, 2, 3, 7, 9, 11, 13, false, 15, 17, 19, false, 21, -1, 23, 25, 27, 29, 31, 33, 35, 39, 41, 43, false, 45, 46, 47, 50, 51, 52, 53, -1, 1, AM_STANDENTRY, AM_NEWENTRY, 0},
    {0x0079, false, -1, 2, 6, 8, 10, 12, false, 14, 16, 18, false, 20, -1, 22, 24, 26, 28, 30, 32, 34, 38, 40, 42, false, 44, 45, 46, 49, 50, -1, 51, -1, 1, AM_STANDENTRY, AM_NEWENTRY, 2},
    {0x007c, false, 2, 3, 7, 9, 11, 13, false, 21, 15, 17, false, 19, -1, 23, 25, 27, 29, 31, 33, -1, -1, -1, -1, false, 35, 36, 37, 40, 41, -1, -1, -1, 1, AM_STANDENTRY, AM_NEWENTRY, 1},
    {0x01d8, false, -1, 2, 6, 8, 10, 12, false, 14, 16, 18, true, 22, -1, -1, 24, 26, 28, 30, 32, 34, 38, 40, 42, false, 44, 45, 46, 49, 50, 51, 52, -1, 2, AM_STANDENTRY2, AM_NEWENTRY2, 0},
    {0x01d9, false, -1, 2, 6, 8, 10, 12, false, 14, 16, 18, true, 22, -1, -1, 24, 26, 28, 30, 32, 34, 38, 40, 42, false, 44, 45, 46, 49, 50, -1, 51, -1, 2, AM_STANDENTRY2, AM_NEWENTRY2, 2},
    {0x022a, false, -1, 2, 6, 8, 10, 12, true, 16, 18, 20, true, 24, -1, -1, 26, 28, 30, 32, 34, 36, 40, 42, 44, true, 48, 49, 50, 53, 54, 55, 56, -1, 3, AM_STANDENTRY2, AM_NEWENTRY2, 0},
    {0x022b, false, -1, 2, 6, 8, 10, 12, true, 16, 18, 20, true, 24, -1, -1, 26, 28, 30, 32, 34, 36, 40, 42, 44, true, 48, 49, 50, 53, 54, -1, 55, -1, 3, AM_STANDENTRY2, AM_NEWENTRY2, 2},
    {0x02ee, false, -1, 2, 6, 8, 10, 12, true, 16, 18, 20, true, 24, -1, -1, 26, 28, 30, 32, 34, 36, 40, 42, 44, true, 48, 49, 50, 53, 54, 55, 56, 58, 4, AM_STANDENTRY2, AM_NEWENTRY2, 0},
    {0x02ed, false, -1, 2, 6, 8, 10, 12, true, 16, 18, 20, true, 24, -1, -1, 26, 28, 30, 32, 34, 36, 40, 42, 44, true, 48, 49, 50, 53, 54, -1, 55, 57, 4, AM_STANDENTRY2, AM_NEWENTRY2, 2},
    {0x007b, true, -1, 2, 6, 8, 10, 12, false, 14, 16, 18, false, 20, 22, 26, 28, 30, 32, 34, 36, 38, 42, 44, 46, false, 48, 49, 50, -1, -1, -1, 58, -1, 1, AM_MOVEENTRY, AM_MOVEENTRY_SUBCELL, 0},
    {0x01da, true, -1, 2, 6, 8, 10, 12, false, 14, 16, 18, true, 22, 24, -1, 28, 30, 32, 34, 36, 38, 42, 44, 46, false, 48, 49, 50, -1, -1, -1, 58, -1, 2, AM_MOVEENTRY2, AM_MOVEENTRY_SUBCELL2, 0},
    {0x022c, true, 2, 3, 7, 9, 11, 13, true, 17, 19, 21, true, 25, 27, -1, 31, 33, 35, 37, 39, 41, 45, 47, 49, true, 53, 54, 55, -1, -1, -1, 63, -1, 3, AM_MOVEENTRY2, AM_MOVEENTRY_SUBCELL2, 0},
    {0x02ec, true, 2, 3, 7, 9, 11, 13, true, 17, 19, 21, true, 25, 27, -1, 31, 33, 35, 37, 39, 41, 45, 47, 49, true, 53, 54, 55, -1, -1, -1, 63, 65, 4, AM_MOVEENTRY2, AM_MOVEENTRY_SUBCELL2, 0},
};
// clang-format on

constexpr uint16_t kFadedEntry = 0x007c;
// The head value of a pet.
constexpr int32_t kPetHead = 100;
// The effect a newly spawned player character shows, and the option bit of a hidden one.
constexpr int kSpawnEffect = 344;
constexpr int32_t kHiddenOption = 0x40;

const EntryLayout* FindEntryLayout(uint16_t id) {
  for (const EntryLayout& layout : kEntries)
    if (layout.id == id) return &layout;
  return nullptr;
}

// A field read by the layout's width; absent fields read as 0.
int32_t Field(PacketReader& in, int offset, bool wide = false) {
  if (offset < 0) return 0;
  return wide ? in.I32(static_cast<size_t>(offset))
              : static_cast<int16_t>(in.U16(static_cast<size_t>(offset)));
}
int32_t Byte(PacketReader& in, int offset) { return offset < 0 ? 0 : in.U8(static_cast<size_t>(offset)); }

// The fields of one entry packet, read once by its layout.
struct EntryFields {
  int objectType = -1;
  uint32_t aid = 0;
  int32_t speed = 0, body = 0, health = 0, option = 0, job = 0, head = 0, weapon = 0, acc1 = 0;
  uint32_t time = 0;
  int32_t shield = 0, acc2 = 0, acc3 = 0, hairColor = 0, clothesColor = 0, headDir = 0, guild = 0;
  int32_t emblem = 0, manner = 0, flags = 0, action = 0, sex = 0, xSize = 0, ySize = 0, stand = 0;
  int32_t level = 0, font = 0;
  uint8_t pos[6] = {};
};

bool ReadEntry(const EntryLayout& l, const uint8_t* packet, size_t length, EntryFields& f) {
  PacketReader in(packet, length);
  f.objectType = l.objectType >= 0 ? in.U8(static_cast<size_t>(l.objectType)) : -1;
  f.aid = in.U32(static_cast<size_t>(l.aid));
  f.speed = Field(in, l.speed);
  f.body = Field(in, l.body);
  f.health = Field(in, l.health);
  f.option = Field(in, l.option, l.optionWide);
  f.job = Field(in, l.job);
  f.head = Field(in, l.head);
  f.weapon = Field(in, l.weapon, l.weaponWide);
  f.acc1 = Field(in, l.acc1);
  f.time = l.time >= 0 ? in.U32(static_cast<size_t>(l.time)) : 0;
  f.shield = Field(in, l.shield);
  f.acc2 = Field(in, l.acc2);
  f.acc3 = Field(in, l.acc3);
  f.hairColor = Field(in, l.hairColor);
  f.clothesColor = Field(in, l.clothesColor);
  f.headDir = Field(in, l.headDir);
  f.guild = l.guild >= 0 ? in.I32(static_cast<size_t>(l.guild)) : 0;
  f.emblem = Field(in, l.emblem);
  f.manner = Field(in, l.manner);
  f.flags = Field(in, l.flags, l.flagsWide);
  f.action = Byte(in, l.action);
  f.sex = Byte(in, l.sex) & 1;
  in.Bytes(static_cast<size_t>(l.pos), f.pos, l.move ? 6 : 3);
  f.xSize = Byte(in, l.xSize);
  f.ySize = Byte(in, l.ySize);
  f.stand = Byte(in, l.stand);
  f.level = Field(in, l.level);
  f.font = Field(in, l.font);
  return in.Ok();
}

// The entry record of the fields, with the start and destination cells (the same for a stand entry).
void FillRecord(const EntryLayout& l, const EntryFields& f, int32_t (&record)[28], int* x, int* y, int* x1,
                int* y1) {
  const int32_t aid = static_cast<int32_t>(f.aid);
  const int32_t tail[] = {f.hairColor, f.clothesColor, f.headDir, f.guild, f.emblem, f.manner, f.flags};
  if (l.move) {
    int sx, sy;
    DecodeMoveData(f.pos, x, y, x1, y1, &sx, &sy);
    const int32_t time = static_cast<int32_t>(f.time);
    // clang-format off
    const int32_t r[] = {aid, f.job, f.sex, time, *x, *y, sx, sy, *x1, *y1, f.speed, f.head, f.weapon, f.acc1,
                         f.body, f.health, f.option, f.action, f.shield, f.acc2, f.acc3};
    // clang-format on
    std::memcpy(record, r, sizeof r);
    std::memcpy(record + std::size(r), tail, sizeof tail);
    return;
  }
  int dir;
  DecodePosDir(f.pos, x, y, &dir);
  *x1 = *x, *y1 = *y;
  // clang-format off
  const int32_t r[] = {aid, f.job, f.sex, *x, *y, dir, f.speed, f.xSize, f.ySize, f.head, f.weapon, f.acc1,
                       f.stand, f.body, f.health, f.option, f.action, f.shield, f.acc2, f.acc3};
  // clang-format on
  std::memcpy(record, r, sizeof r);
  std::memcpy(record + std::size(r), tail, sizeof tail);
}

}  // namespace

void CGameMode::Zc_ActorStandEntry(const uint8_t* packet, size_t length) { ActorEntry(packet, length); }
void CGameMode::Zc_ActorSpawnEntry(const uint8_t* packet, size_t length) { ActorEntry(packet, length); }
void CGameMode::Zc_ActorEntryFaded(const uint8_t* packet, size_t length) { ActorEntry(packet, length); }
void CGameMode::Zc_ActorMoveEntry(const uint8_t* packet, size_t length) { ActorEntry(packet, length); }
void CGameMode::Zc_ActorStandEntry2(const uint8_t* packet, size_t length) { ActorEntry(packet, length); }
void CGameMode::Zc_ActorSpawnEntry2(const uint8_t* packet, size_t length) { ActorEntry(packet, length); }
void CGameMode::Zc_ActorMoveEntry2(const uint8_t* packet, size_t length) { ActorEntry(packet, length); }
void CGameMode::Zc_ActorStandEntry3(const uint8_t* packet, size_t length) { ActorEntry(packet, length); }
void CGameMode::Zc_ActorSpawnEntry3(const uint8_t* packet, size_t length) { ActorEntry(packet, length); }
void CGameMode::Zc_ActorMoveEntry3(const uint8_t* packet, size_t length) { ActorEntry(packet, length); }
void CGameMode::Zc_ActorStandEntry4(const uint8_t* packet, size_t length) { ActorEntry(packet, length); }
void CGameMode::Zc_ActorSpawnEntry4(const uint8_t* packet, size_t length) { ActorEntry(packet, length); }
void CGameMode::Zc_ActorMoveEntry4(const uint8_t* packet, size_t length) { ActorEntry(packet, length); }

void CGameMode::ActorEntry(const uint8_t* packet, size_t length) {
  const EntryLayout* layout = FindEntryLayout(GetPacketId(packet));
  EntryFields f;
  if (!layout || !m_world || !ReadEntry(*layout, packet, length, f)) return;
  const EntryLayout& l = *layout;

  if (l.move) g_session.AdjustServerTime(f.time);
  // The record the actor message carries (ActorEntryInfo or ActorMoveEntryInfo).
  int32_t record[28] = {};
  int x = 0, y = 0, x1 = 0, y1 = 0;
  FillRecord(l, f, record, &x, &y, &x1, &y1);
  // What no server of this protocol sends is dropped before it reaches an actor: a negative walk speed, a
  // cell off the map, or the id that stands for no actor (an actor of that id could never be found again,
  // nor leave: every such entry would add one more for the rest of the stay).
  if (f.speed < 0 || f.aid == CGameActor::kNoAid || !IsCellOnMap(x, y) || !IsCellOnMap(x1, y1)) {
    DebugTrace("actor entry 0x%04x of %u dropped: speed %d, cell %d,%d to %d,%d", l.id, f.aid, f.speed, x, y,
               x1, y1);
    return;
  }

  const bool faded = l.id == kFadedEntry;
  const bool spawn = l.style == 2;
  const bool pet = !faded && f.head == kPetHead;
  const int32_t monsterGuild =
      static_cast<int32_t>((static_cast<uint32_t>(f.acc2) << 16) | static_cast<uint32_t>(f.acc3));
  auto dressPet = [&](CGameActor& actor) {
    if (!pet) return;
    if (g_session.m_petId != 0 && f.aid == static_cast<uint32_t>(g_session.m_petId))
      g_session.m_petAccessory = f.acc1;
    if (f.acc1 != 0)
      if (const char* act = CSession::GetPetAccessoryActName(f.acc1)) actor.SetAct(act);
  };
  auto layoutFields = [&](CGameActor& actor) {
    if (l.generation == 4) actor.m_balloonStyle = static_cast<int16_t>(f.font);
  };
  const int effectiveJob = CGameActor::ApplyMountBits(f.job, f.option);
  // Monsters of the first layouts carry a guild in their accessory fields.
  auto monsterGuildStep = [&](CGameActor& actor, bool onlyWithoutGuild) {
    if (l.generation != 1 || effectiveJob <= 45 || effectiveJob >= 4000 || monsterGuild == 0) return;
    if (onlyWithoutGuild && actor.GetGuildId() != 0) return;
    actor.SetGuild(monsterGuild, f.shield);
  };
  auto guildBalloon = [&](CGameActor& actor) {
    const int job = actor.GetEffectiveJob();
    if (faded || pet || !GetMapTypeFlags().flag[1] || actor.m_emblemBalloon) return;
    if (!CSession::IsPlayerJob(job) && !CSession::IsJobIn1285To1287(job)) return;
    AttachActorBalloon(f.aid, static_cast<uint32_t>(f.option), &actor.m_emblemBalloon, f.guild, f.emblem);
  };
  // A member of the party or the guild with a minimap mark: its later walks carry the mark along.
  const bool marked =
      l.generation >= 2 && (m_memberMarks.count(f.aid) != 0 || m_memberMarks2.count(f.aid) != 0);
  const intptr_t value1 = reinterpret_cast<intptr_t>(record);

  if (CGameActor* actor = m_world->GetActorByAid(f.aid)) {
    layoutFields(*actor);
    monsterGuildStep(*actor, !l.move);
    dressPet(*actor);
    actor->SendMsg(nullptr, l.existingMsg, value1, 0, 0);
    guildBalloon(*actor);
    // A walking member's mark follows it to its destination.
    if (l.move && marked) MoveMemberMarks(f.aid, x1, y1);
  } else {
    if (!m_world->HasRoomForActor() && !MakeRoomForActor(f.aid, f.guild, x, y)) {
      DebugTrace("actor entry 0x%04x of %u dropped: the world holds its most actors", l.id, f.aid);
      return;
    }
    const bool creature =
        (f.job >= 45 && f.job < 4000) || f.objectType == 9 || CSession::IsCompanionJob(f.job);
    if (creature) {
      if (g_session.m_homunId != 0 && f.aid == static_cast<uint32_t>(g_session.m_homunId))
        g_session.m_homunActive = 1;
      if (g_session.m_mercId != 0 && f.aid == static_cast<uint32_t>(g_session.m_mercId))
        g_session.m_hasMercenary = 1;
    }
    if (creature || faded) record[2] = 0;
    CGameActor* made = creature || faded ? CreateActor(f.job) : new CPc;
    if (!made) return;
    dressPet(*made);
    if (f.objectType == 9) made->m_objectType = 9;
    layoutFields(*made);
    m_world->AddActor(made);
    made->SendMsg(nullptr, l.newMsg, value1, l.style, 0);
    // An actor that ignores the layout's entry (the later layouts place player characters only) takes no id
    // and no cell: kept, it could never be found again nor leave, and every such entry would add one more.
    if (made->m_aid != f.aid) {
      m_world->DeleteObject(made);
      return;
    }
    m_world->IndexActor(made);
    monsterGuildStep(*made, l.move);
    if (spawn && made->m_isPc && !IsAdminId(f.aid) && !(f.option & kHiddenOption))
      made->LaunchEffect(kSpawnEffect, 0, 0, 0, 0);
    guildBalloon(*made);
    if (marked) made->m_hasMemberMark = 1;
  }
  if (!faded) ApplyActorStateBits(f.aid, f.option, f.level, static_cast<uint32_t>(f.flags));
}

void CGameMode::SyncMemberMarkFlag(uint32_t aid) {
  if (CGameActor* actor = m_world ? m_world->GetActorByAid(aid) : nullptr)
    actor->m_hasMemberMark = m_memberMarks.count(aid) != 0 || m_memberMarks2.count(aid) != 0 ? 1 : 0;
}

void CGameMode::MoveMemberMarks(uint32_t aid, int x, int y) {
  for (auto* marks : {&m_memberMarks, &m_memberMarks2}) {
    auto it = marks->find(aid);
    if (it != marks->end()) it->second.x = x, it->second.y = y;
  }
}

void CGameMode::ApplyActorStateBits(uint32_t aid, int32_t optionBits, int level, uint32_t flags) {
  CGameActor* actor = m_world ? m_world->GetActorByAid(aid) : nullptr;
  if (!actor) return;
  const int job = actor->GetEffectiveJob();
  const bool newJob = CSession::IsNewJob(job);
  if (((newJob && level == 150) || (!newJob && level == 99)) && !(optionBits & 0x40))
    actor->SendMsg(nullptr, AM_AURA, 0, 0, 0);
  const bool hidden = (actor->m_option & 0x06) != 0;
  auto launchOnce = [actor](int id) {
    return actor->HasEffect(id) ? nullptr : actor->LaunchEffect(id, 0, 0, 0, 0);
  };
  auto darken = [actor, job](bool forcedPose) {
    if (forcedPose && (job == 15 || job == 4016 || job == 4038))
      actor->SetForceAnimation(96, 4, 4, 96, 4, 1, 99999999, 0);
    actor->m_isForcedColor = 1;
    actor->SetArgb(-1, 64, 64, 64);
  };
  if (CGameActor::IsPcJob(job)) {
    if (hidden) {
      for (int id : {203, 254, 418, 586}) actor->SendMsg(nullptr, AM_EFFECT_STOP_ID, id, 0, 0);
      return;
    }
    // Only the first of the chain's flags counts; an actor that shows its effect gets nothing of the chain.
    static constexpr std::pair<uint32_t, int> kChain[] = {{0x1, 130}, {0x2, 128}, {0x4, 169}, {0x4000, -1}};
    for (const auto& [bit, preset] : kChain) {
      if (!(flags & bit)) continue;
      if (CEffect* effect = launchOnce(preset < 0 ? 617 : 166))
        if (preset >= 0) effect->SendMsg(actor, AM_EFFECT_PRESET, 0xffff, preset, 0);
      break;
    }
    static constexpr std::pair<uint32_t, int> kFlags[] = {
        {0x8, 203},  {0x10, 254},  {0x2000, 419}, {0x8000, 424}, {0x20000, 586}, {0x10000, 655},
        {0x40, 474}, {0x100, 382}, {0x80, 368},   {0x200, 394},  {0x400, 396},   {0x800, 375}};
    for (const auto& [bit, id] : kFlags)
      if (flags & bit) launchOnce(id);
    if ((flags & 0x1000) && launchOnce(418)) actor->LaunchEffect(544, 0, 0, 0, 0);
    if (flags & 0x20) darken(true);
    return;
  }
  if (hidden) {
    for (int id : {203, 254, 418}) actor->SendMsg(nullptr, AM_EFFECT_STOP_ID, id, 0, 0);
    return;
  }
  if (flags & 0x20) darken(false);
  // Set: shown once; clear: removed, some with a closing effect.
  struct Toggle {
    uint32_t bit;
    int id, closing;
  };
  static constexpr Toggle kToggles[] = {
      {0x2, 420, 540}, {0x4, 427, -1}, {0x10, 254, -1}, {0x10000, 655, 656}, {0x8000, 667, -1}};
  for (const Toggle& t : kToggles) {
    if (flags & t.bit) {
      launchOnce(t.id);
      continue;
    }
    // Every copy goes, each with its closing effect; one that would not go ends the loop.
    while (actor->RemoveOneEffect(t.id))
      if (t.closing >= 0) actor->LaunchEffect(t.closing, 0, 0, 0, 0);
  }
}
