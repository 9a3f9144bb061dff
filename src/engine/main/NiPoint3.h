#pragma once
// Three single-precision components; a plain value copied by value.
#include <cmath>

class NiPoint3
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    NiPoint3() = default;
    NiPoint3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Scales to length 1 and returns the former length; a vector not longer than 1e-6
    // becomes (0, 0, 0) and 0 is returned.
    float Unitize()
    {
        float length = Length();
        if (length > 1e-6f)
        {
            float inverse = 1.0f / length;
            x *= inverse;
            y *= inverse;
            z *= inverse;
        }
        else
        {
            x = y = z = 0.0f;
            length = 0.0f;
        }
        return length;
    }
    NiPoint3 operator-(const NiPoint3& other) const { return NiPoint3(x - other.x, y - other.y, z - other.z); }
    NiPoint3& operator+=(const NiPoint3& other)
    {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }
};
