/*
 * Draws strip data and finds the corners of single triangles in it. GetTriangle leaves the index
 * lookup to NiTriStripsData and turns the result into vertex pointers, so the strip layout is not
 * needed here.
 */
#include "engine/main/NiTriStrips.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiTriStrips, NiTriBasedGeom);
NiImplementCreateObject(NiTriStrips);

NiTriStrips::NiTriStrips()
{}

NiTriStrips::NiTriStrips(NiTriStripsData* pkModelData) : NiTriBasedGeom(pkModelData)
{}

NiTriStrips::NiTriStrips(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                         NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode,
                         unsigned short usTriangles, unsigned short usStrips, unsigned short* pusStripLengths,
                         unsigned short* pusStripLists)
    : NiTriBasedGeom(new NiTriStripsData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usNumTextureSets,
                                         usNBTMode, usTriangles, usStrips, pusStripLengths, pusStripLists))
{}

NiTriStrips::~NiTriStrips()
{}

void NiTriStrips::RenderImmediate(NiRenderer* pkRenderer)
{
    NiGeometry::RenderImmediate(pkRenderer);
    // The strip counterpart of NiTriShape's draw call; a null renderer skips it after the base
    // class's step.
    if (pkRenderer)
        pkRenderer->Do_RenderTristrips(this);
}

void NiTriStrips::GetTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1, NiPoint3*& pkP2) const
{
    const NiTriStripsData* pkData = static_cast<const NiTriStripsData*>(GetModelData());
    // Set to 0 because the base GetTriangleIndices writes nothing; in that case all three corners
    // would be vertex 0.
    unsigned short us0 = 0, us1 = 0, us2 = 0;
    pkData->GetTriangleIndices(usTriangle, us0, us1, us2);
    NiPoint3* pkVertex = pkData->GetVertices();
    // These point into the data's own vertex array, so they are valid only while that array is.
    pkP0 = &pkVertex[us0];
    pkP1 = &pkVertex[us1];
    pkP2 = &pkVertex[us2];
}

NiImplementBaseMembers(NiTriStrips, NiTriBasedGeom);
