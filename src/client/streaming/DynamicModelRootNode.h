#pragma once
// The model root of a scene object of the game: the model, the object's own light and its fog
// hang below it. It remembers the scene object that owns it (not owned, not counted) and,
// when visible, behaves as a plain node: it neither runs controllers nor fades.
#include "client/streaming/ModelRootNode.h"

class CSceneObject;

class CDynamicModelRootNode : public CModelRootNode
{
    NiDeclareRTTI;
    NiDeclareClone(CDynamicModelRootNode);

public:
    CDynamicModelRootNode() = default;
    // Alpha appearance off, vertex colours kept, the owner stored.
    CDynamicModelRootNode(bool updateController, CSceneObject* owner)
        : CModelRootNode(updateController, false, false), m_pOwner(owner)
    {}
    ~CDynamicModelRootNode() override;

    void OnVisible(NiCullingProcess& kCuller) override;

    bool GetUpdateControllers() const { return m_bUpdateController; }
    void SetUpdateControllers(bool on) { m_bUpdateController = on; }
    CSceneObject* GetOwner() const { return m_pOwner; }

private:
    CSceneObject* m_pOwner = nullptr;
};

NiSmartPointer(CDynamicModelRootNode);
