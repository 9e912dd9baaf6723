// The message a murvel-box trap will hold, typed when the trap is placed and sent with its placement.
#include "ui/windows/general/UITalkieBoxWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "game/RequestRecords.h"
#include "platform/CodePage.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIWindowMgr.h"

#include <string>

namespace {

// Collects a text for a skill placement that was chosen beforehand. UM_SET_SKILLPOS delivers the
// placement, which waits in m_placement while the player types; ID_OK then joins it with the text
// in one request to the game mode. Both OK and cancel end by posting the window's deletion.
constexpr int kTitleMsg = 435, kPromptMsg = 436;

// The white copy, one pixel right and down, must be drawn first so that the black text lies on top
// of it.
void DrawOutlined(UIWindow* w, int x, int y, const char* text) {
  w->DrawText(x + 1, y + 1, text, 0, 0, 12, 0xFFFFFF);
  w->DrawText(x, y, text, 0, 0, 12, 0x000000);
}

}  // namespace

void UITalkieBoxWnd::OnCreate(int, int) {
  m_edit = new UIEditCtrl();
  m_edit->m_maxLength = kTextBytes;
  m_edit->SetBackColor(242, 242, 242);
  m_edit->Create(240, 16);
  m_edit->Move(22, 50);
  AddChild(m_edit);
  const std::string folder = plat::Cp949("유저인터페이스\\");
  AddBitmapButton(this, folder + "btn_ok", 189, 96, ID_OK);
  AddBitmapButton(this, folder + "btn_cancel", 234, 96, ID_CANCEL);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
  g_windowMgr.SetFocus(m_edit);
}

void UITalkieBoxWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const int bar = DrawTitleBar(0, "");
  DrawBgBitmap(bar, "");
  DrawButtonBar(2);
  DrawOutlined(this, 16, 2, MsgStr(kTitleMsg));
  DrawOutlined(this, 16, 22, MsgStr(kPromptMsg));
}

intptr_t UITalkieBoxWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                 intptr_t v4) {
  if (message == UM_SET_SKILLPOS) {
    // The four numbers are copied, so the sender's record need not last until OK. A null pointer
    // leaves the earlier placement as it was.
    if (const auto* record = reinterpret_cast<const int32_t*>(v1))
      for (int i = 0; i < 4; ++i) m_placement[i] = record[i];
    return 0;
  }
  if (message != UM_COMMAND || (v1 != ID_OK && v1 != ID_CANCEL))
    return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  if (v1 == ID_OK) {
    const std::string text = m_edit->GetText();
    SkillTextRecord record;
    record.skillId = m_placement[0];
    record.x = m_placement[1];
    record.y = m_placement[2];
    record.level = m_placement[3];
    // The record borrows the characters of the local text, and both end with this block, so the
    // receiver must use them during SendMsg.
    record.text = text.c_str();
    // Without a game mode the text is dropped, yet the window still closes.
    if (CMode* mode = g_modeMgr.GetGameMode())
      mode->SendMsg(MM_REQ_007E, reinterpret_cast<intptr_t>(&record), 0, 0);
  }
  g_windowMgr.PostDelete(this);
  return 0;
}
