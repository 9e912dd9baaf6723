// The choice lists on the item list dialog: a pet egg to hatch (window 90), an item of a list the server
// sent (window 94) and a skill of such a list (window 99).
#include "ui/windows/social/UIListSelectWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "session/Session.h"
#include "session/SkillInfo.h"
#include "ui/SkinMgr.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kPetListTitleMsg = 599, kSpellListTitleMsg = 697;
// The list kind that answers with the short item request.
constexpr int16_t kPlainItemList = 2;

void ToGame(int message, intptr_t v1, intptr_t v2 = 0) {
  if (CMode* mode = g_modeMgr.GetGameMode()) mode->SendMsg(message, v1, v2, 0);
}

}  // namespace

intptr_t UIChoiceListBase::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                   intptr_t v4) {
  switch (message) {
    case UM_ENTER:
    case UM_COMMAND:
    case UM_SCROLL:
    case UM_SCROLL_PAGEUP:
    case UM_SCROLL_PAGEDOWN:
    case UM_REFRESH:
      return UIItemIdentifyWnd::SendMsg(sender, message, v1, v2, v3, v4);
    case UM_LIST_CLEAR:
      // The server's new rows: a choice or scroll of the old ones would name another row, or none.
      m_selected = -1;
      m_firstRow = 0;
      return UIItemIdentifyWnd::SendMsg(sender, message, v1, v2, v3, v4);
    case UM_MENU_ADDITEM:
      AddRow(v1, v2);
      SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
      return 0;
    default:
      if (message == KindMessage() && message != 0) m_kind = static_cast<int16_t>(v1);
      return 0;
  }
}

void UIPetListWnd::OnCreate(int w, int h) {
  UIItemIdentifyWnd::OnCreate(w, h);
  m_title = MsgStr(kPetListTitleMsg);
}

void UIPetListWnd::AddRow(intptr_t, intptr_t index) {
  const ItemInfo item = g_session.GetInventoryItem(static_cast<int32_t>(index));
  if (item.m_itemIndex != 0) m_items.push_back(item);
}

void UIPetListWnd::AnswerOk(bool found, const ItemInfo& chosen) {
  if (!found) return;
  // The row is the egg as the list came; one that has left the inventory since hatches nothing.
  ItemInfo egg = g_session.GetInventoryItem(chosen.m_itemIndex);
  if (egg.m_itemName.empty() || egg.m_itemName != chosen.m_itemName) return;
  // The egg now holds a pet that is out.
  egg.m_isDamaged = 1;
  g_session.UpdateInventoryItem(egg);
  g_session.m_petEggIndex = egg.m_itemIndex;
  if (UIWindow* inventory = g_windowMgr.FindWindow(WID_ITEM)) inventory->Invalidate();
  ToGame(MM_REQ_01A7, egg.m_itemIndex);
}

void UIListSelectWnd::OnCreate(int w, int h) {
  UIItemIdentifyWnd::OnCreate(w, h);
  m_title = "LIST";
}

void UIListSelectWnd::AddRow(intptr_t idRef, intptr_t) {
  if (!idRef) return;
  ItemInfo item;
  item.SetItemId(*reinterpret_cast<const uint16_t*>(idRef));
  item.m_isIdentified = 1;
  m_items.push_back(item);
}

void UIListSelectWnd::Answer(int32_t itemId) {
  if (m_kind == kPlainItemList)
    ToGame(MM_REQ_01AE, itemId);
  else
    ToGame(MM_REQ_025B, itemId, m_kind);
}

void UIListSelectWnd::AnswerOk(bool found, const ItemInfo& item) {
  if (found) Answer(std::atoi(item.m_itemName.c_str()));
}

void UIListSelectWnd::AnswerCancel() { Answer(-1); }

void UISpellListWnd::OnCreate(int w, int h) {
  UIItemIdentifyWnd::OnCreate(w, h);
  m_title = MsgStr(kSpellListTitleMsg);
}

void UISpellListWnd::AddRow(intptr_t skillId, intptr_t) {
  // A later list adds to the open one; a skill listed already keeps its row, so that a server repeating its
  // list adds no rows.
  if (std::find(m_skills.begin(), m_skills.end(), static_cast<int32_t>(skillId)) != m_skills.end()) return;
  m_skills.push_back(static_cast<int32_t>(skillId));
  // An empty row: the base's selection and scrolling count the skills by it.
  m_items.emplace_back();
}

void UISpellListWnd::OnDraw() {
  DrawFrame();
  const int perPage = m_visibleRows * m_itemsPerRow;
  const int first = m_firstRow * m_itemsPerRow;
  for (int i = first, k = 0; i < static_cast<int>(m_skills.size()) && k < perPage; ++i, ++k) {
    const int y = kRowHeight * (k / m_itemsPerRow);
    if (i == m_selected) FillRect(5, y + 31, m_w - 24, 30, SkinColorRef(6, 2));
    const int32_t skill = m_skills[static_cast<size_t>(i)];
    char path[256];
    CSession::GetItemBmpPath(GetSkillIdName(skill), path, sizeof path);
    DrawBitmap(8, y + 34, LoadUIBitmap(path), true);
    DrawText(40, y + 38, GetSkillDisplayName(skill), 0, 0, 12, 0);
  }
}

void UISpellListWnd::Answer(int32_t skillId) {
  if (m_kind == 0)
    ToGame(MM_REQ_01CE, skillId);
  else
    ToGame(MM_REQ_0443, skillId, m_kind);
}

void UISpellListWnd::AnswerOk(bool found, const ItemInfo&) {
  if (found && m_selected < static_cast<int>(m_skills.size()))
    Answer(m_skills[static_cast<size_t>(m_selected)]);
}

void UISpellListWnd::AnswerCancel() { Answer(0); }
