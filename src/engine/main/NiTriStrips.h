/*
 * Pairs triangle geometry with strip data, either handed over ready-made or built from strip
 * lengths and one array of strip indices. It differs from NiTriShape in its data class, its draw
 * call and the way it finds a triangle's indices.
 */
#pragma once

#include "engine/main/NiTriBasedGeom.h"
#include "engine/main/NiTriStripsData.h"

NiSmartPointer(NiTriStrips);

// Geometry drawn from NiTriStripsData.
class NiTriStrips : public NiTriBasedGeom
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiTriStrips);

public:
    explicit NiTriStrips(NiTriStripsData* pkModelData);
    // Builds its own data from the arrays, which the data then owns.
    NiTriStrips(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode,
                unsigned short usTriangles, unsigned short usStrips, unsigned short* pusStripLengths,
                unsigned short* pusStripLists);
    ~NiTriStrips() override;

    void RenderImmediate(NiRenderer* pkRenderer) override;
    // Needs model data with vertices; a missing one is not checked for.
    void GetTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1, NiPoint3*& pkP2) const override;

protected:
    NiTriStrips();
};
