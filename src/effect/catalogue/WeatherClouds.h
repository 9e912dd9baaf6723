// Map weather and light columns: drifting clouds and ground fog around the local player, fireworks over
// him, rising light columns and the crosses of short rays.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

// Four clouds (kinds 0-8; 3 is ground fog) around the local player; starts again on the restart marker.
void SetupCloudsFog(CEffect& effect, uint8_t kind);
void SetupFireworks(CEffect& effect);
// The firework sound on frame 300, again every 2002 frames.
void SetupFireworkSound(CEffect& effect);
// Four rings rising one after another (kinds 0-3), and the low slow column.
void SetupLightColumn(CEffect& effect, const char* texture, uint8_t kind);
void SetupLowLightColumn(CEffect& effect, const char* texture, uint8_t kind);
// Four short rays 90 degrees apart from the given angle.
void SetupGreenRays(CEffect& effect, int startAngle);
void SetupBlueRays(CEffect& effect, int startAngle);
void SetupBlueRayCross(CEffect& effect, int startAngle);

std::span<const EffectSetupRow> WeatherCloudSetupRows();
