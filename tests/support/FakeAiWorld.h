// A scripted companion world for the AI host: actors by id, command records, and what the host asked for.
#pragma once

#include "session/Session.h"
#include "world/AiHost.h"

#include <cstdint>
#include <map>
#include <vector>

namespace qeltest {

// Plays the world for the AI host: queries are answered from public fields that a test fills in,
// and what the host does is recorded in call order for the test to examine. Actors should go in
// through Add, which keeps the id list and the actor map in step. A state change is also applied
// to the stored actor and touches the global session, so later queries see its effect.
class FakeAiWorld : public AiWorld {
 public:
  struct ModeMsg {
    int message;
    intptr_t val1, val2, val3;
    SkillPosRecord record;  // copied when the message carries one
  };
  struct Action {
    uint32_t aid;
    int32_t action;
    bool loop;
  };

  // Ids come in the order they were added, not sorted as in the map.
  void GetActorIds(std::vector<uint32_t>* out) const override { *out = order; }
  bool FindActor(uint32_t aid, AiActorInfo* out) const override {
    auto it = actors.find(aid);
    if (it == actors.end()) return false;
    *out = it->second;
    return true;
  }
  bool GetPlayer(AiActorInfo* out) const override {
    if (!hasPlayer) return false;
    *out = player;
    return true;
  }
  // A known actor gets an empty record on the first request. Map entries do not move, so the
  // pointer stays valid when records for other actors are added.
  AiCommand* GetCommand(uint32_t aid, bool reserved) override {
    if (!actors.count(aid)) return nullptr;
    return reserved ? &reservedCommands[aid] : &commands[aid];
  }
  void SetState(uint32_t aid, int32_t state) override {
    // Recorded even when the actor is unknown.
    states.emplace_back(aid, state);
    auto it = actors.find(aid);
    if (it != actors.end()) it->second.state = state;
    // Every state change clears the homunculus's pending order.
    g_session.m_homunMotionRequest = 0;
  }
  void PlayAction(uint32_t aid, int32_t action, bool loop) override {
    actions.push_back({aid, action, loop});
  }
  bool IsPvpMap() const override { return pvp; }
  bool IsGuildWarMap() const override { return guildWar; }
  // The mask keeps the index within the two entries: kind 2 reads entry 0.
  int32_t GetAttackRange(int kind) const override { return attackRange[kind & 1]; }
  uint32_t GetAttackDelay(int kind) const override { return attackDelay[kind & 1]; }
  intptr_t SendModeMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3) override {
    ModeMsg m{message, val1, val2, val3, {}};
    // For message 77, val1 is the address of the caller's record. It is copied now because the
    // record may be gone when the test looks.
    if (message == 77 && val1) m.record = *reinterpret_cast<const SkillPosRecord*>(val1);
    modeMsgs.push_back(m);
    return 0;
  }
  void SendRequest(const uint8_t* data, size_t length) override {
    requests.emplace_back(data, data + length);
  }

  void Add(uint32_t aid, const AiActorInfo& info) {
    // Adding a known id replaces its data but keeps its place in the order, without listing it
    // twice.
    if (!actors.count(aid)) order.push_back(aid);
    actors[aid] = info;
  }

  std::map<uint32_t, AiActorInfo> actors;
  std::vector<uint32_t> order;
  AiActorInfo player;
  bool hasPlayer = true;
  std::map<uint32_t, AiCommand> commands, reservedCommands;
  bool pvp = false, guildWar = false;
  int32_t attackRange[2] = {1, 2};
  uint32_t attackDelay[2] = {500, 700};
  std::vector<std::pair<uint32_t, int32_t>> states;
  std::vector<Action> actions;
  std::vector<ModeMsg> modeMsgs;
  std::vector<std::vector<uint8_t>> requests;
};

}  // namespace qeltest
