// Login mode: the mode of type 0, from the first screen until a character enters a map.
#include "net/LoginMode.h"

#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "app/FrameTimer.h"
#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/MsgStr.h"
#include "app/Sound.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "net/LoginProtocol.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Process.h"
#include "platform/Settings.h"
#include "res/BitmapRes.h"
#include "res/Res.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/UIWaitWnd.h"
#include "world/LocalPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

// Drives the login screens as a state machine, one state per window or server request. Each frame
// pumps messages, applies server replies, sends the keep-alive, handles input, checks the timeouts
// and draws. Entering a state clears the windows, then opens new ones or connects and sends a
// request; the reply, applied in a later frame, picks the next state. The chosen character lives
// both in these globals and in the protocol's data, so it is copied across before a request and
// back after the reply that carries it.
ServerAddr g_charServerAddr;
ServerAddr g_zoneServerAddr;
CharacterInfo g_curCharInfo;

namespace {

constexpr int ID_MSGBOX_QUIT = 203;  // the answer that leaves everything as it is

// The services whose login screens show the notice picture behind the windows.
bool ShowsNoticePicture(int serviceType) {
  switch (serviceType) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 8:
    case 9:
    case 10:
    case 11:
    case 14:
      return true;
    default:
      return false;
  }
}

// Used for the first configuration and for every reload, so the service index is taken from the
// session both times.
LoginConfig MakeConfig() {
  LoginConfig c = LoginConfig::FromClientInfo();
  c.serviceIndex = g_session.m_serviceIndex;
  return c;
}

}  // namespace

// Expands a message string by hand, because the numbers come in a vector and cannot be passed on
// as variadic arguments. "%s: %d/%d" with "A" and the numbers 3 and 5 gives "A: 3/5". A negative
// id returns the argument as it is, with no expansion.
std::string FormatLoginText(const LoginText& t) {
  if (t.msgId < 0) return t.arg;
  const char* format = MsgStr(t.msgId);
  std::string out;
  size_t number = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    // Width, precision and length marks are skipped, not applied: %03d with 7 gives "7". The zero
    // test comes first because strchr also finds the terminator.
    const char* q = p + 1;
    while (*q && std::strchr("0123456789.-l", *q)) ++q;
    if (*q == 's') {
      out += t.arg;
    } else if (*q == 'd' || *q == 'u') {
      // A placeholder without a number left prints nothing, but is still counted.
      if (number < t.numbers.size()) out += std::to_string(t.numbers[number]);
      ++number;
    } else if (*q == '%') {
      out += '%';
    } else {
      // An unknown conversion is copied as written. When the string ends inside one, the loop must
      // stop here, or the next step would pass the terminator.
      out.append(p, q + (*q ? 1 : 0));
      if (!*q) break;
    }
    p = q;
  }
  return out;
}

// The upper bounds are inclusive: 1000 still gives string 825 and 1001 gives 826.
const char* GetUserCountBandText(uint16_t count) {
  if (count <= 1000) return MsgStr(825);
  if (count <= 3000) return MsgStr(826);
  if (count <= 6000) return MsgStr(827);
  if (count <= 10000) return MsgStr(828);
  return MsgStr(829);
}

CLoginMode::CLoginMode()
    : m_protocol(std::make_unique<CLoginProtocol>(*CConnection::GetInstance(), MakeConfig())) {
  m_fadeInRequest = 1;
  m_keepAliveTime = plat::TimeMs() + kKeepAliveMs;
  // The login screens use every text without the character-set tag.
  m_savedLanguageFlag = g_languageFlag;
  g_languageFlag = 0;
}

// Restored on destruction rather than in OnExit, so the flag the constructor saved comes back even
// if OnExit never runs.
CLoginMode::~CLoginMode() { g_languageFlag = m_savedLanguageFlag; }

int CLoginMode::Run() { return RunFrameLoop(false); }

void CLoginMode::OnInit(const char*) {
  StopBgm();
  g_mouse.ResetButtons();
  const int32_t defaults[8] = {5, 5, 5, 5, 5, 5, 0, 1};
  // The size is the member's, so the defaults must have at least as many entries as m_makeParams.
  std::memcpy(m_makeParams, defaults, sizeof m_makeParams);
  m_newCharName[0] = 0;
  m_deleteText[0] = 0;
  m_bgName.clear();
  m_loopFlag = 1;
  m_nextFrameTime = plat::TimeMs();
  m_subMode = g_loginStartState;
  m_subModeCount = 0;
  OnChangeState(m_subMode);
  // The start state serves once; unless it is set again, the next login mode opens at the login
  // window.
  g_loginStartState = kLoginWindow;
  g_firstMapAfterLogin = 1;
  g_session.ClearCharacterLists();
  g_mapEntryCount = 0;  // the next character's first map entries bring their own status effects
  g_guildInfo.Reset();
  g_playerGuildId = g_playerEmblemVersion = 0;
  PreloadCommonSprites();
  if (!g_session.m_bgmIsPaused) PlayBgm("bgm\\01.mp3");
  m_protocol->Data().payment = PaymentInfo{};
}

void CLoginMode::ReloadLoginConfig() { m_protocol->Config() = MakeConfig(); }

void CLoginMode::OnExit() {
  StopAllSounds();
  CResMgr::GetInstance().UnloadUnlocked();
  if (g_renderer) g_renderer->ClearSpriteCache();
}

// A nonzero flag forces a frame even when the loop has ended or the program is quitting, and polls
// the connection first. With zero, a frame runs only while neither is the case.
void CLoginMode::OnUpdateEx(int flag) {
  if (flag) {
    CConnection::GetInstance()->PollAndMark();
  } else if (!m_loopFlag || g_quit) {
    return;
  }
  OnUpdate();
}

void CLoginMode::OnUpdate() {
  PumpMessages();
  ProcessPackets();
  // Read after ProcessPackets, since a reply may have changed the state. The signed difference
  // below survives the clock's wrap: now 5 against a due time of 0xFFFFFFF0 gives 21, so the ping
  // is due.
  const int s = m_subMode;
  const uint32_t now = plat::TimeMs();
  if ((s == kLoginCharSelect || s == kLoginCharMake || s == kLoginDeleteRequest || s == kLoginAccountMerge) &&
      static_cast<int32_t>(now - m_keepAliveTime) > 0) {
    DebugTrace("CharServer Ping !");
    m_keepAliveTime = now + kKeepAliveMs;
    m_protocol->SendKeepAlive();
  }
  g_mouse.Update();
  g_windowMgr.ProcessInput();
  if (m_loopFlag) {
    // Takes m_subMode afresh instead of s, because the input just handled may have moved to
    // another state.
    CheckConnectTimeout(m_subMode);
    HideHelpBalloon();
  }
  if (g_needRestore) {
    g_needRestore = 0;
    if (g_3dDevice.IsOpen()) g_3dDevice.RestoreSurfaces();
    g_windowMgr.InvalidateAll();
    // The background picture stays: the warning picture of the first screen too.
    ShowBackground();
  }
  // Full screen and in the background: no frame at all.
  if (!g_isActive && g_3dDevice.m_isFullScreen) {
    // Packets and the keep-alive were already served above; the wait keeps the undrawn loop from
    // spinning.
    WaitForNextFrame();
    return;
  }
  DrawFrame();
  TakeScreenShot();
  WaitForNextFrame();
}

void CLoginMode::DrawFrame() {
  if (g_renderer) g_renderer->ClearEx(true);
  // Runs before the renderer check, so the windows are processed even when nothing can be drawn.
  // Below, the order is back to front, with the fade over the cursor.
  g_windowMgr.OnProcess();
  if (!g_renderer) return;
  if (ShowsNoticePicture(g_serviceType)) {
    g_windowMgr.RenderNotice();
    if (m_subMode == kLoginWarning) g_windowMgr.RenderWallpaper();
  } else {
    g_windowMgr.RenderWallpaper();
  }
  g_windowMgr.Render();
  DrawCursor();
  DrawFade();
  // A scene that could not be drawn is not shown.
  if (g_renderer->DrawScene()) g_renderer->Flip(false);
}

// Advances the due time by whole ticks, so short delays even out. With a tick of 16 and a due time
// moved to 1016, a frame done at 1005 sleeps 11 ms; one done at 1050 sets the due time to 1050 and
// does not sleep, so lost frames are not caught up.
void CLoginMode::WaitForNextFrame() {
  const uint32_t tick = GetTickLength();
  m_nextFrameTime += tick;
  const uint32_t after = plat::TimeMs();
  if (static_cast<int32_t>(m_nextFrameTime - after) < 0) m_nextFrameTime = after;
  uint32_t wait = m_nextFrameTime - after;
  if (wait > tick) wait = tick;
  if (wait) plat::SleepMs(wait);
}

void CLoginMode::ShowWallpaper() {
  m_bgName.clear();
  ShowBackground();
}

// Passes null when no name is set or the resource is not a bitmap.
void CLoginMode::ShowBackground() {
  const CBitmapRes* picture = nullptr;
  if (!m_bgName.empty())
    picture = dynamic_cast<const CBitmapRes*>(CResMgr::GetInstance().Get(GetUIImagePath(m_bgName.c_str())));
  g_windowMgr.SetWallpaper(picture);
}

namespace {

// The open wait box, else a new one: the manager makes a new window of its id at every request.
UIWaitWnd* WaitWindow(bool make) {
  for (UIWindow* w : g_windowMgr.GetWindows())
    if (auto* wait = dynamic_cast<UIWaitWnd*>(w); wait && g_windowMgr.IsInList(w)) return wait;
  // With make off, a caller that only adjusts an open box gets null instead of a new window.
  return make ? dynamic_cast<UIWaitWnd*>(g_windowMgr.MakeWindow(6)) : nullptr;
}

}  // namespace

void CLoginMode::ShowWaitBox(int msgId) {
  if (UIWaitWnd* wait = WaitWindow(true)) wait->SetText(MsgStr(msgId));
}

// True may mean the connection is still under way; CheckConnectTimeout catches one that never
// completes. On false the caller must send nothing, as the failure has been handled and the login
// window may have been requested.
bool CLoginMode::ConnectOrFail(const ServerAddr& addr) {
  if (CConnection::GetInstance()->Connect(addr)) return true;
  FailConnect();
  return false;
}

// The quit answer leaves the current state in place with the socket closed; any other answer
// returns to the login window.
void CLoginMode::FailConnect() {
  CConnection::GetInstance()->Disconnect();
  if (g_windowMgr.ErrorMsg(MsgStr(1), 1) == ID_MSGBOX_QUIT) return;
  m_protocol->ClearAidPending();
  GoTo(kLoginWindow);
}

// The entry time set here is what CheckConnectTimeout measures from, so each state starts with a
// full waiting period.
void CLoginMode::OnChangeState(int s) {
  m_entryTime = plat::TimeMs();
  m_waitCancelMoved = false;
  g_windowMgr.RemoveAllWindows();
  g_session.m_isBattleMode = 0;
  switch (s) {
    case kLoginWarning:
      m_bgName = plat::Cp949("유저인터페이스\\login_interface\\warning.bmp");
      ShowBackground();
      if (UIWindow* w = g_windowMgr.MakeWindow(20))
        w->SendMsg(nullptr, UM_SET_MODEMSG, MM_LOGIN_CANCEL, 0, 0, 0);
      break;
    case kLoginTerms:
      ShowBackground();
      // Cleared only after the picture is set: the terms still stand over the warning picture if
      // that screen came before.
      m_bgName.clear();
      ShowTerms();
      break;
    case kLoginServiceList:
      if (!LoadServiceList()) {
        SendMsg(MM_LOGIN_SHOW_LOGIN, 0, 0, 0);
        break;
      }
      ShowWallpaper();
      FillSelectList(g_windowMgr.MakeWindow(2), MM_LOGIN_SELECT_SERVICE, "NUMACCOUNT", m_services);
      break;
    case kLoginWindow:
      ShowWallpaper();
      if (UIWindow* w = g_windowMgr.MakeWindow(3); w && !IsHideAccountList())
        w->SendMsg(nullptr, UM_MOVE_CANCEL_BUTTON, 0, 0, 0, 0);
      ShowPatchNotice();
      break;
    case kLoginAccountServer: {
      ShowWallpaper();
      ServerAddr account;
      std::snprintf(account.ip, sizeof account.ip, "%s", GetServerAddress().c_str());
      account.port = static_cast<uint32_t>(std::strtoul(GetServerPort().c_str(), nullptr, 10));
      if (!ConnectOrFail(account)) break;
      // The socket may not be connected yet; the packet then waits in the send queue until a later
      // flush can write it.
      m_protocol->SendLogin();
      ShowWaitBox(122);
      break;
    }
    case kLoginCharServer:
      ShowWallpaper();
      // Drops any held packets first, because Connect on its own would flush them to the old
      // server.
      CConnection::GetInstance()->Disconnect();
      if (!ConnectOrFail(g_charServerAddr)) break;
      m_protocol->SendCharServerLogin();
      ShowWaitBox(122);
      break;
    case kLoginServerList:
      ShowWallpaper();
      ShowServerList();
      break;
    case kLoginCharSelect:
      ResetCharacterState(true);
      g_firstMapAfterLogin = 1;  // the chosen character's first map greets it
      ShowWallpaper();
      g_windowMgr.MakeWindow(5);
      break;
    case kLoginCharMake:
      ShowWallpaper();
      g_windowMgr.MakeWindow(4);
      break;
    case kLoginSelectRequest:
      ShowWallpaper();
      // Selecting and deleting need only the slot, so the rest of the protocol's record stays;
      // making a character copies the whole record.
      m_protocol->Data().g_curCharInfo.slot = g_curCharInfo.slot;
      m_protocol->SendSelectChar();
      ShowWaitBox(122);
      break;
    case kLoginMakeRequest:
      ShowWallpaper();
      m_protocol->Data().g_curCharInfo = g_curCharInfo;
      m_protocol->SendMakeChar();
      ShowWaitBox(123);
      break;
    case kLoginDeleteRequest:
      ShowWallpaper();
      m_protocol->Data().g_curCharInfo.slot = g_curCharInfo.slot;
      // The wait box opens only when SendDeleteChar returns true; otherwise the state has no
      // window of its own.
      if (m_protocol->SendDeleteChar(m_deleteText)) ShowWaitBox(124);
      break;
    case kLoginZoneServer:
      g_session.m_dungeonWndState = 0;
      ShowWallpaper();
      g_zoneServerAddr = m_protocol->Data().g_zoneServerAddr;
      if (!ConnectOrFail(g_zoneServerAddr)) break;
      DebugTrace("PACKET_CZ_ENTER");
      m_protocol->SendZoneEnter(plat::TimeMs());
      ShowWaitBox(122);
      break;
    case kLoginSubServiceList:
      if (!LoadSubServiceList(m_serviceIndex)) {
        SendMsg(MM_LOGIN_SHOW_LOGIN, 0, 0, 0);
        break;
      }
      FillSelectList(g_windowMgr.MakeWindow(2), MM_LOGIN_SELECT_SUB_SERVICE, "NUMACCOUNT", m_subServices);
      break;
    case kLoginAccountMerge:
      ResetCharacterState(false);
      ShowWallpaper();
      g_windowMgr.MakeWindow(134);
      break;
    default:
      break;
  }
}

void CLoginMode::ShowTerms() {
  UIWindow* w = g_windowMgr.MakeWindow(16);
  if (!w) return;
  w->Resize(400, 300);
  w->Move(g_windowMgr.CenterX(120), g_windowMgr.CenterY(90));
  // Message arguments are integers, so strings travel as pointers cast to intptr_t. The button
  // names are literals and stay valid however long the window keeps them.
  w->SendMsg(nullptr, UM_SAY_ADD_BUTTON, ID_CLOSE, reinterpret_cast<intptr_t>("btn_disagree"), 0, 0);
  w->SendMsg(nullptr, UM_SAY_ADD_BUTTON, 152, reinterpret_cast<intptr_t>("btn_agree"), 0, 0);
  w->SendMsg(nullptr, UM_SAY_ADD_TEXT, reinterpret_cast<intptr_t>(GetLicenceText()), 0,
             g_serviceType == 6 ? 53 : 58, 0);
  w->SendMsg(nullptr, UM_SET_MODEMSG, MM_LOGIN_CANCEL, 0, 0, 0);
}

namespace {
// Whether the patch notice has opened in this run.
bool g_patchNoticeShown = false;
}  // namespace

void CLoginMode::ShowPatchNotice() {
  // Once a run, over the first login window, when the service ships a notice.
  if (g_patchNoticeShown || !std::ifstream("notice_patch.txt")) return;
  // Set only once the file is found, so a run without it looks again at each login window.
  g_patchNoticeShown = true;
  g_windowMgr.MakeWindow(93);
}

void CLoginMode::ForgetPatchNoticeShown() { g_patchNoticeShown = false; }

// The account merge state passes false, which keeps the cart, quest and appearance values of the
// session.
void CLoginMode::ResetCharacterState(bool sessionValues) {
  g_screenEffectCount = 0;
  g_mapEntryCount = 0;
  g_session.m_petJob = -1;
  g_session.SetEquippedArrowIndex(0);
  if (!sessionValues) return;
  g_session.m_cartCount = 0;
  g_session.m_cartWeight = 0;
  g_session.m_monsterAppearance = 0;
  g_session.m_quests.clear();
}

void CLoginMode::CheckConnectTimeout(int s) {
  const uint32_t elapsed = plat::TimeMs() - m_entryTime;
  // A reply can set the entry time 90000 ms ahead; the difference is then negative as a signed
  // value, and the limit starts counting only once that moment has passed.
  if (static_cast<int32_t>(elapsed) < 0) return;  // a billing notice moved the entry time ahead
  if (s == kLoginCharServer || s == kLoginZoneServer) {
    if (elapsed <= kConnectTimeoutMs) return;
    // Restarted before the box, since the player's answer may keep this state and the timeout
    // would otherwise fire again in the next frame.
    m_entryTime = plat::TimeMs();
    FailConnect();
  } else if (s == kLoginAccountServer) {
    // Service 5 waits 120 seconds instead; passing the usual limit only moves the box's cancel
    // button, once per state entry.
    const bool slow = g_serviceType == 5;
    if (slow && elapsed > kConnectTimeoutMs && !m_waitCancelMoved) {
      m_waitCancelMoved = true;
      if (UIWindow* wait = WaitWindow(false)) {
        wait->SendMsg(nullptr, UM_MOVE_CANCEL_BUTTON, 0, 0, 0, 0);
        wait->Invalidate();
      }
    }
    if (elapsed > (slow ? 120000u : kConnectTimeoutMs)) {
      m_entryTime = plat::TimeMs();
      SendMsg(MM_LOGIN_CANCEL_WAIT, 0, 0, 0);
    }
  }
}

void CLoginMode::ProcessPackets() {
  for (const LoginReply& r : m_protocol->ProcessPackets()) ApplyReply(r);
}

void CLoginMode::ApplyReply(const LoginReply& r) {
  if (r.connectionLost) {
    SendMsg(MM_DISCONNECTED, 0, 0, 0);
    return;
  }
  if (r.dropped || r.unknown) return;
  if (r.id == 0x006d) g_curCharInfo = m_protocol->Data().g_curCharInfo;
  if (r.extendEntryTime) m_entryTime = plat::TimeMs() + 90000;
  if (r.enterGame) {
    // The game mode takes the connection as it is; the session knows the character from here on. The boxes
    // of causes a server or the data may repeat are counted from here to the next entry, whatever maps the
    // server moves the player to meanwhile.
    StartErrorMsgSession();
    g_windowMgr.LoadShortcutItems();
    g_session.LoadSkillUseLevels();
    g_modeMgr.ChangeMode(1, r.worldName.c_str());
  }
  // Entering a state removes all windows, so the reply's boxes are opened after this step.
  if (r.nextState >= 0) GoTo(r.nextState);
  // Keeps the answer of the last ordinary box; wait boxes and once-only boxes leave it alone. If
  // it is still 0 at the end, the reply's question is not answered.
  int answer = 0;
  for (const LoginBox& box : r.boxes) {
    std::string text;
    for (const LoginText& line : box.lines) {
      if (!text.empty()) text += '\n';
      text += FormatLoginText(line);
    }
    if (box.waitBox) {
      if (UIWaitWnd* wait = WaitWindow(true)) wait->SetText(text.c_str());
    } else if (box.errorMsg) {
      // The server may send it again and again: the box once in the run, as in the game.
      ErrorMsgOnce(text.c_str());
    } else {
      answer = g_windowMgr.ErrorMsg(text.c_str(), box.type, 1, box.replaceOpen ? 1 : 0);
    }
  }
  if (r.charSelectCommand)
    if (UIWindow* select = g_windowMgr.FindWindow(5))
      select->SendMsg(nullptr, UM_COMMAND, r.charSelectCommand, 0, 0, 0);
  // A named setting that is missing or empty opens nothing; the message string's address serves
  // only replies that name no setting.
  if (!r.webPage.setting.empty()) {
    std::string page;
    if (plat::Settings().QueryString(std::string(GetProductKey()) + "\\Login", r.webPage.setting, page,
                                     1024) &&
        !page.empty())
      plat::OpenUrl(page);
  } else if (r.webPage.msgId >= 0) {
    plat::OpenUrl(MsgStr(r.webPage.msgId));
  }
  if (r.quitMode) SendMsg(MM_QUIT, 0, 0, 0);
  if (r.quitProgram) g_modeMgr.Quit();
  if (r.question != LoginQuestion::None && answer != 0)
    ApplyReply(m_protocol->AnswerQuestion(r.question, answer));
}
