// NPC, monster and companion actors: sprite actors for every job that is not a player character.
#pragma once

#include "world/GameActor.h"

#include <memory>
#include <string>

class CAiHost;
class UIWindow;

class CNpc : public CGameActor {
 public:
  // Jobs with a meaning of their own.
  static constexpr int kWarpPortal = 45;
  static constexpr int kEffectJob = 104;  // launches effect m_moveSpeed every m_xSize seconds, never drawn
  static constexpr int kAreaJob = 111;    // an invisible clickable area
  static constexpr int kHiddenJob = 139;
  static constexpr int kWarpEffect = 321;

  CNpc();
  ~CNpc() override;

  bool OnProcess() override;
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;
  void Render(const C3dMatrix& view) override;
  void SetState(int state) override;
  void OnStand() override;
  void OnLeaveCell() override;
  void SetJobAndSex(int job, int sex, int flag) override;
  void ChangeJob(int job, int) override { SetJob(job); }
  void SetJobAppearance(int effectiveJob) override;

  static bool IsHomunculusJob(int job) { return job >= 6001 && job <= 6016; }
  static bool IsMercenaryJob(int job) { return job >= 6017 && job <= 6046; }
  // The companion kind the player's own companion of this id runs as: 0
  // homunculus, 1 mercenary, -1 neither.
  static int CompanionKindOf(uint32_t aid);
  CAiHost* GetAiHost(int kind) const { return m_aiHost[kind & 1]; }

  int32_t m_lastEffectTime;
  int32_t m_warpEffectShown = 0;
  UIWindow* m_companionGauge = nullptr;  // owned by the window manager
  UIWindow* m_hpGauge = nullptr;
  int32_t m_gaugeValues[2] = {};  // current and maximum of the HP gauge

 private:
  // The job and its display name the sprite and action were last built from, and the names the pair then
  // had: an entry that repeats the job builds no file names and fetches nothing while the object still holds
  // the same pair.
  int m_appearanceJob = -1;
  std::string m_appearanceName, m_appearanceSpr, m_appearanceAct;
  bool IsUtilityJob() const;
  void EnterCreatureState(int state);
  // An invisible area's clickable size is twice what its entry gives.
  void DoubleAreaSize();
  void StandWithPerformance();
  void RunCompanionAi();
  void PlaceGauges();
  UIWindow* MakeGauge(UIWindow*& slot, int style, int height);

  std::unique_ptr<CAiHost> m_ownedHosts[2];
};
