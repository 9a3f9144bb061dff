#pragma once
// The game's sound services: start-up and shut-down of sound, the groups "bgm" (music, a
// sound group) and "effect" (everything else, a channel group), the creator that reads sound
// files from the archives first, effects for game objects (also ones that follow a moving
// scene object), the group volumes and the music.
#include "client/sound/SoundHelper.h"
#include "client/util/KeptObjectMemory.h"
#include "engine/main/NiAVObject.h"

class NiAVObject;

// Reads a sound from the registered archives; a file no archive holds comes from the disk.
class ZipSoundCreator : public FileSoundCreator
{
public:
    bool Create(FMOD::System* system, FMOD::Sound** sound, FMOD_MODE mode, const char* path) override;
};

// Keeps a 3-D instance at the world position of a scene node.
class PositionUpdateProcessor : public IProcessor
{
public:
    explicit PositionUpdateProcessor(NiAVObject* node);
    ~PositionUpdateProcessor() override;
    // One follows every step's sound: made in the memory of one that ended before.
    static void* operator new(size_t size) { return KeptObjectMemory<PositionUpdateProcessor>::Allocate(size); }
    static void operator delete(void* block, size_t size) noexcept
    {
        KeptObjectMemory<PositionUpdateProcessor>::Deallocate(block, size);
    }
    SOUND_DECLARE_TYPE();
    bool OnStart() override;
    int32_t OnProcess(float dt) override;

private:
    NiAVObject* m_node;
    NiPoint3 m_previous;
};

// Archive entries larger than this are not read as sounds.
constexpr uint32_t SOUND_MAX_ARCHIVE_ENTRY = 64u * 1024u * 1024u;

// The result of the last group creation (non-zero on success).
ISoundNode* InitSoundSystem(bool loadFromZip);
void ShutdownSoundSystem();
SoundHandle PlayEffect(ISoundManaged* owner, const char* file, const SoundParam& param);
SoundHandle PlayUnownedEffect(const char* file, const SoundParam& param);
SoundHandle PlayEffectNeedUpdatePosition(NiAVObject* node, const char* file, const SoundParam& param,
                                         ISoundManaged* owner);
int32_t PlayBgm(const char* file, const SoundParam& param);
void SetBgmVolume(float volume);
void SetEffectVolume(float volume);
void PauseBgm(bool pause);
void StopAllSounds();
// The attached processor whose class is exactly SoundProcessor, or null.
SoundProcessor* FindSoundProcessor(ISoundOBject* object);
