/*
 * Draws a chain of full-screen shader passes over the finished picture. The manager owns one
 * effect, has it build its targets, materials and quad, and then sets the pass switches, which can
 * only take hold once the passes exist. For each frame it closes the active render target group
 * and hands the default target to the effect. The effect copies the picture twice: one copy feeds
 * the first enabled pass, the other stays unchanged for every pass to read. Passes run in PassKey
 * order, alternating between two textures, and the last draw lands in the target.
 */
#include "client/render/PostEffect.h"

#include "client/util/Assert.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiDepthStencilBuffer.h"
#include "engine/main/NiRect.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiScreenElementsData.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiZBufferProperty.h"
#include "platform/os/AsyncKeyState.h"

#include <cmath>

// The constructor reads these switches once; writing one later does not by itself turn a pass on
// or off, which is why Update sets the pass beside the switch.
uint32_t g_postEffectBloom = 1;
uint32_t g_postEffectCombine0 = 1;
uint32_t g_postEffectCombine1 = 1;
uint32_t g_bDeveloperKeys = 0;

CPostEffectManager* CPostEffectManager::ms_pInstance = nullptr;

namespace
{
// Indexed by PassKey in CreateEffect, so the order here must match that enum; it is also the order
// in which the passes are drawn.
constexpr const char* kPostEffectShaderNames[MRTShadersEffect::PASS_COUNT] = {"MRT_BloomX", "MRT_BloomY",
                                                                              "MRT_Combine0", "MRT_Combine1"};
constexpr const char* kPostEffectPassThroughName = "MRT_PassThrough";

CPostEffectManager::KeyStateReader g_postEffectKeyReader = nullptr;
// Function keys have consecutive codes, so F3 is VK_F1 + 2, that is 0x70 + 2 = 0x72.
constexpr int kPostEffectKeyF3 = static_cast<int>(VK_F1) + 2;
constexpr int kPostEffectKeyF4 = static_cast<int>(VK_F1) + 3;
constexpr int kPostEffectKeyF5 = static_cast<int>(VK_F1) + 4;

NiRenderedTexture* PostEffectTarget(unsigned int uiWidth, unsigned int uiHeight, NiRenderer* pkRenderer,
                                    uint32_t uiPixelLayout)
{
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = uiPixelLayout;
    return NiRenderedTexture::Create(uiWidth, uiHeight, pkRenderer, kPrefs, Ni2DBuffer::MULTISAMPLE_NONE);
}
} // namespace

MRTShadersEffect::MRTShadersEffect(bool bEnabled) : PostProcessEffect(bEnabled)
{}

MRTShadersEffect::~MRTShadersEffect() = default;

// Goes from the cheapest test to the costliest: renderer, texture format, targets and materials,
// shaders, quad. An early return leaves m_spQuad null, and RenderFrame then draws nothing.
bool MRTShadersEffect::CreateEffect()
{
    auto* pkRenderer = NiDynamicCast(NiDX9Renderer, NiRenderer::GetRenderer());
    IDirect3D9* pkD3D = NiDX9Renderer::GetDirect3D();
    if (!pkRenderer || !pkD3D || !pkRenderer->GetDefaultRenderTargetGroup())
    {
        DebugTrace("Post effects: no renderer; they are off.");
        return false;
    }
    if (FAILED(pkD3D->CheckDeviceFormat(pkRenderer->GetAdapter(), pkRenderer->GetDevType(),
                                        pkRenderer->GetAdapterFormat(), D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                                        D3DFMT_X8R8G8B8)))
    {
        DebugTrace("Post effects: this hardware cannot create an X8R8G8B8 render-target texture, which they "
                   "require; they are off.");
        return false;
    }
    // The work textures and the blur offsets must agree on one size, so both take it from the
    // default target here.
    const NiRenderTargetGroup* pkDefault = pkRenderer->GetDefaultRenderTargetGroup();
    const unsigned int uiWidth = pkDefault->GetWidth(0);
    const unsigned int uiHeight = pkDefault->GetHeight(0);
    if (CreateTargets(pkRenderer, uiWidth, uiHeight))
    {
        for (int key = 0; key < PASS_COUNT; ++key)
        {
            // Passes start disabled; the manager's constructor turns them on after this method has
            // returned.
            auto pass = std::make_unique<Pass>();
            pass->key = key;
            pass->shaderName = kPostEffectShaderNames[key];
            pass->spMaterial = NiSingleShaderMaterial::Create(pass->shaderName.c_str(), true);
            m_passes.push_back(std::move(pass));
        }
        m_spPassThrough = NiSingleShaderMaterial::Create(kPostEffectPassThroughName, true);
        // Without its programs every pass would draw the error shader over the whole picture.
        if (const char* pcMissing = FindMissingShader())
        {
            DebugTrace("Post effects: the shader libraries have no \"%s\"; they are off.", pcMissing);
            return false;
        }
    }
    if (!CreateQuad())
    {
        DebugTrace("Post effects: the screen quad cannot be made; they are off.");
        return false;
    }
    SetShaderConstants(uiWidth, uiHeight);
    return true;
}

// Without a shader factory the first pass name comes back, so the caller treats that case like a
// missing shader.
const char* MRTShadersEffect::FindMissingShader()
{
    NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
    for (const char* pcName : kPostEffectShaderNames)
        if (!pkFactory || !pkFactory->RetrieveShader(pcName, 0xFFFFFFFFu, false))
            return pcName;
    if (!pkFactory || !pkFactory->RetrieveShader(kPostEffectPassThroughName, 0xFFFFFFFFu, false))
        return kPostEffectPassThroughName;
    return nullptr;
}

bool MRTShadersEffect::CreateTargets(NiRenderer* pkRenderer, unsigned int uiWidth, unsigned int uiHeight)
{
    m_spWorkTexture = PostEffectTarget(uiWidth, uiHeight, pkRenderer, NiTexture::FormatPrefs::LAYOUT_DEFAULT);
    m_spSceneTexture = PostEffectTarget(uiWidth, uiHeight, pkRenderer, NiTexture::FormatPrefs::LAYOUT_DEFAULT);
    if (!m_spWorkTexture || !m_spSceneTexture)
    {
        DebugTrace("Post effects: the %u x %u work textures cannot be made.", uiWidth, uiHeight);
        return false;
    }
    m_spWorkGroup = NiRenderTargetGroup::Create(1, pkRenderer);
    if (!m_spWorkGroup)
        return false;
    m_spWorkGroup->AttachBuffer(m_spWorkTexture->GetBuffer(), 0);
    // The work group borrows the renderer's own depth-stencil buffer. If the renderer rejects that
    // pairing, the group gets a buffer made to be compatible with the work texture instead.
    m_spWorkGroup->AttachDepthStencilBuffer(pkRenderer->GetDefaultDepthStencilBuffer());
    if (!pkRenderer->ValidateRenderTargetGroup(m_spWorkGroup))
    {
        KASSERT(0);
        m_spWorkGroup->AttachDepthStencilBuffer(
            NiDepthStencilBuffer::CreateCompatible(m_spWorkTexture->GetBuffer(), pkRenderer));
    }
    return true;
}

bool MRTShadersEffect::CreateQuad()
{
    auto* data = new NiScreenElementsData(false, false, 1, 1, 1, 4, 1, 2, 1);
    // The quad holds the data from here on; the raw pointer stays usable only as long as the quad
    // lives.
    m_spQuad = new NiScreenElements(data);
    const int polygon = data->Insert(4);
    if (polygon < 0 || !data->SetRectangle(polygon, 0.0f, 0.0f, 1.0f, 1.0f) ||
        !data->SetTextures(polygon, 0, 0.0f, 0.0f, 1.0f, 1.0f))
    {
        // Dropping the half-built quad keeps RenderFrame from using it, since it tests m_spQuad.
        m_spQuad = nullptr;
        return false;
    }
    // SetQuadShaderMap later looks this property up on the quad to bind the pass inputs; without
    // it no texture would reach the shaders.
    auto* texturing = new NiTexturingProperty;
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseFilterMode(NiTexturingProperty::FILTER_BILERP);
    texturing->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    m_spQuad->AttachProperty(texturing);
    auto* alpha = new NiAlphaProperty;
    // Each pass replaces the pixels of its output outright. Blending would mix in what an earlier
    // pass or frame left in the texture.
    alpha->SetAlphaBlending(false);
    alpha->SetAlphaTesting(false);
    m_spQuad->AttachProperty(alpha);
    auto* depth = new NiZBufferProperty;
    // The quad must cover the picture whatever depth the world left behind, and must not write its
    // own depth into a buffer shared with the default target.
    depth->SetZBufferTest(false);
    depth->SetZBufferWrite(false);
    m_spQuad->AttachProperty(depth);

    data->UpdateBound();
    // Attached properties reach the rendering state of the quad only through this call, so it has
    // to follow the attaching.
    m_spQuad->UpdateProperties();
    m_spQuad->UpdateEffects();
    m_spQuad->Update(0.0f);
    return true;
}

// Fills the blur kernels as texture coordinates, where one texel is 1/width or 1/height. A size of
// 0 counts as 1 to avoid dividing by zero.
void MRTShadersEffect::SetShaderConstants(unsigned int uiWidth, unsigned int uiHeight)
{
    const float w = uiWidth ? static_cast<float>(uiWidth) : 1.0f;
    const float h = uiHeight ? static_cast<float>(uiHeight) : 1.0f;
    float offsetX[14];
    float offsetY[14];
    for (int k = -3; k <= 3; ++k)
    {
        // Seven taps of two floats each: k = -3 fills slots 0 and 1, k = 3 fills 12 and 13. At a
        // width of 1024 the first X offset is -3/1024, about -0.0029, with 0 beside it.
        const int i = (k + 3) * 2;
        offsetX[i] = static_cast<float>(k) / w;
        offsetX[i + 1] = 0.0f;
        offsetY[i] = 0.0f;
        offsetY[i + 1] = static_cast<float>(k) / h;
    }
    static constexpr int kDiagonal[5][2] = {{-1, -1}, {-1, 1}, {0, 0}, {1, -1}, {1, 1}};
    float diagonal[10];
    double gauss[5];
    double sum = 0.0;
    const double norm = 1.0 / std::sqrt(2.0 * 3.14159265358979323846);
    for (int n = 0; n < 5; ++n)
    {
        const int i = kDiagonal[n][0];
        const int j = kDiagonal[n][1];
        diagonal[n * 2] = static_cast<float>(i) / w;
        diagonal[n * 2 + 1] = static_cast<float>(j) / h;
        // The centre gives exp(0) = 1 and each corner exp(-1) = 0.368, both times norm. Dividing
        // by the sum below cancels norm and leaves about 0.405 for the centre and 0.149 for each
        // corner, which add up to 1, so the blur keeps the brightness.
        gauss[n] = std::exp(-(i * i + j * j) / 2.0) * norm;
        sum += gauss[n];
    }
    float weights[20];
    for (int n = 0; n < 5; ++n)
        for (int c = 0; c < 4; ++c)
            weights[n * 4 + c] = static_cast<float>(gauss[n] / sum);
    NiShaderFactory::UpdateGlobalShaderConstant("g_vKernelOffsetX", sizeof(offsetX), offsetX);
    NiShaderFactory::UpdateGlobalShaderConstant("g_vKernelOffsetY", sizeof(offsetY), offsetY);
    NiShaderFactory::UpdateGlobalShaderConstant("g_vBlurDiagonalOffsets", sizeof(diagonal), diagonal);
    NiShaderFactory::UpdateGlobalShaderConstant("g_vBlurDiagonalWeights", sizeof(weights), weights);
}

// Textures are purged from the renderer while the smart pointers still hold them, and released
// after that. The quad and the pass-through material stay, but RenderFrame does nothing without
// the work textures.
void MRTShadersEffect::CleanupEffect()
{
    m_passes.clear();
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    for (NiRenderedTexture* pkTexture :
         {static_cast<NiRenderedTexture*>(m_spWorkTexture), static_cast<NiRenderedTexture*>(m_spSceneTexture),
          static_cast<NiRenderedTexture*>(m_spPingTexture)})
        if (pkRenderer && pkTexture)
            pkRenderer->PurgeTexture(pkTexture);
    m_spWorkTexture = nullptr;
    m_spSceneTexture = nullptr;
    m_spPingTexture = nullptr;
    m_spWorkGroup = nullptr;
    m_spPingGroup = nullptr;
}

// A key with no pass is ignored, so calls made while the pass list is empty have no effect.
void MRTShadersEffect::SetPassEnabled(int key, bool bEnabled)
{
    for (auto& pass : m_passes)
        if (pass->key == key)
        {
            pass->enabled = bEnabled;
            return;
        }
}

const MRTShadersEffect::Pass* MRTShadersEffect::FindPass(int key) const
{
    for (const auto& pass : m_passes)
        if (pass->key == key)
            return pass.get();
    return nullptr;
}

// Made on the first frame that needs it and kept for later ones. Texture and group exist together
// or not at all: when the group fails the texture is dropped too, so the caller need only test the
// texture.
void MRTShadersEffect::MakePingTarget(NiRenderer* pkRenderer, const NiRenderTargetGroup* pkTarget)
{
    if (m_spPingTexture)
        return;
    m_spPingTexture = PostEffectTarget(pkTarget->GetWidth(0), pkTarget->GetHeight(0), pkRenderer,
                                       NiTexture::FormatPrefs::LAYOUT_COLOR_32);
    if (m_spPingTexture)
        m_spPingGroup = NiRenderTargetGroup::Create(m_spPingTexture->GetBuffer(), pkRenderer, false, false);
    if (!m_spPingGroup)
    {
        DebugTrace("Post effects: the %u x %u ping texture cannot be made.", pkTarget->GetWidth(0),
                   pkTarget->GetHeight(0));
        m_spPingTexture = nullptr;
    }
}

// A pass cannot read the texture it draws into, so the work texture alternates with a second one:
// pkSource, the texture behind the target, when it is given, else the ping texture.
void MRTShadersEffect::RenderFrame(float fTime, NiRenderTargetGroup* pkTarget, NiRenderedTexture* pkSource)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // CreateEffect can succeed although CreateTargets failed, so the missing textures or group
    // have to be caught here.
    if (!pkRenderer || !pkTarget || !pkTarget->GetBuffer(0) || !m_spQuad || !m_spWorkTexture || !m_spSceneTexture ||
        !m_spWorkGroup)
        return;
    NiRenderedTexture* pkChain = pkSource;
    NiRenderTargetGroup* pkChainGroup = pkTarget;
    if (!pkSource)
    {
        MakePingTarget(pkRenderer, pkTarget);
        if (!m_spPingTexture)
            return;
        pkChain = m_spPingTexture;
        pkChainGroup = m_spPingGroup;
    }
    m_spQuad->Update(fTime);
    pkRenderer->SetBackgroundColor(NiColorA(0.0f, 0.0f, 0.0f, 0.0f));

    unsigned int n = 0;
    for (const auto& pass : m_passes)
        n += pass->enabled ? 1 : 0;
    // With pkSource, every second pass reads the target's own texture and so cannot draw into the
    // target. For n = 2 the passes go work to target, then source to work, and a plain copy brings
    // the result back. With n = 0 the copy just redraws the picture.
    const bool bFinalCopy = n == 0 || (pkSource && n % 2 == 0);

    const NiRect<unsigned int> kWhole(0, pkTarget->GetWidth(0), 0, pkTarget->GetHeight(0));
    // Both copies must be taken before the first pass, which may already overwrite the target.
    pkRenderer->FastCopy(pkTarget->GetBuffer(0), m_spWorkTexture->GetBuffer(), &kWhole, 0, 0);
    pkRenderer->FastCopy(pkTarget->GetBuffer(0), m_spSceneTexture->GetBuffer(), &kWhole, 0, 0);

    NiRenderedTexture* pkInput = m_spWorkTexture;
    // A single pass must start out on the target, because the redirection at the end of the loop
    // comes only after a draw. Without pkSource, n = 3 runs work to ping, ping to work, work to
    // target.
    NiRenderTargetGroup* pkOutput = n <= 1 ? pkTarget : pkChainGroup;
    unsigned int k = 0;
    for (const auto& pass : m_passes)
    {
        if (!pass->enabled)
            continue;
        // The group of the last draw is left open, so the target is still the active one when the
        // method returns.
        const bool bLast = k + 1 == n && !bFinalCopy;
        DrawPass(pkInput, pass->spMaterial, pkOutput, !bLast);
        ++k;
        if (k % 2 == 1)
        {
            pkInput = pkChain;
            pkOutput = m_spWorkGroup;
        }
        else
        {
            pkInput = m_spWorkTexture;
            pkOutput = pkChainGroup;
        }
        if (k + 1 == n && !bFinalCopy)
            pkOutput = pkTarget;
    }
    if (bFinalCopy)
        DrawPass(pkInput, m_spPassThrough, pkTarget, false);
}

void MRTShadersEffect::SetQuadShaderMap(unsigned int uiIndex, NiRenderedTexture* pkTexture)
{
    auto* texturing = static_cast<NiTexturingProperty*>(m_spQuad->GetProperty(NiTexturingProperty::GetType()));
    if (!texturing)
        return;
    // The first use of a slot creates its map; later passes only exchange the texture in it.
    if (NiTexturingProperty::ShaderMap* map = texturing->GetShaderMap(uiIndex))
        map->SetTexture(pkTexture);
    else
        texturing->SetShaderMap(uiIndex, new NiTexturingProperty::ShaderMap(pkTexture, 0));
}

void MRTShadersEffect::DrawPass(NiRenderedTexture* pkInput, NiMaterial* pkMaterial, NiRenderTargetGroup* pkOutput,
                                bool bEnd)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer || !pkOutput)
        return;
    SetQuadShaderMap(0, pkInput);
    // Slot 2 gets the untouched picture in every pass, while slot 0 carries the result of the pass
    // before.
    SetQuadShaderMap(2, m_spSceneTexture);
    NiMaterial* pkRemembered = m_spQuad->GetActiveMaterial();
    if (pkMaterial)
        m_spQuad->AddAndActivateMaterial(pkMaterial, 0xFFFFFFFF);
    if (pkRenderer->BeginUsingRenderTargetGroup(pkOutput, 0))
    {
        pkRenderer->SetScreenSpaceCameraData();
        m_spQuad->RenderImmediate(pkRenderer);
        if (bEnd)
            pkRenderer->EndUsingRenderTargetGroup();
    }
    // Puts back the material the quad had, so a later call with a null material does not draw with
    // this pass's shader.
    m_spQuad->AddAndActivateMaterial(pkRemembered);
}

CPostEffectManager::CPostEffectManager()
{
    ms_pInstance = this;
    auto* pkEffect = new MRTShadersEffect(true);
    m_spPostProcessor = pkEffect;
    KASSERT(m_spPostProcessor);
    // Must come before the SetPassEnabled calls, since it creates the passes they look for.
    m_bCreated = pkEffect->CreateEffect();
    if (g_postEffectBloom)
    {
        pkEffect->SetPassEnabled(MRTShadersEffect::PASS_BLOOM_X, true);
        pkEffect->SetPassEnabled(MRTShadersEffect::PASS_BLOOM_Y, true);
    }
    if (g_postEffectCombine0)
        pkEffect->SetPassEnabled(MRTShadersEffect::PASS_COMBINE_0, false);
    if (g_postEffectCombine1)
        pkEffect->SetPassEnabled(MRTShadersEffect::PASS_COMBINE_1, true);
}

CPostEffectManager::~CPostEffectManager()
{
    m_spPostProcessor = nullptr;
    // Cleared only by the manager it points to, so destroying an older one does not unregister a
    // newer one.
    if (ms_pInstance == this)
        ms_pInstance = nullptr;
}

MRTShadersEffect* CPostEffectManager::GetEffect() const
{
    // The downcast holds because the constructor stores an MRTShadersEffect and nothing else is
    // assigned later but null.
    return static_cast<MRTShadersEffect*>(static_cast<PostProcessEffect*>(m_spPostProcessor));
}

void CPostEffectManager::SetKeyStateReader(KeyStateReader pfnReader)
{
    g_postEffectKeyReader = pfnReader;
}

bool CPostEffectManager::KeyHeld(int virtualKey)
{
    const int16_t state = g_postEffectKeyReader ? g_postEffectKeyReader(virtualKey) : GetAsyncKeyState(virtualKey);
    // Only the high bit means held: 0x8000 gives true, while 0x0001, which reports an earlier
    // press, gives false.
    return (static_cast<uint16_t>(state) & 0x8000u) != 0;
}

void CPostEffectManager::Update()
{
    KASSERT(m_spPostProcessor);
    MRTShadersEffect* pMrtEffect = GetEffect();
    KASSERT(pMrtEffect);
    if (!pMrtEffect)
        return;
    const bool ctrl = KeyHeld(static_cast<int>(VK_CONTROL));
    if (!g_bDeveloperKeys)
        return;
    // One key is handled per call, F3 before F4 before F5. While a key is held the same values are
    // set again on each call, which changes nothing further.
    if (KeyHeld(kPostEffectKeyF3))
    {
        g_postEffectBloom = ctrl;
        pMrtEffect->SetPassEnabled(MRTShadersEffect::PASS_BLOOM_X, ctrl);
        pMrtEffect->SetPassEnabled(MRTShadersEffect::PASS_BLOOM_Y, ctrl);
    }
    else if (KeyHeld(kPostEffectKeyF4))
    {
        g_postEffectCombine0 = ctrl;
        pMrtEffect->SetPassEnabled(MRTShadersEffect::PASS_COMBINE_0, ctrl);
    }
    else if (KeyHeld(kPostEffectKeyF5))
    {
        g_postEffectCombine1 = ctrl;
        pMrtEffect->SetPassEnabled(MRTShadersEffect::PASS_COMBINE_1, ctrl);
    }
}

void CPostEffectManager::Render(float fTime)
{
    // A chain that could not be made stays off (its passes and targets are missing).
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!m_bCreated || !pkRenderer)
        return;
    // The passes begin render target groups of their own, so one still open from the world drawing
    // has to be ended first.
    if (pkRenderer->IsRenderTargetGroupActive())
        pkRenderer->EndUsingRenderTargetGroup();
    // A null source makes the effect alternate through its own ping texture instead of reading the
    // target.
    GetEffect()->RenderFrame(fTime, pkRenderer->GetDefaultRenderTargetGroup(), nullptr);
}
