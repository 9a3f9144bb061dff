#pragma once
// The equip rules "xmls\equipableJob.xml" and "xmls\equipableRace.xml": per equip type, its
// name and the job ids (or race values) that may use an item of that type.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SEquipableInfo
{
    int32_t typeID = 0;
    std::string typeName;
    std::vector<int32_t> ids; // job ids or race values, in file order
};

class CEquipableJobInfo
{
public:
    void Load();
    bool IsEquipable(int32_t typeId, int32_t jobId) const;
    // Null when the type is absent.
    const char* GetTypeName(int32_t typeId) const;
    size_t GetCount() const { return m_types.size(); }

private:
    std::vector<SEquipableInfo> m_types; // sorted by typeID
};

class CEquipableRaceInfo
{
public:
    void Load();
    bool IsEquipable(int32_t typeId, int32_t race) const;
    const char* GetTypeName(int32_t typeId) const;
    size_t GetCount() const { return m_types.size(); }

private:
    std::vector<SEquipableInfo> m_types;
};
