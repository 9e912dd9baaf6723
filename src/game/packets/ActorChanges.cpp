// Actors already in the world: vanish and death, turn, slide, appearance changes and the name replies.
#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/PacketLength.h"
#include "net/PacketReader.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/MagicTarget.h"
#include "world/SkillUnit.h"
#include "world/World.h"

#include <cstdio>
#include <string>

namespace {

constexpr size_t kNameField = 24;
// Vanish reasons.
constexpr int kOutOfSight = 0, kDied = 1, kLoggedOut = 2, kTeleported = 3;
// Effects left where an actor logged out or teleported, with their lives in ticks.
constexpr int kLogoutEffect = 314, kLogoutLife = 600;
constexpr int kTeleportEffect = 304, kTeleportLife = 300;
// Option bit of the third kind of hiding: a hidden actor leaves no mark.
constexpr int32_t kHiddenBit = 0x40;
// The pet's talk event when its owner dies.
constexpr int kPetOwnerDied = 3;

// Look types of the look-change packets.
enum LookType : int {
  kLookJob = 0,
  kLookHead = 1,
  kLookWeapon = 2,
  kLookAccessory1 = 3,
  kLookAccessory2 = 4,
  kLookAccessory3 = 5,
  kLookHairColor = 6,
  kLookClothesColor = 7,
  kLookShield = 8,
  kLookExtra = 9,
};

// The clothes colour a job change leaves below 2: the first jobs of the second line wear 1.
int ClothesColorForJob(int job) { return job >= 4001 && job <= 4007 ? 1 : 0; }

}  // namespace

void CGameMode::Zc_ActorVanish(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int reason = in.U8(6);
  if (!in.Ok() || !m_world) return;
  m_actorNames.erase(aid);          // a returning actor's nameplate asks again
  g_session.ForgetActorValue(aid);  // and its combo delay is sent again
  CMagicTarget::EndCastBy(aid);     // its cast's circle goes with it
  CGameActor* actor = m_world->GetActorByAid(aid);
  auto remove = [&] {
    if (m_world->RemoveActor(aid)) RemoveActorCell(aid);
  };
  switch (reason) {
    case kOutOfSight:
      if (actor) {
        // The actor fades out by itself, under no id.
        actor->SendMsg(nullptr, AM_VANISH, 0, 0, 0);
        RemoveActorCell(aid);
      }
      remove();
      NoteActorGone(aid);
      return;
    case kDied:
      if (actor) {
        auto* player = static_cast<CLocalPlayer*>(m_world->GetPlayer());
        if (player && player->m_proceedTarget == aid) player->SendMsg(nullptr, AM_PROCEED_END, 0, 0, 0);
        actor->SendMsg(nullptr, AM_DIE, 0, 0, 0);
        const int job = actor->GetEffectiveJob();
        if ((job >= 1001 && job <= 2060) || actor->m_objectType == 9 || CSession::IsCompanionJob(job))
          RemoveActorCell(aid);
      }
      if (aid == g_session.m_accountId) OnPlayerDeath();
      return;
    case kLoggedOut:
      if (actor) LeaveVanishMark(*actor, reason);
      remove();
      return;
    case kTeleported:
      if (actor) LeaveVanishMark(*actor, reason);
      remove();
      NoteActorGone(aid);
      return;
    default:
      remove();
      return;
  }
}

void CGameMode::OnPlayerDeath() {
  const bool alreadyDead = m_isPlayerDead != 0;
  if (CGameActor* player = m_world ? static_cast<CGameActor*>(m_world->GetPlayer()) : nullptr) {
    player->SendMsg(nullptr, AM_PROCEED_END, 0, 0, 0);
    player->SendMsg(nullptr, AM_DIE, 0, 0, 0);
  }
  m_npcBusy1 = 1;
  m_isPlayerDead = 1;
  for (int id : {WID_ESC_MENU, WID_SAY_DIALOG, WID_CHOOSE, WID_BUY_SELL_SELECT, WID_ITEM_SHOP,
                 WID_ITEM_PURCHASE, WID_ITEM_SELL})
    g_windowMgr.DeleteWindow(id);
  // A server may name the player as dead again and again: the pet's words and the box come once a death,
  // until a resurrection or a new map; the restart window stays open (or opens again).
  if (!alreadyDead && m_world && g_session.m_petId &&
      m_world->GetActorByAid(static_cast<uint32_t>(g_session.m_petId))) {
    const int32_t grade = CSession::GetPetGradeDiv10(g_session.m_petIntimacy);
    SendMsg(MM_REQ_01A9, g_session.GetPetTalkId(g_session.m_petJob, kPetOwnerDied, grade), 0, 0);
    SendMsg(MM_REQ_01A9, g_session.GetPetEmotion(g_session.m_petHunger, g_session.m_petIntimacy, 0), 0, 0);
  }
  if (g_serviceType != 4)
    g_windowMgr.MakeWindow(CanUseSpecialItem() ? WID_RESTART_EX : WID_RESTART);
  else if (!alreadyDead)
    g_windowMgr.ErrorMsg(MsgStr(695), 0);
}

void CGameMode::LeaveVanishMark(const CGameActor& actor, int reason) {
  vector3d pos = actor.m_pos;
  if (reason == kLoggedOut) AddGroundObj(&pos, kLogoutEffect, kLogoutLife, 0);
  if (reason == kTeleported && !(actor.m_option & kHiddenBit))
    AddGroundObj(&pos, kTeleportEffect, kTeleportLife, 0);
}

void CGameMode::NoteActorGone(uint32_t aid) {
  if (UIWindow* window = g_windowMgr.FindWindow(WID_MESSENGER_GROUP))
    window->SendMsg(nullptr, UM_COMMAND, WID_MESSENGER_GROUP, static_cast<intptr_t>(aid), 0, 0);
}

void CGameMode::Zc_ActorSlide(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int x = static_cast<int16_t>(in.U16(6)), y = static_cast<int16_t>(in.U16(8));
  if (!in.Ok()) return;
  if (CGameActor* actor = FindActor(aid)) actor->SendMsg(nullptr, AM_SLIDE, x, y, 0);
}

void CGameMode::Zc_ActorDirection(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int head = static_cast<int16_t>(in.U16(6));
  const int body = in.U8(8);
  if (!in.Ok()) return;
  CGameActor* actor = FindActor(aid);
  if (!actor) return;
  actor->m_roty = static_cast<float>(((body + 4) * 45) % 360);
  actor->SendMsg(nullptr, AM_HEADDIR, head, 0, 0);
}

void CGameMode::Zc_ActorLookChange(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int type = in.U8(6);
  const int value = in.U8(7);
  if (!in.Ok()) return;
  ChangeLook(aid, type, value, false);
}

void CGameMode::Zc_ActorLookChange2(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int type = in.U8(6);
  const int32_t value = in.I32(7);
  if (!in.Ok()) return;
  ChangeLook(aid, type, value, true);
}

void CGameMode::ChangeLook(uint32_t aid, int type, int32_t value, bool wide) {
  if (!m_world) return;
  // The shield has a type of its own only in the first layout, the extra look only in the second.
  if ((wide && type == kLookShield) || (!wide && type == kLookExtra)) return;
  const uint32_t high = static_cast<uint32_t>(value) >> 16;
  const bool highIsNoWeapon = CSession::GetWeaponKind(static_cast<int32_t>(high)) == -1;
  CGameActor* target = nullptr;
  if (aid == g_session.m_accountId) {
    switch (type) {
      case kLookJob:
        if (g_session.m_bodyPalette < 2) g_session.m_bodyPalette = ClothesColorForJob(value);
        if (!wide || value != g_session.m_job) {
          g_session.m_job = value;
          g_session.RefreshAllWindows();
          g_session.OnJobChanged();
        }
        break;
      case kLookHead:
        g_session.m_hairStyle = value;
        break;
      case kLookWeapon:
        g_session.m_weapon = value;
        if (wide && (value & 0xffff) != 0 && highIsNoWeapon) g_session.m_shield = static_cast<int32_t>(high);
        break;
      case kLookAccessory1:
        g_session.m_headBottom = value;
        break;
      case kLookAccessory2:
        g_session.m_headTop = value;
        break;
      case kLookAccessory3:
        g_session.m_headMid = value;
        break;
      case kLookHairColor:
        g_session.m_hairPalette = value;
        break;
      case kLookClothesColor:
        g_session.m_bodyPalette = value;
        break;
      case kLookShield:
        g_session.m_shield = value;
        break;
      default:
        break;
    }
    target = m_world->GetPlayer();
  } else {
    target = m_world->GetActorByAid(aid);
    if (!target) {
      // No actor: a skill unit of the id may take a new kind.
      if (type == kLookJob)
        if (CSkillUnit* unit = m_world->GetSkillUnitById(aid))
          unit->SendMsg(nullptr, AM_UNIT_KIND, value, 0, 0);
      return;
    }
  }
  if (!target) return;
  // The first layout's weapon is a view id alone; the second's pairs it with a shield or a second weapon.
  if (!wide && type == kLookWeapon) {
    if (auto* pc = dynamic_cast<CPc*>(target)) pc->SetWeaponKind(value);
    return;
  }
  target->SetLook(type, value);
}

void CGameMode::Zc_ActorName(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  std::string name = in.Text(6, kNameField);
  if (!in.Ok()) return;
  m_actorNames[aid].name = name;
  ClearNameRequests(aid);
  // The pet's own name shows in its window at once.
  if (g_session.m_petId != 0 && aid == static_cast<uint32_t>(g_session.m_petId)) {
    std::snprintf(g_session.m_petName, sizeof g_session.m_petName, "%s", name.c_str());
    if (UIWindow* pet = g_windowMgr.FindWindow(WID_PET_INFO)) pet->Invalidate();
  }
}

void CGameMode::Zc_ActorNameFull(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  ActorNameRecord record{in.Text(6, kNameField), in.Text(30, kNameField), in.Text(54, kNameField),
                         in.Text(78, kNameField)};
  if (!in.Ok()) return;
  m_actorNames[aid] = std::move(record);
  ClearNameRequests(aid);
}

void CGameMode::Zc_CharName(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t gid = in.U32(2);
  std::string name = in.Text(6, kNameField);
  if (!in.Ok()) return;
  ActorNameRecord& entry = m_charNames[gid];
  entry.name = std::move(name);
  ClearCharNameRequests(gid);
  FlushGuildNotice(gid, entry);
}

void CGameMode::Zc_ResolvedName(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t id = in.U32(2);
  std::string name = in.Text(6, kNameField);
  if (!in.Ok()) return;
  g_session.m_accountNames.insert_or_assign(id, std::move(name));
  g_session.RemoveAccountNameRequest(id);
}
