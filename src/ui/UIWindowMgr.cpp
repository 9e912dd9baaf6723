// Window manager: window list and z-order, deferred deletion, focus, mouse routing, drawing and snapping.
#include "ui/UIWindowMgr.h"

#include "app/Mouse.h"
#include "gfx/DrawSurface.h"
#include "gfx/Renderer.h"
#include "res/BitmapRes.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "ui/UITitleBalloon.h"
#include "ui/UIWindow.h"
#include "ui/WindowIds.h"

#include <algorithm>

// The group manager is defined first so that it outlives the window manager at exit.
UISnapGroupMgr g_snapGroupMgr;
UIWindowMgr g_windowMgr;

namespace {

// Index into m_members, so it must stay below kWindowIdCount (151). While this slot is filled,
// BringToFront and Raise leave the z-order alone.
constexpr int kWorldMapId = 147;

// Counts the windows taken out of a manager's list, so a walk over a copy of the list can tell that every
// window in it is still listed without searching the list for each one.
uint64_t g_windowRemovals = 0;

// A null on either side gives false, so an empty pointer never counts as lying under a window.
bool IsOrUnder(const UIWindow* w, const UIWindow* ancestor) {
  return w && ancestor && (w == ancestor || w->IsChildOf(ancestor));
}

}  // namespace

UIWindowMgr::UIWindowMgr() = default;

// The windows are deleted in the body, while every member still exists: the lists and pointers are
// still in use as they go.
UIWindowMgr::~UIWindowMgr() {
  RemoveAllWindows();
  m_wallpaper.reset();
  m_screenBitmaps.clear();
}

// The windows go first, since their StoreInfo and destructors run while the manager's fields are
// still set; the assignments after that overwrite whatever they leave behind.
void UIWindowMgr::Reset() {
  RemoveAllWindows();
  m_wallpaper.reset();
  m_screenBitmaps.clear();
  m_notice = NoticeLayout{};
  m_redrawList.clear();
  m_chatWndX = m_chatWndY = 0;
  m_chatWndHeight = 98;
  m_chatWndShow = 1;
  m_chatWndStatus = 1;
  m_minimapZoom = 4.0f;
  m_minimapColor = 0xAAFFFFFFu;
  m_drawCompass = 1;
  m_dragAll = 0;
  m_rightToLeft = 0;
  m_chatStickOn = 1;
  m_normalSubChat = m_battleSubChat = 0;
  // No real position matches -1, -1 at the start, so the first ProcessInput normally reports a
  // move and not a hover.
  m_lastMouseX = m_lastMouseY = -1;
  m_modalResult = 0;
  m_screenW = m_screenH = 0;
  m_outgoingChat.clear();
  m_refreshDone = 0;
  m_whisperTargets.clear();
  m_whisperTargetPos = 0;
  for (UIWndInfo& info : m_wndInfo) info = UIWndInfo{};
  m_defaultsPending = true;
  m_modifiers = 0;
  m_statusIcons.clear();
  g_snapGroupMgr.DeleteAll();
}

// Clears the id slots and the two chat fields only. Capture, focus, hover, the modal box and the
// whisper map are left to the caller.
void UIWindowMgr::ClearWindowPointers() {
  std::fill(std::begin(m_members), std::end(m_members), nullptr);
  m_chatText = m_chatName = nullptr;
}

int UIWindowMgr::GetRendererWidth() const {
  return (g_renderer && g_renderer->m_width > 0) ? g_renderer->m_width : m_screenW;
}
int UIWindowMgr::GetRendererHeight() const {
  return (g_renderer && g_renderer->m_height > 0) ? g_renderer->m_height : m_screenH;
}

// The chat window's stored place moves to the bottom left corner: with a height of 600 and a chat
// height of 98, its y becomes 502.
void UIWindowMgr::SetScreenSize(int width, int height) {
  m_screenW = width;
  m_screenH = height;
  m_chatWndX = 0;
  m_chatWndY = height - m_chatWndHeight;
}

bool UIWindowMgr::IsInList(const UIWindow* window) const {
  return window && std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end();
}

uint64_t UIWindowMgr::GetRemovalCount() const { return g_windowRemovals; }

// Narrower than ForgetPointersTo: the modal box, the id slots, the focus loans and the delete
// queue stay, because the window itself may live on while its children go.
void UIWindowMgr::ForgetWindow(const UIWindow* window) {
  for (UIWindow** p : {&m_capture, &m_focus, &m_hover, &m_chatText, &m_chatName})
    if (IsOrUnder(*p, window)) *p = nullptr;
}

// The one way to forget a window that goes: no pointer of the manager may
// keep pointing at it or at one of its children.
void UIWindowMgr::ForgetPointersTo(const UIWindow* window) {
  // Must come before the pointers are cleared: EndFocusLoans hands the focus back only if m_focus
  // still lies in the going window. After that m_focus may name the lender, which the loop below
  // leaves alone.
  EndFocusLoans(window);
  for (UIWindow** p : {&m_capture, &m_focus, &m_modalBox, &m_hover, &m_chatText, &m_chatName})
    if (IsOrUnder(*p, window)) *p = nullptr;
  for (UIWindow*& member : m_members)
    if (member == window) member = nullptr;
  for (auto w = m_whispers.begin(); w != m_whispers.end();)
    w = (w->second == window) ? m_whispers.erase(w) : std::next(w);
  // A pending deletion must go too, or the queue would hold the address of a freed window.
  m_deleteQueue.erase(std::remove(m_deleteQueue.begin(), m_deleteQueue.end(), window), m_deleteQueue.end());
}

// Cleans up without deleting or calling StoreInfo, as the window is already on its way out. Each
// step tolerates a window that is not registered, so it does no harm for one that was never
// listed. The removal count rises even then, which only costs a walker some searches.
void UIWindowMgr::OnWindowDestroyed(UIWindow* window) {
  ForgetPointersTo(window);
  m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
  ++g_windowRemovals;
  m_snapMap.erase(window);
  RemoveFromInvalidateList(window);
  g_snapGroupMgr.RemoveNode(window);
}

// The list owns its windows, so a second entry for the same one would make RemoveAllWindows delete
// it twice. A repeated add keeps the old place in the z-order.
void UIWindowMgr::AddWindow(UIWindow* window) {
  if (window && !IsInList(window)) m_windows.push_back(window);
}

void UIWindowMgr::AddWindowToBack(UIWindow* window) {
  if (window && !IsInList(window)) m_windows.insert(m_windows.begin(), window);
}

void UIWindowMgr::AddWindowOverSigns(UIWindow* window) {
  if (!window || IsInList(window)) return;
  // Ends just past the topmost title balloon. With balloon, A, balloon, B the new window goes
  // between the second balloon and B; with no balloon at all it goes to the very bottom.
  auto over = m_windows.begin();
  for (auto it = m_windows.begin(); it != m_windows.end(); ++it)
    if (dynamic_cast<const UITitleBalloon*>(*it)) over = it + 1;
  m_windows.insert(over, window);
}

// Deletes at once, so a window must not be removed this way from inside its own handlers;
// PostDelete is for that. A null or unlisted window is ignored, which also lets ProcessInput pass
// queued entries that have gone in the meantime.
void UIWindowMgr::RemoveWindow(UIWindow* window) {
  auto it = std::find(m_windows.begin(), m_windows.end(), window);
  if (!window || it == m_windows.end()) return;
  // The entry goes whatever the snapping option: its key would dangle.
  m_snapMap.erase(window);
  g_snapGroupMgr.RemoveNode(window);
  window->StoreInfo();
  // The iterator was found before StoreInfo and RemoveNode ran, so neither of them may change
  // m_windows.
  m_windows.erase(it);
  ++g_windowRemovals;
  // Needs the living window, because the parent checks behind it walk up from children that the
  // delete may free.
  ForgetPointersTo(window);
  delete window;
}

// Queues the window for the next ProcessInput without a modal box. Until then it stays in the list
// and is still processed and, if shown, drawn.
void UIWindowMgr::PostDelete(UIWindow* window) {
  if (!window || !IsInList(window)) return;
  // The focus goes back at once: a key pressed before the queue runs is not the going window's.
  EndFocusLoans(window);
  if (std::find(m_deleteQueue.begin(), m_deleteQueue.end(), window) == m_deleteQueue.end())
    m_deleteQueue.push_back(window);
  // These three slots are emptied at once, so the id counts as closed before the queue runs. Other
  // ids keep their slot until ForgetPointersTo clears it.
  for (int id : {WID_SELECT_CHAR, WID_SEL_CHAR_FOR_INTEGRATION, WID_CHANGE_NAME})
    if (m_members[id] == window) m_members[id] = nullptr;
  // A whisper window on its way out takes no more of its partner's whispers (they would go with it).
  for (auto w = m_whispers.begin(); w != m_whispers.end();)
    w = (w->second == window) ? m_whispers.erase(w) : std::next(w);
}

void UIWindowMgr::BringToFront(UIWindow* window) {
  if (m_members[kWorldMapId]) return;
  auto it = std::find(m_windows.begin(), m_windows.end(), window);
  if (it == m_windows.end()) return;
  if (StaysUnder(window)) {
    SinkUnderFrames(window);
    return;
  }
  m_windows.erase(it);
  m_windows.push_back(window);
}

// The chat windows are see-through: a window under one of them shows through its lines as if it lay on
// top, so a click on what the player sees there would go to the chat's log (and walk). They stay under
// every other frame window instead, whatever was clicked or shown last.
bool UIWindowMgr::StaysUnder(const UIWindow* window) const {
  // Needed because a closed chat window leaves a null slot, which a null argument would match.
  if (!window) return false;
  for (int id : {WID_CHAT, WID_SUB_CHAT, WID_SUB_CHAT_BATTLE, WID_SUB_CHAT_TOGGLE})
    if (m_members[id] == window) return true;
  return false;
}

// Under the first frame window that is not a chat window; the windows kept under all others (the balloons
// and bars over characters) stay under it.
void UIWindowMgr::SinkUnderFrames(UIWindow* window) {
  auto it = std::find(m_windows.begin(), m_windows.end(), window);
  if (it == m_windows.end()) return;
  m_windows.erase(it);
  // Searched only after the erase, which invalidates earlier iterators. From N, A, chat, B, where
  // N is no frame window, the result is N, chat, A, B. Without another frame window the search
  // ends at the end of the list and the window goes on top.
  auto first = std::find_if(m_windows.begin(), m_windows.end(),
                            [&](const UIWindow* w) { return w->IsFrameWnd() && !StaysUnder(w); });
  m_windows.insert(first, window);
}

// Keeps the four chat windows with their registrations and deletes the rest. Without a main chat
// window nothing is kept, not even an open sub window.
void UIWindowMgr::DeleteAllWindows() {
  UIWindow* kept[4] = {m_members[WID_CHAT], m_members[WID_SUB_CHAT], m_members[WID_SUB_CHAT_BATTLE],
                       m_members[WID_SUB_CHAT_TOGGLE]};
  if (!kept[0]) {
    RemoveAllWindows();
    return;
  }
  auto isKept = [&](UIWindow* w) { return std::find(std::begin(kept), std::end(kept), w) != std::end(kept); };
  // Collected first, since the delete loop erases from m_windows and would invalidate a walk over
  // it.
  std::vector<UIWindow*> gone;
  for (UIWindow* w : m_windows)
    if (!isKept(w)) gone.push_back(w);
  // Every window stores its state before the first one is deleted, so no StoreInfo meets a
  // half-emptied list.
  for (UIWindow* w : gone) {
    if (w == m_members[WID_MEMORIAL_DUN] && g_session.m_dungeonWndState) {
      g_session.m_dungeonWndX = w->GetX();
      g_session.m_dungeonWndY = w->GetY();
    }
    w->StoreInfo();
  }
  // A chat window already queued for deletion stays queued; only the entries of windows deleted
  // here are dropped.
  std::erase_if(m_deleteQueue, [&](UIWindow* w) { return !isKept(w); });
  for (auto it = m_snapMap.begin(); it != m_snapMap.end();)
    it = isKept(it->first) ? std::next(it) : m_snapMap.erase(it);
  // Set aside because ClearWindowPointers below nulls them, while the main chat window that holds
  // these fields survives.
  UIWindow* chatText = m_chatText;
  UIWindow* chatName = m_chatName;
  for (UIWindow* w : gone) {
    g_snapGroupMgr.RemoveNode(w);
    ForgetPointersTo(w);
    m_windows.erase(std::find(m_windows.begin(), m_windows.end(), w));
    delete w;
  }
  ClearWindowPointers();
  m_members[WID_CHAT] = kept[0];
  m_members[WID_SUB_CHAT] = kept[1];
  m_members[WID_SUB_CHAT_BATTLE] = kept[2];
  m_members[WID_SUB_CHAT_TOGGLE] = kept[3];
  m_chatText = chatText;
  m_chatName = chatName;
}

void UIWindowMgr::RemoveAllWindows() {
  for (UIWindow* w : m_windows) w->StoreInfo();
  // The list is emptied and all pointers are cleared before the first delete, so a destructor that
  // calls back finds no window that is already freed. The focused window gets no OnKillFocus on
  // this path.
  std::vector<UIWindow*> all;
  all.swap(m_windows);
  // One step stands for the whole list: OnProcess compares the count only for equality, so the
  // size of the change does not matter.
  ++g_windowRemovals;
  m_deleteQueue.clear();
  m_snapMap.clear();
  m_capture = m_focus = m_modalBox = m_hover = nullptr;
  m_focusLoans.clear();
  ClearWindowPointers();
  m_whispers.clear();
  for (UIWindow* w : all) {
    g_snapGroupMgr.RemoveNode(w);
    delete w;
  }
}

void UIWindowMgr::InvalidateAll() {
  for (UIWindow* w : m_windows) w->InvalidateAll();
}

// Works at most once until Render or RenderWallpaper clears the flag, so several data changes
// within a frame cost one pass.
void UIWindowMgr::RefreshDataWindows() {
  if (m_refreshDone) return;
  m_refreshDone = 1;
  for (UIWindow* w : m_windows)
    if (w->RefreshOnDataChange()) w->InvalidateAll();
}

void UIWindowMgr::AddToInvalidateList(UIWindow* window) {
  if (window && std::find(m_redrawList.begin(), m_redrawList.end(), window) == m_redrawList.end())
    m_redrawList.push_back(window);
}

void UIWindowMgr::RemoveFromInvalidateList(UIWindow* window) {
  m_redrawList.erase(std::remove(m_redrawList.begin(), m_redrawList.end(), window), m_redrawList.end());
}

void UIWindowMgr::InvalidateList() {
  std::vector<UIWindow*> list;
  // The list is swapped out first, so a window that registers again from its Invalidate waits for
  // the next call and does not disturb this walk.
  list.swap(m_redrawList);
  for (UIWindow* w : list) w->Invalidate();
}

// The result is the reply of the last open window in the list, or 0 when both are closed.
intptr_t UIWindowMgr::RefreshItemWnds() {
  intptr_t r = 0;
  for (int id : {WID_ITEM, WID_SHORT_CUT})
    if (m_members[id]) r = m_members[id]->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  return r;
}

intptr_t UIWindowMgr::RefreshGuildWnds() {
  intptr_t r = 0;
  for (int id = 60; id <= 66; ++id)
    if (m_members[id]) r = m_members[id]->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  return r;
}

void UIWindowMgr::HideChatWindow() {
  if (m_members[WID_CHAT]) m_members[WID_CHAT]->SetShow(0);
}

// The old window is told while m_focus still names it, the new one once it has the focus. Setting
// the same window again sends it both calls; null leaves no focus.
void UIWindowMgr::SetFocus(UIWindow* window) {
  if (m_focus) m_focus->OnKillFocus();
  m_focus = window;
  if (m_focus) m_focus->OnSetFocus();
}

void UIWindowMgr::LendFocus(UIWindow* window) {
  if (!window) return;
  // Read before SetFocus overwrites it, as this is the control the focus returns to.
  UIWindow* had = m_focus;
  SetFocus(window);
  // A window has at most one loan. Lending to it again replaces the old entry and moves it to the
  // end, which keeps the newest last.
  std::erase_if(m_focusLoans, [&](const FocusLoan& loan) { return loan.borrower == window; });
  // If the focus was already inside the window, there is no lender: that control would go together
  // with the borrower.
  m_focusLoans.push_back({window, IsOrUnder(had, window) ? nullptr : had});
}

// Takes a window out of the chain of loans. Say A lent to B and B to C: when B goes, C's lender
// becomes A and the focus stays in C; when C goes later, the focus returns to A.
void UIWindowMgr::EndFocusLoans(const UIWindow* window) {
  bool borrowed = false;
  UIWindow* before = nullptr;  // where the focus lent to the going window goes back to
  for (const FocusLoan& loan : m_focusLoans)
    if (IsOrUnder(loan.borrower, window)) borrowed = true, before = loan.lender;
  if (!borrowed) {
    // The window borrowed nothing, so there is no earlier holder to pass on. Loans it gave simply
    // lose their lender, and their borrowers will return the focus to nobody.
    for (FocusLoan& loan : m_focusLoans)
      if (IsOrUnder(loan.lender, window)) loan.lender = nullptr;
    return;
  }
  // A window that took the focus from the going one gives it back to the one before.
  for (FocusLoan& loan : m_focusLoans)
    if (IsOrUnder(loan.lender, window)) loan.lender = before;
  std::erase_if(m_focusLoans, [&](const FocusLoan& loan) { return IsOrUnder(loan.borrower, window); });
  // If the focus has meanwhile moved outside the going window, it stays where it is.
  if (!before || !IsOrUnder(m_focus, window)) return;
  m_focus = nullptr;  // the going window is told nothing more
  SetFocus(before);
}

// Walks from the bottom of the z-order up and looks only at direct children of shown windows. If
// none can take the focus, the present one stays.
void UIWindowMgr::FocusFirst() {
  for (UIWindow* w : m_windows) {
    if (!w->GetShow()) continue;
    for (UIWindow* c : w->GetChildren())
      if (c->CanGetFocus()) {
        SetFocus(c);
        return;
      }
  }
}

bool UIWindowMgr::IsLastFocusChild(const UIWindow* window) const {
  return window && window->GetParent() && !window->GetParent()->NextFocusChild(window);
}

// Does not wrap around: after the last child, or without a parent, the focus is cleared.
// FocusFirstSibling is the step back to the start.
void UIWindowMgr::FocusNextChild() {
  if (!m_focus) return;
  UIWindow* next = m_focus->GetParent() ? m_focus->GetParent()->NextFocusChild(m_focus) : nullptr;
  SetFocus(next);
}

void UIWindowMgr::FocusFirstSibling() {
  UIWindow* first = nullptr;
  if (m_focus && m_focus->GetParent())
    for (UIWindow* c : m_focus->GetParent()->GetChildren())
      if (c->CanGetFocus()) {
        first = c;
        break;
      }
  SetFocus(first);
}

// Goes from the top down. A hit on a hidden window does not end the search, so the windows beneath
// it still get their chance.
UIWindow* UIWindowMgr::HitTop(int x, int y) const {
  for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
    UIWindow* hit = (*it)->HitTest(x, y);
    if (hit && hit->GetShow()) return hit;
  }
  return nullptr;
}

// The window gets the point relative to its own corner: a drop at 130, 70 on a window at 100, 50
// arrives as 30, 20. True means only that a window was there, not that it took the item.
bool UIWindowMgr::DropItemAt(int x, int y, const void* dragInfo) {
  UIWindow* hit = HitTop(x, y);
  if (!hit) return false;
  int ax = 0, ay = 0;
  hit->GetAbsPos(ax, ay);
  hit->OnDropItem(x - ax, y - ay, dragInfo);
  return true;
}

// A press on a control raises its whole top-level window. Chat windows are left out here because
// BringToFront would move them down in the list, and a click should not reorder them.
void UIWindowMgr::Raise(UIWindow* window) {
  UIWindow* root = window->GetRoot();
  if (root->IsFrameWnd() && !m_members[kWorldMapId] && !StaysUnder(root)) BringToFront(root);
}

// Returns 0 when no window is under the mouse, 1 for a window and 2 for a scroll target. A capture
// gives 1, and so does an open modal box wherever the mouse is.
int UIWindowMgr::ProcessInput() {
  // Deletions wait while a modal box is open. The queue is swapped out, so a deletion posted
  // during this loop runs on a later call.
  if (!m_modalBox && !m_deleteQueue.empty()) {
    std::vector<UIWindow*> queue;
    queue.swap(m_deleteQueue);
    for (UIWindow* w : queue) RemoveWindow(w);
  }
  const int mx = g_mouse.GetX(), my = g_mouse.GetY();
  const bool swapped = g_mouse.IsSwapped() != 0;
  const int left = swapped ? g_mouse.GetRBtn() : g_mouse.GetLBtn();
  const int right = swapped ? g_mouse.GetLBtn() : g_mouse.GetRBtn();
  const int wheel = g_mouse.GetDZ();
  const bool rests = (mx == m_lastMouseX && my == m_lastMouseY);
  int result = 0;
  // A handler may delete nothing now (deletions wait), but it may change
  // capture or hover; each call re-reads the window it talks to.
  auto local = [&](UIWindow* w, int& lx, int& ly) {
    int ax = 0, ay = 0;
    w->GetAbsPos(ax, ay);
    lx = mx - ax;
    ly = my - ay;
  };
  // With a capture there is no hit test: the window gets the mouse even outside its area, right
  // button events are not sent, and the hover stays unchanged.
  if (UIWindow* cap = m_capture) {
    result = 1;
    int lx, ly;
    local(cap, lx, ly);
    if (left == CMouse::kPressed) {
      Raise(cap);
      cap->OnLBtnDown(lx, ly);
    } else if (left == CMouse::kDoubleClick) {
      // A captured window gets the second press as a button down as well, so quick clicks on it
      // count as separate presses. Without a capture only the double click is sent.
      cap->OnLBtnDown(lx, ly);
      cap->OnLBtnDblClk(lx, ly);
    }
    // The rest of the frame goes to the window that held the capture at its
    // start, even when the press handler released or moved it.
    local(cap, lx, ly);
    cap->OnMouseShape(lx, ly);
    if (rests)
      cap->OnMouseHover(lx, ly);
    else
      cap->OnMouseMove(lx, ly);
    if (wheel != 0) cap->OnWheel(wheel);
    if (left == CMouse::kReleased) cap->OnLBtnUp(lx, ly);
  } else {
    UIWindow* hit = HitTop(mx, my);
    // An open modal box takes the mouse from everything outside itself. The hit becomes null, so
    // the windows behind it get neither clicks nor moves.
    if (hit && m_modalBox && !IsOrUnder(hit, m_modalBox)) hit = nullptr;
    if (hit) {
      result = hit->IsScrollTarget() ? 2 : 1;
      int lx, ly;
      local(hit, lx, ly);
      if (left == CMouse::kDoubleClick) hit->OnLBtnDblClk(lx, ly);
      if (right == CMouse::kDoubleClick) hit->OnRBtnDblClk(lx, ly);
      if (left == CMouse::kPressed) {
        Raise(hit);
        hit->OnLBtnDown(lx, ly);
      }
      if (right == CMouse::kPressed) {
        Raise(hit);
        hit->OnRBtnDown(lx, ly);
      }
      hit->OnMouseShape(lx, ly);
      if (rests)
        hit->OnMouseHover(lx, ly);
      else
        hit->OnMouseMove(lx, ly);
      if (wheel != 0) hit->OnWheel(wheel);
      if (right == CMouse::kReleased) hit->OnRBtnUp(lx, ly);
      if (left == CMouse::kReleased) hit->OnLBtnUp(lx, ly);
    }
    // A press on empty ground closes the drop-down too, since a null hit is not under it.
    if (left == CMouse::kPressed && m_members[WID_DROP_DOWN] && !IsOrUnder(hit, m_members[WID_DROP_DOWN]))
      DeleteWindow(WID_DROP_DOWN);
    for (int id : {WID_SELECT_CHAR, WID_EQUIP, WID_SEL_CHAR_FOR_INTEGRATION, WID_EQUIP_SECOND})
      if (m_members[id]) m_members[id]->Invalidate();
    if (m_members[WID_SKILL_LIST] && g_session.m_isSimpleSkillWnd == 0)
      m_members[WID_SKILL_LIST]->Invalidate();
    if (hit) {
      // The window the mouse has left gets one last move and shape call with the new point, so it
      // can notice that the mouse is gone. The call is skipped unless it or its root is still
      // listed.
      if (m_hover && m_hover != hit && (IsInList(m_hover) || IsInList(m_hover->GetRoot()))) {
        int lx, ly;
        local(m_hover, lx, ly);
        m_hover->OnMouseMove(lx, ly);
        m_hover->OnMouseShape(lx, ly);
      }
      m_hover = hit;
    }
  }
  if (m_focus) m_focus->Invalidate();
  m_lastMouseX = mx;
  m_lastMouseY = my;
  return m_modalBox ? 1 : result;
}

void UIWindowMgr::OnProcess() {
  // A window may add windows while it processes; walk a copy (kept between frames, so that a frame does
  // not allocate; a nested call starts from an empty one).
  std::vector<UIWindow*> list;
  list.swap(m_processList);
  list.assign(m_windows.begin(), m_windows.end());
  // While the count is unchanged, each pointer in the copy is still listed and is used without a
  // search. After a removal each one is looked up first, as it may be freed. Windows added
  // meanwhile are first processed on the next call.
  const uint64_t removals = g_windowRemovals;
  for (UIWindow* w : list)
    if (g_windowRemovals == removals || IsInList(w)) w->OnProcess();
  // Gives the buffer back for its capacity; its old pointers are never read, as the next call
  // overwrites them.
  list.swap(m_processList);
}

// Draws in list order, so later windows cover earlier ones. It walks m_windows itself, not a copy:
// drawing code must not add or remove windows.
void UIWindowMgr::Render() {
  // The session's redraw of its windows is taken once per frame drawn.
  m_refreshDone = 0;
  for (UIWindow* w : m_windows) {
    if (!w->GetShow()) continue;
    w->DoDraw(0);
    UIBoxRect box;
    if (w->GetBoxRect(&box)) {
      DrawColorBox(box.x, box.y, box.width, box.height, box.color);
    } else if (w->IsDirectDraw(&box)) {
      w->DirectDraw();
    }
    const uint32_t color = w->GetColor();
    // Fetched after DoDraw, and drawn last so that the window's content lies over its colour box.
    if (CDibSurface* s = w->GetSurface()) s->Draw(w->GetX(), w->GetY(), w->GetWidth(), w->GetHeight(), color);
  }
}

void UIWindowMgr::SetWallpaper(const CBitmapRes* bitmap) {
  if (!bitmap || !bitmap->GetPixels()) {
    m_wallpaper.reset();
    return;
  }
  if (!m_wallpaper) m_wallpaper = std::make_unique<CDibSurface>(bitmap->GetWidth(), bitmap->GetHeight());
  m_wallpaper->PutPixels(0, 0, bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetPixels(), false);
}

// Also frees the surfaces of DrawBitmapToScreen, so it must not run between such a draw and the
// drawing of the frame.
void UIWindowMgr::DeleteWallpaper() {
  m_wallpaper.reset();
  m_screenBitmaps.clear();
}

void UIWindowMgr::RenderWallpaper() {
  m_refreshDone = 0;
  if (!m_wallpaper) return;
  // Centres the stored screen size in the renderer's: 800 by 600 in 1024 by 768 starts at 112, 84.
  m_wallpaper->Draw((GetRendererWidth() - m_screenW) / 2, (GetRendererHeight() - m_screenH) / 2, m_screenW,
                    m_screenH, 0xFFFFFFFFu);
}

void UIWindowMgr::DrawBitmapToScreen(int x, int y, const CBitmapRes* bitmap) {
  if (!bitmap || !bitmap->GetPixels()) return;
  std::unique_ptr<CDibSurface>& s = m_screenBitmaps[bitmap];
  // The size check covers a picture that changed, or another one now living at the same address.
  // The pixels are copied on every call, so changed content of equal size shows as well.
  if (!s || s->GetWidth() != bitmap->GetWidth() || s->GetHeight() != bitmap->GetHeight())
    s = std::make_unique<CDibSurface>(bitmap->GetWidth(), bitmap->GetHeight());
  s->PutPixels(0, 0, bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetPixels(), false);
  s->Draw(x, y, bitmap->GetWidth(), bitmap->GetHeight(), 0xFFFFFFFFu);
}

bool UIWindowMgr::IsFriendName(const char* name) const { return name && g_session.IsFriendName(name); }

// Snapping registry.

void UIWindowMgr::ComputeSnapOffset(UIWindow* window, int* dx, int* dy, int mode) {
  // An offset of 0 means no snap on that axis. The screen edges are tried first, and other windows
  // fill only an axis still at 0.
  int rx = 0, ry = 0;
  if (window) {
    const UIRectEdges m = UIRectEdges::Of(window);
    UIRectEdges screen(0, 0, GetRendererWidth(), GetRendererHeight());
    screen.Swap();
    int sx = 0, sy = 0;
    m.ComputeSnap(screen, &sx, &sy);
    rx = sx;
    ry = sy;
    if (!(rx && ry)) {
      // Windows that move along must not attract the moved one. In mode 0 the group is skipped
      // only when its root is moved; in other modes the root and everything connected to it or to
      // the window is skipped.
      std::vector<UIWindow*> skip{window};
      UIWindow* root = g_snapGroupMgr.GetRootWindow();
      if (mode == 0) {
        if (window == root)
          for (UIWindow* w : g_snapGroupMgr.ConnectedWindows(root)) skip.push_back(w);
      } else {
        skip.push_back(root);
        for (UIWindow* w : g_snapGroupMgr.ConnectedWindows(window)) skip.push_back(w);
        for (UIWindow* w : g_snapGroupMgr.ConnectedWindows(root)) skip.push_back(w);
      }
      // The map is ordered by address, so when several windows are in reach the first offset found
      // wins, not the nearest or topmost window.
      for (const auto& [other, edges] : m_snapMap) {
        if (std::find(skip.begin(), skip.end(), other) != skip.end()) continue;
        m.ComputeSnap(edges, &sx, &sy);
        if (!rx && sx) rx = sx;
        if (!ry && sy) ry = sy;
        if (rx && ry) break;
      }
    }
  }
  if (dx) *dx = rx;
  if (dy) *dy = ry;
}

bool UIWindowMgr::GetSnapOption() { return g_session.m_isWindowMode != 0; }

// Stores a copy of the edges, so a window that moves or changes size must be registered again or
// others snap to its old place.
void UIWindowMgr::RegisterSnapRect(UIWindow* window) {
  if (!GetSnapOption() || !window) return;
  m_snapMap[window] = UIRectEdges::Of(window);
}

// With the option off the entry stays; RemoveWindow and OnWindowDestroyed erase it whatever the
// option.
void UIWindowMgr::UnregisterSnap(UIWindow* window) {
  if (GetSnapOption()) m_snapMap.erase(window);
}
