// The zone side's name answers: actor, full actor and character names from the server's own name book.
#include "ZoneNames.h"

#include "TestServer.h"

namespace testserver {

// Keeps actor and character names in two maps and turns name requests into finished reply packets.
// AnswerNameRequest picks the id out of the request, looks it up in the book and hands the result
// to a writer in reply. One mutex guards both maps, and lookups return copies, so a reply is built
// with no lock held.
void NameBook::SetActor(uint32_t aid, const ZoneName& name) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_actors[aid] = name;
}

void NameBook::SetCharacter(uint32_t gid, const std::string& name) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_characters[gid] = name;
}

ZoneName NameBook::Actor(uint32_t aid) {
  std::lock_guard<std::mutex> hold(m_lock);
  auto it = m_actors.find(aid);
  // Looks up with find, so asking for an unknown actor adds nothing to the map. Id 7 gives "Actor
  // 7" with the other texts empty, which leads to the plain answer.
  return it != m_actors.end() ? it->second : ZoneName{"Actor " + std::to_string(aid)};
}

std::string NameBook::Character(uint32_t gid) {
  std::lock_guard<std::mutex> hold(m_lock);
  auto it = m_characters.find(gid);
  return it != m_characters.end() ? it->second : "Char " + std::to_string(gid);
}

namespace reply {

std::vector<uint8_t> ActorName(uint32_t aid, const std::string& name) {
  Wire w;
  w.U16(0x0095).U32(aid).Text(name, 24);
  return w.Bytes();
}

std::vector<uint8_t> ActorNameFull(uint32_t aid, const ZoneName& name) {
  Wire w;
  w.U16(0x0195)
      .U32(aid)
      .Text(name.name, 24)
      .Text(name.party, 24)
      .Text(name.guild, 24)
      .Text(name.position, 24);
  return w.Bytes();
}

std::vector<uint8_t> CharName(uint32_t gid, const std::string& name) {
  Wire w;
  w.U16(0x0194).U32(gid).Text(name, 24);
  return w.Bytes();
}

std::vector<uint8_t> MarkedId(uint32_t aid, uint32_t flag) {
  Wire w;
  w.U16(0x0220).U32(aid).U32(flag);
  return w.Bytes();
}

}  // namespace reply

std::optional<std::vector<uint8_t>> AnswerNameRequest(const ClientPacket& p, NameBook& book) {
  if (p.id == 0x008c && p.bytes.size() == 11) {
    const uint32_t aid = p.U32(7);
    const ZoneName name = book.Actor(aid);
    // A position text alone does not bring the full answer; without a party or guild text it is
    // left out.
    if (name.party.empty() && name.guild.empty()) return reply::ActorName(aid, name.name);
    return reply::ActorNameFull(aid, name);
  }
  // The size is checked before the read: the character id is the last four of the 15 bytes, 11 + 4
  // = 15.
  if (p.id == 0x00a2 && p.bytes.size() == 15) {
    const uint32_t gid = p.U32(11);
    return reply::CharName(gid, book.Character(gid));
  }
  return std::nullopt;
}

}  // namespace testserver
