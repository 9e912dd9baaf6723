// Non-blocking IPv4 TCP socket on POSIX, with errors mapped to Winsock numbers.
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace plat {

// Keeps a TCP connection from blocking its caller. Open, SetNonBlocking and Connect run in that
// order; a connect that finishes in the background is settled by ConnectDone, which Send and Recv
// ask before moving data. m_fd is -1 while nothing is open, and MapErrno turns errno into the
// number LastError returns. TcpListener accepts clients and hands each descriptor to a TcpSocket,
// which then owns it.
TcpSocket::~TcpSocket() { Close(); }

// Leaving -1 behind keeps the source's destructor from closing the descriptor taken here; the
// connect flags travel with it because ConnectDone needs them.
TcpSocket::TcpSocket(TcpSocket&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_connectPending(std::exchange(other.m_connectPending, false)),
      m_connectFailed(std::exchange(other.m_connectFailed, false)),
      m_lastError(other.m_lastError) {}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
  // Close would otherwise destroy the very descriptor being moved on self-assignment.
  if (this != &other) {
    Close();
    m_fd = std::exchange(other.m_fd, -1);
    m_connectPending = std::exchange(other.m_connectPending, false);
    m_connectFailed = std::exchange(other.m_connectFailed, false);
    m_lastError = other.m_lastError;
  }
  return *this;
}

// Stores the number and also returns it, so Connect can test the result in the same expression.
int TcpSocket::MapErrno(int e) {
  switch (e) {
    case EAGAIN:
    case EINPROGRESS:
    case EALREADY:
      m_lastError = kSockWouldBlock;
      break;
    case ENOTCONN:
      m_lastError = kSockNotConnected;
      break;
    case ECONNREFUSED:
      m_lastError = kSockConnRefused;
      break;
    case ECONNRESET:
    case EPIPE:
      m_lastError = kSockConnReset;
      break;
    default:
      m_lastError = kSockOtherError;
      break;
  }
  return m_lastError;
}

bool TcpSocket::Open() {
  // Also clears the connect flags, so a reused object doesn't inherit the state of its last
  // connection.
  Close();
  m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0) {
    MapErrno(errno);
    return false;
  }
  return true;
}

bool TcpSocket::SetNonBlocking() {
  if (m_fd < 0) return false;
  // The present flags are read first so that adding O_NONBLOCK drops none of them.
  int flags = ::fcntl(m_fd, F_GETFL, 0);
  if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK) < 0) {
    MapErrno(errno);
    return false;
  }
  return true;
}

bool TcpSocket::Connect(uint32_t addressNet, uint16_t port) {
  if (m_fd < 0) return false;
  sockaddr_in sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = addressNet;
  if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0) {
    m_connectPending = false;
    return true;
  }
  if (MapErrno(errno) == kSockWouldBlock) {
    m_connectPending = true;
    return true;
  }
  return false;
}

void TcpSocket::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_connectPending = false;
  m_connectFailed = false;
}

void TcpSocket::Abort() {
  if (m_fd >= 0) {
    // Lingering on with zero seconds makes close discard unsent data and send a reset; it has to
    // be set before Close.
    const linger now{1, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
  }
  Close();
}

namespace {

int PollOne(int fd, short events) {
  if (fd < 0) return -1;
  pollfd p{fd, events, 0};
  int n = ::poll(&p, 1, 0);
  // An interrupted poll counts as not ready, so the caller simply asks again later.
  if (n < 0) return errno == EINTR ? 0 : -1;
  if (n == 0) return 0;
  // Errors and hang-ups count as ready: the next send or recv reports them.
  return (p.revents & (events | POLLERR | POLLHUP)) ? 1 : 0;
}

}  // namespace

int TcpSocket::PollWritable() const { return PollOne(m_fd, POLLOUT); }
int TcpSocket::PollReadable() const { return PollOne(m_fd, POLLIN); }

// While a background connect is under way, and for good once it has failed,
// reads and writes report not-connected and keep their bytes, as on Windows;
// the caller's time-out decides when to give up.
bool TcpSocket::ConnectDone() {
  // Reading SO_ERROR clears it, so a second query could return 0; this flag keeps the failure
  // until Close.
  if (m_connectFailed) {
    m_lastError = kSockNotConnected;
    return false;
  }
  if (!m_connectPending) return true;
  int err = 0;
  socklen_t len = sizeof err;
  if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || (err != 0 && err != EINPROGRESS)) {
    m_connectFailed = true;
    m_lastError = kSockNotConnected;
    return false;
  }
  // SO_ERROR is also 0 while the handshake is still running. Only a connected socket has a peer
  // name, so a failure here leaves the connect pending for the next call.
  sockaddr_in peer;
  socklen_t plen = sizeof peer;
  if (::getpeername(m_fd, reinterpret_cast<sockaddr*>(&peer), &plen) != 0) {
    m_lastError = kSockNotConnected;
    return false;
  }
  m_connectPending = false;
  return true;
}

long TcpSocket::Send(const void* data, size_t size) {
  if (m_fd < 0) {
    m_lastError = kSockNotConnected;
    return -1;
  }
  if (!ConnectDone()) return -1;
  // May take fewer bytes than asked. MSG_NOSIGNAL turns a broken connection into EPIPE instead of
  // a signal that would end the process.
  ssize_t n = ::send(m_fd, data, size, MSG_NOSIGNAL);
  if (n < 0) {
    MapErrno(errno);
    return -1;
  }
  return static_cast<long>(n);
}

// A return of 0 for a non-empty buffer is the peer's orderly end, not an error, and leaves
// m_lastError as it was.
long TcpSocket::Recv(void* buffer, size_t size) {
  if (m_fd < 0) {
    m_lastError = kSockNotConnected;
    return -1;
  }
  if (!ConnectDone()) return -1;
  ssize_t n = ::recv(m_fd, buffer, size, 0);
  if (n < 0) {
    if (errno == EINTR) {
      m_lastError = kSockWouldBlock;
      return -1;
    }
    MapErrno(errno);
    return -1;
  }
  return static_cast<long>(n);
}

int TcpSocket::WaitReadable(int timeoutMs) const {
  if (m_fd < 0) return -1;
  pollfd p{m_fd, POLLIN, 0};
  int n = ::poll(&p, 1, timeoutMs);
  if (n < 0) return errno == EINTR ? 0 : -1;
  return n > 0 ? 1 : 0;
}

bool TcpSocket::SendAll(const void* data, size_t size, int timeoutMs) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    long n = Send(p, size);
    // A partial send moves on by what was taken: 600 of 1000 bytes leaves 400, starting at p +
    // 600.
    if (n > 0) {
      p += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (m_lastError != kSockWouldBlock && m_lastError != kSockNotConnected) return false;
    pollfd pf{m_fd, POLLOUT, 0};
    if (::poll(&pf, 1, timeoutMs) <= 0) return false;
  }
  return true;
}

TcpListener::~TcpListener() { Close(); }

void TcpListener::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_port = 0;
}

bool TcpListener::Listen(uint16_t port, bool loopbackOnly) {
  Close();
  m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0) return false;
  // Must precede bind; it lets a restarted server take its port again while old connections linger
  // in TIME_WAIT.
  int one = 1;
  ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = htonl(loopbackOnly ? INADDR_LOOPBACK : INADDR_ANY);
  if (::bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(m_fd, 8) != 0) {
    Close();
    return false;
  }
  // With port 0 the system chooses during bind, so the real number has to be read back.
  socklen_t len = sizeof sa;
  if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
    Close();
    return false;
  }
  m_port = ntohs(sa.sin_port);
  return true;
}

void TcpListener::Wait(int timeoutMs) const {
  if (m_fd < 0) return;
  pollfd p{m_fd, POLLIN, 0};
  ::poll(&p, 1, timeoutMs);
}

bool TcpListener::Accept(TcpSocket& out, int timeoutMs) {
  if (m_fd < 0) return false;
  pollfd p{m_fd, POLLIN, 0};
  // The listening descriptor itself blocks, so this poll is what bounds the wait before accept4.
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return false;
  // Closes whatever the socket held and clears its connect flags, so ConnectDone lets the accepted
  // connection through at once.
  out.Close();
  out.m_fd = fd;
  return true;
}

}  // namespace plat
