// The client settings a zone server's bytes meet, taken from the first bytes of a zone target's input, so
// that every branch a handler takes by them is reached: byte 0 gives the service type (modulo the number of
// services), byte 1 the server type (bits 0-1: primary, test edition, local, pk), the language flag (bit 2)
// and the effects switched off (bit 3). The seeds start with the sample client's settings.
#pragma once

#include "app/ClientInfo.h"
#include "session/Session.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fuzzsettings {

constexpr size_t kBytes = 2;
constexpr int kServiceTypes = 20;
constexpr int kServerTypes[] = {0, 1, 2, 5};
// The sample client's: the American service, the primary server type, effects on.
constexpr uint8_t kSample[kBytes] = {1, 0};

// Sets the settings the input's first bytes give (the sample's for an input shorter than them) and returns
// the number of bytes they took.
inline size_t Apply(const uint8_t* data, size_t size) {
  const uint8_t* bytes = size >= kBytes ? data : kSample;
  g_serviceType = bytes[0] % kServiceTypes;
  g_serverType = kServerTypes[bytes[1] & 3];
  g_languageFlag = (bytes[1] >> 2) & 1;
  g_session.m_isEffectOn = (bytes[1] & 8) ? 0 : 1;
  return size >= kBytes ? kBytes : size;
}

// The seeds with the sample's settings in front.
template <class MakeSeeds>
std::vector<std::pair<std::string, std::string>> WithSampleSettings(MakeSeeds makeSeeds) {
  std::vector<std::pair<std::string, std::string>> seeds = makeSeeds();
  for (auto& [name, bytes] : seeds) bytes.insert(0, reinterpret_cast<const char*>(kSample), kBytes);
  return seeds;
}

// A seed under every service type (the sample's other settings), for packets each service tells in its
// own way: named after the seed and the service.
inline void AddForEveryService(std::vector<std::pair<std::string, std::string>>& seeds,
                               const std::string& name, const std::vector<uint8_t>& packets) {
  for (int service = 0; service < kServiceTypes; ++service) {
    std::string bytes{static_cast<char>(service), static_cast<char>(kSample[1])};
    bytes.append(packets.begin(), packets.end());
    seeds.emplace_back(name + "-service" + std::to_string(service), std::move(bytes));
  }
}

}  // namespace fuzzsettings
