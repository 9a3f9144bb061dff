/*
 * Picks the child of an LOD node by how large the node's bounding sphere appears to a camera.
 * UpdateWorldLocation brings the world sphere in step with the node, and SelectChild compares its
 * projected size with a list of thresholds, so a selection is as current as the last update.
 * Thresholds are tried from index 0 and the first one that fits wins, which calls for descending
 * order; nothing here sorts them. Streaming, comparison and viewer strings cover both spheres and
 * the thresholds.
 */
#include "engine/main/NiScreenLODData.h"

#include "engine/main/NiCamera.h"
#include "engine/main/NiLODNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiScreenLODData, NiLODData);
NiImplementCreateObject(NiScreenLODData);

NiScreenLODData::NiScreenLODData() : m_uiNumProportions(0), m_pfProportions(nullptr)
{
    // A radius of zero marks the model bound as not yet known, which makes UpdateWorldLocation
    // derive it.
    m_kBound.SetCenterAndRadius(NiPoint3(0.0f, 0.0f, 0.0f), 0.0f);
}

NiScreenLODData::~NiScreenLODData()
{
    NiMemFree(m_pfProportions);
}

// Entries below both counts keep their values and added ones start at 0: {0.5} resized to three
// gives {0.5, 0, 0}. A count of zero frees the array. If the allocation fails, the old array and
// count stay in place.
void NiScreenLODData::SetNumProportions(unsigned int uiNumProportions)
{
    if (uiNumProportions == m_uiNumProportions)
        return;
    float* pfNew = nullptr;
    if (uiNumProportions > 0)
    {
        pfNew = static_cast<float*>(NiMemAlloc(sizeof(float) * uiNumProportions));
        if (!pfNew)
            return;
        for (unsigned int i = 0; i < uiNumProportions; i++)
            pfNew[i] = i < m_uiNumProportions ? m_pfProportions[i] : 0.0f;
    }
    NiMemFree(m_pfProportions);
    m_pfProportions = pfNew;
    m_uiNumProportions = uiNumProportions;
}

float NiScreenLODData::GetProportion(unsigned int uiIndex) const
{
    return uiIndex < m_uiNumProportions ? m_pfProportions[uiIndex] : 0.0f;
}

void NiScreenLODData::SetProportion(unsigned int uiIndex, float fProportion)
{
    if (uiIndex < m_uiNumProportions)
        m_pfProportions[uiIndex] = fProportion;
}

// Needs a current world transform on the node. Once a nonzero model bound is stored it is just
// transformed, so a child that later moves inside the node does not change it; setting a bound of
// radius zero makes the next call gather it again.
void NiScreenLODData::UpdateWorldLocation(NiLODNode* pkNode)
{
    if (m_kBound.GetRadius() != 0.0f)
    {
        m_kWorldBound.Update(m_kBound, pkNode->GetWorldTransform());
        return;
    }
    // The first update derives the model bound from the children.
    pkNode->UpdateStaleChildren();
    // The children report world bounds, so they are merged in world space; clearing the radius
    // first keeps the previous extent out of the result.
    m_kWorldBound.SetRadius(0.0f);
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
    {
        NiAVObject* pkChild = pkNode->GetAt(i);
        if (pkChild)
            m_kWorldBound.Merge(pkChild->GetWorldBound());
    }
    // The inverse transform takes the merged sphere into the node's own space, where it stays
    // valid when the node moves.
    NiTransform kInverse;
    pkNode->GetWorldTransform().Invert(kInverse);
    m_kBound.Update(m_kWorldBound, kInverse);
}

// A result equal to the number of thresholds, one past the last index, means the size is below all
// of them. Without a camera or thresholds the result is 0.
int NiScreenLODData::SelectChild(const NiCamera* pkCamera, NiLODNode*)
{
    if (!pkCamera)
        return 0;
    const float fDistance = (m_kWorldBound.GetCenter() - pkCamera->GetWorldLocation()).Length();
    const float fRadius = m_kWorldBound.GetRadius();
    // A camera inside the bound sees the finest level.
    if (fRadius > fDistance || fDistance <= 1e-6f)
        return 0;
    const NiFrustum& kFrustum = pkCamera->GetViewFrustum();
    // Perspective size falls with distance, orthographic size does not. The early return above has
    // already ruled out a division by zero.
    float fSize = kFrustum.m_bOrtho ? fRadius : fRadius / fDistance;
    // The smaller frustum extent gives the larger factor. Radius 10 at distance 100, a frustum 1
    // wide and 0.5 high and an LOD adjust of 1 give 0.1 * 4 = 0.4; thresholds {0.5, 0.1} then
    // select 1.
    const float fWidth = 2.0f / (kFrustum.m_fRight - kFrustum.m_fLeft);
    const float fHeight = 2.0f / (kFrustum.m_fTop - kFrustum.m_fBottom);
    fSize *= (fWidth > fHeight ? fWidth : fHeight) * pkCamera->GetLODAdjust();
    if (m_uiNumProportions == 0)
        return 0;
    for (unsigned int i = 0; i < m_uiNumProportions; i++)
    {
        if (m_pfProportions[i] <= fSize)
            return static_cast<int>(i);
    }
    return static_cast<int>(m_uiNumProportions);
}

// Clamps to the range SelectChild can return: with two thresholds, -1 becomes 0, 1 stays 1 and 5
// becomes 2. Negatives are caught first because the unsigned cast would turn them into huge
// values.
int NiScreenLODData::LevelToIndex(int iLevel) const
{
    if (iLevel < 0)
        return 0;
    return static_cast<unsigned int>(iLevel) < m_uiNumProportions ? iLevel : static_cast<int>(m_uiNumProportions);
}

// The world bound is not copied; the copy gets its own from its next UpdateWorldLocation.
NiLODData* NiScreenLODData::CopyData()
{
    NiScreenLODData* pkCopy = new NiScreenLODData;
    pkCopy->m_kBound = m_kBound;
    pkCopy->SetNumProportions(m_uiNumProportions);
    for (unsigned int i = 0; i < pkCopy->m_uiNumProportions; i++)
        pkCopy->m_pfProportions[i] = m_pfProportions[i];
    return pkCopy;
}

NiObject* NiScreenLODData::CreateClone(NiCloningProcess& kCloning)
{
    NiScreenLODData* pkClone = static_cast<NiScreenLODData*>(CopyData());
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiScreenLODData::CopyMembers(NiScreenLODData* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
}

void NiScreenLODData::LoadBinary(NiStream& kStream)
{
    NiLODData::LoadBinary(kStream);
    float afBound[4];
    NiStreamLoadBinary(kStream, afBound, 4);
    m_kBound.SetCenterAndRadius(NiPoint3(afBound[0], afBound[1], afBound[2]), afBound[3]);
    NiStreamLoadBinary(kStream, afBound, 4);
    m_kWorldBound.SetCenterAndRadius(NiPoint3(afBound[0], afBound[1], afBound[2]), afBound[3]);
    uint32_t uiCount = 0;
    if (!kStream.LoadArraySize(uiCount, 4))
        return;
    SetNumProportions(uiCount);
    // Looping on the member count keeps the writes inside the array held, even if it could not be
    // resized.
    for (unsigned int i = 0; i < m_uiNumProportions; i++)
        NiStreamLoadBinary(kStream, m_pfProportions[i]);
}

NiImplementBaseStreamLinks(NiScreenLODData, NiLODData);

void NiScreenLODData::SaveBinary(NiStream& kStream)
{
    NiLODData::SaveBinary(kStream);
    const NiBound* apkBounds[2] = {&m_kBound, &m_kWorldBound};
    for (const NiBound* pkBound : apkBounds)
    {
        const NiPoint3& kCenter = pkBound->GetCenter();
        const float afBound[4] = {kCenter.x, kCenter.y, kCenter.z, pkBound->GetRadius()};
        NiStreamSaveBinary(kStream, afBound, 4);
    }
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_uiNumProportions));
    for (unsigned int i = 0; i < m_uiNumProportions; i++)
        NiStreamSaveBinary(kStream, m_pfProportions[i]);
}

bool NiScreenLODData::IsEqual(NiObject* pkObject)
{
    if (!NiIsKindOf(NiScreenLODData, pkObject))
        return false;
    NiScreenLODData* pkOther = static_cast<NiScreenLODData*>(pkObject);
    if (m_kBound != pkOther->m_kBound || m_kWorldBound != pkOther->m_kWorldBound ||
        m_uiNumProportions != pkOther->m_uiNumProportions)
        return false;
    for (unsigned int i = 0; i < m_uiNumProportions; i++)
    {
        if (m_pfProportions[i] != pkOther->m_pfProportions[i])
            return false;
    }
    return true;
}

void NiScreenLODData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiLODData::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiScreenLODData::ms_RTTI.GetName()),
                       m_kBound.GetViewerString("Bound"), m_kWorldBound.GetViewerString("World Bound"));
    for (unsigned int i = 0; i < m_uiNumProportions; i++)
    {
        pkStrings->Add(NiViewerStringFormat(64, "Proportion[%d] = %g", static_cast<int>(i),
                                            static_cast<double>(m_pfProportions[i])));
    }
}
