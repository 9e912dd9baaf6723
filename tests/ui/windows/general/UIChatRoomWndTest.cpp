// The chat-room window: its title line, members by role and name, the lines with their senders, what a
// typed line becomes, the owner's member menu, resizing and its saved rectangle.
#include "../DialogWndFixture.h"
#include "game/ChatCommand.h"
#include "session/Session.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIResizeGrip.h"
#include "ui/UITextList.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/general/UIChatRoomWnd.h"

#include <cstring>
#include <utility>

namespace {

class UIChatRoomWndTest : public DialogWndTest {
 public:
  void SetUp() override {
    DialogWndTest::SetUp();
    InitChatCommandTable();
    std::strcpy(g_session.m_charName, "Hero");
  }
  UIChatRoomWnd* Room(int limit = 20, int count = 3, int isPublic = 1) {
    auto* w = Open<UIChatRoomWnd>(WID_CHAT_ROOM);
    ChatRoomTitleInfo room;
    room.title = "Inn talk";
    room.type = isPublic;
    room.memberCount = count;
    room.memberLimit = limit;
    room.roomId = 77;
    w->SendMsg(nullptr, UIChatRoomWnd::UM_CHATROOM_INFO, reinterpret_cast<intptr_t>(&room), 0, 0, 0);
    // The default place lies beyond a 640-pixel screen's right edge.
    w->Move(100, 100);
    return w;
  }
  static void Member(UIChatRoomWnd* w, const char* name, int role) {
    w->SendMsg(nullptr, UIChatRoomWnd::UM_CHATROOM_ADDMEMBER, reinterpret_cast<intptr_t>(name), role, 0, 0);
  }
  // A right click on a row of the member list.
  void RightClickMember(UIChatRoomWnd* w, int row) {
    UITextList* list = reinterpret_cast<UITextList*>(w->GetMemberList());
    int x = 10, y = 14 * row + 5;
    list->GetAbsPos(x, y);
    clock.Advance(1000);  // not a double click with the press before
    Frame(x, y, false, true);
    Frame(x, y);
  }
};

TEST_F(UIChatRoomWndTest, TheTitleLineFollowsTheRoomAndMembersAreSortedWithTheOwnerInTeal) {
  UIChatRoomWnd* w = Room(20, 3);
  EXPECT_EQ(w->GetTitleText(), std::string(MsgStr(90)) + "Inn talk (3/20)");
  w = Room(5, 2, 0);
  EXPECT_EQ(w->GetTitleText(), std::string(MsgStr(89)) + "Inn talk (2/5)");
  Member(w, "Zed", 1);
  Member(w, "Hero", 0);
  Member(w, "Amy", 1);
  auto* list = reinterpret_cast<UITextList*>(w->GetMemberList());
  EXPECT_EQ(list->m_rows, (std::vector<std::string>{"Zed", "Hero", "Amy"})) << "added in arrival order";
  w->SendMsg(nullptr, UIChatRoomWnd::UM_CHATROOM_SETROLE, reinterpret_cast<intptr_t>("Zed"), 0, 0, 0);
  EXPECT_EQ(list->m_rows, (std::vector<std::string>{"Amy", "Hero", "Zed"})) << "rebuilt in name order";
  EXPECT_EQ(list->m_colors, (std::vector<uint32_t>{0x000000, 0x808000, 0x808000}));
  w->SendMsg(nullptr, UIChatRoomWnd::UM_CHATROOM_REMOVEMEMBER, reinterpret_cast<intptr_t>("Amy"), 0, 0, 0);
  w->SendMsg(nullptr, UIChatRoomWnd::UM_CHATROOM_REMOVEMEMBER, reinterpret_cast<intptr_t>("Nobody"), 0, 0, 0);
  EXPECT_EQ(list->m_rows, (std::vector<std::string>{"Hero", "Zed"}));
  Draw(w);
  EXPECT_GT(Count(list, 0x008080, 0, 0, list->GetWidth(), 14), 5) << "the owner's name in teal";
  EXPECT_EQ(w->GetPixelRef(2, 2), Ref(dialogart::kTitle));
}

TEST_F(UIChatRoomWndTest, LinesKeepTheirSenderAndAreCutToTheWindowsWidth) {
  EXPECT_EQ(UIChatRoomWnd::SenderOf(plat::Cp949("(abc)님이 입장 하였습니다.")), "abc");
  EXPECT_EQ(UIChatRoomWnd::SenderOf(plat::Cp949("(abc)님이 퇴장 하였습니다.")), "abc");
  EXPECT_EQ(UIChatRoomWnd::SenderOf("Bob : hello : there"), "Bob");
  EXPECT_EQ(UIChatRoomWnd::SenderOf("no sender"), "");
  UIChatRoomWnd* w = Room();
  g_windowMgr.SendMsg(UIWM_CHATROOM_ADDLINE,
                      reinterpret_cast<intptr_t>("Bob : a line long enough to be cut into two pieces"), 0xFF,
                      0, 0);
  g_windowMgr.SendMsg(UIWM_CHATROOM_ADDLINE, reinterpret_cast<intptr_t>("Hero : mine"), 0, 0, 0);
  UIPlainTextList* lines = w->GetLines();
  ASSERT_EQ(lines->GetCount(), 3);
  // Cut by the drawn width beside the bar, after a blank: no word is cut, and nothing is lost.
  EXPECT_LE(lines->GetTextWidth(lines->m_rows[0].c_str(), 0, 0, 12, 0), lines->GetWidth() - 3 - 16);
  EXPECT_EQ(lines->m_rows[0].back(), ' ');
  EXPECT_EQ(lines->m_rows[0] + lines->m_rows[1], "Bob : a line long enough to be cut into two pieces");
  EXPECT_EQ(lines->m_extras, (std::vector<std::string>{"Bob", "Bob", ""})) << "the own name is no partner";
  EXPECT_EQ(lines->m_colors[0], 0xFFu);
}

TEST_F(UIChatRoomWndTest, ATypedLineGoesToTheSelectedMemberAsAWhisperElseToTheRoom) {
  UIChatRoomWnd* w = Room();
  Member(w, "Hero", 0);
  Member(w, "Zed", 1);
  WatchText(MM_SEND_WHISPER, 1);
  Sent sent = InMode([&](RecordingMode&) {
    RightClickMember(w, 1);  // Zed
    g_windowMgr.SetFocus(w->GetEdit());
    Type("psst");
    Key(plat::VK_RETURN);
  });
  EXPECT_EQ(texts, std::vector<std::string>{"Zed"});
  EXPECT_EQ(g_windowMgr.GetOutgoingChat(), "psst");
  EXPECT_STREQ(w->GetEdit()->GetText(), "") << "sent lines leave the edit";
  EXPECT_EQ(w->GetEdit()->GetHistory(), std::vector<std::string>{"psst"});
  // The own name selected: the line goes to the room as the room's chat (command 50).
  sent = InMode([&](RecordingMode&) {
    RightClickMember(w, 0);
    g_windowMgr.SetFocus(w->GetEdit());
    Type("hello all");
    Key(plat::VK_RETURN);
    Type("/savechat");
    Key(plat::VK_RETURN);
  });
  const Sent commands = Of(sent, MM_RUN_CHAT_COMMAND);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0][1], 50);
  EXPECT_EQ(commands[1][1], 52);
  EXPECT_TRUE(Of(sent, MM_SEND_WHISPER).empty());
}

// The room's lines go to "Chat\<title>.txt" below the working folder (the next save to the first free
// numbered name), its report to "Report\<own name>.txt" with the key line; a title that could name another
// folder stays a plain name part.
TEST_F(UIChatRoomWndTest, TheLogAndTheReportGoUnderTheirFoldersWithFirstFreeNames) {
  UIChatRoomWnd* w = Room();
  w->SendMsg(nullptr, UM_CHAT_ADDLINE, reinterpret_cast<intptr_t>("abc"), 0, 0, 0);
  w->SendMsg(nullptr, UIChatRoomWnd::UM_SAVE_LOG, 0, 0, 0, 0);
  w->SendMsg(nullptr, UIChatRoomWnd::UM_SAVE_LOG, 0, 0, 0, 0);
  w->SendMsg(nullptr, UIChatRoomWnd::UM_SAVE_REPORT, 0, 0, 0, 0);
  EXPECT_EQ(m_dir.Read("Chat/Inn talk.txt"), "abc\r\n");
  EXPECT_EQ(m_dir.Read("Chat/Inn talk001.txt"), "abc\r\n");
  EXPECT_EQ(m_dir.Read("Report/Hero.txt"), "abc\r\nKey value:L73ALY1RT2YXT0O0MFP315VJFL80");
  ChatRoomTitleInfo room;
  room.title = "../../up";
  room.memberCount = 1;
  room.memberLimit = 2;
  w->SendMsg(nullptr, UIChatRoomWnd::UM_CHATROOM_INFO, reinterpret_cast<intptr_t>(&room), 0, 0, 0);
  w->SendMsg(nullptr, UIChatRoomWnd::UM_SAVE_LOG, 0, 0, 0, 0);
  EXPECT_TRUE(m_dir.Read("../up.txt").empty() && m_dir.Read("../../up.txt").empty());
}

TEST_F(UIChatRoomWndTest, TheMemberMenuOffersTheOwnersActionsOnOthersOnly) {
  UIChatRoomWnd* w = Room();
  Member(w, "Hero", 0);
  Member(w, "Zed", 1);
  InMode([&](RecordingMode&) { RightClickMember(w, 0); });
  EXPECT_EQ(w->GetMenuActions(), (std::vector<int>{3, 2})) << "info and settings on the own name";
  EXPECT_NE(g_windowMgr.FindWindow(WID_POPUP_MENU), nullptr);
  InMode([&](RecordingMode&) { RightClickMember(w, 1); });
  EXPECT_EQ(w->GetMenuActions(), (std::vector<int>{0, 1, 3, 21, 2}));
  WatchText(MM_REQ_00E2, 1);
  Sent sent = InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_MENU_SELECTED, 0, 0, 0, 0); });
  EXPECT_EQ(texts, std::vector<std::string>{"Zed"});
  texts.clear();
  WatchText(MM_REQ_00E0, 1);
  sent = InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_MENU_SELECTED, 1, 0, 0, 0); });
  EXPECT_EQ(texts, std::vector<std::string>{"Zed"});
  EXPECT_EQ(Of(sent, MM_REQ_00E0)[0][2], 0) << "the owner's role goes to the member";
  // A plain member is offered the member's information and friendship only.
  w->SendMsg(nullptr, UIChatRoomWnd::UM_CHATROOM_SETROLE, reinterpret_cast<intptr_t>("Hero"), 1, 0, 0);
  InMode([&](RecordingMode&) { RightClickMember(w, 1); });
  EXPECT_EQ(w->GetMenuActions(), (std::vector<int>{3, 21}));
}

TEST_F(UIChatRoomWndTest, ResizingStepsByCellsAndTheCloseButtonLeavesTheRoom) {
  UIChatRoomWnd* w = Room();
  w->SendMsg(nullptr, UM_RESIZE, UIResizeGrip::kBottomRight, 300, 170, 0);
  EXPECT_EQ(w->GetWidth(), 280);
  EXPECT_EQ(w->GetHeight(), 152);
  w->SendMsg(nullptr, UM_RESIZE, UIResizeGrip::kBottomRight, 900, 900, 0);
  EXPECT_EQ(w->GetWidth(), 504);
  EXPECT_EQ(w->GetHeight(), 376);
  EXPECT_EQ(w->GetEdit()->GetY(), 376 - 18);
  EXPECT_EQ(w->GetMemberList()->GetWidth(), 504 * 56 / 280);
  // A saved rectangle off the screen is replaced by the default when the window is made, pulled onto the
  // 640 x 480 screen with its close button.
  g_windowMgr.DeleteWindow(WID_CHAT_ROOM);
  Frame(0, 0);  // the deletion is carried out at the next frame
  UIWndInfo& record = *g_windowMgr.GetWndInfo(WI_CHATROOM);
  record.x = 600, record.y = 10, record.w = 300, record.h = 200;
  w = Open<UIChatRoomWnd>(WID_CHAT_ROOM);
  EXPECT_EQ(record.x, 640 - 280);
  EXPECT_EQ(record.y, 180);
  EXPECT_EQ(w->GetWidth(), 280);
  EXPECT_EQ(w->GetX(), 640 - 280);
  // The close button asks to leave the room; the window, deleted once the room is left, keeps its place in
  // the record.
  w->Move(100, 120);
  const Sent sent = InMode([&](RecordingMode&) { Press(w, ID_CLOSE); });
  EXPECT_EQ(Of(sent, MM_REQ_LEAVE_CHATROOM).size(), 1u);
  g_windowMgr.DeleteWindow(WID_CHAT_ROOM);
  Frame(0, 0);
  EXPECT_EQ(std::make_pair(record.x, record.y), std::make_pair(100, 120));
}

}  // namespace
