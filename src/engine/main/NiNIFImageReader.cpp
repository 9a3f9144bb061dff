/*
 * Loads a whole NIF stream and accepts it only when it yields exactly one object, a valid
 * NiPixelData. The header query has no shortcut: it does the full read and takes its answers from
 * the loaded pixels.
 */
#include "engine/main/NiNIFImageReader.h"

bool NiNIFImageReader::CanReadFile(const char* pcExtension) const
{
    static const char* const s_apcExt[] = {".nif"};
    return MatchExtension(pcExtension, s_apcExt, 1);
}

NiPixelData* NiNIFImageReader::ReadFile(NiBinaryStream& kIst, NiPixelData*)
{
    NiImageReaderLock kLock(m_kReadCritSect);
    // Drops the result of the previous read, which would otherwise add to the object count.
    m_kStream.RemoveAllObjects();
    if (!m_kStream.Load(&kIst) || m_kStream.GetObjectCount() != 1)
        return nullptr;
    NiObject* pkObject = m_kStream.GetObjectAt(0);
    if (!NiIsKindOf(NiPixelData, pkObject))
        return nullptr;
    NiPixelData* pkData = static_cast<NiPixelData*>(pkObject);
    return pkData->IsValid() ? pkData : nullptr;
}

bool NiNIFImageReader::ReadHeader(NiBinaryStream& kIst, unsigned int& uiWidth, unsigned int& uiHeight,
                                  NiPixelFormat& kFormat, bool& bMipmap, unsigned int& uiFaces)
{
    // ReadFile takes this lock again on the same thread, so the lock has to allow nesting.
    NiImageReaderLock kLock(m_kReadCritSect);
    NiPixelData* pkData = ReadFile(kIst, nullptr);
    if (!pkData)
        return false;
    // The outputs are written only after a successful read.
    uiWidth = pkData->GetWidth(0);
    uiHeight = pkData->GetHeight(0);
    kFormat = pkData->GetPixelFormat();
    bMipmap = pkData->GetNumMipmapLevels() > 1;
    uiFaces = pkData->GetNumFaces();
    return true;
}
