// The large picture of a card, opened from the item detail view.
#include "ui/windows/general/UICardItemIllustWnd.h"

#include "app/Utilities.h"
#include "platform/CodePage.h"
#include "session/ItemInfo.h"
#include "session/ItemTable.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

// Shows a single card's picture below a title bar that carries its name. kSetCard turns the card's
// id text into a picture path and stores both, and OnDraw works from these alone, so before that
// message only the empty frame with its title bar appears. The close button deletes the window by
// its id.
void UICardItemIllustWnd::OnCreate(int w, int) {
  AddSysButton(this, "close", w - 14, 3, kClose, "ESC");
  m_identified = 0;
}

void UICardItemIllustWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawTitleBar(0, "");
  if (!m_picturePath.empty()) DrawBitmap(0, 17, LoadUIBitmap(m_picturePath.c_str()), false);
  if (m_cardId.empty()) return;
  ItemInfo card;
  card.m_itemName = m_cardId;
  card.m_isIdentified = m_identified;
  DrawItemName(10, 3, card, 0, 0, 12, 0);
}

intptr_t UICardItemIllustWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                      intptr_t val3, intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      if (val1 == kClose) g_windowMgr.DeleteWindow(WID_CARD_ITEM_ILLUST);
      return 0;
    case kSetCard: {
      m_identified = val2 != 0;
      const char* id = reinterpret_cast<const char*>(val1);
      if (!id || !HasCardAffixName(TextToInt(id))) return 0;
      // The path is built only for a different card; the redraw below runs anyway, since the
      // identified flag may have changed.
      if (m_cardId != id) {
        m_cardId = id;
        const char* illust = GetCardTableEntry(TextToInt(id)).m_illustName;
        // A null name becomes an empty one, as a std::string must not be built from a null
        // pointer.
        m_picturePath = plat::Cp949("유저인터페이스\\cardBmp\\") + std::string(illust ? illust : "") + ".bmp";
      }
      Invalidate();
      g_windowMgr.BringToFront(this);
      return 0;
    }
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
