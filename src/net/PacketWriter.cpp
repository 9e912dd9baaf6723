// Little-endian writer that fills a fixed-size outgoing packet in place.
#include "net/PacketWriter.h"

#include "net/SecureZero.h"

void PacketWriter::Wipe() { SecureZero(m_bytes.data(), m_bytes.size()); }
