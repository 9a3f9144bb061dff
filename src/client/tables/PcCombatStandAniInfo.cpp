/*
 * Fills a static list of motion ids from an XML table and answers lookups by position, with a
 * fixed default for a weapon type outside the list.
 */
#include "client/tables/PcCombatStandAniInfo.h"

#include "client/tables/TableUtil.h"
#include "client/zip/ZipManager.h"

std::vector<int32_t> CPcCombatStandAniInfo::ms_motionIds;

void CPcCombatStandAniInfo::Load()
{
    // Emptied before the table is opened, so a failed load leaves IsLoaded false and gives the
    // default motion for each weapon type.
    ms_motionIds.clear();
    ms_motionIds.reserve(size_t(MAX_SIZE));
    TiXmlDocument document;
    if (!CZipManager::Exists() || !LoadTableDocument(document, "xmls\\pcCombatStandAniInfo.xml"))
        return;
    for (const TiXmlNode* pNode = document.RootElement()->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        if (pNode->Value() != std::string("table"))
            KASSERT_AS_FORMAT(false, "pNode->Value() == std::string(\"table\")", "%s", pNode->Value());
        const TiXmlElement* pElem = pNode->ToElement();
        if (!pElem)
            continue;
        int32_t attackType = 0, motionId = 0;
        ReadXmlInt(pElem, "AttackType", attackType);
        ReadXmlInt(pElem, "MotionId", motionId);
        const int32_t count = int32_t(ms_motionIds.size());
        // The position places the motion; AttackType is only checked against it.
        KASSERT(attackType == count);
        // With 24 ids held, a 25th record ends the load.
        if (count >= MAX_SIZE)
            break;
        ms_motionIds.push_back(motionId);
    }
}

int32_t CPcCombatStandAniInfo::GetMotionId(int32_t weaponType)
{
    // The cast turns -1 into 4294967295, so one comparison rejects negative types as well.
    if (static_cast<uint32_t>(weaponType) < ms_motionIds.size())
        return ms_motionIds[static_cast<uint32_t>(weaponType)];
    KASSERT_AS_FORMAT(false, "0", KTEXT("itemInfo.xml의 weapon type이 잘못되었어요. weaponType(%d) tableSize(%d)"),
                      weaponType, int32_t(ms_motionIds.size()));
    return DEFAULT_MOTION_ID;
}
