#pragma once
// The sound system objects the game's sound library is written against: one system, channel
// groups, sound groups, sounds (whole or streamed) and channels, with 3-D attributes. Only what
// the game calls is declared. The objects sit on a sound device (platform/sound/SoundDevice.h):
// OpenAL Soft when an output device opens, else a silent device that plays on the clock.
//
// A `FMOD::Channel*` is a handle, not an object: it carries a slot index and the slot's
// generation, so a call on a channel that has ended, or whose slot now plays another sound,
// fails with FMOD_ERR_INVALID_HANDLE and changes nothing. Never dereference it.
#include <cstdint>

enum FMOD_RESULT
{
    FMOD_OK = 0,
    FMOD_ERR_FILE_BAD = 13,
    FMOD_ERR_FILE_NOTFOUND = 18,
    FMOD_ERR_FORMAT = 20,
    FMOD_ERR_INITIALIZATION = 25,
    FMOD_ERR_INVALID_HANDLE = 36,
    FMOD_ERR_INVALID_PARAM = 37,
    FMOD_ERR_MEMORY = 43,
    FMOD_ERR_OUTPUT_INIT = 60,
    FMOD_ERR_UNSUPPORTED = 75,
};

typedef uint32_t FMOD_MODE;
constexpr FMOD_MODE FMOD_DEFAULT = 0x00000000u;
constexpr FMOD_MODE FMOD_LOOP_OFF = 0x00000001u;
constexpr FMOD_MODE FMOD_LOOP_NORMAL = 0x00000002u;
constexpr FMOD_MODE FMOD_2D = 0x00000008u;
constexpr FMOD_MODE FMOD_3D = 0x00000010u;
constexpr FMOD_MODE FMOD_HARDWARE = 0x00000020u;
constexpr FMOD_MODE FMOD_SOFTWARE = 0x00000040u;
constexpr FMOD_MODE FMOD_CREATESTREAM = 0x00000080u;
constexpr FMOD_MODE FMOD_OPENMEMORY = 0x00000800u;
constexpr FMOD_MODE FMOD_3D_WORLDRELATIVE = 0x00080000u;
constexpr FMOD_MODE FMOD_3D_LINEARROLLOFF = 0x00200000u;

typedef uint32_t FMOD_TIMEUNIT;
constexpr FMOD_TIMEUNIT FMOD_TIMEUNIT_MS = 0x00000001u;

typedef uint32_t FMOD_INITFLAGS;
constexpr FMOD_INITFLAGS FMOD_INIT_NORMAL = 0x00000000u;
constexpr FMOD_INITFLAGS FMOD_INIT_3D_RIGHTHANDED = 0x00000002u;

typedef uint32_t FMOD_CAPS;
constexpr FMOD_CAPS FMOD_CAPS_NONE = 0x00000000u;

enum FMOD_SPEAKERMODE
{
    FMOD_SPEAKERMODE_RAW = 0,
    FMOD_SPEAKERMODE_MONO = 1,
    FMOD_SPEAKERMODE_STEREO = 2,
};

enum FMOD_CHANNELINDEX
{
    FMOD_CHANNEL_FREE = -1,
    FMOD_CHANNEL_REUSE = -2,
};

enum FMOD_SOUNDGROUP_BEHAVIOR
{
    FMOD_SOUNDGROUP_BEHAVIOR_FAIL = 0,
    FMOD_SOUNDGROUP_BEHAVIOR_MUTE = 1,
    FMOD_SOUNDGROUP_BEHAVIOR_STEALLOWEST = 2,
};

// The version this layer reports.
constexpr uint32_t FMOD_VERSION = 0x00042202u;

struct FMOD_VECTOR
{
    float x;
    float y;
    float z;
};

// Extra information for a sound made from memory. `cbsize` must be this record's own size;
// `length` is the byte length of the memory. The other fields are not read.
struct FMOD_CREATESOUNDEXINFO
{
    int cbsize;
    uint32_t length;
    int fileoffset;
    int numchannels;
    int defaultfrequency;
    int format;
    uint32_t decodebuffersize;
    int initialsubsound;
    int numsubsounds;
};

class OsSoundDevice;
struct OsSoundClip;

namespace FMOD
{
class System;
class Sound;
class Channel;
class ChannelGroup;
class SoundGroup;

class Channel
{
public:
    Channel() = delete;
    FMOD_RESULT stop();
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT isPlaying(bool* playing);
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getPaused(bool* paused);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT getMute(bool* mute);
    FMOD_RESULT setFrequency(float frequency);
    FMOD_RESULT getFrequency(float* frequency);
    FMOD_RESULT setMode(FMOD_MODE mode);
    FMOD_RESULT getMode(FMOD_MODE* mode);
    FMOD_RESULT setPosition(uint32_t position, FMOD_TIMEUNIT unit);
    FMOD_RESULT getPosition(uint32_t* position, FMOD_TIMEUNIT unit);
    FMOD_RESULT set3DMinMaxDistance(float minDistance, float maxDistance);
    FMOD_RESULT set3DSpread(float angle);
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* position, const FMOD_VECTOR* velocity);
    FMOD_RESULT setChannelGroup(ChannelGroup* group);
};

class ChannelGroup
{
public:
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT addGroup(ChannelGroup* group);
    FMOD_RESULT release();

    // Platform side: the group's name, volume and parent (the master has none).
    char m_name[64] = {};
    float m_volume = 1.0f;
    ChannelGroup* m_parent = nullptr;
    System* m_system = nullptr;
};

class SoundGroup
{
public:
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT setMuteFadeSpeed(float speed);
    FMOD_RESULT setMaxAudible(int maxAudible);
    FMOD_RESULT setMaxAudibleBehavior(FMOD_SOUNDGROUP_BEHAVIOR behavior);
    FMOD_RESULT release();

    char m_name[64] = {};
    float m_volume = 1.0f;
    float m_muteFadeSpeed = 0.0f;
    int m_maxAudible = -1;
    FMOD_SOUNDGROUP_BEHAVIOR m_behavior = FMOD_SOUNDGROUP_BEHAVIOR_FAIL;
    System* m_system = nullptr;
};

class Sound
{
public:
    FMOD_RESULT setSoundGroup(SoundGroup* group);
    FMOD_RESULT getSoundGroup(SoundGroup** group);
    FMOD_RESULT getLength(uint32_t* length, FMOD_TIMEUNIT unit);
    FMOD_RESULT release();

    // Platform side: the decoded data (or the stream's source) and its measures.
    OsSoundClip* m_clip = nullptr;
    System* m_system = nullptr;
};

class System
{
public:
    FMOD_RESULT getVersion(uint32_t* version);
    FMOD_RESULT getDriverCaps(int id, FMOD_CAPS* caps, int* minFrequency, int* maxFrequency,
                              FMOD_SPEAKERMODE* speakerMode);
    FMOD_RESULT setSpeakerMode(FMOD_SPEAKERMODE speakerMode);
    FMOD_RESULT init(int maxChannels, FMOD_INITFLAGS flags, void* extraDriverData);
    FMOD_RESULT set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    FMOD_RESULT update();
    FMOD_RESULT set3DListenerAttributes(int listener, const FMOD_VECTOR* position, const FMOD_VECTOR* velocity,
                                        const FMOD_VECTOR* forward, const FMOD_VECTOR* up);
    FMOD_RESULT createChannelGroup(const char* name, ChannelGroup** group);
    FMOD_RESULT getMasterChannelGroup(ChannelGroup** group);
    FMOD_RESULT createSoundGroup(const char* name, SoundGroup** group);
    FMOD_RESULT createSound(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound);
    FMOD_RESULT createStream(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound);
    FMOD_RESULT playSound(FMOD_CHANNELINDEX channelId, Sound* sound, bool paused, Channel** channel);
    FMOD_RESULT release();

    // Platform side: the device that sounds, owned by the system.
    OsSoundDevice* m_device = nullptr;
};
} // namespace FMOD

FMOD_RESULT FMOD_System_Create(FMOD::System** system);
