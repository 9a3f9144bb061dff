/*
 * Reads three sections of an XML table into lists of slot id and parts, sorts them by slot id and
 * answers lookups by binary search. The race and life-job sections hold one part list per slot,
 * while the customizing section holds one list per tribe-gender in each slot. Load must run before
 * the getters, because they rely on the sorted order. The name and type-id getters share one
 * checked search, FindPart, and turn its null into their own "nothing" value.
 */
#include "client/tables/PcCustomizingInfo.h"

#include "client/tables/TableUtil.h"

namespace
{
SCustomPartInfo ReadCustomPart(const TiXmlElement* e)
{
    SCustomPartInfo part;
    ReadXmlInt(e, "typeId", part.typeId);
    // A std::string must not be assigned a null pointer, so a part without the text keeps its
    // empty default.
    if (const char* text = ReadXmlText(e, "name"))
        part.name = text;
    if (const char* text = ReadXmlText(e, "imageName"))
        part.imageName = text;
    return part;
}

// Appends one entry per "Part" to the list given; other elements are skipped without a report. A
// slot id that occurs twice gives two entries, which are not merged.
void ReadPlainParts(const TiXmlElement* section, std::vector<std::pair<int32_t, std::vector<SCustomPartInfo>>>& out)
{
    for (const TiXmlElement* e = section->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        if (e->Value() != std::string("Part"))
            continue;
        int32_t slotId = 0;
        TABLE_REQUIRED("szslotId", ReadXmlInt(e, "slotId", slotId));
        std::vector<SCustomPartInfo> parts;
        for (const TiXmlElement* pNode = e->FirstChildElement(); pNode; pNode = pNode->NextSiblingElement())
        {
            // Only reported: an element with another name is still read as a part.
            KASSERT(pNode->Value() == std::string("Select"));
            parts.push_back(ReadCustomPart(pNode));
        }
        out.emplace_back(slotId, std::move(parts));
    }
}

void ReadCustomizingParts(const TiXmlElement* section, std::vector<std::pair<int32_t, SCustomizingPart>>& out)
{
    for (const TiXmlElement* e = section->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        if (e->Value() != std::string("Part"))
            continue;
        int32_t slotId = 0;
        TABLE_REQUIRED("szslotId", ReadXmlInt(e, "slotId", slotId));
        TABLE_REQUIRED("szslotName", ReadXmlText(e, "slotName"));
        SCustomizingPart part;
        int32_t selectIndex = 0;
        // Walking elements only keeps XML comments from taking a position. The third "Select"
        // fills list 2, whatever its race says.
        for (const TiXmlElement* pNode = e->FirstChildElement(); pNode; pNode = pNode->NextSiblingElement())
        {
            KASSERT(pNode->Value() == std::string("Select"));
            int32_t race = 0;
            TABLE_REQUIRED("szrace", ReadXmlInt(pNode, "race", race));
            // One "Select" per tribe-gender: the position places it; more than six are
            // reported and left out.
            KASSERT(selectIndex < SPcShape::TGT_SIZE);
            if (selectIndex < SPcShape::TGT_SIZE)
            {
                for (const TiXmlElement* pNodeNext = pNode->FirstChildElement(); pNodeNext;
                     pNodeNext = pNodeNext->NextSiblingElement())
                {
                    KASSERT(pNodeNext->Value() == std::string("custom"));
                    part.customPartList[selectIndex].push_back(ReadCustomPart(pNodeNext));
                }
            }
            // Counted even past the limit, so each further "Select" is reported too.
            ++selectIndex;
        }
        out.emplace_back(slotId, std::move(part));
    }
}
} // namespace

// Adds to the lists without emptying them, so it is meant to run once per object. The sorts run
// even after a failed load, where they have nothing to do.
void CPcCustomizingInfo::Load()
{
    TiXmlDocument document;
    if (LoadTableDocument(document, "xmls\\PcCustomizingInfo.xml"))
    {
        const TiXmlElement* root = document.RootElement();
        for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            // A section that occurs twice adds to the same list.
            const std::string name = e->Value();
            if (name == "Race")
                ReadPlainParts(e, m_raceParts);
            else if (name == "LifeJob")
                ReadPlainParts(e, m_lifeJobParts);
            else if (name == "CustomizingPart")
                ReadCustomizingParts(e, m_customizingParts);
        }
    }
    // The sort keeps equal slot ids in file order, so a lookup finds the first of them.
    auto bySlot = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(m_raceParts.begin(), m_raceParts.end(), bySlot);
    std::stable_sort(m_lifeJobParts.begin(), m_lifeJobParts.end(), bySlot);
    std::stable_sort(m_customizingParts.begin(), m_customizingParts.end(), bySlot);
}

// An absent slot gives 0 without a report, while a tribe-gender out of range is reported first.
int32_t CPcCustomizingInfo::GetPartCount(int32_t slotId, int32_t tribeGender) const
{
    const SCustomizingPart* part = FindSorted(m_customizingParts, slotId);
    if (!part)
        return 0;
    const bool tribeOk = tribeGender >= 0 && tribeGender < SPcShape::TGT_SIZE;
    KASSERT_AS(tribeOk, "tribeGender>=0 && tribeGender<SPcShape::TGT_SIZE");
    if (!tribeOk)
        return 0;
    return int32_t(part->customPartList[tribeGender].size());
}

// The pointer leads into the loaded lists, so it holds only as long as they are unchanged.
const SCustomPartInfo* CPcCustomizingInfo::FindPart(int32_t slotId, int32_t tribeGender, int32_t partIndex) const
{
    const SCustomizingPart* part = FindSorted(m_customizingParts, slotId);
    if (!part)
        return nullptr;
    const bool tribeOk = tribeGender >= 0 && tribeGender < SPcShape::TGT_SIZE;
    KASSERT_AS(tribeOk, "tribeGender>=0 && tribeGender<SPcShape::TGT_SIZE");
    if (!tribeOk)
        return nullptr;
    const std::vector<SCustomPartInfo>& list = part->customPartList[tribeGender];
    // The size is cast to a signed type so that a negative index compares as negative.
    const bool indexOk = partIndex >= 0 && partIndex < int32_t(list.size());
    KASSERT_AS(indexOk, "partIndex>=0 && partIndex<int(it->second.customPartList[tribeGender].size())");
    if (!indexOk)
        return nullptr;
    return &list[size_t(partIndex)];
}

// The text belongs to the table; copy it if it must outlive this object.
const char* CPcCustomizingInfo::GetPartName(int32_t slotId, int32_t tribeGender, int32_t partIndex) const
{
    const SCustomPartInfo* info = FindPart(slotId, tribeGender, partIndex);
    return info ? info->name.c_str() : nullptr;
}

int32_t CPcCustomizingInfo::GetPartTypeId(int32_t slotId, int32_t tribeGender, int32_t partIndex) const
{
    const SCustomPartInfo* info = FindPart(slotId, tribeGender, partIndex);
    // -1 marks "not found", because 0 is the default of typeId and can come from a part that
    // exists.
    return info ? info->typeId : -1;
}
