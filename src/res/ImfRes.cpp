// Image layer layouts "imf": per sprite layer, action and frame a draw priority and an offset.
#include "res/ImfRes.h"

#include "app/ErrorMsg.h"
#include "res/ByteReader.h"
#include "res/File.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads a layout file into nested tables by layer, action and frame, and answers which layer is
// drawn at a stack position and how far it is shifted. Parse copies what it needs, so the file
// image can go once Load returns. It also fills count tables that must agree with the layers,
// because GetLayerOrder tests its arguments against them before it searches through Find.
constexpr size_t kFrameSize = 12;

// Layer offsets, in pixels: the character preview adds them to a head's attach point and a screen position.
// Held as far either way as the action files' offsets, far past any picture, their sums stay within an int.
constexpr int32_t kMaxOffset = 1 << 20;

int32_t HoldOffset(const uint8_t* p) {
  return std::clamp(static_cast<int32_t>(ByteReader::Le32(p)), -kMaxOffset, kMaxOffset);
}

bool Refuse(const char* name, const char* why) {
  DebugTrace("%s: %s\n", name, why);
  return false;
}

}  // namespace

bool CImfRes::Load(const char* path) {
  CFile file;
  if (!file.Open(path, 0)) return false;
  return Parse(path, file.GetBuffer(), file.GetLength());
}

bool CImfRes::Parse(const char* name, const uint8_t* data, size_t size) {
  m_layers.clear();
  std::memset(m_actionCounts, 0, sizeof m_actionCounts);
  std::memset(m_frameCounts, 0, sizeof m_frameCounts);
  ByteReader r(data, size);
  float version;
  int32_t lastLayer;
  // Written as a negated comparison so that a NaN version is refused too.
  if (!r.F32(version) || !(version >= kMinVersion)) return false;
  if (!r.Skip(4) || !r.I32(lastLayer)) return Refuse(name, "header cut short");
  // The file stores the last layer's index, not a count: 14 means 15 layers and is the highest
  // allowed. With -1 the loop below does not run, and the file loads with no layers.
  if (lastLayer >= kMaxLayers) return Refuse(name, "more than 15 layers");
  // Counts are written before their layer is complete, so a failure halfway clears both tables and
  // the layers, leaving an empty layout instead of a partial one.
  auto fail = [&](const char* why) {
    m_layers.clear();
    std::memset(m_actionCounts, 0, sizeof m_actionCounts);
    std::memset(m_frameCounts, 0, sizeof m_frameCounts);
    return Refuse(name, why);
  };
  for (int32_t i = 0; i <= lastLayer; ++i) {
    int32_t actions;
    if (!r.I32(actions)) return fail("layers cut short");
    // Keeps j inside a row of m_frameCounts, which has kMaxActions entries.
    if (actions > kMaxActions) return fail("more than 104 actions in a layer");
    // A negative count holds no actions, as the loops of the format read it.
    if (actions < 0) actions = 0;
    m_actionCounts[i] = actions;
    std::vector<ImfAction> layer(static_cast<size_t>(actions));
    for (int32_t j = 0; j < actions; ++j) {
      int32_t frames;
      if (!r.I32(frames)) return fail("actions cut short");
      if (frames < 0) frames = 0;
      // Proves that the frames are in the file before the three arrays are sized: 120 bytes left
      // allow at most 10 frames.
      const uint8_t* records = r.TakeRecords(static_cast<uint64_t>(frames), kFrameSize);
      if (!records) return fail("frames run past the end");
      m_frameCounts[i][j] = frames;
      ImfAction& a = layer[static_cast<size_t>(j)];
      a.priorities.resize(static_cast<size_t>(frames));
      a.xOffsets.resize(static_cast<size_t>(frames));
      a.yOffsets.resize(static_cast<size_t>(frames));
      for (size_t f = 0; f < static_cast<size_t>(frames); ++f) {
        a.priorities[f] = static_cast<int32_t>(ByteReader::Le32(records + f * kFrameSize));
        a.xOffsets[f] = HoldOffset(records + f * kFrameSize + 4);
        a.yOffsets[f] = HoldOffset(records + f * kFrameSize + 8);
      }
    }
    // Added once complete, and once for each i, so a layer's place in m_layers matches its row in
    // the count tables.
    m_layers.push_back(std::move(layer));
  }
  return true;
}

const ImfAction* CImfRes::Find(int layer, int action, int frame) const {
  if (layer < 0 || static_cast<size_t>(layer) >= m_layers.size() || action < 0 || frame < 0) return nullptr;
  const auto& actions = m_layers[static_cast<size_t>(layer)];
  if (static_cast<size_t>(action) >= actions.size()) return nullptr;
  const ImfAction& a = actions[static_cast<size_t>(action)];
  // The three arrays of an action have the same length, so a non-null result means that frame is a
  // valid index into each of them.
  return static_cast<size_t>(frame) < a.priorities.size() ? &a : nullptr;
}

int CImfRes::GetLayerOrder(int priority, int action, int frame) const {
  if (priority < 0 || priority >= kMaxLayers || action < 0 || frame < 0) return -1;
  // The position also serves as a layer index here: if layer 2 lacks the action, position 2 gives
  // -1 even when another layer has priority 2 there. The action is tested first because it indexes
  // the frame counts.
  if (action >= m_actionCounts[priority] || frame >= m_frameCounts[priority][action]) return -1;
  // Goes up from layer 0, so the lowest layer wins when two share a priority. Layers without this
  // action or frame are skipped.
  for (size_t i = 0; i < m_layers.size(); ++i) {
    const ImfAction* a = Find(static_cast<int>(i), action, frame);
    if (a && a->priorities[static_cast<size_t>(frame)] == priority) return static_cast<int>(i);
  }
  return -1;
}

ImfOffset CImfRes::GetLayerOffset(int layer, int action, int frame) const {
  const ImfAction* a = Find(layer, action, frame);
  if (!a) return {};
  // Already held within the limit when the file was read, so no clamping is needed here.
  return {a->xOffsets[static_cast<size_t>(frame)], a->yOffsets[static_cast<size_t>(frame)]};
}
