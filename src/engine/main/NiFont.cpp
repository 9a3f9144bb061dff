/*
 * Loads bitmap fonts and measures text with them. Load reads the header, the character codes and
 * the glyph rectangles, then the texture pages, and finally checks that every rectangle fits its
 * page. Versions below 3 carry one page and fractional rectangles, which are turned into texels so
 * that both layouts end in the same arrays. Lookups go from a character code through the glyph map
 * to an index, which selects four rectangle values and a page. Failures leave a code and a message
 * in the font.
 */
#include "engine/main/NiFont.h"

#include "engine/main/NiPixelData.h"
#include "engine/system/NiFile.h"
#include "engine/system/NiPath.h"
#include "engine/system/NiSystem.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

NiImplementRootRTTI(NiFont);

namespace
{
// The value is zeroed first, so a short read never leaves the caller with an uninitialised number.
bool ReadU32(NiBinaryStream& kStream, uint32_t& uiValue)
{
    uiValue = 0;
    return NiStreamLoadBinary(kStream, uiValue) == 4;
}

bool ReadU16(NiBinaryStream& kStream, uint16_t& usValue)
{
    usValue = 0;
    return NiStreamLoadBinary(kStream, usValue) == 2;
}

bool ReadF32(NiBinaryStream& kStream, float& fValue)
{
    fValue = 0.0f;
    return NiStreamLoadBinary(kStream, fValue) == 4;
}

// Reads and drops a block, a piece at a time.
bool SkipBytes(NiBinaryStream& kStream, uint32_t uiBytes)
{
    uint8_t aucScratch[512];
    while (uiBytes)
    {
        // A skip of 1300 bytes runs as 512, 512 and 276.
        unsigned int uiChunk = uiBytes < sizeof(aucScratch) ? uiBytes : sizeof(aucScratch);
        if (kStream.Read(aucScratch, uiChunk) != uiChunk)
            return false;
        uiBytes -= uiChunk;
    }
    return true;
}

// An old-format fraction of the page as a texel value; false when it is no place on a page.
bool FractionToTexel(float fFraction, uint32_t uiSize, unsigned short& usTexel)
{
    float fValue = fFraction * static_cast<float>(uiSize);
    // Checked before the cast, because converting a NaN or a value outside the 16-bit range is
    // undefined. A fraction of 0.25 on a 256-texel side passes and gives 64.
    if (!std::isfinite(fValue) || fValue < 0.0f || fValue >= 65536.0f)
        return false;
    usTexel = static_cast<unsigned short>(fValue);
    return true;
}
} // namespace

NiFont::NiFont(NiRenderer* pkRenderer)
    : m_spRenderer(pkRenderer),
      m_uiHeight(0),
      m_uiCharHeight(0),
      m_usMaxGlyphHeight(0),
      m_usMaxGlyphWidth(0),
      m_uiFlags(0),
      m_uiNumTextures(0),
      m_uiGlyphCount(0),
      m_kGlyphMap(37),
      m_pucTextureLocation(nullptr),
      m_pusTextureCoordinates(nullptr),
      m_uiLastError(ERROR_NONE)
{
    m_acName[0] = '\0';
    m_acLastErrorMessage[0] = '\0';
}

NiFont::~NiFont()
{
    FreeGlyphs();
    m_kTextures.RemoveAll();
}

// Pointers and count are reset along with the memory, so this can run before every load and again
// in the destructor.
void NiFont::FreeGlyphs()
{
    NiMemFree(m_pucTextureLocation);
    m_pucTextureLocation = nullptr;
    NiMemFree(m_pusTextureCoordinates);
    m_pusTextureCoordinates = nullptr;
    m_kGlyphMap.RemoveAll();
    m_uiGlyphCount = 0;
}

// On failure the font is deleted together with its error code and message, so the caller learns
// only that it got null. No reference is taken on the font that is returned.
NiFont* NiFont::Create(NiRenderer* pkRenderer, const char* pcPath)
{
    NiFont* pkFont = new NiFont(pkRenderer);
    if (!pkFont->Load(pcPath))
    {
        delete pkFont;
        return nullptr;
    }
    return pkFont;
}

NiFont* NiFont::Create(NiRenderer* pkRenderer, NiBinaryStream& kStream)
{
    NiFont* pkFont = new NiFont(pkRenderer);
    if (!pkFont->Load(kStream))
    {
        delete pkFont;
        return nullptr;
    }
    return pkFont;
}

// Returns false in every case, so that a loader can record the error and leave in one statement.
bool NiFont::Fail(unsigned int uiError, const char* pcText)
{
    m_uiLastError = uiError;
    NiStrcpy(m_acLastErrorMessage, sizeof(m_acLastErrorMessage), pcText);
    return false;
}

bool NiFont::Load(const char* pcPath)
{
    char acPath[260];
    NiStrcpy(acPath, sizeof(acPath), pcPath ? pcPath : "");
    NiPath::Standardize(acPath);
    // A null path was turned into an empty one above, and an empty path opens nothing; both end in
    // the same error as a file that cannot be opened.
    std::unique_ptr<NiFile> pkFile(acPath[0] ? NiFile::GetFile(acPath, NiFile::READ_ONLY, 32768) : nullptr);
    if (!pkFile || !*pkFile)
        return Fail(ERROR_BADFILE, "the font file cannot be opened");
    return Load(*pkFile);
}

bool NiFont::Load(NiBinaryStream& kStream)
{
    unsigned int uiVersion = 0;
    if (!LoadFromStream(kStream, uiVersion))
        return false;
    // Older versions have read their single page by now; version 3 keeps its pages after the glyph
    // data, behind a count. The glyph check comes last because it needs the page sizes.
    if (uiVersion == 3 && !LoadTexturePages(kStream))
        return false;
    return CheckGlyphs();
}

bool NiFont::LoadFromStream(NiBinaryStream& kStream, unsigned int& uiVersion)
{
    // Clearing the glyphs, pages and error first lets the same object be loaded again.
    FreeGlyphs();
    m_kTextures.RemoveAll();
    m_uiNumTextures = 0;
    m_acName[0] = '\0';
    m_uiLastError = ERROR_NONE;
    m_acLastErrorMessage[0] = '\0';

    uint32_t uiMagic = 0;
    if (!ReadU32(kStream, uiMagic) || uiMagic != MAGIC_NUMBER)
        return Fail(ERROR_BADFILE, "not a font file");
    uint32_t uiFileVersion = 0;
    if (!ReadU32(kStream, uiFileVersion))
        return Fail(ERROR_BADFILE, "the font file ends early");
    if (uiFileVersion > CURRENT_VERSION)
        return Fail(ERROR_BADVERSION, "the font file is newer than this engine reads");
    uiVersion = uiFileVersion;

    uint32_t uiGlyphs = 0;
    if (uiVersion == 3)
    {
        uint32_t uiNameLength = 0;
        if (!ReadU32(kStream, uiNameLength) || uiNameLength > MAX_NAME_LENGTH)
            return Fail(ERROR_BADFILE, "bad font name length");
        // The name and its terminator; a longer name than the field holds is cut.
        uint32_t uiStored = uiNameLength + 1 < NAME_SIZE ? uiNameLength + 1 : static_cast<uint32_t>(NAME_SIZE);
        // The bytes that do not fit must still be consumed, or the metrics would be read from the
        // middle of the name. A length of 200 means 201 bytes in the file: 128 are stored and 73
        // skipped.
        if (kStream.Read(m_acName, uiStored) != uiStored || !SkipBytes(kStream, uiNameLength + 1 - uiStored))
            return Fail(ERROR_BADFILE, "the font file ends early");
        // Ends the string whether the name was cut or the file's own terminator was something
        // else.
        m_acName[uiStored - 1] = '\0';

        uint16_t usMaxWidth = 0, usMaxHeight = 0;
        if (!ReadU32(kStream, m_uiHeight) || !ReadU32(kStream, m_uiCharHeight) || !ReadU16(kStream, usMaxWidth) ||
            !ReadU16(kStream, usMaxHeight) || !ReadU32(kStream, m_uiFlags) || !ReadU32(kStream, uiGlyphs))
            return Fail(ERROR_BADFILE, "the font file ends early");
        m_usMaxGlyphWidth = usMaxWidth;
        m_usMaxGlyphHeight = usMaxHeight;
        // The limit of 65536 keeps the highest glyph index at 65535, the largest the 16-bit map
        // values can hold.
        if (uiGlyphs == 0 || uiGlyphs > MAX_GLYPHS)
            return Fail(ERROR_BADFILE, "bad glyph count");

        std::vector<unsigned short> kCodes(uiGlyphs);
        for (unsigned short& usCode : kCodes)
            if (!ReadU16(kStream, usCode))
                return Fail(ERROR_BADFILE, "the font file ends early");
        m_pucTextureLocation = static_cast<uint8_t*>(NiMemAlloc(uiGlyphs));
        m_pusTextureCoordinates = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 4 * uiGlyphs));
        m_uiGlyphCount = uiGlyphs;
        if (kStream.Read(m_pucTextureLocation, uiGlyphs) != uiGlyphs)
            return Fail(ERROR_BADFILE, "the font file ends early");
        // Glyph i owns the four values from 4 * i on: left, top, right, bottom.
        for (uint32_t i = 0; i < 4 * uiGlyphs; i++)
            if (!ReadU16(kStream, m_pusTextureCoordinates[i]))
                return Fail(ERROR_BADFILE, "the font file ends early");
        // The map is filled only after all glyph data has arrived; it turns a character code into
        // the index used by both arrays.
        for (uint32_t i = 0; i < uiGlyphs; i++)
            m_kGlyphMap.SetAt(kCodes[i], static_cast<unsigned short>(i));
        return true;
    }

    // Version 0 has a block of 128 bytes ahead of the metrics, which is passed over.
    if (uiVersion == 0 && !SkipBytes(kStream, 128))
        return Fail(ERROR_BADFILE, "the font file ends early");
    if (!ReadU32(kStream, m_uiHeight) || !ReadU32(kStream, m_uiCharHeight) || !ReadU32(kStream, m_uiFlags) ||
        !ReadU32(kStream, uiGlyphs))
        return Fail(ERROR_BADFILE, "the font file ends early");
    if (uiGlyphs == 0 || uiGlyphs > MAX_GLYPHS)
        return Fail(ERROR_BADFILE, "bad glyph count");
    // These versions store no glyph maxima, so the character height stands in for both.
    m_usMaxGlyphWidth = static_cast<unsigned short>(m_uiCharHeight);
    m_usMaxGlyphHeight = static_cast<unsigned short>(m_uiCharHeight);

    std::vector<uint8_t> kCodes(uiGlyphs);
    if (kStream.Read(kCodes.data(), uiGlyphs) != uiGlyphs)
        return Fail(ERROR_BADFILE, "the font file ends early");
    // The third number is read only to move the stream past it.
    uint32_t uiPageWidth = 0, uiPageHeight = 0, uiUnused = 0;
    if (!ReadU32(kStream, uiPageWidth) || !ReadU32(kStream, uiPageHeight) || !ReadU32(kStream, uiUnused))
        return Fail(ERROR_BADFILE, "the font file ends early");
    // m_pucTextureLocation stays null for these versions, which the other methods take to mean
    // that every glyph is on page 0.
    m_pusTextureCoordinates = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 4 * uiGlyphs));
    m_uiGlyphCount = uiGlyphs;
    for (uint32_t i = 0; i < uiGlyphs; i++)
    {
        for (uint32_t k = 0; k < 4; k++)
        {
            float fFraction = 0.0f;
            if (!ReadF32(kStream, fFraction))
                return Fail(ERROR_BADFILE, "the font file ends early");
            // Even positions are left and right and scale with the width; odd ones are top and
            // bottom and scale with the height.
            uint32_t uiSize = (k & 1) ? uiPageHeight : uiPageWidth;
            if (!FractionToTexel(fFraction, uiSize, m_pusTextureCoordinates[4 * i + k]))
                return Fail(ERROR_BADFILE, "bad glyph rectangle");
        }
    }
    if (uiVersion < 2 && !SkipBytes(kStream, 16))
        return Fail(ERROR_BADFILE, "the font file ends early");
    for (uint32_t i = 0; i < uiGlyphs; i++)
    {
        // A code byte is a signed char widened to 16 bits.
        unsigned short usCode = static_cast<unsigned short>(static_cast<int16_t>(static_cast<int8_t>(kCodes[i])));
        // Byte 0x41 is therefore found under 0x0041, but byte 0xE9 under 0xFFE9.
        m_kGlyphMap.SetAt(usCode, static_cast<unsigned short>(i));
    }
    // There is no page count in these versions, so it is set here for CheckGlyphs to compare with.
    m_uiNumTextures = 1;
    return ReadPage(kStream);
}

bool NiFont::LoadTexturePages(NiBinaryStream& kStream)
{
    uint32_t uiPages = 0;
    if (!ReadU32(kStream, uiPages))
        return Fail(ERROR_BADFILE, "the font file ends early");
    if (uiPages == 0 || uiPages > MAX_PAGES)
        return Fail(ERROR_BADFILE, "bad texture page count");
    m_uiNumTextures = uiPages;
    // Pages are appended in file order, and a glyph's page number is an index into that order.
    for (uint32_t i = 0; i < uiPages; i++)
        if (!ReadPage(kStream))
            return false;
    return true;
}

bool NiFont::ReadPage(NiBinaryStream& kStream)
{
    uint32_t uiWidth = 0, uiHeight = 0, uiBitsPerPixel = 0;
    if (!ReadU32(kStream, uiWidth) || !ReadU32(kStream, uiHeight) || !ReadU32(kStream, uiBitsPerPixel))
        return Fail(ERROR_BADFILE, "the font file ends early");
    if (uiWidth == 0 || uiHeight == 0 || uiWidth > MAX_PAGE_SIZE || uiHeight > MAX_PAGE_SIZE)
        return Fail(ERROR_BADFILE, "bad texture page size");
    // The page becomes 32-bit pixels; its stored depth sizes the block read into them and
    // may not exceed them.
    if (uiBitsPerPixel == 0 || uiBitsPerPixel > 32 || uiBitsPerPixel % 8 != 0)
        return Fail(ERROR_BADFILE, "bad texture page depth");
    // The product is taken before dividing by 8: a page of 256 by 128 at 16 bits needs 65536
    // bytes.
    uint64_t ulBytes = static_cast<uint64_t>(uiWidth) * uiHeight * uiBitsPerPixel / 8;

    // Read the block before making the image, so that a short file costs no more memory than
    // it holds.
    std::vector<uint8_t> kBytes;
    const uint32_t uiChunk = 65536;
    while (kBytes.size() < ulBytes)
    {
        size_t stOld = kBytes.size();
        // The last piece is whatever remains: 100000 bytes are read as 65536 and then 34464.
        size_t stWanted = static_cast<size_t>(ulBytes - stOld < uiChunk ? ulBytes - stOld : uiChunk);
        kBytes.resize(stOld + stWanted);
        if (kStream.Read(kBytes.data() + stOld, static_cast<unsigned int>(stWanted)) != stWanted)
            return Fail(ERROR_BADFILE, "the font file ends early");
    }

    NiPixelDataPtr spPixels = new NiPixelData(uiWidth, uiHeight, NiPixelFormat::RGBA32, 1, 1);
    uint8_t* pucPixels = spPixels->GetPixels();
    // The copy below is bounded by the file's byte count, so the image must be at least that
    // large.
    if (!pucPixels || spPixels->GetSizeInBytes() < kBytes.size())
        return Fail(ERROR_BADFILE, "bad texture page size");
    memcpy(pucPixels, kBytes.data(), kBytes.size());
    NiSourceTexture* pkTexture = NiSourceTexture::Create(spPixels, NiTexture::ms_kDefaultPrefs);
    if (!pkTexture)
        return Fail(ERROR_BADFILE, "the texture page cannot be made");
    m_kTextures.Add(pkTexture);
    return true;
}

// Every glyph must lie on a page the font has, inside that page.
bool NiFont::CheckGlyphs()
{
    // Also turns down a font whose pages were never loaded, before any page is looked up below.
    if (m_kTextures.GetSize() != m_uiNumTextures || m_uiNumTextures == 0)
        return Fail(ERROR_BADFILE, "the font has no texture pages");
    for (uint32_t i = 0; i < m_uiGlyphCount; i++)
    {
        unsigned int uiPage = m_pucTextureLocation ? m_pucTextureLocation[i] : 0;
        if (uiPage >= m_uiNumTextures)
            return Fail(ERROR_BADFILE, "a glyph lies on a page the font does not have");
        NiSourceTexture* pkPage = m_kTextures.GetAt(uiPage);
        const unsigned short* pus = &m_pusTextureCoordinates[4 * i];
        // Right and bottom are exclusive edges and may equal the page size: 240 to 256 fits a page
        // 256 wide. Left and top need no test of their own against the page, as they may not
        // exceed right and bottom. Empty rectangles pass.
        if (pus[0] > pus[2] || pus[1] > pus[3] || pus[2] > pkPage->GetWidth() || pus[3] > pkPage->GetHeight())
            return Fail(ERROR_BADFILE, "a glyph rectangle lies outside its page");
    }
    return true;
}

// An unknown code gives glyph 0, the same as a code mapped to the first glyph. The result can
// index the glyph arrays only when the font has glyphs, so callers must rule out an empty font
// themselves.
unsigned short NiFont::GetGlyphIndex(unsigned short usCode) const
{
    unsigned short usIndex = 0;
    if (!m_kGlyphMap.GetAt(usCode, usIndex) || usIndex >= m_uiGlyphCount)
        return 0;
    return usIndex;
}

unsigned int NiFont::GetTexturePage(unsigned short usCode) const
{
    if (!m_pucTextureLocation || m_uiGlyphCount == 0)
        return 0;
    return m_pucTextureLocation[GetGlyphIndex(usCode)];
}

// A page number out of range gives null; GetCharUVs relies on this.
NiSourceTexture* NiFont::GetTexture(unsigned int uiPage) const
{
    return uiPage < m_kTextures.GetSize() ? m_kTextures.GetAt(uiPage) : nullptr;
}

void NiFont::GetCharUVs(unsigned short usCode, float* pfUVs) const
{
    // pfUVs must have room for four floats. They are zeroed first, so each early return leaves an
    // empty rectangle.
    pfUVs[0] = pfUVs[1] = pfUVs[2] = pfUVs[3] = 0.0f;
    if (m_uiGlyphCount == 0 || !m_pusTextureCoordinates)
        return;
    unsigned short usIndex = GetGlyphIndex(usCode);
    NiSourceTexture* pkPage = GetTexture(m_pucTextureLocation ? m_pucTextureLocation[usIndex] : 0);
    if (!pkPage || pkPage->GetWidth() == 0 || pkPage->GetHeight() == 0)
        return;
    float fWidth = static_cast<float>(pkPage->GetWidth());
    float fHeight = static_cast<float>(pkPage->GetHeight());
    const unsigned short* pus = &m_pusTextureCoordinates[4 * usIndex];
    // Texels become fractions of the page: edges 64 and 80 on a width of 256 give 0.25 and 0.3125.
    pfUVs[0] = pus[0] / fWidth;
    pfUVs[1] = pus[1] / fHeight;
    pfUVs[2] = pus[2] / fWidth;
    pfUVs[3] = pus[3] / fHeight;
}

void NiFont::Extent(const unsigned short* pusText, float& fWidth, float& fHeight, unsigned char ucDirection,
                    bool bStopAtLineFeed) const
{
    fWidth = 0.0f;
    fHeight = 0.0f;
    // Directions 0 and 1 run horizontally, 2 and 3 vertically; anything higher gives a zero
    // extent.
    if (!pusText || ucDirection > 3)
        return;
    // The count across the text starts at one line, so an empty but non-null text still measures
    // one character height.
    unsigned short usLine = static_cast<unsigned short>(m_uiCharHeight);
    // The growing side (lines across, or columns) and the longest run along the text.
    unsigned short usAcross = usLine;
    unsigned short usRun = 0;
    unsigned short usLongest = 0;
    bool bHorizontal = ucDirection < 2;
    for (const unsigned short* pus = pusText; *pus; pus++)
    {
        // 10 is the line feed. It adds a line and restarts the run, while the longest run so far
        // is kept.
        if (*pus == 10)
        {
            if (bStopAtLineFeed)
                break;
            usRun = 0;
            usAcross = static_cast<unsigned short>(usAcross + usLine);
            continue;
        }
        if (bHorizontal)
        {
            const unsigned short* pusRect =
                m_pusTextureCoordinates ? &m_pusTextureCoordinates[4 * GetGlyphIndex(*pus)] : nullptr;
            // A glyph advances by the width of its rectangle, and unknown characters by that of
            // glyph 0.
            unsigned short usGlyph = pusRect ? static_cast<unsigned short>(pusRect[2] - pusRect[0]) : 0;
            usRun = static_cast<unsigned short>(usRun + usGlyph);
        }
        else
        {
            // In vertical text every character advances by the character height, whatever its
            // glyph.
            usRun = static_cast<unsigned short>(usRun + usLine);
        }
        if (usRun > usLongest)
            usLongest = usRun;
    }
    // With a character height of 16 and glyph widths of 10, 12 and 8, two characters, a line feed
    // and a third measure 22 by 32 horizontally. Vertically the longest column is two characters,
    // which gives 32 by 32.
    if (bHorizontal)
    {
        fWidth = usLongest;
        fHeight = usAcross;
    }
    else
    {
        fWidth = usAcross;
        fHeight = usLongest;
    }
}

// Measures the whole text, with every line feed adding a line.
void NiFont::GetTextExtent(const unsigned short* pusText, float& fWidth, float& fHeight,
                           unsigned char ucDirection) const
{
    Extent(pusText, fWidth, fHeight, ucDirection, false);
}

// Stops at the first line feed, so the side across the text stays one character height.
void NiFont::GetTextLineExtent(const unsigned short* pusText, float& fWidth, float& fHeight,
                               unsigned char ucDirection) const
{
    Extent(pusText, fWidth, fHeight, ucDirection, true);
}

void NiFont::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    // The texture count comes from the page array and not from m_uiNumTextures, so it shows the
    // pages really held.
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiFont::ms_RTTI.GetName()),
                       NiViewerStringText("m_acName", m_acName), NiViewerStringUInt("m_uiHeight", m_uiHeight),
                       NiViewerStringUInt("m_uiCharHeight", m_uiCharHeight), NiViewerStringUInt("m_uiFlags", m_uiFlags),
                       NiViewerStringUInt("m_uiGlyphCount", m_uiGlyphCount),
                       NiViewerStringUInt("Num Textures", m_kTextures.GetSize()));
}
