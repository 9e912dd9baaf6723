// Image layer layouts "imf": per sprite layer, action and frame a draw priority and an offset.
#pragma once

#include "res/Res.h"

#include <cstdint>
#include <vector>

struct ImfAction {
  std::vector<int32_t> priorities;  // one per frame
  std::vector<int32_t> xOffsets;
  std::vector<int32_t> yOffsets;
};

struct ImfOffset {
  int32_t x = 0;
  int32_t y = 0;
};

class CImfRes : public CRes {
 public:
  static constexpr int kMaxLayers = 15;
  static constexpr int kMaxActions = 104;
  static constexpr float kMinVersion = 1.01f;

  CRes* Clone() const override { return new CImfRes; }
  bool Load(const char* path) override;
  // Reads a file image; name only labels diagnostics.
  bool Parse(const char* name, const uint8_t* data, size_t size);

  // The layer drawn at stack position priority for that action and frame:
  // the first layer whose priority there equals it; -1 when none does or the
  // position's own layer has no such action or frame.
  int GetLayerOrder(int priority, int action, int frame) const;
  // (0, 0) outside the file's layers, actions and frames.
  ImfOffset GetLayerOffset(int layer, int action, int frame) const;
  int GetLayerCount() const { return static_cast<int>(m_layers.size()); }

 private:
  const ImfAction* Find(int layer, int action, int frame) const;

  std::vector<std::vector<ImfAction>> m_layers;
  int32_t m_actionCounts[kMaxLayers] = {};
  int32_t m_frameCounts[kMaxLayers][kMaxActions] = {};
};
