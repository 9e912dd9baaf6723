// Fuzz target: a byte stream from a hostile server, cut and handled as login replies.
#include "FuzzBoxes.h"
#include "TestServer.h"
#include "app/ErrorMsg.h"
#include "net/Connection.h"
#include "net/LoginMode.h"
#include "net/LoginProtocol.h"
#include "session/Session.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Seed() {
  namespace reply = testserver::reply;
  std::vector<uint8_t> s;
  auto add = [&s](const std::vector<uint8_t>& p) { s.insert(s.end(), p.begin(), p.end()); };
  testserver::Server server;
  testserver::Character c;
  const uint8_t ip[4] = {127, 0, 0, 1};
  add(reply::LoginAccepted(1, 2, 3, 11, {server, server}));
  add(reply::CharList(0x006b, {c, c}, 7, 200, 60, 120));
  add(reply::Blocked({{1, "2027"}, {2, "2028"}}));
  add(reply::Salt({1, 2, 3}));
  add(reply::TextBox("hello"));
  add(reply::TimeLeft(100, 50));
  add(reply::LoginRefused(6, "2027-01-01"));
  add(reply::Code8(0x0081, 107));
  add(reply::Code16(0x0290, 3));
  add(reply::CharMade(c));
  add(reply::ZoneServer(5, "sample_port.gat", ip, 5121));
  add(reply::ZoneAccepted2(9, 100, 200, 3, 1));
  return s;
}

void Run(const uint8_t* data, size_t size, int service, bool encrypt) {
  CConnection conn;
  LoginConfig cfg;
  cfg.serviceType = service;
  cfg.passwordEncrypt = encrypt;
  CSession session;
  CLoginProtocol login(conn, cfg, session);
  login.SetPassword("pw");
  login.Data().g_curCharInfo.slot = 1;
  CSession::SetText(session.m_renameNewName, "name");
  conn.InjectReceived(data, size);
  // Each frame either handles something or stops; a stream ends within as
  // many frames as it has bytes.
  for (size_t frame = 0; frame <= size / 2 + 2 && conn.ReceiveQueueSize() > 0; ++frame) {
    std::vector<LoginReply> replies = login.ProcessPackets();
    for (const LoginReply& r : replies) {
      if (r.question != LoginQuestion::None) login.AnswerQuestion(r.question, 121);
      // The boxes as the login mode shows them, one after the other: the plain error box through the
      // program's once-a-run box, a window box as a box of its own each time; the waiting box only
      // changes its text.
      for (const LoginBox& box : r.boxes) {
        std::string text;
        for (const LoginText& line : box.lines) text += FormatLoginText(line) + "\n";
        if (box.errorMsg)
          ErrorMsgOnce(text.c_str());
        else if (!box.waitBox)
          TheFuzzBoxes().CountGameBox("a box of the login replies: " + text);
      }
    }
    if (replies.empty()) break;
    // The login mode is left: what follows is the game mode's (or nobody's) to read.
    const bool left = std::any_of(replies.begin(), replies.end(), [](const LoginReply& r) {
      return r.enterGame || r.quitMode || r.quitProgram;
    });
    if (left) break;
  }
  login.HandlePacket(data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  static const std::vector<uint8_t> seed = Seed();
  int service = size > 0 ? data[0] % 20 : 0;
  Run(data, size, service, size > 1 && (data[1] & 1));
  std::vector<uint8_t> mixed = seed;
  for (size_t i = 0; i < size; ++i) {
    if (i < mixed.size()) {
      mixed[i] ^= data[i];
    } else {
      mixed.push_back(data[i]);
    }
  }
  Run(mixed.data(), mixed.size(), service, false);
  return 0;
}
