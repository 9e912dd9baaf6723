// Archive reader: both table layouts, entry scrambles, malformed files and the read window.
#include "ArchiveWriter.h"
#include "platform/MappedFile.h"
#include "res/Archive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using kbf::ArchiveWriter;
using kbf::Scramble;

// The same size and seed give the same bytes, so tests rebuild the expected text instead of
// keeping it. Every third byte is noise and the others are a letter that changes every 64 bytes,
// so a packed entry shrinks but still has a long stream.
std::string Pattern(size_t size, uint32_t seed) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    s[i] = static_cast<char>(i % 3 ? 'a' + (i / 64) % 26 : (seed >> 16));  // partly compressible
  }
  return s;
}

// An opened archive over bytes in memory.
struct MemArchive {
  // Members are initialised in the order they are declared, so bytes must stay above source, whose
  // constructor takes the vector's data pointer and size.
  explicit MemArchive(std::vector<uint8_t> b) : bytes(std::move(b)), source(bytes.data(), bytes.size()) {}
  std::vector<uint8_t> bytes;
  CMemoryDataFile source;
  CArchive archive;
  bool Open() { return archive.Open(&source, "test.kbf"); }
  // The entry's bytes, or "<miss>" / "<fail>".
  std::string Get(const char* name) {
    ArchiveEntry e;
    if (!archive.Find(NameKey(name), &e)) return "<miss>";
    // The buffer has eight bytes of room past the entry. The 0xEE fill keeps bytes that Extract
    // left unwritten from looking like zeros.
    std::vector<uint8_t> out(e.realSize + 8, 0xEE);
    if (!archive.Extract(e, out.data())) return "<fail>";
    return std::string(reinterpret_cast<const char*>(out.data()), e.realSize);
  }
};

struct Sample {
  const char* name;
  size_t size;
  bool compress;
  Scramble scramble;
};

// The sizes cover the edges: an empty entry, a single byte, and stored scrambled entries that do
// not end on a block. 1027 is 128 blocks and 3 bytes; 163 is 20 blocks and 3 bytes, so it runs
// just past the twenty blocks of the header pattern.
const Sample kSamples[] = {
    {"data\\empty.txt", 0, true, Scramble::None},
    {"data\\one.txt", 1, false, Scramble::None},
    {"data\\Sprite\\Hero.SPR", 5000, true, Scramble::None},
    {"data\\plain.bin", 300, false, Scramble::None},
    {"data\\mixed.rsw", 40000, true, Scramble::Mixed},
    {"data\\mixedstore.pal", 1027, false, Scramble::Mixed},
    {"data\\head.gnd", 9000, true, Scramble::Header},
    {"data\\headstore.gat", 163, false, Scramble::Header},
    {"data\\noext", 7, true, Scramble::None},
    {"data\\effect.str", 2000, true, Scramble::None},
};

TEST(Archive, EveryLayoutAndScrambleReadsBack) {
  // 0x2FF shows that any low byte is taken with the new layout's 2, while the old layout is read
  // at 0x100 to 0x103 and refused at 0x104 below.
  for (uint32_t version : {0x200u, 0x2FFu, 0x100u, 0x101u, 0x102u, 0x103u}) {
    ArchiveWriter writer(version);
    for (size_t i = 0; i < std::size(kSamples); ++i)
      writer.Add(kSamples[i].name, Pattern(kSamples[i].size, static_cast<uint32_t>(i)), kSamples[i].compress,
                 kSamples[i].scramble);
    MemArchive a(writer.Build());
    ASSERT_TRUE(a.Open()) << std::hex << version;
    EXPECT_EQ(a.archive.GetEntryCount(), std::size(kSamples));
    for (size_t i = 0; i < std::size(kSamples); ++i)
      EXPECT_EQ(a.Get(kSamples[i].name), Pattern(kSamples[i].size, static_cast<uint32_t>(i)))
          << std::hex << version << " " << kSamples[i].name;
    // Index 2 in the samples is Hero.SPR, so its seed is 2. The next lookup drops the last letter
    // and must miss, because a name matches only as a whole.
    EXPECT_EQ(a.Get("DATA\\SPRITE\\hero.spr"), Pattern(5000, 2));  // any letter case
    EXPECT_EQ(a.Get("data\\sprite\\hero.sp"), "<miss>");
  }
}

TEST(Archive, OldTablesScrambleByExtension) {
  ArchiveWriter writer(0x101);
  // Neither call names a scramble. The flags expected below come from the extension, whose letter
  // case does not matter, as .GND shows.
  writer.Add("data\\a.GND", "ground", true);
  writer.Add("data\\a.spr", "sprite", true);
  MemArchive a(writer.Build());
  ASSERT_TRUE(a.Open());
  ArchiveEntry e;
  ASSERT_TRUE(a.archive.Find(NameKey("data\\a.gnd"), &e));
  EXPECT_EQ(e.flags, kEntryCompressed | kEntryHeader);
  ASSERT_TRUE(a.archive.Find(NameKey("data\\a.spr"), &e));
  EXPECT_EQ(e.flags, kEntryCompressed | kEntryMixed);
}

TEST(Archive, RefusesWhatIsNotAnArchive) {
  ArchiveWriter writer;
  writer.Add("data\\a.txt", "abc");
  std::vector<uint8_t> good = writer.Build();
  // Each call patches a fresh copy, so one case's damage does not reach the next. The offsets used
  // are 30 for the table's position, 38 for the count and 42 for the version, all inside the
  // 46-byte header.
  auto patched = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> b = good;
    std::memcpy(&b[at], &value, 4);
    return b;
  };
  std::vector<uint8_t> badMagic = good;
  badMagic[15] = '!';  // "Zizidi za Vized" without its zero byte
  // The count is stored with an amount added to it, which is why a stored 0 stands for a negative
  // count. The table position 0x7FFFFFF0 is far past this small file, and adding the header's 46
  // to it in signed 32 bits would overflow.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty file", {}},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 46)},
      {"sixteenth magic byte", badMagic},
      {"version 0x104", patched(42, 0x104)},
      {"version 0x300", patched(42, 0x300)},
      {"count one too many", patched(38, good[38] + 1u)},
      {"negative count", patched(38, 0)},
      {"table outside the file", patched(30, 0x7FFFFFF0)},
      {"truncated table", std::vector<uint8_t>(good.begin(), good.end() - 3)},
  };
  for (Case& c : cases) {
    MemArchive a(c.bytes);
    // A refused archive must stay usable as an empty one: no entries, and each lookup a plain
    // miss.
    EXPECT_FALSE(a.Open()) << c.what;
    EXPECT_EQ(a.archive.GetEntryCount(), 0u) << c.what;
    EXPECT_EQ(a.Get("data\\a.txt"), "<miss>") << c.what;
  }
}

// Other writers may pad their tables; only the counted records are read.
TEST(Archive, BytesAfterTheCountedRecordsArePadding) {
  // The paddings are zeros, a short name with too few bytes after it for a record, and a run of
  // 0xFF. A reader that went on to the table's end instead of stopping at the count would trip
  // over them or list extra entries.
  const std::vector<uint8_t> paddings[] = {
      std::vector<uint8_t>(13, 0), {'x', 'y', 0, 1, 2, 3, 4, 5, 6}, std::vector<uint8_t>(100, 0xFF)};
  for (uint32_t version : {0x200u, 0x100u, 0x103u}) {
    for (const std::vector<uint8_t>& padding : paddings) {
      ArchiveWriter writer(version);
      writer.Add("data\a.txt", "first");
      writer.Add("data\b.txt", "second");
      writer.SetTablePadding(padding);
      MemArchive a(writer.Build());
      ASSERT_TRUE(a.Open()) << std::hex << version << " padding " << std::dec << padding.size();
      EXPECT_EQ(a.archive.GetEntryCount(), 2u);
      EXPECT_EQ(a.Get("data\b.txt"), "second");
    }
  }
  // A count one below the records reads the first record only; one above
  // does not fit and is refused.
  ArchiveWriter writer;
  writer.Add("data\a.txt", "first");
  writer.Add("data\b.txt", "second");
  std::vector<uint8_t> bytes = writer.Build();
  bytes[38] -= 1;
  MemArchive fewer(bytes);
  ASSERT_TRUE(fewer.Open());
  EXPECT_EQ(fewer.archive.GetEntryCount(), 1u);
  EXPECT_EQ(fewer.Get("data\a.txt"), "first");
  // The byte already stands one below the true count, so adding two puts it one above. The archive
  // opened before has its own copy of the bytes and is not affected.
  bytes[38] += 2;
  MemArchive more(bytes);
  EXPECT_FALSE(more.Open());
}

TEST(Archive, AnyTruncationIsRefusedOrReadSafely) {
  for (uint32_t version : {0x200u, 0x100u, 0x103u}) {
    ArchiveWriter writer(version);
    writer.Add("data\\a.spr", Pattern(400, 1), true, Scramble::Mixed);
    writer.Add("data\\b.act", Pattern(50, 2), false);
    std::vector<uint8_t> full = writer.Build();
    // Every proper prefix is tried, from no bytes up to one byte short of the whole file.
    for (size_t cut = 0; cut < full.size(); ++cut) {
      MemArchive a(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(cut)));
      // The result is deliberately not checked: a cut file may be refused here or later. What
      // counts is that the lookup gives a miss or a failed extraction and never data.
      a.Open();
      std::string got = a.Get("data\\a.spr");
      EXPECT_TRUE(got == "<miss>" || got == "<fail>") << cut;
    }
  }
}

TEST(Archive, UnsafeEntriesAreDroppedOthersKept) {
  ArchiveWriter writer;
  std::vector<uint8_t> garbage(16, 0xAB);
  // The arguments after the bytes are the compressed size, the real size and the flags, where 1
  // means compressed and 2 mixed. Each entry breaks one rule that can be checked from the table
  // alone, so it is dropped at opening and a lookup misses instead of failing in extraction. The
  // 12-byte entry is one and a half blocks, and 16 deflated bytes can give only some sixteen
  // thousand, far from four billion.
  writer.AddRaw("data\\outside.bin", garbage, 16, 16, 0, 0x1000);             // data beyond the file
  writer.AddRaw("data\\realtoobig.bin", garbage, 16, 17, 0);                  // copies past its bytes
  writer.AddRaw("data\\compressedtoobig.bin", garbage, 17, 4, 1);             // inflates past its bytes
  writer.AddRaw("data\\partblock.bin", std::vector<uint8_t>(12), 12, 12, 2);  // scrambled, not whole blocks
  writer.AddRaw("data\\huge.bin", garbage, 16, 0xFFFFFFF0u, 1);               // impossible inflation
  writer.Add("data\\good.txt", "fine");
  MemArchive a(writer.Build());
  ASSERT_TRUE(a.Open());
  EXPECT_EQ(a.archive.GetEntryCount(), 1u);
  EXPECT_EQ(a.Get("data\\good.txt"), "fine");
  EXPECT_EQ(a.Get("data\\outside.bin"), "<miss>");
  EXPECT_EQ(a.Get("data\\huge.bin"), "<miss>");
}

TEST(Archive, CorruptStreamFailsInsteadOfPassingAsZeros) {
  std::string text = Pattern(3000, 9);
  ArchiveWriter ok;
  ok.Add("data\\x.txt", text, true);
  std::vector<uint8_t> bytes = ok.Build();
  // The first entry's data follows the 46-byte header directly, so this is byte 40 of its stream.
  // A third of the 3000 bytes is noise, so the stream is far longer than that. The table is
  // untouched and the archive still opens.
  bytes[46 + 40] ^= 0xFF;  // inside the deflate stream
  MemArchive a(bytes);
  ASSERT_TRUE(a.Open());
  EXPECT_EQ(a.Get("data\\x.txt"), "<fail>");

  // A stream that ends early does not fill the real size either.
  ArchiveWriter shortStream;
  ArchiveWriter small;
  small.Add("data\\s.txt", "short text", true);
  std::vector<uint8_t> smallBytes = small.Build();
  ArchiveEntry e;
  MemArchive b(smallBytes);
  ASSERT_TRUE(b.Open());
  ASSERT_TRUE(b.archive.Find(NameKey("data\\s.txt"), &e));
  // The body is cut out of a finished archive to get a valid stream, which is then stored again
  // under false real sizes. The text has 10 bytes; the entries claim 15 and then 9, and both must
  // fail although the stream itself is sound.
  std::vector<uint8_t> body(smallBytes.begin() + 46, smallBytes.begin() + 46 + e.storedSize);
  shortStream.AddRaw("data\\s.txt", body, e.compressedSize, e.realSize + 5, 1);
  MemArchive c(shortStream.Build());
  ASSERT_TRUE(c.Open());
  EXPECT_EQ(c.Get("data\\s.txt"), "<fail>");

  // Nor does one that holds more than the real size.
  ArchiveWriter longStream;
  longStream.AddRaw("data\\s.txt", body, e.compressedSize, e.realSize - 1, 1);
  MemArchive d(longStream.Build());
  ASSERT_TRUE(d.Open());
  EXPECT_EQ(d.Get("data\\s.txt"), "<fail>");
}

TEST(Archive, LargeTableIsReadAcrossInflatePieces) {
  ArchiveWriter writer;
  const int n = 6000;  // a table of several hundred kilobytes
  char name[64];
  for (int i = 0; i < n; ++i) {
    std::snprintf(name, sizeof name, "data\\texture\\folder%02d\\file%05d.bmp", i % 50, i);
    writer.Add(name, std::to_string(i), false);
  }
  MemArchive a(writer.Build());
  ASSERT_TRUE(a.Open());
  ASSERT_EQ(a.archive.GetEntryCount(), static_cast<size_t>(n));
  // A step of 7 shares no factor with 50, so the sampled entries still visit every folder.
  for (int i = 0; i < n; i += 7) {
    std::snprintf(name, sizeof name, "data\\texture\\folder%02d\\file%05d.bmp", i % 50, i);
    EXPECT_EQ(a.Get(name), std::to_string(i));
  }
  // The limit is 600000 bytes for names of 35 characters, so a costly addition to each entry fails
  // here.
  EXPECT_LT(a.archive.GetTableMemory(), static_cast<size_t>(n) * 100);
}

TEST(Archive, NamesDifferingOnlyInCaseShareAKey) {
  ArchiveWriter writer;
  writer.Add("data\\A.txt", "first");
  writer.Add("data\\a.TXT", "second");
  MemArchive a(writer.Build());
  ASSERT_TRUE(a.Open());
  EXPECT_EQ(a.archive.GetEntryCount(), 2u);
  // Both entries are kept and counted, but a lookup reaches just one. Any sorting by key must
  // leave equal keys in table order, or this answer could change.
  EXPECT_EQ(a.Get("data\\a.txt"), "first");  // the table's order breaks the tie
}

TEST(Archive, WindowSmallerThanTheArchive) {
  TempDir dir;
  uint64_t page = plat::MappedFile::Granularity();
  ArchiveWriter writer;
  writer.Add("data\\small1.bin", Pattern(100, 1), false);
  writer.Add("data\\big.bin", Pattern(static_cast<size_t>(page) * 3, 2), false);
  writer.Add("data\\small2.bin", Pattern(100, 3), false);
  std::string path = dir.Path() + "/w.kbf";
  ASSERT_TRUE(writer.WriteFile(path));

  CMappedFile file;
  ASSERT_TRUE(file.Open(path));
  // The window is narrowed before the archive opens, so the header and table are read under the
  // same limit. The big entry needs three pages and cannot fit in two, while the small ones can.
  file.SetWindowSize(page * 2);
  CArchive archive;
  ASSERT_TRUE(archive.Open(&file, "w.kbf"));
  auto get = [&](const char* name) {
    ArchiveEntry e;
    if (!archive.Find(NameKey(name), &e)) return std::string("<miss>");
    std::vector<uint8_t> out(e.realSize + 8);
    if (!archive.Extract(e, out.data())) return std::string("<fail>");
    return std::string(reinterpret_cast<const char*>(out.data()), e.realSize);
  };
  EXPECT_EQ(get("data\\small1.bin"), Pattern(100, 1));
  EXPECT_EQ(file.GetWindowSize(), page * 2);  // still mapping
  // The order of the reads matters: the first small entry is read while mapping still works, this
  // one forces the change, and the second small one shows that later reads go on without mapping.
  EXPECT_EQ(get("data\\big.bin"), Pattern(static_cast<size_t>(page) * 3, 2));
  EXPECT_EQ(file.GetWindowSize(), 0u);  // mapping given up, data still read
  EXPECT_EQ(get("data\\small2.bin"), Pattern(100, 3));
  // Four bytes are left and five are asked for. The read is refused whole, not shortened.
  EXPECT_EQ(file.Read(file.GetSize() - 4, 5), nullptr);  // never past the end
}

TEST(Archive, MissingFileOpensNothing) {
  CMappedFile file;
  EXPECT_FALSE(file.Open("/nonexistent/archive.kbf"));
  EXPECT_EQ(file.Read(0, 1), nullptr);
  CArchive archive;
  EXPECT_FALSE(archive.Open(&file));
  // The null result pointer is allowed here because nothing is found, so there is no entry to
  // write.
  EXPECT_FALSE(archive.Find(NameKey("x"), nullptr));
}

}  // namespace
