// The silent device (no output, or KESTRAVA_HEADLESS=1): files are opened and measured as for
// real and channels keep time on the clock, so the game behaves as with sound.
#include "SoundLoopbackSupport.h"
#include "platform/os/Time.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
uint32_t g_silentNow = 0;
DWORD SilentClock()
{
    return g_silentNow;
}

class SilentDevice : public testing::Test
{
protected:
    void SetUp() override
    {
        g_silentNow = 0xFFFFFF00u; // the clock wraps during the test
        OsSetTimeSource(&SilentClock);
        OsSetSoundDeviceFactory([] { return std::make_unique<OsSilentSoundDevice>(); });
        FMOD_System_Create(&m_system);
        OsSetSoundDeviceFactory(nullptr);
        m_system->init(8, FMOD_INIT_3D_RIGHTHANDED, nullptr);
    }
    void TearDown() override
    {
        for (FMOD::Sound* sound : m_sounds)
            sound->release();
        m_system->release();
        OsSetTimeSource(nullptr);
    }
    FMOD::Sound* Load(const std::string& name, const std::string& bytes, FMOD_MODE mode)
    {
        std::string path = m_dir.Write(name, bytes);
        FMOD::Sound* sound = nullptr;
        if (m_system->createSound(path.c_str(), mode, nullptr, &sound) == FMOD_OK)
            m_sounds.push_back(sound);
        return sound;
    }

    TempDir m_dir;
    FMOD::System* m_system = nullptr;
    std::vector<FMOD::Sound*> m_sounds;
};
} // namespace

TEST_F(SilentDevice, ChannelsKeepTimeOnTheClock)
{
    // 250 ms at 8000 Hz, as a whole sound and as a stream.
    const std::string wav = LoopbackWav(8000, 2000, {440.0f});
    for (FMOD_MODE mode : {FMOD_2D, FMOD_2D | FMOD_CREATESTREAM})
    {
        FMOD::Sound* sound = Load("tone.wav", wav, mode);
        ASSERT_NE(sound, nullptr);
        uint32_t length = 0;
        sound->getLength(&length, FMOD_TIMEUNIT_MS);
        EXPECT_EQ(length, 250u);
        // Each step sets the channel, moves the clock and reads it back (-1: it has ended).
        struct Step
        {
            bool paused;
            FMOD_MODE loop;
            uint32_t advance;
            int position;
        };
        const Step steps[] = {
            {true, FMOD_LOOP_OFF, 100, 0},      // paused: time stands still
            {false, FMOD_LOOP_OFF, 100, 100},   //
            {false, FMOD_LOOP_NORMAL, 200, 50}, // 300 ms into a 250 ms loop
            {false, FMOD_LOOP_OFF, 150, 200},   //
            {false, FMOD_LOOP_OFF, 100, -1},    // past its end
        };
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(m_system->playSound(FMOD_CHANNEL_FREE, sound, true, &channel), FMOD_OK);
        int index = 0;
        for (const Step& s : steps)
        {
            channel->setPaused(s.paused);
            channel->setMode(s.loop);
            g_silentNow += s.advance;
            bool playing = false;
            uint32_t position = 0;
            const FMOD_RESULT result = channel->getPosition(&position, FMOD_TIMEUNIT_MS);
            channel->isPlaying(&playing);
            if (s.position >= 0)
            {
                EXPECT_TRUE(playing) << "step " << index;
                EXPECT_EQ(position, static_cast<uint32_t>(s.position)) << "step " << index;
            }
            else
            {
                EXPECT_FALSE(playing) << "step " << index;
                EXPECT_EQ(result, FMOD_ERR_INVALID_HANDLE) << "step " << index;
            }
            ++index;
        }
    }
}

TEST_F(SilentDevice, FilesAreReadThroughTheGamePathsAndCheckedAsForReal)
{
    EXPECT_NE(Load("sub/a.wav", LoopbackWav(8000, 800, {300.0f}), FMOD_2D), nullptr);
    FMOD::Sound* sound = nullptr;
    std::string backslashed = m_dir.Path().string() + "\\sub\\a.wav";
    EXPECT_EQ(m_system->createSound(backslashed.c_str(), FMOD_2D, nullptr, &sound), FMOD_OK) << "a game path";
    if (sound)
        sound->release();
    EXPECT_EQ(m_system->createSound(m_dir.File("none.wav").c_str(), FMOD_2D, nullptr, &sound), FMOD_ERR_FILE_NOTFOUND);
    EXPECT_EQ(Load("mono3.wav", LoopbackWav(8000, 800, {1.0f, 2.0f, 3.0f}), FMOD_2D), nullptr);
    EXPECT_EQ(Load("empty.wav", LoopbackWav(8000, 0, {1.0f}), FMOD_2D), nullptr) << "no samples";
}
