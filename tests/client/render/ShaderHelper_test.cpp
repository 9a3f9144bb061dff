// The shader-library set-up: the shader list read from the archives, the choice between the
// packaged libraries and the shader folders, the packaged effect and NSB libraries over fake
// effect files and missing archive entries, the folder path over fake engine loaders (message
// boxes on failure), and the picking shader made for its class name.
#include "client/render/ColorPicker.h"
#include "client/render/ShaderHelper.h"
#include "client/render/ShaderLibraries.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/RefWriter.h"
#include "engine/dx9/DX9TestRenderer.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiShaderLibraryDesc.h"
#include "engine/system/NiStaticDataManager.h"
#include "engine/system/NiSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using datagen::RefWriter;

namespace
{
// Held in a function-local static because ShaderTestBox is a plain function pointer and cannot
// capture the fixture. It outlives a test, so SetUp empties it, and tests that run the set-up more
// than once clear it between runs.
std::vector<std::string>& ShaderTestBoxes()
{
    static std::vector<std::string> s_boxes;
    return s_boxes;
}

// Stands in for the engine's message box and records caption and text joined by ": ", so caption
// "ERROR" gives entries such as "ERROR: NSF parser library failed to parse any shaders!". Both
// pointers go straight into std::string, so neither may be null.
int ShaderTestBox(const char* text, const char* caption, void*)
{
    ShaderTestBoxes().push_back(std::string(caption) + ": " + text);
    return 0;
}

// A library the fake engine loaders hand back.
class FolderTestLibrary : public NiD3DShaderLibrary
{
public:
    explicit FolderTestLibrary(const char* name) : NiD3DShaderLibrary(name) {}
};

// One switch read by FakeNSBLoader and FakeParser, static for the same reason as the box list.
// SetUp puts it back to false, so a test starts with failing loaders unless it turns them on.
bool& FolderLoadSucceeds()
{
    static bool s_succeeds = false;
    return s_succeeds;
}

// Succeeds only with the switch on and exactly one folder, the count SetUpShaders passes, so a
// success also shows that the folder count arrived unchanged. On failure the output pointer is
// left untouched.
bool FakeNSBLoader(NiRenderer*, unsigned int folderCount, const char* const*, bool, NiShaderLibrary** library)
{
    if (!FolderLoadSucceeds() || folderCount != 1)
        return false;
    *library = new FolderTestLibrary("FolderNSB");
    return true;
}

// Fails whatever the switch says. The FX message therefore still appears when the other two
// loaders succeed, which shows that each loader is reported on its own.
bool FakeFXLoader(NiRenderer*, unsigned int, const char* const*, bool, NiShaderLibrary**)
{
    return false;
}

// The result is the number of shaders parsed: 0 brings up the NSF message, while any other count,
// here 3, keeps it quiet.
unsigned int FakeParser(const char*, bool)
{
    return FolderLoadSucceeds() ? 3 : 0;
}

// An effect file with one shader description and the technique sets named.
NiD3DXEffectFile* FakeEffectFile(const char* name, std::initializer_list<const char*> sets, uint32_t vertexVersion)
{
    // The name serves both the file and its single description. Each named set gets exactly one
    // technique with its own new shader, so index 0 is the only valid technique index in a set.
    // The caller receives a raw pointer and must hand it to Compiled or delete it.
    auto* file = new NiD3DXEffectFile(name);
    NiShaderDesc* desc = new NiShaderDesc;
    desc->SetName(name);
    desc->AddVertexShaderVersion(vertexVersion);
    desc->AddPlatformFlags(NiShaderRequirementDesc::NISHADER_DX9);
    file->AddShaderDesc(desc);
    for (const char* set : sets)
    {
        auto* techniques = new NiD3DXEffectTechniqueSet(set);
        techniques->AddTechnique(new NiD3DXEffectTechnique(new NiD3DShader));
        file->AddTechniqueSet(techniques);
    }
    return file;
}

// Sets up the process-wide state that the shader set-up reads and writes: archives, data path,
// shader names, loaders, factories, message box and assertion recorder. TearDown has to undo all
// of it, or one test's names and libraries would show up in the next.
class ShaderHelperTest : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        // Remembers whether the engine was already running, so that TearDown shuts it down only
        // when this fixture started it.
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiDX9RendererLibraryStartup();
            NiStartUpEngine();
        }
        DX9TestRenderer::SetUp();
        CZipManager::Create();
        m_data = (m_dir.Path() / "data").string() + "/";
        CZipManager::Get()->SetDataPath(m_data.c_str());
        CDataPath::SetDataPath(m_data.c_str());
        // Formats a report as "expression | text", or as the expression alone when the text is
        // null or empty. A null name thus reads "pFxoName", and a missing entry "false | Dont
        // Exist absent.nsb File in .ref".
        SetAssertionRecorder([this](const char* expression, const char* text, const char*, int32_t) {
            m_reports.push_back(std::string(expression) + (text && text[0] ? std::string(" | ") + text : ""));
        });
        NiSetMessageBoxFunction(&ShaderTestBox);
        ShaderTestBoxes().clear();
        FolderLoadSucceeds() = false;
        ClearShaderListNames();
    }
    void TearDown() override
    {
        ClearShaderListNames();
        SetShaderLibraryLoaders(nullptr, nullptr, nullptr);
        NSBShader::SetCreateNiBinaryShaderCallback(nullptr);
        NiSetMessageBoxFunction(nullptr);
        // The recorder's lambda captures the fixture, so it must be dropped before the fixture is
        // destroyed.
        SetAssertionRecorder({});
        // Libraries stay registered in the shared factory after a test. The three names cover both
        // packaged libraries and the one from FakeNSBLoader.
        if (NiShaderFactory* factory = NiShaderFactory::GetInstance())
            for (const char* name : {"CD3DXBinaryEffectShaderLibrary", "CNSBBinaryShaderLibrary", "FolderNSB"})
                factory->RemoveLibrary(name);
        NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
        NiD3DXEffectFactory::SetRenderer(nullptr);
        // Deletes only the files the test still owns. A test whose library has taken them empties
        // m_files first, otherwise they would be deleted twice.
        for (NiD3DXEffectFile* file : m_files)
            delete file;
        CZipManager::Destroy();
        CDataPath::SetDataPath("");
        DX9TestRenderer::TearDown();
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    void Archive(std::initializer_list<std::pair<const char*, std::string>> files)
    {
        RefWriter w;
        for (const auto& [entry, contents] : files)
            w.AddFile(entry, contents, RefWriter::Method::Deflated);
        // The counter gives each archive its own file name (a0.ref, a1.ref and so on), so one test
        // can register several without overwriting an earlier one.
        const std::string name = "a" + std::to_string(m_archives++) + ".ref";
        CZipManager::Get()->RegisterZip(m_dir.Write(name, w.Build()).c_str(), false);
    }
    void List(const std::string& xml) { Archive({{"xmls/ShaderListInfo.xml", xml}}); }
    std::vector<std::string> ProgramDirectories() const
    {
        std::vector<std::string> out;
        NiTListIterator pos = nullptr;
        // The iterator turns null once the last directory has been returned, so it is tested
        // before asking for the next. The order is the factory's own.
        for (const char* d = NiD3DShaderProgramFactory::GetFirstProgramDirectory(pos); d;
             d = pos ? NiD3DShaderProgramFactory::GetNextProgramDirectory(pos) : nullptr)
            out.push_back(d);
        return out;
    }
    // Registered with the effect factory as compiled already (the test deletes it).
    void Compiled(NiD3DXEffectFile* file)
    {
        // The file is registered under its own name, which must equal the listed folder name plus
        // file name, such as "shaders/a.fxo". The archive bytes, "compiled a" for example, are
        // then never compiled as a real effect.
        NiD3DXEffectFactory::GetInstance(true)->AddEffectFile(file);
        m_files.push_back(file);
    }
    bool SetUpShaders()
    {
        // The three entries differ on purpose: one has forward slashes, which are stored as
        // backslashes, and the last repeats the first in another case. Three go in and two
        // directories are kept.
        const char* programs[] = {"Shaders\\", "Shaders/DX9/", "shaders\\"};
        const char* folders[] = {"Shaders\\"};
        ShaderHelper helper;
        return helper.SetupShaderSystem(programs, 3, folders, 1);
    }

    bool m_engineStarted = false;
    TempDir m_dir;
    std::string m_data;
    int m_archives = 0;
    std::vector<std::string> m_reports;
    // Effect files the test still has to delete, in the order they were registered.
    std::vector<NiD3DXEffectFile*> m_files;
};
} // namespace

TEST_F(ShaderHelperTest, TheShaderListNamesEffectAndNSBFilesUnderItsFolderName)
{
    ASSERT_NE(Make(), nullptr); // the program factory comes with the renderer
    struct
    {
        // In the first case the folder name is put before effect and NSB names but not before
        // directories, whose slashes become backslashes. An unknown element and a ShaderData
        // without a name are skipped without ending the read.
        const char* xml;
        std::vector<std::string> fxo, nsb, directories;
    } const cases[] = {
        {"<List active=\"1\" foldername=\"shaders/\"><ShaderData name=\"a.fxo\"/><NSBData name=\"b.nsb\"/>"
         "<Directory name=\"Shaders/Programs/\"/><Other name=\"x\"/><ShaderData/><ShaderData name=\"c.fxo\"/></List>",
         {"shaders/a.fxo", "shaders/c.fxo"},
         {"shaders/b.nsb"},
         {"Shaders\\Programs\\"}},
        {"<List active=\"1\"><NSBData name=\"b.nsb\"/></List>", {}, {"b.nsb"}, {}},
        {"<List active=\"0\" foldername=\"x/\"><ShaderData name=\"a.fxo\"/></List>", {}, {}, {}},
        {"<List foldername=\"x/\"><ShaderData name=\"a.fxo\"/></List>", {}, {}, {}}, // no "active": off
        {"<List active=\"1\"><ShaderData name=\"a.fxo\"", {}, {}, {}},               // cut short
    };
    for (const auto& c : cases)
    {
        // A new manager for each case, so the list registered by the case before cannot be found
        // again.
        CZipManager::Destroy();
        CZipManager::Create();
        CZipManager::Get()->SetDataPath(m_data.c_str());
        List(c.xml);
        // Names and program directories live outside the manager and would otherwise add up from
        // case to case.
        ClearShaderListNames();
        NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
        ReadShaderListInfo();
        EXPECT_EQ(GetFxoNames(), c.fxo) << c.xml;
        EXPECT_EQ(GetNSBNames(), c.nsb) << c.xml;
        EXPECT_EQ(ProgramDirectories(), c.directories) << c.xml;
    }
    CZipManager::Destroy();
    CZipManager::Create();
    ClearShaderListNames();
    ReadShaderListInfo(); // no list at all
    EXPECT_TRUE(GetFxoNames().empty());
    AddFxoName(nullptr);
    AddNSBName(nullptr);
    EXPECT_TRUE(GetFxoNames().empty());
    EXPECT_TRUE(GetNSBNames().empty());
    // The exact match also shows that the inactive, cut-short and absent lists above raised no
    // report.
    EXPECT_EQ(m_reports, (std::vector<std::string>{"pFxoName", "pNSBName"}));
}

TEST_F(ShaderHelperTest, ThePickShaderIsMadeForItsClassNameOnly)
{
    NiD3DShaderInterface* pick = CreatePickShader("ObjectPickBinaryShader");
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(NiIsKindOf(ObjectPickBinaryShader, pick));
    // Holds a reference so that the shader is released when the test ends.
    NiD3DShaderInterfacePtr keep = pick;
    // The cast keeps the list's element type const char*, since a bare nullptr would stop its type
    // from being deduced.
    for (const char* other : {"NiBinaryShader", "objectpickbinaryshader", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(CreatePickShader(other), nullptr);
}

TEST_F(ShaderHelperTest, WithoutEffectFilesTheShaderFoldersAreLoaded)
{
    ASSERT_NE(Make(), nullptr);
    // The list is active but names no effect file, and that alone selects the folder path. Its
    // directory entry still counts.
    List("<List active=\"1\"><NSBData name=\"b.nsb\"/><Directory name=\"Listed/\"/></List>");
    SetShaderLibraryLoaders(&FakeNSBLoader, &FakeFXLoader, &FakeParser);
    // The set-up returns true even when every loader fails; the failures show only in the message
    // boxes.
    EXPECT_TRUE(SetUpShaders());
    EXPECT_EQ(NSBShader::GetCreateNiBinaryShaderCallback(), &CreatePickShader);
    EXPECT_EQ(ProgramDirectories(), (std::vector<std::string>{"Shaders\\DX9\\", "Shaders\\", "Listed\\"}))
        << "the factory answers the newest first: the listed one was added before the program folders; a "
           "folder held already (any case) is not added again";
    EXPECT_EQ(ShaderTestBoxes(), (std::vector<std::string>{"ERROR: NSF parser library failed to parse any shaders!",
                                                           "ERROR: NSB shader library failed to load any shaders!",
                                                           "ERROR: FX shader library failed to load any shaders!"}));
    EXPECT_TRUE(m_reports.empty()) << "the listed NSB file is not read on this path";
    EXPECT_EQ(NiShaderFactory::GetInstance()->FindLibrary("FolderNSB"), nullptr);

    ShaderTestBoxes().clear();
    FolderLoadSucceeds() = true;
    EXPECT_TRUE(SetUpShaders());
    EXPECT_EQ(ShaderTestBoxes(), (std::vector<std::string>{"ERROR: FX shader library failed to load any shaders!"}));
    EXPECT_NE(NiShaderFactory::GetInstance()->FindLibrary("FolderNSB"), nullptr) << "the loaded library is registered";

    // By default text shaders are compiled and binary shader and effect files load through the
    // engine's libraries; a folder without any of them says so for each.
    SetShaderLibraryLoaders(nullptr, nullptr, nullptr);
    ShaderTestBoxes().clear();
    EXPECT_TRUE(SetUpShaders());
    EXPECT_EQ(ShaderTestBoxes(), (std::vector<std::string>{"ERROR: NSF parser library failed to parse any shaders!",
                                                           "ERROR: NSB shader library failed to load any shaders!",
                                                           "ERROR: FX shader library failed to load any shaders!"}));
}

TEST_F(ShaderHelperTest, ThePackagedEffectLibraryTakesTheListedArchiveFiles)
{
    ASSERT_NE(Make(), nullptr);
    List("<List active=\"1\" foldername=\"shaders/\"><ShaderData name=\"a.fxo\"/><ShaderData name=\"missing.fxo\"/>"
         "<ShaderData name=\"b.fxo\"/><ShaderData name=\"a.fxo\"/><NSBData name=\"s.nsb\"/>"
         "<Directory name=\"Programs/\"/></List>");
    Archive({{"shaders/a.fxo", "compiled a"}, {"shaders/b.fxo", "compiled b"}, {"shaders/s.nsb", "NSB bytes"}});
    Compiled(FakeEffectFile("shaders/a.fxo", {"Df_Base", "Alpha_Base"}, D3DVS_VERSION(1, 1)));
    Compiled(FakeEffectFile("shaders/b.fxo", {"Df_Base", "Df_Skin"}, D3DVS_VERSION(3, 0)));
    EXPECT_TRUE(SetUpShaders());

    auto* library = dynamic_cast<CD3DXBinaryEffectShaderLibrary*>(
        NiShaderFactory::GetInstance()->FindLibrary("CD3DXBinaryEffectShaderLibrary"));
    ASSERT_NE(library, nullptr);
    // Of four listed names one is missing from the archives and one is a repeat, which leaves two.
    EXPECT_EQ(library->GetEffectFileCount(), 2u) << "the repeated name is refused";
    EXPECT_EQ(m_reports, (std::vector<std::string>{"false | Dont Exist shaders/missing.fxo File in .ref"}))
        << "the NSB file is read but loads nothing: no NSB library, no report";
    EXPECT_EQ(NiShaderFactory::GetInstance()->FindLibrary("CNSBBinaryShaderLibrary"), nullptr);
    EXPECT_EQ(ProgramDirectories(), (std::vector<std::string>{"Programs\\"})) << "no shader folder on this path";
    EXPECT_EQ(NSBShader::GetCreateNiBinaryShaderCallback(), &CreatePickShader);

    // The later file's technique set of a name replaces the earlier one.
    NiD3DXEffectTechniqueSet* base = library->FindTechniqueSet("Df_Base");
    ASSERT_NE(base, nullptr);
    // Index 1 is b.fxo, registered second and also listed after a.fxo.
    EXPECT_EQ(base, m_files[1]->GetTechniqueSet("Df_Base"));
    EXPECT_NE(library->FindTechniqueSet("Alpha_Base"), nullptr);
    EXPECT_EQ(library->FindTechniqueSet("Df_Other"), nullptr);
    EXPECT_NE(library->GetShader(renderer, "Df_Skin", 0), nullptr);
    EXPECT_EQ(library->GetShader(renderer, "Df_Skin", 1), library->GetShader(renderer, "Df_Skin", 0))
        << "past the set's techniques: its best shader";
    EXPECT_TRUE(library->ReleaseShader("Df_Skin", 0));
    EXPECT_FALSE(library->ReleaseShader("Df_Skin", 0)) << "released already";
    EXPECT_FALSE(library->ReleaseShader(nullptr));

    NiShaderLibraryDesc* desc = library->GetShaderLibraryDesc();
    ASSERT_NE(desc, nullptr);
    // One description for each file. The lowest version below comes from a.fxo (1.1) and the
    // highest from b.fxo (3.0).
    EXPECT_EQ(desc->GetShaderCount(), 2u);
    EXPECT_EQ(desc->GetMinVertexShaderVersion(), D3DVS_VERSION(1, 1));
    EXPECT_EQ(desc->GetMaxVertexShaderVersion(), D3DVS_VERSION(3, 0));
    EXPECT_TRUE(desc->SupportsDX9());
    // The library owns its files now.
    m_files.clear();
}

TEST_F(ShaderHelperTest, OneEffectFileThatDoesNotCompileLeavesNoEffectLibrary)
{
    ASSERT_NE(Make(), nullptr);
    List("<List active=\"1\"><ShaderData name=\"a.fxo\"/><ShaderData name=\"bad.fxo\"/></List>");
    Archive({{"a.fxo", "compiled a"}, {"bad.fxo", "not an effect"}});
    // Only a.fxo is registered as compiled, so bad.fxo has to be compiled from its archive bytes
    // and fails.
    Compiled(FakeEffectFile("a.fxo", {"Df_Base"}, D3DVS_VERSION(2, 0)));
    EXPECT_TRUE(SetUpShaders());
    m_files.clear(); // the library that failed deleted the file it had taken
    EXPECT_EQ(NiShaderFactory::GetInstance()->FindLibrary("CD3DXBinaryEffectShaderLibrary"), nullptr);
    EXPECT_TRUE(ProgramDirectories().empty()) << "the packaged path searches no folder";
    EXPECT_TRUE(ShaderTestBoxes().empty());
    EXPECT_EQ(CD3DXBinaryEffectShaderLibrary::Create(nullptr, GetFxoNames()), nullptr) << "no renderer";
}

TEST_F(ShaderHelperTest, NSBShadersAreRefusedByNameOnceHeld)
{
    ASSERT_NE(Make(), nullptr);
    EXPECT_EQ(CNSBBinaryShaderLibrary::Create(renderer, {"absent.nsb"}), nullptr);
    EXPECT_EQ(m_reports, (std::vector<std::string>{"false | Dont Exist absent.nsb File in .ref"}));
    // A library made with one shader put in by hand, as a loaded file would.
    struct Library : CNSBBinaryShaderLibrary
    {};
    NiPointer<Library> library = new Library;
    NSBShaderPtr first = new NSBShader;
    first->SetName("Df_Base");
    NSBShaderPtr again = new NSBShader;
    again->SetName("Df_Base");
    EXPECT_TRUE(library->InsertNSBShader(first));
    // A second shader of the same name is refused and the first stays, unlike the effect library,
    // where a later technique set replaces the earlier one.
    EXPECT_FALSE(library->InsertNSBShader(again));
    EXPECT_FALSE(library->InsertNSBShader(nullptr));
    EXPECT_EQ(library->GetNSBShaderCount(), 1u);
    EXPECT_EQ(library->FindNSBShader("Df_Base"), first);
    EXPECT_EQ(library->FindNSBShader("df_base"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(library->GetShaderLibraryDesc()->GetShaderCount(), 1u);
    EXPECT_EQ(library->GetShader(renderer, "Df_Base", 0), nullptr) << "no binary shader is built yet";
    // GetShader handed out nothing, so there is nothing to release.
    EXPECT_FALSE(library->ReleaseShader("Df_Base", 0));
}
