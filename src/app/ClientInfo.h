// Client configuration file and "etcinfo.txt": service, servers, language and switches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class XMLDocument;
class XMLElement;
class CLanguage;

// Process-wide settings, written once at start-up and only read afterwards.
extern int g_serviceType;  // 0 to 19; 0 at start
extern int g_serverType;   // 0 primary, 1 test edition, 2 local, 5 pk; 1 at start
extern int g_languageType;
extern int g_codePage;  // 0 = the system default
extern uint8_t g_languageFlag;
extern CLanguage* g_language;
extern uint8_t g_launchVariant;  // 2 when the launch word "2qel2" was given
// The configuration document; its root holds the "clientinfo" element.
extern XMLDocument g_xmlClientInfo;

// Where the built-in values of the service live in the settings store (see
// ClientInfo.cpp for the names and defaults).
constexpr const char* kBuiltInSettingsKey = "Software\\Brisken Soft\\Quelmora\\BuiltIn";

// Which language object the service type asks for.
enum class LanguageKind { Base, Chinese, Thai, Arabic };

// Reads and applies the configuration file (through the file manager), then
// "etcinfo.txt"; selects the language.
void LoadClientInfo(const char* fileName);
void ApplyConnection(int index);
void ApplySubconnection(int connectionIndex, int subIndex);
void SelectLanguage();
XMLElement* GetClientInfoNode();
// The Korean service's connection values, built in rather than read.
void ApplyBuiltInConnection();
// Adds the loading images "loading00.jpg" ... of the first n (the service's
// default count when n is 0) that exist; returns that n.
int AddLoadingImages(int n);
// Back to the start values, the document emptied (tests and tools).
void ResetClientInfo();

bool IsAdminId(uint32_t accountId);
bool IsYellowId(uint32_t accountId);
int GetServiceNameColor(uint32_t accountId);
// The staff accounts whose names one service draws in its own two colours (a setting of the deployment).
bool IsStaffId(uint32_t accountId);
// The developer accounts that see the code names of forced disconnects instead of their texts (a setting of
// the deployment; none by default).
bool IsDeveloperId(uint32_t accountId);
void SetBalloonSwitches(uint8_t switch1, uint8_t switch2);
const char* GetLicenceText();

// Values of the applied configuration.
const std::string& GetServerAddress();
const std::string& GetServerPort();
uint32_t GetClientVersion();
const std::string& GetRegistrationPage();
const std::vector<std::string>& GetLoadingImages();
const std::vector<uint32_t>& GetAdminIds();
const std::vector<uint32_t>& GetYellowIds();
// The page opened when the program closes on service type 11.
std::string GetServiceWebPage();
bool IsHideAccountList();
bool IsPasswordEncrypt();
bool IsPasswordEncrypt2();
bool IsExtendedSlot();
uint8_t GetBalloonSwitch1();
uint8_t GetBalloonSwitch2();
int GetBalloonTextHeight();
int GetLoginPictureVariant();

// Fixed names and the names of the server type.
const char* GetLicenceFileName();  // "..\licence.txt"
const char* GetProductKey();       // "Software\Brisken Soft\Quelmora"
const char* GetProgramName();      // "Quelmora"
const char* GetLauncherExeName();
const char* GetPatcherFileName();
const char* GetLauncherMessage();
