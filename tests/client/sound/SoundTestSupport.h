#pragma once
// A sound system over the recording device with a clock the test moves, for the tests of the
// sound library and of the game code that plays sounds. The scope leaves the process as it
// found it: no root, the default device, the real clock.
#include "client/sound/BgmPlayer.h"
#include "client/sound/SoundHelperEx.h"
#include "platform/os/Time.h"
#include "platform/sound/RecordingSound.h"

#include <memory>
#include <string>
#include <vector>

class SoundTestScope
{
public:
    // With `init` the game's start-up runs ("bgm" and "effect" made, files from the disk).
    explicit SoundTestScope(bool init = true, uint32_t startTime = 1000)
    {
        Now() = startTime;
        OsSetTimeSource(&SoundTestScope::Read);
        OsSetSoundDeviceFactory([] { return std::make_unique<OsRecordingSoundDevice>(); });
        SetSoundReportRecorder([this](const char* message) { m_reports.push_back(message); });
        if (init)
            InitSoundSystem(false);
    }
    ~SoundTestScope()
    {
        if (PeekSoundSystem())
            ShutdownSoundSystem();
        SetSoundReportRecorder(nullptr);
        OsSetSoundDeviceFactory(nullptr);
        OsSetTimeSource(nullptr);
    }
    SoundTestScope(const SoundTestScope&) = delete;
    SoundTestScope& operator=(const SoundTestScope&) = delete;

    static uint32_t& Now()
    {
        static uint32_t now = 0;
        return now;
    }
    static DWORD Read() { return Now(); }

    OsRecordingSoundDevice* Device() const { return OsRecordingSoundDevice::Current(); }
    // Moves the clock by `ms` and runs one sound frame of that step.
    void Frame(uint32_t ms)
    {
        Now() += ms;
        soundhelper::Update(static_cast<float>(ms) / 1000.0f);
    }
    void Frames(int count, uint32_t ms)
    {
        for (int i = 0; i < count; ++i)
            Frame(ms);
    }
    // The channel of the named file, -1 when none plays it.
    int Channel(const std::string& name) const { return Device() ? Device()->ChannelOf(name) : -1; }
    float Volume(const std::string& name) const
    {
        int index = Channel(name);
        return index < 0 ? -1.0f : Device()->Slot(index).volume;
    }
    bool Paused(const std::string& name) const
    {
        int index = Channel(name);
        return index >= 0 && Device()->Slot(index).paused;
    }

    std::vector<std::string> m_reports;
};
