#pragma once
// The root node of a background model of a section map. When the world's scene-layer pass finds
// it visible it advances the controllers of the model below it and, near the far plane of the
// pass, fades the model out by handing it to the renderer's forced-alpha list instead of letting
// it be drawn normally. The render layer finds it above a geometry (FindModelRootNode).
#include "engine/main/NiNode.h"

class CRenderer;

class CModelRootNode : public NiNode
{
    NiDeclareRTTI;
    NiDeclareClone(CModelRootNode);

public:
    // Controller flag off, alpha appearance on, vertex colours kept, not faded.
    CModelRootNode();
    CModelRootNode(bool updateController, bool alphaAppearance, bool disableVertexColor);
    ~CModelRootNode() override;

    void OnVisible(NiCullingProcess& kCuller) override;

    bool GetUpdateController() const { return m_bUpdateController; }
    bool GetAlphaAppearance() const { return m_bAlphaAppearance; }
    bool GetDisableVertexColor() const { return m_bDisableVertexColor; }
    bool IsAlphaApplied() const { return m_bAlphaApplied; }

    // Main thread only. The worlds raise the pass flag and set the renderer around the culling
    // of their scene layers and clear both afterwards; the clock is the world's time, set after
    // each world update.
    static void SetSceneLayerPass(bool on, CRenderer* renderer)
    {
        ms_bSceneLayerPass = on;
        ms_pRenderer = renderer;
    }
    static bool IsSceneLayerPass() { return ms_bSceneLayerPass; }
    static void SetTime(float seconds) { ms_fTime = seconds; }
    static float GetTime() { return ms_fTime; }

    // The fade begins when the far plane comes within one radius of the centre
    // (d + FADE_FACTOR * r < (FADE_FACTOR + 1) * r) and is complete FADE_BAND units further.
    static constexpr float FADE_FACTOR = 0.666666f;
    static constexpr float FADE_THRESHOLD_FACTOR = FADE_FACTOR + 1.0f;
    static constexpr float FADE_BAND = 60.0f;

protected:
    bool m_bUpdateController;
    bool m_bAlphaAppearance;
    bool m_bDisableVertexColor;
    bool m_bAlphaApplied = false;

private:
    static bool ms_bSceneLayerPass;
    static CRenderer* ms_pRenderer;
    static float ms_fTime;
};
NiSmartPointer(CModelRootNode);
