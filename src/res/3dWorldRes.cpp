// World "rsw": the root file of a map, naming its ground and attribute grid and placing models, sounds and
// effects.
#include "res/3dWorldRes.h"

#include "app/ErrorMsg.h"
#include "app/RegistrySettings.h"
#include "effect/WeatherMgr.h"
#include "res/ByteReader.h"
#include "res/File.h"
#include "res/MapLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr char kMagic[4] = {'V', 'X', 'S', 'W'};
constexpr float kDegToRad = 3.141592f * 0.0055555557f;
constexpr size_t kLightObjectSize = 108;
constexpr size_t kEffectRecordSize = 116;

enum ObjectType : int32_t { kModelObject = 1, kLightObject = 2, kSoundObject = 3, kEffectObject = 4 };

// A fixed text field: its text up to the first zero byte, at most limit bytes.
bool Text(ByteReader& r, size_t fieldSize, std::string& out, size_t limit) {
  const uint8_t* field = r.Take(fieldSize);
  if (!field) return false;
  const char* text = reinterpret_cast<const char*>(field);
  out.assign(text, strnlen(text, limit < fieldSize ? limit : fieldSize));
  return true;
}
bool Text(ByteReader& r, size_t fieldSize, std::string& out) { return Text(r, fieldSize, out, fieldSize); }

bool Vec(ByteReader& r, vector3d& v) { return r.F32(v.x) && r.F32(v.y) && r.F32(v.z); }

// The most ticks a water frame may last: its 32 frames of ticks still fit an int.
constexpr int32_t kMaxWaterAnimSpeed = INT32_MAX / 32;
// A sound's volume factor: past the loudest volume the sound system plays at any setting.
constexpr float kMaxSoundVolume = 1000.0f;

// A position on the map: each coordinate held within reach, NaN and the infinities as 0.
vector3d HoldPosition(const vector3d& v) {
  return {HoldMapCoordinate(v.x), HoldMapCoordinate(v.y), HoldMapCoordinate(v.z)};
}

// The water within what the ground's water takes: the level and the wave height on the map, the whole
// degrees of wave speed and pitch (all that the ground keeps of them) below 360, and an animation speed whose
// frames of ticks fit an int. NaN and the infinities take the defaults.
void HoldWater(RswWater& w) {
  const RswWater defaults;
  const auto wholeDegrees = [](float v, float fallback) {
    return std::isfinite(v) ? std::fmod(std::trunc(v), 360.0f) : fallback;
  };
  w.level = HoldMapCoordinate(w.level);
  w.waveHeight = HoldMapFloat(w.waveHeight, -kMapReach, kMapReach, defaults.waveHeight);
  w.waveSpeed = wholeDegrees(w.waveSpeed, defaults.waveSpeed);
  w.wavePitch = wholeDegrees(w.wavePitch, defaults.wavePitch);
  w.animSpeed = std::min(w.animSpeed, kMaxWaterAnimSpeed);
}

// A model placed on the map, turned by finite angles and scaled within reason.
void HoldModel(RswModel& m) {
  m.position = HoldPosition(m.position);
  for (float* angle : {&m.rotation.x, &m.rotation.y, &m.rotation.z})
    *angle = HoldMapFloat(*angle, -kMapReach, kMapReach, 0.0f);
  for (float* scale : {&m.scale.x, &m.scale.y, &m.scale.z})
    *scale = HoldMapFloat(*scale, -kMaxModelScale, kMaxModelScale, 1.0f);
}

// A sound source on the map: a rectangle within reach (never the one size whose ratio traps), a volume
// factor the sound system can turn into a whole volume, and a range and interval of no negative length.
void HoldSound(RswSound& s) {
  const RswSound defaults;
  constexpr auto kMaxSide = static_cast<int32_t>(kMapReach);
  s.position = HoldPosition(s.position);
  s.volume = HoldMapFloat(s.volume, 0.0f, kMaxSoundVolume, defaults.volume);
  s.width = std::clamp(s.width, -kMaxSide, kMaxSide);
  s.height = std::clamp(s.height, -kMaxSide, kMaxSide);
  s.range = HoldMapFloat(s.range, 0.0f, kMapReach, 0.0f);
  s.repeatInterval = HoldMapFloat(s.repeatInterval, 0.0f, kMapReach, defaults.repeatInterval);
}

bool Refuse(const char* name, const char* why) {
  DebugTrace("%s: %s\n", name, why);
  return false;
}

}  // namespace

bool C3dWorldRes::Load(const char* path) {
  Reset();
  CFile file;
  if (!file.Open(path, 0)) return false;
  return Parse(path, file.GetBuffer(), file.GetLength());
}

void C3dWorldRes::Reset() {
  m_models.clear();
  m_effects.clear();
  m_sounds.clear();
  m_modelTree.reset();
}

bool C3dWorldRes::Parse(const char* name, const uint8_t* data, size_t size) {
  Reset();
  ByteReader r(data, size);
  uint8_t magic[4];
  // The server's map moves name the file: each file's box once in the run, a few a stay.
  const std::string file = name ? name : "";
  if (!r.Bytes(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) {
    ErrorMsgFew("rsw format: " + file, "Invalid Format");
    return false;
  }
  uint8_t major = 0, minor = 0;
  if (!r.U8(major) || !r.U8(minor) || major > 2 || (major == 2 && minor > 1)) {
    ErrorMsgFew("rsw version: " + file, "C3dWorldRes :: Unsupported Version");
    return false;
  }
  m_major = major;
  m_minor = minor;
  if (!ReadHeader(r)) return Refuse(name, "header cut short");

  C3dMatrix m;
  m.MakeXRotation(static_cast<float>(m_light.latitude) * kDegToRad);
  m.AppendYRotation(static_cast<float>(m_light.longitude) * kDegToRad);
  m_light.direction = m.Transform({0.0f, 1.0f, 0.0f});

  if (!ReadObjects(name, r)) {
    Reset();
    return false;
  }
  if (m_major == 2 && m_minor == 1) {
    if (r.Remaining() < CModelTree::kNodeCount * CModelTree::kNodeBytes) {
      Reset();
      return Refuse(name, "quadtree boxes cut short");
    }
    m_modelTree = std::make_unique<CModelTree>();
    m_modelTree->Subdivide(0);
    m_modelTree->ReadBoxes(r, 0);
    DebugTrace("SceneGraphNode Load.");
  }
  if (g_registry.isLightMap != 1) {
    for (float& c : m_light.ambient) {
      c *= 1.5f;
      if (c > 1.0f) c = 1.0f;
    }
  }
  g_weatherMgr.SetMapLight(m_light.diffuse, m_light.ambient);
  return true;
}

bool C3dWorldRes::ReadHeader(ByteReader& r) {
  // Fields absent from older versions keep the defaults they start with.
  m_water = RswWater{};
  m_light = RswLight{};
  m_attrName.clear();
  m_extents[0] = -500, m_extents[1] = 500, m_extents[2] = -500, m_extents[3] = 500;
  std::string skipped;
  if (!Text(r, 40, skipped) || !Text(r, 40, m_groundName)) return false;
  if (From(4) && !Text(r, 40, m_attrName)) return false;
  if (!r.Skip(40)) return false;
  if (From(3) && !r.F32(m_water.level)) return false;
  if (From(8) && (!r.I32(m_water.type) || !r.F32(m_water.waveHeight) || !r.F32(m_water.waveSpeed) ||
                  !r.F32(m_water.wavePitch)))
    return false;
  if (From(9) && !r.I32(m_water.animSpeed)) return false;
  HoldWater(m_water);
  if (From(5)) {
    if (!r.I32(m_light.longitude) || !r.I32(m_light.latitude)) return false;
    for (float& c : m_light.diffuse)
      if (!r.F32(c)) return false;
    for (float& c : m_light.ambient)
      if (!r.F32(c)) return false;
    // The shading turns these into colour bytes: a channel outside 0 to 1, or not a number, would make
    // that conversion undefined.
    for (float* channels : {m_light.diffuse, m_light.ambient})
      for (int c = 0; c < 3; ++c)
        channels[c] = std::isnan(channels[c]) ? 0.0f : std::clamp(channels[c], 0.0f, 1.0f);
  }
  if (From(7) && !r.Skip(4)) return false;
  if (From(6))
    for (int32_t& e : m_extents)
      if (!r.I32(e)) return false;
  return true;
}

bool C3dWorldRes::ReadObjects(const char* name, ByteReader& r) {
  int32_t count;
  if (!r.I32(count)) return Refuse(name, "object count missing");
  // Every object takes at least its four type bytes, so the loop below ends
  // with the file however large the count claims to be.
  for (int32_t ordinal = 1; ordinal <= count; ++ordinal) {
    int32_t type;
    if (!r.I32(type)) return Refuse(name, "objects cut short");
    switch (type) {
      case kModelObject: {
        RswModel m;
        if (From(3)) {
          if (!Text(r, 40, m.name) || !r.Skip(4) || !r.F32(m.animSpeed) || !r.I32(m.pointTestExcluded))
            return Refuse(name, "model cut short");
          if (!(m.animSpeed > 0.0f && m.animSpeed <= 100.0f)) m.animSpeed = 1.0f;
        }
        if (!Text(r, 80, m.fileName) || !Text(r, 80, m.nodeName) || !Vec(r, m.position) ||
            !Vec(r, m.rotation) || !Vec(r, m.scale))
          return Refuse(name, "model cut short");
        HoldModel(m);
        m_models.push_back(std::move(m));
        break;
      }
      case kLightObject:
        if (!r.Skip(kLightObjectSize)) return Refuse(name, "light cut short");
        break;
      case kSoundObject: {
        RswSound s;
        // Before version 2 the names keep at most 79 characters and the
        // repeat interval is not stored.
        const size_t limit = m_major == 2 ? 80 : 79;
        if (!Text(r, 80, s.name, limit) || !Text(r, 80, s.waveName, limit) || !Vec(r, s.position) ||
            !r.F32(s.volume) || !r.I32(s.width) || !r.I32(s.height) || !r.F32(s.range))
          return Refuse(name, "sound cut short");
        if (m_major == 2 && !r.F32(s.repeatInterval)) return Refuse(name, "sound cut short");
        HoldSound(s);
        m_sounds.push_back(std::move(s));
        break;
      }
      case kEffectObject: {
        RswEffect e;
        if (r.Remaining() < kEffectRecordSize) return Refuse(name, "effect cut short");
        Text(r, 80, e.name);
        Vec(r, e.position);
        r.I32(e.effectId);
        r.F32(e.interval);
        for (float& p : e.params) r.F32(p);
        e.position = HoldPosition(e.position);
        m_effects.push_back(std::move(e));
        break;
      }
      default:
        // No data is skipped: the next four bytes are read as the next type.
        DebugTrace("not implemented type == %d (%d/%d)\n", type, ordinal, count);
        break;
    }
  }
  return true;
}
