// The fading model a dead skeletal-model actor leaves: plays its dead motion once, fades and goes.
#include "world/3dModelObject.h"

#include "gfx/Renderer.h"

namespace {

constexpr size_t kMaxNameLength = 259;
// The light of the fading model comes from straight above.
constexpr vector3d kOverhead{0, -300, 0};

}  // namespace

C3dModelObject::C3dModelObject(const char* modelName) : m_modelName(modelName ? modelName : "") {
  if (m_modelName.size() > kMaxNameLength) m_modelName.resize(kMaxNameLength);
  m_body.Load(m_modelName.c_str());
  m_control = m_body.Play(kDeadMotion, 0, 1);
}

C3dModelObject::~C3dModelObject() { m_body.Stop(m_control); }

bool C3dModelObject::OnProcess() {
  if (m_age > kFadeStart) m_alpha = static_cast<uint8_t>(kLastStep - m_age < 0 ? 0 : kLastStep - m_age);
  const bool done = m_age > kLastStep;
  ++m_age;
  return !done;
}

void C3dModelObject::Render(const C3dMatrix& view) {
  m_body.Advance(2.0f);
  if (!m_body.HasModel() || !g_renderer) return;
  SkelDrawSetup setup;
  setup.model = SkelModelMatrix(m_modelName.c_str(), m_modelFacing, m_pos);
  setup.light = SkelLightVector(view, kOverhead);
  setup.lightScale = 100.0f;
  setup.lightBias = 155.0f;
  setup.alpha = m_alpha;
  m_body.Draw(view, setup);
}
