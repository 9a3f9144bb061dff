#include "engine/main/NiDynamicTexture.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiDynamicTexture, NiTexture);

namespace
{
bool IsPowerOfTwo(unsigned int ui) { return ui != 0 && (ui & (ui - 1)) == 0; }
} // namespace

NiDynamicTexture::NiDynamicTexture(unsigned int uiWidth, unsigned int uiHeight, const FormatPrefs& kPrefs,
    unsigned int uiOption)
    : m_uiWidth(uiWidth), m_uiHeight(uiHeight), m_uiOption(uiOption)
{
    m_kFormatPrefs = kPrefs;
}

NiDynamicTexture::~NiDynamicTexture() {}

NiDynamicTexture* NiDynamicTexture::Create(unsigned int uiWidth, unsigned int uiHeight,
    const FormatPrefs& kPrefs, unsigned int uiOption)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer)
        return nullptr;
    if (!IsPowerOfTwo(uiWidth) || !IsPowerOfTwo(uiHeight))
    {
        unsigned int uiFlags = pkRenderer->GetFlags();
        if ((uiFlags & (CAPS_NONPOW2_CONDITIONAL_TEXT | CAPS_NONPOW2_TEXT)) == 0)
            return nullptr;
    }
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
    if (!pkRenderer)
        return nullptr;
    return pkRenderer->LockDynamicTexture(m_pkRendererData, iPitch);
}

bool NiDynamicTexture::UnLock()
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer)
        return false;
    return pkRenderer->UnLockDynamicTexture(m_pkRendererData);
}

void NiDynamicTexture::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiTexture::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiDynamicTexture::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringUInt("m_uiWidth", m_uiWidth));
    pkStrings->Add(NiViewerStringUInt("m_uiHeight", m_uiHeight));
}
