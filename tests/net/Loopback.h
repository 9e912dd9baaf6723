// A client connection wired to the scripted test server on loopback, with bounded polling helpers.
#pragma once

#include "TestServer.h"
#include "net/Connection.h"

#include <gtest/gtest.h>

struct Loopback {
  testserver::TestServer server;
  CConnection conn;

  void Open() {
    ASSERT_TRUE(server.Listen(0));
    ASSERT_TRUE(conn.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(server.Accept(2000));
  }

  // Polls the client until the predicate holds; between polls a 1 ms
  // bounded wait on the server's listening socket. False after ~2 s.
  template <typename Pred>
  bool PollUntil(Pred pred) {
    for (int i = 0; i < 10000; ++i) {
      conn.Poll();
      if (pred()) return true;
      server.Wait(1);
    }
    return false;
  }

  bool ReceiveAtLeast(size_t bytes) {
    return PollUntil([&] { return conn.ReceiveQueueSize() >= bytes; });
  }
};
