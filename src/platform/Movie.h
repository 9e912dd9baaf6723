// Movie reading with FFmpeg: video frames as BGRA, the sound track to the output.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class MovieReader {
 public:
  // Opens the file and decodes its first frame; null with the reason when
  // the file is missing, not a movie, or its first frame cannot be decoded.
  static std::unique_ptr<MovieReader> Open(const std::string& hostPath, std::string* error);
  ~MovieReader();
  MovieReader(const MovieReader&) = delete;
  MovieReader& operator=(const MovieReader&) = delete;

  int Width() const;
  int Height() const;
  double FramesPerSecond() const;
  // The current frame: Width() × Height() BGRA pixels, Width() × 4 per row.
  const uint8_t* Frame() const;
  // Zero-based number of the current frame.
  int FrameIndex() const;
  // Steps to the next frame; false at the end (or where the data breaks off).
  bool NextFrame();
  // Jumps to the zero-based frame; false when the movie has no such frame.
  bool Seek(int frameIndex);
  // The sound track plays through the open sound output; when the program
  // has none (its sound is off), through an output of the movie's own.
  void PauseSound(bool paused);

  struct Impl;

 private:
  explicit MovieReader(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};

}  // namespace plat
