#pragma once
// Sounds made in memory and a sound system on OpenAL Soft's loopback device, rendered by the
// test: what the speakers would get, frame by frame.
#include "platform/os/ByteOrder.h"
#include "platform/sound/Fmod.h"
#include "platform/sound/OpenAlSound.h"
#include "platform/sound/SoundDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int kLoopbackRate = 48000;

// A 16-bit PCM WAV file of a sine (per channel: frequency, 0 for silence).
inline std::string LoopbackWav(int rate, uint32_t frames, std::vector<float> frequencies, float amplitude = 0.5f)
{
    const uint16_t channels = static_cast<uint16_t>(frequencies.size());
    const uint32_t dataBytes = frames * channels * 2u;
    std::string out(44 + dataBytes, '\0');
    uint8_t* p = reinterpret_cast<uint8_t*>(out.data());
    std::memcpy(p, "RIFF", 4);
    WriteLE32(p + 4, 36 + dataBytes);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    WriteLE32(p + 16, 16);
    WriteLE16(p + 20, 1);
    WriteLE16(p + 22, channels);
    WriteLE32(p + 24, static_cast<uint32_t>(rate));
    WriteLE32(p + 28, static_cast<uint32_t>(rate) * channels * 2u);
    WriteLE16(p + 32, static_cast<uint16_t>(channels * 2));
    WriteLE16(p + 34, 16);
    std::memcpy(p + 36, "data", 4);
    WriteLE32(p + 40, dataBytes);
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c)
        {
            double value =
                frequencies[c] > 0.0f ? amplitude * std::sin(2.0 * 3.14159265358979 * frequencies[c] * i / rate) : 0.0;
            WriteLE16(p + 44 + (i * channels + c) * 2u, static_cast<uint16_t>(static_cast<int16_t>(value * 32767.0)));
        }
    return out;
}

struct LoopbackLevels
{
    double left = 0.0;
    double right = 0.0;
    int crossings = 0; // zero crossings of the left channel
};

inline LoopbackLevels LoopbackMeasure(const std::vector<int16_t>& stereo)
{
    LoopbackLevels levels;
    const size_t frames = stereo.size() / 2;
    for (size_t i = 0; i < frames; ++i)
    {
        levels.left += static_cast<double>(stereo[2 * i]) * stereo[2 * i];
        levels.right += static_cast<double>(stereo[2 * i + 1]) * stereo[2 * i + 1];
        if (i > 0 && (stereo[2 * i - 2] < 0) != (stereo[2 * i] < 0))
            ++levels.crossings;
    }
    if (frames)
    {
        levels.left = std::sqrt(levels.left / frames) / 32767.0;
        levels.right = std::sqrt(levels.right / frames) / 32767.0;
    }
    return levels;
}

// Renders `ms` milliseconds on the current loopback device.
inline std::vector<int16_t> LoopbackRender(uint32_t ms)
{
    const int frames = static_cast<int>(static_cast<uint64_t>(ms) * kLoopbackRate / 1000u);
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2u);
    // In blocks, as a device would ask for them.
    const int block = kLoopbackRate / 100;
    for (int done = 0; done < frames; done += block)
        OsRenderSoundLoopback(out.data() + done * 2, std::min(block, frames - done));
    return out;
}
