// Texts the player types, cut to the fields of zone requests without splitting a character.
#pragma once

#include <cstddef>
#include <cstdint>

class PacketWriter;

// Colour of refusal chat lines (0x00BBGGRR).
constexpr uint32_t kRefusalColour = 0x0000FF;

// The longest prefix of the text, at most maxBytes long, that ends on a character boundary of the
// service's code page.
size_t CutTypedText(const char* text, size_t length, size_t maxBytes);
// Writes the text at offset, cut as above; returns the bytes written (0 for a null text).
size_t PutRequestText(PacketWriter& packet, size_t offset, size_t maxBytes, const char* text);
