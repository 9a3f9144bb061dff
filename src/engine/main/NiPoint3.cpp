/*
 * Implements vector lengths, normalisation, weighted sums and text and binary output. Length,
 * Unitize and UnitCross use NiSqrt, while FastLength, UnitizeVector and UnitizeVectors trade
 * precision for a table lookup. That table is shared static state: CreateSqrtTable fills it and
 * DestroySqrtTable frees it, and without it FastLength falls back to NiSqrt.
 */
#include "engine/main/NiPoint3.h"

#include "engine/main/NiMath.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/system/NiBinaryStream.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiSystem.h"

#include <bit>
#include <cmath>
#include <cstring>

const NiPoint3 NiPoint3::ZERO(0.0f, 0.0f, 0.0f);
const NiPoint3 NiPoint3::UNIT_X(1.0f, 0.0f, 0.0f);
const NiPoint3 NiPoint3::UNIT_Y(0.0f, 1.0f, 0.0f);
const NiPoint3 NiPoint3::UNIT_Z(0.0f, 0.0f, 1.0f);
// Null means that there is no table; FastLength and CreateSqrtTable both test for it.
uint32_t* NiPoint3::ms_puiSqrtTable = nullptr;

namespace
{
uint32_t FloatBits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

float BitsFloat(uint32_t ui)
{
    return std::bit_cast<float>(ui);
}

// sqrt of a squared length through the table.
float TableSqrt(const uint32_t* puiTable, float fSquared)
{
    uint32_t uiBits = FloatBits(fSquared);
    // Zero has no leading one bit for the table to assume, so it is answered apart. Other inputs
    // have to be positive, since a sign bit would be read as part of the exponent.
    if (uiBits == 0)
        return 0.0f;
    // Halving the exponent works only when it is even, so an odd one leaves a factor of two to the
    // upper half of the table. For 9 = 1.125 * 2^3 the exponent is 3 and the index 16 + 128 = 144;
    // that entry holds the mantissa of sqrt(2.25) = 1.5, the halved exponent is 1, and the result
    // is 1.5 * 2 = 3.
    int16_t sExponent = static_cast<int16_t>(static_cast<int>(uiBits >> 23) - 127);
    uint32_t uiIndex = (uiBits >> 16) & 0x7F;
    if (sExponent & 1)
        uiIndex += 128;
    uint32_t uiResult = static_cast<uint32_t>((sExponent >> 1) + 127) << 23;
    return BitsFloat(uiResult | puiTable[uiIndex]);
}
} // namespace

void NiPoint3::CreateSqrtTable()
{
    if (ms_puiSqrtTable)
        return;
    // If the allocation fails the pointer stays null and lengths are still computed, by NiSqrt.
    ms_puiSqrtTable = static_cast<uint32_t*>(NiMemAlloc(256 * sizeof(uint32_t)));
    if (!ms_puiSqrtTable)
        return;
    for (int i = 0; i < 128; i++)
    {
        // Entry i stands for the mantissa 1 + i/128. Both roots lie in [1,2), so their exponent is
        // known and only the mantissa bits are stored, ready to be joined to the halved exponent.
        double dMantissa = 1.0 + i / 128.0;
        float fOne = static_cast<float>(std::sqrt(dMantissa));
        float fTwo = static_cast<float>(std::sqrt(2.0 * dMantissa));
        ms_puiSqrtTable[i] = FloatBits(fOne) & 0x007FFFFF;
        ms_puiSqrtTable[i + 128] = FloatBits(fTwo) & 0x007FFFFF;
    }
}

void NiPoint3::DestroySqrtTable()
{
    NiMemFree(ms_puiSqrtTable);
    // Clearing the pointer sends FastLength back to NiSqrt and lets CreateSqrtTable build the
    // table again.
    ms_puiSqrtTable = nullptr;
}

float NiPoint3::Length() const
{
    return NiSqrt(x * x + y * y + z * z);
}

float NiPoint3::Unitize()
{
    float fLength = Length();
    if (fLength > 1e-06f)
    {
        float fRecip = 1.0f / fLength;
        x *= fRecip;
        y *= fRecip;
        z *= fRecip;
    }
    else
    {
        x = 0.0f;
        y = 0.0f;
        z = 0.0f;
        fLength = 0.0f;
    }
    return fLength;
}

NiPoint3 NiPoint3::UnitCross(const NiPoint3& kPt) const
{
    NiPoint3 kCross = Cross(kPt);
    kCross.Unitize();
    return kCross;
}

float NiPoint3::FastLength() const
{
    float fSquared = x * x + y * y + z * z;
    if (!ms_puiSqrtTable)
        return NiSqrt(fSquared); // before engine start-up: the exact length
    return TableSqrt(ms_puiSqrtTable, fSquared);
}

void NiPoint3::UnitizeVector()
{
    float fLength = FastLength();
    // A zero length gives a zero factor instead of a division by zero. Unlike Unitize there is no
    // 1e-6 cut-off, so short vectors are still scaled up.
    float fRecip = fLength == 0.0f ? 0.0f : 1.0f / fLength;
    x *= fRecip;
    y *= fRecip;
    z *= fRecip;
}

void NiPoint3::UnitizeVectors(NiPoint3* pkV, unsigned int uiCount, unsigned int uiStride)
{
    // Stepping in bytes lets the vectors sit inside larger records. Ten vectors take two rounds of
    // four and then two single steps.
    unsigned char* pc = reinterpret_cast<unsigned char*>(pkV);
    unsigned int i = 0;
    for (; i + 4 <= uiCount; i += 4)
    {
        reinterpret_cast<NiPoint3*>(pc)->UnitizeVector();
        reinterpret_cast<NiPoint3*>(pc + uiStride)->UnitizeVector();
        reinterpret_cast<NiPoint3*>(pc + 2 * uiStride)->UnitizeVector();
        reinterpret_cast<NiPoint3*>(pc + 3 * uiStride)->UnitizeVector();
        pc += 4 * uiStride;
    }
    for (; i < uiCount; i++)
    {
        reinterpret_cast<NiPoint3*>(pc)->UnitizeVector();
        pc += uiStride;
    }
}

void NiPoint3::AddWeighted(NiPoint3* pkDest, float fWeight, const NiPoint3* pkSrc, unsigned int uiCount)
{
    unsigned int i = 0;
    for (; i + 4 <= uiCount; i += 4)
    {
        for (unsigned int j = i; j < i + 4; j++)
        {
            pkDest[j].x += fWeight * pkSrc[j].x;
            pkDest[j].y += fWeight * pkSrc[j].y;
            pkDest[j].z += fWeight * pkSrc[j].z;
        }
    }
    for (; i < uiCount; i++)
    {
        pkDest[i].x += fWeight * pkSrc[i].x;
        pkDest[i].y += fWeight * pkSrc[i].y;
        pkDest[i].z += fWeight * pkSrc[i].z;
    }
}

NiPoint3 NiPoint3::Perpendicular(const NiPoint3& kV)
{
    float fX = NiAbs(kV.x);
    float fY = NiAbs(kV.y);
    float fZ = NiAbs(kV.z);
    NiPoint3 kAxis;
    // Picks the axis on which kV has its smallest component, so the two are never close to
    // parallel and the cross product keeps a usable length. (3,1,2) picks UNIT_Y, and the cross
    // product (-2,0,3) is then normalised. A zero kV gives zero.
    if (fY > fX)
        kAxis = fZ < fX ? UNIT_Z : UNIT_X;
    else
        kAxis = fY > fZ ? UNIT_Z : UNIT_Y;
    return kV.UnitCross(kAxis);
}

char* NiPoint3::GetViewerString(const char* pcPrefix) const
{
    if (!pcPrefix)
        pcPrefix = "";
    // The 64 covers the punctuation, the terminator and three %g numbers of at most 12 characters
    // each.
    size_t stLength = std::strlen(pcPrefix) + 64;
    return NiViewerStringFormat(static_cast<unsigned int>(stLength), "%s = (%g,%g,%g)", pcPrefix, x, y, z);
}

char* NiPoint3::GetViewerStringFixed(const char* pcLabel) const
{
    if (!pcLabel)
        pcLabel = "";
    return NiViewerStringFormat(static_cast<unsigned int>(std::strlen(pcLabel)) + 28, "%s = (%5.3f,%5.3f,%5.3f)",
                                pcLabel, static_cast<double>(x), static_cast<double>(y), static_cast<double>(z));
}

void NiPoint3::LoadBinary(NiBinaryStream& kStream)
{
    NiStreamLoadFields(kStream, x, y, z);
}

void NiPoint3::SaveBinary(NiBinaryStream& kStream) const
{
    NiStreamSaveFields(kStream, x, y, z);
}
