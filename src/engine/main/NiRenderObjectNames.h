#pragma once
// Shared names that the main library makes at start-up for code built on it: the default
// names of the frame-rendering objects (a click, a frame, a step, a view) and the names of
// the four shadow techniques the shader libraries look up.
#include "engine/main/NiFixedString.h"

class NiRenderObjectNames
{
public:
    enum ShadowTechnique
    {
        DIR_SHADOW = 0,
        POINT_SHADOW = 1,
        SPOT_SHADOW = 2,
        SHADOW_CUBE_MAP = 3,
        SHADOW_TECHNIQUE_COUNT = 4
    };

    static const NiFixedString& GetRenderClickName() { return ms_kRenderClick; }
    static const NiFixedString& GetRenderFrameName() { return ms_kRenderFrame; }
    static const NiFixedString& GetRenderStepName() { return ms_kRenderStep; }
    static const NiFixedString& GetRenderViewName() { return ms_kRenderView; }
    // Null for a technique outside the four.
    static const char* GetShadowTechniqueName(unsigned int uiTechnique);

    static void _SDMInitRenderNames();
    static void _SDMShutdownRenderNames();
    static void _SDMInitShadowNames();
    static void _SDMShutdownShadowNames();

private:
    static NiFixedString ms_kRenderClick;
    static NiFixedString ms_kRenderFrame;
    static NiFixedString ms_kRenderStep;
    static NiFixedString ms_kRenderView;
    static NiFixedString ms_akShadowTechniques[SHADOW_TECHNIQUE_COUNT];
};
