/*
 * Marks the geometry that culling finds below a node as sorted or unsorted, and streams, clones
 * and compares the mode that decides it. OnVisible does the marking on the visible array, after
 * the base class has filled it.
 */
#include "engine/main/NiSortAdjustNode.h"

#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiVisibleArray.h"

NiImplementRTTI(NiSortAdjustNode, NiNode);
NiImplementCreateObject(NiSortAdjustNode);

NiSortAdjustNode::NiSortAdjustNode() : NiNode(0), m_eSortingMode(SORTING_INHERIT)
{}

NiSortAdjustNode::~NiSortAdjustNode()
{}

void NiSortAdjustNode::OnVisible(NiCullingProcess& kCuller)
{
    NiVisibleArray* pkArray = kCuller.GetVisibleSet();
    // Remembers where the array ended, so that only geometry added by this subtree is changed and
    // earlier entries keep their flags.
    const unsigned int uiFirst = pkArray ? pkArray->GetCount() : 0;
    NiNode::OnVisible(kCuller);
    if (!pkArray)
        return;
    const bool bOff = m_eSortingMode == SORTING_OFF;
    for (unsigned int i = uiFirst; i < pkArray->GetCount(); i++)
    {
        NiGeometry& kGeometry = pkArray->GetAt(i);
        uint16_t uFlags = kGeometry.GetFlags();
        // The bit stays on the geometry after this call, so it has to be cleared when the mode is
        // not off: 0x0043 becomes 0x0003.
        uFlags = static_cast<uint16_t>(bOff ? (uFlags | SORTING_OFF_MASK) : (uFlags & ~SORTING_OFF_MASK));
        kGeometry.SetFlags(uFlags);
    }
}

NiImplementCreateClone(NiSortAdjustNode);

void NiSortAdjustNode::CopyMembers(NiSortAdjustNode* pkDest, NiCloningProcess& kCloning)
{
    NiNode::CopyMembers(pkDest, kCloning);
    pkDest->m_eSortingMode = m_eSortingMode;
}

void NiSortAdjustNode::LoadBinary(NiStream& kStream)
{
    NiNode::LoadBinary(kStream);
    int32_t iMode = SORTING_INHERIT;
    NiStreamLoadBinary(kStream, iMode);
    // A stored mode of 2 or more becomes inherit.
    m_eSortingMode = iMode >= SORTING_MAX ? SORTING_INHERIT : iMode;
    // Older files name an object here that the node does not keep.
    if (kStream.GetFileVersion() < NI_STREAM_VERSION(20, 0, 0, 4))
        kStream.ReadLinkID();
}

void NiSortAdjustNode::LinkObject(NiStream& kStream)
{
    NiNode::LinkObject(kStream);
    // Takes the link ID that LoadBinary read and drops the result; both version tests must agree.
    if (kStream.GetFileVersion() <= NI_STREAM_VERSION(20, 0, 0, 3))
        kStream.GetObjectFromLinkID();
}

bool NiSortAdjustNode::RegisterStreamables(NiStream& kStream)
{
    return NiNode::RegisterStreamables(kStream);
}

void NiSortAdjustNode::SaveBinary(NiStream& kStream)
{
    NiNode::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_eSortingMode);
}

bool NiSortAdjustNode::IsEqual(NiObject* pkObject)
{
    if (!NiNode::IsEqual(pkObject))
        return false;
    return m_eSortingMode == static_cast<NiSortAdjustNode*>(pkObject)->m_eSortingMode;
}
