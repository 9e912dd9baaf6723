// The rename window of the character select screen: a new name for the chosen character, checked and sent to
// the character server.
#include "ui/windows/UIChangeNameWnd.h"

#include "app/BadWordList.h"
#include "app/MsgStr.h"
#include "net/Connection.h"
#include "net/PacketLength.h"
#include "net/PacketWriter.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/UIMakeCharWnd.h"

#include <cstring>
#include <string>

namespace {
// Lets the player edit a character's name and sends the result as a rename request. The record
// arrives by UM_SETWNDINFO after creation and prefills the edit; Enter and the OK button both end
// in Rename, which runs its checks in order and stops at the first failing stage. Only a name that
// passes is put into a private copy of the record, sent, and noted in the session before the
// window is posted for deletion.
constexpr int kNameBytes = 24;
}  // namespace

void UIChangeNameWnd::OnCreate(int w, int h) {
  const std::string ui = plat::Cp949("유저인터페이스\\");
  m_edit = new UIEditCtrl();
  m_edit->m_maxLength = kNameBytes;
  int ew = 0, eh = 0;
  MeasureUIPicture((ui + "login_interface\\name-edit.bmp").c_str(), &ew, &eh);
  m_edit->Create(ew, eh);
  m_edit->Move(60, 44);
  // The edit carries the OK button's id.
  m_edit->SetId(ID_OK);
  AddChild(m_edit);
  AddBitmapButton(this, ui + "btn_ok", w - 93, h - 24, ID_OK);
  AddBitmapButton(this, ui + "btn_cancel", w - 46, h - 24, ID_CANCEL);
  SetDefaultCommands(ID_OK, 0);
  g_windowMgr.SetFocus(m_edit);
}

void UIChangeNameWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\login_interface\\change_name.bmp")), false);
}

void UIChangeNameWnd::Rename() {
  // A missing edit reads as an empty name and fails the length test, so the code further down can
  // use m_edit directly.
  const std::string name = m_edit ? m_edit->GetText() : "";
  if (name.size() < 4) {
    g_windowMgr.ErrorMsg(MsgStr(21), 0);
    return;
  }
  // Both tests run before either is reported, so a name failing both shows two messages, 20 and
  // then 199.
  const bool clean = g_badWordList.IsClean(name.c_str());
  const bool edge = CSession::HasEdgeSpace(name.c_str());
  if (!clean) {
    g_windowMgr.ErrorMsg(MsgStr(20), 0);
    if (edge) g_windowMgr.ErrorMsg(MsgStr(199), 0);
    return;
  }
  if (edge) {
    g_windowMgr.ErrorMsg(MsgStr(199), 0);
    return;
  }
  // At most 23 bytes pass, which leaves a zero byte at the end of the 24-byte field. The length
  // counts bytes, not characters.
  if (name.size() >= kNameBytes) {
    g_windowMgr.ErrorMsg(MsgStr(531), 0);
    m_edit->SetText("");
    return;
  }
  if (!m_record) return;
  m_copy = *m_record;
  // Clearing the whole field first keeps the tail of a longer old name out of the packet.
  std::memset(m_copy.name, 0, sizeof m_copy.name);
  std::memcpy(m_copy.name, name.data(), name.size());
  // A name that matches here ends the attempt: nothing is sent and the window stays open.
  if (IsReservedCharName(name, "Brisken")) return;
  PacketWriter p(PACKET_CH_REQ_RENAME, static_cast<size_t>(GetPacketSize(PACKET_CH_REQ_RENAME)));
  p.U32(2, g_session.m_accountId);
  p.U32(6, m_copy.charId);
  // The name fills bytes 10 to 33, right after the two 4-byte ids at 2 and 6.
  p.Bytes(10, m_copy.name, kNameBytes);
  CConnection::GetInstance()->Send(static_cast<int>(p.Size()), p.Data());
  // The session keeps the id and new name, since m_copy goes away with this window.
  g_session.m_renameCharId = m_copy.charId;
  std::memcpy(g_session.m_renameNewName, m_copy.name, sizeof g_session.m_renameNewName);
  g_windowMgr.PostDelete(this);
}

intptr_t UIChangeNameWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                  intptr_t v4) {
  switch (message) {
    case UM_ENTER:
      return SendMsg(this, UM_COMMAND, ID_OK, 0, 0, 0);
    case UM_SETWNDINFO:
      m_record = reinterpret_cast<const CharacterInfo*>(v1);
      // strnlen bounds the read, because a name filling its field would have no terminating zero.
      if (m_record && m_edit)
        m_edit->SetText(std::string(m_record->name, strnlen(m_record->name, kNameBytes)).c_str());
      return 0;
    case UM_COMMAND:
      if (v1 == ID_OK) Rename();
      if (v1 == ID_CANCEL) g_windowMgr.PostDelete(this);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}
