#pragma once
// The game's sound helpers.

// Stops and removes every playing sound instance.
void RemoveAllSoundInstances();

// Sound start-up: the sound system, its sound creator (reading from the archives when
// `loadFromZip` is set), the music group on the music folder and the group "effect" on the
// sound folder.
void StartSound(bool loadFromZip);
void StopSound();
bool IsSoundStarted();
void SetBgmVolume(float volume);
void SetEffectVolume(float volume);
float GetBgmVolume();
float GetEffectVolume();
