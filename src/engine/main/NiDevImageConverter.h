/*
 * Extends the basic image converter with file reading, mipmap work and the choice of a texture
 * format per platform kind. For a platform conversion, ConvertForPlatform asks GetPlatformFormat
 * for a target, which hands kinds 4, 5 and 6 to the matching chooser. It then checks the pair of
 * formats with CanConvertPixelData and fills a new image through ConvertPixelDataLevels. These
 * steps are virtual, so a derived class can replace one of them and keep the rest.
 */
#pragma once
// The full image converter: the image readers, conversions between the predefined formats,
// block decompression, mipmap and bump-map generation.
#include "engine/main/NiDXTDecoder.h"
#include "engine/main/NiImageConverter.h"
#include "engine/main/NiImageReader.h"
#include "engine/main/NiTPointerList.h"
#include "engine/main/NiTexture.h"

class NiDevImageConverter : public NiImageConverter
{
public:
    NiDevImageConverter();
    ~NiDevImageConverter() override;

    bool ReadImageFileInfo(const char* pcFileName, NiPixelFormat& kFmt, bool& bMipmap, unsigned int& uiWidth,
                           unsigned int& uiHeight, unsigned int& uiFaces) override;
    NiPixelData* ReadImageFile(const char* pcFileName, NiPixelData* pkOptDest) override;
    bool CanConvertPixelData(const NiPixelFormat& kSrcFmt, const NiPixelFormat& kDestFmt) const override;
    NiPixelData* ConvertPixelData(const NiPixelData& kSrc, const NiPixelFormat& kDestFmt, NiPixelData* pkOptDest,
                                  bool bMipmap) override;

    virtual bool CanReadImageFile(const char* pcFileName);
    virtual bool CanGenerateMipmaps(const NiPixelFormat& kFmt) const;
    virtual bool IsMipmapFormatWithAlpha(const NiPixelFormat& kFmt) const;
    virtual bool IsMipmapFormatWithoutAlpha(const NiPixelFormat& kFmt) const;
    virtual NiPixelData* GenerateMipmapLevels(NiPixelData* pkSrc, NiPixelData* pkOptDest);
    virtual NiPixelData* ReadMipmapLevelFiles(const char* const* ppcFileNames, unsigned int uiCount,
                                              NiPixelData* pkFirst);
    virtual bool ConvertPixelDataLevels(NiPixelData& kDest, const NiPixelData& kSrc, int iLevel);
    virtual NiPixelData* ConvertHeightToBump(const NiPixelData& kSrc, const NiPixelFormat& kDestFmt);
    virtual void AddReader(NiImageReader* pkReader);
    // The format a texture gets on a platform kind (0, 4, 5 or 6) from its preferences, its
    // source format and the suggested format; null for other kinds.
    virtual const NiPixelFormat* GetPlatformFormat(unsigned int uiPlatform, const NiTexture::FormatPrefs& kPrefs,
                                                   const NiPixelFormat& kSrcFmt, const NiPixelFormat& kSuggested);
    // The source itself when it already has the platform format, a converted copy, or null.
    virtual NiPixelData* ConvertForPlatform(unsigned int uiPlatform, const NiTexture::FormatPrefs& kPrefs,
                                            NiPixelData& kSrc, const NiPixelFormat& kSuggested);
    // Hands out the member list itself, not a copy, so a change made through the reference changes
    // the converter's readers.
    virtual NiTPointerList<NiImageReader*>& GetReaderList() { return m_kReaders; }
    // Decides from the preferences and the suggested format alone. The result may be the address
    // of kSuggested, so that format must live as long as the result is used.
    virtual const NiPixelFormat* ChooseFormatPlatform6(const NiTexture::FormatPrefs& kPrefs,
                                                       const NiPixelFormat& kSrcFmt, const NiPixelFormat& kSuggested);
    // Judges alpha by the source format and does not read the alpha preference.
    virtual const NiPixelFormat* ChooseFormatPlatform4(const NiTexture::FormatPrefs& kPrefs,
                                                       const NiPixelFormat& kSrcFmt, const NiPixelFormat& kSuggested);
    // Uses the alpha preference for block formats, but the source's alpha for the 16-bit colour
    // layout.
    virtual const NiPixelFormat* ChooseFormatPlatform5(const NiTexture::FormatPrefs& kPrefs,
                                                       const NiPixelFormat& kSrcFmt, const NiPixelFormat& kSuggested);

protected:
    bool ConvertLevel(NiPixelData& kDest, const NiPixelData& kSrc, unsigned int uiLevel, unsigned int uiFace);

    NiDXTDecoder m_kDXTDecoder;
    // Holds plain pointers, so being listed does not by itself keep a reader alive.
    NiTPointerList<NiImageReader*> m_kReaders;
};
