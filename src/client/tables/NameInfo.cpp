/*
 * Loads the floating-name table from XML into vectors of key and value pairs, and answers lookups
 * by key. Load must run before the getters: it numbers the Pc and Npc entries by their place in
 * the file, sorts the vectors by that number, and gathers family names into one list per
 * tribe-gender. The lookups go through FindKey, which relies on that sorting. A player entry is
 * spread over three tables (styles, height, scale) that share one key. A missing entry gives null
 * from the style lookup and zero from the height and scale lookups.
 */
#include "client/tables/NameInfo.h"

#include "client/tables/TableUtil.h"
#include "client/tables/TribeGenderWalk.h"

namespace
{
// Colour components are clamped to a byte, so a bad value cannot spill into its neighbour.
uint32_t ColorByte(int32_t value)
{
    // For example, -5 becomes 0, 300 becomes 255 and 128 stays as it is.
    return uint32_t(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// One style record serves all styles of an entry: an attribute that a style leaves out keeps
// the value of the style before it.
void ReadStyles(const TiXmlElement* name, std::vector<SNameInfo>& styles, bool pc)
{
    SNameInfo style;
    // The colour parts live outside the loop for the same reason as the style: they are the
    // running values from one element to the next.
    int32_t red = 0, green = 0, blue = 0;
    for (const TiXmlElement* pElem = name->FirstChildElement(); pElem; pElem = pElem->NextSiblingElement())
    {
        if (pc)
            KASSERT(pElem->Value() == std::string("PcName"));
        else
            KASSERT(pElem->Value() == std::string("NpcName"));
        TABLE_REQUIRED("sztextColor", ReadXmlInt3(pElem, "textColor", red, green, blue));
        // Red goes in the lowest byte, so 255, 128, 0 packs to 0x000080FF. The clamping has to
        // come before the shifts, since a negative part would otherwise set the bits of the higher
        // ones.
        style.textColor = ColorByte(red) | (ColorByte(green) << 8) | (ColorByte(blue) << 16);
        const char* szfontName = TABLE_REQUIRED("szfontName", ReadXmlText(pElem, "fontname"));
        // A null text cannot be assigned to a std::string, so a missing font name leaves the
        // previous font in place.
        if (szfontName)
            style.fontName = szfontName;
        TABLE_REQUIRED("szfontHeight", ReadXmlInt(pElem, "fontHeight", style.fontHeight));
        TABLE_REQUIRED("szfontWeight", ReadXmlInt(pElem, "fontWeight", style.fontWeight));
        TABLE_REQUIRED("sznameSize", ReadXmlFloat(pElem, "nameSize", style.nameSize));
        // The push stores a copy, so later changes to the running style do not reach it. The
        // position in this list is what GetNameInfo indexes by: the first element serves state -2,
        // the second state -1, the third state 0.
        styles.push_back(style);
    }
}

// Works only on a table ordered by key, so it must not be used on these vectors before the sorts
// at the end of Load.
template <typename Value>
const Value* FindKey(const std::vector<std::pair<int32_t, Value>>& table, int32_t key)
{
    return FindSorted(table, key);
}
} // namespace

void CNameInfo::Load()
{
    // Nothing is cleared first: entries are appended and the counters run on from their current
    // values.
    TiXmlDocument document;
    if (LoadTableDocument(document, "xmls\\NameInfo.xml"))
    {
        const TiXmlElement* root = document.RootElement();
        for (const TiXmlElement* section = root->FirstChildElement(); section; section = section->NextSiblingElement())
        {
            const std::string sectionName = section->Value();
            if (sectionName == "Pc" || sectionName == "Npc")
            {
                const bool pc = sectionName == "Pc";
                for (const TiXmlElement* e = section->FirstChildElement(); e; e = e->NextSiblingElement())
                {
                    if (e->Value() != std::string("Name"))
                        continue;
                    // The type text is only checked for presence. The key of an entry is the
                    // running count, so the first Pc name gets key 0 and the second key 1,
                    // whatever their types say.
                    TABLE_REQUIRED("sztypeName", ReadXmlText(e, "type"));
                    std::vector<SNameInfo> styles;
                    if (pc)
                    {
                        float height = 0.0f, scale = 0.0f;
                        TABLE_REQUIRED("szHeight", ReadXmlFloat(e, "height", height));
                        TABLE_REQUIRED("szScale", ReadXmlFloat(e, "scale", scale));
                        ReadStyles(e, styles, true);
                        // All three tables take the same key, so the counter may move on only
                        // after the third one is filled.
                        m_pcNameInfos.emplace_back(m_pcNameCount, std::move(styles));
                        m_pcNameHeights.emplace_back(m_pcNameCount, height);
                        m_pcNameScales.emplace_back(m_pcNameCount, scale);
                        ++m_pcNameCount;
                    }
                    else
                    {
                        ReadStyles(e, styles, false);
                        m_npcNameInfos.emplace_back(m_npcNameCount, std::move(styles));
                        ++m_npcNameCount;
                    }
                }
            }
            else if (sectionName == "FamilyName")
            {
                ForEachTribeGenderElement(section, [this](const TiXmlElement* g, int32_t index) {
                    // A negative index names no list, and using it would write outside the array.
                    if (index < 0)
                        return;
                    for (const TiXmlElement* e = g->FirstChildElement(); e; e = e->NextSiblingElement())
                    {
                        if (e->Value() != std::string("Name"))
                            continue;
                        int32_t type = 0;
                        TABLE_REQUIRED("szType", ReadXmlInt(e, "type", type));
                        const char* szFamilyName = TABLE_REQUIRED("szFamilyName", ReadXmlText(e, "familyName"));
                        // An entry without a family name is stored as empty text, so it still
                        // counts in GetFamilyNameCount.
                        m_familyNametList[index].push_back(szFamilyName ? szFamilyName : "");
                    }
                });
            }
        }
    }
    SortByKey(m_pcNameInfos);
    SortByKey(m_npcNameInfos);
    SortByKey(m_pcNameHeights);
    SortByKey(m_pcNameScales);
}

const SNameInfo* CNameInfo::GetNameInfo(int32_t nameType, int32_t key, int32_t raceRelationState) const
{
    // States start at -2 while list positions start at 0, so state 0 reads position 2 and needs an
    // entry with at least three styles.
    const int32_t infoRaceRelationState = raceRelationState + 2;
    const std::vector<SNameInfo>* styles = nullptr;
    if (nameType == NAME_PC)
        styles = FindKey(m_pcNameInfos, key);
    else if (nameType == NAME_NPC)
        styles = FindKey(m_npcNameInfos, key);
    // Reached for a name type that is neither kind as well as for an unknown key. The report
    // prints the shifted state, so a caller's 0 shows as 2.
    if (!styles)
    {
        KASSERT_AS_FORMAT(false, "!\"CNameInfo::GetNameInfo()\"", "nameType(%d) pcType(%d) raceRelationState(%d)",
                          nameType, key, infoRaceRelationState);
        return nullptr;
    }
    const bool stateOk = infoRaceRelationState >= 0 && infoRaceRelationState < int32_t(styles->size());
    KASSERT_AS(stateOk, "infoRaceRelationState>=0 && infoRaceRelationState<int(it->second.size())");
    if (!stateOk)
        return nullptr;
    // The pointer leads into the table itself, so it must not be kept across another Load, which
    // can move the entries.
    return &(*styles)[size_t(infoRaceRelationState)];
}

float CNameInfo::GetNameHeight(int32_t key) const
{
    // Heights are held for player entries only, and an unknown key gives 0.0 without a report,
    // unlike GetNameInfo.
    const float* value = FindKey(m_pcNameHeights, key);
    return value ? *value : 0.0f;
}

float CNameInfo::GetNameScale(int32_t key) const
{
    const float* value = FindKey(m_pcNameScales, key);
    return value ? *value : 0.0f;
}

const char* CNameInfo::GetFamilyName(int32_t, int32_t) const
{
    return "";
}

int32_t CNameInfo::GetFamilyNameCount(int32_t tribeGenderType) const
{
    // The range is tested before the list is picked, because the lists are a plain array without a
    // bounds check of its own.
    const bool ok = tribeGenderType >= 0 && tribeGenderType < SPcShape::TGT_SIZE;
    KASSERT_AS(ok, "tribeGenderType>=0 && tribeGenderType<SPcShape::TGT_SIZE");
    if (!ok)
        return 0;
    return int32_t(m_familyNametList[tribeGenderType].size());
}
