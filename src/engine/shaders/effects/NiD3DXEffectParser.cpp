/*
 * Turns an ID3DXBaseEffect into plain ParameterDesc and TechniqueDesc records by querying its
 * descriptions and annotations. GetParameter sorts a parameter by type: a texture is described on
 * the spot, while a numeric one is tried as an object property, then as a predefined mapping, and
 * last as a plain value with limits. The Effect* helpers below do the annotation reads and leave
 * the caller's value alone when a read fails, so defaults set in the records survive. Automatic
 * object and shader map numbers come from static counters shared by all calls, so ResetCounters
 * has to run before the parameters of each new effect, and the order in which parameters are read
 * decides their numbers.
 */
#include "engine/shaders/effects/NiD3DXEffectParser.h"

#include "engine/main/NiShaderConstantMap.h"
#include "engine/main/NiShaderFactory.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

// Next free index per object type, with the type id from kEffectParserObjects as subscript. Slots
// 0, 8 and 11 stay at zero because NextIndex returns before touching them.
uint32_t NiD3DXEffectParser::ms_auiCounters[12] = {};
// Next index for a texture that ends up on the "shader" map without an "NTMIndex" of its own.
uint32_t NiD3DXEffectParser::ms_uiShaderMapCounter = 0;

namespace
{
// One row of the property table: the text accepted in an effect and the mapping id it stands for.
struct EffectParserProperty
{
    const char* m_pcName;
    uint32_t m_uiId;
};
// These are base ids. GetObjectMapping reaches further ids by arithmetic on them (5 to 7 minus 3,
// or 8, 10, 12, 16, 18 and 20 plus 1), so changing a number here also moves the derived one.
const EffectParserProperty kEffectParserProperties[] = {{"Dimmer", 1},
                                                        {"Ambient", 5},
                                                        {"Diffuse", 6},
                                                        {"Specular", 7},
                                                        {"Position", 8},
                                                        {"Direction", 10},
                                                        {"World", 12},
                                                        {"Attenuation", 15},
                                                        {"SpotAttenuation", 14},
                                                        {"Projection", 16},
                                                        {"ProjectionTranslation", 18},
                                                        {"ClippingPlane", 20},
                                                        {"TexCoordGen", 22},
                                                        {"WorldToShadowMapMatrix", 25},
                                                        {"ShadowMap", 26},
                                                        {"TexSizeShadow", 27},
                                                        {"ShadowBias", 28},
                                                        {"ShadowVSMPowerEpsilon", 29}};

// The position in this table is the object type id, so the order is part of the contract with
// NextIndex and the ids stored in m_uiObjectType. Slot 0 is null and means no type.
const char* const kEffectParserObjects[12] = {nullptr,
                                              "GeneralLight",
                                              "PointLight",
                                              "DirectionalLight",
                                              "SpotLight",
                                              "ShadowPointLight",
                                              "ShadowDirectionalLight",
                                              "ShadowSpotLight",
                                              "EnvironmentMap",
                                              "ProjectedShadowMap",
                                              "ProjectedLightMap",
                                              "FogMap"};

// A null on either side gives false, even when both are null, so callers can pass an absent name
// or semantic without checking it first.
bool EffectSame(const char* pcA, const char* pcB)
{
    return pcA && pcB && strcasecmp(pcA, pcB) == 0;
}

// The first annotation of the name, compared without regard to case.
D3DXHANDLE EffectAnnotation(ID3DXBaseEffect* pkEffect, D3DXHANDLE hObject, const char* pcName)
{
    // There is no count to loop over; the null handle returned past the last annotation ends the
    // search. An annotation whose description can't be read is skipped rather than ending it.
    for (UINT i = 0;; i++)
    {
        D3DXHANDLE hAnnotation = pkEffect->GetAnnotation(hObject, i);
        if (!hAnnotation)
            return nullptr;
        D3DXPARAMETER_DESC kInfo = {};
        if (SUCCEEDED(pkEffect->GetParameterDesc(hAnnotation, &kInfo)) && EffectSame(kInfo.Name, pcName))
            return hAnnotation;
    }
}

// Writes kText only on success. Callers rely on this to try several annotation names in a row on
// one string, where the last name found wins and a missing one changes nothing.
bool EffectText(ID3DXBaseEffect* pkEffect, D3DXHANDLE hObject, const char* pcName, std::string& kText)
{
    D3DXHANDLE hAnnotation = EffectAnnotation(pkEffect, hObject, pcName);
    const char* pcText = nullptr;
    if (!hAnnotation || FAILED(pkEffect->GetString(hAnnotation, &pcText)) || !pcText)
        return false;
    kText = pcText;
    return true;
}

bool EffectInt(ID3DXBaseEffect* pkEffect, D3DXHANDLE hObject, const char* pcName, int& iValue)
{
    D3DXHANDLE hAnnotation = EffectAnnotation(pkEffect, hObject, pcName);
    // Read into a local first, so iValue keeps the caller's default whatever a failed GetInt does
    // to its output.
    INT iRead = 0;
    if (!hAnnotation || FAILED(pkEffect->GetInt(hAnnotation, &iRead)))
        return false;
    iValue = iRead;
    return true;
}

bool EffectBool(ID3DXBaseEffect* pkEffect, D3DXHANDLE hObject, const char* pcName, bool& bValue)
{
    D3DXHANDLE hAnnotation = EffectAnnotation(pkEffect, hObject, pcName);
    BOOL bRead = FALSE;
    if (!hAnnotation || FAILED(pkEffect->GetBool(hAnnotation, &bRead)))
        return false;
    bValue = bRead != FALSE;
    return true;
}

bool EffectFloat(ID3DXBaseEffect* pkEffect, D3DXHANDLE hObject, const char* pcName, float& fValue)
{
    D3DXHANDLE hAnnotation = EffectAnnotation(pkEffect, hObject, pcName);
    FLOAT fRead = 0;
    if (!hAnnotation || FAILED(pkEffect->GetFloat(hAnnotation, &fRead)))
        return false;
    fValue = fRead;
    return true;
}

// pfValue must have room for four floats; all four are written on success and none on failure.
bool EffectVector(ID3DXBaseEffect* pkEffect, D3DXHANDLE hObject, const char* pcName, float* pfValue)
{
    D3DXHANDLE hAnnotation = EffectAnnotation(pkEffect, hObject, pcName);
    D3DXVECTOR4 kRead;
    if (!hAnnotation || FAILED(pkEffect->GetVector(hAnnotation, &kRead)))
        return false;
    pfValue[0] = kRead.x;
    pfValue[1] = kRead.y;
    pfValue[2] = kRead.z;
    pfValue[3] = kRead.w;
    return true;
}

// The float array of a parameter or annotation of kInfo's shape into pfOut:
// scalars as they are, vectors packed column after column; zeros when the
// read fails.
void EffectArray(ID3DXBaseEffect* pkEffect, D3DXHANDLE hObject, D3DXPARAMETER_CLASS eClass,
                 const D3DXPARAMETER_DESC& kInfo, float* pfOut)
{
    // The cap keeps akRows below from overrunning. The caller's buffer must hold elements times
    // columns floats, at most 256 * 4 = 1024, which is the size of the value and limit arrays in
    // ParameterDesc.
    const unsigned int uiElements = std::min<unsigned int>(kInfo.Elements, NiD3DXEffectParser::MAX_ARRAY_ELEMENTS);
    if (eClass == D3DXPC_SCALAR)
    {
        if (FAILED(pkEffect->GetFloatArray(hObject, pfOut, uiElements)))
            std::fill(pfOut, pfOut + uiElements, 0.0f);
        return;
    }
    D3DXVECTOR4 akRows[NiD3DXEffectParser::MAX_ARRAY_ELEMENTS];
    const unsigned int uiColumns = std::min(kInfo.Columns, 4u);
    if (FAILED(pkEffect->GetVectorArray(hObject, akRows, uiElements)))
    {
        std::fill(pfOut, pfOut + uiElements * uiColumns, 0.0f);
        return;
    }
    // GetVectorArray delivers four floats per element whatever the declared width, so the unused
    // components are dropped here. With two float3 elements, uiColumns is 3 and the second element
    // lands in pfOut[3] to pfOut[5], with no gap after the first.
    for (unsigned int i = 0; i < uiElements; i++)
        for (unsigned int c = 0; c < uiColumns; c++)
            pfOut[i * uiColumns + c] = (&akRows[i].x)[c];
}

// Description and hidden flag, shared by the kinds that carry them.
void EffectCommonAnnotations(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter, NiD3DXEffectParser::ParameterDesc& kDesc)
{
    // Later names override earlier ones: with both "desc" and "uihelp" present, the text of
    // "uihelp" stays.
    for (const char* pcName : {"desc", "description", "uihelp"})
        EffectText(pkEffect, hParameter, pcName, kDesc.m_kDescription);
    EffectBool(pkEffect, hParameter, "hidden", kDesc.m_bHidden);
    std::string kWidget;
    // Runs after "hidden" and can only switch the flag on, so a "uiwidget" of "none" hides the
    // parameter even where "hidden" is false.
    if (EffectText(pkEffect, hParameter, "uiwidget", kWidget) && EffectSame(kWidget.c_str(), "none"))
        kDesc.m_bHidden = true;
}

// Either text annotation may mark a colour; when neither does, a boolean "color" annotation
// decides. A "uiwidget" with some other text doesn't stop "uitype" from being looked at.
bool EffectColorAnnotations(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter)
{
    std::string kText;
    for (const char* pcName : {"uiwidget", "uitype"})
        if (EffectText(pkEffect, hParameter, pcName, kText) &&
            (EffectSame(kText.c_str(), "color") || EffectSame(kText.c_str(), "colorswatch")))
            return true;
    bool bColor = false;
    return EffectBool(pkEffect, hParameter, "color", bColor) && bColor;
}
} // namespace

void NiD3DXEffectParser::ResetCounters()
{
    std::fill(std::begin(ms_auiCounters), std::end(ms_auiCounters), 0u);
    ms_uiShaderMapCounter = 0;
}

// Hands out the current count of the type and then advances it: the first two PointLight
// parameters without an "ObjectIndex" get 0 and 1, while a SpotLight between them starts its own
// count at 0. The range test also keeps the subscript inside ms_auiCounters.
uint32_t NiD3DXEffectParser::NextIndex(uint32_t uiObjectType)
{
    // The environment and fog maps are single objects.
    if (uiObjectType == 8 || uiObjectType == 11 || uiObjectType == 0 || uiObjectType > 11)
        return 0;
    return ms_auiCounters[uiObjectType]++;
}

// The search starts at 1 because slot 0 is the null entry, which leaves 0 free as the result for
// an unknown or null text.
uint32_t NiD3DXEffectParser::ObjectTypeFromName(const char* pcText)
{
    for (uint32_t i = 1; i < 12; i++)
        if (EffectSame(pcText, kEffectParserObjects[i]))
            return i;
    return 0;
}

uint32_t NiD3DXEffectParser::ObjectPropertyFromName(const char* pcText)
{
    for (const EffectParserProperty& kProperty : kEffectParserProperties)
        if (EffectSame(pcText, kProperty.m_pcName))
            return kProperty.m_uiId;
    return 0;
}

// Looks the semantic up as written first, and only then takes it apart into a base name plus
// inverse and transpose flags and rebuilds it in the form Inv + base + Transpose. kDesc is written
// only on success, so GetParameter can go on with the same record after a miss.
bool NiD3DXEffectParser::GetPredefinedMapping(const char* pcSemantic, unsigned int uiElements, ParameterDesc& kDesc)
{
    if (!pcSemantic || !pcSemantic[0])
        return false;
    unsigned int uiMapping = 0, uiRows = 0;
    // Mapping id 0 counts as not found, even if the lookup itself reports success.
    bool bFound = NiShaderConstantMap::LookUpPredefinedMapping(pcSemantic, uiMapping, uiRows) && uiMapping != 0;
    if (!bFound)
    {
        std::string kRest(pcSemantic);
        std::transform(kRest.begin(), kRest.end(), kRest.begin(), [](unsigned char c) { return std::tolower(c); });
        // Each minimum passed in is one more than the suffix length, so at least one character of
        // the base name remains after the cut, and the subtraction in compare can't wrap below
        // zero.
        auto kEnds = [&kRest](const char* pcSuffix, size_t uiMinimum) {
            const size_t uiLength = std::strlen(pcSuffix);
            return kRest.size() >= uiMinimum && kRest.compare(kRest.size() - uiLength, uiLength, pcSuffix) == 0;
        };
        bool bInverse = false, bTranspose = false;
        // The longer meaning is tested before the shorter ones. "WorldIT" becomes "worldit", loses
        // two characters and sets both flags at once, so the inverse tests below are skipped.
        if (kEnds("it", 3))
        {
            bInverse = bTranspose = true;
            kRest.resize(kRest.size() - 2);
        }
        else if (kEnds("transpose", 10))
        {
            bTranspose = true;
            kRest.resize(kRest.size() - 9);
        }
        else if (kEnds("trans", 6))
        {
            bTranspose = true;
            kRest.resize(kRest.size() - 5);
        }
        // Works on what is left after the transpose ending is gone, which is why that ending has
        // to be cut first. "WorldInverseTranspose" is "worldinverse" at this point; it ends in
        // "inverse", so the base becomes "world" and the name looked up is "InvworldTranspose".
        if (!bInverse)
        {
            // The prefix needs at least one character after it, so a bare "inv" isn't reduced to
            // an empty name.
            if (kRest.size() >= 4 && kRest.compare(0, 3, "inv") == 0)
            {
                bInverse = true;
                kRest.erase(0, 3);
            }
            else if (kEnds("inverse", 8))
            {
                bInverse = true;
                kRest.resize(kRest.size() - 7);
            }
            else if (kEnds("i", 2))
            {
                bInverse = true;
                kRest.resize(kRest.size() - 1);
            }
        }
        const std::string kName = (bInverse ? "Inv" : "") + kRest + (bTranspose ? "Transpose" : "");
        bFound = NiShaderConstantMap::LookUpPredefinedMapping(kName.c_str(), uiMapping, uiRows) && uiMapping != 0;
    }
    if (!bFound)
        return false;
    kDesc.m_eKind = KIND_PREDEFINED;
    kDesc.m_kSemantic = pcSemantic;
    kDesc.m_uiMapping = uiMapping;
    // Only mappings 33 to 36 keep the declared array size; for the others a single element is
    // recorded whatever the parameter declares.
    kDesc.m_uiElements = (uiMapping >= 33 && uiMapping <= 36) ? uiElements : 1;
    return true;
}

// Resolves the "Object" type and the property to ids, checks that they fit together, then adjusts
// the property id by one optional modifier annotation. As in GetPredefinedMapping, kDesc is filled
// at the very end, so a false return leaves it as it was.
bool NiD3DXEffectParser::GetObjectMapping(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter, const char* pcName,
                                          const char* pcSemantic, ParameterDesc& kDesc)
{
    std::string kObject, kProperty;
    if (!EffectText(pkEffect, hParameter, "Object", kObject))
        return false;
    // Without a usable "ObjectProperty" the semantic names the property. GetParameter may already
    // have replaced that semantic with the "DefinedMapping" text.
    if (!EffectText(pkEffect, hParameter, "ObjectProperty", kProperty) || kProperty.empty())
    {
        if (!pcSemantic || !pcSemantic[0])
            return false;
        kProperty = pcSemantic;
    }
    int iIndex = -1;
    const bool bFixed = EffectInt(pkEffect, hParameter, "ObjectIndex", iIndex);
    const uint32_t uiType = ObjectTypeFromName(kObject.c_str());
    if (uiType == 0)
        return false;
    // An explicit "ObjectIndex" is used as given and doesn't advance the counter. An automatic
    // number is taken before the property is checked, so a parameter turned down below has still
    // used one up.
    const uint32_t uiIndex = bFixed ? static_cast<uint32_t>(iIndex) : NextIndex(uiType);
    uint32_t uiPropertyId = ObjectPropertyFromName(kProperty.c_str());
    if (uiPropertyId == 0)
        return false;
    // The check uses the base id from the table, so it must come before the modifiers below change
    // that id.
    if (!NiShaderConstantMap::IsObjectMappingValidForType(uiPropertyId, uiType))
    {
        NiShaderFactory::ReportError(1, 0,
                                     "NiD3DXEffectParser Error: Semantic specified for incompatible object type on "
                                     "\"%s\" parameter\n",
                                     pcName ? pcName : "");
        return false;
    }
    std::string kModifier;
    // Which modifier is read depends on the property. "Undimmed" takes Ambient from 5 to 2,
    // Diffuse from 6 to 3 and Specular from 7 to 4; "Model" space takes Position from 8 to 9;
    // "Spot" turns Attenuation, 15, into 14, the same id as SpotAttenuation. Any other modifier
    // text leaves the base id in place.
    if ((uiPropertyId >= 5 && uiPropertyId <= 7) && EffectText(pkEffect, hParameter, "Usage", kModifier) &&
        EffectSame(kModifier.c_str(), "Undimmed"))
        uiPropertyId -= 3;
    else if ((uiPropertyId == 8 || uiPropertyId == 10 || uiPropertyId == 12 || uiPropertyId == 16 ||
              uiPropertyId == 18 || uiPropertyId == 20) &&
             EffectText(pkEffect, hParameter, "Space", kModifier) && EffectSame(kModifier.c_str(), "Model"))
        uiPropertyId += 1;
    else if (uiPropertyId == 15 && EffectText(pkEffect, hParameter, "Attenuation", kModifier) &&
             EffectSame(kModifier.c_str(), "Spot"))
        uiPropertyId = 14;
    kDesc.m_eKind = KIND_OBJECT;
    kDesc.m_uiMapping = uiPropertyId;
    kDesc.m_uiObjectType = uiType;
    kDesc.m_uiObjectIndex = uiIndex;
    return true;
}

// Each way out with false leaves m_eKind at KIND_NONE, though row, column and element counts may
// already be filled in. Calling it twice for the same parameter can give different automatic
// indices, because the counters move on.
bool NiD3DXEffectParser::GetParameter(ID3DXBaseEffect* pkEffect, unsigned int uiIndex, ParameterDesc& kDesc)
{
    // The record is cleared first, so a caller can reuse one ParameterDesc in a loop without
    // values from the previous parameter showing through.
    kDesc = ParameterDesc();
    if (!pkEffect)
        return false;
    D3DXHANDLE hParameter = pkEffect->GetParameter(nullptr, uiIndex);
    D3DXPARAMETER_DESC kInfo = {};
    if (!hParameter || FAILED(pkEffect->GetParameterDesc(hParameter, &kInfo)))
        return false;
    const char* pcName = kInfo.Name ? kInfo.Name : "";
    const bool bNumeric = kInfo.Type == D3DXPT_BOOL || kInfo.Type == D3DXPT_INT || kInfo.Type == D3DXPT_FLOAT;
    const bool bTexture = kInfo.Type == D3DXPT_TEXTURE || kInfo.Type == D3DXPT_TEXTURE2D ||
                          kInfo.Type == D3DXPT_TEXTURE3D || kInfo.Type == D3DXPT_TEXTURECUBE;
    if (bTexture)
    {
        kDesc.m_eKind = KIND_TEXTURE;
        kDesc.m_kName = pcName;
        EffectCommonAnnotations(pkEffect, hParameter, kDesc);
        std::string kText;
        if (EffectText(pkEffect, hParameter, "name", kText))
        {
            // Kept only when the file can be read as written.
            if (FILE* pkFile = std::fopen(kText.c_str(), "rb"))
            {
                std::fclose(pkFile);
                kDesc.m_kFile = kText;
            }
        }
        EffectText(pkEffect, hParameter, "function", kDesc.m_kFunction);
        EffectText(pkEffect, hParameter, "target", kDesc.m_kTarget);
        EffectInt(pkEffect, hParameter, "width", kDesc.m_iWidth);
        EffectInt(pkEffect, hParameter, "height", kDesc.m_iHeight);
        EffectInt(pkEffect, hParameter, "depth", kDesc.m_iDepth);
        // Without a "type" annotation the default of 1 stays; any text other than "volume" or
        // "cube" gives 0.
        if (EffectText(pkEffect, hParameter, "type", kText))
            kDesc.m_uiTextureType =
                EffectSame(kText.c_str(), "volume") ? 2 : (EffectSame(kText.c_str(), "cube") ? 3 : 0);
        EffectText(pkEffect, hParameter, "NTM", kDesc.m_kTextureMap);
        EffectInt(pkEffect, hParameter, "NTMIndex", kDesc.m_iTextureMapIndex);
        std::string kObject;
        if (EffectText(pkEffect, hParameter, "Object", kObject))
        {
            // An unknown object text gives type 0, for which NextIndex returns 0 without counting,
            // and the texture is then treated as if it had no object. A known type takes
            // precedence over "NTM", so the texture map name is dropped.
            kDesc.m_uiObjectType = ObjectTypeFromName(kObject.c_str());
            int iIndex = -1;
            kDesc.m_uiObjectIndex = EffectInt(pkEffect, hParameter, "ObjectIndex", iIndex)
                                        ? static_cast<uint32_t>(iIndex)
                                        : NextIndex(kDesc.m_uiObjectType);
            if (kDesc.m_uiObjectType)
                kDesc.m_kTextureMap.clear();
        }
        // A texture with no other source falls back to a shader map. This includes one whose
        // "name" file could not be opened, since m_kFile is then empty. Two textures without
        // annotations become "shader" 0 and 1, whereas one with a different "NTM" text keeps that
        // text and takes no number.
        if (kDesc.m_kFile.empty() && kDesc.m_kFunction.empty() && kDesc.m_uiObjectType == 0)
        {
            if (kDesc.m_kTextureMap.empty())
                kDesc.m_kTextureMap = "shader";
            if (EffectSame(kDesc.m_kTextureMap.c_str(), "shader") && kDesc.m_iTextureMapIndex < 0)
                kDesc.m_iTextureMapIndex = static_cast<int>(ms_uiShaderMapCounter++);
        }
        return true;
    }
    if (!bNumeric)
        return false;
    const char* pcSemantic = kInfo.Semantic;
    // Parameters with this semantic are left out before any mapping is tried.
    if (EffectSame(pcSemantic, "StandardsGlobal"))
        return false;

    bool bAttribute = false, bGlobal = false;
    std::string kVarType, kSemantic = pcSemantic ? pcSemantic : "";
    // "VarType" decides when it is present, and its text is compared without regard to case.
    // Without it the semantic itself may say "ATTRIBUTE" or "GLOBAL", but there the match is
    // exact, so "Global" is handled as an ordinary semantic.
    if (EffectText(pkEffect, hParameter, "VarType", kVarType))
    {
        bAttribute = EffectSame(kVarType.c_str(), "ATTRIBUTE");
        bGlobal = EffectSame(kVarType.c_str(), "GLOBAL");
        std::string kDefined;
        if (EffectSame(kVarType.c_str(), "PREDEFINED") &&
            EffectText(pkEffect, hParameter, "DefinedMapping", kDefined) && !kDefined.empty())
            kSemantic = kDefined;
    }
    else
    {
        bAttribute = kSemantic == "ATTRIBUTE";
        bGlobal = kSemantic == "GLOBAL";
    }
    // Attributes and globals skip both mappings and are read as plain values. For the rest, the
    // object mapping goes first, and if neither mapping fits, the parameter also falls through to
    // the plain value code below. A mapped parameter returns here, so its description and hidden
    // annotations aren't read.
    if (!bAttribute && !bGlobal)
    {
        if (GetObjectMapping(pkEffect, hParameter, pcName, kSemantic.c_str(), kDesc))
        {
            kDesc.m_kName = pcName;
            return true;
        }
        if (!kSemantic.empty() && GetPredefinedMapping(kSemantic.c_str(), kInfo.Elements, kDesc))
        {
            int iIndex = 0;
            if (EffectInt(pkEffect, hParameter, "NTMIndex", iIndex))
                kDesc.m_iTextureMapIndex = iIndex;
            kDesc.m_kName = pcName;
            return true;
        }
    }

    D3DXPARAMETER_CLASS eClass = kInfo.Class;
    // A one-column vector holds a single number per element, so it takes the scalar path and is
    // reported as a float, bool or integer.
    if (eClass == D3DXPC_VECTOR && kInfo.Columns == 1)
        eClass = D3DXPC_SCALAR;
    if ((eClass == D3DXPC_MATRIX_ROWS || eClass == D3DXPC_MATRIX_COLUMNS) && kInfo.Elements == 1)
        eClass = D3DXPC_SCALAR;
    kDesc.m_uiRows = kInfo.Rows;
    kDesc.m_uiColumns = kInfo.Columns;
    kDesc.m_uiElements = kInfo.Elements;
    const bool bFloat = kInfo.Type == D3DXPT_FLOAT;
    if (bFloat && kInfo.Elements > 1 && (eClass == D3DXPC_SCALAR || eClass == D3DXPC_VECTOR))
    {
        // Larger arrays are refused as a whole; without this test EffectArray would shorten the
        // data while m_uiElements still gave the full count.
        if (kInfo.Elements > MAX_ARRAY_ELEMENTS)
            return false;
        kDesc.m_eKind = KIND_ARRAY;
        EffectArray(pkEffect, hParameter, eClass, kInfo, kDesc.m_afValue);
        kDesc.m_bColor = (kInfo.Columns == 4 || kInfo.Rows == 1) && EffectColorAnnotations(pkEffect, hParameter);
        // Limits only from annotations of the parameter's own shape.
        auto kLimit = [&](const char* pcAnnotation, float* pfOut) {
            D3DXHANDLE hAnnotation = EffectAnnotation(pkEffect, hParameter, pcAnnotation);
            D3DXPARAMETER_DESC kShape = {};
            if (!hAnnotation || FAILED(pkEffect->GetParameterDesc(hAnnotation, &kShape)) || kShape.Rows != kInfo.Rows ||
                kShape.Columns != kInfo.Columns || kShape.Elements != kInfo.Elements)
                return;
            EffectArray(pkEffect, hAnnotation, eClass, kInfo, pfOut);
        };
        for (const char* pcMin : {"min", "uimin"})
            kLimit(pcMin, kDesc.m_afMin);
        for (const char* pcMax : {"max", "uimax"})
            kLimit(pcMax, kDesc.m_afMax);
    }
    else if (eClass == D3DXPC_SCALAR && kInfo.Type == D3DXPT_FLOAT)
    {
        kDesc.m_eKind = KIND_FLOAT;
        if (FAILED(pkEffect->GetFloat(hParameter, &kDesc.m_afValue[0])))
            kDesc.m_afValue[0] = 0.0f;
        for (const char* pcMin : {"min", "uimin"})
            EffectFloat(pkEffect, hParameter, pcMin, kDesc.m_afMin[0]);
        for (const char* pcMax : {"max", "uimax"})
            EffectFloat(pkEffect, hParameter, pcMax, kDesc.m_afMax[0]);
    }
    else if (eClass == D3DXPC_SCALAR && kInfo.Type == D3DXPT_BOOL)
    {
        kDesc.m_eKind = KIND_BOOL;
        BOOL bValue = FALSE;
        kDesc.m_bBool = SUCCEEDED(pkEffect->GetBool(hParameter, &bValue)) && bValue;
    }
    else if (eClass == D3DXPC_SCALAR && kInfo.Type == D3DXPT_INT)
    {
        kDesc.m_eKind = KIND_UNSIGNEDINT;
        INT iValue = 0;
        // Signed values are stored by their bit pattern, so -1 becomes 4294967295. The limits
        // below are converted in the same way.
        kDesc.m_uiValue = SUCCEEDED(pkEffect->GetInt(hParameter, &iValue)) ? static_cast<uint32_t>(iValue) : 0;
        int iLimit = 0;
        for (const char* pcMin : {"min", "uimin"})
            if (EffectInt(pkEffect, hParameter, pcMin, iLimit))
                kDesc.m_uiMin = static_cast<uint32_t>(iLimit);
        for (const char* pcMax : {"max", "uimax"})
            if (EffectInt(pkEffect, hParameter, pcMax, iLimit))
                kDesc.m_uiMax = static_cast<uint32_t>(iLimit);
    }
    else if (eClass == D3DXPC_VECTOR)
    {
        // Integer and boolean vectors and those wider than four components are refused, since the
        // value is read through a four-float D3DXVECTOR4.
        if (!bFloat || kInfo.Columns > 4)
            return false;
        kDesc.m_eKind = KIND_VECTOR;
        D3DXVECTOR4 kValue;
        // If the read fails the components keep the zeros set when kDesc was cleared.
        if (SUCCEEDED(pkEffect->GetVector(hParameter, &kValue)))
        {
            kDesc.m_afValue[0] = kValue.x;
            kDesc.m_afValue[1] = kValue.y;
            kDesc.m_afValue[2] = kValue.z;
            kDesc.m_afValue[3] = kValue.w;
        }
        kDesc.m_bColor = EffectColorAnnotations(pkEffect, hParameter);
        for (const char* pcMin : {"min", "uimin"})
            EffectVector(pkEffect, hParameter, pcMin, kDesc.m_afMin);
        for (const char* pcMax : {"max", "uimax"})
            EffectVector(pkEffect, hParameter, pcMax, kDesc.m_afMax);
    }
    else if (eClass == D3DXPC_MATRIX_ROWS || eClass == D3DXPC_MATRIX_COLUMNS)
    {
        if (!bFloat)
            return false;
        kDesc.m_eKind = KIND_MATRIX;
        D3DXMATRIX kMatrix;
        // The parameter class picks the call: column matrices are read as they are, row matrices
        // transposed.
        const HRESULT hr = eClass == D3DXPC_MATRIX_COLUMNS ? pkEffect->GetMatrix(hParameter, &kMatrix)
                                                           : pkEffect->GetMatrixTranspose(hParameter, &kMatrix);
        // All 16 floats are filled whatever the declared size, which m_uiRows and m_uiColumns
        // still tell. If the read failed the result is the identity: i % 5 is 0 at 0, 5, 10 and
        // 15, the diagonal of a 4x4 matrix.
        for (unsigned int i = 0; i < 16; i++)
            kDesc.m_afValue[i] = SUCCEEDED(hr) ? (&kMatrix._11)[i] : (i % 5 == 0 ? 1.0f : 0.0f);
    }
    else
    {
        return false;
    }
    EffectCommonAnnotations(pkEffect, hParameter, kDesc);
    kDesc.m_bGlobal = bGlobal;
    if (kDesc.m_kName.empty())
        kDesc.m_kName = pcName;
    return true;
}

// Reads the annotations of the technique first and then its passes. Unlike GetParameter it touches
// no counters, so it can be called in any order and repeatedly; apart from a null effect, false
// comes from a technique that can't be found or described.
bool NiD3DXEffectParser::GetTechnique(ID3DXBaseEffect* pkEffect, unsigned int uiIndex, TechniqueDesc& kDesc)
{
    kDesc = TechniqueDesc();
    if (!pkEffect)
        return false;
    D3DXHANDLE hTechnique = pkEffect->GetTechnique(uiIndex);
    D3DXTECHNIQUE_DESC kInfo = {};
    if (!hTechnique || FAILED(pkEffect->GetTechniqueDesc(hTechnique, &kInfo)))
        return false;
    kDesc.m_kTechniqueName = kInfo.Name ? kInfo.Name : "";
    for (const char* pcName : {"desc", "description", "uihelp"})
        EffectText(pkEffect, hTechnique, pcName, kDesc.m_kDescription);
    EffectText(pkEffect, hTechnique, "shadername", kDesc.m_kShaderName);
    int iValue = 0;
    if (EffectInt(pkEffect, hTechnique, "implementation", iValue))
        kDesc.m_uiImplementation = static_cast<uint32_t>(iValue);
    if (EffectInt(pkEffect, hTechnique, "userversion", iValue))
        kDesc.m_uiUserVersion = static_cast<uint32_t>(iValue);
    if (EffectInt(pkEffect, hTechnique, "bonesperpartition", iValue))
        kDesc.m_uiBonesPerPartition = static_cast<uint32_t>(iValue);
    std::string kMethod;
    // "MAX" is still accepted as another spelling of "DUV", with a warning. An unknown text leaves
    // the method at 0, the same as no annotation.
    if (EffectText(pkEffect, hTechnique, "nbtmethod", kMethod))
    {
        if (EffectSame(kMethod.c_str(), "DUV"))
            kDesc.m_uiNBTMethod = 0x1000;
        else if (EffectSame(kMethod.c_str(), "MAX"))
        {
            NiShaderFactory::ReportError(1, 1,
                                         "NiD3DXEffectParser Warning: deprecated \"MAX\" value assigned to the "
                                         "\"NBTMethod\" annotation specified on \"%s\" technique",
                                         kDesc.m_kTechniqueName.c_str());
            kDesc.m_uiNBTMethod = 0x1000;
        }
        else if (EffectSame(kMethod.c_str(), "ATI"))
            kDesc.m_uiNBTMethod = 0x3000;
    }
    std::string kSource;
    // The annotation may be text or a number; the number is tried only if the text read fails.
    // Text other than "nbtuvdefault" leaves the preset 0xFFFF, and a number keeps its low 16 bits,
    // so -1 also gives 0xFFFF.
    if (EffectText(pkEffect, hTechnique, "nbtsourceuv", kSource))
    {
        if (EffectSame(kSource.c_str(), "nbtuvdefault"))
            kDesc.m_usNBTSourceUV = 0xFFFF;
    }
    else if (EffectInt(pkEffect, hTechnique, "nbtsourceuv", iValue))
    {
        kDesc.m_usNBTSourceUV = static_cast<uint16_t>(iValue);
    }
    EffectBool(pkEffect, hTechnique, "usesnirenderstate", kDesc.m_bUsesNiRenderState);
    EffectBool(pkEffect, hTechnique, "usesnilightstate", kDesc.m_bUsesNiLightState);
    EffectBool(pkEffect, hTechnique, "softwarevprequired", kDesc.m_bSoftwareVPRequired);
    EffectBool(pkEffect, hTechnique, "softwarevpfallback", kDesc.m_bSoftwareVPFallback);
    // Has to follow the "shadername" read: a technique without that annotation is known by its own
    // name.
    if (kDesc.m_kShaderName.empty())
        kDesc.m_kShaderName = kDesc.m_kTechniqueName;
    for (unsigned int i = 0; i < kInfo.Passes; i++)
    {
        D3DXHANDLE hPass = pkEffect->GetPass(hTechnique, i);
        D3DXPASS_DESC kPass = {};
        // A pass that can't be read is passed over, and the technique is still reported with the
        // versions of the others.
        if (!hPass || FAILED(pkEffect->GetPassDesc(hPass, &kPass)))
            continue;
        const DWORD uiVS = D3DXGetShaderVersion(kPass.pVertexShaderFunction);
        const DWORD uiPS = D3DXGetShaderVersion(kPass.pPixelShaderFunction);
        // Keeps the highest version over the passes. The values are raw Direct3D version tokens,
        // which share their upper half within one shader kind, so a plain comparison works:
        // 0xFFFE0300 for vs_3_0 wins over 0xFFFE0200 for vs_2_0.
        kDesc.m_uiVSVersion = std::max<uint32_t>(kDesc.m_uiVSVersion, uiVS);
        kDesc.m_uiPSVersion = std::max<uint32_t>(kDesc.m_uiPSVersion, uiPS);
    }
    return true;
}
