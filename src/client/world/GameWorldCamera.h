#pragma once
// What the world's camera step leaves for others: the eye's world position after the last
// camera update.
#include "engine/main/NiPoint3.h"

#include <cstdint>

struct STallInfo;

extern NiPoint3 g_cameraPosition;

// One frame of the camera's height above the player: the base height of the shape on foot or of
// the ride kind (kinds outside the table keep the height on foot), plus the extra height eased
// at 8 units a second toward its target (the sitting alternative or the eye addition, scaled by
// the zoom share: 1 up to distance 6.1, 0 at the maximum). Null info gives 13.5, reported.
float CameraHeightStep(const STallInfo* tall, int32_t vehicleType, bool sitting, float distance, float maxDistance,
                       float dt, float& extra);
