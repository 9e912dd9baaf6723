// The mailbox (window 117): the mail list seven to a page, and the page on which a mail is written with one
// attached item and an amount of money.
#pragma once

#include "session/ItemInfo.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIBitmapButton;
class UIEditCtrl;
class UILinkText;
class UIMultiLineEditCtrl;
class UIStaticText;

class UIMailWriteWnd : public UIFrameWnd {
 public:
  enum Page { kListPage = 0, kComposePage = 1 };
  enum Control : int {
    ID_SEND = 239,
    ID_CANCEL_MAIL = 241,
    ID_TIBI_INPUT = 242,
    ID_TIBI_SET = 243,
    ID_PREV_PAGE = 250,
    ID_NEXT_PAGE = 251,
    ID_SENDER = 256,
    ID_TITLE = 257,
  };
  static constexpr int kRowsPerPage = 7;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnDropItem(int x, int y, const void* dragInfo) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetPage() const { return m_page; }
  int GetListPage() const { return m_listPage; }
  int GetPageCount() const { return m_pageCount; }
  int GetTibiInput() const { return m_tibiInput; }
  const ItemInfo& GetAttachedItem() const { return m_item; }
  // A window opened only to write one letter (to a friend or a party member) closes when the letter is
  // cancelled: it holds no fetched mail list to go back to.
  void SetCloseWithLetter(bool close) { m_closeWithLetter = close; }
  UIEditCtrl* GetRecipientEdit() const { return m_recipient; }
  UIEditCtrl* GetTitleEdit() const { return m_title; }
  UIMultiLineEditCtrl* GetBodyEdit() const { return m_body; }
  UIEditCtrl* GetTibiEdit() const { return m_tibiEdit; }
  UIStaticText* GetTibiLabel() const { return m_tibiLabel; }
  UIBitmapButton* GetButton(int id) const;
  UILinkText* GetSenderLabel(int row) const { return m_senders[row]; }
  UILinkText* GetTitleLabel(int row) const { return m_titles[row]; }
  UILinkText* GetPageLabel(bool next) const { return next ? m_next : m_prev; }

 private:
  void PlaceControls();
  void ResetCompose(bool clear);
  void StartCompose(const char* recipient);
  void Send();
  void OpenTibiInput();
  void SetTibi();
  void AttachDropped();
  bool OnAttachment(int x, int y) const;
  void DrawList();

  int m_page = kListPage;
  int m_listPage = 1, m_pageCount = 0;
  int m_tibiInput = 0;
  bool m_closeWithLetter = false;
  ItemInfo m_item;
  std::string m_bodyBuffer;  // the body as the send request takes it: length byte, text, terminator
  UIBitmapButton *m_close = nullptr, *m_send = nullptr, *m_cancel = nullptr;
  UIBitmapButton *m_tibiInputButton = nullptr, *m_tibiSetButton = nullptr;
  UILinkText *m_prev = nullptr, *m_next = nullptr;
  UILinkText* m_senders[kRowsPerPage] = {};
  UILinkText* m_titles[kRowsPerPage] = {};
  UIEditCtrl *m_recipient = nullptr, *m_title = nullptr, *m_tibiEdit = nullptr;
  UIMultiLineEditCtrl* m_body = nullptr;
  UIStaticText* m_tibiLabel = nullptr;
};

// A mail button: "basic_interface\<name>.bmp" normal, "_a.bmp" for hover and press, sized by the first.
UIBitmapButton* AddMailButton(UIWindow* parent, const char* name, int x, int y, int id);
// A time (seconds since 1970) in local time through the date pattern "%m", "%d", "%H" fields.
std::string FormatMailDate(uint32_t seconds);
