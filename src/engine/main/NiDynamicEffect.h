#pragma once

#include "engine/main/NiAVObject.h"
#include "engine/main/NiTPointerList.h"

class NiNode;
NiSmartPointer(NiDynamicEffect);

// Base of lights and texture effects: it remembers the nodes it is attached
// to and has a unique index that orders effect states.
class NiDynamicEffect : public NiAVObject
{
    NiDeclareRTTI;

public:
    NiDynamicEffect();
    ~NiDynamicEffect() override;

    void AttachAffectedNode(NiNode* pkNode);
    void DetachAffectedNode(NiNode* pkNode);
    bool IsUnaffectedNode(NiNode* pkNode) const;
    const NiTPointerList<NiNode*>& GetAffectedNodeList() const { return m_kAffectedNodeList; }

    int GetIndex() const { return m_iIndex; }

protected:
    int m_iIndex;
    NiTPointerList<NiNode*> m_kAffectedNodeList;
    NiTPointerList<NiNode*> m_kUnaffectedNodeList;
};

NiSmartPointer(NiDynamicEffectState);

// The effects that reach one place of the scene graph, ordered by index.
class NiDynamicEffectState : public NiRefObject
{
public:
    NiDynamicEffectState();
    ~NiDynamicEffectState() override;

    void AddEffect(NiDynamicEffect* pkEffect);
    void RemoveEffect(NiDynamicEffect* pkEffect);
    NiDynamicEffectState* Copy() const;
    const NiTPointerList<NiDynamicEffect*>& GetEffectList() const { return m_kEffects; }

protected:
    NiTPointerList<NiDynamicEffect*> m_kEffects;
};
