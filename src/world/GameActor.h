// Actors: the creatures of the map that the zone handlers add and find by account id.
#pragma once

#include "world/EffectHolder.h"
#include "world/PathFinder.h"

#include <cstdint>
#include <list>
#include <utility>
#include <vector>

class CAiHost;
class CWorld;
class UIBalloonText;
class UIWindow;

// A delayed hit: shown by the target when its due time comes.
struct HitRecord {
  int32_t displayId = 0;  // the actor message under which it is shown
  int32_t damage = 0;     // negative heals; kNoDamage shows nothing
  uint32_t dueTime = 0;
  uint32_t attacker = 0;
  int32_t slideX = -1, slideY = -1;  // push-back cell, -1 to stay
  int32_t effect1 = -1;
  int32_t effect2 = -1;  // -2 no flash and no sound; 122 turns the target
  int32_t value = 1;     // 1 for attacks, the skill level, or a running total
  float hurtFactor = 0;
};

// Records the zone handlers hand to actors with the entry and move messages.
struct MoveRecord {
  uint32_t time = 0;
  int32_t x0 = 0, y0 = 0, subX = 8, subY = 8, x1 = 0, y1 = 0;
};

// The base of every creature on the map: player characters, NPCs, monsters
// and companions. Its process step is each class's own; the base gives the
// state machine, the messages, the walk and the hit display they share.
class CGameActor : public CEffectHolder {
 public:
  static constexpr int32_t kNoDamage = -29999;
  static constexpr uint32_t kNoAid = 0xffffffffu;
  static constexpr int kMarkSlots = 12;
  static constexpr size_t kReservedHits = 16;
  // The most hits waiting in the queue: an action brings at most 37 records; a server's flood of attacks
  // past the cap loses the newest hits' pictures, not the frame's time.
  static constexpr size_t kMaxQueuedHits = 256;
  static constexpr int kPartyMarkEffect = 160;
  // The states of m_stateId.
  enum State : int {
    kStand = 0,
    kWalk = 1,
    kAttack = 2,
    kDead = 3,
    kHurt = 4,
    kPickUp = 5,
    kSit = 6,
    kAttack2 = 7,
    kCastFace = 8,
    kAttack3 = 9,
    kSleep = 10,
    kStandby = 11,
    kCastPose = 12,
    kCastBar = 13,
  };
  // The mark kinds of m_markSlots, one slot each.
  enum MarkSlot : int {
    kSlotBird,
    kSlotCart,
    kSlotMark2,
    kSlotIce,
    kSlotCurse,
    kSlotSleep,
    kSlotStun,
    kSlotMark9,
    kSlotMark10,
    kSlotMark11,
    kSlotEmotion34,
    kSlotCompanion
  };

  CGameActor();
  ~CGameActor() override;

  // The step every actor class shares: the hit queue, then the state machine.
  bool OnProcess() override;
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;
  int GetDirection(float angle) const override;
  void SetAction(int action, int unused, int motionType) override;

  virtual bool ProcessState();
  virtual void SetState(int state);
  virtual void OnStand();
  virtual void OnLeaveCell();
  virtual void SetJobAndSex(int job, int sex, int flag) {}
  // The server's job change of an actor; only NPCs and monsters take it.
  virtual void ChangeJob(int job, int flag) {}
  virtual void SetJobAppearance(int effectiveJob) {}
  // One piece of the look by the look types of the look-change packets: the
  // job (type 0) for every actor; the rest only player characters draw.
  virtual void SetLook(int type, int value) {
    if (type == 0) SetJob(value);
  }
  virtual int GetWeapon() const { return -1; }
  virtual void UpdateWalkFrame();
  virtual int GetAttackFrame() const;
  virtual void LeaveCorpse();
  virtual void SetAttackMotion(int value);
  virtual void SetExtraValues(int a, int b) {}
  virtual void SetGuild(int guildId, int emblemVersion);
  virtual int GetGuildId() const { return m_guildId; }
  virtual int GetEmblemVersion() const { return m_emblemVersion; }
  // Actors without an action file (skeletal models) report the end of their motions themselves.
  virtual bool HasOwnMotionEnd() const { return false; }
  // The companions' command records (kind 0 homunculus, 1 mercenary); null for other kinds.
  uint8_t* GetAiCommand(int kind) { return kind == 0 || kind == 1 ? m_aiCommand[kind] : nullptr; }
  uint8_t* GetAiReservedCommand(int kind) { return kind == 0 || kind == 1 ? m_aiCommand[2 + kind] : nullptr; }
  void SetAiCommand(const uint8_t* record, int kind);
  void SetAiReservedCommand(const uint8_t* record, int kind);
  // The effect counter of option bits 0 and 13, once per frame.
  void UpdateTimedVisuals();

  // Jobs.
  static bool IsPcJob(int job) { return (job >= 0 && job <= 27) || (job >= 4001 && job <= 5999); }
  static int ApplyMountBits(int job, int option);
  static int BaseOfMountedJob(int job);
  int GetEffectiveJob() const { return ApplyMountBits(m_job, m_option); }
  void SetJob(int job);
  void SetSex(int value) { m_sex = value & 1; }
  void SetAid(uint32_t aid);

  // Walking.
  bool StartPath(int x0, int y0, int subX, int subY, int x1, int y1, int msPerCell);
  // The vanish fade; false once it has ended.
  bool UpdateFade();
  void Vanish();
  void SetBodyState(int bodyState, int option, int healthState, bool announce);

  // Effects by id: every one stopped, the first one stopped (false when there is none or it would not go),
  // and a launch that hands the new effect the vector (x, 0, 0).
  void RemoveAllEffects(int id);
  bool RemoveOneEffect(int id);
  void LaunchWithVector(int id, float x);

  // Hits.
  void DoAction(const int32_t* record);
  void DoSkillAction(const int32_t* record);
  void DoGroundSkill(const int32_t* record);
  void QueueHit(int msg, const HitRecord& record, int total);
  void ProcessHitQueue();
  void ShowHit(int msg, const HitRecord& record);
  void ShowNumber(int number, uint32_t color, int kind);
  void RemoveNumbers();
  void LaunchAttackProjectile(uint32_t target, float delay);
  void ShowStatus(int status, int on, int level);
  void ShowAura();
  void RemoveAura();
  size_t GetHitQueueCount() const { return m_hitQueue.size(); }

  void SetExtraValue(int value) { m_extraValue = value; }
  void SetKindValue(int value) { m_kindValue = value; }
  bool IsPlayer() const;

  int32_t m_cellX = 0, m_cellY = 0;
  int32_t m_moveSpeed = 150;
  int32_t m_oneShotFlag = 0;
  int32_t m_stuck = 0;
  int32_t m_poseAfterWalk = 0;
  UIWindow* m_emblemBalloon = nullptr;
  UIWindow* m_markerBalloon = nullptr;
  CPathInfo m_path;
  uint32_t m_pathStartTime = 0;
  uint8_t m_keepFacing = 0;
  int32_t m_pathStep = -1;
  float m_walkDistance = 0;
  uint32_t m_lastProcessTime = 0;
  uint32_t m_lastServerTime = 0;
  uint32_t m_chatTime = 0;
  uint32_t m_targetAid = 0;
  float m_attackFrame = -1.0f;
  // Read freely; changed through SetAid once the actor is in a world, which files it under the new id.
  uint32_t m_aid = kNoAid;
  int32_t m_job = 0;
  int32_t m_sex = 0;
  uint32_t m_petTalkTime = 0;
  uint32_t m_castEndTime = 0, m_castStartTime = 0;
  // When the last emotion over it began (0 for none yet): it may be over long before anyone looks.
  uint32_t m_emotionStartTime = 0;
  int32_t m_xSize = 0, m_ySize = 0;
  int32_t m_kindValue = 0;
  // How starved the actor looks (a starving pet gets 100): its colours are drawn that much paler, out of 255.
  int32_t m_hungerLook = 0;
  std::vector<HitRecord> m_hitQueue;  // in arrival order; keeps its capacity
  int32_t m_dieAfterQueue = 0;
  int32_t m_auraShown = 0;
  uint8_t m_auraMark = 0;
  int32_t m_bodyState = 0;
  int32_t m_option = 0;
  int32_t m_healthState = 0;
  int32_t m_extraValue = 0;
  float m_slideX = 0, m_slideZ = 0;
  int32_t m_timerCount = 3600;
  uint32_t m_fadeEndTime = 0;
  int32_t m_modelKind = 0;
  // 1 while the actor's id has a party or guild mark on the minimap: its walks carry the mark along.
  int32_t m_hasMemberMark = 0;
  int32_t m_guildId = 0, m_emblemVersion = 0;
  CAiHost* m_aiHost[2] = {};
  uint8_t m_objectType = 4;
  alignas(4) uint8_t m_aiCommand[4][24] = {};  // 32-bit words: the AI host reads them as such
  CGameObject* m_markSlots[kMarkSlots] = {};
  std::list<CGameObject*> m_attached;                     // not owned: the world's object list owns them
  std::list<std::pair<CGameObject*, int>> m_numberKinds;  // the digits shown, with their kinds
  int32_t m_prevStateId = 0;
  uint32_t m_flashTime = 0;

  // Player characters only: the weapon sound that drawing queues and the frame step plays.
  int32_t m_hasPendingSound = 0;
  char m_pendingSound[80] = {};
  // Balloons over the actor, the cast bar and the actor's pick box (the balloons file).
  void UpdatePickBox(const ScreenBox& box, float screenX, float screenY) override;
  // Once per tick after the state step: places the balloons and the cast bar, ends them when due.
  void UpdateBalloons();
  void ShowChatBalloon(const char* text, int style);
  // AM_ROOM_TITLE(_OFF), AM_SHOP_TITLE(_OFF), AM_CASTBAR(_END).
  int BalloonMsg(int msg, intptr_t p1, intptr_t p2);
  // The font of the character's balloons: the player's own setting, another's from its entry.
  int16_t BalloonFontChoice() const;
  // Hands the four balloon windows to the window manager for deletion.
  void ReleaseBalloons();
  // Forgets balloon windows the window manager has deleted by itself.
  void ForgetClosedBalloons();
  // Hiding takes the emblem balloon (on guild-war maps) and the battlefield marker away; showing again
  // brings the emblem back on guild-war maps.
  void DropGuildBalloons();
  void RestoreEmblemBalloon();
  // The running world is a guild-war map.
  static bool OnGuildWarMap();
  // Effect 160 over a party member on PvP maps, once.
  void ShowPartyMark(uint32_t aid);
  // The chat balloon, made and added to the window manager on first use.
  UIBalloonText* GetChatBalloon();
  // On the death of the player's own homunculus or mercenary: closes its windows, clears its order.
  void ForgetDeadCompanion();
  UIWindow* m_chatBalloon = nullptr;
  UIWindow* m_roomBalloon = nullptr;
  UIWindow* m_shopBalloon = nullptr;
  UIWindow* m_castBar = nullptr;
  // The window manager's removal count when the balloons were last looked for in its list.
  uint64_t m_balloonsCheckedAt = ~uint64_t{0};
  int32_t m_chatBalloonWidth = 0;  // at the balloon's first placing
  int16_t m_balloonStyle = 0;      // colour style of the chat balloon for actors other than the player

 protected:
  // Ground height at a world point, 0 without a map.
  static float GroundHeight(float x, float z);
  void PlaceOnCell(int cellX, int cellY);
  void FaceActor(uint32_t aid);
  // An attached mark of kind; kept in slot (or unkept with slot -1).
  void MarkOn(int kind, int slot);
  void MarkOff(int slot);
  void Entry(const int32_t* record, bool isNew, int style);
  void MoveEntry(const int32_t* record, bool fromSubCell, bool setAid);
  // The walk of a move-entry record: from its sub-cell when asked, standing when no path is found.
  void WalkFromEntry(const int32_t* record, bool fromSubCell);
  void Slide(int x, int y, int msPerCell);
  void Die();
  void EnterForcedPose(int state);
  // The player's own pet, standing, talks now and then (state 0 of the process step).
  void PetIdleTalk(uint32_t now);
  // Death's pose: forced animations and a frozen motion end, a frozen body breaks free, the actor lies.
  void LieDown();
  // A body frozen in ice breaks free.
  void BreakIce();
  bool AdvanceMotion();
  // The actor (or the local player) of aid and its position; else null and
  // the point mirrored through this actor from the player.
  CGameObject* FindTarget(uint32_t aid, float* x, float* z) const;
  // The hit count of a record: 1 to 36 are kept, anything else is one hit.
  static int HitCount(int32_t value);
  // Extra delay of a few monsters whose attack frame comes late in their animation.
  static int LateAttackDelay(int job, bool skill);
  // The caster's own pose and the extras some skills show with it.
  void ShowSkillPose(int skill, CGameObject* target, const vector3d& targetPos);
  // A sound at this actor, heard from the local player.
  void PlayHere(const char* wave) const;

 private:
  // The position of the actor of aid (the local player for the own id);
  // false when there is none.
  bool FindActorPos(uint32_t aid, float* x, float* z) const;

  friend class CWorld;
  CWorld* m_listedIn = nullptr;  // the world whose actor list and id index hold this actor
  uint32_t m_filedAid = kNoAid;  // the id the index holds it under
};

// The Shift state the mouse input stores each frame; while it is held the actors' second pick-box depth
// table applies.
extern bool g_pickShiftHeld;
