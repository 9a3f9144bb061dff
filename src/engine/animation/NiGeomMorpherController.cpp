/*
 * Blends the vertex positions of a geometry from weighted target shapes, in two steps: Update
 * decides that a morph is due and sets m_bNeedPreDisplay, and OnPreDisplay later runs Morph and
 * clears the flag. When the task manager may be used, Update also queues a pooled task that calls
 * the same OnPreDisplay earlier, so the flag keeps the display pass from morphing a second time.
 * The slot array pairs each target of the morph data with an interpolator and a weight, so a
 * change of morph data goes through ResetSlots. Loading fills the slots first and checks them
 * against the morph data at link time.
 */
#include "engine/animation/NiGeomMorpherController.h"

#include "engine/animation/NiBlendValueInterpolators.h"
#include "engine/main/NiBound.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiParallelUpdateTaskManager.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTaskPool.h"
#include "engine/main/NiViewerStrings.h"

#include <cstring>
#include <vector>

NiImplementRTTI(NiGeomMorpherController, NiInterpController);
NiImplementCreateObject(NiGeomMorpherController);
NiImplementRTTI(NiGeomMorpherUpdateTask, NiTask);

bool NiGeomMorpherController::ms_bUseTaskManager = false;
// Read by CopyMembers at the moment of cloning, so changing it leaves existing controllers as they
// are.
bool NiGeomMorpherController::ms_bAlwaysUpdateClones = false;

namespace
{
// Weights strictly between -0.001 and 0.001 count as zero in Morph, which saves a pass over the
// vertices: 0.0005 is skipped, 0.002 is applied.
constexpr float MORPH_WEIGHT_EPSILON = 0.001f;
constexpr unsigned int MORPH_FIRST_TASK_BLOCK = 8;
// Answer of GetInterpolatorIndex for an unknown name. Its search also stops before this value, so
// a found slot can't be mistaken for a miss.
constexpr uint16_t MORPH_NO_INDEX = 0xFFFF;
} // namespace

NiGeomMorpherController::NiGeomMorpherController()
    : m_usMorpherFlags(0),
      m_pkInterpItems(nullptr),
      m_uiNumInterpItems(0),
      m_bNeedPreDisplay(false),
      m_bAlwaysUpdate(false)
{}

// No target is attached yet, so the bound is left alone here; SetTarget computes it once a
// geometry arrives.
NiGeomMorpherController::NiGeomMorpherController(NiMorphData* pkData) : NiGeomMorpherController()
{
    SetMorphData(pkData, false);
}

NiGeomMorpherController::~NiGeomMorpherController()
{
    delete[] m_pkInterpItems;
}

NiGeometry* NiGeomMorpherController::GetTargetGeometry() const
{
    return NiDynamicCast(NiGeometry, m_pkTarget);
}

// Rebuilds the slots to match the current morph data, so m_spMorphData must be assigned first. Old
// weights and interpolator references are dropped; the new slots start with weight 0 and no
// interpolator. Without morph data, or with no targets, the array is null and the count 0, which
// the loops and index checks rely on.
void NiGeomMorpherController::ResetSlots()
{
    delete[] m_pkInterpItems;
    m_pkInterpItems = nullptr;
    m_uiNumInterpItems = m_spMorphData ? m_spMorphData->GetNumTargets() : 0;
    if (m_uiNumInterpItems)
        m_pkInterpItems = new InterpItem[m_uiNumInterpItems];
}

void NiGeomMorpherController::SetMorphData(NiMorphData* pkData, bool bUpdateBound)
{
    m_spMorphData = pkData;
    ResetSlots();
    if (bUpdateBound)
        UpdateBound();
}

// An index past the slots reads as 0 here and is ignored by SetWeight, so callers may ask before
// morph data is set.
float NiGeomMorpherController::GetWeight(unsigned int uiIndex) const
{
    return uiIndex < m_uiNumInterpItems ? m_pkInterpItems[uiIndex].m_fWeight : 0.0f;
}

// The value lasts only until the next Morph if the slot's interpolator delivers a value. In slot 0
// of relative data it is replaced by 1.
void NiGeomMorpherController::SetWeight(unsigned int uiIndex, float fWeight)
{
    if (uiIndex < m_uiNumInterpItems)
        m_pkInterpItems[uiIndex].m_fWeight = fWeight;
}

// An object that is not a geometry is turned into a null target rather than kept, so m_pkTarget is
// either null or a geometry. The bound needs both target and morph data; whichever of them comes
// second triggers it, here or in SetMorphData.
void NiGeomMorpherController::SetTarget(NiObjectNET* pkTarget)
{
    NiInterpController::SetTarget(NiIsKindOf(NiGeometry, pkTarget) ? pkTarget : nullptr);
    if (m_pkTarget && m_spMorphData)
        UpdateBound();
}

bool NiGeomMorpherController::IsTargetTypeValid(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiGeometry, pkTarget);
}

// ---------------------------------------------------------------------------
// Interpolator slots

unsigned short NiGeomMorpherController::GetInterpolatorCount() const
{
    return static_cast<unsigned short>(m_uiNumInterpItems);
}

const char* NiGeomMorpherController::GetInterpolatorID(unsigned short usIndex)
{
    if (!m_spMorphData || usIndex >= m_uiNumInterpItems)
        return nullptr;
    return m_spMorphData->GetTargetName(usIndex);
}

// Names are compared exactly, including case. Unnamed targets are passed over, and of two targets
// with the same name the lower index wins.
unsigned short NiGeomMorpherController::GetInterpolatorIndex(const char* pcID) const
{
    if (!pcID || !m_spMorphData)
        return MORPH_NO_INDEX;
    for (unsigned int i = 0; i < m_uiNumInterpItems && i < MORPH_NO_INDEX; i++)
    {
        const char* pcName = m_spMorphData->GetTargetName(i);
        if (pcName && strcmp(pcName, pcID) == 0)
            return static_cast<unsigned short>(i);
    }
    return MORPH_NO_INDEX;
}

NiInterpolator* NiGeomMorpherController::GetInterpolator(unsigned short usIndex) const
{
    return usIndex < m_uiNumInterpItems ? static_cast<NiInterpolator*>(m_pkInterpItems[usIndex].m_spInterpolator)
                                        : nullptr;
}

void NiGeomMorpherController::SetInterpolator(NiInterpolator* pkInterpolator, unsigned short usIndex)
{
    if (usIndex < m_uiNumInterpItems)
        m_pkInterpItems[usIndex].m_spInterpolator = pkInterpolator;
}

// Makes the key range the union of the slots' active ranges: slots active over 0 to 2 and 1 to 5
// give 0 to 5. Under a manager the range is left untouched.
void NiGeomMorpherController::ResetTimeExtrema()
{
    if (GetManagerControlled())
        return;
    // An inverted range to start from, so the first interpolator replaces both ends. With no
    // interpolator in the slots it stays inverted.
    m_fLoKeyTime = FLT_MAX;
    m_fHiKeyTime = -FLT_MAX;
    for (unsigned int i = 0; i < m_uiNumInterpItems; i++)
    {
        NiInterpolator* pkInterp = m_pkInterpItems[i].m_spInterpolator;
        if (!pkInterp)
            continue;
        float fBegin = 0.0f, fEnd = 0.0f;
        pkInterp->GetActiveTimeRange(fBegin, fEnd);
        if (fBegin < m_fLoKeyTime)
            m_fLoKeyTime = fBegin;
        if (fEnd > m_fHiKeyTime)
            m_fHiKeyTime = fEnd;
    }
}

// The pose starts from the slot's current weight, so it holds the shape as last morphed or set.
NiInterpolator* NiGeomMorpherController::CreatePoseInterpolator(unsigned short usIndex)
{
    return new NiFloatInterpolator(GetWeight(usIndex));
}

// Interpolators of another class than NiFloatInterpolator are left unchanged.
void NiGeomMorpherController::SynchronizePoseInterpolator(NiInterpolator* pkInterp, unsigned short usIndex)
{
    NiFloatInterpolator* pkPose = NiDynamicCast(NiFloatInterpolator, pkInterp);
    if (pkPose)
        pkPose->SetPoseValue(GetWeight(usIndex));
}

// Each slot blends a single float, so the slot index makes no difference to the kind of
// interpolator.
NiBlendInterpolator* NiGeomMorpherController::CreateBlendInterpolator(unsigned short, bool bManagerControlled, bool,
                                                                      float fWeightThreshold,
                                                                      unsigned char ucArraySize) const
{
    return new NiBlendFloatInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

void NiGeomMorpherController::GuaranteeTimeRange(float fStartTime, float fEndTime)
{
    for (unsigned int i = 0; i < m_uiNumInterpItems; i++)
        if (m_pkInterpItems[i].m_spInterpolator)
            m_pkInterpItems[i].m_spInterpolator->GuaranteeTimeRange(fStartTime, fEndTime);
}

bool NiGeomMorpherController::InterpolatorIsCorrectType(NiInterpolator* pkInterpolator, unsigned short) const
{
    return pkInterpolator && pkInterpolator->IsFloatValueSupported();
}

// ---------------------------------------------------------------------------
// Update and morph

void NiGeomMorpherController::Update(float fTime)
{
    if (!m_spMorphData)
        return;
    // Under a manager the morph is marked due on every call, without asking ShouldSkipUpdate. The
    // time is set to the invalid marker, and that marker is what Morph later hands to the
    // interpolators.
    if (GetManagerControlled())
    {
        m_bNeedPreDisplay = true;
        m_fLastScaledTime = NiInterpolator::INVALID_FLOAT;
    }
    else if (!ShouldSkipUpdate(fTime) || m_bAlwaysUpdate)
    {
        // The flag is only ever raised here, so a morph still waiting from an earlier update
        // survives an update that is skipped.
        m_bNeedPreDisplay = true;
    }

    NiParallelUpdateTaskManager* pkManager = NiParallelUpdateTaskManager::Get();
    NiGeometry* pkGeometry = GetTargetGeometry();
    // A task is queued only if the geometry data has a single owner, since the task writes into
    // its vertices. In the other cases the flag stays set and OnPreDisplay does the work at
    // display time.
    if (!m_bNeedPreDisplay || !ms_bUseTaskManager || !pkManager || !pkManager->IsRunning() || !pkGeometry ||
        !pkGeometry->GetModelData() || pkGeometry->GetModelData()->GetRefCount() != 1)
        return;
    NiGeomMorpherUpdateTask* pkTask = NiGeomMorpherUpdateTask::GetTask();
    if (!pkTask)
        return;
    pkTask->SetTask(this, pkGeometry);
    // A refused task must let go of the controller and geometry before it returns to the pool, or
    // a free task would keep both alive. The morph is not lost: the flag is still set for
    // OnPreDisplay.
    if (!pkManager->AddTask(pkTask, 1))
    {
        pkTask->SetTask(nullptr, nullptr);
        NiGeomMorpherUpdateTask::ReleaseTask(pkTask);
    }
}

// Reached both from the display pass and from NiGeomMorpherUpdateTask::DoTask; whichever comes
// first does the morph and the other returns at the flag.
void NiGeomMorpherController::OnPreDisplay()
{
    NiGeometry* pkGeometry = GetTargetGeometry();
    if (!pkGeometry || !m_bNeedPreDisplay)
        return;
    NiGeometryData* pkData = pkGeometry->GetModelData();
    if (Morph(m_fLastScaledTime) && pkData)
    {
        pkData->MarkAsChanged(NiGeometryData::VERTEX_MASK);
        // Normals follow the new positions only if the flag asks for it and the geometry has
        // normals; otherwise they keep their former values.
        if ((m_usMorpherFlags & UPDATE_NORMALS) && pkData->GetNormals())
            pkData->CalculateNormals();
    }
    // Cleared even when Morph refused, so a refused morph is not tried again until an update marks
    // it due.
    m_bNeedPreDisplay = false;
}

// Works in two passes: first it brings the slot weights up to date, then it sums the targets. The
// refusals come before the vertices are cleared. Weights are used as they stand, without being
// scaled to a sum of 1. With absolute targets at x = 10 and x = 14 and weights 0.25 and 0.75, a
// vertex lands at 2.5 + 10.5 = 13.
bool NiGeomMorpherController::Morph(float fTime)
{
    NiGeometry* pkGeometry = GetTargetGeometry();
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    NiPoint3* pkVerts = pkData ? pkData->GetVertices() : nullptr;
    if (!pkVerts || !m_spMorphData)
        return false;
    unsigned int uiVerts = pkData->GetVertexCount();
    // Targets with fewer positions than the geometry has vertices cannot cover it: refused,
    // the geometry keeps its shape.
    if (m_spMorphData->GetNumVertsPerTarget() < uiVerts)
        return false;
    unsigned int uiTargets = m_spMorphData->GetNumTargets();
    if (uiTargets > m_uiNumInterpItems)
        uiTargets = m_uiNumInterpItems;
    bool bRelative = m_spMorphData->GetRelativeTargets();
    for (unsigned int i = 0; i < uiTargets; i++)
    {
        InterpItem& kItem = m_pkInterpItems[i];
        float fWeight = 0.0f;
        // In relative data target 0 is the base shape and the others are offsets from it, so its
        // weight is fixed at 1 and its interpolator is not asked. A base at x = 10 plus an offset
        // of 4 at weight 0.5 gives 12. For the other slots, an interpolator that yields no value
        // leaves the previous weight in force.
        if (i == 0 && bRelative)
            kItem.m_fWeight = 1.0f;
        else if (kItem.m_spInterpolator && kItem.m_spInterpolator->Update(fTime, pkGeometry, fWeight))
            kItem.m_fWeight = fWeight;
    }
    // AddWeighted accumulates, so the previous result must be cleared first or shapes would pile
    // up from one morph to the next.
    for (unsigned int v = 0; v < uiVerts; v++)
        pkVerts[v] = NiPoint3(0, 0, 0);
    for (unsigned int i = 0; i < uiTargets; i++)
    {
        float fWeight = m_pkInterpItems[i].m_fWeight;
        if (fWeight < MORPH_WEIGHT_EPSILON && fWeight > -MORPH_WEIGHT_EPSILON)
            continue;
        NiPoint3::AddWeighted(pkVerts, fWeight, m_spMorphData->GetTargetVerts(i), uiVerts);
    }
    return true;
}

NiPoint3* NiGeomMorpherController::GetTargetVertices() const
{
    NiGeometry* pkGeometry = GetTargetGeometry();
    return pkGeometry ? pkGeometry->GetVertices() : nullptr;
}

// Merges the spheres around the individual targets and stores the result in the geometry's data.
// Weights play no part, so it is run when the data or target changes and not for each morph. Morph
// data without targets gives a sphere of radius 0 at the origin.
void NiGeomMorpherController::UpdateBound()
{
    NiGeometry* pkGeometry = GetTargetGeometry();
    if (!pkGeometry || !pkGeometry->GetModelData() || !m_spMorphData)
        return;
    NiBound kBound;
    kBound.SetCenterAndRadius(NiPoint3(0, 0, 0), 0.0f);
    unsigned int uiVerts = m_spMorphData->GetNumVertsPerTarget();
    for (unsigned int i = 0; i < m_spMorphData->GetNumTargets(); i++)
    {
        NiBound kTarget;
        kTarget.ComputeFromData(static_cast<int>(uiVerts), m_spMorphData->GetTargetVerts(i));
        // The first sphere replaces the starting one instead of merging with it, which would
        // stretch the bound to include the origin.
        if (i == 0)
            kBound = kTarget;
        else
            kBound.Merge(kTarget);
    }
    pkGeometry->GetModelData()->SetBound(kBound);
}

// ---------------------------------------------------------------------------
// Cloning and streaming

NiImplementCreateClone(NiGeomMorpherController);

// The clone shares the morph data with its source but gets its own weights and its own clones of
// the interpolators. ResetSlots has to follow the assignment of the morph data, because it takes
// the slot count from there.
void NiGeomMorpherController::CopyMembers(NiGeomMorpherController* pkDest, NiCloningProcess& kCloning)
{
    NiInterpController::CopyMembers(pkDest, kCloning);
    pkDest->m_usMorpherFlags = m_usMorpherFlags;
    pkDest->m_spMorphData = m_spMorphData;
    pkDest->ResetSlots();
    for (unsigned int i = 0; i < m_uiNumInterpItems && i < pkDest->m_uiNumInterpItems; i++)
    {
        pkDest->m_pkInterpItems[i].m_fWeight = m_pkInterpItems[i].m_fWeight;
        if (m_pkInterpItems[i].m_spInterpolator)
            pkDest->m_pkInterpItems[i].m_spInterpolator =
                static_cast<NiInterpolator*>(kCloning.FindOrCreateClone(m_pkInterpItems[i].m_spInterpolator));
    }
    pkDest->m_bAlwaysUpdate = m_bAlwaysUpdate;
    // The setting reaches the source as well as the clone, so cloning can change how the original
    // updates.
    if (ms_bAlwaysUpdateClones)
    {
        m_bAlwaysUpdate = true;
        pkDest->m_bAlwaysUpdate = true;
    }
}

// An interpolator already entered in the process map is skipped, so one shared by several owners
// is not processed again through this controller.
void NiGeomMorpherController::ProcessClone(NiCloningProcess& kCloning)
{
    NiInterpController::ProcessClone(kCloning);
    bool bProcessed = false;
    for (unsigned int i = 0; i < m_uiNumInterpItems; i++)
    {
        NiInterpolator* pkInterp = m_pkInterpItems[i].m_spInterpolator;
        if (pkInterp && !kCloning.m_pkProcessMap->GetAt(pkInterp, bProcessed))
            pkInterp->ProcessClone(kCloning);
    }
}

void NiGeomMorpherController::LoadBinary(NiStream& kStream)
{
    NiInterpController::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_usMorpherFlags);
    kStream.ReadLinkID(); // morph data
    uint8_t ucAlways = 0;
    NiStreamLoadBinary(kStream, ucAlways);
    m_bAlwaysUpdate = ucAlways != 0;
    uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion < NI_STREAM_VERSION(10, 1, 0, 104))
        return;
    uint32_t uiCount = 0;
    NiStreamLoadBinary(kStream, uiCount);
    bool bWeights = uiVersion >= NI_STREAM_VERSION(20, 1, 0, 3);
    // The count comes from the file, so it is checked before memory is allocated for it. A slot
    // takes 8 bytes as a link and a float, or 4 as a link alone.
    if (!kStream.CheckArraySize(uiCount, bWeights ? 8 : 4))
        return;
    // The slots are sized by the morph data at link time; until then they hold what was read.
    delete[] m_pkInterpItems;
    m_pkInterpItems = uiCount ? new InterpItem[uiCount] : nullptr;
    m_uiNumInterpItems = uiCount;
    kStream.PushLinkIDCount(uiCount);
    for (unsigned int i = 0; i < uiCount; i++)
    {
        kStream.ReadLinkID();
        if (bWeights)
            NiStreamLoadBinary(kStream, m_pkInterpItems[i].m_fWeight);
    }
}

void NiGeomMorpherController::LinkObject(NiStream& kStream)
{
    NiInterpController::LinkObject(kStream);
    m_spMorphData = static_cast<NiMorphData*>(kStream.GetObjectFromLinkID(&NiMorphData::ms_RTTI));
    uint32_t uiVersion = kStream.GetFileVersion();
    unsigned int uiTargets = m_spMorphData ? m_spMorphData->GetNumTargets() : 0;
    if (uiVersion >= NI_STREAM_VERSION(10, 1, 0, 104))
    {
        unsigned int uiLinks = kStream.GetNumberOfLinkIDs();
        // The stored links, the slots and the targets must agree in number, since the loops below
        // use one index for all three. On a mismatch the stream is marked corrupt and the slots
        // are rebuilt empty to fit the morph data.
        if (uiLinks != uiTargets || m_uiNumInterpItems != uiTargets)
        {
            kStream.SetCorrupt("a morpher has another number of slots than its data has targets.");
            ResetSlots();
            return;
        }
        for (unsigned int i = 0; i < uiLinks; i++)
            m_pkInterpItems[i].m_spInterpolator =
                static_cast<NiInterpolator*>(kStream.GetObjectFromLinkID(&NiInterpolator::ms_RTTI));
        if (uiVersion < NI_STREAM_VERSION(20, 1, 0, 3))
            for (unsigned int i = 0; i < uiTargets; i++)
                m_pkInterpItems[i].m_fWeight = m_spMorphData->GetTarget(i)->m_fLegacyWeight;
    }
    else
    {
        // These files brought no slots, so the array is made here, now that the morph data is
        // known.
        ResetSlots();
        for (unsigned int i = 0; i < uiTargets; i++)
        {
            m_pkInterpItems[i].m_spInterpolator = m_spMorphData->GetTarget(i)->m_spLegacyInterpolator;
            m_pkInterpItems[i].m_fWeight = m_spMorphData->GetTarget(i)->m_fLegacyWeight;
        }
    }
    if (m_pkTarget && m_spMorphData)
        UpdateBound();
}

// When the base class returns false, the morph data and interpolators are not offered to the
// stream either.
bool NiGeomMorpherController::RegisterStreamables(NiStream& kStream)
{
    if (!NiInterpController::RegisterStreamables(kStream))
        return false;
    if (m_spMorphData)
        m_spMorphData->RegisterStreamables(kStream);
    for (unsigned int i = 0; i < m_uiNumInterpItems; i++)
        if (m_pkInterpItems[i].m_spInterpolator)
            m_pkInterpItems[i].m_spInterpolator->RegisterStreamables(kStream);
    return true;
}

// Writes the newest layout, with link and weight side by side for each slot. The order must stay
// in step with LoadBinary and the link order with LinkObject.
void NiGeomMorpherController::SaveBinary(NiStream& kStream)
{
    NiInterpController::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_usMorpherFlags);
    kStream.SaveLinkID(m_spMorphData);
    NiStreamSaveFields(kStream, static_cast<uint8_t>(m_bAlwaysUpdate ? 1 : 0),
                       static_cast<uint32_t>(m_uiNumInterpItems));
    for (unsigned int i = 0; i < m_uiNumInterpItems; i++)
    {
        kStream.SaveLinkID(m_pkInterpItems[i].m_spInterpolator);
        NiStreamSaveBinary(kStream, m_pkInterpItems[i].m_fWeight);
    }
}

// Morph data and interpolators are compared by content, not by pointer, and weights must match
// exactly. The cast relies on the base comparison having turned away objects of another class.
bool NiGeomMorpherController::IsEqual(NiObject* pkObject)
{
    if (!NiInterpController::IsEqual(pkObject))
        return false;
    NiGeomMorpherController* pkOther = static_cast<NiGeomMorpherController*>(pkObject);
    if (!m_spMorphData || !pkOther->m_spMorphData)
    {
        if (m_spMorphData || pkOther->m_spMorphData)
            return false;
    }
    else if (!m_spMorphData->IsEqual(pkOther->m_spMorphData))
    {
        return false;
    }
    if (m_uiNumInterpItems != pkOther->m_uiNumInterpItems)
        return false;
    for (unsigned int i = 0; i < m_uiNumInterpItems; i++)
    {
        NiInterpolator* pkA = m_pkInterpItems[i].m_spInterpolator;
        NiInterpolator* pkB = pkOther->m_pkInterpItems[i].m_spInterpolator;
        if (!NiLinksEqual(pkA, pkB))
            return false;
        if (m_pkInterpItems[i].m_fWeight != pkOther->m_pkInterpItems[i].m_fWeight)
            return false;
    }
    return true;
}

void NiGeomMorpherController::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiInterpController::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiGeomMorpherController::ms_RTTI.GetName()),
                       NiViewerStringUShort("m_uiFlags", m_usMorpherFlags),
                       NiViewerStringBool("m_bAlwaysUpdate", m_bAlwaysUpdate));
    if (m_spMorphData)
        m_spMorphData->GetViewerStrings(pkStrings);
}

// ---------------------------------------------------------------------------
// The deferred morph and its pool

namespace
{
// Null before CreatePool and after DestroyPool. GetTask then returns null, and Update leaves the
// morph to OnPreDisplay.
NiTTaskPool<NiGeomMorpherUpdateTask>* g_pkMorphTaskPool = nullptr;
} // namespace

NiGeomMorpherUpdateTask::~NiGeomMorpherUpdateTask()
{}

// The task holds references to both objects, so they outlive the wait in the queue. Passing null
// for both releases them and makes the task idle.
void NiGeomMorpherUpdateTask::SetTask(NiGeomMorpherController* pkController, NiGeometry* pkTarget)
{
    m_spController = pkController;
    m_spTarget = pkTarget;
    m_uiStatus = pkController ? PENDING : IDLE;
}

// If the task's own reference is the only one left on the geometry, the morph is skipped and the
// geometry goes away when Finish drops it.
bool NiGeomMorpherUpdateTask::DoTask()
{
    m_uiStatus = RUNNING;
    // Someone besides this task still keeps the geometry: its morph is wanted.
    if (m_spController && m_spTarget && m_spTarget->GetRefCount() > 1)
        m_spController->OnPreDisplay();
    m_uiStatus = COMPLETED;
    return Finish();
}

// References are dropped before the task goes back, so a pooled task keeps no scene objects alive.
// After ReleaseTask the task may already be handed out again, so its members must not be touched.
bool NiGeomMorpherUpdateTask::Finish()
{
    SetTask(nullptr, nullptr);
    ReleaseTask(this);
    return true;
}

// A second call keeps the existing pool.
void NiGeomMorpherUpdateTask::CreatePool()
{
    if (!g_pkMorphTaskPool)
        g_pkMorphTaskPool = new NiTTaskPool<NiGeomMorpherUpdateTask>(MORPH_FIRST_TASK_BLOCK);
}

// Resetting the pointer lets the other pool functions see that the pool is gone, and allows
// CreatePool to build a new one.
void NiGeomMorpherUpdateTask::DestroyPool()
{
    delete g_pkMorphTaskPool;
    g_pkMorphTaskPool = nullptr;
}

NiGeomMorpherUpdateTask* NiGeomMorpherUpdateTask::GetTask()
{
    return g_pkMorphTaskPool ? g_pkMorphTaskPool->GetTask() : nullptr;
}

void NiGeomMorpherUpdateTask::ReleaseTask(NiGeomMorpherUpdateTask* pkTask)
{
    if (g_pkMorphTaskPool)
        g_pkMorphTaskPool->ReturnTask(pkTask);
}

// Counts tasks made, whether free or in use; subtracting GetFreeCount gives those still out, so 8
// made and 5 free means 3 in use.
unsigned int NiGeomMorpherUpdateTask::GetPoolSize()
{
    return g_pkMorphTaskPool ? g_pkMorphTaskPool->GetMadeCount() : 0;
}

unsigned int NiGeomMorpherUpdateTask::GetFreeCount()
{
    return g_pkMorphTaskPool ? g_pkMorphTaskPool->GetFreeCount() : 0;
}
