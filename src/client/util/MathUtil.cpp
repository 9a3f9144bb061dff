/*
 * Free functions that share no state beyond three constants, so calls may come in any order. The
 * two that turn one direction onto another need unit vectors, because they take the arc cosine of
 * the dot product as the angle. Interpolation factors are used as given: a factor outside 0 to 1
 * extrapolates.
 */
#include "client/util/MathUtil.h"

#include "client/util/Assert.h"
#include "engine/main/NiAVObject.h"
#include "engine/main/NiFrustumPlanes.h"
#include "engine/main/NiPlane.h"

#include <cmath>

namespace
{
const float TWO_PI = 6.2831855f;
const float HALF_PI = 1.5707964f;
const float PI = 3.1415927f;
} // namespace

NiQuaternion& EulerToQuaternion(NiQuaternion& out, float a, float b, float c)
{
    // Quaternions carry half of each angle. With a = pi and b = c = 0, sa is 1 and ca is about 0,
    // which gives (0, 1, 0, 0), half a turn about x.
    const double ca = std::cos(a * 0.5), sa = std::sin(a * 0.5);
    const double cb = std::cos(b * 0.5), sb = std::sin(b * 0.5);
    const double cc = std::cos(c * 0.5), sc = std::sin(c * 0.5);
    out.SetValues(static_cast<float>(sa * sb * sc + ca * cb * cc), static_cast<float>(sa * cb * cc - ca * sb * sc),
                  static_cast<float>(sa * sb * cc + ca * cb * sc), static_cast<float>(ca * sb * cc - sa * cb * sc));
    out.Normalize();
    return out;
}

NiQuaternion& RotationBetween(NiQuaternion& out, const NiPoint3& from, const NiPoint3& to, float t)
{
    const NiPoint3 axis = from.UnitCross(to);
    const float angle = std::acos(from.Dot(to));
    // Only the angle is scaled by t; the axis stays. For vectors 90 degrees apart and t = 0.5,
    // half is 0.3927, a turn of 45 degrees.
    const float half = angle * t * 0.5f;
    const float s = std::sin(half);
    out.SetValues(std::cos(half), axis.x * s, axis.y * s, axis.z * s);
    return out;
}

bool IntersectSegmentPlane(const NiPoint3& start, const NiPoint3& dir, const NiPoint3& point, const NiPoint3& normal,
                           float offset, NiPoint3& out)
{
    NiPlane plane(normal, point);
    plane.SetConstant(plane.GetConstant() + offset);
    const float d = normal.Dot(dir);
    // Rejects a segment that runs parallel to the plane or along the normal, which also keeps zero
    // out of the division below. On every false return out is left untouched.
    if (d >= 0.0f)
        return false;
    // With normal (0,0,1), point at the origin, offset 1, start z = 3 and dir z = -4, s is -(3 -
    // 1) / -4 = 0.5 and the hit lies at z = 1.
    const float s = -(normal.Dot(start) - plane.GetConstant()) / d;
    if (s < 0.0f || s > 1.0f)
        return false;
    out = start + dir * s;
    return true;
}

bool IsBoundInFrustum(const NiFrustumPlanes& planes, const NiAVObject* object)
{
    const NiBound& bound = object->GetWorldBound();
    for (unsigned int i = 0; i < NiFrustumPlanes::MAX_PLANES; i++)
    {
        const NiPlane& plane = planes.GetPlane(i);
        // A sphere that just touches a plane from behind counts as outside: radius 2 at distance
        // -2 fails, at -1.9 it passes. The test is conservative, since a sphere beyond a corner
        // may be behind no single plane and still give true.
        if (-bound.GetRadius() >= plane.GetNormal().Dot(bound.GetCenter()) - plane.GetConstant())
            return false;
    }
    return true;
}

float* LerpColor4(float* out, float t, const float* p, const float* q)
{
    // Each component is read before it is written, so out may be the same array as p or q.
    for (int i = 0; i < 4; i++)
        out[i] = p[i] + t * (q[i] - p[i]);
    return out;
}

float SqrtF(float x)
{
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

void ComputeSunColor(float t, float turbidity, const NiPoint3& wavelengths, NiColorA& out)
{
    // Folds the day about its middle, so t = 0.1 and t = 0.9 both give theta 0.628.
    const float x = t < 0.5f ? t : 1.0f - t;
    float theta = TWO_PI * x;
    if (theta < 0.0f)
        theta = 0.0f;
    // From t = 0.25 to 0.75 theta stays at a quarter turn. The cap also keeps the base of the
    // power below positive: 93.885 - 90 = 3.885.
    if (theta > HALF_PI)
        theta = HALF_PI;
    const float beta = static_cast<float>(0.046083658933639526 * turbidity - 0.04586026072502136);
    // About 1 at theta 0 and about 36.5 at the cap; the added power term keeps the divisor above
    // zero where the cosine vanishes.
    const float airMass = 1.0f / (std::cos(theta) + 0.15f * std::pow(93.885f - theta * 180.0f / PI, -1.253f));
    NiPoint3 tau;
    for (int i = 0; i < 3; i++)
    {
        const float lambda = wavelengths[i];
        // A wavelength that is not a positive number passes no light.
        if (!(lambda > 0.0f) || !std::isfinite(lambda))
        {
            tau[i] = 0.0f;
            continue;
        }
        const float rayleigh = std::exp(-0.008735f * airMass * std::pow(lambda, -4.08f));
        const float aerosol = std::exp(-beta * airMass * std::pow(lambda, -1.3f));
        tau[i] = rayleigh * aerosol;
    }
    // Scaling to unit length keeps the ratio of the channels and drops the overall dimming.
    NiPoint3::UnitizeVector(tau);
    out = NiColorA(tau.x, tau.y, tau.z, 0.0f);
}

float WrapIntoRange(float a, float range)
{
    KASSERT(range > 0);
    if (!(range > 0))
        return a;
    // The floor makes negative values wrap upwards: a = -1 with range 360 gives -1 + 360 = 359.
    const float wrapped = a - range * std::floor(a / range);
    // Rounding can land exactly on the range for a just below a multiple of it.
    return wrapped >= range || wrapped < 0 ? 0.0f : wrapped;
}

NiQuaternion MakeRotationBetween(const NiPoint3& a, const NiPoint3& b)
{
    float dot = a.Dot(b);
    // Rounding can push the dot product of unit vectors slightly past 1, where acos would give
    // NaN.
    dot = dot > 1.0f ? 1.0f : (dot < -1.0f ? -1.0f : dot);
    const float angle = std::acos(dot);
    NiPoint3 axis = a.Cross(b);
    if (axis.Unitize() == 0.0f)
    {
        // A zero cross product means parallel vectors; the angle tells the same direction, which
        // needs no turn, from the opposite one.
        if (angle < 1e-6f)
            return NiQuaternion(1.0f, 0.0f, 0.0f, 0.0f);
        // Opposite vectors: any axis normal to a.
        axis = std::fabs(a.x) < 0.9f ? a.Cross(NiPoint3(1.0f, 0.0f, 0.0f)) : a.Cross(NiPoint3(0.0f, 1.0f, 0.0f));
        axis.Unitize();
    }
    NiQuaternion q;
    q.FromAngleAxis(angle, axis);
    return q;
}

NiPoint3 LerpPoint3(float t, const NiPoint3& a, const NiPoint3& b)
{
    return a + (b - a) * t;
}
