// Fields of the game mode's zone requests: numbers in order, typed texts cut without splitting a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

class PacketWriter;

// Colour of refusal chat lines (0x00BBGGRR).
constexpr uint32_t kRefusalColour = 0x0000FF;
// A name field; names of its size or more do not fit.
constexpr size_t kNameField = 24;
// The longest list request the zone server takes.
constexpr size_t kMaxListRequest = 2048;

// A mode message's value that carries a text; an empty text for null.
inline const char* TextArg(intptr_t value) {
  const char* text = reinterpret_cast<const char*>(value);
  return text ? text : "";
}

// One number of a request: its width in bytes (1, 2 or 4) and its value.
struct RequestField {
  size_t width;
  uint32_t value;
};
// Sends a fixed-length request whose fields follow the id in order; bytes after them stay zero.
void SendFields(uint16_t id, std::initializer_list<RequestField> fields);
// The same, with a name of at most maxBytes (never half a character) right after the fields.
void SendNameRequest(uint16_t id, std::initializer_list<RequestField> fields, const char* name,
                     size_t maxBytes);
// A name in a 24-byte field right after the id (at most 23 bytes and the NUL).
inline void SendNameRequest(uint16_t id, const char* name) { SendNameRequest(id, {}, name, kNameField - 1); }

// Writes the text at offset, at most maxBytes of it and never half a character of the service's code page;
// returns the bytes written (0 for a null text).
size_t PutRequestText(PacketWriter& packet, size_t offset, size_t maxBytes, const char* text);
