/*
 * Keeps a table from names to scene objects and falls back to a search below the scene root when a
 * name is missing. GetAVObject reads the table first and stores what the search finds through
 * SetAVObject, which loading and cloning also use to add entries. Copying takes two steps:
 * CreateClone makes an empty palette, and ProcessClone fills it from the clone map. Saving writes
 * the root link, the entry count and then name and link pairs, and LoadBinary reads them in that
 * order.
 */
#include "engine/main/NiAVObjectPalette.h"

#include "engine/main/NiAVObject.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiAVObjectPalette, NiObject);
NiImplementRTTI(NiDefaultAVObjectPalette, NiAVObjectPalette);
NiImplementCreateObject(NiDefaultAVObjectPalette);

NiAVObjectPalette::NiAVObjectPalette()
{}

NiAVObjectPalette::~NiAVObjectPalette()
{}

void NiAVObjectPalette::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiAVObjectPalette::ms_RTTI.GetName()));
}

// LoadBinary frees each name right after adding it, so the table has to keep its own copy of its
// keys.
NiDefaultAVObjectPalette::NiDefaultAVObjectPalette(NiAVObject* pkScene) : m_kHash(37, true), m_pkScene(pkScene)
{}

NiDefaultAVObjectPalette::~NiDefaultAVObjectPalette()
{
    m_kHash.RemoveAll();
}

NiAVObject* NiDefaultAVObjectPalette::GetAVObject(const char* pcName)
{
    if (!pcName)
        return nullptr;
    NiAVObject* pkObject = nullptr;
    // The table wins over the scene: an object set by hand under a name hides one of the same name
    // below the root.
    if (m_kHash.GetAt(pcName, pkObject))
        return pkObject;
    if (!m_pkScene)
        return nullptr;
    pkObject = m_pkScene->GetObjectByName(NiFixedString(pcName));
    // Only a hit is remembered. A name that was not found is searched for again on the next call,
    // so an object attached later can still be found.
    if (pkObject)
        SetAVObject(pcName, pkObject);
    return pkObject;
}

void NiDefaultAVObjectPalette::SetAVObject(const char* pcName, NiAVObject* pkObject)
{
    if (!pcName)
        return;
    if (pkObject)
        m_kHash.SetAt(pcName, pkObject);
    else
        m_kHash.RemoveAt(pcName);
}

// Replaces the root only. Names already in the table go on answering with the objects they were
// given.
void NiDefaultAVObjectPalette::SetScene(NiAVObject* pkScene)
{
    m_pkScene = pkScene;
}

NiAVObject* NiDefaultAVObjectPalette::GetScene()
{
    return m_pkScene;
}

// Stops at the first object that fails the test. A palette with no root and an empty table passes.
bool NiDefaultAVObjectPalette::NamesOnlyObjectsBeside(const NiStream& kStream, const NiAVObject* pkOwner) const
{
    if (m_pkScene && !kStream.SceneHoldsBeside(m_pkScene, pkOwner))
        return false;
    NiTMapIterator kPos = m_kHash.GetFirstPos();
    while (kPos)
    {
        const char* pcName = nullptr;
        NiAVObject* pkObject = nullptr;
        m_kHash.GetNext(kPos, pcName, pkObject);
        if (pkObject && !kStream.SceneHoldsBeside(pkObject, pkOwner))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Cloning

NiObject* NiDefaultAVObjectPalette::CreateClone(NiCloningProcess& kCloning)
{
    // The clone starts without root or entries, since the clones it should point to may not exist
    // yet; ProcessClone fills them in.
    NiDefaultAVObjectPalette* pkClone = new NiDefaultAVObjectPalette(nullptr);
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiDefaultAVObjectPalette::CopyMembers(NiDefaultAVObjectPalette* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
}

void NiDefaultAVObjectPalette::ProcessClone(NiCloningProcess& kCloning)
{
    NiObject::ProcessClone(kCloning);
    NiObject* pkCloneObject = nullptr;
    // Nothing to fill when this palette has no clone of its own in the map.
    if (!kCloning.m_pkCloneMap->GetAt(this, pkCloneObject) || pkCloneObject == this)
        return;
    NiDefaultAVObjectPalette* pkDest = static_cast<NiDefaultAVObjectPalette*>(pkCloneObject);

    // A scene root that was not cloned stays the clone's root.
    NiObject* pkClonedScene = nullptr;
    if (m_pkScene && kCloning.m_pkCloneMap->GetAt(m_pkScene, pkClonedScene) && pkClonedScene)
        pkDest->m_pkScene = static_cast<NiAVObject*>(pkClonedScene);
    else
        pkDest->m_pkScene = m_pkScene;

    NiTMapIterator kPos = m_kHash.GetFirstPos();
    while (kPos)
    {
        const char* pcName = nullptr;
        NiAVObject* pkObject = nullptr;
        m_kHash.GetNext(kPos, pcName, pkObject);
        NiObject* pkClonedObject = nullptr;
        // Unlike the root, an entry whose object was not cloned is dropped. With entries for A and
        // B and only A cloned, the new table holds A alone.
        if (pkObject && kCloning.m_pkCloneMap->GetAt(pkObject, pkClonedObject))
            pkDest->SetAVObject(pcName, static_cast<NiAVObject*>(pkClonedObject));
    }
}

// ---------------------------------------------------------------------------
// Streaming

namespace
{
// A link that must name a scene object; anything else fails the load.
NiAVObject* ReadSceneObjectLink(NiStream& kStream)
{
    // A null link is accepted and returned as null without failing the load; the callers decide
    // what it means.
    NiObject* pkObject = kStream.ReadObjectLink();
    if (pkObject && !NiIsKindOf(NiAVObject, pkObject))
    {
        kStream.SetCorrupt("an object palette names an object that is not in a scene.");
        return nullptr;
    }
    return static_cast<NiAVObject*>(pkObject);
}
} // namespace

void NiDefaultAVObjectPalette::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    m_pkScene = ReadSceneObjectLink(kStream);
    uint32_t uiCount = 0;
    NiStreamLoadBinary(kStream, uiCount);
    // Every entry holds at least its name length and its link.
    if (!kStream.CheckArraySize(uiCount, 8))
        return;
    for (uint32_t i = 0; i < uiCount && !kStream.HasFailed(); i++)
    {
        char* pcName = kStream.LoadCString();
        NiAVObject* pkObject = ReadSceneObjectLink(kStream);
        // An entry without a name or an object is passed over, though both its parts have been
        // read, so the stream stands at the next entry.
        if (pcName && pkObject)
            SetAVObject(pcName, pkObject);
        NiMemFree(pcName);
    }
}

// Nothing is left to link: LoadBinary has already turned its links into pointers.
void NiDefaultAVObjectPalette::LinkObject(NiStream&)
{}

bool NiDefaultAVObjectPalette::RegisterStreamables(NiStream& kStream)
{
    // Neither the root nor the table's objects are registered from here, so the palette does not
    // itself bring a scene into the saved stream.
    return NiObject::RegisterStreamables(kStream);
}

void NiDefaultAVObjectPalette::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    kStream.SaveLinkID(m_pkScene);
    // The count must match the pairs written below, as LoadBinary reads exactly that many.
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kHash.GetCount()));
    NiTMapIterator kPos = m_kHash.GetFirstPos();
    while (kPos)
    {
        const char* pcName = nullptr;
        NiAVObject* pkObject = nullptr;
        m_kHash.GetNext(kPos, pcName, pkObject);
        kStream.SaveCString(pcName);
        kStream.SaveLinkID(pkObject);
    }
}

// Palettes count as equal when their tables have the same size and each name here is found by the
// other. Which objects the names lead to, and the roots, are not compared.
bool NiDefaultAVObjectPalette::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiDefaultAVObjectPalette* pkOther = static_cast<NiDefaultAVObjectPalette*>(pkObject);
    if (m_kHash.GetCount() != pkOther->m_kHash.GetCount())
        return false;
    NiTMapIterator kPos = m_kHash.GetFirstPos();
    while (kPos)
    {
        const char* pcName = nullptr;
        NiAVObject* pkEntry = nullptr;
        m_kHash.GetNext(kPos, pcName, pkEntry);
        if (!pkOther->GetAVObject(pcName))
            return false;
    }
    return true;
}

void NiDefaultAVObjectPalette::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiAVObjectPalette::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiDefaultAVObjectPalette::ms_RTTI.GetName()),
                       NiViewerStringPointer("m_pkScene", m_pkScene),
                       NiViewerStringUInt("m_kHash.GetCount()", m_kHash.GetCount()));
}
