// The character select window: the account's characters in slots of three per page, with their pictures and
// statistics, and entering, making, deleting and renaming.
#include "ui/windows/UISelectCharWnd.h"

#include "app/ClientInfo.h"
#include "app/LoginMessages.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "app/Sound.h"
#include "net/LoginRecords.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Settings.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"

#include <cstdio>
#include <cstring>
#include <string>

// Shows one page of three character slots and turns clicks, keys and buttons into requests to the
// login mode. A click and an arrow key both end in SelectFrame, which updates the labels, the
// buttons, the shared g_curCharInfo.slot and the saved setting. Which buttons are visible decides
// what is allowed, as Enter, Make and Delete test that before acting. The character data belongs
// to the mode and is fetched anew by slot, while the preview pictures are filled once in OnCreate.
extern CharacterInfo g_curCharInfo;

namespace {

constexpr int kMake = 137, kDelete = 145, kPageRight = 150, kPageLeft = 151, kCharge = 218, kCharge2 = 220;
constexpr int kRename = 285, kRenamed = 286;
constexpr int kRenameWindow = 135;
constexpr int kSlotFrameW = 146, kSlotFrameH = 160;  // the frame's area when its picture is missing

// Without a current mode the answer is 0, which Record turns into a null pointer, so the slot then
// looks empty.
intptr_t ToMode(int message, intptr_t v1 = 0) {
  CMode* mode = g_modeMgr.GetCurMode();
  return mode ? mode->SendMsg(message, v1, 0, 0) : 0;
}

// One selection frame: drawn in state 0, a press selects its slot.
class UISlotFrame : public UIWindow {
 public:
  // All three frames carry the same command id; the parent tells them apart by the sender pointer.
  explicit UISlotFrame(int index) : m_index(index) { m_id = UISelectCharWnd::kFrameCommand; }
  void OnDraw() override {
    ClearSurface(kUIColorKey);
    if (m_state == 0)
      DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\login_interface\\box_select.bmp")), true);
  }
  void OnLBtnDown(int, int) override {
    if (!m_parent) return;
    // The position is stored first, then the command makes the parent select the frame that sent
    // it.
    m_parent->SendMsg(this, UM_SETSTATE, m_index, 0, 0, 0);
    m_parent->SendMsg(this, UM_COMMAND, m_id, 0, 0, 0);
  }
  void SetFrameState(int s) {
    m_state = s;
    Invalidate();
  }

 private:
  int m_index;
};

// The usable count limits where a character can be made, and the total sets how many slots are
// paged through. Each total is a multiple of three, so total / 3 gives whole pages: 5 of 6 means
// two pages whose last slot cannot be used.
void SlotCounts(int service, int* usable, int* total) {
  switch (service) {
    case 0:
    case 1:
    case 6:
    case 7:
    case 10:
    case 14:
    case 18:
      *usable = 9, *total = 9;
      break;
    case 3:
    case 9:
    case 15:
      *usable = 3, *total = 3;
      break;
    case 5:
      *usable = 6, *total = 9;
      break;
    case 12:
      *usable = 12, *total = 12;
      break;
    default:
      *usable = 5, *total = 6;
      break;
  }
}

void SetLabel(UIStaticText* label, const char* text) {
  label->FitText(text);
  label->SetShow(1);
}

}  // namespace

CharacterInfo* UISelectCharWnd::Record(int slot) const {
  return reinterpret_cast<CharacterInfo*>(ToMode(MM_GET_CHAR_BY_SLOT, slot));
}

void UISelectCharWnd::OnCreate(int, int) {
  m_madeAt = plat::TimeMs();
  SlotCounts(g_serviceType, &m_usable, &m_total);
  if (const auto* last = reinterpret_cast<const CharacterInfo*>(ToMode(MM_GET_LAST_CHAR));
      last && last->slot >= m_total) {
    // Rounds up to whole pages so that the last character can be reached: slot 7 with a total of 6
    // gives (7 + 1 + 2) / 3 = 3 pages and 9 slots. The usable count stays as it was.
    m_pageCount = (last->slot + 1 + 2) / 3;
    m_total = m_pageCount * 3;
    m_extended = true;
  }
  m_pageCount = m_total / 3;
  uint32_t saved = 0;
  if (plat::Settings().QueryDword(GetProductKey(), "CURSLOT", saved)) {
    m_page = static_cast<int>(saved / 3), m_position = static_cast<int>(saved % 3);
    // Only the page falls back, not the position: a saved slot 7 is page 2, position 1, and with
    // two pages it becomes slot 1.
    if (m_page >= m_pageCount) m_page = 0;
  }
  // The shared record has to name the selected slot even if the player never presses a frame.
  g_curCharInfo.slot = static_cast<uint8_t>(GetSelectedSlot());
  for (int i = 0; i < 3; ++i) {
    auto* f = new UISlotFrame(i);
    int w = kSlotFrameW, h = kSlotFrameH;
    MeasureUIPicture(plat::Cp949("유저인터페이스\\login_interface\\box_select.bmp"), &w, &h);
    f->Create(w, h);
    f->Move(56 + 163 * i, 40);
    f->SetFrameState(i == m_position ? 0 : 1);
    AddChild(f);
    m_frames[i] = f;
  }
  if (IsExtendedSlot()) {
    AddOnePictureButton(this, plat::Cp949("유저인터페이스\\scroll1left.bmp"), 44, 110, kPageLeft);
    AddOnePictureButton(this, plat::Cp949("유저인터페이스\\scroll1right.bmp"), 520, 110, kPageRight);
  }
  const std::string ui = plat::Cp949("유저인터페이스\\");
  m_rename = AddBitmapButton(this, ui + "login_interface\\btn_change_name", -100, -100, kRename);
  m_rename->SetShow(0);
  for (int i = 0; i < 12; ++i) {
    auto* label = new UIStaticText();
    label->Create(90, 15);
    // Two columns of six: label 7 is the second of the right column, at x = 213 and y = 222.
    label->Move(69 + 144 * (i / 6), 206 + 16 * (i % 6));
    AddChild(label);
    m_labels[i] = label;
  }
  // This call needs the rename button and all twelve labels, so it cannot move above them.
  ShowCharInfo();
  // The three lists are sized from m_total after any extension above, so each slot on each page
  // has an entry.
  m_views.assign(static_cast<size_t>(m_total), CharSlotView{});
  m_empty.assign(static_cast<size_t>(m_total), 1);
  m_head2.assign(static_cast<size_t>(m_total), 0);
  for (int slot = 0; slot < m_total; ++slot) {
    CharacterInfo* c = Record(slot);
    if (!c) continue;
    CharSlotView& v = m_views[static_cast<size_t>(slot)];
    m_empty[static_cast<size_t>(slot)] = 0;
    // Pages share the same three places, so only slot % 3 counts: slot 4 stands at x = 124 + 163 =
    // 287.
    v.x = 124 + 163 * (slot % 3), v.y = 157;
    v.Fill(*c, g_session.GetSex(), true);
    m_head2[static_cast<size_t>(slot)] = c->headgear2;
  }
  m_ok = AddBitmapButton(this, ui + "btn_ok", -100, -100, ID_OK);
  m_make = AddBitmapButton(this, ui + "btn_make", -100, -100, kMake);
  m_cancel = AddBitmapButton(this, ui + "btn_cancel", -100, -100, ID_CANCEL);
  m_delete = AddBitmapButton(this, ui + "btn_del", -100, -100, kDelete);
  m_charge = AddBitmapButton(this, ui + "btn_charge", -100, -100, kCharge);
  m_charge2 = AddBitmapButton(this, ui + "btn_charge", -100, -100, kCharge2);
  for (UIBitmapButton* b : {m_ok, m_make, m_cancel, m_delete, m_charge, m_charge2}) b->SetShow(0);
  // All six buttons must exist by now, because showing one can hide others and the charge buttons
  // are placed by the width of m_cancel.
  ShowButton(ID_CANCEL);
  if (m_empty[static_cast<size_t>(GetSelectedSlot())]) {
    ShowButton(kMake);
  } else {
    ShowButton(ID_OK);
    ShowButton(kDelete);
  }
  ShowButton(kCharge);
  SetDefaultCommands(ID_OK, 0);
}

UIBitmapButton* UISelectCharWnd::Button(int id) const {
  switch (id) {
    case ID_OK:
      return m_ok;
    case kMake:
      return m_make;
    case ID_CANCEL:
      return m_cancel;
    case kDelete:
      return m_delete;
    case kCharge:
      return m_charge;
    case kCharge2:
      return m_charge2;
    default:
      return nullptr;
  }
}

// Hiding moves a button to -100 as well as clearing its show flag, and both are tested here.
// Enter, Make and Delete rely on this, since their commands can also come from keys.
bool UISelectCharWnd::IsShown(int id) const {
  const UIBitmapButton* b = Button(id);
  return b && b->GetShow() && b->GetX() >= 0;
}

// OK and make share one place with their right edge at 525, so showing either hides the other.
// Make also hides delete, as an empty slot has nothing to delete.
void UISelectCharWnd::ShowButton(int id) {
  UIBitmapButton* b = Button(id);
  if (!b) return;
  switch (id) {
    case ID_OK:
      HideButton(kMake);
      b->Move(525 - b->GetWidth(), 318);
      break;
    case kMake:
      HideButton(ID_OK);
      HideButton(kDelete);
      b->Move(525 - b->GetWidth(), 318);
      break;
    case ID_CANCEL:
      b->Move(530, 318);
      break;
    case kDelete:
      HideButton(kMake);
      b->Move(5, 318);
      break;
    default:
      // Either charge button goes left of cancel: with both widths at 42, x is 397 - 42 - 42 =
      // 313.
      b->Move(397 - m_cancel->GetWidth() - b->GetWidth(), 318);
      break;
  }
  b->SetShow(1);
  Invalidate();
}

void UISelectCharWnd::HideButton(int id) {
  if (UIBitmapButton* b = Button(id)) {
    b->Move(-100, -100);
    b->SetShow(0);
  }
}

void UISelectCharWnd::ShowCharInfo() {
  // The rename button is hidden first, so an empty slot or a character already renamed leaves it
  // hidden.
  m_rename->Move(-100, -100);
  m_rename->SetShow(0);
  const CharacterInfo* c = Record(GetSelectedSlot());
  if (!c) {
    for (UIStaticText* l : m_labels) {
      l->FitText("");
      l->SetShow(0);
    }
    return;
  }
  if (g_serviceType != 7 && c->renamed == 0 && !m_extended) {
    m_rename->Move(360, 318);
    m_rename->SetShow(1);
  }
  SetLabel(m_labels[0], c->name);
  SetLabel(m_labels[1], g_session.GetJobDisplayName(c->job));
  // The order here is the order of the labels from index 2 on: level, experience, hp, sp, then the
  // six statistics.
  const long values[10] = {c->baseLevel, static_cast<long>(c->baseExp),
                           c->hp,        c->sp,
                           c->stats[0],  c->stats[1],
                           c->stats[2],  c->stats[3],
                           c->stats[4],  c->stats[5]};
  char text[16];
  for (int i = 0; i < 10; ++i) {
    std::snprintf(text, sizeof text, "%ld", values[i]);
    SetLabel(m_labels[2 + i], text);
  }
}

void UISelectCharWnd::SelectFrame(int index) {
  // On page 1, index 2 is slot 5; with five usable slots and no character there, OK, make and
  // delete all end up hidden.
  const int slot = m_page * 3 + index;
  if (slot >= m_usable) {
    HideButton(ID_OK);
    HideButton(kMake);
    HideButton(kDelete);
  }
  Invalidate();
  // The position must be set before ShowCharInfo, which looks up the selected slot.
  m_position = index;
  for (int i = 0; i < 3; ++i) static_cast<UISlotFrame*>(m_frames[i])->SetFrameState(i == index ? 0 : 1);
  ShowCharInfo();
  // A character is offered for entry and deletion even past the usable slots, which undoes the
  // hiding above; an empty slot offers make only within them.
  if (Record(slot)) {
    ShowButton(ID_OK);
    ShowButton(kDelete);
  } else if (slot < m_usable) {
    HideButton(ID_OK);
    ShowButton(kMake);
  }
  g_curCharInfo.slot = static_cast<uint8_t>(slot);
  // OnCreate reads this value back to reopen on the same slot.
  plat::Settings().SetDword(GetProductKey(), "CURSLOT", static_cast<uint32_t>(slot));
}

void UISelectCharWnd::Step(int delta) {
  if (g_windowMgr.IsModalOpen() || m_busy) return;
  // Moving past either end of a page turns it, and the pages wrap: from position 2 of the last
  // page, +1 leads to position 0 of page 0.
  int pos = m_position + delta;
  if (pos < 0) {
    pos = 2;
    m_page = m_page == 0 ? m_pageCount - 1 : m_page - 1;
  } else if (pos > 2) {
    pos = 0;
    m_page = m_page + 1 >= m_pageCount ? 0 : m_page + 1;
  }
  // The page is already changed at this point, because SelectFrame works out the slot from it.
  // Passing the frame as sender takes the same path as a click.
  SendMsg(m_frames[pos], UM_SETSTATE, pos, 0, 0, 0);
  SendMsg(m_frames[pos], UM_COMMAND, kFrameCommand, 0, 0, 0);
}

bool UISelectCharWnd::BlockedUntil(uint32_t charId, int entries, const char** until) const {
  // The session list is read to nine entries at most, even if the caller passes a larger slot
  // total. The until text is set only when the id is found.
  for (int i = 0; i < entries && i < 9; ++i) {
    if (g_session.m_blockedChars[i].m_gid == charId) {
      *until = g_session.m_blockedChars[i].m_until;
      return true;
    }
  }
  return false;
}

bool UISelectCharWnd::RefuseExtended() const {
  // Only service type 0 refuses, and only when the characters reach past the normal total.
  if (g_serviceType != 0 || !m_extended) return false;
  g_windowMgr.ErrorMsg(FormatMsg(MsgStr(1429), {m_usable}).c_str(), 0, 1, 1);
  return true;
}

void UISelectCharWnd::Enter() {
  if (RefuseExtended()) return;
  if (IsShown(ID_OK)) {
    // While m_busy is set, the arrows cannot change the slot under the request. Each early return
    // clears it again; after a successful request it stays set, as the window is about to go.
    m_busy = true;
    const CharacterInfo* c = Record(GetSelectedSlot());
    if (!c) {
      m_busy = false;
      return;
    }
    g_session.SetCharName(c->name);
    const char* until = nullptr;
    if (BlockedUntil(c->charId, m_total, &until)) {
      g_windowMgr.ErrorMsg(FormatMsg(MsgStr(823), {until}).c_str(), 0);
      m_busy = false;
      return;
    }
    PlayWave(plat::Cp949("버튼소리.wav"), 0, 0, 0, 250, 40, 1.0f);
    ToMode(MM_LOGIN_COMMAND, MM_LOGIN_REQ_SELECT_CHAR);
    ToMode(MM_LOGIN_SELECT_CHAR, GetSelectedSlot());
    g_windowMgr.PostDelete(this);
  } else if (IsShown(kMake)) {
    // OK also serves as the default command, so on an empty slot it makes a character instead of
    // entering.
    Make();
  }
}

void UISelectCharWnd::Make() {
  if (!IsShown(kMake) || RefuseExtended()) return;
  const int slot = GetSelectedSlot();
  // The slot is checked again here because a visible button alone does not prove that it is empty
  // and usable.
  if (Record(slot) || slot >= m_usable) return;
  ToMode(MM_LOGIN_COMMAND, MM_LOGIN_OPEN_MAKE_CHAR);
  g_windowMgr.PostDelete(this);
}

void UISelectCharWnd::Delete() {
  if (!IsShown(kDelete)) return;
  const CharacterInfo* c = Record(GetSelectedSlot());
  if (!c) return;
  const char* until = nullptr;
  if (BlockedUntil(c->charId, 9, &until)) {
    g_windowMgr.ErrorMsg(FormatMsg(MsgStr(823), {until}).c_str(), 0);
    return;
  }
  if (g_windowMgr.ErrorMsg(MsgStr(19), 2, 0) != ID_YES) return;
  m_busy = true;
  // The countdown question appears only if the input box was answered with OK; refusing either one
  // sends nothing and keeps the window.
  if (g_windowMgr.EmailInputBox() == ID_OK && g_windowMgr.ErrorMsgCountdown(MsgStr(296), 10000) == ID_YES) {
    ToMode(MM_LOGIN_COMMAND, MM_LOGIN_REQ_DELETE_CHAR);
    g_windowMgr.PostDelete(this);
  }
  m_busy = false;
}

intptr_t UISelectCharWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                  intptr_t v4) {
  switch (message) {
    case UM_SETSTATE:
      m_position = static_cast<int>(v1);
      return 0;
    case UM_KEY_LEFT:
      Step(-1);
      return 0;
    case UM_KEY_RIGHT:
      Step(1);
      return 0;
    case UM_KEY_DELETE:
      // The key goes through the command path, so it works only while the delete button is shown.
      return SendMsg(this, UM_COMMAND, kDelete, 0, 0, 0);
    case UM_COMMAND:
      break;
    default:
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
  switch (v1) {
    case kFrameCommand:
      if (g_windowMgr.IsModalOpen()) break;
      for (int i = 0; i < 3; ++i)
        if (sender == m_frames[i]) SelectFrame(i);
      break;
    case kPageRight:
    case kPageLeft:
      if (!m_busy) SendMsg(this, v1 == kPageRight ? UM_KEY_RIGHT : UM_KEY_LEFT, 0, 0, 0, 0);
      break;
    case ID_OK:
      Enter();
      break;
    case kMake:
      Make();
      break;
    case kDelete:
      Delete();
      break;
    case ID_CANCEL:
      ToMode(MM_LOGIN_CANCEL_CHAR_SELECT);
      break;
    case kCharge:
    case kCharge2: {
      // The buffer starts zeroed, so the message is merely empty if the mode writes nothing into
      // it.
      char text[256] = {};
      ToMode(MM_LOGIN_GET_BILLING_TEXT, reinterpret_cast<intptr_t>(text));
      g_windowMgr.ErrorMsg(text, 0);
      break;
    }
    case kRename:
      // An open rename window is removed first, so the new one is handed the record of the slot
      // selected now.
      g_windowMgr.DeleteWindow(kRenameWindow);
      if (UIWindow* w = g_windowMgr.MakeWindow(kRenameWindow))
        w->SendMsg(this, UM_SETWNDINFO, reinterpret_cast<intptr_t>(Record(GetSelectedSlot())), 0, 0, 0);
      break;
    case kRenamed:
      // The selection may have moved since the rename began, so the new name is applied only if
      // the character ids match.
      if (CharacterInfo* c = Record(GetSelectedSlot()); c && c->charId == g_session.m_renameCharId) {
        std::memcpy(c->name, g_session.m_renameNewName, 24);
        // The copy takes 24 bytes with or without a terminator, so the byte after them is set to
        // zero.
        c->name[24] = 0;
        c->renamed = 1;
        m_rename->Move(-100, -100);
        m_rename->SetShow(0);
        m_labels[0]->FitText(c->name);
      }
      break;
    default:
      break;
  }
  return 0;
}

void UISelectCharWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\login_interface\\win_select.bmp")), false);
  if (g_serviceType == 0) {
    char text[64];
    if (m_extended) {
      DrawText(15, 23, FormatMsg(MsgStr(1429), {m_usable}).c_str(), 0, 0, 11, 0x000000FF);
    }
    const char* caption = plat::Cp949("(캐릭터/총 슬롯)");
    const int captionW = GetTextWidth(caption, 0, 0, 11, 0);
    DrawTextRight(m_w - 10, 200, caption, 0, 0, 11, 0x005C5C5C);
    std::snprintf(text, sizeof text, "%d / %d", g_session.m_charCount, m_usable);
    const int tw = GetTextWidth(text, 0, 0, 11, 0);
    // The numbers end ten pixels left of the caption: with m_w = 600, a caption of 90 and a text
    // of 30, tx is 460. The box then runs from 450 to 590, its right edge being m_w - 10 for any
    // text width.
    const int tx = m_w - 10 - captionW - 10 - tw;
    DrawBox(tx - 10, 195, m_w - tx, 20, 0x00E3CFC5);
    DrawTextOutline(tx, 200, text, 0, m_extended ? 0x007F3CFF : 0x00996F5A, 0x00FFFFFF, 0, 11, 0);
    std::snprintf(text, sizeof text, "%d", m_page + 1);
    char rest[32];
    std::snprintf(rest, sizeof rest, " / %d", m_pageCount);
    const int w1 = GetTextWidth(text, 0, 0, 11, 0), w2 = GetTextWidth(rest, 0, 0, 11, 0);
    // Both parts are centred as one string, yet drawn separately to give the current page its own
    // colour.
    const int px = (m_w - w1 - w2) / 2;
    DrawTextOutline(px, 187, text, 0, 0x007F3CFF, 0x00FFFFFF, 0, 11, 0);
    DrawTextOutline(px + w1, 187, rest, 0, 0x00666666, 0x00FFFFFF, 0, 11, 0);
  }
  const uint32_t elapsed = plat::TimeMs() - m_madeAt;
  for (int i = 0; i < 3; ++i) {
    const int slot = m_page * 3 + i;
    if (slot >= m_total) break;
    // Occupancy comes from the list filled in OnCreate, so drawing does not ask the mode for
    // records on each frame.
    if (!m_empty[static_cast<size_t>(slot)]) {
      const uint16_t head2 = m_head2[static_cast<size_t>(slot)];
      DrawCharPreview(*this, m_views[static_cast<size_t>(slot)], elapsed,
                      head2 == 181 || head2 == 197 ? 7 : 0);
    } else if (slot >= m_usable && !m_extended) {
      DrawText(82 + 163 * i, 107, "Not Available", 0, 1, 18, 0);
    }
  }
}
