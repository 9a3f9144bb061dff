// The Direct3D 9 device over OpenGL. Frames are drawn into framebuffer objects whose row 0 is the
// top row of the Direct3D image; the backend flips y, maps clip z from [0, 1] and moves by half a
// pixel, so the interface keeps Direct3D's conventions. Present copies the back buffer, flipped,
// to the window.
#include "platform/d3d9/GlDevice.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unordered_map>

#include "platform/d3d9/DriverAllocations.h"
#include "platform/d3d9/FixedFunction.h"
#include "platform/os/Window.h"

namespace kd3d {

namespace {

struct GlFmt {
  bool ok = false;
  GLenum internal = 0, format = 0, type = 0;
  bool compressed = false;
  GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
};

GlFmt GlFormatOf(D3DFORMAT f) {
  GlFmt g;
  g.ok = true;
  auto set = [&](GLenum i, GLenum fo, GLenum t) {
    g.internal = i;
    g.format = fo;
    g.type = t;
  };
  auto swz = [&](GLint r, GLint gg, GLint b, GLint a) {
    g.swizzle[0] = r;
    g.swizzle[1] = gg;
    g.swizzle[2] = b;
    g.swizzle[3] = a;
  };
  switch (f) {
    case D3DFMT_A8R8G8B8: set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE); break;
    case D3DFMT_X8R8G8B8: set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE); swz(GL_RED, GL_GREEN, GL_BLUE, GL_ONE); break;
    case D3DFMT_A8B8G8R8: set(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE); break;
    case D3DFMT_X8B8G8R8: set(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE); swz(GL_RED, GL_GREEN, GL_BLUE, GL_ONE); break;
    case D3DFMT_R8G8B8: set(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE); break;
    case D3DFMT_R5G6B5: set(GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5); break;
    case D3DFMT_A1R5G5B5: set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV); break;
    case D3DFMT_X1R5G5B5:
      set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
      swz(GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
      break;
    case D3DFMT_A4R4G4B4: set(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV); break;
    case D3DFMT_X4R4G4B4:
      set(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
      swz(GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
      break;
    case D3DFMT_A2R10G10B10: set(GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV); break;
    case D3DFMT_A8: set(GL_R8, GL_RED, GL_UNSIGNED_BYTE); swz(GL_ZERO, GL_ZERO, GL_ZERO, GL_RED); break;
    case D3DFMT_L8: set(GL_R8, GL_RED, GL_UNSIGNED_BYTE); swz(GL_RED, GL_RED, GL_RED, GL_ONE); break;
    case D3DFMT_A8L8: set(GL_RG8, GL_RG, GL_UNSIGNED_BYTE); swz(GL_RED, GL_RED, GL_RED, GL_GREEN); break;
    case D3DFMT_L16: set(GL_R16, GL_RED, GL_UNSIGNED_SHORT); swz(GL_RED, GL_RED, GL_RED, GL_ONE); break;
    case D3DFMT_V8U8: set(GL_RG8_SNORM, GL_RG, GL_BYTE); swz(GL_RED, GL_GREEN, GL_ONE, GL_ONE); break;
    case D3DFMT_G16R16: set(GL_RG16, GL_RG, GL_UNSIGNED_SHORT); swz(GL_RED, GL_GREEN, GL_ONE, GL_ONE); break;
    case D3DFMT_A16B16G16R16: set(GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT); break;
    case D3DFMT_R16F: set(GL_R16F, GL_RED, GL_HALF_FLOAT); swz(GL_RED, GL_ONE, GL_ONE, GL_ONE); break;
    case D3DFMT_G16R16F: set(GL_RG16F, GL_RG, GL_HALF_FLOAT); swz(GL_RED, GL_GREEN, GL_ONE, GL_ONE); break;
    case D3DFMT_A16B16G16R16F: set(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT); break;
    case D3DFMT_R32F: set(GL_R32F, GL_RED, GL_FLOAT); swz(GL_RED, GL_ONE, GL_ONE, GL_ONE); break;
    case D3DFMT_G32R32F: set(GL_RG32F, GL_RG, GL_FLOAT); swz(GL_RED, GL_GREEN, GL_ONE, GL_ONE); break;
    case D3DFMT_A32B32G32R32F: set(GL_RGBA32F, GL_RGBA, GL_FLOAT); break;
    case D3DFMT_DXT1: g.compressed = true; g.internal = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT; break;
    case D3DFMT_DXT2: case D3DFMT_DXT3: g.compressed = true; g.internal = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT; break;
    case D3DFMT_DXT4: case D3DFMT_DXT5: g.compressed = true; g.internal = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT; break;
    case D3DFMT_D16: case D3DFMT_D16_LOCKABLE: set(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT); break;
    case D3DFMT_D24S8: case D3DFMT_D24X8: case D3DFMT_D24FS8: case D3DFMT_D24X4S4: case D3DFMT_D15S1:
    case D3DFMT_D32: case D3DFMT_D32F_LOCKABLE:
      set(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
      break;
    default: g.ok = false; break;
  }
  return g;
}

std::atomic<bool> g_s3tc{true};

GLenum Compare(DWORD f) {
  static const GLenum kMap[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return f <= 8 ? kMap[f] : GL_ALWAYS;
}

GLenum StencilOp(DWORD op) {
  static const GLenum kMap[] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
  return op <= 8 ? kMap[op] : GL_KEEP;
}

GLenum BlendFactor(DWORD b) {
  switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: case D3DBLEND_BOTHSRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: case D3DBLEND_BOTHINVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
  }
}

GLenum BlendEquation(DWORD op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

GLenum Address(DWORD a) {
  switch (a) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
  }
}

float AsFloat(DWORD d) {
  float f;
  std::memcpy(&f, &d, 4);
  return f;
}

void ColorOf(D3DCOLOR c, float out[4]) {
  out[0] = ((c >> 16) & 0xFF) / 255.0f;
  out[1] = ((c >> 8) & 0xFF) / 255.0f;
  out[2] = (c & 0xFF) / 255.0f;
  out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

D3DMATRIX Mul(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

// Inverse transpose of the upper 3 x 3 (for normals), as a 4 x 4.
D3DMATRIX NormalMatrix(const D3DMATRIX& m) {
  float a = m._11, b = m._12, c = m._13, d = m._21, e = m._22, f = m._23, g = m._31, h = m._32, i = m._33;
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  D3DMATRIX r{};
  if (std::fabs(det) < 1e-20f) {
    r._11 = r._22 = r._33 = r._44 = 1.0f;
    return r;
  }
  float s = 1.0f / det;
  // Inverse transpose = cofactor matrix / det.
  r._11 = A * s;
  r._12 = B * s;
  r._13 = C * s;
  r._21 = -(b * i - c * h) * s;
  r._22 = (a * i - c * g) * s;
  r._23 = -(a * h - b * g) * s;
  r._31 = (b * f - c * e) * s;
  r._32 = -(a * f - c * d) * s;
  r._33 = (a * e - b * d) * s;
  r._44 = 1.0f;
  return r;
}

void TransformPoint(const D3DVECTOR& v, float w, const D3DMATRIX& m, float out[3]) {
  for (int j = 0; j < 3; ++j) out[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + w * m.m[3][j];
}

struct AttribFormat {
  GLint size;
  GLenum type;
  GLboolean normalized;
};

AttribFormat AttribOf(BYTE type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT1: return {1, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT2: return {2, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT3: return {3, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT4: return {4, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_D3DCOLOR: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
    case D3DDECLTYPE_UBYTE4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case D3DDECLTYPE_SHORT2: return {2, GL_SHORT, GL_FALSE};
    case D3DDECLTYPE_SHORT4: return {4, GL_SHORT, GL_FALSE};
    case D3DDECLTYPE_UBYTE4N: return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case D3DDECLTYPE_SHORT2N: return {2, GL_SHORT, GL_TRUE};
    case D3DDECLTYPE_SHORT4N: return {4, GL_SHORT, GL_TRUE};
    case D3DDECLTYPE_USHORT2N: return {2, GL_UNSIGNED_SHORT, GL_TRUE};
    case D3DDECLTYPE_USHORT4N: return {4, GL_UNSIGNED_SHORT, GL_TRUE};
    case D3DDECLTYPE_UDEC3: return {4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE};
    case D3DDECLTYPE_DEC3N: return {4, GL_INT_2_10_10_10_REV, GL_TRUE};
    case D3DDECLTYPE_FLOAT16_2: return {2, GL_HALF_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT16_4: return {4, GL_HALF_FLOAT, GL_FALSE};
    default: return {0, 0, GL_FALSE};
  }
}

int ComponentCount(BYTE type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT1: return 1;
    case D3DDECLTYPE_FLOAT2: case D3DDECLTYPE_SHORT2: case D3DDECLTYPE_SHORT2N: case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_FLOAT16_2:
      return 2;
    case D3DDECLTYPE_FLOAT3: case D3DDECLTYPE_UDEC3: case D3DDECLTYPE_DEC3N: return 3;
    default: return 4;
  }
}

// Fixed attribute locations of the fixed-function vertex program.
int FfLocation(int usage, int index) {
  switch (usage) {
    case D3DDECLUSAGE_POSITION: case D3DDECLUSAGE_POSITIONT: return index == 0 ? 0 : -1;
    case D3DDECLUSAGE_BLENDWEIGHT: return index == 0 ? 1 : -1;
    case D3DDECLUSAGE_NORMAL: return index == 0 ? 2 : -1;
    case D3DDECLUSAGE_COLOR: return index < 2 ? 3 + index : -1;
    case D3DDECLUSAGE_TEXCOORD: return index < 8 ? 5 + index : -1;
    default: return -1;
  }
}

struct Program {
  GLuint name = 0;
  bool fixedVertex = false, fixedPixel = false;
  int attribs[16 * 16];  // (usage * 16 + index) -> location, -1 none
  std::unordered_map<std::string, GLint> uniforms;
  GLint vsF = -1, vsI = -1, vsB = -1, psF = -1, psI = -1, psB = -1;
  // Borrowed from the shader objects; a program goes before its shaders (see BackendDeleteQueued).
  ShaderCode* vs = nullptr;
  ShaderCode* ps = nullptr;
  GLuint vsName = 0, psName = 0;  // the shaders' GL objects (0 for generated ones)
  GLint U(const char* n) const {
    auto it = uniforms.find(n);
    return it == uniforms.end() ? -1 : it->second;
  }
};

struct Attachment {
  GLuint texture = 0;
  GLenum target = GL_TEXTURE_2D;
  GLint level = 0;
  bool operator==(const Attachment& o) const { return texture == o.texture && target == o.target && level == o.level; }
};

struct FboKey {
  Attachment color[kMaxRenderTargets];
  Attachment depth;
  bool operator==(const FboKey& o) const {
    for (UINT i = 0; i < kMaxRenderTargets; ++i)
      if (!(color[i] == o.color[i])) return false;
    return depth == o.depth;
  }
};

class GlDevice final : public DeviceBase {
 public:
  GlDevice(IDirect3D9* d3d, HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& params)
      : DeviceBase(d3d, window, behavior, params, false) {}

  ~GlDevice() override {
    DriverAllocations driver;
    if (m_context) {
      SDL_GL_MakeCurrent(m_window_sdl, m_context);
      for (auto& kv : m_programs) glDeleteProgram(kv.second.name);
      for (auto& kv : m_ffShaders) glDeleteShader(kv.second);
      for (auto& f : m_fbos) glDeleteFramebuffers(1, &f.second);
      if (m_readFbo) glDeleteFramebuffers(1, &m_readFbo);
      if (m_drawFbo) glDeleteFramebuffers(1, &m_drawFbo);
      glDeleteSamplers(kMaxSamplers, m_samplers);
      glDeleteBuffers(1, &m_scratchVb);
      glDeleteBuffers(1, &m_scratchIb);
      glDeleteVertexArrays(1, &m_vao);
    }
    // The device's own surfaces go first, while the context is current.
    DropSurfacesNow();
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_ownWindow) SDL_DestroyWindow(m_ownWindow);
  }

  HRESULT TestCooperativeLevel() override {
    // A full-screen window that was minimised may be reset once it is back.
    if (m_lost == 1 && m_lostByWindow && m_window_sdl && !(SDL_GetWindowFlags(m_window_sdl) & SDL_WINDOW_MINIMIZED))
      m_lost = 2;
    return DeviceBase::TestCooperativeLevel();
  }

  HRESULT ReadSurface(Surface* surface, Image* out) override;

 protected:
  HRESULT BackendInit() override;
  HRESULT BackendReset() override;
  HRESULT BackendClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
  HRESULT BackendDraw(const Draw& draw) override;
  HRESULT BackendPresent() override;
  HRESULT BackendStretch(Surface* src, const RECT& sr, Surface* dst, const RECT& dr, D3DTEXTUREFILTERTYPE filter) override;
  void BackendDeleteQueued() override;

 private:
  bool OnOwnerThread() const { return std::this_thread::get_id() == m_owner; }
  void DropSurfacesNow() {
    BackendDeleteQueued();
    DropSwapSurfaces();
    BackendDeleteQueued();
  }
  bool GpuBacked(Surface* s) const {
    if (s->GetKind() == Surface::kBackBuffer || s->GetKind() == Surface::kRenderTarget ||
        s->GetKind() == Surface::kDepthStencil)
      return true;
    return s->Texture() && (s->Texture()->renderTarget() || s->Texture()->depthStencil());
  }
  Attachment AttachmentOf(Surface* s);
  void EnsureSurface(Surface* s);
  void EnsureTexture(TextureCore* t);
  void UploadTexture(TextureCore* t);
  GLuint EnsureBuffer(BufferCore* b, GLenum target);
  void BindTargets();
  void BindFbo(const FboKey& key, GLenum target);
  void ApplyRenderStates();
  void ApplySamplers(UINT unit);
  Program* GetProgram(const FfKey& key, bool& miss);
  GLuint CompileShader(GLenum type, const std::string& source);
  void BuildKey(FfKey* key);
  void SetFfUniforms(const Program& p, const FfKey& key);
  void SetShaderUniforms(const Program& p);

  SDL_Window* m_window_sdl = nullptr;
  SDL_Window* m_ownWindow = nullptr;
  SDL_GLContext m_context = nullptr;
  std::thread::id m_owner;
  GLuint m_vao = 0, m_scratchVb = 0, m_scratchIb = 0, m_readFbo = 0, m_drawFbo = 0;
  GLuint m_samplers[kMaxSamplers] = {};
  std::array<std::array<DWORD, kD3DSamplerStateCount>, kMaxSamplers> m_appliedSamplers{};
  bool m_samplersValid[kMaxSamplers] = {};
  std::vector<std::pair<FboKey, GLuint>> m_fbos;
  FboKey m_boundKey{};
  GLuint m_boundFbo = 0;
  bool m_fboValid = false;
  std::unordered_map<std::string, Program> m_programs;
  std::unordered_map<std::string, GLuint> m_ffShaders;
  std::array<DWORD, kD3DRenderStateCount> m_appliedRs{};
  bool m_rsValid = false;
  D3DVIEWPORT9 m_appliedViewport{};
  bool m_viewportValid = false;
  GLuint m_currentProgram = 0;
  std::string m_keyBytes;
  std::vector<float> m_scratchF;
  std::vector<int> m_scratchI;
  bool m_reportedLinkError = false;
  bool m_lostByWindow = false;
};

HRESULT GlDevice::BackendInit() {
  DriverAllocations driver;
  m_owner = std::this_thread::get_id();
  m_window_sdl = m_window ? OsGetSdlWindow(m_window) : nullptr;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
  if (m_window_sdl) m_context = SDL_GL_CreateContext(m_window_sdl);
  if (!m_context) {
    // No window of our own kind (tests, or a window made without OpenGL): draw offscreen.
    m_ownWindow = SDL_CreateWindow("Direct3D", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!m_ownWindow) {
      std::fprintf(stderr, "d3d9: no window for the OpenGL context: %s\n", SDL_GetError());
      return D3DERR_NOTAVAILABLE;
    }
    m_window_sdl = m_ownWindow;
    m_context = SDL_GL_CreateContext(m_window_sdl);
  }
  if (!m_context) {
    std::fprintf(stderr, "d3d9: no OpenGL context: %s\n", SDL_GetError());
    return D3DERR_NOTAVAILABLE;
  }
  SDL_GL_MakeCurrent(m_window_sdl, m_context);
  if (epoxy_gl_version() < 32) {
    std::fprintf(stderr, "d3d9: OpenGL 3.2 or later is needed (have %d)\n", epoxy_gl_version());
    return D3DERR_NOTAVAILABLE;
  }
  g_s3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
  SDL_GL_SetSwapInterval(m_params.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
  glGenVertexArrays(1, &m_vao);
  glBindVertexArray(m_vao);
  glGenBuffers(1, &m_scratchVb);
  glGenBuffers(1, &m_scratchIb);
  glGenFramebuffers(1, &m_readFbo);
  glGenFramebuffers(1, &m_drawFbo);
  glGenSamplers(kMaxSamplers, m_samplers);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glFrontFace(GL_CCW);
  glEnable(GL_PROGRAM_POINT_SIZE);
  glDisable(GL_DITHER);
  return D3D_OK;
}

HRESULT GlDevice::BackendReset() {
  DriverAllocations driver;  // llvmpipe keeps what it compiles for shaders and draws
  m_lostByWindow = false;
  BackendDeleteQueued();
  for (auto& f : m_fbos) glDeleteFramebuffers(1, &f.second);
  m_fbos.clear();
  m_fboValid = false;
  m_rsValid = false;
  m_viewportValid = false;
  for (bool& v : m_samplersValid) v = false;
  if (m_window_sdl && !m_ownWindow) {
    if (!m_params.Windowed) {
      SDL_DisplayMode mode{SDL_PIXELFORMAT_RGB888, static_cast<int>(m_params.BackBufferWidth),
                           static_cast<int>(m_params.BackBufferHeight),
                           static_cast<int>(m_params.FullScreen_RefreshRateInHz), nullptr};
      SDL_SetWindowDisplayMode(m_window_sdl, &mode);
      SDL_SetWindowFullscreen(m_window_sdl, SDL_WINDOW_FULLSCREEN);
    } else if (SDL_GetWindowFlags(m_window_sdl) & SDL_WINDOW_FULLSCREEN) {
      SDL_SetWindowFullscreen(m_window_sdl, 0);
    }
  }
  SDL_GL_SetSwapInterval(m_params.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
  return D3D_OK;
}

void GlDevice::BackendDeleteQueued() {
  std::vector<std::pair<NameKind, BackendName>> queue;
  {
    std::lock_guard<std::mutex> lock(m_deleteMutex);
    queue.swap(m_deleteQueue);
  }
  if (queue.empty() || !m_context) return;
  bool textures = false;
  for (auto& q : queue) {
    GLuint n = q.second;
    if (q.first == NameKind::kTexture) {
      glDeleteTextures(1, &n);
      textures = true;
    } else if (q.first == NameKind::kBuffer) {
      glDeleteBuffers(1, &n);
    } else {
      // A shader goes with every program made from it.
      for (auto it = m_programs.begin(); it != m_programs.end();) {
        if (it->second.vsName == n || it->second.psName == n) {
          if (m_currentProgram == it->second.name) m_currentProgram = 0;
          glDeleteProgram(it->second.name);
          it = m_programs.erase(it);
        } else {
          ++it;
        }
      }
      glDeleteShader(n);
    }
  }
  if (textures) {
    // Framebuffers may hold the deleted textures.
    for (auto& f : m_fbos) glDeleteFramebuffers(1, &f.second);
    m_fbos.clear();
    m_fboValid = false;
  }
}

void GlDevice::EnsureSurface(Surface* s) {
  if (s->Texture()) {
    EnsureTexture(s->Texture());
    return;
  }
  GlFmt f = GlFormatOf(s->Format());
  if (!s->name) {
    glGenTextures(1, &s->name);
    glBindTexture(GL_TEXTURE_2D, s->name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internal), static_cast<GLsizei>(s->Width()),
                 static_cast<GLsizei>(s->Height()), 0, f.format, f.type, nullptr);
    s->dirty = s->GetKind() == Surface::kPlain;
  }
  if (s->dirty.exchange(false) && !f.compressed) {
    glBindTexture(GL_TEXTURE_2D, s->name);
    std::lock_guard<std::mutex> lock(s->Mutex());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(s->Width()), static_cast<GLsizei>(s->Height()),
                    f.format, f.type, s->Pixels().bytes.data());
  }
}

void GlDevice::EnsureTexture(TextureCore* t) {
  if (!t->name) {
    GLenum target = t->type == D3DRTYPE_CUBETEXTURE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glGenTextures(1, &t->name);
    glBindTexture(target, t->name);
    GlFmt f = GlFormatOf(t->format);
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(t->levels - 1));
    glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
    if (t->renderTarget() || t->depthStencil()) {
      for (UINT face = 0; face < t->faces; ++face) {
        GLenum ft = t->type == D3DRTYPE_CUBETEXTURE ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
        for (UINT level = 0; level < t->levels; ++level)
          glTexImage2D(ft, static_cast<GLint>(level), static_cast<GLint>(f.internal),
                       static_cast<GLsizei>(std::max(1u, t->width >> level)),
                       static_cast<GLsizei>(std::max(1u, t->height >> level)), 0, f.format, f.type, nullptr);
      }
      t->uploaded = t->generation;
    }
  }
  if (t->renderTarget() || t->depthStencil()) return;
  if (t->uploaded != t->generation.load()) UploadTexture(t);
}

void GlDevice::UploadTexture(TextureCore* t) {
  GlFmt f = GlFormatOf(t->format);
  GLenum target = t->type == D3DRTYPE_CUBETEXTURE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  glBindTexture(target, t->name);
  std::lock_guard<std::mutex> lock(t->mutex);
  for (UINT face = 0; face < t->faces; ++face) {
    GLenum ft = t->type == D3DRTYPE_CUBETEXTURE ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
    for (UINT level = 0; level < t->levels; ++level) {
      Image& im = t->At(face, level);
      if (f.compressed)
        glCompressedTexImage2D(ft, static_cast<GLint>(level), f.internal, static_cast<GLsizei>(im.width),
                               static_cast<GLsizei>(im.height), 0, static_cast<GLsizei>(im.bytes.size()),
                               im.bytes.data());
      else
        glTexImage2D(ft, static_cast<GLint>(level), static_cast<GLint>(f.internal), static_cast<GLsizei>(im.width),
                     static_cast<GLsizei>(im.height), 0, f.format, f.type, im.bytes.data());
    }
  }
  t->uploaded = t->generation.load();
  ++m_stats.textureUploads;
}

GLuint GlDevice::EnsureBuffer(BufferCore* b, GLenum target) {
  std::lock_guard<std::mutex> lock(b->mutex);
  if (!b->name) {
    glGenBuffers(1, &b->name);
    glBindBuffer(target, b->name);
    glBufferData(target, b->size, b->data.data(), (b->usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    b->dirtyBegin = b->dirtyEnd = 0;
    b->discard = b->noOverwrite = false;
    ++m_stats.bufferUploads;
    return b->name;
  }
  glBindBuffer(target, b->name);
  if (b->dirtyEnd > b->dirtyBegin) {
    GLsizeiptr length = b->dirtyEnd - b->dirtyBegin;
    if (b->discard) {
      // Orphan the old storage so draws still reading it are not waited for.
      glBufferData(target, b->size, nullptr, GL_DYNAMIC_DRAW);
      glBufferSubData(target, 0, b->size, b->data.data());
    } else if (b->noOverwrite) {
      void* p = glMapBufferRange(target, b->dirtyBegin, length,
                                 GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
      if (p) {
        std::memcpy(p, b->data.data() + b->dirtyBegin, static_cast<size_t>(length));
        glUnmapBuffer(target);
      } else {
        glBufferSubData(target, b->dirtyBegin, length, b->data.data() + b->dirtyBegin);
      }
    } else {
      glBufferSubData(target, b->dirtyBegin, length, b->data.data() + b->dirtyBegin);
    }
    b->dirtyBegin = b->dirtyEnd = 0;
    b->discard = b->noOverwrite = false;
    ++m_stats.bufferUploads;
  }
  return b->name;
}

Attachment GlDevice::AttachmentOf(Surface* s) {
  Attachment a;
  if (!s) return a;
  EnsureSurface(s);
  if (TextureCore* t = s->Texture()) {
    a.texture = t->name;
    a.target = t->type == D3DRTYPE_CUBETEXTURE ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + s->Face() : GL_TEXTURE_2D;
    a.level = static_cast<GLint>(s->Level());
  } else {
    a.texture = s->name;
  }
  return a;
}

void GlDevice::BindFbo(const FboKey& key, GLenum target) {
  GLuint fbo = 0;
  for (auto& f : m_fbos)
    if (f.first == key) fbo = f.second;
  if (!fbo) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(target, fbo);
    GLenum buffers[kMaxRenderTargets];
    GLsizei count = 0;
    for (UINT i = 0; i < kMaxRenderTargets; ++i) {
      if (key.color[i].texture) {
        glFramebufferTexture2D(target, GL_COLOR_ATTACHMENT0 + i, key.color[i].target, key.color[i].texture,
                               key.color[i].level);
        buffers[i] = GL_COLOR_ATTACHMENT0 + i;
        count = static_cast<GLsizei>(i + 1);
      } else {
        buffers[i] = GL_NONE;
      }
    }
    if (key.depth.texture)
      glFramebufferTexture2D(target, GL_DEPTH_STENCIL_ATTACHMENT, key.depth.target, key.depth.texture, key.depth.level);
    glDrawBuffers(count ? count : 1, buffers);
    m_fbos.emplace_back(key, fbo);
  } else {
    glBindFramebuffer(target, fbo);
  }
  if (target == GL_FRAMEBUFFER || target == GL_DRAW_FRAMEBUFFER) {
    m_boundFbo = fbo;
    m_boundKey = key;
  }
}

void GlDevice::BindTargets() {
  FboKey key;
  for (UINT i = 0; i < kMaxRenderTargets; ++i) key.color[i] = AttachmentOf(m_state.renderTargets[i]);
  key.depth = AttachmentOf(m_state.depthStencil);
  if (m_fboValid && key == m_boundKey) return;
  BindFbo(key, GL_FRAMEBUFFER);
  m_fboValid = true;
}

void GlDevice::ApplyRenderStates() {
  const auto& rs = m_state.rs;
  if (!m_viewportValid || std::memcmp(&m_appliedViewport, &m_state.viewport, sizeof m_appliedViewport) != 0) {
    const D3DVIEWPORT9& v = m_state.viewport;
    glViewport(static_cast<GLint>(v.X), static_cast<GLint>(v.Y), static_cast<GLsizei>(v.Width),
               static_cast<GLsizei>(v.Height));
    glDepthRange(v.MinZ, v.MaxZ);
    m_appliedViewport = v;
    m_viewportValid = true;
  }
  if (rs[D3DRS_SCISSORTESTENABLE]) {
    const RECT& r = m_state.scissor;
    glScissor(r.left, r.top, std::max(0, static_cast<int>(r.right - r.left)), std::max(0, static_cast<int>(r.bottom - r.top)));
  }
  if (m_rsValid && std::memcmp(m_appliedRs.data(), rs.data(), sizeof(DWORD) * rs.size()) == 0) return;
  m_appliedRs = rs;
  m_rsValid = true;

  bool depth = m_state.depthStencil != nullptr;
  if (depth && rs[D3DRS_ZENABLE])
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  glDepthFunc(Compare(rs[D3DRS_ZFUNC]));

  if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    // Rows grow downwards in both, so Direct3D's clockwise is OpenGL's counter-clockwise.
    glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_BACK : GL_FRONT);
  }
  glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == D3DFILL_POINT ? GL_POINT
                                   : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                             : GL_FILL);
  glShadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);

  if (rs[D3DRS_ALPHABLENDENABLE]) {
    glEnable(GL_BLEND);
    GLenum src = BlendFactor(rs[D3DRS_SRCBLEND]), dst = BlendFactor(rs[D3DRS_DESTBLEND]);
    if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA) dst = GL_ONE_MINUS_SRC_ALPHA;
    if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA) {
      src = GL_ONE_MINUS_SRC_ALPHA;
      dst = GL_SRC_ALPHA;
    }
    if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
      glBlendFuncSeparate(src, dst, BlendFactor(rs[D3DRS_SRCBLENDALPHA]), BlendFactor(rs[D3DRS_DESTBLENDALPHA]));
      glBlendEquationSeparate(BlendEquation(rs[D3DRS_BLENDOP]), BlendEquation(rs[D3DRS_BLENDOPALPHA]));
    } else {
      glBlendFunc(src, dst);
      glBlendEquation(BlendEquation(rs[D3DRS_BLENDOP]));
    }
    float c[4];
    ColorOf(rs[D3DRS_BLENDFACTOR], c);
    glBlendColor(c[0], c[1], c[2], c[3]);
  } else {
    glDisable(GL_BLEND);
  }
  const D3DRENDERSTATETYPE writes[] = {D3DRS_COLORWRITEENABLE, D3DRS_COLORWRITEENABLE1, D3DRS_COLORWRITEENABLE2,
                                       D3DRS_COLORWRITEENABLE3};
  for (GLuint i = 0; i < 4; ++i) {
    DWORD m = rs[writes[i]];
    glColorMaski(i, (m & 1) != 0, (m & 2) != 0, (m & 4) != 0, (m & 8) != 0);
  }

  if (depth && rs[D3DRS_STENCILENABLE]) {
    glEnable(GL_STENCIL_TEST);
    GLint ref = static_cast<GLint>(rs[D3DRS_STENCILREF] & 0xFF);
    GLuint mask = rs[D3DRS_STENCILMASK];
    glStencilFuncSeparate(GL_FRONT, Compare(rs[D3DRS_STENCILFUNC]), ref, mask);
    glStencilOpSeparate(GL_FRONT, StencilOp(rs[D3DRS_STENCILFAIL]), StencilOp(rs[D3DRS_STENCILZFAIL]),
                        StencilOp(rs[D3DRS_STENCILPASS]));
    if (rs[D3DRS_TWOSIDEDSTENCILMODE]) {
      glStencilFuncSeparate(GL_BACK, Compare(rs[D3DRS_CCW_STENCILFUNC]), ref, mask);
      glStencilOpSeparate(GL_BACK, StencilOp(rs[D3DRS_CCW_STENCILFAIL]), StencilOp(rs[D3DRS_CCW_STENCILZFAIL]),
                          StencilOp(rs[D3DRS_CCW_STENCILPASS]));
    } else {
      glStencilFuncSeparate(GL_BACK, Compare(rs[D3DRS_STENCILFUNC]), ref, mask);
      glStencilOpSeparate(GL_BACK, StencilOp(rs[D3DRS_STENCILFAIL]), StencilOp(rs[D3DRS_STENCILZFAIL]),
                          StencilOp(rs[D3DRS_STENCILPASS]));
    }
    glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  if (rs[D3DRS_SCISSORTESTENABLE])
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
  float bias = AsFloat(rs[D3DRS_DEPTHBIAS]), slope = AsFloat(rs[D3DRS_SLOPESCALEDEPTHBIAS]);
  if (bias != 0.0f || slope != 0.0f) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(slope, bias * 16777215.0f);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  glPointSize(std::max(1.0f, AsFloat(rs[D3DRS_POINTSIZE])));
}

void GlDevice::ApplySamplers(UINT unit) {
  const auto& s = m_state.samp[unit];
  if (m_samplersValid[unit] && s == m_appliedSamplers[unit]) return;
  m_appliedSamplers[unit] = s;
  m_samplersValid[unit] = true;
  GLuint n = m_samplers[unit];
  glSamplerParameteri(n, GL_TEXTURE_WRAP_S, static_cast<GLint>(Address(s[D3DSAMP_ADDRESSU])));
  glSamplerParameteri(n, GL_TEXTURE_WRAP_T, static_cast<GLint>(Address(s[D3DSAMP_ADDRESSV])));
  glSamplerParameteri(n, GL_TEXTURE_WRAP_R, static_cast<GLint>(Address(s[D3DSAMP_ADDRESSW])));
  bool magLinear = s[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR, minLinear = s[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
  GLint min;
  switch (s[D3DSAMP_MIPFILTER]) {
    case D3DTEXF_POINT: min = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST; break;
    case D3DTEXF_LINEAR: case D3DTEXF_ANISOTROPIC: min = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR; break;
    default: min = minLinear ? GL_LINEAR : GL_NEAREST; break;
  }
  glSamplerParameteri(n, GL_TEXTURE_MIN_FILTER, min);
  glSamplerParameteri(n, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
  glSamplerParameterf(n, GL_TEXTURE_LOD_BIAS, AsFloat(s[D3DSAMP_MIPMAPLODBIAS]));
  glSamplerParameterf(n, GL_TEXTURE_MIN_LOD, static_cast<float>(s[D3DSAMP_MAXMIPLEVEL]));
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") || epoxy_gl_version() >= 46) {
    float aniso = (s[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC || s[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC)
                      ? static_cast<float>(std::clamp<DWORD>(s[D3DSAMP_MAXANISOTROPY], 1, 16))
                      : 1.0f;
    glSamplerParameterf(n, GL_TEXTURE_MAX_ANISOTROPY_EXT, aniso);
  }
  float border[4];
  ColorOf(s[D3DSAMP_BORDERCOLOR], border);
  glSamplerParameterfv(n, GL_TEXTURE_BORDER_COLOR, border);
}

GLuint GlDevice::CompileShader(GLenum type, const std::string& source) {
  GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "d3d9: shader compile failed: %s\n%s\n", log, source.c_str());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

void GlDevice::BuildKey(FfKey* k) {
  std::memset(k, 0, sizeof *k);
  const auto& rs = m_state.rs;
  VertexDeclaration* decl = CurrentDecl();
  if (!m_state.vs) {
    k->vertexFixed = 1;
    k->pretransformed = decl->Find(D3DDECLUSAGE_POSITIONT, 0) != nullptr;
    k->hasNormal = decl->Find(D3DDECLUSAGE_NORMAL, 0) != nullptr;
    k->hasColor0 = decl->Find(D3DDECLUSAGE_COLOR, 0) != nullptr;
    k->hasColor1 = decl->Find(D3DDECLUSAGE_COLOR, 1) != nullptr;
    DWORD blend = rs[D3DRS_VERTEXBLEND];
    k->blendMatrices = blend >= D3DVBF_1WEIGHTS && blend <= D3DVBF_3WEIGHTS ? static_cast<uint8_t>(blend + 1) : 1;
    k->lighting = rs[D3DRS_LIGHTING] ? 1 : 0;
    k->normalize = rs[D3DRS_NORMALIZENORMALS] ? 1 : 0;
    k->localViewer = rs[D3DRS_LOCALVIEWER] ? 1 : 0;
    k->specular = rs[D3DRS_SPECULARENABLE] ? 1 : 0;
    k->colorVertex = rs[D3DRS_COLORVERTEX] ? 1 : 0;
    k->diffuseSource = static_cast<uint8_t>(rs[D3DRS_DIFFUSEMATERIALSOURCE] & 3);
    k->ambientSource = static_cast<uint8_t>(rs[D3DRS_AMBIENTMATERIALSOURCE] & 3);
    k->specularSource = static_cast<uint8_t>(rs[D3DRS_SPECULARMATERIALSOURCE] & 3);
    k->emissiveSource = static_cast<uint8_t>(rs[D3DRS_EMISSIVEMATERIALSOURCE] & 3);
    if (rs[D3DRS_FOGENABLE]) {
      k->fogTable = static_cast<uint8_t>(rs[D3DRS_FOGTABLEMODE] & 3);
      if (!k->fogTable) k->fogVertex = static_cast<uint8_t>(rs[D3DRS_FOGVERTEXMODE] & 3);
      k->rangeFog = rs[D3DRS_RANGEFOGENABLE] ? 1 : 0;
    }
    for (const auto& e : decl->Elements())
      if (e.Usage == D3DDECLUSAGE_TEXCOORD && e.UsageIndex < 8)
        k->texSize[e.UsageIndex] = static_cast<uint8_t>(ComponentCount(e.Type));
    if (k->lighting) {
      for (size_t i = 0; i < m_state.enabledLights.size() && i < 8; ++i)
        k->lights[i] = static_cast<uint8_t>(m_state.lights[m_state.enabledLights[i]].Type);
    }
  }
  if (!m_state.ps) {
    k->pixelFixed = 1;
    k->pixelSpecular = rs[D3DRS_SPECULARENABLE] ? 1 : 0;
    if (rs[D3DRS_FOGENABLE] && !m_state.vs) k->pixelFog = rs[D3DRS_FOGTABLEMODE] & 3 ? static_cast<uint8_t>(rs[D3DRS_FOGTABLEMODE] & 3) : 4;
  }
  for (UINT i = 0; i < kMaxStages; ++i) {
    const auto& t = m_state.tss[i];
    FfStage& st = k->stages[i];
    if (k->vertexFixed) {
      st.texIndex = static_cast<uint8_t>(t[D3DTSS_TEXCOORDINDEX] & 7);
      st.texGen = static_cast<uint8_t>((t[D3DTSS_TEXCOORDINDEX] >> 16) & 7);
      st.transformCount = static_cast<uint8_t>(t[D3DTSS_TEXTURETRANSFORMFLAGS] & 7);
    }
    if (k->pixelFixed) {
      st.colorOp = static_cast<uint8_t>(t[D3DTSS_COLOROP]);
      if (st.colorOp == D3DTOP_DISABLE) {
        st.colorOp = D3DTOP_DISABLE;
        break;
      }
      st.colorArg0 = static_cast<uint8_t>(t[D3DTSS_COLORARG0]);
      st.colorArg1 = static_cast<uint8_t>(t[D3DTSS_COLORARG1]);
      st.colorArg2 = static_cast<uint8_t>(t[D3DTSS_COLORARG2]);
      st.alphaOp = static_cast<uint8_t>(t[D3DTSS_ALPHAOP]);
      st.alphaArg0 = static_cast<uint8_t>(t[D3DTSS_ALPHAARG0]);
      st.alphaArg1 = static_cast<uint8_t>(t[D3DTSS_ALPHAARG1]);
      st.alphaArg2 = static_cast<uint8_t>(t[D3DTSS_ALPHAARG2]);
      st.resultArg = static_cast<uint8_t>(t[D3DTSS_RESULTARG]);
      st.projected = (t[D3DTSS_TEXTURETRANSFORMFLAGS] & D3DTTFF_PROJECTED) ? 1 : 0;
      if (st.projected) st.transformCount = static_cast<uint8_t>(t[D3DTSS_TEXTURETRANSFORMFLAGS] & 7);
      if (TextureCore* tex = CoreOf(m_state.textures[i])) st.sampler = tex->type == D3DRTYPE_CUBETEXTURE ? 2 : 1;
    }
  }
}

Program* GlDevice::GetProgram(const FfKey& key, bool& miss) {
  m_keyBytes.assign(reinterpret_cast<const char*>(&key), sizeof key);
  uint32_t ids[2] = {m_state.vs ? m_state.vs->Code().id : 0, m_state.ps ? m_state.ps->Code().id : 0};
  m_keyBytes.append(reinterpret_cast<const char*>(ids), sizeof ids);
  auto it = m_programs.find(m_keyBytes);
  if (it != m_programs.end()) {
    miss = false;
    return it->second.name ? &it->second : nullptr;
  }
  miss = true;
  Program p;
  std::fill(std::begin(p.attribs), std::end(p.attribs), -1);
  GLuint vs = 0, ps = 0;
  auto ffShader = [&](GLenum type, const std::string& source) {
    auto found = m_ffShaders.find(source);
    if (found != m_ffShaders.end()) return found->second;
    GLuint s = CompileShader(type, source);
    if (s) m_ffShaders.emplace(source, s);
    return s;
  };
  if (m_state.vs) {
    ShaderCode& c = m_state.vs->Code();
    if (!c.name) c.name = CompileShader(GL_VERTEX_SHADER, c.glsl);
    vs = c.name;
    p.vs = &c;
    p.vsName = c.name;
  } else {
    vs = ffShader(GL_VERTEX_SHADER, FfVertexSource(key));
    p.fixedVertex = true;
  }
  if (m_state.ps) {
    ShaderCode& c = m_state.ps->Code();
    if (!c.name) c.name = CompileShader(GL_FRAGMENT_SHADER, c.glsl);
    ps = c.name;
    p.ps = &c;
    p.psName = c.name;
  } else {
    ps = ffShader(GL_FRAGMENT_SHADER, FfPixelSource(key));
    p.fixedPixel = true;
  }
  if (!vs || !ps) {
    m_programs.emplace(m_keyBytes, p);
    return nullptr;
  }
  p.name = glCreateProgram();
  glAttachShader(p.name, vs);
  glAttachShader(p.name, ps);
  if (p.fixedVertex) {
    const char* names[] = {"kd_pos", "kd_weights", "kd_normal", "kd_color0", "kd_color1", "kd_tc0", "kd_tc1",
                           "kd_tc2", "kd_tc3", "kd_tc4", "kd_tc5", "kd_tc6", "kd_tc7"};
    for (GLuint i = 0; i < 13; ++i) glBindAttribLocation(p.name, i, names[i]);
    for (int usage = 0; usage < 16; ++usage)
      for (int index = 0; index < 16; ++index) p.attribs[usage * 16 + index] = FfLocation(usage, index);
  } else {
    GLuint location = 0;
    for (const auto& a : p.vs->attributes) {
      if (location >= 16 || a.usage < 0 || a.usage >= 16 || a.index < 0 || a.index >= 16) continue;
      glBindAttribLocation(p.name, location, a.name.c_str());
      p.attribs[a.usage * 16 + a.index] = static_cast<int>(location);
      ++location;
    }
  }
  glLinkProgram(p.name);
  GLint ok = 0;
  glGetProgramiv(p.name, GL_LINK_STATUS, &ok);
  if (!ok) {
    if (!m_reportedLinkError) {
      char log[2048];
      glGetProgramInfoLog(p.name, sizeof log, nullptr, log);
      std::fprintf(stderr, "d3d9: program link failed: %s\n", log);
      m_reportedLinkError = true;
    }
    glDeleteProgram(p.name);
    p.name = 0;
    m_programs.emplace(m_keyBytes, p);
    return nullptr;
  }
  GLint count = 0;
  glGetProgramiv(p.name, GL_ACTIVE_UNIFORMS, &count);
  glUseProgram(p.name);
  m_currentProgram = p.name;
  for (GLint i = 0; i < count; ++i) {
    char name[128];
    GLint size;
    GLenum type;
    glGetActiveUniform(p.name, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    std::string n(name);
    size_t bracket = n.find('[');
    if (bracket != std::string::npos) n = n.substr(0, bracket);
    GLint loc = glGetUniformLocation(p.name, n.c_str());
    p.uniforms[n] = loc;
  }
  for (int i = 0; i < 8; ++i) {
    GLint loc = p.U(("kd_s" + std::to_string(i)).c_str());
    if (loc >= 0) glUniform1i(loc, i);
  }
  if (p.ps)
    for (const auto& s : p.ps->samplers) {
      GLint loc = p.U(s.name.c_str());
      if (loc >= 0) glUniform1i(loc, s.index);
    }
  p.vsF = p.U("vs_uniforms_vec4");
  p.vsI = p.U("vs_uniforms_ivec4");
  p.vsB = p.U("vs_uniforms_bool");
  p.psF = p.U("ps_uniforms_vec4");
  p.psI = p.U("ps_uniforms_ivec4");
  p.psB = p.U("ps_uniforms_bool");
  auto result = m_programs.emplace(m_keyBytes, std::move(p));
  return &result.first->second;
}

void GlDevice::SetFfUniforms(const Program& p, const FfKey& key) {
  const auto& rs = m_state.rs;
  const auto& T = m_state.transforms;
  auto vec4 = [&](const char* name, float a, float b, float c, float d) {
    GLint loc = p.U(name);
    if (loc >= 0) glUniform4f(loc, a, b, c, d);
  };
  auto color = [&](const char* name, const D3DCOLORVALUE& c) { vec4(name, c.r, c.g, c.b, c.a); };
  if (p.fixedVertex) {
    const D3DMATRIX& view = T[D3DTS_VIEW];
    float wv[4 * 16], nm[4 * 16];
    int n = std::max<int>(1, key.blendMatrices);
    for (int i = 0; i < n; ++i) {
      D3DMATRIX m = Mul(T[D3DTS_WORLDMATRIX(i)], view);
      std::memcpy(wv + i * 16, &m, 64);
      D3DMATRIX nmat = NormalMatrix(m);
      std::memcpy(nm + i * 16, &nmat, 64);
    }
    GLint loc = p.U("kd_wv");
    if (loc >= 0) glUniformMatrix4fv(loc, n, GL_FALSE, wv);
    loc = p.U("kd_nm");
    if (loc >= 0) glUniformMatrix4fv(loc, n, GL_FALSE, nm);
    loc = p.U("kd_proj");
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, &T[D3DTS_PROJECTION]._11);
    loc = p.U("kd_texmat");
    if (loc >= 0) {
      float tm[8 * 16];
      for (int i = 0; i < 8; ++i) std::memcpy(tm + i * 16, &T[D3DTS_TEXTURE0 + i], 64);
      glUniformMatrix4fv(loc, 8, GL_FALSE, tm);
    }
    const D3DVIEWPORT9& v = m_state.viewport;
    vec4("kd_vp", static_cast<float>(v.X), static_cast<float>(v.Y), static_cast<float>(v.Width), static_cast<float>(v.Height));
    const D3DMATERIAL9& m = m_state.material;
    color("kd_mat_d", m.Diffuse);
    color("kd_mat_a", m.Ambient);
    color("kd_mat_s", m.Specular);
    color("kd_mat_e", m.Emissive);
    loc = p.U("kd_mat_p");
    if (loc >= 0) glUniform1f(loc, m.Power);
    float amb[4];
    ColorOf(rs[D3DRS_AMBIENT], amb);
    vec4("kd_ambient", amb[0], amb[1], amb[2], amb[3]);
    if (key.lighting) {
      float d[32], s[32], a[32], pos[32], dir[32], att[32], spot[32];
      for (size_t i = 0; i < 8; ++i) {
        D3DLIGHT9 l{};
        if (i < m_state.enabledLights.size()) l = m_state.lights[m_state.enabledLights[i]];
        std::memcpy(d + i * 4, &l.Diffuse, 16);
        std::memcpy(s + i * 4, &l.Specular, 16);
        std::memcpy(a + i * 4, &l.Ambient, 16);
        TransformPoint(l.Position, 1.0f, view, pos + i * 4);
        pos[i * 4 + 3] = l.Range > 0 ? l.Range : 1e30f;
        TransformPoint(l.Direction, 0.0f, view, dir + i * 4);
        dir[i * 4 + 3] = 0;
        att[i * 4] = l.Attenuation0;
        att[i * 4 + 1] = l.Attenuation1;
        att[i * 4 + 2] = l.Attenuation2;
        att[i * 4 + 3] = 0;
        spot[i * 4] = std::cos(l.Theta * 0.5f);
        spot[i * 4 + 1] = std::cos(l.Phi * 0.5f);
        spot[i * 4 + 2] = l.Falloff;
        spot[i * 4 + 3] = 0;
      }
      const char* names[] = {"kd_l_d", "kd_l_s", "kd_l_a", "kd_l_pos", "kd_l_dir", "kd_l_att", "kd_l_spot"};
      float* arrays[] = {d, s, a, pos, dir, att, spot};
      for (int i = 0; i < 7; ++i) {
        GLint l = p.U(names[i]);
        if (l >= 0) glUniform4fv(l, 8, arrays[i]);
      }
    }
  }
  vec4("kd_fog", AsFloat(rs[D3DRS_FOGSTART]), AsFloat(rs[D3DRS_FOGEND]), AsFloat(rs[D3DRS_FOGDENSITY]), 0);
  if (p.fixedPixel) {
    float c[4];
    ColorOf(rs[D3DRS_TEXTUREFACTOR], c);
    vec4("kd_tfactor", c[0], c[1], c[2], c[3]);
    ColorOf(rs[D3DRS_FOGCOLOR], c);
    vec4("kd_fogcolor", c[0], c[1], c[2], c[3]);
    float cst[32], bump[32], bumpl[32];
    for (int i = 0; i < 8; ++i) {
      const auto& t = m_state.tss[i];
      ColorOf(t[D3DTSS_CONSTANT], cst + i * 4);
      bump[i * 4] = AsFloat(t[D3DTSS_BUMPENVMAT00]);
      bump[i * 4 + 1] = AsFloat(t[D3DTSS_BUMPENVMAT01]);
      bump[i * 4 + 2] = AsFloat(t[D3DTSS_BUMPENVMAT10]);
      bump[i * 4 + 3] = AsFloat(t[D3DTSS_BUMPENVMAT11]);
      bumpl[i * 4] = AsFloat(t[D3DTSS_BUMPENVLSCALE]);
      bumpl[i * 4 + 1] = AsFloat(t[D3DTSS_BUMPENVLOFFSET]);
      bumpl[i * 4 + 2] = bumpl[i * 4 + 3] = 0;
    }
    GLint loc = p.U("kd_const");
    if (loc >= 0) glUniform4fv(loc, 8, cst);
    loc = p.U("kd_bump");
    if (loc >= 0) glUniform4fv(loc, 8, bump);
    loc = p.U("kd_bumpl");
    if (loc >= 0) glUniform4fv(loc, 8, bumpl);
  }
}

void GlDevice::SetShaderUniforms(const Program& p) {
  auto upload = [&](const ShaderCode* c, GLint fLoc, GLint iLoc, GLint bLoc, const std::vector<float>& F,
                    const std::vector<int>& I, const std::vector<BOOL>& B) {
    if (!c) return;
    if (fLoc >= 0 && c->floatArraySize > 0) {
      m_scratchF.assign(static_cast<size_t>(c->floatArraySize) * 4, 0.0f);
      for (const auto& u : c->floats)
        for (int r = 0; r < u.count; ++r) {
          size_t reg = static_cast<size_t>(u.registerIndex + r);
          if ((reg + 1) * 4 > F.size()) break;
          std::memcpy(&m_scratchF[static_cast<size_t>(u.arrayOffset + r) * 4], &F[reg * 4], 16);
        }
      glUniform4fv(fLoc, c->floatArraySize, m_scratchF.data());
    }
    if (iLoc >= 0 && c->intArraySize > 0) {
      m_scratchI.assign(static_cast<size_t>(c->intArraySize) * 4, 0);
      for (const auto& u : c->ints)
        for (int r = 0; r < u.count; ++r) {
          size_t reg = static_cast<size_t>(u.registerIndex + r);
          if ((reg + 1) * 4 > I.size()) break;
          std::memcpy(&m_scratchI[static_cast<size_t>(u.arrayOffset + r) * 4], &I[reg * 4], 16);
        }
      glUniform4iv(iLoc, c->intArraySize, m_scratchI.data());
    }
    if (bLoc >= 0 && c->boolArraySize > 0) {
      m_scratchI.assign(static_cast<size_t>(c->boolArraySize), 0);
      for (const auto& u : c->bools)
        for (int r = 0; r < u.count; ++r) {
          size_t reg = static_cast<size_t>(u.registerIndex + r);
          if (reg >= B.size()) break;
          m_scratchI[static_cast<size_t>(u.arrayOffset + r)] = B[reg] ? 1 : 0;
        }
      glUniform1iv(bLoc, c->boolArraySize, m_scratchI.data());
    }
  };
  upload(p.vs, p.vsF, p.vsI, p.vsB, m_state.vsF, m_state.vsI, m_state.vsB);
  upload(p.ps, p.psF, p.psI, p.psB, m_state.psF, m_state.psI, m_state.psB);
}

HRESULT GlDevice::BackendDraw(const Draw& draw) {
  DriverAllocations driver;  // llvmpipe keeps what it compiles for shaders and draws
  if (!OnOwnerThread()) return D3DERR_INVALIDCALL;
  BackendDeleteQueued();
  BindTargets();
  ApplyRenderStates();
  FfKey key;
  BuildKey(&key);
  bool miss = false;
  Program* p = GetProgram(key, miss);
  if (miss)
    ++m_stats.programCacheMisses;
  else
    ++m_stats.programCacheHits;
  if (!p) return D3D_OK;
  if (m_currentProgram != p->name) {
    glUseProgram(p->name);
    m_currentProgram = p->name;
  }
  const D3DVIEWPORT9& v = m_state.viewport;
  GLint loc = p->U("kd_posfix");
  if (loc >= 0) glUniform4f(loc, 1.0f / static_cast<float>(v.Width), 1.0f / static_cast<float>(v.Height), 0, 0);
  loc = p->U("kd_alphatest");
  if (loc >= 0) {
    DWORD f = m_state.rs[D3DRS_ALPHATESTENABLE] ? m_state.rs[D3DRS_ALPHAFUNC] : D3DCMP_ALWAYS;
    glUniform4f(loc, static_cast<float>(f == D3DCMP_NEVER ? 1 : f), static_cast<float>(m_state.rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f, 0, 0);
  }
  SetFfUniforms(*p, key);
  SetShaderUniforms(*p);

  // Textures: stage i samples unit i in the fixed-function pipeline, sampler s in shaders.
  for (UINT unit = 0; unit < kMaxSamplers; ++unit) {
    TextureCore* t = CoreOf(m_state.textures[unit]);
    if (!t) continue;
    EnsureTexture(t);
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(t->type == D3DRTYPE_CUBETEXTURE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, t->name);
    ApplySamplers(unit);
    glBindSampler(unit, m_samplers[unit]);
  }
  glActiveTexture(GL_TEXTURE0);

  // Vertex streams.
  VertexDeclaration* decl = CurrentDecl();
  bool used[16] = {};
  for (const auto& e : decl->Elements()) {
    if (e.Usage >= 16 || e.UsageIndex >= 16) continue;
    int location = p->attribs[e.Usage * 16 + e.UsageIndex];
    if (location < 0) continue;
    AttribFormat af = AttribOf(e.Type);
    if (!af.size) continue;
    uintptr_t base;
    GLsizei stride;
    if (draw.userVertices) {
      if (e.Stream != 0) continue;
      base = 0;
      stride = static_cast<GLsizei>(draw.userStride);
      glBindBuffer(GL_ARRAY_BUFFER, m_scratchVb);
    } else {
      const StreamBinding& sb = m_state.streams[e.Stream];
      if (!sb.buffer) continue;
      EnsureBuffer(&sb.buffer->Core(), GL_ARRAY_BUFFER);
      base = sb.offset;
      stride = static_cast<GLsizei>(sb.stride);
    }
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    glVertexAttribPointer(static_cast<GLuint>(location), af.size, af.type, af.normalized, stride,
                          reinterpret_cast<const void*>(base + e.Offset));
    used[location] = true;
  }
  for (GLuint i = 0; i < 16; ++i)
    if (!used[i]) {
      glDisableVertexAttribArray(i);
      glVertexAttrib4f(i, 0, 0, 0, 1);
    }

  static const GLenum kModes[] = {GL_POINTS, GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
  GLenum mode = kModes[draw.type <= 6 ? static_cast<int>(draw.type) : 0];
  if (draw.userVertices) {
    // The attribute pointers above were set with the scratch buffer bound; fill it now.
    glBindBuffer(GL_ARRAY_BUFFER, m_scratchVb);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(draw.userVertexCount) * draw.userStride, draw.userVertices,
                 GL_STREAM_DRAW);
    if (draw.userIndices) {
      UINT size = draw.userIndexFormat == D3DFMT_INDEX32 ? 4 : 2;
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_scratchIb);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(draw.indexCount) * size, draw.userIndices,
                   GL_STREAM_DRAW);
      glDrawElements(mode, static_cast<GLsizei>(draw.indexCount), size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
    } else {
      glDrawArrays(mode, 0, static_cast<GLsizei>(draw.vertexCount));
    }
    return D3D_OK;
  }
  if (draw.indexed) {
    IndexBuffer* ib = m_state.indices;
    EnsureBuffer(&ib->Core(), GL_ELEMENT_ARRAY_BUFFER);
    UINT size = ib->Format() == D3DFMT_INDEX32 ? 4 : 2;
    glDrawElementsBaseVertex(mode, static_cast<GLsizei>(draw.indexCount), size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(static_cast<uintptr_t>(draw.startIndex) * size), draw.baseVertex);
  } else {
    glDrawArrays(mode, static_cast<GLint>(draw.startVertex), static_cast<GLsizei>(draw.vertexCount));
  }
  return D3D_OK;
}

HRESULT GlDevice::BackendClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
  DriverAllocations driver;  // llvmpipe keeps what it compiles for shaders and draws
  if (!OnOwnerThread()) return D3DERR_INVALIDCALL;
  BackendDeleteQueued();
  BindTargets();
  m_rsValid = false;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  for (GLuint i = 0; i < 4; ++i) glColorMaski(i, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFFFFFFFF);
  float c[4];
  ColorOf(color, c);
  glClearColor(c[0], c[1], c[2], c[3]);
  glClearDepth(z);
  glClearStencil(static_cast<GLint>(stencil));
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) mask |= GL_COLOR_BUFFER_BIT;
  if (flags & D3DCLEAR_ZBUFFER) mask |= GL_DEPTH_BUFFER_BIT;
  if (flags & D3DCLEAR_STENCIL) mask |= GL_STENCIL_BUFFER_BIT;
  glEnable(GL_SCISSOR_TEST);
  // The viewport bounds the clear; rectangles (in target pixels) narrow it further.
  const D3DVIEWPORT9& v = m_state.viewport;
  LONG vx1 = static_cast<LONG>(v.X), vy1 = static_cast<LONG>(v.Y), vx2 = vx1 + static_cast<LONG>(v.Width),
       vy2 = vy1 + static_cast<LONG>(v.Height);
  auto clearRect = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
    x1 = std::max(x1, vx1);
    y1 = std::max(y1, vy1);
    x2 = std::min(x2, vx2);
    y2 = std::min(y2, vy2);
    if (x2 <= x1 || y2 <= y1) return;
    glScissor(x1, y1, x2 - x1, y2 - y1);
    glClear(mask);
  };
  if (count == 0)
    clearRect(vx1, vy1, vx2, vy2);
  else
    for (DWORD i = 0; i < count; ++i) clearRect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
  glDisable(GL_SCISSOR_TEST);
  return D3D_OK;
}

HRESULT GlDevice::BackendPresent() {
  DriverAllocations driver;  // llvmpipe keeps what it compiles for shaders and draws
  if (!OnOwnerThread()) return D3DERR_INVALIDCALL;
  BackendDeleteQueued();
  if (!m_params.Windowed && m_window_sdl && (SDL_GetWindowFlags(m_window_sdl) & SDL_WINDOW_MINIMIZED)) {
    MarkLost(false);
    m_lostByWindow = true;
    return D3DERR_DEVICELOST;
  }
  FboKey key;
  key.color[0] = AttachmentOf(BackBuffer());
  BindFbo(key, GL_READ_FRAMEBUFFER);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(m_window_sdl, &w, &h);
  if (w <= 0 || h <= 0) {
    w = static_cast<int>(BackBuffer()->Width());
    h = static_cast<int>(BackBuffer()->Height());
  }
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, static_cast<GLint>(BackBuffer()->Width()), static_cast<GLint>(BackBuffer()->Height()), 0, h, w, 0,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  SDL_GL_SwapWindow(m_window_sdl);
  m_fboValid = false;
  m_rsValid = false;
  return D3D_OK;
}

HRESULT GlDevice::ReadSurface(Surface* s, Image* out) {
  DriverAllocations driver;  // llvmpipe keeps what it compiles for shaders and draws
  if (!GpuBacked(s)) return DeviceBase::ReadSurface(s, out);
  if (!OnOwnerThread() || DescribeFormat(s->Format()).depth) return D3DERR_INVALIDCALL;
  GlFmt f = GlFormatOf(s->Format());
  if (!f.ok || f.compressed) return D3DERR_INVALIDCALL;
  FboKey key;
  key.color[0] = AttachmentOf(s);
  BindFbo(key, GL_READ_FRAMEBUFFER);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  out->Allocate(s->Format(), s->Width(), s->Height());
  glReadPixels(0, 0, static_cast<GLsizei>(s->Width()), static_cast<GLsizei>(s->Height()), f.format, f.type,
               out->bytes.data());
  if (s->Format() == D3DFMT_X8R8G8B8)
    for (size_t i = 3; i < out->bytes.size(); i += 4) out->bytes[i] = 0xFF;
  m_fboValid = false;
  return D3D_OK;
}

HRESULT GlDevice::BackendStretch(Surface* src, const RECT& sr, Surface* dst, const RECT& dr, D3DTEXTUREFILTERTYPE filter) {
  DriverAllocations driver;  // llvmpipe keeps what it compiles for shaders and draws
  if (!OnOwnerThread()) return D3DERR_INVALIDCALL;
  if (!GpuBacked(dst)) return DeviceBase::BackendStretch(src, sr, dst, dr, filter);
  BackendDeleteQueued();
  bool depth = DescribeFormat(src->Format()).depth;
  GLuint temp = 0;
  FboKey from;
  if (GpuBacked(src) || src->Texture()) {
    if (depth) from.depth = AttachmentOf(src);
    else from.color[0] = AttachmentOf(src);
  } else {
    // A surface in memory: put it in a texture for the copy.
    GlFmt f = GlFormatOf(src->Format());
    if (!f.ok || f.compressed) return D3DERR_INVALIDCALL;
    glGenTextures(1, &temp);
    glBindTexture(GL_TEXTURE_2D, temp);
    std::lock_guard<std::mutex> lock(src->Mutex());
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internal), static_cast<GLsizei>(src->Width()),
                 static_cast<GLsizei>(src->Height()), 0, f.format, f.type, src->Pixels().bytes.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, temp, 0);
  }
  if (!temp) BindFbo(from, GL_READ_FRAMEBUFFER);
  FboKey to;
  if (depth) to.depth = AttachmentOf(dst);
  else to.color[0] = AttachmentOf(dst);
  BindFbo(to, GL_DRAW_FRAMEBUFFER);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  GLbitfield mask = depth ? (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT) : GL_COLOR_BUFFER_BIT;
  glBlitFramebuffer(sr.left, sr.top, sr.right, sr.bottom, dr.left, dr.top, dr.right, dr.bottom, mask,
                    filter == D3DTEXF_LINEAR && !depth ? GL_LINEAR : GL_NEAREST);
  if (temp) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glDeleteTextures(1, &temp);
  }
  m_fboValid = false;
  m_rsValid = false;
  return D3D_OK;
}

}  // namespace

DeviceBase* CreateGlDevice(IDirect3D9* d3d, HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& params) {
  return new GlDevice(d3d, window, behavior, params);
}

bool GlHoldsFormat(D3DFORMAT format) {
  GlFmt f = GlFormatOf(format);
  if (!f.ok) return false;
  if (f.compressed) return g_s3tc.load();
  return !DescribeFormat(format).depth;
}

}  // namespace kd3d
