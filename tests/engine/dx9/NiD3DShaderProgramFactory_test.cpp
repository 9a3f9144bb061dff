// The program factory's directory list, file search and creator registry, the shader side's
// error report, and the walk of shader token streams that programs are checked by.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/system/NiFile.h"
#include "support/ShaderFactoryAside.h"

namespace
{

// The whole file system as the search sees it. Names are matched exactly, including case and the
// kind of slash, so an entry must be spelled as the factory builds the path.
std::set<std::string>& ExistingFiles()
{
    static std::set<std::string> s_kFiles;
    return s_kFiles;
}

// Answers from the set alone and ignores the open mode, so the tests need no files on disk.
bool FakeAccess(const char* pcName, NiFile::OpenMode)
{
    return ExistingFiles().count(pcName) != 0;
}

std::vector<std::string>& Reports()
{
    static std::vector<std::string> s_kReports;
    return s_kReports;
}

// Builds entries such as "1r text": the code, r for recoverable or u for not, then the message
// with its newline.
unsigned int RecordError(const char* pcError, unsigned int uiErrorCode, unsigned int bRecoverable)
{
    Reports().push_back(std::to_string(uiErrorCode) + (bRecoverable ? "r " : "u ") + pcError);
    return 0;
}

class ShaderProgramFactory : public testing::Test
{
protected:
    void SetUp() override
    {
        // The renderer library's own creators are set aside while the registry is tested.
        m_bLibraryStarted = NiDX9RendererSDM::IsStarted();
        if (m_bLibraryStarted)
            NiDX9RendererSDM::Shutdown();
        ExistingFiles().clear();
        Reports().clear();
        NiFile::SetAccessFunc(FakeAccess);
        // The library's shader factory went with it: reports reach a plain one.
        m_pkShaderFactory = new NiShaderFactory;
        NiShaderFactory::SetErrorCallback(RecordError);
        NiD3DShaderProgramFactory::Create();
    }
    void TearDown() override
    {
        // One test has already shut the factory down itself, so this may be the second call in a
        // row. The creator registry is separate and is destroyed by its own call.
        NiD3DShaderProgramFactory::Shutdown();
        NiD3DShaderProgramFactory::DestroyProgramCreatorRegistry();
        NiFile::SetAccessFunc(nullptr);
        delete m_pkShaderFactory;
        m_pkShaderFactory = nullptr;
        // Comes last, so that the library starts again only after the test's registry, access
        // function and shader factory are gone.
        if (m_bLibraryStarted)
            NiDX9RendererSDM::Init();
    }
    NiShaderFactory* m_pkShaderFactory = nullptr;

    // Lists the directories in the order the factory walks them, which is also its search order.
    // The first call sets the iterator, each further call advances it, and a null string ends the
    // walk.
    static std::vector<std::string> Directories()
    {
        std::vector<std::string> kList;
        NiTListIterator kPos = nullptr;
        for (const char* pc = NiD3DShaderProgramFactory::GetFirstProgramDirectory(kPos); pc;
             pc = NiD3DShaderProgramFactory::GetNextProgramDirectory(kPos))
            kList.push_back(pc);
        return kList;
    }

    NiShaderFactory m_kShaderFactory;
    bool m_bLibraryStarted = false;
};

TEST_F(ShaderProgramFactory, DirectoriesAreNormalisedKeptOnceAndSearchedNewestFirst)
{
    // Stored as "Shaders\\Water": slashes become backslashes and the case is kept. The next line
    // differs only in case and slash, so it counts as the same directory and the first spelling
    // stays. Empty and null names are ignored.
    NiD3DShaderProgramFactory::AddProgramDirectory("Shaders/Water");
    NiD3DShaderProgramFactory::AddProgramDirectory("shaders\\water");
    NiD3DShaderProgramFactory::AddProgramDirectory("");
    NiD3DShaderProgramFactory::AddProgramDirectory(nullptr);
    NiD3DShaderProgramFactory::AddProgramDirectory("Shaders\\Sky\\");
    EXPECT_EQ(Directories(), (std::vector<std::string>{"Shaders\\Sky\\", "Shaders\\Water"}));

    // The name to remove is matched by the same rules, without regard to case or kind of slash.
    NiD3DShaderProgramFactory::RemoveProgramDirectory("SHADERS/WATER");
    EXPECT_EQ(Directories(), (std::vector<std::string>{"Shaders\\Sky\\"}));
    NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
    EXPECT_TRUE(Directories().empty());
}

TEST_F(ShaderProgramFactory, LocatesFilesAsGivenOrByBaseNameInEachDirectory)
{
    // One directory is given without a closing backslash and one with it; both must join to a path
    // with exactly one, "Old\\c.vsh" and "New\\both.psh".
    NiD3DShaderProgramFactory::AddProgramDirectory("Old");
    NiD3DShaderProgramFactory::AddProgramDirectory("New\\");
    ExistingFiles() = {"direct.vsh", "Old\\c.vsh", "New\\both.psh", "Old\\both.psh"};
    char acPath[260];

    ASSERT_TRUE(NiD3DShaderProgramFactory::LocateProgramFile("direct.vsh", acPath, sizeof(acPath)));
    EXPECT_STREQ(acPath, "direct.vsh");
    EXPECT_TRUE(Reports().empty());

    ASSERT_TRUE(NiD3DShaderProgramFactory::LocateProgramFile("a/b/c.vsh", acPath, sizeof(acPath)));
    EXPECT_STREQ(acPath, "Old\\c.vsh");
    EXPECT_EQ(Reports(), (std::vector<std::string>{"1r Shader program file not found a/b/c.vsh in directory New\\\n"}));

    // Both directories hold this file, so the result shows that the one added later wins.
    ASSERT_TRUE(NiD3DShaderProgramFactory::LocateProgramFile("both.psh", acPath, sizeof(acPath)));
    EXPECT_STREQ(acPath, "New\\both.psh");

    Reports().clear();
    EXPECT_FALSE(NiD3DShaderProgramFactory::LocateProgramFile("none.vso", acPath, sizeof(acPath)));
    // One report for each of the two directories; the failed try of the name as given adds none.
    EXPECT_EQ(Reports().size(), 2u);

    // A buffer too short for the candidate holds a cut path that is not found.
    char acShort[8];
    EXPECT_FALSE(NiD3DShaderProgramFactory::LocateProgramFile("both.psh", acShort, sizeof(acShort)));
    // Eight bytes hold seven characters and the terminator, so a candidate such as "Old\\both.psh"
    // is cut to "Old\\bot", which is not in the set.
    EXPECT_EQ(std::string(acShort).size(), sizeof(acShort) - 1);

    NiD3DShaderProgramFactory::Shutdown();
    Reports().clear();
    EXPECT_FALSE(NiD3DShaderProgramFactory::LocateProgramFile("both.psh", acPath, sizeof(acPath)));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"1u No valid shader program factory\n"}));
}

TEST_F(ShaderProgramFactory, CreatorsChosenByExtensionOrTypeName)
{
    // The registry keeps and compares creator pointers only; distinct stand-in addresses.
    int aiCreators[3] = {};
    NiD3DShaderProgramCreator* const pkHlsl = reinterpret_cast<NiD3DShaderProgramCreator*>(&aiCreators[0]);
    NiD3DShaderProgramCreator* const pkAsm = reinterpret_cast<NiD3DShaderProgramCreator*>(&aiCreators[1]);
    NiD3DShaderProgramCreator* const pkObj = reinterpret_cast<NiD3DShaderProgramCreator*>(&aiCreators[2]);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator("x.hlsl"), nullptr); // no registry yet
    EXPECT_TRUE(NiD3DShaderProgramFactory::RegisterProgramCreator("HLSL", pkHlsl));
    EXPECT_TRUE(NiD3DShaderProgramFactory::RegisterProgramCreator("vsh", pkAsm));
    EXPECT_TRUE(NiD3DShaderProgramFactory::RegisterProgramCreator("psh", pkAsm));
    EXPECT_TRUE(NiD3DShaderProgramFactory::RegisterProgramCreator("vso", pkHlsl));
    EXPECT_TRUE(NiD3DShaderProgramFactory::RegisterProgramCreator("vso", pkObj)); // replaces
    EXPECT_TRUE(NiD3DShaderProgramFactory::RegisterProgramCreator("pso", pkObj));
    // A key is a bare extension: one with a dot in it is refused, as is null.
    EXPECT_FALSE(NiD3DShaderProgramFactory::RegisterProgramCreator("x.vsh", pkObj));
    EXPECT_FALSE(NiD3DShaderProgramFactory::RegisterProgramCreator(nullptr, pkObj));

    struct Case
    {
        const char* name;
        NiD3DShaderProgramCreator* creator;
    };
    // The text after the last dot is the key, compared without regard to case, so "a.b/skin.Pso"
    // gives pso. A name without a dot is itself taken as the key: "hlsl" finds a creator and
    // "plain" does not. An empty extension or name finds nothing.
    const Case cases[] = {
        {"Lighting.PSH", pkAsm}, {"hlsl", pkHlsl},     {"dir\\Water.vso", pkObj},
        {"a.b/skin.Pso", pkObj}, {"glow.fx", nullptr}, {"plain", nullptr},
        {"trailing.", nullptr},  {"", nullptr},        {nullptr, nullptr},
    };
    // The message replaces a null name with text, because a null string must not be streamed as
    // characters.
    for (const Case& c : cases)
        EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator(c.name), c.creator) << (c.name ? c.name : "(null)");

    // Unregistering goes by creator, so one call removes both extensions held by pkAsm and leaves
    // those of pkObj.
    NiD3DShaderProgramFactory::UnregisterProgramCreator(pkAsm);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator("a.vsh"), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator("a.psh"), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator("a.pso"), pkObj);
}

TEST(ShaderFactoryReport, GoesToTheCallbackOnlyWithAFactory)
{
    ShaderFactoryAside kAside;
    Reports().clear();
    // There is no factory at this point, so the report is dropped; the next one finds a factory
    // without a callback and is dropped too.
    NiShaderFactory::ReportError(1, true, "lost %d\n", 1);
    {
        NiShaderFactory kFactory;
        NiShaderFactory::ReportError(1, true, "no callback %d\n", 2);
        ASSERT_TRUE(NiShaderFactory::SetErrorCallback(RecordError));
        // The arguments are formatted before the callback sees them, so it receives the finished
        // text "kept text 3\n".
        NiShaderFactory::ReportError(2, false, "kept %s %d\n", "text", 3);
    }
    EXPECT_EQ(Reports(), (std::vector<std::string>{"2u kept text 3\n"}));
}

// Shader code as tokens.
unsigned int CodeSize(const std::vector<uint32_t>& kTokens, bool bPixel, unsigned int uiBytes = ~0u)
{
    unsigned int uiSize = static_cast<unsigned int>(kTokens.size() * 4);
    // The smaller of the two sizes is passed on, so the walk is never told of more bytes than the
    // vector holds; the default of ~0u means all of them.
    return NiD3DUtility::GetShaderCodeSize(kTokens.data(), uiBytes < uiSize ? uiBytes : uiSize, bPixel);
}

// The walk must step over whole instructions, not search for the end token's bits. In the vertex
// code those bits also stand inside the comment, where a search would stop after 6 tokens, or 24
// bytes, instead of 12 tokens, or 48 bytes.
TEST(ShaderCode, WalkedFromVersionToEndTokenWithinItsSize)
{
    const uint32_t END = 0x0000FFFF;
    // vs_1_1: dcl_position v0; a 2-token comment holding an end token; m4x4 oPos, v0, c0; end.
    const std::vector<uint32_t> kVs11 = {0xFFFE0101, 0x0000001F, 0x80000000, 0x900F0000, 0x0002FFFE, END,
                                         0,          0x00000014, 0xC00F0000, 0x90E40000, 0xA0E40000, END};
    // ps_2_0: def c0 with four literals (one of them the end token's bits), mov oC0, c0; end.
    const std::vector<uint32_t> kPs20 = {0xFFFF0200, 0x05000051, 0xA00F0000, END,        0,  0,
                                         0,          0x02000001, 0x800F0800, 0xA0E40000, END};
    // ps_1_1: def c0 (one literal the end token's bits) then end.
    const std::vector<uint32_t> kPs11 = {0xFFFF0101, 0x00000051, 0xA00F0000, END, 0, 0, 0, END};

    EXPECT_EQ(CodeSize(kVs11, false), kVs11.size() * 4);
    // From shader model 2 on an instruction carries its length: 0x05000051 is a def followed by 5
    // tokens, so the literal with the end token's bits is skipped.
    EXPECT_EQ(CodeSize(kPs20, true), kPs20.size() * 4);
    // Shader model 1 instructions carry no length, so the 5 tokens after def must be known from
    // its opcode. Literals can hold arbitrary bits and cannot mark where the instruction ends.
    EXPECT_EQ(CodeSize(kPs11, true), kPs11.size() * 4);
    // Trailing bytes after the end token are not part of the code.
    std::vector<uint32_t> kPadded = kPs20;
    kPadded.push_back(0xDEADBEEF);
    EXPECT_EQ(CodeSize(kPadded, true), kPs20.size() * 4);

    struct Case
    {
        const char* what;
        std::vector<uint32_t> tokens;
        bool pixel;
        unsigned int bytes;
    };
    // Each row must give 0. The comment 0x7FFFFFFE claims 32767 tokens where one is left,
    // 0x0F000001 claims 15 where two are left, and the def needs 5 but has two. The two cuts leave
    // 40 and 43 of 44 bytes, so the end token is missing or incomplete.
    const Case bad[] = {
        {"vertex code as pixel", kVs11, true, ~0u},
        {"pixel code as vertex", kPs20, false, ~0u},
        {"cut before the end token", kPs20, true, static_cast<unsigned int>(kPs20.size() * 4 - 4)},
        {"cut inside a token", kPs20, true, static_cast<unsigned int>(kPs20.size() * 4 - 1)},
        {"version only", {0xFFFE0300}, false, ~0u},
        {"shader model 4", {0xFFFE0400, END}, false, ~0u},
        {"shader model 0", {0xFFFF0001, END}, true, ~0u},
        {"comment past the end", {0xFFFE0200, 0x7FFFFFFE, END}, false, ~0u},
        {"instruction past the end", {0xFFFF0300, 0x0F000001, 0, END}, true, ~0u},
        {"def past the end", {0xFFFF0104, 0x00000051, 0xA00F0000, END}, true, ~0u},
        {"no end token", {0xFFFE0101, 0x00000001, 0xC00F0000, 0x90E40000}, false, ~0u},
        {"empty", {}, false, ~0u},
    };
    for (const Case& c : bad)
        EXPECT_EQ(CodeSize(c.tokens, c.pixel, c.bytes), 0u) << c.what;
    // A null pointer gives 0 even though the size claims 64 bytes.
    EXPECT_EQ(NiD3DUtility::GetShaderCodeSize(nullptr, 64, false), 0u);
}

} // namespace
