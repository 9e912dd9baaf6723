// Text cost: measuring and drawing a 60-character chat line in a CJK face with its glyphs cached.
#include "app/ClientInfo.h"
#include "gfx/DrawSurface.h"
#include "gfx/TextDC.h"
#include "platform/CodePage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 60 Korean syllables in code page 949, behind the user's charset tag.
std::string ChatLine() {
  std::string utf8;
  const char* syllables[] = {"\xEA\xB0\x80", "\xEB\x82\x98", "\xEB\x8B\xA4", "\xEB\x9D\xBC", "\xEB\xA7\x88",
                             "\xEB\xB0\x94", "\xEC\x82\xAC", "\xEC\x95\x84", "\xEC\x9E\x90", "\xED\x95\x98"};
  for (int i = 0; i < 60; ++i) utf8 += syllables[i % 10];
  return "|81" + plat::FromUtf8(utf8, 949);
}

void BM_ChatLineMeasureAndDraw(benchmark::State& state) {
  g_languageFlag = 1;
  g_codePage = 949;
  g_languageType = 0;
  const std::string line = ChatLine();
  CDibSurface surface(800, 20);
  CTextDC dc(&surface);
  dc.SetFont(0, 12, false);
  dc.SetTextColor(0xFFFFFF);
  TextSize size;
  dc.GetTextExtent(line.c_str(), static_cast<int>(line.size()), &size);  // glyphs into the cache
  dc.TextOutTagged(0, 2, line.c_str(), static_cast<int>(line.size()));
  for (auto _ : state) {
    dc.GetTextExtent(line.c_str(), static_cast<int>(line.size()), &size);
    dc.TextOutTagged(0, 2, line.c_str(), static_cast<int>(line.size()));
    benchmark::DoNotOptimize(size);
  }
}
BENCHMARK(BM_ChatLineMeasureAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
