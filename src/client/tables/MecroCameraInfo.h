#pragma once
// The camera paths that the server can start "xmls/MecrocameraInfo.xml": the macro number is
// the position of the "CameraInfo" element.
#include "client/tables/TableRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SMecroCameraInfo
{
    std::string fileName;
};

class CMecroCameraInfo : public CTableRecords<std::vector<SMecroCameraInfo>>
{
public:
    void Load();
    // Null (reported) when the number is outside the list.
    const char* GetFileName(int32_t mecroIndex) const;
};
