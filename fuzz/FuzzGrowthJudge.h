// How the growth check judges the replays of an input's packets: the sizes of the watched lists and the held
// bytes at checkpoints, and what counts as growth. Knows nothing of the game: the zone targets give it their
// lists, its self-test gives it planted ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace fuzzgrowth {

// How a list may change from one play of the same packets to the next.
enum class Growth {
  // It must stop growing after the first plays, whatever ids the packets name.
  kNone,
  // It follows what the packets' ids bring into the stay (the actors, the world's objects): it may grow
  // with ids the stay has not seen, up to its bound, and must stop growing with the same ids.
  kWithNewIds,
  // Its owner keeps it within its bound (past the cap the oldest entries go, or new ones are refused): it
  // may fill a few entries a play, but only until it stands at its bound.
  kCapped,
  // Its entries come and go by the clock as well (effects, their parts, resources unused for a while), so
  // that its size from play to play rises and falls: only its bound is checked.
  kBounded,
};

// A watched list as the judge sees it: its name, the most entries it may hold and how it may change.
struct Watched {
  const char* name;
  size_t bound;
  Growth growth;
};

// How the input's packets play again: as they came, or with every id they name shifted to one the stay has
// not seen (shift 1, 2, ... for the first, second, ... such play).
enum class Ids { kSame, kFresh };

// The replays are judged at checkpoints, first of replays with the same ids, then of replays with fresh
// ones. Each span between two checkpoints is twice as long as the one before, so that a list growing at a
// steady rate, in steps that vary or double, at every other play or only every few plays, grows in every
// span; one that fills for a few plays and then stops does not. The replays of a kind end at the first span
// in which nothing moved. With the same ids, the first span is six plays long, so that what grows only
// every fifth or sixth play (a timer of half a minute, as the plays go) grows in every span too; with fresh
// ids every play brings new keys, and the spans start at two plays.
inline constexpr int kFirstCheckpoint = 2;
inline constexpr int kFirstSpan[] = {6, 2};       // by Ids: the same, fresh
inline constexpr size_t kCheckpoints[] = {4, 5};  // after 44 replays with the same ids, 32 with fresh ones

// The replays after which the checkpoint of a number comes.
constexpr int CheckpointPlays(Ids ids, size_t k) {
  return kFirstCheckpoint + kFirstSpan[static_cast<int>(ids)] * ((1 << k) - 1);
}

// Held bytes the replays with the same ids may add a play, over a span, and still count as no growth:
// caches and pools that settle, a vector's room doubled. A list growing by entries of a few bytes a play
// shows in the lists' sizes instead.
inline constexpr size_t kHeldBytesSlackPerPlay = 16384;

// The state of the replays at a checkpoint: the plays so far, the lists' sizes, and the held bytes the
// replays with the same ids added in the plays in which no list changed (a replay that adds to a list adds
// its entries' bytes too: the list is judged, not the bytes).
struct Checkpoint {
  int plays = 0;
  std::vector<size_t> sizes;
  long addedBytes = 0;
};

// What the judge found: nothing, a list (or the held memory) that grows, or a list past its bound.
struct Finding {
  enum class Kind { kNothing, kGrows, kPastBound } kind = Kind::kNothing;
  size_t list = 0;  // the list's index; the number of lists for the held memory
  Ids ids = Ids::kSame;
  std::vector<Checkpoint> at;  // the checkpoints so far
  explicit operator bool() const { return kind != Kind::kNothing; }
};

class Judge {
 public:
  explicit Judge(std::vector<Watched> lists) : m_lists(std::move(lists)) {}

  const std::vector<Watched>& Lists() const { return m_lists; }

  // The first list past its bound, or nothing.
  Finding PastBound(const std::vector<size_t>& sizes) const {
    Finding f;
    for (size_t i = 0; i < m_lists.size(); ++i)
      if (sizes[i] > m_lists[i].bound) {
        f.kind = Finding::Kind::kPastBound, f.list = i;
        break;
      }
    return f;
  }

  // Plays the input's packets again (play(ids, n) plays them the n-th time of their kind, and the time after
  // them; sizes() gives the lists' sizes, held() the held bytes), with the same ids and then with fresh
  // ones, and returns the first growth or list past its bound it finds.
  template <class Play, class Sizes, class Held>
  Finding Replays(Play play, Sizes sizes, Held held) const {
    for (Ids ids : {Ids::kSame, Ids::kFresh}) {
      std::vector<Checkpoint> at;
      long addedBytes = 0;
      const size_t checkpoints = kCheckpoints[static_cast<int>(ids)];
      for (int n = 1; at.size() < checkpoints; ++n) {
        std::vector<size_t> before;
        if (ids == Ids::kSame) before = sizes();
        const size_t heldBefore = held();
        play(ids, n);
        std::vector<size_t> after = sizes();
        if (ids == Ids::kSame && after == before)
          addedBytes += static_cast<long>(held()) - static_cast<long>(heldBefore);
        if (n != CheckpointPlays(ids, at.size())) continue;
        Finding bound = PastBound(after);
        at.push_back({n, std::move(after), addedBytes});
        if (bound) {
          bound.ids = ids, bound.at = std::move(at);
          return bound;
        }
        if (at.size() < 2) continue;
        const size_t last = at.size() - 1;
        if (const long what = GrowingOverTwoSpans(ids, at, last); what >= 0)
          return {Finding::Kind::kGrows, static_cast<size_t>(what), ids, std::move(at)};
        if (!Moved(ids, at[last - 1], at[last])) break;
      }
      // A list that a cap keeps went on filling up to the last replay, below its cap: with the caps as low
      // as the fuzz targets set them, a cap that holds is reached by then.
      if (at.size() == checkpoints) {
        const size_t last = at.size() - 1;
        for (size_t i = 0; i < m_lists.size(); ++i)
          if (Filling(i, at[last - 2], at[last - 1]) && Filling(i, at[last - 1], at[last]))
            return {Finding::Kind::kGrows, i, ids, std::move(at)};
      }
    }
    return {};
  }

  // One line naming what was found, with its values at the checkpoints.
  std::string Describe(const Finding& f) const {
    const bool list = f.list < m_lists.size();
    std::string s = "==FUZZ== ";
    s += list ? m_lists[f.list].name : "the held memory";
    char buf[96];
    if (f.kind == Finding::Kind::kPastBound) {
      std::snprintf(buf, sizeof buf, " holds %zu entries, more than %zu: it grows without bound",
                    f.at.back().sizes[f.list], m_lists[f.list].bound);
      s += buf;
    } else {
      s += " grows each time the input's packets play again with ";
      s += f.ids == Ids::kSame ? "the same ids (after" : "fresh ids (after";
      for (const Checkpoint& c : f.at) {
        std::snprintf(buf, sizeof buf, " %d plays: %ld;", c.plays,
                      list ? static_cast<long>(c.sizes[f.list]) : c.addedBytes);
        s += buf;
      }
      s += list ? " entries)" : " bytes added)";
    }
    if (f.kind == Finding::Kind::kPastBound && f.at.back().plays > 0)
      s += f.ids == Ids::kSame ? ", in the replays with the same ids," : ", in the replays with fresh ids,";
    return s;
  }

 private:
  // Whether the replays judge a list's growth at every size: every list without a cap, and the lists that
  // follow the ids in the replays with the same ones.
  bool Judged(Ids ids, size_t i) const {
    const Growth growth = m_lists[i].growth;
    return growth == Growth::kNone || (growth == Growth::kWithNewIds && ids == Ids::kSame);
  }

  // Whether a list a cap keeps grew from one checkpoint to the next while below its bound: it has not reached
  // its cap yet (at its cap it stands still as entries come and go). The lists that follow the ids rise and
  // fall by the clock with fresh ones (the hits, the casts, the objects over the actors) and are not judged
  // so.
  bool Filling(size_t i, const Checkpoint& a, const Checkpoint& b) const {
    return m_lists[i].growth == Growth::kCapped && a.sizes[i] < b.sizes[i] && b.sizes[i] < m_lists[i].bound;
  }

  static long Slack(const Checkpoint& a, const Checkpoint& b) {
    return static_cast<long>(kHeldBytesSlackPerPlay) * (b.plays - a.plays);
  }

  // The first judged list that grew over both spans up to the checkpoint (its index); the number of lists
  // when none did and the held memory grew by more than the slack over both; else -1.
  long GrowingOverTwoSpans(Ids ids, const std::vector<Checkpoint>& at, size_t last) const {
    if (last < 2) return -1;
    const Checkpoint &a = at[last - 2], &b = at[last - 1], &c = at[last];
    for (size_t i = 0; i < m_lists.size(); ++i)
      if (Judged(ids, i) && a.sizes[i] < b.sizes[i] && b.sizes[i] < c.sizes[i]) return static_cast<long>(i);
    if (b.addedBytes - a.addedBytes > Slack(a, b) && c.addedBytes - b.addedBytes > Slack(b, c))
      return static_cast<long>(m_lists.size());
    return -1;
  }

  // Whether anything moved from one checkpoint to the next: a judged list grew, a capped one grew below its
  // bound, or the held memory grew by more than the slack.
  bool Moved(Ids ids, const Checkpoint& a, const Checkpoint& b) const {
    for (size_t i = 0; i < m_lists.size(); ++i)
      if ((Judged(ids, i) && b.sizes[i] > a.sizes[i]) || Filling(i, a, b)) return true;
    return b.addedBytes - a.addedBytes > Slack(a, b);
  }

  std::vector<Watched> m_lists;
};

}  // namespace fuzzgrowth
