// The zone server's reading of the game mode's requests: each request's layout, field by field.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace testserver {

struct ClientPacket;

// Length of a zone request: its fixed length, -1 for one that carries its
// length in bytes 2-3, 0 for an id without a layout here.
int ZoneRequestLength(uint16_t id);

// The request's fields by name: numbers in decimal, texts as sent (up to
// their NUL), "cell" of 0x00a7 as "x,y,dir". Filler fields are checked (hex
// digits and a closing NUL) and reported as "filler" = "ok" or "bad";
// bytes the layout gives as zero as "zero" = "ok" or "bad". A packet whose
// length disagrees with its layout yields {"error": why}.
std::map<std::string, std::string> DecodeZoneRequest(const ClientPacket& packet);

}  // namespace testserver
