#include "client/sound/BgmPlayer.h"

#include <cstring>

uint8_t g_bgSound = 1;
uint8_t g_effectSound = 1;
float g_bgSoundVolume = 0.5f;
float g_effectSoundVolume = 0.8f;

CBgmPlayer* CBgmPlayer::Get()
{
    static CBgmPlayer s_player;
    return &s_player;
}

int32_t CBgmPlayer::PlayBgm(const char* fileName, const SoundParam& param)
{
    if (!fileName || !*fileName)
        return 0;
    for (const std::string& music : m_musics)
        if (music == fileName)
            return 0;
    m_musics.emplace_back(fileName);
    m_lastParam = param;
    // The oldest music stops at once when a third one starts.
    while (m_musics.size() >= MAX_MUSICS)
        m_musics.pop_front();
    return 1;
}

int32_t PlayBgm(const char* fileName, const SoundParam& param)
{
    if (!fileName)
        return 0;
    return CBgmPlayer::Get()->PlayBgm(fileName, param);
}
