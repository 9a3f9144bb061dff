#pragma once

#include "engine/main/NiGeometry.h"
#include "engine/main/NiParticlesData.h"

NiSmartPointer(NiParticles);

// Geometry drawn as points from NiParticlesData; its data is always volatile.
class NiParticles : public NiGeometry
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiParticles);

public:
    NiParticles();
    explicit NiParticles(NiParticlesData* pkModelData);
    ~NiParticles() override;

    void RenderImmediate(NiRenderer* pkRenderer) override;
    void SetDataConsistency(bool bSkipRendererCheck) override;
};
