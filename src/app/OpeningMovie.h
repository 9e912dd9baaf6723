// The opening movie: played before the first mode, skipped by a key, remembered.
#pragma once

#include <cstdint>
#include <memory>

namespace plat {
class MovieReader;
}

// What the movie needs of the window and the device. The shell implements it.
class MovieHost {
 public:
  virtual ~MovieHost() = default;
  // Handles one waiting window message (keys reach OnMovieKey, focus changes
  // PauseMovie): 1 when one was handled, 0 when none was waiting, -1 when it
  // was the quit message.
  virtual int PumpMessage() = 0;
  // Shows one frame (BGRA, pitch bytes per row) stretched over the window's
  // client area; false when the device cannot take it (the movie then ends).
  virtual bool PresentFrame(const uint8_t* bgra, int width, int height, int pitch) = 0;
};

// Virtual keys the movie reacts to.
constexpr int kMovieKeyJump = 103;     // numeric keypad 7
constexpr int kMovieKeyReplay = 82;    // "R"
constexpr int kMovieJumpFrame = 1500;  // the frame keypad 7 jumps to (counting from 1)

class COpeningMovie {
 public:
  COpeningMovie();
  ~COpeningMovie();

  void Play(int onlyOnce, MovieHost& host);
  int OnKey(int virtualKey);
  void Pause(int flag);

  bool IsPlaying() const { return m_playing != 0; }
  bool IsPaused() const { return m_paused; }
  uint32_t GetSeen() const { return m_seen; }
  int GetFramesShown() const { return m_framesShown; }

 private:
  bool DrawFrame(MovieHost& host);
  bool FrameDue();
  void Pace();

  std::unique_ptr<plat::MovieReader> m_movie;
  uint8_t m_playing = 0;
  uint32_t m_seen = 0;
  bool m_paused = false;
  int m_pendingJump = -1;
  uint32_t m_startMs = 0;  // when frame 0 was (or would have been) due
  uint32_t m_pausedAtMs = 0;
  int m_framesShown = 0;
  // Pacing state, in microseconds.
  int64_t m_waitAccumulated = 0;
  int64_t m_sleepOvershoot = 0;
};

extern COpeningMovie g_openingMovie;

// The host the movie uses; the shell sets it before start-up reaches the movie.
void SetMovieHost(MovieHost* host);
// Plays "openning.bik" unless it was seen and onlyOnce is 1.
void PlayOpeningMovie(int onlyOnce);
// 1 when no movie plays (the key goes on to the program), 0 when it took the key.
int OnMovieKey(int virtualKey);
void PauseMovie(int flag);
