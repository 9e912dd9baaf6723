// Sample files of the special primitive kinds: element records, arc tubes, motes, bands, billboards, columns.
#include "SampleEffectArt.h"

namespace fs = std::filesystem;

void WriteSampleSpecialKindEffects(const fs::path& dir) { (void)dir; }
