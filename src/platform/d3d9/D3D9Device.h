#pragma once
// The device's own side: resources that keep their contents in memory (any thread may create and
// lock them) and the device state shared by the OpenGL device and the recording null device.
#include <array>
#include <atomic>
#include <cstdarg>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/d3d9/Counted.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3D9Formats.h"

// A call written into the device's record. The text and its arguments (the objects' tags) are
// made only while the device records: a device that does not record pays one test a call.
#define KD3D_RECORD(...)                                                                                               \
    do                                                                                                                 \
    {                                                                                                                  \
        if (Recording())                                                                                               \
            Record(__VA_ARGS__);                                                                                       \
    } while (false)

namespace kd3d
{

class DeviceBase;

// A handle of the backend (a GL object name); 0 when not made yet.
typedef uint32_t BackendName;

// A stamp no image has had before (see Image::Stamp).
uint64_t NewImageStamp();

// One image of a texture level or surface, held in memory.
struct Image
{
    UINT width = 0, height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    UINT pitch = 0;
    UINT depth = 1;        // slices of a volume level
    size_t slicePitch = 0; // bytes of one slice
    void Allocate(D3DFORMAT f, UINT w, UINT h, UINT d = 1);
    // The pixels to read.
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    // The pixels to write: every writer comes here, which gives the image a new stamp.
    std::vector<uint8_t>& WriteBytes()
    {
        MarkWritten();
        return m_bytes;
    }
    // A new stamp for bytes written through a pointer handed out before (a lock's, at its unlock).
    void MarkWritten() { m_stamp = NewImageStamp(); }
    // Names the pixels: two images of one stamp hold the same bytes (a copy of an image keeps
    // its stamp until either is written).
    uint64_t Stamp() const { return m_stamp; }
    // The last copy into this image: from the pixels of stamp `source`, rectangle `from` to
    // rectangle `to`, which left this image at stamp `result`.
    struct Copy
    {
        uint64_t source = 0, result = 0;
        RECT from{}, to{};
    };
    Copy lastCopy;

private:
    std::vector<uint8_t> m_bytes;
    uint64_t m_stamp = 0;
};

// Resource bookkeeping common to all device objects: the device reference and the pool count.
class ResourceLink
{
public:
    ResourceLink(DeviceBase* device, D3DPOOL pool);
    ~ResourceLink();
    DeviceBase* Device() const { return m_device; }
    D3DPOOL Pool() const { return m_pool; }

private:
    DeviceBase* m_device;
    D3DPOOL m_pool;
};

class TextureCore;

class Surface final : public Counted<IDirect3DSurface9>
{
public:
    enum Kind
    {
        kTextureLevel,
        kRenderTarget,
        kDepthStencil,
        kPlain,
        kBackBuffer
    };
    // A surface that owns its image.
    Surface(DeviceBase* device, Kind kind, D3DFORMAT format, UINT width, UINT height, D3DPOOL pool, DWORD usage,
            bool lockable);
    // A level of a texture (holds a reference to the texture).
    Surface(DeviceBase* device, IDirect3DBaseTexture9* owner, TextureCore* core, UINT face, UINT level);
    ~Surface() override;

    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    D3DPOOL GetPool() override { return m_link.Pool(); }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;
    HRESULT GetDC(HDC* dc) override;
    HRESULT ReleaseDC(HDC dc) override;

    Kind GetKind() const { return m_kind; }
    D3DFORMAT Format() const { return m_format; }
    UINT Width() const { return m_width; }
    UINT Height() const { return m_height; }
    TextureCore* Texture() const { return m_core; }
    UINT Face() const { return m_face; }
    UINT Level() const { return m_level; }
    bool Lockable() const { return m_lockable; }
    // The image in memory: the texture's level, or the surface's own.
    Image& Pixels();
    std::mutex& Mutex();
    // Marks the memory copy as newer than the backend's; called with Mutex() held.
    void MarkDirty();

    BackendName name = 0;           // GL texture of a render target, back buffer or depth/stencil surface
    std::atomic<bool> dirty{false}; // memory copy newer than the GL texture

private:
    ResourceLink m_link;
    Kind m_kind;
    D3DFORMAT m_format;
    UINT m_width, m_height;
    DWORD m_usage = 0;
    bool m_lockable = false;
    IDirect3DBaseTexture9* m_owner = nullptr;
    TextureCore* m_core = nullptr;
    UINT m_face = 0, m_level = 0;
    Image m_image;
    std::mutex m_mutex;
    bool m_locked = false;
    DWORD m_lockFlags = 0;
    DeviceBase* m_deviceForDelete = nullptr;
    HDC m_dc = nullptr;
};

// What a 2D, cube or volume texture holds: every level of every face in memory, plus the
// backend texture.
class TextureCore
{
public:
    TextureCore(DeviceBase* device, D3DRESOURCETYPE type, UINT width, UINT height, UINT levels, DWORD usage,
                D3DFORMAT format, D3DPOOL pool, UINT depth = 1);
    ~TextureCore();
    D3DRESOURCETYPE type;
    UINT width, height, levels, faces;
    UINT depth; // slices of level 0 (1 but for volume textures)
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
    std::vector<Image> images; // face * levels + level
    std::vector<uint8_t> locked;
    std::mutex mutex;
    std::atomic<uint32_t> generation{1}; // grows with every change of the memory copy
    uint32_t uploaded = 0;               // generation the backend holds (render thread only)
    // What changed since the backend's copy: only the rectangles of level 0 written through
    // rectangle locks, or everything (pendingWhole). Guarded by mutex.
    std::vector<RECT> pendingRects;
    bool pendingWhole = true;
    std::vector<RECT> lockRects; // the rectangle of each held lock (empty rectangle: whole)
    std::vector<DWORD> lockFlags;
    // Marks the whole memory copy changed (mutex held by the caller).
    void ChangedWhole()
    {
        pendingWhole = true;
        pendingRects.clear();
        ++generation;
    }
    BackendName name = 0;
    bool renderTarget() const { return (usage & D3DUSAGE_RENDERTARGET) != 0; }
    bool depthStencil() const { return (usage & D3DUSAGE_DEPTHSTENCIL) != 0; }
    Image& At(UINT face, UINT level) { return images[face * levels + level]; }
    HRESULT Lock(UINT face, UINT level, D3DLOCKED_RECT* out, const RECT* rect, DWORD flags);
    HRESULT Unlock(UINT face, UINT level);
    HRESULT LockBox(UINT level, D3DLOCKED_BOX* out, const D3DBOX* box, DWORD flags);
    DeviceBase* device;
    // Sampler state last given to the backend texture.
    std::array<DWORD, kD3DSamplerStateCount> appliedSampler{};
    bool samplerValid = false;
};

class TextureObject
{
public:
    virtual ~TextureObject() = default;
    virtual TextureCore& Core() = 0;
};

class Texture final : public Counted<IDirect3DTexture9>, public TextureObject
{
public:
    Texture(DeviceBase* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    D3DPOOL GetPool() override { return m_core.pool; }
    DWORD GetLevelCount() override { return m_core.levels; }
    DWORD SetLOD(DWORD lod) override;
    DWORD GetLOD() override { return m_lod; }
    void GenerateMipSubLevels() override {}
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;
    TextureCore& Core() override { return m_core; }

private:
    ResourceLink m_link;
    TextureCore m_core;
    DWORD m_lod = 0;
};

class CubeTexture final : public Counted<IDirect3DCubeTexture9>, public TextureObject
{
public:
    CubeTexture(DeviceBase* device, UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
    D3DPOOL GetPool() override { return m_core.pool; }
    DWORD GetLevelCount() override { return m_core.levels; }
    DWORD SetLOD(DWORD lod) override;
    DWORD GetLOD() override { return m_lod; }
    void GenerateMipSubLevels() override {}
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) override;
    TextureCore& Core() override { return m_core; }

private:
    ResourceLink m_link;
    TextureCore m_core;
    DWORD m_lod = 0;
};

class VolumeTexture final : public Counted<IDirect3DVolumeTexture9>, public TextureObject
{
public:
    VolumeTexture(DeviceBase* device, UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                  D3DPOOL pool);
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VOLUMETEXTURE; }
    D3DPOOL GetPool() override { return m_core.pool; }
    DWORD GetLevelCount() override { return m_core.levels; }
    DWORD SetLOD(DWORD lod) override;
    DWORD GetLOD() override { return m_lod; }
    void GenerateMipSubLevels() override {}
    HRESULT GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) override;
    HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) override;
    HRESULT UnlockBox(UINT level) override;
    TextureCore& Core() override { return m_core; }

private:
    ResourceLink m_link;
    TextureCore m_core;
    DWORD m_lod = 0;
};

TextureCore* CoreOf(IDirect3DBaseTexture9* texture);

// Vertex and index buffer contents.
class BufferCore
{
public:
    BufferCore(DeviceBase* device, UINT size, DWORD usage, D3DPOOL pool);
    ~BufferCore();
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT Unlock();
    DeviceBase* device;
    UINT size;
    DWORD usage;
    D3DPOOL pool;
    std::vector<uint8_t> data;
    std::mutex mutex;
    // Changes not yet given to the backend (render thread takes them).
    UINT dirtyBegin = 0, dirtyEnd = 0;
    bool discard = false;     // the last change began with D3DLOCK_DISCARD
    bool noOverwrite = false; // every change since the last upload was D3DLOCK_NOOVERWRITE
    int lockCount = 0;
    BackendName name = 0;
    UINT backendSize = 0;
};

class VertexBuffer final : public Counted<IDirect3DVertexBuffer9>
{
public:
    VertexBuffer(DeviceBase* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    D3DPOOL GetPool() override { return m_core.pool; }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override
    {
        return m_core.Lock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return m_core.Unlock(); }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
    BufferCore& Core() { return m_core; }

private:
    ResourceLink m_link;
    BufferCore m_core;
    DWORD m_fvf;
};

class IndexBuffer final : public Counted<IDirect3DIndexBuffer9>
{
public:
    IndexBuffer(DeviceBase* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    D3DPOOL GetPool() override { return m_core.pool; }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override
    {
        return m_core.Lock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return m_core.Unlock(); }
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
    BufferCore& Core() { return m_core; }
    D3DFORMAT Format() const { return m_format; }

private:
    ResourceLink m_link;
    BufferCore m_core;
    D3DFORMAT m_format;
};

// A vertex declaration with what the fixed-function pipeline reads from it.
class VertexDeclaration final : public Counted<IDirect3DVertexDeclaration9>
{
public:
    VertexDeclaration(DeviceBase* device, std::vector<D3DVERTEXELEMENT9> elements, DWORD fvf);
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;
    const std::vector<D3DVERTEXELEMENT9>& Elements() const { return m_elements; }
    const D3DVERTEXELEMENT9* Find(BYTE usage, BYTE index) const;
    DWORD Fvf() const { return m_fvf; }
    uint32_t id; // unique per declaration, for program keys

private:
    ResourceLink m_link;
    DeviceBase* m_device = nullptr;
    std::vector<D3DVERTEXELEMENT9> m_elements;
    DWORD m_fvf;
};

// The declaration an FVF code stands for; false for a code this device cannot read.
bool DeclarationFromFvf(DWORD fvf, std::vector<D3DVERTEXELEMENT9>* out);
UINT FvfStride(DWORD fvf);
UINT DeclTypeSize(BYTE type);

// A shader translated to GLSL.
struct ShaderUniform
{
    int registerIndex;
    int count;
    int arrayOffset; // position in the translated register array
};
struct ShaderAttribute
{
    int usage, index;
    std::string name;
};
struct ShaderSampler
{
    int index;
    int type; // 0 2D, 1 cube, 2 volume
    std::string name;
};
struct ShaderCode
{
    bool vertex = true;
    DWORD version = 0;
    std::vector<DWORD> bytecode;
    std::string glsl;
    std::vector<ShaderUniform> floats, ints, bools;
    int floatArraySize = 0, intArraySize = 0, boolArraySize = 0;
    std::vector<ShaderAttribute> attributes;
    std::vector<ShaderSampler> samplers;
    BackendName name = 0; // GL shader object
    uint32_t id = 0;
    std::string error;
};
// Tokens of shader code up to and including its end token, read no further than `available`
// tokens; 0 when the code does not end within them. TranslateShader reads code this way.
size_t ShaderTokenCount(const DWORD* code, size_t available);
// Why the translator would read outside shader code of `tokens` tokens (as ShaderTokenCount
// counts them) in a constant table the code holds; empty when it would not. TranslateShader
// refuses such code.
std::string ShaderConstantTableFault(const DWORD* code, size_t tokens);
bool TranslateShader(const DWORD* function, bool vertex, ShaderCode* out);

class VertexShader final : public Counted<IDirect3DVertexShader9>
{
public:
    VertexShader(DeviceBase* device, ShaderCode code);
    ~VertexShader() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    HRESULT GetFunction(void* data, UINT* size) override;
    ShaderCode& Code() { return m_code; }

private:
    ResourceLink m_link;
    DeviceBase* m_device = nullptr;
    ShaderCode m_code;
};

class PixelShader final : public Counted<IDirect3DPixelShader9>
{
public:
    PixelShader(DeviceBase* device, ShaderCode code);
    ~PixelShader() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    HRESULT GetFunction(void* data, UINT* size) override;
    ShaderCode& Code() { return m_code; }

private:
    ResourceLink m_link;
    DeviceBase* m_device = nullptr;
    ShaderCode m_code;
};

constexpr UINT kMaxStages = 8;
// The largest edge of a volume texture (a 256-cube of four-byte texels is 64 megabytes).
constexpr UINT kMaxVolumeExtent = 256;
constexpr UINT kMaxSamplers = 16;
constexpr UINT kMaxStreams = 16;
constexpr UINT kMaxRenderTargets = 4;
constexpr UINT kMaxActiveLights = 8;
constexpr UINT kVertexFloatConstants = 256;
constexpr UINT kPixelFloatConstants = 224;

struct StreamBinding
{
    VertexBuffer* buffer = nullptr;
    UINT offset = 0, stride = 0;
};

struct DeviceState
{
    std::array<DWORD, kD3DRenderStateCount> rs{};
    std::array<std::array<DWORD, kD3DTextureStageStateCount>, kMaxStages> tss{};
    std::array<std::array<DWORD, kD3DSamplerStateCount>, kMaxSamplers> samp{};
    std::array<D3DMATRIX, 512> transforms{};
    std::map<DWORD, D3DLIGHT9> lights;
    std::vector<DWORD> enabledLights; // in enabling order, at most 8
    D3DMATERIAL9 material{};
    D3DVIEWPORT9 viewport{};
    RECT scissor{};
    std::array<std::array<float, 4>, 6> clipPlanes{};
    std::array<IDirect3DBaseTexture9*, kMaxSamplers> textures{};
    std::array<StreamBinding, kMaxStreams> streams{};
    IndexBuffer* indices = nullptr;
    VertexDeclaration* decl = nullptr;
    DWORD fvf = 0;
    VertexShader* vs = nullptr;
    PixelShader* ps = nullptr;
    std::vector<float> vsF = std::vector<float>(kVertexFloatConstants * 4);
    std::vector<int> vsI = std::vector<int>(16 * 4);
    std::vector<BOOL> vsB = std::vector<BOOL>(16);
    std::vector<float> psF = std::vector<float>(kPixelFloatConstants * 4);
    std::vector<int> psI = std::vector<int>(16 * 4);
    std::vector<BOOL> psB = std::vector<BOOL>(16);
    // Counts every change of the shader constants above: a program that took them at this count
    // holds them still.
    uint64_t constantsGeneration = 1;
    std::array<Surface*, kMaxRenderTargets> renderTargets{};
    Surface* depthStencil = nullptr;
    bool softwareVP = false;
    float nPatchSegments = 0.0f;
};

// Counters the benchmark and the tests read.
struct DeviceStats
{
    uint64_t draws = 0;
    uint64_t programCacheHits = 0;
    uint64_t programCacheMisses = 0;
    uint64_t textureUploads = 0;
    uint64_t bufferUploads = 0;
    uint64_t textureBytesWritten = 0;  // bytes of texture levels unlocked for writing
    uint64_t textureBytesUploaded = 0; // bytes sent to the backend's textures
};

class DeviceBase : public Counted<IDirect3DDevice9>
{
public:
    DeviceBase(IDirect3D9* d3d, HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& params, bool recording);
    ~DeviceBase() override;

    // Sets up the back buffer and the default state; the backend's own set-up first.
    HRESULT Initialise();

    HRESULT TestCooperativeLevel() override;
    UINT GetAvailableTextureMem() override { return 512u << 20; }
    HRESULT EvictManagedResources() override;
    HRESULT GetDirect3D(IDirect3D9** d3d) override;
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
    HRESULT Present(const RECT* source, const RECT* dest, HWND destWindow, const void* dirtyRegion) override;
    HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, void* sharedHandle) override;
    HRESULT CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** texture, void* sharedHandle) override;
    HRESULT CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DVolumeTexture9** texture, void* sharedHandle) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               void* sharedHandle) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                              void* sharedHandle) override;
    HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms, DWORD quality,
                               BOOL lockable, IDirect3DSurface9** surface, void* sharedHandle) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms, DWORD quality,
                                      BOOL discard, IDirect3DSurface9** surface, void* sharedHandle) override;
    HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* dest) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest) override;
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                        const RECT* destRect, D3DTEXTUREFILTERTYPE filter) override;
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, void* sharedHandle) override;
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT GetMaterial(D3DMATERIAL9* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT9* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
    HRESULT SetClipPlane(DWORD index, const float* plane) override;
    HRESULT GetClipPlane(DWORD index, float* plane) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT SetScissorRect(const RECT* rect) override;
    HRESULT SetSoftwareVertexProcessing(BOOL software) override;
    BOOL GetSoftwareVertexProcessing() override { return m_state.softwareVP; }
    // GL draws no N-patches: the mode is kept and answered.
    HRESULT SetNPatchMode(float segments) override
    {
        KD3D_RECORD("SetNPatchMode(%g)", static_cast<double>(segments));
        m_state.nPatchSegments = segments;
        return D3D_OK;
    }
    float GetNPatchMode() override { return m_state.nPatchSegments; }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT numVertices,
                                 UINT startIndex, UINT primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT primitiveCount,
                                   const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                   UINT stride) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** decl) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* decl) override;
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** decl) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT GetFVF(DWORD* fvf) override;
    HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
    HRESULT GetVertexShader(IDirect3DVertexShader9** shader) override;
    HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) override;
    HRESULT GetVertexShaderConstantF(UINT start, float* data, UINT count) override;
    HRESULT SetVertexShaderConstantI(UINT start, const int* data, UINT count) override;
    HRESULT GetVertexShaderConstantI(UINT start, int* data, UINT count) override;
    HRESULT SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) override;
    HRESULT GetVertexShaderConstantB(UINT start, BOOL* data, UINT count) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
    HRESULT GetIndices(IDirect3DIndexBuffer9** buffer) override;
    HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
    HRESULT GetPixelShader(IDirect3DPixelShader9** shader) override;
    HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) override;
    HRESULT GetPixelShaderConstantF(UINT start, float* data, UINT count) override;
    HRESULT SetPixelShaderConstantI(UINT start, const int* data, UINT count) override;
    HRESULT GetPixelShaderConstantI(UINT start, int* data, UINT count) override;
    HRESULT SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) override;
    HRESULT GetPixelShaderConstantB(UINT start, BOOL* data, UINT count) override;

    // The recorded calls (null device; empty for the GL device unless recording is on).
    const std::vector<std::string>& Log() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    // The most calls the log holds; recording can be switched off (benchmarks).
    static constexpr size_t kMaxLogEntries = 1u << 18;
    void SetRecording(bool on) { m_recording = on && m_records; }
    HRESULT SetCursorProperties(UINT hotX, UINT hotY, IDirect3DSurface9* bitmap) override;
    BOOL ShowCursor(BOOL show) override;
    // Windows made over the device here are records that draw into the interface's own
    // surfaces, never over the back buffer: the mode is kept and answered.
    HRESULT SetDialogBoxMode(BOOL enable) override
    {
        KD3D_RECORD("SetDialogBoxMode(%d)", enable ? 1 : 0);
        m_dialogBoxMode = enable != FALSE;
        return D3D_OK;
    }
    bool DialogBoxMode() const { return m_dialogBoxMode; }
    const DeviceStats& Stats() const { return m_stats; }
    void CountTextureBytesWritten(uint64_t bytes) { m_stats.textureBytesWritten += bytes; }
    const D3DPRESENT_PARAMETERS& PresentParams() const { return m_params; }
    // Device loss: the window layer (or a test) reports that the device cannot be drawn to;
    // TestCooperativeLevel answers D3DERR_DEVICELOST, and D3DERR_DEVICENOTRESET once it may be reset.
    void MarkLost(bool canReset);

    // Pool accounting (resources call these).
    void ResourceMade(D3DPOOL pool);
    void ResourceGone(D3DPOOL pool);
    uint32_t NextId() { return ++m_nextId; }

    // Reads a surface into memory with its own format (back buffers and render targets from the
    // backend). Used by D3DX to save screenshots.
    virtual HRESULT ReadSurface(Surface* surface, Image* out);
    // Whether the surface's pixels are the backend's (a GL render target), so that reading them
    // is ReadSurface's backend read; the null device's are always in memory.
    virtual bool BackendHoldsPixels(Surface*) const { return false; }

    // Backend objects to delete on the render thread; any thread may queue them.
    enum class NameKind
    {
        kTexture,
        kBuffer,
        kShader
    };
    void QueueDelete(NameKind kind, BackendName name);

protected:
    struct Draw
    {
        D3DPRIMITIVETYPE type;
        UINT vertexCount;
        bool indexed;
        INT baseVertex;
        UINT startVertex;
        UINT startIndex;
        UINT indexCount;
        const void* userVertices = nullptr; // DrawPrimitiveUP
        UINT userStride = 0;
        const void* userIndices = nullptr;
        D3DFORMAT userIndexFormat = D3DFMT_INDEX16;
        UINT userVertexCount = 0;
    };
    // Backend hooks; the null device keeps the defaults.
    virtual HRESULT BackendInit() { return D3D_OK; }
    virtual HRESULT BackendReset() { return D3D_OK; }
    virtual HRESULT BackendClear(DWORD, const D3DRECT*, DWORD, D3DCOLOR, float, DWORD) { return D3D_OK; }
    virtual HRESULT BackendDraw(const Draw&) { return D3D_OK; }
    virtual HRESULT BackendPresent() { return D3D_OK; }
    virtual HRESULT BackendStretch(Surface* src, const RECT& srcRect, Surface* dst, const RECT& dstRect,
                                   D3DTEXTUREFILTERTYPE filter);
    virtual void BackendDeleteQueued() {}

    void Record(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A stable name of an object in the record: "#1", "#2"... in order of first mention.
    std::string Tag(const void* object);
    bool Recording() const { return m_recording; }
    void SetDefaultState();
    // The declaration in force for drawing (SetVertexDeclaration or SetFVF).
    VertexDeclaration* CurrentDecl() const { return m_state.decl; }
    Surface* BackBuffer() const { return m_backBuffer; }
    Surface* AutoDepth() const { return m_autoDepth; }
    HRESULT MakeSwapSurfaces();
    void DropSwapSurfaces();
    UINT PrimitiveVertices(D3DPRIMITIVETYPE type, UINT count) const;

    IDirect3D9* m_d3d;
    HWND m_window;
    DWORD m_behavior;
    D3DPRESENT_PARAMETERS m_params;
    DeviceState m_state;
    DeviceStats m_stats;
    bool m_inScene = false;
    int m_lost = 0; // 0 working, 1 lost, 2 lost and may be reset
    std::mutex m_deleteMutex;
    std::vector<std::pair<NameKind, BackendName>> m_deleteQueue;
    std::atomic<bool> m_deletesQueued{false}; // set with every name queued, read without the lock

private:
    bool m_recording;
    bool m_records; // made as a recording device
    bool m_cursorShown = false;
    bool m_dialogBoxMode = false;
    std::vector<std::string> m_log;
    std::map<const void*, int> m_tags;
    std::atomic<int> m_defaultPoolCount{0};
    std::atomic<uint32_t> m_nextId{0};
    Surface* m_backBuffer = nullptr;
    Surface* m_autoDepth = nullptr;
    std::map<DWORD, VertexDeclaration*> m_fvfDecls;
};

// The object behind an interface pointer when it is one of this device layer's own kind (a final
// class), else null: what dynamic_cast answers, by one comparison of the type records.
template <class Own, class Interface>
Own* OwnObject(Interface* object)
{
    static_assert(std::is_final_v<Own> && std::is_base_of_v<Interface, Own>);
    return object && typeid(*object) == typeid(Own) ? static_cast<Own*>(object) : nullptr;
}

// Counted pointer assignment for device-held references.
template <class T>
void Assign(T*& slot, T* value)
{
    if (slot == value)
        return;
    if (value)
        value->AddRef();
    if (slot)
        slot->Release();
    slot = value;
}

D3DCAPS9 MakeCaps();

} // namespace kd3d
