#pragma once
// The world's lighting of scene models: each model's own directional light gets the light of the
// place it stands in (the seamless world's light set there), or is bound as a character light.
#include "engine/main/NiPoint3.h"

#include <cstdint>

class CSceneObject;
class NiNode;

// Lights a scene object: with useCharacterLight its light is bound to the model root as a
// character light, else the game world chooses it for the object's place (light code, indoor
// and terrain tile come back through tile and indoor). moveLight adds lightOffset, and
// addGlobalOffset the global light offset, to the light's ambient colour (each channel kept in
// 0..1). The light starts from the plain set-up (white key light, ambient 0.5) in every call, so
// the offsets do not pile up and a model outside every lit map keeps that set-up.
void UpdateSceneObjectLight(CSceneObject* sceneObject, bool addGlobalOffset, bool useCharacterLight, int32_t kind,
                            int32_t lightIndex, int32_t* tile, bool moveLight, const NiPoint3& lightOffset,
                            uint8_t* indoor);

// The global light offset: (0.55, 0.3, 0.77) until the decal table gives its own.
const float* GetGlobalLightOffset();

// Every geometry below the root carries the light set the shaders read: extra data "ls" of 8
// bytes, {set index (32-bit), set value (16-bit)}. An existing "ls" is rewritten in place.
void SetLightSetExtraData(NiNode* root, int32_t setIndex, uint16_t setValue);

// What a model's geometry was last given as its light set, and the root's tree count then.
struct SLightSetMark
{
    bool made = false;
    unsigned int treeRevision = 0;
    int32_t setIndex = 0;
    uint16_t setValue = 0;
};

// As above, skipped when the mark shows the same light set already given to the same tree (no
// child attached or detached below the root since); the mark is brought up to date.
void SetLightSetExtraData(NiNode* root, int32_t setIndex, uint16_t setValue, SLightSetMark& mark);
