// World "rsw": the root file of a map, naming its ground and attribute grid and placing models, sounds and
// effects.
#pragma once

#include "gfx/3dMatrix.h"
#include "res/ModelTree.h"
#include "res/Res.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ByteReader;

struct RswModel {
  std::string name;      // copied to the model instance
  std::string fileName;  // the "rsm" model
  std::string nodeName;  // read with the record; placing asks only that the model has a node at all
  vector3d position{0, 0, 0};
  vector3d rotation{0, 0, 0};  // degrees about x, y and z
  vector3d scale{1, 1, 1};
  int32_t pointTestExcluded = 0;  // not 0: the point-in-model test skips it
  float animSpeed = 1.0f;         // in (0, 100]
};

struct RswSound {
  std::string name;
  std::string waveName;  // filled by the reader, played by the sound source
  vector3d position{0, 0, 0};
  float volume = 1.0f;
  int32_t width = 0;
  int32_t height = 0;
  float range = 0.0f;
  float repeatInterval = 4.0f;  // seconds
};

struct RswEffect {
  std::string name;
  vector3d position{0, 0, 0};
  int32_t effectId = 0;
  float interval = 0.0f;  // logic frames between launches
  float params[4] = {};   // handed to each launched effect, as stored
};

struct RswWater {
  float level = 0.0f;
  int32_t type = 0;
  float waveHeight = 1.0f;
  float waveSpeed = 2.0f;
  float wavePitch = 50.0f;
  int32_t animSpeed = 3;
};

struct RswLight {
  int32_t longitude = 45;  // degrees
  int32_t latitude = 45;
  vector3d direction{0, 1, 0};
  float diffuse[3] = {1.0f, 1.0f, 1.0f};
  float ambient[3] = {0.3f, 0.3f, 0.3f};
};

class C3dWorldRes : public CRes {
 public:
  CRes* Clone() const override { return new C3dWorldRes; }
  bool Load(const char* path) override;
  void Reset() override;
  // Reads a file image; name only labels diagnostics. Hands the light to the
  // weather manager like a load does.
  bool Parse(const char* name, const uint8_t* data, size_t size);

  const std::vector<RswModel>& GetModels() const { return m_models; }
  const std::vector<RswSound>& GetSounds() const { return m_sounds; }
  const std::vector<RswEffect>& GetEffects() const { return m_effects; }
  // Null unless the file is version 2.1.
  const CModelTree* GetModelTree() const { return m_modelTree.get(); }
  const std::string& GetGroundName() const { return m_groundName; }
  const std::string& GetAttrName() const { return m_attrName; }
  const RswWater& GetWater() const { return m_water; }
  const RswLight& GetLight() const { return m_light; }
  // First minimum, first maximum, second minimum, second maximum.
  const int32_t (&GetGroundExtents() const)[4] { return m_extents; }
  uint8_t GetMajorVersion() const { return m_major; }
  uint8_t GetMinorVersion() const { return m_minor; }

 private:
  // Whether a field of minor version 1.n is in the file.
  bool From(uint8_t minor) const { return m_major == 2 || (m_major == 1 && m_minor >= minor); }
  bool ReadHeader(ByteReader& r);
  bool ReadObjects(const char* name, ByteReader& r);

  std::vector<RswModel> m_models;
  std::vector<RswEffect> m_effects;
  std::vector<RswSound> m_sounds;
  std::unique_ptr<CModelTree> m_modelTree;
  std::string m_groundName;
  std::string m_attrName;
  RswWater m_water;
  RswLight m_light;
  uint8_t m_major = 0;
  uint8_t m_minor = 0;
  int32_t m_extents[4] = {-500, 500, -500, 500};
};
