/*
 * Guards drawing calls with a frame state and passes the permitted ones to Do_ hooks that a
 * concrete renderer supplies or overrides. A displayed frame runs BeginFrame, EndFrame,
 * DisplayFrame; an off-screen one runs BeginOffScreenFrame and EndOffScreenFrame and has no
 * display step. Within a frame one render target group at a time may be in use, and camera
 * settings, clears and batches are dropped while none is. The renderer lock is held for as long as
 * a group is in use. A static pointer to the current renderer serves the Remove functions.
 */
#include "engine/main/NiRenderer.h"
#include "engine/main/NiShaderInputRevision.h"

#include "engine/main/NiCamera.h"
#include "engine/main/NiShaderProgramDirectory.h"
#include "engine/main/NiStandardMaterial.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriStrips.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiRenderer, NiObject);

namespace
{
// The generated programs are kept in the shader program directory; null while none is set.
const char* NiShaderProgramDirectoryGet()
{
    return NiShaderProgramDirectory::Get();
}
} // namespace
// The renderer constructed last; a plain pointer that holds no reference, cleared by that
// renderer's destructor.
NiRenderer* NiRenderer::ms_pkRenderer = nullptr;
bool NiRenderer::ms_bAutoWriteProgramCache = true;
bool NiRenderer::ms_bWriteDebugProgramData = true;
bool NiRenderer::ms_bLoadProgramCache = true;
bool NiRenderer::ms_bLockProgramCache = false;

NiRenderer::NiRenderer()
    : m_pkCurrProp(nullptr),
      m_pkCurrEffects(nullptr),
      m_bRenderTargetGroupActive(false),
      m_eFrameState(FRAMESTATE_OUTSIDE_FRAME),
      m_uiFrameID(0),
      m_bBatchRendering(false)
{
    ms_pkRenderer = this;
    // The renderer's default material is an input of the standard material's shader choice.
    NiShaderInputRevision::MoveShared();
    NiMaterialNodeLibraryPtr spLibrary = NiStandardMaterialNodeLibrary::CreateStandardNodeLibrary();
    NiStandardMaterial* pkMaterial = new NiStandardMaterial(spLibrary, false);
    pkMaterial->AddDefaultFallbacks();
    // Sets the initial default only; ApplyDefaultMaterial uses m_spCurrentDefaultMaterial, which
    // this constructor leaves empty.
    m_spInitialDefaultMaterial = pkMaterial;
}

NiRenderer::~NiRenderer()
{
    // A renderer constructed later may have taken over the static pointer, and destroying the
    // older one must not clear it.
    if (ms_pkRenderer == this)
    {
        ms_pkRenderer = nullptr;
        NiShaderInputRevision::MoveShared();
    }
    // Released after the static pointer is cleared, so a Remove call made while the current
    // renderer's members go finds no renderer and does nothing.
    m_spErrorShader = nullptr;
    m_spCurrentDefaultMaterial = nullptr;
    m_spInitialDefaultMaterial = nullptr;
    m_spAccum = nullptr;
}

const NiPixelFormat* NiRenderer::FindClosestDepthStencilFormat(const NiPixelFormat* pkFrontBufferFormat) const
{
    return FindClosestDepthStencilFormat(pkFrontBufferFormat, 32, 8);
}

bool NiRenderer::PrecacheGeometry(NiGeometry*, unsigned int, unsigned int)
{
    // The base class precaches nothing and reports false; a renderer that can do it overrides
    // this.
    return false;
}

bool NiRenderer::SaveScreenShot(const char*, unsigned int)
{
    return false;
}

NiShader* NiRenderer::GetErrorShader() const
{
    return m_spErrorShader;
}

void NiRenderer::SetErrorShader(NiShader* pkErrorShader)
{
    // Null is ignored, so an error shader can be replaced through here but not removed.
    if (pkErrorShader)
        m_spErrorShader = pkErrorShader;
}

void NiRenderer::SetDefaultProgramCache(NiFragmentMaterial* pkMaterial)
{
    // Reads the static cache flags and the program directory at the time of the call; changing
    // them later does not reach a material already set up.
    SetDefaultProgramCache(pkMaterial, ms_bAutoWriteProgramCache, ms_bWriteDebugProgramData, ms_bLoadProgramCache,
                           ms_bLockProgramCache, NiShaderProgramDirectoryGet());
}

void NiRenderer::Do_LockRenderer()
{}

void NiRenderer::Do_UnlockRenderer()
{}

void NiRenderer::Do_BeginBatch(NiPropertyState* pkPropertyState, NiDynamicEffectState* pkEffectState)
{
    // Kept as plain pointers with no reference taken, so both states must outlive their use by the
    // renderer.
    m_pkCurrProp = pkPropertyState;
    m_pkCurrEffects = pkEffectState;
}

void NiRenderer::Do_EndBatch()
{}

void NiRenderer::Do_BatchRenderShape(NiTriShape* pkShape)
{
    if (!pkShape)
        return;
    // The shape's own states replace those given to BeginBatch, and must be current before the
    // render hook is called.
    m_pkCurrProp = pkShape->GetPropertyState();
    m_pkCurrEffects = pkShape->GetEffectState();
    Do_RenderShape(pkShape);
}

void NiRenderer::Do_BatchRenderStrips(NiTriStrips* pkStrips)
{
    if (!pkStrips)
        return;
    m_pkCurrProp = pkStrips->GetPropertyState();
    m_pkCurrEffects = pkStrips->GetEffectState();
    Do_RenderTristrips(pkStrips);
}

bool NiRenderer::ApplyDefaultMaterial(NiGeometry* pkGeometry)
{
    // Null geometry gives false without touching the material.
    return pkGeometry && pkGeometry->AddAndActivateMaterial(m_spCurrentDefaultMaterial, 0xFFFFFFFF);
}

bool NiRenderer::BeginFrame()
{
    if (m_eFrameState != FRAMESTATE_OUTSIDE_FRAME)
        return false;
    if (!Do_BeginFrame())
        return false;
    // Set only once the hook has succeeded, so after a failure the state is still outside and
    // BeginFrame may be called again.
    m_eFrameState = FRAMESTATE_INSIDE_FRAME;
    return true;
}

bool NiRenderer::EndFrame()
{
    if (m_eFrameState != FRAMESTATE_INSIDE_FRAME)
        return false;
    if (!Do_EndFrame())
    {
        // A failed end gives the frame up: DisplayFrame will refuse it, and the next BeginFrame
        // can start afresh.
        m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
        return false;
    }
    m_eFrameState = FRAMESTATE_WAITING_FOR_DISPLAY;
    return true;
}

bool NiRenderer::DisplayFrame()
{
    if (m_eFrameState != FRAMESTATE_WAITING_FOR_DISPLAY)
        return false;
    bool bResult = Do_DisplayFrame();
    // The frame is over whether or not it could be shown, but only a successful display advances
    // the ID: two shown frames with a failed one between them raise it by 2.
    m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
    if (bResult)
        m_uiFrameID++;
    return bResult;
}

bool NiRenderer::BeginOffScreenFrame()
{
    if (m_eFrameState != FRAMESTATE_OUTSIDE_FRAME)
        return false;
    if (!Do_BeginFrame())
        return false;
    // Distinct from the ordinary inside state, so EndFrame cannot close an off-screen frame, nor
    // EndOffScreenFrame an ordinary one.
    m_eFrameState = FRAMESTATE_INSIDE_OFFSCREEN_FRAME;
    return true;
}

bool NiRenderer::EndOffScreenFrame()
{
    if (m_eFrameState != FRAMESTATE_INSIDE_OFFSCREEN_FRAME)
        return false;
    bool bResult = Do_EndFrame();
    // Goes straight outside even if the hook failed; the frame ID does not change, as nothing is
    // displayed.
    m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
    return bResult;
}

bool NiRenderer::BeginUsingRenderTargetGroup(NiRenderTargetGroup* pkTarget, unsigned int uiClearMode)
{
    // Groups do not nest: the one in use must be ended before another can begin.
    if (!IsFrameOpen() || m_bRenderTargetGroupActive)
        return false;
    if (!pkTarget)
        return false;
    // On success the lock stays held until EndUsingRenderTargetGroup, so each successful begin
    // needs its matching end. A refusal by the hook releases it at once.
    LockRenderer();
    if (!Do_BeginUsingRenderTargetGroup(pkTarget, uiClearMode))
    {
        UnlockRenderer();
        return false;
    }
    m_bRenderTargetGroupActive = true;
    return true;
}

bool NiRenderer::BeginUsingDefaultRenderTargetGroup(unsigned int uiClearMode)
{
    if (!IsFrameOpen() || m_bRenderTargetGroupActive)
        return false;
    // The default group passes through the same checks, so a renderer that has none gets false
    // here.
    return BeginUsingRenderTargetGroup(GetDefaultRenderTargetGroup(), uiClearMode);
}

bool NiRenderer::EndUsingRenderTargetGroup()
{
    if (!IsFrameOpen() || !m_bRenderTargetGroupActive)
        return false;
    // If the hook fails, the lock stays held and the group stays active, so the call can be
    // repeated.
    if (!Do_EndUsingRenderTargetGroup())
        return false;
    UnlockRenderer();
    m_bRenderTargetGroupActive = false;
    return true;
}

void NiRenderer::BeginBatch(NiPropertyState* pkPropertyState, NiDynamicEffectState* pkEffectState)
{
    // Ignored without any report if no group is in use or a batch is already open; the first
    // batch's states then stay in force.
    if (!IsFrameOpen() || !m_bRenderTargetGroupActive || m_bBatchRendering)
        return;
    m_bBatchRendering = true;
    Do_BeginBatch(pkPropertyState, pkEffectState);
}

void NiRenderer::EndBatch()
{
    if (!IsFrameOpen() || !m_bRenderTargetGroupActive || !m_bBatchRendering)
        return;
    Do_EndBatch();
    m_bBatchRendering = false;
}

void NiRenderer::SetScreenSpaceCameraData(const NiRect<float>* pkPort)
{
    if (IsFrameOpen() && m_bRenderTargetGroupActive)
        Do_SetScreenSpaceCameraData(pkPort);
}

void NiRenderer::SetCameraData(const NiCamera* pkCamera)
{
    if (!pkCamera || !IsFrameOpen() || !m_bRenderTargetGroupActive)
        return;
    // Columns 0, 1 and 2 of a camera's rotation are its direction, up and right vectors;
    // GetCameraData writes them back in the same order.
    const NiMatrix3& kRot = pkCamera->GetWorldRotate();
    Do_SetCameraData(pkCamera->GetWorldTranslate(), kRot.GetCol(0), kRot.GetCol(1), kRot.GetCol(2),
                     pkCamera->GetViewFrustum(), pkCamera->GetViewPort());
}

void NiRenderer::GetCameraData(NiCamera* pkCamera)
{
    if (!pkCamera)
        return;
    NiPoint3 kLoc(0.0f, 0.0f, 0.0f), kDir(0.0f, 0.0f, 0.0f), kUp(0.0f, 0.0f, 0.0f), kRight(0.0f, 0.0f, 0.0f);
    NiFrustum kFrustum;
    NiRect<float> kPort(0.0f, 0.0f, 0.0f, 0.0f);
    if (IsFrameOpen() && m_bRenderTargetGroupActive)
        Do_GetCameraData(kLoc, kDir, kUp, kRight, kFrustum, kPort);

    NiTransform kWorld;
    kWorld.m_Rotate.SetCol(0, kDir);
    kWorld.m_Rotate.SetCol(1, kUp);
    kWorld.m_Rotate.SetCol(2, kRight);
    kWorld.m_Translate = kLoc;
    // The camera data carries no scale, so the transform gets 1.
    kWorld.m_fScale = 1.0f;
    // The local transform relative to the parent, then the world transform from it.
    pkCamera->SetWorldTransform(kWorld);
    pkCamera->Update(0.0f, false);
    pkCamera->SetViewFrustum(kFrustum);
    pkCamera->SetViewport(kPort);
}

void NiRenderer::BatchRenderShape(NiTriShape* pkShape)
{
    // Tests for a frame and a group but not for an open batch; the default hook takes its states
    // from the shape itself.
    if (IsFrameOpen() && m_bRenderTargetGroupActive)
        Do_BatchRenderShape(pkShape);
}

void NiRenderer::BatchRenderStrips(NiTriStrips* pkStrips)
{
    if (IsFrameOpen() && m_bRenderTargetGroupActive)
        Do_BatchRenderStrips(pkStrips);
}

void NiRenderer::ClearBuffer(const NiRect<float>* pkR, unsigned int uiMode)
{
    if (IsFrameOpen() && m_bRenderTargetGroupActive)
        Do_ClearBuffer(pkR, uiMode);
}

// The lock may be taken again by the thread that holds it, and only the outermost level reaches
// the hook: lock, lock, unlock, unlock calls Do_LockRenderer once and Do_UnlockRenderer once.
void NiRenderer::LockRenderer()
{
    m_kRendererLock.Lock();
    // Read after locking, when the count belongs to this thread; 1 means it has just entered from
    // outside.
    if (m_kRendererLock.GetCurrentLockCount() == 1)
        Do_LockRenderer();
}

void NiRenderer::UnlockRenderer()
{
    // Tested before the unlock, so the hook still runs under the lock and sees a count of 1 at the
    // outermost level.
    if (m_kRendererLock.GetCurrentLockCount() == 1)
        Do_UnlockRenderer();
    m_kRendererLock.Unlock();
}

// Static, like the other Remove functions, so a caller needs no renderer pointer; with no current
// renderer there is nothing to purge and the call does nothing.
void NiRenderer::RemoveGeometryData(NiGeometryData* pkData)
{
    if (ms_pkRenderer)
        ms_pkRenderer->PurgeGeometryData(pkData);
}

void NiRenderer::RemoveMaterial(NiMaterialProperty* pkMaterial)
{
    if (ms_pkRenderer)
        ms_pkRenderer->PurgeMaterial(pkMaterial);
}

void NiRenderer::RemoveEffect(NiDynamicEffect* pkEffect)
{
    if (ms_pkRenderer)
        ms_pkRenderer->PurgeEffect(pkEffect);
}

void NiRenderer::RemoveScreenTextureRendererData(NiScreenTexture* pkScreenTexture)
{
    if (ms_pkRenderer)
        ms_pkRenderer->PurgeScreenTextureRendererData(pkScreenTexture);
}

void NiRenderer::RemoveSkinPartitionRendererData(NiSkinPartition* pkSkinPartition)
{
    if (ms_pkRenderer)
        ms_pkRenderer->PurgeSkinPartitionRendererData(pkSkinPartition);
}

void NiRenderer::RemoveSkinInstance(NiSkinInstance* pkSkinInstance)
{
    if (ms_pkRenderer)
        ms_pkRenderer->PurgeSkinInstance(pkSkinInstance);
}

void NiRenderer::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiRenderer::ms_RTTI.GetName()));
}

void* NiRenderer::LockDynamicTexture(NiTexture::RendererData*, int& iPitch)
{
    // The base class has no dynamic textures: the pitch is zeroed so the caller does not read a
    // stale value beside the null pointer.
    iPitch = 0;
    return nullptr;
}

bool NiRenderer::UnLockDynamicTexture(NiTexture::RendererData*)
{
    return false;
}
