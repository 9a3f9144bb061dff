// Binary shaders on the drawing device, the frame read back: two passes, the first drawing the
// base map and the second adding the glow map through blending (one and one); and a vertex
// program whose texture coordinates move with the geometry's time through a time constant.
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/EngineArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Fixture for tests that draw on a real device and read the frame back. SetUp makes a 32 x 32
// renderer, or skips the test when there is none; a test then builds a binary shader, wraps it in
// a material, puts it on the quad from Quad() and compares pixels of what Draw() returns. The
// engine is started once for the suite, while the renderer and the scene belong to a single test.
class NSBShaderRender : public testing::Test
{
protected:
    // Width and height of the back buffer. Draw() and At() index the frame with it too, so a
    // pixel's place is row * 32 + column.
    static constexpr unsigned int SIZE = 32;

    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiDX9RendererLibraryStartup();
        NiStartUpEngine();
    }
    static void TearDownTestSuite()
    {
        // Direct3D is let go once for the suite and before the engine shuts down; the renderers
        // are gone by then, dropped by TearDown().
        NiDX9Renderer::ReleaseDirect3D9();
        NiShutDownEngine();
    }
    void SetUp() override
    {
        // Held by a smart pointer before the replacement, so the former converter outlives the
        // swap and TearDown() can put it back. This comes before the device is made because
        // TearDown() also runs for a skipped test.
        m_spOldConverter = NiImageConverter::GetImageConverter();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        m_spRenderer = NiDX9Renderer::Create(
            SIZE, SIZE, NiDX9Renderer::USE_STENCIL, nullptr, nullptr, 0, NiDX9Renderer::DEVDESC_HAL_HWVERTEX, 0, 0,
            NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE, NiDX9Renderer::SWAPEFFECT_DEFAULT, 1);
        // The skip returns from SetUp() and keeps the test body from running, so the bodies may
        // use m_spRenderer without checking it.
        if (!m_spRenderer)
            GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    }
    void TearDown() override
    {
        // The scene goes first, so whatever its objects hold on the device is released while the
        // renderer still exists.
        m_spRoot = nullptr;
        m_spRenderer = nullptr;
        NiImageConverter::SetImageConverter(m_spOldConverter);
    }

    // Makes a 4 x 4 texture filled with one texel value. The value is copied as it lies in memory,
    // lowest byte first on this platform, so 0xFF0000FF becomes the bytes FF 00 00 FF: opaque red
    // in RGBA order.
    static NiSourceTexture* SolidTexture(uint32_t uiTexel)
    {
        NiPixelData* pkPixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32);
        for (unsigned int i = 0; i < 16; i++)
            std::memcpy(pkPixels->GetPixels() + i * 4, &uiTexel, 4);
        return NiSourceTexture::Create(pkPixels);
    }

    // One pass whose stage 0 shows the texture of a map of the texturing property.
    static void TexturePass(NSBPass* pkPass, uint32_t uiTextureFlags)
    {
        // The true argument makes the stage when the pass has none yet.
        NSBTextureStage* pkStage = pkPass->GetStage(0, true);
        pkStage->m_uiTextureFlags = uiTextureFlags;
        // Colour operation SELECTARG1 of the texture.
        pkStage->GetTextureStageGroup()->SetState(0, 1, false);
        // With the texture as the sole source of colour, neither diffuse colour nor lighting mixes
        // in, and the tests can compare exact pixel values.
        pkStage->GetTextureStageGroup()->SetState(2, 5, false);
    }

    // The base map (red) in the first pass, the glow map (green) added in the second.
    static NSBShaderPtr TwoPassShader()
    {
        NSBShaderPtr spShader = new NSBShader;
        spShader->SetName("BaseAndGlow");
        NSBImplementation* pkImplementation = spShader->GetImplementation("FixedFunction", true, 0);
        TexturePass(pkImplementation->GetPass(0, true), 0x00200000u);
        NSBPass* pkGlow = pkImplementation->GetPass(1, true);
        TexturePass(pkGlow, 0x00600000u);
        // Engine render states 13 ALPHABLENDENABLE, 6 SRCBLEND, 7 DESTBLEND; blend factor 1 ONE.
        pkGlow->GetRenderStateGroup()->SetState(13, 1, true);
        // Both factors at one give source plus destination: green 00FF00 drawn over red FF0000
        // leaves FFFF00. The last argument asks for the state to be saved and restored after the
        // pass; the enable above has it and the factors do not, as they have no effect once
        // blending is off.
        pkGlow->GetRenderStateGroup()->SetState(6, 1, false);
        pkGlow->GetRenderStateGroup()->SetState(7, 1, false);
        return spShader;
    }

    // Makes a square from -1 to 1, which fills the view set in Draw(). The v coordinate runs
    // against y, so the first texture row appears at the top of the frame. m_spRoot owns the shape
    // through the new node; the returned pointer is good until m_spRoot changes.
    NiTriShape* Quad()
    {
        // Triangles 0 1 2 and 2 1 3 share the edge 1-2 and both wind counter-clockwise seen from
        // +z, where the camera stands, so they face the same way.
        auto* pkData = new NiTriShapeData(4, EngineArray<NiPoint3>({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}),
                                          nullptr, nullptr, EngineArray<NiPoint2>({{0, 1}, {1, 1}, {0, 0}, {1, 0}}), 1,
                                          0, 2, EngineArray<unsigned short>({0, 1, 2, 2, 1, 3}));
        NiTriShape* pkShape = new NiTriShape(pkData);
        m_spRoot = new NiNode;
        m_spRoot->AttachChild(pkShape);
        return pkShape;
    }

    // The frame as 0xRRGGBB values row by row (empty when unread).
    std::vector<uint32_t> Draw(NiGeometry* pkGeometry)
    {
        std::vector<uint32_t> kPixels;
        m_spRenderer->SetBackgroundColor(NiColorA(0, 0, 0, 1));
        if (!m_spRenderer->BeginFrame() || !m_spRenderer->BeginUsingDefaultRenderTargetGroup(7))
            return kPixels;
        // A parallel view from z = 10 towards -z, 2 units wide and high: the quad at z = 0 lies
        // between the planes at 1 and 100 and covers the whole frame.
        m_spRenderer->Do_SetCameraData(NiPoint3(0, 0, 10), NiPoint3(0, 0, -1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0),
                                       NiFrustum(-1, 1, 1, -1, 1, 100, true), NiRect<float>(0, 1, 1, 0));
        // Draws the shape directly, with no update on the way, so the caller must have updated
        // transforms, properties and effects beforehand.
        pkGeometry->RenderImmediate(m_spRenderer);
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        // Taken before DisplayFrame(), since presenting may leave the back buffer's contents
        // undefined.
        NiPixelDataPtr spImage = m_spRenderer->TakeScreenShot(nullptr, nullptr);
        m_spRenderer->DisplayFrame();
        if (!spImage || spImage->GetPixelStride() != 4)
            return kPixels;
        kPixels.resize(SIZE * SIZE);
        for (unsigned int i = 0; i < SIZE * SIZE; i++)
        {
            // Reading at i * 4 counts on rows that follow one another without padding.
            std::memcpy(&kPixels[i], spImage->GetPixels() + i * 4, 4);
            // Drops the top byte so that colours compare as plain RGB. Red reads as 0xFF0000 here,
            // although the texels above write it as 0xFF0000FF: the two use opposite channel
            // orders.
            kPixels[i] &= 0xFFFFFF;
        }
        return kPixels;
    }
    // Column comes before row: At(k, 24, 8) reads index 8 * 32 + 24 = 280. An unread frame gives
    // 0xFFFFFFFF, which no masked pixel can equal.
    static uint32_t At(const std::vector<uint32_t>& kPixels, unsigned int uiColumn, unsigned int uiRow)
    {
        return kPixels.size() == size_t(SIZE) * SIZE ? kPixels[uiRow * SIZE + uiColumn] : ~0u;
    }

    // A 4 x 4 texture of four colours by quadrant.
    static NiSourceTexture* QuadrantTexture()
    {
        NiPixelData* pkPixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32);
        const uint32_t auiQuadrants[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
        // Halving x and y picks the quadrant: x = 3, y = 1 gives 0 * 2 + 1 = 1, green at the top
        // right; x = 0, y = 2 gives 2, blue at the bottom left. Red is at the top left and white
        // at the bottom right.
        for (unsigned int y = 0; y < 4; y++)
            for (unsigned int x = 0; x < 4; x++)
                std::memcpy(pkPixels->GetPixels() + (y * 4 + x) * 4, &auiQuadrants[(y / 2) * 2 + x / 2], 4);
        return NiSourceTexture::Create(pkPixels);
    }

    // One pass of the sample program that adds the constant in c4 to the texture coordinates,
    // with the transform in c0-c3 and the time in c4; the base map shown.
    static NSBShaderPtr ScrollingShader()
    {
        NSBShaderPtr spShader = new NSBShader;
        spShader->SetName("Scrolling");
        NSBPackingDef* pkDef = spShader->GetPackingDef("PositionUV", true);
        pkDef->AddPackingEntry(0, 0, NiShaderDeclaration::SHADERPARAM_NI_POSITION, 2, 0, NSBPackingDef::USAGE_NONE, 0);
        pkDef->AddPackingEntry(0, 1, NiShaderDeclaration::SHADERPARAM_NI_TEXCOORD0, 1, 0, NSBPackingDef::USAGE_NONE, 0);
        NSBImplementation* pkImplementation = spShader->GetImplementation("Scroll", true, 0);
        // Has to be the name given to GetPackingDef() above, as an implementation finds its
        // definition by name.
        pkImplementation->SetPackingDef("PositionUV");
        // Vertex shader version 2.0 in Direct3D's own encoding.
        pkImplementation->GetRequirements()->m_uiVSVersion = 0xFFFE0200u;
        NSBPass* pkPass = pkImplementation->GetPass(0, true);
        // A bare file name, looked for in the registered program directories, so the caller must
        // add the directory before asking for the Direct3D shader.
        pkPass->m_kVertexProgram.m_akFile[NSBProgramNames::DX9] = "Scroll.vso";
        // The fourth and fifth arguments are the first register and the register count: 0 and 4
        // for the matrix, then 4 and 1 for the time, which therefore starts just past it.
        pkPass->GetVertexConstantMap(0)->AddEntry("WorldViewProj", 0x20000000, 0, 0, 4, nullptr, 0, 0, nullptr);
        pkPass->GetVertexConstantMap(0)->AddEntry("time", 0x20000000, 0, 4, 1, nullptr, 0, 0, nullptr);
        TexturePass(pkPass, 0x00200000u);
        return spShader;
    }

    NiDX9RendererPtr m_spRenderer;
    // Keeps the shape from Quad() alive while the tests use it through a raw pointer.
    NiNodePtr m_spRoot;
    NiImageConverterPtr m_spOldConverter;
};

TEST_F(NSBShaderRender, TheSecondPassAddsItsMapToTheFirst)
{
    NSBShaderPtr spNSB = TwoPassShader();
    NiShaderPtr spShader = spNSB->GetD3DShader(m_spRenderer, 0);
    ASSERT_NE(spShader, nullptr);
    NiSingleShaderMaterialPtr spMaterial =
        NiDynamicCast(NiSingleShaderMaterial, NiSingleShaderMaterial::Create(spShader, false));
    ASSERT_NE(spMaterial, nullptr);

    NiTriShape* pkShape = Quad();
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(SolidTexture(0xFF0000FFu), 0)); // red
    pkTexturing->SetGlowMap(new NiTexturingProperty::Map(SolidTexture(0xFF00FF00u), 0)); // green
    pkShape->AttachProperty(pkTexturing);
    // The implementation number must be the shader's own for the material to draw with the shader
    // it holds.
    pkShape->AddAndActivateMaterial(spMaterial, spShader->GetImplementation());
    m_spRoot->Update(0.0f);
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();

    const uint32_t uiPixel = At(Draw(pkShape), SIZE / 2, SIZE / 2);
    EXPECT_EQ(uiPixel, 0xFFFF00u) << std::hex << uiPixel << ": red from the first pass plus green from the second";
    // The material lets go of the shader while the renderer still exists; TearDown() drops the
    // renderer afterwards.
    spMaterial->SetCachedShader(nullptr);
}

TEST_F(NSBShaderRender, ATimeConstantMovesTheTextureWithTheGeometrysTime)
{
    std::string kPrograms = std::string(KESTRAVA_BINARY_DIR) + "\\src\\data\\Shaders\\DX9\\";
    for (char& c : kPrograms)
        if (c == '/')
            c = '\\';
    NiD3DShaderProgramFactory::AddProgramDirectory(kPrograms.c_str());
    NSBShaderPtr spNSB = ScrollingShader();
    NiShaderPtr spShader = spNSB->GetD3DShader(m_spRenderer, 0);
    // Removed straight after the build and ahead of the assertion, so a failed build does not
    // leave the directory registered for later tests.
    NiD3DShaderProgramFactory::RemoveProgramDirectory(kPrograms.c_str());
    ASSERT_NE(spShader, nullptr);
    NiSingleShaderMaterialPtr spMaterial =
        NiDynamicCast(NiSingleShaderMaterial, NiSingleShaderMaterial::Create(spShader, false));
    ASSERT_NE(spMaterial, nullptr);

    NiTriShape* pkShape = Quad();
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    // Wrapping brings coordinates past 1 back into the texture, and nearest filtering keeps the
    // four colours from mixing at the sampled pixels.
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(QuadrantTexture(), 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                         NiTexturingProperty::FILTER_NEAREST));
    pkShape->AttachProperty(pkTexturing);
    pkShape->AddAndActivateMaterial(spMaterial, spShader->GetImplementation());
    // The material sets the geometry up for the shader at its first draw: the time map gives it
    // a time controller.
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();

    m_spRoot->Update(0.0f);
    const std::vector<uint32_t> kStill = Draw(pkShape);
    // Has to follow the first draw: the time controller that carries 0.5 to the shader is attached
    // there, and an update before it would find none.
    m_spRoot->Update(0.5f);
    const std::vector<uint32_t> kMoved = Draw(pkShape);
    // Two unread frames would both give 0xFFFFFFFF in At() and pass the equality checks below, so
    // empty frames stop the test here.
    ASSERT_FALSE(kStill.empty());
    ASSERT_FALSE(kMoved.empty());
    // Half a texture further in both directions: the quadrant a quarter in shows what three
    // quarters in showed before.
    EXPECT_NE(At(kStill, SIZE / 4, SIZE / 4), At(kStill, 3 * SIZE / 4, 3 * SIZE / 4));
    EXPECT_EQ(At(kMoved, SIZE / 4, SIZE / 4), At(kStill, 3 * SIZE / 4, 3 * SIZE / 4))
        << std::hex << At(kMoved, SIZE / 4, SIZE / 4);
    // The wrapping case: the pixel at column 24, row 8 has coordinates near (0.77, 0.27); adding
    // 0.5 gives (1.27, 0.77), and u wraps to 0.27, the bottom left quadrant.
    EXPECT_EQ(At(kMoved, 3 * SIZE / 4, SIZE / 4), At(kStill, SIZE / 4, 3 * SIZE / 4));
    spMaterial->SetCachedShader(nullptr);
}
} // namespace
