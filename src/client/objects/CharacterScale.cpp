/*
 * Defines the shared player-model scale, which starts at 1.0.
 */
#include "client/objects/CharacterScale.h"

float g_playerCharacterScale = 1.0f;
