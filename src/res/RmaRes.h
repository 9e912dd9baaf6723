// Model descriptions "rma": named vertex-animated models, numbered actions and interior and shadow values.
#pragma once

#include "res/Res.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RmaAction {
  int32_t first = -1;
  int32_t second = -1;
  int32_t third = 4;
  std::vector<int32_t> frames;
};

class CRmaRes : public CRes {
 public:
  // Action numbers from here on are refused: each number makes room for
  // every record below it.
  static constexpr int32_t kMaxActions = 65536;

  CRes* Clone() const override { return new CRmaRes; }
  bool Load(const char* path) override;
  void Reset() override;
  // Reads a description text; it ends at its first zero byte.
  void Parse(std::string_view text);

  std::vector<RmaAction> m_actions;
  std::vector<std::string> m_modelNames;
  std::vector<int32_t> m_actionModels;
  float m_interiorZoom = 1.0f;
  float m_shadowZoom = 1.0f;
  int32_t m_interiorOffsetX = 0;
  int32_t m_interiorOffsetY = 0;
  int32_t m_interiorFrames[2] = {};
};

// Decimal text to number as the C library's atoi and atof read it: leading
// white space, an optional sign and digits; no digits read as 0. Integers
// out of range saturate.
int32_t TextToInt(const std::string& text);
float TextToFloat(const std::string& text);
