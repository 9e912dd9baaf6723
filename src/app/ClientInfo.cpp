// Client configuration file and "etcinfo.txt": service, servers, language and switches.
// (Stand-in with the start values; the reader replaces it.)
#include "app/ClientInfo.h"

int g_serviceType = 0;
int g_serverType = 1;
int g_languageType = 0;
int g_codePage = 0;
uint8_t g_languageFlag = 0;
CLanguage* g_language = nullptr;
uint8_t g_launchVariant = 0;

namespace {
const std::string kEmpty;
const std::vector<std::string> kNoImages;
}  // namespace

void LoadClientInfo(const char*) {}
void ApplyConnection(int) {}
void ApplySubconnection(int, int) {}
void SelectLanguage() {}
XMLElement* GetClientInfoNode() { return nullptr; }
bool IsAdminId(uint32_t) { return false; }
bool IsYellowId(uint32_t) { return false; }
int GetServiceNameColor(uint32_t) { return 0; }
void SetBalloonSwitches(uint8_t, uint8_t) {}
const char* GetLicenceText() { return "No EULA text file. (licence.txt)"; }
const std::string& GetServerAddress() { return kEmpty; }
const std::string& GetServerPort() { return kEmpty; }
uint32_t GetClientVersion() { return 0; }
const std::string& GetRegistrationPage() { return kEmpty; }
const std::vector<std::string>& GetLoadingImages() { return kNoImages; }
bool IsHideAccountList() { return false; }
bool IsPasswordEncrypt() { return false; }
bool IsPasswordEncrypt2() { return false; }
bool IsExtendedSlot() { return false; }
bool IsReadFolder() { return false; }
uint8_t GetBalloonSwitch1() { return 0; }
uint8_t GetBalloonSwitch2() { return 0; }
int GetBalloonTextHeight() { return 12; }
int GetLoginPictureVariant() { return 0; }
const char* GetLicenceFileName() { return "..\\licence.txt"; }
const char* GetProductKey() { return "Software\\Brisken Soft\\Quelmora"; }
const char* GetProgramName() { return "Quelmora"; }
const char* GetLauncherExeName() { return "Quelmora.exe"; }
const char* GetPatcherFileName() { return "Patchup.exe"; }
const char* GetLauncherMessage() { return "Please run Quelmora.exe"; }
