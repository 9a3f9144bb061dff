/*
 * Splits a visible array into geometry rendered on the spot and geometry queued in m_kItems, then
 * orders the queue by depth along the view direction. Registration comes first and only fills the
 * queue. Sort works on m_ppkItems and m_pfDepths, two parallel arrays in which index i means the
 * same geometry, and leaves the ordering itself to SortObjectsByDepth.
 */
#include "engine/main/NiAlphaAccumulator.h"

#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiSortAdjustNode.h"
#include "engine/main/NiVisibleArray.h"

NiImplementRTTI(NiAlphaAccumulator, NiBackToFrontAccumulator);

NiAlphaAccumulator::NiAlphaAccumulator() : m_bObserveNoSortHint(true), m_bSortByClosestPoint(false)
{}

NiAlphaAccumulator::~NiAlphaAccumulator()
{}

NiObject* NiAlphaAccumulator::CreateObject()
{
    return new NiAlphaAccumulator;
}

NiObject* NiAlphaAccumulator::CreateClone(NiCloningProcess& kCloning)
{
    NiAlphaAccumulator* pkClone = new NiAlphaAccumulator;
    // Only the two sorting options are carried over here; queued items stay with the source.
    NiObject::CopyMembers(pkClone, kCloning);
    pkClone->m_bObserveNoSortHint = m_bObserveNoSortHint;
    pkClone->m_bSortByClosestPoint = m_bSortByClosestPoint;
    return pkClone;
}

void NiAlphaAccumulator::RegisterObjectArray(NiVisibleArray& kArray)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    const unsigned int uiCount = kArray.GetCount();
    for (unsigned int i = 0; i < uiCount; i++)
    {
        NiGeometry& kGeometry = kArray.GetAt(i);
        NiPropertyState* pkState = kGeometry.GetPropertyState();
        NiAlphaProperty* pkAlpha =
            pkState ? NiDynamicCast(NiAlphaProperty, pkState->GetProperty(NiProperty::ALPHA)) : nullptr;

        // Geometry without an alpha property cannot blend: it is drawn at once.
        bool bImmediate = !pkAlpha || !pkAlpha->GetAlphaBlending() ||
                          (m_bObserveNoSortHint && pkAlpha->GetNoSorter()) ||
                          (kGeometry.GetFlags() & NiSortAdjustNode::SORTING_OFF_MASK) != 0;
        // The null test on pkAlpha comes first, so the later terms can dereference it.
        if (bImmediate)
        {
            if (pkRenderer)
                kGeometry.RenderImmediate(pkRenderer);
        }
        else
        {
            m_kItems.AddTail(&kGeometry);
        }
    }
}

void NiAlphaAccumulator::Sort()
{
    if (!CopyItemsForSorting())
        return;
    // Without a camera, depth is measured along the world x axis.
    const NiPoint3 kViewDir = m_pkCamera ? m_pkCamera->GetWorldDirection() : NiPoint3(1.0f, 0.0f, 0.0f);
    for (int i = 0; i < m_iNumItems; i++)
    {
        const NiBound& kBound = m_ppkItems[i]->GetWorldBound();
        // The camera position is not subtracted: it would shift all depths equally and leave their
        // order unchanged. With closest-point sorting, a centre at 10 with radius 3 counts as 7.
        m_pfDepths[i] = kBound.GetCenter().Dot(kViewDir);
        if (m_bSortByClosestPoint)
            m_pfDepths[i] -= kBound.GetRadius();
    }
    SortObjectsByDepth(0, m_iNumItems - 1);
}
