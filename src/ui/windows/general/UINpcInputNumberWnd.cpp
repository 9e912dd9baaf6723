// The NPC's entry boxes: a number (window 56) or a text (window 100) the NPC asked for, answered on OK.
#include "ui/windows/general/UINpcInputNumberWnd.h"

#include "app/BadWordList.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace {

// Shows a small box with one edit and sends what was typed to the game mode, together with the NPC
// id that UM_SETNAID stored. Both boxes build their edit through MakeEdit, and the text box passes
// every message but commands on to the number box, so the id reaches both the same way. The id has
// to arrive before OK is pressed, as it is -1 until then. OK on an empty edit does nothing;
// otherwise the answer goes out first and the window is deleted after it.
constexpr int kNumberBytes = 12, kTextBytes = 70;
constexpr int kBadWordMsg = 14;
constexpr int kVietnameseTitleMsg = 928;
constexpr uint32_t kRefusalColor = 0x0000FF;

}  // namespace

int32_t UINpcInputNumberWnd::ReadNumber(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  // Wider than the result, so one more digit can be added before the range test below without
  // overflowing.
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Tested after each digit: "2147483648" stops here as 2147483647, and with a minus sign as
    // -2147483648.
    if (value > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

void UINpcInputNumberWnd::MakeEdit(int maxBytes, const char* text) {
  m_edit = new UIEditCtrl();
  m_edit->m_maxLength = maxBytes;
  m_edit->SetBackColor(232, 232, 232);
  m_edit->Create(m_w - 77, 16);
  m_edit->Move(15, 22);
  AddChild(m_edit);
  m_edit->SetText(text);
  AddBitmapButton(this, std::string(plat::Cp949("유저인터페이스\\")) + "btn_ok", m_w - 55, m_h - 32, ID_OK);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
  g_windowMgr.SetFocus(m_edit);
  m_edit->SelectAll();
}

void UINpcInputNumberWnd::OnCreate(int, int) { MakeEdit(kNumberBytes, "0"); }

void UINpcInputNumberWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawSysBoxFrame(0, 0, m_w, m_h);
  const char* title = "Input number ";
  if (g_serviceType == 12) title = "Insira o Numero";
  if (g_serviceType == 15) title = MsgStr(kVietnameseTitleMsg);
  DrawText(15, 6, title, 0, 0, 12, 0x000000);
}

intptr_t UINpcInputNumberWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                      intptr_t v4) {
  if (message == UM_SETNAID) {
    m_npcId = static_cast<int32_t>(v1);
    return 0;
  }
  if (message == UM_COMMAND && v1 == ID_OK) {
    if (!m_edit || m_edit->GetTextLen() == 0) return 0;
    if (CMode* mode = g_modeMgr.GetGameMode())
      mode->SendMsg(MM_REQ_0143, m_npcId, ReadNumber(m_edit->GetText()), 0);
    // Comes last, since the edit and the NPC id read above belong to this window. Without a game
    // mode the box still closes, and no answer is sent.
    g_windowMgr.DeleteWindow(WID_NPC_INPUT_NUMBER);
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
}

void UINpcInputStringWnd::OnCreate(int, int) { MakeEdit(kTextBytes, ""); }

void UINpcInputStringWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawSysBoxFrame(0, 0, m_w, m_h);
}

intptr_t UINpcInputStringWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                      intptr_t v4) {
  // Commands stay here, because the number box would answer OK with ReadNumber and delete its own
  // window id.
  if (message != UM_COMMAND) return UINpcInputNumberWnd::SendMsg(sender, message, v1, v2, v3, v4);
  if (v1 != ID_OK || !m_edit || m_edit->GetTextLen() == 0) return 0;
  const std::string text = m_edit->GetText();
  if (g_badWordList.HasWord(text.c_str())) {
    // The box stays open with its text, its frame red.
    m_edit->SetFrameColor(255, 0, 0);
    AddChatLine(MsgStr(kBadWordMsg), kRefusalColor);
    return 0;
  }
  // The pointer is into the local copy, so it is good only until this handler returns.
  if (CMode* mode = g_modeMgr.GetGameMode())
    mode->SendMsg(MM_REQ_NPC_INPUT_TEXT, m_npcId, reinterpret_cast<intptr_t>(text.c_str()), 0);
  g_windowMgr.DeleteWindow(WID_NPC_INPUT_STRING);
  return 0;
}
