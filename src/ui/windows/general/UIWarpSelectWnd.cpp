// The warp skill's destination choice: up to four places the server offers, and cancel.
#include "ui/windows/general/UIWarpSelectWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <algorithm>

namespace {

// Offers a list of destinations and returns the chosen one to the game mode along with the skill
// id. UM_WARP_SETSKILL and UM_WARP_ADDENTRY fill the window after OnCreate has made the list box.
// m_entries keeps the raw names for the answer, while the list shows readable ones, so both must
// stay in the same order. Choosing and cancelling both finish in Answer, which also deletes the
// window.
constexpr int kPromptMsg = 213, kRandomMsg = 212, kCancelMsg = 218;
constexpr char kCancel[] = "cancel";

}  // namespace

// Only the exact spellings "Random" and "cancel" are special; any other text is taken as a map
// name and looked up through the session.
std::string UIWarpSelectWnd::ShownText(const std::string& destination) {
  if (destination == "Random") return MsgStr(kRandomMsg);
  if (destination == kCancel) return MsgStr(kCancelMsg);
  return g_session.GetMapDisplayName(g_session.GetRswName(destination.c_str()));
}

void UIWarpSelectWnd::OnCreate(int w, int h) {
  m_entries.reserve(3);
  auto* prompt = new UIStaticText();
  prompt->Create(w - 30, 15);
  prompt->Move(12, 9);
  prompt->SetText(MsgStr(kPromptMsg), 0);
  AddChild(prompt);
  m_listBox = new UIListBox();
  m_listBox->m_backRed = m_listBox->m_backGreen = m_listBox->m_backBlue = 240;
  // The lower limits keep the list usable in a small window: a width of 40 gives 20 instead of 16.
  m_listBox->Create(std::max(w - 24, 20), std::max(h - 55, 30));
  m_listBox->Move(12, 26);
  // The list shares the OK button's id, so a command sent under it takes the same path as OK.
  m_listBox->SetId(ID_OK);
  AddChild(m_listBox);
  m_listBox->Clear();
  const std::string folder = plat::Cp949("유저인터페이스\\");
  AddBitmapButton(this, folder + "btn_ok", w - 92, h - 24, ID_OK);
  AddBitmapButton(this, folder + "btn_cancel", w - 46, h - 24, ID_CANCEL);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
}

void UIWarpSelectWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawSysBoxFrame(0, 0, m_w, m_h);
}

void UIWarpSelectWnd::Answer(const std::string& destination) {
  if (CMode* mode = g_modeMgr.GetGameMode())
    mode->SendMsg(MM_REQ_011B, reinterpret_cast<intptr_t>(destination.c_str()), m_skillId, 0);
  g_windowMgr.DeleteWindow(WID_WARP_SELECT);
}

intptr_t UIWarpSelectWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                  intptr_t v4) {
  switch (message) {
    case UM_COMMAND: {
      const int row = m_listBox->m_selected;
      // With no valid row selected, OK does nothing and the window stays open.
      if (v1 == ID_OK && row >= 0 && row < static_cast<int>(m_entries.size())) {
        // A copy, so the text doesn't depend on m_entries, which belongs to the window that Answer
        // deletes.
        const std::string chosen = m_entries[static_cast<size_t>(row)];
        Answer(chosen);
      }
      // Cancelling is also reported to the game mode, as the destination "cancel", not just by
      // closing.
      if (v1 == ID_CANCEL) Answer(kCancel);
      return 0;
    }
    case UM_KEY_UP:
    case UM_KEY_DOWN:
      return m_listBox->SendMsg(this, message, v1, v2, v3, v4);
    case UM_WARP_ADDENTRY:
      if (!v1) return 0;
      // Each name is stored and given a row in the same step, which is what lets the selected row
      // index m_entries.
      m_entries.emplace_back(reinterpret_cast<const char*>(v1));
      m_listBox->AddRow(ShownText(m_entries.back()).c_str());
      Invalidate();
      return 0;
    case UM_WARP_SETSKILL:
      m_skillId = static_cast<int32_t>(v1);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}
