#pragma once
// The sky dome: the scene drawn behind everything else, its strip meshes (stars, cloud layers,
// far clouds) given the effects and textures the sky-dome list names, a second copy holding
// only the first listed strip with its under-water effect, both moved with the camera. Each
// frame it blends the current map's background parameters to the time of day and publishes the
// constants that colour and move the dome.
#include "engine/main/NiColor.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPoint3.h"

#include <cstdint>

class CBackGroundParam;
class CCamera;
class CRenderer;
class CSunManager;

class CSkyDome
{
public:
    enum
    {
        OFFSET_COUNT = 7
    };
    // The base speeds of the seven texture offsets (cloud 1 u, v; cloud 2 u, v; far clouds;
    // stars u, v).
    static const float ms_offsetSpeeds[OFFSET_COUNT];

    CSkyDome(const NiColor& volumeFogColor, bool touchFogVolume, float volumeAmount);
    ~CSkyDome();
    CSkyDome(const CSkyDome&) = delete;
    CSkyDome& operator=(const CSkyDome&) = delete;

    // Loads the dome of entry 0 of the sky-dome list again (both roots are replaced); with a
    // renderer the colour becomes the clear colour. It is also the volume-fog colour.
    void Init(CRenderer* renderer, const NiColor& color);
    void Update(float step, float time, const NiPoint3& cameraPosition, CBackGroundParam* param,
                const CSunManager* sun);
    // The water root while the camera is wholly inside volume fog, else the sky root.
    void Draw(CRenderer* renderer, CCamera* camera, bool draw);
    // The root Draw would draw (null without a dome).
    NiNode* GetDrawRoot() const;

    NiNode* GetSkyRoot() const { return m_spSkyRoot; }
    NiNode* GetWaterSkyRoot() const { return m_spWaterSkyRoot; }
    NiColor& GetVolumeFogColor() { return m_volumeFogColor; }
    float& GetVolumeFogAmount() { return m_volumeAmount; }
    bool& GetTouchFogVolume() { return m_bTouchFogVolume; }
    float GetTime() const { return m_fTime; }
    const float* GetTextureOffsets() const { return m_offsets; }

private:
    void SetUpSkyMeshes();
    void SetUpWaterMesh();
    static void UpdateRoot(NiNode* root);

    NiNodePtr m_spSkyRoot;
    NiNodePtr m_spWaterSkyRoot;
    NiColor m_volumeFogColor;
    float m_volumeAmount;
    bool m_bTouchFogVolume;
    float m_fTime = 0.0f;
    float m_offsets[OFFSET_COUNT] = {};
};
