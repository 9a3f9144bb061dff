/*
 * Moves the basic fields of binary shader files between memory and a stream. Each function answers
 * false when fewer bytes move than asked for, so callers can chain calls and stop at the first
 * failure. Strings and blocks start with a 32-bit byte count, and their contents are read in steps
 * of at most 4096 bytes, so memory grows only as data arrives. The read version is one static
 * value shared by all readers.
 */
#include "engine/shaders/nsb/NSBUtility.h"

#include <cstring>

uint32_t NSBUtility::ms_uiReadVersion = NSBUtility::NSB_CURRENT_VERSION;

namespace
{
const unsigned int kNSBUtilityStep = 4096;
}

bool NSBUtility::ReadU32(NiBinaryStream& kStream, uint32_t& uiValue)
{
    // The stream call answers the number of bytes moved; anything but the full four is a failure.
    return NiStreamLoadBinary(kStream, uiValue) == 4;
}

bool NSBUtility::WriteU32(NiBinaryStream& kStream, uint32_t uiValue)
{
    return NiStreamSaveBinary(kStream, uiValue) == 4;
}

bool NSBUtility::ReadU16(NiBinaryStream& kStream, uint16_t& usValue)
{
    return NiStreamLoadBinary(kStream, usValue) == 2;
}

bool NSBUtility::WriteU16(NiBinaryStream& kStream, uint16_t usValue)
{
    return NiStreamSaveBinary(kStream, usValue) == 2;
}

bool NSBUtility::ReadBool(NiBinaryStream& kStream, bool& bValue)
{
    // Read into a local first, so bValue keeps its old value when the read fails.
    uint32_t uiValue = 0;
    if (!ReadU32(kStream, uiValue))
        return false;
    bValue = uiValue != 0;
    return true;
}

bool NSBUtility::ReadFloats(NiBinaryStream& kStream, float* pfValues, unsigned int uiCount)
{
    return NiStreamLoadBinary(kStream, pfValues, uiCount) == 4 * uiCount;
}

bool NSBUtility::WriteFloats(NiBinaryStream& kStream, const float* pfValues, unsigned int uiCount)
{
    return NiStreamSaveBinary(kStream, pfValues, uiCount) == 4 * uiCount;
}

bool NSBUtility::ReadString(NiBinaryStream& kStream, std::string& kText)
{
    kText.clear();
    uint32_t uiLength = 0;
    if (!ReadU32(kStream, uiLength))
        return false;
    std::vector<uint8_t> kBytes;
    // A length of 10000 is read as 4096, 4096 and 1808 bytes.
    while (kBytes.size() < uiLength)
    {
        const unsigned int uiStep = static_cast<unsigned int>(
            uiLength - kBytes.size() < kNSBUtilityStep ? uiLength - kBytes.size() : kNSBUtilityStep);
        const size_t uiOld = kBytes.size();
        kBytes.resize(uiOld + uiStep);
        // kText is filled only after the last step, so a short read leaves it empty.
        if (kStream.Read(kBytes.data() + uiOld, uiStep) != uiStep)
            return false;
    }
    kText.assign(kBytes.begin(), kBytes.end());
    // A text ends at its first NUL, as it would in the game's own buffers.
    kText.resize(std::strlen(kText.c_str()));
    return true;
}

bool NSBUtility::WriteString(NiBinaryStream& kStream, const std::string& kText)
{
    const uint32_t uiLength = static_cast<uint32_t>(kText.size());
    if (!WriteU32(kStream, uiLength))
        return false;
    // An empty text is just its zero count; nothing more is written.
    return uiLength == 0 || kStream.Write(kText.data(), uiLength) == uiLength;
}

bool NSBUtility::ReadBlock(NiBinaryStream& kStream, std::vector<uint8_t>& kBytes, unsigned int uiUnit)
{
    kBytes.clear();
    uint32_t uiSize = 0;
    if (!ReadU32(kStream, uiSize))
        return false;
    // The zero test must come first, since the remainder would otherwise divide by zero. A size
    // that isn't a whole number of units is refused.
    if (uiUnit == 0 || uiSize % uiUnit != 0)
        return false;
    // The step is cut to a multiple of the unit so that no element is split between two reads,
    // which would swap its bytes wrongly. A unit of 12 gives steps of 4092.
    const unsigned int uiChunk = kNSBUtilityStep - kNSBUtilityStep % uiUnit;
    while (kBytes.size() < uiSize)
    {
        const unsigned int uiStep =
            static_cast<unsigned int>(uiSize - kBytes.size() < uiChunk ? uiSize - kBytes.size() : uiChunk);
        const size_t uiOld = kBytes.size();
        kBytes.resize(uiOld + uiStep);
        if (kStream.BinaryRead(kBytes.data() + uiOld, uiStep, &uiUnit, 1) != uiStep)
            return false;
    }
    return true;
}

bool NSBUtility::WriteBlock(NiBinaryStream& kStream, const void* pvData, unsigned int uiSize, unsigned int uiUnit)
{
    // The count goes first, so an empty block is valid even with a null pointer.
    if (!WriteU32(kStream, uiSize))
        return false;
    if (uiSize == 0)
        return true;
    if (!pvData || uiUnit == 0)
        return false;
    return kStream.BinaryWrite(pvData, uiSize, &uiUnit, 1) == uiSize;
}

bool NSBUtility::ReadFloatArray(NiBinaryStream& kStream, std::vector<float>& kValues, uint32_t uiCount)
{
    kValues.clear();
    // Counted in floats, a step is 1024: 2500 values are read as 1024, 1024 and 452.
    const uint32_t uiStepCount = kNSBUtilityStep / 4;
    while (kValues.size() < uiCount)
    {
        const uint32_t uiStep =
            static_cast<uint32_t>(uiCount - kValues.size() < uiStepCount ? uiCount - kValues.size() : uiStepCount);
        const size_t uiOld = kValues.size();
        kValues.resize(uiOld + uiStep);
        if (!ReadFloats(kStream, kValues.data() + uiOld, uiStep))
            return false;
    }
    return true;
}

bool NSBUtility::ReadCount(NiBinaryStream& kStream, uint32_t& uiCount)
{
    // The limit itself is still accepted. On refusal uiCount already holds the value read.
    return ReadU32(kStream, uiCount) && uiCount <= NSB_MAX_COUNT;
}
