#include "client/tables/PreloadTables.h"

#include "client/tables/TableUtil.h"
#include "client/util/XmlUtil.h"
#include "client/zip/ZipManager.h"

#include "client/util/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstring>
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

std::vector<SWaveMotion> CWaveControllerInfo::ms_motions(1);

namespace
{
int32_t WaveName(const char* text, const char* const* names, int32_t count)
{
    for (int32_t i = 0; text && i < count; i++)
        if (std::strcmp(text, names[i]) == 0)
            return i;
    return 0;
}
} // namespace

void CWaveControllerInfo::Load()
{
    TiXmlDocument doc;
    ms_bLoaded = LoadTable("xmls\\WaveControllerInfo.xml", doc);
    if (ms_bLoaded && doc.RootElement())
    {
        int32_t active = 0;
        if (ReadXmlInt(doc.RootElement(), "active", active))
            ms_active = active != 0;
        static const char* const types[] = {"ROT", "MOVE"};
        static const char* const dirs[] = {"LEFT", "RIGHT", "UP", "DOWN", "FRONT", "BACK"};
        ms_motions.assign(1, SWaveMotion());
        for (const TiXmlElement* element = doc.RootElement()->FirstChildElement("MotionData"); element;
             element = element->NextSiblingElement("MotionData"))
        {
            SWaveMotion motion;
            motion.type = WaveName(element->Attribute("type"), types, 2);
            motion.dir = WaveName(element->Attribute("dir"), dirs, 6);
            ReadXmlInt(element, "iCount", motion.iCount);
            ReadXmlFloat(element, "fRange", motion.fRange);
            ReadXmlFloat(element, "fLength", motion.fLength);
            ReadXmlFloat(element, "fDelay", motion.fDelay);
            int32_t flag = 0;
            if (ReadXmlInt(element, "bRestore", flag))
                motion.bRestore = flag != 0;
            flag = 0;
            if (ReadXmlInt(element, "bChangeDir", flag))
                motion.bChangeDir = flag != 0;
            ms_motions.push_back(motion);
        }
    }
}

const SWaveMotion& CWaveControllerInfo::GetMotion(int32_t motion)
{
    if (static_cast<uint32_t>(motion) < ms_motions.size())
        return ms_motions[static_cast<uint32_t>(motion)];
    static std::atomic<bool> ignoreAlways{false};
    if (!ignoreAlways.load(std::memory_order_relaxed))
    {
        char text[64];
        std::snprintf(text, sizeof(text), "motion(%d)", motion);
        ReportAssertionWithText("false", text, __LINE__, __FILE__, &ignoreAlways);
    }
    return ms_motions[0];
}
