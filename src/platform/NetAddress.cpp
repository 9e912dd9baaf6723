// IPv4 address helpers on the POSIX resolver and getifaddrs.
#include "platform/NetAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace plat {

// Converts between dotted text and 32-bit IPv4 addresses in network byte order, and asks the
// system for names and adapters. The local lookup passes the host name to the resolving function,
// which tries it as a literal address before querying the resolver, then formats the result.
// Outputs are written only on success.
bool ParseIPv4(const char* text, uint32_t& addressNet) {
  if (!text) return false;
  in_addr a;
  if (::inet_pton(AF_INET, text, &a) != 1) return false;
  addressNet = a.s_addr;
  return true;
}

std::string FormatIPv4(uint32_t addressNet) {
  char buf[INET_ADDRSTRLEN] = {};
  in_addr a;
  a.s_addr = addressNet;
  ::inet_ntop(AF_INET, &a, buf, sizeof buf);
  return buf;
}

bool ResolveIPv4(const char* host, uint32_t& addressNet) {
  if (!host || !*host) return false;
  if (ParseIPv4(host, addressNet)) return true;
  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  // Naming one socket type keeps the resolver from listing each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (::getaddrinfo(host, nullptr, &hints, &res) != 0 || !res) return false;
  bool ok = false;
  for (addrinfo* p = res; p; p = p->ai_next) {
    if (p->ai_family == AF_INET && p->ai_addrlen >= sizeof(sockaddr_in)) {
      addressNet = reinterpret_cast<const sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
      ok = true;
      break;
    }
  }
  ::freeaddrinfo(res);
  return ok;
}

std::string LocalIPv4Text() {
  char name[100] = {};
  // The last byte is withheld, so even a cut-off name ends in the initializer's zero.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  uint32_t a = 0;
  if (!ResolveIPv4(name, a)) return {};
  return FormatIPv4(a);
}

bool AdapterAddress(uint8_t out[6]) {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* p = list; p && !found; p = p->ifa_next) {
    if (!p->ifa_addr || p->ifa_addr->sa_family != AF_PACKET) continue;
    if (p->ifa_flags & IFF_LOOPBACK) continue;
    const auto* ll = reinterpret_cast<const sockaddr_ll*>(p->ifa_addr);
    // Exactly six bytes are copied to out, so other address lengths are passed over.
    if (ll->sll_halen != 6) continue;
    static const uint8_t kZero[6] = {};
    if (std::memcmp(ll->sll_addr, kZero, 6) == 0) continue;
    std::memcpy(out, ll->sll_addr, 6);
    found = true;
  }
  ::freeifaddrs(list);
  return found;
}

}  // namespace plat
