#pragma once
// The game's sound helpers.

// Stops and removes every playing sound instance.
void RemoveAllSoundInstances();
