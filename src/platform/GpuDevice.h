// GPU device: pre-transformed screen vertices drawn with OpenGL 3.3 into an off-screen frame.
#pragma once

#include "platform/GpuTexture.h"
#include "platform/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// Texture-stage operations, arguments, blend factors, cull modes and
// primitive types carry the numbers of the fixed-function pipeline the
// program was written for.
enum TexOp : uint8_t {
  kTopDisable = 1,
  kTopSelectArg1 = 2,
  kTopSelectArg2 = 3,
  kTopModulate = 4,
  kTopModulate2x = 5,
  kTopModulate4x = 6,
  kTopAdd = 7,
  kTopAddSigned = 8,
  kTopAddSigned2x = 9,
  kTopSubtract = 10,
  kTopAddSmooth = 11,
  kTopBlendDiffuseAlpha = 12,
  kTopBlendTextureAlpha = 13,
  kTopBlendCurrentAlpha = 16,
  kTopModulateAlphaAddColor = 18,
};
enum TexArg : uint8_t {
  kTaDiffuse = 0,
  kTaCurrent = 1,
  kTaTexture = 2,
  kTaSpecular = 4,
  kTaComplement = 0x10,
  kTaAlphaReplicate = 0x20,
};
enum Blend : uint8_t {
  kBlendZero = 1,
  kBlendOne = 2,
  kBlendSrcColor = 3,
  kBlendInvSrcColor = 4,
  kBlendSrcAlpha = 5,
  kBlendInvSrcAlpha = 6,
  kBlendDestAlpha = 7,
  kBlendInvDestAlpha = 8,
  kBlendDestColor = 9,
  kBlendInvDestColor = 10,
  kBlendSrcAlphaSat = 11,
  // As source factor: source alpha and inverse source alpha (or the reverse)
  // for both factors, whatever the destination factor says.
  kBlendBothSrcAlpha = 12,
  kBlendBothInvSrcAlpha = 13,
};
enum Cull : uint8_t { kCullNone = 1, kCullCw = 2, kCullCcw = 3 };
enum PrimType : int { kPrimTriangleList = 4, kPrimTriangleStrip = 5, kPrimTriangleFan = 6 };

struct GpuStage {
  uint8_t colorOp = kTopModulate, colorArg1 = kTaTexture, colorArg2 = kTaDiffuse;
  uint8_t alphaOp = kTopModulate, alphaArg1 = kTaTexture, alphaArg2 = kTaDiffuse;
  uint8_t texCoordIndex = 0;
  bool operator==(const GpuStage&) const = default;
};

// Every state that changes what a draw produces.
struct GpuState {
  GpuStage stage[2];
  uint8_t alphaTest = 0;
  uint8_t alphaRef = 240;  // passes when alpha >= ref
  uint8_t blend = 0;
  uint8_t srcBlend = kBlendSrcAlpha, dstBlend = kBlendInvSrcAlpha;
  uint8_t zEnable = 1, zWrite = 1;
  uint8_t cull = kCullNone;
  uint8_t fog = 0;
  uint32_t fogColor = 0;
  uint8_t mipFilter = 0;  // stage 0 reads between mip levels when set
  bool operator==(const GpuState&) const = default;
};

struct GpuStats {
  uint32_t drawCalls = 0;  // one per run of draws with the same states

  uint32_t textureBinds = 0;
  uint32_t stateChanges = 0;
  uint64_t submitNs = 0;            // time spent handing the queued draws to GL
  uint64_t framePixelsRead = 0;     // by locks
  uint64_t framePixelsWritten = 0;  // by unlocks
};

// One vertex as the device stores it: the 40-byte layout with two uv sets.
struct GpuVertex {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u0, v0, u1, v1;
};

// Where a frame row takes its pixels from: its columns from to to - 1
// show row sourceRow moved right by shift; the others keep their own.
struct GpuRowMove {
  int sourceRow = 0;
  int shift = 0;
  int from = 0, to = 0;
};

// The device: one GL context on the given window, an off-screen frame (RGB8
// colour, 16-bit depth) shown by Present. Draws are queued and handed to GL
// together (one vertex and one index upload) by FlushBatch, which clears,
// locks and presents call first. A draw with the same state as the one
// before joins its run whatever its textures, as long as they live in the
// texture arrays the run reads (each vertex carries its texture's layer);
// a texture written or released while a queued draw reads it sends the
// queue out first, so every draw shows the texels it was queued with.
class GpuDevice {
 public:
  GpuDevice();
  ~GpuDevice();
  GpuDevice(const GpuDevice&) = delete;
  GpuDevice& operator=(const GpuDevice&) = delete;

  bool Open(NativeWindow* nativeWindow, int width, int height, std::string* error);
  void Close();
  bool IsOpen() const;
  int Width() const { return m_width; }
  int Height() const { return m_height; }

  void Clear(uint32_t argb, bool target, bool depth);
  void SetState(const GpuState& state);
  const GpuState& State() const { return m_state; }
  // Texture ids of the two stages; 0 = none (the stage reads opaque white).
  void SetTexture(int stage, unsigned textureId);
  unsigned BoundTextureId(int stage) const { return stage == 0 || stage == 1 ? m_tex[stage] : 0; }
  // stride 32 (one uv set) or 40 (two).
  void Draw(int primType, const void* vertices, int vertexCount, int stride, const uint16_t* indices,
            int indexCount);
  void FlushBatch();
  // The serial of the batch being queued; bumped by every FlushBatch.
  uint64_t Batch() const { return m_batch; }
  // A texture array moved to a larger copy: queued draws read the copy.
  void RenameTextureArray(unsigned from, unsigned to);

  // The frame as 0xAARRGGBB words, top row first, width words per row, of
  // which the locked rectangle (the whole frame for a negative size) holds
  // the frame's pixels: read when not already held since the last drawing,
  // and written back on unlock when changed.
  uint32_t* LockFrame(int x = 0, int y = 0, int width = -1, int height = -1);
  void UnlockFrame(bool written);
  // Moves rows of the frame on the GPU: one entry per frame row, top first.
  void RemapRows(const GpuRowMove* moves);
  // Draws 0xAARRGGBB pixels (rows pitch words apart) stretched over the
  // rectangle (x, y, w, h) of the frame, without blending.
  void DrawImage(const uint32_t* argb, int width, int height, int pitch, int x, int y, int w, int h);
  void SaveFrame();
  void RestoreFrame();
  // Shows the frame; with wait, at the next vertical blank (swap interval 1).
  void Present(bool wait = false);
  // The swap interval Present last set (0: no waiting).
  int SwapInterval() const;
  // Waits until the GL has done every queued command (measurements).
  void Finish();

  const GpuStats& Stats() const { return m_stats; }
  void ResetStats() { m_stats = {}; }

 private:
  struct Impl;
  void Apply(const GpuState& state, const unsigned* tex);
  std::unique_ptr<Impl> m_impl;
  int m_width = 0, m_height = 0;
  GpuState m_state;
  unsigned m_tex[2] = {0, 0};
  GpuStats m_stats;
  uint64_t m_batch = 1;
};

}  // namespace plat
