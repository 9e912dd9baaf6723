// Player characters: the weapon and weapon-glow layers from a weapon kind or from the weapon word.
#include "platform/CodePage.h"
#include "res/Res.h"
#include "session/Session.h"
#include "world/Pc.h"
#include "world/PcLook.h"

#include <cstdio>

using namespace pclook;

namespace {

// Weapon kinds that leave a glow trail: blades, katars, guns and the paired blades.
bool HasGlow(int kind) { return InRange(kind, 1, 7) || InRange(kind, 16, 18) || InRange(kind, 25, 30); }

// Kind adjustments of a single weapon by job.
int AdjustKind(int job, int kind) {
  // The first match wins, and the result decides both the sprite name and the glow. Kind 5 for job
  // 2 becomes 10, which has no glow; kind 8 for job 6 becomes 2, which has one.
  if (kind == 5 && IsIn(job, {2, 9, 16, 4003, 4010, 4017, 4025, 4032, 4039})) return 10;
  if (IsIn(kind, {6, 7, 8}) && IsIn(job, {6, 4007, 4029})) return 2;
  if (IsIn(kind, {7, 8}) && IsIn(job, {12, 17, 4013, 4018, 4035, 4040})) return 2;
  if (kind == 6 && IsIn(job, {17, 4018, 4040})) return 1;
  return kind;
}

// A weapon resource stem, "인간족\<job weapon name><sex suffix><middle><tail>", without extension.
struct Stem {
  char text[kPathSize] = {};
  Stem(int job, int sex, const char* middle, const char* tail = "") {
    std::snprintf(text, sizeof text, "%s%s%s%s%s", plat::Cp949("인간족\\"), g_session.GetWeaponJobPath(job),
                  TableEntry(g_session.m_sexSuffixes, sex), middle, tail);
  }
  // The stem with "_<item id>" for an item's own sprite.
  static Stem Item(int job, int sex, int id, const char* tail = "") {
    char middle[16];
    std::snprintf(middle, sizeof middle, "_%d", id);
    return Stem(job, sex, middle, tail);
  }
  bool ActExists() const {
    // The extra 8 bytes leave room for the extension and terminator after a full-length stem.
    char path[kPathSize + 8];
    std::snprintf(path, sizeof path, "%s.act", text);
    return CResMgr::GetInstance().Exists(path);
  }
};

const char* KindSuffix(int kind) { return TableEntry(g_session.m_weaponNames, kind); }

}  // namespace

// Writes both layers on every call. A null stem empties its layer, so nothing of the previous
// weapon lingers.
void CPc::SetWeaponLayers(const char* weaponStem, const char* glowStem) {
  const auto set = [this](int layer, const char* stem) {
    if (!stem) {
      SetLayerAct(layer, "");
      SetLayerSpr(layer, "");
      return;
    }
    char path[kPathSize + 8];
    std::snprintf(path, sizeof path, "%s.act", stem);
    SetLayerAct(layer, path);
    std::snprintf(path, sizeof path, "%s.spr", stem);
    SetLayerSpr(layer, path);
  };
  set(kPcWeapon, weaponStem);
  set(kPcWeaponGlow, glowStem);
}

void CPc::SetWeaponKind(int kind) {
  // Stored before the sprite check, so the kind is kept even when nothing is drawn for this job.
  m_weapon = kind;
  const int job = GetEffectiveJob();
  if (!CSession::HasWeaponSprite(job, kind)) {
    SetWeaponLayers(nullptr, nullptr);
    return;
  }
  const Stem weapon(job, m_sex, KindSuffix(kind));
  const Stem glow(job, m_sex, KindSuffix(kind), plat::Cp949("_검광"));
  SetWeaponLayers(weapon.text, HasGlow(kind) ? glow.text : nullptr);
}

void CPc::SetWeapon(int word) {
  // Stored before the early returns, so costumes and special jobs still record the weapon they do
  // not show.
  m_weapon = word;
  const int job = GetEffectiveJob();
  // A costume keeps whatever the weapon layers hold.
  if (CostumeJob(m_option, true) || IsIn(job, {4050, 4051, 4052})) return;
  // These jobs show only a glow named after the job, whatever the word, even 0.
  if (InRange(job, 4084, 4087)) {
    SetWeaponLayers(nullptr, Stem(job, m_sex, plat::Cp949("_검광")).text);
    return;
  }
  const bool shining = InRange(job, 4046, 4048);
  // The shining jobs keep their glow with or without a weapon; for the others a zero word empties
  // both layers.
  if (word == 0 || shining) {
    SetWeaponLayers(nullptr, shining ? Stem(job, m_sex, plat::Cp949("_발광")).text : nullptr);
    return;
  }
  SetWeaponWord(word);
}

// The word packs two item ids, right in the low 16 bits and left in the high. 0x04B204B1 gives
// right 1201 and left 1202. The unsigned shift keeps a set top bit from making left negative.
void CPc::SetWeaponWord(int word) {
  const int job = GetEffectiveJob();
  const int right = word & 0xffff;
  const int left = static_cast<int>(static_cast<uint32_t>(word) >> 16);
  const int leftKind = CSession::GetWeaponKind(left);
  // A left item without a weapon kind is ignored, and the right one is drawn alone.
  if (leftKind > 0) {
    // Two weapons: the pair's own sprite.
    int kind = GetDualWieldKind(right, left);
    if (IsIn(job, {12, 4013, 4035}) && IsIn(kind, {0, 7, 8})) kind = 2;
    const Stem weapon(job, m_sex, KindSuffix(kind));
    const Stem glow(job, m_sex, KindSuffix(kind), plat::Cp949("_검광"));
    SetWeaponLayers(weapon.text, HasGlow(kind) ? glow.text : nullptr);
    return;
  }
  const Stem item = Stem::Item(job, m_sex, right);
  int kind = CSession::GetWeaponKind(right);
  Stem weapon = item;
  // An item's own sprite wins over its kind's shared one. Without it, the kind must be positive to
  // name a sprite.
  if (!item.ActExists()) {
    if (kind <= 0 || right == 1599) {
      SetWeaponLayers(nullptr, nullptr);
      return;
    }
    kind = AdjustKind(job, kind);
    if (kind == 12 && IsIn(job, {8, 4009, 4031, 4057, 4063})) {
      SetWeaponLayers(nullptr, nullptr);
      return;
    }
    weapon = Stem(job, m_sex, KindSuffix(kind));
  } else {
    // The adjusted kind is needed even with an own sprite, since it decides whether there is a
    // glow and names the fallback.
    kind = AdjustKind(job, kind);
  }
  if (!HasGlow(kind)) {
    SetWeaponLayers(weapon.text, nullptr);
    return;
  }
  const Stem itemGlow = Stem::Item(job, m_sex, right, plat::Cp949("_검광"));
  const Stem kindGlow(job, m_sex, KindSuffix(kind), plat::Cp949("_검광"));
  // The glow is looked up separately from the weapon, so an item with its own sprite may still use
  // the kind's glow.
  SetWeaponLayers(weapon.text, itemGlow.ActExists() ? itemGlow.text : kindGlow.text);
}
