// Texts the player types, cut to the fields of zone requests without splitting a character.
#pragma once

#include <cstddef>
#include <cstdint>

class PacketWriter;

// Colour of refusal chat lines (0x00BBGGRR).
constexpr uint32_t kRefusalColour = 0x0000FF;

// Writes the text at offset, at most maxBytes of it and never half a character of the service's code page;
// returns the bytes written (0 for a null text).
size_t PutRequestText(PacketWriter& packet, size_t offset, size_t maxBytes, const char* text);
