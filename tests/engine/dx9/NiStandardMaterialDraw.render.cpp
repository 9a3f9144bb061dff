// The standard material's generated programs on the drawing device: geometry without a
// shader of its own is drawn through the renderer and the frame read back. A texture made from
// pixel data survives a reset; eight per-pixel lights on a shader model 2.0 device are split into
// passes that add up to the model 3.0 picture; a second renderer over the same cache folder draws
// from the cache files and generates nothing; texture effects, fog and ambient lights brighter than
// white are drawn as the material's lighting defines them; a light casting a shadow map darkens
// what its map holds in shadow.
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9FragmentShader.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiShaderProgramDirectory.h"
#include "engine/main/NiShadowManager.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStandardMaterial.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3d9/D3D9Extras.h"
#include "support/TempDir.h"
#include "support/EngineArray.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
class StandardMaterialDraw : public testing::Test
{
protected:
    static constexpr unsigned int SIZE = 32;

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
        NiStandardMaterial::SetFixedFunctionOnly(false);
        m_spOldConverter = NiImageConverter::GetImageConverter();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        // The generated programs' caches go to this case's own folder.
        NiShaderProgramDirectory::Set(m_kCaches.Path().string().c_str());
        if (!MakeRenderer())
            GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    }
    void TearDown() override
    {
        NiShadowManager::SetShadowManager(nullptr);
        m_spRoot = nullptr;
        renderer = nullptr;
        D3D9SetReportedShaderVersions(0, 0);
        NiShaderProgramDirectory::Set(nullptr);
        NiImageConverter::SetImageConverter(m_spOldConverter);
        NiStandardMaterial::SetFixedFunctionOnly(m_bWasFixedFunctionOnly);
    }
    bool MakeRenderer()
    {
        // Geometry keeps the shaders of the renderer that drew it: it goes first.
        m_spRoot = nullptr;
        renderer = nullptr;
        renderer = NiDX9Renderer::Create(
            SIZE, SIZE, NiDX9Renderer::USE_STENCIL, nullptr, nullptr, 0, NiDX9Renderer::DEVDESC_HAL_HWVERTEX, 0, 0,
            NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE, NiDX9Renderer::SWAPEFFECT_DEFAULT, 1);
        return renderer != nullptr;
    }

    static NiSourceTexture* SolidTexture(uint32_t uiTexel)
    {
        NiPixelData* pkPixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32);
        for (unsigned int i = 0; i < 16; i++)
            std::memcpy(pkPixels->GetPixels() + i * 4, &uiTexel, 4);
        return NiSourceTexture::Create(pkPixels);
    }

    // A quad over the whole view facing the camera, with a tangent frame, under a new root; with
    // a colour, every vertex has it.
    NiTriShape* Quad(const NiColorA* pkVertexColor = nullptr)
    {
        auto* pkData = new NiTriShapeData(
            4, EngineArray<NiPoint3>({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}),
            // Normals, then binormals, then tangents.
            EngineArray<NiPoint3>({{0, 0, 1},
                                   {0, 0, 1},
                                   {0, 0, 1},
                                   {0, 0, 1},
                                   {0, 1, 0},
                                   {0, 1, 0},
                                   {0, 1, 0},
                                   {0, 1, 0},
                                   {1, 0, 0},
                                   {1, 0, 0},
                                   {1, 0, 0},
                                   {1, 0, 0}}),
            pkVertexColor ? EngineArray<NiColorA>({*pkVertexColor, *pkVertexColor, *pkVertexColor, *pkVertexColor})
                          : nullptr,
            EngineArray<NiPoint2>({{0, 1}, {1, 1}, {0, 0}, {1, 0}}), 1, 0x1000, 2,
            EngineArray<unsigned short>({0, 1, 2, 2, 1, 3}));
        NiTriShape* pkShape = new NiTriShape(pkData);
        m_spRoot = new NiNode;
        m_spRoot->AttachChild(pkShape);
        return pkShape;
    }
    void Finish()
    {
        m_spRoot->Update(0.0f);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();
    }

    // A 4 x 4 texture of four colours by quadrant: red at the first two texels of the first two
    // rows, green right of it, blue below it, white in the last quadrant.
    static NiSourceTexture* QuadrantTexture()
    {
        NiPixelData* pkPixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32);
        for (unsigned int y = 0; y < 4; y++)
            for (unsigned int x = 0; x < 4; x++)
            {
                const uint32_t auiQuadrants[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
                std::memcpy(pkPixels->GetPixels() + (y * 4 + x) * 4, &auiQuadrants[(y / 2) * 2 + x / 2], 4);
            }
        return NiSourceTexture::Create(pkPixels);
    }

    // Emissive white, modulated by a base map made from pixel data.
    NiTriShape* TexturedQuad(uint32_t uiTexel)
    {
        NiTriShape* pkShape = Quad();
        NiTexturingProperty* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetBaseTexture(SolidTexture(uiTexel));
        NiMaterialProperty* pkMaterial = new NiMaterialProperty;
        pkMaterial->SetEmittance(NiColor(1, 1, 1));
        pkMaterial->SetAmbientColor(NiColor(0, 0, 0));
        pkMaterial->SetDiffuseColor(NiColor(0, 0, 0));
        pkShape->AttachProperty(pkTexturing);
        pkShape->AttachProperty(pkMaterial);
        Finish();
        return pkShape;
    }

    // A white diffuse quad with a flat normal map (so lit per pixel) under eight coloured point
    // lights above different points of it.
    NiTriShape* LitQuad()
    {
        NiTriShape* pkShape = Quad();
        NiTexturingProperty* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetBaseTexture(SolidTexture(0xFFFFFFFFu));
        pkTexturing->SetNormalMap(new NiTexturingProperty::Map(SolidTexture(0xFFFF8080u), 0));
        NiMaterialProperty* pkMaterial = new NiMaterialProperty;
        pkMaterial->SetEmittance(NiColor(0, 0, 0));
        pkMaterial->SetAmbientColor(NiColor(0, 0, 0));
        pkMaterial->SetDiffuseColor(NiColor(1, 1, 1));
        pkShape->AttachProperty(pkTexturing);
        pkShape->AttachProperty(pkMaterial);
        const NiColor akColors[8] = {{0.5f, 0, 0},    {0, 0.5f, 0},    {0, 0, 0.5f},       {0.3f, 0.3f, 0},
                                     {0, 0.3f, 0.3f}, {0.3f, 0, 0.3f}, {0.2f, 0.2f, 0.2f}, {0.4f, 0.1f, 0}};
        for (unsigned int i = 0; i < 8; i++)
        {
            NiPointLight* pkLight = new NiPointLight;
            pkLight->SetDiffuseColor(akColors[i]);
            pkLight->SetAmbientColor(NiColor(0, 0, 0));
            pkLight->SetSpecularColor(NiColor(0, 0, 0));
            pkLight->SetConstantAttenuation(0.5f);
            pkLight->SetLinearAttenuation(0.0f);
            pkLight->SetQuadraticAttenuation(1.0f);
            pkLight->SetTranslate(NiPoint3(-0.75f + 0.5f * float(i % 4), i < 4 ? -0.5f : 0.5f, 0.6f));
            pkLight->AttachAffectedNode(m_spRoot);
            m_spRoot->AttachChild(pkLight);
        }
        Finish();
        return pkShape;
    }

    // The pixel of the frame at a column and row (~0 when unread).
    static uint32_t At(const std::vector<uint32_t>& kPixels, unsigned int uiColumn, unsigned int uiRow)
    {
        return kPixels.size() == size_t(SIZE) * SIZE ? kPixels[uiRow * SIZE + uiColumn] : ~0u;
    }
    static bool Near(uint32_t uiA, uint32_t uiB, int iTolerance)
    {
        for (int iShift : {0, 8, 16})
            if (std::abs(int((uiA >> iShift) & 0xFF) - int((uiB >> iShift) & 0xFF)) > iTolerance)
                return false;
        return true;
    }

    // The frame after drawing the geometry, as 0xRRGGBB values row by row (empty when unread).
    std::vector<uint32_t> Draw(NiGeometry* pkGeometry)
    {
        std::vector<uint32_t> kPixels;
        renderer->SetBackgroundColor(NiColorA(0, 0, 0, 1));
        if (!renderer->BeginFrame() || !renderer->BeginUsingDefaultRenderTargetGroup(7))
            return kPixels;
        renderer->Do_SetCameraData(NiPoint3(0, 0, 10), NiPoint3(0, 0, -1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0),
                                   NiFrustum(-1, 1, 1, -1, 1, 100, true), NiRect<float>(0, 1, 1, 0));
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
    uint32_t DrawCentre(NiGeometry* pkGeometry)
    {
        const std::vector<uint32_t> kPixels = Draw(pkGeometry);
        return kPixels.empty() ? ~0u : kPixels[(SIZE / 2) * SIZE + SIZE / 2];
    }
    // The passes of the generated shader the renderer's default material gives the geometry (0
    // when it gives another, such as the fixed-function one).
    unsigned int PassesDrawn(NiGeometry* pkGeometry)
    {
        NiMaterial* pkActive = pkGeometry->GetActiveMaterial();
        pkGeometry->AddAndActivateMaterial(renderer->GetDefaultMaterial(), 0xFFFFFFFF);
        auto* pkShader = dynamic_cast<NiDX9FragmentShader*>(pkGeometry->GetShaderFromActiveMaterial());
        const unsigned int uiPasses = pkShader ? pkShader->GetPassCount() : 0;
        pkGeometry->AddAndActivateMaterial(pkActive, 0xFFFFFFFF);
        return uiPasses;
    }
    std::vector<std::filesystem::path> CacheFiles() const
    {
        std::vector<std::filesystem::path> kFiles;
        for (const auto& kEntry : std::filesystem::recursive_directory_iterator(m_kCaches.Path()))
            if (kEntry.is_regular_file() && kEntry.path().extension() == ".cache")
                kFiles.push_back(kEntry.path());
        return kFiles;
    }

    bool m_bWasFixedFunctionOnly = true;
    NiImageConverterPtr m_spOldConverter;
    TempDir m_kCaches;
    NiDX9RendererPtr renderer;
    NiNodePtr m_spRoot;
};

TEST_F(StandardMaterialDraw, ABaseMapFromPixelDataDrawsItsTexelsBeforeAndAfterAReset)
{
    // RGBA32 bytes in memory order: red 0x40, green 0x80, blue 0xC0.
    NiTriShape* pkQuad = TexturedQuad(0xFFC08040u);
    EXPECT_EQ(DrawCentre(pkQuad), 0x4080C0u);
    EXPECT_EQ(PassesDrawn(pkQuad), 1u);
    ASSERT_TRUE(renderer->ResetDevice());
    EXPECT_EQ(DrawCentre(pkQuad), 0x4080C0u);
}

TEST_F(StandardMaterialDraw, EightPixelLightsOnAModel2DeviceAddUpToTheModel3Picture)
{
    NiTriShape* pkQuad = LitQuad();
    const std::vector<uint32_t> kModel3 = Draw(pkQuad);
    ASSERT_EQ(kModel3.size(), size_t(SIZE) * SIZE);
    const unsigned int uiModel3Passes = PassesDrawn(pkQuad);
    EXPECT_EQ(uiModel3Passes, 1u);
    // Lit: the light colours sum to more than black everywhere and differ across the quad.
    EXPECT_NE(kModel3[0], 0u);
    EXPECT_NE(kModel3[0], kModel3[SIZE * SIZE - 1]);

    D3D9SetReportedShaderVersions(D3DVS_VERSION(2, 0), D3DPS_VERSION(2, 0));
    ASSERT_TRUE(MakeRenderer());
    ASSERT_EQ(renderer->GetPixelShaderVersion(), static_cast<unsigned int>(D3DPS_VERSION(2, 0)));
    pkQuad = LitQuad();
    const std::vector<uint32_t> kModel2 = Draw(pkQuad);
    ASSERT_EQ(kModel2.size(), kModel3.size());
    EXPECT_GT(PassesDrawn(pkQuad), 1u) << "eight pixel lights fit one model 2.0 program";
    // Each added pass rounds to the target's 8 bits once more.
    unsigned int uiWrong = 0;
    for (size_t i = 0; i < kModel3.size(); i++)
        for (int iShift : {0, 8, 16})
            if (std::abs(int((kModel3[i] >> iShift) & 0xFF) - int((kModel2[i] >> iShift) & 0xFF)) > 3)
            {
                if (uiWrong++ < 4)
                    ADD_FAILURE() << "pixel " << i << ": " << std::hex << kModel2[i] << " against " << kModel3[i];
            }
    EXPECT_EQ(uiWrong, 0u);
}

TEST_F(StandardMaterialDraw, ASecondRendererDrawsFromTheCacheFilesAndGeneratesNothing)
{
    std::vector<uint32_t> kFirst = Draw(LitQuad());
    ASSERT_FALSE(kFirst.empty());
    // The programs are written as they are made; the renderer's going saves nothing new.
    m_spRoot = nullptr;
    renderer = nullptr;
    const std::vector<std::filesystem::path> kFiles = CacheFiles();
    ASSERT_EQ(kFiles.size(), 2u) << "a vertex and a pixel program cache";
    std::vector<std::string> kBytes;
    for (const auto& kFile : kFiles)
    {
        kBytes.push_back(ReadWholeFile(kFile.string()));
        EXPECT_GT(kBytes.back().size(), 64u) << kFile;
    }

    ASSERT_TRUE(MakeRenderer());
    NiTriShape* pkQuad = LitQuad();
    EXPECT_EQ(Draw(pkQuad), kFirst);
    EXPECT_GE(PassesDrawn(pkQuad), 1u);
    // A program made again would have been appended to its file.
    ASSERT_EQ(CacheFiles(), kFiles);
    for (size_t i = 0; i < kFiles.size(); i++)
        EXPECT_EQ(ReadWholeFile(kFiles[i].string()), kBytes[i]) << kFiles[i];
}

// A projected light's coordinates are the effect's projection of the world position plus its
// translation: over the quad from -1 to 1 the projection x / 2 + 0.5 spreads the texture once,
// each quadrant of the texture over its own quarter of the view (the first texture row at the
// bottom, where v is 0). The texture colour is the light times the white base map.
TEST_F(StandardMaterialDraw, AProjectedLightLandsWhereTheEffectProjectsTheQuad)
{
    NiTriShape* pkQuad = TexturedQuad(0xFFFFFFFFu);
    NiTextureEffect* pkEffect = new NiTextureEffect;
    pkEffect->SetEffectTexture(QuadrantTexture());
    pkEffect->SetTextureType(NiTextureEffect::PROJECTED_LIGHT);
    pkEffect->SetTextureCoordGen(NiTextureEffect::WORLD_PARALLEL);
    NiMatrix3 kHalf;
    kHalf.MakeIdentity();
    pkEffect->SetModelProjectionMatrix(kHalf * 0.5f);
    pkEffect->SetModelProjectionTranslation(NiPoint3(0.5f, 0.5f, 0.0f));
    pkEffect->AttachAffectedNode(m_spRoot);
    m_spRoot->AttachEffect(pkEffect);
    m_spRoot->AttachChild(pkEffect);
    Finish();
    const std::vector<uint32_t> kPixels = Draw(pkQuad);
    ASSERT_EQ(PassesDrawn(pkQuad), 1u);
    const struct
    {
        unsigned int uiColumn, uiRow;
        uint32_t uiExpected;
    } akCases[] = {
        {6, SIZE - 7, 0xFF0000u},        // bottom left: first rows, first columns
        {SIZE - 7, SIZE - 7, 0x00FF00u}, // bottom right
        {6, 6, 0x0000FFu},               // top left: last rows
        {SIZE - 7, 6, 0xFFFFFFu},
    };
    for (const auto& c : akCases)
        EXPECT_TRUE(Near(At(kPixels, c.uiColumn, c.uiRow), c.uiExpected, 8))
            << "at " << c.uiColumn << ", " << c.uiRow << ": " << std::hex << At(kPixels, c.uiColumn, c.uiRow)
            << " against " << c.uiExpected;
}

// Fog of a model 3.0 device is applied by the pixel program from the vertex program's fog
// output: the two must meet, and fog the quad as the fixed-function material does.
TEST_F(StandardMaterialDraw, FoggedGeometryDrawsAsTheFixedFunctionMaterialFogsIt)
{
    const auto kFoggedQuad = [this] {
        NiTriShape* pkQuad = TexturedQuad(0xFFC08040u);
        NiFogProperty* pkFog = new NiFogProperty;
        pkFog->SetFog(true);
        // Fog from the near plane on: the quad, 10 away, is partly fogged.
        pkFog->SetDepth(1.0f);
        pkFog->SetFogColor(NiColor(0.0f, 1.0f, 0.0f));
        pkQuad->AttachProperty(pkFog);
        Finish();
        return pkQuad;
    };
    NiTriShape* pkQuad = kFoggedQuad();
    const uint32_t uiGenerated = DrawCentre(pkQuad);
    EXPECT_EQ(PassesDrawn(pkQuad), 1u);
    NiStandardMaterial::SetFixedFunctionOnly(true);
    ASSERT_TRUE(MakeRenderer());
    const uint32_t uiFixed = DrawCentre(kFoggedQuad());
    // Neither the clear colour nor the unfogged texel.
    EXPECT_NE(uiFixed, 0u);
    EXPECT_NE(uiFixed, 0x4080C0u);
    EXPECT_TRUE(Near(uiGenerated, uiFixed, 6)) << std::hex << uiGenerated << " against " << uiFixed;
}

// The ambient light constant is the sum of the ambient lights' colours times their dimmers,
// not held to white: a dimmer of 2 over the default material's ambient of 0.5 gives the texel
// its own colour (as name plates and glyphs are lit). The fixed-function device keeps its
// ambient colour in bytes, so there the same quad is drawn at half its colour.
TEST_F(StandardMaterialDraw, AnAmbientLightBrighterThanWhiteLightsTheDefaultMaterialFully)
{
    const struct
    {
        const char* pcName;
        bool bFixedFunction;
        uint32_t uiExpected;
    } akCases[] = {
        {"generated programs", false, 0x4080C0u},
        {"fixed-function material", true, 0x204060u},
    };
    for (const auto& c : akCases)
    {
        SCOPED_TRACE(c.pcName);
        NiStandardMaterial::SetFixedFunctionOnly(c.bFixedFunction);
        ASSERT_TRUE(MakeRenderer());
        NiTriShape* pkQuad = Quad();
        NiTexturingProperty* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
        pkTexturing->SetBaseTexture(SolidTexture(0xFFC08040u));
        pkQuad->AttachProperty(pkTexturing);
        NiAmbientLight* pkLight = new NiAmbientLight;
        pkLight->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
        pkLight->SetDimmer(2.0f);
        pkLight->AttachAffectedNode(m_spRoot);
        m_spRoot->AttachChild(pkLight);
        Finish();
        const uint32_t uiCentre = DrawCentre(pkQuad);
        EXPECT_TRUE(Near(uiCentre, c.uiExpected, 2)) << std::hex << uiCentre << " against " << c.uiExpected;
    }
}

// The vertex colour's place in the lighting by source mode and lighting mode, under an ambient
// light and no other: ignored, the emissive term, or the ambient and diffuse terms; with
// emissive-only lighting the ambient light adds nothing. The generated programs give what the
// fixed-function material gives (every term stays below white, where the two agree).
TEST_F(StandardMaterialDraw, VertexColoursTakeThePlaceTheirSourceModeGives)
{
    const struct
    {
        NiVertexColorProperty::SourceVertexMode eSource;
        NiVertexColorProperty::LightingMode eLighting;
        // Emissive (0.1, 0.2, 0.1), ambient and diffuse 0.5, the light 0.4, the vertices
        // (0.25, 0.5, 0.75).
        uint32_t uiExpected;
    } akCases[] = {
        {NiVertexColorProperty::SOURCE_IGNORE, NiVertexColorProperty::LIGHTING_E, 0x1A331Au},
        {NiVertexColorProperty::SOURCE_IGNORE, NiVertexColorProperty::LIGHTING_E_A_D, 0x4C664Cu},
        {NiVertexColorProperty::SOURCE_EMISSIVE, NiVertexColorProperty::LIGHTING_E, 0x4080BFu},
        {NiVertexColorProperty::SOURCE_EMISSIVE, NiVertexColorProperty::LIGHTING_E_A_D, 0x73B3F2u},
        {NiVertexColorProperty::SOURCE_AMB_DIFF, NiVertexColorProperty::LIGHTING_E, 0x1A331Au},
        {NiVertexColorProperty::SOURCE_AMB_DIFF, NiVertexColorProperty::LIGHTING_E_A_D, 0x336666u},
    };
    const NiColorA kVertexColor(0.25f, 0.5f, 0.75f, 1.0f);
    for (const auto& c : akCases)
    {
        SCOPED_TRACE(testing::Message() << "source " << int(c.eSource) << ", lighting " << int(c.eLighting));
        uint32_t auiCentres[2] = {0, 0};
        for (bool bFixedFunction : {false, true})
        {
            NiStandardMaterial::SetFixedFunctionOnly(bFixedFunction);
            ASSERT_TRUE(MakeRenderer());
            NiTriShape* pkQuad = Quad(&kVertexColor);
            NiMaterialProperty* pkMaterial = new NiMaterialProperty;
            pkMaterial->SetEmittance(NiColor(0.1f, 0.2f, 0.1f));
            pkMaterial->SetAmbientColor(NiColor(0.5f, 0.5f, 0.5f));
            pkMaterial->SetDiffuseColor(NiColor(0.5f, 0.5f, 0.5f));
            pkQuad->AttachProperty(pkMaterial);
            NiVertexColorProperty* pkVertexColors = new NiVertexColorProperty;
            pkVertexColors->SetSourceMode(c.eSource);
            pkVertexColors->SetLightingMode(c.eLighting);
            pkQuad->AttachProperty(pkVertexColors);
            NiAmbientLight* pkLight = new NiAmbientLight;
            pkLight->SetAmbientColor(NiColor(0.4f, 0.4f, 0.4f));
            pkLight->AttachAffectedNode(m_spRoot);
            m_spRoot->AttachChild(pkLight);
            Finish();
            auiCentres[bFixedFunction ? 1 : 0] = DrawCentre(pkQuad);
        }
        EXPECT_TRUE(Near(auiCentres[0], c.uiExpected, 2)) << std::hex << auiCentres[0] << " against " << c.uiExpected;
        EXPECT_TRUE(Near(auiCentres[1], c.uiExpected, 2))
            << "fixed-function: " << std::hex << auiCentres[1] << " against " << c.uiExpected;
    }
}
// A directional light shining straight down on the quad casts a two-texel shadow map: the map
// takes world x from -1 to 1 across it and every position to depth 0.5, and its left texel holds
// an occluder at depth 0. With an active shadow manager the left half of the quad lies in shadow
// (no ambient light: black) and the right half is lit; without one, or when the generator is off
// or leaves the quad out, the whole quad is lit.
TEST_F(StandardMaterialDraw, ALightsShadowMapDarkensWhatItHoldsInShadow)
{
    enum Change
    {
        NONE,
        NO_MANAGER,
        GENERATOR_OFF,
        RECEIVER_EXCLUDED
    };
    const struct
    {
        const char* pcName;
        Change eChange;
        bool bLeftShadowed;
    } akCases[] = {
        {"shadows drawn", NONE, true},
        {"no shadow manager", NO_MANAGER, false},
        {"generator off", GENERATOR_OFF, false},
        {"the quad left out", RECEIVER_EXCLUDED, false},
    };
    NiShadowTechnique kTechnique(NiFixedString("Default"), "ShadowMap", "ShadowCubeMap", "SpotShadowMap", false);
    kTechnique.SetTechniqueID(1);
    for (const auto& c : akCases)
    {
        SCOPED_TRACE(c.pcName);
        NiShadowManager kManager;
        kManager.SetActiveShadowTechnique(0, &kTechnique);
        NiShadowManager::SetShadowManager(c.eChange == NO_MANAGER ? nullptr : &kManager);
        // The new device's program versions turn the manager on.
        ASSERT_TRUE(MakeRenderer());
        EXPECT_EQ(kManager.GetActive(), c.eChange != NO_MANAGER);

        NiTriShape* pkShape = Quad();
        NiTexturingProperty* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetBaseTexture(SolidTexture(0xFFFFFFFFu));
        pkTexturing->SetNormalMap(new NiTexturingProperty::Map(SolidTexture(0xFFFF8080u), 0));
        NiMaterialProperty* pkMaterial = new NiMaterialProperty;
        pkMaterial->SetEmittance(NiColor(0, 0, 0));
        pkMaterial->SetAmbientColor(NiColor(0, 0, 0));
        pkMaterial->SetDiffuseColor(NiColor(1, 1, 1));
        pkShape->AttachProperty(pkTexturing);
        pkShape->AttachProperty(pkMaterial);
        NiDirectionalLight* pkLight = new NiDirectionalLight;
        NiMatrix3 kDown;
        kDown.MakeIdentity();
        kDown.SetCol(0, NiPoint3(0, 0, -1));
        kDown.SetCol(2, NiPoint3(1, 0, 0));
        pkLight->SetRotate(kDown);
        pkLight->SetDiffuseColor(NiColor(0.8f, 0.8f, 0.8f));
        pkLight->SetAmbientColor(NiColor(0, 0, 0));
        pkLight->SetSpecularColor(NiColor(0, 0, 0));
        pkLight->AttachAffectedNode(m_spRoot);
        m_spRoot->AttachChild(pkLight);

        NiPixelData* pkDepths = new NiPixelData(2, 1, NiPixelFormat::RGBA32);
        const uint32_t auiTexels[2] = {0xFF000000u, 0xFFFFFFFFu};
        std::memcpy(pkDepths->GetPixels(), auiTexels, sizeof(auiTexels));
        NiShadowMap* pkMap = new NiShadowMap(NiSourceTexture::Create(pkDepths));
        const float afWorldToMap[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0, 1};
        pkMap->SetWorldToShadowMap(afWorldToMap);
        NiShadowGenerator* pkGenerator = new NiShadowGenerator(pkLight);
        pkGenerator->AddShadowMap(pkMap);
        pkGenerator->SetShadowTechnique(&kTechnique);
        pkGenerator->SetDepthBias(0.005f);
        pkGenerator->SetActive(c.eChange != GENERATOR_OFF);
        if (c.eChange == RECEIVER_EXCLUDED)
            pkGenerator->AttachUnaffectedReceiver(pkShape);
        kManager.AddShadowGenerator(pkGenerator);
        Finish();

        const std::vector<uint32_t> kPixels = Draw(pkShape);
        EXPECT_EQ(PassesDrawn(pkShape), 1u);
        const uint32_t uiLit = 0xCCCCCCu;
        const struct
        {
            unsigned int uiColumn;
            uint32_t uiExpected;
        } akSpots[] = {{4, c.bLeftShadowed ? 0u : uiLit},
                       {SIZE / 2 - 3, c.bLeftShadowed ? 0u : uiLit},
                       {SIZE / 2 + 2, uiLit},
                       {SIZE - 5, uiLit}};
        for (const auto& kSpot : akSpots)
            for (unsigned int uiRow : {3u, SIZE / 2, SIZE - 4})
                EXPECT_TRUE(Near(At(kPixels, kSpot.uiColumn, uiRow), kSpot.uiExpected, 3))
                    << "at " << kSpot.uiColumn << ", " << uiRow << ": " << std::hex
                    << At(kPixels, kSpot.uiColumn, uiRow) << " against " << kSpot.uiExpected;
        // The scene goes before the manager that holds the light's generator.
        m_spRoot = nullptr;
        NiShadowManager::SetShadowManager(nullptr);
    }
}
} // namespace
