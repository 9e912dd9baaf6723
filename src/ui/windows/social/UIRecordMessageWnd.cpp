// The graffiti box: the text a ground-writing skill leaves on the cell the player chose, sent with the skill.
#include "ui/windows/social/UIRecordMessageWnd.h"

#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/RequestRecords.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/social/ChatWndParts.h"

#include <cstring>
#include <string>

namespace {

constexpr int kMsgPrompt = 436;

}  // namespace

void UIRecordMessageWnd::OnCreate(int, int) {
  m_edit = new UIEditCtrl();
  m_edit->Create(240, 16);
  m_edit->Move(22, 50);
  m_edit->m_maxLength = kMaxText;
  m_edit->SetBackColor(242, 242, 242);
  AddChild(m_edit);
  AddBitmapButton(this, UIPicture("btn_ok"), 189, 96, ID_OK);
  AddBitmapButton(this, UIPicture("btn_cancel"), 234, 96, ID_CANCEL);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
  g_windowMgr.SetFocus(m_edit);
}

void UIRecordMessageWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const int top = DrawTitleBar(0, "");
  DrawBgBitmap(top, "");
  DrawButtonBar(0);
  DrawText(17, 23, MsgStr(kMsgPrompt), 0, 0, 12, 0xFFFFFF);
  DrawText(16, 22, MsgStr(kMsgPrompt), 0, 0, 12, 0);
}

intptr_t UIRecordMessageWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                     intptr_t val3, intptr_t val4) {
  switch (message) {
    case UM_SET_SKILLPOS:
      if (const auto* record = reinterpret_cast<const int32_t*>(val1))
        std::memcpy(m_skill, record, sizeof m_skill);
      return 0;
    case UM_COMMAND:
      if (val1 == ID_OK) {
        const std::string text = m_edit->GetText();
        SkillTextRecord record;
        record.skillId = m_skill[0], record.x = m_skill[1], record.y = m_skill[2], record.level = m_skill[3];
        record.text = text.c_str();
        SendGameModeMsg(MM_REQ_007E, reinterpret_cast<intptr_t>(&record), 0, 0);
      }
      if (val1 == ID_OK || val1 == ID_CANCEL) g_windowMgr.PostDelete(this);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
