// Resource manager: kinds by extension, the cache, aliases, reports, locks and unloading.
#include "ArchiveWriter.h"
#include "app/ErrorMsg.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "res/Archive.h"
#include "res/File.h"
#include "res/Res.h"
#include "support/ResRegistration.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_live{0};
std::atomic<int> g_loads{0};

// A resource that holds its file's text.
class TextRes : public CRes {
 public:
  TextRes() { ++g_live; }
  ~TextRes() override { --g_live; }
  CRes* Clone() const override { return new TextRes; }
  bool Load(const char* path) override {
    ++g_loads;
    CFile f;
    if (!f.Open(path, 0)) return false;
    text.assign(reinterpret_cast<const char*>(f.GetBuffer()), f.GetLength());
    return true;
  }
  std::string text;
};

// A resource whose loading asks the manager for another one.
class NestedRes : public TextRes {
 public:
  CRes* Clone() const override { return new NestedRes; }
  bool Load(const char* path) override {
    inner = CResMgr::GetInstance().Get("inner.qtx");
    return inner && TextRes::Load(path);
  }
  CRes* inner = nullptr;
};

// A resource whose file says it is broken does not load.
class FussyRes : public TextRes {
 public:
  CRes* Clone() const override { return new FussyRes; }
  bool Load(const char* path) override { return TextRes::Load(path) && text != "broken"; }
};

ResRegistration<TextRes> g_sprites("qtx", "sprite\\");
ResRegistration<FussyRes> g_fussy("qtf", "sprite\\");
ResRegistration<TextRes> g_textures("qtb", "texture\\");
ResRegistration<TextRes> g_maps("qtg", nullptr);
ResRegistration<NestedRes> g_nested("qtn", "sprite\\");

class ResMgrTest : public ::testing::Test {
 protected:
  ResMgrTest() : m_chdir(m_dir.Path()) {
    m_boxes.quiet = true;
    plat::SetMessageBoxBackend(&m_boxes);
    plat::SetClock(&m_clock);
  }
  ~ResMgrTest() override {
    CResMgr::GetInstance().UnloadAll();
    plat::SetClock(nullptr);
    plat::SetMessageBoxBackend(nullptr);
  }
  TextRes* Get(const char* name) { return static_cast<TextRes*>(CResMgr::GetInstance().Get(name)); }

  TempDir m_dir;
  ScopedChdir m_chdir;
  plat::ScriptedMessageBoxes m_boxes;
  plat::ScriptedClock m_clock{100000};
  CResMgr& m_mgr = CResMgr::GetInstance();
};

TEST_F(ResMgrTest, CaseAndFolderVariantsShareOneObject) {
  m_dir.Write("data/sprite/hero.qtx", "hero");
  int loads = g_loads;
  TextRes* a = Get("SPRITE\\HERO.QTX");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Get("sprite\\hero.qtx"), a);
  EXPECT_EQ(Get("Hero.qtx"), a);
  EXPECT_EQ(std::string(a->GetName()), "sprite\\hero.qtx");
  EXPECT_EQ(a->text, "hero");
  EXPECT_EQ(g_loads - loads, 1);
  // A folder elsewhere than at the start still gets the folder in front.
  m_dir.Write("data/sprite/x/sprite/y.qtx", "y");
  EXPECT_NE(Get("x\\sprite\\y.qtx"), nullptr);
}

TEST_F(ResMgrTest, ExtensionPicksTheKindSilently) {
  m_dir.Write("data/sprite/a.b.qtx", "two dots");
  m_dir.Write("data/map.qtg", "map");
  EXPECT_NE(Get("a.b.qtx"), nullptr);
  EXPECT_EQ(std::string(Get("map.qtg")->GetName()), "map.qtg");  // no folder
  for (const char* name : {"a.qtx.bak", "noext", "a.", "", static_cast<const char*>(nullptr)})
    EXPECT_EQ(Get(name), nullptr) << (name ? name : "null");
  std::string tooLong(124, 'a');
  tooLong += ".qtx";  // 128 bytes
  EXPECT_EQ(Get(tooLong.c_str()), nullptr);
  EXPECT_TRUE(m_boxes.shown.empty());
}

TEST_F(ResMgrTest, MissingFileIsReportedOnceAndNotReadEveryFrame) {
  int loads = g_loads;
  for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(Get("Gone.qtx"), nullptr);
  EXPECT_EQ(g_loads - loads, 1);
  ASSERT_EQ(m_boxes.shown.size(), 1u);
  EXPECT_EQ(m_boxes.shown[0].text, "ResourceError : Can't find file gone.qtx\n");
  EXPECT_EQ(m_boxes.shown[0].caption, "Error");

  // Once the program writes the file (a downloaded emblem, say) it is found.
  m_dir.Write("data/sprite/other.qtx", "");  // the folder exists; writing makes no folders
  CFile out;
  ASSERT_TRUE(out.Open("data\\sprite\\gone.qtx", 1));
  ASSERT_TRUE(out.Write("here now", 8));
  out.Close();
  TextRes* r = Get("gone.qtx");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->text, "here now");
  EXPECT_EQ(m_boxes.shown.size(), 1u);

  // A file another program puts there (a patcher, say) is found too: the disk is searched for it again a
  // second after the last search, not at every request, or at once after a map change.
  EXPECT_EQ(Get("late.qtx"), nullptr);
  m_dir.Write("data/sprite/late.qtx", "late");
  m_clock.Advance(CResMgr::kMissingRecheckMs - 1);
  EXPECT_EQ(Get("late.qtx"), nullptr);
  m_clock.Advance(1);
  ASSERT_NE(Get("late.qtx"), nullptr);
  EXPECT_EQ(Get("late.qtx")->text, "late");
  EXPECT_EQ(Get("later.qtx"), nullptr);
  m_dir.Write("data/sprite/later.qtx", "later");
  EXPECT_EQ(Get("later.qtx"), nullptr);
  m_mgr.UnloadIdle();  // the world's map release
  ASSERT_NE(Get("later.qtx"), nullptr);
  EXPECT_EQ(m_boxes.shown.size(), 3u) << "one box for each name that was missing";

  // A file that is there but cannot be read is not read again every frame either.
  m_dir.Write("data/sprite/broken.qtf", "broken");
  loads = g_loads;
  for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(m_mgr.Get("broken.qtf"), nullptr);
  EXPECT_EQ(g_loads - loads, 1);
}

TEST_F(ResMgrTest, EachReaderShowsAMissingFilesBoxOnceAndTracesTheLaterOnes) {
  qeltest::LogCapture log;
  const struct {
    const char* name;
    const char* box;
  } readers[] = {
      {"lost_one.spr", "Spr :: Cannot find File : sprite\\lost_one.spr"},
      {"lost_one.act", "Cannot find File : sprite\\lost_one.act"},
      {"lost_one.pal", "CPaletteRes :: Cannot find File : palette\\lost_one.pal"},
      {"lost_one.str", "Str::Cannot find File : texture\\effect\\lost_one.str"},
      {"lost_one.gr2", "Cannot find File : model\\3dmob\\lost_one.gr2"},
      {"lost_one.wav", "Wave :: Cannot find File : wav\\lost_one.wav"},
  };
  std::vector<std::string> expected;
  for (const auto& r : readers) {
    // Each name in a stay of its own: a stay shows only a few boxes of sprite, action and palette names.
    StartErrorMsgSession();
    for (int attempt = 0; attempt < 3; ++attempt) {
      EXPECT_EQ(m_mgr.Get(r.name), nullptr) << r.name;
      // The program writes a file (a chat log, an emblem): names that failed are looked for again.
      CFile written;
      ASSERT_TRUE(written.Open("written.txt", 1));
      written.Close();
    }
    expected.push_back(r.box);
    // A sound's name may come from the server: its reader's box is the only one.
    if (!std::string_view(r.name).ends_with(".wav"))
      expected.push_back(std::string("ResourceError : Can't find file ") + r.name + "\n");
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), std::string(r.box) + " (shown before)"), 2)
        << r.name;
  }
  std::vector<std::string> shown;
  for (const auto& box : m_boxes.shown) shown.push_back(box.text);
  EXPECT_EQ(shown, expected);
  // The list of missing names (the smoke run prints it) holds each name once.
  const std::vector<std::string> missing = m_mgr.GetMissingReported();
  for (const auto& r : readers) EXPECT_EQ(std::count(missing.begin(), missing.end(), r.name), 1) << r.name;
}

TEST_F(ResMgrTest, EachReaderShowsABrokenFilesBoxesOnce) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> boxes;  // each the start of a box's text
  } readers[] = {
      {"bent.act", "XY" + std::string(14, '\0'), {"Illegal file format", "sprite\\bent.act"}},
      {"newer.act",
       std::string("AC\x06\x02", 4) + std::string(12, '\0'),
       {"Unsupported Version. Content may be corrupted"}},
      {"bent.spr", "XY" + std::string(8, '\0'), {"Illegal File Format", "sprite\\bent.spr"}},
      {"newer.spr",
       std::string("SP\x02\x02", 4) + std::string(8, '\0'),
       {"Unsupported Version. Content may be corrupted"}},
      {"bent.wav", "RIFF" + std::string(40, 'x'), {"Wave :: Cannot read File : wav\\bent.wav ("}},
  };
  for (const auto& r : readers) {
    SCOPED_TRACE(r.name);
    const std::string name = r.name;
    m_dir.Write((name.substr(name.size() - 3) == "wav" ? "data/wav/" : "data/sprite/") + name, r.bytes);
    m_boxes.shown.clear();
    StartErrorMsgSession();  // as above
    for (int attempt = 0; attempt < 3; ++attempt) {
      EXPECT_EQ(m_mgr.Get(r.name), nullptr);
      // The program writes a file: names that failed are read again, and fail again.
      CFile written;
      ASSERT_TRUE(written.Open("written.txt", 1));
      written.Close();
    }
    std::vector<std::string> expected = r.boxes;
    if (!name.ends_with(".wav")) expected.push_back("ResourceError : Can't find file " + name + "\n");
    ASSERT_EQ(m_boxes.shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(m_boxes.shown[i].text.rfind(expected[i], 0), 0u) << m_boxes.shown[i].text;
  }
}

TEST_F(ResMgrTest, MissingFileIsFoundInAnArchiveAddedLater) {
  EXPECT_EQ(Get("patched.qtx"), nullptr);
  EXPECT_EQ(Get("patched.qtx"), nullptr);
  kbf::ArchiveWriter w;
  w.Add("data\\sprite\\patched.qtx", "from the patch");
  ASSERT_TRUE(w.WriteFile(m_dir.Path() + "/patch.kbf"));
  ASSERT_TRUE(g_fileMgr.AddArchive("patch.kbf"));
  TextRes* r = Get("patched.qtx");
  g_fileMgr.RemoveAllArchives();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->text, "from the patch");
}

TEST_F(ResMgrTest, AnArchiveEntryThatDoesNotInflateToItsClaimIsAMissingFile) {
  // The deflated bytes of a short text, as our writer stores them.
  kbf::ArchiveWriter plain;
  plain.Add("data\\sprite\\short.qtx", "short text", true);
  std::vector<uint8_t> plainBytes = plain.Build();
  CMemoryDataFile plainSource(plainBytes.data(), plainBytes.size());
  CArchive plainArchive;
  ArchiveEntry e;
  ASSERT_TRUE(plainArchive.Open(&plainSource, "plain.kbf"));
  ASSERT_TRUE(plainArchive.Find(NameKey("data\\sprite\\short.qtx"), &e));
  const auto body = plainBytes.begin() + CArchive::kHeaderSize + e.offset;
  const std::vector<uint8_t> stream(body, body + e.storedSize);
  // The same stream followed by enough bytes that a claim of 4 GB passes as possible.
  std::vector<uint8_t> padded = stream;
  padded.resize(4200000);
  kbf::ArchiveWriter w;
  w.AddRaw("data\\sprite\\huge.qtx", padded, static_cast<uint32_t>(padded.size()), 0xFFFFFFF7u, 1);
  w.AddRaw("data\\sprite\\longer.qtx", stream, e.compressedSize, e.realSize + 5, 1);
  w.Add("data\\sprite\\fine.qtx", "short text", true);
  ASSERT_TRUE(w.WriteFile(m_dir.Path() + "/claims.kbf"));
  ASSERT_TRUE(g_fileMgr.AddArchive("claims.kbf"));
  EXPECT_EQ(Get("huge.qtx"), nullptr);
  EXPECT_EQ(Get("longer.qtx"), nullptr);
  TextRes* fine = Get("fine.qtx");
  g_fileMgr.RemoveAllArchives();
  ASSERT_NE(fine, nullptr);
  EXPECT_EQ(fine->text, "short text");
  std::vector<std::string> shown;
  for (const auto& box : m_boxes.shown) shown.push_back(box.text);
  EXPECT_EQ(shown, std::vector<std::string>({"ResourceError : Can't find file huge.qtx\n",
                                             "ResourceError : Can't find file longer.qtx\n"}));
}

TEST_F(ResMgrTest, AliasTableAndItsLookups) {
  m_dir.Write("data/ResNameTable.txt",
              "old.qtx#new.qtx#\r\n"
              "a1#b1#a2#b2#trailing text\n"
              "a1#ignored#\n"
              "carried#\nover#\n"
              "abcg@h#shortened#\n");
  m_dir.Write("data/sprite/new.qtx", "new");
  m_mgr.LoadNameTable("resNameTable.txt");
  EXPECT_EQ(m_mgr.GetAlias("a1"), "b1");
  EXPECT_EQ(m_mgr.GetAlias("a2"), "b2");
  EXPECT_EQ(m_mgr.GetAlias("carried"), "over");
  EXPECT_EQ(m_mgr.GetAlias("abcdefg@h"), "shortened");  // positions 3 to 5 dropped before the "@"
  EXPECT_EQ(m_mgr.GetAlias("unknown"), "unknown");
  EXPECT_EQ(m_mgr.GetAlias("A1"), "A1");  // case-sensitive

  EXPECT_FALSE(m_mgr.Exists("old.qtx"));  // aliases are not tried
  int loads = g_loads;
  TextRes* r = Get("OLD.qtx");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::string(r->GetName()), "sprite\\new.qtx");
  EXPECT_EQ(Get("old.qtx"), r);  // found again without loading
  EXPECT_EQ(Get("new.qtx"), r);
  EXPECT_EQ(g_loads - loads, 2);
  EXPECT_TRUE(m_boxes.shown.empty());
}

TEST_F(ResMgrTest, LocksProtectFromEveryUnloadButUnloadAll) {
  m_dir.Write("data/sprite/locked.qtx", "l");
  m_dir.Write("data/sprite/free.qtx", "f");
  int live = g_live;
  TextRes* locked = Get("locked.qtx");
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(locked->Lock(), 1);
  ASSERT_NE(Get("free.qtx"), nullptr);
  EXPECT_EQ(g_live - live, 2);
  m_clock.Advance(20000);
  m_mgr.UnloadIdle();
  EXPECT_EQ(g_live - live, 1);
  m_mgr.UnloadUnlocked();
  m_mgr.UnloadType("qtx");
  EXPECT_EQ(Get("locked.qtx"), locked);
  locked->Unlock();
  EXPECT_EQ(locked->GetLockCount(), 0);
  locked->Lock();
  m_mgr.UnloadAll();
  EXPECT_EQ(g_live - live, 0);
}

TEST_F(ResMgrTest, IdleMeansMoreThan15000MsByUnsignedAge) {
  m_dir.Write("data/sprite/t.qtx", "t");
  int live = g_live;
  ASSERT_NE(Get("t.qtx"), nullptr);
  m_clock.Advance(15000);
  m_mgr.UnloadIdle();
  EXPECT_EQ(g_live - live, 1);
  m_clock.Advance(1);
  m_mgr.UnloadIdle();
  EXPECT_EQ(g_live - live, 0);

  // Just after the clock starts or wraps, recent objects are not idle.
  for (uint32_t start : {500u, 0xFFFFFF00u}) {
    m_clock.Set(start);
    ASSERT_NE(Get("t.qtx"), nullptr);
    m_clock.Set(start + 1000);
    m_mgr.UnloadIdle();
    EXPECT_EQ(g_live - live, 1) << start;
    m_mgr.UnloadAll();
  }
}

TEST_F(ResMgrTest, UnloadTypeAndReleaseTouchOnlyTheirObjects) {
  m_dir.Write("data/sprite/s.qtx", "s");
  m_dir.Write("data/texture/t.qtb", "t");
  TextRes* s = Get("s.qtx");
  ASSERT_NE(Get("t.qtb"), nullptr);
  int loads = g_loads;
  m_mgr.UnloadType("qtb");
  m_mgr.UnloadType("QTX");  // looked up as passed: not registered
  m_mgr.UnloadType("nope");
  EXPECT_EQ(Get("s.qtx"), s);
  EXPECT_EQ(g_loads - loads, 0);
  ASSERT_NE(Get("t.qtb"), nullptr);
  EXPECT_EQ(g_loads - loads, 1);

  TextRes stranger;
  m_mgr.Release(&stranger);  // not cached: nothing happens
  m_mgr.Release(s);
  ASSERT_NE(Get("s.qtx"), nullptr);
  EXPECT_EQ(g_loads - loads, 2);
}

TEST_F(ResMgrTest, LoadsMayNestAndThreadsShareTheCache) {
  m_dir.Write("data/sprite/inner.qtx", "inner");
  m_dir.Write("data/sprite/outer.qtn", "outer");
  auto* outer = static_cast<NestedRes*>(m_mgr.Get("outer.qtn"));
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->inner, Get("inner.qtx"));

  for (int i = 0; i < 8; ++i) m_dir.Write("data/sprite/m" + std::to_string(i) + ".qtx", "m");
  int loads = g_loads;
  std::vector<CRes*> seen[2];
  auto work = [&](int t) {
    for (int round = 0; round < 50; ++round)
      for (int i = 0; i < 8; ++i) seen[t].push_back(m_mgr.Get(("m" + std::to_string(i) + ".qtx").c_str()));
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  EXPECT_EQ(g_loads - loads, 8);
  EXPECT_EQ(seen[0], seen[1]);
}

}  // namespace
