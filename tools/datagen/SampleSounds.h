#pragma once
// The sample sounds: every effect and music that the sound table names, synthesised from a
// description (data/sounds/sounds.txt) and written loose under "Sound\" and "Bgm\" of a data
// folder and packed into "ref\sound.ref" under the names the archive lookup reduces full
// paths to ("Sound\<file>", "Bgm\<file>").
#include <cstdint>
#include <string>
#include <vector>

namespace datagen
{
struct SampleSound
{
    std::string file;
    bool music = false;
    float pitch = 440.0f;
    uint32_t lengthMs = 100;
    std::string shape;
};

constexpr int kSampleEffectRate = 22050;
constexpr int kSampleMusicRate = 44100;

// Reads the description; false with `error` set on a line it cannot read.
bool ReadSoundDescription(const std::string& path, std::vector<SampleSound>& sounds, std::string& error);
// The encoded file (WAV for effects, Ogg Vorbis for musics); empty on failure.
std::string SynthesiseSound(const SampleSound& sound);
// Writes every sound below the data folder and the archive; the number written, -1 on failure.
int WriteSampleSounds(const std::string& description, const std::string& dataFolder);
} // namespace datagen
