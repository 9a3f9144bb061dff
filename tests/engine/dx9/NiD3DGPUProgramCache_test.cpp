// The Direct3D program cache: file names and accepted profiles, generated programs and their
// dumped text, and the cache file written by the cache's own writer and read back, including
// old, foreign, stale, locked, damaged and cut files; and caches that compile real HLSL and
// load its code back.
#include "DX9TestRenderer.h"
#include "engine/dx9/NiD3DGPUProgramCache.h"
#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiStandardMaterial.h"
#include "support/TestFragmentMaterial.h"
#include "platform/d3dx9/D3DX9.h"
#include "support/ShaderFactoryAside.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// A program whose code is the text it was made from and whose variables are the words after
// "uses" in that text.
class CodeProgram : public NiGPUProgram
{
public:
    // Takes the words after the first "uses " up to the end of that line as the variables. "uses
    // World\nbody" gives World alone, "uses World Bone" gives two, and text without "uses " gives
    // none. The cache reads these names to decide which uniforms to keep.
    CodeProgram(ProgramType eType, std::string kCode) : NiGPUProgram(eType), m_kCode(std::move(kCode))
    {
        const size_t stAt = m_kCode.find("uses ");
        if (stAt == std::string::npos)
            return;
        std::string kWord;
        for (size_t i = stAt + 5; i <= m_kCode.size(); i++)
        {
            // The loop runs one step past the end and reads a space there, so that the last word
            // is stored even when the text stops without a newline, as in "uses World".
            const char c = i < m_kCode.size() ? m_kCode[i] : ' ';
            if (c == ' ' || c == '\n')
            {
                // Two spaces in a row would otherwise store an empty name.
                if (!kWord.empty())
                    m_kVariables.push_back(kWord);
                kWord.clear();
                // The newline closes the list, so the lines below it are not taken for variables.
                if (c == '\n')
                    break;
            }
            else
                kWord += c;
        }
    }
    unsigned int GetVariableCount() override { return static_cast<unsigned int>(m_kVariables.size()); }
    const char* GetVariableName(unsigned int ui) override
    {
        // An index past the end gives null and not a read outside the vector.
        return ui < m_kVariables.size() ? m_kVariables[ui].c_str() : nullptr;
    }
    std::string m_kCode;
    std::vector<std::string> m_kVariables;
};

// A cache whose three conversions are replaced: text to program, stored code to program and
// program to code. No HLSL compiler or device takes part, while the names, the uniform list, the
// file format and the loading rules stay those of NiD3DGPUProgramCache, which are the things under
// test.
class TestCache : public NiD3DGPUProgramCache
{
public:
    // The defaults give a quiet cache: nothing is appended, dumped, locked or loaded unless a test
    // asks for it. Version 5 is the one the tests treat as current; a file saved with 4 holds
    // stale programs.
    TestCache(const std::string& kDir, unsigned int uiType, const char* pcProfile, bool bAutoWrite = false,
              bool bWriteText = false, bool bLocked = false, bool bLoad = false, uint32_t uiVersion = 5)
        : NiD3DGPUProgramCache(uiVersion, kDir.c_str(), uiType, NiFixedString(pcProfile), "Materials", bAutoWrite,
                               bWriteText, bLocked, bLoad)
    {}
    // Counts the calls that reach CreateProgramFromText, failed ones included, since it goes up
    // before the failure switch is looked at. A locked cache must leave it at 0.
    unsigned int m_uiCompiles = 0;
    std::string m_kLastPath;
    // Set by a test to make the next compiles return null, as a compiler does with bad text.
    bool m_bCompileFails = false;

protected:
    // Stands in for the compiler: keeps the text it receives as the program's code and notes the
    // path. That text already carries the #line directive which the cache puts in front.
    NiGPUProgram* CreateProgramFromText(const char* pcText, unsigned int uiLength, const char* pcPath) override
    {
        m_uiCompiles++;
        m_kLastPath = pcPath;
        if (m_bCompileFails)
            return nullptr;
        return new CodeProgram(static_cast<NiGPUProgram::ProgramType>(GetProgramType()), std::string(pcText, uiLength));
    }
    // Rebuilds a program from the bytes of a file. The length comes from uiSize, so the code may
    // hold zero bytes; the entry's name is not needed and stays unnamed.
    NiGPUProgram* CreateProgramFromCode(bool bVertex, ID3DXBuffer* pkCode, unsigned int uiSize,
                                        const NiFixedString&) override
    {
        return new CodeProgram(bVertex ? NiGPUProgram::PROGRAM_VERTEX : NiGPUProgram::PROGRAM_PIXEL,
                               std::string(static_cast<const char*>(pkCode->GetBufferPointer()), uiSize));
    }
    // Hands out a pointer into the program's own string, good for as long as that program lives. A
    // program of another class, or null, gives false and leaves the outputs untouched.
    bool GetProgramCode(NiGPUProgram* pkProgram, const void*& pvCode, unsigned int& uiSize) override
    {
        CodeProgram* pkCode = dynamic_cast<CodeProgram*>(pkProgram);
        if (!pkCode)
            return false;
        pvCode = pkCode->m_kCode.data();
        uiSize = static_cast<unsigned int>(pkCode->m_kCode.size());
        return true;
    }
};

// A resource with a value in nearly every field. The numbers 2, 7 and 3 differ, so a load that
// swapped two fields would be noticed; the default value is left unset, to show that a missing
// string comes back missing. The caller's list takes the new object.
NiMaterialResource* Uniform(const char* pcVariable, uint32_t uiCount)
{
    NiMaterialResource* pkResource = new NiMaterialResource;
    pkResource->SetType(NiFixedString("float4"));
    pkResource->SetSemantic(NiFixedString("TexCoord"));
    pkResource->SetLabel(NiFixedString("label"));
    pkResource->SetVariable(NiFixedString(pcVariable));
    pkResource->SetCount(uiCount);
    pkResource->SetSource(2);
    pkResource->SetExtraData(7);
    pkResource->SetObjectType(3);
    return pkResource;
}

// A null program or one of another class reads as "(none)", so a failed lookup shows up as a
// failed comparison and not as a crash.
std::string Code(NiGPUProgram* pkProgram)
{
    CodeProgram* pkCode = dynamic_cast<CodeProgram*>(pkProgram);
    return pkCode ? pkCode->m_kCode : std::string("(none)");
}

// Binary mode keeps newline bytes as they are, which the fixed offsets below depend on. A file
// that cannot be opened gives an empty vector, caught by the size checks in the tests that patch
// it.
std::vector<uint8_t> ReadBytes(const std::string& kPath)
{
    std::ifstream kIn(kPath, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(kIn)), std::istreambuf_iterator<char>());
}

// Replaces the whole file, so a shorter version leaves no tail of the longer one. The stream
// closes on return, and the cache can open the file at once.
void WriteBytes(const std::string& kPath, const std::vector<uint8_t>& kBytes)
{
    std::ofstream kOut(kPath, std::ios::binary | std::ios::trunc);
    kOut.write(reinterpret_cast<const char*>(kBytes.data()), static_cast<std::streamsize>(kBytes.size()));
}

// Gives each test a folder of its own, so a cache file left by one test is not loaded by another.
class D3DProgramCache : public testing::Test
{
protected:
    // A vertex cache holding two programs (one with two uniforms, one of which it uses) and
    // one failed name, saved to its file.
    std::string SaveSample(uint32_t uiVersion = 5)
    {
        // Automatic writing is off, so the file is written in one go by Save. The version goes
        // into the entries, which lets a test make a file that is stale for a version 5 cache.
        NiPointer<TestCache> spCache =
            new TestCache(m_kDir.Path().string(), 0, "vs_2_0", false, false, false, false, uiVersion);
        NiGPUProgramCache::ResourceList kUniforms(0, 4);
        kUniforms.Add(Uniform("World", 4));
        // The text names World alone, so this uniform is dropped at the compile and does not reach
        // the file.
        kUniforms.Add(Uniform("Unused", 1));
        EXPECT_NE(spCache->CompileProgram(NiFixedString("Skin01"), "uses World\nbody", kUniforms), nullptr);
        NiGPUProgramCache::ResourceList kNone(0, 4);
        EXPECT_NE(spCache->CompileProgram(NiFixedString("Plain"), "plain", kNone), nullptr);
        spCache->RecordFailure(NiFixedString("Broken"));
        EXPECT_TRUE(spCache->Save());
        // Joins the folder with the cache's own file name, so tests that damage the file follow
        // the naming rule and do not repeat it.
        return (m_kDir.Path() / spCache->GetFileName().GetString()).string();
    }
    // Loads the sample's file into a new cache, so what it holds came from disk. Load and IsLoaded
    // must agree. The cache is returned after a refused load as well, for the caller to check that
    // it is empty.
    NiPointer<TestCache> LoadedCache(bool bExpectLoaded, uint32_t uiVersion = 5)
    {
        NiPointer<TestCache> spCache =
            new TestCache(m_kDir.Path().string(), 0, "vs_2_0", false, false, false, false, uiVersion);
        EXPECT_EQ(spCache->Load(), bExpectLoaded);
        EXPECT_EQ(spCache->IsLoaded(), bExpectLoaded);
        return spCache;
    }
    TempDir m_kDir;
};
} // namespace

// The file name joins the category, the profile as spelled and the platform: "VS_2_0" keeps its
// capitals there, though its accepted profiles come out in lower case.
TEST_F(D3DProgramCache, FileNameAndAcceptedProfiles)
{
    struct Case
    {
        unsigned int uiType;
        const char* pcProfile;
        const char* pcFile;
        std::vector<std::string> kAccepted;
    };
    // Accepted profiles run from the cache's own down to the oldest, with side branches left out:
    // ps_3_0 takes ps_2_a but not ps_2_b. The last four rows accept nothing, because the profile
    // is unknown or does not fit program type 0 or 1; they still get a file name.
    const Case akCases[] = {
        {1, "ps_2_b", "Materials_ps_2_b_DX9.cache", {"ps_2_b", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
        {1,
         "ps_3_0",
         "Materials_ps_3_0_DX9.cache",
         {"ps_3_0", "ps_2_a", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
        {1, "ps_1_1", "Materials_ps_1_1_DX9.cache", {"ps_1_1"}},
        {0, "vs_3_0", "Materials_vs_3_0_DX9.cache", {"vs_3_0", "vs_2_a", "vs_2_0", "vs_1_1"}},
        {0, "VS_2_0", "Materials_VS_2_0_DX9.cache", {"vs_2_0", "vs_1_1"}},
        {0, "vs_1_0", "Materials_vs_1_0_DX9.cache", {}},
        {0, "ps_2_0", "Materials_ps_2_0_DX9.cache", {}},
        {1, "vs_2_0", "Materials_vs_2_0_DX9.cache", {}},
        {2, "vs_2_0", "Materials_vs_2_0_DX9.cache", {}},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcProfile);
        NiPointer<TestCache> spCache = new TestCache(m_kDir.Path().string(), k.uiType, k.pcProfile);
        EXPECT_STREQ(spCache->GetFileName(), k.pcFile);
        std::vector<std::string> kAccepted;
        unsigned int uiProfiles = 0;
        const NiFixedString* akProfiles = spCache->GetValidProfiles(uiProfiles);
        for (unsigned int i = 0; i < uiProfiles; i++)
            kAccepted.push_back(akProfiles[i].GetString());
        // Compares the order as well as the members, so a reordered list fails.
        EXPECT_EQ(kAccepted, k.kAccepted);
        EXPECT_STREQ(spCache->GetLanguage(), "hlsl");
        EXPECT_STREQ(spCache->GetPlatform(), "DX9");
    }
}

TEST_F(D3DProgramCache, GeneratedProgramsAreNamedByPathAndTheirTextIsDumped)
{
    // The fifth argument asks for the text dump; automatic writing stays off, so the HLSL file is
    // the one file expected.
    NiPointer<TestCache> spVertex = new TestCache(m_kDir.Path().string(), 0, "vs_2_0", false, true);
    NiGPUProgramCache::ResourceList kUniforms(0, 4);
    kUniforms.Add(Uniform("World", 4));
    kUniforms.Add(Uniform("Unused", 1));
    NiGPUProgram* pkProgram = spVertex->CompileProgram(NiFixedString("Skin01"), "uses World\nbody", kUniforms);
    ASSERT_NE(pkProgram, nullptr);
    // The suffix follows the program type, -V for vertex and -P for pixel, so programs of the same
    // name do not overwrite each other's dump.
    const std::string kPath = spVertex->GetWorkingDirectory().GetString() + std::string("\\Materials\\Skin01-V.hlsl");
    EXPECT_EQ(spVertex->m_kLastPath, kPath);
    const std::string kText = "#line 2 \"" + kPath + "\"\nuses World\nbody";
    EXPECT_EQ(Code(pkProgram), kText);
    // Only the uniforms the program uses stay, in the cache's entry as in the caller's list.
    ASSERT_EQ(kUniforms.GetSize(), 1u);
    EXPECT_STREQ(kUniforms.GetAt(0)->GetVariable(), "World");
    EXPECT_EQ(ReadWholeFile((m_kDir.Path() / "Materials" / "Skin01-V.hlsl").string()), kText);

    NiGPUProgramCache::ResourceList kFound(0, 4);
    bool bFailed = true;
    // The same pointer must come back: a lookup serves the stored program and does not make
    // another.
    EXPECT_EQ(spVertex->FindProgram(NiFixedString("Skin01"), kFound, bFailed), pkProgram);
    EXPECT_EQ(kFound.GetSize(), 1u);

    NiPointer<TestCache> spPixel = new TestCache(m_kDir.Path().string(), 1, "ps_2_0");
    NiGPUProgramCache::ResourceList kNone(0, 4);
    // The name is already used in the vertex cache; the two caches keep their programs apart.
    ASSERT_NE(spPixel->CompileProgram(NiFixedString("Skin01"), "x", kNone), nullptr);
    EXPECT_EQ(spPixel->m_kLastPath,
              spPixel->GetWorkingDirectory().GetString() + std::string("\\Materials\\Skin01-P.hlsl"));
    EXPECT_FALSE(std::filesystem::exists(m_kDir.Path() / "Materials" / "Skin01-P.hlsl")) << "no dump asked for";
}

// CompileProgram returns null, clears the caller's uniforms and leaves both counts at zero. Noting
// the failure is up to the caller, through RecordFailure, so a failed compile by itself does not
// mark the name as broken.
TEST_F(D3DProgramCache, AFailedCompileEmptiesTheUniformsAndRecordsNothing)
{
    NiPointer<TestCache> spCache = new TestCache(m_kDir.Path().string(), 0, "vs_2_0", true);
    spCache->m_bCompileFails = true;
    NiGPUProgramCache::ResourceList kUniforms(0, 4);
    kUniforms.Add(Uniform("World", 4));
    EXPECT_EQ(spCache->CompileProgram(NiFixedString("Skin01"), "uses World", kUniforms), nullptr);
    EXPECT_EQ(kUniforms.GetSize(), 0u);
    EXPECT_EQ(spCache->GetFailureCount(), 0u);
    EXPECT_EQ(spCache->GetProgramCount(), 0u);
}

TEST_F(D3DProgramCache, ALockedCacheNeverCompilesButServesItsFile)
{
    SaveSample();
    // The sixth argument locks the cache. The sample was saved by an unlocked one, since a locked
    // cache could not have compiled it.
    NiPointer<TestCache> spLocked = new TestCache(m_kDir.Path().string(), 0, "vs_2_0", false, false, true);
    EXPECT_TRUE(spLocked->Load());
    NiGPUProgramCache::ResourceList kUniforms(0, 4);
    EXPECT_EQ(spLocked->CompileProgram(NiFixedString("New"), "uses World", kUniforms), nullptr);
    // Zero calls show that the refusal comes before the compiler is reached, and not from a
    // compile that failed.
    EXPECT_EQ(spLocked->m_uiCompiles, 0u);
    bool bFailed = false;
    EXPECT_NE(spLocked->FindProgram(NiFixedString("Skin01"), kUniforms, bFailed), nullptr);
}

TEST_F(D3DProgramCache, SavedProgramsFailuresAndUniformsLoadBack)
{
    SaveSample();
    NiPointer<TestCache> spCache = LoadedCache(true);
    EXPECT_EQ(spCache->GetProgramCount(), 2u);
    NiGPUProgramCache::ResourceList kUniforms(0, 4);
    bool bFailed = true;
    NiGPUProgram* pkProgram = spCache->FindProgram(NiFixedString("Skin01"), kUniforms, bFailed);
    ASSERT_NE(pkProgram, nullptr);
    EXPECT_EQ(pkProgram->GetProgramType(), NiGPUProgram::PROGRAM_VERTEX);
    // Searched for and not compared whole, because the stored code begins with the #line directive
    // and the path of the temporary folder.
    EXPECT_NE(Code(pkProgram).find("uses World\nbody"), std::string::npos);
    ASSERT_EQ(kUniforms.GetSize(), 1u);
    // All fields are compared with the values that Uniform set, so a field written and read in
    // different places would show.
    const NiMaterialResource* pkResource = kUniforms.GetAt(0);
    EXPECT_STREQ(pkResource->GetType(), "float4");
    EXPECT_STREQ(pkResource->GetSemantic(), "TexCoord");
    EXPECT_STREQ(pkResource->GetLabel(), "label");
    EXPECT_STREQ(pkResource->GetVariable(), "World");
    EXPECT_FALSE(pkResource->GetDefaultValue().Exists());
    EXPECT_EQ(pkResource->GetCount(), 4u);
    EXPECT_EQ(pkResource->GetSource(), 2u);
    EXPECT_EQ(pkResource->GetExtraData(), 7u);
    EXPECT_EQ(pkResource->GetObjectType(), 3u);
    // A recorded failure gives null like an unknown name; bFailed is what tells the two apart, and
    // a caller can skip the compile for a name known to fail.
    EXPECT_EQ(spCache->FindProgram(NiFixedString("Broken"), kUniforms, bFailed), nullptr);
    EXPECT_TRUE(bFailed);
    // A second load of a loaded cache changes nothing.
    EXPECT_TRUE(spCache->Load());
    EXPECT_EQ(spCache->GetProgramCount(), 2u);
}

// The cache of the inner block is released without a call to Save, so whatever the second cache
// finds was appended while the entries were made. The recorded failure is appended too, not just
// the programs.
TEST_F(D3DProgramCache, NewEntriesAreAppendedAsTheyAreMade)
{
    {
        NiPointer<TestCache> spCache = new TestCache(m_kDir.Path().string(), 0, "vs_2_0", true);
        NiGPUProgramCache::ResourceList kNone(0, 4);
        ASSERT_NE(spCache->CompileProgram(NiFixedString("First"), "one", kNone), nullptr);
        ASSERT_NE(spCache->CompileProgram(NiFixedString("Second"), "two", kNone), nullptr);
        spCache->RecordFailure(NiFixedString("Third"));
    }
    NiPointer<TestCache> spCache = LoadedCache(true);
    EXPECT_EQ(spCache->GetProgramCount(), 2u);
    EXPECT_EQ(spCache->GetFailureCount(), 1u);
}

TEST_F(D3DProgramCache, HeadersOfOtherFilesAreRefused)
{
    const std::string kPath = SaveSample();
    const std::vector<uint8_t> kGood = ReadBytes(kPath);
    // Makes sure that the patches below stay inside the file: the furthest one covers bytes 33 and
    // 34.
    ASSERT_GT(kGood.size(), 40u);
    struct Case
    {
        const char* pcName;
        size_t stOffset;
        std::vector<uint8_t> kBytes;
        bool bLoads;
    };
    // Offsets: signature 0, byte order 24, version 25, platform string 29 ("DX9": count 4).
    const Case akCases[] = {
        {"signature", 3, {'X'}, false},
        {"signature in other letter case", 0, {'n', 'I'}, true},
        {"byte order byte is not examined", 24, {7}, true},
        {"version 6", 25, {6, 0, 0, 0}, false},
        {"version 8 reads as 7", 25, {8, 0, 0, 0}, true},
        {"other platform", 33, {'X'}, false},
        {"platform in other letter case", 33, {'d', 'x'}, true},
    };
    // Each case starts from a fresh copy of the good bytes and writes the file anew. This is
    // needed because a load can itself rewrite the file, as it does for an old version.
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        std::vector<uint8_t> kBytes = kGood;
        // Overwrites bytes in place, so the length and the offsets behind the patch stay the same.
        std::copy(k.kBytes.begin(), k.kBytes.end(), kBytes.begin() + static_cast<std::ptrdiff_t>(k.stOffset));
        WriteBytes(kPath, kBytes);
        NiPointer<TestCache> spCache = LoadedCache(k.bLoads);
        EXPECT_EQ(spCache->GetProgramCount(), k.bLoads ? 2u : 0u);
    }
    // A cache of another profile does not read the file.
    WriteBytes(kPath, kGood);
    // The copy puts a vs_2_0 file under the name that the vs_3_0 cache opens. The file is
    // therefore found, and the refusal comes from the profile in its header.
    std::filesystem::copy_file(kPath, (m_kDir.Path() / "Materials_vs_3_0_DX9.cache").string());
    NiPointer<TestCache> spOther = new TestCache(m_kDir.Path().string(), 0, "vs_3_0");
    EXPECT_FALSE(spOther->Load());
}

TEST_F(D3DProgramCache, ARefusedFileIsRewrittenBeforeTheFirstAppend)
{
    const std::string kPath = SaveSample();
    std::vector<uint8_t> kBytes = ReadBytes(kPath);
    kBytes[33] = 'X'; // another platform: no load accepts the header
    WriteBytes(kPath, kBytes);
    {
        NiPointer<TestCache> spCache = new TestCache(m_kDir.Path().string(), 0, "vs_2_0", true);
        // The refusal is what matters for the next steps: entries appended behind a header that no
        // load accepts would be lost, so the first append has to start the file again.
        EXPECT_FALSE(spCache->Load());
        NiGPUProgramCache::ResourceList kNone(0, 4);
        ASSERT_NE(spCache->CompileProgram(NiFixedString("Later"), "later", kNone), nullptr);
        spCache->RecordFailure(NiFixedString("AlsoLater"));
    }
    // The new entries went into a file of their own, which loads.
    NiPointer<TestCache> spCache = LoadedCache(true);
    // One program and one failure, the two made after the refusal. The sample's two programs and
    // its failed name went with the old file.
    EXPECT_EQ(spCache->GetProgramCount(), 1u);
    EXPECT_EQ(spCache->GetFailureCount(), 1u);
    NiGPUProgramCache::ResourceList kUniforms(0, 4);
    bool bFailed = true;
    EXPECT_NE(spCache->FindProgram(NiFixedString("Later"), kUniforms, bFailed), nullptr);
    EXPECT_EQ(spCache->FindProgram(NiFixedString("Skin01"), kUniforms, bFailed), nullptr);
}

TEST_F(D3DProgramCache, AnOldFileIsRewrittenAndNotLoaded)
{
    const std::string kPath = SaveSample();
    std::vector<uint8_t> kBytes = ReadBytes(kPath);
    // The version is stored low byte first from offset 25, so this single byte turns 7 into 6.
    kBytes[25] = 6;
    WriteBytes(kPath, kBytes);
    NiPointer<TestCache> spCache = LoadedCache(false);
    EXPECT_EQ(spCache->GetProgramCount(), 0u);
    const std::vector<uint8_t> kRewritten = ReadBytes(kPath);
    // The next check reads byte 25, so the rewritten file has to be at least that long.
    ASSERT_GT(kRewritten.size(), 29u);
    EXPECT_EQ(kRewritten[25], 7) << "the file now has the current version";
    // The header now passes, so the same folder that was refused a moment ago loads without a new
    // compile.
    EXPECT_TRUE(LoadedCache(true)->IsLoaded());
}

TEST_F(D3DProgramCache, StaleEntriesAreSkippedAndTheFileRewrittenWithoutThem)
{
    // Saves Skin01 and Plain as version 4. For the version 5 caches below both are stale, though
    // the file's header is good.
    const std::string kPath = SaveSample(4);
    {
        // Version 5 entries appended after the version 4 ones.
        NiPointer<TestCache> spCache = new TestCache(m_kDir.Path().string(), 0, "vs_2_0", true);
        NiGPUProgramCache::ResourceList kNone(0, 4);
        ASSERT_NE(spCache->CompileProgram(NiFixedString("Skin01"), "newer", kNone), nullptr);
    }
    // Measured before the load, because the load is what rewrites the file without its stale
    // programs.
    const size_t stBefore = ReadBytes(kPath).size();
    NiPointer<TestCache> spCache = LoadedCache(true);
    // Three programs are in the file and one is current. The stale Skin01 comes earlier, yet it
    // must not claim the name, or the newer one would be passed over as a duplicate.
    EXPECT_EQ(spCache->GetProgramCount(), 1u);
    NiGPUProgramCache::ResourceList kUniforms(0, 4);
    bool bFailed = false;
    EXPECT_NE(Code(spCache->FindProgram(NiFixedString("Skin01"), kUniforms, bFailed)).find("newer"), std::string::npos);
    // Failed names count whatever their version.
    EXPECT_EQ(spCache->GetFailureCount(), 1u);
    // Reads the rewritten file, to show that dropping the stale programs kept the current one.
    NiPointer<TestCache> spAgain = LoadedCache(true);
    EXPECT_EQ(spAgain->GetProgramCount(), 1u);
    EXPECT_LT(ReadBytes(kPath).size(), stBefore) << "the stale programs are gone from the file";
}

TEST_F(D3DProgramCache, TheFirstEntryOfANameWins)
{
    const std::string kPath = SaveSample();
    {
        // This cache does not load the file first, so it knows nothing of the stored Plain; it
        // compiles the name again and appends a second entry for it.
        NiPointer<TestCache> spCache = new TestCache(m_kDir.Path().string(), 0, "vs_2_0", true);
        NiGPUProgramCache::ResourceList kNone(0, 4);
        ASSERT_NE(spCache->CompileProgram(NiFixedString("Plain"), "second plain", kNone), nullptr);
    }
    NiPointer<TestCache> spCache = LoadedCache(true);
    NiGPUProgramCache::ResourceList kUniforms(0, 4);
    bool bFailed = false;
    // Both entries are of the current version, so the order in the file decides: the text "second
    // plain" must not come back.
    EXPECT_EQ(Code(spCache->FindProgram(NiFixedString("Plain"), kUniforms, bFailed)).find("second"), std::string::npos);
}

TEST_F(D3DProgramCache, EveryCutOfTheFileGivesAnEmptyCache)
{
    const std::string kPath = SaveSample();
    const std::vector<uint8_t> kGood = ReadBytes(kPath);
    // Tries every length from 0 up to one byte short of the whole file. The bytes come from the
    // copy in memory, so one cut does not build on the one before.
    for (size_t stCut = 0; stCut < kGood.size(); stCut++)
    {
        WriteBytes(kPath, std::vector<uint8_t>(kGood.begin(), kGood.begin() + static_cast<std::ptrdiff_t>(stCut)));
        NiPointer<TestCache> spCache = new TestCache(m_kDir.Path().string(), 0, "vs_2_0");
        const bool bLoaded = spCache->Load();
        // A cut at an entry boundary is a shorter but whole file.
        if (!bLoaded)
        {
            // A load that meets a broken entry must also drop the whole entries it had read before
            // it, or the cache would hold part of a file while reporting failure.
            EXPECT_EQ(spCache->GetProgramCount(), 0u) << "cut at " << stCut;
            EXPECT_EQ(spCache->GetFailureCount(), 0u) << "cut at " << stCut;
        }
    }
}

TEST_F(D3DProgramCache, DamagedCountsAndNamesAreRefused)
{
    const std::string kPath = SaveSample();
    const std::vector<uint8_t> kGood = ReadBytes(kPath);
    // The first entry starts after the header: 24 + 1 + 4, then "DX9", "hlsl", "vs_2_0".
    const size_t stEntry = 29 + (4 + 4) + (4 + 5) + (4 + 7);
    // The header's strings are a 4-byte count and the text with its NUL: 8, 9 and 11 bytes after
    // offset 29, so the first entry starts at 57. The check keeps the reads of the name's count
    // inside the file.
    ASSERT_LT(stEntry + 12, kGood.size());
    const size_t stName = stEntry + 4;
    // Reads the low two bytes of the count, which is enough for the short names here. The count
    // includes the NUL, so Skin01 would give 7.
    const uint32_t uiNameBytes = kGood[stName] | (kGood[stName + 1] << 8);
    // Skips the name's count, the name and one byte more to reach the count of the class name.
    // With a 7-byte name that is 61 + 4 + 7 + 1 = 73.
    const size_t stClass = stName + 4 + uiNameBytes + 1;
    struct Case
    {
        const char* pcName;
        size_t stOffset;
        std::vector<uint8_t> kBytes;
    };
    // Counts are stored low byte first: 01 04 00 00 is 1025, above the limit of 512 for a name,
    // and 01 01 00 00 is 257, one above the limit of 256 for a class name. The others claim more
    // bytes than the file has, or break a letter or a closing NUL.
    const Case akCases[] = {
        {"name longer than the file", stName, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"name longer than 512 bytes", stName, {0x01, 0x04, 0, 0}},
        {"name without its NUL", stName + 4 + uiNameBytes - 1, {'x'}},
        {"class name unknown", stClass + 4, {'X'}},
        {"class name longer than 256 bytes", stClass, {0x01, 0x01, 0, 0}},
        {"code longer than the file", stClass + 4 + 22, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"platform string longer than the file", 29, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        std::vector<uint8_t> kBytes = kGood;
        std::copy(k.kBytes.begin(), k.kBytes.end(), kBytes.begin() + static_cast<std::ptrdiff_t>(k.stOffset));
        WriteBytes(kPath, kBytes);
        // One bad entry refuses the whole file: the undamaged entries behind it, the failed name
        // among them, are not kept either.
        NiPointer<TestCache> spCache = LoadedCache(false);
        EXPECT_EQ(spCache->GetProgramCount(), 0u);
        EXPECT_EQ(spCache->GetFailureCount(), 0u);
    }
}

TEST_F(D3DProgramCache, WithoutAWorkingDirectoryNothingIsReadOrWritten)
{
    // Automatic writing and the text dump are both switched on, so it is the empty directory alone
    // that holds back the output.
    NiPointer<TestCache> spCache = new TestCache("", 0, "vs_2_0", true, true);
    EXPECT_FALSE(spCache->Load());
    EXPECT_FALSE(spCache->Save());
    EXPECT_FALSE(spCache->WriteProgramText("x.hlsl", "text"));
    EXPECT_FALSE(spCache->GetFullPath().Exists());
}

namespace
{
// Uses the renderer of the DX9 fixture, which picks the profiles from the device's capabilities,
// and a folder of its own for the caches.
class DefaultProgramCaches : public DX9TestRenderer
{
protected:
    TempDir m_kDir;
};
} // namespace

TEST_F(DefaultProgramCaches, TheDeviceProfilesNameTheMaterialsCaches)
{
    struct Case
    {
        const char* pcName;
        DWORD uiVertex, uiPixel;
        const char* pcVertexFile;
        const char* pcPixelFile;
    };
    // The vertex profile depends on the pixel version too: vertex 3.0 beside pixel 2.0 falls back
    // to vs_2_a, and vs_3_0 is used when both are 3.0. Without a usable vertex profile neither
    // cache is made, though pixel 2.0 alone would have a name.
    const Case akCases[] = {
        {"model 3.0", D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), "TestCaches_vs_3_0_DX9.cache",
         "TestCaches_ps_3_0_DX9.cache"},
        {"vertex 3.0 beside pixel 2.0", D3DVS_VERSION(3, 0), D3DPS_VERSION(2, 0), "TestCaches_vs_2_a_DX9.cache",
         "TestCaches_ps_2_0_DX9.cache"},
        {"pixel 1.4", D3DVS_VERSION(2, 0), D3DPS_VERSION(1, 4), "TestCaches_vs_2_0_DX9.cache",
         "TestCaches_ps_1_4_DX9.cache"},
        {"no vertex profile", D3DVS_VERSION(1, 0), D3DPS_VERSION(2, 0), nullptr, nullptr},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        // Each case needs a new renderer, so the fixture is taken down and set up again inside the
        // loop. GoogleTest's own SetUp and TearDown stay paired with these. The materials are
        // locals of the loop body, so the test's references to them are gone before the next round
        // removes the renderer.
        TearDown();
        SetUp();
        // The capabilities are changed before Make, because the renderer is created from them.
        adapters[0].hal.caps.VertexShaderVersion = k.uiVertex;
        adapters[0].hal.caps.PixelShaderVersion = k.uiPixel;
        ASSERT_NE(Make(), nullptr) << NiDX9Renderer::GetLastErrorString();
        NiStandardMaterialPtr spMaterial = new NiStandardMaterial(new NiMaterialNodeLibrary(1), false);
        renderer->SetDefaultProgramCache(spMaterial, false, false, false, false, m_kDir.Path().string().c_str());
        // The caches are named after the material.
        NiFragmentMaterialPtr spNamed = new TestFragmentMaterial("TestCaches", nullptr, 1, 0, 2);
        renderer->SetDefaultProgramCache(spNamed, false, false, false, false, m_kDir.Path().string().c_str());
        NiGPUProgramCache* pkVertex = spNamed->GetProgramCache(0);
        NiGPUProgramCache* pkPixel = spNamed->GetProgramCache(1);
        if (!k.pcVertexFile)
        {
            EXPECT_EQ(pkVertex, nullptr);
            EXPECT_EQ(pkPixel, nullptr);
            // The checks below use both caches, so a case that expects none has to leave here.
            continue;
        }
        ASSERT_NE(pkVertex, nullptr);
        ASSERT_NE(pkPixel, nullptr);
        EXPECT_STREQ(pkVertex->GetFileName(), k.pcVertexFile);
        EXPECT_STREQ(pkPixel->GetFileName(), k.pcPixelFile);
        // The cache takes its version from the material, one for each program type, which is how a
        // changed material makes the stored programs stale.
        EXPECT_EQ(pkVertex->GetVersion(), spNamed->GetProgramVersion(0));
        EXPECT_EQ(pkPixel->GetVersion(), spNamed->GetProgramVersion(1));
        EXPECT_EQ(spNamed->GetProgramCache(2), nullptr);
        EXPECT_NE(spMaterial->GetProgramCache(0), nullptr);
    }
}

TEST_F(DefaultProgramCaches, TheRenderersStandardMaterialGetsItsCachesOnAModelTwoDevice)
{
    ASSERT_NE(Make(), nullptr) << NiDX9Renderer::GetLastErrorString();
    NiFragmentMaterial* pkStandard = dynamic_cast<NiFragmentMaterial*>(renderer->GetDefaultMaterial());
    ASSERT_NE(pkStandard, nullptr);
    ASSERT_NE(pkStandard->GetProgramCache(0), nullptr);
    // With the adapter's capabilities left as the fixture sets them, both caches get the 3.0
    // profiles.
    EXPECT_STREQ(pkStandard->GetProgramCache(0)->GetFileName(), "NiStandardMaterial_vs_3_0_DX9.cache");
    EXPECT_STREQ(pkStandard->GetProgramCache(1)->GetFileName(), "NiStandardMaterial_ps_3_0_DX9.cache");
}

namespace
{
// The error callback is a plain function with nowhere to pass a test object, so the reports are
// kept in a static list that is made on first use. It is shared by the tests, and SetUp empties
// it.
std::vector<std::string>& CompiledCacheReports()
{
    static std::vector<std::string> s_kReports;
    return s_kReports;
}

// Puts the kind of error in front of the text, "r " for recoverable and "u " for not, so one
// string comparison checks both.
unsigned int RecordCompiledCacheReport(const char* pcError, unsigned int, unsigned int bRecoverable)
{
    CompiledCacheReports().push_back((bRecoverable ? "r " : "u ") + std::string(pcError));
    return 0;
}

// Caches over the renderer's program factory and its HLSL creator: generated text really
// compiles, and the file keeps the compiled code.
class CompiledProgramCaches : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        ASSERT_NE(Make(), nullptr) << NiDX9Renderer::GetLastErrorString();
        // Reports left by an earlier test are dropped before the callback is installed, so the
        // list holds what this test causes.
        CompiledCacheReports().clear();
        NiShaderFactory::SetErrorCallback(RecordCompiledCacheReport);
    }
    // The real cache class and not TestCache, with automatic writing, text dump and loading on
    // creation switched off. The tests call Save and Load themselves and know which step touched
    // the file.
    NiPointer<NiD3DGPUProgramCache> MakeCache(unsigned int uiType, const char* pcProfile, bool bLocked)
    {
        return new NiD3DGPUProgramCache(5, m_kDir.Path().string().c_str(), uiType, NiFixedString(pcProfile),
                                        "Materials", false, false, bLocked, false);
    }
    // The test's own factory is the global one while it runs.
    ShaderFactoryAside m_kFactoryAside;
    // Declared after m_kFactoryAside on purpose. Members are built in order and destroyed in
    // reverse, so the earlier factory is put aside before this one is made and comes back after
    // this one is gone.
    NiShaderFactory m_kShaderFactory;
    TempDir m_kDir;
};
} // namespace

// Compiles a program, saves it and gives up that cache; then a locked cache loads the file and
// must return the same code, type and uniforms. It is done once for a vertex and once for a pixel
// program.
TEST_F(CompiledProgramCaches, ACompiledProgramIsSavedAndFoundByASecondCacheWithoutCompiling)
{
    struct Case
    {
        unsigned int uiType;
        const char* pcProfile;
        const char* pcText;
    };
    const Case akCases[] = {
        {NiGPUProgram::PROGRAM_VERTEX, "vs_2_0",
         "float4x4 World;\nfloat4 Main(float4 kPos : POSITION) : POSITION { return mul(kPos, World); }\n"},
        {NiGPUProgram::PROGRAM_PIXEL, "ps_2_0", "float4 World;\nfloat4 Main() : COLOR { return World * 0.5; }\n"},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcProfile);
        // Declared outside the inner block, since it has to outlive the first cache for the
        // comparison with the loaded code.
        std::string kCode;
        {
            NiPointer<NiD3DGPUProgramCache> spCache = MakeCache(k.uiType, k.pcProfile, false);
            NiGPUProgramCache::ResourceList kUniforms(0, 4);
            kUniforms.Add(Uniform("World", 1));
            kUniforms.Add(Uniform("Unused", 1));
            NiGPUProgram* pkProgram = spCache->CompileProgram(NiFixedString("Skin01"), k.pcText, kUniforms);
            ASSERT_NE(pkProgram, nullptr) << (CompiledCacheReports().empty() ? "" : CompiledCacheReports()[0]);
            auto* pkShader = dynamic_cast<NiD3DShaderProgram*>(pkProgram);
            ASSERT_NE(pkShader, nullptr);
            ASSERT_GT(pkShader->GetCodeSize(), 0u);
            // Copied with its size and not as C text, because compiled code contains zero bytes.
            // The copy also stays good when the program is gone.
            kCode.assign(static_cast<const char*>(pkShader->GetCode()), pkShader->GetCodeSize());
            // The compiled program's constants keep only the uniform it uses.
            ASSERT_EQ(kUniforms.GetSize(), 1u);
            EXPECT_STREQ(kUniforms.GetAt(0)->GetVariable(), "World");
            EXPECT_TRUE(spCache->Save());
        }
        // A locked cache never compiles: what it finds came from the file.
        NiPointer<NiD3DGPUProgramCache> spLoaded = MakeCache(k.uiType, k.pcProfile, true);
        ASSERT_TRUE(spLoaded->Load());
        NiGPUProgramCache::ResourceList kFound(0, 4);
        // Starts as true, so the check after the lookup shows that FindProgram cleared it.
        bool bFailed = true;
        NiGPUProgram* pkFound = spLoaded->FindProgram(NiFixedString("Skin01"), kFound, bFailed);
        ASSERT_NE(pkFound, nullptr);
        EXPECT_FALSE(bFailed);
        EXPECT_EQ(pkFound->GetProgramType(), k.uiType);
        auto* pkShader = dynamic_cast<NiD3DShaderProgram*>(pkFound);
        ASSERT_NE(pkShader, nullptr);
        // Byte for byte the same code, so the file neither cuts it short nor changes it.
        EXPECT_EQ(std::string(static_cast<const char*>(pkShader->GetCode()), pkShader->GetCodeSize()), kCode);
        ASSERT_EQ(kFound.GetSize(), 1u);
        EXPECT_STREQ(kFound.GetAt(0)->GetVariable(), "World");
        // The loaded program is one of the factory's, under its entry name, with a device shader.
        if (k.uiType == NiGPUProgram::PROGRAM_VERTEX)
        {
            EXPECT_EQ(NiD3DShaderProgramFactory::FindVertexShader("Skin01"), pkFound);
            // The cast needs no check, because the program has just been found among the factory's
            // vertex shaders. A handle shows that loading also created the shader on the device,
            // so the program can be used without a compile.
            EXPECT_NE(static_cast<NiD3DVertexShader*>(pkShader)->GetShaderHandle(), nullptr);
        }
        else
        {
            EXPECT_EQ(NiD3DShaderProgramFactory::FindPixelShader("Skin01"), pkFound);
            EXPECT_NE(static_cast<NiD3DPixelShader*>(pkShader)->GetShaderHandle(), nullptr);
        }
        NiGPUProgramCache::ResourceList kNone(0, 4);
        // The text is known to compile, so null here comes from the lock and not from the source.
        EXPECT_EQ(spLoaded->CompileProgram(NiFixedString("Other"), k.pcText, kNone), nullptr);
    }
    // Neither the compiles, the load nor the locked cache's refusal may report an error.
    EXPECT_EQ(CompiledCacheReports(), std::vector<std::string>{});
}

TEST_F(CompiledProgramCaches, TextThatDoesNotCompileIsReportedAndLeavesNoEntry)
{
    NiPointer<NiD3DGPUProgramCache> spCache = MakeCache(NiGPUProgram::PROGRAM_PIXEL, "ps_2_0", false);
    NiGPUProgramCache::ResourceList kUniforms(0, 4);
    kUniforms.Add(Uniform("World", 1));
    // The text returns a name it does not declare, which the HLSL compiler rejects.
    EXPECT_EQ(
        spCache->CompileProgram(NiFixedString("Broken"), "float4 Main() : COLOR { return nothing; }\n", kUniforms),
        nullptr);
    EXPECT_EQ(kUniforms.GetSize(), 0u);
    EXPECT_EQ(spCache->GetProgramCount(), 0u);
    ASSERT_EQ(CompiledCacheReports().size(), 1u);
    // Searching backwards from position 0 can match just at the start, so this asks whether the
    // report begins with the text. The rest is the compiler's own wording and is left open. The "r
    // " shows that the error counts as recoverable.
    EXPECT_EQ(CompiledCacheReports()[0].rfind("r Failed to assemble shader Main from memory\nError: ", 0), 0u)
        << CompiledCacheReports()[0];
}
