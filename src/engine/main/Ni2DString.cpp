/*
 * Draws a font string as textured quads on the screen, with one NiScreenElements object for each
 * texture page of the font. CreateScreenElements makes the page objects and their render
 * properties, and UpdateStrings fills them with glyph quads. Draw joins the two: it creates the
 * pages when the first is absent, otherwise lays the text out again if m_bModified is set, then
 * renders the pages that exist. Setters only raise that flag, so several changes between two draws
 * cost one layout.
 */
#include "engine/main/Ni2DString.h"

#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiRenderTargetGroup.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiZBufferProperty.h"

// The target is kept as a plain pointer and must outlive the string; null selects the renderer's
// default target at layout time.
Ni2DString::Ni2DString(NiFont* pkFont, unsigned int uiFlags, unsigned int uiMaxStringLen, const char* pcString,
                       const NiColorA& kColor, short sX, short sY, unsigned char ucDirection,
                       unsigned short usPointSize, NiRenderTargetGroup* pkTarget)
    : NiFontString(pkFont, uiFlags, uiMaxStringLen, pcString, kColor, ucDirection),
      m_usPointSize(usPointSize),
      m_sX(sX),
      m_sY(sY),
      m_pkRenderTarget(pkTarget)
{
    // The page objects made next hold no quads, so the flag must be up for Draw to lay out the
    // text.
    m_bModified = true;
    CreateScreenElements();
}

Ni2DString::~Ni2DString()
{
    m_kScreenElements.RemoveAll();
}

NiScreenElements* Ni2DString::GetScreenElements(unsigned int uiPage) const
{
    // Null covers both an index past the last page and a slot that was left empty.
    return uiPage < m_kScreenElements.GetSize() ? static_cast<NiScreenElements*>(m_kScreenElements.GetAt(uiPage))
                                                : nullptr;
}

void Ni2DString::CreateScreenElements()
{
    if (!m_spFont)
        return;
    unsigned int uiPages = m_spFont->GetNumTextures();
    bool bEmpty = !m_pusString || m_pusString[0] == 0;
    // Without text the missing slots are filled with null, and Draw calls here again while page 0
    // is null. Slots that already exist are left alone.
    if (bEmpty)
    {
        for (unsigned int i = m_kScreenElements.GetSize(); i < uiPages; i++)
            m_kScreenElements.SetAtGrow(i, nullptr);
        return;
    }

    // Capacity is capped at 65535 characters. A glyph takes one quad of four vertices and two
    // triangles, so a maximum of 100 characters gives 400 vertices and 200 triangles on every
    // page, as all the text may fall on one.
    int iMax = static_cast<int>(m_uiMaxLength < 0xFFFF ? m_uiMaxLength : 0xFFFF);
    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetFlags(0x00ED);
    NiVertexColorProperty* pkVertexColor = new NiVertexColorProperty;
    pkVertexColor->SetFlags(0x0018);
    NiZBufferProperty* pkZBuffer = new NiZBufferProperty;
    pkZBuffer->SetFlags(0x000C);
    // These three properties are shared by all pages. The smart pointers hold them during the loop
    // and release them if the font has no textures.
    NiPropertyPtr spAlpha = pkAlpha, spVertexColor = pkVertexColor, spZBuffer = pkZBuffer;

    for (unsigned int i = 0; i < uiPages; i++)
    {
        NiScreenElementsData* pkData = new NiScreenElementsData(true, true, 1, iMax, 20, 4 * iMax, 80, 2 * iMax, 40);
        NiScreenElements* pkElements = new NiScreenElements(pkData);
        m_kScreenElements.SetAtGrow(i, pkElements);
        // The texture differs from page to page, so this property cannot be shared like the
        // others.
        NiTexturingProperty* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetBaseTexture(m_spFont->GetTexture(i));
        pkElements->AttachProperty(pkTexturing);
        pkElements->AttachProperty(spAlpha);
        pkElements->AttachProperty(spVertexColor);
        pkElements->AttachProperty(spZBuffer);
        // Runs after the last attach so that the property state is built with all four properties
        // in the list.
        pkElements->UpdateProperties();
        pkElements->UpdateEffects();
    }
}

void Ni2DString::Draw(NiRenderer* pkRenderer)
{
    // UpdateStrings is not called when page 0 was missing on entry, and the flag stays as it was.
    if (!GetScreenElements(0))
        CreateScreenElements();
    else if (m_bModified)
        UpdateStrings(pkRenderer);
    for (unsigned int i = 0; i < m_kScreenElements.GetSize(); i++)
    {
        if (NiScreenElements* pkElements = GetScreenElements(i))
            pkElements->RenderImmediate(pkRenderer);
    }
}

void Ni2DString::SetPosition(short sX, short sY)
{
    // An unchanged position returns early and so avoids a full layout on the next draw.
    if (sX == m_sX && sY == m_sY)
        return;
    m_sX = sX;
    m_sY = sY;
    m_bModified = true;
}

void Ni2DString::SetPointSize(unsigned short usPointSize)
{
    if (usPointSize == m_usPointSize)
        return;
    m_usPointSize = usPointSize;
    m_bModified = true;
}

void Ni2DString::UpdateStrings(NiRenderer* pkRenderer)
{
    // The early returns down to the screen size test leave m_bModified set, so a later draw tries
    // again.
    if (!m_bModified || !m_spFont || !m_pusString)
        return;
    const NiRenderTargetGroup* pkTarget = m_pkRenderTarget;
    if (!pkTarget && pkRenderer)
        pkTarget = pkRenderer->GetDefaultRenderTargetGroup();
    if (!pkTarget)
        return;
    float fScreenWidth = static_cast<float>(pkTarget->GetWidth(0));
    float fScreenHeight = static_cast<float>(pkTarget->GetHeight(0));
    // Both sizes are divisors in AddGlyphQuad, so an empty target must stop the layout here.
    if (fScreenWidth <= 0.0f || fScreenHeight <= 0.0f)
        return;

    // Old quads go first, because the loop below only inserts and would otherwise draw the new
    // text over the old.
    for (unsigned int i = 0; i < m_kScreenElements.GetSize(); i++)
        if (NiScreenElements* pkElements = GetScreenElements(i))
            pkElements->GetScreenElementsData()->RemoveAll();

    NiColorA kColor = (m_uiStringFlags & COLORED) ? m_kColor : NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
    // Point size 0 keeps the font's own size. With point size 24 and a font height of 16 the scale
    // is 1.5, and a character height of 20 then gives an advance of 30 pixels.
    float fScale = 1.0f;
    if (m_usPointSize && m_spFont->GetHeight())
        fScale = static_cast<float>(m_usPointSize) / static_cast<float>(m_spFont->GetHeight());
    unsigned short usAdvance = static_cast<unsigned short>(static_cast<int>(m_spFont->GetCharHeight() * fScale));
    bool bCentered = (m_uiStringFlags & CENTERED) != 0;

    // The start of a centred line whose extent is (w, h).
    auto CentredAlong = [&](const unsigned short* pusLine, bool bVertical) {
        // Gives half the line's scaled length in whole pixels, cut to an integer before halving:
        // 101 becomes 50. Callers subtract or add it depending on the direction of writing.
        float fWidth = 0.0f, fHeight = 0.0f;
        m_spFont->GetTextLineExtent(pusLine, fWidth, fHeight, m_ucDirection);
        int iHalf = static_cast<int>((bVertical ? fHeight : fWidth) * fScale) / 2;
        return iHalf;
    };

    short sX = m_sX, sY = m_sY;
    short sX0 = m_sX, sY0 = m_sY;
    if (bCentered)
    {
        // Directions 0 and 1 run along x, 2 and 3 along y, so the length is measured on the
        // matching axis and the line count is spread over the other.
        int iHalf = CentredAlong(m_pusString, m_ucDirection >= 2);
        unsigned int uiAcross =
            m_ucDirection >= 2 ? m_spFont->GetMaxGlyphWidth() * m_uiNumLines : usAdvance * m_uiNumLines;
        // The pen starts at the end of the line where writing begins. With m_sX 400 and a half
        // length of 50, direction 0 starts at 350 and runs right, while direction 1 starts at 450
        // and runs left.
        switch (m_ucDirection)
        {
        case 0:
            sX = static_cast<short>(m_sX - iHalf);
            sY = static_cast<short>(m_sY - static_cast<int>(uiAcross / 2));
            break;
        case 1:
            sX = static_cast<short>(m_sX + iHalf);
            sY = static_cast<short>(m_sY - static_cast<int>(uiAcross / 2));
            break;
        case 2:
            sX = static_cast<short>(m_sX - static_cast<int>(uiAcross / 2));
            sY = static_cast<short>(m_sY - iHalf);
            break;
        case 3:
            sX = static_cast<short>(m_sX - static_cast<int>(uiAcross / 2));
            sY = static_cast<short>(m_sY + iHalf);
            break;
        default: break;
        }
        sX0 = sX;
    }

    for (unsigned int i = 0; i < m_uiStringLength && m_pusString[i]; i++)
    {
        unsigned short usCode = m_pusString[i];
        float afUVs[4];
        m_spFont->GetCharUVs(usCode, afUVs);
        // Texture coordinates are fractions of the page, so the page size turns them into pixels:
        // a span of 0.125 on a 256 pixel page at scale 1.5 is 48 pixels. A glyph without a page
        // gets size zero.
        NiSourceTexture* pkPage = m_spFont->GetTexture(m_spFont->GetTexturePage(usCode));
        float fTexWidth = pkPage ? static_cast<float>(pkPage->GetWidth()) : 0.0f;
        float fTexHeight = pkPage ? static_cast<float>(pkPage->GetHeight()) : 0.0f;
        unsigned short usGlyphWidth =
            static_cast<unsigned short>(static_cast<int>((afUVs[2] - afUVs[0]) * fTexWidth * fScale));
        unsigned short usGlyphHeight =
            static_cast<unsigned short>(static_cast<int>((afUVs[3] - afUVs[1]) * fTexHeight * fScale));

        // A line feed draws nothing. It moves the pen one advance across the lines and returns it
        // to the line start; centred text measures the following line anew, since each line has
        // its own length.
        if (usCode == 10)
        {
            const unsigned short* pusNext = &m_pusString[i + 1];
            switch (m_ucDirection)
            {
            case 0:
            case 1:
                sY = static_cast<short>(sY + usAdvance);
                if (!bCentered)
                    sX = sX0;
                else if (m_ucDirection == 0)
                    sX = static_cast<short>(m_sX - CentredAlong(pusNext, false));
                else
                    sX = static_cast<short>(m_sX + CentredAlong(pusNext, false));
                break;
            case 2:
            case 3:
                sX = static_cast<short>(sX + usAdvance);
                if (!bCentered)
                    sY = sY0;
                else if (m_ucDirection == 2)
                    sY = static_cast<short>(m_sY - CentredAlong(pusNext, true));
                else
                    sY = static_cast<short>(m_sY + CentredAlong(pusNext, true));
                break;
            default: break;
            }
            continue;
        }

        // A quad is placed by its lowest x and y, so the directions that run backwards move the
        // pen before drawing. In direction 1 a pen at 100 and a width of 12 put the glyph at 88
        // and leave the pen there.
        switch (m_ucDirection)
        {
        case 0:
            AddGlyphQuad(usCode, sX, sY, usGlyphWidth, usGlyphHeight, afUVs, fScreenWidth, fScreenHeight, kColor);
            sX = static_cast<short>(sX + usGlyphWidth);
            break;
        case 1:
            sX = static_cast<short>(sX - usGlyphWidth);
            AddGlyphQuad(usCode, sX, sY, usGlyphWidth, usGlyphHeight, afUVs, fScreenWidth, fScreenHeight, kColor);
            break;
        case 2:
            AddGlyphQuad(usCode, sX, sY, usGlyphWidth, usGlyphHeight, afUVs, fScreenWidth, fScreenHeight, kColor);
            sY = static_cast<short>(sY + usAdvance);
            break;
        case 3:
            sY = static_cast<short>(sY - usAdvance);
            AddGlyphQuad(usCode, sX, sY, usGlyphWidth, usGlyphHeight, afUVs, fScreenWidth, fScreenHeight, kColor);
            break;
        default: break;
        }
    }

    // Updates the page objects after the last insertion, so that what they derive from their
    // contents follows the new quads.
    for (unsigned int i = 0; i < m_kScreenElements.GetSize(); i++)
        if (NiScreenElements* pkElements = GetScreenElements(i))
            pkElements->Update(0.0f, true);
    m_bModified = false;
}

void Ni2DString::AddGlyphQuad(unsigned short usCode, short sX, short sY, unsigned short usWidth,
                              unsigned short usHeight, const float* pfUVs, float fScreenWidth, float fScreenHeight,
                              const NiColorA& kColor)
{
    // The quad must go to the object that carries the glyph's own texture; a glyph whose page has
    // no object is dropped.
    NiScreenElements* pkElements = GetScreenElements(m_spFont->GetTexturePage(usCode));
    if (!pkElements)
        return;
    NiScreenElementsData* pkData = pkElements->GetScreenElementsData();
    int iHandle = pkData->Insert(4);
    // A negative handle means no room was given for the quad, and the glyph is left out while the
    // rest of the text continues.
    if (iHandle < 0)
        return;
    // Pixels become fractions of the target: x 400 on a target 800 wide is stored as 0.5. A change
    // of target size therefore needs a new layout to keep pixel sizes.
    pkData->SetRectangle(iHandle, sX / fScreenWidth, sY / fScreenHeight, usWidth / fScreenWidth,
                         usHeight / fScreenHeight);
    const NiPoint3 kNormal(0.0f, 0.0f, -1.0f);
    pkData->SetNormals(iHandle, kNormal, kNormal, kNormal, kNormal);
    pkData->SetColors(iHandle, kColor, kColor, kColor, kColor);
    pkData->SetTextures(iHandle, 0, pfUVs[0], pfUVs[1], pfUVs[2], pfUVs[3]);
}
