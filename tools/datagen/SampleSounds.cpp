/*
 * Turns a text list of sounds into playable files: each parsed line becomes float samples, which
 * libsndfile encodes into a string in memory. Those bytes are then written twice, as a loose file
 * and as an entry of one archive, so both copies are identical. The archive is written after the
 * last sound, so a failure on the way leaves loose files but no new archive. Nothing depends on
 * the clock or on a random seed, so the samples are the same on each run.
 */
#include "datagen/SampleSounds.h"

#include "datagen/RefWriter.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace datagen
{
namespace
{
constexpr double kSoundPi = 3.14159265358979323846;

// The bytes libsndfile writes, kept in memory.
struct SoundSink
{
    std::string bytes;
    sf_count_t offset = 0;

    // The five callbacks receive the sink as `user`, and their order in the SF_VIRTUAL_IO
    // initialiser below must match that struct.
    static sf_count_t Length(void* user)
    {
        return static_cast<sf_count_t>(static_cast<SoundSink*>(user)->bytes.size());
    }
    static sf_count_t Seek(sf_count_t offset, int whence, void* user)
    {
        SoundSink* sink = static_cast<SoundSink*>(user);
        sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? sink->offset : Length(user);
        // A position before the start is refused and the offset kept; one past the end is
        // accepted, and a later Write fills the gap with zeros.
        if (base + offset < 0)
            return -1;
        sink->offset = base + offset;
        return sink->offset;
    }
    static sf_count_t Read(void* out, sf_count_t count, void* user)
    {
        SoundSink* sink = static_cast<SoundSink*>(user);
        sf_count_t left = Length(user) - sink->offset;
        sf_count_t n = count < left ? count : left;
        if (n <= 0)
            return 0;
        std::memcpy(out, sink->bytes.data() + sink->offset, static_cast<size_t>(n));
        sink->offset += n;
        return n;
    }
    static sf_count_t Write(const void* data, sf_count_t count, void* user)
    {
        SoundSink* sink = static_cast<SoundSink*>(user);
        size_t end = static_cast<size_t>(sink->offset + count);
        // Grows only when the write passes the end: libsndfile goes back to complete a WAV header,
        // and that must overwrite bytes in place without cutting off the samples behind them.
        if (sink->bytes.size() < end)
            sink->bytes.resize(end);
        std::memcpy(&sink->bytes[static_cast<size_t>(sink->offset)], data, static_cast<size_t>(count));
        sink->offset += count;
        return count;
    }
    static sf_count_t Tell(void* user) { return static_cast<SoundSink*>(user)->offset; }
};

// One sample of an effect at time t of length `length` seconds.
float EffectSample(const SampleSound& sound, double t, double length, uint32_t& noise)
{
    // Ramps up over the first 5 ms and down over the last 20 ms, so the effect starts and ends
    // near silence and does not crack: at t = 0.0025 the factor is 0.5.
    const double fade = std::fmin(1.0, (length - t) / 0.02) * std::fmin(1.0, t / 0.005);
    // In the sweep the factor bends the phase, so the heard pitch is pitch * (1 - 0.8 t / length)
    // and falls to a fifth by the end. The bell divides by 1.4 because its two partials add up to
    // 1 + 0.4. An unknown shape gives a plain sine.
    double value = 0.0;
    if (sound.shape == "click")
        value = std::sin(2 * kSoundPi * sound.pitch * t) * std::exp(-t * 40.0);
    else if (sound.shape == "noise")
    {
        // The state lives in the caller and wraps modulo 2^32; its upper 24 bits are scaled to the
        // range -1 to 1.
        noise = noise * 1664525u + 1013904223u;
        double white = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        value = 0.6 * white * std::exp(-t * 6.0) + 0.4 * std::sin(2 * kSoundPi * sound.pitch * t);
    }
    else if (sound.shape == "sweep")
        value = std::sin(2 * kSoundPi * sound.pitch * t * (1.0 - 0.4 * t / length));
    else if (sound.shape == "bell")
        value = (std::sin(2 * kSoundPi * sound.pitch * t) + 0.4 * std::sin(2 * kSoundPi * sound.pitch * 2.76 * t)) *
                std::exp(-t * 5.0) / 1.4;
    else
        value = std::sin(2 * kSoundPi * sound.pitch * t);
    return static_cast<float>(0.7 * value * fade);
}
} // namespace

bool ReadSoundDescription(const std::string& path, std::vector<SampleSound>& sounds, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        // Counted before comments and empty lines are skipped, so the message gives the line as an
        // editor shows it.
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        SampleSound sound;
        std::string kind;
        // Music needs a shape too, though its synthesis ignores it. Sounds from earlier lines stay
        // in the vector when a later line fails.
        if (!(fields >> sound.file >> kind >> sound.pitch >> sound.lengthMs >> sound.shape) ||
            (kind != "effect" && kind != "music") || sound.pitch <= 0.0f || sound.lengthMs == 0 ||
            sound.lengthMs > 60000)
        {
            error = path + ":" + std::to_string(number) + ": expected <file> effect|music <pitch> <ms> <shape>";
            return false;
        }
        sound.music = kind == "music";
        sounds.push_back(sound);
    }
    return true;
}

std::string SynthesiseSound(const SampleSound& sound)
{
    const int rate = sound.music ? kSampleMusicRate : kSampleEffectRate;
    const int channels = sound.music ? 2 : 1;
    // Multiplied in 64 bits: 60000 ms at 44100 gives 2,646,000,000 before the division, too much
    // for a signed 32-bit value.
    const size_t frames =
        static_cast<size_t>(static_cast<uint64_t>(sound.lengthMs) * static_cast<uint64_t>(rate) / 1000u);
    std::vector<float> samples(frames * static_cast<size_t>(channels));
    const double length = static_cast<double>(frames) / rate;
    uint32_t noise = 12345u;
    for (size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        if (sound.music)
        {
            // A whole number of cycles over the length: the loop has no seam.
            const double cycles = std::round(sound.pitch * length);
            const float value = static_cast<float>(0.3 * std::sin(2 * kSoundPi * cycles * t / length));
            samples[2 * i] = value;
            samples[2 * i + 1] = value;
        }
        else
            samples[i] = EffectSample(sound, t, length, noise);
    }
    SF_INFO info;
    std::memset(&info, 0, sizeof(info));
    info.samplerate = rate;
    info.channels = channels;
    info.format = sound.music ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SoundSink sink;
    SF_VIRTUAL_IO io = {&SoundSink::Length, &SoundSink::Seek, &SoundSink::Read, &SoundSink::Write, &SoundSink::Tell};
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
    if (!file)
        return std::string();
    sf_count_t written = sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    // Must come before the bytes are used, since closing writes out what the encoder still holds.
    sf_close(file);
    return written == static_cast<sf_count_t>(frames) ? sink.bytes : std::string();
}

int WriteSampleSounds(const std::string& description, const std::string& dataFolder)
{
    std::vector<SampleSound> sounds;
    std::string error;
    if (!ReadSoundDescription(description, sounds, error))
    {
        std::fprintf(stderr, "datagen: %s\n", error.c_str());
        return -1;
    }
    namespace fs = std::filesystem;
    const fs::path data(dataFolder);
    // Folder errors are not reported here; a folder that is missing shows up when the file in it
    // cannot be written.
    std::error_code ignored;
    fs::create_directories(data / "Sound", ignored);
    fs::create_directories(data / "Bgm", ignored);
    fs::create_directories(data / "ref", ignored);
    RefWriter archive;
    for (const SampleSound& sound : sounds)
    {
        std::string bytes = SynthesiseSound(sound);
        if (bytes.empty())
        {
            std::fprintf(stderr, "datagen: cannot encode %s\n", sound.file.c_str());
            return -1;
        }
        const char* folder = sound.music ? "Bgm" : "Sound";
        std::ofstream out(data / folder / sound.file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return -1;
        // Sounds are compressed already.
        archive.AddFile(std::string(folder) + "\\" + sound.file, bytes, RefWriter::Method::Stored);
    }
    if (!archive.Write((data / "ref" / "sound.ref").string()))
        return -1;
    return static_cast<int>(sounds.size());
}
} // namespace datagen
