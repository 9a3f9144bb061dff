/*
 * Lets the active counts move separately from the array sizes, so a mesh can use less of its
 * arrays without new allocations. The setters only store numbers: they neither resize arrays nor
 * check ranges, so callers must keep each active count within its full count.
 */
#pragma once

#include "engine/main/NiTriShapeData.h"

NiSmartPointer(NiTriShapeDynamicData);

// A triangle list whose used part (active vertices and triangles) shrinks and
// grows at run time.
class NiTriShapeDynamicData : public NiTriShapeData
{
    NiDeclareRTTI;
    NiDeclareStream;

public:
    NiTriShapeDynamicData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                          NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode,
                          unsigned short usTriangles, unsigned short* pusTriList, unsigned short usActiveVertices,
                          unsigned short usActiveTriangles);
    ~NiTriShapeDynamicData() override;

    void SetActiveVertexCount(unsigned short usActive) override { m_usActiveVertices = usActive; }
    void SetVertexCount(unsigned short usVertices) override { m_usVertices = usVertices; }
    void SetActiveTriangleCount(unsigned short usActive) override { m_usActiveTriangles = usActive; }
    // Unlike the base version, this leaves the active count alone. ReplaceTriList calls it, so
    // going from 10 triangles with 4 active to 20 still leaves 4 active.
    void SetTriangleCount(unsigned short usTriangles) override { m_usTriangles = usTriangles; }
    void GetStripData(unsigned short& usTriangles, unsigned short& usStrips, const unsigned short*& pusStripLists,
                      unsigned int& uiStripListsLength) const override;

protected:
    NiTriShapeDynamicData();
};
