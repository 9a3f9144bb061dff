#include "client/sound/SoundHelper.h"

void RemoveAllSoundInstances() {}
