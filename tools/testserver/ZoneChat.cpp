// The zone side's chat: the chat, whisper, broadcast and emotion packets, and the sample town's talk: the
// player's own lines come back, the townsfolk answer whispers, and a second player greets the newcomer.
#include "ZoneChat.h"

#include "TestServer.h"
#include "ZoneGround.h"
#include "ZoneNames.h"
#include "ZonePlayer.h"
#include "ZoneScene.h"

#include <algorithm>

namespace testserver {
namespace reply {

namespace {
// A variable packet: id, length, the fields, then the text and its terminator.
Wire& TailText(Wire& w, const std::string& text) { return w.Text(text, text.size() + 1).PatchLength(); }
}  // namespace

// The 0 after the id holds the length's place; PatchLength can fill it in only once the text is
// on. The text "hi" gives 2 + 2 + 24 + 3 = 31 bytes, the last one the terminator.
std::vector<uint8_t> Whisper(const std::string& from, const std::string& text) {
  Wire w;
  w.U16(0x0097).U16(0).Text(from, 24);
  return TailText(w, text).Bytes();
}

std::vector<uint8_t> WhisperResult(uint8_t result) { return Wire().U16(0x0098).U8(result).Bytes(); }

std::vector<uint8_t> Broadcast(const std::string& text) {
  Wire w;
  w.U16(0x009a).U16(0);
  return TailText(w, text).Bytes();
}

// The signed font height goes out as its 16-bit pattern, so a negative one keeps its two's
// complement form. The fixed fields take 16 bytes and the text starts right after them.
std::vector<uint8_t> ColorBroadcast(uint32_t rgb, int16_t fontHeight, const std::string& text) {
  Wire w;
  w.U16(0x01c3).U16(0).U32(rgb).U16(400).U16(static_cast<uint16_t>(fontHeight)).U16(0).U16(0);
  return TailText(w, text).Bytes();
}

std::vector<uint8_t> WhisperRefuseAck(uint8_t kind, uint8_t result) {
  return Wire().U16(0x00d1).U8(kind).U8(result).Bytes();
}

std::vector<uint8_t> WhisperRefuseAllAck(uint8_t kind, uint8_t result) {
  return Wire().U16(0x00d2).U8(kind).U8(result).Bytes();
}

// No count is sent: the number of names follows from the length, (length - 4) / 24. Two names make
// 52 bytes, an empty list just the 4-byte header.
std::vector<uint8_t> WhisperRefuseList(const std::vector<std::string>& names) {
  Wire w;
  w.U16(0x00d4).U16(0);
  for (const std::string& name : names) w.Text(name, 24);
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> Emotion(uint32_t aid, uint8_t emotion) {
  return Wire().U16(0x00c0).U32(aid).U8(emotion).Bytes();
}

}  // namespace reply

namespace {

constexpr uint8_t kJoy = 2;
constexpr uint32_t kTownsfolk[] = {kSceneSwordsman, kSceneNovice};

}  // namespace

// Also restarts a greeting that is under way. Nothing is sent here; Tick sends the first line one
// step interval after now.
void ZoneChat::Greet(uint32_t now) {
  m_greeting = true;
  m_step = 0;
  m_nextStep = now + kGreetingStepMs;
}

// Returns the packets to send, in order; an id not handled here gives none. events may be null,
// and then nothing is recorded.
ZoneChat::Packets ZoneChat::Answer(const ClientPacket& p, uint32_t accountId, NameBook& names, uint32_t now,
                                   std::vector<ZoneEvent>* events) {
  Packets out;
  switch (p.id) {
    case 0x007d:  // the map is loaded: the greeting begins
      Greet(now);
      break;
    case 0x00f3: {  // public chat comes back to its sayer
      // The width exceeds what is left after offset 4, but reads past the end give 0, so the text
      // stops at the packet's end at the latest.
      const std::string line = p.Text(4, p.bytes.size());
      out.push_back(reply::OwnChat(line));
      if (events) events->push_back({.kind = ZoneEvent::Kind::Chat, .text = line});
      break;
    }
    case 0x0096: {
      const std::string to = p.Text(4, 24), text = p.Text(28, p.bytes.size());
      bool known = false;
      // Names are looked up for each whisper, so a change in the name book counts at once. The
      // match is exact, including case.
      for (uint32_t aid : kTownsfolk) known = known || names.Actor(aid).name == to;
      out.push_back(reply::WhisperResult(known ? 0 : 1));
      if (known) out.push_back(reply::Whisper(to, "I heard you: " + text));
      if (events)
        events->push_back({.kind = ZoneEvent::Kind::Whisper, .granted = known, .text = to + " : " + text});
      break;
    }
    case 0x00cf: {
      const std::string name = p.Text(2, 24);
      const uint8_t kind = static_cast<uint8_t>(p.U8(26));
      auto it = std::find(m_refused.begin(), m_refused.end(), name);
      // Refusing a name twice or allowing one not listed changes nothing, yet is still
      // acknowledged with 0. The push_back may invalidate the iterator, but the next line tests
      // kind first and so never uses it afterwards.
      if (kind == 0 && it == m_refused.end()) m_refused.push_back(name);
      if (kind == 1 && it != m_refused.end()) m_refused.erase(it);
      out.push_back(reply::WhisperRefuseAck(kind, 0));
      break;
    }
    case 0x00d0:
      out.push_back(reply::WhisperRefuseAllAck(static_cast<uint8_t>(p.U8(2)), 0));
      break;
    case 0x00d3:
      out.push_back(reply::WhisperRefuseList(m_refused));
      break;
    case 0x00bf:
      out.push_back(reply::Emotion(accountId, static_cast<uint8_t>(p.U8(2))));
      break;
    default:
      break;
  }
  return out;
}

// Sends at most one packet a call, and none before the step is due.
ZoneChat::Packets ZoneChat::Tick(NameBook& names, uint32_t now) {
  Packets out;
  if (!m_greeting || now < m_nextStep) return out;
  const std::string talker = names.Actor(kTalker).name;
  // The switch sees the step before the increment: 0, 1 and 2 talk, and 3 falls to the default,
  // which ends the greeting.
  switch (m_step++) {
    case 0:
      out.push_back(reply::ActorChat(kTalker, talker + " : Hello there, welcome to the sample town!"));
      break;
    case 1:
      out.push_back(reply::Broadcast("The sample town welcomes every traveller."));
      break;
    case 2:
      out.push_back(reply::Whisper(talker, "Psst, whisper back to me and I will answer."));
      break;
    default:
      out.push_back(reply::Emotion(kTalker, kJoy));
      m_greeting = false;
      break;
  }
  // Counted from this call, not from the planned time, so a late tick delays the remaining lines
  // instead of bunching them.
  m_nextStep = now + kGreetingStepMs;
  return out;
}

}  // namespace testserver
