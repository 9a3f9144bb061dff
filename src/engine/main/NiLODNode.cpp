/*
 * Keeps a switch node's active child in step with the camera. A world update passes the new
 * transform to the LOD data, and a culling pass then asks that data for a child index before the
 * switch node handles visibility. The LOD data is optional: without it the index stays as it was
 * set.
 */
#include "engine/main/NiLODNode.h"

#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiLODNode, NiSwitchNode);
NiImplementCreateObject(NiLODNode);

NiLODNode::NiLODNode() : m_bLODActive(true)
{
    m_iIndex = 0;
}

NiLODNode::~NiLODNode()
{}

void NiLODNode::UpdateWorldData()
{
    // The node's own transform must be current first, because the LOD data derives its world-space
    // values from it.
    NiAVObject::UpdateWorldData();
    if (m_spLODData)
        m_spLODData->UpdateWorldLocation(this);
}

void NiLODNode::OnVisible(NiCullingProcess& kCuller)
{
    if (m_bLODActive && m_spLODData)
    {
        // With three children and an answer of 5, the index steps 5, 4, 3 and stops at 2; an empty
        // slot 2 moves it on to 1. If no child is found it ends at -1.
        m_iIndex = m_spLODData->SelectChild(kCuller.GetCamera(), this);
        // A level past the last child falls back to the coarsest one there is.
        while (m_iIndex >= 0 &&
               (static_cast<unsigned int>(m_iIndex) >= GetArrayCount() || !GetAt(static_cast<unsigned int>(m_iIndex))))
            m_iIndex--;
    }
    NiSwitchNode::OnVisible(kCuller);
}

NiImplementCreateClone(NiLODNode);

void NiLODNode::CopyMembers(NiLODNode* pkDest, NiCloningProcess& kCloning)
{
    NiSwitchNode::CopyMembers(pkDest, kCloning);
    // The clone gets its own LOD data, so changing its settings leaves this node's alone.
    pkDest->m_spLODData = m_spLODData ? m_spLODData->CopyData() : nullptr;
}

void NiLODNode::LoadBinary(NiStream& kStream)
{
    NiSwitchNode::LoadBinary(kStream);
    kStream.ReadLinkID();
}

NiImplementOneLinkStream(NiLODNode, NiSwitchNode, m_spLODData, NiLODData);

void NiLODNode::SaveBinary(NiStream& kStream)
{
    NiSwitchNode::SaveBinary(kStream);
    kStream.SaveLinkID(m_spLODData);
}

bool NiLODNode::IsEqual(NiObject* pkObject)
{
    if (!NiSwitchNode::IsEqual(pkObject))
        return false;
    NiLODNode* pkOther = static_cast<NiLODNode*>(pkObject);
    return NiLinksEqual(m_spLODData, pkOther->m_spLODData);
}

void NiLODNode::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiSwitchNode::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiLODNode::ms_RTTI.GetName()));
    if (m_spLODData)
        m_spLODData->GetViewerStrings(pkStrings);
    else
        pkStrings->Add(NiViewerStringFormat(32, "%s", "NULL LOD Data"));
}
