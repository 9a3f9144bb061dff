#pragma once

#include "engine/main/NiAVObject.h"
#include "engine/main/NiShaderInputRevision.h"
#include "engine/main/NiTPointerList.h"

class NiNode;
class NiShadowGenerator;
NiSmartPointer(NiDynamicEffect);

// Base of lights and texture effects: it remembers the nodes it is attached
// to and has a unique index that orders effect states.
class NiDynamicEffect : public NiAVObject
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    enum EffectType
    {
        AMBIENT_LIGHT = 0,
        POINT_LIGHT = 2,
        DIR_LIGHT = 3,
        SPOT_LIGHT = 4,
        // The shadow-casting forms of the point, directional and spot lights.
        SHADOWPOINT_LIGHT = 5,
        SHADOWDIR_LIGHT = 6,
        SHADOWSPOT_LIGHT = 7,
        TEXTURE_EFFECT = 8,
        MAX_LIGHT_TYPE = 7,
        NO_TYPE = 255
    };

    NiDynamicEffect();
    ~NiDynamicEffect() override;

    void AttachAffectedNode(NiNode* pkNode);
    void DetachAffectedNode(NiNode* pkNode);
    // Every node drops the effect.
    void DetachAllAffectedNodes();
    bool IsUnaffectedNode(NiNode* pkNode) const;
    const NiTPointerList<NiNode*>& GetAffectedNodeList() const { return m_kAffectedNodeList; }

    void AttachUnaffectedNode(NiNode* pkNode);
    void DetachAllUnaffectedNodes() { m_kUnaffectedNodeList.RemoveAll(); }
    const NiTPointerList<NiNode*>& GetUnaffectedNodeList() const { return m_kUnaffectedNodeList; }

    int GetIndex() const { return m_iIndex; }
    uint8_t GetEffectType() const { return m_ucEffectType; }
    bool GetSwitch() const { return m_bOn; }
    // Materials read whether a texture effect is on: a change moves the shader input revision.
    void SetSwitch(bool bOn)
    {
        NiShaderInputRevision::MoveIfChanged(m_bOn, bOn);
        m_bOn = bOn;
    }
    unsigned int GetRevisionID() const { return m_uiRevID; }
    void IncRevisionID()
    {
        m_uiRevID++;
        m_uiValueStamp = NiShaderInputRevision::NewStamp();
    }
    // Renewed with every revision: never given twice, so it names the effect's values as they
    // are (kept copies of them are told by it).
    uint64_t GetValueStamp() const { return m_uiValueStamp; }

    // The light's shadow generator (not owned; it tells the light when it goes), or null.
    NiShadowGenerator* GetShadowGenerator() const { return m_pkShadowGenerator; }
    void SetShadowGenerator(NiShadowGenerator* pkGenerator) { m_pkShadowGenerator = pkGenerator; }
    // Point, directional and spot lights become their shadow-casting forms, or back again;
    // other effects keep their type.
    void SetShadowCasting(bool bOn);

protected:
    void CopyMembers(NiDynamicEffect* pkDest, NiCloningProcess& kCloning);

    bool m_bOn;
    uint8_t m_ucEffectType;
    int m_iIndex;
    unsigned int m_uiRevID;
    uint64_t m_uiValueStamp = NiShaderInputRevision::NewStamp();
    NiShadowGenerator* m_pkShadowGenerator = nullptr;
    NiTPointerList<NiNode*> m_kAffectedNodeList;
    NiTPointerList<NiNode*> m_kUnaffectedNodeList;
    // The node DetachAffectedNode has just taken out of the list while the node lets go of this
    // effect (its call back finds it gone without searching the list).
    NiNode* m_pkDetachingNode = nullptr;
};

#include "engine/main/NiDynamicEffectState.h"
