// The status icon column: which statuses it shows (grouped, each once, 42 as 12), where each picture stands
// as columns fill, the cap of remembered ids, and rebuilds on request.
#include "CatalogueFixture.h"
#include "gfx/Renderer.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "world/ActorMsgIds.h"

#include <vector>

namespace {

class StatusIconsTest : public CatalogueTest {
 protected:
  void TearDown() override {
    g_windowMgr.m_statusIcons.clear();
    CatalogueTest::TearDown();
  }
  // Launches the column over the given statuses and builds it.
  CEffect* Column(const std::vector<int32_t>& statuses) {
    g_windowMgr.m_statusIcons.clear();
    for (int32_t id : statuses) g_windowMgr.m_statusIcons.push_back({id, StatusIconInfo::kNoEnd, 0});
    m_column = AddPlayer()->LaunchEffect(164, 0, 0, 0, 0);
    Step();
    return m_column;
  }
  // Status ids that have a picture in group 0, in rising order.
  static std::vector<int32_t> GroupZeroStatuses(size_t count) {
    std::vector<int32_t> ids;
    for (int32_t id = 0; id < 2000 && ids.size() < count; ++id)
      if (g_session.GetStatusIconTexture(id, 0)) ids.push_back(id);
    return ids;
  }
  int Width() const { return g_renderer ? g_renderer->m_width : 640; }
  int Height() const { return g_renderer ? g_renderer->m_height : 480; }

  CEffect* m_column = nullptr;
};

TEST_F(StatusIconsTest, StatusesWithoutPicturesBuildNothingAndTheColumnWaits) {
  const auto column = Watch(Column({}));
  ASSERT_NE(column, nullptr);
  EXPECT_TRUE(column->m_primList.empty());
  g_windowMgr.m_statusIcons = {{-5, StatusIconInfo::kNoEnd, 0}};
  column->SendMsg(nullptr, AM_EFFECT_PARAM, 1, 0, 0);
  Step(3);
  EXPECT_TRUE(Alive(column));
  EXPECT_TRUE(column->m_primList.empty());
}

TEST_F(StatusIconsTest, StatusFortyTwoAndTwelveShareOnePlace) {
  for (const std::vector<int32_t>& order : {std::vector<int32_t>{42, 12}, std::vector<int32_t>{12, 42}}) {
    CEffect* column = Column(order);
    ASSERT_EQ(column->m_primList.size(), 1u) << order[0];
    const PrimElement& icon = column->m_primList[0]->m_element[0];
    EXPECT_EQ(icon.active, 'b');
    EXPECT_EQ(icon.angle, 12);  // 42 shows the gauge of 12
    column->m_duration = 0;
    Step();
  }
}

TEST_F(StatusIconsTest, AColumnFillsDownwardThenTheNextStandsFurtherLeft) {
  const int perColumn = (Height() - 50 - 150 + 34) / 35;  // 35 n + 150 below the limit
  const std::vector<int32_t> ids = GroupZeroStatuses(static_cast<size_t>(perColumn + 1));
  ASSERT_EQ(ids.size(), static_cast<size_t>(perColumn + 1));
  CEffect* column = Column(ids);
  ASSERT_EQ(column->m_primList.size(), ids.size());
  for (int i = 0; i < perColumn; ++i) {
    const CEffectPrimitive* p = column->m_primList[static_cast<size_t>(i)];
    EXPECT_EQ(p->m_flags, 0x4u);
    EXPECT_FLOAT_EQ(p->m_anchorOffset.x, static_cast<float>(Width() - 32)) << i;
    EXPECT_FLOAT_EQ(p->m_anchorOffset.y, static_cast<float>(185 + 35 * i)) << i;
  }
  const CEffectPrimitive* next = column->m_primList.back();
  EXPECT_FLOAT_EQ(next->m_anchorOffset.x, static_cast<float>(Width() - 32 - 45));
  EXPECT_FLOAT_EQ(next->m_anchorOffset.y, 185);
}

TEST_F(StatusIconsTest, BeyondNinetyNineIdsPicturesGoOnDownTheSameColumnUnremembered) {
  // 101 statuses with a picture, ordered by their first group so that the list order is the build order.
  std::vector<int32_t> ids;
  for (int group = 0; group < 5 && ids.size() < 101; ++group)
    for (int32_t id = 0; id < 2000 && ids.size() < 101; ++id) {
      bool earlier = false;
      for (int g = 0; g < group; ++g) earlier = earlier || g_session.GetStatusIconTexture(id, g) != nullptr;
      if (!earlier && g_session.GetStatusIconTexture(id, group)) ids.push_back(id);
    }
  ASSERT_EQ(ids.size(), 101u);
  ids.push_back(ids.back());  // the 101st is not remembered: it shows twice
  CEffect* column = Column(ids);
  ASSERT_EQ(column->m_primList.size(), 102u);
  const CEffectPrimitive* last = column->m_primList[98];  // the 99th, the last one remembered
  for (size_t k = 99; k < 102; ++k) {
    const CEffectPrimitive* p = column->m_primList[k];
    EXPECT_FLOAT_EQ(p->m_anchorOffset.x, last->m_anchorOffset.x) << k;
    EXPECT_FLOAT_EQ(p->m_anchorOffset.y, last->m_anchorOffset.y + 35.0f * static_cast<float>(k - 98)) << k;
  }
}

TEST_F(StatusIconsTest, TwoRequestsInOneFrameRebuildOnce) {
  CEffect* column = Column({250, 251});
  ASSERT_EQ(column->m_primList.size(), 2u);
  g_windowMgr.m_statusIcons.push_back({252, StatusIconInfo::kNoEnd, 0});
  column->SendMsg(nullptr, AM_EFFECT_PARAM, 1, 0, 0);
  column->SendMsg(nullptr, AM_EFFECT_PARAM, 1, 0, 0);
  Step();
  EXPECT_EQ(column->m_primList.size(), 3u);
  Step(5);
  EXPECT_EQ(column->m_primList.size(), 3u);
}

}  // namespace
