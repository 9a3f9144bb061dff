/*
 * Culls the root nodes of background models, with extra work during the scene-layer pass. In that
 * pass CModelRootNode first advances its first child's controllers, then measures its bound
 * against a culling plane and either hands itself to the renderer with an alpha or is culled as a
 * plain NiNode. The pass flag, renderer and time are static and shared by all nodes, so they must
 * be set before culling starts. CDynamicModelRootNode opts out of all this.
 */
#include "client/streaming/ModelRootNode.h"

#include "client/render/Renderer.h"
#include "client/render/SceneRenderServices.h"
#include "client/streaming/DynamicModelRootNode.h"
#include "client/streaming/StreamingServices.h"
#include "client/util/Assert.h"
#include "engine/main/NiCullingProcess.h"

NiImplementRTTI(CModelRootNode, NiNode);
NiImplementRTTI(CDynamicModelRootNode, CModelRootNode);

bool CModelRootNode::ms_bSceneLayerPass = false;
CRenderer* CModelRootNode::ms_pRenderer = nullptr;
float CModelRootNode::ms_fTime = 0.0f;

CModelRootNode::CModelRootNode() : CModelRootNode(false, true, false)
{}

CModelRootNode::CModelRootNode(bool updateController, bool alphaAppearance, bool disableVertexColor)
    : m_bUpdateController(updateController),
      m_bAlphaAppearance(alphaAppearance),
      m_bDisableVertexColor(disableVertexColor)
{}

CModelRootNode::~CModelRootNode() = default;

NiObject* CModelRootNode::CreateClone(NiCloningProcess& kCloning)
{
    // Each class creates its own type here, then CopyMembers fills it from the base class down.
    CModelRootNode* pkClone = new CModelRootNode;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

// The clone keeps the default alpha flags: appearance on, vertex colours kept, not faded.
void CModelRootNode::CopyMembers(CModelRootNode* pkDest, NiCloningProcess& kCloning)
{
    NiNode::CopyMembers(pkDest, kCloning);
    pkDest->m_bUpdateController = m_bUpdateController;
}

void CModelRootNode::OnVisible(NiCullingProcess& kCuller)
{
    if (!ms_bSceneLayerPass)
    {
        NiNode::OnVisible(kCuller);
        return;
    }
    if (m_bUpdateController && GetChildCount() > 0 && GetAt(0))
        GetAt(0)->UpdateSelected(ms_fTime);

    if (g_sectionMapSwitches.enableAlpha && m_bAlphaAppearance)
    {
        const NiBound& bound = GetWorldBound();
        const float r = bound.GetRadius();
        const float d = kCuller.GetPlane(1).Distance(bound.GetCenter());
        // With r = 90 the fade branch is taken below b = 150. A d of 30 gives b = 90 and alpha 1;
        // d = -30 gives b = 30 and alpha 0.5; from d = -60 down alpha is 0.
        const float b = d + FADE_FACTOR * r;
        if (b < FADE_THRESHOLD_FACTOR * r)
        {
            KASSERT(ms_pRenderer);
            // Without a renderer the node is drawn normally rather than lost.
            if (ms_pRenderer)
            {
                const float alpha = b < 0.0f ? 0.0f : (b < FADE_BAND ? b / FADE_BAND : 1.0f);
                ms_pRenderer->AddForceAlphaObject(this, m_bDisableVertexColor, alpha, true);
                m_bAlphaApplied = true;
                // Leaves before NiNode::OnVisible, so the model is not also drawn the normal way.
                return;
            }
        }
        else if (m_bAlphaApplied)
        {
            // The flag limits the walk over the subtree to the first pass after a fade instead of
            // every frame.
            m_bAlphaApplied = false;
            SAlphaShaderSettings reset;
            reset.ignoreColours = m_bDisableVertexColor;
            SetAlphaShaderRecursive(this, reset);
        }
    }
    NiNode::OnVisible(kCuller);
}

CDynamicModelRootNode::~CDynamicModelRootNode() = default;

NiObject* CDynamicModelRootNode::CreateClone(NiCloningProcess& kCloning)
{
    CDynamicModelRootNode* pkClone = new CDynamicModelRootNode;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

// The clone has no owner.
void CDynamicModelRootNode::CopyMembers(CDynamicModelRootNode* pkDest, NiCloningProcess& kCloning)
{
    CModelRootNode::CopyMembers(pkDest, kCloning);
}

void CDynamicModelRootNode::OnVisible(NiCullingProcess& kCuller)
{
    // Calls NiNode directly, passing over the base class's controller update and fade.
    NiNode::OnVisible(kCuller);
}
