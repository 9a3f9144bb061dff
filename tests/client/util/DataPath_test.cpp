/*
 * Runs CDataPath's static folder setters and getters through one table, so the same checks apply
 * to each folder, and adds separate tests for reused output, sub folders and setting twice. The
 * folders are static state that outlives a test, so the fixture sets them to null before and after
 * each one. Tests that need folders call SetAll first, then compare what the getters build with
 * the root, the folder text and the file name joined by hand.
 */
#include "client/util/DataPath.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Ends in a slash because SetAll and the expected texts join it to the folder text with nothing in
// between.
const char kRoot[] = "/opt/kestrava/";

struct Folder
{
    void (*set)(const char*);
    const char* (*get)(const char*, std::string&); // null for the folders read as a whole
    const char* (*dir)();                          // null for the folders read by file name
    const char* sub;
};

// A null get or dir makes the loops skip that half of the checks. The texture row has both, so its
// folder is checked as a whole and by file name.
const Folder kFolders[] = {
    {CDataPath::SetDataPath, CDataPath::GetDataPath, nullptr, "data\\"},
    {CDataPath::SetMapPath, CDataPath::GetMapPath, nullptr, "data\\maps\\"},
    {CDataPath::SetModelPath, CDataPath::GetModelPath, nullptr, "data\\models\\"},
    {CDataPath::SetTexturePath, CDataPath::GetTexturePath, CDataPath::GetTextureDir, "data\\textures\\"},
    {CDataPath::SetBgmPath, nullptr, CDataPath::GetBgmDir, "data\\Bgm\\"},
    {CDataPath::SetSoundPath, nullptr, CDataPath::GetSoundDir, "data\\Sound\\"},
    {CDataPath::SetEffectPath, CDataPath::GetEffectPath, nullptr, "data\\models\\eff\\"},
    {CDataPath::SetFontPath, CDataPath::GetFontPath, nullptr, "data\\Font\\"},
    {CDataPath::SetScreenshotPath, CDataPath::GetScreenshotPath, nullptr, "screenshot\\"},
    {CDataPath::SetRefPath, CDataPath::GetRefPath, nullptr, "data\\ref\\"},
    {CDataPath::SetUIPath, CDataPath::GetUIPath, nullptr, "data\\ui\\"},
    {CDataPath::SetUIXmlPath, CDataPath::GetUIXmlPath, nullptr, "data\\ui\\uixml\\"},
    {CDataPath::SetUIScriptPath, CDataPath::GetUIScriptPath, nullptr, "data\\uiscript\\"},
    {CDataPath::SetUserPath, CDataPath::GetUserPath, nullptr, "user\\"},
    {CDataPath::SetBinkPath, CDataPath::GetBinkPath, nullptr, "data\\bink\\"},
    {CDataPath::SetCameraPath, CDataPath::GetCameraPath, nullptr, "data\\camera\\"},
};

// Every folder back to "not set", before and after each test.
class DataPathTest : public testing::Test
{
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        for (const Folder& f : kFolders)
            f.set(nullptr);
    }
    static void SetAll()
    {
        // The joined text is a temporary that dies at the end of this statement, so the getters
        // can give the right folder later only if the setter copied it.
        for (const Folder& f : kFolders)
            f.set((std::string(kRoot) + f.sub).c_str());
    }
};
} // namespace

TEST_F(DataPathTest, UnsetFolderGivesTheFileNameAlone)
{
    for (const Folder& f : kFolders)
    {
        SCOPED_TRACE(f.sub);
        // Starts with old text so that a getter which appends, or leaves the output alone when no
        // folder is set, fails.
        std::string out = "old";
        if (f.get)
        {
            EXPECT_STREQ(f.get("a.xml", out), "a.xml");
        }
        if (f.dir)
        {
            EXPECT_STREQ(f.dir(), "");
        }
    }
    std::string out;
    // The sub folder stays in the result although the model folder is unset.
    EXPECT_STREQ(CDataPath::GetModelSubPath("a.nif", "pc\\", out), "pc\\a.nif");
}

TEST_F(DataPathTest, EachFolderBuildsItsPaths)
{
    SetAll();
    for (const Folder& f : kFolders)
    {
        SCOPED_TRACE(f.sub);
        const std::string folder = std::string(kRoot) + f.sub;
        if (f.get)
        {
            std::string out;
            const char* result = f.get("File.xml", out);
            // Compares pointers, not text: the result points into the caller's string, so it is
            // good only until that string changes or ends.
            EXPECT_EQ(result, out.c_str());
            EXPECT_EQ(out, folder + "File.xml");
            f.get("", out); // the folder itself
            EXPECT_EQ(out, folder);
            f.get(nullptr, out);
            EXPECT_EQ(out, folder);
        }
        if (f.dir)
        {
            EXPECT_EQ(f.dir(), folder);
        }
    }
}

TEST_F(DataPathTest, SameOutputIsOverwrittenNotAppended)
{
    SetAll();
    std::string out;
    CDataPath::GetMapPath("a.map", out);
    CDataPath::GetMapPath("b.map", out);
    EXPECT_EQ(out, std::string(kRoot) + "data\\maps\\b.map");
    // The name may come from the output text itself.
    CDataPath::GetUserPath(out.c_str() + out.size() - 5, out);
    // Five characters back from the end of the previous result is "b.map", so the name lies in the
    // very buffer being written. A getter that stored the folder in the output before reading the
    // name would lose it.
    EXPECT_EQ(out, std::string(kRoot) + "user\\b.map");
}

TEST_F(DataPathTest, ModelSubPathIsFolderThenSubFolderThenName)
{
    SetAll();
    std::string out;
    EXPECT_STREQ(CDataPath::GetModelSubPath("body.nif", "pc\\male\\", out),
                 (std::string(kRoot) + "data\\models\\pc\\male\\body.nif").c_str());
    // An empty sub folder adds no separator of its own.
    EXPECT_STREQ(CDataPath::GetModelSubPath("body.nif", "", out),
                 (std::string(kRoot) + "data\\models\\body.nif").c_str());
}

TEST_F(DataPathTest, SettingAgainReplacesTheFolder)
{
    CDataPath::SetTexturePath("/a/data\\textures\\");
    CDataPath::SetTexturePath("/b/data\\textures\\");
    std::string out;
    EXPECT_EQ(std::string(CDataPath::GetTexturePath("t.dds", out)), "/b/data\\textures\\t.dds");
    EXPECT_STREQ(CDataPath::GetTextureDir(), "/b/data\\textures\\");
    std::string text = "/c/";
    CDataPath::SetBgmPath(text.c_str());
    text = "changed";
    EXPECT_STREQ(CDataPath::GetBgmDir(), "/c/"); // kept as a copy
}
