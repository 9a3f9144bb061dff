#pragma once
// The loading screens of "xmls\LoadingScreenInfo.xml": the picture shown while a map loads,
// by the map's world-map type id, and the help texts shown under it.
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

class CLoadingScreenInfo
{
public:
    void Load();
    // The picture of that screen key, or null (reported).
    const char* GetLoadingImageName(int32_t areaIndex) const;
    // The help text at that position, or null (reported).
    const char* GetHelpDetail(int32_t typeId) const;
    int32_t GetHelpDetailCount() const { return int32_t(m_helpDetailList.size()); }

private:
    std::vector<std::pair<int32_t, std::string>> m_screens;
    std::deque<std::string> m_helpDetailList;
};
