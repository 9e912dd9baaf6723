// The zone packets that answer name requests and mark names: actor, full actor, character and account names.
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <algorithm>
#include <cstdio>

namespace {

// Stores the names the server sends and the list of marked ids. DispatchNamePacket routes by
// packet id; actor names land in m_actorNames, character names in m_charNames and account names in
// the session's list. Each name is stored before its pending request is cleared, and a packet too
// short for its fields leaves both untouched.
constexpr size_t kNameField = 24;

}  // namespace

// True means the id belongs here, even if the packet proved too short, so DispatchPacket stops
// looking.
bool CGameMode::DispatchNamePacket(uint16_t id, const uint8_t* packet, size_t length) {
  switch (id) {
    case 0x0095:
      Zc_ActorName(packet, length);
      return true;
    case 0x0195:
      Zc_ActorNameFull(packet, length);
      return true;
    case 0x0194:
      Zc_CharName(packet, length);
      return true;
    case 0x0220:
      Zc_MarkedId(packet, length);
      return true;
    case 0x01e0: {
      PacketReader in(packet, length);
      const uint32_t aid = in.U32(2);
      std::string name = in.Text(6, kNameField);
      if (!in.Ok()) return true;
      g_session.m_accountNames.emplace_back(aid, std::move(name));
      g_session.RemoveAccountNameRequest(aid);
      return true;
    }
    default:
      return false;
  }
}

void CGameMode::Zc_ActorName(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  std::string name = in.Text(6, kNameField);
  if (!in.Ok()) return;
  // Only the name changes; the record's other three texts survive, whereas Zc_ActorNameFull
  // replaces all four.
  m_actorNames[aid].name = name;
  ClearNameRequests(aid);
  // The pet's own name shows in its window at once.
  if (g_session.m_petId != 0 && aid == static_cast<uint32_t>(g_session.m_petId)) {
    std::snprintf(g_session.m_petName, sizeof g_session.m_petName, "%s", name.c_str());
    if (UIWindow* pet = g_windowMgr.FindWindow(WID_PET_INFO)) pet->Invalidate();
  }
}

void CGameMode::Zc_ActorNameFull(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  // Four fields of 24 bytes start at 6, 30, 54 and 78, so the packet must hold 102 bytes.
  ActorNameRecord record{in.Text(6, kNameField), in.Text(30, kNameField), in.Text(54, kNameField),
                         in.Text(78, kNameField)};
  if (!in.Ok()) return;
  m_actorNames[aid] = std::move(record);
  ClearNameRequests(aid);
}

void CGameMode::Zc_CharName(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t gid = in.U32(2);
  std::string name = in.Text(6, kNameField);
  if (!in.Ok()) return;
  ActorNameRecord& entry = m_charNames[gid];
  entry.name = std::move(name);
  ClearCharNameRequests(gid);
  // Runs after the name is in the entry, since it is handed that entry.
  FlushGuildNotice(gid, entry);
}

void CGameMode::Zc_MarkedId(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const uint32_t flag = in.U32(6);
  if (!in.Ok()) return;
  // Zero unmarks the id; any other value marks it, and the search keeps a repeated mark from
  // adding it twice.
  if (flag == 0)
    std::erase(m_markedIds, aid);
  else if (std::find(m_markedIds.begin(), m_markedIds.end(), aid) == m_markedIds.end())
    m_markedIds.push_back(aid);
}
