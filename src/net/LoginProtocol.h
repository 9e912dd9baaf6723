// Login protocol: the requests of the login flow and the handling of every account, character and zone-entry
// reply.
#pragma once

#include "net/Connection.h"
#include "net/LoginRecords.h"
#include "net/PacketWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CSession;

// What the login requests depend on beyond the account and password.
struct LoginConfig {
  int serviceType = 0;
  int serverType = 1;
  bool passwordEncrypt = false;   // "passwordencrypt": salted digest login
  bool passwordEncrypt2 = false;  // "passwordencrypt2": password before salt
  uint32_t version = 0;
  bool pcLaunchFlag = false;  // "pc" on the command line
  int serviceIndex = 0;       // chosen service row
  uint8_t accountKind = 0;    // the account-kind user option
  // Service type, server type, switches and version from the configuration;
  // the launch flag, the chosen service and the account kind from the session.
  static LoginConfig FromClientInfo();
};

// The client-type byte of the login requests.
uint8_t GetClientTypeCode(int serverType, int serviceType);
uint8_t GetClientTypeCode();

// Login sub-states the replies lead to.
enum LoginState {
  kLoginStateLogin = 3,
  kLoginStateServerList = 6,
  kLoginStateCharSelect = 7,
  kLoginStateZone = 12,
  kLoginStateMerge = 19,
};

// A text of a box: a message-string id with its arguments, or (id -1) a
// literal text.
struct LoginText {
  int msgId = -1;
  std::string arg;                // the %s argument, or the literal text
  std::vector<uint32_t> numbers;  // the %d arguments in order
};

// A box for the login mode to show; lines are joined by line breaks.
struct LoginBox {
  std::vector<LoginText> lines;
  int type = 0;              // 0 OK, 2 Yes/No
  bool replaceOpen = false;  // replaces the text of a box already open
  bool waitBox = false;      // the wait window: lines[0] its message
  bool errorMsg = false;     // the program's plain error box, not a window box
};

// Questions whose answer the login mode passes back through AnswerQuestion.
enum class LoginQuestion {
  None,
  PcRoomEnded,        // 0x01be: Yes sends 0x01bf, else disconnect and back to login
  RenameConfirm,      // 0x028e non-zero: Yes sends 0x028f, No tells the select window 285
  RenameNameTaken,    // 0x028e zero: OK tells the select window 285
  WrongPasswordQuit,  // refusal 1, third time: OK opens the account page and quits
  PasswordChange,     // refusal 16: OK opens the password-change page and quits
  IllegalProgram,     // refusal 17: Yes quits
  PaymentPage,        // notice 6: Yes quits and opens the payment page
};

// Web pages the login mode opens: a page named by a settings value under
// the product key's "\Login" subkey, or the page text of a message string.
struct LoginWebPage {
  std::string setting;  // empty = none
  int msgId = -1;
};

// The outcome of one reply (or one answer): state change, boxes and actions.
struct LoginReply {
  uint16_t id = 0;
  bool dropped = false;         // malformed: nothing done
  bool unknown = false;         // not a login packet: every queued byte dropped
  bool connectionLost = false;  // the poll closed the socket: MM_DISCONNECTED
  int nextState = -1;           // -1 = stays
  std::vector<LoginBox> boxes;
  LoginQuestion question = LoginQuestion::None;
  bool quitMode = false;     // MM_QUIT to the mode
  bool quitProgram = false;  // CModeMgr::Quit
  LoginWebPage webPage;
  int charSelectCommand = 0;  // UM_COMMAND control id for the select window
  bool enterGame = false;     // CModeMgr::ChangeMode(1, worldName)
  std::string worldName;
  bool extendEntryTime = false;  // entry time = now + 90000
};

// What the login flow keeps of the replies for itself. Everything the
// session holds (login keys, account and character ids, sex, login time,
// blocked characters, map name, start cell, server time, entry flag, the
// pending rename) goes straight into the session and is read back from it.
struct LoginSessionData {
  // account server (0x0069)
  std::vector<ServerInfo> servers;  // at most 100
  int wrongPasswordCount = 0;
  // character server
  PaymentInfo payment;
  std::vector<CharacterInfo> chars;  // at most 42
  CharacterInfo g_curCharInfo;       // the working record; its slot is the selected slot
  // zone server named by 0x0071
  ServerAddr g_zoneServerAddr;
};

class CLoginProtocol {
 public:
  static constexpr size_t kMaxServers = 100;
  static constexpr size_t kMaxChars = 42;
  static constexpr size_t kMaxBlocked = 9;
  static constexpr size_t kPacketBuffer = 5000;
  // Most window boxes the replies show from one request of the player to the next (a login, a server or
  // character chosen, a character made or deleted, a zone entered); repeats and the surplus are dropped.
  static constexpr size_t kMaxWindowBoxesPerRequest = 3;

  // The replies fill the given session (the global one by default).
  CLoginProtocol(CConnection& connection, const LoginConfig& config);
  CLoginProtocol(CConnection& connection, const LoginConfig& config, CSession& session);
  ~CLoginProtocol();
  CLoginProtocol(const CLoginProtocol&) = delete;
  CLoginProtocol& operator=(const CLoginProtocol&) = delete;

  LoginConfig& Config() { return m_config; }
  LoginSessionData& Data() { return m_data; }
  const LoginSessionData& Data() const { return m_data; }

  // Field copies stop at 63 characters; 24 bytes of each are sent.
  void SetAccount(const char* text);
  void SetPassword(const char* text);
  // Clears the password from memory.
  void ClearPassword();
  bool HasPassword() const { return m_password[0] != 0; }

  // The character server's raw account id is due: a flag of the whole process, since the game mode's
  // packet loop honours it too.
  bool IsAidPending() const { return g_expectRawAccountId != 0; }
  void ClearAidPending() { g_expectRawAccountId = 0; }

  // Requests. The password buffers are wiped as soon as a request that
  // carried the password (or its digest) is queued.
  void SendLogin();                              // 0x0064, 0x02b0 or 0x01db
  void SendCharServerLogin();                    // 0x0065; the 4 raw bytes follow
  void SendSelectChar();                         // 0x0066, slot of g_curCharInfo
  void SendMakeChar();                           // 0x0067 from g_curCharInfo
  bool SendDeleteChar(const char* confirmText);  // 0x0068/0x01fb; false when the slot is empty
  void SendKeepAlive();                          // 0x0187
  void SendZoneEnter(uint32_t clientTime);       // 0x0436, then the hold flag is set
  // The zone entry request of the session's account and character; the
  // game mode sends it too when the server moves the player.
  static PacketWriter MakeZoneEnter(const CSession& session, uint32_t clientTime);
  void SendPcRoomContinue();  // 0x01bf
  void SendRenameConfirm();   // 0x028f, the session's m_renameCharId

  // One frame: poll, skip the raw account id, then cut and handle packets
  // until none is left or the zone server accepted. One entry per reply.
  std::vector<LoginReply> ProcessPackets();
  // Handles one whole packet (as cut by the connection).
  LoginReply HandlePacket(const uint8_t* packet, size_t length);
  // The follow-up of a question once its box returned answer (118 OK,
  // 119 Cancel, 121 Yes, 122 No).
  LoginReply AnswerQuestion(LoginQuestion question, int answer);

 private:
  void Send(const uint8_t* data, size_t size);
  // A request of the player: the replies to it may show their boxes again.
  void StartRequest();
  void DropSurplusBoxes(std::vector<LoginReply>& replies);
  void BackToLogin(LoginReply& r);
  void OnAccepted(PacketReader& in, LoginReply& r);
  void OnRefused(PacketReader& in, LoginReply& r);
  LoginBox RefusalBox(uint8_t code, const std::string& text, LoginReply& r);
  void OnCharList(PacketReader& in, size_t headerSize, LoginReply& r);
  void OnZoneAccepted(PacketReader& in, bool withFlag, LoginReply& r);
  void OnNotice(PacketReader& in, LoginReply& r);
  void OnTimeLeft(PacketReader& in, LoginReply& r);
  void OnSalt(PacketReader& in, LoginReply& r);
  void OnRenameResult(PacketReader& in, LoginReply& r);
  void OnMergeCharList(PacketReader& in, LoginReply& r);
  void OnCharServerRefused(PacketReader& in, LoginReply& r);
  void OnCharMade(PacketReader& in, LoginReply& r);
  void OnMakeRefused(PacketReader& in, LoginReply& r);
  void OnCharDeleted(LoginReply& r);
  void OnDeleteRefused(PacketReader& in, LoginReply& r);
  void OnZoneServer(PacketReader& in, LoginReply& r);
  void OnZoneRefused(LoginReply& r);
  void OnPcRoomEnded(LoginReply& r);
  void OnNoEncryption(LoginReply& r);
  void OnNoticeText(PacketReader& in, LoginReply& r);
  void OnBlockedChars(PacketReader& in, LoginReply& r);
  void OnEventPrize(LoginReply& r);
  void OnRenameCheck(PacketReader& in, LoginReply& r);
  void OnSelectRefused(PacketReader& in, LoginReply& r);

  CConnection& m_connection;
  CSession& m_session;
  LoginConfig m_config;
  LoginSessionData m_data;
  char m_account[64] = {};
  char m_password[64] = {};
  // The window boxes shown since the player's last request (at most kMaxWindowBoxesPerRequest).
  std::vector<LoginBox> m_boxesSinceRequest;
};

// Built-in texts of the refusals that end the program (service type 0).
extern const char kWrongPasswordQuitText[];
extern const char kPasswordChangeText[];
