/*
 * Tries to load the string table and keeps only whether it succeeded; the parsed document is
 * dropped.
 */
#include "client/ui/core/UIServices.h"

#include "client/tables/TableUtil.h"
#include "client/zip/ZipManager.h"

#include <tinyxml.h>

bool StringTableInfo::ms_bLoaded = false;

void StringTableInfo::Load()
{
    TiXmlDocument doc;
    ms_bLoaded = CZipManager::Exists() && LoadTableDocument(doc, "xmls\\StringTableInfo.xml");
}
