/*
 * Plays the channels of the base sound device as OpenAL sources, either on an output device or on
 * a loopback device whose mix is fetched by call or captured to a file. The hooks copy channel
 * state into sources, and Advance reads position and end of play back. Whole sounds share one
 * buffer per clip, while a stream has its own decoder per channel, whose data goes through a small
 * queue of recycled buffers. A feeder thread refills those queues under m_lock, which Render and
 * the destructor also take; the hooks take no lock of their own. OpenAlMakeDevice makes the
 * context current before the device object exists, because its constructor already calls OpenAL.
 */
#include "platform/sound/OpenAlSound.h"

#include "platform/os/Log.h"
#include "platform/os/Time.h"
#include "platform/sound/SoundDecoder.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdlib>
#include <deque>
#include <dlfcn.h>
#include <mutex>
#include <sndfile.h>
#include <thread>

namespace
{
// With four such buffers a stream holds at most 16384 frames ahead, about 340 ms at 48 kHz, which
// is the time the feeder may be held up before the sound breaks off.
constexpr size_t kOpenAlStreamBufferFrames = 4096;
constexpr size_t kOpenAlStreamBuffers = 4;
// A capture keeps at most this much of the mix (about 2.5 minutes at 48 kHz, 29 MB); longer
// runs keep their start and say so once.
constexpr size_t kOpenAlCaptureMaxFrames = 48000u * 150u;
// A frame step longer than this (a stall, a debugger) is captured as this much.
constexpr uint32_t kOpenAlCaptureMaxStepMs = 500;

// A filled buffer in a source's queue. startFrame is its place in the sound, so that Advance can
// turn an offset within the queue into a position in the file.
struct OpenAlQueued
{
    ALuint buffer;
    uint64_t startFrame;
    size_t frames;
};

// What one channel slot holds on the OpenAL side.
struct OpenAlVoice
{
    // 0 means the slot has no source; the hooks then do nothing and Advance frees the channel.
    ALuint source = 0;
    bool stream = false;
    std::unique_ptr<OsSoundDecoder> decoder;
    // Same order as the source's own queue, oldest first; Unqueue relies on this when it pops the
    // front.
    std::deque<OpenAlQueued> queued;
    // Buffers that exist but are not queued, kept for the next refill.
    std::vector<ALuint> spare;
    // Position in the sound of the frame the decoder is expected to deliver next; back to 0 when a
    // loop starts over.
    uint64_t nextFrame = 0;
    // Nothing more will be queued. Audio may still be playing, so this alone does not end the
    // channel.
    bool decoderDone = false;
};

ALenum OpenAlFormat(int channels)
{
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// m_voices and m_channels run in parallel: entry i of one is the OpenAL side of entry i of the
// other.
class OsOpenAlSoundDevice : public OsSoundDevice
{
public:
    OsOpenAlSoundDevice(ALCdevice* device, ALCcontext* context, bool loopback)
        : OsSoundDevice(loopback ? "OpenAL loopback" : "OpenAL"),
          m_device(device),
          m_context(context),
          m_loopback(loopback)
    {
        // An extension function has to be looked up at run time. On an output device m_render
        // stays null, and Render and OnUpdate test for that.
        if (loopback)
            m_render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
        m_spatialize = alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;
        m_directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
        // Gain falls in a straight line from the reference distance to the maximum distance. With
        // distances 10 and 50 and a rolloff of 1, a source 30 away plays at 1 - (30 - 10) / (50 -
        // 10) = 0.5.
        alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
        // Started in the body, not in the initialiser list: the mutex, condition variable and stop
        // flag it uses are declared after m_feeder and would not be constructed yet.
        m_feeder = std::thread([this] { Feed(); });
    }

    ~OsOpenAlSoundDevice() override
    {
        WriteCapture();
        {
            std::lock_guard lock(m_wakeLock);
            m_stop = true;
        }
        m_wake.notify_all();
        // The feeder makes OpenAL calls on the voices, so it must have ended before they are
        // dropped and the context goes.
        m_feeder.join();
        {
            std::lock_guard lock(m_lock);
            for (size_t i = 0; i < m_voices.size(); ++i)
                DropVoice(i);
        }
        // The order matters: a context is released before it is destroyed, and a device closes
        // only once its contexts are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        alcCloseDevice(m_device);
    }

    // The base class loads the clip. A stream is left as it is, since each channel decodes it for
    // itself; a whole sound is copied into one OpenAL buffer that all its channels share.
    FMOD_RESULT LoadClip(OsSoundClip& clip, const char* nameOrData, FMOD_MODE mode,
                         const FMOD_CREATESOUNDEXINFO* exinfo) override
    {
        FMOD_RESULT result = OsSoundDevice::LoadClip(clip, nameOrData, mode, exinfo);
        if (result != FMOD_OK || clip.IsStream())
            return result;
        ALuint buffer = 0;
        // Clears any older error, so that the check below sees only the errors of these two calls.
        alGetError();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, OpenAlFormat(clip.channels), clip.pcm.data(),
                     static_cast<ALsizei>(clip.pcm.size() * sizeof(int16_t)), clip.rate);
        if (alGetError() != AL_NO_ERROR)
        {
            // If no buffer was made the name is still 0, which OpenAL ignores on deletion.
            alDeleteBuffers(1, &buffer);
            return FMOD_ERR_MEMORY;
        }
        clip.deviceBuffer = buffer;
        // The samples now live in the OpenAL buffer.
        std::vector<int16_t>().swap(clip.pcm);
        return FMOD_OK;
    }

    void ReleaseClip(OsSoundClip& clip) override
    {
        // OpenAL refuses to delete a buffer that a source still holds, so channels playing this
        // clip must have been stopped first.
        if (clip.deviceBuffer)
            alDeleteBuffers(1, &clip.deviceBuffer);
        clip.deviceBuffer = 0;
    }

    // Gives every channel its voice; it has to run before any OnStart, which indexes m_voices
    // unchecked.
    void OnInit(int maxChannels) override { m_voices.resize(static_cast<size_t>(maxChannels)); }

    void OnStart(int index) override
    {
        OpenAlVoice& voice = m_voices[static_cast<size_t>(index)];
        const OsSoundClip& clip = *m_channels[static_cast<size_t>(index)].sound->m_clip;
        alGetError();
        alGenSources(1, &voice.source);
        if (alGetError() != AL_NO_ERROR)
        {
            // No source left: the channel ends on its first query.
            voice.source = 0;
            return;
        }
        voice.stream = clip.IsStream();
        if (voice.stream)
        {
            // A decoder per channel gives each its own read position, so one streamed sound can
            // play on several channels at once. If it cannot be opened, decoderDone with an empty
            // queue is what Advance takes for the end once the source has stopped.
            voice.decoder = OsSoundDecoder::Open(clip.bytes, nullptr);
            voice.nextFrame = 0;
            voice.decoderDone = !voice.decoder;
            // Must come before ApplyAll, which may start the source: with an empty queue it would
            // stop at once.
            FillStream(index);
        }
        else
            alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(clip.deviceBuffer));
        ApplyAll(index);
    }

    void OnStop(int index) override { DropVoice(static_cast<size_t>(index)); }

    void OnChange(int index, OsSoundChange what) override
    {
        OpenAlVoice& voice = m_voices[static_cast<size_t>(index)];
        const OsSoundChannel& state = m_channels[static_cast<size_t>(index)];
        if (!voice.source)
            return;
        switch (what)
        {
        case OsSoundChange::Paused: {
            // The real state is checked first because alSourcePlay on a source that is already
            // playing starts it again from the beginning.
            ALint now = AL_INITIAL;
            alGetSourcei(voice.source, AL_SOURCE_STATE, &now);
            if (state.paused && now == AL_PLAYING)
                alSourcePause(voice.source);
            else if (!state.paused && now != AL_PLAYING)
                alSourcePlay(voice.source);
            break;
        }
        case OsSoundChange::Gain: alSourcef(voice.source, AL_GAIN, GainOf(state)); break;
        case OsSoundChange::Frequency: ApplyPitch(index); break;
        // AL_LOOPING on a stream would repeat the queued buffers instead of the whole file, so
        // streams loop by the rewind in FillStream.
        case OsSoundChange::Mode:
            if (!voice.stream)
                alSourcei(voice.source, AL_LOOPING, state.Loops() ? AL_TRUE : AL_FALSE);
            break;
        // Nothing to copy here; the source is moved in OnSeek.
        case OsSoundChange::Position: break;
        case OsSoundChange::Attributes3D: Apply3D(index); break;
        }
    }

    void OnListener() override
    {
        const OsSoundListener& l = m_listener;
        alListener3f(AL_POSITION, l.position.x, l.position.y, l.position.z);
        alListener3f(AL_VELOCITY, l.velocity.x, l.velocity.y, l.velocity.z);
        // OpenAL expects the forward vector first, then up.
        ALfloat orientation[6] = {l.forward.x, l.forward.y, l.forward.z, l.up.x, l.up.y, l.up.z};
        alListenerfv(AL_ORIENTATION, orientation);
        // OpenAL rejects a negative factor, so it is raised to 0, which turns the Doppler effect
        // off.
        alDopplerFactor(m_dopplerScale < 0.0f ? 0.0f : m_dopplerScale);
        // Apply3D also reads m_rolloffScale, so this pass brings a changed scale to sources that
        // are already playing.
        for (size_t i = 0; i < m_channels.size(); ++i)
            if (m_channels[i].used)
                Apply3D(static_cast<int>(i));
    }

    // Brings the channel record up to date from the source, and frees the slot when the sound has
    // ended.
    void Advance(int index) override
    {
        OsSoundChannel& state = m_channels[static_cast<size_t>(index)];
        OpenAlVoice& voice = m_voices[static_cast<size_t>(index)];
        if (!voice.source)
        {
            FreeSlot(index);
            return;
        }
        ALint now = AL_INITIAL;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &now);
        if (voice.stream)
        {
            // Done before the offset is read: OpenAL counts the offset from the oldest buffer
            // still in the queue, which after this call is queued.front().
            Unqueue(voice);
            ALint offset = 0;
            alGetSourcei(voice.source, AL_SAMPLE_OFFSET, &offset);
            uint64_t frames = state.sound->m_clip->frames;
            // A stopped source is not enough, since a late refill also stops it. The stream has
            // ended only when the decoder is finished and the queue is empty.
            if (now == AL_STOPPED && voice.decoderDone && voice.queued.empty())
            {
                FreeSlot(index);
                return;
            }
            // With the front buffer starting at frame 8192 and an offset of 1000, the position is
            // 9192. The remainder handles a queue that spans a loop: in a sound of 100000 frames,
            // a front at 98304 and an offset of 2000 give 100304, hence frame 304.
            uint64_t at = voice.queued.empty() ? voice.nextFrame : voice.queued.front().startFrame;
            at += static_cast<uint64_t>(std::max<ALint>(offset, 0));
            state.frame = static_cast<double>(frames ? at % frames : 0);
            return;
        }
        // A channel that is paused or was never started is in another state, so it is not taken
        // for finished.
        if (now == AL_STOPPED)
        {
            FreeSlot(index);
            return;
        }
        ALint offset = 0;
        alGetSourcei(voice.source, AL_SAMPLE_OFFSET, &offset);
        state.frame = static_cast<double>(std::max<ALint>(offset, 0));
    }

    void OnSeek(int index) override
    {
        OpenAlVoice& voice = m_voices[static_cast<size_t>(index)];
        const OsSoundChannel& state = m_channels[static_cast<size_t>(index)];
        if (!voice.source)
            return;
        uint64_t frame = static_cast<uint64_t>(state.frame);
        if (!voice.stream)
        {
            alSourcei(voice.source, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
            return;
        }
        ALint now = AL_INITIAL;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &now);
        // A source gives up its queue only when it is not playing or paused. Setting its buffer to
        // 0 then detaches all buffers at once, processed or not, and they go to the spares for
        // refilling.
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        for (const OpenAlQueued& q : voice.queued)
            voice.spare.push_back(q.buffer);
        voice.queued.clear();
        if (voice.decoder && voice.decoder->Seek(frame))
        {
            voice.nextFrame = frame;
            voice.decoderDone = false;
        }
        FillStream(index);
        if (now == AL_PLAYING)
            alSourcePlay(voice.source);
        else if (now == AL_PAUSED)
        {
            // Pausing works only on a playing source, hence the brief start. Left stopped, the
            // source would report its new buffers as processed, and the next Unqueue would take
            // them away unheard.
            alSourcePlay(voice.source);
            alSourcePause(voice.source);
        }
    }

    // Fills out with interleaved 16-bit stereo, so it needs room for frames * 2 samples. The
    // stream queues are topped up once, before mixing, and the feeder cannot add to them while
    // m_lock is held.
    bool Render(int16_t* out, int frames)
    {
        if (!m_render)
            return false;
        std::lock_guard lock(m_lock);
        RefillAll();
        m_render(m_device, out, frames);
        return true;
    }

    // From now on each update renders the mix of the time since the one before into memory;
    // the device writes it as a 16-bit stereo WAV file when it closes.
    void StartCapture(const std::string& path, int rate)
    {
        // The clock starts here, so the first update captures the time since this call.
        m_capturePath = path;
        m_captureRate = rate;
        m_captureLast = timeGetTime();
    }

    void OnUpdate() override
    {
        if (m_capturePath.empty() || !m_render)
            return;
        const uint32_t now = timeGetTime();
        // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0
        // to 0x10 is 32 ms.
        const uint32_t step = std::min(now - m_captureLast, kOpenAlCaptureMaxStepMs);
        m_captureLast = now;
        // Counts in thousandths of a frame and carries the remainder, so rounding does not make
        // the capture drift from the clock. At 44100 Hz a 16 ms step gives 705600, so 705 frames
        // and 600 carried; the next gives 706200, so 706 frames and 200 carried.
        m_captureCarry += static_cast<uint64_t>(step) * static_cast<uint64_t>(m_captureRate);
        size_t frames = static_cast<size_t>(m_captureCarry / 1000u);
        m_captureCarry %= 1000u;
        // Two samples, left and right, make one frame.
        const size_t have = m_captured.size() / 2;
        if (have + frames > kOpenAlCaptureMaxFrames)
        {
            if (!m_captureFull)
                OsLog(OsLogLevel::Warning, "Sound capture: full after %zu s; the rest is not kept",
                      kOpenAlCaptureMaxFrames / static_cast<size_t>(m_captureRate));
            m_captureFull = true;
            frames = kOpenAlCaptureMaxFrames - std::min(have, kOpenAlCaptureMaxFrames);
        }
        if (frames == 0)
            return;
        m_captured.resize((have + frames) * 2);
        // In steps of at most one stream buffer, refilled between them: a longer step would
        // play a stream's queue dry and stop it.
        for (size_t done = 0; done < frames;)
        {
            const size_t part = std::min(frames - done, kOpenAlStreamBufferFrames);
            RefillAll();
            m_render(m_device, m_captured.data() + (have + done) * 2, static_cast<ALCsizei>(part));
            done += part;
        }
    }

private:
    void ApplyPitch(int index)
    {
        const OsSoundChannel& state = m_channels[static_cast<size_t>(index)];
        float rate = static_cast<float>(state.sound->m_clip->rate);
        // OpenAL takes pitch as a ratio: 22050 on a clip of 44100 Hz gives 0.5. The lower bound
        // below keeps it above zero, as OpenAL requires.
        float pitch = rate > 0.0f ? state.frequency / rate : 1.0f;
        alSourcef(m_voices[static_cast<size_t>(index)].source, AL_PITCH, std::max(pitch, 0.001f));
    }

    void Apply3D(int index)
    {
        const OsSoundChannel& state = m_channels[static_cast<size_t>(index)];
        ALuint source = m_voices[static_cast<size_t>(index)].source;
        if (!source)
            return;
        const OsSoundClip& clip = *state.sound->m_clip;
        // The clip decides this, not the channel's mode.
        if (clip.Is3D())
        {
            alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(source, AL_POSITION, state.position.x, state.position.y, state.position.z);
            alSource3f(source, AL_VELOCITY, state.velocity.x, state.velocity.y, state.velocity.z);
            alSourcef(source, AL_REFERENCE_DISTANCE, state.minDistance);
            alSourcef(source, AL_MAX_DISTANCE, state.maxDistance);
            alSourcef(source, AL_ROLLOFF_FACTOR, m_rolloffScale);
            // By default OpenAL positions only mono buffers; this extension makes stereo ones
            // follow the source position too.
            if (m_spatialize)
                alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
        }
        else
        {
            // A 2-D sound is fixed to the listener: a relative position of zero and no rolloff
            // keep it unaffected by where the listener stands.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
            // Sends the clip's left and right straight to the matching outputs, without virtual
            // speaker placement.
            if (m_directChannels)
                alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        }
    }

    void ApplyAll(int index)
    {
        const OsSoundChannel& state = m_channels[static_cast<size_t>(index)];
        OnChange(index, OsSoundChange::Gain);
        OnChange(index, OsSoundChange::Mode);
        ApplyPitch(index);
        Apply3D(index);
        // Played last, so that the first samples mixed already have the right gain, pitch and
        // position.
        if (!state.paused)
            alSourcePlay(m_voices[static_cast<size_t>(index)].source);
    }

    // Returns the slot to its empty state, so a second call does nothing. A whole sound's buffer
    // is only detached, because it belongs to the clip.
    void DropVoice(size_t index)
    {
        if (index >= m_voices.size())
            return;
        OpenAlVoice& voice = m_voices[index];
        if (voice.source)
        {
            // The source goes before the stream buffers: OpenAL does not delete a buffer that is
            // still queued.
            alSourceStop(voice.source);
            alSourcei(voice.source, AL_BUFFER, 0);
            alDeleteSources(1, &voice.source);
        }
        for (const OpenAlQueued& q : voice.queued)
            alDeleteBuffers(1, &q.buffer);
        if (!voice.spare.empty())
            alDeleteBuffers(static_cast<ALsizei>(voice.spare.size()), voice.spare.data());
        voice = OpenAlVoice();
    }

    static void Unqueue(OpenAlVoice& voice)
    {
        ALint processed = 0;
        alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0 && !voice.queued.empty())
        {
            ALuint buffer = 0;
            // OpenAL hands buffers back in the order they were queued, so this is the one at the
            // front of voice.queued.
            alSourceUnqueueBuffers(voice.source, 1, &buffer);
            voice.queued.pop_front();
            voice.spare.push_back(buffer);
        }
    }

    // Tops the channel's queue up; at the end of the file a looping channel starts again at 0.
    void FillStream(int index)
    {
        OpenAlVoice& voice = m_voices[static_cast<size_t>(index)];
        const OsSoundChannel& state = m_channels[static_cast<size_t>(index)];
        const OsSoundClip& clip = *state.sound->m_clip;
        std::vector<int16_t> samples(kOpenAlStreamBufferFrames * static_cast<size_t>(clip.channels));
        while (voice.queued.size() < kOpenAlStreamBuffers && !voice.decoderDone && voice.decoder)
        {
            size_t got = voice.decoder->Read(samples.data(), kOpenAlStreamBufferFrames);
            if (got == 0)
            {
                // nextFrame > 0 means that something was read since the last start. Without this
                // test a looping file that yields no frames would be rewound forever.
                if (state.Loops() && voice.nextFrame > 0 && voice.decoder->Rewind())
                {
                    voice.nextFrame = 0;
                    continue;
                }
                // Stays set until OnSeek moves the decoder.
                voice.decoderDone = true;
                break;
            }
            ALuint buffer = 0;
            // Reusing spares first keeps a voice to at most kOpenAlStreamBuffers buffers, however
            // long it plays.
            if (!voice.spare.empty())
            {
                buffer = voice.spare.back();
                voice.spare.pop_back();
            }
            else
                alGenBuffers(1, &buffer);
            // Only what was read is uploaded, as the last read of a file is often short: 1696
            // stereo frames are 1696 * 2 * 2 = 6784 bytes.
            alBufferData(buffer, OpenAlFormat(clip.channels), samples.data(),
                         static_cast<ALsizei>(got * static_cast<size_t>(clip.channels) * sizeof(int16_t)), clip.rate);
            alSourceQueueBuffers(voice.source, 1, &buffer);
            voice.queued.push_back({buffer, voice.nextFrame, got});
            voice.nextFrame += got;
        }
    }

    void RefillAll()
    {
        for (size_t i = 0; i < m_voices.size(); ++i)
        {
            OpenAlVoice& voice = m_voices[i];
            if (!voice.stream || !voice.source || !m_channels[i].used)
                continue;
            // Played buffers come out first, which makes the room that FillStream fills.
            Unqueue(voice);
            FillStream(static_cast<int>(i));
            ALint now = AL_INITIAL;
            alGetSourcei(voice.source, AL_SOURCE_STATE, &now);
            // A stream that ran dry while its decoder still had data plays on.
            if (now == AL_STOPPED && !voice.queued.empty() && !m_channels[i].paused)
                alSourcePlay(voice.source);
        }
    }

    // The feeder: refills the stream queues every few milliseconds, whatever the main thread does.
    void Feed()
    {
        std::unique_lock wakeLock(m_wakeLock);
        while (!m_stop)
        {
            m_wake.wait_for(wakeLock, std::chrono::milliseconds(10));
            if (m_stop)
                break;
            // Released during the refill, so the two locks are never held together here and the
            // destructor can set m_stop without waiting for decoding.
            wakeLock.unlock();
            {
                std::lock_guard lock(m_lock);
                RefillAll();
            }
            wakeLock.lock();
        }
    }

    void WriteCapture()
    {
        if (m_capturePath.empty())
            return;
        SF_INFO info{};
        info.samplerate = m_captureRate;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(m_capturePath.c_str(), SFM_WRITE, &info);
        const sf_count_t frames = static_cast<sf_count_t>(m_captured.size() / 2);
        // sf_writef_short counts frames, not samples. The result of closing counts as well, since
        // data may reach the file only then.
        bool written = file && sf_writef_short(file, m_captured.data(), frames) == frames;
        if (file)
            written = sf_close(file) == 0 && written;
        if (written)
            OsLog(OsLogLevel::Debug, "Sound capture: %lld frames written to \"%s\"", static_cast<long long>(frames),
                  m_capturePath.c_str());
        else
            OsLog(OsLogLevel::Error, "Sound capture: cannot write \"%s\" (%s)", m_capturePath.c_str(),
                  sf_strerror(file));
    }

    // Device and context belong to this object from construction on; the destructor releases both.
    ALCdevice* m_device;
    ALCcontext* m_context;
    bool m_loopback;
    LPALCRENDERSAMPLESSOFT m_render = nullptr;
    bool m_spatialize = false;
    bool m_directChannels = false;
    std::vector<OpenAlVoice> m_voices;
    std::thread m_feeder;
    // Guards only m_stop; the voices are guarded by m_lock.
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::string m_capturePath;
    int m_captureRate = 0;
    uint32_t m_captureLast = 0;
    // Part of a frame left over from the last update, in thousandths, so below 1000 between
    // updates.
    uint64_t m_captureCarry = 0;
    bool m_captureFull = false;
    std::vector<int16_t> m_captured;
};

// ALSA's error handler: (file, line, function, error, format, ...).
typedef void (*OpenAlAlsaErrorHandler)(const char*, int, const char*, int, const char*, ...);
void OpenAlAlsaSilent(const char*, int, const char*, int, const char*, ...)
{}

// With no audio device the libraries print their own errors (OpenAL Soft's "AL lib: (EE)"
// lines, ALSA's "ALSA lib ..." lines) before ours says that sound is off: the user sees one
// line, ours. OpenAL Soft reads its log level once, at its first call; a level the user set
// is kept. ALSA is the library OpenAL Soft opens for its ALSA back-end (the same loaded
// object), so its error handler is set here before that.
void OpenAlQuietLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!std::getenv("ALSOFT_LOGLEVEL"))
            setenv("ALSOFT_LOGLEVEL", "0", 0);
        if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL))
        {
            typedef int (*SetHandler)(OpenAlAlsaErrorHandler);
            if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
                set(&OpenAlAlsaSilent);
            // Kept loaded: the handler lives in it for the rest of the process.
        }
    });
}

// Takes over the device: on failure it is closed here, so callers only return the null result. The
// context made current applies to the whole process, so the feeder thread can use it too.
std::unique_ptr<OsSoundDevice> OpenAlMakeDevice(ALCdevice* device, const ALCint* attributes, bool loopback,
                                                std::string* why)
{
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE)
    {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        if (why)
            *why = "no OpenAL context";
        return nullptr;
    }
    return std::make_unique<OsOpenAlSoundDevice>(device, context, loopback);
}
} // namespace

std::unique_ptr<OsSoundDevice> OsOpenOpenAlSoundDevice(std::string* why)
{
    OpenAlQuietLibraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
    {
        if (why)
            *why = "no audio output device";
        return nullptr;
    }
    // A cross-fade holds two stereo musics; OpenAL Soft gives one stereo source unless asked.
    const ALCint attributes[] = {ALC_STEREO_SOURCES, 16, ALC_MONO_SOURCES, 255, 0};
    return OpenAlMakeDevice(device, attributes, false, why);
}

std::unique_ptr<OsSoundDevice> OsOpenOpenAlLoopbackDevice(int rate, std::string* why)
{
    OpenAlQuietLibraries();
    // Asked of a null device because the extension is needed before any device is open.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE)
    {
        if (why)
            *why = "no ALC_SOFT_loopback";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device)
    {
        if (why)
            *why = "no loopback device";
        return nullptr;
    }
    // Fixes the mix to interleaved 16-bit stereo at the given rate, the layout that Render and the
    // WAV writer count on.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 rate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_STEREO_SOURCES,
                                 16,
                                 ALC_MONO_SOURCES,
                                 255,
                                 0};
    return OpenAlMakeDevice(device, attributes, true, why);
}

// The file is written when the returned device is destroyed, not while it runs. The plain cast
// below holds because the loopback opener returns no other class.
std::unique_ptr<OsSoundDevice> OsOpenOpenAlCaptureDevice(const std::string& path, int rate, std::string* why)
{
    std::unique_ptr<OsSoundDevice> device = OsOpenOpenAlLoopbackDevice(rate, why);
    if (device)
        static_cast<OsOpenAlSoundDevice*>(device.get())->StartCapture(path, rate);
    return device;
}

bool OsRenderSoundLoopback(int16_t* out, int frames)
{
    // The cast gives null when there is no current device or it is of another kind. The result is
    // then false and out is left untouched, as it is for a frame count of zero or less.
    auto* device = dynamic_cast<OsOpenAlSoundDevice*>(OsCurrentSoundDevice());
    return device && frames > 0 && device->Render(out, frames);
}
