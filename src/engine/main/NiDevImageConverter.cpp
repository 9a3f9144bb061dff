/*
 * Reads image files and converts pixel data between formats. For a file, ReadWithReaders tries the
 * registered readers that take its extension until one succeeds. ConvertPixelData chains the steps
 * of a conversion: byte order, decompression, mipmaps, height to bump, and last
 * ConvertPixelDataLevels, which copies equal formats, exchanges palettes or runs ConvertLevel on
 * each level and face. RGB conversions pass through red, green, blue, alpha bytes, with
 * PixelSource unpacking and channel masks packing. The converter owns its readers and one DXT
 * decoder, whose cursor and format are state shared by all calls on that converter.
 */
#include "engine/main/NiDevImageConverter.h"

#include "engine/main/NiBMPReader.h"
#include "engine/main/NiDDSReader.h"
#include "engine/main/NiSGIReader.h"
#include "engine/main/NiTGAReader.h"
#include "engine/system/NiFile.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
typedef NiPixelFormat PF;

bool IsRGBKind(const PF& k)
{
    return k.GetFormat() == PF::FORMAT_RGB || k.GetFormat() == PF::FORMAT_RGBA;
}
bool IsBumpKind(const PF& k)
{
    return k.GetFormat() == PF::FORMAT_BUMP || k.GetFormat() == PF::FORMAT_BUMPLUMA;
}
bool Bits(const PF& k, unsigned int a, unsigned int b, unsigned int c = 0)
{
    // A third depth of 0 means none was given; testing c first keeps a format of 0 bits from
    // matching it.
    unsigned int n = k.GetBitsPerPixel();
    return n == a || n == b || (c && n == c);
}
bool Is(const PF& k, const PF& a, const PF& b)
{
    return k == a || k == b;
}
bool Is32Family(const PF& k)
{
    return k == PF::BGRA32 || k == PF::ARGB32 || k == PF::RGBA32;
}
// Rule of 24-bit destinations: green in the middle byte, red in the first or last.
bool Valid24(const PF& k)
{
    const uint32_t r = k.GetMask(PF::COMP_RED), g = k.GetMask(PF::COMP_GREEN);
    return g == 0xFF00 && (r == 0xFF || r == 0xFF0000);
}

// Builds the value lowest byte first whatever the host's byte order, so bytes 0x34 0x12 give
// 0x1234 and the channel masks apply directly.
uint32_t LoadUnit(const uint8_t* puc, unsigned int uiBytes)
{
    uint32_t p = 0;
    for (unsigned int i = 0; i < uiBytes && i < 4; i++)
        p |= uint32_t(puc[i]) << (8 * i);
    return p;
}

// Inverse of LoadUnit. Writing byte by byte lets a 3-byte pixel be stored without touching the
// next one.
void StoreUnit(uint8_t* puc, unsigned int uiBytes, uint32_t p)
{
    for (unsigned int i = 0; i < uiBytes && i < 4; i++)
        puc[i] = static_cast<uint8_t>(p >> (8 * i));
}

// Reads pixels of one source level as red, green, blue, alpha bytes.
class PixelSource
{
public:
    // Keeps a reference to the format and bare pointers to pixels and palette, so kSrc must
    // outlive this object. For 4-bit formats m_uiBytes comes out as 0, which the palette path of
    // Get does not use.
    PixelSource(const NiPixelData& kSrc, unsigned int uiLevel, unsigned int uiFace)
        : m_kFmt(kSrc.GetPixelFormat()),
          m_kMasks(kSrc.GetPixelFormat()),
          m_pucData(kSrc.GetPixels(uiLevel, uiFace)),
          m_pkPalette(kSrc.GetPalette()),
          m_uiBytes(kSrc.GetPixelFormat().GetBitsPerPixel() / 8)
    {
        m_bAlpha = m_kFmt.GetMask(PF::COMP_ALPHA) != 0;
        if (m_kFmt.GetBitsPerPixel() == 4)
        {
            // Packed indices are unpacked first, high nibble first.
            const size_t n = size_t(kSrc.GetWidth(uiLevel)) * kSrc.GetHeight(uiLevel);
            m_kUnpacked.assign(n, 0);
            // The count covers the whole level, so nibbles run on across row ends. Byte 0x5A gives
            // index 5, then 10.
            for (size_t i = 0; i < n / 2; i++)
            {
                m_kUnpacked[2 * i] = m_pucData[i] >> 4;
                m_kUnpacked[2 * i + 1] = m_pucData[i] & 0xF;
            }
        }
    }

    // Index i counts pixels from the start of the level, row after row, and puc receives four
    // bytes.
    void Get(size_t i, uint8_t* puc) const
    {
        if (m_kFmt.IsPalettized())
        {
            const unsigned int uiIndex = m_kUnpacked.empty() ? m_pucData[i] : m_kUnpacked[i];
            // A missing palette or an index past its end gives opaque black instead of a read
            // outside the entries.
            NiPalette::PaletteEntry e = {0, 0, 0, 255};
            if (m_pkPalette && uiIndex < m_pkPalette->GetNumEntries())
                e = m_pkPalette->GetEntries()[uiIndex];
            puc[0] = e.m_ucRed;
            puc[1] = e.m_ucGreen;
            puc[2] = e.m_ucBlue;
            puc[3] = m_kFmt.GetFormat() == PF::FORMAT_PALALPHA ? e.m_ucAlpha : 255;
            return;
        }
        const uint32_t p = LoadUnit(m_pucData + i * m_uiBytes, m_uiBytes);
        // Each channel is masked out, moved down to bit 0 and then up to the top of its byte. With
        // mask 0x7C00, shift 10 and widen 3, a full field of 31 becomes 248, since the low bits
        // stay zero.
        for (int c = 0; c < 4; c++)
            puc[c] =
                static_cast<uint8_t>(((p & m_kMasks.m_auiMask[c]) >> m_kMasks.m_auiShift[c]) << m_kMasks.m_auiWiden[c]);
        // Without alpha bits the masking yields 0, which would read as fully transparent.
        if (!m_bAlpha)
            puc[3] = 255;
    }

private:
    const PF& m_kFmt;
    PF::ChannelMasks m_kMasks;
    const uint8_t* m_pucData;
    const NiPalette* m_pkPalette;
    unsigned int m_uiBytes;
    bool m_bAlpha;
    // One index per byte for 4-bit sources and empty for others; Get tells the two layouts apart
    // by this.
    std::vector<uint8_t> m_kUnpacked;
};
} // namespace

NiDevImageConverter::NiDevImageConverter()
{
    // AddReader inserts at the head, so the search order is the reverse of these lines:
    // NiNIFImageReader is asked first and NiBMPReader last. A reader added later comes before all
    // of them.
    AddReader(new NiBMPReader);
    AddReader(new NiDDSReader);
    AddReader(new NiSGIReader);
    AddReader(new NiTGAReader);
    AddReader(new NiNIFImageReader);
}

NiDevImageConverter::~NiDevImageConverter()
{
    while (!m_kReaders.IsEmpty())
        delete m_kReaders.RemoveHead();
}

// Takes ownership: the destructor deletes the reader, so it must come from new and be added to one
// converter once. Null is ignored.
void NiDevImageConverter::AddReader(NiImageReader* pkReader)
{
    if (pkReader)
        m_kReaders.AddHead(pkReader);
}

namespace
{
// The first successful read of the readers that take the file's extension, each on the file
// opened anew; a file that does not open ends the search.
template <class TResult, class TRead>
TResult ReadWithReaders(NiTPointerList<NiImageReader*>& kReaders, const char* pcExt, const char* pcName,
                        TResult kFailed, TRead kRead)
{
    NiTListIterator kPos = kReaders.GetHeadPos();
    while (kPos)
    {
        // GetNext moves kPos on before the extension test, so the continue below cannot repeat a
        // reader.
        NiImageReader* pkReader = kReaders.GetNext(kPos);
        if (!pkReader->CanReadFile(pcExt))
            continue;
        std::unique_ptr<NiFile> pkFile(NiFile::GetFile(pcName, NiFile::READ_ONLY, 32768));
        if (!pkFile || !*pkFile)
            return kFailed;
        // The result only has to work as a condition, which lets one template serve the bool of
        // ReadHeader and the pointer of ReadFile.
        TResult kResult = kRead(*pkReader, *pkFile);
        pkFile.reset();
        if (kResult)
            return kResult;
    }
    return kFailed;
}
} // namespace

bool NiDevImageConverter::ReadImageFileInfo(const char* pcFileName, NiPixelFormat& kFmt, bool& bMipmap,
                                            unsigned int& uiWidth, unsigned int& uiHeight, unsigned int& uiFaces)
{
    char acExt[256], acName[260];
    if (!GetExtension(pcFileName, acExt, sizeof(acExt), acName, sizeof(acName)))
        return false;
    // The out parameters go straight to each reader that is tried, so their values count only
    // after a true return.
    return ReadWithReaders(m_kReaders, acExt, acName, false, [&](NiImageReader& kReader, NiFile& kFile) {
        return kReader.ReadHeader(kFile, uiWidth, uiHeight, kFmt, bMipmap, uiFaces);
    });
}

NiPixelData* NiDevImageConverter::ReadImageFile(const char* pcFileName, NiPixelData* pkOptDest)
{
    char acExt[256], acName[260];
    if (!GetExtension(pcFileName, acExt, sizeof(acExt), acName, sizeof(acName)))
        return nullptr;
    // The cast fixes TResult as the pointer type that the lambda returns; a plain nullptr would
    // deduce a different type.
    return ReadWithReaders(m_kReaders, acExt, acName, static_cast<NiPixelData*>(nullptr),
                           [&](NiImageReader& kReader, NiFile& kFile) { return kReader.ReadFile(kFile, pkOptDest); });
}

bool NiDevImageConverter::CanReadImageFile(const char* pcFileName)
{
    char acExt[256], acName[260];
    if (!GetExtension(pcFileName, acExt, sizeof(acExt), acName, sizeof(acName)))
        return false;
    NiTListIterator kPos = m_kReaders.GetHeadPos();
    while (kPos)
    {
        // The first reader that takes the extension settles the answer by file access alone. No
        // content is read, so true does not promise that ReadImageFile will succeed.
        if (m_kReaders.GetNext(kPos)->CanReadFile(acExt))
            return NiFile::Access(acName, NiFile::READ_ONLY);
    }
    return false;
}

// Judges by the two formats alone, without pixels or sizes. The tests run in order and the first
// that applies decides, so moving one can change the answer for formats that fit several.
bool NiDevImageConverter::CanConvertPixelData(const NiPixelFormat& S, const NiPixelFormat& D) const
{
    if (S == D)
        return true;
    // Nothing here encodes blocks, so a compressed destination is reachable only from an equal
    // format, accepted above, and even a change of byte order is refused.
    if (D.IsCompressed())
        return false;
    // Byte order can change only between formats that are otherwise equal, the same limit that
    // ConvertPixelData sets.
    if (S.GetLittleEndian() != D.GetLittleEndian())
        return S.EqualsIgnoringByteOrder(D);
    if (D.GetBitsPerPixel() == 24 && !Valid24(D))
        return false;
    if (Is(S, PF::PAL4, PF::PALA4))
        return IsRGBKind(D) ? Bits(D, 24, 32) : Is(D, PF::PAL4, PF::PALA4);
    if (Is(S, PF::PAL8, PF::PALA8))
        return IsRGBKind(D) ? Bits(D, 16, 24, 32) : Is(D, PF::PAL8, PF::PALA8);
    // Compressed sources are grouped with RGBA32 because ConvertPixelData decompresses them to it
    // before going further.
    if (S == PF::RGB24 || S == PF::RGBA32 || S.IsCompressed())
        return (IsRGBKind(D) || IsBumpKind(D)) && Bits(D, 16, 24, 32);
    if (Is(S, PF::BUMP16, PF::BUMPLUMA32))
        return IsBumpKind(D) && Bits(D, 16, 24, 32);
    if (Is(S, PF::RGBA16, PF::BGRA16))
    {
        // The destination needs alpha in the top bit, five green bits in the middle, and red and
        // blue at the two ends in either order.
        const uint32_t r = D.GetMask(PF::COMP_RED), b = D.GetMask(PF::COMP_BLUE);
        return D.GetBitsPerPixel() == 16 && D.GetMask(PF::COMP_ALPHA) == 0x8000 && D.GetMask(PF::COMP_GREEN) == 0x3E0 &&
               ((r == 0x1F && b == 0x7C00) || (r == 0x7C00 && b == 0x1F));
    }
    if (Is32Family(D))
        return Is32Family(S);
    return false;
}

// Converts one level of one face. Each false return comes before the first write, so a refused
// pair leaves the destination untouched. The pixel count is the source's, so both levels must have
// the same size, which ConvertPixelDataLevels checks on level 0.
bool NiDevImageConverter::ConvertLevel(NiPixelData& kDest, const NiPixelData& kSrc, unsigned int uiLevel,
                                       unsigned int uiFace)
{
    const PF& S = kSrc.GetPixelFormat();
    const PF& D = kDest.GetPixelFormat();
    const size_t n = size_t(kSrc.GetWidth(uiLevel)) * kSrc.GetHeight(uiLevel);
    const uint8_t* pucSrc = kSrc.GetPixels(uiLevel, uiFace);
    uint8_t* pucDest = kDest.GetPixels(uiLevel, uiFace);
    if (!pucSrc || !pucDest)
        return false;

    // The first two bytes are the U and V differences and are copied as they are. A 4-byte
    // destination also takes byte 2 from a 4-byte source, or 255 from a 2-byte one, and its last
    // byte is set to 255.
    if (IsBumpKind(D))
    {
        if (!Is(S, PF::BUMP16, PF::BUMPLUMA32) || !Bits(D, 16, 32))
            return false;
        const unsigned int uiIn = S.GetBitsPerPixel() / 8, uiOut = D.GetBitsPerPixel() / 8;
        for (size_t i = 0; i < n; i++)
        {
            const uint8_t* puc = pucSrc + i * uiIn;
            uint8_t* pucOut = pucDest + i * uiOut;
            pucOut[0] = puc[0];
            pucOut[1] = puc[1];
            if (uiOut == 4)
            {
                pucOut[2] = uiIn == 4 ? puc[2] : 255;
                pucOut[3] = 255;
            }
        }
        return true;
    }
    if (!IsRGBKind(D) || !Bits(D, 16, 24, 32))
        return false;
    // These two layouts accept RGB sources of 16, 24 or 32 bits; other destinations take only the
    // pairings listed below.
    const bool bDestBytes = D == PF::RGBA32 || D == PF::RGB24;
    bool bAllowed = false;
    if (S.IsPalettized())
        bAllowed = S.GetBitsPerPixel() == 8 || D.GetBitsPerPixel() >= 24;
    else if (S == PF::RGB24 || S == PF::RGBA32)
        bAllowed = true;
    else if (Is32Family(S) && Is32Family(D))
        bAllowed = true;
    else if (Is(S, PF::RGBA16, PF::BGRA16) && Is(D, PF::RGBA16, PF::BGRA16))
        bAllowed = true;
    else if (IsRGBKind(S) && Bits(S, 16, 24, 32) && bDestBytes)
        bAllowed = true;
    // PixelSource would turn a missing palette into black pixels, so that case is refused here.
    if (!bAllowed || (S.IsPalettized() && !kSrc.GetPalette()))
        return false;

    PixelSource kIn(kSrc, uiLevel, uiFace);
    const PF::ChannelMasks kOut(D);
    const unsigned int uiOut = D.GetBitsPerPixel() / 8;
    for (size_t i = 0; i < n; i++)
    {
        uint8_t aucRGBA[4];
        kIn.Get(i, aucRGBA);
        uint32_t p = 0;
        // The reverse of PixelSource::Get: drop the low bits, shift into place, mask. With widen
        // 3, shift 10 and mask 0x7C00, red 200 becomes 25 and then 0x6400. A channel whose mask is
        // 0 adds nothing.
        for (int c = 0; c < 4; c++)
            p |= ((uint32_t(aucRGBA[c]) >> kOut.m_auiWiden[c]) << kOut.m_auiShift[c]) & kOut.m_auiMask[c];
        StoreUnit(pucDest + i * uiOut, uiOut, p);
    }
    return true;
}

// A negative iLevel converts all levels of the destination, otherwise just that one. Both images
// need the same base size and face count.
bool NiDevImageConverter::ConvertPixelDataLevels(NiPixelData& kDest, const NiPixelData& kSrc, int iLevel)
{
    if (kDest.GetWidth(0) != kSrc.GetWidth(0) || kDest.GetHeight(0) != kSrc.GetHeight(0) ||
        kDest.GetNumFaces() != kSrc.GetNumFaces() || !kDest.IsValid() || !kSrc.IsValid())
        return false;
    unsigned int uiFirst = 0, uiLast = kDest.GetNumMipmapLevels();
    if (iLevel >= 0)
    {
        uiFirst = unsigned(iLevel);
        uiLast = uiFirst + 1;
        if (uiFirst >= kDest.GetNumMipmapLevels())
            return false;
    }
    // The source must have each level asked for, but may have more. A one-level source can thus
    // fill level 0 of a longer chain, which GenerateMipmapLevels relies on.
    if (uiLast > kSrc.GetNumMipmapLevels())
        return false;

    const PF& S = kSrc.GetPixelFormat();
    const PF& D = kDest.GetPixelFormat();
    // Equal formats are copied, compressed ones included, so the refusals below concern real
    // conversions only.
    if (S == D)
        return CopyLevels(kDest, kSrc, iLevel);
    if (D.IsCompressed())
        return false;
    if (D.GetBitsPerPixel() == 24 && !Valid24(D))
        return false;

    // Palette to palette: the indices stay, the palette changes its alpha.
    if ((Is(S, PF::PAL4, PF::PALA4) && Is(D, PF::PAL4, PF::PALA4)) ||
        (Is(S, PF::PAL8, PF::PALA8) && Is(D, PF::PAL8, PF::PALA8)))
    {
        NiPalette* pkPalette = kSrc.GetPalette();
        if (!pkPalette)
            return false;
        // Both sides have the same index width here, so the source's level size fits the
        // destination too.
        for (unsigned int f = 0; f < kDest.GetNumFaces(); f++)
            for (unsigned int j = uiFirst; j < uiLast; j++)
                std::memcpy(kDest.GetPixels(j, f), kSrc.GetPixels(j, f), kSrc.GetSizeInBytes(j));
        if (D.GetFormat() == PF::FORMAT_PALALPHA)
        {
            if (kDest.GetPalette())
                kDest.GetPalette()->Assign(*pkPalette);
            else
                kDest.SetPalette(new NiPalette(*pkPalette));
            if (kDest.GetPalette()->GetNumEntries())
                kDest.GetPalette()->GetEntries()[0].m_ucAlpha = 255;
        }
        else
        {
            // The palette is built at the full 16 or 256 entries, with opaque black where the
            // source has none, so each possible index finds an entry.
            const unsigned int uiCount = D.GetBitsPerPixel() == 4 ? 16 : 256;
            std::vector<NiPalette::PaletteEntry> kEntries(uiCount, NiPalette::PaletteEntry{0, 0, 0, 255});
            for (unsigned int i = 0; i < uiCount && i < pkPalette->GetNumEntries(); i++)
                kEntries[i] = pkPalette->GetEntries()[i];
            kDest.SetPalette(new NiPalette(false, uiCount, kEntries.data()));
        }
        kDest.MarkAsChanged();
        return true;
    }

    for (unsigned int f = 0; f < kDest.GetNumFaces(); f++)
        for (unsigned int j = uiFirst; j < uiLast; j++)
            if (!ConvertLevel(kDest, kSrc, j, f))
                return false;
    kDest.MarkAsChanged();
    return true;
}

// Formats whose mipmaps are built as RGBA32. Palettized ones belong here because indices cannot be
// averaged; they are expanded to colours first.
bool NiDevImageConverter::IsMipmapFormatWithAlpha(const NiPixelFormat& k) const
{
    return k == PF::PALA4 || k == PF::PALA8 || k == PF::RGBA32;
}

// Formats whose mipmaps are built as RGB24, without an alpha channel.
bool NiDevImageConverter::IsMipmapFormatWithoutAlpha(const NiPixelFormat& k) const
{
    return k == PF::PAL4 || k == PF::PAL8 || k == PF::RGB24;
}

bool NiDevImageConverter::CanGenerateMipmaps(const NiPixelFormat& k) const
{
    return IsMipmapFormatWithAlpha(k) || IsMipmapFormatWithoutAlpha(k);
}

// Fills level 0 from the source, then derives each further level from the one above it. The result
// is pkOptDest if that fits, otherwise a new image that the caller owns; null means an unsuitable
// source or a failed step.
NiPixelData* NiDevImageConverter::GenerateMipmapLevels(NiPixelData* pkSrc, NiPixelData* pkOptDest)
{
    if (!pkSrc || !pkSrc->IsValid())
        return nullptr;
    const PF* pkT = nullptr;
    if (IsMipmapFormatWithoutAlpha(pkSrc->GetPixelFormat()))
        pkT = &PF::RGB24;
    else if (IsMipmapFormatWithAlpha(pkSrc->GetPixelFormat()))
        pkT = &PF::RGBA32;
    else
        return nullptr;

    NiPixelData* pkDest = pkOptDest;
    bool bNew = false;
    // The caller's image is used only if format, face count and at least two levels fit. Its size
    // is left to ConvertPixelDataLevels, which refuses a mismatch.
    if (!pkDest || pkDest->GetPixelFormat() != *pkT || pkDest->GetNumMipmapLevels() < 2 ||
        pkDest->GetNumFaces() != pkSrc->GetNumFaces())
    {
        pkDest = new NiPixelData(pkSrc->GetWidth(0), pkSrc->GetHeight(0), *pkT, 0, pkSrc->GetNumFaces());
        bNew = true;
        if (!pkDest->IsValid())
        {
            delete pkDest;
            return nullptr;
        }
    }
    // When source and destination are one image, level 0 is already in place.
    if (pkDest != pkSrc && !ConvertPixelDataLevels(*pkDest, *pkSrc, 0))
    {
        if (bNew)
            delete pkDest;
        return nullptr;
    }
    const unsigned int uiBytes = pkDest->GetPixelStride();
    for (unsigned int f = 0; f < pkDest->GetNumFaces(); f++)
    {
        // Levels must go in ascending order, because level j reads level j - 1, which has just
        // been written.
        for (unsigned int j = 1; j < pkDest->GetNumMipmapLevels(); j++)
        {
            const unsigned int pw = pkDest->GetWidth(j - 1), ph = pkDest->GetHeight(j - 1);
            const unsigned int w = pkDest->GetWidth(j), h = pkDest->GetHeight(j);
            const uint8_t* pucUp = pkDest->GetPixels(j - 1, f);
            uint8_t* puc = pkDest->GetPixels(j, f);
            for (unsigned int y = 0; y < h; y++)
            {
                for (unsigned int x = 0; x < w; x++)
                {
                    for (unsigned int c = 0; c < uiBytes; c++)
                    {
                        unsigned int v;
                        // Clamping repeats the edge texel for a coordinate past the last column or
                        // row.
                        auto At = [&](unsigned int ux, unsigned int uy) {
                            ux = ux < pw ? ux : pw - 1;
                            uy = uy < ph ? uy : ph - 1;
                            return unsigned(pucUp[(size_t(uy) * pw + ux) * uiBytes + c]);
                        };
                        // A level one texel wide or high averages two texels, the others a 2x2
                        // square. The shift rounds down: 10, 11, 12 and 14 sum to 47 and give 11.
                        if (pw == 1)
                            v = (At(0, 2 * y) + At(0, 2 * y + 1)) >> 1;
                        else if (ph == 1)
                            v = (At(2 * x, 0) + At(2 * x + 1, 0)) >> 1;
                        else
                            v = (At(2 * x, 2 * y) + At(2 * x + 1, 2 * y) + At(2 * x, 2 * y + 1) +
                                 At(2 * x + 1, 2 * y + 1)) >>
                                2;
                        puc[(size_t(y) * w + x) * uiBytes + c] = static_cast<uint8_t>(v);
                    }
                }
            }
        }
    }
    pkDest->MarkAsChanged();
    return pkDest;
}

// Returns pkOptDest or an image made here, which the caller then owns; null on failure. pkWork is
// the current stage and moves from image to image as the steps run.
NiPixelData* NiDevImageConverter::ConvertPixelData(const NiPixelData& kSrc, const NiPixelFormat& D,
                                                   NiPixelData* pkOptDest, bool bMipmap)
{
    if (!kSrc.IsValid())
        return nullptr;
    // Intermediate images made here; all but the one returned are released at the end.
    std::vector<NiPixelData*> kMade;
    // Once an image is in kMade, each exit has to pass through Finish or the intermediates leak. A
    // null result releases all of them.
    auto Finish = [&](NiPixelData* pkResult) {
        for (NiPixelData* pk : kMade)
            if (pk != pkResult)
                delete pk;
        return pkResult;
    };
    NiPixelData* pkWork = const_cast<NiPixelData*>(&kSrc);
    if (kSrc.GetPixelFormat().GetLittleEndian() != D.GetLittleEndian())
    {
        if (!kSrc.GetPixelFormat().EqualsIgnoringByteOrder(D))
            return nullptr;
        // The swap works in place, so the source is copied first unless the caller named it as the
        // destination as well.
        if (pkOptDest != &kSrc)
        {
            pkWork = new NiPixelData(kSrc);
            kMade.push_back(pkWork);
        }
        if (!pkWork->SwapEndianness())
            return Finish(nullptr);
    }
    // After this step the working image is RGBA32, a format that the mipmap and bump steps accept.
    if (pkWork->GetPixelFormat().IsCompressed() && D.GetFormat() != pkWork->GetPixelFormat().GetFormat())
    {
        NiPixelData* pkPlain = m_kDXTDecoder.Decompress(pkWork);
        if (!pkPlain)
            return Finish(nullptr);
        kMade.push_back(pkPlain);
        pkWork = pkPlain;
    }
    const unsigned int w = pkWork->GetWidth(0), h = pkWork->GetHeight(0);
    // w & (w - 1) is 0 for powers of two: 64 & 63 is 0, while 48 & 47 is 32. Mipmaps are optional
    // here; if the size does not suit or generation fails, the conversion goes on with the single
    // level.
    if (bMipmap && pkWork->GetNumMipmapLevels() == 1 && w && h && (w & (w - 1)) == 0 && (h & (h - 1)) == 0 &&
        (IsRGBKind(D) || IsBumpKind(D)))
    {
        if (NiPixelData* pkMips = GenerateMipmapLevels(pkWork, pkOptDest))
        {
            // pkOptDest belongs to the caller, so it must not enter kMade, where Finish could
            // delete it.
            if (pkMips != pkOptDest)
                kMade.push_back(pkMips);
            pkWork = pkMips;
        }
    }
    // With bMipmap set, a destination of one level is passed over. If converting into pkOptDest
    // fails, that is not final: the code below tries a new image.
    if (pkOptDest && pkOptDest->GetPixelFormat() == D && (!bMipmap || pkOptDest->GetNumMipmapLevels() > 1))
    {
        if (pkOptDest == pkWork)
            return Finish(pkOptDest);
        if (ConvertPixelDataLevels(*pkOptDest, *pkWork, -1))
            return Finish(pkOptDest);
    }
    // An intermediate that already has the wanted format is the result. The source is excluded, as
    // the caller would otherwise receive its own input as a new image.
    if (pkWork->GetPixelFormat() == D && pkWork != &kSrc)
        return Finish(pkWork);
    // This follows the mipmap step because GenerateMipmapLevels does not accept bump formats. A
    // null answer is no error: a source that already holds bump data goes on unchanged to
    // ConvertPixelDataLevels.
    if (IsBumpKind(D))
    {
        if (NiPixelData* pkBump = ConvertHeightToBump(*pkWork, D))
        {
            kMade.push_back(pkBump);
            pkWork = pkBump;
        }
    }
    NiPixelData* pkNew = new NiPixelData(w, h, D, pkWork->GetNumMipmapLevels(), pkWork->GetNumFaces());
    if (!pkNew->IsValid() || !ConvertPixelDataLevels(*pkNew, *pkWork, -1))
    {
        delete pkNew;
        return Finish(nullptr);
    }
    return Finish(pkNew);
}

// Takes the first byte of each pixel as its height and stores the slopes to the right and lower
// neighbours. The caller owns the result, which may differ from D and then needs
// ConvertPixelDataLevels to finish the job.
NiPixelData* NiDevImageConverter::ConvertHeightToBump(const NiPixelData& kSrc, const NiPixelFormat& D)
{
    const PF& S = kSrc.GetPixelFormat();
    const PF* pkResult;
    bool bLumaFromAlpha = false;
    // An alpha channel is kept as luma, so RGBA32 gives BUMPLUMA32 whatever D is. RGB24 gives it
    // only on request and BUMP16 otherwise.
    if (S == PF::RGBA32)
    {
        pkResult = &PF::BUMPLUMA32;
        bLumaFromAlpha = true;
    }
    else if (S == PF::RGB24)
        pkResult = D == PF::BUMPLUMA32 ? &PF::BUMPLUMA32 : &PF::BUMP16;
    else
        return nullptr;
    NiPixelData* pkDest = new NiPixelData(kSrc.GetWidth(0), kSrc.GetHeight(0), *pkResult, kSrc.GetNumMipmapLevels(), 1);
    if (!pkDest->IsValid())
    {
        delete pkDest;
        return nullptr;
    }
    const unsigned int uiIn = kSrc.GetPixelStride(), uiOut = pkDest->GetPixelStride();
    for (unsigned int j = 0; j < kSrc.GetNumMipmapLevels(); j++)
    {
        const unsigned int w = kSrc.GetWidth(j), h = kSrc.GetHeight(j);
        const uint8_t* pucIn = kSrc.GetPixels(j, 0);
        uint8_t* pucOut = pkDest->GetPixels(j, 0);
        auto H = [&](unsigned int x, unsigned int y) { return int(pucIn[(size_t(y) * w + x) * uiIn]); };
        for (unsigned int y = 0; y < h; y++)
        {
            for (unsigned int x = 0; x < w; x++)
            {
                int U = 0, V = 0;
                // The last column has no right neighbour and repeats the slope before it: heights
                // 10, 14, 20 give 4, 6, 6. The test for w > 1 keeps w - 2 from wrapping; a single
                // column has slope 0. Rows work the same way.
                if (w > 1)
                    U = x < w - 1 ? H(x + 1, y) - H(x, y) : H(w - 1, y) - H(w - 2, y);
                if (h > 1)
                    V = y < h - 1 ? H(x, y + 1) - H(x, y) : H(x, h - 1) - H(x, h - 2);
                uint8_t* puc = pucOut + (size_t(y) * w + x) * uiOut;
                // The cast keeps the low eight bits, so a slope of -3 is stored as 253.
                puc[0] = static_cast<uint8_t>(U);
                puc[1] = static_cast<uint8_t>(V);
                if (uiOut == 4)
                {
                    const uint8_t* pucPixel = pucIn + (size_t(y) * w + x) * uiIn;
                    puc[2] = bLumaFromAlpha ? pucPixel[3] : 255;
                    puc[3] = pucPixel[0];
                }
            }
        }
    }
    return pkDest;
}

// Builds one image from one file per level. File i must have the size of level i and the format of
// file 0. pkFirst, if given, replaces reading the pixels of file 0, though its header is still
// read. The caller owns the result.
NiPixelData* NiDevImageConverter::ReadMipmapLevelFiles(const char* const* ppcFileNames, unsigned int uiCount,
                                                       NiPixelData* pkFirst)
{
    if (!ppcFileNames || !ppcFileNames[0] || uiCount == 0 || uiCount > NiPixelData::MAX_MIPMAP_LEVELS)
        return nullptr;
    PF kFmt;
    bool bMipmap = false;
    unsigned int uiW = 0, uiH = 0, uiFaces = 0;
    // The header of file 0 fixes size and format before pixels are read; cube maps are refused, as
    // one face is expected.
    if (!ReadImageFileInfo(ppcFileNames[0], kFmt, bMipmap, uiW, uiH, uiFaces) || uiFaces != 1)
        return nullptr;
    NiPixelData* pkDest = new NiPixelData(uiW, uiH, kFmt, uiCount, 1);
    if (!pkDest->IsValid())
    {
        delete pkDest;
        return nullptr;
    }
    unsigned int i = 0;
    for (; i < uiCount && ppcFileNames[i]; i++)
    {
        NiPixelDataPtr spRead;
        NiPixelData* pkImage = pkFirst;
        // spRead holds an image read here until the end of this turn. pkFirst stays out of it, so
        // its reference count is not touched.
        if (i != 0 || !pkFirst)
            pkImage = spRead = ReadImageFile(ppcFileNames[i], nullptr);
        if (!pkImage)
            break;
        // This has to precede the copy, which uses the destination's level size for both images.
        if (pkImage->GetWidth(0) != pkDest->GetWidth(i) || pkImage->GetHeight(0) != pkDest->GetHeight(i) ||
            pkImage->GetPixelFormat() != kFmt)
        {
            delete pkDest;
            return nullptr;
        }
        std::memcpy(pkDest->GetPixels(i, 0), pkImage->GetPixels(0, 0), pkDest->GetSizeInBytes(i));
        if (i == 0 && kFmt.IsPalettized())
            pkDest->SetPalette(pkImage->GetPalette());
    }
    // A null name or a failed read ends the loop early, and an incomplete chain is dropped, not
    // returned.
    if (i != uiCount)
    {
        delete pkDest;
        return nullptr;
    }
    return pkDest;
}
