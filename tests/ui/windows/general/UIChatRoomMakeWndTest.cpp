// The chat-room forms: the checks of OK in their order, the member limit list, the access choice, the
// change form's filling and the status that forbids a room.
#include "../DialogWndFixture.h"
#include "game/RequestRecords.h"
#include "session/Session.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/UITitleBalloon.h"
#include "ui/windows/general/UIChatRoomMakeWnd.h"

namespace {

// What a request carried, copied while it was sent.
struct SentRoom {
  // The message number that was sent, which tells a creation from a change, since both carry the
  // same record.
  int message;
  std::string title, password;
  // publicFlag is 1 for an open room and 0 for a closed one, the reverse of the form's GetAccess,
  // which gives 1 for closed. A new room is sent with roomId -1.
  int32_t publicFlag, limit, roomId;
};

// Opens the forms on the dialog fixture and keeps a copy of each create or change request in
// rooms. Submit drives one pass through the form, and the tests then compare the boxes shown with
// the requests sent.
class UIChatRoomMakeWndTest : public DialogWndTest {
 public:
  void SetUp() override {
    DialogWndTest::SetUp();
    // The hook is static while the fixture is a new object for each test, so it has to be set
    // again here with the current this.
    RecordingMode::s_watch = [this](const std::array<intptr_t, 4>& m) {
      // This check has to come before the cast: m[1] is read as a ChatRoomInfo only for these two
      // messages.
      if (m[0] != MM_REQ_CREATE_CHATROOM && m[0] != MM_REQ_CHANGE_CHATROOM) return;
      const auto* r = reinterpret_cast<const ChatRoomInfo*>(m[1]);
      rooms.push_back(
          {static_cast<int>(m[0]), r->title, r->password, r->publicFlag, r->memberLimit, r->roomId});
    };
  }
  // Fills the form and presses OK; the modal boxes it showed.
  std::vector<std::string> Submit(UIChatRoomMakeWnd* w, const char* title, bool closed,
                                  const char* password) {
    // Emptied first, so that the list returned holds the boxes of this OK alone.
    boxes.clear();
    InMode([&](RecordingMode&) {
      w->GetTitleEdit()->SetText(title);
      w->GetPasswordEdit()->SetText(password);
      // The two access radios are clicked by place, at y 75: x 86 for closed, x 46 for public.
      ClickAt(w, closed ? 86 : 46, 75);
      // Read before OK is pressed, because a request that goes out closes the form and w must not
      // be used after that.
      access = w->GetAccess();
      Press(w, ID_OK);
    });
    return boxes;
  }
  std::vector<SentRoom> rooms;
  int access = -1;
};

// The first case leaves both the title and the password empty and expects message 13 alone, so the
// title is checked first and one refusal ends the checks. In a closed room an empty password gives
// 15 and three characters give 16, while four pass. A public room skips both password checks.
TEST_F(UIChatRoomMakeWndTest, OkChecksTheTitleAndThePasswordInOrder) {
  struct Case {
    const char* title;
    bool closed;
    const char* password;
    int refusal;  // 0: sent
  } cases[] = {{"", true, "", 13},        {"Room", true, "", 15}, {"Room", true, "abc", 16},
               {"Room", true, "abcd", 0}, {"Room", false, "", 0}, {"Room", false, "xy", 0}};
  for (const Case& c : cases) {
    // rooms keeps growing across the cases, so it is emptied for the size check below to count
    // this case alone.
    rooms.clear();
    auto* w = Open<UIChatRoomMakeWnd>(WID_CHAT_ROOM_MAKE);
    const auto shown = Submit(w, c.title, c.closed, c.password);
    EXPECT_EQ(access, c.closed ? 1 : 0) << "the radio clicked";
    if (c.refusal) {
      EXPECT_EQ(shown, std::vector<std::string>{MsgStr(c.refusal)}) << c.title << "/" << c.password;
      EXPECT_TRUE(rooms.empty());
      EXPECT_NE(g_windowMgr.FindWindow(WID_CHAT_ROOM_MAKE), nullptr) << "a refusal keeps the form";
    } else {
      ASSERT_EQ(rooms.size(), 1u) << c.password;
      EXPECT_EQ(rooms[0].title, "Room");
      EXPECT_EQ(rooms[0].password, c.password) << "a public room sends what was typed";
      EXPECT_EQ(rooms[0].publicFlag, c.closed ? 0 : 1);
      EXPECT_EQ(rooms[0].limit, 20);
      EXPECT_EQ(rooms[0].roomId, -1);
      EXPECT_EQ(g_windowMgr.FindWindow(WID_CHAT_ROOM_MAKE), nullptr);
    }
    // A refused form is still open. It is deleted and the deletion carried out by ProcessInput, so
    // that the next case starts with a fresh form.
    g_windowMgr.DeleteWindow(WID_CHAT_ROOM_MAKE);
    g_windowMgr.ProcessInput();
  }
}

// Both drop-down lists answer with the same UM_COMBOBOX_SELECTED message, so the form has to
// remember which list was opened last. Button 162 opens the limit list and 163 the type list.
TEST_F(UIChatRoomMakeWndTest, TheLimitListSetsTheLimitAndTheTypeListChangesNothingSent) {
  auto* w = Open<UIChatRoomMakeWnd>(WID_CHAT_ROOM_MAKE);
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(2, 2), Ref(dialogart::kTitle));
  EXPECT_EQ(w->GetPixelRef(2, 40), Ref(dialogart::kChatBg));
  EXPECT_EQ(w->GetLimitText()->GetFullText(), std::string("20 ") + MsgStr(131));
  InMode([&](RecordingMode&) { Press(w, 162); });
  EXPECT_EQ(w->GetOpenList(), 0);
  ASSERT_NE(g_windowMgr.FindWindow(WID_DROP_DOWN), nullptr);
  // Row 3 of the limit list stands for 10 members, in place of the 20 a new form starts with.
  w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, 3, 0, 0, 0);
  EXPECT_EQ(w->GetLimit(), 10);
  EXPECT_EQ(w->GetLimitText()->GetFullText(), std::string("10 ") + MsgStr(131));
  w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, 9, 0, 0, 0);  // outside the rows
  EXPECT_EQ(w->GetLimit(), 10);
  InMode([&](RecordingMode&) { Press(w, 163); });
  // Row 0 arrives while the type list is the open one, so the limit has to stay 10.
  w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, 0, 0, 0, 0);
  EXPECT_EQ(w->GetLimit(), 10);
  Submit(w, "Ten", false, "");
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms[0].limit, 10);
}

TEST_F(UIChatRoomMakeWndTest, TheChangeFormStartsFromTheRoomAndSendsAChange) {
  auto* w = Open<UIChatRoomChangeWnd>(WID_CHAT_ROOM_CHANGE);
  ChatRoomTitleInfo room;
  room.title = "Old room";
  room.password = "pass";
  room.type = 0;
  room.memberLimit = 5;
  // The room goes in by address and is a local of this test. Its type 0 means closed, which the
  // form shows as access 1 and sends back as publicFlag 0.
  w->SendMsg(nullptr, UIChatRoomMakeWnd::UM_CHATROOM_FILL, reinterpret_cast<intptr_t>(&room), 0, 0, 0);
  EXPECT_EQ(w->GetLimit(), 5);
  EXPECT_EQ(w->GetLimitText()->GetFullText(), std::string("20 ") + MsgStr(131)) << "the row shown stays";
  EXPECT_EQ(w->GetAccess(), 1);
  EXPECT_EQ(g_windowMgr.GetFocus(), w->GetTitleEdit());
  InMode([&](RecordingMode&) { Press(w, ID_OK); });
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms[0].message, MM_REQ_CHANGE_CHATROOM);
  EXPECT_EQ(rooms[0].title, "Old room");
  // The limit sent is the room's 5 and not the 20 still shown in the text, so the value is kept
  // apart from the row on display.
  EXPECT_EQ(rooms[0].limit, 5);
  EXPECT_EQ(rooms[0].publicFlag, 0);
}

TEST_F(UIChatRoomMakeWndTest, AnOpeningUnderTheForbiddingStatusIsRefused) {
  // State 29 is the one that forbids a room. The form is made first and refused afterwards, with
  // message 661, once the window manager has run OnProcess and ProcessInput.
  g_session.m_activeStates = {29};
  Open<UIChatRoomMakeWnd>(WID_CHAT_ROOM_MAKE);
  g_windowMgr.OnProcess();
  g_windowMgr.ProcessInput();
  // g_session is global, so the state is taken back before it can reach another test.
  g_session.m_activeStates.clear();
  EXPECT_EQ(boxes, std::vector<std::string>{MsgStr(661)});
  EXPECT_EQ(g_windowMgr.FindWindow(WID_CHAT_ROOM_MAKE), nullptr);
}

}  // namespace
