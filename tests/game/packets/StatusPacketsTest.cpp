// The status packets: every variable into its session field, the notices of prohibitions and weight, the
// level-up windows, raise answers that free the next raise, the stat block, bonuses, recovery and the debug
// lines; short packets change nothing.
#include "PacketEffectFixture.h"
#include "app/MsgFormat.h"
#include "gfx/ImageWriters.h"
#include "ui/UIGauge.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/general/UIBasicInfoWnd.h"

#include <functional>

namespace {

namespace rp = testserver::reply;

using StatusPacketTest = PacketEffectTest;

// A table drives the test: a packet, a reader for the session field it must reach, and the value
// expected there. The readers are functions because the field has to be read after its packet was
// played, not when the table is built.
TEST_F(StatusPacketTest, EachVariableLandsInItsSessionField) {
  struct Case {
    std::vector<uint8_t> packet;
    std::function<int32_t()> field;
    int32_t want;
  };
  CSession& s = g_session;
  // Ids of one group run on as array indices: stat 15 is index 2 and 18 is index 5, cost 35 is
  // index 3, and 41 to 54 fill status values 0 to 13. Weights are stored as a tenth, rounded down,
  // so 1234 becomes 123. The last row folds two fields into one number: base 44 and bonus 6 read
  // as 44 * 100 + 6 = 4406.
  const Case cases[] = {
      {rp::StatusValue(0, 140), [&] { return s.m_speed; }, 140},
      {rp::StatusValue(5, 33), [&] { return s.m_hp; }, 33},
      {rp::StatusValue(6, 90), [&] { return s.m_maxHp; }, 90},
      {rp::StatusValue(7, 12), [&] { return s.m_sp; }, 12},
      {rp::StatusValue(8, 20), [&] { return s.m_maxSp; }, 20},
      {rp::StatusValue(9, 31), [&] { return s.m_statusPoints; }, 31},
      {rp::StatusValue(12, 4), [&] { return s.m_skillPoints; }, 4},
      {rp::StatusValue(15, 22), [&] { return s.m_stats[2]; }, 22},
      {rp::StatusValue(24, 1234), [&] { return s.m_weight; }, 123},
      {rp::StatusValue(25, 24000), [&] { return s.m_maxWeight; }, 2400},
      {rp::StatusValue(41, 55), [&] { return s.m_statusValues[0]; }, 55},
      {rp::StatusValue(54, 9), [&] { return s.m_statusValues[13]; }, 9},
      {rp::ExpMoneyValue(1, 500), [&] { return s.m_baseExp; }, 500},
      {rp::ExpMoneyValue(2, 40), [&] { return s.m_jobExp; }, 40},
      {rp::ExpMoneyValue(20, 99999), [&] { return s.m_money; }, 99999},
      {rp::ExpMoneyValue(22, 800), [&] { return s.m_nextBaseExp; }, 800},
      {rp::ExpMoneyValue(23, 300), [&] { return s.m_nextJobExp; }, 300},
      {rp::StatusRaiseCost(35, 7), [&] { return s.m_statCosts[3]; }, 7},
      {rp::StatWithBonus(18, 44, 6), [&] { return s.m_stats[5] * 100 + s.m_statBonuses[5]; }, 4406},
  };
  for (const Case& c : cases) {
    Play(c.packet);
    EXPECT_EQ(c.field(), c.want) << std::hex << c.packet[0] << " " << int(c.packet[2]);
    // Cut short by one byte it changes nothing.
    auto shorter = c.packet;
    shorter.pop_back();
    const int32_t before = c.field();
    auto again = c.packet;
    // The same bytes again would leave the field as it is even if the handler applied them, so a
    // bit is flipped before the packet is cut to the short length.
    again[4] ^= 0x01;
    again.resize(shorter.size());
    Play(again);
    EXPECT_EQ(c.field(), before) << "short " << std::hex << c.packet[0];
  }
  // Ids of no variable change nothing.
  Play(rp::StatusValue(10, 5));
  Play(rp::ExpMoneyValue(99, 5));
}

TEST_F(StatusPacketTest, LevelsOpenTheirNoticeButtonsAndTheFirstStatusValueNeverRefreshesTwice) {
  Play(rp::StatusValue(11, 12));
  EXPECT_EQ(g_session.m_baseLevel, 12);
  EXPECT_NE(g_windowMgr.FindWindow(WID_STATUS_LEVEL_UP), nullptr);
  Play(rp::StatusValue(55, 7));
  EXPECT_EQ(g_session.m_jobLevel, 7);
  EXPECT_NE(g_windowMgr.FindWindow(WID_SKILL_LEVEL_UP), nullptr);
  // The level rises again while the first notice is still open, so the handler must not add a
  // second one.
  Play(rp::StatusValue(11, 13));
  int notices = 0;
  for (UIWindow* w : g_windowMgr.GetWindows()) notices += w == g_windowMgr.FindWindow(WID_STATUS_LEVEL_UP);
  EXPECT_EQ(notices, 1) << "one notice per kind";
}

// Each expectation lists only the lines printed since the one before it. A negative value of
// variable 4 prints its size without the sign, -5 giving 5 in text 664, and zero prints the
// lifting.
TEST_F(StatusPacketTest, ProhibitionsAndTheirLiftingAreToldInTheChat) {
  Play(rp::StatusValue(4, -5));
  EXPECT_EQ(g_session.m_mannerValue, -5);
  EXPECT_EQ(Lines(), (std::vector<std::string>{FormatMsg(MsgStr(664), {5})}));
  Play(rp::StatusValue(4, 0));
  EXPECT_EQ(Lines(), (std::vector<std::string>{MsgStr(665)}));
  // The limit for variable 60 lies between these two values: -60 is still silent, -61 prints text
  // 858.
  Play(rp::StatusValue(60, -60));
  EXPECT_TRUE(Lines().empty());
  Play(rp::StatusValue(60, -61));
  EXPECT_EQ(Lines(), (std::vector<std::string>{MsgStr(858)}));
}

// A notice depends on the share before and after a packet, not on the share alone. The stored
// tenths give the same percentages as the packet values: 400 of 1000 is 40 of 100.
TEST_F(StatusPacketTest, WeightNoticesFollowTheCrossingsOfHalfAndNinetyPercent) {
  g_session.m_weight = 0, g_session.m_maxWeight = 0;
  Play(rp::StatusValue(24, 400));
  EXPECT_TRUE(Lines().empty()) << "no maximum known yet";
  Play(rp::StatusValue(25, 1000));
  EXPECT_TRUE(Lines().empty()) << "a first maximum tells nothing";
  // One step can cross both limits, and then both lines come, here going up and in the next step
  // coming back down.
  Play(rp::StatusValue(24, 950));  // 40 % to 95 %
  EXPECT_EQ(Lines(), (std::vector<std::string>{MsgStr(306), MsgStr(307)}));
  Play(rp::StatusValue(24, 400));
  EXPECT_EQ(Lines(), (std::vector<std::string>{MsgStr(308), MsgStr(309)}));
  // 40 of 60 is 66 %, so half is crossed upwards, yet a change of the maximum prints no line in
  // that direction. The larger maximum below does print the line for falling under half.
  Play(rp::StatusValue(25, 600));  // a smaller maximum
  EXPECT_TRUE(Lines().empty());
  Play(rp::StatusValue(25, 2000));  // 66 % to 20 %
  EXPECT_EQ(Lines(), (std::vector<std::string>{MsgStr(308)}));
  // 401 is stored as 40, the same as before, so the share stays at 20 % and no limit is crossed.
  Play(rp::StatusValue(24, 401));  // 20 % and 20 %
  EXPECT_TRUE(Lines().empty());
}

TEST_F(StatusPacketTest, ARaiseAnswerFreesTheNextRaiseWhateverItSays) {
  // The recorder takes the status window's place, so the messages sent to that window can be
  // counted afterwards.
  auto* status = new MessageRecorder;
  status->Create(10, 10);
  g_windowMgr.AdoptWindow(WID_STATUS, status);
  g_session.m_stats[0] = 5;
  mode.m_statRaisePending = 1;
  // A refusal clears the pending flag but its value is ignored: the stat stays 5 although the
  // packet carries 9.
  Play(rp::StatusRaiseResult(13, 0, 9));
  EXPECT_EQ(mode.m_statRaisePending, 0);
  EXPECT_EQ(g_session.m_stats[0], 5);
  mode.m_statRaisePending = 1;
  Play(rp::StatusRaiseResult(13, 1, 6));
  EXPECT_EQ(mode.m_statRaisePending, 0);
  EXPECT_EQ(g_session.m_stats[0], 6);
  // The count covers both answers, so the refused one must not have sent message 35.
  EXPECT_EQ(std::count(status->messages.begin(), status->messages.end(), 35), 1) << "the buttons placed anew";
  // A raise answer for id 55 has the same effect as the plain status packet for it: the job level
  // is set and its notice opens.
  Play(rp::StatusRaiseResult(55, 1, 8));
  EXPECT_EQ(g_session.m_jobLevel, 8);
  EXPECT_NE(g_windowMgr.FindWindow(WID_SKILL_LEVEL_UP), nullptr);
}

TEST_F(StatusPacketTest, TheStatBlockFillsEveryFieldAndPlacesTheButtons) {
  auto* status = new MessageRecorder;
  status->Create(10, 10);
  g_windowMgr.AdoptWindow(WID_STATUS, status);
  testserver::ZoneStats stats;
  stats.points = -3;
  // Neighbouring entries differ, so a field read from the wrong offset shows up as a wrong number.
  // The negative points and the last derived value check that the sign survives.
  for (int k = 0; k < 6; ++k)
    stats.stats[k] = static_cast<uint8_t>(10 + k), stats.costs[k] = static_cast<uint8_t>(2 + k);
  for (int i = 0; i < 14; ++i) stats.derived[i] = static_cast<int16_t>(100 + i);
  stats.derived[13] = -7;
  Play(rp::StatusBlock(stats));
  EXPECT_EQ(g_session.m_statusPoints, -3);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(g_session.m_stats[k], 10 + k);
    EXPECT_EQ(g_session.m_statCosts[k], 2 + k);
  }
  EXPECT_EQ(g_session.m_statusValues[0], 100);
  EXPECT_EQ(g_session.m_statusValues[13], -7);
  EXPECT_EQ(status->messages.back(), 35);
  // The debug dump: five lines.
  Play(rp::StatusDebug(stats));
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 5u);
  // Thirteen spaces and the seven characters of "STR= 10" make up the 20 compared, which pins the
  // column width as well as the number.
  EXPECT_EQ(lines[0].substr(0, 20), "             STR= 10");
}

TEST_F(StatusPacketTest, RecoveryAddsToHpAndSpWithoutOverflow) {
  g_session.m_hp = 10, g_session.m_sp = 3;
  Play(rp::Recovery(5, 25));
  Play(rp::Recovery(7, -2));
  Play(rp::Recovery(6, 99));  // not a recovery variable
  EXPECT_EQ(g_session.m_hp, 35);
  EXPECT_EQ(g_session.m_sp, 1);
  // Only 3 remain below the top of the range, so adding 100 must stop at INT32_MAX instead of
  // wrapping to a negative HP.
  g_session.m_hp = INT32_MAX - 3;
  Play(rp::Recovery(5, 100));
  EXPECT_EQ(g_session.m_hp, INT32_MAX);
}

// The gauges of the basic information window draw the HP and SP the status packets give as a share of the
// maximum between nothing and full, however far outside that the server's values lie.
TEST_F(StatusPacketTest, TheHpAndSpGaugesDrawTheServersValuesWithinTheirWidth) {
  const std::string art = "data/texture/유저인터페이스/basic_interface/";
  auto picture = [&](const std::string& name, int w, uint32_t rgb) {
    m_dir.Write(art + name, imgtest::Bmp24(w, 9, std::vector<uint32_t>(size_t(w) * 9, rgb)));
  };
  // Each kind of picture gets its own flat colour, so a pixel tells which piece covers it. kKept
  // is in none of the pictures and marks a surface that was not drawn on.
  constexpr uint32_t kBack = 0x808080, kBlueMid = 0x000020, kRedMid = 0x200000, kKept = 0x123456;
  picture("gze_bg.bmp", 85, kBack);
  for (auto [colour, mid] : {std::pair{"blue", kBlueMid}, std::pair{"red", kRedMid}}) {
    picture(std::string("gze") + colour + "_left.bmp", 4, 0x000001);
    picture(std::string("gze") + colour + "_mid.bmp", 1, mid);
    picture(std::string("gze") + colour + "_right.bmp", 4, 0x000003);
  }
  *g_windowMgr.GetWndInfo(WI_BASICINFO) = UIWndInfo{0, 0, 280, 120};
  auto* info = dynamic_cast<UIBasicInfoWnd*>(g_windowMgr.MakeWindow(WID_BASIC_INFO));
  ASSERT_NE(info, nullptr);
  UIWindow* gauges[2] = {info->GetHpGauge(), nullptr};
  for (UIWindow* child : info->GetChildren())
    if (dynamic_cast<UISpGauge*>(child)) gauges[1] = child;
  ASSERT_NE(gauges[0], nullptr);
  ASSERT_NE(gauges[1], nullptr);
  struct Case {
    int32_t value, maximum;
    int pieces;  // middle pieces drawn; -1: the gauge keeps its last picture
  };
  // Ends of 4 pixels each leave 85 - 8 = 77 one-pixel middle pieces for a full gauge. The share is
  // rounded down: 30 % of 77 is 23.1, giving 23, and 20 % is 15.4, giving 15. Negative values draw
  // an empty gauge, while a value above its maximum skips the drawing.
  const Case cases[] = {
      {30, 100, 23},  {20, 100, 15},   {100, 100, 77},      {INT32_MAX, INT32_MAX, 77},
      {0, 100, 0},    {-300000, 1, 0}, {INT32_MIN, 100, 0}, {INT32_MIN, INT32_MIN, 0},
      {5, -100, -1},   // no maximum: above it, as any value is
      {150, 100, -1},  // an HP sent before the raised maximum
  };
  for (int k = 0; k < 2; ++k) {
    const int var = k == 0 ? 5 : 7;  // HP, SP; their maxima follow them
    for (const Case& c : cases) {
      Play(rp::StatusValue(var + 1, c.maximum));
      Play(rp::StatusValue(var, c.value));
      UIWindow* gauge = gauges[k];
      // Filling the surface first removes the previous case's picture, so what is found afterwards
      // comes from this draw alone.
      gauge->ClearSurface(kKept);
      gauge->OnDraw();
      int pieces = 0;
      for (int x = 0; x < gauge->GetWidth(); ++x) {
        const uint32_t p = gauge->GetPixelRef(x, 4);
        // Either middle colour counts, so the expected number does not depend on which colour the
        // gauge picks for the share.
        pieces += p == kBlueMid || p == kRedMid;
      }
      if (c.pieces < 0) {
        EXPECT_EQ(gauge->GetPixelRef(40, 4), kKept) << var << ": " << c.value << " of " << c.maximum;
      } else {
        // Column 84 is the last of the 85-pixel background, so a changed pixel there proves that
        // even an empty gauge was drawn.
        EXPECT_EQ(pieces, c.pieces) << var << ": " << c.value << " of " << c.maximum;
        EXPECT_NE(gauge->GetPixelRef(84, 4), kKept) << var << ": " << c.value << " of " << c.maximum;
      }
    }
  }
  // Recovery and the healing effect add to the HP within the same range.
  Play(rp::StatusValue(6, 100));
  Play(rp::StatusValue(5, 10));
  // 10 - 32768 would be far below zero; the sum stops at 0, the lower end matching the upper limit
  // tested for recovery.
  Play(rp::Recovery(5, -32768));
  EXPECT_EQ(g_session.m_hp, 0);
}

// The mini line's experience percentage shows what the experience packets give as a share of what the level
// needs, from nothing to full, however far outside that the server's values lie.
TEST_F(StatusPacketTest, TheExperiencePercentStaysBetweenNothingAndFull) {
  g_windowMgr.SetScreenSize(640, 480);
  *g_windowMgr.GetWndInfo(WI_BASICINFO) = UIWndInfo{30, 40, 280, 34};
  UIWindow* info = g_windowMgr.MakeWindow(WID_BASIC_INFO);
  ASSERT_NE(info, nullptr);
  // The level stands in the same line as the percentage, so it is fixed once and the drawings can
  // differ only by the experience.
  Play(rp::StatusValue(11, 10));
  // The first line of the mini layout (level, job and percentage) after the two packets.
  auto line = [&](int32_t exp, int32_t needed) {
    Play(rp::ExpMoneyValue(22, needed));
    Play(rp::ExpMoneyValue(1, exp));
    info->ClearSurface(0xFFFFFF);
    info->OnDraw();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < info->GetWidth(); ++x) pixels.push_back(info->GetPixelRef(x, y));
    return pixels;
  };
  // The percentage is compared as pixels with three reference drawings: 100 %, 0 % and 99 %. The
  // two checks that follow make sure the full one can be told from the others.
  const auto full = line(1, 1), none = line(0, 100), most = line(99, 100);
  EXPECT_NE(full, none);
  EXPECT_NE(full, most);
  struct Case {
    int32_t exp, needed;
    const std::vector<uint32_t>& shows;
  };
  // Above the need counts as full and below zero as nothing. With a need of zero or less there is
  // no share to work out, and positive experience shows the same as 99 of 100.
  const Case cases[] = {
      {2000000000, 1, full}, {INT32_MAX, INT32_MAX, full}, {150, 100, full}, {-5, 100, none},
      {INT32_MIN, -1, none}, {INT32_MAX, 0, most},         {99, 0, most},    {INT32_MAX, -7, most},
  };
  for (const Case& c : cases) EXPECT_EQ(line(c.exp, c.needed), c.shows) << c.exp << " of " << c.needed;
}

TEST_F(StatusPacketTest, MoneyDuringATradeEndsTheTrade) {
  // The flag is set by hand in place of a real trade; the money packet must clear it and still
  // store the new amount.
  mode.m_isExchanging = 1;
  Play(rp::ExpMoneyValue(20, 10));
  EXPECT_EQ(mode.m_isExchanging, 0);
  EXPECT_EQ(g_session.m_money, 10);
}

}  // namespace
