#include "engine/main/NiMaterial.h"

#include "engine/main/NiShaderProgramDirectory.h"
#include "engine/main/NiTPointerMap.h"
#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiMemObject.h"

#include <cstring>

namespace
{
// Loader threads look materials up while the main thread makes them.
NiCriticalSection& RegistryLock()
{
    static NiCriticalSection s_kLock;
    return s_kLock;
}

NiTPointerMap<const char*, NiMaterial*>* g_pkMaterials = nullptr;

NiMaterialLibrary** g_ppkLibraries = nullptr;
unsigned int g_uiLibraries = 0;
unsigned int g_uiLibraryCapacity = 0;

void AppendLibrary(NiMaterialLibrary* pkLibrary)
{
    if (g_uiLibraries == g_uiLibraryCapacity)
    {
        const unsigned int uiCapacity = g_uiLibraryCapacity ? g_uiLibraryCapacity * 2 : 4;
        NiMaterialLibrary** ppkNew =
            static_cast<NiMaterialLibrary**>(NiMemAlloc(sizeof(NiMaterialLibrary*) * uiCapacity));
        if (!ppkNew)
            return;
        for (unsigned int i = 0; i < g_uiLibraries; i++)
            ppkNew[i] = g_ppkLibraries[i];
        NiMemFree(g_ppkLibraries);
        g_ppkLibraries = ppkNew;
        g_uiLibraryCapacity = uiCapacity;
    }
    g_ppkLibraries[g_uiLibraries++] = pkLibrary;
}
} // namespace

// ---------------------------------------------------------------------------

NiMaterial::NiMaterial(const NiFixedString& kName) : m_kMaterialName(kName)
{
    if (!m_kMaterialName.Exists())
        return;
    RegistryLock().Lock();
    if (g_pkMaterials)
        g_pkMaterials->SetAt(m_kMaterialName.GetString(), this);
    RegistryLock().Unlock();
}

NiMaterial::~NiMaterial()
{
    if (!m_kMaterialName.Exists())
        return;
    RegistryLock().Lock();
    NiMaterial* pkRegistered = nullptr;
    // A later material of the same name keeps its entry.
    if (g_pkMaterials && g_pkMaterials->GetAt(m_kMaterialName.GetString(), pkRegistered) && pkRegistered == this)
        g_pkMaterials->RemoveAt(m_kMaterialName.GetString());
    RegistryLock().Unlock();
}

NiMaterial* NiMaterial::GetMaterial(const NiFixedString& kName)
{
    if (!kName.Exists())
        return nullptr;
    NiMaterial* pkMaterial = nullptr;
    RegistryLock().Lock();
    if (g_pkMaterials)
        g_pkMaterials->GetAt(kName.GetString(), pkMaterial);
    RegistryLock().Unlock();
    return pkMaterial;
}

void NiMaterial::_SDMInit()
{
    RegistryLock().Lock();
    if (!g_pkMaterials)
        g_pkMaterials = new NiTPointerMap<const char*, NiMaterial*>(37);
    RegistryLock().Unlock();
    NiShaderProgramDirectory::_SDMInit();
}

void NiMaterial::_SDMShutdown()
{
    NiShaderProgramDirectory::_SDMShutdown();
    NiMaterialLibrary::ClearLibraries();
    RegistryLock().Lock();
    delete g_pkMaterials;
    g_pkMaterials = nullptr;
    RegistryLock().Unlock();
}

// ---------------------------------------------------------------------------

NiMaterialLibrary::NiMaterialLibrary(const NiFixedString& kName) : m_kName(kName)
{
    RegistryLock().Lock();
    AppendLibrary(this);
    RegistryLock().Unlock();
}

NiMaterialLibrary::~NiMaterialLibrary()
{
    RemoveLibrary(this);
}

NiMaterial* NiMaterialLibrary::CreateMaterial(const NiFixedString& kName)
{
    if (NiMaterial* pkMaterial = NiMaterial::GetMaterial(kName))
        return pkMaterial;
    if (!kName.Exists())
        return nullptr;
    for (unsigned int i = 0; i < GetMaterialLibraryCount(); i++)
    {
        NiMaterialLibrary* pkLibrary = GetMaterialLibrary(i);
        if (!pkLibrary)
            continue;
        for (unsigned int j = 0; j < pkLibrary->GetMaterialCount(); j++)
        {
            const char* pcName = pkLibrary->GetMaterialName(j);
            if (pcName && strcmp(pcName, kName.GetString()) == 0)
                return pkLibrary->GetMaterial(kName);
        }
    }
    return nullptr;
}

unsigned int NiMaterialLibrary::GetMaterialLibraryCount()
{
    return g_uiLibraries;
}

NiMaterialLibrary* NiMaterialLibrary::GetMaterialLibrary(unsigned int uiIndex)
{
    RegistryLock().Lock();
    NiMaterialLibrary* pk = uiIndex < g_uiLibraries ? g_ppkLibraries[uiIndex] : nullptr;
    RegistryLock().Unlock();
    return pk;
}

void NiMaterialLibrary::RemoveLibrary(NiMaterialLibrary* pkLibrary)
{
    RegistryLock().Lock();
    for (unsigned int i = 0; i < g_uiLibraries; i++)
    {
        if (g_ppkLibraries[i] == pkLibrary)
        {
            g_ppkLibraries[i] = g_ppkLibraries[--g_uiLibraries];
            break;
        }
    }
    RegistryLock().Unlock();
}

void NiMaterialLibrary::ClearLibraries()
{
    RegistryLock().Lock();
    g_uiLibraries = 0;
    g_uiLibraryCapacity = 0;
    NiMemFree(g_ppkLibraries);
    g_ppkLibraries = nullptr;
    RegistryLock().Unlock();
}

// ---------------------------------------------------------------------------

NiMaterialNode* NiMaterialNode::Clone()
{
    NiMaterialNode* pkNode = new NiMaterialNode;
    CopyMembers(pkNode);
    return pkNode;
}

void NiMaterialNode::CopyMembers(NiMaterialNode* pkDest) const
{
    pkDest->m_kType = m_kType;
    pkDest->m_kName = m_kName;
}

NiMaterialNode* NiMaterialFragmentNode::Clone()
{
    NiMaterialFragmentNode* pkNode = new NiMaterialFragmentNode;
    CopyMembers(pkNode);
    return pkNode;
}

void NiMaterialFragmentNode::CopyMembers(NiMaterialFragmentNode* pkDest) const
{
    NiMaterialNode::CopyMembers(pkDest);
    pkDest->m_kDescription = m_kDescription;
}

NiMaterialNodeLibrary::NiMaterialNodeLibrary(uint16_t usVersion) : m_kNodes(100, 1), m_usVersion(usVersion)
{}

NiMaterialNode* NiMaterialNodeLibrary::GetFragmentNode(const NiFixedString& kName, bool bClone)
{
    for (unsigned short i = 0; i < m_kNodes.GetSize(); i++)
    {
        NiMaterialNode* pkNode = m_kNodes.GetAt(i);
        if (pkNode && pkNode->GetName() == kName)
            return bClone ? pkNode->Clone() : pkNode;
    }
    return nullptr;
}

NiMaterialNodeLibrary* NiCreateStandardMaterialNodeLibrary()
{
    return new NiMaterialNodeLibrary;
}

// ---------------------------------------------------------------------------

NiStandardMaterial::NiStandardMaterial(NiMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches)
    : NiMaterial(NiFixedString("NiStandardMaterial")),
      m_spLibrary(pkLibrary),
      m_bAutoCreateCaches(bAutoCreateCaches),
      m_uiFallbacks(0)
{}

NiStandardMaterial::~NiStandardMaterial()
{}

void NiStandardMaterial::AddDefaultFallbacks()
{
    // The nine standard fallback routines belong to the shader system.
    m_uiFallbacks = 9;
}

bool NiStandardMaterial::GetTextureTransformMapping(unsigned int uiMap, unsigned int& uiMapping,
                                                    unsigned int& uiInstance)
{
    // TexTransformParallax, Base, Normal, Dark, Detail, Bump, Gloss, Glow.
    static const unsigned int s_auiFixed[8] = {92, 37, 88, 41, 45, 57, 49, 53};
    if (uiMap < 8)
    {
        uiMapping = s_auiFixed[uiMap];
        uiInstance = 0;
        return true;
    }
    if (uiMap <= 12)
    {
        uiMapping = 65; // TexTransformShader
        uiInstance = uiMap - 8;
        return true;
    }
    if (uiMap <= 15)
    {
        uiMapping = 61; // TexTransformDecal
        uiInstance = uiMap - 13;
        return true;
    }
    return false;
}
