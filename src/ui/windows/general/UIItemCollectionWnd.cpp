// The item detail view (window 12): picture, coloured name, description, expiry, card slots, pet-egg data and
// the book read buttons; window 82 is the same view for a card that sits in a slot of the item shown.
#include "ui/windows/general/UIItemCollectionWnd.h"

#include "app/ClientInfo.h"
#include "app/Language.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "res/File.h"
#include "session/ItemTable.h"
#include "session/Session.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UISpriteButton.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/general/UICardItemIllustWnd.h"
#include "ui/windows/social/UIBookWnd.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Shows one item in detail from its own copy of the item data, which ShowItem replaces when
// UM_SET_ITEMINFO arrives. That call picks the window height, the picture, the buttons and the
// text; drawing, hover and clicks then work from the copy. Pet data comes separately: SetPetData
// only stores it, and a following UM_SETTEXT rebuilds the text with it, so both must come after
// the item, which resets the pet data. Buttons that do not apply are moved out of the window, not
// deleted. Right-clicking a slotted card opens a second view for that card.
constexpr int kTitleStrip = 16;
constexpr uint32_t kAnimStepMs = 100;
constexpr int kBoxPitch = 25;

bool IsCard(int32_t id) { return HasCardAffixName(id); }

}  // namespace

// The window id is used to close the view and the record id to check and default its saved place;
// both must belong to the same window.
UIItemCollectionWnd::UIItemCollectionWnd(int windowId)
    : m_windowId(windowId),
      m_recordId(windowId == WID_COMBINED_CARD_ITEM_COLLECTION ? WI_COMBINEDCARDITEMCOLLECTION
                                                               : WI_ITEMCOLLECTION) {}

UICombinedCardItemCollectionWnd::UICombinedCardItemCollectionWnd()
    : UIItemCollectionWnd(WID_COMBINED_CARD_ITEM_COLLECTION) {}

void UIItemCollectionWnd::OnCreate(int w, int h) {
  m_textViewer = new UITextViewer();
  m_textViewer->Create(w - 98, h - 40);
  m_textViewer->Move(91, 31);
  // White is the starting value for the text background before the skin is asked for its colour.
  int r = 255, g = 255, b = 255;
  g_skinMgr.GetSkinColor(2, 2, &r, &g, &b);
  m_textViewer->m_backRed = r, m_textViewer->m_backGreen = g, m_textViewer->m_backBlue = b;
  m_textViewer->m_transparent = 0;
  AddChild(m_textViewer);
  AddSysButton(this, "close", w - 14, 3, kClose, "ESC");
  m_viewButton = AddBitmapButton(this, plat::Cp949("유저인터페이스\\btn_view"), 6, 6, kView);
  static const int kTexts[2] = {1294, 1295};
  for (int i = 0; i < 2; ++i) {
    auto* b = new UISpriteButton();
    b->SetSpriteName(plat::Cp949("book\\책읽기.spr"));
    b->SetActionName(plat::Cp949("book\\책읽기.act"));
    // A sprite frame without a size still gives a button at least one pixel wide and high.
    b->Create(std::max(1, b->GetFrameWidth(0, 0)), std::max(1, b->GetFrameHeight(0, 0)));
    // Parked outside the window until PlaceReadButtons finds that the item is a book the player
    // holds.
    b->Move(-100, -100);
    b->SetId(i == 0 ? kRead : kReadAloud);
    b->SetToolTip(MsgStr(kTexts[i]));
    AddChild(b);
    m_readButtons[i] = b;
  }
  m_animTime = 0;
  // A level of -1 marks that there is no pet data, so RebuildPetText writes no pet lines.
  m_petLevel = -1;
}

void UIItemCollectionWnd::StoreInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x;
  m_wndInfo->y = m_y;
  m_wndInfo->w = m_w;
  m_wndInfo->h = m_h;
}

// Decides whether ShowItem uses the taller window with the strip of card boxes: only for
// identified equipment that is neither a pet item nor forged.
bool UIItemCollectionWnd::ShowsCardSlots() const {
  return m_item.m_isIdentified && !m_item.IsPetItem() && m_item.IsEquipType() && !m_item.IsForged();
}

int UIItemCollectionWnd::SlotCount() const { return m_item.GetSlotCount(); }

// Ordinary equipment has four boxes however many slots it really has, so that the unusable ones
// can be drawn as disabled. Other items have just their slot count.
int UIItemCollectionWnd::BoxCount() const {
  return (m_item.IsEquipType() && !m_item.IsPetItem() && !m_item.IsForged()) ? 4 : SlotCount();
}

// Gives the index of the filled card box under a point, or -1 for an empty box or no box. Only the
// bottom 26 pixel rows count. The bounds are strict: x = 40 gives xs = 37, between 25 and 50,
// hence box 1, while x = 28 lies on the border and hits none.
int UIItemCollectionWnd::CardSlotAt(int x, int y) const {
  if (y <= m_h - 26) return -1;
  const int xs = x - 3;
  const int boxes = std::min(BoxCount(), 4);
  for (int i = 0; i < boxes; ++i)
    if (xs > kBoxPitch * i && xs < kBoxPitch * i + kBoxPitch) return m_item.m_slot[i] != 0 ? i : -1;
  return -1;
}

// The button is hidden by moving it above the top edge. It shows only for cards, and flag 1 hides
// it even for those.
void UIItemCollectionWnd::PlaceViewButton(int flag) {
  if (!m_viewButton) return;
  if (flag == 1)
    m_viewButton->Move(6, -100);
  else
    m_viewButton->Move(6, IsCard(m_item.GetItemId()) ? 6 : -94);
}

void UIItemCollectionWnd::PlaceReadButtons(bool restartAnimation) {
  // The inventory is searched by item id, so what counts is that the player holds at least one
  // such item, not where the shown one came from.
  const bool held =
      g_session.GetInventoryItemById(m_item.GetItemId()).m_num >= 1 && !m_item.m_itemName.empty();
  const bool book = held && IsBookItem(m_item.GetItemId());
  int x = 6;
  for (UISpriteButton* b : m_readButtons) {
    if (!b) continue;
    // Both buttons sit side by side, the second starting where the first ends. When the item is
    // not held they keep their x, and their y takes them out of sight.
    b->Move(held ? x : b->GetX(), book ? 6 : -94);
    x += b->GetWidth();
  }
  // A text rebuild passes false here and leaves a running animation undisturbed.
  if (!restartAnimation) return;
  m_animTime = book ? plat::TimeMs() : 0;
  if (m_readButtons[1]) m_readButtons[1]->m_animate = book ? 1 : 0;
}

void UIItemCollectionWnd::AddLine(const char* text, int width) {
  if (!m_textViewer) return;
  std::string line;
  // The charset tag goes in front of each line separately, and only when the language flag is set
  // and a language is loaded.
  if (g_languageFlag && g_language) line = g_language->GetCharsetTag(true);
  line += text ? text : "";
  m_textViewer->SendMsg(this, UM_SETTEXT, reinterpret_cast<intptr_t>(line.c_str()), width, 0, 0);
}

void UIItemCollectionWnd::AddExpiryLine() {
  // Zero means the item has no expiry time; any other value is read as a time in seconds.
  if (m_item.m_extraValue == 0) return;
  const std::time_t when = static_cast<std::time_t>(m_item.m_extraValue);
  std::tm local{};
  if (!localtime_r(&when, &local)) return;
  char date[128] = {};
  // When the formatted date does not fit, strftime returns 0 and leaves the buffer undefined, so
  // it is emptied before use.
  if (std::strftime(date, sizeof date, MsgStr(1260), &local) == 0) date[0] = 0;
  const std::string line = FormatMsg(MsgStr(1255), {date});
  const bool tagged = g_languageFlag != 0;
  // Service type 6 wraps at 24 instead of 32, but only when the language flag is off.
  AddLine(line.c_str(), (g_serviceType == 6 && !tagged) ? 24 : 32);
}

void UIItemCollectionWnd::AddDescription() {
  const ItemTableEntry& entry = GetItemTableEntry(m_item.GetItemId());
  const std::vector<const char*>& lines =
      m_item.m_isIdentified ? entry.m_identifiedDescription : entry.m_unidentifiedDescription;
  for (const char* line : lines) AddLine(line, g_serviceType == 6 ? 24 : 26);
}

void UIItemCollectionWnd::ShowItem(const ItemInfo& item, int flag) {
  // Two items count as the same when name, refining level and all slots agree; no other field is
  // compared.
  const bool same = item.m_itemName == m_item.m_itemName && item.m_refiningLevel == m_item.m_refiningLevel &&
                    std::equal(std::begin(item.m_slot), std::end(item.m_slot), std::begin(m_item.m_slot));
  // Asking for the item already on show closes the view, so the same action opens and shuts it.
  // Flag 1 switches this off and always shows the item. The return must follow at once, as the
  // window has just been deleted.
  if (same && flag == 0) {
    g_windowMgr.DeleteWindow(m_windowId);
    return;
  }
  m_petLevel = -1;
  // A copy is kept, so callers may pass a local ItemInfo, as OnRBtnDown does.
  m_item = item;
  if (ShowsCardSlots()) {
    Resize(kWidth, kCardHeight);
    OnMoved();
  } else if (m_h != kHeight) {
    Resize(kWidth, kHeight);
    OnMoved();
  }
  // The picture's resource name depends on whether the item is identified, so it is worked out
  // again for each item shown.
  m_pictureName =
      plat::Cp949("유저인터페이스\\collection\\") +
      std::string(CSession::GetItemResName(m_item.m_itemName.c_str(), m_item.m_isIdentified != 0)) + ".bmp";
  PlaceViewButton(flag);
  PlaceReadButtons(true);
  if (m_textViewer) m_textViewer->Clear();
  AddExpiryLine();
  AddDescription();
  Invalidate();
  g_windowMgr.BringToFront(this);
  // With flag 1 the item's name is also passed to window 50 if that is open. The pointer leads
  // into this window's own copy, so the copy must be made before this.
  if (flag == 1)
    if (UIWindow* param = g_windowMgr.FindWindow(50))
      param->SendMsg(this, kParamCandidate, reinterpret_cast<intptr_t>(m_item.m_itemName.c_str()),
                     m_item.m_isIdentified, 0, 0);
}

// Stores the values only; the text changes when UM_SETTEXT arrives. The name is cut with a limit
// of 24.
void UIItemCollectionWnd::SetPetData(int level, int hunger, int intimacy, int accessory, int nameChanged,
                                     const char* name) {
  m_petLevel = static_cast<int16_t>(level);
  m_petHunger = static_cast<int16_t>(hunger);
  m_petIntimacy = static_cast<int16_t>(intimacy);
  m_petAccessory = static_cast<int16_t>(accessory);
  m_petNameChanged = nameChanged;
  m_petName = CutText(name ? name : "", 24);
}

// Writes the pet lines, if there is pet data, above the item's description. Having replaced the
// text, it places the buttons with flag 0, so a card gets its view button back.
void UIItemCollectionWnd::RebuildPetText() {
  std::vector<std::string> lines;
  if (m_petLevel != -1) {
    lines.push_back(m_petName);
    lines.push_back(plat::Cp949(m_petNameChanged ? "이름 변경됨" : "이름 변경되지않음"));
    lines.push_back(plat::Cp949("레벨 : ") + std::to_string(m_petLevel));
    lines.push_back(plat::Cp949("만복도 : ") + std::string(CSession::GetHungerText(m_petHunger)));
    lines.push_back(plat::Cp949("친밀도 : ") + std::string(CSession::GetIntimacyText(m_petIntimacy)));
    lines.push_back(plat::Cp949(m_petAccessory ? "악세사리 : 장착됨" : "악세사리 : 장착안됨"));
  }
  const ItemTableEntry& entry = GetItemTableEntry(m_item.GetItemId());
  for (const char* line :
       m_item.m_isIdentified ? entry.m_identifiedDescription : entry.m_unidentifiedDescription)
    lines.emplace_back(line);
  PlaceViewButton(0);
  PlaceReadButtons(false);
  if (m_textViewer) m_textViewer->Clear();
  for (const std::string& line : lines) AddLine(line.c_str(), 26);
  Invalidate();
  g_windowMgr.BringToFront(this);
}

void UIItemCollectionWnd::OnProcess() {
  // Zero means the animation is stopped. The clock restarts from now instead of advancing by a
  // fixed step, so a 350 ms pause causes one redraw and not three.
  if (m_animTime == 0 || plat::TimeMs() - m_animTime <= kAnimStepMs) return;
  if (m_readButtons[1]) m_readButtons[1]->Invalidate();
  m_animTime = plat::TimeMs();
}

void UIItemCollectionWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\collection_bg.bmp")), true);
  if (!m_pictureName.empty()) DrawBitmap(10, 11, LoadUIBitmap(m_pictureName.c_str()), true);
  if (!m_item.m_itemName.empty()) {
    // Unidentified items are drawn by their display name in grey instead of through the coloured
    // name routine.
    if (m_item.m_isIdentified) {
      DrawItemName(90, 10, m_item, 0, 0, 12, 0);
    } else {
      char name[256];
      m_item.GetDisplayName(name, sizeof name);
      DrawText(90, 10, name, 0, 0, 12, 0x00808080);
    }
  }
  // The short window has no card strip, so drawing ends here.
  if (m_h <= kHeight) return;
  DrawSysBoxFrame(0, kHeight, m_w, kCardHeight - kHeight);
  const uint32_t first = m_item.m_slot[0];
  // A first slot holding something that is not a card means the slots are not to be shown as card
  // boxes; only the empty frame remains.
  if (m_item.IsPetItem() || (first != 0 && !IsCard(static_cast<int32_t>(first)))) return;
  const int slots = SlotCount(), boxes = std::min(BoxCount(), 4);
  CBitmapRes* empty = LoadUIBitmap(plat::Cp949("유저인터페이스\\empty_card_slot.bmp"));
  CBitmapRes* disabled = LoadUIBitmap(plat::Cp949("유저인터페이스\\disable_card_slot.bmp"));
  for (int i = 0; i < boxes; ++i) {
    const int x = 4 + kBoxPitch * i, y = m_h - 26;
    // A filled slot is drawn even when it lies beyond the slot count. Otherwise, equipment with
    // two slots gets two empty boxes followed by two disabled ones.
    if (m_item.m_slot[i] != 0) {
      char id[16];
      std::snprintf(id, sizeof id, "%u", m_item.m_slot[i]);
      DrawItemIconByName(x, y, id, 1);
    } else {
      DrawBitmap(x, y, i < slots ? empty : disabled, true);
    }
  }
}

void UIItemCollectionWnd::OnLBtnDown(int x, int y) {
  // The frame class sees a press only in the top 16 pixels and right of x = 60, so pressing
  // elsewhere on the view does nothing.
  if (x > 60 && y <= kTitleStrip) UIFrameWnd::OnLBtnDown(x, y);
}

void UIItemCollectionWnd::OnMouseHover(int x, int y) {
  const int i = CardSlotAt(x, y);
  if (i < 0) return;
  ItemInfo card;
  // The slot holds just an item id, so a temporary item is built around it and marked identified
  // to get the card's display name.
  card.SetItemId(static_cast<int32_t>(m_item.m_slot[i]));
  card.m_isIdentified = 1;
  card.m_itemType = 6;
  char name[256];
  card.GetDisplayName(name, sizeof name);
  // The balloon lines up with the box, not with the mouse: x = 40 gives 37 / 25 = 1, hence 29, the
  // left edge of box 1. Its y lies 24 pixels above the boxes and is then turned into an absolute
  // position.
  int bx = ((x - 3) / kBoxPitch) * kBoxPitch + 4, by = m_h - 50;
  GetAbsPos(bx, by);
  ShowWindowBalloon(name, bx, by, i >= SlotCount() ? m_item.GetNameColor() : 0xFFFFFFFFu);
}

void UIItemCollectionWnd::OnRBtnDown(int x, int y) {
  const int i = CardSlotAt(x, y);
  if (i < 0) return;
  ItemInfo card;
  card.m_itemType = 6;
  card.m_isIdentified = 1;
  card.m_refiningLevel = 0;
  card.SetItemId(static_cast<int32_t>(m_item.m_slot[i]));
  // The card goes to the second view, where flag 0 closes the view if that card is already shown.
  // A card beyond the slot count passes flag 1, which keeps the view open and hides its view
  // button.
  if (UIWindow* view = g_windowMgr.MakeWindow(WID_COMBINED_CARD_ITEM_COLLECTION))
    view->SendMsg(this, UM_SET_ITEMINFO, reinterpret_cast<intptr_t>(&card), i >= SlotCount() ? 1 : 0, 0, 0);
}

void UIItemCollectionWnd::ReadBook(int command) {
  const std::string id = m_item.m_itemName;
  const std::string name = UIBookWnd::BookFileName(id.c_str());
  // The file is opened only to learn whether the book exists and is closed again; the book window
  // gets the item id and the command, not the file. Without a file the player gets a chat notice
  // and no window opens.
  CFile file;
  if (name.empty() || !file.Open(name.c_str(), 0)) {
    ShowChatNotice(plat::Cp949("책이 없습니다"), 0x000000FF);
    return;
  }
  file.Close();
  if (UIWindow* book = g_windowMgr.MakeWindow(WID_BOOK))
    book->SendMsg(this, kOpenBook, reinterpret_cast<intptr_t>(id.c_str()), command, 0, 0);
}

intptr_t UIItemCollectionWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                      intptr_t val3, intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      if (val1 == kClose) {
        g_windowMgr.DeleteWindow(m_windowId);
      } else if (val1 == kView) {
        if (UIWindow* card = g_windowMgr.MakeWindow(WID_CARD_ITEM_ILLUST))
          card->SendMsg(this, UICardItemIllustWnd::kSetCard,
                        reinterpret_cast<intptr_t>(m_item.m_itemName.c_str()), m_item.m_isIdentified, 0, 0);
      } else if (val1 == kRead || val1 == kReadAloud) {
        ReadBook(static_cast<int>(val1));
      }
      return 0;
    case UM_SET_ITEMINFO:
      if (val1) ShowItem(*reinterpret_cast<const ItemInfo*>(val1), static_cast<int>(val2));
      return 0;
    case UM_SETTEXT:
      RebuildPetText();
      return 0;
    case UM_SETWNDINFO: {
      // Neither 0 nor -1 is a record, so both must be turned away before the value is used as a
      // pointer.
      if (val1 == 0 || val1 == -1) return 0;
      m_wndInfo = reinterpret_cast<UIWndInfo*>(val1);
      const int W = g_windowMgr.GetRendererWidth(), H = g_windowMgr.GetRendererHeight();
      if (WndInfoValid(m_recordId, *m_wndInfo, W, H)) {
        UIWindow::Move(m_wndInfo->x, m_wndInfo->y);
      } else {
        WndInfoDefault(m_recordId, m_wndInfo, W, H);
        // The default place is laid out for a screen 640 wide: x shifts by half the extra width
        // and y grows in proportion. At a width of 1024, x gains 192 and a y of 100 becomes 160.
        UIWindow::Move(m_wndInfo->x + (W - 640) / 2, m_wndInfo->y * W / 640);
      }
      g_windowMgr.RegisterSnapRect(this);
      return 0;
    }
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
