/*
 * Turns the time of day into the sun's direction, colour and scattering constants and hands them
 * to the shaders by name. SetBackground loads the four records of a map and attenuates each colour
 * once; from then on SetTime moves the clock and Update picks the band and blend and recomputes.
 * Band and blend are kept outside the class, in shared time-of-day state that
 * BlendBackgroundParams reads too, so that function has to run after the sun's update to match the
 * same moment. SetTime alone publishes nothing.
 */
#include "client/terrain/SunManager.h"

#include "client/terrain/BackgroundParam.h"
#include "client/terrain/Terrain.h"
#include "client/terrain/TimeOfDay.h"
#include "client/util/Assert.h"
#include "client/util/MathUtil.h"

#include <cmath>
#include <cstring>

namespace
{
// Red, green and blue coefficients. The fourth element is 1, so after SunScale it carries the
// scale itself: with Rs = 0.06, Beta1 ends in 0.06.
constexpr float kSunRayleighBeta[4] = {0.000697153f, 0.00117891f, 0.0024446f, 1.0f};
constexpr float kSunRayleighAngularBeta[4] = {4.16082e-05f, 7.03612e-05f, 0.000145901f, 1.0f};
constexpr float kSunMieBeta[4] = {0.0057406f, 0.00739969f, 0.0105143f, 1.0f};
constexpr float kSunMieAngularBeta[4] = {0.00133379f, 0.00173466f, 0.00249762f, 1.0f};
constexpr float kSunSoilReflectivity[4] = {0.138f, 0.113f, 0.08f, 1.0f};
// The base-2 logarithm of e: 2 raised to (x * this) equals e raised to x.
constexpr float kSunLog2e = 1.442695f;

void SunScale(float out[4], const float in[4], float s)
{
    for (int i = 0; i < 4; ++i)
        out[i] = in[i] * s;
}

void SunSet(float out[4], float a, float b, float c, float d)
{
    out[0] = a, out[1] = b, out[2] = c, out[3] = d;
}

// The bands' from and to times: Dawn-Noon, Noon-Dusk, Dusk-MidNight, MidNight-Dawn, Dawn-Noon.
bool SunBandTimes(int32_t band, int32_t& from, int32_t& to)
{
    // On false both outputs stay as the caller set them.
    if (band < 0 || band > 4)
        return false;
    CBackGroundParam::GetBandTimes(band, from, to);
    return true;
}
} // namespace

const char* const CSunManager::ms_constantNames[CONSTANT_COUNT] = {
    "Beta1", "Beta2",     "BetaD1",          "BetaD2",          "SumBeta1Beta2", "Log2eBetaSum", "RcpSumBeta1Beta2",
    "HG",    "Constants", "TermMultipliers", "SoilReflectivity"};

CSunManager::CSunManager()
{
    ComputeScatteringConstants();
}

void CSunManager::SetBackground(float tilt, const CBackGroundParam& set)
{
    CopySunRecords(set.m_backgroundSteps);
    // A NaN or infinite tilt would otherwise spoil every later sun direction.
    m_tilt = std::isfinite(tilt) ? tilt : 0.0f;
    // Wraps to 0, the start of the day.
    SetTime(1.0f);
}

void CSunManager::CopySunRecords(const SBackGroundParamRecord records[4])
{
    for (int i = 0; i < 4; ++i)
    {
        const SSunScatterRecord& sun = records[i].sun;
        const float w[3] = {sun.sunColor.r, sun.sunColor.g, sun.sunColor.b};
        std::memcpy(m_wavelengths[i], w, sizeof(w));
        const float hgRsMs[3] = {sun.hgRsMs.r, sun.hgRsMs.g, sun.hgRsMs.b};
        const float isEsRp[3] = {sun.isEsRp.r, sun.isEsRp.g, sun.isEsRp.b};
        std::memcpy(m_hgRsMs[i], hgRsMs, sizeof(hgRsMs));
        std::memcpy(m_isEsRp[i], isEsRp, sizeof(isEsRp));
        // Done once per record, at the start time of its band, so that a frame only has to
        // interpolate between two finished colours.
        ComputeSunColor(GetTimeOfDayBandStart(i), 2.0f, NiPoint3(w[0], w[1], w[2]), m_attenuated[i]);
    }
}

void CSunManager::SetTime(float t)
{
    if (!std::isfinite(t))
        t = 0.0f;
    // The result lies in [0, 1). For -2.5: adding 1 gives -1.5, fmod keeps the sign and leaves
    // -0.5, and the second addition gives 0.5.
    m_time = t;
    if (m_time < 0.0f)
        m_time += 1.0f;
    m_time = std::fmod(m_time, 1.0f);
    // More than a day back still lands inside the day.
    if (m_time < 0.0f)
        m_time += 1.0f;
    if (m_time >= 1.0f)
        m_time = 0.0f;
}

void CSunManager::Update(float, float)
{
    if (m_timeGate == 0.0f)
        return;
    // Index and blend must be stored before Recompute, which reads them back from the shared
    // state. Both float arguments are ignored: time moves only through SetTime.
    const int32_t band = GetTimeOfDayBand(m_time);
    SetTimeOfDayIndex(band);
    SetTimeOfDayBlend(GetTimeOfDayBandBlend(band, m_time));
    Recompute();
}

void CSunManager::Recompute()
{
    const float a = 6.2831855f * m_time;
    // Already of unit length, whatever the tilt: with tilt 0, time 0 gives (0, 0, 1) and time 0.25
    // gives (0, 1, 0).
    m_sunDirection = NiPoint3(std::sin(m_tilt) * std::cos(a), std::sin(a), std::cos(m_tilt) * std::cos(a));
    int32_t from = 0, to = 0;
    // For a band outside 0 to 4 from and to stay 0, so the first record is used unblended.
    if (!SunBandTimes(GetTimeOfDayIndex(), from, to))
        KASSERT(false);
    const float w = GetTimeOfDayBlend();
    const NiColorA& c0 = m_attenuated[from];
    const NiColorA& c1 = m_attenuated[to];
    m_sunColor = NiColorA(c0.r + (c1.r - c0.r) * w, c0.g + (c1.g - c0.g) * w, c0.b + (c1.b - c0.b) * w,
                          c0.a + (c1.a - c0.a) * w);
    float v[2][3];
    for (int k = 0; k < 3; ++k)
    {
        v[0][k] = m_hgRsMs[from][k] + (m_hgRsMs[to][k] - m_hgRsMs[from][k]) * w;
        v[1][k] = m_isEsRp[from][k] + (m_isEsRp[to][k] - m_isEsRp[from][k]) * w;
    }
    // The setters raise negative values to 0, and they have to come before
    // ComputeScatteringConstants, which reads the members they write.
    SetHg(v[0][0]);
    SetRs(v[0][1]);
    SetMs(v[0][2]);
    SetIs(v[1][0]);
    SetEs(v[1][1]);
    SetRp(v[1][2]);
    ComputeScatteringConstants();
    // Replaces the alpha interpolated above: the shaders get the intensity there, 100 for an
    // intensity of 1.
    m_sunColor.a = m_intensity * 100.0f;
    // Red and green grow with the blend while blue stays fixed: w = 0.5 gives (0.15, 0.1, 0.25).
    m_ambient = NiColorA(0.3f * w, 0.2f * w, 0.25f, 0.0f);
    CTerrain::SetGlobalShaderConstant("sun_light_vec", 12, &m_sunDirection);
    CTerrain::SetGlobalShaderConstant("sun_color", 16, &m_sunColor);
    CTerrain::SetGlobalShaderConstant("ambient_light", 16, &m_ambient);
}

void CSunManager::ComputeScatteringConstants()
{
    float(&c)[CONSTANT_COUNT][4] = m_constants;
    SunScale(c[0], kSunRayleighBeta, m_rs);
    SunScale(c[1], kSunMieBeta, m_ms);
    SunScale(c[2], kSunRayleighAngularBeta, m_rs);
    SunScale(c[3], kSunMieAngularBeta, m_ms);
    // Entries 5 and 6 are derived from this sum, so it must be complete first.
    for (int i = 0; i < 4; ++i)
        c[4][i] = c[0][i] + c[1][i];
    SunScale(c[5], c[4], kSunLog2e);
    // A channel whose sum is 0 (Rs and Ms both 0) has no reciprocal: 0, never infinity.
    for (int i = 0; i < 3; ++i)
        c[6][i] = c[4][i] != 0.0f ? 1.0f / c[4][i] : 0.0f;
    c[6][3] = 0.0f;
    // With Hg = 0.98 this is (0.02, 1.9604, 1.96, 1), the g terms of the phase function worked out
    // once here.
    SunSet(c[7], 1.0f - m_hg, 1.0f + m_hg * m_hg, 2.0f * m_hg, 1.0f);
    SunSet(c[8], 1.0f, kSunLog2e, 0.5f, 0.0f);
    SunSet(c[9], m_is, m_es, 2.0f, 0.0f);
    SunScale(c[10], kSunSoilReflectivity, m_rp);
    for (int i = 0; i < CONSTANT_COUNT; ++i)
        CTerrain::SetGlobalShaderConstant(ms_constantNames[i], 16, c[i]);
}

void BlendBackgroundParams(CBackGroundParam& set)
{
    // An index outside the five bands leaves the set unchanged.
    const int32_t band = GetTimeOfDayIndex();
    if (band < 0 || band > 4)
        return;
    ApplyBackgroundParamByTime(set, band, GetTimeOfDayBlend());
}
