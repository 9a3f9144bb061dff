// Particles on the drawing device: a particle cloud with its own colour, alpha and size per
// particle, drawn as camera-facing quads through the renderer's default material with the
// properties an effect gives its sparks (vertex colours as the emitted light, unlit, blended by
// the alpha property, no depth writes), read back and compared with a reference image in
// tests/data/render (KESTRAVA_UPDATE_RENDER=1 rewrites it) and with the colours blending gives.
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiParticles.h"
#include "engine/main/NiParticlesData.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiShaderProgramDirectory.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStandardMaterial.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"
#include "support/EngineArray.h"
#include "support/ScreenReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// One particle of the test cloud: where it is, its colour and alpha, its radius and size.
struct DrawnParticle
{
    NiPoint3 position;
    NiColorA color;
    float radius;
    float size;
};

// Top row: colours and alphas at half side 0.5; bottom row: one colour at half sides 0.25, 0.5
// and 1 (radius x size). The view spans -4..4 in x and y over 64 pixels: 8 pixels a unit.
const DrawnParticle kCloud[] = {
    {{-3, 2, 0}, {1, 0, 0, 1}, 0.5f, 1.0f},    {{-1, 2, 0}, {0, 1, 0, 0.5f}, 0.5f, 1.0f},
    {{1, 2, 0}, {0, 0, 1, 0.25f}, 0.5f, 1.0f}, {{3, 2, 0}, {1, 1, 1, 0}, 0.5f, 1.0f},
    {{-3, -2, 0}, {1, 1, 0, 1}, 0.5f, 0.5f},   {{-0.5f, -2, 0}, {1, 1, 0, 1}, 1.0f, 0.5f},
    {{2.5f, -2, 0}, {1, 1, 0, 1}, 0.5f, 2.0f},
};
constexpr unsigned int kCloudCount = sizeof(kCloud) / sizeof(kCloud[0]);
// The frame behind the cloud: grey 0x40.
constexpr float kParticleBackground = 64.0f / 255.0f;

class RendererParticles : public testing::Test
{
protected:
    static constexpr unsigned int SIZE = 64;

    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiDX9RendererLibraryStartup();
        NiStartUpEngine();
    }
    static void TearDownTestSuite()
    {
        NiDX9Renderer::ReleaseDirect3D9();
        NiShutDownEngine();
    }
    void SetUp() override
    {
        m_bWasFixedFunctionOnly = NiStandardMaterial::GetFixedFunctionOnly();
        m_spOldConverter = NiImageConverter::GetImageConverter();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        NiShaderProgramDirectory::Set(m_kCaches.Path().string().c_str());
    }
    void TearDown() override
    {
        m_spRoot = nullptr;
        renderer = nullptr;
        NiShaderProgramDirectory::Set(nullptr);
        NiImageConverter::SetImageConverter(m_spOldConverter);
        NiStandardMaterial::SetFixedFunctionOnly(m_bWasFixedFunctionOnly);
    }
    bool MakeRenderer(bool bFixedFunction)
    {
        // Geometry keeps the shaders of the renderer that drew it: it goes first.
        m_spRoot = nullptr;
        renderer = nullptr;
        NiStandardMaterial::SetFixedFunctionOnly(bFixedFunction);
        renderer = NiDX9Renderer::Create(
            SIZE, SIZE, NiDX9Renderer::USE_STENCIL, nullptr, nullptr, 0, NiDX9Renderer::DEVDESC_HAL_HWVERTEX, 0, 0,
            NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE, NiDX9Renderer::SWAPEFFECT_DEFAULT, 1);
        return renderer != nullptr;
    }

    // The cloud with the effect's properties under a new root: vertex colours as the emitted
    // light with lighting off, the given blending, depth test and writes off; with a texture, a
    // base map of it.
    NiParticles* Cloud(NiAlphaProperty::AlphaFunction eDest, NiSourceTexture* pkTexture = nullptr)
    {
        NiPoint3* pkPositions = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * kCloudCount));
        NiColorA* pkColors = static_cast<NiColorA*>(NiMemAlloc(sizeof(NiColorA) * kCloudCount));
        float* pfRadii = static_cast<float*>(NiMemAlloc(sizeof(float) * kCloudCount));
        float* pfSizes = static_cast<float*>(NiMemAlloc(sizeof(float) * kCloudCount));
        for (unsigned int i = 0; i < kCloudCount; i++)
        {
            pkPositions[i] = kCloud[i].position;
            pkColors[i] = kCloud[i].color;
            pfRadii[i] = kCloud[i].radius;
            pfSizes[i] = kCloud[i].size;
        }
        auto* pkData = new NiParticlesData(static_cast<unsigned short>(kCloudCount), pkPositions, nullptr, pkColors,
                                           nullptr, nullptr, nullptr);
        pkData->SetRadii(pfRadii);
        pkData->SetSizes(pfSizes);
        NiParticles* pkParticles = new NiParticles(pkData);
        NiVertexColorProperty* pkVertexColors = new NiVertexColorProperty;
        pkVertexColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
        pkVertexColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
        pkParticles->AttachProperty(pkVertexColors);
        NiAlphaProperty* pkAlpha = new NiAlphaProperty;
        pkAlpha->SetAlphaBlending(true);
        pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
        pkAlpha->SetDestBlendMode(eDest);
        pkParticles->AttachProperty(pkAlpha);
        NiZBufferProperty* pkDepth = new NiZBufferProperty;
        pkDepth->SetZBufferTest(false);
        pkDepth->SetZBufferWrite(false);
        pkParticles->AttachProperty(pkDepth);
        if (pkTexture)
        {
            NiTexturingProperty* pkTexturing = new NiTexturingProperty;
            pkTexturing->SetBaseTexture(pkTexture);
            pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
            pkParticles->AttachProperty(pkTexturing);
        }
        m_spRoot = new NiNode;
        m_spRoot->AttachChild(pkParticles);
        m_spRoot->Update(0.0f);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();
        return pkParticles;
    }

    // The frame after drawing the geometry, as 0xRRGGBB values row by row (empty when unread).
    std::vector<uint32_t> Draw(NiGeometry* pkGeometry)
    {
        std::vector<uint32_t> kPixels;
        renderer->SetBackgroundColor(NiColorA(kParticleBackground, kParticleBackground, kParticleBackground, 1));
        if (!renderer->BeginFrame() || !renderer->BeginUsingDefaultRenderTargetGroup(7))
            return kPixels;
        renderer->Do_SetCameraData(NiPoint3(0, 0, 10), NiPoint3(0, 0, -1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0),
                                   NiFrustum(-4, 4, 4, -4, 1, 100, true), NiRect<float>(0, 1, 1, 0));
        pkGeometry->RenderImmediate(renderer);
        renderer->EndUsingRenderTargetGroup();
        renderer->EndFrame();
        NiPixelDataPtr spImage = renderer->TakeScreenShot(nullptr, nullptr);
        if (spImage && spImage->GetPixelStride() == 4)
        {
            kPixels.resize(SIZE * SIZE);
            for (unsigned int i = 0; i < SIZE * SIZE; i++)
            {
                std::memcpy(&kPixels[i], spImage->GetPixels() + i * 4, 4);
                kPixels[i] &= 0xFFFFFF;
            }
        }
        renderer->DisplayFrame();
        return kPixels;
    }

    // The pixel of a point of the view (-4..4 both ways, y up).
    static uint32_t At(const std::vector<uint32_t>& kPixels, float fX, float fY)
    {
        const unsigned int uiColumn = static_cast<unsigned int>((fX + 4.0f) * 8.0f);
        const unsigned int uiRow = static_cast<unsigned int>((4.0f - fY) * 8.0f);
        return kPixels.size() == size_t(SIZE) * SIZE
                   ? kPixels[std::min(uiRow, SIZE - 1) * SIZE + std::min(uiColumn, SIZE - 1)]
                   : ~0u;
    }
    // The columns of the row through y whose pixel differs from the background.
    static unsigned int WidthAt(const std::vector<uint32_t>& kPixels, float fLeft, float fRight, float fY)
    {
        unsigned int uiWidth = 0;
        for (float fX = fLeft + 1.0f / 16.0f; fX < fRight; fX += 1.0f / 8.0f)
            uiWidth += At(kPixels, fX, fY) != 0x404040u ? 1 : 0;
        return uiWidth;
    }
    static bool Near(uint32_t uiA, uint32_t uiB, int iTolerance)
    {
        for (int iShift : {0, 8, 16})
            if (std::abs(int((uiA >> iShift) & 0xFF) - int((uiB >> iShift) & 0xFF)) > iTolerance)
                return false;
        return true;
    }
    // What the frame holds where a particle of colour c covers the background: source times
    // alpha plus the background times the destination factor.
    static uint32_t Blended(const NiColorA& c, NiAlphaProperty::AlphaFunction eDest)
    {
        const float fDest = eDest == NiAlphaProperty::ALPHA_ONE ? 1.0f : 1.0f - c.a;
        uint32_t uiOut = 0;
        for (float fChannel : {c.r, c.g, c.b})
        {
            const float fValue = std::min(1.0f, fChannel * c.a + kParticleBackground * fDest);
            uiOut = (uiOut << 8) | static_cast<uint32_t>(std::lround(fValue * 255.0f));
        }
        return uiOut;
    }

    void ExpectMatchesReference(const std::vector<uint32_t>& kPixels, const std::string& kName)
    {
        ASSERT_EQ(kPixels.size(), size_t(SIZE) * SIZE);
        ScreenImage kImage;
        kImage.width = SIZE;
        kImage.height = SIZE;
        kImage.rgba.resize(kPixels.size() * 4);
        for (size_t i = 0; i < kPixels.size(); i++)
        {
            kImage.rgba[i * 4 + 0] = static_cast<uint8_t>(kPixels[i] >> 16);
            kImage.rgba[i * 4 + 1] = static_cast<uint8_t>(kPixels[i] >> 8);
            kImage.rgba[i * 4 + 2] = static_cast<uint8_t>(kPixels[i]);
            kImage.rgba[i * 4 + 3] = 0xFF;
        }
        EXPECT_TRUE(MatchesReferenceImage(kImage,
                                          std::string(KESTRAVA_SOURCE_DIR) + "/tests/data/render/" + kName + ".png", 3,
                                          0, std::string(KESTRAVA_BINARY_DIR) + "/" + kName + ".actual.png"));
    }

    bool m_bWasFixedFunctionOnly = true;
    NiImageConverterPtr m_spOldConverter;
    TempDir m_kCaches;
    NiDX9RendererPtr renderer;
    NiNodePtr m_spRoot;
};

// Each particle is drawn in its own colour, blended by its own alpha as the alpha property says
// (over the frame, or added to it), at its own radius times size; the generated programs and the
// fixed-function material draw the same picture.
TEST_F(RendererParticles, EachParticleHasItsColourAlphaAndSize)
{
    const struct
    {
        const char* pcName;
        NiAlphaProperty::AlphaFunction eDest;
        const char* pcReference;
    } akBlends[] = {
        {"blended over the frame", NiAlphaProperty::ALPHA_INVSRCALPHA, "particles_blended"},
        {"added to the frame", NiAlphaProperty::ALPHA_ONE, "particles_additive"},
    };
    for (const auto& kBlend : akBlends)
        for (bool bFixedFunction : {false, true})
        {
            SCOPED_TRACE(testing::Message() << kBlend.pcName << (bFixedFunction ? ", fixed-function" : ", programs"));
            ASSERT_TRUE(MakeRenderer(bFixedFunction)) << NiDX9Renderer::GetLastErrorString();
            const std::vector<uint32_t> kPixels = Draw(Cloud(kBlend.eDest));
            ASSERT_EQ(kPixels.size(), size_t(SIZE) * SIZE);
            for (unsigned int i = 0; i < 4; i++)
            {
                const uint32_t uiExpected = Blended(kCloud[i].color, kBlend.eDest);
                const uint32_t uiActual = At(kPixels, kCloud[i].position.x, kCloud[i].position.y);
                EXPECT_TRUE(Near(uiActual, uiExpected, 3))
                    << "particle " << i << ": " << std::hex << uiActual << " against " << uiExpected;
            }
            // Half sides 0.25, 0.5 and 1: 4, 8 and 16 pixels wide.
            EXPECT_EQ(WidthAt(kPixels, -4.0f, -1.8f, -2.0f), 4u);
            EXPECT_EQ(WidthAt(kPixels, -1.8f, 1.0f, -2.0f), 8u);
            EXPECT_EQ(WidthAt(kPixels, 1.0f, 4.0f, -2.0f), 16u);
            if (!bFixedFunction)
                ExpectMatchesReference(kPixels, kBlend.pcReference);
        }
}

// With a base map, as the effects' soft spots have, the texture's alpha times the particle's
// alpha blends it: a map opaque on its left half and clear on its right shows each particle's
// left half in its colour and leaves its right half to the frame.
TEST_F(RendererParticles, ABaseMapsAlphaTimesTheParticlesAlphaBlendsIt)
{
    for (bool bFixedFunction : {false, true})
    {
        SCOPED_TRACE(bFixedFunction ? "fixed-function" : "programs");
        ASSERT_TRUE(MakeRenderer(bFixedFunction)) << NiDX9Renderer::GetLastErrorString();
        NiPixelData* pkPixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32);
        for (unsigned int i = 0; i < 16; i++)
        {
            const uint32_t uiTexel = (i % 4) < 2 ? 0xFFFFFFFFu : 0x00FFFFFFu;
            std::memcpy(pkPixels->GetPixels() + i * 4, &uiTexel, 4);
        }
        const std::vector<uint32_t> kPixels =
            Draw(Cloud(NiAlphaProperty::ALPHA_ONE, NiSourceTexture::Create(pkPixels)));
        ASSERT_EQ(kPixels.size(), size_t(SIZE) * SIZE);
        for (unsigned int i = 0; i < 4; i++)
        {
            const float fX = kCloud[i].position.x, fY = kCloud[i].position.y;
            const uint32_t uiLeft = At(kPixels, fX - 0.3f, fY), uiRight = At(kPixels, fX + 0.3f, fY);
            const uint32_t uiExpected = Blended(kCloud[i].color, NiAlphaProperty::ALPHA_ONE);
            EXPECT_TRUE(Near(uiLeft, uiExpected, 3))
                << "left half of particle " << i << ": " << std::hex << uiLeft << " against " << uiExpected;
            EXPECT_EQ(uiRight, 0x404040u) << "right half of particle " << i;
        }
        if (!bFixedFunction)
            ExpectMatchesReference(kPixels, "particles_textured");
    }
}
} // namespace
