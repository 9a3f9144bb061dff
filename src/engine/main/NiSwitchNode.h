#pragma once

#include "engine/main/NiNode.h"
#include "engine/main/NiTArray.h"

NiSmartPointer(NiSwitchNode);

// A group node that shows one child, the active one. In update-only-active
// mode its update passes touch only that child; the others are brought up to
// date when they become active.
class NiSwitchNode : public NiNode
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiSwitchNode);

public:
    enum
    {
        UPDATEONLYACTIVECHILD_MASK = 0x0001,
        UPDATECONTROLLERS_MASK = 0x0002
    };

    NiSwitchNode();
    ~NiSwitchNode() override;

    // Game code sets the index unchecked; every use checks it.
    int GetIndex() const { return m_iIndex; }
    void SetIndex(int iIndex) { m_iIndex = iIndex; }
    NiAVObject* GetActiveChild() const;
    bool GetUpdateOnlyActiveChild() const { return (m_usSwitchFlags & UPDATEONLYACTIVECHILD_MASK) != 0; }
    void SetUpdateOnlyActiveChild(bool bOnly) { SetSwitchBit(bOnly, UPDATEONLYACTIVECHILD_MASK); }
    bool GetUpdateControllers() const { return (m_usSwitchFlags & UPDATECONTROLLERS_MASK) != 0; }
    void SetUpdateControllers(bool bUpdate) { SetSwitchBit(bUpdate, UPDATECONTROLLERS_MASK); }
    uint16_t GetSwitchFlags() const { return m_usSwitchFlags; }
    float GetSavedTime() const { return m_fSavedTime; }
    unsigned int GetUpdateStamp() const { return m_uiRevisionID; }

    // Brings every stale child up to date, in index order.
    void UpdateStaleChildren();

    void UpdateControllers(float fTime) override;
    void UpdateNodeBound() override;
    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override;
    void UpdateSelectedDownwardPass(float fTime) override;
    void UpdateRigidDownwardPass(float fTime) override;
    void UpdateWorldBound() override;
    void OnVisible(NiCullingProcess& kCuller) override;

    void AttachChild(NiAVObject* pkChild, bool bFirstAvail = false) override;
    NiAVObjectPtr DetachChild(NiAVObject* pkChild) override;
    NiAVObjectPtr DetachChildAt(unsigned int uiIndex) override;
    NiAVObjectPtr SetAt(unsigned int uiIndex, NiAVObject* pkChild) override;

protected:
    void SetSwitchBit(bool bOn, uint16_t usMask)
    {
        m_usSwitchFlags = static_cast<uint16_t>(bOn ? (m_usSwitchFlags | usMask) : (m_usSwitchFlags & ~usMask));
    }
    bool IsStale(unsigned int uiIndex) const;
    void BringUpToDate(unsigned int uiIndex, NiAVObject* pkChild);
    void CheckIndexAfterDetach();
    // A selective pass over the active child alone: this node's controllers and world data,
    // then the child through the pass given, its revision and this node's bound.
    void UpdateSelectedActiveChild(float fTime, void (*pfnChildPass)(NiAVObject*, float));

    uint16_t m_usSwitchFlags;
    int m_iIndex;
    float m_fSavedTime;
    unsigned int m_uiRevisionID;
    NiTPrimitiveArray<unsigned int> m_kChildRevID;
};
