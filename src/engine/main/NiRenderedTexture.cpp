/*
 * Creates a texture around a new 2D buffer and has the renderer make the data for it. Create
 * returns either a texture the renderer has accepted or null, never a half-built one. Width and
 * height are read from the buffer, so they have no copy that could go out of step.
 */
#include "engine/main/NiRenderedTexture.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiRenderedTexture, NiTexture);

namespace
{
// The renderer's two non-power-of-two texture capabilities.
const unsigned int NONPOW2_CAPS = 0x4 | 0x8;

bool IsPowerOfTwo(unsigned int ui)
{
    // Subtracting 1 flips the lowest set bit and those below it, so only a single-bit value gives
    // 0: 8 & 7 is 0, but 6 & 5 is 4. Zero would pass that test and is excluded first.
    return ui != 0 && (ui & (ui - 1)) == 0;
}
} // namespace

NiRenderedTexture::NiRenderedTexture()
{}

NiRenderedTexture::~NiRenderedTexture()
{}

NiRenderedTexture* NiRenderedTexture::Create(unsigned int uiWidth, unsigned int uiHeight, NiRenderer* pkRenderer,
                                             const FormatPrefs& kPrefs, unsigned int uiMSAAPref)
{
    if (!pkRenderer)
        return nullptr;
    // One odd side is enough to need a capability, and either capability bit will do: 640 by 512
    // is refused when both are clear, while 256 by 512 passes on any renderer.
    if ((!IsPowerOfTwo(uiWidth) || !IsPowerOfTwo(uiHeight)) && (pkRenderer->GetFlags() & NONPOW2_CAPS) == 0)
        return nullptr;
    NiRenderedTexture* pkTexture = new NiRenderedTexture;
    pkTexture->m_kFormatPrefs = kPrefs;
    pkTexture->m_spBuffer = Ni2DBuffer::Create(uiWidth, uiHeight);
    // The format preferences and buffer are set before this call, because the renderer receives
    // them through the texture.
    if (!pkRenderer->CreateRenderedTextureRendererData(pkTexture, uiMSAAPref))
    {
        delete pkTexture;
        return nullptr;
    }
    return pkTexture;
}

unsigned int NiRenderedTexture::GetWidth() const
{
    // Without a buffer the size is reported as 0.
    return m_spBuffer ? m_spBuffer->GetWidth() : 0;
}

unsigned int NiRenderedTexture::GetHeight() const
{
    return m_spBuffer ? m_spBuffer->GetHeight() : 0;
}

Ni2DBuffer* NiRenderedTexture::GetBuffer() const
{
    return m_spBuffer;
}

void NiRenderedTexture::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiTexture::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiRenderedTexture::ms_RTTI.GetName()));
}
