// Ground items: items lying on a cell of the map, falling when just dropped, glinting and pickable.
#pragma once

#include "world/RenderObject.h"

#include <cstdint>

// What the zone handler hands a ground item with AM_NEWENTRY.
struct GroundItemEntry {
  char idText[32] = {};  // the item type number as decimal text
  uint32_t objectId = 0;
  int32_t cellX = 0, cellY = 0;
  int32_t subX = 0, subY = 0;  // 0 to 15 within the cell
  int32_t dropped = 0;         // 1: just dropped, it falls
  int32_t count = 0;
  uint8_t identified = 0;
};

class CGroundItem : public CRenderObject {
 public:
  // The pick-box job value that marks a ground item (one past the last job id).
  static constexpr int32_t kPickJob = 25018;
  // Vertical speed a drop starts with (upward: smaller y is higher).
  static constexpr float kFallSpeed = -0.6f;
  // How far above the ground a drop starts.
  static constexpr float kFallLift = 15.0f;

  CGroundItem();
  ~CGroundItem() override;

  // Glint and drop; never removes itself.
  bool OnProcess() override;
  // AM_NEWENTRY with p1 = a GroundItemEntry places the item; other ids do nothing.
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;
  // Small shadow, then the body, while visible.
  void Render(const C3dMatrix& view) override;
  // Registers a pick box at least the minimum pick size wide and high.
  void UpdatePickBox(const ScreenBox& box, float screenX, float screenY) override;

  void Place(const GroundItemEntry& entry);
  // The display name and count shown for the item, or its id text before placing.
  const char* GetLabel() const { return m_label; }

  char m_label[128] = {};
  uint32_t m_itemAid = 0;
  int32_t m_isFalling = 0;
  float m_fallSpeed = 0;
  float m_fallStartY = 0;
};

// What a pick box names: the object id, the job value, the kind and the inserter's own value.
struct PickBoxFields {
  uint32_t id = 0;
  int32_t job = 0;
  int32_t kind = 0;
  int32_t extra = 0;
};
// The least pick size in screen pixels: trunc(renderer x scale x base).
int MinimumPickSize(int base);
// Inserts a pick box over box into the frame's pick tree, widened and heightened about its centre to at
// least minSize; both scores are the box's 1/z plus depthLift.
void InsertMinimumPickBox(const ScreenBox& box, float depthLift, const PickBoxFields& fields, int minSize);
