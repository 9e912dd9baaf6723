// Benchmarks of the session start with full-size tables, item lookups and item display names.
#include "../tools/sampledata/SessionTables.h"
#include "app/ClientInfo.h"
#include "platform/MessageBox.h"
#include "session/ItemInfo.h"
#include "session/ItemTable.h"
#include "session/Session.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A working folder with full-size tables, entered once for the whole run.
class FullSizeData {
 public:
  FullSizeData() {
    // mkdtemp replaces the X characters in this array, so dir holds the real folder name
    // afterwards.
    char dir[] = "/tmp/bench_session_XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    m_dir = dir;
    SessionTableSizes sizes;
    sizes.items = 20000;
    sizes.skills = 2500;
    sizes.maps = 1000;
    // The tables are written before the folder becomes current. m_dir is absolute, so it stays
    // valid after chdir and for the removal at exit.
    if (!WriteSessionTables(m_dir / "data", sizes) || chdir(dir) != 0) std::abort();
    m_boxes.quiet = true;
    // The backend is a pointer to a member of the static object in Data, so it stays valid during
    // the benchmarks.
    plat::SetMessageBoxBackend(&m_boxes);
    g_serviceType = 1;
  }
  ~FullSizeData() {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }

 private:
  std::filesystem::path m_dir;
  plat::ScriptedMessageBoxes m_boxes;
};

FullSizeData& Data() {
  static FullSizeData data;
  return data;
}

void BM_SessionStart(benchmark::State& state) {
  Data();
  for (auto _ : state) {
    // A new session each iteration keeps one start from reusing another's state. Its construction
    // and destruction fall inside the measured time.
    auto session = std::make_unique<CSession>();
    session->Init();
    session->Start();
    benchmark::DoNotOptimize(session->m_mapNames.data());
  }
}
BENCHMARK(BM_SessionStart)->Unit(benchmark::kMillisecond);

void BM_ItemLookup(benchmark::State& state) {
  Data();
  LoadItemTables();
  int32_t i = 0;
  for (auto _ : state) {
    // The ids cycle through 30000 to 49999, so successive lookups ask for different entries.
    const ItemTableEntry& entry = GetItemTableEntry(30000 + (i++ % 20000));
    benchmark::DoNotOptimize(entry.m_identifiedName);
  }
}
BENCHMARK(BM_ItemLookup);

void BM_ItemDisplayName(benchmark::State& state) {
  Data();
  LoadItemTables();
  ItemInfo item;
  item.SetItemId(1201);
  item.m_itemType = 5;
  item.m_isIdentified = 1;
  item.m_refiningLevel = 7;
  // The slots hold one id twice and another once, so the input has both a repeated and a distinct
  // value.
  item.m_slot[0] = 4001;
  item.m_slot[1] = 4001;
  item.m_slot[2] = 4002;
  for (auto _ : state) {
    std::string name = item.GetDisplayName();
    benchmark::DoNotOptimize(name.data());
  }
}
BENCHMARK(BM_ItemDisplayName);

}  // namespace

BENCHMARK_MAIN();
