#pragma once

#include "engine/main/NiRTTI.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTArray.h"
#include "engine/main/NiTPointerMap.h"
#include "engine/main/NiViewerStrings.h"

#include <cstdint>

class NiBinaryStream;

NiSmartPointer(NiFont);

// A bitmap font read from an NFF file: the rectangle of every glyph on one of its texture
// pages, and the metrics that text is laid out with.
class NiFont : public NiRefObject
{
    NiDeclareRootRTTI(NiFont);

public:
    enum
    {
        MAGIC_NUMBER = 0x0046464E, // "NFF" and a zero byte
        CURRENT_VERSION = 3
    };
    enum
    {
        ERROR_NONE = 0,
        ERROR_BADFILE = 0x80000001,   // cannot be opened, not a font file, or bad content
        ERROR_BADVERSION = 0x80000002 // newer than this engine reads
    };
    enum
    {
        NAME_SIZE = 128
    };
    // What this engine loads at most; a file beyond these is refused as bad data.
    enum
    {
        MAX_GLYPHS = 65536,
        MAX_PAGES = 256,
        MAX_PAGE_SIZE = 8192,
        MAX_NAME_LENGTH = 65536
    };

    static NiFont* Create(NiRenderer* pkRenderer, const char* pcPath);
    // The same from an open stream positioned at the magic number.
    static NiFont* Create(NiRenderer* pkRenderer, NiBinaryStream& kStream);
    ~NiFont() override;

    bool Load(const char* pcPath);
    bool Load(NiBinaryStream& kStream);
    bool LoadFromStream(NiBinaryStream& kStream, unsigned int& uiVersion);
    bool LoadTexturePages(NiBinaryStream& kStream);

    unsigned short GetGlyphIndex(unsigned short usCode) const;
    // The glyph's rectangle as fractions of its page: left, top, right, bottom.
    void GetCharUVs(unsigned short usCode, float* pfUVs) const;
    // The page a glyph lies on, and that page's size in texels.
    unsigned int GetTexturePage(unsigned short usCode) const;
    NiSourceTexture* GetTexture(unsigned int uiPage) const;
    void GetTextExtent(const unsigned short* pusText, float& fWidth, float& fHeight, unsigned char ucDirection) const;
    void GetTextLineExtent(const unsigned short* pusText, float& fWidth, float& fHeight,
                           unsigned char ucDirection) const;

    const char* GetName() const { return m_acName; }
    unsigned int GetHeight() const { return m_uiHeight; }
    unsigned int GetCharHeight() const { return m_uiCharHeight; }
    unsigned short GetMaxGlyphHeight() const { return m_usMaxGlyphHeight; }
    unsigned short GetMaxGlyphWidth() const { return m_usMaxGlyphWidth; }
    unsigned int GetFlags() const { return m_uiFlags; }
    unsigned int GetNumTextures() const { return m_uiNumTextures; }
    unsigned int GetGlyphCount() const { return m_uiGlyphCount; }
    const unsigned short* GetTextureCoordinates() const { return m_pusTextureCoordinates; }
    unsigned int GetLastError() const { return m_uiLastError; }
    const char* GetLastErrorMessage() const { return m_acLastErrorMessage; }

    virtual void GetViewerStrings(NiViewerStringsArray* pkStrings);

protected:
    explicit NiFont(NiRenderer* pkRenderer);
    void Extent(const unsigned short* pusText, float& fWidth, float& fHeight, unsigned char ucDirection,
                bool bStopAtLineFeed) const;
    bool Fail(unsigned int uiError, const char* pcText);
    bool ReadPage(NiBinaryStream& kStream);
    bool CheckGlyphs();
    void FreeGlyphs();

    NiRendererPtr m_spRenderer;
    char m_acName[NAME_SIZE];
    unsigned int m_uiHeight;
    unsigned int m_uiCharHeight;
    unsigned short m_usMaxGlyphHeight;
    unsigned short m_usMaxGlyphWidth;
    unsigned int m_uiFlags;
    unsigned int m_uiNumTextures;
    unsigned int m_uiGlyphCount;
    NiTPointerMap<unsigned short, unsigned short> m_kGlyphMap;
    uint8_t* m_pucTextureLocation;
    unsigned short* m_pusTextureCoordinates;
    NiTObjectArray<NiSourceTexturePtr> m_kTextures;
    unsigned int m_uiLastError;
    char m_acLastErrorMessage[128];
};
