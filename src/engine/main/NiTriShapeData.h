#pragma once

#include "engine/main/NiTriBasedGeomData.h"

NiSmartPointer(NiTriShapeData);

// An indexed triangle list, with optional groups of vertices whose normals
// are shared.
class NiTriShapeData : public NiTriBasedGeomData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;

public:
    struct SharedNormalGroup
    {
        unsigned short m_usNumVertices;
        unsigned short* m_pusVertices;
    };

    NiTriShapeData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                   NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode,
                   unsigned short usTriangles, unsigned short* pusTriList);
    ~NiTriShapeData() override;

    unsigned int GetTriListLength() const { return m_uiTriListLength; }
    unsigned short* GetTriList() const { return m_pusTriList; }
    void ReplaceTriList(unsigned short usTriangles, unsigned short* pusTriList);

    // Takes ownership of the group array (usCount entries, one per vertex) and
    // of each group's index array; all are allocated with NiMemAlloc.
    void SetSharedNormals(SharedNormalGroup* pkGroups, unsigned short usCount);
    const SharedNormalGroup* GetSharedNormals() const { return m_pkSharedNormals; }
    unsigned short GetSharedNormalGroupCount() const { return m_usSharedNormalsArraySize; }

    void GetTriangleIndices(unsigned short usTriangle, unsigned short& usI0, unsigned short& usI1,
                            unsigned short& usI2) const override;
    void GetStripData(unsigned short& usTriangles, unsigned short& usStrips, const unsigned short*& pusStripLists,
                      unsigned int& uiStripListsLength) const override;
    void CalculateNormals() override;

protected:
    NiTriShapeData();
    void FreeSharedNormals();

    unsigned int m_uiTriListLength;
    unsigned short* m_pusTriList;
    SharedNormalGroup* m_pkSharedNormals;
    unsigned short m_usSharedNormalsArraySize;
};
