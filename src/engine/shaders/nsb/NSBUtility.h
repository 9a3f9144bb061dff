#pragma once
// The primitive fields of binary shader files on an engine stream: numbers, counted strings,
// counted blocks, and the file version that nested records read by while one file is read.
#include "engine/system/NiBinaryStream.h"

#include <cstdint>
#include <string>
#include <vector>

class NSBUtility
{
public:
    enum : uint32_t
    {
        NSB_CURRENT_VERSION = 0x00010015,
        // A list or string count above this is refused before anything is read for it.
        NSB_MAX_COUNT = 0x00100000
    };

    // The version of the file being read (one file is read at a time).
    static uint32_t GetReadVersion() { return ms_uiReadVersion; }
    static void SetReadVersion(uint32_t uiVersion) { ms_uiReadVersion = uiVersion; }

    static bool ReadU32(NiBinaryStream& kStream, uint32_t& uiValue);
    static bool WriteU32(NiBinaryStream& kStream, uint32_t uiValue);
    static bool ReadU16(NiBinaryStream& kStream, uint16_t& usValue);
    static bool WriteU16(NiBinaryStream& kStream, uint16_t usValue);
    // Any non-zero word is true; written as 0 or 1.
    static bool ReadBool(NiBinaryStream& kStream, bool& bValue);
    static bool WriteBool(NiBinaryStream& kStream, bool bValue) { return WriteU32(kStream, bValue ? 1 : 0); }
    static bool ReadFloats(NiBinaryStream& kStream, float* pfValues, unsigned int uiCount);
    static bool WriteFloats(NiBinaryStream& kStream, const float* pfValues, unsigned int uiCount);
    // Count and bytes; an empty text is "no string".
    static bool ReadString(NiBinaryStream& kStream, std::string& kText);
    static bool WriteString(NiBinaryStream& kStream, const std::string& kText);
    // Count and bytes swapped in units of uiUnit; the bytes are read in steps, so a count larger
    // than the stream holds fails without a large allocation.
    static bool ReadBlock(NiBinaryStream& kStream, std::vector<uint8_t>& kBytes, unsigned int uiUnit);
    static bool WriteBlock(NiBinaryStream& kStream, const void* pvData, unsigned int uiSize, unsigned int uiUnit);
    // uiCount floats in steps (see ReadBlock).
    static bool ReadFloatArray(NiBinaryStream& kStream, std::vector<float>& kValues, uint32_t uiCount);
    // A list count, refused above NSB_MAX_COUNT.
    static bool ReadCount(NiBinaryStream& kStream, uint32_t& uiCount);

    // Text or null for an empty one.
    static const char* Text(const std::string& kText) { return kText.empty() ? nullptr : kText.c_str(); }

private:
    static uint32_t ms_uiReadVersion;
};
