// The world map through the window manager: party marks by map (offline members and maps the table lacks left
// out), the player's own map without a party, strict hover tests, the preview and member list kept on the
// screen, the view switch, UM_REFRESH, the close button, and the pictures and boxes drawn for real.
#include "../../UIRenderFixture.h"
#include "../DialogWndFixture.h"
#include "session/Session.h"
#include "ui/windows/social/UIWorldMapWnd.h"

#include <algorithm>

namespace {

// The colour of the own map's star and of the own name (0xRRGGBB).
constexpr uint32_t kOwnMark = 0xCD3C3C;

using W = UIWorldMapWnd;

constexpr uint32_t kSea = 0x3060A0, kTitleStrip = 0x804020, kPreview = 0x20C0C0;

// A mode that names the map the player is on.
class MapMode : public RecordingMode {
 public:
  intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t c) override {
    if (message == MM_GET_MAP_NAME) return reinterpret_cast<intptr_t>("alpha.rsw");
    return RecordingMode::SendMsg(message, a, b, c);
  }
};

class UIWorldMapWndTest : public DialogWndTest {
 public:
  void SetUp() override {
    DialogWndTest::SetUp();
    frame.Open(640, 480);
    Picture("유저인터페이스/titlebarmap.bmp", 64, 17, kTitleStrip);
    Picture("유저인터페이스/worldmap.bmp", 64, 64, kSea);
    for (const char* name : {"view", "close"})
      for (const char* state : {"off", "on"})
        Picture(std::string("유저인터페이스/basic_interface/world_") + name + "_" + state + ".bmp", 15, 15,
                0x808080);
    Picture("유저인터페이스/map/beta.bmp", 32, 32, kPreview);
    Picture("유저인터페이스/map/alpha.bmp", 32, 32, kPreview);
    Picture("유저인터페이스/map/gamma.bmp", 32, 32, kPreview);
    // Design rectangles (1280 x 1024); on a 640 x 480 screen x halves and y becomes y * 463 / 1024 + 17.
    Map(0, "alpha.rsw", {200, 200, 400, 400});
    Map(0, "beta.rsw", {1000, 100, 1200, 300});  // near the right edge
    Map(1, "gamma.rsw", {200, 800, 400, 1000});  // near the bottom
    g_session.SetCharName("Ann");
  }
  void TearDown() override {
    g_session.ClearPartyList();
    g_session.m_mapPosByName.clear();
    g_session.m_mapPosGroups.clear();
    g_session.m_mapPosGroupRects.clear();
    g_session.SetCharName("");
    g_windowMgr.Reset();
    frame.Close();
    DialogWndTest::TearDown();
  }
  // A map of the table: by name in design space, in its group on the screen.
  static void Map(int group, const std::string& name, MapPosRect design) {
    g_session.m_mapPosByName[name] = design;
    CSession::ScaleWorldMapRect(design);
    if (g_session.m_mapPosGroups.size() <= size_t(group)) g_session.m_mapPosGroups.resize(size_t(group) + 1);
    g_session.m_mapPosGroups[size_t(group)][name] = design;
    auto [bounds, fresh] = g_session.m_mapPosGroupRects.try_emplace(group, design);
    if (!fresh) {
      MapPosRect& b = bounds->second;
      b = {std::min(b.left, design.left), std::min(b.top, design.top), std::max(b.right, design.right),
           std::max(b.bottom, design.bottom)};
    }
  }
  static MapPosRect Screen(const std::string& name) {
    return g_session.m_mapPosGroups[0].count(name) ? g_session.m_mapPosGroups[0][name]
                                                   : g_session.m_mapPosGroups[1][name];
  }
  static void Member(uint32_t aid, const char* name, const char* map, int32_t state = 0) {
    PartyMemberInfo m;
    m.m_isValid = 1;
    m.m_aid = aid;
    m.m_characterName = name;
    m.m_mapName = map;
    m.m_state = state;
    g_session.UpdatePartyMember(m);
  }
  void Party() {
    Member(1, "Ann", "alpha.gat");
    Member(2, "Bob", "beta.gat");
    Member(3, "Cid", "alpha.gat");
    Member(4, "Dan", "gamma.gat", 1);  // offline
    Member(5, "Eve", "nowhere.gat");   // a map the table lacks
  }
  W* OpenMap() { return Open<W>(WID_WORLD_MAP); }
  void Hover(int x, int y) { Frame(x, y); }
  void DrawFrame() {
    g_renderer->Clear();
    g_windowMgr.Render();
    g_renderer->DrawScene();
  }
  static int Red(uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xFF); }
  static int Blue(uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }
  HeadlessFrame frame;
};

TEST_F(UIWorldMapWndTest, MarksGatherTheOnlineMembersByMapAndLeaveOutMapsTheTableLacks) {
  Party();
  W* w = OpenMap();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetX(), 0);
  EXPECT_EQ(w->GetWidth(), 640);
  EXPECT_EQ(w->GetHeight(), 480);
  const auto& marks = w->GetPartyMarks();
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].mapName, "alpha.rsw");
  EXPECT_EQ(marks[0].names, (std::vector<std::string>{"Ann", "Cid"}));
  EXPECT_EQ(marks[1].mapName, "beta.rsw");
  EXPECT_EQ(marks[1].names, (std::vector<std::string>{"Bob"}));
  const MapPosRect alpha = Screen("alpha.rsw");
  EXPECT_EQ(marks[0].rect.left, alpha.left);
  EXPECT_EQ(marks[0].rect.bottom, alpha.bottom);
  // Members move: the marks follow only on UM_REFRESH, which also resets the view switch.
  Member(4, "Dan", "gamma.gat", 0);
  Press(w, W::kViewButton);
  EXPECT_TRUE(w->GetShowAllNames());
  EXPECT_EQ(w->GetPartyMarks().size(), 2u);
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  EXPECT_EQ(w->GetPartyMarks().size(), 3u);
  EXPECT_FALSE(w->GetShowAllNames());
}

TEST_F(UIWorldMapWndTest, WithoutAPartyThePlayersOwnMapIsMarkedWithAStar) {
  RecordingMode::s_body = [&](RecordingMode&) {
    W* w = OpenMap();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GetPartyMarks().size(), 1u);
    EXPECT_EQ(w->GetPartyMarks()[0].mapName, "alpha.rsw");
    EXPECT_EQ(w->GetPartyMarks()[0].names, (std::vector<std::string>{"Ann"}));
    Draw(w);
    const MapPosRect r = Screen("alpha.rsw");
    EXPECT_EQ(w->GetPixelRef(r.left, r.top + 30), Ref(0xFFFFFF)) << "the mark's white frame";
    EXPECT_GT(Count(w, kOwnMark, r.left, r.top + 14, r.right, r.top + 32), 0) << "the star";
    // The view switch frames every map in its colour and drops the marks' frames and star.
    Press(w, W::kViewButton);
    Draw(w);
    EXPECT_GT(Count(w, 0xBC8F8F, r.left, r.top, r.right, r.bottom), 0);
    EXPECT_EQ(Count(w, kOwnMark, r.left, r.top + 14, r.right, r.top + 32), 0);
  };
  g_modeMgr.SetModeFactory([](int) -> std::unique_ptr<CMode> { return std::make_unique<MapMode>(); });
  g_modeMgr.Run(1, "alpha.rsw");
  g_modeMgr.SetModeFactory(nullptr);
  g_modeMgr.Reset();
}

TEST_F(UIWorldMapWndTest, HoverIsStrictAndThePreviewAndMemberListStayOnTheScreen) {
  Party();
  W* w = OpenMap();
  const MapPosRect alpha = Screen("alpha.rsw"), beta = Screen("beta.rsw"), gamma = Screen("gamma.rsw");
  // On the edge: outside.
  Hover(alpha.left, alpha.top + 5);
  EXPECT_EQ(w->GetHoverMark(), nullptr);
  EXPECT_EQ(w->GetHoverMap(), nullptr);
  Hover(alpha.left + 1, alpha.top + 5);
  ASSERT_NE(w->GetHoverMark(), nullptr);
  ASSERT_NE(w->GetHoverMap(), nullptr);
  EXPECT_EQ(w->GetHoverMap()->name, "alpha.rsw");
  Draw(w);
  ASSERT_NE(w->GetPreviewRect(), nullptr);
  EXPECT_EQ(w->GetPreviewRect()->left, alpha.right + 10);
  EXPECT_EQ(w->GetPreviewRect()->top, alpha.top + 10);
  Draw(w);  // the list takes the preview of the drawing before
  ASSERT_NE(w->GetMemberListRect(), nullptr);
  EXPECT_EQ(w->GetMemberListRect()->left, w->GetPreviewRect()->right + 10);
  EXPECT_EQ(w->GetMemberListRect()->top, w->GetPreviewRect()->top + 17);
  // The player's own name is drawn in its own colour.
  const MapPosRect& list = *w->GetMemberListRect();
  EXPECT_GT(Count(w, kOwnMark, list.left, list.top, list.right, list.bottom), 0);
  // A map near the right edge puts its preview to the left, and the list left of the preview.
  Hover(beta.left + 2, beta.top + 2);
  Draw(w);
  Draw(w);
  EXPECT_EQ(w->GetPreviewRect()->left, beta.left - 140);
  ASSERT_NE(w->GetMemberListRect(), nullptr);
  EXPECT_EQ(w->GetMemberListRect()->right, w->GetPreviewRect()->left - 10);
  // A map near the bottom pulls its preview up; no mark there, so no list either.
  Hover(gamma.left + 2, gamma.bottom - 2);
  Draw(w);
  EXPECT_EQ(w->GetHoverMark(), nullptr);
  EXPECT_EQ(w->GetPreviewRect()->top, 480 - W::kPreviewSize);
  EXPECT_EQ(w->GetMemberListRect(), nullptr);
  // Between the groups nothing is hovered.
  Hover(630, 470);
  EXPECT_EQ(w->GetHoverMap(), nullptr);
}

// A world-map table with corners at the reader's limits is held far past the screen: the map spanning them
// draws, has its preview when hovered and takes the view switch as any other.
TEST_F(UIWorldMapWndTest, ATableWithCornersAtTheReadersLimitsDrawsAndHovers) {
  g_session.m_mapPosByName.clear();
  g_session.m_mapPosGroups.clear();
  g_session.m_mapPosGroupRects.clear();
  g_session.m_mapPosGroupCount = -1;
  m_dir.Write("data/mapPosTable.txt",
              "2@\r\n0#alpha.rsw#-99999999999#-99999999999#99999999999#99999999999#\r\n"
              "1#beta.rsw#-2147483648#200#2147483647#400#\r\n");
  ASSERT_TRUE(g_session.LoadMapPosTable());
  g_session.ScaleMapPosTable();
  W* w = OpenMap();  // the player's own map is alpha
  DrawFrame();
  Hover(320, 240);
  DrawFrame();
  const MapPosRect* preview = w->GetPreviewRect();
  ASSERT_NE(preview, nullptr) << "the map under the mouse has its preview";
  EXPECT_EQ(preview->right - preview->left, W::kPreviewSize) << "beside the map, off the screen";
  Press(w, W::kViewButton);
  Hover(300, 200);
  DrawFrame();
  g_session.m_mapPosGroupCount = -1;
}

TEST_F(UIWorldMapWndTest, PicturesAndTranslucentBoxesAreDrawnUnderTheFrames) {
  Party();
  W* w = OpenMap();
  const MapPosRect alpha = Screen("alpha.rsw");
  DrawFrame();
  EXPECT_NEAR(Red(frame.Pixel(20, 8)), 0x80, 8) << "the title strip";
  const uint32_t sea = frame.Pixel(20, 300);
  EXPECT_NEAR(Blue(sea), 0xA0, 8);
  // The first mark is crimson over the sea, 40 % strong.
  const uint32_t marked = frame.Pixel(alpha.left + 5, alpha.bottom - 5);
  EXPECT_GT(Red(marked), Red(sea) + 40);
  EXPECT_LT(Blue(marked), Blue(sea));
  // Hovered: the preview picture beside the map, the map itself shaded.
  Hover(alpha.left + 5, alpha.bottom - 5);
  DrawFrame();
  const MapPosRect preview = *w->GetPreviewRect();
  const uint32_t p = frame.Pixel(preview.left + 60, preview.top + 60);
  EXPECT_NEAR(Red(p), 0x20, 8);
  EXPECT_NEAR(Blue(p), 0xC0, 8);
  EXPECT_LT(Red(frame.Pixel(alpha.left + 5, alpha.bottom - 5)), Red(marked));
  // The view switch: no crimson box any more.
  Press(w, W::kViewButton);
  Hover(630, 470);
  DrawFrame();
  EXPECT_NEAR(Red(frame.Pixel(alpha.left + 5, alpha.bottom - 5)), Red(sea), 8);
  // The close button removes the window.
  Press(w, ID_CLOSE);
  g_windowMgr.ProcessInput();
  EXPECT_EQ(g_windowMgr.FindWindow(WID_WORLD_MAP), nullptr);
}

}  // namespace
