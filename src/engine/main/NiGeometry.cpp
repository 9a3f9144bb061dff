/*
 * Ties a drawable object to its vertex data, its skin, the property and effect states pushed down
 * to it, and a list of material slots that supply its shader. The update passes store the states
 * and flag the slots. At draw time the active slot is answered as cheaply as possible: by its kept
 * shader, then by the key that shader was accepted under, and last by the material itself. The
 * record of source stamps behind the cheapest key check serves one slot at a time. In streaming,
 * LoadBinary reads the fields, LinkObject resolves the data and skin pointers, and PostLinkObject
 * then checks that the skin fits the mesh.
 */
#include "engine/main/NiGeometry.h"

#include <vector>

#include "engine/main/NiCollisionObject.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiShaderInputRevision.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTimeController.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/main/NiVisibleArray.h"

NiImplementRTTI(NiGeometry, NiAVObject);

NiGeometry::NiGeometry() : m_kMaterials(0, 1), m_uiActiveMaterial(NO_MATERIAL), m_bDefaultMaterialDirtyFlag(true)
{}

NiGeometry::NiGeometry(NiGeometryData* pkModelData)
    : m_spModelData(pkModelData), m_kMaterials(0, 1), m_uiActiveMaterial(NO_MATERIAL), m_bDefaultMaterialDirtyFlag(true)
{}

NiGeometry::~NiGeometry()
{
    // The array holds plain pointers to slots made in AddMaterial, so they must be deleted by
    // hand; the smart pointers below would release themselves.
    RemoveAllMaterials();
    m_spModelData = nullptr;
    m_spSkinInstance = nullptr;
    m_spShaderDecl = nullptr;
    m_spEffectState = nullptr;
    m_spPropertyState = nullptr;
}

void NiGeometry::RemoveAllMaterials()
{
    for (unsigned int i = 0; i < m_kMaterials.GetSize(); i++)
        delete m_kMaterials.GetAt(i);
    m_kMaterials.RemoveAll();
    // This pointer names one of the slots just deleted. Left in place, it could match a later slot
    // allocated at the same address and pair it with the old stamps.
    m_pkSourcesSlot = nullptr;
    m_uiActiveMaterial = NO_MATERIAL;
}

// Virtual appending takes precedence over the visible set. With neither in the culling process,
// the geometry is not recorded anywhere.
void NiGeometry::OnVisible(NiCullingProcess& kCuller)
{
    if (kCuller.GetUseVirtualAppend())
        kCuller.AppendVirtual(*this);
    else if (kCuller.GetVisibleSet())
        kCuller.GetVisibleSet()->Add(*this);
}

// Clearing sets NOT_FLAGGED, not CURRENT. The difference matters to GeometrySlotFlagged: a CURRENT
// slot counts as flagged again while the default material flag is set, a NOT_FLAGGED slot does
// not.
void NiGeometry::SetMaterialNeedsUpdate(bool bNeedsUpdate)
{
    for (unsigned int i = 0; i < m_kMaterials.GetSize(); i++)
        m_kMaterials.GetAt(i)->m_uiState = bNeedsUpdate ? NiMaterialSlot::NEEDS_UPDATE : NiMaterialSlot::NOT_FLAGGED;
}

void NiGeometry::UpdatePropertiesDownward(NiPropertyState* pkParentState)
{
    NiPropertyStatePtr spState = PushLocalProperties(pkParentState, true);
    // A pass that gives the geometry the properties it held keeps its state, and with it the
    // stamp its material's kept answer was given under (a model laid again is passed anew).
    if (!m_spPropertyState || !spState || !m_spPropertyState->HoldsSamePropertiesAs(*spState))
        m_spPropertyState = spState;
    // The slots are flagged even when the old state was kept. That is cheap, because KeptKeyHolds
    // can then clear the flag by comparing stamps without asking the material.
    SetMaterialNeedsUpdate(true);
}

// Replaces the state without flagging the slots, unlike UpdatePropertiesDownward. The parent's
// property revision is moved instead; a geometry without a parent has none to move.
void NiGeometry::SetPropertyState(NiPropertyState* pkState)
{
    m_spPropertyState = pkState;
    if (m_pkParent)
        m_pkParent->MovePropertyRevision();
}

// The state is shared with whoever passed it, not copied, and may be null. KeptKeyHolds counts a
// null effect state as stamp 0.
void NiGeometry::UpdateEffectsDownward(NiDynamicEffectState* pkParentState)
{
    m_spEffectState = pkParentState;
    SetMaterialNeedsUpdate(true);
}

// A skin decides the bound ahead of the model data, since the bones move the vertices away from
// where the data's own bound has them. With neither, the previous world bound stays.
void NiGeometry::UpdateWorldBound()
{
    if (m_spSkinInstance)
    {
        m_spSkinInstance->UpdateGeometryWorldBound(m_kWorld, m_kWorldBound);
    }
    else if (m_spModelData)
    {
        m_kWorldBound.Update(m_spModelData->GetBound(), m_kWorld);
    }
}

// Runs after LinkObject, as it needs the resolved data and skin. The first failed check marks the
// stream corrupt and ends the method, so the later checks may rely on the earlier ones.
void NiGeometry::PostLinkObject(NiStream& kStream)
{
    NiAVObject::PostLinkObject(kStream);
    // The skin's root parent and bones are plain pointers: outside this shape's scene they die with
    // the stream where a caller keeps this scene alone. A shape in no scene (one another object
    // holds, as an emitter's mesh) asks for any of the scenes.
    if (m_spSkinInstance && !m_spSkinInstance->BonesStandBeside(kStream, kStream.SceneOwner(this)))
    {
        kStream.SetCorrupt("skin bones stand outside the skinned shape's scene");
        return;
    }
    // Skinning writes each weighted vertex of the data: every bone's vertex
    // index must name a vertex of this geometry.
    NiSkinData* pkSkinData = m_spSkinInstance ? m_spSkinInstance->GetSkinData() : nullptr;
    // Without skin data or model data there are no indices to compare, and the shape is accepted
    // as it stands.
    if (!pkSkinData || !m_spModelData)
        return;
    NiSkinPartition* pkPartition = NiDynamicCast(NiSkinPartition, m_spSkinInstance->GetSkinPartition());
    // The partition has its own vertex and bone references, so it is measured against both counts
    // before the bones' weight lists are walked.
    if (pkPartition && !pkPartition->FitsMesh(m_spModelData->GetVertexCount(), pkSkinData->GetBoneCount()))
    {
        kStream.SetCorrupt("skin partition beyond the geometry or its bones");
        return;
    }
    const NiSkinData::BoneRecord* pkBones = pkSkinData->GetBoneData();
    for (unsigned int b = 0; b < pkSkinData->GetBoneCount(); b++)
    {
        // A bone without a weight list is passed over, whatever count it gives.
        for (unsigned short j = 0; pkBones[b].m_pkBoneVertData && j < pkBones[b].m_usVerts; j++)
        {
            // Valid indices run from 0 to the vertex count minus one: with 100 vertices, 99 passes
            // and 100 marks the stream corrupt.
            if (pkBones[b].m_pkBoneVertData[j].m_usVert >= m_spModelData->GetVertexCount())
            {
                kStream.SetCorrupt("skin weight on a vertex beyond the geometry");
                return;
            }
        }
    }
}

// The model data can be shared with other geometries (CopyMembers shares it), so purging here
// drops the renderer's copy for all of them.
void NiGeometry::PurgeRendererData(NiRenderer* pkRenderer)
{
    NiAVObject::PurgeRendererData(pkRenderer);
    if (pkRenderer && m_spModelData)
        pkRenderer->PurgeGeometryData(m_spModelData);
}

// Draws nothing at this level: it gives each controller its call before display, and the renderer
// argument is not used.
void NiGeometry::RenderImmediate(NiRenderer*)
{
    for (NiTimeController* pk = GetControllers(); pk; pk = pk->GetNext())
        pk->OnPreDisplay();
}

void NiGeometry::SetModelData(NiGeometryData* pkModelData)
{
    // Null is ignored, so this method can't take the data away from a geometry; the collision
    // object is left alone as well.
    if (!pkModelData)
        return;
    if (NiCollisionObject* pkCollision = GetCollisionObject())
    {
        pkCollision->Notify();
        pkCollision->UpdateWorldData();
    }
    m_spModelData = pkModelData;
}

void NiGeometry::CalculateNormals()
{
    if (m_spModelData)
        m_spModelData->CalculateNormals();
}

// Starts from STATIC and moves to VOLATILE on the first reason found; no later step moves it back.
// The result is stored in the model data, so geometries sharing that data share the answer of the
// last call.
void NiGeometry::SetDataConsistency(bool bSkipRendererCheck)
{
    if (!m_spModelData)
        return;
    NiGeometryData::Consistency eConsistency = NiGeometryData::STATIC;
    // One controller that changes vertices is enough, so the search stops there.
    for (NiTimeController* pk = GetControllers(); pk; pk = pk->GetNext())
    {
        if (pk->IsVertexController())
        {
            eConsistency = NiGeometryData::VOLATILE;
            break;
        }
    }
    // Skinned geometry is deformed on the processor every frame unless it has partitions
    // and the renderer skins on the device.
    if (m_spSkinInstance)
    {
        // Example: a skin with a partition and no vertex controller stays STATIC when the renderer
        // check is skipped, and turns VOLATILE when the check runs on a renderer without
        // CAPS_HARDWARESKINNING. Without a partition it is VOLATILE either way.
        if (!m_spSkinInstance->GetSkinPartition())
            eConsistency = NiGeometryData::VOLATILE;
        else if (!bSkipRendererCheck)
        {
            const NiRenderer* pkRenderer = NiRenderer::GetRenderer();
            // With no renderer there are no flags to read, and the consistency chosen so far
            // stands.
            if (pkRenderer && (pkRenderer->GetFlags() & NiRenderer::CAPS_HARDWARESKINNING) == 0)
                eConsistency = NiGeometryData::VOLATILE;
        }
    }
    m_spModelData->SetConsistency(eConsistency);
}

// Compares by pointer, so two materials of equal content are different here. AddMaterial refuses
// duplicates, which leaves at most one slot to find.
int NiGeometry::FindMaterial(const NiMaterial* pkMaterial) const
{
    for (unsigned int i = 0; i < m_kMaterials.GetSize(); i++)
        if (m_kMaterials.GetAt(i)->m_spMaterial == pkMaterial)
            return static_cast<int>(i);
    return -1;
}

// Returns false for null and for a material already held; in the second case the existing slot
// keeps its old extra data.
bool NiGeometry::AddMaterial(NiMaterial* pkMaterial, uint32_t uiExtraData)
{
    if (!pkMaterial || FindMaterial(pkMaterial) >= 0)
        return false;
    // The slot belongs to this geometry until RemoveAllMaterials. It starts flagged and without a
    // shader, so the first request for one goes to the material.
    NiMaterialSlot* pkSlot = new NiMaterialSlot;
    pkSlot->m_spMaterial = pkMaterial;
    pkSlot->m_uiExtraData = uiExtraData;
    m_kMaterials.Add(pkSlot);
    return true;
}

// Null means no active material and counts as success, while the slots stay in place.
bool NiGeometry::AddAndActivateMaterial(NiMaterial* pkMaterial, uint32_t uiExtraData)
{
    if (!pkMaterial)
    {
        m_uiActiveMaterial = NO_MATERIAL;
        return true;
    }
    int iFound = FindMaterial(pkMaterial);
    if (iFound >= 0)
    {
        // The slot is reused as it is: its kept shader survives, and the extra data passed in is
        // dropped.
        m_uiActiveMaterial = static_cast<unsigned int>(iFound);
        return true;
    }
    AddMaterial(pkMaterial, uiExtraData);
    // The new slot is the last one: with two slots before, the size is now 3 and the active index
    // 2.
    m_uiActiveMaterial = m_kMaterials.GetSize() - 1;
    return true;
}

// A material without a slot does not leave the former one active: the index becomes NO_MATERIAL
// and the result is false.
bool NiGeometry::SetActiveMaterial(const NiMaterial* pkMaterial)
{
    const int iFound = pkMaterial ? FindMaterial(pkMaterial) : -1;
    m_uiActiveMaterial = iFound >= 0 ? static_cast<unsigned int>(iFound) : NO_MATERIAL;
    return iFound >= 0;
}

// A name that yields no material arrives as null, which clears the active material and still
// returns true. A caller that must know whether the name was found has to look at
// GetActiveMaterial.
bool NiGeometry::AddAndActivateMaterialByName(const NiFixedString& kName, uint32_t uiExtraData)
{
    return AddAndActivateMaterial(NiMaterialLibrary::CreateMaterialByName(kName), uiExtraData);
}

bool NiGeometry::GetInputSourceStamps(uint64_t (&auiStamps)[INPUT_SOURCES]) const
{
    const NiGeometryData* pkData = m_spModelData;
    const NiGeometryData::RendererData* pkDataRenderer = pkData ? pkData->GetRendererData() : nullptr;
    const NiSkinPartition* pkPartition =
        m_spSkinInstance ? NiDynamicCast(NiSkinPartition, m_spSkinInstance->GetSkinPartition()) : nullptr;
    // The first partition's renderer data stands for all of them. The count and the array are both
    // tested before element 0 is read.
    const NiGeometryData::RendererData* pkPartRenderer =
        pkPartition && pkPartition->GetPartitionCount() > 0 && pkPartition->GetPartitions()
            ? pkPartition->GetPartitions()[0].m_pkRendererData
            : nullptr;
    auiStamps[SOURCE_DATA] = pkData ? pkData->GetInputStamp() : 0;
    auiStamps[SOURCE_DATA_RENDERER] = pkDataRenderer ? pkDataRenderer->GetInputStamp() : 0;
    auiStamps[SOURCE_PARTITION] = pkPartition ? pkPartition->GetInputStamp() : 0;
    auiStamps[SOURCE_PARTITION_RENDERER] = pkPartRenderer ? pkPartRenderer->GetInputStamp() : 0;
    // A stamp of 0 has two meanings that must be kept apart: no renderer data, which is a valid
    // state to compare, and renderer data that keeps no stamp, whose changes could not be noticed.
    // The second makes the whole answer false.
    return (!pkDataRenderer || auiStamps[SOURCE_DATA_RENDERER]) &&
           (!pkPartRenderer || auiStamps[SOURCE_PARTITION_RENDERER]);
}

// Answers without calling the material. The comparisons of pointers and numbers come first, and
// the stamps are gathered last, since that walks the data, the skin and its partition.
bool NiGeometry::KeptKeyHolds(const NiMaterialSlot* pkSlot) const
{
    const NiShaderInputKey& kKept = pkSlot->m_kInputKey;
    // Each part of the key must still match: the shared revision, the shader, the skin, and both
    // state stamps. A geometry without a property state never passes, while a missing effect state
    // compares as 0.
    if (pkSlot != m_pkSourcesSlot || !kKept.m_bFromSources || kKept.m_uiShared != NiShaderInputRevision::GetShared() ||
        kKept.m_pkShader != pkSlot->m_spCachedShader || kKept.m_pkSkin != m_spSkinInstance || !m_spPropertyState ||
        kKept.m_uiPropertyStamp != m_spPropertyState->GetStamp() ||
        kKept.m_uiEffectStamp != (m_spEffectState ? m_spEffectState->GetStamp() : 0))
        return false;
    // The sources' stamps as they stand now: one there without a stamp never holds.
    uint64_t auiStamps[INPUT_SOURCES];
    if (!GetInputSourceStamps(auiStamps))
        return false;
    for (unsigned int i = 0; i < INPUT_SOURCES; i++)
        if (auiStamps[i] != m_auiSourceStamps[i])
            return false;
    return true;
}

// Call it after the slot's key is stored, because it reads m_bFromSources from that key. Storing
// stamps for one slot displaces those of another, whose key then goes back to being checked by its
// material.
void NiGeometry::KeepKeySources(NiMaterialSlot* pkSlot)
{
    uint64_t auiStamps[INPUT_SOURCES];
    if (pkSlot->m_kInputKey.m_bFromSources && GetInputSourceStamps(auiStamps))
    {
        m_pkSourcesSlot = pkSlot;
        for (unsigned int i = 0; i < INPUT_SOURCES; i++)
            m_auiSourceStamps[i] = auiStamps[i];
    }
    else if (m_pkSourcesSlot == pkSlot)
    {
        // Drops the record only if it belongs to this slot; otherwise a slot whose key can't be
        // followed would wipe out the stamps of one that can.
        m_pkSourcesSlot = nullptr;
    }
}

namespace
{
// NEEDS_UPDATE counts as flagged whatever the default flag says, CURRENT only while that flag is
// set, and NOT_FLAGGED not at all.
bool GeometrySlotFlagged(const NiMaterialSlot* pkSlot, bool bDefaultMaterialDirty)
{
    return pkSlot->m_uiState == NiMaterialSlot::NEEDS_UPDATE ||
           (pkSlot->m_uiState == NiMaterialSlot::CURRENT && bDefaultMaterialDirty);
}
} // namespace

// Tries the cheap answers in order of cost and returns true when the kept shader may be used. On
// false, bKeyed tells the caller whether kKey was filled, so that the material need not be asked
// for the same key twice.
bool NiGeometry::TakeKeptShader(NiMaterialSlot* pkSlot, NiShaderInputKey& kKey, bool& bKeyed)
{
    bKeyed = false;
    const bool bFlagged = GeometrySlotFlagged(pkSlot, m_bDefaultMaterialDirtyFlag);
    // Marking the slot CURRENT also moves it out of NOT_FLAGGED, so from now on the default
    // material flag can flag it.
    if (!bFlagged && pkSlot->m_spCachedShader)
    {
        pkSlot->m_uiState = NiMaterialSlot::CURRENT;
        return true;
    }
    // A key describes the answer for a kept shader; without a shader there is nothing to compare,
    // and bKeyed stays false.
    if (!pkSlot->m_spCachedShader)
        return false;
    // A flagged slot asks the material again only when something its answer reads has moved
    // since the answer was given; a key that follows from its sources holds while none of them
    // moved, without asking.
    if (KeptKeyHolds(pkSlot))
    {
        pkSlot->m_uiState = NiMaterialSlot::CURRENT;
        return true;
    }
    bKeyed = pkSlot->m_spMaterial->GetShaderInputKey(pkSlot->m_spCachedShader, this, m_spSkinInstance,
                                                     m_spPropertyState, m_spEffectState, kKey);
    if (bKeyed && kKey == pkSlot->m_kInputKey)
    {
        // The same answer, read from sources renewed since: they are kept from now on.
        pkSlot->m_kInputKey = kKey;
        KeepKeySources(pkSlot);
        pkSlot->m_uiState = NiMaterialSlot::CURRENT;
        return true;
    }
    // Reached when the material gave no key or a different one. The kept shader may still be
    // right, which GetShaderFromActiveMaterial settles through IsShaderCurrent.
    return false;
}

// Does not create a shader and does not touch the active index. Null tells the caller to take the
// full path through the material.
NiShader* NiGeometry::GetKeptShaderFromMaterial(const NiMaterial* pkMaterial)
{
    const int iSlot = pkMaterial ? FindMaterial(pkMaterial) : -1;
    if (iSlot < 0)
        return nullptr;
    NiMaterialSlot* pkSlot = m_kMaterials.GetAt(static_cast<unsigned int>(iSlot));
    // The common answers first, before a key is made for the material to fill: a kept shader of a
    // slot not flagged, or of one whose key holds by its sources (TakeKeptShader's first steps).
    if (pkSlot->m_spCachedShader && (!GeometrySlotFlagged(pkSlot, m_bDefaultMaterialDirtyFlag) || KeptKeyHolds(pkSlot)))
    {
        pkSlot->m_uiState = NiMaterialSlot::CURRENT;
        return pkSlot->m_spCachedShader;
    }
    NiShaderInputKey kKey;
    bool bKeyed = false;
    return TakeKeptShader(pkSlot, kKey, bKeyed) ? static_cast<NiShader*>(pkSlot->m_spCachedShader) : nullptr;
}

// The full path: a kept shader if TakeKeptShader accepts it, else one the material still calls
// current, else a newly requested one. The last two renew the slot's key and source stamps.
NiShader* NiGeometry::GetShaderFromActiveMaterial()
{
    if (m_uiActiveMaterial == NO_MATERIAL || m_uiActiveMaterial >= m_kMaterials.GetSize())
        return nullptr;
    NiMaterialSlot* pkSlot = m_kMaterials.GetAt(m_uiActiveMaterial);
    if (!pkSlot)
        return nullptr;
    NiMaterial* pkMaterial = pkSlot->m_spMaterial;
    if (!pkMaterial)
        return pkSlot->m_spCachedShader;
    NiShaderInputKey kKey;
    bool bKeyed = false;
    if (TakeKeptShader(pkSlot, kKey, bKeyed))
        return pkSlot->m_spCachedShader;
    // The old key is dropped before the material is asked, so a path that ends without a new key
    // does not leave one describing an earlier answer.
    pkSlot->m_kInputKey = NiShaderInputKey();
    if (!pkSlot->m_spCachedShader ||
        !pkMaterial->IsShaderCurrent(pkSlot->m_spCachedShader, this, m_spSkinInstance, m_spPropertyState,
                                     m_spEffectState, pkSlot->m_uiExtraData))
    {
        NiShader* pkShader = pkMaterial->GetCurrentShader(this, m_spSkinInstance, m_spPropertyState, m_spEffectState,
                                                          pkSlot->m_uiExtraData);
        if (!pkShader)
            return nullptr;
        // A shader newly taken for this geometry prepares it once (alpha property, time
        // controller, declaration); a kept shader is not set up again each frame.
        pkSlot->m_spCachedShader = pkShader;
        // The setup comes before the key is taken, so the key describes the geometry as the shader
        // has prepared it, not as it was before.
        pkShader->SetupGeometry(this);
        pkMaterial->GetShaderInputKey(pkShader, this, m_spSkinInstance, m_spPropertyState, m_spEffectState,
                                      pkSlot->m_kInputKey);
    }
    else if (bKeyed)
    {
        // The material accepted the kept shader although its key had changed, so the key
        // TakeKeptShader obtained is stored. Without one the slot's key stays empty and the next
        // flagged request asks again.
        pkSlot->m_kInputKey = kKey;
    }
    // Must follow both branches above, as it decides from the key they stored whether the source
    // stamps can be kept.
    KeepKeySources(pkSlot);
    pkSlot->m_uiState = NiMaterialSlot::CURRENT;
    return pkSlot->m_spCachedShader;
}

// Unlike GetShaderFromActiveMaterial, this asks the material on every call, flagged or not, and
// leaves the slot's state, key and stamps unchanged.
NiShader* NiGeometry::GetCachedActiveShader() const
{
    if (m_uiActiveMaterial == NO_MATERIAL || m_uiActiveMaterial >= m_kMaterials.GetSize())
        return nullptr;
    NiMaterialSlot* pkSlot = m_kMaterials.GetAt(m_uiActiveMaterial);
    if (!pkSlot || !pkSlot->m_spMaterial || !pkSlot->m_spCachedShader)
        return nullptr;
    return pkSlot->m_spMaterial->IsShaderCurrent(pkSlot->m_spCachedShader, const_cast<NiGeometry*>(this),
                                                 m_spSkinInstance, m_spPropertyState, m_spEffectState,
                                                 pkSlot->m_uiExtraData)
               ? static_cast<NiShader*>(pkSlot->m_spCachedShader)
               : nullptr;
}

unsigned short NiGeometry::GetVertexCount() const
{
    return m_spModelData ? m_spModelData->GetVertexCount() : 0;
}

NiPoint3* NiGeometry::GetVertices() const
{
    return m_spModelData ? m_spModelData->GetVertices() : nullptr;
}

bool NiGeometry::ContainsVertexData(unsigned int uiSemantic) const
{
    return (m_spModelData && m_spModelData->ContainsVertexData(uiSemantic)) ||
           (m_spSkinInstance && m_spSkinInstance->ContainsVertexData(uiSemantic));
}

const NiMaterialSlot* NiGeometry::GetActiveMaterialInstance() const
{
    if (m_uiActiveMaterial == NO_MATERIAL || m_uiActiveMaterial >= m_kMaterials.GetSize())
        return nullptr;
    return m_kMaterials.GetAt(m_uiActiveMaterial);
}

NiMaterial* NiGeometry::GetActiveMaterial() const
{
    const NiMaterialSlot* pkSlot = GetActiveMaterialInstance();
    return pkSlot ? pkSlot->GetMaterial() : nullptr;
}

// The copy shares the model data and the skin instance with the source but gets slots of its own,
// which start flagged and without a shader. The property and effect states and the shader
// declaration are not copied here.
void NiGeometry::CopyMembers(NiGeometry* pkDest, NiCloningProcess& kCloning)
{
    pkDest->SetModelData(m_spModelData);
    pkDest->SetDefaultMaterialNeedsUpdateFlag(m_bDefaultMaterialDirtyFlag);
    NiAVObject::CopyMembers(pkDest, kCloning);
    pkDest->m_spSkinInstance = m_spSkinInstance;
    for (unsigned int i = 0; i < m_kMaterials.GetSize(); i++)
        pkDest->AddMaterial(m_kMaterials.GetAt(i)->m_spMaterial, m_kMaterials.GetAt(i)->m_uiExtraData);
    NiMaterial* pkActive = GetActiveMaterial();
    // The active material is looked up again in the destination and not copied as an index, since
    // the destination may already hold slots that shift the positions.
    int iActive = pkActive ? pkDest->FindMaterial(pkActive) : -1;
    pkDest->m_uiActiveMaterial = iActive >= 0 ? static_cast<unsigned int>(iActive) : NO_MATERIAL;
}

// Reads the fields in file order, which depends on the version. Older files hold at most one named
// shader, newer ones a list of materials and an active index.
void NiGeometry::LoadBinary(NiStream& kStream)
{
    NiAVObject::LoadBinary(kStream);
    // LinkObject fetches the two links in this same order, data first and skin second; the two
    // methods must change together.
    kStream.ReadLinkID(); // model data
    kStream.ReadLinkID(); // skin instance

    uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion < NI_STREAM_VERSION(20, 2, 0, 5))
    {
        uint8_t ucHasShader = 0;
        NiStreamLoadBinary(kStream, ucHasShader);
        if (ucHasShader)
        {
            NiFixedString kName;
            if (uiVersion >= NI_STREAM_VERSION(20, 1, 0, 1))
                kStream.LoadFixedString(kName);
            else
                kStream.LoadCStringAsFixedString(kName);
            uint32_t uiExtra = 0;
            NiStreamLoadBinary(kStream, uiExtra);
            // The material of the named shader, which the factory loads now.
            if (NiMaterialPtr spMaterial = NiSingleShaderMaterial::Create(kName.GetString(), true))
                AddAndActivateMaterial(spMaterial, uiExtra);
        }
    }
    else
    {
        uint32_t uiCount = 0;
        if (!kStream.LoadArraySize(uiCount, 8))
            return;
        // A name no material answers to makes no slot, so the file's entries are mapped to
        // the slots they made.
        std::vector<int> kSlotOfEntry;
        // A failed stream ends the loop, so a large count in a damaged file does not go on
        // producing entries.
        for (uint32_t i = 0; i < uiCount && !kStream.HasFailed(); i++)
        {
            NiFixedString kName;
            kStream.LoadFixedString(kName);
            uint32_t uiExtra = 0;
            NiStreamLoadBinary(kStream, uiExtra);
            NiMaterialPtr spMaterial = NiMaterialLibrary::CreateMaterialByName(kName);
            AddMaterial(spMaterial, uiExtra);
            // Example: entries A, an unknown name and B give slots 0, -1 and 1. An active index of
            // 2 then selects slot 1, and an active index of 1 selects none. An entry repeating a
            // material maps to the slot that material already has.
            kSlotOfEntry.push_back(spMaterial ? FindMaterial(spMaterial) : -1);
        }
        uint32_t uiActive = 0;
        NiStreamLoadBinary(kStream, uiActive);
        // The active index names one of the file's entries: its slot, or none.
        m_uiActiveMaterial = (uiActive < kSlotOfEntry.size() && kSlotOfEntry[uiActive] >= 0)
                                 ? static_cast<unsigned int>(kSlotOfEntry[uiActive])
                                 : NO_MATERIAL;
    }

    // For files before this version the flag keeps the value it had, which is true after
    // construction.
    if (uiVersion >= NI_STREAM_VERSION(20, 2, 0, 7))
    {
        uint8_t ucFlag = 0;
        NiStreamLoadBinary(kStream, ucFlag);
        m_bDefaultMaterialDirtyFlag = ucFlag != 0;
    }
}

void NiGeometry::LinkObject(NiStream& kStream)
{
    NiAVObject::LinkObject(kStream);
    m_spModelData = static_cast<NiGeometryData*>(kStream.GetObjectFromLinkID(&NiGeometryData::ms_RTTI));
    m_spSkinInstance = static_cast<NiSkinInstance*>(kStream.GetObjectFromLinkID(&NiSkinInstance::ms_RTTI));
}

bool NiGeometry::RegisterStreamables(NiStream& kStream)
{
    if (!NiAVObject::RegisterStreamables(kStream))
        return false;
    if (m_spModelData)
        m_spModelData->RegisterStreamables(kStream);
    if (m_spSkinInstance)
        m_spSkinInstance->RegisterStreamables(kStream);
    // Registers the same names that SaveBinary writes; a change to one loop needs the same change
    // in the other.
    for (unsigned int i = 0; i < m_kMaterials.GetSize(); i++)
        kStream.RegisterFixedString(m_kMaterials.GetAt(i)->m_spMaterial->GetName());
    return true;
}

// Writes the layout LoadBinary reads for the newest versions: the material list, the active index
// and the flag, with no version test here.
void NiGeometry::SaveBinary(NiStream& kStream)
{
    NiAVObject::SaveBinary(kStream);
    kStream.SaveLinkID(m_spModelData);
    kStream.SaveLinkID(m_spSkinInstance);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kMaterials.GetSize()));
    for (unsigned int i = 0; i < m_kMaterials.GetSize(); i++)
    {
        kStream.SaveFixedString(m_kMaterials.GetAt(i)->m_spMaterial->GetName());
        NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kMaterials.GetAt(i)->m_uiExtraData));
    }
    // NO_MATERIAL is written as 0xFFFFFFFF. On loading, it lies beyond the entries and so becomes
    // NO_MATERIAL again.
    NiStreamSaveFields(kStream, static_cast<uint32_t>(m_uiActiveMaterial),
                       static_cast<uint8_t>(m_bDefaultMaterialDirtyFlag ? 1 : 0));
}

// The material slots, the active index and the pushed down states take no part, so two geometries
// that differ just in their materials compare equal here.
bool NiGeometry::IsEqual(NiObject* pkObject)
{
    if (!NiAVObject::IsEqual(pkObject))
        return false;
    NiGeometry* pk = static_cast<NiGeometry*>(pkObject);
    if (!NiLinksEqual(m_spSkinInstance, pk->m_spSkinInstance))
        return false;
    if (m_bDefaultMaterialDirtyFlag != pk->m_bDefaultMaterialDirtyFlag)
        return false;
    return NiLinksEqual(m_spModelData, pk->m_spModelData);
}

void NiGeometry::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiAVObject::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiGeometry::ms_RTTI.GetName()));
}
