// The free-standing normal and battle chat windows that follow the received lines while the main chat window
// shows only its typing line.
#include "ui/windows/social/UISubChatWnd.h"

#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "gfx/DrawSurface.h"
#include "platform/CharStep.h"
#include "ui/UIButtons.h"
#include "ui/UIResizeGrip.h"
#include "ui/UITextList.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/ChatWndParts.h"
#include "ui/windows/social/UISubChatToggleWnd.h"

#include <algorithm>
#include <iterator>

namespace {

// Counted in bytes, not letters, so AddRawLine has to cut a name at a character boundary.
constexpr size_t kNameBytes = 24;
constexpr uint32_t kBodyFill = 0x66000000u;
constexpr uint32_t kWhite = 0xFFFFFF, kGrey = 0x8E8E8E;
constexpr int kTabHeight = 16;

// A size of the grip's steps: the minimum plus whole steps, at most the maximum.
int Stepped(int value, int minimum, int maximum, int step) {
  // The cap comes before the rounding, so the largest size reached can lie under the maximum. For
  // widths of 280 to 512 in steps of 32, 300 gives 280, and 600 is capped to 512 and gives 280 + 7
  // * 32 = 504.
  value = std::min(value, maximum);
  return value > minimum ? minimum + (value - minimum) / step * step : minimum;
}

}  // namespace

// AddRawLine keeps m_raw at 240 lines or fewer and m_spare at half of that, so with this room
// reserved neither vector has to grow later.
UISubChatWnd::UISubChatWnd(int windowId) : m_windowId(windowId) {
  m_raw.reserve(kRawLineLimit);
  m_spare.reserve(kRawLineLimit);
}

UISubChatWnd::~UISubChatWnd() = default;

void UISubChatWnd::OnCreate(int width, int height) {
  // Measured before the buttons are made, because they are placed from the tab's right end.
  m_tabWidth = ChatTabWidth(*this);
  m_list = new UITextList();
  // The list's margins and the grip's offset are repeated in Resize; change them in both places or
  // the first resize moves the children.
  m_list->Init(5, 20, width - 8, height - 35, 1);
  AddChild(m_list);
  m_grip = new UIResizeGrip();
  m_grip->SetBitmapName(UIPicture("btn_resize.bmp").c_str());
  m_grip->SetDirection(UIResizeGrip::kBottomRight);
  m_grip->Create(14, 14);
  m_grip->Move(width - 15, height - 15);
  AddChild(m_grip);
  // Makes a button from a base name; the "_b" picture serves two of its three states.
  auto twoPictures = [&](const char* base, int x, int y, int id) {
    const std::string a = BasicUIPicture((std::string(base) + "_a.bmp").c_str());
    const std::string b = BasicUIPicture((std::string(base) + "_b.bmp").c_str());
    return AddPictureButton(this, a, b, b, x, y, id);
  };
  // The buttons answer through their ids; the window keeps no pointer to them.
  if (IsBattle()) {
    twoPictures("stickon", m_tabWidth + 1, 4, kStickOn);
    twoPictures("battle_option", m_tabWidth + 15, 5, kOptions);
    twoPictures("wnd_mini", m_tabWidth + 26, 5, kMinimise);
  } else {
    twoPictures("wnd_mini", m_tabWidth + 1, 5, kMinimise);
  }
}

void UISubChatWnd::Resize(int width, int height) {
  // Compared before the base class takes the new size, since afterwards the old width is gone.
  // Only the width decides where lines wrap.
  const bool rewrap = m_list && width != m_w;
  UIFrameWnd::Resize(width, height);
  // A resize may come before OnCreate has made the children; then there is nothing to lay out.
  if (!m_list) return;
  m_list->Resize(width - 8, height - 35);
  m_grip->UIWindow::Move(width - 15, height - 15);
  if (rewrap) Refill();
}

// Takes the size wanted by the grip, snaps it to whole steps and lays the window out again.
void UISubChatWnd::GripResize(int width, int height) {
  width = Stepped(width, kMinWidth, kMaxWidth, kStep);
  height = Stepped(height, kMinHeight, kMaxHeight, kStep);
  // A drag shorter than a step snaps back to the present size, which spares the refill of up to
  // 240 lines.
  if (width == m_w && height == m_h) return;
  const bool sameWidth = width == m_w;
  Resize(width, height);  // a new width wraps the lines anew by itself
  // Resize refills for a new width alone, so a change of height is refilled here; either way the
  // list is filled once.
  if (sameWidth) Refill();
  SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
}

// Builds the list anew from the unwrapped lines in m_raw, as the list's own rows are already
// broken for the old width. It needs the list, so it must not run before OnCreate.
void UISubChatWnd::Refill() {
  m_list->Clear();
  for (const RawLine& line : m_raw) m_list->AddWrappedText(line.text.c_str(), line.color, line.name.c_str());
  Invalidate();
}

// Keeps the line unwrapped in m_raw for later refills and adds it to the list at once. A null text
// is dropped and a null name counts as empty; OnCreate must have run, as the list is used
// unchecked.
void UISubChatWnd::AddRawLine(const char* text, uint32_t color, const char* name) {
  if (!text) return;
  // With 240 lines held, the oldest 120 go to m_spare, the newer 120 move to the front and the new
  // line becomes the 121st.
  if (m_raw.size() >= kRawLineLimit) {
    // The older half goes (its buffers wait for the next lines); the list shows the newer half again.
    const auto half = static_cast<ptrdiff_t>(kRawLineLimit / 2);
    std::move(m_raw.begin(), m_raw.begin() + half, std::back_inserter(m_spare));
    m_raw.erase(m_raw.begin(), m_raw.begin() + half);
    Refill();
  }
  // A spare entry still holds whatever its strings had before, so text, colour and name must all
  // be set below.
  if (m_spare.empty()) {
    m_raw.emplace_back();
  } else {
    m_raw.push_back(std::move(m_spare.back()));
    m_spare.pop_back();
  }
  RawLine& line = m_raw.back();
  line.text.assign(text);
  line.color = color;
  line.name.assign(name ? name : "");
  line.name.resize(plat::CutAtCharBoundary(g_codePage, line.name.data(), line.name.size(), kNameBytes));
  // The list gets the shortened name, the same one Refill passes, so a line looks alike before and
  // after a refill.
  m_list->AddWrappedText(line.text.c_str(), color, line.name.c_str());
}

void UISubChatWnd::StoreInfo() { StoreWindowRect(m_record, *this); }

intptr_t UISubChatWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                               intptr_t val4) {
  switch (message) {
    case UM_PAGEUP:
    case UM_PAGEDOWN:
      PageList(m_list, message);
      return 0;
    case UM_COMMAND:
      switch (val1) {
        case kOptions:
          // The button works as a switch: the option window is made only if there was none to
          // delete.
          if (!g_windowMgr.DeleteWindow(WID_CHAT_OPTION)) g_windowMgr.MakeWindow(WID_CHAT_OPTION);
          break;
        case kMinimise:
          // Hiding alone would not last. The toggle window flips this window's flag (cell 0
          // normal, 1 battle) and shows or hides both sub windows by their flags; with the flag
          // left on, its next pass would show this window again.
          SetShow(0);
          if (UIWindow* toggle = g_windowMgr.FindWindow(WID_SUB_CHAT_TOGGLE))
            toggle->SendMsg(this, UM_COMMAND, UISubChatToggleWnd::kCell, IsBattle() ? 1 : 0, 0, 0);
          break;
        case kRememberName:
          g_windowMgr.SelectWhisperTarget(reinterpret_cast<const char*>(val2));
          break;
        case kStickOn:
          if (UIWindow* chat = g_windowMgr.FindWindow(WID_CHAT))
            chat->SendMsg(this, UM_COMMAND, kStickOn, 0, 0, 0);
          break;
        default:
          break;
      }
      return 0;
    case UM_RESIZE:
      if (val1 == UIResizeGrip::kBottomRight) GripResize(static_cast<int>(val2), static_cast<int>(val3));
      return 0;
    case UM_SETWNDINFO: {
      // The record is kept for StoreInfo, which writes the window's place back to it. The recorded
      // size goes straight to Resize, without the grip's steps.
      m_record = reinterpret_cast<UIWndInfo*>(val1);
      if (!m_record) return 0;
      ApplyWndInfo(IsBattle() ? WI_SUBCHATBT : WI_SUBCHATST, m_record, g_windowMgr.GetRendererWidth(),
                   g_windowMgr.GetRendererHeight());
      UIWindow::Move(m_record->x, m_record->y);
      Resize(m_record->w, m_record->h);
      return 0;
    }
    case UM_CHAT_ADDLINE:
      AddRawLine(reinterpret_cast<const char*>(val1), static_cast<uint32_t>(val2),
                 reinterpret_cast<const char*>(val3));
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

bool UISubChatWnd::IsDirectDraw(UIBoxRect* box) {
  // The box reported is the body below the tab; the caller may pass null if it wants just the
  // answer.
  if (box) *box = UIBoxRect{m_x, m_y + kTabHeight, m_w, m_h - kTabHeight, 0, kBodyFill, 0};
  return true;
}

void UISubChatWnd::DirectDraw() {
  // Screen coordinates here, unlike OnDraw, which counts from the window's corner. The tab's fill
  // covers rows 1 to 16 and the body's begins at row 17, so the two half-transparent boxes meet
  // without a darker overlap.
  DrawColorBox(m_x + 1, m_y + 1, m_tabWidth - 2, kTabHeight, kBodyFill);
  DrawColorBox(m_x + 1, m_y + kTabHeight + 1, m_w - 2, m_h - kTabHeight - 2, kBodyFill);
}

void UISubChatWnd::OnChildRedraw() {
  // Clears the list's rectangle alone, which leaves the tab and the borders from OnDraw in place.
  if (m_list) FillRect(m_list->GetX(), m_list->GetY(), m_list->GetWidth(), m_list->GetHeight(), kUIColorKey);
}

void UISubChatWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const char* caption = MsgStr(IsBattle() ? kMsgBattleTab : kMsgNormalTab);
  DrawTabCaption(*this, 0, m_tabWidth, kTabHeight, 4, caption);
  // The tab gets white lines on three sides; its lower side is the body's grey top line, which
  // runs the full width.
  FillRect(0, 0, m_tabWidth, 1, kWhite);
  FillRect(0, 0, 1, kTabHeight, kWhite);
  FillRect(m_tabWidth - 1, 0, 1, kTabHeight, kWhite);
  FillRect(0, kTabHeight, m_w, 1, kGrey);
  FillRect(0, kTabHeight, 1, m_h - kTabHeight, kGrey);
  FillRect(m_w - 1, kTabHeight, 1, m_h - kTabHeight, kGrey);
  FillRect(0, m_h - 1, m_w, 1, kGrey);
}
