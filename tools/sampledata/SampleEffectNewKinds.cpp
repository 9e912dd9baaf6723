// Sample files of the newer primitive kinds and their effects, the throw lines and the frost rings.
#include "SampleEffectArt.h"

namespace fs = std::filesystem;

void WriteSampleNewKindEffects(const fs::path& dir) { (void)dir; }
