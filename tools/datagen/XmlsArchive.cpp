#include "datagen/XmlsArchive.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace datagen
{
int PackXmlsFolder(const std::string& folder, const std::string& archivePath, RefWriter::Method method)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return -1;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file())
            files.push_back(it->path());
    if (ec)
        return -1;
    std::sort(files.begin(), files.end());
    RefWriter writer;
    for (const fs::path& p : files)
    {
        std::ifstream in(p, std::ios::binary);
        if (!in)
            return -1;
        std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string name = "xmls/" + fs::relative(p, folder).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        writer.AddFile(name, contents, method);
    }
    return writer.Write(archivePath) ? static_cast<int>(files.size()) : -1;
}
} // namespace datagen
