// The sound system objects on OpenAL Soft's loopback device: what a channel does is checked in
// the rendered output (levels, pitch) and in what the channel reports (state, position).
#include "SoundLoopbackSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class OpenAlLoopback : public testing::Test
{
protected:
    void SetUp() override
    {
        OsSetSoundDeviceFactory([] { return OsOpenOpenAlLoopbackDevice(kLoopbackRate, nullptr); });
        ASSERT_EQ(FMOD_System_Create(&m_system), FMOD_OK);
        OsSetSoundDeviceFactory(nullptr);
        if (std::string(m_system->m_device->Kind()) != "OpenAL loopback")
        {
            m_system->release();
            m_system = nullptr;
            GTEST_SKIP() << "OpenAL Soft has no loopback device here";
        }
        m_system->init(256, FMOD_INIT_3D_RIGHTHANDED, nullptr);
        m_system->set3DSettings(0.0f, 1.0f, 1.0f);
        Listen(FMOD_VECTOR{0, 0, 0}, FMOD_VECTOR{0, 1, 0});
    }
    void TearDown() override
    {
        for (FMOD::Sound* sound : m_sounds)
            sound->release();
        if (m_system)
            m_system->release();
    }

    void Listen(FMOD_VECTOR position, FMOD_VECTOR forward)
    {
        const FMOD_VECTOR still = {0, 0, 0};
        const FMOD_VECTOR up = {0, 0, 1};
        m_system->set3DListenerAttributes(0, &position, &still, &forward, &up);
    }

    FMOD::Sound* Make(const std::string& wav, FMOD_MODE mode)
    {
        FMOD_CREATESOUNDEXINFO info = {};
        info.cbsize = sizeof(info);
        info.length = static_cast<uint32_t>(wav.size());
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(m_system->createSound(wav.data(), mode | FMOD_OPENMEMORY, &info, &sound), FMOD_OK);
        if (sound)
            m_sounds.push_back(sound);
        return sound;
    }
    FMOD::Channel* Play(FMOD::Sound* sound, bool paused = false)
    {
        FMOD::Channel* channel = nullptr;
        EXPECT_EQ(m_system->playSound(FMOD_CHANNEL_FREE, sound, paused, &channel), FMOD_OK);
        return channel;
    }
    static bool Playing(FMOD::Channel* channel)
    {
        bool playing = false;
        channel->isPlaying(&playing);
        return playing;
    }
    static uint32_t Position(FMOD::Channel* channel)
    {
        uint32_t position = 0;
        channel->getPosition(&position, FMOD_TIMEUNIT_MS);
        return position;
    }

    FMOD::System* m_system = nullptr;
    std::vector<FMOD::Sound*> m_sounds;
};

constexpr FMOD_MODE kLoopback2D = FMOD_2D | FMOD_SOFTWARE;
constexpr FMOD_MODE kLoopback3D = FMOD_3D | FMOD_SOFTWARE | FMOD_3D_WORLDRELATIVE | FMOD_3D_LINEARROLLOFF;
} // namespace

TEST_F(OpenAlLoopback, ChannelStatesPositionsAndLengths)
{
    // 100 ms of 1 kHz at the device's own rate.
    const std::string tone = LoopbackWav(kLoopbackRate, kLoopbackRate / 10, {1000.0f});
    FMOD::Sound* sound = Make(tone, kLoopback2D);
    ASSERT_NE(sound, nullptr);
    uint32_t length = 0;
    ASSERT_EQ(sound->getLength(&length, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_EQ(length, 100u);

    FMOD::Channel* paused = Play(sound, true);
    LoopbackLevels quiet = LoopbackMeasure(LoopbackRender(50));
    EXPECT_LT(quiet.left, 0.001) << "a channel made paused is silent";
    EXPECT_TRUE(Playing(paused)) << "and counts as playing";
    EXPECT_EQ(Position(paused), 0u);
    paused->setPaused(false);
    LoopbackLevels heard = LoopbackMeasure(LoopbackRender(50));
    EXPECT_GT(heard.left, 0.2) << "resumed";
    EXPECT_EQ(Position(paused), 50u);
    LoopbackRender(70);
    EXPECT_FALSE(Playing(paused)) << "ended after its length";
    EXPECT_EQ(paused->setVolume(0.5f), FMOD_ERR_INVALID_HANDLE) << "calls on an ended channel fail harmlessly";

    FMOD::Channel* looping = Play(sound, true);
    looping->setMode(FMOD_LOOP_NORMAL);
    looping->setPaused(false);
    LoopbackRender(250);
    EXPECT_TRUE(Playing(looping));
    EXPECT_EQ(Position(looping), 50u) << "the sample heard, across two wraps";
    looping->setPosition(20, FMOD_TIMEUNIT_MS);
    LoopbackRender(10);
    EXPECT_EQ(Position(looping), 30u);
    // The freed slot of the first channel may be reused; the old handle still fails.
    EXPECT_FALSE(Playing(paused));
}

TEST_F(OpenAlLoopback, PitchGainsAndMute)
{
    const std::string tone = LoopbackWav(kLoopbackRate, kLoopbackRate, {500.0f});
    FMOD::Sound* sound = Make(tone, kLoopback2D);
    FMOD::ChannelGroup* group = nullptr;
    FMOD::ChannelGroup* master = nullptr;
    ASSERT_EQ(m_system->createChannelGroup("effect", &group), FMOD_OK);
    m_system->getMasterChannelGroup(&master);
    master->addGroup(group);

    struct Case
    {
        const char* what;
        float volume;
        float groupVolume;
        float masterVolume;
        bool mute;
        float pitch;
        double level;  // relative to the plain channel
        int crossings; // relative: 1 plain, 2 at twice the frequency
    };
    const Case cases[] = {
        {"plain", 1.0f, 1.0f, 1.0f, false, 1.0f, 1.0, 1},
        {"channel x group x master", 0.5f, 0.5f, 0.8f, false, 1.0f, 0.2, 1},
        {"muted", 1.0f, 1.0f, 1.0f, true, 1.0f, 0.0, 0},
        {"twice the frequency", 1.0f, 1.0f, 1.0f, false, 2.0f, 1.0, 2},
    };
    double plainLevel = 0.0;
    int plainCrossings = 0;
    for (const Case& c : cases)
    {
        FMOD::Channel* channel = Play(sound, true);
        channel->setChannelGroup(group);
        channel->setVolume(c.volume);
        group->setVolume(c.groupVolume);
        master->setVolume(c.masterVolume);
        channel->setMute(c.mute);
        channel->setFrequency(kLoopbackRate * c.pitch);
        channel->setPaused(false);
        // The mixer takes a new voice's settings over a few milliseconds; measure after them.
        LoopbackRender(20);
        LoopbackLevels levels = LoopbackMeasure(LoopbackRender(100));
        if (plainLevel == 0.0)
        {
            plainLevel = levels.left;
            plainCrossings = levels.crossings;
        }
        EXPECT_NEAR(levels.left / plainLevel, c.level, 0.02) << c.what;
        EXPECT_NEAR(levels.right / plainLevel, c.level, 0.02) << c.what << ": a 2-D mono sound is centred";
        if (c.crossings)
        {
            EXPECT_NEAR(static_cast<double>(levels.crossings) / plainCrossings, c.crossings, 0.05) << c.what;
        }
        EXPECT_EQ(Position(channel), static_cast<uint32_t>(120 * c.pitch)) << c.what;
        channel->stop();
    }
    group->release();
}

TEST_F(OpenAlLoopback, ThreeDEffectsAroundTheListener)
{
    const std::string tone = LoopbackWav(kLoopbackRate, kLoopbackRate, {700.0f});
    FMOD::Sound* sound = Make(tone, kLoopback3D);
    struct Case
    {
        const char* what;
        FMOD_VECTOR forward;
        FMOD_VECTOR at;
        int side;     // 0 even, 1 right louder, -1 left louder, 2 silent
        double share; // level against the same sound at the minimum distance, or < 0 to skip
    };
    const Case cases[] = {
        {"ahead", {0, 1, 0}, {0, 1, 0}, 0, 1.0},
        {"right", {0, 1, 0}, {1, 0, 0}, 1, -1},
        {"left", {0, 1, 0}, {-1, 0, 0}, -1, -1},
        {"behind", {0, 1, 0}, {0, -1, 0}, 0, -1},
        {"halfway to the maximum", {0, 1, 0}, {0, 11, 0}, 0, 0.5},
        {"past its maximum", {0, 1, 0}, {0, 30, 0}, 2, 0.0},
        {"facing +x, ahead", {1, 0, 0}, {1, 0, 0}, 0, 1.0},
        {"facing +x, -y is on the right", {1, 0, 0}, {0, -1, 0}, 1, -1},
        {"facing -y, +x is on the left", {0, -1, 0}, {1, 0, 0}, -1, -1},
    };
    double nearLevel = 0.0;
    for (const Case& c : cases)
    {
        Listen(FMOD_VECTOR{0, 0, 0}, c.forward);
        FMOD::Channel* channel = Play(sound, true);
        channel->set3DMinMaxDistance(1.0f, 21.0f);
        const FMOD_VECTOR still = {0, 0, 0};
        channel->set3DAttributes(&c.at, &still);
        channel->setPaused(false);
        LoopbackRender(20);
        LoopbackLevels levels = LoopbackMeasure(LoopbackRender(100));
        channel->stop();
        const double total = levels.left + levels.right;
        if (nearLevel == 0.0)
            nearLevel = total;
        switch (c.side)
        {
        case 0: EXPECT_NEAR(levels.left, levels.right, 0.05 * total + 1e-4) << c.what; break;
        case 1: EXPECT_GT(levels.right, 2.0 * levels.left) << c.what; break;
        case -1: EXPECT_GT(levels.left, 2.0 * levels.right) << c.what; break;
        default: EXPECT_LT(total, 0.001) << c.what; break;
        }
        if (c.share >= 0.0)
        {
            EXPECT_NEAR(total / nearLevel, c.share, 0.05) << c.what;
        }
    }
}

TEST_F(OpenAlLoopback, StereoMusicKeepsItsChannelsAndStreamsLoopExactly)
{
    // Left only, 300 ms, streamed.
    const std::string music = LoopbackWav(kLoopbackRate, kLoopbackRate * 3 / 10, {440.0f, 0.0f});
    FMOD::Sound* stream = Make(music, kLoopback2D | FMOD_CREATESTREAM);
    ASSERT_NE(stream, nullptr);
    uint32_t length = 0;
    stream->getLength(&length, FMOD_TIMEUNIT_MS);
    EXPECT_EQ(length, 300u);
    FMOD::Channel* channel = Play(stream, true);
    channel->setMode(FMOD_LOOP_NORMAL);
    channel->setPaused(false);
    LoopbackLevels levels = LoopbackMeasure(LoopbackRender(200));
    EXPECT_GT(levels.left, 0.2);
    EXPECT_LT(levels.right, 0.01) << "a 2-D stereo sound plays on its own channels";
    LoopbackRender(500);
    EXPECT_TRUE(Playing(channel));
    EXPECT_EQ(Position(channel), 100u) << "700 ms into a 300 ms loop";
    channel->setMode(FMOD_LOOP_OFF);
    LoopbackRender(600);
    EXPECT_FALSE(Playing(channel)) << "a stream ends when it is not looping any more";

    // Two streams at once (a cross-fade holds two stereo sources).
    FMOD::Channel* first = Play(stream);
    FMOD::Channel* second = Play(stream);
    LoopbackRender(50);
    EXPECT_TRUE(Playing(first) && Playing(second));
}

TEST_F(OpenAlLoopback, BadFilesAreRefused)
{
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    std::string manyChannels = LoopbackWav(kLoopbackRate, 100, {100.0f, 100.0f, 100.0f});
    std::string lowRate = LoopbackWav(4000, 100, {100.0f});
    std::string truncated = LoopbackWav(kLoopbackRate, 100, {100.0f}).substr(0, 30);
    const Case cases[] = {
        {"three channels", manyChannels},
        {"4000 Hz", lowRate},
        {"cut inside its header", truncated},
        {"not a sound", std::string(64, 'x')},
    };
    for (const Case& c : cases)
    {
        FMOD_CREATESOUNDEXINFO info = {};
        info.cbsize = sizeof(info);
        info.length = static_cast<uint32_t>(c.bytes.size());
        FMOD::Sound* sound = nullptr;
        EXPECT_NE(m_system->createSound(c.bytes.data(), kLoopback2D | FMOD_OPENMEMORY, &info, &sound), FMOD_OK)
            << c.what;
        EXPECT_EQ(sound, nullptr) << c.what;
    }
    FMOD_CREATESOUNDEXINFO wrongSize = {};
    wrongSize.cbsize = 108;
    wrongSize.length = static_cast<uint32_t>(manyChannels.size());
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(m_system->createSound(manyChannels.data(), kLoopback2D | FMOD_OPENMEMORY, &wrongSize, &sound),
              FMOD_ERR_INVALID_PARAM)
        << "the record's size must be its own";
}
