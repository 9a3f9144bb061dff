/*
 * Packs a shader folder into an archive image held in memory and writes that image out in one go
 * at the end. Effects and binary shaders are gathered, sorted and added first while their list
 * entries grow alongside; the programs of the subfolder follow, and the shader list goes in last
 * because it needs the finished entries. A source file that cannot be opened ends the run with -1
 * before the archive path is touched, so an earlier archive stays as it was.
 */
#include "datagen/ShaderArchive.h"

#include "datagen/RefWriter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace datagen
{
namespace
{
// Lower-cased so that "A.FXO" matches ".fxo". The cast to unsigned char is required: tolower has
// no defined result for a negative char.
std::string ShaderArchiveExtension(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Binary mode keeps the bytes free of newline translation. An empty file is a success with empty
// contents.
bool ShaderArchiveRead(const std::filesystem::path& path, std::string& contents)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
} // namespace

int WriteShaderArchive(const std::string& shaderFolder, const std::string& archivePath, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(shaderFolder, ec))
    {
        const std::string ext = ShaderArchiveExtension(entry.path());
        if (entry.is_regular_file() && (ext == ".fxo" || ext == ".nsb"))
            files.push_back(entry.path());
    }
    if (ec)
    {
        error = "cannot read the shader folder " + shaderFolder;
        return -1;
    }
    // Sorted, so that the archive and the load order are the same on every build.
    std::sort(files.begin(), files.end());

    RefWriter writer;
    std::string effects, binaries;
    for (const fs::path& path : files)
    {
        const std::string name = path.filename().string();
        std::string contents;
        if (!ShaderArchiveRead(path, contents))
        {
            error = "cannot read " + path.string();
            return -1;
        }
        // Files of both kinds are sorted together, but their list entries go to two strings: with
        // "a.nsb" and "b.fxo" the archive gets a.nsb first, while the list names b.fxo first.
        writer.AddFile("shaders\\" + name, contents);
        (ShaderArchiveExtension(path) == ".fxo" ? effects : binaries) +=
            (ShaderArchiveExtension(path) == ".fxo" ? "  <ShaderData name=\"" : "  <NSBData name=\"") + name + "\"/>\n";
    }
    // The assembled programs at the archive's root, where the pick shaders look for theirs.
    std::vector<fs::path> programs;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(shaderFolder) / "DX9", ec))
    {
        const std::string ext = ShaderArchiveExtension(entry.path());
        if (entry.is_regular_file() && (ext == ".vso" || ext == ".pso"))
            programs.push_back(entry.path());
    }
    ec.clear(); // a folder without programs packs none
    std::sort(programs.begin(), programs.end());
    for (const fs::path& path : programs)
    {
        std::string contents;
        if (!ShaderArchiveRead(path, contents))
        {
            error = "cannot read " + path.string();
            return -1;
        }
        writer.AddFile(path.filename().string(), contents);
    }
    const std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<ShaderListInfo active=\"1\" foldername=\"shaders\\\">\n"
                             "  <Directory name=\"data\\Shaders\\\"/>\n"
                             "  <Directory name=\"data\\Shaders\\DX9\\\"/>\n" +
                             effects + binaries + "</ShaderListInfo>\n";
    writer.AddFile("xmls\\ShaderListInfo.xml", list);

    // The result in ec is not looked at here; a folder that could not be made shows up as a stream
    // that fails to open, which the test after the write reports.
    fs::create_directories(fs::path(archivePath).parent_path(), ec);
    std::ofstream out(archivePath, std::ios::binary | std::ios::trunc);
    const std::string image = writer.Build();
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    if (!out)
    {
        error = "cannot write " + archivePath;
        return -1;
    }
    // Counts only the shaders: two effects and one program give 2.
    return static_cast<int>(files.size());
}
} // namespace datagen
