#pragma once
// The sound library's API: game code reaches the sound tree only through these functions.
// A handle names a playing instance without holding it; every function that takes one looks
// it up first (object and serial), so a handle whose sound has ended is simply not found, even
// when a new sound was later made at the same address.
#include "client/sound/FmodSystem.h"
#include "client/sound/SoundInstance.h"
#include "client/sound/SoundProcessor.h"
#include "client/tables/SoundInfo.h"
#include "engine/main/NiPoint3.h"

#include <cstdint>

struct SoundHandle
{
    ISoundOBject* object = nullptr;
    uint32_t serial = 0;

    explicit operator bool() const { return object != nullptr; }
    bool operator==(const SoundHandle& other) const { return object == other.object && serial == other.serial; }
    bool operator!=(const SoundHandle& other) const { return !(*this == other); }
};

SoundHandle MakeSoundHandle(ISoundOBject* object);

namespace soundhelper
{
// How long a cached sound stays after its last use, in milliseconds.
constexpr uint32_t CACHE_KEEP_TIME = 120000;
constexpr FMOD_MODE MODE_2D = FMOD_2D | FMOD_HARDWARE | FMOD_SOFTWARE;
constexpr FMOD_MODE MODE_3D = FMOD_3D | FMOD_HARDWARE | FMOD_SOFTWARE | FMOD_3D_WORLDRELATIVE | FMOD_3D_LINEARROLLOFF;

// Root and shut-down.
FmodSystem* GetSystem();
FMOD::System* GetFmodSystem();
void CreateSystem();
void SetSoundCreator(ISoundCreator* creator);
void Shutdown();
// Once per frame with the frame step in seconds: processors, then the tree, then the device.
void Update(float dt);

// Groups.
ISoundNode* CreateChannelGroup(const char* name, const char* folder);
ISoundNode* CreateSoundGroup(const char* name, const char* folder);
bool RemoveChannelGroup(const char* name);
bool RemoveSoundGroup(const char* name);
bool SetGroupVolume(const char* name, float volume);

// Making and starting sounds.
CachedSoundNode* GetCachedSound(const char* group, const char* file, const char* suffix, FMOD_MODE mode);
void SetupInstance(ISoundManaged* owner, CachedSoundNode* cached, ISoundInstance* instance, bool loop, float volume,
                   float delay, float fade);
SoundHandle Create2DSound(ISoundManaged* owner, const char* group, const char* file, bool loop, bool stream,
                          float volume, float delay, float fade);
SoundHandle Create3DSound(ISoundManaged* owner, const char* group, const char* file, bool loop, bool stream,
                          float volume, float delay, float fade, float minDistance, float maxDistance,
                          const NiPoint3& position);
SoundHandle PlaySound(ISoundManaged* owner, const char* group, const char* file, const SoundParam& param);
// The cached sound PlaySound would play from, read now when it is not cached yet: a sound that a
// character will play is read when the character arrives, not in the frame of its first play.
CachedSoundNode* LoadSound(const char* group, const char* file, const SoundParam& param);

// Stopping and finding.
bool Stop(SoundHandle handle);
bool StopByName(const char* name);
void StopAllByName(const char* name);
void StopAll();
void RemoveInstances(const char* nodeName);
void PauseGroup(const char* nodeName, bool pause);
void MuteGroup(const char* nodeName, bool mute);
ISoundOBject* FindObject(SoundHandle handle);
ISoundInstance* FindInstance(SoundHandle handle);
ISoundOBject* FindObjectByName(const char* name);
void DetachOwner(SoundHandle handle);

// Volumes, 3-D and the listener.
bool SetMasterVolume(float volume);
bool Set3DAttributes(SoundHandle handle, const NiPoint3& position, const NiPoint3& velocity);
// The world is right-handed with z up: `forward` is the facing direction and `up` (0, 0, 1), so
// that forward x up is the listener's right; the position is the player's world position.
bool SetListener(const NiPoint3& position, const NiPoint3& velocity, const NiPoint3& forward, const NiPoint3& up);
void GetListenerPosition(NiPoint3& position);

// Mute locks (offered; the game does not use them).
void MuteLock(SoundHandle sound, SoundHandle other);
void MuteLockTimeFade(SoundHandle sound, SoundHandle other, float fadeTime);
void MuteLockIntervalFade(SoundHandle sound, SoundHandle other, float fadeTime);
} // namespace soundhelper
