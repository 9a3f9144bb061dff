#pragma once
// The device under the sound system objects of platform/sound/Fmod.h. The base class keeps
// the channel slots, the groups, the listener and the play positions on the clock
// (timeGetTime, which tests may replace); as it is, it is the silent device: sounds are opened
// and measured as for real and a channel ends when its length has passed on the clock.
// OsOpenAlSoundDevice makes them heard; OsRecordingSoundDevice records calls for tests.
//
// Every front-end call takes the device lock, so a device's own thread (the OpenAL stream
// feeder) may share the channel slots.
#include "platform/sound/Fmod.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A sound's data: the whole decoded sound, or for a stream the encoded bytes that each of its
// channels decodes on its own.
struct OsSoundClip
{
    std::string name;
    FMOD_MODE mode = 0;
    int channels = 0;
    int rate = 0;
    uint64_t frames = 0;
    std::vector<int16_t> pcm;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    FMOD::SoundGroup* group = nullptr;
    uint32_t deviceBuffer = 0;

    bool IsStream() const { return (mode & FMOD_CREATESTREAM) != 0; }
    bool Is3D() const { return (mode & FMOD_3D) != 0; }
    // Milliseconds, rounded down, as getLength reports them.
    uint32_t LengthMs() const
    {
        return rate > 0 ? static_cast<uint32_t>(frames * 1000u / static_cast<uint32_t>(rate)) : 0;
    }
};

struct OsSoundChannel
{
    uint16_t generation = 1;
    bool used = false;
    bool ended = false;
    FMOD::Sound* sound = nullptr;
    FMOD_MODE mode = 0;
    bool paused = false;
    bool mute = false;
    float volume = 1.0f;
    float frequency = 0.0f;
    FMOD::ChannelGroup* group = nullptr;
    FMOD_VECTOR position = {0.0f, 0.0f, 0.0f};
    FMOD_VECTOR velocity = {0.0f, 0.0f, 0.0f};
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    float spread = 0.0f;
    // Clock-driven play position in frames and the clock reading it belongs to.
    double frame = 0.0;
    uint32_t anchorTime = 0;

    bool Loops() const { return (mode & FMOD_LOOP_NORMAL) != 0; }
};

// What changed on a channel, for devices that pass it on.
enum class OsSoundChange
{
    Paused,
    Gain,
    Frequency,
    Mode,
    Position,
    Attributes3D,
};

struct OsSoundListener
{
    FMOD_VECTOR position = {0.0f, 0.0f, 0.0f};
    FMOD_VECTOR velocity = {0.0f, 0.0f, 0.0f};
    FMOD_VECTOR forward = {0.0f, 1.0f, 0.0f};
    FMOD_VECTOR up = {0.0f, 0.0f, 1.0f};
};

class OsSoundDevice
{
public:
    explicit OsSoundDevice(const char* kind);
    virtual ~OsSoundDevice();
    OsSoundDevice(const OsSoundDevice&) = delete;
    OsSoundDevice& operator=(const OsSoundDevice&) = delete;

    const char* Kind() const { return m_kind; }

    // --- what a device may do in its own way
    virtual uint32_t Version() { return FMOD_VERSION; }
    virtual FMOD_RESULT SpeakerModeResult(FMOD_SPEAKERMODE) { return FMOD_OK; }
    // Fills the clip from a file path or from memory (FMOD_OPENMEMORY with exinfo->length).
    virtual FMOD_RESULT LoadClip(OsSoundClip& clip, const char* nameOrData, FMOD_MODE mode,
                                 const FMOD_CREATESOUNDEXINFO* exinfo);
    virtual void ReleaseClip(OsSoundClip&) {}
    virtual void OnInit(int) {}
    virtual void OnStart(int) {}
    virtual void OnStop(int) {}
    virtual void OnChange(int, OsSoundChange) {}
    virtual void OnListener() {}
    virtual void OnUpdate() {}
    // Brings the channel's position up to date and notes its end.
    virtual void Advance(int index);
    virtual void OnSeek(int) {}
    virtual bool RecordsCalls() const { return false; }
    virtual void RecordCall(const std::string&) {}

    // --- shared state, under m_lock
    std::recursive_mutex m_lock;
    std::vector<OsSoundChannel> m_channels;
    FMOD::ChannelGroup m_master;
    OsSoundListener m_listener;
    float m_dopplerScale = 1.0f;
    float m_distanceFactor = 1.0f;
    float m_rolloffScale = 1.0f;
    bool m_initialised = false;

    // The slot of a handle, or -1 for a handle that is not (or no longer) a live channel.
    int SlotOf(FMOD::Channel* channel) const;
    FMOD::Channel* HandleOf(int index) const;
    // Ends a channel: the slot is freed and its generation moves on.
    void FreeSlot(int index);
    // Channel volume x its groups' volumes x the sound group's volume; 0 when muted.
    float GainOf(const OsSoundChannel& channel) const;
    uint32_t PositionMs(const OsSoundChannel& channel) const;
    // Formats one recorded call when the device records calls.
    void Record(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    const char* m_kind;
};

// The device that plays nothing (no output device, or KESTRAVA_HEADLESS=1).
class OsSilentSoundDevice : public OsSoundDevice
{
public:
    OsSilentSoundDevice() : OsSoundDevice("silent") {}
};

// The device the next FMOD_System_Create gets. Default (no factory): silent with
// KESTRAVA_HEADLESS=1, else OpenAL Soft on the default output, silent when none opens; a silent
// device announces itself with one debug line.
typedef std::function<std::unique_ptr<OsSoundDevice>()> OsSoundDeviceFactory;
void OsSetSoundDeviceFactory(OsSoundDeviceFactory factory);
// The next system is made over the silent device, whatever the factory (used when a system
// could not be made over the device first chosen).
void OsUseSilentSoundDeviceOnce();
// The device of the current system, or null.
OsSoundDevice* OsCurrentSoundDevice();
