// The shader archive as the program reads it: its shader list names the compiled effects and
// binary shaders of the folder (whatever the case of their extension) and nothing else, and the
// listed files are in the archive with their bytes; a folder that cannot be read writes nothing.
#include "client/render/ShaderHelper.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/ShaderArchive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
std::string ShaderArchiveEntry(const std::string& name)
{
    const int32_t size = CZipManager::Get()->GetFileSize(name.c_str());
    if (size <= 0)
        return "";
    std::string bytes(static_cast<size_t>(size), '\0');
    return CZipManager::Get()->GetFileImage(name.c_str(), bytes.data(), size) ? bytes : "";
}

TEST(ShaderArchive, TheListNamesTheFolderShadersTheProgramReadsFromTheArchive)
{
    TempDir dir;
    dir.Write("Shaders/Glow.fxo", "effect bytes");
    dir.Write("Shaders/Tinted.NSB", "binary shader bytes");
    dir.Write("Shaders/additive.nsb", "other binary shader bytes");
    dir.Write("Shaders/DX9/Scroll.vso", "program bytes");
    for (const char* other : {"Shaders/Tinted.nsf", "Shaders/Glow.fx", "Shaders/readme.txt", "Shaders/DX9/.written"})
        dir.Write(other, "not packed");
    const std::string archive = dir.File("data/ref/shaders.ref");
    std::string error;
    ASSERT_EQ(datagen::WriteShaderArchive(dir.File("Shaders"), archive, error), 3) << error;

    const std::string data = (dir.Path() / "data").string() + "/";
    std::string savedData;
    CDataPath::GetDataPath("", savedData);
    CDataPath::SetDataPath(data.c_str());
    CZipManager::Create();
    CZipManager::Get()->SetDataPath(data.c_str());
    CZipManager::Get()->RegisterZip(archive.c_str(), false);
    ClearShaderListNames();
    ReadShaderListInfo();
    EXPECT_EQ(GetFxoNames(), std::vector<std::string>({"shaders\\Glow.fxo"}));
    EXPECT_EQ(GetNSBNames(), std::vector<std::string>({"shaders\\Tinted.NSB", "shaders\\additive.nsb"}));
    EXPECT_EQ(ShaderArchiveEntry("shaders\\Glow.fxo"), "effect bytes");
    EXPECT_EQ(ShaderArchiveEntry("shaders\\Tinted.NSB"), "binary shader bytes");
    EXPECT_EQ(ShaderArchiveEntry("shaders\\Tinted.nsf"), "");
    // The programs lie at the root, where the pick shaders look for theirs; nothing else of DX9.
    EXPECT_EQ(ShaderArchiveEntry("Scroll.vso"), "program bytes");
    EXPECT_EQ(ShaderArchiveEntry(".written"), "");
    ClearShaderListNames();
    CZipManager::Destroy();
    CDataPath::SetDataPath(savedData.c_str());

    EXPECT_EQ(datagen::WriteShaderArchive(dir.File("Missing"), dir.File("other.ref"), error), -1);
    EXPECT_NE(error.find("Missing"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.File("other.ref")));
}
} // namespace
