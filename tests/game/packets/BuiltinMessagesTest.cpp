// The Korean service's built-in message texts reach the player through the packets that show them: the
// lines and boxes carry the texts, never the placeholder of a missing id.
#include "ZoneMail.h"
#include "ZonePacketFixture.h"
#include "ZoneSocial.h"
#include "app/MsgStrTexts.h"
#include "platform/CodePage.h"
#include "ui/UIListBox.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UIExchangeAcceptWnd.h"

#include <cstring>

namespace {

using namespace zonetest;
namespace reply = testserver::reply;

class BuiltinMessagesTest : public ZonePacketTest {
 protected:
  void SetUp() override {
    ZonePacketTest::SetUp();
    g_serviceType = 0;
    InitMsgStringTable();  // the built-in texts, not the fixture's numbered table
  }
};

TEST_F(BuiltinMessagesTest, AppraisalAndMailResultsPrintTheirBuiltInTexts) {
  const struct {
    std::vector<uint8_t> packet;
    const char* text;
  } cases[] = {
      {reply::IdentifyResult(2, 1), "아이템 감정 실패"},
      {reply::ByteResult(0x0245, 0), "메일 아이템을 수령했습니다."},
      {reply::ByteResult(0x0245, 1), "메일 아이템을 수령하지 못했습니다."},
      {reply::MailIdResult(0x0257, 3, 0), "메일 삭제가 성공하였습니다."},
      {reply::MailIdResult(0x0257, 3, 1), "메일 삭제가 실패하였습니다."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    chat->lines.clear();
    Play(c.packet);
    ASSERT_EQ(chat->lines.size(), 1u);
    EXPECT_EQ(chat->lines[0].text, plat::Cp949(c.text));
  }
}

TEST_F(BuiltinMessagesTest, TheFriendRequestBoxAsksWithTheRequestersName) {
  Play(reply::FriendRequest({2000101, 150101, "Brisa"}));
  auto* box = dynamic_cast<UIFriendAcceptWnd*>(g_windowMgr.FindWindow(WID_FRIEND_ACCEPT));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->GetViewer(), nullptr);
  std::string shown;
  for (const std::string& row : box->GetViewer()->m_rows) shown += row;
  EXPECT_EQ(shown.find("NO MSG"), std::string::npos) << shown;
  EXPECT_NE(shown.find(std::string("(Brisa)") + plat::Cp949("님이 친구 신청을")), std::string::npos) << shown;
  g_windowMgr.DeleteWindow(WID_FRIEND_ACCEPT);
}

// A notice about someone names them, and one with a reason gives it: the texts take what the packets carry.
TEST_F(BuiltinMessagesTest, NoticesAboutSomeoneNameThemAndGiveTheReason) {
  g_session.SetCharName("Ilse");
  const struct {
    std::vector<uint8_t> packet;
    std::vector<const char*> lines;
  } cases[] = {
      {reply::GuildMemberLeft("Brisa", "too busy"),
       {"Brisa님이 길드에서 탈퇴했습니다.", "탈퇴 사유: too busy"}},
      {reply::GuildMemberExpelled("Brisa", "rude", "brisa1"),
       {"Brisa님이 길드에서 추방되었습니다.", "추방 사유: rude"}},
      {reply::GuildDisbandReason("tired"), {"길드 해산 사유: tired"}},
      {reply::Divorce("Brisa"), {"Ilse님과 Brisa님이 이혼했습니다."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    chat->lines.clear();
    Play(c.packet);
    ASSERT_EQ(chat->lines.size(), c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(chat->lines[i].text, plat::Cp949(c.lines[i]));
  }
  g_session.SetCharName("");
}

// The texts the packets above are checked by, and the ids whose texts a player quoted missing, as the
// table holds them.
TEST(BuiltinMessageTable, HoldsTheQuotedTextsInIdOrder) {
  const struct {
    int id;
    const char* text;
  } quoted[] = {
      {492, "아이템 감정 실패"},
      {818, "(%s)님이 친구 신청을 하셨습니다. 친구가 되시겠습니까?"},
      {1029, "메일 아이템을 수령했습니다."},
      {1030, "메일 아이템을 수령하지 못했습니다."},
      {1038, "메일 삭제가 성공하였습니다."},
      {1039, "메일 삭제가 실패하였습니다."},
  };
  for (const auto& q : quoted) {
    const BuiltinMsg* found = nullptr;
    for (size_t i = 0; i < kBuiltinMsgCount; ++i)
      if (kBuiltinMsgs[i].id == q.id) found = &kBuiltinMsgs[i];
    ASSERT_NE(found, nullptr) << "message " << q.id;
    EXPECT_STREQ(found->text, q.text);
  }
  // The table is read by id: a text out of order or twice would hide a later one.
  for (size_t i = 1; i < kBuiltinMsgCount; ++i) EXPECT_LT(kBuiltinMsgs[i - 1].id, kBuiltinMsgs[i].id);
}

}  // namespace
