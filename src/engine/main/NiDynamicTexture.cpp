#include "engine/main/NiDynamicTexture.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiDynamicTexture, NiTexture);

namespace
{
// The renderer's two non-power-of-two texture capabilities.
const unsigned int NONPOW2_CAPS = 0x4 | 0x8;

bool IsPowerOfTwo(uint32_t ui)
{
    return ui != 0 && (ui & (ui - 1)) == 0;
}
} // namespace

NiDynamicTexture::NiDynamicTexture(uint32_t uiWidth, uint32_t uiHeight, const FormatPrefs& kPrefs, uint32_t uiOption)
    : m_uiWidth(uiWidth), m_uiHeight(uiHeight), m_uiOption(uiOption)
{
    m_kFormatPrefs = kPrefs;
}

NiDynamicTexture::~NiDynamicTexture()
{}

NiDynamicTexture* NiDynamicTexture::Create(uint32_t uiWidth, uint32_t uiHeight, const FormatPrefs& kPrefs,
                                           uint32_t uiOption)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer)
        return nullptr;
    if ((!IsPowerOfTwo(uiWidth) || !IsPowerOfTwo(uiHeight)) && (pkRenderer->GetFlags() & NONPOW2_CAPS) == 0)
        return nullptr;
    NiDynamicTexture* pkTexture = new NiDynamicTexture(uiWidth, uiHeight, kPrefs, uiOption);
    if (!pkRenderer->CreateDynamicTextureRendererData(pkTexture))
    {
        delete pkTexture;
        return nullptr;
    }
    return pkTexture;
}

unsigned int NiDynamicTexture::GetWidth() const
{
    return m_pkRendererData ? m_pkRendererData->m_uiWidth : m_uiWidth;
}

unsigned int NiDynamicTexture::GetHeight() const
{
    return m_pkRendererData ? m_pkRendererData->m_uiHeight : m_uiHeight;
}

void* NiDynamicTexture::Lock(int& iPitch)
{
    iPitch = 0;
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    return pkRenderer ? pkRenderer->LockDynamicTexture(m_pkRendererData, iPitch) : nullptr;
}

bool NiDynamicTexture::UnLock()
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    return pkRenderer && pkRenderer->UnLockDynamicTexture(m_pkRendererData);
}

void NiDynamicTexture::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiTexture::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiDynamicTexture::ms_RTTI.GetName()));
}
