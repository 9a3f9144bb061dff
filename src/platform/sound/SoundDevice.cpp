/*
 * Carries out the FMOD-style calls on one OsSoundDevice. FMOD_System_Create picks the device and
 * publishes it in g_soundDeviceCurrent, System::init sizes its table of channel slots, and
 * playSound fills a slot and returns a number dressed up as a Channel pointer. Channel methods
 * translate that number back under the device lock, change the slot's state and usually inform the
 * device through a hook such as OnChange. Play positions come from the clock: Advance works out
 * the time passed whenever a slot is visited, and frees slots whose sound has run out.
 */
#include "platform/sound/SoundDevice.h"

#include "platform/os/FileSystem.h"
#include "platform/os/Log.h"
#include "platform/os/Time.h"
#include "platform/sound/OpenAlSound.h"
#include "platform/sound/SoundDecoder.h"

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Guards the factory and the one-time flag below. The current device is an atomic instead, because
// channel and group calls read it without taking this lock.
std::mutex g_soundDeviceFactoryLock;
OsSoundDeviceFactory g_soundDeviceFactory;
bool g_soundDeviceSilentOnce = false;
std::atomic<OsSoundDevice*> g_soundDeviceCurrent{nullptr};

// Must stay below 65536, since a handle keeps the slot index plus one in 16 bits.
constexpr int kSoundDeviceMaxSlots = 4096;
constexpr int kSoundDeviceCaptureRate = 44100;

std::unique_ptr<OsSoundDevice> SoundDeviceSilent(const char* why)
{
    OsLog(OsLogLevel::Debug, "Sound is off (%s): sounds are timed but not heard", why);
    return std::make_unique<OsSilentSoundDevice>();
}

std::unique_ptr<OsSoundDevice> SoundDeviceDefault()
{
    // KESTRAVA_SOUND_CAPTURE=<file.wav>: play into memory instead of the output and write what
    // was heard when the sound system shuts down (headless runs too).
    const char* capture = std::getenv("KESTRAVA_SOUND_CAPTURE");
    if (capture && *capture)
    {
        std::string why;
        std::unique_ptr<OsSoundDevice> device = OsOpenOpenAlCaptureDevice(capture, kSoundDeviceCaptureRate, &why);
        if (device)
            return device;
        OsLog(OsLogLevel::Error, "Sound capture to \"%s\" is not possible (%s)", capture, why.c_str());
        // A failed capture ends in silence; it does not fall through to the real output.
        return SoundDeviceSilent(why.c_str());
    }
    const char* headless = std::getenv("KESTRAVA_HEADLESS");
    if (headless && std::strcmp(headless, "1") == 0)
        return SoundDeviceSilent("KESTRAVA_HEADLESS=1");
    std::string why;
    std::unique_ptr<OsSoundDevice> device = OsOpenOpenAlSoundDevice(&why);
    if (device)
        return device;
    return SoundDeviceSilent(why.c_str());
}

// Every channel call: the device, the slot of the handle, under the device lock.
struct SoundChannelCall
{
    // Resolves the handle and holds the lock for as long as this object lives, so a channel method
    // that declares one at its top runs wholly under the lock. With no current device the index
    // stays -1 and no lock is taken.
    explicit SoundChannelCall(FMOD::Channel* channel) : device(g_soundDeviceCurrent.load())
    {
        if (!device)
            return;
        lock = std::unique_lock<std::recursive_mutex>(device->m_lock);
        index = device->SlotOf(channel);
        if (index >= 0)
        {
            device->Advance(index);
            // Advance may have found the sound finished and freed the slot. Looking the handle up
            // again makes the call fail instead of changing an empty slot.
            if (device->SlotOf(channel) < 0)
                index = -1;
        }
    }
    bool Valid() const { return index >= 0; }
    OsSoundChannel& State() { return device->m_channels[static_cast<size_t>(index)]; }

    OsSoundDevice* device;
    std::unique_lock<std::recursive_mutex> lock;
    int index = -1;
};

bool SoundVectorFinite(const FMOD_VECTOR& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Keeps at most 63 characters and always ends the text; a null name becomes an empty one.
void SoundCopyName(char (&out)[64], const char* name)
{
    std::snprintf(out, sizeof(out), "%s", name ? name : "");
}
} // namespace

// ---- device

OsSoundDevice::OsSoundDevice(const char* kind) : m_kind(kind)
{
    SoundCopyName(m_master.m_name, "master");
}

OsSoundDevice::~OsSoundDevice() = default;

// Unpacks a handle made by HandleOf: the low 16 bits are the slot index plus one, the next 16 the
// generation, and anything above must be zero. 0x30005 means slot 4 in generation 3. Null gives
// slot 0 and is refused. Callers hold the device lock, as the table is read here.
int OsSoundDevice::SlotOf(FMOD::Channel* channel) const
{
    uintptr_t value = reinterpret_cast<uintptr_t>(channel);
    uintptr_t slot = value & 0xFFFFu;
    uint16_t generation = static_cast<uint16_t>((value >> 16) & 0xFFFFu);
    if (slot == 0 || slot > m_channels.size() || (value >> 32) != 0)
        return -1;
    const OsSoundChannel& state = m_channels[slot - 1];
    // A slot gets a new generation each time it is freed, so a handle kept from an earlier sound
    // does not reach the sound that now uses the slot.
    if (!state.used || state.generation != generation)
        return -1;
    return static_cast<int>(slot - 1);
}

// The inverse of SlotOf: index 4 in generation 3 becomes 0x30005. Adding one to the index keeps
// the handle of slot 0 from ever being null.
FMOD::Channel* OsSoundDevice::HandleOf(int index) const
{
    uintptr_t value = (static_cast<uintptr_t>(m_channels[static_cast<size_t>(index)].generation) << 16) |
                      static_cast<uintptr_t>(index + 1);
    return reinterpret_cast<FMOD::Channel*>(value);
}

// The single way for a slot to become free: stop, natural end and the release of a sound or system
// come through here. Freeing an unused slot does nothing, so its generation stays the same.
void OsSoundDevice::FreeSlot(int index)
{
    OsSoundChannel& state = m_channels[static_cast<size_t>(index)];
    if (!state.used)
        return;
    // Runs while the state still describes the sound, so the device can see what it is stopping.
    OnStop(index);
    // Worked out before the reset below, which wipes the old generation. After 65535 the sum wraps
    // to 0 and 1 is used instead.
    uint16_t next = static_cast<uint16_t>(state.generation + 1);
    state = OsSoundChannel();
    state.generation = next == 0 ? 1 : next;
}

// Multiplies the channel volume by each group volume on the way up and by the volume of the
// sound's own group. Channel 0.5, group 0.8, master 0.5 and sound group 0.5 give 0.1. Mute wins
// over everything.
float OsSoundDevice::GainOf(const OsSoundChannel& channel) const
{
    if (channel.mute)
        return 0.0f;
    float gain = channel.volume;
    for (const FMOD::ChannelGroup* group = channel.group; group; group = group->m_parent)
        gain *= group->m_volume;
    // Without a group the walk above does nothing, so the master volume is applied here; otherwise
    // it comes in through the parent links, once.
    if (channel.group == nullptr)
        gain *= m_master.m_volume;
    if (channel.sound && channel.sound->m_clip && channel.sound->m_clip->group)
        gain *= channel.sound->m_clip->group->m_volume;
    return gain < 0.0f ? 0.0f : gain;
}

// Uses the clip's own rate, not the channel's frequency, so the answer is a place in the sound and
// not the time it has been playing: frame 66150 at 44100 Hz is 1500 ms. The 64-bit product
// matters, as 5,000,000 frames times 1000 no longer fits in 32 bits.
uint32_t OsSoundDevice::PositionMs(const OsSoundChannel& channel) const
{
    const OsSoundClip* clip = channel.sound ? channel.sound->m_clip : nullptr;
    if (!clip || clip->rate <= 0)
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(channel.frame) * 1000u / static_cast<uint32_t>(clip->rate));
}

// Moves a slot's position by the clock time since its last visit. It may free the slot, so callers
// must check `used` or the handle again afterwards.
void OsSoundDevice::Advance(int index)
{
    OsSoundChannel& state = m_channels[static_cast<size_t>(index)];
    uint32_t now = timeGetTime();
    // Unsigned subtraction gives the right span even when the millisecond clock wraps: from
    // 0xFFFFFFF0 to 0x10 is 32 ms.
    uint32_t elapsed = now - state.anchorTime;
    // Set before the paused test, so time spent paused is dropped and does not arrive as one jump
    // on resuming.
    state.anchorTime = now;
    const OsSoundClip* clip = state.sound ? state.sound->m_clip : nullptr;
    if (state.paused || state.ended || !clip)
        return;
    // The frequency is in frames per second: 500 ms at 22050 adds 11025 frames.
    state.frame += static_cast<double>(elapsed) / 1000.0 * state.frequency;
    double frames = static_cast<double>(clip->frames);
    if (state.frame < frames)
        return;
    // The remainder covers several passes at once: frame 2300 of a 1000-frame loop becomes 300. An
    // empty clip is ended even when it loops, because fmod by zero gives no number.
    if (state.Loops() && frames > 0.0)
        state.frame = std::fmod(state.frame, frames);
    else
        FreeSlot(index);
}

void OsSoundDevice::Record(const char* format, ...)
{
    if (!RecordsCalls())
        return;
    // Longer lines are cut to 255 characters.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    RecordCall(text);
}

// Gets the encoded bytes from memory or a file, then lets the decoder judge them. A plain sound
// keeps its decoded samples in `pcm`; a stream keeps the encoded bytes and is decoded here just to
// be measured. Bad memory parameters, a missing file and refused contents each have their own
// error code.
FMOD_RESULT OsSoundDevice::LoadClip(OsSoundClip& clip, const char* nameOrData, FMOD_MODE mode,
                                    const FMOD_CREATESOUNDEXINFO* exinfo)
{
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    if (mode & FMOD_OPENMEMORY)
    {
        if (!exinfo || exinfo->cbsize != static_cast<int>(sizeof(FMOD_CREATESOUNDEXINFO)) || exinfo->length == 0)
            return FMOD_ERR_INVALID_PARAM;
        // Checked before the copy, so an oversized image costs no allocation.
        if (exinfo->length > OS_SOUND_MAX_FILE_BYTES)
            return FMOD_ERR_FORMAT;
        bytes->assign(reinterpret_cast<const uint8_t*>(nameOrData),
                      reinterpret_cast<const uint8_t*>(nameOrData) + exinfo->length);
        clip.name = "(memory)";
    }
    else
    {
        std::string contents;
        if (!OsReadFile(nameOrData, contents))
            return FMOD_ERR_FILE_NOTFOUND;
        if (contents.size() > OS_SOUND_MAX_FILE_BYTES)
            return FMOD_ERR_FORMAT;
        bytes->assign(contents.begin(), contents.end());
        clip.name = nameOrData;
    }
    std::string why;
    std::unique_ptr<OsSoundDecoder> decoder = OsSoundDecoder::Open(bytes, &why);
    if (!decoder)
    {
        OsLog(OsLogLevel::Warning, "Sound file refused (%s)", why.c_str());
        return FMOD_ERR_FORMAT;
    }
    clip.channels = decoder->Channels();
    clip.rate = decoder->Rate();
    if (mode & FMOD_CREATESTREAM)
    {
        // Measured by decoding once, so that lengths and loop wraps are exact.
        clip.frames = decoder->CountFrames();
        // Shares ownership of the bytes, which would otherwise go when this function and its
        // decoder end.
        clip.bytes = bytes;
    }
    else
        clip.frames = decoder->ReadAll(clip.pcm);
    // This is the count of frames really decoded, not the one the header declares, so a file with
    // a good header and no samples is refused too.
    if (clip.frames == 0)
    {
        OsLog(OsLogLevel::Warning, "Sound file refused (no samples)");
        return FMOD_ERR_FORMAT;
    }
    return FMOD_OK;
}

// ---- selection of the device

void OsSetSoundDeviceFactory(OsSoundDeviceFactory factory)
{
    std::lock_guard lock(g_soundDeviceFactoryLock);
    g_soundDeviceFactory = std::move(factory);
}

void OsUseSilentSoundDeviceOnce()
{
    std::lock_guard lock(g_soundDeviceFactoryLock);
    g_soundDeviceSilentOnce = true;
}

OsSoundDevice* OsCurrentSoundDevice()
{
    return g_soundDeviceCurrent.load();
}

// Chooses in order: the one-time silent request, the installed factory, then the default. The new
// System owns the device through a plain pointer until System::release deletes it.
FMOD_RESULT FMOD_System_Create(FMOD::System** system)
{
    if (!system)
        return FMOD_ERR_INVALID_PARAM;
    std::unique_ptr<OsSoundDevice> device;
    {
        std::lock_guard lock(g_soundDeviceFactoryLock);
        if (g_soundDeviceSilentOnce)
        {
            // Cleared under the same lock that tested it, so one request silences one creation.
            g_soundDeviceSilentOnce = false;
            device = SoundDeviceSilent("the sound system could not start on its device");
        }
        else if (g_soundDeviceFactory)
            device = g_soundDeviceFactory();
    }
    // Also reached when a factory returns null. The default choice yields at least a silent
    // device, so a System has a device from the start.
    if (!device)
        device = SoundDeviceDefault();
    FMOD::System* made = new FMOD::System();
    made->m_device = device.release();
    // The newest system becomes the current one, and channel and group calls go to its device from
    // here on.
    g_soundDeviceCurrent.store(made->m_device);
    *system = made;
    return FMOD_OK;
}

namespace FMOD
{
// ---- system

FMOD_RESULT System::getVersion(uint32_t* version)
{
    if (!version)
        return FMOD_ERR_INVALID_PARAM;
    *version = m_device->Version();
    return FMOD_OK;
}

// Fixed answers for whichever driver is asked about. The frequency range is the one the decoder
// accepts, and null outputs are skipped.
FMOD_RESULT System::getDriverCaps(int, FMOD_CAPS* caps, int* minFrequency, int* maxFrequency,
                                  FMOD_SPEAKERMODE* speakerMode)
{
    if (caps)
        *caps = FMOD_CAPS_NONE;
    if (minFrequency)
        *minFrequency = OS_SOUND_MIN_RATE;
    if (maxFrequency)
        *maxFrequency = OS_SOUND_MAX_RATE;
    if (speakerMode)
        *speakerMode = FMOD_SPEAKERMODE_STEREO;
    return FMOD_OK;
}

FMOD_RESULT System::setSpeakerMode(FMOD_SPEAKERMODE speakerMode)
{
    std::lock_guard lock(m_device->m_lock);
    m_device->Record("setSpeakerMode %d", static_cast<int>(speakerMode));
    return m_device->SpeakerModeResult(speakerMode);
}

// Must succeed once before playSound works; a second call is refused and leaves the table alone.
// Channel counts from 1 to 4096 are accepted.
FMOD_RESULT System::init(int maxChannels, FMOD_INITFLAGS flags, void*)
{
    std::lock_guard lock(m_device->m_lock);
    m_device->Record("init %d %u", maxChannels, flags);
    if (m_device->m_initialised)
        return FMOD_ERR_INITIALIZATION;
    if (maxChannels < 1 || maxChannels > kSoundDeviceMaxSlots)
        return FMOD_ERR_INVALID_PARAM;
    // The table gets its full size here, and playSound looks for a free entry in it without adding
    // any.
    m_device->m_channels.assign(static_cast<size_t>(maxChannels), OsSoundChannel());
    m_device->m_master.m_system = this;
    m_device->m_initialised = true;
    m_device->OnInit(maxChannels);
    return FMOD_OK;
}

FMOD_RESULT System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    std::lock_guard lock(m_device->m_lock);
    m_device->Record("set3DSettings %.2f %.2f %.2f", dopplerScale, distanceFactor, rolloffScale);
    m_device->m_dopplerScale = dopplerScale;
    m_device->m_distanceFactor = distanceFactor;
    m_device->m_rolloffScale = rolloffScale;
    m_device->OnListener();
    return FMOD_OK;
}

FMOD_RESULT System::update()
{
    std::lock_guard lock(m_device->m_lock);
    // Positions are brought up to date first, so OnUpdate finds finished sounds already removed.
    for (size_t i = 0; i < m_device->m_channels.size(); ++i)
        if (m_device->m_channels[i].used)
            m_device->Advance(static_cast<int>(i));
    m_device->OnUpdate();
    return FMOD_OK;
}

// Each vector is judged alone: a null or non-finite one keeps its previous value while the others
// are taken, and the call still succeeds. The recorded line shows the values kept, not those
// passed in.
FMOD_RESULT System::set3DListenerAttributes(int listener, const FMOD_VECTOR* position, const FMOD_VECTOR* velocity,
                                            const FMOD_VECTOR* forward, const FMOD_VECTOR* up)
{
    if (listener != 0)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard lock(m_device->m_lock);
    OsSoundListener& kept = m_device->m_listener;
    if (position && SoundVectorFinite(*position))
        kept.position = *position;
    if (velocity && SoundVectorFinite(*velocity))
        kept.velocity = *velocity;
    if (forward && SoundVectorFinite(*forward))
        kept.forward = *forward;
    if (up && SoundVectorFinite(*up))
        kept.up = *up;
    m_device->Record("set3DListenerAttributes (%.2f,%.2f,%.2f) (%.2f,%.2f,%.2f) (%.2f,%.2f,%.2f)", kept.position.x,
                     kept.position.y, kept.position.z, kept.forward.x, kept.forward.y, kept.forward.z, kept.up.x,
                     kept.up.y, kept.up.z);
    m_device->OnListener();
    return FMOD_OK;
}

FMOD_RESULT System::createChannelGroup(const char* name, ChannelGroup** group)
{
    if (!group)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard lock(m_device->m_lock);
    ChannelGroup* made = new ChannelGroup();
    SoundCopyName(made->m_name, name);
    made->m_system = this;
    // Hanging new groups under the master lets GainOf reach its volume through the parent links.
    made->m_parent = &m_device->m_master;
    m_device->Record("createChannelGroup %s", made->m_name);
    *group = made;
    return FMOD_OK;
}

// Hands out the address of a member of the device, so it is valid until System::release and must
// not be deleted.
FMOD_RESULT System::getMasterChannelGroup(ChannelGroup** group)
{
    if (!group)
        return FMOD_ERR_INVALID_PARAM;
    *group = &m_device->m_master;
    return FMOD_OK;
}

FMOD_RESULT System::createSoundGroup(const char* name, SoundGroup** group)
{
    if (!group)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard lock(m_device->m_lock);
    SoundGroup* made = new SoundGroup();
    SoundCopyName(made->m_name, name);
    made->m_system = this;
    m_device->Record("createSoundGroup %s", made->m_name);
    *group = made;
    return FMOD_OK;
}

// The output is nulled before loading, so a failed load leaves no stale pointer behind. Loading
// and decoding run under the device lock, which makes other locked calls wait for a large file.
FMOD_RESULT System::createSound(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound)
{
    if (!nameOrData || !sound)
        return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    std::lock_guard lock(m_device->m_lock);
    std::unique_ptr<OsSoundClip> clip = std::make_unique<OsSoundClip>();
    clip->mode = mode;
    FMOD_RESULT result = m_device->LoadClip(*clip, nameOrData, mode, exinfo);
    // Recorded for failures as well. A memory image is named "(memory)" because its bytes need not
    // form a terminated string.
    m_device->Record("%s %s 0x%x -> %d", (mode & FMOD_CREATESTREAM) ? "createStream" : "createSound",
                     (mode & FMOD_OPENMEMORY) ? "(memory)" : nameOrData, mode, static_cast<int>(result));
    if (result != FMOD_OK)
    {
        m_device->ReleaseClip(*clip);
        return result;
    }
    Sound* made = new Sound();
    made->m_clip = clip.release();
    made->m_system = this;
    *sound = made;
    return FMOD_OK;
}

FMOD_RESULT System::createStream(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound)
{
    return createSound(nameOrData, mode | FMOD_CREATESTREAM, exinfo, sound);
}

// Takes the lowest free slot and returns its handle. No playing sound is pushed out: with all
// slots in use the call is refused.
FMOD_RESULT System::playSound(FMOD_CHANNELINDEX, Sound* sound, bool paused, Channel** channel)
{
    if (channel)
        *channel = nullptr;
    if (!sound || !sound->m_clip || !channel)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard lock(m_device->m_lock);
    if (!m_device->m_initialised)
        return FMOD_ERR_INITIALIZATION;
    SoundGroup* soundGroup = sound->m_clip->group;
    // A negative limit means no limit and 0 refuses every sound of the group. With a limit of 2
    // and two slots already playing the group, a third is refused; paused ones count as well.
    if (soundGroup && soundGroup->m_maxAudible >= 0)
    {
        int audible = 0;
        for (const OsSoundChannel& state : m_device->m_channels)
            if (state.used && state.sound && state.sound->m_clip->group == soundGroup)
                ++audible;
        if (audible >= soundGroup->m_maxAudible)
            return FMOD_ERR_UNSUPPORTED;
    }
    int free = -1;
    for (size_t i = 0; i < m_device->m_channels.size() && free < 0; ++i)
        if (!m_device->m_channels[i].used)
            free = static_cast<int>(i);
    if (free < 0)
        return FMOD_ERR_UNSUPPORTED;
    OsSoundChannel& state = m_device->m_channels[static_cast<size_t>(free)];
    state.used = true;
    state.ended = false;
    state.sound = sound;
    state.mode = sound->m_clip->mode;
    // Makes the loop choice explicit when the sound was created without one.
    if (!(state.mode & (FMOD_LOOP_OFF | FMOD_LOOP_NORMAL)))
        state.mode |= FMOD_LOOP_OFF;
    state.paused = paused;
    state.frequency = static_cast<float>(sound->m_clip->rate);
    state.group = &m_device->m_master;
    // Advance measures from here; a leftover value would add time from before the sound began.
    state.anchorTime = timeGetTime();
    // Called once the state is filled in, so the device can start from it.
    m_device->OnStart(free);
    *channel = m_device->HandleOf(free);
    m_device->Record("playSound %s paused=%d -> %d", sound->m_clip->name.c_str(), paused ? 1 : 0, free);
    return FMOD_OK;
}

FMOD_RESULT System::release()
{
    OsSoundDevice* device = m_device;
    {
        // The slots are emptied while the device still exists to handle OnStop. The block ends the
        // lock before the device, which contains the mutex, is deleted.
        std::lock_guard lock(device->m_lock);
        for (size_t i = 0; i < device->m_channels.size(); ++i)
            device->FreeSlot(static_cast<int>(i));
    }
    OsSoundDevice* expected = device;
    // Clears the pointer only if it still names this device; a system created later stays current.
    g_soundDeviceCurrent.compare_exchange_strong(expected, nullptr);
    delete device;
    delete this;
    return FMOD_OK;
}

// ---- groups

// A group's volume (negative taken as 0): every playing channel's gain follows it.
FMOD_RESULT SoundDeviceSetGroupVolume(const char* kind, const char* name, float volume, float& held)
{
    if (!std::isfinite(volume))
        return FMOD_ERR_INVALID_PARAM;
    OsSoundDevice* device = g_soundDeviceCurrent.load();
    if (!device)
        return FMOD_ERR_INVALID_HANDLE;
    std::lock_guard lock(device->m_lock);
    // `held` refers to the group's own field. There is no upper limit here, so a group volume of
    // 2.0 doubles the gain, whereas Channel::setVolume stops at 1.
    held = volume < 0.0f ? 0.0f : volume;
    device->Record("%s %s setVolume %.3f", kind, name, held);
    // Membership is not tested, since a channel may depend on the group indirectly through a chain
    // of parents.
    for (size_t i = 0; i < device->m_channels.size(); ++i)
        if (device->m_channels[i].used)
            device->OnChange(static_cast<int>(i), OsSoundChange::Gain);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setVolume(float volume)
{
    return SoundDeviceSetGroupVolume("ChannelGroup", m_name, volume, m_volume);
}

FMOD_RESULT ChannelGroup::getVolume(float* volume)
{
    if (!volume)
        return FMOD_ERR_INVALID_PARAM;
    *volume = m_volume;
    return FMOD_OK;
}

// The nesting is stored in the child, and GainOf follows it upwards from there.
FMOD_RESULT ChannelGroup::addGroup(ChannelGroup* group)
{
    if (!group || group == this)
        return FMOD_ERR_INVALID_PARAM;
    group->m_parent = this;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::release()
{
    OsSoundDevice* device = g_soundDeviceCurrent.load();
    // The master is a member of the device, not a heap object, so deleting it here would corrupt
    // memory.
    if (device && this == &device->m_master)
        return FMOD_ERR_INVALID_PARAM;
    if (device)
    {
        std::lock_guard lock(device->m_lock);
        for (size_t i = 0; i < device->m_channels.size(); ++i)
        {
            OsSoundChannel& state = device->m_channels[i];
            if (state.used && state.group == this)
            {
                // Without this, GainOf would follow a pointer to the deleted group. The gain
                // changes with the move, so the device is told.
                state.group = &device->m_master;
                device->OnChange(static_cast<int>(i), OsSoundChange::Gain);
            }
        }
    }
    delete this;
    return FMOD_OK;
}

FMOD_RESULT SoundGroup::setVolume(float volume)
{
    return SoundDeviceSetGroupVolume("SoundGroup", m_name, volume, m_volume);
}

FMOD_RESULT SoundGroup::getVolume(float* volume)
{
    if (!volume)
        return FMOD_ERR_INVALID_PARAM;
    *volume = m_volume;
    return FMOD_OK;
}

FMOD_RESULT SoundGroup::setMuteFadeSpeed(float speed)
{
    m_muteFadeSpeed = speed;
    return FMOD_OK;
}

// Takes effect at the next playSound; sounds already playing above a lowered limit go on.
FMOD_RESULT SoundGroup::setMaxAudible(int maxAudible)
{
    m_maxAudible = maxAudible;
    return FMOD_OK;
}

FMOD_RESULT SoundGroup::setMaxAudibleBehavior(FMOD_SOUNDGROUP_BEHAVIOR behavior)
{
    m_behavior = behavior;
    return FMOD_OK;
}

FMOD_RESULT SoundGroup::release()
{
    OsSoundDevice* device = g_soundDeviceCurrent.load();
    if (device)
    {
        std::lock_guard lock(device->m_lock);
        for (OsSoundChannel& state : device->m_channels)
            if (state.used && state.sound && state.sound->m_clip->group == this)
                state.sound->m_clip->group = nullptr;
    }
    delete this;
    return FMOD_OK;
}

// ---- sounds

FMOD_RESULT Sound::setSoundGroup(SoundGroup* group)
{
    m_clip->group = group;
    return FMOD_OK;
}

FMOD_RESULT Sound::getSoundGroup(SoundGroup** group)
{
    if (!group)
        return FMOD_ERR_INVALID_PARAM;
    *group = m_clip->group;
    return FMOD_OK;
}

FMOD_RESULT Sound::getLength(uint32_t* length, FMOD_TIMEUNIT unit)
{
    if (!length || unit != FMOD_TIMEUNIT_MS)
        return FMOD_ERR_INVALID_PARAM;
    *length = m_clip->LengthMs();
    return FMOD_OK;
}

FMOD_RESULT Sound::release()
{
    OsSoundDevice* device = g_soundDeviceCurrent.load();
    if (device)
    {
        std::lock_guard lock(device->m_lock);
        // Playing slots point to this sound and its clip, so they must be freed before either is
        // deleted. Handles to them then report an invalid handle.
        for (size_t i = 0; i < device->m_channels.size(); ++i)
            if (device->m_channels[i].used && device->m_channels[i].sound == this)
                device->FreeSlot(static_cast<int>(i));
        device->ReleaseClip(*m_clip);
    }
    delete m_clip;
    delete this;
    return FMOD_OK;
}

// ---- channels

FMOD_RESULT Channel::stop()
{
    // `this` is a handle number and not the address of an object, so Channel methods must not
    // touch members; SoundChannelCall finds the real state.
    SoundChannelCall call(this);
    if (!call.Valid())
        return FMOD_ERR_INVALID_HANDLE;
    call.device->Record("stop %d", call.index);
    call.device->FreeSlot(call.index);
    return FMOD_OK;
}

FMOD_RESULT Channel::setVolume(float volume)
{
    SoundChannelCall call(this);
    if (!call.Valid())
        return FMOD_ERR_INVALID_HANDLE;
    if (!std::isfinite(volume))
        return FMOD_ERR_INVALID_PARAM;
    // Limited to 0..1, so 1.7 is kept as 1; NaN and infinity were refused above and leave the old
    // volume.
    call.State().volume = volume < 0.0f ? 0.0f : volume > 1.0f ? 1.0f : volume;
    call.device->Record("setVolume %d %.3f", call.index, call.State().volume);
    call.device->OnChange(call.index, OsSoundChange::Gain);
    return FMOD_OK;
}

FMOD_RESULT Channel::getVolume(float* volume)
{
    SoundChannelCall call(this);
    if (!call.Valid() || !volume)
        return FMOD_ERR_INVALID_HANDLE;
    *volume = call.State().volume;
    return FMOD_OK;
}

// Unlike the other getters, this one writes its output for a dead handle too: false, together with
// the error. A paused channel counts as playing.
FMOD_RESULT Channel::isPlaying(bool* playing)
{
    SoundChannelCall call(this);
    if (playing)
        *playing = call.Valid();
    return call.Valid() ? FMOD_OK : FMOD_ERR_INVALID_HANDLE;
}

FMOD_RESULT Channel::setPaused(bool paused)
{
    SoundChannelCall call(this);
    if (!call.Valid())
        return FMOD_ERR_INVALID_HANDLE;
    // SoundChannelCall has already advanced the position under the old setting, so time played
    // before a pause is kept and time spent paused is not added on resuming.
    call.State().paused = paused;
    call.device->Record("setPaused %d %d", call.index, paused ? 1 : 0);
    call.device->OnChange(call.index, OsSoundChange::Paused);
    return FMOD_OK;
}

FMOD_RESULT Channel::getPaused(bool* paused)
{
    SoundChannelCall call(this);
    if (!call.Valid() || !paused)
        return FMOD_ERR_INVALID_HANDLE;
    *paused = call.State().paused;
    return FMOD_OK;
}

FMOD_RESULT Channel::setMute(bool mute)
{
    SoundChannelCall call(this);
    if (!call.Valid())
        return FMOD_ERR_INVALID_HANDLE;
    call.State().mute = mute;
    call.device->Record("setMute %d %d", call.index, mute ? 1 : 0);
    call.device->OnChange(call.index, OsSoundChange::Gain);
    return FMOD_OK;
}

FMOD_RESULT Channel::getMute(bool* mute)
{
    SoundChannelCall call(this);
    if (!call.Valid() || !mute)
        return FMOD_ERR_INVALID_HANDLE;
    *mute = call.State().mute;
    return FMOD_OK;
}

FMOD_RESULT Channel::setFrequency(float frequency)
{
    SoundChannelCall call(this);
    if (!call.Valid())
        return FMOD_ERR_INVALID_HANDLE;
    if (!std::isfinite(frequency) || frequency < 0.0f)
        return FMOD_ERR_INVALID_PARAM;
    // The time up to now was already counted at the old frequency: one second at 44100 and one at
    // 22050 make 66150 frames. Zero is accepted and holds the position still.
    call.State().frequency = frequency;
    call.device->Record("setFrequency %d %.1f", call.index, frequency);
    call.device->OnChange(call.index, OsSoundChange::Frequency);
    return FMOD_OK;
}

FMOD_RESULT Channel::getFrequency(float* frequency)
{
    SoundChannelCall call(this);
    if (!call.Valid() || !frequency)
        return FMOD_ERR_INVALID_HANDLE;
    *frequency = call.State().frequency;
    return FMOD_OK;
}

FMOD_RESULT Channel::setMode(FMOD_MODE mode)
{
    SoundChannelCall call(this);
    if (!call.Valid())
        return FMOD_ERR_INVALID_HANDLE;
    // Only the loop bits change on a playing channel.
    const FMOD_MODE loopBits = FMOD_LOOP_OFF | FMOD_LOOP_NORMAL;
    // The remaining bits come from the sound's creation and stay. A mode with neither loop bit
    // clears both.
    call.State().mode = (call.State().mode & ~loopBits) | (mode & loopBits);
    call.device->Record("setMode %d 0x%x", call.index, mode);
    call.device->OnChange(call.index, OsSoundChange::Mode);
    return FMOD_OK;
}

FMOD_RESULT Channel::getMode(FMOD_MODE* mode)
{
    SoundChannelCall call(this);
    if (!call.Valid() || !mode)
        return FMOD_ERR_INVALID_HANDLE;
    *mode = call.State().mode;
    return FMOD_OK;
}

// Accepts 0 up to and including the sound's length in milliseconds.
FMOD_RESULT Channel::setPosition(uint32_t position, FMOD_TIMEUNIT unit)
{
    SoundChannelCall call(this);
    if (!call.Valid())
        return FMOD_ERR_INVALID_HANDLE;
    const OsSoundClip* clip = call.State().sound->m_clip;
    if (unit != FMOD_TIMEUNIT_MS || position > clip->LengthMs())
        return FMOD_ERR_INVALID_PARAM;
    // Whole frames, rounded down: 1 ms at 44100 Hz is frame 44, which getPosition reads back as 0
    // ms. The 64-bit product avoids overflow on long sounds.
    call.State().frame =
        static_cast<double>(static_cast<uint64_t>(position) * static_cast<uint64_t>(clip->rate) / 1000u);
    call.device->Record("setPosition %d %u", call.index, position);
    call.device->OnSeek(call.index);
    return FMOD_OK;
}

FMOD_RESULT Channel::getPosition(uint32_t* position, FMOD_TIMEUNIT unit)
{
    SoundChannelCall call(this);
    if (!call.Valid() || !position || unit != FMOD_TIMEUNIT_MS)
        return FMOD_ERR_INVALID_HANDLE;
    *position = call.device->PositionMs(call.State());
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    SoundChannelCall call(this);
    if (!call.Valid())
        return FMOD_ERR_INVALID_HANDLE;
    // The nearer distance must be above zero and not beyond the farther one; equal values pass. A
    // refused pair changes neither.
    if (!std::isfinite(minDistance) || !std::isfinite(maxDistance) || minDistance <= 0.0f || maxDistance < minDistance)
        return FMOD_ERR_INVALID_PARAM;
    call.State().minDistance = minDistance;
    call.State().maxDistance = maxDistance;
    call.device->Record("set3DMinMaxDistance %d %.2f %.2f", call.index, minDistance, maxDistance);
    call.device->OnChange(call.index, OsSoundChange::Attributes3D);
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DSpread(float angle)
{
    SoundChannelCall call(this);
    if (!call.Valid())
        return FMOD_ERR_INVALID_HANDLE;
    call.State().spread = angle;
    call.device->Record("set3DSpread %d %.1f", call.index, angle);
    return FMOD_OK;
}

// Position and velocity are judged separately: a null or non-finite vector keeps the old value,
// and the call still succeeds.
FMOD_RESULT Channel::set3DAttributes(const FMOD_VECTOR* position, const FMOD_VECTOR* velocity)
{
    SoundChannelCall call(this);
    if (!call.Valid())
        return FMOD_ERR_INVALID_HANDLE;
    if (position && SoundVectorFinite(*position))
        call.State().position = *position;
    if (velocity && SoundVectorFinite(*velocity))
        call.State().velocity = *velocity;
    const OsSoundChannel& state = call.State();
    call.device->Record("set3DAttributes %d (%.2f,%.2f,%.2f) (%.2f,%.2f,%.2f)", call.index, state.position.x,
                        state.position.y, state.position.z, state.velocity.x, state.velocity.y, state.velocity.z);
    call.device->OnChange(call.index, OsSoundChange::Attributes3D);
    return FMOD_OK;
}

FMOD_RESULT Channel::setChannelGroup(ChannelGroup* group)
{
    SoundChannelCall call(this);
    if (!call.Valid())
        return FMOD_ERR_INVALID_HANDLE;
    // Null puts the channel back in the master group. The slot merely borrows the pointer;
    // ChannelGroup::release moves such channels away before the group is deleted.
    call.State().group = group ? group : &call.device->m_master;
    call.device->Record("setChannelGroup %d %s", call.index, call.State().group->m_name);
    call.device->OnChange(call.index, OsSoundChange::Gain);
    return FMOD_OK;
}
} // namespace FMOD
