#include "engine/shaders/effects/NiD3DXEffectParameter.h"

#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9TextureManager.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiBooleanExtraData.h"
#include "engine/main/NiColorExtraData.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiFloatExtraData.h"
#include "engine/main/NiFloatsExtraData.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiShaderConstantMap.h"
#include "engine/main/NiShaderConstantMapEntry.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "platform/d3dx9/D3DX9.h"
#include "platform/os/PathCheck.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{

// The bone palette the bone-matrix mappings hand the effect, shared by every parameter.
std::vector<D3DXMATRIX>& EffectBoneScratch()
{
    static std::vector<D3DXMATRIX> s_kMatrices;
    return s_kMatrices;
}

void EffectSet4(float* pf, float a, float b, float c, float d)
{
    pf[0] = a;
    pf[1] = b;
    pf[2] = c;
    pf[3] = d;
}

// An attribute of the name already in the list (compared without regard to case), or null.
NiShaderAttributeDesc* EffectFindAttribute(NiD3DXEffectAttributeList& kList, const std::string& kName)
{
    for (const NiShaderAttributeDescPtr& spDesc : kList)
        if (spDesc->GetName() && strcasecmp(spDesc->GetName(), kName.c_str()) == 0)
            return spDesc;
    return nullptr;
}

// A new attribute of the name and type with the description's hidden flag and description;
// null when one of the name exists (the parameter is made all the same).
NiShaderAttributeDesc* EffectAddAttribute(NiD3DXEffectAttributeList& kList,
                                          const NiD3DXEffectParser::ParameterDesc& kDesc)
{
    if (EffectFindAttribute(kList, kDesc.m_kName))
        return nullptr;
    NiShaderAttributeDescPtr spDesc = new NiShaderAttributeDesc;
    spDesc->SetName(kDesc.m_kName.c_str());
    if (!kDesc.m_kDescription.empty())
        spDesc->SetDescription(kDesc.m_kDescription.c_str());
    spDesc->SetHidden(kDesc.m_bHidden);
    kList.push_back(spDesc);
    return spDesc;
}

// A range holds when both ends were given, no component of the maximum is below the minimum's
// and at least one is above it.
bool EffectRangeValid(const float* pfMin, const float* pfMax, unsigned int uiCount)
{
    bool bAbove = false;
    for (unsigned int i = 0; i < uiCount; i++)
    {
        if (pfMax[i] < pfMin[i])
            return false;
        bAbove = bAbove || pfMax[i] > pfMin[i];
    }
    return bAbove;
}

// Row-vector matrices as the effect takes them (D3DX layout, translation in the fourth row).
D3DXMATRIX EffectMatrix(const D3DMATRIX& kMatrix)
{
    return D3DXMATRIX(kMatrix);
}

// The group of four forms (plain, inverse, transpose, inverse transpose) of a matrix.
void EffectSetMatrixForm(ID3DXEffect* pkEffect, D3DXHANDLE hParameter, const D3DXMATRIX& kMatrix, unsigned int uiForm)
{
    D3DXMATRIX kValue = kMatrix;
    if (uiForm == 1 || uiForm == 3)
        D3DXMatrixInverse(&kValue, nullptr, &kMatrix);
    if (uiForm >= 2)
        pkEffect->SetMatrixTranspose(hParameter, &kValue);
    else
        pkEffect->SetMatrix(hParameter, &kValue);
}

template <class T>
const T* EffectProperty(const NiPropertyState* pkState, int iType)
{
    return pkState ? static_cast<const T*>(pkState->GetProperty(iType)) : nullptr;
}

// The map of a texturing property that a slot names: maps 0-7, else (8) the decal map or (9)
// the shader map of the index.
const NiTexturingProperty::Map* EffectMap(const NiTexturingProperty* pkTexturing, unsigned int uiSlot,
                                          unsigned int uiIndex)
{
    if (!pkTexturing)
        return nullptr;
    if (uiSlot < 8)
        return uiSlot < pkTexturing->GetMapCount() ? pkTexturing->GetMap(uiSlot) : nullptr;
    if (uiSlot == 8)
        return uiIndex < pkTexturing->GetDecalMapCount() ? pkTexturing->GetDecalMap(uiIndex) : nullptr;
    return uiIndex < pkTexturing->GetShaderMapCount() ? pkTexturing->GetShaderMap(uiIndex) : nullptr;
}

// The map slot of a texture-transform mapping (37-68, 88-95) and the form within its group:
// base to bump, then the decal (8) and shader (9) maps, then normal and parallax.
bool EffectTextureTransformSlot(unsigned int uiMapping, unsigned int& uiSlot, unsigned int& uiForm)
{
    if (uiMapping >= 37 && uiMapping <= 68)
    {
        static const unsigned int s_auiSlots[8] = {0, 1, 2, 3, 4, 5, 8, 9};
        uiSlot = s_auiSlots[(uiMapping - 37) / 4];
        uiForm = (uiMapping - 37) % 4;
        return true;
    }
    if (uiMapping >= 88 && uiMapping <= 95)
    {
        uiSlot = uiMapping < 92 ? 6 : 7;
        uiForm = (uiMapping - 88) % 4;
        return true;
    }
    return false;
}

// The map's texture transform as a 4x4 texture matrix for row vectors (u, v, ...): translation
// in the fourth row when a vertex shader reads it, in the third for the fixed-function stage.
D3DXMATRIX EffectTextureMatrix(const NiTexturingProperty::Map* pkMap, bool bVertexShader)
{
    D3DXMATRIX kMatrix;
    D3DXMatrixIdentity(&kMatrix);
    const NiTextureTransform* pkTransform = pkMap ? pkMap->GetTextureTransform() : nullptr;
    if (!pkTransform)
        return kMatrix;
    const NiMatrix3& m = const_cast<NiTextureTransform*>(pkTransform)->GetMatrix();
    kMatrix._11 = m.GetEntry(0, 0);
    kMatrix._12 = m.GetEntry(1, 0);
    kMatrix._21 = m.GetEntry(0, 1);
    kMatrix._22 = m.GetEntry(1, 1);
    float* pfRow = bVertexShader ? &kMatrix._41 : &kMatrix._31;
    pfRow[0] = m.GetEntry(0, 2);
    pfRow[1] = m.GetEntry(1, 2);
    if (!bVertexShader)
        kMatrix._33 = 1.0f;
    return kMatrix;
}

NiDX9Renderer* EffectRenderer()
{
    return NiDynamicCast(NiDX9Renderer, NiRenderer::GetRenderer());
}

// A texture of the engine made ready on the device by the renderer's texture manager.
IDirect3DBaseTexture9* EffectDeviceTexture(NiTexture* pkTexture)
{
    NiDX9Renderer* pkRenderer = EffectRenderer();
    if (!pkTexture || !pkRenderer || !pkRenderer->GetTextureManager())
        return nullptr;
    bool bChanged = false, bMipmap = false, bNonPow2 = false;
    return pkRenderer->GetTextureManager()->PrepareTexture(pkTexture, bChanged, bMipmap, bNonPow2);
}

} // namespace

bool NiD3DXEffectParameter::IsDataPathAllowed(const std::string& kPath)
{
    return OsIsSafeName(kPath, OsNameRule::RelativePath);
}

NiD3DXEffectParameter::~NiD3DXEffectParameter()
{
    ReleaseTexture();
    if (m_bGlobalRegistered)
        NiShaderFactory::ReleaseGlobalShaderConstant(m_kName.c_str());
}

void NiD3DXEffectParameter::ReleaseBoneMatrixBuffer()
{
    std::vector<D3DXMATRIX>().swap(EffectBoneScratch());
}

void NiD3DXEffectParameter::RelinkHandle(ID3DXBaseEffect* pkEffect)
{
    m_hParameter = pkEffect ? pkEffect->GetParameterByName(nullptr, m_kName.c_str()) : nullptr;
}

void NiD3DXEffectParameter::ReleaseTexture()
{
    if (m_pkTexture)
        m_pkTexture->Release();
    m_pkTexture = nullptr;
}

void NiD3DXEffectParameter::RegisterGlobal(unsigned int uiType, unsigned int uiSize, const void* pvValue)
{
    m_bGlobalRegistered = NiShaderFactory::RegisterGlobalShaderConstant(m_kName.c_str(), uiType, uiSize, pvValue);
}

bool NiD3DXEffectParameter::Initialize(const NiD3DXEffectParser::ParameterDesc& kDesc,
                                       NiD3DXEffectAttributeList& kAttributes)
{
    typedef NiD3DXEffectParser P;
    m_kName = kDesc.m_kName;
    m_bGlobal = kDesc.m_bGlobal;
    m_eKind = kDesc.m_eKind;
    switch (kDesc.m_eKind)
    {
    case P::KIND_MATRIX: return InitializeMatrix(kDesc, kAttributes);
    case P::KIND_VECTOR: return InitializeVector(kDesc, kAttributes);
    case P::KIND_FLOAT: {
        m_uiElements = 1;
        float fMin = kDesc.m_afMin[0], fMax = kDesc.m_afMax[0];
        if (fMin == fMax)
            fMin = fMax = 0.0f;
        if (m_bGlobal)
            RegisterGlobal(NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT, 4, kDesc.m_afValue);
        else if (NiShaderAttributeDesc* pkAttr = EffectAddAttribute(kAttributes, kDesc))
        {
            pkAttr->SetValue_Float(kDesc.m_afValue[0]);
            if (fMax != 0.0f)
                pkAttr->SetRanged(pkAttr->SetRange_Float(fMin, fMax));
        }
        return true;
    }
    case P::KIND_BOOL: {
        m_uiElements = 1;
        const uint8_t ucValue = kDesc.m_bBool ? 1 : 0;
        if (m_bGlobal)
            RegisterGlobal(NiShaderAttributeDesc::ATTRIB_TYPE_BOOL, 1, &ucValue);
        else if (NiShaderAttributeDesc* pkAttr = EffectAddAttribute(kAttributes, kDesc))
            pkAttr->SetValue_Bool(kDesc.m_bBool);
        return true;
    }
    case P::KIND_UNSIGNEDINT: {
        m_uiElements = 1;
        if (m_bGlobal)
            RegisterGlobal(NiShaderAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT, 4, &kDesc.m_uiValue);
        else if (NiShaderAttributeDesc* pkAttr = EffectAddAttribute(kAttributes, kDesc))
        {
            pkAttr->SetValue_UnsignedInt(kDesc.m_uiValue);
            if (kDesc.m_uiMin != kDesc.m_uiMax && kDesc.m_uiMax != 0)
                pkAttr->SetRanged(pkAttr->SetRange_UnsignedInt(kDesc.m_uiMin, kDesc.m_uiMax));
        }
        return true;
    }
    case P::KIND_TEXTURE: return InitializeTexture(kDesc, kAttributes);
    case P::KIND_PREDEFINED:
        m_eKind = P::KIND_NONE;
        m_uiElements = 1;
        m_uiBoneMatrixCount = kDesc.m_uiElements;
        m_uiPredefined = kDesc.m_uiMapping;
        m_uiExtraIndex = kDesc.m_iTextureMapIndex > 0 ? static_cast<uint32_t>(kDesc.m_iTextureMapIndex) : 0;
        return true;
    case P::KIND_OBJECT:
        m_eKind = P::KIND_NONE;
        m_uiElements = 1;
        m_uiObjectProperty = kDesc.m_uiMapping;
        m_uiObjectType = kDesc.m_uiObjectType;
        m_uiExtraIndex = kDesc.m_uiObjectIndex;
        return true;
    case P::KIND_ARRAY: return InitializeArray(kDesc, kAttributes);
    default: return false;
    }
}

bool NiD3DXEffectParameter::InitializeMatrix(const NiD3DXEffectParser::ParameterDesc& kDesc,
                                             NiD3DXEffectAttributeList& kAttributes)
{
    m_uiColumns = kDesc.m_uiColumns;
    m_uiRows = kDesc.m_uiRows;
    m_uiElements = m_uiRows * m_uiColumns;
    const bool bThree = m_uiRows == 3 && m_uiColumns == 3;
    if (m_bGlobal)
    {
        if (bThree)
        {
            // Three rows of the value's upper-left 3x3, each padded to four floats.
            float afValue[12] = {};
            for (unsigned int r = 0; r < 3; r++)
                for (unsigned int c = 0; c < 3; c++)
                    afValue[r * 4 + c] = kDesc.m_afValue[r * 4 + c];
            RegisterGlobal(NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3, 48, afValue);
        }
        else
            RegisterGlobal(NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4, 64, kDesc.m_afValue);
        return true;
    }
    NiShaderAttributeDesc* pkAttr = EffectAddAttribute(kAttributes, kDesc);
    if (!pkAttr)
        return true;
    if (bThree)
    {
        NiMatrix3 kValue;
        for (unsigned int r = 0; r < 3; r++)
            for (unsigned int c = 0; c < 3; c++)
                kValue.SetEntry(r, c, kDesc.m_afValue[r * 4 + c]);
        pkAttr->SetValue_Matrix3(kValue);
    }
    else
        pkAttr->SetValue_Matrix4(kDesc.m_afValue);
    return true;
}

bool NiD3DXEffectParameter::InitializeVector(const NiD3DXEffectParser::ParameterDesc& kDesc,
                                             NiD3DXEffectAttributeList& kAttributes)
{
    m_uiColumns = kDesc.m_uiColumns;
    m_uiRows = kDesc.m_uiRows;
    m_uiElements = m_uiColumns;
    const unsigned int uiCount = std::min(m_uiColumns, 4u);
    const bool bRanged = EffectRangeValid(kDesc.m_afMin, kDesc.m_afMax, uiCount);
    if (m_bGlobal)
    {
        static const unsigned int s_auiTypes[5] = {0, 0, NiShaderAttributeDesc::ATTRIB_TYPE_POINT2,
                                                   NiShaderAttributeDesc::ATTRIB_TYPE_POINT3,
                                                   NiShaderAttributeDesc::ATTRIB_TYPE_POINT4};
        const unsigned int uiType =
            kDesc.m_bColor ? static_cast<unsigned int>(NiShaderAttributeDesc::ATTRIB_TYPE_COLOR) : s_auiTypes[uiCount];
        if (uiType != 0)
            RegisterGlobal(uiType, 4 * uiCount, kDesc.m_afValue);
        return true;
    }
    if (uiCount < 2 && !kDesc.m_bColor)
        return true;
    NiShaderAttributeDesc* pkAttr = EffectAddAttribute(kAttributes, kDesc);
    if (!pkAttr)
        return true;
    const float* v = kDesc.m_afValue;
    const float* lo = kDesc.m_afMin;
    const float* hi = kDesc.m_afMax;
    bool bSet = false;
    if (kDesc.m_bColor)
    {
        if (uiCount == 3)
        {
            pkAttr->SetValue_Color(NiColor(v[0], v[1], v[2]));
            bSet = bRanged && pkAttr->SetRange_Color(NiColor(lo[0], lo[1], lo[2]), NiColor(hi[0], hi[1], hi[2]));
        }
        else
        {
            pkAttr->SetValue_Color(NiColorA(v[0], v[1], v[2], v[3]));
            bSet = bRanged &&
                   pkAttr->SetRange_Color(NiColorA(lo[0], lo[1], lo[2], lo[3]), NiColorA(hi[0], hi[1], hi[2], hi[3]));
        }
    }
    else if (uiCount == 2)
    {
        pkAttr->SetValue_Point2(NiPoint2(v[0], v[1]));
        bSet = bRanged && pkAttr->SetRange_Point2(NiPoint2(lo[0], lo[1]), NiPoint2(hi[0], hi[1]));
    }
    else if (uiCount == 3)
    {
        pkAttr->SetValue_Point3(NiPoint3(v[0], v[1], v[2]));
        bSet = bRanged && pkAttr->SetRange_Point3(NiPoint3(lo[0], lo[1], lo[2]), NiPoint3(hi[0], hi[1], hi[2]));
    }
    else
    {
        pkAttr->SetValue_Point4(v);
        bSet = bRanged && pkAttr->SetRange_Point4(lo, hi);
    }
    pkAttr->SetRanged(bSet);
    return true;
}

bool NiD3DXEffectParameter::InitializeTexture(const NiD3DXEffectParser::ParameterDesc& kDesc,
                                              NiD3DXEffectAttributeList& kAttributes)
{
    m_uiElements = 1;
    if (m_bGlobal)
    {
        // The value of a texture global is a pointer to the default texture object (8 bytes).
        const IDirect3DBaseTexture9* pkDefault = nullptr;
        RegisterGlobal(NiShaderAttributeDesc::ATTRIB_TYPE_TEXTURE, sizeof(pkDefault), &pkDefault);
    }
    m_uiObjectType = kDesc.m_uiObjectType;
    m_uiExtraIndex = kDesc.m_uiObjectIndex;
    if (m_uiObjectType != 0)
        return true;
    if (!kDesc.m_kTextureMap.empty())
    {
        static const char* const s_apcMaps[8] = {"base", "dark", "detail", "gloss",
                                                 "glow", "bump", "normal", "parallax"};
        const unsigned int uiIndex =
            kDesc.m_iTextureMapIndex > 0 ? static_cast<unsigned int>(kDesc.m_iTextureMapIndex) : 0;
        for (unsigned int i = 0; i < 8; i++)
            if (strcasecmp(kDesc.m_kTextureMap.c_str(), s_apcMaps[i]) == 0)
            {
                m_uiTextureMap = MAP_BASE + i * 0x100000;
                return true;
            }
        if (strcasecmp(kDesc.m_kTextureMap.c_str(), "decal") == 0)
        {
            m_uiTextureMap = MAP_DECAL + uiIndex;
            return true;
        }
        m_uiTextureMap = MAP_SHADER + uiIndex;
        if (NiShaderAttributeDesc* pkAttr = EffectAddAttribute(kAttributes, kDesc))
            pkAttr->SetValue_Texture(uiIndex, kDesc.m_kFile.c_str());
        return true;
    }
    if (!kDesc.m_kFile.empty())
        m_kFile = kDesc.m_kFile;
    else if (!kDesc.m_kFunction.empty())
    {
        m_kFile = kDesc.m_kFunction;
        m_kTarget = kDesc.m_kTarget.empty() ? "tx_1_0" : kDesc.m_kTarget;
    }
    else
        return false;
    m_uiTextureType = kDesc.m_uiTextureType;
    return true;
}

bool NiD3DXEffectParameter::InitializeArray(const NiD3DXEffectParser::ParameterDesc& kDesc,
                                            NiD3DXEffectAttributeList& kAttributes)
{
    m_uiColumns = std::max(1u, std::min(kDesc.m_uiColumns, 4u));
    m_uiRows = kDesc.m_uiRows;
    m_uiElements = std::min<uint32_t>(kDesc.m_uiElements, NiD3DXEffectParser::MAX_ARRAY_ELEMENTS);
    const unsigned int uiElementSize = 4 * m_uiColumns;
    if (m_bGlobal)
    {
        RegisterGlobal(NiShaderAttributeDesc::ATTRIB_TYPE_ARRAY, uiElementSize * m_uiElements, kDesc.m_afValue);
        return true;
    }
    NiShaderAttributeDesc* pkAttr = EffectAddAttribute(kAttributes, kDesc);
    if (!pkAttr)
        return true;
    static const NiShaderAttributeDesc::AttributeType s_aeTypes[5] = {
        NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT, NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT,
        NiShaderAttributeDesc::ATTRIB_TYPE_POINT2, NiShaderAttributeDesc::ATTRIB_TYPE_POINT3,
        NiShaderAttributeDesc::ATTRIB_TYPE_POINT4};
    const NiShaderAttributeDesc::AttributeType eType =
        kDesc.m_bColor ? NiShaderAttributeDesc::ATTRIB_TYPE_COLOR : s_aeTypes[m_uiColumns];
    pkAttr->SetValue_Array(kDesc.m_afValue, eType, uiElementSize, m_uiElements);
    if (EffectRangeValid(kDesc.m_afMin, kDesc.m_afMax, m_uiColumns * m_uiElements))
        pkAttr->SetRanged(pkAttr->SetRange_Array(uiElementSize, m_uiElements, kDesc.m_afMin, kDesc.m_afMax));
    return true;
}

unsigned int NiD3DXEffectParameter::SetParameter(ID3DXEffect* pkEffect, NiGeometry* pkGeometry,
                                                 const NiSkinInstance* pkSkin,
                                                 const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData*,
                                                 const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                                 const NiTransform& kWorld, const NiBound& kWorldBound, unsigned int,
                                                 bool bPassHasVertexShader)
{
    if (!pkEffect)
        return RESULT_NOT_FOUND;
    if (m_uiPredefined != 0)
        return SetPredefinedParameter(pkEffect, pkGeometry, pkSkin, pkPartition, pkState, pkEffects,
                                      bPassHasVertexShader)
                   ? RESULT_OK
                   : RESULT_NO_PREDEFINED_VALUE;
    if (m_uiObjectProperty != 0)
        return SetObjectParameter(pkEffect, pkEffects, kWorld, kWorldBound);
    if (m_eKind == NiD3DXEffectParser::KIND_TEXTURE && (m_uiObjectType != 0 || m_uiTextureMap != 0))
    {
        IDirect3DBaseTexture9* pkTexture = FindObjectTexture(pkState, pkEffects);
        if (!pkTexture)
            return RESULT_NOT_FOUND;
        pkEffect->SetTexture(m_hParameter, pkTexture);
        return RESULT_OK;
    }
    if (m_eKind == NiD3DXEffectParser::KIND_NONE)
        return RESULT_NOT_FOUND;
    if (m_eKind == NiD3DXEffectParser::KIND_TEXTURE)
    {
        IDirect3DBaseTexture9* pkTexture = FileTexture();
        if (!pkTexture)
            return RESULT_NOT_FOUND;
        pkEffect->SetTexture(m_hParameter, pkTexture);
        return RESULT_OK;
    }
    if (!pkGeometry)
        return RESULT_NOT_FOUND;
    return SetValueParameter(pkEffect, pkGeometry);
}

unsigned int NiD3DXEffectParameter::SetValueParameter(ID3DXEffect* pkEffect, NiGeometry* pkGeometry)
{
    typedef NiD3DXEffectParser P;
    // The value: the global's bytes, or the geometry's extra data of the parameter's name.
    const float* pfValue = nullptr;
    unsigned int uiSize = 0;
    float afColor[4] = {};
    // Globals and extra data are named by fixed strings: a name the string table lacks names
    // neither (and is not added to the table, and taken out again, for every draw).
    if (!NiFixedStringTable::FindString(m_kName.c_str(), static_cast<unsigned int>(m_kName.size())))
        return RESULT_NOT_FOUND;
    if (m_bGlobal)
    {
        const void* pvData = nullptr;
        if (!NiShaderFactory::GetGlobalShaderConstant(m_kName.c_str(), uiSize, pvData) || !pvData)
            return RESULT_NOT_FOUND;
        pfValue = static_cast<const float*>(pvData);
    }
    else
    {
        NiExtraData* pkExtra = pkGeometry->GetExtraData(m_kName.c_str());
        if (const NiFloatsExtraData* pkFloats = NiDynamicCast(NiFloatsExtraData, pkExtra))
        {
            pfValue = pkFloats->GetValue();
            uiSize = pfValue ? 4 * pkFloats->GetSize() : 0;
        }
        else if (const NiColorExtraData* pkColor = NiDynamicCast(NiColorExtraData, pkExtra))
        {
            EffectSet4(afColor, pkColor->GetRed(), pkColor->GetGreen(), pkColor->GetBlue(),
                       m_uiColumns == 3 ? 1.0f : pkColor->GetAlpha());
            pfValue = afColor;
            uiSize = 16;
        }
        else if (const NiFloatExtraData* pkFloat = NiDynamicCast(NiFloatExtraData, pkExtra))
        {
            afColor[0] = pkFloat->GetValue();
            pfValue = afColor;
            uiSize = 4;
        }
        else if (const NiIntegerExtraData* pkInteger = NiDynamicCast(NiIntegerExtraData, pkExtra))
        {
            const int32_t iValue = pkInteger->GetValue();
            std::memcpy(afColor, &iValue, 4);
            pfValue = afColor;
            uiSize = 4;
        }
        else if (const NiBooleanExtraData* pkBoolean = NiDynamicCast(NiBooleanExtraData, pkExtra))
        {
            const uint8_t ucValue = pkBoolean->GetValue() ? 1 : 0;
            std::memcpy(afColor, &ucValue, 1);
            pfValue = afColor;
            uiSize = 1;
        }
        if (!pfValue)
            return RESULT_NOT_FOUND;
    }
    const unsigned int uiFloats = uiSize / 4;
    switch (m_eKind)
    {
    case P::KIND_MATRIX: {
        D3DXMATRIX kMatrix;
        D3DXMatrixIdentity(&kMatrix);
        if (uiFloats >= 16)
            std::memcpy(&kMatrix, pfValue, 64);
        else if (m_uiColumns == 3)
        {
            for (unsigned int r = 0; r < 3 && (r + 1) * 3 <= uiFloats; r++)
                for (unsigned int c = 0; c < 3; c++)
                    kMatrix.m[r][c] = pfValue[r * 3 + c];
            if (m_uiRows == 4 && uiFloats >= 12)
                for (unsigned int c = 0; c < 3; c++)
                    kMatrix.m[3][c] = pfValue[9 + c];
        }
        else
        {
            for (unsigned int i = 0; i < 12 && i < uiFloats; i++)
                kMatrix.m[i / 4][i % 4] = pfValue[i];
        }
        pkEffect->SetMatrix(m_hParameter, &kMatrix);
        return RESULT_OK;
    }
    case P::KIND_VECTOR: {
        D3DXVECTOR4 kVector(0.0f, 0.0f, 0.0f, 1.0f);
        for (unsigned int i = 0; i < 4 && i < uiFloats; i++)
            (&kVector.x)[i] = pfValue[i];
        pkEffect->SetVector(m_hParameter, &kVector);
        return RESULT_OK;
    }
    case P::KIND_FLOAT:
        if (uiSize < 4 || (m_bGlobal && uiSize != 4))
            return RESULT_NOT_FOUND;
        pkEffect->SetFloat(m_hParameter, pfValue[0]);
        return RESULT_OK;
    case P::KIND_BOOL:
        if (uiSize != 1)
            return RESULT_NOT_FOUND;
        pkEffect->SetBool(m_hParameter, *reinterpret_cast<const uint8_t*>(pfValue) != 0);
        return RESULT_OK;
    case P::KIND_UNSIGNEDINT: {
        if (uiSize < 4 || (m_bGlobal && uiSize != 4))
            return RESULT_NOT_FOUND;
        uint32_t uiValue = 0;
        std::memcpy(&uiValue, pfValue, 4);
        pkEffect->SetInt(m_hParameter, static_cast<INT>(uiValue));
        return RESULT_OK;
    }
    case P::KIND_ARRAY: {
        if (m_uiColumns <= 1)
        {
            pkEffect->SetFloatArray(m_hParameter, pfValue, std::min(uiFloats, m_uiElements));
            return RESULT_OK;
        }
        const unsigned int uiCount = std::min(uiFloats / m_uiColumns, m_uiElements);
        if (m_uiColumns == 4)
        {
            pkEffect->SetVectorArray(m_hParameter, reinterpret_cast<const D3DXVECTOR4*>(pfValue), uiCount);
            return RESULT_OK;
        }
        // Tight rows widened to four floats each (in rows the parameter keeps for every draw).
        std::vector<D3DXVECTOR4>& kRows = m_kWidenedRows;
        kRows.assign(uiCount, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f));
        for (unsigned int i = 0; i < uiCount; i++)
            for (unsigned int c = 0; c < m_uiColumns; c++)
                (&kRows[i].x)[c] = pfValue[i * m_uiColumns + c];
        pkEffect->SetVectorArray(m_hParameter, kRows.data(), uiCount);
        return RESULT_OK;
    }
    default: return RESULT_NOT_FOUND;
    }
}

IDirect3DBaseTexture9* NiD3DXEffectParameter::FindObjectTexture(const NiPropertyState* pkState,
                                                                const NiDynamicEffectState* pkEffects) const
{
    // Light types 2-7 would give a shadow map, which no light of this engine carries.
    if (m_uiObjectType >= NiShaderConstantMapEntry::OT_EFFECT_ENVIRONMENTMAP &&
        m_uiObjectType <= NiShaderConstantMapEntry::OT_EFFECT_FOGMAP)
    {
        NiDynamicEffect* pkEffect = NiD3DShaderConstantMap::GetDynamicEffect(
            pkEffects, static_cast<NiShaderConstantMapEntry::ObjectType>(m_uiObjectType), m_uiExtraIndex);
        if (NiTextureEffect* pkTextureEffect = NiDynamicCast(NiTextureEffect, pkEffect))
            if (IDirect3DBaseTexture9* pkTexture = EffectDeviceTexture(pkTextureEffect->GetEffectTexture()))
                return pkTexture;
    }
    if (m_uiTextureMap == 0)
        return nullptr;
    const NiTexturingProperty* pkTexturing = EffectProperty<NiTexturingProperty>(pkState, NiProperty::TEXTURING);
    const NiTexturingProperty::Map* pkMap = nullptr;
    if (m_uiTextureMap >= MAP_SHADER)
        pkMap = EffectMap(pkTexturing, 9, m_uiTextureMap - MAP_SHADER);
    else if (m_uiTextureMap >= MAP_DECAL)
        pkMap = EffectMap(pkTexturing, 8, m_uiTextureMap - MAP_DECAL);
    else
        pkMap = EffectMap(pkTexturing, (m_uiTextureMap - MAP_BASE) / 0x100000, 0);
    return pkMap ? EffectDeviceTexture(pkMap->GetTexture()) : nullptr;
}

IDirect3DBaseTexture9* NiD3DXEffectParameter::FileTexture()
{
    if (m_pkTexture || !m_kTarget.empty() || m_kFile.empty())
        return m_pkTexture;
    NiDX9Renderer* pkRenderer = EffectRenderer();
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (!pkDevice)
        return nullptr;
    if (!IsDataPathAllowed(m_kFile))
    {
        NiShaderFactory::ReportError(1, false, "Effect texture \"%s\" is outside the data folder\n", m_kFile.c_str());
        m_kTarget = "refused"; // asked once, never loaded
        return nullptr;
    }
    HRESULT hr = E_FAIL;
    if (m_uiTextureType == TEXTURE_CUBE)
    {
        IDirect3DCubeTexture9* pkCube = nullptr;
        hr =
            D3DXCreateCubeTextureFromFileExA(pkDevice, m_kFile.c_str(), 0, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                             D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &pkCube);
        m_pkTexture = SUCCEEDED(hr) ? pkCube : nullptr;
    }
    else if (m_uiTextureType == TEXTURE_VOLUME)
    {
        IDirect3DVolumeTexture9* pkVolume = nullptr;
        hr = D3DXCreateVolumeTextureFromFileExA(pkDevice, m_kFile.c_str(), 0, 0, 0, 1, 0, D3DFMT_UNKNOWN,
                                                D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                                &pkVolume);
        m_pkTexture = SUCCEEDED(hr) ? pkVolume : nullptr;
    }
    else
    {
        IDirect3DTexture9* pkTexture = nullptr;
        hr = D3DXCreateTextureFromFileExA(pkDevice, m_kFile.c_str(), 0, 0, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                          D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &pkTexture);
        m_pkTexture = SUCCEEDED(hr) ? pkTexture : nullptr;
    }
    return m_pkTexture;
}

unsigned int NiD3DXEffectParameter::SetObjectParameter(ID3DXEffect* pkEffect, const NiDynamicEffectState* pkEffects,
                                                       const NiTransform& kWorld, const NiBound& kWorldBound)
{
    const unsigned int uiMapping = std::min(m_uiObjectProperty, 30u);
    const unsigned int uiFloats = NiShaderConstantMap::GetObjectMappingFloatCount(uiMapping);
    NiDynamicEffect* pkObject = NiD3DShaderConstantMap::GetDynamicEffect(
        pkEffects, static_cast<NiShaderConstantMapEntry::ObjectType>(m_uiObjectType), m_uiExtraIndex);
    float afValue[16];
    if (uiFloats == 0 || !NiD3DShaderConstantMap::ComputeObjectValue(uiMapping, pkObject, kWorld, kWorldBound, afValue))
        return RESULT_NOT_FOUND;
    const unsigned int uiResult = pkObject ? RESULT_OK : RESULT_NO_OBJECT;
    switch (uiFloats)
    {
    case 1: pkEffect->SetFloat(m_hParameter, afValue[0]); return uiResult;
    case 4: pkEffect->SetVector(m_hParameter, reinterpret_cast<const D3DXVECTOR4*>(afValue)); return uiResult;
    case 12:
    case 16: {
        D3DXMATRIX kMatrix;
        D3DXMatrixIdentity(&kMatrix);
        std::memcpy(&kMatrix, afValue, uiFloats * sizeof(float));
        pkEffect->SetMatrix(m_hParameter, &kMatrix);
        return uiResult;
    }
    default: return RESULT_NO_PREDEFINED_VALUE;
    }
}

bool NiD3DXEffectParameter::SetPredefinedParameter(ID3DXEffect* pkEffect, NiGeometry* pkGeometry,
                                                   const NiSkinInstance* pkSkin,
                                                   const NiSkinPartition::Partition* pkPartition,
                                                   const NiPropertyState* pkState,
                                                   const NiDynamicEffectState* pkEffects, bool bPassHasVertexShader)
{
    NiDX9Renderer* pkRenderer = EffectRenderer();
    if (!pkRenderer)
        return false;
    const unsigned int id = m_uiPredefined;
    const D3DXMATRIX kView = EffectMatrix(pkRenderer->GetD3DView());
    const D3DXMATRIX kProj = EffectMatrix(pkRenderer->GetD3DProj());
    const D3DXMATRIX kWorld = EffectMatrix(pkRenderer->GetD3DWorld());
    if (id >= 1 && id <= 24)
    {
        const unsigned int uiBase = id <= 12 ? id : id - 12;
        const unsigned int uiForm = (uiBase - 1) % 2 + (id > 12 ? 2 : 0);
        D3DXMATRIX kMatrix, kWorldView;
        switch ((uiBase - 1) / 2)
        {
        case 0: kMatrix = kProj; break;
        case 1: kMatrix = kView; break;
        case 2: kMatrix = kWorld; break;
        case 3: D3DXMatrixMultiply(&kMatrix, &kWorld, &kView); break;
        case 4: D3DXMatrixMultiply(&kMatrix, &kView, &kProj); break;
        default:
            D3DXMatrixMultiply(&kWorldView, &kWorld, &kView);
            D3DXMatrixMultiply(&kMatrix, &kWorldView, &kProj);
            break;
        }
        EffectSetMatrixForm(pkEffect, m_hParameter, kMatrix, uiForm);
        return true;
    }
    NiSkinInstance* pkSkinInstance = const_cast<NiSkinInstance*>(pkSkin);
    if ((id >= 25 && id <= 32) || (id >= 96 && id <= 99))
    {
        if (!pkSkinInstance || !pkSkinInstance->GetSkinToWorldMatrix())
            return true;
        D3DXMATRIX kSkin;
        std::memcpy(&kSkin, pkSkinInstance->GetSkinToWorldMatrix(), sizeof(kSkin));
        D3DXMATRIX kMatrix = kSkin, kSkinView;
        if (id <= 28)
            D3DXMatrixMultiply(&kMatrix, &kSkin, &kView);
        else if (id <= 32)
        {
            D3DXMatrixMultiply(&kSkinView, &kSkin, &kView);
            D3DXMatrixMultiply(&kMatrix, &kSkinView, &kProj);
        }
        const unsigned int uiFirst = id <= 28 ? 25 : id <= 32 ? 29 : 96;
        EffectSetMatrixForm(pkEffect, m_hParameter, kMatrix, id - uiFirst);
        return true;
    }
    if (id >= 33 && id <= 36)
    {
        const float* pfBones = pkSkinInstance ? pkSkinInstance->GetBoneMatrices() : nullptr;
        if (!pfBones || !pkPartition)
            return true;
        const unsigned int uiRows = pkSkinInstance->GetBoneMatrixRows() == 3 ? 3 : 4;
        const unsigned int uiSkinBones =
            pkSkinInstance->GetSkinData() ? pkSkinInstance->GetSkinData()->GetBoneCount() : 0;
        // The palette never holds more than the parameter declares.
        const unsigned int uiCount = std::min<unsigned int>(pkPartition->m_usBones, m_uiBoneMatrixCount);
        std::vector<D3DXMATRIX>& kScratch = EffectBoneScratch();
        if (kScratch.size() < m_uiBoneMatrixCount)
            kScratch.resize(m_uiBoneMatrixCount);
        for (unsigned int i = 0; i < uiCount; i++)
        {
            D3DXMatrixIdentity(&kScratch[i]);
            const unsigned int uiBone = pkPartition->m_pusBones ? pkPartition->m_pusBones[i] : i;
            if (uiBone < uiSkinBones)
                std::memcpy(&kScratch[i], pfBones + size_t(uiBone) * uiRows * 4, uiRows * 4 * sizeof(float));
        }
        pkEffect->SetMatrixTransposeArray(m_hParameter, kScratch.data(), uiCount);
        return true;
    }
    const NiTexturingProperty* pkTexturing = EffectProperty<NiTexturingProperty>(pkState, NiProperty::TEXTURING);
    unsigned int uiSlot = 0, uiForm = 0;
    if (EffectTextureTransformSlot(id, uiSlot, uiForm))
    {
        const NiTexturingProperty::Map* pkMap = EffectMap(pkTexturing, uiSlot, m_uiExtraIndex);
        EffectSetMatrixForm(pkEffect, m_hParameter, EffectTextureMatrix(pkMap, bPassHasVertexShader), uiForm);
        return true;
    }
    D3DXVECTOR4 kVector(0.0f, 0.0f, 0.0f, 0.0f);
    float* v = &kVector.x;
    const NiMaterialProperty* pkMaterial = EffectProperty<NiMaterialProperty>(pkState, NiProperty::MATERIAL);
    const NiFogProperty* pkFog = EffectProperty<NiFogProperty>(pkState, NiProperty::FOG);
    const NiAlphaProperty* pkAlpha = EffectProperty<NiAlphaProperty>(pkState, NiProperty::ALPHA);
    NiDX9RenderState* pkRenderState = pkRenderer->GetRenderState();
    const float fNear = pkRenderState ? pkRenderState->GetCameraNear() : 0.0f;
    const float fFar = pkRenderState ? pkRenderState->GetCameraFar() : 0.0f;
    switch (id)
    {
    case 69:
    case 70:
    case 71:
    case 72: return true; // light positions and directions are object parameters
    case 73:
    case 74:
    case 75:
    case 76: {
        if (!pkMaterial)
            return true;
        const NiColor& kColor = id == 73   ? pkMaterial->GetDiffuseColor()
                                : id == 74 ? pkMaterial->GetAmbientColor()
                                : id == 75 ? pkMaterial->GetSpecularColor()
                                           : pkMaterial->GetEmittance();
        EffectSet4(v, kColor.r, kColor.g, kColor.b, pkMaterial->GetAlpha());
        break;
    }
    case 77:
        if (pkMaterial)
            pkEffect->SetFloat(m_hParameter, pkMaterial->GetShineness());
        return true;
    case 78:
    case 79: {
        const D3DMATRIX& kInvView = pkRenderer->GetInvView();
        const unsigned int r = id == 78 ? 3 : 2;
        EffectSet4(v, kInvView.m[r][0], kInvView.m[r][1], kInvView.m[r][2], kInvView.m[r][3]);
        break;
    }
    case 80: EffectSet4(v, 1.0f, -0.16161616f, 0.0083333f, -0.00019841f); break;
    case 81: EffectSet4(v, -0.5f, -0.041666664f, -0.0013888889f, 0.000024801588f); break;
    case 82:
    case 83:
    case 84:
    case 85:
    case 86: {
        const NiFloatExtraData* pkTime =
            pkGeometry ? NiDynamicCast(NiFloatExtraData, pkGeometry->GetExtraData("DUV_UpdateTime")) : nullptr;
        if (!pkTime)
            return false;
        const float t = pkTime->GetValue();
        if (id == 86)
        {
            EffectSet4(v, t, std::sin(t), std::cos(t), std::tan(t));
            break;
        }
        pkEffect->SetFloat(m_hParameter, id == 82 ? t : id == 83 ? std::sin(t) : id == 84 ? std::cos(t) : std::tan(t));
        return true;
    }
    case 87:
        EffectSet4(v, 0.0f, 0.0f, 0.0f, 1.0f);
        if (pkEffects)
        {
            const NiDynamicEffectState::EffectList& kLights = pkEffects->GetLightList();
            for (NiTListIterator kPos = kLights.GetHeadPos(); kPos;)
                if (NiAmbientLight* pkAmbient = NiDynamicCast(NiAmbientLight, kLights.GetNext(kPos)))
                {
                    const NiColor& kAmbient = pkAmbient->GetAmbientColor();
                    v[0] += kAmbient.r * pkAmbient->GetDimmer();
                    v[1] += kAmbient.g * pkAmbient->GetDimmer();
                    v[2] += kAmbient.b * pkAmbient->GetDimmer();
                }
        }
        break;
    case 100:
    case 101: {
        if (!pkFog)
            return true;
        const float fRange = (fFar - fNear) * pkFog->GetDepth();
        if (id == 100)
        {
            const float fDensity = fRange != 0.0f ? 1.0f / fRange : 0.0f;
            EffectSet4(v, fDensity, fDensity, fDensity, fDensity);
        }
        else
        {
            const float fMaxFog = pkRenderState ? pkRenderState->GetMaxFogValue() : 1.0f;
            const float fFactor = fMaxFog != 0.0f ? 1.0f / fMaxFog - 1.0f : 0.0f;
            EffectSet4(v, fFar - fRange, fFar + fFactor * fRange, 0.0f, 0.0f);
        }
        break;
    }
    case 102:
        if (!pkFog)
            return true;
        EffectSet4(v, pkFog->GetFogColor().r, pkFog->GetFogColor().g, pkFog->GetFogColor().b, 1.0f);
        break;
    case 103:
    case 104: {
        const NiTexturingProperty::BumpMap* pkBump = pkTexturing ? pkTexturing->GetBumpMap() : nullptr;
        if (id == 103)
        {
            if (pkBump)
                EffectSet4(v, pkBump->GetBumpMat00(), pkBump->GetBumpMat01(), pkBump->GetBumpMat10(),
                           pkBump->GetBumpMat11());
            else
                EffectSet4(v, 1.0f, 1.0f, 1.0f, 1.0f);
        }
        else
            EffectSet4(v, pkBump ? pkBump->GetLumaOffset() : 0.0f, pkBump ? pkBump->GetLumaScale() : 1.0f, 0.0f, 0.0f);
        break;
    }
    case 105: {
        const NiTexturingProperty::ParallaxMap* pkParallax = pkTexturing ? pkTexturing->GetParallaxMap() : nullptr;
        pkEffect->SetFloat(m_hParameter, pkParallax ? pkParallax->GetOffset() : 0.0f);
        return true;
    }
    case 116:
        if (pkAlpha)
            pkEffect->SetInt(m_hParameter, static_cast<INT>(pkAlpha->GetTestMode()));
        return true;
    case 117:
        if (pkAlpha)
            pkEffect->SetFloat(m_hParameter, pkAlpha->GetTestRef() / 255.0f);
        return true;
    default:
        if (id < 106 || id > 115)
            return true; // not a value this engine defines: nothing set
        if (!pkTexturing)
            return true;
        {
            const unsigned int uiMapSlot = id - 106;
            const NiTexturingProperty::Map* pkMap = EffectMap(pkTexturing, uiMapSlot, m_uiExtraIndex);
            const NiTexture* pkTexture = pkMap ? pkMap->GetTexture() : nullptr;
            if (pkTexture)
                EffectSet4(v, static_cast<float>(pkTexture->GetWidth()), static_cast<float>(pkTexture->GetHeight()),
                           0.0f, 0.0f);
        }
        break;
    }
    pkEffect->SetVector(m_hParameter, &kVector);
    return true;
}
