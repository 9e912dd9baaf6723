// The configuration reader: service and server words, connections, lists, language, "etcinfo.txt".
#include "app/ClientInfo.h"
#include "app/Language.h"
#include "app/LanguageChinese.h"
#include "app/XMLDocument.h"
#include "effect/WeatherMgr.h"
#include "platform/CodePage.h"
#include "platform/HostPath.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "res/File.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// "유저인터페이스\" in code page 949.
const std::string kInterface = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\";

// Which of the language objects the service chose.
LanguageKind KindOf(const CLanguage* language) {
  // A null pointer fails all three casts too, so KindOf reports it as Base. A test that expects
  // Base therefore does not prove that a language object exists.
  if (dynamic_cast<const CLanguageChinese*>(language)) return LanguageKind::Chinese;
  if (dynamic_cast<const CLanguageThai*>(language)) return LanguageKind::Thai;
  if (dynamic_cast<const CLanguageArabic*>(language)) return LanguageKind::Arabic;
  return LanguageKind::Base;
}

// The number is padded to two digits: Loading(2) gives the interface folder followed by
// "loading02.jpg". The folder part stays in code page 949 bytes, the form in which
// GetLoadingImages returns its names.
std::string Loading(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "loading%02d.jpg", i);
  return kInterface + name;
}

// Each test works in a temporary folder of its own, made the current directory, with message boxes
// recorded instead of shown. The reader keeps its results in globals, so the fixture resets them
// on both sides of a test; otherwise one test's service or connection would leak into the next.
class ClientInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    boxes.quiet = true;
    plat::SetMessageBoxBackend(&boxes);
    ResetClientInfo();
    g_weatherMgr.ClearMapWeathers();
    g_fileMgr.SetReadFolder(false);
  }
  // The backend must be taken away here: boxes is a member and dies with the fixture, after
  // TearDown, and the platform would be left with a dangling pointer. The settings key goes as
  // well, because some tests store built-in addresses and ids under it.
  void TearDown() override {
    plat::SetMessageBoxBackend(nullptr);
    plat::Settings().DeleteKey(kBuiltInSettingsKey);
    ResetClientInfo();
    g_fileMgr.SetReadFolder(false);
  }

  // The file is written below data/ but handed to the reader by its bare name. A null etcinfo
  // writes no file, yet it does not remove one left by an earlier Load in the same test, so a case
  // without "etcinfo.txt" has to come first.
  void Load(const std::string& xml, const char* etcinfo = nullptr) {
    dir.Write("data/sclientinfo.xml", xml);
    if (etcinfo) dir.Write("data/etcinfo.txt", etcinfo);
    LoadClientInfo("sclientinfo.xml");
  }
  // Creates a loading image where the resource manager looks for it, with
  // or without the image folder in front.
  void AddImageFile(int i) {
    for (const std::string& prefix : {std::string("data\\texture\\"), std::string("data\\")}) {
      std::filesystem::path host = plat::HostPath(prefix + Loading(i));
      std::filesystem::create_directories(host.parent_path());
      // Three bytes that are no real image are enough, since the tests compare only the names in
      // the list and never decode the files.
      std::ofstream(host, std::ios::binary) << "jpg";
    }
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes.shown) texts.push_back(b.text);
    return texts;
  }

  // The order of these two members matters: cd is built from dir.Path(), so dir must be
  // constructed first. Destruction runs the other way round, so cd is gone before the folder
  // object is.
  TempDir dir;
  ScopedChdir cd{dir.Path()};
  plat::ScriptedMessageBoxes boxes;
};

using Texts = std::vector<std::string>;

struct TypeCase {
  const char* body;  // inside <clientinfo>
  int serviceType;
  int serverType;
  Texts boxes;
};

// The words are matched exactly, so a leading space or a capital letter makes them unknown. A word
// that is unknown or missing leaves service 0 and server type 1, the same numbers that "korea" and
// "tistal" give; only the box tells a failure from those words.
TEST_F(ClientInfoTest, ServiceAndServerTypeWords) {
  const TypeCase cases[] = {
      {"<servicetype>america</servicetype><servertype>primary</servertype>", 1, 0, {}},
      {"<servicetype>uae</servicetype><servertype>pk</servertype>", 19, 5, {}},
      {"<servicetype>france</servicetype><servertype>local</servertype>", 18, 2, {}},
      {"<servicetype>korea</servicetype><servertype>tistal</servertype>", 0, 1, {}},
      {"<servicetype> korea</servicetype><servertype>primary</servertype>", 0, 0, {"ServiceType Error !!"}},
      {"<servicetype>America</servicetype><servertype>Primary</servertype>",
       0,
       1,
       {"ServiceType Error !!", "ServerType Error !!"}},
      {"<servertype>primary</servertype>", 0, 0, {"No ServiceType !!"}},
      {"<servicetype>japan</servicetype>", 2, 1, {"No ServerType !!"}},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.body);
    // Without the reset a failed word could pass or fail on the number left by the previous row.
    // The " korea" row ends with server type 0, while the row after it expects 1 for its unknown
    // "Primary".
    ResetClientInfo();
    boxes.shown.clear();
    Load(std::string("<clientinfo>") + c.body + "</clientinfo>");
    EXPECT_EQ(g_serviceType, c.serviceType);
    EXPECT_EQ(g_serverType, c.serverType);
    EXPECT_EQ(BoxTexts(), c.boxes);
  }
}

// This is a printf format whose one %s takes the service word, so a literal percent sign added
// here would have to be doubled. The omissions are deliberate test data: the second connection has
// no version, its first sub-connection no langtype, and its second no port.
const char* kTwoServices =
    "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
    "<clientinfo>\n"
    "  <servicetype>%s</servicetype><servertype>primary</servertype>\n"
    "  <connection>\n"
    "    <display>First</display><address>10.0.0.1</address><port>6900</port>\n"
    "    <version>7</version><langtype>1</langtype>\n"
    "    <registrationweb>http://r/?a=1&b=2</registrationweb>\n"
    "    <aid><admin>30</admin><admin>10</admin><admin>20</admin></aid>\n"
    "  </connection>\n"
    "  <connection>\n"
    "    <address>second</address><port>7000</port><langtype>12</langtype><hideaccountlist/>\n"
    "    <aid><admin>1</admin></aid><yellow><admin>5</admin><admin>4</admin></yellow>\n"
    "    <subconnection><address>sub0</address><port>7100</port></subconnection>\n"
    "    "
    "<subconnection><address>sub1</address><langtype>14</langtype><servertype>pk</servertype></"
    "subconnection>\n"
    "  </connection>\n"
    "</clientinfo>\n";

std::string TwoServices(const char* service) {
  char buf[2048];
  // snprintf cuts the text at 2047 characters. A template grown beyond that would lose its closing
  // tags without an error here, and the tests would then be reading a truncated document.
  std::snprintf(buf, sizeof buf, kTwoServices, service);
  return buf;
}

TEST_F(ClientInfoTest, KoreaKeepsBuiltInValuesWhereOtherServicesApplyTheFirstConnection) {
  Load(TwoServices("korea"));
  EXPECT_EQ(g_serviceType, 0) << "the connection's langtype is never applied on the Korean service";
  EXPECT_EQ(g_codePage, 949);
  // The port cannot show which source was used, because the first connection names 6900 as well.
  // The address, version and service number around it are what tell the built-in values from the
  // file's.
  EXPECT_EQ(GetServerPort(), "6900");
  EXPECT_EQ(GetServerAddress(), "127.0.0.1");
  EXPECT_EQ(GetClientVersion(), 19u);
  EXPECT_TRUE(IsExtendedSlot());
  EXPECT_EQ(GetBalloonTextHeight(), 13);

  ResetClientInfo();
  Load(TwoServices("america"));
  EXPECT_EQ(g_serviceType, 1);
  EXPECT_EQ(g_codePage, 0);
  EXPECT_EQ(plat::GetCodePage(), 0);
  EXPECT_EQ(GetServerAddress(), "10.0.0.1");
  EXPECT_EQ(GetServerPort(), "6900");
  EXPECT_EQ(GetClientVersion(), 7u);
  EXPECT_EQ(GetRegistrationPage(), "http://r/?a=1&b=2");
  // The file lists 30, 10, 20, so this also checks that the ids come back in ascending order.
  EXPECT_EQ(GetAdminIds(), (std::vector<uint32_t>{10, 20, 30}));
  EXPECT_EQ(GetYellowIds(), GetAdminIds()) << "without <yellow> every admin is yellow";
  EXPECT_TRUE(IsAdminId(20));
  EXPECT_TRUE(IsYellowId(30));
  EXPECT_FALSE(IsHideAccountList());
  EXPECT_EQ(GetBalloonTextHeight(), 12);
  EXPECT_STREQ(GetLauncherExeName(), "Quelmora.exe");
  EXPECT_LT(GetLoginPictureVariant(), 4);
  ASSERT_NE(GetClientInfoNode(), nullptr);
  EXPECT_EQ(GetClientInfoNode()->FindChild("connection")->FindChild("display")->GetText(), "First");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ClientInfoTest, ConnectionsAndSubconnectionsOverrideWhatTheyName) {
  Load(TwoServices("america"));
  ApplyConnection(1);
  EXPECT_EQ(GetServerAddress(), "second");
  EXPECT_EQ(GetServerPort(), "7000");
  EXPECT_EQ(GetClientVersion(), 7u) << "a missing element keeps the previous value";
  EXPECT_EQ(g_serviceType, 12);
  EXPECT_EQ(g_codePage, 1252);
  EXPECT_TRUE(IsHideAccountList());
  EXPECT_EQ(GetYellowIds(), (std::vector<uint32_t>{4, 5}));
  EXPECT_TRUE(IsYellowId(4));
  EXPECT_FALSE(IsAdminId(4)) << "a yellow-only id is no admin";

  ApplySubconnection(1, 1);
  EXPECT_EQ(GetServerAddress(), "sub1");
  // Sub-connection 1 names no port, so 7000 from its connection stays in force. The 7100 in the
  // file belongs to sub-connection 0 and must not show up here.
  EXPECT_EQ(GetServerPort(), "7000");
  EXPECT_EQ(g_serviceType, 14);
  EXPECT_EQ(g_serverType, 5);
  // Id lists do not carry over as the port does: a missing <aid> empties the list, and admin 1 of
  // the surrounding connection is gone.
  EXPECT_TRUE(GetAdminIds().empty()) << "the sub-connection has no <aid>";

  ApplySubconnection(1, 5);  // past the last: only the language is chosen again
  EXPECT_EQ(GetServerAddress(), "sub1");
  // The index 3 does not matter here, since connection 0 has no sub-connections to choose from.
  // The call applies that connection, which brings back its address and its langtype 1 in place of
  // 14.
  ApplySubconnection(0, 3);  // no sub-connections: the connection itself
  EXPECT_EQ(GetServerAddress(), "10.0.0.1");
  EXPECT_EQ(g_serviceType, 1);

  ApplyConnection(2);  // past the last connection: nothing happens
  ApplyConnection(-1);
  ApplySubconnection(9, 0);
  EXPECT_EQ(GetServerAddress(), "10.0.0.1");
  EXPECT_EQ(g_serviceType, 1);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ClientInfoTest, LanguageSelectionTable) {
  struct {
    int service, languageType, codePage;
    LanguageKind kind;
    int flag;  // -1: unchanged
  } cases[] = {
      {0, 0, 949, LanguageKind::Base, -1},    {1, 1, 0, LanguageKind::Base, -1},
      {9, 1, 0, LanguageKind::Base, -1},      {2, 2, 932, LanguageKind::Base, -1},
      {3, 3, 936, LanguageKind::Chinese, -1}, {4, 4, 950, LanguageKind::Chinese, -1},
      {5, 5, 874, LanguageKind::Thai, -1},    {10, 1, 0, LanguageKind::Base, 1},
      {13, 1, 0, LanguageKind::Base, 1},      {11, 1, 0, LanguageKind::Base, 0},
      {12, 6, 1252, LanguageKind::Base, 0},   {18, 6, 1252, LanguageKind::Base, 0},
      {14, 1, 1251, LanguageKind::Base, 0},   {15, 7, 1258, LanguageKind::Base, 0},
      {17, 1, 1145, LanguageKind::Base, 0},   {19, 11, 1256, LanguageKind::Arabic, 1},
  };
  for (const auto& c : cases) {
    // One starting value could not tell "set to 0" from "left alone". Running each row with the
    // flag at 0 and at 1 separates them: service 11 must end at 0 both times, while service 1 must
    // end at whatever it started with.
    for (uint8_t before : {uint8_t{0}, uint8_t{1}}) {
      g_serviceType = c.service;
      g_languageFlag = before;
      SelectLanguage();
      EXPECT_EQ(g_languageType, c.languageType) << c.service;
      EXPECT_EQ(g_codePage, c.codePage) << c.service;
      // The code page is held twice, in g_codePage and in the platform layer that converts text,
      // and the two must agree after each selection.
      EXPECT_EQ(plat::GetCodePage(), c.codePage) << c.service;
      EXPECT_EQ(KindOf(g_language), c.kind) << c.service;
      EXPECT_EQ(g_languageFlag, c.flag < 0 ? before : c.flag) << c.service;
    }
  }
  EXPECT_TRUE(boxes.shown.empty());
  // The unknown numbers lie in a gap between known services (16), above them (20) and below zero
  // (-3). The flag starts at 1, so a fallback that cleared it would be noticed.
  for (int unknown : {16, 20, -3}) {
    g_serviceType = unknown;
    g_languageFlag = 1;
    SelectLanguage();
    EXPECT_EQ(g_languageType, 1);
    EXPECT_EQ(g_codePage, 0);
    EXPECT_EQ(g_languageFlag, 1);
  }
  // Texts(3, ...) is the vector constructor that makes three copies, one box for each unknown
  // number. The rows of the table above must have shown none.
  EXPECT_EQ(BoxTexts(), Texts(3, "no language setting !!!"));
}

TEST_F(ClientInfoTest, UnknownServiceNumberFromAConnectionIsReported) {
  Load(
      "<clientinfo><servicetype>america</servicetype><servertype>primary</servertype>"
      "<connection><langtype>16</langtype></connection></clientinfo>");
  EXPECT_EQ(g_serviceType, 16);
  // The number is taken over although no language belongs to it, and this single load shows the
  // box twice. The exact count is part of the check, so a change in how often loading selects the
  // language will show here.
  EXPECT_EQ(BoxTexts(), Texts(2, "no language setting !!!"));
}

TEST_F(ClientInfoTest, EtcInfoLoadingScreensReplaceConfiguredImages) {
  // The gaps at 1, 3 and 4 are intended: they show that a missing file is skipped and does not end
  // the search.
  AddImageFile(0);
  AddImageFile(2);
  AddImageFile(5);
  const std::string xml =
      "<clientinfo><servicetype>america</servicetype><servertype>primary</servertype>"
      "<loading><image>mine.jpg</image><image>yours.jpg</image></loading></clientinfo>";
  Load(xml);
  EXPECT_EQ(GetLoadingImages(), (Texts{kInterface + "mine.jpg", kInterface + "yours.jpg"}))
      << "without etcinfo.txt the configured images stay";

  ResetClientInfo();
  Load(xml, "loadingscreen#3#\r\n");
  // The value counts the numbers tried, not the images found. With 3 the reader tries 0, 1 and 2;
  // number 1 has no file, and 5 is out of reach. The result replaces both configured images
  // instead of being added to them.
  EXPECT_EQ(GetLoadingImages(), (Texts{Loading(0), Loading(2)}));

  ResetClientInfo();
  Load(xml, "loadingscreen#0#\r\n");
  // A count of 0 means the default and not "no images". Twelve tries cover 0 to 11, so image 5 now
  // joins the list.
  EXPECT_EQ(GetLoadingImages(), (Texts{Loading(0), Loading(2), Loading(5)})) << "America tries 12 by default";

  ResetClientInfo();
  Load("<clientinfo><servicetype>japan</servicetype><servertype>primary</servertype></clientinfo>",
       "loadingscreen#1#\r\n");
  EXPECT_EQ(GetLoadingImages(), (Texts{Loading(0)}));
}

TEST_F(ClientInfoTest, EtcInfoWeatherPairsAreLowerCased) {
  Load("<clientinfo><servicetype>america</servicetype><servertype>primary</servertype></clientinfo>",
       "// weather of the towns\r\n"
       "weather#Sample_Port#SNOW#\r\n"
       "weather#Sample_Bay#Sakura#event#0#\r\n");
  // The pairs keep the order of the file. The comment line yields no pair, and the fields after
  // the weather word, "event" and "0", leave no trace in the result.
  const std::vector<std::pair<std::string, std::string>> expected = {{"sample_port", "snow"},
                                                                     {"sample_bay", "sakura"}};
  EXPECT_EQ(g_weatherMgr.GetMapWeathers(), expected);
  ASSERT_NE(g_weatherMgr.FindMapWeather("sample_bay"), nullptr);
  EXPECT_EQ(*g_weatherMgr.FindMapWeather("sample_bay"), "sakura");
  // Only the stored names are lower-cased, not the name searched for, so a caller has to pass the
  // map name in lower case.
  EXPECT_EQ(g_weatherMgr.FindMapWeather("Sample_Bay"), nullptr);
}

TEST_F(ClientInfoTest, OddEtcInfoLinesFallBackToDefaults) {
  // With image 0 as the only file, a search of one number or of thousands gives the same list. The
  // huge count is therefore checked only for coming to an end, not for the bound it is cut to.
  AddImageFile(0);
  const char* odd[] = {
      "loadingscreen#",                     // keyword without its value at the end
      "loadingscreen#-5#\r\n",              // negative count
      "loadingscreen#99999999999999#\r\n",  // huge count: bounded, never a hang
      "weather#OnlyMap#",                   // weather without its word
      "loadingscreen",                      // no "#" at all: no field
      "\x01\xFF#\x80#loadingscreen#abc#",   // garbage and a value that is no number
  };
  for (const char* text : odd) {
    SCOPED_TRACE(text);
    ResetClientInfo();
    g_weatherMgr.ClearMapWeathers();
    Load("<clientinfo><servicetype>thai</servicetype><servertype>primary</servertype></clientinfo>", text);
    EXPECT_EQ(GetLoadingImages(), (Texts{Loading(0)})) << "defaults apply";
    EXPECT_TRUE(g_weatherMgr.GetMapWeathers().empty());
    EXPECT_TRUE(boxes.shown.empty());
  }
}

TEST_F(ClientInfoTest, KoreanBuiltInConnectionByServerTypeAndLaunchVariant) {
  plat::Settings().SetString(kBuiltInSettingsKey, "AddressA", "a.example");
  plat::Settings().SetString(kBuiltInSettingsKey, "AddressB", "b.example");
  plat::Settings().SetString(kBuiltInSettingsKey, "LocalAddress", "local.example");
  // The separators are mixed on purpose: a comma with a space, then a space alone. The ids are
  // expected in ascending order, 3, 7, 9.
  plat::Settings().SetString(kBuiltInSettingsKey, "AdminIds", "9, 3 7");
  // Server word and launch variant choose the connection together. "tistal" with variant 2 gets
  // the same address and version 14 as "local", but keeps the admin ids that "local" does not
  // have. "pk" gets no address and version 0.
  struct {
    const char* serverWord;
    uint8_t variant;
    const char* address;
    uint32_t version;
    std::vector<uint32_t> admins;
  } cases[] = {
      {"primary", 0, "a.example", 19, {3, 7, 9}}, {"primary", 2, "b.example", 19, {3, 7, 9}},
      {"tistal", 0, "a.example", 29, {3, 7, 9}},  {"tistal", 2, "local.example", 14, {3, 7, 9}},
      {"local", 0, "local.example", 14, {}},      {"pk", 0, "", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.serverWord) + " variant " + std::to_string(c.variant));
    ResetClientInfo();
    g_launchVariant = c.variant;
    Load(std::string("<clientinfo><servicetype>korea</servicetype><servertype>") + c.serverWord +
         "</servertype></clientinfo>");
    EXPECT_EQ(GetServerAddress(), c.address);
    EXPECT_EQ(GetClientVersion(), c.version);
    EXPECT_EQ(GetAdminIds(), c.admins);
    EXPECT_EQ(GetServerPort(), "6900");
    EXPECT_TRUE(IsExtendedSlot());
  }
  // These two checks read the state left by the last row, "pk" with variant 0. A row added after
  // it would change what they test.
  EXPECT_STREQ(GetLauncherExeName(), "Quelmora.exe");  // pk is "any other"
  EXPECT_EQ(GetYellowIds(), (std::vector<uint32_t>{}));
}

TEST_F(ClientInfoTest, SwitchesNamesAndBalloons) {
  Load(
      "<clientinfo><servicetype>indonesia</servicetype><servertype>local</servertype>"
      "<passwordencrypt2>no</passwordencrypt2><extendedslot/><readfolder/></clientinfo>");
  // The file has only <passwordencrypt2>, yet both switches are on, so the second implies the
  // first. Its text "no" has no effect: the presence of the element is what counts, as with the
  // empty <extendedslot/>.
  EXPECT_TRUE(IsPasswordEncrypt());
  EXPECT_TRUE(IsPasswordEncrypt2());
  EXPECT_TRUE(IsExtendedSlot());
  EXPECT_TRUE(g_fileMgr.GetReadFolder());
  EXPECT_STREQ(GetLauncherExeName(), "QelIndoor.exe");
  EXPECT_STREQ(GetPatcherFileName(), "Indoorup.exe");
  EXPECT_STREQ(GetLauncherMessage(), "Please run QelIndoor.exe");
  EXPECT_EQ(GetBalloonSwitch1(), 1);
  EXPECT_EQ(GetBalloonTextHeight(), 13);
  SetBalloonSwitches(0, 1);
  EXPECT_EQ(GetBalloonSwitch1(), 0);
  EXPECT_EQ(GetBalloonSwitch2(), 1);
  // Changing the global directly is enough, because SetBalloonSwitches looks at the service at the
  // time of the call. The values 1 and 0 are the reverse of the current ones, so a call that took
  // effect would be visible.
  g_serviceType = 1;
  SetBalloonSwitches(1, 0);
  EXPECT_EQ(GetBalloonSwitch1(), 0) << "only some services take the switches";

  plat::Settings().SetString(kBuiltInSettingsKey, "NameColorIds", "77 78");
  // The colour needs both conditions. Id 77 is listed but gets 0 while the service is 1; under
  // service 6 it gets 255, and the unlisted 79 still gets 0.
  EXPECT_EQ(GetServiceNameColor(77), 0);
  g_serviceType = 6;
  EXPECT_EQ(GetServiceNameColor(77), 255);
  EXPECT_EQ(GetServiceNameColor(79), 0);

  // No licence file exists in this folder, so the built-in sentence is returned. It must not
  // survive the fixture's reset, or the next test would get it instead of its own file's text.
  EXPECT_STREQ(GetLicenceText(), "No EULA text file. (licence.txt)");
}

TEST_F(ClientInfoTest, LicenceTextIsReadOnceBesideTheDataFolder) {
  dir.Write("data/placeholder.txt", "x");
  dir.Write("licence.txt", "Terms of use.\r\n");
  EXPECT_STREQ(GetLicenceText(), "Terms of use.\r\n");
  // With the file gone, a second read could not return the terms, so the next check passes only if
  // the text was kept in memory.
  std::filesystem::remove(dir.Path() + "/licence.txt");
  EXPECT_STREQ(GetLicenceText(), "Terms of use.\r\n") << "kept after the first read";
}

TEST_F(ClientInfoTest, MalformedConfigurationsGiveDefaultsNeverACrash) {
  struct {
    const char* what;
    // This is a std::string and not a char pointer because the garbage row begins with a zero
    // byte, which would make a C string empty.
    std::string xml;
    int serviceType;
    const char* address;
    Texts boxes;
  } cases[] = {
      {"empty file", "", 0, "127.0.0.1", {}},
      {"binary garbage", std::string("\x00\xFF<\x01>\x02&\x03<</", 10), 0, "127.0.0.1", {}},
      {"truncated word",
       "<clientinfo><servicetype>amer",
       0,
       "127.0.0.1",
       {"ServiceType Error !!", "No ServerType !!"}},
      {"unclosed elements",
       "<clientinfo><servicetype>america<servertype>primary",
       1,
       "",
       {"No ServerType !!"}},
      {"mismatched end tags",
       "<clientinfo><servicetype>america</servertype></clientinfo>",
       1,
       "",
       {"No ServerType !!"}},
      {"truncated connection",
       "<clientinfo><servicetype>america</servicetype><servertype>pk</servertype><connection><address>x",
       1,
       "x",
       {}},
      {"no clientinfo", "<other><servicetype>america</servicetype></other>", 0, "127.0.0.1", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetClientInfo();
    boxes.shown.clear();
    Load(c.xml);
    EXPECT_EQ(g_serviceType, c.serviceType);
    EXPECT_EQ(GetServerAddress(), c.address);
    // A document without <clientinfo> shows no box at all: the missing service and server words
    // are reported only when that element exists. The cut word "amer" is reported as unknown and
    // not completed to "america".
    EXPECT_EQ(BoxTexts(), c.boxes);
  }

  // The reset matters for the null check below, since the last row has just loaded a document. A
  // configuration file that does not exist leaves the defaults in place and shows no box.
  ResetClientInfo();
  boxes.shown.clear();
  LoadClientInfo("missing.xml");
  EXPECT_EQ(g_serviceType, 0);
  EXPECT_EQ(GetClientInfoNode(), nullptr);
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
