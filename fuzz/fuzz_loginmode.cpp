// Fuzz target: the login mode's own frame loop against a hostile character server on loopback, from the
// character-server login on: the replies change the mode's states, and a zone server they name makes the
// mode connect again (every address points back at the target's own server, which answers each new
// connection with the input's packets from their start, as a server that answers every connection the same
// way, up to a dozen connections). The player asks for nothing; every box the mode shows, the game's modal
// boxes too, counts as a box of the input. The input's first byte gives the service type.
#include "FuzzAllocatorOptions.h"
#include "FuzzBoxes.h"
#include "FuzzDataFolder.h"
#include "FuzzGameBox.h"
#include "FuzzSampleData.h"
#include "FuzzSeed.h"
#include "TestServer.h"
#include "app/ClientInfo.h"
#include "app/Globals.h"
#include "app/ModeMgr.h"
#include "app/Sound.h"
#include "net/Connection.h"
#include "net/LoginMode.h"
#include "net/PacketLength.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Keys.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace reply = testserver::reply;

constexpr int kServiceTypes = 20;
// Frames after the last packet: the waits and time-outs of the state the replies left come due.
constexpr int kFramesAfter = 40;
// Frames at most for one input: each sends a packet or waits for a connection.
constexpr int kMaxFrames = 4000;
// Connections the server answers with the input's packets; the ones after get nothing.
constexpr int kMaxConnections = 12;

FuzzDataFolder g_folder;

// A clock whose sleeps pass at once.
class FrameClock final : public plat::Clock {
 public:
  uint32_t NowMs() override { return m_clock.NowMs(); }
  void SleepMs(uint32_t ms) override { m_clock.Advance(std::max(ms, 1u)); }
  std::time_t NowSeconds() override { return m_clock.NowSeconds(); }
  void Set(uint32_t ms) { m_clock.Set(ms); }

 private:
  plat::ScriptedClock m_clock{100000};
};

// The input's packets as the server sends them, one a frame: cut by the client's length table (a variable
// one by the length it gives, within what is left), the zone addresses pointed at the target's server.
std::vector<std::vector<uint8_t>> CutPackets(const uint8_t* data, size_t size, uint16_t port) {
  std::vector<std::vector<uint8_t>> packets;
  size_t at = 0;
  while (at + 2 <= size) {
    const uint16_t id = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
    const int table = g_packetLengths.CutLength(id);
    size_t length = size - at;
    if (table == PacketLengthTable::kVariableLength && at + 4 <= size)
      length = std::clamp<size_t>(static_cast<size_t>(data[at + 2] | data[at + 3] << 8), 4, size - at);
    else if (table > 2)
      length = std::min(static_cast<size_t>(table), size - at);
    packets.emplace_back(data + at, data + at + length);
    std::vector<uint8_t>& p = packets.back();
    if (id == 0x0071 && p.size() >= 28) {
      const uint8_t local[6] = {127, 0, 0, 1, static_cast<uint8_t>(port), static_cast<uint8_t>(port >> 8)};
      std::memcpy(&p[22], local, sizeof local);
    }
    at += length;
  }
  if (at < size) packets.emplace_back(data + at, data + size);
  return packets;
}

// The events of the login mode's frames: each frame's pump runs the server's step first.
class ServerSteps final : public plat::EventSource {
 public:
  bool Poll(plat::Message&) override {
    if (!m_stepped) Step();
    m_stepped = !m_stepped;  // the pump polls until none is left: one step a frame
    return false;
  }
  void Start(const CLoginMode* mode, std::vector<std::vector<uint8_t>> packets) {
    m_mode = mode;
    m_packets = std::move(packets);
    m_next = 0;
    m_frames = 0;
    m_after = 0;
    m_connections = 0;
    m_stepped = false;
  }
  testserver::TestServer server;

 private:
  // A new connection of the client takes the place of the last and gets the packets from their start (past
  // the account id, which only the first one expects); the next packet goes to the one open. The input ends
  // some frames after its last packet, or when the mode leaves.
  void Step() {
    // The frame a state connects in waits for the connection to reach the server: on loopback it does within
    // moments, but not always before the first look, and an input must take the same frames each time.
    const int state = m_mode->GetSubMode();
    const bool connecting = m_mode->GetSubModeCount() == 0 &&
                            (state == kLoginCharServer || state == kLoginZoneServer) &&
                            CConnection::GetInstance()->IsOpen();
    if (server.Accept(connecting ? 1000 : 0) && ++m_connections > 1) {
      m_next = m_connections <= kMaxConnections ? std::min<size_t>(1, m_packets.size()) : m_packets.size();
      m_after = 0;
    }
    if (server.HasClient() && m_next < m_packets.size()) SendAndWait(m_packets[m_next++]);
    if (m_next >= m_packets.size()) ++m_after;
    if (++m_frames >= kMaxFrames || m_after > kFramesAfter || g_modeMgr.GetNextModeType() != 0) g_quit = 1;
  }

  // The packet reaches the client's queue before the frame goes on, as the same input's packet does each
  // time (loopback delivers at once mostly, but not always before the client looks).
  void SendAndWait(const std::vector<uint8_t>& packet) {
    CConnection* conn = CConnection::GetInstance();
    const size_t want = conn->ReceiveQueueSize() + packet.size();
    if (!server.Send(packet)) return;
    for (int tries = 0; tries < 2000 && conn->IsOpen() && conn->ReceiveQueueSize() < want; ++tries) {
      if (!conn->Poll()) return;
      if (conn->ReceiveQueueSize() < want) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }

  const CLoginMode* m_mode = nullptr;
  std::vector<std::vector<uint8_t>> m_packets;
  size_t m_next = 0;
  int m_frames = 0, m_after = 0, m_connections = 0;
  bool m_stepped = false;
};

struct Stage {
  FrameClock clock;
  ServerSteps steps;

  Stage() {
    FuzzDataFolder::Inside inside(g_folder);
    UseQuietBoxesForSetUp();
    WriteSampleData();
    StartSampleClient();
    InitPacketLengthTable();
    g_windowMgr.m_modalFrame = AnswerGameBoxByEnter;
    // The music and the sound device work on threads of their own, whose allocations would fall into the
    // inputs at random: the login plays no sound here.
    g_session.m_bgmIsPaused = 1;
    ShutdownSound();
    if (!steps.server.Listen()) std::abort();
    Play(nullptr, 0);  // the boxes of the set-up (the mode's pictures) are learnt
  }

  // One input: the mode logs in at the character server (the target's), which sends the input's packets.
  void Play(const uint8_t* data, size_t size) {
    g_serviceType = size > 0 ? data[0] % kServiceTypes : 1;
    if (size > 0) ++data, --size;
    plat::SetClock(&clock);
    plat::SetEventSource(&steps);
    clock.Set(100000);
    g_quit = 0;
    g_modeMgr.Reset();
    // The character server's answer starts with the account id, four bytes of no packet.
    std::vector<std::vector<uint8_t>> packets = CutPackets(data, size, steps.server.Port());
    packets.insert(packets.begin(), std::vector<uint8_t>{1, 0, 0, 0});
    g_charServerAddr = ServerAddr{};
    std::snprintf(g_charServerAddr.ip, sizeof g_charServerAddr.ip, "127.0.0.1");
    g_charServerAddr.port = steps.server.Port();
    g_loginStartState = kLoginCharServer;
    {
      CLoginMode mode;
      steps.Start(&mode, std::move(packets));
      mode.OnInit("login.rsw");
      mode.Run();
      mode.OnExit();
    }
    // The mode's closing fade fades the music on a thread of its own: it ends within the input, or its
    // allocations would fall into a later one.
    for (int waited = 0; waited < 5000 && GetFadeCount() > 0; ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    CConnection* conn = CConnection::GetInstance();
    conn->Disconnect();
    conn->ClearQueues();
    steps.server.CloseClient();
    g_windowMgr.Reset();
    g_modeMgr.Reset();
    g_quit = 0;
    g_loginStartState = kLoginWindow;
    plat::SetEventSource(nullptr);
    plat::SetClock(nullptr);
  }
};

Stage* g_stage = nullptr;  // never torn down: the globals it leans on outlive every input

// A character server that answers with a notice and a zone server, then (as that zone server, on the new
// connection) with the same again; a list of characters; a refusal.
std::vector<std::pair<std::string, std::string>> Seeds() {
  const uint8_t ip[4] = {127, 0, 0, 1};
  auto seed = [](std::initializer_list<std::vector<uint8_t>> packets) {
    std::string s(1, '\1');  // the American service
    for (const auto& p : packets) s.append(p.begin(), p.end());
    return s;
  };
  testserver::Character c;
  return {{"seed-zone-loop",
           seed({reply::TimeLeft(100, 0), reply::ZoneServer(150001, "sample_town.gat", ip, 1),
                 reply::TimeLeft(101, 0), reply::ZoneServer(150001, "sample_town.gat", ip, 1)})},
          {"seed-chars", seed({reply::CharList(0x006b, {c, c}, 7, 200, 60, 120), reply::TextBox("hello")})},
          {"seed-refused", seed({reply::Code8(0x006c, 0)})},
          {"seed-entered", seed({reply::ZoneServer(150001, "sample_town.gat", ip, 1),
                                 reply::ZoneAccepted2(9, 100, 200, 3, 1)})}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  WriteCorpusSeeds(*argc, *argv, Seeds);
  g_folder.Init(argc, argv);
  g_stage = new Stage;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  FuzzDataFolder::Inside inside(g_folder);
  g_stage->Play(data, size);
  return 0;
}
