// Mail, auction, pet, homunculus, mercenary and the other plain requests against the test server.
#include "RequestFixture.h"

namespace {

// Feeds messages to the game mode and compares the packets that come out with the bytes expected.
// One test walks a table of messages that each send a single request, the other covers messages
// that are held back by the session's state or by a bad argument. Some packets are filled from the
// session rather than from the message, so the tests set those session fields before sending.
class PlainRequestTest : public RequestTest {};

TEST_F(PlainRequestTest, EachPlainMessageSendsItsRequest) {
  // Longer than the 24-byte name field on purpose: the pet name row expects 23 characters, which
  // leaves the last byte for the terminator.
  const std::string longName(30, 'n');
  // The shortcut row passes only slot 3, so the 1, 501 and 7 in its packet have to come from this
  // record.
  g_session.m_shortcutRecords[3] = ShortcutRecord{1, 501, 7};
  // A row holds a label, the message, its three arguments and the expected packet, which starts
  // with its 16-bit id. Arguments do not always go out as given: 0197 turns 5 into 0, the map type
  // row turns 3 into 1, and 025b and 0443 send the second argument first. The mail packet carries
  // its own length, 2 + 2 + 24 + 40 + 11 = 79. The auction search fills the text for type 4, the
  // number for type 5 and neither for type 1, where 28 zero bytes cover both fields.
  RunTable({
      {"012a", MM_REQ_012A, 0, 0, 0, Wire().U16(0x012a).Bytes()},
      {"012a b", MM_REQ_012A_B, 0, 0, 0, Wire().U16(0x012a).Bytes()},
      {"012a c", MM_REQ_012A_C, 0, 0, 0, Wire().U16(0x012a).Bytes()},
      {"map move", MM_REQ_0140, Ptr("sample_port"), 150, 160,
       Wire().U16(0x0140).Text("sample_port", 16).U16(150).U16(160).Bytes()},
      {"017a", MM_REQ_017A, 7, 0, 0, Wire().U16(0x017a).U16(7).Bytes()},
      {"hostile", MM_REQ_0180, 9, 0, 0, Wire().U16(0x0180).U32(9).Bytes()},
      {"0197 on", MM_REQ_0197, 1, 0, 0, Wire().U16(0x0197).U16(1).Bytes()},
      {"0197 other", MM_REQ_0197, 5, 0, 0, Wire().U16(0x0197).U16(0).Bytes()},
      {"map type", MM_REQ_0198, 1, 2, 3, Wire().U16(0x0198).U16(1).U16(2).U16(1).Bytes()},
      {"hide", MM_REQ_019D, 64, 0, 0, Wire().U16(0x019d).U32(64).Bytes()},
      {"pet name", MM_REQ_01A5, Ptr(longName.c_str()), 0, 0,
       Wire().U16(0x01a5).Text(std::string(23, 'n'), 24).Bytes()},
      {"01a7", MM_REQ_01A7, 4, 0, 0, Wire().U16(0x01a7).U16(4).Bytes()},
      {"01a8", MM_REQ_01A8, 5, 0, 0, Wire().U16(0x01a8).U16(5).Bytes()},
      {"pet emotion", MM_REQ_01A9, 3, 0, 0, Wire().U16(0x01a9).U32(3).Bytes()},
      {"slot machine", MM_REQ_019F, 6, 0, 0, Wire().U16(0x019f).U32(6).Bytes()},
      {"pet command", MM_REQ_01A1, 2, 0, 0, Wire().U16(0x01a1).U8(2).Bytes()},
      {"list", MM_REQ_01AE, 8, 0, 0, Wire().U16(0x01ae).U16(8).Bytes()},
      {"01ba", MM_REQ_01BA, Ptr("Bob"), 0, 0, Wire().U16(0x01ba).Text("Bob", 24).Bytes()},
      {"01bb", MM_REQ_01BB, Ptr("Bob"), 0, 0, Wire().U16(0x01bb).Text("Bob", 24).Bytes()},
      {"01bc", MM_REQ_01BC, Ptr("Bob"), 0, 0, Wire().U16(0x01bc).Text("Bob", 24).Bytes()},
      {"01bd", MM_REQ_01BD, Ptr("Bob"), 0, 0, Wire().U16(0x01bd).Text("Bob", 24).Bytes()},
      {"spell", MM_REQ_01CE, 14, 0, 0, Wire().U16(0x01ce).U32(14).Bytes()},
      {"0217", MM_REQ_0217, 0, 0, 0, Wire().U16(0x0217).Bytes()},
      {"0218", MM_REQ_0218, 0, 0, 0, Wire().U16(0x0218).Bytes()},
      {"0225", MM_REQ_0225, 0, 0, 0, Wire().U16(0x0225).Bytes()},
      {"0237", MM_REQ_0237, 0, 0, 0, Wire().U16(0x0237).Bytes()},
      {"homunculus", MM_REQ_022D, 1, 0, 0, Wire().U16(0x022d).U16(0).U8(1).Bytes()},
      {"homunculus name", MM_CASE_199, Ptr("Pellow"), 0, 0, Wire().U16(0x0231).Text("Pellow", 24).Bytes()},
      {"mercenary", MM_REQ_029F, 1, 0, 0, Wire().U16(0x029f).U8(1).Bytes()},
      {"mail list", MM_REQ_MAIL_LIST, 0, 0, 0, Wire().U16(0x023f).Bytes()},
      {"mail", MM_CASE_207, Ptr("Bob"), Ptr("Hi"), Ptr("0123456789"),
       Wire().U16(0x0248).U16(79).Text("Bob", 24).Text("Hi", 40).Text("0123456789", 11).Bytes()},
      {"0246", MM_REQ_MAIL_0246, 2, 0, 0, Wire().U16(0x0246).U16(2).Bytes()},
      {"0241", MM_REQ_MAIL_0241, 3, 0, 0, Wire().U16(0x0241).U32(3).Bytes()},
      {"0247", MM_REQ_MAIL_0247, 1, 500, 0, Wire().U16(0x0247).U16(1).U32(500).Bytes()},
      {"0243", MM_REQ_MAIL_0243, 4, 0, 0, Wire().U16(0x0243).U32(4).Bytes()},
      {"0273", MM_REQ_MAIL_0273, 9, Ptr("Bob"), 0, Wire().U16(0x0273).U32(9).Text("Bob", 24).Bytes()},
      {"0244", MM_REQ_MAIL_0244, 5, 0, 0, Wire().U16(0x0244).U32(5).Bytes()},
      {"024b", MM_REQ_AUCTION_024B, 1, 0, 0, Wire().U16(0x024b).U16(1).Bytes()},
      {"024c", MM_REQ_AUCTION_024C, 1, 2, 0, Wire().U16(0x024c).U16(1).U32(2).Bytes()},
      {"024d", MM_REQ_AUCTION_024D, 1, 2, 3, Wire().U16(0x024d).U32(1).U32(2).U16(3).Bytes()},
      {"024e", MM_REQ_AUCTION_024E, 4, 0, 0, Wire().U16(0x024e).U32(4).Bytes()},
      {"024f", MM_REQ_AUCTION_024F, 5, 6, 0, Wire().U16(0x024f).U32(5).U32(6).Bytes()},
      {"search text", MM_REQ_AUCTION_0251, 4, Ptr("Sword"), 2,
       Wire().U16(0x0251).U16(4).U32(0).Text("Sword", 24).U16(2).Bytes()},
      {"search number", MM_REQ_AUCTION_0251, 5, 1201, 1,
       Wire().U16(0x0251).U16(5).U32(1201).Zeros(24).U16(1).Bytes()},
      {"search other", MM_REQ_AUCTION_0251, 1, 1201, 3, Wire().U16(0x0251).U16(1).Zeros(28).U16(3).Bytes()},
      {"025c", MM_REQ_AUCTION_025C, 7, 0, 0, Wire().U16(0x025c).U16(7).Bytes()},
      {"025d", MM_REQ_025D, 8, 0, 0, Wire().U16(0x025d).U32(8).Bytes()},
      {"025b", MM_REQ_025B, 1, 2, 0, Wire().U16(0x025b).U16(2).U16(1).Bytes()},
      {"0443", MM_REQ_0443, 1, 2, 0, Wire().U16(0x0443).U32(2).U16(1).Bytes()},
      {"shortcut", MM_REQ_02BA, 3, 0, 0, Wire().U16(0x02ba).U16(3).U8(1).U32(501).U16(7).Bytes()},
  });
  // Sending 017a also leaves its argument in the mode, here the 7 from its row.
  EXPECT_EQ(mode.m_kept017aValue, 7);
  // The 500 comes from the 0247 row, whose amount is kept in the session as well as sent.
  EXPECT_EQ(g_session.m_mailAttachedAmount, 500);
}

TEST_F(PlainRequestTest, SpecialPetEmotionsNeedAClosePet) {
  Msg(MM_REQ_01A9, -1);
  // One below the limit: emotion 50000 is refused at 899 and goes out at 900, with nothing else
  // changed between the two tries.
  g_session.m_petIntimacy = 899;
  Msg(MM_REQ_01A9, 50000);
  // Covers both messages so far, the negative emotion and the one refused for low intimacy.
  EXPECT_TRUE(SentNothing());
  g_session.m_petIntimacy = 900;
  Msg(MM_REQ_01A9, 50000);
  // Offset 2 skips the packet id, so this reads the emotion number. Taking the packet here also
  // leaves the queue empty for the last check.
  EXPECT_EQ(Next().U32(2), 50000u);
  Msg(MM_REQ_02BA, 27);  // no such slot
  EXPECT_TRUE(SentNothing());
}

}  // namespace
