// The opening movie: frames, pacing, pause, the skip keys and "BINKMODE".
#include "app/ClientInfo.h"
#include "app/OpeningMovie.h"
#include "app/Sound.h"
#include "app/WavFixture.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Captures the frames and scripts the window messages.
struct ScriptedHost final : MovieMessagePump, MovieFrameSink {
  // Stands in for the window's message loop. In these scripts 1 reports a handled message, 0
  // reports none, and -1 ends the movie; with no script set the answer is 0.
  std::function<int()> onPump;
  std::vector<uint32_t> centre;  // BGRA of each frame's centre pixel, as 0xAARRGGBB
  // The frame is recorded before the failure is returned, so a present that fails still counts in
  // Frames().
  bool failPresent = false;
  int PumpMessage() override { return onPump ? onPump() : 0; }
  bool PresentFrame(const uint8_t* bgra, int width, int height, int pitch) override {
    // Rows are pitch bytes apart and a pixel is 4 bytes: in a 64×48 frame this is row 24, byte 128
    // of that row.
    const uint8_t* p = bgra + (height / 2) * pitch + (width / 2) * 4;
    // The alpha byte is cast before the shift because 0xFF << 24 does not fit a signed int; the
    // other bytes stay in range.
    centre.push_back(static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0]);
    return !failPresent;
  }
  int Frames() const { return static_cast<int>(centre.size()); }
};

// The clips are encoded lossily, so the colour is matched within limits instead of exactly. Alpha
// must still be exactly 0xFF.
bool IsRed(uint32_t c) {
  return (c >> 24) == 0xFF && ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 40 && (c & 0xFF) < 40;
}
bool IsBlue(uint32_t c) { return ((c >> 16) & 0xFF) < 40 && (c & 0xFF) > 200; }

class OpeningMovieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip leaves SetUp here, but TearDown still runs, so it must work with no clock or
    // settings path set.
    if (!wavfixture::HaveFfmpeg()) GTEST_SKIP() << "no ffmpeg command";
    plat::Settings().Clear();
    plat::Settings().SetPath(m_dir.Path() + "/settings.reg");
    plat::SetClock(&m_clock);
  }
  void TearDown() override {
    // m_clock is a member of the fixture and dies with it, so the global pointer to it has to be
    // dropped first.
    plat::SetClock(nullptr);
    plat::Settings().Clear();
    plat::Settings().SetPath("");
  }
  // Ten red 64×48 frames at 10 per second, with a sound track.
  void MakeClip() {
    ASSERT_TRUE(wavfixture::RunTool({"ffmpeg",
                                     "-y",
                                     "-nostdin",
                                     "-loglevel",
                                     "error",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "color=c=red:s=64x48:r=10:d=1",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "sine=frequency=440:sample_rate=22050:d=1",
                                     "-c:v",
                                     "mpeg4",
                                     "-c:a",
                                     "pcm_s16le",
                                     "-f",
                                     "avi",
                                     m_dir.Path() + "/openning.bik"}));
  }
  // Returns false when nothing is stored. Callers preset value to 7, so a 0 or 1 found afterwards
  // was really read.
  bool Stored(uint32_t& value) const {
    return plat::Settings().QueryDword(GetProductKey(), "BINKMODE", value);
  }
  // The host is both message pump and frame sink, and is unhooked before the caller's local object
  // goes away. Its frame count is never reset, so each play needs a new host. With onlyOnce at 1
  // the stored "BINKMODE" can suppress the play; 0 ignores it.
  int PlayOnce(ScriptedHost& host, int onlyOnce = 1) {
    SetMovieHost(&host, &host);
    PlayOpeningMovie(onlyOnce);
    SetMovieHost(nullptr, nullptr);
    return host.Frames();
  }
  // A pump script that sends one key when the given frame count is reached.
  static std::function<int()> KeyAt(ScriptedHost& host, int frames, int key, int* answer) {
    // host and answer are held by reference and pointer, so both must outlive the play. The sent
    // flag lives inside the closure, which is why the lambda is mutable, and it keeps the key from
    // being sent again at later pumps.
    return [&host, frames, key, answer, sent = false]() mutable {
      if (sent || host.Frames() < frames) return 0;
      sent = true;
      *answer = OnMovieKey(key);
      return 1;
    };
  }

  TempDir m_dir;
  // Declared after m_dir, so it is built once the directory exists and is destroyed before m_dir.
  ScopedChdir m_chdir{m_dir.Path()};
  plat::ScriptedClock m_clock{5000};
};

TEST_F(OpeningMovieTest, PlaysToTheEndPacedAndPlaysAgainNextTime) {
  MakeClip();
  ScriptedHost host;
  uint32_t startMs = m_clock.NowMs();
  EXPECT_EQ(PlayOnce(host), 10);
  EXPECT_TRUE(IsRed(host.centre.front())) << std::hex << host.centre.front();
  // Frames were shown at their times: ten frames at 10 per second.
  EXPECT_GE(m_clock.NowMs() - startMs, 900u);
  // The tenth frame is due 900 ms after the first and its own time ends at 1000 ms; the bounds
  // leave room for either way of ending.
  EXPECT_LE(m_clock.NowMs() - startMs, 1100u);
  uint32_t seen = 7;
  ASSERT_TRUE(Stored(seen));
  EXPECT_EQ(seen, 0u);
  ScriptedHost again;
  EXPECT_EQ(PlayOnce(again), 10);
  EXPECT_EQ(OnMovieKey(65), 1);  // no movie: keys go on to the program
}

TEST_F(OpeningMovieTest, KeysStopTheMovieAndDecideTheNextStart) {
  MakeClip();
  struct Case {
    int key;
    uint32_t seen;
    int framesNextStart;
  } cases[] = {{65, 1, 0}, {27, 1, 0}, {13, 1, 0}, {kMovieKeyReplay, 0, 10}};
  for (const Case& c : cases) {
    // A 1 stored by the previous case would make this play show no frames at all.
    plat::Settings().Clear();
    ScriptedHost host;
    int answer = -1;
    host.onPump = KeyAt(host, 3, c.key, &answer);
    // The key goes out at the first pump that finds three frames shown, and no fourth may follow
    // it.
    EXPECT_EQ(PlayOnce(host), 3) << c.key;
    EXPECT_EQ(answer, 0) << c.key;
    uint32_t seen = 7;
    ASSERT_TRUE(Stored(seen));
    EXPECT_EQ(seen, c.seen) << c.key;
    ScriptedHost next;
    // This play reads the value the key left: 1 gives no frames, 0 gives all ten.
    EXPECT_EQ(PlayOnce(next), c.framesNextStart) << c.key;
  }
  // Asked to play whatever was seen, it plays.
  ScriptedHost forced;
  EXPECT_EQ(PlayOnce(forced, 0), 10);
}

TEST_F(OpeningMovieTest, KeypadSevenJumpsToFrame1500) {
  // 1499 blue frames, then six red ones.
  ASSERT_TRUE(wavfixture::RunTool({"ffmpeg",
                                   "-y",
                                   "-nostdin",
                                   "-loglevel",
                                   "error",
                                   "-f",
                                   "lavfi",
                                   "-i",
                                   "color=c=blue:s=32x32:r=100:d=14.99",
                                   "-f",
                                   "lavfi",
                                   "-i",
                                   "color=c=red:s=32x32:r=100:d=0.06",
                                   "-filter_complex",
                                   "[0][1]concat=n=2:v=1",
                                   "-c:v",
                                   "mpeg4",
                                   "-g",
                                   "25",
                                   "-f",
                                   "avi",
                                   m_dir.Path() + "/openning.bik"}));
  ScriptedHost host;
  int answer = -1;
  host.onPump = KeyAt(host, 2, kMovieKeyJump, &answer);
  PlayOnce(host);
  EXPECT_EQ(answer, 0);
  // Two blue frames come before the key. The jump passes the rest of the 1499, leaving the six red
  // ones: 14.99 s and 0.06 s at 100 per second.
  ASSERT_EQ(host.Frames(), 2 + 6);
  EXPECT_TRUE(IsBlue(host.centre[1]));
  for (int i = 2; i < host.Frames(); ++i) EXPECT_TRUE(IsRed(host.centre[static_cast<size_t>(i)])) << i;
  uint32_t seen = 7;
  ASSERT_TRUE(Stored(seen));
  // The movie ran to its end here, which alone would store 0; the jump key is what makes it count
  // as seen.
  EXPECT_EQ(seen, 1u);
}

TEST_F(OpeningMovieTest, PauseHoldsTheFramesUntilResumed) {
  MakeClip();
  ScriptedHost host;
  int pausedPumps = 0;
  int framesAtPause = -1;
  uint32_t pausedAt = 0;
  host.onPump = [&]() {
    // framesAtPause doubles as the guard that lets the pause happen only once; without it the
    // resumed movie, still at four frames, would be paused again.
    if (framesAtPause < 0 && host.Frames() == 4) {
      PauseMovie(1);
      framesAtPause = host.Frames();
      pausedAt = m_clock.NowMs();
      return 1;
    }
    if (g_openingMovie.IsPaused() && ++pausedPumps == 300) {
      EXPECT_EQ(host.Frames(), framesAtPause);
      EXPECT_GT(m_clock.NowMs() - pausedAt, 100u);  // time went on meanwhile
      PauseMovie(0);
      return 1;
    }
    return 0;
  };
  // Pausing delays frames but drops none, so the full ten still arrive.
  EXPECT_EQ(PlayOnce(host), 10);
  EXPECT_EQ(pausedPumps, 300);
}

TEST_F(OpeningMovieTest, QuitOrAFailedPresentEndsTheMovie) {
  MakeClip();
  ScriptedHost quit;
  // Quitting after two frames stores 0, so the movie is not taken as seen and the next play can
  // start.
  quit.onPump = [&]() { return quit.Frames() == 2 ? -1 : 0; };
  EXPECT_EQ(PlayOnce(quit), 2);
  uint32_t seen = 7;
  ASSERT_TRUE(Stored(seen));
  EXPECT_EQ(seen, 0u);
  ScriptedHost broken;
  broken.failPresent = true;
  EXPECT_EQ(PlayOnce(broken), 1);
}

TEST_F(OpeningMovieTest, SoundTrackPlaysThroughTheSoundOutput) {
  MakeClip();
  SoundConfig config;
  config.soundMode = 2;
  config.loopbackOutput = true;
  ASSERT_TRUE(InitSoundWith(config));
  ScriptedHost host;
  int peak = 0;
  host.onPump = [&]() {
    // Room for 1024 stereo sample pairs, pulled by the test at every pump because the output is a
    // loopback.
    std::vector<int16_t> out(2 * 1024);
    RenderSound(out.data(), 1024);
    // Negating v happens in int, so even -32768 gives a valid peak of 32768.
    for (int16_t v : out) peak = std::max(peak, v < 0 ? -v : static_cast<int>(v));
    return 0;
  };
  EXPECT_EQ(PlayOnce(host), 10);
  ShutdownSound();
  EXPECT_GT(peak, 1000);
}

TEST_F(OpeningMovieTest, SoundTrackHasItsOwnOutputWhenTheProgramsSoundIsOff) {
  MakeClip();
  ASSERT_FALSE(plat::AudioOutput::IsOpen());
  ScriptedHost host;
  int pumpsWithOutput = 0;
  host.onPump = [&]() {
    // Sampled during the pump because the output is open only while the movie plays.
    pumpsWithOutput += plat::AudioOutput::IsOpen() ? 1 : 0;
    return 0;
  };
  EXPECT_EQ(PlayOnce(host), 10);
  EXPECT_GT(pumpsWithOutput, 0);
  EXPECT_FALSE(plat::AudioOutput::IsOpen()) << "closed with the movie, free for the program";
}

TEST_F(OpeningMovieTest, MissingOrCorruptFileIsSkipped) {
  ScriptedHost none;
  EXPECT_EQ(PlayOnce(none), 0);
  uint32_t seen = 7;
  EXPECT_FALSE(Stored(seen));  // nothing written

  m_dir.Write("openning.bik", std::string(5000, '\x42'));
  ScriptedHost garbage;
  EXPECT_EQ(PlayOnce(garbage), 0);
  EXPECT_FALSE(Stored(seen));

  // A clip cut in half plays what is there and ends.
  MakeClip();
  std::string bytes = m_dir.Read("openning.bik");
  m_dir.Write("openning.bik", bytes.substr(0, bytes.size() / 2));
  ScriptedHost cut;
  // Only an upper bound: how many frames survive the cut depends on how the encoder laid out the
  // file.
  EXPECT_LE(PlayOnce(cut), 10);
}

}  // namespace
