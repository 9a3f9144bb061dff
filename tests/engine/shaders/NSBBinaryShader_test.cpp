// Binary shaders on the recording device: the implementation a device can run, and what a
// built binary shader holds (passes, converted states, stages, samplers, declaration, constant
// maps) and gives the geometry it sets up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dx9/DX9TestRenderer.h"
#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/dx9/NiDX9ShaderDeclaration.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiShaderDesc.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiTriShape.h"
#include "engine/shaders/NSBTestSupport.h"
#include "engine/shaders/effects/NiTimeSyncController.h"
#include "engine/shaders/nsb/NiBinaryShader.h"

namespace
{

// Holds the texts that KeepReport() receives. The error callback is a plain function with no
// object passed along, so the list is shared by the tests here and SetUp() has to empty it.
std::vector<std::string>& Reports()
{
    static std::vector<std::string> s_reports;
    return s_reports;
}

// Stands in as the shader factory's error callback. A null text is kept as an empty string, so the
// report still counts as an entry without a null reaching std::string.
unsigned int KeepReport(const char* text, unsigned int, unsigned int)
{
    Reports().push_back(text ? text : "");
    return 0;
}

// Fixture for tests that choose what the recording device can do. MakeWith() sets the shader
// versions, makes the renderer and redirects the factory's error reports to Reports(), where
// Reported() looks for them; TearDown() hands the factory its former callback.
class BinaryShaders : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        // Without this, a report left by an earlier test could satisfy Reported() in this one.
        Reports().clear();
    }
    void TearDown() override
    {
        // Put back before the base class tears down, and skipped when there is no factory to take
        // it.
        if (NiShaderFactory::GetInstance())
            NiShaderFactory::SetErrorCallback(m_pfnFormer);
        DX9TestRenderer::TearDown();
    }
    // Makes a renderer on a device with the given vertex and pixel shader versions, or returns
    // null when creation fails. The versions go into the adapter's caps first, because the
    // renderer is created against them.
    NiDX9Renderer* MakeWith(DWORD vs, DWORD ps, unsigned int deviceType)
    {
        adapters[0].hal.caps.VertexShaderVersion = vs;
        adapters[0].hal.caps.PixelShaderVersion = ps;
        renderer = NiDX9Renderer::Create(640, 480, NiDX9Renderer::USE_STENCIL, nullptr, nullptr, 0, deviceType);
        if (renderer && NiShaderFactory::GetInstance())
        {
            // Read before the replacement on the next line, otherwise the former callback would be
            // lost.
            m_pfnFormer = NiShaderFactory::GetInstance()->GetErrorCallback();
            NiShaderFactory::SetErrorCallback(&KeepReport);
        }
        return renderer;
    }
    // Matches part of a report, so a test can name the words it cares about and leave out the rest
    // of the message.
    bool Reported(const std::string& part) const
    {
        for (const std::string& report : Reports())
            if (report.find(part) != std::string::npos)
                return true;
        return false;
    }
    // The callback found by MakeWith(), kept for TearDown().
    NiShaderFactory::ErrorCallback m_pfnFormer = nullptr;
};

// Implementations with growing needs: 0 vertex and pixel 3.0; 1 vertex 3.0 in software and
// pixel 2.0; 2 vertex and pixel 2.0 with geometry 4.0 (an exact match on 2.0 hardware); 3 no
// requirements at all.
NSBShaderPtr LadderShader()
{
    NSBShaderPtr shader = new NSBShader;
    shader->SetName("Ladder");
    NSBRequirements* r0 = shader->GetImplementation("ps30", true, 0)->GetRequirements();
    r0->m_uiVSVersion = 0xFFFE0300;
    r0->m_uiPSVersion = 0xFFFF0300;
    NSBRequirements* r1 = shader->GetImplementation("vs30sw", true, 1)->GetRequirements();
    r1->m_uiVSVersion = 0xFFFE0300;
    r1->m_uiPSVersion = 0xFFFF0200;
    // Lets a mixed device whose hardware stops at vertex 2.0 run this implementation with vertices
    // processed in software. The pixel version gets no such allowance.
    r1->m_bSoftwareVPAcceptable = true;
    NSBRequirements* r2 = shader->GetImplementation("sm20", true, 2)->GetRequirements();
    r2->m_uiVSVersion = 0xFFFE0200;
    r2->m_uiPSVersion = 0xFFFF0200;
    // A Direct3D 9 device has no geometry shaders, yet the rows below expect this implementation
    // to be runnable on 2.0 and 3.0 hardware: the geometry version does not rule it out.
    r2->m_uiGSVersion = 0xFFFD0400;
    shader->GetImplementation("fixed", true, 3);
    for (unsigned int i = 0; i < 4; i++)
        shader->GetImplementationByIndex(i)->GetPass(0, true);
    return shader;
}

// Runs the ladder on six devices and checks three things for each: which implementations are
// runnable, which one is best, and what GetD3DShader() returns for no particular one, for the
// undemanding one and for the most demanding one.
TEST_F(BinaryShaders, TheImplementationFollowsTheDevicesShaderVersions)
{
    struct Row
    {
        DWORD vs, ps;
        unsigned int device;
        // Expected results of IsImplementationValid() by index: 0 cannot run, 1 can run, 2 an
        // exact match. Equal vertex and pixel versions alone do not make a 2, since implementation
        // 0 gives 1 on 3.0 hardware.
        unsigned int valid[4];
        // The lowest index that can run, not the one with the highest result: on the mixed 2.0
        // device the results are 0, 1, 2, 1, and implementation 1 wins over the exact match at 2.
        int best;
        // True in one row, mixed 2.0, where the best implementation needs vertex 3.0 and gets it
        // in software. On mixed 3.0 hardware implementation 0 wins without that help, and on mixed
        // 1.1 the pixel version 2.0 already rules implementation 1 out.
        bool softwareVP;
    };
    const unsigned int hw = NiDX9Renderer::DEVDESC_HAL_HWVERTEX, mixed = NiDX9Renderer::DEVDESC_HAL_MIXEDVERTEX;
    const Row rows[] = {
        {D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), hw, {1, 1, 1, 1}, 0, false},
        {D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), mixed, {1, 1, 1, 1}, 0, false},
        {D3DVS_VERSION(2, 0), D3DPS_VERSION(2, 0), hw, {0, 0, 2, 1}, 2, false},
        {D3DVS_VERSION(2, 0), D3DPS_VERSION(2, 0), mixed, {0, 1, 2, 1}, 1, true},
        {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 1), hw, {0, 0, 0, 1}, 3, false},
        {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 1), mixed, {0, 0, 0, 1}, 3, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << std::hex << row.vs << " " << row.ps << " device " << row.device);
        // The device versions differ from row to row, so a row starts without the Direct3D object
        // of the one before.
        NiDX9Renderer::ReleaseDirect3D9();
        ASSERT_NE(MakeWith(row.vs, row.ps, row.device), nullptr);
        NSBShaderPtr shader = LadderShader();
        NSBHardwareDesc hardware;
        NSBShader::SetupHardwareDesc(renderer, hardware);
        for (unsigned int i = 0; i < 4; i++)
            EXPECT_EQ(NSBShader::IsImplementationValid(shader->GetImplementationByIndex(i), hardware), row.valid[i])
                << i;
        NSBImplementation* best = shader->GetBestImplementation(renderer);
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best, shader->GetImplementationByIndex(row.best));
        EXPECT_EQ(best->m_bSoftwareVP, row.softwareVP);

        // The best one when asked for none; a runnable one as asked, marked best only when it is.
        NiShaderPtr any = shader->GetD3DShader(renderer, 0xFFFFFFFF);
        ASSERT_NE(any, nullptr);
        EXPECT_TRUE(static_cast<NiBinaryShader*>(static_cast<NiShader*>(any))->IsBestImplementation());
        // Compared before the requests below, which may build from the same implementation again
        // and replace its last shader.
        EXPECT_EQ(shader->GetImplementationByIndex(row.best)->GetLastShader(), any);
        NiShaderPtr fixed = shader->GetD3DShader(renderer, 3);
        ASSERT_NE(fixed, nullptr);
        // Implementation 3 runs on all six devices, so it is handed out as asked; it counts as the
        // best only on the two with version 1.1, where nothing else runs.
        EXPECT_EQ(static_cast<NiBinaryShader*>(static_cast<NiShader*>(fixed))->IsBestImplementation(), row.best == 3);
        EXPECT_EQ(fixed->GetImplementation(), 3u);
        // An implementation the device cannot run falls back to the best.
        NiShaderPtr fallback = shader->GetD3DShader(renderer, 0);
        // On 3.0 hardware implementation 0 is itself the best. The fallback shows in the other
        // rows: on 2.0 without software vertices, for example, the request for 0 ends at
        // implementation 2.
        ASSERT_NE(fallback, nullptr);
        EXPECT_TRUE(static_cast<NiBinaryShader*>(static_cast<NiShader*>(fallback))->IsBestImplementation());
        // Released inside the loop, so that no renderer is left when the next row releases
        // Direct3D.
        renderer = nullptr;
    }
}

// Both implementations are ruled out for different reasons, one by a pixel version above the
// device's 1.1 and one by its platform flags alone. With nothing to fall back to, the request
// gives null and a report naming the shader.
TEST_F(BinaryShaders, NoRunnableImplementationIsReported)
{
    ASSERT_NE(MakeWith(D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 1), NiDX9Renderer::DEVDESC_HAL_HWVERTEX), nullptr);
    NSBShaderPtr shader = new NSBShader;
    shader->SetName("TooNew");
    shader->GetImplementation("ps30", true, 0)->GetRequirements()->m_uiPSVersion = 0xFFFF0300;
    shader->GetImplementation("xenon", true, 1)->GetRequirements()->m_uiPlatformFlags = 0x08;
    EXPECT_EQ(shader->GetD3DShader(renderer, 0xFFFFFFFF), nullptr);
    EXPECT_TRUE(Reported("Unable to find usable implementation for TooNew"));
}

// Builds the sample shader and compares the result with its description piece by piece: names and
// counts, render states, stages, declaration, constant maps and program names. The expected values
// are those that NSBMakeSampleShader() puts in.
TEST_F(BinaryShaders, ABuiltShaderHoldsTheImplementationsPassesInDirect3D9Terms)
{
    ASSERT_NE(MakeWith(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), NiDX9Renderer::DEVDESC_HAL_HWVERTEX), nullptr);
    NSBShaderPtr nsb = NSBMakeSampleShader();
    NiShaderPtr made = nsb->GetD3DShader(renderer, 0);
    ASSERT_NE(made, nullptr);
    NiBinaryShader* shader = static_cast<NiBinaryShader*>(static_cast<NiShader*>(made));
    EXPECT_TRUE(shader->IsInitialized());
    EXPECT_STREQ(shader->GetName(), "Sample");
    EXPECT_EQ(shader->GetBonesPerPartition(), 20u);
    EXPECT_EQ(shader->GetBoneMatrixRegisters(), 3u);
    EXPECT_TRUE(shader->GetUsesNiRenderState());
    ASSERT_EQ(shader->GetPassCount(), 2u);
    EXPECT_NE(shader->GetPassUserData(0), nullptr);
    EXPECT_EQ(shader->GetPassUserData(1), nullptr);
    EXPECT_NE(shader->GetImplementationUserDefinedDataSet()->GetBlock("Impl", false), nullptr);

    // Output variables shared by the state queries below. A query's return value tells whether the
    // group holds the state, so it is checked along with what was written here.
    unsigned int value = 0;
    bool save = false;
    ASSERT_NE(shader->GetRenderStateGroup(), nullptr);
    EXPECT_TRUE(shader->GetRenderStateGroup()->GetRenderState(D3DRS_ALPHABLENDENABLE, value, save));
    EXPECT_EQ(value, 1u);
    EXPECT_TRUE(save);
    NiD3DPass* pass = shader->GetPass(0);
    ASSERT_NE(pass->GetRenderStateGroup(), nullptr);
    EXPECT_TRUE(pass->GetRenderStateGroup()->GetRenderState(D3DRS_SRCBLEND, value, save));
    EXPECT_EQ(value, unsigned(D3DBLEND_SRCALPHA));
    EXPECT_TRUE(pass->GetRenderStateGroup()->GetRenderState(D3DRS_DESTBLEND, value, save));
    EXPECT_EQ(value, unsigned(D3DBLEND_INVSRCALPHA));
    EXPECT_STREQ(pass->GetVertexShaderProgramFileName(), "skin");
    EXPECT_STREQ(pass->GetVertexShaderProgramEntryPoint(), "Main");
    // A pass that sets no render states has no group at all, not an empty one, so users of a pass
    // must allow for null.
    EXPECT_EQ(shader->GetPass(1)->GetRenderStateGroup(), nullptr);

    // Stage 1 as set, stage 0 made empty before it and given the texture binding of slot 0.
    NiD3DTextureStage* stage = pass->GetStage(1);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->GetStage(), 1u);
    EXPECT_EQ(stage->GetObjectTexture(), 0x0801);
    unsigned int stageValue = 0;
    bool stageSave = false, useMap = false;
    ASSERT_TRUE(stage->GetStageGroup()->GetStageState(D3DTSS_COLOROP, stageValue, stageSave));
    EXPECT_EQ(stageValue, unsigned(D3DTOP_MODULATE));
    // Stage groups count sampler states from 0 while Direct3D counts from 1, hence the - 1:
    // D3DSAMP_MAGFILTER is 5 and its slot is 4.
    ASSERT_TRUE(stage->GetStageGroup()->GetSamplerState(D3DSAMP_MAGFILTER - 1, stageValue, stageSave, useMap));
    // A placeholder that goes with the use-map flag; the real filter comes from the texture map
    // when a texture is bound to the stage.
    EXPECT_EQ(stageValue, 0x7FFFFFFFu);
    EXPECT_TRUE(useMap);
    EXPECT_EQ(stage->GetTextureTransformation()._41, 0.5f);
    ASSERT_NE(pass->GetStage(0), nullptr);
    EXPECT_EQ(pass->GetStage(0)->GetTextureSource(), 0x00200000u);
    EXPECT_EQ(pass->GetStage(0)->GetObjectTexture(), 0x0902);

    // The packing definition as the declaration: two streams, the second with one entry.
    NiShaderDeclaration* decl = shader->GetShaderDecl();
    ASSERT_NE(decl, nullptr);
    EXPECT_EQ(decl->GetStreamCount(), 2u);
    // The size of the fullest stream, not the total number of entries.
    EXPECT_EQ(decl->GetMaxEntriesPerStream(), 2u);
    // The entry number comes first and the stream second, so this is the first entry of stream 1.
    ASSERT_NE(decl->GetEntry(0, 1), nullptr);
    EXPECT_TRUE(decl->GetEntry(0, 1)->IsUsed());

    // Constant maps: the main and the Direct3D 9 list; the attribute's value copied.
    NiD3DShaderConstantMap* vertexMap = shader->GetVertexConstantMap();
    ASSERT_NE(vertexMap, nullptr);
    EXPECT_NE(vertexMap->GetEntry("WorldViewProj"), nullptr);
    EXPECT_NE(vertexMap->GetEntry("BoneMatrix3"), nullptr);
    // Goes through a null check, so a shader without a pixel map fails the assertion below and
    // does not crash the test.
    NiShaderConstantMapEntry* gloss =
        shader->GetPixelConstantMap() ? shader->GetPixelConstantMap()->GetEntry("Gloss") : nullptr;
    ASSERT_NE(gloss, nullptr);
    // Four bytes are a single float, which the cast on the next line relies on.
    ASSERT_EQ(gloss->GetDataSize(), 4u);
    EXPECT_EQ(*static_cast<const float*>(gloss->GetDataSource()), 0.5f);
    // The time constant belongs to the pass's own map, apart from the shader-wide map checked
    // above.
    EXPECT_NE(pass->GetVertexConstantMap()->GetEntry("time"), nullptr);

    // Programs are looked for by their own extension or the kind's, named with the entry point.
    EXPECT_TRUE(Reported("vertex program skin.vsh"));
    // These texts arrive through the error callback although the build gave a shader, so a program
    // reported in this way does not make GetD3DShader() fail.
    EXPECT_TRUE(Reported("pixel program skin.pso"));
    // The global the stage's transform reads was released again after the set-up.
    EXPECT_EQ(NiShaderFactory::GetGlobalShaderConstantEntry("GlobalProjection"), nullptr);
    EXPECT_TRUE(nsb->GetImplementationByIndex(0)->ReleaseShader());
    // The implementation gave up its shader in the call before and has none left to release; made
    // still keeps the object itself alive.
    EXPECT_FALSE(nsb->GetImplementationByIndex(0)->ReleaseShader());
}

// Spoils the sample shader in one way per row and builds it twice over: first with no earlier
// shader, where the implementation must end up without one, then after a good build, where it must
// still hold the earlier one.
TEST_F(BinaryShaders, SetUpFailuresLeaveNoNewShaderAndKeepTheOneBuiltBefore)
{
    ASSERT_NE(MakeWith(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), NiDX9Renderer::DEVDESC_HAL_HWVERTEX), nullptr);
    struct Row
    {
        const char* what;
        // A plain function pointer, which the lambdas in the rows can convert to because they
        // capture nothing.
        void (*spoil)(NSBShader&);
        // The text expected among the reports; null where the row checks the failed build alone.
        const char* report;
    };
    const Row rows[] = {
        {"vertex program without packing definition",
         [](NSBShader& s) { s.GetImplementationByIndex(0)->SetPackingDef(nullptr); },
         "Failed to find packing definition for implementation that uses vertex shaders"},
        {"unknown packing definition", [](NSBShader& s) { s.GetImplementationByIndex(0)->SetPackingDef("Nowhere"); },
         nullptr},
        {"packing type without declaration type",
         [](NSBShader& s) { s.GetPackingDef("Skinned", false)->AddPackingEntry(1, 7, 5, 8, 0, 5, 0); },
         "type 8 has no declaration type"},
        {"more stages than a pass may have",
         [](NSBShader& s) { s.GetImplementationByIndex(0)->GetPass(1, false)->GetStage(40, true); }, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Emptied for every row, so a report from the row before cannot pass for this one's.
        Reports().clear();
        NSBShaderPtr nsb = NSBMakeSampleShader();
        row.spoil(*nsb);
        EXPECT_EQ(nsb->GetD3DShader(renderer, 0), nullptr);
        EXPECT_EQ(nsb->GetImplementationByIndex(0)->GetLastShader(), nullptr);
        if (row.report)
        {
            EXPECT_TRUE(Reported(row.report));
        }
    }
    // A build that fails after an earlier one succeeded, at whichever step, leaves the
    // implementation the shader it built then.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string("after a good build: ") + row.what);
        NSBShaderPtr nsb = NSBMakeSampleShader();
        // Held here through the failing build, so the comparison below is with an object that is
        // still alive.
        NiShaderPtr built = nsb->GetD3DShader(renderer, 0);
        ASSERT_NE(built, nullptr);
        row.spoil(*nsb);
        // A second request builds again from the changed description and returns null; it does not
        // hand back the shader made earlier, which stays reachable through GetLastShader().
        EXPECT_EQ(nsb->GetD3DShader(renderer, 0), nullptr);
        EXPECT_EQ(nsb->GetImplementationByIndex(0)->GetLastShader(), built);
    }
}

// Converts constant maps directly, with no shader around them: first a pixel map whose values come
// from the attributes of a shader description, then a vertex map with a global constant that
// carries its own data.
TEST_F(BinaryShaders, ConstantMapsBecomeDirect3DMapsOfTheirKind)
{
    ASSERT_NE(MakeWith(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), NiDX9Renderer::DEVDESC_HAL_HWVERTEX), nullptr);
    NiShaderDescPtr desc = new NiShaderDesc;
    NiShaderAttributeDesc* gloss = new NiShaderAttributeDesc;
    gloss->SetName("Gloss");
    gloss->SetValue_Float(0.25f);
    desc->AddAttribute(gloss);

    // The constructor argument is the program kind, 1 for pixel and 0 for vertex as used further
    // down.
    NSBConstantMapPtr pixel = new NSBConstantMap(1);
    EXPECT_EQ(pixel->GetVertexConstantMap(desc), nullptr) << "a pixel map makes no vertex map";
    EXPECT_EQ(pixel->GetPixelConstantMap(desc), nullptr) << "nor an empty one a pixel map";
    // The entry brings no data of its own, so its value has to come from the attribute named
    // Gloss, 0.25.
    pixel->AddEntry("Gloss@@Stage1", 0x30000004, 0, 3, 1, nullptr, 0, 0, nullptr);
    // The description has no attribute of this name. The entry is reported and left out, while the
    // map and its other entry are still made.
    pixel->AddEntry("Missing", 0x30000004, 0, 4, 1, nullptr, 0, 0, nullptr);
    NiD3DShaderConstantMapPtr map = pixel->GetPixelConstantMap(desc);
    ASSERT_NE(map, nullptr);
    NiShaderConstantMapEntry* entry = map->GetEntry("Gloss");
    ASSERT_NE(entry, nullptr) << "the constant goes under the name before @@";
    EXPECT_EQ(*static_cast<const float*>(entry->GetDataSource()), 0.25f);
    EXPECT_EQ(map->GetEntry("Missing"), nullptr);
    EXPECT_TRUE(Reported("Failed processing of entry Missing"));

    // A global entry: the global lives while the Direct3D map holds the entry.
    const float fog[4] = {1, 2, 3, 4};
    NSBConstantMapPtr vertex = new NSBConstantMap(0);
    // The two 16s fit the four floats of fog, 4 * 4 bytes, which travel with the entry.
    vertex->AddEntry("FogColour", 0x40000007, 0, 10, 1, nullptr, 16, 16, fog);
    NiD3DShaderConstantMapPtr vertexMap = vertex->GetVertexConstantMap(desc);
    ASSERT_NE(vertexMap, nullptr);
    const NiGlobalConstantEntry* global = NiShaderFactory::GetGlobalShaderConstantEntry("FogColour");
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(static_cast<const float*>(global->GetDataSource())[2], 3.0f);
    // Counts the holders of the global: the one converted map so far.
    EXPECT_EQ(global->m_uiRegistrations, 1u);
    // Dropping the last reference to the map takes its registration along; the count reaches zero
    // and the global disappears.
    vertexMap = nullptr;
    EXPECT_EQ(NiShaderFactory::GetGlobalShaderConstantEntry("FogColour"), nullptr);
}

// Entries are given to a packing definition in one running order, while the declaration numbers
// them anew within a stream. The definitions here interleave two streams and then leave a stream
// out.
TEST_F(BinaryShaders, PackingStreamsNumberTheirOwnEntries)
{
    ASSERT_NE(MakeWith(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), NiDX9Renderer::DEVDESC_HAL_HWVERTEX), nullptr);
    NSBPackingDef def("Interleaved");
    def.AddPackingEntry(0, 0, 0, 2, 0, 0, 0);
    def.AddPackingEntry(1, 1, 3, 2, 0, 3, 0);
    // Third in the definition but second in stream 0, after the entry with parameter 0; the entry
    // between them went to stream 1. It must therefore be found at entry 1 of stream 0, with
    // parameter 5.
    def.AddPackingEntry(0, 2, 5, 1, 0, 5, 0);
    NiShaderDeclarationPtr decl = def.GetShaderDeclaration(renderer);
    ASSERT_NE(decl, nullptr);
    EXPECT_EQ(decl->GetStreamCount(), 2u);
    EXPECT_EQ(decl->GetMaxEntriesPerStream(), 2u);
    // The third entry is stream 0's second, not its first again.
    ASSERT_NE(decl->GetEntry(0, 0), nullptr);
    // Asserted before the parameters are read, since an entry that was not made would be null.
    ASSERT_NE(decl->GetEntry(1, 0), nullptr);
    EXPECT_EQ(decl->GetEntry(0, 0)->m_iShaderParameter, 0);
    EXPECT_EQ(decl->GetEntry(1, 0)->m_iShaderParameter, 5);
    EXPECT_EQ(decl->GetEntry(0, 1)->m_iShaderParameter, 3);

    // Streams 0 and 2: the declaration reaches stream 2, whose entry is kept.
    NSBPackingDef gap("Gap");
    gap.AddPackingEntry(0, 0, 0, 2, 0, 0, 0);
    gap.AddPackingEntry(2, 1, 3, 2, 0, 3, 0);
    NiShaderDeclarationPtr gapDecl = gap.GetShaderDeclaration(renderer);
    ASSERT_NE(gapDecl, nullptr);
    // Streams are counted up to the highest one used: 0 and 2 give 3, with stream 1 left in
    // between. A count of the streams in use would give 2 and cut off the last.
    EXPECT_EQ(gapDecl->GetStreamCount(), 3u);
    ASSERT_NE(gapDecl->GetEntry(0, 2), nullptr);
    EXPECT_EQ(gapDecl->GetEntry(0, 2)->m_iShaderParameter, 3);
}

// Sets up two shapes under a chain of two nodes. The plain one has to receive a blending alpha
// property and a time controller; the other already tests alpha and has to keep its own property.
TEST_F(BinaryShaders, GeometryGetsAlphaAndOneTimeController)
{
    ASSERT_NE(MakeWith(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), NiDX9Renderer::DEVDESC_HAL_HWVERTEX), nullptr);
    NSBShaderPtr nsb = NSBMakeSampleShader();
    NiShaderPtr made = nsb->GetD3DShader(renderer, 0);
    ASSERT_NE(made, nullptr);
    NiPointer<NiNode> root = new NiNode;
    NiPointer<NiNode> parent = new NiNode;
    root->AttachChild(parent);
    // SetupGeometry() works on properties and controllers here, so the shapes carry no geometry
    // data. The cast gives the null a type, which tells the constructor that takes shape data from
    // any other taking a pointer.
    NiPointer<NiTriShape> plain = new NiTriShape(static_cast<NiTriShapeData*>(nullptr));
    NiPointer<NiTriShape> tested = new NiTriShape(static_cast<NiTriShapeData*>(nullptr));
    parent->AttachChild(plain);
    parent->AttachChild(tested);
    NiAlphaProperty* own = new NiAlphaProperty;
    // Alpha testing is what sets this property apart: the shape counts as handling alpha itself,
    // so no blending property takes its place.
    own->SetAlphaTesting(true);
    tested->AttachProperty(own);

    EXPECT_TRUE(made->SetupGeometry(plain));
    NiAlphaProperty* alpha = static_cast<NiAlphaProperty*>(plain->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(alpha, nullptr);
    EXPECT_TRUE(alpha->GetAlphaBlending());
    EXPECT_FALSE(alpha->GetAlphaTesting());
    made->SetupGeometry(tested);
    EXPECT_EQ(tested->GetProperty(NiProperty::ALPHA), own) << "a geometry that tests alpha keeps its own";

    ASSERT_NE(plain->GetControllers(), nullptr);
    EXPECT_TRUE(NiIsKindOf(NiTimeSyncController, plain->GetControllers()));
    EXPECT_NE(plain->GetExtraData("DUV_UpdateTime"), nullptr);
    // The flag has to be set on the shape and on both nodes above it, because a selective update
    // does not go down past a node without it and would miss the controller.
    EXPECT_TRUE(plain->GetSelectiveUpdate());
    EXPECT_TRUE(parent->GetSelectiveUpdate());
    EXPECT_TRUE(root->GetSelectiveUpdate());
    // Set up again (or by a second shader), the geometry keeps its one controller.
    made->SetupGeometry(plain);
    // Asks the same implementation for a shader again, to show that the check for an existing
    // controller looks at the geometry and does not depend on which shader did the set-up.
    NiShaderPtr second = nsb->GetD3DShader(renderer, 0);
    second->SetupGeometry(plain);
    // Controllers form a linked list, so a second one would show up as the next of the first.
    EXPECT_EQ(plain->GetControllers()->GetNext(), nullptr);
}

// Binds stages directly from a texturing property, one texture source per row, including sources
// that name a map the property does not have; those must leave the stage with no texture.
TEST_F(BinaryShaders, StagesTakeTheirTexturesFromTheTexturingProperty)
{
    ASSERT_NE(MakeWith(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), NiDX9Renderer::DEVDESC_HAL_HWVERTEX), nullptr);
    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    NiTexturePtr base = NiSourceTexture::Create(new NiPixelData(4, 4, NiPixelFormat::RGBA32));
    NiTexturePtr decal = NiSourceTexture::Create(new NiPixelData(4, 4, NiPixelFormat::RGBA32));
    // Clamping in S and wrapping in T lets the check below tell the two directions apart: the U
    // address mode has to come out as clamp.
    texturing->SetBaseMap(new NiTexturingProperty::Map(base, 1, NiTexturingProperty::CLAMP_S_WRAP_T,
                                                       NiTexturingProperty::FILTER_NEAREST));
    texturing->SetDecalMap(0, new NiTexturingProperty::Map(decal, 0));
    struct Row
    {
        unsigned int source;
        NiTexture* expected;
    };
    const Row rows[] = {
        {0x00200000, base},    // the base map
        {0x00300000, nullptr}, // the dark map, not set
        {0x01000000, decal},   // decal 0
        {0x01000005, nullptr}, // decal 5: past the decals held
        {0x02000000, nullptr}, // no shader maps
        {0x00A00000, nullptr}, // no such standard map
    };
    for (const Row& row : rows)
    {
        // A new stage per row, so a texture bound for an earlier row cannot hide a source that
        // finds none.
        NiD3DTextureStagePtr stage = NiD3DTextureStage::CreateNewStage();
        stage->SetTextureSource(row.source);
        // Marks the U address mode as taken from the map. The value is a placeholder that the
        // binding has to overwrite.
        stage->SetSamplerState(D3DSAMP_ADDRESSU - 1, 0x7FFFFFFF, false, true);
        NiBinaryShader::BindStageTexture(nullptr, stage, texturing, nullptr, 0);
        EXPECT_EQ(stage->GetTexture(), row.expected) << std::hex << row.source;
        if (row.expected == base)
        {
            unsigned int value = 0;
            bool save = false, useMap = false;
            ASSERT_TRUE(stage->GetStageGroup()->GetSamplerState(D3DSAMP_ADDRESSU - 1, value, save, useMap));
            EXPECT_EQ(value, unsigned(D3DTADDRESS_CLAMP));
            // The flag survives the binding, so the stage can be bound to another map later and
            // take that map's mode in turn.
            EXPECT_TRUE(useMap) << "still taken from the next map";
        }
    }
}

} // namespace
