// The zone packets that make actors appear, walk, fight, change their look and leave.
#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "effect/Effect.h"
#include "game/GameMode.h"
#include "net/PacketLength.h"
#include "net/PacketReader.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"
#include "world/Cells.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/SkillUnit.h"
#include "world/World.h"

#include <cstring>
#include <utility>

namespace {

// Where each field of one entry layout lies; -1 when the layout has none.
// Widths follow the protocol: `wide` fields are 32-bit, the rest 16-bit.
struct EntryLayout {
  // The packet id that FindEntryLayout compares; it has to be unique, since the first matching row
  // wins.
  uint16_t id;
  // Chooses between a six-byte packed walk and a three-byte cell with direction, and with it the
  // form of the record built from the packet.
  bool move;
  // Offsets count from the start of the packet. Layout 0x0078 has an object type at 2 and so its
  // id at 3; 0x0079 has no object type and its id at 2. The id and the position are read without a
  // test for -1, so a row must always give them.
  int objectType, aid, speed, body, health, option;
  // A wide option moves the fields behind it by two bytes: the job is at 14 in 0x01d8 but at 16 in
  // 0x022a.
  bool optionWide;
  int job, head, weapon;
  // Rows with a wide weapon have no separate shield field, which therefore reads as 0.
  bool weaponWide;
  // Only the move rows have a time. The guild is read as 32 bits without a width flag of its own,
  // so the emblem follows four bytes later, as with 35 and 39 in 0x0078.
  int acc1, time, shield, acc2, acc3, hairColor, clothesColor, headDir, guild, emblem, manner, flags;
  bool flagsWide;
  // Action, sex, the two sizes and stand are single bytes; the level is a 16-bit field.
  int action, sex, pos, xSize, ySize, stand, level;
  // The first message goes to an actor the world already has, the second to one just made. The
  // style travels with the second message, and style 2 marks a spawn, which can launch the spawn
  // effect.
  int existingMsg, newMsg, style;
};

// One layout per row, in the field order of EntryLayout.
// clang-format off
constexpr EntryLayout kEntries[] = {
    {0x0078, false, 2, 3, 7, 9, 11, 13, false, 15, 17, 19, false, 21, -1, 23, 25, 27, 29, 31, 33, 35, 39, 41, 43, false, 45, 46, 47, 50, 51, 52, 53, AM_STANDENTRY, AM_NEWENTRY, 0},
    {0x0079, false, -1, 2, 6, 8, 10, 12, false, 14, 16, 18, false, 20, -1, 22, 24, 26, 28, 30, 32, 34, 38, 40, 42, false, 44, 45, 46, 49, 50, -1, 51, AM_STANDENTRY, AM_NEWENTRY, 2},
    {0x007c, false, 2, 3, 7, 9, 11, 13, false, 21, 15, 17, false, 19, -1, 23, 25, 27, 29, 31, 33, -1, -1, -1, -1, false, 35, 36, 37, 40, 41, -1, -1, AM_STANDENTRY, AM_NEWENTRY, 1},
    {0x01d8, false, -1, 2, 6, 8, 10, 12, false, 14, 16, 18, true, 22, -1, -1, 24, 26, 28, 30, 32, 34, 38, 40, 42, false, 44, 45, 46, 49, 50, 51, 52, AM_STANDENTRY2, AM_NEWENTRY2, 0},
    {0x01d9, false, -1, 2, 6, 8, 10, 12, false, 14, 16, 18, true, 22, -1, -1, 24, 26, 28, 30, 32, 34, 38, 40, 42, false, 44, 45, 46, 49, 50, -1, 51, AM_STANDENTRY2, AM_NEWENTRY2, 2},
    {0x022a, false, -1, 2, 6, 8, 10, 12, true, 16, 18, 20, true, 24, -1, -1, 26, 28, 30, 32, 34, 36, 40, 42, 44, true, 48, 49, 50, 53, 54, 55, 56, AM_STANDENTRY2, AM_NEWENTRY2, 0},
    {0x022b, false, -1, 2, 6, 8, 10, 12, true, 16, 18, 20, true, 24, -1, -1, 26, 28, 30, 32, 34, 36, 40, 42, 44, true, 48, 49, 50, 53, 54, -1, 55, AM_STANDENTRY2, AM_NEWENTRY2, 2},
    {0x02ee, false, -1, 2, 6, 8, 10, 12, true, 16, 18, 20, true, 24, -1, -1, 26, 28, 30, 32, 34, 36, 40, 42, 44, true, 48, 49, 50, 53, 54, 55, 56, AM_STANDENTRY2, AM_NEWENTRY2, 0},
    {0x02ed, false, -1, 2, 6, 8, 10, 12, true, 16, 18, 20, true, 24, -1, -1, 26, 28, 30, 32, 34, 36, 40, 42, 44, true, 48, 49, 50, 53, 54, -1, 55, AM_STANDENTRY2, AM_NEWENTRY2, 2},
    {0x007b, true, -1, 2, 6, 8, 10, 12, false, 14, 16, 18, false, 20, 22, 26, 28, 30, 32, 34, 36, 38, 42, 44, 46, false, 48, 49, 50, -1, -1, -1, 58, AM_MOVEENTRY, AM_MOVEENTRY_SUBCELL, 0},
    {0x01da, true, -1, 2, 6, 8, 10, 12, false, 14, 16, 18, true, 22, 24, -1, 28, 30, 32, 34, 36, 38, 42, 44, 46, false, 48, 49, 50, -1, -1, -1, 58, AM_MOVEENTRY2, AM_MOVEENTRY_SUBCELL2, 0},
    {0x022c, true, 2, 3, 7, 9, 11, 13, true, 17, 19, 21, true, 25, 27, -1, 31, 33, 35, 37, 39, 41, 45, 47, 49, true, 53, 54, 55, -1, -1, -1, 63, AM_MOVEENTRY2, AM_MOVEENTRY_SUBCELL2, 0},
    {0x02ec, true, 2, 3, 7, 9, 11, 13, true, 17, 19, 21, true, 25, 27, -1, 31, 33, 35, 37, 39, 41, 45, 47, 49, true, 53, 54, 55, -1, -1, -1, 63, AM_MOVEENTRY2, AM_MOVEENTRY_SUBCELL2, 0},
};
// clang-format on

const EntryLayout* FindEntryLayout(uint16_t id) {
  for (const EntryLayout& layout : kEntries)
    if (layout.id == id) return &layout;
  // Null also tells DispatchActorPacket that the id is no entry packet and belongs to its switch.
  return nullptr;
}

// A field read by the layout's width; absent fields read as 0.
int32_t Field(PacketReader& in, int offset, bool wide = false) {
  // Returning before the read matters: -1 cast to size_t would become a huge offset.
  if (offset < 0) return 0;
  // Narrow fields keep their sign, so 0xFFFF reads as -1. The test for a negative speed depends on
  // this.
  return wide ? in.I32(static_cast<size_t>(offset))
              : static_cast<int16_t>(in.U16(static_cast<size_t>(offset)));
}

// Unpacks four 10-bit coordinates, each 0 to 1023, from five bytes, and two 4-bit values from the
// sixth. The bytes 19 03 21 9C 34 88 in hex give the start 100,50, the destination 103,52 and 8
// and 8 for the last two: x0 is 25 * 4 + 0, and y0 is 3 * 16 + 2.
void DecodeMove(const uint8_t* b, int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, int32_t* sx,
                int32_t* sy) {
  *x0 = (b[0] << 2) | (b[1] >> 6);
  *y0 = ((b[1] & 0x3f) << 4) | (b[2] >> 4);
  *x1 = ((b[2] & 0x0f) << 6) | (b[3] >> 2);
  *y1 = ((b[3] & 0x03) << 8) | b[4];
  *sx = b[5] >> 4;
  *sy = b[5] & 0x0f;
}

// Cells the server names must lie on the map; an actor off it is dropped.
bool OnMap(const CWorld* world, int x, int y) {
  const C3dAttr* attr = world ? world->GetAttr() : nullptr;
  // Without a world or its map attributes there is nothing to test against, and the cell is
  // accepted.
  return !attr || CellGrid::Of(attr).IsValid(x, y);
}

}  // namespace

// Shows the lasting effects that go with an actor's option, level and flags. Player jobs and other
// actors take separate branches with their own tables, and a hidden actor leaves either branch
// before its flags are looked at. It can run again for an actor already in the world, so effects
// are launched only when not yet shown.
void CGameMode::ApplyActorStateBits(uint32_t aid, int32_t optionBits, int level, uint32_t flags) {
  CGameActor* actor = m_world ? m_world->GetActorByAid(aid) : nullptr;
  if (!actor) return;
  const int job = actor->GetEffectiveJob();
  // Jobs 4054 to 4095 get the aura at level 150, other jobs at level 99. The match is exact, so
  // level 100 gives none.
  const bool newJob = job >= 4054 && job <= 4095;
  if (((newJob && level == 150) || (!newJob && level == 99)) && !(optionBits & 0x40))
    actor->SendMsg(nullptr, AM_AURA, 0, 0, 0);
  // This reads the option stored on the actor, while the aura test above uses the one passed in.
  const bool hidden = (actor->m_option & 0x06) != 0;
  // Null means either that the effect was already there or that none was launched. Callers take a
  // non-null result as newly launched and only then do their follow-up step.
  auto launchOnce = [actor](int id) {
    return actor->HasEffect(id) ? nullptr : actor->LaunchEffect(id, 0, 0, 0, 0);
  };
  auto darken = [actor, job](bool forcedPose) {
    // Only three jobs are also put in a fixed pose, and only from the player branch; the other
    // branch just changes the colour.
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
    // Only the first of the chain's flags counts.
    static constexpr std::pair<uint32_t, int> kChain[] = {{0x1, 130}, {0x2, 128}, {0x4, 169}, {0x4000, -1}};
    // The order of the table is the priority: flags 0x3 match bit 0x1, give preset 130 and never
    // reach 0x2.
    for (const auto& [bit, preset] : kChain) {
      if (!(flags & bit)) continue;
      // The first three bits share effect 166 and differ only in the preset sent to it; 0x4000 has
      // its own effect, 617, and no preset. If the effect is already shown, no preset is sent and
      // it stays as it is.
      if (CEffect* effect = launchOnce(preset < 0 ? 617 : 166))
        if (preset >= 0) effect->SendMsg(actor, AM_EFFECT_PRESET, 0xffff, preset, 0);
      break;
    }
    static constexpr std::pair<uint32_t, int> kFlags[] = {
        {0x8, 203},  {0x10, 254},  {0x2000, 419}, {0x8000, 424}, {0x20000, 586}, {0x10000, 655},
        {0x40, 474}, {0x100, 382}, {0x80, 368},   {0x200, 394},  {0x400, 396},   {0x800, 375}};
    // These bits are independent of each other: flags 0x18 launch both 203 and 254. A clear bit
    // removes nothing here, unlike in the toggle table for other actors.
    for (const auto& [bit, id] : kFlags)
      if (flags & bit) launchOnce(id);
    // Effect 544 accompanies only a fresh launch of 418, so a repeated entry for the same actor
    // does not play it again.
    if ((flags & 0x1000) && launchOnce(418)) actor->LaunchEffect(544, 0, 0, 0, 0);
    if (flags & 0x20) darken(true);
    return;
  }
  if (hidden) {
    // The list is shorter than the one for player jobs: effect 586 is launched only in that
    // branch.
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
    while (actor->HasEffect(t.id)) {
      const size_t before = actor->m_effectList.size();
      actor->SendMsg(nullptr, AM_EFFECT_STOP_ID, t.id, 0, 0);
      if (t.closing >= 0) actor->LaunchEffect(t.closing, 0, 0, 0, 0);
      // Ends the loop when the list got no shorter, because HasEffect could otherwise stay true
      // for ever.
      if (actor->m_effectList.size() >= before) break;
    }
  }
}

CGameActor* CGameMode::FindActor(uint32_t aid) const {
  if (!m_world) return nullptr;
  // The own account id leads to the player object. While there is none, the ordinary lookup below
  // still gets its chance.
  if (aid == g_session.m_accountId && m_world->GetPlayer()) return m_world->GetPlayer();
  return m_world->GetActorByAid(aid);
}

// Handles the stand, spawn, faded and walk entries in one pass: the layout row says where the
// fields lie, the fields go into one flat record, and that record goes by message to the known
// actor or to one made here.
void CGameMode::OnActorEntry(const uint8_t* packet, size_t length) {
  const EntryLayout* l = FindEntryLayout(GetPacketId(packet));
  if (!l || !m_world) return;
  PacketReader in(packet, length);
  const int objectType = l->objectType >= 0 ? in.U8(static_cast<size_t>(l->objectType)) : -1;
  const uint32_t aid = in.U32(static_cast<size_t>(l->aid));
  const int32_t speed = Field(in, l->speed);
  const int32_t job = Field(in, l->job);
  const int32_t option = Field(in, l->option, l->optionWide);
  const int32_t shield = Field(in, l->shield);
  const int32_t acc2 = Field(in, l->acc2), acc3 = Field(in, l->acc3);
  const int32_t head = Field(in, l->head);
  const int32_t common[] = {Field(in, l->weapon, l->weaponWide), Field(in, l->acc1)};
  const int32_t body = Field(in, l->body), health = Field(in, l->health);
  const int32_t action = l->action >= 0 ? in.U8(static_cast<size_t>(l->action)) : 0;
  const int32_t sex = l->sex >= 0 ? in.U8(static_cast<size_t>(l->sex)) & 1 : 0;
  // These seven values close both forms of the record in this order; the last one, tail[6], is
  // used again below as the state flags.
  const int32_t tail[] = {Field(in, l->hairColor),
                          Field(in, l->clothesColor),
                          Field(in, l->headDir),
                          l->guild >= 0 ? in.I32(static_cast<size_t>(l->guild)) : 0,
                          Field(in, l->emblem),
                          Field(in, l->manner),
                          Field(in, l->flags, l->flagsWide)};
  uint8_t pos[6] = {};
  in.Bytes(static_cast<size_t>(l->pos), pos, l->move ? 6 : 3);
  const int32_t xSize = l->xSize >= 0 ? in.U8(static_cast<size_t>(l->xSize)) : 0;
  const int32_t ySize = l->ySize >= 0 ? in.U8(static_cast<size_t>(l->ySize)) : 0;
  const int32_t stand = l->stand >= 0 ? in.U8(static_cast<size_t>(l->stand)) : 0;
  const uint32_t time = l->time >= 0 ? in.U32(static_cast<size_t>(l->time)) : 0;
  // Nothing before this line changes the session or the world, so a packet found too short here
  // leaves no trace.
  if (!in.Ok()) return;

  // Sized for the longer form: a walk fills 21 + 7 = 28 values, a stand entry 20 + 7 = 27, with
  // the last left at 0.
  int32_t record[28] = {};
  int x = 0, y = 0;
  if (l->move) {
    g_session.AdjustServerTime(time);
    int32_t x0, y0, x1, y1, sx, sy;
    DecodeMove(pos, &x0, &y0, &x1, &y1, &sx, &sy);
    // The position in this list is what counts. Id, job and sex come first in both forms, which
    // lets record[2] be cleared below without asking which form it is.
    const int32_t r[] = {static_cast<int32_t>(aid),
                         job,
                         sex,
                         static_cast<int32_t>(time),
                         x0,
                         y0,
                         sx,
                         sy,
                         x1,
                         y1,
                         speed,
                         head,
                         common[0],
                         common[1],
                         body,
                         health,
                         option,
                         action,
                         shield,
                         acc2,
                         acc3};
    std::memcpy(record, r, sizeof r);
    // The 21 must equal the number of values in r above; a field added there has to move this
    // start and enlarge the record.
    std::memcpy(record + 21, tail, sizeof tail);
    x = x0, y = y0;
    // An off-map destination is noted by setting x to -1, so that the one test below can stand for
    // both ends of the walk.
    if (!OnMap(m_world.get(), x1, y1)) x = -1;
  } else {
    int dir;
    DecodePosDir(pos, &x, &y, &dir);
    const int32_t r[] = {static_cast<int32_t>(aid),
                         job,
                         sex,
                         x,
                         y,
                         dir,
                         speed,
                         xSize,
                         ySize,
                         head,
                         common[0],
                         common[1],
                         stand,
                         body,
                         health,
                         option,
                         action,
                         shield,
                         acc2,
                         acc3};
    std::memcpy(record, r, sizeof r);
    // The stand form has 20 values before the tail, one fewer than a walk.
    std::memcpy(record + 20, tail, sizeof tail);
  }
  // What no server of this protocol sends is dropped before it reaches an actor.
  if (speed < 0 || !OnMap(m_world.get(), x, y)) {
    DebugTrace("actor entry 0x%04x of %u dropped: speed %d, cell %d,%d", l->id, aid, speed, x, y);
    return;
  }

  const bool firstLayout = l->id == 0x0078 || l->id == 0x0079 || l->id == 0x007b || l->id == 0x007c;
  const int effective = CGameActor::ApplyMountBits(job, option);
  // Two 16-bit accessory fields together form one guild id: acc2 of 1 and acc3 of 2 give 65538.
  const int32_t monsterGuild =
      static_cast<int32_t>((static_cast<uint32_t>(acc2) << 16) | static_cast<uint32_t>(acc3));
  // Both bounds are exclusive, so this covers jobs 46 to 3999 after the mount bits are applied; a
  // combined id of 0 means no guild.
  const bool monsterJob = firstLayout && effective > 45 && effective < 4000 && monsterGuild != 0;
  const intptr_t value1 = static_cast<intptr_t>(reinterpret_cast<uintptr_t>(record));
  const int level = Field(in, l->level);
  const uint32_t flags = static_cast<uint32_t>(tail[6]);
  if (CGameActor* actor = m_world->GetActorByAid(aid)) {
    // For a known actor a walk entry always sets the guild, while a stand entry only fills it in
    // when the actor has none.
    if (monsterJob && (l->move || actor->GetGuildId() == 0)) actor->SetGuild(monsterGuild, shield);
    actor->SendMsg(nullptr, l->existingMsg, value1, 0, 0);
    // Layout 0x007c has neither flags nor level. Its zeros would read as cleared flags, and the
    // toggle table would take effects off an actor that should keep them.
    if (l->id != 0x007c) ApplyActorStateBits(aid, option, level, flags);
    return;
  }
  // Unlike the guild test, this includes job 45 and uses the plain job from the packet, without
  // mount bits.
  const bool creature = (job >= 45 && job < 4000) || objectType == 9 || (job >= 6001 && job <= 6047);
  // Index 2 is the sex in both record forms; creatures and faded entries are shown with 0.
  if (creature || l->id == 0x007c) record[2] = 0;
  CGameActor* actor = CGameActor::IsPcJob(job) ? new CPc : CreateActor(job);
  if (objectType == 9) actor->m_objectType = 9;
  m_world->AddActor(actor);
  actor->SendMsg(nullptr, l->newMsg, value1, l->style, 0);
  // The reverse of the rule for a known actor: here a stand entry always sets the guild, and a
  // walk only fills in a missing one. It runs after the entry message, so it tests the guild that
  // message left.
  if (monsterJob && (!l->move || actor->GetGuildId() == 0)) actor->SetGuild(monsterGuild, shield);
  const bool spawn = l->style == 2;
  // Only the style 2 layouts launch this, and not for admin ids or for an option with bit 0x40, so
  // such arrivals are not announced.
  if (spawn && actor->m_isPc && !IsAdminId(aid) && !(option & 0x40)) actor->LaunchEffect(344, 0, 0, 0, 0);
  if (l->id != 0x007c) ApplyActorStateBits(aid, option, level, flags);
}

void CGameMode::OnActorMove(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  uint8_t move[6];
  in.Bytes(6, move, 6);
  const uint32_t time = in.U32(12);
  if (!in.Ok()) return;
  int32_t r[7];
  r[0] = static_cast<int32_t>(time);
  // The record wants time, start, the two 4-bit values and then the destination, while DecodeMove
  // returns the destination before them. That is why r[5] and r[6] are passed ahead of r[3] and
  // r[4].
  DecodeMove(move, &r[1], &r[2], &r[5], &r[6], &r[3], &r[4]);
  // The clock is adjusted before the lookup, so a walk of an unknown actor still counts for it.
  g_session.AdjustServerTime(time);
  CGameActor* actor = m_world ? m_world->GetActorByAid(aid) : nullptr;
  if (actor) actor->SendMsg(nullptr, AM_MOVE, static_cast<intptr_t>(reinterpret_cast<uintptr_t>(r)), 0, 0);
}

void CGameMode::OnPlayerMove(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  // This packet names no actor: the time stands where the id would be, and the record always goes
  // to the player.
  const uint32_t time = in.U32(2);
  uint8_t move[6];
  in.Bytes(6, move, 6);
  if (!in.Ok()) return;
  int32_t r[7];
  r[0] = static_cast<int32_t>(time);
  DecodeMove(move, &r[1], &r[2], &r[5], &r[6], &r[3], &r[4]);
  g_session.AdjustServerTime(time);
  if (CGameActor* player = m_world ? m_world->GetPlayer() : nullptr)
    player->SendMsg(nullptr, AM_MOVE, static_cast<intptr_t>(reinterpret_cast<uintptr_t>(r)), 0, 0);
}

void CGameMode::OnActorVanish(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int reason = in.U8(6);
  if (!in.Ok() || !m_world) return;
  m_actorNames.erase(aid);  // a returning actor's nameplate asks again
  CGameActor* actor = m_world->GetActorByAid(aid);
  if (reason == 1) {
    // The own death is handed over whole; no death message is sent from here.
    if (aid == g_session.m_accountId) {
      OnPlayerDeath();
      return;
    }
    if (!actor) return;
    actor->SendMsg(nullptr, AM_DIE, 0, 0, 0);
    const int job = actor->GetEffectiveJob();
    // A dead actor stays in the world, as this branch returns before the removal below. Only these
    // job ranges and object type 9 give up their cell at once.
    if ((job >= 1001 && job <= 2060) || actor->m_objectType == 9 || (job >= 6001 && job <= 6047))
      RemoveActorCell(aid);
    return;
  }
  if (reason == 0 && actor) {
    // The actor fades out by itself, under no id.
    actor->SendMsg(nullptr, AM_VANISH, 0, 0, 0);
    RemoveActorCell(aid);
  }
  // The mark needs the actor itself, so it must be left before RemoveActor below.
  if ((reason == 2 || reason == 3) && actor) LeaveVanishMark(*actor, reason);
  if (m_world->RemoveActor(aid)) RemoveActorCell(aid);
  // This stands outside the actor tests, so it also runs for an id the world does not know.
  if (reason == 0 || reason == 3) NoteActorGone(aid);
}

namespace {
// The id and cell of the slide and set-cell packets; false when the packet is cut.
bool ReadAidCell(const uint8_t* packet, size_t length, uint32_t& aid, int& x, int& y) {
  PacketReader in(packet, length);
  aid = in.U32(2);
  // Cells are read as signed values. The outputs are written even when the packet is cut, so
  // callers must test the result before using them.
  x = static_cast<int16_t>(in.U16(6)), y = static_cast<int16_t>(in.U16(8));
  return in.Ok();
}
}  // namespace

void CGameMode::OnActorSlide(const uint8_t* packet, size_t length) {
  uint32_t aid = 0;
  int x = 0, y = 0;
  if (!ReadAidCell(packet, length, aid, x, y)) return;
  if (CGameActor* actor = FindActor(aid)) actor->SendMsg(nullptr, AM_SLIDE, x, y, 0);
}

void CGameMode::OnActorDirection(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int head = static_cast<int16_t>(in.U16(6));
  const int body = in.U8(8);
  if (!in.Ok()) return;
  CGameActor* actor = FindActor(aid);
  if (!actor) return;
  // Turns eight directions into degrees with a half turn added: direction 0 gives 180, 4 gives 360
  // and so 0, and 6 gives 450 and so 90.
  actor->m_roty = static_cast<float>(((body + 4) * 45) % 360);
  actor->SendMsg(nullptr, AM_HEADDIR, head, 0, 0);
}

void CGameMode::OnLookChange(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const bool wide = GetPacketId(packet) == PACKET_ZC_ACTOR_LOOK_CHANGE2;
  const uint32_t aid = in.U32(2);
  const int type = in.U8(6);
  // The value starts at offset 7 in both packets but is one byte in the narrow one and four in the
  // wide one.
  const int32_t value = wide ? in.I32(7) : in.U8(7);
  if (!in.Ok() || !m_world) return;
  CGameActor* actor = FindActor(aid);
  if (!actor) {
    // An id without an actor may belong to a skill unit. Only type 0 means something there, as the
    // unit's kind; other types are dropped.
    if (type == 0)
      if (CSkillUnit* unit = m_world->GetSkillUnitById(aid))
        unit->SendMsg(nullptr, AM_UNIT_KIND, value, 0, 0);
    return;
  }
  if (aid == g_session.m_accountId && type == 0) g_session.m_job = value;
  // The appearance operations belong to the player-character classes; the base takes only the job.
  actor->SetLook(type, value);
}

void CGameMode::OnActorAction(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const bool wide = GetPacketId(packet) == PACKET_ZC_ACTOR_ACTION_WIDE;
  const uint32_t source = in.U32(2), target = in.U32(6), time = in.U32(10);
  int32_t attackMotion = in.I32(14), attackedMotion = in.I32(18);
  // The wide packet has 32-bit damage, which moves count from 24 to 26, type from 26 to 28 and the
  // second damage from 27 to 29.
  const int32_t damage = wide ? in.I32(22) : static_cast<int16_t>(in.U16(22));
  const int32_t count = static_cast<int16_t>(in.U16(wide ? 26 : 24));
  const int32_t type = in.U8(wide ? 28 : 26);
  const int32_t damage2 = wide ? in.I32(29) : static_cast<int16_t>(in.U16(27));
  // A damage of -30000 drops the whole action. The narrow field is sign-extended, so the test
  // works for both widths.
  if (!in.Ok() || damage == -30000) return;
  if (attackMotion == 0) attackMotion = 1440;
  // A missing attacked motion gets the default only for types other than 0 and 4; for those two a
  // 0 is passed on as it is. The attack motion above has no such exception.
  if (attackedMotion == 0 && type != 0 && type != 4) attackedMotion = 1440;
  const int32_t record[10] = {damage,
                              damage2,
                              type,
                              static_cast<int32_t>(target),
                              static_cast<int32_t>(time),
                              count,
                              -1,
                              -1,
                              attackMotion,
                              attackedMotion};
  if (CGameActor* actor = FindActor(source))
    actor->SendMsg(nullptr, AM_ACTION, static_cast<intptr_t>(reinterpret_cast<uintptr_t>(record)), 0, 0);
}

void CGameMode::OnResurrection(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  if (!in.Ok()) return;
  if (CGameActor* actor = FindActor(aid)) actor->SendMsg(nullptr, AM_RESURRECTION, 0, 0, 0);
}

void CGameMode::OnActorSetCell(const uint8_t* packet, size_t length) {
  uint32_t aid = 0;
  int x = 0, y = 0;
  if (!ReadAidCell(packet, length, aid, x, y)) return;
  if (CGameActor* actor = FindActor(aid)) actor->SendMsg(nullptr, AM_SETCELL, x, y, 0);
}

void CGameMode::OnChangeOption(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const bool wide = GetPacketId(packet) == PACKET_ZC_CHANGE_OPTION_WIDE;
  const uint32_t aid = in.U32(2);
  const int32_t body = static_cast<int16_t>(in.U16(6)), health = static_cast<int16_t>(in.U16(8));
  const int32_t option = wide ? in.I32(10) : static_cast<int16_t>(in.U16(10));
  if (!in.Ok()) return;
  // The session takes the new state before the lookup, so it is current even when there is no
  // actor to tell.
  if (aid == g_session.m_accountId) {
    g_session.m_bodyState = body;
    g_session.m_healthState = health;
    g_session.m_effectState = static_cast<uint32_t>(option);
  }
  CGameActor* actor = FindActor(aid);
  if (!actor) return;
  // The packet has no fourth value, so the actor's own one is handed back to it unchanged.
  const int32_t record[4] = {body, health, option, actor->m_extraValue};
  actor->SendMsg(nullptr, AM_STATECHANGE, static_cast<intptr_t>(reinterpret_cast<uintptr_t>(record)), 0, 0);
}

void CGameMode::OnActorDelay(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int32_t delay = in.I32(6);
  if (!in.Ok()) return;
  // The delay is kept under the id first, so it is stored even when the actor is not in the world.
  g_session.SetActorValue(aid, delay);
  if (CGameActor* actor = FindActor(aid)) actor->SetForceEndTime(static_cast<uint32_t>(delay));
}

bool CGameMode::DispatchActorPacket(uint16_t id, const uint8_t* packet, size_t length) {
  // The layout table itself decides what an entry packet is, so a new row needs no case in the
  // switch below.
  if (FindEntryLayout(id)) {
    OnActorEntry(packet, length);
    return true;
  }
  switch (id) {
    case PACKET_ZC_ACTOR_MOVE:
      OnActorMove(packet, length);
      return true;
    case PACKET_ZC_PLAYER_MOVE:
      OnPlayerMove(packet, length);
      return true;
    case PACKET_ZC_ACTOR_VANISH:
      OnActorVanish(packet, length);
      return true;
    case PACKET_ZC_ACTOR_SLIDE:
      OnActorSlide(packet, length);
      return true;
    case PACKET_ZC_ACTOR_DIRECTION:
      OnActorDirection(packet, length);
      return true;
    case PACKET_ZC_ACTOR_LOOK_CHANGE:
    case PACKET_ZC_ACTOR_LOOK_CHANGE2:
      OnLookChange(packet, length);
      return true;
    case PACKET_ZC_ACTOR_ACTION:
    case PACKET_ZC_ACTOR_ACTION_WIDE:
      OnActorAction(packet, length);
      return true;
    case PACKET_ZC_RESURRECTION:
      OnResurrection(packet, length);
      return true;
    case PACKET_ZC_ACTOR_SET_CELL:
      OnActorSetCell(packet, length);
      return true;
    case PACKET_ZC_CHANGE_OPTION:
    case PACKET_ZC_CHANGE_OPTION_WIDE:
      OnChangeOption(packet, length);
      return true;
    case PACKET_ZC_ACTOR_DELAY:
      OnActorDelay(packet, length);
      return true;
    default:
      // False means only that the id is not handled here; a known packet that its handler dropped
      // still returns true.
      return false;
  }
}
