// Fuzzes the effect animation player: any clip the reader takes is played frame by frame with its layer
// quads built, so key order, counts, texture modes and wild floats never crash, hang or overflow.
#include "FuzzMapSeeds.h"
#include "FuzzSeed.h"
#include "effect/Effect.h"
#include "gfx/Renderer.h"
#include "res/StrRes.h"

#include <memory>

namespace {

// Seeds with every texture mode, delta keys and layers that wait.
std::vector<std::string> PlayerSeeds() {
  namespace mw = mapwriter;
  std::vector<std::string> seeds = fuzzseeds::StrSeeds();
  mw::Str s;
  mw::StrLayer frame;
  mw::StrLayer moving;
  moving.textures = {"a", "b", "c"};
  for (int mode = 0; mode <= 5; ++mode) {
    mw::StrKey k;
    k.frame = mode * 4;
    k.kind = mode % 2;
    k.textureIndexMode = mode;
    k.textureIndexStep = 0.75f;
    k.angle = 64.0f * mode;
    moving.keys.push_back(k);
  }
  mw::StrLayer late;
  mw::StrKey k;
  k.frame = 30;
  late.keys = {k, k};
  s.layers = {frame, moving, late};
  seeds.push_back(mw::WriteStr(s));
  return seeds;
}

void Check(const std::string& bytes) {
  CStrRes clip;
  if (!clip.Parse("fuzz.str", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return;
  auto effect = std::make_unique<CEffect>();
  effect->SetAniClip(&clip);
  AniQuadPlace place;
  ScreenVertex quad[4];
  for (int f = 0; f < 200; ++f) {
    effect->m_frame = f;
    if (!effect->UpdateAniClip(0, -80, 0)) break;
    for (int i = 0; i < effect->m_aniLayerCount; ++i)
      if (effect->m_aniLayerShown[i]) BuildAniClipQuad(effect->m_aniLayerState[i], place, quad);
  }
  effect->RewindAniClip();
  effect->UpdateAniClip(0, 0, 0);
  effect.reset();  // unlocks the clip before it goes
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> seeds = PlayerSeeds();
  return FuzzReader(data, size, seeds, Check);
}
