// The growth check's own proof: planted lists that grow in each shape a stay's lists may grow in must be
// found, and lists that fill and stop, or rise and fall by the clock, must not.
#include "FuzzGrowthJudge.h"
#include "FuzzZoneStream.h"
#include "TestServer.h"
#include "ZoneNames.h"
#include "net/PacketLength.h"
#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using fuzzgrowth::Finding;
using fuzzgrowth::Growth;
using fuzzgrowth::Ids;
using fuzzgrowth::Judge;
using Kind = Finding::Kind;

// A planted list: its size after the n-th replay of a kind, and whether that kind of replay moves it.
struct Planted {
  const char* shape;
  Growth growth;
  size_t bound;
  std::function<size_t(Ids ids, int n)> size;
  Kind expected;
};

// The size a list reaches after n plays when it grows by step(play) at each play.
size_t Sum(int n, const std::function<size_t(int)>& step) {
  size_t s = 10;
  for (int play = 1; play <= n; ++play) s += step(play);
  return s;
}

// Plays a planted list beside a quiet one, as the judge plays a target's lists; the held bytes stay flat.
Finding PlayPlanted(const Planted& p) {
  const Judge judge({{"a quiet list", 100, Growth::kNone}, {p.shape, p.bound, p.growth}});
  Ids playing = Ids::kSame;
  int played = 0;
  return judge.Replays([&](Ids ids, int n) { playing = ids, played = n; },
                       [&] {
                         return std::vector<size_t>{3, p.size(playing, played)};
                       },
                       [] { return size_t{0}; });
}

TEST(FuzzGrowthTest, FindsEveryShapeOfGrowthAndNoListThatSettles) {
  const auto same = [](std::function<size_t(int)> step) {
    return [step](Ids ids, int n) { return ids == Ids::kSame ? Sum(n, step) : Sum(0, step); };
  };
  const auto fresh = [](std::function<size_t(int)> step) {
    return [step](Ids ids, int n) { return ids == Ids::kFresh ? Sum(n, step) : Sum(0, step); };
  };
  const Planted planted[] = {
      {"+1 a replay", Growth::kNone, 100000, same([](int) { return 1; }), Kind::kGrows},
      {"+1 and +2 in turn", Growth::kNone, 100000, same([](int n) { return n % 2 ? 1 : 2; }), Kind::kGrows},
      {"doubling", Growth::kNone, 1u << 30,
       [](Ids ids, int n) { return ids == Ids::kSame ? size_t{1} << n : size_t{1}; }, Kind::kGrows},
      {"+1 with a flat replay between", Growth::kNone, 100000, same([](int n) { return n % 2; }),
       Kind::kGrows},
      {"+1 every sixth replay", Growth::kNone, 100000, same([](int n) { return n % 6 == 5; }), Kind::kGrows},
      {"+1 every fifth replay, from the first", Growth::kNone, 100000, same([](int n) { return n % 5 == 1; }),
       Kind::kGrows},
      {"+1 a replay with fresh ids", Growth::kNone, 100000, fresh([](int) { return 1; }), Kind::kGrows},
      {"following the ids, growing with the same ones", Growth::kWithNewIds, 100000,
       same([](int n) { return n % 2; }), Kind::kGrows},
      {"capped, its cap gone", Growth::kCapped, 16, fresh([](int) { return 1; }), Kind::kPastBound},
      {"capped, filling below a cap never reached", Growth::kCapped, 1000, fresh([](int) { return 1; }),
       Kind::kGrows},
      {"capped, filling every other replay below its cap", Growth::kCapped, 1000,
       same([](int n) { return n % 2; }), Kind::kGrows},
      {"bounded by the clock, its bound gone", Growth::kBounded, 40, same([](int) { return 20; }),
       Kind::kPastBound},
      // What must pass.
      {"filling for three replays, then still", Growth::kNone, 100000,
       same([](int n) { return n <= 3 ? 2 : 0; }), Kind::kNothing},
      {"capped, filling up to its cap", Growth::kCapped, 30,
       [](Ids ids, int n) { return std::min<size_t>(30, ids == Ids::kFresh ? 14 + 3 * size_t(n) : 14); },
       Kind::kNothing},
      {"following the ids up to its bound", Growth::kWithNewIds, 40,
       [](Ids ids, int n) { return std::min<size_t>(40, ids == Ids::kFresh ? 10 + 2 * size_t(n) : 10); },
       Kind::kNothing},
      {"bounded by the clock, rising and falling", Growth::kBounded, 40,
       [](Ids, int n) { return size_t(n % 3 == 0   ? 5
                                      : n % 3 == 1 ? 20
                                                   : 35); }, Kind::kNothing},
  };
  for (const Planted& p : planted) {
    SCOPED_TRACE(p.shape);
    const Finding f = PlayPlanted(p);
    EXPECT_EQ(f.kind, p.expected);
    if (f) EXPECT_EQ(f.list, 1u) << "the quiet list was named";
  }
}

// Memory that no listed size shows: a container growing by more than the slack a replay is found; caches that
// fill once and a vector whose room doubles once are not.
TEST(FuzzGrowthTest, FindsHeldMemoryThatNoListShows) {
  const Judge judge({{"a quiet list", 100, Growth::kNone}});
  struct Case {
    const char* shape;
    std::function<size_t(Ids, int)> held;
    bool found;
  } cases[] = {
      {"an unlisted container, 32 KiB a replay",
       [](Ids, int n) { return (size_t{1} << 20) + 32768 * size_t(n); }, true},
      {"an unlisted container, 64 KiB every other replay",
       [](Ids, int n) { return (size_t{1} << 20) + 65536 * size_t(n / 2); }, true},
      {"a cache filled at the first replays",
       [](Ids, int n) { return (size_t{1} << 20) + 400000 * size_t(n < 3 ? n : 3); }, false},
      {"a vector's room doubled once", [](Ids, int n) { return (size_t{1} << 20) + (n >= 5 ? 524288 : 0); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    Ids playing = Ids::kSame;
    int played = 0;
    const Finding f =
        judge.Replays([&](Ids ids, int n) { playing = ids, played = n; },
                      [] { return std::vector<size_t>{3}; }, [&] { return c.held(playing, played); });
    EXPECT_EQ(bool(f), c.found);
    if (f) EXPECT_EQ(f.list, judge.Lists().size()) << "the held memory is named";
  }
}

// A list keyed by the ids the input's packets name grows at every replay with fresh ids, also when the
// input made an id small: the ids move in the packets as the targets move them.
TEST(FuzzGrowthTest, FreshIdsReachAListKeyedByTheInputsIds) {
  InitPacketLengthTable();
  for (uint32_t aid : {uint32_t{testserver::kSceneMonsterA}, uint32_t{7}, uint32_t{999}}) {
    SCOPED_TRACE(aid);
    const std::vector<uint8_t> input = testserver::reply::ActorName(aid, "Ada");
    std::set<uint32_t> names;  // keyed by the actor id, as the names a stay keeps
    const Judge judge({{"names by id", 100000, Growth::kNone}});
    const Finding f = judge.Replays(
        [&](Ids ids, int shift) {
          std::vector<uint8_t> stream;
          std::vector<size_t> starts;
          fuzzzone::InputPackets(input.data(), input.size(), stream, &starts);
          starts.push_back(stream.size());
          if (ids == Ids::kFresh) fuzzzone::MoveIds(stream, starts, shift);
          names.insert(plat::ReadLe32(stream.data() + 2));
        },
        [&] { return std::vector<size_t>{names.size()}; }, [] { return size_t{0}; });
    EXPECT_EQ(f.kind, Kind::kGrows);
    EXPECT_EQ(f.ids, Ids::kFresh);
  }
}

}  // namespace
