// Player characters: the look values, the layer resources and the file names built from them.
#include "world/Pc.h"

#include "app/ClientInfo.h"
#include "app/Utilities.h"
#include "platform/CodePage.h"
#include "res/ActRes.h"
#include "res/File.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "world/ActorMsgIds.h"
#include "world/PcLook.h"

#include <cstdio>

using namespace pclook;

namespace {

// The sex-bound jobs: the first row makes the character male, the second female.
constexpr int kMaleJobs[] = {19, 4020, 4042, 4068, 4075};
// Each entry is one higher than its male counterpart at the same position above; SetJobAppearance
// uses both rows to correct m_sex.
constexpr int kFemaleJobs[] = {20, 4021, 4043, 4069, 4076};

// The operator look: body and weapon of two sets by sex.
const char* const kOperatorNames[2][2][2][2] = {
    // set, layer (body, weapon), kind (spr, act), sex
    {{{"인간족\\몸통\\여\\운영자_여.Spr", "인간족\\몸통\\남\\운영자_남.Spr"},
      {"인간족\\몸통\\여\\운영자_여.Act", "인간족\\몸통\\남\\운영자_남.Act"}},
     {{"인간족\\운영자\\운영자_여_검.Spr", "인간족\\운영자\\운영자_남_검.Spr"},
      {"인간족\\운영자\\운영자_여_검.Act", "인간족\\운영자\\운영자_남_검.Act"}}},
    {{{"인간족\\몸통\\여\\운영자2_여.Spr", "인간족\\몸통\\남\\운영자2_남.Spr"},
      {"인간족\\몸통\\여\\운영자2_여.Act", "인간족\\몸통\\남\\운영자2_남.Act"}},
     {{"인간족\\운영자\\운영자2_여_검.Spr", "인간족\\운영자\\운영자2_남_검.Spr"},
      {"인간족\\운영자\\운영자2_여_검.Act", "인간족\\운영자\\운영자2_남_검.Act"}}}};

}  // namespace

CPc::CPc() { m_isPc = 1; }

// Gives back the one lock that SetLayer took on each resource still held. The gauge goes to the
// window manager for deletion instead of being deleted here.
CPc::~CPc() {
  for (int layer = 0; layer < kPcLayerCount; ++layer) {
    if (m_layerSpr[layer]) m_layerSpr[layer]->Unlock();
    if (m_layerAct[layer]) m_layerAct[layer]->Unlock();
  }
  if (m_hpGauge) g_windowMgr.PostDelete(m_hpGauge);
  m_hpGauge = nullptr;
}

// Null means the layer has no operator file, and SetLayer then keeps the name it was given.
// Masking m_sex keeps the table index at 0 or 1.
const char* CPc::OperatorName(int layer, bool act) const {
  if (layer != kPcBody && layer != kPcWeapon) return nullptr;
  const int set = IsSpecialActorId(m_aid) ? 1 : 0;
  return plat::Cp949(kOperatorNames[set][layer == kPcWeapon ? 1 : 0][act ? 1 : 0][m_sex & 1]);
}

void CPc::SetLayer(int layer, const char* name, bool act) {
  if (!IsLayer(layer)) return;
  // Changing either half of a layer voids its key, so a layer set directly by name is never
  // mistaken for one built from the look. Callers that build from the look note the key again
  // afterwards.
  m_layerKey[layer].valid = false;
  CRes* old = act ? static_cast<CRes*>(m_layerAct[layer]) : static_cast<CRes*>(m_layerSpr[layer]);
  if (old) old->Unlock();
  // For these ids the operator's body and weapon replace whatever name was passed, even an empty
  // one, and the weapon glow is dropped.
  if (IsYellowId(m_aid)) {
    if (layer == kPcWeaponGlow) name = nullptr;
    if (const char* op = OperatorName(layer, act)) name = op;
  }
  CRes* res = name && *name ? CResMgr::GetInstance().Get(name) : nullptr;
  // A null or empty name, or a resource of another type, leaves the layer empty. Only a stored
  // resource is locked, which keeps locks and unlocks paired.
  if (act) {
    m_layerAct[layer] = dynamic_cast<CActRes*>(res);
    if (m_layerAct[layer]) m_layerAct[layer]->Lock();
  } else {
    m_layerSpr[layer] = dynamic_cast<CSprRes*>(res);
    if (m_layerSpr[layer]) m_layerSpr[layer]->Lock();
  }
}

// Sex, hair and actor id are compared for every layer, so a new hair style also makes the body's
// key stale. The actor id matters because SetLayer picks operator files by it.
bool CPc::LayerIsBuiltFrom(int layer, int job, int id) const {
  const LayerKey& k = m_layerKey[layer];
  // A missing file is looked for again once files were written, as the resource manager does.
  return k.valid && k.job == job && k.sex == m_sex && k.head == m_head && k.id == id && k.aid == m_aid &&
         ((m_layerAct[layer] && m_layerSpr[layer]) || k.files == GetFileWriteCount());
}

// Call this only after both the act and the spr of the layer are set, because each of those calls
// clears the valid flag.
void CPc::NoteLayerBuiltFrom(int layer, int job, int id) {
  m_layerKey[layer] = LayerKey{job, m_sex, m_head, id, m_aid, GetFileWriteCount(), true};
}

void CPc::SetLayerSpr(int layer, const char* name) { SetLayer(layer, name, false); }
void CPc::SetLayerAct(int layer, const char* name) { SetLayer(layer, name, true); }

// An empty layer leaves its entry at the default, and CopyLayerSprs passes that on to SetLayer.
PcLayerNames CPc::GetLayerSprNames() const {
  PcLayerNames names;
  for (int i = 0; i < kPcLayerCount; ++i)
    if (m_layerSpr[i]) names[static_cast<size_t>(i)] = m_layerSpr[i]->GetName();
  return names;
}

PcLayerNames CPc::GetLayerActNames() const {
  PcLayerNames names;
  for (int i = 0; i < kPcLayerCount; ++i)
    if (m_layerAct[i]) names[static_cast<size_t>(i)] = m_layerAct[i]->GetName();
  return names;
}

// The names go through SetLayer, so this actor takes its own locks, its own operator override
// applies, and the layer keys end up invalid.
void CPc::CopyLayerSprs(const PcLayerNames& names) {
  for (int i = 0; i < kPcLayerCount; ++i) SetLayerSpr(i, names[static_cast<size_t>(i)].c_str());
}

void CPc::CopyLayerActs(const PcLayerNames& names) {
  for (int i = 0; i < kPcLayerCount; ++i) SetLayerAct(i, names[static_cast<size_t>(i)].c_str());
}

int CPc::GetDualWieldKind(int right, int left) { return CSession::GetWeaponPairKind(right, left); }

void CPc::SetJobAppearance(int effectiveJob) {
  int job = effectiveJob;
  // Sex is corrected before anything else because both the layer key and the file paths depend on
  // it.
  if (m_sex == 0 && IsIn(job, kMaleJobs)) m_sex = 1;
  if (m_sex == 1 && IsIn(job, kFemaleJobs)) m_sex = 0;
  // The shadow scale is taken from the real job, before a costume replaces the job for the body
  // files.
  m_shadowZoom = g_session.GetJobSpriteScale(job);
  if (const int costume = CostumeJob(m_option, false)) job = costume;
  // A matching key is not enough: m_spr and m_act must also still be the body's, or they are set
  // again below.
  if (LayerIsBuiltFrom(kPcBody, job, 0) && m_spr == m_layerSpr[kPcBody] && m_act == m_layerAct[kPcBody])
    return;
  char path[kPathSize];
  // One buffer serves both names, because the act is loaded before the spr path is built.
  SetLayerAct(kPcBody, g_session.GetBodyActPath(job, m_sex, path, sizeof path));
  SetLayerSpr(kPcBody, g_session.GetBodySprPath(job, m_sex, path, sizeof path));
  NoteLayerBuiltFrom(kPcBody, job, 0);
  // The render object's own resources are the body's, for frame counts, events and the shadow.
  SetSpr(m_layerSpr[kPcBody] ? m_layerSpr[kPcBody]->GetName() : "");
  SetAct(m_layerAct[kPcBody] ? m_layerAct[kPcBody]->GetName() : "");
}

void CPc::SetHead(int hair) {
  // Stored before the key check, which compares m_head; that is why the head layer can pass 0 as
  // its id.
  m_head = hair;
  const int job = GetEffectiveJob();
  if (LayerIsBuiltFrom(kPcHead, job, 0)) return;
  char path[kPathSize];
  SetLayerAct(kPcHead, g_session.GetHeadActPath(job, m_head, m_sex, path, sizeof path));
  SetLayerSpr(kPcHead, g_session.GetHeadSprPath(job, m_head, m_sex, path, sizeof path));
  NoteLayerBuiltFrom(kPcHead, job, 0);
}

void CPc::SetHeadgear(int layer, int id, int32_t& member) {
  member = id;
  const int job = GetEffectiveJob();
  if (LayerIsBuiltFrom(layer, job, id)) return;
  char path[kPathSize];
  // The path calls get a local copy, so m_head cannot be changed through them.
  int32_t hair = m_head;
  SetLayerAct(layer, g_session.GetAccessoryActPath(job, hair, m_sex, id, path, sizeof path));
  SetLayerSpr(layer, g_session.GetAccessorySprPath(job, hair, m_sex, id, path, sizeof path));
  NoteLayerBuiltFrom(layer, job, id);
}

void CPc::SetLowerHeadgear(int id) { SetHeadgear(kPcHeadgearLow, id, m_headgearLow); }

void CPc::SetUpperHeadgear(int id) {
  SetHeadgear(kPcHeadgearTop, id, m_headgearTop);
  // Effect 678 stands for the whole group: while it is on, any call stops all three, even when the
  // headgear id is unchanged.
  if (HasEffect(678))
    for (int effect : {678, 679, 680}) SendMsg(this, AM_EFFECT_STOP_ID, effect, 0, 0);
}

void CPc::SetMiddleHeadgear(int id) { SetHeadgear(kPcHeadgearMid, id, m_headgearMid); }

void CPc::SetShield(int shield) {
  // Values above 2000 are converted to a shield kind, while 2000 and below are taken as kinds
  // already.
  if (shield > 2000) shield = CSession::GetShieldKind(shield);
  m_shield = shield;
  char path[kPathSize];
  const int job = GetEffectiveJob();
  const bool shown = shield != 0 && CSession::IsShieldAllowed(job, shield);
  if (shown && LayerIsBuiltFrom(kPcShield, job, shield)) return;
  // A shield the job may not show is still kept in m_shield, but its layer is emptied and its key
  // stays invalid, so the next allowed shield is built anew.
  SetLayerAct(kPcShield, shown ? g_session.GetShieldActPath(job, m_sex, shield, path, sizeof path) : "");
  SetLayerSpr(kPcShield, shown ? g_session.GetShieldSprPath(job, m_sex, shield, path, sizeof path) : "");
  if (shown) NoteLayerBuiltFrom(kPcShield, job, shield);
}

void CPc::UpdateImfName() {
  const int job = GetEffectiveJob();
  // The name follows only the job and sex; PcImage copies it with the look.
  if (m_imfKey.valid && m_imfKey.job == job && m_imfKey.sex == m_sex) return;
  char path[kPathSize];
  m_imfName = g_session.GetImfPath(job, 0, m_sex, path, sizeof path);
  // Only job, sex and the valid flag are compared for this key, so the other fields stay 0.
  m_imfKey = LayerKey{job, m_sex, 0, 0, 0, 0, true};
  m_imfKnown = false;
}

// The name depends on hair, job and sex as well as colour, so call this again after any of them
// changes. Colour 0 leaves the old name in place.
void CPc::UpdateHeadPalette() {
  if (m_headPalette == 0) return;
  char path[kPathSize];
  m_headPalName =
      g_session.GetHeadPalettePath(m_head, GetEffectiveJob(), m_sex, m_headPalette, path, sizeof path);
}

void CPc::UpdateBodyPalette() {
  // m_usePalName is both the switch and the colour number; 0 builds no name.
  if (m_usePalName == 0) return;
  char path[kPathSize];
  m_palName = g_session.GetBodyPalettePath(GetEffectiveJob(), m_sex, m_usePalName, path, sizeof path);
}

void CPc::SetBodyPalette(int clothesColor) {
  m_usePalName = clothesColor;
  UpdateBodyPalette();
}

void CPc::SetHeadPalette(int hairColor) {
  m_headPalette = hairColor;
  UpdateHeadPalette();
}

void CPc::SetAppearance(int job, int sex, int hair, int weaponKind, int lower, int upper, int middle,
                        int shield, int hairColor, int clothesColor) {
  // All look values are stored before the first layer is built, so the setters below find the new
  // sex and hair when they make paths and keys.
  SetSex(sex);
  m_head = hair;
  m_weapon = weaponKind;
  m_headgearLow = lower;
  m_headgearTop = upper;
  m_headgearMid = middle;
  m_shield = shield;
  m_headPalette = hairColor;
  m_usePalName = clothesColor;
  SetJob(job);
  const int costume = CostumeJob(m_option, false);
  SetJob(costume ? costume : job);
  SetHead(m_head);
  SetWeaponKind(m_weapon);
  SetLowerHeadgear(m_headgearLow);
  SetUpperHeadgear(m_headgearTop);
  SetMiddleHeadgear(m_headgearMid);
  SetShield(m_shield);
  // These names come last because they use the effective job, and the sex that a sex-bound job may
  // have corrected.
  UpdateImfName();
  UpdateHeadPalette();
  UpdateBodyPalette();
}

void CPc::SetAppearanceEx(int job, int sex, int hair, int weaponWord, int lower, int upper, int middle,
                          int /*unused*/, int hairColor, int clothesColor, int option) {
  SetSex(sex);
  m_head = hair;
  m_weapon = weaponWord;
  m_headgearLow = lower;
  m_headgearTop = upper;
  m_headgearMid = middle;
  // The high 16 bits hold the left hand and the low 16 the right. The unsigned cast keeps the
  // shift from spreading the sign bit. In 0x08350001 the left is 2101; if it has no weapon kind it
  // is a shield, and being above 2000 it is converted.
  const int left = static_cast<int>(static_cast<uint32_t>(weaponWord) >> 16);
  int shield = CSession::GetWeaponKind(left) == -1 ? left : 0;
  if (shield > 2000) shield = CSession::GetShieldKind(shield);
  m_shield = shield;
  m_headPalette = hairColor;
  // Clothes colours 0 and 1 are not taken as given: the job decides between them, 1 for the 4001
  // to 4007 range and 0 otherwise.
  if (clothesColor < 2) clothesColor = InRange(job, 4001, 4007) ? 1 : 0;
  m_usePalName = clothesColor;
  const int costume = CostumeJob(option, false);
  SetJob(costume ? costume : job);
  // In this case the weapon and shield layers are not rebuilt, though m_weapon and m_shield
  // already hold the new values.
  const bool dressed = CostumeJob(option, true) != 0;
  SetHead(m_head);
  if (!dressed) {
    const int effective = GetEffectiveJob();
    // Only these three jobs keep the left-hand half of the word; for others it is masked off, so
    // 0x08350001 becomes 1.
    SetWeapon(IsIn(effective, {12, 4013, 4035}) ? weaponWord : (weaponWord & 0xffff));
  }
  SetLowerHeadgear(m_headgearLow);
  SetUpperHeadgear(m_headgearTop);
  SetMiddleHeadgear(m_headgearMid);
  if (!dressed) SetShield(m_shield);
  UpdateImfName();
  UpdateHeadPalette();
  UpdateBodyPalette();
}

// The factor is 1.0 at 432 ms and 0.5 at 216. Longer times are capped at 432 except for weapon
// kind 11, where 600 ms gives about 1.39. An m_weapon of 32 or more is first converted to its
// kind.
void CPc::SetAttackMotion(int ms) {
  const int kind = m_weapon >= 32 ? CSession::GetWeaponKind(m_weapon) : m_weapon;
  if (kind != 11 && ms > 432) ms = 432;
  m_speedFactor = static_cast<float>(ms) / 432.0f;
}

// A negative value turns emotion 34 on; zero or more turns it off.
void CPc::SetMannerValue(int value) { SendMsg(this, value < 0 ? AM_EMOTION : AM_EMOTION34_OFF, 34, 0, 0); }

void CPc::SetStatusValues(int first, int /*second: nothing asks for it later*/) { SetMannerValue(first); }

// Changes one part of the look and rebuilds the names that depend on it; an unknown type is
// ignored.
void CPc::SetLook(int type, int value) {
  switch (type) {
    case 0:
      SetJob(value);
      // A colour of 0 or 1 follows the job, so it is chosen again for the new one; colours from 2
      // up are kept.
      if (m_usePalName < 2) SetBodyPalette(InRange(value, 4001, 4007) ? 1 : 0);
      UpdateImfName();
      UpdateHeadPalette();
      UpdateBodyPalette();
      break;
    case 1:
      SetHead(value);
      UpdateImfName();
      UpdateHeadPalette();
      break;
    case 2: {
      const int left = static_cast<int>(static_cast<uint32_t>(value) >> 16);
      SetWeapon(IsIn(GetEffectiveJob(), {12, 4013, 4035}) ? value : (value & 0xffff));
      // A left half of 0 removes the shield and one without a weapon kind becomes the shield. A
      // left-hand weapon leaves the current shield as it is.
      if (left == 0 || CSession::GetWeaponKind(left) == -1) SetShield(left);
      break;
    }
    case 3:
      SetLowerHeadgear(value);
      break;
    case 4:
      SetUpperHeadgear(value);
      break;
    case 5:
      SetMiddleHeadgear(value);
      break;
    case 6:
      SetHeadPalette(value);
      break;
    case 7:
      SetBodyPalette(value);
      break;
    case 8:
      SetShield(value);
      break;
    case 9:
      SetAuxState(value);
      break;
    default:
      break;
  }
}
