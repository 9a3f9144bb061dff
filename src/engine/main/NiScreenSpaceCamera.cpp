/*
 * Sets up an orthographic camera and manages the two arrays of screen polygons and screen textures
 * attached to it. Cloning goes through CopyMembers, which clones each entry instead of sharing it,
 * and ProcessClone forwards the later cloning pass to the same entries.
 */
#include "engine/main/NiScreenSpaceCamera.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiScreenSpaceCamera, NiCamera);
NiImplementCreateObject(NiScreenSpaceCamera);

NiScreenSpaceCamera::NiScreenSpaceCamera() : m_kScreenPolygons(0, 1), m_kScreenTextures(0, 1)
{
    // The projection type is set before the world data and bound are updated, so both are worked
    // out for an orthographic camera.
    m_kViewFrustum.m_bOrtho = true;
    UpdateWorldData();
    UpdateWorldBound();
}

NiScreenSpaceCamera::~NiScreenSpaceCamera()
{
    for (unsigned int i = 0; i < m_kScreenPolygons.GetSize(); i++)
        m_kScreenPolygons.SetAt(static_cast<unsigned short>(i), nullptr);
    for (unsigned int i = 0; i < m_kScreenTextures.GetSize(); i++)
        m_kScreenTextures.SetAt(static_cast<unsigned short>(i), nullptr);
    m_kScreenPolygons.RemoveAll();
    m_kScreenTextures.RemoveAll();
}

NiImplementBaseStream(NiScreenSpaceCamera, NiCamera);

namespace
{
template <class TPointer>
void CloneEntries(const NiTObjectArray<TPointer>& kSource, NiTObjectArray<TPointer>& kDest, NiCloningProcess& kCloning)
{
    // The destination is sized first so that each clone can go into the index of its source; empty
    // slots are skipped and keep their place.
    kDest.SetSize(kSource.GetAllocatedSize());
    kDest.SetGrowBy(kSource.GetGrowBy());
    for (unsigned short i = 0; i < kSource.GetSize(); i++)
    {
        // The decltype turns the smart pointer type into the raw pointer type it wraps, so one
        // template serves both arrays.
        auto* pkEntry = static_cast<decltype(&*TPointer())>(kSource.GetAt(i));
        if (!pkEntry)
            continue;
        kDest.SetAt(i, static_cast<decltype(pkEntry)>(pkEntry->CreateClone(kCloning)));
    }
}
} // namespace

void NiScreenSpaceCamera::CopyMembers(NiScreenSpaceCamera* pkDest, NiCloningProcess& kCloning)
{
    NiCamera::CopyMembers(pkDest, kCloning);
    CloneEntries(m_kScreenPolygons, pkDest->m_kScreenPolygons, kCloning);
    CloneEntries(m_kScreenTextures, pkDest->m_kScreenTextures, kCloning);
}

NiImplementCreateClone(NiScreenSpaceCamera);

void NiScreenSpaceCamera::ProcessClone(NiCloningProcess& kCloning)
{
    NiCamera::ProcessClone(kCloning);
    // The base class does not know these arrays, so their entries have to be passed on here; null
    // slots are left out.
    for (unsigned short i = 0; i < m_kScreenPolygons.GetSize(); i++)
        if (NiScreenPolygon* pk = m_kScreenPolygons.GetAt(i))
            pk->ProcessClone(kCloning);
    for (unsigned short i = 0; i < m_kScreenTextures.GetSize(); i++)
        if (NiScreenTexture* pk = m_kScreenTextures.GetAt(i))
            pk->ProcessClone(kCloning);
}
