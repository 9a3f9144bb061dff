/*
 * Declares geometry data that answers the triangle queries of its base class from strips. The
 * accessors hand out the internal arrays themselves, so a pointer from them is no longer valid
 * once ReplaceStripData puts another array in its place.
 */
#pragma once

#include "engine/main/NiTriBasedGeomData.h"

NiSmartPointer(NiTriStripsData);

// Triangle strips: each strip of L points holds L - 2 triangles.
class NiTriStripsData : public NiTriBasedGeomData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;

public:
    NiTriStripsData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                    NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode,
                    unsigned short usTriangles, unsigned short usStrips, unsigned short* pusStripLengths,
                    unsigned short* pusStripLists);
    ~NiTriStripsData() override;

    unsigned short GetStripCount() const { return m_usStrips; }
    unsigned short* GetStripLengths() const { return m_pusStripLengths; }
    unsigned short* GetStripLists() const { return m_pusStripLists; }
    // The length of the joined strip lists: every strip adds two indices to its triangles.
    unsigned int GetStripIndexCount() const { return m_usTriangles + 2u * m_usStrips; }
    void ReplaceStripData(unsigned short usStrips, unsigned short* pusStripLengths, unsigned short* pusStripLists);

    unsigned int GetBlockAllocationSize() const override;
    void GetTriangleIndices(unsigned short usTriangle, unsigned short& usI0, unsigned short& usI1,
                            unsigned short& usI2) const override;
    void GetStripData(unsigned short& usTriangles, unsigned short& usStrips, const unsigned short*& pusStripLists,
                      unsigned int& uiStripListsLength) const override;
    void CalculateNormals() override;

protected:
    // Leaves an object with no strips and null arrays, ready for LoadBinary to fill.
    NiTriStripsData();

    // The number of entries in the length array, and a term in the size of the point list.
    unsigned short m_usStrips;
    // Points per strip, not triangles; LoadBinary refuses lengths below two. Owned, may be null.
    unsigned short* m_pusStripLengths;
    // The points of all strips in order, without separators, so a strip is found only by adding up
    // the lengths before it. Owned, may be null.
    unsigned short* m_pusStripLists;
};
