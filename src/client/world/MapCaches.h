// The caches a map fills, emptied when the map goes.
#pragma once

// The texture palette, the model, parts-model and actor-manager caches, the effects' model
// cache and the terrain sector bank let go of what they hold, and the script state collects
// what that freed. Actor managers hold models: with `actorManagersAfterModels` they are cleaned
// once more after the models (the game world's map change).
void ClearMapCaches(bool actorManagersAfterModels);
