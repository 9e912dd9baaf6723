// Login mode: the mode of type 0, from the first screen until a character enters a map.
#pragma once

#include "app/LoginMessages.h"
#include "app/Mode.h"
#include "net/Connection.h"
#include "net/LoginRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CLoginProtocol;
struct LoginReply;
struct LoginText;
class UIWindow;

// Sub-states of the login mode.
enum LoginSubState : int {
  kLoginWarning = 0,
  kLoginTerms = 1,
  kLoginServiceList = 2,
  kLoginWindow = 3,
  kLoginAccountServer = 4,
  kLoginCharServer = 5,
  kLoginServerList = 6,
  kLoginCharSelect = 7,
  kLoginCharMake = 8,
  kLoginSelectRequest = 9,
  kLoginMakeRequest = 10,
  kLoginDeleteRequest = 11,
  kLoginZoneServer = 12,
  kLoginSubServiceList = 13,
  kLoginAccountMerge = 19,
};

// One row of the service list read from the client configuration.
struct ServiceEntry {
  std::string display, balloon;
};

// The login flow's working records: the chosen character server, the zone
// server named by the character server, and the character being selected,
// made or deleted (its slot byte is the selected slot).
extern ServerAddr g_charServerAddr;
extern ServerAddr g_zoneServerAddr;
extern CharacterInfo g_curCharInfo;

// The text of a user count band (825 few people ... 829 very many).
const char* GetUserCountBandText(uint16_t count);
// One row of the server list: the new-server prefix, the name (or a built-in name with its partner text) and
// the state's suffix with the user count, cut to 60 bytes on a character boundary.
std::string GetServerLineText(const ServerInfo& server, int serviceType);

class CLoginMode : public CMode {
 public:
  static constexpr uint32_t kConnectTimeoutMs = 15000;
  static constexpr uint32_t kKeepAliveMs = 12000;

  CLoginMode();
  ~CLoginMode() override;

  int Run() override;
  void OnInit(const char* worldName) override;
  void OnExit() override;
  void OnUpdate() override;
  void OnUpdateEx(int flag) override;
  intptr_t SendMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3) override;
  void OnChangeState(int subState) override;

  void ProcessPackets();
  void CheckConnectTimeout(int subState);
  bool LoadServiceList();
  bool LoadSubServiceList(int serviceIndex);

  CLoginProtocol& Protocol() { return *m_protocol; }
  const std::vector<ServiceEntry>& GetServices() const { return m_services; }
  // The payment line of the last character list's payment header.
  std::string GetBillingText() const;
  const std::string& GetBackgroundName() const { return m_bgName; }

  // The next login window opens the patch notice again, as the first of a run does (tests).
  static void ForgetPatchNoticeShown();

 private:
  void GoTo(int subState) { SetNextSubMode(subState); }
  // The default background (none) as the wallpaper.
  void ShowWallpaper();
  // The background picture name's picture as the wallpaper.
  void ShowBackground();
  void ShowWaitBox(int msgId);
  // The terms in the dialogue window with agree and disagree buttons.
  void ShowTerms();
  void ShowPatchNotice();
  // The login requests follow the connection the player chose.
  void ReloadLoginConfig();
  void ApplyReply(const LoginReply& reply);
  void ShowServerList();
  void FillSelectList(UIWindow* list, int message, const char* valueName,
                      const std::vector<ServiceEntry>& rows);
  bool ConnectOrFail(const ServerAddr& addr);
  void FailConnect();
  void SelectServer(int index);
  void SelectService(int index);
  void SelectCharacter();
  // What a character leaves behind: the screen effect, the map-entry count and the pet and ammunition;
  // with sessionValues also the cart, status 260 and the quest list.
  void ResetCharacterState(bool sessionValues);
  const CharacterInfo* CharBySlot(int slot) const;
  // Step 8 of a frame: windows and the background picture, drawn and shown.
  void DrawFrame();
  // An idle login screen waits for the next tick of the frame rate.
  void WaitForNextFrame();

  int32_t m_makeParams[8] = {5, 5, 5, 5, 5, 5, 0, 1};
  char m_newCharName[64] = {};
  char m_deleteText[128] = {};
  uint32_t m_entryTime = 0;
  uint32_t m_keepAliveTime = 0;
  uint32_t m_nextFrameTime = 0;
  std::string m_bgName;
  std::vector<ServiceEntry> m_services, m_subServices;
  int m_serviceIndex = -1, m_subServiceIndex = 0;
  uint8_t m_savedLanguageFlag = 0;
  bool m_waitCancelMoved = false;
  std::unique_ptr<CLoginProtocol> m_protocol;
};

// A message-string text with its arguments filled in: %s takes the text
// argument, each %d the next number; the arguments are never read as format.
std::string FormatLoginText(const LoginText& text);
