// A second player of the sample town: it appears, walks through the town, sits and stands, fights the
// resident monster until it falls, and walks back.
#pragma once

#include <cstdint>
#include <vector>

namespace testserver {

constexpr uint32_t kSceneVisitor = 2000104;

class ZoneVisitor {
 public:
  using Packets = std::vector<std::vector<uint8_t>>;
  // One step every this many milliseconds once started.
  static constexpr uint32_t kStepMs = 1500;

  // Starts the walk at server time now (again from the start when it runs).
  void Start(uint32_t now);
  bool IsRunning() const { return m_running; }
  // Ends the walk where it is (the client it walked for left).
  void Stop() { m_running = false; }
  // The packets of the steps whose time has come.
  Packets Tick(uint32_t now);

 private:
  Packets Step(int step, uint32_t now);

  bool m_running = false;
  int m_step = 0;
  uint32_t m_nextStep = 0;
  int m_x = 0, m_y = 0;
};

}  // namespace testserver
