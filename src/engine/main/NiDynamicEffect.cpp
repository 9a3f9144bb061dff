#include "engine/main/NiDynamicEffect.h"

#include "engine/main/NiNode.h"
#include "platform/os/Sync.h"

NiImplementRTTI(NiDynamicEffect, NiAVObject);

namespace
{
volatile LONG g_iEffectIndexCounter = 1;
}

NiDynamicEffect::NiDynamicEffect()
    : m_iIndex(static_cast<int>(InterlockedIncrement(&g_iEffectIndexCounter)))
{
}

NiDynamicEffect::~NiDynamicEffect()
{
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

void NiDynamicEffect::AttachAffectedNode(NiNode* pkNode)
{
    m_kAffectedNodeList.AddHead(pkNode);
}

void NiDynamicEffect::DetachAffectedNode(NiNode* pkNode)
{
    m_kAffectedNodeList.Remove(pkNode);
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

// ---------------------------------------------------------------------------

NiDynamicEffectState::NiDynamicEffectState() {}

NiDynamicEffectState::~NiDynamicEffectState() {}

void NiDynamicEffectState::AddEffect(NiDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return;
    NiTListIterator kPos = m_kEffects.GetHeadPos();
    while (kPos)
    {
        NiTListIterator kHere = kPos;
        NiDynamicEffect* pkEntry = m_kEffects.GetNext(kPos);
        if (pkEntry->GetIndex() == pkEffect->GetIndex())
            return;
        if (pkEntry->GetIndex() > pkEffect->GetIndex())
        {
            m_kEffects.InsertBefore(kHere, pkEffect);
            return;
        }
    }
    m_kEffects.AddTail(pkEffect);
}

void NiDynamicEffectState::RemoveEffect(NiDynamicEffect* pkEffect)
{
    m_kEffects.Remove(pkEffect);
}

NiDynamicEffectState* NiDynamicEffectState::Copy() const
{
    NiDynamicEffectState* pkCopy = new NiDynamicEffectState;
    NiTListIterator kPos = m_kEffects.GetHeadPos();
    while (kPos)
        pkCopy->m_kEffects.AddTail(m_kEffects.GetNext(kPos));
    return pkCopy;
}
