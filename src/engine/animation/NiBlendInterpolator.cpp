/*
 * Keeps an array of weighted, prioritised input interpolators and turns their raw weights into
 * normalized shares of a blend. Adding or removing an input updates the slot, the input count, the
 * two highest priorities and the single-input shortcut together, then invalidates the weights, and
 * ComputeNormalizedWeights does its work only while the recompute flag is set. A slot is free
 * exactly when its interpolator pointer is null, so slots can have gaps and an input keeps its
 * index for as long as it is held. Cloning, streaming and comparison carry the same state, but in
 * manager-controlled mode a clone or a file receives only the settings and an array of empty
 * slots.
 */
#include "engine/animation/NiBlendInterpolator.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiBlendInterpolator, NiInterpolator);

// Number of slots added when the array is full. Zero turns growth off, and AddInterpInfo then
// fails once no slot is free.
uint8_t NiBlendInterpolator::ms_ucArrayGrowBy = 2;

namespace
{
// These versions are the points where the file layout changes: 108 adds the single interpolator's
// link and time, 110 narrows sizes, counts and priorities to one byte, and 112 packs the flags
// into one byte and ends the record early for manager-controlled blends.
constexpr uint32_t V10_1_0_108 = NI_STREAM_VERSION(10, 1, 0, 108);
constexpr uint32_t V10_1_0_110 = NI_STREAM_VERSION(10, 1, 0, 110);
constexpr uint32_t V10_1_0_112 = NI_STREAM_VERSION(10, 1, 0, 112);

// Priorities of old files: an i32 where 0x80000000 stands for the lowest priority.
int8_t OldPriority(int32_t i)
{
    if (i == INT32_MIN || i < -128)
        return NiBlendInterpolator::LOWEST_PRIORITY;
    // Clamping comes before the cast because a bare cast would wrap: 200 becomes 127 here, not
    // -56.
    return static_cast<int8_t>(i > 127 ? 127 : i);
}

// Reads one link and checks its type before the downcast. A null link is valid and means an empty
// slot; an object of another type marks the stream corrupt and also yields null, so callers need
// no check of their own.
NiInterpolator* ReadInterpolatorLink(NiStream& kStream)
{
    NiObject* pkObject = kStream.ReadObjectLink();
    if (pkObject && !NiIsKindOf(NiInterpolator, pkObject))
    {
        kStream.SetCorrupt("a blend input is not an interpolator.");
        return nullptr;
    }
    return static_cast<NiInterpolator*>(pkObject);
}
} // namespace

// Returns the slot to its free state and drops its reference, which may destroy the interpolator.
// A caller that still needs the object must hold its own reference first, as RemoveInterpInfo
// does.
void NiBlendInterpolator::InterpArrayItem::ClearValues()
{
    m_spInterpolator = nullptr;
    m_fWeight = 0.0f;
    m_fNormalizedWeight = 0.0f;
    m_cPriority = 0;
    m_fEaseSpinner = 0.0f;
    m_fUpdateTime = INVALID_FLOAT;
}

// Starts with no slots and both priorities at the lowest value, so that InsertPriority can raise
// them. INVALID_FLOAT in the sums means they are not yet computed, which differs from a computed
// sum of zero.
NiBlendInterpolator::NiBlendInterpolator()
    : m_uFlags(0),
      m_ucArraySize(0),
      m_ucInterpCount(0),
      m_ucSingleIdx(INVALID_INDEX),
      m_cHighPriority(LOWEST_PRIORITY),
      m_cNextHighPriority(LOWEST_PRIORITY),
      m_pkInterpArray(nullptr),
      m_pkSingleInterpolator(nullptr),
      m_fWeightThreshold(0.0f),
      m_fSingleTime(INVALID_FLOAT),
      m_fHighSumOfWeights(INVALID_FLOAT),
      m_fNextHighSumOfWeights(INVALID_FLOAT),
      m_fHighEaseSpinner(INVALID_FLOAT)
{}

NiBlendInterpolator::NiBlendInterpolator(bool bManagerControlled, float fWeightThreshold, uint8_t ucArraySize)
    : NiBlendInterpolator()
{
    m_uFlags = bManagerControlled ? MANAGER_CONTROLLED_MASK : 0;
    m_fWeightThreshold = fWeightThreshold;
    AllocateArray(ucArraySize);
}

NiBlendInterpolator::~NiBlendInterpolator()
{
    // Deleting the array releases the reference each slot holds. m_pkSingleInterpolator only
    // borrows the object its slot owns, so it is not released here.
    delete[] m_pkInterpArray;
}

// Replaces the array and drops all inputs held so far. The input count, single index and
// priorities are left alone, so a caller must set them to match. Size zero gives a null array,
// which the loops bounded by m_ucArraySize never touch.
void NiBlendInterpolator::AllocateArray(uint8_t ucSize)
{
    delete[] m_pkInterpArray;
    m_pkInterpArray = ucSize ? new InterpArrayItem[ucSize] : nullptr;
    m_ucArraySize = ucSize;
}

// Maintains the two highest distinct priorities. With high 5 and next 2, inserting 3 gives 5 and
// 3, and inserting 7 after that gives 7 and 5. Inserting 7 again changes nothing, so next-high
// never becomes a copy of a real high priority.
void NiBlendInterpolator::InsertPriority(int8_t cPriority)
{
    if (cPriority <= m_cNextHighPriority)
        return;
    if (cPriority > m_cHighPriority)
    {
        m_cNextHighPriority = m_cHighPriority;
        m_cHighPriority = cPriority;
    }
    else if (cPriority != m_cHighPriority)
    {
        m_cNextHighPriority = cPriority;
    }
}

// Rebuilds both values from the held slots. Removal needs this full scan because the third-highest
// priority, which may have to move up, is not stored anywhere.
void NiBlendInterpolator::RecomputePriorities()
{
    m_cHighPriority = LOWEST_PRIORITY;
    m_cNextHighPriority = LOWEST_PRIORITY;
    for (uint8_t i = 0; i < m_ucArraySize; i++)
        if (m_pkInterpArray[i].m_spInterpolator)
            InsertPriority(m_pkInterpArray[i].m_cPriority);
}

bool NiBlendInterpolator::ReallocateArrays()
{
    // The size must fit in a byte. With a step of 2, an array of 253 can still grow to 255, while
    // one of 254 is refused rather than wrapped round to 0.
    if (ms_ucArrayGrowBy == 0 || m_ucArraySize > 255 - ms_ucArrayGrowBy)
        return false;
    uint8_t ucNewSize = static_cast<uint8_t>(m_ucArraySize + ms_ucArrayGrowBy);
    InterpArrayItem* pkNew = new InterpArrayItem[ucNewSize];
    // The copies take their own references before the old array is deleted, so no input is
    // destroyed on the way. Pointers and references to old slots are invalid afterwards.
    for (uint8_t i = 0; i < m_ucArraySize; i++)
        pkNew[i] = m_pkInterpArray[i];
    delete[] m_pkInterpArray;
    m_pkInterpArray = pkNew;
    m_ucArraySize = ucNewSize;
    return true;
}

// Puts the input into the first free slot and returns its index, which stays valid until the input
// is removed. INVALID_INDEX reports a null interpolator or an array that cannot grow; in both
// cases nothing has changed.
uint8_t NiBlendInterpolator::AddInterpInfo(NiInterpolator* pkInterpolator, float fWeight, int8_t cPriority,
                                           float fEaseSpinner)
{
    if (!pkInterpolator)
        return INVALID_INDEX;
    uint8_t ucIndex = 0;
    while (ucIndex < m_ucArraySize && m_pkInterpArray[ucIndex].m_spInterpolator)
        ucIndex++;
    if (ucIndex == m_ucArraySize && !ReallocateArrays())
        return INVALID_INDEX;
    // The reference is taken only now because ReallocateArrays may have moved the slots. After
    // growth ucIndex is the first of the new ones.
    InterpArrayItem& kItem = m_pkInterpArray[ucIndex];
    kItem.m_spInterpolator = pkInterpolator;
    kItem.m_fWeight = fWeight;
    kItem.m_cPriority = cPriority;
    kItem.m_fEaseSpinner = fEaseSpinner;
    InsertPriority(cPriority);
    m_ucInterpCount++;
    if (m_ucInterpCount == 1)
    {
        m_ucSingleIdx = ucIndex;
        m_pkSingleInterpolator = pkInterpolator;
    }
    else
    {
        // From two inputs on there is no single input, so the shortcut must be cleared or GetTime
        // would keep answering from m_fSingleTime.
        m_ucSingleIdx = INVALID_INDEX;
        m_pkSingleInterpolator = nullptr;
        m_fSingleTime = INVALID_FLOAT;
    }
    InvalidateWeights();
    return ucIndex;
}

// Empties one slot and hands its interpolator to the caller; a free or out-of-range index returns
// null and changes nothing. The other inputs keep their slots, so their indices remain valid.
NiInterpolatorPtr NiBlendInterpolator::RemoveInterpInfo(uint8_t ucIndex)
{
    if (ucIndex >= m_ucArraySize || !m_pkInterpArray[ucIndex].m_spInterpolator)
        return nullptr;
    InterpArrayItem& kItem = m_pkInterpArray[ucIndex];
    // This reference keeps the interpolator alive across ClearValues, and the priority is saved
    // for the same reason: both are wiped there.
    NiInterpolatorPtr spRemoved = kItem.m_spInterpolator;
    int8_t cPriority = kItem.m_cPriority;
    kItem.ClearValues();
    // Removing an input below the top two priorities cannot change them, so the scan is skipped.
    if (cPriority == m_cHighPriority || cPriority == m_cNextHighPriority)
        RecomputePriorities();
    m_ucInterpCount--;
    if (m_ucInterpCount == 1)
    {
        // One input is left but its slot is unknown, so it is searched for. Its own update time
        // becomes the single time, which is where GetTime looks from now on.
        uint8_t ucSingle = INVALID_INDEX;
        for (uint8_t i = 0; i < m_ucArraySize; i++)
            if (m_pkInterpArray[i].m_spInterpolator)
                ucSingle = i;
        m_ucSingleIdx = ucSingle;
        m_pkSingleInterpolator = ucSingle != INVALID_INDEX
                                     ? static_cast<NiInterpolator*>(m_pkInterpArray[ucSingle].m_spInterpolator)
                                     : nullptr;
        m_fSingleTime = ucSingle != INVALID_INDEX ? m_pkInterpArray[ucSingle].m_fUpdateTime : INVALID_FLOAT;
    }
    else if (m_ucInterpCount == 0)
    {
        m_ucSingleIdx = INVALID_INDEX;
        m_pkSingleInterpolator = nullptr;
        m_fSingleTime = INVALID_FLOAT;
    }
    InvalidateWeights();
    return spRemoved;
}

// Does nothing unless the recompute flag is set, and clears that flag first so that later calls
// are cheap. One, two, and three or more inputs take separate paths; with no input the stored
// values are left as they are.
void NiBlendInterpolator::ComputeNormalizedWeights()
{
    if (!(m_uFlags & COMPUTE_WEIGHTS_MASK))
        return;
    SetFlag(false, COMPUTE_WEIGHTS_MASK);
    if (m_ucInterpCount == 0)
        return;
    if (m_ucInterpCount == 1)
    {
        // A lone input gets the full share whatever its weight, ease spinner or the threshold say.
        if (m_ucSingleIdx < m_ucArraySize)
            m_pkInterpArray[m_ucSingleIdx].m_fNormalizedWeight = 1.0f;
        return;
    }

    if (m_ucInterpCount == 2)
    {
        InterpArrayItem* pkA = nullptr;
        InterpArrayItem* pkB = nullptr;
        for (uint8_t i = 0; i < m_ucArraySize && !pkB; i++)
        {
            if (!m_pkInterpArray[i].m_spInterpolator)
                continue;
            (pkA ? pkB : pkA) = &m_pkInterpArray[i];
        }
        if (!pkA || !pkB)
            return;
        float a = pkA->m_fWeight * pkA->m_fEaseSpinner;
        float b = pkB->m_fWeight * pkB->m_fEaseSpinner;
        float fA, fB;
        // Splits the result between a higher and a lower priority. The higher input's ease spinner
        // e decides how much shows through: with both weights 1, high ease 0.5 and low ease 1,
        // fHigh is 0.5 and fLow is 1, the sum is 0.25 + 0.5 = 0.75, and the shares are 1/3 and
        // 2/3. At e = 1 the higher input takes everything and the weights are not consulted.
        auto Share = [](float fHigh, float fLow, float e, float& fHighOut, float& fLowOut) {
            if (e == 1.0f)
            {
                fHighOut = 1.0f;
                fLowOut = 0.0f;
                return;
            }
            float fSum = fHigh * e + fLow * (1.0f - e);
            fHighOut = fSum != 0.0f ? fHigh * e / fSum : 0.0f;
            fLowOut = fSum != 0.0f ? fLow * (1.0f - e) / fSum : 0.0f;
        };
        // Handled first because the equal-priority branch divides by a + b.
        if (a == 0.0f && b == 0.0f)
        {
            fA = fB = 0.0f;
        }
        else if (pkA->m_cPriority > pkB->m_cPriority)
        {
            Share(a, b, pkA->m_fEaseSpinner, fA, fB);
        }
        else if (pkB->m_cPriority > pkA->m_cPriority)
        {
            Share(b, a, pkB->m_fEaseSpinner, fB, fA);
        }
        else
        {
            fA = a / (a + b);
            fB = b / (a + b);
        }
        if (GetOnlyUseHighestWeight())
        {
            // On a tie the input in the lower slot wins, also when both shares are zero. This
            // choice replaces the threshold test, which is skipped for two inputs.
            bool bA = fA >= fB;
            fA = bA ? 1.0f : 0.0f;
            fB = bA ? 0.0f : 1.0f;
        }
        else if (m_fWeightThreshold > 0.0f)
        {
            // A share equal to the threshold survives. When one input is dropped the other takes
            // the full share: with threshold 0.1, shares of 0.05 and 0.95 become 0 and 1.
            bool bDropA = fA < m_fWeightThreshold;
            bool bDropB = fB < m_fWeightThreshold;
            if (bDropA && bDropB)
                fA = fB = 0.0f;
            else if (bDropA)
                fA = 0.0f, fB = 1.0f;
            else if (bDropB)
                fA = 1.0f, fB = 0.0f;
        }
        pkA->m_fNormalizedWeight = fA;
        pkB->m_fNormalizedWeight = fB;
        return;
    }

    // The sums are kept between calls and rebuilt only when marked INVALID_FLOAT, so whatever
    // changes a weight, ease spinner or priority has to reset them as well as set the recompute
    // flag.
    if (m_fHighSumOfWeights == INVALID_FLOAT)
    {
        m_fHighSumOfWeights = 0.0f;
        m_fNextHighSumOfWeights = 0.0f;
        m_fHighEaseSpinner = 0.0f;
        for (uint8_t i = 0; i < m_ucArraySize; i++)
        {
            const InterpArrayItem& k = m_pkInterpArray[i];
            if (!k.m_spInterpolator)
                continue;
            // The high priority is tested first, so when all inputs have the lowest priority and
            // both stored values are equal, an input is counted once and as high.
            if (k.m_cPriority == m_cHighPriority)
            {
                m_fHighSumOfWeights += k.m_fWeight * k.m_fEaseSpinner;
                if (k.m_fEaseSpinner > m_fHighEaseSpinner)
                    m_fHighEaseSpinner = k.m_fEaseSpinner;
            }
            else if (k.m_cPriority == m_cNextHighPriority)
            {
                m_fNextHighSumOfWeights += k.m_fWeight * k.m_fEaseSpinner;
            }
        }
    }
    // The largest ease spinner in the top group fades between the groups. Take one high input of
    // weight 1 and ease 0.5, and two next-high inputs of weight 1 and ease 1: fD is 2 * 0.5 + 0.5
    // * 0.5 = 1.25 and fFactor is 0.8, giving 0.2 for the high input and 0.4 for each other.
    // Priorities below the top two get nothing. If fD is zero, all shares become zero.
    float fE = m_fHighEaseSpinner;
    float fD = m_fNextHighSumOfWeights * (1.0f - fE) + fE * m_fHighSumOfWeights;
    float fFactor = fD > 0.0f ? 1.0f / fD : 0.0f;
    for (uint8_t i = 0; i < m_ucArraySize; i++)
    {
        InterpArrayItem& k = m_pkInterpArray[i];
        if (!k.m_spInterpolator)
            continue;
        if (k.m_cPriority == m_cHighPriority)
            k.m_fNormalizedWeight = k.m_fEaseSpinner * (k.m_fWeight * fE) * fFactor;
        else if (k.m_cPriority == m_cNextHighPriority)
            k.m_fNormalizedWeight = (1.0f - fE) * k.m_fWeight * k.m_fEaseSpinner * fFactor;
        else
            k.m_fNormalizedWeight = 0.0f;
    }
    if (m_fWeightThreshold > 0.0f)
    {
        float fSum = 0.0f;
        for (uint8_t i = 0; i < m_ucArraySize; i++)
        {
            InterpArrayItem& k = m_pkInterpArray[i];
            if (k.m_fNormalizedWeight != 0.0f && k.m_fNormalizedWeight < m_fWeightThreshold)
                k.m_fNormalizedWeight = 0.0f;
            fSum += k.m_fNormalizedWeight;
        }
        // Dropping small shares leaves a total below one, so the rest are scaled up again: with
        // threshold 0.1, shares of 0.05, 0.45 and 0.5 sum to 0.95 after the drop and end near 0.47
        // and 0.53. If nothing survives, the scale is zero, which avoids a division by zero.
        if (fSum != 1.0f)
        {
            float fScale = fSum != 0.0f ? 1.0f / fSum : 0.0f;
            for (uint8_t i = 0; i < m_ucArraySize; i++)
                m_pkInterpArray[i].m_fNormalizedWeight *= fScale;
        }
    }
    if (GetOnlyUseHighestWeight())
    {
        // Runs after the threshold step, so it picks among the surviving shares. The first of
        // equal shares wins, and if all are zero the first held slot still gets the full share.
        uint8_t ucBest = INVALID_INDEX;
        for (uint8_t i = 0; i < m_ucArraySize; i++)
            if (m_pkInterpArray[i].m_spInterpolator &&
                (ucBest == INVALID_INDEX ||
                 m_pkInterpArray[i].m_fNormalizedWeight > m_pkInterpArray[ucBest].m_fNormalizedWeight))
                ucBest = i;
        for (uint8_t i = 0; i < m_ucArraySize; i++)
            m_pkInterpArray[i].m_fNormalizedWeight = i == ucBest ? 1.0f : 0.0f;
    }
}

// Reads the shares as last computed and does not refresh them, so ComputeNormalizedWeights has to
// run first after a change. Unlike the selection above, a share must exceed zero to count: if none
// does, the result is INVALID_INDEX.
uint8_t NiBlendInterpolator::GetHighestWeightedIndex() const
{
    if (m_ucInterpCount == 1)
        return m_ucSingleIdx;
    uint8_t ucBest = INVALID_INDEX;
    float fBest = 0.0f;
    for (uint8_t i = 0; i < m_ucArraySize; i++)
    {
        if (m_pkInterpArray[i].m_spInterpolator && m_pkInterpArray[i].m_fNormalizedWeight > fBest)
        {
            fBest = m_pkInterpArray[i].m_fNormalizedWeight;
            ucBest = i;
        }
    }
    return ucBest;
}

// ---------------------------------------------------------------------------
// Slot access

NiInterpolator* NiBlendInterpolator::GetInterpolator(uint8_t ucIndex) const
{
    return ucIndex < m_ucArraySize ? static_cast<NiInterpolator*>(m_pkInterpArray[ucIndex].m_spInterpolator) : nullptr;
}

float NiBlendInterpolator::GetWeight(uint8_t ucIndex) const
{
    return ucIndex < m_ucArraySize ? m_pkInterpArray[ucIndex].m_fWeight : 0.0f;
}

float NiBlendInterpolator::GetNormalizedWeight(uint8_t ucIndex) const
{
    return ucIndex < m_ucArraySize ? m_pkInterpArray[ucIndex].m_fNormalizedWeight : 0.0f;
}

int8_t NiBlendInterpolator::GetPriority(uint8_t ucIndex) const
{
    return ucIndex < m_ucArraySize ? m_pkInterpArray[ucIndex].m_cPriority : 0;
}

float NiBlendInterpolator::GetEaseSpinner(uint8_t ucIndex) const
{
    return ucIndex < m_ucArraySize ? m_pkInterpArray[ucIndex].m_fEaseSpinner : 0.0f;
}

float NiBlendInterpolator::GetTime(uint8_t ucIndex) const
{
    // While there is a single input its time lives in m_fSingleTime, and the slot's own
    // m_fUpdateTime may be out of date.
    if (ucIndex == m_ucSingleIdx && m_ucSingleIdx != INVALID_INDEX)
        return m_fSingleTime;
    return ucIndex < m_ucArraySize ? m_pkInterpArray[ucIndex].m_fUpdateTime : INVALID_FLOAT;
}

void NiBlendInterpolator::Collapse()
{
    if (m_ucInterpCount == 1 && m_pkSingleInterpolator)
    {
        m_pkSingleInterpolator->Collapse();
        return;
    }
    for (uint8_t i = 0; i < m_ucArraySize; i++)
        if (m_pkInterpArray[i].m_spInterpolator)
            m_pkInterpArray[i].m_spInterpolator->Collapse();
}

void NiBlendInterpolator::GuaranteeTimeRange(float fStartTime, float fEndTime)
{
    if (m_ucInterpCount == 1 && m_pkSingleInterpolator)
    {
        m_pkSingleInterpolator->GuaranteeTimeRange(fStartTime, fEndTime);
        return;
    }
    for (uint8_t i = 0; i < m_ucArraySize; i++)
        if (m_pkInterpArray[i].m_spInterpolator)
            m_pkInterpArray[i].m_spInterpolator->GuaranteeTimeRange(fStartTime, fEndTime);
}

// ---------------------------------------------------------------------------
// Cloning

void NiBlendInterpolator::CopyMembers(NiBlendInterpolator* pkDest, NiCloningProcess& kCloning)
{
    NiInterpolator::CopyMembers(pkDest, kCloning);
    pkDest->m_uFlags = m_uFlags;
    pkDest->m_fWeightThreshold = m_fWeightThreshold;
    // The clone gets slots of the same number even when manager controlled, but in that case they
    // stay empty and its input count is not copied.
    pkDest->AllocateArray(m_ucArraySize);
    if (GetManagerControlled())
        return;
    for (uint8_t i = 0; i < m_ucArraySize; i++)
    {
        const InterpArrayItem& kSrc = m_pkInterpArray[i];
        InterpArrayItem& kDest = pkDest->m_pkInterpArray[i];
        if (kSrc.m_spInterpolator)
            kDest.m_spInterpolator = static_cast<NiInterpolator*>(kSrc.m_spInterpolator->CreateClone(kCloning));
        kDest.m_fWeight = kSrc.m_fWeight;
        kDest.m_fNormalizedWeight = kSrc.m_fNormalizedWeight;
        kDest.m_cPriority = kSrc.m_cPriority;
        kDest.m_fEaseSpinner = kSrc.m_fEaseSpinner;
        kDest.m_fUpdateTime = kSrc.m_fUpdateTime;
    }
    // The cached sums are not copied, and neither is the single pointer: the clone must point to
    // the cloned input, which ProcessClone looks up later.
    pkDest->m_ucInterpCount = m_ucInterpCount;
    pkDest->m_ucSingleIdx = m_ucSingleIdx;
    pkDest->m_fSingleTime = m_fSingleTime;
    pkDest->m_cHighPriority = m_cHighPriority;
    pkDest->m_cNextHighPriority = m_cNextHighPriority;
}

void NiBlendInterpolator::ProcessClone(NiCloningProcess& kCloning)
{
    NiInterpolator::ProcessClone(kCloning);
    for (uint8_t i = 0; i < m_ucArraySize; i++)
    {
        NiInterpolator* pk = m_pkInterpArray[i].m_spInterpolator;
        bool bProcessed = false;
        // Inputs already in the process map are skipped, so an interpolator reachable by several
        // paths is processed once.
        if (pk && !kCloning.m_pkProcessMap->GetAt(pk, bProcessed))
            pk->ProcessClone(kCloning);
    }
    NiObject* pkClone = nullptr;
    if (!kCloning.m_pkCloneMap->GetAt(this, pkClone) || !pkClone || pkClone == this)
        return;
    NiBlendInterpolator* pkDest = static_cast<NiBlendInterpolator*>(pkClone);
    // Redirects the clone's single pointer to the cloned input. If that input has no clone, the
    // original is shared, except in manager-controlled mode, where the clone has no inputs and the
    // pointer must be null.
    NiObject* pkSingleClone = nullptr;
    if (m_pkSingleInterpolator && kCloning.m_pkCloneMap->GetAt(m_pkSingleInterpolator, pkSingleClone) && pkSingleClone)
        pkDest->m_pkSingleInterpolator = static_cast<NiInterpolator*>(pkSingleClone);
    else
        pkDest->m_pkSingleInterpolator = GetManagerControlled() ? nullptr : m_pkSingleInterpolator;
}

// ---------------------------------------------------------------------------
// Streaming

void NiBlendInterpolator::LoadBinary(NiStream& kStream)
{
    NiInterpolator::LoadBinary(kStream);
    uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion >= V10_1_0_112)
    {
        uint8_t ucSize = 0;
        NiStreamLoadBinary(kStream, m_uFlags);
        // The normalized shares come from the file, so no recompute is pending after loading.
        SetFlag(false, COMPUTE_WEIGHTS_MASK);
        NiStreamLoadFields(kStream, ucSize, m_fWeightThreshold);
        AllocateArray(ucSize);
        // A manager-controlled record ends here: the slots exist but are empty, and the count
        // stays at the constructor's zero.
        if (GetManagerControlled())
            return;
        uint8_t ucHigh = 0, ucNext = 0;
        NiStreamLoadFields(kStream, m_ucInterpCount, m_ucSingleIdx, ucHigh, ucNext);
        m_cHighPriority = static_cast<int8_t>(ucHigh);
        m_cNextHighPriority = static_cast<int8_t>(ucNext);
        NiStreamLoadFields(kStream, m_fSingleTime, m_fHighSumOfWeights, m_fNextHighSumOfWeights, m_fHighEaseSpinner);
        for (uint8_t i = 0; i < m_ucArraySize && !kStream.HasFailed(); i++)
        {
            InterpArrayItem& k = m_pkInterpArray[i];
            uint8_t ucPriority = 0;
            k.m_spInterpolator = ReadInterpolatorLink(kStream);
            NiStreamLoadFields(kStream, k.m_fWeight, k.m_fNormalizedWeight, ucPriority);
            k.m_cPriority = static_cast<int8_t>(ucPriority);
            NiStreamLoadBinary(kStream, k.m_fEaseSpinner);
        }
        // The link must be read to keep the stream position right, although the pointer is set
        // again from the slot at the end.
        m_pkSingleInterpolator = ReadInterpolatorLink(kStream);
    }
    else
    {
        uint16_t usSize = 0;
        if (uiVersion >= V10_1_0_110)
        {
            uint8_t ucSize = 0;
            NiStreamLoadBinary(kStream, ucSize);
            usSize = ucSize;
        }
        else
        {
            uint16_t usDropped = 0;
            NiStreamLoadFields(kStream, usSize, usDropped);
        }
        // The oldest layout stores a 16-bit size. It is checked before narrowing, since 300 would
        // otherwise turn into 44 slots and the reads after it would be out of step.
        if (usSize > 255)
        {
            kStream.SetCorrupt("a blend interpolator has more than 255 inputs.");
            return;
        }
        AllocateArray(static_cast<uint8_t>(usSize));
        for (uint8_t i = 0; i < m_ucArraySize && !kStream.HasFailed(); i++)
        {
            InterpArrayItem& k = m_pkInterpArray[i];
            k.m_spInterpolator = ReadInterpolatorLink(kStream);
            NiStreamLoadFields(kStream, k.m_fWeight, k.m_fNormalizedWeight);
            if (uiVersion >= V10_1_0_110)
            {
                uint8_t uc = 0;
                NiStreamLoadBinary(kStream, uc);
                k.m_cPriority = static_cast<int8_t>(uc);
            }
            else
            {
                int32_t i32 = 0;
                NiStreamLoadBinary(kStream, i32);
                k.m_cPriority = OldPriority(i32);
            }
            NiStreamLoadBinary(kStream, k.m_fEaseSpinner);
        }
        uint8_t ucManager = 0, ucHighest = 0;
        NiStreamLoadFields(kStream, ucManager, m_fWeightThreshold, ucHighest);
        // Two separate bytes of the old layout become bits 0 and 1 of the flags; both set gives 3.
        // Only the lowest bit of each byte is used, and the recompute bit stays clear.
        m_uFlags = static_cast<uint8_t>((ucManager & 1) | ((ucHighest & 1) << 1));
        if (uiVersion >= V10_1_0_110)
        {
            NiStreamLoadFields(kStream, m_ucInterpCount, m_ucSingleIdx);
        }
        else
        {
            uint16_t usCount = 0, usSingle = 0;
            NiStreamLoadFields(kStream, usCount, usSingle);
            // Saturating instead of casting keeps a bad count from looking right: 257 would wrap
            // to 1 and could then agree with one held slot.
            m_ucInterpCount = static_cast<uint8_t>(usCount > 255 ? 255 : usCount);
            m_ucSingleIdx = static_cast<uint8_t>(usSingle > 255 ? 255 : usSingle);
        }
        if (uiVersion >= V10_1_0_108)
        {
            m_pkSingleInterpolator = ReadInterpolatorLink(kStream);
            NiStreamLoadBinary(kStream, m_fSingleTime);
        }
        if (uiVersion >= V10_1_0_110)
        {
            uint8_t ucHigh = 0, ucNext = 0;
            NiStreamLoadFields(kStream, ucHigh, ucNext);
            m_cHighPriority = static_cast<int8_t>(ucHigh);
            m_cNextHighPriority = static_cast<int8_t>(ucNext);
        }
        else
        {
            int32_t iHigh = 0, iNext = 0;
            NiStreamLoadFields(kStream, iHigh, iNext);
            m_cHighPriority = OldPriority(iHigh);
            m_cNextHighPriority = OldPriority(iNext);
        }
    }

    // The counts of a file must agree with its slots.
    unsigned int uiHeld = 0;
    for (uint8_t i = 0; i < m_ucArraySize; i++)
        uiHeld += m_pkInterpArray[i].m_spInterpolator ? 1 : 0;
    if (m_ucInterpCount != uiHeld || (m_ucSingleIdx != INVALID_INDEX && m_ucSingleIdx >= m_ucArraySize))
        kStream.SetCorrupt("a blend interpolator's input count or single index disagrees with its inputs.");
    // The single interpolator is not counted: it is always the object its slot holds, never
    // another object of the file that nothing would keep alive.
    m_pkSingleInterpolator = m_ucSingleIdx < m_ucArraySize
                                 ? static_cast<NiInterpolator*>(m_pkInterpArray[m_ucSingleIdx].m_spInterpolator)
                                 : nullptr;
}

// The input links were already turned into pointers while loading, so only the base class has
// anything to do here.
void NiBlendInterpolator::LinkObject(NiStream& kStream)
{
    NiInterpolator::LinkObject(kStream);
}

bool NiBlendInterpolator::RegisterStreamables(NiStream& kStream)
{
    if (!NiInterpolator::RegisterStreamables(kStream))
        return false;
    // Inputs are registered only when SaveBinary will write links to them, which it does not do
    // for a manager-controlled blend.
    if (!GetManagerControlled())
        for (uint8_t i = 0; i < m_ucArraySize; i++)
            if (m_pkInterpArray[i].m_spInterpolator)
                m_pkInterpArray[i].m_spInterpolator->RegisterStreamables(kStream);
    return true;
}

// Writes only the newest layout, field for field what the first branch of LoadBinary reads; a
// change to one needs the same change in the other. Priorities pass through an unsigned byte
// without loss: -1 is stored as 255 and read back as -1.
void NiBlendInterpolator::SaveBinary(NiStream& kStream)
{
    NiInterpolator::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_uFlags, m_ucArraySize, m_fWeightThreshold);
    if (GetManagerControlled())
        return;
    NiStreamSaveFields(kStream, m_ucInterpCount, m_ucSingleIdx, static_cast<uint8_t>(m_cHighPriority),
                       static_cast<uint8_t>(m_cNextHighPriority), m_fSingleTime, m_fHighSumOfWeights,
                       m_fNextHighSumOfWeights, m_fHighEaseSpinner);
    for (uint8_t i = 0; i < m_ucArraySize; i++)
    {
        const InterpArrayItem& k = m_pkInterpArray[i];
        kStream.SaveLinkID(k.m_spInterpolator);
        NiStreamSaveFields(kStream, k.m_fWeight, k.m_fNormalizedWeight, static_cast<uint8_t>(k.m_cPriority),
                           k.m_fEaseSpinner);
    }
    kStream.SaveLinkID(m_pkSingleInterpolator);
}

// Compares settings, counts and slots in order, so the same inputs in different slots are unequal.
// Floats must match exactly. The slots' update times, which SaveBinary does not write, and the
// cached sums are ignored.
bool NiBlendInterpolator::IsEqual(NiObject* pkObject)
{
    if (!NiInterpolator::IsEqual(pkObject))
        return false;
    NiBlendInterpolator* pk = static_cast<NiBlendInterpolator*>(pkObject);
    // The recompute bit is cache state, cleared by loading: it takes no part.
    uint8_t uMask = static_cast<uint8_t>(~COMPUTE_WEIGHTS_MASK);
    if (m_ucArraySize != pk->m_ucArraySize || (m_uFlags & uMask) != (pk->m_uFlags & uMask) ||
        m_fWeightThreshold != pk->m_fWeightThreshold || m_ucInterpCount != pk->m_ucInterpCount ||
        m_ucSingleIdx != pk->m_ucSingleIdx || m_fSingleTime != pk->m_fSingleTime ||
        m_cHighPriority != pk->m_cHighPriority || m_cNextHighPriority != pk->m_cNextHighPriority)
    {
        return false;
    }
    for (uint8_t i = 0; i < m_ucArraySize; i++)
    {
        const InterpArrayItem& a = m_pkInterpArray[i];
        const InterpArrayItem& b = pk->m_pkInterpArray[i];
        if (!NiLinksEqual(a.m_spInterpolator, b.m_spInterpolator))
            return false;
        if (a.m_fWeight != b.m_fWeight || a.m_fNormalizedWeight != b.m_fNormalizedWeight ||
            a.m_cPriority != b.m_cPriority || a.m_fEaseSpinner != b.m_fEaseSpinner)
        {
            return false;
        }
    }
    return NiLinksEqual(m_pkSingleInterpolator, pk->m_pkSingleInterpolator);
}

// Appends the settings and counts after the base class's strings; the individual inputs with their
// weights and priorities are not listed.
void NiBlendInterpolator::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiInterpolator::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(
        pkStrings, NiViewerStringHeader(NiBlendInterpolator::ms_RTTI.GetName()),
        NiViewerStringUInt("m_ucArraySize", m_ucArraySize), NiViewerStringUInt("ms_ucArrayGrowBy", ms_ucArrayGrowBy),
        NiViewerStringBool("ManagerControlled", GetManagerControlled()),
        NiViewerStringFloat("m_fWeightThreshold", m_fWeightThreshold),
        NiViewerStringBool("m_bOnlyUseHighestWeight", GetOnlyUseHighestWeight()),
        NiViewerStringUInt("m_ucInterpCount", m_ucInterpCount), NiViewerStringUInt("m_ucSingleIdx", m_ucSingleIdx));
}
