// The login window: account and password edits, the remembered account name, Connect, Exit and the sign-up
// page.
#include "ui/windows/UILoginWnd.h"

#include "app/ClientInfo.h"
#include "app/LoginMessages.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "app/OpeningMovie.h"
#include "app/Sound.h"
#include "platform/CodePage.h"
#include "platform/Process.h"
#include "platform/Settings.h"
#include "res/File.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"

#include <cstring>
#include <string>

namespace {

// The command ids that the buttons and the check box send back as v1 of UM_COMMAND; SendMsg
// switches on them.
constexpr int kConnect = 120, kExit = 155, kSave = 147, kRequest = 201, kIntro = 219;
// Longest account or password in bytes, without the terminating zero; buffers that hold a field
// therefore take kMaxField + 1.
constexpr int kMaxField = 24;
// The back colour of the account and password fields.
constexpr int kFieldRed = 58, kFieldGreen = 70, kFieldBlue = 96;

// Pointers also travel through v1 as integers. Without a current mode nothing is sent and the
// result is 0.
intptr_t ToMode(int message, intptr_t v1 = 0, intptr_t v2 = 0) {
  CMode* mode = g_modeMgr.GetCurMode();
  return mode ? mode->SendMsg(message, v1, v2, 0) : 0;
}

// Returns a plain pointer for the window's fields. After AddChild the window tree owns the edit,
// so callers must not delete it.
UIEditCtrl* MakeEdit(UIWindow* parent, int x, int y) {
  auto* e = new UIEditCtrl();
  e->m_maxLength = kMaxField;
  e->Create(100, 16);
  e->Move(x, y);
  e->SetForeColor(242, 242, 242);
  // The light text cannot be read on the edit's white default: the fields are dark.
  e->SetBackColor(kFieldRed, kFieldGreen, kFieldBlue);
  parent->AddChild(e);
  return e;
}

bool HasSignUp(int service) {
  return service == 0 || service == 3 || service == 10 || service == 11 || service == 13 || service == 14;
}

void ButtonSound() { PlayWave(plat::Cp949("버튼소리.wav"), 0, 0, 0, 250, 40, 1.0f); }

// Quitting does not depend on the page: with an empty address the program still quits and just no
// browser is opened.
void OpenRegistrationPage() {
  g_modeMgr.Quit();
  if (!GetRegistrationPage().empty()) plat::OpenUrl(GetRegistrationPage());
}

}  // namespace

void UILoginWnd::OnCreate(int, int) {
  const std::string folder = plat::Cp949("유저인터페이스\\login_interface\\");
  AddBitmapButton(this, folder + "btn_connect", 189, 96, kConnect);
  AddBitmapButton(this, folder + "btn_exit", 234, 96, kExit);
  // Out of the window until the mode moves it in over Exit.
  m_cancel = AddBitmapButton(this, plat::Cp949("유저인터페이스\\btn_cancel"), 434, 96, ID_CANCEL);
  if (HasSignUp(g_serviceType)) {
    UIBitmapButton* request = AddBitmapButton(this, folder + "btn_request", 4, 96, kRequest);
    request->SetToolTip(MsgStr(314));
    // The intro button needs both a service with sign-up and the movie file one folder above the
    // working directory.
    if (FileExists("..\\openning.bik")) AddBitmapButton(this, folder + "btn_intro", 137, 96, kIntro);
  }
  SetDefaultCommands(kConnect, 0);
  m_password = MakeEdit(this, 92, 62);
  m_password->m_passwordChar = '*';
  m_account = MakeEdit(this, 92, 30);
  // Both edits must exist by now, because LoadOptions writes to them without a null check. It also
  // sets m_save, which the check box below shows.
  LoadOptions();
  m_password->SetText("");
  auto* box = new UICheckBox();
  box->SetBitmaps((folder + "chk_saveon.bmp").c_str(), (folder + "chk_saveoff.bmp").c_str());
  box->Move(232, 33);
  box->SetId(kSave);
  box->SetCheck(m_save);
  AddChild(box);
  // With a remembered account name only the password is left to type, so the focus starts there.
  g_windowMgr.SetFocus(m_account->GetTextLen() == 0 ? m_account : m_password);
}

void UILoginWnd::LoadOptions() {
  const std::string key = GetProductKey();
  if (!plat::Settings().KeyExists(key)) {
    m_account->SetText("");
    m_password->SetText("");
    return;
  }
  uint32_t check = 0;
  // Only a stored value of exactly 1 turns remembering on; a missing value or, say, 2 counts as
  // off.
  m_save = plat::Settings().QueryDword(key, "CHECKSAVE", check) && check == 1;
  if (!m_save) return;
  std::string id;
  plat::Settings().QueryString(key, "ID", id, kMaxField + 1);
  // The setting can be longer than the edit allows, so the name is cut to 24 bytes.
  if (id.size() > kMaxField) id.resize(kMaxField);
  m_account->SetText(id.c_str());
  m_password->SetText("");
}

void UILoginWnd::SaveOptions() {
  // StoreInfo can lead here before OnCreate has made the edits.
  if (!m_account) return;
  const std::string key = GetProductKey();
  char id[kMaxField + 1] = {};
  // At most 24 bytes are copied into the zeroed 25, so the last one always ends the string. With
  // remembering off the buffer stays empty and overwrites any name stored earlier.
  if (m_save) std::strncpy(id, m_account->GetText(), kMaxField);
  plat::Settings().SetValue(key, "ID", plat::ValueType::String, id, sizeof id);
  plat::Settings().SetDword(key, "CHECKSAVE", m_save ? 1 : 0);
  plat::Settings().SetDword(key, "BITWISE", 1);
}

void UILoginWnd::Connect() {
  ButtonSound();
  // Lengths are in bytes: "abc" is refused with a message and the window stays open, "abcd"
  // passes.
  if (std::strlen(m_password->GetText()) >= 4 && std::strlen(m_account->GetText()) >= 4) {
    // Password and account must reach the mode before the login request. The pointers lead into
    // the edits' own text, so this also has to come before the password edit is cleared.
    ToMode(MM_LOGIN_SET_PASSWORD, reinterpret_cast<intptr_t>(m_password->GetText()));
    ToMode(MM_LOGIN_SET_ACCOUNT, reinterpret_cast<intptr_t>(m_account->GetText()));
    ToMode(MM_LOGIN_REQ_LOGIN);
    // The edit's copy of the password goes at once; only the mode's field carries it on.
    m_password->SetText("");
    g_windowMgr.PostDelete(this);
    // The account edit is still read here, which works because PostDelete only queues the window's
    // deletion.
    SaveOptions();
  } else {
    g_windowMgr.ErrorMsg(MsgStr(18), 0);
  }
}

intptr_t UILoginWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                             intptr_t v4) {
  switch (message) {
    case UM_MOVE_CANCEL_BUTTON:
      // These are the coordinates Exit was given in OnCreate.
      if (m_cancel) m_cancel->Move(234, 96);
      Invalidate();
      return 0;
    case UM_COMMAND:
      switch (v1) {
        case kConnect:
          Connect();
          break;
        case ID_CANCEL:
          ToMode(MM_LOGIN_CANCEL, 0, 0);
          break;
        case kSave:
          // v2 carries the new check state. It is stored at once, so it survives even if the
          // player never connects.
          m_save = v2 ? 1 : 0;
          SaveOptions();
          break;
        case kExit:
          // Saved before the question, so the options are kept even when the player answers No.
          SaveOptions();
          if (g_windowMgr.ErrorMsg(MsgStr(17), 2, 1) == ID_YES) {
            ToMode(MM_QUIT);
            g_windowMgr.PostDelete(this);
          }
          break;
        case kRequest:
          // Service 0 asks for confirmation first; for the others the left side is already true
          // and the page opens without a question.
          if (g_serviceType != 0 || g_windowMgr.ErrorMsg(MsgStr(662), 2, 1) == ID_YES) OpenRegistrationPage();
          break;
        case kIntro:
          PlayOpeningMovie(0);
          break;
        default:
          break;
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}

void UILoginWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\login_interface\\win_login.bmp")), false);
}
