// The account-merge choice: every character of the merged accounts in a grid with a check box; the checked
// ones (at most nine) are kept and the list goes to the character server.
#include "ui/windows/UISelCharForIntegrationWnd.h"

#include "app/LoginMessages.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "net/Connection.h"
#include "net/PacketLength.h"
#include "net/PacketWriter.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/UICharInfoPanelWnd.h"

#include <algorithm>
#include <string>

namespace {
// Lets the player tick characters in a grid and sends the ids of the ticked ones. OnCreate lays
// out boxes and pictures from the mode's records, with one index serving as slot number in every
// array. Box reports keep m_checkedCount within the limit, while Confirm reads the boxes
// themselves to build the packet. Moving the pointer over a character brings up a separate panel,
// which OnDestroy has to drop because it is not a child.
constexpr int ID_CHECK = 147;
constexpr uint16_t kPacketMergeChoice = 0x028c;
constexpr int kRaisedHeadgear1 = 181, kRaisedHeadgear2 = 197;
}  // namespace

// The record stays the mode's property; the result is null without a current mode, and callers
// also treat a null answer as an empty slot.
const CharacterInfo* UISelCharForIntegrationWnd::Record(int slot) const {
  CMode* mode = g_modeMgr.GetCurMode();
  return mode ? reinterpret_cast<const CharacterInfo*>(mode->SendMsg(MM_GET_CHAR_BY_SLOT, slot, 0, 0))
              : nullptr;
}

void UISelCharForIntegrationWnd::OnCreate(int w, int h) {
  const std::string ui = plat::Cp949("유저인터페이스\\");
  AddBitmapButton(this, ui + "btn_ok", w - 46, h - 24, ID_OK);
  SetDefaultCommands(ID_OK, 0);
  m_madeTime = plat::TimeMs();
  // The window keeps pictures and boxes for 18 slots; characters listed past them cannot be kept.
  m_count = std::clamp(g_session.m_charCount, 0, kMaxSlots);
  // The column count follows the full, uncapped number of characters: 12 give two rows of six, 13
  // switch to rows of nine, so 18 slots still fit in two rows.
  m_columns = g_session.m_charCount > 12 ? 9 : 6;
  std::fill(std::begin(m_empty), std::end(m_empty), true);
  // A box is made for every slot, even one whose record turns out to be missing, so that
  // m_checkBoxes can be indexed by slot. Boxes without a record stay off the window at -100.
  for (int i = 0; i < m_count; ++i) {
    auto* box = new UICheckBox();
    box->Create(10, 10);
    box->SetBitmaps((ui + "checkbox_1.bmp").c_str(), (ui + "checkbox_0.bmp").c_str());
    box->Move(-100, -100);
    AddChild(box);
    m_checkBoxes.push_back(box);
  }
  for (int i = 0; i < m_count; ++i) {
    const CharacterInfo* record = Record(i);
    if (!record) continue;
    const int column = i % m_columns, row = i / m_columns;
    // With six columns, slot 7 is column 1 of row 1, so its box goes to x = 63 + 81 = 144 and y =
    // 77 + 149 = 226.
    m_checkBoxes[static_cast<size_t>(i)]->Move(63 + 81 * column, 77 + 149 * row);
    m_empty[i] = false;
    CharSlotView& v = m_views[i];
    v.x = 68 + 81 * column, v.y = 191 + 149 * row;
    // Fill works on a local copy, which leaves the mode's record unchanged.
    CharacterInfo copy = *record;
    v.Fill(copy, g_session.GetSex(), true);
    m_topHeadgear[i] = record->headgear2;
  }
}

void UISelCharForIntegrationWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const char* background = m_count > 12 || g_session.m_charCount > 12
                               ? "유저인터페이스\\login_interface\\selCharForIntergration2.bmp"
                               : "유저인터페이스\\login_interface\\selCharForIntergration.bmp";
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949(background)), false);
  // Unsigned subtraction keeps the elapsed time right even when the millisecond clock wraps
  // around.
  const uint32_t elapsed = plat::TimeMs() - m_madeTime;
  for (int i = 0; i < m_count; ++i) {
    if (m_empty[i]) continue;
    const bool raised = m_topHeadgear[i] == kRaisedHeadgear1 || m_topHeadgear[i] == kRaisedHeadgear2;
    DrawCharPreview(*this, m_views[i], elapsed, raised ? 7 : 0);
  }
}

void UISelCharForIntegrationWnd::Confirm() {
  if (g_windowMgr.ErrorMsg(MsgStr(1211), 2) != ID_YES) return;
  std::vector<uint32_t> kept;
  // Ids are gathered in slot order and stop at kMaxKept, whatever m_checkedCount says.
  for (int i = 0; i < m_count && static_cast<int>(kept.size()) < kMaxKept; ++i)
    if (m_checkBoxes[static_cast<size_t>(i)]->GetState() == 1)
      if (const CharacterInfo* record = Record(i)) kept.push_back(record->charId);
  // With nothing ticked the window stays open for another choice.
  if (kept.empty()) {
    g_windowMgr.ErrorMsg(MsgStr(1217), 0);
    return;
  }
  PacketWriter p(kPacketMergeChoice, static_cast<size_t>(GetPacketSize(kPacketMergeChoice)));
  // Account id at offset 2, count at 6, then four bytes for each id from 10: the ninth id starts
  // at 42 and ends before 46.
  p.U32(2, g_session.m_accountId);
  p.U32(6, static_cast<uint32_t>(kept.size()));
  for (size_t i = 0; i < kept.size(); ++i) p.U32(10 + 4 * i, kept[i]);
  CConnection::GetInstance()->Send(static_cast<int>(p.Size()), p.Data());
  g_windowMgr.PostDelete(this);
}

// The manager may have deleted the panel already, so the stored pointer counts only while the
// manager still lists it.
UICharInfoPanelWnd* UISelCharForIntegrationWnd::GetPanel() const {
  return m_panel && g_windowMgr.IsInList(m_panel) ? m_panel : nullptr;
}

void UISelCharForIntegrationWnd::DropPanel() {
  if (GetPanel()) g_windowMgr.PostDelete(m_panel);
  m_panel = nullptr;
}

void UISelCharForIntegrationWnd::OnDestroy() { DropPanel(); }

void UISelCharForIntegrationWnd::OnMouseMove(int x, int y) {
  // The panel is made before the cell is known and waits far off the screen; if no character is
  // found below, this same call drops it again.
  if (!GetPanel()) {
    m_panel = new UICharInfoPanelWnd();
    m_panel->Create(140, 200);
    g_windowMgr.AddWindow(m_panel);
    m_panel->Move(-1000, -1000);
    m_panel->ClearTexts();
  }
  int row = -1;
  if (x > 26 && x < m_w - 26) {
    if (y >= 95 && y <= 210) row = 0;
    if (y >= 250 && y <= 364) row = 1;
  }
  const CharacterInfo* record = nullptr;
  if (row >= 0) {
    // The test on x above keeps x - 27 from going negative. At x = 110 in row 1 with six columns
    // the cell is 83 / 81 + 6 = 7.
    const int cell = (x - 27) / 81 + row * m_columns;
    if (cell < m_count) record = Record(cell);
  }
  if (!record) {
    DropPanel();
  } else {
    m_panel->SetRecord(*record);
    m_panel->SetColors(0x00FFFFFF, 0);
    m_panel->SetBoxColor(0x88000000u);
    // SetRecord has to run first, since the width comes from the panel's first text: a name 100
    // pixels wide gives a panel of 160, a short one the minimum of 140.
    const int nameWidth = GetTextWidth(m_panel->GetTexts()[0].second.c_str(), 0, 0, 12, 0);
    m_panel->Resize(std::max(nameWidth + 60, 140), 200);
    int sx = 0, sy = 0;
    GetAbsPos(sx, sy);
    const int W = g_windowMgr.GetRendererWidth(), H = g_windowMgr.GetRendererHeight();
    // The panel may overhang the screen by three pixels at most: on a width of 800, a panel of 140
    // goes no further right than 663.
    m_panel->Move(std::clamp(sx + x + 20, -3, W - m_panel->GetWidth() + 3),
                  std::clamp(sy + y, -3, H - m_panel->GetHeight() + 3));
  }
  UIFrameWnd::OnMouseMove(x, y);
}

intptr_t UISelCharForIntegrationWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2,
                                             intptr_t v3, intptr_t v4) {
  if (message != UM_COMMAND) return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  if (v1 == ID_OK) {
    Confirm();
  } else if (v1 == ID_CHECK) {
    m_checkedCount += v2 ? 1 : -1;
    // Nine ticks pass; the tenth brings the count to 10 and is taken back once the message has
    // been shown.
    if (m_checkedCount > kMaxKept) {
      g_windowMgr.ErrorMsg(MsgStr(1212), 0);
      // Unchecking reports back here and brings the count down again.
      if (auto* box = dynamic_cast<UICheckBox*>(sender)) box->SetCheck(0);
    }
  }
  return 0;
}
