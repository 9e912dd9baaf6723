// The growth check of the fuzz targets that play zone packets: the lists a server's packets add to, read
// through their owners, and the memory the client holds. A stay may last for hours of packets, so none of
// them may grow with the number of packets a server sends: the input's packets played again and again, with
// the same ids and with ids the stay has not seen, must leave the lists without a cap as they were after the
// first plays, let the capped ones fill only up to their caps, and keep every list within its bound.
#pragma once

#include "FuzzGrowthJudge.h"
#include "app/MsgStr.h"
#include "app/ServerCaps.h"
#include "effect/Effect.h"
#include "effect/primitives/EffectPrimitive.h"
#include "game/GameMode.h"
#include "gfx/Texture.h"
#include "res/Res.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "world/GameActor.h"
#include "world/GroundItem.h"
#include "world/LocalPlayer.h"
#include "world/MagicTarget.h"
#include "world/SkillUnit.h"
#include "world/World.h"

#include <malloc.h>
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

namespace fuzzgrowth {

// The most entries a list of a stay may hold when its owner names no cap of its own, whatever a server sends
// over hours: far more than a player's screen shows, far less than a server repeating packets with new ids
// makes of a list without a bound.
inline constexpr size_t kListBound = 4096;
// Lists keyed by a 16-bit value the server chooses (an item's index, a skill's id) hold at most one entry a
// key: an entry of a known key merges into it. No cap keeps them below that, so that replays with fresh ids
// fill them for as long as the replays go: only that bound is checked.
inline constexpr size_t kKeyRange16 = 65536;
// The most primitives one effect holds at once: an effect spawns them for as long as it runs and each ends
// by its own frames (a few hundred at most), so that even the busiest showers stay far below this.
inline constexpr size_t kMostPrimitivesOfAnEffect = 2048;

// A list the server's packets add to, its size in a stay, the most entries it may hold and how it may
// change.
struct GrownList {
  const char* name;
  size_t (*size)(const CGameMode& mode);
  size_t bound = kListBound;
  Growth growth = Growth::kNone;
};

// Counts the world's objects of one class.
template <class T>
size_t WorldObjectsOf(const CGameMode& mode) {
  size_t n = 0;
  if (const CWorld* world = mode.GetWorld())
    for (const auto& object : world->GetObjects()) n += dynamic_cast<const T*>(object.get()) != nullptr;
  return n;
}

// The world's objects that are neither effects nor their parts nor actors nor ground items: what the mode
// and the actors add (sprites over actors, numbers, projectiles, fading remains, cursors), each of which
// ends by the clock or with its owner.
inline size_t OtherWorldObjects(const CGameMode& mode) {
  size_t n = 0;
  if (const CWorld* world = mode.GetWorld())
    for (const auto& object : world->GetObjects()) {
      const CGameObject* o = object.get();
      n += !dynamic_cast<const CEffect*>(o) && !dynamic_cast<const CEffectPrimitive*>(o) &&
           !dynamic_cast<const CGameActor*>(o) && !dynamic_cast<const CGroundItem*>(o);
    }
  return n;
}

// The largest of a value over the world's actors (the player among them).
template <size_t (*Of)(const CGameActor&)>
size_t MostOfAnActor(const CGameMode& mode) {
  size_t most = 0;
  if (const CWorld* world = mode.GetWorld()) {
    for (const CGameActor* actor : world->GetActors()) most = std::max(most, Of(*actor));
    if (const CGameActor* player = world->GetPlayer()) most = std::max(most, Of(*player));
  }
  return most;
}

// The effects of the holder that has the most: actors, skill units, ground cells and the effects' own
// holders alike.
inline size_t MostEffectsOfAHolder(const CGameMode& mode) {
  size_t most = 0;
  if (const CWorld* world = mode.GetWorld())
    for (const auto& object : world->GetObjects())
      if (const auto* holder = dynamic_cast<const CEffectHolder*>(object.get()))
        most = std::max(most, holder->m_effectList.size());
  return most;
}

// The primitives of the effect that has the most.
inline size_t MostPrimitivesOfAnEffect(const CGameMode& mode) {
  size_t most = 0;
  if (const CWorld* world = mode.GetWorld())
    for (const auto& object : world->GetObjects())
      if (const auto* effect = dynamic_cast<const CEffect*>(object.get()))
        most = std::max(most, effect->m_primList.size());
  return most;
}

inline size_t AttachedSprites(const CGameActor& actor) { return actor.m_attached.size(); }
inline size_t NumberKinds(const CGameActor& actor) { return actor.m_numberKinds.size(); }

inline size_t HitQueues(const CGameMode& mode) {
  size_t n = 0;
  if (const CWorld* world = mode.GetWorld())
    for (const CGameActor* actor : world->GetActors()) n += actor->GetHitQueueCount();
  return n;
}

template <std::list<ItemInfo> CSession::*List>
size_t SessionItems(const CGameMode&) {
  return (g_session.*List).size();
}

template <std::list<SkillInfo> CSession::*List>
size_t SessionSkills(const CGameMode&) {
  return (g_session.*List).size();
}

// Every list of the stay, the session, the windows and the resource caches that a packet can add an entry
// to, with the cap its owner gives.
inline const std::vector<GrownList>& ServerGrownLists() {
  using M = CGameMode;
  using S = CSession;
  constexpr Growth kCapped = Growth::kCapped, kWithNewIds = Growth::kWithNewIds, kBounded = Growth::kBounded;
  static const std::vector<GrownList> lists = {
      {"skill units seen (m_seenUnits)", [](const M& m) { return m.m_seenUnits.size(); },
       ServerCap(M::kMaxSeenUnits), kCapped},
      {"chat room owners (m_chatRoomOwners)", [](const M& m) { return m.m_chatRoomOwners.size(); },
       ServerCap(M::kMaxChatRooms), kCapped},
      {"guild notices waiting for a name (m_guildNotices)",
       [](const M& m) { return m.m_guildNotices.size(); }, ServerCap(M::kMaxGuildNotices), kCapped},
      {"character name requests (m_charNameRequests)", [](const M& m) { return m.m_charNameRequests.size(); },
       ServerCap(M::kMaxNameRequests), kCapped},
      {"character names (m_charNames)", [](const M& m) { return m.m_charNames.size(); },
       ServerCap(M::kMaxNamesKept), kCapped},
      {"actor name requests (m_nameRequests)", [](const M& m) { return m.m_nameRequests.size(); },
       ServerCap(M::kMaxNameRequests), kCapped},
      {"actor names (m_actorNames)", [](const M& m) { return m.m_actorNames.size(); },
       ServerCap(M::kMaxNamesKept), kCapped},
      {"marked ids (m_markedIds)", [](const M& m) { return m.m_markedIds.size(); },
       ServerCap(M::kMaxMarkedIds), kCapped},
      // The actors' cells and the player's.
      {"actor cells (m_actorCells)", [](const M& m) { return m.m_actorCells.size(); },
       ServerCap(CWorld::kMaxActors) + 1, kWithNewIds},
      {"emblem requests (m_emblemQueue)", [](const M& m) { return m.m_emblemQueue.size(); },
       ServerCap(M::kMaxEmblemQueue), kCapped},
      {"party marks (m_memberMarks)", [](const M& m) { return m.m_memberMarks.size(); },
       ServerCap(M::kMaxMemberMarks), kCapped},
      {"guild marks (m_memberMarks2)", [](const M& m) { return m.m_memberMarks2.size(); },
       ServerCap(M::kMaxGuildMarks), kCapped},
      {"compass marks (m_compassMarks)", [](const M& m) { return m.m_compassMarks.size(); }},
      {"looping sounds", [](const M& m) { return m.GetLoopingSounds().size(); }, ServerCap(kMaxLoopingSounds),
       kCapped},
      {"actors in the world", [](const M& m) { return m.GetWorld() ? m.GetWorld()->GetActors().size() : 0; },
       ServerCap(CWorld::kMaxActors), kCapped},
      {"ground items in the world", WorldObjectsOf<CGroundItem>, ServerCap(CWorld::kMaxGroundItems), kCapped},
      {"skill units in the world", WorldObjectsOf<CSkillUnit>, ServerCap(CWorld::kMaxSkillUnits), kCapped},
      {"other objects in the world", OtherWorldObjects, kListBound, kWithNewIds},
      {"effects in the world", WorldObjectsOf<CEffect>, ServerCap(CEffectHolder::kMaxWorldEffects), kBounded},
      // The effects' parts, which an effect spawns for as long as it runs and which end by their own frames
      // or with it: as many as the world's effects hold.
      {"effect primitives in the world", WorldObjectsOf<CEffectPrimitive>,
       ServerCap(CEffectHolder::kMaxWorldEffects) * kMostPrimitivesOfAnEffect, kBounded},
      {"primitives of one effect (m_primList)", MostPrimitivesOfAnEffect, kMostPrimitivesOfAnEffect,
       kBounded},
      {"effects of one holder (m_effectList)", MostEffectsOfAHolder, ServerCap(CEffectHolder::kMaxEffects),
       kBounded},
      {"hits waiting in the actors' queues (m_hitQueue)", HitQueues,
       ServerCap(CWorld::kMaxActors) * ServerCap(CGameActor::kMaxQueuedHits), kWithNewIds},
      {"sprites attached to one actor (m_attached)", MostOfAnActor<AttachedSprites>},
      {"numbers shown over one actor (m_numberKinds)", MostOfAnActor<NumberKinds>},
      {"casts with a target circle", [](const M&) { return CMagicTarget::GetCastCount(); },
       ServerCap(CWorld::kMaxActors), kWithNewIds},
      // One window of an id, but for the kinds of which the window manager keeps a few (each kind's own
      // cap): the windows fill up to those.
      {"windows", [](const M&) { return g_windowMgr.GetWindows().size(); }, kListBound, kBounded},
      {"whisper windows", [](const M&) { return g_windowMgr.GetWhisperWindowCount(); },
       ServerCap(UIWindowMgr::kMaxWhisperWindows), kCapped},
      {"whisper names (m_whisperTargets)", [](const M&) { return g_windowMgr.GetWhisperTargets().size(); },
       ServerCap(UIWindowMgr::kMaxWhisperTargets), kCapped},
      {"status icons (m_statusIcons)", [](const M&) { return g_windowMgr.m_statusIcons.size(); },
       ServerCap(UIWindowMgr::kMaxStatusIcons), kCapped},
      // Both mirror the status icons.
      {"status changes (g_statusChanges)", [](const M&) { return g_statusChanges.size(); },
       ServerCap(UIWindowMgr::kMaxStatusIcons), kCapped},
      {"active states (m_activeStates)", [](const M&) { return g_session.m_activeStates.size(); },
       ServerCap(UIWindowMgr::kMaxStatusIcons), kCapped},
      {"account names (m_accountNames)", [](const M&) { return g_session.m_accountNames.size(); },
       ServerCap(S::kMaxAccountNames), kCapped},
      {"skill delays (m_skillDelays)", [](const M&) { return g_session.m_skillDelays.size(); },
       ServerCap(S::kMaxSkillDelays), kCapped},
      {"actor values (m_actorValues)", [](const M&) { return g_session.m_actorValues.size(); },
       ServerCap(S::kMaxActorValues), kCapped},
      {"quests (m_quests)", [](const M&) { return g_session.m_quests.size(); }, ServerCap(S::kMaxQuests),
       kCapped},
      {"party members (m_partyMembers)", [](const M&) { return g_session.m_partyMembers.size(); },
       ServerCap(S::kMaxListMembers), kCapped},
      {"friends (m_friends)", [](const M&) { return g_session.m_friends.size(); },
       ServerCap(S::kMaxListMembers), kCapped},
      {"inventory items (m_inventoryItems)", SessionItems<&S::m_inventoryItems>, kKeyRange16, kBounded},
      {"shop items (m_shopItems)", SessionItems<&S::m_shopItems>, kKeyRange16, kBounded},
      {"purchase items (m_purchaseItems)", SessionItems<&S::m_purchaseItems>, kKeyRange16, kBounded},
      {"sell items (m_sellItems)", SessionItems<&S::m_sellItems>, kKeyRange16, kBounded},
      {"storage items (m_storageItems)", SessionItems<&S::m_storageItems>, kKeyRange16, kBounded},
      {"cart items (m_cartItems)", SessionItems<&S::m_cartItems>, kKeyRange16, kBounded},
      {"vendor items (m_vendorItems)", SessionItems<&S::m_vendorItems>, kKeyRange16, kBounded},
      {"mirrored items (m_mirrorItems)", SessionItems<&S::m_mirrorItems>, kKeyRange16, kBounded},
      {"own shop items (m_myShopItems)", SessionItems<&S::m_myShopItems>, kKeyRange16, kBounded},
      {"merchant purchase items (m_merchantPurchaseItems)", SessionItems<&S::m_merchantPurchaseItems>,
       kKeyRange16, kBounded},
      {"own vending items (m_myVendingItems)", SessionItems<&S::m_myVendingItems>, kKeyRange16, kBounded},
      {"merchant purchases sent (m_merchantPurchaseSent)", SessionItems<&S::m_merchantPurchaseSent>,
       kKeyRange16, kBounded},
      {"skills (m_skills)", SessionSkills<&S::m_skills>, kKeyRange16, kBounded},
      {"homunculus skills (m_homunSkills)", SessionSkills<&S::m_homunSkills>, kKeyRange16, kBounded},
      {"mercenary skills (m_mercSkills)", SessionSkills<&S::m_mercSkills>, kKeyRange16, kBounded},
      {"guild skills (m_guildSkills)", SessionSkills<&S::m_guildSkills>, kKeyRange16, kBounded},
      {"item skills (m_itemSkills)", SessionSkills<&S::m_itemSkills>, kKeyRange16, kBounded},
      {"guild members", [](const M&) { return g_guildInfo.m_members.size(); },
       ServerCap(CGuildInfo::kMaxMembers), kCapped},
      {"guild positions", [](const M&) { return g_guildInfo.m_positions.size(); }},
      {"guild position titles (m_positionTitles)",
       [](const M&) { return g_guildInfo.m_positionTitles.size(); },
       ServerCap(CGuildInfo::kMaxPositionTitles), kCapped},
      {"guild relations", [](const M&) { return g_guildInfo.m_relations.size(); },
       ServerCap(CGuildInfo::kMaxRelations), kCapped},
      {"guild bans", [](const M&) { return g_guildInfo.m_bans.size(); }, ServerCap(CGuildInfo::kMaxBans),
       kCapped},
      {"other guilds", [](const M&) { return g_guildInfo.m_otherGuilds.size(); }},
      {"texts shown without a message (g_shownWithoutMessage)",
       [](const M&) { return ShownTextsWithoutMessage().size(); }, ServerCap(kMaxShownTexts), kCapped},
      // The resources and textures of the data's files the stay draws, each loaded once: they fill as the
      // animations, looks and windows come to new pictures, and go after a while unused.
      {"loaded resources", [](const M&) { return CResMgr::GetInstance().GetCacheSizes().loaded; }, kListBound,
       kBounded},
      {"resource aliases asked for (aliasOf)",
       [](const M&) { return CResMgr::GetInstance().GetCacheSizes().aliases; }, kListBound, kBounded},
      {"resources of one kind that failed (missing)",
       [](const M&) { return CResMgr::GetInstance().GetCacheSizes().missing; },
       ServerCap(CResMgr::kMaxMissingKept), kBounded},
      {"resources reported missing (m_reported)",
       [](const M&) { return CResMgr::GetInstance().GetCacheSizes().reported; },
       ServerCap(CResMgr::kMaxMissingKept), kBounded},
      {"textures (m_textures)", [](const M&) { return g_textureMgr.GetCount(); }, kListBound, kBounded},
  };
  return lists;
}

// The bytes the client holds on the heap.
inline size_t HeldBytes() {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  return __sanitizer_get_current_allocated_bytes();
#endif
#endif
  return mallinfo2().uordblks;
}

// What the fuzz targets divide the caps on a server's lists by: 4096 actors become 16, 512 effects of a
// holder and 256 position titles 2, so that an input of a few hundred bytes, played again with fresh ids,
// fills every cap, a cap that went missing shows as a list past its bound within the first inputs that
// reach it, and a list that fills by an entry every other replay reaches its cap within the replays.
inline constexpr size_t kFuzzCapDivisor = 256;

// Lowers the caps; the targets call it first, before anything is made.
inline void LowerServerCaps() { SetServerCapDivisor(kFuzzCapDivisor); }

// The judge of the lists above. Built at its first use, with the caps as the fuzz target set them.
inline const Judge& ServerJudge() {
  static const Judge judge = [] {
    std::vector<Watched> watched;
    for (const GrownList& list : ServerGrownLists()) watched.push_back({list.name, list.bound, list.growth});
    return Judge(std::move(watched));
  }();
  return judge;
}

// The lists' sizes at one moment.
inline std::vector<size_t> Sizes(const CGameMode& mode) {
  std::vector<size_t> sizes;
  for (const GrownList& list : ServerGrownLists()) sizes.push_back(list.size(mode));
  return sizes;
}

// Stops the target on what the judge found.
inline void Report(const Finding& finding, const char* when) {
  if (!finding) return;
  std::fprintf(stderr, "%s %s\n", ServerJudge().Describe(finding).c_str(), when);
  std::abort();
}

// Plays the input's packets again (play(Ids, n) plays them the n-th time of their kind, and the time after
// them), with the same ids and then with fresh ones, and stops the target when something grows or a list
// passes its bound.
template <class Play>
void CheckReplays(const CGameMode& mode, Play play) {
  Report(ServerJudge().Replays(
             play, [&mode] { return Sizes(mode); }, HeldBytes),
         "after the input's packets played again");
}

// Checks the lists of a long stay (kept from input to input) at the end of an input, before the stay's end
// empties any: each within its bound.
inline void CheckBounded(const CGameMode& mode) {
  Finding finding = ServerJudge().PastBound(Sizes(mode));
  if (finding) finding.at.push_back({0, Sizes(mode), 0});
  Report(finding, "after this input");
}

}  // namespace fuzzgrowth
