// Game mode: the actor name caches, throttled name requests, nameplate texts and colours.
#include "app/ClientInfo.h"
#include "app/MsgIds.h"
#include "game/GameMode.h"
#include "net/PacketWriter.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "world/GameActor.h"
#include "world/GroundItem.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <algorithm>

namespace {

// What every lookup returns while a name is not yet known; callers only read it.
const ActorNameRecord& EmptyNameRecord() {
  // Built on the first call and kept until the program ends, so a reference handed out for a miss
  // stays valid.
  static const ActorNameRecord empty;
  return empty;
}

constexpr int kPortalJob = 45;
// Colours in 0x00BBGGRR order.
constexpr uint32_t kStaffColor = 0x000000FF, kStaffOutline = 0x00646464;
constexpr uint32_t kAdminColor = 0x0000FFFF;
constexpr uint32_t kMarkedColor = 0x006A6DEE;
constexpr uint32_t kNpcColor = 0x00F7B895;
constexpr uint32_t kMonsterColor = 0x00C3C3FF;
constexpr uint32_t kPlayerColor = 0x00FFFFFF;
constexpr uint32_t kGroundItemColor = 0x0095EFFF;
// The prohibition list asks for a missing account name again after this long.
constexpr uint32_t kProhibitNameMs = 1000;

// True when a request of the map was sent less than the throttle time ago.
bool RecentlyRequested(const CappedMap<uint32_t, uint32_t>& requests, uint32_t id, uint32_t now) {
  auto it = requests.find(id);
  // The unsigned subtraction also holds when the 32-bit clock wraps: sent at 0xFFFFFFF0 and asked
  // at 0x10 gives 32 ms. An id without an entry counts as not requested.
  return it != requests.end() && now - it->second < CGameMode::kNameRequestMs;
}

}  // namespace

// Notes the send time, sends the request and puts an empty record in the cache. A call inside the
// throttle time returns before any of that, so it leaves the cached name and the mark alone.
void CGameMode::RequestName(uint32_t aid) {
  if (aid == 0) return;
  const uint32_t now = plat::TimeMs();
  if (RecentlyRequested(m_nameRequests, aid, now)) return;
  m_nameRequests[aid] = now;
  PacketWriter p = MakeRequest(0x008c);
  // Filler takes bytes 2 to 6, which is why the id starts at 7.
  WriteFiller(p.Buffer().data() + 2, 5);
  p.U32(7, aid);
  SendRequest(p);
  // Until the answer comes the name is empty, also for a name known before.
  m_actorNames[aid] = ActorNameRecord{};
  m_markedIds.erase(aid);
}

// Only an id without an entry causes a request. RequestName then stores an empty record, so later
// lookups find that record and do not ask again.
const ActorNameRecord& CGameMode::LookupName(uint32_t aid) {
  auto it = m_actorNames.find(aid);
  if (it != m_actorNames.end()) return it->second;
  RequestName(aid);
  return EmptyNameRecord();
}

// Forgets the send time only: the next RequestName goes out at once, while the cached name stays.
void CGameMode::ClearNameRequests(uint32_t aid) { m_nameRequests.erase(aid); }

// Unlike LookupName, a miss stores no record here, so repeated calls for an unknown gid ask again
// each time the throttle time has run out.
const ActorNameRecord& CGameMode::LookupNameThrottled(uint32_t gid) {
  auto it = m_charNames.find(gid);
  if (it != m_charNames.end()) return it->second;
  const uint32_t now = plat::TimeMs();
  if (gid != 0 && !RecentlyRequested(m_charNameRequests, gid, now)) {
    m_charNameRequests[gid] = now;
    PacketWriter p = MakeRequest(0x00a2);
    WriteFiller(p.Buffer().data() + 2, 9);
    p.U32(11, gid);
    SendRequest(p);
  }
  return EmptyNameRecord();
}

void CGameMode::ClearCharNameRequests(uint32_t gid) { m_charNameRequests.erase(gid); }

void CGameMode::FlushGuildNotice(uint32_t gid, const ActorNameRecord& record) {
  auto it = m_guildNotices.find(gid);
  if (it == m_guildNotices.end()) return;
  const int online = it->second;
  // The count is copied and the entry erased before the message goes out, so one stored notice is
  // announced once.
  m_guildNotices.erase(it);
  SendMsg(MM_GUILD_MEMBER_LOGIN_NOTICE, reinterpret_cast<intptr_t>(record.name.c_str()), online, 0);
}

// The first matching test decides, so an admin who is also marked gets the admin colour. A hover
// plate skips the staff colour and its outline.
std::pair<uint32_t, uint32_t> CGameMode::NameColors(uint32_t aid, int job, bool hover) const {
  if (!hover && g_serviceType == 12 && IsStaffId(aid)) return {kStaffColor, kStaffOutline};
  if (IsAdminId(aid)) return {kAdminColor, 0};
  if (const int staff = GetServiceNameColor(aid)) return {static_cast<uint32_t>(staff), 0};
  if (m_markedIds.contains(aid)) return {kMarkedColor, 0};
  // Jobs 45 and 1000 lie outside both ranges and end up with the player colour.
  if (job >= 46 && job <= 999) return {kNpcColor, 0};
  if (job >= 1001 && job <= 3999) return {kMonsterColor, 0};
  return {kPlayerColor, 0};
}

namespace {

// The texts, emblem and colours of an actor's nameplate.
void FillNameWindow(CGameMode& mode, UINameBalloon* window, CGameActor* actor, bool hover) {
  const int job = actor->GetEffectiveJob();
  window->SetNameInfo(mode.LookupName(actor->m_aid), CGameActor::IsPcJob(job) ? 0 : 1);
  char emblem[260] = {};
  if (actor->GetGuildId() != 0 && g_session.m_isGuildEmblemOn)
    g_session.GetEmblemFileName(emblem, sizeof emblem, actor->GetGuildId(), actor->GetEmblemVersion());
  // Called without a guild too, so a window that showed a guild member before does not keep that
  // emblem.
  window->SetEmblem(emblem);
  // Read after LookupName, because a request sent from there takes the actor off m_markedIds.
  const auto [text, outline] = mode.NameColors(actor->m_aid, job, hover);
  window->m_textColor = text;
  window->m_outlineColor = outline;
}

}  // namespace

void CGameMode::ShowActorName(CGameActor* actor) {
  if (!actor) return;
  MakeNameWindow(&m_primaryNameWnd);
  if (!m_primaryNameWnd) return;
  FillNameWindow(*this, m_primaryNameWnd, actor, false);
  PlaceNameWindow(m_primaryNameWnd, actor);
}

void CGameMode::ShowHoverName(CGameActor* actor) {
  if (!actor) return;
  MakeNameWindow(&m_secondaryNameWnd);
  if (!m_secondaryNameWnd) return;
  m_secondaryNotRefreshed = 0;
  FillNameWindow(*this, m_secondaryNameWnd, actor, true);
  PlaceNameWindow(m_secondaryNameWnd, actor);
}

// Tries the id as an actor, then as the own account, then as a ground item. The id is remembered
// in m_nameWndAid even if none of them fits.
void CGameMode::SelectActor(uint32_t id) {
  if (id == 0) return;
  m_nameWndAid = id;
  CGameActor* actor = m_world ? m_world->GetActorByAid(id) : nullptr;
  if (!actor) {
    if (id == g_session.m_accountId) {
      m_primaryNotRefreshed = 0;
      ShowActorName(m_world ? m_world->GetPlayer() : nullptr);
    } else if (CGroundItem* item = m_world ? m_world->GetGroundItemById(id) : nullptr) {
      MakeNameWindow(&m_primaryNameWnd);
      if (!m_primaryNameWnd) return;
      m_primaryNameWnd->SetText(item->GetLabel());
      m_primaryNameWnd->SetEmblem("");
      m_primaryNameWnd->m_textColor = kGroundItemColor;
      m_primaryNameWnd->m_outlineColor = 0;
      m_primaryNotRefreshed = 0;
      PlaceNameWindow(m_primaryNameWnd, item);
    }
    return;
  }
  if (actor->GetEffectiveJob() == kPortalJob) return;
  m_primaryNotRefreshed = 0;
  ShowActorName(actor);
  // A game master's pick-up: the clicked player's name becomes the whisper target.
  if (m_isNamePickupOn && CSession::IsPlayerJob(actor->GetEffectiveJob()) &&
      IsAdminId(g_session.m_accountId)) {
    // A copy, so both window calls get the same text whatever happens to the cache entry. It is
    // empty while the name is unknown.
    const std::string name = LookupName(actor->m_aid).name;
    g_windowMgr.AddWhisperTarget(name.c_str());
    g_windowMgr.SelectWhisperTarget(name.c_str());
  }
}

void CGameMode::UpdateProhibitNames() {
  const uint32_t now = plat::TimeMs();
  for (auto& [aid, sent] : g_session.m_pendingAccountNameRequests) {
    // A request sent exactly 1000 ms ago still waits; at 1001 ms it is repeated.
    if (now - sent <= kProhibitNameMs) continue;
    SendMsg(MM_REQ_01DF, static_cast<intptr_t>(aid), 0, 0);
    sent = now;
  }
  // Records whose account name is still missing keep their text and are tried again on the next
  // call. Longer names are cut to the array with its terminator.
  for (ProhibitionLogRecord& record : g_session.m_prohibitionRecords) {
    auto name = g_session.m_accountNames.find(record.m_actorId);
    if (name != g_session.m_accountNames.end())
      std::snprintf(record.m_accountName, sizeof record.m_accountName, "%s", name->second.c_str());
  }
}
