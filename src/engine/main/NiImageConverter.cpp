/*
 * Loads image files and copies pixel data between images of the same format, through one shared
 * converter held in a static smart pointer. Both file-reading methods standardise the name, let
 * the reader accept or refuse its extension, and only then open the file. Conversion fills the
 * caller's destination through CopyLevels when it can be reused, and otherwise yields a new copy
 * of the source.
 */
#include "engine/main/NiImageConverter.h"

#include "engine/system/NiFile.h"
#include "engine/system/NiFilename.h"
#include "engine/system/NiPath.h"

#include <cstring>
#include <memory>

NiImageConverterPtr NiImageConverter::ms_spConverter;

NiImageConverter::NiImageConverter()
{}

NiImageConverter::~NiImageConverter()
{}

void NiImageConverter::CreateDefaultImageConverter()
{
    ms_spConverter = new NiImageConverter;
}

bool NiImageConverter::GetExtension(const char* pcFileName, char* pcExtension, unsigned int uiSize, char* pcStandard,
                                    unsigned int uiStandardSize)
{
    // The terminator needs a byte too, hence >=: with a 260-byte buffer, 259 characters pass and
    // 260 fail. The strcpy below relies on this check.
    if (!pcFileName || std::strlen(pcFileName) >= uiStandardSize)
        return false;
    std::strcpy(pcStandard, pcFileName);
    NiPath::Standardize(pcStandard);
    char acDrive[3], acDir[256], acName[256];
    NiFilename::SplitPath(pcStandard, acDrive, sizeof(acDrive), acDir, sizeof(acDir), acName, sizeof(acName),
                          pcExtension, uiSize);
    return true;
}

bool NiImageConverter::ReadImageFileInfo(const char* pcFileName, NiPixelFormat& kFmt, bool& bMipmap,
                                         unsigned int& uiWidth, unsigned int& uiHeight, unsigned int& uiFaces)
{
    char acExt[256], acName[260];
    if (!GetExtension(pcFileName, acExt, sizeof(acExt), acName, sizeof(acName)) || !m_kReader.CanReadFile(acExt))
        return false;
    // Opens the standardised name, not the caller's string; the unique_ptr deletes the file object
    // on every return path.
    std::unique_ptr<NiFile> pkFile(NiFile::GetFile(acName, NiFile::READ_ONLY, 32768));
    if (!pkFile || !*pkFile)
        return false;
    bool bResult = m_kReader.ReadHeader(*pkFile, uiWidth, uiHeight, kFmt, bMipmap, uiFaces);
    return bResult;
}

NiPixelData* NiImageConverter::ReadImageFile(const char* pcFileName, NiPixelData* pkOptDest)
{
    char acExt[256], acName[260];
    if (!GetExtension(pcFileName, acExt, sizeof(acExt), acName, sizeof(acName)) || !m_kReader.CanReadFile(acExt))
        return nullptr;
    std::unique_ptr<NiFile> pkFile(NiFile::GetFile(acName, NiFile::READ_ONLY, 32768));
    if (!pkFile || !*pkFile)
        return nullptr;
    NiPixelData* pkData = m_kReader.ReadFile(*pkFile, pkOptDest);
    return pkData;
}

bool NiImageConverter::CanConvertPixelData(const NiPixelFormat& kSrcFmt, const NiPixelFormat& kDestFmt) const
{
    return kSrcFmt == kDestFmt;
}

bool NiImageConverter::CopyLevels(NiPixelData& kDest, const NiPixelData& kSrc, int iLevel)
{
    if (kDest.GetPixelFormat() != kSrc.GetPixelFormat() || kDest.GetNumFaces() != kSrc.GetNumFaces())
        return false;
    // A negative iLevel selects every level the destination has; otherwise the range holds one
    // level, so 2 gives uiFirst 2 and uiLast 3.
    unsigned int uiFirst = iLevel < 0 ? 0 : unsigned(iLevel);
    unsigned int uiLast = iLevel < 0 ? kDest.GetNumMipmapLevels() : unsigned(iLevel) + 1;
    if (uiLast > kSrc.GetNumMipmapLevels() || uiLast > kDest.GetNumMipmapLevels())
        return false;
    for (unsigned int f = 0; f < kDest.GetNumFaces(); f++)
    {
        for (unsigned int j = uiFirst; j < uiLast; j++)
        {
            if (kDest.GetSizeInBytes(j) != kSrc.GetSizeInBytes(j))
                return false;
            std::memcpy(kDest.GetPixels(j, f), kSrc.GetPixels(j, f), kSrc.GetSizeInBytes(j));
        }
    }
    if (NiPalette* pkPalette = kSrc.GetPalette())
    {
        // A palette object already shared by both images needs no copy. A different one is
        // overwritten in place, and a missing one is created as a copy.
        if (kDest.GetPalette() && kDest.GetPalette() != pkPalette)
            kDest.GetPalette()->Assign(*pkPalette);
        else if (!kDest.GetPalette())
            kDest.SetPalette(new NiPalette(*pkPalette));
    }
    kDest.MarkAsChanged();
    return true;
}

NiPixelData* NiImageConverter::ConvertPixelData(const NiPixelData& kSrc, const NiPixelFormat& kDestFmt,
                                                NiPixelData* pkOptDest, bool)
{
    if (kSrc.GetPixelFormat() != kDestFmt)
        return nullptr;
    if (pkOptDest == &kSrc)
        return pkOptDest;
    // CopyLevels stands last so that no pixel is written before size and level count are checked.
    // A 1-level destination qualifies for a 5-level source and receives level 0 alone. A failure
    // falls through to a new copy, so callers must use the returned pointer.
    if (pkOptDest && pkOptDest->GetPixelFormat() == kDestFmt && pkOptDest->GetWidth(0) == kSrc.GetWidth(0) &&
        pkOptDest->GetHeight(0) == kSrc.GetHeight(0) && pkOptDest->GetNumMipmapLevels() <= kSrc.GetNumMipmapLevels() &&
        CopyLevels(*pkOptDest, kSrc, -1))
        return pkOptDest;
    return new NiPixelData(kSrc);
}
