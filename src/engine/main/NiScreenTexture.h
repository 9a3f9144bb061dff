/*
 * Describes a batch of screen rectangles with one texturing property, together with the renderer
 * data built from them. Callers add or edit rectangles and mark what changed; the flags gather
 * until ClearRevisionID resets them. The object owns the rectangle array and deletes the renderer
 * data it holds when destroyed.
 */
#pragma once
// Rectangles of one texture drawn straight onto the render target in pixel coordinates, each
// with its own colour.
#include "engine/main/NiColor.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiObject.h"
#include "engine/main/NiTexturingProperty.h"

#include <cstdint>

NiSmartPointer(NiScreenTexture);

class NiScreenTexture : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiScreenTexture);

public:
    // One rectangle; also its stream form (six 16-bit fields and the colour).
    class ScreenRect
    {
    public:
        ScreenRect() : m_sPixTop(0), m_sPixLeft(0), m_usPixWidth(0), m_usPixHeight(0), m_usTexTop(0), m_usTexLeft(0) {}
        ScreenRect(int16_t sTop, int16_t sLeft, uint16_t usWidth, uint16_t usHeight, uint16_t usTexTop,
                   uint16_t usTexLeft, const NiColorA& kColor)
            : m_sPixTop(sTop),
              m_sPixLeft(sLeft),
              m_usPixWidth(usWidth),
              m_usPixHeight(usHeight),
              m_usTexTop(usTexTop),
              m_usTexLeft(usTexLeft),
              m_kColor(kColor)
        {}
        // Colours are compared exactly, along with all six integer fields.
        bool operator==(const ScreenRect& k) const
        {
            return m_sPixTop == k.m_sPixTop && m_sPixLeft == k.m_sPixLeft && m_usPixWidth == k.m_usPixWidth &&
                   m_usPixHeight == k.m_usPixHeight && m_usTexTop == k.m_usTexTop && m_usTexLeft == k.m_usTexLeft &&
                   m_kColor == k.m_kColor;
        }
        bool operator!=(const ScreenRect& k) const { return !(*this == k); }

        // Position is signed, so a rectangle may start above or left of the target's origin; width
        // and height are unsigned.
        int16_t m_sPixTop;
        int16_t m_sPixLeft;
        uint16_t m_usPixWidth;
        uint16_t m_usPixHeight;
        // Just the top left corner in the texture is stored; there is no separate texture width or
        // height.
        uint16_t m_usTexTop;
        uint16_t m_usTexLeft;
        NiColorA m_kColor;
    };

    // What the renderer must rebuild of its vertex data.
    enum
    {
        // Each kind of change has its own bit, so several can be combined: 0x01 | 0x02 | 0x04 |
        // 0x08 gives 0x0F.
        VERTEX_MASK = 0x01,
        COLOR_MASK = 0x02,
        TEXTURE_MASK = 0x04,
        RECTANGLE_COUNT_MASK = 0x08,
        EVERYTHING_MASK = 0x0F
    };

    // The renderer's vertex buffers for the rectangles: the same kind of data as geometry's.
    typedef NiGeometryData::RendererData RendererData;

    NiScreenTexture();
    explicit NiScreenTexture(NiTexture* pkTexture);
    ~NiScreenTexture() override;

    unsigned int GetNumScreenRects() const { return m_uiNumRects; }
    // The index is not checked and must be below GetNumScreenRects().
    const ScreenRect& GetScreenRect(unsigned int uiIndex) const { return m_pkRects[uiIndex]; }
    // Writing through this reference sets no flag, so follow it with MarkAsChanged, for instance
    // with VERTEX_MASK after a move or COLOR_MASK after a new colour. Adding a rectangle may move
    // the array and invalidate the reference.
    ScreenRect& GetScreenRect(unsigned int uiIndex) { return m_pkRects[uiIndex]; }
    unsigned int GetCapacity() const { return m_uiCapacity; }
    void SetCapacity(unsigned int uiCapacity);
    // Appends a rectangle and flags the rectangle count; returns its index.
    unsigned int AddNewScreenRect(int16_t sTop, int16_t sLeft, uint16_t usWidth, uint16_t usHeight, uint16_t usTexTop,
                                  uint16_t usTexLeft, const NiColorA& kColor = NiColorA(1, 1, 1, 1));
    void RemoveAllScreenRects();

    NiTexturingProperty* GetTexturingProperty() const { return m_spTexProp; }
    // Sets no dirty flag; a caller that needs one uses MarkAsChanged.
    void SetTexturingProperty(NiTexturingProperty* pkProperty) { m_spTexProp = pkProperty; }
    NiTexture* GetTexture() const { return m_spTexProp ? m_spTexProp->GetBaseTexture() : nullptr; }

    // Returns the pending change bits, not a counter: zero means nothing has been marked since the
    // last clear.
    uint16_t GetRevisionID() const { return m_usDirtyFlags; }
    void MarkAsChanged(uint16_t usFlags) { m_usDirtyFlags |= usFlags; }
    void ClearRevisionID() { m_usDirtyFlags = 0; }

    RendererData* GetRendererData() const { return m_pkRendererData; }
    // Stores the pointer without deleting the previous one, so whoever replaces the data deals
    // with the old block. The destructor deletes the one held at the end, which therefore must
    // come from new.
    void SetRendererData(RendererData* pkData) { m_pkRendererData = pkData; }

protected:
    // Adds without touching the dirty flags, which lets cloning copy the source's flags unchanged.
    void AppendRect(const ScreenRect& kRect);

    ScreenRect* m_pkRects;
    // Allocated slots; m_uiNumRects stays at or below this, and slots beyond that count hold no
    // valid rectangle.
    unsigned int m_uiCapacity;
    unsigned int m_uiNumRects;
    NiTexturingPropertyPtr m_spTexProp;
    uint16_t m_usDirtyFlags;
    RendererData* m_pkRendererData;
};
