// Sprite actions "act": per action the motions (frames) of sprite clips, events and delays.
#include "res/ActRes.h"

#include "app/ErrorMsg.h"
#include "res/ByteReader.h"
#include "res/File.h"
#include "res/SprRes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint16_t kMaxVersion = 0x205;
constexpr size_t kEventNameSize = 40;
constexpr size_t kAttachPointSize = 16;
constexpr size_t kMotionMinSize = 36;  // rectangles and clip count

const CSprClip kDefaultClip{};

size_t ClipSize(uint16_t version) {
  if (version < 0x200) return 16;
  if (version < 0x204) return 32;
  return version == 0x204 ? 36 : 44;
}

int HalfUp(int n) { return n / 2 + n % 2; }

// Frame delays, in steps of 24 ms: the drawing divides the time an action has run by them and multiplies
// them by frame numbers, and both become whole numbers. A positive delay is held between these; one not
// above 0 says "none" and reads as 0; NaN and the infinities read as the default.
constexpr float kDefaultDelay = 4.0f;
constexpr float kMinDelay = 0.1f;
constexpr float kMaxDelay = 10000.0f;

float HoldDelay(float d) {
  if (!std::isfinite(d)) return kDefaultDelay;
  return d > 0.0f ? std::clamp(d, kMinDelay, kMaxDelay) : 0.0f;
}

// Offsets of clips and attach points, in pixels from the anchor: the drawing adds several of them (a head's
// attach point to the body's, a headgear's to the head's, each layer's clip) to a screen position. Held this
// far either way, far past the largest image (its sides are 16-bit numbers), their sums stay within an int.
constexpr int32_t kMaxOffset = 1 << 20;

int32_t HoldOffset(int32_t v) { return std::clamp(v, -kMaxOffset, kMaxOffset); }

// A clip's scale either way: a hundred times is past any screen for any picture. NaN and the infinities
// scale by 1.
constexpr float kMaxZoom = 100.0f;

float HoldZoom(float z) { return std::isfinite(z) ? std::clamp(z, -kMaxZoom, kMaxZoom) : 1.0f; }

// Turns a stored centre offset scaled by the zoom into an edge offset. A zero
// zoom keeps the stored value instead of dividing by zero.
int32_t ToEdge(int32_t stored, int size, float zoom) {
  if (!(zoom != 0.0f) || !std::isfinite(zoom)) return stored;
  const double v = (static_cast<double>(stored) - HalfUp(size) * static_cast<double>(zoom)) / zoom;
  if (!std::isfinite(v) || v <= -2147483648.0 || v >= 2147483648.0) return stored;
  return static_cast<int32_t>(v);
}

// The sprite whose image sizes convert the offsets of a version 0x200..0x204 file.
class SpriteSizes {
 public:
  explicit SpriteSizes(std::string name) : m_name(std::move(name)) {}
  bool Get(int kind, int index, int& w, int& h) {
    if (!m_tried) {
      m_tried = true;
      m_spr = dynamic_cast<CSprRes*>(CResMgr::GetInstance().Get(m_name.c_str()));
    }
    const SprImage* image = m_spr ? m_spr->GetImage(kind, index) : nullptr;
    if (!image) return false;
    w = image->halfWidth ? image->width * 2 : image->width;
    h = image->halfHeight ? image->height * 2 : image->height;
    return true;
  }

 private:
  std::string m_name;
  bool m_tried = false;
  CSprRes* m_spr = nullptr;
};

bool ReadClip(ByteReader& r, uint16_t version, CSprClip& c, SpriteSizes& sprite) {
  if (!r.I32(c.x) || !r.I32(c.y) || !r.I32(c.sprIndex) || !r.I32(c.mirror)) return false;
  if (version < 0x200) return true;
  float zoom;
  if (!r.Bytes(c.color, 4) || !r.F32(zoom)) return false;
  c.zoomX = c.zoomY = zoom;
  if (version >= 0x204 && !r.F32(c.zoomY)) return false;
  c.zoomX = HoldZoom(c.zoomX);
  c.zoomY = HoldZoom(c.zoomY);
  if (!r.I32(c.angle) || !r.I32(c.sprKind)) return false;
  int32_t w = 0, h = 0;
  bool haveSize = false;
  if (version == 0x205) {
    if (!r.I32(w) || !r.I32(h)) return false;
    haveSize = true;
  }
  if (c.sprIndex == -1) return true;
  if (!haveSize) {
    int sw, sh;
    // A sprite that cannot be loaded, or an index past its images, keeps the
    // stored offsets.
    if (!sprite.Get(c.sprKind, c.sprIndex, sw, sh)) return true;
    w = sw;
    h = sh;
  }
  c.x = ToEdge(c.x, w, c.zoomX);
  c.y = ToEdge(c.y, h, c.zoomY);
  return true;
}

}  // namespace

const CSprClip& CMotion::GetClip(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= clips.size()) return kDefaultClip;
  return clips[static_cast<size_t>(index)];
}

bool CActRes::Load(const char* path) {
  CFile file;
  if (!file.Open(path, 0)) {
    const std::string text = std::string("Cannot find File : ") + path;
    ErrorMsgFew(text, text);
    return false;
  }
  return Parse(path, file.GetBuffer(), file.GetLength());
}

bool CActRes::Parse(const char* path, const uint8_t* buffer, size_t length) {
  ByteReader r(buffer, length);
  char magic[2];
  uint8_t header[14];
  if (!r.Bytes(magic, 2) || !r.Bytes(header, 14)) return false;
  if (magic[0] != 'A' || magic[1] != 'C') {
    // The boxes once per file, and a few files a stay: a broken file is asked for again at every appearance
    // that uses it, and the server's job ids pick ever new names.
    if (ErrorMsgFew(std::string("act format: ") + (path ? path : ""), "Illegal file format"))
      ErrorMsg(path ? path : "");
    return false;
  }
  const uint16_t version = static_cast<uint16_t>(header[0] | header[1] << 8);
  const uint16_t actionCount = static_cast<uint16_t>(header[2] | header[3] << 8);
  if (version > kMaxVersion) {
    ErrorMsgFew(std::string("act version: ") + (path ? path : ""),
                "Unsupported Version. Content may be corrupted");
    return false;
  }
  std::string spriteName(path ? path : "");
  spriteName.replace(spriteName.size() >= 4 ? spriteName.size() - 4 : 0, std::string::npos, ".spr");
  SpriteSizes sprite(spriteName);

  Reset();
  m_actions.resize(actionCount);
  m_delays.assign(actionCount, kDefaultDelay);
  const size_t clipSize = ClipSize(version);
  for (auto& action : m_actions) {
    uint32_t motionCount;
    if (!r.U32(motionCount) || !r.Fits(motionCount, kMotionMinSize)) return false;
    action.resize(motionCount);
    for (CMotion& m : action) {
      int32_t clipCount;
      for (int32_t& v : m.rects)
        if (!r.I32(v)) return false;
      if (!r.I32(clipCount)) return false;
      if (clipCount > m_maxClipCount) m_maxClipCount = clipCount;
      const uint32_t count = clipCount > 0 ? static_cast<uint32_t>(clipCount) : 0;
      if (!r.Fits(count, clipSize)) return false;
      m.clips.resize(count < static_cast<uint32_t>(kMaxClips) ? count : kMaxClips);
      for (CSprClip& c : m.clips) {
        if (!ReadClip(r, version, c, sprite)) return false;
        c.x = HoldOffset(c.x);
        c.y = HoldOffset(c.y);
        // Only what a clip's angle turns past whole turns shows: kept below a turn, it never overflows when
        // the drawing adds the sprite's own turn to it.
        c.angle %= 360;
      }
      // Clips past the limit are skipped so the next record is read right.
      if (count > m.clips.size() && !r.Skip((count - m.clips.size()) * clipSize)) return false;
      if (version >= 0x200 && !r.I32(m.eventId)) return false;
      if (version == 0x200) m.eventId = -1;
      if (version >= 0x203) {
        if (!r.I32(m.numAttachPoints)) return false;
        const uint32_t points = m.numAttachPoints > 0 ? static_cast<uint32_t>(m.numAttachPoints) : 0;
        if (!r.Fits(points, kAttachPointSize)) return false;
        m.attachPoints.resize(points);
        for (CAttachPoint& p : m.attachPoints) {
          if (!r.Skip(4) || !r.I32(p.x) || !r.I32(p.y) || !r.I32(p.attr)) return false;
          p.x = HoldOffset(p.x);
          p.y = HoldOffset(p.y);
        }
      }
    }
  }
  if (version >= 0x201) {
    int32_t eventCount;
    if (!r.I32(eventCount)) return false;
    const uint32_t count = eventCount > 0 ? static_cast<uint32_t>(eventCount) : 0;
    if (!r.Fits(count, kEventNameSize)) return false;
    m_events.resize(count);
    for (std::string& name : m_events) {
      char field[kEventNameSize];
      if (!r.Bytes(field, sizeof field)) return false;
      // A name without its zero byte takes the whole field.
      name.assign(field, strnlen(field, sizeof field));
    }
  }
  if (version >= 0x202) {
    for (float& d : m_delays) {
      if (!r.F32(d)) return false;
      d = HoldDelay(d);
    }
  }
  return true;
}

void CActRes::Reset() {
  m_actions.clear();
  m_events.clear();
  m_delays.clear();
  m_maxClipCount = 0;
}

const CMotion& CActRes::GetMotion(int action, int motion) const {
  static const CMotion kEmptyMotion = [] {
    CMotion m;
    m.eventId = 0;
    return m;
  }();
  if (action < 0 || static_cast<size_t>(action) >= m_actions.size()) return kEmptyMotion;
  const auto& motions = m_actions[static_cast<size_t>(action)];
  if (motion < 0 || static_cast<size_t>(motion) >= motions.size()) return kEmptyMotion;
  return motions[static_cast<size_t>(motion)];
}

int CActRes::GetMotionCount(int action) const {
  if (action < 0 || static_cast<size_t>(action) >= m_actions.size()) return 1;
  const size_t n = m_actions[static_cast<size_t>(action)].size();
  return n < 2 ? 1 : static_cast<int>(n);
}

const char* CActRes::GetEventName(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_events.size()) return "";
  return m_events[static_cast<size_t>(index)].c_str();
}

float CActRes::GetDelay(int action) const {
  if (action < 0 || static_cast<size_t>(action) >= m_delays.size()) return 4.0f;
  return m_delays[static_cast<size_t>(action)];
}
