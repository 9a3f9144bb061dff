#pragma once
// One input of the sound decoding fuzzer: the bytes are made a sound and a stream (2-D and
// looping 3-D) from memory, played and a few frames rendered; whatever they hold, the calls
// answer with a result and nothing reads outside what was given.
#include "platform/sound/Fmod.h"
#include "platform/sound/OpenAlSound.h"

#include <cstddef>
#include <cstdint>
#include <vector>

inline void SoundDecodeFuzzOne(FMOD::System* system, const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return;
    // The record says how many bytes there are; the copy keeps the reads inside them.
    std::vector<char> copy(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    const FMOD_MODE modes[] = {
        FMOD_2D | FMOD_SOFTWARE,
        FMOD_2D | FMOD_SOFTWARE | FMOD_CREATESTREAM,
        FMOD_3D | FMOD_SOFTWARE | FMOD_3D_LINEARROLLOFF | FMOD_LOOP_NORMAL,
        FMOD_3D | FMOD_SOFTWARE | FMOD_3D_LINEARROLLOFF | FMOD_LOOP_NORMAL | FMOD_CREATESTREAM,
    };
    for (FMOD_MODE mode : modes)
    {
        FMOD_CREATESOUNDEXINFO info = {};
        info.cbsize = static_cast<int>(sizeof(info));
        info.length = static_cast<uint32_t>(size);
        FMOD::Sound* sound = nullptr;
        if (system->createSound(copy.data(), mode | FMOD_OPENMEMORY, &info, &sound) != FMOD_OK || !sound)
            continue;
        uint32_t length = 0;
        sound->getLength(&length, FMOD_TIMEUNIT_MS);
        FMOD::Channel* channel = nullptr;
        if (system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel) == FMOD_OK)
        {
            std::vector<int16_t> out(480 * 2);
            for (int frame = 0; frame < 3; ++frame)
            {
                OsRenderSoundLoopback(out.data(), 480);
                system->update();
            }
            uint32_t position = 0;
            bool playing = false;
            channel->getPosition(&position, FMOD_TIMEUNIT_MS);
            channel->isPlaying(&playing);
            channel->setPosition(length / 2, FMOD_TIMEUNIT_MS);
            OsRenderSoundLoopback(out.data(), 480);
            channel->stop();
        }
        sound->release();
    }
}

// The system the fuzzer and the corpus replay use: OpenAL Soft's loopback device when there
// is one, else the silent device.
inline FMOD::System* SoundDecodeFuzzSystem()
{
    OsSetSoundDeviceFactory([]() -> std::unique_ptr<OsSoundDevice> {
        std::unique_ptr<OsSoundDevice> device = OsOpenOpenAlLoopbackDevice(48000, nullptr);
        if (!device)
            device = std::make_unique<OsSilentSoundDevice>();
        return device;
    });
    FMOD::System* system = nullptr;
    FMOD_System_Create(&system);
    OsSetSoundDeviceFactory(nullptr);
    system->init(64, FMOD_INIT_3D_RIGHTHANDED, nullptr);
    return system;
}
