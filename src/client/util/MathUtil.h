#pragma once
// Maths helpers of the game code on top of the engine's value types: Euler
// angles, rotations between directions, a segment against a plane, a bound
// against the culling planes, colour interpolation and the colour of sunlight.
#include "engine/main/NiColor.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiQuaternion.h"

class NiAVObject;
class NiFrustumPlanes;

// Qz(b) * Qy(c) * Qx(a): a about x, b about z, c about y; normalised.
NiQuaternion& EulerToQuaternion(NiQuaternion& out, float a, float b, float c);
// The part t of the rotation that turns the unit vector from onto the unit vector to.
NiQuaternion& RotationBetween(NiQuaternion& out, const NiPoint3& from, const NiPoint3& to, float t);
// The segment start + s * dir (s in 0..1) against the plane through point with the
// given normal, moved by offset along it. Only a segment entering against the normal hits.
bool IntersectSegmentPlane(const NiPoint3& start, const NiPoint3& dir, const NiPoint3& point, const NiPoint3& normal,
                           float offset, NiPoint3& out);
// False when the object's world bound lies wholly behind one of the six planes.
bool IsBoundInFrustum(const NiFrustumPlanes& planes, const NiAVObject* object);
float* LerpColor4(float* out, float t, const float* p, const float* q);
float SqrtF(float x);
// a - range * floor(a / range): a value in [0, range). A range of 0 or less is reported and
// gives a unchanged.
float WrapIntoRange(float a, float range);
// The rotation that turns the unit vector a onto the unit vector b (axis a x b, angle the arc
// cosine of a . b). Opposite vectors turn half a turn about an axis normal to a.
NiQuaternion MakeRotationBetween(const NiPoint3& a, const NiPoint3& b);
// a + (b - a) * t.
NiPoint3 LerpPoint3(float t, const NiPoint3& a, const NiPoint3& b);
// Sunlight after the atmosphere at the day fraction t (0..1) for the turbidity and the
// wavelengths (micrometres) of the three colour channels; alpha is 0. A wavelength that is not
// above 0 gives its channel 0; all three 0 stay 0.
void ComputeSunColor(float t, float turbidity, const NiPoint3& wavelengths, NiColorA& out);
