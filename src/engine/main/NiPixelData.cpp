/*
 * Holds a texture's pixels in system memory, for one or more faces that share the same chain of
 * mipmap levels. Pixels and level tables live in one block made by AllocateData: SetLevels
 * computes the table from the image size and pixel format, while LoadBinary takes it from the
 * stream and checks it against the sizes that format requires. The format therefore has to be set
 * before either computes a level size. Offsets are relative to a face, and the entry after the
 * last level is the face size, on which the size and address getters depend.
 */
#include "engine/main/NiPixelData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/system/NiMemObject.h"

#include <algorithm>
#include <cstring>

NiImplementRTTI(NiPixelData, NiObject);
NiImplementCreateObject(NiPixelData);

// This is 268,435,456 bytes per face. Six faces give 1,610,612,736 bytes, so byte counts and
// offsets still fit in 32 bits. NiPersistentSrcTextureRendererData applies the same limit.
const uint64_t NiPixelData::MAX_FACE_SIZE = uint64_t(1) << 28;

NiPixelData::NiPixelData()
    : m_pucPixels(nullptr),
      m_puiWidth(nullptr),
      m_puiHeight(nullptr),
      m_puiOffsetInBytes(nullptr),
      m_uiMipmapLevels(0),
      m_uiPixelStride(0),
      m_uiRevID(1),
      m_uiFaces(0)
{}

// The delegated constructor clears the pointers first, which the FreeData call inside AllocateData
// needs. If the size, level or face values are refused, the object still exists but has no levels
// and no pixels.
NiPixelData::NiPixelData(unsigned int uiWidth, unsigned int uiHeight, const NiPixelFormat& kFormat,
                         unsigned int uiMipmapLevels, unsigned int uiFaces)
    : NiPixelData()
{
    m_kPixelFormat = kFormat;
    // A 32-bit format gives a stride of 4. Compressed formats have no bytes per single pixel, so
    // theirs is 0.
    m_uiPixelStride = kFormat.IsCompressed() ? 0 : kFormat.GetBitsPerPixel() / 8;
    // Asking for 0 levels means the full chain down to 1 by 1.
    if (uiMipmapLevels == 0)
        uiMipmapLevels = ComputeMipmapLevels(uiWidth, uiHeight);
    SetLevels(uiWidth, uiHeight, uiMipmapLevels, uiFaces);
}

// Makes an independent copy with its own block and its own palette object. The revision number is
// not copied and starts at 1 again.
NiPixelData::NiPixelData(const NiPixelData& kOther) : NiPixelData()
{
    m_kPixelFormat = kOther.m_kPixelFormat;
    m_uiPixelStride = kOther.m_uiPixelStride;
    // AllocateData sets the level and face counts of this object, so they are read only after it
    // succeeds. If it fails, the copy keeps the format and stride but has no pixels.
    if (kOther.m_pucPixels && AllocateData(kOther.m_uiMipmapLevels, kOther.m_uiFaces, kOther.GetFaceSizeInBytes()))
    {
        const unsigned int n = m_uiMipmapLevels;
        std::memcpy(m_puiWidth, kOther.m_puiWidth, n * sizeof(unsigned int));
        std::memcpy(m_puiHeight, kOther.m_puiHeight, n * sizeof(unsigned int));
        std::memcpy(m_puiOffsetInBytes, kOther.m_puiOffsetInBytes, (n + 1) * sizeof(unsigned int));
        std::memcpy(m_pucPixels, kOther.m_pucPixels, GetTotalSizeInBytes());
    }
    if (kOther.m_spPalette)
        m_spPalette = new NiPalette(*kOther.m_spPalette);
}

NiPixelData::~NiPixelData()
{
    FreeData();
}

// Cloning shares this very object, so a change made through one user of the clone shows for the
// others. The copy constructor is the way to get separate pixels.
NiObject* NiPixelData::CreateClone(NiCloningProcess&)
{
    return this;
}

// Counts how often the larger side can be halved before it reaches 0. For 256 by 64 the values run
// 256, 128, down to 1, which gives 9 levels. A side of 0 gives 0 levels, which SetLevels refuses.
unsigned int NiPixelData::ComputeMipmapLevels(unsigned int uiWidth, unsigned int uiHeight)
{
    if (uiWidth == 0 || uiHeight == 0)
        return 0;
    unsigned int uiMax = std::max(uiWidth, uiHeight);
    unsigned int uiLevels = 0;
    while (uiMax)
    {
        uiLevels++;
        uiMax >>= 1;
    }
    return uiLevels;
}

uint64_t NiPixelData::ComputeLevelSize(const NiPixelFormat& kFormat, unsigned int uiWidth, unsigned int uiHeight)
{
    // Widened to 64 bits so that the product of two large sides does not wrap at 32 bits.
    const uint64_t w = uiWidth, h = uiHeight;
    switch (kFormat.GetFormat())
    {
    // Compressed data comes in blocks of 4 by 4 pixels, so both sides are rounded up first. A 5 by
    // 3 level becomes 8 by 4, which is 2 blocks: 16 bytes in DXT1 at 8 bytes a block, 32 in DXT3
    // or DXT5 at 16. Even a 1 by 1 level takes a whole block.
    case NiPixelFormat::FORMAT_DXT1: return ((w + 3) & ~uint64_t(3)) * ((h + 3) & ~uint64_t(3)) / 16 * 8;
    case NiPixelFormat::FORMAT_DXT3:
    case NiPixelFormat::FORMAT_DXT5: return ((w + 3) & ~uint64_t(3)) * ((h + 3) & ~uint64_t(3)) / 16 * 16;
    default: break;
    }
    // Formats below one byte per pixel are counted as two pixels per byte.
    if (kFormat.GetBitsPerPixel() < 8)
        return (w * h) / 2;
    return uint64_t(kFormat.GetBitsPerPixel() / 8) * w * h;
}

bool NiPixelData::SetLevels(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiLevels, unsigned int uiFaces)
{
    if (uiLevels == 0 || uiLevels > MAX_MIPMAP_LEVELS || uiFaces == 0 || uiFaces > 6 || uiWidth == 0 || uiHeight == 0)
        return false;
    uint64_t ullFace = 0;
    // The table is built in local arrays because the members point into a block that AllocateData
    // has yet to create.
    unsigned int auiW[MAX_MIPMAP_LEVELS], auiH[MAX_MIPMAP_LEVELS], auiO[MAX_MIPMAP_LEVELS + 1];
    for (unsigned int i = 0; i < uiLevels; i++)
    {
        // Each side halves on its own and stops at 1, so 8 by 2 continues as 4 by 1, 2 by 1 and 1
        // by 1.
        auiW[i] = std::max(uiWidth >> i, 1u);
        auiH[i] = std::max(uiHeight >> i, 1u);
        // A level starts where the previous ones end. A 4 by 4 image of 32 bits with three levels
        // has sizes 64, 16 and 4, hence offsets 0, 64 and 80 and a closing offset of 84.
        auiO[i] = static_cast<unsigned int>(ullFace);
        ullFace += ComputeLevelSize(m_kPixelFormat, auiW[i], auiH[i]);
        // Tested at each level so that the running total is within the limit when it is next cut
        // to 32 bits as an offset.
        if (ullFace > MAX_FACE_SIZE)
            return false;
    }
    auiO[uiLevels] = static_cast<unsigned int>(ullFace);
    if (!AllocateData(uiLevels, uiFaces, ullFace))
        return false;
    std::memcpy(m_puiWidth, auiW, uiLevels * sizeof(unsigned int));
    std::memcpy(m_puiHeight, auiH, uiLevels * sizeof(unsigned int));
    std::memcpy(m_puiOffsetInBytes, auiO, (uiLevels + 1) * sizeof(unsigned int));
    return true;
}

// Releases the current block before checking the request, so a failure leaves no pixels behind.
// The number of faces has no upper limit here; SetLevels and LoadBinary allow at most six before
// they call.
bool NiPixelData::AllocateData(unsigned int uiLevels, unsigned int uiFaces, uint64_t ullFaceSize)
{
    FreeData();
    if (uiLevels == 0 || uiLevels > MAX_MIPMAP_LEVELS || uiFaces == 0 || ullFaceSize > MAX_FACE_SIZE)
        return false;
    // Rounding to a multiple of 4 keeps the integer tables behind the pixels aligned: 85 bytes
    // become 88, while 84 stay 84.
    const uint64_t ullRounded = (ullFaceSize + 3) & ~uint64_t(3);
    const uint64_t ullPixels = ullRounded * uiFaces;
    // Three tables with one entry per level, plus the closing offset. Three levels need 10
    // entries.
    const uint64_t ullTables = uint64_t(sizeof(unsigned int)) * (uiLevels * 3 + 1);
    uint8_t* pucBlock = static_cast<uint8_t*>(NiMemAlloc(static_cast<size_t>(ullPixels + ullTables)));
    if (!pucBlock)
        return false;
    // Pixels start at 0, and so do the table entries until the caller copies its own in.
    std::memset(pucBlock, 0, static_cast<size_t>(ullPixels + ullTables));
    m_pucPixels = pucBlock;
    m_puiWidth = reinterpret_cast<unsigned int*>(pucBlock + ullPixels);
    m_puiHeight = m_puiWidth + uiLevels;
    m_puiOffsetInBytes = m_puiHeight + uiLevels;
    m_puiOffsetInBytes[uiLevels] = static_cast<unsigned int>(ullFaceSize);
    m_uiMipmapLevels = uiLevels;
    m_uiFaces = uiFaces;
    return true;
}

// The tables share the pixel block and disappear with it. Format, stride, palette and revision
// number stay as they are.
void NiPixelData::FreeData()
{
    NiMemFree(m_pucPixels);
    m_pucPixels = nullptr;
    m_puiWidth = m_puiHeight = m_puiOffsetInBytes = nullptr;
    m_uiMipmapLevels = 0;
    m_uiFaces = 0;
}

size_t NiPixelData::GetSizeInBytes(unsigned int uiLevel, unsigned int) const
{
    if (uiLevel >= m_uiMipmapLevels)
        return 0;
    // The closing offset makes this work for the last level too. With offsets 0, 64, 80 and 84,
    // level 1 has 16 bytes and level 2 has 4. The face argument is ignored since all faces share
    // one table.
    return m_puiOffsetInBytes[uiLevel + 1] - m_puiOffsetInBytes[uiLevel];
}

uint8_t* NiPixelData::GetPixels(unsigned int uiLevel, unsigned int uiFace)
{
    if (!m_pucPixels || uiLevel >= m_uiMipmapLevels || uiFace >= m_uiFaces)
        return nullptr;
    // Faces are packed at their exact size, without the allocation's rounding, so all pixels form
    // one run that can be copied, loaded and saved in a single call. With a face size of 84, level
    // 2 at offset 80 starts at byte 164 for face 1.
    return m_pucPixels + size_t(uiFace) * GetFaceSizeInBytes() + m_puiOffsetInBytes[uiLevel];
}

const uint8_t* NiPixelData::GetPixels(unsigned int uiLevel, unsigned int uiFace) const
{
    return const_cast<NiPixelData*>(this)->GetPixels(uiLevel, uiFace);
}

// The caller must keep x and y inside the level, as only level and face are checked. In a level 4
// pixels wide with a stride of 4, the pixel at x 2, y 1 lies (2 + 4) * 4 = 24 bytes in.
uint8_t* NiPixelData::GetPixelAddress(unsigned int uiX, unsigned int uiY, unsigned int uiLevel, unsigned int uiFace)
{
    if (m_kPixelFormat.IsCompressed())
        return nullptr;
    uint8_t* pucLevel = GetPixels(uiLevel, uiFace);
    if (!pucLevel)
        return nullptr;
    return pucLevel + (size_t(uiX) + size_t(uiY) * m_puiWidth[uiLevel]) * m_uiPixelStride;
}

// Reverses the bytes of each unit in all levels and faces. Returns false, with pixels and flags
// untouched, when the format has no suitable unit, such as four 8-bit components.
bool NiPixelData::SwapEndianness()
{
    unsigned int uiUnit = 0;
    bool bSame = true;
    for (unsigned int i = 0; i < NiPixelFormat::NUM_COMPS; i++)
    {
        const NiPixelFormat::ComponentDesc& kComp = m_kPixelFormat.GetComponent(i);
        // The first empty component ends the list; those behind it do not affect the choice of
        // unit.
        if (kComp.m_eType == NiPixelFormat::COMP_EMPTY)
            break;
        if (i == 0)
            uiUnit = kComp.m_ucBPC;
        else if (kComp.m_ucBPC != uiUnit)
            bSame = false;
    }
    // A 16-bit pixel is swapped as a whole even when its components differ in width. Otherwise the
    // components must share a width of 16, 32 or 64 bits, so four 16-bit components are swapped
    // two bytes at a time.
    if (m_kPixelFormat.GetBitsPerPixel() == 16)
        uiUnit = 16;
    else if (!bSame || (uiUnit != 16 && uiUnit != 32 && uiUnit != 64))
        return false;

    const unsigned int uiBytes = uiUnit / 8;
    for (unsigned int f = 0; f < m_uiFaces; f++)
    {
        for (unsigned int j = 0; j < m_uiMipmapLevels; j++)
        {
            uint8_t* puc = GetPixels(j, f);
            // Rounds down, so bytes at the end of a level that do not fill a unit stay as they
            // are.
            size_t n = GetSizeInBytes(j) / uiBytes;
            for (size_t k = 0; k < n; k++, puc += uiBytes)
                std::reverse(puc, puc + uiBytes);
        }
    }
    // The flag is toggled together with the bytes, so a second call restores both.
    m_kPixelFormat.SetFlags(m_kPixelFormat.GetFlags() ^ NiPixelFormat::FLAG_LITTLE_ENDIAN);
    // The pixels changed in place, and only a new revision number shows that to someone holding
    // the old one.
    m_uiRevID++;
    return true;
}

void NiPixelData::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    m_kPixelFormat.LoadBinary(kStream);
    // The palette's link ID must be consumed here even when there is no palette, because
    // SaveBinary writes it in each case.
    kStream.ReadLinkID();

    uint32_t uiLevels = 0, uiStride = 0;
    NiStreamLoadFields(kStream, uiLevels, uiStride);
    // Guards the local arrays below, which hold at most MAX_MIPMAP_LEVELS entries and the closing
    // offset.
    if (uiLevels == 0 || uiLevels > MAX_MIPMAP_LEVELS)
    {
        kStream.SetCorrupt("pixel data with a bad mipmap level count");
        return;
    }
    unsigned int auiW[MAX_MIPMAP_LEVELS], auiH[MAX_MIPMAP_LEVELS], auiO[MAX_MIPMAP_LEVELS + 1];
    for (unsigned int i = 0; i < uiLevels; i++)
    {
        NiStreamLoadFields(kStream, auiW[i], auiH[i], auiO[i]);
    }
    NiStreamLoadBinary(kStream, auiO[uiLevels]);
    uint32_t uiFaces = 1;
    if (kStream.GetFileVersion() > NI_STREAM_VERSION(10, 3, 0, 5))
        NiStreamLoadBinary(kStream, uiFaces);
    if (kStream.HasFailed())
        return;

    // The level table must describe the pixels that follow: offsets rising from 0, each level
    // at least as large as its size in this format.
    bool bValid = auiO[0] == 0 && uiFaces >= 1 && uiFaces <= 6;
    for (unsigned int i = 0; bValid && i < uiLevels; i++)
    {
        // The order of the two tests matters: falling offsets are caught before the subtraction
        // could wrap to a huge size.
        if (auiO[i + 1] < auiO[i] || auiO[i + 1] - auiO[i] < ComputeLevelSize(m_kPixelFormat, auiW[i], auiH[i]))
            bValid = false;
        // The stride comes from the stream and GetPixelAddress multiplies by it, so it must not
        // carry a pixel beyond its level. A stride of 8 on a 4 by 4 level needs 128 bytes and
        // fails if the level holds only 64.
        if (!m_kPixelFormat.IsCompressed() && m_kPixelFormat.GetBitsPerPixel() >= 8 &&
            uint64_t(uiStride) * auiW[i] * auiH[i] > uint64_t(auiO[i + 1] - auiO[i]))
            bValid = false;
    }
    const uint64_t ullTotal = uint64_t(auiO[uiLevels]) * uiFaces;
    // CheckArraySize takes a 32-bit count, so the total is capped for the call and a plain cast
    // cannot turn a huge value into a small one. The last test then refuses totals that were
    // capped.
    if (!bValid || !kStream.CheckArraySize(static_cast<unsigned int>(std::min<uint64_t>(ullTotal, 0xFFFFFFFFu)), 1) ||
        ullTotal > 0xFFFFFFFFu)
    {
        kStream.SetCorrupt("pixel data with a bad level table");
        return;
    }
    m_uiPixelStride = uiStride;
    // Reached only with a checked table, so until this point a rejected stream leaves the present
    // block in place.
    if (!AllocateData(uiLevels, uiFaces, auiO[uiLevels]))
    {
        kStream.SetCorrupt("pixel data too large");
        return;
    }
    std::memcpy(m_puiWidth, auiW, uiLevels * sizeof(unsigned int));
    std::memcpy(m_puiHeight, auiH, uiLevels * sizeof(unsigned int));
    // Also overwrites the closing offset, with the same face size that AllocateData has just
    // stored.
    std::memcpy(m_puiOffsetInBytes, auiO, (uiLevels + 1) * sizeof(unsigned int));
    kStream.ReadData(m_pucPixels, static_cast<unsigned int>(ullTotal), 1);
}

NiImplementOneLinkStream(NiPixelData, NiObject, m_spPalette, NiPalette);

// The order has to match LoadBinary, with the face size written directly after the level entries
// as their closing offset. The face count is always written.
void NiPixelData::SaveBinary(NiStream& kStream)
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
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_uiFaces));
    if (m_pucPixels)
        kStream.WriteData(m_pucPixels, static_cast<unsigned int>(GetTotalSizeInBytes()), 1);
}

bool NiPixelData::IsEqual(NiObject* pkObject)
{
    // The kind check has to pass before the cast; the tables and pixels read below exist only in
    // this class.
    if (!NiObject::IsEqual(pkObject) || !NiIsKindOf(NiPixelData, pkObject))
        return false;
    NiPixelData* pkOther = static_cast<NiPixelData*>(pkObject);
    if (m_kPixelFormat != pkOther->m_kPixelFormat)
        return false;
    if (m_spPalette && (!pkOther->m_spPalette || !m_spPalette->IsEqual(pkOther->m_spPalette)))
        return false;
    if (m_uiMipmapLevels != pkOther->m_uiMipmapLevels || m_uiPixelStride != pkOther->m_uiPixelStride ||
        m_uiFaces != pkOther->m_uiFaces)
        return false;
    // Both objects have the same number of levels by now, so one index fits both tables.
    for (unsigned int i = 0; i < m_uiMipmapLevels; i++)
    {
        if (m_puiWidth[i] != pkOther->m_puiWidth[i] || m_puiHeight[i] != pkOther->m_puiHeight[i] ||
            m_puiOffsetInBytes[i] != pkOther->m_puiOffsetInBytes[i])
            return false;
    }
    if (GetFaceSizeInBytes() != pkOther->GetFaceSizeInBytes())
        return false;
    // With no bytes to compare the pixel pointers may be null, so memcmp is skipped. Otherwise all
    // faces are compared, and equal face sizes and counts guarantee that both blocks are long
    // enough.
    return GetTotalSizeInBytes() == 0 || std::memcmp(m_pucPixels, pkOther->m_pucPixels, GetTotalSizeInBytes()) == 0;
}

void NiPixelData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPixelData::ms_RTTI.GetName()),
                       NiViewerStringUInt("Width", GetWidth(0)), NiViewerStringUInt("Height", GetHeight(0)),
                       NiViewerStringUInt("m_uiMipmapLevels", m_uiMipmapLevels),
                       NiViewerStringUInt("m_uiFaces", m_uiFaces),
                       NiViewerStringUInt("TotalSizeInBytes", static_cast<uint32_t>(GetTotalSizeInBytes())),
                       NiViewerStringUInt("FaceSizeInBytes", static_cast<uint32_t>(GetFaceSizeInBytes())));
}
