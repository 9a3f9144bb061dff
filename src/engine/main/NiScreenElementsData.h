#pragma once

#include "engine/main/NiTriShapeData.h"

NiSmartPointer(NiScreenElementsData);

// Screen-space polygons (quads in practice) kept in one growing triangle list. Positions are
// fractions of the render target, x to the right and y downward; a caller names a polygon
// by the handle Insert gave it.
class NiScreenElementsData : public NiTriShapeData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;

public:
    // One polygon: its vertices and its triangles' index entries in the shared arrays.
    struct Polygon
    {
        unsigned short m_usNumVertices;
        unsigned short m_usVOffset;
        unsigned short m_usNumTriangles;
        unsigned short m_usIOffset;
    };

    enum : unsigned short
    {
        FREE_HANDLE = 0xFFFF
    };

    NiScreenElementsData(bool bWantNormals, bool bWantColors, unsigned short usNumTextureSets, int iMaxPQuantity = 1,
                         int iPGrowBy = 1, int iMaxVQuantity = 1, int iVGrowBy = 1, int iMaxTQuantity = 1,
                         int iTGrowBy = 1);
    ~NiScreenElementsData() override;

    // The handle of a new polygon of usNumVertices vertices, its triangles given by
    // pusTriList (indices within the polygon) or a fan when usNumTriangles is 0; -1 when
    // it has fewer than three vertices, lacks its indices or would pass the 16-bit limits.
    int Insert(unsigned short usNumVertices, unsigned short usNumTriangles = 0,
               const unsigned short* pusTriList = nullptr);
    void RemoveAll();

    bool SetVertex(int iPolygon, int iVertex, const NiPoint2& kValue);
    bool SetRectangle(int iPolygon, float fLeft, float fTop, float fWidth, float fHeight);
    bool SetNormals(int iPolygon, const NiPoint3& kN0, const NiPoint3& kN1, const NiPoint3& kN2, const NiPoint3& kN3);
    bool SetColor(int iPolygon, int iVertex, const NiColorA& kValue);
    bool SetColors(int iPolygon, const NiColorA& kValue);
    bool SetColors(int iPolygon, const NiColorA& kC0, const NiColorA& kC1, const NiColorA& kC2, const NiColorA& kC3);
    bool SetTextureCoord(int iPolygon, int iVertex, unsigned short usSet, const NiPoint2& kValue);
    bool SetTextures(int iPolygon, unsigned short usSet, float fLeft, float fTop, float fRight, float fBottom);
    void UpdateBound();

    bool IsValid(int iPolygon) const;
    const Polygon* GetPolygon(int iPolygon) const;
    unsigned short GetNumPolygons() const { return m_usPQuantity; }
    unsigned short GetMaxPQuantity() const { return m_usMaxPQuantity; }
    unsigned short GetPGrowBy() const { return m_usPGrowBy; }
    unsigned short GetMaxVQuantity() const { return m_usMaxVQuantity; }
    unsigned short GetVGrowBy() const { return m_usVGrowBy; }
    unsigned short GetMaxIQuantity() const { return m_usMaxIQuantity; }
    unsigned short GetIGrowBy() const { return m_usIGrowBy; }
    bool GetBoundNeedsUpdate() const { return m_bBoundNeedsUpdate; }

    void CalculateNormals() override;

protected:
    NiScreenElementsData();
    Polygon* GetWritablePolygon(int iPolygon, unsigned short usWantVertices);
    void AllocatePolygons(unsigned short usMax);
    // Capacities for at least the active counts: the per-vertex arrays and the index list
    // reallocated to their capacity keeping what they hold.
    // Texture set s is taken from s x usOldStride and placed at s x the vertex count.
    bool ResizeVertexArrays(unsigned short usOldMax, unsigned short usNewMax, unsigned short usOldStride);
    void ResizeIndexList(unsigned short usOldMax, unsigned short usNewMax);

    Polygon* m_akPolygon;
    unsigned short* m_ausPIndexer;
    unsigned short m_usMaxPQuantity;
    unsigned short m_usPGrowBy;
    unsigned short m_usPQuantity;
    unsigned short m_usMaxVQuantity;
    unsigned short m_usVGrowBy;
    unsigned short m_usMaxIQuantity;
    unsigned short m_usIGrowBy;
    bool m_bBoundNeedsUpdate;
};
