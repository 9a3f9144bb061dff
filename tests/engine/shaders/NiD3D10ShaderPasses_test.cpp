// Direct3D 10 shaders and passes over the recording null device: pass iteration, the pipeline's
// initialisation rule, texture and sampler bindings resolved from the pixel program's
// reflection, the stage resources a pass binds or clears, and constant buffers put into the
// program's slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10Shader.h"
#include "engine/shaders/d3d10/NiD3D10ShaderProgramCreatorHLSL.h"
#include "platform/d3d10/D3D10Extras.h"

namespace
{
// Each test gets its own null device and renderer. Shader programs come from scripted compile
// results registered under a unique source text. The tests then read the outcome from the pass
// itself, from the device's call log or from the renderer's constant-buffer slots.
class D3D10PassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The renderer is built on the device, so the device comes first. TearDown undoes these
        // steps in reverse, deleting the renderer before the device reference is released.
        m_pkDevice = D3D10CreateNullDevice();
        m_pkRenderer = new NiD3D10Renderer(m_pkDevice);
        NiD3D10Renderer::LoadD3D10Library();
        D3D10ClearCompiledShaders();
    }
    void TearDown() override
    {
        D3D10ClearCompiledShaders();
        NiD3D10Renderer::ReleaseD3D10Library();
        delete m_pkRenderer;
        m_pkDevice->Release();
    }
    // Registers kShader as the compile result for a source text, then passes a blob holding the
    // same bytes to kMake, which runs the real creator. The creator's return value is dropped, so
    // a caller that needs the program checks the returned pointer.
    template <class PtrT, class MakeT>
    PtrT Program(const D3D10ScriptedShader& kShader, MakeT kMake)
    {
        // The counter goes up before use, so a test's programs are compiled from "pass program 1",
        // "pass program 2" and so on. Two programs sharing one text would also share one scripted
        // result.
        const std::string kSource = "pass program " + std::to_string(++m_uiPrograms);
        D3D10RegisterCompiledShader(kSource, "", kShader);
        ID3D10Blob* pkSource = nullptr;
        NiD3D10Renderer::CreateBlob(kSource.size(), &pkSource);
        std::memcpy(pkSource->GetBufferPointer(), kSource.data(), kSource.size());
        PtrT spProgram;
        kMake(pkSource, kSource.c_str(), spProgram);
        // This gives back the reference obtained from CreateBlob. The program lives on through its
        // smart pointer.
        pkSource->Release();
        return spProgram;
    }
    NiD3D10VertexShaderPtr Vertex(const D3D10ScriptedShader& kShader)
    {
        return Program<NiD3D10VertexShaderPtr>(
            kShader, [](ID3D10Blob* pkSource, const char* pcName, NiD3D10VertexShaderPtr& sp) {
                NiD3D10ShaderProgramCreatorHLSL::GetInstance()->CreateVertexShaderFromSource(
                    pkSource, nullptr, nullptr, nullptr, nullptr, "vs_4_0", 0, pcName, sp);
            });
    }
    NiD3D10PixelShaderPtr Pixel(const D3D10ScriptedShader& kShader)
    {
        return Program<NiD3D10PixelShaderPtr>(
            kShader, [](ID3D10Blob* pkSource, const char* pcName, NiD3D10PixelShaderPtr& sp) {
                NiD3D10ShaderProgramCreatorHLSL::GetInstance()->CreatePixelShaderFromSource(
                    pkSource, nullptr, nullptr, nullptr, nullptr, "ps_4_0", 0, pcName, sp);
            });
    }
    // Matches by prefix, so a test can leave out arguments it does not care about: "VSSetShader(#"
    // accepts any object number, while "GSSetShader(#0)" pins it to 0. The opening parenthesis
    // also keeps "VSSetShader(" from matching "VSSetShaderResources(".
    bool Logged(const std::string& kCall) const
    {
        const std::vector<std::string>& kLog = D3D10GetCallLog(m_pkDevice);
        return std::any_of(kLog.begin(), kLog.end(),
                           [&](const std::string& k) { return k.compare(0, kCall.size(), kCall) == 0; });
    }

    // Both raw pointers belong to the fixture and are valid from SetUp until TearDown.
    ID3D10Device* m_pkDevice = nullptr;
    NiD3D10Renderer* m_pkRenderer = nullptr;
    unsigned int m_uiPrograms = 0;
};

TEST_F(D3D10PassTest, PassesIterateAndThePipelineNeedsInitialisation)
{
    NiD3D10ShaderPtr spShader = new NiD3D10Shader;
    // FirstPass and NextPass return how many passes are left, the current one included. An empty
    // shader therefore gives 0 and has no current pass, and three passes count 3, 2, 1, 0.
    EXPECT_EQ(spShader->FirstPass(), 0u);
    EXPECT_EQ(spShader->GetCurrentPass(), nullptr);
    for (int i = 0; i < 3; i++)
        spShader->AppendPass(new NiD3D10Pass);
    EXPECT_EQ(spShader->FirstPass(), 3u);
    EXPECT_EQ(spShader->GetCurrentPass(), spShader->GetPass(0));
    EXPECT_EQ(spShader->NextPass(), 2u);
    EXPECT_EQ(spShader->NextPass(), 1u);
    EXPECT_EQ(spShader->NextPass(), 0u);
    EXPECT_EQ(spShader->GetCurrentPass(), nullptr);

    NiTransform kWorld;
    NiBound kBound;
    // Before Initialize the call answers with the largest unsigned value instead of 0. The same
    // arguments succeed afterwards, so only the initialisation makes the difference.
    EXPECT_EQ(spShader->PreProcessPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound),
              static_cast<unsigned int>(-1));
    ASSERT_TRUE(spShader->Initialize());
    EXPECT_EQ(spShader->PreProcessPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound), 0u);

    NiShaderDeclaration::VertexInputEntry akInputs[16];
    // No vertex declaration has been set, so the query fails, yet it still writes the "no
    // declaration" marker into the caller's array.
    EXPECT_FALSE(spShader->GetVertexInputSemantics(akInputs));
    EXPECT_EQ(akInputs[0].m_uiSemanticIndex, NiShaderDeclaration::VERTEX_INPUT_NO_DECLARATION);
}

TEST_F(D3D10PassTest, TexturesAndSamplersAreCountedUpToSixteen)
{
    NiD3D10PassPtr spPass = new NiD3D10Pass;
    // AddTexture returns the index of the new entry, so sixteen calls give 0 to 15 and the
    // seventeenth gives -1. Index 16 is the first one the setters refuse.
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(spPass->AddTexture(), i);
    EXPECT_EQ(spPass->AddTexture(), -1);
    EXPECT_FALSE(spPass->SetTexture(16, "t", 0, 0, 0));
    EXPECT_FALSE(spPass->SetSamplerName(16, "s"));
    // The source is the high part combined with the low 16 bits of the third value: 0x12345 is cut
    // to 0x2345, giving 0x00302345. Without the cut, its top bit would spill into the high part
    // and give 0x00312345.
    ASSERT_TRUE(spPass->SetTexture(2, "t", 0x00300000, 0x12345, 7));
    EXPECT_EQ(spPass->GetTextureSource(2), 0x00302345u) << "the low part keeps its low 16 bits";
    EXPECT_EQ(spPass->GetTextureObject(2), 7u);
}

TEST_F(D3D10PassTest, BindingsComeFromThePixelProgramsReflection)
{
    D3D10ScriptedShader kPixel;
    kPixel.code = {1};
    // Each binding gives a name, a kind, a first slot and a slot count. "Far" asks for slots 15 to
    // 18, of which only 15 lies within the sixteen.
    kPixel.bindings = {{"$Globals", D3D10_SIT_CBUFFER, 0, 1},
                       {"DiffuseSampler", D3D10_SIT_SAMPLER, 0, 1},
                       {"UnlistedSampler", D3D10_SIT_SAMPLER, 1, 1},
                       {"Layers", D3D10_SIT_TEXTURE, 3, 2},
                       {"Far", D3D10_SIT_TEXTURE, 15, 4}};
    NiD3D10PassPtr spPass = new NiD3D10Pass;
    spPass->SetPixelShader(Pixel(kPixel));
    ASSERT_NE(spPass->GetPixelShader(), nullptr);
    // The pass's texture indices differ from the program's slots on purpose, and "Base" has no
    // binding in the program at all. The maps are indexed by program slot and hold the pass's own
    // index, with 255 for none, so "Layers" puts index 1 into slots 3 and 4.
    spPass->SetTexture(0, "Base", 0, 0, 0);
    spPass->SetTexture(1, "Layers", 0, 0, 0);
    spPass->SetTexture(2, "Far", 0, 0, 0);
    spPass->SetSamplerName(0, "DiffuseSampler");
    ASSERT_TRUE(spPass->ResolveTextureBindings());
    EXPECT_TRUE(spPass->AreBindingsResolved());
    EXPECT_EQ(spPass->GetSamplerMap()[0], 0);
    EXPECT_EQ(spPass->GetSamplerMap()[1], 255) << "a sampler the pass does not list";
    EXPECT_EQ(spPass->GetTextureMap()[3], 1);
    EXPECT_EQ(spPass->GetTextureMap()[4], 1) << "bind count 2 fills two slots";
    EXPECT_EQ(spPass->GetTextureMap()[5], 255);
    EXPECT_EQ(spPass->GetTextureMap()[15], 2) << "slots past 15 are not bound";
    spPass->SetTexture(3, "Other", 0, 0, 0);
    EXPECT_FALSE(spPass->AreBindingsResolved()) << "a new texture asks for a new resolution";
}

TEST_F(D3D10PassTest, AStageWithoutProgramIsCleared)
{
    D3D10ScriptedShader kVertex;
    kVertex.code = {2};
    NiD3D10PassPtr spPass = new NiD3D10Pass;
    spPass->SetVertexShader(Vertex(kVertex));
    // Creating the program may itself have been logged, so the log is emptied to leave only what
    // the pass does from here on.
    D3D10ClearCallLog(m_pkDevice);
    spPass->SetupShaderPrograms();
    EXPECT_TRUE(Logged("VSSetShader(#")) << "the vertex program is bound";
    EXPECT_TRUE(Logged("GSSetShader(#0)")) << "no geometry program";
    spPass->SetupRenderingPass();
    EXPECT_TRUE(Logged("GSSetShaderResources(0, 16")) << "all 16 geometry-stage slots unbound";
    EXPECT_TRUE(Logged("VSSetShaderResources(0, 16"));
}

TEST_F(D3D10PassTest, ConstantBuffersGoIntoTheProgramsSlots)
{
    D3D10ScriptedShader kVertex;
    kVertex.code = {3};
    D3D10ScriptedBuffer kGlobals{"$Globals", 16, D3D10_CT_CBUFFER, {}};
    kGlobals.variables.push_back({"Tint", 0, 16, D3D10_SVC_VECTOR, D3D10_SVT_FLOAT, 1, 4, 0});
    // "$Globals" is deliberately second. A lookup by name finds slot 1, whereas code that used the
    // map's own index, 0, would hit the "PerFrame" slot and be noticed.
    kVertex.buffers = {{"PerFrame", 16, D3D10_CT_CBUFFER, {}}, kGlobals};
    NiD3D10VertexShaderPtr spProgram = Vertex(kVertex);
    ASSERT_NE(spProgram, nullptr);

    NiD3D10ShaderConstantMapPtr spMap = new NiD3D10ShaderConstantMap(NiGPUProgram::PROGRAM_VERTEX);
    const float afTint[4] = {1, 0, 0, 1};
    // Four floats make 16 bytes, which matches both the size passed here and the "Tint" variable
    // in the scripted buffer.
    spMap->AddEntry("Tint", NiShaderConstantMapEntry::SCME_MAP_CONSTANT, 0, 0, 0, nullptr, 16, 16, afTint, true);
    NiD3D10PassPtr spPass = new NiD3D10Pass;
    spPass->SetVertexShader(spProgram);
    spPass->SetConstantMap(NiD3D10Pass::STAGE_VERTEX, 0, spMap);
    NiD3D10ShaderConstantMap::UpdateContext kContext;
    kContext.m_pkRenderer = m_pkRenderer;
    spPass->SetupShaderConstants(kContext, 0);
    NiD3D10ConstantBufferSlots* pkSlots = m_pkRenderer->GetConstantBufferSlots();
    EXPECT_EQ(pkSlots->Get(NiD3D10ConstantBufferSlots::STAGE_VERTEX, 1), spMap->GetConstantData()->GetBuffer())
        << "\"$Globals\" is the program's second buffer";
    EXPECT_EQ(pkSlots->Get(NiD3D10ConstantBufferSlots::STAGE_VERTEX, 0), nullptr);

    // A map laid out without reflection and no "$Globals" in the program binds nothing.
    D3D10ScriptedShader kNoGlobals;
    kNoGlobals.code = {4};
    kNoGlobals.buffers = {{"PerFrame", 16, D3D10_CT_CBUFFER, {}}};
    NiD3D10VertexShaderPtr spOther = Vertex(kNoGlobals);
    NiD3D10ShaderConstantMapPtr spLoose = new NiD3D10ShaderConstantMap(NiGPUProgram::PROGRAM_VERTEX);
    spLoose->AddEntry("Tint", NiShaderConstantMapEntry::SCME_MAP_CONSTANT, 0, 0, 0, nullptr, 16, 16, afTint, true);
    // No pass drives this map, so the test updates it directly before offering it to the renderer.
    spLoose->Update(kContext);
    m_pkRenderer->SetProgramConstantBuffer(spOther, spLoose);
    EXPECT_EQ(pkSlots->Get(NiD3D10ConstantBufferSlots::STAGE_VERTEX, 0), nullptr);
    // Slot 1 still holds the buffer from spMap, so the slots are emptied while that map is alive
    // and before TearDown deletes the renderer.
    pkSlots->Clear();
}
} // namespace
