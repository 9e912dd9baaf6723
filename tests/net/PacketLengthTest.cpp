// Tests of the packet table: the sizes senders and the cutter take from it, and the names traces print.
#include "net/PacketLength.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
  int id;
  int size;
};

TEST(PacketLengthTest, SendSizesFollowTheTableAndItsTwoExceptions) {
  InitPacketLengthTable();
  // The plain size of 2 has several sources: a variable-length id such as 0x0069, an id without a
  // row such as 0x0063, and rows that really are two bytes long. GetPacketSize alone cannot tell
  // them apart.
  const SizeCase cases[] = {
      {0x02bf, 12}, {0x02c0, 4},  // no entry, fixed by rule
      {0x0069, 2},  {0x0063, 2},  // variable, no entry
      {0x0064, 55}, {0x0065, 17}, {0x0067, 37}, {0x0068, 46},  {0x006d, 110}, {0x0071, 28},
      {0x0073, 11}, {0x0187, 6},  {0x0436, 19}, {0x07d9, 268}, {0x01dd, 47},  {0x01fa, 48},
      {0x01fb, 56}, {0x027c, 60}, {0x02b0, 85}, {0x02eb, 13},  {0x0081, 3},   {0x006f, 2},
      {0x07df, 54}, {0x07e0, 2},  {0x0300, 2},  {0xffff, 2},
  };
  for (const SizeCase& c : cases) EXPECT_EQ(GetPacketSize(c.id), c.size) << std::hex << c.id;
}

// The cutter needs to know that a length varies, so CutLength gives a marker where GetPacketSize
// gives 2: 0x0069 is the id that both tests check.
TEST(PacketLengthTest, VariableIdsAreMarkedForTheCutter) {
  InitPacketLengthTable();
  for (int id : {0x0069, 0x006b, 0x01dc, 0x01f1, 0x020d, 0x028b, 0x0448, 0x0442, 0x07d2})
    EXPECT_EQ(g_packetLengths.CutLength(static_cast<uint16_t>(id)), PacketLengthTable::kVariableLength)
        << std::hex << id;
  EXPECT_EQ(g_packetLengths.CutLength(0x02bf), 12);
  EXPECT_EQ(g_packetLengths.CutLength(0x02c0), 4);
  EXPECT_EQ(g_packetLengths.CutLength(0x0063), 2);
  EXPECT_EQ(g_packetLengths.CutLength(0x006f), 2);
}

TEST(PacketLengthTest, IdIsLittleEndian) {
  // The low byte comes first: 0x36 | (0x04 << 8) = 0x0436. No table is needed for this.
  const uint8_t p[] = {0x36, 0x04};
  EXPECT_EQ(GetPacketId(p), 0x0436);
}

TEST(PacketLengthTest, NamesComeFromTheSameTableAsTheLengths) {
  InitPacketLengthTable();
  EXPECT_STREQ(GetPacketName(PACKET_AC_ACCEPT_LOGIN), "PACKET_AC_ACCEPT_LOGIN");
  EXPECT_EQ(PACKET_CZ_ENTER, 0x0436);
  EXPECT_EQ(GetPacketSize(PACKET_CZ_ENTER), 19);
  // An id without a row still has a size of 2 but no name, so a caller must allow for a null
  // pointer. PacketLabel does, and falls back to the bare number.
  EXPECT_EQ(GetPacketName(0x0063), nullptr);  // no row
  EXPECT_EQ(PacketLabel(0x0069), "PACKET_AC_ACCEPT_LOGIN (0x0069)");
  EXPECT_EQ(PacketLabel(0x0063), "packet 0x0063");
}

}  // namespace
