#pragma once

#include "engine/main/NiAVObject.h"
#include "engine/main/NiDynamicEffect.h"
#include "engine/main/NiTArray.h"
#include "engine/main/NiTPointerList.h"

NiSmartPointer(NiNode);

typedef NiTPointerList<NiDynamicEffect*> NiDynamicEffectList;

// Interior node of the scene graph: an ordered array of children (with holes),
// the dynamic effects attached to it and its bound in model space.
class NiNode : public NiAVObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiNode);

public:
    // After every object of a file is linked, a root refuses a scene deeper than
    // NiStream::MAX_SCENE_DEPTH.
    void PostLinkObject(NiStream& kStream) override;

public:
    explicit NiNode(unsigned int uiNumChildren = 0);
    ~NiNode() override;

    void ProcessClone(NiCloningProcess& kCloning) override;

    // NiAVObject passes.
    void UpdateControllers(float fTime) override;
    void UpdateNodeBound() override;
    void ApplyTransform(const NiMatrix3& kMat, const NiPoint3& kTrn, bool bOnLeft) override;
    void SetMaterialNeedsUpdate(bool bNeedsUpdate) override;
    void SetDefaultMaterialNeedsUpdateFlag(bool bFlag) override;
    NiAVObject* GetObjectByName(const NiFixedString& kName) override;
    void SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms, bool& bRigid) override;
    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override;
    void UpdateSelectedDownwardPass(float fTime) override;
    void UpdateRigidDownwardPass(float fTime) override;
    void UpdatePropertiesDownward(NiPropertyState* pkParentState) override;
    void UpdateEffectsDownward(NiDynamicEffectState* pkParentState) override;
    void UpdateWorldBound() override;
    void OnVisible(NiCullingProcess& kCuller) override;
    void PurgeRendererData(NiRenderer* pkRenderer) override;

    // Children.
    virtual void AttachChild(NiAVObject* pkChild, bool bFirstAvail = false);
    virtual NiAVObjectPtr DetachChild(NiAVObject* pkChild);
    virtual NiAVObjectPtr DetachChildAt(unsigned int uiIndex);
    virtual NiAVObjectPtr SetAt(unsigned int uiIndex, NiAVObject* pkChild);
    virtual void UpdateUpwardPass();
    // Detaches every child and empties the slots; they stay allocated.
    void RemoveAllChildren();
    // Moves the children to the front slots in their order and cuts the slots to their number;
    // nothing changes when no slot below the used size is empty.
    void CompactChildArray();

    unsigned int GetArrayCount() const { return m_kChildren.GetSize(); }
    unsigned int GetChildCount() const { return m_kChildren.GetEffectiveSize(); }
    NiAVObject* GetAt(unsigned int uiIndex) const
    {
        return uiIndex < m_kChildren.GetSize() ? static_cast<NiAVObject*>(m_kChildren.GetAt(uiIndex)) : nullptr;
    }
    // The memory the child slots are kept in (null while there are none), for a cache warm-up.
    const void* GetChildStorage() const { return m_kChildren.GetBase(); }

    // Effects.
    void AttachEffect(NiDynamicEffect* pkEffect);
    void DetachEffect(NiDynamicEffect* pkEffect);
    void DetachAllEffects();
    const NiDynamicEffectList& GetEffectList() const { return m_kEffectList; }
    NiDynamicEffectStatePtr PushLocalEffects(NiDynamicEffectState* pkParentState, bool bCopyOnChange);
    NiDynamicEffectStatePtr GatherEffectState();

    // A count that moves whenever a child or an effect is attached to or detached from this node
    // or any node below it (and when a node below is set apart from an effect).
    unsigned int GetTreeRevision() const { return m_uiTreeRevision; }
    // The effect pass over this tree, skipped when this is a root whose tree and effect lists
    // are as they were at the last pass made here: the pass would hand every geometry the same
    // lights again and mark its material for a new shader check. Returns whether it ran.
    bool UpdateEffectsWhenChanged();
    // Moves the count of this node and of every node above it.
    void MarkTreeChanged();
    // A count that moves whenever a child is attached to or detached from this node or any node
    // below it (the tree's shape, without its effect lists).
    unsigned int GetChildRevision() const { return m_uiChildRevision; }

    // A count that moves whenever the property list of this node or of an object below it
    // changes (or is handed out to be changed), and when a geometry below is given a property
    // state of another making.
    unsigned int GetPropertyRevision() const { return m_uiPropertyRevision; }
    // The property pass over this tree, skipped when this is a root whose children and property
    // lists are as they were at the last pass made here (its effect lists do not count): the pass
    // would hand every geometry equal states again. A skipped pass still flags every material for
    // its check, as the pass does. Returns whether it ran.
    bool UpdatePropertiesWhenChanged();
    // Moves the property count of this node and of every node above it.
    void MovePropertyRevision();

    const NiBound& GetModelBound() const { return m_kBound; }

protected:
    // Moves the tree and the child counts of this node and of every node above it.
    void MarkChildrenChanged();
    void MergeChildBound(NiAVObject* pkChild, bool& bFirst);
    bool IsAncestorOrSelf(const NiAVObject* pkObject) const;
    unsigned int CountLevelsAbove(unsigned int uiLimit) const;
    unsigned int CountLevelsBelow(unsigned int uiLimit) const;

    NiTObjectArray<NiAVObjectPtr> m_kChildren;
    NiDynamicEffectList m_kEffectList;
    NiBound m_kBound;
    unsigned int m_uiTreeRevision = 0;
    unsigned int m_uiChildRevision = 0;
    unsigned int m_uiEffectsPassRevision = 0;
    bool m_bEffectsPassMade = false;
    unsigned int m_uiPropertyRevision = 0;
    unsigned int m_uiPropertiesPassChildRevision = 0;
    unsigned int m_uiPropertiesPassRevision = 0;
    bool m_bPropertiesPassMade = false;
};
