#pragma once
// A sound device for tests: it opens no file and makes no sound. Every call is recorded as a
// line of text; lengths, missing files, the version and the speaker-mode answer are scripted,
// and a test may end a channel or move its position. Play positions follow the clock
// (timeGetTime, replaceable) at one frame per millisecond.
#include "platform/sound/SoundDevice.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class OsRecordingSoundDevice : public OsSoundDevice
{
public:
    OsRecordingSoundDevice() : OsSoundDevice("recording") {}

    // The recording device of the current system, or null.
    static OsRecordingSoundDevice* Current();

    // Scripts. Names are the file name without its folders; memory images are "(memory)".
    uint32_t m_version = FMOD_VERSION;
    FMOD_RESULT m_speakerModeResult = FMOD_OK;
    uint32_t m_defaultLengthMs = 1000;
    std::map<std::string, uint32_t> m_lengths;
    std::set<std::string> m_missing;

    // What happened.
    std::vector<std::string> m_calls;
    std::map<std::string, int> m_loads;
    std::vector<std::string> m_paths;
    std::vector<uint32_t> m_memoryLengths;

    // The first live channel that plays the named file, or -1.
    int ChannelOf(const std::string& name);
    int LiveChannelCount();
    const OsSoundChannel& Slot(int index) const { return m_channels[static_cast<size_t>(index)]; }
    // Ends the channel as if it had finished.
    void EndChannel(int index);
    void SetPositionMs(int index, uint32_t position);
    // Recorded lines that start with `prefix`.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

    uint32_t Version() override { return m_version; }
    FMOD_RESULT SpeakerModeResult(FMOD_SPEAKERMODE) override { return m_speakerModeResult; }
    FMOD_RESULT LoadClip(OsSoundClip& clip, const char* nameOrData, FMOD_MODE mode,
                         const FMOD_CREATESOUNDEXINFO* exinfo) override;
    bool RecordsCalls() const override { return true; }
    void RecordCall(const std::string& line) override { m_calls.push_back(line); }
};
