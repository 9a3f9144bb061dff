/*
 * Ties triangle geometry to indexed list data, either handed over ready-made or built from arrays.
 * Drawing and corner lookup are overridden because both depend on how the indices are laid out.
 */
#pragma once

#include "engine/main/NiTriBasedGeom.h"
#include "engine/main/NiTriShapeData.h"

NiSmartPointer(NiTriShape);

// Geometry drawn from NiTriShapeData.
class NiTriShape : public NiTriBasedGeom
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiTriShape);

public:
    explicit NiTriShape(NiTriShapeData* pkModelData);
    // Builds its own data from the arrays, which the data then owns.
    NiTriShape(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
               NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode,
               unsigned short usTriangles, unsigned short* pusTriList);
    ~NiTriShape() override;

    void RenderImmediate(NiRenderer* pkRenderer) override;
    // Needs model data with a list and vertices, and usTriangle below GetTriangleCount(); none of
    // this is checked.
    void GetTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1, NiPoint3*& pkP2) const override;

protected:
    NiTriShape();
};
