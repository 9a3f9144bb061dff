#pragma once
// What start-up and shut-down ask of the scene models and effects: the shared geometry of
// the floating numbers, the render texture of the floating names, the default lights, the
// shared extra data of the models and the morpher's completion hook.
#include "client/util/UICharacterLight.h" // LoadUICharacterLight of the start-up pre-load

#include <cstdint>

class CNumber
{
public:
    static void CreateSharedGeometry();
    static void ReleaseSharedGeometry();
    static bool IsSharedGeometryCreated() { return ms_bShared; }

private:
    static bool ms_bShared;
};

class CName
{
public:
    static constexpr int32_t TEXTURE_WIDTH = 1024;
    static constexpr int32_t TEXTURE_HEIGHT = 512;
    static constexpr uint32_t TEXTURE_FORMAT = 21; // A8R8G8B8

    static void CreateRenderTexture();
    static void ReleaseRenderTexture();
    static bool HasRenderTexture() { return ms_bTexture; }
    static void OnDeviceLost() { ReleaseRenderTexture(); }
    static void OnDeviceReset() { CreateRenderTexture(); }

private:
    static bool ms_bTexture;
};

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
