#pragma once
// The wait of a map load on its sections: given up once the progress has not changed for the
// time-out, so that a section that never loads cannot hold the scene.
#include "platform/os/Time.h"

#include <cstdint>

// How long a map load may show no progress, in milliseconds.
constexpr uint32_t MAP_LOAD_STALL_TIMEOUT = 30000;

// Tracks a loading wait: true once the value has not changed for the time-out.
class CMapLoadStallWatch
{
public:
    explicit CMapLoadStallWatch(uint32_t timeout) : m_timeout(timeout), m_lastChange(timeGetTime()) {}
    bool Stalled(float value)
    {
        const uint32_t now = timeGetTime();
        if (value != m_lastValue)
        {
            m_lastValue = value;
            m_lastChange = now;
            return false;
        }
        return now - m_lastChange >= m_timeout;
    }

private:
    uint32_t m_timeout;
    uint32_t m_lastChange;
    float m_lastValue = -1.0f;
};
