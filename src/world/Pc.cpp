// Player characters: the look values, the layer resources and the file names built from them.
#include "world/Pc.h"

#include "res/ActRes.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "world/ActorMsgIds.h"

CPc::CPc() { m_isPc = 1; }

CPc::~CPc() {
  for (int layer = 0; layer < kPcLayerCount; ++layer) {
    if (m_layerSpr[layer]) m_layerSpr[layer]->Unlock();
    if (m_layerAct[layer]) m_layerAct[layer]->Unlock();
  }
}

bool CPc::OnProcess() { return CGameActor::OnProcess(); }
int CPc::SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) {
  if (msg == AM_STANDENTRY2) msg = AM_STANDENTRY;
  if (msg == AM_NEWENTRY2) msg = AM_NEWENTRY;
  return CGameActor::SendMsg(sender, msg, p1, p2, p3);
}
void CPc::Render(const C3dMatrix& view) { CGameActor::Render(view); }
bool CPc::ProcessState() { return CGameActor::ProcessState(); }
void CPc::SetState(int state) { CGameActor::SetState(state); }
void CPc::SetAppearance(int, int, int, int, int, int, int, int, int, int) {}
void CPc::SetAppearanceEx(int, int, int, int, int, int, int, int, int, int, int) {}
void CPc::SetJobAppearance(int) {}
void CPc::SetHead(int) {}
void CPc::SetWeaponKind(int) {}
void CPc::SetWeapon(int) {}
void CPc::SetLowerHeadgear(int) {}
void CPc::SetUpperHeadgear(int) {}
void CPc::SetMiddleHeadgear(int) {}
void CPc::SetShield(int) {}
void CPc::UpdateImfName() {}
void CPc::UpdateHeadPalette() {}
void CPc::UpdateBodyPalette() {}
void CPc::SetBodyPalette(int) {}
void CPc::SetHeadPalette(int) {}
void CPc::SetAttackMotion(int) {}
void CPc::SetMannerValue(int) {}
void CPc::SetStatusValues(int, int) {}
void CPc::SetLook(int, int) {}
void CPc::SetLayerSpr(int, const char*) {}
void CPc::SetLayerAct(int, const char*) {}
int CPc::GetDualWieldKind(int, int) { return 0; }
PcLayerNames CPc::GetLayerSprNames() const { return {}; }
PcLayerNames CPc::GetLayerActNames() const { return {}; }
void CPc::CopyLayerSprs(const PcLayerNames&) {}
void CPc::CopyLayerActs(const PcLayerNames&) {}
void CPc::DrawLayers(const C3dMatrix&, int) {}
void CPc::DrawBodyOnly(const C3dMatrix&, int) {}
void CGameActor::LaunchFootprint(int) {}
