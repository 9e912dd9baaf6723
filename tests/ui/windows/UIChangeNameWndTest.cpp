// The rename window: which names are refused with which message, which silently, and what a good name
// leaves in the session for the server's answer.
#include "../UITestFixture.h"
#include "app/BadWordList.h"
#include "app/MsgStr.h"
#include "net/Connection.h"
#include "support/TempDir.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIMsgBoxWnd.h"
#include "ui/windows/UIChangeNameWnd.h"

#include <cstring>

namespace {

std::vector<std::string> g_boxes;
void AnswerBox() {
  if (auto* box = dynamic_cast<UIMsgBoxWnd*>(g_windowMgr.GetModalBox())) g_boxes.push_back(box->GetText());
  g_windowMgr.SetModalResult(ID_OK);
}

class UIChangeNameWndTest : public UITest {
 public:
  void SetUp() override {
    UITest::SetUp();
    g_windowMgr.m_modalFrame = AnswerBox;
    g_boxes.clear();
    g_session.m_renameCharId = 0;
    record.charId = 150001;
    std::strcpy(record.name, "OldName");
  }
  void TearDown() override {
    CConnection::GetInstance()->ClearQueues();
    g_badWordList.Clear();
    UITest::TearDown();
  }
  // Opens the window for the record, types the name and presses OK; true when the window closed.
  bool Try(const char* name) {
    g_windowMgr.DeleteWindow(135);
    UIWindow* w = g_windowMgr.MakeWindow(135);
    w->SendMsg(nullptr, UM_SETWNDINFO, reinterpret_cast<intptr_t>(&record), 0, 0, 0);
    edit = static_cast<UIChangeNameWnd*>(w)->GetEdit();
    edit->SetText(name);
    w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
    g_windowMgr.ProcessInput();
    return !g_windowMgr.IsInList(w);
  }
  CharacterInfo record;
  UIEditCtrl* edit = nullptr;
};

TEST_F(UIChangeNameWndTest, RefusedNamesShowTheirMessagesAndKeepTheWindow) {
  struct Case {
    const char* name;
    std::vector<int> messages;
  } cases[] = {
      {"abc", {21}},
      {" name", {199}},
      {"name ", {199}},
      {"my badword ", {20, 199}},
      {"123456789012345678901234", {531}},
  };
  for (const Case& c : cases) {
    g_boxes.clear();
    g_badWordList.Clear();
    // The forbidden word comes from the list the session loads.
    if (std::strstr(c.name, "badword")) {
      TempDir dir;
      dir.Write("data/manner.txt", "badword\r\n");
      ScopedChdir in(dir.Path());
      ASSERT_TRUE(g_badWordList.LoadFile("manner.txt"));
    }
    EXPECT_FALSE(Try(c.name)) << c.name;
    std::vector<std::string> want;
    for (int id : c.messages) want.push_back(MsgStr(id));
    EXPECT_EQ(g_boxes, want) << c.name;
  }
  EXPECT_STREQ(edit->GetText(), "") << "a name too long is emptied";
  EXPECT_EQ(g_session.m_renameCharId, 0u);
}

TEST_F(UIChangeNameWndTest, ReservedNamesAreRefusedSilentlyAndGoodOnesAreKeptForTheAnswer) {
  for (const char* name : {"[GM]Bob", "x[gmBob", "xx[Gmo", "BRISKENfan", "the Brisken"}) {
    EXPECT_FALSE(Try(name)) << name;
    EXPECT_TRUE(g_boxes.empty()) << name;
  }
  EXPECT_TRUE(Try("xxx[gm ok"));  // the tag from the fourth byte on is a plain name
  EXPECT_EQ(g_session.m_renameCharId, 150001u);
  EXPECT_STREQ(g_session.m_renameNewName, "xxx[gm ok");
  EXPECT_STREQ(record.name, "OldName") << "the list's record changes only with the server's answer";
}

}  // namespace
