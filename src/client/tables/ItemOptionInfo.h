#pragma once
// The item option table "xmls\inherit.xml" (option types, their status names and socket
// items) and the item series table "xmls\ItemSubjectInfo.xml" (series and item-type names).
#include "client/tables/TableRecords.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct SSocketItemType
{
    int32_t value = 0;
    int32_t itemTypeID = 0;
};

struct SItemOptionInfo
{
    int32_t typeID = 0;
    std::string typeName;
    std::string desc;
    std::map<int32_t, SSocketItemType> socketMap; // by option value
};

class CItemOptionInfo : public CTableRecords<std::vector<std::pair<int32_t, SItemOptionInfo>>>
{
public:
    void Load();

    const SItemOptionInfo* GetItemOptionInfo(int32_t typeId) const;
    // The option's description, or "not exist status".
    const char* GetStatusName(int32_t typeId) const;
    // The item that fills a socket of this option with this value; 0 when there is none.
    int32_t GetSocketItemTypeId(int32_t typeId, int32_t value) const;
};

struct SItemSubject
{
    int32_t typeID = 0;
    std::string typeName;
};

class CItemSubjectInfo
{
public:
    void Load();

    // Null (reported) when the series or the item type is absent.
    const char* GetSeriesName(int32_t typeId) const;
    const char* GetItemTypeName(int32_t typeId) const;

    size_t GetSeriesCount() const { return m_series.size(); }
    size_t GetItemTypeCount() const { return m_itemTypes.size(); }

private:
    std::vector<std::pair<int32_t, SItemSubject>> m_series;
    std::vector<std::pair<int32_t, SItemSubject>> m_itemTypes;
};
