// The auction window (window 120): four tabs to search the items on sale, put an item up, and follow the
// player's own sales and bids.
#pragma once

#include "session/ItemInfo.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

// Declares a tabbed window that keeps its state in one object: the current tab and page, the
// search filters, the selected entry and the item waiting to be put up. Input comes in through the
// overrides of UIFrameWnd. The controls are held as plain pointers that start null, so the getters
// that return them give null until the controls have been made. The row controls sit in arrays of
// kRows entries, so one row number reaches across them.
struct AuctionEntry;
class UIBitmapButton;
class UIClickBitmapButton;
class UIEditCtrl;
class UILinkText;
class UIRadioButton;

class UIAuctionWnd : public UIFrameWnd {
 public:
  enum Tab { kViewTab = 0, kRegisterTab = 1, kSaleTab = 2, kPurchaseTab = 3 };
  // The four tab ids run in the same order as Tab, so an id minus ID_VIEW gives the tab: 247 - 245
  // = 2, which is kSaleTab. Renumbering either enum alone breaks that match.
  enum Control : int {
    ID_CANCEL_AUCTION = 119,
    ID_RADIO = 149,
    ID_VIEW = 245,
    ID_REGISTER_TAB = 246,
    ID_SALE_TAB = 247,
    ID_PURCHASE_TAB = 248,
    ID_ROW_NAME = 249,
    ID_PREV_PAGE = 250,
    ID_NEXT_PAGE = 251,
    ID_REGISTER = 252,
    ID_FINISH = 253,
    ID_REBID = 254,
    ID_SEARCH = 255,
  };
  // Sizes the row arrays below, so a row number passed to GetRowName has to be from 0 to 4.
  static constexpr int kRows = 5;
  // Low enough that the sum of two such prices, 1,999,999,998, still fits an int32_t.
  static constexpr int32_t kMaxPrice = 999999999;
  // At this limit FeeOf gives 48 * 12000 = 576,000.
  static constexpr int kMaxHours = 48;

  void OnDropItem(int x, int y, const void* dragInfo) override;
  void OnCreate(int width, int height) override;
  void OnProcess() override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetTab() const { return m_tab; }
  int GetPage() const { return m_page; }
  int GetPageCount() const { return m_pageCount; }
  bool IsSearching() const { return m_searching; }
  const AuctionEntry* GetSelected() const;
  int GetCategory() const { return m_category; }
  int GetSearchKind() const { return m_searchKind; }
  // Refers to the member itself, so a caller that needs the item for longer than the window must
  // copy it.
  const ItemInfo& GetRegisterItem() const { return m_registerItem; }
  UIEditCtrl* GetSearchEdit() const { return m_searchEdit; }
  // 0 gives the price, 1 the buy-now price, and any other number the hours.
  UIEditCtrl* GetPriceEdit(int i) const { return i == 0 ? m_priceEdit : i == 1 ? m_buyNowEdit : m_hoursEdit; }
  UIBitmapButton* GetButton(int id) const;
  UILinkText* GetPageLabel(bool next) const { return next ? m_next : m_prev; }
  UILinkText* GetRowName(int row) const { return m_rowNames[row]; }
  UIRadioButton* GetCategoryRadio(int i) const { return m_categoryRadios[i]; }
  UIRadioButton* GetKindRadio(int i) const { return m_kindRadios[i]; }
  // The fee of a running time: 12,000 for each hour.
  static int64_t FeeOf(int hours) { return static_cast<int64_t>(hours) * 12000; }

 private:
  void Layout();
  void Command(UIWindow* sender, int id);
  void StartSearch(int type, intptr_t value);
  void Register();
  void TakeDropped();
  void Select(uint32_t auctionId);
  void OpenMenu(uint32_t auctionId);
  void OpenConfirm(int mode, bool buyNow);
  void ShowDetail(uint32_t auctionId);
  void NormalisePrices();
  void DrawRows();
  void DrawCentred(int x0, int width, int y, const std::string& text, uint32_t color = 0);
  void PlaceSearchRow();
  void PlaceLabel(UILinkText* label, const std::string& text, int cut, int x0, int width, int y);

  int m_tab = kViewTab;
  // Pages count from 1, while a page count of 0 means there are none.
  int m_page = 1, m_pageCount = 0;
  bool m_searching = false;
  int m_selectedRow = 0;
  uint32_t m_selectedId = 0;  // the selected entry's auction id; 0 for none
  bool m_hasSelection = false;
  int m_category = 0, m_searchKind = 0;
  ItemInfo m_registerItem;
  UIBitmapButton *m_close = nullptr, *m_tabs[4] = {};
  UIBitmapButton *m_search = nullptr, *m_register = nullptr, *m_cancel = nullptr, *m_finish = nullptr,
                 *m_rebid = nullptr;
  UIClickBitmapButton* m_rowIcons[kRows] = {};
  UILinkText* m_rowNames[kRows] = {};
  std::string m_rowText;  // a row's item name as drawn (kept: a repaint allocates nothing)
  UILinkText* m_rowSellers[kRows] = {};
  UILinkText* m_rowBuyers[kRows] = {};
  UILinkText *m_prev = nullptr, *m_next = nullptr;
  UIRadioButton* m_categoryRadios[4] = {};
  UIRadioButton* m_kindRadios[2] = {};
  UIEditCtrl *m_searchEdit = nullptr, *m_priceEdit = nullptr, *m_buyNowEdit = nullptr, *m_hoursEdit = nullptr;
  UIClickBitmapButton* m_registerIcon = nullptr;
  UILinkText* m_registerName = nullptr;
  std::string m_searchText;  // the kept copy of the last search by name
};
