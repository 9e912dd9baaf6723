// The companions' world as their AI scripts see it: the running stay's actors, the session and the zone
// server.
#pragma once

#include "world/AiHost.h"

class CGameActor;

class CCompanionAiWorld : public AiWorld {
 public:
  void GetActorIds(std::vector<uint32_t>* out) const override;
  bool FindActor(uint32_t aid, AiActorInfo* out) const override;
  bool GetPlayer(AiActorInfo* out) const override;
  AiCommand* GetCommand(uint32_t aid, bool reserved) override;
  void SetState(uint32_t aid, int32_t state) override;
  void PlayAction(uint32_t aid, int32_t action, bool loop) override;
  // The running world's map-type flags.
  bool IsPvpMap() const override;
  bool IsGuildWarMap() const override;
  int32_t GetAttackRange(int kind) const override;
  uint32_t GetAttackDelay(int kind) const override;
  intptr_t SendModeMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3) override;
  void SendRequest(const uint8_t* data, size_t length) override;

  // What the host reads of one actor.
  static void Describe(const CGameActor& actor, AiActorInfo* out);
};

// The one companion world of the run; it holds nothing of its own.
CCompanionAiWorld& GetCompanionAiWorld();
