#include "client/streaming/SeamlessWorld.h"

int32_t CSeamlessWorld3X3Division::GetAreaBgm(int32_t band) const
{
    if (band < 0 || band >= TIME_BANDS)
        return -1;
    return m_areaBgms[static_cast<size_t>(band)];
}

void CSeamlessWorld3X3Division::SetAreaBgm(int32_t band, int32_t bgmId)
{
    if (band >= 0 && band < TIME_BANDS)
        m_areaBgms[static_cast<size_t>(band)] = bgmId;
}

bool CSeamlessWorld3X3Division::GetAreaGrid(int32_t areaIndex, int32_t& width, int32_t& height) const
{
    const auto it = m_areaGrids.find(areaIndex);
    if (it == m_areaGrids.end())
        return false;
    width = it->second.first;
    height = it->second.second;
    return true;
}

void CSeamlessWorld3X3Division::SetAreaGrid(int32_t areaIndex, int32_t width, int32_t height)
{
    if (width > 0 && height > 0)
        m_areaGrids[areaIndex] = std::make_pair(width, height);
}
