/*
 * Keeps the settings of one Direct3D 9 texture stage and writes them to the device when the stage
 * is configured. Stage and sampler states live in a group object taken at construction, while the
 * texture, matrix and transform flags stay in the stage. ConfigureStage sends the group's states,
 * then the texture, then the transform, and skips the states when a stamp and a revision show they
 * are still in force. DisableStage switches off the stages left unused. Stages made by
 * CreateNewStage come from a locked pool and go back to it, and SetD3DRenderer must supply a
 * renderer before any state is sent.
 */
#include "engine/dx9/NiD3DTextureStage.h"

#include "engine/dx9/NiD3DObjectPool.h"
#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/system/NiCriticalSection.h"

#include <algorithm>
#include <cstring>

NiDX9Renderer* NiD3DTextureStage::ms_pkRenderer = nullptr;
IDirect3DDevice9* NiD3DTextureStage::ms_pkD3DDevice = nullptr;
NiDX9RenderState* NiD3DTextureStage::ms_pkRenderState = nullptr;
// Turns the engine texture into a Direct3D one and reports whether it has mipmaps and
// non-power-of-two sizes. While this is null, ConfigureStage binds no texture.
NiD3DTextureStage::TEXTUREPREPAREFUNC NiD3DTextureStage::ms_pfnPrepareTexture = nullptr;
NiD3DObjectPool<NiD3DTextureStage>* NiD3DTextureStage::ms_pkPool = nullptr;
NiCriticalSection* NiD3DTextureStage::ms_pkPoolLock = nullptr;

namespace
{

// Filter mode -> minification, magnification and mip filters.
const unsigned int g_aauiStageFilters[6][3] = {
    {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_NONE},     {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_NONE},
    {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR}, {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT},
    {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_LINEAR},   {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_POINT},
};
// Clamp mode -> U and V addressing.
const unsigned int g_aauiStageClamps[4][2] = {
    {D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP},
    {D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP},
    {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP},
    {D3DTADDRESS_WRAP, D3DTADDRESS_WRAP},
};
// Engine sampler indices.
constexpr unsigned int STAGE_SAMPLER_ADDRESSU = NiD3DTextureStageGroup::GetSamplerStateIndex(D3DSAMP_ADDRESSU);
// These engine indices are for the group's sampler states. Calls made directly on the render state
// take the D3DSAMP numbers instead, so the two must not be mixed.
constexpr unsigned int STAGE_SAMPLER_ADDRESSV = NiD3DTextureStageGroup::GetSamplerStateIndex(D3DSAMP_ADDRESSV);
constexpr unsigned int STAGE_SAMPLER_MAGFILTER = NiD3DTextureStageGroup::GetSamplerStateIndex(D3DSAMP_MAGFILTER);
constexpr unsigned int STAGE_SAMPLER_MINFILTER = NiD3DTextureStageGroup::GetSamplerStateIndex(D3DSAMP_MINFILTER);
constexpr unsigned int STAGE_SAMPLER_MIPFILTER = NiD3DTextureStageGroup::GetSamplerStateIndex(D3DSAMP_MIPFILTER);
constexpr unsigned int STAGE_CAPS_NONPOW2_CONDITIONAL = 0x4;
constexpr unsigned int STAGE_CAPS_NONPOW2_FULL = 0x8;

// Relies on D3DMATRIX storing its 16 floats row after row: row 3 starts 12 floats after _11, at
// _41.
const float* StageRow(const D3DMATRIX& kMatrix, unsigned int uiRow)
{
    return &kMatrix._11 + uiRow * 4;
}
float* StageRow(D3DMATRIX& kMatrix, unsigned int uiRow)
{
    return &kMatrix._11 + uiRow * 4;
}

} // namespace

NiD3DTextureStage::NiD3DTextureStage()
{
    m_pkGroup = NiD3DTextureStageGroup::GetFreeGroup();
}

NiD3DTextureStage::~NiD3DTextureStage()
{
    NiD3DTextureStageGroup::ReleaseGroup(m_pkGroup);
    m_pkGroup = nullptr;
}

void NiD3DTextureStage::CreatePool()
{
    if (!ms_pkPoolLock)
        ms_pkPoolLock = new NiCriticalSection;
    ms_pkPoolLock->Lock();
    if (!ms_pkPool)
        ms_pkPool = new NiD3DObjectPool<NiD3DTextureStage>(8);
    ms_pkPoolLock->Unlock();
}

// The pool is deleted under the lock, and the lock is released before it is deleted itself. A
// pooled stage released after this finds no pool, and Recycle deletes it.
void NiD3DTextureStage::DestroyPool()
{
    if (!ms_pkPoolLock)
        return;
    ms_pkPoolLock->Lock();
    delete ms_pkPool;
    ms_pkPool = nullptr;
    ms_pkPoolLock->Unlock();
    delete ms_pkPoolLock;
    ms_pkPoolLock = nullptr;
}

NiD3DTextureStagePtr NiD3DTextureStage::CreateNewStage()
{
    CreatePool();
    ms_pkPoolLock->Lock();
    NiD3DTextureStage* pkStage = ms_pkPool->Take();
    ms_pkPoolLock->Unlock();
    // Marks the stage as the pool's, so that Recycle gives it back instead of deleting it.
    pkStage->m_bPooled = true;
    return pkStage;
}

void NiD3DTextureStage::DeleteThis()
{
    Recycle();
}

// A pooled stage keeps its group and only empties it, so the next user starts without the previous
// states. The global entry is dropped before the stage goes back, so an idle stage does not hold
// on to it.
void NiD3DTextureStage::Recycle()
{
    if (!m_bPooled || !ms_pkPool)
    {
        m_spGlobalEntry = nullptr;
        delete this;
        return;
    }
    m_pkTexture = nullptr;
    m_pkGroup->RemoveAllStageStates();
    m_pkGroup->RemoveAllSamplerStates();
    m_spGlobalEntry = nullptr;
    m_uiStage = 0;
    m_uiTextureSource = 0;
    m_usObjectTexture = 0;
    m_uiTextureTransformFlags = 0;
    m_bTextureTransform = false;
    ms_pkPoolLock->Lock();
    ms_pkPool->GiveBack(this);
    ms_pkPoolLock->Unlock();
}

// Null clears the renderer, device and render state together; ConfigureStage and DisableStage then
// return without doing anything.
void NiD3DTextureStage::SetD3DRenderer(NiDX9Renderer* pkRenderer)
{
    NiD3DUtility::HoldDevice(ms_pkD3DDevice, pkRenderer ? pkRenderer->GetD3DDevice() : nullptr);
    ms_pkRenderer = pkRenderer;
    ms_pkRenderState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
}

void NiD3DTextureStage::SetStageState(unsigned int uiState, unsigned int uiValue, bool bSave)
{
    // The switch follows the flags: D3DTTFF_COUNT2 turns the transform on, while D3DTTFF_DISABLE,
    // or D3DTTFF_PROJECTED without a count, turns it off. ApplyTextureTransform reads the switch,
    // not the group's state.
    if (uiState == D3DTSS_TEXTURETRANSFORMFLAGS)
        m_bTextureTransform = uiValue != D3DTTFF_DISABLE && uiValue != D3DTTFF_PROJECTED;
    m_pkGroup->SetStageState(uiState, uiValue, bSave);
}

void NiD3DTextureStage::SetSamplerState(unsigned int uiIndex, unsigned int uiValue, bool bSave, bool bUseMapValue)
{
    m_pkGroup->SetSamplerState(uiIndex, uiValue, bSave, bUseMapValue);
}

// Mode 2, for example, sets linear minification, magnification and mip filters. A mode outside 0
// to 5 leaves the group as it is.
void NiD3DTextureStage::ApplyFilterMode(unsigned int uiFilterMode)
{
    if (uiFilterMode >= 6)
        return;
    // The group holds the mode's states while its revision stays from when they were set.
    if (uiFilterMode == m_uiKeptFilterMode && m_pkGroup->GetRevision() == m_uiKeptFilterRevision)
        return;
    SetSamplerState(STAGE_SAMPLER_MINFILTER, g_aauiStageFilters[uiFilterMode][0]);
    SetSamplerState(STAGE_SAMPLER_MAGFILTER, g_aauiStageFilters[uiFilterMode][1]);
    SetSamplerState(STAGE_SAMPLER_MIPFILTER, g_aauiStageFilters[uiFilterMode][2]);
    m_uiKeptFilterMode = uiFilterMode;
    // Read after the three calls, because setting states can itself move the revision; an earlier
    // value would make the next call set them again.
    m_uiKeptFilterRevision = m_pkGroup->GetRevision();
}

// Mode 1 clamps U and wraps V. The revision belongs to the whole group, so an unrelated change
// that moves it also makes this method set both states again.
void NiD3DTextureStage::ApplyClampMode(unsigned int uiClampMode)
{
    if (uiClampMode >= 4)
        return;
    if (uiClampMode == m_uiKeptClampMode && m_pkGroup->GetRevision() == m_uiKeptClampRevision)
        return;
    SetSamplerState(STAGE_SAMPLER_ADDRESSU, g_aauiStageClamps[uiClampMode][0]);
    SetSamplerState(STAGE_SAMPLER_ADDRESSV, g_aauiStageClamps[uiClampMode][1]);
    m_uiKeptClampMode = uiClampMode;
    m_uiKeptClampRevision = m_pkGroup->GetRevision();
}

// On an unknown mode the result is false and the three outputs keep their values.
bool NiD3DTextureStage::GetFilterStates(unsigned int uiFilterMode, unsigned int& uiMin, unsigned int& uiMag,
                                        unsigned int& uiMip)
{
    if (uiFilterMode >= 6)
        return false;
    uiMin = g_aauiStageFilters[uiFilterMode][0];
    uiMag = g_aauiStageFilters[uiFilterMode][1];
    uiMip = g_aauiStageFilters[uiFilterMode][2];
    return true;
}

bool NiD3DTextureStage::GetClampStates(unsigned int uiClampMode, unsigned int& uiU, unsigned int& uiV)
{
    if (uiClampMode >= 4)
        return false;
    uiU = g_aauiStageClamps[uiClampMode][0];
    uiV = g_aauiStageClamps[uiClampMode][1];
    return true;
}

// Without an entry in the group the stage number is the answer, so stage 2 reads coordinate set 2.
unsigned int NiD3DTextureStage::GetTexCoordIndex() const
{
    unsigned int uiValue = 0;
    bool bSave = false;
    return m_pkGroup->GetStageState(D3DTSS_TEXCOORDINDEX, uiValue, bSave) ? uiValue : m_uiStage;
}

bool NiD3DTextureStage::GetTexCoordIndexSaveFlag() const
{
    unsigned int uiValue = 0;
    bool bSave = false;
    return m_pkGroup->GetStageState(D3DTSS_TEXCOORDINDEX, uiValue, bSave) && bSave;
}

// Nonzero flags switch the transform on; zero leaves the switch as SetStageState last set it. The
// global is looked up by name here, but its value is read later, when the transform is applied.
void NiD3DTextureStage::SetTextureTransformFlags(unsigned int uiFlags, const char* pcGlobalName)
{
    m_uiTextureTransformFlags = uiFlags;
    if (uiFlags)
        m_bTextureTransform = true;
    if (pcGlobalName && (uiFlags >> TSTTF_SOURCE_SHIFT) == TSTTF_SOURCE_GLOBAL)
        m_spGlobalEntry = NiShaderFactory::GetGlobalShaderConstantEntry(pcGlobalName);
    else
        m_spGlobalEntry = nullptr;
}

// An unknown kind returns false with the result untouched. The result must not be the same matrix
// as either input, because it is cleared before they are read.
bool NiD3DTextureStage::ComputeTextureTransform(unsigned int uiKind, const D3DMATRIX& kSource,
                                                const D3DMATRIX& kCameraToWorld, D3DMATRIX& kResult)
{
    if (uiKind < TSTTF_WORLD_PARALLEL || uiKind > TSTTF_DIFFUSE_CUBE_MAP)
        return false;
    // The clearing is needed later too: the fourth column is never written, and kinds that skip
    // row 4 in the loop add the source translation to these zeros.
    std::memset(&kResult, 0, sizeof(kResult));
    if (uiKind == TSTTF_CAMERA_SPHERE_MAP)
    {
        kResult._22 = 0.5f;
        kResult._31 = 0.5f;
        kResult._41 = 0.5f;
        kResult._42 = 0.5f;
        return true;
    }
    // Rotation rows: R(V S); row 4 from V's translation through S (kinds 1, 2) or S's own.
    for (unsigned int r = 0; r < 4; r++)
    {
        if (r == 3 && uiKind != TSTTF_WORLD_PARALLEL && uiKind != TSTTF_WORLD_PERSPECTIVE)
            break;
        const float* pfV = StageRow(kCameraToWorld, r);
        float* pfOut = StageRow(kResult, r);
        for (unsigned int c = 0; c < 3; c++)
            pfOut[c] =
                pfV[0] * StageRow(kSource, 0)[c] + pfV[1] * StageRow(kSource, 1)[c] + pfV[2] * StageRow(kSource, 2)[c];
    }
    // With a camera translation of (10, 0, 0) and a source whose only nonzero entries are _11 =
    // 0.5 and _41 = 0.25, _41 becomes 5.25 for the two world kinds and 0.25 for the others that
    // reach this point.
    for (unsigned int c = 0; c < 3; c++)
        StageRow(kResult, 3)[c] += StageRow(kSource, 3)[c];
    return true;
}

// The matrix goes straight to the device, past the render state, so it is sent on each call even
// when unchanged. The source bits choose where it comes from and the kind bits how it is combined
// with the inverse view.
void NiD3DTextureStage::ApplyTextureTransform()
{
    if (!m_bTextureTransform)
    {
        ms_pkRenderState->SetTextureStageState(m_uiStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        return;
    }
    const D3DTRANSFORMSTATETYPE eTransform = static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + m_uiStage);
    unsigned int uiSource = m_uiTextureTransformFlags >> TSTTF_SOURCE_SHIFT;
    unsigned int uiKind = m_uiTextureTransformFlags & TSTTF_KIND_MASK;
    D3DMATRIX kSource;
    if (uiSource == TSTTF_SOURCE_STAGE)
    {
        // The stage's own matrix is sent as it stands; the kind bits are not looked at for this
        // source.
        ms_pkD3DDevice->SetTransform(eTransform, &m_kTextureMatrix);
        return;
    }
    if (uiSource == TSTTF_SOURCE_GLOBAL)
    {
        // The global's value as it is now; one shorter than a matrix sets nothing.
        if (!m_spGlobalEntry || !m_spGlobalEntry->GetDataSource() || m_spGlobalEntry->GetDataSize() < sizeof(kSource))
            return;
        std::memcpy(&kSource, m_spGlobalEntry->GetDataSource(), sizeof(kSource));
    }
    else if (uiSource == TSTTF_SOURCE_STAGE_INPUT)
        kSource = m_kTextureMatrix;
    else
        return;
    if (uiKind == TSTTF_NONE)
    {
        ms_pkD3DDevice->SetTransform(eTransform, &kSource);
        return;
    }
    static D3DMATRIX s_kResult;
    if (ComputeTextureTransform(uiKind, kSource, ms_pkRenderer->GetInvView(), s_kResult))
        ms_pkD3DDevice->SetTransform(eTransform, &s_kResult);
}

// The result is true on every path, including when there is no renderer or no texture.
bool NiD3DTextureStage::ConfigureStage()
{
    if (!ms_pkRenderState || !ms_pkRenderer || !ms_pkD3DDevice)
        return true;
    // Stages past the blend limit have samplers but no texture stage states, so they get sampler
    // states and a texture only.
    const bool bBlendStage = m_uiStage < ms_pkRenderer->GetMaxTextureBlendStages();
    // The group's states and the coordinate index are applied unless they were applied to this
    // stage from the same group revision and no state of the stage changed since (its stamp
    // stayed): the render state holds them, and applying them again would set nothing.
    const uint64_t ulStamp = ms_pkRenderState->GetStageStamp(m_uiStage);
    if (ulStamp == 0 || ulStamp != m_ulAppliedStageStamp || m_uiAppliedStage != m_uiStage ||
        m_uiAppliedGroupRevision != m_pkGroup->GetRevision())
    {
        if (bBlendStage)
            m_pkGroup->ApplyStageStates(ms_pkRenderState, m_uiStage);
        m_pkGroup->ApplySamplerStates(ms_pkRenderState, m_uiStage);
        if (bBlendStage)
            ms_pkRenderState->SetTextureStageState(m_uiStage, D3DTSS_TEXCOORDINDEX, GetTexCoordIndex());
        m_uiAppliedStage = m_uiStage;
        m_uiAppliedGroupRevision = m_pkGroup->GetRevision();
        // Taken after the states are applied, since applying them can change the stamp. Any later
        // change to the stage then differs from this value and forces a new application.
        m_ulAppliedStageStamp = ms_pkRenderState->GetStageStamp(m_uiStage);
    }

    bool bChanged = false, bMipmap = false, bNonPow2 = false;
    IDirect3DBaseTexture9* pkD3DTexture = (m_pkTexture && ms_pfnPrepareTexture)
                                              ? ms_pfnPrepareTexture(m_pkTexture, bChanged, bMipmap, bNonPow2)
                                              : nullptr;
    // Null is set as well, so a texture left by an earlier user of the stage does not stay bound.
    // The transform is then skipped.
    ms_pkRenderState->SetTexture(m_uiStage, pkD3DTexture);
    if (!pkD3DTexture)
        return true;
    // The override goes to the render state and not to the group, which keeps its own mip filter
    // for a later texture that has mipmaps.
    if (!bMipmap)
        ms_pkRenderState->SetSamplerState(m_uiStage, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    unsigned int uiCaps = ms_pkRenderer->GetFlags();
    // With only conditional support, Direct3D 9 accepts non-power-of-two textures just with
    // clamped addressing and the wrap render states at zero, so the group's clamp mode is
    // overridden here.
    if (bNonPow2 && !(uiCaps & STAGE_CAPS_NONPOW2_FULL) && (uiCaps & STAGE_CAPS_NONPOW2_CONDITIONAL))
    {
        ms_pkRenderState->SetSamplerState(m_uiStage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        ms_pkRenderState->SetSamplerState(m_uiStage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        for (unsigned int i = 0; i < 16; i++)
        {
            // The sixteen wrap states lie in two separate enum ranges: i = 7 gives D3DRS_WRAP7,
            // and i = 9 gives D3DRS_WRAP8 + 1.
            D3DRENDERSTATETYPE eWrap = static_cast<D3DRENDERSTATETYPE>(i < 8 ? D3DRS_WRAP0 + i : D3DRS_WRAP8 + i - 8);
            if (ms_pkRenderState->GetRenderState(eWrap) != 0)
                ms_pkRenderState->SetRenderState(eWrap, 0);
        }
    }
    if (bBlendStage)
        ApplyTextureTransform();
    return true;
}

void NiD3DTextureStage::DisableStage(unsigned int uiFirstStage)
{
    if (!ms_pkRenderState || !ms_pkRenderer)
        return;
    // The stages from the render state's mark on are switched off already (the last pass that
    // used fewer stages did it, and nothing set them since).
    // Only the stages below the mark can hold anything to switch off.
    const unsigned int uiFrom = ms_pkRenderState->GetDisabledStagesFrom();
    if (uiFirstStage >= uiFrom)
        return;
    // With 8 blend stages, 16 samplers, a mark of 12 and a first stage of 2, stages 2 to 7 are
    // switched off in full and 8 to 11 lose only their texture.
    const unsigned int uiBlendStages = std::min(ms_pkRenderer->GetMaxTextureBlendStages(), uiFrom);
    const unsigned int uiSamplers = std::min(ms_pkRenderer->GetMaxSamplers(), uiFrom);
    unsigned int i = uiFirstStage;
    for (; i < uiBlendStages; i++)
    {
        ms_pkRenderState->SetTexture(i, nullptr);
        ms_pkRenderState->SetTextureStageState(i, D3DTSS_COLOROP, D3DTOP_DISABLE);
        ms_pkRenderState->SetTextureStageState(i, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        ms_pkRenderState->SetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    }
    // Starting no lower than the blend limit keeps this loop to sampler-only stages. When the mark
    // is below that limit, the loop does not run.
    for (i = std::max(i, ms_pkRenderer->GetMaxTextureBlendStages()); i < uiSamplers; i++)
        ms_pkRenderState->SetTexture(i, nullptr);
    // The mark moves down only after the loops, once everything from the first stage up is really
    // off.
    ms_pkRenderState->SetDisabledStagesFrom(uiFirstStage);
}

void NiD3DTextureStage::SetupTextureCoordinates(const NiTextureEffect* pkEffect, bool bSave)
{
    if (!pkEffect)
        return;
    SetupTextureCoordinates(static_cast<unsigned int>(pkEffect->GetTextureCoordGen()),
                            pkEffect->GetWorldProjectionMatrix(), pkEffect->GetWorldProjectionTranslation(), bSave);
}

// The states go to the group and the matrix to the stage, so nothing reaches the device until the
// stage is configured. The matrix is built from the inverse view at the time of the call and must
// be set up again after the camera moves.
void NiD3DTextureStage::SetupTextureCoordinates(unsigned int uiCoordMode, const NiMatrix3& kProjection,
                                                const NiPoint3& kTranslation, bool bSave)
{
    struct CoordSetup
    {
        unsigned int m_uiTexCoordIndex;
        unsigned int m_uiTransformFlags; // 0: the renderer's projected-texture flags
        bool m_bTranslate;
    };
    // Indexed by coordinate mode. The first two generate from positions and so include the
    // camera's translation; the others generate from directions, which have none. Zero is free as
    // a marker because as a flag it would mean D3DTTFF_DISABLE.
    static const CoordSetup s_akSetups[5] = {
        {D3DTSS_TCI_CAMERASPACEPOSITION, D3DTTFF_COUNT2, true},
        {D3DTSS_TCI_CAMERASPACEPOSITION, 0, true},
        {D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTTFF_COUNT2, false},
        {D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTTFF_COUNT3, false},
        {D3DTSS_TCI_CAMERASPACENORMAL, D3DTTFF_COUNT3, false},
    };
    if (uiCoordMode >= 5 || !ms_pkRenderer)
        return;
    const CoordSetup& kSetup = s_akSetups[uiCoordMode];
    unsigned int uiFlags =
        kSetup.m_uiTransformFlags ? kSetup.m_uiTransformFlags : ms_pkRenderer->GetProjectedTextureFlags();
    SetStageState(D3DTSS_TEXCOORDINDEX, kSetup.m_uiTexCoordIndex, bSave);
    SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, uiFlags, bSave);

    // T(i, j) = V row i . P row j; the translation row adds t (positions only: directions get t
    // alone).
    const D3DMATRIX& kV = ms_pkRenderer->GetInvView();
    // With a camera translation of (10, 0, 0), a first projection row of (0.5, 0, 0) and t.x =
    // 0.5, _41 is 5.5 for modes 0 and 1, and 0.5 for the others.
    for (unsigned int r = 0; r < 4; r++)
    {
        float* pfOut = StageRow(m_kTextureMatrix, r);
        const float* pfV = StageRow(kV, r);
        for (unsigned int c = 0; c < 3; c++)
        {
            if (r == 3 && !kSetup.m_bTranslate)
                pfOut[c] = (&kTranslation.x)[c];
            else
                pfOut[c] = pfV[0] * kProjection.GetEntry(c, 0) + pfV[1] * kProjection.GetEntry(c, 1) +
                           pfV[2] * kProjection.GetEntry(c, 2) + (r == 3 ? (&kTranslation.x)[c] : 0.0f);
        }
        // Written explicitly because the matrix is not cleared first and would otherwise keep its
        // old fourth column.
        pfOut[3] = 0.0f;
    }
}
