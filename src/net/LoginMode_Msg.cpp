// Login mode messages: what the login windows ask of the mode, the service and server lists, the billing
// text.
#include "app/ClientInfo.h"
#include "app/Language.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "app/XMLDocument.h"
#include "net/LoginMode.h"
#include "net/LoginProtocol.h"
#include "platform/CharStep.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/UISelectServerWnd.h"

#include <cstdio>
#include <cstring>

namespace {

// Answers the messages the login windows send to the login mode. SendMsg stores a value, hands out
// a pointer to a record the mode or its protocol holds, or picks the next sub-state with GoTo; it
// sends no request itself. Choosing a service applies its connection and reloads the login
// configuration, choosing a server fills the character server's address, and choosing a character
// copies its record into the session. The other functions load the service rows from the client
// configuration and build the rows and texts those windows show.
void CopyField(char* field, size_t size, intptr_t text) {
  const char* s = reinterpret_cast<const char*>(text);
  // A null text empties the field; a text that is too long is cut to size - 1 characters and stays
  // terminated.
  std::snprintf(field, size, "%s", s ? s : "");
}

std::string ChildText(XMLElement* e, const char* name) {
  // A missing child gives an empty string, so a connection without a balloon still makes a row.
  XMLElement* c = e->FindChild(name);
  return c ? c->GetText() : std::string();
}

ServiceEntry ReadEntry(XMLElement* e) {
  return ServiceEntry{ChildText(e, "display"), ChildText(e, "balloon")};
}

}  // namespace

intptr_t CLoginMode::SendMsg(int message, intptr_t v1, intptr_t v2, intptr_t v3) {
  CConnection& conn = *CConnection::GetInstance();
  switch (message) {
    case MM_LOGIN_COMMAND:
      // Here v1 carries the command proper; one that is not listed does nothing and still returns
      // 0.
      switch (v1) {
        case MM_LOGIN_OPEN_MAKE_CHAR:
          GoTo(kLoginCharMake);
          break;
        case MM_LOGIN_REQ_SELECT_CHAR:
          GoTo(kLoginSelectRequest);
          break;
        case MM_LOGIN_OPEN_CHAR_SELECT:
          GoTo(kLoginCharSelect);
          break;
        case MM_LOGIN_BACK:
          // Going back from the character list closes the character server's connection, because
          // the server list leads to a new one. In another sub-state the command has no effect.
          if (m_subMode == kLoginCharSelect) {
            g_windowMgr.RemoveAllWindows();
            conn.Disconnect();
            GoTo(kLoginServerList);
          }
          break;
        case MM_LOGIN_REQ_DELETE_CHAR:
          GoTo(kLoginDeleteRequest);
          break;
        default:
          break;
      }
      return 0;
    case MM_DISCONNECTED:
      conn.Disconnect();
      // A box result of 203 ends the handling here: the connection is closed but the sub-state
      // stays. With another result the wait for raw account bytes is cancelled, then the login
      // window follows.
      if (g_windowMgr.ErrorMsg(MsgStr(2), 0) == 203) return 0;
      m_protocol->ClearAidPending();
      GoTo(kLoginWindow);
      return 0;
    case MM_GET_CHAR_BY_SLOT:
      // The pointer leads into the protocol's character list, so it must not be kept past a reply
      // that changes that list. Null means that no character has the slot.
      return reinterpret_cast<intptr_t>(CharBySlot(static_cast<int>(v1)));
    case MM_LOGIN_SHOW_LOGIN:
      m_protocol->ClearAidPending();
      GoTo(kLoginWindow);
      return 0;
    case MM_GET_LAST_CHAR: {
      const auto& chars = m_protocol->Data().chars;
      // OnCharMade appends to the list, so after a creation the last entry is the new character as
      // long as the list had room.
      return chars.empty() ? 0 : reinterpret_cast<intptr_t>(&chars.back());
    }
    case MM_LOGIN_REQ_LOGIN:
      GoTo(kLoginAccountServer);
      return 0;
    case MM_LOGIN_SELECT_SERVER:
      SelectServer(static_cast<int>(v1));
      return 0;
    case MM_LOGIN_REQ_MAKE_CHAR:
      GoTo(kLoginMakeRequest);
      return 0;
    case MM_LOGIN_BACK:
      // As a message of its own this code leads from the server list to the login window, one step
      // further back than the command of the same name above.
      if (m_subMode == kLoginServerList) {
        conn.Disconnect();
        m_protocol->ClearAidPending();
        GoTo(kLoginWindow);
      }
      return 0;
    case MM_LOGIN_SET_PASSWORD:
      m_protocol->SetPassword(reinterpret_cast<const char*>(v1));
      return 0;
    case MM_LOGIN_SET_ACCOUNT:
      m_protocol->SetAccount(reinterpret_cast<const char*>(v1));
      return 0;
    case MM_LOGIN_SELECT_CHAR:
      SelectCharacter();
      return 0;
    case MM_LOGIN_CANCEL_CHAR_SELECT:
      conn.Disconnect();
      m_protocol->ClearAidPending();
      GoTo(kLoginWindow);
      return 0;
    case MM_LOGIN_SET_DELETE_TEXT:
      g_windowMgr.InvalidateAll();
      CopyField(m_deleteText, sizeof m_deleteText, v1);
      return 0;
    case MM_LOGIN_GET_DELETE_TEXT:
      return reinterpret_cast<intptr_t>(m_deleteText);
    case MM_LOGIN_GET_NEW_CHAR_NAME:
      return reinterpret_cast<intptr_t>(m_newCharName);
    case MM_LOGIN_SET_NEW_CHAR_NAME:
      CopyField(m_newCharName, sizeof m_newCharName, v1);
      return 0;
    case MM_LOGIN_GET_MAKE_PARAMS:
      return reinterpret_cast<intptr_t>(m_makeParams);
    case MM_LOGIN_SET_MAKE_PARAMS:
      // The caller must pass eight int32_t values, 32 bytes in all; null leaves the parameters
      // unchanged.
      if (v1) std::memcpy(m_makeParams, reinterpret_cast<const int32_t*>(v1), sizeof m_makeParams);
      return 0;
    case MM_LOGIN_CANCEL:
      if (v2 == ID_CLOSE) {
        CMode::SendMsg(MM_QUIT, 0, 0, 0);
      } else {
        GoTo(kLoginServiceList);
      }
      return 0;
    case MM_LOGIN_SELECT_SERVICE:
      SelectService(static_cast<int>(v1));
      return 0;
    case MM_LOGIN_GET_BILLING_TEXT:
      // The caller's buffer must hold 256 bytes; a longer text is cut to 255 characters.
      if (v1) std::snprintf(reinterpret_cast<char*>(v1), 256, "%s", GetBillingText().c_str());
      return 0;
    case MM_LOGIN_CANCEL_WAIT:
      FailConnect();
      return 0;
    case MM_LOGIN_SELECT_SUB_SERVICE:
      m_subServiceIndex = static_cast<int>(v1);
      // Emptying the rows makes the next LoadSubServiceList read them again, for whichever service
      // is chosen then.
      m_subServices.clear();
      // Needs the m_serviceIndex that SelectService stored, and must run before the reload, which
      // has to see the chosen connection.
      ApplySubconnection(m_serviceIndex, m_subServiceIndex);
      ReloadLoginConfig();
      GoTo(kLoginWindow);
      return 0;
    default:
      return CMode::SendMsg(message, v1, v2, v3);
  }
}

const CharacterInfo* CLoginMode::CharBySlot(int slot) const {
  // The search goes by the slot byte, not by list position: with characters in slots 0 and 2, slot
  // 2 finds the second entry and slot 1 finds nothing.
  for (const CharacterInfo& c : m_protocol->Data().chars)
    if (c.slot == slot) return &c;
  return nullptr;
}

void CLoginMode::SelectServer(int index) {
  const auto& servers = m_protocol->Data().servers;
  if (index < 0 || index >= static_cast<int>(servers.size())) return;
  const ServerInfo& s = servers[static_cast<size_t>(index)];
  // A server in state 3 cannot be entered: after the message the list is set up again and no
  // address is stored.
  if (s.state == 3) {
    g_windowMgr.ErrorMsg(MsgStr(764), 0);
    GoTo(kLoginServerList);
    return;
  }
  g_session.m_serverName = s.name;
  g_session.m_serverNameForKeys = s.name;
  g_charServerAddr = ServerAddr{};
  // The lowest byte of the address is printed first: 0x04030201 gives the parts 1, 2, 3, 4 in that
  // order.
  std::snprintf(g_charServerAddr.ip, sizeof g_charServerAddr.ip, "%u.%u.%u.%u", s.ip & 0xff,
                (s.ip >> 8) & 0xff, (s.ip >> 16) & 0xff, s.ip >> 24);
  g_charServerAddr.port = s.port;
  GoTo(kLoginCharServer);
}

void CLoginMode::SelectService(int index) {
  m_serviceIndex = index;
  g_session.m_serviceIndex = index;
  ApplyConnection(index);
  if (g_serviceType == 19) {
    // Row 1 is the Arabic service, every other row the English one.
    const bool arabic = index == 1;
    g_windowMgr.m_rightToLeft = arabic ? 1 : 0;
    if (g_language) g_language->SetLanguageFolder(arabic ? "uae\\" : "english\\", arabic ? 1 : 9);
    g_session.ReloadLocalizedTables();
  }
  ReloadLoginConfig();
  // Service type 5 has a second list to choose from; its handler in SendMsg then applies the
  // subconnection and reloads the configuration once more.
  GoTo(g_serviceType == 5 ? kLoginSubServiceList : kLoginWindow);
}

void CLoginMode::SelectCharacter() {
  const CharacterInfo* c = CharBySlot(g_curCharInfo.slot);
  if (!c) return;
  CSession& s = g_session;
  // The shortcut bar and the skill-use levels are kept per slot: the slot must be known before they load.
  s.m_charSlot = c->slot;
  s.m_job = c->job;
  s.OnJobChanged();
  s.m_charId = c->charId;
  s.m_speed = c->walkSpeed;
  s.m_baseLevel = c->baseLevel;
  s.m_skillPoints = c->skillPoints;
  s.m_statusPoints = c->statusPoints;
  for (int i = 0; i < 6; ++i) s.m_stats[i] = c->stats[i];
  s.m_baseExp = CSession::HoldAmount(c->baseExp);
  s.m_money = CSession::HoldAmount(c->money);
  s.m_jobExp = CSession::HoldAmount(c->jobExp);
  s.m_jobLevel = static_cast<int32_t>(c->jobLevel);
  s.m_mannerValue = c->mannerValue;
  s.m_hp = c->hp, s.m_maxHp = c->maxHp, s.m_sp = c->sp, s.m_maxSp = c->maxSp;
  s.m_hairStyle = c->hairStyle, s.m_weapon = c->weapon, s.m_shield = c->shield;
  // The record's numbering is not top to bottom: headgear1 is the lower piece, headgear2 the top
  // and headgear3 the middle.
  s.m_headBottom = c->headgear1, s.m_headTop = c->headgear2, s.m_headMid = c->headgear3;
  s.m_hairPalette = c->hairColor, s.m_bodyPalette = c->bodyColor;
  s.m_bodyState = static_cast<int32_t>(c->bodyState);
  s.m_healthState = static_cast<int32_t>(c->healthState);
  s.m_effectState = c->effectState;
  // Comes last so that the windows redraw from a session that is already filled.
  s.RefreshAllWindows();
}

void CLoginMode::ShowServerList() {
  auto* w = dynamic_cast<UISelectServerWnd*>(g_windowMgr.MakeWindow(2));
  if (!w) return;
  w->SendMsg(nullptr, UM_SELECTLIST_SETUP, MM_LOGIN_SELECT_SERVER, reinterpret_cast<intptr_t>("NUMSERVER"), 0,
             0);
  // Rows keep the order of the servers vector, because SelectServer uses its index on that same
  // vector.
  for (const ServerInfo& s : m_protocol->Data().servers)
    w->AddRow(GetServerLineText(s, g_serviceType).c_str(), "");
  w->SendMsg(nullptr, UM_LIST_SETCURSEL, 0, 0, 0, 0);
}

namespace {

// Servers that carry the name of a partner server beside their own.
struct ServerAlias {
  const char* name;
  const char* partner;
};
constexpr ServerAlias kServerAliases[] = {
    {"Amber", "Topaz"},
    {"Cobalt", "Indigo"},
    {"Marble", "Granite"},
    {"Willow", "Cedar"},
};

}  // namespace

std::string GetServerLineText(const ServerInfo& s, int serviceType) {
  std::string line;
  if (s.isNew == 1) line += MsgStr(482);
  const char* partner = nullptr;
  for (const ServerAlias& alias : kServerAliases)
    if (std::strcmp(s.name, alias.name) == 0) partner = alias.partner;
  line += s.name;
  if (partner) line = line + " - " + partner;
  static const int kQuiet[] = {3, 8, 9, 12, 15, 19};
  bool suffix = true;
  for (int t : kQuiet) suffix = suffix && serviceType != t;
  static const int kStateMsgs[] = {483, 484, 609, 762, 763};
  // The state is the index into the five messages, so state 2 takes message 609; a state of 5 or
  // more gets no suffix, and neither do the service types listed above.
  if (suffix && s.state < 5) {
    LoginText t;
    t.msgId = kStateMsgs[s.state];
    t.numbers = {s.userCount};
    line += FormatLoginText(t);
  }
  constexpr size_t kMaxLine = 60;
  // The cut may fall below 60 bytes, so that a multi-byte character is not split at the end.
  if (line.size() > kMaxLine)
    line.resize(plat::CutAtCharBoundary(g_codePage, line.data(), line.size(), kMaxLine));
  return line;
}

void CLoginMode::FillSelectList(UIWindow* window, int message, const char* valueName,
                                const std::vector<ServiceEntry>& rows) {
  auto* w = dynamic_cast<UISelectServerWnd*>(window);
  if (!w) return;
  w->SendMsg(nullptr, UM_SELECTLIST_SETUP, message, reinterpret_cast<intptr_t>(valueName), 0, 0);
  for (const ServiceEntry& e : rows) w->AddRow(e.display.c_str(), e.balloon.c_str());
  w->SendMsg(nullptr, UM_LIST_SETCURSEL, 0, 0, 0, 0);
  w->SendMsg(nullptr, UM_MOVE_EXIT_BUTTON, 0, 0, 0, 0);
}

bool CLoginMode::LoadServiceList() {
  // The file's connections are read once; later calls reuse the rows.
  if (m_services.empty()) {
    XMLElement* root = GetClientInfoNode();
    XMLElement* c = root ? root->FindChild("connection") : nullptr;
    if (!c) return false;
    for (; c; c = c->FindNext("connection")) m_services.push_back(ReadEntry(c));
  }
  // False also when the account list is hidden, even though the rows are loaded by then.
  return !IsHideAccountList();
}

bool CLoginMode::LoadSubServiceList(int index) {
  if (m_subServices.empty()) {
    XMLElement* root = GetClientInfoNode();
    XMLElement* c = root ? root->FindChild("connection") : nullptr;
    // Walks to the connection with the given index, so index 2 takes the third one.
    for (int i = 0; c && i < index; ++i) c = c->FindNext("connection");
    if (!c) return !IsHideAccountList();
    XMLElement* sub = c->FindChild("subconnection");
    // A service without subconnections is offered as its own single row.
    if (!sub) m_subServices.push_back(ReadEntry(c));
    for (; sub; sub = sub->FindNext("subconnection")) m_subServices.push_back(ReadEntry(sub));
  }
  return !IsHideAccountList();
}

std::string CLoginMode::GetBillingText() const {
  const PaymentInfo& p = m_protocol->Data().payment;
  const uint32_t t1 = p.time1, t2 = p.time2;
  LoginText t;
  // The kind picks the message and which times fill it. Times are split into hours, minutes and
  // seconds: a time1 of 3725 gives 1, 2 and 5.
  switch (p.kind) {
    case 100:
      t.msgId = 533, t.numbers = {t1 / 60};
      break;
    case 200:
      t.msgId = 534, t.numbers = {t1 / 3600, t1 / 60 % 60, t1 % 60};
      break;
    case 300:
      t.msgId = 535;
      break;
    case 400: {
      const uint32_t d = t2 - t1;
      t.msgId = 536, t.numbers = {d / 3600, d / 60 % 60, d % 60};
      break;
    }
    case 500:
      // Kind 500 shows the time in time1 while there is one, otherwise the plain number in time2.
      if (t1 != 0) {
        t.msgId = 537, t.numbers = {t1 / 3600, t1 / 60 % 60, t1 % 60};
      } else {
        t.msgId = 538, t.numbers = {t2};
      }
      break;
    case 600:
      t.msgId = 539;
      break;
    case 700:
      t.msgId = 540;
      break;
    case 800:
      t.msgId = 541;
      break;
    default:
      t.msgId = 100;
      break;
  }
  return FormatLoginText(t);
}
