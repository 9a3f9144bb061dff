/*
 * Owns the life of the Direct3D 9 device and brackets what is drawn on it. Create makes the device
 * with its sorter, screen texts and size-dependent state, Recreate refreshes what follows the
 * back-buffer size, and Destroy takes everything down, after which Create may run again. In
 * between, a frame goes through BeginFrame, its camera brackets, EndFrame and DisplayFrame, with
 * RecoverBeginFrame as the way out of a failed start. Device resets reach the application through
 * two file-wide hooks. A null m_pkRenderer is a legal state in which the frame calls still report
 * success.
 */
#include "client/render/Renderer.h"

#include "client/render/Accumulator.h"
#include "client/render/Camera.h"
#include "client/render/CullProcess.h"
#include "client/render/DebugDraw.h"
#include "client/render/DX9Renderer.h"
#include "client/render/DisplayModes.h"
#include "client/render/RenderLists.h"
#include "client/render/RenderOptions.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9SystemDesc.h"
#include "engine/main/Ni2DString.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiFont.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiVisibleArray.h"
#include "platform/os/Time.h"

#include <cstring>

// Both limits stay 0 until Create has read them from the device's caps.
int32_t CRenderer::ms_maxTextureWidth = 0;
int32_t CRenderer::ms_maxTextureHeight = 0;
// Added by the sampler to the mip level it computes: -2 picks a level two steps finer than the
// default. SetMipMapLodBias writes one of the two biases to the device, so changing a value here
// has no effect until it is called again.
float CRenderer::ms_mipmapBias = -2.0f;
float CRenderer::ms_terrainMipmapBias = -2.0f;

namespace
{
// Null means that no hook is set, and the Call functions then do nothing. The pointers belong to
// the file, not to a CRenderer, so they outlive Destroy and serve the next device too.
DeviceHook g_deviceLostHook = nullptr;
DeviceHook g_deviceResetHook = nullptr;
NiAlphaProperty* g_sharedAlphaProperty = nullptr;       // one reference
NiMaterialProperty* g_sharedMaterialProperty = nullptr; // one reference

// The adapter of the performance tool, when the machine has one.
bool FindPerfHUDAdapter(unsigned int& adapter)
{
    const NiDX9SystemDescription* desc = NiDX9Renderer::GetSystemDesc();
    if (!desc)
        return false;
    for (unsigned int i = 0; i < desc->GetAdapterCount(); ++i)
    {
        const NiDX9AdapterDesc* adapterDesc = desc->GetAdapter(i);
        const char* text = adapterDesc ? adapterDesc->GetIdentifier().Description : nullptr;
        if (text)
            DebugTrace("%s", text);
        if (text && std::strstr(text, "NVIDIA PerfHUD"))
        {
            adapter = i;
            return true;
        }
    }
    return false;
}

// Gives back one reference and nulls the caller's own pointer, which is why it is taken by
// reference. A null pointer is accepted, so releasing the same member twice drops its reference
// only once.
template <class T>
void RendererRelease(T*& object)
{
    if (object)
        object->DecRefCount();
    object = nullptr;
}
} // namespace

void SetDeviceLostHook(DeviceHook hook)
{
    g_deviceLostHook = hook;
}

void SetDeviceResetHook(DeviceHook hook)
{
    g_deviceResetHook = hook;
}

void CallDeviceLostHook()
{
    if (g_deviceLostHook)
        g_deviceLostHook();
}

void CallDeviceResetHook()
{
    if (g_deviceResetHook)
        g_deviceResetHook();
}

// The property is returned without a reference taken here; whoever keeps it must call IncRefCount,
// as CreateSharedRenderProperties does. With testRef 0 only texels of alpha 0 are dropped, and
// those would add nothing under this blending: source times 0 plus target times 1 is the target.
NiAlphaProperty* CreateBlendedAlphaProperty(uint8_t testRef)
{
    NiAlphaProperty* alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    alpha->SetAlphaTesting(true);
    alpha->SetTestMode(NiAlphaProperty::TEST_GREATER);
    alpha->SetTestRef(testRef);
    return alpha;
}

NiTriShape* CreateQuadShape(float left, float bottom, float right, float top)
{
    // The three arrays come from the engine's allocator and are handed over to the shape, so they
    // are not freed here and must not be replaced by stack or plain new[] memory.
    NiPoint3* vertices = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 6));
    NiPoint2* uvs = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * 6));
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 6));
    // For left 0, bottom 0, right 2, top 1 the triangles are (0,1) (0,0) (2,1) and (0,0) (2,0)
    // (2,1). Both run counterclockwise seen from +z; a change in the order of one would turn it
    // away from the other under back-face culling.
    const NiPoint3 corners[6] = {NiPoint3(left, top, 0),    NiPoint3(left, bottom, 0),  NiPoint3(right, top, 0),
                                 NiPoint3(left, bottom, 0), NiPoint3(right, bottom, 0), NiPoint3(right, top, 0)};
    // Entry i belongs to corners[i], so the two tables must be reordered together. V runs
    // downwards: 0 at the top edge, 1 at the bottom.
    const NiPoint2 coords[6] = {NiPoint2(0, 0), NiPoint2(0, 1), NiPoint2(1, 0),
                                NiPoint2(0, 1), NiPoint2(1, 1), NiPoint2(1, 0)};
    for (unsigned short i = 0; i < 6; i++)
    {
        vertices[i] = corners[i];
        uvs[i] = coords[i];
        // The triangles share no vertices, so the index list is simply 0 to 5.
        indices[i] = i;
    }
    return new NiTriShape(6, vertices, nullptr, nullptr, uvs, 1, 0, 2, indices);
}

// Can be called repeatedly: each property is made only while its pointer is null, and the one
// reference taken here is the one ReleaseSharedRenderProperties gives back.
void CreateSharedRenderProperties()
{
    if (!g_sharedAlphaProperty)
    {
        g_sharedAlphaProperty = CreateBlendedAlphaProperty(0);
        g_sharedAlphaProperty->IncRefCount();
    }
    if (!g_sharedMaterialProperty)
    {
        g_sharedMaterialProperty = new NiMaterialProperty;
        g_sharedMaterialProperty->IncRefCount();
        g_sharedMaterialProperty->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
        g_sharedMaterialProperty->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
        g_sharedMaterialProperty->SetAlpha(0.3f);
    }
}

void ReleaseSharedRenderProperties()
{
    RendererRelease(g_sharedAlphaProperty);
    RendererRelease(g_sharedMaterialProperty);
}

bool AreSharedRenderPropertiesCreated()
{
    // Testing one pointer is enough, as both properties are created together and released
    // together.
    return g_sharedAlphaProperty != nullptr;
}

NiAlphaProperty* GetSharedAlphaProperty()
{
    return g_sharedAlphaProperty;
}

NiMaterialProperty* GetSharedMaterialProperty()
{
    return g_sharedMaterialProperty;
}

CRenderer::CRenderer()
    : m_spSceneLists(std::make_unique<SSceneLists>()),
      m_spDebugLines(std::make_unique<SDebugLines>()),
      m_displayModes(std::make_unique<CDisplayModeEnumerator>())
{}

CRenderer::~CRenderer()
{
    // Lists not drained by the frame: each named once.
    const SSceneLists& lists = *m_spSceneLists;
    if (!lists.NoHorizonCulledTerrainSectors())
        KASSERT_AS(false, "m_horizonCulledTerrainSectorMap.empty()");
    if (!lists.horizonCulledGeometryList.empty())
        KASSERT_AS(false, "m_horizonCulledGeometryList.empty()");
    if (!lists.horizonCulledBatchRenderGeometrys.empty())
        KASSERT_AS(false, "m_horizonCulledBatchRenderGeometrys.empty()");
    if (!lists.horizonCulledFarTerrainSectorList.empty())
        KASSERT_AS(false, "m_horizonCulledFarTerrainSectorList.empty()");
    if (!lists.horizonCulledAlphaGeometryList.empty())
        KASSERT_AS(false, "m_horizonCulledAlphaGeometryList.empty()");
    if (!lists.decals.empty())
        KASSERT_AS(false, "m_decalList.empty()");
    if (!lists.billboardEffects.empty())
        KASSERT_AS(false, "m_billboardEffectList.empty()");
    if (!lists.forceAlpha.empty())
        KASSERT_AS(false, "m_forceAlphaList.empty()");
    // The lists are emptied only after the checks above; clearing first would hide what a frame
    // had left behind. Destroy then finds them empty and handles a renderer that never got a
    // device.
    ClearRenderLists();
    Destroy();
}

int32_t CRenderer::GetDisplayModeCount() const
{
    return m_displayModes->GetModeCount();
}

void CRenderer::GetDisplayMode(int32_t index, int32_t& width, int32_t& height) const
{
    if (const NiDX9AdapterDesc::ModeDesc* mode = m_displayModes->GetMode(index))
    {
        width = static_cast<int32_t>(mode->m_uiWidth);
        height = static_cast<int32_t>(mode->m_uiHeight);
    }
}

// Without a device nothing is written, so types keeps whatever the caller had in it.
void CRenderer::GetMultiSampleTypes(std::vector<int32_t>& types, bool windowed) const
{
    if (m_pkRenderer)
        m_pkRenderer->GetMultiSampleTypes(types, windowed, m_displayModes->GetChosenDevice());
}

NiFont* CRenderer::GetFont() const
{
    return m_pkFont;
}

unsigned int CRenderer::MultisampleMode(int32_t samples)
{
    // The count less one goes into the upper 16 bits: 4 samples give 3 * 0x10000 = 0x30000. Counts
    // of 1 and 17 both fall outside the range and give 0.
    return samples >= 2 && samples <= 16 ? static_cast<unsigned int>(samples - 1) * 0x10000u : 0u;
}

void CRenderer::SetBackgroundColor(float red, float green, float blue)
{
    // Stored even without a device: Create passes the stored colour on to the engine renderer, so
    // a colour set beforehand is not lost.
    m_background[0] = red;
    m_background[1] = green;
    m_background[2] = blue;
    if (m_pkRenderer)
        m_pkRenderer->SetBackgroundColor(NiColorA(red, green, blue, 1.0f));
}

void CRenderer::SetBackgroundColorAlpha(const NiColorA& color)
{
    KASSERT(m_pkRenderer);
    // Only the three colour parts are kept. The alpha reaches the current device alone, and a
    // later Create starts again with alpha 1.
    m_background[0] = color.r;
    m_background[1] = color.g;
    m_background[2] = color.b;
    if (m_pkRenderer)
        m_pkRenderer->SetBackgroundColor(color);
}

// ---- frames

bool CRenderer::BeginFrame()
{
    // The count covers one frame, so it restarts here, before the device is asked, and also when
    // the frame then fails to begin.
    ms_renderCount = 0;
    // Without a device the frame runs and draws nothing.
    return !m_pkRenderer || m_pkRenderer->BeginFrame();
}

bool CRenderer::EndFrame()
{
    return !m_pkRenderer || m_pkRenderer->EndFrame();
}

bool CRenderer::DisplayFrame()
{
    // Stays false without a device. The test further down relies on this: a true value proves that
    // m_pkRenderer is not null before IsDeviceLost is called on it.
    bool presented = false;
    if (m_pkRenderer)
        presented = m_pkRenderer->DisplayFrame();
    // Counted whether or not the image was presented, so the first-frame trace appears without a
    // device too.
    ++m_frameCount;
    // Start-up is measured up to here; the driver's own load is shown apart from the client's work.
    if (m_frameCount == 1)
        DebugTrace("first frame after %.0f ms (%.0f ms of them loading the OpenGL driver)", OsMillisecondsSinceStart(),
                   OsDriverLoadMilliseconds());
    // Without a presentation to wait for (no device, or a lost one), yield as it would.
    if (!presented || m_pkRenderer->IsDeviceLost())
        Sleep(1);
    // Having no device counts as success; false means that a device was there and failed to
    // present.
    return !m_pkRenderer || presented;
}

void CRenderer::RecoverBeginFrame()
{
    // A frame start that keeps failing (a lost device) would raise a box every frame: the first
    // failure is reported, every one counted.
    ++m_recoverCount;
    if (m_recoverCount == 1)
        KASSERT_TEXT(false, "pRenderer->BeginFrame() Failed !!");
    if (!m_pkRenderer)
        return;
    DebugTrace("CRenderer::RecoverBeginFrame() !! FrameState == %d", static_cast<int>(m_pkRenderer->GetFrameState()));
    // One copy serves both frame states tested here, and IsFrameOpen catches a frame that the
    // state alone does not show.
    const NiRenderer::FrameState state = m_pkRenderer->GetFrameState();
    if (state == NiRenderer::FRAMESTATE_INSIDE_FRAME || state == NiRenderer::FRAMESTATE_INSIDE_OFFSCREEN_FRAME ||
        m_pkRenderer->IsFrameOpen())
    {
        m_pkRenderer->EndFrame();
        DebugTrace("%s", "CRenderer::RecoverBeginFrame() m_spRenderer->EndFrame(); !!");
    }
    // The state is asked for again instead of using the copy above, because the EndFrame call may
    // just have moved the renderer on to waiting for display.
    if (m_pkRenderer->GetFrameState() == NiRenderer::FRAMESTATE_WAITING_FOR_DISPLAY)
    {
        m_pkRenderer->DisplayFrame();
        DebugTrace("%s", "CRenderer::RecoverBeginFrame() m_spRenderer->DisplayFrame(); !!");
    }
}

bool CRenderer::BeginCameraCommon(CCamera* camera, bool begun)
{
    // Set whatever begun says, so passes that fall back on the current camera still find one after
    // a failed start. EndCamera therefore has to follow every BeginCamera, including one that
    // returned false.
    m_pCurCamera = camera;
    if (m_pkRenderer && camera && camera->GetNiCamera())
        m_pkRenderer->SetCameraData(camera->GetNiCamera());
    return begun;
}

bool CRenderer::BeginCamera(CCamera* camera, uint32_t clearMode)
{
    const bool begun = !m_pkRenderer || m_pkRenderer->BeginUsingDefaultRenderTargetGroup(clearMode);
    return BeginCameraCommon(camera, begun);
}

bool CRenderer::BeginCameraOnTarget(CCamera* camera, NiRenderTargetGroup* target, uint32_t clearMode)
{
    const bool begun = !m_pkRenderer || m_pkRenderer->BeginUsingRenderTargetGroup(target, clearMode);
    return BeginCameraCommon(camera, begun);
}

void CRenderer::EndCamera()
{
    // The flush comes first, while the render target group is still open and m_pCurCamera still
    // set; later, the sorted geometry would have neither its target nor its camera.
    FlushAlphaSortedGeometry();
    // The group is closed only if it is active, as the bracket may have failed to begin.
    if (m_pkRenderer && m_pkRenderer->IsRenderTargetGroupActive())
        m_pkRenderer->EndUsingRenderTargetGroup();
    m_pCurCamera = nullptr;
}

// ---- creation

CDX9Renderer* CreateDX9Renderer(const CDisplayModeEnumerator& modes, const SRendererDesc& desc, int32_t& width,
                                int32_t& height, unsigned int& useFlags)
{
    unsigned int flags =
        (desc.stencil ? NiDX9Renderer::USE_STENCIL : 0) | (desc.multiThreaded ? NiDX9Renderer::USE_MULTITHREADED : 0);
    const NiDX9AdapterDesc* chosen = modes.GetChosenAdapter();
    // Without a chosen adapter, as when the mode list could not be filled, the system's default
    // one is used.
    unsigned int adapter = chosen ? chosen->GetAdapter() : D3DADAPTER_DEFAULT;
    unsigned int devType = NiDX9Renderer::DEVDESC_HAL_HWVERTEX;
    // A reference device type is used only when the tool's adapter was found; in that case adapter
    // has been redirected to it as well. Software vertex processing wins when both ref flags are
    // set.
    if (desc.perfHud && FindPerfHUDAdapter(adapter))
        devType = desc.refSoftwareVertex ? NiDX9Renderer::DEVDESC_REF
                  : desc.refMixedVertex  ? NiDX9Renderer::DEVDESC_REF_MIXEDVERTEX
                                         : NiDX9Renderer::DEVDESC_REF_HWVERTEX;
    if (desc.fullScreen)
    {
        flags |= NiDX9Renderer::USE_FULLSCREEN;
        // A copy, because desc is const and ChooseDisplayMode may change the depth. The 16-bit
        // flag follows the depth that comes back, not the one asked for. Windowed devices skip
        // this block and keep their size as given.
        int32_t depth = desc.bitDepth;
        ChooseDisplayMode(adapter, width, height, depth);
        if (depth == 16)
            flags |= NiDX9Renderer::USE_16BITBUFFERS;
    }
    // Written before the device is made, so the caller has the flags even when null is returned.
    useFlags = flags;
    return CDX9Renderer::Create(static_cast<unsigned int>(width), static_cast<unsigned int>(height), flags, desc.window,
                                desc.window, adapter, devType, NiDX9Renderer::FBFMT_UNKNOWN, 0,
                                NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE, NiDX9Renderer::SWAPEFFECT_DISCARD,
                                CRenderer::MultisampleMode(g_multiSampleType), 1, 0);
}

bool CRenderer::Create(SRendererDesc desc)
{
    // A second Create neither replaces the device nor touches the stored settings; Destroy has to
    // come first.
    if (m_pkRenderer)
        return false;
    m_width = desc.width;
    m_height = desc.height;
    m_bStencil = desc.stencil;
    m_bMultiThreaded = desc.multiThreaded;
    m_bitDepth = desc.bitDepth;
    m_hWnd = desc.window;
    if (CDX9Renderer::EnsureDirect3D())
        m_displayModes->Init(desc.fullScreen, desc.bitDepth);
    m_multisample = MultisampleMode(g_multiSampleType);
    EnsureEngineObjects();
    // m_width and m_height go in by reference and may come back fitted to a display mode.
    CDX9Renderer* pkRenderer = CreateDX9Renderer(*m_displayModes, desc, m_width, m_height, m_useFlags);
    if (!pkRenderer)
    {
        // The engine objects made above are kept on this path. Destroy releases them before it
        // tests for a device, so they go even if no device was ever made.
        m_displayModes->Clear();
        DebugTrace("%s", "Direct3D renderer creation failed.");
        DebugTrace("%s", NiDX9Renderer::GetLastErrorString());
        return false;
    }
    pkRenderer->IncRefCount();
    m_pkRenderer = pkRenderer;
    m_pkRenderer->SetDeviceHooks(&CallDeviceLostHook, &CallDeviceResetHook);

    m_spAccumulator = new CAccumulator(this);
    m_spAccumulator->IncRefCount();
    // The same object is held through two members with a reference each, matching the two releases
    // in Destroy.
    m_spSorter = m_spAccumulator;
    m_spSorter->IncRefCount();
    m_pkRenderer->SetBackgroundColor(NiColorA(m_background[0], m_background[1], m_background[2], 1.0f));
    m_pkRenderer->SetSorter(m_spSorter);

    // The debug font: without it there are no screen texts (one report).
    m_pkFont = desc.fontPath.empty() ? nullptr : NiFont::Create(m_pkRenderer, desc.fontPath.c_str());
    if (m_pkFont)
    {
        m_pkFont->IncRefCount();
        m_spInfoText = new Ni2DString(m_pkFont, 1, 512, "", NiColorA(0.0f, 0.0f, 0.0f, 1.0f), 400, 0);
        m_spInfoText2 = new Ni2DString(m_pkFont, 1, 512, "", NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 400, 50);
        m_spDebugText = new Ni2DString(m_pkFont, 1, 512, "", NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 400, 50);
        for (Ni2DString* text : {m_spInfoText, m_spInfoText2, m_spDebugText})
            text->IncRefCount();
    }
    else if (!desc.fontPath.empty())
    {
        // A missing debug font costs the screen texts only: one line in the debug output.
        DebugTrace("The debug font %s could not be read: no screen texts.", desc.fontPath.c_str());
    }

    // Read back from the device, since the back buffer it made need not have the size asked for.
    // The globals and the horizon buffer must agree with the real size.
    const D3DPRESENT_PARAMETERS& params = m_pkRenderer->GetPresentParams();
    m_width = static_cast<int32_t>(params.BackBufferWidth);
    m_height = static_cast<int32_t>(params.BackBufferHeight);
    g_screenWidth = m_width;
    g_screenHeight = m_height;
    m_horizon.width = m_width;
    m_horizon.height = m_height;
    // One entry per pixel column, all at 0, the bottom edge, so nothing is hidden yet: a width of
    // 1024 gives 1024 zeros. The test keeps a negative width from turning into a huge size_t.
    m_horizon.columns.assign(static_cast<size_t>(m_width > 0 ? m_width : 0), 0.0f);

    SetMipMapLodBias(false);
    const D3DCAPS9& caps = m_pkRenderer->GetDeviceCaps();
    ms_maxTextureWidth = static_cast<int32_t>(caps.MaxTextureWidth);
    ms_maxTextureHeight = static_cast<int32_t>(caps.MaxTextureHeight);
    PrintConsole("Caps maxTextureWidth(%d) maxTextureHeight(%d)", ms_maxTextureWidth, ms_maxTextureHeight);
    m_pkRenderer->AddResetNotificationFunc(&CRenderer::RendererResetNotification, nullptr);
    return true;
}

void CRenderer::Destroy()
{
    // The engine objects go with the device, before the engine shuts down; the lists hold
    // pointers into the scenes, which may go too.
    ClearRenderLists();
    // Done before the device test, so that it also covers a Create that failed. Calling Destroy
    // again is harmless, as the second call returns at that test.
    ReleaseEngineObjects();
    *m_spDebugLines = SDebugLines();
    if (!m_pkRenderer)
        return;
    // The callback and the sorter are detached first, while the renderer still exists, so it is
    // not left holding a pointer to the accumulator released below.
    m_pkRenderer->RemoveResetNotificationFunc(&CRenderer::RendererResetNotification);
    m_pkRenderer->SetSorter(nullptr);
    // The texts were made on the font, so they are released before it.
    RendererRelease(m_spDebugText);
    RendererRelease(m_spInfoText2);
    RendererRelease(m_spInfoText);
    RendererRelease(m_pkFont);
    RendererRelease(m_spSorter);
    RendererRelease(m_spAccumulator);
    CDX9Renderer* pkRenderer = m_pkRenderer;
    // The member is cleared before the last step, so code that runs while the renderer is being
    // torn down and looks at this object finds no device instead of a dying one.
    m_pkRenderer = nullptr;
    m_pCurCamera = nullptr;
    pkRenderer->DecRefCount();
    // The modes point into the Direct3D object's description, which may go with the device.
    m_displayModes->Clear();
}

unsigned int CRenderer::Recreate(int32_t width, int32_t height)
{
    if (!m_pkRenderer || width <= 0 || height <= 0)
        return 0;
    // Flags and multisample mode are the ones Create stored; only the size is new.
    const unsigned int result =
        m_pkRenderer->Recreate(static_cast<unsigned int>(width), static_cast<unsigned int>(height), m_useFlags, nullptr,
                               NiDX9Renderer::FBFMT_UNKNOWN, 0, NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE,
                               NiDX9Renderer::SWAPEFFECT_DISCARD, m_multisample, 1, 0);
    // Read back for every result: when the device returns with its former size, the members must
    // show that size and not the one requested. The horizon columns restart at 0 even if the width
    // is unchanged.
    const D3DPRESENT_PARAMETERS& params = m_pkRenderer->GetPresentParams();
    m_width = static_cast<int32_t>(params.BackBufferWidth);
    m_height = static_cast<int32_t>(params.BackBufferHeight);
    g_screenWidth = m_width;
    g_screenHeight = m_height;
    m_horizon.width = m_width;
    m_horizon.height = m_height;
    m_horizon.columns.assign(static_cast<size_t>(m_width > 0 ? m_width : 0), 0.0f);
    return result;
}

bool CRenderer::RendererResetNotification(bool beforeReset, void*)
{
    if (beforeReset)
    {
        // Materials remake their shaders after the reset.
        NiMaterial::UnloadShadersForAllMaterials();
        CallDeviceLostHook();
    }
    else
    {
        CallDeviceResetHook();
    }
    return true;
}

// ---- device state

void CRenderer::SetRenderState(uint32_t state, uint32_t value)
{
    if (m_pkRenderer && m_pkRenderer->GetRenderState())
        m_pkRenderer->GetRenderState()->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value);
}

void CRenderer::GetClipPlaneEnable(uint32_t& value) const
{
    // Written first, so the caller gets 0, no planes enabled, when there is no device.
    value = 0;
    if (m_pkRenderer && m_pkRenderer->GetRenderState())
        value = m_pkRenderer->GetRenderState()->GetRenderState(D3DRS_CLIPPLANEENABLE);
}

void CRenderer::SetClipPlaneEnable(uint32_t value)
{
    SetRenderState(D3DRS_CLIPPLANEENABLE, value);
}

void CRenderer::DisableClipPlanes()
{
    SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
}

void CRenderer::SetHeightClipPlane(float height, float sign)
{
    if (!m_pkRenderer || !m_pkRenderer->GetD3DDevice())
        return;
    const float plane[4] = {0.0f, 0.0f, sign, height * sign};
    m_pkRenderer->GetD3DDevice()->SetClipPlane(0, plane);
    // The state is a bit mask, bit n for plane n. Writing 1 enables plane 0 and switches off any
    // other plane.
    SetClipPlaneEnable(1);
}

void CRenderer::SetMipMapLodBias(bool terrain)
{
    // Sampler states are 32-bit integers, so the float's bit pattern is passed, not its converted
    // value: -2.0f goes in as 0xC0000000.
    if (m_pkRenderer && m_pkRenderer->GetRenderState())
        m_pkRenderer->GetRenderState()->SetSamplerState(
            0, D3DSAMP_MIPMAPLODBIAS, NiDX9RenderState::FloatBits(terrain ? ms_terrainMipmapBias : ms_mipmapBias));
}

bool CRenderer::SaveScreenShot(const char* path, int32_t format)
{
    // Recorded ahead of the checks, so GetLastScreenShot names the last path asked for, even if
    // nothing was written; a null path leaves it empty.
    m_lastScreenshot = path ? path : "";
    if (!m_pkRenderer || !path || format < 0 || format > 4)
        return false;
    PrintConsole("%s", path);
    return SaveRenderTargetToFile(m_pkRenderer->GetD3DDevice(), path, static_cast<D3DXIMAGE_FILEFORMAT>(format));
}
