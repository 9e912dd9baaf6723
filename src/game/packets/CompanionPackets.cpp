// Pet, homunculus and mercenary packets: the companions' identity, values and changes, and the egg list.
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "platform/Log.h"
#include "session/ItemInfo.h"
#include "session/Session.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/general/UICompanionInfoWnd.h"
#include "ui/windows/general/UIItemCollectionWnd.h"
#include "ui/windows/general/UIItemIdentifyWnd.h"
#include "world/GameActor.h"
#include "world/World.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The offset is taken off again before display: a level of 10005 describes an egg whose pet is
// level 5, while 5 is the player's own pet.
constexpr int kPetEggLevel = 10000;  // a pet level from here on describes an egg being looked at
constexpr int32_t kStarvingLook = 100;
constexpr uint32_t kPetResentColor = 0x3232FF, kHomunStarvingColor = 0x0000FF;
constexpr uint32_t kHomunIntimacyColor = 0xF5F5F5, kHomunHungerColor = 0x1EF5F5;
constexpr int kPetResentMsg = 1188, kHomunStarvingMsg = 1018;
constexpr int kFeedLineAccountKind = 3;  // accounts that see the homunculus's intimacy and hunger lines

// Reads a 16-bit field with its sign, so 0xFFFF becomes -1 and not 65535.
int16_t S16(PacketReader& in, size_t at) { return static_cast<int16_t>(in.U16(at)); }

// A 24-byte name field as a plain text (up to its first zero byte).
void CopyName(char* out, size_t size, const std::string& name) {
  // A name longer than the buffer is cut and still ends in a zero byte. The fixed "%s" keeps a
  // percent sign inside a name from being read as a format.
  std::snprintf(out, size, "%s", name.c_str());
}

void Redraw(int windowId) {
  if (UIWindow* w = g_windowMgr.GetWindow(windowId)) w->Invalidate();
}

void AddLine(const char* text, uint32_t color) { AddChatLine(text, color); }

}  // namespace

// Fills either the item view or the session's pet record, depending on the level. All fields are
// read first and checked once, so a short packet changes nothing.
void CGameMode::Zc_PetInfo(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string name = in.Text(2, 24);
  const int nameChanged = in.U8(26);
  int32_t level = S16(in, 27);
  const int32_t hunger = S16(in, 29), intimacy = S16(in, 31), accessory = in.U16(33), job = S16(in, 35);
  if (!in.Ok()) return;
  // Set ahead of the egg test, so it is stored in both cases. When the packet describes an egg,
  // the other pet fields of the session keep the player's own pet.
  g_session.m_petJob = job;
  if (level > kPetEggLevel - 1) {
    level -= kPetEggLevel;
    auto* view = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.MakeWindow(WID_ITEM_COLLECTION));
    if (!view) return;
    view->SetPetData(level, hunger, intimacy, accessory, nameChanged, name.c_str());
    view->SendMsg(nullptr, UM_SETTEXT, 0, 0, 0, 0);
    return;
  }
  CopyName(g_session.m_petName, sizeof g_session.m_petName, name);
  g_session.m_petHunger = hunger;
  // Full information is a fresh start: both hunger values become equal, so no rise or fall is seen
  // until Zc_PetChange brings the next value.
  g_session.m_petPrevHunger = g_session.m_petHunger;
  g_session.m_petIntimacy = intimacy;
  g_session.m_petAccessory = accessory;
  g_session.m_petNameChanged = nameChanged;
  g_session.m_petLevel = level;
  if (auto* w = dynamic_cast<UIPetInfoWnd*>(g_windowMgr.GetWindow(WID_PET_INFO))) {
    // The edit box takes the text from the session's buffer, so it shows the name exactly as it
    // was stored, including a cut.
    if (UIEditCtrl* edit = w->GetNameEdit()) edit->SetText(g_session.m_petName);
    w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
    w->Invalidate();
  }
}

// One packet form for several changes: the kind picks the field, and the value is read according
// to it. Kinds 3, 4 and 5 act on the actor in the world and do nothing when it is not in sight.
void CGameMode::Zc_PetChange(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int kind = in.U8(2);
  const uint32_t aid = in.U32(3);
  const int32_t value = in.I32(7);
  if (!in.Ok()) return;
  CGameActor* actor = FindActor(aid);
  // The job can be learned only from a visible actor. Without one, the last known job stays.
  auto takeJob = [actor] {
    if (actor) g_session.m_petJob = CSession::HoldJob(actor->GetEffectiveJob());
  };
  switch (kind) {
    case 0:
      // This id is what the accessory case below compares with to tell the player's pet from
      // someone else's.
      g_session.m_petId = static_cast<int32_t>(aid);
      takeJob();
      break;
    case 1: {
      g_session.m_petIntimacy = value;
      takeJob();
      Redraw(WID_PET_INFO);
      const int32_t spriteJob = g_session.GetSpriteJob();
      // The line needs a low intimacy and a hungry pet together: intimacy 99 with hunger 29 prints
      // it, while 100 or 30 does not. The hunger is the last one stored, since this packet brings
      // only the intimacy.
      if (spriteJob >= 4050 && spriteJob <= 4052 && value < 100 && g_session.m_petHunger < 30)
        AddLine(MsgStr(kPetResentMsg), kPetResentColor);
      break;
    }
    case 2:
      // The old value must be saved before it is overwritten. Going from 40 to 35 leaves 40 as the
      // previous hunger and 35 as the current one.
      g_session.m_petPrevHunger = g_session.m_petHunger;
      g_session.m_petHunger = value;
      takeJob();
      Redraw(WID_PET_INFO);
      break;
    case 3:
      if (!actor) break;
      // An accessory puts its own action file over the pet; taking it off shows the pet's own look.
      if (value == 0) {
        actor->SetJobAppearance(actor->m_job);
      } else if (const char* act = CSession::GetPetAccessoryActName(value)) {
        actor->SetAct(act);
      }
      // The look changes for the pet of any player in sight, but the session's record and the pet
      // window belong to the player's own pet.
      if (aid == static_cast<uint32_t>(g_session.m_petId)) {
        g_session.m_petAccessory = value;
        Redraw(WID_PET_INFO);
      }
      break;
    case 4:
      if (!actor) break;
      actor->m_extraValue = value;
      actor->SetState(0);
      break;
    case 5:
      if (actor) actor->m_hungerLook = kStarvingLook;
      break;
    default:
      break;
  }
}

// Rebuilds the egg list window from inventory indices. The old rows are cleared first, so a second
// packet replaces the list instead of adding to it.
void CGameMode::Zc_PetEggList(const uint8_t* packet, size_t length) {
  UIWindow* w = g_windowMgr.MakeWindow(WID_PET_LIST);
  if (!w) return;
  w->SendMsg(nullptr, UIItemIdentifyWnd::UM_LIST_CLEAR, 0, 0, 0, 0);
  PacketReader in(packet, length);
  if ((length - 4) % 2 != 0) plat::LogDebug("zone: pet egg list of %zu bytes ends in half an index", length);
  // Indices are two bytes each from offset 4. With 9 bytes, those at 4 and 6 are read and the
  // single byte at 8 is left out.
  for (size_t o = 4; o + 2 <= length; o += 2) {
    const int32_t index = in.U16(o);
    const ItemInfo item = g_session.GetInventoryItem(index);
    // An index the inventory does not know comes back with item index 0 and gets no row.
    if (item.m_itemIndex == 0) continue;
    const std::string name = item.GetDisplayName();
    w->SendMsg(nullptr, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(name.c_str()), index, 0, 0);
  }
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
}

// Replaces the whole homunculus record. Everything is read into locals and checked before the
// first session field is written, so a short packet cannot leave the record half old and half new.
void CGameMode::Zc_HomunInfo(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string name = in.Text(2, 24);
  const int nameChanged = in.U8(26);
  const int32_t level = S16(in, 27), hunger = S16(in, 29);
  const int32_t intimacy = S16(in, 31), accessory = in.U16(33);
  int32_t combat[8];
  // Eight two-byte values from 35 to 50, which is why the health fields follow at 51.
  for (int i = 0; i < 8; ++i) combat[i] = S16(in, 35 + 2 * static_cast<size_t>(i));
  const int32_t hp = S16(in, 51), maxHp = S16(in, 53);
  const int32_t sp = S16(in, 55), maxSp = S16(in, 57);
  const uint32_t exp = in.U32(59), nextExp = in.U32(63);
  const int32_t skillPoints = S16(in, 67), range = S16(in, 69);
  if (!in.Ok()) return;
  CopyName(g_session.m_homunName, sizeof g_session.m_homunName, name);
  g_session.m_homunNameChanged = nameChanged;
  g_session.m_homunLevel = level;
  g_session.m_homunHunger = hunger;
  g_session.m_homunIntimacy = std::max(intimacy, 0);
  g_session.m_homunAccessory = accessory;
  for (int i = 0; i < 8; ++i) g_session.m_homunCombat[i] = combat[i];
  g_session.m_homunHp = std::max(hp, 0);
  g_session.m_homunMaxHp = std::max(maxHp, 0);
  g_session.m_homunSp = std::max(sp, 0);
  g_session.m_homunMaxSp = std::max(maxSp, 0);
  // The wire value is unsigned and the session field signed. It is capped before the cast, so
  // 3000000000 is stored as 2147483647 instead of turning negative.
  g_session.m_homunExp = static_cast<int32_t>(std::min<uint32_t>(exp, INT32_MAX));
  g_session.m_homunNextExp = static_cast<int32_t>(std::min<uint32_t>(nextExp, INT32_MAX));
  g_session.RefreshHomunWindow();
  g_session.m_homunSkillPoints = skillPoints;
  g_session.RefreshAllWindows();
  g_session.m_homunAttackRange = range;
  if (UIWindow* skills = g_windowMgr.GetWindow(WID_HOMUN_SKILL_LIST))
    skills->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  // The warning comes at exactly 10, 5 and 1. Remembering the last value warned about keeps
  // repeated packets with hunger 5 from printing the line again; the next one comes at another of
  // the three values.
  if ((hunger == 1 || hunger == 5 || hunger == 10) && hunger != g_session.m_homunHungerWarned) {
    AddLine(MsgStr(kHomunStarvingMsg), kHomunStarvingColor);
    g_session.m_homunHungerWarned = hunger;
  }
}

// Kinds 1 and 2 prepare a chat line and break to the account check at the end. The others return
// from inside the switch, because they have no line to show.
void CGameMode::Zc_HomunChange(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int kind = in.U8(2);
  const uint32_t aid = in.U32(4);
  const int32_t value = in.I32(8);
  if (!in.Ok()) return;
  CGameActor* actor = FindActor(aid);
  char line[64] = {};
  uint32_t color = 0;
  switch (kind) {
    case 0:
      g_session.m_homunId = static_cast<int32_t>(aid);
      // Seeing the actor is what marks the homunculus as active. If the id arrives before the
      // actor does, the id is kept but the active flag and the state stay as they were.
      if (actor) {
        g_session.m_homunActive = 1;
        g_session.m_homunState = actor->GetEffectiveJob();
      }
      return;
    case 1:
      g_session.m_homunIntimacy = std::max(value, 0);
      if (actor) g_session.m_homunState = actor->GetEffectiveJob();
      Redraw(WID_HOMUN_INFO);
      std::snprintf(line, sizeof line, "%d", value);
      color = kHomunIntimacyColor;
      break;
    case 2:
      g_session.m_homunHunger = value;
      g_session.RefreshHomunWindow();
      if (actor) g_session.m_homunState = actor->GetEffectiveJob();
      Redraw(WID_HOMUN_INFO);
      std::snprintf(line, sizeof line, "Full : %d", value);
      color = kHomunHungerColor;
      break;
    case 3:
      if (!actor) return;
      if (value != 0) {
        g_session.m_homunAccessory = value;
      } else {
        g_session.m_homunAccessory = 0;
        actor->SetJobAppearance(actor->m_job);
      }
      if (aid == static_cast<uint32_t>(g_session.m_homunId)) Redraw(WID_HOMUN_INFO);
      return;
    default:
      return;
  }
  if (g_session.IsSpecialAccount(kFeedLineAccountKind)) AddLine(line, color);
}

void CGameMode::Zc_HomunStatus(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int kind = S16(in, 2);
  const int32_t value = in.I32(4);
  if (!in.Ok()) return;
  // The kind selects the session field to write: 5 is health, 7 is spell points and 1 is
  // experience. Other kinds leave the pointer null, so no value is stored for them.
  int32_t* target = kind == 5   ? &g_session.m_homunHp
                    : kind == 7 ? &g_session.m_homunSp
                    : kind == 1 ? &g_session.m_homunExp
                                : nullptr;
  if (target) {
    *target = std::max(value, 0);
    g_session.RefreshHomunWindow();
  }
  g_session.RefreshHomunWindow();
}

// Replaces the mercenary record and marks the player as having one. As with the homunculus, no
// session field is touched until the whole packet has been read.
void CGameMode::Zc_MercInfo(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  int32_t combat[8];
  for (int i = 0; i < 8; ++i) combat[i] = S16(in, 6 + 2 * static_cast<size_t>(i));
  const std::string name = in.Text(22, 24);
  const int32_t level = S16(in, 46);
  const int32_t hp = in.I32(48), maxHp = in.I32(52), sp = in.I32(56), maxSp = in.I32(60);
  const int32_t expiry = in.I32(64), loyalty = S16(in, 68), summons = in.I32(70), kills = in.I32(74);
  S16(in, 78);  // a last value with no use in the client; reading it drops a packet cut short
  if (!in.Ok()) return;
  // Emptied so that skills held for an earlier mercenary do not carry over to this one.
  g_session.m_mercSkills.clear();
  g_session.m_mercId = static_cast<int32_t>(aid);
  // Zc_MercStatus ignores its updates while this flag is zero, so this packet has to come first.
  g_session.m_hasMercenary = 1;
  if (CGameActor* actor = FindActor(aid)) g_session.m_mercJob = actor->GetEffectiveJob();
  CopyName(g_session.m_mercName, sizeof g_session.m_mercName, name);
  for (int i = 0; i < 8; ++i) g_session.m_mercCombat[i] = combat[i];
  g_session.m_mercLevel = level;
  g_session.m_mercHp = std::max(hp, 0);
  g_session.m_mercMaxHp = std::max(maxHp, 0);
  g_session.m_mercSp = std::max(sp, 0);
  g_session.m_mercMaxSp = std::max(maxSp, 0);
  g_session.RefreshMercWindow();
  // The positions matter to Zc_MercStatus: its kind 190 updates the loyalty at 1 and its kind 189
  // the kills at 3.
  g_session.m_mercValues[0] = expiry;
  g_session.m_mercValues[1] = loyalty;
  g_session.m_mercValues[2] = summons;
  g_session.m_mercValues[3] = kills;
}

void CGameMode::Zc_MercStatus(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int kind = in.U16(2);
  const int32_t value = in.I32(4);
  // An update without a mercenary has no record to belong to and is dropped.
  if (!in.Ok() || !g_session.m_hasMercenary) return;
  CSession& s = g_session;
  switch (kind) {
    case 5:
      s.m_mercHp = std::max(value, 0);
      s.RefreshMercWindow();
      break;
    case 6:
      s.m_mercMaxHp = std::max(value, 0);
      s.RefreshMercWindow();
      break;
    case 7:
      s.m_mercSp = std::max(value, 0);
      s.RefreshMercWindow();
      break;
    case 8:
      s.m_mercMaxSp = std::max(value, 0);
      s.RefreshMercWindow();
      break;
    // The status values count from 1 in the server's kinds.
    case 41:
      // These kinds write single entries of the eight-value array that Zc_MercInfo fills, so an
      // index here must name the same value as in that packet. Unlike health and spell points,
      // they are stored without a lower limit.
      s.m_mercCombat[0] = value;
      break;
    case 49:
      s.m_mercCombat[2] = value;
      break;
    case 53:
      s.m_mercCombat[7] = value;
      break;
    case 165:
      s.m_mercCombat[6] = value;
      break;
    case 189:
      s.m_mercValues[3] = value;
      break;
    case 190:
      s.m_mercValues[1] = value;
      break;
    default:
      break;
  }
  s.RefreshMercWindow();
}
