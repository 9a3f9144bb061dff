#pragma once
// Animation tables of props, faces and mounts: "xmls\PropAniInfo.xml" (the player's animation
// and effect for each way of looting a gathering prop), "xmls\FacialExpression.xml" (the
// facial morph type shown while an animation plays) and "xmls\vehicleInfo.xml" (the KFM file
// of each vehicle by index).
#include "client/tables/TableRecords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SPropAniInfo
{
    static constexpr int32_t PROP_ANI_SIZE = 4; // 0 dig, 1 gather, 2 cut, 3 search

    int32_t typeId = 0;
    int32_t ani[PROP_ANI_SIZE] = {0, 0, 0, 0};
    int32_t effectId[PROP_ANI_SIZE] = {0, 0, 0, 0};
};

class CPropAniInfo : public CTableRecords<std::vector<std::pair<int32_t, SPropAniInfo>>>
{
public:
    static constexpr int32_t PROP_ANI_SIZE = SPropAniInfo::PROP_ANI_SIZE;

    void Load();
    // Writes the animation and the effect of the loot kind when the prop type is held; an
    // absent prop leaves both outputs as the caller preset them.
    void GetPropAni(int32_t lootType, int32_t typeId, int32_t& aniId, int32_t& effectId) const;
    const SPropAniInfo* Find(int32_t typeId) const;
};

class CFacialExpression : public CTableRecords<std::vector<std::pair<int32_t, uint8_t>>>
{
public:
    void Load();
    // The facial type of the animation, -1 when the animation is not listed.
    int32_t GetFacialType(int32_t aniId) const;
};

class CVehicleInfo : public CTableRecords<std::vector<std::string>>
{
public:
    void Load();
    // The vehicle's KFM file name; "mov_batoo02.kfm" for an index outside the list.
    const char* GetKfmName(int32_t index) const;
};
