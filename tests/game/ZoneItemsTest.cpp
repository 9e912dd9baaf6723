// The test server's sample inventory: its answers to use, wear, take-off, drop and raise requests, the
// level-up and the packets it plays in both list layouts.
#include "TestServer.h"
#include "ZoneItems.h"
#include "net/PacketLength.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testserver::ClientPacket;
using testserver::Wire;
using testserver::ZoneInventory;

// Takes the id from the first two bytes, low byte first, so 39 04 gives 0x0439. The bytes keep the
// id as well, so field offsets count from the start of the packet. At least two bytes are needed.
ClientPacket Request(const std::vector<uint8_t>& bytes) {
  ClientPacket p;
  p.id = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  p.bytes = bytes;
  return p;
}

uint16_t IdOf(const std::vector<uint8_t>& packet) {
  return static_cast<uint16_t>(packet[0] | (packet[1] << 8));
}
// Reads low byte first without a bounds check; the unsigned result compares directly with literals
// such as 24u.
uint32_t U16At(const std::vector<uint8_t>& p, size_t o) { return p[o] | (p[o + 1] << 8); }

constexpr uint32_t kAid = testserver::kSampleAccountId;
constexpr uint16_t kPotion = ZoneInventory::kFirstIndex, kSword = ZoneInventory::kFirstIndex + 2;

// One inventory serves the whole test, so each step starts from the counts and worn items the
// earlier steps left, and reordering them changes the expected numbers.
TEST(ZoneItems, TheSampleInventoryAnswersItsRequests) {
  ZoneInventory items;
  // Use: the potion's count falls and HP follows.
  auto answers = items.Answer(Request(Wire().U16(0x0439).U16(kPotion).U32(kAid).Bytes()), kAid, 40, 40);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(IdOf(answers[0]), 0x01c8);
  // The sample stack holds 25 potions and one use leaves 24.
  EXPECT_EQ(U16At(answers[0], 10), 24u);
  EXPECT_EQ(IdOf(answers[1]), 0x00b0);
  // Wear, a second wear refused, take off.
  answers = items.Answer(Request(Wire().U16(0x00a9).U16(kSword).U16(2).Bytes()), kAid, 40, 40);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0][6], 1);
  // The same request again: the sword is already worn, so the result byte turns from 1 to 0.
  answers = items.Answer(Request(Wire().U16(0x00a9).U16(kSword).U16(2).Bytes()), kAid, 40, 40);
  EXPECT_EQ(answers[0][6], 0);
  answers = items.Answer(Request(Wire().U16(0x00ab).U16(kSword).Bytes()), kAid, 40, 40);
  EXPECT_EQ(IdOf(answers[0]), 0x00ac);
  // The take-off request carries only the index, so the place 2 has to come from what the
  // inventory remembered when the sword was put on.
  EXPECT_EQ(U16At(answers[0], 4), 2u);
  // Drop: the throw answer and the items falling at the cell; more than held is refused.
  answers =
      items.Answer(Request(Wire().U16(0x0116).Zeros(3).U16(kPotion).Zeros(1).U16(4).Bytes()), kAid, 41, 42);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(U16At(answers[0], 4), 4u);
  EXPECT_EQ(IdOf(answers[1]), 0x009e);
  // The request names no cell; 41 is the x handed to Answer.
  EXPECT_EQ(U16At(answers[1], 9), 41u);
  answers =
      items.Answer(Request(Wire().U16(0x0116).Zeros(3).U16(kPotion).Zeros(1).U16(999).Bytes()), kAid, 41, 42);
  // Only 20 potions are left after the use and the drop of 4, so 999 gets a throw answer with
  // count 0 and nothing falls.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(U16At(answers[0], 4), 0u);
  // Raise: the result, the points left and the new cost.
  answers = items.Answer(Request(Wire().U16(0x00bb).U16(13).U8(1).Bytes()), kAid, 40, 40);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0][4], 1);
  EXPECT_EQ(answers[0][5], 6);
  EXPECT_TRUE(items.Answer(Request(Wire().U16(0x0437).U32(1).U8(0).Bytes()), kAid, 40, 40).empty());
}

TEST(ZoneItems, ADroppedStackLiesOnTheGroundAndComesBackToItsStackWhenPickedUp) {
  ZoneInventory items;
  testserver::ZonePlayer player;
  player.Place(41, 42);
  auto answers =
      items.Answer(Request(Wire().U16(0x0116).Zeros(3).U16(kPotion).Zeros(1).U16(5).Bytes()), kAid, 41, 42);
  ASSERT_EQ(answers.size(), 2u);
  // Takes the stacks over from the inventory and empties its list, so a second call returns
  // nothing and a drop is not laid down twice.
  const std::vector<testserver::ZoneGroundItem> dropped = items.TakeDropped();
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0].itemId, 545);
  EXPECT_EQ(dropped[0].count, 5);
  EXPECT_EQ(dropped[0].x, 41);
  // The id the client saw in the falling-item packet, put together from four bytes, must be the
  // ground item's own, because the pick-up request names the item by it.
  EXPECT_EQ(answers[1][2] | answers[1][3] << 8 | answers[1][4] << 16 | answers[1][5] << 24,
            static_cast<int>(dropped[0].objectId));
  EXPECT_TRUE(items.TakeDropped().empty());
  EXPECT_EQ(items.Items()[0].count, 20);
  // The ground items belong to the player object, which answers pick-ups; the inventory only
  // learns of them through KeepPickedUp.
  for (const auto& g : dropped) player.AddGroundItem(g);
  // The pick-up answer keeps the potion's index and type, and the stack grows back.
  answers = player.Answer(Request(Wire().U16(0x00f5).U16(0).U32(dropped[0].objectId).Bytes()), kAid, 1000);
  // Edits the answers in place as well as adding to the stack, so it must run after the player's
  // answer and before the packet is checked.
  items.KeepPickedUp(&answers);
  // Points into answers, so it is valid only until answers is assigned again below.
  const std::vector<uint8_t>* ack = nullptr;
  for (const auto& a : answers)
    if (IdOf(a) == 0x00a0) ack = &a;
  ASSERT_NE(ack, nullptr);
  EXPECT_EQ(U16At(*ack, 2), kPotion);
  EXPECT_EQ(U16At(*ack, 4), 5u);
  EXPECT_EQ((*ack)[21], 0) << "a usable item";
  EXPECT_EQ((*ack)[22], 0);
  // 25 less the 5 dropped is 20, and the pick-up brings it back to 25.
  EXPECT_EQ(items.Items()[0].count, 25);
  // An item the character did not carry takes an index of its own, which the inventory then answers for.
  player.AddGroundItem({150123, 909, 41, 42, 2});
  answers = player.Answer(Request(Wire().U16(0x00f5).U16(0).U32(150123).Bytes()), kAid, 1000);
  items.KeepPickedUp(&answers);
  const auto bead = std::find_if(items.Items().begin(), items.Items().end(),
                                 [](const testserver::ZoneItem& i) { return i.itemId == 909; });
  ASSERT_NE(bead, items.Items().end());
  EXPECT_EQ(bead->count, 17) << "it stacks on the sample shiny beads";
  player.AddGroundItem({150124, 1101, 41, 42, 1});
  answers = player.Answer(Request(Wire().U16(0x00f5).U16(0).U32(150124).Bytes()), kAid, 1000);
  items.KeepPickedUp(&answers);
  // A sword does not join the one already carried but gets a new entry. The offset 20 depends on
  // the sample list, so a change to that list may move it.
  const uint16_t second = static_cast<uint16_t>(ZoneInventory::kFirstIndex + 20);
  for (const auto& a : answers)
    if (IdOf(a) == 0x00a0) {
      EXPECT_EQ(U16At(a, 2), second) << "a second sword of its own";
    }
  answers = items.Answer(Request(Wire().U16(0x00a9).U16(second).U16(2).Bytes()), kAid, 40, 40);
  EXPECT_EQ(answers[0][6], 1) << "worn";
  // A refused pick-up stays as it is.
  answers = player.Answer(Request(Wire().U16(0x00f5).U16(0).U32(999).Bytes()), kAid, 1000);
  // A copy is needed because KeepPickedUp works on the answers themselves.
  const auto before = answers;
  items.KeepPickedUp(&answers);
  EXPECT_EQ(answers, before);
}

TEST(ZoneItems, EveryPlayedPacketHasTheLengthOfTheProtocolsTable) {
  // The table must be filled before the lengths are looked up in it.
  InitPacketLengthTable();
  ZoneInventory items;
  for (testserver::ListLayout layout : {testserver::ListLayout::Value, testserver::ListLayout::Color}) {
    // Collected afresh for each layout, so a packet played only in one cannot satisfy the check
    // for the other.
    std::vector<uint16_t> ids;
    for (const auto& packet : items.AllPackets(layout, kAid)) {
      const uint16_t id = IdOf(packet);
      ids.push_back(id);
      const int length = g_packetLengths.Get(id);
      // A positive table length is a fixed size. Otherwise the packet states its own size in the
      // two bytes after the id, and that must match the bytes built.
      if (length > 0) {
        EXPECT_EQ(packet.size(), static_cast<size_t>(length)) << std::hex << id;
      } else {
        EXPECT_EQ(U16At(packet, 2), packet.size()) << std::hex << id;
      }
    }
    const bool color = layout == testserver::ListLayout::Color;
    for (uint16_t want :
         {0x00b0, 0x00b1, 0x00bc, 0x00bd, 0x00be, 0x0141, 0x013d, 0x0214, 0x00a0, 0x00a3, 0x00a4, 0x00a8,
          0x01c8, 0x00aa, 0x00ac, 0x00af, 0x013c, 0x0298, 0x0299, 0x02d3, 0x02bb, 0x02d7, 0x0287, 0x0289})
      EXPECT_NE(std::find(ids.begin(), ids.end(), want), ids.end()) << std::hex << want;
    // These ids depend on the layout, while the list above must appear in both.
    for (uint16_t want : color ? std::vector<uint16_t>{0x02e8, 0x02d0, 0x02d2, 0x02d1, 0x02d4}
                               : std::vector<uint16_t>{0x01ee, 0x0295, 0x0297, 0x029a})
      EXPECT_NE(std::find(ids.begin(), ids.end(), want), ids.end()) << std::hex << want;
  }
  auto up = items.LevelUp();
  ASSERT_FALSE(up.empty());
  // Order matters here: the 0x00b0 packet with 11 at offset 2 has to come first.
  EXPECT_EQ(IdOf(up[0]), 0x00b0);
  EXPECT_EQ(U16At(up[0], 2), 11u);
}

}  // namespace
