// Direct3D 10 programs and their factory over the recording null device and the scripted
// compiler: constant-buffer names from reflection, program directories, creators by
// extension, the per-stage caches and the HLSL creator's compile road.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10ShaderProgramCreatorHLSL.h"
#include "engine/shaders/d3d10/NiD3D10ShaderProgramFactory.h"
#include "platform/d3d10/D3D10Extras.h"
#include "support/TempDir.h"

namespace
{
using Factory = NiD3D10ShaderProgramFactory;

// Tests here share process-wide state: the factory's directory list and the scripted compiler's
// table are reached through static calls. SetUp and TearDown both empty them, so no test resolves
// a file or compiles a source left behind by another. As with any device-based fixture, the
// renderer goes before the device it was built on.
class D3D10ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(Factory::GetInstance(), nullptr) << "the library start-up makes the factory";
        m_pkDevice = D3D10CreateNullDevice();
        m_pkRenderer = new NiD3D10Renderer(m_pkDevice);
        NiD3D10Renderer::LoadD3D10Library();
        D3D10ClearCompiledShaders();
        Factory::RemoveAllProgramDirectories();
    }
    void TearDown() override
    {
        Factory::RemoveAllProgramDirectories();
        D3D10ClearCompiledShaders();
        NiD3D10Renderer::ReleaseD3D10Library();
        delete m_pkRenderer;
        m_pkDevice->Release();
    }
    // The order of the buffers matters to the callers: "$Globals" is index 0 and "PerObject" is
    // index 1.
    static D3D10ScriptedShader TwoBuffers()
    {
        D3D10ScriptedShader kShader;
        kShader.code = {1, 2, 3, 4};
        kShader.buffers = {{"$Globals", 16, D3D10_CT_CBUFFER, {}}, {"PerObject", 64, D3D10_CT_CBUFFER, {}}};
        return kShader;
    }
    // Walks the factory's list with a position object until a null name ends it. The names are
    // copied into strings, so the result can be compared after the list has changed.
    static std::vector<std::string> Directories()
    {
        std::vector<std::string> kOut;
        Factory::DirectoryPosition kPos;
        for (const char* pc = Factory::GetFirstProgramDirectory(kPos); pc; pc = Factory::GetNextProgramDirectory(kPos))
            kOut.push_back(pc);
        return kOut;
    }

    ID3D10Device* m_pkDevice = nullptr;
    NiD3D10Renderer* m_pkRenderer = nullptr;
};

TEST_F(D3D10ProgramTest, ConstantBufferNamesComeFromTheReflection)
{
    const std::string kSource = "float4 main() : SV_Position { return 0; }";
    // The scripted result is registered under "main", although the create call below passes no
    // entry point name.
    D3D10RegisterCompiledShader(kSource, "main", TwoBuffers());
    ID3D10Blob* pkSource = nullptr;
    ASSERT_TRUE(SUCCEEDED(NiD3D10Renderer::CreateBlob(kSource.size(), &pkSource)));
    std::memcpy(pkSource->GetBufferPointer(), kSource.data(), kSource.size());
    NiD3D10VertexShaderPtr spProgram;
    ASSERT_TRUE(NiD3D10ShaderProgramCreatorHLSL::GetInstance()->CreateVertexShaderFromSource(
        pkSource, "memory", nullptr, nullptr, nullptr, "vs_4_0", 0, "prog", spProgram));
    // The test gives up its source blob here. Everything below works from what the program itself
    // keeps.
    pkSource->Release();
    ASSERT_NE(spProgram, nullptr);
    EXPECT_STREQ(spProgram->GetName(), "prog");
    EXPECT_NE(spProgram->GetVertexShader(), nullptr);
    ASSERT_EQ(spProgram->GetConstantBufferCount(), 2u);
    NiFixedString kName;
    ASSERT_TRUE(spProgram->GetConstantBufferName(0, kName));
    EXPECT_STREQ(kName, "$Globals");
    ASSERT_TRUE(spProgram->GetConstantBufferName(1, kName));
    EXPECT_STREQ(kName, "PerObject");
    // Two buffers occupy indices 0 and 1, so 2 is the first index to be refused.
    EXPECT_FALSE(spProgram->GetConstantBufferName(2, kName));

    // The same reflection with the read flag clear changes nothing; a null one with the flag
    // set leaves no names.
    spProgram->SetReflection(spProgram->GetReflection(), false);
    EXPECT_EQ(spProgram->GetConstantBufferCount(), 2u);
    spProgram->SetReflection(nullptr, true);
    EXPECT_EQ(spProgram->GetConstantBufferCount(), 0u);
    EXPECT_FALSE(spProgram->GetConstantBufferName(0, kName));

    // The device shader goes and comes back from the stored code.
    spProgram->DestroyRendererData();
    EXPECT_EQ(spProgram->GetVertexShader(), nullptr);
    EXPECT_TRUE(spProgram->RecreateRendererData());
    EXPECT_NE(spProgram->GetVertexShader(), nullptr);
}

TEST_F(D3D10ProgramTest, SourcesThatDoNotCompileMakeNoProgram)
{
    ID3D10Blob* pkSource = nullptr;
    ASSERT_TRUE(SUCCEEDED(NiD3D10Renderer::CreateBlob(4, &pkSource)));
    // These four bytes were never registered with the scripted compiler, so compiling them fails.
    std::memcpy(pkSource->GetBufferPointer(), "junk", 4);
    NiD3D10PixelShaderPtr spProgram;
    EXPECT_FALSE(NiD3D10ShaderProgramCreatorHLSL::GetInstance()->CreatePixelShaderFromSource(
        pkSource, "junk.psh", nullptr, nullptr, nullptr, nullptr, 0, "junk", spProgram));
    // A failed create leaves the caller's pointer null, and the source blob still has to be
    // released by the caller.
    EXPECT_EQ(spProgram, nullptr);
    pkSource->Release();
}

TEST_F(D3D10ProgramTest, DirectoriesAreKeptOnceNewestFirst)
{
    // The first two names differ only in case and slash direction and count as one directory. It
    // is stored once, in the spelling that came first but with backslashes. Empty and null names
    // are ignored.
    Factory::AddProgramDirectory("Shaders/D3D10");
    Factory::AddProgramDirectory("shaders\\d3d10");
    Factory::AddProgramDirectory("Other");
    Factory::AddProgramDirectory("");
    Factory::AddProgramDirectory(nullptr);
    // "Other" was added last and so comes first, which is also the order in which files are
    // searched for.
    EXPECT_EQ(Directories(), (std::vector<std::string>{"Other", "Shaders\\D3D10"}));
    // Removal compares names in the same way as adding, so other case and other slashes still find
    // the entry.
    Factory::RemoveProgramDirectory("SHADERS/D3D10");
    EXPECT_EQ(Directories(), (std::vector<std::string>{"Other"}));
    Factory::RemoveAllProgramDirectories();
    EXPECT_TRUE(Directories().empty());
}

TEST_F(D3D10ProgramTest, CreatorsAreFoundByLowerCaseExtension)
{
    NiD3D10ShaderProgramCreator* pkHLSL = NiD3D10ShaderProgramCreatorHLSL::GetInstance();
    struct Case
    {
        const char* pcFile;
        bool bFound;
    };
    // "Water.PSH" shows that case does not matter. In "dir.v\\file" the dot belongs to the
    // directory, so the file has no extension and no creator.
    const Case akCases[] = {
        {"Water.PSH", true},    {"dir\\skin.vsh", true}, {"x.gsh", true},        {"x.hlsl", true},
        {"noextension", false}, {"x.fx", false},         {"dir.v\\file", false},
    };
    for (const Case& k : akCases)
        EXPECT_EQ(Factory::GetProgramCreator(k.pcFile), k.bFound ? pkHLSL : nullptr) << k.pcFile;
    // Names ending in .vsh already found this creator above. Registering the extension again
    // returns false even with the same creator, and so does a null extension.
    EXPECT_FALSE(Factory::RegisterProgramCreator(".vsh", pkHLSL));
    EXPECT_FALSE(Factory::RegisterProgramCreator(nullptr, pkHLSL));
}

TEST_F(D3D10ProgramTest, FilesResolveThroughTheDirectoriesAndProgramsAreCached)
{
    TempDir kDirA, kDirB;
    const std::string kSource = "vertex program source";
    // Both directories hold a file of the same name, but only the text in kDirB is registered with
    // the compiler. A successful create therefore proves that the copy in kDirB was read.
    kDirA.Write("both.vsh", "other source");
    kDirB.Write("both.vsh", kSource);
    D3D10RegisterCompiledShader(kSource, "", TwoBuffers());
    Factory::AddProgramDirectory(kDirA.Path().string().c_str());
    // kDirB is added last, which makes it the first to be searched, and its trailing backslash
    // tests how directory and file name are joined.
    Factory::AddProgramDirectory((kDirB.Path().string() + "\\").c_str());

    std::string kResolved;
    ASSERT_TRUE(Factory::ResolveProgramFileName("both.vsh", kResolved));
    EXPECT_EQ(kResolved.find("\\\\"), std::string::npos) << "a trailing separator is not doubled: " << kResolved;
    EXPECT_NE(kResolved.find("both.vsh"), std::string::npos);
    EXPECT_FALSE(Factory::ResolveProgramFileName("missing.vsh", kResolved));
    // A failed lookup empties the output string, so the path from the earlier success does not
    // linger.
    EXPECT_TRUE(kResolved.empty());
    // This path points into kDirA, the older directory. An existing path is taken as it is,
    // without searching the list.
    const std::string kDirect = kDirA.File("both.vsh");
    ASSERT_TRUE(Factory::ResolveProgramFileName(kDirect.c_str(), kResolved));
    EXPECT_EQ(kResolved, kDirect) << "a name that exists is used unchanged";

    NiD3D10VertexShaderPtr spFirst, spSecond;
    ASSERT_TRUE(
        Factory::CreateVertexShaderFromFile("both.vsh", nullptr, nullptr, "main", "vs_4_0", 0, "both##main", spFirst))
        << "the newest directory's copy is the one that compiles";
    EXPECT_EQ(D3D10GetCompileCount(), 1u);
    // Programs are cached under the name given at creation, here "both##main", and not under the
    // file name.
    EXPECT_EQ(Factory::FindVertexShader("both##main"), spFirst);
    ASSERT_TRUE(
        Factory::CreateVertexShaderFromFile("both.vsh", nullptr, nullptr, "main", "vs_4_0", 0, "both##main", spSecond));
    EXPECT_EQ(spSecond, spFirst);
    EXPECT_EQ(D3D10GetCompileCount(), 1u) << "the cached program is handed out without a second read";

    // Both pointers have to go before the program is destroyed. The cache holds no reference of
    // its own, otherwise the lookup below would still find it.
    spFirst = nullptr;
    spSecond = nullptr;
    EXPECT_EQ(Factory::FindVertexShader("both##main"), nullptr) << "a destroyed program leaves the cache";

    NiD3D10PixelShaderPtr spPixel;
    EXPECT_FALSE(
        Factory::CreatePixelShaderFromFile("missing.psh", nullptr, nullptr, nullptr, nullptr, 0, "m", spPixel));
    // An empty name fails just like a missing file. "both.fx" fails too, having an extension
    // without a creator and no file in either directory.
    EXPECT_FALSE(Factory::CreatePixelShaderFromFile("", nullptr, nullptr, nullptr, nullptr, 0, "m", spPixel));
    EXPECT_FALSE(Factory::CreatePixelShaderFromFile("both.fx", nullptr, nullptr, nullptr, nullptr, 0, "m", spPixel));
}

TEST(D3D10GeometryProgram, StreamOutputDeclarationsFollowTheirCount)
{
    // Neither a device nor the fixture is needed, because only the stored declaration is examined.
    NiD3D10GeometryShaderPtr spProgram = new NiD3D10GeometryShader(nullptr, nullptr);
    D3D10_SO_DECLARATION_ENTRY akEntries[5] = {};
    // Numbering the entries lets the test tell which one ended up in the last place.
    for (unsigned int i = 0; i < 5; i++)
        akEntries[i].SemanticIndex = i;
    spProgram->SetStreamOutputDeclaration(akEntries, 3, 12);
    EXPECT_EQ(spProgram->GetStreamOutputEntryCount(), 3u);
    // The second call grows the declaration from three entries to five, so the storage has to
    // follow the count. Entry 4 exists only after this call, and its index of 4 shows that the new
    // tail was filled as well.
    spProgram->SetStreamOutputDeclaration(akEntries, 5, 20);
    ASSERT_EQ(spProgram->GetStreamOutputEntryCount(), 5u);
    EXPECT_EQ(spProgram->GetStreamOutputEntries()[4].SemanticIndex, 4u);
    EXPECT_EQ(spProgram->GetStreamOutputStride(), 20u);
    // A null array counts as no declaration whatever the count says: the 2 passed here is stored
    // as 0.
    spProgram->SetStreamOutputDeclaration(nullptr, 2, 20);
    EXPECT_EQ(spProgram->GetStreamOutputEntryCount(), 0u);
    EXPECT_EQ(spProgram->GetStreamOutputEntries(), nullptr);
    EXPECT_FALSE(spProgram->RecreateRendererData()) << "no device shader and no creator";
}
} // namespace
