// Sprite actions "act": per action the motions (frames) of sprite clips, events and delays.
#pragma once

#include "res/Res.h"

#include <cstdint>
#include <string>
#include <vector>

// One drawing step of a motion.
struct CSprClip {
  int32_t x = 0;  // image's left/top edge relative to the anchor, unscaled
  int32_t y = 0;
  int32_t sprIndex = 0;                     // -1 draws nothing
  int32_t mirror = 0;                       // bit 0 set: mirrored
  uint8_t color[4] = {255, 255, 255, 255};  // in file order
  float zoomX = 1.0f;
  float zoomY = 1.0f;
  int32_t angle = 0;
  int32_t sprKind = 0;  // 0 palette images, 1 RGBA images; read from the file
};

struct CAttachPoint {
  int32_t x = 0;
  int32_t y = 0;
  int32_t attr = 0;
};

// One frame of an action.
struct CMotion {
  // The shared default clip when index is out of range.
  const CSprClip& GetClip(int index) const;

  int32_t rects[8] = {};
  std::vector<CSprClip> clips;
  int32_t eventId = -1;  // -1 = none
  std::vector<CAttachPoint> attachPoints;
  int32_t numAttachPoints = 0;
};

class CActRes : public CRes {
 public:
  static constexpr int kMaxClips = 1000;

  CRes* Clone() const override { return new CActRes; }
  bool Load(const char* path) override;
  void Reset() override;
  // Reads an action file image; path names it in messages and gives the
  // sprite whose sizes convert offsets.
  bool Parse(const char* path, const uint8_t* buffer, size_t length);

  // The shared empty motion when the action or motion is out of range.
  const CMotion& GetMotion(int action, int motion) const;
  // The motion count, but 1 for an action with fewer than two or none.
  int GetMotionCount(int action) const;
  // "" when out of range.
  const char* GetEventName(int index) const;
  // 4.0 when out of range.
  float GetDelay(int action) const;
  int GetActionCount() const { return static_cast<int>(m_actions.size()); }

  std::vector<std::vector<CMotion>> m_actions;
  int32_t m_maxClipCount = 0;
  std::vector<std::string> m_events;
  std::vector<float> m_delays;
};
