/*
 * Turns the "MotionData" records of an XML table into a numbered list of camera motions and
 * answers lookups by number. Load rebuilds the list, translating type and direction names into
 * indexes, and GetMotion falls back to the zero record. Its references point into the vector, so
 * none may be kept across a Load.
 */
#include "client/tables/WaveControllerInfo.h"

#include "client/tables/TableUtil.h"
#include "client/zip/ZipManager.h"

#include <cstring>

bool CWaveControllerInfo::ms_active = false;
bool CWaveControllerInfo::ms_bLoaded = false;
// The zero record is there before any load, so a motion is answered at any time.
std::vector<SWaveMotion> CWaveControllerInfo::ms_motions(1);

namespace
{
// A name's place here is the number stored in SWaveMotion, so the order must agree with the values
// given there.
const char* const kTypeNames[] = {"ROT", "MOVE"};
const char* const kDirNames[] = {"LEFT", "RIGHT", "UP", "DOWN", "FRONT", "BACK"};

// Compares exactly, case included. The text must not be null, which is why Load tests it first.
template <size_t N>
int32_t FindName(const char* const (&names)[N], const char* text)
{
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(names[i], text) == 0)
            return int32_t(i);
    return -1;
}
} // namespace

void CWaveControllerInfo::Load()
{
    // The zero record goes in before the file is opened, so entry 0 exists even when the load
    // fails.
    ms_motions.clear();
    ms_motions.emplace_back();

    TiXmlDocument document;
    ms_bLoaded = CZipManager::Exists() && LoadTableDocument(document, "xmls\\WaveControllerInfo.xml");
    if (!ms_bLoaded)
        return;
    const TiXmlElement* root = document.RootElement();
    int32_t active = 0;
    ReadXmlInt(root, "active", active);
    ms_active = active != 0;

    for (const TiXmlElement* pElem : TABLE_RECORDS(root, "MotionData", false))
    {
        // "bind" only has to be present; its text is not kept. A skipped record uses up no number:
        // if the second of three is dropped, the third becomes motion 2.
        if (!ReadXmlText(pElem, "bind"))
            continue;
        const char* szType = ReadXmlText(pElem, "type");
        if (!szType)
            continue;
        const int32_t type = FindName(kTypeNames, szType);
        if (type < 0)
        {
            KASSERT_AS_FORMAT(false, "0", "%s", szType);
            continue;
        }
        const char* szDir = ReadXmlText(pElem, "dir");
        if (!szDir)
            continue;
        const int32_t dir = FindName(kDirNames, szDir);
        if (dir < 0)
        {
            KASSERT_AS_FORMAT(false, "0", "%s", szDir);
            continue;
        }
        SWaveMotion motion;
        int32_t iCount = 0, bRestore = 0, bChangeDir = 0;
        float fRange = 0.0f, fLength = 0.0f, fDelay = 0.0f;
        ReadXmlInt(pElem, "iCount", iCount);
        ReadXmlFloat(pElem, "fRange", fRange);
        ReadXmlFloat(pElem, "fLength", fLength);
        ReadXmlFloat(pElem, "fDelay", fDelay);
        ReadXmlInt(pElem, "bRestore", bRestore);
        ReadXmlInt(pElem, "bChangeDir", bChangeDir);
        motion.type = type;
        motion.dir = dir;
        motion.iCount = iCount;
        motion.fRange = fRange;
        motion.fLength = fLength;
        motion.fDelay = fDelay;
        motion.bRestore = bRestore != 0;
        motion.bChangeDir = bChangeDir != 0;
        ms_motions.push_back(motion);
    }
}

const SWaveMotion& CWaveControllerInfo::GetMotion(int32_t motion)
{
    if (ms_motions.empty())
        ms_motions.emplace_back();
    // The cast turns a negative number into a huge one, so a single comparison rejects both ends:
    // -1 becomes 4294967295.
    if (uint32_t(motion) < ms_motions.size())
        return ms_motions[uint32_t(motion)];
    KASSERT_AS_FORMAT(false, "false", "motion(%d)", motion);
    return ms_motions[0];
}
