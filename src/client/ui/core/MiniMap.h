#pragma once
// The circular mini-map and the player's arrow on it. Both work on the engine screen-element
// quad behind their control's interface surface: the map puts the picture of the current map
// block on the view's 40-vertex circle and moves its texture coordinates so that the picture
// is centred on the player; the arrow turns its picture to the player's heading. The map works
// only in the seamless world.
#include "engine/main/NiPoint2.h"
#include "engine/main/NiScreenElements.h"

#include <cstdint>
#include <string>
#include <vector>

class MiniMap
{
public:
    static constexpr int32_t CIRCLE_VERTICES = 40;
    static constexpr float MIN_RADIUS = 0.05f;
    static constexpr float MAX_RADIUS = 0.1f;
    static constexpr float ZOOM_STEP = 0.01f;

    MiniMap() = default;
    ~MiniMap() = default;
    MiniMap(const MiniMap&) = delete;
    MiniMap& operator=(const MiniMap&) = delete;

    void Create(NiScreenElements* quad);
    // Centres the picture on the player; force reloads the picture.
    void Update(bool force);
    void ZoomIn();
    void ZoomOut();
    // The picture "data\" + name on the quad (none for an empty name), with its block offsets.
    void SetMapImage(const char* name, float offsetX, float offsetY);
    void Release();

    float GetRadius() const { return m_radius; }
    bool IsEnabled() const { return m_bEnabled; }
    const std::string& GetPictureName() const { return m_pictureName; }
    int32_t GetMapBlock() const { return m_mapBlock; }
    int32_t GetMapArea() const { return m_mapArea; }
    NiScreenElements* GetQuad() const { return m_spQuad; }

private:
    // True when the block or area changed (or force): name and offsets are then new.
    bool SelectPicture(bool force);
    void AttachPicture();

    NiPointer<NiScreenElements> m_spQuad;
    std::vector<NiPoint2> m_circle;
    float m_radius = MIN_RADIUS + 3 * ZOOM_STEP;
    int32_t m_mapBlock = -1;
    int32_t m_mapArea = -1;
    std::string m_pictureName;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    bool m_bEnabled = false;
};

class MiniMapArrowImage
{
public:
    static constexpr const char* DEFAULT_PICTURE = "ui/MiniMap/UI_play_miniMap_location_me_IMG.dds";

    MiniMapArrowImage() = default;
    ~MiniMapArrowImage() = default;
    MiniMapArrowImage(const MiniMapArrowImage&) = delete;
    MiniMapArrowImage& operator=(const MiniMapArrowImage&) = delete;

    // A null or empty name takes the default arrow picture.
    void Create(NiScreenElements* quad, const char* arrowName, float heading);
    void SetRotation(float heading);
    void Release();
    void SetTurning(bool turning) { m_bTurning = turning; }
    NiScreenElements* GetQuad() const { return m_spQuad; }

private:
    NiPointer<NiScreenElements> m_spQuad;
    std::vector<NiPoint2> m_corners;
    bool m_bEnabled = false;
    bool m_bTurning = true;
};
