#pragma once
// The OpenGL device's own declarations, shared by its files: the device (GlDevice.cpp), its program
// cache and uniform upload (GlPrograms.cpp).
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "platform/os/PresentSpace.h"
#include "platform/os/Window.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/d3d9/D3D9Device.h"
#include "platform/d3d9/DriverAllocations.h"
#include "platform/d3d9/FixedFunction.h"

namespace kd3d::gl
{

// Every way into the OpenGL driver from the device opens one of these. While it lasts, leak
// checking ignores what the driver and SDL's video layer allocate once and keep for good (llvmpipe
// keeps what it compiles for shaders and draws); it tells whether the call came on the thread that
// owns the context.
class DriverEntry
{
public:
    explicit DriverEntry(std::thread::id owner) : m_onOwner(std::this_thread::get_id() == owner) {}
    DriverEntry(const DriverEntry&) = delete;
    DriverEntry& operator=(const DriverEntry&) = delete;
    bool OnOwnerThread() const { return m_onOwner; }

private:
    DriverAllocations m_driver;
    bool m_onOwner;
};

// A uniform of a program and what it holds: an upload that would not change it is skipped (a
// program keeps its uniforms while another program is in use).
struct Uniform
{
    GLint location = -1;
    std::vector<uint32_t> held; // the words last uploaded; empty before the first upload
    // Whether the words at data differ from what the uniform holds; takes them when they do.
    bool Changes(const void* data, size_t words)
    {
        if (held.size() == words && std::memcmp(held.data(), data, words * 4) == 0)
            return false;
        held.resize(words);
        std::memcpy(held.data(), data, words * 4);
        return true;
    }
};

// The uniforms the device sets on its programs, in the order of kUniformNames.
enum UniformSlot
{
    kPosFix,
    kAlphaTest,
    kWorldView,
    kNormalMatrix,
    kProjection,
    kTextureMatrices,
    kViewport,
    kMaterialDiffuse,
    kMaterialAmbient,
    kMaterialSpecular,
    kMaterialEmissive,
    kMaterialPower,
    kAmbient,
    kLightDiffuse,
    kLightSpecular,
    kLightAmbient,
    kLightPosition,
    kLightDirection,
    kLightAttenuation,
    kLightSpot,
    kFog,
    kTextureFactor,
    kFogColor,
    kStageConstants,
    kBumpMatrices,
    kBumpLuminance,
    kPixelShaderFog,
    kOpScale,
    kVsFloats,
    kVsInts,
    kVsBools,
    kPsFloats,
    kPsInts,
    kPsBools,
    kUniformSlots
};
extern const char* const kUniformNames[kUniformSlots];

struct Program
{
    GLuint name = 0;
    bool fixedVertex = false, fixedPixel = false;
    int attribs[16 * 16]; // (usage * 16 + index) -> location, -1 none
    std::unordered_map<std::string, GLint> uniforms;
    Uniform slots[kUniformSlots];
    // Borrowed from the shader objects; a program goes before its shaders (see BackendDeleteQueued).
    ShaderCode* vs = nullptr;
    ShaderCode* ps = nullptr;
    GLuint vsName = 0, psName = 0; // the shaders' GL objects (0 for generated ones)
    bool vertexFog = false;        // the vertex side writes a fog value (fixed function, or a shader's oFog)
    uint64_t constantsTaken = 0;   // the device's constants generation at this program's last upload
    GLint U(const char* n) const
    {
        auto it = uniforms.find(n);
        return it == uniforms.end() ? -1 : it->second;
    }
};

// The fixed-function light uniforms (diffuse, specular, ambient, position, direction,
// attenuation, spot; 8 lights each) and what they were made from: the enabled lights in order
// (zero past the last) and the view they are seen in.
struct FfLights
{
    D3DMATRIX view{};
    std::array<D3DLIGHT9, 8> lights{};
    float arrays[7][32] = {};
};

// A vertex attribute array as the vertex array object holds it.
struct AttribArray
{
    bool enabled = false;
    GLuint buffer = 0;
    GLint size = 0;
    GLenum type = 0;
    GLboolean normalized = GL_FALSE;
    GLsizei stride = 0;
    uintptr_t offset = 0;
    bool operator==(const AttribArray&) const = default;
};

struct Attachment
{
    GLuint texture = 0;
    GLenum target = GL_TEXTURE_2D;
    GLint level = 0;
    bool operator==(const Attachment& o) const
    {
        return texture == o.texture && target == o.target && level == o.level;
    }
};

struct FboKey
{
    Attachment color[kMaxRenderTargets];
    Attachment depth;
    bool operator==(const FboKey& o) const
    {
        for (UINT i = 0; i < kMaxRenderTargets; ++i)
            if (!(color[i] == o.color[i]))
                return false;
        return depth == o.depth;
    }
};

class GlDevice final : public DeviceBase
{
public:
    GlDevice(IDirect3D9* d3d, HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& params)
        : DeviceBase(d3d, window, behavior, params, false)
    {}

    ~GlDevice() override
    {
        DriverEntry entry = Enter();
        FollowDestroyedWindow();
        if (m_window_sdl && m_window_sdl != m_ownWindow)
            OsForgetPresentSpace(m_window_sdl);
        // Another device's context that is current now is current again afterwards: releasing
        // this one must not leave that device drawing without a context.
        SDL_Window* otherWindow = SDL_GL_GetCurrentWindow();
        SDL_GLContext otherContext = SDL_GL_GetCurrentContext();
        if (otherContext == m_context)
            otherContext = nullptr;
        if (m_context)
        {
            SDL_GL_MakeCurrent(m_window_sdl, m_context);
            for (auto& kv : m_programs)
                glDeleteProgram(kv.second.name);
            for (auto& kv : m_ffShaders)
                glDeleteShader(kv.second);
            for (auto& f : m_fbos)
                glDeleteFramebuffers(1, &f.second);
            if (m_readFbo)
                glDeleteFramebuffers(1, &m_readFbo);
            if (m_drawFbo)
                glDeleteFramebuffers(1, &m_drawFbo);
            if (m_lastFrameFbo)
                glDeleteFramebuffers(1, &m_lastFrameFbo);
            if (m_lastFrameRb)
                glDeleteRenderbuffers(1, &m_lastFrameRb);
            glDeleteSamplers(kMaxSamplers, m_samplers);
            glDeleteBuffers(1, &m_scratchVb);
            glDeleteBuffers(1, &m_scratchIb);
            glDeleteVertexArrays(1, &m_vao);
        }
        // The device's own surfaces go first, while the context is current.
        DropSurfacesNow();
        if (m_context)
            SDL_GL_DeleteContext(m_context);
        if (m_ownWindow && m_ownWindow == otherWindow)
            otherContext = nullptr;
        if (m_ownWindow)
            SDL_DestroyWindow(m_ownWindow);
        if (otherContext && otherWindow)
            SDL_GL_MakeCurrent(otherWindow, otherContext);
    }

    HRESULT TestCooperativeLevel() override
    {
        // A full-screen window that was minimised may be reset once it is back.
        if (m_lost == 1 && m_lostByWindow && m_window_sdl && !(SDL_GetWindowFlags(m_window_sdl) & SDL_WINDOW_MINIMIZED))
            m_lost = 2;
        return DeviceBase::TestCooperativeLevel();
    }

    HRESULT ReadSurface(Surface* surface, Image* out) override;
    bool BackendHoldsPixels(Surface* surface) const override { return GpuBacked(surface); }

protected:
    HRESULT BackendInit() override;
    HRESULT BackendReset() override;
    void ApplyWindowMode();
    void CaptureLastFrame();
    HRESULT BackendClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                         DWORD stencil) override;
    HRESULT BackendDraw(const Draw& draw) override;
    HRESULT BackendPresent() override;
    HRESULT BackendStretch(Surface* src, const RECT& sr, Surface* dst, const RECT& dr,
                           D3DTEXTUREFILTERTYPE filter) override;
    void BackendDeleteQueued() override;

private:
    DriverEntry Enter() const { return DriverEntry(m_owner); }
    // When the device's window was destroyed before the device (the application closes its
    // window first), the context moves to a hidden window of the device's own, so that it can
    // still be made current and its objects released.
    void FollowDestroyedWindow()
    {
        if (!m_context || m_ownWindow || !m_window || OsGetSdlWindow(m_window))
            return;
        m_ownWindow = SDL_CreateWindow("Direct3D", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_window_sdl = m_ownWindow;
        if (m_window_sdl)
            SDL_GL_MakeCurrent(m_window_sdl, m_context);
    }
    void DropSurfacesNow()
    {
        BackendDeleteQueued();
        DropSwapSurfaces();
        BackendDeleteQueued();
    }
    bool GpuBacked(Surface* s) const
    {
        if (s->GetKind() == Surface::kBackBuffer || s->GetKind() == Surface::kRenderTarget ||
            s->GetKind() == Surface::kDepthStencil)
            return true;
        return s->Texture() && (s->Texture()->renderTarget() || s->Texture()->depthStencil());
    }
    Attachment AttachmentOf(Surface* s);
    void EnsureSurface(Surface* s);
    // Makes or fills the texture where it must be; that binds it on the given unit.
    void EnsureTexture(TextureCore* t, UINT unit);
    void UploadTexture(TextureCore* t);
    // Makes or fills the buffer where it must be (binding it to the target to do so); its name.
    GLuint EnsureBuffer(BufferCore* b, GLenum target);
    void SetActiveUnit(UINT unit)
    {
        if (m_activeUnit == unit)
            return;
        glActiveTexture(GL_TEXTURE0 + unit);
        m_activeUnit = unit;
    }
    // Every texture binding goes through here, so that m_units says what each unit holds.
    void BindTexture(GLenum target, GLuint name)
    {
        glBindTexture(target, name);
        m_units[m_activeUnit].target = target;
        m_units[m_activeUnit].texture = name;
    }
    void BindBuffer(GLenum target, GLuint name)
    {
        GLuint& held = target == GL_ELEMENT_ARRAY_BUFFER ? m_indexBuffer : m_arrayBuffer;
        if (held == name)
            return;
        glBindBuffer(target, name);
        held = name;
    }
    // A deleted texture or buffer leaves the bindings that held it; its name may come back.
    void ForgetTexture(GLuint name)
    {
        for (UnitBinding& u : m_units)
            if (u.texture == name)
                u = UnitBinding{};
    }
    void ForgetBuffer(GLuint name)
    {
        if (m_arrayBuffer == name)
            m_arrayBuffer = 0;
        if (m_indexBuffer == name)
            m_indexBuffer = 0;
    }
    void BindTargets();
    void BindFbo(const FboKey& key, GLenum target);
    void ApplyRenderStates();
    void ApplyClipPlane();
    // GL state that a clear or copy set otherwise: the groups of these render states are set
    // again at the next draw.
    void MarkStale(std::initializer_list<D3DRENDERSTATETYPE> states);
    void ApplySamplers(UINT unit);
    Program* GetProgram(const FfKey& key, bool& miss);
    // Keeps the program as the one the next draw with the same key and shaders takes.
    Program* RememberProgram(const FfKey& key, const uint32_t ids[2], Program* program);
    GLuint CompileShader(GLenum type, const std::string& source);
    void BuildKey(FfKey* key);
    void SetFfUniforms(Program& p, const FfKey& key);
    // The light uniforms of the current lights and view; made again only when those change.
    const FfLights& LightUniforms();
    bool LightsUnchanged() const;
    void SetShaderUniforms(Program& p);
    void SetVertexArrays(const Program& p, const Draw& draw);

    SDL_Window* m_window_sdl = nullptr;
    SDL_Window* m_ownWindow = nullptr;
    SDL_GLContext m_context = nullptr;
    std::thread::id m_owner;
    GLuint m_vao = 0, m_scratchVb = 0, m_scratchIb = 0, m_readFbo = 0, m_drawFbo = 0;
    GLuint m_lastFrameFbo = 0, m_lastFrameRb = 0; // the crash reporter's small copy of the picture
    // What the window was last told of its picture's space (OsSetPresentSpace).
    struct PresentedSpace
    {
        int width = 0;
        int height = 0;
        bool fullScreen = false;
        bool operator==(const PresentedSpace&) const = default;
    };
    PresentedSpace m_presentedSpace;
    GLuint m_samplers[kMaxSamplers] = {};
    // What the context has bound (texture units, the array buffer, the vertex array's element
    // buffer): a draw binds only what differs.
    struct UnitBinding
    {
        GLenum target = 0;
        GLuint texture = 0;
        bool sampler = false; // the unit's sampler object is bound
    };
    std::array<UnitBinding, kMaxSamplers> m_units{};
    UINT m_activeUnit = 0;
    GLuint m_arrayBuffer = 0, m_indexBuffer = 0;
    std::array<std::array<DWORD, kD3DSamplerStateCount>, kMaxSamplers> m_appliedSamplers{};
    bool m_samplersValid[kMaxSamplers] = {};
    std::vector<std::pair<FboKey, GLuint>> m_fbos;
    FboKey m_boundKey{};
    GLuint m_boundFbo = 0;
    bool m_fboValid = false;
    std::array<Surface*, kMaxRenderTargets + 1> m_boundSurfaces{}; // the targets and depth of m_boundKey
    std::unordered_map<std::string, Program> m_programs;
    std::unordered_map<std::string, GLuint> m_ffShaders;
    std::array<DWORD, kD3DRenderStateCount> m_appliedRs{};
    bool m_rsValid = false;
    bool m_appliedDepthBound = false;
    std::array<bool, kD3DRenderStateCount> m_staleRs{};
    bool m_anyStale = false;
    bool m_clipPlaneApplied = false; // GL_CLIP_PLANE0 is enabled
    std::array<float, 4> m_appliedClipPlane{};
    bool m_clipPlaneValid = false;
    RECT m_appliedScissor{};
    bool m_scissorValid = false;
    bool m_blendApplied = false; // the blend function matches the states of m_appliedRs
    D3DVIEWPORT9 m_appliedViewport{};
    bool m_viewportValid = false;
    GLuint m_currentProgram = 0;
    std::array<AttribArray, 16> m_attribs{}; // what the vertex array object holds
    bool m_attribsValid = false;
    FfLights m_ffLights;
    bool m_ffLightsValid = false;
    std::string m_keyBytes;
    // The program of the last draw, its key and shader ids; null when none is kept.
    Program* m_lastProgram = nullptr;
    FfKey m_lastKey{};
    uint32_t m_lastShaderIds[2] = {};
    std::vector<float> m_scratchF;
    std::vector<int> m_scratchI;
    bool m_reportedLinkError = false;
    bool m_lostByWindow = false;
};

} // namespace kd3d::gl
