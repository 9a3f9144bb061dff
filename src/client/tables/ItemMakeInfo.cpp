/*
 * Loads the making table into six lists and answers queries by skill id or group id. Load sorts
 * the elements by name into item-making skills, stuff-making skills and groups, then orders every
 * list by its key, which the look-ups need. A skill's group id leads on to GetGroupStringId for
 * the text id of that group. The number look-ups report an unknown id and return 0, whereas
 * GetMaterialList and the two Has methods answer without a report.
 */
#include "client/tables/ItemMakeInfo.h"

#include "client/tables/TableUtil.h"

void CItemMakeInfo::Load()
{
    TiXmlDocument document;
    // On failure the lists stay as they were, so every skill is unknown if nothing was loaded
    // before.
    if (!LoadTableDocument(document, "xmls\\ItemMakeInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    // The attributes are numbered from 1 and the arrays from 0: slot 0 reads "itemID1" and
    // "count1". The arrays must stay in step, as one slot number indexes them all.
    static const char* const itemIdNames[MATERIAL_SIZE] = {"itemID1", "itemID2", "itemID3", "itemID4", "itemID5"};
    static const char* const itemIdTexts[MATERIAL_SIZE] = {"szitemID1", "szitemID2", "szitemID3", "szitemID4",
                                                           "szitemID5"};
    static const char* const countNames[MATERIAL_SIZE] = {"count1", "count2", "count3", "count4", "count5"};
    static const char* const countTexts[MATERIAL_SIZE] = {"szcount1", "szcount2", "szcount3", "szcount4", "szcount5"};
    // Each slot has its own flag for TableRequired, so the five slots passing through the same
    // call do not share one. Being static, the flags keep their state from one Load to the next.
    static std::atomic<bool> itemIdIgnore[MATERIAL_SIZE];
    static std::atomic<bool> countIgnore[MATERIAL_SIZE];

    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        const std::string name = e->Value();
        if (name == "MakeItemSkill")
        {
            int32_t skillID = 0, motionID = 0, groupId = 0;
            TABLE_REQUIRED("szskillID", ReadXmlInt(e, "skillID", skillID));
            TABLE_REQUIRED("szmotionID", ReadXmlInt(e, "motionID", motionID));
            TABLE_REQUIRED("szgroupId", ReadXmlInt(e, "groupId", groupId));
            SMaterialList list;
            for (int32_t slot = 0; slot < MATERIAL_SIZE; ++slot)
            {
                // Both values start afresh for each slot, so nothing carries over from the slot
                // before.
                int32_t itemID = -1, count = 0;
                TableRequired(ReadXmlInt(e, itemIdNames[slot], itemID), itemIdTexts[slot], __LINE__, __FILE__,
                              itemIdIgnore[slot]);
                TableRequired(ReadXmlInt(e, countNames[slot], count), countTexts[slot], __LINE__, __FILE__,
                              countIgnore[slot]);
                // A negative id marks an empty slot, while id 0 counts as an item. Ids 100, -1,
                // 200 in the first three slots give the materials 100 and 200, so a position in
                // the list is not the slot number. The count is not tested.
                if (itemID >= 0)
                    list.materials.push_back({itemID, count});
            }
            // Both lists get an entry for the same skill, so a skill that HasItemSkill knows also
            // has a material list, though possibly an empty one.
            m_materials.emplace_back(skillID, std::move(list));
            m_itemSkills.emplace_back(skillID, SMakeSkillEntry{groupId, motionID});
        }
        else if (name == "MakeStuffSkill")
        {
            int32_t skillID = 0, motionID = 0, groupId = 0, stuffType = 0;
            TABLE_REQUIRED("szskillID", ReadXmlInt(e, "skillID", skillID));
            TABLE_REQUIRED("szmotionID", ReadXmlInt(e, "motionID", motionID));
            TABLE_REQUIRED("szgroupId", ReadXmlInt(e, "groupId", groupId));
            TABLE_REQUIRED("szstuffType", ReadXmlInt(e, "stuffType", stuffType));
            // The three stuff lists are filled together under one key; HasStuffSkill relies on
            // this when it looks in just one of them.
            m_stuffTypes.emplace_back(skillID, stuffType);
            m_stuffGroups.emplace_back(skillID, groupId);
            m_stuffMotions.emplace_back(skillID, motionID);
        }
        else if (name == "Group")
        {
            int32_t groupId = 0, stringId = 0;
            TABLE_REQUIRED("szgroupId", ReadXmlInt(e, "groupId", groupId));
            TABLE_REQUIRED("szstringId", ReadXmlInt(e, "stringId", stringId));
            m_groups.emplace_back(groupId, stringId);
        }
    }
    // Sorting waits until the loop is done because the three kinds of element may be mixed in the
    // file.
    SortByKey(m_materials);
    SortByKey(m_itemSkills);
    SortByKey(m_stuffTypes);
    SortByKey(m_stuffGroups);
    SortByKey(m_stuffMotions);
    SortByKey(m_groups);
}

const SMaterialList* CItemMakeInfo::GetMaterialList(int32_t skillId) const
{
    // A known skill without materials gives a non-null, empty list; null means that the skill
    // itself is unknown.
    return FindSorted(m_materials, skillId);
}

int32_t CItemMakeInfo::GetItemSkillGroupId(int32_t skillId) const
{
    const SMakeSkillEntry* entry = FindSorted(m_itemSkills, skillId);
    if (!entry)
    {
        KASSERT_AS_FORMAT(false, "false", "No Have Skill List (client xml) typeID %d", skillId);
        // 0 may also be a stored group id; HasItemSkill tells the cases apart without raising a
        // report.
        return 0;
    }
    return entry->groupId;
}

bool CItemMakeInfo::HasItemSkill(int32_t skillId) const
{
    return FindSorted(m_itemSkills, skillId) != nullptr;
}

bool CItemMakeInfo::HasStuffSkill(int32_t skillId) const
{
    // The group list stands for all three stuff lists, since Load never fills one without the
    // others.
    return FindSorted(m_stuffGroups, skillId) != nullptr;
}

int32_t CItemMakeInfo::GetItemSkillMotionId(int32_t skillId) const
{
    const SMakeSkillEntry* entry = FindSorted(m_itemSkills, skillId);
    if (!entry)
    {
        KASSERT_AS_FORMAT(false, "false", "No Have Skill List (client xml) typeID %d", skillId);
        return 0;
    }
    return entry->motionID;
}

int32_t CItemMakeInfo::GetStuffType(int32_t skillId) const
{
    const int32_t* value = FindSorted(m_stuffTypes, skillId);
    if (!value)
    {
        KASSERT_AS_FORMAT(false, "false", "No Have Skill List (client xml) typeID %d", skillId);
        return 0;
    }
    return *value;
}

int32_t CItemMakeInfo::GetStuffSkillGroupId(int32_t skillId) const
{
    const int32_t* value = FindSorted(m_stuffGroups, skillId);
    if (!value)
    {
        KASSERT_AS_FORMAT(false, "false", "No Have Skill List (client xml) typeID %d", skillId);
        return 0;
    }
    return *value;
}

int32_t CItemMakeInfo::GetStuffSkillMotionId(int32_t skillId) const
{
    const int32_t* value = FindSorted(m_stuffMotions, skillId);
    if (!value)
    {
        KASSERT_AS_FORMAT(false, "false", "No Have Skill List (client xml) typeID %d", skillId);
        return 0;
    }
    return *value;
}

int32_t CItemMakeInfo::GetGroupStringId(int32_t groupId) const
{
    // The key here is a group id, not a skill id. The 0 that the group getters return for an
    // unknown skill is looked up like any other id and can cause a second report.
    const int32_t* value = FindSorted(m_groups, groupId);
    if (!value)
    {
        KASSERT_AS_FORMAT(false, "false", "No Have Group List (client xml) groupId %d", groupId);
        return 0;
    }
    return *value;
}
