// The map's fog from its fog-table row and the /fog switch, the pending skill's hint windows, the overhead
// window and the dragged item's name.
#include "GameFixture.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"
#include "world/GameActor.h"
#include "world/World.h"

namespace {

class NameWndTest : public GameStayTest {
 protected:
  void SetUp() override {
    GameStayTest::SetUp();
    InitMsgStringTable();
    WriteMap("misty");
    m_dir.Write("data/fogParameterTable.txt", "misty.rsw#0.2#0.8#0x00FF8040#0.5#\r\n");
    ASSERT_TRUE(g_session.LoadFogParameterTable());
  }
  void TearDown() override {
    m_mode.OnExit();
    g_session.m_isFogOn = 0;
    GameStayTest::TearDown();
  }
  CGameMode m_mode;
};

TEST_F(NameWndTest, AMapsFogRowSetsTheRendererFogUntilFogIsSwitchedOff) {
  g_session.m_isFogOn = 1;
  m_mode.OnInit("misty.rsw");
  ASSERT_NE(m_mode.GetWorld(), nullptr);
  EXPECT_EQ(g_renderer->m_fogOn, 1u);
  EXPECT_FLOAT_EQ(g_fogStart, 0.2f);
  EXPECT_FLOAT_EQ(g_fogEnd, 0.8f);
  EXPECT_EQ(g_fogColor, 0x00FF8040u);
  EXPECT_FLOAT_EQ(g_fogDensity, 0.5f);

  // /fog flips the switch and applies it at once, both ways.
  m_mode.RunChatCommand(60, nullptr);
  EXPECT_EQ(g_session.m_isFogOn, 0);
  EXPECT_EQ(g_renderer->m_fogOn, 0u);
  m_mode.RunChatCommand(60, nullptr);
  EXPECT_EQ(g_renderer->m_fogOn, 1u);
  m_mode.OnExit();

  // A map without a row has no fog even with the switch on.
  m_mode.OnInit("sample_port.rsw");
  EXPECT_EQ(g_renderer->m_fogOn, 0u);
}

TEST_F(NameWndTest, APendingSkillShowsItsNameAndTheHintUntilItIsDone) {
  m_mode.OnInit("sample_port.rsw");
  struct Case {
    int skill;
    const char* text;
  } cases[] = {{10000, "Capture Monster"}, {20000, "Please Marry Me"}, {20001, "Be my Baby"}, {295, "????"}};
  for (const Case& c : cases) {
    m_mode.m_skillSelectMode = 2;
    m_mode.m_skillSelectId = c.skill;
    m_mode.UpdateNameWindows();
    auto* name = dynamic_cast<UIBalloonText*>(m_mode.m_skillNameWnd);
    auto* hint = dynamic_cast<UIBalloonText*>(m_mode.m_skillHintWnd);
    ASSERT_NE(name, nullptr) << c.skill;
    ASSERT_NE(hint, nullptr) << c.skill;
    EXPECT_EQ(name->GetLines(), std::vector<std::string>{c.text});
    EXPECT_EQ(hint->GetLines(), std::vector<std::string>{MsgStr(234)});
    // Centred on the screen, at the top and near the bottom of the layout.
    const int W = g_renderer->m_width, H = g_renderer->m_height;
    EXPECT_EQ(name->GetX(), (W - 640) / 2 - name->GetWidth() / 2 + 320);
    EXPECT_EQ(name->GetY(), H * 46 / 480);
    EXPECT_EQ(hint->GetY(), H * 400 / 480);
    EXPECT_EQ(name->GetTextColor(), 0x32ff32u);
  }
  // The same skill keeps its window; no pending skill removes both.
  UIWindow* shown = m_mode.m_skillNameWnd;
  m_mode.UpdateNameWindows();
  EXPECT_EQ(m_mode.m_skillNameWnd, shown);
  m_mode.m_skillSelectMode = 0;
  m_mode.UpdateNameWindows();
  EXPECT_EQ(m_mode.m_skillNameWnd, nullptr);
  EXPECT_EQ(m_mode.m_skillHintWnd, nullptr);
}

TEST_F(NameWndTest, TheDraggedItemsNameComesFromItsSource) {
  m_mode.OnInit("sample_port.rsw");
  ItemInfo apple;
  apple.m_itemIndex = 7;
  apple.m_itemName = "512";
  g_session.ClearInventory();
  g_session.UpdateInventoryItem(apple);
  DragRecord& drag = m_mode.m_drag;
  drag.m_dragSource = DRAG_INVENTORY;
  drag.m_dragIndex = 7;
  ASSERT_NE(m_mode.GetDraggedItemName(), nullptr);
  EXPECT_STREQ(m_mode.GetDraggedItemName(), "512");
  drag.m_dragIndex = 8;  // an empty slot
  EXPECT_EQ(m_mode.GetDraggedItemName(), nullptr);
  drag.m_dragSource = DRAG_STORAGE;
  drag.m_dragName = "Ember Potion";
  EXPECT_STREQ(m_mode.GetDraggedItemName(), "Ember Potion");
  drag.m_dragName.clear();
  EXPECT_EQ(m_mode.GetDraggedItemName(), nullptr);
  g_session.ClearInventory();
}

}  // namespace
