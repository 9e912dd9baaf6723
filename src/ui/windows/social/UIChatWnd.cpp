// The main chat window: its controls, line levels, tabs, place, drawing and the translucent background.
#include "ui/windows/social/UIChatWnd.h"

#include "app/MsgStr.h"
#include "gfx/DrawSurface.h"
#include "res/BitmapRes.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIResizeGrip.h"
#include "ui/UITextList.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/ChatWndParts.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kNameEditWidth = 90;
constexpr int kInputWidth = 460;
constexpr int kEditHeight = 16;
constexpr int kNameMax = 24;
constexpr int kInputMax = 70;
// The sub chat toggle's commands: follow the chat window's corner, show or hide the sub windows.
constexpr int kToggleFollow = 131;
constexpr int kToggleRefresh = 205;
constexpr uint32_t kWhite = 0xFFFFFF, kGrey = 0x8E8E8E;

}  // namespace

UIChatWnd::UIChatWnd() { m_pieces.reserve(4); }

UIChatWnd::~UIChatWnd() = default;

void UIChatWnd::OnCreate(int width, int height) {
  m_tabWidth = ChatTabWidth(*this);
  // A first guess from the height; the stored level replaces it when the window is placed.
  m_level = height <= kInputHeight ? 0 : std::min((height - 90) / 42 + 1, 4);
  m_state = m_level;
  const int y0 = height - kInputHeight;

  m_nameEdit = new UIChatNameEditCtrl();
  m_nameEdit->Create(kNameEditWidth, kEditHeight);
  m_nameEdit->m_maxLength = kNameMax;
  m_nameEdit->SetBackColor(240, 240, 240);
  AddChild(m_nameEdit);
  m_whisperButton =
      AddPictureButton(this, BasicUIPicture("dialog_btn0.bmp"), BasicUIPicture("dialog_btn1.bmp"),
                       BasicUIPicture("dialog_btn2.bmp"), 97, y0 + 3, kWhisperList);
  m_input = new UIChatInputEditCtrl();
  m_input->Create(kInputWidth, kEditHeight);
  m_input->m_maxLength = kInputMax;
  m_input->SetBackColor(240, 240, 240);
  AddChild(m_input);
  const std::string off = BasicUIPicture("sys_base_off.bmp"), on = BasicUIPicture("sys_base_on.bmp");
  m_targetButton = AddPictureButton(this, off, on, on, 572, y0 + 7, kTarget);
  m_stepButton = AddPictureButton(this, off, on, on, 586, y0 + 7, kStep);
  m_collapseButton =
      AddPictureButton(this, BasicUIPicture("stickoff_a.bmp"), BasicUIPicture("stickoff_b.bmp"),
                       BasicUIPicture("stickoff_b.bmp"), 2 * m_tabWidth + 4, 4, kCollapse);
  m_optionsButton =
      AddPictureButton(this, BasicUIPicture("battle_option_a.bmp"), BasicUIPicture("battle_option_b.bmp"),
                       BasicUIPicture("battle_option_b.bmp"), 2 * m_tabWidth + 19, 4, kOptions);
  for (int tab = 0; tab < 2; ++tab) {
    m_lists[tab] = new UITextList();
    m_lists[tab]->Init(5, 18, std::max(width - 8, 16), std::max(height - 44, 14), 1);
    AddChild(m_lists[tab]);
  }
  m_lists[0]->SetId(kSend);
  m_cornerGrip = new UIResizeGrip();
  m_cornerGrip->SetBitmapName(BasicUIPicture("dialog_mid.bmp").c_str());
  m_cornerGrip->SetDirection(UIResizeGrip::kLeft);  // this window takes no resize of its left edge
  m_cornerGrip->Create(std::max(m_cornerGrip->GetWidth(), 1), std::max(m_cornerGrip->GetHeight(), 1));
  AddChild(m_cornerGrip);
  m_topGrip = new UIResizeGrip();
  m_topGrip->SetDirection(UIResizeGrip::kTop);
  m_topGrip->Create(width - 26, 6);
  AddChild(m_topGrip);
  SetDefaultCommands(kSend, ID_DEFAULT);
  g_windowMgr.SetChatInputs(m_input, m_nameEdit);
  // The whisper names and the typed lines live as long as this window.
  g_windowMgr.ClearWhisperTargets();
  Layout();

  for (int id : {WID_SUB_CHAT, WID_SUB_CHAT_BATTLE, WID_SUB_CHAT_TOGGLE})
    if (!g_windowMgr.DeleteWindow(id)) g_windowMgr.MakeWindow(id);
  g_windowMgr.LoadChatOptions();
  g_session.m_chatTarget = 0;
}

void UIChatWnd::PlaceOff(UIWindow* control) const {
  if (control) control->UIWindow::Move(-100 - control->GetWidth(), -100 - control->GetHeight());
}

void UIChatWnd::Layout() {
  const int y0 = StripTop();
  m_nameEdit->Move(6, y0 + 4);
  m_whisperButton->Move(97, y0 + 3);
  m_input->Move(110, y0 + 4);
  m_targetButton->Move(572, y0 + 7);
  m_stepButton->Move(586, y0 + 7);
  m_cornerGrip->UIWindow::Move(3, m_h - m_cornerGrip->GetHeight());
  for (UITextList* list : m_lists) PlaceOff(list);
  if (m_level <= 0) {
    PlaceOff(m_collapseButton);
    PlaceOff(m_optionsButton);
    PlaceOff(m_topGrip);
    return;
  }
  UITextList* shown = m_lists[m_tab];
  shown->Resize(m_w - 8, m_h - 44);
  shown->UIWindow::Move(5, 18);
  m_topGrip->UIWindow::Move(3, 16);
  m_collapseButton->Move(2 * m_tabWidth + 4, 4);
  m_optionsButton->Move(2 * m_tabWidth + 19, 4);
}

void UIChatWnd::Resize(int width, int height) {
  UIFrameWnd::Resize(width, height);
  if (m_input) Layout();
}

void UIChatWnd::Move(int x, int y) {
  UIFrameWnd::Move(x, y);
  if (UIWindow* toggle = g_windowMgr.FindWindow(WID_SUB_CHAT_TOGGLE))
    toggle->SendMsg(this, UM_COMMAND, kToggleFollow, m_x + m_w, m_y + m_h, 0);
}

void UIChatWnd::SetLineLevel(int level) {
  g_windowMgr.DeleteWindow(WID_DROP_DOWN);
  if (g_windowMgr.GetCapture() == this) return;
  if (level > kMaxLevel) level = 0;
  if (level < 0) level = kMaxLevel;
  m_level = level;
  m_state = level;
  const int bottom = m_y + m_h;
  const int height = level > 0 ? 14 * level + 82 : kInputHeight;
  Resize(m_w, height);
  Move(m_x, bottom - height);
  KeepShortcutBarClear();
  Invalidate();
}

// The shortcut bar stands over the chat window: grown under it, the chat's top band would have its collapse
// and options buttons under the bar's slots, where a click uses a slot. The bar steps up over the chat.
void UIChatWnd::KeepShortcutBarClear() {
  UIWindow* bar = g_windowMgr.FindWindow(WID_SHORT_CUT);
  if (m_level <= 0 || !bar || !bar->GetShow()) return;
  const bool across = bar->GetX() < m_x + m_w && bar->GetX() + bar->GetWidth() > m_x;
  const bool onBand = bar->GetY() < m_y + kTopBandHeight && bar->GetY() + bar->GetHeight() > m_y;
  if (across && onBand && m_y - bar->GetHeight() >= 0) bar->Move(bar->GetX(), m_y - bar->GetHeight());
}

void UIChatWnd::SetExpanded(bool expanded) {
  const bool was = g_windowMgr.m_chatStickOn != 0;
  g_windowMgr.m_chatStickOn = expanded ? 1 : 0;
  if (expanded != was) {
    if (expanded) {
      m_tab = 0;
      SetLineLevel(m_savedLevel > 0 ? m_savedLevel : 1);
    } else {
      m_savedLevel = m_level;
      SetLineLevel(0);
    }
  }
  if (UIWindow* toggle = g_windowMgr.FindWindow(WID_SUB_CHAT_TOGGLE)) {
    toggle->SetShow(!expanded && m_show ? 1 : 0);
    toggle->SendMsg(this, UM_COMMAND, kToggleRefresh, 0, 0, 0);
  }
  Invalidate();
}

void UIChatWnd::SelectTab(int tab) {
  if (tab < 0 || tab > 1 || tab == m_tab) return;
  m_tab = tab;
  Layout();
  Invalidate();
}

void UIChatWnd::SetShow(int flag) {
  UIFrameWnd::SetShow(flag);
  for (UITextList* list : m_lists)
    if (list) list->SetShow(flag);
  SetExpanded(g_windowMgr.m_chatStickOn != 0);
}

void UIChatWnd::StoreInfo() {
  int level = m_level, height = m_h, y = m_y;
  // Folded down to its typing line, the window keeps what it unfolds to: the level, the height and the
  // place of the unfolded window (on the same bottom edge). The next start folds it again (the line area's
  // flag is kept apart) and the unfold brings them back.
  if (level == 0 && !g_windowMgr.m_chatStickOn && m_savedLevel > 0) {
    level = m_savedLevel;
    height = 14 * level + 82;
    y = m_y + m_h - height;
  }
  g_windowMgr.m_chatWndStatus = level;
  g_windowMgr.m_chatWndHeight = height;
  g_windowMgr.m_chatWndX = m_x;
  g_windowMgr.m_chatWndY = y;
}

void UIChatWnd::OnLBtnDown(int x, int y) {
  if (m_level > 0 && y > 0 && y < 21) {
    if (x > 0 && x < m_tabWidth - 1) SelectTab(0);
    if (x > m_tabWidth + 1 && x < 2 * m_tabWidth - 1) SelectTab(1);
    return;
  }
  UIFrameWnd::OnLBtnDown(x, y);
}

bool UIChatWnd::TakesPoint(int x, int y) const {
  // Right of the two tabs the top band shows the ground (its buttons take their own clicks).
  return m_level <= 0 || y >= kTabHeight || x < 2 * m_tabWidth;
}

bool UIChatWnd::IsDirectDraw(UIBoxRect* box) {
  if (m_level <= 0) return false;
  if (box) *box = UIBoxRect{m_x + 3, m_y + 16, m_w - 6, m_h - 40, 0, kBodyFill, 0};
  return true;
}

void UIChatWnd::DirectDraw() {
  for (int tab = 0; tab < 2; ++tab)
    DrawColorBox(m_x + tab * m_tabWidth + 1, m_y + 1, m_tabWidth - 2, kTabHeight,
                 tab == m_tab ? kSelectedTabFill : kOtherTabFill);
  DrawColorBox(m_x + 3, m_y + 16, m_w - 6, m_h - 40, kBodyFill);
}

void UIChatWnd::OnChildRedraw() {
  // The lists draw see-through: what they showed before goes first.
  for (UITextList* list : m_lists)
    if (list && list->GetX() >= 0 && list->GetY() >= 0)
      FillRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight(), kUIColorKey);
}

void UIChatWnd::DrawTabs() {
  if (m_level <= 0 || m_h <= 40) return;
  const int captions[2] = {kMsgNormalTab, kMsgBattleTab};
  for (int tab = 0; tab < 2; ++tab) {
    const int x = tab * m_tabWidth;
    const uint32_t line = tab == m_tab ? kWhite : kGrey;
    FillRect(x, 0, m_tabWidth, 1, line);
    FillRect(x, 0, 1, kTabHeight + 1, line);
    FillRect(x + m_tabWidth - 1, 0, 1, kTabHeight + 1, line);
    const char* text = MsgStr(captions[tab]);
    DrawTabCaption(*this, x, m_tabWidth, kTabHeight, tab == 0 ? 7 : x + kTabCaptionX, text);
  }
}

void UIChatWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawTabs();
  if (m_level > 0) {
    FillRect(2, kTabHeight, m_w - 4, 1, kWhite);
    FillRect(2, kTabHeight, 1, StripTop() - kTabHeight, kGrey);
    FillRect(m_w - 3, kTabHeight, 1, StripTop() - kTabHeight, kGrey);
  }
  // The battle-mode keys are live while typing is off: the strip says so.
  static const std::string kStrips[2] = {BasicUIPicture("dialog_bg.bmp"), BasicUIPicture("dialog_bg2.bmp")};
  const bool battleKeys = g_session.m_isBattleMode && !g_session.m_isBattleChat;
  CBitmapRes* strip = LoadUIBitmap(kStrips[battleKeys ? 1 : 0].c_str());
  if (strip) DrawBitmap(0, m_h - strip->GetHeight(), strip, false);
}
