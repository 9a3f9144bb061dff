#pragma once
// The item table "xmls\itemInfo.xml": every item type by its id.
#include "client/tables/TableRecords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SItemInheritInfo
{
    int32_t typeID = 0;
    int32_t val = 0;
};

struct SItemInfo
{
    int32_t id = 0;
    int32_t type = 0;
    int32_t secondType = 0;
    int32_t jobClassType = 0;
    int32_t jobClassTypeId = 0;
    int32_t weaponType = 0;
    int32_t userType = 0;
    int32_t stuffType = 0;
    int32_t skillId = 0;
    int32_t modelId = 0;
    int32_t level = 0;
    int32_t tribeClass = 0;
    int32_t series = 0;
    int32_t sortingType = 0;
    int32_t durable = 0;
    int32_t material = 0;
    int32_t grade = 0;
    int32_t maxEnchantCount = 0;
    int32_t price = 0;
    bool isSell = false;
    bool isExchange = false;
    bool isDiscard = false;
    std::string name;
    std::string desc;
    std::string imageName;
    std::string smallImageName;
    std::vector<SItemInheritInfo> inheritList;
};

class CItemInfo : public CTableRecords<std::vector<std::pair<int32_t, SItemInfo>>>
{
public:
    void Load();

    const SItemInfo* GetItemInfo(int32_t itemId) const;
    // The item's model id; an absent item gives the item id itself.
    int32_t GetModelId(int32_t itemId) const;
    // The smallest item id whose model id and item type match; else the model id itself.
    int32_t FindItemId(int32_t modelId, int32_t itemType) const;
    // imageName and name of the item; false and "" for both when the item is absent.
    bool GetItemText(int32_t itemId, const char*& imageName, const char*& name) const;
    int32_t GetJobClassType(int32_t itemId) const;
    int32_t GetSkillId(int32_t itemId) const;

    // The record without any report; for checking ids that come from the server.
    const SItemInfo* FindItemInfo(int32_t itemId) const;
};
