// The fading model a dead skeletal-model actor leaves: plays its dead motion once, fades and goes.
#pragma once

#include "world/GameObject.h"
#include "world/SkelBody.h"

#include <string>

class C3dModelObject : public CGameObject {
 public:
  static constexpr int kDeadMotion = 3;
  // Steps fully visible, and the step after which the object is gone.
  static constexpr int kFadeStart = 355;
  static constexpr int kLastStep = 600;

  explicit C3dModelObject(const char* modelName);
  ~C3dModelObject() override;

  bool OnProcess() override;
  void Render(const C3dMatrix& view) override;

  vector3d m_pos{0, 0, 0};
  float m_modelFacing = 0;
  int32_t m_age = 0;
  uint8_t m_alpha = 255;

  const CSkelBody& GetBody() const { return m_body; }
  plat::SkelControlId GetControl() const { return m_control; }

 private:
  CSkelBody m_body;
  plat::SkelControlId m_control = 0;
  std::string m_modelName;
};
