#pragma once
// Server-driven motion: from a start time, position, direction, speed and either an
// acceleration (straight motion) or a turn rate (circular motion at constant speed), the
// position, heading and speed at any later server time. Heading h faces (sin h, -cos h).
#include "engine/main/NiPoint3.h"

#include <cstdint>

class CPosCalc
{
public:
    // Starts a motion from a direction vector. A direction with no horizontal part is
    // reported and faces heading 0; an acceleration given with a turn rate is dropped.
    void Init(int32_t startTime, const NiPoint3& startPos, const NiPoint3& direction, float speed, float accel,
              float turnRate);
    void InitWithHeading(int32_t startTime, const NiPoint3& startPos, float speed, float accel, float heading,
                         float turnRate);
    // The state at a server time (a time before the start counts as the start). Nothing is
    // written before the first start.
    void GetState(int32_t time, NiPoint3& position, float& heading, float& speed) const;
    NiPoint3& GetVelocity(NiPoint3& velocity, int32_t time) const;

    bool IsActive() const { return m_bActive; }
    int32_t GetStartTime() const { return m_startTime; }
    bool IsCircular() const { return m_bCircular; }

    static float DirectionToHeading(float x, float y);
    static void HeadingToDirection(float heading, float& x, float& y);
    static bool IsNearlyEqual(float a, float b);

private:
    // The motion from its start: along direction, or (with a turn rate) round a circle whose
    // first heading is flat's.
    void Start(int32_t startTime, const NiPoint3& startPos, float speed, float accel, float heading, float turnRate,
               const NiPoint3& direction, const NiPoint3& flat);
    void StartCircle(const NiPoint3& startPos, const NiPoint3& flat);
    float SecondsSinceStart(int32_t time) const;

    int32_t m_startTime = 0;
    float m_speed = 0;
    float m_accel = 0;
    NiPoint3 m_velocity = NiPoint3(0, 0, 0);
    NiPoint3 m_accelVector = NiPoint3(0, 0, 0);
    NiPoint3 m_startPos = NiPoint3(0, 0, 0);
    NiPoint3 m_center = NiPoint3(0, 0, 0);
    float m_heading = 0;
    float m_turnRate = 0;
    float m_radius = 0;
    bool m_bCircular = false;
    bool m_bActive = false;
};
