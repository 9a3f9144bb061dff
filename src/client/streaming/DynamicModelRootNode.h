#pragma once
// The root node of a scene object: the model, the object's own light and its fog hang below
// it. It knows the scene object that owns it and whether its controllers run on update.
#include "engine/main/NiNode.h"

class CSceneObject;

class CDynamicModelRootNode : public NiNode
{
public:
    CDynamicModelRootNode(bool updateControllers, CSceneObject* owner)
        : m_bUpdateControllers(updateControllers), m_pOwner(owner)
    {}

    bool GetUpdateControllers() const { return m_bUpdateControllers; }
    void SetUpdateControllers(bool on) { m_bUpdateControllers = on; }
    CSceneObject* GetOwner() const { return m_pOwner; }

private:
    bool m_bUpdateControllers;
    CSceneObject* m_pOwner;
};

NiSmartPointer(CDynamicModelRootNode);
