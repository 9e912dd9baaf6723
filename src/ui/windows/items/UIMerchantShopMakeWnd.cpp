// The vending shop's set-up: a title, up to 13 sale slots filled from the cart with their prices, and the
// checks before the shop opens.
#include "ui/windows/items/UIMerchantShopMakeWnd.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "app/Utilities.h"
#include "game/RequestRecords.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/items/DragItem.h"
#include "ui/windows/items/UIItemListWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The window collects cart items and a price for each, then asks the game mode to open the shop. A
// drop becomes a UM_DROPITEM message, on which the item moves from the session's copy of the cart
// to its vending list. UM_REFRESHITEM copies that list into m_items, which drawing, clicks and the
// opening checks read. Price boxes and vending items are matched by index, so both must keep the
// same order. Opening checks the boxes first, then writes the prices to the session, sends the
// request and closes the window.
constexpr int kTitleMsg = 224, kPriceLabelMsg = 369, kShopNameMsg = 282;
constexpr int kDigitsOnlyMsg = 602, kUnidentifiedMsg = 603, kZeroPriceMsg = 604, kHighPriceMsg = 920,
              kNoTitleMsg = 225, kRoomAndShopMsg = 587;
constexpr int kOffRight = 340;  // a price box of a slot out of view lies this far to the right
// The count dialog's destination for a stack put on sale.
constexpr int kVendingSetupCountMode = 9;
constexpr uint32_t kRuleColor = 0x96FFFF, kLineColor = 0x5AFFFF, kMoneyColor = 0x78FFFF;

// Without a game mode the message is dropped, and the mode's answer is not passed back, so callers
// can't tell whether it was handled.
void ToGame(int message, intptr_t v1 = 0, intptr_t v2 = 0) {
  if (CMode* mode = g_modeMgr.GetGameMode()) mode->SendMsg(message, v1, v2, 0);
}

void ChatLine(const std::string& text, uint32_t color) { AddChatLine(text.c_str(), color); }

// The price a cleaned text stands for (0 for none), in whole Tibi; the services that write prices as
// fractions are read as such and rounded down.
int64_t PriceOf(const std::string& cleaned) {
  // The limit is applied while the value is still a double, because casting a double beyond the
  // range of int64_t is undefined.
  if (g_serviceType == 2 || g_serviceType == 10 || g_serviceType == 11) {
    const double value = std::atof(cleaned.c_str());
    return value >= 1 ? static_cast<int64_t>(std::min(value, 1e12)) : 0;
  }
  // atoll skips leading blanks and gives 0 for a text of blanks, so an empty box counts as price
  // 0. The limit INT32_MAX still lies above kPriceCap, so a cut price is still noticed as too
  // high.
  return std::min<int64_t>(std::atoll(cleaned.c_str()), INT32_MAX);
}

std::string PriceText(int64_t price) {
  // Cutting the price to kPriceCap first leaves at most eight digits, so the cast to int loses
  // nothing: 150000000 is printed as 99990000 with its separators.
  char text[16];
  FormatThousands(static_cast<int>(std::min<int64_t>(price, UIMerchantShopMakeWnd::kPriceCap)), text);
  return text;
}

}  // namespace

void UIMerchantShopEditCtrl::OnWheel(int delta) {
  // The price boxes cover part of the rows, so without this the wheel would stop scrolling
  // whenever the pointer is over one of them.
  if (m_parent) m_parent->OnWheel(delta);
}

void UIMerchantShopEditCtrl::OnDropItem(int, int, const void*) { ToGame(MM_CANCEL_DRAG); }

// Blanks are kept and commas dropped, so "1,250 " becomes "1250 ". A null text counts as empty and
// passes. On false, the output holds only what came before the refused character and must not be
// used.
bool UIMerchantShopMakeWnd::CleanPrice(const char* text, std::string* cleaned) {
  cleaned->clear();
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == ',') continue;
    if ((*p < '0' || *p > '9') && *p != ' ') return false;
    *cleaned += *p;
  }
  return true;
}

void UIMerchantShopMakeWnd::OnCreate(int w, int h) {
  // The slot count is read once here and decides how many price boxes exist for as long as the
  // window lives.
  m_slots = std::clamp(g_session.m_vendingSlotCount, 0, kMaxSlots);
  m_titleEdit = new UIEditCtrl();
  m_titleEdit->m_maxLength = kTitleBytes;
  m_titleEdit->SetBackColor(232, 232, 232);
  m_titleEdit->Create(w - 66, 16);
  m_titleEdit->Move(41, 22);
  AddChild(m_titleEdit);
  g_windowMgr.SetFocus(m_titleEdit);
  m_scrollBar = new UIScrollBar();
  m_scrollBar->Init(w - 15, 17, 1, h - 58);
  AddChild(m_scrollBar);
  for (int i = 0; i < m_slots; ++i) {
    auto* edit = new UIMerchantShopEditCtrl();
    edit->m_maxLength = kPriceBytes;
    edit->SetBackColor(232, 232, 232);
    edit->Create(64, 16);
    AddChild(edit);
    // This text cleans to "0000", which is price 0, so an item whose box was never edited leads to
    // the zero price question in Open.
    edit->SetText("0,000");
    m_priceEdits.push_back(edit);
  }
  PlacePriceEdits();
  const std::string folder = plat::Cp949("유저인터페이스\\");
  AddBitmapButton(this, folder + "btn_ok", w - 92, h - 24, ID_OK);
  AddBitmapButton(this, folder + "btn_cancel", w - 46, h - 24, ID_CANCEL);
  g_session.ClearMyVendingItems();
  // The refresh uses the scroll bar without a null check, so it must come after the bar is
  // created. It follows the clearing of the session's list, so the window starts with no items.
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

UIMerchantShopEditCtrl* UIMerchantShopMakeWnd::GetPriceEdit(int slot) const {
  return slot >= 0 && slot < static_cast<int>(m_priceEdits.size()) ? m_priceEdits[static_cast<size_t>(slot)]
                                                                   : nullptr;
}

void UIMerchantShopMakeWnd::PlacePriceEdits() {
  for (int i = 0; i < static_cast<int>(m_priceEdits.size()); ++i) {
    const int row = i - m_firstRow;
    // Boxes out of view are not hidden but moved past the right edge. With m_firstRow 2, slot 3 is
    // row 1 at y 86, while slot 1 is row -1 and goes to x m_w + 251.
    const bool shown = row >= 0 && row < kShownRows;
    m_priceEdits[static_cast<size_t>(i)]->Move(m_w - 89 + (shown ? 0 : kOffRight), 54 + kRowHeight * row);
  }
}

void UIMerchantShopMakeWnd::UpdateScrollBar() {
  // The range counts slots, not items, so empty slots can be scrolled to as well. With 13 slots
  // the excess is 9, which is the highest first row.
  const int excess = m_slots - kShownRows;
  m_scrollable = excess > 0;
  m_firstRow = std::clamp(m_firstRow, 0, std::max(excess, 0));
  m_scrollBar->SetRange(std::max(excess, 0), kShownRows, m_slots);
  m_scrollBar->SetPos(m_firstRow);
  m_scrollBar->Invalidate();
}

int UIMerchantShopMakeWnd::ScrollBy(int rows) {
  const int old = m_firstRow;
  m_firstRow += rows;
  UpdateScrollBar();
  if (m_firstRow != old) {
    PlacePriceEdits();
    Invalidate();
  }
  // The answer is the distance really moved after the clamp: from row 8 of 13 slots, a request for
  // 3 rows ends at 9 and returns 1.
  return m_firstRow - old;
}

void UIMerchantShopMakeWnd::Refresh() {
  // m_items is a snapshot, so a change to the session's vending list shows here only after the
  // next refresh.
  m_items.clear();
  for (int i = 0; i < g_session.GetMyVendingItemCount(); ++i)
    m_items.push_back(g_session.GetMyVendingItemAt(i));
  UpdateScrollBar();
  Invalidate();
}

void UIMerchantShopMakeWnd::StoreInfo() {
  // The record arrives with UM_SETWNDINFO; before that there is nowhere to store the position.
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x, m_wndInfo->y = m_y, m_wndInfo->w = m_w, m_wndInfo->h = m_h;
}

void UIMerchantShopMakeWnd::OnDraw() {
  ClearSurface(0x0000FF);
  DrawTitleBar(0, "");
  FillRect(0, 17, m_w, m_h - 38, SkinColorRef(2, 2));
  DrawButtonBar(2);
  PlacePriceEdits();
  for (int row = 0; row < kShownRows; ++row) {
    const int y = 44 + kRowHeight * row;
    DrawText(m_w - 135, y + 13, MsgStr(kPriceLabelMsg), 0, 0, 12, 0x000000);
    DrawItemSlotBg(3, y);
  }
  DrawTitleText(16, 3, MsgStr(kTitleMsg), kTitleStripHeight, m_w);
  DrawText(2, 25, MsgStr(kShopNameMsg), 0, 0, 12, 0x000000);
  int row = 0;
  // i walks the items while row counts only those drawn, so a hidden entry leaves no gap.
  // OnLBtnDown must count rows the same way to pick the item the user sees.
  for (size_t i = static_cast<size_t>(m_firstRow); i < m_items.size() && row < kShownRows; ++i) {
    const ItemInfo& item = m_items[i];
    if (UIItemListWnd::IsHiddenEntry(item)) continue;
    DrawItemIcon(7, 48 + kRowHeight * row, item, 0, 0);
    DrawItemName(39, 57 + kRowHeight * row, item, 0, 0, 12, 0);
    ++row;
  }
}

void UIMerchantShopMakeWnd::OnLBtnDown(int x, int y) {
  if (y < 17) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  // Only the icon column starts a drag. Heights above 44 must be refused before the division,
  // which rounds toward zero and would turn y 30 into row 0; y 110 gives row 2.
  if (x > 34 || y < 44) return;
  const int row = (y - 44) / kRowHeight;
  if (row >= kShownRows) return;
  // The row as drawn: hidden pet eggs take none.
  const int index =
      UIItemListWnd::ShownEntryIndex(m_items, static_cast<size_t>(std::max(0, m_firstRow)), row);
  if (index < 0) return;
  ToGame(MM_DRAG_VENDING_ITEM, m_items[static_cast<size_t>(index)].m_itemIndex);
}

void UIMerchantShopMakeWnd::OnWheel(int delta) {
  if (!m_scrollable) return;
  // With four rows shown the step is 3, so one row of the previous view stays visible.
  const int step = std::min(kShownRows - 1, 3);
  ScrollBy(delta < 0 ? step : -step);
}

void UIMerchantShopMakeWnd::OnDropItem(int, int, const void* dragInfo) {
  const auto* drag = static_cast<const DragRecord*>(dragInfo);
  // Only items dragged from the cart copy are accepted, and none while an exchange window is open.
  // Any other drop, a null one included, ends the drag.
  if (!drag || g_windowMgr.FindWindow(WID_EXCHANGE) || drag->m_dragSource != DRAG_VENDING_CART) {
    ToGame(MM_CANCEL_DRAG);
    return;
  }
  TakeDrop(this, *drag, kVendingSetupCountMode);
}

void UIMerchantShopMakeWnd::TakeFromCart() {
  // The item is read from the game's current drag, not from the message, so the drag must not be
  // cancelled before this runs.
  const DragRecord* drag = GetGameDrag();
  if (drag) {
    const ItemInfo item = ItemFromDrag(*drag);
    const bool full = m_slots <= g_session.GetMyVendingItemCount();
    const bool listed = g_session.GetMyVendingItemNum(item.m_itemIndex) != 0;
    // With every slot used only the counts of listed items can grow.
    if (g_session.GetMirrorItemNum(item.m_itemIndex) != 0 && (!full || listed)) {
      // These two calls belong together: what is added to the sale is taken off the cart copy, or
      // the same pieces could be offered twice.
      g_session.AddMyVendingItem(item);
      g_session.DecMirrorItem(item);
    }
    const int last = std::clamp(g_session.GetMyVendingItemCount() - 1, 0, kMaxSlots - 1);
    // Only an emptied box of the last listed item is prepared. The 0 is selected so that the first
    // typed digit replaces it.
    if (UIMerchantShopEditCtrl* edit = GetPriceEdit(last); edit && edit->GetTextLen() == 0) {
      edit->SetText("0");
      g_windowMgr.SetFocus(edit);
      edit->SelectAll();
    }
  }
  ToGame(MM_CANCEL_DRAG);
}

void UIMerchantShopMakeWnd::Open() {
  if (g_windowMgr.FindWindow(WID_CHAT_ROOM) || g_windowMgr.FindWindow(WID_CHAT_ROOM_MAKE)) {
    g_windowMgr.ErrorMsg(MsgStr(kRoomAndShopMsg));
    g_windowMgr.DeleteWindow(WID_MERCHANT_SHOP_MAKE);
    return;
  }
  // Both flags are gathered over all slots, so each question is asked at most once however many
  // prices are concerned.
  bool zero = false, high = false;
  std::vector<std::string> cleaned(static_cast<size_t>(m_slots));
  for (int i = 0; i < m_slots; ++i) {
    std::string& text = cleaned[static_cast<size_t>(i)];
    // The added blank passes CleanPrice and ends the number for atoll, so it does not change the
    // price.
    if (!CleanPrice((std::string(m_priceEdits[static_cast<size_t>(i)]->GetText()) + " ").c_str(), &text)) {
      g_windowMgr.ErrorMsg(MsgStr(kDigitsOnlyMsg));
      return;
    }
    // A box without an item must still hold a clean text, but the identification and price checks
    // do not apply to it.
    if (i >= static_cast<int>(m_items.size())) continue;
    if (!m_items[static_cast<size_t>(i)].m_isIdentified) {
      g_windowMgr.ErrorMsg(MsgStr(kUnidentifiedMsg));
      return;
    }
    const int64_t price = PriceOf(text);
    zero = zero || price <= 0;
    high = high || price > kPriceCap;
  }
  // Any answer but yes returns with the window still open and no price written, so the user can
  // correct the boxes.
  if (zero && g_windowMgr.ErrorMsg(MsgStr(kZeroPriceMsg), 2) != ID_YES) return;
  if (high && g_windowMgr.ErrorMsg(MsgStr(kHighPriceMsg), 2) != ID_YES) return;
  const std::string title = m_titleEdit->GetText();
  if (title.empty()) {
    g_windowMgr.ErrorMsg(MsgStr(kNoTitleMsg));
    return;
  }
  for (int i = 0; i < m_slots; ++i) {
    const std::string& text = cleaned[static_cast<size_t>(i)];
    // The box itself is asked for its length, because the cleaned text always holds the added
    // blank and is never empty.
    if (g_serviceType == 2 && m_priceEdits[static_cast<size_t>(i)]->GetTextLen() == 0) {
      g_windowMgr.ErrorMsg(MsgStr(kDigitsOnlyMsg));
      return;
    }
    g_session.SetMyVendingPrice(i,
                                static_cast<int32_t>(std::min<int64_t>(std::atoll(text.c_str()), INT32_MAX)));
  }
  // The list goes with the request: print it first, from the prices now set.
  std::vector<ItemInfo> sale;
  for (int i = 0; i < g_session.GetMyVendingItemCount(); ++i) sale.push_back(g_session.GetMyVendingItemAt(i));
  // The title is passed as a pointer into a local string, valid only during this call. The last
  // value 1 asks to open; the cancel button sends the same message with 0.
  ToGame(MM_REQ_OPENSTORE, reinterpret_cast<intptr_t>(title.c_str()), 1);
  // The window is deleted here, so the lines below must use only locals and the session, no
  // members.
  g_windowMgr.DeleteWindow(WID_MERCHANT_SHOP_MAKE);
  ChatLine("======================  SALE LIST  ======================", kRuleColor);
  for (const ItemInfo& item : sale)
    ChatLine("    " + item.GetDisplayName() + "  :  " + PriceText(item.m_realPrice) + "  Tibi", kLineColor);
  char money[16];
  FormatThousands(g_session.m_money, money);
  ChatLine(std::string("                                          Current Tibi : ") + money + " Tibi",
           kMoneyColor);
  ChatLine("============================ ============================", kRuleColor);
}

intptr_t UIMerchantShopMakeWnd::SendMsg(UIWindow*, int message, intptr_t v1, intptr_t, intptr_t, intptr_t) {
  switch (message) {
    case UM_COMMAND:
      if (v1 == ID_OK) Open();
      if (v1 == ID_CANCEL) {
        const std::string title = m_titleEdit->GetText();
        ToGame(MM_REQ_OPENSTORE, reinterpret_cast<intptr_t>(title.c_str()), 0);
        g_windowMgr.DeleteWindow(WID_MERCHANT_SHOP_MAKE);
      }
      return 0;
    case UM_SCROLL:
      return ScrollBy(static_cast<int>(v1));
    case UM_SCROLL_PAGEUP:
      // A page is three of the four rows, so one row stays in view as a reference.
      return ScrollBy(-(kShownRows - 1));
    case UM_SCROLL_PAGEDOWN:
      return ScrollBy(kShownRows - 1);
    case UM_REFRESHITEM:
      Refresh();
      return 0;
    case UM_SETWNDINFO:
      m_wndInfo = reinterpret_cast<UIWndInfo*>(v1);
      ApplyWndInfo(WI_MERCHANTSHOPMAKE, m_wndInfo, g_windowMgr.GetRendererWidth(),
                   g_windowMgr.GetRendererHeight());
      // The record may be null, in which case the window keeps its place.
      if (m_wndInfo) Move(m_wndInfo->x, m_wndInfo->y);
      return 0;
    case UM_DROPITEM:
      TakeFromCart();
      return 0;
    default:
      return 0;
  }
}
