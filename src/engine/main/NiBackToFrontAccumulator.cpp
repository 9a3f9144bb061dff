/*
 * Collects geometry pointers and draws them far to near at the end. RegisterObjectArray only
 * appends to m_kItems; FinishAccumulating calls Sort, which copies the list into two parallel
 * arrays, item and depth, orders both and leaves m_iNumItems for the draw loop. The geometries
 * must stay alive until then, because the list holds plain pointers. The arrays outlive a pass and
 * are reused by the next.
 */
#include "engine/main/NiBackToFrontAccumulator.h"

#include "engine/main/NiCamera.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiVisibleArray.h"

NiImplementRTTI(NiBackToFrontAccumulator, NiAccumulator);

NiBackToFrontAccumulator::NiBackToFrontAccumulator()
    : m_iNumItems(0), m_iMaxItems(0), m_ppkItems(nullptr), m_pfDepths(nullptr), m_iCurrItem(0)
{}

NiBackToFrontAccumulator::~NiBackToFrontAccumulator()
{
    m_kItems.RemoveAll();
    NiMemFree(m_ppkItems);
    NiMemFree(m_pfDepths);
}

NiObject* NiBackToFrontAccumulator::CreateClone(NiCloningProcess& kCloning)
{
    // The clone starts with an empty list and no sort arrays.
    NiBackToFrontAccumulator* pkClone = new NiBackToFrontAccumulator;
    NiObject::CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiBackToFrontAccumulator::RegisterObjectArray(NiVisibleArray& kArray)
{
    const unsigned int uiCount = kArray.GetCount();
    for (unsigned int i = 0; i < uiCount; i++)
        m_kItems.AddTail(&kArray.GetAt(i));
}

bool NiBackToFrontAccumulator::CopyItemsForSorting()
{
    m_iNumItems = static_cast<int>(m_kItems.GetSize());
    if (m_iNumItems == 0)
        return false;
    if (m_iMaxItems < m_iNumItems)
    {
        NiMemFree(m_ppkItems);
        NiMemFree(m_pfDepths);
        // The old contents need no copying, as both arrays are refilled on the next steps of the
        // sort.
        m_ppkItems = static_cast<NiGeometry**>(NiMemAlloc(sizeof(NiGeometry*) * m_iNumItems));
        m_pfDepths = static_cast<float*>(NiMemAlloc(sizeof(float) * m_iNumItems));
        if (!m_ppkItems || !m_pfDepths)
        {
            NiMemFree(m_ppkItems);
            NiMemFree(m_pfDepths);
            m_ppkItems = nullptr;
            m_pfDepths = nullptr;
            m_iMaxItems = 0;
            // With a count of zero the draw loop has nothing to visit, so a failed allocation
            // skips the drawing instead of reading null arrays.
            m_iNumItems = 0;
            return false;
        }
        m_iMaxItems = m_iNumItems;
    }
    int i = 0;
    NiTListIterator kPos = m_kItems.GetHeadPos();
    while (kPos)
        m_ppkItems[i++] = m_kItems.GetNext(kPos);
    return true;
}

void NiBackToFrontAccumulator::Sort()
{
    if (!CopyItemsForSorting())
        return;
    const NiPoint3 kViewDir = m_pkCamera ? m_pkCamera->GetWorldDirection() : NiPoint3(1.0f, 0.0f, 0.0f);
    // The camera position is left out of the key: it would shift all depths by the same amount and
    // not change their order.
    for (int i = 0; i < m_iNumItems; i++)
        m_pfDepths[i] = m_ppkItems[i]->GetWorldBound().GetCenter().Dot(kViewDir);
    SortObjectsByDepth(0, m_iNumItems - 1);
}

void NiBackToFrontAccumulator::SortObjectsByDepth(int iFirst, int iLast)
{
    while (iFirst < iLast)
    {
        // Median of three as the pivot.
        float fA = m_pfDepths[iFirst];
        float fB = m_pfDepths[(iFirst + iLast) >> 1];
        float fC = m_pfDepths[iLast];
        float fPivot;
        if (fA < fB)
            fPivot = fB < fC ? fB : (fA < fC ? fC : fA);
        else
            fPivot = fA < fC ? fA : (fB < fC ? fC : fB);

        int i = iFirst - 1;
        int j = iLast + 1;
        // Depths 4, 1, 3 give the pivot 3; the scans stop at both ends and swap to 3, 1, 4, then
        // cross with j = 1, leaving [0, 1] at or below the pivot and [2, 2] at or above it.
        for (;;)
        {
            do
                j--;
            while (m_pfDepths[j] > fPivot);
            do
                i++;
            while (m_pfDepths[i] < fPivot);
            if (i >= j)
                break;
            NiGeometry* pkItem = m_ppkItems[i];
            m_ppkItems[i] = m_ppkItems[j];
            m_ppkItems[j] = pkItem;
            float fDepth = m_pfDepths[i];
            m_pfDepths[i] = m_pfDepths[j];
            m_pfDepths[j] = fDepth;
        }

        // Here the last item alone is at or above the pivot. Dropping it shrinks the range, where
        // recursing up to j would repeat the same range without end.
        if (j == iLast)
        {
            iLast = j - 1;
        }
        else
        {
            SortObjectsByDepth(iFirst, j);
            iFirst = j + 1;
        }
    }
}

void NiBackToFrontAccumulator::FinishAccumulating()
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer)
        return;

    Sort();

    // The farthest item (largest key) is drawn first.
    m_iCurrItem = m_iNumItems - 1;
    while (m_iCurrItem >= 0)
    {
        NiGeometry* pkItem = m_ppkItems[m_iCurrItem];
        if (!pkItem)
            break;
        pkItem->RenderImmediate(pkRenderer);
        m_iCurrItem--;
    }
    m_iNumItems = 0;
    m_kItems.RemoveAll();

    NiAccumulator::FinishAccumulating();
}
