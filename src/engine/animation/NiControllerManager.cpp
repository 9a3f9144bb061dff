/*
 * Keeps a set of animation sequences for one target object and drives them from its own update.
 * Sequences sit in numbered slots that can fall empty, and a map leads from a sequence's name to
 * its slot. A stored sequence has this manager as its owner, and the starting and fading of
 * sequences is handed on to the sequences themselves. Update works from a kept list of playing
 * slots, which revision counters show to be current or stale. Loading and cloning both store
 * sequences unbound first and bind them to the target in a later pass.
 */
#include "engine/animation/NiControllerManager.h"

#include "engine/main/NiAVObject.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstring>

NiImplementRTTI(NiControllerManager, NiTimeController);
NiImplementCreateObject(NiControllerManager);

namespace
{
// Stands for "no such slot". Zero could not serve, since it is the index of the first slot.
constexpr unsigned int MANAGER_NO_SLOT = 0xFFFFFFFFu;
} // namespace

NiControllerManager::NiControllerManager() : m_kIndexMap(37, false), m_bCumulative(false), m_uiLoadedLinks(0)
{}

NiControllerManager::NiControllerManager(NiAVObject* pkTarget, bool bCumulativeAnimations)
    : m_kIndexMap(37, false), m_bCumulative(bCumulativeAnimations), m_uiLoadedLinks(0)
{
    SetTarget(pkTarget);
    m_spObjectPalette = new NiDefaultAVObjectPalette(pkTarget);
}

NiControllerManager::~NiControllerManager()
{
    m_kIndexMap.RemoveAll();
    // A sequence that outlives its manager keeps no pointer into the blend interpolators of
    // the model's controllers.
    for (NiControllerSequencePtr& spSequence : m_kSequences)
    {
        // A sequence that has come to name another owner is left as it is, so its bindings there
        // survive this destructor.
        if (!spSequence || spSequence->GetOwner() != this)
            continue;
        spSequence->Unbind();
        spSequence->SetOwner(nullptr);
    }
    m_kSequences.clear();
    m_spObjectPalette = nullptr;
}

// Counts filled slots only. With slots {A, empty, C} it gives 2 while the array has 3 entries, so
// the result must not be used as a bound for slot indices.
unsigned int NiControllerManager::GetSequenceCount() const
{
    unsigned int uiCount = 0;
    for (const NiControllerSequencePtr& spSequence : m_kSequences)
        uiCount += spSequence ? 1 : 0;
    return uiCount;
}

// Passing null finds the first empty slot, which is how StoreSequence reuses gaps. Callers looking
// for a real sequence have to rule out null beforehand, as RemoveSequence does.
unsigned int NiControllerManager::FindSlot(const NiControllerSequence* pkSequence) const
{
    for (unsigned int ui = 0; ui < m_kSequences.size(); ui++)
        if (m_kSequences[ui] == pkSequence)
            return ui;
    return MANAGER_NO_SLOT;
}

// Fills the first gap before growing the array: with {A, empty, C} a new sequence goes to slot 1,
// and with {A, B} it is appended as slot 2. Slots of the other sequences do not move, so the
// indices held in the name map stay right.
void NiControllerManager::StoreSequence(NiControllerSequence* pkSequence)
{
    unsigned int uiSlot = FindSlot(nullptr);
    if (uiSlot == MANAGER_NO_SLOT)
    {
        uiSlot = static_cast<unsigned int>(m_kSequences.size());
        m_kSequences.push_back(pkSequence);
    }
    else
    {
        m_kSequences[uiSlot] = pkSequence;
    }
    // A nameless sequence still gets a slot and is updated, but GetSequenceByName cannot reach it.
    // When a name is already in the map, its entry now leads to the newer slot.
    if (pkSequence->GetName().Exists())
        m_kIndexMap.SetAt(pkSequence->GetName(), uiSlot);
    // Makes the kept list of playing slots stale, so a sequence stored while already playing is
    // picked up.
    m_uiSlotRevision++;
}

bool NiControllerManager::AddSequence(NiControllerSequence* pkSequence, const char* pcName, bool bBindToTarget)
{
    // A sequence has at most one owner. One that is already owned, even by this manager, is
    // refused, which is why the cloning and linking code clears the owner before calling here.
    if (!pkSequence || pkSequence->GetOwner())
        return false;
    pkSequence->SetOwner(this);
    NiAVObject* pkTarget = NiDynamicCast(NiAVObject, m_pkTarget);
    if (!pkSequence->GetAccumRootName().Exists() && pkTarget)
        pkSequence->SetAccumRootName(pkTarget->GetName());
    // Binding comes before the sequence is renamed or stored, so a failed bind leaves the slots
    // and the name map untouched and only the owner has to be taken back.
    if (bBindToTarget && !pkSequence->Bind(pkTarget))
    {
        pkSequence->SetOwner(nullptr);
        return false;
    }
    // The new name has to be set before StoreSequence, which enters the sequence in the map under
    // the name it has at that moment. A null name keeps the sequence's own.
    if (pcName)
        pkSequence->SetName(NiFixedString(pcName));
    StoreSequence(pkSequence);
    return true;
}

NiControllerSequencePtr NiControllerManager::RemoveSequence(NiControllerSequence* pkSequence)
{
    unsigned int uiSlot = pkSequence ? FindSlot(pkSequence) : MANAGER_NO_SLOT;
    if (uiSlot == MANAGER_NO_SLOT)
        return nullptr;
    // Takes a reference before the slot is cleared, as the slot's may be the last one. The caller
    // receives it and decides how long the sequence lives on.
    NiControllerSequencePtr spSequence = pkSequence;
    m_kSequences[uiSlot] = nullptr;
    m_uiSlotRevision++;
    // Trims empty slots from the end only; gaps in the middle stay so that later indices hold.
    // Removing C from {A, empty, C} leaves {A}, while removing A leaves {empty, empty, C}.
    while (!m_kSequences.empty() && !m_kSequences.back())
        m_kSequences.pop_back();
    unsigned int uiIndex = 0;
    // The entry goes only if it leads to this slot. If slots 0 and 2 share a name and the map
    // holds 2, removing the sequence in slot 0 must not take the name from the one in slot 2.
    if (pkSequence->GetName().Exists() && m_kIndexMap.GetAt(pkSequence->GetName(), uiIndex) && uiIndex == uiSlot)
        m_kIndexMap.RemoveAt(pkSequence->GetName());
    pkSequence->Unbind();
    pkSequence->SetOwner(nullptr);
    return spSequence;
}

NiControllerSequence* NiControllerManager::GetSequenceByName(const char* pcName) const
{
    unsigned int uiIndex = 0;
    if (!pcName || !m_kIndexMap.GetAt(pcName, uiIndex))
        return nullptr;
    return GetSequenceAt(uiIndex);
}

void NiControllerManager::DeactivateAll(float fEaseOutTime)
{
    for (NiControllerSequencePtr& spSequence : m_kSequences)
        if (spSequence)
            spSequence->Deactivate(fEaseOutTime, false);
}

// The source must be playing in some way and the destination inactive; otherwise nothing is
// changed. Both sides get the same duration, so with 0.5 the source fades out over the same 0.5 in
// which the destination comes in.
bool NiControllerManager::CrossFade(NiControllerSequence* pkSource, NiControllerSequence* pkDestination,
                                    float fDuration, char cPriority, bool bStartOver, float fWeight,
                                    NiControllerSequence* pkTimeSyncSeq)
{
    if (!pkSource || !pkDestination || pkSource->GetState() == NiControllerSequence::INACTIVE ||
        pkDestination->GetState() != NiControllerSequence::INACTIVE)
        return false;
    pkSource->Deactivate(fDuration, true);
    return pkDestination->Activate(cPriority, bStartOver, fWeight, fDuration, pkTimeSyncSeq, true);
}

bool NiControllerManager::Morph(NiControllerSequence* pkSource, NiControllerSequence* pkDestination, float fDuration,
                                char cPriority, float fSourceWeight, float fDestWeight)
{
    return pkSource && pkSource->StartMorph(pkDestination, fDuration, cPriority, fSourceWeight, fDestWeight);
}

bool NiControllerManager::BlendFromSequence(NiControllerSequence* pkSource, NiControllerSequence* pkDestination,
                                            float fDuration, const char* pcDestTextKey, char cPriority,
                                            float fSourceWeight, float fDestWeight, NiControllerSequence* pkTimeSyncSeq)
{
    if (!pkSource || !pkDestination)
        return false;
    float fDestFrame = 0.0f;
    if (pcDestTextKey)
    {
        float fKey = pkDestination->GetKeyTime(NiFixedString(pcDestTextKey));
        // A text key that the destination lacks is no failure: the blend then starts at frame 0,
        // just as when no key is given. A key found at 1.2 makes it start at 1.2.
        if (fKey != NiControllerSequence::INVALID_TIME)
            fDestFrame = fKey;
    }
    return pkSource->StartBlend(pkDestination, fDuration, fDestFrame, cPriority, fSourceWeight, fDestWeight,
                                pkTimeSyncSeq);
}

// Collects the slots in rising order, which Update relies on when it breaks off and resumes at the
// next slot. Both revisions are stored with the list, as a change in either makes it stale.
void NiControllerManager::KeepPlayingSlots(unsigned int uiActivityRevision)
{
    // Room for every slot at once: the list does not grow as sequences start and stop.
    m_kPlayingSlots.reserve(m_kSequences.size());
    m_kPlayingSlots.clear();
    for (size_t ui = 0; ui < m_kSequences.size(); ui++)
        if (m_kSequences[ui] && m_kSequences[ui]->GetState() != NiControllerSequence::INACTIVE)
            m_kPlayingSlots.push_back(static_cast<unsigned int>(ui));
    m_uiPlayingActivityRevision = uiActivityRevision;
    m_uiPlayingSlotRevision = m_uiSlotRevision;
    m_bPlayingSlotsKept = true;
}

void NiControllerManager::UpdateSlotsFrom(size_t ui, float fTime)
{
    // A sequence's update may end a transition; the array holds each one meanwhile. An inactive
    // sequence's update does nothing: it is passed over without a reference taken.
    for (; ui < m_kSequences.size(); ui++)
    {
        const NiControllerSequence* pkSequence = m_kSequences[ui];
        if (!pkSequence || pkSequence->GetState() == NiControllerSequence::INACTIVE)
            continue;
        NiControllerSequencePtr spSequence = m_kSequences[ui];
        spSequence->Update(fTime, true);
    }
}

void NiControllerManager::Update(float fTime)
{
    if (!GetActive())
        return;
    // Most of a character's sequences are inactive. While no sequence became inactive or
    // stopped being so, and no slot changed, the kept slots are the ones the walk over every
    // slot would update, in its order; once an update changes either, the walk goes on over the
    // slots after it as they are then.
    unsigned int uiActivity = NiControllerSequence::GetActivityRevision();
    if (!m_bPlayingSlotsKept || uiActivity != m_uiPlayingActivityRevision ||
        m_uiPlayingSlotRevision != m_uiSlotRevision)
    {
        KeepPlayingSlots(uiActivity);
    }
    for (unsigned int uiSlot : m_kPlayingSlots)
    {
        // Holds the sequence through its own update, which could otherwise release it by removing
        // it from its slot.
        NiControllerSequencePtr spSequence = m_kSequences[uiSlot];
        spSequence->Update(fTime, true);
        if (NiControllerSequence::GetActivityRevision() != uiActivity || m_uiPlayingSlotRevision != m_uiSlotRevision)
        {
            m_bPlayingSlotsKept = false;
            // Say slots 1, 4 and 6 are kept and updating 1 stops 4 and starts 3. The walk from
            // slot 2 then updates 3 and 6 and passes over 4. A sequence started in slot 0 waits
            // for the next Update. Returning at once also avoids using the remaining kept indices,
            // which may no longer fit the array.
            UpdateSlotsFrom(uiSlot + 1u, fTime);
            return;
        }
    }
}

bool NiControllerManager::IsTargetTypeValid(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiAVObject, pkTarget);
}

// ---------------------------------------------------------------------------
// Cloning

NiImplementCreateClone(NiControllerManager);

void NiControllerManager::CopyMembers(NiControllerManager* pkDest, NiCloningProcess& kCloning)
{
    NiTimeController::CopyMembers(pkDest, kCloning);
    pkDest->m_bCumulative = m_bCumulative;
    for (const NiControllerSequencePtr& spSequence : m_kSequences)
    {
        if (!spSequence)
            continue;
        auto* pkClone = static_cast<NiControllerSequence*>(kCloning.FindOrCreateClone(spSequence));
        // AddSequence refuses an owned sequence, so any owner the clone carries is cleared first.
        // Empty slots are not copied: {A, empty, C} becomes slots 0 and 1 in the clone. Binding
        // waits for ProcessClone.
        pkClone->SetOwner(nullptr);
        pkDest->AddSequence(pkClone, nullptr, false);
    }
    if (m_spObjectPalette)
        pkDest->m_spObjectPalette = static_cast<NiAVObjectPalette*>(kCloning.FindOrCreateClone(m_spObjectPalette));
}

void NiControllerManager::ProcessClone(NiCloningProcess& kCloning)
{
    NiTimeController::ProcessClone(kCloning);
    NiObject* pkCloneObject = nullptr;
    if (!kCloning.m_pkCloneMap->GetAt(this, pkCloneObject) || pkCloneObject == this)
        return;
    NiControllerManager* pkDest = static_cast<NiControllerManager*>(pkCloneObject);
    bool bProcessed = false;
    // The process map tells whether the palette has already been handled in this cloning, so it is
    // not processed a second time through this manager.
    if (m_spObjectPalette && !kCloning.m_pkProcessMap->GetAt(m_spObjectPalette, bProcessed))
        m_spObjectPalette->ProcessClone(kCloning);
    NiAVObject* pkTarget = NiDynamicCast(NiAVObject, pkDest->m_pkTarget);
    for (const NiControllerSequencePtr& spSequence : m_kSequences)
    {
        if (!spSequence)
            continue;
        // Each sequence is processed before its clone is bound, and the clone is bound to the
        // target of the cloned manager, not to that of this one.
        spSequence->ProcessClone(kCloning);
        NiObject* pkClone = nullptr;
        if (kCloning.m_pkCloneMap->GetAt(spSequence, pkClone) && pkClone && pkTarget)
            static_cast<NiControllerSequence*>(pkClone)->Bind(pkTarget);
    }
}

// ---------------------------------------------------------------------------
// Streaming

void NiControllerManager::LoadBinary(NiStream& kStream)
{
    NiTimeController::LoadBinary(kStream);
    uint8_t ucCumulative = 0;
    NiStreamLoadBinary(kStream, ucCumulative);
    m_bCumulative = ucCumulative != 0;
    uint32_t uiCount = 0;
    if (!kStream.LoadArraySize(uiCount, 4))
        return;
    // Only the number of sequence links is kept here. LinkObject fetches that many objects once
    // they can be resolved, after the base class has taken its own links.
    m_uiLoadedLinks = uiCount;
    for (uint32_t ui = 0; ui < uiCount && !kStream.HasFailed(); ui++)
        kStream.ReadLinkID();
    if (kStream.GetFileVersion() >= NI_STREAM_VERSION(10, 1, 0, 104))
    {
        NiObject* pkObject = kStream.ReadObjectLink();
        // The type is checked before the cast below, since a file can name an object of any kind
        // here. A null link is accepted and leaves the manager without a palette.
        if (pkObject && !NiIsKindOf(NiAVObjectPalette, pkObject))
        {
            kStream.SetCorrupt("a controller manager names an object palette that is not one.");
            return;
        }
        m_spObjectPalette = static_cast<NiAVObjectPalette*>(pkObject);
    }
}

void NiControllerManager::LinkObject(NiStream& kStream)
{
    NiTimeController::LinkObject(kStream);
    m_kSequences.reserve(m_uiLoadedLinks);
    for (unsigned int ui = 0; ui < m_uiLoadedLinks && !kStream.HasFailed(); ui++)
    {
        auto* pkSequence =
            static_cast<NiControllerSequence*>(kStream.GetObjectFromLinkID(&NiControllerSequence::ms_RTTI));
        // The sequence's own owner link may already name this manager.
        if (!pkSequence || (pkSequence->GetOwner() && pkSequence->GetOwner() != this) ||
            FindSlot(pkSequence) != MANAGER_NO_SLOT)
            continue;
        // Clears an owner link that already names this manager, as AddSequence would otherwise
        // refuse the sequence. A sequence listed twice was skipped above, so it takes one slot.
        pkSequence->SetOwner(nullptr);
        AddSequence(pkSequence, nullptr, false);
    }
    m_uiLoadedLinks = 0;
}

void NiControllerManager::PostLinkObject(NiStream& kStream)
{
    NiTimeController::PostLinkObject(kStream);
    NiAVObject* pkTarget = NiDynamicCast(NiAVObject, m_pkTarget);
    // The palette names its objects by plain pointers, and binding a sequence drives what it names.
    const auto* pkPalette = NiDynamicCast(NiDefaultAVObjectPalette, m_spObjectPalette);
    // Checked before any sequence is bound: on a corrupt palette the function leaves with the
    // sequences still unbound.
    if (pkPalette && !pkPalette->NamesOnlyObjectsBeside(kStream, pkTarget))
    {
        kStream.SetCorrupt("a controller manager's object palette names an object outside its scene.");
        return;
    }
    if (!pkTarget)
        return;
    for (NiControllerSequencePtr& spSequence : m_kSequences)
        if (spSequence)
            spSequence->Bind(pkTarget);
}

bool NiControllerManager::RegisterStreamables(NiStream& kStream)
{
    if (!NiTimeController::RegisterStreamables(kStream))
        return false;
    for (NiControllerSequencePtr& spSequence : m_kSequences)
        if (spSequence)
            spSequence->RegisterStreamables(kStream);
    if (m_spObjectPalette)
        m_spObjectPalette->RegisterStreamables(kStream);
    return true;
}

void NiControllerManager::SaveBinary(NiStream& kStream)
{
    NiTimeController::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint8_t>(m_bCumulative ? 1 : 0));
    // Emptied slots are left out: the count is that of the links that follow.
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(GetSequenceCount()));
    for (NiControllerSequencePtr& spSequence : m_kSequences)
        if (spSequence)
            kStream.SaveLinkID(spSequence);
    // The palette link follows the sequence links, in the order in which LoadBinary reads them.
    kStream.SaveLinkID(m_spObjectPalette);
}

bool NiControllerManager::IsEqual(NiObject* pkObject)
{
    if (!NiTimeController::IsEqual(pkObject))
        return false;
    NiControllerManager* pkOther = static_cast<NiControllerManager*>(pkObject);
    if (GetSequenceCount() != pkOther->GetSequenceCount() || m_bCumulative != pkOther->m_bCumulative)
        return false;
    // Every name in this manager's map must also be known to the other; the sequences themselves
    // are compared below.
    NiTMapIterator kPos = m_kIndexMap.GetFirstPos();
    while (kPos)
    {
        const char* pcName = nullptr;
        unsigned int uiIndex = 0;
        m_kIndexMap.GetNext(kPos, pcName, uiIndex);
        if (!pkOther->GetSequenceByName(pcName))
            return false;
    }
    size_t uiOther = 0;
    for (const NiControllerSequencePtr& spSequence : m_kSequences)
    {
        if (!spSequence)
            continue;
        // Pairs the sequences in slot order while skipping gaps on both sides, so {A, empty, B}
        // can equal {A, B} but not {B, A} if A and B differ. As the counts were found equal, no
        // sequence of the other manager is left over at the end.
        while (uiOther < pkOther->m_kSequences.size() && !pkOther->m_kSequences[uiOther])
            uiOther++;
        if (uiOther == pkOther->m_kSequences.size() || !spSequence->IsEqual(pkOther->m_kSequences[uiOther]))
            return false;
        uiOther++;
    }
    return true;
}

void NiControllerManager::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiTimeController::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiControllerManager::ms_RTTI.GetName()),
                       NiViewerStringBool("m_bCumulative", m_bCumulative),
                       NiViewerStringUInt("Sequences", GetSequenceCount()));
    for (const NiControllerSequencePtr& spSequence : m_kSequences)
        if (spSequence)
            pkStrings->Add(NiViewerStringText("Sequence", spSequence->GetName()));
}
