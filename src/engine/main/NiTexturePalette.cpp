/*
 * Maps names to textures and holds one reference to each stored texture. A lookup tries the table
 * first and, if allowed, then searches the global texture list by file name.
 */
#include "engine/main/NiTexturePalette.h"

#include "engine/main/NiSourceTexture.h"

NiDefaultTexturePalette::NiDefaultTexturePalette(bool bSearchAll) : m_kHash(37, true), m_bSearchAll(bSearchAll)
{}

NiDefaultTexturePalette::~NiDefaultTexturePalette()
{
    NiTMapIterator kPos = m_kHash.GetFirstPos();
    while (kPos)
    {
        const char* pcName = nullptr;
        NiTexture* pkTexture = nullptr;
        m_kHash.GetNext(kPos, pcName, pkTexture);
        // Gives back the reference taken in SetTexture; a name may be stored with a null texture.
        if (pkTexture)
            pkTexture->DecRefCount();
    }
    m_kHash.RemoveAll();
}

NiTexture* NiDefaultTexturePalette::GetTexture(const char* pcName, NiTexture* pkSelf)
{
    if (!pcName)
        return nullptr;
    NiTexture* pkTexture = nullptr;
    // A name stored with null ends the lookup here, without a search.
    if (m_kHash.GetAt(pcName, pkTexture))
        return pkTexture;
    if (!m_bSearchAll)
        return nullptr;
    NiTexture* pkFound = nullptr;
    NiTexture::LockTextureList();
    for (NiTexture* pk = NiTexture::GetListHead(); pk && !pkFound; pk = pk->GetListNext())
    {
        // The asking texture is skipped so that it cannot find itself.
        if (pk == pkSelf || !NiIsKindOf(NiSourceTexture, pk))
            continue;
        const NiFixedString& kName = static_cast<NiSourceTexture*>(pk)->GetFilename();
        if (kName.Exists() && strcmp(kName.GetString(), pcName) == 0)
            pkFound = pk;
    }
    NiTexture::UnlockTextureList();
    return pkFound;
}

void NiDefaultTexturePalette::SetTexture(const char* pcName, NiTexture* pkTexture)
{
    if (!pcName)
        return;
    NiTexture* pkOld = nullptr;
    if (m_kHash.GetAt(pcName, pkOld) && pkOld == pkTexture)
        return;
    // The new reference is taken before the old one is dropped, and the old texture is released
    // only once the table no longer points to it.
    if (pkTexture)
        pkTexture->IncRefCount();
    m_kHash.SetAt(pcName, pkTexture);
    if (pkOld)
        pkOld->DecRefCount();
}
