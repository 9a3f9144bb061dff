#pragma once
// The making table "xmls\ItemMakeInfo.xml": item-making skills with their materials, group
// and motion; stuff-making skills with their stuff type, group and motion; and the groups'
// text ids.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct SMakeMaterial
{
    int32_t itemID = 0;
    int32_t count = 0;
};

// The materials of an item-making skill (slots 1 to 5 that name an item, in slot order) and
// the result item, which no attribute fills (always 0).
struct SMaterialList
{
    std::vector<SMakeMaterial> materials;
    int32_t resultItemId = 0;
};

struct SMakeSkillEntry
{
    int32_t groupId = 0;
    int32_t motionID = 0;
};

class CItemMakeInfo
{
public:
    static constexpr int32_t MATERIAL_SIZE = 5;

    void Load();

    // Null when the skill is not an item-making skill (no report).
    const SMaterialList* GetMaterialList(int32_t skillId) const;
    // The others report an absent id and answer 0.
    int32_t GetItemSkillGroupId(int32_t skillId) const;
    // Whether the tables know the making or processing skill, without a report.
    bool HasItemSkill(int32_t skillId) const;
    bool HasStuffSkill(int32_t skillId) const;
    int32_t GetItemSkillMotionId(int32_t skillId) const;
    int32_t GetStuffType(int32_t skillId) const;
    int32_t GetStuffSkillGroupId(int32_t skillId) const;
    int32_t GetStuffSkillMotionId(int32_t skillId) const;
    int32_t GetGroupStringId(int32_t groupId) const;

    size_t GetItemSkillCount() const { return m_itemSkills.size(); }
    size_t GetStuffSkillCount() const { return m_stuffTypes.size(); }
    size_t GetGroupCount() const { return m_groups.size(); }

private:
    std::vector<std::pair<int32_t, SMaterialList>> m_materials;
    std::vector<std::pair<int32_t, SMakeSkillEntry>> m_itemSkills;
    std::vector<std::pair<int32_t, int32_t>> m_stuffTypes;
    std::vector<std::pair<int32_t, int32_t>> m_stuffGroups;
    std::vector<std::pair<int32_t, int32_t>> m_stuffMotions;
    std::vector<std::pair<int32_t, int32_t>> m_groups;
};
