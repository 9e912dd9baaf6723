// The opening movie: played before the first mode, skipped by a key, remembered.
#pragma once

#include <cstdint>
#include <memory>

namespace plat {
class MovieReader;
}

// Where the movie's frames go: the 3D device shows each one stretched over
// the window's client area.
class MovieFrameSink {
 public:
  virtual ~MovieFrameSink() = default;
  // One frame, BGRA, pitch bytes per row; false when the device cannot take
  // it (the movie then ends).
  virtual bool PresentFrame(const uint8_t* bgra, int width, int height, int pitch) = 0;
};

// The window's message queue while the movie plays: the shell implements it.
class MovieMessagePump {
 public:
  virtual ~MovieMessagePump() = default;
  // Handles one waiting window message (keys reach OnMovieKey, focus changes
  // PauseMovie): 1 when one was handled, 0 when none was waiting, -1 when it
  // was the quit message.
  virtual int PumpMessage() = 0;
};

// Virtual keys the movie reacts to.
constexpr int kMovieKeyJump = 103;     // numeric keypad 7
constexpr int kMovieKeyReplay = 82;    // "R"
constexpr int kMovieJumpFrame = 1500;  // the frame keypad 7 jumps to (counting from 1)

class COpeningMovie {
 public:
  COpeningMovie();
  ~COpeningMovie();

  void Play(int onlyOnce, MovieMessagePump& pump, MovieFrameSink& sink);
  int OnKey(int virtualKey);
  void Pause(int flag);

  bool IsPlaying() const { return m_playing != 0; }
  bool IsPaused() const { return m_paused; }
  uint32_t GetSeen() const { return m_seen; }

 private:
  bool DrawFrame(MovieFrameSink& sink);
  bool FrameDue();
  void Pace();

  std::unique_ptr<plat::MovieReader> m_movie;
  uint8_t m_playing = 0;
  uint32_t m_seen = 0;
  bool m_paused = false;
  int m_pendingJump = -1;
  uint32_t m_startMs = 0;  // when frame 0 was (or would have been) due
  uint32_t m_pausedAtMs = 0;
  // Pacing state, in microseconds.
  int64_t m_waitAccumulated = 0;
  int64_t m_sleepOvershoot = 0;
};

extern COpeningMovie g_openingMovie;

// The message pump and frame sink the movie uses; the shell sets them before
// start-up reaches the movie (without them the movie is not played).
void SetMovieHost(MovieMessagePump* pump, MovieFrameSink* sink);
// Plays "openning.bik" unless it was seen and onlyOnce is 1.
void PlayOpeningMovie(int onlyOnce);
// 1 when no movie plays (the key goes on to the program), 0 when it took the key.
int OnMovieKey(int virtualKey);
void PauseMovie(int flag);
