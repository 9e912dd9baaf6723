// Chat-room, party, guild, friend and family requests against the test server.
#include "RequestFixture.h"
#include "platform/CodePage.h"
#include "ui/WindowIds.h"

namespace {

// Sends social messages to the game mode and checks both the packets they produce and the
// conditions that hold a request back. One table test compares whole packets, and the others
// change the session, the guild info, the clock or the open windows between messages and then look
// at the next packet, the notices or the silence. Steps within a test build on the state left by
// earlier ones, so their order matters. kOther is the account id of another player.
constexpr uint32_t kOther = 2000077;

class SocialRequestTest : public RequestTest {
 protected:
  // The session is global, so the flags that gate these requests are put back to known values: not
  // a party leader, parties allowed and emblems on.
  void SetUp() override {
    RequestTest::SetUp();
    g_session.ClearPartyList();
    g_session.m_isPartyLeader = 0;
    g_session.m_isNoPartyMap = 0;
    g_session.m_isGuildEmblemOn = 1;
    g_languageFlag = 0;
  }
};

TEST_F(SocialRequestTest, EachSocialMessageSendsItsRequest) {
  const uint32_t aid = g_session.m_accountId, gid = g_session.m_charId;
  // The room request is 18 bytes long: id 2, length 2, member limit 2, one flag byte, password 8
  // and the 3 letters of the title, which has no fixed width.
  ChatRoomInfo room{"Fun", "pw", 1, 0, 20, 0};
  // Some requests take fields from stored state and not from the message. Creating a party sends
  // this name, leaving the guild sends guild id 9, and the proposal and adoption answers send 31
  // and 32 before their own value.
  g_session.m_newPartyName = "Team";
  g_guildInfo.m_guildId = 9;
  mode.m_requesterAid = 31;
  mode.m_requesterGid = 32;
  // Each row gives a label, the message, its three arguments and the exact bytes expected.
  // Argument order need not match the wire: the role request puts its number before the name. The
  // guild and ally invitations add the player's own account and character ids after the target.
  RunTable({
      {"room", MM_REQ_CREATE_CHATROOM, Ptr(&room), 0, 0,
       Wire().U16(0x00d5).U16(18).U16(20).U8(1).Text("pw", 8).Text("Fun", 3).Bytes()},
      {"enter", MM_REQ_ENTER_CHATROOM, 5, Ptr("pw"), 0, Wire().U16(0x00d9).U32(5).Text("pw", 8).Bytes()},
      {"role", MM_REQ_00E0, Ptr("Bob"), 1, 0, Wire().U16(0x00e0).U32(1).Text("Bob", 24).Bytes()},
      {"expel", MM_REQ_00E2, Ptr("Bob"), 0, 0, Wire().U16(0x00e2).Text("Bob", 24).Bytes()},
      {"make party", MM_REQ_CREATE_PARTY, 0, 1, 0, Wire().U16(0x01e8).Text("Team", 24).U8(1).U8(0).Bytes()},
      {"invite", MM_REQ_PARTY_INVITE, Ptr("Alice"), 0, 0, Wire().U16(0x02c4).Text("Alice", 24).Bytes()},
      {"invite answer", MM_REPLY_PARTY_INVITE, 77, 1, 0, Wire().U16(0x02c7).U32(77).U8(1).Bytes()},
      {"leave party", MM_REQ_LEAVE_PARTY, 0, 0, 0, Wire().U16(0x0100).Bytes()},
      {"options", MM_REQ_CHANGE_PARTY_OPTIONS, 3, 0, 0, Wire().U16(0x0102).U32(3).Bytes()},
      {"01e7", MM_REQ_01E7, 0, 0, 0, Wire().U16(0x01e7).Bytes()},
      {"guild base", MM_REQ_GUILD_014D, 0, 0, 0, Wire().U16(0x014d).Bytes()},
      {"guild page", MM_REQ_GUILD_INFO, 2, 0, 0, Wire().U16(0x014f).U32(2).Bytes()},
      {"emblem", MM_REQ_GUILD_0151, 9, 0, 0, Wire().U16(0x0151).U32(9).Bytes()},
      {"0157", MM_REQ_GUILD_0157, 4, 0, 0, Wire().U16(0x0157).U32(4).Bytes()},
      {"leave guild", MM_REQ_GUILD_0159, Ptr("bye"), 0, 0,
       Wire().U16(0x0159).U32(9).U32(aid).U32(gid).Text("bye", 40).Bytes()},
      {"make guild", MM_REQ_CREATE_GUILD, Ptr("Lions"), 0, 0,
       Wire().U16(0x0165).U32(gid).Text("Lions", 24).Bytes()},
      {"join answer", MM_REQ_016B, 1, 2, 0, Wire().U16(0x016b).U32(1).U32(2).Bytes()},
      {"guild invite", MM_REQ_0168, kOther, 0, 0, Wire().U16(0x0168).U32(kOther).U32(aid).U32(gid).Bytes()},
      {"notice", MM_REQ_016E, 9, Ptr("Subj"), Ptr("Notice"),
       Wire().U16(0x016e).U32(9).Text("Subj", 60).Text("Notice", 120).Bytes()},
      {"ally", MM_REQ_0170, kOther, 0, 0, Wire().U16(0x0170).U32(kOther).U32(aid).U32(gid).Bytes()},
      {"ally answer", MM_REQ_0172, 3, 4, 0, Wire().U16(0x0172).U32(3).U32(4).Bytes()},
      {"relation", MM_REQ_0183, 5, 6, 0, Wire().U16(0x0183).U32(5).U32(6).Bytes()},
      {"account name", MM_REQ_01DF, kOther, 0, 0, Wire().U16(0x01df).U32(kOther).Bytes()},
      {"proposal", MM_REQ_01E3, 0, 1, 0, Wire().U16(0x01e3).U32(31).U32(32).U32(1).Bytes()},
      {"adoption", MM_REQ_01F7, 0, 2, 0, Wire().U16(0x01f7).U32(31).U32(32).U32(2).Bytes()},
      {"friend answer", MM_REQ_0208, 1, 2, 0, Wire().U16(0x0208).U32(1).U32(2).U32(0).Bytes()},
      {"friend remove", MM_REQ_0203, 1, 2, 0, Wire().U16(0x0203).U32(1).U32(2).Bytes()},
      {"adopt", MM_REQ_01F9, kOther, 0, 0, Wire().U16(0x01f9).U32(kOther).Bytes()},
  });
  // Creating a room also keeps its settings in the mode, and the later request to enter room 5
  // leaves them as they were.
  EXPECT_EQ(mode.m_curChatRoom.title, "Fun");
  EXPECT_EQ(mode.m_curChatRoom.password, "pw");
  EXPECT_EQ(mode.m_curChatRoom.memberLimit, 20);
}

TEST_F(SocialRequestTest, ChatRoomEntryWaitsASecondForItsAnswer) {
  // A null password is sent as eight zero bytes.
  Msg(MM_REQ_ENTER_CHATROOM, 5, 0);
  ExpectRequest(Next(), {"enter", 0, 0, 0, 0, Wire().U16(0x00d9).U32(5).Zeros(8).Bytes()});
  // The wait is exclusive: at exactly 1000 ms the second request is still held back, and at 1001
  // ms it goes out.
  clock.Advance(1000);
  Msg(MM_REQ_ENTER_CHATROOM, 5, 0);
  EXPECT_TRUE(SentNothing());
  clock.Advance(1);
  Msg(MM_REQ_ENTER_CHATROOM, 5, 0);
  EXPECT_EQ(Next().id, 0x00d9);
  // Changing and leaving need the chat-room window.
  ChatRoomInfo room{"Fun", "", 0, 0, 5, 3};
  Msg(MM_REQ_CHANGE_CHATROOM, Ptr(&room));
  Msg(MM_REQ_LEAVE_CHATROOM);
  EXPECT_TRUE(SentNothing());
  g_windowMgr.MakeWindow(WID_CHAT_ROOM);
  Msg(MM_REQ_CHANGE_CHATROOM, Ptr(&room));
  EXPECT_EQ(Next().id, 0x00de);
  Msg(MM_REQ_LEAVE_CHATROOM);
  EXPECT_EQ(Next().id, 0x00e3);
  // Five seconds is well past the one-second wait, so the silence that follows comes from the
  // chat-room window, which the leave request alone does not close.
  clock.Advance(5000);
  Msg(MM_REQ_ENTER_CHATROOM, 5, 0);  // not while in a room
  EXPECT_TRUE(SentNothing());
}

TEST_F(SocialRequestTest, NamesThatDoNotFitAreRefused) {
  // The name field is 24 bytes and needs a terminating zero, so 23 characters fit and 24 do not.
  const std::string name23(23, 'a'), name24(24, 'a');
  Msg(MM_REQ_PARTY_INVITE, Ptr(name23.c_str()));
  EXPECT_EQ(Next().Text(2, 24), name23);
  Msg(MM_REQ_PARTY_INVITE, Ptr(name24.c_str()));
  Msg(MM_REQ_CREATE_GUILD, Ptr(name24.c_str()));
  EXPECT_EQ(notices, (std::vector<std::string>{MsgStr(531), MsgStr(531)}));
  // A guild name may neither start nor end with the full-width space.
  for (const char* bad : {"\xA1\xA1Lions", "Lions\xA1\xA1"}) Msg(MM_REQ_CREATE_GUILD, Ptr(bad));
  EXPECT_EQ(notices.back(), "Can NOT use space in Guild Name !!");
  // Two names that were too long and two with a full-width space at an end make four notices.
  EXPECT_EQ(notices.size(), 4u);
  EXPECT_TRUE(SentNothing());
  // A two-byte character is never cut in half: a reason of 38 bytes and one such character keeps 38.
  const int savedCodePage = plat::GetCodePage();
  // The code page decides which bytes begin a two-byte character, so the cut depends on it. It is
  // global and is put back at the end.
  plat::SetCodePage(949);
  // The reason field holds 40 bytes including the terminating zero, so 39 are usable. 38 + 2 is
  // 40, and the whole character is dropped; 37 + 2 is 39 and fits.
  const std::string korean = std::string(38, 'b') + "\xB0\xA1";
  Msg(MM_REQ_GUILD_0159, Ptr(korean.c_str()));
  // The reason starts at offset 14, after the 2-byte packet id and three 4-byte ids.
  EXPECT_EQ(Next().Text(14, 40), std::string(38, 'b'));
  const std::string fits = std::string(37, 'b') + "\xB0\xA1";
  Msg(MM_REQ_GUILD_0159, Ptr(fits.c_str()));
  EXPECT_EQ(Next().Text(14, 40), fits);
  plat::SetCodePage(savedCodePage);
}

TEST_F(SocialRequestTest, GuildMasterListsAndChecks) {
  // Not the master: nothing.
  Msg(MM_REQ_GUILD_POSITIONS);
  Msg(MM_REQ_GUILD_POSITION_INFO);
  Msg(MM_REQ_GUILD_015D, Ptr("Lions"));
  EXPECT_TRUE(SentNothing());
  g_guildInfo.m_isMaster = 1;
  g_guildInfo.m_name = "Lions";
  // The member position list goes even when empty.
  Msg(MM_REQ_GUILD_POSITIONS);
  // The length of 4 covers only the packet id and the length field itself.
  ExpectRequest(Next(), {"no positions", 0, 0, 0, 0, Wire().U16(0x0155).U16(4).Bytes()});
  // One entry adds three 4-byte values, account, character and position, which makes the length 4
  // + 12 = 16.
  g_guildInfo.m_pendingMemberPositions[kOther] = {kOther, 77, 3};
  Msg(MM_REQ_GUILD_POSITIONS);
  ExpectRequest(Next(),
                {"positions", 0, 0, 0, 0, Wire().U16(0x0155).U16(16).U32(kOther).U32(77).U32(3).Bytes()});
  // Sending empties the pending list, so the same changes do not go out again with the next
  // request.
  EXPECT_TRUE(g_guildInfo.m_pendingMemberPositions.empty());
  GuildPositionInfo boss;
  boss.m_positionId = 1;
  // Both rights travel together in one value, 0x11 when both are set. The whole packet is 4 + 4 *
  // 4 + 24 = 44 bytes.
  boss.m_canInvite = boss.m_canExpel = 1;
  boss.m_index = 6;
  boss.m_tax = 10;
  boss.m_title = "Boss";
  g_guildInfo.m_pendingPositions[1] = boss;
  Msg(MM_REQ_GUILD_POSITION_INFO);
  ExpectRequest(Next(),
                {"rights", 0, 0, 0, 0,
                 Wire().U16(0x0161).U16(44).U32(1).U32(0x11).U32(6).U32(10).Text("Boss", 24).Bytes()});
  // Disbanding needs the guild's own name.
  Msg(MM_REQ_GUILD_015D, Ptr("Tigers"));
  EXPECT_EQ(notices.back(), MsgStr(366));
  Msg(MM_REQ_GUILD_015D, Ptr("Lions"));
  ExpectRequest(Next(), {"disband", 0, 0, 0, 0, Wire().U16(0x015d).Text("Lions", 40).Bytes()});
  // The emblem upload: master only, at most 2048 bytes.
  const std::vector<uint8_t> emblem(2044, 0x42), big(2045, 0x42);
  Msg(MM_REQ_GUILD_0153, Ptr(big.data()), static_cast<intptr_t>(big.size()));
  EXPECT_TRUE(SentNothing());
  Msg(MM_REQ_GUILD_0153, Ptr(emblem.data()), static_cast<intptr_t>(emblem.size()));
  testserver::ClientPacket upload = Next();
  EXPECT_EQ(upload.bytes.size(), 2048u);
  EXPECT_EQ(upload.U8(2047), 0x42u);
  // Expelling a member needs the master or the expel right.
  GuildMemberRef member{9, kOther, 77};
  // The master flag is dropped first, so that the expel right alone decides the two attempts
  // below.
  g_guildInfo.m_isMaster = 0;
  Msg(MM_REQ_GUILD_015B, Ptr(&member), Ptr("rude"));
  EXPECT_TRUE(SentNothing());
  g_guildInfo.m_canExpel = 1;
  Msg(MM_REQ_GUILD_015B, Ptr(&member), Ptr("rude"));
  ExpectRequest(
      Next(), {"expel", 0, 0, 0, 0, Wire().U16(0x015b).U32(9).U32(kOther).U32(77).Text("rude", 40).Bytes()});
  // No emblem request for guild 0 or with emblems switched off.
  g_session.m_isGuildEmblemOn = 0;
  Msg(MM_REQ_GUILD_0151, 9);
  Msg(MM_REQ_GUILD_0151, 0);
  EXPECT_TRUE(SentNothing());
}

TEST_F(SocialRequestTest, PartyWindowsMarksAndNotices) {
  // Party creation: refused on a no-party map, a name that does not fit shows 531, else the window opens.
  g_session.m_isNoPartyMap = 1;
  Msg(MM_OPEN_PARTY_CREATE, Ptr("Team"));
  EXPECT_EQ(notices.back(), MsgStr(1387));
  g_session.m_isNoPartyMap = 0;
  Msg(MM_OPEN_PARTY_CREATE, Ptr("Team"));
  EXPECT_NE(g_windowMgr.FindWindow(WID_PARTY_SETTING), nullptr);
  // The name is stored when the window opens, and the create request later reads it from the
  // session, not from its message.
  EXPECT_EQ(g_session.m_newPartyName, "Team");
  // Expelling needs the leader flag and takes the member's account id.
  PartyMemberInfo member;
  member.m_isValid = 1;
  member.m_aid = kOther;
  member.m_characterName = "Bob";
  // The expel message carries only a name. The account id in the request comes from this party
  // entry.
  g_session.UpdatePartyMember(member);
  Msg(MM_REQ_EXPEL_PARTY_MEMBER, Ptr("Bob"));
  EXPECT_TRUE(SentNothing());
  g_session.m_isPartyLeader = 1;
  Msg(MM_REQ_EXPEL_PARTY_MEMBER, Ptr("Bob"));
  ExpectRequest(Next(), {"expel", 0, 0, 0, 0, Wire().U16(0x0103).U32(kOther).Text("Bob", 24).Bytes()});
  // Minimap marks take the member's colour.
  Msg(MM_MEMBER_MARK_SET, kOther, 30, 40);
  ASSERT_EQ(mode.m_memberMarks.count(kOther), 1u);
  EXPECT_EQ(mode.m_memberMarks[kOther].color, g_session.GetPartyMemberByAid(kOther).m_color);
  EXPECT_EQ(mode.m_memberMarks[kOther].x, 30);
  // Account 5 is not in the party list and still gets a mark, which is the one that remains after
  // kOther's is removed.
  Msg(MM_MEMBER_MARK_SET, 5, 1, 1);
  Msg(MM_MEMBER_MARK_REMOVE, kOther);
  EXPECT_EQ(mode.m_memberMarks.size(), 1u);
  Msg(MM_MEMBER_MARK_CLEAR);
  EXPECT_TRUE(mode.m_memberMarks.empty());
  // Refusing an invitation forgets the party name.
  g_session.m_partyName = "Other";
  Msg(MM_REPLY_PARTY_INVITE, 7, 0);
  // The answer byte follows the 2-byte packet id and the 4-byte party id.
  EXPECT_EQ(Next().U8(6), 0u);
  EXPECT_TRUE(g_session.m_partyName.empty());
  // Guild log-in notices only with the option on.
  notices.clear();
  g_session.m_isShowLogInOut = 0;
  Msg(MM_GUILD_MEMBER_LOGIN_NOTICE, Ptr("Bob"), 1);
  EXPECT_TRUE(notices.empty());
  g_session.m_isShowLogInOut = 1;
  Msg(MM_GUILD_MEMBER_LOGIN_NOTICE, Ptr("Bob"), 1);
  Msg(MM_GUILD_MEMBER_LOGIN_NOTICE, Ptr("Bob"), 2);
  Msg(MM_GUILD_MEMBER_LOGIN_NOTICE, Ptr("Bob"), 0);
  // Three messages give two notices: the last argument chooses the text, and one of the values 1,
  // 2 and 0 shows nothing.
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_NE(notices[0].find("Bob"), std::string::npos);
  EXPECT_NE(notices[0], notices[1]);
}

}  // namespace
