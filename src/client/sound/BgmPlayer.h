#pragma once
// Background music: the single music player and the process-wide sound settings.
#include "client/tables/SoundInfo.h"

#include <cstdint>
#include <deque>
#include <string>

// Music switch, effect switch and the two volumes. Start-up fills them from the user settings.
extern uint8_t g_bgSound;
extern uint8_t g_effectSound;
extern float g_bgSoundVolume;
extern float g_effectSoundVolume;

// Keeps the musics it started, oldest first; a music it already holds is never restarted.
class CBgmPlayer
{
public:
    static constexpr size_t MAX_MUSICS = 3;

    static CBgmPlayer* Get();

    // 0 when nothing was started (the music is held already, or the name is empty).
    int32_t PlayBgm(const char* fileName, const SoundParam& param);
    const std::deque<std::string>& GetMusics() const { return m_musics; }
    // The parameters of the music started last.
    const SoundParam& GetLastParam() const { return m_lastParam; }
    void Clear() { m_musics.clear(); }

private:
    std::deque<std::string> m_musics;
    SoundParam m_lastParam;
};

// Hands the music to the single player; 0 for a null name.
int32_t PlayBgm(const char* fileName, const SoundParam& param);
