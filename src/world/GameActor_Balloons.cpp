// The windows over an actor (chat balloon, chat-room and shop titles, cast bar) and the actor's pick box.
#include "app/ClientInfo.h"
#include "gfx/Renderer.h"
#include "net/Connection.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "ui/UIActorGauge.h"
#include "ui/UIButtons.h"
#include "ui/UITitleBalloon.h"
#include "ui/UIWindowMgr.h"
#include "world/ActorFactory.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/GroundItem.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <algorithm>

bool g_pickShiftHeld = false;

namespace {

// A chat balloon stays this long after its last line.
constexpr uint32_t kChatLifeMs = 5000;
// Bytes per line of a chat balloon.
constexpr int kChatLineBytes = 35;
constexpr int kCastBarWidth = 60, kCastBarHeight = 6;
constexpr int kTitleWidth = 140, kTitleHeight = 34;
// The least pick size of actors, in screen pixels at 640 wide.
constexpr int kActorPickSize = 40;

int ScreenWidth() { return g_renderer ? g_renderer->m_width : g_windowMgr.GetScreenWidth(); }
int ScreenHeight() { return g_renderer ? g_renderer->m_height : g_windowMgr.GetScreenHeight(); }

// How far above the actor's feet its head-top windows sit.
int HeadOffset(float zoom) { return static_cast<int>(static_cast<float>(ScreenHeight() * 81 / 480) * zoom); }

// A window the manager deleted on its own (all windows go at a map change) is forgotten.
void ForgetIfClosed(UIWindow*& window) {
  if (window && !g_windowMgr.IsInList(window)) window = nullptr;
}

void DeleteWindow(UIWindow*& window) {
  if (window) g_windowMgr.PostDelete(window);
  window = nullptr;
}

// The pick-box depth bias by job class (see UpdatePickBox).
float PickBias(const CGameActor& actor, int job) {
  const bool shift = g_pickShiftHeld;
  const bool guildWar = CGameActor::OnGuildWarMap();
  if (CGameActor::IsPcJob(job)) {
    const CWorld* world = GetSceneWorld();
    const CGameActor* player = world ? static_cast<const CGameActor*>(world->GetPlayer()) : nullptr;
    const bool ownGuild = actor.m_guildId != 0 && player && actor.m_guildId == player->m_guildId;
    if (!guildWar) return shift ? 400.0f : 100.0f;
    if (!shift) return ownGuild ? 100.0f : 400.0f;
    return ownGuild ? 400.0f : 100.0f;
  }
  if (job >= 45 && job <= 999) return shift ? 100.0f : 200.0f;
  if (job >= 1001 && job <= 3999) {
    if (actor.m_kindValue == 100) return 50.0f;
    return shift ? 200.0f : 400.0f;
  }
  if (job >= 6001 && job <= 6047) return 200.0f;
  return 0.0f;
}

}  // namespace

void CGameActor::UpdatePickBox(const ScreenBox& box, float screenX, float screenY) {
  if (m_trackScreenBox) {
    const int job = GetEffectiveJob();
    int kind = 0;
    if (job >= 1001 && job <= 3999 && m_kindValue == 100)
      kind = 3;
    else if ((job >= 6001 && job <= 6047) || m_objectType == 9)
      kind = 4;
    InsertMinimumPickBox(box, PickBias(*this, job), PickBoxFields{m_aid, job, kind, m_extraValue},
                         MinimumPickSize(kActorPickSize));
  }
  SetScreenPos(screenX, screenY);
}

void CGameActor::ForgetClosedBalloons() {
  // A window leaves the list only by a counted removal, and every balloon is listed as it is made: while
  // nothing was removed since the last look, every balloon held is still there.
  const uint64_t removals = g_windowMgr.GetRemovalCount();
  if (m_balloonsCheckedAt == removals) return;
  for (UIWindow** slot :
       {&m_chatBalloon, &m_roomBalloon, &m_shopBalloon, &m_castBar, &m_emblemBalloon, &m_markerBalloon})
    ForgetIfClosed(*slot);
  m_balloonsCheckedAt = removals;
}

bool CGameActor::OnGuildWarMap() {
  const CWorld* world = GetSceneWorld();
  return world && world->m_mapTypeFlags.IsGuildWar();
}

void CGameActor::DropGuildBalloons() {
  ForgetClosedBalloons();
  if (OnGuildWarMap()) DeleteWindow(m_emblemBalloon);
  DeleteWindow(m_markerBalloon);
}

void CGameActor::RestoreEmblemBalloon() {
  if (!OnGuildWarMap() || g_serviceType == 3 || g_serviceType == 8 || g_serviceType == 9) return;
  ForgetClosedBalloons();
  if (g_actorFactory.emblemBalloon) g_actorFactory.emblemBalloon(*this);
}

UIBalloonText* CGameActor::GetChatBalloon() {
  ForgetClosedBalloons();
  if (!m_chatBalloon) {
    auto* balloon = new UIBalloonText;
    balloon->Create(8, 8);
    // Under the windows, as the signs over characters stand, but over them: a sign made before the line
    // would cover it (the swordsman's own shop sign, a neighbour's chat-room title).
    g_windowMgr.AddWindowOverSigns(balloon);
    m_chatBalloon = balloon;
  }
  return static_cast<UIBalloonText*>(m_chatBalloon);
}

int16_t CGameActor::BalloonFontChoice() const {
  return IsPlayer() ? static_cast<int16_t>(g_session.m_balloonFont) : m_balloonStyle;
}

void CGameActor::ShowChatBalloon(const char* text, int style) {
  if (!text || !*text) return;
  m_chatTime = plat::TimeMs();
  UIBalloonText* balloon = GetChatBalloon();
  balloon->SetStyle(BalloonFontChoice());
  // A second style value picks the balloon's own colour set.
  if (style != 0) balloon->SetStyle(static_cast<int16_t>(style));
  balloon->SetText(text, kChatLineBytes);
  m_chatBalloonWidth = balloon->GetWidth();
  balloon->Move(m_screenX - m_chatBalloonWidth / 2, m_screenY - g_windowMgr.ScaleY(110));
}

int CGameActor::BalloonMsg(int msg, intptr_t p1, intptr_t) {
  ForgetClosedBalloons();
  switch (msg) {
    case AM_ROOM_TITLE:
    case AM_SHOP_TITLE: {
      const bool room = msg == AM_ROOM_TITLE;
      UIWindow*& slot = room ? m_roomBalloon : m_shopBalloon;
      if (!slot) {
        UIWindow* balloon = room ? static_cast<UIWindow*>(new UIChatRoomTitleBalloon)
                                 : static_cast<UIWindow*>(new UIShopTitleBalloon);
        balloon->Create(kTitleWidth, kTitleHeight);
        g_windowMgr.AddWindowToBack(balloon);
        slot = balloon;
      }
      if (!room) slot->SendMsg(nullptr, UM_SETNAID, static_cast<intptr_t>(m_aid), 0, 0, 0);
      // The title is written in the font the character chose for its words.
      slot->SendMsg(nullptr, UM_SETWNDINFO, p1, BalloonFontChoice(), 0, 0);
      slot->Move(m_screenX - kTitleWidth / 2, m_screenY - g_windowMgr.ScaleY(110));
      return 1;
    }
    case AM_ROOM_TITLE_OFF:
      DeleteWindow(m_roomBalloon);
      return 1;
    case AM_SHOP_TITLE_OFF:
      DeleteWindow(m_shopBalloon);
      return 1;
    case AM_CASTBAR: {
      const uint32_t now = plat::TimeMs();
      if (!m_castBar) {
        auto* bar = new UIActorGauge(UIActorGauge::kCastBar);
        bar->Create(kCastBarWidth, kCastBarHeight);
        g_windowMgr.AddWindowToBack(bar);
        m_castBar = bar;
      }
      m_castBar->Move(m_screenX - kCastBarWidth / 2, m_screenY - HeadOffset(m_zoom));
      m_castEndTime = now + static_cast<uint32_t>(p1);
      m_castStartTime = now;
      static_cast<UIActorGauge*>(m_castBar)->SetValues(0, static_cast<int32_t>(p1));
      return 1;
    }
    case AM_CASTBAR_END:
      DeleteWindow(m_castBar);
      if (IsPlayer() && g_session.m_isProgressPending) {
        // The server's progress bar ended here: tell it once.
        const uint8_t done[2] = {0xf1, 0x02};
        CConnection::GetInstance()->Send(done, 2);
      }
      if (IsPlayer()) g_session.m_isProgressPending = 0;
      return 1;
    default:
      return 0;
  }
}

void CGameActor::UpdateBalloons() {
  ForgetClosedBalloons();
  if (!m_chatBalloon && !m_roomBalloon && !m_shopBalloon && !m_castBar) return;
  // The clock only for the balloons that age.
  const uint32_t now = m_chatBalloon || m_castBar ? plat::TimeMs() : 0;
  const int head = HeadOffset(m_zoom);
  if (m_chatBalloon) {
    if (now - m_chatTime > kChatLifeMs) {
      DeleteWindow(m_chatBalloon);
    } else {
      const int w = m_chatBalloon->GetWidth(), h = m_chatBalloon->GetHeight();
      const int x = std::clamp(m_screenX - w / 2, -3, std::max(-3, ScreenWidth() - w + 3));
      const int y = std::clamp(m_screenY - head - h, -3, std::max(-3, ScreenHeight() - h + 3));
      m_chatBalloon->Move(x, y);
    }
  }
  if (m_roomBalloon) m_roomBalloon->Move(m_screenX - 70, m_screenY - head - 17);
  if (m_shopBalloon) m_shopBalloon->Move(m_screenX - 70, m_screenY - head - 34);
  if (m_castBar) {
    int32_t total = static_cast<int32_t>(m_castEndTime - m_castStartTime);
    if (total < 0) total = 1;
    const int32_t elapsed = static_cast<int32_t>(now - m_castStartTime);
    static_cast<UIActorGauge*>(m_castBar)->SetValues(std::min(elapsed, total), total);
    m_castBar->Move(m_screenX - kCastBarWidth / 2, m_screenY - head);
    if (static_cast<int32_t>(now - m_castEndTime) > 0) {
      SendMsg(this, AM_CASTBAR_END, 0, 0, 0);
      if (m_stateId == kCastFace) SetState(kStand);
    }
  }
}

void CGameActor::ReleaseBalloons() {
  DropGuildBalloons();
  DeleteWindow(m_chatBalloon);
  DeleteWindow(m_roomBalloon);
  DeleteWindow(m_shopBalloon);
  DeleteWindow(m_castBar);
}
