#pragma once

#include "engine/main/NiBound.h"
#include "engine/main/NiCollisionObject.h"
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiObjectNET.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiProperty.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiTPointerList.h"
#include "engine/main/NiTransform.h"

#include <cmath>

class NiNode;
class NiCullingProcess;
class NiRenderer;
NiSmartPointer(NiAVObject);
NiSmartPointer(NiDynamicEffectState);

typedef NiTPointerList<NiPropertyPtr> NiPropertyList;

// Base of everything placed in the scene graph: local and world transforms,
// world bound, properties, collision object and the update passes.
class NiAVObject : public NiObjectNET
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    // A loaded collision object must name this object as its own: its back pointer holds no
    // reference, and one that names another object outlives it.
    void PostLinkObject(NiStream& kStream) override;

    enum
    {
        APP_CULLED_MASK = 0x0001,
        SELECTIVE_UPDATE_MASK = 0x0002,
        SELECTIVE_XFORMS_MASK = 0x0004,
        SELECTIVE_PROP_CONTROLLER_MASK = 0x0008,
        SELECTIVE_RIGID_MASK = 0x0010,
        OLD_FILE_MASK = 0x0040,
        FORCE_XFORMS_MASK = 0x0080,
        IS_NODE_MASK = 0x0100
    };

    NiAVObject();
    ~NiAVObject() override;

    void ProcessClone(NiCloningProcess& kCloning) override;

    // Update passes.
    void Update(float fTime, bool bUpdateControllers = true);
    void UpdateSelected(float fTime);
    void UpdateProperties();
    void UpdateEffects();
    // The object's controllers and, when asked, its properties' controllers; an object with
    // neither (most bones: their model's controller moves them) returns here, in place.
    void UpdateObjectControllers(float fTime, bool bProperties)
    {
        if (GetControllers() || (bProperties && HasPropertyControllersKept()))
            UpdateObjectControllersPresent(fTime, bProperties);
    }

    virtual void UpdateControllers(float fTime);
    virtual void UpdateNodeBound();
    virtual void ApplyTransform(const NiMatrix3& kMat, const NiPoint3& kTrn, bool bOnLeft);
    virtual void SetMaterialNeedsUpdate(bool bNeedsUpdate);
    virtual void SetDefaultMaterialNeedsUpdateFlag(bool bFlag);
    virtual NiAVObject* GetObjectByName(const NiFixedString& kName);
    virtual void SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms, bool& bRigid);
    virtual void UpdateDownwardPass(float fTime, bool bUpdateControllers);
    virtual void UpdateSelectedDownwardPass(float fTime);
    virtual void UpdateRigidDownwardPass(float fTime);
    virtual void UpdatePropertiesDownward(NiPropertyState* pkParentState);
    virtual void UpdateEffectsDownward(NiDynamicEffectState* pkParentState);
    virtual void UpdateWorldData();
    virtual void UpdateWorldBound();
    virtual void OnVisible(NiCullingProcess& kCuller);
    virtual void PurgeRendererData(NiRenderer* pkRenderer);

    // Parent.
    NiNode* GetParent() const { return m_pkParent; }
    void AttachParent(NiNode* pkParent);
    void DetachParent() { m_pkParent = nullptr; }

    // Properties.
    void AttachProperty(NiProperty* pkProperty);
    NiProperty* GetProperty(int iType) const;
    NiPropertyPtr RemoveProperty(int iType);
    // Takes that property (by pointer) off the list and drops the list's reference to it.
    void DetachProperty(NiProperty* pkProperty);
    void DetachAllProperties();
    // Whoever may change the list through this forgets what was kept of it.
    NiPropertyList& GetPropertyList()
    {
        MarkPropertiesChanged();
        return m_kPropertyList;
    }
    const NiPropertyList& GetPropertyList() const { return m_kPropertyList; }
    NiPropertyStatePtr PushLocalProperties(NiPropertyState* pkParentState, bool bCopyOnChange);

    // Collision object.
    void SetCollisionObject(NiCollisionObject* pkCollisionObject);
    NiCollisionObject* GetCollisionObject() const { return m_spCollisionObject; }

    // Culling.
    void Cull(NiCullingProcess& kCuller);

    // Flags.
    uint16_t GetFlags() const { return m_uFlags; }
    void SetFlags(uint16_t uFlags) { m_uFlags = uFlags; }
    bool GetAppCulled() const { return GetBit(APP_CULLED_MASK); }
    void SetAppCulled(bool b) { SetBit(b, APP_CULLED_MASK); }
    bool GetSelectiveUpdate() const { return GetBit(SELECTIVE_UPDATE_MASK); }
    void SetSelectiveUpdate(bool b) { SetBit(b, SELECTIVE_UPDATE_MASK); }
    bool GetSelectiveUpdateTransforms() const { return GetBit(SELECTIVE_XFORMS_MASK); }
    void SetSelectiveUpdateTransforms(bool b) { SetBit(b, SELECTIVE_XFORMS_MASK); }
    bool GetSelectiveUpdatePropertyControllers() const { return GetBit(SELECTIVE_PROP_CONTROLLER_MASK); }
    void SetSelectiveUpdatePropertyControllers(bool b) { SetBit(b, SELECTIVE_PROP_CONTROLLER_MASK); }
    bool GetSelectiveUpdateRigid() const { return GetBit(SELECTIVE_RIGID_MASK); }
    void SetSelectiveUpdateRigid(bool b) { SetBit(b, SELECTIVE_RIGID_MASK); }
    bool GetForceTransforms() const { return GetBit(FORCE_XFORMS_MASK); }
    void SetForceTransforms(bool b) { SetBit(b, FORCE_XFORMS_MASK); }

    // Local transform.
    void SetTranslate(const NiPoint3& kTrn) { m_kLocal.m_Translate = kTrn; }
    void SetTranslate(float x, float y, float z) { m_kLocal.m_Translate = NiPoint3(x, y, z); }
    const NiPoint3& GetTranslate() const { return m_kLocal.m_Translate; }
    void SetRotate(const NiMatrix3& kRot) { m_kLocal.m_Rotate = kRot; }
    const NiMatrix3& GetRotate() const { return m_kLocal.m_Rotate; }
    // A scale is never negative: the setter stores its absolute value.
    void SetScale(float fScale) { m_kLocal.m_fScale = std::fabs(fScale); }
    float GetScale() const { return m_kLocal.m_fScale; }
    const NiTransform& GetLocalTransform() const { return m_kLocal; }
    void SetLocalTransform(const NiTransform& kTransform) { m_kLocal = kTransform; }

    // World data.
    const NiPoint3& GetWorldTranslate() const { return m_kWorld.m_Translate; }
    const NiMatrix3& GetWorldRotate() const { return m_kWorld.m_Rotate; }
    float GetWorldScale() const { return m_kWorld.m_fScale; }
    const NiTransform& GetWorldTransform() const { return m_kWorld; }
    void SetWorldTransform(const NiTransform& kWorld);
    const NiBound& GetWorldBound() const { return m_kWorldBound; }
    void SetWorldBound(const NiBound& kBound) { m_kWorldBound = kBound; }
    // The flags and local transform of the source, the world data of a new object (identity, an
    // empty bound): as a clone of the source made anew has them.
    void ResetTransformsFrom(const NiAVObject& kSource);

protected:
    void CopyMembers(NiAVObject* pkDest, NiCloningProcess& kCloning);
    NiPropertyStatePtr GatherPropertyState(NiAVObject* pkObject);
    bool HasPropertyControllers() const;
    // HasPropertyControllers, kept until the property list or any property's controllers change
    // (the update passes ask it of every object every frame).
    bool HasPropertyControllersKept()
    {
        const unsigned int uiRevision = NiObjectNET::GetPropertyControllerRevision();
        if (m_uiPropertyControllersSeen != uiRevision)
        {
            m_bPropertyControllers = HasPropertyControllers();
            m_uiPropertyControllersSeen = uiRevision;
        }
        return m_bPropertyControllers;
    }
    void UpdateObjectControllersPresent(float fTime, bool bProperties);
    // The property list changed, or was handed out to be changed: its kept controller answer is
    // forgotten, and the property count of the nodes from here up (NiNode::GetPropertyRevision)
    // moves.
    void MarkPropertiesChanged();
    bool GetBit(uint16_t uMask) const { return (m_uFlags & uMask) != 0; }
    void SetBit(bool bOn, uint16_t uMask)
    {
        m_uFlags = static_cast<uint16_t>(bOn ? (m_uFlags | uMask) : (m_uFlags & ~uMask));
    }
    static void SelectiveChildUpdate(NiAVObject* pkChild, float fTime);

    NiNode* m_pkParent;
    NiBound m_kWorldBound;
    NiTransform m_kLocal;
    NiTransform m_kWorld;
    NiPropertyList m_kPropertyList;
    NiCollisionObjectPtr m_spCollisionObject;
    uint16_t m_uFlags;
    // The property-controller revision at which m_bPropertyControllers was found (0: not known).
    unsigned int m_uiPropertyControllersSeen = 0;
    bool m_bPropertyControllers = false;
};
