// The test server's chat: the player's lines echoed, whispers to the townsfolk answered and others refused,
// refusals kept and listed, emotions shown, and the second player's greeting once the map is loaded.
#include "TestServer.h"
#include "ZoneChat.h"
#include "ZoneGround.h"
#include "ZoneNames.h"
#include "ZonePlayer.h"
#include "ZoneScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ts = testserver;

ts::ClientPacket Request(const ts::Wire& w) {
  ts::ClientPacket p;
  p.bytes = w.Bytes();
  p.id = static_cast<uint16_t>(p.bytes[0] | p.bytes[1] << 8);
  return p;
}

ts::ClientPacket Whisper(const std::string& to, const std::string& text) {
  ts::Wire w;
  w.U16(0x0096).U16(0).Text(to, 24).Text(text, text.size() + 1).PatchLength();
  return Request(w);
}

TEST(ZoneChatTest, TheTownAnswersChatWhispersRefusalsAndEmotions) {
  ts::ZoneChat chat;
  ts::NameBook names;
  names.SetActor(ts::kSceneSwordsman, {"Town Swordsman"});
  ts::Wire say;
  say.U16(0x00f3).U16(0).Text("Hero : hi all", 14).PatchLength();
  std::vector<ts::ZoneEvent> events;
  EXPECT_EQ(chat.Answer(Request(say), 7, names, 0, &events),
            ts::ZoneChat::Packets{ts::reply::OwnChat("Hero : hi all")});
  EXPECT_EQ(chat.Answer(Whisper("Town Swordsman", "hello"), 7, names, 0, &events),
            (ts::ZoneChat::Packets{ts::reply::WhisperResult(0),
                                   ts::reply::Whisper("Town Swordsman", "I heard you: hello")}));
  EXPECT_EQ(chat.Answer(Whisper("Nobody", "hello"), 7, names, 0, &events),
            ts::ZoneChat::Packets{ts::reply::WhisperResult(1)});
  // What the smoke run's expectations read, in the server log's words.
  std::vector<std::string> lines;
  for (const ts::ZoneEvent& e : events) lines.push_back(e.Line());
  EXPECT_EQ(lines, (std::vector<std::string>{"chat Hero : hi all", "whisper Town Swordsman : hello delivered",
                                             "whisper Nobody : hello refused"}));
  ts::Wire block;
  block.U16(0x00cf).Text("Pest", 24).U8(0);
  EXPECT_EQ(chat.Answer(Request(block), 7, names, 0),
            ts::ZoneChat::Packets{ts::reply::WhisperRefuseAck(0, 0)});
  EXPECT_EQ(chat.Answer(Request(ts::Wire().U16(0x00d3)), 7, names, 0),
            ts::ZoneChat::Packets{ts::reply::WhisperRefuseList({"Pest"})});
  EXPECT_EQ(chat.Answer(Request(ts::Wire().U16(0x00bf).U8(5)), 7, names, 0),
            ts::ZoneChat::Packets{ts::reply::Emotion(7, 5)});
}

TEST(ZoneChatTest, TheSecondPlayerGreetsOnceTheMapIsLoaded) {
  ts::ZoneChat chat;
  ts::NameBook names;
  names.SetActor(ts::ZoneChat::kTalker, {"Town Swordsman"});
  EXPECT_TRUE(chat.Tick(names, 100000).empty());  // before the map is loaded
  chat.Answer(Request(ts::Wire().U16(0x007d)), 7, names, 100000);
  std::vector<uint16_t> ids;
  for (uint32_t t = 100000; t <= 100000 + 6 * ts::ZoneChat::kGreetingStepMs; t += 500)
    for (const auto& p : chat.Tick(names, t)) ids.push_back(static_cast<uint16_t>(p[0] | p[1] << 8));
  EXPECT_EQ(ids, (std::vector<uint16_t>{0x008d, 0x009a, 0x0097, 0x00c0}));
  // Asked again (the control channel's "greet"), the whole greeting comes once more.
  chat.Greet(200000);
  ids.clear();
  for (uint32_t t = 200000; t <= 200000 + 6 * ts::ZoneChat::kGreetingStepMs; t += 500)
    for (const auto& p : chat.Tick(names, t)) ids.push_back(static_cast<uint16_t>(p[0] | p[1] << 8));
  EXPECT_EQ(ids, (std::vector<uint16_t>{0x008d, 0x009a, 0x0097, 0x00c0}));
}

}  // namespace
