#pragma once
// Three-component point or vector.
#include <cstddef>

#include <cstdint>

class NiBinaryStream;

class NiPoint3
{
public:
    float x, y, z;

    NiPoint3() : x(0.0f), y(0.0f), z(0.0f) {}
    NiPoint3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    bool operator==(const NiPoint3& kPt) const { return x == kPt.x && y == kPt.y && z == kPt.z; }
    bool operator!=(const NiPoint3& kPt) const { return x != kPt.x || y != kPt.y || z != kPt.z; }

    NiPoint3 operator+(const NiPoint3& kPt) const { return NiPoint3(x + kPt.x, y + kPt.y, z + kPt.z); }
    NiPoint3 operator-(const NiPoint3& kPt) const { return NiPoint3(x - kPt.x, y - kPt.y, z - kPt.z); }
    NiPoint3 operator-() const { return NiPoint3(-x, -y, -z); }
    NiPoint3 operator*(float fScalar) const { return NiPoint3(x * fScalar, y * fScalar, z * fScalar); }
    // The reciprocal is taken once and each component multiplied by it.
    NiPoint3 operator/(float fScalar) const
    {
        float fRecip = 1.0f / fScalar;
        return NiPoint3(x * fRecip, y * fRecip, z * fRecip);
    }
    NiPoint3& operator+=(const NiPoint3& kPt)
    {
        x += kPt.x;
        y += kPt.y;
        z += kPt.z;
        return *this;
    }
    NiPoint3& operator-=(const NiPoint3& kPt)
    {
        x -= kPt.x;
        y -= kPt.y;
        z -= kPt.z;
        return *this;
    }
    NiPoint3& operator*=(float fScalar)
    {
        x *= fScalar;
        y *= fScalar;
        z *= fScalar;
        return *this;
    }

    // Multiplies each coordinate by the other point's coordinate of the same axis.
    NiPoint3& ComponentMultiply(const NiPoint3& kPt)
    {
        x *= kPt.x;
        y *= kPt.y;
        z *= kPt.z;
        return *this;
    }

    float Dot(const NiPoint3& kPt) const { return x * kPt.x + y * kPt.y + z * kPt.z; }
    NiPoint3 Cross(const NiPoint3& kPt) const
    {
        return NiPoint3(y * kPt.z - z * kPt.y, z * kPt.x - x * kPt.z, x * kPt.y - y * kPt.x);
    }
    float LengthSquared() const { return x * x + y * y + z * z; }
    float SqrLength() const { return LengthSquared(); }
    float Length() const;
    // Normalises in place and returns the former length; a vector not longer than 1e-6
    // becomes zero and 0 is returned.
    float Unitize();
    // The normalised cross product; zero when the cross product is not longer than 1e-6.
    NiPoint3 UnitCross(const NiPoint3& kPt) const;

    // Length and normalisation through the fast square-root table (seven mantissa bits).
    float FastLength() const;
    void UnitizeVector();
    static void UnitizeVector(NiPoint3& kPt) { kPt.UnitizeVector(); }

    // Normalises uiCount vectors uiStride bytes apart with the fast normalisation.
    static void UnitizeVectors(NiPoint3* pkV, unsigned int uiCount, unsigned int uiStride);
    // pkDest[i] += fWeight * pkSrc[i] for uiCount tightly packed vectors.
    static void AddWeighted(NiPoint3* pkDest, float fWeight, const NiPoint3* pkSrc, unsigned int uiCount);
    // A unit vector perpendicular to kV.
    static NiPoint3 Perpendicular(const NiPoint3& kV);

    // "label = (x,y,z)", allocated with NiMemAlloc; the caller frees it with NiMemFree.
    char* GetViewerString(const char* pcPrefix) const;
    // "label = (x,y,z)" with three decimals, allocated the same way.
    char* GetViewerStringFixed(const char* pcLabel) const;

    void LoadBinary(NiBinaryStream& kStream);
    void SaveBinary(NiBinaryStream& kStream) const;

    // The fast square-root table, made at engine start-up and released at shut-down.
    static void CreateSqrtTable();
    static void DestroySqrtTable();
    static const uint32_t* GetSqrtTable() { return ms_puiSqrtTable; }

    static const NiPoint3 ZERO;
    static const NiPoint3 UNIT_X;
    static const NiPoint3 UNIT_Y;
    static const NiPoint3 UNIT_Z;

private:
    static uint32_t* ms_puiSqrtTable;
};

inline NiPoint3 operator*(float fScalar, const NiPoint3& kPt)
{
    return kPt * fScalar;
}
