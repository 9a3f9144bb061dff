#pragma once
// The seamless world's 3 x 3 map division: what the network asks of it until the streaming is
// built (the centre of the current division and the music of the current area).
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

private:
    NiPoint3 m_center{0.0f, 0.0f, 0.0f};
    std::array<int32_t, TIME_BANDS> m_areaBgms{{-1, -1, -1, -1}};
    std::map<int32_t, std::pair<int32_t, int32_t>> m_areaGrids;
};
