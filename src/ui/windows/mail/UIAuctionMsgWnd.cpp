// The auction's confirmation box and the bid / buy-now menu beside a row of the search list.
#include "ui/windows/mail/UIAuctionMsgWnd.h"

#include "app/MsgStr.h"
#include "app/Utilities.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIIconMenuBar.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/mail/UIAuctionWnd.h"
#include "ui/windows/mail/UIMailWriteWnd.h"

#include <algorithm>
#include <cstdio>

namespace {

// Parking place for the edit: 65 by 16 pixels at -100, -100 lie wholly outside the window.
constexpr int kAway = -100;
constexpr size_t kNameBytes = 27;
constexpr int kMsgItemName = 1061, kMsgBuyQuestion = 1082, kMsgSellQuestion = 1083;
constexpr int kTitles[4] = {1084, 1085, 1086, 1087};

std::string Thousands(int64_t value) {
  char text[32];
  FormatThousands(value, text);
  return text;
}

std::string Labelled(int msgId, const std::string& value) {
  char line[160];
  std::snprintf(line, sizeof line, "%s : %s", MsgStr(msgId), value.c_str());
  return line;
}

}  // namespace

// The edit is created once and serves every mode; PlaceEdit then shows it for the starting mode,
// kBid.
void UIAuctionMsgWnd::OnCreate(int width, int) {
  AddMailButton(this, "close", width - 15, 4, ID_CLOSE)->SetToolTip("Close");
  m_amount = new UIEditCtrl();
  m_amount->m_maxLength = 11;
  m_amount->Create(65, 16);
  m_amount->SetBackColor(255, 255, 255);
  AddChild(m_amount);
  AddMailButton(this, "ok", 122, 129, ID_OK);
  AddMailButton(this, "cancel", 180, 129, ID_CANCEL);
  PlaceEdit();
}

void UIAuctionMsgWnd::PlaceEdit() {
  if (m_mode == kBid || m_mode == kRebid) {
    m_amount->Move(100, 88);
  } else {
    // The focus is taken away first, or typing would still go to an edit that is out of sight.
    if (g_windowMgr.GetFocus() == m_amount) g_windowMgr.SetFocus(nullptr);
    m_amount->Move(kAway, kAway);
  }
}

// Bid and re-bid end their second line with an open label, whose value is the edit that PlaceEdit
// puts beside it; buy-now and the end of an auction fill that line with text instead.
void UIAuctionMsgWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\auction_msg.bmp")), false);
  const char* title = MsgStr(kTitles[std::clamp(m_mode, 0, 3)]);
  DrawTitleText(10, 3, title, kTitleStripHeight, m_w);
  const std::string name = Labelled(kMsgItemName, m_itemName);
  DrawText(16, 31, name.c_str(), 0, 0, 12, 0);
  std::string first, second;
  switch (m_mode) {
    case kBid:
      first = Labelled(1075, Thousands(m_price));
      second = std::string(MsgStr(1076)) + " : ";
      break;
    case kBuyNow:
      first = Labelled(1077, Thousands(m_price));
      second = Labelled(1078, Thousands(g_session.m_money));
      DrawText(16, 130, MsgStr(kMsgBuyQuestion), 0, 0, 12, 0);
      break;
    case kEndAuction:
      first = Labelled(1079, Thousands(m_price));
      second = MsgStr(kMsgSellQuestion);
      break;
    default:
      first = Labelled(1080, Thousands(m_price));
      second = std::string(MsgStr(1081)) + " : ";
      break;
  }
  DrawText(16, 62, first.c_str(), 0, 0, 12, 0);
  DrawText(16, 91, second.c_str(), 0, 0, 12, 0);
}

// Sends the request the mode calls for. A bid and a re-bid send the typed amount, held between 0
// and kMaxPrice; a buy-now uses the same request with the fixed price, and ending an auction needs
// only its id.
void UIAuctionMsgWnd::Confirm() {
  switch (m_mode) {
    case kBid:
    case kRebid: {
      const int32_t amount = std::clamp(ParseNumberText(m_amount->GetText()), 0, UIAuctionWnd::kMaxPrice);
      m_amount->SetText(Thousands(amount).c_str());
      SendGameMsg(MM_REQ_AUCTION_024F, m_auctionId, amount);
      break;
    }
    case kBuyNow:
      SendGameMsg(MM_REQ_AUCTION_024F, m_auctionId, m_price);
      break;
    case kEndAuction:
      SendGameMsg(MM_REQ_025D, m_auctionId);
      break;
    default:
      break;
  }
}

// The opener sends UM_SETSTATE for the mode and UM_AUCTION_SETENTRY for the auction; neither
// touches the other's fields. OK acts on both, Cancel and Close drop them.
intptr_t UIAuctionMsgWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                  intptr_t val4) {
  switch (message) {
    case UM_SETSTATE:
      m_mode = static_cast<int>(std::clamp<intptr_t>(val1, kBid, kRebid));
      PlaceEdit();
      if (m_mode == kBid || m_mode == kRebid) g_windowMgr.SetFocus(m_amount);
      Invalidate();
      return 0;
    case UM_AUCTION_SETENTRY: {
      m_auctionId = static_cast<uint32_t>(val1);
      const char* name = reinterpret_cast<const char*>(val2);
      // The name is cut to 27 bytes and kept in m_itemName, so the sender's buffer may go after
      // the call; null counts as empty.
      m_itemName = CutText(name ? name : "", static_cast<int>(kNameBytes));
      m_price = static_cast<uint32_t>(val3);
      Invalidate();
      return 0;
    }
    case UM_COMMAND:
      if (val1 == ID_OK) {
        // Confirm reads the edit and the auction id, so it runs before the window is deleted.
        Confirm();
        g_windowMgr.DeleteWindow(WID_AUCTION_MSG);
        return 0;
      }
      if (val1 == ID_CANCEL || val1 == ID_CLOSE) {
        g_windowMgr.DeleteWindow(WID_AUCTION_MSG);
        return 0;
      }
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

// Adds 3 pixels each way, so 55 by 40 gives 58 by 43, and keeps the bar as large as the window.
// The bar does not exist until OnCreate has run.
void UIAuctionMenuWnd::Resize(int width, int height) {
  UIFrameWnd::Resize(width + 3, height + 3);
  if (m_menu) {
    m_menu->Resize(width + 3, height + 3);
    m_menu->Invalidate();
  }
}

void UIAuctionMenuWnd::Move(int x, int y) {
  const int screenW = g_windowMgr.GetRendererWidth(), screenH = g_windowMgr.GetRendererHeight();
  // Past the right or bottom limit the menu is set 10 pixels inside it: on a screen 800 wide, a
  // menu 58 wide asked for x 760 goes to 732, while 742 stays.
  if (x > screenW - GetWidth()) x = screenW - GetWidth() - 10;
  if (y > screenH - GetHeight()) y = screenH - GetHeight() - 10;
  UIFrameWnd::Move(x, y);
}

void UIAuctionMenuWnd::OnCreate(int width, int height) {
  m_menu = new UIIconMenuBar();
  m_menu->Create(width, height);
  m_menu->Move(0, 0);
  AddChild(m_menu);
}

void UIAuctionMenuWnd::OnDraw() { ClearSurface(kUIColorKey); }

// Every message goes to the bar and none to UIFrameWnd, so the setup messages sent to this window
// configure the bar. Before the bar exists the answer is 0.
intptr_t UIAuctionMenuWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                   intptr_t val4) {
  return m_menu ? m_menu->SendMsg(sender, message, val1, val2, val3, val4) : 0;
}
