#pragma once
// How the character-selection scene shows each tribe-gender "xmls\PcSelectSlotInfo.xml":
// the map, the character's place and turn, the camera and the light. The slot of
// tribe-gender i is the i-th "PcSlot" element.
#include "client/tables/TableRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SPcSlot
{
    float pos[3] = {0.0f, 0.0f, 0.0f};
    float rot[3] = {0.0f, 0.0f, 0.0f};
    std::string mapName;
    int32_t orthogonal = 0;
    float cameraLookAt[3] = {0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
    float longitude = 0.0f;
    float latitude = 0.0f;
    float fov = 0.0f;
    int32_t lightType = 0;
};

class CPcSelectslotInfo : public CTableRecords<std::vector<SPcSlot>>
{
public:
    void Load();
    // Null when the index lies outside 0..5 (reported) or the file has no slot there.
    const SPcSlot* GetSlotInfo(int32_t tribeGender) const;
};
