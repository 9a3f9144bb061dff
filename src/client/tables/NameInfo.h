#pragma once
// The floating-name table "xmls\NameInfo.xml": name-plate styles of player and non-player
// characters by entry and race-relation state, the player entries' height and scale, and
// the family names per tribe-gender.
#include "client/tables/PcShape.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SNameInfo
{
    uint32_t textColor = 0; // 0x00BBGGRR
    std::string fontName;
    int32_t fontHeight = 0;
    int32_t fontWeight = 0;
    float nameSize = 0.0f;
};

class CNameInfo
{
public:
    enum
    {
        NAME_PC = 0,
        NAME_NPC = 1
    };

    void Load();

    // The style of race-relation state -2, -1, 0 ... of an entry; null when the kind, the
    // entry or the state is not held.
    const SNameInfo* GetNameInfo(int32_t nameType, int32_t key, int32_t raceRelationState) const;
    float GetNameHeight(int32_t key) const;
    float GetNameScale(int32_t key) const;
    // Family names are counted, never handed out: always the empty text.
    const char* GetFamilyName(int32_t index, int32_t tribeGender) const;
    int32_t GetFamilyNameCount(int32_t tribeGender) const;

    int32_t GetPcNameCount() const { return m_pcNameCount; }
    int32_t GetNpcNameCount() const { return m_npcNameCount; }

private:
    std::vector<std::pair<int32_t, std::vector<SNameInfo>>> m_pcNameInfos;
    std::vector<std::pair<int32_t, std::vector<SNameInfo>>> m_npcNameInfos;
    std::vector<std::pair<int32_t, float>> m_pcNameHeights;
    std::vector<std::pair<int32_t, float>> m_pcNameScales;
    std::vector<std::string> m_familyNametList[SPcShape::TGT_SIZE];
    int32_t m_pcNameCount = 0;
    int32_t m_npcNameCount = 0;
};
