#pragma once
// The engine's one place that turns image files into pixel data and converts between pixel
// formats. The base converter knows NIF image files and identical formats only.
#include "engine/main/NiNIFImageReader.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"

NiSmartPointer(NiImageConverter);

class NiImageConverter : public NiRefObject
{
public:
    NiImageConverter();
    ~NiImageConverter() override;

    virtual bool ReadImageFileInfo(const char* pcFileName, NiPixelFormat& kFmt, bool& bMipmap, unsigned int& uiWidth,
                                   unsigned int& uiHeight, unsigned int& uiFaces);
    virtual NiPixelData* ReadImageFile(const char* pcFileName, NiPixelData* pkOptDest);
    virtual bool CanConvertPixelData(const NiPixelFormat& kSrcFmt, const NiPixelFormat& kDestFmt) const;
    virtual NiPixelData* ConvertPixelData(const NiPixelData& kSrc, const NiPixelFormat& kDestFmt,
                                          NiPixelData* pkOptDest, bool bMipmap);

    static NiImageConverter* GetImageConverter() { return ms_spConverter; }
    static void SetImageConverter(NiImageConverter* pkConverter) { ms_spConverter = pkConverter; }
    static void CreateDefaultImageConverter();
    static void ReleaseImageConverter() { ms_spConverter = nullptr; }

    // The extension (with its dot) of a file name after standardising it; false when the
    // name does not fit 260 bytes.
    static bool GetExtension(const char* pcFileName, char* pcExtension, unsigned int uiSize, char* pcStandard,
                             unsigned int uiStandardSize);
    // Copies the levels of every face (and the palette) of equal-format images.
    static bool CopyLevels(NiPixelData& kDest, const NiPixelData& kSrc, int iLevel);

protected:
    NiNIFImageReader m_kReader;
    static NiImageConverterPtr ms_spConverter;
};
