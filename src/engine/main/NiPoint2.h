#pragma once
#include <cstddef>

class NiBinaryStream;

class NiPoint2
{
public:
    float x, y;

    NiPoint2() : x(0.0f), y(0.0f) {}
    NiPoint2(float fX, float fY) : x(fX), y(fY) {}

    bool operator==(const NiPoint2& kPt) const { return x == kPt.x && y == kPt.y; }
    bool operator!=(const NiPoint2& kPt) const { return x != kPt.x || y != kPt.y; }
    NiPoint2 operator+(const NiPoint2& kPt) const { return NiPoint2(x + kPt.x, y + kPt.y); }
    NiPoint2 operator-(const NiPoint2& kPt) const { return NiPoint2(x - kPt.x, y - kPt.y); }
    NiPoint2 operator*(float fScalar) const { return NiPoint2(x * fScalar, y * fScalar); }

    float Length() const;
    // Normalises in place and returns the former length; a vector not longer than 1e-6
    // becomes zero and 0 is returned.
    float Unitize();

    void LoadBinary(NiBinaryStream& kStream);
    void SaveBinary(NiBinaryStream& kStream) const;

    static const NiPoint2 ZERO;
};
