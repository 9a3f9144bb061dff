// A busy sound frame: 64 looping 3-D effects around a moving listener and 2 streamed musics,
// through the whole sound library on OpenAL Soft's loopback device. Each iteration is one
// game frame: soundhelper::Update, a listener move and one frame (1/60 s) rendered. The
// counter "frame_share" is the process CPU time per frame (the stream feeder included) as a
// share of 16.7 ms.
#include "client/sound/SoundHelperEx.h"
#include "client/util/DataPath.h"
#include "datagen/SampleSounds.h"
#include "platform/sound/OpenAlSound.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr int kMixRate = 48000;
constexpr int kMixEffects = 64;

// Files are created anew on each call, overwriting any left by an earlier run, and
// create_directories accepts folders that already exist.
std::filesystem::path MixFolder()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestrava_sound_mix";
    std::filesystem::create_directories(folder / "Sound");
    std::filesystem::create_directories(folder / "Bgm");
    auto write = [&](const std::filesystem::path& path, const datagen::SampleSound& sound) {
        std::ofstream out(path, std::ios::binary);
        std::string bytes = datagen::SynthesiseSound(sound);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    write(folder / "Sound" / "hum.wav", {"hum.wav", false, 300.0f, 1500, "tone"});
    write(folder / "Bgm" / "one.ogg", {"one.ogg", true, 220.0f, 4000, "tone"});
    write(folder / "Bgm" / "two.ogg", {"two.ogg", true, 330.0f, 4000, "tone"});
    return folder;
}

// The library may call this function several times with growing iteration counts, so each call
// sets up the whole sound system and tears it down again.
void BM_SoundMix(benchmark::State& state)
{
    const std::filesystem::path folder = MixFolder();
    CDataPath::SetSoundPath((folder.string() + "/Sound/").c_str());
    CDataPath::SetBgmPath((folder.string() + "/Bgm/").c_str());
    // The factory has to be in place before InitSoundSystem, so that the device opened there is
    // the loopback one.
    OsSetSoundDeviceFactory([] { return OsOpenOpenAlLoopbackDevice(kMixRate, nullptr); });
    InitSoundSystem(false);
    // Wrapping Kind() in a std::string compares the text; comparing two char pointers would
    // compare addresses.
    if (std::string(OsCurrentSoundDevice()->Kind()) != "OpenAL loopback")
    {
        state.SkipWithError("no OpenAL loopback device");
        ShutdownSoundSystem();
        OsSetSoundDeviceFactory(nullptr);
        return;
    }
    // The fixed seed gives the same 64 positions on every call, so runs stay comparable.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-40.0f, 40.0f);
    SoundParam effect;
    effect.bLoop = 1;
    effect.b3DSound = 1;
    effect.minDist = 2.0f;
    effect.maxDist = 60.0f;
    for (int i = 0; i < kMixEffects; ++i)
    {
        // A corner such as (40, 40) lies about 56.6 from the origin; with the listener 5 out on
        // the far side the distance is about 61.6, just past maxDist.
        effect.position = NiPoint3(place(random), place(random), 0.0f);
        PlayUnownedEffect("hum.wav", effect);
    }
    SoundParam music;
    music.bLoop = 1;
    music.bStream = 1;
    soundhelper::PlaySound(nullptr, "bgm", "one.ogg", music);
    soundhelper::PlaySound(nullptr, "bgm", "two.ogg", music);

    // 48000 / 60 is exactly 800 sample frames, and with two 16-bit values each the buffer holds
    // 1600.
    const int frames = kMixRate / 60;
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2u);
    float heading = 0.0f;
    // Taken after the set-up, so synthesising files and starting sounds stay out of the share.
    const std::clock_t start = std::clock();
    for (auto _ : state)
    {
        soundhelper::Update(1.0f / 60.0f);
        // A step of 0.01 radian at radius 5 moves the listener 0.05 a frame, a full circle in
        // about 628 frames.
        heading += 0.01f;
        soundhelper::SetListener(NiPoint3(std::cos(heading) * 5.0f, std::sin(heading) * 5.0f, 0.0f), NiPoint3(),
                                 NiPoint3(std::cos(heading), std::sin(heading), 0.0f), NiPoint3(0.0f, 0.0f, 1.0f));
        OsRenderSoundLoopback(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    // For example, 0.5 s of CPU over 1000 iterations is 0.0005 s a frame, a share of 0.03.
    const double cpuPerFrame =
        static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / static_cast<double>(state.iterations());
    state.counters["frame_share"] = cpuPerFrame / (1.0 / 60.0);
    // The sound system goes down before its files are deleted, since the streamed music may still
    // be reading them.
    ShutdownSoundSystem();
    OsSetSoundDeviceFactory(nullptr);
    CDataPath::SetSoundPath("");
    CDataPath::SetBgmPath("");
    // With an error_code, a failed removal doesn't throw.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_SoundMix)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
} // namespace

BENCHMARK_MAIN();
