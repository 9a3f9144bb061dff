#pragma once
// The archive of the XML tables: every file of a folder is stored under "xmls\" followed by
// its path in the folder, which is the name the tables ask the archive manager for.
#include "datagen/RefWriter.h"

#include <string>

namespace datagen
{
// Returns the number of files packed, or -1 on failure.
int PackXmlsFolder(const std::string& folder, const std::string& archivePath,
                   RefWriter::Method method = RefWriter::Method::Deflated);
} // namespace datagen
