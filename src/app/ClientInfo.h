// Client configuration file and "etcinfo.txt": service, servers, language and switches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class XMLElement;
class CLanguage;

// Process-wide settings, written once at start-up and only read afterwards.
extern int g_serviceType;   // 0 to 19; 0 at start
extern int g_serverType;    // 0 primary, 1 test edition, 2 local, 5 pk; 1 at start
extern int g_languageType;
extern int g_codePage;      // 0 = the system default
extern uint8_t g_languageFlag;
extern CLanguage* g_language;
extern uint8_t g_launchVariant;  // 2 when the launch word "2qel2" was given

// Reads and applies the configuration file (through the file manager), then
// "etcinfo.txt"; selects the language.
void LoadClientInfo(const char* fileName);
void ApplyConnection(int index);
void ApplySubconnection(int connectionIndex, int subIndex);
void SelectLanguage();
XMLElement* GetClientInfoNode();

bool IsAdminId(uint32_t accountId);
bool IsYellowId(uint32_t accountId);
int GetServiceNameColor(uint32_t accountId);
void SetBalloonSwitches(uint8_t switch1, uint8_t switch2);
const char* GetLicenceText();

// Values of the applied configuration.
const std::string& GetServerAddress();
const std::string& GetServerPort();
uint32_t GetClientVersion();
const std::string& GetRegistrationPage();
const std::vector<std::string>& GetLoadingImages();
bool IsHideAccountList();
bool IsPasswordEncrypt();
bool IsPasswordEncrypt2();
bool IsExtendedSlot();
bool IsReadFolder();
uint8_t GetBalloonSwitch1();
uint8_t GetBalloonSwitch2();
int GetBalloonTextHeight();
int GetLoginPictureVariant();

// Fixed names and the names of the server type.
const char* GetLicenceFileName();     // "..\licence.txt"
const char* GetProductKey();          // "Software\Brisken Soft\Quelmora"
const char* GetProgramName();         // "Quelmora"
const char* GetLauncherExeName();
const char* GetPatcherFileName();
const char* GetLauncherMessage();
