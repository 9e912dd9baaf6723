// The zone side's name answers: actor, full actor and character names from the server's own name book.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testserver {

struct ClientPacket;

// The four texts of a full name answer; the party and guild texts empty for a plain one.
struct ZoneName {
  std::string name, party, guild, position;
};

// Names the zone server answers with, shared between a test and the sample thread.
class NameBook {
 public:
  void SetActor(uint32_t aid, const ZoneName& name);
  void SetCharacter(uint32_t gid, const std::string& name);
  // The book's name of an actor, or "Actor <aid>" for one nobody named.
  ZoneName Actor(uint32_t aid);
  std::string Character(uint32_t gid);

 private:
  std::mutex m_lock;
  std::map<uint32_t, ZoneName> m_actors;
  std::map<uint32_t, std::string> m_characters;
};

namespace reply {
std::vector<uint8_t> ActorName(uint32_t aid, const std::string& name);   // 0x0095
std::vector<uint8_t> ActorNameFull(uint32_t aid, const ZoneName& name);  // 0x0195
std::vector<uint8_t> CharName(uint32_t gid, const std::string& name);    // 0x0194
std::vector<uint8_t> MarkedId(uint32_t aid, uint32_t flag);              // 0x0220
}  // namespace reply

// The answer to a name request (0x008c by account id, 0x00a2 by character id): a full answer when the
// actor has a party or guild text, else the plain one; nothing for any other request.
std::optional<std::vector<uint8_t>> AnswerNameRequest(const ClientPacket& request, NameBook& book);

}  // namespace testserver
