/*
 * Owns a table of color entries, streamed at four bytes each, and asks the renderer, if there is
 * one, to build its data once a constructor or LoadBinary has filled the table. Each palette also
 * links itself into one doubly linked list during construction and leaves it on destruction.
 * PaletteListLock guards the links of that list, not the entries of a palette.
 */
#include "engine/main/NiPalette.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/system/NiCriticalSection.h"

#include <cstring>

NiImplementRTTI(NiPalette, NiObject);
NiImplementCreateObject(NiPalette);

NiPalette* NiPalette::ms_pkHead = nullptr;
NiPalette* NiPalette::ms_pkTail = nullptr;

namespace
{
NiCriticalSection& PaletteListLock()
{
    // Built on first use, so a palette constructed during static initialization already finds a
    // working lock.
    static NiCriticalSection s_kLock;
    return s_kLock;
}
} // namespace

NiPalette::NiPalette()
    : m_bAlpha(false),
      m_uiEntries(0),
      m_pkPalette(nullptr),
      m_uiRevID(1),
      m_pkRendererData(nullptr),
      m_pkPrev(nullptr),
      m_pkNext(nullptr)
{
    AddToList();
}

NiPalette::NiPalette(bool bHasAlpha, unsigned int uiNumEntries, const PaletteEntry* pkEntries)
    : m_bAlpha(bHasAlpha),
      m_uiEntries(0),
      m_pkPalette(nullptr),
      m_uiRevID(1),
      m_pkRendererData(nullptr),
      m_pkPrev(nullptr),
      m_pkNext(nullptr)
{
    Allocate(uiNumEntries);
    // Without source entries the table keeps the zeros that Allocate gave it.
    if (pkEntries && uiNumEntries)
        std::memcpy(m_pkPalette, pkEntries, sizeof(PaletteEntry) * uiNumEntries);
    if (NiRenderer* pkRenderer = NiRenderer::GetRenderer())
        pkRenderer->CreatePaletteRendererData(this);
    AddToList();
}

// The copy gets its own table, renderer data and place in the list; no pointer is shared with the
// source.
NiPalette::NiPalette(const NiPalette& kOther) : NiPalette(kOther.m_bAlpha, kOther.m_uiEntries, kOther.m_pkPalette)
{}

NiPalette::~NiPalette()
{
    // Leaves the list before anything is freed, so the list never leads to a palette whose table
    // is gone.
    RemoveFromList();
    delete m_pkRendererData;
    delete[] m_pkPalette;
}

void NiPalette::Allocate(unsigned int uiNumEntries)
{
    delete[] m_pkPalette;
    // The parentheses zero the new entries. Old contents are dropped, not carried over, and a
    // count of 0 gives a null table.
    m_pkPalette = uiNumEntries ? new PaletteEntry[uiNumEntries]() : nullptr;
    m_uiEntries = uiNumEntries;
}

void NiPalette::Assign(const NiPalette& kOther)
{
    if (&kOther == this)
        return;
    // The renderer data belongs to the old entries, so it goes before they are replaced. The
    // palette's place in the list stays as it is.
    delete m_pkRendererData;
    m_pkRendererData = nullptr;
    m_bAlpha = kOther.m_bAlpha;
    m_uiRevID = 1;
    if (m_uiEntries != kOther.m_uiEntries)
        Allocate(kOther.m_uiEntries);
    if (m_uiEntries)
        std::memcpy(m_pkPalette, kOther.m_pkPalette, sizeof(PaletteEntry) * m_uiEntries);
}

void NiPalette::AddToList()
{
    PaletteListLock().Lock();
    m_pkPrev = ms_pkTail;
    m_pkNext = nullptr;
    if (ms_pkTail)
        ms_pkTail->m_pkNext = this;
    else
        ms_pkHead = this;
    ms_pkTail = this;
    PaletteListLock().Unlock();
}

void NiPalette::RemoveFromList()
{
    PaletteListLock().Lock();
    // No predecessor means either the head or a palette that isn't listed; the comparison tells
    // them apart. As the links are cleared at the end, a second call changes nothing.
    if (m_pkPrev)
        m_pkPrev->m_pkNext = m_pkNext;
    else if (ms_pkHead == this)
        ms_pkHead = m_pkNext;
    if (m_pkNext)
        m_pkNext->m_pkPrev = m_pkPrev;
    else if (ms_pkTail == this)
        ms_pkTail = m_pkPrev;
    m_pkPrev = m_pkNext = nullptr;
    PaletteListLock().Unlock();
}

void NiPalette::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    uint8_t ucAlpha = 0;
    NiStreamLoadBinary(kStream, ucAlpha);
    m_bAlpha = ucAlpha != 0;
    uint32_t uiEntries = 0;
    // On failure the old table stays, though the alpha flag has already been replaced.
    if (!kStream.LoadArraySize(uiEntries, 4))
        return;
    if (uiEntries != m_uiEntries)
        Allocate(uiEntries);
    if (uiEntries)
        kStream.ReadData(m_pkPalette, uiEntries * 4, 1);
    // Comes after the read, so that the renderer sees the loaded entries.
    if (NiRenderer* pkRenderer = NiRenderer::GetRenderer())
        pkRenderer->CreatePaletteRendererData(this);
}

NiImplementBaseStreamLinks(NiPalette, NiObject);

void NiPalette::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    NiStreamSaveFields(kStream, static_cast<uint8_t>(m_bAlpha ? 1 : 0), static_cast<uint32_t>(m_uiEntries));
    if (m_uiEntries)
        kStream.WriteData(m_pkPalette, m_uiEntries * 4, 1);
}

bool NiPalette::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject) || !NiIsKindOf(NiPalette, pkObject))
        return false;
    NiPalette* pkOther = static_cast<NiPalette*>(pkObject);
    if (m_bAlpha != pkOther->m_bAlpha || m_uiEntries != pkOther->m_uiEntries)
        return false;
    // An empty palette has a null table, so memcmp is reached only with entries; 256 of them
    // compare 1024 bytes.
    return m_uiEntries == 0 || std::memcmp(m_pkPalette, pkOther->m_pkPalette, m_uiEntries * 4) == 0;
}

void NiPalette::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPalette::ms_RTTI.GetName()));
}
