// GPU device: pre-transformed screen vertices drawn with OpenGL 3.3 into an off-screen frame.
#include "platform/GpuDevice.h"

#include "platform/Assert.h"
#include "platform/GpuTextureSlots.h"
#include "platform/Log.h"
#include "platform/Prefault.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace plat {

namespace {

// The fourth position component is the reciprocal of the depth w. Multiplying by w is undone by
// the GL's own divide and leaves the colours and coordinates interpolated in perspective; zero or
// less counts as 1. The half pixel puts x = 0 on the centre of the first column: 800 wide, that is
// 0.5 / 800 * 2 - 1 = -0.99875. The locations must agree with the attribute pointers in Open.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec4 aSpecular;
layout(location = 3) in vec2 aUv0;
layout(location = 4) in vec2 aUv1;
layout(location = 5) in vec2 aLayer;
uniform vec2 uScreen;
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vUv0;
out vec2 vUv1;
flat out vec2 vLayer;
void main() {
  float w = aPos.w > 0.0 ? 1.0 / aPos.w : 1.0;
  // Pixel centres lie on whole coordinates in the program's screen space.
  // The frame keeps its top row first, so reading it back needs no flip.
  vec2 ndc = vec2((aPos.x + 0.5) / uScreen.x * 2.0 - 1.0, (aPos.y + 0.5) / uScreen.y * 2.0 - 1.0);
  gl_Position = vec4(ndc * w, (aPos.z * 2.0 - 1.0) * w, w);
  vDiffuse = aDiffuse;
  vSpecular = aSpecular;
  vUv0 = aUv0;
  vUv1 = aUv1;
  vLayer = aLayer;
}
)";

// Fragment source is joined from three parts: this head, the combiner states as uniforms or as
// constants, and the body. The states have the same names in both forms, so one body serves all
// programs.
constexpr const char* kFragmentHead = R"(#version 330 core
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vUv0;
in vec2 vUv1;
flat in vec2 vLayer;  // per stage: the texture's layer, negative for none
uniform sampler2DArray uTex0;
uniform sampler2DArray uTex1;
)";

// The combiner states: uniforms in the generic program, constants in a
// program made for one set of states (where the compiler drops every
// branch the states do not take).
constexpr const char* kFragmentStateUniforms = R"(uniform ivec3 uColorOp[2];
uniform ivec3 uAlphaOp[2];
uniform int uTexCoord[2];
uniform int uAlphaTest;
uniform int uFog;
)";

// An argument's low four bits choose its source (0 diffuse, 1 current, 2 texture, 4 specular,
// others white); 16 then inverts it and 32 spreads its alpha to all channels. Colour operation 1
// ends the chain, alpha operation 1 keeps the alpha so far. The alpha test compares in steps of
// 255: 0.5 becomes 128 and passes a reference of 128. Fog takes the specular alpha as the share of
// the unfogged colour.
constexpr const char* kFragmentBody = R"(uniform float uAlphaRef;
uniform vec3 uFogColor;
out vec4 fragColor;

vec4 Arg(int a, vec4 current, vec4 tex) {
  int sel = a & 15;
  vec4 v = sel == 0 ? vDiffuse : sel == 1 ? current : sel == 2 ? tex : sel == 4 ? vSpecular : vec4(1.0);
  if ((a & 16) != 0) v = vec4(1.0) - v;
  if ((a & 32) != 0) v = vec4(v.a);
  return v;
}

vec4 Op(int op, vec4 a1, vec4 a2, vec4 current, vec4 tex) {
  if (op == 2) return a1;
  if (op == 3) return a2;
  if (op == 4) return a1 * a2;
  if (op == 5) return clamp(a1 * a2 * 2.0, 0.0, 1.0);
  if (op == 6) return clamp(a1 * a2 * 4.0, 0.0, 1.0);
  if (op == 7) return clamp(a1 + a2, 0.0, 1.0);
  if (op == 8) return clamp(a1 + a2 - 0.5, 0.0, 1.0);
  if (op == 9) return clamp((a1 + a2 - 0.5) * 2.0, 0.0, 1.0);
  if (op == 10) return clamp(a1 - a2, 0.0, 1.0);
  if (op == 11) return clamp(a1 + a2 - a1 * a2, 0.0, 1.0);
  if (op == 12) return mix(a2, a1, vDiffuse.a);
  if (op == 13) return mix(a2, a1, tex.a);
  if (op == 16) return mix(a2, a1, current.a);
  if (op == 18) return clamp(vec4(a1.rgb + a1.a * a2.rgb, a1.a), 0.0, 1.0);
  return a1;
}

void main() {
  vec4 current = vDiffuse;
  for (int s = 0; s < 2; ++s) {
    if (uColorOp[s].x == 1) break;
    vec2 uv = uTexCoord[s] == 0 ? vUv0 : vUv1;
    float layer = s == 0 ? vLayer.x : vLayer.y;
    vec4 tex = layer < 0.0 ? vec4(1.0) : s == 0 ? texture(uTex0, vec3(uv, layer)) : texture(uTex1, vec3(uv, layer));
    vec3 rgb = Op(uColorOp[s].x, Arg(uColorOp[s].y, current, tex), Arg(uColorOp[s].z, current, tex), current, tex).rgb;
    float a = current.a;
    if (uAlphaOp[s].x != 1)
      a = Op(uAlphaOp[s].x, Arg(uAlphaOp[s].y, current, tex), Arg(uAlphaOp[s].z, current, tex), current, tex).a;
    current = vec4(rgb, a);
  }
  if (uAlphaTest != 0 && floor(current.a * 255.0 + 0.5) < uAlphaRef) discard;
  vec3 rgb = current.rgb;
  if (uFog != 0) rgb = mix(uFogColor, rgb, vSpecular.a);
  fragColor = vec4(rgb, current.a);
}
)";

// Moves rows of a copy of the frame: row y shows, between columns z and w
// of its entry, row x of the copy moved right by y; elsewhere itself.
constexpr const char* kRemapVertexShader = R"(#version 330 core
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The table is 256 texels wide, so the entry of row 300 is at (44, 1). With a shift of 3, column
// 10 takes column 7 of the source row; the end column is exclusive.
constexpr const char* kRemapFragmentShader = R"(#version 330 core
uniform sampler2D uSrc;
uniform sampler2D uRows;
out vec4 fragColor;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec4 m = ivec4(texelFetch(uRows, ivec2(p.y % 256, p.y / 256), 0));
  if (p.x >= m.z && p.x < m.w) p = ivec2(p.x - m.y, m.x);
  fragColor = texelFetch(uSrc, p, 0);
}
)";

// The two "both" modes set source and destination together and are resolved in Apply; here they
// fall to the default.
GLenum BlendFactor(uint8_t b) {
  switch (b) {
    case kBlendZero:
      return GL_ZERO;
    case kBlendOne:
      return GL_ONE;
    case kBlendSrcColor:
      return GL_SRC_COLOR;
    case kBlendInvSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha:
      return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha:
      return GL_DST_ALPHA;
    case kBlendInvDestAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case kBlendDestColor:
      return GL_DST_COLOR;
    case kBlendInvDestColor:
      return GL_ONE_MINUS_DST_COLOR;
    case kBlendSrcAlphaSat:
      return GL_SRC_ALPHA_SATURATE;
    default:
      return GL_ONE;
  }
}

// Returns 0 on failure with the shader already deleted; error may be null and is written only on
// failure.
GLuint CompileShader(GLenum kind, const char* source, std::string* error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zero-filled and passed one byte short, so the text is terminated even if the driver writes
    // nothing.
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// The constant declarations of a program made for the combiner states of s.
std::string FragmentStateConstants(const GpuState& s) {
  const GpuStage& a = s.stage[0];
  const GpuStage& b = s.stage[1];
  char text[512];
  // Names and types must match kFragmentStateUniforms, as the body uses either. The values are
  // bytes of at most three digits, which keeps the text far below 512 characters.
  std::snprintf(text, sizeof text,
                "const ivec3 uColorOp[2] = ivec3[2](ivec3(%d, %d, %d), ivec3(%d, %d, %d));\n"
                "const ivec3 uAlphaOp[2] = ivec3[2](ivec3(%d, %d, %d), ivec3(%d, %d, %d));\n"
                "const int uTexCoord[2] = int[2](%d, %d);\n"
                "const int uAlphaTest = %d;\n"
                "const int uFog = %d;\n",
                a.colorOp, a.colorArg1, a.colorArg2, b.colorOp, b.colorArg1, b.colorArg2, a.alphaOp,
                a.alphaArg1, a.alphaArg2, b.alphaOp, b.alphaArg1, b.alphaArg2, a.texCoordIndex,
                b.texCoordIndex, s.alphaTest ? 1 : 0, s.fog ? 1 : 0);
  return text;
}

// The part of the states a specialised program has built in.
std::array<uint8_t, 16> CombinerKey(const GpuState& s) {
  // Seven bytes for each of two stages and two flags fill the 16. Whatever FragmentStateConstants
  // writes must be in the key, or two states would share a wrong program. The alpha reference and
  // fog colour are left out because they stay uniforms.
  std::array<uint8_t, 16> key{};
  for (int i = 0; i < 2; ++i) {
    const GpuStage& g = s.stage[i];
    const uint8_t part[7] = {g.colorOp,   g.colorArg1, g.colorArg2,    g.alphaOp,
                             g.alphaArg1, g.alphaArg2, g.texCoordIndex};
    std::copy(part, part + 7, key.begin() + i * 7);
  }
  key[14] = s.alphaTest ? 1 : 0;
  key[15] = s.fog ? 1 : 0;
  return key;
}

GLuint LinkProgram(const char* vertex, const char* fragment, std::string* error) {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, error);
  // Compiled only after the vertex shader succeeded, so error keeps the first failure.
  GLuint fs = vs ? CompileShader(GL_FRAGMENT_SHADER, fragment, error) : 0;
  if (!vs || !fs) {
    // If the vertex shader exists here, the fragment shader is the one that failed and there is
    // nothing else to delete.
    if (vs) glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion and goes away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    // The driver's program log says which stage or varying did not match.
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
    if (error) *error = std::string("shader link failed: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace

using gpu_slots::g_bindingsStale;
using gpu_slots::g_contextGeneration;

// Everything tied to one open context: GL names (0 for not made), the queue of draws, a record of
// what the GL is set to, and the CPU copy of the frame. Close replaces the whole with a fresh one,
// so the defaults here are the closed state.
struct GpuDevice::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
  GLuint fbo = 0, colorTex = 0, depthRb = 0;
  GLuint saveFbo = 0, saveTex = 0;
  // The copy the row moves read from, their table, and the image drawer.
  GLuint copyFbo = 0, copyTex = 0, rowsTex = 0, remapProgram = 0, remapVao = 0;
  // CPU side of the row table, four floats per frame row: source row, shift, first column, end
  // column.
  std::vector<float> rows;
  // Kept between DrawImage calls and allocated again only when the image size changes.
  GpuTexture imageTex;
  GLuint sampler[2] = {0, 0};
  // Locations in the generic program; a variant holds its own two.
  GLint uScreen = -1, uColorOp = -1, uAlphaOp = -1, uTexCoord = -1, uAlphaTest = -1, uAlphaRef = -1,
        uFog = -1, uFogColor = -1;
  // Programs made for one set of combiner states, made at their first use;
  // past kMaxVariants (or when one fails to build) the generic program serves.
  struct Variant {
    std::array<uint8_t, 16> key{};
    // Stays 0 for states whose program failed to build, which keeps them from being built again.
    GLuint program = 0;
    GLint uAlphaRef = -1, uFogColor = -1;
  };
  static constexpr size_t kMaxVariants = 64;
  std::vector<Variant> variants;
  // The program last made current, by which Apply avoids needless switches; code that calls
  // glUseProgram must keep it true.
  GLuint usedProgram = 0;
  const Variant* FindVariant(const GpuState& s, int width, int height);
  // A queued vertex: the caller's, and the layer each stage reads.
  struct Vertex {
    // First, so that the attribute offsets in Open are also offsets into GpuVertex; its 40 bytes
    // and the two layers make 48.
    GpuVertex v;
    float layer[2];
  };
  static_assert(sizeof(Vertex) == 48, "the vertex layout the attribute pointers name");
  // What is queued since the last submit: all vertices and indices in one
  // array each, and runs of indices sharing states and texture arrays
  // (0: the run reads no texture on that stage yet).
  struct Command {
    GpuState state;
    unsigned array[2] = {0, 0};
    // A range within indices, counted in indices and not bytes.
    uint32_t first = 0, count = 0;
    // Lowest and highest vertex of the run, both inclusive, as glDrawRangeElements wants them.
    uint32_t minVertex = 0, maxVertex = 0;
  };
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Command> commands;
  // While false, Apply sets every state without comparing with appliedState.
  bool applied = false;
  GpuState appliedState;
  // ~0u stands for unknown and forces a bind.
  unsigned boundTex[2] = {0, 0};  // texture arrays bound on units 0 and 1
  // The frame copy for locks: valid within the rectangle last read, and
  // only while nothing was drawn since (frameDirty clear).
  std::vector<uint32_t> frame;
  int validX = 0, validY = 0, validW = 0, validH = 0;
  // Rectangle of the last LockFrame after clipping, which UnlockFrame writes back.
  int lockX = 0, lockY = 0, lockW = 0, lockH = 0;
  bool frameDirty = true;
  // Must start equal to the interval Open sets, as Present acts only on a difference.
  int swapInterval = 0;
};

GpuDevice::GpuDevice() : m_impl(std::make_unique<Impl>()) {}
GpuDevice::~GpuDevice() { Close(); }

// The context marks the device as open; the public calls that touch the GL test it first.
bool GpuDevice::IsOpen() const { return m_impl->context != nullptr; }

// Starts from a closed device. Failures after the context exists go through Close, which skips
// objects not yet made, so a failed Open leaves nothing behind.
bool GpuDevice::Open(NativeWindow* nativeWindow, int width, int height, std::string* error) {
  Close();
  Impl& d = *m_impl;
  if (!nativeWindow || width <= 0 || height <= 0) {
    if (error) *error = "no window";
    return false;
  }
  d.window = reinterpret_cast<SDL_Window*>(nativeWindow);
  KeepFreedMemoryMapped();  // the driver's vertex stores are allocated anew on every flush
  // Attributes apply to contexts created later, so they come before SDL_GL_CreateContext.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  d.context = SDL_GL_CreateContext(d.window);
  if (!d.context) {
    if (error) *error = std::string("GL context: ") + SDL_GetError();
    // Close does nothing without a context, so the window is forgotten here.
    d.window = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(d.window, d.context);
  SDL_GL_SetSwapInterval(0);
  ++g_contextGeneration;
  gpu_slots::SetDevice(this);
  // Needs the context to be current, as it asks the driver.
  if (epoxy_gl_version() < 33) {
    if (error) *error = "OpenGL 3.3 is needed";
    Close();
    return false;
  }
  m_width = width;
  m_height = height;

  const std::string generic = std::string(kFragmentHead) + kFragmentStateUniforms + kFragmentBody;
  d.program = LinkProgram(kVertexShader, generic.c_str(), error);
  // Skipped when the first program failed, which keeps that error message.
  d.remapProgram = d.program ? LinkProgram(kRemapVertexShader, kRemapFragmentShader, error) : 0;
  if (!d.program || !d.remapProgram) {
    Close();
    return false;
  }
  // glUniform calls reach only the program in use. Sampler units never change afterwards, so they
  // are set once here.
  glUseProgram(d.remapProgram);
  glUniform1i(glGetUniformLocation(d.remapProgram, "uSrc"), 0);
  glUniform1i(glGetUniformLocation(d.remapProgram, "uRows"), 1);
  glUseProgram(d.program);
  glUniform1i(glGetUniformLocation(d.program, "uTex0"), 0);
  glUniform1i(glGetUniformLocation(d.program, "uTex1"), 1);
  d.uScreen = glGetUniformLocation(d.program, "uScreen");
  d.uColorOp = glGetUniformLocation(d.program, "uColorOp");
  d.uAlphaOp = glGetUniformLocation(d.program, "uAlphaOp");
  d.uTexCoord = glGetUniformLocation(d.program, "uTexCoord");
  d.uAlphaTest = glGetUniformLocation(d.program, "uAlphaTest");
  d.uAlphaRef = glGetUniformLocation(d.program, "uAlphaRef");
  d.uFog = glGetUniformLocation(d.program, "uFog");
  d.uFogColor = glGetUniformLocation(d.program, "uFogColor");
  // The size is fixed for the life of the context; variants get theirs in FindVariant.
  glUniform2f(d.uScreen, static_cast<float>(width), static_cast<float>(height));
  d.usedProgram = d.program;

  glGenVertexArrays(1, &d.vao);
  // Records the attribute pointers and the index buffer below. It stays bound, with both buffers,
  // because FlushBatch uploads and draws without binding them.
  glBindVertexArray(d.vao);
  glGenBuffers(1, &d.vbo);
  glGenBuffers(1, &d.ibo);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
  const GLsizei stride = sizeof(Impl::Vertex);
  glEnableVertexAttribArray(0);
  // Offsets into the 48 bytes: position 0, diffuse 16, specular 20, first coordinates 24, second
  // 32, layers 40.
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  // Colours are 0xAARRGGBB words, in little-endian memory blue first; GL_BGRA with normalising
  // hands the shader red, green, blue, alpha from 0 to 1.
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(20));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(40));

  // Makes a colour texture and a frame buffer around it, with a depth buffer for the drawn frame
  // only. The format has no alpha, so destination alpha reads as 1 in blending. The new frame
  // buffer is left bound.
  auto makeTarget = [&](GLuint& fbo, GLuint& tex, bool depth) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);  // complete under any sampler
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    if (depth) {
      glGenRenderbuffers(1, &d.depthRb);
      glBindRenderbuffer(GL_RENDERBUFFER, d.depthRb);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, d.depthRb);
    }
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };
  // The frame itself comes last and so remains bound for drawing.
  if (!makeTarget(d.saveFbo, d.saveTex, false) || !makeTarget(d.copyFbo, d.copyTex, false) ||
      !makeTarget(d.fbo, d.colorTex, true)) {
    if (error) *error = "frame buffer incomplete";
    Close();
    return false;
  }
  glGenVertexArrays(1, &d.remapVao);
  glGenTextures(1, &d.rowsTex);
  glBindTexture(GL_TEXTURE_2D, d.rowsTex);
  // One texel per frame row, 256 to a line and rounded up: 600 rows take 3 lines. Floats also hold
  // negative shifts.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 256, (height + 255) / 256, 0, GL_RGBA, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Blits ignore the viewport, and the targets drawn to are all of this size, so setting it once
  // is enough.
  glViewport(0, 0, width, height);
  // Depths outside the range are clamped instead of cutting triangles away at the near and far
  // planes.
  glEnable(GL_DEPTH_CLAMP);
  glDepthFunc(GL_LEQUAL);

  glGenSamplers(2, d.sampler);
  for (int s = 0; s < 2; ++s) {
    // A sampler object overrides the filter and wrap settings of whatever texture is on its unit.
    // Apply later changes the minifying filter of sampler 0 only.
    glSamplerParameteri(d.sampler[s], GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(d.sampler[s], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Past its edge stage 0 repeats the last texel, while stage 1 reads the border colour, opaque
    // black.
    GLint wrap = s == 0 ? GL_CLAMP_TO_EDGE : GL_CLAMP_TO_BORDER;
    glSamplerParameteri(d.sampler[s], GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(d.sampler[s], GL_TEXTURE_WRAP_T, wrap);
    const float border[4] = {0, 0, 0, 1};
    glSamplerParameterfv(d.sampler[s], GL_TEXTURE_BORDER_COLOR, border);
    glBindSampler(s, d.sampler[s]);
  }
  d.applied = false;
  d.frame.assign(static_cast<size_t>(width) * height, 0xFF000000u);
  d.frameDirty = true;
  m_state = GpuState{};
  m_tex[0] = m_tex[1] = 0;
  // A new texture has undefined contents, so the first frame starts black with the farthest depth.
  Clear(0xFF000000u, true, true);
  return true;
}

// Does nothing when already closed, so Open, its failure paths and the destructor can all call it.
void GpuDevice::Close() {
  Impl& d = *m_impl;
  if (!d.context) return;
  // Deleting GL objects acts on the current context, which may be another one by now.
  SDL_GL_MakeCurrent(d.window, d.context);
  if (d.sampler[0]) glDeleteSamplers(2, d.sampler);
  if (d.fbo) glDeleteFramebuffers(1, &d.fbo);
  if (d.saveFbo) glDeleteFramebuffers(1, &d.saveFbo);
  if (d.colorTex) glDeleteTextures(1, &d.colorTex);
  if (d.saveTex) glDeleteTextures(1, &d.saveTex);
  if (d.copyFbo) glDeleteFramebuffers(1, &d.copyFbo);
  if (d.copyTex) glDeleteTextures(1, &d.copyTex);
  if (d.rowsTex) glDeleteTextures(1, &d.rowsTex);
  if (d.remapVao) glDeleteVertexArrays(1, &d.remapVao);
  if (d.remapProgram) glDeleteProgram(d.remapProgram);
  // Textures go while the context still exists; their names mean nothing once it is deleted.
  d.imageTex.Release();
  gpu_slots::ReleaseAll();
  if (d.depthRb) glDeleteRenderbuffers(1, &d.depthRb);
  if (d.vbo) glDeleteBuffers(1, &d.vbo);
  if (d.ibo) glDeleteBuffers(1, &d.ibo);
  if (d.vao) glDeleteVertexArrays(1, &d.vao);
  if (d.program) glDeleteProgram(d.program);
  for (const Impl::Variant& v : d.variants) glDeleteProgram(v.program);
  d.variants.clear();
  d.usedProgram = 0;
  SDL_GL_MakeCurrent(d.window, nullptr);
  SDL_GL_DeleteContext(d.context);
  ++g_contextGeneration;
  *m_impl = Impl{};
  m_width = m_height = 0;
}

void GpuDevice::Clear(uint32_t argb, bool target, bool depth) {
  if (!IsOpen()) return;
  // Draws queued earlier must reach the frame before it is wiped, or they would appear on top of
  // the cleared picture.
  FlushBatch();
  Impl& d = *m_impl;
  glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
  GLbitfield mask = 0;
  if (target) {
    // The alpha byte of argb is not used; the frame stores none.
    glClearColor(((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f, 1.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    // glClear obeys the depth mask, so with writing switched off by the last draw the depth buffer
    // would stay as it was.
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    mask |= GL_DEPTH_BUFFER_BIT;
    d.applied = false;  // the depth mask may differ from the applied state now
  }
  glClear(mask);
  d.frameDirty = true;
}

// Only noted: Draw copies it into the run it starts, and the GL hears of it when Apply runs during
// the flush.
void GpuDevice::SetState(const GpuState& state) { m_state = state; }

void GpuDevice::SetTexture(int stage, unsigned textureId) {
  QEL_ASSERT(stage == 0 || stage == 1, "the device has texture stages 0 and 1 only");
  // The id is looked up at each Draw, so a texture released in between simply reads as none.
  if (stage == 0 || stage == 1) m_tex[stage] = textureId;
}

// Copies the primitive into the queue without a GL call; the caller's arrays are free again on
// return. Strips and fans become plain triangles, so that draws of different kinds can share one
// run.
void GpuDevice::Draw(int primType, const void* vertices, int vertexCount, int stride, const uint16_t* indices,
                     int indexCount) {
  Impl& d = *m_impl;
  QEL_ASSERT(stride == 32 || stride == 40, "vertices are 32 bytes, or 40 with a second texture coordinate");
  if (!IsOpen() || !vertices || vertexCount <= 0 || (stride != 32 && stride != 40)) return;
  // An index count of zero or less means the vertices are taken in their own order.
  if (indexCount > 0 && !indices) return;
  // Each stage reads a layer of one texture array; a texture that is gone
  // reads as none (opaque white).
  unsigned array[2] = {0, 0};
  float layer[2] = {-1.0f, -1.0f};
  for (int i = 0; i < 2; ++i) {
    int l = 0;
    if (gpu_slots::Locate(m_tex[i], &array[i], &l)) {
      layer[i] = static_cast<float>(l);
      // Notes the number of the batch now being gathered; FlushBatch steps m_batch once that batch
      // is submitted.
      gpu_slots::MarkQueued(m_tex[i], m_batch);
    }
  }
  // A stage joins a run if both use the same array or one of them uses none. After a run with
  // arrays {5, 0}, a draw with {5, 7} joins and makes it {5, 7}; one with {6, 0} starts a new run.
  // Layers may differ freely, as they travel with the vertices.
  auto fits = [&](unsigned run, unsigned mine) { return run == 0 || mine == 0 || run == mine; };
  const bool same = !d.commands.empty() && d.commands.back().state == m_state &&
                    fits(d.commands.back().array[0], array[0]) && fits(d.commands.back().array[1], array[1]);
  if (!same) {
    Impl::Command c;
    c.state = m_state;
    // A new run begins where the queue ends now, so runs follow each other without gaps.
    c.first = static_cast<uint32_t>(d.indices.size());
    c.minVertex = static_cast<uint32_t>(d.vertices.size());
    d.commands.push_back(c);
  }
  // Taken after push_back, which may move the commands.
  Impl::Command& run = d.commands.back();
  for (int i = 0; i < 2; ++i)
    if (array[i]) run.array[i] = array[i];
  uint32_t base = static_cast<uint32_t>(d.vertices.size());
  size_t old = d.vertices.size();
  d.vertices.resize(old + static_cast<size_t>(vertexCount));
  Impl::Vertex* out = d.vertices.data() + old;
  const uint8_t* in = static_cast<const uint8_t*>(vertices);
  for (int i = 0; i < vertexCount; ++i, in += stride) {
    // With a stride of 32 the copy stops before the second coordinates, which the next line
    // zeroes.
    std::memcpy(&out[i].v, in, static_cast<size_t>(stride));
    if (stride == 32) out[i].v.u1 = out[i].v.v1 = 0;
    out[i].layer[0] = layer[0];
    out[i].layer[1] = layer[1];
  }
  // Indices name the primitive's corners; out-of-range ones drop the triangle.
  const int n = indexCount > 0 ? indexCount : vertexCount;
  // Turns an index of this draw into one of the whole queue: vertex 2 of a draw whose vertices
  // begin at 100 becomes 102. The sum is 32 bits wide, so a batch can pass the 65536 vertices that
  // 16-bit indices reach.
  auto corner = [&](int i, uint32_t* v) {
    uint32_t k = indexCount > 0 ? indices[i] : static_cast<uint32_t>(i);
    if (k >= static_cast<uint32_t>(vertexCount)) return false;
    *v = base + k;
    return true;
  };
  auto tri = [&](int a, int b, int c) {
    uint32_t va, vb, vc;
    // All three corners are checked before one is stored, so the indices stay in groups of three.
    if (!corner(a, &va) || !corner(b, &vb) || !corner(c, &vc)) return;
    d.indices.push_back(va);
    d.indices.push_back(vb);
    d.indices.push_back(vc);
  };
  if (primType == kPrimTriangleList) {
    // Left-over corners are dropped: 7 give two triangles.
    for (int i = 0; i + 2 < n; i += 3) tri(i, i + 1, i + 2);
  } else if (primType == kPrimTriangleStrip) {
    // Every odd triangle of a strip runs the other way round, so its first two corners are swapped
    // to keep one winding for culling: i = 1 gives 2, 1, 3.
    for (int i = 0; i + 2 < n; ++i) {
      if (i & 1)
        tri(i + 1, i, i + 2);
      else
        tri(i, i + 1, i + 2);
    }
  } else if (primType == kPrimTriangleFan) {
    // The first corner is shared: 5 corners give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (int i = 1; i + 1 < n; ++i) tri(0, i, i + 1);
  }
  // Counted from the start of the run, so earlier draws that joined it are included. An unknown
  // primitive type adds no index, and FlushBatch skips a run left empty.
  run.count = static_cast<uint32_t>(d.indices.size()) - run.first;
  run.maxVertex = static_cast<uint32_t>(d.vertices.size()) - 1;
}

// Submits the queue in the order it was drawn. Each method that reads, copies or overwrites the
// frame calls this first, since queued draws are not in it yet.
void GpuDevice::FlushBatch() {
  Impl& d = *m_impl;
  if (!IsOpen() || d.vertices.empty()) return;
  const auto t0 = std::chrono::steady_clock::now();
  glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
  // With every triangle dropped there is nothing to upload, but the queue still has to be emptied
  // below.
  if (!d.indices.empty()) {
    // The whole store is replaced at each flush, so the driver need not wait for earlier draws
    // still reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(Impl::Vertex)),
                 d.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)),
                 d.indices.data(), GL_STREAM_DRAW);
  }
  for (const Impl::Command& c : d.commands) {
    if (c.count == 0) continue;
    Apply(c.state, c.array);
    // The indices already count from the start of the vertex buffer, so no base is needed; the
    // last argument is an offset in bytes.
    glDrawRangeElements(GL_TRIANGLES, c.minVertex, c.maxVertex, static_cast<GLsizei>(c.count),
                        GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(static_cast<uintptr_t>(c.first) * sizeof(uint32_t)));
    ++m_stats.drawCalls;
  }
  // Clearing keeps the capacity, so later frames seldom allocate.
  d.vertices.clear();
  d.indices.clear();
  d.commands.clear();
  d.frameDirty = true;
  ++m_batch;
  // Measures the CPU time spent submitting; the GPU may still be drawing.
  m_stats.submitNs += static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count());
}

// Queued runs hold array names until the flush, so when an array is replaced they have to be
// pointed at its successor.
void GpuDevice::RenameTextureArray(unsigned from, unsigned to) {
  for (Impl::Command& c : m_impl->commands)
    for (unsigned& a : c.array)
      if (a == from) a = to;
  g_bindingsStale = true;  // the old name may come back for another texture
}

// Finds or builds the program for the combiner states of s; null means the generic one. The
// pointer is into a vector that may grow, so it holds only until the next call.
const GpuDevice::Impl::Variant* GpuDevice::Impl::FindVariant(const GpuState& s, int width, int height) {
  Impl& d = *this;
  const std::array<uint8_t, 16> key = CombinerKey(s);
  for (const Impl::Variant& v : d.variants)
    if (v.key == key) return v.program ? &v : nullptr;
  // States met before the limit keep their programs; only new ones fall back.
  if (d.variants.size() >= Impl::kMaxVariants) return nullptr;
  Impl::Variant& v = d.variants.emplace_back();
  // Entered before linking, so that a failure is remembered under this key with program 0.
  v.key = key;
  const std::string source = std::string(kFragmentHead) + FragmentStateConstants(s) + kFragmentBody;
  std::string error;
  v.program = LinkProgram(kVertexShader, source.c_str(), &error);
  if (!v.program) {
    LogWarning("GL: a specialised program did not build, the generic one serves: %s", error.c_str());
    return nullptr;
  }
  // Made current only to set values that never change for this context; usedProgram is put back
  // afterwards, which keeps Apply's record right.
  glUseProgram(v.program);
  glUniform1i(glGetUniformLocation(v.program, "uTex0"), 0);
  glUniform1i(glGetUniformLocation(v.program, "uTex1"), 1);
  glUniform2f(glGetUniformLocation(v.program, "uScreen"), static_cast<float>(width),
              static_cast<float>(height));
  v.uAlphaRef = glGetUniformLocation(v.program, "uAlphaRef");
  v.uFogColor = glGetUniformLocation(v.program, "uFogColor");
  glUseProgram(d.usedProgram);
  return &v;
}

// Brings the GL from appliedState to s and changes only what differs, then binds the arrays of the
// run. Called by FlushBatch for each run with indices.
void GpuDevice::Apply(const GpuState& s, const unsigned* tex) {
  Impl& d = *m_impl;
  if (!d.applied || !(d.appliedState == s)) {
    ++m_stats.stateChanges;
    const GpuState& a = d.appliedState;
    bool all = !d.applied;
    if (all || a.blend != s.blend) s.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    if (all || a.srcBlend != s.srcBlend || a.dstBlend != s.dstBlend) {
      GLenum src = BlendFactor(s.srcBlend), dst = BlendFactor(s.dstBlend);
      // The "both" modes are given as the source factor and overrule whatever destination factor
      // is set.
      if (s.srcBlend == kBlendBothSrcAlpha) {
        src = GL_SRC_ALPHA;
        dst = GL_ONE_MINUS_SRC_ALPHA;
      } else if (s.srcBlend == kBlendBothInvSrcAlpha) {
        src = GL_ONE_MINUS_SRC_ALPHA;
        dst = GL_SRC_ALPHA;
      }
      glBlendFunc(src, dst);
    }
    // Only stage 0 follows the mipmap setting.
    if (all || a.mipFilter != s.mipFilter)
      glSamplerParameteri(d.sampler[0], GL_TEXTURE_MIN_FILTER,
                          s.mipFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    if (all || a.zEnable != s.zEnable || a.zWrite != s.zWrite) {
      // Writing depth without testing it needs the test on with "always".
      if (s.zEnable || s.zWrite) {
        glEnable(GL_DEPTH_TEST);
        // A depth test that is switched off also stops depth writes in the GL, hence the test that
        // always passes.
        glDepthFunc(s.zEnable ? GL_LEQUAL : GL_ALWAYS);
      } else {
        glDisable(GL_DEPTH_TEST);
      }
      glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    }
    if (all || a.cull != s.cull) {
      // The frame is stored top row first, so clockwise on screen is
      // counter-clockwise (a front face) for the GL.
      if (s.cull == kCullCw) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
      } else if (s.cull == kCullCcw) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
      } else {
        glDisable(GL_CULL_FACE);
      }
    }
    // Laid out as the shader's arrays of two ivec3: operation, first and second argument of stage
    // 0, then of stage 1.
    GLint colorOp[6], alphaOp[6], texCoord[2];
    for (int i = 0; i < 2; ++i) {
      colorOp[i * 3] = s.stage[i].colorOp;
      colorOp[i * 3 + 1] = s.stage[i].colorArg1;
      colorOp[i * 3 + 2] = s.stage[i].colorArg2;
      alphaOp[i * 3] = s.stage[i].alphaOp;
      alphaOp[i * 3 + 1] = s.stage[i].alphaArg1;
      alphaOp[i * 3 + 2] = s.stage[i].alphaArg2;
      texCoord[i] = s.stage[i].texCoordIndex;
    }
    const Impl::Variant* variant = d.FindVariant(s, m_width, m_height);
    const GLuint program = variant ? variant->program : d.program;
    if (d.usedProgram != program) {
      glUseProgram(program);
      d.usedProgram = program;
    }
    // A variant has these built in as constants, so it has no such uniforms to set.
    if (!variant) {
      glUniform3iv(d.uColorOp, 2, colorOp);
      glUniform3iv(d.uAlphaOp, 2, alphaOp);
      glUniform1iv(d.uTexCoord, 2, texCoord);
      glUniform1i(d.uAlphaTest, s.alphaTest);
      glUniform1i(d.uFog, s.fog);
    }
    // Uniforms stay with their program, and one variant serves many references and fog colours, so
    // both are sent at each state change.
    glUniform1f(variant ? variant->uAlphaRef : d.uAlphaRef, static_cast<float>(s.alphaRef));
    glUniform3f(variant ? variant->uFogColor : d.uFogColor, ((s.fogColor >> 16) & 255) / 255.0f,
                ((s.fogColor >> 8) & 255) / 255.0f, (s.fogColor & 255) / 255.0f);
    d.appliedState = s;
    // When the state is unknown the bindings are too; both are forgotten together.
    if (!d.applied) d.boundTex[0] = d.boundTex[1] = ~0u;
    d.applied = true;
  }
  if (g_bindingsStale) {
    // Texture names were deleted or reused since the last bind, so an equal number no longer
    // proves the right texture is bound.
    d.boundTex[0] = d.boundTex[1] = ~0u;
    g_bindingsStale = false;
  }
  // A stage whose run reads no texture keeps whatever is bound: its
  // vertices never sample it.
  if ((tex[0] && d.boundTex[0] != tex[0]) || (tex[1] && d.boundTex[1] != tex[1])) {
    for (int i = 1; i >= 0; --i) {  // ends with unit 0 active
      if (tex[i] && d.boundTex[i] != tex[i]) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D_ARRAY, tex[i]);
        d.boundTex[i] = tex[i];
        ++m_stats.textureBinds;
      }
    }
    glActiveTexture(GL_TEXTURE0);
  }
}

// Returns the start of the whole frame, not of the rectangle: pixel (x, y) is at y * m_width + x,
// and only the locked rectangle is sure to be current. A negative width or height asks for the
// entire frame. Null when closed.
uint32_t* GpuDevice::LockFrame(int x, int y, int width, int height) {
  Impl& d = *m_impl;
  if (!IsOpen()) return nullptr;
  FlushBatch();
  if (width < 0 || height < 0) x = 0, y = 0, width = m_width, height = m_height;
  // The far edges are taken before x and y are clamped: x = -5 with width 20 ends at 15, leaving
  // width 15 from 0. Clamping first would wrongly reach 20.
  const int right = std::min(x + width, m_width), bottom = std::min(y + height, m_height);
  x = std::max(x, 0);
  y = std::max(y, 0);
  width = std::max(right - x, 0);
  height = std::max(bottom - y, 0);
  d.lockX = x, d.lockY = y, d.lockW = width, d.lockH = height;
  // The copy serves again if nothing was drawn since and it covers the rectangle, which saves
  // waiting for the GPU.
  const bool inside = !d.frameDirty && x >= d.validX && y >= d.validY && right <= d.validX + d.validW &&
                      bottom <= d.validY + d.validH;
  if (!inside && width > 0 && height > 0) {
    // Only the rectangle asked for is read; rows come top first as stored.
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Rows are spaced as in the full frame, so a partial read lands in its place within the copy.
    glPixelStorei(GL_PACK_ROW_LENGTH, m_width);
    // This format gives 0xAARRGGBB words. The frame has no alpha channel, so the top byte reads as
    // 255.
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 &d.frame[static_cast<size_t>(y) * m_width + x]);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    m_stats.framePixelsRead += static_cast<uint64_t>(width) * height;
    // Replaces the former rectangle and does not join it, as the older pixels may be out of date.
    d.validX = x, d.validY = y, d.validW = width, d.validH = height;
    d.frameDirty = false;
  }
  return d.frame.data();
}

// Sends the locked rectangle back to the frame if the caller changed it. Copy and frame then
// agree, so frameDirty is left alone and the next lock can use the copy.
void GpuDevice::UnlockFrame(bool written) {
  Impl& d = *m_impl;
  if (!IsOpen() || !written || d.lockW <= 0 || d.lockH <= 0) return;
  glActiveTexture(GL_TEXTURE0);
  // This target is separate from the array target that boundTex tracks, so the record of bound
  // arrays stays true.
  glBindTexture(GL_TEXTURE_2D, d.colorTex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, m_width);
  glTexSubImage2D(GL_TEXTURE_2D, 0, d.lockX, d.lockY, d.lockW, d.lockH, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                  &d.frame[static_cast<size_t>(d.lockY) * m_width + d.lockX]);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  m_stats.framePixelsWritten += static_cast<uint64_t>(d.lockW) * d.lockH;
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Shifts and moves rows of the frame on the GPU. The argument must hold one entry for each frame
// row. Source rows are read from a copy, because a row may be overwritten before another one needs
// it.
void GpuDevice::RemapRows(const GpuRowMove* moves) {
  Impl& d = *m_impl;
  if (!IsOpen() || !moves) return;
  FlushBatch();
  // Rounded up to full lines of the table, 768 slots for 600 rows, as the upload below sends whole
  // lines; unused slots stay zero.
  const int slots = 256 * ((m_height + 255) / 256);
  d.rows.assign(static_cast<size_t>(slots) * 4, 0.0f);
  for (int y = 0; y < m_height; ++y) {
    float* r = &d.rows[static_cast<size_t>(y) * 4];
    // A source row outside the frame takes the nearest row inside it.
    r[0] = static_cast<float>(std::clamp(moves[y].sourceRow, 0, m_height - 1));
    r[1] = static_cast<float>(moves[y].shift);
    r[2] = static_cast<float>(std::max(moves[y].from, 0));
    r[3] = static_cast<float>(std::min(moves[y].to, m_width));
    // A moved column must read inside the frame.
    r[2] = std::max(r[2], r[1]);
    // At 800 columns a shift of 10 raises the start to at least 10, and a shift of -10 lowers the
    // end to 790, where column 789 reads 799. An empty range leaves the row as it is.
    r[3] = std::min(r[3], static_cast<float>(m_width) + r[1]);
  }
  // Unit 1 for the table and unit 0 for the copy, as the sampler uniforms were set in Open.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, d.rowsTex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, slots / 256, GL_RGBA, GL_FLOAT, d.rows.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.copyFbo);
  glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, d.copyTex);
  // Each pixel must be replaced outright, so blending, depth test and culling left on by earlier
  // draws are switched off.
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(d.remapProgram);
  glBindVertexArray(d.remapVao);
  // No vertex data is read: the shader makes one triangle from the vertex number, with corners
  // (-1, -1), (3, -1) and (-1, 3), which covers the whole frame.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++m_stats.drawCalls;
  // FlushBatch relies on this vertex array being bound and does not bind it itself.
  glBindVertexArray(d.vao);
  glUseProgram(d.program);
  d.usedProgram = d.program;
  d.applied = false;  // every state and binding is set again by the next draw
  d.frameDirty = true;
}

// Draws the image through the ordinary queue as a quad stretched to w by h. Empty sizes and a
// pitch shorter than a row are ignored.
void GpuDevice::DrawImage(const uint32_t* argb, int width, int height, int pitch, int x, int y, int w,
                          int h) {
  Impl& d = *m_impl;
  if (!IsOpen() || !argb || width <= 0 || height <= 0 || pitch < width || w <= 0 || h <= 0) return;
  // Earlier draws go out under their own states before the image texture is written again.
  FlushBatch();
  if (!d.imageTex.Matches(width, height, kTexel8888, 1) && !d.imageTex.Allocate(width, height, kTexel8888, 1))
    return;
  d.imageTex.Write(0, 0, 0, width, height, argb, pitch);
  // The caller's state and textures are put back at the end, so the call does not disturb its
  // later draws.
  const GpuState saved = m_state;
  const unsigned savedTex[2] = {m_tex[0], m_tex[1]};
  GpuState s;
  s.stage[0].colorOp = s.stage[0].alphaOp = kTopSelectArg1;
  s.stage[1].colorOp = s.stage[1].alphaOp = kTopDisable;
  s.zEnable = s.zWrite = 0;
  SetState(s);
  SetTexture(0, d.imageTex.Id());
  SetTexture(1, 0);
  // The vertex shader adds half a pixel, so it is taken off here to put the edges between pixels:
  // x = 10 and w = 4 span 9.5 to 13.5, pixels 10 to 13, and an unscaled image maps texel to pixel.
  const float l = static_cast<float>(x) - 0.5f, t = static_cast<float>(y) - 0.5f;
  const float r = l + static_cast<float>(w), b = t + static_cast<float>(h);
  const GpuVertex quad[4] = {{l, t, 0, 1, ~0u, ~0u, 0, 0, 0, 0},
                             {r, t, 0, 1, ~0u, ~0u, 1, 0, 0, 0},
                             {l, b, 0, 1, ~0u, ~0u, 0, 1, 0, 0},
                             {r, b, 0, 1, ~0u, ~0u, 1, 1, 0, 0}};
  Draw(kPrimTriangleStrip, quad, 4, sizeof(GpuVertex), nullptr, 0);
  FlushBatch();
  SetState(saved);
  SetTexture(0, savedTex[0]);
  SetTexture(1, savedTex[1]);
}

// Keeps one copy of the colours, replacing the last; depth is not saved.
void GpuDevice::SaveFrame() {
  Impl& d = *m_impl;
  if (!IsOpen()) return;
  FlushBatch();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.saveFbo);
  glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
}

// Needs an earlier SaveFrame, and can be repeated since the saved copy is only read.
void GpuDevice::RestoreFrame() {
  Impl& d = *m_impl;
  if (!IsOpen()) return;
  // Draws queued before the restore must be covered by it, not appear on top of it.
  FlushBatch();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.saveFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.fbo);
  glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
  d.frameDirty = true;
}

// Asks SDL for the interval in force, which can differ from the one Present requested.
int GpuDevice::SwapInterval() const { return IsOpen() ? SDL_GL_GetSwapInterval() : 0; }

// Blocks until the GPU has completed the submitted work, not merely accepted it.
void GpuDevice::Finish() {
  if (!IsOpen()) return;
  FlushBatch();
  glFinish();
}

// Copies the frame to the window and swaps. The frame is a buffer of its own, so its contents
// outlast the swap and drawing can continue on them.
void GpuDevice::Present(bool wait) {
  Impl& d = *m_impl;
  if (!IsOpen()) return;
  FlushBatch();
  const int interval = wait ? 1 : 0;
  if (d.swapInterval != interval) {
    // A driver that cannot wait for the blank presents at once; it is not
    // asked again until the wish changes.
    SDL_GL_SetSwapInterval(interval);
    d.swapInterval = interval;
  }
  int dw = 0, dh = 0;
  // The window can differ in pixels from the frame, after a resize or on a dense display; the
  // picture is then stretched with smoothing.
  SDL_GL_GetDrawableSize(d.window, &dw, &dh);
  if (dw <= 0 || dh <= 0) dw = m_width, dh = m_height;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The frame's top row first goes to the window's top.
  glBlitFramebuffer(0, 0, m_width, m_height, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT,
                    dw == m_width && dh == m_height ? GL_NEAREST : GL_LINEAR);
  SDL_GL_SwapWindow(d.window);
  // The blit left the window as the draw target, so the frame is bound again for what follows.
  glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
}

}  // namespace plat
