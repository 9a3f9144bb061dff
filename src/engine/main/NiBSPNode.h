#pragma once

#include "engine/main/NiNode.h"
#include "engine/main/NiPlane.h"

NiSmartPointer(NiBSPNode);

// A group node with two children separated by a plane; they are culled in an
// order that depends on the side of the plane the camera is on. Only slots 0
// and 1 are ever culled.
class NiBSPNode : public NiNode
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiBSPNode);

public:
    NiBSPNode();
    ~NiBSPNode() override;

    const NiPlane& GetModelPlane() const { return m_kModelPlane; }
    void SetModelPlane(const NiPlane& kPlane) { m_kModelPlane = kPlane; }
    const NiPlane& GetWorldPlane() const { return m_kWorldPlane; }

    void ApplyTransform(const NiMatrix3& kMat, const NiPoint3& kTrn, bool bOnLeft) override;
    void UpdateWorldData() override;
    void OnVisible(NiCullingProcess& kCuller) override;

protected:
    NiPlane m_kModelPlane;
    NiPlane m_kWorldPlane;
};
