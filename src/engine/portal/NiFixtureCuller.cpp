/*
 * Lets each geometry into the visible array once per pass: the set remembers what was appended,
 * and a repeat is dropped.
 */
#include "engine/portal/NiFixtureCuller.h"

#include "engine/main/NiGeometry.h"
#include "engine/main/NiVisibleArray.h"

NiFixtureCuller::NiFixtureCuller() : NiCullingProcess(nullptr, true), m_kGeometrySet(37)
{}

NiFixtureCuller::~NiFixtureCuller()
{}

void NiFixtureCuller::Process(const NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkVisibleSet)
{
    // Without this, geometry seen in the previous pass would be missing from this one.
    m_kGeometrySet.RemoveAll();
    NiCullingProcess::Process(pkCamera, pkScene, pkVisibleSet);
}

void NiFixtureCuller::AppendVirtual(NiGeometry& kVisible)
{
    int iSeen = 0;
    if (m_kGeometrySet.GetAt(&kVisible, iSeen))
        return;
    m_kGeometrySet.SetAt(&kVisible, 1);
    if (m_pkVisibleSet)
        m_pkVisibleSet->Add(kVisible);
}
