#pragma once
// The seamless world's 3 x 3 map division: what the network and the mini-map ask of it until
// the streaming is built (the centre of the current division, the music of the current area,
// and the 2 x 2 blocks of section maps the mini-map pictures are cut by).
#include "engine/main/NiPoint3.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>

class CSeamlessWorld3X3Division
{
public:
    static constexpr int32_t TIME_BANDS = 4;

    // The centre position of the current 3 x 3 map division.
    const NiPoint3& GetCurrentMapCenter() const { return m_center; }
    void SetCurrentMapCenter(const NiPoint3& center) { m_center = center; }
    // The BGM id of the current area for a time-of-day band 0 to 3; -1 outside the bands.
    int32_t GetAreaBgm(int32_t band) const;
    void SetAreaBgm(int32_t band, int32_t bgmId);
    // The cell grid of an area of the world information; false when the area is missing.
    bool GetAreaGrid(int32_t areaIndex, int32_t& width, int32_t& height) const;
    void SetAreaGrid(int32_t areaIndex, int32_t width, int32_t height);
    bool HasAreas() const { return !m_areaGrids.empty(); }

    // A block holds 2 x 2 section maps of 2560 world units; its picture is centred on it.
    static constexpr float BLOCK_SIZE = 5120.0f;
    // The loaded area: section maps in a row and the world position of its corner.
    void SetAreaInfo(int32_t sectionMapsPerRow, float originX, float originY);
    void SetCurrentSectionMap(int32_t index) { m_currentSectionMap = index; }
    int32_t GetCurrentSectionMap() const { return m_currentSectionMap; }
    // The block of the current section map; 0 while the area has no row length.
    int32_t GetCurrentMapBlockIndex() const;
    // The world centre of a block (z 0); reports a call before the area is loaded.
    NiPoint3 GetBlockCenter(int32_t blockIndex) const;

private:
    struct SAreaInfo
    {
        bool m_bInit = false;
        int32_t m_rowLength = 0;
        float m_originX = 0.0f;
        float m_originY = 0.0f;
    };
    SAreaInfo m_areaInfo;
    int32_t m_currentSectionMap = 0;
    NiPoint3 m_center{0.0f, 0.0f, 0.0f};
    std::array<int32_t, TIME_BANDS> m_areaBgms{{-1, -1, -1, -1}};
    std::map<int32_t, std::pair<int32_t, int32_t>> m_areaGrids;
};
