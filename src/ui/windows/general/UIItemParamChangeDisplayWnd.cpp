// The comparison shown beside the NPC purchase basket: attack and defence now and with a candidate item worn.
#include "ui/windows/general/UIItemParamChangeDisplayWnd.h"

#include "app/MsgStr.h"
#include "app/Utilities.h"
#include "session/ItemTable.h"
#include "session/Session.h"
#include "ui/LabelColumn.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/GameWndServices.h"

#include <cstdio>

namespace {

// Attack and defence of an item id; false when its table entry does not hold exactly the two.
bool AttackDefence(int32_t id, int32_t* attack, int32_t* defence) {
  const std::vector<int32_t>& params = GetItemTableEntry(id).m_params;
  if (params.size() != 2) return false;
  *attack = params[0];
  *defence = params[1];
  return true;
}

constexpr uint32_t kRed = 0x000000FF, kBlue = 0x00FF0000, kGrey = 0x00505050;

}  // namespace

ParamComparison UIItemParamChangeDisplayWnd::Compare(int32_t candidateId) {
  ParamComparison v;
  int32_t counted = 0;
  for (int slot = 0; slot < 8; ++slot) {
    const ItemInfo item = g_session.GetEquipSlotItem(slot);
    if (item.m_itemName.empty() || item.m_num != 1) continue;
    // An item worn in two slots counts once.
    if (item.m_location & counted) continue;
    counted |= item.m_location;
    int32_t a = 0, d = 0;
    if (!AttackDefence(item.GetItemId(), &a, &d)) continue;
    v.attack += a;
    v.defence += d;
  }
  if (candidateId != 0 && AttackDefence(candidateId, &v.candidateAttack, &v.candidateDefence)) {
    const int32_t mask = GetItemTableEntry(candidateId).m_wearableLocation;
    for (int slot = 0; slot < 8; ++slot) {
      const ItemInfo item = g_session.GetEquipSlotItem(slot);
      if (item.m_itemName.empty() || !(item.m_location & mask)) continue;
      AttackDefence(item.GetItemId(), &v.replacedAttack, &v.replacedDefence);
      break;
    }
  }
  v.attackAfter = v.attack + v.candidateAttack - v.replacedAttack;
  v.defenceAfter = v.defence + v.candidateDefence - v.replacedDefence;
  return v;
}

void UIItemParamChangeDisplayWnd::OnCreate(int, int) { SendMsg(this, UM_REFRESH, 0, 0, 0, 0); }

void UIItemParamChangeDisplayWnd::StoreInfo() { StoreWindowRect(*this, m_record); }

void UIItemParamChangeDisplayWnd::DrawMark(int x, int32_t before, int32_t after) {
  if (after > before)
    FillTriangle(x + 4, 11, x, 19, x + 8, 19, kRed);
  else if (after < before)
    FillTriangle(x, 11, x + 8, 11, x + 4, 19, kBlue);
  else
    FillRect(x, 13, 9, 5, kGrey);
}

void UIItemParamChangeDisplayWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawSysBoxFrame(0, 0, m_w, m_h);
  // A label, the value now, the arrow and the value after; the three move right together where our font makes
  // the label reach their column, and so does the next group.
  char n[16];
  auto group = [&](int labelX, int msg, int column, int32_t now, int32_t after) {
    const char* label = MsgStr(msg);
    DrawText(labelX, 10, label, 0, 0, 12, 0);
    const int shift = ValueColumn(*this, column, labelX, label, 0, 12) - column;
    std::snprintf(n, sizeof n, "%d", now);
    DrawText(column + shift, 10, n, 0, 0, 12, 0);
    DrawMark(column + 20 + shift, now, after);
    std::snprintf(n, sizeof n, "%d", after);
    DrawText(column + 40 + shift, 10, n, 0, 0, 12, 0);
    return shift;
  };
  const int shift = group(20, 269, 70, m_values.attack, m_values.attackAfter);
  group(152 + shift, 270, 202 + shift, m_values.defence, m_values.defenceAfter);
}

intptr_t UIItemParamChangeDisplayWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                              intptr_t val3, intptr_t val4) {
  switch (message) {
    case kSetCandidate:
      m_candidate = val1 ? reinterpret_cast<const char*>(val1) : "";
      [[fallthrough]];
    case UM_REFRESH:
      m_values = Compare(TextToInt(m_candidate.c_str()));
      Invalidate();
      return 0;
    case UM_SETWNDINFO:
      if (val1 == 0 || val1 == -1) return 0;
      m_record = reinterpret_cast<UIWndInfo*>(val1);
      ApplyWndInfo(WI_ITEMPARAMCHANGEDISPLAY, m_record, g_windowMgr.GetRendererWidth(),
                   g_windowMgr.GetRendererHeight());
      UIWindow::Move(m_record->x, m_record->y);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
