#pragma once
// Background music: the single music player, which fades the old music out before the new one
// fades in, and the process-wide sound settings.
#include "client/sound/SoundHelperEx.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

// Music switch, effect switch and the two volumes. Start-up fills them from the user settings.
extern uint8_t g_bgSound;
extern uint8_t g_effectSound;
extern float g_bgSoundVolume;
extern float g_effectSoundVolume;

// Starts the waiting music when the processor of the music before it goes.
class BgmStartCallback : public ISoundCallback
{
public:
    explicit BgmStartCallback(SoundHandle next) : m_next(next) {}
    bool OnEnd(ISoundBaseObject* sender) override;

private:
    SoundHandle m_next;
};

// Keeps the musics it started, oldest first: the one fading out and the one waiting for it.
class CBgmPlayer : public ISoundManaged
{
public:
    struct Entry
    {
        SoundHandle handle;
        std::string name;
    };

    static CBgmPlayer* Get();
    ~CBgmPlayer() override;

    // 1 when a music was asked for, 0 when nothing was done.
    int32_t PlayBgm(const char* name, const SoundParam& param);
    bool IsPlaying(const char* name) const;
    SoundHandle GetLastBgm() const;
    void RemoveBgm(SoundHandle handle);
    void OnSoundMessage(ISoundOBject* sound, int32_t message) override;

    // The names of the tracked musics, oldest first.
    std::vector<std::string> GetNames() const;

private:
    CBgmPlayer() = default;

    std::list<Entry> m_entries;
};
