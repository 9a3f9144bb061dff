#pragma once

#include "engine/main/NiGeometry.h"
#include "engine/main/NiTriBasedGeomData.h"

NiSmartPointer(NiTriBasedGeom);

// Base of the geometry drawn as triangles.
class NiTriBasedGeom : public NiGeometry
{
    NiDeclareRTTI;
    NiDeclareViewerStrings;

public:
    explicit NiTriBasedGeom(NiTriBasedGeomData* pkModelData);
    ~NiTriBasedGeom() override;

    // The corners of triangle usTriangle in the model data's vertex array.
    virtual void GetTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1, NiPoint3*& pkP2) const = 0;

    unsigned short GetTriangleCount() const;

protected:
    NiTriBasedGeom();
};
