#include "engine/main/NiDynamicEffect.h"

#include "engine/main/NiNode.h"
#include "engine/main/NiShadowGenerator.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "platform/os/Sync.h"

NiImplementRTTI(NiDynamicEffect, NiAVObject);

namespace
{
volatile LONG g_iEffectIndexCounter = 1;
}

NiDynamicEffect::NiDynamicEffect()
    : m_bOn(true),
      m_ucEffectType(NO_TYPE),
      m_iIndex(static_cast<int>(InterlockedIncrement(&g_iEffectIndexCounter))),
      m_uiRevID(1)
{}

void NiDynamicEffect::AttachUnaffectedNode(NiNode* pkNode)
{
    if (pkNode && !IsUnaffectedNode(pkNode))
    {
        m_kUnaffectedNodeList.AddHead(pkNode);
        pkNode->MarkTreeChanged();
    }
}

void NiDynamicEffect::SetShadowCasting(bool bOn)
{
    const bool bPlain = m_ucEffectType >= POINT_LIGHT && m_ucEffectType <= SPOT_LIGHT;
    const bool bShadow = m_ucEffectType >= SHADOWPOINT_LIGHT && m_ucEffectType <= SHADOWSPOT_LIGHT;
    if (bOn && bPlain)
        m_ucEffectType = static_cast<uint8_t>(m_ucEffectType + 3);
    else if (!bOn && bShadow)
        m_ucEffectType = static_cast<uint8_t>(m_ucEffectType - 3);
    else
        return;
    // The kind changed in place: what a state's walk for lights of a kind finds may change.
    NiShaderInputRevision::MoveShared();
    IncRevisionID();
}

void NiDynamicEffect::CopyMembers(NiDynamicEffect* pkDest, NiCloningProcess& kCloning)
{
    NiAVObject::CopyMembers(pkDest, kCloning);
    pkDest->m_bOn = m_bOn;
    pkDest->m_uiRevID = m_uiRevID;
}

void NiDynamicEffect::LoadBinary(NiStream& kStream)
{
    NiAVObject::LoadBinary(kStream);
    if (kStream.GetFileVersion() >= NI_STREAM_VERSION(10, 1, 0, 102))
    {
        uint8_t ucOn = 1;
        NiStreamLoadBinary(kStream, ucOn);
        m_bOn = ucOn != 0;
    }
    kStream.ReadMultipleLinkIDs();
}

void NiDynamicEffect::LinkObject(NiStream& kStream)
{
    NiAVObject::LinkObject(kStream);
    unsigned int uiCount = kStream.GetNumberOfLinkIDs();
    for (unsigned int i = 0; i < uiCount; i++)
    {
        NiNode* pkNode = static_cast<NiNode*>(kStream.GetObjectFromLinkID(&NiNode::ms_RTTI));
        if (pkNode)
            m_kUnaffectedNodeList.AddHead(pkNode);
    }
}

bool NiDynamicEffect::RegisterStreamables(NiStream& kStream)
{
    return NiAVObject::RegisterStreamables(kStream);
}

void NiDynamicEffect::SaveBinary(NiStream& kStream)
{
    NiAVObject::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint8_t>(m_bOn ? 1 : 0));
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kUnaffectedNodeList.GetSize()));
    NiTListIterator kPos = m_kUnaffectedNodeList.GetTailPos();
    while (kPos)
        kStream.SaveLinkID(m_kUnaffectedNodeList.GetPrev(kPos));
}

bool NiDynamicEffect::IsEqual(NiObject* pkObject)
{
    if (!NiAVObject::IsEqual(pkObject))
        return false;
    NiDynamicEffect* pk = static_cast<NiDynamicEffect*>(pkObject);
    return m_kAffectedNodeList.GetSize() == pk->m_kAffectedNodeList.GetSize() &&
           m_kUnaffectedNodeList.GetSize() == pk->m_kUnaffectedNodeList.GetSize();
}

void NiDynamicEffect::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiAVObject::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiDynamicEffect::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringBool("m_bOn", m_bOn));
}

NiDynamicEffect::~NiDynamicEffect()
{
    if (m_pkShadowGenerator)
        m_pkShadowGenerator->DetachDynamicEffect();
    // Nodes keep raw pointers to their effects: leave them first, every
    // entry of a node (a file may list an effect twice).
    while (!m_kAffectedNodeList.IsEmpty())
    {
        NiNode* pkNode = m_kAffectedNodeList.GetHead();
        m_kAffectedNodeList.RemoveHead();
        while (pkNode && pkNode->GetEffectList().FindPos(this))
            pkNode->DetachEffect(this);
    }
}

// Both sides stay in step: the node's attach and detach call back here and find the node
// already listed (or already gone), which ends the exchange.
// A light can affect hundreds of nodes (every effect's root): a node that does not list this
// effect is not in this effect's list either (the node lists an effect before it asks for the
// affected node, never after), so only a node that lists it has the long list searched.
void NiDynamicEffect::AttachAffectedNode(NiNode* pkNode)
{
    if (!pkNode)
        return;
    if (pkNode->GetEffectList().FindPos(this) && m_kAffectedNodeList.FindPos(pkNode))
        return;
    m_kAffectedNodeList.AddHead(pkNode);
    pkNode->AttachEffect(this);
}

// Nodes leave about in the order they came, the oldest at the tail: the search starts there.
// A node is listed once at most (it enters only through the check above, and a node that does
// not list this effect is not listed here), so the node's call back while it lets go of this
// effect, which would search the whole list in vain, returns at once.
void NiDynamicEffect::DetachAffectedNode(NiNode* pkNode)
{
    if (!pkNode || pkNode == m_pkDetachingNode)
        return;
    NiTListIterator kPos = m_kAffectedNodeList.FindPosFromTail(pkNode);
    if (!kPos)
        return;
    m_kAffectedNodeList.RemovePos(kPos);
    NiNode* pkOuter = m_pkDetachingNode;
    m_pkDetachingNode = pkNode;
    pkNode->DetachEffect(this);
    m_pkDetachingNode = pkOuter;
}

void NiDynamicEffect::DetachAllAffectedNodes()
{
    while (!m_kAffectedNodeList.IsEmpty())
        DetachAffectedNode(m_kAffectedNodeList.GetHead());
}

bool NiDynamicEffect::IsUnaffectedNode(NiNode* pkNode) const
{
    NiTListIterator kPos = m_kUnaffectedNodeList.GetHeadPos();
    while (kPos)
    {
        if (m_kUnaffectedNodeList.GetNext(kPos) == pkNode)
            return true;
    }
    return false;
}
