#pragma once

#include "engine/main/NiNode.h"
#include "engine/main/NiPlane.h"
#include "engine/portal/NiPortalSDM.h"

NiSmartPointer(NiOldWall);

// The wall class of older files ("NiWall"): a node with a plane that nothing
// uses any more. It is read and not written.
class NiOldWall : public NiNode
{
    NiDeclareRTTI;

public:
    NiOldWall() = default;
    ~NiOldWall() override = default;

    static NiObject* CreateObject();
    void LoadBinary(NiStream& kStream) override;

    const NiPlane& GetPlane() const { return m_kPlane; }

protected:
    NiPlane m_kPlane;
};
