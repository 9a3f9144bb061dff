/*
 * Takes the triangle count from the model data and adds the class name to the viewer strings after
 * the base class's own.
 */
#include "engine/main/NiTriBasedGeom.h"

#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiTriBasedGeom, NiGeometry);

NiTriBasedGeom::NiTriBasedGeom()
{}

NiTriBasedGeom::NiTriBasedGeom(NiTriBasedGeomData* pkModelData) : NiGeometry(pkModelData)
{}

NiTriBasedGeom::~NiTriBasedGeom()
{}

unsigned short NiTriBasedGeom::GetTriangleCount() const
{
    // Geometry without model data has 0 triangles; otherwise this is the full count, not the
    // active one.
    const NiTriBasedGeomData* pkData = static_cast<const NiTriBasedGeomData*>(GetModelData());
    return pkData ? pkData->GetTriangleCount() : 0;
}

void NiTriBasedGeom::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiGeometry::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiTriBasedGeom::ms_RTTI.GetName()));
}
