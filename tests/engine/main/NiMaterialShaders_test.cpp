// What materials answer about their shaders: unloading every registered material's shaders,
// the fragment material's program versions and caches, and the base program cache's look-ups,
// failures and uniform pruning.
#include "engine/main/NiGPUProgramCache.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiShader.h"
#include "engine/main/NiStandardMaterial.h"
#include "support/TestFragmentMaterial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Counts its unloads; versions 3 (vertex), 5 (geometry), 4 (pixel).
using UnloadCountingMaterial = TestFragmentMaterial;

// A vertex program whose reported variables are just the names given to the constructor, so a test
// decides which uniforms count as used.
class ProgramWithVariables : public NiGPUProgram
{
public:
    explicit ProgramWithVariables(std::vector<std::string> kNames)
        : NiGPUProgram(PROGRAM_VERTEX), m_kNames(std::move(kNames))
    {}
    unsigned int GetVariableCount() override { return static_cast<unsigned int>(m_kNames.size()); }
    // An index past the end gives null instead of reading beyond the vector.
    const char* GetVariableName(unsigned int ui) override
    {
        return ui < m_kNames.size() ? m_kNames[ui].c_str() : nullptr;
    }
    std::vector<std::string> m_kNames;
};

// The least a cache needs to be instantiated. Both file hooks report success without touching
// their arguments, so a program found in it got there through AddProgramDesc.
class PlainCache : public NiGPUProgramCache
{
public:
    PlainCache() : NiGPUProgramCache(1, false, false) {}
    const char* GetLanguage() const override { return "test"; }
    const char* GetPlatform() const override { return "TEST"; }
    bool WriteProgram(FileWriter&, NiGPUProgram*) override { return true; }
    bool ReadProgram(FileReader&, const NiFixedString&, NiGPUProgramPtr&, bool) override { return true; }
};

NiMaterialResource* Uniform(const char* pcVariable)
{
    NiMaterialResource* pkResource = new NiMaterialResource;
    pkResource->SetVariable(NiFixedString(pcVariable));
    return pkResource;
}

// Names come out in list order, so comparing the result checks the order of the uniforms as well
// as which ones are left.
std::vector<std::string> Variables(const NiGPUProgramCache::ResourceList& kList)
{
    std::vector<std::string> k;
    for (unsigned int i = 0; i < kList.GetSize(); i++)
        k.push_back(kList.GetAt(static_cast<unsigned short>(i))->GetVariable().GetString());
    return k;
}
} // namespace

TEST(MaterialRegistry, EveryRegisteredMaterialUnloadsItsShaders)
{
    NiPointer<UnloadCountingMaterial> spA = new UnloadCountingMaterial("TestUnloadA");
    NiPointer<UnloadCountingMaterial> spB = new UnloadCountingMaterial("TestUnloadB");
    NiMaterial::UnloadShadersForAllMaterials();
    // The second call counts too: having unloaded once does not take a material off the registry,
    // so both end at 2.
    NiMaterial::UnloadShadersForAllMaterials();
    EXPECT_EQ(spA->m_uiUnloads, 2u);
    EXPECT_EQ(spB->m_uiUnloads, 2u);
    // Lets go of the test's reference to B. The next walk over the registry must cope with B being
    // gone, and A goes from 2 to 3.
    spB = nullptr;
    NiMaterial::UnloadShadersForAllMaterials();
    EXPECT_EQ(spA->m_uiUnloads, 3u);
}

TEST(FragmentMaterial, ProgramVersionIsTheStageVersionAboveTheLibraryVersions)
{
    NiMaterialNodeLibraryPtr spLibrary = new NiMaterialNodeLibrary(9);
    NiPointer<UnloadCountingMaterial> spMaterial = new UnloadCountingMaterial("TestVersions", spLibrary);
    struct Case
    {
        unsigned int uiStage;
        uint32_t uiVersion;
    };
    // A stage's version sits above the lower 16 bits and the library's is added below: stage 0
    // gives 3 * 65536 + 9 = 196617. Stage 1 takes the pixel version and stage 2 the geometry one.
    // Numbers past the last stage have no version of their own and leave the library's 9.
    const Case akCases[] = {{0, (3u << 16) + 9}, {1, (4u << 16) + 9}, {2, (5u << 16) + 9}, {3, 9}, {100, 9}};
    for (const Case& k : akCases)
        EXPECT_EQ(spMaterial->GetProgramVersion(k.uiStage), k.uiVersion) << "stage " << k.uiStage;

    NiStandardMaterialPtr spStandard = new NiStandardMaterial(new NiMaterialNodeLibrary(2), false);
    EXPECT_EQ(spStandard->GetProgramVersion(0), (17u << 16) + 2);
    EXPECT_EQ(spStandard->GetProgramVersion(1), (27u << 16) + 2);
    EXPECT_EQ(spStandard->GetProgramVersion(2), 2u);
}

TEST(FragmentMaterial, ADifferentProgramCacheFirstDropsTheShadersMadeSoFar)
{
    NiPointer<UnloadCountingMaterial> spMaterial = new UnloadCountingMaterial("TestCaches");
    NiGPUProgramCachePtr spVertex = new PlainCache;
    NiGPUProgramCachePtr spOther = new PlainCache;
    // Counted before the material sees the cache, so the differences checked later are the
    // material's own reference.
    const unsigned int uiRefs = spVertex->GetRefCount();
    auto BuildOne = [&](uint32_t uiWord) {
        NiMaterialDescriptor kDesc;
        kDesc.SetWord(0, uiWord);
        return spMaterial->GetOrCreateShader(kDesc) != nullptr;
    };

    ASSERT_TRUE(BuildOne(1));
    spMaterial->SetProgramCache(spVertex, 0);
    EXPECT_EQ(spMaterial->GetProgramCache(0), spVertex);
    EXPECT_EQ(spVertex->GetRefCount(), uiRefs + 1);
    // The shader built while no cache was set is dropped as well, since going from none to one is
    // a change.
    EXPECT_EQ(spMaterial->GetShaderCount(), 0u);
    ASSERT_TRUE(BuildOne(2));
    spMaterial->SetProgramCache(spVertex, 0);
    EXPECT_EQ(spMaterial->GetShaderCount(), 1u) << "the same cache again changes nothing";
    spMaterial->SetProgramCache(spOther, 0);
    EXPECT_EQ(spMaterial->GetShaderCount(), 0u);
    EXPECT_EQ(spVertex->GetRefCount(), uiRefs);
    EXPECT_EQ(spMaterial->m_uiUnloads, 0u) << "the caches keep their programs";

    // Stage 3 is out of range: the call stores nothing, and slot 1 still being null shows that it
    // did not land there instead.
    spMaterial->SetProgramCache(spVertex, 3);
    EXPECT_EQ(spMaterial->GetProgramCache(3), nullptr);
    EXPECT_EQ(spMaterial->GetProgramCache(1), nullptr);
    spMaterial->SetProgramCache(nullptr, 0);
    EXPECT_EQ(spMaterial->GetProgramCache(0), nullptr);
}

TEST(GPUProgramCache, FindsProgramsWithTheirUniformsAndRemembersFailures)
{
    NiGPUProgramCachePtr spCache = new PlainCache;
    NiGPUProgramCache::NiGPUProgramDesc* pkDesc = new NiGPUProgramCache::NiGPUProgramDesc;
    // The program itself reports no variables, yet World is returned below: a look-up hands over
    // the stored uniforms without pruning them.
    pkDesc->m_spProgram = new ProgramWithVariables({});
    pkDesc->m_kUniforms.Add(Uniform("World"));
    spCache->AddProgramDesc(NiFixedString("Prog"), pkDesc);

    NiGPUProgramCache::ResourceList kUniforms(0, 4);
    kUniforms.Add(Uniform("Before"));
    // Starts as true so that the check below proves FindProgram writes it on success.
    bool bFailed = true;
    EXPECT_EQ(spCache->FindProgram(NiFixedString("Prog"), kUniforms, bFailed), pkDesc->m_spProgram);
    EXPECT_FALSE(bFailed);
    // Found uniforms are appended; what the caller had already gathered stays in front.
    EXPECT_EQ(Variables(kUniforms), (std::vector<std::string>{"Before", "World"}));

    // A null result alone does not mean failure. The flag turns true once RecordFailure has been
    // called for that name, which keeps an untried program apart from one that failed.
    EXPECT_EQ(spCache->FindProgram(NiFixedString("Missing"), kUniforms, bFailed), nullptr);
    EXPECT_FALSE(bFailed);
    spCache->RecordFailure(NiFixedString("Missing"));
    EXPECT_EQ(spCache->FindProgram(NiFixedString("Missing"), kUniforms, bFailed), nullptr);
    EXPECT_TRUE(bFailed);
    EXPECT_EQ(spCache->GetFailureCount(), 1u);

    spCache->Clear();
    EXPECT_EQ(spCache->GetProgramCount(), 0u);
    EXPECT_EQ(spCache->GetFailureCount(), 0u);
}

TEST(GPUProgramCache, KeepsOnlyTheUniformsTheProgramUsesInTheirOrder)
{
    NiGPUProgramCachePtr spCache = new PlainCache;
    // The program lists its names in another order than the inputs, so getting A, C, E back shows
    // that the list's order wins.
    NiGPUProgramPtr spProgram = new ProgramWithVariables({"C", "A", "E"});
    struct Case
    {
        const char* pcName;
        std::vector<std::string> kIn, kOut;
    };
    const Case akCases[] = {
        {"all used", {"A", "C", "E"}, {"A", "C", "E"}},
        {"none used", {"B", "D"}, {}},
        {"gaps", {"A", "B", "C", "D", "E", "F"}, {"A", "C", "E"}},
        {"case matters", {"a", "A"}, {"A"}},
        {"empty", {}, {}},
    };
    for (const Case& k : akCases)
    {
        NiGPUProgramCache::ResourceList kList(0, 4);
        for (const std::string& s : k.kIn)
            kList.Add(Uniform(s.c_str()));
        // True even when nothing is left: an empty result is a valid one.
        EXPECT_TRUE(spCache->KeepUsedUniforms(spProgram, kList));
        EXPECT_EQ(Variables(kList), k.kOut) << k.pcName;
    }
}

TEST(GPUProgramCache, UniformsPastTheThousandAndTwentyFourthAreCheckedToo)
{
    NiGPUProgramCachePtr spCache = new PlainCache;
    // One name lies before the 1024th entry and one after it. Looking at just the first 1024 would
    // either lose U1050 or leave unused names such as U1060 in the list.
    NiGPUProgramPtr spProgram = new ProgramWithVariables({"U3", "U1050"});
    NiGPUProgramCache::ResourceList kList(0, 64);
    for (unsigned int i = 0; i < 1100; i++)
        kList.Add(Uniform(("U" + std::to_string(i)).c_str()));
    EXPECT_TRUE(spCache->KeepUsedUniforms(spProgram, kList));
    EXPECT_EQ(Variables(kList), (std::vector<std::string>{"U3", "U1050"}));
}

TEST(GPUProgramCache, SemanticsHaveTheirOrderAndHlslNames)
{
    NiGPUProgramCachePtr spCache = new PlainCache;
    const struct
    {
        const char* pcSemantic;
        unsigned int uiOrder;
        const char* pcName;
    } akCases[] = {
        {"Position", 0, "POSITION"},
        {"BlendWeight", 1, "BLENDWEIGHT"},
        {"BlendIndices", 2, "BLENDINDICES"},
        {"Normal", 3, "NORMAL"},
        {"PSize", 4, "PSIZE"},
        {"TexCoord", 5, "TEXCOORD"},
        {"Tangent", 6, "TANGENT"},
        {"Binormal", 7, "BINORMAL"},
        {"TessFactor", 8, "TESSFACTOR"},
        {"PositionT", 9, "POSITIONT"},
        {"Color", 10, "COLOR"},
        {"Fog", 11, "FOG"},
        {"Depth", 12, "DEPTH"},
        {"Sample", 13, "SAMPLE"},
        // Anything else sorts beside the tangents and is written as texture coordinates;
        // the comparison is exact.
        {"WorldView", 6, "TEXCOORD"},
        {"position", 6, "TEXCOORD"},
        {nullptr, 6, "TEXCOORD"},
    };
    for (const auto& k : akCases)
    {
        const NiFixedString kSemantic(k.pcSemantic);
        EXPECT_EQ(spCache->GetSemanticOrder(kSemantic), k.uiOrder) << (k.pcSemantic ? k.pcSemantic : "(none)");
        EXPECT_STREQ(spCache->GetSemanticName(kSemantic), k.pcName) << (k.pcSemantic ? k.pcSemantic : "(none)");
    }
    // Equals the order of Sample, the highest in the table.
    EXPECT_EQ(spCache->GetHighestSemanticOrder(), 13u);
}
