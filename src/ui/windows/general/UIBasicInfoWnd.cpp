// The basic info panel: name, job, levels, HP, SP, experience, money and weight in a full or a one-line
// layout, with the buttons (and the hot keys routed to them) that open the main windows.
#include "ui/windows/general/UIBasicInfoWnd.h"

#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "app/Utilities.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/LabelColumn.h"
#include "ui/UIButtons.h"
#include "ui/UIGauge.h"
#include "ui/UISnapGroupMgr.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

#include <algorithm>
#include <cstdio>

namespace {

// Shows the player's state from g_session in one of two layouts, and the window's current height
// is what tells them apart. ApplyLayout is the one place that moves the children between the
// layouts, and OnDraw picks the matching painter by the same height. Buttons, hot keys and the
// title-bar double click all meet in Command, which opens or closes other windows by id.
// UM_SETWNDINFO hands over the stored window record, which gives the starting height and place and
// is written back by StoreInfo.
struct ButtonRow {
  int id;
  const char* name;
  const char* toolTip;
};

// In the order of the grid: two columns, four rows.
constexpr ButtonRow kButtons[8] = {
    {UIBasicInfoWnd::kStatus, "btn_status", "Alt+A"}, {UIBasicInfoWnd::kOption, "btn_option", "Alt+O"},
    {UIBasicInfoWnd::kItems, "btn_items", "Alt+E"},   {UIBasicInfoWnd::kEquip, "btn_equip", "Alt+Q"},
    {UIBasicInfoWnd::kSkill, "btn_skill", "Alt+S"},   {UIBasicInfoWnd::kMap, "btn_map", "Ctrl+Tab"},
    {UIBasicInfoWnd::kChatRoom, "btn_comm", "Alt+C"}, {UIBasicInfoWnd::kFriend, "btn_friend", "Alt+Z"},
};

// Even indexes fall in the left column at 207, odd ones in the right at 243.
int ButtonX(int i) { return 207 + 36 * (i % 2); }

// Red sits in the lowest byte, so 0x000000FF is pure red and not blue.
constexpr uint32_t kBlack = 0x00000000, kWhite = 0x00FFFFFF, kRed = 0x000000FF;
constexpr uint32_t kOpaqueMinimap = 0xFFFFFFFFu, kTranslucentMinimap = 0xAAFFFFFFu;

// The highest base level of the job, and the job level at which its experience gauge goes.
int MaxBaseLevel(int32_t job) { return CSession::IsNewJob(job) ? 150 : 99; }
// The single ids are tested before the range: job 4045 gives 99, 4010 gives 70, and a job named in
// neither test gives 50.
int MaxJobLevel(int32_t job) {
  if (job == 4045 || job == 23) return 99;
  if ((job >= 4008 && job <= 4022) || job == 24 || job == 25) return 70;
  return 50;
}

// The windows the close-all command closes, in its order.
constexpr int kClosedByCloseAll[] = {11, 13, 8, 141, 10, 69, 27, 30, 37, 38, 88, 86, 87, 40, 59};

}  // namespace

// The result is cut to a whole number from 0 to 100: 50 of 200 gives 25. Negative experience
// counts as 0, and base level 99 reads 100 whatever the experience is.
int UIBasicInfoWnd::ExpPercent(int32_t exp, int32_t needed, int32_t baseLevel) {
  if (exp < 0) exp = 0;
  // Without a known need, the divisor is one more than the experience, which avoids a division by
  // zero and stays below 100 percent: 9 gives 9 / 10, shown as 90.
  const double need = needed > 0 ? needed : static_cast<double>(exp) + 1.0;
  const double fraction = baseLevel == 99 ? 1.0 : exp / need;
  // Experience a server reports past what the level needs shows as 100 percent, never more.
  return static_cast<int>(std::min(fraction, 1.0) * 100.0);
}

int UIBasicInfoWnd::WeightPercent(int32_t weight, int32_t maxWeight) {
  const int64_t max = maxWeight < 1 ? 1 : maxWeight;
  // The product is formed in 64 bits, because a weight above about 21 million times 100 would
  // overflow 32 bits. The result may pass 100, and the cap only keeps it within an int: 1200 of
  // 2400 gives 50, 3000 of 2400 gives 125.
  return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(weight) * 100 / max, INT32_MAX));
}

void UIBasicInfoWnd::OnCreate(int w, int) {
  for (int i = 0; i < 8; ++i)
    m_buttons[i] = AddOffOnButton(this, kButtons[i].name, ButtonX(i), 22 + 24 * (i / 2), kButtons[i].id,
                                  kButtons[i].toolTip);
  AddSysButton(this, "base", 3, 3, kBase, nullptr);
  AddSysButton(this, "mini", w - 14, 3, kLayout, "Alt+V, Ctrl+V");
  m_name = new UIStaticText();
  m_name->Create(84, 15);
  m_name->Move(9, 23);
  m_name->FitText(g_session.GetCharName());
  AddChild(m_name);
  m_hp = new UIHpGauge();
  m_hp->Create(85, 9);
  // Both gauges wait outside the window, since only the full layout has room for them.
  m_hp->Move(-100, -100);
  AddChild(m_hp);
  m_sp = new UISpGauge();
  m_sp->Create(85, 9);
  m_sp->Move(-100, -100);
  AddChild(m_sp);
  m_baseExp = new UIRatioBar();
  m_baseExp->Create(102, 6);
  m_baseExp->Move(84, 76);
  // The bar holds the addresses of the session's fields, so later changes of the experience need
  // no call to hand them over.
  m_baseExp->SetValuePointers(&g_session.m_baseExp, &g_session.m_nextBaseExp);
  m_baseExp->m_noWarning = 1;
  AddChild(m_baseExp);
  m_jobExp = new UIRatioBar();
  m_jobExp->Create(102, 6);
  m_jobExp->Move(84, 86);
  m_jobExp->SetValuePointers(&g_session.m_jobExp, &g_session.m_nextJobExp);
  m_jobExp->m_noWarning = 1;
  AddChild(m_jobExp);
  // Has to come last, as it moves the name, the gauges and the buttons made above.
  ApplyLayout(kMiniHeight);
}

void UIBasicInfoWnd::ApplyLayout(int height) {
  if (height != kMiniHeight && height != kFullHeight) return;
  Resize(kWidth, height);
  const bool full = height == kFullHeight;
  if (full) {
    m_hp->Move(110, 22);
    m_sp->Move(110, 43);
    m_name->Resize(84, 15);
    m_name->Move(9, 22);
    const int32_t job = g_session.GetSpriteJob();
    // A gauge with nothing left to fill is moved out of sight to x = -200. The base limit goes by
    // the session's job and the job limit by the sprite job.
    m_baseExp->Move(g_session.m_baseLevel == MaxBaseLevel(g_session.m_job) ? -200 : 85, 78);
    m_jobExp->Move(g_session.m_jobLevel >= MaxJobLevel(job) ? -200 : 85, 88);
  } else {
    m_name->Resize(59, 15);
    m_name->Move(17, 3);
    m_hp->Move(-100, -100);
    m_sp->Move(-100, -100);
  }
  // Fitted again after the resize, because the label is 84 wide in the full layout and 59 in the
  // mini one.
  m_name->FitText(g_session.GetCharName());
  // In the mini layout the grid starts at 62, below the window's height of 34, so the buttons lie
  // outside it without being hidden one by one.
  const int gridY = full ? 22 : 62;
  for (int i = 0; i < 8; ++i)
    if (m_buttons[i]) m_buttons[i]->Move(ButtonX(i), gridY + 24 * (i / 2));
}

void UIBasicInfoWnd::StoreInfo() { StoreWindowRect(*this, m_record); }

void UIBasicInfoWnd::DrawFull() {
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\basewin_bg.bmp")), false);
  DrawTitleBar(0, "");
  const CSession& s = g_session;
  const char* job = s.GetJobDisplayName(s.GetSpriteJob());
  if (g_serviceType == 0)
    DrawText(9, 36, job, 0, 0, 12, kBlack);
  else
    DrawText(9, 36, job, 0, 1, 14, kBlack);
  const char* title = g_serviceType == 1 ? "Basic Info" : MsgStr(238);
  // The white copy lies one pixel right of and below the black one, drawn first so that it forms
  // an edge behind the title.
  DrawText(18, 3, title, 0, 0, 12, kWhite);
  DrawText(17, 2, title, 0, 0, 12, kBlack);
  const bool brazil = g_serviceType == 12;
  char text[128];
  std::snprintf(text, sizeof text, "HP      %3d  /  %3d", s.m_hp, s.m_maxHp);
  DrawText(95, 30, text, 0, 1, 14, kBlack);
  std::snprintf(text, sizeof text, "SP      %3d  /  %3d", s.m_sp, s.m_maxSp);
  DrawText(95, 51, text, 0, 1, 14, kBlack);
  std::snprintf(text, sizeof text, brazil ? "Base. %d" : "Base Lv. %d", s.m_baseLevel);
  DrawText(17, 71, text, 0, 1, 14, kBlack);
  std::snprintf(text, sizeof text, brazil ? "Classe. %d" : "Job Lv. %d", s.m_jobLevel);
  DrawText(17, 83, text, 0, 1, 14, kBlack);
  std::snprintf(text, sizeof text, brazil ? "Peso : %3d / %3d" : "Weight : %3d / %3d", s.m_weight,
                s.m_maxWeight);
  // The line turns red from 50 percent on: 1199 of 2400 is cut to 49 and stays black, 1200 is red.
  DrawText(5, 103, text, 0, 1, 14, WeightPercent(s.m_weight, s.m_maxWeight) >= 50 ? kRed : kBlack);
  // A weight line of four-digit numbers reaches past the money's place: the money then follows it.
  const int moneyX = ValueColumn(*this, 107, 5, text, 1, 14);
  char money[32];
  std::snprintf(text, sizeof text, "Tibi : %s", FormatThousands(s.m_money, money));
  DrawText(moneyX, 103, text, 0, 1, 14, kBlack);
}

void UIBasicInfoWnd::DrawMini() {
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\basewin_mini.bmp")), false);
  const CSession& s = g_session;
  const int percent = ExpPercent(s.m_baseExp, s.m_nextBaseExp, s.m_baseLevel);
  const int32_t spriteJob = s.GetSpriteJob();
  const char* job = s.GetJobDisplayName(spriteJob);
  char text[192];
  // For these four jobs under service type 0 the line is set in size 11 instead of 14, and two
  // pixels lower.
  if (g_serviceType == 0 && spriteJob >= 4046 && spriteJob <= 4049) {
    std::snprintf(text, sizeof text, "Lv%2d / %s / Lv%2d / Exp%d%%", s.m_baseLevel, job, s.m_jobLevel,
                  percent);
    DrawTextRight(264, 4, text, 0, 0, 11, kBlack);
  } else {
    std::snprintf(
        text, sizeof text,
        g_serviceType == 12 ? "Nv. %2d / %s / Nv. %2d / Exp. %d %%" : "Lv. %2d / %s / Lv. %2d / Exp. %d %%",
        s.m_baseLevel, job, s.m_jobLevel, percent);
    DrawTextRight(264, 2, text, 0, 1, 14, kBlack);
  }
  char money[32];
  std::snprintf(text, sizeof text, "HP  %3d / %3d  |  SP  %3d / %3d  |  %s Tibi", s.m_hp, s.m_maxHp, s.m_sp,
                s.m_maxSp, FormatThousands(s.m_money, money));
  DrawTextRight(275, 18, text, 0, 1, 14, kBlack);
}

void UIBasicInfoWnd::OnDraw() {
  if (m_h == kFullHeight)
    DrawFull();
  else
    DrawMini();
}

void UIBasicInfoWnd::OnLBtnDblClk(int, int y) {
  // The top 17 pixels act as the title bar; a double click there takes the same path as the layout
  // button.
  if (y < 17) SendMsg(this, UM_COMMAND, kLayout, 0, 0, 0);
}

void UIBasicInfoWnd::OnMouseHover(int x, int y) {
  // The area covers the start of the weight line, which is drawn at y = 103 in the full layout
  // only.
  if (m_h != kFullHeight || x < 0 || x > 99 || y < 100 || y > 119) return;
  const int32_t max = g_session.m_maxWeight;
  // A maximum of 0 reads as 0 percent here, whereas WeightPercent would take it as 1.
  const int percent = max == 0 ? 0
                               : static_cast<int>(std::min<int64_t>(
                                     static_cast<int64_t>(g_session.m_weight) * 100 / max, INT32_MAX));
  char text[32];
  std::snprintf(text, sizeof text, "Weight %d%%", percent);
  int sx = 0, sy = 81;
  GetAbsPos(sx, sy);
  ShowWindowBalloon(text, sx, sy);
}

void UIBasicInfoWnd::ToggleLayout() {
  const int before = m_h;
  ApplyLayout(m_h == kMiniHeight ? kFullHeight : kMiniHeight);
  // The snap rectangle is registered only after ApplyLayout, so that it carries the new height.
  g_windowMgr.RegisterSnapRect(this);
  g_windowMgr.BringToFront(this);
  // The group gets the signed change in height: 120 - 34 = 86 when unfolding, -86 when folding.
  if (m_h != before) g_snapGroupMgr.OnWindowResized(this, 0, m_h - before, 3);
}

void UIBasicInfoWnd::CycleMinimap() {
  // Repeated commands go through three states: closed, open and opaque, open and translucent, then
  // closed again. The colour serves as the state, so an opaque map is only recoloured, and the
  // next command, finding it translucent, deletes the window.
  if (!g_session.m_minimapZoomWanted) return;
  if (g_windowMgr.m_minimapColor == kOpaqueMinimap) {
    g_windowMgr.m_minimapColor = kTranslucentMinimap;
    return;
  }
  if (!g_windowMgr.DeleteWindow(WID_MINIMAP_ZOOM)) {
    g_windowMgr.MakeWindow(WID_MINIMAP_ZOOM);
    g_windowMgr.m_minimapColor = kOpaqueMinimap;
  }
}

void UIBasicInfoWnd::OpenChatRoomForm() {
  // A form already open is closed by the same command, and none is opened while the player is in a
  // chat room.
  if (g_windowMgr.DeleteWindow(WID_CHAT_ROOM_MAKE) || g_windowMgr.FindWindow(WID_CHAT_ROOM)) return;
  // A shop being set up or already running rules out a chat room, so the player gets a message
  // instead of the form.
  if (g_windowMgr.FindWindow(WID_MERCHANT_SHOP_MAKE) || g_windowMgr.FindWindow(WID_MERCHANT_ITEM_MY_SHOP)) {
    g_windowMgr.ErrorMsg(MsgStr(587));
    return;
  }
  g_windowMgr.MakeWindow(WID_CHAT_ROOM_MAKE);
}

void UIBasicInfoWnd::Command(int id) {
  auto toggle = [](int windowId) {
    // DeleteWindow reports whether there was a window to delete, which makes one call both the
    // test and the closing half of the toggle.
    if (!g_windowMgr.DeleteWindow(windowId)) g_windowMgr.MakeWindow(windowId);
  };
  switch (id) {
    case kStatus:
      toggle(WID_STATUS);
      break;
    case kOption:
      toggle(WID_OPTION);
      break;
    case kItems:
      toggle(WID_ITEM);
      break;
    case kEquip:
      toggle(WID_EQUIP);
      break;
    case kSkill:
      toggle(WID_SKILL_LIST);
      break;
    case kFriend:
      toggle(WID_MESSENGER_TABS);
      break;
    case kDetail:
      toggle(WID_DETAIL_LEVEL);
      break;
    case kQuest:
      toggle(WID_QUEST);
      break;
    case kCart:
      // Closing works without the cart option; only opening asks for it.
      if (!g_windowMgr.DeleteWindow(WID_MERCHANT_ITEM) && HasCartOption(g_session.m_effectState))
        g_windowMgr.MakeWindow(WID_MERCHANT_ITEM);
      break;
    case kChatRoom:
      OpenChatRoomForm();
      break;
    case kMap:
      CycleMinimap();
      break;
    case kLayout:
      ToggleLayout();
      break;
    case kCloseAll:
      for (int windowId : kClosedByCloseAll) g_windowMgr.DeleteWindow(windowId);
      g_windowMgr.ToggleWindow(WID_SHORT_CUT, 0);
      // Close-all also folds this panel, and the snap rectangle is registered again for the height
      // that results.
      ApplyLayout(kMiniHeight);
      g_windowMgr.RegisterSnapRect(this);
      break;
    default:
      break;
  }
}

intptr_t UIBasicInfoWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                 intptr_t val4) {
  switch (message) {
    case UM_SETWNDINFO: {
      // 0 and -1 both stand for no record, and neither may be used as a pointer.
      if (val1 == 0 || val1 == -1) return 0;
      m_record = reinterpret_cast<UIWndInfo*>(val1);
      ApplyWndInfo(WI_BASICINFO, m_record, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
      // A stored height other than 34 or 120 is ignored by ApplyLayout, which leaves the layout as
      // it was.
      ApplyLayout(m_record->h);
      UIWindow::Move(m_record->x, m_record->y);
      // Comes after both the layout and the move, so that the registered rectangle has the final
      // size and place.
      g_windowMgr.RegisterSnapRect(this);
      return 0;
    }
    case UM_COMMAND:
      Command(static_cast<int>(val1));
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
