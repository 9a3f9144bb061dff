/*
 * Keeps the live textures in a doubly linked list and builds the images shown for unusable ones.
 * The constructor appends to the list and the destructor unlinks, both under one lock that code
 * walking the list takes through LockTextureList. Error images are made on first request in one
 * shared pixel format, cached by kind, and dropped when that format is set again.
 */
#include "engine/main/NiTexture.h"

#include "engine/main/NiViewerStrings.h"
#include "engine/system/NiCriticalSection.h"

NiImplementRTTI(NiTexture, NiObjectNET);

const NiTexture::FormatPrefs NiTexture::ms_kDefaultPrefs;
NiTexture* NiTexture::ms_pkHead = nullptr;
NiTexture* NiTexture::ms_pkTail = nullptr;
bool NiTexture::ms_bMipmapByDefault = false;

namespace
{
NiCriticalSection& TextureListLock()
{
    // Built on first use, so a texture constructed during static initialisation already finds a
    // working lock.
    static NiCriticalSection s_kLock;
    return s_kLock;
}

NiPixelDataPtr g_aspErrorImages[10];
// Made on first use: the format constants are objects of another file, whose initialisation
// order against this one is not fixed.
NiPixelFormat& ErrorFormat()
{
    static NiPixelFormat s_kFormat = NiPixelFormat::RGBA32;
    return s_kFormat;
}
} // namespace

NiTexture::NiTexture() : m_pkRendererData(nullptr), m_pkPrev(nullptr), m_pkNext(nullptr)
{
    LockTextureList();
    // New textures go to the tail, so a walk from the head meets them in order of construction.
    m_pkPrev = ms_pkTail;
    if (ms_pkTail)
        ms_pkTail->m_pkNext = this;
    else
        ms_pkHead = this;
    ms_pkTail = this;
    UnlockTextureList();
}

NiTexture::~NiTexture()
{
    delete m_pkRendererData;
    LockTextureList();
    // Without a predecessor the head moves on, but only if it really is this texture; the tail is
    // treated the same way below.
    if (m_pkPrev)
        m_pkPrev->m_pkNext = m_pkNext;
    else if (ms_pkHead == this)
        ms_pkHead = m_pkNext;
    if (m_pkNext)
        m_pkNext->m_pkPrev = m_pkPrev;
    else if (ms_pkTail == this)
        ms_pkTail = m_pkPrev;
    UnlockTextureList();
}

void NiTexture::LockTextureList()
{
    TextureListLock().Lock();
}

void NiTexture::UnlockTextureList()
{
    TextureListLock().Unlock();
}

void NiTexture::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObjectNET::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiTexture::ms_RTTI.GetName()));
}

NiPixelData* NiTexture::GetErrorPixelData(NiTexture*, int32_t iKind)
{
    if (iKind >= 0)
        return nullptr;
    // Dropping the sign bit leaves the table index: 0x80000003 becomes 3, while -1 becomes
    // 0x7FFFFFFF and is refused.
    const uint32_t uiIndex = static_cast<uint32_t>(iKind) & 0x7FFFFFFF;
    if (uiIndex > 9)
        return nullptr;
    // The cache owns the image; the caller gets a plain pointer that lasts until the cache is
    // released, unless it takes its own reference.
    if (g_aspErrorImages[uiIndex])
        return g_aspErrorImages[uiIndex];

    struct Colours
    {
        float a[3], b[3];
        unsigned int faces;
    };
    const float B[3] = {0, 0, 1}, Y[3] = {1, 1, 0}, G[3] = {0, 1, 0}, R[3] = {1, 0, 0}, C[3] = {0, 1, 1},
                M[3] = {1, 0, 1};
    auto Set = [](Colours& k, const float* a, const float* b, unsigned int f) {
        for (int i = 0; i < 3; i++)
        {
            k.a[i] = a[i];
            k.b[i] = b[i];
        }
        k.faces = f;
    };
    Colours k;
    // The last argument is the number of faces. Kinds 0 and 5 take the default, and with two equal
    // colours the image is plain, as for kind 6.
    switch (uiIndex)
    {
    case 1: Set(k, B, Y, 1); break;
    case 2: Set(k, G, R, 6); break;
    case 3: Set(k, C, Y, 1); break;
    case 4: Set(k, R, Y, 1); break;
    case 6: Set(k, C, C, 1); break;
    case 7: Set(k, G, Y, 6); break;
    case 8: Set(k, G, M, 6); break;
    case 9: Set(k, G, C, 6); break;
    default: Set(k, M, M, 1); break;
    }
    NiPixelData* pkData = new NiPixelData(32, 32, ErrorFormat(), 1, k.faces);
    if (!pkData->IsValid() || pkData->GetPixelStride() == 0)
    {
        delete pkData;
        return nullptr;
    }
    const NiPixelFormat::ChannelMasks kMasks(ErrorFormat());
    // Scales each channel to 0..255, moves it to its place in the pixel and masks it; alpha is
    // always full.
    auto Pack = [&](const float* c) {
        uint32_t p = 0;
        const float af[4] = {c[0], c[1], c[2], 1.0f};
        for (int i = 0; i < 4; i++)
            p |= (uint32_t(af[i] * 255.0f) << kMasks.m_auiShift[i]) & kMasks.m_auiMask[i];
        return p;
    };
    const uint32_t p0 = Pack(k.a), p1 = Pack(k.b);
    const unsigned int uiStride = pkData->GetPixelStride();
    for (unsigned int f = 0; f < k.faces; f++)
        for (unsigned int r = 0; r < 32; r++)
            for (unsigned int c = 0; c < 32; c++)
            {
                // Squares of 16 pixels: row 20, column 5 gives 1 and 0, which differ, so the
                // second colour is used.
                const uint32_t p = (r / 16 == c / 16) ? p0 : p1;
                uint8_t* puc = pkData->GetPixelAddress(c, r, 0, f);
                // Writes the packed value low byte first, and no more than the four bytes it has.
                for (unsigned int i = 0; i < uiStride && i < 4; i++)
                    puc[i] = static_cast<uint8_t>(p >> (8 * i));
            }
    g_aspErrorImages[uiIndex] = pkData;
    return pkData;
}

void NiTexture::SetErrorPixelFormat(const NiPixelFormat& kFormat)
{
    ErrorFormat() = kFormat;
    // Cached images are still in the old format; the next request builds them anew.
    ReleaseErrorPixelData();
}

void NiTexture::ReleaseErrorPixelData()
{
    for (NiPixelDataPtr& sp : g_aspErrorImages)
        sp = nullptr;
}
