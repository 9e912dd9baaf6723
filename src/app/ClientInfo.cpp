// Client configuration file and "etcinfo.txt": service, servers, language and switches.
#include "app/ClientInfo.h"

#include "app/ErrorMsg.h"
#include "app/Language.h"
#include "app/LanguageChinese.h"
#include "app/Utilities.h"
#include "app/XMLDocument.h"
#include "effect/WeatherMgr.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Settings.h"
#include "res/File.h"
#include "res/Res.h"
#include "session/TextTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Gathers the connection and display settings of the client from the clientinfo XML, "etcinfo.txt"
// and the settings store into s_info and the globals below. LoadClientInfo drives it: the root
// element is applied first, then either the built-in connection (service 0) or connection 0, and
// then SelectLanguage derives language and code page from g_serviceType. ApplyConnection and
// ApplySubconnection later overlay the same state, so what the getters return can change after
// each of them. ResetClientInfo puts the settings back to their starting values.
int g_serviceType = 0;
int g_serverType = 1;
int g_languageType = 0;
int g_codePage = 0;
uint8_t g_languageFlag = 0;
CLanguage* g_language = nullptr;
// Read by ApplyBuiltInConnection, where 2 picks the second address, so it has to be set before
// LoadClientInfo runs.
uint8_t g_launchVariant = 0;
XMLDocument g_xmlClientInfo;

namespace {

// "유저인터페이스\" in code page 949: the interface image folder.
constexpr const char* kInterfaceFolder = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\";
// The file names "loading%02d.jpg" stop at this many; a larger count from
// "etcinfo.txt" would only search the disk for names nobody ships.
constexpr int kMaxLoadingImages = 1000;

// Built-in values, read from the settings store under kBuiltInSettingsKey.
// Value names and our defaults (the id lists are texts of ids separated by
// blanks or commas):
//   "AddressA", "AddressB", "LocalAddress"  "127.0.0.1"
//   "RegistrationPage"                        "http://127.0.0.1/register"
//   "ServiceWebPage"                          "http://127.0.0.1/"
//   "AdminIds"                                "2000001 2000002"
//   "YellowIds"                               "2000001 2000002 2000003"
//   "NameColorIds"                            "2000101 2000102"
//   "StaffIds"                                "2000201 ... 2000208" (eight ids)
//   "DeveloperIds"                            "" (none)
std::string BuiltInText(const char* name, const char* fallback) {
  std::string value;
  if (!plat::Settings().QueryString(kBuiltInSettingsKey, name, value, 1024)) return fallback;
  return value;
}

std::vector<uint32_t> BuiltInIds(const char* name, const char* fallback) {
  // Collects each run of digits and treats every other character as a separator, so "12, 34" gives
  // 12 and 34. A text without digits gives an empty list.
  std::string text = BuiltInText(name, fallback);
  std::vector<uint32_t> ids;
  const char* p = text.c_str();
  while (*p) {
    if (*p >= '0' && *p <= '9') {
      // The number is parsed from p onward, then its digits are stepped over. Without that step
      // "2000001" would be read again from its second digit as a further id.
      ids.push_back(static_cast<uint32_t>(TextToInt(p)));
      while (*p >= '0' && *p <= '9') ++p;
    } else {
      ++p;
    }
  }
  // IsStaffId and IsDeveloperId search these lists with binary_search, which needs ascending
  // order.
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Everything the getters return, with the values in force before a file is read. ResetClientInfo
// assigns a fresh object, which also clears the "Read" flags and so makes the id lists and licence
// text load again on next use.
struct ClientInfo {
  std::string serverAddress;
  std::string serverPort;
  uint32_t clientVersion = 0;
  std::string registrationPage;
  std::vector<uint32_t> adminIds;
  std::vector<uint32_t> yellowIds;
  std::vector<std::string> loadingImages;
  bool hideAccountList = false;
  bool passwordEncrypt = false;
  bool passwordEncrypt2 = false;
  bool extendedSlot = false;
  uint8_t balloonSwitch1 = 0;
  uint8_t balloonSwitch2 = 0;
  int balloonTextHeight = 12;
  int loginPictureVariant = 0;
  // Set after the first applied element. From then on a missing servicetype or servertype is no
  // error, since a connection may leave them out and keep the earlier values.
  bool appliedOnce = false;
  const char* launcherExe = "Quelmora.exe";
  const char* patcherFile = "Patchup.exe";
  const char* launcherMessage = "Please run Quelmora.exe";
  // Separate flags rather than a test for empty contents, so that an empty list or a failed read
  // also counts as done and is not repeated.
  bool licenceRead = false;
  std::string licenceText;
  bool nameColorIdsRead = false;
  std::vector<uint32_t> nameColorIds;
  bool staffIdsRead = false;
  std::vector<uint32_t> staffIds;
  bool developerIdsRead = false;
  std::vector<uint32_t> developerIds;
};

ClientInfo s_info;

struct ServiceWord {
  const char* word;
  int type;
};
// Type 16 has no word here, matching the gap in IsKnownServiceType.
constexpr ServiceWord kServiceWords[] = {
    {"korea", 0},    {"america", 1},   {"japan", 2},      {"china", 3},      {"taiwan", 4},
    {"thai", 5},     {"indonesia", 6}, {"philippine", 7}, {"malaysia", 8},   {"singapore", 9},
    {"germany", 10}, {"india", 11},    {"brazil", 12},    {"australia", 13}, {"russia", 14},
    {"vietnam", 15}, {"chile", 17},    {"france", 18},    {"uae", 19},
};

// "pk" has no case of its own in the switches over g_serverType, so it takes their default
// branches.
constexpr ServiceWord kServerWords[] = {{"primary", 0}, {"tistal", 1}, {"local", 2}, {"pk", 5}};

// The match is exact and case-sensitive: "korea" gives 0 while "Korea" gives -1, which callers
// report as an error.
template <size_t N>
int FindWord(const ServiceWord (&table)[N], const std::string& word) {
  for (const ServiceWord& w : table)
    if (word == w.word) return w.type;
  return -1;
}

bool IsKnownServiceType(int type) { return type >= 0 && type <= 19 && type != 16; }

std::vector<uint32_t> ReadAdminChildren(XMLElement* list) {
  std::vector<uint32_t> ids;
  for (XMLElement* a = list->FindChild("admin"); a; a = a->FindNext("admin"))
    ids.push_back(static_cast<uint32_t>(TextToInt(a->GetText().c_str())));
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The values that clientinfo and every applied connection may set.
void ApplyInfoElement(XMLElement* e) {
  // An unknown word is reported and leaves g_serviceType as it was, so loading goes on with the
  // earlier or initial service.
  if (XMLElement* service = e->FindChild("servicetype")) {
    int type = FindWord(kServiceWords, service->GetText());
    if (type < 0)
      ErrorMsg("ServiceType Error !!");
    else
      g_serviceType = type;
  } else if (!s_info.appliedOnce) {
    ErrorMsg("No ServiceType !!");
  }
  if (XMLElement* server = e->FindChild("servertype")) {
    int type = FindWord(kServerWords, server->GetText());
    if (type < 0)
      ErrorMsg("ServerType Error !!");
    else
      g_serverType = type;
  } else if (!s_info.appliedOnce) {
    ErrorMsg("No ServerType !!");
  }
  // For these switches only the presence of the element counts, not its text, so even one
  // containing "0" turns the switch on. Nothing here turns one off again: a later connection
  // without the element keeps it on.
  if (e->FindChild("hideaccountlist")) s_info.hideAccountList = true;
  if (e->FindChild("passwordencrypt")) s_info.passwordEncrypt = true;
  // The second form implies the first, so code that asks only IsPasswordEncrypt sees it too.
  if (e->FindChild("passwordencrypt2")) s_info.passwordEncrypt = s_info.passwordEncrypt2 = true;
  if (e->FindChild("extendedslot")) s_info.extendedSlot = true;
  if (e->FindChild("readfolder")) g_fileMgr.SetReadFolder(true);
  // Images are appended, so those of a connection come after those of the root element.
  if (XMLElement* loading = e->FindChild("loading")) {
    for (XMLElement* image = loading->FindChild("image"); image; image = image->FindNext("image"))
      s_info.loadingImages.push_back(kInterfaceFolder + image->GetText());
  }
  s_info.appliedOnce = true;
}

void ApplyConnectionElement(XMLElement* e) {
  // The shared values go first because "langtype" below writes g_serviceType as a number and must
  // win over the "servicetype" word.
  ApplyInfoElement(e);
  if (XMLElement* x = e->FindChild("address")) s_info.serverAddress = x->GetText();
  if (XMLElement* x = e->FindChild("port")) s_info.serverPort = x->GetText();
  if (XMLElement* x = e->FindChild("version"))
    s_info.clientVersion = static_cast<uint32_t>(TextToInt(x->GetText().c_str()));
  if (XMLElement* x = e->FindChild("langtype")) g_serviceType = TextToInt(x->GetText().c_str());
  if (XMLElement* x = e->FindChild("registrationweb")) s_info.registrationPage = x->GetText();
  // Unlike address, port and version, which keep their earlier values when absent, the admin list
  // is always replaced: a connection without "aid" has no admins. Without "yellow" the yellow list
  // becomes a copy of that new admin list, so this order matters.
  s_info.adminIds.clear();
  if (XMLElement* aid = e->FindChild("aid")) s_info.adminIds = ReadAdminChildren(aid);
  if (XMLElement* yellow = e->FindChild("yellow"))
    s_info.yellowIds = ReadAdminChildren(yellow);
  else
    s_info.yellowIds = s_info.adminIds;
  // Comes last because both "servicetype" and "langtype" may have changed the service that the
  // language depends on.
  SelectLanguage();
}

// The index counts from 0. With two connections, index 1 gives the second and index 2 walks off
// the end to null, as does a missing clientinfo node.
XMLElement* FindConnection(int index) {
  XMLElement* info = GetClientInfoNode();
  if (!info || index < 0) return nullptr;
  XMLElement* c = info->FindChild("connection");
  for (int i = 0; c && i < index; ++i) c = c->FindNext("connection");
  return c;
}

// The fields of "etcinfo.txt": loading screens, the event archive and the
// weather of maps. A keyword missing its values at the end ends the walk.
void ApplyEtcInfo() {
  TextTableBuffers buffers;
  TextTableRows rows;
  if (!buffers.LoadTextTable(rows, "etcinfo.txt", 0)) return;
  // Fields are scanned one by one and unknown ones are skipped. The value after "loadingscreen" or
  // "event" is visited again as a field of its own, which does nothing unless it equals a keyword.
  for (size_t i = 0; i < rows.size(); ++i) {
    const char* field = rows[i];
    if (!field) continue;
    if (std::strcmp(field, "loadingscreen") == 0) {
      if (i + 1 >= rows.size()) break;
      int n = TextToInt(rows[i + 1]);
      if (n > 0) AddLoadingImages(n);
    } else if (std::strcmp(field, "event") == 0) {
      if (i + 1 >= rows.size()) break;
      if (TextToInt(rows[i + 1]) > 0) g_fileMgr.AddArchive("event.kbf");
    } else if (std::strcmp(field, "weather") == 0) {
      // Two values must follow: with 10 fields, a "weather" at index 8 would need index 10, so the
      // walk ends.
      if (i + 2 >= rows.size()) break;
      std::string map = rows[i + 1] ? rows[i + 1] : "";
      std::string weather = rows[i + 2] ? rows[i + 2] : "";
      LowerCaseText(map);
      LowerCaseText(weather);
      g_weatherMgr.AddMapWeather({map, weather});
      // Steps over both values so that a map or weather name equal to a keyword is not taken for
      // one.
      i += 2;
    }
  }
}

// When "etcinfo.txt" exists its loading screens replace those of the XML. If the list ends up
// empty, the default count of the service is used, as g_serviceType stands before any connection
// is applied.
void ApplyClientInfo() {
  if (XMLElement* info = GetClientInfoNode()) ApplyInfoElement(info);
  if (FileExists("etcinfo.txt")) {
    s_info.loadingImages.clear();
    ApplyEtcInfo();
  }
  if (s_info.loadingImages.empty()) AddLoadingImages(0);
}

}  // namespace

void LoadClientInfo(const char* fileName) {
  CFile file;
  if (fileName && file.Open(fileName, 0)) {
    const char* text = reinterpret_cast<const char*>(file.GetBuffer());
    // The text lies in the file's buffer, so it is parsed before the file is closed.
    g_xmlClientInfo.Load(text, text + file.GetLength());
    file.Close();
  } else {
    // A file that cannot be opened is not fatal: the emptied document has no clientinfo node, so
    // the current globals decide what follows, at first start service 0 with its built-in
    // connection.
    g_xmlClientInfo.Clear();
  }
  ApplyClientInfo();

  if (!IsKnownServiceType(g_serviceType))
    ErrorMsg("Unknown ServiceType !!!");
  else if (g_serviceType == 0)
    ApplyBuiltInConnection();
  else
    ApplyConnection(0);

  // Needed even after ApplyConnection, which selects no language when the document has no
  // connection; ApplyBuiltInConnection never does.
  SelectLanguage();

  // Decided after the connection is applied, since its "langtype" may have changed the service.
  if (g_serviceType == 0 || g_serviceType == 6) {
    s_info.balloonSwitch1 = s_info.balloonSwitch2 = 1;
    s_info.balloonTextHeight = 13;
  } else {
    s_info.balloonSwitch1 = s_info.balloonSwitch2 = 0;
    s_info.balloonTextHeight = 12;
  }
  // Gives 0 to 3 from the clock: at second 37 the variant is 1.
  s_info.loginPictureVariant = plat::GetLocalTime().second % 4;

  // Runs once the connection has settled g_serverType. Connections applied later do not revisit
  // these names.
  switch (g_serverType) {
    case 1:
      s_info.launcherExe = "tistal.exe";
      s_info.patcherFile = "Tisup.exe";
      s_info.launcherMessage = "Please run tistal.exe";
      break;
    case 2:
      s_info.launcherExe = "QelIndoor.exe";
      s_info.patcherFile = "Indoorup.exe";
      s_info.launcherMessage = "Please run QelIndoor.exe";
      break;
    default:
      s_info.launcherExe = "Quelmora.exe";
      s_info.patcherFile = "Patchup.exe";
      s_info.launcherMessage = "Please run Quelmora.exe";
      break;
  }
}

// An index without a connection changes nothing, not even the language.
void ApplyConnection(int index) {
  if (XMLElement* c = FindConnection(index)) ApplyConnectionElement(c);
}

void ApplySubconnection(int connectionIndex, int subIndex) {
  XMLElement* c = FindConnection(connectionIndex);
  if (!c) return;
  XMLElement* sub = c->FindChild("subconnection");
  // A connection without subconnections stands for itself, whatever subIndex is.
  if (!sub) {
    ApplyConnectionElement(c);
    return;
  }
  for (int i = 0; sub && i < subIndex; ++i) sub = sub->FindNext("subconnection");
  // With two subconnections, subIndex 2 ends at null. No values are applied then, and only the
  // language is selected again for the current service.
  if (subIndex < 0 || !sub) {
    SelectLanguage();
    return;
  }
  // Only the subconnection's own elements are applied; address, port or version missing from it
  // keep their current values rather than the parent's.
  ApplyConnectionElement(sub);
}

// Fills in the connection without the XML. Port, registration page and extended slot are set for
// every server type, the rest by g_serverType.
void ApplyBuiltInConnection() {
  s_info.serverPort = "6900";
  s_info.registrationPage = BuiltInText("RegistrationPage", "http://127.0.0.1/register");
  s_info.extendedSlot = true;
  const bool second = g_launchVariant == 2;
  switch (g_serverType) {
    case 0:
      s_info.serverAddress =
          second ? BuiltInText("AddressB", "127.0.0.1") : BuiltInText("AddressA", "127.0.0.1");
      s_info.clientVersion = 19;
      break;
    case 1:
      s_info.serverAddress =
          second ? BuiltInText("LocalAddress", "127.0.0.1") : BuiltInText("AddressA", "127.0.0.1");
      s_info.clientVersion = second ? 14 : 29;
      break;
    case 2:
      s_info.serverAddress = BuiltInText("LocalAddress", "127.0.0.1");
      s_info.clientVersion = 14;
      // This server type has no admin or yellow ids, and the early return keeps the lists read
      // below from filling them.
      s_info.adminIds.clear();
      s_info.yellowIds.clear();
      return;
    default:
      // Other server types, such as 5, keep the address, version and id lists they already had.
      return;
  }
  s_info.adminIds = BuiltInIds("AdminIds", "2000001 2000002");
  s_info.yellowIds = BuiltInIds("YellowIds", "2000001 2000002 2000003");
}

void SelectLanguage() {
  struct Choice {
    int languageType;
    int codePage;
    LanguageKind kind;
    int flag;  // -1 leaves the flag as it was
  };
  // These values stay in force when the service has no case below: the error is reported, yet a
  // usable language object is still chosen.
  Choice c{1, 0, LanguageKind::Base, -1};
  switch (g_serviceType) {
    case 0:
      c = {0, 949, LanguageKind::Base, -1};
      break;
    case 1:
    case 6:
    case 7:
    case 8:
    case 9:
      c = {1, 0, LanguageKind::Base, -1};
      break;
    case 2:
      c = {2, 932, LanguageKind::Base, -1};
      break;
    case 3:
      c = {3, 936, LanguageKind::Chinese, -1};
      break;
    case 4:
      c = {4, 950, LanguageKind::Chinese, -1};
      break;
    case 5:
      c = {5, 874, LanguageKind::Thai, -1};
      break;
    case 10:
    case 13:
      c = {1, 0, LanguageKind::Base, 1};
      break;
    case 11:
      c = {1, 0, LanguageKind::Base, 0};
      break;
    case 12:
    case 18:
      c = {6, 1252, LanguageKind::Base, 0};
      break;
    case 14:
      c = {1, 1251, LanguageKind::Base, 0};
      break;
    case 15:
      c = {7, 1258, LanguageKind::Base, 0};
      break;
    case 17:
      c = {1, 1145, LanguageKind::Base, 0};
      break;
    case 19:
      c = {11, 1256, LanguageKind::Arabic, 1};
      break;
    default:
      ErrorMsg("no language setting !!!");
      break;
  }
  g_languageType = c.languageType;
  g_codePage = c.codePage;
  // Services with -1 inherit the flag: after service 19 set it to 1, switching to service 5 leaves
  // it at 1.
  if (c.flag >= 0) g_languageFlag = static_cast<uint8_t>(c.flag);
  // The platform converts names and texts with the configured code page.
  plat::SetCodePage(g_codePage);
  // The four language objects live to the end of the program; the service
  // chooses one.
  static CLanguage s_baseLanguage;
  static CLanguageChinese s_chineseLanguage;
  static CLanguageThai s_thaiLanguage;
  static CLanguageArabic s_arabicLanguage;
  // The pointer refers to a static object and must not be deleted. Once this function has run,
  // g_language is not null.
  switch (c.kind) {
    case LanguageKind::Chinese:
      g_language = &s_chineseLanguage;
      break;
    case LanguageKind::Thai:
      g_language = &s_thaiLanguage;
      break;
    case LanguageKind::Arabic:
      g_language = &s_arabicLanguage;
      break;
    default:
      g_language = &s_baseLanguage;
      break;
  }
  // Must follow the switch above, since the call goes to the language object just chosen.
  g_language->ApplyKeyboardLanguage(g_language->GetKeyboardLangId());
}

// Null when the document has no such node, which callers take as no settings.
XMLElement* GetClientInfoNode() { return g_xmlClientInfo.FindChild("clientinfo"); }

// A count of 0 asks for the service's default. The return value is the count asked for or
// defaulted, not the number of images found: 5000 tries 1000 names and still returns 5000. A
// negative count adds nothing.
int AddLoadingImages(int n) {
  if (n == 0) {
    switch (g_serviceType) {
      case 0:
        n = 7;
        break;
      case 1:
        n = 12;
        break;
      case 3:
        n = 4;
        break;
      case 5:
        n = 8;
        break;
      case 6:
        n = 9;
        break;
      case 7:
        n = 6;
        break;
      default:
        n = 1;
        break;
    }
  }
  int tried = std::min(n, kMaxLoadingImages);
  for (int i = 0; i < tried; ++i) {
    char name[64];
    // Numbers have at least two digits: "loading07.jpg", "loading123.jpg". With the cap at 1000
    // the longest name is 15 folder bytes plus 14, well within the 64.
    std::snprintf(name, sizeof name, "%sloading%02d.jpg", kInterfaceFolder, i);
    // A missing image is skipped without ending the search, so later numbers are still found.
    if (CResMgr::GetInstance().Exists(name)) s_info.loadingImages.push_back(name);
  }
  return n;
}

// g_language is not cleared and keeps its last object until SelectLanguage runs again. Archives
// and map weather already handed to their managers stay there too.
void ResetClientInfo() {
  s_info = ClientInfo();
  g_xmlClientInfo.Clear();
  g_serviceType = 0;
  g_serverType = 1;
  g_languageType = 0;
  g_codePage = 0;
  g_languageFlag = 0;
  g_launchVariant = 0;
  // Keeps the platform's code page in step with g_codePage, as SelectLanguage does.
  plat::SetCodePage(0);
}

bool IsAdminId(uint32_t accountId) {
  return std::find(s_info.adminIds.begin(), s_info.adminIds.end(), accountId) != s_info.adminIds.end();
}

bool IsYellowId(uint32_t accountId) {
  return std::find(s_info.yellowIds.begin(), s_info.yellowIds.end(), accountId) != s_info.yellowIds.end();
}

// Returns 255 for a listed account and 0 otherwise. Outside service 6 it returns before the list
// is read.
int GetServiceNameColor(uint32_t accountId) {
  if (g_serviceType != 6) return 0;
  if (!s_info.nameColorIdsRead) {  // asked for every name drawn: read once
    s_info.nameColorIdsRead = true;
    s_info.nameColorIds = BuiltInIds("NameColorIds", "2000101 2000102");
  }
  const std::vector<uint32_t>& ids = s_info.nameColorIds;
  return std::find(ids.begin(), ids.end(), accountId) != ids.end() ? 255 : 0;
}

bool IsStaffId(uint32_t accountId) {
  if (!s_info.staffIdsRead) {
    s_info.staffIdsRead = true;
    s_info.staffIds =
        BuiltInIds("StaffIds", "2000201 2000202 2000203 2000204 2000205 2000206 2000207 2000208");
  }
  // Relies on BuiltInIds having sorted the list.
  return std::binary_search(s_info.staffIds.begin(), s_info.staffIds.end(), accountId);
}

bool IsDeveloperId(uint32_t accountId) {
  if (!s_info.developerIdsRead) {
    s_info.developerIdsRead = true;
    // With the empty fallback nobody is a developer unless the settings store lists ids.
    s_info.developerIds = BuiltInIds("DeveloperIds", "");
  }
  return std::binary_search(s_info.developerIds.begin(), s_info.developerIds.end(), accountId);
}

// Only services 0, 6, 10 and 12 accept new values; for others the call is ignored and the switches
// stay as LoadClientInfo set them.
void SetBalloonSwitches(uint8_t switch1, uint8_t switch2) {
  if (g_serviceType != 0 && g_serviceType != 6 && g_serviceType != 10 && g_serviceType != 12) return;
  s_info.balloonSwitch1 = switch1;
  s_info.balloonSwitch2 = switch2;
}

// Reads the file on first use and keeps the result, including the message for a file that did not
// open, so a file added later is not noticed. The pointer holds until ResetClientInfo replaces the
// text.
const char* GetLicenceText() {
  if (!s_info.licenceRead) {
    s_info.licenceRead = true;
    CFile file;
    if (file.Open(GetLicenceFileName(), 0))
      s_info.licenceText.assign(reinterpret_cast<const char*>(file.GetBuffer()), file.GetLength());
    else
      s_info.licenceText = "No EULA text file. (licence.txt)";
  }
  return s_info.licenceText.c_str();
}

// Asks the settings store on each call, so a changed setting shows at once.
std::string GetServiceWebPage() { return BuiltInText("ServiceWebPage", "http://127.0.0.1/"); }

// The getters returning references give access to s_info itself: a caller that needs the value to
// outlast the next applied connection must copy it.
const std::string& GetServerAddress() { return s_info.serverAddress; }
const std::string& GetServerPort() { return s_info.serverPort; }
uint32_t GetClientVersion() { return s_info.clientVersion; }
const std::string& GetRegistrationPage() { return s_info.registrationPage; }
const std::vector<std::string>& GetLoadingImages() { return s_info.loadingImages; }
const std::vector<uint32_t>& GetAdminIds() { return s_info.adminIds; }
const std::vector<uint32_t>& GetYellowIds() { return s_info.yellowIds; }
bool IsHideAccountList() { return s_info.hideAccountList; }
bool IsPasswordEncrypt() { return s_info.passwordEncrypt; }
bool IsPasswordEncrypt2() { return s_info.passwordEncrypt2; }
bool IsExtendedSlot() { return s_info.extendedSlot; }
uint8_t GetBalloonSwitch1() { return s_info.balloonSwitch1; }
uint8_t GetBalloonSwitch2() { return s_info.balloonSwitch2; }
int GetBalloonTextHeight() { return s_info.balloonTextHeight; }
int GetLoginPictureVariant() { return s_info.loginPictureVariant; }
const char* GetLicenceFileName() { return "..\\licence.txt"; }
const char* GetProductKey() { return "Software\\Brisken Soft\\Quelmora"; }
const char* GetProgramName() { return "Quelmora"; }
// These three point to string literals, so the pointers stay valid for the whole run, even after a
// reset.
const char* GetLauncherExeName() { return s_info.launcherExe; }
const char* GetPatcherFileName() { return s_info.patcherFile; }
const char* GetLauncherMessage() { return s_info.launcherMessage; }
