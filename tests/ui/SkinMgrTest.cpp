// UI skins: listing folder and zip skins, switching, safe unpacking, picture lookup and colour chips.
#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "gfx/ImageWriters.h"
#include "platform/CodePage.h"
#include "platform/Unzip.h"
#include "res/BitmapRes.h"
#include "res/Res.h"
#include "support/ResRegistration.h"
#include "support/TempDir.h"
#include "ui/SkinMgr.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Stand-in picture kinds that count their live objects.
int g_liveBmp = 0;
int g_liveTga = 0;
template <int* Live>
class FakeImage : public CRes {
 public:
  FakeImage() { ++*Live; }
  ~FakeImage() override { --*Live; }
  CRes* Clone() const override { return new FakeImage; }
  bool Load(const char*) override { return true; }
};
ResRegistration<FakeImage<&g_liveBmp>> g_bmpKind("bmp", "texture\\");
ResRegistration<FakeImage<&g_liveTga>> g_tgaKind("tga", "texture\\");

bool g_gameMode = false;
bool IsGameMode() { return g_gameMode; }

// A program folder with a skin folder "Blue", a zip skin "Red.ZIP" and a
// file that is no skin.
class SkinFixture : public ::testing::Test {
 protected:
  // An entry with an absolute name, in this test's folder: a fixed place (/tmp) would be every run's.
  std::string AbsoluteEntry() const { return m_dir.Path() + "/absolute-entry.bmp"; }
  SkinFixture() : m_chdir(m_dir.Path()) {
    // Other tests of this binary may have put the real picture kinds in place.
    CResMgr::GetInstance().RegisterType("bmp", "texture\\", new FakeImage<&g_liveBmp>());
    CResMgr::GetInstance().RegisterType("tga", "texture\\", new FakeImage<&g_liveTga>());
    m_dir.Write("data/texture/ui.bmp", "b");  // skins are reached through the texture folder
    m_dir.Write("skin/Blue/btn.bmp", "b");
    m_dir.Write("skin/readme.txt", "not a skin");
    m_dir.Write("skin/noext", "not a skin");
    EXPECT_TRUE(plat::WriteZip(m_dir.Path() + "/skin/Red.ZIP", {{"btn.bmp", "red", false},
                                                                {"sub/deep.bmp", "deep", false},
                                                                {"../escaped.bmp", "x", false},
                                                                {"sub/../../escaped2.bmp", "x", false},
                                                                {AbsoluteEntry(), "x", false},
                                                                {"link.bmp", "/etc/passwd", true}}));
    SetGameModeQuery(IsGameMode);
  }
  ~SkinFixture() override {
    SetGameModeQuery(nullptr);
    g_gameMode = false;
    g_serviceType = 0;
    CResMgr::GetInstance().UnloadAll();
  }
  int IndexOf(UISkinMgr& mgr, const std::string& name) {
    for (int i = 0; i < mgr.GetSkinCount(); ++i)
      if (name == mgr.GetSkinName(i)) return i;
    return -2;
  }

  TempDir m_dir;
  ScopedChdir m_chdir;
};

TEST_F(SkinFixture, ListsFolderAndZipSkinsAndFindsTheSavedOneExactly) {
  UISkinMgr mgr;
  mgr.SetSavedSkinName("blue");  // names compare case-sensitively
  mgr.ListSkins();
  ASSERT_EQ(mgr.GetSkinCount(), 2);
  EXPECT_EQ(mgr.GetCurSkin(), -1);
  EXPECT_STREQ(mgr.GetCurSkinName(), "<Basic Skin>");
  EXPECT_EQ(mgr.GetCurSkinPath(), "<Basic Skin>");
  const int blue = IndexOf(mgr, "Blue"), red = IndexOf(mgr, "Red");
  ASSERT_GE(blue, 0);
  ASSERT_GE(red, 0);
  EXPECT_EQ(mgr.GetSkinPath(blue), "..\\..\\skin\\Blue\\");
  EXPECT_EQ(mgr.GetSkinPath(red), "..\\..\\_tmpskin_\\Red\\");
  EXPECT_FALSE(mgr.IsZipSkin(blue));
  EXPECT_TRUE(mgr.IsZipSkin(red));
  EXPECT_STREQ(mgr.GetSkinName(5), "");

  mgr.SetSavedSkinName("Red");
  mgr.ListSkins();
  EXPECT_EQ(mgr.GetCurSkin(), IndexOf(mgr, "Red"));
  EXPECT_STREQ(mgr.GetCurSkinName(), "Red");

  TempDir empty;
  ScopedChdir cd(empty.Path());
  mgr.ListSkins();  // no skin folder: only the basic skin
  EXPECT_EQ(mgr.GetSkinCount(), 0);
  EXPECT_EQ(mgr.GetCurSkin(), -1);
}

TEST_F(SkinFixture, ChangingTheSkinUnloadsOnlyUnlockedBitmaps) {
  UISkinMgr mgr;
  mgr.ListSkins();
  CResMgr& res = CResMgr::GetInstance();
  const int bmpBefore = g_liveBmp, tgaBefore = g_liveTga;
  res.Get("a.bmp");
  res.Get("b.bmp")->Lock();
  res.Get("c.tga");
  ASSERT_EQ(g_liveBmp - bmpBefore, 2);
  mgr.SetSkin(-1);  // the current one: nothing unloaded
  EXPECT_EQ(g_liveBmp - bmpBefore, 2);
  mgr.SetSkin(0);
  EXPECT_EQ(g_liveBmp - bmpBefore, 1);  // the locked one stays
  EXPECT_EQ(g_liveTga - tgaBefore, 1);
  mgr.SetSkin(99);  // out of range: the basic skin
  EXPECT_EQ(mgr.GetCurSkin(), -1);
}

TEST_F(SkinFixture, ZipSkinsUnpackOnceAndNothingEscapesTheirFolder) {
  {
    UISkinMgr mgr;
    mgr.SetSavedSkinName("Red");
    mgr.ListSkins();
    mgr.ExtractZipSkin();
    const fs::path target = fs::path(m_dir.Path()) / "_tmpskin_" / "Red";
    EXPECT_EQ(m_dir.Read("_tmpskin_/Red/btn.bmp"), "red");
    EXPECT_EQ(m_dir.Read("_tmpskin_/Red/sub/deep.bmp"), "deep");
    EXPECT_FALSE(fs::exists(target / "link.bmp"));
    EXPECT_FALSE(fs::exists(fs::path(m_dir.Path()) / "_tmpskin_" / "escaped.bmp"));
    EXPECT_FALSE(fs::exists(fs::path(m_dir.Path()) / "escaped2.bmp"));
    EXPECT_FALSE(fs::exists(fs::path(m_dir.Path()) / "_tmpskin_" / "escaped2.bmp"));
    EXPECT_FALSE(fs::exists(AbsoluteEntry()));
    EXPECT_FALSE(fs::exists(target / "tmp"));

    fs::remove(target / "btn.bmp");
    mgr.ExtractZipSkin();  // once per run
    EXPECT_FALSE(fs::exists(target / "btn.bmp"));
  }
  // The temporary folder goes with the manager, at exit.
  EXPECT_FALSE(fs::exists(fs::path(m_dir.Path()) / "_tmpskin_"));

  // The archive really holds the four hostile entries; each is refused.
  m_dir.Write("again/keep", "");
  int refused = 0;
  EXPECT_TRUE(plat::UnzipInto("skin\\Red.ZIP", "again", &refused));
  EXPECT_EQ(refused, 4);
}

TEST_F(SkinFixture, SkinNamesThatWouldLeaveTheSkinFolderAreIgnored) {
  m_dir.Write("skin/..\\..\\evil.zip", "x");
  UISkinMgr mgr;
  mgr.ListSkins();
  EXPECT_EQ(mgr.GetSkinCount(), 2);
}

TEST_F(SkinFixture, InterfacePicturesComeFromTheSkinOnlyInTheGameMode) {
  plat::SetCodePage(949);
  const std::string prefix = plat::FromUtf8("유저인터페이스\\", 949);
  const std::string btn = prefix + "btn.bmp", deep = prefix + "sub\\deep.bmp", none = prefix + "none.bmp";
  g_skinMgr.SetSavedSkinName("Blue");
  g_skinMgr.ListSkins();
  ASSERT_STREQ(g_skinMgr.GetCurSkinName(), "Blue");
  EXPECT_EQ(std::string(GetUIImagePath(btn.c_str())), btn);  // login screens: no skin
  g_gameMode = true;
  EXPECT_STREQ(GetUIImagePath(btn.c_str()), "..\\..\\skin\\Blue\\btn.bmp");
  EXPECT_EQ(std::string(GetUIImagePath(none.c_str())), none);

  // A zip skin is unpacked by the first lookup.
  g_skinMgr.SetSkin(IndexOf(g_skinMgr, "Red"));
  EXPECT_STREQ(GetUIImagePath(deep.c_str()), "..\\..\\_tmpskin_\\Red\\sub\\deep.bmp");
  g_skinMgr.SetSkin(-1);
  EXPECT_EQ(std::string(GetUIImagePath(btn.c_str())), btn);
  plat::SetCodePage(0);
}

TEST_F(SkinFixture, ColourChipsSplitThePixelAndFallBackToRed) {
  UISkinMgr mgr;
  int r = -1, g = -1, b = -1;
  mgr.GetSkinColor(0, 0, &r, &g, &b);  // no picture: red
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
  // The chip is read from the picture the program loads, its real "bmp" kind.
  struct RealBitmaps {
    RealBitmaps() { CResMgr::GetInstance().RegisterType("bmp", "texture\\", new CBitmapRes()); }
    ~RealBitmaps() { CResMgr::GetInstance().RegisterType("bmp", "texture\\", new FakeImage<&g_liveBmp>()); }
  } real;
  plat::SetCodePage(949);
  std::vector<uint32_t> pixels(16, 0x000000);
  pixels[1 * 4 + 2] = 0x123458;
  m_dir.Write("data/texture/유저인터페이스/colorchip.bmp", imgtest::Bmp24(4, 4, pixels));
  mgr.GetSkinColor(2, 1, &r, &g, &b);
  EXPECT_EQ(r, 0x12);
  EXPECT_EQ(g, 0x34);
  EXPECT_EQ(b, 0x58);
  mgr.GetSkinColor(9, 1, &r, &g, &b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  plat::SetCodePage(0);
}

}  // namespace
