#pragma once
// The sun: its direction from the time of day, its colour and the atmospheric scattering inputs
// blended between the two times of day of the current band, the constants of the daylight
// scattering model (Rayleigh and Mie scattering with a Henyey-Greenstein phase term), all
// published as global shader constants.
#include "engine/main/NiColor.h"
#include "engine/main/NiPoint3.h"

#include <cstdint>

class CBackGroundParam;
struct SBackGroundParamRecord;

class CSunManager
{
public:
    enum
    {
        CONSTANT_COUNT = 11
    };
    static const char* const ms_constantNames[CONSTANT_COUNT];

    CSunManager();

    void SetBackground(float tilt, const CBackGroundParam& set);
    void CopySunRecords(const SBackGroundParamRecord records[4]);
    void SetTime(float t);
    void Update(float, float);
    void Recompute();
    void ComputeScatteringConstants();

    void SetHg(float v) { m_hg = v < 0.0f ? 0.0f : v; }
    void SetRs(float v) { m_rs = v < 0.0f ? 0.0f : v; }
    void SetMs(float v) { m_ms = v < 0.0f ? 0.0f : v; }
    void SetIs(float v) { m_is = v < 0.0f ? 0.0f : v; }
    void SetEs(float v) { m_es = v < 0.0f ? 0.0f : v; }
    void SetRp(float v) { m_rp = v < 0.0f ? 0.0f : v; }
    float GetHg() const { return m_hg; }
    float GetRs() const { return m_rs; }
    float GetMs() const { return m_ms; }
    float GetIs() const { return m_is; }
    float GetEs() const { return m_es; }
    float GetRp() const { return m_rp; }
    float GetTime() const { return m_time; }
    const float* GetWavelengths(int32_t time) const { return m_wavelengths[time & 3]; }
    const NiColorA& GetAttenuatedColor(int32_t time) const { return m_attenuated[time & 3]; }

    const NiPoint3& GetSunDirection() const { return m_sunDirection; }
    const NiColorA& GetSunColor() const { return m_sunColor; }
    const NiColorA& GetAmbient() const { return m_ambient; }
    // One of the eleven scattering constants, in the order of ms_constantNames.
    const float* GetConstant(int32_t i) const { return m_constants[i]; }

private:
    float m_hg = 0.98f, m_rs = 0.06f, m_ms = 0.001f, m_is = 0.27f, m_es = 1.33f, m_rp = 0.1f;
    float m_constants[CONSTANT_COUNT][4] = {};
    float m_time = 1.0f;
    float m_timeGate = 0.001f;
    float m_intensity = 1.0f;
    float m_tilt = 0.0f;
    NiPoint3 m_sunDirection{0.0f, 0.0f, 1.0f};
    NiColorA m_ambient{0.0f, 0.0f, 0.0f, 0.0f};
    NiColorA m_sunColor{1.0f, 0.8f, 0.8f, 1.0f};
    float m_wavelengths[4][3] = {};
    NiColorA m_attenuated[4];
    float m_hgRsMs[4][3] = {};
    float m_isEsRp[4][3] = {};
};

// Blends the set's current values between the two times of day of the current band.
void BlendBackgroundParams(CBackGroundParam& set);
