/*
 * Draws an indexed triangle list and finds the corners of single triangles in it. The indices and
 * vertices stay in the NiTriShapeData; RenderImmediate passes the shape itself to the renderer.
 */
#include "engine/main/NiTriShape.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiTriShape, NiTriBasedGeom);
NiImplementCreateObject(NiTriShape);

NiTriShape::NiTriShape()
{}

NiTriShape::NiTriShape(NiTriShapeData* pkModelData) : NiTriBasedGeom(pkModelData)
{}

// pusTriList must come from NiMemAlloc and hold 3 * usTriangles indices, since the data frees it
// with NiMemFree.
NiTriShape::NiTriShape(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                       NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode,
                       unsigned short usTriangles, unsigned short* pusTriList)
    : NiTriBasedGeom(new NiTriShapeData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usNumTextureSets, usNBTMode,
                                        usTriangles, pusTriList))
{}

NiTriShape::~NiTriShape()
{}

void NiTriShape::RenderImmediate(NiRenderer* pkRenderer)
{
    NiGeometry::RenderImmediate(pkRenderer);
    // A null renderer skips the draw, but the base class's step has already run.
    if (pkRenderer)
        pkRenderer->Do_RenderShape(this);
}

void NiTriShape::GetTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1, NiPoint3*& pkP2) const
{
    const NiTriShapeData* pkData = static_cast<const NiTriShapeData*>(GetModelData());
    // Triangle 2 starts at entry 6. The results point into the vertex array itself, so writing
    // through them moves the mesh's vertices.
    const unsigned short* pus = pkData->GetTriList() + 3u * usTriangle;
    NiPoint3* pkVertex = pkData->GetVertices();
    pkP0 = &pkVertex[pus[0]];
    pkP1 = &pkVertex[pus[1]];
    pkP2 = &pkVertex[pus[2]];
}

NiImplementBaseMembers(NiTriShape, NiTriBasedGeom);
