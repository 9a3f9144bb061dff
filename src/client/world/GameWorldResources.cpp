// The game world's hand-over of released resources to the unload thread: every second frame,
// in frames with time to spare or with a backlog of ready objects, an actor manager before a
// model before game objects.
#include "client/objects/EffectObject.h"
#include "client/render/ModelResMgr.h"
#include "client/streaming/AttachMgr.h"
#include "client/world/GameWorld.h"
#include "client/util/Assert.h"

#include <cstddef>
#include <list>

namespace
{
// The share of the ready objects one hand-over takes: a quarter, rounded up.
constexpr size_t kDeleteReadyShare = 4;
// Ready objects beyond this many are handed over even in a frame without time to spare.
constexpr size_t kDeleteReadyBacklog = 256;
} // namespace

void CGameWorld::ProcessDeleteRes()
{
    // Every second call, starting with the second.
    const bool turn = m_bDeleteResTurn;
    m_bDeleteResTurn = !m_bDeleteResTurn;
    if (!turn)
        return;
    // A heavy frame leaves the hand-over for a lighter one, unless the ready objects have
    // piled up: frames that all reach the frame clock's bound of 0.1 s look equally slow to
    // the frame watch, which then refuses every one of them, and nothing would ever go.
    if (CAttachMgr::Exists() && !CAttachMgr::Get()->IsAttachable() && m_deleteReadyList.size() <= kDeleteReadyBacklog)
        return;
    CTimeChecker timeChecker("CGameWorld::ProcessDeleteRes()", 0, false);
    if (CActorManagerPalette::Exists())
    {
        std::list<NiActorManagerPtr> released;
        CActorManagerPalette::Get()->TakePendingReleases(released);
        m_actorManagerReleaseList.insert(m_actorManagerReleaseList.end(), released.begin(), released.end());
    }
    if (!m_actorManagerReleaseList.empty())
    {
        m_unloadThread.AddActorManager(m_actorManagerReleaseList.front());
        m_actorManagerReleaseList.erase(m_actorManagerReleaseList.begin());
        return;
    }
    std::list<NiNodePtr> models;
    if (CModelResMgr::Exists())
        CModelResMgr::Get()->TakePendingReleases(models);
    if (CPartsModelResMgr::Exists())
        CPartsModelResMgr::Get()->TakePendingReleases(models);
    for (const NiNodePtr& model : models)
        m_modelReleaseList.push_back(NiObjectPtr(model));
    ReleaseUnusedEffectModels(m_modelReleaseList, 2);
    if (!m_modelReleaseList.empty())
    {
        m_unloadThread.AddModel(m_modelReleaseList.front());
        m_modelReleaseList.erase(m_modelReleaseList.begin());
        return;
    }
    // Ready objects go oldest first, a quarter of those waiting (at least one) at a time. One
    // a call fell ever further behind a steady stream of finished objects (every walker leaves
    // two foot marks a step); a share of the list drains it whatever the stream, and keeps at
    // most about four calls' worth waiting. Handing is an append here: the deleting stays on
    // the unload thread.
    if (!m_deleteReadyList.empty())
    {
        const size_t count = (m_deleteReadyList.size() + kDeleteReadyShare - 1) / kDeleteReadyShare;
        const auto end = m_deleteReadyList.begin() + static_cast<std::ptrdiff_t>(count);
        for (auto it = m_deleteReadyList.begin(); it != end; ++it)
            m_unloadThread.AddObject(*it);
        m_deleteReadyList.erase(m_deleteReadyList.begin(), end);
    }
}
