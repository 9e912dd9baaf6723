// The zone side's chat: the chat, whisper, broadcast and emotion packets, and the sample town's talk: the
// player's own lines come back, the townsfolk answer whispers, and a second player greets the newcomer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

struct ClientPacket;
struct ZoneEvent;
class NameBook;

namespace reply {
std::vector<uint8_t> Whisper(const std::string& from, const std::string& text);                  // 0x0097
std::vector<uint8_t> WhisperResult(uint8_t result);                                              // 0x0098
std::vector<uint8_t> Broadcast(const std::string& text);                                         // 0x009a
std::vector<uint8_t> ColorBroadcast(uint32_t rgb, int16_t fontHeight, const std::string& text);  // 0x01c3
std::vector<uint8_t> WhisperRefuseAck(uint8_t kind, uint8_t result);                             // 0x00d1
std::vector<uint8_t> WhisperRefuseAllAck(uint8_t kind, uint8_t result);                          // 0x00d2
std::vector<uint8_t> WhisperRefuseList(const std::vector<std::string>& names);                   // 0x00d4
std::vector<uint8_t> Emotion(uint32_t aid, uint8_t emotion);                                     // 0x00c0
}  // namespace reply

class ZoneChat {
 public:
  using Packets = std::vector<std::vector<uint8_t>>;
  // The second player of the town: the scene's swordsman, who talks once the player's map is loaded.
  static constexpr uint32_t kTalker = 2000101;
  // The greeting's steps, this many ms apart, from the map's load on.
  static constexpr uint32_t kGreetingStepMs = 2500;

  // The answers to one request of the player (account id, names from the book): public chat echoed, a
  // whisper delivered to a named actor of the town (who answers it) or refused, the whisper-refusal requests
  // granted and listed, an emotion shown over the player. The chat lines and whispers answered are added to
  // the events when given.
  Packets Answer(const ClientPacket& p, uint32_t accountId, NameBook& names, uint32_t now,
                 std::vector<ZoneEvent>* events = nullptr);
  // The greeting, from its first step at server time now (again when it ran before); the map's load starts
  // it by itself.
  void Greet(uint32_t now);
  // The player left the zone (its connection closed): the greeting stops, so that nothing reaches the
  // next connection before its entry is answered. The next map load greets again.
  void Leave() { m_greeting = false; }
  // The greeting's steps whose time has come: the talker says hello in public, a broadcast arrives, the
  // talker whispers to the player and shows an emotion.
  Packets Tick(NameBook& names, uint32_t now);

 private:
  std::vector<std::string> m_refused;
  bool m_greeting = false;
  int m_step = 0;
  uint32_t m_nextStep = 0;
};

}  // namespace testserver
