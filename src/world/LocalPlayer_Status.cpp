// The persistent effects of the local player's active status changes, shown again after a map change.
#include "effect/Effect.h"
#include "effect/WeatherMgr.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <cstring>

namespace {

// Must stay different from the presets in the table, which are all positive.
constexpr int kNoPreset = -1;

// One status's effects: up to two effect ids (0 = none), a preset for the first.
struct StatusEffects {
  int status;
  int effect1, effect2;
  int presetB;  // the preset (65535, presetB) of effect1, or kNoPreset
};

// Each status has one row, and the lookup stops at the first match. Different statuses may share
// an effect: 165, 166, 167 and 232 all launch 418 and 544.
constexpr StatusEffects kStatusEffects[] = {
    {2, 166, 0, 130},           {161, 166, 0, 130},         {25, 166, 0, 128},
    {188, 166, 0, 128},         {31, 166, 0, 169},          {68, 166, 0, 250},
    {86, 203, 0, kNoPreset},    {87, 254, 0, kNoPreset},    {235, 254, 0, kNoPreset},
    {97, 655, 0, kNoPreset},    {103, 474, 0, kNoPreset},   {105, 369, 0, kNoPreset},
    {107, 368, 0, kNoPreset},   {110, 375, 0, kNoPreset},   {473, 375, 0, kNoPreset},
    {113, 382, 0, kNoPreset},   {123, 394, 0, kNoPreset},   {149, 424, 0, kNoPreset},
    {153, 419, 0, kNoPreset},   {165, 418, 544, kNoPreset}, {166, 418, 544, kNoPreset},
    {167, 418, 544, kNoPreset}, {232, 418, 544, kNoPreset}, {207, 617, 0, 617},
    {263, 586, 0, kNoPreset},   {266, 673, 0, kNoPreset},   {328, 788, 0, kNoPreset},
    {330, 755, 0, kNoPreset},   {351, 789, 0, kNoPreset},   {360, 744, 0, kNoPreset},
    {379, 744, 0, kNoPreset},   {394, 809, 0, kNoPreset},   {422, 823, 0, kNoPreset},
};

}  // namespace

// Walks the active status changes and launches each one's effects, from the table if it has a row
// there, else from the switch for those that depend on a level or value.
void CLocalPlayer::ReapplyStatusEffects() {
  auto launch = [this](int id) { return LaunchEffect(id, 0, 0, 0, 0); };
  auto preset = [](CEffect* effect, int b) {
    if (effect) effect->SendMsg(nullptr, AM_EFFECT_PRESET, 65535, b, 0);
  };
  // Dimming is ended first and begun again only if a status that needs it is still active, so none
  // is left over from before.
  g_weatherMgr.EndDim();
  for (const auto& [status, value] : g_statusChanges) {
    // Status 149 also has a row in the table; 160 has neither row nor case and only dims.
    if (status == 149 || status == 160) g_weatherMgr.BeginDim();
    bool done = false;
    for (const StatusEffects& row : kStatusEffects) {
      if (row.status != status) continue;
      CEffect* first = launch(row.effect1);
      if (row.presetB != kNoPreset) preset(first, row.presetB);
      if (row.effect2) launch(row.effect2);
      done = true;
      break;
    }
    if (done) continue;
    switch (status) {
      case 152: {
        const int level = g_session.GetSkill(441).m_level;
        // The test for a non-empty name keeps an empty kQuietStatusName from matching an empty
        // character name.
        const bool quiet = *kQuietStatusName && std::strcmp(g_session.m_charName, kQuietStatusName) == 0;
        // The effect follows the skill level: level 3 launches 477, and levels 1 to 10 cover 475
        // to 484. If that effect is already there, 487 is not launched again either.
        if (level >= 1 && level <= 10 && !HasEffect(474 + level) && !quiet) {
          launch(474 + level);
          launch(487);
        }
        break;
      }
      case 334:
        // The old effect is removed first, so a repeated call does not stack a second one.
        RemoveAllEffects(792);
        preset(launch(792), 792);
        break;
      case 339:
        // One of the status's own pictures from 757 on; a value below 0 would name some other effect.
        if (value >= 0 && value <= 9) launch(757 + value);
        break;
      case 350:
        RemoveAllEffects(833);
        LaunchWithVector(833, 2.0f);
        break;
      case 363:
      case 364:
      case 365:
      case 366:
      case 367:
        // Values 0 to 3 select effects 735 to 738; others launch nothing.
        if (value >= 0 && value <= 3) LaunchWithVector(735 + value, 1.0f);
        break;
      default:
        break;
    }
  }
  // The level aura of the top levels.
  const int level = g_session.m_baseLevel;
  // The level must match exactly: 150 for the new jobs, 99 for the others.
  if (CSession::IsNewJob(g_session.GetSpriteJob()) ? level == 150 : level == 99)
    SendMsg(this, AM_AURA, 0, 0, 0);
}

bool PlayerHasStatus(int32_t status) {
  for (const auto& change : g_statusChanges)
    if (change.first == status) return true;
  return false;
}

// False as well when there is no world or no player yet.
bool IsPlayerBlind() {
  const CWorld* world = GetSceneWorld();
  const CLocalPlayer* player = world ? world->GetPlayer() : nullptr;
  return player && player->m_isBlind;
}
