// Companion AI host: runs the homunculus's or mercenary's script and gives it the world and the orders.
#pragma once

#include "platform/ScriptState.h"
#include "world/ActorOption.h"
#include "world/SkillPosRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the host reads of one actor.
struct AiActorInfo {
  int32_t cellX = 0, cellY = 0;
  int32_t state = 0;
  int32_t job = 0;  // the effective job
  uint32_t targetAid = 0;
  uint32_t option = 0;     // option bits; 1, 2 and 6 hide the actor
  int32_t objectType = 0;  // 9: a monster that is no target
  int32_t guildId = 0;
  bool isPet = false;
  bool isMotionFinished = true;
};

// A command the player gave the companion with the mouse: command number,
// cell x and y, skill level, skill id, target id.
struct AiCommand {
  int32_t word[6] = {};
};

// The companion's world as the host sees it. The companion actor implements
// it over the real world and session; tests use a fake.
class AiWorld {
 public:
  virtual ~AiWorld() = default;
  // Ids of the world's actors in list order (the local player not among them).
  virtual void GetActorIds(std::vector<uint32_t>* out) const = 0;
  // The world's actor of that id; false when there is none.
  virtual bool FindActor(uint32_t aid, AiActorInfo* out) const = 0;
  // The local player; false when there is none.
  virtual bool GetPlayer(AiActorInfo* out) const = 0;
  // The actor's command record (reserved: the one given with Shift); null
  // when the actor is not in the world.
  virtual AiCommand* GetCommand(uint32_t aid, bool reserved) = 0;
  virtual void SetState(uint32_t aid, int32_t state) = 0;
  virtual void PlayAction(uint32_t aid, int32_t action, bool loop) = 0;
  virtual bool IsPvpMap() const = 0;
  virtual bool IsGuildWarMap() const = 0;
  // The companion's attack range and attack delay in ms as the zone server
  // sent them (kind 0 homunculus, 1 mercenary).
  virtual int32_t GetAttackRange(int kind) const = 0;
  virtual uint32_t GetAttackDelay(int kind) const = 0;
  // A mode message to the game mode.
  virtual intptr_t SendModeMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3) = 0;
  // A zone request.
  virtual void SendRequest(const uint8_t* data, size_t length) = 0;
};

class CAiHost {
 public:
  // The script folder; no script file outside it is read.
  static constexpr const char* kScriptFolder = "AI";
  static constexpr uint32_t kRunPeriodMs = 140;

  CAiHost(int kind, AiWorld* world);
  virtual ~CAiHost();
  CAiHost(const CAiHost&) = delete;
  CAiHost& operator=(const CAiHost&) = delete;

  // 1 without a name, 2 when no state can be made, 3 when the script fails
  // to load or run (the error is reported; the state is kept), else 0.
  int Load(const char* fileName);
  // Loads the script the session's user-AI switch names for this kind.
  int LoadDefault();
  // Runs the script's AI function for the companion at most once per 140
  // ms. 1 when it failed: the error is reported and the state closed.
  int Run(uint32_t companionAid);
  // Closes the state and forgets a failure (the companion left or changed maps).
  void Close();
  bool IsLoaded() const { return m_script.IsOpen(); }
  // True when the companion should load its script: none is loaded and the
  // last one did not fail. A failed script is not retried every step (its
  // error box would return each time): the companion stops acting until it
  // is closed, i.e. it leaves, dies or changes maps.
  bool NeedsLoad() const { return !m_script.IsOpen() && !m_failed; }
  bool HasFailed() const { return m_failed; }
  int GetKind() const { return m_kind; }

  // The script file for a kind and user-AI switch.
  static const char* ScriptFileFor(int kind, bool userAi);

  // The script functions (public for the registration table).
  void GetActors(plat::ScriptCall& call);
  void Trace(plat::ScriptCall& call);
  void GetTick(plat::ScriptCall& call);
  void SkillGround(plat::ScriptCall& call);
  void IsMonster(plat::ScriptCall& call);
  void TraceAI(plat::ScriptCall& call);
  void MoveToOwner(plat::ScriptCall& call);
  void Move(plat::ScriptCall& call);
  void GetMsg(plat::ScriptCall& call);
  void GetResMsg(plat::ScriptCall& call);
  void SkillObject(plat::ScriptCall& call);
  void GetV(plat::ScriptCall& call);
  void Attack(plat::ScriptCall& call);

 private:
  void Register();
  // The error's box, once in the run for the script file and the phase ("load" or "run").
  void ReportError(const char* phase, const std::string& text) const;
  // True when aid is the player's homunculus or mercenary and its actor is
  // in the world.
  bool IsCompanionInWorld(uint32_t aid, AiActorInfo* info) const;
  bool FindAny(uint32_t aid, AiActorInfo* info) const;
  void PushCommand(plat::ScriptCall& call, bool reserved);
  bool IsMonsterAid(uint32_t aid) const;

  plat::ScriptState m_script;
  std::string m_fileName;  // the script file loaded last
  AiWorld* m_world;        // borrowed
  uint32_t m_orderStart = 0;
  uint32_t m_orderDuration = 0;
  int32_t m_kind;
  uint32_t m_lastRun = 0;
  uint32_t m_lastAttack = 0;
  bool m_hasAttacked = false;
  bool m_failed = false;
};

// Companion skill ids: homunculus 8001 to 8016, mercenary 8201 to 8240.
constexpr bool IsCompanionSkill(int32_t id) {
  return (id >= 8001 && id <= 8016) || (id >= 8201 && id <= 8240);
}
