// The NPC shop's question whether to buy or to sell; the root of the yes/no request boxes, whose look it
// draws.
#include "ui/windows/general/UIBuySellSelectWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/ColorRef.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <string>

namespace {

// Asks one question and passes the answer to the game mode together with the id of the requester.
// That id comes in through UM_SETNAID, which must arrive before an answer, as it is 0 until then.
// Each of the three answers ends the same way: the window is deleted and the session's shop lists
// are cleared. MakeViewer and ShowText are kept apart from OnCreate so that derived boxes can use
// them with their own text.
constexpr int ID_SELL = 157, ID_BUY = 158;
constexpr int kQuestionMsg = 92;
constexpr int kLineBytes = 38;

}  // namespace

void UIBuySellSelectWnd::MakeViewer(int w, int h) {
  m_textViewer = new UITextViewer();
  const uint32_t back = SkinColorRef(2, 2);
  // The packed colour has red in its lowest byte: 0x00C08040 splits into red 64, green 128 and
  // blue 192.
  m_textViewer->m_backRed = static_cast<int>(back & 0xFF);
  m_textViewer->m_backGreen = static_cast<int>((back >> 8) & 0xFF);
  m_textViewer->m_backBlue = static_cast<int>((back >> 16) & 0xFF);
  m_textViewer->Create(w - 20, h - 55);
  m_textViewer->Move(10, 22);
  AddChild(m_textViewer);
}

void UIBuySellSelectWnd::ShowText(const char* text, int width) {
  // Needs the viewer, so MakeViewer has to run first.
  m_textViewer->Clear();
  NoteShownText(text);
  m_textViewer->SendMsg(this, UM_SETTEXT, reinterpret_cast<intptr_t>(text), width, 0, 0);
  Invalidate();
}

void UIBuySellSelectWnd::OnCreate(int w, int h) {
  const std::string folder = plat::Cp949("유저인터페이스\\");
  AddBitmapButton(this, folder + "btn_buy", 144, 96, ID_BUY);
  AddBitmapButton(this, folder + "btn_sell", 189, 96, ID_SELL);
  AddBitmapButton(this, folder + "btn_cancel", 234, 96, ID_CANCEL);
  SetDefaultCommands(ID_BUY, ID_DEFAULT);
  MakeViewer(w, h);
  ShowText(MsgStr(kQuestionMsg), kLineBytes);
  // Enter answers the question (its default command), also when the player was in the chat line.
  g_windowMgr.LendFocus(this);
}

void UIBuySellSelectWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\win_msgbox.bmp")), false);
}

intptr_t UIBuySellSelectWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                     intptr_t v4) {
  if (message == UM_SETNAID) {
    m_requesterId = static_cast<int32_t>(v1);
    return 0;
  }
  // Commands other than the three answers go to the base class and leave the box open.
  if (message != UM_COMMAND || (v1 != ID_BUY && v1 != ID_SELL && v1 != ID_CANCEL))
    return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  if (CMode* mode = g_modeMgr.GetGameMode()) {
    if (v1 == ID_BUY) mode->SendMsg(MM_REQ_SHOP_BUY, m_requesterId, 0, 0);
    if (v1 == ID_SELL) mode->SendMsg(MM_REQ_SHOP_SELL, m_requesterId, 0, 0);
    if (v1 == ID_CANCEL) mode->SendMsg(MM_CLOSE_SHOP_WINDOWS, 0, 0, 0);
  }
  // The requester id has been read by now, and no member is touched after the deletion. This runs
  // even when there is no game mode to tell.
  g_windowMgr.DeleteWindow(WID_BUY_SELL_SELECT);
  g_session.ClearShopLists();
  return 0;
}
