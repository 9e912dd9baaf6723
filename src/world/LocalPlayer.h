// The local player: the player's own character, which turns clicks into move, attack, pick-up and skill
// requests.
#pragma once

#include "world/ActorOption.h"
#include "world/Pc.h"

#include <cstdint>
#include <utility>
#include <vector>

class CEffect;
class CLocalPlayer;
class CMode;
struct SkillPosRecord;
struct vector3d;

// The pending order of the local player.
enum ProceedType : int32_t {
  kProceedNone = 0,
  kProceedAttack = 1,
  kProceedPickUp = 2,
  kProceedSkill = 3,
  kProceedGroundSkill = 4,
  kProceedAttackSlow = 5,
  kProceedUnitSkill = 6,
};

// What the local player asks of the running game mode (the mode installs
// these for its stay; a missing entry is a search that finds the start cell
// and a request list that is always empty).
struct PlayerHost {
  void (*stepToward)(CMode* mode, int targetX, int targetY, int* x, int* y) = nullptr;
  void (*findFreeCellAway)(CMode* mode, float x1, float z1, float x2, float z2, int* cellX, int* cellY,
                           int distance) = nullptr;
  // The mode's list of ground items whose pick-up was asked for.
  bool (*hasPickupRequest)(CMode* mode, uint32_t id) = nullptr;
  void (*addPickupRequest)(CMode* mode, uint32_t id) = nullptr;
  void (*addGroundObj)(CMode* mode, const vector3d* pos, int effectId, int lifetime, int value) = nullptr;
  // The range of the skill selected in the mode.
  int (*selectedSkillRange)(CMode* mode) = nullptr;
  // Hands a ground-skill record to the window of id, made when missing.
  void (*sendToWindow)(int windowId, const SkillPosRecord* record) = nullptr;
  // The zone request that turns the server's effects off (1) or on (0).
  void (*sendEffectSetting)(int off) = nullptr;
};

extern PlayerHost g_playerHost;
// The player's active status changes (status id, value) in arrival order,
// kept by the status handlers.
extern std::vector<std::pair<int32_t, int32_t>> g_statusChanges;
// Whether the player's status changes hold this status.
bool PlayerHasStatus(int32_t status);
// The status under which the player sees hidden figures drawn black.
constexpr int32_t kSeeHiddenStatus = 184;
// Counts map entries up to 3; the player reapplies its status effects from 2.
extern uint8_t g_mapEntryCount;
// One step of that count (the player's own state change, the map-type packet): the step that finds it at 2
// shows the player's status effects again.
void CountMapEntryStep(CLocalPlayer* player);
// The player's guild and emblem version as last received.
extern int32_t g_playerGuildId, g_playerEmblemVersion;

class CLocalPlayer : public CPc {
 public:
  // Attack and approach requests wait this long after the last one.
  static constexpr uint32_t kAttackIntervalMs = 1200;
  static constexpr uint32_t kApproachIntervalMs = 450;
  static constexpr uint32_t kMoveThrottleMs = 1000;

  CLocalPlayer();
  ~CLocalPlayer() override = default;

  bool OnProcess() override;
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;
  void SetState(int state) override;
  // The local player never reports its cell to the game mode.
  void OnStand() override {}
  void OnLeaveCell() override {}

  // Placement from the session; run by the constructor.
  void Init();
  void ProcessProceed();
  void ReapplyStatusEffects();
  // The body direction (0 to 7) the direction request gives the server for the facing.
  int GetBodyDir() const;
  // The session's pre-move delay (ms); nothing changes it, so the pre-move
  // starts on the frame after the click.
  static constexpr int32_t kPreMoveDelayMs = 0;
  // A build's name whose characters skip one status effect; empty: none.
  static constexpr const char* kQuietStatusName = "";

  int32_t m_lastMoveReqCell[2] = {-1, -1};
  uint32_t m_attackReqTime = 0;
  uint32_t m_preMoveTime = 0;
  int32_t m_proceedType = kProceedNone;
  int32_t m_isPreMove = 0;
  int32_t m_continuousAttack = 0;
  int32_t m_attackPending = 0;
  int32_t m_attackCount = 0;
  int32_t m_hasDeferredMove = 0;
  uint32_t m_proceedTarget = 0;
  uint32_t m_approachTime = 0;
  uint32_t m_moveReqTime = 0;
  int32_t m_isMoveThrottled = 0;
  int32_t m_proceedSkill = 0;
  int32_t m_proceedRange = 1;
  int32_t m_proceedLevel = 0;
  int32_t m_proceedCell[2] = {0, 0};
  int32_t m_deferredMoveCell[2] = {-1, -1};
  CEffect* m_buffEffect = nullptr;  // owned by the effect holder
  // Poisoned and blinded by the health-state bits (0x81 and 0x10); the drawing of water and models reads
  // the blindness.
  uint8_t m_isPoisoned = 0, m_isBlind = 0;

 private:
  CMode* Mode() const;
  intptr_t ModeMsg(int msg, intptr_t v1 = 0, intptr_t v2 = 0, intptr_t v3 = 0) const;
  void Walk(const int32_t* record);
  void ClickCell(int x, int y);
  void RequestMove(int x, int y);
  void LookAtCell(int x, int y);
  void CastGroundSkill();
  // My cell and sub-cell now.
  void CurrentCell(int* x, int* y, int* subX = nullptr, int* subY = nullptr) const;
  bool Arrived() const;
  bool IsSittingOrHidden() const { return m_stateId == kSit || IsHidingOption(m_option); }
  // The approach cell at range cells from a point, toward me.
  void ApproachCell(float x, float z, int range, int* cellX, int* cellY) const;
  // Sends a move to the approach cell unless it is the last one asked for.
  bool Approach(int cellX, int cellY);
  void ProceedPickUp();
  void ProceedSkill();
  void ProceedGroundSkill();
  void ProceedUnitSkill();
  void ProceedAttack();
};
