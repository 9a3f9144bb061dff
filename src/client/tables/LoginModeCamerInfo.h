#pragma once
// The scenes of the login mode "xmls\loginModeCamerInfo.xml": per scene number (the position
// of the "Camera" element, from 0), the map to load and its camera and light.
#include "client/tables/TableRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SLoginModeCamera
{
    std::string mapName;
    int32_t orthogonal = 0;
    float lookAt[3] = {0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
    float longitude = 0.0f;
    float latitude = 0.0f;
    float fov = 0.0f;
    int32_t lightType = 0;
};

class CLoginModeCamerInfo : public CTableRecords<std::vector<std::pair<int32_t, SLoginModeCamera>>>
{
public:
    void Load();
    // Null, without a report, when the scene is absent.
    const SLoginModeCamera* GetCamera(int32_t scene) const;
};
