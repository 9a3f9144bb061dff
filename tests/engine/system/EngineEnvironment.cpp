// Starts the engine once for the whole engine test executable and stops it at the end, as
// the game does around its own run: memory, then then the main, portal, collision, animation and renderer libraries.
#include "engine/main/NiMainSDM.h"
#include "engine/portal/NiPortalSDM.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/particle/NiParticleLibrary.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/shaders/d3d10/NiD3D10RendererSDM.h"
#include "engine/shaders/effects/NiD3DXEffectShaderLibrary.h"
#include "engine/shaders/nsb/NSBShaderLibrary.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

namespace
{
class EngineEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        NiMainLibraryStartup();
        NiPortalLibraryStartup();
        NiCollisionLibraryStartup();
        NiAnimationLibraryStartup();
        NiParticleLibraryStartup();
        NiD3D10RendererLibraryStartup(); // before the Direct3D 9 renderer library
        NiDX9RendererLibraryStartup();
        NiNSBShaderLibraryStartup();
        NiD3DXEffectShaderLibraryStartup();
        NiStartUpEngine(nullptr);
    }
    void TearDown() override { NiShutDownEngine(); }
};

const testing::Environment* const g_pkEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace
