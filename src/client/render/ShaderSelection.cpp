/*
 * Chooses shader names for geometry from its vertex data, skinning and extra-data tags, and makes
 * the matching material active. The recursive setters walk the visible geometries; for each, the
 * select functions build a name out of family, suffix and ending, and SetShaderByName looks that
 * material up or creates it. A null name means that the select functions left the geometry alone.
 * The remaining functions read and attach the extra data that steers these choices, or switch a
 * geometry back to a material already in one of its slots. Selected names stay valid for the
 * process, since they are literals or interned.
 */
#include "client/render/ShaderSelection.h"

#include "client/render/DecalRenderServices.h"
#include "client/render/MultiShaderMaterial.h"
#include "client/render/ShaderHelper.h"
#include "client/render/SceneUtil.h"
#include "client/util/Assert.h"
#include "engine/main/NiBooleanExtraData.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiShaderDeclaration.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiTexturingProperty.h"
#include "framework/base/CriticalSectionProxy.h"

#include <cstring>
#include <map>
#include <string>

// Whether the silhouette families are chosen (the shader set-up may turn them off).
bool ShaderHelper::ms_bSilhouetteShader = true;

namespace
{
// Suffixes by (normals, colours, texture); all three or none give no suffix.
const char* ShaderSuffix(bool normals, bool colours, bool texture)
{
    static const char* const kSuffixes[8] = {
        "",               // none
        "_Pos_UV",        // texture
        "_Pos_Color",     // colours
        "_Pos_Color_UV",  // colours, texture
        "_Pos_Nor",       // normals
        "_Pos_Nor_UV",    // normals, texture
        "_Pos_Nor_Color", // normals, colours
        "",               // all three
    };
    // The flags form the table index, so the entries must stay in this order: normals and texture
    // give 4 + 1 = 5, which is "_Pos_Nor_UV".
    return kSuffixes[(normals ? 4 : 0) | (colours ? 2 : 0) | (texture ? 1 : 0)];
}

// Names live for the process: the selection hands out stable pointers. Section maps and
// characters choose their shaders on their loader threads too, so the table is locked.
const char* ShaderInterned(const std::string& name)
{
    static CRITICAL_SECTION s_namesMutex;
    // Map nodes do not move when others are added, and no entry is erased, so a pointer to a
    // stored string stays good after the lock is released.
    static std::map<std::string, std::string> s_names;
    CCriticalSectionProxy lock(&s_namesMutex);
    return s_names.emplace(name, name).first->second.c_str();
}

// Normals and texture turn "Df_Rigid_No_Sil" with the ending "_0" into
// "Df_Rigid_No_Sil_Pos_Nor_UV_0"; with colours as well the suffix is empty and "Df_Rigid_No_Sil_0"
// results. The exception below differs from the rule just in its lower-case "color".
const char* ShaderFamily(const char* family, const char* ending, bool normals, bool colours, bool texture)
{
    // The one name off the rule: the colour-only shader of the skinned family without silhouette.
    if (std::string(family) == "Df_Skinned_No_Sil" && !normals && colours && !texture)
        return "Df_Skinned_No_Sil_Pos_color_0";
    return ShaderInterned(std::string(family) + ShaderSuffix(normals, colours, texture) + ending);
}

bool ShaderHasTexturePropertyBase(const NiGeometry* geometry)
{
    auto* texturing = static_cast<NiTexturingProperty*>(geometry->GetProperty(NiProperty::TEXTURING));
    return texturing && texturing->GetBaseTexture();
}

// App-culled, weapon-guard or part-skin geometry, or geometry without a base texture: no choice.
bool ShaderSelectable(const NiGeometry* geometry)
{
    return !geometry->GetAppCulled() && !geometry->GetExtraData("wpnGrd") && !geometry->GetExtraData("prtSkn") &&
           ShaderHasTexturePropertyBase(geometry);
}

bool ShaderHasTextureEffects(const NiGeometry* geometry)
{
    const NiDynamicEffectState* effects = geometry->GetEffectState();
    return effects && effects->GetMultiTexture();
}

// The string tag's value of the geometry (or its parent) contains the text.
bool ShaderTagContains(NiGeometry* geometry, const char* text)
{
    NiStringExtraData* tag = FindStringExtraData(geometry);
    return tag && tag->GetValue().Contains(text);
}

void ShaderCheckVertexColour(NiGeometry* pGeom)
{
    KASSERT(pGeom->GetPropertyState());
    if (pGeom->GetPropertyState())
        KASSERT(pGeom->GetPropertyState()->GetProperty(NiProperty::VERTEX_COLOR));
}

// Calls f for the root itself if it is a geometry, else for the geometries collected below it. A
// culled root ends the walk at once, so its whole subtree keeps its materials; ShaderSelectionWalk
// further down makes no such test.
template <class F>
void ShaderForEachVisibleGeometry(NiAVObject* object, F&& f)
{
    if (!object || object->GetAppCulled())
        return;
    if (auto* geometry = NiDynamicCast(NiGeometry, object))
    {
        f(geometry);
        return;
    }
    CObjectList list;
    CollectVisibleGeometries(object, list);
    for (NiTListIterator pos = list.GetHeadPos(); pos;)
        if (auto* geometry = NiDynamicCast(NiGeometry, list.GetNext(pos)))
            f(geometry);
}
} // namespace

const char* ShaderFamilyName(const char* family, bool normals, bool colours, bool texture)
{
    const std::string name(family ? family : "");
    // The alpha families carry no "_0" ending: with texture alone "Alpha_Rigid" becomes
    // "Alpha_Rigid_Pos_UV", while "Df_Silhouette" becomes "Df_Silhouette_Pos_UV_0".
    const bool alpha = name.rfind("Alpha_", 0) == 0;
    return ShaderFamily(name.c_str(), alpha ? "" : "_0", normals, colours, texture);
}

void SetShaderByName(NiGeometry* geom, const char* shaderName)
{
    KASSERT(geom && shaderName);
    if (!geom || !shaderName)
        return;
    // Geometry under multi-texture effects keeps its material, so the select functions can return
    // a name that was not made active.
    if (ShaderHasTextureEffects(geom))
        return;
    const NiFixedString kName(shaderName);
    NiMaterialPtr material = NiMaterial::GetMaterial(kName);
    if (!material)
        material = NiMaterialLibrary::CreateMaterialByName(kName);
    geom->AddAndActivateMaterial(material, 0xFFFFFFFF);
}

// The flags come out as colours, normals, texture, while the name builders take normals, colours,
// texture. All are bool, so the compiler does not notice a swap.
void GetVertexDataFlags(const NiGeometry* geometry, bool& colours, bool& normals, bool& texture)
{
    colours = normals = texture = false;
    if (!geometry)
        return;
    colours = geometry->ContainsVertexData(NiShaderDeclaration::SHADERPARAM_NI_COLOR);
    normals = geometry->ContainsVertexData(NiShaderDeclaration::SHADERPARAM_NI_NORMAL);
    texture = geometry->ContainsVertexData(NiShaderDeclaration::SHADERPARAM_NI_TEXCOORD0);
}

// Returns the chosen name even when apply is false, so a caller can ask without changing the
// geometry; null means no choice was made. Skinned geometry is judged by "selShdr" and the
// silhouette switch, rigid geometry by its string tag as well.
const char* SelectDefaultShader(NiGeometry* pGeom, bool ignoreColours, bool apply)
{
    if (!pGeom || !ShaderSelectable(pGeom))
        return nullptr;
    bool colours = false;
    bool normals = false;
    bool texture = false;
    GetVertexDataFlags(pGeom, colours, normals, texture);
    // Dropping the colours changes the suffix: with the silhouette switch off, skinned geometry
    // that has all three gets "Df_Skinned_No_Sil_Pos_Nor_UV_0" instead of "Df_Skinned_No_Sil_0".
    if (ignoreColours)
        colours = false;
    const bool select = pGeom->GetExtraData("selShdr") != nullptr;
    const char* name = nullptr;
    if (pGeom->GetSkinInstance())
    {
        if (select)
            name = "Df_Skinned_Select";
        else
        {
            name = ShaderFamily(ShaderHelper::ms_bSilhouetteShader ? "Df_SilhouetteSkinned" : "Df_Skinned_No_Sil", "_0",
                                normals, colours, texture);
            if (apply)
                ShaderCheckVertexColour(pGeom);
        }
    }
    else
    {
        // "specular" outranks the other two marks: such geometry gets neither the select shader
        // nor a silhouette one, and under multi-texture effects it gets no name at all.
        const bool specular = ShaderTagContains(pGeom, "specular");
        // Contains matches anywhere in the value, so a tag text that merely has "sl" inside counts
        // as the silhouette mark.
        const bool silhouette = !specular && ShaderTagContains(pGeom, "sl");
        if (!specular && select)
            name = "Df_Rigid_Select";
        else if (specular && ShaderHasTextureEffects(pGeom))
            return nullptr;
        else
        {
            // Rigid geometry needs both the switch and the tag for a silhouette; skinned geometry
            // needs the switch alone.
            name = ShaderFamily(ShaderHelper::ms_bSilhouetteShader && silhouette ? "Df_Silhouette" : "Df_Rigid_No_Sil",
                                "_0", normals, colours, texture);
            if (apply)
                ShaderCheckVertexColour(pGeom);
        }
    }
    if (apply)
        SetShaderByName(pGeom, name);
    return name;
}

const char* SelectAlphaShader(NiGeometry* pGeom, bool ignoreColours, bool alpha, bool depthOnly, bool apply)
{
    if (!pGeom || !ShaderSelectable(pGeom))
        return nullptr;
    const NiGeometryData* data = pGeom->GetModelData();
    const bool normals = data && data->GetNormals();
    const bool colours = data && data->GetColors();
    const bool texture = data && data->GetTextureSets() > 0;
    if (alpha && ShaderTagContains(pGeom, "specular") && ShaderHasTextureEffects(pGeom))
        return nullptr;
    if (!alpha)
        return SelectDefaultShader(pGeom, ignoreColours, true);
    const bool skinned = pGeom->GetSkinInstance() != nullptr;
    const char* family = skinned ? "Alpha_Skinned" : "Alpha_Rigid";
    const char* name = nullptr;
    // Depth-only wins over "silShdr". Skinned geometry with normals and texture gets
    // "Alpha_Skinned_Pos_Nor_UV_ZOnly" here, and "Alpha_Skinned_Pos_Nor_UV" in the last branch.
    // The "SilShader" names are fixed and ignore the vertex data.
    if (depthOnly)
        name = ShaderFamily(family, "_ZOnly", normals, colours, texture);
    else if (pGeom->GetExtraData("silShdr"))
        name = skinned ? "Alpha_Skinned_SilShader" : "Alpha_Rigid_SilShader";
    else
        name = ShaderFamily(family, "", normals, colours, texture);
    if (skinned)
        ShaderCheckVertexColour(pGeom);
    if (apply)
        SetShaderByName(pGeom, name);
    return name;
}

const char* SelectMaterialName(NiGeometry* pGeom, bool ignoreColours, const char*, bool apply)
{
    return SelectDefaultShader(pGeom, ignoreColours, apply);
}

void SetDefaultShaderRecursive(NiAVObject* object, bool ignoreColours)
{
    ShaderForEachVisibleGeometry(object,
                                 [&](NiGeometry* geometry) { SelectDefaultShader(geometry, ignoreColours, true); });
}

void SetAlphaShaderRecursive(NiAVObject* object, bool ignoreColours, bool alpha, bool depthOnly)
{
    ShaderForEachVisibleGeometry(
        object, [&](NiGeometry* geometry) { SelectAlphaShader(geometry, ignoreColours, alpha, depthOnly, true); });
}

// Takes the first string entry whatever its name, the object's own before its direct parent's;
// grandparents are not searched. An object with a string entry of its own therefore hides the tag
// of its parent.
NiStringExtraData* FindStringExtraData(NiAVObject* object)
{
    if (!object)
        return nullptr;
    auto first = [](NiAVObject* holder) -> NiStringExtraData* {
        for (unsigned int i = 0; i < holder->GetExtraDataSize(); i++)
            if (auto* text = NiDynamicCast(NiStringExtraData, holder->GetExtraDataAt(i)))
                return text;
        return nullptr;
    };
    if (NiStringExtraData* own = first(object))
        return own;
    NiNode* pParentNode = object->GetParent();
    KASSERT(pParentNode);
    return pParentNode ? first(pParentNode) : nullptr;
}

const char* GetStringExtraDataValue(NiAVObject* object)
{
    NiStringExtraData* text = FindStringExtraData(object);
    return text ? static_cast<const char*>(text->GetValue()) : nullptr;
}

void SetMultiShaderMaterial(NiGeometry* geom, const char* name, unsigned int extraData)
{
    KASSERT(geom);
    if (!geom)
        return;
    const CMultiShaderMaterialPtr pMtrl = CMultiShaderMaterial::Create(name, extraData);
    KASSERT(pMtrl);
    if (!pMtrl)
        return;
    // The number goes in twice, for building the material and for the slot, so
    // ActivateMaterialByKey can later find the slot by the same number.
    geom->AddAndActivateMaterial(pMtrl, extraData);
    const NiMaterialSlot* pActiveMtrlIns = geom->GetActiveMaterialInstance();
    KASSERT(pActiveMtrlIns);
}

void SetFloatExtraData(NiAVObject*, const char*, float)
{
    KASSERT(false);
}

// An entry of any kind already under the name stays as it is, so a second call with another value
// changes nothing.
void AddIntegerExtraData(NiAVObject* object, const char* name, int value)
{
    if (object && name && !object->GetExtraData(name))
        object->AddExtraData(name, new NiIntegerExtraData(value));
}

// The select functions test marks such as "selShdr" by their presence, not their value, so adding
// the entry is what counts.
void AddBooleanExtraData(NiAVObject* object, const char* name)
{
    if (object && name && !object->GetExtraData(name))
        object->AddExtraData(name, new NiBooleanExtraData(true));
}

void SetStringExtraData(NiAVObject* object, const char* name, const char* text)
{
    // A string entry that is already there keeps its old text.
    if (!object || !name || NiDynamicCast(NiStringExtraData, object->GetExtraData(name)))
        return;
    // Held here: the engine refuses a name another kind of entry holds.
    NiExtraDataPtr extra = new NiStringExtraData(text ? text : "");
    object->AddExtraData(name, extra);
}

void ActivateMaterialByKey(NiGeometry* geometry, unsigned int extraData, const char* serachKey)
{
    KASSERT(serachKey);
    if (!geometry || !serachKey)
        return;
    // Both update flags are cleared before the search, so they are cleared even when no slot
    // matches.
    geometry->SetMaterialNeedsUpdate(false);
    geometry->SetDefaultMaterialNeedsUpdateFlag(false);
    for (unsigned int i = 0; i < geometry->GetMaterialCount(); i++)
    {
        const NiMaterialSlot* slot = geometry->GetMaterialInstance(i);
        NiMaterial* material = slot ? slot->GetMaterial() : nullptr;
        // A slot has to fit both the number and the name part; if several do, the lowest slot
        // wins.
        if (material && slot->GetMaterialExtraData() == extraData && material->GetName().Contains(serachKey))
        {
            geometry->AddAndActivateMaterial(material, extraData);
            return;
        }
    }
}

// Reaches culled geometry too, and skips empty child positions of a node.
void ActivateMaterialByKeyRecursive(NiAVObject* pParent, unsigned int extraData, const char* serachKey)
{
    KASSERT(pParent);
    KASSERT(serachKey);
    if (!pParent || !serachKey)
        return;
    if (auto* geometry = NiDynamicCast(NiGeometry, pParent))
    {
        ActivateMaterialByKey(geometry, extraData, serachKey);
        return;
    }
    if (NiNode* node = NiDynamicCast(NiNode, pParent))
        for (unsigned int i = 0; i < node->GetArrayCount(); i++)
            if (NiAVObject* child = node->GetAt(i))
                ActivateMaterialByKeyRecursive(child, extraData, serachKey);
}

// Keeps the first index: while "prevMat" is there a further call changes nothing, and
// RestoreRememberedMaterial leaves the entry in place.
void RememberActiveMaterial(NiGeometry* geometry)
{
    // The slot index, not the material's address: an address does not fit the 32-bit entry.
    if (geometry && !geometry->GetExtraData("prevMat") && geometry->GetActiveMaterial())
        geometry->AddExtraData("prevMat", new NiIntegerExtraData(int32_t(geometry->GetActiveMaterialIndex())));
}

bool RestoreRememberedMaterial(NiGeometry* geometry)
{
    NiExtraData* pExtraData = geometry ? geometry->GetExtraData("prevMat") : nullptr;
    if (!pExtraData)
        return false;
    KASSERT(NiIsKindOf(NiIntegerExtraData, pExtraData));
    auto* index = NiDynamicCast(NiIntegerExtraData, pExtraData);
    // A negative value would turn into a huge slot number in the cast below, -1 into 4294967295.
    if (!index || index->GetValue() < 0)
        return false;
    const NiMaterialSlot* slot = geometry->GetMaterialInstance(static_cast<unsigned int>(index->GetValue()));
    if (!slot || !slot->GetMaterial())
        return false;
    geometry->AddAndActivateMaterial(slot->GetMaterial(), slot->GetMaterialExtraData());
    return true;
}

bool HasStringExtraDataTag2(const NiAVObject* object, const char* tag)
{
    return HasStringExtraDataTag(object, tag);
}

void ApplySingleShaderMaterial(NiGeometry* geometry, const char* mtrlName)
{
    KASSERT_AS(false, "!\"사용하지마시오 !!\"");
    if (!geometry || !mtrlName)
        return;
    NiMaterialPtr spMaterial = NiSingleShaderMaterial::Create(mtrlName, true);
    KASSERT(spMaterial);
    if (spMaterial)
        geometry->AddAndActivateMaterial(spMaterial);
}

// Handles the name "NiStandardMaterial" alone: it activates the first slot that holds that
// material, and if that does not succeed falls back to the default shader choice, provided
// extraDataName names a string entry. Other names end in asserts that give the geometry's name.
void ApplyMaterialByExtraData(NiGeometry* pGeom, const char* extraDataName, const char* mtrlName)
{
    KASSERT(pGeom);
    KASSERT(mtrlName);
    if (!pGeom || !mtrlName)
        return;
    if (std::strcmp(mtrlName, "NiStandardMaterial") == 0)
    {
        bool activated = false;
        for (unsigned int i = 0; i < pGeom->GetMaterialCount() && !activated; i++)
        {
            const NiMaterialSlot* slot = pGeom->GetMaterialInstance(i);
            NiMaterial* material = slot ? slot->GetMaterial() : nullptr;
            if (material && material->GetName() == NiFixedString("NiStandardMaterial"))
                activated = pGeom->AddAndActivateMaterial(material, slot->GetMaterialExtraData());
        }
        // The fallback goes through the visibility and selection tests, so culled geometry or
        // geometry without a base texture keeps its material.
        if (!activated && extraDataName && NiIsKindOf(NiStringExtraData, pGeom->GetExtraData(extraDataName)))
            SetDefaultShaderRecursive(pGeom, false);
    }
    else
    {
        KASSERT_TEXT(0, "NotFound");
        KASSERT_TEXT(0, static_cast<const char*>(pGeom->GetName()));
    }
    // Skinned geometry makes its declaration again for the material now active.
    if (pGeom->GetSkinInstance())
        pGeom->SetShaderDeclaration(nullptr);
}

namespace
{
// Every geometry below a node (geometry children directly, nodes recursively), or the root
// itself when it is a geometry.
template <class Apply>
void ShaderSelectionWalk(NiAVObject* pParent, const Apply& apply)
{
    if (auto* geometry = NiDynamicCast(NiGeometry, pParent))
    {
        apply(geometry);
        return;
    }
    if (NiNode* node = NiDynamicCast(NiNode, pParent))
        for (unsigned int i = 0; i < node->GetArrayCount(); i++)
            if (NiAVObject* child = node->GetAt(i))
                ShaderSelectionWalk(child, apply);
}
} // namespace

void ApplySingleShaderMaterialRecursive(NiAVObject* pParent, const char* mtrlName)
{
    KASSERT(pParent);
    KASSERT(mtrlName);
    if (pParent && mtrlName)
        ShaderSelectionWalk(pParent,
                            [mtrlName](NiGeometry* geometry) { ApplySingleShaderMaterial(geometry, mtrlName); });
}

void ApplyMaterialByExtraDataRecursive(NiAVObject* pParent, const char* extraDataName, const char* mtrlName)
{
    KASSERT(pParent);
    KASSERT(mtrlName);
    // extraDataName may be null; then just the slot search runs and the default shader fallback is
    // skipped.
    if (pParent && mtrlName)
        ShaderSelectionWalk(pParent, [extraDataName, mtrlName](NiGeometry* geometry) {
            ApplyMaterialByExtraData(geometry, extraDataName, mtrlName);
        });
}
