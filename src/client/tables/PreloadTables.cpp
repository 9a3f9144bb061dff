#include "client/tables/PreloadTables.h"

#include "client/tables/TableUtil.h"
#include "client/util/XmlUtil.h"
#include "client/zip/ZipManager.h"

#include <tinyxml.h>

bool CDecalInfo::ms_bLoaded = false;
bool CWaveControllerInfo::ms_active = false;
bool CWaveControllerInfo::ms_bLoaded = false;

namespace
{
// Tables are looked up below the data folder, in the archives first.
bool LoadTable(const char* name, TiXmlDocument& doc) { return CZipManager::Exists() && LoadTableDocument(doc, name); }
} // namespace

void CDecalInfo::Load()
{
    TiXmlDocument doc;
    ms_bLoaded = LoadTable("xmls\\decal.xml", doc);
}

void CWaveControllerInfo::Load()
{
    TiXmlDocument doc;
    ms_bLoaded = LoadTable("xmls\\WaveControllerInfo.xml", doc);
    if (ms_bLoaded && doc.RootElement())
    {
        int32_t active = 0;
        if (ReadXmlInt(doc.RootElement(), "active", active))
            ms_active = active != 0;
    }
}
