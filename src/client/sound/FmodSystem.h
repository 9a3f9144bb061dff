#pragma once
// The interior nodes of the sound tree that own sound-system resources: the root (one per
// process), a channel group or a sound group per name, and one cached sound per loaded file.
#include "client/sound/SoundObject.h"
#include "platform/sound/Fmod.h"

#include <cstdint>

class ISoundCreator;

class ISystem : public ISoundNode
{
public:
    ~ISystem() override;
    SOUND_DECLARE_TYPE();
    // Takes the creator over; the previous one is deleted.
    void SetCreator(ISoundCreator* creator);
    ISoundCreator* GetCreator() const { return m_creator; }

private:
    ISoundCreator* m_creator = nullptr;
};

// The version the root needs at least.
constexpr uint32_t SOUND_REQUIRED_VERSION = 0x42202;

class FmodSystem : public ISystem
{
public:
    // Throws std::runtime_error when the sound system is too old or has no usable driver.
    FmodSystem();
    ~FmodSystem() override;
    SOUND_DECLARE_TYPE();
    int32_t OnUpdate(float dt) override;

    FMOD::System* GetFmodSystem() const { return m_system; }
    bool SetListener(const FMOD_VECTOR& position, const FMOD_VECTOR& velocity, const FMOD_VECTOR& forward,
                     const FMOD_VECTOR& up);
    const FMOD_VECTOR& GetListenerPosition() const { return m_listenerPosition; }
    bool CreateSound(ISoundOBject* cachedSound, const char* fullPath);

private:
    FMOD::System* m_system = nullptr;
    FMOD_VECTOR m_listenerPosition = {0.0f, 0.0f, 0.0f};
};

class ChannelGroupNode : public ISoundNode
{
public:
    ~ChannelGroupNode() override;
    SOUND_DECLARE_TYPE();
    int32_t Notify(int32_t code, ISoundOBject* about) override;
    bool OnAttach(void* data) override;

    void SetVolume(float volume);
    float GetVolume() const;
    FMOD::ChannelGroup* GetChannelGroup() const { return m_group; }

private:
    FMOD::ChannelGroup* m_group = nullptr;
};

class SoundGroupNode : public ISoundNode
{
public:
    ~SoundGroupNode() override;
    SOUND_DECLARE_TYPE();
    int32_t Notify(int32_t code, ISoundOBject* about) override;
    bool OnAttach(void* data) override;

    void SetVolume(float volume);
    float GetVolume() const;
    void SetMaxAudible(int32_t count);
    FMOD::SoundGroup* GetSoundGroup() const { return m_group; }

private:
    FMOD::SoundGroup* m_group = nullptr;
};

class CachedSoundNode : public ISoundNode
{
public:
    CachedSoundNode(uint32_t keepTime, FMOD_MODE mode);
    ~CachedSoundNode() override;
    SOUND_DECLARE_TYPE();
    int32_t OnUpdate(float dt) override;
    int32_t Notify(int32_t code, ISoundOBject* about) override;
    bool OnAttach(void* data) override;

    void PlaySound(ISoundOBject* system, FMOD::Channel** channel);
    uint32_t GetLength() const;
    FMOD::Sound* GetSound() const { return m_sound; }
    FMOD::Sound** GetSoundSlot() { return &m_sound; }
    FMOD_MODE GetMode() const { return m_mode; }
    uint32_t GetLastUseTime() const { return m_lastUseTime; }

private:
    FMOD::Sound* m_sound = nullptr;
    uint32_t m_keepTime;
    uint32_t m_lastUseTime;
    FMOD_MODE m_mode;
};

// The root: made on first use, given up at shut-down.
void CreateFmodSystem();
FmodSystem* GetSoundSystem();
void ReleaseFmodSystem();
// The root if there is one, without making it.
FmodSystem* PeekSoundSystem();
