// Balloons that follow a character every frame: its guild emblem and the battlefield enemy marker.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIEmblemBalloon : public UIFrameWnd {
 public:
  UIEmblemBalloon();
  void OnCreate(int, int) override {}
  // Follows the character when it moved on screen.
  void OnProcess() override;
  void OnDraw() override;
  // UM_SETWNDINFO: actor id, guild id, emblem version.
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  uint32_t GetActorId() const { return m_actorId; }
  const std::string& GetEmblemName() const { return m_emblemName; }

 protected:
  // The character the balloon follows; false when it is not in the world.
  virtual bool FindActor(struct WorldActorInfo& out) const;

  int32_t m_lastX = 0, m_lastY = 0;
  std::string m_emblemName;
  uint32_t m_actorId = 0;
};

class UIBattlefieldMarkBalloon : public UIEmblemBalloon {
 public:
  void OnDraw() override;
  // UM_SETWNDINFO: actor id.
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

 protected:
  // The local player when the actor id is the player's own account.
  bool FindActor(struct WorldActorInfo& out) const override;
};
