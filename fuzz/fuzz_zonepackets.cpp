// Fuzz target: a byte stream from a hostile zone server, cut and dispatched by the game mode's packet loop.
#include "TestServer.h"
#include "ZoneGround.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "net/PacketLength.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "world/World.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<uint8_t> Seed() {
  namespace reply = testserver::reply;
  std::vector<uint8_t> s;
  auto add = [&s](const std::vector<uint8_t>& p) { s.insert(s.end(), p.begin(), p.end()); };
  const uint8_t ip[4] = {127, 0, 0, 1};
  add(reply::ZoneAccepted(9, 100, 200, 3));
  add(reply::ZoneAccepted2(9, 100, 200, 3, 1));
  add(reply::ServerTick(1000));
  add(reply::ServerTick(2000));
  add(reply::MapKind(0x0199, 3));
  add(reply::MapKind(0x01d6, 19));
  add(reply::MapMove("prontera.gat", 5, 6));
  add(reply::MapMove("izlude.gat", 7, 8));
  add(reply::Code8(0x00b3, 1));
  add(testserver::Wire().U16(0x02de).U16(3).U16(12).Bytes());
  add(reply::ServerMove("geffen.gat", 1, 2, ip, 1));
  add(reply::HomunChange(0, 120004, 0));
  add(reply::HomunInfo("Bup", 120, 150, 1, 600));
  // Names.
  add(reply::ActorName(2000077, "Alice"));
  add(reply::ActorNameFull(2000077, {"Alice", "Crew", "Guild", "Chief"}));
  add(reply::CharName(150001, "Bob"));
  add(reply::MarkedId(2000077, 1));
  for (const auto& step : testserver::GroundScene(40, 40))
    for (const auto& packet : step) add(packet);
  add(reply::ActorChat(5, "hello"));
  add(reply::OwnChat("me : hi"));
  add(reply::ChatroomEntry(5, 9, 20, 1, 1, "room"));
  add(reply::ChatroomDestroy(9));
  add(reply::VendingSignShow(5, "shop"));
  add(reply::VendingSignHide(5));
  add(reply::ProgressBar(3));
  add(reply::ProgressCancel());
  return s;
}

// Cuts the stream as the connection would and points every server move at
// a closed loopback port, so that fuzzing never reaches the network; what
// cannot be cut goes on unchanged.
std::vector<uint8_t> KeepMovesLocal(const uint8_t* data, size_t size) {
  CConnection cutter;
  cutter.InjectReceived(data, size);
  std::vector<uint8_t> out;
  std::vector<uint8_t> packet(CGameMode::kPacketBuffer);
  size_t length = 0;
  while (cutter.GetPacket(packet.data(), packet.size(), &length)) {
    if (length >= 28 && GetPacketId(packet.data()) == 0x0092) {
      const uint8_t local[6] = {127, 0, 0, 1, 1, 0};
      std::memcpy(&packet[22], local, sizeof local);
    }
    out.insert(out.end(), packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(length));
  }
  const size_t rest = cutter.ReceiveQueueSize();
  if (rest > 0) {
    std::vector<uint8_t> tail(rest);
    cutter.ReadRaw(tail.data(), static_cast<int>(rest), true);
    out.insert(out.end(), tail.begin(), tail.end());
  }
  return out;
}

void Run(const std::vector<uint8_t>& bytes) {
  CConnection* conn = CConnection::GetInstance();
  conn->Disconnect();
  conn->ClearQueues();
  std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", "prontera");
  CGameMode mode;
  // A world without a map: every cell counts as on it, so the object handlers run to the end.
  mode.SetWorld(std::make_unique<CWorld>());
  conn->InjectReceived(bytes.data(), bytes.size());
  mode.ProcessPackets();
  mode.SetWorld(nullptr);
  g_windowMgr.Reset();  // the balloons the packets made
  conn->Disconnect();
  conn->ClearQueues();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<uint8_t> seed = Seed();
  Run(KeepMovesLocal(data, size));
  std::vector<uint8_t> mixed = seed;
  for (size_t i = 0; i < size; ++i) {
    if (i < mixed.size())
      mixed[i] ^= data[i];
    else
      mixed.push_back(data[i]);
  }
  Run(KeepMovesLocal(mixed.data(), mixed.size()));
  return 0;
}
