#pragma once
// The shader libraries of a shader factory, keyed by their names, with the one walk over them
// that GetFirstLibrary and GetNextLibrary make. Each library is held by a reference.
#include "engine/main/NiShaderLibrary.h"
#include "engine/main/NiTStringMap.h"

class NiShaderLibraryMap
{
public:
    // Without key copying the keys are the libraries' own names.
    NiShaderLibraryMap(unsigned int uiHashSize, bool bCopyKeys) : m_kLibraries(uiHashSize, bCopyKeys) {}

    // A library of the same name is let go; its entry (whose key may be its name) goes first.
    void Insert(NiShaderLibrary* pkLibrary)
    {
        if (!pkLibrary || !pkLibrary->GetName())
            return;
        NiShaderLibraryPtr spFormer;
        if (m_kLibraries.GetAt(pkLibrary->GetName(), spFormer))
            m_kLibraries.RemoveAt(pkLibrary->GetName());
        m_kLibraries.SetAt(pkLibrary->GetName(), pkLibrary);
        m_kPos = nullptr;
    }
    NiShaderLibrary* Find(const char* pcName) const
    {
        NiShaderLibraryPtr spLibrary;
        return pcName && m_kLibraries.GetAt(pcName, spLibrary) ? static_cast<NiShaderLibrary*>(spLibrary) : nullptr;
    }
    // Only a library nobody else holds leaves the map.
    void Remove(const char* pcName)
    {
        m_kPos = nullptr;
        NiShaderLibraryPtr spLibrary;
        if (!pcName || !m_kLibraries.GetAt(pcName, spLibrary))
            return;
        // The map's reference and this one: nobody else holds the library.
        if (spLibrary && spLibrary->GetRefCount() == 2)
            m_kLibraries.RemoveAt(pcName);
    }
    void RemoveAll()
    {
        m_kLibraries.RemoveAll();
        m_kPos = nullptr;
    }
    NiShaderLibrary* GetFirst()
    {
        m_kPos = m_kLibraries.GetFirstPos();
        return GetNext();
    }
    NiShaderLibrary* GetNext()
    {
        if (!m_kPos)
            return nullptr;
        const char* pcKey = nullptr;
        NiShaderLibraryPtr spLibrary;
        m_kLibraries.GetNext(m_kPos, pcKey, spLibrary);
        return spLibrary;
    }
    unsigned int GetCount() const { return m_kLibraries.GetCount(); }

private:
    NiTStringPointerMap<NiShaderLibraryPtr> m_kLibraries;
    NiTMapIterator m_kPos = nullptr;
};
