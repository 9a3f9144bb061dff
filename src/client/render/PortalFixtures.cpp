// Doors into rooms: background models with extra data "portal" that were drawn this frame are
// noted; their "odr_" portals are then tested against the current camera (no farther than 3000)
// and every fixture of a room seen through one is drawn, once.
#include "client/render/Camera.h"
#include "client/render/CullProcess.h"
#include "client/render/PortalClip.h"
#include "client/render/RenderLists.h"
#include "client/render/SceneUtil.h"
#include "client/streaming/ModelRootNode.h"
#include "client/util/Assert.h"
#include "client/world/GameWorldRoom.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiVisibleArray.h"
#include "engine/main/NiNode.h"
#include "engine/portal/NiPortal.h"
#include "engine/portal/NiRoom.h"

#include <set>

namespace
{
constexpr float PORTAL_FIXTURE_FAR = 3000.0f;
} // namespace

void CRenderer::AddPortalCandidate(NiGeometry* geometry)
{
    // Inside a room that shows no way out, no door of another model can be seen.
    if (g_pCurrentRoom && !g_pCurrentPortal)
        return;
    CModelRootNode* root = geometry ? FindModelRootNode(geometry) : nullptr;
    if (!root)
        return;
    SSceneLists& lists = *m_spSceneLists;
    if (!lists.portalExtraDataName.Exists())
        lists.portalExtraDataName = "portal";
    // Keyed by the root, so a model with three drawn geometries is entered once and its portals
    // are tested once.
    if (root->GetExtraData(lists.portalExtraDataName))
        lists.portalSet.emplace(root, root);
}

// Works in two phases: first the fixtures behind visible portals are gathered from all noted
// models, then they are drawn. Nothing is drawn while portals are still being tested.
void CRenderer::RenderPortalFixtures()
{
    SSceneLists& lists = *m_spSceneLists;
    if (lists.portalSet.empty())
        return;
    EnsureEngineObjects();
    CPortalCullProcess* process = static_cast<CPortalCullProcess*>(m_portalCullProcess);
    // The set only answers whether a fixture was met before; the vector keeps the order in which
    // they were found, which is the drawing order.
    std::set<NiAVObject*> candidates;
    std::vector<NiAVObject*> ordered;
    for (const auto& [root, same] : lists.portalSet)
    {
        (void)same;
        CObjectList portals;
        CollectPortalsByName(root, "odr_", portals);
        for (NiTListIterator pos = portals.GetHeadPos(); pos;)
        {
            // GetNext moves pos on before any of the continues below, so a skipped portal cannot
            // stall the loop.
            NiPortal* portal = NiDynamicCast(NiPortal, portals.GetNext(pos));
            KASSERT(m_pCurCamera);
            NiCamera* camera = m_pCurCamera ? m_pCurCamera->GetNiCamera() : nullptr;
            if (!portal || !camera)
                continue;
            // ClipFrustumToPortal needs a camera on the process and narrows its frustum on
            // success, so the process is set up anew for each portal and its camera taken off
            // right after the test.
            process->SetCameraWithFar(camera, PORTAL_FIXTURE_FAR);
            const bool seen = ClipFrustumToPortal(portal, process);
            process->SetCameraWithFar(nullptr, 0.0f);
            // A portal whose adjoiner is not a room has no fixture list and adds nothing, even
            // when it is seen.
            NiRoom* room = NiDynamicCast(NiRoom, portal->GetAdjoiner());
            if (!seen || !room)
                continue;
            NiRoom::FixtureList& fixtures = room->GetFixtureList();
            for (NiTListIterator f = fixtures.GetHeadPos(); f;)
            {
                NiAVObject* fixture = fixtures.GetNext(f);
                if (fixture && candidates.insert(fixture).second)
                    ordered.push_back(fixture);
            }
        }
    }
    // Emptied even when no portal was seen, so the next call starts from the models noted after
    // this one.
    lists.portalSet.clear();
    std::set<NiGeometry*> drawn;
    NiRenderer* renderer = NiRenderer::GetRenderer();
    // A second check for duplicates, by geometry: a node fixture and its own child may both be in
    // the list, and the child must still be drawn once. A geometry that is itself app-culled is
    // skipped.
    auto draw = [&](NiAVObject* object) {
        NiGeometry* geometry = NiDynamicCast(NiGeometry, object);
        if (geometry && !geometry->GetAppCulled() && drawn.insert(geometry).second && renderer)
            geometry->RenderImmediate(renderer);
    };
    for (NiAVObject* fixture : ordered)
    {
        // Only geometries can be rendered directly, so a node fixture is broken down into those
        // collected below it.
        if (NiNode* node = NiDynamicCast(NiNode, fixture))
        {
            CObjectList geometries;
            CollectChildGeometries(node, geometries);
            for (NiTListIterator pos = geometries.GetHeadPos(); pos;)
                draw(geometries.GetNext(pos));
        }
        else
        {
            draw(fixture);
        }
    }
}
