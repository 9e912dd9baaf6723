// The growth check of the fuzz targets that play zone packets: the lists a server's packets add to, read
// through their owners, and the memory the client holds. A stay may last for hours of packets, so none of
// them may grow with the number of packets a server repeats: an input's packets played again and again
// must leave them as they were after the first plays.
#pragma once

#include "app/MsgStr.h"
#include "effect/Effect.h"
#include "game/GameMode.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "world/GameActor.h"
#include "world/World.h"

#include <malloc.h>
#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzzgrowth {

// The most entries a list of a stay may hold when its owner names no cap of its own, whatever a server sends
// over hours: far more than a player's screen shows, far less than a server repeating packets with new ids
// makes of a list without a bound.
inline constexpr size_t kListBound = 4096;

// A list the server's packets add to, its size in a stay and the most entries it may hold.
struct GrownList {
  const char* name;
  size_t (*size)(const CGameMode& mode);
  size_t bound = kListBound;
};

// The world's objects but its effects: an effect lives for the number of frames its id gives (up to minutes
// of them), which these checks do not step through; every other object ends by the clock or with its owner.
inline size_t WorldObjects(const CGameMode& mode) {
  size_t n = 0;
  if (const CWorld* world = mode.GetWorld())
    for (const auto& object : world->GetObjects()) n += dynamic_cast<const CEffect*>(object.get()) == nullptr;
  return n;
}

inline size_t HitQueues(const CGameMode& mode) {
  size_t n = 0;
  if (const CWorld* world = mode.GetWorld())
    for (const CGameActor* actor : world->GetActors()) n += actor->GetHitQueueCount();
  return n;
}

// Every list of the stay and the session that a packet can add an entry to, with the cap its owner gives.
inline const std::vector<GrownList>& ServerGrownLists() {
  using M = CGameMode;
  static const std::vector<GrownList> lists = {
      {"skill units seen (m_seenUnits)", [](const M& m) { return m.m_seenUnits.size(); }, M::kMaxSeenUnits},
      {"chat room owners (m_chatRoomOwners)", [](const M& m) { return m.m_chatRoomOwners.size(); },
       M::kMaxChatRooms},
      {"guild notices waiting for a name (m_guildNotices)",
       [](const M& m) { return m.m_guildNotices.size(); }, M::kMaxGuildNotices},
      {"character name requests (m_charNameRequests)", [](const M& m) { return m.m_charNameRequests.size(); },
       M::kMaxNameRequests},
      {"character names (m_charNames)", [](const M& m) { return m.m_charNames.size(); }, M::kMaxNamesKept},
      {"actor name requests (m_nameRequests)", [](const M& m) { return m.m_nameRequests.size(); },
       M::kMaxNameRequests},
      {"actor names (m_actorNames)", [](const M& m) { return m.m_actorNames.size(); }, M::kMaxNamesKept},
      {"marked ids (m_markedIds)", [](const M& m) { return m.m_markedIds.size(); }, M::kMaxMarkedIds},
      {"actor cells (m_actorCells)", [](const M& m) { return m.m_actorCells.size(); }},
      {"emblem requests (m_emblemQueue)", [](const M& m) { return m.m_emblemQueue.size(); },
       M::kMaxEmblemQueue},
      {"party marks (m_memberMarks)", [](const M& m) { return m.m_memberMarks.size(); }, M::kMaxMemberMarks},
      {"guild marks (m_memberMarks2)", [](const M& m) { return m.m_memberMarks2.size(); }, M::kMaxGuildMarks},
      {"compass marks (m_compassMarks)", [](const M& m) { return m.m_compassMarks.size(); }},
      {"looping sounds", [](const M& m) { return m.GetLoopingSounds().size(); }, kMaxLoopingSounds},
      {"world objects but effects", WorldObjects},
      {"hits waiting in the actors' queues (m_hitQueue)", HitQueues},
      {"windows", [](const M&) { return g_windowMgr.GetWindows().size(); }},
      {"account names (m_accountNames)", [](const M&) { return g_session.m_accountNames.size(); },
       CSession::kMaxAccountNames},
      {"skill delays (m_skillDelays)", [](const M&) { return g_session.m_skillDelays.size(); },
       CSession::kMaxSkillDelays},
      {"actor values (m_actorValues)", [](const M&) { return g_session.m_actorValues.size(); },
       CSession::kMaxActorValues},
      {"quests (m_quests)", [](const M&) { return g_session.m_quests.size(); }, CSession::kMaxQuests},
      {"party members (m_partyMembers)", [](const M&) { return g_session.m_partyMembers.size(); },
       CSession::kMaxListMembers},
      {"friends (m_friends)", [](const M&) { return g_session.m_friends.size(); }, CSession::kMaxListMembers},
      {"guild members", [](const M&) { return g_guildInfo.m_members.size(); }, CGuildInfo::kMaxMembers},
      {"guild positions", [](const M&) { return g_guildInfo.m_positions.size(); }},
      {"guild relations", [](const M&) { return g_guildInfo.m_relations.size(); }, CGuildInfo::kMaxRelations},
      {"guild bans", [](const M&) { return g_guildInfo.m_bans.size(); }, CGuildInfo::kMaxBans},
      {"other guilds", [](const M&) { return g_guildInfo.m_otherGuilds.size(); }},
      {"texts shown without a message (g_shownWithoutMessage)",
       [](const M&) { return ShownTextsWithoutMessage().size(); }},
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

// The lists' sizes and the held bytes at one moment.
struct Sample {
  std::vector<size_t> sizes;
  size_t heldBytes = 0;
};

inline Sample Take(const CGameMode& mode) {
  Sample s;
  for (const GrownList& list : ServerGrownLists()) s.sizes.push_back(list.size(mode));
  s.heldBytes = HeldBytes();
  return s;
}

// Held bytes that the same packets may add at each play and still count as no growth: caches and pools
// that settle, a vector's room doubled. Growth of a list by an entry of a few bytes per play shows in the
// lists' sizes instead.
inline constexpr size_t kHeldBytesSlack = 256 * 1024;

// The plays of the same packets after the first: at least these, and while anything still grows, up to the
// most. A list with a cap may fill for a while (a few entries each play) before it stops; one without a cap
// grows at every play.
inline constexpr int kMinReplays = 3, kMaxReplays = 64;

// Whether the samples taken after each play show growth at every play: a list by the same number of
// entries each time, or held memory by more than the slack each time. Names what grows (null: nothing).
inline const char* Growing(const std::vector<Sample>& plays, size_t* list) {
  const std::vector<GrownList>& lists = ServerGrownLists();
  for (size_t i = 0; i < lists.size(); ++i) {
    bool grows = plays[1].sizes[i] > plays[0].sizes[i];
    const size_t step = plays[1].sizes[i] - plays[0].sizes[i];
    for (size_t p = 2; grows && p < plays.size(); ++p)
      grows = plays[p].sizes[i] > plays[p - 1].sizes[i] && plays[p].sizes[i] - plays[p - 1].sizes[i] == step;
    if (grows) {
      *list = i;
      return lists[i].name;
    }
  }
  bool grows = true;
  for (size_t p = 1; grows && p < plays.size(); ++p)
    grows = plays[p].heldBytes > plays[p - 1].heldBytes + kHeldBytesSlack;
  *list = lists.size();
  return grows ? "the held memory" : nullptr;
}

// Plays the input's packets again (play, then a sample of the stay) as long as the check needs: the target
// stops and names what grows when a list or the held memory grows at every one of the most plays.
template <class Play>
void CheckReplays(const CGameMode& mode, Play play) {
  std::vector<Sample> plays;
  const char* what = nullptr;
  size_t list = 0;
  for (int n = 0; n < kMaxReplays; ++n) {
    play();
    plays.push_back(Take(mode));
    if (n + 1 < kMinReplays) continue;
    what = Growing(plays, &list);
    if (!what) return;
  }
  std::fprintf(stderr, "==FUZZ== %s grows each time the input's packets play again:", what);
  for (const Sample& s : plays)
    std::fprintf(stderr, " %zu", list < ServerGrownLists().size() ? s.sizes[list] : s.heldBytes);
  std::fprintf(stderr, "\n");
  std::abort();
}

// Checks the lists of a long stay (kept from input to input): each within its bound.
inline void CheckBounded(const CGameMode& mode) {
  const std::vector<GrownList>& lists = ServerGrownLists();
  for (const GrownList& list : lists) {
    const size_t n = list.size(mode);
    if (n <= list.bound) continue;
    std::fprintf(stderr,
                 "==FUZZ== %s holds %zu entries after this input, more than %zu: it grows without bound\n",
                 list.name, n, list.bound);
    std::abort();
  }
}

}  // namespace fuzzgrowth
