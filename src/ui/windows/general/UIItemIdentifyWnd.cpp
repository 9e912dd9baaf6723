// The list dialogs of items: the appraisal list (window 73) and the card composition list (window 74), the
// base of the pet, item and spell choice lists.
#include "ui/windows/general/UIItemIdentifyWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"

#include <algorithm>
#include <string>

namespace {

// Lets the player pick one item from a scrolling list and reports the choice to the game mode.
// UM_LIST_CLEAR empties the list and UM_MENU_ADDITEM appends an inventory item; a click then sets
// m_selected and OK runs Choose. OK and Cancel go through the virtual AnswerOk and AnswerCancel,
// so a derived list can change what is sent, and the window manager deletes the window afterwards.
// OnCreate has to run before entries are added or scrolled, since UpdateScrollBar uses m_scrollBar
// without a check.
constexpr int kIdentifyTitleMsg = 521, kCompositionTitleMsg = 522;
// The longest title the window's title buffer held.
constexpr size_t kTitleBytes = 127;

}  // namespace

void UIItemIdentifyWnd::OnCreate(int w, int h) {
  m_title = MsgStr(kIdentifyTitleMsg);
  m_scrollBar = new UIScrollBar();
  m_scrollBar->Init(w - 15, 34, 1, h - 55);
  AddChild(m_scrollBar);
  UpdateScrollBar();
  const std::string folder = plat::Cp949("유저인터페이스\\");
  AddBitmapButton(this, folder + "btn_ok", w - 92, h - 24, ID_OK);
  AddBitmapButton(this, folder + "btn_cancel", w - 46, h - 24, ID_CANCEL);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
}

void UIItemIdentifyWnd::StoreInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x, m_wndInfo->y = m_y, m_wndInfo->w = m_w, m_wndInfo->h = m_h;
}

int UIItemIdentifyWnd::RecordId() const { return WI_ITEMIDENTIFY; }
int UIItemCompositionWnd::RecordId() const { return WI_ITEMCOMPOSITION; }

void UIItemIdentifyWnd::DrawFrame() {
  ClearSurface(kUIColorKey);
  const int bar = DrawTitleBar(0, m_title.c_str());
  DrawBgBitmap(bar, "");
  DrawButtonBar(2);
}

void UIItemIdentifyWnd::OnDraw() {
  DrawFrame();
  const int perPage = m_visibleRows * m_itemsPerRow;
  const int first = m_firstRow * m_itemsPerRow;
  for (int i = first, k = 0; i < static_cast<int>(m_items.size()) && k < perPage; ++i, ++k) {
    const int y = kFirstRowY + kRowHeight * (k / m_itemsPerRow);
    if (i == m_selected) FillRect(5, y - 3, m_w - 24, 30, SkinColorRef(6, 2));
    const ItemInfo& item = m_items[static_cast<size_t>(i)];
    DrawItemIconSmall(8, y, item, 0);
    DrawItemName(40, y, item, 0, 0, 12, 0);
  }
}

int UIItemIdentifyWnd::HitTestRow(int x, int y) const {
  // With four visible rows the list covers y 34 to 161. When m_firstRow is 3, y = 100 gives row
  // (100 - 34) / 32 = 2 and so index 5; a row past the last entry gives -1.
  if (x <= 3 || x > m_w - 14 || y <= 33 || y >= m_visibleRows * kRowHeight + kFirstRowY) return -1;
  const int row = (y - kFirstRowY) / kRowHeight;
  const int index = m_firstRow * m_itemsPerRow + row * m_itemsPerRow;
  return index < static_cast<int>(m_items.size()) ? index : -1;
}

void UIItemIdentifyWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const int hit = HitTestRow(x, y);
  if (hit == m_selected) return;
  m_selected = hit;
  Invalidate();
}

void UIItemIdentifyWnd::OnLBtnDblClk(int x, int y) {
  // Settles the selection first: an empty row sets it to -1, and Choose then returns without
  // answering or closing the window.
  OnLBtnDown(x, y);
  SendMsg(this, UM_COMMAND, ID_OK, 0, 0, 0);
}

void UIItemIdentifyWnd::OnWheel(int delta) {
  if (!m_scrollable) return;
  // With four visible rows the step is 3, which keeps one row of the old view on screen; a
  // negative delta moves down the list.
  const int step = std::min(m_visibleRows - 1, 3);
  SendMsg(this, UM_SCROLL, delta < 0 ? step : -step, 0, 0, 0);
}

void UIItemIdentifyWnd::UpdateScrollBar() {
  const int count = static_cast<int>(m_items.size());
  const int rows = (count + m_itemsPerRow - 1) / m_itemsPerRow;
  // Example: 6 entries give 6 rows and an excess of 2, so m_firstRow is held to 0 to 2. With four
  // entries or fewer it goes back to 0.
  const int excess = rows - m_visibleRows;
  if (excess > 0) {
    m_scrollable = 1;
    m_scrollBar->SetRange(excess, m_visibleRows, rows);
    m_firstRow = std::clamp(m_firstRow, 0, rows - m_visibleRows);
    m_scrollBar->SetPos(m_firstRow);
  } else {
    m_scrollable = 0;
    m_scrollBar->SetRange(0, m_visibleRows, rows);
    m_firstRow = 0;
    m_scrollBar->SetPos(0);
  }
  m_scrollBar->Invalidate();
}

int UIItemIdentifyWnd::ScrollBy(int rows) {
  const int old = m_firstRow;
  m_firstRow += rows;
  // UpdateScrollBar does the clamping, so the rows moved can be fewer than asked: with 6 entries,
  // first row 1 and a step of 3 give 4, which is held to 2, and 1 is returned.
  UpdateScrollBar();
  if (m_firstRow != old) Invalidate();
  return m_firstRow - old;
}

bool UIItemIdentifyWnd::GetItemAt(int index, ItemInfo* out) const {
  if (index < 0 || index >= static_cast<int>(m_items.size())) {
    *out = ItemInfo();
    return false;
  }
  *out = m_items[static_cast<size_t>(index)];
  return true;
}

void UIItemIdentifyWnd::AnswerOk(bool found, const ItemInfo& item) {
  // Nothing is sent for a selection that has no entry, though Choose still closes the window.
  if (!found) return;
  if (CMode* mode = g_modeMgr.GetGameMode()) mode->SendMsg(MM_REQ_0178, item.m_itemIndex, 0, 0);
}

void UIItemIdentifyWnd::AnswerCancel() {
  if (CMode* mode = g_modeMgr.GetGameMode()) mode->SendMsg(MM_REQ_0178, -1, 0, 0);
}

void UIItemCompositionWnd::AnswerOk(bool found, const ItemInfo& item) {
  // Unlike in the base, a missing entry is answered as a cancel, so the mode gets a message either
  // way.
  if (!found) {
    AnswerCancel();
    return;
  }
  if (CMode* mode = g_modeMgr.GetGameMode()) mode->SendMsg(MM_REQ_017C, item.m_itemIndex, m_cardIndex, 0);
}

void UIItemCompositionWnd::AnswerCancel() {
  if (CMode* mode = g_modeMgr.GetGameMode()) mode->SendMsg(MM_REQ_017C, -1, -1, 0);
}

void UIItemIdentifyWnd::Choose() {
  if (m_selected == -1) return;
  ItemInfo item;
  const bool found = GetItemAt(m_selected, &item);
  // The id is copied before the answer goes out, so the delete reads no member after the mode has
  // handled the message.
  const int id = m_id;
  AnswerOk(found, item);
  g_windowMgr.DeleteWindow(id);
}

intptr_t UIItemIdentifyWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                    intptr_t v4) {
  switch (message) {
    case UM_COMMAND:
      if (v1 == ID_OK) {
        Choose();
      } else if (v1 == ID_CANCEL) {
        AnswerCancel();
        g_windowMgr.DeleteWindow(m_id);
      }
      return 0;
    case UM_SCROLL:
      return ScrollBy(static_cast<int>(v1));
    case UM_SCROLL_PAGEUP:
      return ScrollBy(-(m_visibleRows - 1));
    case UM_SCROLL_PAGEDOWN:
      return ScrollBy(m_visibleRows - 1);
    case UM_MENU_ADDITEM: {
      const ItemInfo item = g_session.GetInventoryItem(static_cast<int32_t>(v2));
      // An m_itemIndex of 0 marks an empty result of the inventory lookup, which is not listed;
      // the refresh runs either way.
      if (item.m_itemIndex != 0) m_items.push_back(item);
      SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
      return 0;
    }
    case UM_SETWNDINFO:
      m_wndInfo = reinterpret_cast<UIWndInfo*>(v1);
      ApplyWndInfo(RecordId(), m_wndInfo, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
      if (m_wndInfo) Move(m_wndInfo->x, m_wndInfo->y);
      return 0;
    case UM_REFRESH:
      UpdateScrollBar();
      Invalidate();
      return 0;
    case UM_LIST_CLEAR:
      m_items.clear();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}

void UIItemCompositionWnd::OnCreate(int w, int h) {
  // The base sets the appraisal title, so it has to run before the title is replaced.
  UIItemIdentifyWnd::OnCreate(w, h);
  m_title = MsgStr(kCompositionTitleMsg);
  m_cardIndex = 0;
}

intptr_t UIItemCompositionWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                       intptr_t v4) {
  if (message != UM_SET_COMPOSITION_CARD) return UIItemIdentifyWnd::SendMsg(sender, message, v1, v2, v3, v4);
  m_cardIndex = static_cast<int32_t>(v1);
  const ItemInfo card = v1 != 0 ? g_session.GetInventoryItem(m_cardIndex) : ItemInfo();
  if (card.m_itemIndex != 0) {
    const std::string title = std::string(MsgStr(kCompositionTitleMsg)) + " (" + card.GetDisplayName();
    // The cut to 126 bytes comes before the bracket is added, so a long card name cannot push the
    // closing bracket out of the 127.
    m_title = CutText(title.c_str(), static_cast<int>(kTitleBytes) - 1) + ")";
  }
  Invalidate();
  return 0;
}
