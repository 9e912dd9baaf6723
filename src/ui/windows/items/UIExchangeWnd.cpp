// The trade between two players: the own offer on the left, the partner's on the right, and the lock, OK
// and cancel steps that the server confirms.
#include "ui/windows/items/UIExchangeWnd.h"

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
#include "ui/UIEditCtrl.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UIExchangeAcceptWnd.h"
#include "ui/windows/general/UINpcInputNumberWnd.h"
#include "ui/windows/items/DragItem.h"
#include "ui/windows/items/UIItemListWnd.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Shows both sides of a running trade and turns presses and drops into requests to the game mode.
// Refresh copies the session's trade slots into two packed lists that drawing and hit testing
// share, so an item change appears only after UM_REFRESHITEM, while the money is read from the
// session at each draw. The usual order is items dropped and money typed, OK, a lock message for
// each side, then the exchange button. The lock flags and the sent flags decide which buttons
// show, and OK, cancel and exchange are each requested once per window.
constexpr int kTitleMsg = 206;
constexpr int kMoneyBytes = 9;
constexpr int kHiddenBelow = 120;  // a button moved this far down lies outside the window
constexpr int kPartnerColumnX = 280;
constexpr uint32_t kPartnerColor = 0xB4B4B4, kMoneyShade = 0xC8C8C8;
constexpr int kPartnerX = 62;  // where the title bar names the partner
// The chat window's message that gives the typing back to its input line.
constexpr int UM_CHAT_FOCUSINPUT = 54;
// The count dialog's destination for a stack offered to the trade.
constexpr int kExchangeCountMode = 5;

// Outside a game mode the result is 0, which the OK step takes as nothing to wait for.
intptr_t ToGame(int message, intptr_t v1 = 0, intptr_t v2 = 0) {
  CMode* mode = g_modeMgr.GetGameMode();
  return mode ? mode->SendMsg(message, v1, v2, 0) : 0;
}

UIBitmapButton* TradeButton(UIWindow* parent, const char* name, int x, int y, int id) {
  return AddBitmapButton(parent, std::string(plat::Cp949("유저인터페이스\\btn_")) + name, x, y, id);
}

}  // namespace

// The three buttons must exist before PlaceButtons runs, since it moves them without a null check.
void UIExchangeWnd::OnCreate(int, int h) {
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
  m_ok = TradeButton(this, "ok", 3, h - 23, ID_OK);
  m_exchange = TradeButton(this, "exchange", 260, h - 23, ID_EXCHANGE);
  m_cancel = TradeButton(this, "cancel", 510, h - 23, ID_CANCEL);
  // Return keeps the typed amount (a plain box would empty itself): the box is the window's only one, so
  // the focus comes back to it with the amount selected, and OK offers it.
  m_moneyEdit = new UITabEditCtrl();
  m_moneyEdit->m_maxLength = kMoneyBytes;
  m_moneyEdit->SetBackColor(232, 232, 232);
  m_moneyEdit->Create(64, 16);
  m_moneyEdit->Move(160, 330);
  AddChild(m_moneyEdit);
  m_moneyEdit->SetText("0");
  g_windowMgr.SetFocus(m_moneyEdit);
  m_moneyEdit->SelectAll();
  SetDefaultCommands(ID_DEFAULT, ID_DEFAULT);
  PlaceButtons();
}

UIBitmapButton* UIExchangeWnd::GetButton(int id) const {
  return id == ID_OK ? m_ok : id == ID_EXCHANGE ? m_exchange : id == ID_CANCEL ? m_cancel : nullptr;
}

// OnDraw paints disabled pictures of OK and exchange at the same spots, so moving a button 120
// down uncovers its disabled picture. The own lock flag is used as a factor and must stay 0 or 1.
void UIExchangeWnd::PlaceButtons() {
  m_ok->Move(3, m_h - 23 + kHiddenBelow * m_ownLocked);
  const bool exchangeShown = m_ownLocked && m_partnerLocked && !m_exchangeSent;
  m_exchange->Move(260, m_h - 23 + (exchangeShown ? 0 : kHiddenBelow));
  m_cancel->Move(510, m_h - 23);
}

// The box stays a child of the window, only moved out of the way; the null pointer is what marks
// it as out of use. A later OK then skips the money step, and a second lock message returns at
// once instead of sending the focus to the chat again.
void UIExchangeWnd::RetireMoneyEdit() {
  if (!m_moneyEdit) return;
  if (g_windowMgr.GetFocus() == m_moneyEdit) g_windowMgr.SetFocus(nullptr);
  m_moneyEdit->Move(129, 500);
  m_moneyEdit = nullptr;
  if (UIWindow* chat = g_windowMgr.FindWindow(WID_CHAT)) chat->SendMsg(this, UM_CHAT_FOCUSINPUT, 0, 0, 0, 0);
}

// Empty slots (count 0) are left out, so list positions are not slot numbers: with slots 0 and 3
// filled the lists hold them at 0 and 1.
void UIExchangeWnd::Refresh() {
  m_ownItems.clear();
  m_partnerItems.clear();
  for (int slot = 0; slot < kSlots; ++slot) {
    const ItemInfo own = g_session.GetTradeItemAt(slot), partner = g_session.GetPartnerTradeItemAt(slot);
    if (own.m_num != 0) m_ownItems.push_back(own);
    if (partner.m_num != 0) m_partnerItems.push_back(partner);
  }
  Invalidate();
}

// Without a positive id only the name is shown. Service type 6 leaves out the id code, and
// snprintf cuts a line longer than the buffer.
std::string UIExchangeWnd::PartnerLine() const {
  if (m_partnerId <= 0) return m_partnerName;
  char line[96];
  if (g_serviceType == 6)
    std::snprintf(line, sizeof line, "%s  Lv%d", m_partnerName.c_str(), m_partnerLevel);
  else
    std::snprintf(line, sizeof line, "%s  Lv%d (%s)", m_partnerName.c_str(), m_partnerLevel,
                  PartnerIdCode(static_cast<uint32_t>(m_partnerId)).c_str());
  return line;
}

// The outputs are written only on a hit. The result is a copy, so callers may change it without
// touching the lists.
bool UIExchangeWnd::HitItem(int x, int y, ItemInfo* out, int* row, bool* partner) const {
  if (x < 4 || x > m_w - 4 || y < 20 || y > m_h - 41) return false;
  const bool right = x >= kPartnerColumnX;
  // Rows are counted from y 17: y 46 gives 29 / 30 = row 0, y 47 gives row 1, whose icon is drawn
  // from y 51.
  const int r = (y - 17) / kRowPitch;
  const std::vector<ItemInfo>& items = right ? m_partnerItems : m_ownItems;
  // The row as drawn: hidden pet eggs take none.
  const int index = r < kSlots ? UIItemListWnd::ShownEntryIndex(items, 0, r) : -1;
  if (index < 0) return false;
  *out = items[static_cast<size_t>(index)];
  if (row) *row = r;
  if (partner) *partner = right;
  return true;
}

// The detail window gets the address of a local copy, which is valid only during this call.
void UIExchangeWnd::OnRBtnDown(int x, int y) {
  ItemInfo item;
  if (!HitItem(x, y, &item)) return;
  if (UIWindow* detail = g_windowMgr.MakeWindow(WID_ITEM_COLLECTION))
    detail->SendMsg(this, UM_SET_ITEMINFO, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}

void UIExchangeWnd::OnMouseHover(int x, int y) {
  ItemInfo item;
  int row = 0;
  bool partner = false;
  if (!HitItem(x, y, &item, &row, &partner)) return;
  // The type is changed on the copy alone; the listed item keeps its own.
  item.m_itemType = 20;
  // The balloon hangs on the row, not on the pointer: row 2 gives y 64, above its icon at y 81.
  int sx = partner ? 321 : 42, sy = 4 + kRowPitch * row;
  GetAbsPos(sx, sy);
  if (CMode* mode = g_modeMgr.GetCurMode())
    mode->ShowHelpBalloon(item.GetDisplayName().c_str(), sx, sy, CSession::GetItemTextColor(item));
}

// Only inventory items are taken, and none once the own side is locked; every refusal has to end
// the drag as well. The offer itself is sent by UM_DROPITEM.
void UIExchangeWnd::OnDropItem(int, int, const void* dragInfo) {
  const auto* drag = static_cast<const DragRecord*>(dragInfo);
  if (!drag || m_ownLocked || drag->m_dragSource != DRAG_INVENTORY) {
    ToGame(MM_CANCEL_DRAG);
    return;
  }
  TakeDrop(this, *drag, kExchangeCountMode);
}

// k counts drawn rows, not list entries, so hidden entries leave no gap. HitItem maps its rows by
// the same rule, and the two must stay in step.
void UIExchangeWnd::DrawColumn(const std::vector<ItemInfo>& items, int x) {
  int k = 0;
  for (const ItemInfo& item : items) {
    if (k == kSlots) break;
    if (UIItemListWnd::IsHiddenEntry(item)) continue;
    DrawItemIcon(x + 4, 21 + kRowPitch * k, item, 0, 0);
    DrawItemName(x + 36, 29 + kRowPitch * k, item, 0, 0, 12, 0);
    ++k;
  }
}

// The light text goes down twice, the black text last and one pixel lower, so the light copies
// remain as an edge above it.
void UIExchangeWnd::DrawMoney(int32_t amount, int rightX) {
  char text[16];
  FormatThousands(amount, text);
  DrawTextRight(rightX - 1, 331, text, 0, 0, 16, kMoneyShade);
  DrawTextRight(rightX, 331, text, 0, 0, 16, kMoneyShade);
  DrawTextRight(rightX, 332, text, 0, 0, 16, 0x000000);
}

void UIExchangeWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\titlebar_fix2.bmp")), false);
  DrawBitmap(0, 17, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\exchange_bg2.bmp")), false);
  const std::string title = std::string(MsgStr(kTitleMsg)) + " : ";
  DrawTitleText(12, 3, title.c_str(), kTitleStripHeight, kPartnerX);
  DrawTitleText(kPartnerX, 3, PartnerLine().c_str(), kTitleStripHeight, m_w, 0, kPartnerColor);
  DrawBitmap(3, m_h - 23, LoadUIBitmap(plat::Cp949("유저인터페이스\\btn_ok_dis.bmp")), false);
  DrawBitmap(260, m_h - 23, LoadUIBitmap(plat::Cp949("유저인터페이스\\btn_exchange_dis.bmp")), false);
  for (int i = 0; i < kSlots; ++i) {
    DrawItemSlotBg(12, 20 + kRowPitch * i);
    DrawItemSlotBg(291, 20 + kRowPitch * i);
  }
  // A locked side is filled after its slots and before its items, so the items stay visible on the
  // lock colour.
  if (m_ownLocked) FillRect(4, 21, 272, 310, SkinColorRef(10, 6));
  if (m_partnerLocked) FillRect(283, 21, 272, 310, SkinColorRef(10, 6));
  DrawColumn(m_ownItems, 12);
  DrawColumn(m_partnerItems, 291);
  DrawMoney(g_session.m_tradeMoney, 220);
  DrawMoney(g_session.m_partnerTradeMoney, 500);
}

// The retry runs the whole OK command again, so it reads the box afresh and an amount typed during
// the wait counts.
void UIExchangeWnd::OnProcess() {
  UIFrameWnd::OnProcess();
  if (m_okWaiting && !m_okSent) SendMsg(this, UM_COMMAND, ID_OK, 0, 0, 0);
}

intptr_t UIExchangeWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                intptr_t v4) {
  switch (message) {
    case UM_COMMAND:
      if (v1 == ID_OK && !m_okSent) {
        if (m_moneyEdit) {
          const int32_t typed = UINpcInputNumberWnd::ReadNumber(m_moneyEdit->GetText());
          // The upper bound is kept at 0 or more because std::clamp needs ordered bounds. With
          // 5000 owned, a typed 9000 becomes 5000.
          const int32_t amount = std::clamp(typed, 0, std::max(g_session.m_money, 0));
          // The request carries the new total, not the addition: 1000 already offered and 5000
          // typed ask for 6000. The sum is made in 64 bits and capped at INT32_MAX, so it cannot
          // wrap. Index 0 stands for the money where items send their own index.
          const int64_t offered = static_cast<int64_t>(g_session.m_tradeMoney) + amount;
          // An item offer still waiting for its answer holds the money back: the press waits too (tried
          // again each frame), or the trade would lock without the money.
          m_okWaiting = ToGame(MM_REQ_EXCHANGE_ADD_ITEM, 0,
                               static_cast<intptr_t>(std::min<int64_t>(offered, INT32_MAX)));
          if (m_okWaiting) return 0;
        }
        // From here on OK is spent; the flag also stops the retry in OnProcess.
        m_okSent = 1;
        ToGame(MM_REQ_EXCHANGE_OK);
      } else if (v1 == ID_CANCEL && !m_cancelSent) {
        m_cancelSent = 1;
        ToGame(MM_REQ_EXCHANGE_CANCEL);
      } else if (v1 == ID_EXCHANGE && !m_exchangeSent) {
        m_exchangeSent = 1;
        ToGame(MM_REQ_EXCHANGE_COMMIT);
        // With the sent flag set this hides the exchange button again.
        PlaceButtons();
        Invalidate();
      }
      return 0;
    case UM_REFRESHITEM:
      Refresh();
      return 0;
    case UM_DROPITEM:
      if (const DragRecord* drag = GetGameDrag())
        ToGame(MM_REQ_EXCHANGE_ADD_ITEM, drag->m_dragIndex, drag->m_dragCount);
      // The drag ends whether or not an offer was made.
      ToGame(MM_CANCEL_DRAG);
      return 0;
    case UM_EXCHANGE_SETPARTNER:
      // The first value is a C string or null, the second the id, the third the level, cut to 16
      // bits.
      m_partnerName = v1 ? reinterpret_cast<const char*>(v1) : "";
      m_partnerId = static_cast<int32_t>(v2);
      m_partnerLevel = static_cast<int16_t>(v3);
      Invalidate();
      return 0;
    case UM_EXCHANGE_MYLOCK:
    case UM_EXCHANGE_PARTNERLOCK:
      // The locks may arrive in either order and are only ever set, never cleared. The money box
      // goes with the own lock; the partner's lock alone leaves it usable.
      if (message == UM_EXCHANGE_MYLOCK) m_ownLocked = 1;
      if (message == UM_EXCHANGE_PARTNERLOCK) m_partnerLocked = 1;
      if (m_ownLocked) RetireMoneyEdit();
      PlaceButtons();
      Invalidate();
      return 0;
    case UM_SCROLL:
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}
