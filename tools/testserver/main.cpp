// Scripted account, character and zone servers for the sample run:
// qel_testserver [--port N] [--char-port N] [--zone-port N] [--sample] [--chars N] [--control FIFO].
#include "ControlCommands.h"
#include "TestServer.h"
#include "ZoneScene.h"
#include "ZoneVisitor.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

// Turns the command line into one running set of account, character and zone servers and keeps it
// alive until the process is ended from outside. The options are read and checked before anything
// is built, so bad usage leaves with code 2 and a failed Start with code 1. The zone server's
// features are switched on before Start, its names are filled in after it. The ports are then
// printed, and commands are served only when a control path was given.
int main(int argc, char** argv) {
  int port = 6900, charPort = 6121, zonePort = 5121;
  int chars = 2;
  const char* control = nullptr;
  for (int i = 1; i < argc; ++i) {
    // An option counts only when a value follows it. A last "--port" with nothing behind it
    // matches no branch and ends in the usage text. The ++i steps over the value, so it is not
    // read as an option itself.
    if (!std::strcmp(argv[i], "--port") && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--char-port") && i + 1 < argc) {
      charPort = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--zone-port") && i + 1 < argc) {
      zonePort = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--chars") && i + 1 < argc) {
      chars = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--control") && i + 1 < argc) {
      // Commands of the smoke driver, one a line (see ControlCommands.h).
      control = argv[++i];
    } else if (!std::strcmp(argv[i], "--sample")) {
      // The sample behaviour is the only one the command offers.
    } else {
      std::fprintf(stderr,
                   "usage: qel_testserver [--port N] [--char-port N] [--zone-port N] [--sample] [--chars N] "
                   "[--control FIFO]\n");
      return 2;
    }
  }
  // Checked while still int, because the cast to uint16_t for Start would wrap silently: 70000
  // would become port 4464.
  for (int p : {port, charPort, zonePort}) {
    if (p < 0 || p > 65535) {
      std::fprintf(stderr, "qel_testserver: bad port %d\n", p);
      return 2;
    }
  }
  if (chars < 0 || chars > 9) {
    std::fprintf(stderr, "qel_testserver: the sample account holds 0 to 9 characters\n");
    return 2;
  }
  testserver::Deployment servers;
  servers.zone.EnableResidents(true);
  servers.zone.EnableDealer(true);
  servers.zone.EnableChat(true);
  servers.zone.EnableSocial(true);
  servers.zone.EnableInventory(true);
  if (!servers.Start(static_cast<uint16_t>(port), static_cast<uint16_t>(charPort),
                     static_cast<uint16_t>(zonePort), static_cast<uint8_t>(chars))) {
    std::fprintf(stderr, "qel_testserver: cannot listen on 127.0.0.1:%d, %d and %d\n", port, charPort,
                 zonePort);
    return 1;
  }
  // Names the zone server tells: the sample character with its party and guild, the scene's monsters and
  // the residents.
  servers.zone.Names().SetActor(testserver::kSampleAccountId,
                                {"Sample1", "Sample Party", "Sample Guild", "Member"});
  servers.zone.Names().SetActor(testserver::kSceneMonsterA, {"Green Blob"});
  servers.zone.Names().SetActor(testserver::kSceneMonsterB, {"Red Blob"});
  servers.zone.Names().SetActor(testserver::kSceneWalker, {"Wanderer"});
  servers.zone.Names().SetActor(testserver::kSceneSwordsman, {"Town Swordsman"});
  servers.zone.Names().SetActor(testserver::kSceneNovice, {"Town Novice"});
  servers.zone.Names().SetActor(testserver::kResidentNpc, {"Innkeeper"});
  servers.zone.Names().SetActor(testserver::kResidentMonster, {"Pink Blob"});
  servers.zone.Names().SetActor(testserver::kResidentModel, {"Bone Walker"});
  servers.zone.Names().SetActor(testserver::kResidentHomun, {"Bup"});
  servers.zone.Names().SetActor(testserver::kSceneVisitor, {"Visitor", "Travellers"});
  // The numbers come from the servers, not from the options.
  std::printf("qel_testserver: account server 127.0.0.1:%u, character server :%u, zone server :%u\n",
              servers.account.Port(), servers.character.Port(), servers.zone.Port());
  // The loop below never returns, so without the flush this line could stay in the buffer when the
  // output is a pipe or a file.
  std::fflush(stdout);
  if (control) {
    servers.zone.SetLogEvents(true);
    testserver::ServeControl(servers, control);
  }
  // The servers are a local of main. Returning would destroy them, so the main thread just sleeps.
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
