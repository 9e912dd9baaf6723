// Login protocol: the requests of the login flow and the handling of every account, character and zone-entry
// reply.
#include "net/LoginProtocol.h"

#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "app/Globals.h"
#include "net/LoginJobNames.h"
#include "net/LoginPassword.h"
#include "net/PacketLength.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/SecureZero.h"
#include "platform/Clock.h"
#include "platform/NetAddress.h"
#include "session/Session.h"
#include "session/SessionServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

// Builds the login flow's requests and turns each received packet into a LoginReply that the login
// mode carries out. Requests take the account, password, configuration and selected character from
// the protocol object and the session. ProcessPackets polls the connection, passes each packet to
// HandlePacket, and limits the boxes the replies may raise; the handlers update the session and
// the working records, and name the next state, boxes or question. The player's answer to a
// question comes back through AnswerQuestion. The flow moves from account server to character
// server to zone server, closing one connection before the next.
const char kWrongPasswordQuitText[] =
    "You have entered a wrong password three times. The program will now close.";
const char kPasswordChangeText[] = "Please change your password on the web page, then connect again.";

// Takes a snapshot of the client settings and session values. A later change of connection does
// not reach the requests until a new snapshot is made.
LoginConfig LoginConfig::FromClientInfo() {
  LoginConfig c;
  c.serviceType = g_serviceType;
  c.serverType = g_serverType;
  c.passwordEncrypt = IsPasswordEncrypt();
  c.passwordEncrypt2 = IsPasswordEncrypt2();
  c.version = GetClientVersion();
  c.pcLaunchFlag = g_session.m_launchFlag != 0;
  c.serviceIndex = g_session.m_serviceIndex;
  c.accountKind = g_session.m_accountKind;
  return c;
}

// Maps the server and service type to the one-byte client code in the login packets. Service type
// 5, for example, gives 10 on server type 1, 29 on server type 5 and 7 on other server types. A
// service type outside the tables falls back to 2 on server type 1 and to 0 elsewhere.
uint8_t GetClientTypeCode(int serverType, int serviceType) {
  if (serverType == 1) {
    static const uint8_t kCodes[] = {2, 14, 9, 4, 5, 10, 13, 18, 16, 17, 20, 21, 22, 23, 2, 33};
    return serviceType >= 0 && serviceType < 16 ? kCodes[serviceType] : 2;
  }
  if (serverType == 5) {
    switch (serviceType) {
      case 2:
        return 28;
      case 5:
        return 29;
      case 6:
        return 34;
      case 7:
        return 27;
      case 15:
        return 32;
      default:
        return 0;
    }
  }
  static const uint8_t kCodes[] = {0, 1, 3, 4, 5, 7, 12, 15, 16, 17, 20, 21, 22, 23, 25, 26, 0, 30, 31, 35};
  return serviceType >= 0 && serviceType < 20 ? kCodes[serviceType] : 0;
}

uint8_t GetClientTypeCode() { return GetClientTypeCode(g_serverType, g_serviceType); }

namespace {

// Two texts of boxes are the same box when they would read the same.
bool SameBox(const LoginBox& a, const LoginBox& b) {
  // The flags for wait, error and replacing boxes are not compared; two boxes that differ in those
  // alone count as the same.
  if (a.type != b.type || a.lines.size() != b.lines.size()) return false;
  for (size_t i = 0; i < a.lines.size(); ++i)
    if (a.lines[i].msgId != b.lines[i].msgId || a.lines[i].arg != b.lines[i].arg ||
        a.lines[i].numbers != b.lines[i].numbers)
      return false;
  return true;
}

LoginText Msg(int id) {
  LoginText t;
  t.msgId = id;
  return t;
}

LoginText MsgArg(int id, const std::string& arg) {
  LoginText t;
  t.msgId = id;
  t.arg = arg;
  return t;
}

LoginText MsgNum(int id, std::vector<uint32_t> numbers) {
  LoginText t;
  t.msgId = id;
  t.numbers = std::move(numbers);
  return t;
}

// A literal carries its text in arg and leaves msgId at its default, which is how it differs from
// a message-string text.
LoginText Literal(const std::string& text) {
  LoginText t;
  t.arg = text;
  return t;
}

LoginBox Box(LoginText text, int type = 0) {
  LoginBox b;
  b.lines.push_back(std::move(text));
  b.type = type;
  return b;
}

// The wait window shows the message as it is (its text takes no values).
LoginBox WaitBox(int msgId) {
  LoginBox b = Box(Msg(msgId));
  b.waitBox = true;
  return b;
}

}  // namespace

CLoginProtocol::CLoginProtocol(CConnection& connection, const LoginConfig& config)
    : CLoginProtocol(connection, config, g_session) {}

CLoginProtocol::CLoginProtocol(CConnection& connection, const LoginConfig& config, CSession& session)
    : m_connection(connection), m_session(session), m_config(config) {}

CLoginProtocol::~CLoginProtocol() {
  // The password and the account name are wiped, so neither stays behind in freed memory.
  ClearPassword();
  SecureZero(m_account, sizeof m_account);
}

void CLoginProtocol::SetAccount(const char* text) {
  // Clearing the field first and copying at most size - 1 characters keeps it terminated, and
  // leaves no tail of a longer earlier name. Null gives an empty account.
  std::memset(m_account, 0, sizeof m_account);
  if (text) std::strncpy(m_account, text, sizeof m_account - 1);
  m_session.m_accountName = m_account;
}

void CLoginProtocol::SetPassword(const char* text) {
  // The old password is wiped before the copy, so a shorter new one leaves none of its characters
  // behind; null just clears it.
  SecureZero(m_password, sizeof m_password);
  if (text) std::strncpy(m_password, text, sizeof m_password - 1);
}

void CLoginProtocol::ClearPassword() { SecureZero(m_password, sizeof m_password); }

// Opens a new allowance for DropSurplusBoxes. It belongs in requests that start with the player;
// calling it from a timed or server-driven send would let a server raise boxes without limit.
void CLoginProtocol::StartRequest() { m_boxesSinceRequest.clear(); }

void CLoginProtocol::Send(const uint8_t* data, size_t size) {
  m_connection.Send(static_cast<int>(size), data);
}

void CLoginProtocol::SendLogin() {
  StartRequest();
  // Returns without clearing the password, because OnSalt still needs it for the digest and clears
  // it afterwards.
  if (m_config.passwordEncrypt) {
    // Salted path: the password waits for the server's salt.
    PacketWriter w(PACKET_CA_REQ_HASH, GetPacketSize(PACKET_CA_REQ_HASH));
    Send(w.Data(), w.Size());
    return;
  }
  uint8_t client = GetClientTypeCode(m_config.serverType, m_config.serviceType);
  // Service type 0 has its own, longer packet with an enciphered password and the machine's
  // network details; the other services send the password field as typed.
  if (m_config.serviceType != 0) {
    PacketWriter w(PACKET_CA_LOGIN, GetPacketSize(PACKET_CA_LOGIN));
    w.U32(2, m_config.version);
    w.Text(6, 24, m_account, 24);
    w.Text(30, 24, m_password, 24);
    w.U8(54, client);
    Send(w.Data(), w.Size());
    w.Wipe();
  } else {
    PacketWriter w(PACKET_CA_LOGIN_HAN, GetPacketSize(PACKET_CA_LOGIN_HAN));
    w.U32(2, m_config.version);
    w.Text(6, 24, m_account, 24);
    uint8_t field[24] = {};
    // The cipher works on the full 24-byte field, one of the lengths it accepts, so a short
    // password is enciphered together with the zeros after it.
    std::memcpy(field, m_password, 24);
    uint8_t sealed[24] = {};
    EncryptLoginPassword(field, sealed, 24);
    w.Bytes(30, sealed, 24);
    // Both copies are wiped at once; the packet's own copy goes with Wipe after the send.
    SecureZero(field, sizeof field);
    SecureZero(sealed, sizeof sealed);
    w.U8(54, client);
    std::string ip = plat::LocalIPv4Text();
    // The field is filled with a fixed text when the machine reports no address.
    if (ip.empty()) ip = "111.111.111.111";
    w.Text(55, 16, ip, 15);
    uint8_t mac[6];
    char macText[16] = "111111111111";
    if (plat::AdapterAddress(mac)) {
      // Six bytes give twelve hex digits, and the newline makes 13 characters, the width of the
      // field; macText has room for the terminator too. Without an adapter the preset digits are
      // sent.
      std::snprintf(macText, sizeof macText, "%02x%02x%02x%02x%02x%02x\n", mac[0], mac[1], mac[2], mac[3],
                    mac[4], mac[5]);
    }
    w.Text(71, 13, macText, 13);
    w.U8(84, m_config.accountKind);
    Send(w.Data(), w.Size());
    w.Wipe();
  }
  // Each login needs the password set again, since it is gone once the request is out.
  ClearPassword();
}

void CLoginProtocol::SendCharServerLogin() {
  StartRequest();
  PacketWriter w(PACKET_CH_ENTER, GetPacketSize(PACKET_CH_ENTER));
  w.U32(2, m_session.m_accountId);
  w.U32(6, static_cast<uint32_t>(m_session.m_loginId1));
  w.U32(10, static_cast<uint32_t>(m_session.m_loginId2));
  w.U16(14, 0);
  w.U8(16, static_cast<uint8_t>(m_session.GetSex()));
  // Set before the send: the character server answers with four raw account bytes ahead of its
  // first packet, and ProcessPackets must take them before it looks for packets.
  g_expectRawAccountId = 1;
  Send(w.Data(), w.Size());
}

void CLoginProtocol::SendSelectChar() {
  StartRequest();
  PacketWriter w(PACKET_CH_SELECT_CHAR, GetPacketSize(PACKET_CH_SELECT_CHAR));
  // The character is named by its slot alone. On success the server's answer arrives at
  // OnZoneServer, a refusal at OnSelectRefused.
  w.U8(2, m_data.g_curCharInfo.slot);
  Send(w.Data(), w.Size());
}

void CLoginProtocol::SendMakeChar() {
  StartRequest();
  // The new character's name, six stat bytes, slot and hair must already be in the current record.
  // OnCharMade later replaces that record with the server's version.
  const CharacterInfo& c = m_data.g_curCharInfo;
  PacketWriter w(PACKET_CH_MAKE_CHAR, GetPacketSize(PACKET_CH_MAKE_CHAR));
  w.Text(2, 24, c.name, 24);
  w.Bytes(26, c.stats, 6);
  w.U8(32, c.slot);
  w.U16(33, c.hairColor);
  w.U16(35, c.hairStyle);
  Send(w.Data(), w.Size());
}

bool CLoginProtocol::SendDeleteChar(const char* confirmText) {
  StartRequest();
  const CharacterInfo* target = nullptr;
  // The slot is looked up because the packet needs the character id. If no character has the slot,
  // nothing is sent and the caller gets false.
  for (const CharacterInfo& c : m_data.chars) {
    if (c.slot == m_data.g_curCharInfo.slot) {
      target = &c;
      break;
    }
  }
  if (!target) return false;
  std::string text = confirmText ? confirmText : "";
  // Service types 10 and 12 use a packet with a 50-byte confirmation field; the others have 40
  // bytes.
  bool wide = m_config.serviceType == 10 || m_config.serviceType == 12;
  if (wide) {
    PacketWriter w(PACKET_CH_DELETE_CHAR2, GetPacketSize(PACKET_CH_DELETE_CHAR2));
    w.U32(2, target->charId);
    w.Text(6, 50, text, 49);
    Send(w.Data(), w.Size());
    w.Wipe();
  } else {
    // For service type 0 a confirmation of fewer than four characters is sent as empty, so "abc"
    // goes out as no text at all.
    if (m_config.serviceType == 0 && text.size() < 4) text.clear();
    PacketWriter w(PACKET_CH_DELETE_CHAR, GetPacketSize(PACKET_CH_DELETE_CHAR));
    w.U32(2, target->charId);
    w.Text(6, 40, text, 39);
    Send(w.Data(), w.Size());
    w.Wipe();
  }
  return true;
}

void CLoginProtocol::SendKeepAlive() {
  // The keep-alive shares its id with the echo the zone loop skips.
  PacketWriter w(PACKET_ZC_SKIPPED_0187, GetPacketSize(PACKET_ZC_SKIPPED_0187));
  // Does not call StartRequest: this goes out without the player, and must not renew the box
  // allowance.
  w.U32(2, m_session.m_accountId);
  Send(w.Data(), w.Size());
}

// Builds the packet from the given session without sending it and without touching the protocol's
// own state.
PacketWriter CLoginProtocol::MakeZoneEnter(const CSession& session, uint32_t clientTime) {
  PacketWriter w(PACKET_CZ_ENTER, GetPacketSize(PACKET_CZ_ENTER));
  w.U32(2, session.m_accountId);
  w.U32(6, session.m_charId);
  w.U32(10, static_cast<uint32_t>(session.m_loginId1));
  w.U32(14, clientTime);
  w.U8(18, static_cast<uint8_t>(session.GetSex()));
  return w;
}

void CLoginProtocol::SendZoneEnter(uint32_t clientTime) {
  // The zone entry follows the server's 0x0071, not a click of the player's: the replies to it count with
  // the request that led there, or a server answering every entry with a box and another 0x0071 would
  // raise a box per reconnect for ever.
  PacketWriter w = MakeZoneEnter(m_session, clientTime);
  Send(w.Data(), w.Size());
  // The hold starts after the entry packet has been handed over, and OnZoneAccepted lifts it.
  m_connection.SetHold(true);
}

void CLoginProtocol::SendPcRoomContinue() {
  PacketWriter w(PACKET_CS_PCROOM_CONTINUE, GetPacketSize(PACKET_CS_PCROOM_CONTINUE));
  // Sent as the answer to a server's question, so the boxes already shown keep counting;
  // SendRenameConfirm does the same.
  w.U8(2, 1);
  Send(w.Data(), w.Size());
}

void CLoginProtocol::SendRenameConfirm() {
  PacketWriter w(PACKET_CH_REQ_CHANGE_CHARNAME, GetPacketSize(PACKET_CH_REQ_CHANGE_CHARNAME));
  w.U32(2, m_session.m_renameCharId);
  Send(w.Data(), w.Size());
}

std::vector<LoginReply> CLoginProtocol::ProcessPackets() {
  std::vector<LoginReply> replies;
  // A lost connection is reported as a reply of its own, and the loop below still handles packets
  // received before the loss.
  if (!m_connection.Poll()) {
    LoginReply r;
    r.connectionLost = true;
    replies.push_back(r);
  }
  // Until the four raw bytes have come, no packet is read, as they would be taken for a packet
  // header. Even when they arrive, packets wait for the next call.
  if (IsAidPending()) {
    uint8_t aid[4];
    if (m_connection.ReadRaw(aid, 4, true) == 4) ClearAidPending();
    return replies;
  }
  uint8_t buffer[kPacketBuffer];
  size_t length = 0;
  while (m_connection.GetPacket(buffer, sizeof buffer, &length)) {
    replies.push_back(HandlePacket(buffer, length));
    const LoginReply& r = replies.back();
    if (r.dropped) DebugTrace("%s dropped: short or inconsistent", PacketLabel(r.id).c_str());
    if (r.unknown) {
      DebugTrace("%s unknown here: received bytes dropped", PacketLabel(r.id).c_str());
      // What follows an unknown id is not read as packets, so the queues are emptied rather than
      // risk taking its contents for the next header.
      m_connection.ClearQueues();
    }
    if (r.enterGame) break;  // later packets stay queued for the game mode
  }
  DropSurplusBoxes(replies);
  return replies;
}

// The login mode shows each window box one after the other, each waiting for a click: a server that repeats
// refusals, notices and questions, in one burst or one a poll, would keep the player clicking for as long as
// it likes. From one request of the player to the next, a box shows once and at most
// kMaxWindowBoxesPerRequest of them show; the others go to the debug trace. A reply's question is answered
// by its last window box: when that box is dropped, the question is not asked.
void CLoginProtocol::DropSurplusBoxes(std::vector<LoginReply>& replies) {
  for (LoginReply& r : replies) {
    bool lastDropped = false;
    for (auto it = r.boxes.begin(); it != r.boxes.end();) {
      // Wait and error boxes do not count towards the limit and are left in place.
      const bool window = !it->waitBox && !it->errorMsg;
      if (!window) {
        ++it;
        continue;
      }
      // The list already holds boxes from earlier in this same reply, so of two equal boxes in one
      // packet the second goes.
      const bool repeated = std::any_of(m_boxesSinceRequest.begin(), m_boxesSinceRequest.end(),
                                        [&](const LoginBox& shown) { return SameBox(shown, *it); });
      if (repeated || m_boxesSinceRequest.size() >= kMaxWindowBoxesPerRequest) {
        DebugTrace("%s: box dropped (%s)", PacketLabel(r.id).c_str(),
                   repeated ? "shown already" : "too many");
        it = r.boxes.erase(it);
        lastDropped = true;
        continue;
      }
      m_boxesSinceRequest.push_back(*it);
      // Only the last window box decides. With boxes A and B, dropping A keeps the question, while
      // dropping B clears it.
      lastDropped = false;
      ++it;
    }
    if (lastDropped) r.question = LoginQuestion::None;
  }
}

void CLoginProtocol::BackToLogin(LoginReply& r) {
  // A pending wait for raw account bytes must not survive into the next login, or the first packet
  // bytes there would be swallowed.
  ClearAidPending();
  r.nextState = kLoginStateLogin;
}

LoginReply CLoginProtocol::HandlePacket(const uint8_t* packet, size_t length) {
  LoginReply r;
  // Two bytes are the least that can hold a packet id. A packet handler that rejects its contents
  // sets dropped in the same way, and the login mode gets a reply without a next state.
  if (!packet || length < 2) {
    r.dropped = true;
    return r;
  }
  PacketReader in(packet, length);
  r.id = GetPacketId(packet);
  switch (r.id) {
    case PACKET_AC_ACCEPT_LOGIN:
      OnAccepted(in, r);
      break;
    case PACKET_AC_REFUSE_LOGIN:
      OnRefused(in, r);
      break;
    case PACKET_HC_ACCEPT_ENTER:
      OnCharList(in, 24, r);
      break;
    case PACKET_HC_MERGE_CHAR_LIST:
      OnMergeCharList(in, r);
      break;
    case PACKET_HC_CHARACTER_LIST2:
      OnCharList(in, 4, r);
      break;
    case PACKET_HC_REFUSE_ENTER:
      OnCharServerRefused(in, r);
      break;
    case PACKET_HC_ACCEPT_MAKECHAR:
      OnCharMade(in, r);
      break;
    case PACKET_HC_REFUSE_MAKECHAR:
      OnMakeRefused(in, r);
      break;
    case PACKET_HC_ACCEPT_DELETECHAR:
      OnCharDeleted(r);
      break;
    case PACKET_HC_REFUSE_DELETECHAR:
      OnDeleteRefused(in, r);
      break;
    case PACKET_HC_NOTIFY_ZONESVR:
      OnZoneServer(in, r);
      break;
    case PACKET_ZC_ENTER_ACCEPTED:
      OnZoneAccepted(in, false, r);
      break;
    case PACKET_ZC_ENTER_ACCEPTED2:
      OnZoneAccepted(in, true, r);
      break;
    case PACKET_ZC_REFUSE_ENTER:
      OnZoneRefused(r);
      break;
    case PACKET_ZC_DISCONNECT_NOTICE:
      OnNotice(in, r);
      break;
    // These two ids are known but need no action; listing them keeps them from being treated as
    // unknown, which would empty the queues.
    case PACKET_ZC_SKIPPED_0187:
    case PACKET_ZC_IGNORED_0283:
      break;
    case PACKET_SC_BILLING_TIME_LEFT:
      OnTimeLeft(in, r);
      break;
    case PACKET_SC_PCROOM_PAYMENT_ENDED:
      OnPcRoomEnded(r);
      break;
    case PACKET_ZC_NO_ENCRYPTION:
      OnNoEncryption(r);
      break;
    case PACKET_AC_ACK_HASH:
      OnSalt(in, r);
      break;
    case PACKET_SC_NOTICE_TEXT:
      OnNoticeText(in, r);
      break;
    case PACKET_HC_BLOCK_CHARACTER:
      OnBlockedChars(in, r);
      break;
    case PACKET_SC_EVENT_PRIZE:
      OnEventPrize(r);
      break;
    case PACKET_HC_ACK_IS_VALID_CHARNAME:
      OnRenameCheck(in, r);
      break;
    case PACKET_HC_ACK_CHANGE_CHARNAME:
      OnRenameResult(in, r);
      break;
    case PACKET_HC_REFUSE_SELECTCHAR:
      OnSelectRefused(in, r);
      break;
    default:
      r.unknown = true;
      break;
  }
  return r;
}

void CLoginProtocol::OnMergeCharList(PacketReader& in, LoginReply& r) {
  OnCharList(in, 24, r);
  // The list is read as for a normal entry and the state then replaced. A dropped list must not
  // move the mode on.
  if (!r.dropped) r.nextState = kLoginStateMerge;
}

void CLoginProtocol::OnCharServerRefused(PacketReader& in, LoginReply& r) {
  // The code is read first, then the connection closed. Code 1 shows message 208, another code
  // message 9.
  uint8_t code = in.U8(2);
  m_connection.Disconnect();
  r.boxes.push_back(Box(Msg(code == 1 ? 208 : 9)));
  BackToLogin(r);
}

void CLoginProtocol::OnCharMade(PacketReader& in, LoginReply& r) {
  CharacterInfo c;
  // Reading into a local keeps the current character as it was when the packet is too short.
  if (!ReadCharacterInfo(in, 2, c)) {
    r.dropped = true;
    return;
  }
  m_data.g_curCharInfo = c;
  // A full list does not grow; the new character then becomes the current one without being
  // listed.
  if (m_data.chars.size() < kMaxChars) m_data.chars.push_back(m_data.g_curCharInfo);
  m_session.m_charCount = static_cast<int32_t>(m_data.chars.size());
  r.nextState = kLoginStateCharSelect;
}

void CLoginProtocol::OnMakeRefused(PacketReader& in, LoginReply& r) {
  static constexpr struct {
    uint8_t code;
    int msg;
  } kMsgs[] = {{0, 10}, {1, 298}, {2, 1272}, {3, 1355}, {11, 1363}};
  const uint8_t code = in.U8(2);
  // Codes outside the table, such as 4, keep message 11. The player returns to the character list
  // with the connection still open.
  int msg = 11;
  for (const auto& m : kMsgs)
    if (m.code == code) msg = m.msg;
  r.boxes.push_back(Box(Msg(msg)));
  r.nextState = kLoginStateCharSelect;
}

void CLoginProtocol::OnCharDeleted(LoginReply& r) {
  for (auto it = m_data.chars.begin(); it != m_data.chars.end(); ++it) {
    // The packet's contents are not consulted: the character removed is the one in the selected
    // slot, so the selection must not change between request and reply.
    if (it->slot == m_data.g_curCharInfo.slot) {
      m_data.chars.erase(it);
      break;
    }
  }
  m_session.m_charCount = static_cast<int32_t>(m_data.chars.size());
  r.nextState = kLoginStateCharSelect;
}

void CLoginProtocol::OnDeleteRefused(PacketReader& in, LoginReply& r) {
  uint8_t code = in.U8(2);
  // Code 0 has its own text for service type 0; code 1 shows 1356 and the rest show 12.
  int msg = code == 0 ? (m_config.serviceType == 0 ? 303 : 301) : code == 1 ? 1356 : 12;
  r.boxes.push_back(Box(Msg(msg)));
  r.nextState = kLoginStateCharSelect;
}

void CLoginProtocol::OnZoneServer(PacketReader& in, LoginReply& r) {
  uint32_t charId = in.U32(2);
  std::string map = in.Text(6, 16);
  uint32_t ip = in.U32(22);
  uint16_t port = in.U16(26);
  // All four values are read before anything is stored, so a short packet leaves the session and
  // the zone address alone.
  if (!in.Ok()) {
    r.dropped = true;
    return;
  }
  m_session.m_charId = charId;
  // The name comes with its ".gat" extension; the session keeps the bare name.
  if (map.size() >= 4) map.resize(map.size() - 4);
  CSession::SetText(m_session.m_curMap, map.c_str());
  ServerAddr& zone = m_data.g_zoneServerAddr;
  zone = ServerAddr{};
  std::string dotted = plat::FormatIPv4(ip);
  std::strncpy(zone.ip, dotted.c_str(), sizeof zone.ip - 1);
  zone.port = port;
  // The zone server is another server, so the character server's connection is closed before the
  // zone state opens the new one.
  m_connection.Disconnect();
  r.nextState = kLoginStateZone;
}

void CLoginProtocol::OnZoneRefused(LoginReply& r) {
  r.boxes.push_back(Box(Msg(9)));
  m_connection.Disconnect();
  BackToLogin(r);
}

void CLoginProtocol::OnPcRoomEnded(LoginReply& r) {
  // Answering yes keeps the connection and sends the continue packet; see AnswerQuestion.
  r.boxes.push_back(Box(Msg(691), 2));
  r.question = LoginQuestion::PcRoomEnded;
}

void CLoginProtocol::OnNoEncryption(LoginReply& r) {
  LoginBox b = Box(Literal("No Packet Encryption !!!"));
  b.errorMsg = true;
  r.boxes.push_back(b);
}

void CLoginProtocol::OnNoticeText(PacketReader& in, LoginReply& r) {
  // The text runs to the packet's end without a terminator; it stops at an
  // embedded zero.
  const size_t length = in.Size();
  // The text starts after the four header bytes; a packet with no more than those gives an empty
  // text.
  std::string text = in.Text(4, length > 4 ? length - 4 : 0);
  r.boxes.push_back(Box(Literal(text)));
  BackToLogin(r);
}

void CLoginProtocol::OnBlockedChars(PacketReader& in, LoginReply& r) {
  // The whole table is cleared first, so rows from an earlier list do not remain when this one is
  // shorter.
  for (BlockedCharInfo& b : m_session.m_blockedChars) b = BlockedCharInfo{};
  const size_t length = in.Size();
  size_t count = length >= 4 ? (length - 4) / kBlockedCharWireSize : 0;
  if (count > kMaxBlocked) count = kMaxBlocked;
  for (size_t i = 0; i < count; ++i)
    ReadBlockedCharInfo(in, 4 + i * kBlockedCharWireSize, m_session.m_blockedChars[i]);
}

void CLoginProtocol::OnEventPrize(LoginReply& r) { r.boxes.push_back(Box(Msg(1020))); }

void CLoginProtocol::OnRenameCheck(PacketReader& in, LoginReply& r) {
  uint16_t result = in.U16(2);
  // A nonzero result means the name can be used, and the player is asked to confirm it; zero shows
  // the taken-name message.
  if (result != 0) {
    r.boxes.push_back(Box(MsgArg(1213, m_session.m_renameNewName), 2));
    r.question = LoginQuestion::RenameConfirm;
  } else {
    r.boxes.push_back(Box(Msg(10)));
    r.question = LoginQuestion::RenameNameTaken;
  }
}

void CLoginProtocol::OnSelectRefused(PacketReader& in, LoginReply& r) {
  static constexpr int kMsgs[] = {1350, 1351, 1352, 1353, 1354, 1364};
  uint8_t code = in.U8(2);
  // Codes 0 to 5 index the messages, so code 2 shows 1352; a higher code gives no box.
  if (code < 6) r.boxes.push_back(Box(Msg(kMsgs[code])));
  // With the connection still open the player can pick another character; otherwise the login has
  // to start over.
  if (m_connection.IsOpen()) {
    r.nextState = kLoginStateCharSelect;
  } else {
    BackToLogin(r);
  }
}

void CLoginProtocol::OnAccepted(PacketReader& in, LoginReply& r) {
  // The fixed part is 47 bytes and the server records follow it, so a shorter packet cannot be
  // read at all.
  if (in.Size() < 47) {
    r.dropped = true;
    return;
  }
  CSession& ses = m_session;
  ses.m_loginTick = plat::TimeMs();
  ses.m_autoReplyText = SessionMsgStr(940);
  ses.m_loginId1 = static_cast<int32_t>(in.U32(4));
  ses.m_accountId = in.U32(8);
  ses.m_loginId2 = static_cast<int32_t>(in.U32(12));
  int sex = in.U8(46);
  // Values from 10 up carry an added ten: 11 is stored as 1. The job names below depend on the
  // corrected value.
  if (sex >= 10) sex -= 10;
  ses.SetSex(sex);
  int svc = m_config.serviceType;
  // The job display names follow the sex.
  for (const JobNameChange& c : GetLoginJobNameChanges(svc, ses.GetSex()))
    ses.SetJobDisplayName(c.job, c.msgId >= 0 ? SessionMsgStr(c.msgId) : c.text);
  if (svc == 6 || svc == 10 || svc == 12) ses.m_isShowName = 0;
  // The name balloons take the option: both the name-first layout and the bold text follow it (only these
  // services draw names by the option).
  if (svc == 0 || svc == 6 || svc == 10 || svc == 12) SetBalloonSwitches(ses.m_isShowName, ses.m_isShowName);
  // The number of servers comes from the packet's length: bytes that do not fill a whole record
  // are ignored, and the count is capped at kMaxServers.
  size_t count = (in.Size() - 47) / ServerInfo::kWireSize;
  if (count > kMaxServers) count = kMaxServers;
  m_data.servers.assign(count, ServerInfo{});
  for (size_t i = 0; i < count; ++i) ReadServerInfo(in, 47 + i * ServerInfo::kWireSize, m_data.servers[i]);
  // The account server has done its part; the ids stored above are what SendCharServerLogin
  // presents to the character server.
  m_connection.Disconnect();
  m_data.wrongPasswordCount = 0;
  r.nextState = kLoginStateServerList;
}

void CLoginProtocol::OnRefused(PacketReader& in, LoginReply& r) {
  uint8_t code = in.U8(2);
  std::string text = in.Text(3, 20);
  if (text.size() > 19) text.resize(19);
  // Code 18 returns before the disconnect, so its box appears while the connection and the login
  // state stay as they are.
  if (code == 18) {
    r.boxes.push_back(Box(Msg(1381)));
    return;
  }
  m_connection.Disconnect();
  const bool korea = m_config.serviceType == 0;
  switch (code) {
    case 1:
      r.boxes.push_back(Box(Msg(267)));
      // The count rises for service type 0 alone, because the first test stops the increment for
      // others. At the third refusal a second box and the quit question follow; an accepted login
      // sets the count back to zero.
      if (korea && ++m_data.wrongPasswordCount >= 3) {
        r.boxes.push_back(Box(Literal(kWrongPasswordQuitText)));
        r.question = LoginQuestion::WrongPasswordQuit;
      }
      break;
    case 16:
      // For other services code 16 shows no box and leads straight back to the login window.
      if (korea) {
        r.boxes.push_back(Box(Literal(kPasswordChangeText)));
        r.question = LoginQuestion::PasswordChange;
      }
      break;
    case 17:
      r.boxes.push_back(Box(MsgArg(1380, text), 2));
      r.question = LoginQuestion::IllegalProgram;
      break;
    default:
      r.boxes.push_back(RefusalBox(code, text, r));
      break;
  }
  BackToLogin(r);
}

// The box of a refusal code that shows one message string.
LoginBox CLoginProtocol::RefusalBox(uint8_t code, const std::string& text, LoginReply& r) {
  static constexpr struct {
    uint8_t code;
    int msg;
    bool withText;  // the message takes the packet's date text
    bool quits;     // the login mode ends after the box
  } kRefusals[] = {{0, 6},           {2, 8},           {4, 266},    {5, 310, false, true},
                   {6, 449, true},   {7, 439},         {8, 681},    {99, 368, false, true},
                   {100, 809, true}, {101, 810, true}, {102, 811},  {103, 859},
                   {104, 860},       {105, 1372},      {106, 1293}, {108, 1393},
                   {109, 1394}};
  for (const auto& row : kRefusals) {
    if (row.code != code) continue;
    // The box is returned, while the wish to end the mode is written straight into the reply.
    if (row.quits) r.quitMode = true;
    return Box(row.withText ? MsgArg(row.msg, text) : Msg(row.msg));
  }
  // Codes 9 to 15 have consecutive messages from 703, so code 12 shows 706; the remaining codes
  // show message 9.
  return Box(Msg(code >= 9 && code <= 15 ? 703 + (code - 9) : 9));
}

void CLoginProtocol::OnCharList(PacketReader& in, size_t headerSize, LoginReply& r) {
  size_t length = in.Size();
  // The length field must agree with the bytes received, since the record count is worked out from
  // it.
  if (length < headerSize || in.U16(2) != length) {
    r.dropped = true;
    return;
  }
  size_t body = length - headerSize;
  size_t count = body / CharacterInfo::kWireSize;
  // In the lists with a payment header a remainder sits before the records;
  // the refresh list has none and its records start right after the length.
  size_t first = headerSize == 24 ? headerSize + body % CharacterInfo::kWireSize : headerSize;
  if (headerSize == 24) ReadPaymentInfo(in, 4, m_data.payment);
  if (count > kMaxChars) count = kMaxChars;
  // The list is replaced as a whole, which ends the life of pointers handed out to its earlier
  // entries.
  m_data.chars.assign(count, CharacterInfo{});
  for (size_t i = 0; i < count; ++i)
    ReadCharacterInfo(in, first + i * CharacterInfo::kWireSize, m_data.chars[i]);
  m_session.m_charCount = static_cast<int32_t>(count);
  r.nextState = kLoginStateCharSelect;
}

void CLoginProtocol::OnZoneAccepted(PacketReader& in, bool withFlag, LoginReply& r) {
  uint32_t serverTime = in.U32(2);
  uint8_t b0 = in.U8(6), b1 = in.U8(7), b2 = in.U8(8);
  uint8_t font = withFlag ? in.U8(11) : 0;
  // Checked before the session is touched, so a short packet changes neither the time nor the
  // start position.
  if (!in.Ok()) {
    r.dropped = true;
    return;
  }
  m_session.SetServerTime(serverTime);
  // Three bytes hold two 10-bit coordinates and a 4-bit value. The bytes 0x19, 0x4c, 0x84 give x =
  // 25 * 4 + 1 = 101, y = 12 * 16 + 8 = 200 and 4.
  m_session.SetStartPos(b0 * 4 + (b1 >> 6), (b1 & 0x3f) * 16 + (b2 >> 4), b2 & 0x0f);
  if (withFlag) m_session.m_balloonFont = font;
  // Stops the loop in ProcessPackets, so that the packets behind this one are left to the game
  // mode.
  r.enterGame = true;
  r.worldName = std::string(m_session.m_curMap) + ".rsw";
  r.boxes.push_back(WaitBox(121));
  m_connection.SetHold(false);
}

void CLoginProtocol::OnNotice(PacketReader& in, LoginReply& r) {
  // Notice codes and their message strings; other codes show message 3.
  static constexpr std::pair<uint8_t, int> kNotices[] = {
      {1, 4},      {2, 5},      {3, 241},    {4, 264},    {5, 305},    {7, 439},   {8, 440},  {9, 529},
      {10, 530},   {11, 575},   {12, 576},   {13, 577},   {14, 578},   {16, 606},  {17, 607}, {18, 678},
      {100, 1123}, {101, 1178}, {102, 1179}, {103, 1309}, {104, 1310}, {105, 1311}};
  uint8_t code = in.U8(2);
  DebugTrace("Sc_Notify_Ban - login");
  if (code == 2) DebugTrace("BAN_ANOTHER_LOGIN - login");
  m_connection.Disconnect();
  // Code 6 asks about the payment page instead of showing a plain notice, so it leaves before the
  // table is used.
  if (code == 6) {
    r.boxes.push_back(Box(Msg(438), 2));
    r.question = LoginQuestion::PaymentPage;
    BackToLogin(r);
    return;
  }
  // Code 107 on service type 0 raises two boxes: this one, then message 3, as the code is not in
  // the table.
  if (code == 107 && m_config.serviceType == 0) r.boxes.push_back(Box(MsgNum(1429, {9})));
  int msg = 3;
  for (const auto& [c, m] : kNotices)
    if (c == code) msg = m;
  LoginBox b = Box(Msg(msg));
  b.replaceOpen = true;
  r.boxes.push_back(b);
  BackToLogin(r);
}

void CLoginProtocol::OnTimeLeft(PacketReader& in, LoginReply& r) {
  uint32_t a = in.U32(2);
  uint32_t b = in.U32(6);
  if (!in.Ok()) {
    r.dropped = true;
    return;
  }
  LoginBox box;
  // Three equal pairs of special values stand for fixed messages and must be tested before the
  // ordinary times, which would otherwise print them as huge numbers.
  if (a == b && a == 0xfffffffeu) {
    box.lines.push_back(Msg(680));
  } else if (a == b && a == 0xfffffffdu) {
    box.lines.push_back(Msg(1052));
  } else if (a == b && a == 0xffffffffu) {
    box.lines.push_back(Msg(725));
  } else if (a != 0 && b != 0) {
    // Both values are in minutes. With a = 1500 and b = 90 the numbers are 1 day, 1 hour, 0
    // minutes, then 1 hour, 30 minutes.
    box.lines.push_back(MsgNum(726, {a / 1440, (a / 60) % 24, a % 60, b / 60, b % 60}));
  } else if (a != 0) {
    // The heading's text takes the minutes left (the billing text fills it the same way); shown without them
    // it would read with an empty number.
    box.lines.push_back(MsgNum(533, {a}));
    box.lines.push_back(MsgNum(677, {a / 1440, (a / 60) % 24, a % 60}));
  } else if (b != 0) {
    box.lines.push_back(Msg(541));
    box.lines.push_back(MsgNum(679, {b / 60, b % 60}));
  } else {
    box.lines.push_back(Literal(""));
  }
  r.extendEntryTime = true;
  r.boxes.push_back(box);
}

void CLoginProtocol::OnSalt(PacketReader& in, LoginReply& r) {
  size_t length = in.Size();
  if (length < 4 || in.U16(2) != length) {
    r.dropped = true;
    return;
  }
  uint8_t digest[16];
  // The salt is what follows the four header bytes. The digest replaces the password in the
  // request, and passwordEncrypt2 puts the password ahead of the salt.
  MakeSaltedDigest(in.Data() + 4, length - 4, m_password, std::strlen(m_password), m_config.passwordEncrypt2,
                   digest);
  int svc = m_config.serviceType;
  // Three packets share the layout up to offset 46; the one for service type 5 adds a byte at 47.
  uint16_t id = svc == 5 ? PACKET_CA_LOGIN3 : svc == 2 ? PACKET_CA_LOGIN4 : PACKET_CA_LOGIN2;
  PacketWriter w(id, GetPacketSize(id));
  w.U32(2, m_config.version);
  w.Text(6, 24, m_account, 24);
  w.Bytes(30, digest, 16);
  w.U8(46, GetClientTypeCode(m_config.serverType, svc));
  if (id == PACKET_CA_LOGIN3)
    w.U8(47, static_cast<uint8_t>(m_config.serviceIndex + (m_config.pcLaunchFlag ? 10 : 0)));
  Send(w.Data(), w.Size());
  w.Wipe();
  SecureZero(digest, sizeof digest);
  // The password was kept from SendLogin up to this point and is not needed once the digest has
  // been sent.
  ClearPassword();
  r.boxes.push_back(WaitBox(122));
}

void CLoginProtocol::OnRenameResult(PacketReader& in, LoginReply& r) {
  uint16_t result = in.U16(2);
  struct Row {
    int msg;
    int command;
  };
  static const Row kRows[] = {{1214, 286}, {1218, 119}, {1219, 119}, {1215, 285}, {1220, 285}};
  // Each result from 0 to 4 pairs a message with a command for the character list: result 1 shows
  // 1218 and passes on 119. Higher results do nothing.
  if (result < 5) {
    r.boxes.push_back(Box(Msg(kRows[result].msg)));
    r.charSelectCommand = kRows[result].command;
  }
}

// Turns the button pressed in a question's box into a new reply, sending a packet where the answer
// calls for one. An answer that a case does not test for leaves the reply empty, except in the
// first two cases, where whatever is not yes counts as no.
LoginReply CLoginProtocol::AnswerQuestion(LoginQuestion question, int answer) {
  constexpr int kOk = 118, kYes = 121;
  LoginReply r;
  switch (question) {
    case LoginQuestion::PcRoomEnded:
      if (answer == kYes) {
        SendPcRoomContinue();
      } else {
        // Declining closes the connection, so the login window is the only way on.
        m_connection.Disconnect();
        BackToLogin(r);
      }
      break;
    case LoginQuestion::RenameConfirm:
      if (answer == kYes) {
        SendRenameConfirm();
      } else {
        r.charSelectCommand = 285;
      }
      break;
    case LoginQuestion::RenameNameTaken:
      if (answer == kOk) r.charSelectCommand = 285;
      break;
    case LoginQuestion::WrongPasswordQuit:
      if (answer == kOk) {
        // The page is named by a setting chosen by account kind, and the program ends with the
        // same reply.
        r.webPage.setting = m_config.accountKind ? "AccountPage1" : "AccountPage0";
        r.quitProgram = true;
      }
      break;
    case LoginQuestion::PasswordChange:
      if (answer == kOk) {
        r.webPage.setting = "PasswordChangePage";
        r.quitProgram = true;
      }
      break;
    case LoginQuestion::IllegalProgram:
      if (answer == kYes) r.quitProgram = true;
      break;
    case LoginQuestion::PaymentPage:
      if (answer == kYes) {
        r.quitProgram = true;
        // The program quits for each service type here; only the page differs. Type 2 opens none,
        // types 1 and 3 name a setting, and the others use a message string.
        switch (m_config.serviceType) {
          case 0:
            r.webPage.msgId = m_config.accountKind ? 1308 : 528;
            break;
          case 1:
            r.webPage.setting = "PaymentPage1";
            break;
          case 3:
            r.webPage.setting = "PaymentPage3";
            break;
          case 2:
            break;
          default:
            r.webPage.msgId = 528;
            break;
        }
      }
      break;
    case LoginQuestion::None:
      break;
  }
  return r;
}
