#pragma once

#include "engine/main/NiGeometry.h"
#include "engine/main/NiLinesData.h"

NiSmartPointer(NiLines);

// Geometry drawn from NiLinesData.
class NiLines : public NiGeometry
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiLines);

public:
    explicit NiLines(NiLinesData* pkModelData);
    // Builds its own data from the arrays, which the data then owns.
    NiLines(unsigned short usVertices, NiPoint3* pkVertex, NiColorA* pkColor, NiPoint2* pkTexture,
            unsigned short usNumTextureSets, unsigned short usNBTMode, uint8_t* pkFlags);
    ~NiLines() override;

    void RenderImmediate(NiRenderer* pkRenderer) override;

protected:
    NiLines();
};
