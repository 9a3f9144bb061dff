/*
 * Ties a leaf of the sound tree to one FMOD channel. Attaching an instance below a cached sound
 * starts the channel, the update of each frame notices when it has ended and asks the parent to
 * remove the instance, and destruction stops whatever still plays. Between those points processors
 * can take control by message and give it back. Without a channel the setters do nothing and the
 * getters return zero or false. The creator at the end loads sounds from plain files.
 */
#include "client/sound/SoundInstance.h"

#include "client/sound/FmodSystem.h"

SOUND_DEFINE_TYPE(ISoundInstance, &ISoundOBject::TypeInfo(), "ISoundInstance")
SOUND_DEFINE_TYPE(SoundInstance2D, &ISoundInstance::TypeInfo(), "SoundInstance2D")
SOUND_DEFINE_TYPE(SoundInstance3D, &ISoundInstance::TypeInfo(), "SoundInstance3D")

ISoundInstance::~ISoundInstance()
{
    // Dropping the last reference is therefore enough to silence a sound, which soundhelper::Stop
    // relies on.
    Stop();
}

// Runs with the parent already set and accepts only a cached sound as parent. True does not
// promise a channel: if none was obtained, IsPlaying is false and the next active update asks for
// removal.
bool ISoundInstance::OnAttach(void* data)
{
    CachedSoundNode* cached = SoundCast<CachedSoundNode>(static_cast<ISoundOBject*>(GetParent()));
    if (!cached)
        return false;
    cached->PlaySound(static_cast<ISoundOBject*>(data), &m_channel);
    return true;
}

// Empty here so that callers can treat all instances alike; the 3-D class overrides both this and
// Set3DAttributes.
void ISoundInstance::SetSpread(float)
{}
void ISoundInstance::Set3DAttributes(const FMOD_VECTOR&, const FMOD_VECTOR&)
{}

int32_t ISoundInstance::OnUpdate(float)
{
    if (!HasFlag(FLAG_ACTIVE))
        return 0;
    // FMOD counts a paused channel as playing, so a sound that waits for its delay is not removed
    // here.
    if (!IsPlaying())
        Notify(NOTIFY_CHANNEL_ENDED, this);
    return 1;
}

int32_t ISoundInstance::Notify(int32_t code, ISoundOBject* about)
{
    if (code != NOTIFY_CHANNEL_ENDED)
        return ISoundOBject::Notify(code, about);
    // The parent may drop the last reference to this instance during the call, so no member may be
    // touched after it.
    if (GetParent())
        GetParent()->Notify(NOTIFY_REMOVE_ME, this);
    return 1;
}

int32_t ISoundInstance::OnMessage(int32_t code, ISoundBaseObject* sender)
{
    switch (code)
    {
    case MESSAGE_TAKE_CONTROL: return TakeControl(sender);
    case MESSAGE_RETURN_CONTROL_DONE: return ReturnControl(sender, true);
    case MESSAGE_RETURN_CONTROL: return ReturnControl(sender, false);
    default: return ISoundOBject::OnMessage(code, sender);
    }
}

// Pauses the channel and puts both the instance and the sender on hold. ReturnControl undoes all
// three, so the two messages belong in pairs.
int32_t ISoundInstance::TakeControl(ISoundBaseObject* sender)
{
    SetPaused(true);
    SetHold(true);
    if (sender)
        sender->SetHold(true);
    return 1;
}

int32_t ISoundInstance::ReturnControl(ISoundBaseObject* sender, bool processorDone)
{
    SetPaused(false);
    SetHold(false);
    if (sender)
        sender->SetHold(false);
    // Only the "done" form goes on to the base class as a finished processor, after the sender's
    // hold has been lifted.
    return processorDone ? ISoundOBject::OnMessage(MESSAGE_PROCESSOR_DONE, sender) : 1;
}

// Without a channel the value is lost rather than kept for later.
void ISoundInstance::SetVolume(float volume)
{
    if (m_channel)
        m_channel->setVolume(volume);
}

float ISoundInstance::GetVolume() const
{
    float volume = 0.0f;
    if (m_channel)
        m_channel->getVolume(&volume);
    return volume;
}

bool ISoundInstance::IsPlaying() const
{
    bool playing = false;
    // An FMOD error, such as a handle whose channel was reused, counts as not playing and so leads
    // to removal.
    if (!m_channel || m_channel->isPlaying(&playing) != FMOD_OK)
        return false;
    return playing;
}

void ISoundInstance::Stop()
{
    if (m_channel)
        m_channel->stop();
}

void ISoundInstance::SetPaused(bool paused)
{
    if (m_channel)
        m_channel->setPaused(paused);
}

bool ISoundInstance::IsPaused() const
{
    bool paused = false;
    if (!m_channel || m_channel->getPaused(&paused) != FMOD_OK)
        return false;
    return paused;
}

void ISoundInstance::SetMute(bool mute)
{
    if (m_channel)
        m_channel->setMute(mute);
}

bool ISoundInstance::IsMuted() const
{
    bool mute = false;
    if (!m_channel || m_channel->getMute(&mute) != FMOD_OK)
        return false;
    return mute;
}

void ISoundInstance::SetFrequency(float frequency)
{
    if (m_channel)
        m_channel->setFrequency(frequency);
}

bool ISoundInstance::IsLooping() const
{
    FMOD_MODE mode = 0;
    if (!m_channel || m_channel->getMode(&mode) != FMOD_OK)
        return false;
    // Only the normal loop counts; a bidirectional one reads as not looping.
    return (mode & FMOD_LOOP_NORMAL) != 0;
}

void ISoundInstance::SetLoop(bool loop)
{
    if (!m_channel || IsLooping() == loop)
        return;
    FMOD_MODE mode = 0;
    m_channel->getMode(&mode);
    // The loop flags exclude each other, so both are cleared before one is set. The other mode
    // bits, such as 2-D or 3-D, are kept.
    mode &= ~(FMOD_LOOP_OFF | FMOD_LOOP_NORMAL);
    mode |= loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF;
    m_channel->setMode(mode);
}

void ISoundInstance::SetPosition(uint32_t position)
{
    if (m_channel)
        m_channel->setPosition(position, FMOD_TIMEUNIT_MS);
}

uint32_t ISoundInstance::GetPosition() const
{
    uint32_t position = 0;
    if (m_channel)
        m_channel->getPosition(&position, FMOD_TIMEUNIT_MS);
    return position;
}

uint32_t ISoundInstance::GetSoundLength() const
{
    // The length belongs to the cached sound, so a detached instance reports 0.
    CachedSoundNode* cached = SoundCast<CachedSoundNode>(static_cast<ISoundOBject*>(GetParent()));
    return cached ? cached->GetLength() : 0;
}

SoundInstance3D::SoundInstance3D(float minDistance, float maxDistance, const FMOD_VECTOR& position)
    : m_minDistance(minDistance), m_maxDistance(maxDistance), m_position(position)
{}

bool SoundInstance3D::OnAttach(void* data)
{
    // The base call has to come first, since it obtains the channel that the settings below work
    // on.
    if (!ISoundInstance::OnAttach(data))
        return false;
    if (GetChannel())
        GetChannel()->set3DMinMaxDistance(m_minDistance, m_maxDistance);
    SetSpread(360.0f);
    const FMOD_VECTOR still = {0.0f, 0.0f, 0.0f};
    Set3DAttributes(m_position, still);
    return true;
}

void SoundInstance3D::SetSpread(float angle)
{
    if (GetChannel())
        GetChannel()->set3DSpread(angle);
}

void SoundInstance3D::Set3DAttributes(const FMOD_VECTOR& position, const FMOD_VECTOR& velocity)
{
    // A call that comes too early or too late is dropped whole; the stored position is not changed
    // either.
    if (!GetChannel() || !IsPlaying())
        return;
    // Only the velocity is negated, not the position: (3, 0, -1) is passed on as (-3, 0, 1).
    // Callers hand in the plain displacement per second and must not flip it themselves.
    const FMOD_VECTOR reversed = {-velocity.x, -velocity.y, -velocity.z};
    GetChannel()->set3DAttributes(&position, &reversed);
    m_position = position;
}

bool FileSoundCreator::Create(FMOD::System* system, FMOD::Sound** sound, FMOD_MODE mode, const char* path)
{
    if (!system || !sound || !path)
        return false;
    // The stream flag in the mode also selects the FMOD call. The path is used as a file name, so
    // no extra info is needed, unlike a sound opened from memory.
    FMOD_RESULT result = (mode & FMOD_CREATESTREAM) ? system->createStream(path, mode, nullptr, sound)
                                                    : system->createSound(path, mode, nullptr, sound);
    if (result == FMOD_OK)
        return true;
    SOUND_ASSERT_FORMAT("0", SOUND_TEXT("[%s] 해당 파일이 존재하지 않을 수 있습니다."), path);
    return false;
}
