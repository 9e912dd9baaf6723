// Mode-message dispatch: the family of every id, the base-mode pass-through and the ids that do nothing.
#include "ShellFixture.h"
#include "app/MsgIds.h"
#include "game/GameMode.h"

namespace {

using Family = CGameMode::MsgFamily;

class GameModeMsgTest : public ShellTest {};

TEST_F(GameModeMsgTest, IdsOutsideTheRangeAndTheBaseIdsGoToTheBaseMode) {
  for (int id : {-1, 0, 274, 100000, 2, 3, 8, 30, 42, 75, 168, 176, 202, 224, 240, 260, 272})
    EXPECT_EQ(CGameMode::GetMsgFamily(id), Family::Base) << id;
  for (int id : {1, 6, 10, 19, 26, 47, 91, 100, 114, 223, 261, 271, 273})
    EXPECT_NE(CGameMode::GetMsgFamily(id), Family::Base) << id;
  for (int id : {39, 98, 111, 173, 174}) EXPECT_EQ(CGameMode::GetMsgFamily(id), Family::None) << id;
  // The total covers ids the lists above leave out: 221 of the 273 have a family of their own, so
  // 52 are Base or None, and a single id moving across that line fails here.
  int own = 0;
  for (int id = 1; id <= 273; ++id) {
    Family f = CGameMode::GetMsgFamily(id);
    own += f != Family::Base && f != Family::None;
  }
  EXPECT_EQ(own, 221);
}

TEST_F(GameModeMsgTest, ScreenshotPassesThroughAndNoActionIdsReturnZero) {
  CGameMode mode;
  EXPECT_EQ(mode.IsScreenShotRequested(), 0);
  // A return of 0 looks the same for a handled and an ignored id, so the request flag, read before
  // and after, proves the message reached the base mode.
  EXPECT_EQ(mode.SendMsg(MM_SCREENSHOT, 0, 0, 0), 0);
  EXPECT_EQ(mode.IsScreenShotRequested(), 1);
  for (int id : {39, 98, 111, 173, 174}) EXPECT_EQ(mode.SendMsg(id, 1, 2, 3), 0) << id;
  EXPECT_EQ(mode.IsLooping(), 1);
}

}  // namespace
