/*
 * Drives Direct3D 9 fixed-function lighting for the object about to be drawn. SetLightingState
 * turns the object's properties into render states and, when the effect state or lighting mode
 * differs from the last one applied, has SetLights bring the device's enabled lights into line.
 * Each light met there gets an entry holding its device index and its converted description, kept
 * until the light is removed and sent again only when the light's revision changes. The remembered
 * state is what lets work be skipped, so code that disables or deletes lights must clear
 * m_bHaveLastState.
 */
#include "engine/dx9/NiDX9LightManager.h"

#include "engine/dx9/NiDX9RenderState.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiSpotLight.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiVertexColorProperty.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
D3DCOLORVALUE LightManagerColour(const NiColor& kColor, float fDimmer)
{
    return D3DCOLORVALUE{kColor.r * fDimmer, kColor.g * fDimmer, kColor.b * fDimmer, 1.0f};
}

D3DVECTOR LightManagerVector(const NiPoint3& kPoint)
{
    return D3DVECTOR{kPoint.x, kPoint.y, kPoint.z};
}

// Converts one ambient sum to a byte: 0.5 scales to 127.5 and gives 127, while 1.2 scales to 306
// and gives 255. The range test is written negated so that a NaN, which fails both comparisons,
// takes the 255 path too.
uint32_t LightManagerAmbientChannel(float fValue)
{
    const float fScaled = fValue * 255.0f;
    // Truncated; anything out of range (or not a number) becomes 255.
    if (!(fScaled >= 0.0f && fScaled <= 255.0f))
        return 255;
    return static_cast<uint32_t>(fScaled);
}
} // namespace

// Only the index is set for good here; the description stays zeroed until Update fills it from the
// light.
NiDX9LightManager::LightEntry::LightEntry(NiLight*, unsigned int uiIndex) : m_uiIndex(uiIndex)
{
    std::memset(&m_kD3DLight, 0, sizeof(m_kD3DLight));
}

// Rebuilds the device description if the light's revision has moved since the last call. A true
// result tells SetLights that the description must be sent to the device again.
bool NiDX9LightManager::LightEntry::Update(NiLight* pkLight)
{
    if (pkLight->GetRevisionID() == m_uiRevID)
        return false;
    m_uiRevID = pkLight->GetRevisionID();
    // Fields that a light type does not use, such as the position of a directional light, must be
    // zero and not left from an earlier fill.
    std::memset(&m_kD3DLight, 0, sizeof(m_kD3DLight));
    // This is the largest Range that Direct3D 9 accepts, so the attenuation factors alone decide
    // how far a light reaches.
    const float fRange = std::sqrt(std::numeric_limits<float>::max());
    switch (pkLight->GetEffectType())
    {
    case NiDynamicEffect::POINT_LIGHT:
    case NiDynamicEffect::SHADOWPOINT_LIGHT:
        if (auto* pkPoint = NiDynamicCast(NiPointLight, pkLight))
        {
            m_kD3DLight.Type = D3DLIGHT_POINT;
            m_kD3DLight.Position = LightManagerVector(pkLight->GetWorldTranslate());
            m_kD3DLight.Attenuation0 = pkPoint->GetConstantAttenuation();
            m_kD3DLight.Attenuation1 = pkPoint->GetLinearAttenuation();
            m_kD3DLight.Attenuation2 = pkPoint->GetQuadraticAttenuation();
            m_kD3DLight.Range = fRange;
        }
        break;
    case NiDynamicEffect::SPOT_LIGHT:
    case NiDynamicEffect::SHADOWSPOT_LIGHT:
        if (auto* pkSpot = NiDynamicCast(NiSpotLight, pkLight))
        {
            m_kD3DLight.Type = D3DLIGHT_SPOT;
            m_kD3DLight.Position = LightManagerVector(pkLight->GetWorldTranslate());
            m_kD3DLight.Direction = LightManagerVector(pkSpot->GetWorldDirection());
            // A zero inner cone makes the falloff begin at the axis. For the outer cone, a spot
            // angle of 45 gives 45 * pi / 90, about 1.571 radians, which is a 90 degree cone.
            m_kD3DLight.Theta = 0.0f;
            // The full cone of a half-angle in degrees.
            m_kD3DLight.Phi = pkSpot->GetSpotAngle() * 3.14159265f / 90.0f;
            m_kD3DLight.Falloff = pkSpot->GetSpotExponent();
            m_kD3DLight.Attenuation0 = pkSpot->GetConstantAttenuation();
            m_kD3DLight.Attenuation1 = pkSpot->GetLinearAttenuation();
            m_kD3DLight.Attenuation2 = pkSpot->GetQuadraticAttenuation();
            m_kD3DLight.Range = fRange;
        }
        break;
    case NiDynamicEffect::DIR_LIGHT:
    case NiDynamicEffect::SHADOWDIR_LIGHT:
        if (auto* pkDir = NiDynamicCast(NiDirectionalLight, pkLight))
        {
            m_kD3DLight.Type = D3DLIGHT_DIRECTIONAL;
            m_kD3DLight.Direction = LightManagerVector(pkDir->GetWorldDirection());
        }
        break;
    default: break;
    }
    const float fDimmer = pkLight->GetDimmer();
    m_kD3DLight.Ambient = LightManagerColour(pkLight->GetAmbientColor(), fDimmer);
    m_kD3DLight.Diffuse = LightManagerColour(pkLight->GetDiffuseColor(), fDimmer);
    m_kD3DLight.Specular = LightManagerColour(pkLight->GetSpecularColor(), fDimmer);
    return true;
}

NiDX9LightManager::NiDX9LightManager(NiDX9RenderState* pkRenderState, IDirect3DDevice9* pkDevice)
    : m_pkD3DDevice(pkDevice), m_pkRenderState(pkRenderState)
{
    if (m_pkD3DDevice)
        m_pkD3DDevice->AddRef();
    // Brings the render states and the remembered modes to the same starting point, so later
    // comparisons against m_uiSourceMode hold.
    ResetRenderStates();
}

NiDX9LightManager::~NiDX9LightManager()
{
    for (auto& kEntry : m_kEntries)
    {
        // The lights can outlive this manager, so each one's pointer to its entry is cleared
        // before the entry is deleted.
        kEntry.first->SetRendererData(nullptr);
        FreeLightIndex(kEntry.second->m_uiIndex);
        delete kEntry.second;
    }
    m_kEntries.clear();
    m_kActiveLights.clear();
    if (m_pkD3DDevice)
        m_pkD3DDevice->Release();
}

// A plain lookup: null means the light has not been through SetLights, or has been removed since.
const NiDX9LightManager::LightEntry* NiDX9LightManager::GetEntry(NiLight* pkLight) const
{
    auto kIt = m_kEntries.find(pkLight);
    return kIt == m_kEntries.end() ? nullptr : kIt->second;
}

// All render state changes here pass through this, so without a render state object they are
// dropped while the light bookkeeping still runs.
void NiDX9LightManager::SetState(D3DRENDERSTATETYPE eState, unsigned int uiValue)
{
    if (m_pkRenderState)
        m_pkRenderState->SetRenderState(eState, uiValue);
}

void NiDX9LightManager::SetMaterialSources(unsigned int uiEmissive, unsigned int uiAmbientDiffuse)
{
    SetState(D3DRS_EMISSIVEMATERIALSOURCE, uiEmissive);
    SetState(D3DRS_AMBIENTMATERIALSOURCE, uiAmbientDiffuse);
    SetState(D3DRS_DIFFUSEMATERIALSOURCE, uiAmbientDiffuse);
}

// Chooses between three outcomes: lighting off, lighting on with no lights so that only emissive
// shows, and full lighting. The paths that turn lighting off return before the light set is
// touched, so the remembered effect state still describes the device afterwards.
void NiDX9LightManager::SetLightingState(const NiDynamicEffectState* pkEffects, const NiTexturingProperty* pkTexturing,
                                         const NiVertexColorProperty* pkVertexColor)
{
    if (pkTexturing)
    {
        // The apply mode sits in bits 1 to 3 of the flags, so flags of 0x0004 give mode 2.
        m_uiApplyMode = (pkTexturing->GetFlags() >> 1) & 0x7;
        if (pkTexturing->GetBaseTexture() && m_uiApplyMode == 0)
        {
            // The texture replaces the lit colour.
            SetState(D3DRS_LIGHTING, 0);
            return;
        }
    }
    // Bit 3 selects full lighting and bits 4 and 5 the vertex colour source. Without a property,
    // 0x0008 means full lighting with all colours from the material; 0x0018 would be full lighting
    // with emissive from the vertex colour.
    const uint16_t usFlags = pkVertexColor ? pkVertexColor->GetFlags() : 0x0008;
    const uint32_t uiSource = (usFlags >> 4) & 0x3;
    const bool bFullLighting = (usFlags & 0x0008) != 0;
    if (bFullLighting)
    {
        // The three material sources are sent only when the mode changes, so m_uiSourceMode must
        // follow every change made to them.
        if (uiSource != m_uiSourceMode)
        {
            switch (uiSource)
            {
            case 0: SetMaterialSources(D3DMCS_MATERIAL, D3DMCS_MATERIAL); break;
            case 1: SetMaterialSources(D3DMCS_COLOR1, D3DMCS_MATERIAL); break;
            case 2: SetMaterialSources(D3DMCS_MATERIAL, D3DMCS_COLOR1); break;
            default: break;
            }
            m_uiSourceMode = uiSource;
        }
        m_bLightingOn = true;
    }
    else
    {
        // With device lighting off, the vertex colours reach the output unlit.
        if (uiSource == 1 || uiSource == 3)
        {
            SetState(D3DRS_LIGHTING, 0);
            return;
        }
        m_bLightingOn = false;
        // With no lights and black ambient, only the emissive term shows, and mode 1 had pointed
        // it at the vertex colour, so it goes back to the material. Mode 2 can stay: it redirects
        // only ambient and diffuse, which add nothing here.
        if (m_uiSourceMode == 1)
        {
            SetMaterialSources(D3DMCS_MATERIAL, D3DMCS_MATERIAL);
            m_uiSourceMode = 0;
        }
    }
    SetState(D3DRS_LIGHTING, 1);
    // A null effect state is a valid one to remember, so a separate flag records whether anything
    // has been applied. The lighting mode is compared as well, since the same effects give an
    // empty light set when m_bLightingOn is false.
    if (m_bHaveLastState && pkEffects == m_spLastState && m_bLightingOn == m_bLastLighting)
        return;
    SetLights(pkEffects);
    m_spLastState = const_cast<NiDynamicEffectState*>(pkEffects);
    m_bHaveLastState = true;
    m_bLastLighting = m_bLightingOn;
}

// Works by mark and sweep: every active light is marked stale, those wanted now are unmarked, and
// what remains marked is disabled. With lighting off or no effects nothing is unmarked, so all
// lights go off and the ambient becomes black.
void NiDX9LightManager::SetLights(const NiDynamicEffectState* pkEffects)
{
    for (NiLight* pkLight : m_kActiveLights)
        m_kEntries[pkLight]->m_bStale = true;

    float afAmbient[3] = {0.0f, 0.0f, 0.0f};
    if (m_bLightingOn && pkEffects)
    {
        unsigned int uiSet = 0;
        const NiDynamicEffectState::EffectList& kLights = pkEffects->GetLightList();
        for (NiTListIterator kPos = kLights.GetHeadPos(); kPos && uiSet < MAX_LIGHTS_PER_OBJECT;)
        {
            NiLight* pkLight = NiDynamicCast(NiLight, kLights.GetNext(kPos));
            if (!pkLight || !pkLight->GetSwitch() || pkLight->GetDimmer() < 0.01f)
                continue;
            // Ambient lights are summed into one render state. They take no device index and do
            // not count towards the per-object limit.
            if (pkLight->GetEffectType() == NiDynamicEffect::AMBIENT_LIGHT)
            {
                const NiColor& kAmb = pkLight->GetAmbientColor();
                afAmbient[0] += pkLight->GetDimmer() * kAmb.r;
                afAmbient[1] += pkLight->GetDimmer() * kAmb.g;
                afAmbient[2] += pkLight->GetDimmer() * kAmb.b;
                continue;
            }
            LightEntry* pkEntry = nullptr;
            auto kIt = m_kEntries.find(pkLight);
            bool bChanged = true;
            if (kIt != m_kEntries.end())
            {
                pkEntry = kIt->second;
                bChanged = pkEntry->Update(pkLight);
            }
            else
            {
                const int iIndex = AllocateLightIndex();
                // All device indices are taken, so this light is left out for this object and the
                // loop goes on to the next.
                if (iIndex < 0)
                    continue;
                pkEntry = new LightEntry(pkLight, static_cast<unsigned int>(iIndex));
                pkEntry->Update(pkLight);
                m_kEntries[pkLight] = pkEntry;
                pkLight->SetRendererData(pkEntry);
            }
            // SetLight is called only for a new or altered light; an unchanged one is still
            // described on the device under its index.
            if (bChanged && m_pkD3DDevice)
                m_pkD3DDevice->SetLight(pkEntry->m_uiIndex, &pkEntry->m_kD3DLight);
            // An enabled light is already in the active list. The search covers a light listed
            // twice in one effect state: at its second turn it has been added but is not enabled
            // until the end.
            if (!pkEntry->m_bEnabled &&
                std::find(m_kActiveLights.begin(), m_kActiveLights.end(), pkLight) == m_kActiveLights.end())
                m_kActiveLights.push_back(pkLight);
            pkEntry->m_bStale = false;
            uiSet++;
        }
    }

    // Stale lights are switched off before new ones come on, so the device never has the old and
    // the new set enabled together. Lights in both sets get no LightEnable call.
    for (auto kIt = m_kActiveLights.begin(); kIt != m_kActiveLights.end();)
    {
        LightEntry* pkEntry = m_kEntries[*kIt];
        if (!pkEntry->m_bStale)
        {
            ++kIt;
            continue;
        }
        if (m_pkD3DDevice)
            m_pkD3DDevice->LightEnable(pkEntry->m_uiIndex, FALSE);
        pkEntry->m_bEnabled = false;
        pkEntry->m_bStale = false;
        kIt = m_kActiveLights.erase(kIt);
    }
    for (NiLight* pkLight : m_kActiveLights)
    {
        LightEntry* pkEntry = m_kEntries[pkLight];
        if (pkEntry->m_bEnabled)
            continue;
        if (m_pkD3DDevice)
            m_pkD3DDevice->LightEnable(pkEntry->m_uiIndex, TRUE);
        pkEntry->m_bEnabled = true;
    }

    // Packed as opaque ARGB: sums of 0.5, 0.25 and 1.0 give 0xFF7F3FFF.
    const uint32_t uiAmbient = 0xFF000000u | (LightManagerAmbientChannel(afAmbient[0]) << 16) |
                               (LightManagerAmbientChannel(afAmbient[1]) << 8) |
                               LightManagerAmbientChannel(afAmbient[2]);
    SetState(D3DRS_AMBIENT, uiAmbient);
}

// Hands out a free device light index from a bitmap with one bit per index: index 10 is bit 2 of
// byte 1. The search starts after the last index given and wraps round, so a freed index is not
// taken again at once. Returns -1 when every bit is set.
int NiDX9LightManager::AllocateLightIndex()
{
    for (unsigned int i = 0; i < MAX_LIGHT_INDICES; i++)
    {
        const unsigned int uiIndex = (m_uiNextIndex + i) % MAX_LIGHT_INDICES;
        if (m_aucIndexBits[uiIndex / 8] & (1u << (uiIndex % 8)))
            continue;
        m_aucIndexBits[uiIndex / 8] |= static_cast<uint8_t>(1u << (uiIndex % 8));
        m_uiNextIndex = (uiIndex + 1) % MAX_LIGHT_INDICES;
        return static_cast<int>(uiIndex);
    }
    return -1;
}

void NiDX9LightManager::FreeLightIndex(unsigned int uiIndex)
{
    if (uiIndex < MAX_LIGHT_INDICES)
        m_aucIndexBits[uiIndex / 8] &= static_cast<uint8_t>(~(1u << (uiIndex % 8)));
}

// Switches the lights off but keeps their entries, indices and descriptions, so enabling them
// again needs no new SetLight. Clearing the flag makes the next lit object run SetLights even with
// the same effect state; otherwise it would be drawn with the lights still off.
void NiDX9LightManager::DisableActiveLights()
{
    for (NiLight* pkLight : m_kActiveLights)
    {
        LightEntry* pkEntry = m_kEntries[pkLight];
        if (m_pkD3DDevice)
            m_pkD3DDevice->LightEnable(pkEntry->m_uiIndex, FALSE);
        pkEntry->m_bEnabled = false;
    }
    m_kActiveLights.clear();
    m_bHaveLastState = false;
}

// The caller must already have taken the entry out of m_kEntries, as this frees it without
// touching the map.
void NiDX9LightManager::DeleteEntry(NiLight* pkLight, LightEntry* pkEntry)
{
    if (m_pkD3DDevice)
        m_pkD3DDevice->LightEnable(pkEntry->m_uiIndex, FALSE);
    // SetLights looks up every active light in the map and uses the entry unchecked, so a light
    // without an entry must not stay in this list.
    m_kActiveLights.remove(pkLight);
    pkLight->SetRendererData(nullptr);
    FreeLightIndex(pkEntry->m_uiIndex);
    delete pkEntry;
    // A later object with the same effect state must see the change.
    m_bHaveLastState = false;
}

// A light that never got an entry is ignored, so this may be called for any light.
void NiDX9LightManager::RemoveLight(NiLight* pkLight)
{
    auto kIt = m_kEntries.find(pkLight);
    if (kIt == m_kEntries.end())
        return;
    LightEntry* pkEntry = kIt->second;
    m_kEntries.erase(kIt);
    DeleteEntry(pkLight, pkEntry);
}

void NiDX9LightManager::ReleaseAllLights()
{
    // Each entry leaves the map before it is deleted, and begin() is taken afresh each time
    // because the erase invalidates the iterator.
    while (!m_kEntries.empty())
    {
        auto kIt = m_kEntries.begin();
        NiLight* pkLight = kIt->first;
        LightEntry* pkEntry = kIt->second;
        m_kEntries.erase(kIt);
        DeleteEntry(pkLight, pkEntry);
    }
}

// Zero is D3DMCS_MATERIAL for the three material sources, which matches the m_uiSourceMode of 0
// set below. If the two disagreed, SetLightingState would skip a change that the device needs.
void NiDX9LightManager::ResetRenderStates()
{
    if (m_pkRenderState)
    {
        for (D3DRENDERSTATETYPE eState : {D3DRS_AMBIENT, D3DRS_LIGHTING, D3DRS_EMISSIVEMATERIALSOURCE,
                                          D3DRS_AMBIENTMATERIALSOURCE, D3DRS_DIFFUSEMATERIALSOURCE})
        {
            if (m_pkRenderState->GetRenderState(eState) != 0)
                m_pkRenderState->SetRenderState(eState, 0);
        }
    }
    m_uiApplyMode = 0;
    m_bLightingOn = false;
    m_uiSourceMode = 0;
    m_bLastLighting = false;
    m_bHaveLastState = false;
}
