#pragma once
// The props a player can act on ("xmls\ActivePropInfo.xml"): their names, their effects and
// the collecting actions they offer.
#include "client/tables/TableRecords.h"

#include <cstdint>
#include <map>
#include <string>

struct SActivePropInfo
{
    int32_t typeID = 0;
    std::string propName;
    int32_t effectID = 0;
    int32_t questEffectID = 0;
    int32_t gather = 0;
    int32_t cut = 0;
    int32_t dig = 0;
    int32_t search = 0;
};

class CActivePropInfo : public CTableRecords<std::map<int32_t, SActivePropInfo>>
{
public:
    void Load();
    // The prop, or null; the pointer lives as long as the table.
    const SActivePropInfo* Find(int32_t typeId) const;
};
