#pragma once
// The cameras that render the player's character into interface views
// "xmls\RenderTargetCamerInfo.xml": per tribe-gender, one camera per interface camera type
// (the position of the "Camera" element). The "Npc" section's per-model cameras are kept.
#include "client/tables/PcShape.h"

#include <cstdint>
#include <utility>
#include <vector>

struct SRenderTargetCamera
{
    int32_t orthogonal = 0;
    float lookAt[3] = {0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
    float longitude = 0.0f;
    float latitude = 0.0f;
    float fov = 0.0f;
    float resolution[2] = {0.0f, 0.0f};
};

class CRenderTargetCamerInfo
{
public:
    void Load();
    // Never null: a tribe-gender or camera type outside the lists is reported and answered
    // with a camera of zeros (the views use the result unchecked).
    const SRenderTargetCamera* GetCamera(int32_t tribeGenderType, int32_t uiCamerType) const;
    size_t GetCameraCount(int32_t tribeGenderType) const;
    size_t GetNpcModelCount() const { return m_npcCameraList.size(); }

private:
    std::vector<SRenderTargetCamera> m_targetModeCamerList[SPcShape::TGT_SIZE];
    std::vector<std::pair<int32_t, std::vector<SRenderTargetCamera>>> m_npcCameraList; // by model, file order
};
