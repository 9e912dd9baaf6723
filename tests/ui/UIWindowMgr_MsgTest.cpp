// Manager messages: chat lines and their filter, whisper windows cascading, chat options from the settings.
#include "UITestFixture.h"
#include "app/ClientInfo.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/social/UIWhisperWnd.h"

namespace {

// Records the text and colour of each chat line that reaches the chat window. The text is copied
// out of the message's pointer at once; the vector belongs to the test and must outlive the
// window.
class ChatLog : public UIWindow {
 public:
  explicit ChatLog(std::vector<std::pair<std::string, uint32_t>>* lines) : m_lines(lines) {}
  intptr_t SendMsg(UIWindow*, int message, intptr_t v1, intptr_t v2, intptr_t, intptr_t) override {
    if (message == UM_CHAT_ADDLINE)
      m_lines->emplace_back(reinterpret_cast<const char*>(v1), static_cast<uint32_t>(v2));
    return 0;
  }

 private:
  std::vector<std::pair<std::string, uint32_t>>* m_lines;
};

using UIMsgTest = UITest;

// The filter compares exact spellings: "NO MSG" and "No Msg" are dropped, while "no msg" and "No
// MSG" pass. Colour 0 arrives as 0xFFFFFF and any other, such as 0xFF, as given. A line sent
// before the chat window exists is lost, not kept for later.
TEST_F(UIMsgTest, ChatLinesSkipNoMsgAndWhitenColourZero) {
  std::vector<std::pair<std::string, uint32_t>> lines;
  g_windowMgr.SendMsg(UIWM_CHAT_ADDLINE, reinterpret_cast<intptr_t>("lost"), 0, 0, 0);  // no chat window yet
  g_windowMgr.AdoptWindow(1, new ChatLog(&lines));
  for (const char* t : {"NO MSG", "No Msg", "no msg", "No MSG", "hello"})
    g_windowMgr.SendMsg(UIWM_CHAT_ADDLINE, reinterpret_cast<intptr_t>(t), 0, 0, 0);
  g_windowMgr.SendMsg(UIWM_CHAT_ADDLINE, reinterpret_cast<intptr_t>("red"), 0xFF, 0, 0);
  using Lines = std::vector<std::pair<std::string, uint32_t>>;
  EXPECT_EQ(lines, (Lines{{"no msg", 0xFFFFFF}, {"No MSG", 0xFFFFFF}, {"hello", 0xFFFFFF}, {"red", 0xFF}}));
}

TEST_F(UIMsgTest, WhisperWindowsCascadeAndAreKeptByName) {
  g_windowMgr.GetWndInfo(WI_WHISPER)->x = 100;
  g_windowMgr.GetWndInfo(WI_WHISPER)->y = 100;
  g_windowMgr.GetWndInfo(WI_WHISPER)->w = 280;
  g_windowMgr.GetWndInfo(WI_WHISPER)->h = 120;
  EXPECT_EQ(g_windowMgr.SendMsg(UIWM_WHISPER_OPEN, reinterpret_cast<intptr_t>("Ann"), 0, 0, 0), 1);
  EXPECT_EQ(g_windowMgr.SendMsg(UIWM_WHISPER_OPEN, reinterpret_cast<intptr_t>("Bob"), 0, 0, 0), 1);
  EXPECT_EQ(g_windowMgr.SendMsg(UIWM_WHISPER_OPEN, reinterpret_cast<intptr_t>("Cid"), 0, 0, 0), 1);
  // A result of 1 means a new window was opened; 0 means the name already has one.
  EXPECT_EQ(g_windowMgr.SendMsg(UIWM_WHISPER_OPEN, reinterpret_cast<intptr_t>("Ann"), 0, 0, 0), 0);
  // The second value is text for the title, put in brackets after the name; with 0, as for Ann,
  // the title is the name alone.
  EXPECT_EQ(g_windowMgr.SendMsg(UIWM_WHISPER_OPEN, reinterpret_cast<intptr_t>("Dee"),
                                reinterpret_cast<intptr_t>("GuildMember"), 0, 0),
            1);
  auto* ann = dynamic_cast<UIWhisperWnd*>(g_windowMgr.GetWhisperWindow("Ann"));
  auto* dee = dynamic_cast<UIWhisperWnd*>(g_windowMgr.GetWhisperWindow("Dee"));
  ASSERT_TRUE(ann && dee);
  EXPECT_EQ(ann->GetPartner(), "Ann");
  EXPECT_EQ(ann->GetTitle(), "Ann");
  EXPECT_EQ(dee->GetTitle(), "Dee  (GuildMember)  *^_^*");
  UIWindow* third = g_windowMgr.GetWhisperWindow("Cid");
  ASSERT_NE(third, nullptr);
  // The cascade starts at the record's (100, 100). Cid is the third window, two steps on, and with
  // equal steps of 17 that is 100 + 2 * 17 = 134 on both axes.
  EXPECT_EQ(third->GetX(), 134);
  EXPECT_EQ(third->GetY(), 134);
  // A whisper window that closes itself leaves the map with it.
  g_windowMgr.PostDelete(third);
  // The deletion is only queued until this input step, so the name is looked up after it.
  Frame(0, 0);
  EXPECT_EQ(g_windowMgr.GetWhisperWindow("Cid"), nullptr);
  // The result 1 shows that the name is free again and a new window was opened.
  EXPECT_EQ(g_windowMgr.SendMsg(UIWM_WHISPER_OPEN, reinterpret_cast<intptr_t>("Cid"), 0, 0, 0), 1);
}

// The position is an index into the names, and the count of names means past the end. At the last
// name or past it, adding a name moves the position to the new end: Bob at 1 becomes 3 once Cid is
// added. Ann at 0 is before the last name, so Dee's arrival leaves it alone.
TEST_F(UIMsgTest, WhisperHistoryPositionFollowsANewLastName) {
  g_windowMgr.AdoptWindow(1, new LogWindow);
  g_windowMgr.AddWhisperTarget("Ann");
  g_windowMgr.AddWhisperTarget("Bob");
  EXPECT_EQ(g_windowMgr.GetWhisperTargetPos(), 2);  // past the end: moves on
  g_windowMgr.SelectWhisperTarget("Bob");           // at the last name: moves on too
  g_windowMgr.AddWhisperTarget("Cid");
  EXPECT_EQ(g_windowMgr.GetWhisperTargetPos(), 3);
  g_windowMgr.SelectWhisperTarget("Ann");  // before the last name: stays
  g_windowMgr.AddWhisperTarget("Dee");
  EXPECT_EQ(g_windowMgr.GetWhisperTargetPos(), 0);
  g_windowMgr.AddWhisperTarget("Dee");  // no duplicates
  EXPECT_EQ(g_windowMgr.GetWhisperTargets().size(), 4u);
}

TEST_F(UIMsgTest, ChatOptionsMissingReadAsOne) {
  // Each filter is stored under its index written as a decimal name.
  const std::string key = std::string(GetProductKey()) + "\\ChatOption";
  plat::Settings().SetDword(key, "0", 0);
  plat::Settings().SetDword(key, "5", 0x102);
  plat::Settings().SetString(key, "6", "text");
  g_windowMgr.LoadChatOptions();
  // A stored 0 must stay 0, so that a filter switched off is not mistaken for a missing one, which
  // reads as 1.
  EXPECT_EQ(g_session.m_chatFilters[0], 0);
  // 0x102 cut to its low byte is 0x02.
  EXPECT_EQ(g_session.m_chatFilters[5], 2);  // the low byte
  EXPECT_EQ(g_session.m_chatFilters[1], 1);
  EXPECT_EQ(g_session.m_chatFilters[12], 1);
}

}  // namespace
