// Skeletal-model actors: monsters and NPCs drawn as posed, deformed 3D models instead of sprites.
#pragma once

#include "world/GameActor.h"
#include "world/SkelBody.h"

#include <memory>
#include <string>

class CTexture;

class C3dActor : public CGameActor {
 public:
  static constexpr size_t kMaxNameLength = 259;
  // Jobs with larger pick sizes, and the guild flag.
  static constexpr int kBigPickJobs[2] = {1181, 1284};
  static constexpr int kGuildFlagJob = 722;

  explicit C3dActor(const char* modelName);
  ~C3dActor() override;

  bool OnProcess() override;
  void Render(const C3dMatrix& view) override;
  void SetAction(int action, int unused, int once) override;
  void ProcessMotion() override;
  void SetJobAndSex(int job, int sex, int flag) override;
  void UpdateWalkFrame() override {}
  int GetAttackFrame() const override { return 0; }
  void LeaveCorpse() override;
  bool HasOwnMotionEnd() const override { return true; }

  // The guild flag's emblem face, made on first use.
  CTexture* GetEmblemTexture();
  // The motion a sprite action base plays.
  static int MotionOfAction(int action);

  const std::string& GetModelName() const { return m_modelName; }
  const CSkelBody& GetBody() const { return m_body; }
  int GetPlayingMotion() const { return m_playingMotion; }
  plat::SkelControlId GetControl(int motion) const { return m_controls[motion]; }
  float GetModelFacing() const { return m_modelFacing; }

  uint8_t m_alpha = 255;

 private:
  void StopAllControls();
  // The attack motion, once it has run out, gives way to the endless stand.
  void ReturnFromAttack();
  void UpdateFacing();

  std::unique_ptr<CTexture> m_emblemTexture;
  // A face made before its guild's emblem came looks for the emblem again now and then.
  bool m_emblemOnFace = false;
  uint32_t m_emblemLookedAt = 0;
  CSkelBody m_body;
  float m_modelFacing = 0;
  int32_t m_playingMotion = 0;
  std::string m_modelName;
  plat::SkelControlId m_controls[CSkelBody::kMotions] = {};
  uint8_t m_firstProcess = 1;
};
