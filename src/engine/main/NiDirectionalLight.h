#pragma once

#include "engine/main/NiLight.h"

#include <cmath>

NiSmartPointer(NiDirectionalLight);

// Light along the world direction (column 0 of the world rotation).
class NiDirectionalLight : public NiLight
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiDirectionalLight);

public:
    NiDirectionalLight();
    ~NiDirectionalLight() override;

    const NiPoint3& GetWorldDirection() const { return m_kWorldDir; }
    void UpdateWorldData() override;

protected:
    NiPoint3 m_kWorldDir;
};
