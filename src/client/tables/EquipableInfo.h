#pragma once
// The equip rules "xmls\equipableJob.xml" and "xmls\equipableRace.xml": per equip type, its
// name and the job ids (or race values) that may use an item of that type.
#include "client/tables/TableRecords.h"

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

// Its records are sorted by typeID.
class CEquipableJobInfo : public CTableRecords<std::vector<SEquipableInfo>>
{
public:
    void Load();
    bool IsEquipable(int32_t typeId, int32_t jobId) const;
    // Null when the type is absent.
    const char* GetTypeName(int32_t typeId) const;
};

class CEquipableRaceInfo : public CTableRecords<std::vector<SEquipableInfo>>
{
public:
    void Load();
    bool IsEquipable(int32_t typeId, int32_t race) const;
    const char* GetTypeName(int32_t typeId) const;
};
