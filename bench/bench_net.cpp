// Benchmarks of packet cutting from the receive queue and of sending a small packet.
#include "TestServer.h"
#include "net/Connection.h"
#include "net/PacketLength.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// 70 % fixed-length packets of 2 to 30 bytes, 30 % variable-length packets of
// 4 bytes to 2 KB, ids taken from the protocol's own table.
std::vector<uint8_t> MakeStream(size_t packets) {
  // The table has to be filled first, because the id lists below are picked from it.
  InitPacketLengthTable();
  std::vector<uint16_t> fixedIds, varIds;
  for (uint32_t id = 0x60; id < 0x800; ++id) {
    int len = g_packetLengths.CutLength(static_cast<uint16_t>(id));
    if (len == PacketLengthTable::kVariableLength) {
      // Ids are sorted by how they are cut: variable ones here, fixed ones of 2 to 30 bytes below,
      // and the rest are left out.
      varIds.push_back(static_cast<uint16_t>(id));
    } else if (len >= 2 && len <= 30 && g_packetLengths.Get(static_cast<uint16_t>(id)) > 0) {
      fixedIds.push_back(static_cast<uint16_t>(id));
    }
  }
  // The fixed seed yields the same packets on each run, so timings can be compared. Each draw lies
  // between 0 and 32767.
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 214013u + 2531011u;
    return (seed >> 16) & 0x7fff;
  };
  std::vector<uint8_t> s;
  for (size_t i = 0; i < packets; ++i) {
    bool variable = next() % 10 < 3;
    uint16_t id = variable ? varIds[next() % varIds.size()] : fixedIds[next() % fixedIds.size()];
    // A variable length is 4 to 2048 bytes and counts its own four header bytes, since 4 + 2044 is
    // the largest draw.
    size_t len = variable ? 4 + next() % 2045 : static_cast<size_t>(g_packetLengths.CutLength(id));
    size_t at = s.size();
    s.resize(at + len, 0x5A);
    // Id and length are written low byte first: a length of 2048 (0x0800) becomes 00 08. The rest
    // of the packet keeps the 0x5A filler.
    s[at] = static_cast<uint8_t>(id);
    s[at + 1] = static_cast<uint8_t>(id >> 8);
    if (variable) {
      s[at + 2] = static_cast<uint8_t>(len);
      s[at + 3] = static_cast<uint8_t>(len >> 8);
    }
  }
  return s;
}

void BM_CutPackets(benchmark::State& state) {
  const size_t kPackets = 4000;
  std::vector<uint8_t> stream = MakeStream(kPackets);
  CConnection conn;
  // Larger than the longest generated packet, 2048 bytes.
  uint8_t buffer[5000];
  size_t len = 0;
  int64_t cut = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The queue is refilled with timing paused, and the loop below then cuts until GetPacket
    // returns false, so only the cutting is timed.
    conn.InjectReceived(stream.data(), stream.size());
    state.ResumeTiming();
    while (conn.GetPacket(buffer, sizeof buffer, &len)) ++cut;
    benchmark::DoNotOptimize(buffer);
  }
  state.SetItemsProcessed(cut);
}
BENCHMARK(BM_CutPackets);

void BM_SendSmallPacket(benchmark::State& state) {
  testserver::TestServer server;
  if (!server.Listen(0)) {
    state.SkipWithError("cannot listen");
    return;
  }
  CConnection conn;
  conn.Connect("127.0.0.1", server.Port());
  server.Accept(2000);
  std::atomic<bool> stop{false};
  // A second thread keeps reading the peer's end while the loop sends, so that unread data does
  // not pile up in the socket buffers and stall the sender.
  std::thread drain([&] {
    while (!stop) server.ReadBytes(1 << 20, 10);
  });
  const uint8_t packet[6] = {0x87, 0x01, 1, 2, 3, 4};
  for (auto _ : state) conn.Send(6, packet);
  // Must be set before the join, since the thread leaves its loop only on this flag.
  stop = true;
  drain.join();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendSmallPacket);

void BM_SendSmallPacketHeld(benchmark::State& state) {
  testserver::TestServer server;
  server.Listen(0);
  CConnection conn;
  conn.Connect("127.0.0.1", server.Port());
  server.Accept(2000);
  // Set after connecting and before the first timed send. Nothing reads on the server side here,
  // unlike in the benchmark above.
  conn.SetHold(true);
  const uint8_t packet[6] = {0x87, 0x01, 1, 2, 3, 4};
  int n = 0;
  for (auto _ : state) {
    conn.Send(6, packet);
    // Every 4096 sends, 24,576 bytes in all, the queues are emptied outside the timing, which
    // bounds what a long run can gather.
    if (++n == 4096) {
      state.PauseTiming();
      conn.ClearQueues();
      n = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendSmallPacketHeld);

}  // namespace

BENCHMARK_MAIN();
