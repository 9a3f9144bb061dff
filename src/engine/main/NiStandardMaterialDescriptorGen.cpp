// The standard material's view of one geometry: the material descriptor of its vertex data,
// properties and effects, the vertex inputs it reads and the declaration of a new shader.
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiShadowManager.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiSpecularProperty.h"
#include "engine/main/NiStandardMaterial.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiVertexColorProperty.h"

namespace
{
// The typed view of the material descriptor, through which fields are set and read by name.
// GenerateDescriptor fills it from the geometry, its properties and its effects, and
// InitializeShader reads it back to declare the shader's inputs. Both methods exchange a plain
// NiMaterialDescriptor with their callers, so each copies the four raw words across before using a
// field.
typedef NiStandardMaterialDescriptor SMDesc;

// Input kinds of the vertex declarations.
enum
{
    SM_INPUT_POSITION = 0,
    SM_INPUT_BLENDWEIGHT = 1,
    SM_INPUT_BLENDINDICES = 2,
    SM_INPUT_NORMAL = 3,
    SM_INPUT_COLOR = 4,
    SM_INPUT_TEXCOORD0 = 5,
    SM_INPUT_TANGENT = 13,
    SM_INPUT_BINORMAL = 14,
    // A count, not an input kind: the eight texture sets take kinds 5 to 12, which is why the
    // tangent starts at 13.
    SM_UV_SETS = 8
};

// The input kind from the geometry's data, else from its own skin instance.
bool StdMatSupplies(const NiGeometry* pkGeometry, unsigned int uiInput)
{
    return pkGeometry && pkGeometry->ContainsVertexData(uiInput);
}

// A frame needs both a non-zero tangent-frame method in the data and all three vectors in the
// vertices; a tangent without a binormal, for instance, counts as no frame.
bool StdMatHasTangentFrame(const NiGeometry* pkGeometry)
{
    const NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    return pkData && pkData->GetNormalBinormalTangentMode() != 0 && StdMatSupplies(pkGeometry, SM_INPUT_NORMAL) &&
           StdMatSupplies(pkGeometry, SM_INPUT_BINORMAL) && StdMatSupplies(pkGeometry, SM_INPUT_TANGENT);
}

// 0 rigid, 1 skinned with per-vertex bone indices, 2 skinned by partitions alone.
unsigned int StdMatSkinning(const NiSkinInstance* pkSkin)
{
    // The const skin is only inspected. A skin without a partition object counts as rigid, the
    // same as no skin at all.
    NiSkinPartition* pkPartition = pkSkin ? NiDynamicCast(NiSkinPartition, pkSkin->GetSkinPartition()) : nullptr;
    if (!pkPartition)
        return 0;
    // Only the first partition is examined, and its bone palette decides for the whole skin. The
    // count and array are tested first so that element 0 is not read from an empty partition set;
    // such a set gives 2.
    return pkPartition->GetPartitionCount() > 0 && pkPartition->GetPartitions() &&
                   pkPartition->GetPartitions()[0].m_pucBonePalette
               ? 1
               : 2;
}

// The cast is unchecked, so iType must be the property type that belongs to T. A missing property
// comes back as null, and callers test for it.
template <class T>
T* StdMatProperty(const NiPropertyState* pkState, int iType)
{
    return static_cast<T*>(pkState->GetProperty(iType));
}

// A map slot counts as present only when it lies below the map count, is filled and has a texture.
// The other cases all return null, so callers need a single test.
const NiTexturingProperty::Map* StdMatPresent(const NiTexturingProperty* pkTexturing, unsigned int uiIndex)
{
    const NiTexturingProperty::Map* pkMap =
        uiIndex < pkTexturing->GetMapCount() ? pkTexturing->GetMap(uiIndex) : nullptr;
    return pkMap && pkMap->GetTexture() ? pkMap : nullptr;
}

// Runs after GenerateDescriptor has derived NORMAL from the vertices, since a normal map overrides
// that value, and before StdMatEffects, which reads the APPLYMODE set here.
void StdMatTexturing(const NiTexturingProperty* pkTexturing, const NiGeometry* pkGeometry, bool bSpecular,
                     bool bEnvironment, SMDesc& kDesc)
{
    // Every source holds its texture sets from the first on (set k only with the sets before
    // it), so the sets supplied are those before the first one missing.
    unsigned int uiSets = 0;
    // Counting stops at the first gap: with sets 0, 1 and 3 supplied, uiSets is 2 and set 3 is not
    // counted.
    while (uiSets < SM_UV_SETS && StdMatSupplies(pkGeometry, SM_INPUT_TEXCOORD0 + uiSets))
        uiSets++;
    if (pkTexturing->GetApplyMode() != 0)
        kDesc.Set(SMDesc::APPLYMODE, 1);

    // Indexed by map kind: 0 to 7 for the fixed maps in the table below, 8 to 12 for shader maps
    // and 13 to 15 for decals. Null marks an absent kind, and the index order later becomes the
    // order of the texture usage slots.
    const NiTexturingProperty::Map* apkKinds[16] = {};
    // Maps need coordinates, so none is taken from a geometry without texture sets. The test also
    // keeps uiSets - 1 below from wrapping around.
    if (uiSets != 0)
    {
        const struct
        {
            unsigned int m_uiIndex;
            unsigned int m_uiKind;
            SMDesc::Field m_eField;
            // Whether the map has a use in this material state: a bump map is taken only with an
            // environment map, a gloss map only with specular or an environment map.
            bool m_bTaken;
        } akMaps[] = {
            {NiTexturingProperty::PARALLAX_INDEX, 0, SMDesc::PARALLAXMAPCOUNT, true},
            {NiTexturingProperty::BASE_INDEX, 1, SMDesc::BASEMAPCOUNT, true},
            {NiTexturingProperty::NORMAL_INDEX, 2, SMDesc::NORMALMAPCOUNT, true},
            {NiTexturingProperty::DARK_INDEX, 3, SMDesc::DARKMAPCOUNT, true},
            {NiTexturingProperty::DETAIL_INDEX, 4, SMDesc::DETAILMAPCOUNT, true},
            {NiTexturingProperty::BUMP_INDEX, 5, SMDesc::BUMPMAPCOUNT, bEnvironment},
            {NiTexturingProperty::GLOSS_INDEX, 6, SMDesc::GLOSSMAPCOUNT, bSpecular || bEnvironment},
            {NiTexturingProperty::GLOW_INDEX, 7, SMDesc::GLOWMAPCOUNT, true},
        };
        for (const auto& kMap : akMaps)
        {
            const NiTexturingProperty::Map* pkMap = StdMatPresent(pkTexturing, kMap.m_uiIndex);
            if (!pkMap || !kMap.m_bTaken)
                continue;
            apkKinds[kMap.m_uiKind] = pkMap;
            kDesc.Set(kMap.m_eField, 1);
            if (kMap.m_uiKind == 2)
            {
                kDesc.Set(SMDesc::NORMALMAPTYPE, 0);
                // Replaces whatever NORMAL value the vertex inputs gave, so setting NORMAL from
                // the vertices after this call would lose it.
                kDesc.Set(SMDesc::NORMAL, 2);
            }
        }
        // Decals 0-2 below the property's count; an empty slot is skipped, so every decal kind
        // below the count the descriptor keeps holds a map.
        unsigned int uiDecals = 0;
        // Decals are packed while i walks the property's slots: with slots 0 and 2 filled, they
        // become kinds 13 and 14 and the count is 2. The limit of three keeps the index within
        // apkKinds.
        for (unsigned int i = 0; i < pkTexturing->GetDecalMapCount() && uiDecals < 3; i++)
            if (const NiTexturingProperty::Map* pkDecal =
                    StdMatPresent(pkTexturing, NiTexturingProperty::DECAL_BASE + i))
                apkKinds[13 + uiDecals++] = pkDecal;
        kDesc.Set(SMDesc::DECALMAPCOUNT, uiDecals);
        const SMDesc::Field aeCustom[5] = {SMDesc::CUSTOMMAP00COUNT, SMDesc::CUSTOMMAP01COUNT, SMDesc::CUSTOMMAP02COUNT,
                                           SMDesc::CUSTOMMAP03COUNT, SMDesc::CUSTOMMAP04COUNT};
        // Shader maps keep their own index instead of being packed, because each has its own count
        // field: a lone map at index 2 becomes kind 10 and sets CUSTOMMAP02COUNT.
        for (unsigned int j = 0; j < pkTexturing->GetShaderMapCount() && j < 5; j++)
        {
            const NiTexturingProperty::Map* pkMap = pkTexturing->GetShaderMap(j);
            if (!pkMap || !pkMap->GetTexture())
                continue;
            apkKinds[8 + j] = pkMap;
            kDesc.Set(aeCustom[j], 1);
        }
        // Usage slots are numbered over the present maps only. With just a base map (kind 1) and a
        // glow map (kind 7), they get slots 0 and 1.
        unsigned int uiSlot = 0;
        for (const NiTexturingProperty::Map* pkMap : apkKinds)
        {
            if (!pkMap)
                continue;
            // A set the geometry lacks reads its last set instead.
            const unsigned int uiUVSet = pkMap->GetTextureIndex() < uiSets ? pkMap->GetTextureIndex() : uiSets - 1;
            kDesc.SetTextureUsage(uiSlot++, uiUVSet, pkMap->GetTextureTransform() != nullptr);
        }
    }
    // Three bits: eight sets are stored as seven.
    kDesc.Set(SMDesc::INPUTUVCOUNT, uiSets < 7 ? uiSets : 7);
}

// Switched-on texture effects of a mode with a parallel or perspective projection, at most three.
template <class SET>
unsigned int StdMatProjections(const NiDynamicEffectState::EffectList& kList, unsigned int uiMode, SET pfnSet)
{
    unsigned int uiTaken = 0;
    // GetNext advances the position, so the continue statements below still move on to the next
    // effect.
    for (NiTListIterator kPos = kList.GetHeadPos(); kPos && uiTaken < 3;)
    {
        NiTextureEffect* pkEffect = NiDynamicCast(NiTextureEffect, kList.GetNext(kPos));
        if (!pkEffect || !pkEffect->GetSwitch() || static_cast<unsigned int>(pkEffect->GetTextureType()) != uiMode)
            continue;
        const unsigned int uiCoord = pkEffect->GetTextureCoordGen();
        // Coordinate generations 0 and 1 are stored as types 1 and 2. Any other is skipped without
        // using up one of the three slots, as are switched-off effects and those of another mode.
        if (uiCoord > 1)
            continue;
        // The setter receives a packed index, so the slots written are exactly those below the
        // returned count, which the caller stores.
        pfnSet(uiTaken++, pkEffect->GetClippingPlaneEnable(), uiCoord + 1);
    }
    return uiTaken;
}

void StdMatEffects(const NiDynamicEffectState* pkEffects, NiGeometry* pkGeometry, SMDesc& kDesc)
{
    // Lights enter the descriptor only under apply mode 1; environment maps and projections below
    // do not depend on it.
    if (kDesc.Get(SMDesc::APPLYMODE) == 1)
    {
        unsigned int uiLight = 0;
        const uint8_t aucKinds[3][2] = {{2, 5}, {3, 6}, {4, 7}};
        // One pass over the list for each pair of effect types, with uiLight running on across
        // passes, so lights are numbered by group rather than by list position. A list of types 4,
        // 2, 3 gets the indices 2, 0, 1. Within a group the list order stays.
        for (const auto& aucKind : aucKinds)
            for (NiTListIterator kPos = pkEffects->GetLightList().GetHeadPos(); kPos;)
            {
                NiDynamicEffect* pkLight = pkEffects->GetLightList().GetNext(kPos);
                if (pkLight && (pkLight->GetEffectType() == aucKind[0] || pkLight->GetEffectType() == aucKind[1]))
                    kDesc.AddLight(pkLight, uiLight++, pkGeometry);
            }
    }
    // Cleared first, so that a missing or switched-off environment map, one of another texture
    // type or one with an unlisted coordinate generation leaves the type at 0.
    kDesc.Set(SMDesc::ENVMAPTYPE, 0);
    const NiTextureEffect* pkEnv = pkEffects->GetEnvironmentMap();
    if (pkEnv && pkEnv->GetSwitch() && pkEnv->GetTextureType() == 2)
    {
        // Indexed by coordinate generation; the last two are crossed, so generation 3 gives type 5
        // and generation 4 gives type 4.
        static const unsigned int s_auiTypes[5] = {1, 2, 3, 5, 4};
        const unsigned int uiCoord = pkEnv->GetTextureCoordGen();
        if (uiCoord < 5)
            kDesc.Set(SMDesc::ENVMAPTYPE, s_auiTypes[uiCoord]);
    }
    kDesc.Set(SMDesc::PROJLIGHTMAPCOUNT,
              StdMatProjections(pkEffects->GetProjLightList(), 0,
                                [&](unsigned int i, bool b, unsigned int t) { kDesc.SetProjectedLight(i, b, t); }));
    kDesc.Set(SMDesc::PROJSHADOWMAPCOUNT,
              StdMatProjections(pkEffects->GetProjShadowList(), 1,
                                [&](unsigned int i, bool b, unsigned int t) { kDesc.SetProjectedShadow(i, b, t); }));
}
} // namespace

// kOut is both input and output: its words seed a working copy, and fields that no step below sets
// keep their incoming values. The copy is written back only at the end, so a false return leaves
// kOut unchanged.
bool NiStandardMaterial::GenerateDescriptor(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                            const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                            NiMaterialDescriptor& kOut)
{
    if (!pkState)
        return false;
    SMDesc kDesc(m_kDescriptorIdentifier);
    for (unsigned int i = 0; i < 4; i++)
        kDesc.SetWord(i, kOut.GetWord(i));

    kDesc.Set(SMDesc::TRANSFORM, StdMatSkinning(pkSkin));
    if (StdMatHasTangentFrame(pkGeometry))
        kDesc.Set(SMDesc::NORMAL, 2);
    else if (StdMatSupplies(pkGeometry, SM_INPUT_NORMAL))
        kDesc.Set(SMDesc::NORMAL, 1);
    else
        kDesc.Set(SMDesc::NORMAL, 0);
    if (StdMatSupplies(pkGeometry, SM_INPUT_COLOR))
        kDesc.Set(SMDesc::VERTEXCOLORS, 1);

    const NiVertexColorProperty* pkColors = StdMatProperty<NiVertexColorProperty>(pkState, NiProperty::VERTEX_COLOR);
    unsigned int uiSource = 0;
    // A colour source is meaningful only when the vertices carry colours; otherwise it stays 0.
    if (pkColors && kDesc.Get(SMDesc::VERTEXCOLORS))
    {
        uiSource = (pkColors->GetFlags() >> 4) & 3;
        // The two-bit source can also be 3, which is folded to 0.
        if (uiSource != 1 && uiSource != 2)
            uiSource = 0;
    }
    kDesc.Set(SMDesc::AMBDIFFEMISSIVE, uiSource);
    if (pkColors)
        kDesc.Set(SMDesc::LIGHTINGMODE, (pkColors->GetFlags() >> 3) & 1);
    const NiSpecularProperty* pkSpecular = StdMatProperty<NiSpecularProperty>(pkState, NiProperty::SPECULAR);
    if (pkSpecular)
        kDesc.Set(SMDesc::SPECULAR, pkSpecular->GetFlags() & 1);
    if (const NiFogProperty* pkFog = StdMatProperty<NiFogProperty>(pkState, NiProperty::FOG))
    {
        const unsigned int uiFunction = (pkFog->GetFlags() >> 1) & 3;
        // Bit 0 switches fog on and the next two bits choose the function: 0 gives type 1, 1 gives
        // type 2, and the other two values give no fog. Flags of 3 therefore yield type 2.
        kDesc.Set(SMDesc::FOGTYPE, (pkFog->GetFlags() & 1) ? (uiFunction == 0 ? 1 : uiFunction == 1 ? 2 : 0) : 0);
    }
    // The test counts as on only when bit 9 is set and the three-bit function above it is
    // non-zero. Flags 0x1200 hold function 4 and give 1; 0x0200 hold function 0 and give 0.
    if (const NiAlphaProperty* pkAlpha = StdMatProperty<NiAlphaProperty>(pkState, NiProperty::ALPHA))
        kDesc.Set(SMDesc::ALPHATEST, ((pkAlpha->GetFlags() >> 9) & 1) && ((pkAlpha->GetFlags() >> 10) & 7) ? 1 : 0);

    const bool bEnvironment = pkEffects && pkEffects->GetEnvironmentMap();
    // Texturing must come before the effects, because StdMatEffects adds lights according to the
    // apply mode stored here.
    if (const NiTexturingProperty* pkTexturing = StdMatProperty<NiTexturingProperty>(pkState, NiProperty::TEXTURING))
        StdMatTexturing(pkTexturing, pkGeometry, pkSpecular && (pkSpecular->GetFlags() & 1), bEnvironment, kDesc);
    if (pkEffects)
        StdMatEffects(pkEffects, pkGeometry, kDesc);

    // Read after the effects have been added. A normal or parallax map calls for per-pixel
    // lighting only when there are lights, while a non-zero SHADOWMAPFORLIGHT calls for it alone.
    const bool bLights =
        kDesc.Get(SMDesc::POINTLIGHTCOUNT) || kDesc.Get(SMDesc::SPOTLIGHTCOUNT) || kDesc.Get(SMDesc::DIRLIGHTCOUNT);
    const bool bPerPixel = kDesc.Get(SMDesc::SHADOWMAPFORLIGHT) != 0 ||
                           (bLights && (kDesc.Get(SMDesc::PARALLAXMAPCOUNT) || kDesc.Get(SMDesc::NORMALMAPCOUNT)));
    kDesc.Set(SMDesc::PERVERTEXLIGHTING, bPerPixel ? 0 : 1);
    // Without normals the light counts are dropped, and so are environment types 3 to 5, which
    // come from coordinate generations 2 to 4. Types 1 and 2 are kept.
    if (kDesc.Get(SMDesc::NORMAL) == 0)
    {
        kDesc.Set(SMDesc::POINTLIGHTCOUNT, 0);
        kDesc.Set(SMDesc::SPOTLIGHTCOUNT, 0);
        kDesc.Set(SMDesc::DIRLIGHTCOUNT, 0);
        const unsigned int uiEnv = kDesc.Get(SMDesc::ENVMAPTYPE);
        if (uiEnv >= 3 && uiEnv <= 5)
            kDesc.Set(SMDesc::ENVMAPTYPE, 0);
    }
    kOut = kDesc;
    return true;
}

// Builds the key by which a caller can tell whether the inputs to shader selection have changed.
// It returns false, leaving kKey untouched, when there is no property state, when the shadow
// manager is active, or when the material does not draw itself and the fixed-function switch is
// on.
bool NiStandardMaterial::GetShaderInputKey(const NiShader* pkShader, NiGeometry* pkGeometry,
                                           const NiSkinInstance* pkSkin, const NiPropertyState* pkState,
                                           const NiDynamicEffectState* pkEffects, NiShaderInputKey& kKey)
{
    const NiShadowManager* pkShadows = NiShadowManager::GetShadowManager();
    if (!pkState || (pkShadows && pkShadows->GetActive()) || (!DrawsItself() && FixedFunctionMaterial()))
        return false;
    // The inputs the geometry supplies (of which the descriptor asks for normals, colours,
    // texture sets and the tangent frame), whether its data names a tangent-frame method and
    // the skinning kind above them.
    const NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    const NiSkinInstance* pkOwnSkin = pkGeometry ? pkGeometry->GetSkinInstance() : nullptr;
    // Data and skin each report their own inputs, so the union is needed to see the blend inputs
    // beside the vertex ones.
    uint32_t uiInputs = (pkData ? pkData->GetSuppliedInputs() : 0) | (pkOwnSkin ? pkOwnSkin->GetSuppliedInputs() : 0);
    // Bit 15 lies just above the highest input kind, 14, and so does not collide with an input.
    if (pkData && pkData->GetNormalBinormalTangentMode() != 0)
        uiInputs |= 1u << 15;
    // Skinning kinds 1 and 2 become 0x10000 and 0x20000. The kind comes from the skin passed in,
    // which may differ from the geometry's own.
    uiInputs |= StdMatSkinning(pkSkin) << 16;
    kKey.m_uiShared = NiShaderInputRevision::GetShared();
    kKey.m_uiPropertyStamp = pkState->GetStamp();
    // Zero stands for no effect state.
    kKey.m_uiEffectStamp = pkEffects ? pkEffects->GetStamp() : 0;
    kKey.m_pkShader = pkShader;
    kKey.m_pkSkin = pkSkin;
    kKey.m_uiVertexInputs = uiInputs;
    // Everything else read above moves the shared revision (the fixed-function switch, the
    // program caches, the renderer's default material, the shadow manager and its switch), so the
    // key follows from the sources where the vertex inputs were read from the geometry's own.
    kKey.m_bFromSources = pkGeometry && pkSkin == pkOwnSkin;
    return true;
}

// The caller's array must hold 16 entries: up to 15 inputs (position, two blend inputs, normal,
// colour, eight texture sets, binormal and tangent) and the end marker. Only a null array returns
// false; a null geometry still yields the position.
bool NiStandardMaterial::GetStandardVertexInputs(NiGeometry* pkGeometry,
                                                 NiShaderDeclaration::VertexInputEntry* pkInputs) const
{
    if (!pkInputs)
        return false;
    unsigned int uiCount = 0;
    auto Add = [&](unsigned int uiUsage, unsigned int uiIndex, unsigned int uiInput, unsigned int uiType) {
        NiShaderDeclaration::VertexInputEntry& kEntry = pkInputs[uiCount++];
        kEntry.m_uiStream = 0;
        kEntry.m_uiInput = uiInput;
        kEntry.m_uiType = uiType;
        kEntry.m_kSemantic = NiShaderDeclaration::GetSemantic(uiUsage);
        kEntry.m_uiSemanticIndex = uiIndex;
        kEntry.m_uiExtra = 0;
    };
    Add(NiShaderDeclaration::SPUSAGE_POSITION, 0, SM_INPUT_POSITION, NiShaderDeclaration::SPTYPE_FLOAT3);
    const unsigned int uiSkinning = StdMatSkinning(pkGeometry ? pkGeometry->GetSkinInstance() : nullptr);
    if (uiSkinning != 0)
        Add(NiShaderDeclaration::SPUSAGE_BLENDWEIGHT, 0, SM_INPUT_BLENDWEIGHT, NiShaderDeclaration::SPTYPE_FLOAT3);
    if (uiSkinning == 1)
        Add(NiShaderDeclaration::SPUSAGE_BLENDINDICES, 0, SM_INPUT_BLENDINDICES, NiShaderDeclaration::SPTYPE_UBYTE4);
    if (StdMatSupplies(pkGeometry, SM_INPUT_NORMAL))
        Add(NiShaderDeclaration::SPUSAGE_NORMAL, 0, SM_INPUT_NORMAL, NiShaderDeclaration::SPTYPE_FLOAT3);
    if (StdMatSupplies(pkGeometry, SM_INPUT_COLOR))
        Add(NiShaderDeclaration::SPUSAGE_COLOR, 0, SM_INPUT_COLOR, NiShaderDeclaration::SPTYPE_UBYTECOLOR);
    // Sets are tested one by one here, so a gap is passed over and each set keeps its own semantic
    // index: sets 0 and 2 give TEXCOORD 0 and 2.
    for (unsigned int k = 0; k < SM_UV_SETS; k++)
        if (StdMatSupplies(pkGeometry, SM_INPUT_TEXCOORD0 + k))
            Add(NiShaderDeclaration::SPUSAGE_TEXCOORD, k, SM_INPUT_TEXCOORD0 + k, NiShaderDeclaration::SPTYPE_FLOAT2);
    if (StdMatHasTangentFrame(pkGeometry))
    {
        Add(NiShaderDeclaration::SPUSAGE_BINORMAL, 0, SM_INPUT_BINORMAL, NiShaderDeclaration::SPTYPE_FLOAT3);
        Add(NiShaderDeclaration::SPUSAGE_TANGENT, 0, SM_INPUT_TANGENT, NiShaderDeclaration::SPTYPE_FLOAT3);
    }
    // The list has no separate count; readers find its end by this semantic index. The other
    // fields of the marker entry are left as they were.
    pkInputs[uiCount].m_uiSemanticIndex = NiShaderDeclaration::VERTEX_INPUT_END;
    return true;
}

// Declares the inputs from the descriptor alone, without seeing a geometry. A null shader or a
// failed declaration returns false before any entry is set.
bool NiStandardMaterial::InitializeShader(NiShader* pkShader, const NiMaterialDescriptor& kDesc, RenderPassDescriptor*,
                                          unsigned int)
{
    // At most 15 entries are set below: position, two blend inputs, normal, colour, eight texture
    // sets, binormal and tangent.
    NiShaderDeclarationPtr spDecl = pkShader ? pkShader->CreateShaderDeclaration(15, 1) : nullptr;
    if (!spDecl)
        return false;
    SMDesc kStd;
    for (unsigned int i = 0; i < 4; i++)
        kStd.SetWord(i, kDesc.GetWord(i));
    unsigned int uiEntry = 0;
    // Entries are numbered in call order with no gaps, so moving a call changes the position of
    // each later input.
    auto Set = [&](unsigned int uiInput, unsigned int uiType) { spDecl->SetEntry(uiEntry++, uiInput, uiType, 0); };
    Set(SM_INPUT_POSITION, NiShaderDeclaration::SPTYPE_FLOAT3);
    if (kStd.Get(SMDesc::TRANSFORM) == 1)
    {
        Set(SM_INPUT_BLENDWEIGHT, NiShaderDeclaration::SPTYPE_FLOAT4);
        Set(SM_INPUT_BLENDINDICES, NiShaderDeclaration::SPTYPE_UBYTE4);
    }
    else if (kStd.Get(SMDesc::TRANSFORM) == 2)
        Set(SM_INPUT_BLENDWEIGHT, NiShaderDeclaration::SPTYPE_FLOAT4);
    if (kStd.Get(SMDesc::NORMAL) != 0)
        Set(SM_INPUT_NORMAL, NiShaderDeclaration::SPTYPE_FLOAT3);
    if (kStd.Get(SMDesc::VERTEXCOLORS))
        Set(SM_INPUT_COLOR, NiShaderDeclaration::SPTYPE_UBYTECOLOR);
    // The count stands for consecutive sets from the first: a count of 2 declares input kinds 5
    // and 6.
    for (unsigned int k = 0; k < kStd.Get(SMDesc::INPUTUVCOUNT) && k < SM_UV_SETS; k++)
        Set(SM_INPUT_TEXCOORD0 + k, NiShaderDeclaration::SPTYPE_FLOAT2);
    if (kStd.Get(SMDesc::NORMAL) == 2)
    {
        Set(SM_INPUT_BINORMAL, NiShaderDeclaration::SPTYPE_FLOAT3);
        Set(SM_INPUT_TANGENT, NiShaderDeclaration::SPTYPE_FLOAT3);
    }
    return true;
}
