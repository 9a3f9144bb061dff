// The renderer's frame cycle, clears, cameras and render-target groups.
#include "engine/dx9/NiDX9Renderer.h"

#include "engine/dx9/NiDX9TextureData.h"

#include <cstring>

namespace
{
// Clear flags of the engine.
const unsigned int kClearColor = 1;
// The flags are separate bits that combine, so mode 5 clears colour and depth and leaves the
// stencil alone.
const unsigned int kClearStencil = 2;
const unsigned int kClearDepth = 4;

// The rows land in the matrix in row order, so afRows[3] becomes _41 to _44, where row-vector
// matrices keep their translation.
void SetRows(D3DMATRIX& kMatrix, const float afRows[4][4])
{
    // The size comes from the destination because afRows is a pointer here, and its sizeof would
    // not be the 64 bytes of the matrix.
    std::memcpy(kMatrix.m, afRows, sizeof(kMatrix.m));
}

// The cast is unchecked and passes null through as null, so callers test the result before using
// it.
NiDX92DBufferData* BufferData(Ni2DBuffer::RendererData* pkData)
{
    // Every 2D buffer data this renderer makes is one of its buffer data classes.
    return static_cast<NiDX92DBufferData*>(pkData);
}

// Zero, negative and NaN input all fail the comparison and give 0. Converting a negative float
// straight to unsigned would be undefined.
unsigned int Truncate(float fValue)
{
    return fValue > 0.0f ? static_cast<unsigned int>(fValue) : 0u;
}
} // namespace

// Buffer 0 stands for the whole group. With no current group the size is 0 by 0, and callers that
// divide by it have to test for that.
void NiDX9Renderer::GetCurrentTargetSize(unsigned int& uiWidth, unsigned int& uiHeight) const
{
    uiWidth = m_pkCurrRenderTargetGroup ? m_pkCurrRenderTargetGroup->GetWidth(0) : 0;
    uiHeight = m_pkCurrRenderTargetGroup ? m_pkCurrRenderTargetGroup->GetHeight(0) : 0;
}

// Port rectangles are fractions of the target with y pointing up, while device viewports count
// pixels down from the top. On an 800 by 600 target, left 0.5, right 1, top 1 and bottom 0.5 give
// X 400, Y 0, width 400 and height 300: the upper right quarter.
void NiDX9Renderer::ViewportFromRect(const NiRect<float>& kPort, unsigned int uiWidth, unsigned int uiHeight,
                                     D3DVIEWPORT9& kViewport)
{
    const float fW = static_cast<float>(uiWidth);
    const float fH = static_cast<float>(uiHeight);
    kViewport.X = Truncate(kPort.m_left * fW);
    kViewport.Y = Truncate((1.0f - kPort.m_top) * fH);
    kViewport.Width = Truncate((kPort.m_right - kPort.m_left) * fW);
    kViewport.Height = Truncate((kPort.m_top - kPort.m_bottom) * fH);
    kViewport.MinZ = 0.0f;
    kViewport.MaxZ = 1.0f;
}

//------------------------------------------------------------------------------------------------
// Frames.

bool NiDX9Renderer::Do_BeginFrame()
{
    // A lost device: the frame runs with every device operation skipped.
    if (!LostDeviceRestore())
        return true;
    // The steps below run only inside an open scene; if BeginScene fails, the display queue and
    // the lights stay as they were.
    if (FAILED(m_pkD3DDevice9->BeginScene()))
        return false;
    // Drops buffers that were queued in an earlier frame but not displayed, so that they are not
    // shown with this one.
    m_kBuffersToUseAtDisplayFrame.RemoveAll();
    if (m_pkLightManager)
    {
        // Lights deleted on other threads leave the manager under the same locks.
        LockPrecacheMutex();
        m_pkLightManager->DisableActiveLights();
        UnlockPrecacheMutex();
    }
    PerformPrecache();
    return true;
}

// Closes the scene opened by Do_BeginFrame. A lost device counts as success, and neither EndScene
// nor the vertex buffer manager's frame step runs.
bool NiDX9Renderer::Do_EndFrame()
{
    if (m_bDeviceLost)
        return true;
    if (FAILED(m_pkD3DDevice9->EndScene()))
        return false;
    // The frame advances only after EndScene has succeeded, so a failed end does not count as a
    // frame for the vertex buffers.
    if (m_spVBManager)
        m_spVBManager->IncrementFrame();
    return true;
}

// Shows the buffers that Do_EndUsingRenderTargetGroup queued, in the order they were queued. A
// group that was begun but not ended has put nothing in the queue.
bool NiDX9Renderer::Do_DisplayFrame()
{
    if (m_bDeviceLost)
        return true;
    while (!m_kBuffersToUseAtDisplayFrame.IsEmpty())
    {
        // The entry leaves the queue before it is displayed, and the local pointer holds it during
        // the call. The loop therefore ends even if DisplayFrame fails.
        NiDX92DBufferDataPtr spData = m_kBuffersToUseAtDisplayFrame.RemoveHead();
        if (spData)
            spData->DisplayFrame();
    }
    return true;
}

//------------------------------------------------------------------------------------------------
// Clears.

void NiDX9Renderer::Do_ClearBuffer(const NiRect<float>* pkR, unsigned int uiMode)
{
    // Mode 0 returns before the viewport is touched, so beginning a group without a clear does not
    // go through the viewport change below.
    if (uiMode == 0 || m_bDeviceLost || !m_pkD3DDevice9)
        return;
    unsigned int uiWidth, uiHeight;
    GetCurrentTargetSize(uiWidth, uiHeight);
    // Without a rectangle the whole target is cleared. D3DRECT holds edges, not a width and
    // height, so x2 and y2 are the target size itself.
    D3DRECT kRect = {0, 0, static_cast<LONG>(uiWidth), static_cast<LONG>(uiHeight)};
    if (pkR)
    {
        // The same upward y as in ViewportFromRect is flipped here: top 1 becomes row 0, and on a
        // target 600 high bottom 0.25 becomes row 450.
        const float fW = static_cast<float>(uiWidth);
        const float fH = static_cast<float>(uiHeight);
        kRect.x1 = static_cast<LONG>(pkR->m_left * fW);
        kRect.y1 = static_cast<LONG>((1.0f - pkR->m_top) * fH);
        kRect.x2 = static_cast<LONG>(pkR->m_right * fW);
        kRect.y2 = static_cast<LONG>((1.0f - pkR->m_bottom) * fH);
    }

    DWORD uiFlags = (uiMode & kClearColor) ? D3DCLEAR_TARGET : 0;
    NiDX9DepthStencilBufferData* pkDepth =
        m_pkCurrRenderTargetGroup
            ? NiDynamicCast(NiDX9DepthStencilBufferData,
                            BufferData(m_pkCurrRenderTargetGroup->GetDepthStencilBufferRendererData()))
            : nullptr;
    // Direct3D 9 fails the whole Clear call when depth or stencil is asked for and the bound
    // surface lacks it. Dropping those flags lets the colour clear still go through.
    if (pkDepth && pkDepth->GetSurface())
    {
        if ((uiMode & kClearDepth) && pkDepth->HasDepthComponent())
            uiFlags |= D3DCLEAR_ZBUFFER;
        if ((uiMode & kClearStencil) && pkDepth->HasStencilComponent())
            uiFlags |= D3DCLEAR_STENCIL;
    }

    // Clear is clipped to the current viewport, so the viewport is first opened to the full
    // target. It stays that way afterwards: a camera port set before a clear is gone and the
    // camera has to be set again.
    m_kD3DPort = {0, 0, uiWidth, uiHeight, 0.0f, 1.0f};
    m_pkD3DDevice9->SetViewport(&m_kD3DPort);
    m_pkD3DDevice9->Clear(1, &kRect, uiFlags, m_uiBackground, m_fZClear, m_uiStencilClear);
}

//------------------------------------------------------------------------------------------------
// Cameras.

void NiDX9Renderer::Do_SetCameraData(const NiPoint3& kWorldLoc, const NiPoint3& kWorldDir, const NiPoint3& kWorldUp,
                                     const NiPoint3& kWorldRight, const NiFrustum& kFrustum, const NiRect<float>& kPort)
{
    // With a lost device nothing is cached either, so Do_GetCameraData later returns the last
    // camera that was really set.
    if (m_bDeviceLost || !m_pkD3DDevice9)
        return;
    const NiPoint3& L = kWorldLoc;
    const NiPoint3& D = kWorldDir;
    const NiPoint3& U = kWorldUp;
    const NiPoint3& R = kWorldRight;

    // The view matrix is for row vectors: the camera axes form its columns and the last row moves
    // the eye to the origin. A point at L + 5D becomes (0, 0, 5), provided that the axes are
    // orthogonal and of unit length.
    const float afView[4][4] = {
        {R.x, U.x, D.x, 0.0f}, {R.y, U.y, D.y, 0.0f}, {R.z, U.z, D.z, 0.0f}, {-L.Dot(R), -L.Dot(U), -L.Dot(D), 1.0f}};
    SetRows(m_kD3DView, afView);
    m_pkD3DDevice9->SetTransform(D3DTS_VIEW, &m_kD3DView);
    // The inverse is written out directly, with the axes as rows and the location last. It matches
    // the view matrix only for orthonormal axes, and Do_GetCameraData reads the camera back from
    // these rows.
    const float afWorld[4][4] = {
        {R.x, R.y, R.z, 0.0f}, {U.x, U.y, U.z, 0.0f}, {D.x, D.y, D.z, 0.0f}, {L.x, L.y, L.z, 1.0f}};
    SetRows(m_kInvView, afWorld);

    // The model-space axes start out equal to the world-space ones; Do_RenderPoints replaces them
    // with axes turned into the particles' own space.
    m_kCamRight = m_kModelCamRight = R;
    m_kCamUp = m_kModelCamUp = U;
    m_bModelCameraStale = false;
    m_fNearDepth = kFrustum.m_fNear;
    m_fDepthRange = kFrustum.m_fFar - kFrustum.m_fNear;

    // Right and left, top and bottom, and far and near must differ, since the differences are
    // divisors below.
    const float l = kFrustum.m_fLeft, r = kFrustum.m_fRight, t = kFrustum.m_fTop, b = kFrustum.m_fBottom;
    const float n = kFrustum.m_fNear, f = kFrustum.m_fFar;
    // A swap negates both the x scale and the x offset, which mirrors the whole picture from left
    // to right, including an off-centre frustum.
    const float fSwap = GetLeftRightSwap() ? -1.0f : 1.0f;
    // Both branches count on the zeros: the perspective one leaves _44 at 0 and the orthographic
    // one leaves _34 at 0. Values from a previous camera of the other kind would spoil w.
    std::memset(&m_kD3DProj, 0, sizeof(m_kD3DProj));
    m_kD3DProj._11 = fSwap * 2.0f / (r - l);
    m_kD3DProj._22 = 2.0f / (t - b);
    if (kFrustum.m_bOrtho)
    {
        // In an orthographic view w stays 1, so the offsets sit in the last row. Depth runs
        // linearly from 0 at near to 1 at far: with near 1 and far 101, z = 101 gives 1.01 - 0.01
        // = 1.
        m_kD3DProj._41 = -fSwap * (r + l) / (r - l);
        m_kD3DProj._42 = -(t + b) / (t - b);
        m_kD3DProj._33 = 1.0f / (f - n);
        m_kD3DProj._43 = -n / (f - n);
        m_kD3DProj._44 = 1.0f;
    }
    else
    {
        // In perspective w becomes the view depth, so the offsets are multiplied by z and the
        // frustum sides are extents at distance 1. With near 1 and far 101, _33 is 1.01 and _43 is
        // -1.01: z = 1 gives 0, and z = 101 gives 101 / 101 = 1.
        m_kD3DProj._31 = -fSwap * (r + l) / (r - l);
        m_kD3DProj._32 = -(t + b) / (t - b);
        m_kD3DProj._33 = f / (f - n);
        m_kD3DProj._34 = 1.0f;
        m_kD3DProj._43 = -f * n / (f - n);
    }
    m_pkD3DDevice9->SetTransform(D3DTS_PROJECTION, &m_kD3DProj);

    unsigned int uiWidth, uiHeight;
    // The port is scaled by the current group's size, so the group must be begun before the camera
    // is set. Without a group the viewport comes out empty.
    GetCurrentTargetSize(uiWidth, uiHeight);
    D3DVIEWPORT9 kViewport;
    ViewportFromRect(kPort, uiWidth, uiHeight, kViewport);
    m_pkD3DDevice9->SetViewport(&kViewport);

    if (m_spRenderState)
        m_spRenderState->SetCameraNearAndFar(kFrustum.m_fNear, kFrustum.m_fFar);

    // The frustum and port are kept as given, because Do_GetCameraData could not recover them
    // exactly from the matrices.
    m_kCachedFrustum = kFrustum;
    m_kCachedPort = kPort;
    // The revision and the stamp change on each camera that is set, even one equal to the last.
    m_uiCameraRevision++;
    m_uiCameraStamp = NiShaderInputRevision::NewStamp();
}

// Sets a camera under which x and y from 0 to 1 cover the target, with (0, 0) at the top left. It
// fills the same cached members as Do_SetCameraData, so Do_GetCameraData works after either.
void NiDX9Renderer::Do_SetScreenSpaceCameraData(const NiRect<float>* pkPort)
{
    if (m_bDeviceLost || !m_pkD3DDevice9)
        return;
    unsigned int uiWidth, uiHeight;
    GetCurrentTargetSize(uiWidth, uiHeight);
    const float fW = static_cast<float>(uiWidth);
    const float fH = static_cast<float>(uiHeight);

    // This is the view of an eye at (0.5, 0.5, -1) looking along +z with up at -y. The point (0,
    // 0, 0) becomes (-0.5, 0.5, 1), which the projection scales by 2 to the top left corner (-1,
    // 1).
    const float afView[4][4] = {
        {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {-0.5f, 0.5f, 1.0f, 1.0f}};
    SetRows(m_kD3DView, afView);
    const float afWorld[4][4] = {
        {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.5f, 0.5f, -1.0f, 1.0f}};
    SetRows(m_kInvView, afWorld);
    m_pkD3DDevice9->SetTransform(D3DTS_VIEW, &m_kD3DView);

    m_kCamRight = m_kModelCamRight = NiPoint3(1.0f, 0.0f, 0.0f);
    m_kCamUp = m_kModelCamUp = NiPoint3(0.0f, -1.0f, 0.0f);
    m_bModelCameraStale = false;
    m_fNearDepth = 1.0f;
    m_fDepthRange = 9999.0f;

    // The last row shifts by half a texel; an empty target gets no shift.
    const float fShiftX = fW > 0.0f ? -1.0f / fW : 0.0f;
    const float fShiftY = fH > 0.0f ? 1.0f / fH : 0.0f;
    // The depth terms are 1 / (10000 - 1) for near 1 and far 10000, so geometry at z = 0, one unit
    // in front of the eye, gets depth 0. They have to agree with the near and far values stored
    // above and below.
    const float afProj[4][4] = {{2.0f, 0.0f, 0.0f, 0.0f},
                                {0.0f, 2.0f, 0.0f, 0.0f},
                                {0.0f, 0.0f, 0.00010001f, 0.0f},
                                {fShiftX, fShiftY, -0.00010001f, 1.0f}};
    SetRows(m_kD3DProj, afProj);
    m_pkD3DDevice9->SetTransform(D3DTS_PROJECTION, &m_kD3DProj);

    // Without a port the viewport covers the full target, and the cached port becomes the matching
    // full rectangle: left 0, right 1, top 1, bottom 0.
    D3DVIEWPORT9 kViewport = {0, 0, uiWidth, uiHeight, 0.0f, 1.0f};
    if (pkPort)
    {
        ViewportFromRect(*pkPort, uiWidth, uiHeight, kViewport);
        m_kCachedPort = *pkPort;
    }
    else
    {
        m_kCachedPort = NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f);
    }
    m_pkD3DDevice9->SetViewport(&kViewport);
    if (m_spRenderState)
        m_spRenderState->SetCameraNearAndFar(1.0f, 10000.0f);

    // The cached frustum carries the same shift as the matrix. At width 800, left plus right is
    // 1/800 over a width of 1, so the projection formula of Do_SetCameraData would give the same
    // -1/800 offset.
    const float fHalfW = fW > 0.0f ? 1.0f / (2.0f * fW) : 0.0f;
    const float fHalfH = fH > 0.0f ? 1.0f / (2.0f * fH) : 0.0f;
    m_kCachedFrustum = NiFrustum(fHalfW - 0.5f, fHalfW + 0.5f, 0.5f - fHalfH, -0.5f - fHalfH, 1.0f, 10000.0f, true);
    m_uiCameraRevision++;
    m_uiCameraStamp = NiShaderInputRevision::NewStamp();
}

// Reads back the camera that was set last. With a lost device the output arguments are left
// untouched, so callers should fill them beforehand.
void NiDX9Renderer::Do_GetCameraData(NiPoint3& kWorldLoc, NiPoint3& kWorldDir, NiPoint3& kWorldUp,
                                     NiPoint3& kWorldRight, NiFrustum& kFrustum, NiRect<float>& kPort)
{
    if (m_bDeviceLost)
        return;
    kWorldRight = NiPoint3(m_kInvView._11, m_kInvView._12, m_kInvView._13);
    kWorldUp = NiPoint3(m_kInvView._21, m_kInvView._22, m_kInvView._23);
    kWorldDir = NiPoint3(m_kInvView._31, m_kInvView._32, m_kInvView._33);
    kWorldLoc = NiPoint3(m_kInvView._41, m_kInvView._42, m_kInvView._43);
    kFrustum = m_kCachedFrustum;
    kPort = m_kCachedPort;
}

//------------------------------------------------------------------------------------------------
// Render-target groups.

bool NiDX9Renderer::Do_BeginUsingRenderTargetGroup(NiRenderTargetGroup* pkTarget, unsigned int uiClearMode)
{
    // A lost device reports success without making the group current, so drawing code can carry on
    // as usual.
    if (m_bDeviceLost)
        return true;
    if (!pkTarget || !m_pkD3DDevice9)
        return false;
    // Targets left over from a group with more buffers are unbound first. Index 0 is left out
    // because Direct3D 9 does not allow render target 0 to be null.
    for (unsigned int i = 1; i < NiDX92DBufferData::MAX_COLOR_TARGETS; i++)
        NiDX92DBufferData::ClearRenderTarget(m_pkD3DDevice9, i);

    // A buffer that cannot be bound sends the frame to the default group.
    auto kFallBack = [&]() {
        // The comparison ends the recursion: if the default group itself cannot be bound, nothing
        // more is tried. The result is false even when the default group was bound, so the caller
        // learns that its own target is not in use.
        if (pkTarget != m_spDefaultRenderTargetGroup && m_spDefaultRenderTargetGroup)
            Do_BeginUsingRenderTargetGroup(m_spDefaultRenderTargetGroup, uiClearMode);
        return false;
    };
    for (unsigned int i = 0; i < pkTarget->GetBufferCount(); i++)
    {
        NiDX92DBufferData* pkData = BufferData(pkTarget->GetBufferRendererData(i));
        if (pkData && !pkData->SetRenderTarget(m_pkD3DDevice9, i))
            return kFallBack();
    }
    NiDX9DepthStencilBufferData* pkDepth =
        NiDynamicCast(NiDX9DepthStencilBufferData, BufferData(pkTarget->GetDepthStencilBufferRendererData()));
    // A depth buffer with data is bound. A group with no depth buffer at all unbinds the previous
    // surface, which could be too small or differently multisampled for the new colour target.
    if (pkDepth)
    {
        if (!pkDepth->SetDepthTarget(m_pkD3DDevice9))
            return kFallBack();
    }
    else if (!pkTarget->GetDepthStencilBuffer() && !NiDX92DBufferData::ClearDepthStencil(m_pkD3DDevice9))
    {
        return kFallBack();
    }

    // The group becomes current only once its buffers are bound, and it must be current before the
    // clear, which takes its size and depth buffer from it.
    m_pkCurrRenderTargetGroup = pkTarget;
    if (NiIsKindOf(NiDX9OnscreenBufferData, BufferData(pkTarget->GetBufferRendererData(0))))
        m_pkCurrOnscreenRenderTargetGroup = pkTarget;
    Do_ClearBuffer(nullptr, uiClearMode);
    return true;
}

// Queues the group's displayable buffers for Do_DisplayFrame and leaves no group current. Nothing
// is presented here, so a group can be begun and ended several times in one frame.
bool NiDX9Renderer::Do_EndUsingRenderTargetGroup()
{
    if (m_bDeviceLost)
        return true;
    if (m_pkCurrRenderTargetGroup)
    {
        for (unsigned int i = 0; i < m_pkCurrRenderTargetGroup->GetBufferCount(); i++)
        {
            NiDX92DBufferDataPtr spData = BufferData(m_pkCurrRenderTargetGroup->GetBufferRendererData(i));
            // The search keeps a buffer from being queued twice: a back buffer used for the scene
            // and again for the interface is displayed once.
            if (spData && spData->CanDisplayFrame() && !m_kBuffersToUseAtDisplayFrame.FindPos(spData))
                m_kBuffersToUseAtDisplayFrame.AddTail(spData);
        }
    }
    m_pkCurrRenderTargetGroup = nullptr;
    m_pkCurrOnscreenRenderTargetGroup = nullptr;
    return true;
}

// Returns null between groups, that is, after Do_EndUsingRenderTargetGroup and before the next
// successful begin.
const NiRenderTargetGroup* NiDX9Renderer::GetCurrentRenderTargetGroup() const
{
    return m_pkCurrRenderTargetGroup;
}

// Checks a group without binding anything. Each colour buffer is compared with the ones before it
// and with the depth buffer.
bool NiDX9Renderer::ValidateRenderTargetGroup(NiRenderTargetGroup* pkTarget)
{
    if (!pkTarget || pkTarget->GetBufferCount() > GetMaxBuffersPerRenderTargetGroup())
        return false;
    NiDepthStencilBuffer* pkDepthBuffer = pkTarget->GetDepthStencilBuffer();
    for (unsigned int i = 0; i < pkTarget->GetBufferCount(); i++)
    {
        Ni2DBuffer* pkBuffer = pkTarget->GetBuffer(i);
        NiDX92DBufferData* pkData = BufferData(pkTarget->GetBufferRendererData(i));
        if (!pkBuffer || !pkData || !pkData->GetSurface())
            return false;
        // With a single colour buffer this loop does not run, so a lone multisampled target is
        // accepted. Once there are several, an earlier one that is multisampled or differs in size
        // rejects the group.
        for (unsigned int j = 0; j < i; j++)
        {
            NiDX92DBufferData* pkEarlier = BufferData(pkTarget->GetBufferRendererData(j));
            D3DSURFACE_DESC kDesc;
            if (!pkEarlier || !pkEarlier->GetSurface() || FAILED(pkEarlier->GetSurface()->GetDesc(&kDesc)))
                return false;
            if (kDesc.MultiSampleType != D3DMULTISAMPLE_NONE)
                return false;
            if (pkBuffer->GetWidth() != kDesc.Width || pkBuffer->GetHeight() != kDesc.Height)
                return false;
            // Only the total bits per pixel are compared, so two different 32-bit formats may
            // share a group.
            if (!GetIndependentBufferBitDepths())
            {
                const NiPixelFormat* pkFormat = pkBuffer->GetPixelFormat();
                if (!pkFormat || pkFormat->GetBitsPerPixel() != GetFormatBitDepth(kDesc.Format))
                    return false;
            }
        }
        if (pkDepthBuffer && !IsDepthBufferCompatible(pkBuffer, pkDepthBuffer))
            return false;
    }
    NiDX9DepthStencilBufferData* pkDepth =
        NiDynamicCast(NiDX9DepthStencilBufferData, BufferData(pkTarget->GetDepthStencilBufferRendererData()));
    // A group without depth data passes; depth data that is there must also have its surface.
    return !pkDepth || pkDepth->GetSurface();
}

// No depth buffer is compatible with anything, while a missing colour buffer is compatible with
// nothing.
bool NiDX9Renderer::IsDepthBufferCompatible(Ni2DBuffer* pkBuffer, NiDepthStencilBuffer* pkDSBuffer)
{
    if (!pkBuffer)
        return false;
    if (!pkDSBuffer)
        return true;
    // The depth buffer may be larger than the colour buffer but not smaller: a 1024 by 1024 depth
    // buffer serves an 800 by 600 target.
    if (pkBuffer->GetWidth() > pkDSBuffer->GetWidth() || pkBuffer->GetHeight() > pkDSBuffer->GetHeight())
        return false;
    NiDX92DBufferData* pkColor = BufferData(pkBuffer->GetRendererData());
    NiDX92DBufferData* pkDepth = BufferData(pkDSBuffer->GetRendererData());
    D3DSURFACE_DESC kColor, kDepth;
    if (!pkColor || !pkDepth || !pkColor->GetSurface() || !pkDepth->GetSurface() ||
        FAILED(pkColor->GetSurface()->GetDesc(&kColor)) || FAILED(pkDepth->GetSurface()->GetDesc(&kDepth)))
        return false;
    // Direct3D 9 needs the same multisampling on both surfaces, in type as well as in quality.
    if (kColor.MultiSampleType != kDepth.MultiSampleType || kColor.MultiSampleQuality != kDepth.MultiSampleQuality)
        return false;
    return ms_pkD3D9 && SUCCEEDED(ms_pkD3D9->CheckDepthStencilMatch(m_uiAdapter, m_eDevType, m_eAdapterFormat,
                                                                    kColor.Format, kDepth.Format));
}

// Without a front buffer format the back buffer's format is used in its place. Null means that
// there is no device description or no fitting depth format.
const NiPixelFormat* NiDX9Renderer::FindClosestDepthStencilFormat(const NiPixelFormat* pkFrontBufferFormat,
                                                                  unsigned int uiDepthBPP,
                                                                  unsigned int uiStencilBPP) const
{
    if (!m_pkDeviceDesc)
        return nullptr;
    const D3DPRESENT_PARAMETERS& kParams = GetPresentParams();
    const D3DFORMAT eFront =
        pkFrontBufferFormat ? NiDX9TextureData::GetD3DFormat(*pkFrontBufferFormat) : kParams.BackBufferFormat;
    // The depth table of the kind of mode the device runs in.
    const D3DFORMAT eFormat = m_pkDeviceDesc->FindDepthStencilFormat(kParams.BackBufferFormat, eFront, uiDepthBPP,
                                                                     uiStencilBPP, kParams.Windowed != FALSE);
    if (eFormat == D3DFMT_UNKNOWN)
        return nullptr;
    NiPixelFormat* pkFormat = nullptr;
    // Each format object is made once and kept in the map, so equal requests get the same pointer.
    // Callers must not delete it, as later calls hand it out again.
    if (!m_kDepthStencilFormats.GetAt(static_cast<unsigned int>(eFormat), pkFormat))
    {
        pkFormat = NiDX9TextureData::CreatePixelFormat(eFormat);
        m_kDepthStencilFormats.SetAt(static_cast<unsigned int>(eFormat), pkFormat);
    }
    return pkFormat;
}
