#pragma once
// The world's lighting of scene objects. Until the world's light table exists every object
// gets the fixed set-up: a white key light, the tint and the highlight added.
#include "engine/main/NiColor.h"

#include <cstdint>

class CSceneObject;

// The colour the world adds to a highlighted object's light.
constexpr float WORLD_HIGHLIGHT_LEVEL = 0.3f;

void UpdateSceneObjectLighting(CSceneObject* sceneObject, bool highlight, bool fixedLighting, int32_t modelKind,
                               int32_t lightId, int32_t* lightCode, bool tint, const NiColor* tintColor,
                               bool* lightingFlag);
