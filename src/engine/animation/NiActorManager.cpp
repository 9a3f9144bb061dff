/*
 * Plays the animations of one model: it turns a requested target into activations and transitions
 * of a controller manager's sequences and reports their events to a callback object. Update drives
 * it with the current time: it runs the callbacks that are due, moves a transition or chain along,
 * and then compares the wanted sequence with the current one. Most changes only set
 * m_bBuildTimeline, and a later RebuildTimeline simulates the coming steps and predicts event
 * times into a list sorted by time. The nodes of that list come from one locked pool shared by the
 * managers. A scene root must be in place before sequences are added, because the controller
 * manager is created with it.
 */
#include "engine/animation/NiActorManager.h"

#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiFilename.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

NiFixedString NiActorManager::ms_kStartTextKey;
NiFixedString NiActorManager::ms_kEndTextKey;

namespace
{
// Stands for "no time" or "no frame", and is tested by exact equality, so it has to be handed on
// unchanged. The key lookups of the sequences are compared with the same value to see that a key
// is absent.
constexpr float ACTOR_UNSET = -FLT_MAX;
// Lies behind ordinary times, so an empty timeline compares as nothing due, and the first real
// candidate wins a search for the earliest key.
constexpr float ACTOR_NEVER = FLT_MAX;
// An intermediate animation that plays out hands over this long before its "end" key.
constexpr float ACTOR_CHAIN_END_LEAD = 0.0333f;
constexpr unsigned int ACTOR_POOL_BLOCK = 256;

// The timeline-node pool: blocks of 256 nodes, the first of each linking the blocks.
struct ActorTimelinePool
{
    // Guards the free list, the block list and the count, which managers on different threads may
    // use at once.
    NiCriticalSection m_kLock;
    NiActorManager::TimelineData* m_pkFree = nullptr;
    NiActorManager::TimelineData* m_pkBlocks = nullptr;
    unsigned int m_uiBlocks = 0;
};

// The pool is a local static, so it is constructed on first use and does not depend on the
// initialization order of other statics.
ActorTimelinePool& ActorPool()
{
    static ActorTimelinePool s_kPool;
    return s_kPool;
}

// Searches depth first: the object's own controller wins over those below it, and children are
// asked in array order. Empty child slots need no test in the loop because the call returns null
// for a null object.
template <class T>
T* ActorFindController(NiAVObject* pkObject)
{
    if (!pkObject)
        return nullptr;
    if (NiTimeController* pk = pkObject->GetController(&T::ms_RTTI))
        return static_cast<T*>(pk);
    NiNode* pkNode = NiDynamicCast(NiNode, pkObject);
    if (!pkNode)
        return nullptr;
    for (unsigned int ui = 0; ui < pkNode->GetArrayCount(); ui++)
        if (T* pkFound = ActorFindController<T>(pkNode->GetAt(ui)))
            return pkFound;
    return nullptr;
}

// A frame brought back into [begin, end] by whole lengths of the sequence.
float ActorWrapFrame(const NiControllerSequence* pkSequence, float fFrame)
{
    float fLength = pkSequence->GetLength();
    // A frame at or before the end key is returned as it is, also one before the begin key, and a
    // sequence without length is never divided by.
    if (!(fLength > 0.0f) || fFrame <= pkSequence->GetEndKeyTime())
        return fFrame;
    // The begin key is taken off before the remainder and added again after it. With begin 1, end
    // 3 and length 2, frame 6 gives fmod(5, 2) + 1 = 2.
    return std::fmod(fFrame - pkSequence->GetBeginKeyTime(), fLength) + pkSequence->GetBeginKeyTime();
}
} // namespace

// ---------------------------------------------------------------------------
// Library data

void NiActorManager::_SDMInit()
{
    ms_kStartTextKey = NiFixedString("start");
    ms_kEndTextKey = NiFixedString("end");
}

// Deletes whole blocks, including nodes that are still linked into a timeline, so the managers
// must have given up their timelines before this runs.
void NiActorManager::_SDMShutdown()
{
    ms_kStartTextKey = NiFixedString();
    ms_kEndTextKey = NiFixedString();
    ActorTimelinePool& kPool = ActorPool();
    kPool.m_kLock.Lock();
    while (kPool.m_pkBlocks)
    {
        TimelineData* pkBlock = kPool.m_pkBlocks;
        kPool.m_pkBlocks = pkBlock->m_pkNext;
        delete[] pkBlock;
    }
    // The free nodes lived inside the deleted blocks, so the list is dropped without being walked.
    kPool.m_pkFree = nullptr;
    kPool.m_uiBlocks = 0;
    kPool.m_kLock.Unlock();
}

const NiFixedString& NiActorManager::GetStartTextKey()
{
    return ms_kStartTextKey;
}

const NiFixedString& NiActorManager::GetEndTextKey()
{
    return ms_kEndTextKey;
}

unsigned int NiActorManager::GetTimelinePoolBlocks()
{
    ActorTimelinePool& kPool = ActorPool();
    kPool.m_kLock.Lock();
    unsigned int uiBlocks = kPool.m_uiBlocks;
    kPool.m_kLock.Unlock();
    return uiBlocks;
}

// Hands out a node from the free list and adds a block when that list is empty. The node comes
// with a null link, match object and key, but its time, type and id may be left from earlier use,
// so the caller has to set them.
NiActorManager::TimelineData* NiActorManager::NewTimelineNode()
{
    ActorTimelinePool& kPool = ActorPool();
    kPool.m_kLock.Lock();
    if (!kPool.m_pkFree)
    {
        TimelineData* pkBlock = new TimelineData[ACTOR_POOL_BLOCK];
        // Node 0 only links the block for _SDMShutdown and is never handed out. A block therefore
        // yields 255 usable nodes, and the loop below starts at 1.
        pkBlock[0].m_pkNext = kPool.m_pkBlocks;
        kPool.m_pkBlocks = pkBlock;
        kPool.m_uiBlocks++;
        for (unsigned int ui = 1; ui < ACTOR_POOL_BLOCK; ui++)
        {
            pkBlock[ui].m_pkNext = kPool.m_pkFree;
            kPool.m_pkFree = &pkBlock[ui];
        }
    }
    TimelineData* pkNode = kPool.m_pkFree;
    kPool.m_pkFree = pkNode->m_pkNext;
    kPool.m_kLock.Unlock();
    pkNode->m_pkNext = nullptr;
    return pkNode;
}

// Returns a node to the pool. The caller must have unlinked it first, because m_pkNext is
// overwritten with the free list's link.
void NiActorManager::FreeTimelineNode(TimelineData* pkNode)
{
    // The references are dropped here so that a pooled node keeps no matcher or string alive. It
    // happens before the lock is taken, which keeps the release work out of the locked section.
    pkNode->m_spMatchObject = nullptr;
    pkNode->m_kTextKey = NiFixedString();
    ActorTimelinePool& kPool = ActorPool();
    kPool.m_kLock.Lock();
    pkNode->m_pkNext = kPool.m_pkFree;
    kPool.m_pkFree = pkNode;
    kPool.m_kLock.Unlock();
}

// ---------------------------------------------------------------------------
// Creation

NiActorManager::NiActorManager(NiKFMTool* pkKFMTool, bool bCumulativeAnimations)
    : m_spKFMTool(pkKFMTool),
      m_pkCallbackObject(nullptr),
      m_eTargetID(INVALID_SEQUENCE_ID),
      m_fTime(ACTOR_UNSET),
      m_fNextEventTime(ACTOR_NEVER),
      m_bBuildTimeline(false),
      m_bStartTransition(false),
      m_eTransitionState(NO_TRANSITION),
      m_fTransStartTime(ACTOR_NEVER),
      m_fTransEndTime(ACTOR_UNSET),
      m_fTransStartFrameTime(ACTOR_UNSET),
      m_eCurID(INVALID_SEQUENCE_ID),
      m_pkCurSequence(nullptr),
      m_eNextID(INVALID_SEQUENCE_ID),
      m_pkNextSequence(nullptr),
      m_fNextChainTime(ACTOR_UNSET),
      m_bChainActive(false),
      m_bCumulativeAnimations(bCumulativeAnimations),
      m_pkTimeline(nullptr),
      m_fRunningDestFrame(0.0f)
{}

// The timeline nodes belong to the shared pool, not to the manager, so they have to be handed back
// explicitly.
NiActorManager::~NiActorManager()
{
    ClearTimeline();
}

NiActorManager* NiActorManager::Create(const char* pcKFMFilename, bool bCumulativeAnimations, bool bLoadFilesFromDisk,
                                       NiStream* pkStream)
{
    // The smart pointer keeps the tool alive until the new manager holds its own reference, and
    // frees it when the file does not load.
    NiKFMToolPtr spTool = new NiKFMTool(nullptr);
    if (spTool->LoadFile(pcKFMFilename) != NiKFMTool::KFM_SUCCESS)
        return nullptr;
    return Create(spTool, pcKFMFilename, bCumulativeAnimations, bLoadFilesFromDisk, pkStream);
}

// Builds a manager around an already loaded tool. Without bLoadFilesFromDisk the manager has no
// scene root yet, and sequences are refused until ReplaceSceneRoot has succeeded.
NiActorManager* NiActorManager::Create(NiKFMTool* pkKFMTool, const char* pcKFMFilePath, bool bCumulativeAnimations,
                                       bool bLoadFilesFromDisk, NiStream* pkStream)
{
    if (!pkKFMTool)
        return nullptr;
    if (pcKFMFilePath)
    {
        // The base path is the drive and directory of the KFM file. It is set before LoadModel
        // runs, because that asks the tool for full paths.
        NiFilename kFilename(pcKFMFilePath);
        std::string kBase = std::string(kFilename.GetDrive()) + kFilename.GetDir();
        pkKFMTool->SetBasePath(NiFixedString(kBase.c_str()));
    }
    NiActorManager* pkManager = new NiActorManager(pkKFMTool, bCumulativeAnimations);
    if (bLoadFilesFromDisk)
    {
        // A temporary stream is made only if the caller gave none. Deleting the null pointer in
        // the other case does nothing.
        NiStream* pkOwnStream = pkStream ? nullptr : new NiStream;
        bool bLoaded = pkManager->LoadModel(pkStream ? *pkStream : *pkOwnStream);
        delete pkOwnStream;
        if (!bLoaded)
        {
            delete pkManager;
            return nullptr;
        }
    }
    return pkManager;
}

// Loads the model and then its sequences through the same stream. Only a missing model or root
// makes it fail: the result of LoadAllSequences is not passed on, so a manager can come up with
// some sequences absent.
bool NiActorManager::LoadModel(NiStream& kStream)
{
    const NiFixedString& kModelPath = m_spKFMTool->GetFullModelPath();
    if (!kModelPath.Exists() || !kStream.Load(kModelPath))
        return false;
    NiAVObject* pkRoot = kStream.GetObjectCount() > 0 ? NiDynamicCast(NiAVObject, kStream.GetObjectAt(0)) : nullptr;
    // This must come before the sequences. It creates the controller manager that LoadSequence
    // requires, and it takes a reference to the root before the stream is loaded with other files.
    if (!pkRoot || !ReplaceSceneRoot(pkRoot))
        return false;
    LoadAllSequences(&kStream);
    return true;
}

// Puts the manager on a new scene graph and carries the loaded sequences over. The checks come
// first, so a root without the named model node leaves everything as it was.
bool NiActorManager::ReplaceSceneRoot(NiAVObject* pkNewRoot)
{
    if (!pkNewRoot || !m_spKFMTool->GetModelRoot().Exists())
        return false;
    NiAVObject* pkAccumRoot = pkNewRoot->GetObjectByName(m_spKFMTool->GetModelRoot());
    if (!pkAccumRoot)
        return false;
    // Playback is ended while the old controller manager is still in place, because Reset
    // deactivates the sequences through it.
    Reset();
    // This reference keeps the old controller manager alive after m_spManager is replaced. The id
    // map needs no change, since the same sequence objects move across.
    NiControllerManagerPtr spOld = m_spManager;
    NiControllerManagerPtr spNew = new NiControllerManager(pkAccumRoot, m_bCumulativeAnimations);
    if (spOld)
    {
        for (unsigned int ui = 0; ui < spOld->GetSequenceSlotCount(); ui++)
        {
            // A smart pointer is needed here: it holds the sequence between its removal from the
            // old controller manager and its adding to the new one. Empty slots are passed over.
            NiControllerSequencePtr spSequence = spOld->GetSequenceAt(ui);
            if (!spSequence)
                continue;
            // The interpolators are remembered before the removal, as an item may have lost its
            // interpolator afterwards. Only items found empty are given theirs back, under the
            // same id tag.
            std::vector<NiInterpolatorPtr> kInterps;
            for (unsigned int uiItem = 0; uiItem < spSequence->GetArraySize(); uiItem++)
                kInterps.push_back(spSequence->GetItem(uiItem)->m_spInterpolator);
            spOld->RemoveSequence(spSequence);
            for (unsigned int uiItem = 0; uiItem < kInterps.size(); uiItem++)
                if (spSequence->GetItem(uiItem) && !spSequence->GetItem(uiItem)->m_spInterpolator && kInterps[uiItem])
                    spSequence->AddInterpolator(kInterps[uiItem], *spSequence->GetIDTag(uiItem));
            spNew->AddSequence(spSequence, nullptr, true);
        }
    }
    m_spNIFRoot = pkNewRoot;
    m_spManager = spNew;
    // May be null, as not every model has a bone LOD controller.
    m_spBoneLOD = ActorFindController<NiBoneLODController>(pkNewRoot);
    return true;
}

// Loads each sequence the tool lists and goes on after a failure, returning false if one or more
// failed. An empty list counts as success.
bool NiActorManager::LoadAllSequences(NiStream* pkStream)
{
    uint32_t* puiIDs = nullptr;
    unsigned int uiCount = 0;
    // The tool allocates the id array, and it is released with NiMemFree at the end, not with
    // delete.
    m_spKFMTool->GetSequenceIDs(puiIDs, uiCount);
    NiStream* pkOwnStream = pkStream ? nullptr : new NiStream;
    NiStream& kStream = pkStream ? *pkStream : *pkOwnStream;
    bool bAll = true;
    std::string kLoaded;
    bool bHaveFile = false;
    for (unsigned int ui = 0; ui < uiCount; ui++)
    {
        NiFixedString kFile = m_spKFMTool->GetFullKFFilename(puiIDs[ui]);
        // Neighbouring ids that share a file load it once. If ids 1 and 2 lie in one file and id 3
        // in another, the stream is loaded twice. Only the last file is remembered, so files that
        // alternate are loaded again each time.
        bool bLoadFile = !kFile.Exists() || !bHaveFile || kLoaded != static_cast<const char*>(kFile);
        if (!LoadSequence(puiIDs[ui], bLoadFile, &kStream))
        {
            bAll = false;
            // After a failure the stream's content cannot be relied on, so the next id loads its
            // file even if it has the same name.
            bHaveFile = false;
            continue;
        }
        if (kFile.Exists())
        {
            kLoaded = static_cast<const char*>(kFile);
            bHaveFile = true;
        }
    }
    delete pkOwnStream;
    NiMemFree(puiIDs);
    return bAll;
}

// Takes one sequence out of the stream by its index in the file. With bLoadFile false the stream
// must already hold the right file, since only the index and the object's type are checked.
bool NiActorManager::LoadSequence(SequenceID eID, bool bLoadFile, NiStream* pkStream)
{
    NiKFMTool::Sequence* pkKFMSequence = m_spKFMTool->GetSequence(eID);
    if (!m_spManager || !pkKFMSequence || !pkStream)
        return false;
    if (bLoadFile)
    {
        NiFixedString kFile = m_spKFMTool->GetFullKFFilename(eID);
        if (!kFile.Exists() || !pkStream->Load(kFile))
            return false;
    }
    int32_t iIndex = pkKFMSequence->m_iAnimIndex;
    // The sign is tested before the cast, because a negative index would turn into a large
    // unsigned number.
    if (iIndex < 0 || static_cast<unsigned int>(iIndex) >= pkStream->GetObjectCount())
        return false;
    NiControllerSequence* pkSequence = NiDynamicCast(NiControllerSequence, pkStream->GetObjectAt(iIndex));
    if (!pkSequence)
        return false;
    return AddSequence(eID, pkSequence);
}

bool NiActorManager::AddSequence(SequenceID eID, NiControllerSequence* pkSequence)
{
    if (!m_spManager || !pkSequence)
        return false;
    // A sequence already held under this id is removed first. If the controller manager then
    // refuses the new one, the id stays unloaded and the old sequence does not come back.
    UnloadSequence(eID);
    if (!m_spManager->AddSequence(pkSequence, nullptr, true))
        return false;
    m_kSequenceMap[eID] = pkSequence;
    return true;
}

void NiActorManager::UnloadSequence(SequenceID eID)
{
    auto kFound = m_kSequenceMap.find(eID);
    if (kFound == m_kSequenceMap.end())
        return;
    // The current and next sequences are kept as plain pointers beside their ids, so playback is
    // reset before the sequence goes away. This ends all playback of the manager, not just the one
    // sequence. Reset does not touch the map, so the iterator stays valid.
    if (eID == m_eCurID || eID == m_eNextID || eID == m_eTargetID || IsExtraSequence(eID))
        Reset();
    if (m_spManager)
        m_spManager->RemoveSequence(kFound->second);
    m_kSequenceMap.erase(kFound);
}

// Brings playback back to the state after construction. Loaded sequences, registered callbacks and
// the callback object are kept. The time becomes unset too, so activations skip their time updates
// until the next Update.
void NiActorManager::Reset()
{
    if (m_spManager)
        m_spManager->DeactivateAll(0.0f);
    m_eTargetID = INVALID_SEQUENCE_ID;
    m_fTime = ACTOR_UNSET;
    m_fNextEventTime = ACTOR_NEVER;
    m_bBuildTimeline = false;
    m_bStartTransition = false;
    m_eTransitionState = NO_TRANSITION;
    m_fTransStartTime = ACTOR_NEVER;
    m_fTransEndTime = ACTOR_UNSET;
    m_fTransStartFrameTime = ACTOR_UNSET;
    m_kBlendTargetKey = NiFixedString();
    m_eCurID = INVALID_SEQUENCE_ID;
    m_pkCurSequence = nullptr;
    m_eNextID = INVALID_SEQUENCE_ID;
    m_pkNextSequence = nullptr;
    m_fNextChainTime = ACTOR_UNSET;
    m_kChainIDs.clear();
    m_kChainDurations.clear();
    m_bChainActive = false;
    m_kExtraSequences.clear();
    m_fRunningDestFrame = 0.0f;
    ClearTimeline();
}

// Only records the wish: the switch is made by a later Update, which ignores the target while a
// transition runs. INVALID_SEQUENCE_ID is accepted and stops the current animation; another id
// must be loaded.
bool NiActorManager::SetTargetAnimation(SequenceID eID)
{
    if (eID == m_eTargetID)
        return true;
    if (eID != INVALID_SEQUENCE_ID && !IsLoaded(eID))
        return false;
    m_eTargetID = eID;
    m_bBuildTimeline = true;
    return true;
}

NiControllerSequence* NiActorManager::GetSequence(SequenceID eID) const
{
    auto kFound = m_kSequenceMap.find(eID);
    return kFound == m_kSequenceMap.end() ? nullptr : kFound->second;
}

bool NiActorManager::IsExtraSequence(SequenceID eID) const
{
    for (SequenceID e : m_kExtraSequences)
        if (e == eID)
            return true;
    return false;
}

void NiActorManager::RemoveExtraSequence(SequenceID eID)
{
    for (size_t ui = 0; ui < m_kExtraSequences.size(); ui++)
    {
        if (m_kExtraSequences[ui] != eID)
            continue;
        // The last element fills the gap, so the order of the extra sequences changes and a loop
        // over them cannot simply go on. One removal is enough, because ActivateSequence adds an
        // id only when it is absent.
        m_kExtraSequences[ui] = m_kExtraSequences.back();
        m_kExtraSequences.pop_back();
        return;
    }
}

// Starts a sequence beside the target animation and tracks it as an extra one. A time-sync id that
// is not loaded makes the call fail before anything is activated.
bool NiActorManager::ActivateSequence(SequenceID eID, int iPriority, bool bStartOver, float fWeight, float fEaseInTime,
                                      SequenceID eTimeSyncID)
{
    NiControllerSequence* pkSequence = GetSequence(eID);
    if (!pkSequence)
        return false;
    NiControllerSequence* pkSync = nullptr;
    if (eTimeSyncID != INVALID_SEQUENCE_ID)
    {
        pkSync = GetSequence(eTimeSyncID);
        if (!pkSync)
            return false;
    }
    // Before the first Update there is no time to give. Afterwards the sequence is brought to the
    // current time before it is activated, and once more after it.
    if (m_fTime != ACTOR_UNSET)
        pkSequence->Update(m_fTime, false);
    if (!pkSequence->Activate(static_cast<char>(iPriority), bStartOver, fWeight, fEaseInTime, pkSync, false))
        return false;
    m_bBuildTimeline = true;
    if (m_fTime != ACTOR_UNSET)
        pkSequence->Update(m_fTime, false);
    if (!IsExtraSequence(eID))
        m_kExtraSequences.push_back(eID);
    // An ease of zero is over at once, so the sequence is never seen easing in and the timeline
    // would have no activation for it. The callbacks are therefore run directly, after the id has
    // been tracked.
    if (fEaseInTime == 0.0f)
        RunImmediateCallbacks(ANIM_ACTIVATED, eID);
    return true;
}

// Refuses a sequence that is still easing in or out. With an ease-out time the id stays among the
// extra sequences, so its end can be predicted, until RebuildTimeline finds the sequence inactive.
bool NiActorManager::DeactivateSequence(SequenceID eID, float fEaseOutTime)
{
    NiControllerSequence* pkSequence = GetSequence(eID);
    if (!pkSequence || pkSequence->GetState() == NiControllerSequence::EASINGIN ||
        pkSequence->GetState() == NiControllerSequence::EASINGOUT)
        return false;
    if (m_fTime != ACTOR_UNSET)
        pkSequence->Update(m_fTime, false);
    if (!pkSequence->Deactivate(fEaseOutTime, false))
        return false;
    m_bBuildTimeline = true;
    // Without an ease there is no later moment to report, so the id is dropped and the callbacks
    // run now.
    if (fEaseOutTime == 0.0f)
    {
        RemoveExtraSequence(eID);
        RunImmediateCallbacks(ANIM_DEACTIVATED, eID);
    }
    return true;
}

bool NiActorManager::RegisterCallback(EventType eType, SequenceID eID, NiTextKeyMatch* pkMatch)
{
    if (eType == TEXT_KEY_EVENT && !pkMatch)
        return false;
    // Removing an equal registration first prevents double reports. It also moves a repeated
    // registration to the end, and thus behind others whose events have the same time.
    UnregisterCallback(eType, eID, pkMatch);
    m_kCallbacks.push_back(new CallbackData(eType, eID, eType == TEXT_KEY_EVENT ? pkMatch : nullptr));
    m_bBuildTimeline = true;
    return true;
}

// Finds the registration by type, id and matcher. Matchers are compared by pointer, so a text key
// registration is only found with the very object it was made with.
void NiActorManager::UnregisterCallback(EventType eType, SequenceID eID, NiTextKeyMatch* pkMatch)
{
    NiTextKeyMatch* pkKey = eType == TEXT_KEY_EVENT ? pkMatch : nullptr;
    for (size_t ui = 0; ui < m_kCallbacks.size(); ui++)
    {
        CallbackData* pkData = m_kCallbacks[ui];
        if (pkData->m_eEventType != eType || pkData->m_eSequenceID != eID || pkData->m_spMatchObject != pkKey)
            continue;
        // Every timeline entry of the registration goes with it.
        TimelineData** ppkLink = &m_pkTimeline;
        // The walk holds the address of the link and not the node before it, so the head is
        // unlinked in the same way as a node in the middle.
        while (*ppkLink)
        {
            TimelineData* pkNode = *ppkLink;
            bool bOfIt = pkNode->m_eEventType == eType && pkNode->m_spMatchObject == pkKey &&
                         (eID == ANY_SEQUENCE_ID || pkNode->m_eSequenceID == eID);
            if (!bOfIt)
            {
                ppkLink = &pkNode->m_pkNext;
                continue;
            }
            *ppkLink = pkNode->m_pkNext;
            FreeTimelineNode(pkNode);
        }
        // The head may have been removed, and ProcessCallbacks relies on this copy of its time.
        m_fNextEventTime = m_pkTimeline ? m_pkTimeline->m_fEventTime : ACTOR_NEVER;
        m_kCallbacks.erase(m_kCallbacks.begin() + static_cast<std::ptrdiff_t>(ui));
        return;
    }
}

unsigned int NiActorManager::GetTimelineSize() const
{
    unsigned int uiCount = 0;
    for (TimelineData* pk = m_pkTimeline; pk; pk = pk->m_pkNext)
        uiCount++;
    return uiCount;
}

void NiActorManager::ClearTimeline()
{
    while (m_pkTimeline)
    {
        TimelineData* pkNode = m_pkTimeline;
        m_pkTimeline = pkNode->m_pkNext;
        FreeTimelineNode(pkNode);
    }
    // Without this, ProcessCallbacks and Update would go on comparing with the time of a freed
    // node.
    m_fNextEventTime = ACTOR_NEVER;
}

// Clones the scene graph and builds a manager around the copy. The copy starts with no target,
// time or running animation, whatever this manager is playing.
NiActorManager* NiActorManager::Clone(NiCloningProcess* pkCloningProcess)
{
    NiCloningProcess* pkOwnProcess = pkCloningProcess ? nullptr : new NiCloningProcess(37);
    NiCloningProcess& kCloning = pkCloningProcess ? *pkCloningProcess : *pkOwnProcess;
    // The copy's sequences are looked up by name below, so the names must come through unchanged.
    // A process given by the caller has its copy type overwritten.
    kCloning.m_eCopyType = NiCloningProcess::COPY_EXACT;
    NiAVObjectPtr spRoot;
    if (m_spNIFRoot)
        spRoot = static_cast<NiAVObject*>(m_spNIFRoot->Clone(kCloning));
    delete pkOwnProcess;

    // The KFM tool is shared with the clone, not copied.
    NiActorManager* pkClone = new NiActorManager(m_spKFMTool, m_bCumulativeAnimations);
    pkClone->m_spNIFRoot = spRoot;
    // The controllers were cloned along with the scene graph, so they are looked up in it. A null
    // root gives null controllers.
    pkClone->m_spManager = ActorFindController<NiControllerManager>(spRoot);
    pkClone->m_spBoneLOD = ActorFindController<NiBoneLODController>(spRoot);
    pkClone->m_pkCallbackObject = m_pkCallbackObject;
    if (pkClone->m_spManager)
    {
        for (const auto& kEntry : m_kSequenceMap)
        {
            // The ids live only in this manager's map, so each is tied to the clone's sequence of
            // the same name. An id without such a sequence is left out.
            NiControllerSequence* pkSequence = pkClone->m_spManager->GetSequenceByName(kEntry.second->GetName());
            if (pkSequence)
                pkClone->m_kSequenceMap[kEntry.first] = pkSequence;
        }
    }
    // The list is the clone's own but the registrations in it are shared objects. The timeline is
    // not copied; the flag has the clone predict its own.
    pkClone->m_kCallbacks = m_kCallbacks;
    pkClone->m_bBuildTimeline = !m_kCallbacks.empty();
    return pkClone;
}

// ---------------------------------------------------------------------------
// Callbacks and the timeline

void NiActorManager::ProcessCallbacks()
{
    // Without a receiver the due entries stay in the timeline; Update replaces them by a rebuild.
    if (!m_pkCallbackObject)
        return;
    // The first entry's time is kept beside the timeline (every change of the timeline sets it
    // again): while it lies ahead, nothing is due, and the entry (a line of its own, most frames
    // not touched otherwise) is not read. The walk below compares the same two values.
    if (!(m_fNextEventTime <= m_fTime))
        return;
    bool bHandled = false;
    while (m_pkTimeline && m_pkTimeline->m_fEventTime <= m_fTime)
    {
        TimelineData* pkFirst = m_pkTimeline;
        // The callback may change the timeline; it is called with copies.
        EventType eType = pkFirst->m_eEventType;
        SequenceID eID = pkFirst->m_eSequenceID;
        float fEventTime = pkFirst->m_fEventTime;
        NiTextKeyMatchPtr spMatch = pkFirst->m_spMatchObject;
        NiFixedString kKey = pkFirst->m_kTextKey;
        switch (eType)
        {
        case ANIM_ACTIVATED: m_pkCallbackObject->AnimActivated(this, eID, m_fTime, fEventTime); break;
        case ANIM_DEACTIVATED: m_pkCallbackObject->AnimDeactivated(this, eID, m_fTime, fEventTime); break;
        case TEXT_KEY_EVENT: m_pkCallbackObject->TextKeyEvent(this, eID, kKey, spMatch, m_fTime, fEventTime); break;
        case END_OF_SEQUENCE: m_pkCallbackObject->EndOfSequence(this, eID, m_fTime, fEventTime); break;
        }
        // A callback may have cleared or changed the timeline, and then the entry is no longer the
        // head and may already be back in the pool. It is freed only while it still stands first.
        if (m_pkTimeline == pkFirst)
        {
            m_pkTimeline = pkFirst->m_pkNext;
            FreeTimelineNode(pkFirst);
        }
        bHandled = true;
    }
    m_fNextEventTime = m_pkTimeline ? m_pkTimeline->m_fEventTime : ACTOR_NEVER;
    // An entry holds a single occurrence, so the next one, such as the same key in the next loop,
    // has to be predicted again.
    if (bHandled)
        m_bBuildTimeline = true;
}

// Reports an activation or deactivation that takes effect now, without the timeline. The current
// time is passed both as the time of the call and as the time of the event.
void NiActorManager::RunImmediateCallbacks(EventType eType, SequenceID eID)
{
    if (!m_pkCallbackObject)
        return;
    // A copy: the callback may register or remove callbacks.
    std::vector<CallbackDataPtr> kCallbacks = m_kCallbacks;
    for (CallbackData* pkData : kCallbacks)
    {
        if (pkData->m_eEventType != eType)
            continue;
        // A registration for any sequence applies only while the id is loaded.
        if (pkData->m_eSequenceID != eID && !(pkData->m_eSequenceID == ANY_SEQUENCE_ID && IsLoaded(eID)))
            continue;
        if (eType == ANIM_ACTIVATED)
            m_pkCallbackObject->AnimActivated(this, eID, m_fTime, m_fTime);
        else
            m_pkCallbackObject->AnimDeactivated(this, eID, m_fTime, m_fTime);
    }
}

// Throws the timeline away and predicts it anew from the current state. Each pairing of a
// registration with a sequence gets at most its next event; later ones follow from later rebuilds.
void NiActorManager::RebuildTimeline()
{
    for (size_t ui = 0; ui < m_kExtraSequences.size();)
    {
        NiControllerSequence* pkSequence = GetSequence(m_kExtraSequences[ui]);
        if (!pkSequence || pkSequence->GetState() == NiControllerSequence::INACTIVE)
        {
            RemoveExtraSequence(m_kExtraSequences[ui]);
            // The removal moved the last id into this place and shortened the list, so the scan
            // starts over.
            ui = 0;
            continue;
        }
        ui++;
    }
    ClearTimeline();
    // The steps and the candidates are members, so their storage is reused from one rebuild to the
    // next.
    std::vector<SimStep>& kSteps = m_kSimSteps;
    SimulateSteps(kSteps);
    // Only the current animation, the extra sequences and the simulated steps have an event to
    // come: a callback on any other sequence has none (its sequence is neither current, nor
    // extra, nor a step), so it is passed over without asking. A callback on any sequence visits
    // those alone, in the order of their ids as the sequence map holds them. The callbacks are
    // visited in the order of their registration, so that events of one time keep it.
    std::vector<SequenceID>& kCandidates = m_kEventCandidates;
    kCandidates.clear();
    if (m_eCurID != INVALID_SEQUENCE_ID)
        kCandidates.push_back(m_eCurID);
    kCandidates.insert(kCandidates.end(), m_kExtraSequences.begin(), m_kExtraSequences.end());
    for (const SimStep& kStep : kSteps)
        kCandidates.push_back(kStep.m_eID);
    if (kCandidates.size() > 1)
    {
        // A sequence can be current, extra and a step at once, and would then get the same event
        // several times. With current 5, extra 9 and steps 5 and 7 the candidates become 5, 7, 9.
        std::sort(kCandidates.begin(), kCandidates.end());
        kCandidates.erase(std::unique(kCandidates.begin(), kCandidates.end()), kCandidates.end());
    }
    kCandidates.erase(
        std::remove_if(kCandidates.begin(), kCandidates.end(), [this](SequenceID eID) { return !IsLoaded(eID); }),
        kCandidates.end());
    if (kCandidates.empty())
    {
        m_fNextEventTime = ACTOR_NEVER;
        return;
    }
    for (CallbackData* pkData : m_kCallbacks)
    {
        const SequenceID eID = pkData->m_eSequenceID;
        if (eID != ANY_SEQUENCE_ID)
        {
            if (std::find(kCandidates.begin(), kCandidates.end(), eID) != kCandidates.end())
                AddTimelineEntries(pkData, eID, kSteps);
            continue;
        }
        for (SequenceID eCandidate : kCandidates)
            AddTimelineEntries(pkData, eCandidate, kSteps);
    }
    m_fNextEventTime = m_pkTimeline ? m_pkTimeline->m_fEventTime : ACTOR_NEVER;
}

// Adds at most one entry, namely the next event of this registration on this sequence, and nothing
// when none can be predicted.
void NiActorManager::AddTimelineEntries(CallbackData* pkData, SequenceID eID, const std::vector<SimStep>& kSteps)
{
    NiTextKeyMatch* pkMatch = pkData->m_spMatchObject;
    if (pkData->m_eEventType == END_OF_SEQUENCE)
    {
        // One matcher of the end key serves every end-of-sequence entry: it is read at once.
        if (!m_spEndMatch)
            m_spEndMatch = new NiTextKeyMatch(ms_kEndTextKey);
        pkMatch = m_spEndMatch;
    }
    float fTime = ComputeEventTime(pkData->m_eEventType, eID, pkMatch, kSteps);
    if (fTime == ACTOR_UNSET)
        return;
    TimelineData* pkNode = NewTimelineNode();
    pkNode->m_fEventTime = fTime;
    pkNode->m_eEventType = pkData->m_eEventType;
    pkNode->m_eSequenceID = eID;
    // The registration's own matcher is stored, which is null for an end-of-sequence entry, and
    // not the shared end matcher. UnregisterCallback compares this pointer to find the entries.
    pkNode->m_spMatchObject = pkData->m_spMatchObject;
    // The matcher remembers the key from the search ComputeEventTime has just made, so it must be
    // read before the matcher is used for another entry.
    if (pkMatch)
        pkNode->m_kTextKey = pkMatch->GetLastMatchedKey();
    TimelineData** ppkLink = &m_pkTimeline;
    // Going past equal times puts a new entry behind earlier ones of the same time. With entries
    // at 1.0 and 2.0, a new one at 1.0 lands between them.
    while (*ppkLink && (*ppkLink)->m_fEventTime <= fTime)
        ppkLink = &(*ppkLink)->m_pkNext;
    pkNode->m_pkNext = *ppkLink;
    *ppkLink = pkNode;
}

// ---------------------------------------------------------------------------
// Predictions

void NiActorManager::ComputeCompletion(NiControllerSequence* pkSource, NiControllerSequence* pkDest,
                                       NiKFMTool::Transition* pkTransition, float fT0, float fT1,
                                       CompletionInfo& kInfo) const
{
    const float fSourceFreq = pkSource->GetFrequency();
    const float fDuration = pkTransition->m_fDuration;
    kInfo.m_fBlendStart = fT1;
    // Frames become seconds by dividing by the frequency. From frame 1 to frame 3 at frequency 2,
    // with a duration of 0.5, this gives 2 / 2 + 0.5 = 1.5.
    kInfo.m_fTimeToCompleteTransition = (fT1 - fT0) / fSourceFreq + fDuration;
    kInfo.m_pkBlendPair = nullptr;
    switch (pkTransition->m_eType)
    {
    case NiKFMTool::TYPE_BLEND: {
        const NiTPrimitiveSet<NiKFMTool::TextKeyPair*>& kPairs = pkTransition->m_kTextKeyPairs;
        NiKFMTool::TextKeyPair* pkFirst = kPairs.GetSize() > 0 ? kPairs.GetAt(0) : nullptr;
        // With no pairs, or a first pair that names no start key, the blend begins at fT1 itself,
        // so the values set above stand and only the destination frame is looked up. A target key
        // the destination lacks counts as frame 0.
        if (!pkFirst || !pkFirst->m_kStartKey.Exists())
        {
            const NiFixedString& kTarget = pkFirst ? pkFirst->m_kTargetKey : ms_kStartTextKey;
            float fFrame = pkDest->GetKeyTime(kTarget);
            kInfo.m_fFrameInDestWhenTransitionCompletes = fFrame == ACTOR_UNSET ? 0.0f : fFrame;
            kInfo.m_pkBlendPair = pkFirst;
            break;
        }
        // The pair whose start key comes first at or after fT1 in the source.
        float fBest = ACTOR_NEVER;
        for (unsigned int ui = 0; ui < kPairs.GetSize(); ui++)
        {
            NiKFMTool::TextKeyPair* pkPair = kPairs.GetAt(ui);
            float fKey = pkPair->m_kStartKey.Exists() ? pkSource->GetKeyTime(pkPair->m_kStartKey) : fT1;
            if (fKey == ACTOR_UNSET)
                continue;
            if (fKey < fT1)
            {
                // A clamped source does not come round again, so a key it has passed is of no use.
                if (pkSource->GetCycleType() == NiTimeController::CLAMP)
                    continue;
                // A looping source meets the key one length later. With length 4, key 1 and fT1 =
                // 3 the key counts as frame 5.
                fKey += pkSource->GetLength();
            }
            if (fKey < fBest)
            {
                fBest = fKey;
                kInfo.m_pkBlendPair = pkPair;
            }
        }
        if (!kInfo.m_pkBlendPair)
        {
            // No start key can still be reached: the source plays to its end key, and the
            // destination is taken at its begin key.
            kInfo.m_fBlendStart = pkSource->GetEndKeyTime();
            kInfo.m_fFrameInDestWhenTransitionCompletes = pkDest->GetBeginKeyTime();
        }
        else
        {
            kInfo.m_fBlendStart = fBest;
            const NiFixedString& kTarget =
                kInfo.m_pkBlendPair->m_kTargetKey.Exists() ? kInfo.m_pkBlendPair->m_kTargetKey : ms_kStartTextKey;
            float fFrame = pkDest->GetKeyTime(kTarget);
            kInfo.m_fFrameInDestWhenTransitionCompletes = fFrame == ACTOR_UNSET ? 0.0f : fFrame;
        }
        // The blend start has moved away from fT1, so the time computed at the top no longer
        // holds.
        kInfo.m_fTimeToCompleteTransition = (kInfo.m_fBlendStart - fT0) / fSourceFreq + fDuration;
        break;
    }
    case NiKFMTool::TYPE_MORPH: {
        // The destination continues at the frame that corresponds to the source's and plays on
        // during the morph, hence the added duration in its own frames, wrapped if it runs past
        // the end.
        float fFrame = pkDest->FindCorrespondingMorphFrame(pkSource, fT1 / fSourceFreq);
        kInfo.m_fFrameInDestWhenTransitionCompletes =
            ActorWrapFrame(pkDest, fFrame + fDuration * pkDest->GetFrequency());
        break;
    }
    case NiKFMTool::TYPE_CROSSFADE: {
        float fFrame = fDuration * pkDest->GetFrequency();
        float fLength = pkDest->GetLength();
        // The destination plays from frame 0 during the fade and may run past its length. A
        // duration of 1.5 at frequency 2 gives frame 3; with length 2 a clamped sequence stands at
        // 2 and a looping one at 1.
        if (fFrame > fLength)
        {
            if (pkDest->GetCycleType() == NiTimeController::CLAMP)
                fFrame = fLength;
            else if (fLength > 0.0f)
                fFrame = std::fmod(fFrame, fLength);
        }
        kInfo.m_fFrameInDestWhenTransitionCompletes = fFrame;
        break;
    }
    default: break;
    }
}

// Forecasts which sequences follow, when each becomes current and at which frame, and when it is
// left. A running transition supplies the first step, otherwise the current sequence of an active
// chain does. Without either the list is empty.
void NiActorManager::SimulateSteps(std::vector<SimStep>& kSteps)
{
    kSteps.clear();
    std::vector<SequenceID> kIDs;
    std::vector<float> kPlay; // how long each step plays before the next is asked for; -1 its rest
    bool bFirstIsCurrent = false;
    if (m_eTransitionState != NO_TRANSITION && m_pkNextSequence)
    {
        kSteps.push_back({m_eNextID, m_fTransEndTime, m_fRunningDestFrame, ACTOR_UNSET});
        // During a transition into a link, that link is still at the front of the chain, so the
        // chain's lists line up with the step just added.
        if (m_bChainActive && !m_kChainIDs.empty() && m_kChainIDs[0] == m_eNextID)
        {
            for (size_t ui = 0; ui < m_kChainIDs.size(); ui++)
            {
                kIDs.push_back(m_kChainIDs[ui]);
                kPlay.push_back(m_kChainDurations[ui]);
            }
        }
    }
    else if (m_bChainActive && m_pkCurSequence && !m_kChainIDs.empty())
    {
        bFirstIsCurrent = true;
        kSteps.push_back({m_eCurID, m_fTime, m_pkCurSequence->GetCurrentTime(), ACTOR_UNSET});
        kIDs.push_back(m_eCurID);
        float fWait = m_fNextChainTime != ACTOR_UNSET ? std::max(0.0f, m_fNextChainTime - m_fTime) : 0.0f;
        // The remaining wait is in seconds and is turned into frames here, unlike the other play
        // times. With the next link due at 12, the time at 10.5 and frequency 2 it is 3 frames.
        kPlay.push_back(fWait * m_pkCurSequence->GetFrequency());
        for (size_t ui = 0; ui < m_kChainIDs.size(); ui++)
        {
            kIDs.push_back(m_kChainIDs[ui]);
            kPlay.push_back(m_kChainDurations[ui]);
        }
    }
    (void)bFirstIsCurrent;
    // The first id already has its step. Each round fills in when the last step is left and
    // appends the one after it.
    for (size_t ui = 1; ui < kIDs.size(); ui++)
    {
        // This refers into the vector, and the push_back at the end of the round may move the
        // elements. The leave time is written and kTo is built before that.
        SimStep& kFrom = kSteps.back();
        NiControllerSequence* pkFrom = GetSequence(kFrom.m_eID);
        NiControllerSequence* pkTo = GetSequence(kIDs[ui]);
        NiKFMTool::Transition* pkTransition = m_spKFMTool->GetTransition(kFrom.m_eID, kIDs[ui]);
        // A chain inside a chain is not simulated: the steps end with the one before.
        if (!pkFrom || !pkTo || !pkTransition || pkTransition->m_eType == NiKFMTool::TYPE_CHAIN)
            break;
        float fT0 = kFrom.m_fFrame;
        // The frame at which the step asks for the next one: its end key for -1, otherwise its
        // start frame plus its play time. The current sequence's wait is in frames already and is
        // not scaled again.
        float fT1 = kPlay[ui - 1] == -1.0f
                        ? pkFrom->GetEndKeyTime()
                        : fT0 + (bFirstIsCurrent && ui == 1 ? kPlay[0] : kPlay[ui - 1] * pkFrom->GetFrequency());
        CompletionInfo kInfo;
        ComputeCompletion(pkFrom, pkTo, pkTransition, fT0, fT1, kInfo);
        // Turns the frame of the blend start into a time. A step that starts at time 10 on frame
        // 1, with frequency 2 and a blend start at frame 5, is left at 12.
        kFrom.m_fLeaveStart = kFrom.m_fStart + (kInfo.m_fBlendStart - fT0) / pkFrom->GetFrequency();
        SimStep kTo = {kIDs[ui], kFrom.m_fStart + kInfo.m_fTimeToCompleteTransition,
                       kInfo.m_fFrameInDestWhenTransitionCompletes, ACTOR_UNSET};
        kSteps.push_back(kTo);
    }
    // This waits until the loop is done, because the times of the later steps are counted from
    // this start.
    if (bFirstIsCurrent)
        kSteps.front().m_fStart = ACTOR_UNSET; // the current animation is not activated again
}

// Gives the time of the next event of one type on one sequence, or ACTOR_UNSET when none is to
// come. A playing sequence is asked itself; one that is still to play is worked out from its
// simulated step.
float NiActorManager::ComputeEventTime(EventType eType, SequenceID eID, NiTextKeyMatch* pkMatch,
                                       const std::vector<SimStep>& kSteps)
{
    NiControllerSequence* pkSequence = GetSequence(eID);
    if (!pkSequence)
        return ACTOR_UNSET;
    const bool bExtra = IsExtraSequence(eID);
    const SimStep* pkStep = nullptr;
    // If a sequence occurs in several steps, the last of them is used.
    for (const SimStep& k : kSteps)
        if (k.m_eID == eID)
            pkStep = &k;

    // While the ease has no start time, its end is taken as a length from now. An ease that ends
    // at or before the current time gives no event, so it is not reported again.
    auto EaseEnd = [this](NiControllerSequence* pk) {
        float fEnd = pk->GetEaseEndTime();
        if (pk->GetEaseStartTime() == ACTOR_UNSET)
            fEnd += m_fTime;
        return fEnd > m_fTime ? fEnd : ACTOR_UNSET;
    };

    switch (eType)
    {
    case ANIM_ACTIVATED:
        if (bExtra)
            return pkSequence->GetState() == NiControllerSequence::EASINGIN ? EaseEnd(pkSequence) : ACTOR_UNSET;
        if (eID == m_eCurID)
            return ACTOR_UNSET;
        return pkStep ? pkStep->m_fStart : ACTOR_UNSET;
    case ANIM_DEACTIVATED:
        if (bExtra)
            return pkSequence->GetState() == NiControllerSequence::EASINGOUT ? EaseEnd(pkSequence) : ACTOR_UNSET;
        // The current sequence counts as deactivated when the blend out of it begins. The
        // comparison lets through a transition that starts at this very time, and rejects one that
        // began earlier.
        if (eID == m_eCurID && m_eTransitionState != NO_TRANSITION)
            return m_fTransStartTime >= m_fTime ? m_fTransStartTime : ACTOR_UNSET;
        if (pkStep && pkStep->m_fLeaveStart != ACTOR_UNSET && pkStep->m_fLeaveStart >= m_fTime)
            return pkStep->m_fLeaveStart;
        return ACTOR_UNSET;
    case TEXT_KEY_EVENT:
    case END_OF_SEQUENCE: break;
    }
    if (!pkMatch)
        return ACTOR_UNSET;
    if (bExtra || eID == m_eCurID)
    {
        if (pkSequence->GetState() == NiControllerSequence::INACTIVE || m_fTime == ACTOR_UNSET)
            return ACTOR_UNSET;
        float fEvent = pkSequence->GetNextKeyTime(pkMatch, m_fTime);
        if (fEvent == ACTOR_UNSET || fEvent < m_fTime)
            return ACTOR_UNSET;
        // Once the blend has begun the sequence counts as left, so its later keys are not
        // reported.
        if (eID == m_eCurID && m_eTransitionState != NO_TRANSITION && fEvent > m_fTransStartTime)
            return ACTOR_UNSET;
        // A sequence standing on its own end key would report it again on every update.
        if (fEvent == m_fTime && pkMatch->GetLastMatchedKey() == ms_kEndTextKey)
            return ACTOR_UNSET;
        return fEvent;
    }
    // From here the sequence does not play yet, and without a simulated start time its keys cannot
    // be placed in time.
    if (!pkStep || pkStep->m_fStart == ACTOR_UNSET)
        return ACTOR_UNSET;
    float fKey = pkSequence->GetKeyTime(pkMatch);
    if (fKey == ACTOR_UNSET)
        return ACTOR_UNSET;
    // The step enters at m_fFrame, so a key before that frame is reached only in the next pass.
    // With key 0.5, frame 1.5, length 2, frequency 1 and start 10 the offset is -1 + 2 = 1 and the
    // event lies at 11.
    float fOffset = fKey - pkStep->m_fFrame;
    if (fOffset < 0.0f)
        fOffset += pkSequence->GetLength();
    float fEvent = pkStep->m_fStart + fOffset / pkSequence->GetFrequency();
    // The next step takes over before the key is reached.
    if (pkStep->m_fLeaveStart != ACTOR_UNSET && fEvent > pkStep->m_fLeaveStart)
        return ACTOR_UNSET;
    return fEvent;
}

// ---------------------------------------------------------------------------
// The frame

void NiActorManager::ReportZeroTransition(NiKFMTool::Transition* pkTransition, SequenceID eSrc, SequenceID eDes)
{
    if (pkTransition->m_bDurationReported)
        return;
    pkTransition->m_bDurationReported = true;
    const char* pcModel = m_spKFMTool->GetModelPath();
    OsLog(OsLogLevel::Debug,
          "Animation transition %u -> %u of model \"%s\" has a time of %g s; a transition needs a time above 0.0",
          static_cast<unsigned int>(eSrc), static_cast<unsigned int>(eDes), pcModel ? pcModel : "",
          static_cast<double>(pkTransition->m_fDuration));
}

// Starts the way from the current sequence to the wanted one, either directly or by the first link
// of a chain. On false no transition begins; Update ignores the result and asks again on a later
// call if the wanted sequence still differs.
bool NiActorManager::StartTransition(SequenceID eWanted)
{
    bool bHas = false;
    if (m_spKFMTool->HasTransition(m_eCurID, eWanted, bHas) != NiKFMTool::KFM_SUCCESS || !bHas)
        return false;
    NiKFMTool::Transition* pkTransition = m_spKFMTool->FindTransition(m_eCurID, eWanted);
    if (!pkTransition)
        return false;
    if (pkTransition->m_eType == NiKFMTool::TYPE_CHAIN)
    {
        // The links replace an earlier chain, and the wanted sequence is appended as the last link
        // with -1. Links 7 for 0.5 s and 8 for -1 on the way to 9 give the ids 7, 8, 9 and the
        // durations 0.5, -1, -1. Only the transition to 7 is started here.
        m_kChainIDs.clear();
        m_kChainDurations.clear();
        for (unsigned int ui = 0; ui < pkTransition->m_kChainInfo.GetSize(); ui++)
        {
            m_kChainIDs.push_back(pkTransition->m_kChainInfo.GetAt(ui).m_uiSequenceID);
            m_kChainDurations.push_back(pkTransition->m_kChainInfo.GetAt(ui).m_fDuration);
        }
        m_kChainIDs.push_back(eWanted);
        m_kChainDurations.push_back(-1.0f);
        eWanted = m_kChainIDs.front();
        pkTransition = m_spKFMTool->FindTransition(m_eCurID, eWanted);
        // An unset time tells Update to take the link off the front and time it once its
        // transition is over.
        m_fNextChainTime = ACTOR_UNSET;
        m_bChainActive = true;
        if (!pkTransition || pkTransition->m_eType == NiKFMTool::TYPE_CHAIN)
            return false;
    }
    NiControllerSequence* pkWanted = GetSequence(eWanted);
    if (!pkWanted || !m_pkCurSequence)
        return false;

    float fStart = m_fTime;
    m_kBlendTargetKey = NiFixedString();
    const NiTPrimitiveSet<NiKFMTool::TextKeyPair*>& kPairs = pkTransition->m_kTextKeyPairs;
    if (pkTransition->m_eType == NiKFMTool::TYPE_BLEND && kPairs.GetSize() > 0)
    {
        // The key times asked for below are relative to the sequence's own progress, so it is
        // brought to the current time first.
        m_pkCurSequence->Update(m_fTime, false);
        fStart = ACTOR_NEVER;
        for (unsigned int ui = 0; ui < kPairs.GetSize(); ui++)
        {
            NiKFMTool::TextKeyPair* pkPair = kPairs.GetAt(ui);
            // A pair without a start key allows the blend at once and ends the search, even if an
            // earlier pair had offered a later key.
            if (!pkPair->m_kStartKey.Exists())
            {
                fStart = m_fTime;
                m_kBlendTargetKey = pkPair->m_kTargetKey;
                break;
            }
            float fKey = m_pkCurSequence->GetNextKeyTime(pkPair->m_kStartKey, m_fTime);
            // The earliest key wins. If the next start keys come at 10.4 and 10.2, the blend is
            // set for 10.2 with the target key of that pair.
            if (fKey != ACTOR_UNSET && fKey >= m_fTime && fKey < fStart)
            {
                fStart = fKey;
                m_kBlendTargetKey = pkPair->m_kTargetKey;
            }
        }
        // Every start key lies behind a clamped source: the blend starts now.
        if (fStart == ACTOR_NEVER)
            fStart = m_fTime;
    }

    float fDuration = pkTransition->m_fDuration;
    if (fDuration <= 0.0f)
        ReportZeroTransition(pkTransition, m_eCurID, eWanted);
    m_fTransStartTime = fStart;
    // A duration of zero still goes through the transition state. It ends at the first Update
    // whose time is later than the start.
    m_fTransEndTime = fStart + fDuration;
    pkWanted->Update(m_fTime, false);

    m_fTransStartFrameTime = m_pkCurSequence->GetCurrentTime();
    float fSourceFrame = m_fTransStartFrameTime == ACTOR_UNSET ? 0.0f : m_fTransStartFrameTime;
    CompletionInfo kInfo;
    // Both frames are the same, as only the frame in the destination is taken from the result. The
    // times of this transition are those set above.
    ComputeCompletion(m_pkCurSequence, pkWanted, pkTransition, fSourceFrame, fSourceFrame, kInfo);
    m_fRunningDestFrame = kInfo.m_fFrameInDestWhenTransitionCompletes;
    switch (pkTransition->m_eType)
    {
    case NiKFMTool::TYPE_MORPH:
        m_spManager->Morph(m_pkCurSequence, pkWanted, fDuration, 0, 1.0f, 1.0f);
        m_eTransitionState = MORPHING;
        break;
    case NiKFMTool::TYPE_CROSSFADE:
        m_spManager->CrossFade(m_pkCurSequence, pkWanted, fDuration, 0, true, 1.0f, nullptr);
        m_eTransitionState = CROSSFADING;
        break;
    default:
        // The blend may have picked another pair than the prediction did, so the frame is looked
        // up again for the target key actually chosen.
        if (m_kBlendTargetKey.Exists())
        {
            float fFrame = pkWanted->GetKeyTime(m_kBlendTargetKey);
            m_fRunningDestFrame = fFrame == ACTOR_UNSET ? 0.0f : fFrame;
        }
        else if (kPairs.GetSize() > 0)
        {
            m_fRunningDestFrame = 0.0f;
        }
        if (fStart == m_fTime)
        {
            m_spManager->BlendFromSequence(m_pkCurSequence, pkWanted, fDuration, m_kBlendTargetKey, 0, 1.0f, 1.0f,
                                           nullptr);
        }
        else
        {
            // The blend has to wait for its start key, so the source frame is moved on to that
            // moment: frame 2 at frequency 1.5 with 0.4 s to go gives 2.6. The flag has Update
            // start the blend then.
            m_fTransStartFrameTime += m_pkCurSequence->GetFrequency() * (fStart - m_fTime);
            m_bStartTransition = true;
        }
        // The state is set even while the blend still waits, which keeps Update from acting on
        // another target or chain link in the meantime.
        m_eTransitionState = BLENDING;
        break;
    }
    // The old sequence stays the current one until Update sees the end of the transition.
    m_eNextID = eWanted;
    m_pkNextSequence = pkWanted;
    m_bBuildTimeline = true;
    return true;
}

// Advances playback to fTime. A running transition takes up the whole call, a waiting chain link
// comes next, and only then is a new target looked at.
void NiActorManager::Update(float fTime)
{
    m_fTime = fTime;
    // This must run before the state moves on. The activation of the next sequence is due at the
    // end of the transition, and a rebuild would no longer predict it once that sequence is the
    // current one.
    ProcessCallbacks();
    if (!m_spManager)
        return;

    if (m_eTransitionState != NO_TRANSITION)
    {
        if (m_bStartTransition && m_fTime >= m_fTransStartTime)
        {
            float fDuration = m_fTransEndTime - m_fTransStartTime;
            m_spManager->BlendFromSequence(m_pkCurSequence, m_pkNextSequence, fDuration, m_kBlendTargetKey, 0, 1.0f,
                                           1.0f, nullptr);
            // The Update may come later than the planned key, so the times are moved and the blend
            // keeps its full duration. Planned for 10.2 to 10.5 and started at 10.25, it ends at
            // 10.55.
            m_fTransStartTime = m_fTime;
            m_fTransEndTime = m_fTime + fDuration;
            m_bStartTransition = false;
        }
        if (m_fTransEndTime < m_fTime)
        {
            m_eCurID = m_eNextID;
            m_pkCurSequence = m_pkNextSequence;
            m_eNextID = INVALID_SEQUENCE_ID;
            m_pkNextSequence = nullptr;
            m_eTransitionState = NO_TRANSITION;
            m_bBuildTimeline = true;
        }
        // Returning here leaves the rebuild asked for above to the next Update.
        return;
    }

    // With no callback object the due entries are still in the timeline, and this replaces them by
    // predictions from the current time.
    if (m_fNextEventTime < m_fTime)
    {
        m_bBuildTimeline = false;
        RebuildTimeline();
    }

    // The target counts only when no chain supplies the next sequence, so one set during a chain
    // waits until the chain is through.
    SequenceID eWanted = m_eTargetID;
    if (m_bChainActive)
    {
        if (m_fNextChainTime != ACTOR_UNSET)
        {
            if (m_fNextChainTime >= m_fTime)
                return;
            eWanted = m_kChainIDs.empty() ? m_eTargetID : m_kChainIDs.front();
            // Clearing the time lets the branch below take over after the transition into this
            // link.
            m_fNextChainTime = ACTOR_UNSET;
        }
        else if (!m_kChainIDs.empty())
        {
            eWanted = m_kChainIDs.front();
            float fDuration = m_kChainDurations.front();
            // The link that was just reached leaves the front, so the front is then the one to
            // follow. Its duration decides how long it plays.
            m_kChainIDs.erase(m_kChainIDs.begin());
            m_kChainDurations.erase(m_kChainDurations.begin());
            if (!m_kChainIDs.empty())
            {
                if (fDuration == -1.0f)
                {
                    NiControllerSequence* pkSequence = GetSequence(eWanted);
                    float fEnd = pkSequence ? pkSequence->GetNextKeyTime(ms_kEndTextKey, m_fTime) : ACTOR_UNSET;
                    // With the end key at 12 and the time at 10 the wait is 1.9667 s, so the next
                    // link is asked for shortly before the end. Without an end key there is no
                    // wait, and a later Update moves straight on.
                    float fWait = fEnd == ACTOR_UNSET ? 0.0f : fEnd - m_fTime - ACTOR_CHAIN_END_LEAD;
                    m_fNextChainTime = m_fTime + std::max(0.0f, fWait);
                }
                else
                {
                    m_fNextChainTime = m_fTime + fDuration;
                }
                // The return below skips the rebuild at the end of the function, so a pending one
                // is done here.
                if (m_bBuildTimeline)
                {
                    m_bBuildTimeline = false;
                    RebuildTimeline();
                }
                return;
            }
            // The last link has been taken off, so the chain is finished. The wanted sequence is
            // that link for this call, and the target counts again from the next.
            m_bChainActive = false;
            m_fNextChainTime = ACTOR_UNSET;
        }
        else
        {
            m_bChainActive = false;
        }
    }

    if (eWanted != m_eCurID)
    {
        if (eWanted == INVALID_SEQUENCE_ID)
        {
            // The callbacks run while the sequence is still the current one. After that it is
            // stopped without an ease and forgotten.
            RunImmediateCallbacks(ANIM_DEACTIVATED, m_eCurID);
            if (m_pkCurSequence)
                m_pkCurSequence->Deactivate(0.0f, false);
            m_eCurID = INVALID_SEQUENCE_ID;
            m_pkCurSequence = nullptr;
            m_bBuildTimeline = true;
        }
        else if (m_eCurID == INVALID_SEQUENCE_ID)
        {
            NiControllerSequence* pkSequence = GetSequence(eWanted);
            // With nothing playing there is no source for a transition, so the sequence starts at
            // once with full weight. If it is not loaded or refuses, nothing changes and a later
            // Update tries again.
            if (pkSequence && pkSequence->Activate(0, true, 1.0f, 0.0f, nullptr, false))
            {
                m_eCurID = eWanted;
                m_pkCurSequence = pkSequence;
                RunImmediateCallbacks(ANIM_ACTIVATED, eWanted);
                // The new sequence gets the current time before the rebuild asks it for its next
                // keys. The callbacks are then processed once more, so that keys at the very start
                // are reported in this call.
                m_spManager->Update(m_fTime);
                m_bBuildTimeline = false;
                RebuildTimeline();
                ProcessCallbacks();
            }
        }
        else
        {
            StartTransition(eWanted);
        }
    }

    // The changes made since the last rebuild are covered by this single one. The flag is cleared
    // first.
    if (m_bBuildTimeline)
    {
        m_bBuildTimeline = false;
        RebuildTimeline();
    }
}
