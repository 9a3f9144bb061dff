#pragma once
// The scale of the player-character models, from the configuration's "charScale".
extern float g_playerCharacterScale;
