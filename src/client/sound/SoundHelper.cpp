#include "client/sound/SoundHelper.h"

void RemoveAllSoundInstances()
{}

namespace
{
bool g_soundStarted = false;
float g_bgmVolume = 0.0f;
float g_effectVolume = 0.0f;
} // namespace

void StartSound(bool)
{
    g_soundStarted = true;
}
void StopSound()
{
    g_soundStarted = false;
}
bool IsSoundStarted()
{
    return g_soundStarted;
}
void SetBgmVolume(float volume)
{
    g_bgmVolume = volume;
}
void SetEffectVolume(float volume)
{
    g_effectVolume = volume;
}
float GetBgmVolume()
{
    return g_bgmVolume;
}
float GetEffectVolume()
{
    return g_effectVolume;
}
