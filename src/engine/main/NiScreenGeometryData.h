#pragma once

#include "engine/main/NiTArray.h"
#include "engine/main/NiTriShapeData.h"

NiSmartPointer(NiScreenGeometryData);

// The data of the older screen-space geometry: a sparse array of screen elements, each a
// small set of 2D vertices with optional colours and texture coordinates.
class NiScreenGeometryData : public NiTriShapeData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;

public:
    class ScreenElement : public NiMemObject
    {
    public:
        ScreenElement() = default;
        virtual ~ScreenElement() { FreeArrays(); }
        void FreeArrays();

        unsigned short m_usNumVerts = 0;
        unsigned short m_usNumTextureSets = 0;
        NiPoint2* m_pkVerts = nullptr;
        NiColorA* m_pkColors = nullptr;
        NiPoint2* m_pkTexCoords = nullptr; // the sets of vertex 0, then of vertex 1, ...
        void* m_pvPool = nullptr;          // the pool it came from
    };

    NiScreenGeometryData();
    ~NiScreenGeometryData() override;

    bool GetPixelAccurate() const { return m_bPixelAccurate; }
    void SetPixelAccurate(bool b) { m_bPixelAccurate = b; }
    // Slots up to the highest filled one, and the filled ones.
    unsigned int GetElementSlots() const { return m_kElements.GetSize(); }
    unsigned int GetNumElements() const { return m_kElements.GetEffectiveSize(); }
    const ScreenElement* GetElement(unsigned int uiSlot) const
    {
        return uiSlot < m_kElements.GetSize() ? m_kElements.GetAt(uiSlot) : nullptr;
    }

    void CalculateNormals() override;

    // The process-wide element pool: made at library start-up, purged at shut-down.
    static void _SDMInit();
    static void _SDMShutdown();
    static unsigned int GetPoolBlockCount();
    static unsigned int GetPoolBlockSize(unsigned int uiBlock);

protected:
    // An element from the pool, its arrays freed; it goes back with ReleaseElement.
    static ScreenElement* TakeElement();
    static void ReleaseElement(ScreenElement* pkElement);
    void ReleaseElements();

    bool m_bPixelAccurate;
    NiTPrimitiveArray<ScreenElement*> m_kElements;
};
