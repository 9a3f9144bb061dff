// The values the constant maps compute for one draw: predefined mappings (camera, world,
// material, fog, time and texture values), operator entries and the properties of lights and
// texture effects; and a draw's writes of a map's entries, the planned and the general ones.
#include "engine/dx9/NiD3DShaderConstantMap.h"

#include "engine/dx9/NiD3DShaderProgram.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiD3DUtility.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiBound.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiShadowGenerator.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiFloatExtraData.h"
#include "engine/main/NiFloatsExtraData.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiTextureTransform.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiShaderInputRevision.h"
#include "engine/main/NiSpotLight.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTransform.h"
#include "engine/dx9/NiD3DTransformFamily.h"
#include "platform/d3dx9/D3DX9.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace
{

using MapAttrib = NiShaderAttributeDesc;

void ConstantValueSet4(float* pf, float a, float b, float c, float d)
{
    pf[0] = a, pf[1] = b, pf[2] = c, pf[3] = d;
}

// A material colour mapping (73 diffuse, 74 ambient, 75 specular, 76 emittance) with the
// material's alpha.
void ConstantValueMaterialColor(float* pf, const NiMaterialProperty& kMaterial, unsigned int uiMapping)
{
    const NiColor& kColor = uiMapping == 73   ? kMaterial.GetDiffuseColor()
                            : uiMapping == 74 ? kMaterial.GetAmbientColor()
                            : uiMapping == 75 ? kMaterial.GetSpecularColor()
                                              : kMaterial.GetEmittance();
    ConstantValueSet4(pf, kColor.r, kColor.g, kColor.b, kMaterial.GetAlpha());
}

void ConstantValueIdentity(float afOut[16])
{
    std::memset(afOut, 0, 16 * sizeof(float));
    afOut[0] = afOut[5] = afOut[10] = afOut[15] = 1.0f;
}

// A transform as a matrix for row vectors: scaled rotation (transposed) over the translation.
D3DXMATRIX ConstantValueMatrixOf(const NiTransform& kTransform)
{
    D3DXMATRIX kOut;
    float* pf = &kOut._11;
    for (unsigned int r = 0; r < 3; r++)
    {
        for (unsigned int c = 0; c < 3; c++)
            pf[r * 4 + c] = kTransform.m_Rotate.GetEntry(c, r) * kTransform.m_fScale;
        pf[r * 4 + 3] = 0.0f;
    }
    ConstantValueSet4(pf + 12, kTransform.m_Translate.x, kTransform.m_Translate.y, kTransform.m_Translate.z, 1.0f);
    return kOut;
}

// Variant 0 the matrix, 1 its inverse, 2 its transpose, 3 the inverse transposed.
void ConstantValueVariant(const D3DXMATRIX& kMatrix, unsigned int uiVariant, float afOut[16])
{
    D3DXMATRIX kResult = kMatrix;
    if (uiVariant == 1 || uiVariant == 3)
        D3DXMatrixInverse(&kResult, nullptr, &kMatrix);
    if (uiVariant >= 2)
    {
        D3DXMATRIX kCopy = kResult;
        D3DXMatrixTranspose(&kResult, &kCopy);
    }
    std::memcpy(afOut, &kResult._11, 16 * sizeof(float));
}

// The skin matrix the renderer kept with the skin instance (row vectors); false without a skin
// or while the renderer has not computed one (all zero).
bool ConstantValueSkinMatrix(const NiSkinInstance* pkSkin, D3DXMATRIX& kOut)
{
    if (!pkSkin)
        return false;
    const float* pfSkin = const_cast<NiSkinInstance*>(pkSkin)->GetSkinToWorldMatrix();
    bool bAny = false;
    for (int i = 0; i < 16; i++)
        bAny = bAny || pfSkin[i] != 0.0f;
    if (!bAny)
        return false;
    std::memcpy(&kOut._11, pfSkin, 16 * sizeof(float));
    return true;
}

// A fog mapping's value (100 the depth's scale, 101 the fog's range, 102 its colour) from the fog
// property and the render state's near, far and maximum fog value (near and far 0 without a render
// state); false for the range without a render state.
bool ConstantValueFog(unsigned int uiMapping, const NiFogProperty& kFog, const NiDX9RenderState* pkRenderState,
                      float* pf)
{
    const float fNear = pkRenderState ? pkRenderState->GetCameraNear() : 0.0f;
    const float fFar = pkRenderState ? pkRenderState->GetCameraFar() : 0.0f;
    switch (uiMapping)
    {
    case 100: {
        const float fValue = 1.0f / ((fFar - fNear) * kFog.GetDepth());
        ConstantValueSet4(pf, fValue, fValue, fValue, fValue);
        return true;
    }
    case 101: {
        if (!pkRenderState)
            return false;
        const float fRange = (fFar - fNear) * kFog.GetDepth();
        const float fFactor = 1.0f / pkRenderState->GetMaxFogValue() - 1.0f;
        ConstantValueSet4(pf, fFar - fRange, fFar + fRange * fFactor, 0.0f, 0.0f);
        return true;
    }
    default: ConstantValueSet4(pf, kFog.GetFogColor().r, kFog.GetFogColor().g, kFog.GetFogColor().b, 1.0f); return true;
    }
}

// The sum of the effect state's ambient lights, each colour scaled by its dimmer, over an alpha of 1.
void ConstantValueAmbientSum(const NiDynamicEffectState* pkEffects, float* pf)
{
    ConstantValueSet4(pf, 0.0f, 0.0f, 0.0f, 1.0f);
    if (!pkEffects)
        return;
    const NiDynamicEffectState::EffectList& kLights = pkEffects->GetLightList();
    for (NiTListIterator kPos = kLights.GetHeadPos(); kPos;)
    {
        // The ambient lights are the effects of the ambient type (no class derives from one).
        const NiDynamicEffect* pkLight = kLights.GetNext(kPos);
        if (!pkLight || pkLight->GetEffectType() != NiDynamicEffect::AMBIENT_LIGHT)
            continue;
        const NiAmbientLight* pkAmbient = static_cast<const NiAmbientLight*>(pkLight);
        const NiColor& kAmb = pkAmbient->GetAmbientColor();
        pf[0] += kAmb.r * pkAmbient->GetDimmer();
        pf[1] += kAmb.g * pkAmbient->GetDimmer();
        pf[2] += kAmb.b * pkAmbient->GetDimmer();
    }
}

template <class T>
const T* ConstantValueProperty(const NiPropertyState* pkState, int iType)
{
    return pkState ? static_cast<const T*>(pkState->GetProperty(iType)) : nullptr;
}

// The map a texture mapping id names (decal and shader maps by the entry's extra number).
const NiTexturingProperty::Map* ConstantValueMap(const NiTexturingProperty* pkTex, unsigned int uiSlot,
                                                 unsigned int uiExtra)
{
    switch (uiSlot)
    {
    case 0: return pkTex->GetBaseMap();
    case 1: return pkTex->GetDarkMap();
    case 2: return pkTex->GetDetailMap();
    case 3: return pkTex->GetGlossMap();
    case 4: return pkTex->GetGlowMap();
    case 5: return pkTex->GetBumpMap();
    case 6: return pkTex->GetNormalMap();
    case 7: return pkTex->GetParallaxMap();
    case 8: return pkTex->GetDecalMap(uiExtra);
    case 9: return pkTex->GetShaderMap(uiExtra);
    default: return nullptr;
    }
}

// The map slot (order of ConstantValueMap) of a texture-transform mapping, and its variant.
bool ConstantValueTextureTransformSlot(unsigned int uiMapping, unsigned int& uiSlot, unsigned int& uiVariant)
{
    static const unsigned int s_auiSlotOfGroup[8] = {0, 1, 2, 3, 4, 5, 8, 9}; // ids 37 to 68
    if (uiMapping >= 37 && uiMapping <= 68)
    {
        uiSlot = s_auiSlotOfGroup[(uiMapping - 37) / 4];
        uiVariant = (uiMapping - 37) % 4;
        return true;
    }
    if (uiMapping >= 88 && uiMapping <= 95)
    {
        uiSlot = uiMapping < 92 ? 6 : 7;
        uiVariant = (uiMapping - 88) % 4;
        return true;
    }
    return false;
}

// The tag of the registers of a value named by a stamp (see NiShaderInputRevision): the stamp
// over the mapping; register i of the value takes the tag plus i (see HoldsTagged).
uint64_t ConstantValueTag(uint64_t uiStamp, unsigned int uiMapping)
{
    return (uiStamp << 10) | (static_cast<uint64_t>(uiMapping & 0x7Fu) << 3);
}

// Whether an object mapping's value is the light's own, named by its value stamp: its colours and
// dimmer, and where it is and points, its attenuation and spot for the lights that have them (a
// point light's direction is towards the geometry, an ambient light's place moves no revision).
bool ConstantValueObjectKeeps(unsigned int uiMapping, const NiDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return false;
    const unsigned int uiType = pkEffect->GetEffectType();
    if (uiType > NiDynamicEffect::MAX_LIGHT_TYPE)
        return false;
    if (uiMapping >= 1 && uiMapping <= 7)
        return true;
    const bool bPlaced = uiType >= NiDynamicEffect::POINT_LIGHT;
    if (uiMapping == 10)
        return bPlaced && uiType != NiDynamicEffect::POINT_LIGHT && uiType != NiDynamicEffect::SHADOWPOINT_LIGHT;
    return bPlaced && (uiMapping == 8 || uiMapping == 14 || uiMapping == 15);
}

// Whether a mapping of the camera and world families reads no world matrix (the projection, the
// view and their product, in each variant): the renderer keeps those values per camera set.
bool ConstantValueCameraOnly(unsigned int uiMapping)
{
    if (uiMapping < 1 || uiMapping > 24)
        return false;
    const unsigned int uiFamily = ((uiMapping <= 12 ? uiMapping : uiMapping - 12) - 1) / 2;
    return uiFamily == 0 || uiFamily == 1 || uiFamily == 4;
}

// The predefined mapping whose value is the transpose of the mapping's value: the matrices of
// the camera, world, skin and texture families come as the matrix, its inverse and both
// transposed. False for a mapping without such a twin.
bool ConstantValueTransposedMapping(unsigned int uiMapping, unsigned int& uiTransposed)
{
    if (uiMapping >= 1 && uiMapping <= 24)
    {
        uiTransposed = uiMapping <= 12 ? uiMapping + 12 : uiMapping - 12;
        return true;
    }
    unsigned int uiFirst;
    if (uiMapping >= 25 && uiMapping <= 32)
        uiFirst = uiMapping <= 28 ? 25 : 29;
    else if (uiMapping >= 96 && uiMapping <= 99)
        uiFirst = 96;
    else if (uiMapping >= 37 && uiMapping <= 68)
        uiFirst = uiMapping - (uiMapping - 37) % 4;
    else if (uiMapping >= 88 && uiMapping <= 95)
        uiFirst = uiMapping - (uiMapping - 88) % 4;
    else
        return false;
    uiTransposed = uiFirst + ((uiMapping - uiFirst) ^ 2u);
    return true;
}

} // namespace

bool NiD3DShaderConstantMap::ComputeDefinedValue(unsigned int uiMapping, const NiShaderConstantMapEntry* pkEntry,
                                                 const DrawContext& kContext, float afValue[16],
                                                 unsigned int& uiCode) const
{
    std::memset(afValue, 0, 16 * sizeof(float));
    uiCode = NISHADERERR_OK;
    if (!m_pkRenderer)
    {
        uiCode = NISHADERERR_UNKNOWN;
        return false;
    }
    // The camera's and the object's matrices are made only for the mappings that read them.
    if (uiMapping >= 1 && uiMapping <= 24)
    {
        unsigned int uiBase = uiMapping <= 12 ? uiMapping : uiMapping - 12;
        unsigned int uiVariant = (uiBase - 1) % 2 + (uiMapping > 12 ? 2 : 0);
        const unsigned int uiFamily = (uiBase - 1) / 2;
        // The projection, the view and their product read no world matrix: each is computed
        // once for every camera set and kept with the renderer.
        const bool bCameraOnly = ConstantValueCameraOnly(uiMapping);
        NiDX9Renderer::CameraConstant* pkKept = bCameraOnly ? m_pkRenderer->GetCameraConstant(uiMapping) : nullptr;
        if (pkKept && pkKept->m_uiRevision == m_pkRenderer->GetCameraRevision())
        {
            std::memcpy(afValue, pkKept->m_afValue, 16 * sizeof(float));
            return true;
        }
        const D3DXMATRIX kView(m_pkRenderer->GetD3DView());
        const D3DXMATRIX kProj(m_pkRenderer->GetD3DProj());
        const D3DXMATRIX kWorld = bCameraOnly ? kView : ConstantValueMatrixOf(*kContext.m_pkWorld);
        const D3DXMATRIX kMatrix = NiD3DTransformOfFamily(uiFamily, kProj, kView, kWorld);
        ConstantValueVariant(kMatrix, uiVariant, afValue);
        if (pkKept)
        {
            std::memcpy(pkKept->m_afValue, afValue, 16 * sizeof(float));
            pkKept->m_uiRevision = m_pkRenderer->GetCameraRevision();
        }
        return true;
    }
    if ((uiMapping >= 25 && uiMapping <= 32) || (uiMapping >= 96 && uiMapping <= 99))
    {
        // The skin matrix S the renderer keeps with the skin instance; nothing without a skin
        // or before the renderer has computed it.
        D3DXMATRIX kSkin;
        if (!ConstantValueSkinMatrix(kContext.m_pkSkin, kSkin))
            return false;
        const D3DXMATRIX kView(m_pkRenderer->GetD3DView());
        const D3DXMATRIX kProj(m_pkRenderer->GetD3DProj());
        D3DXMATRIX kMatrix = kSkin;
        if (uiMapping <= 28)
            D3DXMatrixMultiply(&kMatrix, &kSkin, &kView);
        else if (uiMapping <= 32)
        {
            D3DXMATRIX kSkinView;
            D3DXMatrixMultiply(&kSkinView, &kSkin, &kView);
            D3DXMatrixMultiply(&kMatrix, &kSkinView, &kProj);
        }
        const unsigned int uiFirst = uiMapping <= 28 ? 25 : uiMapping <= 32 ? 29 : 96;
        ConstantValueVariant(kMatrix, uiMapping - uiFirst, afValue);
        return true;
    }
    if (uiMapping >= 33 && uiMapping <= 36)
        return false; // bone palettes are written as arrays (SetDefinedConstant)
    // Each property is looked up only for the mappings that read it.
    const auto Texturing = [&kContext] {
        return ConstantValueProperty<NiTexturingProperty>(kContext.m_pkState, NiProperty::TEXTURING);
    };
    unsigned int uiSlot = 0, uiVariant = 0;
    if (ConstantValueTextureTransformSlot(uiMapping, uiSlot, uiVariant))
    {
        const NiTexturingProperty* pkTex = Texturing();
        const NiTexturingProperty::Map* pkMap = pkTex ? ConstantValueMap(pkTex, uiSlot, pkEntry->GetExtra()) : nullptr;
        NiTextureTransform* pkTransform = pkMap ? pkMap->GetTextureTransform() : nullptr;
        if (!pkTransform)
        {
            ConstantValueIdentity(afValue);
            return true;
        }
        // The 3 x 3 texture matrix for row vectors (u, v, 0, 1): its translation in row 3, the
        // third row and the last two columns zero.
        const NiMatrix3& m = pkTransform->GetMatrix();
        D3DXMATRIX kMatrix;
        std::memset(&kMatrix, 0, sizeof(kMatrix));
        kMatrix._11 = m.GetEntry(0, 0);
        kMatrix._12 = m.GetEntry(1, 0);
        kMatrix._21 = m.GetEntry(0, 1);
        kMatrix._22 = m.GetEntry(1, 1);
        kMatrix._41 = m.GetEntry(0, 2);
        kMatrix._42 = m.GetEntry(1, 2);
        ConstantValueVariant(kMatrix, uiVariant, afValue);
        return true;
    }
    const NiMaterialProperty* pkMaterial =
        uiMapping >= 73 && uiMapping <= 77
            ? ConstantValueProperty<NiMaterialProperty>(kContext.m_pkState, NiProperty::MATERIAL)
            : nullptr;
    const NiFogProperty* pkFog = uiMapping >= 100 && uiMapping <= 102
                                     ? ConstantValueProperty<NiFogProperty>(kContext.m_pkState, NiProperty::FOG)
                                     : nullptr;
    const NiAlphaProperty* pkAlpha = uiMapping == 116 || uiMapping == 117
                                         ? ConstantValueProperty<NiAlphaProperty>(kContext.m_pkState, NiProperty::ALPHA)
                                         : nullptr;
    const NiTexturingProperty* pkTex = uiMapping >= 103 && uiMapping <= 115 ? Texturing() : nullptr;
    const D3DMATRIX& kCamera = m_pkRenderer->GetInvView();
    switch (uiMapping)
    {
    case 69:
    case 70:
    case 71:
    case 72: return false; // light values come from object entries
    case 73:
    case 74:
    case 75:
    case 76: {
        if (!pkMaterial)
            return false;
        ConstantValueMaterialColor(afValue, *pkMaterial, uiMapping);
        return true;
    }
    case 77:
        if (!pkMaterial)
            return false;
        for (int i = 0; i < 4; i++)
            afValue[i] = pkMaterial->GetShineness();
        return true;
    case 78: ConstantValueSet4(afValue, kCamera._41, kCamera._42, kCamera._43, 1.0f); return true;
    case 79: ConstantValueSet4(afValue, kCamera._31, kCamera._32, kCamera._33, 0.0f); return true;
    case 80:
    case 81:
        if (!pkEntry->GetDataSource() || pkEntry->GetDataSize() < 16)
            return false;
        std::memcpy(afValue, pkEntry->GetDataSource(), 16);
        return true;
    case 82:
    case 83:
    case 84:
    case 85:
    case 86: {
        const NiFloatExtraData* pkTime =
            kContext.m_pkGeometry
                ? NiDynamicCast(NiFloatExtraData, kContext.m_pkGeometry->GetExtraData("DUV_UpdateTime"))
                : nullptr;
        if (!pkTime)
        {
            uiCode = NISHADERERR_ENTRYNOTFOUND;
            return false;
        }
        float t = pkTime->GetValue();
        float fValue = uiMapping == 82   ? t
                       : uiMapping == 83 ? std::sin(t)
                       : uiMapping == 84 ? std::cos(t)
                                         : std::tan(t);
        if (uiMapping == 86)
            ConstantValueSet4(afValue, t, std::sin(t), std::cos(t), std::tan(t));
        else
            ConstantValueSet4(afValue, fValue, fValue, fValue, fValue);
        return true;
    }
    case 87: ConstantValueAmbientSum(kContext.m_pkEffects, afValue); return true;
    case 100:
    case 101:
    case 102: return pkFog && ConstantValueFog(uiMapping, *pkFog, m_pkRenderState, afValue);
    case 103:
    case 104: {
        const NiTexturingProperty::BumpMap* pkBump = pkTex ? pkTex->GetBumpMap() : nullptr;
        if (uiMapping == 103)
        {
            if (pkBump)
                ConstantValueSet4(afValue, pkBump->GetBumpMat00(), pkBump->GetBumpMat01(), pkBump->GetBumpMat10(),
                                  pkBump->GetBumpMat11());
            else
                ConstantValueSet4(afValue, 1.0f, 1.0f, 1.0f, 1.0f);
        }
        else
        {
            afValue[0] = pkBump ? pkBump->GetLumaOffset() : 0.0f;
            afValue[1] = pkBump ? pkBump->GetLumaScale() : 1.0f;
        }
        return true;
    }
    case 105: {
        const NiTexturingProperty::ParallaxMap* pkParallax = pkTex ? pkTex->GetParallaxMap() : nullptr;
        afValue[0] = pkParallax ? pkParallax->GetOffset() : 0.0f;
        return true;
    }
    case 116: {
        static const float s_afAlphaTests[8][3] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 0, 0},
                                                   {0, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 1}};
        unsigned int uiTest = pkAlpha ? static_cast<unsigned int>(pkAlpha->GetTestMode()) & 7 : 0;
        ConstantValueSet4(afValue, s_afAlphaTests[uiTest][0], s_afAlphaTests[uiTest][1], s_afAlphaTests[uiTest][2],
                          1.0f);
        return true;
    }
    case 117: afValue[0] = pkAlpha ? pkAlpha->GetTestRef() / 255.0f : 0.0f; return true;
    default: break;
    }
    if (uiMapping >= 106 && uiMapping <= 115)
    {
        if (!pkTex)
            return false;
        const NiTexturingProperty::Map* pkMap = ConstantValueMap(pkTex, uiMapping - 106, pkEntry->GetExtra());
        const NiTexture* pkTexture = pkMap ? pkMap->GetTexture() : nullptr;
        if (pkTexture)
        {
            afValue[0] = static_cast<float>(pkTexture->GetWidth());
            afValue[1] = static_cast<float>(pkTexture->GetHeight());
        }
        return true;
    }
    uiCode = NISHADERERR_ENTRYNOTFOUND;
    return false;
}

unsigned int NiD3DShaderConstantMap::GetPaletteBones(const DrawContext& kContext, unsigned int& uiBones,
                                                     const unsigned short*& pusOrder)
{
    uiBones = 0;
    pusOrder = nullptr;
    const NiSkinData* pkSkinData = kContext.m_pkSkin->GetSkinData();
    const NiSkinPartition::Partition* pkPartition = kContext.m_pkPartition;
    const unsigned int uiSkinBones = pkSkinData ? pkSkinData->GetBoneCount() : 0;
    const unsigned int uiCount = pkPartition ? pkPartition->m_usBones : uiSkinBones;
    const unsigned short* pusReorder = pkPartition ? pkPartition->m_pusBones : nullptr;
    for (unsigned int i = 0; pusReorder && i < uiCount; i++)
        if (pusReorder[i] >= uiSkinBones)
            return NISHADERERR_SETCONSTANTFAILED; // a partition naming a bone the skin lacks
    if (!pusReorder && uiCount > uiSkinBones)
        return NISHADERERR_SETCONSTANTFAILED;
    uiBones = uiCount;
    pusOrder = pusReorder;
    return NISHADERERR_OK;
}

unsigned int NiD3DShaderConstantMap::SetDefinedConstant(NiShaderConstantMapEntry* pkEntry, const DrawContext& kContext)
{
    const unsigned int uiMapping = pkEntry->GetMappingID();
    if (uiMapping >= 33 && uiMapping <= 36)
    {
        // The bone-matrix palette: the partition's bones in its order, each taking the rows the
        // renderer computed; nothing without a skin instance or before the palette exists.
        const NiSkinInstance* pkSkin = kContext.m_pkSkin;
        if (!pkSkin || !pkSkin->GetBoneMatrices() || pkSkin->GetBoneMatrixRows() == 0)
            return NISHADERERR_OK;
        unsigned int uiBones;
        const unsigned short* pusReorder;
        const unsigned int uiCode = GetPaletteBones(kContext, uiBones, pusReorder);
        if (uiCode != NISHADERERR_OK)
            return uiCode;
        if (!kContext.m_pkProgram ||
            !kContext.m_pkProgram->SetShaderConstantArray(pkEntry, pkSkin->GetBoneMatrices(), uiBones,
                                                          pkSkin->GetBoneMatrixRows(), pusReorder))
            return NISHADERERR_SETCONSTANTFAILED;
        return NISHADERERR_OK;
    }
    float afValue[16];
    unsigned int uiCode = NISHADERERR_OK;
    if (!ComputeDefinedValue(uiMapping, pkEntry, kContext, afValue, uiCode))
        return uiCode;
    return Write(kContext.m_pkProgram, pkEntry, afValue);
}

NiD3DShaderConstantMap::PlannedEntry NiD3DShaderConstantMap::PlanEntry(NiShaderConstantMapEntry* pkEntry)
{
    PlannedEntry kPlanned;
    kPlanned.m_pkEntry = pkEntry;
    if (!pkEntry)
        return kPlanned;
    kPlanned.m_uiFlags = pkEntry->GetFlags();
    kPlanned.m_uiMapping = pkEntry->GetMappingID();
    kPlanned.m_uiExtra = pkEntry->GetExtra();
    kPlanned.m_uiRegister = pkEntry->GetShaderRegister();
    kPlanned.m_uiCount = pkEntry->GetRegisterCount();
    kPlanned.m_bBound = pkEntry->IsVariableHookupValid();
    kPlanned.m_uiRevision = pkEntry->GetRevision();
    if (kPlanned.m_bBound && pkEntry->GetKind() == NiShaderConstantMapEntry::SCME_MAP_DEFINED &&
        kPlanned.m_uiMapping >= 33 && kPlanned.m_uiMapping <= 36)
    {
        kPlanned.m_eWrite = PLAN_PALETTE;
        return kPlanned;
    }
    if (!kPlanned.m_bBound || kPlanned.m_uiCount > 4)
        return kPlanned;
    // The layout WriteBoundConstant gives the value: vectors as they are, matrices transposed.
    bool bTransposed;
    switch (pkEntry->GetAttributeType())
    {
    case MapAttrib::ATTRIB_TYPE_FLOAT:
    case MapAttrib::ATTRIB_TYPE_POINT2:
    case MapAttrib::ATTRIB_TYPE_POINT3:
    case MapAttrib::ATTRIB_TYPE_POINT4:
    case MapAttrib::ATTRIB_TYPE_COLOR: bTransposed = false; break;
    case MapAttrib::ATTRIB_TYPE_MATRIX3:
    case MapAttrib::ATTRIB_TYPE_MATRIX4: bTransposed = true; break;
    default: return kPlanned;
    }
    const unsigned int uiMapping = kPlanned.m_uiMapping;
    if (pkEntry->GetKind() == NiShaderConstantMapEntry::SCME_MAP_OBJECT)
    {
        if (!bTransposed && kPlanned.m_uiCount > 0)
        {
            kPlanned.m_eObjectType = NiShaderConstantMapEntry::GetObjectType(kPlanned.m_uiFlags);
            kPlanned.m_eWrite = PLAN_OBJECT;
            kPlanned.m_eRepeat = PlannedEntry::REPEAT_EFFECTS;
        }
        return kPlanned;
    }
    if (pkEntry->GetKind() != NiShaderConstantMapEntry::SCME_MAP_DEFINED || (uiMapping >= 33 && uiMapping <= 36))
        return kPlanned; // bone palettes are written as arrays
    // A matrix is computed as the value of its transposed twin, so that nothing is transposed
    // on the way; a matrix without a twin is written the general way.
    unsigned int uiSource = uiMapping;
    if (bTransposed && !ConstantValueTransposedMapping(uiMapping, uiSource))
        return kPlanned;
    kPlanned.m_uiSource = uiSource;
    if (uiSource == 17)
        kPlanned.m_eWrite = PLAN_WORLD_ROWS;
    else if (uiSource == 98)
        kPlanned.m_eWrite = PLAN_SKIN_ROWS;
    else if (kPlanned.m_uiCount == 1 && uiSource >= 100 && uiSource <= 102)
        kPlanned.m_eWrite = PLAN_FOG;
    else if (kPlanned.m_uiCount == 1 && uiSource == 87)
        kPlanned.m_eWrite = PLAN_AMBIENT;
    else if (ConstantValueCameraOnly(uiSource))
        kPlanned.m_eWrite = PLAN_CAMERA;
    else if (kPlanned.m_uiCount == 1 && uiSource >= 73 && uiSource <= 76)
        kPlanned.m_eWrite = PLAN_MATERIAL_COLOR;
    else
        kPlanned.m_eWrite = PLAN_DEFINED;
    switch (kPlanned.m_eWrite)
    {
    case PLAN_CAMERA: kPlanned.m_eRepeat = PlannedEntry::REPEAT_CAMERA; break;
    case PLAN_FOG: kPlanned.m_eRepeat = PlannedEntry::REPEAT_FOG; break;
    case PLAN_AMBIENT: kPlanned.m_eRepeat = PlannedEntry::REPEAT_EFFECTS; break;
    case PLAN_MATERIAL_COLOR: kPlanned.m_eRepeat = PlannedEntry::REPEAT_MATERIAL; break;
    default: break;
    }
    return kPlanned;
}

NiDynamicEffect* NiD3DShaderConstantMap::KeptOrFoundEffect(const PlannedEntry& kPlanned,
                                                           const NiDynamicEffectState* pkEffects)
{
    if (!pkEffects)
        return nullptr;
    const uint64_t uiShared = NiShaderInputRevision::GetShared();
    if (kPlanned.m_pkEffectsSeen == pkEffects && kPlanned.m_uiEffectsStamp == pkEffects->GetStamp() &&
        kPlanned.m_uiEffectsShared == uiShared)
        return kPlanned.m_pkEffect;
    kPlanned.m_pkEffect = GetDynamicEffect(pkEffects, kPlanned.m_eObjectType, kPlanned.m_uiExtra);
    kPlanned.m_pkEffectsSeen = pkEffects;
    kPlanned.m_uiEffectsStamp = pkEffects->GetStamp();
    kPlanned.m_uiEffectsShared = uiShared;
    return kPlanned.m_pkEffect;
}

inline unsigned int NiD3DShaderConstantMap::WriteWorkedOut(const PlannedEntry& kPlanned, const DrawContext& kContext,
                                                           const NiProperty* pkFog, const NiProperty* pkMaterial)
{
    // A value of one register that costs less to work out than to name (a material colour, the
    // fog's, the ambient lights' sum) is worked out at every write and staged only when its bytes
    // differ from the register's: parts drawn in turn each have a material, and characters each a
    // fog and lights, of their own, so a stamp of the source would seldom name what the register
    // holds while the bytes often are the same.
    float afRegister[4];
    switch (kPlanned.m_eWrite)
    {
    case PLAN_MATERIAL_COLOR:
        if (!pkMaterial)
            return NISHADERERR_OK;
        ConstantValueMaterialColor(afRegister, *static_cast<const NiMaterialProperty*>(pkMaterial),
                                   kPlanned.m_uiSource);
        break;
    case PLAN_FOG:
        if (!pkFog || !m_pkRenderState)
            return NISHADERERR_OK;
        ConstantValueFog(kPlanned.m_uiSource, *static_cast<const NiFogProperty*>(pkFog), m_pkRenderState, afRegister);
        break;
    default: ConstantValueAmbientSum(kContext.m_pkEffects, afRegister); break;
    }
    return kContext.m_pkBoundManager->SetShaderConstantF(kContext.m_bPixel, kPlanned.m_uiRegister, afRegister, 1)
               ? NISHADERERR_OK
               : NISHADERERR_SETCONSTANTFAILED;
}

inline unsigned int NiD3DShaderConstantMap::WriteObject(const PlannedEntry& kPlanned, const DrawContext& kContext)
{
    // The light's value goes with the tag of its stamp where the stamp names it: registers that hold
    // the tag already hold the value.
    NiDynamicEffect* pkEffect = KeptOrFoundEffect(m_kPlan[kPlanned.m_usEffectSlot], kContext.m_pkEffects);
    NiDX9ShaderConstantManager* pkManager = kContext.m_pkBoundManager;
    uint64_t ulTag = 0;
    kPlanned.m_bObjectNamed = ConstantValueObjectKeeps(kPlanned.m_uiMapping, pkEffect);
    if (kPlanned.m_bObjectNamed)
    {
        ulTag = ConstantValueTag(pkEffect->GetValueStamp(), kPlanned.m_uiMapping);
        if (pkManager->HoldsTagged(kContext.m_bPixel, kPlanned.m_uiRegister, kPlanned.m_uiCount, ulTag))
            return NISHADERERR_OK;
    }
    float afRegisters[16];
    const bool bKnown =
        ComputeObjectValue(kPlanned.m_uiMapping, pkEffect, *kContext.m_pkWorld, *kContext.m_pkWorldBound, afRegisters);
    if (!pkManager->SetShaderConstantFTagged(kContext.m_bPixel, kPlanned.m_uiRegister, afRegisters, kPlanned.m_uiCount,
                                             ulTag))
        return NISHADERERR_SETCONSTANTFAILED;
    return (pkEffect && bKnown) ? NISHADERERR_OK : NISHADERERR_DYNEFFECTNOTFOUND;
}

unsigned int NiD3DShaderConstantMap::WritePlanned(const PlannedEntry& kPlanned, const DrawContext& kContext)
{
    NiShaderConstantMapEntry* pkEntry = kPlanned.m_pkEntry;
    const unsigned int uiSource = kPlanned.m_uiSource;
    NiDX9ShaderConstantManager* pkManager = kContext.m_pkBoundManager;
    float afRegisters[16];
    const float* pfRegisters = afRegisters;
    unsigned int uiCode = NISHADERERR_OK;
    // A value named by a stamp goes with its tag: registers that hold the tag already hold the
    // value, and nothing is computed or written.
    uint64_t ulTag = 0;
    switch (kPlanned.m_eWrite)
    {
    case PLAN_CAMERA: {
        if (!m_pkRenderer)
            return NISHADERERR_UNKNOWN;
        ulTag = ConstantValueTag(m_pkRenderer->GetCameraStamp(), uiSource);
        if (pkManager->HoldsTagged(kContext.m_bPixel, kPlanned.m_uiRegister, kPlanned.m_uiCount, ulTag))
            return NISHADERERR_OK;
        // A camera value kept for this camera set, from where it is kept.
        const NiDX9Renderer::CameraConstant* pkKept = m_pkRenderer->GetCameraConstant(uiSource);
        if (pkKept && pkKept->m_uiRevision == m_pkRenderer->GetCameraRevision())
            pfRegisters = pkKept->m_afValue;
        else if (!ComputeDefinedValue(uiSource, pkEntry, kContext, afRegisters, uiCode))
            return uiCode;
        break;
    }
    case PLAN_WORLD_ROWS: {
        // The world matrix for row vectors, transposed: the scaled rotation's rows over the
        // translation, and (0, 0, 0, 1).
        const NiTransform& kWorld = *kContext.m_pkWorld;
        for (unsigned int r = 0; r < 3; r++)
            ConstantValueSet4(afRegisters + r * 4, kWorld.m_Rotate.GetEntry(r, 0) * kWorld.m_fScale,
                              kWorld.m_Rotate.GetEntry(r, 1) * kWorld.m_fScale,
                              kWorld.m_Rotate.GetEntry(r, 2) * kWorld.m_fScale, (&kWorld.m_Translate.x)[r]);
        ConstantValueSet4(afRegisters + 12, 0.0f, 0.0f, 0.0f, 1.0f);
        break;
    }
    case PLAN_MATERIAL_COLOR:
    case PLAN_FOG:
    case PLAN_AMBIENT:
        return WriteWorkedOut(kPlanned, kContext,
                              kContext.m_pkState ? kContext.m_pkState->GetProperty(NiProperty::FOG) : nullptr,
                              kContext.m_pkState ? kContext.m_pkState->GetProperty(NiProperty::MATERIAL) : nullptr);
    case PLAN_SKIN_ROWS: {
        // The skin matrix the renderer keeps with the skin instance, transposed; nothing
        // without a skin or before the renderer computed it.
        if (!kContext.m_pkSkin)
            return NISHADERERR_OK;
        const float* pfSkin = const_cast<NiSkinInstance*>(kContext.m_pkSkin)->GetSkinToWorldMatrix();
        bool bAny = false;
        for (unsigned int i = 0; i < 16; i++)
            bAny = bAny || pfSkin[i] != 0.0f;
        if (!bAny)
            return NISHADERERR_OK;
        for (unsigned int r = 0; r < 4; r++)
            ConstantValueSet4(afRegisters + r * 4, pfSkin[r], pfSkin[4 + r], pfSkin[8 + r], pfSkin[12 + r]);
        break;
    }
    case PLAN_DEFINED:
        if (!ComputeDefinedValue(uiSource, pkEntry, kContext, afRegisters, uiCode))
            return uiCode;
        break;
    case PLAN_PALETTE: {
        // The general way's palette (SetDefinedConstant), staged by the program's block write
        // where it takes it.
        const NiSkinInstance* pkSkin = kContext.m_pkSkin;
        if (!pkSkin || !pkSkin->GetBoneMatrices() || pkSkin->GetBoneMatrixRows() == 0)
            return NISHADERERR_OK;
        unsigned int uiBones;
        const unsigned short* pusOrder;
        uiCode = GetPaletteBones(kContext, uiBones, pusOrder);
        if (uiCode != NISHADERERR_OK)
            return uiCode;
        if (kContext.m_pkProgram &&
            kContext.m_pkProgram->WriteBoundPalette(pkEntry, pkSkin->GetBoneMatrices(), pusOrder, uiBones,
                                                    pkSkin->GetBoneMatrixRows()) > 0)
            return NISHADERERR_OK;
        return SetDefinedConstant(pkEntry, kContext);
    }
    case PLAN_OBJECT: return WriteObject(kPlanned, kContext);
    default: return SetEntryConstant(pkEntry, kContext);
    }
    return pkManager->SetShaderConstantFTagged(kContext.m_bPixel, kPlanned.m_uiRegister, pfRegisters,
                                               kPlanned.m_uiCount, ulTag)
               ? NISHADERERR_OK
               : NISHADERERR_SETCONSTANTFAILED;
}

void NiD3DShaderConstantMap::MaterialColors::Take(const NiProperty* pkProperty)
{
    const NiMaterialProperty& kMaterial = *static_cast<const NiMaterialProperty*>(pkProperty);
    const NiColor* const apkColors[4] = {&kMaterial.GetAmbientColor(), &kMaterial.GetDiffuseColor(),
                                         &kMaterial.GetSpecularColor(), &kMaterial.GetEmittance()};
    for (unsigned int i = 0; i < 4; i++)
    {
        m_afValues[i * 3] = apkColors[i]->r;
        m_afValues[i * 3 + 1] = apkColors[i]->g;
        m_afValues[i * 3 + 2] = apkColors[i]->b;
    }
    m_afValues[12] = kMaterial.GetAlpha();
}

bool NiD3DShaderConstantMap::MaterialColors::operator==(const MaterialColors& kOther) const
{
    // The bytes, as the registers compare them (a zero of the other sign or a NaN is another value).
    return std::memcmp(m_afValues, kOther.m_afValues, sizeof(m_afValues)) == 0;
}

bool NiD3DShaderConstantMap::MaterialAlike(const NiProperty* pkMaterial) const
{
    // The parts of one character each have a material of their own, nearly always of the same
    // colours: those write the same bytes.
    if (pkMaterial == m_kLastDraw.m_pkMaterial)
        return true;
    if (!pkMaterial || !m_kLastDraw.m_pkMaterial)
        return false;
    MaterialColors kColors;
    kColors.Take(pkMaterial);
    return kColors == m_kLastDraw.m_kMaterial;
}

bool NiD3DShaderConstantMap::SetShaderConstants(NiD3DShaderProgram* pkProgram, NiGeometry* pkGeometry,
                                                const NiSkinInstance* pkSkin,
                                                const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData*,
                                                const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                                const NiTransform& kWorld, const NiBound& kWorldBound,
                                                unsigned int uiPass, bool)
{
    m_pkCurrentProgram = pkProgram;
    // A map without entries (many pixel programs' maps) has nothing to write or to keep.
    if (m_kEntries.GetSize() == 0)
        return true;
    NiDX9ShaderConstantManager* pkManager = pkProgram ? pkProgram->GetBoundConstantManager() : nullptr;
    const bool bPixel = pkProgram && pkProgram->GetProgramType() == NiGPUProgram::PROGRAM_PIXEL;
    if (!m_bPlanned || m_kPlan.size() != m_kEntries.GetSize())
        PlanEntries();
    const NiProperty* pkFog = pkState ? pkState->GetProperty(NiProperty::FOG) : nullptr;
    const NiProperty* pkMaterial = pkState ? pkState->GetProperty(NiProperty::MATERIAL) : nullptr;
    const uint64_t uiShared = NiShaderInputRevision::GetShared();
    const bool bRepeat =
        m_kLastDraw.m_bValid && pkManager && m_kLastDraw.m_pkProgram == pkProgram &&
        m_kLastDraw.m_pkManager == pkManager && m_kLastDraw.m_uiChanges == pkManager->GetFloatChanges(bPixel) &&
        m_kLastDraw.m_uiLastStamp == NiShaderInputRevision::GetLastStamp() && m_kLastDraw.m_uiShared == uiShared;
    // Nearly always every entry still says what it said: then none is compared alone.
    const bool bPlanSays = PlanStillSays();
    // The entries a repeated draw passes over are left out of the walk (a plan of at most 64
    // slots, every entry still saying what it said).
    const uint64_t ulHeld = bRepeat && bPlanSays ? HeldByRepeat(pkEffects, pkFog, pkMaterial) : 0;
    const size_t stSlots = m_kPlan.size();
    if (ulHeld && stSlots <= 64 && ulHeld == (stSlots == 64 ? ~uint64_t(0) : (uint64_t(1) << stSlots) - 1))
    {
        // Every entry held (most pixel maps: one fog colour): nothing is written, and the record of
        // the last draw changes only in what this one drew with, as after the walk. Material
        // entries held mean a material of the colours kept, which stay.
        m_kLastDraw.m_pkEffects = pkEffects;
        m_kLastDraw.m_pkFog = pkFog;
        m_kLastDraw.m_pkMaterial = pkMaterial;
        return true;
    }
    DrawContext kContext = {pkProgram, pkGeometry, pkSkin,       pkPartition, pkState,
                            pkEffects, &kWorld,    &kWorldBound, uiPass};
    kContext.m_pkBoundManager = pkManager;
    kContext.m_bPixel = bPixel;
    bool bResult = true;
    bool bReplan = false;
    for (size_t i = 0; i < stSlots; i++)
    {
        if (ulHeld && i < 64)
        {
            const uint64_t ulLeft = ulHeld >> i;
            if (ulLeft & 1)
            {
                // Past the run of held slots that starts here.
                i += static_cast<size_t>(std::countr_one(ulLeft)) - 1;
                continue;
            }
        }
        const PlannedEntry& kPlanned = m_kPlan[i];
        NiShaderConstantMapEntry* pkEntry = kPlanned.m_pkEntry;
        if (!pkEntry)
            continue;
        unsigned int uiCode;
        if (kPlanned.m_eWrite != PLAN_GENERAL && pkManager && (bPlanSays || kPlanned.StillSays(*pkEntry)))
        {
            // The values worked out at every write and the lights' are written here, the others by
            // their plan.
            uiCode = IsWorkedOut(kPlanned.m_eWrite)     ? WriteWorkedOut(kPlanned, kContext, pkFog, pkMaterial)
                     : kPlanned.m_eWrite == PLAN_OBJECT ? WriteObject(kPlanned, kContext)
                                                        : WritePlanned(kPlanned, kContext);
            // An object entry's value is the effect's own only for the mappings named by its stamp.
            const bool bRepeatable = uiCode == NISHADERERR_OK && kPlanned.m_eRepeat != PlannedEntry::REPEAT_NEVER &&
                                     (kPlanned.m_eWrite != PLAN_OBJECT || kPlanned.m_bObjectNamed);
            if (i < 64)
            {
                const uint64_t ulBit = uint64_t(1) << i;
                m_ulRepeatable = bRepeatable ? m_ulRepeatable | ulBit : m_ulRepeatable & ~ulBit;
            }
        }
        else
        {
            uiCode = SetEntryConstant(pkEntry, kContext);
            // An entry bound by this write (or changed since it was planned) is planned again.
            bReplan = bReplan || !kPlanned.StillSays(*pkEntry);
        }
        if (uiCode == NISHADERERR_OK)
            continue;
        bResult = false;
        const char* pcKey = pkEntry->GetKey().Exists() ? pkEntry->GetKey().GetString() : "";
        const char* pcPrefix = "NiD3DShaderConstantMap::SetShaderConstants - Constant";
        switch (uiCode)
        {
        case NISHADERERR_ENTRYNOTFOUND:
            NiD3DUtility::Log("%s %s has unknown entry 0x%8x\n", pcPrefix, pcKey, pkEntry->GetMappingID());
            break;
        case NISHADERERR_INVALIDMAPPING:
            NiD3DUtility::Log("%s %s has invalid mapping 0x%8x\n", pcPrefix, pcKey, pkEntry->GetKind());
            break;
        case NISHADERERR_SETCONSTANTFAILED: NiD3DUtility::Log("%s %s failed to be set\n", pcPrefix, pcKey); break;
        case NISHADERERR_DYNEFFECTNOTFOUND: break; // the warning of a missing effect stays off
        default: NiD3DUtility::Log("%s %s failed to be set with unknown error\n", pcPrefix, pcKey); break;
        }
    }
    if (bReplan)
        m_bPlanned = false;
    // What the next draw compares against: the state after this draw's writes.
    m_kLastDraw.m_bValid = !bReplan && pkManager && m_bPlanDisjoint;
    if (m_kLastDraw.m_bValid)
    {
        m_kLastDraw.m_pkProgram = pkProgram;
        m_kLastDraw.m_pkManager = pkManager;
        m_kLastDraw.m_uiChanges = pkManager->GetFloatChanges(kContext.m_bPixel);
        m_kLastDraw.m_uiLastStamp = NiShaderInputRevision::GetLastStamp();
        m_kLastDraw.m_uiShared = uiShared;
        m_kLastDraw.m_pkEffects = pkEffects;
        m_kLastDraw.m_pkFog = pkFog;
        // The colours of the material drawn: a repeat of the same material has them already (no
        // stamp was renewed since they were taken).
        if (pkMaterial && m_aulRepeatOf[PlannedEntry::REPEAT_MATERIAL] &&
            (!bRepeat || pkMaterial != m_kLastDraw.m_pkMaterial))
            m_kLastDraw.m_kMaterial.Take(pkMaterial);
        m_kLastDraw.m_pkMaterial = pkMaterial;
    }
    return bResult;
}

const float* NiD3DShaderConstantMap::LoadOperandFromEntryData(const NiShaderConstantMapEntry* pkOperand,
                                                              unsigned int& uiAvailable)
{
    uiAvailable = 0;
    if (pkOperand->GetKind() == NiShaderConstantMapEntry::SCME_MAP_CONSTANT)
    {
        uiAvailable = pkOperand->GetDataSize() / 4;
        return static_cast<const float*>(pkOperand->GetDataSource());
    }
    if (const NiGlobalConstantEntry* pkGlobal = NiShaderFactory::GetGlobalShaderConstantEntry(pkOperand->GetKey()))
    {
        uiAvailable = pkGlobal->GetDataSize() / 4;
        return static_cast<const float*>(pkGlobal->GetDataSource());
    }
    return nullptr;
}

const float* NiD3DShaderConstantMap::LoadOperandFromExtraData(const NiShaderConstantMapEntry* pkOperand,
                                                              const DrawContext& kContext, float afScratch[16],
                                                              unsigned int& uiAvailable)
{
    uiAvailable = 0;
    if (!kContext.m_pkGeometry)
        return nullptr;
    NiExtraData* pkExtra = kContext.m_pkGeometry->GetExtraData(pkOperand->GetKey());
    if (NiFloatExtraData* pkFloat = NiDynamicCast(NiFloatExtraData, pkExtra))
    {
        afScratch[0] = pkFloat->GetValue();
        uiAvailable = 1;
        return afScratch;
    }
    if (NiFloatsExtraData* pkFloats = NiDynamicCast(NiFloatsExtraData, pkExtra))
    {
        uiAvailable = pkFloats->GetSize();
        return pkFloats->GetValue();
    }
    return nullptr;
}

unsigned int NiD3DShaderConstantMap::LoadOperand(NiShaderConstantMapEntry* pkOperand, const DrawContext& kContext,
                                                 float afValue[16])
{
    std::memset(afValue, 0, 16 * sizeof(float));
    unsigned int uiType = pkOperand->GetAttributeType();
    float afSource[16] = {};
    const float* pfSource = nullptr;
    unsigned int uiAvailable = 0; // floats the source holds
    switch (pkOperand->GetKind())
    {
    case NiShaderConstantMapEntry::SCME_MAP_DEFINED: {
        uiType = GetPredefinedMappingType(pkOperand->GetKey());
        unsigned int uiMapping = pkOperand->GetMappingID();
        bool bExcluded = (uiMapping >= 33 && uiMapping <= 36) || uiMapping == 80 || uiMapping == 81 ||
                         (uiMapping >= 88 && uiMapping <= 95) || (uiMapping >= 103 && uiMapping <= 115);
        unsigned int uiCode;
        if (!bExcluded && ComputeDefinedValue(uiMapping, pkOperand, kContext, afValue, uiCode))
        {
            // The computed value is already in the slot's layout.
            if (uiMapping == 117)
                afValue[1] = afValue[2] = afValue[3] = afValue[0];
            if (uiType == MapAttrib::ATTRIB_TYPE_MATRIX3)
                afValue[15] = 1.0f;
        }
        return uiType;
    }
    case NiShaderConstantMapEntry::SCME_MAP_CONSTANT:
    case NiShaderConstantMapEntry::SCME_MAP_GLOBAL: pfSource = LoadOperandFromEntryData(pkOperand, uiAvailable); break;
    case NiShaderConstantMapEntry::SCME_MAP_ATTRIBUTE:
        pfSource = LoadOperandFromExtraData(pkOperand, kContext, afSource, uiAvailable);
        break;
    default: return 0;
    }
    if (!pfSource)
        return uiType;
    // Only the components the source holds are loaded.
    switch (uiType)
    {
    case MapAttrib::ATTRIB_TYPE_UNSIGNEDINT:
        if (uiAvailable >= 1)
        {
            uint32_t uiValue;
            std::memcpy(&uiValue, pfSource, sizeof(uiValue));
            afValue[0] = static_cast<float>(uiValue);
        }
        break;
    case MapAttrib::ATTRIB_TYPE_FLOAT:
    case MapAttrib::ATTRIB_TYPE_POINT2:
    case MapAttrib::ATTRIB_TYPE_POINT3:
    case MapAttrib::ATTRIB_TYPE_POINT4:
    case MapAttrib::ATTRIB_TYPE_COLOR:
    case MapAttrib::ATTRIB_TYPE_MATRIX4: {
        unsigned int uiWant = uiType == MapAttrib::ATTRIB_TYPE_FLOAT     ? 1
                              : uiType == MapAttrib::ATTRIB_TYPE_POINT2  ? 2
                              : uiType == MapAttrib::ATTRIB_TYPE_POINT3  ? 3
                              : uiType == MapAttrib::ATTRIB_TYPE_MATRIX4 ? 16
                                                                         : 4;
        std::memcpy(afValue, pfSource, (uiAvailable < uiWant ? uiAvailable : uiWant) * sizeof(float));
        break;
    }
    case MapAttrib::ATTRIB_TYPE_MATRIX3:
        if (uiAvailable >= 9)
        {
            for (unsigned int r = 0; r < 3; r++)
                std::memcpy(afValue + r * 4, pfSource + r * 3, 3 * sizeof(float));
            afValue[15] = 1.0f;
        }
        break;
    default: break;
    }
    return uiType;
}

namespace
{

enum OperandKind
{
    OPERAND_OTHER,
    OPERAND_SCALAR,
    OPERAND_VECTOR,
    OPERAND_MATRIX
};

OperandKind ConstantValueOperandKind(unsigned int uiType)
{
    switch (uiType)
    {
    case MapAttrib::ATTRIB_TYPE_UNSIGNEDINT:
    case MapAttrib::ATTRIB_TYPE_FLOAT: return OPERAND_SCALAR;
    case MapAttrib::ATTRIB_TYPE_POINT4:
    case MapAttrib::ATTRIB_TYPE_COLOR: return OPERAND_VECTOR;
    case MapAttrib::ATTRIB_TYPE_MATRIX4: return OPERAND_MATRIX;
    default: return OPERAND_OTHER;
    }
}

void ConstantValueFinishMatrix(float afResult[16], unsigned int uiExtra)
{
    D3DXMATRIX kMatrix;
    std::memcpy(&kMatrix._11, afResult, 16 * sizeof(float));
    if (uiExtra & NiD3DShaderConstantMap::SCM_OPERATOR_INVERSE)
    {
        D3DXMATRIX kCopy = kMatrix;
        D3DXMatrixInverse(&kMatrix, nullptr, &kCopy);
    }
    if (uiExtra & NiD3DShaderConstantMap::SCM_OPERATOR_TRANSPOSE)
    {
        D3DXMATRIX kCopy = kMatrix;
        D3DXMatrixTranspose(&kMatrix, &kCopy);
    }
    std::memcpy(afResult, &kMatrix._11, 16 * sizeof(float));
}

// Combines the operands; false for a combination without a result.
bool ConstantValueOperate(unsigned int uiOperator, OperandKind eA, const float* pfA, OperandKind eB, const float* pfB,
                          unsigned int uiExtra, float afResult[16])
{
    std::memset(afResult, 0, 16 * sizeof(float));
    switch (uiOperator)
    {
    case NiD3DShaderConstantMap::SCM_OPERATOR_MULTIPLY:
        if (eA == OPERAND_VECTOR && eB == OPERAND_SCALAR)
            for (int i = 0; i < 4; i++)
                afResult[i] = pfA[i] * pfB[0];
        else if (eA == OPERAND_VECTOR && eB == OPERAND_VECTOR)
            for (int i = 0; i < 4; i++)
                afResult[i] = pfA[i] * pfB[i];
        else if ((eA == OPERAND_VECTOR && eB == OPERAND_MATRIX) || (eA == OPERAND_MATRIX && eB == OPERAND_VECTOR))
        {
            const float* pfVector = eA == OPERAND_VECTOR ? pfA : pfB;
            const float* pfMatrix = eA == OPERAND_VECTOR ? pfB : pfA;
            D3DXVECTOR4 kIn, kOut;
            std::memcpy(&kIn, pfVector, sizeof(kIn));
            D3DXMATRIX kMatrix;
            std::memcpy(&kMatrix._11, pfMatrix, 16 * sizeof(float));
            D3DXVec4Transform(&kOut, &kIn, &kMatrix);
            std::memcpy(afResult, &kOut, sizeof(kOut));
        }
        else if (eA == OPERAND_MATRIX && eB == OPERAND_SCALAR)
        {
            for (int i = 0; i < 16; i++)
                afResult[i] = pfA[i] * pfB[0];
            ConstantValueFinishMatrix(afResult, uiExtra);
        }
        else if (eA == OPERAND_MATRIX && eB == OPERAND_MATRIX)
        {
            D3DXMATRIX kA, kB, kOut;
            std::memcpy(&kA._11, pfA, 16 * sizeof(float));
            std::memcpy(&kB._11, pfB, 16 * sizeof(float));
            D3DXMatrixMultiply(&kOut, &kA, &kB);
            std::memcpy(afResult, &kOut._11, 16 * sizeof(float));
            ConstantValueFinishMatrix(afResult, uiExtra);
        }
        else
            return false;
        return true;
    case NiD3DShaderConstantMap::SCM_OPERATOR_DIVIDE:
        if (eA == OPERAND_VECTOR && eB == OPERAND_SCALAR)
            for (int i = 0; i < 4; i++)
                afResult[i] = pfA[i] / pfB[0];
        else if (eA == OPERAND_VECTOR && eB == OPERAND_VECTOR)
            for (int i = 0; i < 4; i++)
                afResult[i] = pfA[i] / pfB[i];
        else if (eA == OPERAND_MATRIX && eB == OPERAND_SCALAR)
        {
            float fInverse = 1.0f / pfB[0];
            for (int i = 0; i < 16; i++)
                afResult[i] = pfA[i] * fInverse;
            ConstantValueFinishMatrix(afResult, uiExtra);
        }
        else
            return false;
        return true;
    case NiD3DShaderConstantMap::SCM_OPERATOR_ADD:
    case NiD3DShaderConstantMap::SCM_OPERATOR_SUBTRACT: {
        bool bA = eA == OPERAND_SCALAR || eA == OPERAND_VECTOR;
        bool bB = eB == OPERAND_SCALAR || eB == OPERAND_VECTOR;
        if (!bA || !bB)
            return false;
        float fSign = uiOperator == NiD3DShaderConstantMap::SCM_OPERATOR_ADD ? 1.0f : -1.0f;
        for (int i = 0; i < 4; i++)
        {
            float a = (eA == eB || eA == OPERAND_VECTOR) ? pfA[i] : pfA[0];
            float b = (eA == eB || eB == OPERAND_VECTOR) ? pfB[i] : pfB[0];
            afResult[i] = a + fSign * b;
        }
        return true;
    }
    default: return false;
    }
}

} // namespace

unsigned int NiD3DShaderConstantMap::OperatorConstant(NiShaderConstantMapEntry* pkEntry, const DrawContext& kContext)
{
    unsigned int uiExtra = pkEntry->GetExtra();
    NiShaderConstantMapEntry* pkA = GetEntryAtIndex(uiExtra & SCM_OPERATOR_ENTRY1_MASK);
    NiShaderConstantMapEntry* pkB = GetEntryAtIndex((uiExtra & SCM_OPERATOR_ENTRY2_MASK) >> SCM_OPERATOR_ENTRY2_SHIFT);
    if (!pkA || !pkB)
    {
        NiShaderFactory::ReportError(1, false, "Invalid entries in OperatorConstant\n");
        return NISHADERERR_UNKNOWN;
    }
    float afA[16], afB[16];
    unsigned int uiTypeA = LoadOperand(pkA, kContext, afA);
    unsigned int uiTypeB = LoadOperand(pkB, kContext, afB);
    if (uiTypeA == 0 || uiTypeB == 0)
    {
        NiShaderFactory::ReportError(1, false, "Invalid operands in OperatorConstant\n");
        return NISHADERERR_UNKNOWN;
    }
    float afResult[16];
    if (!ConstantValueOperate(uiExtra >> SCM_OPERATOR_SHIFT, ConstantValueOperandKind(uiTypeA), afA,
                              ConstantValueOperandKind(uiTypeB), afB, uiExtra, afResult))
        return NISHADERERR_UNKNOWN;
    return Write(kContext.m_pkProgram, pkEntry, afResult);
}

NiDynamicEffect* NiD3DShaderConstantMap::GetDynamicEffect(const NiDynamicEffectState* pkEffects,
                                                          NiShaderConstantMapEntry::ObjectType eType,
                                                          unsigned int uiIndex)
{
    return NiDynamicEffectState::GetEffectOfObjectType(pkEffects, eType, uiIndex);
}

namespace
{

// The effect's world transform as a row-vector matrix; a directional light sits at its far
// point.
NiTransform ConstantValueEffectTransform(const NiDynamicEffect* pkEffect)
{
    NiTransform kTransform = pkEffect->GetWorldTransform();
    if (const NiDirectionalLight* pkDir = NiDynamicCast(NiDirectionalLight, const_cast<NiDynamicEffect*>(pkEffect)))
        kTransform.m_Translate = pkDir->GetWorldDirection() * -1048576.0f;
    return kTransform;
}

// A texture effect's projection matrix as three rows of four, without translation.
void ConstantValueProjectionRows(const NiMatrix3& kRotation, float afOut[16])
{
    ConstantValueIdentity(afOut);
    for (unsigned int r = 0; r < 3; r++)
    {
        for (unsigned int c = 0; c < 3; c++)
            afOut[r * 4 + c] = kRotation.GetEntry(r, c);
        afOut[r * 4 + 3] = 0.0f;
    }
}

// A texture effect's projection with its translation as a 4x4 matrix for row vectors, like every
// other 4x4 value: (p, 1) times it is the projection of p plus the translation.
void ConstantValueProjectionTransform(const NiMatrix3& kRotation, const NiPoint3& kTranslation, float afOut[16])
{
    ConstantValueIdentity(afOut);
    for (unsigned int r = 0; r < 3; r++)
        for (unsigned int c = 0; c < 3; c++)
            afOut[r * 4 + c] = kRotation.GetEntry(c, r);
    ConstantValueSet4(afOut + 12, kTranslation.x, kTranslation.y, kTranslation.z, 1.0f);
}

} // namespace

bool NiD3DShaderConstantMap::ComputeObjectValue(unsigned int uiMapping, const NiDynamicEffect* pkEffect,
                                                const NiTransform& kWorld, const NiBound& kWorldBound,
                                                float afValue[16])
{
    std::memset(afValue, 0, 16 * sizeof(float));
    // The effect is cast to a light or a texture effect only for the mappings that read one.
    const auto Light = [pkEffect] { return NiDynamicCast(NiLight, const_cast<NiDynamicEffect*>(pkEffect)); };
    const auto TextureEffect = [pkEffect] {
        return NiDynamicCast(NiTextureEffect, const_cast<NiDynamicEffect*>(pkEffect));
    };
    unsigned int uiType = pkEffect ? pkEffect->GetEffectType() : 255;
    const NiShadowGenerator* pkGenerator = uiMapping >= 25 && pkEffect ? pkEffect->GetShadowGenerator() : nullptr;
    bool bPoint = uiType == 2 || uiType == 5;
    bool bSpot = uiType == 4 || uiType == 7;
    // The inverse of the world transform, made the first time a mapping reads it.
    NiTransform kInvWorldValue;
    bool bInvWorld = false;
    const auto InvWorld = [&]() -> const NiTransform& {
        if (!bInvWorld)
        {
            kWorld.Invert(kInvWorldValue);
            bInvWorld = true;
        }
        return kInvWorldValue;
    };
    switch (uiMapping)
    {
    case 1: {
        const NiLight* pkLight = Light();
        afValue[0] = pkLight ? pkLight->GetDimmer() : 0.0f;
        return true;
    }
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: {
        ConstantValueSet4(afValue, 0.0f, 0.0f, 0.0f, 1.0f);
        const NiLight* pkLight = Light();
        if (!pkLight)
            return true;
        unsigned int uiColor = (uiMapping - 2) % 3;
        const NiColor& kColor = uiColor == 0   ? pkLight->GetAmbientColor()
                                : uiColor == 1 ? pkLight->GetDiffuseColor()
                                               : pkLight->GetSpecularColor();
        float fScale = uiMapping >= 5 ? pkLight->GetDimmer() : 1.0f;
        ConstantValueSet4(afValue, kColor.r * fScale, kColor.g * fScale, kColor.b * fScale, 1.0f);
        return true;
    }
    case 8:
    case 9: {
        ConstantValueSet4(afValue, 0.0f, 0.0f, 0.0f, 1.0f);
        if (!pkEffect)
            return true;
        NiPoint3 kPosition = ConstantValueEffectTransform(pkEffect).m_Translate;
        if (uiMapping == 9)
            kPosition = InvWorld() * kPosition;
        ConstantValueSet4(afValue, kPosition.x, kPosition.y, kPosition.z, 1.0f);
        return true;
    }
    case 10:
    case 11: {
        ConstantValueSet4(afValue, 1.0f, 0.0f, 0.0f, 1.0f);
        NiPoint3 kDirection;
        if (bPoint)
        {
            kDirection = kWorldBound.GetCenter() - pkEffect->GetWorldTranslate();
            kDirection.Unitize();
        }
        else if (const NiDirectionalLight* pkDir =
                     NiDynamicCast(NiDirectionalLight, const_cast<NiDynamicEffect*>(pkEffect)))
            kDirection = pkDir->GetWorldDirection();
        else if (const NiSpotLight* pkSpot = NiDynamicCast(NiSpotLight, const_cast<NiDynamicEffect*>(pkEffect)))
            kDirection = pkSpot->GetWorldDirection();
        else
            return true;
        if (uiMapping == 11)
            kDirection = InvWorld().m_Rotate * kDirection;
        ConstantValueSet4(afValue, kDirection.x, kDirection.y, kDirection.z, 1.0f);
        return true;
    }
    case 12:
    case 13: {
        if (!pkEffect)
        {
            ConstantValueIdentity(afValue);
            return true;
        }
        NiTransform kTransform = ConstantValueEffectTransform(pkEffect);
        if (uiMapping == 13)
            kTransform = InvWorld() * kTransform;
        D3DXMATRIX kMatrix = ConstantValueMatrixOf(kTransform);
        std::memcpy(afValue, &kMatrix._11, 16 * sizeof(float));
        return true;
    }
    case 14:
        if (bSpot && pkEffect)
        {
            const NiSpotLight* pkSpot = static_cast<const NiSpotLight*>(Light());
            ConstantValueSet4(afValue, pkSpot->GetInnerSpotAngleCos(), pkSpot->GetSpotAngleCos(),
                              pkSpot->GetSpotExponent(), 0.0f);
        }
        else
            ConstantValueSet4(afValue, -1.0f, -1.0f, 0.0f, 0.0f);
        return true;
    case 15:
        if ((bPoint || bSpot) && NiIsKindOf(NiPointLight, pkEffect))
        {
            const NiPointLight* pkPoint = static_cast<const NiPointLight*>(pkEffect);
            ConstantValueSet4(afValue, pkPoint->GetConstantAttenuation(), pkPoint->GetLinearAttenuation(),
                              pkPoint->GetQuadraticAttenuation(), 0.0f);
        }
        else
            ConstantValueSet4(afValue, 1.0f, 0.0f, 0.0f, 0.0f);
        return true;
    case 16:
    case 17:
    case 23:
    case 24: {
        const NiTextureEffect* pkTexture = TextureEffect();
        if (!pkTexture)
        {
            ConstantValueIdentity(afValue);
            return true;
        }
        NiMatrix3 kRotation = pkTexture->GetWorldProjectionMatrix();
        NiPoint3 kTranslation = pkTexture->GetWorldProjectionTranslation();
        if (uiMapping == 17 || uiMapping == 24)
        {
            kRotation = kWorld.m_Rotate.TransposeTimes(kRotation);
            kTranslation = InvWorld() * kTranslation;
        }
        if (uiMapping >= 23)
            ConstantValueProjectionTransform(kRotation, kTranslation, afValue);
        else
            ConstantValueProjectionRows(kRotation, afValue);
        return true;
    }
    case 18:
    case 19: {
        ConstantValueSet4(afValue, 0.0f, 0.0f, 0.0f, 1.0f);
        const NiTextureEffect* pkTexture = TextureEffect();
        if (!pkTexture)
            return true;
        NiPoint3 kTranslation = pkTexture->GetWorldProjectionTranslation();
        if (uiMapping == 19)
            kTranslation = InvWorld() * kTranslation;
        ConstantValueSet4(afValue, kTranslation.x, kTranslation.y, kTranslation.z, 1.0f);
        return true;
    }
    case 20:
    case 21: {
        const NiTextureEffect* pkTexture = TextureEffect();
        if (!pkTexture)
        {
            ConstantValueSet4(afValue, 1.0f, 0.0f, 0.0f, 0.0f);
            return true;
        }
        if (!pkTexture->GetClippingPlaneEnable())
            return true;
        const NiPlane& kPlane = pkTexture->GetWorldClippingPlane();
        NiPoint3 kNormal = kPlane.GetNormal();
        float fConstant = kPlane.GetConstant();
        if (uiMapping == 21)
        {
            // n.(sRx + T) = c  ->  (R^T n).x = (c - n.T) / s
            fConstant = (fConstant - kNormal.Dot(kWorld.m_Translate)) / kWorld.m_fScale;
            kNormal = kWorld.m_Rotate.Transpose() * kNormal;
        }
        ConstantValueSet4(afValue, kNormal.x, kNormal.y, kNormal.z, fConstant);
        return true;
    }
    case 22:
        if (const NiTextureEffect* pkTexture = TextureEffect())
        {
            unsigned int uiMode = static_cast<unsigned int>(pkTexture->GetTextureCoordGen());
            afValue[0] = uiMode <= 1 ? 2.0f : uiMode <= 3 ? 3.0f : uiMode == 4 ? 1.0f : 0.0f;
        }
        return true;
    case 25: {
        // The light's shadow map: its matrix works on column vectors, the programs' on rows.
        const NiShadowMap* pkMap = pkGenerator ? pkGenerator->RetrieveShadowMap(nullptr) : nullptr;
        if (!pkMap)
        {
            ConstantValueIdentity(afValue);
            return true;
        }
        const float* pfMatrix = pkMap->GetWorldToShadowMap();
        for (unsigned int uiRow = 0; uiRow < 4; uiRow++)
            for (unsigned int uiColumn = 0; uiColumn < 4; uiColumn++)
                afValue[uiRow * 4 + uiColumn] = pfMatrix[uiColumn * 4 + uiRow];
        return true;
    }
    case 26: return true;
    case 27: {
        const NiShadowMap* pkMap = pkGenerator ? pkGenerator->RetrieveShadowMap(nullptr) : nullptr;
        if (const NiTexture* pkTex = pkMap ? pkMap->GetTexture() : nullptr)
            ConstantValueSet4(afValue, float(pkTex->GetWidth()), float(pkTex->GetHeight()), 0.0f, 0.0f);
        return true;
    }
    case 28:
        if (pkGenerator)
            afValue[0] = pkGenerator->GetDepthBias();
        return true;
    case 29:
        if (pkGenerator)
            ConstantValueSet4(afValue, pkGenerator->GetVSMPower(), pkGenerator->GetVSMEpsilon(), 0.0f, 0.0f);
        return true;
    default: return false;
    }
}

unsigned int NiD3DShaderConstantMap::SetObjectConstant(NiShaderConstantMapEntry* pkEntry, const DrawContext& kContext)
{
    if (pkEntry->GetRegisterCount() == 0)
        return NISHADERERR_ENTRYNOTFOUND;
    NiDynamicEffect* pkEffect = GetDynamicEffect(
        kContext.m_pkEffects, NiShaderConstantMapEntry::GetObjectType(pkEntry->GetFlags()), pkEntry->GetExtra());
    float afValue[16];
    bool bKnown =
        ComputeObjectValue(pkEntry->GetMappingID(), pkEffect, *kContext.m_pkWorld, *kContext.m_pkWorldBound, afValue);
    if (Write(kContext.m_pkProgram, pkEntry, afValue) != NISHADERERR_OK)
        return NISHADERERR_SETCONSTANTFAILED;
    return (pkEffect && bKnown) ? NISHADERERR_OK : NISHADERERR_DYNEFFECTNOTFOUND;
}
