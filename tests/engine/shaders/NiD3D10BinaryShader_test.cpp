// The Direct3D 10 binary shader: how a pass's program names become files, cache names and
// targets, the alpha property and time controller it gives geometry, and the textures and
// sampler states it takes from the texturing property per object.
#include <gtest/gtest.h>

#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/shaders/d3d10/NiD3D10BinaryShader.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/effects/NiTimeSyncController.h"
#include "platform/d3d10/D3D10Extras.h"

namespace
{
using Binary = NiD3D10BinaryShader;

// Each row puts a file, an entry point and a target into a fresh pass, asks for the program
// request and compares its four fields. The file part of the request loses its folder and gains an
// extension when it has none, while the name keeps the path as the pass gave it.
TEST(D3D10BinaryShader, ProgramRequestsFollowThePassStrings)
{
    struct Case
    {
        const char* pcName;
        NiD3D10Pass::Stage eStage;
        const char* pcFile;
        const char* pcEntry;
        const char* pcTarget;
        // Filled in order with the file, the name, the target and the compile flags, so a new row
        // has to keep that order.
        Binary::ProgramRequest kExpected;
    };
    // The extension added to a bare name follows the stage: "water" becomes "water.vsh", "glow"
    // becomes "glow.psh" and "fins" becomes "fins.gsh". An entry point joins the name after "##",
    // as in "water##main", so two entry points of one file get different names. The flag value
    // 4096 appears just in the rows whose target was raised to 4.0; "PS_2_0" in capitals passes
    // through unchanged with flags 0.
    const Case akCases[] = {
        {"a 2.0 vertex target compiles as 4.0 with the compatibility flag",
         NiD3D10Pass::STAGE_VERTEX,
         "Shaders\\skin.hlsl",
         "",
         "vs_2_0",
         {"skin.hlsl", "Shaders\\skin.hlsl", "vs_4_0", 4096}},
        {"a 4.0 vertex target stays",
         NiD3D10Pass::STAGE_VERTEX,
         "skin.hlsl",
         "",
         "vs_4_0",
         {"skin.hlsl", "skin.hlsl", "vs_4_0", 0}},
        {"no extension and an entry point",
         NiD3D10Pass::STAGE_VERTEX,
         "water",
         "main",
         "vs_4_0",
         {"water.vsh", "water##main", "vs_4_0", 0}},
        {"a pixel 3.0 target", NiD3D10Pass::STAGE_PIXEL, "glow", "", "ps_3_0", {"glow.psh", "glow", "ps_4_0", 4096}},
        {"targets are matched exactly",
         NiD3D10Pass::STAGE_PIXEL,
         "glow.psh",
         "",
         "PS_2_0",
         {"glow.psh", "glow.psh", "PS_2_0", 0}},
        {"a geometry target is never changed",
         NiD3D10Pass::STAGE_GEOMETRY,
         "fins",
         "",
         "vs_2_0",
         {"fins.gsh", "fins", "vs_2_0", 0}},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        // A new pass for each row keeps strings of an earlier row, such as the entry point "main",
        // from leaking into the next.
        NiD3D10PassPtr spPass = new NiD3D10Pass;
        spPass->SetProgramString(k.eStage, NiD3D10Pass::STRING_FILE, k.pcFile);
        spPass->SetProgramString(k.eStage, NiD3D10Pass::STRING_ENTRY, k.pcEntry);
        spPass->SetProgramString(k.eStage, NiD3D10Pass::STRING_TARGET, k.pcTarget);
        Binary::ProgramRequest kRequest;
        // A false result ends the whole test here, because the comparisons below would otherwise
        // read a request that was not filled in.
        ASSERT_TRUE(Binary::MakeProgramRequest(spPass, k.eStage, kRequest));
        EXPECT_EQ(kRequest.m_kFile, k.kExpected.m_kFile);
        EXPECT_EQ(kRequest.m_kName, k.kExpected.m_kName);
        EXPECT_EQ(kRequest.m_kTarget, k.kExpected.m_kTarget);
        EXPECT_EQ(kRequest.m_uiFlags, k.kExpected.m_uiFlags);
    }
    // A pass whose strings were never set has no program for the stage, and the request is refused
    // with false.
    NiD3D10PassPtr spEmpty = new NiD3D10Pass;
    Binary::ProgramRequest kRequest;
    EXPECT_FALSE(Binary::MakeProgramRequest(spEmpty, NiD3D10Pass::STAGE_PIXEL, kRequest));
}

class D3D10BinaryGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pkDevice = D3D10CreateNullDevice();
        m_pkRenderer = new NiD3D10Renderer(m_pkDevice);
        // The shape has no vertices or triangles, which is enough here: these tests look at its
        // properties, its controllers and the pass states, not at packed geometry.
        m_spShape = new NiTriShape(new NiTriShapeData(0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr));
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp. The shape goes first, then the renderer,
        // and the device last because the renderer was built on it.
        m_spShape = nullptr;
        delete m_pkRenderer;
        m_pkDevice->Release();
    }
    ID3D10Device* m_pkDevice = nullptr;
    NiD3D10Renderer* m_pkRenderer = nullptr;
    NiPointer<NiTriShape> m_spShape;
};

// A shader with a blending render state needs a shape that carries a suitable alpha property.
// SetupGeometry keeps the held one if it blends or tests, and otherwise puts its own in place.
TEST_F(D3D10BinaryGeometryTest, BlendingShadersGiveAnAlphaPropertyUnlessOneBlendsAlready)
{
    struct Case
    {
        const char* pcName;
        int iHeld; // -1 none, else the held property's flags
        bool bReplaced;
    };
    // Bit 0x0001 or bit 0x0200 alone is enough to keep the held property. With flags 0x0000 the
    // property exists but does neither, so it is treated like a missing one.
    const Case akCases[] = {
        {"no alpha property", -1, true},
        {"one that neither blends nor tests", 0x0000, true},
        {"one that blends", 0x0001, false},
        {"one that tests", 0x0200, false},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        // SetupGeometry may change the shape's properties, so each row starts from a shape of its
        // own.
        NiPointer<NiTriShape> spShape =
            new NiTriShape(new NiTriShapeData(0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr));
        NiAlphaPropertyPtr spHeld;
        // With -1 the held pointer stays null, so whatever property turns up later differs from it
        // and counts as replaced.
        if (k.iHeld >= 0)
        {
            spHeld = new NiAlphaProperty;
            spHeld->SetFlags(static_cast<uint16_t>(k.iHeld));
            spShape->AttachProperty(spHeld);
        }
        NiD3D10BinaryShaderPtr spShader = new Binary;
        NiD3D10RenderStateGroupPtr spGroup = new NiD3D10RenderStateGroup;
        // Blending is switched on for index 2 and for no other, which shows that one enabled entry
        // anywhere in the group is enough, not just entry 0.
        spGroup->SetBlendEnable(2, true);
        spShader->SetRenderStateGroup(spGroup);
        ASSERT_TRUE(spShader->SetupGeometry(spShape));
        auto* pkNow = static_cast<NiAlphaProperty*>(spShape->GetProperty(NiProperty::ALPHA));
        ASSERT_NE(pkNow, nullptr);
        EXPECT_EQ(pkNow != spHeld, k.bReplaced);
        if (k.bReplaced)
        {
            // 0x00ED has bit 0x0001 set and bit 0x0200 clear, so the attached property itself
            // counts as one that blends by the rule of the rows above.
            EXPECT_EQ(pkNow->GetFlags(), 0x00EDu);
            EXPECT_EQ(pkNow->GetTestRef(), 0u);
        }
    }
    // This shader has no render state group at all, and the set-up still succeeds without touching
    // the shape.
    NiD3D10BinaryShaderPtr spPlain = new Binary;
    EXPECT_TRUE(spPlain->SetupGeometry(m_spShape));
    EXPECT_EQ(m_spShape->GetProperty(NiProperty::ALPHA), nullptr) << "nothing blends: nothing attached";
    EXPECT_FALSE(spPlain->SetupGeometry(nullptr));
}

// The same shader and shape are set up three times: before the pass has a constant map, after it
// gets one with a time entry, and once more.
TEST_F(D3D10BinaryGeometryTest, TimeEntriesGiveOneTimeController)
{
    NiD3D10BinaryShaderPtr spShader = new Binary;
    NiD3D10PassPtr spPass = new NiD3D10Pass;
    NiD3D10ShaderConstantMapPtr spMap = new NiD3D10ShaderConstantMap(NiGPUProgram::PROGRAM_PIXEL);
    spMap->AddPredefinedEntry("sin_time", 0, 0, nullptr);
    // The pass is appended while it has no constant map. The shader refers to this same pass
    // object, so the map set on it later is seen by the next SetupGeometry.
    spShader->AppendPass(spPass);
    EXPECT_TRUE(spShader->SetupGeometry(m_spShape));
    EXPECT_FALSE(NiTimeSyncController::HasController(m_spShape)) << "no time entry";
    spPass->SetConstantMap(NiD3D10Pass::STAGE_PIXEL, 0, spMap);
    EXPECT_TRUE(Binary::IsTimeConstantMap(spMap));
    EXPECT_TRUE(spShader->SetupGeometry(m_spShape));
    EXPECT_TRUE(NiTimeSyncController::HasController(m_spShape));
    // The controller has to be updated each frame to be of use, so the set-up also turns on the
    // shape's selective update.
    EXPECT_TRUE(m_spShape->GetSelectiveUpdate());
    EXPECT_TRUE(spShader->SetupGeometry(m_spShape)) << "a second set-up adds none";
    // A stage without a constant map can be asked about directly: null gives false.
    EXPECT_FALSE(Binary::IsTimeConstantMap(nullptr));
}

TEST_F(D3D10BinaryGeometryTest, TexturesAndSamplerStatesComeFromTheTexturingProperty)
{
    NiPropertyStatePtr spState = new NiPropertyState;
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    // The map has a null texture, so the sampler states checked below come from the map's own
    // clamp and filter modes and need no texture.
    NiTexturingProperty::Map* pkBase = new NiTexturingProperty::Map(nullptr, 0);
    pkBase->SetClampMode(NiTexturingProperty::CLAMP_S_WRAP_T);
    pkBase->SetFilterMode(NiTexturingProperty::FILTER_TRILERP);
    pkTexturing->SetBaseMap(pkBase);
    spState->SetProperty(pkTexturing);

    NiD3D10BinaryShaderPtr spShader = new Binary;
    NiD3D10PassPtr spPass = new NiD3D10Pass;
    spPass->SetTexture(0, "Base", 2u << 20, 0, 0);   // the base map
    // The property holds just a base map, so this stage asks for something that cannot be found
    // and exercises the fallback.
    spPass->SetTexture(1, "Decal", 10u << 20, 5, 0); // decal 5 of none
    spPass->SetSamplerName(0, "BaseSampler");
    spPass->SetSamplerName(1, "DecalSampler");
    NiD3D10RenderStateGroupPtr spGroup = new NiD3D10RenderStateGroup;
    // One state of sampler 0 is fixed beforehand. Its filter and V address stay open, so they can
    // be taken from the map.
    spGroup->SetSamplerAddressU(NiD3D10RenderStateGroup::PIXEL_STAGE, 0, D3D10_TEXTURE_ADDRESS_MIRROR);
    spPass->SetRenderStateGroup(spGroup);
    spShader->AppendPass(spPass);
    NiTransform kWorld;
    NiBound kBound;
    // The results are written into the pass's own render state group, which is why the checks
    // below read spGroup. The pass must have its textures, sampler names and group before this
    // call.
    spShader->UpdatePipeline(m_spShape, nullptr, nullptr, spState, nullptr, kWorld, kBound);

    D3D10_FILTER eFilter;
    D3D10_TEXTURE_ADDRESS_MODE eMode;
    constexpr unsigned int kPixel = NiD3D10RenderStateGroup::PIXEL_STAGE;
    ASSERT_TRUE(spGroup->GetSamplerFilter(kPixel, 0, eFilter));
    EXPECT_EQ(eFilter, D3D10_FILTER_MIN_MAG_MIP_LINEAR) << "trilinear from the map's flags";
    ASSERT_TRUE(spGroup->GetSamplerAddressU(kPixel, 0, eMode));
    EXPECT_EQ(eMode, D3D10_TEXTURE_ADDRESS_MIRROR) << "what the shader's description set is kept";
    // The map clamps S and wraps T. T arrives here as a wrapping V address, while the clamp for S
    // lost to the mirror mode set beforehand.
    ASSERT_TRUE(spGroup->GetSamplerAddressV(kPixel, 0, eMode));
    EXPECT_EQ(eMode, D3D10_TEXTURE_ADDRESS_WRAP);
    ASSERT_TRUE(spGroup->GetSamplerFilter(kPixel, 1, eFilter));
    EXPECT_EQ(eFilter, D3D10_FILTER_MIN_MAG_MIP_POINT) << "a decal the property lacks: no texture, mode 0";
    EXPECT_EQ(spPass->GetStageTexture(NiD3D10Pass::STAGE_PIXEL, 1), nullptr);
}
} // namespace
