/*
 * Mirrors the device's render, texture-stage and sampler states, shaders, textures and vertex
 * format, so that setters can skip calls that would change nothing. InitRenderStates must run
 * first on a new or reset device: it writes known values to both sides, and the later comparisons
 * depend on the two agreeing. After that ApplyProperties turns an object's property state into
 * render states through lookup tables and the cached setters. Fog also draws on the camera range
 * and maximum fog value, which have to be set before the properties are applied. A change made
 * directly on the device, past this class, leaves the mirror wrong and later calls may be skipped.
 */
#include "engine/dx9/NiDX9RenderState.h"

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiDitherProperty.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiShadeProperty.h"
#include "engine/main/NiSpecularProperty.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiTransform.h"
#include "engine/main/NiWireframeProperty.h"
#include "engine/main/NiZBufferProperty.h"

#include <atomic>
#include <cstring>

namespace
{
// One row of the initial tables. The state is a plain number because render, texture-stage and
// sampler states share this type, and each loop casts it to its own enum.
struct InitialState
{
    unsigned int m_uiState;
    unsigned int m_uiValue;
};

// Direct3D takes float states as the raw bits in a DWORD, not as a converted number: F(1.0f) is
// 0x3F800000, not 1. Being constexpr, it can be used in the tables below.
constexpr unsigned int F(float fValue)
{
    return __builtin_bit_cast(unsigned int, fValue);
}

// Every render state the device knows, with the value a new device has.
const InitialState kInitialRenderStates[] = {
    {D3DRS_ZENABLE, D3DZB_TRUE},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, 1},
    {D3DRS_ALPHATESTENABLE, 0},
    {D3DRS_LASTPIXEL, 1},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAREF, 0},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_DITHERENABLE, 0},
    {D3DRS_ALPHABLENDENABLE, 0},
    {D3DRS_FOGENABLE, 0},
    {D3DRS_SPECULARENABLE, 0},
    {D3DRS_FOGCOLOR, 0},
    {D3DRS_FOGTABLEMODE, D3DFOG_NONE},
    {D3DRS_FOGSTART, F(0.0f)},
    {D3DRS_FOGEND, F(1.0f)},
    {D3DRS_FOGDENSITY, F(1.0f)},
    {D3DRS_RANGEFOGENABLE, 0},
    {D3DRS_STENCILENABLE, 0},
    {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_STENCILREF, 0},
    {D3DRS_STENCILMASK, 0xFFFFFFFF},
    {D3DRS_STENCILWRITEMASK, 0xFFFFFFFF},
    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
    {128, 0},
    {129, 0},
    {130, 0},
    {131, 0},
    {132, 0},
    {133, 0},
    {134, 0},
    {135, 0}, // WRAP0..7
    {D3DRS_CLIPPING, 1},
    {D3DRS_LIGHTING, 1},
    {D3DRS_AMBIENT, 0},
    {D3DRS_FOGVERTEXMODE, D3DFOG_NONE},
    {D3DRS_COLORVERTEX, 1},
    {D3DRS_LOCALVIEWER, 1},
    {D3DRS_NORMALIZENORMALS, 0},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
    {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
    {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
    {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
    {D3DRS_CLIPPLANEENABLE, 0},
    {D3DRS_POINTSIZE, F(1.0f)},
    {D3DRS_POINTSIZE_MIN, F(1.0f)},
    {D3DRS_POINTSPRITEENABLE, 0},
    {D3DRS_POINTSCALEENABLE, 0},
    {D3DRS_POINTSCALE_A, F(1.0f)},
    {D3DRS_POINTSCALE_B, F(0.0f)},
    {D3DRS_POINTSCALE_C, F(0.0f)},
    {D3DRS_MULTISAMPLEANTIALIAS, 1},
    {D3DRS_MULTISAMPLEMASK, 0xFFFFFFFF},
    {163, 0}, // PATCHEDGESTYLE
    {165, 0}, // DEBUGMONITORTOKEN
    {D3DRS_POINTSIZE_MAX, F(64.0f)},
    {D3DRS_INDEXEDVERTEXBLENDENABLE, 0},
    {D3DRS_COLORWRITEENABLE, 0x0F},
    {D3DRS_TWEENFACTOR, F(0.0f)},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {172, 3}, // POSITIONDEGREE cubic
    {173, 1}, // NORMALDEGREE linear
    {D3DRS_SCISSORTESTENABLE, 0},
    {D3DRS_SLOPESCALEDEPTHBIAS, 0},
    {D3DRS_ANTIALIASEDLINEENABLE, 0},
    {178, F(1.0f)},
    {179, F(1.0f)}, // MIN/MAXTESSELLATIONLEVEL
    {180, F(0.0f)},
    {181, F(0.0f)},
    {182, F(1.0f)},
    {183, F(0.0f)}, // ADAPTIVETESS_X..W
    {184, 0},       // ENABLEADAPTIVETESSELLATION
    {D3DRS_TWOSIDEDSTENCILMODE, 0},
    {D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_COLORWRITEENABLE1, 0x0F},
    {D3DRS_COLORWRITEENABLE2, 0x0F},
    {D3DRS_COLORWRITEENABLE3, 0x0F},
    {D3DRS_BLENDFACTOR, 0xFFFFFFFF},
    {D3DRS_SRGBWRITEENABLE, 0},
    {D3DRS_DEPTHBIAS, 0},
    {198, 0},
    {199, 0},
    {200, 0},
    {201, 0},
    {202, 0},
    {203, 0},
    {204, 0},
    {205, 0}, // WRAP8..15
    {D3DRS_SEPARATEALPHABLENDENABLE, 0},
    {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
    {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
    {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
};
// Stops the build when a row is added or dropped without this number being changed too.
// GetInitialRenderStateCount reports the same count.
static_assert(sizeof(kInitialRenderStates) / sizeof(kInitialRenderStates[0]) == 103);

// Stage 0 of the texture-stage table; later stages disable both operations and use their own
// coordinate set.
const InitialState kInitialTextureStates[] = {
    {D3DTSS_COLOROP, D3DTOP_MODULATE}, {D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {D3DTSS_COLORARG2, D3DTA_CURRENT}, {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_CURRENT},
    {D3DTSS_BUMPENVMAT00, 0},          {D3DTSS_BUMPENVMAT01, 0},
    {D3DTSS_BUMPENVMAT10, 0},          {D3DTSS_BUMPENVMAT11, 0},
    {D3DTSS_TEXCOORDINDEX, 0},         {D3DTSS_BUMPENVLSCALE, 0},
    {D3DTSS_BUMPENVLOFFSET, 0},        {D3DTSS_TEXTURETRANSFORMFLAGS, 0},
    {D3DTSS_COLORARG0, D3DTA_CURRENT}, {D3DTSS_ALPHAARG0, D3DTA_CURRENT},
    {D3DTSS_RESULTARG, D3DTA_CURRENT},
};

const InitialState kInitialSamplerStates[] = {
    {D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP},
    {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
    {D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP},
    {D3DSAMP_BORDERCOLOR, 0},
    {D3DSAMP_MAGFILTER, D3DTEXF_POINT},
    {D3DSAMP_MINFILTER, D3DTEXF_POINT},
    {D3DSAMP_MIPFILTER, D3DTEXF_NONE},
    {D3DSAMP_MIPMAPLODBIAS, 0},
    {D3DSAMP_MAXMIPLEVEL, 0},
    {D3DSAMP_MAXANISOTROPY, 1},
    {D3DSAMP_SRGBTEXTURE, 0},
    {D3DSAMP_ELEMENTINDEX, 0},
    {D3DSAMP_DMAPOFFSET, 256},
};

// By the engine's functions and actions.
const unsigned int kVertexBlend[5] = {D3DVBF_DISABLE, D3DVBF_1WEIGHTS, D3DVBF_1WEIGHTS, D3DVBF_2WEIGHTS,
                                      D3DVBF_3WEIGHTS};
// The position in this table is the engine's blend function number, and Create also uses it as the
// bit number in the source and destination caps masks. Reordering the rows would change both
// meanings.
const unsigned int kBlend[11] = {D3DBLEND_ONE,       D3DBLEND_ZERO,         D3DBLEND_SRCCOLOR,   D3DBLEND_INVSRCCOLOR,
                                 D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, D3DBLEND_SRCALPHA,   D3DBLEND_INVSRCALPHA,
                                 D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHASAT};
// Used for alpha and depth tests. It differs from kStencilTest at its two ends: here 0 is ALWAYS
// and 7 is NEVER, so the tables can't be swapped. An unknown function falls back to entry 0, which
// lets everything pass.
const unsigned int kTest[8] = {D3DCMP_ALWAYS,  D3DCMP_LESS,     D3DCMP_EQUAL,        D3DCMP_LESSEQUAL,
                               D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_NEVER};
// Here entry 0 is NEVER, so a stencil function past the table makes the stencil test fail.
const unsigned int kStencilTest[8] = {D3DCMP_NEVER,   D3DCMP_LESS,     D3DCMP_EQUAL,        D3DCMP_LESSEQUAL,
                                      D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_ALWAYS};
const unsigned int kStencilOp[6] = {D3DSTENCILOP_KEEP,    D3DSTENCILOP_ZERO,    D3DSTENCILOP_REPLACE,
                                    D3DSTENCILOP_INCRSAT, D3DSTENCILOP_DECRSAT, D3DSTENCILOP_INVERT};
// Row is the draw mode, column is whether left and right are swapped. A mirrored view reverses the
// winding on screen, so the second column holds the opposite culling; the last row draws both
// sides either way.
const D3DCULL kCull[4][2] = {
    {D3DCULL_CW, D3DCULL_CCW}, {D3DCULL_CW, D3DCULL_CCW}, {D3DCULL_CCW, D3DCULL_CW}, {D3DCULL_NONE, D3DCULL_NONE}};

// Table lookups of property fields; a field past its table takes entry 0.
template <size_t N>
unsigned int Lookup(const unsigned int (&auiTable)[N], unsigned int uiIndex)
{
    // With the 11 blend entries, index 6 gives D3DBLEND_SRCALPHA, while 11 or more gives entry 0,
    // D3DBLEND_ONE. A bad field therefore never reads outside the table.
    return uiIndex < N ? auiTable[uiIndex] : auiTable[0];
}

// The cast is unchecked and relies on the slot numbered T::GetType() holding a T. The result may
// be null, and the callers choose a default for that case.
template <class T>
const T* PropertyOf(const NiPropertyState* pkState)
{
    return static_cast<const T*>(pkState->GetProperty(T::GetType()));
}

// Builds a D3DCOLOR with full alpha. Fractions are cut off, not rounded: 0.5 becomes 127.5 and
// then 127, so a grey of 0.5 packs to 0xFF7F7F7F.
unsigned int PackFogColor(const NiColor& kColor)
{
    auto Channel = [](float f) {
        float fScaled = f * 255.0f;
        // Clamping comes before the cast, because a negative or too large float has no defined
        // unsigned value, and a channel above 255 would spill into the bits of its neighbour.
        fScaled = fScaled < 0.0f ? 0.0f : (fScaled > 255.0f ? 255.0f : fScaled);
        return static_cast<unsigned int>(fScaled);
    };
    return 0xFF000000 | (Channel(kColor.r) << 16) | (Channel(kColor.g) << 8) | Channel(kColor.b);
}
} // namespace

unsigned int NiDX9RenderState::FloatBits(float fValue)
{
    return F(fValue);
}

unsigned int NiDX9RenderState::GetInitialRenderStateCount()
{
    return sizeof(kInitialRenderStates) / sizeof(kInitialRenderStates[0]);
}

// Entries start as UNSET to show that the device's value is not yet known. The device reference
// taken here is given back in the destructor. With a null renderer there is no device, so
// InitRenderStates does nothing; the setters that call the device need one.
NiDX9RenderState::NiDX9RenderState(NiDX9Renderer* pkRenderer, const D3DCAPS9& kCaps)
    : m_kCurrentFogColor(0.0f, 0.0f, 0.0f), m_kD3DCaps9(kCaps), m_pkRenderer(pkRenderer)
{
    for (Entry& kEntry : m_akRenderStates)
        kEntry = {UNSET, UNSET};
    for (auto& akStage : m_aakTextureStageStates)
        for (Entry& kEntry : akStage)
            kEntry = {UNSET, UNSET};
    for (auto& akSampler : m_aakSamplerStates)
        for (Entry& kEntry : akSampler)
            kEntry = {UNSET, UNSET};
    // Each render state's stamps come from a range no other one uses, so that a stamp read from
    // one is never met again in another made later at the same place.
    static std::atomic<uint64_t> s_ulStageStampRanges{0};
    // The counter's old value plus one is moved up 40 bits, so the first object starts at 1 << 40
    // and the second at 2 << 40. That leaves 2^40 stamps between two starts. This must be done
    // before the loop below, which hands out the first stamps.
    m_ulLastStageStamp = (s_ulStageStampRanges.fetch_add(1, std::memory_order_relaxed) + 1) << 40;
    for (unsigned int uiStage = 0; uiStage < MAX_TEXTURE_STAGES; uiStage++)
        RenewStageStamp(uiStage);
    // ApplyAlpha uses this property when an object has none, so that case needs no branch of its
    // own.
    m_spDisabledAlphaProperty = new NiAlphaProperty;
    m_spDisabledAlphaProperty->SetFlags(0xEC);
    m_spDisabledAlphaProperty->SetTestRef(0);
    m_pkD3DDevice9 = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (m_pkD3DDevice9)
        m_pkD3DDevice9->AddRef();
}

// Builds the object and translates the device caps into its own flags and masks. It doesn't touch
// the device's states; InitRenderStates does that.
NiDX9RenderState* NiDX9RenderState::Create(NiDX9Renderer* pkRenderer, const D3DCAPS9& kCaps, bool bZBuffer)
{
    NiDX9RenderState* pkState = new NiDX9RenderState(pkRenderer, kCaps);
    // Table fog counts as usable only when the device offers both caps, because ApplyFog gives it
    // distances in camera units, which need W-based fog.
    if ((kCaps.RasterCaps & D3DPRASTERCAPS_FOGTABLE) && (kCaps.RasterCaps & D3DPRASTERCAPS_WFOG))
        pkState->m_uiFlags |= CAPS_TABLE_FOG;
    if (kCaps.TextureAddressCaps & D3DPTADDRESSCAPS_INDEPENDENTUV)
        pkState->m_uiFlags |= CAPS_INDEPENDENT_UV;
    // A blend caps bit stands for the blend value one above its position.
    for (unsigned int i = 0; i < 11; i++)
    {
        // For example, kBlend[6] is D3DBLEND_SRCALPHA with the value 5, so caps bit 1 << 4 is
        // tested, and bit 6 of the engine's mask is set if the device has it.
        const unsigned int uiCapsBit = 1u << (kBlend[i] - 1);
        if (kCaps.SrcBlendCaps & uiCapsBit)
            pkState->m_uiSrcAlphaCaps |= 1u << i;
        if (kCaps.DestBlendCaps & uiCapsBit)
            pkState->m_uiDestAlphaCaps |= 1u << i;
    }
    if (pkRenderer)
    {
        pkState->m_bMixedVP = pkRenderer->GetSWVertexSwitchable();
        // A device that can switch starts in hardware mode and changes through
        // SetSoftwareVertexProcessing. One that has software processing but can't switch is marked
        // as software for good.
        pkState->m_bSoftwareVP = pkRenderer->GetSWVertexCapable() && !pkState->m_bMixedVP;
    }
    pkState->m_bZBuffer = bZBuffer;
    if (bZBuffer)
        pkState->m_uiFlags |= CAPS_ZBUFFER;
    pkState->m_spConstantManager = NiDX9ShaderConstantManager::Create(pkRenderer, kCaps);
    return pkState;
}

NiDX9RenderState::~NiDX9RenderState()
{
    m_spDisabledAlphaProperty = nullptr;
    // The constant manager is let go while this object still holds its device reference.
    m_spConstantManager = nullptr;
    if (m_pkD3DDevice9)
        m_pkD3DDevice9->Release();
    // The default material is shared and outlives this object, but InitRenderStates may have hung
    // a record on it. Purging deletes that record and clears the slot, so that a later render
    // state builds a fresh one.
    if (NiMaterialProperty* pkDefault =
            static_cast<NiMaterialProperty*>(NiPropertyState::GetDefaultProperty(NiProperty::MATERIAL)))
        PurgeMaterial(pkDefault);
}

//------------------------------------------------------------------------------------------------
// Cached setters.

void NiDX9RenderState::SetRenderState(D3DRENDERSTATETYPE eState, unsigned int uiValue)
{
    const unsigned int uiIndex = static_cast<unsigned int>(eState);
    if (uiIndex >= MAX_RENDER_STATES)
        return;
    // This comparison is what saves the device call. It holds only while each change of a render
    // state also goes through this class.
    if (m_akRenderStates[uiIndex].m_uiCurrent == uiValue)
        return;
    m_pkD3DDevice9->SetRenderState(eState, uiValue);
    m_akRenderStates[uiIndex].m_uiCurrent = uiValue;
}

// Keeps the old value in a single slot, so saves don't nest. Starting from 1, setting 0 saves 1;
// setting 2 in the same way before a restore saves 0, and the 1 is lost.
void NiDX9RenderState::SaveAndSetRenderState(D3DRENDERSTATETYPE eState, unsigned int uiValue)
{
    const unsigned int uiIndex = static_cast<unsigned int>(eState);
    if (uiIndex >= MAX_RENDER_STATES)
        return;
    Entry& kEntry = m_akRenderStates[uiIndex];
    if (kEntry.m_uiCurrent != uiValue)
        m_pkD3DDevice9->SetRenderState(eState, uiValue);
    // The save happens even when the value is unchanged, so that a later restore doesn't bring
    // back an older saved value. It has to come before the current value is overwritten.
    kEntry.m_uiSaved = kEntry.m_uiCurrent;
    kEntry.m_uiCurrent = uiValue;
}

void NiDX9RenderState::RestoreSavedRenderState(D3DRENDERSTATETYPE eState)
{
    const unsigned int uiIndex = static_cast<unsigned int>(eState);
    if (uiIndex >= MAX_RENDER_STATES)
        return;
    Entry& kEntry = m_akRenderStates[uiIndex];
    // The saved value stays in its slot after a restore, so a second restore with no change
    // between them finds the two equal and does nothing.
    if (kEntry.m_uiSaved == kEntry.m_uiCurrent)
        return;
    m_pkD3DDevice9->SetRenderState(eState, kEntry.m_uiSaved);
    kEntry.m_uiCurrent = kEntry.m_uiSaved;
}

unsigned int NiDX9RenderState::GetSavedRenderState(D3DRENDERSTATETYPE eState) const
{
    const unsigned int uiIndex = static_cast<unsigned int>(eState);
    return uiIndex < MAX_RENDER_STATES ? m_akRenderStates[uiIndex].m_uiSaved : UNSET;
}

unsigned int NiDX9RenderState::GetRenderState(D3DRENDERSTATETYPE eState) const
{
    const unsigned int uiIndex = static_cast<unsigned int>(eState);
    return uiIndex < MAX_RENDER_STATES ? m_akRenderStates[uiIndex].m_uiCurrent : UNSET;
}

// Unlike SetRenderState and SetSamplerState, this doesn't compare first: each call within range
// reaches the device and renews the stage's stamp, even for an equal value.
void NiDX9RenderState::ChangeTextureStageState(unsigned int uiStage, D3DTEXTURESTAGESTATETYPE eState,
                                               unsigned int uiValue)
{
    const unsigned int uiIndex = static_cast<unsigned int>(eState);
    if (uiStage >= MAX_TEXTURE_STAGES || uiIndex >= MAX_TEXTURE_STAGE_STATES)
        return;
    Entry& kEntry = m_aakTextureStageStates[uiStage][uiIndex];
    m_pkD3DDevice9->SetTextureStageState(uiStage, eState, uiValue);
    kEntry.m_uiCurrent = uiValue;
    RenewStageStamp(uiStage);
    // These two states decide whether the stage uses its own coordinate set untransformed. The
    // entry must already hold the new value here, because the update reads it back from the cache.
    if (eState == D3DTSS_TEXCOORDINDEX || eState == D3DTSS_TEXTURETRANSFORMFLAGS)
        UpdatePlainCoordinateStage(uiStage);
    // Stages from m_uiDisabledStagesFrom up are taken as switched off. Enabling an operation or a
    // transform in one of them moves the mark just past it: with the mark at 2, a MODULATE on
    // stage 3 makes it 4. This code only raises the mark; disabling a stage doesn't lower it.
    if (uiStage >= m_uiDisabledStagesFrom &&
        (((eState == D3DTSS_COLOROP || eState == D3DTSS_ALPHAOP) && uiValue != D3DTOP_DISABLE) ||
         (eState == D3DTSS_TEXTURETRANSFORMFLAGS && uiValue != D3DTTFF_DISABLE)))
        m_uiDisabledStagesFrom = uiStage + 1;
}

void NiDX9RenderState::UpdatePlainCoordinateStage(unsigned int uiStage)
{
    // Stage 3 is plain when its coordinate index is 3 and its transform is disabled; bit 3 of the
    // mask is then set, and otherwise cleared. An index carrying texture-generation flags is no
    // longer equal to the stage number, so it isn't plain.
    const bool bPlain = m_aakTextureStageStates[uiStage][D3DTSS_TEXCOORDINDEX].m_uiCurrent == uiStage &&
                        m_aakTextureStageStates[uiStage][D3DTSS_TEXTURETRANSFORMFLAGS].m_uiCurrent == D3DTTFF_DISABLE;
    if (bPlain)
        m_uiPlainCoordinateStages |= 1u << uiStage;
    else
        m_uiPlainCoordinateStages &= ~(1u << uiStage);
}

unsigned int NiDX9RenderState::GetTextureStageState(unsigned int uiStage, D3DTEXTURESTAGESTATETYPE eState) const
{
    const unsigned int uiIndex = static_cast<unsigned int>(eState);
    if (uiStage >= MAX_TEXTURE_STAGES || uiIndex >= MAX_TEXTURE_STAGE_STATES)
        return UNSET;
    return m_aakTextureStageStates[uiStage][uiIndex].m_uiCurrent;
}

void NiDX9RenderState::SetSamplerState(unsigned int uiSampler, D3DSAMPLERSTATETYPE eState, unsigned int uiValue)
{
    const unsigned int uiIndex = static_cast<unsigned int>(eState);
    if (uiSampler >= MAX_TEXTURE_STAGES || uiIndex >= MAX_SAMPLER_STATES)
        return;
    Entry& kEntry = m_aakSamplerStates[uiSampler][uiIndex];
    if (kEntry.m_uiCurrent == uiValue)
        return;
    m_pkD3DDevice9->SetSamplerState(uiSampler, eState, uiValue);
    kEntry.m_uiCurrent = uiValue;
    // Reached only when the value really changed, so an equal value keeps the stamp as well as
    // saving the call. Samplers share the stamps of the stages with the same number.
    RenewStageStamp(uiSampler);
}

unsigned int NiDX9RenderState::GetSamplerState(unsigned int uiSampler, D3DSAMPLERSTATETYPE eState) const
{
    const unsigned int uiIndex = static_cast<unsigned int>(eState);
    if (uiSampler >= MAX_TEXTURE_STAGES || uiIndex >= MAX_SAMPLER_STATES)
        return UNSET;
    return m_aakSamplerStates[uiSampler][uiIndex].m_uiCurrent;
}

//------------------------------------------------------------------------------------------------
// Initial states.

unsigned int NiDX9RenderState::StageCount() const
{
    // The renderer's limit is cut to the size of the cache arrays, which the initial loops index
    // without another check. Without a renderer the count is 0 and those loops do nothing.
    const unsigned int uiStages = m_pkRenderer ? m_pkRenderer->GetMaxTextureBlendStages() : 0;
    return uiStages < MAX_TEXTURE_STAGES ? uiStages : MAX_TEXTURE_STAGES;
}

unsigned int NiDX9RenderState::SamplerCount() const
{
    const unsigned int uiSamplers = m_pkRenderer ? m_pkRenderer->GetMaxSamplers() : 0;
    return uiSamplers < MAX_TEXTURE_STAGES ? uiSamplers : MAX_TEXTURE_STAGES;
}

// Writes each listed state without comparing, since the cache may not match a new or reset device.
// Saved and current both get the value, so a restore straight afterwards has nothing to do for
// these states.
void NiDX9RenderState::SetInitialRenderStates()
{
    for (const InitialState& kState : kInitialRenderStates)
    {
        unsigned int uiValue = kState.m_uiValue;
        // The table's value assumes a depth buffer; without one, depth testing starts switched
        // off.
        if (kState.m_uiState == D3DRS_ZENABLE)
            uiValue = m_bZBuffer ? D3DZB_TRUE : D3DZB_FALSE;
        m_akRenderStates[kState.m_uiState] = {uiValue, uiValue};
        m_pkD3DDevice9->SetRenderState(static_cast<D3DRENDERSTATETYPE>(kState.m_uiState), uiValue);
    }
}

void NiDX9RenderState::SetInitialTextureStates()
{
    // No stage is assumed to be off until this is set lower again. The stamps of all stages are
    // then renewed, including those above StageCount, so that nothing remembered from before
    // matches.
    m_uiDisabledStagesFrom = MAX_TEXTURE_STAGES;
    for (unsigned int uiStage = 0; uiStage < MAX_TEXTURE_STAGES; uiStage++)
        RenewStageStamp(uiStage);
    for (unsigned int uiStage = 0; uiStage < StageCount(); uiStage++)
    {
        for (const InitialState& kState : kInitialTextureStates)
        {
            unsigned int uiValue = kState.m_uiValue;
            // Stage 0 keeps the table's operations. Stage 2, for example, gets both operations
            // disabled and coordinate index 2.
            if (uiStage > 0 && (kState.m_uiState == D3DTSS_COLOROP || kState.m_uiState == D3DTSS_ALPHAOP))
                uiValue = D3DTOP_DISABLE;
            else if (kState.m_uiState == D3DTSS_TEXCOORDINDEX)
                uiValue = uiStage;
            m_aakTextureStageStates[uiStage][kState.m_uiState] = {uiValue, uiValue};
            m_pkD3DDevice9->SetTextureStageState(uiStage, static_cast<D3DTEXTURESTAGESTATETYPE>(kState.m_uiState),
                                                 uiValue);
        }
        // Needs the whole table written first, as it reads two of its entries. With the index
        // equal to the stage and no transform, each stage set up here comes out as plain.
        UpdatePlainCoordinateStage(uiStage);
    }
    for (unsigned int uiSampler = 0; uiSampler < SamplerCount(); uiSampler++)
    {
        for (const InitialState& kState : kInitialSamplerStates)
        {
            m_aakSamplerStates[uiSampler][kState.m_uiState] = {kState.m_uiValue, kState.m_uiValue};
            m_pkD3DDevice9->SetSamplerState(uiSampler, static_cast<D3DSAMPLERSTATETYPE>(kState.m_uiState),
                                            kState.m_uiValue);
        }
    }
}

// Works in two passes: the tables first force cache and device to agree, then the cached setters
// lay the engine's own defaults on top. Swapping them would compare against stale entries and then
// overwrite the engine's values.
void NiDX9RenderState::InitRenderStates()
{
    if (!m_pkD3DDevice9)
        return;
    SetInitialRenderStates();
    // Only the records are cleared, with no call to the device. This fits a device with nothing
    // bound, as after creation or a reset; the same goes for the textures below.
    m_pkVertexShader = nullptr;
    m_pkPreviousVertexShader = nullptr;
    m_pkPixelShader = nullptr;
    const unsigned int auiInitial[4] = {0, 1, 0, 1};
    std::memcpy(m_auiDeclarationState, auiInitial, sizeof(auiInitial));
    std::memcpy(m_auiFVFState, auiInitial, sizeof(auiInitial));
    m_uiFVF = 0;
    m_pkDeclaration = nullptr;
    m_bDeclarationMode = false;
    ForgetStreamsAndIndices();
    SetInitialTextureStates();

    for (IDirect3DBaseTexture9*& pkTexture : m_apkTextures)
        pkTexture = nullptr;
    m_uiDisabledStagesFrom = MAX_TEXTURE_STAGES;
    NiMaterialProperty* pkDefault =
        static_cast<NiMaterialProperty*>(NiPropertyState::GetDefaultProperty(NiProperty::MATERIAL));
    bool bRebuilt = false;
    // The rebuilt flag isn't needed here, because the changed flag set next makes ApplyMaterial
    // send the material whether or not the record is new.
    m_pkCurrentMaterial = pkDefault ? GetMaterialRecord(pkDefault, bRebuilt) : nullptr;
    m_bMaterialChanged = true;

    // From here on only differences from the tables are sent. Cull mode goes from CCW to CW and is
    // sent, while the solid fill mode already matches and costs no call.
    SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    SetRenderState(D3DRS_ALPHAREF, 0);
    SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    SetRenderState(D3DRS_ZWRITEENABLE, 0);
    SetRenderState(D3DRS_DITHERENABLE, 0);
    SetRenderState(D3DRS_SPECULARENABLE, 0);
    SetRenderState(D3DRS_FOGENABLE, 0);
    // Where table fog isn't usable, vertex fog stays the working mode, and ApplyFog then leaves
    // both fog modes alone.
    SetRenderState(D3DRS_FOGTABLEMODE, (m_uiFlags & CAPS_TABLE_FOG) ? D3DFOG_LINEAR : D3DFOG_NONE);
    SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    SetRenderState(D3DRS_RANGEFOGENABLE, 0);
    SetRenderState(D3DRS_FOGCOLOR, 0);
    SetRenderState(D3DRS_NORMALIZENORMALS, 1);
    SetRenderState(D3DRS_ZENABLE, 1);
    SetRenderState(D3DRS_COLORVERTEX, 1);

    m_kCurrentFogColor = NiColor(0.0f, 0.0f, 0.0f);
    // ApplyFog repacks only when the colour differs from the stored one, so the colour and its
    // packed form must start out as a pair.
    m_uiCurrentFogColor = PackFogColor(m_kCurrentFogColor);
}

// Fills the same slots that SaveAndSetRenderState uses. A single save made after this one replaces
// the value that RestoreRenderStates will bring back for that state.
void NiDX9RenderState::SaveRenderStates()
{
    for (Entry& kEntry : m_akRenderStates)
        kEntry.m_uiSaved = kEntry.m_uiCurrent;
}

void NiDX9RenderState::RestoreRenderStates()
{
    for (unsigned int i = 0; i < MAX_RENDER_STATES; i++)
    {
        Entry& kEntry = m_akRenderStates[i];
        // Only states changed since their save are sent back, so a full restore costs as many
        // calls as there were lasting changes.
        if (kEntry.m_uiSaved == kEntry.m_uiCurrent)
            continue;
        m_pkD3DDevice9->SetRenderState(static_cast<D3DRENDERSTATETYPE>(i), kEntry.m_uiSaved);
        kEntry.m_uiCurrent = kEntry.m_uiSaved;
    }
}

//------------------------------------------------------------------------------------------------
// Properties.

D3DCULL NiDX9RenderState::GetCullMode(unsigned int uiDrawMode) const
{
    // The mask keeps the row within the four of the table: mode 4 reads row 0. Mode 2 without a
    // swap culls CCW, and with a swap CW.
    return kCull[uiDrawMode & 3][m_uiLeftRightSwap ? 1 : 0];
}

// Applies the whole property state; a null one leaves everything as it was. A missing property
// means a default, such as solid fill, smooth shading or no dithering, so that nothing carries
// over from the object drawn before. A missing material is the exception and keeps the current
// one.
void NiDX9RenderState::ApplyProperties(const NiPropertyState* pkState)
{
    if (!pkState)
        return;
    const NiWireframeProperty* pkWire = PropertyOf<NiWireframeProperty>(pkState);
    SetRenderState(D3DRS_FILLMODE, pkWire && pkWire->GetWireframe() ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
    const NiShadeProperty* pkShade = PropertyOf<NiShadeProperty>(pkState);
    SetRenderState(D3DRS_SHADEMODE, !pkShade || pkShade->GetSmooth() ? D3DSHADE_GOURAUD : D3DSHADE_FLAT);
    ApplyAlpha(PropertyOf<NiAlphaProperty>(pkState));
    ApplyZBuffer(PropertyOf<NiZBufferProperty>(pkState));
    const NiDitherProperty* pkDither = PropertyOf<NiDitherProperty>(pkState);
    SetRenderState(D3DRS_DITHERENABLE, pkDither && pkDither->GetDithering() ? 1 : 0);
    const NiSpecularProperty* pkSpecular = PropertyOf<NiSpecularProperty>(pkState);
    SetRenderState(D3DRS_SPECULARENABLE, pkSpecular && pkSpecular->GetSpecular() ? 1 : 0);
    ApplyStencil(PropertyOf<NiStencilProperty>(pkState));
    // Fetched without PropertyOf, because that returns a const pointer and the material must be
    // writable: its Direct3D record is stored on the property itself.
    ApplyMaterial(static_cast<NiMaterialProperty*>(pkState->GetProperty(NiProperty::MATERIAL)));
    ApplyFog(PropertyOf<NiFogProperty>(pkState));
}

unsigned int NiDX9RenderState::GetD3DBlendFactor(unsigned int uiFunction)
{
    return Lookup(kBlend, uiFunction);
}

void NiDX9RenderState::ApplyAlpha(const NiAlphaProperty* pkAlpha)
{
    if (!pkAlpha)
        pkAlpha = m_spDisabledAlphaProperty;
    if (pkAlpha->GetAlphaBlending())
    {
        SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        SetRenderState(D3DRS_SRCBLEND, Lookup(kBlend, pkAlpha->GetSrcBlendMode()));
        SetRenderState(D3DRS_DESTBLEND, Lookup(kBlend, pkAlpha->GetDestBlendMode()));
    }
    else
    {
        // The blend factors are left as they were, since the device ignores them while blending is
        // off. The alpha test below handles its function and reference in the same way.
        SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    }
    if (pkAlpha->GetAlphaTesting())
    {
        SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        SetRenderState(D3DRS_ALPHAFUNC, Lookup(kTest, pkAlpha->GetTestMode()));
        SetRenderState(D3DRS_ALPHAREF, pkAlpha->GetTestRef());
    }
    else
    {
        SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    }
}

void NiDX9RenderState::ApplyZBuffer(const NiZBufferProperty* pkZBuffer)
{
    const bool bTest = pkZBuffer && pkZBuffer->GetZBufferTest();
    const bool bWrite = pkZBuffer && pkZBuffer->GetZBufferWrite();
    // Direct3D writes no depth while ZENABLE is off. A property that writes without testing
    // therefore still enables it, with ALWAYS as the function so that each pixel passes.
    if (bTest || bWrite)
    {
        SetRenderState(D3DRS_ZENABLE, 1);
        SetRenderState(D3DRS_ZFUNC, bTest ? Lookup(kTest, pkZBuffer->GetTestFunction()) : D3DCMP_ALWAYS);
    }
    else
    {
        SetRenderState(D3DRS_ZENABLE, 0);
    }
    SetRenderState(D3DRS_ZWRITEENABLE, bWrite ? 1 : 0);
}

void NiDX9RenderState::ApplyStencil(const NiStencilProperty* pkStencil)
{
    if (pkStencil && pkStencil->GetStencilOn())
    {
        SetRenderState(D3DRS_STENCILENABLE, 1);
        SetRenderState(D3DRS_STENCILFUNC, Lookup(kStencilTest, pkStencil->GetStencilFunction()));
        SetRenderState(D3DRS_STENCILREF, pkStencil->GetStencilReference());
        SetRenderState(D3DRS_STENCILMASK, pkStencil->GetStencilMask());
        SetRenderState(D3DRS_STENCILFAIL, Lookup(kStencilOp, pkStencil->GetStencilFailAction()));
        SetRenderState(D3DRS_STENCILZFAIL, Lookup(kStencilOp, pkStencil->GetStencilPassZFailAction()));
        SetRenderState(D3DRS_STENCILPASS, Lookup(kStencilOp, pkStencil->GetStencilPassAction()));
    }
    else
    {
        SetRenderState(D3DRS_STENCILENABLE, 0);
    }
    // The draw mode comes from the stencil property but applies even when stencilling is off, so
    // culling is set outside the branch. Without a property, mode 0 is used.
    SetRenderState(D3DRS_CULLMODE, GetCullMode(pkStencil ? pkStencil->GetDrawMode() : 0));
}

// Returns the Direct3D form of a material, made on first use and kept on the property. It is
// refilled only when the property's revision has moved on, and bRebuilt tells the caller that the
// contents changed behind the same pointer.
NiDX9RenderState::MaterialRecord* NiDX9RenderState::GetMaterialRecord(NiMaterialProperty* pkMaterial, bool& bRebuilt)
{
    MaterialRecord* pkRecord = static_cast<MaterialRecord*>(pkMaterial->GetRendererData());
    bRebuilt = false;
    if (!pkRecord)
    {
        pkRecord = new MaterialRecord;
        // Zero stands for a record not yet filled; the comparison below then fills it for a
        // material whose revision is another number.
        pkRecord->m_uiRevision = 0;
        pkMaterial->SetRendererData(pkRecord);
    }
    if (pkRecord->m_uiRevision != pkMaterial->GetRevisionID())
    {
        const float fAlpha = pkMaterial->GetAlpha();
        // Direct3D has no separate material alpha, so the one value goes into all four colours.
        auto Colour = [fAlpha](const NiColor& k) { return D3DCOLORVALUE{k.r, k.g, k.b, fAlpha}; };
        pkRecord->m_kMaterial.Diffuse = Colour(pkMaterial->GetDiffuseColor());
        pkRecord->m_kMaterial.Ambient = Colour(pkMaterial->GetAmbientColor());
        pkRecord->m_kMaterial.Specular = Colour(pkMaterial->GetSpecularColor());
        pkRecord->m_kMaterial.Emissive = Colour(pkMaterial->GetEmittance());
        pkRecord->m_kMaterial.Power = pkMaterial->GetShineness();
        pkRecord->m_uiRevision = pkMaterial->GetRevisionID();
        bRebuilt = true;
    }
    return pkRecord;
}

// Deletes the record and empties the slot, so that the next GetMaterialRecord makes a new one. A
// material without a record is fine, as deleting null does nothing.
void NiDX9RenderState::PurgeMaterial(NiMaterialProperty* pkMaterial)
{
    delete static_cast<MaterialRecord*>(pkMaterial->GetRendererData());
    pkMaterial->SetRendererData(nullptr);
}

void NiDX9RenderState::ApplyMaterial(NiMaterialProperty* pkMaterial)
{
    if (pkMaterial)
    {
        bool bRebuilt = false;
        MaterialRecord* pkRecord = GetMaterialRecord(pkMaterial, bRebuilt);
        // Comparing pointers alone would miss a material edited in place, whose record is refilled
        // at the same address; the rebuilt flag covers that case.
        if (bRebuilt || pkRecord != m_pkCurrentMaterial)
        {
            m_pkCurrentMaterial = pkRecord;
            m_bMaterialChanged = true;
        }
    }
    // Outside the branch above, so that a change left pending by InitRenderStates is sent even
    // when the object has no material.
    if (m_bMaterialChanged && m_pkCurrentMaterial)
    {
        m_pkD3DDevice9->SetMaterial(&m_pkCurrentMaterial->m_kMaterial);
        m_bMaterialChanged = false;
    }
}

// Linear fog is placed so that it reaches the maximum fog value at the far plane. With near 1, far
// 1001, depth 0.5 and maximum 0.8, the fog depth is 500 and the factor 0.25, so fog starts at 501
// and ends at 1126. At 1001 the unfogged share is 125 / 625 = 0.2, which leaves 0.8 fog.
void NiDX9RenderState::ApplyFog(const NiFogProperty* pkFog)
{
    if (!pkFog || !pkFog->GetFog())
    {
        SetRenderState(D3DRS_FOGENABLE, 0);
        return;
    }
    SetRenderState(D3DRS_FOGENABLE, 1);
    const float fDepth = m_fCameraRange * pkFog->GetDepth();
    SetRenderState(D3DRS_FOGDENSITY, F(1.0f / fDepth));
    SetRenderState(D3DRS_FOGSTART, F(m_fCameraFar - fDepth));
    SetRenderState(D3DRS_FOGEND, F(m_fCameraFar + fDepth * m_fMaxFogFactor));

    const bool bTableFog = (m_uiFlags & CAPS_TABLE_FOG) != 0;
    // Function 0 measures by depth and uses table fog where usable; function 1 measures by true
    // distance, which Direct3D does only for vertex fog, so the table is switched off. Other
    // functions turn fog off again. Exactly one of the two modes is active after cases 0 and 1.
    switch (pkFog->GetFogFunction())
    {
    case 0:
        if (bTableFog)
        {
            SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
            SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
        }
        SetRenderState(D3DRS_RANGEFOGENABLE, 0);
        break;
    case 1:
        if (bTableFog)
        {
            SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
            SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
        }
        SetRenderState(D3DRS_RANGEFOGENABLE, 1);
        break;
    default: SetRenderState(D3DRS_FOGENABLE, 0); break;
    }

    const NiColor& kColor = pkFog->GetFogColor();
    // Saves repacking when objects in a row share a fog colour. Both members must change together,
    // or a later equal colour would send the wrong packed value.
    if (kColor != m_kCurrentFogColor)
    {
        m_kCurrentFogColor = kColor;
        m_uiCurrentFogColor = PackFogColor(kColor);
    }
    SetRenderState(D3DRS_FOGCOLOR, m_uiCurrentFogColor);
}

//------------------------------------------------------------------------------------------------
// Transforms, vertex processing, shaders and textures.

void NiDX9RenderState::SetModelScaleState(const NiTransform& kTransform)
{
    const float fScale = kTransform.m_fScale;
    // Scales within about one percent of 1 count as unscaled: at 1.005 normals may stay
    // unnormalized, while at 1.05 the device must renormalize them or lighting would change with
    // size. Bone scaling or the always flag forces it regardless of this scale.
    const bool bUnit = fScale >= 0.99f && fScale <= 1.01f;
    SetRenderState(D3DRS_NORMALIZENORMALS, bUnit && !m_bBoneScale && !m_bNormalizeAlways ? 0 : 1);
}

void NiDX9RenderState::SetFVF(uint32_t uiFVF)
{
    // A vertex format and a declaration replace each other on the device. After a declaration,
    // even the same format must be sent again, which is why the mode is checked and not just the
    // value.
    if (!m_bDeclarationMode && uiFVF == m_uiFVF)
        return;
    m_pkD3DDevice9->SetFVF(uiFVF);
    m_uiFVF = uiFVF;
    m_bDeclarationMode = false;
}

void NiDX9RenderState::SetDeclaration(IDirect3DVertexDeclaration9* pkDecl)
{
    // The same rule the other way round: an equal declaration is skipped only if no vertex format
    // was set since.
    if (m_bDeclarationMode && pkDecl == m_pkDeclaration)
        return;
    m_pkD3DDevice9->SetVertexDeclaration(pkDecl);
    m_pkDeclaration = pkDecl;
    m_bDeclarationMode = true;
}

// Clears the records without calling the device, so that a later comparison can't match an old
// binding. The separate known flag is needed because a null index buffer could also be a real
// binding.
void NiDX9RenderState::ForgetStreamsAndIndices()
{
    for (StreamRecord& kRecord : m_akStreams)
        kRecord = {};
    m_pkIndices = nullptr;
    m_bIndicesKnown = false;
}

void NiDX9RenderState::SetBoneCount(unsigned short usBones)
{
    // Direct3D derives the last weight from the others, so 4 bones need 3 weights and 2 bones need
    // 1. A count above 4 falls back to entry 0, which disables blending.
    SetRenderState(D3DRS_VERTEXBLEND, Lookup(kVertexBlend, usBones));
}

void NiDX9RenderState::SetSoftwareVertexProcessing(bool bSoftware)
{
    // Direct3D allows this switch only on a device made for mixed processing; on others the call
    // is ignored here.
    if (!m_bMixedVP || bSoftware == m_bSoftwareVP)
        return;
    m_bSoftwareVP = bSoftware;
    m_pkD3DDevice9->SetSoftwareVertexProcessing(bSoftware ? TRUE : FALSE);
    // Unbinds the current shader, so that the next SetVertexShader with it is sent again under the
    // new mode and not skipped as equal.
    ClearVertexShader(m_pkVertexShader);
}

void NiDX9RenderState::SetVertexShader(IDirect3DVertexShader9* pkShader)
{
    if (pkShader == m_pkVertexShader)
        return;
    m_pkD3DDevice9->SetVertexShader(pkShader);
    m_pkVertexShader = pkShader;
}

void NiDX9RenderState::SetPixelShader(IDirect3DPixelShader9* pkShader)
{
    if (pkShader == m_pkPixelShader)
        return;
    m_pkD3DDevice9->SetPixelShader(pkShader);
    m_pkPixelShader = pkShader;
}

void NiDX9RenderState::ClearPixelShader(IDirect3DPixelShader9* pkShader)
{
    // Does something only when the given shader is the bound one, so a caller may pass a shader
    // without knowing whether it is in use. Null is ignored.
    if (pkShader && pkShader == m_pkPixelShader)
    {
        m_pkPixelShader = nullptr;
        m_pkD3DDevice9->SetPixelShader(nullptr);
    }
}

void NiDX9RenderState::ClearVertexShader(IDirect3DVertexShader9* pkShader)
{
    if (!pkShader)
        return;
    if (pkShader == m_pkVertexShader)
    {
        m_pkVertexShader = nullptr;
        m_pkD3DDevice9->SetVertexShader(nullptr);
    }
    // The previous shader is a separate record and is checked on its own, so that neither keeps
    // pointing at a shader being dropped.
    if (pkShader == m_pkPreviousVertexShader)
        m_pkPreviousVertexShader = nullptr;
}

void NiDX9RenderState::SetTexture(unsigned int uiStage, IDirect3DBaseTexture9* pkTexture)
{
    if (uiStage >= MAX_TEXTURE_STAGES || m_apkTextures[uiStage] == pkTexture)
        return;
    m_pkD3DDevice9->SetTexture(uiStage, pkTexture);
    m_apkTextures[uiStage] = pkTexture;
    // A texture bound at or above the mark brings that stage back into the range not assumed to be
    // off, as in ChangeTextureStageState. Binding null leaves the mark alone. The stage stamp
    // isn't renewed here, as textures aren't part of what it tracks.
    if (pkTexture && uiStage >= m_uiDisabledStagesFrom)
        m_uiDisabledStagesFrom = uiStage + 1;
}

// The slots are plain pointers that hold no reference. Clearing them before a texture goes away
// matters, because a new texture at the same address would otherwise look already bound and be
// skipped.
void NiDX9RenderState::ClearTexture(IDirect3DBaseTexture9* pkTexture)
{
    if (!pkTexture)
        return;
    // One texture may be bound to several stages, so the loop goes on after a match.
    for (unsigned int i = 0; i < MAX_TEXTURE_STAGES; i++)
    {
        if (m_apkTextures[i] != pkTexture)
            continue;
        m_apkTextures[i] = nullptr;
        m_pkD3DDevice9->SetTexture(i, nullptr);
    }
}

//------------------------------------------------------------------------------------------------
// Fog range and the maximum fog value.

void NiDX9RenderState::SetCameraNearAndFar(float fNear, float fFar)
{
    m_fCameraNear = fNear;
    m_fCameraFar = fFar;
    // The new range reaches the device's fog states only at the next ApplyFog. The fresh stamp
    // marks the fog inputs as changed, even when near and far are the same as before.
    m_fCameraRange = fFar - fNear;
    m_uiFogInputStamp = NiShaderInputRevision::NewStamp();
}

void NiDX9RenderState::SetMaxFogValue(float fValue)
{
    // Zero or less is raised to a tiny value so that the division stays finite; the factor is then
    // about 99999. A value of 1 gives factor 0, which ends the fog exactly at the far plane, and
    // 0.5 gives 1, which ends it one fog depth beyond.
    if (fValue <= 0.0f)
        fValue = 0.00001f;
    m_fMaxFogValue = fValue;
    m_fMaxFogFactor = 1.0f / fValue - 1.0f;
    m_uiFogInputStamp = NiShaderInputRevision::NewStamp();
}
