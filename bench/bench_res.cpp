// Archive benchmarks: open, lookup and extraction against plain zlib from memory.
#include "ArchiveWriter.h"
#include "res/Archive.h"
#include "res/ArchiveCipher.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

// Heap accounting, so the open benchmark can report what a table costs.
namespace {
// Usable bytes held through the operators below. Both Allocate and Free count with
// malloc_usable_size, so the same block adds and subtracts the same figure, with no size stored
// beside it.
std::atomic<size_t> g_heapNow{0};
// Highest g_heapNow since the last reset. BM_ArchiveOpen sets it to the current level before each
// open.
std::atomic<size_t> g_heapPeak{0};

void* Allocate(size_t size) {
  // A zero size still asks for one byte, because operator new must not return null.
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  size_t now = g_heapNow += malloc_usable_size(p);
  size_t peak = g_heapPeak.load();
  // A failed exchange reloads peak with the stored value, so the loop ends once this total is
  // stored or another thread has stored one at least as high.
  while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void Free(void* p) {
  if (!p) return;
  // The size has to be read before the block is freed.
  g_heapNow -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace

// These replace the operators for the whole program, so containers inside the archive classes are
// counted too. The array and sized forms forward to the same pair, which keeps g_heapNow balanced;
// direct malloc calls are not counted.
void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }

namespace {

// An unset or empty variable gives the fallback. Text that does not start with a number gives 0,
// not the fallback.
size_t EnvNumber(const char* name, size_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? static_cast<size_t>(std::strtoull(v, nullptr, 10)) : fallback;
}

// Text-like bytes with some noise: compresses to about half, like game data.
void TypicalData(std::string& out, size_t size, uint32_t seed) {
  static const char* const kWords[] = {"sprite ",  "palette ", "0.5000 ",          "model\\",
                                       "texture ", "effect ",  "\x01\x00\x00\x00", "\xFF\xFF\x00\xFF",
                                       "ground ",  "actor "};
  out.clear();
  while (out.size() < size) {
    // A linear congruential step, so the same seed gives the same bytes in every run. The choices
    // use the bits from 16 up because the low bits of such a generator repeat after short periods.
    seed = seed * 1103515245u + 12345u;
    if ((seed >> 16) % 3 == 0) {
      for (int i = 0; i < 6; ++i) {
        seed = seed * 1103515245u + 12345u;
        out.push_back(static_cast<char>(seed >> 16));
      }
    } else {
      out += kWords[(seed >> 16) % 10];
    }
  }
  // The last word or noise run can overshoot the size, so the tail is cut.
  out.resize(size);
}

struct Fixture {
  std::string folder;
  std::string path;
  std::vector<ArchiveEntry> entries;          // in key order
  std::vector<std::vector<uint8_t>> streams;  // each entry's zlib stream (or bytes), descrambled
  // Parallel lists: index i holds the key of entry i and its altered twin, so one index serves
  // both lookups.
  std::vector<NameKey> present, missing;
  uint64_t realBytes = 0;
  uint32_t largest = 0;

  Fixture() {
    size_t count = EnvNumber("QEL_BENCH_ENTRIES", 20000);
    size_t totalMb = EnvNumber("QEL_BENCH_MB", 200);
    // With the defaults, 209715200 bytes over 20000 entries average 10485 bytes. A count of 0
    // divides by 1 instead.
    size_t average = totalMb * 1024 * 1024 / (count ? count : 1);
    char tmpl[] = "/tmp/qel_bench_res.XXXXXX";
    folder = mkdtemp(tmpl) ? tmpl : "/tmp";
    path = folder + "/bench.kbf";
    kbf::ArchiveWriter writer(0x200);
    std::string data;
    char name[96];
    for (size_t i = 0; i < count; ++i) {
      std::snprintf(name, sizeof name, "data\\texture\\effect\\folder%03zu\\image%06zu.bmp", i % 400, i);
      uint32_t seed = static_cast<uint32_t>(i * 2654435761u);
      // Sizes run from half the average to one and a half times it: 5242 to 15727 bytes for an
      // average of 10485.
      TypicalData(data, average / 2 + (seed >> 8) % (average + 1), seed);
      kbf::Scramble scramble = i % 20 == 0   ? kbf::Scramble::Mixed
                               : i % 20 == 1 ? kbf::Scramble::Header
                                             : kbf::Scramble::None;
      // The entries given false here are 2, 52, 102 and so on. They leave 2 or 12 when divided by
      // 20, so none of them is also Mixed or Header.
      writer.Add(name, data, i % 50 != 2, scramble);
      present.emplace_back(name);
      name[5] = 'X';  // "data\Xexture...": never in the archive
      missing.emplace_back(name);
    }
    if (!writer.WriteFile(path)) std::fprintf(stderr, "cannot write %s\n", path.c_str());

    // The table is read back from the written file, so offsets, sizes and flags are those the
    // archive classes report.
    CMappedFile file;
    file.Open(path);
    CArchive archive;
    archive.Open(&file, "bench.kbf");
    entries.resize(archive.GetEntryCount());
    streams.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      ArchiveEntry& e = entries[i];
      archive.GetEntry(i, &e);
      realBytes += e.realSize;
      if (e.realSize > largest) largest = e.realSize;
      const uint8_t* stored = file.Read(e.offset + CArchive::kHeaderSize, e.storedSize);
      std::vector<uint8_t>& s = streams[i];
      // The stream is copied because the mapping is local to this constructor and the descrambling
      // below changes bytes.
      s.assign(stored, stored + e.storedSize);
      uint64_t key = kbf::EntryRoundKey(e.nameKey.View());
      if (e.flags & kEntryMixed) {
        std::vector<uint8_t> plain(s.size());
        // This variant writes to a second buffer, which is then swapped in; HeaderScramble works
        // in place.
        kbf::UndoMixed(s.data(), plain.data(), s.size(), kbf::MixedCycle(e.compressedSize), key);
        s.swap(plain);
      } else if (e.flags & kEntryHeader) {
        kbf::HeaderScramble(s.data(), s.size(), key);
      } else if (e.flags & kEntryCompressed) {
        s.resize(e.compressedSize);
      }
    }
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

// Built on the first call and shared by the benchmarks. Each one calls it before its timed loop,
// so writing the archive is not measured.
Fixture& F() {
  static Fixture fixture;
  return fixture;
}

void BM_ArchiveOpen(benchmark::State& state) {
  Fixture& f = F();
  size_t retained = 0, peak = 0, entries = 0;
  for (auto _ : state) {
    size_t before = g_heapNow.load();
    g_heapPeak.store(before);
    CMappedFile file;
    file.Open(f.path);
    CArchive archive;
    archive.Open(&file, "bench.kbf");
    entries = archive.GetEntryCount();
    // Both figures are read while file and archive are still alive: retained is what they hold,
    // and peak also includes temporary memory used during the open. The counters report the last
    // iteration.
    retained = g_heapNow.load() - before;
    peak = g_heapPeak.load() - before;
    benchmark::DoNotOptimize(archive);
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["bytes_per_entry"] = entries ? static_cast<double>(retained) / entries : 0;
  state.counters["peak_bytes_per_entry"] = entries ? static_cast<double>(peak) / entries : 0;
}
BENCHMARK(BM_ArchiveOpen)->Unit(benchmark::kMillisecond);

void BM_ArchiveFind(benchmark::State& state) {
  Fixture& f = F();
  CMappedFile file;
  file.Open(f.path);
  CArchive archive;
  archive.Open(&file, "bench.kbf");
  ArchiveEntry e;
  size_t i = 0, n = f.present.size();
  for (auto _ : state) {
    benchmark::DoNotOptimize(archive.Find(f.present[i], &e));
    benchmark::DoNotOptimize(archive.Find(f.missing[i], nullptr));
    if (++i == n) i = 0;
  }
  // Each iteration does two lookups, one hit and one miss.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_ArchiveFind);

void BM_ArchiveExtractAll(benchmark::State& state) {
  Fixture& f = F();
  CMappedFile file;
  file.Open(f.path);
  CArchive archive;
  archive.Open(&file, "bench.kbf");
  // Sized once for the largest entry, so the timed loop does not allocate its output.
  std::vector<uint8_t> out(static_cast<size_t>(f.largest) + 8);
  for (auto _ : state) {
    for (const ArchiveEntry& e : f.entries)
      if (!archive.Extract(e, out.data())) state.SkipWithError("extraction failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.realBytes));
}
BENCHMARK(BM_ArchiveExtractAll)->Unit(benchmark::kMillisecond);

// Inflates the same entries in the same order as BM_ArchiveExtractAll and reports the same byte
// total. Its streams are already descrambled and in memory, so the gap between the two is the cost
// of the archive layer.
void BM_ZlibInflateBaseline(benchmark::State& state) {
  Fixture& f = F();
  std::vector<uint8_t> out(static_cast<size_t>(f.largest) + 8);
  for (auto _ : state) {
    for (size_t i = 0; i < f.entries.size(); ++i) {
      const ArchiveEntry& e = f.entries[i];
      const std::vector<uint8_t>& s = f.streams[i];
      if (e.flags & kEntryCompressed) {
        // uncompress takes the capacity here and overwrites it with the size produced, so it is
        // set again for each entry.
        uLongf length = e.realSize;
        if (uncompress(out.data(), &length, s.data(), s.size()) != Z_OK)
          state.SkipWithError("inflate failed");
      } else {
        std::memcpy(out.data(), s.data(), e.realSize);
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.realBytes));
}
BENCHMARK(BM_ZlibInflateBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
