// The item lists of shops, baskets, the storage and the cart: a saved record, resizing by whole cells from
// 120 pixels, one-column rows with a selected row, the presses, drops and hover of the lists, and the
// baskets' total with Buy and Cancel.
#include "ui/windows/items/UIDealListWnd.h"

#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "app/Utilities.h"
#include "game/RequestRecords.h"
#include "platform/CodePage.h"
#include "res/BitmapRes.h"
#include "session/Session.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/items/DragItem.h"

#include <algorithm>

namespace {

// Gives item list windows their sizing, presses, drops and drawing, and adds a total and two
// buttons for baskets. A saved record is applied by sending the window its own UM_RESIZE, so it
// passes through the same cell snapping and control placement as any other resize. ListItems fills
// m_items and returns their value, which ListBasket turns into the total line. For drops, DropFrom
// checks where the drag came from, and RequestMove sends the matching request and ends the drag.
// Sizing sets m_rows, which the drawing then uses as its limit.
constexpr int kStripStep = 8;
constexpr int kGripOffset = 15;
constexpr int kBarY = 14;
constexpr int kMinHeight = 120;

// Rounds up, so a partly covered step still counts: 121 over 8 gives 16. Zero or negative sizes
// give 0, which leaves the drawing loop with nothing to do.
int CeilDiv(int a, int b) { return a <= 0 ? 0 : (a + b - 1) / b; }

}  // namespace

UIDealListWnd::UIDealListWnd(int recordId) : m_recordId(recordId) { m_barVariant = 1; }

bool UIDealListWnd::IsTrading() { return g_windowMgr.FindWindow(WID_EXCHANGE) != nullptr; }

std::string UIDealListWnd::Thousands(int64_t amount) {
  char text[32];
  // The returned string copies the characters before the local buffer goes away.
  return FormatThousands(amount, text);
}

DragRecord* UIDealListWnd::Drag() { return GetGameDragRecord(); }

void UIDealListWnd::CancelDrag() { SendCurModeMsg(MM_CANCEL_DRAG); }

void UIDealListWnd::Refuse(int msgId) { AddChatLine(MsgStr(msgId), kRefusalColor); }

void UIDealListWnd::RefreshWindow(int windowId) {
  if (UIWindow* w = g_windowMgr.FindWindow(windowId)) w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
}

void UIDealListWnd::AddGripAndBar(int width, int height, int gripDirection) {
  m_gripDirection = gripDirection;
  m_grip = new UIResizeGrip();
  m_grip->SetDirection(gripDirection);
  m_grip->SetBitmapName(plat::Cp949("유저인터페이스\\btn_resize.bmp"));
  m_grip->Create(16, 16);
  m_grip->Move(width - kGripOffset, height - kGripOffset);
  AddChild(m_grip);
  m_scrollBar = new UIScrollBar();
  m_scrollBar->Init(width - kGripOffset, kBarY, 1, height - kGridY - m_bottom);
  AddChild(m_scrollBar);
  // ResizeSteps works out the same two counts after a size change, so a change to either formula
  // belongs in both places. A one-column list has a single column whatever its width.
  m_columns = m_oneColumn ? 1 : (width - kGridX) / kCell;
  m_rows = (height - kGridY - m_bottom) / kCell;
}

UIStaticText* UIDealListWnd::AddCaption(const char* text, int width) {
  auto* caption = new UIStaticText();
  caption->Create(width, 15);
  caption->Move(kCaptionX, 2);
  caption->FitText(text);
  AddChild(caption);
  m_captionLabel = caption;
  return caption;
}

void UIDealListWnd::OnCreated(int, int) { FitCaption(); }

void UIDealListWnd::FitCaption() {
  // The caption takes the title strip up to its buttons, which the service's font may need; one still too
  // long is cut with "..." and shows whole in its balloon.
  if (!m_captionLabel) return;
  const int room = TitleRoomRight(kCaptionX, kGridY, m_w - 4) - kCaptionX;
  // The label is only ever widened here, never narrowed.
  if (room > m_captionLabel->GetWidth()) m_captionLabel->Resize(room, m_captionLabel->GetHeight());
  // Fitting starts again from the full text, not from the cut one, so a caption shortened earlier
  // can regain its end when there is more room.
  m_captionLabel->FitText(m_captionLabel->GetFullText().c_str());
}

UIBitmapButton* UIDealListWnd::AddButton(const char* name, int x, int y, int id) {
  return AddBitmapButton(this, plat::Cp949("유저인터페이스\\") + std::string(name), x, y, id);
}

void UIDealListWnd::ApplyRecord(UIWndInfo* record) {
  m_record = record;
  if (!record) return;
  ApplyWndInfo(m_recordId, record, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
  // UM_RESIZE is ignored unless it carries this window's own grip direction, hence m_gripDirection
  // as the first value. Going through the message also runs PlaceControls, which a direct
  // ResizeSteps call would leave out.
  SendMsg(this, UM_RESIZE, m_gripDirection, record->w, record->h, 0);
  UIWindow::Move(record->x, record->y);
}

void UIDealListWnd::StoreInfo() { StoreWindowRect(*this, m_record); }

bool UIDealListWnd::ResizeSteps(int width, int height, int maxHeight) {
  width = std::clamp(width, 232, 320);
  // The clamp needs maxHeight to be at least 120; a smaller limit breaks std::clamp's
  // precondition.
  height = std::clamp(height, kMinHeight, maxHeight);
  // Widths step by whole cells from 280, not from the lower limit. The division cuts toward zero,
  // so a width less than one cell away from 280 on either side becomes 280.
  const int w = 280 + kCell * ((width - 280) / kCell);
  const int h = kMinHeight + kCell * ((height - kMinHeight) / kCell);
  // Most small pointer moves land on the same step; returning here spares the relayout and redraw.
  // The result tells the caller whether the size changed.
  if (w == m_w && h == m_h) return false;
  Resize(w, h);
  // Must follow Resize, since the caption's room is measured from the new m_w.
  FitCaption();
  m_columns = m_oneColumn ? 1 : (w - kGridX) / kCell;
  m_rows = (h - kGridY - m_bottom) / kCell;
  if (m_grip) m_grip->Move(w - kGripOffset, h - kGripOffset);
  if (m_scrollBar) {
    m_scrollBar->Move(w - kGripOffset, kBarY);
    m_scrollBar->Resize(m_scrollBar->GetWidth(), h - kGridY - m_bottom);
  }
  // Comes after m_rows and the bar's own length are updated, because the scroll range depends on
  // how many rows fit.
  UpdateScrollBar();
  Invalidate();
  return true;
}

void UIDealListWnd::SelectAt(int x, int y) {
  const int selected = GetItemIndexAt(x, y);
  if (selected == m_selected) return;
  m_selected = selected;
  Invalidate();
}

void UIDealListWnd::PressRow(int x, int y, int dragMsg, DragBy by) {
  if (y < kGridY) UIFrameWnd::OnLBtnDown(x, y);
  // Selecting comes first, so the SelectedItem fallback below already reflects this press.
  SelectAt(x, y);
  ItemInfo item = GetItemAt(x, y);
  // With no item directly under the point, the selected row's item is used instead and its detail
  // window is shown before the drag starts. If there is none either, no drag begins.
  if (item.m_itemName.empty()) {
    item = SelectedItem();
    if (item.m_itemName.empty()) return;
    ShowDetail(item, 1);
  }
  // The drag message carries either the whole record or the name, price and index. Both forms
  // point into the local item, so the pointers are good only during the call.
  if (by == DragBy::kRecord)
    SendGameMsg(dragMsg, reinterpret_cast<intptr_t>(&item));
  else
    SendGameMsg(dragMsg, reinterpret_cast<intptr_t>(item.m_itemName.c_str()), item.m_price, item.m_itemIndex);
}

ItemInfo UIDealListWnd::PressedItem(int x, int y) {
  // A press above the grid goes to the frame, and the caller gets an empty item, meaning there is
  // nothing to act on.
  if (y >= kGridY) return GetItemAt(x, y);
  UIFrameWnd::OnLBtnDown(x, y);
  return {};
}

int64_t UIDealListWnd::ListItems(const std::list<ItemInfo>& items,
                                 const std::function<bool(const ItemInfo&)>& keep) {
  m_items.clear();
  int64_t value = 0;
  for (const ItemInfo& item : items) {
    // Entries with index 0 and those the filter refuses are left out of both the list and its
    // value. An empty filter keeps the rest.
    if (item.m_itemIndex == 0 || (keep && !keep(item))) continue;
    m_items.push_back(item);
    // Widened before multiplying, so a large stack at a high price does not overflow 32 bits.
    // Three items at a charged price of 50 add 150.
    value += static_cast<int64_t>(item.m_num) * item.m_realPrice;
  }
  Invalidate();
  UpdateScrollBar();
  return value;
}

const DragRecord* UIDealListWnd::DropFrom(const void* dragInfo, std::initializer_list<int> sources) {
  const auto* drag = static_cast<const DragRecord*>(dragInfo);
  // A drop is refused when the record is null, while the exchange window is open, or when its
  // source is not listed. Refusal ends the drag here; an accepted drag is left running for the
  // caller to finish.
  if (drag && !IsTrading() && std::find(sources.begin(), sources.end(), drag->m_dragSource) != sources.end())
    return drag;
  CancelDrag();
  return nullptr;
}

void UIDealListWnd::RequestMove(std::initializer_list<std::pair<int, int>> messageOfSource) {
  if (const DragRecord* drag = Drag()) {
    for (const auto& [source, message] : messageOfSource)
      if (drag->m_dragSource == source) {
        // Only the first pair matching the drag's source is sent. The index and count are read
        // before CancelDrag, which runs even when nothing matched.
        SendGameMsg(message, drag->m_dragIndex, drag->m_dragCount);
        break;
      }
  }
  CancelDrag();
}

void UIDealListWnd::ShowDetail(const ItemInfo& item, int shown) {
  if (UIWindow* detail = g_windowMgr.MakeWindow(WID_ITEM_COLLECTION))
    detail->SendMsg(this, UM_SET_ITEMINFO, reinterpret_cast<intptr_t>(&item), shown, 0, 0);
}

void UIDealListWnd::ToggleDetail(const ItemInfo& item) {
  // The index is part of the key, so two stacks of the same item stay distinct: name "501" at
  // index 3 gives "501#3". Asking again for the same key closes the detail window, but only if it
  // is still open; otherwise it is shown anew.
  const std::string key = item.m_itemName + "#" + std::to_string(item.m_itemIndex);
  if (m_detailKey == key && g_windowMgr.FindWindow(WID_ITEM_COLLECTION)) {
    g_windowMgr.DeleteWindow(WID_ITEM_COLLECTION);
    m_detailKey.clear();
    return;
  }
  m_detailKey = key;
  ShowDetail(item, 0);
}

void UIDealListWnd::OnRBtnDown(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex != 0 || !item.m_itemName.empty()) ShowDetail(item, 0);
}

std::string UIDealListWnd::HoverText(const ItemInfo& item) const { return item.GetDisplayName(); }

void UIDealListWnd::OnMouseHover(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemName.empty()) return;
  const std::string text = HoverText(item);
  if (text.empty()) return;
  // The balloon is anchored to the cell, not the pointer: the point is rounded down to its cell's
  // corner and raised 16 pixels, then made absolute. Moving within one cell therefore keeps it in
  // place.
  int sx = kGridX + kCell * ((x - kGridX) / kCell), sy = kGridY + kCell * ((y - kGridY) / kCell) - 16;
  GetAbsPos(sx, sy);
  ShowWindowBalloon(text.c_str(), sx, sy, CSession::GetItemTextColor(item) & 0xFFFFFFu);
}

intptr_t UIDealListWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                intptr_t val4) {
  switch (message) {
    case UM_RESIZE:
      if (val1 != m_gripDirection) return 0;
      ResizeSteps(static_cast<int>(val2), static_cast<int>(val3), m_maxHeight);
      // Runs even when the snapped size did not change, so PlaceControls must give the same result
      // when repeated.
      PlaceControls();
      g_windowMgr.RegisterSnapRect(this);
      return 0;
    case UM_SETWNDINFO:
      // Both 0 and -1 stand for no record and leave the current one untouched.
      if (val1 != 0 && val1 != -1) ApplyRecord(reinterpret_cast<UIWndInfo*>(val1));
      return 0;
    case UM_REFRESHITEM:
      Refresh();
      return 0;
    case UM_DROPITEM:
      TakeDropped(val1);
      return 0;
    default:
      return UIItemListWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

void UIDealListWnd::DrawRowText(const ItemInfo& item, int row) {
  DrawItemName(m_nameX, 29 + kCell * row, item, 0, 0, 12, 0);
}

std::string UIDealListWnd::PriceText(const ItemInfo& item, const char* tail) {
  const std::string charged = Thousands(item.m_realPrice);
  // An unchanged price is shown once. A base price of 100 charged at 80 reads "100 -> 80" followed
  // by the tail.
  if (item.m_price == item.m_realPrice) return FormatMsg(" %s %s", {charged, tail});
  return FormatMsg(" %d -> %s %s", {item.m_price, charged, tail});
}

std::string UIDealListWnd::CountedHover(const ItemInfo& item, const char* word) {
  const std::string name = item.GetDisplayName(), charged = Thousands(item.m_realPrice);
  if (item.m_price == item.m_realPrice)
    return FormatMsg("%s %d %s %s %s", {name, item.m_num, MsgStr(588), charged, word});
  return FormatMsg("%s %d %s %d -> %s %s", {name, item.m_num, MsgStr(588), item.m_price, charged, word});
}

void UIDealListWnd::DrawPricedRow(const ItemInfo& item, int row, const char* tail) {
  const std::string price = PriceText(item, tail);
  // Right-aligned to 18 pixels from the window's edge: in a window 280 wide, a 60 pixel price
  // starts at 202.
  const int y = 29 + kCell * row, priceX = m_w - 18 - GetTextWidth(price.c_str(), 0, 0, 12, 0);
  // A name that would run into its price (the service's font is wider than the layout's) is folded into
  // the room before it, as the vending shop's rows are.
  ItemNameRow name;
  BuildItemNameSegments(item, nullptr, &name, 0, 0);
  // Four pixels must stay free between the two, so a name ending at 196 still fits before a price
  // at 200. The qualified call picks this class's own row text, not a derived class's version.
  if (m_nameX + GetTextWidth(name.text, name.length, 0, 12, 0) + 4 <= priceX)
    UIDealListWnd::DrawRowText(item, row);
  else
    DrawItemNameFit(m_nameX, y, std::max(0, priceX - 4 - m_nameX), item, 0, 0, 12);
  DrawText(priceX, y, price.c_str(), 0, 0, 12, 0);
}

void UIDealListWnd::DrawRows() {
  DrawTitleBar(0, "");
  const int area = RowArea();
  CBitmapRes* left = LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\itemwin_left.bmp"));
  CBitmapRes* right = LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\itemwin_right.bmp"));
  const int rightX = m_w - (right ? right->GetWidth() : 0);
  // Rounding up covers the whole area: 100 pixels take 13 strips, the last running 4 pixels past
  // the end, and the button bar is drawn afterwards.
  for (int i = 0, n = CeilDiv(area, kStripStep); i < n; ++i) {
    DrawBitmap(0, kGridY + kStripStep * i, left, false);
    DrawBitmap(rightX, kGridY + kStripStep * i, right, false);
  }
  const uint32_t fill = SkinColorRef(2, 2);
  FillRect(20, kGridY, (m_w - 60) % kCell, area, fill);
  FillRect(20, kGridY + kCell * (area / kCell), m_w - 24, area % kCell, fill);
  DrawButtonBar(2);
  DrawUnderCells();
  for (int row = 0; row < m_rows; ++row) DrawItemSlotBg(kGridX, kGridY + kCell * row);
  // One cell less than the whole cells across, which leaves the first column's slots visible
  // behind the icons.
  FillRect(72, kGridY, (m_w - kGridX) / kCell * kCell - kCell, kCell * m_rows, fill);
  DrawBeforeRows();
  const uint32_t mark = SkinColorRef(6, 2);
  int row = 0;
  // The index i walks the list while row counts lines drawn. A hidden entry advances only i, so
  // with entry 1 hidden, entry 2 is drawn on row 1. A negative m_firstRow is raised to 0 first, as
  // it would turn into a huge unsigned index.
  for (size_t i = static_cast<size_t>(std::max(0, m_firstRow)); i < m_items.size() && row < m_rows; ++i) {
    const ItemInfo& item = m_items[i];
    if (IsHiddenEntry(item)) continue;
    // m_selected is a list index, so it is compared with i and not with row. The mark goes down
    // before the icon and text, or it would cover them.
    if (m_highlight && static_cast<int>(i) == m_selected) FillRect(72, 19 + kCell * row, 191, 28, mark);
    DrawItemIcon(44, 21 + kCell * row, item, 0, 0);
    DrawRowText(item, row);
    ++row;
  }
  DrawAfterRows();
}

void UIDealListWnd::DrawGrid() { UIItemListWnd::OnDraw(); }

void UIDealListWnd::OnDraw() {
  if (m_oneColumn)
    DrawRows();
  else
    DrawGrid();
}

// ---- The baskets.

UIDealBasketWnd::UIDealBasketWnd(int recordId) : UIDealListWnd(recordId) {
  // Set already here so that a UM_RESIZE for the bottom grip is accepted even before
  // AddBasketControls has made the grip.
  m_gripDirection = UIResizeGrip::kBottom;
}

void UIDealBasketWnd::AddBasketControls(int w, int h, const char* caption, int captionWidth,
                                        const char* firstButton) {
  m_totalLabel = new UIStaticText();
  m_totalLabel->Create(160, 15);
  m_totalLabel->Move(12, h - 21);
  AddChild(m_totalLabel);
  // Needs the label to exist, since SetTotalText otherwise only stores the text. A new basket
  // starts with a total of 0.
  SetTotalText(TotalText(0));
  AddCaption(caption, captionWidth);
  AddGripAndBar(w, h, UIResizeGrip::kBottom);
  m_buy = AddButton(firstButton, w - 106, h - 24, kBuyButton);
  m_cancel = AddButton("btn_cancel", w - 61, h - 24, kCancelButton);
}

void UIDealBasketWnd::PlaceControls() {
  // Each control is tested because a resize can be handled before the controls are made.
  if (m_totalLabel) m_totalLabel->Move(12, m_h - 20);
  if (m_buy) m_buy->Move(m_w - 106, m_h - 24);
  if (m_cancel) m_cancel->Move(m_w - 61, m_h - 24);
}

void UIDealBasketWnd::SetTotalText(const std::string& text) {
  m_totalText = text;
  if (m_totalLabel) m_totalLabel->SetText(text.c_str(), 0);
}

std::string UIDealBasketWnd::TotalText(int64_t total) const {
  return "Total : " + Thousands(total) + " Tibi";
}

void UIDealBasketWnd::ListBasket(const std::list<ItemInfo>& items) {
  // The total uses the charged prices, as ListItems sums them, and the label is rewritten with
  // each new list.
  m_total = ListItems(items);
  SetTotalText(TotalText(m_total));
}

void UIDealBasketWnd::CloseDeal(int listWindow, int basketWindow) {
  // This basket may be one of the two windows deleted, so its members should not be used after
  // these calls.
  g_windowMgr.DeleteWindow(listWindow);
  g_windowMgr.DeleteWindow(basketWindow);
  SendGameMsg(MM_CLOSE_SHOP_WINDOWS);
}
