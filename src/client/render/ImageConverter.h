#pragma once
// The application's image converter: the engine converter's readers and conversions, with
// its own rule of where a requested image is looked for (bare names in the textures folder;
// with "tgaToDds" every three-letter extension beginning with 't' is served from the ".dds"
// file of the same name in the textures folder), reports for unreadable files on the debug
// output, and the removal of top mipmap levels after reading ("textureReduceCount").
#include "engine/main/NiDevImageConverter.h"

#include <cstdint>
#include <string>

class CImageConverter : public NiDevImageConverter
{
public:
    static bool ms_readTGAFromDDS;
    static int32_t ms_textureReduceCount;

    // The path an image request reads, standardised, and its extension with its dot.
    static std::string ResolvePath(const char* pcFilename, std::string& extension);

    bool CanRead(const char* pcFilename);
    bool ReadHeader(const char* pcFilename, NiPixelFormat& kFmt, bool& bMipmap, unsigned int& uiWidth,
                    unsigned int& uiHeight, unsigned int& uiFaces);
    NiPixelData* ReadPixels(const char* pcFilename, NiPixelData* pkOptDest);

    // The engine's entry points.
    bool ReadImageFileInfo(const char* pcFileName, NiPixelFormat& kFmt, bool& bMipmap, unsigned int& uiWidth,
                           unsigned int& uiHeight, unsigned int& uiFaces) override
    {
        return ReadHeader(pcFileName, kFmt, bMipmap, uiWidth, uiHeight, uiFaces);
    }
    NiPixelData* ReadImageFile(const char* pcFileName, NiPixelData* pkOptDest) override
    {
        return ReadPixels(pcFileName, pkOptDest);
    }
    bool CanReadImageFile(const char* pcFileName) override { return CanRead(pcFileName); }
};
