#pragma once

#include "engine/main/NiGeometryData.h"

NiSmartPointer(NiLinesData);

// Polylines: a non-zero connection flag joins a vertex to the next one.
class NiLinesData : public NiGeometryData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;

public:
    // Without flags, every even vertex is joined to the next one.
    NiLinesData(unsigned short usVertices, NiPoint3* pkVertex, NiColorA* pkColor, NiPoint2* pkTexture,
                unsigned short usNumTextureSets, unsigned short usNBTMode, uint8_t* pkFlags);
    ~NiLinesData() override;

    uint8_t* GetFlags() const { return m_pkFlags; }
    void CalculateNormals() override {}

protected:
    NiLinesData();

    uint8_t* m_pkFlags;
};
