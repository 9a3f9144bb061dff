/*
 * Holds a colour table together with a revision number and a renderer's device data, and declares
 * the links that chain palettes into one static list. The revision number moves only through
 * explicit calls: writing through GetEntries leaves it unchanged, so MarkAsChanged must follow
 * such a write for anyone comparing numbers to notice it.
 */
#pragma once
// A colour table of palettized pixel data: entries of red, green, blue and alpha bytes.
#include "engine/main/NiObject.h"

#include <cstdint>

NiSmartPointer(NiPalette);

class NiPalette : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;

public:
    struct PaletteEntry
    {
        uint8_t m_ucRed;
        uint8_t m_ucGreen;
        uint8_t m_ucBlue;
        uint8_t m_ucAlpha;
    };

    // Device data the renderer keeps for a palette; deleted with the palette.
    class RendererData : public NiMemObject
    {
    public:
        virtual ~RendererData() {}
    };

    NiPalette();
    NiPalette(bool bHasAlpha, unsigned int uiNumEntries, const PaletteEntry* pkEntries);
    NiPalette(const NiPalette& kOther);
    ~NiPalette() override;
    // A memberwise copy would duplicate the list links and the raw pointers of another palette.
    // Assign is the explicit way to take over another palette's contents.
    NiPalette& operator=(const NiPalette&) = delete;

    void Assign(const NiPalette& kOther);

    bool GetHasAlpha() const { return m_bAlpha; }
    unsigned int GetNumEntries() const { return m_uiEntries; }
    PaletteEntry* GetEntries() { return m_pkPalette; }
    const PaletteEntry* GetEntries() const { return m_pkPalette; }
    unsigned int GetRevisionID() const { return m_uiRevID; }
    // The counter is unsigned and wraps to 0 after its highest value, so compare numbers for
    // inequality and not for order.
    void MarkAsChanged() { m_uiRevID++; }
    RendererData* GetRendererData() const { return m_pkRendererData; }
    // Only the pointer is replaced; data held before is not deleted here.
    void SetRendererData(RendererData* pkData) { m_pkRendererData = pkData; }

    // The live palettes, oldest first.
    static NiPalette* GetListHead() { return ms_pkHead; }
    NiPalette* GetListNext() const { return m_pkNext; }

protected:
    void AddToList();
    void RemoveFromList();
    void Allocate(unsigned int uiNumEntries);

    bool m_bAlpha;
    unsigned int m_uiEntries;
    PaletteEntry* m_pkPalette;
    unsigned int m_uiRevID;
    RendererData* m_pkRendererData;
    NiPalette* m_pkPrev;
    NiPalette* m_pkNext;

    static NiPalette* ms_pkHead;
    static NiPalette* ms_pkTail;
};
