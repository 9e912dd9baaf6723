// The growth check of the fuzz targets that play zone packets: the lists a server's packets add to, read
// through their owners, and the memory the client holds. A stay may last for hours of packets, so none of
// them may grow with the number of packets a server sends: the input's packets played again and again, with
// the same ids and with ids the stay has not seen, must leave the lists without a cap as they were after the
// first plays, and every list within its bound.
#pragma once

#include "app/MsgStr.h"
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
// key: an entry of a known key merges into it.
inline constexpr size_t kKeyRange16 = 65536;

// How a list may change from one play of the same packets to the next.
enum class Growth {
  // It must stop growing after the first plays, whatever ids the packets name.
  kNone,
  // It follows what the packets' ids bring into the stay (the actors, the world's objects): it grows with
  // ids the stay has not seen, bounded by what they bring (which has a cap of its own), and must stop
  // growing with the same ids.
  kWithNewIds,
  // Its owner keeps it within its bound (past the cap the oldest entries go, or new ones are refused): it
  // may fill a few entries a play for as long as the bound allows, which no number of plays tells from
  // growth without end, so only its bound is checked.
  kCapped,
};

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
  constexpr Growth kCapped = Growth::kCapped, kWithNewIds = Growth::kWithNewIds;
  static const std::vector<GrownList> lists = {
      {"skill units seen (m_seenUnits)", [](const M& m) { return m.m_seenUnits.size(); }, M::kMaxSeenUnits,
       kCapped},
      {"chat room owners (m_chatRoomOwners)", [](const M& m) { return m.m_chatRoomOwners.size(); },
       M::kMaxChatRooms, kCapped},
      {"guild notices waiting for a name (m_guildNotices)",
       [](const M& m) { return m.m_guildNotices.size(); }, M::kMaxGuildNotices, kCapped},
      {"character name requests (m_charNameRequests)", [](const M& m) { return m.m_charNameRequests.size(); },
       M::kMaxNameRequests, kCapped},
      {"character names (m_charNames)", [](const M& m) { return m.m_charNames.size(); }, M::kMaxNamesKept,
       kCapped},
      {"actor name requests (m_nameRequests)", [](const M& m) { return m.m_nameRequests.size(); },
       M::kMaxNameRequests, kCapped},
      {"actor names (m_actorNames)", [](const M& m) { return m.m_actorNames.size(); }, M::kMaxNamesKept,
       kCapped},
      {"marked ids (m_markedIds)", [](const M& m) { return m.m_markedIds.size(); }, M::kMaxMarkedIds,
       kCapped},
      {"actor cells (m_actorCells)", [](const M& m) { return m.m_actorCells.size(); }, CWorld::kMaxActors,
       kWithNewIds},
      {"emblem requests (m_emblemQueue)", [](const M& m) { return m.m_emblemQueue.size(); },
       M::kMaxEmblemQueue, kCapped},
      {"party marks (m_memberMarks)", [](const M& m) { return m.m_memberMarks.size(); }, M::kMaxMemberMarks,
       kCapped},
      {"guild marks (m_memberMarks2)", [](const M& m) { return m.m_memberMarks2.size(); }, M::kMaxGuildMarks,
       kCapped},
      {"compass marks (m_compassMarks)", [](const M& m) { return m.m_compassMarks.size(); }},
      {"looping sounds", [](const M& m) { return m.GetLoopingSounds().size(); }, kMaxLoopingSounds, kCapped},
      {"actors in the world", [](const M& m) { return m.GetWorld() ? m.GetWorld()->GetActors().size() : 0; },
       CWorld::kMaxActors, kCapped},
      {"ground items in the world", WorldObjectsOf<CGroundItem>, CWorld::kMaxGroundItems, kCapped},
      {"skill units in the world", WorldObjectsOf<CSkillUnit>, CWorld::kMaxSkillUnits, kCapped},
      {"other objects in the world", OtherWorldObjects, kListBound, kWithNewIds},
      {"effects in the world", WorldObjectsOf<CEffect>, CEffectHolder::kMaxWorldEffects, kCapped},
      // The effects' parts, which an effect spawns for as long as it runs and which end by their own frames
      // (a few hundred of them) or with it: they fill up over the frames, as many as the world's effects
      // spawn; these are listed for the held bytes they take, not judged.
      {"effect primitives in the world", WorldObjectsOf<CEffectPrimitive>, SIZE_MAX, kCapped},
      {"effects of one holder (m_effectList)", MostEffectsOfAHolder, CEffectHolder::kMaxEffects, kCapped},
      {"hits waiting in the actors' queues (m_hitQueue)", HitQueues,
       CWorld::kMaxActors * CGameActor::kMaxQueuedHits, kWithNewIds},
      {"sprites attached to one actor (m_attached)", MostOfAnActor<AttachedSprites>},
      {"numbers shown over one actor (m_numberKinds)", MostOfAnActor<NumberKinds>},
      {"casts with a target circle", [](const M&) { return CMagicTarget::GetCastCount(); },
       CWorld::kMaxActors, kWithNewIds},
      // One window of an id, but for the kinds of which the window manager keeps a few (each kind's own
      // cap): the windows fill up to those.
      {"windows", [](const M&) { return g_windowMgr.GetWindows().size(); }, kListBound, kCapped},
      {"whisper windows", [](const M&) { return g_windowMgr.GetWhisperWindowCount(); },
       UIWindowMgr::kMaxWhisperWindows, kCapped},
      {"whisper names (m_whisperTargets)", [](const M&) { return g_windowMgr.GetWhisperTargets().size(); },
       UIWindowMgr::kMaxWhisperTargets, kCapped},
      {"status icons (m_statusIcons)", [](const M&) { return g_windowMgr.m_statusIcons.size(); },
       UIWindowMgr::kMaxStatusIcons, kCapped},
      // Both mirror the status icons.
      {"status changes (g_statusChanges)", [](const M&) { return g_statusChanges.size(); },
       UIWindowMgr::kMaxStatusIcons, kCapped},
      {"active states (m_activeStates)", [](const M&) { return g_session.m_activeStates.size(); },
       UIWindowMgr::kMaxStatusIcons, kCapped},
      {"account names (m_accountNames)", [](const M&) { return g_session.m_accountNames.size(); },
       S::kMaxAccountNames, kCapped},
      {"skill delays (m_skillDelays)", [](const M&) { return g_session.m_skillDelays.size(); },
       S::kMaxSkillDelays, kCapped},
      {"actor values (m_actorValues)", [](const M&) { return g_session.m_actorValues.size(); },
       S::kMaxActorValues, kCapped},
      {"quests (m_quests)", [](const M&) { return g_session.m_quests.size(); }, S::kMaxQuests, kCapped},
      {"party members (m_partyMembers)", [](const M&) { return g_session.m_partyMembers.size(); },
       S::kMaxListMembers, kCapped},
      {"friends (m_friends)", [](const M&) { return g_session.m_friends.size(); }, S::kMaxListMembers,
       kCapped},
      {"inventory items (m_inventoryItems)", SessionItems<&S::m_inventoryItems>, kKeyRange16, kCapped},
      {"shop items (m_shopItems)", SessionItems<&S::m_shopItems>, kKeyRange16, kCapped},
      {"purchase items (m_purchaseItems)", SessionItems<&S::m_purchaseItems>, kKeyRange16, kCapped},
      {"sell items (m_sellItems)", SessionItems<&S::m_sellItems>, kKeyRange16, kCapped},
      {"storage items (m_storageItems)", SessionItems<&S::m_storageItems>, kKeyRange16, kCapped},
      {"cart items (m_cartItems)", SessionItems<&S::m_cartItems>, kKeyRange16, kCapped},
      {"vendor items (m_vendorItems)", SessionItems<&S::m_vendorItems>, kKeyRange16, kCapped},
      {"mirrored items (m_mirrorItems)", SessionItems<&S::m_mirrorItems>, kKeyRange16, kCapped},
      {"own shop items (m_myShopItems)", SessionItems<&S::m_myShopItems>, kKeyRange16, kCapped},
      {"merchant purchase items (m_merchantPurchaseItems)", SessionItems<&S::m_merchantPurchaseItems>,
       kKeyRange16, kCapped},
      {"own vending items (m_myVendingItems)", SessionItems<&S::m_myVendingItems>, kKeyRange16, kCapped},
      {"merchant purchases sent (m_merchantPurchaseSent)", SessionItems<&S::m_merchantPurchaseSent>,
       kKeyRange16, kCapped},
      {"skills (m_skills)", SessionSkills<&S::m_skills>, kKeyRange16, kCapped},
      {"homunculus skills (m_homunSkills)", SessionSkills<&S::m_homunSkills>, kKeyRange16, kCapped},
      {"mercenary skills (m_mercSkills)", SessionSkills<&S::m_mercSkills>, kKeyRange16, kCapped},
      {"guild skills (m_guildSkills)", SessionSkills<&S::m_guildSkills>, kKeyRange16, kCapped},
      {"item skills (m_itemSkills)", SessionSkills<&S::m_itemSkills>, kKeyRange16, kCapped},
      {"guild members", [](const M&) { return g_guildInfo.m_members.size(); }, CGuildInfo::kMaxMembers,
       kCapped},
      {"guild positions", [](const M&) { return g_guildInfo.m_positions.size(); }},
      {"guild position titles (m_positionTitles)",
       [](const M&) { return g_guildInfo.m_positionTitles.size(); }, CGuildInfo::kMaxPositionTitles, kCapped},
      {"guild relations", [](const M&) { return g_guildInfo.m_relations.size(); }, CGuildInfo::kMaxRelations,
       kCapped},
      {"guild bans", [](const M&) { return g_guildInfo.m_bans.size(); }, CGuildInfo::kMaxBans, kCapped},
      {"other guilds", [](const M&) { return g_guildInfo.m_otherGuilds.size(); }},
      {"texts shown without a message (g_shownWithoutMessage)",
       [](const M&) { return ShownTextsWithoutMessage().size(); }, kMaxShownTexts, kCapped},
      // The resources and textures of the data's files the stay draws, each loaded once: they fill as the
      // animations, looks and windows come to new pictures, and go after a while unused.
      {"loaded resources", [](const M&) { return CResMgr::GetInstance().GetCacheSizes().loaded; }, kListBound,
       kCapped},
      {"resource aliases asked for (aliasOf)",
       [](const M&) { return CResMgr::GetInstance().GetCacheSizes().aliases; }, kListBound, kCapped},
      {"resources of one kind that failed (missing)",
       [](const M&) { return CResMgr::GetInstance().GetCacheSizes().missing; }, CResMgr::kMaxMissingKept,
       kCapped},
      {"resources reported missing (m_reported)",
       [](const M&) { return CResMgr::GetInstance().GetCacheSizes().reported; }, CResMgr::kMaxMissingKept,
       kCapped},
      {"textures (m_textures)", [](const M&) { return g_textureMgr.GetCount(); }, kListBound, kCapped},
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

// The lists' sizes at one moment.
inline std::vector<size_t> Sizes(const CGameMode& mode) {
  std::vector<size_t> sizes;
  for (const GrownList& list : ServerGrownLists()) sizes.push_back(list.size(mode));
  return sizes;
}

// How the input's packets play again: as they came, or with every id they name shifted to one the stay has
// not seen (shift 1, 2, ... for the first, second, ... such play).
enum class Ids { kSame, kFresh };

// The replays are judged at checkpoints: after kCheckpoint, 2 kCheckpoint and 4 kCheckpoint replays, first
// of replays with the same ids, then of replays with fresh ones. A list grows when it got longer from each
// checkpoint to the next, by whatever amounts: a list that grows every play, every other play, in steps that
// vary or double, all do; one that fills for a few plays and then stops does not. With two replays before
// the first checkpoint, growth at every other play shows in both spans.
inline constexpr int kCheckpoint = 2;
// Held bytes the replays with the same ids may add between two checkpoints and still count as no growth:
// caches and pools that settle, a vector's room doubled. A list growing by an entry of a few bytes per play
// shows in the lists' sizes instead.
inline constexpr size_t kHeldBytesSlack = 128 * 1024;

// The state of the replays at a checkpoint: the lists' sizes, and the held bytes the replays with the same
// ids added while no list changed (a replay that adds to a list adds its entries' bytes too: the list is
// judged, not the bytes; a replay with fresh ids fills the lists and caches keyed by the ids).
struct Checkpoint {
  std::vector<size_t> sizes;
  long addedBytes = 0;
};

// Whether the replays judge a list's growth: every list without a cap, but the lists that follow the ids in
// the replays with fresh ones.
inline bool Judged(Ids ids, size_t list) {
  const Growth growth = ServerGrownLists()[list].growth;
  return growth == Growth::kNone || (growth == Growth::kWithNewIds && ids == Ids::kSame);
}

// The first judged list that grew over both spans (its index), the number of lists when none did and the
// held memory grew by more than the slack over both, else -1.
inline long Growing(Ids ids, const Checkpoint& a, const Checkpoint& b, const Checkpoint& c) {
  const size_t lists = ServerGrownLists().size();
  for (size_t i = 0; i < lists; ++i)
    if (Judged(ids, i) && a.sizes[i] < b.sizes[i] && b.sizes[i] < c.sizes[i]) return static_cast<long>(i);
  const long slack = static_cast<long>(kHeldBytesSlack);
  if (b.addedBytes > a.addedBytes + slack && c.addedBytes > b.addedBytes + slack)
    return static_cast<long>(lists);
  return -1;
}

// Whether anything the replays judge grew from one checkpoint to the next.
inline bool AnyGrowth(Ids ids, const Checkpoint& a, const Checkpoint& b) {
  for (size_t i = 0; i < ServerGrownLists().size(); ++i)
    if (Judged(ids, i) && b.sizes[i] > a.sizes[i]) return true;
  return b.addedBytes > a.addedBytes + static_cast<long>(kHeldBytesSlack);
}

// Stops the target: the list (or the memory) named, with its values at the checkpoints.
[[noreturn]] inline void ReportGrowth(long what, Ids ids, const Checkpoint (&at)[3]) {
  const std::vector<GrownList>& lists = ServerGrownLists();
  const bool list = what < static_cast<long>(lists.size());
  const size_t i = static_cast<size_t>(what);
  std::fprintf(stderr,
               "==FUZZ== %s grows each time the input's packets play again with %s ids (after %d, %d and %d "
               "plays:",
               list ? lists[i].name : "the held memory", ids == Ids::kSame ? "the same" : "fresh",
               kCheckpoint, 2 * kCheckpoint, 4 * kCheckpoint);
  for (const Checkpoint& c : at)
    std::fprintf(stderr, " %ld", list ? static_cast<long>(c.sizes[i]) : c.addedBytes);
  std::fprintf(stderr, "%s)\n", list ? " entries" : " bytes added");
  std::abort();
}

// Stops the target when a list holds more than its bound.
inline void CheckBounds(const std::vector<size_t>& sizes, const char* when) {
  const std::vector<GrownList>& lists = ServerGrownLists();
  for (size_t i = 0; i < lists.size(); ++i) {
    if (sizes[i] <= lists[i].bound) continue;
    std::fprintf(stderr, "==FUZZ== %s holds %zu entries %s, more than %zu: it grows without bound\n",
                 lists[i].name, sizes[i], when, lists[i].bound);
    std::abort();
  }
}

// Plays the input's packets again (play(Ids, n) plays them the n-th time of their kind, and the time after
// them), with the same ids and then with fresh ones, and stops the target when something grows or a list
// passes its bound. The replays of a kind end at the second checkpoint when nothing grew since the first.
template <class Play>
void CheckReplays(const CGameMode& mode, Play play) {
  for (Ids ids : {Ids::kSame, Ids::kFresh}) {
    Checkpoint at[3];
    long addedBytes = 0;
    for (int n = 1, next = 0; next < 3; ++n) {
      std::vector<size_t> before;
      if (ids == Ids::kSame) before = Sizes(mode);
      const size_t held = HeldBytes();
      play(ids, n);
      std::vector<size_t> after = Sizes(mode);
      if (ids == Ids::kSame && after == before)
        addedBytes += static_cast<long>(HeldBytes()) - static_cast<long>(held);
      if (n != kCheckpoint << next) continue;
      CheckBounds(after, "after the input's packets played again");
      at[next] = {std::move(after), addedBytes};
      if (next == 1 && !AnyGrowth(ids, at[0], at[1])) break;
      ++next;
    }
    if (at[2].sizes.empty()) continue;
    const long what = Growing(ids, at[0], at[1], at[2]);
    if (what >= 0) ReportGrowth(what, ids, at);
  }
}

// Checks the lists of a long stay (kept from input to input) at the end of an input, before the stay's end
// empties any: each within its bound.
inline void CheckBounded(const CGameMode& mode) { CheckBounds(Sizes(mode), "after this input"); }

}  // namespace fuzzgrowth
