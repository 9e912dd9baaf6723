// The opening movie: played before the first mode, skipped by a key, remembered.
#include "app/OpeningMovie.h"

#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "platform/Clock.h"
#include "platform/HostPath.h"
#include "platform/Log.h"
#include "platform/Movie.h"
#include "platform/Settings.h"

#include <cstdio>
#include <string>

// Plays one movie in a blocking loop and afterwards stores whether it counts as seen. Play
// alternates between pumping window messages and drawing the frame that is due, with short sleeps
// in between. Keys and focus changes arrive through the pump during that loop, so OnKey and Pause
// mainly change members that the loop reads on its next pass. SetMovieHost has to supply both the
// pump and the sink first, or PlayOpeningMovie does nothing.
COpeningMovie g_openingMovie;

namespace {
MovieMessagePump* g_moviePump = nullptr;
MovieFrameSink* g_movieSink = nullptr;
const char* const kMovieFile = "openning.bik";
const char* const kSeenValue = "BINKMODE";
}  // namespace

COpeningMovie::COpeningMovie() = default;
COpeningMovie::~COpeningMovie() = default;

void COpeningMovie::Play(int onlyOnce, MovieMessagePump& pump, MovieFrameSink& sink) {
  plat::SettingsStore& settings = plat::Settings();
  m_seen = 0;
  if (settings.KeyExists(GetProductKey())) settings.QueryDword(GetProductKey(), kSeenValue, m_seen);
  if (m_seen == 1 && onlyOnce == 1) return;

  std::string why;
  m_movie = plat::MovieReader::Open(plat::HostPath(kMovieFile), &why);
  if (!m_movie) {
    // A missing movie is skipped silently; one that is there but unreadable
    // is worth a line.
    if (plat::HostFileExists(kMovieFile)) plat::LogWarning("%s skipped: %s", kMovieFile, why.c_str());
    return;
  }
  m_playing = 1;
  m_paused = false;
  m_pendingJump = -1;
  m_waitAccumulated = 0;
  m_sleepOvershoot = 0;
  m_startMs = plat::TimeMs();
  for (;;) {
    int message = pump.PumpMessage();
    if (message < 0) break;
    if (message > 0) {
      if (!m_playing) break;
      continue;
    }
    if (!FrameDue()) {
      Pace();
      continue;
    }
    if (!DrawFrame(sink) || !m_playing) break;
  }
  m_playing = 0;
  m_paused = false;
  m_movie.reset();

  // Only OnKey changes m_seen during the loop, so a movie that runs out without a key stores the
  // value it started with.
  settings.CreateKey(GetProductKey());
  settings.SetDword(GetProductKey(), kSeenValue, m_seen);
  if (!settings.Path().empty()) settings.Save();
}

bool COpeningMovie::FrameDue() {
  if (m_paused) return false;
  if (m_pendingJump >= 0) return true;
  double dueMs = m_movie->FrameIndex() * 1000.0 / m_movie->FramesPerSecond();
  return static_cast<double>(plat::TimeMs() - m_startMs) >= dueMs;
}

// Each call counts as 500 microseconds of wait, and a sleep comes only once the sum, less the last
// overshoot, exceeds 1000. From zero, the third call reaches 1500 and sleeps 1 ms; if that took 2
// ms, the 500 extra is taken off the next wait.
void COpeningMovie::Pace() {
  m_waitAccumulated += 500;
  if (m_waitAccumulated - m_sleepOvershoot <= 1000) return;
  m_waitAccumulated -= m_sleepOvershoot;
  uint32_t before = plat::TimeMs();
  plat::SleepMs(static_cast<uint32_t>(m_waitAccumulated / 1000));
  int64_t measured = static_cast<int64_t>(plat::TimeMs() - before) * 1000;
  m_sleepOvershoot = measured - m_waitAccumulated;
  m_waitAccumulated %= 1000;
}

bool COpeningMovie::DrawFrame(MovieFrameSink& sink) {
  if (m_pendingJump >= 0) {
    int target = m_pendingJump;
    m_pendingJump = -1;
    // A movie shorter than the jump target ends there.
    if (!m_movie->Seek(target)) return false;
    // Moves the time base so that the target frame is due now; otherwise a forward jump would
    // freeze until the clock caught up.
    m_startMs = plat::TimeMs() - static_cast<uint32_t>(target * 1000.0 / m_movie->FramesPerSecond());
  }
  if (!sink.PresentFrame(m_movie->Frame(), m_movie->Width(), m_movie->Height(), m_movie->Width() * 4))
    return false;
  return m_movie->NextFrame();
}

int COpeningMovie::OnKey(int virtualKey) {
  if (!m_playing) return 1;
  if (virtualKey == kMovieKeyJump) {
    m_pendingJump = kMovieJumpFrame - 1;
    m_seen = 1;
  } else if (virtualKey == kMovieKeyReplay) {
    // Ends the movie as other keys do but stores 0, so the next Play shows it again even with
    // onlyOnce set.
    m_playing = 0;
    m_seen = 0;
  } else {
    m_playing = 0;
    m_seen = 1;
  }
  return 0;
}

void COpeningMovie::Pause(int flag) {
  if (!m_playing || !m_movie) return;
  bool pause = flag != 0;
  // A repeated pause must not move m_pausedAtMs, or the time already paused would count as played.
  if (pause == m_paused) return;
  m_paused = pause;
  if (pause) {
    m_pausedAtMs = plat::TimeMs();
  } else {
    m_startMs += plat::TimeMs() - m_pausedAtMs;  // the paused time does not count
  }
  m_movie->PauseSound(pause);
}

void SetMovieHost(MovieMessagePump* pump, MovieFrameSink* sink) {
  g_moviePump = pump;
  g_movieSink = sink;
}

void PlayOpeningMovie(int onlyOnce) {
  if (g_moviePump && g_movieSink) g_openingMovie.Play(onlyOnce, *g_moviePump, *g_movieSink);
}

int OnMovieKey(int virtualKey) { return g_openingMovie.OnKey(virtualKey); }
void PauseMovie(int flag) { g_openingMovie.Pause(flag); }
