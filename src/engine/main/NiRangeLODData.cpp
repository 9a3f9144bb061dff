/*
 * Picks which level of an LOD node to show from the depth of a centre point. SetRange and
 * SetCenter store node-space values; UpdateWorldLocation turns them into world-space ones, and
 * SelectChild compares only those with the camera's depth. A changed range or centre therefore has
 * no effect on the selection until UpdateWorldLocation has run again. The range array belongs to
 * the object, and loading and copying size it through SetNumRanges too.
 */
#include "engine/main/NiRangeLODData.h"

#include "engine/main/NiCamera.h"
#include "engine/main/NiLODNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cmath>

NiImplementRTTI(NiRangeLODData, NiLODData);
NiImplementCreateObject(NiRangeLODData);

NiRangeLODData::NiRangeLODData() : m_uiNumRanges(0), m_pkRanges(nullptr)
{}

NiRangeLODData::~NiRangeLODData()
{
    NiMemFree(m_pkRanges);
}

// Builds the new block first and swaps it in last, so a failed allocation leaves the old ranges
// and count as they were. Going from 3 ranges to 2 keeps the first two, world values included; a
// count of 0 frees the block and leaves a null pointer.
void NiRangeLODData::SetNumRanges(unsigned int uiNumRanges)
{
    if (uiNumRanges == m_uiNumRanges)
        return;
    Range* pkNew = nullptr;
    if (uiNumRanges > 0)
    {
        pkNew = static_cast<Range*>(NiMemAlloc(sizeof(Range) * uiNumRanges));
        if (!pkNew)
            return;
        const unsigned int uiKeep = uiNumRanges < m_uiNumRanges ? uiNumRanges : m_uiNumRanges;
        // Added ranges are [0, 0), which no depth can fall in, so they stay unselected until they
        // are filled.
        for (unsigned int i = 0; i < uiNumRanges; i++)
            pkNew[i] = i < uiKeep ? m_pkRanges[i] : Range{0.0f, 0.0f, 0.0f, 0.0f};
    }
    NiMemFree(m_pkRanges);
    m_pkRanges = pkNew;
    m_uiNumRanges = uiNumRanges;
}

void NiRangeLODData::SetRange(unsigned int uiIndex, float fNear, float fFar)
{
    if (uiIndex >= m_uiNumRanges)
        return;
    m_pkRanges[uiIndex].m_fNear = fNear;
    m_pkRanges[uiIndex].m_fFar = fFar;
}

void NiRangeLODData::GetRange(unsigned int uiIndex, float& fNear, float& fFar) const
{
    // An index past the end leaves fNear and fFar untouched, so a caller that reads them
    // regardless must set them beforehand.
    if (uiIndex >= m_uiNumRanges)
        return;
    fNear = m_pkRanges[uiIndex].m_fNear;
    fFar = m_pkRanges[uiIndex].m_fFar;
}

void NiRangeLODData::UpdateWorldLocation(NiLODNode* pkNode)
{
    const NiTransform& kWorld = pkNode->GetWorldTransform();
    m_kWorldCenter = kWorld.m_Rotate * (m_kCenter * kWorld.m_fScale) + kWorld.m_Translate;
    for (unsigned int i = 0; i < m_uiNumRanges; i++)
    {
        // Distances take the scale alone: under a world scale of 2, a range [10, 50) becomes [20,
        // 100).
        m_pkRanges[i].m_fWorldNear = m_pkRanges[i].m_fNear * kWorld.m_fScale;
        m_pkRanges[i].m_fWorldFar = m_pkRanges[i].m_fFar * kWorld.m_fScale;
    }
}

int NiRangeLODData::SelectChild(const NiCamera* pkCamera, NiLODNode*)
{
    if (m_uiNumRanges == 0 || !pkCamera)
        return -1;
    // Depth along the view axis, not the straight distance.
    const NiPoint3 kDiff = m_kWorldCenter - pkCamera->GetWorldLocation();
    // The absolute value treats a centre behind the camera like one in front. The LOD adjust
    // stretches the depth: 30 with an adjust of 2 is tested as 60.
    const float fDepth = std::fabs(pkCamera->GetWorldDirection().Dot(kDiff)) * pkCamera->GetLODAdjust();
    for (unsigned int i = 0; i < m_uiNumRanges; i++)
    {
        // The near bound is inside and the far bound outside, so with [0, 20) and [20, 80) a depth
        // of 20 picks index 1 alone. Where ranges overlap the lower index wins; in a gap the
        // result is -1.
        if (m_pkRanges[i].m_fWorldNear <= fDepth && fDepth < m_pkRanges[i].m_fWorldFar)
            return static_cast<int>(i);
    }
    return -1;
}

// Walks up the near distances one step per level, taking at each step the first range whose near
// exceeds the last one taken. With nears of 0, 10, 10 and 50, level 1 gives index 1 and level 2
// gives index 3, as the repeated 10 is passed over. Negative levels count as 0, and with no ranges
// the result is -1.
int NiRangeLODData::LevelToIndex(int iLevel) const
{
    if (iLevel < 0)
        iLevel = 0;
    int iResult = -1;
    float fPrevious = -3.4028235e38f;
    if (m_uiNumRanges == 0)
        return iResult;
    // Must follow the empty test, since 0 - 1 would wrap to the largest unsigned value.
    const unsigned int uiLast = m_uiNumRanges - 1;
    const unsigned int uiSteps =
        (static_cast<unsigned int>(iLevel) < uiLast ? static_cast<unsigned int>(iLevel) : uiLast) + 1;
    for (unsigned int uiStep = 0; uiStep < uiSteps; uiStep++)
    {
        for (unsigned int i = 0; i < m_uiNumRanges; i++)
        {
            if (m_pkRanges[i].m_fNear > fPrevious)
            {
                iResult = static_cast<int>(i);
                fPrevious = m_pkRanges[i].m_fNear;
                break;
            }
        }
    }
    return iResult;
}

NiLODData* NiRangeLODData::CopyData()
{
    NiRangeLODData* pkCopy = new NiRangeLODData;
    pkCopy->m_kCenter = m_kCenter;
    pkCopy->SetNumRanges(m_uiNumRanges);
    // Bounded by the copy's own count, which stays 0 if its allocation failed.
    for (unsigned int i = 0; i < pkCopy->m_uiNumRanges; i++)
        pkCopy->m_pkRanges[i] = m_pkRanges[i];
    return pkCopy;
}

NiObject* NiRangeLODData::CreateClone(NiCloningProcess& kCloning)
{
    NiRangeLODData* pkClone = static_cast<NiRangeLODData*>(CopyData());
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiRangeLODData::CopyMembers(NiRangeLODData* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
    pkDest->m_kWorldCenter = m_kWorldCenter;
}

void NiRangeLODData::LoadBinary(NiStream& kStream)
{
    NiLODData::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, &m_kCenter.x, 3);
    uint32_t uiCount = 0;
    if (!kStream.LoadArraySize(uiCount, 8))
        return;
    SetNumRanges(uiCount);
    for (unsigned int i = 0; i < m_uiNumRanges; i++)
    {
        // The stream holds near and far only. In a new object the world bounds are still 0 here,
        // so SelectChild returns -1 until UpdateWorldLocation derives them.
        NiStreamLoadFields(kStream, m_pkRanges[i].m_fNear, m_pkRanges[i].m_fFar);
    }
}

NiImplementBaseStreamLinks(NiRangeLODData, NiLODData);

void NiRangeLODData::SaveBinary(NiStream& kStream)
{
    NiLODData::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, &m_kCenter.x, 3);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_uiNumRanges));
    for (unsigned int i = 0; i < m_uiNumRanges; i++)
    {
        NiStreamSaveFields(kStream, m_pkRanges[i].m_fNear, m_pkRanges[i].m_fFar);
    }
}

bool NiRangeLODData::IsEqual(NiObject* pkObject)
{
    if (!NiIsKindOf(NiRangeLODData, pkObject))
        return false;
    NiRangeLODData* pkOther = static_cast<NiRangeLODData*>(pkObject);
    if (m_uiNumRanges != pkOther->m_uiNumRanges)
        return false;
    for (unsigned int i = 0; i < m_uiNumRanges; i++)
    {
        if (m_pkRanges[i].m_fNear != pkOther->m_pkRanges[i].m_fNear ||
            m_pkRanges[i].m_fFar != pkOther->m_pkRanges[i].m_fFar)
            return false;
    }
    return true;
}

void NiRangeLODData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiLODData::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiRangeLODData::ms_RTTI.GetName()),
                       m_kCenter.GetViewerString("m_kCenter"), m_kWorldCenter.GetViewerString("m_kWorldCenter"));
    for (unsigned int i = 0; i < m_uiNumRanges; i++)
    {
        pkStrings->Add(NiViewerStringFormat(128, "range[%d] = %g   %g", static_cast<int>(i),
                                            static_cast<double>(m_pkRanges[i].m_fNear),
                                            static_cast<double>(m_pkRanges[i].m_fFar)));
    }
}
