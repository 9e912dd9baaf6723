// IPv4 address text, name resolution, the local address and the network adapter address.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// Dotted decimal text to a network-order address; false for anything else.
bool ParseIPv4(const char* text, uint32_t& addressNet);
// Network-order address (first octet in the lowest byte) to dotted text.
std::string FormatIPv4(uint32_t addressNet);
// Dotted text as it is, else the first IPv4 address the resolver gives.
bool ResolveIPv4(const char* host, uint32_t& addressNet);
// The first IPv4 address of this host's name, as dotted text; empty when none.
std::string LocalIPv4Text();
// The first non-loopback hardware address; false when there is none.
bool AdapterAddress(uint8_t out[6]);

}  // namespace plat
