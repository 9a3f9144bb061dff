// The values a Direct3D 10 constant map writes: predefined engine values (matrices, material,
// fog, time ...), attributes from the geometry's extra data, operators over two other entries,
// and properties of lights and texture effects (fallbacks when the object is missing or of
// another kind).
#include <cmath>
#include <cstring>

#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiBooleanExtraData.h"
#include "engine/main/NiColorExtraData.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiFloatExtraData.h"
#include "engine/main/NiFloatsExtraData.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiIntegersExtraData.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiRTTI.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSpotLight.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10ShaderConstantMap.h"
#include "engine/dx9/NiD3DTransformFamily.h"

namespace
{
using Entry = NiShaderConstantMapEntry;

// Copies sixteen floats in row order, so the target needs room for 64 bytes even when the shader
// reads fewer registers.
void CValCopyMatrix(float* pfOut, const D3DXMATRIX& kMatrix)
{
    std::memcpy(pfOut, &kMatrix.m[0][0], 64);
}

void CValSet4(float* pfOut, float a, float b, float c, float d)
{
    pfOut[0] = a;
    pfOut[1] = b;
    pfOut[2] = c;
    pfOut[3] = d;
}

// One of the four variants of a matrix family: plain, inverse, transpose, inverse transpose
// (the entry's transposed flag turns the transpose choice around).
void CValVariant(float* pfOut, const D3DXMATRIX& kMatrix, bool bInverse, bool bTranspose)
{
    // The inverse is taken before the transpose, and both work on copies, so the caller's matrix
    // stays as it was. With both flags false the result is a plain copy.
    D3DXMATRIX kWork = kMatrix;
    if (bInverse)
        D3DXMatrixInverse(&kWork, nullptr, &kMatrix);
    if (bTranspose)
    {
        D3DXMATRIX kTransposed;
        D3DXMatrixTranspose(&kTransposed, &kWork);
        kWork = kTransposed;
    }
    CValCopyMatrix(pfOut, kWork);
}

// Which family an identifier of the matrix tables belongs to and which variant it asks for.
struct CValFamily
{
    unsigned int m_uiFamily; // 0 proj, 1 view, 2 world, 3 world-view, 4 view-proj, 5 world-view-proj
    // These two flags hold what the identifier itself asks for. The entry's own transposed flag is
    // not in them yet; the caller combines it later.
    bool m_bInverse;
    bool m_bTranspose;
};

// Decodes ids 1-24 as pairs, plain then inverse, over six families, with 13-24 repeating 1-12
// transposed. Id 8 gives family (8 - 1) / 2 = 3 with remainder 1, the inverse world-view; id 20
// gives the same family and inverse, plus the transpose. On false the output is left unset, so it
// must not be read.
bool CValMatrixFamily(unsigned int uiID, CValFamily& kFamily)
{
    if (uiID >= 1 && uiID <= 12)
    {
        kFamily = {(uiID - 1) / 2, ((uiID - 1) % 2) == 1, false};
        return true;
    }
    if (uiID >= 13 && uiID <= 24)
    {
        kFamily = {(uiID - 13) / 2, ((uiID - 13) % 2) == 1, true};
        return true;
    }
    return false;
}

// Callers static_cast the result to the class that belongs to iType, with no runtime check, so the
// type constant and the cast have to be changed together. A null state reads like a missing
// property.
NiProperty* CValProperty(const NiPropertyState* pkState, int iType)
{
    return pkState ? pkState->GetProperty(iType) : nullptr;
}

// The 4x4 form of a map's texture transform; the identity without map or transform.
void CValTextureTransform(float* pfOut, NiTexturingProperty::Map* pkMap, bool bTranspose)
{
    D3DXMATRIX kMatrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    NiTextureTransform* pkTransform = pkMap ? pkMap->GetTextureTransform() : nullptr;
    if (pkTransform)
    {
        const NiMatrix3& kM = pkTransform->GetMatrix();
        // Swaps rows and columns, because D3DX multiplies row vectors: column 2 of the 3x3 matrix,
        // its translation, ends up in the last row. A row vector (u, v, 0, 1) then gives u*M00 +
        // v*M01 + M02 in x and u*M10 + v*M11 + M12 in y.
        kMatrix = D3DXMATRIX(kM.GetEntry(0, 0), kM.GetEntry(1, 0), 0, 0, kM.GetEntry(0, 1), kM.GetEntry(1, 1), 0, 0, 0,
                             0, 0, 0, kM.GetEntry(0, 2), kM.GetEntry(1, 2), 0, 0);
    }
    CValVariant(pfOut, kMatrix, false, bTranspose);
}

// Picks the map in a fixed order: decal by index, then shader map by index, then the numbered
// slot. The slot number is ignored once a flag is set, and an index at or past the count gives
// null instead of reading beyond the list.
NiTexturingProperty::Map* CValMapOf(const NiTexturingProperty* pkTexturing, unsigned int uiSlot, unsigned int uiExtra,
                                    bool bDecal, bool bShader)
{
    if (!pkTexturing)
        return nullptr;
    if (bDecal)
        return uiExtra < pkTexturing->GetDecalMapCount() ? pkTexturing->GetDecalMap(uiExtra) : nullptr;
    if (bShader)
        return uiExtra < pkTexturing->GetShaderMapCount() ? pkTexturing->GetShaderMap(uiExtra) : nullptr;
    return pkTexturing->GetMap(uiSlot);
}

// The "DUV_UpdateTime" float of the geometry; false without it.
bool CValTime(const NiGeometry* pkGeometry, float& fTime)
{
    if (!pkGeometry)
        return false;
    // The name is a function-local static, so the string is built on the first call and reused by
    // later draws.
    static const NiFixedString s_kTimeName("DUV_UpdateTime");
    auto* pkTime = NiDynamicCast(NiFloatExtraData, pkGeometry->GetExtraData(s_kTimeName));
    if (!pkTime)
        return false;
    fTime = pkTime->GetValue();
    return true;
}
} // namespace

namespace
{
// Predefined values; null for no value.
const float* CValPredefined(const NiShaderConstantMapEntry* pkEntry, bool bTransposed,
                            const NiD3D10ShaderConstantMap::UpdateContext& k, float* pf, unsigned int& uiFloats)
{
    NiD3D10Renderer* pkRenderer = k.m_pkRenderer;
    const unsigned int uiID = pkEntry->GetMappingID();
    // One register of four floats is the default; the matrix and data branches below set their own
    // count before they return.
    uiFloats = 4;
    CValFamily kFamily;
    if (CValMatrixFamily(uiID, kFamily))
    {
        if (!pkRenderer)
            return nullptr;
        const D3DXMATRIX& kProj = *pkRenderer->GetProjectionMatrix();
        const D3DXMATRIX& kView = *pkRenderer->GetViewMatrix();
        const D3DXMATRIX& kWorld = *pkRenderer->GetWorldMatrix();
        const D3DXMATRIX kMatrix = NiD3DTransformOfFamily(kFamily.m_uiFamily, kProj, kView, kWorld);
        // The inequality acts as an exclusive or: an entry flagged transposed turns a plain id
        // into its transpose, and an id that already asks for the transpose back into the plain
        // matrix.
        CValVariant(pf, kMatrix, kFamily.m_bInverse, kFamily.m_bTranspose != bTransposed);
        uiFloats = 16;
        return pf;
    }
    // Skin matrices, four variants per group: 96-99 use skin-to-world alone, 25-28 multiply it by
    // the view, 29-32 by view and projection. Within a group the order is plain, inverse,
    // transpose, inverse transpose. Id 31 has base 29 and so variant 2, the transpose of the full
    // product.
    if ((uiID >= 25 && uiID <= 32) || (uiID >= 96 && uiID <= 99))
    {
        auto* pkSkin = const_cast<NiSkinInstance*>(k.m_pkSkin);
        const float* pfSkinToWorld = pkSkin ? pkSkin->GetSkinToWorldMatrix() : nullptr;
        if (!pfSkinToWorld || !pkRenderer)
            return nullptr;
        D3DXMATRIX kSkin;
        std::memcpy(&kSkin.m[0][0], pfSkinToWorld, 64);
        D3DXMATRIX kMatrix = kSkin;
        const unsigned int uiBase = uiID >= 96 ? 96 : (uiID <= 28 ? 25 : 29);
        if (uiID < 96)
            D3DXMatrixMultiply(&kMatrix, &kSkin, pkRenderer->GetViewMatrix());
        if (uiID >= 29 && uiID <= 32)
        {
            // The product so far is copied first, so the multiplication does not read from the
            // matrix it is writing.
            D3DXMATRIX kWithView = kMatrix;
            D3DXMatrixMultiply(&kMatrix, &kWithView, pkRenderer->GetProjectionMatrix());
        }
        const unsigned int uiVariant = uiID - uiBase;
        CValVariant(pf, kMatrix, uiVariant == 1 || uiVariant == 3, (uiVariant >= 2) != bTransposed);
        uiFloats = 16;
        return pf;
    }
    if (uiID >= 33 && uiID <= 36)
    {
        // The result points at the skin's own matrices, not at the scratch, since a palette can be
        // far longer than the sixteen floats other matrix values take. The count is therefore in
        // floats of the whole palette.
        const float* pfPalette = k.m_pkSkin ? k.m_pkSkin->GetBoneMatrices() : nullptr;
        if (!pfPalette)
            return nullptr;
        // The palette as the last computation left it; writing stops at its end.
        uiFloats = static_cast<unsigned int>(k.m_pkSkin->GetBoneMatrixBytes() / 4);
        return pfPalette;
    }
    const auto* pkTexturing = static_cast<const NiTexturingProperty*>(CValProperty(k.m_pkState, NiProperty::TEXTURING));
    if (uiID >= 37 && uiID <= 68)
    {
        // Four ids per map, the map number being the quotient. Id 63 gives 26 / 4 = 6 and 26 % 4 =
        // 2: a decal map, chosen by the entry's extra value, written transposed. Map 7 picks a
        // shader map the same way; lower numbers are plain slots.
        const unsigned int uiMap = (uiID - 37) / 4, uiVariant = (uiID - 37) % 4;
        CValTextureTransform(pf, CValMapOf(pkTexturing, uiMap, pkEntry->GetExtra(), uiMap == 6, uiMap == 7),
                             (uiVariant >= 2) != bTransposed);
        uiFloats = 16;
        return pf;
    }
    if (uiID >= 88 && uiID <= 95)
    {
        // Here 6 and 7 are ordinary slots read through GetMap, unlike the same numbers in the
        // range above, where they mean decal and shader maps. Ids 88-91 take slot 6 and 92-95 slot
        // 7.
        const unsigned int uiMap = uiID <= 91 ? 6 : 7, uiVariant = (uiID - 88) % 4;
        CValTextureTransform(pf, CValMapOf(pkTexturing, uiMap, 0, false, false), (uiVariant >= 2) != bTransposed);
        uiFloats = 16;
        return pf;
    }
    // Either property may be null from here on. The cases that use them choose their own
    // replacement values instead of giving up the entry.
    const auto* pkMaterial = static_cast<const NiMaterialProperty*>(CValProperty(k.m_pkState, NiProperty::MATERIAL));
    const auto* pkAlpha = static_cast<const NiAlphaProperty*>(CValProperty(k.m_pkState, NiProperty::ALPHA));
    float fTime = 0.0f;
    switch (uiID)
    {
    case 73:
    case 74:
    case 75:
    case 76: {
        if (!pkMaterial)
        {
            CValSet4(pf, 0, 0, 0, 0); // no material: the registers get zeros
            return pf;
        }
        // The colour fills x, y and z, and the material's alpha goes into w for all four colours.
        const NiColor& kColor = uiID == 73   ? pkMaterial->GetDiffuseColor()
                                : uiID == 74 ? pkMaterial->GetAmbientColor()
                                : uiID == 75 ? pkMaterial->GetSpecularColor()
                                             : pkMaterial->GetEmittance();
        CValSet4(pf, kColor.r, kColor.g, kColor.b, pkMaterial->GetAlpha());
        return pf;
    }
    case 77: {
        const float f = pkMaterial ? pkMaterial->GetShineness() : 0.0f;
        CValSet4(pf, f, f, f, f);
        return pf;
    }
    case 78:
    case 79: {
        if (!pkRenderer)
            return nullptr;
        // In the row-vector convention the last row of the inverse view matrix is the camera's
        // position in the world and row 2 is its viewing axis. Reading them here avoids a separate
        // camera object.
        const D3DXMATRIX& kInv = *pkRenderer->GetInvViewMatrix();
        const unsigned int uiRow = uiID == 78 ? 3 : 2;
        CValSet4(pf, kInv.m[uiRow][0], kInv.m[uiRow][1], kInv.m[uiRow][2], kInv.m[uiRow][3]);
        return pf;
    }
    case 80:
    // These two ids return the entry's own stored data, so the scratch is untouched and the length
    // comes from the entry's byte size.
    case 81: uiFloats = pkEntry->GetDataSize() / 4; return static_cast<const float*>(pkEntry->GetDataSource());
    case 82:
    case 83:
    case 84:
    case 85:
    case 86: {
        // All five ids depend on the geometry's time value; without it the entry has no value at
        // all, rather than a time of zero. Id 86 packs time, sine, cosine and tangent into one
        // register, while the others repeat one number four times.
        if (!CValTime(k.m_pkGeometry, fTime))
            return nullptr;
        const float fSin = std::sin(fTime), fCos = std::cos(fTime), fTan = std::tan(fTime);
        if (uiID == 82)
            CValSet4(pf, fTime, fTime, fTime, fTime);
        else if (uiID == 83)
            CValSet4(pf, fSin, fSin, fSin, fSin);
        else if (uiID == 84)
            CValSet4(pf, fCos, fCos, fCos, fCos);
        else if (uiID == 85)
            CValSet4(pf, fTan, fTan, fTan, fTan);
        else
            CValSet4(pf, fTime, fSin, fCos, fTan);
        return pf;
    }
    case 87: CValSet4(pf, 0, 0, 0, 1); return pf; // the ambient lights are summed by the object road
    case 100:
    case 101:
    case 102: {
        if (!pkRenderer)
            return nullptr;
        const auto* pkFog = static_cast<const NiFogProperty*>(CValProperty(k.m_pkState, NiProperty::FOG));
        float fNear = 0, fFar = 0;
        pkRenderer->GetNearAndFar(fNear, fFar);
        const float fDepth = pkFog ? pkFog->GetDepth() : 1.0f;
        // The fog range is the depth share of the distance between the planes. With near 1, far
        // 101 and depth 0.5 it is 50, so id 100 gives 0.02 and the first component of id 101 is
        // 51. Without a fog property the depth counts as 1.
        const float fRange = (fFar - fNear) * fDepth;
        if (uiID == 100)
        {
            // Equal planes or a depth of zero make the range zero; the reciprocal is then given as
            // 0 to keep an infinity out of the buffer.
            const float f = fRange != 0.0f ? 1.0f / fRange : 0.0f;
            CValSet4(pf, f, f, f, f);
        }
        else if (uiID == 101)
            CValSet4(pf, fFar - fRange, fFar + pkRenderer->GetMaxFogFactor() * fRange, 0, 0);
        else
        {
            const NiColor kColor = pkFog ? pkFog->GetFogColor() : NiColor(0, 0, 0);
            CValSet4(pf, kColor.r, kColor.g, kColor.b, 1);
        }
        return pf;
    }
    case 103:
    case 104: {
        // Without a bump map the luma values become offset 0 and scale 1, which leave a luminance
        // unchanged, and the four matrix entries become 1.
        const NiTexturingProperty::BumpMap* pkBump = pkTexturing ? pkTexturing->GetBumpMap() : nullptr;
        if (uiID == 103)
            pkBump ? CValSet4(pf, pkBump->GetBumpMat00(), pkBump->GetBumpMat01(), pkBump->GetBumpMat10(),
                              pkBump->GetBumpMat11())
                   : CValSet4(pf, 1, 1, 1, 1);
        else
            pkBump ? CValSet4(pf, pkBump->GetLumaOffset(), pkBump->GetLumaScale(), 0, 0) : CValSet4(pf, 0, 1, 0, 0);
        return pf;
    }
    case 116: {
        static const float s_aafTests[8][3] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 0, 0},
                                               {0, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 1}};
        // A missing alpha property and a mode beyond the table both fall back to row 0, whose
        // three numbers are zero. The bound check keeps the index inside the eight rows.
        const unsigned int uiMode = pkAlpha ? static_cast<unsigned int>(pkAlpha->GetTestMode()) : 0;
        const float* pfTest = s_aafTests[uiMode < 8 ? uiMode : 0];
        CValSet4(pf, pfTest[0], pfTest[1], pfTest[2], 0);
        return pf;
    }
    case 117: {
        // Brings the reference value from the 0-255 scale to 0-1, so 51 becomes 0.2.
        const float f = pkAlpha ? pkAlpha->GetTestRef() / 255.0f : 0.0f;
        CValSet4(pf, f, 0, 0, 0);
        return pf;
    }
    default:
        if (uiID >= 106 && uiID <= 115)
        {
            // The number is the map whose texture size is wanted: 0-7 are slots, while 8 and 9,
            // ids 114 and 115, select a decal or shader map by the entry's extra value. No map or
            // no texture gives a size of zero, which still counts as a value.
            const unsigned int uiMap = uiID - 106;
            NiTexturingProperty::Map* pkMap =
                CValMapOf(pkTexturing, uiMap, pkEntry->GetExtra(), uiMap == 8, uiMap == 9);
            NiTexture* pkTexture = pkMap ? pkMap->GetTexture() : nullptr;
            CValSet4(pf, pkTexture ? static_cast<float>(pkTexture->GetWidth()) : 0.0f,
                     pkTexture ? static_cast<float>(pkTexture->GetHeight()) : 0.0f, 0, 0);
            return pf;
        }
        return nullptr; // the light positions (69-72) and anything else carry no value
    }
}

// Attribute values from the geometry's extra data of the entry's key, else the default data.
const float* CValAttribute(const NiShaderConstantMapEntry* pkEntry, const NiGeometry* pkGeometry, float* pf,
                           unsigned int& uiFloats)
{
    // The entry's key doubles as the name of the extra data, so data attached to a geometry takes
    // precedence over the default stored in the entry.
    NiExtraData* pkExtra = pkGeometry ? pkGeometry->GetExtraData(pkEntry->GetKey()) : nullptr;
    const unsigned int uiType = pkEntry->GetAttributeType();
    if (!pkExtra)
    {
        // Types 2 and 11 have no default to fall back on and yield null; other types use the
        // entry's data with its size in floats.
        uiFloats = pkEntry->GetDataSize() / 4;
        return uiType == 2 || uiType == 11 ? nullptr : static_cast<const float*>(pkEntry->GetDataSource());
    }
    // The class is compared by exact RTTI address, so an object of a class derived from one of
    // these does not match and ends up with no value.
    const NiRTTI* pkRTTI = pkExtra->GetRTTI();
    uiFloats = 4;
    if (pkRTTI == &NiFloatsExtraData::ms_RTTI)
    {
        auto* pkFloats = static_cast<NiFloatsExtraData*>(pkExtra);
        uiFloats = pkFloats->GetSize();
        return pkFloats->GetValue();
    }
    if (pkRTTI == &NiColorExtraData::ms_RTTI)
    {
        auto* pkColor = static_cast<NiColorExtraData*>(pkExtra);
        CValSet4(pf, pkColor->GetRed(), pkColor->GetGreen(), pkColor->GetBlue(), pkColor->GetAlpha());
        return pf;
    }
    if (pkRTTI == &NiFloatExtraData::ms_RTTI)
    {
        CValSet4(pf, static_cast<NiFloatExtraData*>(pkExtra)->GetValue(), 0, 0, 0);
        return pf;
    }
    if (pkRTTI == &NiIntegersExtraData::ms_RTTI)
    {
        auto* pkInts = static_cast<NiIntegersExtraData*>(pkExtra);
        uiFloats = pkInts->GetSize();
        // The integers are handed on as raw 32-bit patterns and not converted: an integer 1
        // reaches the buffer as 0x00000001, not as the bits of 1.0f. The count is still one slot
        // per integer.
        return reinterpret_cast<const float*>(pkInts->GetValue());
    }
    uint32_t uiWord = 0;
    if (pkRTTI == &NiIntegerExtraData::ms_RTTI)
        uiWord = static_cast<uint32_t>(static_cast<NiIntegerExtraData*>(pkExtra)->GetValue());
    else if (pkRTTI == &NiBooleanExtraData::ms_RTTI)
        uiWord = static_cast<NiBooleanExtraData*>(pkExtra)->GetValue() ? 1u : 0u;
    else
        return nullptr;
    // Type 1 keeps just the low byte, so 0x1FF becomes 0xFF.
    if (uiType == 1)
        uiWord &= 0xFF;
    // Copying the bytes preserves the integer's bit pattern; an assignment would convert it to a
    // floating-point number.
    std::memcpy(pf, &uiWord, 4);
    pf[1] = pf[2] = pf[3] = 0.0f;
    return pf;
}

// Object values: the fallbacks of a missing object.
const float* CValObjectFallback(unsigned int uiID, float* pf, unsigned int& uiFloats)
{
    uiFloats = 4;
    // Null marks an id outside the object range and lets the caller tell it from a known id whose
    // object is missing.
    if (uiID < 1 || uiID > 29)
        return nullptr;
    // Clears sixteen floats whatever the id, so the scratch must be that large even for a
    // one-register value. The ids that set the count to 16 keep this zero matrix, not an identity.
    std::memset(pf, 0, 64);
    // The defaults fit the layouts CValLight writes: colours and positions get w = 1, directions
    // point along x, the spot cosines of -1 correspond to a half angle of 180 degrees, and
    // attenuation is constant 1 with no linear or quadratic part.
    if ((uiID >= 2 && uiID <= 9) || uiID == 18 || uiID == 19)
        pf[3] = 1.0f;
    else if (uiID == 10 || uiID == 11)
        CValSet4(pf, 1, 0, 0, 1);
    else if (uiID == 14)
        CValSet4(pf, -1, -1, 0, 0);
    else if (uiID == 15)
        CValSet4(pf, 1, 0, 0, 0);
    else if (uiID == 12 || uiID == 13 || uiID == 16 || uiID == 17 || uiID == 23 || uiID == 24 || uiID == 25)
        uiFloats = 16;
    return pf;
}

// The effect's world transform; a directional light sits at a point far behind it.
NiTransform CValEffectTransform(const NiDynamicEffect* pkEffect)
{
    NiTransform kTransform = pkEffect->GetWorldTransform();
    // Replaces the translation alone; rotation and scale stay the light's. A direction of (0, 0,
    // -1) puts the light at (0, 0, 1048576), so shader code that works from a position sees nearly
    // parallel rays.
    if (const NiDirectionalLight* pkDir = NiDynamicCast(NiDirectionalLight, const_cast<NiDynamicEffect*>(pkEffect)))
        kTransform.m_Translate = pkDir->GetWorldDirection() * -1048576.0f;
    return kTransform;
}

void CValTransformMatrix(float* pf, const NiTransform& kTransform, bool bTransposed)
{
    D3DXMATRIX kMatrix;
    NiDX9Renderer::WorldMatrixFromTransform(kTransform, kMatrix);
    CValVariant(pf, kMatrix, false, bTransposed);
}

// A texture effect's projection: three rows of four without translation, or with the
// translation as the last row.
void CValProjection(float* pf, const NiMatrix3& kRotation, const NiPoint3* pkTranslation)
{
    std::memset(pf, 0, 64);
    pf[15] = 1.0f;
    // The two forms store the rotation differently. Without a translation, entry (0, 1) goes to
    // float 1; with one the matrix is transposed, as row vectors need, and the same entry goes to
    // float 4.
    for (unsigned int r = 0; r < 3; r++)
        for (unsigned int c = 0; c < 3; c++)
            pf[r * 4 + c] = pkTranslation ? kRotation.GetEntry(c, r) : kRotation.GetEntry(r, c);
    if (pkTranslation)
        CValSet4(pf + 12, pkTranslation->x, pkTranslation->y, pkTranslation->z, 1.0f);
}

// Light values (ids 1-15); false when the effect is not a light of the kind the id needs.
bool CValLight(unsigned int uiID, const NiDynamicEffect* pkEffect, const NiTransform& kInvWorld,
               const NiPoint3& kReference, bool bTransposed, float* pf, unsigned int& uiFloats)
{
    // Null for an effect that is no light; the cases below have to cope with that. The effect type
    // gives the kind, with two type numbers for each of point, directional and spot.
    const NiLight* pkLight = NiDynamicCast(NiLight, const_cast<NiDynamicEffect*>(pkEffect));
    const unsigned int uiType = pkEffect->GetEffectType();
    const bool bPoint = uiType == 2 || uiType == 5, bDirectional = uiType == 3 || uiType == 6,
               bSpot = uiType == 4 || uiType == 7;
    uiFloats = 4;
    switch (uiID)
    {
    case 1: CValSet4(pf, pkLight ? pkLight->GetDimmer() : 0.0f, 0, 0, 0); return true;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: {
        if (!pkLight)
            return false;
        // Ids 2-4 are ambient, diffuse and specular, and 5-7 repeat them scaled by the dimmer. Id
        // 6 gives (6 - 2) % 3 = 1, the dimmed diffuse colour. The dimmer leaves w at 1.
        const unsigned int uiColor = (uiID - 2) % 3;
        const NiColor& kColor = uiColor == 0   ? pkLight->GetAmbientColor()
                                : uiColor == 1 ? pkLight->GetDiffuseColor()
                                               : pkLight->GetSpecularColor();
        const float fScale = uiID >= 5 ? pkLight->GetDimmer() : 1.0f;
        CValSet4(pf, kColor.r * fScale, kColor.g * fScale, kColor.b * fScale, 1.0f);
        return true;
    }
    case 8:
    case 9: {
        // Works for effects other than lights too, since it needs nothing but the world transform.
        // Id 9 moves the point into model space with the full inverse, translation and scale
        // included.
        NiPoint3 kPosition = CValEffectTransform(pkEffect).m_Translate;
        if (uiID == 9)
            kPosition = kInvWorld * kPosition;
        CValSet4(pf, kPosition.x, kPosition.y, kPosition.z, 1.0f);
        return true;
    }
    case 10:
    case 11: {
        // A point light has no direction of its own, so it is taken from the light to the draw's
        // reference point and made unit length. For the other kinds the RTTI test has to come
        // before the static_cast, because the type number alone does not prove the class.
        NiPoint3 kDirection;
        if (bPoint)
        {
            kDirection = kReference - pkEffect->GetWorldTranslate();
            kDirection.Unitize();
        }
        else if (bDirectional && NiIsKindOf(NiDirectionalLight, pkLight))
            kDirection = static_cast<const NiDirectionalLight*>(pkLight)->GetWorldDirection();
        else if (bSpot && NiIsKindOf(NiSpotLight, pkLight))
            kDirection = static_cast<const NiSpotLight*>(pkLight)->GetWorldDirection();
        else
            return false;
        // A direction is turned by the rotation alone; the translation would bend it and the scale
        // would change its length.
        if (uiID == 11)
            kDirection = kInvWorld.m_Rotate * kDirection;
        CValSet4(pf, kDirection.x, kDirection.y, kDirection.z, 1.0f);
        return true;
    }
    case 12:
    case 13: {
        // Id 13 puts the inverse world in front, which expresses the light's frame relative to the
        // model. The entry's transposed flag is applied afterwards, when the matrix is written.
        NiTransform kTransform = CValEffectTransform(pkEffect);
        if (uiID == 13)
            kTransform = kInvWorld * kTransform;
        CValTransformMatrix(pf, kTransform, bTransposed);
        uiFloats = 16;
        return true;
    }
    case 14: {
        if (!bSpot || !NiIsKindOf(NiSpotLight, pkLight))
            return false;
        const NiSpotLight* pkSpot = static_cast<const NiSpotLight*>(pkLight);
        CValSet4(pf, pkSpot->GetInnerSpotAngleCos(), pkSpot->GetSpotAngleCos(), pkSpot->GetSpotExponent(), 0.0f);
        return true;
    }
    case 15: {
        // Spot types are accepted as well, provided the object is a NiPointLight by RTTI, because
        // the attenuation is read through that class.
        if (!(bPoint || bSpot) || !NiIsKindOf(NiPointLight, pkLight))
            return false;
        const NiPointLight* pkPoint = static_cast<const NiPointLight*>(pkLight);
        CValSet4(pf, pkPoint->GetConstantAttenuation(), pkPoint->GetLinearAttenuation(),
                 pkPoint->GetQuadraticAttenuation(), 0.0f);
        return true;
    }
    default: return false;
    }
}

// Texture-effect values (ids 16-24); false for another effect.
bool CValTextureEffect(unsigned int uiID, const NiDynamicEffect* pkEffect, const NiTransform& kWorld,
                       const NiTransform& kInvWorld, float* pf, unsigned int& uiFloats)
{
    const NiTextureEffect* pkTexture = NiDynamicCast(NiTextureEffect, const_cast<NiDynamicEffect*>(pkEffect));
    if (!pkTexture)
        return false;
    uiFloats = 4;
    NiMatrix3 kRotation = pkTexture->GetWorldProjectionMatrix();
    NiPoint3 kTranslation = pkTexture->GetWorldProjectionTranslation();
    // These ids ask for model space; their partners 16, 18, 20 and 23 get the world-space values
    // unchanged.
    const bool bModel = uiID == 17 || uiID == 19 || uiID == 21 || uiID == 24;
    if (bModel)
    {
        // The rotation is multiplied by the transpose of the world rotation, which is its inverse,
        // while the translation goes through the whole inverse transform and so also loses the
        // world's scale.
        kRotation = kWorld.m_Rotate.TransposeTimes(kRotation);
        kTranslation = kInvWorld * kTranslation;
    }
    switch (uiID)
    {
    case 16:
    case 17:
        CValProjection(pf, kRotation, nullptr);
        uiFloats = 16;
        return true;
    case 23:
    case 24:
        CValProjection(pf, kRotation, &kTranslation);
        uiFloats = 16;
        return true;
    case 18:
    case 19: CValSet4(pf, kTranslation.x, kTranslation.y, kTranslation.z, 1.0f); return true;
    case 20:
    case 21: {
        // Disabled clipping is a real answer, a plane of zeros returned with true, so the fallback
        // is not used for it.
        CValSet4(pf, 0, 0, 0, 0);
        if (!pkTexture->GetClippingPlaneEnable())
            return true;
        const NiPlane& kPlane = pkTexture->GetWorldClippingPlane();
        NiPoint3 kNormal = kPlane.GetNormal();
        float fConstant = kPlane.GetConstant();
        // With no rotation, scale 2 and translation (0, 0, 4), the world plane z = 10 becomes (10
        // - 4) / 2 = 3 in model space, and 2 * 3 + 4 is 10 again. A scale of zero skips the step,
        // as the division would have no meaning.
        if (bModel && kWorld.m_fScale != 0.0f)
        {
            // n.(sRx + T) = c  ->  (R^T n).x = (c - n.T) / s
            fConstant = (fConstant - kNormal.Dot(kWorld.m_Translate)) / kWorld.m_fScale;
            // Must stay after the constant, which needs the normal while it is still in world
            // space.
            kNormal = kWorld.m_Rotate.Transpose() * kNormal;
        }
        CValSet4(pf, kNormal.x, kNormal.y, kNormal.z, fConstant);
        return true;
    }
    case 22: {
        const unsigned int uiMode = static_cast<unsigned int>(pkTexture->GetTextureCoordGen());
        // Reduces the coordinate generation mode to one number: modes 0 and 1 give 2, modes 2 and
        // 3 give 3, mode 4 gives 1, and higher modes give 0.
        CValSet4(pf, uiMode <= 1 ? 2.0f : uiMode <= 3 ? 3.0f : uiMode == 4 ? 1.0f : 0.0f, 0, 0, 0);
        return true;
    }
    default: return false;
    }
}

// Object values: the light or texture effect the entry's object type and index select in the
// effect state; the fallback when it is missing or of another kind. The shadow values have no
// shadow generator to come from and stay at their fallbacks.
const float* CValObject(const NiShaderConstantMapEntry* pkEntry, bool bTransposed,
                        const NiD3D10ShaderConstantMap::UpdateContext& k, float* pf, unsigned int& uiFloats)
{
    const unsigned int uiID = pkEntry->GetMappingID();
    // The fallback is written into the scratch before the object is looked up, so each early
    // return below already has a complete value and count.
    const float* pfFallback = CValObjectFallback(uiID, pf, uiFloats);
    if (!pfFallback || uiID > 24)
        return pfFallback;
    const NiDynamicEffect* pkEffect = NiDynamicEffectState::GetEffectOfObjectType(
        k.m_pkEffects, Entry::GetObjectType(pkEntry->GetFlags()), pkEntry->GetExtra());
    if (!pkEffect)
        return pfFallback;
    const NiTransform kWorld = k.m_pkWorld ? *k.m_pkWorld : NiTransform();
    NiTransform kInvWorld;
    kWorld.Invert(kInvWorld);
    // The real value is built apart from the scratch, with its own count. An effect of the wrong
    // kind can then fail partway without spoiling the fallback already stored there.
    float afValue[16] = {};
    unsigned int uiValueFloats = 0;
    const bool bFound =
        uiID <= 15 ? CValLight(uiID, pkEffect, kInvWorld, k.m_kWorldReference, bTransposed, afValue, uiValueFloats)
                   : CValTextureEffect(uiID, pkEffect, kWorld, kInvWorld, afValue, uiValueFloats);
    if (!bFound)
        return pfFallback;
    std::memcpy(pf, afValue, sizeof(afValue));
    uiFloats = uiValueFloats;
    return pf;
}
} // namespace

// The scratch must hold sixteen floats. The returned pointer is either the scratch or data owned
// by the entry, the skin or the extra data, so callers must read through the pointer and not
// assume the scratch was filled. A null result means no value, whatever the count says.
const float* NiD3D10ShaderConstantMap::GetEntryValue(const NiShaderConstantMapEntry* pkEntry,
                                                     const UpdateContext& kContext, float* pfScratch,
                                                     unsigned int& uiFloats, unsigned int uiDepth) const
{
    uiFloats = 0;
    if (!pkEntry)
        return nullptr;
    switch (pkEntry->GetKind())
    {
    case Entry::SCME_MAP_CONSTANT:
    case Entry::SCME_MAP_GLOBAL:
        uiFloats = pkEntry->GetDataSize() / 4;
        return static_cast<const float*>(pkEntry->GetDataSource());
    case Entry::SCME_MAP_DEFINED:
        return CValPredefined(pkEntry, IsEntryTransposed(pkEntry), kContext, pfScratch, uiFloats);
    case Entry::SCME_MAP_ATTRIBUTE: return CValAttribute(pkEntry, kContext.m_pkGeometry, pfScratch, uiFloats);
    case Entry::SCME_MAP_OBJECT: return CValObject(pkEntry, IsEntryTransposed(pkEntry), kContext, pfScratch, uiFloats);
    case Entry::SCME_MAP_OPERATOR: break;
    default: return nullptr;
    }
    if (uiDepth > 0)
        return nullptr; // operators and objects are no operands

    // Operator: two other entries by index and an operation.
    const uint32_t uiExtra = pkEntry->GetExtra();
    // The extra word packs the operation: bits 0-11 the left index, 12-23 the right index, 24
    // inverse, 25 transpose, 28-31 the operator. 0x10003002 multiplies entry 2 by entry 3. The
    // indices refer to positions in this map, so reordering entries changes what an operator
    // reads.
    const NiShaderConstantMapEntry* pkLeft = GetEntryAtIndex(uiExtra & 0xFFF);
    const NiShaderConstantMapEntry* pkRight = GetEntryAtIndex((uiExtra >> 12) & 0xFFF);
    // Objects have to be refused here, since the depth test above stops nested operators but the
    // switch would still evaluate an object. Refusing operators also keeps an entry that names
    // itself from recursing.
    if (!pkLeft || !pkRight || pkLeft->GetKind() == Entry::SCME_MAP_OPERATOR ||
        pkRight->GetKind() == Entry::SCME_MAP_OPERATOR || pkLeft->GetKind() == Entry::SCME_MAP_OBJECT ||
        pkRight->GetKind() == Entry::SCME_MAP_OBJECT)
        return nullptr;
    // Each operand gets its own scratch, as computing the right one in a shared buffer would
    // overwrite the left. The caller's scratch receives just the result.
    float afLeft[16], afRight[16];
    unsigned int uiLeftFloats = 0, uiRightFloats = 0;
    const float* pfLeft = GetEntryValue(pkLeft, kContext, afLeft, uiLeftFloats, 1);
    const float* pfRight = GetEntryValue(pkRight, kContext, afRight, uiRightFloats, 1);
    const unsigned int uiL = pkLeft->GetAttributeType(), uiR = pkRight->GetAttributeType();
    if (!pfLeft || !pfRight || uiL == 0 || uiR == 0)
        return nullptr;
    // Floats needed per attribute type: four for 7 and 10, sixteen for 9, one for 3 and 4. Zero
    // marks a type that operators do not handle.
    auto Floats = [](unsigned int uiType) {
        return uiType == 7 || uiType == 10 ? 4u : uiType == 9 ? 16u : uiType == 3 || uiType == 4 ? 1u : 0u;
    };
    // Stored or attribute data may be shorter than its type claims; this test keeps the
    // fixed-length reads below inside it.
    if (Floats(uiL) == 0 || Floats(uiR) == 0 || uiLeftFloats < Floats(uiL) || uiRightFloats < Floats(uiR))
        return nullptr;
    // Type 3 holds an unsigned integer's bits, so it is converted by value: the stored integer 5
    // becomes 5.0f. Type 4 is already a float.
    auto Scalar = [](const float* pf, unsigned int uiType) {
        if (uiType == 3)
        {
            uint32_t u;
            std::memcpy(&u, pf, 4);
            return static_cast<float>(u);
        }
        return pf[0];
    };
    const bool bLVec = uiL == 7 || uiL == 10, bRVec = uiR == 7 || uiR == 10;
    const bool bLMat = uiL == 9, bRMat = uiR == 9;
    const bool bRScalar = uiR == 3 || uiR == 4;
    const unsigned int uiOp = uiExtra >> 28;
    D3DXMATRIX kResult;
    bool bMatrixResult = false;
    uiFloats = 4;
    // Multiply and divide accept a scalar on the right side only, and a matrix can be divided by
    // nothing but a scalar. Other pairings give no value.
    if (uiOp == 1 || uiOp == 2)
    {
        const bool bDivide = uiOp == 2;
        if (bLVec && bRScalar)
        {
            const float s = bDivide ? 1.0f / Scalar(pfRight, uiR) : Scalar(pfRight, uiR);
            for (unsigned int i = 0; i < 4; i++)
                pfScratch[i] = pfLeft[i] * s;
            return pfScratch;
        }
        if (bLVec && bRVec)
        {
            // Two vectors combine component by component, not as a dot product: (1, 2, 3, 4) times
            // (2, 2, 2, 2) is (2, 4, 6, 8).
            for (unsigned int i = 0; i < 4; i++)
                pfScratch[i] = bDivide ? pfLeft[i] / pfRight[i] : pfLeft[i] * pfRight[i];
            return pfScratch;
        }
        if (!bDivide && bLVec && bRMat)
        {
            for (unsigned int c = 0; c < 4; c++)
                pfScratch[c] = pfLeft[0] * pfRight[c] + pfLeft[1] * pfRight[4 + c] + pfLeft[2] * pfRight[8 + c] +
                               pfLeft[3] * pfRight[12 + c];
            return pfScratch;
        }
        if (bLMat && bRScalar)
        {
            const float s = bDivide ? 1.0f / Scalar(pfRight, uiR) : Scalar(pfRight, uiR);
            for (unsigned int i = 0; i < 16; i++)
                kResult.m[i / 4][i % 4] = pfLeft[i] * s;
            bMatrixResult = true;
        }
        else if (!bDivide && bLMat && bRVec)
        {
            // Uses the same row-vector product as the vector-matrix case, so a vector and a matrix
            // give the same four floats whichever side they are on.
            for (unsigned int c = 0; c < 4; c++)
                pfScratch[c] = pfRight[0] * pfLeft[c] + pfRight[1] * pfLeft[4 + c] + pfRight[2] * pfLeft[8 + c] +
                               pfRight[3] * pfLeft[12 + c];
            return pfScratch;
        }
        else if (!bDivide && bLMat && bRMat)
        {
            D3DXMATRIX kA, kB;
            std::memcpy(&kA.m[0][0], pfLeft, 64);
            std::memcpy(&kB.m[0][0], pfRight, 64);
            D3DXMatrixMultiply(&kResult, &kA, &kB);
            bMatrixResult = true;
        }
        else
            return nullptr;
    }
    else if (uiOp == 3 || uiOp == 4)
    {
        const bool bSubtract = uiOp == 4;
        // Two integers stay integers, and the result is stored as bits. Unsigned arithmetic wraps,
        // so 2 - 3 gives 0xFFFFFFFF. Mixed with another type, an integer is converted to float
        // below instead.
        if (uiL == 3 && uiR == 3)
        {
            uint32_t a, b;
            std::memcpy(&a, pfLeft, 4);
            std::memcpy(&b, pfRight, 4);
            const uint32_t uiSum = bSubtract ? a - b : a + b;
            std::memcpy(pfScratch, &uiSum, 4);
            pfScratch[1] = pfScratch[2] = pfScratch[3] = 0;
            return pfScratch;
        }
        if (bLMat || bRMat)
            return nullptr;
        for (unsigned int i = 0; i < 4; i++)
        {
            // A scalar is spread over the four components: (1, 2, 3, 4) plus 10 gives (11, 12, 13,
            // 14), and two scalars give their sum four times.
            const float a = bLVec ? pfLeft[i] : Scalar(pfLeft, uiL);
            const float b = bRVec ? pfRight[i] : Scalar(pfRight, uiR);
            pfScratch[i] = bSubtract ? a - b : a + b;
        }
        return pfScratch;
    }
    else
        return nullptr;
    if (!bMatrixResult)
        return nullptr;
    const bool bInverse = (uiExtra & (1u << 24)) != 0;
    // Bits 24 and 25 affect matrix results alone, as vector and scalar results have returned by
    // now. The entry's transposed flag flips the transpose bit just as it does for the predefined
    // matrices, so setting both cancels out.
    const bool bTranspose = ((uiExtra & (1u << 25)) != 0) != IsEntryTransposed(pkEntry);
    CValVariant(pfScratch, kResult, bInverse, bTranspose);
    uiFloats = 16;
    return pfScratch;
}
