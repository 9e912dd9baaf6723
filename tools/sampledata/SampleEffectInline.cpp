// Sample files of the effects coded in the effect's own step: their sounds, pictures and sprites.
#include "SampleEffectArt.h"
#include "effect/catalogue/InlineEffects.h"

#include <string_view>

namespace fs = std::filesystem;

void WriteSampleInlineEffects(const fs::path& dir) {
  ForEachInlineEffectFile(
      [](const char* name, void* context) {
        const fs::path& root = *static_cast<const fs::path*>(context);
        const std::string_view n = name;
        if (n.ends_with(".wav"))
          effectart::WriteEffectSound(root, n);
        else if (n.ends_with(".tga") || n.ends_with(".bmp"))
          effectart::WriteEffectTexture(root, n);
        else
          effectart::WriteEffectSprite(root, n, 4);
      },
      const_cast<fs::path*>(&dir));
}
