#pragma once
// One playing channel of a cached sound, and the creators through which cached sounds load
// their files.
#include "client/sound/SoundObject.h"
#include "client/util/KeptObjectMemory.h"
#include "platform/sound/Fmod.h"

#include <cstdint>

class ISoundInstance : public ISoundOBject
{
public:
    ~ISoundInstance() override;
    SOUND_DECLARE_TYPE();
    int32_t OnUpdate(float dt) override;
    int32_t OnMessage(int32_t code, ISoundBaseObject* sender) override;
    int32_t Notify(int32_t code, ISoundOBject* about) override;
    bool OnAttach(void* data) override;
    virtual void SetSpread(float angle);
    virtual void Set3DAttributes(const FMOD_VECTOR& position, const FMOD_VECTOR& velocity);

    void SetVolume(float volume);
    float GetVolume() const;
    bool IsPlaying() const;
    void Stop();
    void SetPaused(bool paused);
    bool IsPaused() const;
    void SetMute(bool mute);
    bool IsMuted() const;
    void SetFrequency(float frequency);
    bool IsLooping() const;
    void SetLoop(bool loop);
    void SetPosition(uint32_t position);
    uint32_t GetPosition() const;
    uint32_t GetSoundLength() const;

    FMOD::Channel* GetChannel() const { return m_channel; }
    FMOD::Channel** GetChannelSlot() { return &m_channel; }

private:
    // Paused and held with the object that took the channel over; given back, playing again
    // (and, when the taker is done, the processor told so).
    int32_t TakeControl(ISoundBaseObject* sender);
    int32_t ReturnControl(ISoundBaseObject* sender, bool processorDone);

    FMOD::Channel* m_channel = nullptr;
};

// The instances of effects come and go with every step and click: each is made in the memory of
// one that ended before.
class SoundInstance2D : public ISoundInstance
{
public:
    SOUND_DECLARE_TYPE();
    static void* operator new(size_t size) { return KeptObjectMemory<SoundInstance2D>::Allocate(size); }
    static void operator delete(void* block, size_t size) noexcept
    {
        KeptObjectMemory<SoundInstance2D>::Deallocate(block, size);
    }
};

class SoundInstance3D : public ISoundInstance
{
public:
    SoundInstance3D(float minDistance, float maxDistance, const FMOD_VECTOR& position);
    SOUND_DECLARE_TYPE();
    static void* operator new(size_t size) { return KeptObjectMemory<SoundInstance3D>::Allocate(size); }
    static void operator delete(void* block, size_t size) noexcept
    {
        KeptObjectMemory<SoundInstance3D>::Deallocate(block, size);
    }
    bool OnAttach(void* data) override;
    void SetSpread(float angle) override;
    void Set3DAttributes(const FMOD_VECTOR& position, const FMOD_VECTOR& velocity) override;

    const FMOD_VECTOR& GetPosition3D() const { return m_position; }

private:
    float m_minDistance;
    float m_maxDistance;
    FMOD_VECTOR m_position;
};

class ISoundCreator
{
public:
    virtual ~ISoundCreator() = default;
    virtual bool Create(FMOD::System* system, FMOD::Sound** sound, FMOD_MODE mode, const char* path) = 0;
};

// Loads sounds from the disk.
class FileSoundCreator : public ISoundCreator
{
public:
    bool Create(FMOD::System* system, FMOD::Sound** sound, FMOD_MODE mode, const char* path) override;
};
