// A new name for a skill, typed in a small entry box.
#include "ui/windows/general/UISkillNameChangeWnd.h"

#include "platform/CodePage.h"
#include "session/SkillInfo.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

// Builds the entry box in OnCreate, fills it when kSetSkill brings a skill id, and on ID_OK passes
// the typed text and that id to the game before deleting the window. OnCreate must run before
// kSetSkill, which uses m_edit without a null check.
void UISkillNameChangeWnd::OnCreate(int w, int h) {
  m_edit = new UIEditCtrl();
  m_edit->SetBackColor(232, 232, 232);
  m_edit->Create(w - 77, 16);
  m_edit->Move(15, 22);
  AddChild(m_edit);
  AddBitmapButton(this, std::string(plat::Cp949("유저인터페이스\\")) + "btn_ok", w - 55, h - 32, ID_OK);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
  g_windowMgr.SetFocus(m_edit);
  m_edit->SelectAll();
}

void UISkillNameChangeWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawSysBoxFrame(0, 0, m_w, m_h);
  DrawText(15, 6, m_name.c_str(), 0, 0, 12, 0);
}

intptr_t UISkillNameChangeWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                       intptr_t val3, intptr_t val4) {
  switch (message) {
    case kSetSkill: {
      m_skillId = static_cast<int32_t>(val1);
      const char* name = GetSkillDisplayName(m_skillId);
      // A skill without a display name gives an empty string, since a std::string must not be
      // assigned from null.
      m_name = name ? name : "";
      m_edit->SetText(m_name.c_str());
      g_windowMgr.SetFocus(m_edit);
      m_edit->SelectAll();
      Invalidate();
      return 0;
    }
    case UM_COMMAND:
      if (val1 == ID_OK) {
        const std::string text = m_edit->GetText();
        // The id is still -1 until kSetSkill arrives; then, or with an empty entry, nothing is
        // sent but the window closes all the same. The pointer sent is valid only until this block
        // ends.
        if (m_skillId != -1 && m_edit->GetTextLen() > 0)
          SendGameMsg(MM_REQ_SKILL_RENAME, m_skillId, reinterpret_cast<intptr_t>(text.c_str()));
        g_windowMgr.DeleteWindow(WID_SKILL_NAME_CHANGE);
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
