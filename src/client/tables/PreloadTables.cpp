#include "client/tables/PreloadTables.h"

#include "client/tables/TableUtil.h"
#include "client/util/XmlUtil.h"
#include "client/zip/ZipManager.h"

#include <tinyxml.h>

bool CPcCombatStandAniInfo::ms_bLoaded = false;

namespace
{
// Tables are looked up below the data folder, in the archives first.
bool LoadTable(const char* name, TiXmlDocument& doc) { return CZipManager::Exists() && LoadTableDocument(doc, name); }
} // namespace

void CPcCombatStandAniInfo::Load()
{
    TiXmlDocument doc;
    ms_bLoaded = LoadTable("xmls\\pcCombatStandAniInfo.xml", doc);
}
