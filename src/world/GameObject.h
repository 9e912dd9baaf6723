// The least of the world's objects: what the world's object list steps once per logic tick, draws and
// messages.
#pragma once

#include "gfx/3dMatrix.h"

#include <cstddef>
#include <cstdint>

class C3dMatrix;

// Anything the world updates once per logic tick and owns.
class CGameObject {
 public:
  virtual ~CGameObject() = default;
  // False when the object is done: the world then deletes it in this tick.
  virtual bool OnProcess() { return true; }
  // Actor messages (ActorMsgId) with three 32-bit values; sender may be null.
  virtual int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) { return 0; }
  // Once per drawn frame.
  virtual void Render(const C3dMatrix& view) {}
  // The direction 0 to 7 of a world angle relative to the camera; 0 without a game mode.
  virtual int GetDirection(float angle) const;
};

// The walks over the world's objects wait on memory: the objects lie all over the heap, and the most numerous
// of them, effect primitives, read nearly all of their state in each step and each frame. So a walk asks for
// the next object whole, this many bytes from its start, while the one before it runs.
constexpr size_t kObjectPrefetchBytes = 1792;
inline void PrefetchObject(const CGameObject* object) {
  const auto* bytes = reinterpret_cast<const char*>(object);
  for (size_t at = 0; at < kObjectPrefetchBytes; at += 64) __builtin_prefetch(bytes + at);  // by cache lines
}

// The direction of a world angle seen from a camera turned by cameraAngle degrees.
int DirectionFromCamera(float cameraAngle, float angle);
// The current camera angle of the running game mode's view, 0 without one.
float GetCameraAngle();
