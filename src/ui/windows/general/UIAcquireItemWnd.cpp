// The short notice of an item picked up or gained: its icon, name and count, for five seconds after the last.
#include "ui/windows/general/UIAcquireItemWnd.h"

#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "app/Utilities.h"
#include "platform/Clock.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <algorithm>

int UIAcquireItemWnd::WidthFor(int textWidth) {
  const int w = ((textWidth + 54 + 27) / 28) * 28;
  return w < 34 ? 34 : w;
}

void UIAcquireItemWnd::SetNotice(int tibi, int32_t count, const char* itemIdText) {
  m_tibi = tibi;
  if (tibi) {
    char amount[32];
    m_text = FormatMsg(MsgStr(327), {FormatThousands(count, amount)});
  } else {
    m_iconName = itemIdText ? itemIdText : "";
    m_hasIcon = !m_iconName.empty();
    ItemInfo named;
    named.m_itemName = m_iconName;
    named.m_isIdentified = m_identified;
    m_text = FormatMsg(MsgStr(153), {named.GetDisplayName(), count});
  }
  FitWidth();
  Invalidate();
  m_updateTime = plat::TimeMs();
}

void UIAcquireItemWnd::FitWidth() {
  // The row drawn (the item's whole name with its count) may be wider than the notice's text: the window
  // takes the wider of the two, so that the row stays on one line.
  const int text = std::max(GetTextWidth(m_text.c_str(), 0, 0, 12, 0), GetItemNameWithCountWidth(m_item));
  const int w = WidthFor(text);
  if (w != m_w) Resize(w, m_h);
}

void UIAcquireItemWnd::OnProcess() {
  if (plat::TimeMs() - m_updateTime > kShownMs) g_windowMgr.DeleteWindow(WID_ACQUIRE_ITEM);
}

void UIAcquireItemWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawSysBoxFrame(0, 0, m_w, m_h);
  if (m_hasIcon && !m_tibi) DrawItemIconByName(13, 5, m_iconName.c_str(), m_identified);
  DrawItemNameWithCount(m_tibi ? 13 : 41, 10, m_w - 50, m_item, 0, 0, 12);
}

intptr_t UIAcquireItemWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                   intptr_t val4) {
  switch (message) {
    case kSetIdentified:
      m_identified = val1 != 0;
      return 0;
    case kSetNotice:
      SetNotice(static_cast<int>(val1), static_cast<int32_t>(val2), reinterpret_cast<const char*>(val3));
      return 0;
    case kSetItem:
      if (val1 && val1 != -1) {
        m_item = *reinterpret_cast<const ItemInfo*>(val1);
        FitWidth();
        Invalidate();
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
