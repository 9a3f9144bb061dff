#pragma once
// What the Direct3D 10 shader side needs of a Direct3D 10 renderer: the device, the stage
// bindings and constant-buffer slots, the current matrices, the buffer creator, the runtime's
// entry points and the error reports. It never draws: the NiRenderer operations beyond these
// answer as a renderer without a device (false, null, nothing done). The program makes no
// Direct3D 10 renderer; tests make one over the recording null device.
#include <cstdarg>
#include <vector>

#include "engine/main/NiRenderer.h"
#include "engine/main/NiTPointerList.h"
#include "engine/main/NiTransform.h"
#include "engine/shaders/d3d10/NiD3D10BufferCreator.h"
#include "engine/shaders/d3d10/NiD3D10StageBindings.h"
#include "engine/system/NiCriticalSection.h"
#include "platform/d3d10/D3D10.h"

class NiD3D10ShaderInterface;
class NiD3D10RenderStateManager;
class NiD3D10GeometryPacker;
class NiD3D10GeometryData;
class NiD3D10VertexDescription;
class NiGeometryData;
class NiLinesData;
class NiParticlesData;
class NiSkinInstance;
class NiD3D10ShaderProgram;
class NiD3D10ShaderConstantMap;

// Constant buffers bound per stage: 15 referenced slots each for the vertex, geometry and pixel
// stages.
struct NiD3D10ConstantBufferSlots
{
    static constexpr unsigned int SLOT_COUNT = 15;
    enum Stage
    {
        STAGE_VERTEX = 0,
        STAGE_GEOMETRY = 1,
        STAGE_PIXEL = 2,
        STAGE_COUNT = 3
    };
    NiD3D10ConstantBufferSlots() = default;
    ~NiD3D10ConstantBufferSlots() { Clear(); }
    NiD3D10ConstantBufferSlots(const NiD3D10ConstantBufferSlots&) = delete;
    NiD3D10ConstantBufferSlots& operator=(const NiD3D10ConstantBufferSlots&) = delete;

    // References the buffer and releases the slot's old one; a slot past the end does nothing.
    void Set(Stage eStage, unsigned int uiSlot, ID3D10Buffer* pkBuffer);
    ID3D10Buffer* Get(Stage eStage, unsigned int uiSlot) const
    {
        return uiSlot < SLOT_COUNT ? m_aapkBuffers[eStage][uiSlot] : nullptr;
    }
    void Clear();

    ID3D10Buffer* m_aapkBuffers[STAGE_COUNT][SLOT_COUNT] = {};
};

class NiD3D10Renderer : public NiRenderer
{
    NiDeclareRTTI;

public:
    // The runtime's entry points, all null while the library is not loaded.
    enum EntryPoint
    {
        ENTRY_CREATE_BLOB = 0,
        ENTRY_COMPILE_SHADER = 15,
        ENTRY_GET_GEOMETRY_SHADER_PROFILE = 17,
        ENTRY_GET_PIXEL_SHADER_PROFILE = 18,
        ENTRY_GET_VERTEX_SHADER_PROFILE = 19,
        ENTRY_REFLECT_SHADER = 21,
        ENTRY_COUNT = 26
    };
    typedef HRESULT (*CreateBlobFunc)(SIZE_T, LPD3D10BLOB*);
    typedef HRESULT (*CompileShaderFunc)(LPCSTR, SIZE_T, LPCSTR, const D3D10_SHADER_MACRO*, ID3D10Include*, LPCSTR,
                                         LPCSTR, UINT, ID3D10Blob**, ID3D10Blob**);
    typedef LPCSTR (*GetProfileFunc)(ID3D10Device*);
    typedef HRESULT (*ReflectShaderFunc)(const void*, SIZE_T, ID3D10ShaderReflection**);

    // A renderer over the device (referenced); it becomes the current renderer.
    explicit NiD3D10Renderer(ID3D10Device* pkDevice);
    ~NiD3D10Renderer() override;

    // The renderer's own accessors.
    ID3D10Device* GetD3DDevice() const { return m_pkD3DDevice; }
    NiD3D10StageBindings* GetStageBindings() { return &m_kStageBindings; }
    NiD3D10RenderStateManager* GetRenderStateManager() const { return m_pkRenderStateManager; }
    NiD3D10GeometryPacker* GetGeometryPacker() const { return m_pkGeometryPacker; }
    const NiD3D10BufferCreator* GetBufferCreator() const { return &m_kBufferCreator; }
    NiD3D10ConstantBufferSlots* GetConstantBufferSlots() { return &m_kConstantBufferSlots; }
    float GetMaxFogFactor() const { return m_fMaxFogFactor; }
    void SetMaxFogFactor(float fFactor) { m_fMaxFogFactor = fFactor; }
    void GetNearAndFar(float& fNear, float& fFar) const
    {
        fNear = m_fNear;
        fFar = m_fFar;
    }
    void SetNearAndFar(float fNear, float fFar)
    {
        m_fNear = fNear;
        m_fFar = fFar;
    }
    // The shader versions (maximum, minimum, current of each kind; 0xFFFE0000 | major << 8 |
    // minor for vertex programs, 0xFFFF0000 | ... for pixel programs) and the platform flags the
    // renderer reports for the choice of shader implementations; by default those of Direct3D 10
    // hardware (programs up to 4.0, platform "D3D10").
    struct ShaderCaps
    {
        uint32_t m_uiVSMax = 0xFFFE0400u, m_uiVSMin = 0xFFFE0000u, m_uiVSCurrent = 0xFFFE0400u;
        uint32_t m_uiPSMax = 0xFFFF0400u, m_uiPSMin = 0xFFFF0000u, m_uiPSCurrent = 0xFFFF0400u;
        uint32_t m_uiUserMax = 0xFFFE0000u, m_uiUserMin = 0xFFFE0000u, m_uiUserCurrent = 0xFFFE0000u;
        uint32_t m_uiPlatformFlags = 0x20;
    };
    const ShaderCaps& GetShaderCaps() const { return m_kShaderCaps; }
    void SetShaderCaps(const ShaderCaps& kCaps) { m_kShaderCaps = kCaps; }
    D3DXMATRIX* GetProjectionMatrix() { return &m_kProjection; }
    D3DXMATRIX* GetViewMatrix() { return &m_kView; }
    D3DXMATRIX* GetInvViewMatrix() { return &m_kInvView; }
    D3DXMATRIX* GetWorldMatrix() { return &m_kWorld; }
    void SetModelTransform(const NiTransform& kWorld);
    void SetFrameID(unsigned int uiFrameID) { m_uiFrameID = uiFrameID; }

    // Brings the renderer data of a geometry up to date with its engine data for the vertex
    // description: streams made or grown, entries packed, indices built, the data's dirty flags
    // cleared. False when the renderer data, the engine data or the description is null.
    bool PrepareTriGeometryData(NiD3D10GeometryData* pkRendererData, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                NiD3D10VertexDescription* pkDescription, bool bForce);
    bool PrepareLineGeometryData(NiD3D10GeometryData* pkRendererData, NiLinesData* pkData,
                                 NiD3D10VertexDescription* pkDescription, bool bForce);
    // Each particle becomes a quad facing the camera's right and up axes (in model space).
    bool PrepareParticleGeometryData(NiD3D10GeometryData* pkRendererData, NiParticlesData* pkData,
                                     NiD3D10VertexDescription* pkDescription, const NiPoint3& kRight,
                                     const NiPoint3& kUp, bool bForce);
    // Fills the skin's bone-matrix palette (3 rows, always transposed, or 4 rows) once per frame
    // and row count; in world-space mode also its skin-to-world matrix.
    void ComputeBoneMatrices(NiSkinInstance* pkSkin, const NiTransform& kWorld, bool bTranspose, unsigned int uiRows,
                             bool bWorldSpace);

    // Puts the map's buffer into the program's stage slot: the slot the map's layout recorded,
    // else the program's buffer of the map's name ("$Globals" without one). Nothing without a
    // buffer or a matching name.
    void SetProgramConstantBuffer(NiD3D10ShaderProgram* pkProgram, NiD3D10ShaderConstantMap* pkMap);

    // Every live Direct3D 10 shader interface, newest first.
    void RegisterShaderInterface(NiD3D10ShaderInterface* pkInterface);
    void UnregisterShaderInterface(NiD3D10ShaderInterface* pkInterface);
    const NiTPointerList<NiD3D10ShaderInterface*>& GetShaderInterfaces() const { return m_kShaderInterfaces; }

    // "NiD3D10Renderer WARNING: " and the caller's text: composed and dropped.
    static void ReportWarning(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
    // Tests see the composed warnings through a hook (none by default).
    typedef void (*WarningHook)(const char* pcText);
    static void SetWarningHook(WarningHook pfnHook);
    // Stores the code and puts "NiD3D10Renderer ERROR: " with the code's text and the caller's
    // into the renderer's last-error text; nothing while the error record does not exist.
    static void ReportError(uint32_t uiCode, const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));
    // The composition both reports use: the prefix and the formatted text cut to leave room for
    // a newline in the buffer, then a newline unless the text ends in one. A null format is the
    // empty text.
    static void ComposeReport(char* pcBuffer, size_t uiSize, const char* pcPrefix, const char* pcFormat, va_list kArgs);

    // Bits per element of a DXGI format; 0xFFFFFFFF outside 1..88.
    static unsigned int GetFormatBits(DXGI_FORMAT eFormat);

    // The runtime entry points. Before the library is loaded each answers the invalid-argument
    // result (the profiles null) and calls nothing.
    static HRESULT CreateBlob(SIZE_T uiSize, LPD3D10BLOB* ppkBlob);
    static HRESULT CompileShader(LPCSTR pcSource, SIZE_T uiLength, LPCSTR pcFileName,
                                 const D3D10_SHADER_MACRO* pkDefines, ID3D10Include* pkInclude, LPCSTR pcEntry,
                                 LPCSTR pcProfile, UINT uiFlags, ID3D10Blob** ppkCode, ID3D10Blob** ppkErrors);
    static LPCSTR GetGeometryShaderProfile(ID3D10Device* pkDevice);
    static LPCSTR GetPixelShaderProfile(ID3D10Device* pkDevice);
    static LPCSTR GetVertexShaderProfile(ID3D10Device* pkDevice);
    static HRESULT ReflectShader(const void* pvCode, SIZE_T uiLength, ID3D10ShaderReflection** ppkReflection);
    // Fills the table from the platform layer (the runtime of this system); true.
    static bool LoadD3D10Library();
    static bool IsD3D10LibraryLoaded();
    // Clears the module handle and every entry; true.
    static bool ReleaseD3D10Library();

    // ---- NiRenderer: a renderer without a device ----
    const char* GetDriverInfo() const override { return "Direct3D 10 (no drawing)"; }
    unsigned int GetFlags() const override { return 0; }
    void SetDepthClear(float) override {}
    float GetDepthClear() const override { return 1.0f; }
    void SetBackgroundColor(const NiColorA&) override {}
    void SetBackgroundColor(const NiColor&) override {}
    void GetBackgroundColor(NiColorA& kColor) const override;
    void SetStencilClear(unsigned int) override {}
    unsigned int GetStencilClear() const override { return 0; }
    bool ValidateRenderTargetGroup(NiRenderTargetGroup*) override { return false; }
    bool IsDepthBufferCompatible(Ni2DBuffer*, NiDepthStencilBuffer*) override { return false; }
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override { return nullptr; }
    const NiRenderTargetGroup* GetCurrentRenderTargetGroup() const override { return nullptr; }
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override { return nullptr; }
    Ni2DBuffer* GetDefaultBackBuffer() const override { return nullptr; }
    const NiPixelFormat* FindClosestPixelFormat(NiTexture::FormatPrefs&) const override { return nullptr; }
    const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat*, unsigned int, unsigned int) const override
    {
        return nullptr;
    }
    using NiRenderer::FindClosestDepthStencilFormat;
    unsigned int GetMaxBuffersPerRenderTargetGroup() const override { return 0; }
    bool GetIndependentBufferBitDepths() const override { return false; }
    void ResetDefaultMaterial() override {}
    bool PrecacheTexture(NiTexture*, bool, bool) override { return false; }
    bool SetMipmapSkipLevel(unsigned int) override { return false; }
    unsigned int GetMipmapSkipLevel() const override { return 0; }
    void PurgeGeometryData(NiGeometryData*) override {}
    void PurgeMaterial(NiMaterialProperty*) override {}
    void PurgeEffect(NiDynamicEffect*) override {}
    void PurgeScreenTextureRendererData(NiScreenTexture*) override {}
    void PurgeSkinPartitionRendererData(NiSkinPartition*) override {}
    void PurgeSkinInstance(NiSkinInstance*) override {}
    bool PurgeTexture(NiTexture*) override { return false; }
    bool PurgeAllTextures(bool) override { return false; }
    NiPixelData* TakeScreenShot(const NiRect<unsigned int>*, const NiRenderTargetGroup*) override { return nullptr; }
    bool FastCopy(const Ni2DBuffer*, Ni2DBuffer*, const NiRect<unsigned int>*, unsigned int, unsigned int) override
    {
        return false;
    }
    bool Copy(const Ni2DBuffer*, Ni2DBuffer*, const NiRect<unsigned int>*, const NiRect<unsigned int>*,
              unsigned int) override
    {
        return false;
    }
    bool GetLeftRightSwap() const override { return false; }
    bool SetLeftRightSwap(bool) override { return false; }
    float GetMaxFogValue() const override { return 1.0f; }
    void SetMaxFogValue(float) override {}
    bool CreateSourceTextureRendererData(NiSourceTexture*) override { return false; }
    bool CreateRenderedTextureRendererData(NiRenderedTexture*, unsigned int) override { return false; }
    bool CreateSourceCubeMapRendererData(NiSourceCubeMap*) override { return false; }
    bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap*) override { return false; }
    bool CreateDynamicTextureRendererData(NiDynamicTexture*) override { return false; }
    void CreatePaletteRendererData(NiPalette*) override {}
    bool CreateDepthStencilRendererData(NiDepthStencilBuffer*, const NiPixelFormat*, unsigned int) override
    {
        return false;
    }
    NiShaderDeclaration* CreateShaderDeclaration(unsigned int, unsigned int) override { return nullptr; }
    NiShader* CreateFragmentShader(NiFragmentShaderInstanceDescriptor*) override { return nullptr; }
    void SetDefaultProgramCache(NiFragmentMaterial*, bool, bool, bool, bool, const char*) override {}
    using NiRenderer::SetDefaultProgramCache;
    NiShader* CreateShadowWriteShader(NiFragmentShaderInstanceDescriptor*) override { return nullptr; }
    void SetShadowWriteCullFromStencil(bool) override {}
    void Do_RenderShape(NiTriShape*) override {}
    void Do_RenderTristrips(NiTriStrips*) override {}
    void Do_RenderPoints(NiParticles*) override {}
    void Do_RenderLines(NiLines*) override {}
    void Do_RenderScreenTexture(NiScreenTexture*) override {}
    bool Do_BeginFrame() override { return false; }
    bool Do_EndFrame() override { return false; }
    bool Do_DisplayFrame() override { return false; }
    void Do_ClearBuffer(const NiRect<float>*, unsigned int) override {}
    void Do_SetCameraData(const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiFrustum&,
                          const NiRect<float>&) override
    {}
    void Do_SetScreenSpaceCameraData(const NiRect<float>*) override {}
    void Do_GetCameraData(NiPoint3&, NiPoint3&, NiPoint3&, NiPoint3&, NiFrustum&, NiRect<float>&) override {}
    bool Do_BeginUsingRenderTargetGroup(NiRenderTargetGroup*, unsigned int) override { return false; }
    bool Do_EndUsingRenderTargetGroup() override { return false; }

private:
    struct EntryPointTable
    {
        void* m_pvModule = nullptr;
        void* m_apvEntries[ENTRY_COUNT] = {};
    };
    static EntryPointTable& Entries();
    static NiCriticalSection& LibraryLock();
    static void* Entry(EntryPoint eEntry);

    ID3D10Device* m_pkD3DDevice;
    NiD3D10StageBindings m_kStageBindings;
    NiD3D10GeometryPacker* m_pkGeometryPacker = nullptr;
    NiD3D10RenderStateManager* m_pkRenderStateManager = nullptr;
    NiD3D10BufferCreator m_kBufferCreator;
    NiD3D10ConstantBufferSlots m_kConstantBufferSlots;
    // Scratch arrays of the particle preparation, grown to a capacity in particles.
    std::vector<NiPoint3> m_kParticleCorners;
    std::vector<float> m_kParticleUVs;
    std::vector<NiColorA> m_kParticleColors;
    ShaderCaps m_kShaderCaps;
    float m_fNear = 0.1f;
    float m_fFar = 1000.0f;
    float m_fMaxFogFactor = 1.0f;
    D3DXMATRIX m_kView;
    D3DXMATRIX m_kInvView;
    D3DXMATRIX m_kProjection;
    D3DXMATRIX m_kWorld;
    NiTPointerList<NiD3D10ShaderInterface*> m_kShaderInterfaces;
};
