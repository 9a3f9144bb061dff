/*
 * Hands the folder to the general packer with the tables' name prefix.
 */
#include "datagen/XmlsArchive.h"

namespace datagen
{
int PackXmlsFolder(const std::string& folder, const std::string& archivePath, RefWriter::Method method)
{
    return PackFolder(folder, archivePath, method, "xmls\\");
}
} // namespace datagen
