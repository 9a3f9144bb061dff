/*
 * Keeps a character's animation set in memory, edits it and answers lookups on it. Sequences and
 * groups sit in two id maps owned by the tool; a sequence in turn owns its outgoing transitions,
 * except for the tool's two default records, which many sequences may point at. Edits build
 * inwards: a sequence must exist before a transition can leave it, and the transition before text
 * keys or intermediate animations go on it, while destination ids are not checked. Chain expansion
 * follows the same records recursively under a length limit, and the path methods join stored
 * names to the base path.
 */
#include "engine/animation/NiKFMTool.h"

#include "engine/system/NiPath.h"

#include <cstring>
#include <string>

namespace
{
// Joined paths are not cut at the engine's usual 260 characters; the buffer is generous and
// a path that still does not fit yields no name.
constexpr size_t FULL_PATH_SIZE = 4096;

// A name that is not relative comes back unchanged and the base is ignored. A null name or a
// failed conversion gives an empty name, so callers test Exists() on the result.
NiFixedString MakeAbsolute(const char* pcName, const char* pcBase)
{
    if (!pcName)
        return NiFixedString();
    if (!NiPath::IsRelative(pcName))
        return NiFixedString(pcName);
    char acFull[FULL_PATH_SIZE];
    if (NiPath::ConvertToAbsolute(acFull, sizeof(acFull), pcName, pcBase ? pcBase : "") == 0)
        return NiFixedString();
    return NiFixedString(acFull);
}
} // namespace

// ---------------------------------------------------------------------------
// Records

NiKFMTool::Transition::~Transition()
{
    for (unsigned int i = 0; i < m_kTextKeyPairs.GetSize(); i++)
        delete m_kTextKeyPairs.GetAt(i);
}

NiKFMTool::Sequence::~Sequence()
{
    NiTMapIterator kPos = m_kTransitions.GetFirstPos();
    while (kPos)
    {
        uint32_t uiID;
        Transition* pkTransition;
        m_kTransitions.GetNext(kPos, uiID, pkTransition);
        // The default records belong to the tool and may be stored in other sequences too, so they
        // are left for its destructor.
        if (pkTransition && !pkTransition->IsDefault())
            delete pkTransition;
    }
    m_kTransitions.RemoveAll();
}

void NiKFMTool::Sequence::SetTransition(uint32_t uiDesID, Transition* pkTransition)
{
    Transition* pkOld = nullptr;
    // Storing the same pointer again must not delete it, since SetAt below would then keep a
    // dangling record.
    if (m_kTransitions.GetAt(uiDesID, pkOld) && pkOld && pkOld != pkTransition && !pkOld->IsDefault())
        delete pkOld;
    m_kTransitions.SetAt(uiDesID, pkTransition);
}

// ---------------------------------------------------------------------------
// Tool

NiKFMTool::NiKFMTool(const char* pcBasePath)
    : m_kBasePath(pcBasePath),
      m_kSequences(HASH_SIZE),
      m_kSequenceGroups(HASH_SIZE),
      m_pkDefaultSyncTrans(new Transition(TYPE_MORPH, 0.25f, TYPE_DEFAULT_SYNC)),
      m_pkDefaultNonSyncTrans(new Transition(TYPE_CROSSFADE, 0.25f, TYPE_DEFAULT_NONSYNC))
{}

NiKFMTool::~NiKFMTool()
{
    // The order matters: the sequence destructors call IsDefault() on every transition they hold,
    // so the two default records must outlive the contents.
    DeleteContents();
    delete m_pkDefaultSyncTrans;
    delete m_pkDefaultNonSyncTrans;
}

// Empties both maps but leaves the default records and the path names alone, so the tool can be
// filled again afterwards.
void NiKFMTool::DeleteContents()
{
    NiTMapIterator kPos = m_kSequences.GetFirstPos();
    while (kPos)
    {
        uint32_t uiID;
        Sequence* pkSequence;
        m_kSequences.GetNext(kPos, uiID, pkSequence);
        delete pkSequence;
    }
    m_kSequences.RemoveAll();

    kPos = m_kSequenceGroups.GetFirstPos();
    while (kPos)
    {
        uint32_t uiID;
        SequenceGroup* pkGroup;
        m_kSequenceGroups.GetNext(kPos, uiID, pkGroup);
        delete pkGroup;
    }
    m_kSequenceGroups.RemoveAll();
}

unsigned int NiKFMTool::AddSequence(uint32_t uiSequenceID, const NiFixedString& kFilename, int32_t iAnimIndex)
{
    // An id already in use is replaced, and the old sequence's outgoing transitions go with it. An
    // unknown id only returns an error code, which does not matter here.
    RemoveSequence(uiSequenceID);
    m_kSequences.SetAt(uiSequenceID, new Sequence(uiSequenceID, kFilename, iAnimIndex));
    return KFM_SUCCESS;
}

unsigned int NiKFMTool::RemoveSequence(uint32_t uiSequenceID)
{
    Sequence* pkSequence = GetSequence(uiSequenceID);
    if (!pkSequence)
        return KFM_ERR_SEQUENCE;
    // Transitions of other sequences that lead to this id stay stored. FindTransition still
    // returns them, while GetTransition gives null until the id is added again.
    m_kSequences.RemoveAt(uiSequenceID);
    delete pkSequence;
    return KFM_SUCCESS;
}

// The destination need not exist yet, so transitions can be added before their target sequences.
// An earlier transition to the same destination is replaced.
unsigned int NiKFMTool::AddTransition(uint32_t uiSrcID, uint32_t uiDesID, uint32_t eType, float fDuration)
{
    Sequence* pkSequence = GetSequence(uiSrcID);
    if (!pkSequence)
        return KFM_ERR_SEQUENCE;
    Transition* pkTransition;
    // For the two default types fDuration is ignored and the shared record is stored:
    // TYPE_DEFAULT_SYNC with 1.0 still yields a record of type TYPE_MORPH lasting 0.25. Changing
    // that record through one sequence changes it for all that use it.
    if (eType == TYPE_DEFAULT_SYNC)
        pkTransition = m_pkDefaultSyncTrans;
    else if (eType == TYPE_DEFAULT_NONSYNC)
        pkTransition = m_pkDefaultNonSyncTrans;
    else
        pkTransition = new Transition(eType, fDuration);
    pkSequence->SetTransition(uiDesID, pkTransition);
    return KFM_SUCCESS;
}

unsigned int NiKFMTool::AddTextKeyPair(uint32_t uiSrcID, uint32_t uiDesID, const NiFixedString& kStartKey,
                                       const NiFixedString& kTargetKey)
{
    Sequence* pkSequence = GetSequence(uiSrcID);
    if (!pkSequence)
        return KFM_ERR_SEQUENCE;
    Transition* pkTransition = FindTransition(uiSrcID, uiDesID);
    if (!pkTransition)
        return KFM_ERR_TRANSITION;
    // The shared records are created as morph and crossfade, so this test also keeps text keys off
    // them.
    if (pkTransition->m_eType != TYPE_BLEND)
        return KFM_ERR_TRANSITION_TYPE;
    // One empty key is accepted; only a pair with both empty is refused.
    if (!kStartKey.Exists() && !kTargetKey.Exists())
        return KFM_ERR_NULL_TEXT_KEYS;
    pkTransition->m_kTextKeyPairs.Add(new TextKeyPair(kStartKey, kTargetKey));
    return KFM_SUCCESS;
}

unsigned int NiKFMTool::AddIntermediateAnim(uint32_t uiSrcID, uint32_t uiDesID, uint32_t uiSequenceID, float fDuration)
{
    if (!GetSequence(uiSrcID))
        return KFM_ERR_SEQUENCE;
    Transition* pkTransition = FindTransition(uiSrcID, uiDesID);
    if (!pkTransition)
        return KFM_ERR_TRANSITION;
    if (pkTransition->m_eType != TYPE_CHAIN)
        return KFM_ERR_TRANSITION_TYPE;
    unsigned int uiBefore = pkTransition->m_kChainInfo.GetSize();
    // The entry goes in before the check because IsValidChain expands the stored record. With no
    // chains inside, n entries expand to n + 2 ids, so 998 entries make 1000 and pass, and a 999th
    // is taken out again.
    pkTransition->m_kChainInfo.Add(IntermediateAnim{uiSequenceID, fDuration});
    if (!IsValidChain(uiSrcID, uiDesID))
    {
        if (pkTransition->m_kChainInfo.GetSize() > uiBefore)
            pkTransition->m_kChainInfo.RemoveAt(pkTransition->m_kChainInfo.GetSize() - 1);
        return KFM_ERR_CHAIN_SEQUENCE;
    }
    return KFM_SUCCESS;
}

unsigned int NiKFMTool::AddSequenceGroup(uint32_t uiGroupID, const NiFixedString& kName)
{
    SequenceGroup* pkOld = FindSequenceGroup(uiGroupID);
    // The old group's layers are deleted with it, so a group added again under the same id starts
    // empty.
    if (pkOld)
    {
        m_kSequenceGroups.RemoveAt(uiGroupID);
        delete pkOld;
    }
    m_kSequenceGroups.SetAt(uiGroupID, new SequenceGroup(uiGroupID, kName));
    return KFM_SUCCESS;
}

unsigned int NiKFMTool::AddSequenceToGroup(uint32_t uiGroupID, uint32_t uiSequenceID, int32_t iPriority, float fWeight,
                                           float fEaseInTime, float fEaseOutTime, uint32_t uiSynchronizeSequenceID)
{
    SequenceGroup* pkGroup = FindSequenceGroup(uiGroupID);
    if (!pkGroup)
        return KFM_ERR_SEQUENCEGROUP;
    // Neither sequence id is looked up, so layers can be added before the sequences they name.
    pkGroup->m_kLayers.Add(
        GroupLayer{uiSequenceID, iPriority, fWeight, fEaseInTime, fEaseOutTime, uiSynchronizeSequenceID});
    return KFM_SUCCESS;
}

NiKFMTool::Sequence* NiKFMTool::GetSequence(uint32_t uiSequenceID) const
{
    Sequence* pkSequence = nullptr;
    return m_kSequences.GetAt(uiSequenceID, pkSequence) ? pkSequence : nullptr;
}

NiKFMTool::Transition* NiKFMTool::GetTransition(uint32_t uiSrcID, uint32_t uiDesID) const
{
    Sequence* pkSequence = GetSequence(uiSrcID);
    // Both ends must be known sequences here, unlike in FindTransition.
    if (!pkSequence || !GetSequence(uiDesID))
        return nullptr;
    Transition* pkTransition = nullptr;
    return pkSequence->m_kTransitions.GetAt(uiDesID, pkTransition) ? pkTransition : nullptr;
}

NiKFMTool::Transition* NiKFMTool::FindTransition(uint32_t uiSrcID, uint32_t uiDesID) const
{
    Sequence* pkSequence = GetSequence(uiSrcID);
    Transition* pkTransition = nullptr;
    return pkSequence && pkSequence->m_kTransitions.GetAt(uiDesID, pkTransition) ? pkTransition : nullptr;
}

NiKFMTool::SequenceGroup* NiKFMTool::FindSequenceGroup(uint32_t uiGroupID) const
{
    SequenceGroup* pkGroup = nullptr;
    return m_kSequenceGroups.GetAt(uiGroupID, pkGroup) ? pkGroup : nullptr;
}

// bHasTransition is written only on success; with an unknown source it keeps the caller's value.
// The destination itself may be unknown.
unsigned int NiKFMTool::HasTransition(uint32_t uiSrcID, uint32_t uiDesID, bool& bHasTransition) const
{
    Sequence* pkSequence = GetSequence(uiSrcID);
    if (!pkSequence)
        return KFM_ERR_SEQUENCE;
    Transition* pkTransition = nullptr;
    bHasTransition = pkSequence->m_kTransitions.GetAt(uiDesID, pkTransition);
    return KFM_SUCCESS;
}

void NiKFMTool::GetSequenceIDs(uint32_t*& puiSequenceIDs, unsigned int& uiNumIDs) const
{
    // Both outputs are set before the early returns, so a failed allocation also reads as null
    // with zero ids.
    puiSequenceIDs = nullptr;
    uiNumIDs = 0;
    unsigned int uiCount = m_kSequences.GetCount();
    if (uiCount == 0)
        return;
    puiSequenceIDs = static_cast<uint32_t*>(NiMemAlloc(sizeof(uint32_t) * uiCount));
    if (!puiSequenceIDs)
        return;
    NiTMapIterator kPos = m_kSequences.GetFirstPos();
    // The count bound keeps writes inside the array. The ids come in map order, not sorted.
    while (kPos && uiNumIDs < uiCount)
    {
        uint32_t uiID;
        Sequence* pkSequence;
        m_kSequences.GetNext(kPos, uiID, pkSequence);
        puiSequenceIDs[uiNumIDs++] = uiID;
    }
}

// ---------------------------------------------------------------------------
// Chains

void NiKFMTool::ExpandChain(uint32_t uiSrcID, uint32_t uiDesID, NiTPrimitiveSet<uint32_t>& kIDs) const
{
    Transition* pkTransition = FindTransition(uiSrcID, uiDesID);
    // A pair that is not a chain adds nothing. The size test ends recursion when chains refer to
    // each other: each level adds its source id before going deeper, so a chain 1 to 2 whose first
    // entry is 2 finds itself again until the set passes 1000 ids.
    if (!pkTransition || pkTransition->m_eType != TYPE_CHAIN || kIDs.GetSize() > MAX_CHAIN_LENGTH ||
        pkTransition->m_kChainInfo.GetSize() == 0)
    {
        return;
    }
    kIDs.Add(uiSrcID);
    uint32_t uiPrevious = uiSrcID;
    for (unsigned int i = 0; i < pkTransition->m_kChainInfo.GetSize(); i++)
    {
        uint32_t uiEntry = pkTransition->m_kChainInfo.GetAt(i).m_uiSequenceID;
        Transition* pkInner = FindTransition(uiPrevious, uiEntry);
        // An inner chain adds its own start and end ids. If 1 to 4 has entries 2 and 3, and 2 to 3
        // is a chain through 7, the result is 1, 2, 2, 7, 3, 4; the repeated 2 counts towards the
        // limit.
        if (pkInner && pkInner->m_eType == TYPE_CHAIN)
            ExpandChain(uiPrevious, uiEntry, kIDs);
        else
            kIDs.Add(uiEntry);
        uiPrevious = uiEntry;
    }
    kIDs.Add(uiDesID);
}

// A missing transition, or one that is not a chain, expands to no ids and therefore counts as
// valid.
bool NiKFMTool::IsValidChain(uint32_t uiSrcID, uint32_t uiDesID) const
{
    NiTPrimitiveSet<uint32_t> kIDs;
    ExpandChain(uiSrcID, uiDesID, kIDs);
    return kIDs.GetSize() <= MAX_CHAIN_LENGTH;
}

// Looks up the transition that follows each entry, so it has to run after all sequences,
// transitions and text keys are in place. A second run leaves entries already set to 0 alone.
void NiKFMTool::FixChainDurations()
{
    static const NiFixedString s_kEnd("end");
    NiTMapIterator kPos = m_kSequences.GetFirstPos();
    while (kPos)
    {
        uint32_t uiSrcID;
        Sequence* pkSequence;
        m_kSequences.GetNext(kPos, uiSrcID, pkSequence);
        NiTMapIterator kTrans = pkSequence->m_kTransitions.GetFirstPos();
        while (kTrans)
        {
            uint32_t uiDesID;
            Transition* pkTransition;
            pkSequence->m_kTransitions.GetNext(kTrans, uiDesID, pkTransition);
            // Skipping is fine here because GetNext has already moved the iterator on.
            if (!pkTransition || pkTransition->m_eType != TYPE_CHAIN)
                continue;
            unsigned int uiEntries = pkTransition->m_kChainInfo.GetSize();
            for (unsigned int i = 0; i < uiEntries; i++)
            {
                IntermediateAnim& kEntry = pkTransition->m_kChainInfo.GetAt(i);
                if (kEntry.m_fDuration != -1.0f)
                    continue;
                // The last entry is followed by the chain's destination. In a chain 1 to 4 with
                // entries 2 and 3, entry 2 is tested against the transition 2 to 3, and entry 3
                // against 3 to 4.
                uint32_t uiNext = i + 1 < uiEntries ? pkTransition->m_kChainInfo.GetAt(i + 1).m_uiSequenceID : uiDesID;
                Transition* pkNext = FindTransition(kEntry.m_uiSequenceID, uiNext);
                if (pkNext && pkNext->m_eType == TYPE_BLEND && pkNext->m_kTextKeyPairs.GetSize() == 1 &&
                    pkNext->m_kTextKeyPairs.GetAt(0)->m_kStartKey == s_kEnd)
                {
                    kEntry.m_fDuration = 0.0f;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Paths

const NiFixedString& NiKFMTool::GetFullModelPath()
{
    // An empty or absolute model path is returned as it is. Otherwise the full path is rebuilt on
    // each call, so a changed base path takes effect, and the returned reference shows the new
    // value after a later call.
    if (!m_kModelPath.Exists() || !NiPath::IsRelative(m_kModelPath))
        return m_kModelPath;
    m_kFullModelPath = MakeAbsolute(m_kModelPath, m_kBasePath);
    return m_kFullModelPath;
}

// An unknown id, a sequence without a file name and a path that cannot be converted all give an
// empty name.
NiFixedString NiKFMTool::GetFullKFFilename(uint32_t uiSequenceID) const
{
    Sequence* pkSequence = GetSequence(uiSequenceID);
    if (!pkSequence || !pkSequence->m_kFilename.Exists())
        return NiFixedString();
    return MakeAbsolute(pkSequence->m_kFilename, m_kBasePath);
}

void NiKFMTool::SetBasePathFromFilename(const char* pcFilename)
{
    const char* pcLast = pcFilename ? strrchr(pcFilename, '\\') : nullptr;
    if (!pcLast)
    {
        m_kBasePath = static_cast<const char*>(nullptr);
        return;
    }
    m_kBasePath = std::string(pcFilename, static_cast<size_t>(pcLast - pcFilename + 1)).c_str();
}

bool NiKFMTool::IsDataFolderName(const char* pcName)
{
    if (!pcName || !pcName[0])
        return false;
    // A leading separator or a colon anywhere refuses the name whatever IsRelative answers, so
    // c:a.kf fails.
    if (!NiPath::IsRelative(pcName) || pcName[0] == '\\' || pcName[0] == '/' || strchr(pcName, ':'))
        return false;
    // No ".." part between separators.
    const char* pc = pcName;
    while (*pc)
    {
        const char* pcEnd = pc;
        while (*pcEnd && *pcEnd != '\\' && *pcEnd != '/')
            pcEnd++;
        // Only a whole part equal to two dots is refused: mon\..\a.kf fails, while mon\a..b.kf
        // passes.
        if (pcEnd - pc == 2 && pc[0] == '.' && pc[1] == '.')
            return false;
        // At the end of the string the pointer stays on the terminator, which ends the loop
        // instead of stepping past it.
        pc = *pcEnd ? pcEnd + 1 : pcEnd;
    }
    return true;
}
