// NSB shaders built for Direct3D 10 on the null device: the sample binary shaders the build
// writes loaded through the library entry, the implementation chosen for the renderer's
// hardware, the passes, states, samplers, textures and constant maps the binary shader gets,
// and the failures that leave no shader.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/d3d10/NSBD3D10ConstantMap.h"
#include "engine/shaders/d3d10/NSBD3D10Records.h"
#include "engine/shaders/d3d10/NSBD3D10ShaderLibrary.h"
#include "engine/shaders/d3d10/NSBD3D10UserDefinedData.h"
#include "engine/shaders/d3d10/NiD3D10BinaryShader.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10ShaderFactory.h"
#include "engine/shaders/d3d10/NiD3D10VertexDescription.h"
#include "engine/shaders/nsb/NSBShaderLibrary.h"
#include "platform/d3d10/D3D10Extras.h"
#include "engine/shaders/NSBTestSupport.h"
#include "support/TempDir.h"

namespace
{
// The callback below is a plain function pointer and carries no object, so the report texts gather
// in this one list, made at the first call. It lives on across the tests of the process, which is
// why SetUp and some of the tests empty it.
std::vector<std::string>& NSB10Reports()
{
    static std::vector<std::string> s_kReports;
    return s_kReports;
}

// Keeps the text of a report for Reported to search. A null text becomes an empty string, since a
// std::string cannot be made from a null pointer.
unsigned int NSB10KeepReport(const char* pcText, unsigned int, unsigned int)
{
    NSB10Reports().push_back(pcText ? pcText : "");
    return 0;
}

// Puts a factory in as the global one for a test.
class NSB10FactorySwitch : public NiShaderFactory
{
public:
    static void Install(NiShaderFactory* pkFactory) { SetGlobalFactory(pkFactory); }
};

// A Direct3D 10 renderer over the null device, the Direct3D 10 factory as the global one and
// its error reports kept.
class NSBD3D10Library : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Read before the switch, since GetInstance gives the new factory once it is installed and
        // the former one could no longer be found for TearDown.
        m_pkFormer = NiShaderFactory::GetInstance();
        NSB10FactorySwitch::Install(NiD3D10ShaderFactory::Create());
        m_pfnFormerCallback = NiShaderFactory::GetInstance()->GetErrorCallback();
        NiShaderFactory::SetErrorCallback(&NSB10KeepReport);
        NSB10Reports().clear();
        m_pkDevice = D3D10CreateNullDevice();
        m_pkRenderer = new NiD3D10Renderer(m_pkDevice);
    }
    void TearDown() override
    {
        // The renderer goes while the fixture still holds its device reference. Then the callback
        // and the factory are put back, so that later tests find the state they had.
        delete m_pkRenderer;
        m_pkDevice->Release();
        NiShaderFactory::SetErrorCallback(m_pfnFormerCallback);
        NSB10FactorySwitch::Install(m_pkFormer);
    }
    // Matches any part of a report kept since the last clearing, so a test can name just the words
    // it cares about. The order of the reports is not checked.
    bool Reported(const std::string& kPart) const
    {
        for (const std::string& kReport : NSB10Reports())
            if (kReport.find(kPart) != std::string::npos)
                return true;
        return false;
    }
    static std::string SampleFolder()
    {
        std::string kFolder = std::string(KESTRAVA_BINARY_DIR) + "\\src\\data\\Shaders\\";
        for (char& c : kFolder)
            if (c == '/')
                c = '\\';
        return kFolder;
    }

    NiShaderFactory* m_pkFormer = nullptr;
    NiShaderFactory::ErrorCallback m_pfnFormerCallback = nullptr;
    ID3D10Device* m_pkDevice = nullptr;
    NiD3D10Renderer* m_pkRenderer = nullptr;
};

TEST_F(NSBD3D10Library, TheSampleBuildsAsADirect3D10BinaryShader)
{
    const std::string kFolder = SampleFolder();
    const char* apcFolders[] = {kFolder.c_str()};
    NiShaderLibrary* pkOut = nullptr;
    ASSERT_TRUE(NSBShaderLibrary::LoadShaderLibrary(nullptr, m_pkRenderer, 1, apcFolders, true, &pkOut));
    NSBD3D10ShaderLibraryPtr spLibrary = dynamic_cast<NSBD3D10ShaderLibrary*>(pkOut);
    ASSERT_NE(spLibrary, nullptr) << "a Direct3D 10 renderer gets the Direct3D 10 library";
    EXPECT_STREQ(spLibrary->GetName(), "NSBShaderLib");
    NSBD3D10Shader* pkNSB = spLibrary->FindNSBShader("SampleTinted");
    ASSERT_NE(pkNSB, nullptr);
    ASSERT_NE(spLibrary->GetShaderLibraryDesc(), nullptr);
    EXPECT_EQ(spLibrary->GetShaderLibraryDesc()->GetMaxPixelShaderVersion(), 0xFFFF0400u);
    EXPECT_NE(dynamic_cast<NSBD3D10UserDefinedDataSet*>(pkNSB->GetUserDefinedDataSet()), nullptr)
        << "the records read are the Direct3D 10 classes";

    // Implementation 0 is for Direct3D 9 only: the request falls back to the best one.
    NiShaderPtr spShader = spLibrary->GetShader(m_pkRenderer, "SampleTinted", 0);
    ASSERT_NE(spShader, nullptr);
    auto* pkShader = dynamic_cast<NiD3D10BinaryShader*>(static_cast<NiShader*>(spShader));
    ASSERT_NE(pkShader, nullptr);
    EXPECT_EQ(pkShader->GetImplementation(), 0u) << "the index as requested";
    EXPECT_TRUE(pkShader->IsBestImplementation());
    EXPECT_TRUE(pkShader->IsInitialized());
    // Together with the index check above, this shows the two sides of the fallback: the shader
    // reports the requested 0, while implementation 1 is the one that built it and remembers it.
    EXPECT_EQ(pkNSB->GetImplementationByIndex(1)->GetLastD3D10Shader(), pkShader);

    // Shader-wide: the cull mode and the transform of the vertex stage.
    ASSERT_NE(pkShader->GetRenderStateGroup(), nullptr);
    D3D10_RASTERIZER_DESC kRaster;
    uint32_t uiMask = 0;
    pkShader->GetRenderStateGroup()->GetRasterizerStateDesc(kRaster, uiMask);
    EXPECT_NE(uiMask, 0u);
    EXPECT_EQ(kRaster.CullMode, D3D10_CULL_BACK) << "counter-clockwise faces culled";
    ASSERT_EQ(pkShader->GetConstantMapCount(NiD3D10Pass::STAGE_VERTEX), 1u);
    NiD3D10ShaderConstantMap* pkTransform = pkShader->GetConstantMap(NiD3D10Pass::STAGE_VERTEX, 0);
    ASSERT_NE(pkTransform, nullptr);
    ASSERT_NE(pkTransform->GetEntry("WorldViewProj"), nullptr);
    EXPECT_EQ(pkTransform->GetEntry("WorldViewProj")->GetKind(), NiShaderConstantMapEntry::SCME_MAP_DEFINED);

    // The pass: its states, programs, sampler, texture and pixel constants.
    ASSERT_EQ(pkShader->GetPassCount(), 1u);
    NiD3D10Pass* pkPass = pkShader->GetPass(0);
    ASSERT_NE(pkPass->GetRenderStateGroup(), nullptr);
    // Starts as the opposite of the expected value, so a call that returned true without writing
    // it would fail the next check.
    bool bBlend = true;
    ASSERT_TRUE(pkPass->GetRenderStateGroup()->GetBlendEnable(0, bBlend));
    EXPECT_FALSE(bBlend);
    D3D10_DEPTH_STENCIL_DESC kDepth;
    pkPass->GetRenderStateGroup()->GetDepthStencilStateDesc(kDepth, uiMask);
    EXPECT_EQ(kDepth.DepthWriteMask, D3D10_DEPTH_WRITE_MASK_ALL);
    EXPECT_EQ(pkPass->GetProgramString(NiD3D10Pass::STAGE_VERTEX, NiD3D10Pass::STRING_FILE), "Tinted10.hlsl");
    EXPECT_EQ(pkPass->GetProgramString(NiD3D10Pass::STAGE_VERTEX, NiD3D10Pass::STRING_ENTRY), "VSMain");
    EXPECT_EQ(pkPass->GetProgramString(NiD3D10Pass::STAGE_PIXEL, NiD3D10Pass::STRING_TARGET), "ps_4_0");
    EXPECT_EQ(pkPass->GetProgramString(NiD3D10Pass::STAGE_GEOMETRY, NiD3D10Pass::STRING_FILE), "");
    EXPECT_EQ(pkPass->GetVertexShader(), nullptr) << "no program file to load: the stage stays unbound";
    ASSERT_EQ(pkPass->GetSamplerCount(), 1u);
    D3D10_FILTER eFilter;
    D3D10_TEXTURE_ADDRESS_MODE eAddress;
    constexpr unsigned int kPixel = NiD3D10RenderStateGroup::PIXEL_STAGE;
    ASSERT_TRUE(pkPass->GetRenderStateGroup()->GetSamplerFilter(kPixel, 0, eFilter));
    EXPECT_EQ(eFilter, D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT);
    ASSERT_TRUE(pkPass->GetRenderStateGroup()->GetSamplerAddressU(kPixel, 0, eAddress));
    EXPECT_EQ(eAddress, D3D10_TEXTURE_ADDRESS_CLAMP);
    ASSERT_EQ(pkPass->GetTextureCount(), 1u) << "one texture made from the stage";
    // The source packs the kind from bit 20 up and the index in the low bits: kind 11 with index 0
    // is 0x00B00000.
    EXPECT_EQ(pkPass->GetTextureSource(0), 11u << 20) << "the base map attribute: shader map 0";
    ASSERT_EQ(pkPass->GetConstantMapCount(NiD3D10Pass::STAGE_PIXEL), 1u);
    NiD3D10ShaderConstantMap* pkTint = pkPass->GetConstantMap(NiD3D10Pass::STAGE_PIXEL, 0);
    ASSERT_NE(pkTint, nullptr);
    const NiShaderConstantMapEntry* pkColor = pkTint->GetEntry("TintColor");
    ASSERT_NE(pkColor, nullptr);
    ASSERT_EQ(pkColor->GetDataSize(), 16u) << "the attribute's colour";
    // Sixteen bytes are four floats, so the cast reads the second component. The size check before
    // it stops the test if the data is of another size.
    EXPECT_EQ(static_cast<const float*>(pkColor->GetDataSource())[1], 0.5f);
    ASSERT_NE(pkTint->GetEntry("Diffuse"), nullptr);
    EXPECT_EQ(pkTint->GetEntry("Diffuse")->GetKind(), NiShaderConstantMapEntry::SCME_MAP_OBJECT);

    ASSERT_NE(pkShader->GetVertexDescription(), nullptr);
    // 12 bytes of float3, 4 of packed colour and 8 of float2 make 24. The third entry starts after
    // the first two, at 12 + 4 = 16.
    EXPECT_EQ(pkShader->GetVertexDescription()->GetStreamStride(0), 24u) << "float3, colour, float2";
    EXPECT_EQ(pkShader->GetVertexDescription()->GetEntryOffset(0, 2), 16);

    // Release by shader goes by the index the shader reports, 0 here, so the fallback shader has
    // to be released by name with index 1, the implementation that built it.
    EXPECT_TRUE(spLibrary->ReleaseShader(spShader) == false) << "implementation 0 built nothing";
    EXPECT_TRUE(spLibrary->ReleaseShader("SampleTinted", 1));
    EXPECT_FALSE(spLibrary->ReleaseShader("SampleTinted", 1)) << "released already";
    EXPECT_FALSE(spLibrary->ReleaseShader("Nobody", 0));
    EXPECT_EQ(spLibrary->GetShader(m_pkRenderer, "Nobody", 0), nullptr);
    spShader = nullptr;
}

TEST_F(NSBD3D10Library, TheEntryBuildsBothLibrariesWithoutARendererOfEitherKind)
{
    const std::string kFolder = SampleFolder();
    const char* apcFolders[] = {kFolder.c_str()};
    TempDir kEmpty;
    const std::string kEmptyFolder = kEmpty.Path().string();
    const char* apcEmpty[] = {kEmptyFolder.c_str()};
    // A value that is not null and is never dereferenced, so the null check after the call proves
    // that the entry wrote the pointer even though it had no library to give.
    NiShaderLibrary* pkOut = reinterpret_cast<NiShaderLibrary*>(1);
    EXPECT_TRUE(NSBShaderLibrary::LoadShaderLibrary(nullptr, nullptr, 1, apcFolders, true, &pkOut));
    EXPECT_EQ(pkOut, nullptr);
    EXPECT_FALSE(NSBShaderLibrary::LoadShaderLibrary(nullptr, nullptr, 1, apcEmpty, true, &pkOut));
    EXPECT_FALSE(NSBShaderLibrary::LoadShaderLibrary(nullptr, m_pkRenderer, 1, apcEmpty, true, &pkOut));
    EXPECT_EQ(pkOut, nullptr);
}

TEST_F(NSBD3D10Library, TheHardwareDescriptionFollowsTheRenderer)
{
    // Just some of the caps are assigned. The checks below also read values that are not, such as
    // the current pixel version of 4.0 and the geometry versions, so a change of those defaults
    // shows up here.
    NiD3D10Renderer::ShaderCaps kCaps;
    kCaps.m_uiVSMax = 0xFFFE0300u;
    kCaps.m_uiVSCurrent = 0xFFFE0400u; // above its maximum: lowered
    kCaps.m_uiPSMin = 0xFFFF0200u;
    kCaps.m_uiUserMax = kCaps.m_uiUserCurrent = 0xFFFE0105u;
    kCaps.m_uiPlatformFlags = 0x22;
    m_pkRenderer->SetShaderCaps(kCaps);
    NSBHardwareDesc kHardware;
    NSBD3D10Shader::SetupHardwareDesc(m_pkRenderer, kHardware);
    EXPECT_EQ(kHardware.m_uiVSMax, 0xFFFE0300u);
    EXPECT_EQ(kHardware.m_uiVSCurrent, 0xFFFE0300u);
    EXPECT_EQ(kHardware.m_uiPSMin, 0xFFFF0200u);
    EXPECT_EQ(kHardware.m_uiPSCurrent, 0xFFFF0400u);
    EXPECT_EQ(kHardware.m_uiUserCurrent, 0xFFFE0105u);
    EXPECT_EQ(kHardware.m_uiPlatformFlags, 0x22u);
    EXPECT_EQ(kHardware.m_uiGSMax, 0xFFFD0400u);
    EXPECT_EQ(kHardware.m_uiGSCurrent, 0xFFFD0400u);
    EXPECT_EQ(kHardware.m_uiGSMin, 0xFFFD0000u);
    EXPECT_FALSE(kHardware.m_bSoftwareVPAvailable);

    // Hardware of vertex programs up to 3.0 cannot run the 4.0 implementation: no shader.
    NSBD3D10ShaderPtr spNSB = new NSBD3D10Shader;
    spNSB->SetName("Four");
    NSBImplementation* pkFour = spNSB->GetImplementation("Four", true, 0);
    pkFour->GetRequirements()->m_uiVSVersion = 0xFFFE0400u;
    // The caps set above are still on the renderer: its vertex maximum of 0xFFFE0300 is below the
    // required 0xFFFE0400, and the shader has no second implementation to fall back on.
    EXPECT_EQ(spNSB->GetD3D10Shader(0), nullptr);
    EXPECT_TRUE(Reported("Unable to find usable implementation for Four"));
}

// An implementation of one pass built by hand, each case spoiling one part of it.
TEST_F(NSBD3D10Library, SetUpFailuresLeaveNoNewShaderAndKeepTheOneBuiltBefore)
{
    struct Case
    {
        const char* pcName;
        void (*pfnSpoil)(NSBImplementation&);
        // Null means that no text is checked for the case, not that nothing is reported.
        const char* pcReport;
    };
    // The sound case must stay first: both loops recognise it by comparing pfnSpoil with that of
    // entry 0.
    const Case akCases[] = {
        {"a sound implementation", [](NSBImplementation&) {}, nullptr},
        {"17 texture stages",
         [](NSBImplementation& k) {
             // Indices 0 to 16 make one stage more than the 16 sampler slots Direct3D 10 gives a
             // shader stage, so the set-up has to fail.
             for (unsigned int i = 0; i < 17; i++)
                 k.GetPass(0, false)->GetStage(i, true)->SetName("Stage");
         },
         nullptr},
        {"a vertex program without packing definition",
         [](NSBImplementation& k) {
             // Both lines are needed: the definition that kMake set is taken away, and a Direct3D
             // 10 vertex program file is named, since the missing definition is reported for
             // implementations that use vertex shaders.
             k.SetPackingDef(nullptr);
             k.GetPass(0, false)->m_kVertexProgram.m_akFile[NSBProgramNames::D3D10] = "skin.hlsl";
         },
         "Failed to find packing definition for implementation that uses vertex shaders.\nShader Hand, "
         "implementation Only"},
        {"a packing definition the shader lacks", [](NSBImplementation& k) { k.SetPackingDef("Missing"); }, nullptr},
        {"a texture of flags that name no source",
         [](NSBImplementation& k) { k.GetPass(0, false)->GetTexture(0, true)->m_uiTextureFlags = 0x03000000u; },
         nullptr},
    };
    // Builds a shader with one implementation, one pass and a packing definition of one position
    // entry. The implementation comes back as a raw pointer through the parameter, so the caller
    // must hold the returned shader for as long as it uses that pointer.
    auto kMake = [](NSBImplementation*& pkImplementation) {
        NSBD3D10ShaderPtr spNSB = new NSBD3D10Shader;
        spNSB->SetName("Hand");
        spNSB->GetPackingDef("Plain", true)
            ->AddPackingEntry(0, 0, NiShaderDeclaration::SHADERPARAM_NI_POSITION, 2, 0, NSBPackingDef::USAGE_NONE, 0);
        pkImplementation = spNSB->GetImplementation("Only", true, 0);
        pkImplementation->SetPackingDef("Plain");
        pkImplementation->GetPass(0, true)->SetName("Pass");
        return spNSB;
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        NSB10Reports().clear();
        NSBImplementation* pkImplementation = nullptr;
        NSBD3D10ShaderPtr spNSB = kMake(pkImplementation);
        k.pfnSpoil(*pkImplementation);
        // The single implementation has index 0, so 0xFFFFFFFF matches none and the best one is
        // used, as the sound case shows by getting its shader.
        NiD3D10BinaryShaderPtr spShader = spNSB->GetD3D10Shader(0xFFFFFFFFu);
        const bool bSound = k.pfnSpoil == akCases[0].pfnSpoil;
        EXPECT_EQ(spShader != nullptr, bSound);
        EXPECT_EQ(pkImplementation->GetLastD3D10Shader() != nullptr, bSound);
        if (k.pcReport)
        {
            EXPECT_TRUE(Reported(k.pcReport));
        }
    }
    // A build that fails after an earlier one succeeded, at whichever step, leaves the
    // implementation the shader it built then.
    for (const Case& k : akCases)
    {
        if (k.pfnSpoil == akCases[0].pfnSpoil)
            continue;
        SCOPED_TRACE(std::string("after a good build: ") + k.pcName);
        NSBImplementation* pkImplementation = nullptr;
        NSBD3D10ShaderPtr spNSB = kMake(pkImplementation);
        // spBuilt holds the first shader until the end of the iteration, so the last comparison
        // cannot match a new shader that took over a freed address.
        NiD3D10BinaryShaderPtr spBuilt = spNSB->GetD3D10Shader(0xFFFFFFFFu);
        ASSERT_NE(spBuilt, nullptr);
        // The same implementation is spoiled after it has built, so the next request has to build
        // anew and fail, rather than return the remembered shader.
        k.pfnSpoil(*pkImplementation);
        EXPECT_EQ(spNSB->GetD3D10Shader(0xFFFFFFFFu), nullptr);
        EXPECT_EQ(pkImplementation->GetLastD3D10Shader(), static_cast<NiShader*>(spBuilt));
    }
}

TEST_F(NSBD3D10Library, ConstantMapsOfEachStageComeFromTheMainAndDirect3D10Lists)
{
    NiShaderDescPtr spDesc = new NiShaderDesc;
    NiShaderAttributeDesc* pkGloss = new NiShaderAttributeDesc;
    pkGloss->SetName("Gloss");
    pkGloss->SetValue_Float(0.75f);
    spDesc->AddAttribute(pkGloss);

    // 1 marks a map of pixel constants, and 2 further down one of geometry constants. The getters
    // below give null for a map of another stage.
    NSBD3D10ConstantMapPtr spPixel = new NSBD3D10ConstantMap(1);
    EXPECT_EQ(NSBD3D10ConstantMap::GetPixelConstantMap(spPixel, spDesc), nullptr) << "no entries";
    // The entry has no data of its own, with size 0 and a null pointer. Its value is looked up by
    // name in spDesc, where Gloss is 0.75.
    ASSERT_TRUE(spPixel->AddEntry("Gloss", 0x30000004, 0, 0, 1, nullptr, 0, 0, nullptr));
    EXPECT_FALSE(spPixel->AddEntry("Gloss", 0x30000007, 1, 0, 1, nullptr, 0, 0, nullptr)) << "any second Gloss";
    EXPECT_TRUE(Reported("NSBD3D10ConstantMap::AddEntry\n    Failed to add entry Gloss\n    It already exists!"));
    // spDesc has no attribute of this name, which comes out when the map is built: the entry is
    // reported and left out, while Gloss and EyePos still get in.
    spPixel->AddEntry("Unknown", 0x30000004, 0, 1, 1, nullptr, 0, 0, nullptr);
    spPixel->AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_D3D10, "EyePos", 0x20000000, 0, 2, 1, nullptr, 0, 0,
                                      nullptr);
    spPixel->AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_DX9, "EyeDir", 0x20000000, 0, 3, 1, nullptr, 0, 0,
                                      nullptr);

    EXPECT_EQ(NSBD3D10ConstantMap::GetVertexConstantMap(spPixel, spDesc), nullptr) << "a pixel map is no vertex map";
    EXPECT_EQ(NSBD3D10ConstantMap::GetGeometryConstantMap(spPixel, spDesc), nullptr);
    NSB10Reports().clear();
    NiD3D10ShaderConstantMapPtr spMap = NSBD3D10ConstantMap::GetPixelConstantMap(spPixel, spDesc);
    ASSERT_NE(spMap, nullptr);
    EXPECT_EQ(spMap->GetProgramType(), NiGPUProgram::PROGRAM_PIXEL);
    ASSERT_NE(spMap->GetEntry("Gloss"), nullptr);
    ASSERT_EQ(spMap->GetEntry("Gloss")->GetDataSize(), 4u);
    EXPECT_EQ(*static_cast<const float*>(spMap->GetEntry("Gloss")->GetDataSource()), 0.75f) << "the attribute's value";
    EXPECT_NE(spMap->GetEntry("EyePos"), nullptr) << "the Direct3D 10 list";
    EXPECT_EQ(spMap->GetEntry("EyeDir"), nullptr) << "not the Direct3D 9 list";
    EXPECT_EQ(spMap->GetEntry("Unknown"), nullptr);
    EXPECT_TRUE(Reported("NSBD3D10ConstantMap::GetPixelConstantMap\n    Failed processing of entry Unknown"));

    // A global: registered while the map holds it.
    const float afFog[4] = {1, 2, 3, 4};
    NSBConstantMapPtr spGeometry = new NSBConstantMap(2);
    // Unlike Gloss, this entry carries its own value: 16 bytes, the four floats of afFog. Making
    // the map registers them with the factory under the entry's name, where index 3 reads back as
    // 4.
    spGeometry->AddEntry("FogTint", 0x40000007, 0, 0, 1, nullptr, 16, 16, afFog);
    NiD3D10ShaderConstantMapPtr spGeometryMap = NSBD3D10ConstantMap::GetGeometryConstantMap(spGeometry, spDesc);
    ASSERT_NE(spGeometryMap, nullptr);
    const NiGlobalConstantEntry* pkGlobal = NiShaderFactory::GetGlobalShaderConstantEntry("FogTint");
    ASSERT_NE(pkGlobal, nullptr);
    EXPECT_EQ(static_cast<const float*>(pkGlobal->GetDataSource())[3], 4.0f);
    // Drops the test's reference to the map, and its destruction takes the global out of the
    // factory again.
    spGeometryMap = nullptr;
    EXPECT_EQ(NiShaderFactory::GetGlobalShaderConstantEntry("FogTint"), nullptr);

    // Without a Direct3D 10 renderer nothing is made.
    delete m_pkRenderer;
    m_pkRenderer = nullptr;
    EXPECT_EQ(NSBD3D10ConstantMap::GetPixelConstantMap(spPixel, spDesc), nullptr);
    m_pkRenderer = new NiD3D10Renderer(m_pkDevice);
}

TEST_F(NSBD3D10Library, UserDataReportsUnderTheDirect3D10Names)
{
    NSBD3D10UserDefinedDataSetPtr spSet = new NSBD3D10UserDefinedDataSet;
    // The block is used through its base type, so the names in the reports below show that the
    // Direct3D 10 set made a block of its own class.
    NSBUserDefinedDataBlock* pkBlock = spSet->GetBlock("Game", true);
    ASSERT_NE(pkBlock, nullptr);
    const uint32_t uiWord = 7;
    ASSERT_TRUE(pkBlock->AddEntry("Level", 0x10000003, 4, 4, &uiWord));
    EXPECT_FALSE(pkBlock->AddEntry("Level", 0x10000003, 4, 4, &uiWord));
    EXPECT_FALSE(pkBlock->AddEntry("", 0x10000003, 4, 4, &uiWord));
    EXPECT_TRUE(Reported("* ERROR: NSBD3D10UserDefinedDataBlock::AddEntry\n    Failed to add entry Level\n"));
    EXPECT_TRUE(Reported("* ERROR: NSBD3D10UserDefinedDataBlock::AddEntry\n    Failed to create entry"));

    // A file cut inside its shader's user data: the Direct3D 10 reader names its own set.
    NSBShaderPtr spSource = NSBMakeSampleShader();
    std::vector<uint8_t> kBytes = NSBSaveBytes(*spSource);
    ASSERT_FALSE(kBytes.empty());
    const std::string kName = "Game";
    auto it = std::search(kBytes.begin(), kBytes.end(), kName.begin(), kName.end());
    ASSERT_NE(it, kBytes.end());
    // Keeps the bytes up to and including "Ga", the first two of the four letters, so reading the
    // block runs out inside its name.
    kBytes.resize(static_cast<size_t>(it - kBytes.begin()) + 2);
    NSB10Reports().clear();
    NSBD3D10ShaderPtr spCut = new NSBD3D10Shader;
    EXPECT_FALSE(NSBLoadBytes(*spCut, kBytes));
    EXPECT_TRUE(Reported("* ERROR: NSBD3D10UserDefinedDataSet::LoadBinary\n    Failed to read block  0 of  1"));
    NSBShaderPtr spCutDX9 = new NSBShader;
    EXPECT_FALSE(NSBLoadBytes(*spCutDX9, kBytes));
    // The list still holds the Direct3D 10 report, but that cannot satisfy this check: after
    // "ERROR: " it reads NSBD3D10User, not NSBUser.
    EXPECT_TRUE(Reported("* ERROR: NSBUserDefinedDataSet::LoadBinary\n    Failed to read block  0 of  1"))
        << "the Direct3D 9 reader keeps its own names";
}
} // namespace
