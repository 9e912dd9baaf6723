// The auction window: the tabs lay out their controls on every refresh and draw the session's auction list;
// every request goes through the game mode, and the answers come back as refreshes.
#include "ui/windows/mail/UIAuctionWnd.h"

#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "app/Utilities.h"
#include "game/RequestRecords.h"
#include "platform/CodePage.h"
#include "session/MailAuction.h"
#include "session/Session.h"
#include "ui/MailAuctionMsgs.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UILinkText.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/mail/UIAuctionMsgWnd.h"
#include "ui/windows/mail/UIMailWriteWnd.h"

#include <algorithm>
#include <cstdio>

namespace {

// Controls not in use are parked here, outside the window, rather than destroyed.
constexpr int kAway = -100;
// The page labels' grey is darker than the layout's 0xC0C0C0, which a light skin shows too faintly to read.
constexpr uint32_t kRed = 0x0000FF, kWhite = 0xFFFFFF, kGrey = 0x707070, kHover = 0x9A9AFF;
constexpr uint32_t kSelectedBar = 0xE3DFFE, kSearchLine = 0x9994FE, kEditLine = 0xC2C2C2;
constexpr int kMsgAuction = 1055, kMsgTabNames = 1056, kMsgItem = 1060, kMsgItemName = 1061;
constexpr int kMsgPrices = 1062, kMsgSeller = 1063, kMsgBuyer = 1064, kMsgEndTime = 1065;
constexpr int kMsgHours = 1067, kMsgFee = 1068, kMsgNoneFound = 1069, kMsgNoSales = 1070, kMsgNoBids = 1071;
constexpr int kMsgBadInfo = 1072, kMsgNoItem = 1073, kMsgAlready = 1074, kMsgSearching = 1102;
constexpr int kMsgSearch = 1095, kMsgItemCount = 183, kMsgUnidentified = 1171, kMsgConsumable = 1172;
// The index is the category number and also the search type sent with the request, so the order
// must not change on its own.
constexpr int kCategoryMsgs[4] = {1091, 113, 1092, 1093};
constexpr int kKindMsgs[2] = {1061, 1094};
constexpr int kCategoryX[4] = {10, 73, 123, 173};
constexpr int kKindX[2] = {292, 362};
constexpr int kSearchEditX = 427, kSearchEditWidth = 80, kSearchButtonX = 515;
// The search types of the request: the four categories, by item name, by auction number.
constexpr int kSearchByName = 4, kSearchByNumber = 5;
// The buy-now start is one above the start price, the smallest gap NormalisePrices leaves below
// the limit.
constexpr const char* kStartPrice = "10,000,000";
constexpr const char* kStartBuyNow = "10,000,001";
constexpr const char* kMenuBase = "유저인터페이스\\basic_interface\\auction_menu";

// Builds the item record that names, icons and the detail window work from. The item name is the
// id as decimal text, which ShowOnIcon passes on to find the picture. m_itemIndex holds the item
// id here, whereas a dropped item carries its drag index in it.
ItemInfo ItemOf(const AuctionEntry& e) {
  ItemInfo item;
  item.m_itemType = static_cast<int32_t>(e.itemType);
  item.m_itemIndex = e.itemId;
  item.m_num = static_cast<int16_t>(e.count);
  for (int i = 0; i < 4; ++i) item.m_slot[i] = e.cards[i];
  item.m_itemName = std::to_string(e.itemId);
  item.m_isIdentified = e.isIdentified;
  item.m_isDamaged = e.isDamaged;
  item.m_refiningLevel = e.refiningLevel;
  return item;
}

std::string Thousands(int64_t value) {
  char text[32];
  FormatThousands(value, text);
  return text;
}

// A typed price or running time: its digits as a number, at most the limit.
int32_t ReadAmount(UIEditCtrl* edit, int32_t limit) {
  return std::clamp(ParseNumberText(edit->GetText()), 0, limit);
}

// Swaps the red and blue bytes and drops the top one: 0xFF8000 becomes 0x0080FF.
uint32_t GdiOf(uint32_t rgb) { return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16); }

// New controls start parked and join the parent's children; Layout or a draw brings them into
// view. Null text leaves the edit as created.
UIEditCtrl* MakeEdit(UIWindow* parent, int width, int maxBytes, const char* text) {
  auto* edit = new UIEditCtrl();
  edit->m_maxLength = maxBytes;
  edit->Create(width, 16);
  edit->SetBackColor(255, 255, 255);
  edit->Move(kAway, kAway);
  parent->AddChild(edit);
  if (text) edit->SetText(text);
  return edit;
}

UILinkText* MakeLabel(UIWindow* parent, int id, uint32_t color) {
  auto* label = new UILinkText();
  label->Init("", color, 0, 12, 0);
  label->m_hoverColor = kHover;
  label->SetId(id);
  label->Move(kAway, kAway);
  parent->AddChild(label);
  return label;
}

UIClickBitmapButton* MakeIcon(UIWindow* parent) {
  auto* icon = new UIClickBitmapButton();
  icon->Create(24, 24);
  icon->Move(kAway, kAway);
  parent->AddChild(icon);
  return icon;
}

// The item's picture on an icon button, with the "name : count" tooltip.
void ShowOnIcon(UIClickBitmapButton* icon, const ItemInfo& item, const std::string& name) {
  char path[512];
  CSession::GetItemBmpPathById(item.m_itemName.c_str(), path, sizeof path, item.m_isIdentified != 0);
  // All three button states get the same picture, so the button looks alike in each of them. A
  // picture without width leaves the button's size alone.
  for (int state = 0; state < 3; ++state) icon->SetBitmapName(path, state);
  if (icon->GetUpWidth() > 0) icon->Resize(icon->GetUpWidth(), icon->GetUpHeight());
  icon->SetToolTip(FormatMsg(MsgStr(kMsgItemCount), {name, item.m_num}).c_str());
}

}  // namespace

void UIAuctionWnd::PlaceSearchRow() {
  // The radios keep to their places unless the caption before one would reach it; the search box then
  // takes what is left before its button.
  PlaceRadioRow(m_categoryRadios, kCategoryX, 4, 242);
  // The edit starts at 427, or further right if the radio row returns more, and its width shrinks
  // to stop 2 pixels before the button: from 427 it keeps 80, from 450 it gets 515 - 2 - 450 = 63.
  const int editX = std::max(kSearchEditX, PlaceRadioRow(m_kindRadios, kKindX, 2, 272));
  m_searchEdit->Move(editX, 270);
  m_searchEdit->Resize(std::min(kSearchEditWidth, kSearchButtonX - 2 - editX), m_searchEdit->GetHeight());
  m_search->Move(kSearchButtonX, 265);
}

// Creates the controls of all four tabs once; switching tabs later only moves them. Layout comes
// last, since it moves every child and needs the members set.
void UIAuctionWnd::OnCreate(int width, int) {
  m_close = AddMailButton(this, "close", width - 15, 2, ID_CLOSE);
  m_close->SetToolTip("Close");
  const char* tabNames[4] = {"auction_view", "auction_add", "auction_sell", "auction_buy"};
  const int tabX[4] = {6, 77, 148, 218};
  for (int i = 0; i < 4; ++i) m_tabs[i] = AddMailButton(this, tabNames[i], tabX[i], 264, ID_VIEW + i);
  for (int row = 0; row < kRows; ++row) {
    m_rowIcons[row] = MakeIcon(this);
    m_rowNames[row] = MakeLabel(this, ID_ROW_NAME, 0);
    m_rowSellers[row] = MakeLabel(this, 0, 0);
    m_rowBuyers[row] = MakeLabel(this, 0, 0);
  }
  m_prev = MakeLabel(this, ID_PREV_PAGE, kGrey);
  m_prev->SetCaption(MsgStr(1053));
  m_prev->FitWidth(100, 14);
  m_next = MakeLabel(this, ID_NEXT_PAGE, kGrey);
  m_next->SetCaption(MsgStr(1054));
  m_next->FitWidth(100, 14);
  for (int i = 0; i < 4; ++i) {
    auto* radio = new UIRadioButton();
    radio->m_secondLook = 1;
    radio->Create(60, 12);
    radio->SetText(MsgStr(kCategoryMsgs[i]));
    radio->Move(kAway, kAway);
    AddChild(radio);
    radio->SendMsg(this, UM_SETSTATE, i == m_category, 0, 0, 0);
    m_categoryRadios[i] = radio;
  }
  for (int i = 0; i < 2; ++i) {
    auto* radio = new UIRadioButton();
    radio->m_secondLook = 1;
    radio->Create(70, 12);
    radio->SetText(MsgStr(kKindMsgs[i]));
    radio->Move(kAway, kAway);
    AddChild(radio);
    radio->SendMsg(this, UM_SETSTATE, i == m_searchKind, 0, 0, 0);
    m_kindRadios[i] = radio;
  }
  m_searchEdit = MakeEdit(this, kSearchEditWidth, 246, nullptr);
  m_search = AddMailButton(this, "search", kAway, kAway, ID_SEARCH);
  m_search->SetToolTip(MsgStr(kMsgSearch));
  m_registerIcon = MakeIcon(this);
  m_registerName = MakeLabel(this, 0, 0);
  m_priceEdit = MakeEdit(this, 65, 11, kStartPrice);
  m_buyNowEdit = MakeEdit(this, 65, 11, kStartBuyNow);
  m_hoursEdit = MakeEdit(this, 28, 2, nullptr);
  m_register = AddMailButton(this, "add", kAway, kAway, ID_REGISTER);
  m_cancel = AddMailButton(this, "cancel", kAway, kAway, ID_CANCEL_AUCTION);
  m_finish = AddMailButton(this, "finish", kAway, kAway, ID_FINISH);
  m_rebid = AddMailButton(this, "buy", kAway, kAway, ID_REBID);
  Layout();
}

// Ids from ID_VIEW to ID_PURCHASE_TAB index the tab array, which works because OnCreate numbers
// the tabs on from ID_VIEW. An unknown id gives null.
UIBitmapButton* UIAuctionWnd::GetButton(int id) const {
  switch (id) {
    case ID_CLOSE:
      return m_close;
    case ID_SEARCH:
      return m_search;
    case ID_REGISTER:
      return m_register;
    case ID_CANCEL_AUCTION:
      return m_cancel;
    case ID_FINISH:
      return m_finish;
    case ID_REBID:
      return m_rebid;
    default:
      return id >= ID_VIEW && id <= ID_PURCHASE_TAB ? m_tabs[id - ID_VIEW] : nullptr;
  }
}

// Looks the selection up by auction id on each call, so it survives a reordered list and becomes
// null when the auction is no longer listed. The pointer leads into g_mailAuction.auctions and
// must not be kept across a change of that list.
const AuctionEntry* UIAuctionWnd::GetSelected() const {
  if (!m_hasSelection) return nullptr;
  for (const AuctionEntry& e : g_mailAuction.auctions)
    if (e.auctionId == m_selectedId) return &e;
  return nullptr;
}

// Parks every child except the close button and the tabs, then places what the current tab needs.
// Row labels, row icons and the item being registered stay parked here and are placed by OnDraw,
// so a layout must be followed by a redraw, as UM_REFRESH does.
void UIAuctionWnd::Layout() {
  for (UIWindow* c : GetChildren()) {
    bool fixed = c == m_close;
    for (UIBitmapButton* tab : m_tabs) fixed = fixed || c == tab;
    if (!fixed) c->Move(kAway, kAway);
  }
  const bool selected = GetSelected() != nullptr;
  switch (m_tab) {
    case kViewTab:
      m_prev->Move(325, 240);
      m_next->Move(400, 240);
      m_prev->SetDisabled(0);
      m_next->SetDisabled(0);
      // The page links vanish at the ends of the range. A page count of 0, as a new search sets
      // it, hides the next link as well.
      if (m_page == 1) {
        m_prev->Move(kAway, kAway);
        m_prev->SetDisabled(1);
      }
      if (m_pageCount == 0 || m_pageCount == m_page) {
        m_next->Move(kAway, kAway);
        m_next->SetDisabled(1);
      }
      PlaceSearchRow();
      break;
    case kRegisterTab:
      m_priceEdit->Move(162, 80);
      m_buyNowEdit->Move(240, 80);
      m_hoursEdit->Move(420, 80);
      m_register->Move(438, 265);
      m_cancel->Move(496, 265);
      break;
    case kSaleTab:
      m_finish->SetDisabled(!selected);
      m_cancel->SetDisabled(!selected);
      if (selected) {
        m_finish->Move(438, 265);
        m_cancel->Move(496, 265);
      }
      break;
    case kPurchaseTab:
      m_rebid->Move(465, 265);
      m_rebid->SetDisabled(!selected);
      break;
    default:
      break;
  }
}

// Starts a search at page 1. The old results go first, and m_searching makes the empty list read
// as a search under way until a refresh with a non-zero first value arrives. The value is a number
// or a text pointer, depending on the type.
void UIAuctionWnd::StartSearch(int type, intptr_t value) {
  g_mailAuction.auctions.clear();
  m_searching = true;
  SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
  m_page = 1;
  m_pageCount = 0;
  SendGameMsg(MM_REQ_AUCTION_0251, type, value, 1);
}

void UIAuctionWnd::Command(UIWindow* sender, int id) {
  switch (id) {
    case ID_VIEW:
      m_tab = kViewTab;
      // The old radios are switched off before the indices go to 0, since the indices are what
      // finds them.
      m_categoryRadios[m_category]->SendMsg(this, UM_SETSTATE, 0, 0, 0, 0);
      m_kindRadios[m_searchKind]->SendMsg(this, UM_SETSTATE, 0, 0, 0, 0);
      m_category = m_searchKind = 0;
      m_categoryRadios[0]->SendMsg(this, UM_SETSTATE, 1, 0, 0, 0);
      m_kindRadios[0]->SendMsg(this, UM_SETSTATE, 1, 0, 0, 0);
      m_page = 1;
      m_pageCount = 0;
      SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
      SendGameMsg(MM_REQ_AUCTION_0251, 0, 0, 1);
      return;
    case ID_REGISTER_TAB:
      // Register disables this button when it sends, so a fresh form enables it again.
      m_register->SetDisabled(0);
      m_tab = kRegisterTab;
      m_registerItem = ItemInfo{};
      m_priceEdit->SetText(kStartPrice);
      m_buyNowEdit->SetText(kStartBuyNow);
      m_hoursEdit->SetText("");
      SendGameMsg(MM_REQ_AUCTION_024B, 0);
      SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
      return;
    case ID_SALE_TAB:
    case ID_PURCHASE_TAB:
      m_tab = id == ID_SALE_TAB ? kSaleTab : kPurchaseTab;
      SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
      // 0 asks for the player's sales, 1 for the purchases.
      SendGameMsg(MM_REQ_AUCTION_025C, id == ID_SALE_TAB ? 0 : 1);
      return;
    case ID_RADIO:
      m_page = 1;
      m_pageCount = 0;
      // The radios share one id and are told apart by sender. A category radio searches at once,
      // with its index as the type; a kind radio only changes what the search button will do.
      for (int i = 0; i < 4; ++i) {
        if (sender != m_categoryRadios[i]) continue;
        g_mailAuction.auctions.clear();
        m_searching = true;
        SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
        m_category = i;
        for (int k = 0; k < 4; ++k) m_categoryRadios[k]->SendMsg(this, UM_SETSTATE, k == i, 0, 0, 0);
        SendGameMsg(MM_REQ_AUCTION_0251, i, 0, 1);
        return;
      }
      for (int i = 0; i < 2; ++i) {
        if (sender != m_kindRadios[i]) continue;
        m_searchKind = i;
        for (int k = 0; k < 2; ++k) m_kindRadios[k]->SendMsg(this, UM_SETSTATE, k == i, 0, 0, 0);
      }
      return;
    case ID_SEARCH: {
      const std::string text = m_searchEdit->GetText();
      if (m_searchKind == 1) {
        // A text that is not a number searches auction 0.
        const uint32_t number = static_cast<uint32_t>(std::max(TextToInt(text.c_str()), 0));
        StartSearch(kSearchByNumber, static_cast<intptr_t>(number));
      } else if (!text.empty()) {
        // The request carries a bare pointer, so the text is held in a member that outlives this
        // block.
        m_searchText = text;
        StartSearch(kSearchByName, reinterpret_cast<intptr_t>(m_searchText.c_str()));
      }
      return;
    }
    case ID_REGISTER:
      Register();
      return;
    case ID_CANCEL_AUCTION:
      if (m_tab == kRegisterTab) {
        // The flag lives in g_mailAuction and outlasts the window; left set, it would make
        // Register refuse in the next one.
        g_mailAuction.isAuctionRequestPending = 0;
        SendGameMsg(MM_REQ_AUCTION_024B, 1);
        g_windowMgr.DeleteWindow(WID_AUCTION);
      } else if (m_tab == kSaleTab) {
        if (const AuctionEntry* e = GetSelected()) {
          SendGameMsg(MM_REQ_AUCTION_024E, e->auctionId);
          // The tab shows the player's sales: those are asked for again.
          SendGameMsg(MM_REQ_AUCTION_025C, 0);
        }
      }
      return;
    case ID_CLOSE:
      g_windowMgr.DeleteWindow(WID_AUCTION);
      return;
    case ID_FINISH:
    case ID_REBID:
      OpenConfirm(id == ID_FINISH ? UIAuctionMsgWnd::kEndAuction : UIAuctionMsgWnd::kRebid, false);
      return;
    default:
      return;
  }
}

// Sends the prices and hours for the placed item once everything holds: no request pending, an
// item placed and three values above 0. Sending disables the button and sets the pending flag,
// which blocks a second request.
void UIAuctionWnd::Register() {
  const bool placed = m_registerItem.m_itemIndex != 0;
  if (g_mailAuction.isAuctionRequestPending) {
    AddChatLine(MsgStr(placed ? kMsgAlready : kMsgNoItem), kRed);
    return;
  }
  if (!placed) {
    AddChatLine(MsgStr(kMsgNoItem), kRed);
    return;
  }
  const int32_t price = ReadAmount(m_priceEdit, kMaxPrice), buyNow = ReadAmount(m_buyNowEdit, kMaxPrice);
  const int32_t hours = ReadAmount(m_hoursEdit, kMaxHours);
  if (price > 0 && buyNow > 0 && hours > 0) {
    m_register->SetDisabled(1);
    SendGameMsg(MM_REQ_AUCTION_024D, price, buyNow, hours);
    g_mailAuction.isAuctionRequestPending = 1;
    return;
  }
  AddChatLine(MsgStr(kMsgBadInfo), kWhite);
  // The focus goes to the first bad field in the order price, buy-now, hours: with 5,000, 6,000
  // and 0 it goes to the hours.
  g_windowMgr.SetFocus(price <= 0 ? m_priceEdit : buyNow <= 0 ? m_buyNowEdit : m_hoursEdit);
}

// Accepts only inventory items, and none while the exchange window is open. The record serves just
// for this test; TakeDropped fetches the drag again through GetGameDragRecord, since UM_DROPITEM
// carries no data here.
void UIAuctionWnd::OnDropItem(int, int, const void* dragInfo) {
  const auto* drag = static_cast<const DragRecord*>(dragInfo);
  if (!drag || g_windowMgr.FindWindow(WID_EXCHANGE) || drag->m_dragSource != DRAG_INVENTORY) {
    SendGameMsg(MM_CANCEL_DRAG);
    return;
  }
  SendMsg(this, UM_DROPITEM, 0, 0, 0, 0);
}

// Puts the dragged item into the register form. Each path ends with MM_CANCEL_DRAG, which ends the
// drag whether the item was taken or refused.
void UIAuctionWnd::TakeDropped() {
  const DragRecord* drag = GetGameDragRecord();
  if (m_tab != kRegisterTab || !drag) {
    // Nothing is placed from here; the drag still ends.
    SendGameMsg(MM_CANCEL_DRAG);
    return;
  }
  // With 1 this request gives up the item placed before, so it goes out ahead of the new item's
  // request; the refusals below then empty the form to match.
  if (m_registerItem.m_itemIndex) SendGameMsg(MM_REQ_AUCTION_024B, 1);
  if (!drag->m_dragIdentified) {
    m_registerItem = ItemInfo{};
    AddChatLine(MsgStr(kMsgUnidentified), kRed);
  } else if (drag->m_dragItemType >= 0 && drag->m_dragItemType <= 2) {
    m_registerItem = ItemInfo{};
    AddChatLine(MsgStr(kMsgConsumable), kRed);
  } else {
    ItemInfo item;
    item.m_itemType = drag->m_dragItemType;
    // A non-zero index doubles as the mark of a placed item, which Register, OnDraw and ShowDetail
    // test.
    item.m_itemIndex = drag->m_dragIndex;
    item.m_isIdentified = drag->m_dragIdentified;
    item.m_num = 1;
    item.m_itemName = drag->m_dragName;
    for (int i = 0; i < 4; ++i) item.m_slot[i] = drag->m_dragCards[i];
    item.m_refiningLevel = drag->m_dragRefine;
    m_registerItem = item;
    ShowOnIcon(m_registerIcon, m_registerItem, m_registerItem.GetDisplayName());
    SendGameMsg(MM_REQ_AUCTION_024C, m_registerItem.m_itemIndex, 1);
  }
  SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
  SendGameMsg(MM_CANCEL_DRAG);
}

// Selects by auction id and notes the row for OpenMenu. An id that is not in the list leaves
// nothing selected.
void UIAuctionWnd::Select(uint32_t auctionId) {
  m_hasSelection = false;
  const std::vector<AuctionEntry>& list = g_mailAuction.auctions;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].auctionId != auctionId) continue;
    m_hasSelection = true;
    m_selectedId = auctionId;
    m_selectedRow = static_cast<int>(i % kRows);
    return;
  }
}

// The menu window hands every message to its icon bar, so these calls set up the bar: the bitmap
// stem, the auction id and this window as owner. The choice comes back as UM_MENU_SELECTED.
void UIAuctionWnd::OpenMenu(uint32_t auctionId) {
  g_windowMgr.DeleteWindow(WID_AUCTION_MENU);
  UIWindow* menu = g_windowMgr.MakeWindow(WID_AUCTION_MENU);
  if (!menu) return;
  menu->SendMsg(this, UIAuctionMsgWnd::UM_AUCTION_SETENTRY, 0, 2,
                reinterpret_cast<intptr_t>(plat::Cp949(kMenuBase)), 0);
  menu->SendMsg(this, 102, static_cast<intptr_t>(auctionId), 0, 0, 0);
  menu->Resize(55, 40);
  menu->SendMsg(this, UM_MENU_SETOWNER, WID_AUCTION, 0, 0, 0);
  // The position depends on the selected row, so Select must have run: row 2 gives y 152.
  // GetAbsPos turns it into screen coordinates in place, and Move keeps the menu off the right and
  // bottom edges.
  int x = 140, y = m_selectedRow * 40 + 72;
  GetAbsPos(x, y);
  menu->Move(x, y);
}

// Replaces an open box by a new one. The mode goes in first and then the entry, whose price is the
// buy-now price only for a buy-now. The name is a local string, which is enough because the box
// copies it during the call.
void UIAuctionWnd::OpenConfirm(int mode, bool buyNow) {
  g_windowMgr.DeleteWindow(WID_AUCTION_MSG);
  UIWindow* box = g_windowMgr.MakeWindow(WID_AUCTION_MSG);
  if (box) {
    box->SendMsg(this, UM_SETSTATE, mode, 0, 0, 0);
    if (const AuctionEntry* e = GetSelected(); e && e->itemId != 0) {
      const std::string name = ItemOf(*e).GetDisplayName();
      box->SendMsg(this, UIAuctionMsgWnd::UM_AUCTION_SETENTRY, static_cast<intptr_t>(e->auctionId),
                   reinterpret_cast<intptr_t>(name.c_str()), buyNow ? e->buyNowPrice : e->price, 0);
    }
  }
  SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
}

// On the register tab the placed item is shown and the id ignored; elsewhere the id, which
// DrawRows stored on the icon, finds the entry.
void UIAuctionWnd::ShowDetail(uint32_t auctionId) {
  ItemInfo item;
  if (m_tab == kRegisterTab) {
    if (!m_registerItem.m_itemIndex) return;
    item = m_registerItem;
  } else {
    const AuctionEntry* found = nullptr;
    for (const AuctionEntry& e : g_mailAuction.auctions)
      if (e.auctionId == auctionId) found = &e;
    if (!found || found->itemId == 0) return;
    item = ItemOf(*found);
  }
  // The message carries the address of a local, so the detail window has to copy what it keeps
  // before the call returns.
  if (UIWindow* detail = g_windowMgr.MakeWindow(WID_ITEM_COLLECTION))
    detail->SendMsg(this, UM_SET_ITEMINFO, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}

void UIAuctionWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) UIFrameWnd::OnLBtnDown(x, y);
}

// A click on the window itself closes the menu and drops the selection. The flag is cleared before
// the refresh, because Layout asks GetSelected which buttons to show.
void UIAuctionWnd::OnLBtnUp(int x, int y) {
  g_windowMgr.DeleteWindow(WID_AUCTION_MENU);
  m_hasSelection = false;
  SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
  UIFrameWnd::OnLBtnUp(x, y);
}

void UIAuctionWnd::OnRBtnUp(int, int) {
  g_windowMgr.DeleteWindow(WID_AUCTION_MENU);
  m_hasSelection = false;
  SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
}

// Tidies the register form on each draw of its tab. A price field with the focus is left alone, or
// its text would change in the middle of typing; it is tidied once the focus has gone.
void UIAuctionWnd::NormalisePrices() {
  const int32_t price = ReadAmount(m_priceEdit, kMaxPrice);
  if (g_windowMgr.GetFocus() != m_priceEdit) m_priceEdit->SetText(Thousands(price).c_str());
  if (g_windowMgr.GetFocus() != m_buyNowEdit) {
    int32_t buyNow = ReadAmount(m_buyNowEdit, kMaxPrice);
    // Buy-now is kept above the price: 4,000 against 5,000 becomes 5,001. Only with the price at
    // kMaxPrice do the two come out equal.
    if (buyNow <= price) buyNow = std::min(price + 1, kMaxPrice);
    m_buyNowEdit->SetText(Thousands(buyNow).c_str());
  }
  const std::string hoursText = m_hoursEdit->GetText();
  const int hours = TextToInt(hoursText.c_str());
  // The hours are corrected even with the focus, but only when out of range, so a valid text is
  // not rewritten while it is typed.
  if (hours < 0 || hours > kMaxHours)
    m_hoursEdit->SetText(std::to_string(std::clamp(hours, 0, kMaxHours)).c_str());
}

void UIAuctionWnd::DrawCentred(int x0, int width, int y, const std::string& text, uint32_t color) {
  const int w = GetTextWidth(text.c_str(), 0, 0, 12, 0);
  DrawText((width - w) / 2 + x0, y, text.c_str(), 0, 0, 12, color);
}

void UIAuctionWnd::PlaceLabel(UILinkText* label, const std::string& text, int cut, int x0, int width, int y) {
  label->SetCaption(text.c_str());
  // The label is fitted first and measured after, as cutting changes the width that has to be
  // centred.
  label->FitWidth(cut, 14);
  const int w = GetTextWidth(label->GetShownText().c_str(), 0, 0, 12, 0);
  label->Move((width - w) / 2 + x0, y);
}

// Draws the first kRows entries and moves their labels and icons into place, so it relies on
// OnDraw having parked all rows before. The view tab spaces rows 34 pixels apart from y 70, the
// others 38 from y 72: row 2 lies at 138 or 148.
void UIAuctionWnd::DrawRows() {
  const std::vector<AuctionEntry>& list = g_mailAuction.auctions;
  const bool view = m_tab == kViewTab;
  const size_t shown = std::min<size_t>(list.size(), kRows);
  const AuctionEntry* selected = GetSelected();
  for (size_t i = 0; i < shown; ++i) {
    const AuctionEntry& e = list[i];
    const int row = static_cast<int>(i);
    const int y = view ? 70 + 34 * row : 72 + 38 * row;
    // Comparing addresses works because GetSelected points into this same list. The bar is painted
    // before the row's texts, which it would otherwise cover.
    if (selected == &e) FillRect(1, y - 8, 548, 31, kSelectedBar);
    if (e.itemId != 0) {
      const ItemInfo item = ItemOf(e);
      UILinkText* name = m_rowNames[row];
      const int cut = view ? 86 : 99;
      if (view) name->m_normalColor = GdiOf(item.GetNameColor());
      // The auction id travels with the controls: the name's value comes back as the second value
      // of a link click, the icon's id as the first value of a right click.
      name->m_value = static_cast<int>(e.auctionId);
      item.GetDisplayName(m_rowText);
      PlaceLabel(name, m_rowText, cut, 68, cut, y);
      ShowOnIcon(m_rowIcons[row], item, m_rowText);
      m_rowIcons[row]->SetId(static_cast<int>(e.auctionId));
      m_rowIcons[row]->Move(view ? 21 : 20, y - 4);
    }
    const std::string prices = Thousands(e.price) + " / " + Thousands(e.buyNowPrice);
    const std::string end = FormatMailDate(e.endTime);
    if (view) {
      DrawCentred(156, 150, y + 2, prices);
      if (!e.seller.empty()) PlaceLabel(m_rowSellers[row], e.seller, 72, 309, 72, y);
      if (!e.buyer.empty()) PlaceLabel(m_rowBuyers[row], e.buyer, 72, 384, 72, y);
      DrawCentred(459, 90, y, end);
    } else {
      DrawCentred(170, 171, y + 2, prices);
      // The seller labels serve for the other party here: the buyer on the sale tab, the seller on
      // the purchase tab.
      const std::string& other = m_tab == kSaleTab ? e.buyer : e.seller;
      if (!other.empty()) PlaceLabel(m_rowSellers[row], other, 93, 344, 93, y);
      DrawCentred(440, 109, y + 2, end);
    }
  }
}

// The search button follows the edit as it is typed in, which redraws the edit alone.
void UIAuctionWnd::OnProcess() {
  const bool empty = m_searchEdit->GetTextLen() == 0;
  if (m_search->IsDisabled() != static_cast<int>(empty)) m_search->SetDisabled(empty);
}

void UIAuctionWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const char* bg = m_tab == kViewTab       ? "유저인터페이스\\basic_interface\\auction_bg_0.bmp"
                   : m_tab == kRegisterTab ? "유저인터페이스\\basic_interface\\auction_bg_1.bmp"
                                           : "유저인터페이스\\basic_interface\\auction_bg_2.bmp";
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949(bg)), false);
  char title[128];
  std::snprintf(title, sizeof title, "%s - %s", MsgStr(kMsgAuction), MsgStr(kMsgTabNames + m_tab));
  DrawTitleText(10, 2, title, kTitleStripHeight, m_w);
  DrawText(16, 30, MsgStr(kMsgItem), 0, 0, 12, 0);
  // The rows' controls are placed again below for the entries shown.
  for (int row = 0; row < kRows; ++row) {
    // Without this, a shorter list would leave the controls of former rows standing.
    m_rowIcons[row]->Move(kAway, kAway);
    m_rowNames[row]->Move(kAway, kAway);
    m_rowSellers[row]->Move(kAway, kAway);
    m_rowBuyers[row]->Move(kAway, kAway);
  }
  if (m_tab == kViewTab) {
    DrawText(88, 30, MsgStr(kMsgItemName), 0, 0, 12, 0);
    DrawText(177, 30, MsgStr(kMsgPrices), 0, 0, 12, 0);
    DrawText(327, 30, MsgStr(kMsgSeller), 0, 0, 12, 0);
    DrawText(401, 30, MsgStr(kMsgBuyer), 0, 0, 12, 0);
    DrawText(480, 30, MsgStr(kMsgEndTime), 0, 0, 12, 0);
    DrawRows();
    FillRect(428, 286, 78, 1, kSearchLine);
    m_search->SetDisabled(m_searchEdit->GetTextLen() == 0);
    char pages[32];
    std::snprintf(pages, sizeof pages, "%d / %d", m_page, m_pageCount);
    DrawText(362, 242, pages, 0, 0, 12, kGrey);
    // An empty list has two meanings, told apart by m_searching: no answer yet, or nothing found.
    if (g_mailAuction.auctions.empty()) {
      if (m_searching)
        DrawText(250, 100, MsgStr(kMsgSearching), 0, 0, 12, 0);
      else
        DrawText(200, 100, MsgStr(kMsgNoneFound), 0, 0, 12, 0);
    }
  } else if (m_tab == kRegisterTab) {
    DrawText(88, 30, MsgStr(kMsgItemName), 0, 0, 12, 0);
    DrawText(180, 30, MsgStr(kMsgPrices), 0, 0, 12, 0);
    DrawText(334, 30, MsgStr(kMsgSeller), 0, 0, 12, 0);
    DrawText(406, 30, MsgStr(kMsgHours), 0, 0, 12, 0);
    DrawText(490, 30, MsgStr(kMsgFee), 0, 0, 12, 0);
    if (m_registerItem.m_itemIndex) {
      m_registerItem.GetDisplayName(m_rowText);
      PlaceLabel(m_registerName, m_rowText, 94, 63, 94, 80);
      m_registerIcon->Move(20, 74);
    } else {
      m_registerName->Move(kAway, kAway);
      m_registerIcon->Move(kAway, kAway);
    }
    FillRect(164, 96, 63, 1, kEditLine);
    FillRect(242, 96, 63, 1, kEditLine);
    FillRect(417, 96, 24, 1, kEditLine);
    DrawText(233, 82, "/", 0, 0, 12, 0);
    DrawCentred(310, 83, 80, g_session.GetCharName());
    NormalisePrices();
    const int hours = std::clamp(TextToInt(m_hoursEdit->GetText()), 0, kMaxHours);
    const std::string fee = Thousands(FeeOf(hours));
    DrawTextRight(520, 82, fee.c_str(), 0, 0, 12, 0);
    DrawText(526, 82, "Tibi", 0, 0, 12, 0);
  } else {
    DrawText(97, 30, MsgStr(kMsgItemName), 0, 0, 12, 0);
    DrawText(206, 30, MsgStr(kMsgPrices), 0, 0, 12, 0);
    DrawText(471, 30, MsgStr(kMsgEndTime), 0, 0, 12, 0);
    DrawText(375, 30, MsgStr(m_tab == kSaleTab ? kMsgBuyer : kMsgSeller), 0, 0, 12, 0);
    DrawRows();
    if (g_mailAuction.auctions.empty())
      DrawText(200, 100, MsgStr(m_tab == kSaleTab ? kMsgNoSales : kMsgNoBids), 0, 0, 12, 0);
  }
  if (UIWindow* box = g_windowMgr.FindWindow(WID_AUCTION_MSG)) box->Invalidate();
}

intptr_t UIAuctionWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                               intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      Command(sender, static_cast<int>(val1));
      return 0;
    case UM_DROPITEM:
      TakeDropped();
      return 0;
    case UM_MENU_SELECTED:
      // Entry 1 of the menu is the buy-now, any other the bid; the box opens for the auction
      // selected when the menu was opened.
      OpenConfirm(val1 == 1 ? UIAuctionMsgWnd::kBuyNow : UIAuctionMsgWnd::kBid, val1 == 1);
      return 0;
    case UM_REFRESH:
      // A non-zero first value ends the search notice, a non-zero second one sets the page count.
      // The window's own refreshes pass zeros and so change neither.
      if (val1) m_searching = false;
      if (val2) m_pageCount = static_cast<int>(std::clamp<intptr_t>(val2, 0, 0xFFFF));
      Layout();
      InvalidateAll();
      return 0;
    case UM_LINK_LCLICK:
      if (val1 == ID_ROW_NAME) {
        if (m_tab == kSaleTab || m_tab == kPurchaseTab) {
          Select(static_cast<uint32_t>(val2));
          SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
        }
      } else if (val1 == ID_PREV_PAGE || val1 == ID_NEXT_PAGE) {
        // The page does not step below 1 or past m_pageCount; at an end the same page is asked for
        // again.
        if (val1 == ID_PREV_PAGE && m_page > 1) --m_page;
        if (val1 == ID_NEXT_PAGE && m_page < m_pageCount) ++m_page;
        const MailAuctionState& last = g_mailAuction;
        // Paging repeats the last search as g_mailAuction recorded it, not the fields as they now
        // read. The text is copied, so the pointer sent does not lead into that shared state.
        const std::string text = last.auctionSearchText;
        const intptr_t value = last.auctionSearchKind == kSearchByName
                                   ? reinterpret_cast<intptr_t>(text.c_str())
                                   : static_cast<intptr_t>(last.auctionSearchNumber);
        SendGameMsg(MM_REQ_AUCTION_0251, last.auctionSearchKind, value, m_page);
      }
      return 0;
    case UM_LINK_RCLICK:
      if (val1 == ID_ROW_NAME && m_tab == kViewTab) {
        Select(static_cast<uint32_t>(val2));
        // The menu opens only if the auction is still listed, since it is placed by the row that
        // Select noted.
        if (GetSelected()) OpenMenu(static_cast<uint32_t>(val2));
        SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
      }
      return 0;
    case UM_CLICKBUTTON_RCLICK:
      ShowDetail(static_cast<uint32_t>(val1));
      return 0;
    case UM_AUCTION_CLEAR_ITEM:
      m_registerItem = ItemInfo{};
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
