// Skill list, casting, skill failure and skill-unit packets: the skill lists of the player, the homunculus
// and the mercenary, their updates, the item skill, skill failures, the casting notices and the cancel, the
// small skill dialogs (warp destinations, memo result, spell and item choice lists, targeting modes), and the
// units on the ground, their texts and traps.
#include "app/ErrorMsg.h"
#include "app/MsgFormat.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "effect/Effect.h"
#include "game/GameMode.h"
#include "net/PacketLength.h"
#include "net/PacketReader.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "world/ActorMsgIds.h"
#include "world/Cells.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/MagicTarget.h"
#include "world/SkillUnit.h"
#include "world/World.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <string>

namespace {

// The largest action number of the monster skill table whose sprite actions (eight directions a number) an
// int still counts; a larger one names no action any file has and plays nothing.
constexpr int32_t kMaxTableAction = INT32_MAX / 8;
// The quickest a cast motion may run, as the quickest frame delay an action file may give: a cast of
// (nearly) no time would otherwise make every frame last no time, and the frame number past any whole one.
constexpr float kMinCastMotionSpeed = 0.1f;

// Kinds below this are no skill units.
constexpr int kFirstUnitKind = 45;

// The last byte read is the upgradable flag at 36, which makes the entry 37 bytes long. ReadSkill
// takes its numbers from bytes 0 to 11 and passes over 12 to 35.
constexpr size_t kEntrySize = 37;  // one skill of a list packet
constexpr uint32_t kFailureColor = 255;
constexpr int kFailureLine = 10;
constexpr uint32_t kMemoSavedColor = 0xffff00;
// Private messages of the skill dialogs.
constexpr int kSetSkill = 59, kAddText = 27, kAddRow = 31, kSetKind = 34, kClearRows = 75;

// Chooses the id range, the session list and the windows a skill belongs to. The helpers below
// treat the player as the default case, so a new owner needs its own case in each of them.
enum class Owner { kPlayer, kHomunculus, kMercenary };

// A spell list that arrives while one is open adds its skills to the open one.
UIWindow* SpellListWindow() {
  if (UIWindow* open = g_windowMgr.FindWindow(WID_SPELL_LIST)) return open;
  return g_windowMgr.MakeWindow(WID_SPELL_LIST);
}

// Lets one handler serve the same packet for three owners; ids not listed count as the player's.
Owner OwnerOf(uint16_t id) {
  switch (id) {
    case 0x0235:
    case 0x0239:
      return Owner::kHomunculus;
    case 0x029d:
    case 0x029e:
      return Owner::kMercenary;
    default:
      return Owner::kPlayer;
  }
}

// Both ends are included: 8016 is a homunculus skill and 8017 is not. The list, add and item
// handlers use this to turn away ids before they reach the session.
bool IsOwnedId(Owner owner, int32_t id) {
  switch (owner) {
    case Owner::kHomunculus:
      return id >= 8000 && id <= 8016;
    case Owner::kMercenary:
      return id >= 8200 && id <= 8240;
    default:
      return id >= 1 && id <= 2535;
  }
}

// Returns a copy, so a caller that changes it has to hand it back through StoreSkill. m_isValid
// tells whether the skill was held.
SkillInfo HeldSkill(Owner owner, int32_t id) {
  switch (owner) {
    case Owner::kHomunculus:
      return g_session.GetHomunSkill(id);
    case Owner::kMercenary:
      return g_session.GetMercSkill(id);
    default:
      return g_session.GetSkill(id);
  }
}

// The list handler passes false for refresh while it stores many skills and calls RefreshOwner
// once at the end; a single update passes true.
void StoreSkill(Owner owner, const SkillInfo& skill, bool refresh) {
  switch (owner) {
    case Owner::kHomunculus:
      g_session.UpdateHomunSkill(skill, refresh);
      break;
    case Owner::kMercenary:
      g_session.UpdateMercSkill(skill, refresh);
      break;
    default:
      g_session.UpdateSkill(skill, refresh);
      break;
  }
}

void RefreshOwner(Owner owner) {
  switch (owner) {
    case Owner::kHomunculus:
      g_session.RefreshHomunSkillWindows();
      break;
    case Owner::kMercenary:
      g_session.RefreshMercSkillWindows();
      break;
    default:
      g_session.RefreshSkillWindows();
      break;
  }
}

// A skill record as the list and add packets carry it, from the entry at offset o; the name in the packet
// is not read: the id names the skill.
SkillInfo ReadSkill(PacketReader& in, size_t o, size_t levelAt, size_t spAt, size_t rangeAt, size_t upAt) {
  // The offsets count from o, so the same reader serves entries inside a list (o = 4, 41, 78 and
  // so on) and a lone skill at 2. It does not check the reader; the caller does that or has
  // bounded o beforehand.
  SkillInfo s;
  s.m_isValid = 1;
  s.m_skillId = in.U16(o);
  s.m_targetKind = in.U32(o + 2);
  s.m_level = in.U16(o + levelAt);
  s.m_spCost = in.U16(o + spAt);
  s.m_range = in.U16(o + rangeAt);
  s.m_upgradable = in.U8(o + upAt);
  s.m_idName = GetSkillIdName(s.m_skillId);
  return s;
}

void FailureLine(int message) { AddChatLine(MsgStr(message), kFailureColor, kFailureLine); }

// The failure of the basic skill: which of its levels was missing, by the detail value.
void BasicSkillFailure(int32_t detail, int& emotionLock) {
  // Indexed by the detail, so 0 gives 159 and 6 gives 165. Detail 7 prints two lines, 8 one, and
  // other values print nothing.
  static constexpr int kMessages[] = {159, 160, 161, 162, 163, 164, 165};
  if (detail >= 0 && detail < static_cast<int32_t>(std::size(kMessages))) {
    // The reference is the game mode's own m_emotionLock, so this releases the lock at once along
    // with the message.
    if (detail == 1) emotionLock = 0;
    FailureLine(kMessages[detail]);
  } else if (detail == 7) {
    FailureLine(383);
    FailureLine(1304);
  } else if (detail == 8) {
    FailureLine(1304);
  }
}

// The message of a failure cause other than 0 and the item-naming ones; 0 for none.
int CauseMessage(uint8_t cause, bool notify) {
  // Three runs of causes map onto consecutive message numbers: cause 13 gives 1396 + 2 = 1398, and
  // cause 54 gives 1474 + 3 = 1477. The rest are listed singly, and an unlisted one such as 25
  // gives 0.
  if (cause >= 11 && cause <= 16) return 1396 + (cause - 11);
  if (cause >= 17 && cause <= 23) return 1411 + (cause - 17);
  if (cause >= 51 && cause <= 54) return 1474 + (cause - 51);
  switch (cause) {
    case 1:
      return 202;
    case 2:
      return 203;
    case 3:
      return 808;
    case 4:
      // Causes 4 and 10 are shown only when the player has failure messages turned on; the others
      // ignore that setting.
      return notify ? 219 : 0;
    case 5:
      return 233;
    case 6:
      return 239;
    case 7:
      return 246;
    case 8:
      return 247;
    case 9:
      return 580;
    case 10:
      return notify ? 285 : 0;
    case 24:
      return 1425;
    case 26:
      return 1427;
    case 27:
      return 1428;
    case 31:
      return 1433;
    case 32:
      return 1434;
    case 33:
      return 1435;
    case 37:
      return 1439;
    case 40:
      return 1450;
    case 43:
      return 1453;
    case 50:
      return 1462;
    case 57:
      return 1519;
    case 60:
      return 1522;
    default:
      return 0;
  }
}

std::string ItemName(int32_t itemId) {
  ItemInfo item;
  item.SetItemId(itemId);
  // The packet brings just an id, so the item is marked identified before its display name is
  // asked for.
  item.m_isIdentified = 1;
  return item.GetDisplayName();
}

constexpr int kTargetMark = 60;
// Casting times arrive in milliseconds while the looping effects are given a length in frames:
// 1600 ms makes 100 frames.
constexpr int kMsPerFrame = 16;

// The skills whose cast shows no bar and no circle.
bool IsSilentCast(int skill) { return skill == 57 || skill == 62; }

}  // namespace

// Creates the unit, or updates the one that already has this id, through the same message. The
// cell is tested before the seen list is touched, so a dropped announcement does not count as a
// sighting.
void CGameMode::Zc_SkillUnitEntry(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  SkillUnitEntry entry;
  entry.unitId = in.U32(2);
  entry.creatorAid = in.U32(6);
  entry.cellX = static_cast<int16_t>(in.U16(10));
  entry.cellY = static_cast<int16_t>(in.U16(12));
  entry.kind = in.U8(14);
  if (!in.Ok() || !m_world) return;
  if (!IsCellOnMap(entry.cellX, entry.cellY)) {
    DebugTrace("skill unit %u dropped: cell %d,%d is off the map", entry.unitId, entry.cellX, entry.cellY);
    return;
  }
  entry.visible = 1;
  const bool seen = m_seenUnits.contains(entry.unitId);
  // Announcements of another's unit alternate: the first shows it, the second hides it and forgets
  // the id, and a third would show it again. The player's own units stay visible however often
  // they come.
  if (entry.creatorAid != g_session.m_accountId && seen) {
    // The second announcement of another's unit hides it.
    m_seenUnits.erase(entry.unitId);
    entry.visible = 0;
  } else if (!seen) {
    // Listed once: the player's own units come into view again and again, and the list lasts the stay.
    m_seenUnits.insert(entry.unitId);
  }
  CSkillUnit* unit = m_world->GetSkillUnitById(entry.unitId);
  if (!unit) {
    // The kind is tested only when a unit would have to be created; one that exists gets the
    // message whatever the kind.
    if (entry.kind < kFirstUnitKind) return;
    // MakeRoomForSkillUnit is asked only when the world is full, and the unit is dropped if it
    // cannot free a place.
    if (!m_world->HasRoomForSkillUnit() &&
        !MakeRoomForSkillUnit(entry.unitId, entry.creatorAid, entry.cellX, entry.cellY)) {
      DebugTrace("skill unit %u dropped: the world holds its most skill units", entry.unitId);
      return;
    }
    // The world gets the new unit before the entry message is sent, so the unit is already
    // registered when it handles the entry.
    unit = new CSkillUnit;
    m_world->AddSkillUnit(unit);
  }
  unit->SendMsg(nullptr, AM_UNIT_ENTRY, reinterpret_cast<intptr_t>(&entry), 0, 0);
}

// The 80-byte text is read before the flag is looked at, so a packet too short for it is dropped
// even when it announces a plain unit.
void CGameMode::Zc_SkillUnitMessageEntry(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t unitId = in.U32(2);
  const int cellX = static_cast<int16_t>(in.U16(10)), cellY = static_cast<int16_t>(in.U16(12));
  const uint8_t hasMessage = in.U8(16);
  const std::string text = in.Text(17, 80);
  if (!in.Ok() || !m_world) return;
  // Without a text the same bytes go to the plain handler, which works because the fields up to
  // offset 14 lie in the same places.
  if (hasMessage != 1) {
    Zc_SkillUnitEntry(packet, length);
    return;
  }
  if (!IsCellOnMap(cellX, cellY)) {
    DebugTrace("ground text %u dropped: cell %d,%d is off the map", unitId, cellX, cellY);
    return;
  }
  // A text never updates a unit that is there, unlike a plain entry: an id in use drops the
  // packet.
  if (m_world->GetSkillUnitById(unitId)) {
    DebugTrace("ground text %u dropped: the id is already on the map", unitId);
    return;
  }
  // Passes 0 as the creator, since this path does not read one from the packet.
  if (!m_world->HasRoomForSkillUnit() && !MakeRoomForSkillUnit(unitId, 0, cellX, cellY)) {
    DebugTrace("ground text %u dropped: the world holds its most skill units", unitId);
    return;
  }
  auto* unit = new CSkillUnit2;
  m_world->AddSkillUnit(unit);
  // The kind message carries the unit's id here and goes before the text. The text pointer is good
  // only until this handler returns.
  unit->SendMsg(nullptr, AM_SET_KIND, static_cast<intptr_t>(unitId), 0, 0);
  unit->SendMsg(nullptr, AM_PACKET_117, reinterpret_cast<intptr_t>(text.c_str()), cellX, cellY);
}

void CGameMode::Zc_SkillUnitVanish(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t id = in.U32(2);
  if (!in.Ok() || !m_world) return;
  if (!m_world->RemoveSkillUnit(id)) DebugTrace("skill unit %u vanished but was never seen", id);
}

void CGameMode::Zc_TrapTrigger(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t id = in.U32(2);
  if (!in.Ok() || !m_world) return;
  CSkillUnit* unit = m_world->GetSkillUnitById(id);
  if (!unit) return;
  const int job = unit->GetEffectiveJob();
  // Both ends of the job range are included. Units outside it ignore the trigger, as does an id
  // that is not on the map.
  if (job >= 139 && job <= 153) unit->SendMsg(nullptr, AM_UNIT_SHOW, 0, 0, 0);
}

// Replaces the owner's whole list: it is emptied first, then filled entry by entry, and the
// windows are refreshed once at the end. A header without entries therefore leaves the owner with
// no skills from this packet.
void CGameMode::Zc_SkillList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t id = in.U16(0);
  if (!in.Ok()) return;
  const Owner owner = OwnerOf(id);
  // The test keeps the unsigned subtraction from wrapping on a packet shorter than its header.
  // With 80 bytes the body is 76, which is two skills and 2 bytes left over.
  const size_t body = length > 4 ? length - 4 : 0;
  if (body % kEntrySize != 0)
    DebugTrace("skill list 0x%04x: %zu bytes after the last whole skill dropped", id, body % kEntrySize);
  std::list<SkillInfo>& list = owner == Owner::kHomunculus  ? g_session.m_homunSkills
                               : owner == Owner::kMercenary ? g_session.m_mercSkills
                                                            : g_session.m_skills;
  list.clear();
  // The tree is built after the clearing and before the skills are stored; in the other order the
  // clearing would wipe what the build put into the list.
  if (owner == Owner::kPlayer) g_session.BuildSkillTree();
  for (size_t o = 4; o + kEntrySize <= length; o += kEntrySize) {
    const SkillInfo skill = ReadSkill(in, o, 6, 8, 10, 36);
    // One foreign id costs only its own entry; the loop goes on with the next.
    if (!IsOwnedId(owner, skill.m_skillId)) {
      DebugTrace("skill list 0x%04x: skill id %d is not this owner's; dropped", id, skill.m_skillId);
      continue;
    }
    StoreSkill(owner, skill, false);
  }
  RefreshOwner(owner);
}

// Changes a skill that is already held. The packet has no target kind, so the handler takes the
// held copy, overwrites the four values it did receive and stores the result, leaving the other
// fields as they were.
void CGameMode::Zc_SkillUpdate(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t packetId = in.U16(0), skillId = in.U16(2), level = in.U16(4), sp = in.U16(6),
                 range = in.U16(8);
  const uint8_t upgradable = in.U8(10);
  if (!in.Ok()) return;
  const Owner owner = OwnerOf(packetId);
  SkillInfo skill = HeldSkill(owner, skillId);
  if (!skill.m_isValid) {
    DebugTrace("skill update 0x%04x: skill %u is not held; dropped", packetId, skillId);
    return;
  }
  skill.m_level = level;
  skill.m_spCost = sp;
  skill.m_range = range;
  skill.m_upgradable = upgradable;
  StoreSkill(owner, skill, true);
  RefreshOwner(owner);
}

// The skill starts at 2 and ends with the byte at 38, so fewer than 39 bytes fail the check.
// Nothing is stored until the id has passed the player's range.
void CGameMode::Zc_SkillAdd(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const SkillInfo skill = ReadSkill(in, 2, 6, 8, 10, 36);
  if (!in.Ok()) return;
  if (!IsOwnedId(Owner::kPlayer, skill.m_skillId)) {
    DebugTrace("skill add: skill id %d is no skill of the player; dropped", skill.m_skillId);
    return;
  }
  g_session.UpdateSkill(skill, true);
  g_session.RefreshSkillWindows();
}

void CGameMode::Zc_ItemSkill(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const SkillInfo skill = ReadSkill(in, 2, 6, 8, 10, 36);
  if (!in.Ok()) return;
  if (!IsOwnedId(Owner::kPlayer, skill.m_skillId)) {
    DebugTrace("item skill: skill id %d is unknown; dropped", skill.m_skillId);
    return;
  }
  // An item's skill is kept apart from the learned ones: it goes through UpdateItemSkill, and the
  // skill windows are not refreshed.
  g_session.UpdateItemSkill(skill);
  // The player aims it at once.
  SendMsg(MM_SKILL_FROM_SLOT, reinterpret_cast<intptr_t>(&skill), skill.m_level, 0);
}

// Cause 0 picks the message by skill, causes 71 and 72 name an item, and the rest go through
// CauseMessage. A packet with a nonzero success flag prints nothing.
void CGameMode::Zc_SkillFailure(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t skillId = in.U16(2);
  const int32_t detail = in.I32(4);
  const uint8_t success = in.U8(8), cause = in.U8(9);
  if (!in.Ok()) return;
  if (success != 0) return;
  const bool notify = g_session.m_isShowSkillFail == 1;
  if (cause == 0) {
    // Only cause 0 asks for the chat to be shown first; the other causes just add their line.
    g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0);
    switch (skillId) {
      case 1:
        BasicSkillFailure(detail, m_emotionLock);
        break;
      case 27:
        FailureLine(214);
        break;
      case 50:
        FailureLine(205);
        break;
      case 52:
        FailureLine(207);
        break;
      default:
        // The skills listed above always print their own message; this general one depends on the
        // player's setting.
        if (notify) FailureLine(204);
        break;
    }
    return;
  }
  if (cause == 71 || cause == 72) {
    // The detail packs the item id into its high 16 bits and, for cause 71, a count into the low
    // ones: 0x02cb0003 is item 715, count 3. The shift is done unsigned so that an id of 40000
    // does not turn into -25536.
    const int32_t itemId = static_cast<int32_t>(static_cast<uint32_t>(detail) >> 16);
    const std::string line = cause == 71 ? FormatMsg(MsgStr(1536), {ItemName(itemId), detail & 0xffff})
                                         : FormatMsg(MsgStr(1538), {ItemName(itemId)});
    AddChatLine(line.c_str(), kFailureColor, kFailureLine);
    return;
  }
  // Zero means there is nothing to say, either because the cause is unlisted or because the
  // setting mutes it.
  if (const int message = CauseMessage(cause, notify)) FailureLine(message);
}

// Reads four map names in fixed 16-byte fields from offset 4, so the packet needs 68 bytes even if
// some names are empty.
void CGameMode::Zc_WarpList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t skillId = in.U16(2);
  std::string maps[4];
  for (size_t i = 0; i < 4; ++i) maps[i] = in.Text(4 + 16 * i, 16);
  if (!in.Ok()) return;
  // An open dialog is removed first, so rows of an earlier list cannot mix with the new ones.
  g_windowMgr.DeleteWindow(WID_WARP_SELECT);
  UIWindow* w = g_windowMgr.MakeWindow(WID_WARP_SELECT);
  if (!w) return;
  w->SendMsg(nullptr, kSetSkill, skillId, 0, 0, 0);
  // Empty names make no row. The cancel row comes last in every case, so the dialog has one to
  // five rows.
  for (const std::string& map : maps)
    if (!map.empty()) w->SendMsg(nullptr, kAddText, reinterpret_cast<intptr_t>(map.c_str()), 0, 0, 0);
  w->SendMsg(nullptr, kAddText, reinterpret_cast<intptr_t>("cancel"), 0, 0, 0);
}

void CGameMode::Zc_MemoResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t result = in.U8(2);
  if (!in.Ok()) return;
  // Results 0, 1 and 2 have a message; another value gives 0 and prints nothing. Result 0 alone
  // uses the saved colour, and the line goes to both the chat and the battle log.
  const int message = result == 0 ? 217 : result == 1 ? 214 : result == 2 ? 216 : 0;
  if (!message) return;
  const uint32_t color = result == 0 ? kMemoSavedColor : kFailureColor;
  AddChatLine(MsgStr(message), color);
  AddBattleLine(MsgStr(message), color);
}

void CGameMode::Zc_SpellList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  uint32_t spells[7];
  bool any = false;
  // The assignment stands left of the "or", so all seven ids are stored even after a nonzero one
  // was found.
  for (size_t i = 0; i < 7; ++i) any = (spells[i] = in.U32(2 + 4 * i)) != 0 || any;
  // With seven zeros there is nothing to choose from, so no window is opened.
  if (!in.Ok() || !any) return;
  UIWindow* w = SpellListWindow();
  if (!w) return;
  for (uint32_t spell : spells)
    if (spell != 0) w->SendMsg(nullptr, kAddRow, static_cast<intptr_t>(spell), 0, 0, 0);
}

void CGameMode::Zc_SpellListKind(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t kind = in.U32(4);
  // The ids start at 8, so 10 bytes is the least that holds one. A shorter packet opens no window.
  if (!in.Ok() || length < 10) return;
  UIWindow* w = SpellListWindow();
  if (!w) return;
  // In this window the message carries the kind as a number, not a text pointer as in the warp
  // dialog. A trailing odd byte is ignored by the loop below.
  w->SendMsg(nullptr, kAddText, static_cast<intptr_t>(kind), 0, 0, 0);
  for (size_t o = 8; o + 2 <= length; o += 2) w->SendMsg(nullptr, kAddRow, in.U16(o), 0, 0, 0);
}

void CGameMode::Zc_ItemListChoice(const uint8_t* packet, size_t length) {
  UIWindow* w = g_windowMgr.MakeWindow(WID_LIST_SELECT);
  if (!w) return;
  w->SendMsg(nullptr, kClearRows, 0, 0, 0, 0);
  // The row message gets the address of the two bytes inside the packet, not their value as the
  // spell list does, so it is good only while the packet buffer lives. The bound keeps both bytes
  // inside the packet.
  for (size_t o = 4; o + 2 <= length; o += 2)
    w->SendMsg(nullptr, kAddRow, reinterpret_cast<intptr_t>(packet + o), 0, 0, 0);
  w->SendMsg(nullptr, kSetKind, 2, 0, 0, 0);
}

// Like Zc_ItemListChoice, but the kind comes from the packet at 4 and is set before the rows,
// which start two bytes later, at 6.
void CGameMode::Zc_ItemListChoiceKind(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t kind = in.U16(4);
  if (!in.Ok()) return;
  UIWindow* w = g_windowMgr.MakeWindow(WID_LIST_SELECT);
  if (!w) return;
  w->SendMsg(nullptr, kClearRows, 0, 0, 0, 0);
  w->SendMsg(nullptr, kSetKind, kind, 0, 0, 0);
  for (size_t o = 6; o + 2 <= length; o += 2)
    w->SendMsg(nullptr, kAddRow, reinterpret_cast<intptr_t>(packet + o), 0, 0, 0);
}

// These packets are mere signals whose contents are not read. The number passed on is what tells
// the three modes apart once a target is picked.
void CGameMode::Zc_TargetCapture(const uint8_t*, size_t) { EnterTargetingMode(10000); }
void CGameMode::Zc_TargetPropose(const uint8_t*, size_t) { EnterTargetingMode(20000); }
void CGameMode::Zc_TargetAdopt(const uint8_t*, size_t) { EnterTargetingMode(20001); }

void CGameMode::EnterTargetingMode(int pseudoSkill) {
  // The next actor clicked becomes the target of the capture, the proposal or the adoption.
  m_skillSelectMode = 2;
  m_skillSelectId = pseudoSkill;
  m_skillSelectLevel = 5;
  g_skillTargetsPlayer = 0;
}

// Plays the action the monster table gives for the actor's sprite and the skill. False means
// nothing was played, which callers use to fall back on a state or a shout.
bool CGameMode::PlayMonsterSkillAction(CGameActor& actor, int skillId) {
  if (!CSession::IsMonsterActor(&actor)) return false;
  int32_t action = -1, loopType = 0;
  if (!g_session.GetMonsterSkillInfo(g_session.GetJobSpriteName(actor.GetEffectiveJob()), skillId, action,
                                     loopType) ||
      action < 0 || action > kMaxTableAction)
    return false;
  // Sprite actions come in groups of eight directions and the table counts from 1, so action 1
  // starts at 0 and action 5 at 32.
  actor.SetAction(action * 8 - 8, 1, loopType != 0 ? CRenderObject::kMotionLoop : CRenderObject::kMotionOnce);
  return true;
}

// Shows a cast from its start: the caster's state, effect and bar, then either the target's mark
// or a circle on the ground, and last the poses of a few skills. Without a caster in view nothing
// is shown, not even the circle.
void CGameMode::Zc_SkillCasting(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t casterId = in.U32(2), targetId = in.U32(6);
  const int cellX = static_cast<int16_t>(in.U16(10)), cellY = static_cast<int16_t>(in.U16(12));
  const int skill = in.U16(14);
  const int32_t element = in.I32(16);
  const uint32_t castMs = in.U32(20);
  if (!in.Ok()) return;
  CGameActor* caster = FindActor(casterId);
  if (!caster) return;
  // These are the effect and state for a skill whose lookup leaves them unchanged.
  int32_t effect = 16, state = 8;
  CSession::GetSkillCastInfo(skill, effect, state, element, caster->GetEffectiveJob());
  const uint32_t now = plat::TimeMs();
  if (IsSilentCast(skill)) {
    caster->SetState(state);
    // A silent cast sends no cast-bar message, so the end time is written straight to the actor.
    caster->m_castEndTime = now + castMs;
  } else {
    caster->SetState(state);
    // The effect's length is the cast time in frames: 2000 ms gives 125.
    caster->SendMsg(nullptr, AM_LOOP_EFFECT_A_START, effect, castMs / kMsPerFrame, 0);
    caster->SendMsg(nullptr, AM_CASTBAR, castMs, 0, 0);
    if (skill == 2032) caster->LaunchEffect(768, 0, 0, 0, 0);
    if (skill == 2206) caster->LaunchEffect(803, 0, 0, 0, 0);
    if (skill == 2304)
      if (CEffect* e = caster->LaunchEffect(824, 0, 0, 0, 0))
        e->SendMsg(caster, AM_EFFECT_PRESET, 0xffff, 824, 0);
    if (PlayMonsterSkillAction(*caster, skill)) {
      // Stretches the motion over the cast: 1500 ms gives a value of 5, and casts under 30 ms are
      // held at the lower limit. It is set after the action has been started.
      if (skill == 193)
        caster->m_motionSpeed = std::max(static_cast<float>(castMs) / 300.0f, kMinCastMotionSpeed);
    } else if (!CSession::IsMonsterActor(caster)) {
      SendMsg(MM_SHOW_SKILL_SHOUT, skill, reinterpret_cast<intptr_t>(caster),
              skill == 334 || skill == 335 ? static_cast<intptr_t>(targetId) : 0);
    }
  }
  // Target id 0 means the cast is aimed at a cell. A nonzero id with no actor in view shows
  // neither mark nor circle.
  if (targetId != 0) {
    CGameActor* target = FindActor(targetId);
    if (target && target != caster) {
      // Another player's companion is no target of a skill for players where players may not fight.
      const int job = target->GetEffectiveJob();
      const MapTypeFlags& flags = GetMapTypeFlags();
      // The shield needs both map flags to be 0. It only withholds the set-target message; the
      // caster still turns and the mark still appears.
      const bool shielded = ((job >= 6018 && job <= 6047) || target->m_objectType == 9) &&
                            IsPlayerTargetSkill(skill) && flags.flag[0] == 0 && flags.flag[1] == 0;
      if (!shielded) caster->SendMsg(nullptr, AM_SETTARGET, targetId, 0, 0);
      caster->FaceTo(target->m_pos.x, target->m_pos.z);
      target->SendMsg(nullptr, AM_LOOP_EFFECT_B_START, kTargetMark, castMs / kMsPerFrame, 0);
      // Two skills launch a further effect on the caster, pointed at the target's position at this
      // moment; -1 means there is none.
      const int aimed = skill == 490 ? 539 : skill == 2259 ? 787 : -1;
      if (aimed >= 0) {
        if (CEffect* e = caster->LaunchEffect(aimed, 0, 0, 0, 0)) {
          const float at[3] = {target->m_pos.x, target->m_pos.y, target->m_pos.z};
          e->SendMsg(caster, AM_SET_VECTOR, reinterpret_cast<intptr_t>(at), 0, 0);
        }
      }
    }
  } else if (m_world) {
    float x = 0, z = 0;
    CellGrid::Of(m_world->GetAttr()).CellToWorld(cellX, cellY, &x, &z);
    caster->FaceTo(x, z);
    // The circle joins the world before it gets its caster, cell, end time and skill. The caster's
    // id is what later lets CMagicTarget::EndCastBy find it when the cast is cancelled.
    auto* circle = new CMagicTarget;
    m_world->AddObject(circle);
    circle->SendMsg(nullptr, AM_SET_KIND, casterId, 0, 0);
    circle->SendMsg(nullptr, AM_SET_VECTOR, cellX, cellY, 0);
    // The end is a point on the clock, now plus the cast time, unlike the frame counts given to
    // the looping effects.
    circle->SendMsg(nullptr, CMagicTarget::kMsgEndTime, now + castMs, 0, 0);
    circle->SendMsg(nullptr, CMagicTarget::kMsgSkill, skill, 0, 0);
  }
  // Stands after both branches, so these poses come last, whether the skill is aimed at an actor
  // or a cell, and follow the state set earlier.
  switch (skill) {
    case 261:
    case 1015:
      caster->SetForceAnimation(96, 0, 0, 96, 0, 1, 0, 0);
      break;
    case 268:
      // The pose is given the cast time plus one second and is looped: a 2000 ms cast holds it for
      // 3000 ms.
      caster->SetForceAnimation(96, 0, 0, 96, 0, 1, castMs + 1000, 1);
      break;
    case 401:
      caster->SetForceAnimation(96, 0, 0, 96, 0, 1, 0, 0);
      caster->LaunchEffect(402, 0, 0, 0, 0);
      break;
    default:
      break;
  }
}

void CGameMode::Zc_CastingCancel(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t casterId = in.U32(2);
  if (!in.Ok()) return;
  // Ended by id before the caster is looked up, so the circle goes even when the caster is no
  // longer in view.
  CMagicTarget::EndCastBy(casterId);  // the cast's circle on the ground
  CGameActor* caster = FindActor(casterId);
  if (!caster) return;
  // Takes back the looping effect and the bar that Zc_SkillCasting started on the caster.
  caster->SendMsg(nullptr, AM_LOOP_EFFECT_A_STOP, 0, 0, 0);
  caster->SendMsg(nullptr, AM_LOOP_EFFECT_B_STOP, 0, 0, 0);
  caster->SendMsg(nullptr, AM_CASTBAR_END, 0, 0, 0);
}
