// GPU textures: layers of shared texture arrays, one array per size and format, so draws batch across
// textures.
#include "platform/GpuTexture.h"

#include "platform/GpuDevice.h"
#include "platform/GpuTextureSlots.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace plat {

namespace gpu_slots {
uint64_t g_contextGeneration = 0;
bool g_bindingsStale = false;
}  // namespace gpu_slots

using gpu_slots::g_contextGeneration;

namespace {

struct TexelLayout {
  GLint internal;
  GLenum type;
  int bytes;  // per texel as the GL receives it
};

// 565 is sent as 8888 so that its colour key becomes alpha without losing
// the sixth green bit.
bool LayoutOf(int format, TexelLayout* out) {
  switch (format) {
    case kTexel1555:
      *out = {GL_RGB5_A1, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2};
      return true;
    case kTexel4444:
      *out = {GL_RGBA4, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2};
      return true;
    case kTexel565Keyed:
    case kTexel8888:
      *out = {GL_RGBA8, GL_UNSIGNED_INT_8_8_8_8_REV, 4};
      return true;
    default:
      return false;
  }
}

// The arrays double their layers as textures join, up to the number every
// GL 3.3 driver offers, and for large textures up to a memory size so that
// a half-used array wastes little; a full array is followed by another.
constexpr int kMaxLayers = 256;
constexpr int64_t kMaxArrayBytes = 64 << 20;

// One texture array: the textures of one size, GL format and level count.
struct Pool {
  GLuint array = 0;
  int width = 0, height = 0, levels = 0;
  GLint internal = 0;
  GLenum type = 0;
  int bytes = 0;
  int capacity = 0;
  int used = 0;
  std::vector<int> freeLayers;
};

int MaxLayers(const Pool& p) {
  const int64_t layerBytes = static_cast<int64_t>(p.width) * p.height * p.bytes;
  return static_cast<int>(
      std::clamp<int64_t>(kMaxArrayBytes / std::max<int64_t>(layerBytes, 1), 1, kMaxLayers));
}

// A texture id names a slot (id = index + 1); the slot names its layer.
struct Slot {
  int pool = -1;  // -1: free
  int layer = 0;
  uint64_t queuedBatch = 0;  // the device batch that last queued a draw of it
};

// Every pool and slot belongs to the context of g_tableGeneration; the
// first use in a new context starts afresh (the old names died with it).
struct Tables {
  std::vector<Pool> pools;
  std::vector<Slot> slots;
  std::vector<unsigned> freeSlots;
  uint64_t generation = 0;
  GpuDevice* device = nullptr;
};

Tables& TheTables() {
  // Never destroyed: textures held by other statics release into it at exit.
  static Tables& t = *new Tables;
  if (t.generation != g_contextGeneration) {
    t.pools.clear();
    t.slots.clear();
    t.freeSlots.clear();
    t.generation = g_contextGeneration;
  }
  return t;
}

uint64_t g_texelsWritten = 0;

// Sends out queued draws that read the slot before it changes.
void FlushIfQueued(const Slot& slot) {
  Tables& t = TheTables();
  if (t.device && slot.queuedBatch == t.device->Batch()) t.device->FlushBatch();
}

void BindArray(GLuint array) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, array);
  gpu_slots::g_bindingsStale = true;
}

// Storage for `layers` layers of every level; false when the GL refuses.
bool MakeArray(const Pool& p, int layers, GLuint* out) {
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  BindArray(id);
  for (int l = 0; l < p.levels; ++l)
    glTexImage3D(GL_TEXTURE_2D_ARRAY, l, p.internal, std::max(p.width >> l, 1), std::max(p.height >> l, 1),
                 layers, 0, GL_BGRA, p.type, nullptr);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, p.levels - 1);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &id);
    return false;
  }
  *out = id;
  return true;
}

// Doubles the pool's layers, copying the old ones through a pixel buffer
// on the GPU; queued draws then read the copy.
bool Grow(Pool& p) {
  const int capacity = std::min(std::max(p.capacity * 2, 1), MaxLayers(p));
  if (capacity <= p.capacity) return false;
  Tables& t = TheTables();
  GLuint grown = 0;
  if (!MakeArray(p, capacity, &grown)) return false;
  if (p.array && p.capacity > 0) {
    GLuint pbo = 0;
    glGenBuffers(1, &pbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int l = 0; l < p.levels; ++l) {
      const int w = std::max(p.width >> l, 1), h = std::max(p.height >> l, 1);
      glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo);
      glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(w) * h * p.capacity * p.bytes, nullptr,
                   GL_STREAM_COPY);
      BindArray(p.array);
      glGetTexImage(GL_TEXTURE_2D_ARRAY, l, GL_BGRA, p.type, nullptr);
      glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
      glBindBuffer(GL_PIXEL_UNPACK_BUFFER, pbo);
      BindArray(grown);
      glTexSubImage3D(GL_TEXTURE_2D_ARRAY, l, 0, 0, 0, w, h, p.capacity, GL_BGRA, p.type, nullptr);
      glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    }
    glDeleteBuffers(1, &pbo);
    if (t.device) t.device->RenameTextureArray(p.array, grown);
    glDeleteTextures(1, &p.array);
  }
  for (int layer = capacity - 1; layer >= p.capacity; --layer) p.freeLayers.push_back(layer);
  p.array = grown;
  p.capacity = capacity;
  return true;
}

// A free layer of a pool of the kind, growing or adding a pool when all
// are full; false when the GL cannot make room.
bool TakeLayer(int width, int height, const TexelLayout& layout, int levels, int* poolIndex, int* layer) {
  Tables& t = TheTables();
  int growable = -1, emptySlot = -1;
  for (size_t i = 0; i < t.pools.size(); ++i) {
    Pool& p = t.pools[i];
    if (!p.array) {
      emptySlot = static_cast<int>(i);
      continue;
    }
    if (p.width != width || p.height != height || p.internal != layout.internal || p.levels != levels)
      continue;
    if (!p.freeLayers.empty()) {
      growable = static_cast<int>(i);
      break;
    }
    if (p.capacity < MaxLayers(p) && growable < 0) growable = static_cast<int>(i);
  }
  if (growable < 0) {
    Pool fresh;
    fresh.width = width, fresh.height = height, fresh.levels = levels;
    fresh.internal = layout.internal, fresh.type = layout.type, fresh.bytes = layout.bytes;
    if (emptySlot < 0) {
      t.pools.push_back(fresh);
      growable = static_cast<int>(t.pools.size()) - 1;
    } else {
      t.pools[static_cast<size_t>(emptySlot)] = fresh;
      growable = emptySlot;
    }
  }
  Pool& p = t.pools[static_cast<size_t>(growable)];
  if (p.freeLayers.empty() && !Grow(p)) return false;
  // Lowest layers first, so that a shrinking pool empties from the top.
  auto lowest = std::min_element(p.freeLayers.begin(), p.freeLayers.end());
  *layer = *lowest;
  p.freeLayers.erase(lowest);
  ++p.used;
  *poolIndex = growable;
  return true;
}

Slot* SlotOf(unsigned id) {
  Tables& t = TheTables();
  if (id == 0 || id > t.slots.size()) return nullptr;
  Slot& s = t.slots[id - 1];
  return s.pool >= 0 ? &s : nullptr;
}

}  // namespace

namespace gpu_slots {

bool Locate(unsigned id, unsigned* array, int* layer) {
  const Slot* s = SlotOf(id);
  if (!s) return false;
  *array = TheTables().pools[static_cast<size_t>(s->pool)].array;
  *layer = s->layer;
  return true;
}

void MarkQueued(unsigned id, uint64_t batch) {
  if (Slot* s = SlotOf(id)) s->queuedBatch = batch;
}

void SetDevice(GpuDevice* device) { TheTables().device = device; }

void ReleaseAll() {
  Tables& t = TheTables();
  for (Pool& p : t.pools)
    if (p.array) glDeleteTextures(1, &p.array);
  t.pools.clear();
  t.slots.clear();
  t.freeSlots.clear();
  t.device = nullptr;
}

}  // namespace gpu_slots

uint64_t GpuTexture::TexelsWritten() { return g_texelsWritten; }

int GpuTexture::ArrayCount() {
  int n = 0;
  for (const Pool& p : TheTables().pools) n += p.array != 0;
  return n;
}

void GpuTexture::Release() {
  if (m_id && m_generation == g_contextGeneration && SDL_GL_GetCurrentContext()) {
    Tables& t = TheTables();
    if (Slot* s = SlotOf(m_id)) {
      // A draw still queued reads this layer: it goes out before another
      // texture can take the layer.
      FlushIfQueued(*s);
      Pool& p = t.pools[static_cast<size_t>(s->pool)];
      p.freeLayers.push_back(s->layer);
      if (--p.used == 0) {
        glDeleteTextures(1, &p.array);
        gpu_slots::g_bindingsStale = true;
        p = Pool{};
      }
      *s = Slot{};
      t.freeSlots.push_back(m_id);
    }
  }
  m_id = 0;
  m_levels = 0;
}

bool GpuTexture::Matches(int width, int height, int format, int levels) const {
  return m_id && m_generation == g_contextGeneration && m_width == width && m_height == height &&
         m_format == format && m_levels == levels;
}

bool GpuTexture::Allocate(int width, int height, int format, int levels) {
  TexelLayout layout;
  if (width <= 0 || height <= 0 || levels <= 0 || !LayoutOf(format, &layout) || !SDL_GL_GetCurrentContext())
    return false;
  if (m_generation != g_contextGeneration) m_id = 0;
  Release();
  int pool = 0, layer = 0;
  if (!TakeLayer(width, height, layout, levels, &pool, &layer)) return false;
  Tables& t = TheTables();
  unsigned id;
  if (!t.freeSlots.empty()) {
    id = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    t.slots.emplace_back();
    id = static_cast<unsigned>(t.slots.size());
  }
  Slot& s = t.slots[id - 1];
  s.pool = pool;
  s.layer = layer;
  s.queuedBatch = 0;
  m_id = id;
  m_generation = g_contextGeneration;
  m_width = width;
  m_height = height;
  m_format = format;
  m_levels = levels;
  return true;
}

bool GpuTexture::Write(int level, int x, int y, int width, int height, const void* texels, int rowLength) {
  TexelLayout layout;
  if (!m_id || m_generation != g_contextGeneration || level < 0 || level >= m_levels || !texels ||
      !LayoutOf(m_format, &layout) || !SDL_GL_GetCurrentContext())
    return false;
  const int lw = std::max(m_width >> level, 1), lh = std::max(m_height >> level, 1);
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > lw || y + height > lh || rowLength < width)
    return false;
  Slot* s = SlotOf(m_id);
  if (!s) return false;
  // Draws queued before this write show the texels they were queued with.
  FlushIfQueued(*s);
  BindArray(TheTables().pools[static_cast<size_t>(s->pool)].array);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (m_format == kTexel565Keyed) {
    // The magenta key becomes transparent, as a source colour key does.
    static std::vector<uint32_t> converted;
    converted.resize(static_cast<size_t>(width) * height);
    const uint16_t* src = static_cast<const uint16_t*>(texels);
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < width; ++i) {
        const uint16_t p = src[static_cast<size_t>(j) * rowLength + i];
        const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
        converted[static_cast<size_t>(j) * width + i] =
            p == 0xF81F ? 0u
                        : 0xFF000000u | (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
      }
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, x, y, s->layer, width, height, 1, GL_BGRA, layout.type,
                    converted.data());
  } else {
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, x, y, s->layer, width, height, 1, GL_BGRA, layout.type,
                    texels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }
  g_texelsWritten += static_cast<uint64_t>(width) * height;
  return true;
}

bool GpuTexture::ReadLevel(int level, std::vector<uint32_t>* argb, int* width, int* height) const {
  if (!m_id || m_generation != g_contextGeneration || level < 0 || level >= m_levels ||
      !SDL_GL_GetCurrentContext())
    return false;
  const Slot* s = SlotOf(m_id);
  if (!s) return false;
  const Pool& p = TheTables().pools[static_cast<size_t>(s->pool)];
  *width = std::max(m_width >> level, 1);
  *height = std::max(m_height >> level, 1);
  const size_t layerTexels = static_cast<size_t>(*width) * *height;
  std::vector<uint32_t> all(layerTexels * static_cast<size_t>(p.capacity));
  BindArray(p.array);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D_ARRAY, level, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, all.data());
  const auto first = all.begin() + static_cast<std::ptrdiff_t>(layerTexels * static_cast<size_t>(s->layer));
  argb->assign(first, first + static_cast<std::ptrdiff_t>(layerTexels));
  return true;
}

}  // namespace plat
