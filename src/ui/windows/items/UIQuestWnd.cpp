// The quest windows: the quest list with its tabs and the switch of a quest's active flag, and the details
// of one quest.
#include "ui/windows/items/UIQuestWnd.h"

#include "app/MsgStr.h"
#include "net/Connection.h"
#include "net/PacketLength.h"
#include "net/PacketWriter.h"
#include "platform/CodePage.h"
#include "session/ItemTable.h"
#include "session/Session.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <utility>

namespace {

// The list window keeps no copy of the quests: drawing, hit tests and scrolling walk the session's
// list through the tab's filter. It remembers the selection as a quest id and hands that id to the
// details window in a kSetQuest message. The details window takes its texts from the quest table,
// and copies target names, counts and time from the session. A UM_REFRESHITEM message brings
// either window up to date after the session's data changed.
constexpr int kListX = 40, kTabWidth = 20, kTabHeight = 94, kTabs = 3;
constexpr uint32_t kBlack = 0, kSelectedFill = 0xC8C8C8;
constexpr int kListTitleMsg = 1317;
constexpr size_t kQuestTextMax = 255;

std::string Ui(const char* path) { return plat::Cp949((std::string("유저인터페이스\\") + path).c_str()); }

// An interface picture's name, made once at each place that draws it: the windows draw every time they
// repaint, and a repaint makes no text.
#define Picture(path)                         \
  [] {                                        \
    static const std::string name = Ui(path); \
    return name.c_str();                      \
  }()

// Tab 0 refuses only the value 0 and tab 1 only the value 1, so a quest with any other flag value,
// such as 2, appears on all three tabs.
bool TabShows(int tab, uint8_t active) { return tab == 2 || (tab == 0 ? active != 0 : active != 1); }

// The n-th quest the tab shows, null past the end.
const QuestInfo* ShownQuest(int tab, int n) {
  // n counts down only on quests the tab shows. The result points into the session's list, so it
  // must not be kept once that list may change.
  for (const QuestInfo& q : g_session.m_quests) {
    if (!TabShows(tab, q.m_isActive)) continue;
    if (n-- == 0) return &q;
  }
  return nullptr;
}

// The quest's time as the details draw it: year, month, day, hour, minute.
void CopyQuestTime(const QuestInfo& quest, int16_t (&time)[7]) {
  // Only the first five elements are written; the last two keep what they held.
  time[0] = quest.m_year;
  time[1] = quest.m_month;
  time[2] = quest.m_day;
  time[3] = quest.m_hour;
  time[4] = quest.m_minute;
}

// The pointer leads into the session's list and is null when the quest is no longer there, so look
// it up anew each time rather than store it.
const QuestInfo* FindQuest(int32_t id) {
  for (const QuestInfo& q : g_session.m_quests)
    if (q.m_questId == id) return &q;
  return nullptr;
}

// A quest text of the table, at most 255 bytes.
std::string QuestText(const char* text) {
  // A null text is read as empty, because building a std::string from a null pointer is undefined.
  const std::string t = text ? text : "";
  return t.substr(0, std::min(t.size(), kQuestTextMax));
}

}  // namespace

// ---- the list ----

void UIQuestWnd::StoreInfo() {
  if (!m_record) return;
  StoreWindowRect(*this, m_record);
  // The full height is kept beside the current one, so a window stored while collapsed can come
  // back collapsed and still unfold to its former size.
  m_record->orgHeight = m_fullHeight;
  m_record->curTab = m_tab;
}

void UIQuestWnd::OnCreate(int w, int h) {
  AddSysButton(this, "base", 3, 3, kBase, nullptr);
  // The offsets from the right and bottom edges used here are repeated in ResizeList and
  // PlaceBottomButtons; change them together or the controls jump at the first resize.
  m_miniButton = AddSysButton(this, "mini", w - 28, 3, kMini, "Ctrl+U");
  m_titleCloseButton = AddSysButton(this, "close", w - 14, 3, kClose, "Alt+U");
  m_scrollBar = new UIScrollBar();
  m_scrollBar->Init(w - 15, kTitleStrip, 1, h - 46);
  AddChild(m_scrollBar);
  m_grip = new UIResizeGrip();
  m_grip->SetDirection(UIResizeGrip::kBottomRight);
  m_grip->SetBitmapName(Ui("btn_resize.bmp").c_str());
  m_grip->Create(16, 16);
  m_grip->Move(w - 15, h - 15);
  AddChild(m_grip);
  m_viewButton = AddBitmapButton(this, Ui("btn_view"), w - 107, h - 24, kView);
  m_closeButton = AddBitmapButton(this, Ui("btn_close"), w - 61, h - 24, kClose);
  m_fullHeight = h;
}

void UIQuestWnd::ResizeList(int width, int height) {
  width = std::clamp(width, 232, 320);
  height = std::clamp(height, 180, 380);
  // The division rounds toward zero, so widths snap toward 280: 232 gives -48 / 32 = -1 and 248,
  // 250 gives 0 and 280, 320 gives 1 and 312.
  const int w = (width - 280) / 32 * 32 + 280;
  // Heights are cut to whole rows plus 6: 180 becomes 166, for which RowCount gives 3, and 380
  // becomes 366, which gives 8.
  const int h = height / kRowHeight * kRowHeight + 6;
  if (w != m_w || h != m_h) {
    Resize(w, h);
    if (m_grip) m_grip->Move(w - 15, h - 15);
    if (m_scrollBar) m_scrollBar->Init(w - 15, kTitleStrip, 1, h - 46);
    if (m_miniButton) m_miniButton->Move(w - 28, 3);
    if (m_titleCloseButton) m_titleCloseButton->Move(w - 14, 3);
    PlaceBottomButtons();
    // A new height changes the row count, so the first row may now lie past the end and has to be
    // clamped again.
    UpdateScroll();
    Invalidate();
  }
  // This also runs when the size did not change, so the height to unfold to always matches the
  // last resize.
  m_fullHeight = m_h;
  g_windowMgr.RegisterSnapRect(this);
}

void UIQuestWnd::UpdateScroll() {
  const int total = ShownCount(), rows = RowCount();
  const int excess = total - rows;
  // With 10 quests shown in 8 rows the last allowed first row is 2. When everything fits it
  // returns to 0, as after a quest leaves the tab.
  m_firstRow = excess > 0 ? std::clamp(m_firstRow, 0, excess) : 0;
  if (!m_scrollBar) return;
  m_scrollBar->SetRange(std::max(excess, 0), rows, total);
  m_scrollBar->SetPos(m_firstRow);
  m_scrollBar->Invalidate();
}

int UIQuestWnd::ShownCount() const {
  int n = 0;
  for (const QuestInfo& q : g_session.m_quests) n += TabShows(m_tab, q.m_isActive);
  return n;
}

int32_t UIQuestWnd::QuestAtY(int y) const {
  const int rows = RowCount();
  // A collapsed window has no rows. Leaving here also keeps the clamp below valid, since its upper
  // bound would otherwise be less than 0.
  if (rows <= 0) return 0;
  // Heights outside the rows count as the first or last row. With y 105 the row is 85 / 40 = 2,
  // and with m_firstRow 3 that is the sixth quest shown.
  const int row = std::clamp((y - 20) / kRowHeight, 0, rows - 1);
  const QuestInfo* q = ShownQuest(m_tab, m_firstRow + row);
  return q ? q->m_questId : 0;
}

void UIQuestWnd::OnDraw() {
  DrawTitleBar(0, MsgStr(kListTitleMsg));
  // Collapsed to its title strip, the window has nothing else to paint.
  if (m_h == kTitleStrip) return;
  FillRect(0, kTitleStrip, kListX, m_h - kTitleStrip - 21, SkinColorRef(2, 2));
  // The names are built on the first draw only. The index is sound because SetTab keeps m_tab
  // between 0 and 2.
  static const std::string kTabPictures[kTabs] = {Ui("basic_interface\\tab_que_01.bmp"),
                                                  Ui("basic_interface\\tab_que_02.bmp"),
                                                  Ui("basic_interface\\tab_que_03.bmp")};
  DrawBitmap(0, kTitleStrip, LoadUIBitmap(kTabPictures[m_tab].c_str()), false);
  FillRect(kListX, kTitleStrip, m_w - kListX, m_h - kTitleStrip - 21, SkinColorRef(2, 2));
  DrawButtonBar(2);
  // The rows are read from the session's list on every draw: a walk, no copy.
  const int rows = RowCount();
  // skip uses up the shown quests scrolled off the top, and r counts the rows drawn after them;
  // quests the filter refuses change neither.
  int skip = m_firstRow, r = 0;
  char fallback[48];
  for (const QuestInfo& q : g_session.m_quests) {
    if (r >= rows) break;
    if (!TabShows(m_tab, q.m_isActive)) continue;
    if (skip > 0) {
      --skip;
      continue;
    }
    // This must stay the reverse of the row computation in QuestAtY, or clicks would select
    // another quest than the one drawn.
    const int y = 20 + kRowHeight * r++;
    const QuestDisplayInfo info = GetQuestDisplayInfo(q.m_questId);
    const char* text = info.m_title;
    if (info.m_title && info.m_title[0]) {
      char icon[256];
      CSession::GetItemBmpPath(info.m_picture1, icon, sizeof icon);
      DrawBitmap(kListX, y, LoadUIBitmap(icon), true);
    } else {
      // A quest without a title in the table is still listed by its id, so it can be selected and
      // switched. The buffer is reused for each such row, which works because the text is drawn
      // before the next one.
      std::snprintf(fallback, sizeof fallback, "ID=%d , active=%d", q.m_questId, q.m_isActive);
      text = fallback;
    }
    // The match is by id, not by row, so the highlight stays with its quest while the list
    // scrolls. It is filled before the text, which would otherwise be covered.
    if (q.m_questId == m_selected) FillRect(88, y - 2, m_w - 110, 40, kSelectedFill);
    const bool active = q.m_isActive == 1;
    // The text is drawn twice, first one pixel down and right in a lighter colour as a shadow.
    DrawText(101, y + 1, text, 0, 0, 12, active ? 0x969696 : 0xC8C8C8);
    DrawText(100, y, text, 0, 0, 12, active ? kBlack : 0x464646);
  }
}

void UIQuestWnd::PlaceBottomButtons() {
  if (m_viewButton) m_viewButton->Move(m_w - 107, m_h - 24);
  if (m_closeButton) m_closeButton->Move(m_w - 61, m_h - 24);
}

void UIQuestWnd::SetTab(int tab) {
  // The tab can come from the stored window record or from a message, so it is limited before it
  // serves as an index. The selection is left alone, and the view button still opens that quest.
  m_tab = std::clamp(tab, 0, kTabs - 1);
  m_firstRow = 0;
  UpdateScroll();
  Invalidate();
}

void UIQuestWnd::OpenDetails() const {
  if (m_selected <= 0) return;
  // Only the id is sent, so the details window looks the quest up itself and holds no pointer into
  // the list.
  if (UIWindow* info = g_windowMgr.MakeWindow(WID_QUEST_INFO))
    info->SendMsg(nullptr, kSetQuest, m_selected, 0, 0, 0);
}

int UIQuestWnd::Scroll(int rows) {
  const int last = std::max(0, ShownCount() - RowCount());
  const int first = std::clamp(m_firstRow + rows, 0, last);
  const int moved = first - m_firstRow;
  if (moved != 0) {
    m_firstRow = first;
    UpdateScroll();
    Invalidate();
  }
  // The answer is the number of rows really moved: with 10 quests in 8 rows and the first row at
  // 1, a request for 7 moves 1.
  return moved;
}

void UIQuestWnd::OnLBtnDown(int x, int y) {
  if (y < kTitleStrip) UIFrameWnd::OnLBtnDown(x, y);
  if (x < kTabWidth && y >= kTitleStrip && y < kTitleStrip + kTabHeight) {
    // The strip of 94 pixels is split in three: y 60 gives 43 * 3 / 94 = 1, and the last pixel
    // gives 93 * 3 / 94 = 2, so the result stays a valid tab.
    SetTab((y - kTitleStrip) * kTabs / kTabHeight);
    return;
  }
  // A press on an empty row yields id 0, which clears the selection and makes OpenDetails do
  // nothing.
  m_selected = QuestAtY(y);
  Invalidate();
}

// The press of a double click may come as the double click alone: it selects the row under it first.
void UIQuestWnd::OnLBtnDblClk(int x, int y) {
  OnLBtnDown(x, y);
  OpenDetails();
}

void UIQuestWnd::OnRBtnDown(int, int y) {
  const int32_t id = QuestAtY(y);
  const QuestInfo* q = FindQuest(id);
  if (!q) return;
  // The switch goes to the server at once; its answer changes the session's record and redraws the list.
  PacketWriter p(PACKET_CZ_SET_QUEST_ACTIVE, static_cast<size_t>(GetPacketSize(PACKET_CZ_SET_QUEST_ACTIVE)));
  p.U32(2, static_cast<uint32_t>(id));
  // The byte carries the wanted state, not the present one: 1 turns to 0 and every other value to
  // 1. It follows the id, which fills bytes 2 to 5.
  p.U8(6, q->m_isActive == 1 ? 0 : 1);
  CConnection::GetInstance()->Send(static_cast<int>(p.Size()), p.Data());
  m_selected = id;
  Invalidate();
}

void UIQuestWnd::OnWheel(int delta) { Scroll(delta > 0 ? -1 : 1); }

intptr_t UIQuestWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                             intptr_t val4) {
  switch (message) {
    case UM_SETWNDINFO:
      // Both 0 and -1 stand for no record, so neither may be used as a pointer.
      if (val1 == 0 || val1 == -1) return 0;
      m_record = reinterpret_cast<UIWndInfo*>(val1);
      // The order matters: the window is first sized to its full height, which also sets
      // m_fullHeight, and only then collapsed if it was stored that way. Collapsing first would be
      // undone by the resize.
      ResizeList(m_record->w, m_record->orgHeight);
      SetTab(m_record->curTab);
      if (m_record->h == kTitleStrip) ToggleCollapsed(this, &m_fullHeight);
      UIWindow::Move(m_record->x, m_record->y);
      return 0;
    case UM_COMMAND:
      if (val1 == kView) OpenDetails();
      if (val1 == kClose) g_windowMgr.DeleteWindow(WID_QUEST);
      if (val1 == kMini) ToggleCollapsed(this, &m_fullHeight);
      return 0;
    case UM_SCROLL:
      return Scroll(static_cast<int>(val1));
    case UM_SCROLL_PAGEUP:
      // One row less than a full page keeps a row of the previous view visible.
      return Scroll(-(RowCount() - 1));
    case UM_SCROLL_PAGEDOWN:
      return Scroll(RowCount() - 1);
    case UM_TAB_SELECTED:
      SetTab(static_cast<int>(val1));
      return 0;
    case UM_RESIZE:
      if (val1 == UIResizeGrip::kBottomRight) ResizeList(static_cast<int>(val2), static_cast<int>(val3));
      return 0;
    case UM_REFRESHITEM:
      UpdateScroll();
      Invalidate();
      return 0;
    case UM_DROPITEM:
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

// ---- the details ----

void UIQuestInfoWnd::OnCreate(int w, int) {
  // Both viewers are built alike, so the loop carries the address of each member pointer along
  // with its place and size, and sets the member at the end.
  for (auto [viewer, x, y, vw, vh] :
       {std::tuple{&m_descViewer, 21, 131, 307, 122}, std::tuple{&m_summaryViewer, 21, 281, 307, 42}}) {
    auto* v = new UITextViewer();
    v->Create(vw, vh);
    v->Move(x, y);
    v->m_backRed = v->m_backGreen = v->m_backBlue = 250;
    v->m_transparent = 0;
    AddChild(v);
    *viewer = v;
  }
  AddOffOnButton(this, "que_close", w - 16, 3, kClose, "ESC");
  AddLetteredButton(this, Ui("basic_interface\\que_btn_"), 164, 340, kTargets);
  // The single blank entry stands in until a quest is set, so that the label below can read
  // element 0.
  m_huntNames = {" "};
  m_huntSelected = 0;
  m_huntLabel = new UIStaticText();
  m_huntLabel->Create(100, 14);
  m_huntLabel->Move(40, 343);
  m_huntLabel->m_background = 1;
  m_huntLabel->m_backRed = m_huntLabel->m_backGreen = m_huntLabel->m_backBlue = 242;
  m_huntLabel->SetText(m_huntNames[0].c_str(), 0);
  AddChild(m_huntLabel);
}

void UIQuestInfoWnd::ShowQuest(int32_t questId) {
  m_questId = questId;
  const QuestDisplayInfo info = GetQuestDisplayInfo(questId);
  for (auto [viewer, text] :
       {std::pair{m_descViewer, info.m_text1}, std::pair{m_summaryViewer, info.m_text2}}) {
    if (!viewer) continue;
    viewer->Clear();
    // The copy must outlive the SendMsg call, which receives only a pointer to its characters.
    const std::string t = QuestText(text);
    viewer->SendMsg(this, UM_SETTEXT, reinterpret_cast<intptr_t>(t.c_str()), 50, 0, 0);
  }
  // The old targets go before the lookup, so a quest missing from the session does not show the
  // targets of the one before.
  m_huntNames.clear();
  m_huntCount = 0;
  if (const QuestInfo* q = FindQuest(questId)) {
    CopyQuestTime(*q, m_questTime);
    // The count is limited to the three elements of m_huntCounts; a quest claiming 5 targets would
    // otherwise write past the array.
    m_huntCount = std::min<int>(q->m_huntCount, 3);
    m_huntSelected = 0;
    for (int i = 0; i < m_huntCount; ++i) {
      m_huntCounts[i] = q->m_huntCounts[i];
      // The length is bounded by the size of the field, so a name that fills it without a
      // terminator is not read beyond its end.
      m_huntNames.emplace_back(q->m_huntNames[i], strnlen(q->m_huntNames[i], sizeof q->m_huntNames[i]));
      if (m_huntLabel) m_huntLabel->SetText(m_huntNames.front().c_str(), 0);
    }
  }
  Invalidate();
}

void UIQuestInfoWnd::Refresh() {
  if (const QuestInfo* q = FindQuest(m_questId)) {
    CopyQuestTime(*q, m_questTime);
    m_huntCount = std::min<int>(q->m_huntCount, 3);
    // Names and the chosen target stay as they are, so a new count appears under the target the
    // user is looking at. If the quest is gone, the last values remain.
    for (int i = 0; i < 3; ++i) m_huntCounts[i] = q->m_huntCounts[i];
  }
  Invalidate();
}

void UIQuestInfoWnd::OpenTargets() {
  // An open drop-down is removed first, so the names below go into a new list and not behind the
  // old entries.
  g_windowMgr.DeleteWindow(WID_DROP_DOWN);
  UIWindow* holder = g_windowMgr.MakeWindow(WID_DROP_DOWN);
  if (!holder) return;
  for (const std::string& name : m_huntNames)
    holder->SendMsg(this, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
  holder->SendMsg(this, UM_LIST_SELECTROW, 0, 0, 0, 0);
  const int n = static_cast<int>(m_huntNames.size());
  // Each name takes 16 pixels, so two need 32, and from three on the height stays at 48.
  holder->Resize(140, n <= 2 ? 16 * n : 48);
  holder->SendMsg(this, UM_MENU_SETOWNER, WID_QUEST_INFO, 0, 0, 0);
  int x = 20, y = 340;
  // The coordinates go in relative to this window and come back as screen ones, because the
  // drop-down is placed as a window of its own.
  GetAbsPos(x, y);
  holder->UIWindow::Move(x + 1, y);
}

void UIQuestInfoWnd::OnDraw() {
  DrawBitmap(0, 0, LoadUIBitmap(Picture("basic_interface\\quest_window.bmp")), false);
  const QuestDisplayInfo info = GetQuestDisplayInfo(m_questId);
  if (info.m_picture2 && info.m_picture2[0]) {
    char icon[256];
    CSession::GetItemBmpPath(info.m_picture2, icon, sizeof icon);
    DrawBitmap(20, 20, LoadUIBitmap(icon), true);
  }
  DrawText(121, 61, info.m_title, 0, 0, 12, 0x969696);
  DrawText(120, 60, info.m_title, 0, 0, 12, kBlack);
  char text[48];
  // The selected index is checked against the array's size, and a quest without targets draws no
  // count.
  if (m_huntCount > 0 && m_huntSelected >= 0 && m_huntSelected < 3) {
    std::snprintf(text, sizeof text, "%d", m_huntCounts[m_huntSelected]);
    DrawText(231, 345, text, 0, 0, 12, 0x969696);
    DrawText(230, 344, text, 0, 0, 12, kBlack);
  }
  // A time whose hour and minute are both 0 is not drawn. Elements 1 to 4 are month, day, hour and
  // minute, in the order CopyQuestTime fills them.
  if (m_questTime[3] > 0 || m_questTime[4] > 0) {
    std::snprintf(text, sizeof text, "%d/%d %2d:%2d", m_questTime[1], m_questTime[2], m_questTime[3],
                  m_questTime[4]);
    DrawText(265, 345, text, 0, 0, 12, 0x969696);
    DrawText(264, 344, text, 0, 0, 12, kBlack);
  }
}

intptr_t UIQuestInfoWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                 intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      if (val1 == kClose) g_windowMgr.DeleteWindow(WID_QUEST_INFO);
      if (val1 == kTargets) OpenTargets();
      return 0;
    case UM_REFRESHITEM:
      Refresh();
      return 0;
    case UM_COMBOBOX_SELECTED:
      // The names may have changed since the drop-down was filled, for instance when another quest
      // was set, so the index is checked before use.
      if (val1 < 0 || val1 >= static_cast<intptr_t>(m_huntNames.size())) return 0;
      m_huntSelected = static_cast<int>(val1);
      if (m_huntLabel) m_huntLabel->SetText(m_huntNames[static_cast<size_t>(val1)].c_str(), 0);
      Invalidate();
      return 0;
    // This number shares the switch with the window messages, so it must differ from each of the
    // other cases here.
    case UIQuestWnd::kSetQuest:
      ShowQuest(static_cast<int32_t>(val1));
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
