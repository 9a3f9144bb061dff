/*
 * Declares the texture base class, which links itself into a global list on construction and
 * leaves it on destruction. Derived classes supply the size, while format preferences and the
 * renderer's data are simply stored here for others to read. The list holds plain pointers and
 * keeps no texture alive, so it may be walked only while it is locked.
 */
#pragma once
// Base of every image the engine draws: format preferences, the renderer's copy, and the list
// of all live textures.
#include "engine/main/NiObjectNET.h"
#include "engine/main/NiPixelData.h"

NiSmartPointer(NiTexture);

class NiTexture : public NiObjectNET
{
    NiDeclareRTTI;
    NiDeclareViewerStrings;

public:
    // What a texture would like its stored format to be. A new object has the DEFAULT value in all
    // three fields, and two are equal only if all three agree.
    class FormatPrefs
    {
    public:
        enum PixelLayout
        {
            LAYOUT_PALETTE_8,
            LAYOUT_COLOR_16,
            LAYOUT_COLOR_32,
            LAYOUT_COMPRESSED,
            LAYOUT_BUMPMAP,
            LAYOUT_PALETTE_4,
            LAYOUT_DEFAULT,
            LAYOUT_SINGLE_8,
            LAYOUT_SINGLE_16,
            LAYOUT_SINGLE_32,
            LAYOUT_DOUBLE_32,
            LAYOUT_DOUBLE_64,
            LAYOUT_FLOAT_32,
            LAYOUT_FLOAT_64,
            LAYOUT_FLOAT_128
        };
        enum AlphaFormat
        {
            ALPHAFMT_NONE,
            ALPHAFMT_BINARY,
            ALPHAFMT_SMOOTH,
            ALPHAFMT_DEFAULT
        };
        enum MipFlag
        {
            MIPMAP_NO,
            MIPMAP_YES,
            MIPMAP_DEFAULT
        };

        FormatPrefs() : m_ePixelLayout(LAYOUT_DEFAULT), m_eAlphaFmt(ALPHAFMT_DEFAULT), m_eMipMapped(MIPMAP_DEFAULT) {}
        bool operator==(const FormatPrefs& k) const
        {
            return m_ePixelLayout == k.m_ePixelLayout && m_eAlphaFmt == k.m_eAlphaFmt && m_eMipMapped == k.m_eMipMapped;
        }

        uint32_t m_ePixelLayout;
        uint32_t m_eAlphaFmt;
        uint32_t m_eMipMapped;
    };
    static const FormatPrefs ms_kDefaultPrefs;

    // The renderer's copy of one texture.
    class RendererData : public NiObject
    {
    public:
        explicit RendererData(NiTexture* pkTexture = nullptr) : m_pkTexture(pkTexture), m_uiWidth(0), m_uiHeight(0) {}
        // A plain back pointer that does not keep the texture alive.
        NiTexture* m_pkTexture;
        uint32_t m_uiWidth;
        uint32_t m_uiHeight;
        NiPixelFormat m_kPixelFormat;
    };

    NiTexture();
    ~NiTexture() override;

    virtual unsigned int GetWidth() const = 0;
    virtual unsigned int GetHeight() const = 0;

    const FormatPrefs& GetFormatPreferences() const { return m_kFormatPrefs; }
    void SetFormatPreferences(const FormatPrefs& k) { m_kFormatPrefs = k; }
    RendererData* GetRendererData() const { return m_pkRendererData; }
    // Only stores the pointer and does not delete the one it replaces; the texture's destructor
    // deletes whatever is held at the end.
    void SetRendererData(RendererData* pkData) { m_pkRendererData = pkData; }

    // Call LockTextureList before reading the head and unlock only after the last GetListNext,
    // since other threads may relink the list in between.
    static NiTexture* GetListHead() { return ms_pkHead; }
    NiTexture* GetListNext() const { return m_pkNext; }
    static void LockTextureList();
    static void UnlockTextureList();

    static bool GetMipmapByDefault() { return ms_bMipmapByDefault; }
    static void SetMipmapByDefault(bool b) { ms_bMipmapByDefault = b; }

    // Checkerboards the renderer shows in place of textures it cannot use (kinds 0x80000000
    // to 0x80000009); null for any other kind.
    static NiPixelData* GetErrorPixelData(NiTexture* pkTexture, int32_t iKind);
    // Applies to all error kinds and releases the images cached so far.
    static void SetErrorPixelFormat(const NiPixelFormat& kFormat);
    static void ReleaseErrorPixelData();

protected:
    FormatPrefs m_kFormatPrefs;
    RendererData* m_pkRendererData;
    // Neighbours in the global list, changed only under the list lock; null at either end.
    NiTexture* m_pkPrev;
    NiTexture* m_pkNext;

    static NiTexture* ms_pkHead;
    static NiTexture* ms_pkTail;
    static bool ms_bMipmapByDefault;
};
