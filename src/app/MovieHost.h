// The opening movie's host: window messages while it plays, frames onto the device.
#pragma once

#include "app/OpeningMovie.h"

#include <cstdint>
#include <vector>

// Takes one waiting window message through the window procedure; the close
// message ends the movie (the quit flag it sets ends the program after it).
class WindowMoviePump final : public MovieMessagePump {
 public:
  int PumpMessage() override;
};

// Shows each frame on the device's back buffer, scaled to fit the screen
// with its aspect kept, and presents it.
class DeviceMovieSink final : public MovieFrameSink {
 public:
  // Scales the frame onto the device on the GPU (black bars), then presents.
  bool PresentFrame(const uint8_t* bgra, int width, int height, int pitch) override;

 private:
  std::vector<uint32_t> m_packed;  // frames whose rows are not whole words apart
};

// Points the window procedure's movie hooks at the opening movie.
void ConnectMovieHooks();
