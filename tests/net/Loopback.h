// A client connection wired to the scripted test server on loopback, with bounded polling helpers.
#pragma once

#include "TestServer.h"
#include "net/Connection.h"
#include "support/RealTimeWait.h"

#include <gtest/gtest.h>

struct Loopback {
  testserver::TestServer server;
  CConnection conn;

  void Open() {
    ASSERT_TRUE(server.Listen(0));
    ASSERT_TRUE(conn.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(server.Accept());
  }

  // Polls the client until the predicate holds, a millisecond apart.
  template <typename Pred>
  bool PollUntil(Pred pred) {
    return qeltest::StepUntil([&] { conn.Poll(); }, pred);
  }

  bool ReceiveAtLeast(size_t bytes) {
    return PollUntil([&] { return conn.ReceiveQueueSize() >= bytes; });
  }
};
