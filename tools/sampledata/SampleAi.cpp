// The sample companions' AI scripts in the sample folder's AI folder.
#include "SampleAi.h"

#include "SampleData.h"

namespace fs = std::filesystem;

void WriteSampleAi(const fs::path& dir) {
  WriteFile(dir / "AI" / "AI.lua", SampleCompanionScript());
  WriteFile(dir / "AI" / "AI_M.lua", SampleCompanionScript());
}
