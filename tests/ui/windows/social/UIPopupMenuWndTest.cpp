// The popup menu and the drop-down holder: half-rows, separators, the reported index, the owner or the mode,
// the way a menu opens near the screen's edges, and the holder passing everything to its list.
#include "ChatWndFixture.h"
#include "ui/UIListBox.h"
#include "ui/windows/social/UIDropDownWnd.h"
#include "ui/windows/social/UIPopupMenuWnd.h"

namespace {

class UIPopupMenuTest : public ChatWndTest {
 protected:
  // A menu of the given rows ("-" a separator) at (x, y), laid out.
  UIPopupMenuWnd* Menu(const std::vector<const char*>& rows, int x = 100, int y = 100) {
    g_windowMgr.DeleteWindow(WID_POPUP_MENU);
    auto* menu = dynamic_cast<UIPopupMenuWnd*>(g_windowMgr.MakeWindow(WID_POPUP_MENU));
    for (const char* row : rows) {
      if (std::string(row) == "-")
        menu->SendMsg(nullptr, UM_MENU_ADDSEPARATOR, 0, 0, 0, 0);
      else
        menu->SendMsg(nullptr, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(row), 0, 0, 0);
    }
    menu->SendMsg(nullptr, UM_MENU_LAYOUT, 0, 0, 0, 0);
    menu->Move(x, y);
    return menu;
  }
  // Presses and releases the left button at a point of the menu.
  void Choose(UIPopupMenuWnd* menu, int x, int y) {
    menu->OnLBtnDown(x, y);
    menu->OnLBtnUp(x, y);
  }
};

// Stands for an owner window (the chat-room window's id) and keeps the choices it gets.
class Owner : public UIWindow {
 public:
  intptr_t SendMsg(UIWindow*, int message, intptr_t v1, intptr_t, intptr_t, intptr_t) override {
    if (message == UM_MENU_SELECTED) chosen.push_back(static_cast<int>(v1));
    if (message == UM_COMBOBOX_SELECTED) rows.push_back(static_cast<int>(v1));
    return 0;
  }
  std::vector<int> chosen, rows;
};

TEST_F(UIPopupMenuTest, HalfRowsGiveTheItemIndexWithoutSeparators) {
  auto* owner = new Owner;
  owner->Create(10, 10);
  g_windowMgr.AdoptWindow(WID_CHAT_ROOM, owner);
  struct Case {
    int y;
    int index;  // -1: nothing chosen, the menu stays
  } cases[] = {{0, 0}, {6, 0}, {7, 0}, {13, 0}, {14, 1}, {27, 1}, {28, -1}, {34, -1}, {35, 2}, {48, 2}};
  for (const Case& c : cases) {
    UIPopupMenuWnd* menu = Menu({"first", "second", "-", "third"});
    menu->SendMsg(nullptr, UM_MENU_SETOWNER, WID_CHAT_ROOM, 0, 0, 0);
    EXPECT_EQ(menu->GetHeight(), 49);
    owner->chosen.clear();
    Choose(menu, 5, c.y);
    if (c.index < 0) {
      EXPECT_TRUE(owner->chosen.empty()) << c.y;
      EXPECT_EQ(g_windowMgr.GetCapture(), nullptr) << "the press ends all the same";
      EXPECT_EQ(menu->GetTargetAlpha(), 255u);
    } else {
      EXPECT_EQ(owner->chosen, std::vector<int>{c.index}) << c.y;
    }
    Frame(0, 0);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_POPUP_MENU) != nullptr, c.index < 0) << c.y;
  }
  // Below the last half-row inside the window counts as the last; outside nothing.
  UIPopupMenuWnd* menu = Menu({"one", "two"});
  EXPECT_EQ(menu->HalfRowAt(3, menu->GetHeight() - 1), 3);
  EXPECT_EQ(menu->HalfRowAt(-1, 3), -1);
  EXPECT_EQ(menu->HalfRowAt(3, menu->GetHeight()), -1);
}

TEST_F(UIPopupMenuTest, AnEmptyMenuIsNarrowAndChoosesNothing) {
  UIPopupMenuWnd* menu = Menu({});
  EXPECT_EQ(menu->GetWidth(), 26);
  EXPECT_EQ(menu->GetHeight(), 0);
  Choose(menu, 0, 0);
  Frame(0, 0);
  EXPECT_NE(g_windowMgr.FindWindow(WID_POPUP_MENU), nullptr);
}

TEST_F(UIPopupMenuTest, WithoutAnOwnerTheModeIsToldAndAClosedOwnerGetsNothing) {
  auto sent = InChatMode([&](RecordingMode&) {
    Choose(Menu({"a", "b"}), 5, 20);
    UIPopupMenuWnd* menu = Menu({"a", "b"});
    menu->SendMsg(nullptr, UM_MENU_SETOWNER, WID_CHAT_ROOM, 0, 0, 0);  // not open
    Choose(menu, 5, 20);
  });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][0], MM_POPUP_MENU_CHOSEN);
  EXPECT_EQ(sent[0][1], 1);
}

TEST_F(UIPopupMenuTest, NearTheEdgesTheMenuOpensLeftOfOrAboveThePoint) {
  UIPopupMenuWnd* menu = Menu({"a long first row", "b"}, 630, 470);
  EXPECT_EQ(menu->GetX(), 630 - menu->GetWidth() - 2);
  EXPECT_EQ(menu->GetY(), 470 - menu->GetHeight() - 2);
  menu = Menu({"a"}, 100, 120);
  EXPECT_EQ(menu->GetX(), 100);
  EXPECT_EQ(menu->GetY(), 120);
}

TEST_F(UIPopupMenuTest, TheHighlightFollowsTheHoveredItem) {
  ColorChip();
  UIPopupMenuWnd* menu = Menu({"first", "second"});
  menu->OnMouseMove(5, 20);
  EXPECT_EQ(menu->GetHoverRow(), 2);
  menu->DoDraw(0);
  const uint32_t band = menu->GetPixelRef(menu->GetWidth() - 5, 16);  // inside the second item's band
  const uint32_t plain = menu->GetPixelRef(menu->GetWidth() - 5, 3);  // the first item
  EXPECT_NE(band, plain);
  menu->OnMouseMove(-5, 20);
  EXPECT_EQ(menu->GetHoverRow(), -1);
}

TEST_F(UIPopupMenuTest, TheHolderPassesEverythingToItsListAndReportsBelowTheRowsAsMinusOne) {
  auto* owner = new Owner;
  owner->Create(10, 10);
  g_windowMgr.AdoptWindow(WID_CHAT_PROHIBIT_LIST, owner);
  auto* holder = dynamic_cast<UIDropDownWnd*>(g_windowMgr.MakeWindow(WID_DROP_DOWN));
  ASSERT_NE(holder, nullptr);
  for (const char* row : {"x", "y"})
    holder->SendMsg(nullptr, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(row), 0, 0, 0);
  holder->Resize(130, 48);
  EXPECT_EQ(holder->GetList()->GetWidth(), 130);
  EXPECT_EQ(holder->GetList()->GetHeight(), 48);
  holder->SendMsg(nullptr, UM_MENU_SETOWNER, WID_CHAT_PROHIBIT_LIST, 0, 0, 0);
  holder->GetList()->OnLBtnUp(5, 40);  // below the two rows
  EXPECT_EQ(owner->rows, std::vector<int>{-1});
  Frame(0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_DROP_DOWN), nullptr);
}

}  // namespace
