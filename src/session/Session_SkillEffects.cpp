// Skill effect tables and rules, and the extra sounds and effects played when a skill's damage lands.
#include "session/NameTables.h"
#include "session/Session.h"
#include "session/SkillEffects.h"
#include "session/SkillSounds.h"

#include <string>

// Gives skills their effect numbers and actor states, and plays what belongs to a landed hit.
// BuildSkillRecords spreads the run tables over two vectors indexed by skill id, and the shot and
// hit getters answer -1 until it has run. Use and cast information is searched in the rule tables
// on each request instead. PlaySkillEffects handles a few skills in code and takes the others from
// action rows. Sounds, shakes and ground effects go out through the hooks held here, which are
// tested before use because they may be unset.
SkillEffectServices g_skillEffectServices;

namespace {

// The vectors hold ids 0 to 2535, so an id such as 8009 has no slot and its shot and hit effects
// read as -1.
constexpr int kSkillCount = 2536;

// Both ends of a run are included, ids from kSkillCount up are left out, and where runs overlap
// the later one wins. The table must already have its full size and no run may start below 0.
void Fill(std::vector<int32_t>& table, const SkillEffectRun* runs, size_t count) {
  for (size_t i = 0; i < count; ++i)
    for (int id = runs[i].firstId; id <= runs[i].lastId && id < kSkillCount; ++id)
      table[static_cast<size_t>(id)] = runs[i].effect;
}

// The first matching run wins here, the reverse of Fill, so a rule for a single id must stand
// before a wider range that contains it.
const SkillEffectRun* FindRule(const SkillEffectRun* runs, size_t count, int32_t id) {
  for (size_t i = 0; i < count; ++i)
    if (id >= runs[i].firstId && id <= runs[i].lastId) return &runs[i];
  return nullptr;
}

void Play(const char* utf8) {
  if (g_skillEffectServices.playWave) g_skillEffectServices.playWave(Cp949Text(utf8));
}

void Shake() {
  if (g_skillEffectServices.shakeScreen) g_skillEffectServices.shakeScreen();
}

}  // namespace

void CSession::BuildSkillRecords() {
  m_skillShotEffect.assign(kSkillCount, -1);
  Fill(m_skillShotEffect, kSkillShotEffects, kSkillShotEffectsCount);
  m_skillHitEffect.assign(kSkillCount, -1);
  // Id 0 gets hit effect 0 instead of -1. It is set before Fill, so a run that covers id 0 would
  // still replace it.
  m_skillHitEffect[0] = 0;
  Fill(m_skillHitEffect, kSkillHitEffects, kSkillHitEffectsCount);
}

// The sign is tested before the cast, since a negative id would turn into a huge index.
int32_t CSession::GetSkillShotEffect(int32_t id) const {
  return id >= 0 && static_cast<size_t>(id) < m_skillShotEffect.size()
             ? m_skillShotEffect[static_cast<size_t>(id)]
             : -1;
}

int32_t CSession::GetSkillHitEffect(int32_t id) const {
  return id >= 0 && static_cast<size_t>(id) < m_skillHitEffect.size()
             ? m_skillHitEffect[static_cast<size_t>(id)]
             : -1;
}

// Both outputs are written every time: 16 and 7 stand when no rule covers the id.
void CSession::GetSkillUseInfo(int32_t id, int32_t& effect, int32_t& state) {
  effect = 16;
  state = 7;
  if (const SkillEffectRun* rule = FindRule(kSkillUseRules, kSkillUseRulesCount, id)) {
    effect = rule->effect;
    state = rule->state;
  }
}

void CSession::GetSkillCastInfo(int32_t id, int32_t& effect, int32_t& state, int32_t element, int32_t job) {
  effect = 16;
  state = 8;
  if (const SkillEffectRun* rule = FindRule(kSkillCastRules, kSkillCastRulesCount, id)) {
    effect = rule->effect;
    state = rule->state;
  }
  // Skill 271 overrides its rule and depends on the job: 510 for job 4016, 328 for the others.
  if (id == 271) effect = job == 4016 ? 510 : 328;
  // Effect 12 is the one that varies by element. Element 3 turns it into 55, while 0 or anything
  // above 6 leaves it at 12. This has to follow the rule lookup, which may be what supplied the
  // 12.
  if (effect == 12) {
    static const int kCircles[7] = {12, 54, 56, 55, 57, 59, 58};
    if (element >= 1 && element <= 6) effect = kCircles[element];
  }
}

void CSession::PlaySkillEffects(int32_t id, int32_t hitCount, SkillEffectActor* caster,
                                SkillEffectActor* target) {
  if (!caster || !target) return;
  float casterPos[3], targetPos[3];
  caster->GetPos(casterPos);
  target->GetPos(targetPos);
  switch (id) {
    case 47: {
      if (!g_skillEffectServices.spawnGroundEffect) return;
      // One effect goes to the target's own point and one to each of the eight cells around it,
      // nine at most. A cell for which the hook gives no point is skipped.
      g_skillEffectServices.spawnGroundEffect(casterPos, targetPos, 18.0f);
      static const int kOffsets[8][2] = {{1, 0},  {1, 1},   {1, -1}, {-1, 0},
                                         {-1, 1}, {-1, -1}, {0, 1},  {0, -1}};
      for (const auto& offset : kOffsets) {
        float point[3];
        if (g_skillEffectServices.neighbourCellPoint &&
            g_skillEffectServices.neighbourCellPoint(targetPos[0], targetPos[2], offset[0], offset[1], point))
          g_skillEffectServices.spawnGroundEffect(casterPos, point, 18.0f);
      }
      return;
    }
    case 490:
      if (g_skillEffectServices.addGroundObj) g_skillEffectServices.addGroundObj(targetPos, 537, 100, 0);
      return;
    case 2233:
      // Nothing is launched when the caster is its own target.
      if (caster != target) target->LaunchEffect(746);
      return;
    case 2280:
      // The effect is not launched again while the caster still has it.
      if (!caster->HasEffect(460)) caster->LaunchEffect(460);
      return;
    case 8009:
      // One hit gives 565, two give 566, and any other count, 0 included, gives 567.
      target->LaunchEffect(hitCount == 1 ? 565 : hitCount == 2 ? 566 : 567);
      return;
    default:
      break;
  }
  const SkillActionRow* row = nullptr;
  // The search does not stop at a match, so the last row with this id is the one played.
  for (size_t i = 0; i < kSkillActionRowCount; ++i)
    if (kSkillActionRows[i].skillId == id) row = &kSkillActionRows[i];
  if (!row) return;
  // In these rows a sound or a shake follows only an effect that was made.
  bool needsEffect = (id >= 523 && id <= 526) || id == 2426;
  // Starts as true, so a sound or shake placed before the row's first effect is played even for
  // the ids that need one.
  bool lastMade = true;
  // A row is a slice of the shared action list: first 10 with count 3 plays actions 10, 11 and 12
  // in that order.
  for (int k = row->first; k < row->first + row->count; ++k) {
    const SkillAction& a = kSkillActions[k];
    if (a.kind == SkillAction::kSound) {
      if (!needsEffect || lastMade) Play(a.sound);
      continue;
    }
    if (a.kind == SkillAction::kShake) {
      if (!needsEffect || lastMade) Shake();
      continue;
    }
    SkillEffectActor* on = a.who == SkillAction::kCaster   ? caster
                           : a.who == SkillAction::kTarget ? target
                                                           : nullptr;
    if (a.who == SkillAction::kPlayer && g_skillEffectServices.localPlayer)
      on = g_skillEffectServices.localPlayer();
    // With no actor, for instance when the local player hook is unset, no effect is made. For the
    // ids that need one, that also silences the sounds and shakes up to the next effect that
    // succeeds.
    SkillEffectRef* effect = on ? on->LaunchEffect(a.effect) : nullptr;
    lastMade = effect != nullptr;
    if (!effect) continue;
    // A negative count stands for the number of hits, and 0 means SetCount is not called at all.
    // The action's countFirst flag puts SetCount before or after AimAt, so keep both places.
    const int32_t count = a.count < 0 ? hitCount : a.count;
    if (a.count != 0 && a.countFirst) effect->SetCount(count);
    if (a.aim == SkillAction::kAtTarget) effect->AimAt(targetPos);
    if (a.aim == SkillAction::kAtCaster) effect->AimAt(casterPos);
    if (a.aim == SkillAction::kTargetId) {
      // This kind of aim passes the target's id in the middle coordinate instead of a position.
      float point[3] = {0.0f, static_cast<float>(target->GetAid()), 0.0f};
      effect->AimAt(point);
    }
    if (a.count != 0 && !a.countFirst) effect->SetCount(count);
  }
}
