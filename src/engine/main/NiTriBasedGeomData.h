/*
 * Declares the triangle counts kept beside the vertex data, and the virtual queries through which
 * callers reach the indices without knowing their layout. SetTriangleCount moves both counts here,
 * while an override may move just one.
 */
#pragma once

#include "engine/main/NiGeometryData.h"

NiSmartPointer(NiTriBasedGeomData);

// Geometry data drawn as triangles.
class NiTriBasedGeomData : public NiGeometryData
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    NiTriBasedGeomData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                       NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode,
                       unsigned short usTriangles);
    ~NiTriBasedGeomData() override;

    unsigned short GetTriangleCount() const { return m_usTriangles; }
    unsigned short GetActiveTriangleCount() const { return m_usActiveTriangles; }

    virtual void SetActiveTriangleCount(unsigned short usActive);
    virtual void GetTriangleIndices(unsigned short usTriangle, unsigned short& usI0, unsigned short& usI1,
                                    unsigned short& usI2) const;
    // The length is in indices, not bytes. NiTriShapeData answers with 0 strips and its plain
    // triangle list, so callers must allow for that case.
    virtual void GetStripData(unsigned short& usTriangles, unsigned short& usStrips,
                              const unsigned short*& pusStripLists, unsigned int& uiStripListsLength) const;
    virtual void SetTriangleCount(unsigned short usTriangles);

protected:
    NiTriBasedGeomData();

    unsigned short m_usTriangles;
    unsigned short m_usActiveTriangles;
};
