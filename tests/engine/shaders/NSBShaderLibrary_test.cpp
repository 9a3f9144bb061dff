// The binary shader library: the folder scan, loading every file once by name (a damaged file
// named and skipped), the library entry the shader factory calls, and shaders by name.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/dx9/DX9TestRenderer.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiShaderLibraryDesc.h"
#include "engine/shaders/NSBTestSupport.h"
#include "engine/shaders/nsb/NSBShaderLibrary.h"
#include "engine/shaders/nsb/NiBinaryShader.h"
#include "platform/os/Log.h"
#include "support/TempDir.h"

namespace
{

// Joins the folder and the relative name with a backslash, then turns any forward slash in the
// result into one, so "C:/t" and "missing" become "C:\t\missing".
std::string LibraryGamePath(const TempDir& dir, const std::string& relative)
{
    std::string p = dir.Path().string() + "\\" + relative;
    for (char& c : p)
        if (c == '/')
            c = '\\';
    return p;
}

// The file name and the name stored inside the shader are set separately, so a test can write
// sub/Glow.nsb holding a shader called GlowCopy. The bytes go over as an iterator range, which
// keeps the zero bytes a binary file contains.
void WriteShader(const TempDir& dir, const std::string& relative, const char* name)
{
    NSBShaderPtr shader = NSBMakeSampleShader();
    shader->SetName(name);
    const std::vector<uint8_t> bytes = NSBSaveBytes(*shader);
    dir.Write(relative, std::string(bytes.begin(), bytes.end()));
}

// The log hook captures nothing, so it needs a list reachable without the fixture. The list
// outlives a test, which is why SetUp empties it.
std::vector<std::string>& LibraryLog()
{
    static std::vector<std::string> s_lines;
    return s_lines;
}

class NSBLibrary : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        // Cleared and hooked after the base SetUp, so lines logged while the base sets itself up
        // are not in the list.
        LibraryLog().clear();
        OsSetLogCapture([](OsLogLevel, const char* text) { LibraryLog().push_back(text); });
    }
    void TearDown() override
    {
        OsSetLogCapture(nullptr);
        // The collector is shared state that adds up the files of its scans; destroying it keeps
        // one test's finds out of the next.
        NSBShaderFileCollector::DestroyCollector();
        DX9TestRenderer::TearDown();
    }
    bool Logged(const std::string& part) const
    {
        for (const std::string& line : LibraryLog())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(NSBLibrary, TheScanFindsTheExtensionInAnyCaseAndEntersFoldersOnlyWhenAsked)
{
    TempDir dir;
    // Four of the six names end in the extension once case is ignored: two at the top and two
    // under Sub. c.NSB.txt has it in the middle and f.nsf has another one.
    for (const char* name : {"a.nsb", "B.NSB", "c.NSB.txt", "Sub/d.Nsb", "Sub/Deeper/e.NSB", "f.nsf"})
        dir.Write(name, "");
    NSBShaderFileCollector* collector = NSBShaderFileCollector::GetCollector();
    EXPECT_EQ(collector->FindFiles(dir.Path().string().c_str(), ".NSB", false), 2u);
    EXPECT_EQ(collector->FindFiles((dir.Path().string() + "/").c_str(), ".NSB", true), 4u);
    // The scans add to one list: 2 files from the flat scan, then 4 from the recursive one. In
    // byte order 'B' (0x42) comes before 'a' (0x61), and the second scan starts at index 2 with
    // B.NSB, which puts Sub\Deeper\e.NSB at index 3.
    ASSERT_EQ(collector->GetFiles().size(), 6u);
    EXPECT_NE(collector->GetFiles()[0].find("B.NSB"), std::string::npos) << "names in byte order";
    EXPECT_NE(collector->GetFiles()[1].find("a.nsb"), std::string::npos);
    EXPECT_NE(collector->GetFiles()[0].find('\\'), std::string::npos) << "standardised separators";
    EXPECT_NE(collector->GetFiles()[3].find("Sub\\Deeper\\e.NSB"), std::string::npos);
    // An empty folder, an empty extension and a folder that does not exist each give a count of 0
    // rather than a failure.
    EXPECT_EQ(collector->FindFiles("", ".NSB", true), 0u);
    EXPECT_EQ(collector->FindFiles(dir.Path().string().c_str(), "", true), 0u);
    EXPECT_EQ(collector->FindFiles(LibraryGamePath(dir, "missing").c_str(), ".NSB", true), 0u);
}

TEST_F(NSBLibrary, EveryNameLoadsOnceAndADamagedFileIsNamed)
{
    ASSERT_NE(Make(), nullptr);
    TempDir dir;
    WriteShader(dir, "Glow.nsb", "Glow");
    WriteShader(dir, "Outline.NSB", "Outline");
    WriteShader(dir, "sub/Glow.nsb", "GlowCopy");
    dir.Write("Broken.nsb", "nsb\0garbage");
    const std::string folder = dir.Path().string();
    const char* folders[] = {folder.c_str()};
    NSBShaderLibraryPtr library = NSBShaderLibrary::LoadNSBShaders(1, folders, true);
    ASSERT_NE(library, nullptr);
    EXPECT_STREQ(library->GetName(), "NSBShaderLib");
    // sub\Glow.nsb has a loaded shader's file name: skipped without being read.
    ASSERT_EQ(library->GetShaderCount(), 2u);
    EXPECT_NE(library->FindNSBShader("Glow"), nullptr);
    // Lookup by name minds case, although the folder scan accepts the extension in any case.
    EXPECT_EQ(library->FindNSBShader("glow"), nullptr);
    EXPECT_EQ(library->FindNSBShader("GlowCopy"), nullptr);
    EXPECT_TRUE(Logged("Broken.nsb could not be loaded"));
    ASSERT_NE(library->GetShaderLibraryDesc(), nullptr);
    EXPECT_EQ(library->GetShaderLibraryDesc()->GetShaderCount(), 2u);
    // The version comes from the sample's "High" implementation, which asks for vertex version
    // 2.0; "Low" names none and does not pull the maximum down.
    EXPECT_EQ(library->GetShaderLibraryDesc()->GetMaxVertexShaderVersion(), 0xFFFE0200u);
    // A shader already in the library is refused, and so is null.
    EXPECT_FALSE(library->InsertNSBShader(library->FindNSBShader("Glow")));
    EXPECT_FALSE(library->InsertNSBShader(nullptr));
}

TEST_F(NSBLibrary, TheEntryHandsTheLibraryToADirect3D9RendererOnly)
{
    TempDir dir;
    WriteShader(dir, "Pick.nsb", "Pick");
    TempDir broken;
    broken.Write("Bad.nsb", "nothing");
    const std::string folder = dir.Path().string(), brokenFolder = broken.Path().string();
    const char* folders[] = {folder.c_str()};
    const char* brokenFolders[] = {brokenFolder.c_str()};

    // Starts as a non-null dummy so that the null check below proves the call wrote to it.
    NiShaderLibrary* out = reinterpret_cast<NiShaderLibrary*>(1);
    EXPECT_TRUE(NSBShaderLibrary::LoadShaderLibrary(nullptr, nullptr, 1, folders, false, &out));
    EXPECT_EQ(out, nullptr) << "no renderer: built, not handed out";
    // A folder in which no file loads makes the call fail, with or without a renderer.
    EXPECT_FALSE(NSBShaderLibrary::LoadShaderLibrary(nullptr, nullptr, 1, brokenFolders, false, &out));

    ASSERT_NE(Make(), nullptr);
    EXPECT_FALSE(NSBShaderLibrary::LoadShaderLibrary(nullptr, renderer, 1, brokenFolders, false, &out));
    EXPECT_EQ(out, nullptr);
    ASSERT_TRUE(NSBShaderLibrary::LoadShaderLibrary(nullptr, renderer, 1, folders, false, &out));
    NSBShaderLibraryPtr library = static_cast<NSBShaderLibrary*>(out);
    EXPECT_EQ(library->GetRenderer(), renderer);

    NiShaderPtr shader = library->GetShader(renderer, "Pick", 0);
    ASSERT_NE(shader, nullptr);
    // NiShaderPtr is a smart pointer, so it is first cast to the plain NiShader pointer and from
    // there down to the interface whose run-time type is checked.
    EXPECT_TRUE(NiIsKindOf(NiBinaryShader, static_cast<NiD3DShaderInterface*>(static_cast<NiShader*>(shader))));
    EXPECT_EQ(library->GetShader(renderer, "Nobody", 0), nullptr);
    // The first release succeeds although the test still holds the shader through its own pointer.
    // A second release, an unknown name and null all return false.
    EXPECT_TRUE(library->ReleaseShader(shader));
    EXPECT_FALSE(library->ReleaseShader("Pick", 0)) << "released already";
    EXPECT_FALSE(library->ReleaseShader("Nobody", 0));
    EXPECT_FALSE(library->ReleaseShader(nullptr));
    // Dropping this pointer destroys the library, which logs the message checked next, so it has
    // to happen while the log hook is still in place.
    library = nullptr;
    EXPECT_TRUE(Logged("Releasing Binary Shaders!"));
}

// The sample binary shader datagen writes beside the program loads through the library entry
// the program's folder road calls, and its one pass draws.
TEST_F(NSBLibrary, TheSampleBesideTheProgramLoads)
{
    std::string folder = std::string(KESTRAVA_BINARY_DIR) + "\\src\\data\\Shaders\\";
    for (char& c : folder)
        if (c == '/')
            c = '\\';
    const char* folders[] = {folder.c_str()};
    ASSERT_NE(Make(), nullptr);
    NiShaderLibrary* out = nullptr;
    ASSERT_TRUE(NSBShaderLibrary::LoadShaderLibrary(nullptr, renderer, 1, folders, true, &out));
    NSBShaderLibraryPtr library = static_cast<NSBShaderLibrary*>(out);
    NiShaderPtr shader = library->GetShader(renderer, "SampleAdditive", 0);
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(shader->Initialize());
    // The shader is let go before the library that handed it out.
    shader = nullptr;
    library = nullptr;
}

} // namespace
