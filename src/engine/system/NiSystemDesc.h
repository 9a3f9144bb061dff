#pragma once
// What the engine knows of the machine it runs on: created at memory start-up, released at
// memory shut-down.
#include <cstdint>

class NiSystemDesc
{
public:
    uint32_t GetNumberOfProcessors() const { return m_uiNumberOfProcessors; }
    // Ticks per second of the clock the engine times itself with.
    float GetPerformanceCounterHz() const { return m_fPerformanceCounterHz; }
    bool IsLittleEndian() const { return true; }

    // The description; only valid between memory start-up and shut-down.
    static const NiSystemDesc& GetSystemDesc();
    static void InitSystemDesc();
    static void ShutdownSystemDesc();

private:
    uint32_t m_uiNumberOfProcessors = 1;
    float m_fPerformanceCounterHz = 1000.0f;
};
