/*
 * Supplies the default behaviour that engine objects inherit for streaming, comparison, debug text
 * and cloning, and the state object of a cloning run. Many defaults do nothing or give a neutral
 * answer, so a class overrides just what it needs. Copies come about in two ways: Clone builds
 * them in memory through CreateClone, CopyMembers and ProcessClone, which work with the two maps
 * of NiCloningProcess, while CreateDeepCopy saves the object to a buffer and loads it back.
 */
#include "engine/main/NiObject.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstring>

NiImplementRootRTTI(NiObject);

NiObject::NiObject()
{}

NiObject::~NiObject()
{}

NiObject* NiObject::CreateClone(NiCloningProcess&)
{
    // Classes that do not copy themselves are shared between clones.
    return this;
}

void NiObject::LoadBinary(NiStream& kStream)
{
    if (kStream.GetFileVersion() < NI_STREAM_VERSION(10, 1, 0, 114))
    {
        uint32_t uiGroup = 0;
        NiStreamLoadBinary(kStream, uiGroup);
        SetGroup(kStream.GetGroupFromIndex(uiGroup));
    }
}

void NiObject::LinkObject(NiStream&)
{}

bool NiObject::RegisterStreamables(NiStream& kStream)
{
    return kStream.RegisterSaveObject(this);
}

void NiObject::SaveBinary(NiStream&)
{}

bool NiObject::IsEqual(NiObject* pkObject)
{
    if (!pkObject)
        return false;
    return strcmp(GetRTTI()->GetName(), pkObject->GetRTTI()->GetName()) == 0;
}

void NiObject::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiObject::ms_RTTI.GetName()),
                       NiViewerStringPointer("this", this), NiViewerStringUInt("m_uiRefCount", GetRefCount()));
}

void NiObject::AddExtraViewerStrings(NiViewerStringsArray*)
{}

void NiObject::ProcessClone(NiCloningProcess& kCloning)
{
    kCloning.m_pkProcessMap->SetAt(this, true);
}

void NiObject::PostLinkObject(NiStream&)
{}

bool NiObject::IsStreamSkippable() const
{
    return false;
}

const NiRTTI* NiObject::GetStreamableRTTI() const
{
    return GetRTTI();
}

unsigned int NiObject::GetBlockAllocationSize() const
{
    return 0;
}

NiObjectGroup* NiObject::GetGroup() const
{
    return nullptr;
}

void NiObject::SetGroup(NiObjectGroup*)
{}

void NiObject::CopyMembers(NiObject* pkDest, NiCloningProcess& kCloning)
{
    // Recording the copy lets FindOrCreateClone hand back the same one when another object links
    // to this source.
    kCloning.m_pkCloneMap->SetAt(this, pkDest);
}

NiObject* NiObject::Clone()
{
    NiCloningProcess kCloning(37);
    return Clone(kCloning);
}

NiObject* NiObject::Clone(NiCloningProcess& kCloning)
{
    NiObject* pkClone = CreateClone(kCloning);
    // Runs on the source, not the copy, and after CreateClone, so that overrides can find the copy
    // in the clone map.
    ProcessClone(kCloning);
    return pkClone;
}

NiObjectPtr NiObject::CreateDeepCopy()
{
    NiStream* pkStream = new NiStream;
    pkStream->InsertObject(this);
    char* pcBuffer = nullptr;
    int iBufferSize = 0;
    NiObjectPtr spCopy;
    if (pkStream->Save(pcBuffer, iBufferSize))
    {
        // Loading builds new objects from the saved bytes; spCopy stays null if either step fails
        // and holds the copy past the deletion of the stream.
        if (pkStream->Load(pcBuffer, iBufferSize))
            spCopy = pkStream->GetObjectAt(0);
    }
    NiMemFree(pcBuffer);
    delete pkStream;
    return spCopy;
}

// ---------------------------------------------------------------------------

// Process-wide defaults copied by every new cloning process; the named-object
// class changes the copy type (NiObjectNET::SetDefaultCopyType).
int g_iNiDefaultCopyType = NiCloningProcess::COPY_NONE;
char g_cNiDefaultAppendChar = '$';

NiCloningProcess::NiCloningProcess(unsigned int uiHashSize)
    : m_pkCloneMap(new NiTPointerMap<NiObject*, NiObject*>(uiHashSize)),
      m_pkProcessMap(new NiTPointerMap<NiObject*, bool>(uiHashSize)),
      m_eCopyType(g_iNiDefaultCopyType),
      m_eNodeEffectRule(EFFECT_BOTH_CLONED),
      m_eEffectNodeRule(EFFECT_BOTH_CLONED),
      m_cAppendChar(g_cNiDefaultAppendChar)
{}

NiCloningProcess::~NiCloningProcess()
{
    delete m_pkCloneMap;
    delete m_pkProcessMap;
}

NiObject* NiCloningProcess::FindOrCreateClone(NiObject* pkObject)
{
    if (!pkObject)
        return nullptr;
    NiObject* pkClone = nullptr;
    if (m_pkCloneMap->GetAt(pkObject, pkClone))
        return pkClone;
    return pkObject->CreateClone(*this);
}
