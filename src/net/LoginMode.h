// Login mode: the mode of type 0, from start until a character enters a map.
#pragma once

#include "app/Mode.h"

#include <cstdint>

class CLoginMode : public CMode {
 public:
  int Run() override;
  void OnInit(const char* worldName) override;
  // One frame: messages, mouse, then a wait for the next tick of the
  // frame rate so an idle login screen does not spin.
  void OnUpdate() override;

 private:
  uint32_t m_nextFrameTime = 0;
};
