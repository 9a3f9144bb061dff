/*
 * Loads two XML files of the same shape, one for jobs and one for races, and tells whether an id
 * is listed for an equip type. The public methods of both classes only pass their own records to
 * shared helpers. LoadEquipable sorts by typeID and FindType depends on that order, so a change to
 * one needs a change to the other.
 */
#include "client/tables/EquipableInfo.h"

#include "client/tables/TableUtil.h"

namespace
{
// Compile-time parameters of LoadEquipable: the file, the expected child name and the text of its
// assertion.
struct SJobFile
{
    static constexpr const char* FILE = "xmls\\equipableJob.xml";
    static constexpr const char* CHILD = "Job";
    static constexpr const char* CHILD_CHECK = "pElem->Value() == std::string(\"Job\")";
};

struct SRaceFile
{
    static constexpr const char* FILE = "xmls\\equipableRace.xml";
    static constexpr const char* CHILD = "Race";
    static constexpr const char* CHILD_CHECK = "pElem->Value() == std::string(\"Race\")";
};

// One loader for the twin files; each instantiation has report sites of its own.
template <typename File>
void LoadEquipable(std::vector<SEquipableInfo>& types)
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, File::FILE))
        return;
    const TiXmlElement* root = document.RootElement();
    const int32_t count = CountChildren(root);
    // Cleared only once the document has loaded, so a failed load keeps the old records and a
    // repeated one does not double them.
    types.clear();
    types.reserve(size_t(count));
    for (const TiXmlElement* pElem : TABLE_RECORDS(root, "Type", true))
    {
        SEquipableInfo info;
        TABLE_REQUIRED("sztypeID", ReadXmlInt(pElem, "typeID", info.typeID));
        const char* sztypeName = TABLE_REQUIRED("sztypeName", ReadXmlText(pElem, "typeName"));
        if (sztypeName)
            info.typeName = sztypeName;
        // Walks nodes rather than elements, so XML comments and text also reach the name check;
        // ToElement then gives null for them and they are skipped.
        for (const TiXmlNode* child = pElem->FirstChild(); child; child = child->NextSibling())
        {
            KASSERT_AS(child->Value() == std::string(File::CHILD), File::CHILD_CHECK);
            const TiXmlElement* c = child->ToElement();
            if (!c)
                continue;
            int32_t id = 0;
            TABLE_REQUIRED("szracetypeID", ReadXmlInt(c, "typeID", id));
            info.ids.push_back(id);
        }
        types.push_back(std::move(info));
    }
    // Required by the binary search in FindType.
    std::sort(types.begin(), types.end(),
              [](const SEquipableInfo& a, const SEquipableInfo& b) { return a.typeID < b.typeID; });
}

const SEquipableInfo* FindType(const std::vector<SEquipableInfo>& types, int32_t typeId)
{
    // Finds the first typeID not below the key, which need not be equal. With types 2, 5 and 9,
    // key 6 lands on 9 and key 10 on the end; both give null.
    auto it = std::lower_bound(types.begin(), types.end(), typeId,
                               [](const SEquipableInfo& e, int32_t k) { return e.typeID < k; });
    if (it == types.end() || it->typeID != typeId)
        return nullptr;
    return &*it;
}

bool HoldsId(const std::vector<SEquipableInfo>& types, int32_t typeId, int32_t id)
{
    const SEquipableInfo* info = FindType(types, typeId);
    // An unknown type permits nothing. The ids are in file order, hence the linear search.
    return info && std::find(info->ids.begin(), info->ids.end(), id) != info->ids.end();
}

const char* TypeName(const std::vector<SEquipableInfo>& types, int32_t typeId)
{
    const SEquipableInfo* info = FindType(types, typeId);
    // The text belongs to the record, so the pointer must not be kept across another Load.
    return info ? info->typeName.c_str() : nullptr;
}
} // namespace

void CEquipableJobInfo::Load()
{
    LoadEquipable<SJobFile>(m_records);
}
bool CEquipableJobInfo::IsEquipable(int32_t typeId, int32_t jobId) const
{
    return HoldsId(m_records, typeId, jobId);
}
const char* CEquipableJobInfo::GetTypeName(int32_t typeId) const
{
    return TypeName(m_records, typeId);
}

void CEquipableRaceInfo::Load()
{
    LoadEquipable<SRaceFile>(m_records);
}
bool CEquipableRaceInfo::IsEquipable(int32_t typeId, int32_t race) const
{
    return HoldsId(m_records, typeId, race);
}
const char* CEquipableRaceInfo::GetTypeName(int32_t typeId) const
{
    return TypeName(m_records, typeId);
}
