// The client's one TCP connection: byte queues, packet cutting, held packets and deferred sending.
#pragma once

#include "net/ByteQueue.h"
#include "platform/Socket.h"

#include <cstddef>
#include <cstdint>

// Address of a server to connect to.
struct ServerAddr {
  char ip[16] = {};   // dotted IPv4 text, zero-terminated
  uint32_t port = 0;  // host order
};

// Socket base: the handle, the hold flag, the send-after time and
// the three queues.
class CTcpSocket {
 public:
  CTcpSocket() = default;
  virtual ~CTcpSocket() = default;
  CTcpSocket(const CTcpSocket&) = delete;
  CTcpSocket& operator=(const CTcpSocket&) = delete;

 protected:
  plat::TcpSocket m_socket;
  bool m_hold = false;
  uint32_t m_sendAfter = 0;  // ms; 0 = sending is not deferred
  CByteQueue m_sendQueue;
  CByteQueue m_recvQueue;
  CByteQueue m_heldQueue;
};

class CConnection : public CTcpSocket {
 public:
  // Most bytes one Receive reads.
  static constexpr size_t kReceiveChunk = 2048;
  // Most bytes the send and held queues keep together. A stay keeps a few requests there at most (the
  // socket takes the rest at once); only a server that stops reading makes them grow, and past this the
  // connection counts as lost.
  static constexpr size_t kUnsentLimit = 1 << 20;

  CConnection();
  ~CConnection() override;

  // The process's connection, built on first use.
  static CConnection* GetInstance();

  // Opens a non-blocking socket to the server; true when connected or under
  // way. The text may be dotted IPv4 or a host name.
  bool Connect(const ServerAddr& addr);
  bool Connect(const char* host, uint16_t port);
  // Closes the socket and drops unsent and held bytes; received bytes stay.
  void Disconnect();
  // Queues a packet and writes what the socket takes. Always true; a closed
  // socket drops the packet. A write error, or a packet that would take the
  // unsent bytes past kUnsentLimit, closes the socket and is kept for the
  // next Poll to report.
  bool Send(int length, const void* packet);
  bool Send(const void* packet, int length) { return Send(length, packet); }
  void SetHold(bool hold);
  // Writes queued bytes; false when a write error closed the socket.
  bool Flush();
  // Reads at most kReceiveChunk bytes; false when the peer closed or an error
  // closed the socket.
  bool Receive();
  // False once for each loss of the connection: one this call met, or one a
  // send met since the last poll.
  bool Poll();
  // The same step without an outcome; a loss it meets waits for the next Poll.
  void PollAndMark();
  // Cuts the next whole packet into the buffer; length gets its size. False
  // when no whole packet is queued. A packet larger than the buffer is
  // skipped whole (the framing stays intact); a variable-length packet whose
  // length field is below 4 loses the framing, so every received byte is
  // dropped.
  bool GetPacket(uint8_t* buffer, size_t bufferSize, size_t* length = nullptr);
  // allOrNothing: exactly count bytes or none (returns count or 0); else as
  // many as are queued up to count.
  int ReadRaw(void* buffer, int count, bool allOrNothing);
  void ClearQueues();

  bool IsOpen() const { return m_socket.IsOpen(); }
  bool IsHeld() const { return m_hold; }
  void SetSendAfter(uint32_t timeMs) { m_sendAfter = timeMs; }
  uint32_t GetSendAfter() const { return m_sendAfter; }
  size_t SendQueueSize() const { return m_sendQueue.Size(); }
  size_t HeldQueueSize() const { return m_heldQueue.Size(); }
  size_t ReceiveQueueSize() const { return m_recvQueue.Size(); }
  size_t ReceiveQueueCapacity() const { return m_recvQueue.Capacity(); }
  // Test and tool hook: bytes as if they had been received.
  void InjectReceived(const void* data, size_t count) { m_recvQueue.Append(data, count); }

 private:
  bool SendingDeferred();
  bool RoomFor(size_t count) const { return m_sendQueue.Size() + m_heldQueue.Size() + count <= kUnsentLimit; }
  void CloseAfterError();
  bool ConnectTo(uint32_t addressNet, uint16_t port);

  // A write error closed the socket outside Poll and no poll has reported it yet.
  bool m_lossUnreported = false;
};

// Set while the next four bytes of the stream are the account id the character server sends raw (without
// a packet id): the login mode sets it with the character server's entry request, and whichever packet loop
// runs (the login mode's or the game mode's) takes the four bytes and clears it.
extern int g_expectRawAccountId;

// Network start-up and shut-down around the program's life: StartNetwork
// before the first mode (false ends the program), StopNetwork last, after
// CConnection::Disconnect.
bool StartNetwork();
void StopNetwork();
