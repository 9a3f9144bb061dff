#pragma once

#include "engine/main/NiAVObject.h"
#include "engine/main/NiFrustum.h"

NiSmartPointer(NiCamera);

// The camera's view volume over its scene-graph placement. The view
// direction is column 0 of the world rotation, up column 1, right column 2.
class NiCamera : public NiAVObject
{
    NiDeclareRTTI;

public:
    NiCamera();
    ~NiCamera() override;

    const NiFrustum& GetViewFrustum() const { return m_kViewFrustum; }
    void SetViewFrustum(const NiFrustum& kFrustum) { m_kViewFrustum = kFrustum; }

protected:
    NiFrustum m_kViewFrustum;
};
