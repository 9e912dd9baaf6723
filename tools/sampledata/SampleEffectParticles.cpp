// Sample files of sprite particles, thrown pictures, clouds, waterfalls, flashes, portals, coins, weather and
// ground pictures.
#include "SampleEffectArt.h"

namespace fs = std::filesystem;

namespace {

// Petals, leaves, ghosts, bats, the fan's particle and the angel's parts (motions each steps through).
struct SpriteSample {
  const char* name;
  int motions;
};
constexpr SpriteSample kSprites[] = {
    {"이팩트\\sakura01", 3},  {"이팩트\\단풍", 1},   {"이팩트\\유령", 4},      {"이팩트\\박쥐", 4},
    {"이팩트\\particle1", 1}, {"이팩트\\천사", 30},  {"이팩트\\천사날개", 30}, {"이팩트\\깃털1", 30},
    {"이팩트\\깃털2", 30},    {"이팩트\\깃털3", 30}, {"이팩트\\한복천사", 16}, {"이팩트\\한복천사(날개)", 16},
};

constexpr const char* kTextures[] = {
    "effect\\ring_blue.tga",
    "effect\\alpha_center.tga",
};

constexpr const char* kSounds[] = {
    "effect\\EF_FireArrow1.wav",
    "effect\\EF_FireArrow2.wav",
    "effect\\EF_FireArrow3.wav",
};

}  // namespace

void WriteSampleParticleEffects(const fs::path& dir) {
  for (const SpriteSample& s : kSprites) effectart::WriteEffectSprite(dir, s.name, s.motions);
  for (const char* name : kTextures) effectart::WriteEffectTexture(dir, name);
  for (const char* name : kSounds) effectart::WriteEffectSound(dir, name);
}
