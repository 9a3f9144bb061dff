/*
 * Drives one value of a material, light, texturing property or scene object from an interpolator.
 * In the controllers, Update scales the time through UpdateTime, asks m_spInterpolator for a value
 * and writes it to the target, leaving the target alone when either step fails. The
 * GetTarget...Value methods go the other way and read the present value back. LoadBinary and
 * LinkObject work as a pair: the first reads fields and link IDs, the second turns the IDs into
 * objects, and some classes convert old key data there. NiBoolTimelineInterpolator, at the end, is
 * an interpolator itself and keeps state between evaluations.
 */
#include "engine/animation/NiPropertyControllers.h"

#include "engine/animation/NiBlendValueInterpolators.h"
#include "engine/main/NiAVObject.h"
#include "engine/main/NiLight.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTextureTransform.h"

#include <cstdio>

using K = NiAnimationKey;

NiImplementRTTI(NiAlphaController, NiFloatInterpController);
NiImplementCreateObject(NiAlphaController);
NiImplementRTTI(NiMaterialColorController, NiPoint3InterpController);
NiImplementCreateObject(NiMaterialColorController);
NiImplementRTTI(NiLightDimmerController, NiFloatInterpController);
NiImplementCreateObject(NiLightDimmerController);
NiImplementRTTI(NiLightColorController, NiPoint3InterpController);
NiImplementCreateObject(NiLightColorController);
NiImplementRTTI(NiTextureTransformController, NiFloatInterpController);
NiImplementCreateObject(NiTextureTransformController);
NiImplementRTTI(NiFlipController, NiFloatInterpController);
NiImplementCreateObject(NiFlipController);
NiImplementRTTI(NiVisController, NiBoolInterpController);
NiImplementCreateObject(NiVisController);
// Has no NiImplementCreateObject beside it, because the class defines its own CreateObject in the
// header.
NiImplementRTTI(NiBoolTimelineInterpolator, NiBoolInterpolator);

namespace
{
// Flip controllers in files below this version carry a start time and a step, which
// NiFlipController turns into keys.
constexpr uint32_t PROPCTLR_INTERP_VERSION = NI_STREAM_VERSION(10, 1, 0, 104);
constexpr uint32_t PROPCTLR_MAP_INDEX_VERSION = NI_STREAM_VERSION(20, 2, 0, 5);

// An interpolated curve can overshoot its keys, so colours are limited here before they reach a
// material or light: 1.3 becomes 1, -0.2 becomes 0.
float PropCtlrClamp01(float f)
{
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

NiColor PropCtlrColor(const NiPoint3& k)
{
    return NiColor(PropCtlrClamp01(k.x), PropCtlrClamp01(k.y), PropCtlrClamp01(k.z));
}

// No clamping in this direction: a colour read from the target comes back as it is stored, even
// above 1.
NiPoint3 PropCtlrPoint(const NiColor& k)
{
    return NiPoint3(k.r, k.g, k.b);
}

// Returns a new[] string that the caller must delete[]; the controllers keep it in m_pcCtlrID and
// free it in their destructors. uiSize leaves out the terminator, and snprintf cuts longer text
// off instead of overrunning. pc also picks the argument list: with it the format takes two
// numbers and a string, without it uiA alone, so pcFormat has to match.
char* PropCtlrFormatID(unsigned int uiSize, const char* pcFormat, unsigned int uiA, unsigned int uiB, const char* pc)
{
    char* pcID = new char[uiSize + 1];
    if (pc)
        snprintf(pcID, uiSize + 1, pcFormat, uiA, uiB, pc);
    else
        snprintf(pcID, uiSize + 1, pcFormat, uiA);
    return pcID;
}
} // namespace

// ---------------------------------------------------------------------------
// Alpha

NiImplementCreateClone(NiAlphaController);

void NiAlphaController::CopyMembers(NiAlphaController* pkDest, NiCloningProcess& kCloning)
{
    NiFloatInterpController::CopyMembers(pkDest, kCloning);
}

bool NiAlphaController::InterpTargetIsCorrectType(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiMaterialProperty, pkTarget);
}

// Leaves fValue as the caller set it when the target is not a material, so callers should
// initialise it.
void NiAlphaController::GetTargetFloatValue(float& fValue)
{
    NiMaterialProperty* pkMaterial = NiDynamicCast(NiMaterialProperty, m_pkTarget);
    if (pkMaterial)
        fValue = pkMaterial->GetAlpha();
}

// UpdateTime stands first in the test, so it runs even when the target has the wrong type. The
// interpolator is used without a null test, which relies on one being set whenever UpdateTime
// returns true. The alpha is written as it comes, without the clamp the colour controllers apply.
void NiAlphaController::Update(float fTime)
{
    float fScaledTime = 0.0f;
    NiMaterialProperty* pkMaterial = NiDynamicCast(NiMaterialProperty, m_pkTarget);
    if (!UpdateTime(fTime, fScaledTime) || !pkMaterial)
        return;
    float fValue = 0.0f;
    if (m_spInterpolator->Update(fScaledTime, m_pkTarget, fValue))
        pkMaterial->SetAlpha(fValue);
}

void NiAlphaController::LoadBinary(NiStream& kStream)
{
    NiFloatInterpController::LoadBinary(kStream);
    ReadOldKeyDataLink(kStream);
}

// The base goes first: GetObjectFromLinkID takes no index, so link IDs have to be resolved in the
// order LoadBinary read them. LinkOldKeyData then handles the link that ReadOldKeyDataLink read
// last, as float key data for a NiFloatInterpolator.
void NiAlphaController::LinkObject(NiStream& kStream)
{
    NiFloatInterpController::LinkObject(kStream);
    LinkOldKeyData<NiFloatInterpolator, NiFloatData>(kStream);
}

bool NiAlphaController::RegisterStreamables(NiStream& kStream)
{
    return NiFloatInterpController::RegisterStreamables(kStream);
}

void NiAlphaController::SaveBinary(NiStream& kStream)
{
    NiFloatInterpController::SaveBinary(kStream);
}

bool NiAlphaController::IsEqual(NiObject* pkObject)
{
    return NiFloatInterpController::IsEqual(pkObject);
}

// ---------------------------------------------------------------------------
// Material colour

NiImplementCreateClone(NiMaterialColorController);

void NiMaterialColorController::CopyMembers(NiMaterialColorController* pkDest, NiCloningProcess& kCloning)
{
    NiPoint3InterpController::CopyMembers(pkDest, kCloning);
    pkDest->m_usFlags2 = m_usFlags2;
}

bool NiMaterialColorController::InterpTargetIsCorrectType(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiMaterialProperty, pkTarget);
}

// Names the animated colour so that several of these controllers on one material can be told
// apart. The table follows the order of the Field enum, so the two must change together. Field
// values 4 to 7 fit the mask but have no name and give null.
const char* NiMaterialColorController::GetCtlrID()
{
    static const char* const s_apcIDs[] = {"AMB", "DIFF", "SPEC", "SELF_ILLUM"};
    uint16_t usField = GetField();
    return usField < 4 ? s_apcIDs[usField] : nullptr;
}

// Reads the same colour that Update writes; a field outside the four known ones leaves kValue
// unchanged.
void NiMaterialColorController::GetTargetPoint3Value(NiPoint3& kValue)
{
    NiMaterialProperty* pkMaterial = NiDynamicCast(NiMaterialProperty, m_pkTarget);
    if (!pkMaterial)
        return;
    switch (GetField())
    {
    case AMB: kValue = PropCtlrPoint(pkMaterial->GetAmbientColor()); break;
    case DIFF: kValue = PropCtlrPoint(pkMaterial->GetDiffuseColor()); break;
    case SPEC: kValue = PropCtlrPoint(pkMaterial->GetSpecularColor()); break;
    case SELF_ILLUM: kValue = PropCtlrPoint(pkMaterial->GetEmittance()); break;
    default: break;
    }
}

void NiMaterialColorController::Update(float fTime)
{
    float fScaledTime = 0.0f;
    NiMaterialProperty* pkMaterial = NiDynamicCast(NiMaterialProperty, m_pkTarget);
    if (!UpdateTime(fTime, fScaledTime) || !pkMaterial)
        return;
    NiPoint3 kValue(0, 0, 0);
    if (!m_spInterpolator->Update(fScaledTime, m_pkTarget, kValue))
        return;
    // Clamped once here, so the four setters below get components from 0 to 1.
    NiColor kColor = PropCtlrColor(kValue);
    switch (GetField())
    {
    case AMB: pkMaterial->SetAmbientColor(kColor); break;
    case DIFF: pkMaterial->SetDiffuseColor(kColor); break;
    case SPEC: pkMaterial->SetSpecularColor(kColor); break;
    case SELF_ILLUM: pkMaterial->SetEmittance(kColor); break;
    default: break;
    }
}

void NiMaterialColorController::LoadBinary(NiStream& kStream)
{
    NiPoint3InterpController::LoadBinary(kStream);
    // The flags lie between the base data and the old key link, so these three reads must keep
    // their order. The whole 16-bit word is kept, including bits GetField masks off, and
    // SaveBinary writes it back unchanged.
    NiStreamLoadBinary(kStream, m_usFlags2);
    ReadOldKeyDataLink(kStream);
}

void NiMaterialColorController::LinkObject(NiStream& kStream)
{
    NiPoint3InterpController::LinkObject(kStream);
    LinkOldKeyData<NiPoint3Interpolator, NiPosData>(kStream);
}

bool NiMaterialColorController::RegisterStreamables(NiStream& kStream)
{
    return NiPoint3InterpController::RegisterStreamables(kStream);
}

void NiMaterialColorController::SaveBinary(NiStream& kStream)
{
    NiPoint3InterpController::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_usFlags2);
}

// The base comparison runs first, and && stops there if it fails, so m_usFlags2 is read through
// the cast pointer only after the base has accepted pkObject.
bool NiMaterialColorController::IsEqual(NiObject* pkObject)
{
    return NiPoint3InterpController::IsEqual(pkObject) &&
           m_usFlags2 == static_cast<NiMaterialColorController*>(pkObject)->m_usFlags2;
}

// ---------------------------------------------------------------------------
// Light dimmer

NiImplementCreateClone(NiLightDimmerController);

void NiLightDimmerController::CopyMembers(NiLightDimmerController* pkDest, NiCloningProcess& kCloning)
{
    NiFloatInterpController::CopyMembers(pkDest, kCloning);
}

bool NiLightDimmerController::InterpTargetIsCorrectType(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiLight, pkTarget);
}

void NiLightDimmerController::GetTargetFloatValue(float& fValue)
{
    NiLight* pkLight = NiDynamicCast(NiLight, m_pkTarget);
    if (pkLight)
        fValue = pkLight->GetDimmer();
}

// Follows the same path as the alpha controller. The dimmer is a factor rather than a colour and
// is not limited to 0 to 1.
void NiLightDimmerController::Update(float fTime)
{
    float fScaledTime = 0.0f;
    NiLight* pkLight = NiDynamicCast(NiLight, m_pkTarget);
    if (!UpdateTime(fTime, fScaledTime) || !pkLight)
        return;
    float fValue = 0.0f;
    if (m_spInterpolator->Update(fScaledTime, m_pkTarget, fValue))
        pkLight->SetDimmer(fValue);
}

// Reads no fields of its own and, unlike the other controllers here, no old key data link.
// SaveBinary adds nothing either, so the two stay matched.
void NiLightDimmerController::LoadBinary(NiStream& kStream)
{
    NiFloatInterpController::LoadBinary(kStream);
}

NiImplementBaseStreamLinks(NiLightDimmerController, NiFloatInterpController);

void NiLightDimmerController::SaveBinary(NiStream& kStream)
{
    NiFloatInterpController::SaveBinary(kStream);
}

bool NiLightDimmerController::IsEqual(NiObject* pkObject)
{
    return NiFloatInterpController::IsEqual(pkObject);
}

// ---------------------------------------------------------------------------
// Light colour

NiImplementCreateClone(NiLightColorController);

void NiLightColorController::CopyMembers(NiLightColorController* pkDest, NiCloningProcess& kCloning)
{
    NiPoint3InterpController::CopyMembers(pkDest, kCloning);
    pkDest->m_usFlags2 = m_usFlags2;
}

bool NiLightColorController::InterpTargetIsCorrectType(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiLight, pkTarget);
}

// Depends on the ambient flag alone, so the answer changes as soon as SetAmbient does; nothing is
// cached.
const char* NiLightColorController::GetCtlrID()
{
    return GetAmbient() ? "Ambient" : "Diffuse";
}

// Reads the one colour the controller animates. Specular is not read, since Update gives it the
// same value as diffuse.
void NiLightColorController::GetTargetPoint3Value(NiPoint3& kValue)
{
    NiLight* pkLight = NiDynamicCast(NiLight, m_pkTarget);
    if (pkLight)
        kValue = PropCtlrPoint(GetAmbient() ? pkLight->GetAmbientColor() : pkLight->GetDiffuseColor());
}

void NiLightColorController::Update(float fTime)
{
    float fScaledTime = 0.0f;
    NiLight* pkLight = NiDynamicCast(NiLight, m_pkTarget);
    if (!UpdateTime(fTime, fScaledTime) || !pkLight)
        return;
    NiPoint3 kValue(0, 0, 0);
    if (!m_spInterpolator->Update(fScaledTime, m_pkTarget, kValue))
        return;
    NiColor kColor = PropCtlrColor(kValue);
    NiColor kBlack(0, 0, 0);
    // A light driven from here shows either ambient or direct colour, never both: the other part
    // is set to black on every successful update. Two controllers on one light, one in each mode,
    // would therefore overwrite each other, and the last to update would win.
    if (GetAmbient())
    {
        pkLight->SetAmbientColor(kColor);
        pkLight->SetDiffuseColor(kBlack);
        pkLight->SetSpecularColor(kBlack);
    }
    else
    {
        pkLight->SetAmbientColor(kBlack);
        pkLight->SetDiffuseColor(kColor);
        // Specular follows diffuse, so highlights keep the colour of the light.
        pkLight->SetSpecularColor(kColor);
    }
}

void NiLightColorController::LoadBinary(NiStream& kStream)
{
    NiPoint3InterpController::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_usFlags2);
    ReadOldKeyDataLink(kStream);
}

void NiLightColorController::LinkObject(NiStream& kStream)
{
    NiPoint3InterpController::LinkObject(kStream);
    LinkOldKeyData<NiPoint3Interpolator, NiPosData>(kStream);
}

bool NiLightColorController::RegisterStreamables(NiStream& kStream)
{
    return NiPoint3InterpController::RegisterStreamables(kStream);
}

void NiLightColorController::SaveBinary(NiStream& kStream)
{
    NiPoint3InterpController::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_usFlags2);
}

bool NiLightColorController::IsEqual(NiObject* pkObject)
{
    return NiPoint3InterpController::IsEqual(pkObject) &&
           m_usFlags2 == static_cast<NiLightColorController*>(pkObject)->m_usFlags2;
}

// ---------------------------------------------------------------------------
// Texture transform

NiImplementCreateClone(NiTextureTransformController);

NiTextureTransformController::NiTextureTransformController(NiTexturingProperty* pkTarget,
                                                           NiTexturingProperty::Map* pkMap, TransformMember eMember)
    : m_eMember(eMember)
{
    // The target is set before the search. A virtual call in a constructor runs this class's own
    // SetTarget, not one from a derived class.
    SetTarget(pkTarget);
    if (!pkTarget || !pkMap)
        return;
    // The map pointer is turned into a kind and an index, because those are what gets saved and
    // cloned. Standard maps are searched first, so a map found there is never looked up among the
    // shader maps. If neither list holds it, the defaults stay: standard map 0.
    for (unsigned int i = 0; i < pkTarget->GetMapCount(); i++)
    {
        if (pkTarget->GetMap(i) == pkMap)
        {
            m_bShaderMap = false;
            m_uiMapIndex = i;
            return;
        }
    }
    for (unsigned int i = 0; i < pkTarget->GetShaderMapCount(); i++)
    {
        if (pkTarget->GetShaderMap(i) == pkMap)
        {
            m_bShaderMap = true;
            m_uiMapIndex = i;
            return;
        }
    }
}

NiTextureTransformController::~NiTextureTransformController()
{
    delete[] m_pcCtlrID;
}

// m_pkMap and m_pcCtlrID are left out on purpose-built grounds of ownership: the clone looks the
// map up on its own target and builds its own string. Copying the string pointer would make both
// destructors free the same memory.
void NiTextureTransformController::CopyMembers(NiTextureTransformController* pkDest, NiCloningProcess& kCloning)
{
    NiFloatInterpController::CopyMembers(pkDest, kCloning);
    pkDest->m_bShaderMap = m_bShaderMap;
    pkDest->m_uiMapIndex = m_uiMapIndex;
    pkDest->m_eMember = m_eMember;
}

// Both caches depend on these values. Without the resets, ResolveMap would go on returning the
// former map and GetCtlrID the former name. A pointer obtained earlier from GetCtlrID is no longer
// valid after this call.
void NiTextureTransformController::SetMap(bool bShaderMap, unsigned int uiMapIndex, TransformMember eMember)
{
    m_bShaderMap = bShaderMap;
    m_uiMapIndex = uiMapIndex;
    m_eMember = eMember;
    m_pkMap = nullptr;
    delete[] m_pcCtlrID;
    m_pcCtlrID = nullptr;
}

void NiTextureTransformController::SetTarget(NiObjectNET* pkTarget)
{
    // The comparison needs the old m_pkTarget, so it has to come before the base call that
    // replaces it. Setting the same target again keeps the resolved map.
    if (pkTarget != m_pkTarget)
        m_pkMap = nullptr;
    NiFloatInterpController::SetTarget(pkTarget);
}

bool NiTextureTransformController::InterpTargetIsCorrectType(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiTexturingProperty, pkTarget);
}

// Looks the map up on first use and remembers it until SetMap, a new target or LinkObject clears
// it. A null result is not remembered in effect: the next call searches again, so a map added
// later is still found.
NiTexturingProperty::Map* NiTextureTransformController::ResolveMap()
{
    if (m_pkMap)
        return m_pkMap;
    NiTexturingProperty* pkTexturing = NiDynamicCast(NiTexturingProperty, m_pkTarget);
    if (!pkTexturing)
        return nullptr;
    if (m_bShaderMap)
        m_pkMap = pkTexturing->GetShaderMap(m_uiMapIndex);
    else if (m_uiMapIndex < pkTexturing->GetMapCount())
        m_pkMap = pkTexturing->GetMap(m_uiMapIndex);
    return m_pkMap;
}

const char* NiTextureTransformController::GetCtlrID()
{
    static const char* const s_apcMembers[] = {"TT_TRANSLATE_U", "TT_TRANSLATE_V", "TT_ROTATE", "TT_SCALE_U",
                                               "TT_SCALE_V"};
    // m_eMember may come straight from a file, where LoadBinary casts it without a range check, so
    // it is tested before it indexes the table.
    if (m_eMember > TT_SCALE_V)
        return nullptr;
    // Built once and kept, so callers get the same pointer until SetMap drops it. Standard map 2
    // with TT_ROTATE gives "0-2-TT_ROTATE". The longest result has 27 characters, well within the
    // 50 allowed.
    if (!m_pcCtlrID)
        m_pcCtlrID = PropCtlrFormatID(50, "%u-%u-%s", m_bShaderMap ? 1u : 0u, m_uiMapIndex, s_apcMembers[m_eMember]);
    return m_pcCtlrID;
}

// Without a map fValue is left as the caller set it. An unknown member also leaves it alone if the
// map has a transform.
void NiTextureTransformController::GetTargetFloatValue(float& fValue)
{
    NiTexturingProperty::Map* pkMap = ResolveMap();
    if (!pkMap)
        return;
    const NiTextureTransform* pkTransform = pkMap->GetTextureTransform();
    if (!pkTransform)
    {
        fValue = 0.0f;
        return;
    }
    switch (m_eMember)
    {
    case TT_TRANSLATE_U: fValue = pkTransform->GetTranslate().x; break;
    case TT_TRANSLATE_V: fValue = pkTransform->GetTranslate().y; break;
    case TT_ROTATE: fValue = pkTransform->GetRotate(); break;
    case TT_SCALE_U: fValue = pkTransform->GetScale().x; break;
    case TT_SCALE_V: fValue = pkTransform->GetScale().y; break;
    default: break;
    }
}

void NiTextureTransformController::Update(float fTime)
{
    float fScaledTime = 0.0f;
    if (!UpdateTime(fTime, fScaledTime))
        return;
    float fValue = 0.0f;
    // The value is fetched before the map is touched, so a failed interpolation never adds a
    // transform to the map.
    if (!m_spInterpolator->Update(fScaledTime, m_pkTarget, fValue))
        return;
    NiTexturingProperty::Map* pkMap = ResolveMap();
    if (!pkMap)
        return;
    NiTextureTransform* pkTransform = pkMap->GetTextureTransform();
    if (!pkTransform)
    {
        // Starts from a neutral transform: no shift, no rotation, scale 1, centre in the middle of
        // the texture. The members this controller does not drive then have no effect.
        pkTransform = new NiTextureTransform(NiPoint2(0, 0), 0.0f, NiPoint2(1, 1), NiPoint2(0.5f, 0.5f), 2);
        pkMap->SetTextureTransform(pkTransform);
    }
    // A member set to the value it has leaves the transform unchanged.
    NiPoint2 kTranslate = pkTransform->GetTranslate();
    NiPoint2 kScale = pkTransform->GetScale();
    // Translation and scale are stored as pairs, so the component not animated is passed back as
    // it was. That lets one controller drive U and another V on the same map.
    switch (m_eMember)
    {
    case TT_TRANSLATE_U:
        if (kTranslate.x != fValue)
            pkTransform->SetTranslate(NiPoint2(fValue, kTranslate.y));
        break;
    case TT_TRANSLATE_V:
        if (kTranslate.y != fValue)
            pkTransform->SetTranslate(NiPoint2(kTranslate.x, fValue));
        break;
    case TT_ROTATE:
        if (pkTransform->GetRotate() != fValue)
            pkTransform->SetRotate(fValue);
        break;
    case TT_SCALE_U:
        if (kScale.x != fValue)
            pkTransform->SetScale(NiPoint2(fValue, kScale.y));
        break;
    case TT_SCALE_V:
        if (kScale.y != fValue)
            pkTransform->SetScale(NiPoint2(kScale.x, fValue));
        break;
    default: break;
    }
}

void NiTextureTransformController::LoadBinary(NiStream& kStream)
{
    NiFloatInterpController::LoadBinary(kStream);
    // Read through fixed-size locals, since the sizes of bool and of enums are not something a
    // file format should rest on. SaveBinary writes the same three fields in the same order and
    // widths.
    uint8_t ucShaderMap = 0;
    uint32_t uiMember = 0;
    NiStreamLoadFields(kStream, ucShaderMap, m_uiMapIndex, uiMember);
    m_bShaderMap = ucShaderMap != 0;
    m_eMember = static_cast<TransformMember>(uiMember);
    // Older files number the maps before the normal and parallax maps came between.
    if (kStream.GetFileVersion() < PROPCTLR_MAP_INDEX_VERSION && m_uiMapIndex > 5 && m_uiMapIndex < 0xFFFFFFFEu)
        m_uiMapIndex += 2;
    ReadOldKeyDataLink(kStream);
}

void NiTextureTransformController::LinkObject(NiStream& kStream)
{
    NiFloatInterpController::LinkObject(kStream);
    LinkOldKeyData<NiFloatInterpolator, NiFloatData>(kStream);
    // Cleared after the base has linked, so the first ResolveMap afterwards searches the target
    // that is then in place.
    m_pkMap = nullptr;
}

bool NiTextureTransformController::RegisterStreamables(NiStream& kStream)
{
    return NiFloatInterpController::RegisterStreamables(kStream);
}

void NiTextureTransformController::SaveBinary(NiStream& kStream)
{
    NiFloatInterpController::SaveBinary(kStream);
    NiStreamSaveFields(kStream, static_cast<uint8_t>(m_bShaderMap ? 1 : 0), m_uiMapIndex,
                       static_cast<uint32_t>(m_eMember));
}

bool NiTextureTransformController::IsEqual(NiObject* pkObject)
{
    NiTextureTransformController* pkOther = static_cast<NiTextureTransformController*>(pkObject);
    return NiFloatInterpController::IsEqual(pkObject) && m_bShaderMap == pkOther->m_bShaderMap &&
           m_uiMapIndex == pkOther->m_uiMapIndex && m_eMember == pkOther->m_eMember;
}

// ---------------------------------------------------------------------------
// Texture flipping

NiImplementCreateClone(NiFlipController);

NiFlipController::~NiFlipController()
{
    delete[] m_pcCtlrID;
}

// The clone holds the same textures, as only the pointers are copied. The current index is not
// copied and starts at 0 in a new clone until its first Update.
void NiFlipController::CopyMembers(NiFlipController* pkDest, NiCloningProcess& kCloning)
{
    NiFloatInterpController::CopyMembers(pkDest, kCloning);
    pkDest->m_uiAffectedMap = m_uiAffectedMap;
    pkDest->m_kTextures = m_kTextures;
}

bool NiFlipController::InterpTargetIsCorrectType(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiTexturingProperty, pkTarget);
}

// Reports the index chosen by the last Update, not what the map shows now. IndexForValue maps a
// whole number back to itself, so the value survives a round trip.
void NiFlipController::GetTargetFloatValue(float& fValue)
{
    fValue = static_cast<float>(m_uiIndex);
}

// Averaging would show an unrelated texture: indices 0 and 4 at equal weight would give 2, which
// neither sequence asked for.
NiBlendInterpolator* NiFlipController::CreateBlendInterpolator(unsigned short usIndex, bool bManagerControlled,
                                                               bool bAccumulateAnimations, float fWeightThreshold,
                                                               unsigned char ucArraySize) const
{
    NiBlendInterpolator* pkBlend = NiFloatInterpController::CreateBlendInterpolator(
        usIndex, bManagerControlled, bAccumulateAnimations, fWeightThreshold, ucArraySize);
    // Indices of two sequences do not average: the strongest one is shown.
    if (pkBlend)
        pkBlend->SetOnlyUseHighestWeight(true);
    return pkBlend;
}

const char* NiFlipController::GetCtlrID()
{
    // With no string argument the helper formats the map number alone. Ten digits are the most a
    // 32-bit number needs, so 15 is enough.
    if (!m_pcCtlrID)
        m_pcCtlrID = PropCtlrFormatID(15, "%u", m_uiAffectedMap, 0, nullptr);
    return m_pcCtlrID;
}

unsigned int NiFlipController::IndexForValue(float fValue, unsigned int uiCount)
{
    if (uiCount == 0)
        return 0;
    // The small offset makes up for values that land just under a whole number: 2.995 becomes
    // 3.005 and gives index 3, while 2.5 still gives 2.
    float fIndex = fValue + 0.01f;
    // Below 0 (and not a number) gives the first texture; at or past the count the last one.
    if (!(fIndex >= 0.0f))
        return 0;
    // Tested as a float before the cast, because converting a float that does not fit into an
    // unsigned int is undefined. With 4 textures, 3.995 becomes 4.005 and gives index 3.
    if (fIndex >= static_cast<float>(uiCount))
        return uiCount - 1;
    return static_cast<unsigned int>(fIndex);
}

void NiFlipController::Update(float fTime)
{
    float fScaledTime = 0.0f;
    NiTexturingProperty* pkTexturing = NiDynamicCast(NiTexturingProperty, m_pkTarget);
    // An empty list has to stop here: IndexForValue returns 0 for a count of 0, and m_kTextures[0]
    // would not exist.
    if (!UpdateTime(fTime, fScaledTime) || !pkTexturing || m_kTextures.empty())
        return;
    float fValue = 0.0f;
    if (!m_spInterpolator->Update(fScaledTime, m_pkTarget, fValue))
        return;
    m_uiIndex = IndexForValue(fValue, static_cast<unsigned int>(m_kTextures.size()));
    NiTexture* pkTexture = m_kTextures[m_uiIndex];
    // A standard map that exists under this number takes the texture. Otherwise numbers from
    // SHADER_MAP_BASE up mean shader maps, so 1026 is shader map 2, and a lower number without a
    // map changes nothing.
    if (m_uiAffectedMap < pkTexturing->GetMapCount() && pkTexturing->GetMap(m_uiAffectedMap))
    {
        pkTexturing->GetMap(m_uiAffectedMap)->SetTexture(pkTexture);
        return;
    }
    if (m_uiAffectedMap < SHADER_MAP_BASE)
        return;
    NiTexturingProperty::ShaderMap* pkShaderMap = pkTexturing->GetShaderMap(m_uiAffectedMap - SHADER_MAP_BASE);
    if (pkShaderMap)
        pkShaderMap->SetTexture(pkTexture);
}

void NiFlipController::LoadBinary(NiStream& kStream)
{
    NiFloatInterpController::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_uiAffectedMap);
    float fStart = 0.0f, fDelta = 0.0f;
    // Start and step exist only in files below this version and lie between the map number and the
    // texture links, so they must be read exactly there or the links after them would be misread.
    bool bOld = kStream.GetFileVersion() < PROPCTLR_INTERP_VERSION;
    if (bOld)
    {
        NiStreamLoadFields(kStream, fStart, fDelta);
    }
    kStream.ReadMultipleLinkIDs();
    // After a failed read the old-key flag stays unset, so LinkObject does not build keys from
    // incomplete values.
    if (!bOld || kStream.HasFailed())
        return;
    // Old files flip by start time and step: the controller makes its own step keys.
    m_bOldFlipKeys = true;
    m_fOldStart = fStart;
    m_fOldDelta = fDelta;
}

void NiFlipController::LinkObject(NiStream& kStream)
{
    NiFloatInterpController::LinkObject(kStream);
    // The base resolves its links first, and those that follow are the textures, in file order.
    // That order matters, because the animated value is an index into this list.
    unsigned int uiCount = kStream.GetNumberOfLinkIDs();
    m_kTextures.clear();
    for (unsigned int i = 0; i < uiCount; i++)
        m_kTextures.push_back(static_cast<NiTexture*>(kStream.GetObjectFromLinkID(&NiTexture::ms_RTTI)));
    if (!m_bOldFlipKeys)
        return;
    // Reset before the keys are built, so the conversion happens once per load.
    m_bOldFlipKeys = false;
    unsigned int uiTextures = static_cast<unsigned int>(m_kTextures.size());
    if (uiTextures == 0)
        return;
    // One key per texture plus a closing key that repeats the last index, so the last texture also
    // stays for a full step. Three textures with start 1.0 and step 0.5 give times 1.0, 1.5, 2.0,
    // 2.5 and values 0, 1, 2, 2.
    K::KeyFloat* pkKeys = static_cast<K::KeyFloat*>(K::NewKeys(K::KEY_FLOAT, K::INTERP_STEP, uiTextures + 1));
    for (unsigned int i = 0; i < uiTextures; i++)
        pkKeys[i] = {m_fOldStart + static_cast<float>(i) * m_fOldDelta, static_cast<float>(i)};
    pkKeys[uiTextures] = {m_fOldStart + static_cast<float>(uiTextures) * m_fOldDelta,
                          static_cast<float>(uiTextures - 1)};
    NiFloatDataPtr spData = new NiFloatData;
    spData->SetKeys(pkKeys, uiTextures + 1, K::INTERP_STEP);
    NiFloatInterpolator* pkInterp = new NiFloatInterpolator(spData);
    pkInterp->Collapse();
    m_spInterpolator = pkInterp;
    // The key range has to match the new keys: with the numbers above, 1.0 to 2.5.
    m_fLoKeyTime = m_fOldStart;
    m_fHiKeyTime = m_fOldStart + static_cast<float>(uiTextures) * m_fOldDelta;
}

bool NiFlipController::RegisterStreamables(NiStream& kStream)
{
    // When the base returns false the textures are not visited. Empty entries in the list are
    // skipped.
    if (!NiFloatInterpController::RegisterStreamables(kStream))
        return false;
    for (NiTexturePtr& sp : m_kTextures)
        if (sp)
            sp->RegisterStreamables(kStream);
    return true;
}

void NiFlipController::SaveBinary(NiStream& kStream)
{
    NiFloatInterpController::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_uiAffectedMap);
    // The count goes before the links, and an empty entry still gets its link so that later
    // indices do not shift. Start and step are not written, since LinkObject has already turned
    // them into keys.
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kTextures.size()));
    for (NiTexturePtr& sp : m_kTextures)
        kStream.SaveLinkID(sp);
}

bool NiFlipController::IsEqual(NiObject* pkObject)
{
    return NiFloatInterpController::IsEqual(pkObject) &&
           m_uiAffectedMap == static_cast<NiFlipController*>(pkObject)->m_uiAffectedMap;
}

// ---------------------------------------------------------------------------
// Visibility

NiImplementCreateClone(NiVisController);

void NiVisController::CopyMembers(NiVisController* pkDest, NiCloningProcess& kCloning)
{
    NiBoolInterpController::CopyMembers(pkDest, kCloning);
}

bool NiVisController::InterpTargetIsCorrectType(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiAVObject, pkTarget);
}

// The scene object stores the opposite, whether it is culled, so the value is inverted here and
// again in Update.
void NiVisController::GetTargetBoolValue(bool& bValue)
{
    NiAVObject* pkObject = NiDynamicCast(NiAVObject, m_pkTarget);
    if (pkObject)
        bValue = !pkObject->GetAppCulled();
}

void NiVisController::Update(float fTime)
{
    float fScaledTime = 0.0f;
    NiAVObject* pkObject = NiDynamicCast(NiAVObject, m_pkTarget);
    if (!UpdateTime(fTime, fScaledTime) || !pkObject)
        return;
    bool bVisible = false;
    // When the interpolator has no value the object keeps its culling state; the false in bVisible
    // is never applied.
    if (m_spInterpolator->Update(fScaledTime, m_pkTarget, bVisible))
        pkObject->SetAppCulled(!bVisible);
}

void NiVisController::LoadBinary(NiStream& kStream)
{
    NiBoolInterpController::LoadBinary(kStream);
    ReadOldKeyDataLink(kStream);
}

void NiVisController::LinkObject(NiStream& kStream)
{
    NiBoolInterpController::LinkObject(kStream);
    LinkOldKeyData<NiBoolInterpolator, NiBoolData>(kStream);
}

bool NiVisController::RegisterStreamables(NiStream& kStream)
{
    return NiBoolInterpController::RegisterStreamables(kStream);
}

void NiVisController::SaveBinary(NiStream& kStream)
{
    NiBoolInterpController::SaveBinary(kStream);
}

bool NiVisController::IsEqual(NiObject* pkObject)
{
    return NiBoolInterpController::IsEqual(pkObject);
}

#undef NI_PROPCTLR_CLONE

// ---------------------------------------------------------------------------
// Bool timeline

NiObject* NiBoolTimelineInterpolator::CreateClone(NiCloningProcess& kCloning)
{
    NiBoolTimelineInterpolator* pkClone = new NiBoolTimelineInterpolator;
    NiKeyBasedInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_kValue = m_kValue;
    // The clone uses the same key data object, not a copy, so a change to the keys affects both.
    pkClone->m_spData = m_spData;
    pkClone->m_uiLastIdx = m_uiLastIdx;
    return pkClone;
}

bool NiBoolTimelineInterpolator::Update(float fTime, NiObjectNET*, bool& bValue)
{
    // A second call for the same time answers from m_kValue without scanning the keys. A passed
    // toggle is thus reported to every caller at that time, and not lost after the first.
    if (!TimeHasChanged(fTime))
    {
        if (IsInvalid(m_kValue))
            return false;
        bValue = m_kValue != 0;
        return true;
    }
    unsigned int uiCount = m_spData ? m_spData->GetNumKeys() : 0;
    if (uiCount > 0)
    {
        const void* pkKeys = m_spData->GetKeys();
        uint8_t ucStride = m_spData->GetKeySize();
        // Taken before EvaluateKeys, which moves m_uiLastIdx to the key it finds. The scan below
        // needs both positions.
        unsigned int uiPrevious = m_uiLastIdx;
        bool bKey = K::EvaluateKeys<bool>(fTime, pkKeys, m_spData->GetType(), uiCount, m_uiLastIdx, ucStride);
        unsigned int uiNow = m_uiLastIdx;
        bool bResult = bKey;
        // Only an unchanged value can hide a toggle; if it differs from last time, the change is
        // visible anyway.
        if (bKey == m_bPreviousValue)
        {
            // Keys of the other value between the two evaluations (wrapping round when the
            // timeline started again) are reported for one update.
            auto Opposite = [&](unsigned int uiFrom, unsigned int uiTo) {
                for (unsigned int i = uiFrom; i < uiTo && i < uiCount; i++)
                    if ((static_cast<const K::KeyBool*>(K::KeyAt(pkKeys, i, ucStride))->m_bValue) != bKey)
                        return true;
                return false;
            };
            // The end is left out because the key at uiNow gave bKey itself. With keys true,
            // false, true and a move from 0 to 2, key 1 is checked and false is reported once.
            // When time jumps back from 3 to 1 among five keys, keys 4 and 0 are checked.
            bool bPassed = uiNow >= uiPrevious ? Opposite(uiPrevious + 1, uiNow)
                                               : Opposite(uiPrevious + 1, uiCount) || Opposite(0, uiNow);
            if (bPassed)
                bResult = !bKey;
        }
        m_kValue = bResult ? 1 : 0;
        // Stores the value of the key, not the one reported. Otherwise the next update would
        // compare against the inserted toggle instead of the real state.
        m_bPreviousValue = bKey;
    }
    // Without keys m_kValue is the constant the interpolator holds, and an invalid one means there
    // is nothing to apply. m_fLastTime is not advanced on this path.
    if (IsInvalid(m_kValue))
    {
        bValue = false;
        return false;
    }
    bValue = m_kValue != 0;
    m_fLastTime = fTime;
    return true;
}
