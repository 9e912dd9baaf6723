// Little-endian writer that fills a fixed-size outgoing packet in place.
#include "net/PacketWriter.h"

#include "net/SecureZero.h"
#include "platform/CharStep.h"

void PacketWriter::Wipe() { SecureZero(m_bytes.data(), m_bytes.size()); }

std::string_view CutToCharBoundary(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  return text.substr(0, plat::CutAtCharBoundary(0, text.data(), text.size(), maxBytes));
}
