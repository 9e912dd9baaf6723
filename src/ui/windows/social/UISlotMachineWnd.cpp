// The capture slot machine: an animation the player starts with one click, slowed by the server's answer
// until it rests on the result's picture; the window closes itself two seconds later.
#include "ui/windows/social/UISlotMachineWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "platform/Clock.h"
#include "res/ActRes.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "ui/UISpriteButton.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <algorithm>

namespace {

constexpr int kSpinning = 1;
constexpr int kNoAnswerFrame = 7;
constexpr int kAnsweredSpeed = 7;

}  // namespace

bool UISlotMachineWnd::IsAtRest() const {
  return GetFrame() == m_resultFrame && m_speedDivisor <= m_stopThreshold;
}

intptr_t UISlotMachineWnd::SendMsg(UIWindow*, int message, intptr_t val1, intptr_t val2, intptr_t, intptr_t) {
  if (message != UM_SLOTMACHINE) return 0;
  if (val1 == 0) {
    m_target = static_cast<uint32_t>(val2);
  } else {
    m_resultFrame = static_cast<int>(val2);
    m_speedDivisor = m_stopThreshold = kAnsweredSpeed;
    m_answered = true;
    m_playedOut = false;
  }
  return 0;
}

void UISlotMachineWnd::OnLBtnDown(int, int) {
  if (m_clicked) return;
  m_clicked = true;
  m_action = kSpinning;
  m_resultFrame = kNoAnswerFrame;
  if (CMode* mode = g_modeMgr.GetCurMode()) mode->SendMsg(MM_REQ_019F, static_cast<intptr_t>(m_target), 0, 0);
}

void UISlotMachineWnd::OnProcess() {
  Invalidate();
  if (!IsAtRest()) return;
  const uint32_t now = plat::TimeMs();
  if (!m_rested) {
    m_rested = true;
    m_restTime = now;
  } else if (now - m_restTime > static_cast<uint32_t>(kRestMs - 1)) {
    g_windowMgr.DeleteWindow(WID_SLOT_MACHINE);
  }
}

void UISlotMachineWnd::PlayOut() {
  m_playedOut = true;
  m_drawCount = 0;
  m_speedDivisor = std::min(m_speedDivisor, m_stopThreshold);
}

void UISlotMachineWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  CResMgr& res = CResMgr::GetInstance();
  const auto* act = dynamic_cast<CActRes*>(res.Get("SlotMachine.act"));
  const auto* spr = dynamic_cast<CSprRes*>(res.Get("SlotMachine.spr"));
  const int frames = (act && spr) ? act->GetMotionCount(m_action) : 0;
  // A picture that cannot come to the result (missing, or its spin too short) or an answer that is no frame
  // (a negative one) would spin for ever: the spin counts as played out, so the window rests on the result
  // and closes as after a real one.
  if (!m_playedOut && (m_resultFrame >= frames || (m_answered && m_resultFrame < 0))) PlayOut();
  if (!act || !spr) return;
  const int shown = GetFrame();
  if (shown >= 0 && shown < frames) DrawActionFrame(m_surface.get(), m_w, m_h, *act, *spr, m_action, shown);
  if (m_playedOut) return;
  if (!IsAtRest()) ++m_drawCount;
  if (GetFrame() >= frames) {
    m_drawCount = 0;
    // Each loop after the answer turns slower than the last.
    if (m_resultFrame != -1) ++m_speedDivisor;
    // Slower than the answer lets it stop: the result went by in this loop before the answer came and would
    // never come up again. It ends as with a missing picture.
    if (m_speedDivisor > m_stopThreshold) PlayOut();
  }
}
