/*
 * Keeps a growable array of pixel rectangles that share one texturing property, and records in
 * dirty flags what has changed for the renderer. Rectangles enter through AppendRect, whether
 * added by a caller, loaded or cloned, and AddNewScreenRect also flags the new count. The file
 * holds the rectangle count, the rectangles field by field and one link to the texturing property.
 */
#include "engine/main/NiScreenTexture.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstring>

NiImplementRTTI(NiScreenTexture, NiObject);
NiImplementCreateObject(NiScreenTexture);

namespace
{
// Bytes of one rectangle in a file: six 16-bit fields and four floats.
const unsigned int SCREEN_RECT_FILE_SIZE = 28;
} // namespace

NiScreenTexture::NiScreenTexture()
    : m_pkRects(nullptr), m_uiCapacity(0), m_uiNumRects(0), m_usDirtyFlags(0), m_pkRendererData(nullptr)
{}

// The base texture is clamped in both directions and replaces the underlying colour mode, and all
// flags are set so that the renderer data is built in full.
NiScreenTexture::NiScreenTexture(NiTexture* pkTexture) : NiScreenTexture()
{
    m_spTexProp = new NiTexturingProperty;
    m_spTexProp->SetBaseTexture(pkTexture);
    m_spTexProp->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    m_spTexProp->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    m_usDirtyFlags = EVERYTHING_MASK;
}

NiScreenTexture::~NiScreenTexture()
{
    // The renderer is told first, while the rectangles and the renderer data still exist; the data
    // is deleted after that.
    NiRenderer::RemoveScreenTextureRendererData(this);
    delete m_pkRendererData;
    m_pkRendererData = nullptr;
    m_spTexProp = nullptr;
    delete[] m_pkRects;
}

// Existing rectangles are kept: asking for 1 while 3 are stored gives a capacity of 3. A change of
// capacity moves the array, so references from GetScreenRect become invalid. Zero with no
// rectangles leaves a null array.
void NiScreenTexture::SetCapacity(unsigned int uiCapacity)
{
    if (uiCapacity < m_uiNumRects)
        uiCapacity = m_uiNumRects;
    if (uiCapacity == m_uiCapacity)
        return;
    ScreenRect* pkNew = uiCapacity ? new ScreenRect[uiCapacity] : nullptr;
    for (unsigned int i = 0; i < m_uiNumRects; i++)
        pkNew[i] = m_pkRects[i];
    delete[] m_pkRects;
    m_pkRects = pkNew;
    m_uiCapacity = uiCapacity;
}

// Capacity doubles when full, from 0 to 1, 2, 4 and so on, which keeps repeated adding cheap. The
// rectangle passed in must not be an element of this array, since growing frees the old storage
// before the copy. Dirty flags are left to the caller.
void NiScreenTexture::AppendRect(const ScreenRect& kRect)
{
    if (m_uiNumRects == m_uiCapacity)
        SetCapacity(m_uiCapacity ? m_uiCapacity * 2 : 1);
    m_pkRects[m_uiNumRects++] = kRect;
}

unsigned int NiScreenTexture::AddNewScreenRect(int16_t sTop, int16_t sLeft, uint16_t usWidth, uint16_t usHeight,
                                               uint16_t usTexTop, uint16_t usTexLeft, const NiColorA& kColor)
{
    AppendRect(ScreenRect(sTop, sLeft, usWidth, usHeight, usTexTop, usTexLeft, kColor));
    m_usDirtyFlags |= RECTANGLE_COUNT_MASK;
    return m_uiNumRects - 1;
}

// The storage stays allocated, so refilling up to the old capacity needs no allocation.
void NiScreenTexture::RemoveAllScreenRects()
{
    m_uiNumRects = 0;
    m_usDirtyFlags |= RECTANGLE_COUNT_MASK;
}

void NiScreenTexture::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    uint32_t uiCount = 0;
    if (!kStream.LoadArraySize(uiCount, SCREEN_RECT_FILE_SIZE))
        return;
    // Reserving the full count up front spares the loop from regrowing the array.
    SetCapacity(m_uiNumRects + uiCount);
    for (uint32_t i = 0; i < uiCount && !kStream.HasFailed(); i++)
    {
        ScreenRect kRect;
        // The field order is the file layout and has to stay the same as in SaveBinary.
        NiStreamLoadFields(kStream, kRect.m_sPixTop, kRect.m_sPixLeft, kRect.m_usPixWidth, kRect.m_usPixHeight,
                           kRect.m_usTexTop, kRect.m_usTexLeft, kRect.m_kColor.r, kRect.m_kColor.g, kRect.m_kColor.b,
                           kRect.m_kColor.a);
        AppendRect(kRect);
    }
    kStream.ReadLinkID();
}

NiImplementOneLinkStream(NiScreenTexture, NiObject, m_spTexProp, NiTexturingProperty);

void NiScreenTexture::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_uiNumRects));
    for (unsigned int i = 0; i < m_uiNumRects; i++)
    {
        const ScreenRect& kRect = m_pkRects[i];
        NiStreamSaveFields(kStream, kRect.m_sPixTop, kRect.m_sPixLeft, kRect.m_usPixWidth, kRect.m_usPixHeight,
                           kRect.m_usTexTop, kRect.m_usTexLeft, kRect.m_kColor.r, kRect.m_kColor.g, kRect.m_kColor.b,
                           kRect.m_kColor.a);
    }
    kStream.SaveLinkID(m_spTexProp);
}

// Rectangles must match in order as well as in value. Capacity, dirty flags and renderer data are
// not compared.
bool NiScreenTexture::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiScreenTexture* pkOther = static_cast<NiScreenTexture*>(pkObject);
    if (m_uiNumRects != pkOther->m_uiNumRects)
        return false;
    for (unsigned int i = 0; i < m_uiNumRects; i++)
        if (m_pkRects[i] != pkOther->m_pkRects[i])
            return false;
    return NiLinksEqual(m_spTexProp, pkOther->m_spTexProp);
}

// Rectangles are copied, but the texturing property is shared with the source, so a change to that
// property shows in both. The renderer data pointer is not copied, because each object deletes its
// own.
void NiScreenTexture::CopyMembers(NiScreenTexture* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
    for (unsigned int i = 0; i < m_uiNumRects; i++)
        pkDest->AppendRect(m_pkRects[i]);
    pkDest->m_spTexProp = m_spTexProp;
    pkDest->m_usDirtyFlags = m_usDirtyFlags;
}

NiImplementCreateClone(NiScreenTexture);

void NiScreenTexture::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
}
