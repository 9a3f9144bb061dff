/*
 * Declares a plain value type for rotations whose componentwise operators, products and
 * interpolation return new objects. No setter or arithmetic operator renormalises, so a caller
 * that changes components or adds quaternions must call Normalize or FastNormalize before using
 * the result as a rotation. FastNormalize suits small drift, Normalize arbitrary nonzero lengths.
 */
#pragma once
// Rotation quaternion, scalar part first.
#include "engine/main/NiMatrix3.h"

class NiBinaryStream;

class NiQuaternion
{
public:
    // The default is the identity rotation, not all zeros.
    NiQuaternion() : m_fW(1.0f), m_fX(0.0f), m_fY(0.0f), m_fZ(0.0f) {}
    NiQuaternion(float fW, float fX, float fY, float fZ) : m_fW(fW), m_fX(fX), m_fY(fY), m_fZ(fZ) {}

    float GetW() const { return m_fW; }
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetZ() const { return m_fZ; }
    void SetW(float f) { m_fW = f; }
    void SetX(float f) { m_fX = f; }
    void SetY(float f) { m_fY = f; }
    void SetZ(float f) { m_fZ = f; }
    void SetValues(float fW, float fX, float fY, float fZ)
    {
        m_fW = fW;
        m_fX = fX;
        m_fY = fY;
        m_fZ = fZ;
    }

    // Compares components exactly. A quaternion and its negation describe the same rotation but
    // compare unequal.
    bool operator==(const NiQuaternion& q) const
    {
        return m_fW == q.m_fW && m_fX == q.m_fX && m_fY == q.m_fY && m_fZ == q.m_fZ;
    }
    bool operator!=(const NiQuaternion& q) const { return !(*this == q); }
    NiQuaternion operator+(const NiQuaternion& q) const
    {
        return NiQuaternion(m_fW + q.m_fW, m_fX + q.m_fX, m_fY + q.m_fY, m_fZ + q.m_fZ);
    }
    NiQuaternion operator-(const NiQuaternion& q) const
    {
        return NiQuaternion(m_fW - q.m_fW, m_fX - q.m_fX, m_fY - q.m_fY, m_fZ - q.m_fZ);
    }
    NiQuaternion operator-() const { return NiQuaternion(-m_fW, -m_fX, -m_fY, -m_fZ); }
    NiQuaternion operator*(float c) const { return NiQuaternion(c * m_fW, c * m_fX, c * m_fY, c * m_fZ); }
    NiQuaternion operator*(const NiQuaternion& q) const;

    static float Dot(const NiQuaternion& p, const NiQuaternion& q);
    // Equals the inverse rotation only at unit length.
    NiQuaternion Conjugate() const { return NiQuaternion(m_fW, -m_fX, -m_fY, -m_fZ); }
    // Divides by the length (no zero test).
    void Normalize();
    // An approximate normalisation for quaternions near unit length.
    void FastNormalize();

    void FromRotation(const NiMatrix3& kRot);
    void ToRotation(NiMatrix3& kRot) const;
    void FromAngleAxis(float fAngle, const NiPoint3& kAxis);
    void ToAngleAxis(float& fAngle, NiPoint3& kAxis) const;

    // Log and Exp work with half angles, since w is the cosine of half the rotation angle.
    static NiQuaternion Log(const NiQuaternion& q);
    static NiQuaternion Exp(const NiQuaternion& q);
    // A fast approximation of spherical interpolation; q is not flipped to the shorter arc.
    static NiQuaternion Slerp(float fT, const NiQuaternion& p, const NiQuaternion& q);
    // Derives the inner control point at key q1 from its neighbours q0 and q2, for use as a or b
    // in Squad.
    static NiQuaternion Intermediate(const NiQuaternion& q0, const NiQuaternion& q1, const NiQuaternion& q2);
    static NiQuaternion Squad(float fT, const NiQuaternion& p, const NiQuaternion& a, const NiQuaternion& b,
                              const NiQuaternion& q);

    // "label: (w=..,x=..,y=..,z=..)"; the caller frees it with NiMemFree.
    char* GetViewerString(const char* pcPrefix) const;

    void LoadBinary(NiBinaryStream& kStream);
    // Snaps components within 1e-8 of zero to exactly zero first.
    void SaveBinary(NiBinaryStream& kStream);

    static const NiQuaternion IDENTITY;

    // The order and tight packing matter: ToRotation's vector path loads all four floats starting
    // at m_fW, and a static_assert there guards the layout.
    float m_fW, m_fX, m_fY, m_fZ;
};

inline NiQuaternion operator*(float c, const NiQuaternion& q)
{
    return q * c;
}
