// The skill description box: one skill's description lines, the learning conditions only for the jobs they
// name; also the hover box the skill tree moves beside the mouse.
#include "ui/windows/general/UISkillDescribeWnd.h"

#include "app/ClientInfo.h"
#include "app/Language.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "session/SkillInfo.h"
#include "ui/ColorRef.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UIWindowMgr.h"

#include <cstring>

namespace {

constexpr int kRowHeight = 18;
constexpr int kUnknownWrapBytes = 33;
// The colour the learning condition takes in the hover box of a skill neither learned nor raisable.
constexpr const char* kUnmetColor = "^FF1493";
constexpr size_t kColorCodeBytes = 7;
// The inheritance list comes from a data file: a walk longer than this is a loop.
constexpr int kMaxInheritanceSteps = 64;

}  // namespace

bool UISkillDescribeWnd::JobInheritsFrom(int32_t job, const std::string& ancestor) {
  std::string key = std::to_string(job);
  for (int step = 0; step < kMaxInheritanceSteps && !key.empty(); ++step) {
    if (key == ancestor) return true;
    auto parent = g_session.m_jobParents.find(key);
    key = parent == g_session.m_jobParents.end() ? std::string() : parent->second;
  }
  return false;
}

void UISkillDescribeWnd::OnCreate(int width, int height) {
  m_skillName = MsgStr(526);
  m_textViewer = new UITextViewer();
  m_textViewer->Create(width - 6, height - 6);
  m_textViewer->Move(3, 3);
  m_textViewer->m_transparent = 0;
  m_textViewer->SetSkinBackColor(2, 2);
  AddChild(m_textViewer);
  m_closeButton = new UIBitmapButton();
  m_closeButton->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_off.bmp"), 0);
  m_closeButton->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_on.bmp"), 1);
  m_closeButton->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_on.bmp"), 2);
  m_closeButton->Create(m_closeButton->GetUpWidth(), m_closeButton->GetUpHeight());
  m_closeButton->Move(width - 14, 3);
  m_closeButton->SetId(ID_CLOSE);
  m_closeButton->SetToolTip("ESC");
  AddChild(m_closeButton);
}

void UISkillDescribeWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  // Two boxes with cut corners: the grey edge, then the white inside.
  const uint32_t grey = ColorRef(195, 195, 195), white = ColorRef(255, 255, 255);
  FillRect(1, 1, m_w - 2, m_h - 2, grey);
  DrawBox(0, 0, m_w, m_h, grey);
  FillRect(3, 3, m_w - 6, m_h - 6, white);
  DrawBox(2, 2, m_w - 4, m_h - 4, white);
}

// The surface draws the box: nothing is drawn straight to the screen.
void UISkillDescribeWnd::DirectDraw() {}

int UISkillDescribeWnd::ShowSkill(int32_t skillId, int32_t upgradable, int32_t level, int32_t hover) {
  m_hoverBox = hover != 0;
  if (m_closeButton) {
    if (hover)
      m_closeButton->Move(-100, -100);
    else
      m_closeButton->Move(m_w - 14, 3);
  }
  const char* name = GetSkillDisplayName(skillId);
  if (m_skillName == name) return -1;
  m_skillName = name;
  if (!m_textViewer) return 0;
  m_textViewer->Clear();
  const std::vector<const char*>& lines = GetSkillTableInfo(skillId).m_description;
  if (lines.empty()) {
    m_textViewer->SendMsg(this, UM_SETTEXT, reinterpret_cast<intptr_t>("Unknown Skill"), kUnknownWrapBytes, 0,
                          0);
  } else {
    const std::string tag = g_language ? g_language->GetCharsetTag(true) : "";
    const std::string marker = MsgStrRaw(1375);
    const bool unmet = upgradable == 0 && level == 0 && hover == 1;
    for (const char* line : lines) {
      std::string body = line ? line : "";
      const size_t found = marker.empty() ? std::string::npos : body.find(marker);
      if (found != std::string::npos && found >= 1) {
        // A job id in decimal leads the condition: only that job and the jobs after it see the line.
        if (!JobInheritsFrom(g_session.m_job, body.substr(0, found))) continue;
        body.erase(0, found);
      }
      if (found != std::string::npos && unmet && body.size() >= kColorCodeBytes)
        body.replace(0, kColorCodeBytes, kUnmetColor);
      const std::string shown = tag + body;
      m_textViewer->SendMsg(this, UM_SETTEXT, reinterpret_cast<intptr_t>(shown.c_str()), 0, 0, 1);
    }
  }
  const int rows = m_textViewer->GetCount();
  m_textViewer->Resize(m_textViewer->GetWidth(), kRowHeight * rows + 4);
  Resize(m_w, kRowHeight * rows + 10);
  Invalidate();
  g_windowMgr.BringToFront(this);
  return 0;
}

intptr_t UISkillDescribeWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                     intptr_t val3, intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      if (val1 == ID_CLOSE) g_windowMgr.DeleteWindow(m_id);
      return 0;
    case UM_SET_SKILLINFO:
      return ShowSkill(static_cast<int32_t>(val1), static_cast<int32_t>(val2), static_cast<int32_t>(val3),
                       static_cast<int32_t>(val4));
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
