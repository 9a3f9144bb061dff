// Gathering a geometry's vertex inputs from its materials into its shader declaration.
#include "engine/main/NiGeometry.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiShaderDeclaration.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"

namespace
{
using DeclInput = NiShaderDeclaration::VertexInputEntry;

// Adds one input on stream 0 and advances the caller's count. GetDefaultInputs passes the same
// list and count through its calls, so the order of the calls is the order of the entries.
void DeclarationBuildAppend(DeclInput* pkList, unsigned int& uiCount, unsigned int uiInput, unsigned int uiType,
                            unsigned int uiUsage, unsigned int uiSemanticIndex)
{
    // One slot stays free for the end entry: at a count of 14 the test is 15 >= 16 and the
    // fifteenth input goes in, at 15 it is 16 >= 16 and the input is dropped. GetDefaultInputs can
    // then write to pkList[uiCount] without leaving the array.
    if (uiCount + 1 >= NiShaderDeclaration::VERTEX_INPUT_LIST_SIZE)
        return;
    DeclInput& kEntry = pkList[uiCount++];
    kEntry.m_uiStream = 0;
    kEntry.m_uiInput = uiInput;
    kEntry.m_uiType = uiType;
    kEntry.m_kSemantic = NiShaderDeclaration::GetSemantic(uiUsage);
    kEntry.m_uiSemanticIndex = uiSemanticIndex;
    kEntry.m_uiExtra = 0;
}

// Asks a material for its inputs into the scratch list: merged on true; on false a first
// entry of "no declaration" asks for the geometry's defaults.
bool DeclarationBuildAsk(NiGeometry* pkGeometry, const NiMaterialSlot* pkSlot, DeclInput* pkScratch,
                         DeclInput* pkGathered, unsigned int& uiGathered, bool& bNeedDefaults)
{
    // The same scratch list serves one material after another, so what the previous one wrote has
    // to be cleared first.
    for (unsigned int i = 0; i < NiShaderDeclaration::VERTEX_INPUT_LIST_SIZE; i++)
        pkScratch[i] = DeclInput();
    // With the end entry in first place, a material that answers true without writing anything
    // merges no inputs.
    pkScratch[0].m_uiSemanticIndex = NiShaderDeclaration::VERTEX_INPUT_END;
    if (pkSlot->GetMaterial()->GetVertexInputSemantics(pkGeometry, pkSlot->GetMaterialExtraData(), pkScratch))
    {
        NiShaderDeclaration::MergeInputs(pkGathered, uiGathered, pkScratch);
        return true;
    }
    if (pkScratch[0].m_uiSemanticIndex == NiShaderDeclaration::VERTEX_INPUT_NO_DECLARATION)
        bNeedDefaults = true;
    return false;
}
} // namespace

// Position is unconditional; the other inputs depend on what the geometry holds. With everything
// present the list reaches exactly 15 inputs (position, two for skinning, normal, colour, eight
// texture sets, binormal and tangent), which is all that DeclarationBuildAppend accepts. One more
// kind of input would need a larger VERTEX_INPUT_LIST_SIZE.
void NiShaderDeclaration::GetDefaultInputs(const NiGeometry* pkGeometry, VertexInputEntry* pkList)
{
    unsigned int uiCount = 0;
    DeclarationBuildAppend(pkList, uiCount, SHADERPARAM_NI_POSITION, SPTYPE_FLOAT3, SPUSAGE_POSITION, 0);
    const NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    const NiSkinPartition* pkPartition = pkSkin ? NiDynamicCast(NiSkinPartition, pkSkin->GetSkinPartition()) : nullptr;
    if (pkPartition)
    {
        DeclarationBuildAppend(pkList, uiCount, SHADERPARAM_NI_BLENDWEIGHT, SPTYPE_FLOAT3, SPUSAGE_BLENDWEIGHT, 0);
        // Bone indices are added only when the first partition has a bone palette; the later
        // partitions are not looked at.
        if (pkPartition->GetPartitionCount() > 0 && pkPartition->GetPartitions() &&
            pkPartition->GetPartitions()[0].m_pucBonePalette)
            DeclarationBuildAppend(pkList, uiCount, SHADERPARAM_NI_BLENDINDICES, SPTYPE_UBYTE4, SPUSAGE_BLENDINDICES,
                                   0);
    }
    if (pkGeometry->ContainsVertexData(SHADERPARAM_NI_NORMAL))
        DeclarationBuildAppend(pkList, uiCount, SHADERPARAM_NI_NORMAL, SPTYPE_FLOAT3, SPUSAGE_NORMAL, 0);
    if (pkGeometry->ContainsVertexData(SHADERPARAM_NI_COLOR))
        DeclarationBuildAppend(pkList, uiCount, SHADERPARAM_NI_COLOR, SPTYPE_UBYTECOLOR, SPUSAGE_COLOR, 0);
    // The parameter number gives the texture set: TEXCOORD0 is parameter 5, so parameter 7 becomes
    // semantic index 2. A missing set leaves a gap in the indices and does not renumber the sets
    // after it.
    for (unsigned int uiInput = SHADERPARAM_NI_TEXCOORD0; uiInput <= SHADERPARAM_NI_TEXCOORD7; uiInput++)
    {
        if (pkGeometry->ContainsVertexData(uiInput))
            DeclarationBuildAppend(pkList, uiCount, uiInput, SPTYPE_FLOAT2, SPUSAGE_TEXCOORD,
                                   uiInput - SHADERPARAM_NI_TEXCOORD0);
    }
    const NiGeometryData* pkData = pkGeometry->GetModelData();
    // Binormal and tangent go in as a pair or not at all, and only when at least one of the 0xF000
    // data flags is set.
    if (pkData && (pkData->GetDataFlags() & 0xF000) != 0 && pkGeometry->ContainsVertexData(SHADERPARAM_NI_BINORMAL) &&
        pkGeometry->ContainsVertexData(SHADERPARAM_NI_TANGENT))
    {
        DeclarationBuildAppend(pkList, uiCount, SHADERPARAM_NI_BINORMAL, SPTYPE_FLOAT3, SPUSAGE_BINORMAL, 0);
        DeclarationBuildAppend(pkList, uiCount, SHADERPARAM_NI_TANGENT, SPTYPE_FLOAT3, SPUSAGE_TANGENT, 0);
    }
    pkList[uiCount].m_uiSemanticIndex = VERTEX_INPUT_END;
}

bool NiShaderDeclaration::BuildForGeometry(NiGeometry* pkGeometry)
{
    if (!pkGeometry)
        return false;
    DeclInput akGathered[VERTEX_INPUT_LIST_SIZE];
    DeclInput akScratch[VERTEX_INPUT_LIST_SIZE];
    unsigned int uiGathered = 0;
    bool bNeedDefaults = false;
    bool bAnswered = false;

    // The active material is asked first. Since MergeInputs keeps the entry already gathered for a
    // semantic and index, its stream and type win over those of later materials.
    const unsigned int uiActive = pkGeometry->GetActiveMaterialIndex();
    if (uiActive < pkGeometry->GetMaterialCount())
    {
        const NiMaterialSlot* pkSlot = pkGeometry->GetMaterialInstance(uiActive);
        if (pkSlot && pkSlot->GetMaterial())
            bAnswered = DeclarationBuildAsk(pkGeometry, pkSlot, akScratch, akGathered, uiGathered, bNeedDefaults);
    }

    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer)
        return false;
    NiMaterial* pkDefault = pkRenderer->GetDefaultMaterial();
    const NiMaterialSlot* pkDefaultSlot = nullptr;
    for (unsigned int i = 0; i < pkGeometry->GetMaterialCount(); i++)
    {
        const NiMaterialSlot* pkSlot = pkGeometry->GetMaterialInstance(i);
        // The active slot has been asked above, and empty slots have nothing to ask.
        if (i == uiActive || !pkSlot || !pkSlot->GetMaterial())
            continue;
        // The renderer's default material is put off until the others have been asked, so its
        // inputs only fill in what they left out.
        if (pkSlot->GetMaterial() == pkDefault)
        {
            pkDefaultSlot = pkSlot;
            continue;
        }
        // A missing declaration counts only for the active and the default material; from the
        // other materials this flag is dropped.
        bool bUnused = false;
        if (DeclarationBuildAsk(pkGeometry, pkSlot, akScratch, akGathered, uiGathered, bUnused))
            bAnswered = true;
    }

    bool bUseDefaults = bNeedDefaults;
    // With nothing gathered so far, the default material is added to the geometry, and the first
    // slot that holds it is the one asked below.
    if (pkDefault && uiGathered == 0)
    {
        pkGeometry->AddMaterial(pkDefault, 0xFFFFFFFF);
        const NiMaterialSlot* pkFirst = nullptr;
        for (unsigned int i = 0; i < pkGeometry->GetMaterialCount() && !pkFirst; i++)
        {
            const NiMaterialSlot* pkSlot = pkGeometry->GetMaterialInstance(i);
            if (pkSlot && pkSlot->GetMaterial() == pkDefault)
                pkFirst = pkSlot;
        }
        if (pkFirst)
            pkDefaultSlot = pkFirst;
    }
    if (pkDefaultSlot)
    {
        bool bDefaultNeeds = false;
        if (DeclarationBuildAsk(pkGeometry, pkDefaultSlot, akScratch, akGathered, uiGathered, bDefaultNeeds))
            bAnswered = true;
        else if (bDefaultNeeds)
            bUseDefaults = true;
    }
    if (!bUseDefaults && !bAnswered)
        return false;
    // The geometry's own inputs are merged last: if a material already asked for POSITION 0, the
    // default POSITION 0 is skipped.
    if (bUseDefaults)
    {
        for (DeclInput& kEntry : akScratch)
            kEntry = DeclInput();
        GetDefaultInputs(pkGeometry, akScratch);
        MergeInputs(akGathered, uiGathered, akScratch);
    }

    // The stream count is the highest stream number plus one, so inputs on streams 0 and 2 give
    // three streams, with stream 1 empty.
    unsigned int uiStreams = 0;
    for (unsigned int i = 0; i < uiGathered; i++)
        if (akGathered[i].m_uiStream + 1 > uiStreams)
            uiStreams = akGathered[i].m_uiStream + 1;
    // One entry count is passed for all streams, so it is that of the fullest: four inputs on
    // stream 0 and two on stream 1 ask for 4 entries and 2 streams.
    unsigned int uiMaxEntries = 0;
    for (unsigned int s = 0; s < uiStreams; s++)
    {
        unsigned int uiInStream = 0;
        for (unsigned int i = 0; i < uiGathered; i++)
            uiInStream += akGathered[i].m_uiStream == s ? 1 : 0;
        if (uiInStream > uiMaxEntries)
            uiMaxEntries = uiInStream;
    }

    NiShaderDeclarationPtr spDecl = pkRenderer->CreateShaderDeclaration(uiMaxEntries, uiStreams);
    if (!spDecl)
        return false;
    for (unsigned int s = 0; s < uiStreams; s++)
    {
        // Slots are numbered afresh in each stream and filled from 0 without gaps, in gathering
        // order. An input still at 0xFFFFFFFF becomes -1 in the cast, which is
        // SHADERPARAM_INVALID.
        unsigned int uiIndex = 0;
        for (unsigned int i = 0; i < uiGathered; i++)
        {
            const DeclInput& kEntry = akGathered[i];
            if (kEntry.m_uiStream == s)
                spDecl->SetEntry(s, uiIndex++, static_cast<int>(kEntry.m_uiInput), kEntry.m_uiType, kEntry.m_kSemantic,
                                 kEntry.m_uiSemanticIndex, kEntry.m_uiExtra);
        }
    }
    pkGeometry->SetShaderDeclaration(spDecl);
    return true;
}
