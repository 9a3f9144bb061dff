#pragma once
// What start-up and shut-down ask of the scene models and effects: the glyph templates of
// the floating numbers and the text surface of the floating names (Number.h, Name.h), the
// default lights, the shared extra data of the models and the morpher's completion hook.
#include "client/scene/Name.h"
#include "client/scene/Number.h"
#include "client/util/UICharacterLight.h" // LoadUICharacterLight of the start-up pre-load

#include <cstdint>

// The mesh effects' two default lights (CMeshEffect::CreateDefaultLights).
void CreateDefaultLights();
void ReleaseDefaultLights();
bool AreDefaultLightsCreated();

// The two shared extra-data objects of the models, "wpnGrd" and "prtSkn".
void CreateSharedExtraData();
void ReleaseSharedExtraData();
bool IsSharedExtraDataCreated();

// The scene objects' drawing switches from the configuration: collision volumes drawn, and
// alpha blending of the models enabled.
struct SSceneObjectSwitches
{
    bool renderABV = false;
    bool enableAlpha = false;
};
extern SSceneObjectSwitches g_sceneObjectSwitches;

// The part-skinned model's morph-end hook; the application installs it as the morpher's
// morph-end callback (CMorpher::SetMorphEndCallback). Until the part-skinned models exist it
// counts the notices.
void* NotifyPartsSkinnedModelOfMorph(void* owner);
uint32_t GetMorphNoticeCount();
