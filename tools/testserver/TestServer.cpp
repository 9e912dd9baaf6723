// Scripted account, character and zone server on loopback for tests and the sample run.
#include "TestServer.h"

#include "ZoneCompanions.h"
#include "ZoneRequests.h"
#include "ZoneScene.h"
#include "ZoneWarps.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace testserver {

// Plays a scripted account, character and zone server for one client at a time. Incoming bytes
// gather in m_inbox, ReadPacket cuts them into requests by the length tables, AnswerSample chooses
// the replies, and the functions in reply lay those out byte by byte through Wire. StartSample
// repeats SampleStep on a thread of its own; other threads reach it by queueing packets in
// m_commands or raising flags under m_commandLock, which a later step picks up. Deployment chains
// three such servers, and its listeners must be open before their ports can be handed on.
Wire& Wire::U8(uint32_t v) {
  m_bytes.push_back(static_cast<uint8_t>(v));
  return *this;
}
// Low byte first: U16(0x0069) appends 69 00. Bits above the sixteenth are lost in the casts of U8,
// so a larger value is cut without notice.
Wire& Wire::U16(uint32_t v) { return U8(v).U8(v >> 8); }
Wire& Wire::U32(uint32_t v) { return U16(v & 0xffff).U16(v >> 16); }
// High byte first, unlike the other writers: U32BE(0x01020304) appends 01 02 03 04. CharList uses
// it for its pay fields.
Wire& Wire::U32BE(uint32_t v) { return U8(v >> 24).U8(v >> 16).U8(v >> 8).U8(v); }
// Always appends exactly width bytes, so the fields after it keep their offsets. Text("abc", 5)
// gives 61 62 63 00 00; a text of width or more characters is cut and has no closing zero.
Wire& Wire::Text(const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) m_bytes.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
  return *this;
}
Wire& Wire::Raw(const std::vector<uint8_t>& bytes) {
  m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  return *this;
}
Wire& Wire::Zeros(size_t n) {
  m_bytes.insert(m_bytes.end(), n, 0);
  return *this;
}
// Call it after the last append: it writes the size reached so far over bytes 2 and 3, low byte
// first, where the builder has put a U16(0) after the id. A packet of 300 bytes gets 2c 01. With
// fewer than four bytes nothing is changed.
Wire& Wire::PatchLength() {
  if (m_bytes.size() >= 4) {
    m_bytes[2] = static_cast<uint8_t>(m_bytes.size());
    m_bytes[3] = static_cast<uint8_t>(m_bytes.size() >> 8);
  }
  return *this;
}

// A read past the end gives 0 instead of failing. U16 and U32 are built on this, so a handler can
// read the fields of a short packet without checking its length first, but it cannot tell a
// missing field from a zero one.
uint32_t ClientPacket::U8(size_t o) const { return o < bytes.size() ? bytes[o] : 0; }
// Offsets count from the start of the packet with its two id bytes, so the first field of a
// request lies at 2.
uint32_t ClientPacket::U16(size_t o) const { return U8(o) | (U8(o + 1) << 8); }
uint32_t ClientPacket::U32(size_t o) const { return U16(o) | (U16(o + 2) << 16); }
// Stops at the first zero byte, at width characters or at the packet's end, whichever comes first.
std::string ClientPacket::Text(size_t o, size_t width) const {
  std::string s;
  for (size_t i = 0; i < width && o + i < bytes.size() && bytes[o + i]; ++i)
    s.push_back(static_cast<char>(bytes[o + i]));
  return s;
}
// Keeps zero bytes, unlike Text, and returns fewer than n bytes when the packet ends earlier.
std::vector<uint8_t> ClientPacket::Raw(size_t o, size_t n) const {
  std::vector<uint8_t> v;
  for (size_t i = 0; i < n && o + i < bytes.size(); ++i) v.push_back(bytes[o + i]);
  return v;
}

// The lengths are of whole requests, id included. 0 means the id is not in this table, and
// ReadPacket then asks ZoneRequestLength.
int RequestLength(uint16_t id) {
  switch (id) {
    case 0x007d:
      return 2;
    case 0x0089:
      return 8;
    case 0x00bb:
      return 5;
    case 0x00b2:
      return 3;
    case 0x018a:
      return 4;
    case 0x0064:
      return 55;
    case 0x02b0:
      return 85;
    case 0x01db:
      return 2;
    case 0x01dd:
      return 47;
    case 0x01fa:
      return 48;
    case 0x027c:
      return 60;
    case 0x0065:
      return 17;
    case 0x0066:
      return 3;
    case 0x0067:
      return 37;
    case 0x0068:
      return 46;
    case 0x01fb:
      return 56;
    case 0x0187:
      return 6;
    case 0x0436:
      return 19;
    case 0x01bf:
      return 3;
    case 0x028f:
      return 6;
    default:
      return 0;
  }
}

namespace reply {

// The head takes 47 bytes and each server 32, so a reply with one server is 79 bytes long. The
// length is patched in last because it depends on the number of servers.
std::vector<uint8_t> LoginAccepted(uint32_t loginId1, uint32_t accountId, uint32_t loginId2, uint8_t sex,
                                   const std::vector<Server>& servers, uint32_t lastIp,
                                   const std::string& lastTime) {
  Wire w;
  w.U16(0x0069).U16(0).U32(loginId1).U32(accountId).U32(loginId2).U32(lastIp).Text(lastTime, 26).U8(sex);
  for (const Server& s : servers) {
    w.U8(s.ip[0])
        .U8(s.ip[1])
        .U8(s.ip[2])
        .U8(s.ip[3])
        .U16(s.port)
        .Text(s.name, 20)
        .U16(s.users)
        .U16(s.state)
        .U16(s.isNew);
  }
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> LoginRefused(uint8_t code, const std::string& text) {
  Wire w;
  w.U16(0x006a).U8(code).Text(text, 20);
  return w.Bytes();
}

// The fields must keep this order and width, since nothing in the record marks where one begins:
// 98 bytes up to the end of the name, 6 for the stats and 4 for the rest make 108. CharList and
// CharMade both embed the record. A negative manner keeps its bit pattern through the cast.
std::vector<uint8_t> Character108(const Character& c) {
  Wire w;
  w.U32(c.charId)
      .U32(c.baseExp)
      .U32(c.money)
      .U32(c.jobExp)
      .U32(c.jobLevel)
      .U32(c.bodyState)
      .U32(c.healthState);
  w.U32(c.option).U32(0).U32(static_cast<uint32_t>(c.manner));
  w.U16(c.statusPoints)
      .U16(c.hp)
      .U16(c.maxHp)
      .U16(c.sp)
      .U16(c.maxSp)
      .U16(c.speed)
      .U16(c.job)
      .U16(c.hairStyle);
  w.U16(c.weapon).U16(c.baseLevel).U16(c.skillPoints).U16(c.head1).U16(c.shield).U16(c.head2).U16(c.head3);
  w.U16(c.hairColor).U16(c.bodyColor).Text(c.name, 24);
  for (uint8_t s : c.stats) w.U8(s);
  w.U8(c.slot).U8(0).U16(c.renamed);
  return w.Bytes();
}

// Every id but 0x0448 carries 20 more bytes between the length and the records: one zero, three
// pay fields and seven zeros. Two characters without junk then make 4 + 20 + 2 * 108 = 240 bytes.
// The junk bytes stand directly before the first record and count in the patched length.
std::vector<uint8_t> CharList(uint16_t id, const std::vector<Character>& chars, size_t junk, uint32_t payKind,
                              uint32_t payT1, uint32_t payT2) {
  Wire w;
  w.U16(id).U16(0);
  if (id != 0x0448) w.U8(0).U32BE(payKind).U32BE(payT1).U32BE(payT2).Zeros(7);
  for (size_t i = 0; i < junk; ++i) w.U8(0xEE);
  for (const Character& c : chars) w.Raw(Character108(c));
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> Code8(uint16_t id, uint8_t code) {
  Wire w;
  w.U16(id).U8(code);
  return w.Bytes();
}

std::vector<uint8_t> Code16(uint16_t id, uint16_t code) {
  Wire w;
  w.U16(id).U16(code);
  return w.Bytes();
}

// length is that of the whole packet, so IdOnly(id, 2) is the bare id. Anything below 2 gives the
// same two bytes, as the guard keeps the subtraction from wrapping to a huge count.
std::vector<uint8_t> IdOnly(uint16_t id, size_t length) {
  Wire w;
  w.U16(id).Zeros(length > 2 ? length - 2 : 0);
  return w.Bytes();
}

std::vector<uint8_t> CharMade(const Character& c) {
  Wire w;
  w.U16(0x006d).Raw(Character108(c));
  return w.Bytes();
}

// A fixed 28 bytes. The map name is written as given, so the caller adds the ".gat"; the address
// goes out in the order of its array.
std::vector<uint8_t> ZoneServer(uint32_t charId, const std::string& map, const uint8_t ip[4], uint16_t port) {
  Wire w;
  w.U16(0x0071).U32(charId).Text(map, 16).U8(ip[0]).U8(ip[1]).U8(ip[2]).U8(ip[3]).U16(port);
  return w.Bytes();
}

// Packs x and y in 10 bits each and dir in 4, three bytes in all: x 150, y 100, dir 4 become 25 86
// 44. Coordinates must lie in 0 to 1023, as higher bits are dropped. AnswerWarps unpacks a walk's
// target from the same layout.
static Wire ZoneBase(uint16_t id, uint32_t serverTime, int x, int y, int dir) {
  Wire w;
  w.U16(id).U32(serverTime);
  w.U8(static_cast<uint32_t>(x) >> 2);
  w.U8(((static_cast<uint32_t>(x) & 3) << 6) | ((static_cast<uint32_t>(y) >> 4) & 0x3f));
  w.U8(((static_cast<uint32_t>(y) & 15) << 4) | (static_cast<uint32_t>(dir) & 15));
  w.Zeros(2);
  return w;
}

std::vector<uint8_t> ZoneAccepted(uint32_t serverTime, int x, int y, int dir) {
  return ZoneBase(0x0073, serverTime, x, y, dir).Bytes();
}

// The same 11 bytes as ZoneAccepted under another id, then the flag and a zero, 13 in all.
std::vector<uint8_t> ZoneAccepted2(uint32_t serverTime, int x, int y, int dir, uint8_t flag) {
  Wire w = ZoneBase(0x02eb, serverTime, x, y, dir);
  w.U8(flag).U8(0);
  return w.Bytes();
}

std::vector<uint8_t> ServerTick(uint32_t serverTime) { return Wire().U16(0x007f).U32(serverTime).Bytes(); }

std::vector<uint8_t> MapMove(const std::string& map, int x, int y) {
  return Wire().U16(0x0091).Text(map, 16).U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)).Bytes();
}

std::vector<uint8_t> MapKind(uint16_t id, uint16_t kind) { return Wire().U16(id).U16(kind).Bytes(); }

// Has the map and cell of MapMove, followed by the address and port of the server the client is to
// go on to.
std::vector<uint8_t> ServerMove(const std::string& map, int x, int y, const uint8_t ip[4], uint16_t port) {
  Wire w;
  w.U16(0x0092).Text(map, 16).U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y));
  for (int i = 0; i < 4; ++i) w.U8(ip[i]);
  return w.U16(port).Bytes();
}

std::vector<uint8_t> TimeLeft(uint32_t a, uint32_t b) {
  Wire w;
  w.U16(0x01b5).U32(a).U32(b).Zeros(8);
  return w.Bytes();
}

// The salt has no fixed width; its size follows from the patched length. The four bytes
// AnswerSample sends make a packet of 8.
std::vector<uint8_t> Salt(const std::vector<uint8_t>& salt) {
  Wire w;
  w.U16(0x01dc).U16(0).Raw(salt);
  return w.PatchLength().Bytes();
}

// The text gets no closing zero, so only the patched length tells where it ends.
std::vector<uint8_t> TextBox(const std::string& text) {
  Wire w;
  w.U16(0x01f1).U16(0);
  for (char c : text) w.U8(static_cast<uint8_t>(c));
  return w.PatchLength().Bytes();
}

// Each entry takes 24 bytes, so the number of entries follows from the length: (length - 4) / 24.
std::vector<uint8_t> Blocked(const std::vector<std::pair<uint32_t, std::string>>& list) {
  Wire w;
  w.U16(0x020d).U16(0);
  for (const auto& [id, text] : list) w.U32(id).Text(text, 20);
  return w.PatchLength().Bytes();
}

}  // namespace reply

// The sample thread works on this object's members, so it must be joined before they go;
// destroying a std::thread that is still joinable would also end the program.
TestServer::~TestServer() { Stop(); }

bool TestServer::Listen(uint16_t port) { return m_listener.Listen(port, true); }

// Bytes left from the last client would otherwise be read as the start of the new one's first
// request.
bool TestServer::Accept(int timeoutMs) {
  m_inbox.clear();
  return m_listener.Accept(m_client, timeoutMs);
}

bool TestServer::Send(const std::vector<uint8_t>& bytes) {
  return m_client.SendAll(bytes.data(), bytes.size(), 2000);
}

// The cuts are offsets into bytes, not piece sizes. The full size is added as the last one so the
// tail goes out too, offsets past the end are clamped, and those that do not advance send nothing.
// Ten bytes with cuts 3, 3, 20 go out as bytes 0 to 2 and then 3 to 9.
bool TestServer::SendSplit(const std::vector<uint8_t>& bytes, const std::vector<size_t>& cuts) {
  size_t from = 0;
  std::vector<size_t> ends = cuts;
  ends.push_back(bytes.size());
  for (size_t end : ends) {
    end = std::min(end, bytes.size());
    if (end > from && !m_client.SendAll(bytes.data() + from, end - from, 2000)) return false;
    from = std::max(from, end);
  }
  return true;
}

void TestServer::CloseClient() {
  m_client.Close();
  m_inbox.clear();
}

void TestServer::ResetClient() {
  m_client.Abort();
  m_inbox.clear();
}

// Makes one wait and one read of up to 4096 bytes. False covers a timeout, an error and a closed
// connection alike, so a caller that must know which has to probe again, as SampleStep does.
bool TestServer::FillBuffer(int timeoutMs) {
  if (m_client.WaitReadable(timeoutMs) <= 0) return false;
  uint8_t buf[4096];
  long n = m_client.Recv(buf, sizeof buf);
  if (n <= 0) return false;
  m_inbox.insert(m_inbox.end(), buf, buf + n);
  return true;
}

// Takes one whole request off the front of m_inbox, reading more until it is complete; what
// follows it stays for the next call. On false a partial request also stays there. The timeout
// holds for each wait, not for the call, which may wait up to 64 times when bytes trickle in.
bool TestServer::ReadPacket(ClientPacket& out, int timeoutMs) {
  for (int rounds = 0; rounds < 64; ++rounds) {
    if (m_inbox.size() >= 2) {
      uint16_t id = static_cast<uint16_t>(m_inbox[0] | (m_inbox[1] << 8));
      // The login table goes first. Only its 0 leads on to the zone table, where a negative value
      // marks a request that carries its own length.
      int known = RequestLength(id);
      if (known == 0) known = ZoneRequestLength(id);
      // A variable-length request carries its length; one too short to be
      // whole is handed over as it stands.
      if (known < 0) known = m_inbox.size() >= 4 ? std::max(4, m_inbox[2] | (m_inbox[3] << 8)) : 4;
      // A length field of 16 gives 16 here, while one below 4 was raised to 4, so a request takes
      // at least its header off the inbox. With only two or three bytes there, len is 4 and the
      // loop waits for more.
      size_t len = static_cast<size_t>(known);
      if (len == 0) len = m_inbox.size();  // unknown: hand over what is there
      if (m_inbox.size() >= len) {
        out.id = id;
        out.bytes.assign(m_inbox.begin(), m_inbox.begin() + static_cast<long>(len));
        m_inbox.erase(m_inbox.begin(), m_inbox.begin() + static_cast<long>(len));
        // The list has a lock of its own because ReceivedCopy may be called from another thread
        // than the one that reads.
        std::lock_guard<std::mutex> hold(m_receivedLock);
        m_received.push_back(out);
        return true;
      }
    }
    if (!FillBuffer(timeoutMs)) return false;
  }
  return false;
}

// Ignores packet borders. On a timeout or a closed connection it returns the bytes it has, so the
// caller must check the size.
std::vector<uint8_t> TestServer::ReadBytes(size_t count, int timeoutMs) {
  while (m_inbox.size() < count && FillBuffer(timeoutMs)) {
  }
  std::vector<uint8_t> out(m_inbox.begin(),
                           m_inbox.begin() + static_cast<long>(std::min(count, m_inbox.size())));
  m_inbox.erase(m_inbox.begin(), m_inbox.begin() + static_cast<long>(out.size()));
  return out;
}

void TestServer::SetNextHop(const uint8_t ip[4], uint16_t port) {
  std::memcpy(m_nextIp, ip, 4);
  m_nextPort = port;
}

// Returns a copy so the caller can go through it while the sample thread appends to the list or
// empties it.
std::vector<ClientPacket> TestServer::ReceivedCopy() {
  std::lock_guard<std::mutex> hold(m_receivedLock);
  return m_received;
}

// Switching on again replaces the object, so the residents start afresh.
void TestServer::EnableResidents(bool on) { m_residents = on ? std::make_unique<ZoneResidents>() : nullptr; }

void TestServer::EnableDealer(bool on) {
  // The two are made and dropped together: AnswerSample tests only m_dealer before it uses both.
  m_dealer = on ? std::make_unique<ZoneDealer>() : nullptr;
  m_mailbox = on ? std::make_unique<ZoneMailbox>() : nullptr;
}
void TestServer::EnableChat(bool on) { m_chat = on ? std::make_unique<ZoneChat>() : nullptr; }
void TestServer::EnableSocial(bool on) { m_social = on ? std::make_unique<ZoneSocialDesk>() : nullptr; }

// Only raises a flag. SampleStep takes it on its own thread, where the rest of the work with
// m_chat is done.
void TestServer::StartGreeting() {
  std::lock_guard<std::mutex> lock(m_commandLock);
  m_greetingAsked = true;
}

void TestServer::EnableInventory(bool on, int layout) {
  std::lock_guard<std::mutex> lock(m_commandLock);
  m_inventory = on ? std::make_unique<ZoneInventory>() : nullptr;
  m_inventoryLayout = layout;
}

// The caller must hold m_commandLock, which guards m_zonePlayer; taking it here would deadlock, as
// std::mutex cannot be locked twice by one thread. The index moves on even when printing is off,
// so events passed over then are not printed later.
void TestServer::LogZoneEvents() {
  const std::vector<ZoneEvent>& events = m_zonePlayer.Events();
  for (; m_eventsLogged < events.size(); ++m_eventsLogged)
    if (m_logEvents) std::printf("testserver: %s\n", events[m_eventsLogged].Line().c_str());
  std::fflush(stdout);
}

// Does nothing without an inventory. The packets are queued here and go out with the next
// SampleStep.
void TestServer::LevelUp() {
  std::lock_guard<std::mutex> lock(m_commandLock);
  if (!m_inventory) return;
  for (auto& bytes : m_inventory->LevelUp()) m_commands.push_back(std::move(bytes));
}

// Builds the packets from a copy of the kept inventory, or from a default one when none is kept,
// so it works without EnableInventory.
void TestServer::PlayItemPackets(ListLayout layout) {
  std::lock_guard<std::mutex> lock(m_commandLock);
  const ZoneInventory items = m_inventory ? *m_inventory : ZoneInventory();
  for (auto& bytes : items.AllPackets(layout, kSampleAccountId)) m_commands.push_back(std::move(bytes));
}

// Passes one request through the faults, the optional features, the item and name answers, the
// switch and last the dealings. Several stages may answer the same request, and only some return
// early, so the order decides who sees it. m_commandLock is taken in short blocks and must be free
// when ZoneMap, ZonePlayerCell or Warp is called, since each takes it itself.
void TestServer::AnswerSample(const ClientPacket& p) {
  // With no next hop set, the replies name this server's own port, so the client comes back here
  // for the next stage.
  const uint16_t nextPort = m_nextPort ? m_nextPort : Port();
  // ReadPacket has recorded the request already, so it still shows in ReceivedCopy although it
  // gets no answer.
  if (p.id == m_faults.silentOn) return;
  // Any line the player types: public, whisper, party or guild chat.
  const bool typedLine = p.id == 0x00f3 || p.id == 0x0096 || p.id == 0x0108 || p.id == 0x017e;
  // The exchange runs only when typedLine holds, so an armed reset waits through other requests.
  // It also disarms, so one arming gives one reset.
  if (typedLine && m_resetArmed.exchange(false)) {
    std::printf("testserver: zone connection reset at request 0x%04x\n", p.id);
    std::fflush(stdout);
    ResetClient();
    // Counted after the reset, so whoever sees the number grow knows the connection has been
    // dropped.
    ++m_resetsDone;
    return;
  }
  if (p.id == m_faults.closeOn) {
    CloseClient();
    return;
  }
  // The residents live in the town.
  if (m_residents && (p.id != 0x007d || ZoneMap() == kSampleMap))
    for (const auto& bytes : m_residents->Answer(p, plat::TimeMs())) Send(bytes);
  // The town's talk: the greeting begins only when the town is the map loaded.
  if (m_chat && (p.id != 0x007d || ZoneMap() == kSampleMap)) {
    std::vector<ZoneEvent> events;
    for (const auto& bytes : m_chat->Answer(p, kSampleAccountId, *m_names, plat::TimeMs(), &events))
      Send(bytes);
    std::lock_guard<std::mutex> lock(m_commandLock);
    for (ZoneEvent& e : events) m_zonePlayer.Record(std::move(e));
    LogZoneEvents();
  }
  if (m_social) {
    std::vector<ZoneEvent> events;
    for (const auto& bytes :
         m_social->Answer(p, kSampleAccountId, m_names->Actor(kSampleAccountId).name, &events))
      Send(bytes);
    std::lock_guard<std::mutex> lock(m_commandLock);
    for (ZoneEvent& e : events) m_zonePlayer.Record(std::move(e));
    LogZoneEvents();
  }
  // The companions: the pet hatched from its egg, the feedings and the commands.
  if (m_residents) {
    std::vector<ZoneEvent> events;
    std::vector<std::vector<uint8_t>> answers;
    {
      // The cell, the answers and the events are handled under one hold of the lock; the sends
      // wait until it is released.
      std::lock_guard<std::mutex> lock(m_commandLock);
      answers = AnswerCompanionRequest(p, m_zonePlayer.X(), m_zonePlayer.Y(), events);
      for (ZoneEvent& e : events) m_zonePlayer.Record(std::move(e));
      LogZoneEvents();
    }
    for (const auto& bytes : answers) Send(bytes);
  }
  // Comes before the default case hands a walk to m_zonePlayer, so the distance to a portal is
  // counted from where the character stood beforehand. It does not end the request, which goes on
  // to the stages below.
  AnswerWarps(p);
  {
    std::vector<std::vector<uint8_t>> answers;
    {
      std::lock_guard<std::mutex> lock(m_commandLock);
      if (m_inventory) {
        answers = m_inventory->Answer(p, kSampleAccountId, m_zonePlayer.X(), m_zonePlayer.Y());
        // Dropped items pass to m_zonePlayer under the same lock, before the answers go out, so
        // the zone knows them by the time the client hears of the drop.
        for (const ZoneGroundItem& dropped : m_inventory->TakeDropped()) m_zonePlayer.AddGroundItem(dropped);
        for (ZoneEvent& event : m_inventory->TakeEvents()) m_zonePlayer.Record(std::move(event));
        LogZoneEvents();
      }
    }
    for (const auto& bytes : answers) Send(bytes);
    // An answer from the inventory settles the request: the switch and the dealer do not see it.
    // No answer lets it go on.
    if (!answers.empty()) return;
  }
  if (auto name = AnswerNameRequest(p, *m_names)) {
    Send(*name);
    return;
  }
  // With the residents the sample character knows its skills, and they sit on its shortcut bar as the
  // player left them.
  if (p.id == 0x007d && m_residents) {
    std::vector<std::vector<uint8_t>> skills;
    {
      std::lock_guard<std::mutex> lock(m_commandLock);
      skills = m_zonePlayer.Skills().EntryPackets();
    }
    for (const auto& bytes : skills) Send(bytes);
  }
  // Held to the end of the method, as chars refers into the store that the servers of a Deployment
  // share. The blocks below take m_commandLock while holding this one; keep that order, since
  // taking the two the other way round elsewhere could deadlock.
  std::lock_guard<std::mutex> hold(m_store->lock);
  std::vector<Character>& chars = m_store->chars;
  switch (p.id) {
    case 0x01db:
      Send(reply::Salt({'s', 'a', 'l', 't'}));
      break;
    case 0x0064:
    case 0x02b0:
    case 0x01dd:
    case 0x01fa:
    case 0x027c: {
      // A negative fault value means off, so 0 is a code that can be sent. A refusal goes before a
      // notice when both are set.
      if (m_faults.loginRefusal >= 0) {
        Send(reply::LoginRefused(static_cast<uint8_t>(m_faults.loginRefusal), "20991231"));
        break;
      }
      if (m_faults.loginNotice >= 0) {
        Send(reply::Code8(0x0081, static_cast<uint8_t>(m_faults.loginNotice)));
        break;
      }
      // The login is accepted whatever the request holds. The fixed ids sent here must come back
      // in 0x0065 and 0x0436, which compare them.
      Server s;
      std::memcpy(s.ip, m_nextIp, 4);
      s.port = nextPort;
      s.users = 1;
      Send(reply::LoginAccepted(kSampleLoginId1, kSampleAccountId, kSampleLoginId2, kSampleSex, {s}));
      break;
    }
    case 0x0065: {
      // The account id goes first, without a packet id, whatever the answer.
      Wire aid;
      aid.U32(p.U32(2));
      Send(aid.Bytes());
      // The fields read are the account id at 2, the two login ids at 6 and 10 and the sex at 16.
      // A mismatch is refused with code 0, a set fault with its own code.
      if (m_faults.charRefusal >= 0 || p.U32(2) != kSampleAccountId || p.U32(6) != kSampleLoginId1 ||
          p.U32(10) != kSampleLoginId2 || p.U8(16) != kSampleSex) {
        Send(
            reply::Code8(0x006c, static_cast<uint8_t>(m_faults.charRefusal >= 0 ? m_faults.charRefusal : 0)));
        break;
      }
      Send(reply::CharList(0x006b, chars));
      break;
    }
    case 0x0066: {
      // The id sent when no character sits in the chosen slot; it is also the id of the first
      // sample character. If several share the slot, the last one counts.
      uint32_t id = 150000;
      for (const Character& c : chars)
        if (c.slot == p.U8(2)) id = c.charId;
      Send(reply::ZoneServer(id, std::string(kSampleMap) + ".gat", m_nextIp, nextPort));
      break;
    }
    case 0x0067: {
      if (m_faults.makeRefusal >= 0) {
        Send(reply::Code8(0x006e, static_cast<uint8_t>(m_faults.makeRefusal)));
        break;
      }
      Character c;
      // With three characters in the store the new one gets 150000 + 3 + 100 = 150103.
      c.charId = 150000 + static_cast<uint32_t>(chars.size()) + 100;
      // The request holds the name in 24 bytes from 2, six stats from 26, the slot at 32, the hair
      // colour at 33 and the style at 35, which fills the 37 bytes of its table length.
      c.name = p.Text(2, 24);
      for (int i = 0; i < 6; ++i) c.stats[i] = static_cast<uint8_t>(p.U8(26 + i));
      c.slot = static_cast<uint8_t>(p.U8(32));
      c.hairColor = static_cast<uint16_t>(p.U16(33));
      c.hairStyle = static_cast<uint16_t>(p.U16(35));
      chars.push_back(c);
      Send(reply::CharMade(c));
      break;
    }
    case 0x0068:
    case 0x01fb: {
      if (m_faults.deleteRefusal >= 0) {
        Send(reply::Code8(0x0070, static_cast<uint8_t>(m_faults.deleteRefusal)));
        break;
      }
      // Both delete requests have the character id at 2. An id not in the list removes nothing and
      // gets the same reply.
      uint32_t id = p.U32(2);
      chars.erase(
          std::remove_if(chars.begin(), chars.end(), [id](const Character& c) { return c.charId == id; }),
          chars.end());
      Send(reply::IdOnly(0x006f, 2));
      break;
    }
    case 0x0436: {
      bool known = false;
      // The list is the shared one, so a character just made on the character server is known here
      // as well.
      for (const Character& c : chars) known = known || c.charId == p.U32(6);
      if (m_faults.zoneRefusal || p.U32(2) != kSampleAccountId || !known || p.U32(10) != kSampleLoginId1 ||
          p.U8(18) != kSampleSex) {
        Send(reply::Code8(0x0074, 0));
        break;
      }
      {
        std::lock_guard<std::mutex> lock(m_commandLock);
        // Set before the acceptance goes out, so the map-loaded request that follows finds the
        // right cell and map.
        m_zonePlayer.Place(kSampleStartX, kSampleStartY);
        m_zoneMap = kSampleMap;
      }
      Send(reply::ZoneAccepted(plat::TimeMs(), kSampleStartX, kSampleStartY, 0));
      Send(reply::MapKind(0x0199, m_mapKind));
      Send(reply::MapKind(0x01d6, m_mapType));
      break;
    }
    case 0x007d: {
      // The sample town has people in it: two dressed characters near the entry cell, and with the residents
      // an item beside the entry cell to be picked up; each map shows its portals.
      const std::string map = ZoneMap();
      // The people and the item belong to the town only. On another map the client gets just its
      // portals and what the character carries.
      if (map == kSampleMap) {
        for (const auto& packet : Townsfolk(kSampleStartX, kSampleStartY)) Send(packet);
        if (m_residents) {
          const ZoneGroundItem item = ZoneResidents::GroundItem(kSampleStartX, kSampleStartY);
          {
            std::lock_guard<std::mutex> lock(m_commandLock);
            // The zone learns of the item before the client is told, so a pick-up request cannot
            // come for an item it does not know.
            m_zonePlayer.AddGroundItem(item);
          }
          Send(reply::GroundItemEntry(item));
        }
      }
      for (const auto& packet : WarpEntries(map)) Send(packet);
      // The character's items and numbers come with every map.
      std::vector<std::vector<uint8_t>> carried;
      {
        std::lock_guard<std::mutex> lock(m_commandLock);
        if (m_inventory) carried = m_inventory->EntryPackets(m_inventoryLayout);
      }
      for (const auto& packet : carried) Send(packet);
      break;
    }
    case 0x0089:
      Send(reply::ServerTick(plat::TimeMs()));
      break;
    case 0x00b2:
      // Back to character selection (1) is granted; a restart in place is not played here.
      if (p.U8(2) == 1) Send(reply::Code8(0x00b3, 1));
      break;
    case 0x018a:
      Send(reply::Code16(0x018b, 0));
      break;
    default: {
      std::vector<std::vector<uint8_t>> answers;
      {
        std::lock_guard<std::mutex> lock(m_commandLock);
        // Requests without a case of their own go to m_zonePlayer, which is given the time as
        // well. The answers stay unsent until KeepPickedUp has had them, as it takes them by
        // pointer and may change them.
        answers = m_zonePlayer.Answer(p, kSampleAccountId, plat::TimeMs());
        LogZoneEvents();
        // A picked-up item joins the carried ones when the inventory is kept.
        if (m_inventory) m_inventory->KeepPickedUp(&answers);
      }
      for (const auto& bytes : answers) Send(bytes);
      break;
    }
  }
  // The dealings answer last: the map-loaded request has placed the actors they talk about.
  if (m_dealer) {
    const std::string name = m_names->Actor(kSampleAccountId).name;
    // The dealings keep the character's books when it carries its items: what they give and take goes
    // through its inventory. The mail, auction and item-service requests are each recorded by their word
    // for the run's checks.
    std::vector<std::vector<uint8_t>> answers;
    std::string word;
    {
      std::lock_guard<std::mutex> lock(m_commandLock);
      // The inventory pointer is null when none is kept. It is used only under m_commandLock,
      // because EnableInventory may replace the object.
      answers = m_dealer->Answer(p, kSampleAccountId, name, m_inventory.get());
      for (auto& bytes : m_mailbox->Answer(p, &word, m_inventory.get())) answers.push_back(std::move(bytes));
    }
    for (const auto& bytes : answers) Send(bytes);
    // An empty word means the mailbox named no request, so no event is recorded.
    if (!word.empty()) {
      ZoneEvent e;
      e.kind = ZoneEvent::Kind::Deal;
      e.request = word;
      std::lock_guard<std::mutex> lock(m_commandLock);
      m_zonePlayer.Record(std::move(e));
      LogZoneEvents();
    }
    // The shop and storage requests, for the run's checks.
    static const std::pair<uint16_t, const char*> kDeals[] = {
        {0x00c8, "buy"}, {0x00c9, "sell"}, {0x0094, "store"}, {0x00f7, "take"}, {0x0193, "close"}};
    for (const auto& [id, word] : kDeals) {
      if (p.id != id) continue;
      ZoneEvent e;
      e.kind = ZoneEvent::Kind::Deal;
      e.request = word;
      std::lock_guard<std::mutex> lock(m_commandLock);
      m_zonePlayer.Record(std::move(e));
      LogZoneEvents();
    }
    // The money offered to a trade (the offer of index 0), with its amount.
    if (p.id == 0x00e8 && p.bytes.size() >= 8 && p.U16(2) == 0) {
      ZoneEvent e;
      e.kind = ZoneEvent::Kind::Deal;
      e.request = "money";
      // The amount takes bytes 4 to 7, hence the test for 8 bytes: reads past the end give 0, so a
      // cut-off packet would otherwise count as an offer of index 0.
      e.target = p.U32(4);
      std::lock_guard<std::mutex> lock(m_commandLock);
      m_zonePlayer.Record(std::move(e));
      LogZoneEvents();
    }
  }
}

// The packet is queued and the cell and map change under one lock, so the server's view moves at
// once, before the client hears of it. m_zoneMap is kept without ".gat", the form compared with
// kSampleMap: "town.gat" becomes "town", while a name that is only ".gat" stays whole.
void TestServer::MoveCharacter(const std::string& map, int x, int y) {
  std::lock_guard<std::mutex> lock(m_commandLock);
  m_commands.push_back(reply::MapMove(map, x, y));
  m_zonePlayer.Place(x, y);
  m_zoneMap =
      map.size() > 4 && map.compare(map.size() - 4, 4, ".gat") == 0 ? map.substr(0, map.size() - 4) : map;
}

// Takes the map name without ".gat", which it adds itself. On leaving the town the residents are
// sent off first; they get the map-loaded request again only when the town is loaded.
void TestServer::Warp(const std::string& map, int x, int y) {
  if (map != kSampleMap && m_residents) m_residents->Leave();
  MoveCharacter(map + ".gat", x, y);
}

void TestServer::AnswerWarps(const ClientPacket& p) {
  if (p.id == 0x0090) {
    // A click on a portal: the server moves the character at once.
    if (const WarpPortal* portal = WarpOfAid(p.U32(2))) Warp(portal->toMap, portal->toX, portal->toY);
    return;
  }
  if (p.id != 0x00a7) return;
  // Undoes the packing of ZoneBase: the bytes 25 86 40 give x = 37 * 4 + 2 = 150 and y = 6 * 16 +
  // 4 = 100.
  const int x = static_cast<int>((p.U8(5) << 2) | (p.U8(6) >> 6));
  const int y = static_cast<int>(((p.U8(6) & 0x3f) << 4) | (p.U8(7) >> 4));
  const WarpPortal* portal = WarpNear(ZoneMap(), x, y);
  if (!portal) return;
  // The character steps onto the portal at the end of its walk (150 ms a cell from where it stands).
  const auto [px, py] = ZonePlayerCell();
  // A diagonal step counts as one cell, so the larger distance decides. From 150,100 to a portal
  // at 153,104 it is 4 cells, and the warp falls due after 4 * 150 + 300 = 900 ms. Only one warp
  // can be pending; a new walk to a portal replaces it.
  const uint32_t cells = static_cast<uint32_t>(std::max(std::abs(px - x), std::abs(py - y)));
  m_pendingWarp = PendingWarp{plat::TimeMs() + cells * 150 + 300, portal->toMap, portal->toX, portal->toY};
}

// Takes m_commandLock, so it must not be called while that is held. The same goes for
// ZonePlayerCell and ZoneEvents.
std::string TestServer::ZoneMap() {
  std::lock_guard<std::mutex> lock(m_commandLock);
  return m_zoneMap;
}

void TestServer::StartVisitor() {
  std::lock_guard<std::mutex> lock(m_commandLock);
  m_visitorAsked = true;
}

// An empty play is the failure sign; packets is then set to 0 and nothing is queued. Otherwise the
// packets are queued in their order, each under its own hold of the lock.
bool TestServer::PlayDeal(const std::vector<std::string>& words, std::string* error, size_t* packets) {
  // The plays are made from the words alone: no dealer's state is read.
  ZoneDealer::Packets played = ZoneDealer().Play(words, error);
  if (packets) *packets = played.size();
  if (played.empty()) return false;
  for (auto& bytes : played) Script(std::move(bytes));
  return true;
}

// The item and its packet go in under one lock, so the client cannot be shown an item the zone
// does not hold yet.
void TestServer::PlaceGroundItem(const ZoneGroundItem& item) {
  std::lock_guard<std::mutex> lock(m_commandLock);
  m_zonePlayer.AddGroundItem(item);
  m_commands.push_back(reply::GroundItemEntry(item));
}

// Both numbers are read under one lock, so they belong to the same cell even while the character
// is being moved.
std::pair<int, int> TestServer::ZonePlayerCell() {
  std::lock_guard<std::mutex> lock(m_commandLock);
  return {m_zonePlayer.X(), m_zonePlayer.Y()};
}

std::vector<ZoneEvent> TestServer::ZoneEvents() {
  std::lock_guard<std::mutex> lock(m_commandLock);
  return m_zonePlayer.Events();
}

// The bytes go out unchanged and in queue order at the next SampleStep. If no client is connected
// at that step, they are dropped.
void TestServer::Script(std::vector<uint8_t> bytes) {
  std::lock_guard<std::mutex> lock(m_commandLock);
  m_commands.push_back(std::move(bytes));
}

// Unlike MoveCharacter it leaves the cell and the map here as they are, since the client goes on
// to another server.
void TestServer::MoveCharacterToServer(const std::string& map, int x, int y, const uint8_t ip[4],
                                       uint16_t port) {
  std::lock_guard<std::mutex> lock(m_commandLock);
  m_commands.push_back(reply::ServerMove(map, x, y, ip, port));
}

// One round of the sample thread: send what is queued, take a new client, let the timed parts
// speak, carry out a due warp, then read and answer at most one request. Packets queued by the
// answer, such as a warp's, therefore go out in the next round.
void TestServer::SampleStep(int timeoutMs) {
  {
    std::lock_guard<std::mutex> lock(m_commandLock);
    // The queue is emptied even with no client open, so a later client does not get commands meant
    // for an earlier moment.
    if (m_client.IsOpen())
      for (const auto& bytes : m_commands) Send(bytes);
    m_commands.clear();
  }
  // With a client open this only polls the listener, and a newcomer takes its place. Without one,
  // the Accept inside waits up to timeoutMs. The first path goes round TestServer::Accept, so it
  // has to clear m_inbox itself.
  if (!m_client.IsOpen() || m_listener.Accept(m_client, 0)) {
    if (!m_client.IsOpen()) {
      if (!Accept(timeoutMs)) return;
    } else {
      m_inbox.clear();
    }
    // A new client: the residents come again when its map is loaded, not into its login; the talk and the
    // visitor of the last one end with it.
    if (m_residents) m_residents->Leave();
    if (m_chat) m_chat->Leave();
    m_visitor.Stop();
  }
  if (m_residents && m_client.IsOpen())
    for (const auto& bytes : m_residents->Tick(plat::TimeMs())) Send(bytes);
  if (m_chat && m_client.IsOpen()) {
    bool greet = false;
    {
      std::lock_guard<std::mutex> lock(m_commandLock);
      // Takes and clears the flag in one step under the lock, so a request raised just afterwards
      // is kept for the next round.
      std::swap(greet, m_greetingAsked);
    }
    if (greet) m_chat->Greet(plat::TimeMs());
    for (const auto& bytes : m_chat->Tick(*m_names, plat::TimeMs())) Send(bytes);
  }
  bool startVisitor = false;
  {
    std::lock_guard<std::mutex> lock(m_commandLock);
    std::swap(startVisitor, m_visitorAsked);
  }
  if (startVisitor) m_visitor.Start(plat::TimeMs());
  if (m_client.IsOpen())
    for (const auto& bytes : m_visitor.Tick(plat::TimeMs())) Send(bytes);
  // The signed difference stays right when the 32-bit clock wraps: due at 0x10 and now at
  // 0xfffffff0 gives -32, not yet due, where a plain comparison would fire at once.
  if (m_pendingWarp && static_cast<int32_t>(plat::TimeMs() - m_pendingWarp->due) >= 0) {
    // Warp reads its arguments out of m_pendingWarp, so the reset has to come after it.
    Warp(m_pendingWarp->map, m_pendingWarp->x, m_pendingWarp->y);
    m_pendingWarp.reset();
  }
  ClientPacket p;
  if (ReadPacket(p, timeoutMs)) {
    AnswerSample(p);
    std::lock_guard<std::mutex> hold(m_receivedLock);
    // Keeps a long run from growing without end. The list starts again from empty, so positions in
    // an earlier copy do not carry over.
    if (m_received.size() > 1000) m_received.clear();
  } else if (m_client.WaitReadable(0) > 0) {
    // Readable without a whole request: the client closed, or its bytes came just after the wait (they are
    // kept, or the next request would be read from its second byte).
    uint8_t probe;
    // FillBuffer's false does not tell a closed connection from a timeout; a read of 0 bytes does.
    // A real byte goes to the end of m_inbox, behind any partial request already there.
    const long n = m_client.Recv(&probe, 1);
    if (n == 0) CloseClient();
    if (n == 1) m_inbox.push_back(probe);
  }
}

// Stops a running thread first, because assigning to a joinable std::thread ends the program.
// m_stop is cleared only after that, or the old loop would run on. Listen has to come before this
// call.
void TestServer::StartSample(uint8_t charCount) {
  Stop();
  SetSampleCharacters(charCount);
  {
    // The character stands on the sample map's entry cell until the zone entry places it.
    std::lock_guard<std::mutex> lock(m_commandLock);
    m_zonePlayer.Place(kSampleStartX, kSampleStartY);
  }
  m_stop = false;
  m_thread = std::thread([this] {
    while (!m_stop) SampleStep(50);
  });
}

// Replaces the whole list, so characters made or deleted earlier are forgotten. A count of 2 gives
// Sample1 with id 150000 in slot 0 and Sample2 with id 150001 in slot 1.
void TestServer::SetSampleCharacters(uint8_t charCount) {
  std::lock_guard<std::mutex> hold(m_store->lock);
  m_store->chars.clear();
  for (uint8_t i = 0; i < charCount; ++i) {
    Character c;
    c.charId = 150000 + i;
    c.slot = i;
    c.name = "Sample" + std::to_string(i + 1);
    c.baseLevel = 10;
    c.hairStyle = static_cast<uint16_t>(1 + i);
    c.hairColor = static_cast<uint16_t>(i);
    c.job = 0;
    m_store->chars.push_back(c);
  }
}

// May be called again or without a start, as only a joinable thread is joined. It returns once the
// current SampleStep has ended, and must not be called from the sample thread, which would wait
// for itself.
void TestServer::Stop() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

// All three listen first, because each server hands the client the port of the next: account to
// character, character to zone. If one cannot listen, no thread is started.
bool Deployment::Start(uint16_t accountPort, uint16_t charPort, uint16_t zonePort, uint8_t charCount,
                       const Faults& faults) {
  if (!account.Listen(accountPort) || !character.Listen(charPort) || !zone.Listen(zonePort)) return false;
  static const uint8_t kLoopback[4] = {127, 0, 0, 1};
  account.SetNextHop(kLoopback, character.Port());
  character.SetNextHop(kLoopback, zone.Port());
  // The faults and the shared store are set before the threads start, since AnswerSample reads
  // m_faults and m_store without a lock. All three get the same faults; one takes effect on
  // whichever server receives its request.
  for (TestServer* s : {&account, &character, &zone}) {
    s->SetFaults(faults);
    s->ShareCharacters(store);
  }
  account.StartSample(charCount);
  character.StartSample(charCount);
  zone.StartSample(charCount);
  return true;
}

void Deployment::Stop() {
  account.Stop();
  character.Stop();
  zone.Stop();
}

}  // namespace testserver
