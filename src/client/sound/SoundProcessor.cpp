/*
 * Drives attached processors frame by frame and turns each step into volume, mute, pause and
 * position calls on the target instance. Attach links a processor to an object and runs OnStart;
 * from then on OnUpdate hands frames to OnProcess while the processor is active. The timed classes
 * call ITimeProcessor::OnProcess first, as it advances the clock, and drop the frame when it
 * returns 0. SoundProcessor cycles through fade-in, play, fade-out and restart, while a mute lock
 * takes hold in OnStart and lets go in its destructor.
 */
#include "client/sound/SoundProcessor.h"

#include "client/sound/SoundInstance.h"

SOUND_DEFINE_TYPE(IProcessor, &ISoundBaseObject::TypeInfo(), "IProcessor")
SOUND_DEFINE_TYPE(ITimeProcessor, &IProcessor::TypeInfo(), "ITimeProcessor")
SOUND_DEFINE_TYPE(MuteLockProcessor, &IProcessor::TypeInfo(), "MuteLockProcessor")
SOUND_DEFINE_TYPE(SoundProcessor, &ITimeProcessor::TypeInfo(), "SoundProcessor")
SOUND_DEFINE_TYPE(TimeFadeSoundProcessor, &ITimeProcessor::TypeInfo(), "TimeFadeSoundProcessor")
SOUND_DEFINE_TYPE(IntervalFadeOutInSoundProcessor, &ITimeProcessor::TypeInfo(), "IntervalFadeOutInSoundProcessor")
SOUND_DEFINE_TYPE(MuteLockTimeFadeProcessor, &MuteLockProcessor::TypeInfo(), "MuteLockTimeFadeProcessor")

// ---- base processors

int32_t IProcessor::OnUpdate(float dt)
{
    if (!HasFlag(FLAG_ACTIVE))
        return 0;
    // OnProcess can detach the sound and with it this processor; the local reference keeps the
    // object alive until the call returns.
    SoundRef<IProcessor> hold(this);
    return OnProcess(dt);
}

// The target is set before OnStart, which looks up the instance through it. Both failure paths
// clear it again, and a refused start also takes the processor off the object.
bool IProcessor::Attach(ISoundOBject* object)
{
    SoundRef<IProcessor> hold(this);
    m_target = object;
    if (!object)
        return false;
    if (!object->AddProcessor(this))
    {
        m_target = nullptr;
        return false;
    }
    if (OnStart())
        return true;
    object->RemoveProcessor(this);
    m_target = nullptr;
    return false;
}

ISoundInstance* IProcessor::TargetInstance() const
{
    return SoundCast<ISoundInstance>(m_target);
}

void IProcessor::Pause()
{
    Disable();
    if (ISoundInstance* instance = TargetInstance())
        instance->SetPaused(true);
}

void ITimeProcessor::Resume()
{
    Enable();
    if (ISoundInstance* instance = TargetInstance())
        instance->SetPaused(false);
}

int32_t ITimeProcessor::OnProcess(float dt)
{
    if (HasFlag(FLAG_FROZEN))
        return 0;
    m_elapsed += dt;
    if (HasFlag(FLAG_KEEP_ALIVE))
        return 1;
    // The time is up, yet 1 is still returned so that the derived class can apply its end value.
    // With a duration of 2, an elapsed 1.9 and a dt of 0.2 give 2.1: the processor goes inactive
    // and the caller does one last step.
    if (!IsRunning())
        Disable();
    return 1;
}

// ---- the processor of every configured sound

SoundProcessor::SoundProcessor(float fadeIn, float fadeOut, float delay, float interval, float volume, bool loop)
    : ITimeProcessor("SoundProcessor"),
      m_fadeInTime(fadeIn),
      m_fadeOutTime(fadeOut),
      m_interval(interval),
      m_delay(delay),
      m_targetVolume(volume),
      m_loop(loop)
{}

SoundProcessor::~SoundProcessor()
{
    if (ISoundCallback* callback = GetCallback())
    {
        SoundRef<ISoundCallback> hold(callback);
        callback->OnEnd(this);
    }
}

bool SoundProcessor::OnStart()
{
    // No duration is set here, so without this flag the first step would count the time as used up
    // and disable the processor.
    SetKeepAlive(true);
    return Setup();
}

// Rewinds to a silent start, for the first play and for each loop. The m_first flag makes
// OnProcess begin the fade-in, which also loads the delay.
bool SoundProcessor::Setup()
{
    ISoundInstance* instance = TargetInstance();
    if (!instance)
        return false;
    instance->OnMessage(ISoundOBject::MESSAGE_TAKE_CONTROL, this);
    // Milliseconds become seconds, to match dt: 2500 gives 2.5.
    m_length = static_cast<float>(instance->GetSoundLength()) / 1000.0f;
    instance->SetPosition(0);
    instance->SetVolume(0.0f);
    instance->SetLoop(m_loop);
    m_currentVolume = 0.0f;
    m_countdown = 0.0f;
    m_first = true;
    m_state = STATE_PLAYING;
    m_stopAfterFade = false;
    return true;
}

void SoundProcessor::StartFadeIn(float time)
{
    m_state = STATE_FADE_IN;
    m_fadeInTime = time;
    m_first = false;
    m_countdown = m_delay;
    if (time == 0.0f)
    {
        // Avoids a division by 0. The volume is already at its target, so the first step after the
        // delay ends the fade.
        m_rate = 0.0f;
        m_currentVolume = m_targetVolume;
    }
    else
    {
        m_rate = m_targetVolume / time;
        m_currentVolume = 0.0f;
    }
}

// The rate comes from the current volume, not the target, so a fade-out that interrupts a fade-in
// at 0.3 still takes its full time: over 2 seconds it falls by 0.15 per second.
void SoundProcessor::StartFadeOut(float time, bool loop)
{
    // No fade-in has begun, so there is no volume to lower and the fade is cut to no time.
    if (m_first)
    {
        m_first = false;
        time = 0.0f;
    }
    m_state = STATE_FADE_OUT;
    m_fadeOutTime = time;
    m_countdown = m_delay;
    m_loop = loop;
    m_stopAfterFade = !loop;
    if (time == 0.0f)
    {
        m_currentVolume = 0.0f;
        m_rate = 0.0f;
        m_loop = false;
    }
    else
        m_rate = m_currentVolume / time;
}

void SoundProcessor::ResumeInstance(ISoundInstance* instance)
{
    // The volume is set before the pause is lifted, so the sound does not come back at an older
    // level.
    instance->SetVolume(m_currentVolume);
    instance->OnMessage(ISoundOBject::MESSAGE_RETURN_CONTROL, this);
    instance->SetPaused(false);
}

void SoundProcessor::RestartInstance(ISoundInstance* instance)
{
    if (m_loop)
        Setup();
    else
        instance->SetParent(nullptr);
}

// Reached at the end of play and after a finished fade-out. Members are still written after
// RestartInstance may have detached the sound, which relies on the reference held in OnUpdate.
void SoundProcessor::OnEnd(ISoundInstance* instance)
{
    instance->OnMessage(ISoundOBject::MESSAGE_TAKE_CONTROL, this);
    if (m_stopAfterFade)
        RestartInstance(instance);
    m_countdown = m_interval;
    m_state = STATE_PLAYING;
    // A looping sound without an interval plays again at once. Waiting for a countdown of 0
    // would leave it paused at its end for good: the playing state only fades that end out again.
    if (!m_stopAfterFade && m_loop && !(m_interval > 0.0f))
        Setup();
}

int32_t SoundProcessor::OnProcess(float dt)
{
    if (ITimeProcessor::OnProcess(dt) == 0)
        return 0;
    ISoundInstance* instance = TargetInstance();
    if (!instance)
        return 0;
    // The instance may leave the tree (and end) inside this call.
    SoundRef<ISoundOBject> holdInstance(instance);
    const float position = static_cast<float>(instance->GetPosition()) / 1000.0f;
    // A sound of no length (never made) has no end of play to wait for.
    const bool measured = m_length > 0.0f;
    // A sound waiting paused at its end must not end again on each frame, as that would keep
    // reloading the interval.
    if (measured && !instance->IsPaused() && position + dt >= m_length)
        OnEnd(instance);
    if (!instance->GetParent())
        return 1;
    // After a restart by OnEnd this enters the fade-in state in the same frame, so the position
    // read before the rewind is not tested again below.
    if (m_first)
        StartFadeIn(m_fadeInTime);
    switch (m_state)
    {
    case STATE_FADE_IN:
        // The delay runs while the instance is paused. With a delay of 0 the countdown drops below
        // 0 at once and the sound resumes in this frame.
        if (instance->IsPaused())
        {
            m_countdown -= dt;
            if (m_countdown > 0.0f)
                return 1;
            ResumeInstance(instance);
        }
        m_currentVolume += m_rate * dt;
        if (!(m_currentVolume < m_targetVolume))
        {
            m_state = STATE_PLAYING;
            m_currentVolume = m_targetVolume;
            m_countdown = 0.0f;
        }
        instance->SetVolume(m_currentVolume);
        break;
    case STATE_FADE_OUT:
        m_currentVolume -= m_rate * dt;
        if (!(m_currentVolume > 0.0f))
        {
            m_currentVolume = 0.0f;
            OnEnd(instance);
        }
        if (instance->GetParent())
            instance->SetVolume(m_currentVolume);
        break;
    default:
        // A running countdown here is the interval after an end of play. Without one, the fade-out
        // starts early enough to finish with the sound: for a length of 10, a fade of 2 and a dt
        // of 0.1, from a position of about 7.9.
        if (m_countdown > 0.0f)
        {
            m_countdown -= dt;
            if (!(m_countdown > 0.0f))
                RestartInstance(instance);
        }
        else if (measured && position + dt >= m_length - m_fadeOutTime)
            // A sound that does not loop fades out for good; one that loops plays again.
            StartFadeOut(m_fadeOutTime, m_loop);
        break;
    }
    return 1;
}

// ---- timed fade

TimeFadeSoundProcessor::TimeFadeSoundProcessor(float fadeTime, bool direction)
    : ITimeProcessor("TimeFadeSoundProcessor"), m_direction(direction), m_fadeTime(fadeTime)
{}

TimeFadeSoundProcessor::TimeFadeSoundProcessor(const char* name, float fadeTime, bool direction)
    : ITimeProcessor(name), m_direction(direction), m_fadeTime(fadeTime)
{}

bool TimeFadeSoundProcessor::OnStart()
{
    ISoundInstance* instance = TargetInstance();
    // The fade time becomes the divisor in OnProcess, so 0 or less is refused and Attach undoes
    // the link.
    if (!instance || !(m_fadeTime > 0.0f))
        return false;
    Enable();
    SetDuration(m_fadeTime);
    // Must be read before the next line silences the instance, as it is the level the fade is
    // scaled to.
    m_startVolume = instance->GetVolume();
    instance->SetVolume(0.0f);
    return true;
}

int32_t TimeFadeSoundProcessor::OnProcess(float dt)
{
    if (ITimeProcessor::OnProcess(dt) == 0)
        return 0;
    ISoundInstance* instance = TargetInstance();
    if (!instance)
        return 0;
    float share = GetElapsed() / GetDuration();
    // The last step mostly overshoots: 2.1 of 2 seconds is cut to 1, so the volume does not pass
    // the start level.
    share = share > 1.0f ? 1.0f : share;
    // A fade the other way (nothing in the game makes one) runs from the start volume to 0.
    instance->SetVolume(m_direction ? share * m_startVolume : (1.0f - share) * m_startVolume);
    // The base call disabled the processor in this same step, so OnUpdate brings no further frame
    // and the message is not repeated.
    if (!IsRunning())
        instance->OnMessage(ISoundOBject::MESSAGE_PROCESSOR_DONE, this);
    return 1;
}

// ---- mute locks

MuteLockProcessor::MuteLockProcessor(ISoundOBject* locked) : MuteLockProcessor("MuteLockProcessor", locked)
{}

MuteLockProcessor::MuteLockProcessor(const char* name, ISoundOBject* locked) : IProcessor(name), m_locked(locked)
{
    if (m_locked)
        m_locked->AddRef();
}

// The mute lasts as long as the lock lives. Unmuting comes before Release, which may give up the
// last reference.
MuteLockProcessor::~MuteLockProcessor()
{
    if (!m_locked)
        return;
    if (ISoundInstance* instance = SoundCast<ISoundInstance>(m_locked))
        instance->SetMute(false);
    m_locked->Release();
}

bool MuteLockProcessor::OnStart()
{
    if (!GetTarget())
        return false;
    if (ISoundInstance* instance = SoundCast<ISoundInstance>(m_locked))
        instance->SetMute(true);
    // The lock has no work per frame; it stays attached but inactive.
    Disable();
    return true;
}

MuteLockTimeFadeProcessor::MuteLockTimeFadeProcessor(ISoundOBject* locked, float fadeTime)
    : MuteLockProcessor("MuteLockTimeFadeProcessor", locked), m_fadeTime(fadeTime)
{}

// Runs before the base destructor, while m_locked is still referenced. The new fade stores the
// volume and sets it to 0, then the base unmutes, so the sound rises from silence instead of
// jumping in.
MuteLockTimeFadeProcessor::~MuteLockTimeFadeProcessor()
{
    if (m_locked && m_fadeTime != 0.0f)
        (new TimeFadeSoundProcessor(m_fadeTime, true))->Attach(m_locked);
}

// ---- interval fade

IntervalFadeOutInSoundProcessor::IntervalFadeOutInSoundProcessor(float totalTime, float fadeTime)
    : ITimeProcessor("IntervalFadeOutInSoundProcessor"), m_totalTime(totalTime), m_fadeTime(fadeTime)
{}

bool IntervalFadeOutInSoundProcessor::OnStart()
{
    ISoundInstance* instance = TargetInstance();
    if (!instance || !(m_fadeTime > 0.0f) || !(m_fadeTime < m_totalTime))
        return false;
    Enable();
    SetDuration(m_totalTime);
    m_savedVolume = instance->GetVolume();
    return true;
}

// Fades out, stays muted, then fades back in. With a total of 10 and a fade of 2, the factor is
// 0.75 at 0.5 seconds, 0 at 5 and 0.5 at 9; past 10 it is clamped to 1, which restores the saved
// volume.
int32_t IntervalFadeOutInSoundProcessor::OnProcess(float dt)
{
    if (ITimeProcessor::OnProcess(dt) == 0)
        return 0;
    ISoundInstance* instance = TargetInstance();
    if (!instance)
        return 0;
    const float elapsed = GetElapsed();
    const float duration = GetDuration();
    float factor = 0.0f;
    if (elapsed < m_fadeTime)
    {
        factor = 1.0f - elapsed / m_fadeTime;
        instance->SetMute(false);
    }
    else if (duration - m_fadeTime < elapsed)
    {
        factor = 1.0f - (duration - elapsed) / m_fadeTime;
        instance->SetMute(false);
    }
    else
        instance->SetMute(true);
    factor = factor < 0.0f ? 0.0f : factor > 1.0f ? 1.0f : factor;
    instance->SetVolume(m_savedVolume * factor);
    if (!IsRunning())
        instance->OnMessage(ISoundOBject::MESSAGE_PROCESSOR_DONE, this);
    return 1;
}
