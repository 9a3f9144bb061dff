#include "client/objects/PosCalc.h"

#include "client/net/ServerInputReport.h"

#include <cmath>

namespace
{
constexpr float kPosCalcPi = 3.14159265358979f;
constexpr float kPosCalcTwoPi = 2.0f * kPosCalcPi;
} // namespace

void CPosCalc::Init(int32_t startTime, const NiPoint3& startPos, const NiPoint3& direction, float speed, float accel,
                    float turnRate)
{
    NiPoint3 unit = direction;
    if (!std::isfinite(unit.x) || !std::isfinite(unit.y) || !std::isfinite(unit.z))
        unit = NiPoint3(0, 0, 0);
    unit.Unitize();
    if (0 == unit.x && 0 == unit.y)
    {
        // Server input: straight up, straight down or no direction at all. Heading 0 then.
        if (1 == unit.z)
            SERVER_INPUT_REPORT("CPosCalc::Init: 0!=dirVec.x || 0!=dirVec.y || 1!=dirVec.z");
        else if (-1 == unit.z)
            SERVER_INPUT_REPORT("CPosCalc::Init: 0!=dirVec.x || 0!=dirVec.y || -1!=dirVec.z");
        else
            SERVER_INPUT_REPORT("CPosCalc::Init: 0!=normalizedLen (direction %f %f %f)", direction.x, direction.y,
                                direction.z);
    }
    NiPoint3 flat(unit.x, unit.y, 0);
    if (flat.Unitize() == 0)
        flat = NiPoint3(0, -1, 0);

    Start(startTime, startPos, speed, accel, DirectionToHeading(flat.x, flat.y), turnRate, unit, flat);
}

void CPosCalc::InitWithHeading(int32_t startTime, const NiPoint3& startPos, float speed, float accel, float heading,
                               float turnRate)
{
    NiPoint3 flat(0, 0, 0);
    HeadingToDirection(heading, flat.x, flat.y);
    Start(startTime, startPos, speed, accel, heading, turnRate, flat, flat);
}

void CPosCalc::Start(int32_t startTime, const NiPoint3& startPos, float speed, float accel, float heading,
                     float turnRate, const NiPoint3& direction, const NiPoint3& flat)
{
    m_heading = heading;
    m_bActive = true;
    m_startTime = startTime;
    m_speed = speed;
    m_accel = accel;
    m_turnRate = turnRate;
    if (0 != turnRate)
    {
        StartCircle(startPos, flat);
        return;
    }
    m_bCircular = false;
    m_startPos = startPos;
    m_velocity = direction * speed;
    m_accelVector = direction * accel;
}

void CPosCalc::StartCircle(const NiPoint3& startPos, const NiPoint3& flat)
{
    if (0 != m_accel)
        SERVER_INPUT_REPORT("CPosCalc::Init: 0 == accel (%f with turn rate %f)", m_accel, m_turnRate);
    m_bCircular = true;
    m_accel = 0;
    m_startPos = startPos;
    // The circle's centre lies to the right of the direction, one radius away.
    const NiPoint3 right = NiPoint3(0, 0, 1).Cross(flat);
    m_radius = m_speed / m_turnRate;
    m_center = startPos + right * m_radius;
    // A circle stays level: nothing of an earlier straight start carries over.
    m_velocity = NiPoint3(0, 0, 0);
    m_accelVector = NiPoint3(0, 0, 0);
}

float CPosCalc::SecondsSinceStart(int32_t time) const
{
    // Signed difference: server clocks near the wrap still give the right span.
    const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(time) - static_cast<uint32_t>(m_startTime));
    return elapsed > 0 ? static_cast<float>(elapsed) * 0.001f : 0.0f;
}

void CPosCalc::GetState(int32_t time, NiPoint3& position, float& heading, float& speed) const
{
    if (!m_bActive)
        return;
    const float t = SecondsSinceStart(time);
    if (m_bCircular)
    {
        heading = m_heading + m_turnRate * t;
        const float d = heading - kPosCalcPi / 2;
        position = m_center + NiPoint3(std::sin(d), -std::cos(d), 0) * m_radius;
        position.z += m_velocity.z * t;
        speed = m_speed;
        return;
    }
    position = m_startPos + (m_accelVector * (t / 2) + m_velocity) * t;
    heading = m_heading;
    speed = m_speed + m_accel * t;
}

NiPoint3& CPosCalc::GetVelocity(NiPoint3& velocity, int32_t time) const
{
    velocity = m_velocity + m_accelVector * SecondsSinceStart(time);
    return velocity;
}

float CPosCalc::DirectionToHeading(float x, float y)
{
    x = x < -1 ? -1 : (x > 1 ? 1 : x);
    y = y < -1 ? -1 : (y > 1 ? 1 : y);
    float a1 = std::asin(x);
    if (a1 < 0)
        a1 += kPosCalcTwoPi;
    const float a2 = kPosCalcPi - std::asin(x);
    const float b = std::acos(-y);
    const float b2 = kPosCalcTwoPi - b;
    if (IsNearlyEqual(a1, b) || IsNearlyEqual(a1, b2))
        return a1;
    if (IsNearlyEqual(a2, b) || IsNearlyEqual(a2, b2))
        return a2;
    SERVER_INPUT_REPORT("CPosCalc::DirectionToHeading: false (%f %f)", x, y);
    return 0;
}

void CPosCalc::HeadingToDirection(float heading, float& x, float& y)
{
    x = std::sin(heading);
    y = -std::cos(heading);
}

bool CPosCalc::IsNearlyEqual(float a, float b)
{
    return a == b || (a < b ? a + 0.01f > b : b + 0.01f > a);
}
