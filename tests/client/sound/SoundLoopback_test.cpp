// Two sample musics, each at its own pitch, cross-fading through the music player on OpenAL
// Soft's loopback device: the level of each pitch is measured in every 100 ms frame.
#include "../../platform/sound/SoundLoopbackSupport.h"
#include "SoundTestSupport.h"
#include "client/util/DataPath.h"
#include "datagen/SampleSounds.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace
{
// The amplitude of one frequency in the left channel (Goertzel).
double CrossFadeLevel(const std::vector<int16_t>& stereo, double frequency)
{
    const size_t frames = stereo.size() / 2;
    const double w = 2.0 * 3.14159265358979 * frequency / kLoopbackRate;
    double s1 = 0.0;
    double s2 = 0.0;
    for (size_t i = 0; i < frames; ++i)
    {
        // The even indices hold the left samples, scaled to -1..1. Only the last two states are
        // kept, so a frame of any length needs no buffer of its own.
        double s = stereo[2 * i] / 32767.0 + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
    // A sine of amplitude A over N frames gives a magnitude of A * N / 2, so twice the root over N
    // gives A back. Rounding can leave a tiny negative power for an absent pitch, and the max
    // keeps the root from turning that into NaN. The buffer must hold at least one frame.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(frames);
}
} // namespace

TEST(SoundCrossFade, TheOldMusicFadesOutBeforeTheNewOneFadesIn)
{
    // No start-up yet: the scope has just installed the recording device's factory, and the
    // loopback one must replace it before InitSoundSystem makes the device.
    SoundTestScope sound(false);
    OsSetSoundDeviceFactory([] { return OsOpenOpenAlLoopbackDevice(kLoopbackRate, nullptr); });
    TempDir dir;
    const float pitchA = 330.0f;
    const float pitchB = 494.0f;
    for (const auto& [file, pitch] : {std::pair{"a.ogg", pitchA}, std::pair{"b.ogg", pitchB}})
    {
        std::string bytes = datagen::SynthesiseSound({file, true, pitch, 4000, "tone"});
        ASSERT_FALSE(bytes.empty());
        dir.Write(std::string("Bgm/") + file, bytes);
    }
    CDataPath::SetBgmPath((dir.Path().string() + "/Bgm/").c_str());
    InitSoundSystem(false);
    if (std::string(OsCurrentSoundDevice()->Kind()) != "OpenAL loopback")
    {
        // The path is process-wide and the scope does not restore it, so the skipping branch
        // clears it as well as the normal end.
        CDataPath::SetBgmPath("");
        GTEST_SKIP() << "OpenAL Soft has no loopback device here";
    }
    SoundParam music;
    music.bLoop = 1;
    music.bStream = 1;
    music.fade = 1.0f;
    music.delay = 1.0f;

    struct Levels
    {
        double a;
        double b;
    };
    // One step of the clock and the same 100 ms of sound. The loopback device produces samples
    // only when asked, so both must advance together for a frame's level to belong to its fade
    // step.
    auto frame = [&]() {
        sound.Frame(100);
        std::vector<int16_t> out = LoopbackRender(100);
        return Levels{CrossFadeLevel(out, pitchA), CrossFadeLevel(out, pitchB)};
    };

    ASSERT_EQ(PlayBgm("a.ogg", music), 1);
    Levels steady = {0, 0};
    // 25 frames are 2.5 s, longer than the 1 s delay and the 1 s fade one after the other. Only
    // the last frame's levels are kept.
    for (int i = 0; i < 25; ++i)
        steady = frame();
    // Stops the test here if a is not heard, since the later checks that it falls and ends would
    // hold for silence too.
    ASSERT_GT(steady.a, 0.1) << "a plays at its level";
    EXPECT_LT(steady.b, 0.01);

    ASSERT_EQ(PlayBgm("b.ogg", music), 1);
    std::vector<Levels> seen;
    for (int i = 0; i < 30; ++i)
        seen.push_back(frame());
    // A falls to silence over its fade-out time; B is silent until A has ended.
    size_t aSilent = 0;
    // Index 0 doubles as "not found", which the assertion after the loop relies on.
    for (size_t i = 0; i < seen.size() && !aSilent; ++i)
        if (seen[i].a < 0.005)
            aSilent = i;
    ASSERT_GT(aSilent, 0u) << "a ends";
    // At 0.1 s a frame this accepts 7 to 13 frames.
    EXPECT_NEAR(aSilent * 0.1, 1.0, 0.35) << "over its 1 s fade";
    for (size_t i = 1; i < aSilent; ++i)
    {
        EXPECT_LE(seen[i].a, seen[i - 1].a + 0.01) << "a falls, frame " << i;
        EXPECT_LT(seen[i].b, 0.005) << "b waits, frame " << i;
    }
    EXPECT_GT(seen.back().b, 0.1) << "b has faded in";
    // In 100 ms the 330 Hz tone makes 33 whole cycles but the 494 Hz tone 49.4, so b does not
    // cancel out when measured at a's pitch. The limit is therefore looser than the 0.005 used for
    // silence.
    EXPECT_LT(seen.back().a, 0.02) << "a stays gone (what is left is b leaking into the measure)";
    bool rising = false;
    // Starts one past aSilent, so both frames compared lie at or after the end of a.
    for (size_t i = aSilent + 1; i < seen.size(); ++i)
        rising = rising || seen[i].b > seen[i - 1].b + 0.01;
    EXPECT_TRUE(rising) << "b rises after a ended";
    EXPECT_EQ(CBgmPlayer::Get()->GetNames(), std::vector<std::string>{"b.ogg"}) << "only b is listed";
    ShutdownSoundSystem();
    CDataPath::SetBgmPath("");
}

// Places a sound 3 units from the listener at an angle to its heading and compares the left and
// right channels of the rendered output.
TEST(SoundListenerHeading, ForwardIsTheFacingDirectionAndUpIsZ)
{
    SoundTestScope sound(false);
    OsSetSoundDeviceFactory([] { return OsOpenOpenAlLoopbackDevice(kLoopbackRate, nullptr); });
    TempDir dir;
    std::string bytes = datagen::SynthesiseSound({"hum.wav", false, 600.0f, 2000, "tone"});
    dir.Write("Sound/hum.wav", bytes);
    CDataPath::SetSoundPath((dir.Path().string() + "/Sound/").c_str());
    InitSoundSystem(false);
    if (std::string(OsCurrentSoundDevice()->Kind()) != "OpenAL loopback")
    {
        CDataPath::SetSoundPath("");
        GTEST_SKIP() << "OpenAL Soft has no loopback device here";
    }
    struct Case
    {
        const char* what;
        float heading;       // degrees from +x towards +y
        float soundAngle;    // where the sound is, relative to the heading (positive: to the left)
        bool rightAsForward; // the listener is given forward x up instead of forward
        int side;            // 0 even, 1 right, -1 left
    };
    const Case cases[] = {
        {"facing +y, ahead", 90, 0, false, 0},
        {"facing +y, on the right", 90, -90, false, 1},
        {"facing +x, on the left", 0, 90, false, -1},
        {"facing south-west, on the right", 225, -90, false, 1},
        {"the right vector given as forward: ahead sounds on the left", 90, 0, true, -1},
    };
    const NiPoint3 player(10.0f, -4.0f, 2.0f);
    for (const Case& c : cases)
    {
        const float h = c.heading * 3.14159265f / 180.0f;
        NiPoint3 forward(std::cos(h), std::sin(h), 0.0f);
        const NiPoint3 up(0.0f, 0.0f, 1.0f);
        // The cross product forward x up. Facing +y, (0,1,0) x (0,0,1) gives (1,0,0), so +x is on
        // the right. In the last case this vector is passed as forward, and a sound at +y then
        // lies on the left.
        NiPoint3 right(forward.y * up.z - forward.z * up.y, forward.z * up.x - forward.x * up.z,
                       forward.x * up.y - forward.y * up.x);
        soundhelper::SetListener(player, NiPoint3(), c.rightAsForward ? right : forward, up);
        const float a = (c.heading + c.soundAngle) * 3.14159265f / 180.0f;
        SoundParam param;
        param.b3DSound = 1;
        // Facing south-west with the sound on the right, the angle is 225 - 90 = 135 degrees,
        // which puts it near (7.88, -1.88, 2). It keeps the player's height, so only the heading
        // decides the side.
        param.position = NiPoint3(player.x + 3.0f * std::cos(a), player.y + 3.0f * std::sin(a), player.z);
        SoundHandle handle = PlayUnownedEffect("hum.wav", param);
        ASSERT_TRUE(handle) << c.what;
        sound.Frame(10);
        // The first 20 ms are rendered and dropped, so the measurement does not include the start
        // of the sound.
        LoopbackRender(20);
        LoopbackLevels levels = LoopbackMeasure(LoopbackRender(100));
        soundhelper::Stop(handle);
        const double total = levels.left + levels.right;
        // Silence would pass the even case, as 0 is near 0 within a tolerance of 0, so some level
        // is required first.
        ASSERT_GT(total, 0.01) << c.what;
        if (c.side == 0)
        {
            EXPECT_NEAR(levels.left, levels.right, 0.05 * total) << c.what;
        }
        else if (c.side > 0)
        {
            EXPECT_GT(levels.right, 2.0 * levels.left) << c.what;
        }
        else
        {
            EXPECT_GT(levels.left, 2.0 * levels.right) << c.what;
        }
    }
    ShutdownSoundSystem();
    CDataPath::SetSoundPath("");
}
