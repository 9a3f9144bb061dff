/*
 * Splits the work over a small hierarchy: IProcessor keeps the target and the active flag,
 * ITimeProcessor adds a clock, and the concrete classes decide in OnStart whether an attachment
 * holds and do their frame work in OnProcess. Flags control the flow, so a processor can be
 * inactive, frozen or kept alive past its duration while it stays attached.
 */
#pragma once
// Processors: small objects attached to a sound object that change it frame by frame (the
// configured delay, fades, loop interval and end of every sound; timed fades; mute locks).
#include "client/sound/SoundObject.h"

class ISoundInstance;

class IProcessor : public ISoundBaseObject
{
public:
    explicit IProcessor(const char* name) : ISoundBaseObject(0, name) {}
    static const SoundTypeInfo& TypeInfo();
    const SoundTypeInfo* GetType() const override;
    int32_t OnUpdate(float dt) override;
    virtual bool OnStart() = 0;
    // The timed classes read a 0 from the base version as "no step in this frame" and return 0
    // themselves.
    virtual int32_t OnProcess(float dt) = 0;

    bool Attach(ISoundOBject* object);
    ISoundOBject* GetTarget() const { return m_target; }
    void Enable() { SetFlag(true, FLAG_ACTIVE); }
    void Disable() { SetFlag(false, FLAG_ACTIVE); }
    bool IsEnabled() const { return HasFlag(FLAG_ACTIVE); }
    void Pause();

protected:
    ISoundInstance* TargetInstance() const;

private:
    // Not counted, unlike MuteLockProcessor::m_locked. Set by Attach and null again when attaching
    // fails.
    ISoundOBject* m_target = nullptr;
};

class ITimeProcessor : public IProcessor
{
public:
    explicit ITimeProcessor(const char* name) : IProcessor(name) {}
    SOUND_DECLARE_TYPE();
    int32_t OnProcess(float dt) override;

    void SetDuration(float duration) { m_duration = duration; }
    float GetDuration() const { return m_duration; }
    float GetElapsed() const { return m_elapsed; }
    // The comparison is strict, so a duration of 0 counts as over from the start.
    bool IsRunning() const { return m_duration > m_elapsed; }
    // Starts the clock at 0 again, whereas Resume goes on from the time already reached and also
    // unpauses the instance.
    void Restart()
    {
        m_elapsed = 0.0f;
        Enable();
    }
    void Resume();
    void SetKeepAlive(bool on) { SetFlag(on, FLAG_KEEP_ALIVE); }
    // Leaves the active flag alone, unlike Disable: OnUpdate still calls OnProcess, which returns
    // 0 without advancing the time.
    void Freeze() { SetFlag(true, FLAG_FROZEN); }
    void Thaw() { SetFlag(false, FLAG_FROZEN); }

private:
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
};

class SoundProcessor : public ITimeProcessor
{
public:
    enum State
    {
        STATE_PLAYING = 0,
        STATE_FADE_IN = 1,
        STATE_FADE_OUT = 2,
    };

    SoundProcessor(float fadeIn, float fadeOut, float delay, float interval, float volume, bool loop);
    ~SoundProcessor() override;
    SOUND_DECLARE_TYPE();
    bool OnStart() override;
    int32_t OnProcess(float dt) override;

    // With false, the instance leaves its parent once the fade is over.
    void FadeOut(bool loop) { StartFadeOut(m_fadeOutTime, loop); }
    void RestartFadeIn() { StartFadeIn(m_fadeInTime); }

    int32_t GetState() const { return m_state; }
    float GetCurrentVolume() const { return m_currentVolume; }
    bool IsFirst() const { return m_first; }
    bool GetLoop() const { return m_loop; }

private:
    bool Setup();
    void StartFadeIn(float time);
    void StartFadeOut(float time, bool loop);
    void ResumeInstance(ISoundInstance* instance);
    void RestartInstance(ISoundInstance* instance);
    void OnEnd(ISoundInstance* instance);

    float m_fadeInTime;
    float m_fadeOutTime;
    float m_length = 0.0f;
    float m_interval;
    float m_delay;
    // Serves two waits: the delay before a fade-in and the interval in the playing state. The end
    // of a fade-in resets it to 0, so a leftover delay is not taken for an interval.
    float m_countdown = 0.0f;
    float m_targetVolume;
    // Volume change per second; the state decides whether it is added or subtracted.
    float m_rate = 0.0f;
    float m_currentVolume = 0.0f;
    int32_t m_state = STATE_PLAYING;
    bool m_loop;
    // True from Setup until the first fade of either kind begins.
    bool m_first = true;
    // Marks a fade-out that ends the sound, for which OnEnd does not wait out the interval.
    bool m_stopAfterFade = false;
};

class TimeFadeSoundProcessor : public ITimeProcessor
{
public:
    TimeFadeSoundProcessor(float fadeTime, bool direction);
    TimeFadeSoundProcessor(const char* name, float fadeTime, bool direction);
    SOUND_DECLARE_TYPE();
    bool OnStart() override;
    int32_t OnProcess(float dt) override;

private:
    bool m_direction;
    float m_startVolume = 0.0f;
    float m_fadeTime;
};

class MuteLockProcessor : public IProcessor
{
public:
    explicit MuteLockProcessor(ISoundOBject* locked);
    MuteLockProcessor(const char* name, ISoundOBject* locked);
    ~MuteLockProcessor() override;
    SOUND_DECLARE_TYPE();
    bool OnStart() override;
    int32_t OnProcess(float) override { return 1; }

protected:
    // Counted and may be null. It is separate from the target, so a processor attached to one
    // object can mute another.
    ISoundOBject* m_locked;
};

class MuteLockTimeFadeProcessor : public MuteLockProcessor
{
public:
    MuteLockTimeFadeProcessor(ISoundOBject* locked, float fadeTime);
    ~MuteLockTimeFadeProcessor() override;
    SOUND_DECLARE_TYPE();

private:
    float m_fadeTime;
};

class IntervalFadeOutInSoundProcessor : public ITimeProcessor
{
public:
    IntervalFadeOutInSoundProcessor(float totalTime, float fadeTime);
    SOUND_DECLARE_TYPE();
    bool OnStart() override;
    int32_t OnProcess(float dt) override;

private:
    // Each step scales this stored level, not the current one, so the factors do not multiply up
    // from frame to frame.
    float m_savedVolume = 0.0f;
    float m_totalTime;
    float m_fadeTime;
};
