#pragma once
// Contact of two spheres moving with constant velocities (displacement per unit of time)
// during the time [0, fTime].
#include "engine/main/NiBound.h"

// Whether the spheres touch at some time in [0, fTime].
bool NiTestMovingSpheres(float fTime, const NiBound& kSphere0, const NiPoint3& kVelocity0, const NiBound& kSphere1,
                         const NiPoint3& kVelocity1);

// The first contact: its time, point and (when wanted) the unit normal toward sphere 1 and
// its negation.
bool NiFindMovingSpheresIntersection(float fTime, const NiBound& kSphere0, const NiPoint3& kVelocity0,
                                     const NiBound& kSphere1, const NiPoint3& kVelocity1, float& fIntrTime,
                                     NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1);
