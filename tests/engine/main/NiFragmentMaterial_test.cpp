// The fragment material's builds: its shader and failure tables, the attempts through the
// fallback functions, the passes put on a shader with their cached programs, and the binding
// of each uniform to a constant-map entry or a texture stage.
#include "engine/main/NiFragmentMaterial.h"
#include "engine/main/NiShaderAttributeDesc.h"
#include "engine/main/NiShaderConstantMap.h"
#include "engine/main/NiShaderFactory.h"
#include "support/ShaderFactoryAside.h"
#include "support/TestFragmentMaterial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using FM = NiFragmentMaterial;

// A program with nothing but its type, which is enough for the material to put it on a pass.
class FragTestProgram : public NiGPUProgram
{
public:
    explicit FragTestProgram(ProgramType eType) : NiGPUProgram(eType) {}
};

class FragTestCache : public NiGPUProgramCache
{
public:
    FragTestCache() : NiGPUProgramCache(1, false, false) {}
    const char* GetLanguage() const override { return "hlsl"; }
    const char* GetPlatform() const override { return "DX9"; }
    // Writing and reading report success without touching a file or the program pointer, so the
    // cache holds only what Put and the failure records add.
    bool WriteProgram(FileWriter&, NiGPUProgram*) override { return true; }
    bool ReadProgram(FileReader&, const NiFixedString&, NiGPUProgramPtr&, bool) override { return true; }

    // A program of the type under the descriptor's key text, with the uniforms given.
    void Put(const NiMaterialDescriptor& kDesc, NiGPUProgram::ProgramType eType,
             const std::vector<NiMaterialResource*>& kUniforms = {})
    {
        // The key is four words of eight hex digits with three dashes, 35 characters and a zero,
        // so 48 bytes hold it.
        char acKey[48];
        kDesc.GetKeyString(acKey, sizeof(acKey));
        NiGPUProgramDesc* pkEntry = new NiGPUProgramDesc;
        pkEntry->m_spProgram = new FragTestProgram(eType);
        for (NiMaterialResource* pkUniform : kUniforms)
            pkEntry->m_kUniforms.Add(pkUniform);
        // The entry is filed under the key text alone. A pass finds the program if its descriptor
        // of that stage has the same words.
        AddProgramDesc(NiFixedString(acKey), pkEntry);
    }
};

// Sets two words and leaves the rest as a new descriptor has them. Equal arguments give equal
// descriptors, so tests can rebuild one instead of keeping it.
NiMaterialDescriptor FragDesc(uint32_t uiW0, uint32_t uiW1 = 0)
{
    NiMaterialDescriptor kDesc;
    kDesc.SetIdentifier(NiFixedString("TestDescriptor"));
    kDesc.SetWord(0, uiW0);
    kDesc.SetWord(1, uiW1);
    return kDesc;
}

// The source number picks how the uniform is bound. The tests use 1 for an object uniform, 2 for a
// predefined one or a texture sampler, 3 for a literal, 4 for an attribute and 5 for a global. The
// extra data is an index, to which a pass can add an offset for the object type.
NiMaterialResource* FragUniform(const char* pcType, const char* pcSemantic, const char* pcVariable, uint32_t uiSource,
                                uint32_t uiExtra = 0, uint32_t uiCount = 1, uint32_t uiObjectType = 0)
{
    NiMaterialResource* pkResource = new NiMaterialResource;
    pkResource->SetType(NiFixedString(pcType));
    pkResource->SetSemantic(NiFixedString(pcSemantic));
    pkResource->SetVariable(NiFixedString(pcVariable));
    pkResource->SetSource(uiSource);
    pkResource->SetExtraData(uiExtra);
    pkResource->SetCount(uiCount);
    pkResource->SetObjectType(uiObjectType);
    return pkResource;
}

// Fallbacks whose calls are counted through one global record per test.
struct FragFallbackRecord
{
    std::vector<std::string> m_kCalls;
};
// Fallbacks are plain function pointers and cannot capture anything, so they report through this
// shared record. It lives for the whole run, and a test that reads it must clear it first.
FragFallbackRecord& FragCalls()
{
    static FragFallbackRecord s_kRecord;
    return s_kRecord;
}
// Returning false gives up, and the build moves on to the next fallback. The text logs the code,
// pass and data word it was given, so a test can see what the build hands over.
bool FragGiveUp1(const NiMaterialDescriptor&, FM::ReturnCode eCode, unsigned int uiPass, FM::RenderPassDescriptor*,
                 unsigned int, unsigned int&, unsigned int& uiData)
{
    FragCalls().m_kCalls.push_back("F1 code " + std::to_string(eCode) + " pass " + std::to_string(uiPass) + " data " +
                                   std::to_string(uiData));
    return false;
}
bool FragGiveUp2(const NiMaterialDescriptor&, FM::ReturnCode, unsigned int, FM::RenderPassDescriptor*, unsigned int,
                 unsigned int&, unsigned int& uiData)
{
    FragCalls().m_kCalls.push_back("F2 data " + std::to_string(uiData));
    return false;
}
// Asks for two more tries, counting in its data word.
bool FragTwiceMore(const NiMaterialDescriptor&, FM::ReturnCode, unsigned int, FM::RenderPassDescriptor*, unsigned int,
                   unsigned int&, unsigned int& uiData)
{
    // Logged before the increment, so the texts read 0, 1, 2.
    FragCalls().m_kCalls.push_back("T data " + std::to_string(uiData));
    // The data values 0 and 1 ask for another try, while 2 gives up. This works only if the build
    // hands the same word back on each call.
    return uiData++ < 2;
}
// Never gives up and never changes anything.
bool FragForever(const NiMaterialDescriptor&, FM::ReturnCode, unsigned int, FM::RenderPassDescriptor*, unsigned int,
                 unsigned int&, unsigned int&)
{
    FragCalls().m_kCalls.push_back("forever");
    return true;
}
// Drops the failing pass.
bool FragDropPass(const NiMaterialDescriptor&, FM::ReturnCode, unsigned int, FM::RenderPassDescriptor*, unsigned int,
                  unsigned int& uiPassCount, unsigned int&)
{
    FragCalls().m_kCalls.push_back("drop to " + std::to_string(uiPassCount - 1));
    // The count is a reference into the build, so lowering it makes the next try run with fewer
    // passes. The log line above already shows the new count.
    uiPassCount--;
    return true;
}
} // namespace

TEST(FragmentMaterialBuild, AttemptsThroughTheFallbacks)
{
    struct Case
    {
        const char* m_pcName;
        std::vector<FM::SHADERFALLBACKFUNC> m_kFallbacks;
        // Codes of the program checks in attempt order; past the list every check succeeds.
        std::vector<FM::ReturnCode> m_kChecks;
        unsigned int m_uiPasses;
        bool m_bBuilt;
        unsigned int m_uiGenerations;
        // Checks are counted for each pass of each attempt, so a retry adds to them while the
        // generation count stays the same.
        unsigned int m_uiChecks;
        std::vector<std::string> m_kCalls;
    };
    const auto RC1 = FM::RC_NO_PIXEL_PROGRAM;
    // Checks past the end of a list succeed, so this list has to be longer than
    // MAX_BUILD_ATTEMPTS; otherwise the endless fallback would end in a built shader.
    const std::vector<FM::ReturnCode> kAlways(400, FM::RC_COULD_NOT_BIND);
    // Each fallback has its own generation, and its retries reuse that generation. With
    // FragTwiceMore and FragGiveUp2, checks 1 to 3 fail in generation 1 (data 0, 1, 2), check 4
    // fails in generation 2, and generation 3 ends without a check: 3 generations, 4 checks. A
    // null fallback takes no turn. Dropping a pass costs three checks: pass 0 succeeds, pass 1
    // fails, and pass 0 is checked again. With no passes there is nothing to check and no fallback
    // is called.
    const Case akCases[] = {
        {"first attempt builds", {}, {}, 1, true, 1, 1, {}},
        {"no fallbacks: one attempt", {}, {RC1}, 1, false, 1, 1, {}},
        {"two that give up, then a last generation without fallback",
         {FragGiveUp1, nullptr, FragGiveUp2},
         {RC1, RC1, RC1},
         1,
         false,
         3,
         2,
         {"F1 code 1 pass 0 data 0", "F2 data 0"}},
        {"the data word is kept between calls of one fallback",
         {FragTwiceMore, FragGiveUp2},
         kAlways,
         1,
         false,
         3,
         4,
         {"T data 0", "T data 1", "T data 2", "F2 data 0"}},
        {"a fallback that succeeds on the next try", {FragTwiceMore}, {RC1}, 1, true, 1, 2, {"T data 0"}},
        {"the second pass fails and is dropped", {FragDropPass}, {FM::RC_SUCCESS, RC1}, 2, true, 1, 3, {"drop to 1"}},
        {"a fallback that never gives up is cut off",
         {FragForever},
         kAlways,
         1,
         false,
         1,
         FM::MAX_BUILD_ATTEMPTS,
         std::vector<std::string>(FM::MAX_BUILD_ATTEMPTS, "forever")},
        {"no passes", {FragGiveUp1}, {}, 0, false, 1, 0, {}},
    };
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        // The record still holds the calls of the case before.
        FragCalls().m_kCalls.clear();
        // A new material for each case starts with empty tables and counters at zero.
        NiPointer<TestFragmentMaterial> spMaterial = new TestFragmentMaterial("TestFragmentAttempts");
        for (FM::SHADERFALLBACKFUNC pfn : c.m_kFallbacks)
            spMaterial->AddDefaultFallbackFunc(pfn);
        spMaterial->m_uiPassCount = c.m_uiPasses;
        const std::vector<FM::ReturnCode> kChecks = c.m_kChecks;
        // The list is captured by value, so the material's check function does not depend on the
        // lifetime of the case.
        spMaterial->m_pfnCheck = [kChecks](unsigned int ui) {
            return ui < kChecks.size() ? kChecks[ui] : FM::RC_SUCCESS;
        };
        const NiMaterialDescriptor kDesc = FragDesc(7);
        NiShader* pkShader = spMaterial->GetOrCreateShader(kDesc);
        EXPECT_EQ(pkShader != nullptr, c.m_bBuilt);
        EXPECT_EQ(spMaterial->m_uiGenerations, c.m_uiGenerations);
        EXPECT_EQ(spMaterial->m_uiChecks, c.m_uiChecks);
        EXPECT_EQ(FragCalls().m_kCalls, c.m_kCalls);
        // A descriptor ends up either as a shader or in the failure table.
        EXPECT_EQ(spMaterial->IsFailed(kDesc), !c.m_bBuilt);

        // Asked again, the table answers: nothing is generated or checked.
        EXPECT_EQ(spMaterial->GetOrCreateShader(kDesc), pkShader);
        EXPECT_EQ(spMaterial->m_uiGenerations, c.m_uiGenerations);
        EXPECT_EQ(spMaterial->m_uiChecks, c.m_uiChecks);
    }
}

TEST(FragmentMaterialBuild, FailuresOfTheStepsAreRememberedForGood)
{
    struct Case
    {
        const char* m_pcName;
        // Lambdas that capture nothing convert to a plain function pointer.
        void (*m_pfnSet)(TestFragmentMaterial&);
    };
    // Each case breaks a single step of the build and leaves the others working, so the null
    // result can be traced to that step.
    const Case akCases[] = {
        {"pass generation fails", [](TestFragmentMaterial& k) { k.m_eGenerate = FM::RC_INVALID_DESCRIPTOR; }},
        {"no shader is created", [](TestFragmentMaterial& k) { k.m_bCreate = false; }},
        {"the shader is not initialised", [](TestFragmentMaterial& k) { k.m_bInitialize = false; }},
        {"the alpha override is refused",
         [](TestFragmentMaterial& k) {
             k.m_pfnPasses = [](FM::RenderPassDescriptor* pk, unsigned int, unsigned int&) {
                 // The shader is asked about alpha only when a pass overrides it, so the refusal
                 // needs this flag as well.
                 pk[0].m_bAlphaOverride = true;
             };
             k.m_pfnShader = [](RecordingFragmentShader& kShader) { kShader.m_bAcceptAlpha = false; };
         }},
        {"not a fragment shader",
         [](TestFragmentMaterial& k) {
             k.m_pfnShader = [](RecordingFragmentShader& kShader) { kShader.m_bFragment = false; };
         }},
    };
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        NiPointer<TestFragmentMaterial> spMaterial = new TestFragmentMaterial("TestFragmentFailures");
        // With a fallback present, the test also shows that having one does not rescue these
        // failures.
        spMaterial->AddDefaultFallbackFunc(FragGiveUp1);
        c.m_pfnSet(*spMaterial);
        const NiMaterialDescriptor kDesc = FragDesc(3);
        EXPECT_EQ(spMaterial->GetOrCreateShader(kDesc), nullptr);
        // The counts are taken after the first request. Their exact values do not matter here,
        // only that the second request leaves them alone.
        const unsigned int uiGenerations = spMaterial->m_uiGenerations;
        const unsigned int uiCreates = spMaterial->m_uiCreates;
        EXPECT_EQ(spMaterial->GetOrCreateShader(kDesc), nullptr);
        EXPECT_EQ(spMaterial->m_uiGenerations, uiGenerations);
        EXPECT_EQ(spMaterial->m_uiCreates, uiCreates);
        // Two requests for one descriptor leave one entry.
        EXPECT_EQ(spMaterial->GetFailedCount(), 1u);
        spMaterial->UnloadShaders();
        // Failures outlive the shaders, so a descriptor that failed is not tried again after an
        // unload.
        EXPECT_TRUE(spMaterial->IsFailed(kDesc)) << "unloading keeps the failures";
    }
}

TEST(FragmentMaterialBuild, ShadersAreKeptByDescriptorAndAnswerForTheGeometry)
{
    NiPointer<TestFragmentMaterial> spMaterial = new TestFragmentMaterial("TestFragmentTable");
    // Descriptors 1 and 38 share a bucket (the hash is word 0 * 33^3 modulo 37 here).
    EXPECT_EQ(FM::DescriptorHash(FragDesc(1)), FM::DescriptorHash(FragDesc(38)));
    // The hash weighs word 1 by 33^2, which leaves 16 modulo 37: 2 * 10 + 5 * 16 = 100, so bucket
    // 26.
    EXPECT_EQ(FM::DescriptorHash(FragDesc(2, 5)), (2u * 33u * 33u * 33u + 5u * 33u * 33u) % 37u);
    NiShader* pkOne = spMaterial->GetOrCreateShader(FragDesc(1));
    NiShader* pkOther = spMaterial->GetOrCreateShader(FragDesc(38));
    ASSERT_NE(pkOne, nullptr);
    ASSERT_NE(pkOther, nullptr);
    EXPECT_NE(pkOne, pkOther);
    EXPECT_EQ(spMaterial->GetOrCreateShader(FragDesc(1)), pkOne);
    // The repeated request for descriptor 1 added nothing.
    EXPECT_EQ(spMaterial->GetShaderCount(), 2u);

    // A descriptor of another kind with the same words is another shader.
    NiMaterialDescriptor kOtherKind = FragDesc(1);
    // The identifier takes part in the comparison, so equal words are not enough to share a
    // shader.
    kOtherKind.SetIdentifier(NiFixedString("OtherDescriptor"));
    EXPECT_NE(spMaterial->GetOrCreateShader(kOtherKind), pkOne);

    // The test material answers with this descriptor for any geometry, which is why the calls
    // below can pass null for all of it.
    spMaterial->m_kDescriptor = FragDesc(1);
    EXPECT_TRUE(spMaterial->IsShaderCurrent(pkOne, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(spMaterial->IsShaderCurrent(pkOther, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(spMaterial->IsShaderCurrent(nullptr, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0), pkOne);
    // Now the material cannot describe the geometry. The answer is null or false, even though a
    // fitting shader is in the table.
    spMaterial->m_bDescriptorOk = false;
    EXPECT_EQ(spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0), nullptr);
    EXPECT_FALSE(spMaterial->PrecacheGeometry(nullptr, nullptr, nullptr, nullptr));
    // Restored because the requests after the unload need a descriptor again.
    spMaterial->m_bDescriptorOk = true;

    // Unloading empties the table; the next request builds anew.
    NiShaderPtr spKept = pkOne;
    spMaterial->UnloadShaders();
    EXPECT_EQ(spMaterial->GetShaderCount(), 0u);
    const unsigned int uiGenerations = spMaterial->m_uiGenerations;
    NiShader* pkAgain = spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_NE(pkAgain, nullptr);
    EXPECT_NE(pkAgain, pkOne);
    // One new generation shows that the shader was built again and not found somewhere.
    EXPECT_EQ(spMaterial->m_uiGenerations, uiGenerations + 1);
    EXPECT_TRUE(spMaterial->PrecacheDescriptor(FragDesc(1)));
}

TEST(FragmentMaterialBuild, PassesGetTheirBlendingProgramsAndUniforms)
{
    // Locals are destroyed in reverse order, so kFactory goes before kAside. Keep this order.
    ShaderFactoryAside kAside;
    NiShaderFactory kFactory;
    NiPointer<TestFragmentMaterial> spMaterial = new TestFragmentMaterial("TestFragmentPasses");
    NiPointer<FragTestCache> spVertex = new FragTestCache;
    NiPointer<FragTestCache> spPixel = new FragTestCache;
    // Stage 0 holds the vertex programs and stage 1 the pixel programs; the object offsets below
    // use the same numbers.
    spMaterial->SetProgramCache(spVertex, 0);
    spMaterial->SetProgramCache(spPixel, 1);

    const NiMaterialDescriptor kVS0 = FragDesc(0x10), kPS0 = FragDesc(0x20), kVS1 = FragDesc(0x11),
                               kPS1 = FragDesc(0x21);
    // The three uniforms cover a plain predefined matrix, an object uniform of type 2 with index
    // 2, and an array of 30 elements with extra data 2.
    spVertex->Put(kVS0, NiGPUProgram::PROGRAM_VERTEX,
                  {FragUniform("float4x4", "WorldViewProj", "g_WorldViewProj", 2, 0),
                   FragUniform("float4", "Diffuse", "g_LightDiffuse2", 1, 2, 1, 2),
                   FragUniform("float4x4", "SkinBoneMatrix", "g_SkinBoneMatrix3", 2, 2, 30)});
    // The samplers go to texture stages. The other two are an attribute and a global, which become
    // constant-map entries.
    spPixel->Put(kPS0, NiGPUProgram::PROGRAM_PIXEL,
                 {FragUniform("sampler2D", "Base", "Base", 2, 0),
                  FragUniform("sampler2D", "SpotShadow", "SpotShadow1", 2, 1, 1, 4),
                  FragUniform("float3", "TintColor", "TintColor", 4),
                  FragUniform("float4", "sun_color", "sun_color", 5)});
    // Programs without uniforms, so the log of pass 1 shows only its blending and its programs.
    spVertex->Put(kVS1, NiGPUProgram::PROGRAM_VERTEX);
    spPixel->Put(kPS1, NiGPUProgram::PROGRAM_PIXEL);

    spMaterial->m_uiPassCount = 2;
    // Captures the descriptors by reference, which holds because the build runs inside this test
    // while they exist.
    spMaterial->m_pfnPasses = [&](FM::RenderPassDescriptor* pkPasses, unsigned int, unsigned int&) {
        pkPasses[0].m_kVertexDesc = kVS0;
        pkPasses[0].m_kPixelDesc = kPS0;
        pkPasses[0].m_bUsesRenderState = true;
        // Each entry is stage, object type, offset. The light has stage 0 and type 2, so its index
        // 2 becomes 2 + 3 = 5; the shadow sampler has stage 1 and type 4, so 1 + 5 = 6. The third
        // entry has the light's type but the wrong stage: if stages were ignored, its 9 could turn
        // the index into 11.
        pkPasses[0].m_kObjectOffsets = {{0, 2, 3}, {1, 4, 5}, {1, 2, 9}};
        pkPasses[1].m_kVertexDesc = kVS1;
        pkPasses[1].m_kPixelDesc = kPS1;
        pkPasses[1].m_bAlphaOverride = true;
        pkPasses[1].m_bAlphaBlend = true;
        // The source mode is taken over from the previous state, so only the destination mode is
        // set here.
        pkPasses[1].m_bUsePreviousSrcBlendMode = true;
        pkPasses[1].m_uiDestBlendMode = 1;
    };
    NiShader* pkShader = spMaterial->GetOrCreateShader(FragDesc(1));
    ASSERT_NE(pkShader, nullptr);
    // One pass that uses the render state is enough to mark the whole shader; pass 1 does not set
    // the flag.
    EXPECT_TRUE(static_cast<RecordingFragmentShader*>(pkShader)->m_bUsesRenderState);
    // The whole log is compared, so the order counts too: blending comes before the programs, the
    // vertex program before the pixel program, and the uniforms follow their program in list
    // order. The array's number is 30 * 65536 + 2 = 1966082. A float3 takes 12 bytes and a float4
    // takes 16. The attribute is registered without data, while the global comes with some.
    EXPECT_EQ(spMaterial->m_kLog, (std::vector<std::string>{
                                      "pass 0",
                                      "program 0 type 0",
                                      "predefined WorldViewProj extra 0 g_WorldViewProj",
                                      // An object uniform gets the pass's offset of its stage and object type.
                                      "object Diffuse g_LightDiffuse2 extra 5 type 2",
                                      // An array of 30 elements keys its entry by count and extra data.
                                      "predefined SkinBoneMatrix extra 1966082 g_SkinBoneMatrix3",
                                      "program 0 type 1",
                                      // A sampler of object type 0 ignores the offsets; one of type 4 takes its own.
                                      "stage 0 Base Base extra 0",
                                      "stage 0 SpotShadow SpotShadow1 extra 6",
                                      "attribute TintColor type 6 extra 0 size 12 nodata",
                                      "global sun_color type 7 extra 0 size 16 data",
                                      "pass 1",
                                      "alpha 1 blend keep6 1",
                                      "program 1 type 0",
                                      "program 1 type 1",
                                  }));
    // The material still exists at this point, so the release belongs to the build and does not
    // wait for the material's destruction.
    EXPECT_EQ(NiShaderFactory::GetGlobalShaderConstantEntry(NiFixedString("sun_color")), nullptr)
        << "the material's registration is released again";
}

TEST(FragmentMaterialBuild, UniformsThatCannotBeBoundFailThePass)
{
    struct Case
    {
        const char* m_pcName;
        NiMaterialResource* m_pkUniform;
        FM::ReturnCode m_eCode;
        // False makes the shader offer no constant maps, so even a valid predefined uniform has
        // nowhere to go.
        bool m_bGiveMaps;
    };
    ShaderFactoryAside kAside;
    NiShaderFactory kFactory;
    // Samplers can only be bound from source 2; as an attribute or a global they are refused,
    // though other types are accepted from those sources. The last case uses a uniform that binds
    // elsewhere, so only the lack of maps can fail it.
    const Case akCases[] = {
        {"a literal", FragUniform("float", "", "One", 3), FM::RC_COULD_NOT_BIND, true},
        {"an attribute sampler", FragUniform("sampler", "Tex", "Tex", 4), FM::RC_COULD_NOT_BIND, true},
        {"a global sampler", FragUniform("sampler", "Tex", "Tex", 5), FM::RC_COULD_NOT_BIND, true},
        {"an unknown source", FragUniform("float", "X", "X", 9), FM::RC_COULD_NOT_BIND, true},
        {"no constant map", FragUniform("float4x4", "World", "g_World", 2), FM::RC_COULD_NOT_BIND, false},
    };
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        NiPointer<TestFragmentMaterial> spMaterial = new TestFragmentMaterial("TestFragmentUnbound");
        NiPointer<FragTestCache> spVertex = new FragTestCache;
        spMaterial->SetProgramCache(spVertex, 0);
        spVertex->Put(FragDesc(0), NiGPUProgram::PROGRAM_VERTEX, {c.m_pkUniform});
        const bool bGiveMaps = c.m_bGiveMaps;
        spMaterial->m_pfnShader = [bGiveMaps](RecordingFragmentShader& k) { k.m_bGiveMaps = bGiveMaps; };
        FM::ReturnCode eSeen = FM::RC_SUCCESS;
        // The program check always succeeds, so the failure has to come from binding the uniform.
        spMaterial->m_pfnCheck = [](unsigned int) { return FM::RC_SUCCESS; };
        // The code cannot be captured into eSeen, since a capturing lambda does not convert to the
        // fallback's pointer type. It travels through the shared record as decimal text and is
        // parsed back below.
        spMaterial->AddDefaultFallbackFunc([](const NiMaterialDescriptor&, FM::ReturnCode eCode, unsigned int,
                                              FM::RenderPassDescriptor*, unsigned int, unsigned int&,
                                              unsigned int& uiData) {
            uiData = eCode;
            // Assigning replaces the record, so it holds the code of the latest call.
            FragCalls().m_kCalls = {std::to_string(eCode)};
            return false;
        });
        // Clearing first means that the single entry found afterwards was written by this build.
        FragCalls().m_kCalls.clear();
        EXPECT_EQ(spMaterial->GetOrCreateShader(FragDesc(9)), nullptr);
        ASSERT_EQ(FragCalls().m_kCalls.size(), 1u);
        eSeen = static_cast<FM::ReturnCode>(std::stoul(FragCalls().m_kCalls[0]));
        EXPECT_EQ(eSeen, c.m_eCode);
    }
}

TEST(FragmentMaterialUniforms, AttributeTypesAndTheirTexts)
{
    NiPointer<TestFragmentMaterial> spMaterial = new TestFragmentMaterial("TestFragmentTypes");
    // Reading ignores case. Several texts share a number: "int" and "uint" are both 3. Text that
    // names no known type, such as "half" or the empty string, reads as 0.
    const struct
    {
        const char* m_pcText;
        unsigned int m_uiType;
    } akRead[] = {{"float", 4},    {"FLOAT3", 6}, {"float2", 5}, {"float4", 7}, {"float3x3", 8}, {"float4x4", 9},
                  {"sampler", 11}, {"int", 3},    {"uint", 3},   {"bool", 1},   {"half", 0},     {"", 0}};
    for (const auto& c : akRead)
        EXPECT_EQ(spMaterial->GetAttributeTypeFromString(c.m_pcText), c.m_uiType) << c.m_pcText;
    // A null text reads as 0, just like an unknown one.
    EXPECT_EQ(spMaterial->GetAttributeTypeFromString(nullptr), 0u);
    // Writing is not the reverse of reading: 8 is read from "float3x3" but written as "float4x3",
    // and 10 is written as "float4", which reads back as 7.
    const struct
    {
        unsigned int m_uiType;
        const char* m_pcText;
    } akWrite[] = {{1, "bool"},   {3, "int"},      {4, "float"},    {5, "float2"},  {6, "float3"},
                   {7, "float4"}, {8, "float4x3"}, {9, "float4x4"}, {10, "float4"}, {11, "sampler"}};
    for (const auto& c : akWrite)
        EXPECT_STREQ(spMaterial->GetStringFromAttributeType(c.m_uiType), c.m_pcText) << c.m_uiType;
    // Numbers without a text give null, so a caller has to check before using the result.
    for (unsigned int uiType : {0u, 2u, 12u, 13u, 14u, 99u})
        EXPECT_EQ(spMaterial->GetStringFromAttributeType(uiType), nullptr) << uiType;
}

TEST(FragmentMaterialUniforms, ResourceMakersNameTheirVariables)
{
    NiPointer<TestFragmentMaterial> spMaterial = new TestFragmentMaterial("TestFragmentMakers");
    // All makers add their resource to this one node, so their variable names must differ, or a
    // later call could meet an earlier resource.
    NiMaterialNodePtr spNode = new NiMaterialResourceProducerNode(NiFixedString("Uniforms"), NiFixedString("Uniform"));
    EXPECT_STREQ(spMaterial->GetUVSetName(3).GetString(), "UVSet3");

    struct Expect
    {
        const char* m_pcName;
        NiMaterialResource* m_pkResource;
        const char* m_pcType;
        const char* m_pcSemantic;
        const char* m_pcVariable;
        uint32_t m_uiSource;
        uint32_t m_uiExtra;
        uint32_t m_uiObjectType;
    };
    // The makers run while the array is filled, in the order written. Sampler kind 0 gives
    // "sampler2D" and 1 gives "samplerCUBE". The index always goes into the extra data, but into
    // the variable's name only when it is not 0: "Base" against "Decal3".
    const Expect akCases[] = {
        {"sampler index 0", spMaterial->AddTextureSampler(spNode, "Base", 0, 0, 0), "sampler2D", "Base", "Base", 2, 0,
         0},
        {"sampler index 3", spMaterial->AddTextureSampler(spNode, "Decal", 0, 3, 0), "sampler2D", "Decal", "Decal3", 2,
         3, 0},
        {"cube sampler", spMaterial->AddTextureSampler(spNode, "PointShadow", 1, 2, 5), "samplerCUBE", "PointShadow",
         "PointShadow2", 2, 2, 5},
        {"object index 1", spMaterial->AddObjectUniform(spNode, 4, 2, 1, "Point", 1), nullptr, nullptr, nullptr, 1, 1,
         2},
        {"object index 2", spMaterial->AddObjectUniform(spNode, 4, 2, 2, nullptr, 1), nullptr, nullptr, nullptr, 1, 2,
         2},
        {"attribute", spMaterial->AddAttributeUniform(spNode, "Tint", 10, 1), "float4", "Tint", "Tint", 4, 0, 0},
        {"global", spMaterial->AddGlobalUniform(spNode, "fog_color", 6, 1), "float3", "fog_color", "fog_color", 5, 0,
         0},
    };
    for (const Expect& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        ASSERT_NE(c.m_pkResource, nullptr);
        // The object uniforms leave their texts null because the names depend on the mapping
        // table; they are checked after the loop.
        if (c.m_pcType)
        {
            EXPECT_STREQ(c.m_pkResource->GetType().GetString(), c.m_pcType);
            EXPECT_STREQ(c.m_pkResource->GetSemantic().GetString(), c.m_pcSemantic);
            EXPECT_STREQ(c.m_pkResource->GetVariable().GetString(), c.m_pcVariable);
        }
        EXPECT_EQ(c.m_pkResource->GetSource(), c.m_uiSource);
        EXPECT_EQ(c.m_pkResource->GetExtraData(), c.m_uiExtra);
        EXPECT_EQ(c.m_pkResource->GetObjectType(), c.m_uiObjectType);
    }
    // The object mapping's name follows the prefix; the number only for indices other than 1.
    NiFixedString kMapping;
    // The mapping's name is looked up rather than written out, so the test holds if the table
    // changes its wording.
    ASSERT_TRUE(NiShaderConstantMap::LookUpObjectMappingName(4, kMapping));
    EXPECT_EQ(std::string(akCases[3].m_pkResource->GetVariable().GetString()),
              std::string("g_Point") + kMapping.GetString());
    // A null prefix adds nothing, so index 2 gives "g_", the mapping's name and "2".
    EXPECT_EQ(std::string(akCases[4].m_pkResource->GetVariable().GetString()),
              std::string("g_") + kMapping.GetString() + "2");
    EXPECT_EQ(spMaterial->AddObjectUniform(spNode, 31, 2, 1, "", 1), nullptr) << "not an object mapping";

    // Predefined uniforms: "g_" and the mapping's first name, one resource per variable.
    NiMaterialResource* pkWVP = spMaterial->AddPredefinedUniform(spNode, 5, 4, 1, 0);
    ASSERT_NE(pkWVP, nullptr);
    NiFixedString kName;
    ASSERT_TRUE(NiShaderConstantMap::LookUpPredefinedMappingName(5, kName));
    EXPECT_EQ(std::string(pkWVP->GetVariable().GetString()), std::string("g_") + kName.GetString());
    EXPECT_EQ(pkWVP->GetSource(), 2u);
    // The second request returns the resource already on the node and not a duplicate of the same
    // variable.
    EXPECT_EQ(spMaterial->AddPredefinedUniform(spNode, 5, 4, 1, 0), pkWVP);
    // A number outside the mapping table gives null.
    EXPECT_EQ(spMaterial->AddPredefinedUniform(spNode, 9999, 4, 1, 0), nullptr);
}

TEST(FragmentMaterialUniforms, FragmentsAreClonedFromTheFirstLibraryHoldingThem)
{
    NiMaterialNodeLibraryPtr spFirst = new NiMaterialNodeLibrary(1);
    NiMaterialNodeLibraryPtr spSecond = new NiMaterialNodeLibrary(2);
    NiMaterialNodePtr spInSecond = new NiMaterialFragmentNode;
    spInSecond->SetName(NiFixedString("TransformPosition"));
    spSecond->AddNode(spInSecond);
    // The material starts with only the empty first library, so the lookup below must fail.
    NiPointer<TestFragmentMaterial> spMaterial = new TestFragmentMaterial("TestFragmentFind", spFirst);
    EXPECT_EQ(spMaterial->FindFragment(NiFixedString("TransformPosition")), nullptr);
    // Libraries can be added later, and the next lookup already searches them.
    spMaterial->AddLibrary(spSecond);
    NiMaterialNodePtr spFound = spMaterial->FindFragment(NiFixedString("TransformPosition"));
    ASSERT_NE(spFound, nullptr);
    // The library's node must stay unwired, because later graphs are cloned from it too.
    EXPECT_NE(spFound, spInSecond) << "a clone to wire into a graph";
    EXPECT_EQ(spFound->GetName(), spInSecond->GetName());
    // The version comes back as it was passed in.
    EXPECT_EQ(spMaterial->GetProgramVersion(3), 3u);
}

TEST(FragmentMaterialUniforms, ObjectOffsetsOfEarlierPasses)
{
    // Four passes make index 3 valid. The last one stays as constructed, since a lookup for pass 3
    // reads only the passes before it.
    FM::RenderPassDescriptor akPasses[4];
    akPasses[0].m_kObjectOffsets = {{0, 2, 7}};
    akPasses[1].m_kObjectOffsets = {{1, 2, 3}, {0, 3, 8}};
    // The reset stops the search at this pass, but its own offsets still count.
    akPasses[1].m_bResetObjectOffsets = true;
    akPasses[2].m_kObjectOffsets = {{1, 2, 2}, {0, 2, 1}};
    const struct
    {
        uint32_t m_uiObjectType;
        unsigned int m_uiPass;
        uint32_t m_uiOffset;
    } akCases[] = {
        {2, 0, 0},            // the first pass has nothing before it
        {2, 1, 7}, {2, 2, 3}, // pass 1 resets: pass 0 is not looked at
        {2, 3, 3}, {3, 3, 8}, {5, 3, 0},
    };
    for (const auto& c : akCases)
        EXPECT_EQ(FM::GetMaxObjectOffset(c.m_uiObjectType, akPasses, c.m_uiPass), c.m_uiOffset)
            << "type " << c.m_uiObjectType << " pass " << c.m_uiPass;
}

TEST(FragmentMaterialUniforms, ProgramFailuresAreRecordedInTheStagesCache)
{
    NiPointer<TestFragmentMaterial> spMaterial = new TestFragmentMaterial("TestFragmentRecord");
    spMaterial->RecordProgramFailure(1, FragDesc(1)); // no cache: nothing
    NiPointer<FragTestCache> spPixel = new FragTestCache;
    spMaterial->SetProgramCache(spPixel, 1);
    spMaterial->RecordProgramFailure(1, FragDesc(0xAB, 0xCD));
    // Stage 0 has no cache, so this failure is dropped and does not end up in the pixel cache; the
    // count below stays at 1.
    spMaterial->RecordProgramFailure(0, FragDesc(2));
    EXPECT_EQ(spPixel->GetFailureCount(), 1u);
    // The key writes each word as eight upper-case hex digits, with the two unset words as zeros.
    EXPECT_TRUE(spPixel->IsFailed(NiFixedString("000000AB-000000CD-00000000-00000000")));
}
