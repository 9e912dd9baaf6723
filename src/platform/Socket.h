// Non-blocking IPv4 TCP socket with Winsock-numbered errors and zero-wait readiness checks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// Socket error numbers the program tests, with the values it knows them by.
constexpr int kSockWouldBlock = 10035;
constexpr int kSockNotConnected = 10057;
constexpr int kSockConnRefused = 10061;
constexpr int kSockConnReset = 10054;
constexpr int kSockOtherError = 10004;

// One socket handle; closed on destruction. Move-only.
class TcpSocket {
 public:
  TcpSocket() = default;
  ~TcpSocket();
  TcpSocket(TcpSocket&& other) noexcept;
  TcpSocket& operator=(TcpSocket&& other) noexcept;
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  bool IsOpen() const { return m_fd >= 0; }
  // A new IPv4 stream socket; false when none can be made.
  bool Open();
  bool SetNonBlocking();
  // Starts a connection to the address (network-order IPv4, host-order
  // port). True when connected or under way (then LastError is would-block).
  bool Connect(uint32_t addressNet, uint16_t port);
  void Close();
  // Closes with a reset instead of an orderly end (test peers: a connection that dies without a word).
  void Abort();

  // Zero-wait readiness: 1 ready, 0 not ready, -1 failure.
  int PollWritable() const;
  int PollReadable() const;

  // Counts written/read, or -1 with LastError set. Never raises SIGPIPE.
  // A finished connect that failed reports its error on the next call; a
  // connect still under way reports not-connected, and the bytes stay queued.
  long Send(const void* data, size_t size);
  long Recv(void* buffer, size_t size);

  // The Winsock-numbered error of the last failed call.
  int LastError() const { return m_lastError; }

  // Bounded waits for tools and test servers (never used by the client's
  // frame loop): readable within timeoutMs (1 ready, 0 time-out, -1 error),
  // and a send that keeps trying until every byte is out or time runs out.
  int WaitReadable(int timeoutMs) const;
  bool SendAll(const void* data, size_t size, int timeoutMs);

 private:
  friend class TcpListener;
  int MapErrno(int e);
  bool ConnectDone();
  int m_fd = -1;
  bool m_connectPending = false;
  bool m_connectFailed = false;
  int m_lastError = 0;
};

// A listening IPv4 socket for tools and test servers.
class TcpListener {
 public:
  TcpListener() = default;
  ~TcpListener();
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  // Listens on 127.0.0.1 (or any address when loopbackOnly is false); port 0
  // picks a free port, read back with Port().
  bool Listen(uint16_t port, bool loopbackOnly = true);
  uint16_t Port() const { return m_port; }
  bool IsOpen() const { return m_fd >= 0; }
  // Waits up to timeoutMs for a client; the accepted socket is non-blocking.
  bool Accept(TcpSocket& out, int timeoutMs);
  // A bounded wait that ends early only when a client is waiting.
  void Wait(int timeoutMs) const;
  void Close();

 private:
  int m_fd = -1;
  uint16_t m_port = 0;
};

}  // namespace plat
