#pragma once
// The choices of the character-creation screen "xmls\PcCustomizingInfo.xml": per
// customisation slot and tribe-gender, the selectable parts with name, image and type id.
#include "client/tables/PcShape.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SCustomPartInfo
{
    int32_t typeId = 0;
    std::string name;
    std::string imageName;
};

struct SCustomizingPart
{
    std::vector<SCustomPartInfo> customPartList[SPcShape::TGT_SIZE];
};

class CPcCustomizingInfo
{
public:
    void Load();

    // 0, null and -1 when the slot is absent, the tribe-gender lies outside 0..5 or the part
    // index outside the slot's list.
    int32_t GetPartCount(int32_t slotId, int32_t tribeGender) const;
    const char* GetPartName(int32_t slotId, int32_t tribeGender, int32_t partIndex) const;
    int32_t GetPartTypeId(int32_t slotId, int32_t tribeGender, int32_t partIndex) const;

    size_t GetSlotCount() const { return m_customizingParts.size(); }
    size_t GetRacePartCount() const { return m_raceParts.size(); }
    size_t GetLifeJobPartCount() const { return m_lifeJobParts.size(); }

private:
    const SCustomPartInfo* FindPart(int32_t slotId, int32_t tribeGender, int32_t partIndex) const;

    std::vector<std::pair<int32_t, std::vector<SCustomPartInfo>>> m_raceParts;
    std::vector<std::pair<int32_t, std::vector<SCustomPartInfo>>> m_lifeJobParts;
    std::vector<std::pair<int32_t, SCustomizingPart>> m_customizingParts;
};
