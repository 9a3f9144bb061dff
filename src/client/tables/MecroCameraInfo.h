#pragma once
// The camera paths that the server can start "xmls/MecrocameraInfo.xml": the macro number is
// the position of the "CameraInfo" element.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SMecroCameraInfo
{
    std::string fileName;
};

class CMecroCameraInfo
{
public:
    void Load();
    // Null (reported) when the number is outside the list.
    const char* GetFileName(int32_t mecroIndex) const;
    size_t GetCount() const { return m_cameraInfo.size(); }

private:
    std::vector<SMecroCameraInfo> m_cameraInfo;
};
