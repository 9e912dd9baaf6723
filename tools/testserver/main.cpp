// Scripted login and zone server for the sample run: qel_testserver [--port N] [--sample] [--chars N].
#include "TestServer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  int port = 6900;
  int chars = 1;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--port") && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--chars") && i + 1 < argc) {
      chars = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--sample")) {
      // The sample behaviour is the only one the command offers.
    } else {
      std::fprintf(stderr, "usage: qel_testserver [--port N] [--sample] [--chars N]\n");
      return 2;
    }
  }
  if (port < 0 || port > 65535 || chars < 0 || chars > 42) {
    std::fprintf(stderr, "qel_testserver: bad port or character count\n");
    return 2;
  }
  testserver::TestServer server;
  if (!server.Listen(static_cast<uint16_t>(port))) {
    std::fprintf(stderr, "qel_testserver: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("qel_testserver: listening on 127.0.0.1:%u\n", server.Port());
  std::fflush(stdout);
  server.SetSampleCharacters(static_cast<uint8_t>(chars));
  for (;;) server.SampleStep(1000);
}
