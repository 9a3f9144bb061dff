// Processors over the recording device: frames of 125 ms (exact in binary) on a clock the test
// moves.
#include "SoundTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kStepMs = 125;

// Built on a fully started system over the recording device, so the "effect" group that Play uses
// exists before each test.
struct SoundProcessorTest : testing::Test
{
    SoundTestScope sound;

    // The length is registered before the sound is made, as the device has no real file to take it
    // from. The sound has no owner. With `loop`, `delay` becomes the interval between two plays;
    // without it, the wait before the start.
    SoundHandle Play(const char* file, bool loop, float volume, float delay, float fade, uint32_t lengthMs = 1000)
    {
        sound.Device()->m_lengths[file] = lengthMs;
        SoundParam param;
        param.bLoop = loop ? 1 : 0;
        param.volume = volume;
        param.delay = delay;
        param.fade = fade;
        return soundhelper::PlaySound(nullptr, "effect", file, param);
    }
    // The channel's position in seconds, or -1 when no channel plays the file, which no real
    // position can equal.
    float Position(const char* file) const
    {
        int index = sound.Channel(file);
        return index < 0 ? -1.0f : static_cast<float>(sound.Device()->Slot(index).frame) / 1000.0f;
    }
};
} // namespace

TEST_F(SoundProcessorTest, ADelayWithoutFadeStartsAtTheTargetVolumeWhenTheDelayIsOver)
{
    SoundHandle handle = Play("wait.wav", false, 0.6f, 0.5f, 0.0f);
    ASSERT_TRUE(handle);
    // Three frames make 375 ms, still short of the 500 ms delay. The fourth reaches it exactly,
    // and with no fade the volume is at its target in that same frame.
    for (int frame = 1; frame <= 3; ++frame)
    {
        sound.Frame(kStepMs);
        EXPECT_TRUE(sound.Paused("wait.wav")) << "frame " << frame;
    }
    sound.Frame(kStepMs);
    EXPECT_FALSE(sound.Paused("wait.wav"));
    EXPECT_FLOAT_EQ(sound.Volume("wait.wav"), 0.6f);
}

TEST_F(SoundProcessorTest, ALoopingSoundFadesOutPausesAtItsEndAndStartsAgainAfterTheInterval)
{
    // Length 1 s, fade 0.25 s, interval 0.5 s; the processor waits until it is enabled.
    SoundHandle handle = Play("cycle.wav", true, 1.0f, 0.5f, 0.25f);
    // In these tests a looping sound with a delay gets a processor that stays inactive until
    // Enable, while a looping one without a delay runs by itself.
    SoundProcessor* processor = FindSoundProcessor(soundhelper::FindObject(handle));
    ASSERT_NE(processor, nullptr);
    sound.Frames(4, kStepMs);
    EXPECT_TRUE(sound.Paused("cycle.wav")) << "inactive: the sound waits paused";
    processor->Enable();

    // Per frame: the position the processor saw, the volume, pause and the processor's state.
    struct Seen
    {
        float position;
        float volume;
        bool paused;
        int32_t state;
    };
    std::vector<Seen> frames;
    for (int i = 0; i < 40; ++i)
    {
        sound.Frame(kStepMs);
        frames.push_back(
            {Position("cycle.wav"), sound.Volume("cycle.wav"), sound.Paused("cycle.wav"), processor->GetState()});
    }
    const float step = kStepMs / 1000.0f;
    // The fade-out begins in the first frame whose position plus step reaches L - f.
    size_t fall = 0;
    // Starts at 1 so that the frame before `fall` exists for the comparison below; 0 means that no
    // fade-out was seen.
    for (size_t i = 1; i < frames.size() && !fall; ++i)
        if (frames[i].state == SoundProcessor::STATE_FADE_OUT)
            fall = i;
    ASSERT_GT(fall, 0u);
    // The processor looks one step ahead. With L = 1 and f = 0.25 a position of 0.625 starts the
    // fade, as 0.625 + 0.125 = 0.75, while 0.5 does not.
    EXPECT_GE(frames[fall].position + step, 0.75f);
    EXPECT_LT(frames[fall - 1].position + step, 0.75f);
    EXPECT_LT(frames[fall + 1].volume, frames[fall].volume) << "and the volume falls";
    // It pauses in the frame whose position plus step reaches L.
    size_t pause = 0;
    for (size_t i = fall; i < frames.size() && !pause; ++i)
        if (frames[i].paused)
            pause = i;
    ASSERT_GT(pause, fall);
    // The pause also comes one step early: at 0.875 the next step would reach the end. The small
    // tolerance allows for rounding in the position.
    EXPECT_GE(frames[pause].position + step, 1.0f - 1e-6f);
    EXPECT_LT(frames[pause - 1].position + step, 1.0f);
    // About the interval later it plays again from the start with a new fade-in.
    size_t again = 0;
    for (size_t i = pause; i < frames.size() && !again; ++i)
        if (!frames[i].paused)
            again = i;
    ASSERT_GT(again, pause);
    const float waited = static_cast<float>(again - pause) * step;
    // Allows from one step less to two steps more than the interval, that is 0.375 to 0.75 s or 3
    // to 6 frames, since the wait is only noticed on frame borders.
    EXPECT_GE(waited, 0.5f - step);
    EXPECT_LE(waited, 0.5f + 2 * step);
    // A position near 0 shows a restart from the beginning rather than a resume from where the
    // sound was paused. The handle checked below is still the first one, so the same instance is
    // reused.
    EXPECT_LT(frames[again].position, 0.01f);
    EXPECT_LT(frames[again].volume, 1.0f) << "fading in again";
    EXPECT_TRUE(soundhelper::FindObject(handle));
}

// Music is made this way: looping, with a fade and no delay, so no interval. Each play fades
// out over its end and the next one fades in from the start; before, the sound stayed paused at
// its end after the first play.
TEST_F(SoundProcessorTest, ALoopingSoundWithoutAnIntervalPlaysAgainAtOnce)
{
    SoundHandle handle = Play("music.ogg", true, 0.8f, 0.0f, 0.25f);
    ASSERT_NE(FindSoundProcessor(soundhelper::FindObject(handle)), nullptr);
    std::vector<float> volumes;
    std::vector<bool> paused;
    for (int i = 0; i < 40; ++i) // five plays of 1 s
    {
        sound.Frame(kStepMs);
        volumes.push_back(sound.Volume("music.ogg"));
        paused.push_back(sound.Paused("music.ogg"));
    }
    int loud = 0;
    int restarts = 0;
    for (size_t i = 0; i < volumes.size(); ++i)
    {
        // The target volume is 0.8. A rise from one frame to the next can only come from a
        // fade-in, because between fades the volume holds or falls.
        loud += volumes[i] > 0.79f ? 1 : 0;
        if (i > 0 && volumes[i] > volumes[i - 1] + 0.01f)
            ++restarts;
    }
    EXPECT_GE(restarts, 3) << "each play fades in again";
    EXPECT_GE(loud, 15) << "and is heard at its volume";
    // One frame alone may fall on the zero between a fade-out and a fade-in, so two are added.
    // Without a channel both would be -1 and the sum negative.
    EXPECT_GT(volumes.back() + volumes[volumes.size() - 2], 0.0f) << "still heard at the end";
    // The longest unbroken run of paused frames. Paused() is also false when the channel is gone,
    // so this check needs the one above that the sound is still heard.
    int pausedRun = 0;
    int longest = 0;
    for (bool p : paused)
    {
        pausedRun = p ? pausedRun + 1 : 0;
        longest = std::max(longest, pausedRun);
    }
    EXPECT_LE(longest, 1) << "never held paused for more than a frame";
    EXPECT_TRUE(soundhelper::FindObject(handle));
}

TEST_F(SoundProcessorTest, FadingOutBeforeTheFadeInEndsTheSoundWhenTheProcessorRuns)
{
    SoundHandle handle = Play("early.wav", true, 1.0f, 2.0f, 1.0f);
    SoundProcessor* processor = FindSoundProcessor(soundhelper::FindObject(handle));
    ASSERT_NE(processor, nullptr);
    // Asked for before the 2 s delay is over and while the processor is inactive. The request is
    // kept, and nothing ends until Enable lets the processor run.
    processor->FadeOut(false);
    sound.Frames(3, kStepMs);
    EXPECT_TRUE(soundhelper::FindObject(handle)) << "an inactive processor waits";
    processor->Enable();
    // The sound and its processor leave the tree in this frame, so `processor` must not be used
    // after it.
    sound.Frame(kStepMs);
    EXPECT_FALSE(soundhelper::FindObject(handle)) << "the fade took no time; the sound left the tree";
}

TEST_F(SoundProcessorTest, ASoundThatDoesNotLoopEndsAfterItsFade)
{
    SoundHandle handle = Play("once.wav", false, 1.0f, 0.0f, 0.25f);
    ASSERT_TRUE(handle);
    sound.Frames(20, kStepMs); // 2.5 s for a 1 s sound
    EXPECT_FALSE(soundhelper::FindObject(handle)) << "it does not wait paused for ever";
    EXPECT_EQ(sound.Device()->LiveChannelCount(), 0) << "its channel is free";
}

TEST_F(SoundProcessorTest, TimedFadesAndIntervalFades)
{
    SoundHandle handle = Play("long.wav", true, 0.8f, 0.0f, 0.0f, 100000);
    ISoundInstance* instance = soundhelper::FindInstance(handle);
    ASSERT_NE(instance, nullptr);
    // The fade-in takes the current 0.8 as its target and drops the volume to 0 on attaching,
    // before any frame has run.
    EXPECT_TRUE((new TimeFadeSoundProcessor(2.0f, true))->Attach(instance));
    EXPECT_FLOAT_EQ(instance->GetVolume(), 0.0f);
    sound.Frames(8, kStepMs);
    // Eight frames are 1 s of the 2 s fade, so 0.8 * 1 / 2 = 0.4. Eight more reach 0.8, and the
    // processor removes itself.
    EXPECT_FLOAT_EQ(instance->GetVolume(), 0.4f) << "half of 0.8 after half of 2 s";
    sound.Frames(8, kStepMs);
    EXPECT_FLOAT_EQ(instance->GetVolume(), 0.8f);
    EXPECT_TRUE(instance->GetProcessors().empty()) << "removed when its time ran out";

    EXPECT_FALSE((new IntervalFadeOutInSoundProcessor(2.0f, 2.0f))->Attach(instance)) << "fade not below total";
    EXPECT_FALSE((new IntervalFadeOutInSoundProcessor(2.0f, 0.0f))->Attach(instance));
    EXPECT_FALSE((new TimeFadeSoundProcessor(0.0f, true))->Attach(instance));
    EXPECT_TRUE(instance->GetProcessors().empty());

    // With a starting volume of 1 the expected values below are plain fractions of it.
    instance->SetVolume(1.0f);
    ASSERT_TRUE((new IntervalFadeOutInSoundProcessor(10.0f, 2.0f))->Attach(instance));
    struct Case
    {
        float at;
        float volume;
        bool muted;
    };
    // The total is 10 s and the fade 2 s: down from 0 to 2, muted from 2 to 8, up from 8 to 10. At
    // 1 s and at 9 s the volume is half way, and both borders of the silent part count as muted.
    const Case cases[] = {{1.0f, 0.5f, false}, {2.0f, 0.0f, true},  {5.0f, 0.0f, true},
                          {8.0f, 0.0f, true},  {9.0f, 0.5f, false}, {10.0f, 1.0f, false}};
    float now = 0.0f;
    for (const Case& c : cases)
    {
        // Steps of 0.125 s add up without rounding in binary, so `now` meets each whole second
        // exactly.
        while (now < c.at)
        {
            sound.Frame(kStepMs);
            now += kStepMs / 1000.0f;
        }
        EXPECT_NEAR(instance->GetVolume(), c.volume, 1e-5f) << "at " << c.at;
        EXPECT_EQ(instance->IsMuted(), c.muted) << "at " << c.at;
    }
    EXPECT_TRUE(instance->GetProcessors().empty()) << "removed after its total time";
}

TEST_F(SoundProcessorTest, MuteLocksHoldWhileTheOtherSoundLives)
{
    SoundHandle quiet = Play("ambience.wav", true, 1.0f, 0.0f, 0.0f, 100000);
    SoundHandle loud = Play("speech.wav", false, 1.0f, 0.0f, 0.0f, 500);
    soundhelper::MuteLockTimeFade(quiet, loud, 1.0f);
    ISoundInstance* ambience = soundhelper::FindInstance(quiet);
    ASSERT_NE(ambience, nullptr);
    EXPECT_TRUE(ambience->IsMuted());
    // Five frames are 0.625 s, one more than the speech needs. The 1 s fade-in has only just
    // begun, hence a volume below 0.5; the ten frames further down are 1.25 s and complete it.
    sound.Frames(5, kStepMs); // the speech ends after 0.5 s
    EXPECT_FALSE(soundhelper::FindObject(loud));
    EXPECT_FALSE(ambience->IsMuted());
    EXPECT_LT(ambience->GetVolume(), 0.5f) << "it comes back with a fade-in";
    sound.Frames(10, kStepMs);
    EXPECT_FLOAT_EQ(ambience->GetVolume(), 1.0f);

    // An empty handle stands for no sound. The lock must not take hold, since no sound's end would
    // ever release it.
    soundhelper::MuteLock(quiet, SoundHandle());
    EXPECT_FALSE(ambience->IsMuted()) << "a missing instance locks nothing";
}
