/*
 * Measures, normalises and streams two-component vectors; saving and loading share the order x, y.
 */
#include "engine/main/NiPoint2.h"

#include "engine/main/NiMath.h"
#include "engine/system/NiBinaryStream.h"

const NiPoint2 NiPoint2::ZERO(0.0f, 0.0f);

float NiPoint2::Length() const
{
    return NiSqrt(x * x + y * y);
}

float NiPoint2::Unitize()
{
    float fLength = Length();
    // The cut-off keeps the reciprocal from growing huge or infinite; (3,4) passes it, becomes
    // about (0.6,0.8) and returns 5.
    if (fLength > 1e-06f)
    {
        float fRecip = 1.0f / fLength;
        x *= fRecip;
        y *= fRecip;
    }
    else
    {
        x = 0.0f;
        y = 0.0f;
        fLength = 0.0f;
    }
    return fLength;
}

void NiPoint2::LoadBinary(NiBinaryStream& kStream)
{
    NiStreamLoadFields(kStream, x, y);
}

void NiPoint2::SaveBinary(NiBinaryStream& kStream) const
{
    NiStreamSaveFields(kStream, x, y);
}
