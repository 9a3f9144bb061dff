/*
 * Keeps a platform-ready texture image in one heap block: the pixels of all faces first, then the
 * tables of level widths, heights and offsets. AllocateData lays out the block and must come
 * before SetLevel, which ignores levels that do not exist yet. Offsets count from the start of a
 * face, and one extra entry after the last level holds the face size, from which the total size
 * and the face positions are derived. LoadBinary reads the table into local arrays and checks it
 * before the object's own block is replaced.
 */
#include "engine/main/NiPersistentSrcTextureRendererData.h"

#include "engine/main/NiPixelData.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstring>

NiImplementRTTI(NiPersistentSrcTextureRendererData, NiObject);
NiImplementCreateObject(NiPersistentSrcTextureRendererData);

NiPersistentSrcTextureRendererData::NiPersistentSrcTextureRendererData()
    : m_pucPixels(nullptr),
      m_puiWidth(nullptr),
      m_puiHeight(nullptr),
      m_puiOffsetInBytes(nullptr),
      m_uiPadOffsetInBytes(0),
      m_uiMipmapLevels(0),
      m_uiPixelStride(0),
      m_uiFaces(0),
      m_eTargetPlatform(NI_ANY),
      m_ullBlockSize(0)
{}

NiPersistentSrcTextureRendererData::~NiPersistentSrcTextureRendererData()
{
    FreeData();
}

bool NiPersistentSrcTextureRendererData::AllocateData(unsigned int uiLevels, unsigned int uiFaces, uint64_t ullFaceSize)
{
    // The old block goes first, so a refused request leaves the object empty and not with its
    // former image.
    FreeData();
    if (uiLevels == 0 || uiLevels > MAX_MIPMAP_LEVELS || uiFaces == 0 || uiFaces > 6 ||
        ullFaceSize > NiPixelData::MAX_FACE_SIZE)
        return false;
    // Rounding each face up to 4 bytes also aligns the integer tables that follow. A face of 10
    // bytes counts as 12, so two faces take 24.
    const uint64_t ullPixels = ((ullFaceSize + 3) & ~uint64_t(3)) * uiFaces;
    // Each level needs 12 bytes for width, height and offset, and the closing offset needs 4 more.
    // Three levels add 40 bytes, which makes 64 with the 24 pixel bytes above.
    const uint64_t ullBlock = ullPixels + uint64_t(uiLevels) * 12 + 4;
    uint8_t* pucBlock = static_cast<uint8_t*>(NiMemAlloc(static_cast<size_t>(ullBlock)));
    if (!pucBlock)
        return false;
    // Levels that SetLevel has not filled yet read as size 0 at offset 0.
    std::memset(pucBlock, 0, static_cast<size_t>(ullBlock));
    m_pucPixels = pucBlock;
    m_puiWidth = reinterpret_cast<unsigned int*>(pucBlock + ullPixels);
    m_puiHeight = m_puiWidth + uiLevels;
    m_puiOffsetInBytes = m_puiHeight + uiLevels;
    // The entry behind the last level is the face size that GetFaceSizeInBytes returns. It has to
    // be set here because SetLevel cannot reach that index.
    m_puiOffsetInBytes[uiLevels] = static_cast<unsigned int>(ullFaceSize);
    m_uiMipmapLevels = uiLevels;
    m_uiFaces = uiFaces;
    m_uiPadOffsetInBytes = static_cast<unsigned int>(ullFaceSize);
    m_ullBlockSize = ullBlock;
    return true;
}

// One call releases everything, since the three tables lie inside the pixel block and must never
// be freed themselves.
void NiPersistentSrcTextureRendererData::FreeData()
{
    NiMemFree(m_pucPixels);
    m_pucPixels = nullptr;
    // GetFaceSizeInBytes and GetOffset test the offset pointer, so it has to be cleared along with
    // the block.
    m_puiWidth = m_puiHeight = m_puiOffsetInBytes = nullptr;
    m_uiMipmapLevels = 0;
    m_uiFaces = 0;
    m_ullBlockSize = 0;
}

void NiPersistentSrcTextureRendererData::SetLevel(unsigned int uiLevel, unsigned int uiWidth, unsigned int uiHeight,
                                                  unsigned int uiOffset)
{
    // Before AllocateData the level count is 0, so each call ends here.
    if (uiLevel >= m_uiMipmapLevels)
        return;
    m_puiWidth[uiLevel] = uiWidth;
    m_puiHeight[uiLevel] = uiHeight;
    m_puiOffsetInBytes[uiLevel] = uiOffset;
}

uint8_t* NiPersistentSrcTextureRendererData::GetPixels(unsigned int uiLevel, unsigned int uiFace)
{
    if (!m_pucPixels || uiLevel >= m_uiMipmapLevels || uiFace >= m_uiFaces)
        return nullptr;
    // Faces follow each other at their exact size, without the rounding used for the allocation,
    // which matches the single read in LoadBinary. With a face size of 10 and a level offset of 8,
    // face 1 starts that level at byte 18.
    return m_pucPixels + size_t(uiFace) * GetFaceSizeInBytes() + m_puiOffsetInBytes[uiLevel];
}

const uint8_t* NiPersistentSrcTextureRendererData::GetPixels(unsigned int uiLevel, unsigned int uiFace) const
{
    // Casting const away is harmless here because the other overload only computes an address.
    return const_cast<NiPersistentSrcTextureRendererData*>(this)->GetPixels(uiLevel, uiFace);
}

const char* NiPersistentSrcTextureRendererData::GetPlatformName(uint32_t eTarget)
{
    switch (eTarget)
    {
    case NI_ANY: return "NI_ANY - Generic (default)";
    case NI_XENON: return "NI_XENON";
    case NI_PS3: return "NI_PS3";
    case NI_DX9: return "NI_DX9";
    // The platform number is stored from the stream without a range check, so unknown values must
    // have a text too.
    default: return "UNKNOWN!";
    }
}

void NiPersistentSrcTextureRendererData::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    m_kPixelFormat.LoadBinary(kStream);
    // Takes the position at which SaveBinary writes the palette's link ID, between the pixel
    // format and the level count.
    kStream.ReadLinkID();

    uint32_t uiLevels = 0, uiStride = 0;
    NiStreamLoadFields(kStream, uiLevels, uiStride);
    // The count indexes the fixed local arrays below, so it must be checked before the first level
    // is read.
    if (uiLevels == 0 || uiLevels > MAX_MIPMAP_LEVELS)
    {
        kStream.SetCorrupt("persistent texture data with a bad mipmap level count.");
        return;
    }
    unsigned int auiW[MAX_MIPMAP_LEVELS], auiH[MAX_MIPMAP_LEVELS], auiO[MAX_MIPMAP_LEVELS + 1];
    for (unsigned int i = 0; i < uiLevels; i++)
    {
        NiStreamLoadFields(kStream, auiW[i], auiH[i], auiO[i]);
    }
    NiStreamLoadBinary(kStream, auiO[uiLevels]);
    uint32_t uiPad = auiO[uiLevels];
    if (kStream.GetFileVersion() >= NI_STREAM_VERSION(20, 2, 0, 6))
        NiStreamLoadBinary(kStream, uiPad);
    uint32_t uiFaces = 0, uiPlatform = 0;
    NiStreamLoadFields(kStream, uiFaces, uiPlatform);
    if (kStream.HasFailed())
        return;

    // The level table must lie inside a face, and the pixels of every face must follow.
    bool bValid = auiO[0] == 0 && uiFaces >= 1 && uiFaces <= 6;
    // Stride times width times height is a useful lower bound only for uncompressed formats with
    // whole bytes per pixel. Compressed, sub-byte and renderer-specific data skips that test and
    // needs only rising offsets.
    const bool bPlain = !m_kPixelFormat.IsCompressed() && m_kPixelFormat.GetBitsPerPixel() >= 8 &&
                        m_kPixelFormat.GetFormat() != NiPixelFormat::FORMAT_RENDERER_SPECIFIC;
    for (unsigned int i = 0; bValid && i < uiLevels; i++)
    {
        // This test comes first so that the subtraction in the next one cannot wrap. With a stride
        // of 4, an 8 by 8 level needs 256 bytes: offsets 0 and 256 pass, 0 and 255 fail.
        if (auiO[i + 1] < auiO[i])
            bValid = false;
        else if (bPlain && uint64_t(uiStride) * auiW[i] * auiH[i] > uint64_t(auiO[i + 1] - auiO[i]))
            bValid = false;
    }
    // Multiplied in 64 bits, because a 32-bit face size times six faces could wrap to a small
    // number and pass the limit below.
    const uint64_t ullTotal = uint64_t(auiO[uiLevels]) * uiFaces;
    if (!bValid || ullTotal > 0xFFFFFFFFu || auiO[uiLevels] > NiPixelData::MAX_FACE_SIZE)
    {
        kStream.SetCorrupt("persistent texture data with a bad level table.");
        return;
    }
    // The stream has to accept the byte count before memory of that size is requested.
    if (!kStream.CheckArraySize(static_cast<unsigned int>(ullTotal), 1))
        return;
    if (!AllocateData(uiLevels, uiFaces, auiO[uiLevels]))
    {
        kStream.SetCorrupt("persistent texture data too large.");
        return;
    }
    // These fields are set after AllocateData because it resets the pad offset to the face size.
    m_uiPixelStride = uiStride;
    m_uiPadOffsetInBytes = uiPad;
    m_eTargetPlatform = uiPlatform;
    std::memcpy(m_puiWidth, auiW, uiLevels * sizeof(unsigned int));
    std::memcpy(m_puiHeight, auiH, uiLevels * sizeof(unsigned int));
    // One entry more than the number of levels, to include the closing offset.
    std::memcpy(m_puiOffsetInBytes, auiO, (uiLevels + 1) * sizeof(unsigned int));
    m_uiWidth = auiW[0];
    m_uiHeight = auiH[0];
    kStream.ReadData(m_pucPixels, static_cast<unsigned int>(ullTotal), 1);
}

NiImplementOneLinkStream(NiPersistentSrcTextureRendererData, NiObject, m_spPalette, NiPalette);

// Mirrors the field order of LoadBinary: the closing offset follows the level entries, and the
// pixels of all faces come last in one run.
void NiPersistentSrcTextureRendererData::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    m_kPixelFormat.SaveBinary(kStream);
    kStream.SaveLinkID(m_spPalette);
    NiStreamSaveFields(kStream, static_cast<uint32_t>(m_uiMipmapLevels), static_cast<uint32_t>(m_uiPixelStride));
    for (unsigned int i = 0; i < m_uiMipmapLevels; i++)
    {
        NiStreamSaveFields(kStream, static_cast<uint32_t>(m_puiWidth[i]), static_cast<uint32_t>(m_puiHeight[i]),
                           static_cast<uint32_t>(m_puiOffsetInBytes[i]));
    }
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(GetFaceSizeInBytes()));
    NiStreamSaveFields(kStream, static_cast<uint32_t>(m_uiPadOffsetInBytes), static_cast<uint32_t>(m_uiFaces),
                       m_eTargetPlatform);
    if (m_pucPixels)
        kStream.WriteData(m_pucPixels, static_cast<unsigned int>(GetTotalSizeInBytes()), 1);
}

bool NiPersistentSrcTextureRendererData::IsEqual(NiObject* pkObject)
{
    // The type must be confirmed before the cast below reads members of this class.
    if (!NiIsKindOf(NiPersistentSrcTextureRendererData, pkObject) || !NiObject::IsEqual(pkObject))
        return false;
    NiPersistentSrcTextureRendererData* pkOther = static_cast<NiPersistentSrcTextureRendererData*>(pkObject);
    if (m_kPixelFormat != pkOther->m_kPixelFormat)
        return false;
    if (m_spPalette && (!pkOther->m_spPalette || !m_spPalette->IsEqual(pkOther->m_spPalette)))
        return false;
    if (m_uiMipmapLevels != pkOther->m_uiMipmapLevels || m_uiPixelStride != pkOther->m_uiPixelStride)
        return false;
    // Equal level counts were established above, so the index is valid in both tables.
    for (unsigned int i = 0; i < m_uiMipmapLevels; i++)
    {
        if (m_puiWidth[i] != pkOther->m_puiWidth[i] || m_puiHeight[i] != pkOther->m_puiHeight[i] ||
            m_puiOffsetInBytes[i] != pkOther->m_puiOffsetInBytes[i])
            return false;
    }
    if (GetFaceSizeInBytes() != pkOther->GetFaceSizeInBytes() ||
        m_uiPadOffsetInBytes != pkOther->m_uiPadOffsetInBytes || m_uiFaces != pkOther->m_uiFaces ||
        m_eTargetPlatform != pkOther->m_eTargetPlatform)
        return false;
    return !m_pucPixels || std::memcmp(m_pucPixels, pkOther->m_pucPixels, GetFaceSizeInBytes()) == 0;
}

// Width and height are those of level 0, and read as 0 when no block is allocated.
void NiPersistentSrcTextureRendererData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPersistentSrcTextureRendererData::ms_RTTI.GetName()),
                       NiViewerStringUInt("Width", GetWidth(0)), NiViewerStringUInt("Height", GetHeight(0)),
                       NiViewerStringUInt("MipmapLevels", m_uiMipmapLevels), NiViewerStringUInt("Faces", m_uiFaces),
                       NiViewerStringUInt("TotalSizeInBytes", static_cast<uint32_t>(GetTotalSizeInBytes())),
                       NiViewerStringUInt("FaceSizeInBytes", GetFaceSizeInBytes()),
                       NiViewerStringText("TargetPlatform", GetPlatformName(m_eTargetPlatform)));
}
