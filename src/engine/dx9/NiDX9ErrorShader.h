#pragma once
// The shader the renderer draws with when a geometry's own shader is missing or fails: one pass
// that paints the geometry in a bright colour picked anew for every draw and moves it by a small
// random offset each time, so the fault is plain to see. The engine's own seedable generator
// picks the colour and the offset.
#include "engine/dx9/NiD3DShader.h"
#include "engine/main/NiTransform.h"

NiSmartPointer(NiDX9ErrorShader);

class NiDX9ErrorShader : public NiD3DShader
{
    NiDeclareRTTI;

public:
    NiDX9ErrorShader();
    ~NiDX9ErrorShader() override;

    // The Direct3D initialisation, then a declaration of positions only.
    bool Initialize() override;
    // A new opaque colour, each channel 128..255, for the pass.
    unsigned int UpdatePipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, NiGeometryBufferData* pkBuffData,
                                const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                const NiTransform& kWorld, const NiBound& kWorldBound) override;
    // Draws unskinned, moved by up to a tenth of the bound's radius on each axis.
    unsigned int SetupTransformations(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                      const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData* pkBuffData,
                                      const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                      const NiTransform& kWorld, const NiBound& kWorldBound) override;

    // The colour of the next draw: 0xFF000000 | r << 16 | g << 8 | b.
    static unsigned int PickColor();
    // The world transform moved by a random offset of up to a tenth of the radius per axis.
    static NiTransform JitterTransform(const NiTransform& kWorld, const NiBound& kWorldBound);

    NiD3DPass* GetOnlyPass() const { return m_spPass; }

protected:
    NiD3DPassPtr m_spPass;
};
