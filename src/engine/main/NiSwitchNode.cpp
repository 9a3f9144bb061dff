#include "engine/main/NiSwitchNode.h"

#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiSwitchNode, NiNode);
NiImplementCreateObject(NiSwitchNode);

NiSwitchNode::NiSwitchNode()
    : NiNode(0),
      m_usSwitchFlags(UPDATEONLYACTIVECHILD_MASK | UPDATECONTROLLERS_MASK),
      m_iIndex(-1),
      m_fSavedTime(0.0f),
      m_uiRevisionID(1),
      m_kChildRevID(1, 1)
{}

NiSwitchNode::~NiSwitchNode()
{}

NiAVObject* NiSwitchNode::GetActiveChild() const
{
    if (m_iIndex < 0 || static_cast<unsigned int>(m_iIndex) >= GetArrayCount())
        return nullptr;
    return GetAt(static_cast<unsigned int>(m_iIndex));
}

bool NiSwitchNode::IsStale(unsigned int uiIndex) const
{
    unsigned int uiStamp = uiIndex < m_kChildRevID.GetSize() ? m_kChildRevID.GetAt(uiIndex) : 0;
    return uiStamp != m_uiRevisionID;
}

void NiSwitchNode::BringUpToDate(unsigned int uiIndex, NiAVObject* pkChild)
{
    m_kChildRevID.SetAtGrow(uiIndex, m_uiRevisionID);
    pkChild->UpdateDownwardPass(m_fSavedTime, GetUpdateControllers());
}

void NiSwitchNode::UpdateStaleChildren()
{
    for (unsigned int i = 0; i < m_kChildren.GetSize(); i++)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        if (pkChild && IsStale(i))
            BringUpToDate(i, pkChild);
    }
}

// ---------------------------------------------------------------------------
// Child list

void NiSwitchNode::CheckIndexAfterDetach()
{
    if (m_iIndex >= 0 && !GetActiveChild())
        m_iIndex = -1;
}

void NiSwitchNode::AttachChild(NiAVObject* pkChild, bool bFirstAvail)
{
    m_uiRevisionID = 1;
    NiNode::AttachChild(pkChild, bFirstAvail);
    m_kChildRevID.Add(0);
}

NiAVObjectPtr NiSwitchNode::DetachChild(NiAVObject* pkChild)
{
    m_uiRevisionID = 1;
    for (unsigned int i = 0; pkChild && i < m_kChildren.GetSize(); i++)
    {
        if (m_kChildren.GetAt(i) == pkChild)
        {
            if (i < m_kChildRevID.GetSize())
                m_kChildRevID.RemoveAt(i);
            break;
        }
    }
    NiAVObjectPtr spChild = NiNode::DetachChild(pkChild);
    CheckIndexAfterDetach();
    return spChild;
}

NiAVObjectPtr NiSwitchNode::DetachChildAt(unsigned int uiIndex)
{
    m_uiRevisionID = 1;
    if (uiIndex < m_kChildren.GetSize() && uiIndex < m_kChildRevID.GetSize())
        m_kChildRevID.RemoveAt(uiIndex);
    NiAVObjectPtr spChild = NiNode::DetachChildAt(uiIndex);
    CheckIndexAfterDetach();
    return spChild;
}

NiAVObjectPtr NiSwitchNode::SetAt(unsigned int uiIndex, NiAVObject* pkChild)
{
    m_uiRevisionID = 1;
    if (uiIndex < 0xFFFF)
        m_kChildRevID.SetAtGrow(static_cast<unsigned short>(uiIndex), 0);
    return NiNode::SetAt(uiIndex, pkChild);
}

// ---------------------------------------------------------------------------
// Update passes

void NiSwitchNode::UpdateDownwardPass(float fTime, bool bUpdateControllers)
{
    SetUpdateControllers(bUpdateControllers);
    m_fSavedTime = fTime;
    if (!GetUpdateOnlyActiveChild())
    {
        NiNode::UpdateDownwardPass(fTime, bUpdateControllers);
        return;
    }
    m_uiRevisionID++;
    if (bUpdateControllers)
        UpdateObjectControllers(fTime, true);
    UpdateWorldData();
    NiAVObject* pkChild = GetActiveChild();
    if (pkChild)
    {
        pkChild->UpdateDownwardPass(fTime, bUpdateControllers);
        m_kChildRevID.SetAtGrow(static_cast<unsigned int>(m_iIndex), m_uiRevisionID);
        m_kWorldBound = pkChild->GetWorldBound();
    }
}

void NiSwitchNode::UpdateSelectedDownwardPass(float fTime)
{
    m_fSavedTime = fTime;
    if (!GetUpdateOnlyActiveChild())
        NiNode::UpdateSelectedDownwardPass(fTime);
    else
        UpdateSelectedActiveChild(fTime, &NiAVObject::SelectiveChildUpdate);
}

void NiSwitchNode::UpdateRigidDownwardPass(float fTime)
{
    m_fSavedTime = fTime;
    if (!GetUpdateOnlyActiveChild())
        NiNode::UpdateRigidDownwardPass(fTime);
    else
        UpdateSelectedActiveChild(fTime, [](NiAVObject* pkChild, float fChildTime) {
            if (pkChild->GetSelectiveUpdate())
                pkChild->UpdateRigidDownwardPass(fChildTime);
        });
}

void NiSwitchNode::UpdateSelectedActiveChild(float fTime, void (*pfnChildPass)(NiAVObject*, float))
{
    m_uiRevisionID++;
    UpdateObjectControllers(fTime, GetSelectiveUpdatePropertyControllers());
    UpdateWorldData();
    NiAVObject* pkChild = GetActiveChild();
    if (pkChild)
    {
        pfnChildPass(pkChild, fTime);
        m_kChildRevID.SetAtGrow(static_cast<unsigned int>(m_iIndex), m_uiRevisionID);
        m_kWorldBound = pkChild->GetWorldBound();
    }
}

void NiSwitchNode::UpdateControllers(float fTime)
{
    if (!GetUpdateOnlyActiveChild())
    {
        NiNode::UpdateControllers(fTime);
        return;
    }
    if (m_iIndex < 0)
        return;
    UpdateObjectControllers(fTime, true);
    if (NiAVObject* pkChild = GetActiveChild())
        pkChild->UpdateControllers(fTime);
}

void NiSwitchNode::UpdateWorldBound()
{
    if (!GetUpdateOnlyActiveChild())
    {
        NiNode::UpdateWorldBound();
        return;
    }
    if (NiAVObject* pkChild = GetActiveChild())
        m_kWorldBound = pkChild->GetWorldBound();
    else
        m_kWorldBound.SetRadius(0.0f);
}

void NiSwitchNode::UpdateNodeBound()
{
    for (unsigned int i = 0; i < m_kChildren.GetSize(); i++)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        if (!pkChild)
            continue;
        if (IsStale(i))
            BringUpToDate(i, pkChild);
        pkChild->UpdateNodeBound();
    }
    NiTransform kInverse;
    m_kWorld.Invert(kInverse);
    m_kBound.Update(m_kWorldBound, kInverse);
}

void NiSwitchNode::OnVisible(NiCullingProcess& kCuller)
{
    NiAVObject* pkChild = GetActiveChild();
    if (!pkChild)
        return;
    if (IsStale(static_cast<unsigned int>(m_iIndex)))
        BringUpToDate(static_cast<unsigned int>(m_iIndex), pkChild);
    pkChild->Cull(kCuller);
}

// ---------------------------------------------------------------------------
// Cloning and streaming

NiImplementCreateClone(NiSwitchNode);

void NiSwitchNode::CopyMembers(NiSwitchNode* pkDest, NiCloningProcess& kCloning)
{
    NiNode::CopyMembers(pkDest, kCloning);
    pkDest->m_usSwitchFlags = m_usSwitchFlags;
    pkDest->m_iIndex = m_iIndex;
}

void NiSwitchNode::LoadBinary(NiStream& kStream)
{
    NiNode::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_usSwitchFlags);
    int32_t iIndex = -1;
    NiStreamLoadBinary(kStream, iIndex);
    m_iIndex = iIndex;
    SetUpdateControllers(true);
}

NiImplementBaseStreamLinks(NiSwitchNode, NiNode);

void NiSwitchNode::SaveBinary(NiStream& kStream)
{
    NiNode::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_usSwitchFlags, static_cast<int32_t>(m_iIndex));
}

bool NiSwitchNode::IsEqual(NiObject* pkObject)
{
    if (!NiNode::IsEqual(pkObject))
        return false;
    NiSwitchNode* pkOther = static_cast<NiSwitchNode*>(pkObject);
    return m_iIndex == pkOther->m_iIndex && GetUpdateOnlyActiveChild() == pkOther->GetUpdateOnlyActiveChild();
}

void NiSwitchNode::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiNode::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiSwitchNode::ms_RTTI.GetName()),
                       NiViewerStringInt("m_iIndex", m_iIndex),
                       NiViewerStringBool("m_bUpdateOnlyActive", GetUpdateOnlyActiveChild()));
}
