#pragma once

#include "engine/main/NiObject.h"

class NiAVObject;
NiSmartPointer(NiCollisionObject);

// Link between a scene object and its collision description; the real
// collision data derives from it.
class NiCollisionObject : public NiObject
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    explicit NiCollisionObject(NiAVObject* pkSceneObject = nullptr);
    ~NiCollisionObject() override = 0;

    void AddExtraViewerStrings(NiViewerStringsArray* pkStrings) override;

    virtual void SetSceneGraphObject(NiAVObject* pkSceneObject);
    virtual void UpdateWorldData() = 0;
    virtual void Notify() = 0;
    virtual void Initialize(void* pvData);
    virtual void PostLinkConvert(uint32_t uiVersion, void* pvData);

    NiAVObject* GetSceneGraphObject() const { return m_pkSceneObject; }

protected:
    NiAVObject* m_pkSceneObject;
};
