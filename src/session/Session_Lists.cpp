// Party, friend and quest lists, and the look-alike name checks.
#include "app/MsgFormat.h"
#include "app/ServerCaps.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "ui/WindowIds.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The colour depends on the place in the list alone, so UpdateMember sets it anew at each update
// and a caller's m_color is overwritten. Place 16 and beyond share one grey, and places 3 and 15
// share a colour, so a colour does not identify a member.
uint32_t ColorOfPosition(size_t position) {
  static const uint32_t kColors[16] = {0xff0a3278, 0xff007878, 0xff000000, 0xff780000, 0xff007800, 0xff787800,
                                       0xff780078, 0xff783200, 0xff787878, 0xff000078, 0xff003232, 0xff320000,
                                       0xff003200, 0xff323200, 0xff320032, 0xff780000};
  return position < 16 ? kColors[position] : 0xff323232;
}

// The exact character name is the key. A known name is overwritten where it stands and keeps its
// place; a new one goes to the end. The colour is written into the caller's record, so callers
// pass a copy of their own. Removing an entry leaves the stored colours of later ones as they were
// until their next update.
void UpdateMember(std::list<PartyMemberInfo>& list, PartyMemberInfo& record) {
  size_t position = 0;
  for (PartyMemberInfo& m : list) {
    if (m.m_characterName == record.m_characterName) {
      record.m_color = ColorOfPosition(position);
      m = record;
      return;
    }
    ++position;
  }
  // A full list takes no new name: the server's names could grow it without end.
  if (list.size() >= ServerCap(CSession::kMaxListMembers)) return;
  record.m_color = ColorOfPosition(list.size());
  list.push_back(record);
}

// Hands out a copy. A place before the start or past the end gives a default record, so callers
// must judge by its fields.
PartyMemberInfo At(const std::list<PartyMemberInfo>& list, int position) {
  if (position < 0) return PartyMemberInfo();
  for (const PartyMemberInfo& m : list) {
    if (position-- == 0) return m;
  }
  return PartyMemberInfo();
}

// 'I' and 'l' pass for each other.
bool SameLetter(char a, char b) {
  if (a == b) return true;
  return (a == 'I' && b == 'l') || (a == 'l' && b == 'I');
}

}  // namespace

// The two names are not interchangeable: the shifted tests skip leading letters of aText alone, so
// the name under test goes first and the known name second. Just the first 23 bytes of each are
// compared.
bool NamesLookAlike(const char* aText, const char* bText) {
  if (!aText || !bText) return false;
  size_t la = strnlen(aText, 23), lb = strnlen(bText, 23);
  const char* a = aText;
  const char* b = bText;
  size_t n = la < lb ? la : lb;
  size_t d = la > lb ? la - lb : lb - la;
  // Both calls first require la >= lb + shift, so n equals lb and a[i + shift] stays within the
  // measured length.
  auto shifted = [&](size_t shift) {
    for (size_t i = 0; i < n; ++i) {
      if (!SameLetter(a[i + shift], b[i])) return false;
    }
    return true;
  };
  // Catches a known name with letters put around it: "xxBoby" against "Bob" has lengths 6 and 3
  // and matches at shift 2.
  if (la >= lb + 2 && la <= lb + 4 && shifted(2)) return true;
  if (la >= lb + 1 && la <= lb + 4 && shifted(1)) return true;
  if (d > 2) return false;
  size_t equal = 0;
  for (size_t i = 0; i < n; ++i) equal += SameLetter(a[i], b[i]) ? 1 : 0;
  // Up to two differing letters pass: "Merlin" and "Mexlyn" agree in 4 of 6, and 4 + 2 reaches 6.
  if (equal + 2 >= n) return true;
  // Looks for one extra letter inside a. At the first mismatch j stays put, so from then on a[i]
  // meets b[i - 1]. For "abXcdefg" and "abcdefg" n is 7, the X fails, the other six letters match,
  // and skip ends at n - 1.
  size_t skip = 0, j = 0;
  bool mismatched = false;
  for (size_t i = 0; i < n; ++i) {
    if (j < lb && SameLetter(a[i], b[j])) ++skip;
    bool firstMismatch = !mismatched && skip < i + 1;
    if (firstMismatch) {
      mismatched = true;
    } else {
      ++j;
    }
  }
  return n > 0 && skip == n - 1;
}

void CSession::ClearPartyList() {
  m_partyMembers.clear();
  m_isPartyLeader = 0;
  m_partyName.clear();
}

void CSession::UpdatePartyMember(PartyMemberInfo record) {
  // "field.gat" becomes "field.rsw"; names of four characters or fewer are kept as they are.
  if (record.m_mapName.size() > 4) record.m_mapName.replace(record.m_mapName.size() - 3, 3, "rsw");
  UpdateMember(m_partyMembers, record);
}

PartyMemberInfo CSession::GetPartyMemberAt(int position) const { return At(m_partyMembers, position); }

PartyMemberInfo CSession::GetPartyMemberByName(const std::string& name) const {
  for (const auto& m : m_partyMembers) {
    if (m.m_characterName == name) return m;
  }
  return PartyMemberInfo();
}

PartyMemberInfo CSession::GetPartyMemberByAid(uint32_t aid) const {
  for (const auto& m : m_partyMembers) {
    if (m.m_aid == aid) return m;
  }
  return PartyMemberInfo();
}

uint32_t CSession::GetPartyMemberAidByName(const std::string& name) const {
  return GetPartyMemberByName(name).m_aid;
}

void CSession::RemovePartyMemberByName(const std::string& name) {
  for (auto it = m_partyMembers.begin(); it != m_partyMembers.end(); ++it) {
    if (it->m_characterName == name) {
      // The iterator is dead after the erase, hence the return; UpdateMember keeps names unique,
      // so one erase is enough.
      m_partyMembers.erase(it);
      return;
    }
  }
}

void CSession::RefreshPartyWindow() const { NotifySessionWindow(WID_MESSENGER_GROUP, UM_REFRESHITEM); }
// Friends and party share one window, so this sends the same notice as RefreshPartyWindow.
void CSession::RefreshFriendWindow() const { NotifySessionWindow(WID_MESSENGER_GROUP, UM_REFRESHITEM); }
void CSession::RefreshQuestWindow() const { NotifySessionWindow(WID_QUEST, UM_REFRESHITEM); }
void CSession::RefreshQuestInfoWindow() const { NotifySessionWindow(WID_QUEST_INFO, UM_REFRESHITEM); }

PartyMemberInfo CSession::GetFriendAt(int position) const { return At(m_friends, position); }

bool CSession::IsFriendName(const std::string& name) const {
  for (const auto& f : m_friends) {
    if (f.m_characterName == name) return true;
  }
  return false;
}

// Friends are stored by name here, while RemoveFriend and SetFriendState find them by their ids.
void CSession::UpdateFriend(PartyMemberInfo record) { UpdateMember(m_friends, record); }

bool CSession::RemoveFriend(uint32_t gid) {
  for (auto it = m_friends.begin(); it != m_friends.end(); ++it) {
    if (it->m_gid == gid) {
      m_friends.erase(it);
      return true;
    }
  }
  return false;
}

// Both ids must match. The result tells whether the friend was found, not whether a chat line was
// shown.
bool CSession::SetFriendState(uint32_t aid, uint32_t gid, int32_t state) {
  for (auto& f : m_friends) {
    if (f.m_aid != aid || f.m_gid != gid) continue;
    // The low byte alone counts: 0x100 is stored as 0 and picks message 1041.
    f.m_state = state & 0xFF;
    if (m_isShowLogInOut == 1 && g_sessionServices.addChatLine) {
      const std::string line = FormatMsg(SessionMsgStr(f.m_state == 0 ? 1041 : 1042), {f.m_characterName});
      g_sessionServices.addChatLine(line.c_str(), 0xffff00, 0);
    }
    return true;
  }
  return false;
}

void CSession::GreetFriends(const char* text) {
  std::string greeting = "(Hi) ";
  greeting += text ? text : "*^_^*";
  for (const auto& f : m_friends) {
    // The whisper message carries the name but not the text, so the text has to be set before the
    // send.
    if (g_sessionServices.setWhisperText) g_sessionServices.setWhisperText(greeting.c_str());
    if (g_sessionServices.sendModeMsg) {
      g_sessionServices.sendModeMsg(MM_SEND_WHISPER, reinterpret_cast<intptr_t>(f.m_characterName.c_str()), 0,
                                    0);
    }
    // The counter stops at 40, but the sending goes on.
    if (m_greetingCount < 40) ++m_greetingCount;
  }
}

// An exact friend name also counts as a look-alike; IsFriendName tells the two apart.
bool CSession::LooksLikeFriendName(const std::string& name) const {
  for (const auto& f : m_friends) {
    if (NamesLookAlike(name.c_str(), f.m_characterName.c_str())) return true;
  }
  return false;
}

bool CSession::IsGuildMemberName(const std::string& name) const {
  for (const auto& m : g_guildInfo.m_members) {
    if (m.m_name == name) return true;
  }
  // The master counts even when the member list does not hold the name.
  return g_guildInfo.m_masterName == name;
}

bool CSession::LooksLikeGuildMemberName(const std::string& name) const {
  for (const auto& m : g_guildInfo.m_members) {
    if (NamesLookAlike(name.c_str(), m.m_name.c_str())) return true;
  }
  return false;
}

// True means a new quest was added. For a known id just the active flag is taken over; its other
// fields stay.
bool CSession::UpdateQuest(const QuestInfo& quest) {
  for (auto& q : m_quests) {
    if (q.m_questId == quest.m_questId) {
      q.m_isActive = quest.m_isActive;
      return false;
    }
  }
  // A full quest log takes no new quest: the server's ids could grow it without end.
  if (m_quests.size() >= ServerCap(kMaxQuests)) return false;
  m_quests.push_back(quest);
  return true;
}
