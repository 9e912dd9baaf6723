// The client's one TCP connection: byte queues, packet cutting, held packets and deferred sending.
#include "net/Connection.h"

#include "app/ErrorMsg.h"
#include "net/PacketLength.h"
#include "platform/Clock.h"
#include "platform/LittleEndian.h"
#include "platform/NetAddress.h"

#include <cstring>
#include <memory>

int g_expectRawAccountId = 0;

namespace {
std::unique_ptr<CConnection> g_connection;
}  // namespace

CConnection::CConnection() {
  // Login requests carry the password or its protected forms.
  m_sendQueue.SetWipe(true);
  m_heldQueue.SetWipe(true);
  InitPacketLengthTable();
}

CConnection::~CConnection() = default;

CConnection* CConnection::GetInstance() {
  if (!g_connection) g_connection = std::make_unique<CConnection>();
  return g_connection.get();
}

bool CConnection::Connect(const ServerAddr& addr) {
  char text[sizeof addr.ip + 1] = {};
  std::memcpy(text, addr.ip, sizeof addr.ip);
  return Connect(text, static_cast<uint16_t>(addr.port));
}

bool CConnection::Connect(const char* host, uint16_t port) {
  // Packets held for the old server go out (to nowhere if it is closed) and
  // every queue starts empty.
  m_hold = false;
  if (!m_heldQueue.Empty()) {
    m_sendQueue.Append(m_heldQueue.Front(), m_heldQueue.Size());
    m_heldQueue.Skip(m_heldQueue.Size());
    Flush();
  }
  m_recvQueue.Reset();
  m_sendQueue.Reset();
  m_heldQueue.Reset();
  m_socket.Close();
  m_lossUnreported = false;
  // A delay set for the old server does not hold back the new one.
  m_sendAfter = 0;

  uint32_t address = 0;
  if (!plat::ResolveIPv4(host, address)) {
    DebugTrace("connect error %d", plat::kSockOtherError);
    return false;
  }
  return ConnectTo(address, port);
}

bool CConnection::ConnectTo(uint32_t addressNet, uint16_t port) {
  if (!m_socket.Open()) return false;
  if (!m_socket.SetNonBlocking()) {
    ErrorMsg("Failed to setup select mode");
    m_socket.Close();
    return false;
  }
  if (m_socket.Connect(addressNet, port)) return true;
  DebugTrace("connect error %d", m_socket.LastError());
  m_socket.Close();
  m_sendQueue.Reset();
  m_heldQueue.Reset();
  return false;
}

void CConnection::Disconnect() {
  m_lossUnreported = false;
  if (!m_socket.IsOpen()) return;
  m_socket.Close();
  m_sendQueue.Reset();
  m_heldQueue.Reset();
}

bool CConnection::Send(int length, const void* packet) {
  if (!m_socket.IsOpen() || length <= 0 || !packet) return true;
  const size_t count = static_cast<size_t>(length);
  // The queues would grow without end for a server that reads nothing: when what the socket takes now
  // leaves no room, the connection is dropped as after a failed write, and the mode tells the player.
  if (!RoomFor(count)) {
    Flush();  // what the socket takes now makes room
    if (m_socket.IsOpen() && !RoomFor(count)) {
      DebugTrace("%zu bytes unsent: the server reads nothing, connection dropped",
                 m_sendQueue.Size() + m_heldQueue.Size());
      CloseAfterError();
    }
    if (!m_socket.IsOpen()) return true;
  }
  if (m_hold) {
    m_heldQueue.Append(packet, count);
    return true;
  }
  m_sendQueue.Append(packet, count);
  Flush();
  return true;
}

void CConnection::SetHold(bool hold) {
  m_hold = hold;
  if (!hold && !m_heldQueue.Empty()) {
    m_sendQueue.Append(m_heldQueue.Front(), m_heldQueue.Size());
    m_heldQueue.Skip(m_heldQueue.Size());
    Flush();
  }
}

// Deferred while the send-after time has not passed. The times are compared
// by wrapping difference, and a passed time is cleared, so the millisecond
// counter's wrap can never stall sending.
bool CConnection::SendingDeferred() {
  if (m_sendAfter == 0) return false;
  uint32_t now = plat::TimeMs();
  if (static_cast<int32_t>(m_sendAfter - now) >= 0) return true;
  m_sendAfter = 0;
  return false;
}

void CConnection::CloseAfterError() {
  m_socket.Close();
  m_lossUnreported = true;
  m_sendQueue.Reset();
  m_heldQueue.Reset();
}

bool CConnection::Flush() {
  // A non-blocking send that would block stands for the zero-wait
  // writability check: same outcome, one system call less.
  while (!SendingDeferred() && !m_sendQueue.Empty() && m_socket.IsOpen()) {
    long n = m_socket.Send(m_sendQueue.Front(), m_sendQueue.Size());
    if (n > 0) {
      m_sendQueue.Skip(static_cast<size_t>(n));
      continue;
    }
    if (n == 0) return true;
    int err = m_socket.LastError();
    if (err == plat::kSockWouldBlock || err == plat::kSockNotConnected) return true;
    CloseAfterError();
    return false;
  }
  return true;
}

bool CConnection::Receive() {
  if (!m_socket.IsOpen()) return true;
  uint8_t buffer[kReceiveChunk];
  long n = m_socket.Recv(buffer, sizeof buffer);
  if (n > 0) {
    m_recvQueue.Append(buffer, static_cast<size_t>(n));
    return true;
  }
  if (n < 0) {
    int err = m_socket.LastError();
    if (err == plat::kSockWouldBlock || err == plat::kSockNotConnected) return true;
  }
  // The peer closed or the read failed: what already arrived stays queued.
  CloseAfterError();
  return false;
}

// A send that was the first to meet a reset connection closed the socket without
// anyone to tell: the loss waits here, or the player would stay on a dead map.
bool CConnection::Poll() {
  if (!m_socket.IsOpen()) {
    const bool lost = m_lossUnreported;
    m_lossUnreported = false;
    return !lost;
  }
  const bool ok = Receive() && Flush();
  if (!ok) m_lossUnreported = false;
  return ok;
}

// Its callers do not look at the outcome: a loss it meets is kept for the next Poll to report.
void CConnection::PollAndMark() {
  if (m_socket.IsOpen() && Receive()) Flush();
}

bool CConnection::GetPacket(uint8_t* buffer, size_t bufferSize, size_t* length) {
  for (;;) {
    size_t queued = m_recvQueue.Size();
    if (queued < 2) return false;
    const uint8_t* front = m_recvQueue.Front();
    uint16_t id = GetPacketId(front);
    int len = g_packetLengths.CutLength(id);
    if (len == PacketLengthTable::kVariableLength) {
      if (queued < 4) return false;
      len = plat::ReadLe16(front + 2);
      if (len < 4) {
        DebugTrace("%s: length field %d below 4, received bytes dropped", PacketLabel(id).c_str(), len);
        m_recvQueue.Skip(queued);
        return false;
      }
    }
    size_t need = static_cast<size_t>(len);
    if (queued < need) return false;
    if (need > bufferSize || !buffer) {
      DebugTrace("%s: %zu bytes do not fit the %zu-byte buffer, skipped", PacketLabel(id).c_str(), need,
                 bufferSize);
      m_recvQueue.Skip(need);
      continue;
    }
    m_recvQueue.Read(buffer, need);
    if (length) *length = need;
    return true;
  }
}

int CConnection::ReadRaw(void* buffer, int count, bool allOrNothing) {
  if (count <= 0 || !buffer) return 0;
  size_t want = static_cast<size_t>(count);
  if (allOrNothing) return m_recvQueue.Read(buffer, want) ? count : 0;
  size_t n = m_recvQueue.Size() < want ? m_recvQueue.Size() : want;
  m_recvQueue.Read(buffer, n);
  return static_cast<int>(n);
}

void CConnection::ClearQueues() {
  m_recvQueue.Reset();
  m_sendQueue.Reset();
  m_heldQueue.Reset();
}

bool StartNetwork() {
  // POSIX sockets need no library start-up; MSG_NOSIGNAL keeps a closed
  // peer from raising SIGPIPE.
  CConnection::GetInstance();
  return true;
}

void StopNetwork() {}
